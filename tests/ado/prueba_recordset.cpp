// Reading recordsets: moves, fields by name, GetRows, Sort, Filter, Find and bookmarks.
#include "BaseTemporal.h"
#include "vb/Conversion.h"

using namespace pruebas_ado;

namespace {

// Exercises the reading side of a recordset over five fixed rows: the cursor, field lookup, bulk
// reads, ordering, filtering, searching and bookmarks. The tests share one idea of a current row,
// which moves, GetRows and Find shift, and which Sort and Filter set back to the first visible
// row. Ids walks from that row to the end, so its result shows both the order and the starting
// point. Opening again on the same object replaces the previous rows.
class Lectura : public BaseTemporal {
protected:
    void SetUp() override {
        BaseTemporal::SetUp();
        // The rows are picked for their edge cases: a Null name and a Null date, accented and
        // mixed-case names, and equal weights in rows 1 and 3 to test ties.
        cx.EjecutarNativo(
            "CREATE TABLE P (Id DOUBLE PRIMARY KEY, Nombre TEXT(20), Grupo TEXT(1), Peso LONG, Fecha "
            "DATETIME);"
            "INSERT INTO P VALUES (1, 'Oso', 'a', 5, '2023-10-15 00:00:00'),"
            "(2, 'nube', 'b', 3, '2023-10-14 00:00:00'), (3, 'Ñu', 'a', 5, NULL),"
            "(4, NULL, 'b', 9, '2023-10-16 00:00:00'), (5, 'árbol', 'a', 1, '2023-10-13 00:00:00');");
    }
    // Ids of the rows from the current one to the end.
    std::string Ids(ado::Recordset& rs) {
        std::string r;
        // Leaves the recordset at Eof, so a second call gives an empty string unless something
        // repositions it first.
        for (; !rs.Eof(); rs.MoveNext()) r += (r.empty() ? "" : ",") + vb::Texto(rs["Id"]);
        return r;
    }
};

TEST_F(Lectura, MovimientosEofBofYPosicion) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM P ORDER BY Id", cx);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 5);
    // The first step past the last row is allowed and gives Eof with position -1; only a further
    // step raises SinFila.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(NumeroDeError([&] { rs.MoveNext(); }), ado::errores::SinFila);
    EXPECT_EQ(NumeroDeError([&] { (void)rs["Id"]; }), ado::errores::SinFila);
    // From Eof, stepping back lands on the last row, Id 5; Move(-3) then reaches Id 2.
    rs.MovePrevious();
    EXPECT_EQ(rs["Id"], vb::Variant(5.0));
    rs.Move(-3);
    EXPECT_EQ(rs["Id"], vb::Variant(2.0));
    // Going back 5 from row 2 overshoots, but stops at Bof without an error; the MovePrevious from
    // there is what fails.
    rs.Move(-5);
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(NumeroDeError([&] { rs.MovePrevious(); }), ado::errores::SinFila);
    rs.MoveFirst();
    EXPECT_EQ(Ids(rs), "1,2,3,4,5");

    // With no rows, Eof and Bof are both true at once.
    rs.Open("SELECT * FROM P WHERE Id > 100", cx);
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    rs.MoveFirst();  // harmless on an empty recordset
    EXPECT_EQ(NumeroDeError([&] { rs.GetRows(); }), ado::errores::SinFila);
}

TEST_F(Lectura, CamposPorNombreEnCualquierCasoYPorPosicion) {
    ado::Recordset rs;
    rs.Open("SELECT Id, Nombre AS Campaña FROM P WHERE Id = 3", cx);
    EXPECT_EQ(rs["ID"], vb::Variant(3.0));
    EXPECT_EQ(rs["campaña"], vb::Variant("Ñu"));
    // Case is ignored for ñ as well, so folding only the ASCII letters would not find this column.
    EXPECT_EQ(rs["CAMPAÑA"], vb::Variant("Ñu"));
    // Positions start at 0, so 1 is the second column and 2 is already out of range. Name keeps
    // the spelling of the alias.
    EXPECT_EQ(rs.Fields(1L).Name(), "Campaña");
    for (auto f :
         {std::function<void()>([&] { rs.Fields("NoHay"); }), std::function<void()>([&] { rs.Fields(2L); }),
          std::function<void()>([&] { rs.Fields(-1L); })})
        EXPECT_EQ(NumeroDeError(f), ado::errores::NoEncontrado);
    rs.Close();
    EXPECT_EQ(NumeroDeError([&] { rs.Fields("Id"); }), ado::errores::Cerrado);
    // On a closed recordset even Eof raises an error, so a loop on it cannot mistake closed for
    // empty.
    EXPECT_EQ(NumeroDeError([&] { rs.Eof(); }), ado::errores::Cerrado);
}

TEST_F(Lectura, GetRowsDesdeLaFilaActualDejaDetrasDeLoLeido) {
    ado::Recordset rs;
    rs.Open("SELECT Id, Nombre FROM P ORDER BY Id", cx);
    rs.MoveNext();
    // Takes Ids 2 and 3 and leaves Id 4 as the current row.
    vb::Matriz m = rs.GetRows(2);
    ASSERT_EQ(m.Columnas(), 2u);
    ASSERT_EQ(m.Filas(), 2u);
    EXPECT_EQ(m(0, 0), vb::Variant(2.0));
    // Indices are column first, then row: this is Nombre in the second row read, Id 3.
    EXPECT_EQ(m(1, 1), vb::Variant("Ñu"));
    EXPECT_EQ(rs["Id"], vb::Variant(4.0));
    // Without a count it reads all that is left, Ids 4 and 5, and ends at Eof.
    m = rs.GetRows();
    ASSERT_EQ(m.Filas(), 2u);
    EXPECT_TRUE(m(1, 0).esNull());
    EXPECT_EQ(m(0, 1), vb::Variant(5.0));
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(NumeroDeError([&] { rs.GetRows(); }), ado::errores::SinFila);
    rs.MoveFirst();
    // Asking for more rows than there are returns the five available and is not an error.
    EXPECT_EQ(rs.GetRows(99).Filas(), 5u);
}

TEST_F(Lectura, LasFilasEnPartesOAlCerrarSonLasDeGetRows) {
    const char* sentencia = "SELECT Id, Nombre, Peso, Fecha FROM P ORDER BY Peso DESC, Id";
    ado::Recordset rs;
    rs.Open(sentencia, cx);
    const vb::Matriz todas = rs.GetRows();
    // Compares a block with the full result, where primera is the row of todas that the block's
    // row 0 must equal.
    auto igualesDesde = [&](const vb::Matriz& m, std::size_t primera) {
        for (std::size_t f = 0; f < m.Filas(); ++f)
            for (std::size_t c = 0; c < m.Columnas(); ++c)
                EXPECT_EQ(m(c, f), todas(c, primera + f)) << "columna " << c << ", fila " << primera + f;
    };
    for (std::size_t porParte : {1u, 2u, 5u, 50u}) {
        SCOPED_TRACE(porParte);
        std::vector<std::size_t> tamanos;
        std::size_t leidas = 0;
        ado::Recordset::LeerPorPartes(sentencia, cx, porParte, [&](vb::Matriz& m) {
            // A failed ASSERT returns from this callback only, not from the test.
            ASSERT_EQ(m.Columnas(), 4u);
            igualesDesde(m, leidas);
            leidas += m.Filas();
            tamanos.push_back(m.Filas());
            m(1, 0) = vb::Variant("tomado");  // a part's values are the reader's to take
        });
        EXPECT_EQ(leidas, 5u);
        // The division rounds up: parts of 2 give (5 + 1) / 2 = 3 calls, and parts of 5 give 9 / 5
        // = 1, so no empty part follows an exact fit.
        EXPECT_EQ(tamanos.size(), (5 + porParte - 1) / porParte);
    }
    int partes = 0;
    ado::Recordset::LeerPorPartes("SELECT Id FROM P WHERE Id > 100", cx, 10, [&](vb::Matriz&) { ++partes; });
    // An empty result never calls the reader, unlike GetRows, which raises SinFila.
    EXPECT_EQ(partes, 0);
    // A malformed statement must give the same error number here as through Open.
    EXPECT_EQ(
        NumeroDeError([&] { ado::Recordset::LeerPorPartes("SELECT FROM", cx, 10, [](vb::Matriz&) {}); }),
        NumeroDeError([&] { rs.Open("SELECT FROM", cx); }));

    // Handing the rows over on closing gives what GetRows gives, in the recordset's order from its
    // current row, and closes it.
    rs.Open(sentencia, cx);
    igualesDesde(rs.GetRowsYCerrar(), 0);
    EXPECT_FALSE(rs.Abierto());
    rs.Open(sentencia, cx);
    rs.MoveNext();
    const vb::Matriz resto = rs.GetRowsYCerrar();
    EXPECT_EQ(resto.Filas(), 4u);
    // MoveNext had passed the first row, so the four handed over start at row 1 of the full
    // result.
    igualesDesde(resto, 1);
    rs.Open("SELECT Id FROM P", cx);
    rs.Sort("Id DESC");
    const vb::Matriz ordenadas = rs.GetRowsYCerrar();
    ASSERT_EQ(ordenadas.Filas(), 5u);
    EXPECT_EQ(ordenadas(0, 0), vb::Variant(5.0));
    EXPECT_EQ(ordenadas(0, 4), vb::Variant(1.0));
    rs.Open("SELECT Id FROM P WHERE Id > 100", cx);
    EXPECT_EQ(NumeroDeError([&] { rs.GetRowsYCerrar(); }), ado::errores::SinFila);
}

// Ñu sorts after nube because ñ is a letter of its own after n, and árbol sorts as an a. DESC
// belongs to its own column: "Grupo, Peso DESC" keeps group a first and gives 1,3,5 and then 4,2.
// An empty criterion restores the order read.
TEST_F(Lectura, SortOrdenaEstableConNullsPrimeroYTextosEnOrdenEspanol) {
    struct Caso {
        const char* criterio;
        const char* ids;
    } casos[] = {
        {"Nombre", "4,5,2,3,1"},  // Null, árbol, nube, Ñu, Oso
        {"Nombre DESC", "1,3,2,5,4"},
        {"[Grupo] ASC", "1,3,5,2,4"},  // stable: each group keeps the order read
        {"Grupo, Peso DESC", "1,3,5,4,2"},
        {"Fecha", "3,5,2,1,4"},
        {"peso desc, Id", "4,1,3,2,5"},
        {"", "1,2,3,4,5"},
    };
    ado::Recordset rs;
    rs.Open("SELECT * FROM P ORDER BY Id", cx);
    for (const auto& c : casos) {
        // The previous Ids call ended at Eof, so Sort has to return to the first row for the next
        // list to be complete.
        rs.Sort(c.criterio);
        EXPECT_EQ(Ids(rs), c.ids) << c.criterio;
    }
    EXPECT_EQ(NumeroDeError([&] { rs.Sort("NoHay"); }), ado::errores::NoEncontrado);
}

// Unlike in SQL, "= Null" finds the Null name. A Null date fails a "<" comparison, so row 3 is
// missing from the date cases. Text ignores case and dates are read day first. The parentheses
// matter: AND binds tighter, so without them row 4 would pass through Grupo = 'b'.
TEST_F(Lectura, FilterDejaVerSoloLasFilasQueCumplen) {
    struct Caso {
        const char* criterio;
        const char* ids;
    } casos[] = {
        {"Grupo = 'a'", "1,3,5"},
        {"grupo = 'A' AND Peso > 3", "1,3"},
        {"Peso >= 5 OR Nombre = 'nube'", "1,2,3,4"},
        {"Nombre LIKE 'n*'", "2"},
        {"Nombre LIKE '?u'", "3"},
        {"Nombre = Null", "4"},
        {"Nombre <> Null AND Peso < 5", "2,5"},
        {"Fecha < #14/10/2023#", "5"},
        {"Fecha >= '15/10/2023'", "1,4"},
        {"(Grupo = 'b' OR Peso = 1) AND Id <> 4", "2,5"},
        {"Nombre = 'O''Brien'", ""},
        {"", "1,2,3,4,5"},
    };
    ado::Recordset rs;
    rs.Open("SELECT * FROM P ORDER BY Id", cx);
    for (const auto& c : casos) {
        // Each criterion replaces the last one and is applied to all the rows; row 4 could not
        // appear after the '?u' case if filters added up.
        rs.Filter(c.criterio);
        EXPECT_EQ(Ids(rs), c.ids) << c.criterio;
    }
    rs.Filter("Grupo = 'a'");
    EXPECT_EQ(rs.RecordCount(), 3);
    // Sorting keeps the filter on: only group a is listed, with rows 1 and 3 tied at 5 in the
    // order read.
    rs.Sort("Peso");
    EXPECT_EQ(Ids(rs), "5,1,3");
    // In turn these lack the value, the operator, the closing quote, the closing parenthesis and
    // the condition after AND.
    for (const char* malo : {"Grupo = ", "Grupo 'a'", "Grupo = 'a", "(Grupo = 'a'", "Grupo = 'a' AND"})
        EXPECT_EQ(NumeroDeError([&] { rs.Filter(malo); }), ado::errores::ArgumentoNoValido) << malo;
}

TEST_F(Lectura, FindBuscaDesdeLaFilaActualEnAmbosSentidos) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM P ORDER BY Id", cx);
    EXPECT_TRUE(rs.Find("Peso = 5"));
    EXPECT_EQ(rs["Id"], vb::Variant(1.0));
    EXPECT_TRUE(rs.Find("Peso = 5"));  // the current row itself matches
    EXPECT_EQ(rs["Id"], vb::Variant(1.0));
    // The second argument skips rows before testing, so 1 moves past the current match and finds
    // Id 3. Without it, a loop would keep finding the same row.
    EXPECT_TRUE(rs.Find("Peso = 5", 1));
    EXPECT_EQ(rs["Id"], vb::Variant(3.0));
    EXPECT_FALSE(rs.Find("Peso = 5", 1));
    EXPECT_TRUE(rs.Eof());
    rs.MoveLast();
    // The search runs back from Id 5 to Oso in row 1, as LIKE ignores case. A failed backward
    // search ends at Bof, where a forward one ends at Eof.
    EXPECT_TRUE(rs.Find("Nombre LIKE 'o*'", 0, ado::adSearchBackward));
    EXPECT_EQ(rs["Id"], vb::Variant(1.0));
    EXPECT_FALSE(rs.Find("Grupo = 'z'", 0, ado::adSearchBackward));
    EXPECT_TRUE(rs.Bof());
}

TEST_F(Lectura, MarcadorVuelveALaMismaFilaTrasOrdenar) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM P ORDER BY Id", cx);
    rs.Move(2);
    const long marca = rs.Bookmark();
    rs.Sort("Nombre DESC");
    // Moves away to Id 1 first, so that being on Id 3 afterwards is the work of the bookmark.
    rs.MoveFirst();
    rs.Bookmark(marca);
    EXPECT_EQ(rs["Id"], vb::Variant(3.0));
    rs.Filter("Grupo = 'b'");
    // Row 3 is in group a and the filter hides it, so its bookmark is refused instead of landing
    // on another row.
    EXPECT_EQ(NumeroDeError([&] { rs.Bookmark(marca); }), ado::errores::MarcaNoValida);
}

// A view opens by name like a table, here with rows 1, 3 and 4, but AddNew is refused even with an
// optimistic lock. An unknown name fails in Open with Sintaxis.
TEST_F(Lectura, ConsultaGuardadaSeAbrePorSuNombre) {
    cx.EjecutarNativo("CREATE VIEW Pesados AS SELECT Id, Peso FROM P WHERE Peso >= 5");
    ado::Recordset rs;
    rs.Open("Pesados", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(NumeroDeError([&] { rs.AddNew(); }), ado::errores::Operacion);
    EXPECT_EQ(NumeroDeError([&] { rs.Open("NoExiste", cx); }), ado::errores::Sintaxis);
}

}  // namespace
