// The delivery list driven as the user drives it: its rows and buttons, the sort clause, the delete
// of selected documents (one transaction each, stopping at a refusal), the printing of control
// documents, the report chooser, the transport window and the signer frame.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "PruebaEntregas.h"
#include "datos/Entregas.h"
#include "recepcion/frmInformesEntregas.h"
#include "recepcion/frmPeticionTransporte.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "shell/SelectorAbierto.h"
#include "shell/TabEnRejilla.h"
#include "shell/basDerechos.h"
#include "shell/frmBuscar.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace pruebas {
namespace {

using vexa::frmRecepcionAlgodon;

class ListaEntregas : public PruebaEntregas {
protected:
    std::unique_ptr<frmRecepcionAlgodon> Abrir() {
        auto f = std::make_unique<frmRecepcionAlgodon>();
        f->Load();
        return f;
    }
    static std::vector<std::string> Celdas(const ventanas::Rejilla& g, const std::string& columna) {
        std::vector<std::string> r;
        const int c = g.ColumnaPorNombre(columna);
        for (int f = 0; f < g.Filas(); ++f) r.push_back(g.TextoCelda(f, c));
        return r;
    }
    static void Seleccionar(ventanas::Rejilla& g, std::initializer_list<std::string> numeros) {
        g.LimpiarSeleccionFilas();
        const auto c = Celdas(g, "NumeroPartida");
        for (const auto& n : numeros)
            for (std::size_t i = 0; i < c.size(); ++i)
                if (c[i] == n) g.SeleccionarFila(static_cast<int>(i));
    }
    long Entregas() { return Numero("SELECT Count(*) FROM Entregas"); }
    std::vector<std::string> Mensajes() {
        std::vector<std::string> r;
        for (const auto& m : ui->Mensajes()) r.push_back(m.texto);
        return r;
    }
};

TEST_F(ListaEntregas, FilasDeDocumentosSencillosYMultiplesYBotones) {
    auto vacia = Abrir();
    for (const char* b : {"Refrescar", "Buscar", "Ver", "Borrar", "Modificar", "Imprimir", "OrdenAscendente",
                          "OrdenDescendente", "PrimeraFila", "FilaAnterior", "FilaSiguiente", "UltimaFila"})
        EXPECT_FALSE(vexa::BotonHabilitado(vacia->tlbRecepcionAlgodon, b)) << b;
    for (const char* b : {"Atras", "Añadir", "Informes"})
        EXPECT_TRUE(vexa::BotonHabilitado(vacia->tlbRecepcionAlgodon, b)) << b;
    EXPECT_FALSE(vacia->fraFirma->isVisibleTo(vacia.get()));

    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const double coop = Tercero("B22222222", "COOPERATIVA SAN ISIDRO");
    const double juan = Tercero("77777777B", "LARA", "", "JUAN");
    Cultivador(Entrega("000012", 10500), eva, 10500, "01411234567");
    const double multiple = Entrega("000013", 9000, F(15, 10), true);
    Cultivador(multiple, coop, 4000);
    Cultivador(multiple, juan, 5000);
    Entrega("000014", 3000);  // no grower row: not listed
    vacia->CargarRejillaRecepcionAlgodon();
    auto& g = *vacia->grdRecepcionAlgodon;
    EXPECT_EQ(Celdas(g, "NumeroPartida"), (std::vector<std::string>{"0100000012", "0100000013"}));
    EXPECT_EQ(Celdas(g, "NumeroSolicitudPagoUnico"),
              (std::vector<std::string>{"01411234567", "Doc. Control Múlt."}));
    EXPECT_EQ(Celdas(g, "CifNifCultivador"), (std::vector<std::string>{"33333333P", "Múltiple"}));
    EXPECT_EQ(Celdas(g, "NombreRazonSocialCultivador"),
              (std::vector<std::string>{"PÉREZ GIL,EVA", "Doc. Control Múlt."}));
    EXPECT_EQ(Celdas(g, "PesoNeto"), (std::vector<std::string>{"10.500", "9.000"}));
    EXPECT_EQ(Celdas(g, "Fecha"), (std::vector<std::string>{"15/10/2023", "15/10/2023"}));
    EXPECT_EQ(Celdas(g, "Hora"), (std::vector<std::string>{"09:05", "09:05"}));
    for (const char* b : {"Refrescar", "Ver", "Borrar", "Modificar", "Imprimir", "UltimaFila"})
        EXPECT_TRUE(vexa::BotonHabilitado(vacia->tlbRecepcionAlgodon, b)) << b;
    // The name rule: the surnames alone without a given name, the company name alone.
    EXPECT_EQ(vexa::NombreCultivadorLista(vb::Variant("LARA"), vb::Variant(""), vb::Variant("JUAN")),
              "LARA ,JUAN");
    EXPECT_EQ(vexa::NombreCultivadorLista(vb::Variant("LARA"), vb::Variant(" SOL "), vb::Null), "LARA SOL");
    EXPECT_EQ(vexa::NombreCultivadorLista(vb::Variant("COOP"), vb::Null, vb::Variant("")), "COOP");
}

TEST_F(ListaEntregas, OrdenPorLasColumnasMarcadas) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    Cultivador(Entrega("000001", 5000, F(14, 10)), eva, 5000);
    Cultivador(Entrega("000002", 9000), eva, 9000);
    Cultivador(Entrega("000003", 5000), eva, 5000);
    auto f = Abrir();
    auto& g = *f->grdRecepcionAlgodon;
    g.SeleccionarColumna(g.ColumnaPorNombre("PesoNeto"));
    g.SeleccionarColumna(g.ColumnaPorNombre("Fecha"));
    EXPECT_EQ(f->Lista().ClausulaOrden(true), " ORDER BY T1.Peso_Neto, T1.Fecha_Recepcion");
    EXPECT_TRUE(f->Lista().Ordenar(true));
    EXPECT_EQ(Celdas(g, "NumeroPartida"),
              (std::vector<std::string>{"0100000001", "0100000003", "0100000002"}));
    EXPECT_FALSE(f->Lista().Ordenar(true));  // the same clause does not reload
    g.SeleccionarColumna(g.ColumnaPorNombre("PesoNeto"), false);
    g.SeleccionarColumna(g.ColumnaPorNombre("Fecha"), false);
    g.SeleccionarColumna(g.ColumnaPorNombre("CifNifCultivador"));
    EXPECT_EQ(f->Lista().ClausulaOrden(true), "");
    g.SeleccionarColumna(g.ColumnaPorNombre("CifNifCultivador"), false);
    g.SeleccionarColumna(g.ColumnaPorNombre("NumeroPartida"));
    f->Lista().Pulsar("OrdenDescendente");
    EXPECT_EQ(Celdas(g, "NumeroPartida"),
              (std::vector<std::string>{"0100000003", "0100000002", "0100000001"}));
    // The order is remembered by the next list of the run.
    EXPECT_EQ(Celdas(*Abrir()->grdRecepcionAlgodon, "NumeroPartida").front(), "0100000003");
}

TEST_F(ListaEntregas, BorradoDocumentoADocumentoQueSeParaEnUnaNegativa) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const double juan = Tercero("77777777B", "LARA", "", "JUAN");
    const double primera = Entrega("000001", 5000);
    Cultivador(primera, eva, 5000);
    Cultivador(Entrega("000002", 5000, F(14, 10)), eva, 5000);
    Cultivador(Entrega("000003", 5000), eva, 5000);
    const double multiple = Entrega("000004", 9000, F(15, 10), true);
    Cultivador(multiple, eva, 4000);
    Cultivador(multiple, juan, 5000);
    SinSolicitud(multiple, eva, 1);
    SinSolicitud(multiple, juan, 2);
    auto f = Abrir();
    auto& g = *f->grdRecepcionAlgodon;

    // Nothing selected: the message, nothing deleted.
    g.LimpiarSeleccionFilas();
    f->Lista().Pulsar("Borrar");
    EXPECT_EQ(Mensajes().back(), "Por favor, seleccione las filas de la rejilla que desea borrar.");
    // No keeps everything.
    Seleccionar(g, {"0100000001"});
    ui->ResponderMsgBox(ventanas::vbNo);
    f->Lista().Pulsar("Borrar");
    EXPECT_EQ(Entregas(), 4);

    // The run is deleted from its end. One that leaves a hole in the centre's numbers, or was typed on
    // another day, goes only once the clerk is asked, naming the control document to withdraw and the
    // register sheet the hole will refuse.
    Seleccionar(g, {"0100000001", "0100000002", "0100000003"});
    // The two deleted leave a gap before 01000004: the move offered last is refused here.
    for (int r :
         {ventanas::vbYes, ventanas::vbNo, ventanas::vbYes, ventanas::vbYes, ventanas::vbNo, ventanas::vbNo})
        ui->ResponderMsgBox(r);
    f->Lista().Pulsar("Borrar");
    const auto m = Mensajes();
    ASSERT_GE(m.size(), 6u);
    const std::string hueco = " en la numeración de su centro, antes de la ";
    const std::string hoja = ": la hoja del Libro de Registro de Entradas del día ";
    // Deleted for good, the later one can be moved back by the program: the question says it will be
    // offered, as the last box does.
    const std::string otra =
        " no podrá hacerse mientras falte. Una vez borrada, el programa le ofrecerá mover atrás las entregas "
        "que la siguen, cada una con todo lo que es, para cerrar ese hueco.\r¿Desea borrarla?";
    EXPECT_EQ(m[m.size() - 6], "Se borrará(n) 3 Entrega(s).\r¿Está seguro de que desea continuar?");
    // Deleted for good: nothing is kept of them.
    EXPECT_EQ(m[m.size() - 5].rfind("¿Va a volver a dar de alta con otros números las entregas que borra", 0),
              0u);
    EXPECT_EQ(m[m.size() - 4],
              "Si borra la entrega 01000003 del 15/10/2023, retire su documento de control, el Nº 01000003, "
              "que deja de valer.\rAl borrarla faltará la entrega 01000003" +
                  hueco + "01000004" + hoja + "15/10/2023" + otra);
    EXPECT_EQ(
        m[m.size() - 3],
        "Si borra la entrega 01000002 del 14/10/2023, que no se dio de alta hoy, retire su documento de "
        "control, el Nº 01000002, que deja de valer.\rAl borrarla faltará la entrega 01000002" +
            hueco + "01000004" + hoja + "15/10/2023" + otra);
    EXPECT_EQ(m[m.size() - 2],
              "Si borra la entrega 01000001 del 15/10/2023, retire su documento de control, el Nº 01000001, "
              "que deja de valer.\rAl borrarla faltará la entrega 01000001" +
                  hueco + "01000004" + hoja + "15/10/2023" + otra);
    EXPECT_EQ(m.back(),
              "2 Documento(s) borrado(s).\rRetire sus documentos de control, que dejan de valer: 01000003, "
              "01000002.\rFaltan ahora sus números en la numeración de su centro.\r¿Desea que el programa "
              "mueva ahora la entrega 01000004 2 números atrás, con todo lo que es?");
    EXPECT_EQ(Celdas(g, "NumeroPartida"), (std::vector<std::string>{"0100000001", "0100000004"}));
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cultivadores_Entrega WHERE Id_Entrega=" + vexa::IdSql(primera)),
              1);

    // A multiple document goes with its growers and both growers-without-application rows; the last
    // of the run typed today needs no further question.
    Seleccionar(g, {"0100000001", "0100000004"});
    ui->ResponderMsgBox(ventanas::vbYes);
    ui->ResponderMsgBox(ventanas::vbNo);
    f->Lista().Pulsar("Borrar");
    // Its control documents are named all the same: the one typed today was handed over too.
    EXPECT_EQ(Mensajes().back(),
              "2 Documento(s) borrado(s).\rRetire sus documentos de control, que dejan de valer: 01000004, "
              "01000001.");
    EXPECT_EQ(Entregas(), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cultivadores_Sin_Solicitud"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cultivadores_Entrega"), 0);
}

// Several loads deleted for good from the middle of their centre's numbers: the list offers the
// program's move once they are gone, one per run of deleted numbers that loads follow, the last run first,
// all in one write. Each row: the loads deleted and the answer; the centre's loads then, each by its Id
// (a moved one is the same load under another number, its growers with it).
TEST_F(ListaEntregas, BorradasVariasDelMedioElProgramaCierraLosHuecos) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> borrar;
        std::string pregunta;  // the move offered; empty when none
        int respuesta;
        std::vector<int> quedan;  // which of the six (1 to 6), in number order from 000001
    };
    const std::vector<Caso> casos{
        {"dos huecos sueltos",
         {"0100000002", "0100000004"},
         "¿Desea que el programa mueva ahora, por este orden, las entregas de la 01000005 a la 01000006 un "
         "número atrás y las entregas de la 01000003 a la 01000005 un número atrás, cada una con todo lo que "
         "es?",
         ventanas::vbYes,
         {1, 3, 5, 6}},
        {"un hueco de dos",
         {"0100000002", "0100000003"},
         "¿Desea que el programa mueva ahora las entregas de la 01000004 a la 01000006 2 números atrás, cada "
         "una con todo lo que es?",
         ventanas::vbYes,
         {1, 4, 5, 6}},
        {"un hueco y el final",
         {"0100000003", "0100000005", "0100000006"},
         "¿Desea que el programa mueva ahora la entrega 01000004 un número atrás, con todo lo que es?",
         ventanas::vbYes,
         {1, 2, 4}},
        {"los últimos: no queda hueco", {"0100000005", "0100000006"}, "", ventanas::vbOK, {1, 2, 3, 4}},
        {"ofrecido y rehusado",
         {"0100000002", "0100000004"},
         "¿Desea que el programa mueva ahora, por este orden,",
         ventanas::vbNo,
         {1, 0, 3, 0, 5, 6}},
    };
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const double juan = Tercero("77777777B", "LARA", "", "JUAN");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ConexionBD->Execute("DELETE FROM Cultivadores_Entrega");
        vexa::ConexionBD->Execute("DELETE FROM Entregas");
        std::vector<double> ids;
        for (int n = 1; n <= 6; ++n) {
            // The fourth, multiple, with two growers.
            const double id = Entrega("00000" + std::to_string(n), 1000 * n, F(15, 10), n == 4);
            Cultivador(id, eva, n == 4 ? 1000 : 1000 * n);
            if (n == 4) Cultivador(id, juan, 3000);
            ids.push_back(id);
        }
        const auto cultivadores = [this](double id) {
            return Numero("SELECT Count(*) FROM Cultivadores_Entrega WHERE Id_Entrega = " + vexa::IdSql(id));
        };
        auto f = Abrir();
        auto& g = *f->grdRecepcionAlgodon;
        g.LimpiarSeleccionFilas();
        const auto filas = Celdas(g, "NumeroPartida");
        for (std::size_t i = 0; i < filas.size(); ++i)
            if (std::find(c.borrar.begin(), c.borrar.end(), filas[i]) != c.borrar.end())
                g.SeleccionarFila(static_cast<int>(i));
        ui->OlvidarInteracciones();
        // Sure, deleted for good, each leaving a gap asked about.
        ui->ResponderMsgBox(ventanas::vbYes);
        ui->ResponderMsgBox(ventanas::vbNo);
        // Asked about one only when a load it leaves follows it (they go from the last).
        for (const std::string& b : c.borrar) {
            const long n = std::stol(b.substr(4));
            bool sigue = false;
            for (long o = n + 1; o <= 6; ++o)
                sigue = sigue || std::none_of(c.borrar.begin(), c.borrar.end(), [o](const std::string& x) {
                            return std::stol(x.substr(4)) == o;
                        });
            if (sigue) ui->ResponderMsgBox(ventanas::vbYes);
        }
        ui->ResponderMsgBox(c.respuesta);
        if (c.respuesta == ventanas::vbYes) ui->ResponderMsgBox(ventanas::vbNo);  // no printing
        f->Lista().Pulsar("Borrar");
        const auto m = Mensajes();
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        const auto oferta = std::find_if(m.begin(), m.end(), [](const std::string& t) {
            return t.find("¿Desea que el programa mueva ahora") != std::string::npos;
        });
        if (c.pregunta.empty()) {
            EXPECT_EQ(oferta, m.end()) << *oferta;
        } else {
            ASSERT_NE(oferta, m.end()) << testing::PrintToString(m);
            EXPECT_NE(
                oferta->find("\rFaltan ahora sus números en la numeración de su centro.\r" + c.pregunta),
                std::string::npos)
                << *oferta;
        }
        // Each load left by its Id: the number it bears, its growers with it.
        std::vector<int> quedan;
        if (c.respuesta == ventanas::vbNo) {
            for (int n = 1; n <= 6; ++n)
                quedan.push_back(
                    Numero("SELECT Count(*) FROM Entregas WHERE Id = " + vexa::IdSql(ids[n - 1]) +
                           " AND Numero_Entrega = '00000" + std::to_string(n) + "'") > 0
                        ? n
                        : 0);
        } else {
            for (long n = 1; n <= static_cast<long>(c.quedan.size()); ++n) {
                const vb::Variant id =
                    Valor("SELECT Id FROM Entregas WHERE Numero_Entrega = '00000" + std::to_string(n) + "'");
                const auto era = std::find(ids.begin(), ids.end(), vb::CDbl(id));
                quedan.push_back(era == ids.end() ? 0 : static_cast<int>(era - ids.begin()) + 1);
            }
        }
        EXPECT_EQ(quedan, c.quedan);
        EXPECT_EQ(Entregas(), static_cast<long>(6 - c.borrar.size()));
        if (std::find(c.quedan.begin(), c.quedan.end(), 4) != c.quedan.end()) {
            EXPECT_EQ(cultivadores(ids[3]), 2);
        }
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    }
}

TEST_F(ListaEntregas, BorradoNegadoPorDiaCerradoRelacionOFilaDesaparecida) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const double enHoja = Entrega("000001", 5000);
    Cultivador(enHoja, eva, 5000);
    const double ida = Entrega("000002", 5000);
    Cultivador(ida, eva, 5000);
    Cultivador(Entrega("000003", 5000), eva, 5000);
    vexa::ConexionBD->Execute("UPDATE Entregas SET Id_Relacion_Entrada = 77 WHERE Id = ?",
                              {vb::Variant(enHoja)});
    auto f = Abrir();
    auto& g = *f->grdRecepcionAlgodon;

    // Deleted meanwhile elsewhere: reported and skipped, the others go.
    vexa::ConexionBD->Execute("DELETE FROM Entregas WHERE Id = ?", {vb::Variant(ida)});
    Seleccionar(g, {"0100000002", "0100000003"});
    ui->ResponderMsgBox(ventanas::vbYes);
    ui->ResponderMsgBox(ventanas::vbNo);
    f->Lista().Pulsar("Borrar");
    auto m = Mensajes();
    EXPECT_EQ(m[m.size() - 2],
              "No se pudo acceder a los datos del Documento Nº. 01000002. Puede que hayan sido "
              "borrados por otro proceso.\rPor favor, refresque la información de pantalla.");
    EXPECT_EQ(
        m.back(),
        "1 Documento(s) borrado(s).\rRetire su documento de control, el Nº 01000003, que deja de valer.");

    // Held by an entry register sheet: refused and rolled back, told with no transaction open. Every
    // refusal comes before any question: the only box is the refusal.
    Seleccionar(g, {"0100000001"});
    ui->OlvidarInteracciones();
    long nivel = -1;
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = vexa::ConexionBD->NivelTransaccion(); });
    f->Lista().Pulsar("Borrar");
    EXPECT_EQ(
        Mensajes().back(),
        "Existen Anexos superiores asociados al Documento Nº. 01000001.\rNo se procesará la baja "
        "solicitada.\rPara borrarla:\r1. Borre en Recepción de Algodón la entrega 01000001 y retire su "
        "documento de control.\r2. Haga, por orden de fecha, las hojas de cada día desde el 15/10/2023: "
        "la del Libro de Registro de Entradas.");
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Entregas(), 1);

    // Sent to the authority in a package: only the authority can take it back, and the words say so.
    vexa::ConexionBD->Execute("UPDATE Entregas SET Id_Relacion_Entrada = 0, Numero_Paquete = 3");
    ui->OlvidarInteracciones();
    f->Lista().Pulsar("Borrar");
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(
        Mensajes().back(),
        "La entrega 01000001 ya se envió a la Orvania en el paquete 3: ninguna acción del programa puede "
        "darla de baja. Solo la Orvania puede anularla; pídale que lo haga y que le envíe el paquete con "
        "la anulación.");
    EXPECT_EQ(Entregas(), 1);

    // A closed day deletes nothing.
    vexa::ConexionBD->Execute("UPDATE Entregas SET Numero_Paquete = 0");
    Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(15, 10))}});
    ui->OlvidarInteracciones();
    f->Lista().Pulsar("Borrar");
    // Its way: the close undone, the deletion asked again, the day closed again.
    const std::string cerrado =
        "El día está cerrado. No se procesará la baja solicitada.\rPara borrarla:\r1. Deshaga en Cierre "
        "del Día el cierre del día 15/10/2023.\r2. Borre en Recepción de Algodón la entrega 01000001 y "
        "retire su documento de control.\r3. Cierre el día 15/10/2023 en Cierre del Día.";
    EXPECT_EQ(Mensajes(), std::vector<std::string>{cerrado});
    EXPECT_EQ(Entregas(), 1);

    // Selected with a later one of an open day, which could go, the refused one stops the whole
    // deletion before any question: neither is deleted. Its way has the program move the later one one
    // number back once it is deleted, so the centre's numbers run on.
    Cultivador(Entrega("000002", 5000, F(16, 10)), eva, 5000);
    f->Lista().Pulsar("Refrescar");
    Seleccionar(g, {"0100000001", "0100000002"});
    ui->OlvidarInteracciones();
    f->Lista().Pulsar("Borrar");
    EXPECT_EQ(
        Mensajes(),
        std::vector<std::string>{
            "El día está cerrado. No se procesará la baja solicitada.\rPara borrarla:\r1. Deshaga en "
            "Cierre del Día el cierre del día 15/10/2023.\r2. Borre en Recepción de Algodón la entrega "
            "01000001 y retire su documento de control.\r3. El programa mueve la entrega 01000002 un número "
            "atrás, con todo lo que es (acéptelo cuando se lo pregunte al borrar la anterior): retire su "
            "documento de control y entregue el nuevo que imprime.\r4. Cierre el día 15/10/2023 en Cierre "
            "del Día."});
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    EXPECT_EQ(Entregas(), 2);
}

TEST_F(ListaEntregas, ModificarSoloHoyYFueraDeRelacion) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    Cultivador(Entrega("000001", 5000, F(14, 10)), eva, 5000);
    const double enHoja = Entrega("000002", 5000);
    Cultivador(enHoja, eva, 5000);
    vexa::ConexionBD->Execute("UPDATE Entregas SET Id_Relacion_Entrada = 77 WHERE Id = ?",
                              {vb::Variant(enHoja)});
    std::vector<std::pair<std::string, double>> abiertos;
    vexa::AbrirEditorEntrega = [&](const std::string& modo, double id) {
        abiertos.emplace_back(modo, id);
        return false;
    };
    auto f = Abrir();
    auto& g = *f->grdRecepcionAlgodon;
    g.FilaActual(0);
    f->Lista().Pulsar("Modificar");
    EXPECT_EQ(Mensajes().back(),
              "El documento Nº. 01000001.\rNo se puede modificar ni editar porque la fecha de "
              "creación del documento es distinta a la fecha actual del sistema.");
    g.FilaActual(1);
    f->Lista().Pulsar("Modificar");
    EXPECT_EQ(Mensajes().back(),
              "Existen Anexos superiores asociados al Documento Nº. 01000002.\rNo se puede "
              "modificar ni editar.");
    f->Lista().Pulsar("Ver");
    f->Lista().Pulsar("Añadir");
    EXPECT_EQ(abiertos, (std::vector<std::pair<std::string, double>>{{"Ver", enHoja}, {"Añadir", 0}}));
    vexa::AbrirEditorEntrega = {};
}

// Every box of the list, and the quality document's refusal every path asks, names a delivery as the
// ways and documents do: gin code, its own centre and its number, whole past 9 999; not as the list's
// column shows it nor as centre and stored number. Each row: one load, through each box in turn.
TEST_F(ListaEntregas, CadaCajaNombraLaEntregaComoLosCaminos) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    struct Caso {
        const char *centro, *numero, *nombre;
    };
    const std::vector<Caso> casos{
        {"00", "000002", "01000002"},
        {"01", "000003", "01010003"},
        {"00", "010001", "010010001"},
        {"01", "012345", "010112345"},
    };
    vexa::AbrirEditorEntrega = [](const std::string&, double) { return false; };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string nombre = c.nombre;
        vexa::ConexionBD->Execute("DELETE FROM Cultivadores_Entrega");
        vexa::ConexionBD->Execute("DELETE FROM Entregas");
        const double id = Entrega(c.numero, 5000, F(15, 10));
        Cultivador(id, eva, 5000);
        vexa::ConexionBD->Execute(
            "UPDATE Entregas SET Codigo_Centro_Recepcion = ?, Numero_Documento_Calidad = 77, Fecha_Alta = ? "
            "WHERE Id = ?",
            {vb::Variant(std::string(c.centro)), vb::Variant(F(14, 10)), vb::Variant(id)});
        auto f = Abrir();
        auto& g = *f->grdRecepcionAlgodon;
        g.FilaActual(0);
        // Typed on another day.
        f->Lista().Pulsar("Modificar");
        EXPECT_EQ(Mensajes().back(), "El documento Nº. " + nombre +
                                         ".\rNo se puede modificar ni editar porque la fecha de creación "
                                         "del documento es distinta a la fecha actual del sistema.");
        // Typed today, on a register sheet.
        vexa::ConexionBD->Execute("UPDATE Entregas SET Fecha_Alta = ?, Id_Relacion_Entrada = 77",
                                  {vb::Variant(F(15, 10))});
        f->Lista().Pulsar("Modificar");
        EXPECT_EQ(Mensajes().back(), "Existen Anexos superiores asociados al Documento Nº. " + nombre +
                                         ".\rNo se puede modificar ni editar.");
        // Its quality document typed on another load.
        vexadat::Entregas otra;
        otra.Conexion(*vexa::ConexionBD);
        otra.LimpiarCampos();
        otra.NumeroDocumentoCalidad(77);
        EXPECT_EQ(otra.NegativaDocumentoCalidad(0),
                  "El Nº Documento Calidad (Anexo 2) 000077 ya es el de la "
                  "entrega " +
                      nombre +
                      ", y cada documento de calidad es de una sola "
                      "entrega.");
        // Deleted elsewhere while the list showed it.
        vexa::ConexionBD->Execute("UPDATE Entregas SET Id_Relacion_Entrada = 0");
        vexa::ConexionBD->Execute("DELETE FROM Entregas");
        ui->ResponderMsgBox(ventanas::vbYes);
        ui->ResponderMsgBox(ventanas::vbNo);
        f->Lista().Pulsar("Borrar");
        EXPECT_EQ(Mensajes().back(), "No se pudo acceder a los datos del Documento Nº. " + nombre +
                                         ". Puede que hayan sido borrados por otro proceso.\rPor favor, "
                                         "refresque la información de pantalla.");
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }
    vexa::AbrirEditorEntrega = {};
}

// A new delivery is dated today: on a closed day "Añadir" says so at once, in the words of the save's
// own check, and opens no editor; closed up to the day before, the editor opens.
TEST_F(ListaEntregas, AnadirEnUnDiaCerradoSeNiegaAntesDeAbrirElEditor) {
    std::vector<std::string> abiertos;
    vexa::AbrirEditorEntrega = [&](const std::string& modo, double) {
        abiertos.push_back(modo);
        return false;
    };
    auto f = Abrir();
    struct Caso {
        vb::Fecha cierre;
        std::vector<std::string> mensajes, abiertos;
    };
    const Caso casos[] = {
        {F(15, 10), {vexa::TextoAltaEnDiaCerrado(F(15, 10))}, {}},
        {F(14, 10), {}, {"Añadir"}},
    };
    EXPECT_EQ(vexa::TextoAltaEnDiaCerrado(F(15, 10)),
              "No se pueden dar de alta más entregas para el dia 15/10/2023. El día ya está cerrado.");
    for (const Caso& c : casos) {
        vexa::ConexionBD->Execute("DELETE FROM Cierre_del_Dia");
        Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(c.cierre)}});
        ui->OlvidarInteracciones();
        abiertos.clear();
        f->Lista().Pulsar("Añadir");
        EXPECT_EQ(Mensajes(), c.mensajes);
        EXPECT_EQ(abiertos, c.abiertos);
        if (!c.mensajes.empty()) {
            EXPECT_EQ(ui->Mensajes().back().estilo, ventanas::vbCritical);
        }
    }
    vexa::AbrirEditorEntrega = {};
}

TEST_F(ListaEntregas, ImprimeElDocumentoDeCadaFilaSegunSeaMultiple) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    Cultivador(Entrega("000001", 5000), eva, 5000);
    const double multiple = Entrega("000002", 9000, F(15, 10), true);
    Cultivador(multiple, eva, 4000);
    Cultivador(multiple, Tercero("77777777B", "LARA", "", "JUAN"), 5000);
    auto f = Abrir();
    auto& g = *f->grdRecepcionAlgodon;
    // No selection: the current row only.
    g.LimpiarSeleccionFilas();
    g.FilaActual(1);
    ui->ResponderMsgBox(ventanas::vbYes);
    f->Lista().Pulsar("Imprimir");
    EXPECT_NE(Mensajes().back().find("1 registro(s) de Entregas."), std::string::npos);
    ASSERT_EQ(impresora->volcados.size(), 1u);
    EXPECT_NE(impresora->volcados[0].find("Múltiple (ANEXO 3)"), std::string::npos);
    Seleccionar(g, {"0100000001", "0100000002"});
    ui->ResponderMsgBox(ventanas::vbYes);
    f->Lista().Pulsar("Imprimir");
    ASSERT_EQ(impresora->volcados.size(), 3u);
    EXPECT_NE(impresora->volcados[1].find("Sin Desmotar (ANEXO 3)"), std::string::npos);
    EXPECT_NE(impresora->volcados[2].find("Múltiple (ANEXO 3)"), std::string::npos);
}

// The search offers the annulled mark, a hidden yes/no column empty in every row: a value other than
// 0 or 1 gets the warning that says so, and 0 or 1 are looked for in it.
TEST_F(ListaEntregas, LaBusquedaEnBoletaAnuladaAdmiteSoloCeroOUno) {
    Cultivador(Entrega("000001", 5000), Tercero("33333333P", "PÉREZ", "GIL", "EVA"), 5000);
    auto f = Abrir();
    const std::string soloCeroUno =
        "Por favor, introduzca valores 0 (Falso) y 1 (Verdadero) para este tipo de campo.";
    const std::string noEncontrado = "No se encontró el elemento buscado.";
    const std::pair<const char*, std::string> casos[] = {{"S", soloCeroUno},
                                                         {"si", soloCeroUno},
                                                         {"2", soloCeroUno},
                                                         {"1", noEncontrado},
                                                         {"0", noEncontrado}};
    for (const auto& [valor, aviso] : casos) {
        SCOPED_TRACE(valor);
        ui->OlvidarInteracciones();
        ui->AlMostrar("frmBuscar", [valor](QDialog& d) {
            auto& b = static_cast<vexa::frmBuscar&>(d);
            const int campo = b.cboCampo->findText("Boleta Anulada");
            ASSERT_GE(campo, 0);
            b.txtValor->setText(QString::fromUtf8(valor));
            ventanas::ListIndex(b.cboCampo, campo);
            ventanas::ListIndex(b.cboCoincidir, 0);
            b.cmdBuscarPrimero->click();
        });
        f->Lista().Pulsar("Buscar");
        EXPECT_EQ(Mensajes(), std::vector<std::string>{aviso});
    }
}

// Printing several control documents at once: a workstation with no printer asks once what to do
// instead, and a gin with no company CIF/NIF gets one plain box naming the window where it is typed,
// nothing printed and no error window; once the CIF is stored, the documents print.
TEST_F(ListaEntregas, ImprimirVariosSinImpresoraOSinCifPreguntaOAvisaUnaVez) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    Cultivador(Entrega("000001", 5000), eva, 5000);
    Cultivador(Entrega("000002", 4000), eva, 4000);
    Cultivador(Entrega("000003", 3000), eva, 3000);
    auto f = Abrir();
    auto& g = *f->grdRecepcionAlgodon;
    // The boxes after the question of the print itself (answered "Sí"), which `respuesta` answers.
    const auto imprimirTodas = [&](std::optional<int> respuesta = std::nullopt) {
        Seleccionar(g, {"0100000001", "0100000002", "0100000003"});
        ui->OlvidarInteracciones();
        ui->ResponderMsgBox(ventanas::vbYes);
        if (respuesta) ui->ResponderMsgBox(*respuesta);
        f->Lista().Pulsar("Imprimir");
        auto m = Mensajes();
        EXPECT_NE(m.front().find("3 registro(s) de Entregas."), std::string::npos);
        m.erase(m.begin());
        return m;
    };
    impresora->sinImpresoras = true;
    EXPECT_EQ(imprimirTodas(ventanas::vbNo), std::vector<std::string>{vexa::TextoSinImpresoraVistaPrevia});
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    impresora->sinImpresoras = false;

    const vb::Variant cif = Valor("SELECT Cif_Nif_Empresa FROM Configuracion_VEXA_Desmotadora");
    ASSERT_FALSE(vb::Texto(cif).empty());
    for (const char* sinCif : {"NULL", "''", "'   '"}) {
        SCOPED_TRACE(sinCif);
        vexa::ConexionBD->Execute(
            std::string("UPDATE Configuracion_VEXA_Desmotadora SET Cif_Nif_Empresa = ") + sinCif);
        EXPECT_EQ(imprimirTodas(), std::vector<std::string>{vexa::TextoSinCifEmpresa});
        EXPECT_TRUE(impresora->volcados.empty());
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }
    EXPECT_NE(std::string(vexa::TextoSinCifEmpresa).find("Mantenimiento Desmotadora"), std::string::npos);
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Cif_Nif_Empresa = ?", {cif});
    EXPECT_TRUE(imprimirTodas().empty());
    EXPECT_EQ(impresora->volcados.size(), 3u);
}

// Tab on the list's grid moves the focus and prints nothing; only Ctrl+I asks to print.
TEST_F(ListaEntregas, TabPasaElFocoYSoloCtrlIPideImprimir) {
    Cultivador(Entrega("000001", 5000), Tercero("33333333P", "PÉREZ", "GIL", "EVA"), 5000);
    auto f = Abrir();
    f->show();
    TabPasaYCtrlIImprime(*f, *f->grdRecepcionAlgodon, *ui);
    EXPECT_TRUE(impresora->volcados.empty());
    f->Unload();
}

TEST_F(ListaEntregas, ElegirInformeCerrarOCancelarNoHaceNada) {
    auto f = Abrir();
    // Cancel, and the close box, do nothing.
    ui->AlMostrar("frmInformesEntregas",
                  [](QDialog& d) { static_cast<vexa::frmInformesEntregas&>(d).cmdCancelar->click(); });
    f->Lista().Pulsar("Informes");
    ui->AlMostrar("frmInformesEntregas", [](QDialog& d) {
        static_cast<vexa::frmInformesEntregas&>(d).optTarasAnomalas->setChecked(true);
    });
    f->Lista().Pulsar("Informes");
    EXPECT_TRUE(impresora->nombres.empty());
    // A date that is not one: both messages, no file.
    ui->AlMostrar("frmInformesEntregas", [](QDialog& d) {
        auto& e = static_cast<vexa::frmInformesEntregas&>(d);
        e.optEntregasControlador->setChecked(true);
        EXPECT_TRUE(e.txtFecha->isVisibleTo(&e));
        EXPECT_EQ(ventanas::Texto(e.txtFecha), "15/10/2023");
        ventanas::PonerTexto(e.txtFecha, "31/02/2023");
        e.cmdAceptar->click();
    });
    f->Lista().Pulsar("Informes");
    const auto m = Mensajes();
    EXPECT_EQ(m[m.size() - 2], ventanas::MensajeFecha("Fecha"));
    EXPECT_EQ(m.back(), "Debe introducir la fecha para la que desea exportar las entregas.");
    EXPECT_TRUE(std::filesystem::is_empty(carpetaPaquetes));
    // The anomalous tares print as a listing.
    ui->AlMostrar("frmInformesEntregas", [](QDialog& d) {
        auto& e = static_cast<vexa::frmInformesEntregas&>(d);
        e.optTarasAnomalas->setChecked(true);
        e.cmdAceptar->click();
    });
    f->Lista().Pulsar("Informes");
    EXPECT_EQ(impresora->nombres, std::vector<std::string>{"Relación de Entregas con Taras Anómalas"});
}

TEST_F(ListaEntregas, TransporteValidaImprimeCadaVehiculoYAlCerrarNoImprimeMas) {
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Margen_Tara_Vehiculos = 300");
    Configurar();
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    Cultivador(Entrega("000001", 5000), eva, 5000);
    vexa::ConexionBD->Execute(
        "UPDATE Entregas SET Matricula_Vehiculo_Traccion = '1234ABC', Tara_Vehiculo = 14400");
    auto f = Abrir();
    ui->AlMostrar("frmInformesEntregas", [](QDialog& d) {
        auto& e = static_cast<vexa::frmInformesEntregas&>(d);
        e.optEntregasPorTransporte->setChecked(true);
        e.cmdAceptar->click();
    });
    ui->AlMostrar("frmPeticionTransporte", [this](QDialog& d) {
        auto& t = static_cast<vexa::frmPeticionTransporte&>(d);
        t.cmdAceptar->click();  // both missing: two messages
        const auto m = Mensajes();
        EXPECT_EQ(m[m.size() - 2],
                  "Ha olvidado introducir la matrícula del vehiculo tractor y es un campo obligatorio.");
        EXPECT_EQ(m.back(), "Ha olvidado introducir la TARA del vehiculo y es un campo obligatorio.");
        EXPECT_EQ(ui->Mensajes().back().titulo, ventanas::TituloPrograma);
        ventanas::PonerTexto(t.txtMatriculaCabeza, "1234abc");
        ventanas::PonerTexto(t.txtTara, "14000");
        t.cmdAceptar->click();
        EXPECT_EQ(t.MatriculaCabezaTransporte, "1234ABC");
        EXPECT_TRUE(t.isVisible());  // open for another vehicle
        // Closed by its close box afterwards.
    });
    f->Lista().Pulsar("Informes");
    ASSERT_EQ(impresora->volcados.size(), 1u);
    EXPECT_NE(impresora->volcados[0].find("\"010001\""), std::string::npos) << impresora->volcados[0];
}

TEST_F(ListaEntregas, MarcoDeFirmasPideElFirmante) {
    auto f = Abrir();
    ui->AlMostrar("frmInformesEntregas", [](QDialog& d) {
        auto& e = static_cast<vexa::frmInformesEntregas&>(d);
        e.optListaKilosFinCamCon->setChecked(true);
        e.cmdAceptar->click();
    });
    f->Lista().Pulsar("Informes");
    EXPECT_TRUE(f->fraFirma->isVisibleTo(f.get()));
    EXPECT_EQ(f->TipoAnexo(), 6);
    f->cmdAceptarSolicitud->click();
    EXPECT_EQ(Mensajes().back(),
              "Debe seleccionar un Tercero Representante de la Desmotadora antes de imprimir el Informe.");
    EXPECT_TRUE(impresora->nombres.empty());
    f->cmdCancelarSolicitud->click();
    EXPECT_FALSE(f->fraFirma->isVisibleTo(f.get()));
}

TEST_F(ListaEntregas, ElNumeroLaFechaYElPesoSeMuestranEnteros) {
    const double eva = Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    // Past 9 999 deliveries of a centre the last four digits repeat: the whole number tells them apart.
    Cultivador(Entrega("012345", 290000), eva, 290000);
    Cultivador(Entrega("002345", 5000), eva, 5000, "01410000123");
    const double multiple = Entrega("022345", 8000, F(15, 10), true);
    Cultivador(multiple, eva, 4000);
    Cultivador(multiple, Tercero("44444444A", "RUIZ", "MORA", "LUIS"), 4000);
    vexa::ConexionBD->Execute("UPDATE Entregas SET Fecha_Recepcion = ?", {vb::Variant(F(14, 12))});
    auto f = Abrir();
    f->show();
    auto& g = *f->grdRecepcionAlgodon;
    EXPECT_EQ(Celdas(g, "NumeroPartida"),
              (std::vector<std::string>{"0100002345", "0100012345", "0100022345"}));
    for (const char* columna :
         {"NumeroPartida", "NumeroSolicitudPagoUnico", "CifNifCultivador", "PesoNeto", "Fecha", "Hora"}) {
        const int c = g.ColumnaPorNombre(columna);
        for (const std::string& texto : Celdas(g, columna))
            EXPECT_GE(g.columnWidth(c), g.fontMetrics().horizontalAdvance(QString::fromStdString(texto)) + 8)
                << columna << " " << texto;
    }
    EXPECT_EQ(Celdas(g, "PesoNeto")[1], "290.000");
    EXPECT_EQ(Celdas(g, "Fecha").front(), "14/12/2023");
}

TEST_F(ListaEntregas, ElFirmanteDelAnexoEsUnTerceroConocidoYSaleConSuNombre) {
    const double ana = Tercero("22222222J", "RUIZ", "SANZ", "ANA");
    vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora = True WHERE Id = ?",
                              {vb::Variant(ana)});
    Tercero("33333333P", "PÉREZ", "GIL", "EVA");
    const auto anterior = vexa::InformeEntregasExterno;
    std::vector<std::string> firmados;
    vexa::InformeEntregasExterno = [&](int, const std::string& cif, const std::string& nombre,
                                       const std::string&) -> std::shared_ptr<informes::Informe> {
        firmados.push_back(cif + "|" + nombre);
        return nullptr;
    };
    auto f = Abrir();
    ui->AlMostrar("frmInformesEntregas", [](QDialog& d) {
        auto& e = static_cast<vexa::frmInformesEntregas&>(d);
        e.optListaKilosFinCampana->setChecked(true);
        e.cmdAceptar->click();
    });
    f->Lista().Pulsar("Informes");
    ASSERT_TRUE(f->fraFirma->isVisibleTo(f.get()));
    struct Caso {
        std::string tecleado, mensaje;
    };
    const Caso casos[] = {
        {"XXXX", "El Tercero introducido no existe, por favor, revise el Cif/Nif introducido"},
        {"33333333P", "El tercero indicado no es personal de la desmotadora"},
    };
    for (const Caso& c : casos) {
        ventanas::PonerTexto(f->txtCifNifTerceroDesmotadora, c.tecleado);
        f->txtNombreRazonSocialTerceroDesmotadora->clear();
        const std::size_t antes = Mensajes().size();
        f->cmdAceptarSolicitud->click();
        EXPECT_EQ(Mensajes().size(), antes + 1);
        EXPECT_EQ(Mensajes().back(), c.mensaje);
        EXPECT_EQ(f->focusWidget(), f->txtCifNifTerceroDesmotadora);
        EXPECT_TRUE(firmados.empty());
    }
    // Typed without the picker: the annex gets the stored CIF/NIF and name.
    ventanas::PonerTexto(f->txtCifNifTerceroDesmotadora, " 22222222j");
    f->txtNombreRazonSocialTerceroDesmotadora->clear();
    f->cmdAceptarSolicitud->click();
    EXPECT_EQ(firmados, std::vector<std::string>{"22222222J|RUIZ SANZ, ANA"});
    EXPECT_EQ(ventanas::Texto(f->txtNombreRazonSocialTerceroDesmotadora), "RUIZ SANZ, ANA");
    // "..." opens the picker on the signer the box holds, not on the first of the gin staff.
    vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora = True WHERE Id = ?",
                              {vb::Variant(Tercero("00000000T", "ALBA", "", "EVA"))});
    ventanas::PonerTexto(f->txtCifNifTerceroDesmotadora, "22222222j");
    EXPECT_EQ(CifAlAbrirSelector(*ui, [&] { f->cmdSeleccionarTerceroDesmotadora_Click(); }), "22222222J");
    EXPECT_EQ(ventanas::Texto(f->txtCifNifTerceroDesmotadora), "22222222J");
    vexa::InformeEntregasExterno = anterior;
}

}  // namespace
}  // namespace pruebas
