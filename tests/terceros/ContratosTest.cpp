// The contract windows: the number rule in both, adding with its uniqueness over all growers,
// modifying the contract it opened, the refusals of a contract a delivery names or with addenda,
// the picker of the reception, one grower's contracts and the edit mode around the party picker.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "PruebaContratos.h"
#include "ado/RegistroSentencias.h"
#include "bd/IndicesAlAbrir.h"
#include "comun/Rejillas.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "terceros/frmContratos.h"
#include "terceros/frmTerceros.h"

namespace {

using namespace vexa;
using pruebas::DatosTercero;

// Fixture shared by the tests below. The helpers it uses without defining them come from
// PruebaContratos. Mensajes() hands over what the windows have said so far and empties the list,
// so a test must read it at the right moment: a message left unread turns up in the next check.
class Contratos : public pruebas::PruebaContratos {
protected:
    // The base set-up goes first because Tercero() needs what it prepares. GoogleTest builds a new
    // fixture for each test, so these three parties are stored anew every time.
    void SetUp() override {
        PruebaContratos::SetUp();
        ana = Tercero({.cifNif = "33333333P",
                       .primer = "BLANCO",
                       .segundo = "ROS",
                       .nombre = "ANA",
                       .cultivador = true});
        // Luis has no second surname, which covers the shorter form of the displayed name: "CANO,
        // LUIS" beside "BLANCO ROS, ANA".
        luis = Tercero({.cifNif = "11111111H", .primer = "CANO", .nombre = "LUIS", .cultivador = true});
        // A party that exists but is a carrier and no grower. The holder box must refuse it with a
        // different message from the one for an unknown C.I.F./N.I.F.
        camion = Tercero({.cifNif = "44444444A",
                          .primer = "TRUCKS",
                          .segundo = "A",
                          .nombre = "B",
                          .transportista = true});
    }
    // Builds and loads a window without showing it, so tests call its handlers directly. Whatever
    // the window reads from globals while loading, such as ModoEdicion or
    // CifNifCultivadorContratos, has to be set before this call. The caller owns the result.
    template <class V>
    std::unique_ptr<V> Abrir() {
        auto f = std::make_unique<V>();
        f->Load();
        return f;
    }
    // Selects the row holding this contract number. With limpiar false the row joins those already
    // selected, so successive calls build a multiple selection in the order of the calls.
    static void ElegirContrato(ventanas::Rejilla& g, const std::string& numero, bool limpiar = true) {
        const int c = g.ColumnaPorNombre("Contrato");
        if (limpiar) g.LimpiarSeleccionFilas();
        for (int f = 0; f < g.Filas(); ++f)
            if (g.TextoCelda(f, c) == numero) {
                // Moving the current row would leave it the only one selected.
                if (limpiar) g.FilaActual(f);
                // Selecting comes after the move of the current row, so the row ends up selected
                // whether or not that move selected it.
                g.SeleccionarFila(f);
                return;
            }
        // FAIL() returns from this helper alone, so the calling test goes on after a missing
        // number and may report further failures that follow from this one.
        FAIL() << numero;
    }
    // Fills the add frame and accepts it.
    void Rellenar(VentanaContratos& f, const std::string& cifNif, const std::string& numero,
                  const std::string& fecha, const std::string& kilos) {
        // An empty cifNif leaves the holder box as the window prepared it. The one-grower window
        // and the picker fill it in themselves, and their tests rely on that value surviving.
        // Pressing accept is left to the caller.
        if (!cifNif.empty()) T(f.txtCifNif, cifNif);
        T(f.txtNumeroContrato, numero);
        T(f.txtFechaContrato, fecha);
        T(f.txtKilosContratados, kilos);
    }
    // Joins the stored row into one text so that a single comparison covers holder, date, kilos
    // and the Adenda column, for example "33333333P|01/03/2026|1000.0|0". The kilos come back as a
    // real number, hence the ".0".
    std::string FilaContrato(const std::string& numero) {
        return Valor(
            "SELECT CifNif || '|' || Format(Fecha_Contrato, 'dd/mm/yyyy') || '|' || KilosContratados || '|' "
            "|| "
            "Adenda FROM ContratosTerceros WHERE Contrato = '" +
            numero + "'");
    }
    // Identifiers returned by Tercero(), used to name the grower of a share and to compare with
    // the idTercero of a contract's holder.
    double ana = 0, luis = 0, camion = 0;
};

// ---- the number rule

TEST_F(Contratos, ElNumeroTieneOchoDigitosYEmpiezaPorElCodigoDeFactoria) {
    const std::string formato = TextoFormatoContrato("01");
    EXPECT_EQ(
        formato,
        "El formato del número de contrato es incorrecto. Debe comenzar por el código de factoría : 01 y "
        "tener un tamaño de 8 dígitos");
    // The one-grower window tests for digits before it tests the format, so "01A00001" gets this
    // message there and the format message in the other window. A number made of digits but too
    // short, like "0100001", gets the format message in both.
    const std::string numerico = "El campo «Contrato» debe ser un número entero mayor o igual que 0.";
    // One typed number with the message expected from each window. An empty message means the box
    // accepts the value.
    struct Caso {
        std::string numero;
        std::string mensajeTodos;       // in the window of every contract
        std::string mensajeCultivador;  // in the window of one grower
    };
    const Caso casos[] = {
        {"01000001", "", ""},
        {"02000001", formato, formato},
        {"0100001", formato, formato},
        // An empty number is told at save time, not on leaving the box.
        {"", "", ""},
        {"01A00001", formato, numerico},
        // A tab pasted into the number becomes a blank, which is no digit either.
        {"0100 001", formato, numerico},
    };
    auto todos = Abrir<frmContratos>();
    // Set before the one-grower window loads, because that window takes its grower from this
    // global. The general window is already loaded by then and keeps listing as it did.
    CifNifCultivadorContratos = "33333333P";
    auto uno = Abrir<frmContratosTerceros>();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        for (VentanaContratos* f : std::initializer_list<VentanaContratos*>{todos.get(), uno.get()}) {
            const std::string& esperado = f == todos.get() ? c.mensajeTodos : c.mensajeCultivador;
            f->AccionAñadir();
            T(f->txtNumeroContrato, c.numero);
            // The leave handler returns true when the focus may go and false when the value is
            // refused, so its result must agree with whether a message is expected.
            EXPECT_EQ(f->txtNumeroContrato_LostFocus(), esperado.empty());
            EXPECT_EQ(Mensajes(),
                      esperado.empty() ? std::vector<std::string>{} : std::vector<std::string>{esperado});
            // Closing the frame after each number lets the next AccionAñadir() start from a closed
            // frame in both windows.
            CancelarEdicion(*f, [&] { f->cmdCancelar_Click(); });
        }
    }
    // The factory code is an argument of the rule, so it can be checked for a code other than the
    // "01" the windows work with here: 07123456 starts with 07 and has eight digits, 08123456
    // fails on the prefix alone.
    EXPECT_TRUE(FormatoContratoValido("07123456", "07"));
    EXPECT_FALSE(FormatoContratoValido("08123456", "07"));
}

TEST_F(Contratos, LaFechaYLosKilosSeReescribenAlSalirDelCampo) {
    auto f = Abrir<frmContratos>();
    f->AccionAñadir();
    // Read with the day first: 1/2/2026 is the first of February, and the box is rewritten with
    // two digits for day and month.
    T(f->txtFechaContrato, "1/2/2026");
    EXPECT_TRUE(f->txtFechaContrato_LostFocus());
    EXPECT_EQ(T(f->txtFechaContrato), "01/02/2026");
    // It has the right shape but is no day of the calendar, so checking the pattern alone would
    // let it through.
    T(f->txtFechaContrato, "31/02/2026");
    EXPECT_FALSE(f->txtFechaContrato_LostFocus());
    EXPECT_EQ(
        Mensajes(),
        (std::vector<std::string>{"El campo «Fecha Contrato» debe ser una fecha válida (dd/mm/aaaa)."}));
    // The comma is the decimal mark and the dot groups thousands. 12345,6 is rounded to a whole
    // 12346 and shown as "12.346".
    T(f->txtKilosContratados, "12345,6");
    EXPECT_TRUE(f->txtKilosContratados_LostFocus());
    EXPECT_EQ(T(f->txtKilosContratados), "12.346");
    T(f->txtKilosContratados, "mucho");
    EXPECT_FALSE(f->txtKilosContratados_LostFocus());
    EXPECT_EQ(
        Mensajes(),
        (std::vector<std::string>{"El campo «Kilos Contratados» debe ser un número mayor o igual que 0."}));
    // Leaving an empty box says nothing: it is told at save time.
    T(f->txtKilosContratados, "");
    EXPECT_TRUE(f->txtKilosContratados_LostFocus());
    T(f->txtFechaContrato, "");
    EXPECT_TRUE(f->txtFechaContrato_LostFocus());
    EXPECT_TRUE(Mensajes().empty());
}

// ---- adding

TEST_F(Contratos, AnadirGuardaElContratoYRechazaUnNumeroDeOtroCultivador) {
    // Luis takes the number first, so that the first case, adding it for Ana, collides with
    // another grower's contract.
    ContratoDe("11111111H", "01000007", 5000);
    auto f = Abrir<frmContratos>();
    using Caja = QLineEdit* Ui::frmContratos::*;
    // The focus target is a pointer to a member of the generated form class, so that the table can
    // name a box before any window is involved. Null means the case does not check the focus.
    struct Caso {
        std::string nombre, cifNif, numero, fecha, kilos;
        std::string mensaje;  // empty: stored
        Caja foco = nullptr;  // the box a missing value sends the focus back to
    };
    // No leave handler is called in this test, so these cases show what the save checks by itself.
    // The good one is typed as 1/3/2026 and 12.345,6 on purpose: the save has to normalise the
    // values even when leaving the boxes did not.
    const Caso casos[] = {
        {"otro cultivador", "33333333P", "01000007", "01/03/2026", "1000",
         "El Contrato : 01000007 ya existe para el Nif 11111111H. Debe indicar un número de contrato "
         "diferente "},
        {"otra factoria", "33333333P", "02000001", "01/03/2026", "1000",
         "El contrato debe comenzar por el código de factoría : 01"},
        {"sin fecha", "33333333P", "01000001", "", "1000", "Falta dato requerido: Fecha Contrato.",
         &Ui::frmContratos::txtFechaContrato},
        {"fecha imposible", "33333333P", "01000001", "30/02/2026", "1000",
         "El campo «Fecha Contrato» debe ser una fecha válida (dd/mm/aaaa)."},
        {"sin kilos", "33333333P", "01000001", "01/03/2026", "", "Falta dato requerido: Kilos Contratados.",
         &Ui::frmContratos::txtKilosContratados},
        {"kilos con letras", "33333333P", "01000001", "01/03/2026", "12O0",
         "El campo «Kilos Contratados» debe ser un número mayor o igual que 0."},
        {"sin titular", "", "01000001", "01/03/2026", "1000", "Falta dato requerido: C.I.F./N.I.F.",
         &Ui::frmContratos::txtCifNif},
        {"sin numero", "33333333P", "", "01/03/2026", "1000", "Falta dato requerido: Contrato.",
         &Ui::frmContratos::txtNumeroContrato},
        {"bueno", "33333333P", "01000001", "1/3/2026", "12.345,6", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        f->AccionAñadir();
        Rellenar(*f, c.cifNif, c.numero, c.fecha, c.kilos);
        f->cmdAceptar_Click();
        if (c.mensaje.empty()) {
            EXPECT_TRUE(Mensajes().empty());
            EXPECT_TRUE(f->fraContratos->isHidden());
        } else {
            EXPECT_EQ(Mensajes(), (std::vector<std::string>{c.mensaje}));
            // Asked of the window and not of the application: the window is never shown, so it
            // cannot hold the real keyboard focus, but it still remembers which child last asked
            // for it.
            if (c.foco) EXPECT_EQ(f->focusWidget(), f.get()->*c.foco);
            // The frame stays open with what was typed.
            EXPECT_FALSE(f->fraContratos->isHidden());
            EXPECT_EQ(T(f->txtNumeroContrato), c.numero);
            CancelarEdicion(*f, [&] { f->cmdCancelar_Click(); });
        }
    }
    // 12.345,6 was rounded before storing, so the table holds 12346 and agrees with the grid,
    // which shows "12.346".
    EXPECT_EQ(FilaContrato("01000001"), "33333333P|01/03/2026|12346.0|0");
    // Luis's contract plus the good case: eight refusals left no row behind.
    EXPECT_EQ(Contar("SELECT Id FROM ContratosTerceros"), 2);
    // The grid is read without reloading it here, so accepting must have refreshed it. The rows
    // come in order of number although 01000007 was stored first.
    EXPECT_EQ(Celdas(*f->grdContratos, "Contrato"), (std::vector<std::string>{"01000001", "01000007"}));
    EXPECT_EQ(Celdas(*f->grdContratos, "Nombre / Razón Social"),
              (std::vector<std::string>{"BLANCO ROS, ANA", "CANO, LUIS"}));
    EXPECT_EQ(Celdas(*f->grdContratos, "Kilos Contratados"), (std::vector<std::string>{"12.346", "5.000"}));
}

// A click on "Aceptar" quick enough to come before the leave of the box it took the focus from: the
// refusal of what that box holds is told once, and nothing is saved.
TEST_F(Contratos, UnClicRapidoEnAceptarDiceLaNegativaUnaSolaVez) {
    auto f = Abrir<frmContratos>();
    // Unlike the other tests, this one needs real focus changes, and Qt delivers those to a
    // visible and active window. Hence the show, the event processing and the explicit activation.
    f->show();
    pruebas::Procesar();
    if (!f->isActiveWindow()) QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(f->isActiveWindow());
    // The box that holds the refused value and has the focus when the button is pressed, with the
    // values to type and the one message expected.
    struct Caso {
        QLineEdit* Ui::frmContratos::*caja;
        std::string numero, fecha, kilos, mensaje;
    };
    const Caso casos[] = {
        {&Ui::frmContratos::txtFechaContrato, "01000001", "31/02/2026", "1000",
         "El campo «Fecha Contrato» debe ser una fecha válida (dd/mm/aaaa)."},
        {&Ui::frmContratos::txtKilosContratados, "01000001", "01/03/2026", "mil",
         "El campo «Kilos Contratados» debe ser un número mayor o igual que 0."},
        {&Ui::frmContratos::txtNumeroContrato, "02000001", "01/03/2026", "1000", TextoFormatoContrato("01")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        f->AccionAñadir();
        Rellenar(*f, "33333333P", c.numero, c.fecha, c.kilos);
        (f.get()->*c.caja)->setFocus();
        pruebas::Procesar();
        // Reading throws away anything said while the boxes were filled and the focus moved, so
        // that the later check counts just the messages of the click.
        Mensajes();
        f->cmdAceptar->setFocus(Qt::MouseFocusReason);  // the press
        f->cmdAceptar->click();                         // the release, before the queued leave
        // Lets the delayed leave of the box run after the click has already refused the value.
        // Without this step a second copy of the message would go unnoticed.
        pruebas::Procesar();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        // The focus ends on the box with the bad value and not on the button, so the user can
        // correct it straight away.
        EXPECT_EQ(QApplication::focusWidget(), f.get()->*c.caja);
        EXPECT_FALSE(f->fraContratos->isHidden());
        EXPECT_EQ(Contar("SELECT Id FROM ContratosTerceros"), 0);
        CancelarEdicion(*f, [&] { f->cmdCancelar->click(); });
        pruebas::Procesar();
    }
    f->hide();
}

// Goes below the windows to the record object, so that uniqueness holds even when a window's own
// check saw the number free, as when another session stores it in between.
TEST_F(Contratos, ElRegistroRechazaUnNumeroRepetidoAunqueLaVentanaNoLoViera) {
    ContratoDe("11111111H", "01000007", 5000);
    // The record object is shared and keeps field values between uses, so it is emptied before the
    // new row is filled in.
    oContratosTerceros->LimpiarCampos();
    oContratosTerceros->CifNif("33333333P");
    oContratosTerceros->Contrato("01000007");
    try {
        oContratosTerceros->Añadir(true);
        FAIL() << "stored a second contract 01000007";
    } catch (const vb::ErrorVB& e) {
        // The error number matters: callers can tell a duplicate from other database errors by it.
        EXPECT_EQ(e.numero, vexadat::ErrorFilaDuplicada);
    }
    EXPECT_EQ(Contar("SELECT Id FROM ContratosTerceros"), 1);
}

// ---- modifying

TEST_F(Contratos, ModificarCambiaElContratoQueAbrioYElNumeroSigueUnico) {
    // The identifier is kept because the number itself is about to change, and it is what proves
    // later that the same row was updated.
    const double id = ContratoDe("33333333P", "01000001", 1000);
    ContratoDe("11111111H", "01000002", 2000);
    auto f = Abrir<frmContratos>();

    // To a number no contract holds: the same row changes, no second contract appears.
    ElegirContrato(*f->grdContratos, "01000001");
    f->AccionModificar();
    ASSERT_FALSE(f->fraContratos->isHidden());
    EXPECT_EQ(T(f->txtKilosContratados), "1.000");
    T(f->txtNumeroContrato, "01000005");
    T(f->txtKilosContratados, "1.500");
    f->cmdAceptar_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Contar("SELECT Id FROM ContratosTerceros"), 2);
    EXPECT_EQ(
        Valor("SELECT Contrato || '|' || KilosContratados FROM ContratosTerceros WHERE Id = " + IdSql(id)),
        "01000005|1500.0");

    // To another contract's number: refused, nothing changes, the frame keeps what was typed; the
    // refusal is shown once the transaction that checked it is undone.
    ElegirContrato(*f->grdContratos, "01000005");
    f->AccionModificar();
    T(f->txtNumeroContrato, "01000002");
    // Starts at -1 so that a callback that never runs cannot pass for level 0, which means no open
    // transaction.
    long nivel = -1;
    // The callback runs while the message is up, which is the moment that counts: a transaction
    // open then would hold its locks for as long as the user takes to answer.
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = ConexionBD->NivelTransaccion(); });
    f->cmdAceptar_Click();
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoContratoExiste("01000002", "11111111H")}));
    EXPECT_EQ(nivel, 0);
    EXPECT_FALSE(f->fraContratos->isHidden());
    EXPECT_EQ(T(f->txtNumeroContrato), "01000002");
    CancelarEdicion(*f, [&] { f->cmdCancelar_Click(); });
    EXPECT_EQ(Columna("SELECT Contrato FROM ContratosTerceros ORDER BY Contrato"),
              (std::vector<std::string>{"01000002", "01000005"}));
    // Neither the accepted change nor the refused one may leave a transaction behind, as later
    // saves on this connection would end up inside it.
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

TEST_F(Contratos, UnContratoQueNombraUnaEntregaNoSeAbreParaCambiar) {
    ContratoDe("33333333P", "01000001", 1000);
    // Named as second contract in a share of another grower.
    Reparto(luis, vb::Variant(std::string("01000009")), 500, vb::Variant(std::string("01000001")), 500);
    auto f = Abrir<frmContratos>();
    ElegirContrato(*f->grdContratos, "01000001");
    f->AccionModificar();
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoContratoEnUso("01000001")}));
    EXPECT_TRUE(f->fraContratos->isHidden());
    // The refused opening still leaves the mode at modify, so the mode alone does not tell whether
    // the frame is open.
    EXPECT_EQ(ModoEdicion, ModoModificar);
    // Viewing it is allowed, with every field disabled.
    f->AccionVer();
    EXPECT_EQ(T(f->txtNumeroContrato), "01000001");
    EXPECT_EQ(T(f->txtNombreRazonSocial), "BLANCO ROS, ANA");
    EXPECT_FALSE(f->txtKilosContratados->isEnabled());
    // Accepting from the view mode must close without writing, which the unchanged row on the next
    // line confirms.
    f->cmdAceptar_Click();
    EXPECT_EQ(FilaContrato("01000001"), "33333333P|01/03/2026|1000.0|0");
}

// ---- deleting

TEST_F(Contratos, BorrarSaltaLosContratosConEntregasDeCualquierCultivadorYParaEnLosQueTienenAdendas) {
    ContratoDe("33333333P", "01000001", 1000);
    ContratoDe("33333333P", "01000002", 1000);
    ContratoDe("33333333P", "01000003", 1000);
    // 01000002 is named only by a share of another grower: it still stays.
    Reparto(luis, vb::Variant(std::string("01000002")), 100, vb::Variant(vb::Null), 0);
    auto f = Abrir<frmContratos>();
    // With limpiar false the three rows pile up into one selection, so a single deletion run meets
    // a free contract, one in use and another free one.
    for (const char* n : {"01000001", "01000002", "01000003"}) ElegirContrato(*f->grdContratos, n, false);
    // Answers are queued before the action that asks, because the question is put from inside
    // AccionBorrar().
    ui->ResponderMsgBox(RespuestaSi);
    f->AccionBorrar();
    // Kept in a variable because reading empties the list, and both the count and the texts are
    // needed.
    auto m = Mensajes();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NE(m[0].find("3 registro(s) de Contrato(s) asociado(s) al Cultivador."), std::string::npos);
    EXPECT_EQ(m[1], TextoEntregasAsociadas);
    // The contract in use is skipped and the run continues: 01000001 and 01000003 are gone, one
    // before and one after it.
    EXPECT_EQ(Columna("SELECT Contrato FROM ContratosTerceros"), (std::vector<std::string>{"01000002"}));

    // With addenda on the second of three, the first goes and the run stops there.
    const double b = ContratoDe("33333333P", "01000005", 1000);
    ContratoDe("33333333P", "01000004", 1000);
    ContratoDe("33333333P", "01000006", 1000);
    AdendaDe(b, 1, 100);
    // These contracts were stored straight into the database, so the open window does not list
    // them until its grid is loaded again.
    f->CargarRejillaContratos();
    // The comparison is true for the first number alone, so the old selection is cleared once and
    // the other two rows are added to it.
    for (const char* n : {"01000004", "01000005", "01000006"})
        ElegirContrato(*f->grdContratos, n, n == std::string("01000004"));
    ui->ResponderMsgBox(RespuestaSi);
    f->AccionBorrar();
    m = Mensajes();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], TextoAdendasAsociadas);
    // 01000004 went before the run met the addenda of 01000005. 01000006 was never reached,
    // although nothing stood in its way. 01000002 is left over from the first half.
    EXPECT_EQ(Columna("SELECT Contrato FROM ContratosTerceros ORDER BY Contrato"),
              (std::vector<std::string>{"01000002", "01000005", "01000006"}));
    EXPECT_EQ(Celdas(*f->grdContratos, "Contrato"),
              (std::vector<std::string>{"01000002", "01000005", "01000006"}));
}

// A share stored meanwhile keeps the contract: read again under the deletion's write lock, with the
// refusal shown once the transaction is undone.
TEST_F(Contratos, BorrarLeeLasEntregasBajoElBloqueoYAvisaSinTransaccionAbierta) {
    ContratoDe("33333333P", "01000001", 1000);
    auto f = Abrir<frmContratos>();
    ElegirContrato(*f->grdContratos, "01000001", false);
    // The share is stored while the confirmation is on screen, after the window has loaded and the
    // row is chosen. A check made before the question would miss it and delete a contract that a
    // delivery names.
    ui->ResponderMsgBox(RespuestaSi, [&] {
        Reparto(luis, vb::Variant(std::string("01000001")), 100, vb::Variant(vb::Null), 0);
    });
    long nivelAlAvisar = -1;
    // Answers are used in the order they were queued: the first serves the confirmation and this
    // one the refusal.
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivelAlAvisar = ConexionBD->NivelTransaccion(); });
    f->AccionBorrar();
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], TextoEntregasAsociadas);
    EXPECT_EQ(nivelAlAvisar, 0);
    EXPECT_EQ(Columna("SELECT Contrato FROM ContratosTerceros"), (std::vector<std::string>{"01000001"}));
}

// ---- the picker

TEST_F(Contratos, ElSelectorDevuelveLosContratosDelCultivadorEnOrdenDeSeleccion) {
    ContratoDe("33333333P", "01000001", 1000);
    ContratoDe("33333333P", "01000002", 1000);
    ContratoDe("11111111H", "01000003", 1000);
    std::vector<std::string> listados;
    std::string titulo;
    // The action is registered before the picker opens because ElegirContratos() does not return
    // until the dialog closes. The values are copied out here and checked after the dialog has
    // gone.
    ui->AlMostrar("frmContratos", [&](QDialog& d) {
        auto& f = static_cast<frmContratos&>(d);
        titulo = f.windowTitle().toStdString();
        listados = Celdas(*f.grdContratos, "Contrato");
        // Chosen against the order of the grid, 01000002 first and 01000001 second, so that a
        // result built by walking the rows from the top would fail.
        ElegirContrato(*f.grdContratos, "01000002");
        ElegirContrato(*f.grdContratos, "01000001", false);
        f.Lista().Pulsar("Atras");
    });
    const auto elegidos = ElegirContratos("33333333P");
    EXPECT_EQ(titulo, TituloSelectorContratos);
    EXPECT_EQ(listados, (std::vector<std::string>{"01000001", "01000002"}));
    ASSERT_TRUE(elegidos.has_value());
    ASSERT_EQ(elegidos->size(), 2u);
    EXPECT_EQ((*elegidos)[0].Contrato, "01000002");
    EXPECT_EQ((*elegidos)[1].Contrato, "01000001");
    EXPECT_EQ((*elegidos)[0].Id,
              vb::CDbl(vb::Variant(Valor("SELECT Id FROM ContratosTerceros WHERE Contrato = '01000002'"))));
    // The grower is cleared once the picker closes. Left set, it would narrow the next opening
    // from the menu to that grower.
    EXPECT_TRUE(CifNifCultivadorContratos.empty());

    // Nothing selected: the message, and nothing comes back.
    ui->AlMostrar("frmContratos", [&](QDialog& d) {
        auto& f = static_cast<frmContratos&>(d);
        // Cleared explicitly so that the case does not depend on whether the list opens with a row
        // already selected.
        f.grdContratos->LimpiarSeleccionFilas();
        f.Lista().Pulsar("Atras");
    });
    EXPECT_FALSE(ElegirContratos("33333333P").has_value());
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoNingunContrato}));

    // Opened from the menu it returns nothing and lists every contract.
    ui->AlMostrar("frmContratos", [&](QDialog& d) {
        auto& f = static_cast<frmContratos&>(d);
        titulo = f.windowTitle().toStdString();
        listados = Celdas(*f.grdContratos, "Contrato");
        // Closed without "Atras", since no caller is waiting for a choice, and no message about an
        // empty selection may appear.
        f.Unload();
    });
    MostrarContratos();
    EXPECT_EQ(titulo, "Contratos");
    EXPECT_EQ(listados.size(), 3u);
    EXPECT_TRUE(Mensajes().empty());
}

// The picker opens on the contract the caller's box holds; Enter or a double-click chooses the row
// and closes the picker without opening the contract's frame.
TEST_F(Contratos, ElSelectorAbreEnElContratoDadoYEnterODobleClicEligen) {
    ContratoDe("33333333P", "01000001", 1000);
    ContratoDe("33333333P", "01000002", 1000);
    ContratoDe("33333333P", "01000003", 1000);
    for (const bool dobleClic : {false, true}) {
        SCOPED_TRACE(dobleClic ? "doble clic" : "Enter");
        std::string actualAlAbrir;
        // Starts as true, so the test fails if the callback stops before it reaches the assignment
        // at its end.
        bool marcoAbierto = true;
        ui->AlMostrar("frmContratos", [&](QDialog& d) {
            auto& f = static_cast<frmContratos&>(d);
            ventanas::Rejilla& g = *f.grdContratos;
            actualAlAbrir = g.TextoActual(g.ColumnaPorNombre("Contrato"));
            const int fila = g.BuscarFila(g.ColumnaPorNombre("Contrato"), "01000003",
                                          ventanas::Coincidencia::TodoElCampo, 0);
            // Stops the callback when the row is missing, before a negative index is used on the
            // grid. It leaves the lambda and not the test, so the checks after the picker still
            // run.
            ASSERT_GE(fila, 0);
            pruebas::ElegirFila(g, fila, dobleClic);
            marcoAbierto = f.isVisible() || ModoEdicion == ModoModificar;
        });
        // Emptied on every pass: a mode left over from elsewhere would look like a contract opened
        // for modifying.
        ModoEdicion.clear();
        const auto elegidos = ElegirContratos("33333333P", "01000002");
        EXPECT_EQ(actualAlAbrir, "01000002");
        EXPECT_FALSE(marcoAbierto);
        ASSERT_TRUE(elegidos.has_value());
        ASSERT_EQ(elegidos->size(), 1u);
        EXPECT_EQ(elegidos->front().Contrato, "01000003");
        EXPECT_TRUE(Mensajes().empty());
    }
}

// Starts with no contracts at all: the picker must open on an empty list, offer no addenda, and
// still let the user add a contract and choose it in the same visit.
TEST_F(Contratos, ElSelectorPreparaElTitularDelCultivadorAlAnadir) {
    ui->AlMostrar("frmContratos", [&](QDialog& d) {
        auto& f = static_cast<frmContratos&>(d);
        EXPECT_EQ(f.grdContratos->Filas(), 0);
        EXPECT_FALSE(BotonHabilitado(f.tlbContratos, "Adenda"));
        f.AccionAñadir();
        EXPECT_EQ(T(f.txtCifNif), "33333333P");
        EXPECT_EQ(T(f.txtNombreRazonSocial), "BLANCO ROS, ANA");
        // The empty holder keeps the one the picker prepared, so the row checked at the end proves
        // that the prefilled value is what gets stored.
        Rellenar(f, "", "01000011", "01/03/2026", "700");
        f.cmdAceptar_Click();
        ElegirContrato(*f.grdContratos, "01000011");
        f.Lista().Pulsar("Atras");
    });
    const auto elegidos = ElegirContratos("33333333P");
    ASSERT_TRUE(elegidos.has_value());
    EXPECT_EQ(elegidos->front().Contrato, "01000011");
    EXPECT_EQ(FilaContrato("01000011"), "33333333P|01/03/2026|700.0|0");
}

// ---- the holder in the frame

TEST_F(Contratos, ElTitularEscritoSeBuscaEnMayusculasYSoloSiEsCultivador) {
    auto f = Abrir<frmContratos>();
    f->AccionAñadir();
    // The letter is typed in lower case; the box is rewritten in upper case and the holder's name
    // is filled in.
    T(f->txtCifNif, "33333333p");
    f->txtCifNif_LostFocus();
    EXPECT_EQ(T(f->txtCifNif), "33333333P");
    EXPECT_EQ(T(f->txtNombreRazonSocial), "BLANCO ROS, ANA");
    T(f->txtCifNif, "44444444A");
    f->txtCifNif_LostFocus();
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{"El tercero seleccionado no existe o no es Cultivador.\n\r"}));
    // A party that exists but is no grower empties the box, while an unknown number further down
    // stays as typed so that it can be corrected. Only the name is blank in that second case.
    EXPECT_EQ(T(f->txtCifNif), "");
    T(f->txtCifNif, "99999999R");
    f->txtCifNif_LostFocus();
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoTerceroNoExiste}));
    EXPECT_EQ(T(f->txtCifNif), "99999999R");
    EXPECT_EQ(T(f->txtNombreRazonSocial), "");
}

// ModoEdicion is one global shared by the windows, so a window opened on top of the contract's
// frame can change the mode the frame depends on. The frame has to get its own back before it is
// accepted.
TEST_F(Contratos, ElModoDelMarcoVuelveTrasElegirTitularEnLaVentanaDeTerceros) {
    const double id = ContratoDe("33333333P", "01000001", 1000);
    auto f = Abrir<frmContratos>();
    ElegirContrato(*f->grdContratos, "01000001");
    f->AccionModificar();
    ui->AlMostrar("frmTerceros", [&](QDialog& d) {
        auto& t = static_cast<frmTerceros&>(d);
        // Looking at a party inside the picker sets its own mode.
        Elegir(*t.grdTerceros, "11111111H");
        // Viewing sets the shared mode to view inside the picker. If that value survived,
        // accepting the contract afterwards would be handled as the end of a viewing and not as a
        // change.
        t.AccionVer();
        t.cmdCerrar_Click();
        Elegir(*t.grdTerceros, "11111111H");
        t.Lista().Pulsar("Atras");
    });
    f->cmdSeleccionarCultivador_Click();
    EXPECT_EQ(ModoEdicion, ModoModificar);
    EXPECT_EQ(T(f->txtCifNif), "11111111H");
    f->cmdAceptar_Click();
    EXPECT_TRUE(Mensajes().empty());
    // Looked up by identifier, so the new holder is proved on the contract that was opened: one
    // row changed hands and no other was added for Luis.
    EXPECT_EQ(Valor("SELECT CifNif FROM ContratosTerceros WHERE Id = " + IdSql(id)), "11111111H");
}

// ---- one grower's contracts

TEST_F(Contratos, LosContratosDeUnCultivadorSiguenElModoDeLaVentanaDeTerceros) {
    // Stored out of order and with a contract of another grower among them, so the list has to
    // both sort and filter.
    ContratoDe("33333333P", "01000002", 1000);
    ContratoDe("33333333P", "01000001", 1000);
    ContratoDe("11111111H", "01000003", 1000);
    struct Caso {
        const char* modo;
        std::vector<std::string> habilitados, deshabilitados;
    };
    const Caso casos[] = {
        {ModoVer,
         {"Ver", "Adenda"},
         {"Añadir", "Modificar", "Borrar", "Buscar", "PrimeraFila", "UltimaFila"}},
        {ModoModificar,
         {"Añadir", "Modificar", "Borrar", "Adenda"},
         {"Ver", "Buscar", "PrimeraFila", "FilaSiguiente"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        // Both globals are set before the window loads, because its buttons and its list are
        // decided from them at that point.
        ModoEdicion = c.modo;
        CifNifCultivadorContratos = "33333333P";
        auto f = Abrir<frmContratosTerceros>();
        EXPECT_EQ(f->windowTitle().toStdString(), "Contratos Terceros");
        EXPECT_EQ(Celdas(*f->grdContratos, "Contrato"), (std::vector<std::string>{"01000001", "01000002"}));
        for (const auto& b : c.habilitados) EXPECT_TRUE(BotonHabilitado(f->tlbContratos, b)) << b;
        for (const auto& b : c.deshabilitados) EXPECT_FALSE(BotonHabilitado(f->tlbContratos, b)) << b;
    }

    // A grower without contracts: only adding; the first contract added enables everything.
    ModoEdicion = ModoModificar;
    Tercero({.cifNif = "22222222J", .primer = "NUEVO", .segundo = "A", .nombre = "B", .cultivador = true});
    CifNifCultivadorContratos = "22222222J";
    auto f = Abrir<frmContratosTerceros>();
    EXPECT_TRUE(BotonHabilitado(f->tlbContratos, "Añadir"));
    EXPECT_FALSE(BotonHabilitado(f->tlbContratos, "Adenda"));
    EXPECT_FALSE(BotonHabilitado(f->tlbContratos, "Ver"));
    f->AccionAñadir();
    // The grower is fixed in this window, so the holder box is locked and a contract cannot be
    // added to somebody else from here.
    EXPECT_FALSE(f->txtCifNif->isEnabled());
    Rellenar(*f, "", "01000009", "01/03/2026", "100");
    f->cmdAceptar_Click();
    EXPECT_EQ(FilaContrato("01000009"), "22222222J|01/03/2026|100.0|0");
    // After the first contract is added the whole bar is enabled, including "Ver", "Buscar" and
    // "PrimeraFila", which the same mode leaves disabled when the window loads with contracts
    // already there.
    for (const char* b : {"Ver", "Modificar", "Borrar", "Buscar", "Adenda", "PrimeraFila"})
        EXPECT_TRUE(BotonHabilitado(f->tlbContratos, b)) << b;
}

// The same care with the shared mode seen from the other side: the parties window is modifying,
// the contracts window on top of it views a contract, and the mode must be back at modify when it
// closes.
TEST_F(Contratos, ElBotonContratosDeTercerosAbreLosDelCultivadorYDevuelveSuModo) {
    ContratoDe("33333333P", "01000001", 1000);
    auto t = std::make_unique<frmTerceros>();
    t->Load();
    Elegir(*t->grdTerceros, "33333333P");
    t->AccionModificar();
    std::vector<std::string> listados;
    ui->AlMostrar("frmContratosTerceros", [&](QDialog& d) {
        auto& f = static_cast<frmContratosTerceros&>(d);
        listados = Celdas(*f.grdContratos, "Contrato");
        f.AccionVer();
        f.cmdAceptar_Click();
        f.Unload();
    });
    ASSERT_TRUE(t->cmdContratosCultivador->isEnabled());
    t->cmdContratosCultivador->click();
    EXPECT_EQ(listados, (std::vector<std::string>{"01000001"}));
    EXPECT_EQ(ModoEdicion, ModoModificar);
    // Cleared on return so that the grower does not stay behind for the next contracts window.
    EXPECT_TRUE(CifNifCultivadorContratos.empty());
    t->cmdCancelar_Click();
}

// ---- the checks the reception uses

TEST_F(Contratos, CupoConAdendasYKilosAsignadosComoPrimerYSegundoContrato) {
    const double id = ContratoDe("33333333P", "01000001", 10000);
    // A number that no contract holds gives an empty optional, so callers can tell it from a
    // contract with a quota of zero.
    EXPECT_FALSE(LeerCupoContrato("01999999").has_value());
    auto cupo = LeerCupoContrato("01000001");
    ASSERT_TRUE(cupo.has_value());
    EXPECT_EQ(cupo->Id, id);
    EXPECT_FALSE(cupo->ConAdendas);
    EXPECT_EQ(cupo->Total(), 10000);
    AdendaDe(id, 1, 2000);
    AdendaDe(id, 2, 1000);
    cupo = LeerCupoContrato("01000001");
    EXPECT_TRUE(cupo->ConAdendas);
    EXPECT_EQ(cupo->KilosAdendas, 3000);
    // The quota is the contracted kilos plus all addenda: 10000 + 2000 + 1000 = 13000.
    EXPECT_EQ(cupo->Total(), 13000);

    EXPECT_EQ(KilosAsignadosContrato("01000001"), 0);
    // Used only as second contract: it counts all the same.
    Reparto(luis, vb::Variant(std::string("01000002")), 700, vb::Variant(std::string("01000001")), 300);
    EXPECT_EQ(KilosAsignadosContrato("01000001"), 300);
    // A second document: a centre holds each number once.
    Reparto(ana, vb::Variant(std::string("01000001")), 2000, vb::Variant(vb::Null), 0, 0, "01", "000002");
    // Both positions are added up over every grower: 300 as second contract in Luis's share and
    // 2000 as first in Ana's.
    EXPECT_EQ(KilosAsignadosContrato("01000001"), 2300);
    // An annulled control document delivered nothing: its share stays, its kilos count on no quota.
    Sql("UPDATE Entregas SET Boleta_Anulada = -1 WHERE Numero_Entrega = '000002'");
    EXPECT_EQ(KilosAsignadosContrato("01000001"), 300);
    // The annulment is taken back so that the checks that follow see both shares counting again.
    Sql("UPDATE Entregas SET Boleta_Anulada = 0 WHERE Numero_Entrega = '000002'");
    EXPECT_TRUE(ContratoEnUso("01000001"));
    EXPECT_FALSE(ContratoEnUso("01000003"));
    EXPECT_TRUE(LeerCifNifContrato("01000001"));
    EXPECT_EQ(CifNifTitularContrato("01000001"), "33333333P");
    EXPECT_EQ(CifNifTitularContrato("01000003"), "");
    EXPECT_TRUE(TerceroTieneContratos("33333333P"));
    // Luis has a share that names contracts but holds none himself, and being named in a delivery
    // does not make him a holder.
    EXPECT_FALSE(TerceroTieneContratos("11111111H"));
    // A quote in a typed number is only text.
    EXPECT_FALSE(LeerCifNifContrato("01' OR '1'='1"));
}

// A delivery's save reads its contract once inside its write transaction (holder, quota and assigned
// kilos in one statement), the kilos through the contract indexes alone, and reads it again once the
// transaction has written anything, or outside one.
TEST_F(Contratos, LaFichaDeUnContratoSeLeeUnaVezPorEscrituraYPorSusIndices) {
    const double id = ContratoDe("33333333P", "01000001", 10000);
    AdendaDe(id, 1, 2000);
    Reparto(luis, vb::Variant(std::string("01000002")), 700, vb::Variant(std::string("01000001")), 300);
    // The identifier is kept to read the contract later with this share left out, as a delivery
    // being modified must not count its own old kilos against the quota.
    const double otra =
        Reparto(ana, vb::Variant(std::string("01000001")), 2000, vb::Variant(vb::Null), 0, 0, "01", "000002");
    Reparto(ana, vb::Variant(std::string("01000001")), 500, vb::Variant(vb::Null), 0, 0, "01", "000003");
    Sql("UPDATE Entregas SET Boleta_Anulada = -1 WHERE Numero_Entrega = '000003'");
    // Counts the recorded statements that name the contracts table. Anything that names it is
    // counted, a write as well as a read, and the figures below depend on that.
    const auto lecturas = [](const ado::RegistroSentencias& r) {
        return std::count_if(r.Sentencias().begin(), r.Sentencias().end(),
                             [](const std::string& s) { return s.find("ContratosTerceros") != s.npos; });
    };
    // Recording starts after the data is in place, so the inserts do not count.
    ado::RegistroSentencias registro(*ConexionBD);
    // Reuse of what was read is tied to an open transaction that has written nothing since, so the
    // test opens one before the first read.
    ConexionBD->BeginTrans();
    // The second argument is the share to leave out of the assigned kilos; 0.0 matches none, so
    // the whole sum is taken.
    const FichaContrato f = LeerFichaContrato("01000001", 0.0);
    ASSERT_TRUE(f.Existe());
    ASSERT_EQ(f.titulares.size(), 1u);
    EXPECT_EQ(f.titulares[0].cifNif, "33333333P");
    EXPECT_EQ(vb::CDbl(f.titulares[0].idTercero), ana);
    EXPECT_EQ(vb::Texto(f.titulares[0].primerApellido), "BLANCO");
    EXPECT_EQ(f.cupo.Id, id);
    // The contracted 10000 plus the 2000 of the addendum.
    EXPECT_EQ(f.cupo.Total(), 12000);
    EXPECT_EQ(f.asignados, 2300);  // the annulled document's 500 left out
    // The holder check and the quota check of the same save ask no more of the database.
    EXPECT_EQ(LeerCupoContrato("01000001")->Total(), 12000);
    EXPECT_EQ(LeerFichaContrato("01000001", std::nullopt).titulares.size(), 1u);
    EXPECT_EQ(LeerFichaContrato("01000001", 0.0).asignados, 2300);
    // Four calls and one statement: the other three were answered from what the first had read.
    EXPECT_EQ(lecturas(registro), 1);
    // Another delivery left out is another read; a number no contract holds has no quota to count against.
    EXPECT_EQ(LeerFichaContrato("01000001", otra).asignados, 300);
    EXPECT_EQ(lecturas(registro), 2);
    EXPECT_FALSE(LeerFichaContrato("01000002", 0.0).Existe());
    // Without a contract the assigned kilos are an empty optional and not zero, although 700 kilos
    // do name this number, as the next line shows by asking for the sum alone.
    EXPECT_FALSE(LeerFichaContrato("01000002", 0.0).asignados.has_value());
    EXPECT_EQ(KilosAsignadosContrato("01000002"), 700);
    // A write in the transaction makes the next read a new one.
    Sql("UPDATE ContratosTerceros SET KilosContratados = 20000 WHERE Id = ?", {vb::Variant(id)});
    EXPECT_EQ(LeerCupoContrato("01000001")->Total(), 22000);
    // From two to five: one read for the number without a contract, asked for twice, then the
    // UPDATE itself, which names the table too, and the new read it forces.
    EXPECT_EQ(lecturas(registro), 5);
    // Undoing the transaction brings the contracted kilos back to 10000. A value kept from inside
    // it would give 22000 below and not 12000.
    ConexionBD->RollbackTrans();
    // Outside a transaction every read is made.
    EXPECT_EQ(LeerCupoContrato("01000001")->Total(), 12000);
    EXPECT_EQ(LeerCupoContrato("01000001")->Total(), 12000);
    // Two equal calls in a row cost two statements, since without a transaction nothing stops the
    // data from changing between them.
    EXPECT_EQ(lecturas(registro), 7);
    // The sums read the indexes of the contract columns alone, whatever the number of deliveries.
    int sumas = 0;
    for (const std::string& s : registro.Sentencias()) {
        if (s.find("SUM(KilosContrato1)") == s.npos) continue;
        ++sumas;
        std::string plan;
        // The steps of the plan are joined into one text, so that both index names can be looked
        // for in it and the whole plan is printed when a check fails.
        for (const std::string& p : ado::PlanSentencia(*ConexionBD, s)) plan += p + "\n";
        EXPECT_NE(plan.find("USING COVERING INDEX Cultivadores_Entrega_Contrato1_Entrega"), plan.npos)
            << plan;
        EXPECT_NE(plan.find("USING COVERING INDEX Cultivadores_Entrega_Contrato2_Entrega"), plan.npos)
            << plan;
        // A covering index answers without touching the table. This check adds that no table is
        // walked from end to end, which would make each save slower as deliveries pile up.
        EXPECT_TRUE(ado::TablasRecorridas(ado::PlanSentencia(*ConexionBD, s)).empty()) << plan;
    }
    EXPECT_EQ(sumas, 4);  // three contract reads with the sums, and the sums alone
}

// A file made before the contract indexes took the delivery gets them when it is opened, and loses the
// narrower ones they replace.
TEST_F(Contratos, UnFicheroAnteriorCambiaLosIndicesDeContratoAlAbrirse) {
    // Lists the indexes of the shares table whose names begin with the contract prefix; rfind from
    // position 0 is a "starts with" test. Sorting by name makes the list comparable with a fixed
    // one, whatever the order of creation.
    const auto indices = [&] {
        std::vector<std::string> r;
        for (const std::string& n :
             Columna("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                     "'Cultivadores_Entrega' ORDER BY name"))
            if (n.rfind("Cultivadores_Entrega_Contrato", 0) == 0) r.push_back(n);
        return r;
    };
    const std::vector<std::string> nuevos = {"Cultivadores_Entrega_Contrato1_Entrega",
                                             "Cultivadores_Entrega_Contrato2_Entrega"};
    // Confirms the starting point: if the test database lacked these indexes, the comparison after
    // the update would prove less.
    ASSERT_EQ(indices(), nuevos);
    // Puts the database in the earlier state by hand: the wider indexes go and narrower ones on
    // number and kilos take their place. The batch runs natively because it holds several
    // statements in one text.
    ConexionBD->EjecutarNativo(
        "DROP INDEX Cultivadores_Entrega_Contrato1_Entrega; DROP INDEX "
        "Cultivadores_Entrega_Contrato2_Entrega;"
        "CREATE INDEX Cultivadores_Entrega_Contrato1 ON Cultivadores_Entrega (NumeroContrato1, "
        "KilosContrato1);"
        "CREATE INDEX Cultivadores_Entrega_Contrato2 ON Cultivadores_Entrega (NumeroContrato2, "
        "KilosContrato2);");
    bd::ActualizarIndicesAlAbrir(*ConexionBD);
    EXPECT_EQ(indices(), nuevos);
    // A second run must change nothing, because the update is made on every opening and most of
    // them find the indexes already in place.
    bd::ActualizarIndicesAlAbrir(*ConexionBD);
    EXPECT_EQ(indices(), nuevos);
}

}  // namespace
