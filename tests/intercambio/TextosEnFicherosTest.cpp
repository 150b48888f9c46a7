// What a file for the authority carries of a stored text: a row an older build or a damaged package
// left with a control byte or a character the code page lacks is never cut in two nor written as "?".
// The file is refused naming the record, its field and its window, nothing is written or counted;
// once the text is corrected through its record class, the file is made with every line of its
// record's width.
#include <functional>
#include <string>
#include <vector>

#include "PruebaIntercambio.h"
#include "datos/Entregas.h"
#include "datos/Terceros.h"
#include "intercambio/basExportacion.h"

namespace pruebas {
namespace {

class TextosEnFicheros : public PruebaIntercambio {
public:
    // A delivery of centre 00 on 14/10 as its editor stores it, carried by `transportista`, in register
    // sheet `relacion`.
    double EntregaTransportada(double transportista, double relacion) {
        const double id = EntregaDelCentro("000001", F(14, 10), relacion);
        vexa::ConexionBD->Execute(
            "UPDATE Entregas SET Id_Tercero_Transportista = ?, Peso_Bruto = 15000, Tara_Vehiculo = 2500, "
            "Peso_Neto = 12500, Tipo_Entrega = 'I', Tipo_Embalaje = 'R', Matricula_Vehiculo_Traccion = "
            "'1234BCD' WHERE Id = ?",
            {vb::Variant(transportista), vb::Variant(id)});
        return id;
    }
    std::filesystem::path FicheroDiario() { return base.Carpeta() / "Exportacion" / "X1000001.E01"; }

protected:
    const std::vector<std::string>& Incorrectas() { return vexa::EstadoProcesoActual().Incorrectas; }
    // Every line the clerk was shown: the status window's and the boxes'.
    std::string Dicho() {
        std::string t;
        for (const auto& l : vexa::EstadoProcesoActual().Correctas) t += l + "\n";
        for (const auto& l : Incorrectas()) t += l + "\n";
        for (const auto& m : ui->Mensajes()) t += m.texto + "\n";
        return t;
    }
};

// A file, the record that carries the faulty field and how the field is stored and corrected.
struct Fichero {
    const char* nombre;
    const char* tipo;      // the counter the file advances
    const char* registro;  // the record code
    const char* campo;     // the record's field
    const char* columna;
    std::function<double(TextosEnFicheros&)> documento;
    std::function<bool()> hacer;
    std::function<std::filesystem::path(TextosEnFicheros&)> ruta;
    std::function<void(double id, const std::string& texto)> corregir;
    const char* camino;  // the way the refusal names
};

void CorregirEntrega(double id, const std::string& texto,
                     void (vexadat::Entregas::*poner)(const std::string&)) {
    vexadat::Entregas o;
    o.Conexion(*vexa::ConexionBD);
    o.ActualizarPorId(id, true, [&] { (o.*poner)(texto); });
}

TEST_F(TextosEnFicheros, UnTextoQueElFicheroNoEscribeRefusaElFicheroNombrandoSuRegistro) {
    const std::vector<Fichero> ficheros = {
        {"paquete de entregas", "01", "EC", "procedencia", "Procedencia",
         [](TextosEnFicheros& p) {
             return p.EntregaTransportada(p.Tercero("12345678Z", "PÉREZ", "GIL", "EVA"), 0);
         },
         [] { return vexa::ExportarPaquete("01", vexa::ParametrosPaqueteUnico()); },
         [](TextosEnFicheros& p) { return p.carpetaPaquetes / "X0100001.E01"; },
         [](double id, const std::string& t) {
             CorregirEntrega(id, t,
                             static_cast<void (vexadat::Entregas::*)(const std::string&)>(
                                 &vexadat::Entregas::Procedencia));
         },
         "Corríjalo en su ventana y vuelva a hacer el paquete de entregas."},
        {"paquete de terceros", "06", "SC", "direccion", "Direccion",
         [](TextosEnFicheros& p) { return p.Tercero("12345678Z", "PÉREZ", "GIL", "EVA"); },
         [] { return vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico()); },
         [](TextosEnFicheros& p) { return p.carpetaPaquetes / "X0600001.E01"; },
         [](double id, const std::string& t) {
             vexadat::Terceros o;
             o.Conexion(*vexa::ConexionBD);
             o.ActualizarPorId(id, true, [&] { o.Direccion(t); });
         },
         "Corrija el dato Dirección del tercero PÉREZ (12345678Z) con \"Modificar\" en Terceros y vuelva a "
         "hacer el paquete de terceros."},
        {"fichero diario", "10", "8C", "jaula", "Identificador_Jaula",
         [](TextosEnFicheros& p) {
             const double firmante = p.Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
             p.Insertar("Cierre_del_Dia",
                        {{"Fecha_Cierre", vb::Variant(F(14, 10))}, {"Numero_Paquete_SSCC", vb::Variant(0L)}});
             return p.EntregaTransportada(firmante, p.RelacionDeEntradas(F(14, 10), firmante));
         },
         [] { return vexa::ExportarFicheroDiario(); }, [](TextosEnFicheros& p) { return p.FicheroDiario(); },
         [](double id, const std::string& t) {
             CorregirEntrega(id, t,
                             static_cast<void (vexadat::Entregas::*)(const std::string&)>(
                                 &vexadat::Entregas::IdentificadorJaula));
         },
         "Corrija el dato Identificación de jaula de la entrega 00/000001 con \"Modificar\" en Recepción de "
         "Algodón y vuelva a hacer el fichero diario."},
    };
    struct Defecto {
        std::string texto;
        std::string dicho;
    };
    const std::vector<Defecto> defectos = {
        {"J-7\r\n", "un salto de línea"},
        {"J\t7", "un tabulador"},
        {std::string("J\0"
                     "7",
                     3),
         "el carácter de control 0x00"},
        {"J\x1A", "el carácter de control 0x1A"},
        {"J-中", "el carácter «中» (fuera del código de página Windows-1252)"},
    };
    ui->AceptarAvisosSinRespuesta(true);
    for (const Fichero& f : ficheros)
        for (const Defecto& d : defectos) {
            SCOPED_TRACE(std::string(f.nombre) + " / " + d.dicho);
            const double id = f.documento(*this);
            const std::string tabla = f.registro == std::string("SC") ? "Terceros" : "Entregas";
            vexa::ConexionBD->Execute("UPDATE " + tabla + " SET " + f.columna + " = ? WHERE Id = ?",
                                      {vb::Variant(d.texto), vb::Variant(id)});
            vexa::ReiniciarEstadoProceso();
            ui->OlvidarInteracciones();

            // Refused, the file is no success.
            EXPECT_FALSE(f.hacer());
            EXPECT_FALSE(std::filesystem::exists(f.ruta(*this)));
            EXPECT_EQ(Contador(f.tipo), 0);
            EXPECT_EQ(
                Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete<>0 OR Numero_Paquete_SSCC<>0"), 0);
            const std::string dicho = Dicho();
            EXPECT_NE(dicho.find("el registro " + std::string(f.registro) + " lleva en su campo " + f.campo +
                                 " " + d.dicho + ", que el fichero no puede escribir. " + f.camino),
                      std::string::npos)
                << dicho;
            EXPECT_EQ(dicho.find("éxito"), std::string::npos) << dicho;
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);

            // Corrected in its window, the same file is made whole.
            f.corregir(id, "J-7");
            vexa::ReiniciarEstadoProceso();
            ASSERT_TRUE(f.hacer()) << Dicho();
            const auto lineas = Lineas(f.ruta(*this));
            bool conRegistro = false;
            for (const auto& linea : lineas) {
                const std::string codigo = linea.substr(0, 2);
                const int ancho = codigo == "IP"   ? (f.tipo == std::string("10") ? 40 : 26)
                                  : codigo == "IB" ? 26
                                                   : vexa::Diseno(codigo).Ancho;
                EXPECT_EQ(vb::Len(linea), ancho) << linea;
                conRegistro = conRegistro || codigo == f.registro;
            }
            EXPECT_TRUE(conRegistro);
            EXPECT_EQ(Contador(f.tipo), 1);

            // The next case starts from an empty gin again.
            for (const char* t : {"Entregas", "Terceros", "Cierre_del_Dia", "Relacion_De_Entradas"})
                vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
            vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete = 0");
            vexa::ConexionBD->Execute("DELETE FROM Ficheros_Paquetes");
            std::filesystem::remove(f.ruta(*this));
        }
}

}  // namespace
}  // namespace pruebas
