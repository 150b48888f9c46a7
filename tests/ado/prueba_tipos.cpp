// Field types from the declared column types, and values on their way in and out of the file.
#include <cmath>

#include "BaseTemporal.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"

using namespace pruebas_ado;

namespace {

// Builds one table whose columns cover the declared type names and checks what the recordset layer
// makes of each. The fixture creates that table afresh for each test, and the tests then compare
// three views of a value: what is assigned to a field, what a recordset gives back, and what
// SQLite holds, read with quote(). The declared type sets the field's type and size, converts
// values on writing and reading, and decides which ones are refused. Columns computed by a query
// have no declared type, so there the stored value decides.
const char* kEsquema =
    "CREATE TABLE Tipos (Id DOUBLE PRIMARY KEY, Texto TEXT(10), Memo LONGTEXT, Entero LONG, Corto SHORT, "
    "Octeto BYTE, Simple SINGLE, Doble DOUBLE, Dinero CURRENCY, SiNo YESNO, Fecha DATETIME, Contador "
    "COUNTER, "
    "Nota MEMO, Marca BIT, Pequeno SMALLINT, Real4 REAL, Cadena VARCHAR(5))";

// Serials count days from 30/12/1899, with the time of day as the fraction. A time alone therefore
// belongs to day 0 and is stored as '1899-12-30 10:11:12'.
constexpr double k15Oct2023 = 45214;                              // 15/10/2023
// 36672 seconds of 86400, about 0.42444 of a day; added to k15Oct2023 it gives the full date and
// time.
constexpr double k101112 = (10 * 3600 + 11 * 60 + 12) / 86400.0;  // 10:11:12

class Tipos : public BaseTemporal {
protected:
    void SetUp() override {
        // The base must be set up first, because the next statement already uses cx.
        BaseTemporal::SetUp();
        cx.EjecutarNativo(kEsquema);
    }
    // Writes `valor` into `columna` of a new row with Id 1 and returns the value read back.
    vb::Variant Ida_y_vuelta(const std::string& columna, const vb::Variant& valor) {
        // The table must be empty on entry: the new row takes Id 1, the primary key, and the
        // reading below takes the first row without looking for it.
        ado::Recordset w;
        w.Open("Tipos", cx, ado::adOpenKeyset, ado::adLockOptimistic);
        w.AddNew();
        w.Fields("Id").Value(1.0);
        w.Fields(columna).Value(valor);
        w.Update();
        w.Close();
        // A second recordset, opened after the first is closed, makes the value come from the
        // table and not from what w still held.
        ado::Recordset r;
        r.Open("SELECT * FROM Tipos", cx);
        return r[columna];
    }
};

// Fixed-width types give their size in bytes, text columns the length in their declaration, and
// long text gives 0. Several declared names lead to one type: SMALLINT reads like SHORT, REAL like
// SINGLE, BIT like YESNO and MEMO like LONGTEXT.
TEST_F(Tipos, TipoYTamanoDeCadaColumnaSalenDelTipoDeclarado) {
    struct Caso {
        const char* columna;
        ado::DataTypeEnum tipo;
        long tamano;
    } casos[] = {
        {"Id", ado::adDouble, 8},        {"Texto", ado::adVarWChar, 10},
        {"Memo", ado::adLongVarChar, 0}, {"Entero", ado::adInteger, 4},
        {"Corto", ado::adSmallInt, 2},   {"Octeto", ado::adUnsignedTinyInt, 1},
        {"Simple", ado::adSingle, 4},    {"Doble", ado::adDouble, 8},
        {"Dinero", ado::adCurrency, 8},  {"SiNo", ado::adBoolean, 2},
        {"Fecha", ado::adDate, 8},       {"Contador", ado::adInteger, 4},
        {"Nota", ado::adLongVarChar, 0}, {"Marca", ado::adBoolean, 2},
        {"Pequeno", ado::adSmallInt, 2}, {"Real4", ado::adSingle, 4},
        {"Cadena", ado::adVarWChar, 5},
    };
    ado::Recordset rs;
    rs.Open("SELECT * FROM Tipos", cx);
    // Stops the test when a column is added to the schema without a row in casos, since the loop
    // would otherwise pass without looking at it.
    ASSERT_EQ(rs.FieldCount(), static_cast<long>(std::size(casos)));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        auto f = rs.Fields(c.columna);
        EXPECT_EQ(f.Name(), c.columna);
        EXPECT_EQ(f.Type(), c.tipo);
        EXPECT_EQ(f.DefinedSize(), c.tamano);
    }
    // An alias keeps the column's type.
    rs.Open("SELECT Fecha AS Cuando, Texto AS T FROM Tipos", cx);
    // The alias is declared as Cuando and asked for as cuando, so this also holds field lookup to
    // ignoring case.
    EXPECT_EQ(rs.Fields("cuando").Type(), ado::adDate);
    EXPECT_EQ(rs.Fields("t").DefinedSize(), 10);
}

// Conversion happens on the way in. Halves round to the even number (7.5 gives 8, 6.5 gives 6),
// currency keeps four decimals (1.23456 becomes 12346 ten-thousandths, stored as 1.2346), and True
// becomes -1. A number written to a text column takes a decimal comma, while a Double column
// accepts both "12,5" and "12.5".
TEST_F(Tipos, ValoresEscritosSeGuardanYSeLeenEnElTipoDeLaColumna) {
    struct Caso {
        const char* columna;
        vb::Variant escrito;
        vb::Variant leido;
        // quote() also shows the storage class: text comes in apostrophes, a real with a decimal
        // point, an integer bare. So 12 and '12' are different results here, though both could
        // read back as the same number.
        const char* guardado;  // quote() of the stored value
    } casos[] = {
        {"Texto", vb::Variant("hola"), vb::Variant("hola"), "'hola'"},
        {"Texto", vb::Variant(12.5), vb::Variant("12,5"), "'12,5'"},
        {"Texto", vb::Variant("O'Brien"), vb::Variant("O'Brien"), "'O''Brien'"},
        {"Memo", vb::Variant("línea 1\r\nlínea 2"), vb::Variant("línea 1\r\nlínea 2"),
         "'línea 1\r\nlínea 2'"},
        {"Entero", vb::Variant("12"), vb::Variant(std::int32_t{12}), "12"},
        {"Entero", vb::Variant(7.5), vb::Variant(std::int32_t{8}), "8"},
        {"Entero", vb::Variant(6.5), vb::Variant(std::int32_t{6}), "6"},
        {"Entero", vb::Variant(std::int32_t{-2000000000}), vb::Variant(std::int32_t{-2000000000}),
         "-2000000000"},
        {"Corto", vb::Variant(std::int16_t{-3}), vb::Variant(std::int16_t{-3}), "-3"},
        {"Octeto", vb::Variant(200L), vb::Variant(std::uint8_t{200}), "200"},
        {"Simple", vb::Variant(12.3f), vb::Variant(12.3f), "12.3"},
        {"Doble", vb::Variant("12,5"), vb::Variant(12.5), "12.5"},
        {"Doble", vb::Variant("12.5"), vb::Variant(12.5), "12.5"},
        {"Doble", vb::Variant(29635200000.0), vb::Variant(29635200000.0), "29635200000.0"},
        {"Doble", vb::Variant(true), vb::Variant(-1.0), "-1.0"},
        {"Dinero", vb::Variant(1.23456), vb::Variant(vb::Moneda{12346}), "1.2346"},
        {"SiNo", vb::Variant(true), vb::Variant(true), "-1"},
        {"SiNo", vb::Variant(false), vb::Variant(false), "0"},
        {"SiNo", vb::Variant(5L), vb::Variant(true), "-1"},
        {"SiNo", vb::Variant("Verdadero"), vb::Variant(true), "-1"},
        {"Fecha", vb::Variant(vb::Fecha(k15Oct2023 + k101112)), vb::Variant(vb::Fecha(k15Oct2023 + k101112)),
         "'2023-10-15 10:11:12'"},
        {"Fecha", vb::Variant("15/10/2023"), vb::Variant(vb::Fecha(k15Oct2023)), "'2023-10-15 00:00:00'"},
        {"Fecha", vb::Variant("15/10/2023 10:11:12"), vb::Variant(vb::Fecha(k15Oct2023 + k101112)),
         "'2023-10-15 10:11:12'"},
        {"Fecha", vb::Variant("10:11:12"), vb::Variant(vb::Fecha(k101112)), "'1899-12-30 10:11:12'"},
        {"Fecha", vb::Variant("2023-10-15 10:11:12"), vb::Variant(vb::Fecha(k15Oct2023 + k101112)),
         "'2023-10-15 10:11:12'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " <- " + vb::Texto(c.escrito));
        // Frees Id 1, which Ida_y_vuelta uses on every call; without this the second case would
        // hit the primary key.
        cx.EjecutarNativo("DELETE FROM Tipos");
        vb::Variant leido = Ida_y_vuelta(c.columna, c.escrito);
        if (c.leido.esFecha()) {
            // An assertion and not an expectation, because the next line takes the date out of the
            // variant.
            ASSERT_TRUE(leido.esFecha());
            // The stored text holds whole seconds, so the serial is rebuilt by arithmetic and may
            // differ in its last bits. The tolerance of 1e-9 days is under a tenth of a
            // millisecond.
            EXPECT_NEAR(leido.fecha().serial, c.leido.fecha().serial, 1e-9);
        } else {
            EXPECT_EQ(leido, c.leido);
        }
        EXPECT_EQ(Crudo(std::string("SELECT quote(") + c.columna + ") FROM Tipos"), c.guardado);
    }
}

TEST_F(Tipos, NullEnCadaTipoSeLeeComoNullYMideCero) {
    cx.EjecutarNativo("INSERT INTO Tipos (Id) VALUES (1)");
    ado::Recordset rs;
    rs.Open("SELECT * FROM Tipos", cx);
    // Starts at 1 to skip Id, the one column the INSERT filled. Even Contador is Null here: the
    // declared COUNTER type fills in no number by itself.
    for (long i = 1; i < rs.FieldCount(); ++i) {
        auto f = rs.Fields(i);
        SCOPED_TRACE(f.Name());
        EXPECT_TRUE(f.Value().esNull());
        EXPECT_EQ(f.ActualSize(), 0);
    }
    // Empty and Null written through the layer are stored as NULL too.
    cx.EjecutarNativo("DELETE FROM Tipos");
    ado::Recordset w;
    w.Open("Tipos", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    w.AddNew();
    w.Fields("Id").Value(2.0);
    w.Fields("Texto").Value(vb::Variant());
    w.Fields("Fecha").Value(vb::Variant(vb::Null));
    // An empty string is no number, yet for a Long column it counts as no value and is stored as
    // NULL instead of being refused like "abc".
    w.Fields("Entero").Value(vb::Variant(""));
    w.Update();
    // Joining a bare NULL with || would make the whole result NULL. quote() turns each one into
    // the word NULL, so the three columns can be checked in one string.
    EXPECT_EQ(Crudo("SELECT quote(Texto) || quote(Fecha) || quote(Entero) FROM Tipos"), "NULLNULLNULL");
}

// The check is made when the value is assigned, before any Update. The numeric cases lie beyond
// their types: 300 over 255, 40000 over 32767 and 3e9 over 2147483647. The text case has eleven
// characters for a TEXT(10) column. A date must exist in the calendar, so 31/02/2023 is a type
// mismatch.
TEST_F(Tipos, ValorQueLaColumnaNoAdmiteSeRechazaYNoSeEscribe) {
    struct Caso {
        const char* columna;
        vb::Variant valor;
        long error;
    } casos[] = {
        {"Fecha", vb::Variant("abc"), vb::errores::TiposNoCoinciden},
        {"Fecha", vb::Variant("31/02/2023"), vb::errores::TiposNoCoinciden},
        {"Fecha", vb::Variant(true), vb::errores::TiposNoCoinciden},
        {"Entero", vb::Variant("abc"), vb::errores::TiposNoCoinciden},
        {"Doble", vb::Variant("1; DROP TABLE Tipos"), vb::errores::TiposNoCoinciden},
        {"SiNo", vb::Variant("quizá"), vb::errores::TiposNoCoinciden},
        {"Octeto", vb::Variant(300L), vb::errores::Desbordamiento},
        {"Corto", vb::Variant(40000L), vb::errores::Desbordamiento},
        {"Entero", vb::Variant(3e9), vb::errores::Desbordamiento},
        {"Texto", vb::Variant("ñandúñandúñ"), ado::errores::DatosDemasiadoLargos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " <- " + vb::Texto(c.valor));
        ado::Recordset w;
        w.Open("Tipos", cx, ado::adOpenKeyset, ado::adLockOptimistic);
        w.AddNew();
        w.Fields("Id").Value(1.0);
        // Only the assignment is inside the lambda, so an error raised by AddNew or by the Id
        // field cannot be taken for the expected one.
        EXPECT_EQ(NumeroDeError([&] { w.Fields(c.columna).Value(c.valor); }), c.error);
        // The field keeps what it held; cancelling leaves the table untouched.
        EXPECT_TRUE(w.Fields(c.columna).Value().esNull());
        w.CancelUpdate();
        w.Close();
        // An empty table also leaves Id 1 free for the next case and for the Ida_y_vuelta call
        // after the loop.
        EXPECT_EQ(Contar("Tipos"), 0);
    }
    // Ten characters fit exactly, whatever their bytes.
    EXPECT_EQ(Ida_y_vuelta("Texto", vb::Variant("ñandúñandú")), vb::Variant("ñandúñandú"));
}

TEST_F(Tipos, ColumnasDeExpresionSonVariantSegunLoGuardado) {
    cx.EjecutarNativo(
        "INSERT INTO Tipos (Id, Fecha, Texto) VALUES (1, '2023-10-15 10:11:12', 'a'), (2, '2023-10-14 "
        "00:00:00', "
        "'2023-10-15')");
    ado::Recordset rs;
    rs.Open(
        "SELECT Max(Fecha) AS Ultima, Count(*) AS N, 1.5 AS R, 'x' AS T, 5000000000 AS G, Max(Texto) AS MT, "
        "Null AS Nada FROM Tipos",
        cx);
    // The field type stays adVariant even for Max(Fecha), whose value nevertheless arrives as a
    // date.
    for (long i = 0; i < rs.FieldCount(); ++i) EXPECT_EQ(rs.Fields(i).Type(), ado::adVariant) << i;
    ASSERT_TRUE(rs["Ultima"].esFecha());
    EXPECT_NEAR(rs["Ultima"].fecha().serial, k15Oct2023 + k101112, 1e-9);
    EXPECT_EQ(rs["N"], vb::Variant(std::int32_t{2}));
    EXPECT_EQ(rs["R"], vb::Variant(1.5));
    EXPECT_EQ(rs["T"], vb::Variant("x"));
    // 5000000000 does not fit in 32 bits, so the integer is expected as a Double, whereas the
    // count of 2 is expected as a 32-bit integer.
    EXPECT_EQ(rs["G"], vb::Variant(5000000000.0));
    EXPECT_EQ(rs["MT"], vb::Variant("a"));  // a text that only starts like a date stays text
    EXPECT_TRUE(rs["Nada"].esNull());
}

TEST_F(Tipos, ValoresEscritosPorSentenciasSeLeenConElTipoDeLaColumna) {
    // Statements (not the field layer) may leave 1 for True, or a number as text.
    cx.EjecutarNativo(
        "INSERT INTO Tipos (Id, SiNo, Marca, Entero, Fecha) VALUES (1, 1, 0, '12', '2023-10-15 10:11:12')");
    ado::Recordset rs;
    rs.Open("SELECT SiNo, Marca, Entero, Fecha FROM Tipos", cx);
    // The field layer writes True as -1; a 1 left by a statement must read as True as well.
    EXPECT_EQ(rs["SiNo"], vb::Variant(true));
    EXPECT_EQ(rs["Marca"], vb::Variant(false));
    EXPECT_EQ(rs["Entero"], vb::Variant(std::int32_t{12}));
    EXPECT_TRUE(rs["Fecha"].esFecha());
}

TEST_F(Tipos, TextoLargoSeLeePorTrozosYSeEscribePorTrozos) {
    std::string largo;
    // Accented letters take two bytes in UTF-8, so byte and character counts differ along the
    // whole text.
    for (int i = 0; i < 50; ++i) largo += "ñandú-" + std::to_string(i) + " ";
    {
        ado::Recordset w;
        w.Open("Tipos", cx, ado::adOpenKeyset, ado::adLockOptimistic);
        w.AddNew();
        w.Fields("Id").Value(1.0);
        // substr counts bytes. The first ten words take 10 bytes each, so the cut at 100 falls
        // between words and splits no accented letter; if the text changes, the cut must be
        // checked again.
        w.Fields("Memo").AppendChunk(vb::Variant(largo.substr(0, 100)));
        w.Fields("Memo").AppendChunk(vb::Variant(largo.substr(100)));
        w.Update();
    }
    ado::Recordset rs;
    rs.Open("SELECT Memo FROM Tipos", cx);
    auto f = rs.Fields("Memo");
    const long n = vb::Len(largo);
    EXPECT_EQ(f.ActualSize(), n);
    std::string leido;
    for (;;) {
        // Each call goes on where the previous one stopped, and Null, not an empty text, marks the
        // end. Pieces may be shorter than 37 but never longer.
        vb::Variant trozo = f.GetChunk(37);
        if (trozo.esNull()) break;
        EXPECT_LE(vb::Len(trozo.texto()), 37);
        leido += trozo.texto();
    }
    EXPECT_EQ(leido, largo);
    // In an edit of a read row the first chunk replaces the value; the next ones add to it.
    ado::Recordset e;
    e.Open("SELECT * FROM Tipos WHERE Id = 1", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    e.Fields("Memo").AppendChunk(vb::Variant("uno"));
    e.Fields("Memo").AppendChunk(vb::Variant("dos"));
    e.Update();
    // Had the first chunk been added to the old value, the long text would still stand before
    // "unodos".
    EXPECT_EQ(Crudo("SELECT Memo FROM Tipos"), "unodos");
}

}  // namespace
