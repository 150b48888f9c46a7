// The register sheet editor: the checks of the date in their order, the signer taken from a typed
// CIF/NIF, a signer emptied without leaving its box (never a sheet without signer), the saved sheet
// locked with its totals, and a sheet shown read-only.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QToolBar>

#include "PruebaRegistro.h"
#include "registro/frmGestionRelacionEntradas.h"
#include "shell/Globales.h"
#include "shell/SelectorAbierto.h"
#include "shell/VentanaLista.h"
#include "shell/basMensajes.h"

namespace {

using namespace vexa;

// Fixture with one editor window at a time. Boxes are read and typed into through the T helper,
// leaving a box is played by moving the focus, and saving goes straight to AccionGuardar, so no
// click takes the focus away first.
class Editor : public pruebas::PruebaRegistro {
protected:
    // The mode reaches the form only through this global, so it is set before the form is built
    // and loaded. A second call in the same test replaces the earlier window, which is destroyed
    // once the new one has been built.
    void Abrir(const char* modo) {
        ModoGestionRelacionEntradas = modo;
        e = std::make_unique<frmGestionRelacionEntradas>();
        e->Load();
        e->show();
        pruebas::Procesar();
        // Qt gives a widget the keyboard focus only while its window is active. Where the platform
        // has not activated the window by itself, it is done by hand, or Enfocar would move
        // nothing.
        if (!e->isActiveWindow()) QApplication::setActiveWindow(e.get());
    }
    // Focusing one widget makes the one before it lose the focus, which is how the tests leave a
    // box. Pending events are processed before returning, so the checks that follow see the
    // result.
    void Enfocar(QWidget* w) {
        w->setFocus();
        pruebas::Procesar();
    }
    // The window goes before the base fixture is torn down, so it never outlives what that fixture
    // set up for it.
    void TearDown() override {
        e.reset();
        PruebaRegistro::TearDown();
    }
    std::unique_ptr<frmGestionRelacionEntradas> e;
};

// The signer is first found and then wiped from the box. An editor that kept the id found earlier
// would store a sheet signed by someone no longer on screen.
TEST_F(Editor, UnFirmanteVaciadoSinSalirDeLaCajaNoDejaGuardarLaHoja) {
    Entrega("00", 1, Dia(15), 1500);
    Abrir(ModoAnadir);
    EXPECT_EQ(T(e->txtNumeroRelacion), "0001");
    EXPECT_EQ(T(e->txtFechaRelacion), "20/10/2023");
    // Typed with a two-digit year on purpose: after the save attempt the box must read 15/10/2023.
    T(e->txtFechaRelacion, "15/10/23");
    Enfocar(e->txtCifNifTerceroDesmotadora);
    T(e->txtCifNifTerceroDesmotadora, "12345678z");
    // Moving to the button leaves the CIF/NIF box, and that makes the editor look the signer up.
    // The lower-case z must still find the holder of 12345678Z.
    Enfocar(e->cmdSeleccionarTerceroDesmotadora);
    EXPECT_EQ(e->IdTerceroFirmante(), firmante);
    EXPECT_EQ(T(e->txtNombreRazonSocialTerceroDesmotadora), "GARCIA LOPEZ, ANA");

    Enfocar(e->txtCifNifTerceroDesmotadora);
    // The box is emptied while it holds the focus and AccionGuardar is called directly, so no
    // leaving of the box takes place between the two. The save itself has to notice that the
    // signer is gone.
    e->txtCifNifTerceroDesmotadora->clear();
    e->AccionGuardar();
    // Mensajes hands over what has been shown since it was last read and starts again from empty,
    // which is why the later check can ask for no messages at all.
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"Debe indicar el Personal Desmotadora firmante del Documento."});
    EXPECT_EQ(Contar("SELECT Id FROM Relacion_De_Entradas"), 0);
    EXPECT_EQ(T(e->txtFechaRelacion), "15/10/2023");

    // Back in the box, the CIF/NIF typed again and the box left: the sheet is built.
    Enfocar(e->txtFechaRelacion);
    Enfocar(e->txtCifNifTerceroDesmotadora);
    T(e->txtCifNifTerceroDesmotadora, "12345678Z");
    Enfocar(e->cmdSeleccionarTerceroDesmotadora);
    e->AccionGuardar();
    EXPECT_TRUE(Mensajes().empty());
    // The three values are joined in SQL so that one comparison covers them: number 0001, weight
    // 1500 and the signer's id give "0001/1500/" and the id.
    EXPECT_EQ(Valor("SELECT Numero_Relacion & '/' & Peso_Total & '/' & Id_Tercero_Desmotadora FROM "
                    "Relacion_De_Entradas"),
              "0001/1500/" + IdSql(firmante));
    // The box groups thousands with a point, while the table holds the plain 1500 checked above.
    EXPECT_EQ(T(e->txtPesoTotal), "1.500");
    EXPECT_EQ(T(e->txtNumeroEntregas), "1");
    // A saved sheet is locked at once: neither its date nor the save button can be used again in
    // this window.
    EXPECT_FALSE(e->txtFechaRelacion->isEnabled());
    EXPECT_FALSE(BotonHabilitado(e->tlbGestionRelacionEntradas, "Guardar"));
}

// A save that waits out another workstation's long write is told in the plain box the delivery editor's
// save shows, never the error window: nothing stored, the sheet's window open with what was typed. Once
// the other workstation has finished, the same save goes through.
TEST_F(Editor, UnGuardadoQueEsperaAOtroPuestoLoDiceEnUnaCajaYGuardaDespues) {
    Entrega("00", 1, Dia(15), 1500);
    Abrir(ModoAnadir);
    T(e->txtFechaRelacion, "15/10/2023");
    Enfocar(e->txtCifNifTerceroDesmotadora);
    T(e->txtCifNifTerceroDesmotadora, "12345678Z");
    Enfocar(e->cmdSeleccionarTerceroDesmotadora);
    ASSERT_EQ(e->IdTerceroFirmante(), firmante);
    // Drops whatever has been shown up to here, so the later check sees only the message of the
    // blocked save.
    Mensajes();
    // A second connection to the same database file stands for the other workstation.
    ado::Connection otro;
    otro.Open(ConexionBD->Fichero());
    otro.BeginTrans();  // the other workstation's long write, holding the lock
    // The wait for the lock is cut short so the save gives up quickly while the other transaction
    // is still open. It is raised again before the second attempt.
    ConexionBD->TiempoEsperaBloqueo(50);
    e->AccionGuardar();
    // The rollback ends the other workstation's transaction without leaving any change of its own,
    // so the counts below speak only of this save.
    otro.RollbackTrans();
    ConexionBD->TiempoEsperaBloqueo(10000);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{std::string(TextoOtroPuestoEscribiendo) + " " +
                                                   TextoNadaGuardadoDatosEnVentana});
    EXPECT_EQ(Contar("SELECT Id FROM Relacion_De_Entradas"), 0);
    // The deliveries are checked as well as the sheet: a save that stopped halfway could have tied
    // a delivery to a sheet that does not exist.
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Id_Relacion_Entrada <> 0"), 0);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(T(e->txtFechaRelacion), "15/10/2023");
    EXPECT_EQ(T(e->txtCifNifTerceroDesmotadora), "12345678Z");
    EXPECT_TRUE(BotonHabilitado(e->tlbGestionRelacionEntradas, "Guardar"));

    // Nothing is typed again before this call, so its success shows that the failed attempt left
    // date and signer usable.
    e->AccionGuardar();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Valor("SELECT Numero_Relacion & '/' & Peso_Total FROM Relacion_De_Entradas"), "0001/1500");
}

// "..." opens the picker on the signer whose CIF/NIF the box holds (as typed, any case), not on the
// first member of the gin staff.
TEST_F(Editor, ElSelectorDelFirmanteAbreEnElCifTecleado) {
    // A second member of staff whose surname, ALBA, sorts before GARCIA. Without her, opening on
    // the first row and opening on the typed signer would look the same.
    Tercero({.cifNif = "00000000T", .primer = "ALBA", .nombre = "EVA", .personal = true});
    Abrir(ModoAnadir);
    T(e->txtCifNifTerceroDesmotadora, "12345678z");
    // The helper runs the click and returns the CIF/NIF of the row the picker stood on when it
    // opened. Here it also ends with that person as signer, as the next check shows.
    EXPECT_EQ(pruebas::CifAlAbrirSelector(*ui, [&] { e->cmdSeleccionarTerceroDesmotadora_Click(); }),
              "12345678Z");
    EXPECT_EQ(e->IdTerceroFirmante(), firmante);
    // With the box empty there is nothing to look for, and the picker falls back to the first row,
    // ALBA.
    T(e->txtCifNifTerceroDesmotadora, "");
    EXPECT_EQ(pruebas::CifAlAbrirSelector(*ui, [&] { e->cmdSeleccionarTerceroDesmotadora_Click(); }),
              "00000000T");
}

// Esc in the picker chooses no one, whatever row it stands on: the signer the boxes show stays, and
// the sheet is saved with it.
TEST_F(Editor, EscEnElSelectorConservaElFirmante) {
    Tercero({.cifNif = "00000000T", .primer = "ALBA", .nombre = "EVA", .personal = true});
    Entrega("00", 1, Dia(15), 1500);
    Abrir(ModoAnadir);
    T(e->txtFechaRelacion, "15/10/2023");
    T(e->txtCifNifTerceroDesmotadora, "12345678Z");
    // Sets the signer through the picker itself, so there is a chosen one to lose when the picker
    // is opened again and left with Esc.
    pruebas::CifAlAbrirSelector(*ui, [&] { e->cmdSeleccionarTerceroDesmotadora_Click(); });
    ASSERT_EQ(e->IdTerceroFirmante(), firmante);
    // Registers what to do when the picker appears. It has to be in place before the click below,
    // which opens the dialog.
    ui->AlMostrar("frmTerceros", [](QDialog& d) {
        ventanas::Rejilla& g = *static_cast<frmTerceros&>(d).grdTerceros;
        const int otra =
            g.BuscarFila(g.ColumnaPorNombre("CifNif"), "00000000T", ventanas::Coincidencia::TodoElCampo, 0);
        // A fatal assertion inside a lambda leaves only the lambda, not the test. The checks after
        // the click still run.
        ASSERT_GE(otra, 0);
        // Esc is pressed while standing on ALBA and not on the signer. A picker that took its
        // current row on closing would change the signer to 00000000T and be caught here.
        g.FilaActual(otra);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
        QCoreApplication::sendEvent(&g, &esc);
    });
    e->cmdSeleccionarTerceroDesmotadora_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(e->IdTerceroFirmante(), firmante);
    EXPECT_EQ(T(e->txtCifNifTerceroDesmotadora), "12345678Z");
    EXPECT_EQ(T(e->txtNombreRazonSocialTerceroDesmotadora), "GARCIA LOPEZ, ANA");
    e->AccionGuardar();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Valor("SELECT Id_Tercero_Desmotadora FROM Relacion_De_Entradas"), IdSql(firmante));
}

// The steps run on one open editor and build on each other: each changes just enough for the save
// to pass the previous check and stop at the next. Moving or removing a step changes what the
// later ones meet.
TEST_F(Editor, LasComprobacionesDeLaFechaEnSuOrden) {
    Entrega("00", 1, Dia(14), 100);  // older and in no sheet
    Abrir(ModoAnadir);
    // The signer is typed and the box left before the first step, so no refusal below can come
    // from a missing signer.
    Enfocar(e->txtCifNifTerceroDesmotadora);
    T(e->txtCifNifTerceroDesmotadora, "12345678Z");
    Enfocar(e->txtFechaRelacion);
    const std::vector<std::pair<std::function<void()>, std::string>> pasos = {
        {[&] { T(e->txtFechaRelacion, "31/02/2023"); }, "El campo «Fecha» debe ser una fecha válida"},
        // A day to come, or one before the season, in the record class's words in the plain box.
        {[&] { T(e->txtFechaRelacion, "21/10/2023"); },
         "La hoja del Libro de Registro de Entradas del 21/10/2023 es de un día posterior a hoy, 20/10/2023: "
         "los libros no recogen un día que aún no ha llegado. Corrija su fecha."},
        {[&] { T(e->txtFechaRelacion, "15/08/2023"); },
         "La hoja del Libro de Registro de Entradas del 15/08/2023 es anterior a la campaña 2023, que "
         "empieza "
         "el 01/09/2023: los libros de la campaña no recogen ese día. Corrija su fecha."},
        {[&] {
             // From here on the date stays 15/10/2023, a valid day of the season, and the
             // remaining steps change only the tables.
             T(e->txtFechaRelacion, "15/10/2023");
             CerrarDia(Dia(15));
         },
         "No puede editarse o borrarse una Relación de Entradas"},
        {[&] {
             // The day is opened again first, otherwise its closing would still be the reason
             // given. The cotton book then gets a sheet of the same day.
             Sql("DELETE FROM Cierre_del_Dia");
             Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (21000000001, ?, "
                 "'0001')",
                 {vb::Variant(Dia(15))});
         },
         "Ya existe una Hoja del Libro"},
        {[&] { Sql("UPDATE Libro_Contabilidad_Algodon SET Fecha = ?", {vb::Variant(Dia(17))}); },
         "La última hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar es de fecha "
         "17/10/2023. No puede hacerse una hoja del Libro de Registro de fecha anterior."},
        {[&] { Sql("DELETE FROM Libro_Contabilidad_Algodon"); },
         "Exiten Documentos de Control de fecha anterior"},
    };
    for (const auto& [preparar, mensaje] : pasos) {
        preparar();
        e->AccionGuardar();
        const auto m = Mensajes();
        // Exactly one message: the save stops at the first check that fails and does not list the
        // rest.
        ASSERT_EQ(m.size(), 1u) << mensaje;
        // rfind with position 0 tests whether the message starts with the expected text, so the
        // rest of a long message is not compared here.
        EXPECT_EQ(m[0].rfind(mensaje, 0), 0u) << m[0];
    }
    EXPECT_EQ(Contar("SELECT Id FROM Relacion_De_Entradas"), 0);
}

// An older delivery in no sheet is named in the refusal, with what to do about the first: make its
// day's sheet, or, when sheets of its date or later exist (a file made before the reception refused
// a delivery the books had passed), undo them back to it.
TEST_F(Editor, LaNegativaPorEntregasSinHojaLasNombraYDiceQueHacer) {
    // The two halves of the advice shared by the second and third cases. The name of the book or
    // books to undo goes between them.
    const std::string rehacer = " Para recogerlas, borre desde la última las hojas ";
    const std::string tras =
        " de fecha 14/10/2023 o posterior, haga la hoja del Libro de Registro del 14/10/2023 y vuelva a "
        "hacer "
        "las siguientes.";
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::string queHacer;
    };
    // The same three deliveries are waiting in every case. Only what already exists on the 15th
    // differs, and that decides which advice closes the message.
    const Caso casos[] = {
        {"esperando su hoja", [] {}, "Haga primero la hoja del Libro de Registro del 14/10/2023."},
        {"tras una hoja del registro",
         [this] {
             Sql("INSERT INTO Relacion_De_Entradas (Id, Numero_Relacion, Codigo_Centro_Recepcion, "
                 "Fecha_Relacion) VALUES (22000000001, '0001', '00', ?)",
                 {vb::Variant(Dia(15))});
         },
         "Las entregas del 14/10/2023 son anteriores a una hoja del Libro de Registro ya hecha." + rehacer +
             "del Libro de Registro" + tras},
        {"tras una hoja del libro de algodón",
         [this] {
             Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (21000000001, ?, "
                 "'0003')",
                 {vb::Variant(Dia(15))});
         },
         "Las entregas del 14/10/2023 no pueden recogerse en ninguna hoja: la última hoja del Libro de "
         "Contabilidad de "
         "Existencias de Algodón Sin Desmotar, la 0003, es de fecha 15/10/2023." +
             rehacer + "de ese libro y del Libro de Registro" + tras},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so what the previous one left is removed before the
        // deliveries are entered again.
        Sql("DELETE FROM Entregas");
        Sql("DELETE FROM Relacion_De_Entradas");
        Sql("DELETE FROM Libro_Contabilidad_Algodon");
        Entrega("00", 2, Dia(14), 100);
        Entrega("03", 1, Dia(14), 100);
        Entrega("00", 3, Dia(16), 100);
        c.preparar();
        // Counted after the preparation, because the second case puts a sheet of its own in the
        // table. The refusal must leave this number as it was, whether 0 or 1.
        const long hojas = Contar("SELECT Id FROM Relacion_De_Entradas");
        Abrir(ModoAnadir);
        Enfocar(e->txtCifNifTerceroDesmotadora);
        T(e->txtCifNifTerceroDesmotadora, "12345678Z");
        Enfocar(e->txtFechaRelacion);
        T(e->txtFechaRelacion, "17/10/2023");
        e->AccionGuardar();
        // The whole text is compared. A delivery is named by the factory prefix, the centre and
        // four digits, so centre 03 number 1 is 030001. They are listed by date first: 030001 of
        // the 14th comes before 000003 of the 16th, and the advice speaks of the earliest day.
        EXPECT_EQ(Mensajes(), std::vector<std::string>{
                                  "Exiten Documentos de Control de fecha anterior que no están recogidos en "
                                  "ninguna hoja del Libro de Registro.\n\rEntregas sin hoja: " +
                                  factoria + "000002 (14/10/2023), " + factoria + "030001 (14/10/2023), " +
                                  factoria + "000003 (16/10/2023).\n" + c.queHacer});
        EXPECT_EQ(Contar("SELECT Id FROM Relacion_De_Entradas"), hojas);
    }
}

TEST_F(Editor, VerMuestraLaHojaSinDejarTocarla) {
    Entrega("00", 1, Dia(15), 800);
    TotalesRelacion t;
    // The sheet is made without the editor. IdRelacionEntradasActual then holds its id, and the
    // record is loaded into oRelacionDeEntradas before the form opens to show it.
    ASSERT_EQ(ValidarEntregas({"0001", Dia(15), firmante}, t), ResultadoRelacion::Guardada);
    ASSERT_TRUE(oRelacionDeEntradas->LeerPorId(IdRelacionEntradasActual));
    Abrir(ModoVer);
    EXPECT_EQ(e->windowTitle().toStdString(), " Ver Relación de Entradas ");
    EXPECT_EQ(T(e->txtNumeroRelacion) + " " + T(e->txtFechaRelacion) + " " + T(e->txtPesoTotal),
              "0001 15/10/2023 800");
    EXPECT_EQ(T(e->txtCifNifTerceroDesmotadora), "12345678Z");
    EXPECT_FALSE(e->txtCifNifTerceroDesmotadora->isEnabled());
    EXPECT_FALSE(BotonHabilitado(e->tlbGestionRelacionEntradas, "Guardar"));
    // Calling the action directly goes past the disabled button. The count must stay at 1, so the
    // view mode itself refuses to store.
    e->AccionGuardar();
    EXPECT_EQ(Contar("SELECT Id FROM Relacion_De_Entradas"), 1);
}

TEST_F(Editor, CadaBotonLlevaSuImagenYGuardarNoLaDeImprimir) {
    Abrir(ModoAnadir);
    for (QAction* a : e->tlbGestionRelacionEntradas->actions()) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_FALSE(a->icon().isNull());
    }
    // Icons have no comparison of their own, so both are drawn at 16 pixels and compared as
    // images.
    const QImage guardar =
        BotonBarraDe(e->tlbGestionRelacionEntradas, "Guardar")->icon().pixmap(16).toImage();
    EXPECT_NE(guardar, ImagenListaGraficos(8).pixmap(16).toImage());
    // A missing image would also differ from the save button's, so the inequality above means
    // something only if this one exists.
    EXPECT_FALSE(ImagenListaGraficos(8).isNull());
    EXPECT_FALSE(ImagenListaGraficos(35).isNull());
}

}  // namespace
