// The list-window framework, driven once on the party window: the sort clause built from the selected
// columns and its reload, the search hand-off with the remembered search, the swap between the list
// and the edit frame, and the toolbar state with its pictures after each load.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <map>

#include "PruebaTerceros.h"
#include "shell/VentanaLista.h"
#include "shell/frmBuscar.h"
#include "terceros/frmTerceros.h"
#include "vb/ErrorVB.h"
#include "ventanas/Eventos.h"

namespace {

using namespace vexa;
using pruebas::DatosTercero;

// Drives the party window, frmTerceros, over three stored parties and then a bare MarcoLista over
// small tables of its own. A column selection becomes an ORDER BY clause, the clause is remembered
// in Recordado or in a string the definition points to, and the reload that follows sets the
// current row and the toolbar state. Recordado outlives a window, so the tests open a second
// window to see what the first one left. MarcoDeclarado repeats the path from a declaration alone,
// where the SQL sent can be read back. Rows must be in the database before a load, and dialog
// scripts must be registered before the button that opens the dialog.
class Lista : public pruebas::PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        // The rows go in as 33333333P, 11111111H, 22222222J, which is neither surname order
        // (BLANCO, MORA, ZAFRA) nor CIF/NIF order. A load that ignored its sort clause would
        // therefore show in the cell checks.
        Tercero({.cifNif = "33333333P",
                 .primer = "BLANCO",
                 .segundo = "ROS",
                 .nombre = "ANA",
                 .cultivador = true});
        Tercero({.cifNif = "11111111H", .primer = "ZAFRA", .segundo = "GIL", .nombre = "LUIS"});
        Tercero({.cifNif = "22222222J",
                 .primer = "MORA",
                 .segundo = "PAZ",
                 .nombre = "EVA",
                 .cultivador = true,
                 .controlador = true});
        // The window is made after the parties are stored, because Load reads them at once.
        ventana = std::make_unique<frmTerceros>();
        ventana->Load();
    }
    // The window is destroyed first, so it is not alive while the base fixture takes down what it
    // set up.
    void TearDown() override {
        ventana.reset();
        PruebaTerceros::TearDown();
    }
    ventanas::Rejilla& g() { return *ventana->grdTerceros; }
    // Replaces the selection instead of adding to it, so each call leaves just the titles given.
    // An empty list leaves no column selected.
    void SeleccionarColumnas(std::initializer_list<const char*> titulos) {
        g().LimpiarSeleccionColumnas();
        for (const char* t : titulos) g().SeleccionarColumna(g().ColumnaPorTitulo(t));
    }
    std::unique_ptr<frmTerceros> ventana;
};

// The default clause is written to Recordado by the load itself, without a sort being asked for.
// Surname order gives BLANCO, MORA, ZAFRA, hence 33333333P, 22222222J, 11111111H.
TEST_F(Lista, LaPrimeraCargaGuardaElOrdenPorDefectoYLoConservaParaLaSiguienteApertura) {
    EXPECT_EQ(Recordado.ordenTerceros,
              "ORDER BY Terceros.Primer_Apellido_Razon_Social, Terceros.Segundo_Apellido, Terceros.Nombre");
    EXPECT_EQ(Celdas(g(), "CifNif"), (std::vector<std::string>{"33333333P", "22222222J", "11111111H"}));

    SeleccionarColumnas({"C.I.F. / N.I.F."});
    ASSERT_TRUE(ventana->Lista().Ordenar(true));
    // The second window has no selection of its own, so its ascending CIF/NIF order, the reverse
    // of the default here, can come only from the remembered clause.
    frmTerceros otra;
    otra.Load();
    EXPECT_EQ(Celdas(*otra.grdTerceros, "CifNif"),
              (std::vector<std::string>{"11111111H", "22222222J", "33333333P"}));
}

TEST_F(Lista, LaClausulaDeOrdenSigueLasColumnasSeleccionadasEnElOrdenDeLaRejilla) {
    struct Caso {
        std::initializer_list<const char*> columnas;
        bool ascendente;
        std::string clausula;
    };
    // A column may stand for several database fields. DESC in SQL applies to one field, so the
    // descending name column needs it three times, once after each field. A selection without
    // sortable columns gives an empty clause.
    const Caso casos[] = {
        {{"C.I.F. / N.I.F."}, true, "ORDER BY Cif_Nif"},
        {{"C.I.F. / N.I.F."}, false, "ORDER BY Cif_Nif DESC"},
        {{"Nombre / Razón Social"},
         false,
         "ORDER BY Primer_Apellido_Razon_Social DESC, Segundo_Apellido DESC, Nombre DESC"},
        // Chosen name first and CIF/NIF second: the grid's column order decides.
        {{"Nombre / Razón Social", "C.I.F. / N.I.F."},
         true,
         "ORDER BY Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre"},
        {{"Cultivador", "Controlador"}, false, "ORDER BY Es_Cultivador DESC, Es_Controlador DESC"},
        {{"Personal", "Transportista"}, true, "ORDER BY Es_Personal_Desmotadora, Es_Transportista"},
        {{"Id"}, true, ""},  // the hidden key never sorts
        {{}, true, ""},
    };
    // All the cases run on one window, which works because the helper clears the selection left by
    // the case before.
    for (const Caso& c : casos) {
        SeleccionarColumnas(c.columnas);
        EXPECT_EQ(ventana->Lista().ClausulaOrden(c.ascendente), c.clausula);
    }
}

// Ordenar returns true when it reloaded. It returns false for an empty clause and for one equal to
// the clause in force, so callers can't read false as a failure.
TEST_F(Lista, OrdenarRecargaSoloCuandoLaClausulaCambia) {
    // Neither an empty selection nor the hidden key yields a clause, so the default order stays in
    // force.
    SeleccionarColumnas({});
    EXPECT_FALSE(ventana->Lista().Ordenar(true));
    SeleccionarColumnas({"Id"});
    EXPECT_FALSE(ventana->Lista().Ordenar(true));

    SeleccionarColumnas({"Cultivador"});
    // "ORDER BY Es_Cultivador" differs from the default clause, so this reloads. Asking for the
    // same again is refused below, while the descending form is a different clause and reloads
    // once more.
    ASSERT_TRUE(ventana->Lista().Ordenar(true));
    EXPECT_EQ(Recordado.ordenTerceros, "ORDER BY Es_Cultivador");
    // Yes is stored as -1: growers come first ascending, last descending.
    EXPECT_EQ(Celdas(g(), "Cultivador"), (std::vector<std::string>{"1", "1", "0"}));
    EXPECT_FALSE(ventana->Lista().Ordenar(true));
    ASSERT_TRUE(ventana->Lista().Ordenar(false));
    EXPECT_EQ(Celdas(g(), "Cultivador"), (std::vector<std::string>{"0", "1", "1"}));

    // The toolbar buttons run the same sort.
    SeleccionarColumnas({"C.I.F. / N.I.F."});
    // The remembered clause is still the descending grower one, so the button has a real change to
    // make. Descending by CIF/NIF puts 33333333P first.
    BotonBarraDe(ventana->tlbTerceros, "OrdenDescendente")->trigger();
    EXPECT_EQ(Celdas(g(), "CifNif"), (std::vector<std::string>{"33333333P", "22222222J", "11111111H"}));
    // Every reload ran with the busy indicator, and none left it on.
    EXPECT_FALSE(ui->CursorEstaOcupado());
}

TEST_F(Lista, LaBusquedaUsaLaRejillaYRecuerdaLoUltimoBuscadoEnLaVentana) {
    // The script is registered before the button is triggered, since it is run when the dialog is
    // shown and acts there as the user would.
    ui->AlMostrar("frmBuscar", [](QDialog& d) {
        auto& b = static_cast<frmBuscar&>(d);
        b.txtValor->setText("MORA");
        ventanas::ListIndex(b.cboCampo, 2);  // "Nombre / Razón Social"
        ventanas::ListIndex(b.cboCoincidir, 2);
        b.cmdBuscarPrimero->click();
    });
    BotonBarraDe(ventana->tlbTerceros, "Buscar")->trigger();
    // The search shows its result by moving the grid's current row, here to MORA's party.
    EXPECT_EQ(g().TextoActual(g().ColumnaPorNombre("CifNif")), "22222222J");
    EXPECT_EQ(Recordado.busquedaTerceros.Valor, "MORA");
    EXPECT_EQ(Recordado.busquedaTerceros.Campo, 2);
    EXPECT_EQ(Recordado.busquedaTerceros.Coincidir, 2);
    // RejillaBuscar must be null again once the search ends, so that it does not go on pointing at
    // a grid whose window may be destroyed.
    EXPECT_EQ(RejillaBuscar, nullptr);

    // The values are copied out while the dialog is being shown. The empty text and the -1 differ
    // from what is expected, so a script that did not run fails the checks.
    std::string valorAlAbrir;
    int campoAlAbrir = -1;
    ui->AlMostrar("frmBuscar", [&](QDialog& d) {
        auto& b = static_cast<frmBuscar&>(d);
        valorAlAbrir = b.txtValor->text().toStdString();
        campoAlAbrir = ventanas::ListIndex(b.cboCampo);
    });
    // A new window starts with fresh widgets, so "MORA" and field 2 in its dialog must come from
    // Recordado and not from the first window.
    frmTerceros reabierta;
    reabierta.Load();
    BotonBarraDe(reabierta.tlbTerceros, "Buscar")->trigger();
    EXPECT_EQ(valorAlAbrir, "MORA");
    EXPECT_EQ(campoAlAbrir, 2);
}

TEST_F(Lista, CadaModoCambiaLaListaPorElMarcoDeEdicionYVolverDejaLaFilaActual) {
    struct Caso {
        const char* boton;
        const char* titulo;
        const char* modo;
        bool botonesVer;
        const char* aceptar;
    };
    // The viewing mode has its own button frame and no accept button, hence the nullptr. The two
    // editing modes share cmdAñadir, whose text changes with the mode.
    const Caso casos[] = {
        {"Ver", " Ver Tercero ", "Ver", true, nullptr},
        {"Modificar", " Modificar Tercero ", "Modificar", false, "Modificar"},
        {"Añadir", " Añadir Tercero ", "Añadir", false, "Añadir"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        // Row 1 is neither the first nor the last of the three, so a return that jumped to either
        // end would be caught.
        g().FilaActual(1);
        BotonBarraDe(ventana->tlbTerceros, c.boton)->trigger();
        // isHidden reads the widget's own hide state, whereas isVisible would also depend on its
        // parents being on screen.
        EXPECT_TRUE(g().isHidden());
        EXPECT_TRUE(ventana->tlbTerceros->isHidden());
        EXPECT_FALSE(ventana->fraDatosTerceros->isHidden());
        EXPECT_EQ(ventana->fraDatosTerceros->title().toStdString(), c.titulo);
        EXPECT_EQ(ModoEdicion, c.modo);
        // The two button frames exclude each other: one is hidden exactly when the other is not.
        EXPECT_EQ(ventana->fraVer->isHidden(), !c.botonesVer);
        EXPECT_EQ(ventana->fraAñadir->isHidden(), c.botonesVer);
        if (c.aceptar) {
            EXPECT_EQ(ventana->cmdAñadir->text().toStdString(), c.aceptar);
        }

        (c.botonesVer ? ventana->cmdCerrar : ventana->cmdCancelar)->click();
        // Leaving by Cerrar or Cancelar must undo the whole swap, with the row still current and
        // the three parties still listed. The next case starts from that state.
        EXPECT_FALSE(g().isHidden());
        EXPECT_FALSE(ventana->tlbTerceros->isHidden());
        EXPECT_TRUE(ventana->fraDatosTerceros->isHidden());
        EXPECT_EQ(g().FilaActual(), 1);
        EXPECT_EQ(g().Filas(), 3);
    }
}

TEST_F(Lista, LaBarraSigueALaRejillaTrasCadaCargaConSusImagenes) {
    // The row buttons: enabled only with a current row.
    const std::vector<std::pair<std::string, int>> deFila = {
        {"Buscar", 26},          {"Ver", 42},
        {"Borrar", 25},          {"Modificar", 36},
        {"OrdenAscendente", 37}, {"OrdenDescendente", 38},
        {"PrimeraFila", 39},     {"FilaAnterior", 32},
        {"FilaSiguiente", 33},   {"UltimaFila", 41},
        {"Autorizado", 46},      {"EsCultivador", 29},
        {"EsPersonal", 30},      {"EsTransportista", 31},
        {"EsControlador", 28},   {"Informes", 49},
    };
    QToolBar* barra = ventana->tlbTerceros;
    // The number beside each key is its greyed picture. An enabled button must show a different
    // one, so state and picture are checked together.
    for (const auto& [clave, gris] : deFila) {
        EXPECT_TRUE(BotonHabilitado(barra, clave)) << clave;
        EXPECT_NE(ImagenDeBoton(barra, clave), gris) << clave;
    }
    EXPECT_EQ(BotonBarraDe(barra, "Borrar")->toolTip().toStdString(), "Borrar (Ctrl+B)");
    EXPECT_EQ(BotonBarraDe(barra, "UltimaFila")->toolTip().toStdString(), "Última Fila (Ctrl+U)");

    // The rows are deleted behind the window's back, so the toolbar can only learn of it from the
    // load that follows.
    Sql("DELETE FROM Terceros");
    // A load that finds no rows still succeeds and returns true. Having no current row is what
    // greys the buttons.
    ASSERT_TRUE(ventana->CargarRejillaTerceros());
    for (const auto& [clave, gris] : deFila) {
        EXPECT_FALSE(BotonHabilitado(barra, clave)) << clave;
        EXPECT_EQ(ImagenDeBoton(barra, clave), gris) << clave;
    }
    // These three need no current row. With an empty list, Añadir is the way to get a first party.
    for (const char* siempre : {"Atras", "Refrescar", "Añadir"})
        EXPECT_TRUE(BotonHabilitado(barra, siempre)) << siempre;

    // A party added through the editor reloads the list, and the row buttons come back.
    BotonBarraDe(barra, "Añadir")->trigger();
    ventana->chkExtranjero->setChecked(false);
    T(ventana->txtCifNif, "11111111H");
    // Setting the text from code moves no focus, so the handler for leaving the field is called by
    // hand.
    ventana->txtCifNif_LostFocus();
    T(ventana->txtPrimerApellidoRazonSocial, "ZAFRA");
    T(ventana->txtSegundoApellido, "GIL");
    T(ventana->txtNombre, "LUIS");
    ventana->cmdAñadir->click();
    EXPECT_EQ(g().Filas(), 1);
    for (const auto& [clave, gris] : deFila) {
        EXPECT_TRUE(BotonHabilitado(barra, clave)) << clave;
        EXPECT_NE(ImagenDeBoton(barra, clave), gris) << clave;
    }
}

// Every picture a toolbar button shows is a picture of its own: none missing, no two alike (a
// stand-in drawn from the button's letters would be told apart only by them), and each greyed one
// differs from its enabled one.
TEST(ImagenesBarra, CadaBotonTieneSuPropiaImagen) {
    // Maps each enabled picture to its greyed one. A 0 marks a picture with no greyed one to
    // compare, as with 44.
    const std::map<int, int> normalYGris = {
        {1, 0},   {2, 0},   {3, 25},  {4, 26},  {5, 32},  {6, 33},  {7, 34},  {8, 35},
        {9, 36},  {10, 37}, {11, 38}, {12, 39}, {13, 40}, {14, 41}, {15, 42}, {16, 27},
        {19, 29}, {20, 30}, {21, 31}, {22, 28}, {43, 46}, {44, 0},  {48, 49}, {50, 0},
    };
    std::map<int, QImage> vistas;
    for (const auto& [normal, gris] : normalYGris) {
        SCOPED_TRACE(normal);
        const QImage imagen = ImagenListaGraficos(normal).pixmap(16).toImage();
        // The null check comes first because two null images compare equal, and a missing picture
        // would then be reported as a duplicate.
        ASSERT_FALSE(imagen.isNull());
        // Each picture is compared with those seen before it, which covers each pair once: 24
        // pictures give 276 comparisons.
        for (const auto& [otra, vista] : vistas) EXPECT_NE(imagen, vista) << "igual que " << otra;
        vistas.emplace(normal, imagen);
        if (gris != 0) {
            const QImage apagada = ImagenListaGraficos(gris).pixmap(16).toImage();
            ASSERT_FALSE(apagada.isNull());
            EXPECT_NE(apagada, imagen);
        }
    }
}

TEST_F(Lista, UnaCargaFallidaInformaYDejaLaBarraComoEstaba) {
    // Renaming the table makes the load's query fail while the window and the connection stay
    // usable.
    ConexionBD->EjecutarNativo("ALTER TABLE Terceros RENAME TO TercerosAparte");
    std::string procedimiento;
    // The error must be announced before the load. The string then receives the name of the
    // procedure that reported it.
    EsperarError(&procedimiento);
    EXPECT_FALSE(ventana->CargarRejillaTerceros());
    EXPECT_EQ(procedimiento, "CargarRejillaTerceros");
    // The three rows shown before are gone: a failed load leaves an empty grid, not the old list.
    EXPECT_EQ(g().Filas(), 0);
    EXPECT_TRUE(BotonHabilitado(ventana->tlbTerceros, "Refrescar"));
    // Redrawing and the cursor must be restored on the failure path too, or the grid would stay
    // frozen and the program would look busy.
    EXPECT_TRUE(g().Redibujando());
    EXPECT_FALSE(ui->CursorEstaOcupado());
    // The checks above are EXPECTs, which do not stop the test, so the table gets its name back
    // even when one fails.
    ConexionBD->EjecutarNativo("ALTER TABLE TercerosAparte RENAME TO Terceros");
}

// A bare list declared from its column and button tables, over a small table of its own.
class MarcoDeclarado : public pruebas::PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        // CAQUI has no origin, which exercises the null case of the composed column. Order by Id
        // and order by name also differ: PERA, CAQUI, HIGO against CAQUI, HIGO, PERA.
        Sql("CREATE TABLE Frutas (Id DOUBLE PRIMARY KEY, Nombre TEXT(20), Origen TEXT(20), Madura YESNO)");
        Sql("INSERT INTO Frutas VALUES (1, 'PERA', 'LLEIDA', -1), (2, 'CAQUI', NULL, 0), (3, 'HIGO', "
            "'ALMERIA', -1)");
    }
    DefinicionLista Definicion(std::vector<BotonLista> botones) {
        DefinicionLista d;
        d.ventana = "frmFrutas";
        d.procedimientoCarga = "CargarRejillaFrutas";
        // Each column gives its name, title, width, type, the fields it reads and then the fields
        // it sorts by. Id has width 0 and no sort fields, so it is hidden and adds nothing to a
        // clause.
        d.columnas = {
            {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
            {"Fruta",
             "Fruta y origen",
             2000,
             vb::Tipo::String,
             {"Nombre", "Origen"},
             {"Nombre", "Origen"},
             [](const CamposFila& c) {
                 // The indexes count this column's own fields, not those of the whole query: c[0]
                 // is Nombre and c[1] is Origen. A null origin drops the brackets, giving "CAQUI"
                 // beside "PERA (LLEIDA)".
                 return vb::Variant(vb::Texto(c[0]) + (c[1].esNull() ? "" : " (" + vb::Texto(c[1]) + ")"));
             }},
            {"Madura", "Madura", 900, vb::Tipo::Boolean, {"Madura"}, {"Madura"}},
        };
        d.botones = std::move(botones);
        d.desde = [] { return std::string("FROM Frutas"); };
        // Keeps each statement before running it, so a test can check the exact SQL the framework
        // built.
        d.leer = [this](const std::string& sql) {
            consultas.push_back(sql);
            return oTerceros->LeerLista(sql);
        };
        d.orden = &orden;
        // The leading blank separates the clause from "FROM Frutas" in the finished statement.
        d.ordenPorDefecto = " ORDER BY Id";
        return d;
    }
    // The framework is given pointers to these members. Each MarcoLista is local to its test and
    // so is destroyed before them.
    ventanas::Rejilla rejilla;
    QToolBar barra;
    std::string orden;
    std::vector<std::string> consultas;
};

TEST_F(MarcoDeclarado, UnaTablaDeColumnasDaLaRejillaLaConsultaElOrdenYLasFilas) {
    int vistas = 0;
    // Atras and Ver are given actions because the framework has none for them. OrdenAscendente and
    // Refrescar go without, since it runs those itself.
    MarcoLista m(&rejilla, &barra,
                 Definicion(ConAcciones(BotonesEstandar({"Atras", "Ver", "OrdenAscendente", "Refrescar"}),
                                        {{"Atras", [] {}}, {"Ver", [&] { ++vistas; }}})));
    ASSERT_EQ(rejilla.Columnas(), 3);
    EXPECT_TRUE(rejilla.isColumnHidden(0));
    EXPECT_EQ(rejilla.Columna(1).titulo, "Fruta y origen");
    EXPECT_EQ(rejilla.TipoDatosColumna(2), 11);
    // The row buttons wait for a current row.
    EXPECT_FALSE(BotonHabilitado(&barra, "Ver"));
    EXPECT_TRUE(BotonHabilitado(&barra, "Atras"));

    ASSERT_TRUE(m.Cargar(3));
    // The select list joins the read fields of the columns in order, so three columns give four
    // fields.
    EXPECT_EQ(consultas.back(), "SELECT Id, Nombre, Origen, Madura FROM Frutas ORDER BY Id");
    EXPECT_EQ(Celdas(rejilla, "Fruta"),
              (std::vector<std::string>{"PERA (LLEIDA)", "CAQUI", "HIGO (ALMERIA)"}));
    EXPECT_EQ(Celdas(rejilla, "Madura"), (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_EQ(m.IdActual(), 3);  // the Id asked for is current
    EXPECT_TRUE(BotonHabilitado(&barra, "Ver"));
    m.Pulsar("Ver");
    EXPECT_EQ(vistas, 1);

    rejilla.SeleccionarColumna(1);
    rejilla.SeleccionarColumna(0);  // the hidden Id never sorts
    EXPECT_EQ(m.ClausulaOrden(false), " ORDER BY Nombre DESC, Origen DESC");
    // Sorting by name moves HIGO from row 2 to row 1. The row is found again by its Id and not by
    // its position, so Id 3 stays current.
    m.Pulsar("OrdenAscendente");
    EXPECT_EQ(consultas.back(), "SELECT Id, Nombre, Origen, Madura FROM Frutas ORDER BY Nombre, Origen");
    EXPECT_EQ(m.IdActual(), 3);  // a reload keeps the current row
    EXPECT_EQ(rejilla.FilaActual(), 1);

    // Behind an edit frame the list takes no orders; with no current row the row buttons go grey.
    m.MostrarLista(false);
    m.Pulsar("Ver");
    EXPECT_EQ(vistas, 1);
    m.MostrarLista(true);
    rejilla.FilaActual(-1);
    EXPECT_FALSE(BotonHabilitado(&barra, "Ver"));
    EXPECT_EQ(ImagenDeBoton(&barra, "Ver"), 42);
    // Shortcuts show in the tooltips.
    EXPECT_EQ(BotonBarraDe(&barra, "Refrescar")->toolTip().toStdString(), "Refrescar (F5)");
}

TEST_F(MarcoDeclarado, LeidaPorPartesYConImagenLaListaMuestraLoMismo) {
    // The rows cover the awkward values: nulls, a zero, a time of midnight and numbers with one
    // and two thousands separators.
    Sql("CREATE TABLE Pesadas (Id DOUBLE PRIMARY KEY, Kilos LONG, Fecha DATETIME)");
    Sql("INSERT INTO Pesadas VALUES (1, 10500, '2023-10-15 09:05:00'), (2, NULL, NULL), "
        "(3, 900, '2024-01-02 17:30:00'), (4, 0, '2023-09-30 00:00:00'), (5, 2000000, '2023-10-15 "
        "00:00:00')");
    // The same columns written when loaded, or kept as read and written when shown.
    auto definicion = [&](bool alMostrar) {
        DefinicionLista d = Definicion(BotonesEstandar({"Refrescar"}));
        d.columnas = {{"Id", "Id", 0, vb::Tipo::Double, {"Id"}}};
        for (const auto& [campo, imagen] :
             {std::pair{"Kilos", "###,##0"}, std::pair{"Fecha", "dd/mm/yyyy"}, std::pair{"Fecha", "hh:mm"}}) {
            // The format string serves as column name and title too, so Celdas can look the column
            // up by it. Fecha is declared twice and is therefore read twice in the query.
            ColumnaLista c{imagen, imagen, 1000, vb::Tipo::String, {campo}, {campo}};
            if (alMostrar)
                c.imagen = imagen;
            else
                c.formato = FormatoCampo(imagen);
            d.columnas.push_back(std::move(c));
        }
        d.desde = [] { return std::string("FROM Pesadas"); };
        if (alMostrar) {
            // The whole-result reader inherited from Definicion is cleared, leaving the reader by
            // parts as the one source of rows.
            d.leer = nullptr;
            d.leerPorPartes = [this](const std::string& sql, const std::function<void(vb::Matriz&)>& parte) {
                consultas.push_back(sql);
                // Parts of two rows split the five into 2, 2 and 1. Id 3, asked for by the load,
                // arrives in the second part.
                oTerceros->LeerListaPorPartes(sql, 2, parte);
            };
        }
        return d;
    };
    MarcoLista alCargar(&rejilla, &barra, definicion(false));
    ventanas::Rejilla otra;
    QToolBar otraBarra;
    MarcoLista alMostrar(&otra, &otraBarra, definicion(true));
    ASSERT_TRUE(alCargar.Cargar());
    ASSERT_TRUE(alMostrar.Cargar(3));
    EXPECT_EQ(consultas.back(), "SELECT Id, Kilos, Fecha, Fecha FROM Pesadas ORDER BY Id");
    ASSERT_EQ(otra.Filas(), 5);  // three parts
    for (const char* c : {"###,##0", "dd/mm/yyyy", "hh:mm"})
        EXPECT_EQ(Celdas(otra, c), Celdas(rejilla, c)) << c;
    // A null is shown as an empty cell and a zero as "0". The comma in the format marks thousands
    // and comes out as a point, so 2000000 reads "2.000.000".
    EXPECT_EQ(Celdas(otra, "###,##0"), (std::vector<std::string>{"10.500", "", "900", "0", "2.000.000"}));
    EXPECT_EQ(Celdas(otra, "hh:mm"), (std::vector<std::string>{"09:05", "", "17:30", "00:00", "00:00"}));
    EXPECT_EQ(alMostrar.IdActual(), 3);
}

TEST_F(MarcoDeclarado, UnaClaveQueNingunBotonTieneSeRechazaAlConstruir) {
    // Turns an action into its error number, or 0 if nothing was thrown. The fallback is 0L
    // because both returns of the lambda must have the same type.
    auto numero = [](auto&& accion) {
        try {
            accion();
        } catch (const vb::ErrorVB& e) {
            return e.numero;
        }
        return 0L;
    };
    // Not a standard button, a key no button has, a button with no action the framework does not
    // run, and a key given twice.
    EXPECT_EQ(numero([] { BotonesEstandar({"Atras", "Añdir"}); }), 5);
    EXPECT_EQ(numero([] { ConAcciones(BotonesEstandar({"Atras"}), {{"Ver", [] {}}}); }), 5);
    EXPECT_EQ(numero([&] { MarcoLista m(&rejilla, &barra, Definicion(BotonesEstandar({"Atras"}))); }), 5);
    EXPECT_EQ(numero([&] {
                  MarcoLista m(
                      &rejilla, &barra,
                      Definicion(ConAcciones(BotonesEstandar({"Atras", "Atras"}), {{"Atras", [] {}}})));
              }),
              5);
    // This construction is valid and stands outside the helper, so an error here would fail the
    // test. The bar holds just Atras, which makes the two keys below unknown to it.
    MarcoLista m(&rejilla, &barra, Definicion(ConAcciones(BotonesEstandar({"Atras"}), {{"Atras", [] {}}})));
    EXPECT_EQ(numero([&] { m.Pulsar("Borrar"); }), 5);
    EXPECT_EQ(numero([&] { m.Bloquear("Informes"); }), 5);
}

}  // namespace
