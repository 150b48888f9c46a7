// Growers without application: the running order number, the record the save writes with its
// signer, the declaration printed after the commit of the grower's first delivery only, and the
// editor's button that prints the declarations again for the growers still without application.
#include "PruebaEntregas.h"
#include "ado/Transaccion.h"
#include "datos/CultivadoresEntregas.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "recepcion/basRecepcion.h"
#include "shell/Globales.h"

namespace pruebas {
namespace {

class SinAplicacion : public PruebaEntregas {
protected:
    // What the save does for one grower of a new delivery: the record, then the grower row.
    std::function<void()> Guardar(double entrega, double tercero, double autorizado) {
        vexa::IdEntregaActual = entrega;
        vexa::IdSeleccionado = tercero;
        vexa::IdAutorizadoSeleccionado = autorizado;
        ado::Transaccion t(*vexa::ConexionBD);
        vexa::oCultivadoresEntregas->LimpiarCampos();
        vexa::oCultivadoresEntregas->IdTerceroCultivador(tercero);
        auto despues = vexa::RegistrarCultivadorSinSolicitud();
        Cultivador(entrega, tercero, 5000);
        t.Confirmar();
        return despues;
    }
    std::string Declaraciones() {
        std::string r;
        for (const auto& v : impresora->volcados)
            r += v.find("Comunicación de Incidencia") != std::string::npos ? "D" : "?";
        return r;
    }
};

TEST_F(SinAplicacion, NumeroDeOrdenNumerico) {
    EXPECT_EQ(vexa::SiguienteNumeroOrden(), 1);
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    for (int orden : {9, 41, 5}) SinSolicitud(Entrega("0000" + std::to_string(orden + 10), 1), eva, orden);
    EXPECT_EQ(vexa::SiguienteNumeroOrden(), 42);
}

TEST_F(SinAplicacion, LaPrimeraEntregaImprimeLaDeclaracionTrasGuardar) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const double luis = Tercero("44444444A", "RUIZ", "MORA", "LUIS");
    const double primera = Entrega("000001", 5000);
    auto imprimir = Guardar(primera, eva, luis);
    ASSERT_TRUE(imprimir);
    EXPECT_TRUE(impresora->volcados.empty());  // nothing printed inside the transaction
    imprimir();
    EXPECT_EQ(Declaraciones(), "D");
    EXPECT_NE(impresora->volcados[0].find("Fdo: LUIS RUIZ MORA"), std::string::npos);
    EXPECT_NE(impresora->volcados[0].find("no consta para la campaña 2023/2024"), std::string::npos)
        << impresora->volcados[0];
    EXPECT_DOUBLE_EQ(vb::CDbl(Valor("SELECT Id_Firmante FROM Cultivadores_Sin_Solicitud")), luis);
    EXPECT_EQ(vb::Texto(Valor("SELECT Fecha FROM Cultivadores_Sin_Solicitud")), "15/10/2023");
    // The second delivery writes the next number and prints nothing; without a signer the grower signs.
    EXPECT_FALSE(Guardar(Entrega("000002", 5000), eva, 0));
    EXPECT_EQ(Numero("SELECT Max(Orden) FROM Cultivadores_Sin_Solicitud"), 2);
    EXPECT_DOUBLE_EQ(vb::CDbl(Valor("SELECT Id_Firmante FROM Cultivadores_Sin_Solicitud WHERE Orden = 2")),
                     eva);
}

TEST_F(SinAplicacion, ElBotonSoloImprimeAQuienSigueSinSolicitud) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const double juan = Tercero("77777777B", "LARA", "", "JUAN");
    const double multiple = Entrega("000001", 9000, F(15, 10), true);
    Guardar(multiple, eva, 0);
    Guardar(multiple, juan, 0);
    vexa::ImprimirDeclaracionesEntrega(multiple, {eva, juan});
    EXPECT_EQ(Declaraciones(), "DD");
    // Eva has since become an applicant.
    Insertar("Solicitudes_Terceros", {{"Cif_Nif", vb::Variant(std::string("33333333P"))}});
    vexa::ImprimirDeclaracionesEntrega(multiple, {eva, juan});
    EXPECT_EQ(Declaraciones(), "DDD");
    const double sencilla = Entrega("000002", 5000);
    Guardar(sencilla, eva, 0);
    vexa::ImprimirDeclaracionesEntrega(sencilla, {});
    EXPECT_EQ(ui->Mensajes().back().texto,
              "No existen cultivadores sin número de solicitud única para esta entrega");
    EXPECT_EQ(Declaraciones(), "DDD");
}

}  // namespace
}  // namespace pruebas
