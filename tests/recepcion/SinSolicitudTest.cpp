// Growers without application: the running order number, the record the save writes with its
// signer, the declaration printed after the commit of the grower's first delivery only, and the
// editor's button that prints the declarations again for the growers still without application.
#include "Informes/acrCultivadoresSinSol.h"
#include "PruebaEntregas.h"
#include "ado/Transaccion.h"
#include "bd/IndicesAlAbrir.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/CultivadoresSinSol.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "recepcion/basRecepcion.h"
#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "shell/basImpresion.h"
#include "ventanas/ServicioUI.h"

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
    // Eva and Juan, neither an applicant, share one multiple delivery, as the save records them.
    struct DosSinSolicitud {
        double eva, juan, entrega;
    };
    DosSinSolicitud EntregaDeDosSinSolicitud() {
        DosSinSolicitud r{Tercero("33333333P", "PÉREZ", "GIL", "EVA"),
                          Tercero("77777777B", "LARA", "", "JUAN"), Entrega("000001", 9000, F(15, 10), true)};
        Guardar(r.entrega, r.eva, 0);
        Guardar(r.entrega, r.juan, 0);
        return r;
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
    // Printed once the clerk says so.
    ui->ResponderMsgBox(ventanas::vbYes);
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
    const auto [eva, juan, multiple] = EntregaDeDosSinSolicitud();
    vexa::ImprimirDeclaracionesEntrega(multiple);
    EXPECT_EQ(Declaraciones(), "DD");
    // Eva has since become an applicant.
    Insertar("Solicitudes_Terceros", {{"Cif_Nif", vb::Variant(std::string("33333333P"))}});
    vexa::ImprimirDeclaracionesEntrega(multiple);
    EXPECT_EQ(Declaraciones(), "DDD");
    const double sencilla = Entrega("000002", 5000);
    Guardar(sencilla, eva, 0);
    vexa::ImprimirDeclaracionesEntrega(sencilla);
    EXPECT_EQ(ui->Mensajes().back().texto,
              "No existen cultivadores sin número de solicitud única para esta entrega");
    EXPECT_EQ(Declaraciones(), "DDD");
}

// On a workstation with no printer the button's letters are one print: the clerk is asked once what to
// do instead, and that answer stands for every letter ("No": nothing shown, nothing more said).
TEST_F(SinAplicacion, SinImpresoraElBotonPreguntaUnaVezPorTodasLasCartas) {
    const double multiple = EntregaDeDosSinSolicitud().entrega;
    impresora->sinImpresoras = true;
    struct Caso {
        int respuesta;
        int vistas;  // letters shown in the preview
    };
    for (const Caso& c : {Caso{ventanas::vbNo, 0}, Caso{ventanas::vbYes, 2}}) {
        SCOPED_TRACE(c.respuesta);
        ui->OlvidarInteracciones();
        int vistas = 0;
        for (int i = 0; i < c.vistas; ++i) ui->AlMostrar("frmVisorDocumentos", [&](QDialog&) { ++vistas; });
        ui->ResponderMsgBox(c.respuesta);
        vexa::ImprimirDeclaracionesEntrega(multiple);
        std::vector<std::string> textos;
        for (const auto& m : ui->Mensajes()) textos.push_back(m.texto);
        EXPECT_EQ(textos, std::vector<std::string>{vexa::TextoSinImpresoraVistaPrevia});
        EXPECT_EQ(vistas, c.vistas);
        EXPECT_TRUE(impresora->volcados.empty());
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }
}

// The button of a delivery shown in "Ver" prints the letters of that delivery, each with its own
// reference, and says so when there is none.
TEST_F(SinAplicacion, ElBotonDeVerImprimeLasCartasDeEsaEntrega) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const double juan = Tercero("77777777B", "LARA", "", "JUAN");
    const double multiple = Entrega("000001", 9000, F(15, 10), true);
    Guardar(multiple, eva, 0);                 // reference 1
    Guardar(multiple, juan, 0);                // reference 2
    Guardar(Entrega("000002", 5000), eva, 0);  // reference 3: Eva's letter of another delivery
    const double conSolicitud = Entrega("000003", 9000, F(15, 10), true);
    for (const char* cif : {"44444444A", "55555555B"}) {
        Cultivador(conSolicitud, Tercero(cif, "GIL"), 4500);
        Insertar("Solicitudes_Terceros", {{"Cif_Nif", vb::Variant(std::string(cif))}});
    }
    struct Caso {
        double entrega;
        std::vector<std::string> referencias;  // printed, in order; none: the message
    };
    const Caso casos[] = {{multiple, {"01 / 1", "01 / 2"}}, {conSolicitud, {}}};
    for (const Caso& c : casos) {
        impresora->volcados.clear();
        ui->OlvidarInteracciones();
        vexa::ModoGestionRecepcion = vexa::ModoRecepcionVer;
        ASSERT_TRUE(vexa::oEntregas->LeerPorId(c.entrega, false));
        vexa::frmGestionRecepcionAlgodon v;
        v.Load();
        v.show();
        Procesar();
        ASSERT_TRUE(v.cmdInformeSinSol->isVisible());
        v.cmdInformeSinSol->click();
        Procesar();
        std::vector<std::string> referencias;
        for (const auto& d : impresora->volcados) {
            const std::string marca = "Nº de Referencia : ";
            const auto p = d.find(marca);
            referencias.push_back(p == std::string::npos ? "?" : d.substr(p + marca.size(), 6));
        }
        EXPECT_EQ(referencias, c.referencias);
        if (c.referencias.empty()) {
            ASSERT_FALSE(ui->Mensajes().empty());
            EXPECT_EQ(ui->Mensajes().back().texto,
                      "No existen cultivadores sin número de solicitud única para esta entrega");
        }
    }
}

// An annulled control document hands over no letter, as it counts no kilos: the button prints none of
// its letters, the letter's report finds none, and a grower whose only delivery was annulled gets his
// letter with the next one. A Null mark is no annulment.
TEST_F(SinAplicacion, UnaEntregaAnuladaNoDejaCartasPendientes) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const double juan = Tercero("77777777B", "LARA", "", "JUAN");
    struct Caso {
        const char* nombre;
        vb::Variant marca;
        std::string impresas;
    };
    const Caso casos[] = {{"Null", vb::Variant(vb::Null), "DD"},
                          {"not annulled", vb::Variant(false), "DD"},
                          {"annulled", vb::Variant(true), ""}};
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const double multiple = Entrega("00000" + std::to_string(++numero), 9000, F(15, 10), true);
        Guardar(multiple, eva, 0);
        Guardar(multiple, juan, 0);
        vexa::ConexionBD->Execute("UPDATE Entregas SET Boleta_Anulada = ? WHERE Id = ?",
                                  {c.marca, vb::Variant(multiple)});
        impresora->volcados.clear();
        ui->OlvidarInteracciones();
        vexa::ImprimirDeclaracionesEntrega(multiple);
        EXPECT_EQ(Declaraciones(), c.impresas);
        if (c.impresas.empty()) {
            ASSERT_FALSE(ui->Mensajes().empty());
            EXPECT_EQ(ui->Mensajes().back().texto,
                      "No existen cultivadores sin número de solicitud única para esta entrega");
        }
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM (" + vexarep::acrCultivadoresSinSol::Consulta(eva, multiple) +
                         ") AS Cartas"),
                  c.impresas.empty() ? 0 : 1);
    }
    // Ana's first delivery is annulled after its letter was recorded: her next one prints it.
    const double ana = Tercero("88888888Y", "RUIZ", "", "ANA");
    const double anulada = Entrega("000010", 5000);
    EXPECT_TRUE(Guardar(anulada, ana, 0));
    vexa::ConexionBD->Execute("UPDATE Entregas SET Boleta_Anulada = ? WHERE Id = ?",
                              {vb::Variant(true), vb::Variant(anulada)});
    EXPECT_TRUE(Guardar(Entrega("000011", 5000), ana, 0));
    EXPECT_FALSE(Guardar(Entrega("000012", 5000), ana, 0));
}

// A letter's reference is never given again: not once its row went with a deleted delivery, not to
// another workstation, and a file made before the counter goes on above the references it holds.
TEST_F(SinAplicacion, LaReferenciaDeUnaCartaNuncaSeVuelveADar) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    auto orden = [this](double entrega) {
        return Numero("SELECT Orden FROM Cultivadores_Sin_Solicitud WHERE Id_Entrega = " +
                      vexa::IdSql(entrega));
    };
    Guardar(Entrega("000001", 5000), eva, 0);
    const double segunda = Entrega("000002", 5000);
    Guardar(segunda, eva, 0);
    ASSERT_EQ(orden(segunda), 2);
    // The delivery with the highest reference is deleted, its row with it.
    vexa::ConexionBD->Execute("DELETE FROM Cultivadores_Sin_Solicitud WHERE Id_Entrega = ?",
                              {vb::Variant(segunda)});
    const double tercera = Entrega("000003", 5000);
    Guardar(tercera, eva, 0);
    EXPECT_EQ(orden(tercera), 3);
    // Another workstation gives the next one meanwhile.
    ado::Connection otro;
    otro.Open(vexa::ConexionBD->Fichero());
    vexadat::CultivadoresSinSol suyo;
    suyo.Conexion(otro);
    EXPECT_EQ(suyo.TomarOrden(), 4);
    const double quinta = Entrega("000005", 5000);
    Guardar(quinta, eva, 0);
    EXPECT_EQ(orden(quinta), 5);
    impresora->volcados.clear();
    vexa::ImprimirDeclaracionesEntrega(quinta);
    ASSERT_EQ(Declaraciones(), "D");
    EXPECT_NE(impresora->volcados[0].find("Nº de Referencia : 01 / 5"), std::string::npos);
    // A file made before the counter: a workstation that opens it adds it, and the next reference
    // follows the highest its rows hold.
    vexa::ConexionBD->EjecutarNativo("DROP TABLE Ultimo_Orden_Sin_Solicitud");
    bd::ActualizarIndicesAlAbrir(*vexa::ConexionBD);
    EXPECT_EQ(vexa::SiguienteNumeroOrden(), 6);
    const double sexta = Entrega("000006", 5000);
    Guardar(sexta, eva, 0);
    EXPECT_EQ(orden(sexta), 6);
}

}  // namespace
}  // namespace pruebas
