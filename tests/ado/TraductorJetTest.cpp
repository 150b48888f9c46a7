// Statements in the original dialect, run on a small real database: what matters is the rows they
// give, not the text of the translation.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "ado/TraductorJet.h"
#include "ado/ado.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"

namespace {

// Checks the translation by its effect: a statement goes through TraducirJet, SQLite prepares and
// runs it on an in-memory database, and the rows are flattened into one string to compare. The
// fixture builds that database anew for each test, with the dialect's functions registered and the
// clock fixed, so results depend neither on the day nor on other tests. The parameterized suites
// feed pairs of statement and expected text; the tests after them cover bound values, errors
// raised inside SQLite and, with no database at all, statements that must be rejected or left
// unchanged.
struct CasoJet {
    const char* jet;
    const char* esperado;  // cells joined by "|", rows by ";", Null as "<null>"
};

// GoogleTest finds this overload through the argument's type, so it has to stay in the same
// namespace as CasoJet. Without it a failing case would be shown as the raw bytes of two pointers
// instead of the statement.
void PrintTo(const CasoJet& c, std::ostream* os) {
    *os << c.jet;
}

// The connection in db_ is the state the methods share. It is opened and closed around each test,
// and an in-memory database disappears with its connection, so the UPDATE in one test is not seen
// by another.
class BaseJet : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here leaves SetUp at once; GoogleTest then skips the test body but still
        // calls TearDown.
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        // Functions and collations belong to a connection, not to the database, so each new
        // connection needs this call. SQLite has no ES collation of its own, and comparing or
        // sorting the columns declared below depends on it.
        ado::RegistrarFuncionesJet(db_);
        // The second row has no Apellido or Humedad and the third has no Nombre, so a case ordered
        // by Id shows how Null behaves in the middle and at the end. Id is a DOUBLE because its
        // values do not fit in 32 bits; read directly it prints as 29635200000.0, while "&" writes
        // it without the decimals. Fecha_Alta keeps its ISO text, since that text does not look
        // like a number to SQLite, so dates compare as texts.
        Nativo(R"(
            CREATE TABLE Terceros (
                Id DOUBLE PRIMARY KEY, Nombre TEXT(50) COLLATE ES, Apellido TEXT(50) COLLATE ES,
                Es_Cultivador YESNO, Fecha_Alta DATETIME, Peso LONG, Humedad SINGLE,
                Campaña TEXT(4) COLLATE ES);
            INSERT INTO Terceros VALUES
                (29635200000, 'Ana', 'O''Brien', -1, '2023-10-15 00:00:00', 12500, 12.5, '2023'),
                (29635200100, 'Íñigo', NULL, 0, '2023-10-16 08:30:00', 800, NULL, '2023'),
                (29635200200, NULL, 'núñez', -1, '2023-10-14 00:00:00', 3000, 9.25, '2022');
            CREATE TABLE Nombres (N TEXT(20) COLLATE ES);
            INSERT INTO Nombres VALUES ('nube'), ('Ñu'), ('nzz'), ('Oca'), ('árbol'), ('Zeta'), ('ÑANDÚ');
        )");
        // 15/10/2023 10:20:30
        vb::InstalarReloj(std::make_shared<vb::RelojFijo>(
            vb::Fecha(vb::DateSerial(2023, 10, 15).serial + vb::TimeSerial(10, 20, 30).serial)));
    }
    void TearDown() override {
        // Takes the fixed clock out again; left installed, it would outlast this test and the
        // object that asked for it.
        vb::InstalarReloj(nullptr);
        sqlite3_close(db_);
    }

    // Runs SQL exactly as written, without the translator, so the test data does not depend on the
    // code being tested. One call can hold several statements; sqlite3_exec stops at the first
    // that fails.
    void Nativo(const char* sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "");
    }

    // Runs a statement of the dialect and gives its rows as text. A failure gives "ERROR: <message>".
    std::string Filas(const std::string& jet, double parametro = 0, bool conParametro = false) {
        // A statement the translator rejects throws vb::ErrorVB out of this method. Only failures
        // reported by SQLite come back as text starting with "ERROR: ".
        std::string sql = ado::TraducirJet(jet);
        sqlite3_stmt* st = nullptr;
        // When preparing fails SQLite leaves st null, so there is nothing to finalize before this
        // return. The translated text goes into the message because the error refers to it and not
        // to the original statement.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return std::string("ERROR: ") + sqlite3_errmsg(db_) + " in " + sql;
        // Parameters are numbered from 1, so this fills the first "?".
        if (conParametro) sqlite3_bind_double(st, 1, parametro);
        std::string r;
        int rc;
        // A flag is needed because r can still be empty after a first row: rows '' and 'a' must
        // give ";a", and testing r.empty() would lose the separator.
        bool primera = true;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (!primera) r += ";";
            primera = false;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (i) r += "|";
                // SQLite converts the value to text here and the form shows its type: a real 8
                // gives "8.0" and an integer 3 gives "3", so the expected strings check types as
                // well. Null gives a null pointer, which keeps it apart from an empty text. The
                // pointer lasts only until the next step, hence the copy into r.
                const unsigned char* t = sqlite3_column_text(st, i);
                r += t ? reinterpret_cast<const char*>(t) : "<null>";
            }
        }
        // The loop also ends when a step fails. The rows gathered so far are then replaced by the
        // error, so a partial result cannot pass for a complete one. A statement that gives no
        // rows, such as an UPDATE, ends as an empty string.
        if (rc != SQLITE_DONE) r = std::string("ERROR: ") + sqlite3_errmsg(db_);
        // Comes after the error message has been read, and has to happen before TearDown:
        // sqlite3_close refuses to close a connection that still has an open statement.
        sqlite3_finalize(st);
        return r;
    }

    // Null until SetUp opens it; sqlite3_close accepts a null pointer.
    sqlite3* db_ = nullptr;
};

// ---------------------------------------------------------------------------------------------

class ResultadosJet : public BaseJet, public ::testing::WithParamInterface<CasoJet> {};

// Runs once for each CasoJet, each time on a fresh database. GoogleTest numbers the cases of a
// suite by position from 0, as in Literales/ResultadosJet.DaLasFilasDelDialecto/0, so a case
// inserted in the middle renumbers those after it.
TEST_P(ResultadosJet, DaLasFilasDelDialecto) {
    EXPECT_EQ(Filas(GetParam().jet), GetParam().esperado)
        << "translated: " << ado::TraducirJet(GetParam().jet);
}

// The inside of a literal is never changed (but after LIKE); "..." is a literal too.
INSTANTIATE_TEST_SUITE_P(
    Literales, ResultadosJet,
    ::testing::Values(CasoJet{"SELECT Nombre FROM Terceros WHERE Apellido = 'O''Brien'", "Ana"},
                      CasoJet{"SELECT 'a & b', '[x]', '#1/2/2023#', 'True', '*', '--', 'Mod \\ ^'",
                              "a & b|[x]|#1/2/2023#|True|*|--|Mod \\ ^"},
                      CasoJet{"SELECT \"dice \"\"hola\"\" y 'adiós'\", 'it''s' & \"x\"",
                              "dice \"hola\" y 'adiós'|it'sx"},
                      CasoJet{"SELECT Nombre FROM Terceros WHERE Nombre = \"Ana\"", "Ana"},
                      CasoJet{"SELECT '¿qué?' FROM Terceros WHERE Id = 29635200000", "¿qué?"},
                      CasoJet{"SELECT [Campaña], Campaña FROM Terceros WHERE Id=29635200200", "2022|2022"}));

// "&" joins texts with its own precedence (below + -, above comparisons); Null counts as "" unless
// both sides are Null; numbers are written as the runtime writes them.
INSTANTIATE_TEST_SUITE_P(
    Concatenacion, ResultadosJet,
    ::testing::Values(
        CasoJet{"SELECT 9 & Id FROM Terceros WHERE Nombre = 'Ana'", "929635200000"},
        CasoJet{"SELECT Nombre & ' ' & Apellido FROM Terceros ORDER BY Id", "Ana O'Brien;Íñigo ; núñez"},
        CasoJet{"SELECT Apellido & Apellido, Nombre & Apellido FROM Terceros WHERE Id = 29635200100",
                "<null>|Íñigo"},
        CasoJet{"SELECT 'Peso: ' & Peso + 1 FROM Terceros WHERE Id = 29635200000", "Peso: 12501"},
        CasoJet{"SELECT 'H' & Humedad FROM Terceros WHERE Id = 29635200000", "H12,5"},
        CasoJet{"SELECT Count(*) FROM Terceros WHERE 1 & 2 = '12' AND '0' & 1 <> '1'", "3"},
        CasoJet{"SELECT '01' & Campaña & Peso AS C FROM Terceros WHERE Id = 29635200200", "0120223000"},
        CasoJet{"SELECT (Nombre & '-') & (Apellido & '.') FROM Terceros WHERE Id = 29635200200", "-núñez."},
        CasoJet{"SELECT IIf(IsNull(Apellido),'',Trim(Nombre) & ' ' & Apellido) FROM Terceros ORDER BY Id",
                "Ana O'Brien;; núñez"}));

// Bracketed names, also a bracket around a dotted name; qualified names and T.*.
INSTANTIATE_TEST_SUITE_P(
    Nombres, ResultadosJet,
    ::testing::Values(CasoJet{"SELECT [Terceros.Nombre] FROM [Terceros] WHERE [Terceros].[Id] = 29635200000",
                              "Ana"},
                      CasoJet{"SELECT Count([Terceros.Id]), Sum(Terceros.Peso) FROM Terceros", "3|16300"},
                      CasoJet{"SELECT T.Nombre FROM Terceros AS T WHERE T.Id=29635200100", "Íñigo"},
                      CasoJet{"SELECT Terceros.* FROM Terceros WHERE Id = 29635200100",
                              "29635200100.0|Íñigo|<null>|0|2023-10-16 08:30:00|800|<null>|2023"}));

// True/False are the stored -1/0.
INSTANTIATE_TEST_SUITE_P(
    Booleanos, ResultadosJet,
    ::testing::Values(CasoJet{"SELECT Id FROM Terceros WHERE Es_Cultivador = True ORDER BY Id",
                              "29635200000.0;29635200200.0"},
                      CasoJet{"SELECT Nombre FROM Terceros WHERE Es_Cultivador=false", "Íñigo"},
                      CasoJet{"SELECT Nombre FROM Terceros WHERE Not Es_Cultivador", "Íñigo"},
                      CasoJet{"SELECT Count(*) FROM Terceros WHERE Es_Cultivador AND Peso > 5000", "1"},
                      CasoJet{"SELECT TRUE, False, 5-True, 5 - True", "-1|0|6|6"}));

// #...# literals are dates: the stored ISO text, month first in the m/d/y form.
INSTANTIATE_TEST_SUITE_P(
    Fechas, ResultadosJet,
    ::testing::Values(CasoJet{"SELECT Nombre FROM Terceros WHERE Fecha_Alta = #2023-10-15 00:00:00#", "Ana"},
                      CasoJet{"SELECT Nombre FROM Terceros WHERE Fecha_Alta = #10/15/2023#", "Ana"},
                      CasoJet{"SELECT Nombre FROM Terceros WHERE Fecha_Alta > #10/15/2023#", "Íñigo"},
                      CasoJet{"SELECT Nombre FROM Terceros WHERE Fecha_Alta = # 2023-10-16 08:30 #", "Íñigo"},
                      CasoJet{"SELECT #10/16/2023 8:30:00 PM#, #8:30#, #1/2/23#",
                              "2023-10-16 20:30:00|1899-12-30 08:30:00|2023-01-02 00:00:00"}));

// TOP n is LIMIT n at the end of its own SELECT; DISTINCTROW says nothing.
INSTANTIATE_TEST_SUITE_P(
    Top, ResultadosJet,
    ::testing::Values(CasoJet{"SELECT TOP 2 Peso FROM Terceros ORDER BY Peso DESC", "12500;3000"},
                      CasoJet{"SELECT Nombre FROM Terceros WHERE Peso = (SELECT TOP 1 Peso FROM Terceros "
                              "ORDER BY Peso) ORDER BY Id",
                              "Íñigo"},
                      CasoJet{"SELECT DISTINCTROW TOP 1 Nombre FROM Terceros ORDER BY Id DESC;", "<null>"},
                      CasoJet{"SELECT DISTINCT TOP 1 Campaña FROM Terceros ORDER BY Campaña", "2022"}));

// LIKE takes the dialect's wildcards; a % or _ in the pattern is an ordinary character.
INSTANTIATE_TEST_SUITE_P(
    Like, ResultadosJet,
    ::testing::Values(
        CasoJet{"SELECT Nombre FROM Terceros WHERE Nombre LIKE 'a*'", "Ana"},
        CasoJet{"SELECT Nombre FROM Terceros WHERE Apellido Like '?''Br*'", "Ana"},
        CasoJet{"SELECT Nombre FROM Terceros WHERE Nombre Not Like '*g*' AND Nombre Like 'A?a'", "Ana"},
        CasoJet{"SELECT N FROM Nombres WHERE N LIKE 'ñ*' OR N Like '*Ú' ORDER BY N", "ÑANDÚ;Ñu"},
        CasoJet{"SELECT N FROM Nombres WHERE N LIKE '*b*' ORDER BY N", "árbol;nube"},
        CasoJet{"SELECT N FROM Nombres WHERE N LIKE '*B*' AND N LIKE '__Z*' ORDER BY N", ""},
        CasoJet{"SELECT Nombre FROM Terceros WHERE Nombre LIKE '*' & 'n' & '*' ORDER BY Id", "Ana"},
        CasoJet{"SELECT Nombre FROM Terceros WHERE Nombre LIKE '?' & Mid(Nombre, 2, 1) & '*%' OR Nombre LIKE "
                "Left(Nombre, 1) & '*' & Right(Nombre, 1) ORDER BY Id",
                "Ana;Íñigo"},
        CasoJet{"SELECT Count(*) FROM Terceros WHERE '50%' LIKE '*%'", "3"},
        CasoJet{"SELECT Count(*) FROM Terceros WHERE '500' LIKE '*%'", "0"},
        CasoJet{"SELECT Count(*) FROM Terceros WHERE '5x0' LIKE '5_0' OR 'a*' LIKE 'a[*]'", "3"},
        CasoJet{"SELECT Nombre FROM Terceros WHERE Nombre LIKE '?[ñ]*' OR Nombre LIKE '[?]*'", "Íñigo"},
        CasoJet{"SELECT Count(*) FROM Terceros WHERE 'a\\b' LIKE 'a\\*' AND 'axb' NOT LIKE 'a\\*'", "3"}));

// Arithmetic keeps the dialect's meaning: "/" divides as reals, "\" and Mod round to whole numbers
// first, Mod binds less than * and /.
INSTANTIATE_TEST_SUITE_P(
    Aritmetica, ResultadosJet,
    ::testing::Values(CasoJet{"SELECT 7 Mod 3, 7 \\ 2, 7 / 2, 2 ^ 3", "1|3|3.5|8.0"},
                      CasoJet{"SELECT 10 Mod 2 * 3, 2 + 3 * 4 Mod 5, 5.5 Mod 2", "4|4|0"},
                      CasoJet{"SELECT 5--3, -2 ^ 2, Peso / 1000 FROM Terceros WHERE Id = "
                              "29635200100",
                              "8|-4.0|0.8"}));

// The functions the statements call.
INSTANTIATE_TEST_SUITE_P(
    Funciones, ResultadosJet,
    ::testing::Values(
        CasoJet{"SELECT IIf(Es_Cultivador, 'Sí', 'No') FROM Terceros ORDER BY Id", "Sí;No;Sí"},
        CasoJet{"SELECT IIF(Humedad > 10, 'alta', 'baja') FROM Terceros ORDER BY Id", "alta;baja;baja"},
        CasoJet{"SELECT Nz(Apellido, '-'), Nz(Apellido), Nz(Peso, 0) FROM Terceros ORDER BY Id",
                "O'Brien|O'Brien|12500;-||800;núñez|núñez|3000"},
        CasoJet{"SELECT IsNull(Apellido) FROM Terceros ORDER BY Id", "0;-1;0"},
        CasoJet{"SELECT Count(*) FROM Terceros WHERE IsNull(Nombre) Or Peso < 1000", "2"},
        CasoJet{
            "SELECT Val('0012') + 1, Val(' 3.5x'), Val('12,5'), Val(Null), MAX(Val(Campaña)) FROM Terceros",
            "13.0|3.5|12.0|<null>|2023.0"},
        CasoJet{"SELECT Format(Fecha_Alta, 'dd/mm/yyyy'), Format(Fecha_Alta,'YYYYMMDD') FROM Terceros ORDER "
                "BY Id",
                "15/10/2023|20231015;16/10/2023|20231016;14/10/2023|20231014"},
        CasoJet{
            "SELECT format('15/10/2023','dd/mm/yyyy'), Format(Humedad, '#0.0'), Format(Fecha_Alta, 'hh:nn') "
            "FROM Terceros ORDER BY Id",
            "15/10/2023|12,5|00:00;15/10/2023|<null>|08:30;15/10/2023|9,3|00:00"},
        CasoJet{"SELECT Format(Peso, '###,##0'), Format(Fecha_Alta), Format(Fecha_Alta, 'Short Time'), "
                "Format('0012', '0000') FROM Terceros WHERE Id = 29635200100 OR Id = 29635200000 ORDER BY Id",
                "12.500|15/10/2023|00:00|0012;800|16/10/2023 08:30:00|08:30|0012"},
        CasoJet{"SELECT DateValue('15/10/2023'), DATEVALUE(Fecha_Alta), datevalue('15/10/23'), "
                "DateValue('1/1/2023') "
                "FROM Terceros WHERE Id = 29635200100",
                "2023-10-15 00:00:00|2023-10-16 00:00:00|2023-10-15 00:00:00|2023-01-01 00:00:00"},
        CasoJet{"SELECT Nombre FROM Terceros WHERE Fecha_Alta >= DateValue('15/10/2023') ORDER BY Id",
                "Ana;Íñigo"},
        CasoJet{"SELECT Nombre FROM Terceros WHERE Fecha_Alta = cdate(format('15/10/2023','dd/mm/yyyy'))",
                "Ana"},
        CasoJet{"SELECT CDate('16/10/2023 08:30:00'), Year(Fecha_Alta), Month(Fecha_Alta), Day(Fecha_Alta) "
                "FROM Terceros WHERE Id = 29635200100",
                "2023-10-16 08:30:00|2023|10|16"},
        CasoJet{"SELECT Mid('01100125',4,7), Mid('01100125',3,1), Left(Nombre,2), Right('ñandú',3), "
                "Len('ñandú'), "
                "UCase('ñandú'), LCase('ÑU'), InStr('Abcb','B'), InStr(3, 'Abcb', 'b') FROM Terceros "
                "WHERE Id = 29635200000",
                "00125|1|An|ndú|5|ÑANDÚ|ñu|2|4"},
        CasoJet{
            "SELECT Len(Apellido), Mid(Apellido, 2), UCase(Apellido), Trim('  a b  ') & '|' FROM Terceros "
            "WHERE Id = 29635200100",
            "<null>|<null>|<null>|a b|"},
        CasoJet{"SELECT Now(), Date(), Int(-2.5), Fix(-2.5), CLng(2.5), CStr(12.5), CDbl('12,5')",
                "2023-10-15 10:20:30|2023-10-15 00:00:00|-3.0|-2.0|2|12,5|12.5"}));

// Text compares and sorts as the database did: no case, Spanish order.
INSTANTIATE_TEST_SUITE_P(
    Intercalacion, ResultadosJet,
    ::testing::Values(
        CasoJet{"SELECT N FROM Nombres ORDER BY N", "árbol;nube;nzz;ÑANDÚ;Ñu;Oca;Zeta"},
        CasoJet{"SELECT N FROM Nombres WHERE N = 'ñu' OR N = 'NUBE' ORDER BY N", "nube;Ñu"},
        CasoJet{"SELECT Nombre FROM Terceros WHERE UCase(Nombre) = 'ANA'", "Ana"},
        CasoJet{"SELECT Count(*) FROM Terceros WHERE Trim(Nombre) = 'ana' OR Nombre & '' = 'ÍÑIGO'", "2"},
        CasoJet{"SELECT '-' & N AS M FROM Nombres WHERE N < 'o' ORDER BY M DESC",
                "-Ñu;-ÑANDÚ;-nzz;-nube;-árbol"},
        CasoJet{"SELECT Count(*) FROM Nombres WHERE N > 'n' AND N < 'o'", "4"}));

// ---------------------------------------------------------------------------------------------

TEST_F(BaseJet, ParametrosPasanSinCambio) {
    // The value is bound as a double, like the Id column. Finding Ana shows that "?" is still a
    // parameter after translation.
    EXPECT_EQ(Filas("SELECT Nombre FROM Terceros WHERE Id = ?", 29635200000.0, true), "Ana");
}

// A pattern bound to "?" after LIKE is a pattern of the dialect too.
TEST_F(BaseJet, PatronLikeEnlazado) {
    // "A_a" and "*%" find nothing because _ and % are ordinary characters in the dialect; under
    // SQLite's own LIKE rules "A_a" would match Ana. "?n?" asks for exactly three characters, so
    // it takes Ana and leaves out Íñigo, which has five.
    struct {
        const char* patron;
        const char* esperado;
    } casos[] = {{"a*", "Ana"}, {"*ñ*", "Íñigo"}, {"A_a", ""}, {"*%", ""}, {"?n?", "Ana"}};
    for (const auto& c : casos) {
        // Filas can only bind a double, so this test prepares, binds and reads by itself.
        sqlite3_stmt* st = nullptr;
        // The translator sees only "?" and not the pattern, so the wildcards have to be
        // interpreted when the statement runs, not by rewriting a literal.
        std::string sql = ado::TraducirJet("SELECT Nombre FROM Terceros WHERE Nombre LIKE ? ORDER BY Id");
        ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        // SQLITE_STATIC makes SQLite use the caller's memory without copying it. That holds here
        // because patron points to a string literal, which outlives the statement.
        sqlite3_bind_text(st, 1, c.patron, -1, SQLITE_STATIC);
        // The names are joined without a separator, which is enough while each pattern matches one
        // row at most. The row whose Nombre is Null does not satisfy the LIKE, so the text read is
        // not a null pointer.
        std::string r;
        while (sqlite3_step(st) == SQLITE_ROW) r += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        EXPECT_EQ(r, c.esperado) << c.patron;
    }
}

// The statement the reception runs to park a delivery's growers: "9" & Id written back as a number.
TEST_F(BaseJet, ConcatenacionGuardadaEnColumnaNumerica) {
    // With Peso at 800, 9 & Peso is the text "9800", and the column's numeric affinity turns it
    // into a number when it is stored. The empty result means the UPDATE finished; a failure would
    // give a text starting with "ERROR: ".
    EXPECT_EQ(Filas("UPDATE Terceros Set Peso = 9 & Peso Where Id= 29635200100"), "");
    // A text and a number would both print as 9800, so typeof is what tells them apart.
    EXPECT_EQ(Filas("SELECT Peso, typeof(Peso) FROM Terceros WHERE Id = 29635200100"), "9800|integer");
}

// A runtime error inside a function stops the statement with the runtime's message.
TEST_F(BaseJet, ErroresDeFuncionesLleganComoErrorDeLaSentencia) {
    // The translator has to accept these statements, since an exception from it would escape Filas
    // and fail the test. Plain SQLite gives Null for a division by zero or a remainder by zero;
    // the dialect's operators must give an error instead.
    for (const char* jet : {"SELECT Mid('abc', 0)", "SELECT 7 \\ 0", "SELECT 7 Mod 0",
                            "SELECT CDate('no es fecha')", "SELECT CLng('x')", "SELECT Mid('abc', Null)"}) {
        std::string r = Filas(jet);
        // Searching backwards from position 0 can only match at the start, so this is a "begins
        // with" check.
        EXPECT_EQ(r.rfind("ERROR: ", 0), 0u) << jet << " gave " << r;
        // "ERROR: " takes 7 characters, so a size above 8 demands at least two characters of
        // message; an error with an empty description fails here.
        EXPECT_GT(r.size(), 8u) << jet;
    }
}

// A bracketed name that names nothing is an error, never the text of the name.
TEST_F(BaseJet, NombreEntreCorchetesInexistenteEsUnError) {
    // The control case: the same bracket syntax works when the column exists.
    EXPECT_EQ(Filas("SELECT [Nombre] FROM Terceros WHERE Id = 29635200000"), "Ana");
    // Nombres is a table here, not a column of Terceros. SQLite can take an unknown name in double
    // quotes as a text, and a translation that relied on such quotes could give "Nombres" once for
    // each row instead of failing.
    EXPECT_EQ(Filas("SELECT [Nombres] FROM Terceros").rfind("ERROR: no such column", 0), 0u);
    // The column name lacks its last letter. Taken as a text it would simply differ from 'Ana' and
    // the count would be a believable 0, so the error is the only sign of the mistake.
    EXPECT_EQ(Filas("SELECT Count(*) FROM Terceros WHERE [Terceros.Nombr] = 'Ana'").rfind("ERROR: ", 0), 0u);
}

// Uses no fixture, because TraducirJet works on the text alone and rejects these statements before
// any database is involved.
TEST(TraductorJet, SentenciasMalFormadasSeRechazanConErrorDeSintaxis) {
    // Covers literals, brackets, parentheses and dates left open or closed too often, dates that
    // do not exist (45 is neither a day nor a month), an IIf with two arguments, and a TOP whose
    // count is not a plain number.
    for (const char* jet :
         {"SELECT 'abc", "SELECT \"abc", "SELECT [Nombre FROM T", "SELECT (1 + 2", "SELECT 1 + 2)",
          "SELECT #13/45/2023#", "SELECT #2023-10-15", "SELECT #hola#", "SELECT IIf(a, b) FROM T",
          "SELECT TOP x Nombre FROM T", "SELECT TOP 10 PERCENT Nombre FROM T"}) {
        // The try is inside the loop so that one statement accepted by mistake is recorded and the
        // rest are still checked. An exception of another type is not caught and ends the test.
        try {
            ado::TraducirJet(jet);
            ADD_FAILURE() << "no error for: " << jet;
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, ado::errores::Sintaxis) << jet;
            // The description must contain the whole statement, not just the fragment where the
            // translator stopped.
            EXPECT_NE(e.descripcion.find(jet), std::string::npos) << e.descripcion;
        }
    }
}

// Readable statements stay as written where SQLite says the same.
TEST(TraductorJet, LoQueNoCambiaQuedaComoEstaba) {
    // The comparison is exact, so it also covers what a rewrite could easily disturb: the
    // lower-case "and", the trailing blank after DESC and the final semicolon. Dotted names, "<>"
    // and a quoted text must pass through untouched as well.
    const char* iguales[] = {
        "SELECT * FROM Terceros WHERE Cif_Nif = '12345678Z'",
        "SELECT Count(*) FROM Entregas WHERE Id_Relacion_Entrada <> 0 and Codigo_Centro_Recepcion = '00'",
        "SELECT Balas.Id FROM Balas LEFT JOIN Lotes ON Balas.Id_Lote = Lotes.Id ORDER BY 1 DESC ",
        "SELECT * FROM Autorizados WHERE Id = 29635200000 AND Id_Tercero_Autorizado = 29635200100;",
    };
    for (const char* s : iguales) EXPECT_EQ(ado::TraducirJet(s), s);
}

}  // namespace
