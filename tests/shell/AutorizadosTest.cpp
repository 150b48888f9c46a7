// The authorised persons of a party, as window and as picker: the links listed with their toolbar
// state, adding through the candidate list or through the party picker with the checks that keep out
// the party itself, companies and repeated links, the candidate sort, deleting with the in-use check,
// what the picker hands back, the grid keys and the transaction-level probe at opening.
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "PruebaTerceros.h"
#include "terceros/frmAutorizados.h"
#include "terceros/frmTerceros.h"
#include "ventanas/Utilidades.h"

namespace {

using namespace vexa;
using pruebas::DatosTercero;

// Drives frmAutorizados against a real database, starting from a company, two persons and two more
// CIF holders, with the company as the authorising party. That party travels in the global
// IdTerceroAutorizadorActual, so a test that wants another one sets it before the window opens.
// Adding takes one of two paths: with a frmTerceros loaded the window shows its own candidate
// frame, otherwise it opens frmTerceros as a picker. Dialogs are modal, so what happens inside
// them and the answers to message boxes are registered before the action that raises them.
// Mensajes() hands over what has been shown so far and forgets it.
class Autorizados : public pruebas::PruebaTerceros {
protected:
    // The order of creation gives the parties their Ids, and the company becomes the authorising
    // party once its Id is known. Only "cano" is flagged as staff, which is what the EsPersonal
    // column is later checked against.
    void SetUp() override {
        PruebaTerceros::SetUp();
        empresa = Tercero({.cifNif = Cif("B", "1234567"), .primer = "HERMANOS RUIZ SL", .cultivador = true});
        cano = Tercero(
            {.cifNif = "11111111H", .primer = "CANO", .segundo = "RUIZ", .nombre = "LUIS", .personal = true});
        mora = Tercero({.cifNif = "22222222J", .primer = "MORA", .segundo = "PAZ", .nombre = "EVA"});
        sociedadCivil = Tercero({.cifNif = Cif("J", "7654321"), .primer = "VIÑAS SC"});
        entidad = Tercero({.cifNif = Cif("Q", "2345678"), .primer = "AYUNTAMIENTO"});
        IdTerceroAutorizadorActual = empresa;
    }
    // Writes the link straight into the table, past the window's checks and its upper-casing, so
    // that a test can start from any state. The caller picks the Id, which later queries use to
    // tell which links survived, so it must not repeat within a test.
    void Vincular(double id, double autorizador, double autorizado, const std::string& cargo) {
        Sql("INSERT INTO Autorizados (Id, Id_Tercero_Autorizador, Id_Tercero_Autorizado, Cargo_Autorizado) "
            "VALUES (?, ?, ?, ?)",
            {vb::Variant(id), vb::Variant(autorizador), vb::Variant(autorizado), vb::Variant(cargo)});
    }
    // Loads the window without showing it. The authorising party must already be set, as the
    // header fields and the links are filled while loading.
    std::unique_ptr<frmAutorizados> Abrir() {
        auto f = std::make_unique<frmAutorizados>();
        f->Load();
        return f;
    }
    // Asks isHidden() and not isVisible(): the window may never have been shown, and then
    // isVisible() is false for every child, whereas isHidden() still tells which frames the code
    // has put away. The main view means links and authorising party in place, candidates and
    // position both away.
    static bool VistaPrincipal(const frmAutorizados& f) {
        return !f.fraRejillaAutorizados->isHidden() && !f.fraTerceroAutorizador->isHidden() &&
               f.fraAutorizadosAñadir->isHidden() && f.fraCargo->isHidden();
    }
    // Flattens the whole table into one string, whoever authorises, as "authorised Id/position;"
    // for each link. A link to party 7 as GERENTE gives "7/GERENTE;", one without a position
    // "7/;", and an empty table the empty string. The ORDER BY makes the result comparable.
    std::string Enlaces() {
        std::string r;
        for (const auto& fila :
             Columna("SELECT Id_Tercero_Autorizado & '/' & Cargo_Autorizado FROM Autorizados "
                     "ORDER BY Id_Tercero_Autorizado"))
            r += fila + ";";
        return r;
    }
    // Sends the key press directly to the widget, so neither focus nor a visible window is needed
    // and the handler has finished on return. Enter carries "\r" as its text, as a real keyboard
    // event does; other keys carry none.
    static void Teclear(QWidget* w, Qt::Key tecla) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, tecla == Qt::Key_Return ? "\r" : "");
        QCoreApplication::sendEvent(w, &e);
    }
    // Ctrl plus a letter, with the control character that the combination produces as its text:
    // Ctrl+B gives 66 - 65 + 1 = 2, Ctrl+U gives 21. The arithmetic holds only for Key_A to Key_Z.
    static void Pulsar(QWidget* w, Qt::Key tecla) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::ControlModifier, QString(QChar(tecla - Qt::Key_A + 1)));
        QCoreApplication::sendEvent(w, &e);
    }

    // Ids of the parties, zero until SetUp has stored them. They are doubles because that is what
    // Tercero() returns and what the window's globals and results are compared with.
    double empresa = 0, cano = 0, mora = 0, sociedadCivil = 0, entidad = 0;
};

// One window serves both halves: it opens without links, then the links are stored behind its back
// and the grid is reloaded, so the toolbar has to follow the row count in both states.
TEST_F(Autorizados, ListaLosVinculosDelTerceroYSinVinculosApagaLosBotonesDeFila) {
    auto vacia = Abrir();
    EXPECT_EQ(vacia->txtCifNif->text().toStdString(), "B12345674");
    EXPECT_EQ(vacia->txtNombreRazonSocial->text().toStdString(), "HERMANOS RUIZ SL");
    EXPECT_EQ(vacia->grdAutorizados->Filas(), 0);
    QToolBar* b = vacia->tlbAutorizados;
    EXPECT_FALSE(BotonHabilitado(b, "Borrar"));
    // A disabled button also changes its picture, so both are checked: "UltimaFila" shows image 41
    // while there are no rows and 14 once there are.
    EXPECT_EQ(ImagenDeBoton(b, "Borrar"), 3);
    EXPECT_FALSE(BotonHabilitado(b, "UltimaFila"));
    EXPECT_EQ(ImagenDeBoton(b, "UltimaFila"), 41);
    EXPECT_TRUE(BotonHabilitado(b, "Añadir"));
    // The null pointer says that this toolbar has no such button at all, which is different from
    // having it disabled.
    EXPECT_EQ(BotonBarraDe(b, "Buscar"), nullptr);

    Vincular(1, empresa, cano, "GERENTE");
    Vincular(2, empresa, mora, "");
    // Authorised by another party, so it must stay out of the company's list although it names the
    // same person as link 1.
    Vincular(3, mora, cano, "OTRO");
    const double borrado = Tercero({.cifNif = "00000000T", .primer = "IDO", .segundo = "A", .nombre = "B"});
    Vincular(4, empresa, borrado, "ANTIGUO");
    // Leaves link 4 pointing at a party that no longer exists. The list has to pass over it: three
    // links of the company are stored, two rows are expected.
    Sql("DELETE FROM Terceros WHERE Cif_Nif = '00000000T'");
    ASSERT_TRUE(vacia->CargarRejillaAutorizados());
    EXPECT_EQ(Celdas(*vacia->grdAutorizados, "NombreRazonSocial"),
              (std::vector<std::string>{"CANO RUIZ, LUIS", "MORA PAZ, EVA"}));
    EXPECT_EQ(Celdas(*vacia->grdAutorizados, "CargoAutorizado"), (std::vector<std::string>{"GERENTE", ""}));
    // The column holds the Id of the authorised party, not that of the link.
    EXPECT_EQ(vb::CDbl(vacia->grdAutorizados->Valor(0, "IdTercero")), cano);
    EXPECT_TRUE(BotonHabilitado(b, "Borrar"));
    EXPECT_EQ(ImagenDeBoton(b, "UltimaFila"), 14);
}

// The window is opened by the toolbar of the party list, so the whole path runs: the selected row
// becomes the authorising party, a candidate is chosen, its position typed, and the link is read
// back from the database after the dialog has closed.
TEST_F(Autorizados, DesdeLaVentanaDeTercerosSeEligeEntreLasPersonasYSeGuardaElCargoEnMayusculas) {
    frmTerceros terceros;
    terceros.Load();
    // The body runs inside the trigger() further down, while the dialog is open.
    ui->AlMostrar("frmAutorizados", [&](QDialog& d) {
        auto& f = static_cast<frmAutorizados&>(d);
        EXPECT_EQ(f.txtCifNif->text().toStdString(), "11111111H");
        // The row selected in the list has replaced the company that SetUp left in the global.
        EXPECT_EQ(IdTerceroAutorizadorActual, cano);
        f.AccionAñadir();
        EXPECT_FALSE(f.fraAutorizadosAñadir->isHidden());
        EXPECT_TRUE(f.fraRejillaAutorizados->isHidden());
        // Only persons are candidates, the party itself among them: no CIF holder, neither the council
        // (Q) nor the civil society (J).
        EXPECT_EQ(Celdas(*f.grdAutorizadosAñadir, "CifNif"),
                  (std::vector<std::string>{"11111111H", "22222222J"}));
        EXPECT_EQ(Celdas(*f.grdAutorizadosAñadir, "EsPersonal"), (std::vector<std::string>{"1", "0"}));
        Elegir(*f.grdAutorizadosAñadir, "22222222J");
        // "Atras" on the candidates does not just leave: with a row selected it takes that row and
        // goes on to the position.
        BotonBarraDe(f.tlbAutorizadosAñadir, "Atras")->trigger();
        EXPECT_FALSE(f.fraCargo->isHidden());
        // Typed in lower case on purpose, as the stored value is expected to be APODERADA.
        T(f.txtCargo, "apoderada");
        f.cmdAceptarAutorizadosAñadir->click();
        EXPECT_TRUE(VistaPrincipal(f));
        EXPECT_EQ(Celdas(*f.grdAutorizados, "CifNif"), (std::vector<std::string>{"22222222J"}));
    });
    Elegir(*terceros.grdTerceros, "11111111H");
    BotonBarraDe(terceros.tlbTerceros, "Autorizado")->trigger();
    EXPECT_EQ(
        Valor("SELECT Id_Tercero_Autorizador & '|' & Id_Tercero_Autorizado & '|' & Cargo_Autorizado FROM "
              "Autorizados"),
        vb::Texto(vb::Variant(cano)) + "|" + vb::Texto(vb::Variant(mora)) + "|APODERADA");
    // Not opened as a picker: the result is left alone.
    EXPECT_FALSE(AutorizadosSeleccionados.has_value());
}

// From the keyboard alone: Enter on a candidate goes on to its position, which names the person and
// the party, and Enter in the position saves it. A double-click on a candidate does what Enter does.
TEST_F(Autorizados, EnterEligeElCandidatoYEnterEnElCargoLoGuarda) {
    frmTerceros terceros;  // loaded: the candidate path
    terceros.Load();
    for (const bool dobleClic : {false, true}) {
        SCOPED_TRACE(dobleClic ? "doble clic" : "Enter");
        // The second round adds the same person again, and would be refused as already authorised
        // if the link of the first one were still there.
        Sql("DELETE FROM Autorizados");
        auto f = Abrir();
        f->AccionAñadir();
        const int fila = FilaDe(*f->grdAutorizadosAñadir, "22222222J");
        ASSERT_GE(fila, 0);
        if (dobleClic) {
            // The current row is left on another candidate. Emitting the signal does not move it,
            // so the right person comes out only if the handler takes the row from the index it
            // receives.
            f->grdAutorizadosAñadir->FilaActual(0);
            emit f->grdAutorizadosAñadir->doubleClicked(f->grdAutorizadosAñadir->model()->index(fila, 1));
        } else {
            f->grdAutorizadosAñadir->FilaActual(fila);
            Teclear(f->grdAutorizadosAñadir, Qt::Key_Return);
        }
        ASSERT_FALSE(f->fraCargo->isHidden());
        EXPECT_TRUE(f->fraAutorizadosAñadir->isHidden());
        // The label holds both names with their numbers, the authorised person first, so a mix-up
        // of the two roles would show here.
        EXPECT_EQ(ventanas::Texto(f->lblPersonaCargo->text()),
                  "Autorizado: MORA PAZ, EVA (22222222J)\nAutoriza: HERMANOS RUIZ SL (B12345674)");
        T(f->txtCargo, "apoderada");
        Teclear(f->txtCargo, Qt::Key_Return);
        EXPECT_TRUE(VistaPrincipal(*f));
        // The exact string also proves that Enter saved the link once, as a second row would add
        // another "Id/position;" piece.
        EXPECT_EQ(Enlaces(), vb::Texto(vb::Variant(mora)) + "/APODERADA;");
    }
}

// The candidate frame lists persons who cannot be chosen, the party itself and those already
// linked, so the refusal comes after the choice, with its own text, and returns to the links
// without asking for a position.
TEST_F(Autorizados, LaListaDeCandidatosRechazaAlPropioTerceroYAlYaAutorizado) {
    frmTerceros terceros;  // loaded: the candidate path
    terceros.Load();
    IdTerceroAutorizadorActual = cano;
    Vincular(1, cano, mora, "GERENTE");
    auto f = Abrir();
    struct Caso {
        std::string cifNif;
        std::string mensaje;
    };
    for (const Caso& c :
         {Caso{"11111111H", TextoAutorizadoDeSiMismo}, Caso{"22222222J", TextoYaAutorizado}}) {
        // Each refusal closes the candidate frame, so every round has to open it again.
        f->AccionAñadir();
        Elegir(*f->grdAutorizadosAñadir, c.cifNif);
        Mensajes();
        BotonBarraDe(f->tlbAutorizadosAñadir, "Atras")->trigger();
        EXPECT_EQ(Mensajes(), (std::vector<std::string>{c.mensaje}));
        EXPECT_TRUE(VistaPrincipal(*f));
    }
    // Leaving the candidates without a choice goes back to the links.
    f->AccionAñadir();
    f->grdAutorizadosAñadir->LimpiarSeleccionFilas();
    BotonBarraDe(f->tlbAutorizadosAñadir, "Atras")->trigger();
    EXPECT_TRUE(VistaPrincipal(*f));
    // Only the link stored at the start remains: neither the refusals nor the empty exit wrote
    // anything.
    EXPECT_EQ(Contar("SELECT Id FROM Autorizados"), 1);
}

// No frmTerceros is loaded here, so AccionAñadir opens one as a picker. That picker offers
// companies too, which makes the company check reachable, unlike in the candidate frame.
TEST_F(Autorizados, SinLaVentanaDeTercerosSeEligeConElSelectorYSusComprobaciones) {
    IdTerceroAutorizadorActual = cano;
    Vincular(1, cano, mora, "GERENTE");
    auto f = Abrir();
    struct Caso {
        std::string elegido;
        std::string mensaje;
    };
    // The first two are the refusals the candidate frame also gives. The last two are CIF holders,
    // and the civil society (J) gets the same text as the limited company (B).
    const Caso casos[] = {
        {"22222222J", TextoYaAutorizado},
        {"11111111H", TextoAutorizadoDeSiMismo},
        {"B12345674", TextoAutorizadoEmpresa},
        {"J76543214", TextoAutorizadoEmpresa},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.elegido);
        std::string titulo;
        // Registered anew in each round and before the action, because AccionAñadir does not
        // return until the picker has closed.
        ui->AlMostrar("frmTerceros", [&](QDialog& d) {
            auto& t = static_cast<frmTerceros&>(d);
            titulo = t.windowTitle().toStdString();
            Elegir(*t.grdTerceros, c.elegido);
            t.Lista().Pulsar("Atras");
        });
        Mensajes();
        f->AccionAñadir();
        // The title is copied out of the dialog and compared here, so the check also fails if the
        // picker never opened: the string would still be empty.
        EXPECT_EQ(titulo, "Seleccionar Tercero");
        EXPECT_EQ(Mensajes(), (std::vector<std::string>{c.mensaje}));
        EXPECT_TRUE(VistaPrincipal(*f));
    }
    // Nothing chosen: nothing happens.
    ui->AlMostrar("frmTerceros",
                  [](QDialog& d) { static_cast<frmTerceros&>(d).grdTerceros->LimpiarSeleccionFilas(); });
    f->AccionAñadir();
    EXPECT_TRUE(VistaPrincipal(*f));

    // Stored while the window is already open; the picker is opened afterwards and finds it.
    const double nueva =
        Tercero({.cifNif = "00000000T", .primer = "ALBA", .segundo = "MAR", .nombre = "SOL"});
    ui->AlMostrar("frmTerceros", [](QDialog& d) {
        auto& t = static_cast<frmTerceros&>(d);
        Elegir(*t.grdTerceros, "00000000T");
        t.Lista().Pulsar("Atras");
    });
    f->AccionAñadir();
    ASSERT_FALSE(f->fraCargo->isHidden());
    // A position is not required: the link is saved with an empty one and reads back as "Id/;".
    f->txtCargo->clear();
    f->cmdAceptarAutorizadosAñadir->click();
    EXPECT_EQ(Enlaces(), vb::Texto(vb::Variant(mora)) + "/GERENTE;" + vb::Texto(vb::Variant(nueva)) + "/;");
    EXPECT_EQ(f->grdAutorizados->Filas(), 2);
}

// The global that names the authorising party is shared by every frmAutorizados. Here a second one
// is opened for the company from inside the picker of the first, and the first must still save its
// link for "cano".
TEST_F(Autorizados, OtraVentanaDeAutorizadosAbiertaDesdeElSelectorNoCambiaElTerceroQueAutoriza) {
    IdTerceroAutorizadorActual = cano;
    auto f = Abrir();
    ui->AlMostrar("frmTerceros", [](QDialog& d) {
        auto& t = static_cast<frmTerceros&>(d);
        Elegir(*t.grdTerceros, "B12345674");
        BotonBarraDe(t.tlbTerceros, "Autorizado")->trigger();  // the company's own authorised persons
        Elegir(*t.grdTerceros, "22222222J");
        t.Lista().Pulsar("Atras");
    });
    // The inner window has nothing to do but open and close; opening it is what moves the global
    // to the company.
    ui->AlMostrar("frmAutorizados", [](QDialog&) {});
    f->AccionAñadir();
    // Checked before accepting, so that a wrong global is told apart from a wrong link.
    EXPECT_EQ(IdTerceroAutorizadorActual, cano);
    f->cmdAceptarAutorizadosAñadir->click();
    EXPECT_EQ(Valor("SELECT Id_Tercero_Autorizador & '|' & Id_Tercero_Autorizado FROM Autorizados"),
              vb::Texto(vb::Variant(cano)) + "|" + vb::Texto(vb::Variant(mora)));
}

// The sort is built from the selected columns, and one grid column may stand for several fields:
// the name expands into both surnames and the first name, each with its own DESC.
TEST_F(Autorizados, ElOrdenDeCandidatosSigueLasColumnasElegidasYRecargaSoloSiCambia) {
    frmTerceros terceros;
    terceros.Load();
    auto f = Abrir();
    f->AccionAñadir();
    EXPECT_EQ(f->OrdenCandidatos(), " ORDER BY Cif_Nif");
    ventanas::Rejilla& g = *f->grdAutorizadosAñadir;
    // Selected columns add up, so the selection is emptied first to leave the name as the only
    // sort column.
    g.LimpiarSeleccionColumnas();
    g.SeleccionarColumna(g.ColumnaPorNombre("NombreRazonSocial"));
    BotonBarraDe(f->tlbAutorizadosAñadir, "OrdenDescendente")->trigger();
    EXPECT_EQ(f->OrdenCandidatos(),
              " ORDER BY Primer_Apellido_Razon_Social DESC, Segundo_Apellido DESC, Nombre DESC");
    EXPECT_EQ(Celdas(g, "CifNif"), (std::vector<std::string>{"22222222J", "11111111H"}));
    // Added without clearing, so the name stays selected and leads, and the staff flag only breaks
    // ties.
    g.SeleccionarColumna(g.ColumnaPorNombre("EsPersonal"));
    // Ordenar() tells whether the order changed. The first call replaces the descending order and
    // returns true; the same call again finds the same clause and returns false.
    EXPECT_TRUE(f->ListaCandidatos().Ordenar(true));
    EXPECT_EQ(f->OrdenCandidatos(),
              " ORDER BY Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, Es_Personal_Desmotadora");
    EXPECT_FALSE(f->ListaCandidatos().Ordenar(true));
}

// Each link is judged by itself: of the three selected, the one whose person signed a delivery is
// refused with a message and the other two go.
TEST_F(Autorizados, BorrarDejaElVinculoDeQuienFirmoUnaEntregaYQuitaLosDemas) {
    const double alba = Tercero({.cifNif = "00000000T", .primer = "ALBA", .segundo = "MAR", .nombre = "SOL"});
    Vincular(1, empresa, alba, "A");
    Vincular(2, empresa, cano, "B");
    Vincular(3, empresa, mora, "C");
    // The reference is to the person and not to the link, and is what keeps link 2.
    Sql("INSERT INTO Cultivadores_Entrega (Id, Id_Tercero_Autorizado) VALUES (1, ?)", {vb::Variant(cano)});
    auto f = Abrir();
    f->grdAutorizados->LimpiarSeleccionFilas();
    for (int i = 0; i < 3; ++i) f->grdAutorizados->SeleccionarFila(i);
    ui->ResponderMsgBox(ventanas::vbYes);
    Mensajes();
    f->AccionBorrar();
    // One question covers the whole selection, with its count, and the refusal comes after the
    // answer.
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{
                  "Ha solicitado eliminar el o los registros seleccionados. ¿ Desea continuar ?.\n\r"
                  "3 registro(s) de Autorizados",
                  "11111111H: Autorizado implicado en Entrega."}));
    EXPECT_EQ(Columna("SELECT Id FROM Autorizados"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(Celdas(*f->grdAutorizados, "CifNif"), (std::vector<std::string>{"11111111H"}));

    // With no row selected the current one is offered; answering No keeps it.
    f->grdAutorizados->FilaActual(0);
    // Clearing the selection leaves the current row in place, and that row is what the question
    // then counts as one record.
    f->grdAutorizados->LimpiarSeleccionFilas();
    ui->ResponderMsgBox(ventanas::vbNo);
    f->AccionBorrar();
    EXPECT_EQ(
        Mensajes().front(),
        "Ha solicitado eliminar el o los registros seleccionados. ¿ Desea continuar ?.\n\r1 registro(s) de "
        "Autorizados");
    EXPECT_EQ(Contar("SELECT Id FROM Autorizados"), 1);
}

// The grid keys follow the state of the toolbar: the same Ctrl+B does nothing on an empty grid and
// asks its question once there is a row.
TEST_F(Autorizados, LasTeclasDeLaRejillaSoloActuanConSuBotonHabilitado) {
    auto f = Abrir();
    Mensajes();
    Pulsar(f->grdAutorizados, Qt::Key_B);  // Ctrl+B with "Borrar" disabled
    EXPECT_TRUE(Mensajes().empty());

    Vincular(1, empresa, cano, "A");
    f->CargarRejillaAutorizados();
    // With No the row stays, and the question is the single message expected.
    ui->ResponderMsgBox(ventanas::vbNo);
    Pulsar(f->grdAutorizados, Qt::Key_B);
    EXPECT_EQ(Mensajes().size(), 1u);

    Vincular(2, empresa, mora, "B");
    f->CargarRejillaAutorizados();
    Pulsar(f->grdAutorizados, Qt::Key_U);  // Ctrl+U: last row
    EXPECT_EQ(f->grdAutorizados->FilaActual(), 1);
    Pulsar(f->grdAutorizados, Qt::Key_P);  // Ctrl+P: first row
    EXPECT_EQ(f->grdAutorizados->FilaActual(), 0);
}

// As a picker the window answers in two ways, both checked: the list that ElegirAutorizados
// returns and the shared array AutorizadosSeleccionados. With nothing selected both must end up
// without a value.
TEST_F(Autorizados, ComoSelectorDevuelveLosVinculosElegidos) {
    Vincular(1, empresa, cano, "GERENTE");
    Vincular(2, empresa, mora, "APODERADA");
    std::string titulo;
    ui->AlMostrar("frmAutorizados", [&](QDialog& d) {
        auto& f = static_cast<frmAutorizados&>(d);
        titulo = f.windowTitle().toStdString();
        f.grdAutorizados->LimpiarSeleccionFilas();
        f.grdAutorizados->SeleccionarFila(0);
        f.grdAutorizados->SeleccionarFila(1);
        f.Lista().Pulsar("Atras");
    });
    const auto r = ElegirAutorizados(empresa);
    EXPECT_EQ(titulo, TituloSelectorAutorizados);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ(r->at(0).IdAutorizacion, 1);
    EXPECT_EQ(r->at(0).IdTercero, cano);
    EXPECT_EQ(r->at(0).CifNif, "11111111H");
    EXPECT_EQ(r->at(0).Nombre, "CANO RUIZ, LUIS");
    EXPECT_EQ(r->at(1).Cargo, "APODERADA");
    // The shared array keeps one empty row after the chosen ones.
    ASSERT_TRUE(AutorizadosSeleccionados.has_value());
    // Each chosen link takes one column of the array, so two links and the spare one make 3, and
    // index 2 is the empty one.
    EXPECT_EQ(AutorizadosSeleccionados->Columnas(), 3u);
    EXPECT_TRUE((*AutorizadosSeleccionados)(2, 0).esEmpty());

    ui->AlMostrar("frmAutorizados", [](QDialog& d) {
        auto& f = static_cast<frmAutorizados&>(d);
        f.grdAutorizados->LimpiarSeleccionFilas();
        f.Lista().Pulsar("Atras");
    });
    Mensajes();
    EXPECT_FALSE(ElegirAutorizados(empresa).has_value());
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{"No seleccionó ningún elemento.\n\r"}));
    EXPECT_FALSE(AutorizadosSeleccionados.has_value());
}

// The cases amount to one rule: the window tolerates one open transaction if the editor is loaded
// but hidden, and none otherwise. Anything above that ends the program, so two pending ones are
// too many even with the editor hidden.
TEST_F(Autorizados, LaComprobacionDelNivelDeTransaccionSoloTerminaConTransaccionesDeMas) {
    ventanas::Ventana editor;
    // A plain window under the editor's object name is enough for the probe to take it for the
    // editor.
    editor.setObjectName("frmGestionRecepcionAlgodon");
    struct Caso {
        std::string nombreCaso;
        bool editorCargado, editorVisible;
        int pendientes;
        std::optional<std::string> mensaje;  // set: the program ends after it
    };
    const Caso casos[] = {
        {"sin editor", false, false, 0, std::nullopt},
        {"editor visible", true, true, 0, std::nullopt},
        {"editor oculto con su transaccion", true, false, 1, std::nullopt},
        // Nothing pending while the editor waits hidden: nothing can be lost.
        {"editor oculto sin transaccion", true, false, 0, std::nullopt},
        {"sin editor con una pendiente", false, false, 1,
         "Se ha producido un error grave en el nivel de transacción"},
        {"editor visible con una pendiente", true, true, 1,
         "Se ha producido un error grave en el nivel de transacción"},
        {"editor oculto con dos pendientes", true, false, 2,
         "Se ha producido un error grave en el nivel de transacción"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombreCaso);
        if (c.editorCargado) editor.Load();
        if (c.editorVisible) editor.show();
        for (int i = 0; i < c.pendientes; ++i) ConexionBD->BeginTrans();
        Mensajes();
        if (c.mensaje) {
            // The program ends by an exception thrown while the window loads, so no window comes
            // back to be examined.
            EXPECT_THROW(Abrir(), ventanas::ProgramaTerminado);
            const auto vistos = Mensajes();
            ASSERT_EQ(vistos.size(), 1u);
            // rfind from position 0 is a prefix test: only the start of the message is fixed.
            EXPECT_EQ(vistos.front().rfind(*c.mensaje, 0), 0u) << vistos.front();
            EXPECT_TRUE(ui->CodigoTerminacion().has_value());
        } else {
            auto f = Abrir();
            EXPECT_TRUE(f->Cargada());
            EXPECT_TRUE(Mensajes().empty());
        }
        // The probe only reads the level. It neither commits nor undoes what was pending, even
        // when it ends the program.
        EXPECT_EQ(ConexionBD->NivelTransaccion(), c.pendientes);
        // The connection and the editor are shared by all the cases, so each one takes back its
        // own transactions and unloads the editor before the next starts.
        for (int i = 0; i < c.pendientes; ++i) ConexionBD->RollbackTrans();
        editor.hide();
        editor.Unload();
    }
}

}  // namespace
