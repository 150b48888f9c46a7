// Values from users and files reach a statement only through the literal helpers.
#include "BaseTemporal.h"
#include "ado/Literales.h"
#include "vb/Conversion.h"

using namespace pruebas_ado;

namespace {

// Checks the helpers that turn values into SQL literals, first by their exact output and then
// inside real statements. Null becomes the bare word Null, and a value that does not fit a number
// or date helper raises TiposNoCoinciden, so no text is produced for it. The fixture further down
// joins the literals into queries on a small table, which shows that the engine reads them back as
// the intended value. This constant and the next add up to the date 2023-10-15 10:11:12.
constexpr double k15Oct2023 = 45214;
// Time of day as a fraction of a day: 36672 seconds / 86400 is about 0.4244.
constexpr double k101112 = (10 * 3600 + 11 * 60 + 12) / 86400.0;

// Each inner quote is doubled and one pair goes around the whole, so two quotes become six. A
// number passed as text takes the decimal comma, which is why 12.5 gives '12,5'; numeric
// comparisons need SqlNumero instead.
TEST(Literales, SqlTextoDoblaLasComillas) {
    struct Caso {
        vb::Variant valor;
        const char* esperado;
    } casos[] = {
        {vb::Variant("abc"), "'abc'"},     {vb::Variant("O'Brien"), "'O''Brien'"},
        {vb::Variant("''"), "''''''"},     {vb::Variant(""), "''"},
        {vb::Variant("ñandú"), "'ñandú'"}, {vb::Variant(vb::Null), "Null"},
        {vb::Variant(12.5), "'12,5'"},
    };
    for (const auto& c : casos) EXPECT_EQ(ado::SqlTexto(c.valor), c.esperado);
    EXPECT_EQ(ado::SqlTexto(std::string_view("a'b")), "'a''b'");
}

// Text may use a comma or a point, but the output has a point, since a comma would separate two
// SQL values. Binary noise is rounded away: 0.1 + 0.2 gives 0.3, and the float 12.3 shows no extra
// digits. Moneda counts ten-thousandths, so 12345 is 1.2345.
TEST(Literales, SqlNumeroEscribePuntoDecimalSinExponenteNiGrupos) {
    struct Caso {
        vb::Variant valor;
        const char* esperado;
    } casos[] = {
        {vb::Variant(12L), "12"},
        {vb::Variant(12.5), "12.5"},
        {vb::Variant("12,5"), "12.5"},
        {vb::Variant("12.5"), "12.5"},
        {vb::Variant(" -3 "), "-3"},
        {vb::Variant(29635200000.0), "29635200000"},
        {vb::Variant(929635200000.0), "929635200000"},
        {vb::Variant(0.1 + 0.2), "0.3"},
        {vb::Variant(12.3f), "12.3"},
        {vb::Variant(std::uint8_t{7}), "7"},
        {vb::Variant(vb::Moneda{12345}), "1.2345"},
        {vb::Variant(true), "-1"},
        {vb::Variant(-0.0), "0"},
        {vb::Variant(vb::Null), "Null"},
    };
    for (const auto& c : casos) EXPECT_EQ(ado::SqlNumero(c.valor), c.esperado) << vb::Texto(c.valor);
}

// The whole text must be a number, so a valid start such as "1;" is not enough. A default Variant
// is refused too, unlike Null, and so is a date.
TEST(Literales, SqlNumeroRechazaLoQueNoEsUnNumero) {
    for (const vb::Variant& v :
         {vb::Variant("1; DROP TABLE T"), vb::Variant("abc"), vb::Variant(""), vb::Variant("1 OR 1=1"),
          vb::Variant(), vb::Variant(vb::Fecha(k15Oct2023))}) {
        EXPECT_EQ(NumeroDeError([&] { ado::SqlNumero(v); }), vb::errores::TiposNoCoinciden) << vb::Texto(v);
    }
}

// A date without a time gets midnight. 31/02/2023 is refused because that day does not exist, and
// a plain number such as 5 is not taken as a date.
TEST(Literales, SqlFechaEscribeLaFormaIsoEntreAlmohadillas) {
    EXPECT_EQ(ado::SqlFecha(vb::Variant(vb::Fecha(k15Oct2023 + k101112))), "#2023-10-15 10:11:12#");
    EXPECT_EQ(ado::SqlFecha(vb::Variant("15/10/2023")), "#2023-10-15 00:00:00#");
    EXPECT_EQ(ado::SqlFecha(vb::Variant("2023-10-15 10:11:12")), "#2023-10-15 10:11:12#");
    EXPECT_EQ(ado::SqlFecha(vb::Variant(vb::Null)), "Null");
    for (const vb::Variant& v : {vb::Variant("abc"), vb::Variant("31/02/2023"),
                                 vb::Variant("#1/1/2023# OR 1=1"), vb::Variant(5L), vb::Variant()})
        EXPECT_EQ(NumeroDeError([&] { ado::SqlFecha(v); }), vb::errores::TiposNoCoinciden) << vb::Texto(v);
}

class LiteralesEnSentencias : public BaseTemporal {
protected:
    void SetUp() override {
        BaseTemporal::SetUp();
        cx.EjecutarNativo(
            "CREATE TABLE T (Id DOUBLE PRIMARY KEY, Nombre TEXT(50), Fecha DATETIME);"
            "INSERT INTO T VALUES (1, 'x', '2023-10-15 10:11:12'), (2, 'O''Brien', '2023-10-14 00:00:00')");
    }
};

TEST_F(LiteralesEnSentencias, InyeccionesNoEncuentranNadaNiCambianNada) {
    for (const char* ataque :
         {"x'); DROP TABLE T; --", "' OR '1'='1", "x' OR 'a'='a", "'; DELETE FROM T; --", "x\\' OR 1=1 --"}) {
        SCOPED_TRACE(ataque);
        ado::Recordset rs;
        // The text stays inside one literal, so it is compared as a name and matches no row. Row 1
        // holds the previous round's string by then, but the strings all differ.
        rs.Open("SELECT * FROM T WHERE Nombre = " + ado::SqlTexto(std::string_view(ataque)), cx);
        EXPECT_TRUE(rs.Eof());
        EXPECT_EQ(Contar("T"), 2);
        // Written and read back, the text is kept as typed.
        cx.Execute("UPDATE T SET Nombre = " + ado::SqlTexto(std::string_view(ataque)) + " WHERE Id = 1");
        EXPECT_EQ(Crudo("SELECT Nombre FROM T WHERE Id = 1"), ataque);
        // Row 2 is untouched, so the WHERE after the literal still applied; a "--" that escaped
        // its quotes would have cut it off.
        EXPECT_EQ(Crudo("SELECT Nombre FROM T WHERE Id = 2"), "O'Brien");
    }
    ado::Recordset rs;
    rs.Open("SELECT Id FROM T WHERE Nombre = " + ado::SqlTexto(vb::Variant("O'Brien")), cx);
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(LiteralesEnSentencias, NumerosYFechasEncuentranSuFila) {
    ado::Recordset rs;
    // The comma text "2,0" has to reach the statement as the number 2 to match the key.
    rs.Open("SELECT Nombre FROM T WHERE Id = " + ado::SqlNumero(vb::Variant("2,0")), cx);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["Nombre"], vb::Variant("O'Brien"));
    rs.Open("SELECT Id FROM T WHERE Fecha = " + ado::SqlFecha(vb::Variant(vb::Fecha(k15Oct2023 + k101112))),
            cx);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["Id"], vb::Variant(1.0));
    // The literal means midnight on the 15th, so the row at 10:11:12 that day is left out and only
    // the one from the 14th is found.
    rs.Open("SELECT Id FROM T WHERE Fecha < " + ado::SqlFecha(vb::Variant("15/10/2023")), cx);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs["Id"], vb::Variant(2.0));
}

}  // namespace
