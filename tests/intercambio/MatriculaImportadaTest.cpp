// A delivery the deliveries package brought is found by the reception editor's tare check through the
// plate the clerk types: the plate is stored without the blanks its fixed-width field pads it with, and
// the empty container and cage as the editor stores an empty box; one an older build stored without a
// value there is found alike.
#include <fstream>
#include <sstream>

#include "comun/BaseDatosPrueba.h"
#include "recepcion/PruebaRecepcion.h"

namespace {

using pruebas::PruebaRecepcion;

class MatriculaImportada : public PruebaRecepcion {
protected:
    // The package's delivery line given the plate `matricula` (as the field pads it), and 13.000 gross
    // kilos with a 3.000 tare: 1.000 above the tare Teclear types, over the 500 margin.
    static void CambiarEntrega(const std::filesystem::path& ruta, const std::string& matricula) {
        std::stringstream leido;
        leido << std::ifstream(ruta, std::ios::binary).rdbuf();
        std::string bytes = leido.str();
        const std::size_t fc = bytes.find("\r\nFC") + 2;
        bytes.replace(fc + 386, 9, (matricula + std::string(9, ' ')).substr(0, 9));
        bytes.replace(fc + 350, 12, "013000003000");
        std::ofstream(ruta, std::ios::binary) << bytes;
    }
    // The next delivery of the vehicle of plate `matricula` typed with no container and no cage, and
    // a tare of 2.000 kilos, and saved: the messages shown.
    std::vector<std::string> GuardarOtraDelVehiculo(const std::string& matricula) {
        auto& w = Abrir(vexa::ModoRecepcionAnadir);
        Teclear();
        T(w.txtMatriculaTractor, matricula);
        T(w.txtNumeroEntrega, "000002");
        T(w.txtFecha, "15/10/2026");
        Mensajes();
        Guardar();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Valor("SELECT count(*) FROM Entregas"), "1");
        return Mensajes();
    }
    // The warning of a tare 1.000 kilos away from that of delivery 01000001.
    const std::vector<std::string> aviso{
        "Existen entregas registradas con el mismo vehículo con diferencias de taras superior a la del "
        "margen permitido, como por ejemplo la Entrega : 01000001. Es obligatorio rellenar el campo de "
        "'Observaciones de Transporte'"};
    comun::CarpetaTemporal carpeta{"paquetes"};
};

TEST_F(MatriculaImportada, LaComprobacionDeTarasDelEditorEncuentraLaEntregaImportada) {
    const std::string nombre = PaqueteEntrega(carpeta.Ruta(), "000001", "15/10/2026");
    CambiarEntrega(carpeta.Ruta() / nombre, "SE0000BC");
    ASSERT_EQ(ImportarPaquete(carpeta.Ruta(), nombre), std::vector<std::string>{});
    EXPECT_EQ(Valor("SELECT quote(Matricula_Vehiculo_Traccion)||'|'||quote(Matricula_Contenedor)||'|'||"
                    "quote(Identificador_Jaula)||'|'||Tara_Vehiculo FROM Entregas"),
              "'SE0000BC'|''|''|3000");
    // The next delivery of the same vehicle typed with its plate, no container and no cage, and a tare
    // 1.000 kilos below: the editor warns of the tare, naming the imported delivery.
    EXPECT_EQ(GuardarOtraDelVehiculo("SE0000BC"), aviso);
}

// A delivery an older build stored without a value in its container and cage is the same vehicle to the
// tare check as one stored with them empty.
TEST_F(MatriculaImportada, LaComprobacionDeTarasEncuentraUnContenedorSinValorComoElVacio) {
    EntregaGuardada("00", "000001");
    Sql("UPDATE Entregas SET Matricula_Vehiculo_Traccion = '1234BCD', Tara_Vehiculo = 3000, "
        "Fecha_Recepcion = '2026-10-15'");
    ASSERT_EQ(Valor("SELECT quote(Matricula_Contenedor)||quote(Identificador_Jaula) FROM Entregas"),
              "NULLNULL");
    EXPECT_EQ(GuardarOtraDelVehiculo("1234bcd"), aviso);
}

}  // namespace
