// The grid: rows from arrays and text lines, cell texts, sort by the selected columns with the
// current row, selection and bookmarks following their rows, moves, and find.
#include <QHeaderView>
#include <filesystem>

#include "Comun.h"
#include "ado/ado.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "ventanas/Rejilla.h"

using namespace ventanas;

namespace {

// Exercises the Rejilla grid: loading it from matrices, text lines and recordsets, then reading,
// sorting, selecting, moving and searching. The main fixture defines the columns but adds no rows,
// so tests that need data load it first, usually through Llenar; a derived fixture adds a
// temporary database. Row numbers are positions that a sort changes, so tests that follow a row
// through a sort use its bookmark or its name. The enumerators serve as column indexes and must
// stay in the order in which the fixture defines its columns.
enum { cId, cNombre, cKilos, cFecha, cActivo };

// Google Test builds a new fixture object for each test, so no rows, selection or sort order carry
// over from one test to the next.
class RejillaFija : public ::testing::Test {
protected:
    void SetUp() override {
        g.setObjectName("grdPrueba");
        // Each entry gives name, title, width in twips, type and, optionally, whether the column
        // is shown, its alignment and its picture. The false on Id hides it, though its cells can
        // still be read.
        g.DefinirColumnas({
            {"Id", "Id", 0, vb::Tipo::Double, false},
            {"Nombre", "Nombre", 3000, vb::Tipo::String},
            {"Kilos", "Kilos Netos", 1200, vb::Tipo::Long, true, Alineacion::Derecha, "###,##0"},
            {"Fecha", "Fecha", 1500, vb::Tipo::Date},
            {"Activo", "Activo", 600, vb::Tipo::Boolean},
        });
    }
    // Rows: Id, Nombre, Kilos, Fecha, Activo.
    void Llenar() {
        // The matrix is indexed column first, then row: 5 columns by 6 rows. The grid's own calls
        // take the row first.
        vb::Matriz m(5, 6);
        // The values are picked for sorting: "ñandú" against "Nuria", "juan" against "Juan", two
        // rows with 10 kilos and the same date, and 9 against 10, which would swap if compared as
        // text.
        Fila(m, 0, 101, "Pedro", 9, vb::DateSerial(2018, 2, 1), true);
        Fila(m, 1, 102, "ñandú", 10, vb::DateSerial(2017, 1, 15), false);
        Fila(m, 2, 103, "Nuria", 1500, vb::DateSerial(2017, 12, 31), true);
        Fila(m, 3, 104, "juan", 10, vb::DateSerial(2017, 1, 15), true);
        Fila(m, 4, 105, "Juan", 2, vb::DateSerial(2017, 6, 1), false);
        m(0, 5) = 106.0;  // a row with Null and empty cells
        m(1, 5) = vb::Null;
        g.CargarMatriz(m);
    }
    // f is the matrix row, so it goes second in every index.
    static void Fila(vb::Matriz& m, std::size_t f, double id, const char* nombre, long kilos, vb::Fecha fecha,
                     bool activo) {
        m(0, f) = id;
        m(1, f) = nombre;
        m(2, f) = kilos;
        m(3, f) = fecha;
        m(4, f) = activo;
    }
    // Gives the names from top to bottom, which shows the current row order after a sort.
    std::vector<std::string> Nombres() const {
        std::vector<std::string> r;
        for (int f = 0; f < g.Filas(); ++f) r.push_back(g.TextoCelda(f, cNombre));
        return r;
    }
    Rejilla g;
};

}  // namespace

TEST_F(RejillaFija, ColumnasDefinidas) {
    EXPECT_EQ(g.Columnas(), 5);
    EXPECT_TRUE(g.isColumnHidden(cId));
    // At 15 twips to the pixel, 3000 / 15 = 200.
    EXPECT_EQ(g.columnWidth(cNombre), 200);  // 3000 twips
    EXPECT_EQ(g.ColumnaPorNombre("kilos"), cKilos);
    EXPECT_EQ(g.ColumnaPorTitulo("KILOS NETOS"), cKilos);
    // An unknown name gives -1 here, but passing one to Valor raises an error, as the out-of-range
    // test shows.
    EXPECT_EQ(g.ColumnaPorNombre("NoExiste"), -1);
    // These are Visual Basic's VarType codes for the defined types: Long 3, Date 7, String 8 and
    // Boolean 11.
    EXPECT_EQ(g.TipoDatosColumna(cKilos), 3);
    EXPECT_EQ(g.TipoDatosColumna(cFecha), 7);
    EXPECT_EQ(g.TipoDatosColumna(cNombre), 8);
    EXPECT_EQ(g.TipoDatosColumna(cActivo), 11);
    EXPECT_EQ(g.model()->headerData(cKilos, Qt::Horizontal).toString(), QStringLiteral("Kilos Netos"));
}

TEST_F(RejillaFija, CeldasDesdeUnaMatriz) {
    Llenar();
    ASSERT_EQ(g.Filas(), 6);
    EXPECT_EQ(g.TextoCelda(0, cId), "101");
    EXPECT_EQ(g.TextoCelda(2, cKilos), "1.500");  // the column's picture
    EXPECT_EQ(g.TextoCelda(0, cFecha), "01/02/2018");
    EXPECT_EQ(g.TextoCelda(0, cActivo), "1");
    EXPECT_EQ(g.TextoCelda(1, cActivo), "0");
    EXPECT_EQ(g.TextoCelda(5, cNombre), "");  // Null
    EXPECT_EQ(g.TextoCelda(5, cKilos), "");   // Empty
    // Null and Empty both show as "", so the stored value has to be checked to see that Null was
    // kept.
    EXPECT_TRUE(g.Valor(5, cNombre).esNull());
    EXPECT_EQ(vb::CDbl(g.Valor(2, "Id")), 103.0);
    EXPECT_EQ(g.model()->index(2, cKilos).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    // With a third argument Valor writes the cell instead of reading it.
    g.Valor(2, cNombre, "Nuria María");
    EXPECT_EQ(g.TextoCelda(2, cNombre), "Nuria María");

    // A map picks the array's columns: grid column 1 shows array column 0, the rest stay empty.
    g.Vaciar();
    vb::Matriz m(2, 1);
    m(0, 0) = "A";
    m(1, 0) = "B";
    // The position in the map is the grid column and the number there is the matrix column, with
    // -1 for none. Id therefore takes m(1, 0), "B", and Nombre takes m(0, 0), "A"; the map may be
    // shorter than the grid's five columns.
    g.CargarMatriz(m, {1, 0, -1});
    EXPECT_EQ(g.TextoCelda(0, cId), "B");
    EXPECT_EQ(g.TextoCelda(0, cNombre), "A");
    EXPECT_EQ(g.TextoCelda(0, cKilos), "");
}

TEST_F(RejillaFija, FilasDesdeLineasDeTexto) {
    // Tabs separate the cells in column order, the hidden Id included.
    g.AnadirFilaTexto("7\tPedro\t1500\t01/02/2017\t1");
    // A line with fewer fields than columns is accepted and the remaining cells stay empty.
    g.AnadirFilaTexto("8\tAna");
    ASSERT_EQ(g.Filas(), 2);
    EXPECT_EQ(g.TextoCelda(0, cKilos), "1.500");
    EXPECT_EQ(g.TextoCelda(0, cFecha), "01/02/2017");
    EXPECT_EQ(g.TextoCelda(1, cNombre), "Ana");
    EXPECT_EQ(g.TextoCelda(1, cFecha), "");
}

TEST_F(RejillaFija, FueraDeLimitesEsElError9) {
    Llenar();
    // Valid rows are 0 to 5 and valid columns 0 to 4, so 6 and 5 are the first values past each
    // end.
    for (auto f : std::vector<std::function<void()>>{[&] { g.Valor(6, 0); }, [&] { g.Valor(0, 5); },
                                                     [&] { g.Valor(-1, 0); }, [&] { g.FilaActual(6); },
                                                     [&] { g.Valor(0, "NoExiste"); }}) {
        try {
            f();
            // Records the failure without leaving the loop, so the remaining calls are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, vb::errores::SubindiceFuera);
        }
    }
}

TEST_F(RejillaFija, OrdenaPorLasColumnasSeleccionadasEnOrdenDeColumna) {
    Llenar();
    // Selected Kilos first and then Nombre: the grid reports them in column order.
    g.SeleccionarColumna(cKilos);
    g.SeleccionarColumna(cNombre);
    EXPECT_EQ(g.ColumnasSeleccionadas(), (std::vector<int>{cNombre, cKilos}));

    // Nombre is the main key and Kilos breaks ties. The two "juan" are equal without case, so 2
    // kilos puts "Juan" before "juan" with 10.
    g.Ordenar(g.ColumnasSeleccionadas(), true);
    // Spanish order without case ("ñ" after "n"); the two "juan" by kilos as numbers; Null first.
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"", "Juan", "juan", "Nuria", "ñandú", "Pedro"}));

    // The order of the list sets the priority, not the order of the columns: Kilos descending
    // gives 1500, 10, 10, 9, 2 and Null, and the tie at 10 is settled by name descending, "ñandú"
    // before "juan".
    g.Ordenar({cKilos, cNombre}, false);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"Nuria", "ñandú", "juan", "Pedro", "Juan", ""}));

    // Dates as dates, not as their text; equal keys keep their order.
    g.Ordenar({cFecha}, true);
    // "ñandú" and "juan" share 15/01/2017 and keep the order the previous sort left. Compared as
    // text, Pedro's 01/02/2018 would come ahead of them instead of last.
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"", "ñandú", "juan", "Juan", "Nuria", "Pedro"}));
}

TEST(RejillaConImagen, UnaColumnaDeTextoConImagenOrdenaPorLoQueMuestra) {
    // Values kept as read and written when shown: a numeric or date column sorts by value, a text
    // column by the text it shows, as it did when it held that text.
    Rejilla g;
    // Columns 0 and 1 receive the same number and columns 2 and 3 the same date, each pair with
    // one picture, so only the declared type can make their sort orders differ.
    g.DefinirColumnas({
        {"Kilos", "Kilos", 1000, vb::Tipo::Long, true, Alineacion::Derecha, "###,##0"},
        {"KilosTexto", "Kilos texto", 1000, vb::Tipo::String, true, Alineacion::Izquierda, "###,##0"},
        {"Fecha", "Fecha", 1000, vb::Tipo::Date, true, Alineacion::Izquierda, "dd/mm/yyyy"},
        {"FechaTexto", "Fecha texto", 1000, vb::Tipo::String, true, Alineacion::Izquierda, "dd/mm/yyyy"},
    });
    struct Fila {
        long kilos;
        vb::Fecha fecha;
        const char *kilosTexto, *fechaTexto;
    };
    const Fila filas[] = {
        {900, vb::DateSerial(2023, 10, 15), "900", "15/10/2023"},
        {10500, vb::DateSerial(2024, 1, 2), "10.500", "02/01/2024"},
        {2000000, vb::DateSerial(2023, 9, 30), "2.000.000", "30/09/2023"},
    };
    for (const Fila& f : filas)
        g.AnadirFila(
            {vb::Variant(f.kilos), vb::Variant(f.kilos), vb::Variant(f.fecha), vb::Variant(f.fecha)});
    // Empty strings go into the typed columns and Null into the text ones; both show as "" and
    // sort first.
    g.AnadirFila({vb::Variant(std::string()), vb::Null, vb::Variant(std::string()), vb::Null});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.TextoCelda(i, 0), filas[i].kilosTexto);
        EXPECT_EQ(g.TextoCelda(i, 1), filas[i].kilosTexto);
        EXPECT_EQ(g.TextoCelda(i, 2), filas[i].fechaTexto);
        EXPECT_EQ(g.TextoCelda(i, 3), filas[i].fechaTexto);
        EXPECT_EQ(g.Valor(i, 0), vb::Variant(filas[i].kilos));  // the value itself stays in the cell
    }
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g.TextoCelda(3, c), "");

    // Column 0 compares numbers: 900, 10.500, 2.000.000. Column 1 compares the shown characters,
    // where "1" precedes "2" and "2" precedes "9", so 900 comes last.
    struct Caso {
        int columna;
        std::vector<std::string> kilos;  // the texts of column 0 after an ascending sort
    } casos[] = {
        {0, {"", "900", "10.500", "2.000.000"}},
        {1, {"", "10.500", "2.000.000", "900"}},
        {2, {"", "2.000.000", "900", "10.500"}},
        {3, {"", "10.500", "900", "2.000.000"}},  // 02/01/2024, 15/10/2023, 30/09/2023
    };
    for (const Caso& c : casos) {
        // The keys in each column are all different, so the order left by the previous case cannot
        // affect this one.
        g.Ordenar({c.columna}, true);
        std::vector<std::string> kilos;
        for (int f = 0; f < g.Filas(); ++f) kilos.push_back(g.TextoCelda(f, 0));
        EXPECT_EQ(kilos, c.kilos) << "columna " << c.columna;
    }
}

TEST_F(RejillaFija, PulsarCabeceraSeleccionaSoloEsaColumna) {
    Llenar();
    int cambios = 0;
    // The grid outlives the test body, while the lambda refers to a local counter. This object is
    // declared after the counter and so destroyed before it, which drops the connection in time.
    QObject contexto;
    QObject::connect(&g, &Rejilla::columnasSeleccionadasCambiadas, &contexto, [&] { ++cambios; });
    g.SeleccionarColumna(cFecha);
    // Emitting the header's signal directly stands for a mouse click on the Kilos title.
    emit g.horizontalHeader()->sectionClicked(cKilos);
    EXPECT_EQ(g.ColumnasSeleccionadas(), std::vector<int>{cKilos});
    // One signal came from selecting Fecha and one from the click, so replacing the selection is
    // announced once, not as a removal plus an addition.
    EXPECT_EQ(cambios, 2);
    g.LimpiarSeleccionColumnas();
    EXPECT_TRUE(g.ColumnasSeleccionadas().empty());
    EXPECT_EQ(g.FilasSeleccionadas(), std::vector<int>{});  // a header click selects no rows
}

TEST_F(RejillaFija, MarcadoresFilaActualYSeleccionSiguenASusFilas) {
    Llenar();
    // Taken before the sort, while rows 0, 2 and 4 are known to be Pedro, Nuria and Juan.
    auto pedro = g.MarcadorFila(0), nuria = g.MarcadorFila(2), juan = g.MarcadorFila(4);
    g.FilaActual(0);
    g.SeleccionarFila(2);
    g.SeleccionarFila(4);
    // Row 0 is included because making it current also selected it; selecting the other two rows
    // adds to that.
    EXPECT_EQ(g.FilasSeleccionadas(), (std::vector<int>{0, 2, 4}));
    int cambios = 0;
    QObject contexto;
    QObject::connect(&g, &Rejilla::filaActualCambiada, &contexto, [&] { ++cambios; });

    g.Ordenar({cNombre}, true);

    EXPECT_EQ(g.TextoCelda(g.FilaDeMarcador(pedro), cNombre), "Pedro");
    EXPECT_EQ(g.TextoCelda(g.FilaDeMarcador(nuria), cNombre), "Nuria");
    EXPECT_EQ(g.MarcadorActual(), pedro);
    EXPECT_EQ(g.TextoActual(cNombre), "Pedro");
    auto sel = g.MarcadoresSeleccionados();
    // Both lists are sorted, so the check covers which rows are selected and not the order in
    // which they are returned.
    std::sort(sel.begin(), sel.end());
    std::vector<Rejilla::Marcador> esperado = {pedro, nuria, juan};
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(sel, esperado);
    EXPECT_EQ(cambios, 0);  // the same row stays current

    g.QuitarFila(g.FilaDeMarcador(nuria));
    // The bookmark of a removed row gives -1 rather than the row that takes its place, and Juan's
    // bookmark must still resolve after the removal.
    EXPECT_EQ(g.FilaDeMarcador(nuria), -1);
    EXPECT_EQ(g.TextoCelda(g.FilaDeMarcador(juan), cNombre), "Juan");
}

TEST_F(RejillaFija, MovimientosYFilaActual) {
    // On an empty grid a move returns false and there is no current row, reported as -1.
    EXPECT_FALSE(g.MoverPrimera());
    EXPECT_FALSE(g.MoverSiguiente());
    EXPECT_EQ(g.FilaActual(), -1);
    Llenar();
    int cambios = 0;
    QObject contexto;
    QObject::connect(&g, &Rejilla::filaActualCambiada, &contexto, [&] { ++cambios; });
    EXPECT_TRUE(g.MoverUltima());
    EXPECT_EQ(g.FilaActual(), 5);
    // A move past the end returns false and leaves the current row alone, which is why the next
    // move back arrives at 4.
    EXPECT_FALSE(g.MoverSiguiente());
    EXPECT_TRUE(g.MoverAnterior());
    EXPECT_EQ(g.FilaActual(), 4);
    EXPECT_TRUE(g.MoverPrimera());
    EXPECT_FALSE(g.MoverAnterior());
    EXPECT_EQ(g.FilaActual(), 0);
    // The changes are to rows 5, 4 and 0; the two refused moves announce nothing.
    EXPECT_EQ(cambios, 3);
    // A move selects the row, as a keyboard move does, and the current cell is a visible one.
    EXPECT_EQ(g.FilasSeleccionadas(), std::vector<int>{0});
    // Column 0, Id, is hidden, so a move has to place the current cell in another column.
    EXPECT_FALSE(g.isColumnHidden(g.currentIndex().column()));
    g.Vaciar();
    EXPECT_EQ(g.FilaActual(), -1);
}

TEST_F(RejillaFija, RedibujarSeApagaYSeEnciende) {
    g.Redibujar(false);
    EXPECT_FALSE(g.Redibujando());
    g.Redibujar(true);
    EXPECT_TRUE(g.Redibujando());
}

TEST_F(RejillaFija, BuscarHaciaAbajoYHaciaArriba) {
    Llenar();
    struct Caso {
        int columna;
        const char* valor;
        Coincidencia modo;
        int desde;
        bool abajo;
        bool sinMayusculas;
        int fila;
    };
    // The search runs from desde towards one end and does not wrap: "Pedro", in row 0, is not
    // found going down from 1. A start of 2 for "15/01/2017" passes over the same date in row 1
    // and finds row 3.
    const Caso casos[] = {
        {cNombre, "Juan", Coincidencia::TodoElCampo, 0, true, false, 4},
        {cNombre, "JUAN", Coincidencia::TodoElCampo, 0, true, false, -1},  // exact: case counts
        {cNombre, "JUAN", Coincidencia::TodoElCampo, 0, true, true, 3},
        {cNombre, "uri", Coincidencia::CualquierParte, 0, true, false, 2},
        {cNombre, "uri", Coincidencia::Comienzo, 0, true, false, -1},
        {cNombre, "ÑAN", Coincidencia::Comienzo, 0, true, true, 1},
        {cNombre, "uan", Coincidencia::CualquierParte, 5, false, false, 4},  // upwards from the last
        {cNombre, "uan", Coincidencia::CualquierParte, 2, false, false, -1},
        {cNombre, "Pedro", Coincidencia::TodoElCampo, 1, true, false, -1},  // starts past it
        {cFecha, "15/01/2017", Coincidencia::TodoElCampo, 2, true, false, 3},
        {cFecha, "1/2/2017", Coincidencia::Comienzo, 0, true, false, -1},
        {cKilos, "1.5", Coincidencia::Comienzo, 0, true, false, 2},  // the text shown, "1.500"
        {cActivo, "0", Coincidencia::TodoElCampo, 2, true, false, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(g.BuscarFila(c.columna, c.valor, c.modo, c.desde, c.abajo, c.sinMayusculas), c.fila);
    }
}

namespace {

// A small database of its own, on a temporary file.
class RejillaConRecordset : public RejillaFija {
protected:
    void SetUp() override {
        RejillaFija::SetUp();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char plantilla[] = "/tmp/vexa-rejilla-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        carpeta_ = plantilla;
        con_.Open((carpeta_ / "prueba.db").string(), true);
        con_.EjecutarNativo(
            "CREATE TABLE Balas (Id DOUBLE PRIMARY KEY, Nombre TEXT(50), Kilos LONG, Fecha DATETIME, Activo "
            "YESNO)");
        con_.Execute("INSERT INTO Balas VALUES (1, 'Pedro', 220, '2017-02-01 00:00:00', -1)");
        con_.Execute("INSERT INTO Balas VALUES (2, 'Ana', 1500, '2017-01-15 00:00:00', 0)");
        // The columns left out are Null, which gives the third row its empty cells.
        con_.Execute("INSERT INTO Balas (Id, Nombre) VALUES (3, 'Sin datos')");
    }
    void TearDown() override {
        // The connection is closed before the folder holding its database file is deleted.
        con_.Close();
        std::filesystem::remove_all(carpeta_);
    }
    std::filesystem::path carpeta_;
    ado::Connection con_;
};

}  // namespace

TEST_F(RejillaConRecordset, TodasLasFilasPorPosicionOPorNombre) {
    ado::Recordset rs;
    rs.Open("SELECT Id, Nombre, Kilos, Fecha, Activo FROM Balas ORDER BY Id", con_);
    rs.MoveLast();  // the fill starts from the first row wherever the recordset stands
    g.CargarRecordset(rs);
    ASSERT_EQ(g.Filas(), 3);
    // The fill reads to the end and leaves the recordset there, so a caller must reposition it
    // before reading it again.
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(g.TextoCelda(0, cNombre), "Pedro");
    EXPECT_EQ(g.TextoCelda(1, cKilos), "1.500");
    EXPECT_EQ(g.TextoCelda(0, cFecha), "01/02/2017");
    // The row was inserted with -1 for true, yet the cell reads as 1.
    EXPECT_EQ(g.TextoCelda(0, cActivo), "1");
    EXPECT_EQ(g.TextoCelda(2, cKilos), "");

    // By name, in any case; an empty name leaves the column empty.
    g.Vaciar();
    ado::Recordset rs2;
    rs2.Open("SELECT Nombre, Id, Kilos FROM Balas ORDER BY Nombre", con_);
    // Each position is a grid column and holds the field to put there, so Id lands in column 0
    // although the query returns it second.
    g.CargarRecordset(rs2, {"ID", "nombre", "", "", ""});
    ASSERT_EQ(g.Filas(), 3);
    EXPECT_EQ(g.TextoCelda(0, cNombre), "Ana");
    EXPECT_EQ(g.TextoCelda(0, cId), "2");
    // The query does return 1500 kilos for Ana; the cell is empty because its column was given no
    // field name.
    EXPECT_EQ(g.TextoCelda(0, cKilos), "");

    // An unknown field fails before any row is added.
    g.Vaciar();
    ado::Recordset rs3;
    rs3.Open("SELECT Id FROM Balas", con_);
    EXPECT_THROW(g.CargarRecordset(rs3, {"NoExiste"}), vb::ErrorVB);
    EXPECT_EQ(g.Filas(), 0);

    // An empty result leaves the grid empty.
    ado::Recordset vacio;
    vacio.Open("SELECT Id FROM Balas WHERE Id = 99", con_);
    g.CargarRecordset(vacio);
    EXPECT_EQ(g.Filas(), 0);
}

namespace {

TEST_F(RejillaFija, UnaColumnaSiNoSeVeComoCasillaYSeLeeComoUnoOCero) {
    Llenar();
    const QModelIndex si = g.model()->index(0, cActivo);
    const QModelIndex no = g.model()->index(1, cActivo);
    EXPECT_EQ(si.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(no.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The display text is empty so that no digit appears beside the check box; TextoCelda still
    // answers "1" or "0".
    EXPECT_TRUE(si.data().toString().isEmpty());
    EXPECT_FALSE(si.flags() & Qt::ItemIsUserCheckable);  // a list shows the flag, it does not edit it
    EXPECT_EQ(g.TextoCelda(0, cActivo), "1");
    EXPECT_EQ(g.TextoCelda(1, cActivo), "0");
    // The search compares the 1 or 0 of TextoCelda; against the empty display text it would find
    // nothing.
    EXPECT_EQ(g.BuscarFila(cActivo, "0", Coincidencia::TodoElCampo, 0, true, true), 1);
}

}  // namespace

namespace {

TEST_F(RejillaFija, LaListaDeSeleccionGuardaElOrdenEnQueSeEligieronLasFilas) {
    Llenar();
    g.SeleccionarFila(3);
    g.SeleccionarFila(0);
    g.SeleccionarFila(4);
    // The same selection is seen two ways: FilasSeleccionadas goes by position, and
    // FilasEnOrdenDeSeleccion by when each row was chosen.
    EXPECT_EQ(g.FilasSeleccionadas(), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(g.FilasEnOrdenDeSeleccion(), (std::vector<int>{3, 0, 4}));
    // Deselecting a row forgets its place, so choosing row 0 again puts it last: 3, 4, 0.
    g.SeleccionarFila(0, false);
    g.SeleccionarFila(0);
    EXPECT_EQ(g.FilasEnOrdenDeSeleccion(), (std::vector<int>{3, 4, 0}));
    // The order follows the rows, not their places, through a sort.
    g.Ordenar({cNombre}, true);
    std::vector<std::string> nombres;
    for (int f : g.FilasEnOrdenDeSeleccion()) nombres.push_back(g.TextoCelda(f, cNombre));
    // Before the sort, rows 3, 4 and 0 were "juan", "Juan" and "Pedro", so the names must come out
    // in that same order wherever the rows now stand.
    EXPECT_EQ(nombres, (std::vector<std::string>{"juan", "Juan", "Pedro"}));
}

}  // namespace
