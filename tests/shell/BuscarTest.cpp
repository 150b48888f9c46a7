// The search dialog driven offscreen on a grid loaded from a small recordset: first and next searches
// down, up and around, whole-field, any-part and beginning matches per column type, the warnings, the
// remembered search, Enter in the value box, and the bale grid counted by its recordset.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <functional>

#include "PruebaPrograma.h"
#include "ado/ado.h"
#include "shell/VentanaLista.h"
#include "shell/frmBuscar.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/Rejilla.h"

namespace {

using pruebas::PruebaPrograma;
using namespace vexa;
using ventanas::ListIndex;

// Grid column numbers, in the order given to DefinirColumnas. They also serve as positions in the
// dialog's field list, because that list includes the hidden Id; leaving Id out would shift each
// of them by one.
enum { cId, cNombre, cKilos, cHumedad, cPiezas, cFecha, cActivo };
// Positions in the direction list, in the order the first test reads them from the dialog.
enum { Todos = 0, Arriba = 1, Abajo = 2 };
// Positions in the match list: whole field, any part, beginning.
enum { TodoElCampo = 0, CualquierParte = 1, Comienzo = 2 };

// The warnings are compared whole, accents and final full stop included, so a change of wording in
// the dialog has to be made here too.
const char* const Parametros = "Por favor, introduzca todos los parámetros de búsqueda.";
const char* const NoConcuerdan = "Valor y tipo de campo no concuerdan.";
const char* const SoloCeroUno =
    "Por favor, introduzca valores 0 (Falso) y 1 (Verdadero) para este tipo de campo.";
const char* const NoEncontrado = "No se encontró el elemento buscado.";
const char* const FinBusqueda = "Fin de la Búsqueda.";

class Buscar : public PruebaPrograma {
protected:
    // The base set-up runs first because the lines after it already use ui and ConexionBD. Each
    // test then starts with the five rows in g and an empty remembered search.
    void SetUp() override {
        PruebaPrograma::SetUp();
        ui->AceptarAvisosSinRespuesta(true);
        ConexionBD->EjecutarNativo(
            "CREATE TABLE Muestras (Id DOUBLE PRIMARY KEY, Nombre TEXT(50), Kilos LONG, Humedad SINGLE, "
            "Piezas SHORT, Fecha DATETIME, Activo YESNO)");
        // Loaded in Id order, so the grid row is Id - 1. The repeats are deliberate: 42 kilos
        // stands in rows 2 and 3 and the date 2017-02-01 in rows 0 and 2, which shows that a first
        // search stops at the upper one. JUAN and Juan differ only in case, and MARIA JUANA holds
        // JUAN without beginning with it.
        const char* filas[] = {
            "(1, 'PEDRO', 220, 12.5, 3, '2017-02-01 00:00:00', -1)",
            "(2, 'ANA', 1500, 8, 42, '2017-01-15 00:00:00', 0)",
            "(3, 'JUAN', 42, 9.25, 7, '2017-02-01 00:00:00', -1)",
            "(4, 'Juan', 42, 10, 1, '2017-03-01 00:00:00', 0)",
            "(5, 'MARIA JUANA', 300, 11, 2, '2017-04-01 00:00:00', -1)",
        };
        for (const char* f : filas)
            ConexionBD->EjecutarNativo(std::string("INSERT INTO Muestras VALUES ") + f);
        Cargar(g, "grdEntregas");
    }

    // Each grid keeps its own recordset behind it, as the list windows do.
    ado::Recordset& Cargar(ventanas::Rejilla& r, const char* nombre) {
        r.setObjectName(nombre);
        // Id has width 0 and is marked as not visible, yet it keeps its place as column 0. The
        // other columns carry the type by which a typed value is judged.
        r.DefinirColumnas({
            {"Id", "Id", 0, vb::Tipo::Double, false},
            {"Nombre", "Nombre", 3000, vb::Tipo::String},
            {"Kilos", "Kilos", 1200, vb::Tipo::Long},
            {"Humedad", "Humedad", 1200, vb::Tipo::Single},
            {"Piezas", "Piezas", 1200, vb::Tipo::Integer},
            {"Fecha", "Fecha", 1500, vb::Tipo::Date},
            {"Activo", "Activo", 600, vb::Tipo::Boolean},
        });
        // Held by pointer so that the recordset stays at the same address when a second grid is
        // loaded and the vector grows; the reference returned here would otherwise dangle.
        auto& rs = *recordsets.emplace_back(std::make_unique<ado::Recordset>());
        rs.Open("SELECT * FROM Muestras ORDER BY Id", *ConexionBD);
        r.CargarRecordset(rs);
        return rs;
    }

    // Opens the dialog from the list window's search action; `guion` drives it while it is shown.
    void Abrir(std::function<void(frmBuscar&)> guion, ventanas::Rejilla* rejilla = nullptr) {
        // The script has to be registered before the dialog is opened on the next line. It is
        // copied into the handler, but the locals it captures by reference belong to the test,
        // which reads them once Abrir has returned. The cast relies on the name "frmBuscar"
        // belonging to that class alone.
        ui->AlMostrar("frmBuscar", [guion](QDialog& d) { guion(static_cast<frmBuscar&>(d)); });
        BuscarEnRejilla(recordada, rejilla ? *rejilla : g);
    }

    // Sets all four choices, so what an earlier search left in `recordada` has no effect on the
    // case at hand. A `campo` of -1 leaves no field selected.
    static void Elegir(frmBuscar& f, const char* valor, int campo, int coincidir, int direccion = Todos) {
        f.txtValor->setText(QString::fromUtf8(valor));
        ListIndex(f.cboCampo, campo);
        ListIndex(f.cboCoincidir, coincidir);
        ListIndex(f.cboDireccion, direccion);
    }

    // The texts of the messages shown, oldest first. Reading them does not clear them: a loop over
    // cases calls OlvidarInteracciones before each one, or the messages of the previous case would
    // be counted again.
    std::vector<std::string> Avisos() const {
        std::vector<std::string> t;
        for (const auto& m : ui->Mensajes()) t.push_back(m.texto);
        return t;
    }

    // Declared before the grid because members are destroyed in reverse order: the grid goes
    // first, while the recordset behind it still exists.
    std::vector<std::unique_ptr<ado::Recordset>> recordsets;
    ventanas::Rejilla g;
    // Shared by each Abrir of one test, so a second opening sees what the first one left. The
    // fixture is built anew for each test, which keeps searches from passing between tests.
    BusquedaRecordada recordada;
};

}  // namespace

TEST_F(Buscar, AlAbrirOfreceLasColumnasYLaBusquedaRecordada) {
    std::vector<std::string> campos, direcciones, coincidencias;
    QString titulo;
    Abrir([&](frmBuscar& f) {
        // The lists are copied while the dialog is alive and compared after it has closed.
        for (int i = 0; i < f.cboCampo->count(); ++i) campos.push_back(f.cboCampo->itemText(i).toStdString());
        for (int i = 0; i < f.cboDireccion->count(); ++i)
            direcciones.push_back(f.cboDireccion->itemText(i).toStdString());
        for (int i = 0; i < f.cboCoincidir->count(); ++i)
            coincidencias.push_back(f.cboCoincidir->itemText(i).toStdString());
        // A first search: the first visible column (never the hidden Id), "Todos", whole field.
        EXPECT_EQ(ListIndex(f.cboCampo), cNombre);
        EXPECT_EQ(ListIndex(f.cboDireccion), 0);
        EXPECT_EQ(ListIndex(f.cboCoincidir), 0);
        EXPECT_TRUE(f.txtValor->text().isEmpty());
        titulo = f.windowTitle();
        // The grid being searched is published in this global only while the dialog is open; the
        // check after closing expects null.
        EXPECT_EQ(RejillaBuscar, &g);
    });
    EXPECT_EQ(campos,
              (std::vector<std::string>{"Id", "Nombre", "Kilos", "Humedad", "Piezas", "Fecha", "Activo"}));
    EXPECT_EQ(direcciones, (std::vector<std::string>{"Todos", "Arriba", "Abajo"}));
    EXPECT_EQ(coincidencias, (std::vector<std::string>{"Todo el campo.", "Cualquier parte del campo.",
                                                       "Comienzo del campo."}));
    EXPECT_EQ(titulo.toStdString(), "Buscar en campo: Nombre");
    EXPECT_EQ(RejillaBuscar, nullptr);  // cleared when the dialog closes

    // A remembered search comes back; a position the lists do not hold selects nothing.
    recordada = {"juan", cNombre, Abajo, 9};
    Abrir([&](frmBuscar& f) {
        // The value comes back just as it was remembered, in small letters even for a text column.
        // Capitals come with a search, not with the opening.
        EXPECT_EQ(f.txtValor->text().toStdString(), "juan");
        // The whole value is selected, so typing replaces it.
        EXPECT_EQ(f.txtValor->selectedText().toStdString(), "juan");
        EXPECT_EQ(ListIndex(f.cboCampo), cNombre);
        EXPECT_EQ(ListIndex(f.cboDireccion), Abajo);
        // The match list has positions 0 to 2, so the remembered 9 gives -1 and is not replaced by
        // the first entry.
        EXPECT_EQ(ListIndex(f.cboCoincidir), -1);
        EXPECT_EQ(f.windowTitle().toStdString(), "Buscar en campo: Nombre");
    });
}

TEST_F(Buscar, BuscarPrimeroPorTipoDeColumnaYModo) {
    struct Caso {
        const char* valor;
        int campo;
        int coincidir;
        int fila;  // -1: not found
    };
    // Whole-field searches compare by the column's type: "0042" becomes 42 and stops at row 2,
    // "1.500" is read as 1500, "1/2/2017" is 1 February and gives row 0, and "1" finds the stored
    // -1. The other modes compare text: "50" is found inside 1500, while "1/2/2017" is not the
    // beginning of any date.
    const Caso casos[] = {
        {"juan", cNombre, TodoElCampo, 2},  // texts are found whatever their case
        {"JUAN", cNombre, CualquierParte, 2},
        {"JUANA", cNombre, CualquierParte, 4},
        {"MARIA", cNombre, Comienzo, 4},
        {"UAN", cNombre, Comienzo, -1},
        {"ZZZ", cNombre, TodoElCampo, -1},
        {"0042", cKilos, TodoElCampo, 2},  // whole numbers compare as numbers written back
        {"1.500", cKilos, TodoElCampo, 1},
        {"50", cKilos, CualquierParte, 1},
        {"9,25", cHumedad, TodoElCampo, 2},
        {"12.5", cHumedad, TodoElCampo, 0},  // without a comma the point is the decimal point
        {"42", cPiezas, TodoElCampo, 1},
        {"1/2/2017", cFecha, TodoElCampo, 0},
        {"1/2/2017", cFecha, Comienzo, -1},
        {"0", cActivo, TodoElCampo, 1},
        {"1", cActivo, TodoElCampo, 0},
        {"5", cId, TodoElCampo, 4},  // hidden columns are searched too
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " en columna " + std::to_string(c.campo));
        ui->OlvidarInteracciones();
        // Row 3 is not the answer to any case, nor the row a failed search goes back to, so a
        // search that did not move would be noticed. It also shows that the first search starts
        // from the top: "juan" gives row 2, above the starting row.
        g.FilaActual(3);
        Abrir([&](frmBuscar& f) {
            Elegir(f, c.valor, c.campo, c.coincidir);
            f.cmdBuscarPrimero->click();
            EXPECT_TRUE(f.isVisible());  // the dialog stays open
        });
        // Checked whether or not a row was found: redrawing has to be on again on both paths, or
        // the list would stay frozen on screen.
        EXPECT_TRUE(g.Redibujando());
        if (c.fila >= 0) {
            EXPECT_EQ(g.FilaActual(), c.fila);
            EXPECT_TRUE(Avisos().empty());
        } else {
            // A failed search does not leave the grid where it was: it goes from row 3 to the
            // first row.
            EXPECT_EQ(g.FilaActual(), 0);
            EXPECT_EQ(Avisos(), std::vector<std::string>{NoEncontrado});
            EXPECT_EQ(ui->Mensajes().at(0).estilo, ventanas::vbInformation);
        }
        // The value of a text column is shown and remembered in capitals.
        EXPECT_EQ(recordada.Valor, c.campo == cNombre ? vb::UCase(c.valor) : std::string(c.valor));
    }
}

TEST_F(Buscar, BuscarSiguienteAbajoArribaYTodos) {
    struct Caso {
        const char* nombre;
        int desde;
        const char* valor;
        int coincidir;
        int direccion;
        int fila;  // -1: "Fin de la Búsqueda." and the first row
    };
    const Caso casos[] = {
        {"abajo", 2, "JUAN", CualquierParte, Abajo, 3},  // "Juan" too: case never matters
        {"abajo desde la ultima", 4, "JUAN", CualquierParte, Abajo, -1},
        {"arriba", 4, "JUAN", CualquierParte, Arriba, 3},
        {"todo el campo sin mirar mayusculas", 2, "JUAN", TodoElCampo, Abajo, 3},
        {"comienzo sin mirar mayusculas", 2, "JU", Comienzo, Abajo, 3},
        {"arriba desde la primera", 0, "PEDRO", TodoElCampo, Arriba, -1},
        {"todos da la vuelta", 4, "JUAN", CualquierParte, Todos, 2},
        {"todos no prueba la fila de partida", 1, "ANA", TodoElCampo, Todos, -1},
        {"todos sigue hacia abajo primero", 0, "A", CualquierParte, Todos, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ui->OlvidarInteracciones();
        g.FilaActual(c.desde);
        Abrir([&](frmBuscar& f) {
            Elegir(f, c.valor, cNombre, c.coincidir, c.direccion);
            f.cmdBuscarSiguiente->click();
        });
        if (c.fila >= 0) {
            EXPECT_EQ(g.FilaActual(), c.fila);
            EXPECT_TRUE(Avisos().empty());
        } else {
            // The end of the search also goes back to the first row, whichever the direction and
            // the starting row.
            EXPECT_EQ(g.FilaActual(), 0);
            EXPECT_EQ(Avisos(), std::vector<std::string>{FinBusqueda});
        }
        EXPECT_TRUE(g.Redibujando());
    }
}

// The rows are tested where they are loaded: the current row moves once, to the row found or, when
// none is, back to the first, however many rows lie between.
TEST_F(Buscar, LaFilaActualSeMueveUnaSolaVez) {
    struct Caso {
        const char* nombre;
        const char* valor;
        bool siguiente;  // "Buscar Siguiente" in "Todos"; else "Buscar Primero"
        int fila;
        const char* aviso;
    };
    // All start from row 3. For "ANA" with "Buscar Siguiente" the search passes rows 4 and 0
    // before it stops at 1, yet only the move to 1 may be signalled.
    const Caso casos[] = {
        {"la primera", "PEDRO", false, 0, nullptr},         {"la ultima", "MARIA JUANA", false, 4, nullptr},
        {"ninguna", "ZZZ", false, 0, NoEncontrado},         {"da la vuelta", "ANA", true, 1, nullptr},
        {"ninguna siguiente", "ZZZ", true, 0, FinBusqueda},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ui->OlvidarInteracciones();
        g.FilaActual(3);
        std::vector<int> movimientos;
        // Connected after the grid is placed on row 3, so that this preparatory move is not
        // counted among those of the search.
        const auto conexion = QObject::connect(&g, &ventanas::Rejilla::filaActualCambiada,
                                               [&](int fila) { movimientos.push_back(fila); });
        Abrir([&](frmBuscar& f) {
            Elegir(f, c.valor, cNombre, TodoElCampo, Todos);
            (c.siguiente ? f.cmdBuscarSiguiente : f.cmdBuscarPrimero)->click();
        });
        // The handler writes to `movimientos`, which ends with this turn of the loop, while the
        // grid lives on: left connected, the next move of the row would write to a vector that no
        // longer exists.
        QObject::disconnect(conexion);
        // With braces this is a list of one element, the expected row; it fails on a second move
        // as well as on a wrong one.
        EXPECT_EQ(movimientos, std::vector<int>{c.fila});
        EXPECT_EQ(g.FilaActual(), c.fila);
        EXPECT_EQ(Avisos(), c.aviso ? std::vector<std::string>{c.aviso} : std::vector<std::string>{});
    }
}

TEST_F(Buscar, SiguienteContinuaDesdeLoEncontrado) {
    std::vector<int> filas;
    g.FilaActual(0);
    Abrir([&](frmBuscar& f) {
        // PEDRO has no "A" and the four rows below it do, so the first search gives 1 and the
        // three that follow give 2, 3 and 4. Each goes on from the row the one before left
        // current. A fourth would reach the end and raise a message.
        Elegir(f, "A", cNombre, CualquierParte, Abajo);
        f.cmdBuscarPrimero->click();
        filas.push_back(g.FilaActual());
        for (int i = 0; i < 3; ++i) {
            f.cmdBuscarSiguiente->click();
            filas.push_back(g.FilaActual());
        }
    });
    EXPECT_EQ(filas, (std::vector<int>{1, 2, 3, 4}));  // "Juan" holds an "a" too
    EXPECT_TRUE(Avisos().empty());
}

TEST_F(Buscar, AvisosDeValoresQueNoSirven) {
    struct Caso {
        const char* valor;
        int campo;
        const char* aviso;
    };
    // One case for each way a value can fail: no value, no field chosen, letters or two commas in
    // a number, 40000 where 16 bits reach 32767, a day and month that do not exist, and anything
    // but 0 or 1 for a yes/no column.
    const Caso casos[] = {
        {"", cNombre, Parametros},
        {"PEDRO", -1, Parametros},
        {"abc", cKilos, NoConcuerdan},
        {"1.234,5,6", cHumedad, NoConcuerdan},
        {"40000", cPiezas, NoConcuerdan},  // numeric, but too big for a 16-bit column
        {"32/13/2017", cFecha, NoConcuerdan},
        {"2", cActivo, SoloCeroUno},
        {"Verdadero", cActivo, SoloCeroUno},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // Both buttons have to make the same checks before they search.
        for (bool primero : {true, false}) {
            ui->OlvidarInteracciones();
            g.FilaActual(3);
            Abrir([&](frmBuscar& f) {
                Elegir(f, c.valor, c.campo, TodoElCampo);
                (primero ? f.cmdBuscarPrimero : f.cmdBuscarSiguiente)->click();
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(f.txtValor->text().toStdString(), c.valor);  // left as typed
            });
            EXPECT_EQ(Avisos(), std::vector<std::string>{c.aviso});
            // An unusable value warns with an exclamation, whereas a search that finds nothing
            // only informs.
            EXPECT_EQ(ui->Mensajes().at(0).estilo, ventanas::vbExclamation);
            // Staying on row 3 proves that the value was refused before searching, since a search
            // without a match would have gone back to row 0.
            EXPECT_EQ(g.FilaActual(), 3);  // no search ran
            EXPECT_TRUE(g.Redibujando());
        }
    }
}

TEST_F(Buscar, CerrarOlvidaElValorYLaCajaDeCierreLoGuarda) {
    Abrir([&](frmBuscar& f) {
        Elegir(f, "ana", cNombre, Comienzo, Abajo);
        // The close button forgets only the value; field, direction and match mode are kept for
        // the next opening.
        f.cmdCerrar->click();
    });
    EXPECT_EQ(recordada.Valor, "");
    EXPECT_EQ(recordada.Campo, cNombre);
    EXPECT_EQ(recordada.Direccion, Abajo);
    EXPECT_EQ(recordada.Coincidir, Comienzo);

    // The script ends with the dialog open: it closes as by its close box.
    Abrir([&](frmBuscar& f) {
        EXPECT_TRUE(f.txtValor->text().isEmpty());
        EXPECT_EQ(ListIndex(f.cboCoincidir), Comienzo);
        Elegir(f, "ana", cKilos, CualquierParte, Arriba);
    });
    // Closed by its box, the dialog keeps the value as typed. No search has run, so "ana" is
    // stored although a search on Kilos would refuse it.
    EXPECT_EQ(recordada.Valor, "ana");
    EXPECT_EQ(recordada.Campo, cKilos);
    EXPECT_EQ(recordada.Direccion, Arriba);
    EXPECT_EQ(recordada.Coincidir, CualquierParte);
    EXPECT_EQ(RejillaBuscar, nullptr);
}

TEST_F(Buscar, EnterEnElValorNoBusca) {
    g.FilaActual(3);
    Abrir([&](frmBuscar& f) {
        Elegir(f, "PEDRO", cNombre, TodoElCampo);
        f.txtValor->setFocus();
        // Sent straight to the value box. In a Qt dialog an unhandled Enter presses the default
        // button, which here would start a search; the box has to take the key and pass the focus
        // to "Buscar Primero" instead.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(f.txtValor, &enter);
        pruebas::Procesar();
        EXPECT_EQ(f.focusWidget(), f.cmdBuscarPrimero);
        EXPECT_TRUE(f.isVisible());
    });
    // PEDRO is in row 0, so a search would have moved the grid away from row 3.
    EXPECT_EQ(g.FilaActual(), 3);
    EXPECT_TRUE(Avisos().empty());
}

// The bale list is searched as every other list: every row its grid holds, the last one too.
TEST_F(Buscar, LaRejillaDeBalasSeBuscaEnteraComoCualquierOtra) {
    // A local grid, destroyed when the test ends and so before the recordset the fixture keeps for
    // it.
    ventanas::Rejilla balas;
    Cargar(balas, "grdBalas");
    ASSERT_EQ(balas.Filas(), g.Filas());
    const int ultima = balas.Filas() - 1;
    // MARIA JUANA appears only in the last row, so a search that stopped one row short would not
    // find it. The string outlives the dialog, as the script passes its c_str().
    const std::string nombre = balas.TextoCelda(ultima, cNombre);
    Abrir(
        [&](frmBuscar& f) {
            Elegir(f, nombre.c_str(), cNombre, TodoElCampo);
            f.cmdBuscarPrimero->click();
        },
        &balas);
    EXPECT_EQ(balas.FilaActual(), ultima);
    EXPECT_TRUE(Avisos().empty());
}

TEST_F(Buscar, RejillaSinFilas) {
    // With no rows there is no first row to go back to: each button still gives its own message,
    // in the order pressed, and the current row stays at -1.
    g.Vaciar();
    Abrir([&](frmBuscar& f) {
        Elegir(f, "PEDRO", cNombre, TodoElCampo);
        f.cmdBuscarPrimero->click();
        f.cmdBuscarSiguiente->click();
    });
    EXPECT_EQ(Avisos(), (std::vector<std::string>{NoEncontrado, FinBusqueda}));
    EXPECT_EQ(g.FilaActual(), -1);
}

// A list window's text columns that show stored numbers, dates and yes/no flags (with their picture)
// are searched by the kind of what they show: a value of another kind gets its warning, and a
// number or a date is found however it is typed. A column that shows names made from such a field
// stays text.
TEST_F(Buscar, LasColumnasDeTextoDeUnaListaSeBuscanPorLoQueMuestran) {
    // Positions in d.columnas below, a different order from the one of the fixture's grid.
    enum { lId, lKilos, lFecha, lActivo, lEstado, lNombre };
    ventanas::Rejilla rejilla;
    QToolBar barra;
    DefinicionLista d;
    d.ventana = "frmMuestras";
    d.procedimientoCarga = "CargarRejillaMuestras";
    // The columns other than Id are declared as text, and the type they are searched by is checked
    // after loading. Activo and Estado read the same yes/no field: the one that shows 1 or 0 has
    // to report Boolean, the one that shows ALTA or BAJA has to remain text.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"Kilos", "Kilos", 1200, vb::Tipo::String, {"Kilos"}, {"Kilos"}, FormatoCampo("###,##0")},
        {"Fecha", "Fecha", 1500, vb::Tipo::String, {"Fecha"}, {"Fecha"}, {}, false, "dd/mm/yyyy"},
        {"Activo",
         "Activo",
         600,
         vb::Tipo::String,
         {"Activo"},
         {"Activo"},
         [](const CamposFila& c) { return vb::Variant(std::string(vb::CBool(c[0]) ? "1" : "0")); }},
        {"Estado",
         "Estado",
         900,
         vb::Tipo::String,
         {"Activo"},
         {"Activo"},
         [](const CamposFila& c) { return vb::Variant(std::string(vb::CBool(c[0]) ? "ALTA" : "BAJA")); }},
        {"Nombre", "Nombre", 2000, vb::Tipo::String, {"Nombre"}, {"Nombre"}},
    };
    d.desde = [] { return std::string("FROM Muestras"); };
    d.leer = [](const std::string& sql) { return oTerceros->LeerLista(sql); };
    // Ordered by Id, the rows take the same numbers as in the fixture's grid.
    d.ordenPorDefecto = " ORDER BY Id";
    // The frame is given pointers to the grid and the toolbar, so both are declared before it and
    // outlive it. The definition is moved in and must not be used afterwards.
    MarcoLista lista(&rejilla, &barra, std::move(d));
    ASSERT_TRUE(lista.Cargar(0));
    // The thousands point belongs to the text shown. The case that searches for "1.5" as a
    // beginning depends on it, while "1500" and "1.500" are both found as the number.
    ASSERT_EQ(rejilla.TextoCelda(1, lKilos), "1.500");
    EXPECT_EQ(rejilla.TipoDatosColumna(lKilos), static_cast<int>(vb::Tipo::Double));
    EXPECT_EQ(rejilla.TipoDatosColumna(lFecha), static_cast<int>(vb::Tipo::Date));
    EXPECT_EQ(rejilla.TipoDatosColumna(lActivo), static_cast<int>(vb::Tipo::Boolean));
    EXPECT_EQ(rejilla.TipoDatosColumna(lEstado), static_cast<int>(vb::Tipo::String));
    EXPECT_EQ(rejilla.TipoDatosColumna(lNombre), static_cast<int>(vb::Tipo::String));

    struct Caso {
        const char* valor;
        int campo;
        int coincidir;
        int fila;           // -1: not found
        const char* aviso;  // or the warning
    };
    // The kind of value is checked in every mode: "SI" gets its warning even as any part of the
    // field. Whole-field dates match with or without leading zeros: "1/2/2017" gives row 0 and
    // "01/03/2017" row 3. "baja" finds BAJA in row 1, as text ignores case.
    const Caso casos[] = {
        {"abc", lKilos, TodoElCampo, -1, NoConcuerdan},
        {"32/13/2017", lFecha, TodoElCampo, -1, NoConcuerdan},
        {"2", lActivo, TodoElCampo, -1, SoloCeroUno},
        {"SI", lActivo, CualquierParte, -1, SoloCeroUno},
        {"1500", lKilos, TodoElCampo, 1, nullptr},
        {"1.500", lKilos, TodoElCampo, 1, nullptr},
        {"0042", lKilos, TodoElCampo, 2, nullptr},
        {"1.5", lKilos, Comienzo, 1, nullptr},  // the other modes compare the text shown
        {"1/2/2017", lFecha, TodoElCampo, 0, nullptr},
        {"01/03/2017", lFecha, TodoElCampo, 3, nullptr},
        {"0", lActivo, TodoElCampo, 1, nullptr},
        {"baja", lEstado, TodoElCampo, 1, nullptr},
        {"999", lKilos, TodoElCampo, -1, NoEncontrado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " en columna " + std::to_string(c.campo));
        ui->OlvidarInteracciones();
        // Row 4 is not the answer to any case, so a row found always means a move.
        rejilla.FilaActual(4);
        Abrir(
            [&](frmBuscar& f) {
                Elegir(f, c.valor, c.campo, c.coincidir);
                f.cmdBuscarPrimero->click();
            },
            &rejilla);
        // The expected row counts only for the cases without a message.
        if (c.aviso) {
            EXPECT_EQ(Avisos(), std::vector<std::string>{c.aviso});
        } else {
            EXPECT_TRUE(Avisos().empty());
            EXPECT_EQ(rejilla.FilaActual(), c.fila);
        }
    }
}
