// The shared routines: typed numbers under the Spanish conventions, value conversions of the
// configuration window, combo search by text and by code, communities, the closed-day gate,
// fixed-width fields, the clock number, the party's display name and the loaded-window test.
#include <QComboBox>

#include "PruebaPrograma.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"
#include "ventanas/Eventos.h"
#include "ventanas/Ventana.h"

namespace {

using pruebas::PruebaPrograma;
using namespace vexa;

// Most of the tests run a table of cases: a loop feeds each row to one routine, compares the
// result with the row's expected value and names the row if it fails. The closed-day and
// display-name tests instead go through the shared connection and objects, writing rows or setting
// fields first and then calling a routine that reads them. Two things outlive a single case and
// need care in order: the installed clock, put back when its loop ends, and the fields of
// oTerceros, cleared before each row.
TEST(EsNumeroValido, ConvencionesEspanolas) {
    struct Caso {
        const char* texto;
        bool enteroNoNegativo;
        bool valido;
    };
    const Caso casos[] = {
        // General mode: one decimal comma, or thousands points, but never both.
        {"12,5", false, true},
        {"1.234", false, true},
        {"-3", false, true},
        {"0", false, true},
        {"1.234,5", false, false},
        {"1,2,3", false, false},
        {"1.2.3", false, false},
        {"abc", false, false},
        {"12a", false, false},
        {"", false, false},
        // Non-negative whole numbers: no separator and not below 0.
        {"3", true, true},
        {"0", true, true},
        {"-3", true, false},
        {"2,5", true, false},
        {"2.0", true, false},
        {"1.234", true, false},
        {"abc", true, false},
        {"", true, false},
    };
    for (const auto& c : casos) {
        // Some texts stand in both modes with different answers, so the trace names the mode too:
        // "-3" and "1.234" are valid in general mode and refused as non-negative whole numbers.
        SCOPED_TRACE(std::string("\"") + c.texto + "\" entero=" + (c.enteroNoNegativo ? "si" : "no"));
        EXPECT_EQ(EsNumeroValido(c.texto, c.enteroNoNegativo), c.valido);
    }
}

// A value that counts as a number comes back unchanged, type included; anything else becomes a
// 16-bit 0. "1.234,5" mixes both separators and gives 0, in line with EsNumeroValido, and a date
// gives 0 although it is held as a serial number.
TEST(ValorNumerico, ElValorOCero) {
    EXPECT_EQ(ValorNumerico(vb::Null), vb::Variant(std::int16_t{0}));
    EXPECT_EQ(ValorNumerico(vb::Variant("12,5")), vb::Variant("12,5"));  // a text stays a text
    EXPECT_EQ(ValorNumerico(vb::Variant("x")), vb::Variant(std::int16_t{0}));
    EXPECT_EQ(ValorNumerico(vb::Variant(3.5)), vb::Variant(3.5));
    EXPECT_EQ(ValorNumerico(vb::Variant("1.234,5")), vb::Variant(std::int16_t{0}));
    EXPECT_EQ(ValorNumerico(vb::Variant(vb::DateSerial(2017, 2, 1))), vb::Variant(std::int16_t{0}));
}

// The form of the text follows from which parts the value has: a day alone, a day with a time, or
// a time alone. Text is read day first, so "1/2/2017" is 1 February, and missing seconds are
// written as 00. What is neither a date nor text that reads as one gives Null, even the number 42,
// which could pass for a serial.
TEST(ValorFecha, FechaFechaYHoraOSoloHora) {
    struct Caso {
        const char* nombre;
        vb::Variant valor;
        vb::Variant esperado;
    };
    const vb::Fecha dia = vb::DateSerial(2017, 2, 1);
    // A time is the fraction of a day: 08:05:09 is 29109 seconds, about 0.3369. Added to the whole
    // serial of the day it makes the value with both parts.
    const vb::Fecha hora = vb::TimeSerial(8, 5, 9);
    const Caso casos[] = {
        {"fecha", vb::Variant(dia), vb::Variant("01/02/2017")},
        {"fecha y hora", vb::Variant(vb::Fecha(dia.serial + hora.serial)),
         vb::Variant("01/02/2017 08:05:09")},
        {"hora", vb::Variant(hora), vb::Variant("08:05:09")},
        {"texto de fecha", vb::Variant("1/2/2017"), vb::Variant("01/02/2017")},
        {"texto de fecha y hora", vb::Variant("1/2/2017 8:05"), vb::Variant("01/02/2017 08:05:00")},
        {"nulo", vb::Variant(vb::Null), vb::Variant(vb::Null)},
        {"texto que no es fecha", vb::Variant("mañana"), vb::Variant(vb::Null)},
        {"numero", vb::Variant(42L), vb::Variant(vb::Null)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ValorFecha(c.valor), c.esperado);
    }
}

// The two groups do not overlap: 7 is a date and not numeric, 2 and 5 are numeric and not dates.
// Neighbouring codes can differ, so a range test would not do: 133 is in neither group although
// 134 and 135 are dates, and 21 is not numeric although 16 to 20 are.
TEST(TiposDeCampo, NumericosYFechas) {
    for (long t : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 131}) EXPECT_TRUE(EsCampoNumerico(t)) << t;
    for (long t : {0, 7, 8, 11, 21, 72, 133, 139, 200, 202, 203}) EXPECT_FALSE(EsCampoNumerico(t)) << t;
    for (long t : {7, 134, 135}) EXPECT_TRUE(EsCampoFecha(t)) << t;
    for (long t : {0, 2, 5, 8, 11, 133, 202}) EXPECT_FALSE(EsCampoFecha(t)) << t;
}

// A second comma stays, so "1,2,3" becomes "1.2,3" and does not turn into a longer run of points.
// Text without a comma passes unchanged, and accented letters around the comma are kept whole.
TEST(ComaAPunto, SoloLaPrimeraComa) {
    const std::pair<const char*, const char*> casos[] = {
        {"12,5", "12.5"}, {"1,2,3", "1.2,3"}, {"125", "125"}, {"", ""}, {",5", ".5"}, {"ñ,ú", "ñ.ú"},
    };
    for (const auto& [texto, esperado] : casos) EXPECT_EQ(ComaAPunto(texto), esperado) << texto;
}

// The order of the entries matters: "SEVILLA" begins both entry 0 and entry 1, and the lower index
// wins. The match must start at the first character, so "EVILLA" gives -1 although two entries
// contain it.
TEST(BuscarEnCombo, ExactaSinMayusculasLuegoPorElComienzo) {
    QComboBox combo;
    for (const char* e :
         {"SEVILLA ESTE", "SEVILLA - (41)", "ÁVILA - (05)", "almería - (04)", "MURCIA - (30)"})
        ventanas::AnadirElemento(&combo, e);
    struct Caso {
        const char* texto;
        int indice;
    };
    const Caso casos[] = {
        {"sevilla - (41)", 1},  // equal but for case, although another entry begins with "SEVILLA"
        {"SEVILLA", 0},         // no equal entry: the first that begins with it
        {"ávila - (05)", 2},    // accented capitals compare too
        {"ALMERÍA", 3},        {"murcia - (30)", 4}, {"Z", -1}, {"EVILLA", -1},
    };
    for (const auto& c : casos) EXPECT_EQ(BuscarEnCombo(&combo, c.texto), c.indice) << c.texto;
    QComboBox vacio;
    EXPECT_EQ(BuscarEnCombo(&vacio, "A"), -1);
}

// Codes are compared at their full width, as text and not as numbers: "4" does not find "(04)",
// and "91" does not find "(091)". Callers must therefore pass the leading zeros. An unknown code
// or an empty combo gives -1.
TEST(IndiceComboCodigo, ElCodigoAntesDelParentesisFinal) {
    QComboBox provincias, municipios, vacio;
    for (const char* e : {"ALMERIA - (04)", "SEVILLA - (41)", "(41) SIN CODIGO FINAL", "x41)"})
        ventanas::AnadirElemento(&provincias, e);
    for (const char* e : {"ECIJA - (039)", "SEVILLA - (091)"}) ventanas::AnadirElemento(&municipios, e);

    EXPECT_EQ(IndiceComboCodigo(&provincias, "41"), 1);
    EXPECT_EQ(IndiceComboCodigoBis(&provincias, "41"), 1);
    EXPECT_EQ(IndiceComboCodigo(&provincias, "04"), 0);
    EXPECT_EQ(IndiceComboCodigo(&provincias, "4"), -1);
    EXPECT_EQ(IndiceComboCodigo(&provincias, "99"), -1);
    EXPECT_EQ(IndiceComboCodigo3(&municipios, "091"), 1);
    EXPECT_EQ(IndiceComboCodigo3(&municipios, "91"), -1);
    EXPECT_EQ(IndiceComboCodigo(&vacio, "41"), -1);
    EXPECT_EQ(IndiceComboCodigo3(&vacio, "091"), -1);
}

// The code is neither trimmed nor padded: "9", " 09" and "09 " all miss "09". A miss gives an
// empty text, as the unknown code "20" does.
TEST(DescripcionComunidad, CodigoExactoDeDosCifras) {
    const std::pair<const char*, const char*> casos[] = {
        {"01", "VELMORA"},  {"07", "CASTILLA - LA MANCHA"},
        {"09", "CATALUÑA"}, {"15", "PAIS VASCO"},
        {"19", "MELILLA"},  {"20", ""},
        {"9", ""},          {" 09", ""},
        {"09 ", ""},        {"", ""},
    };
    for (const auto& [codigo, nombre] : casos) EXPECT_EQ(DescripcionComunidad(codigo), nombre) << codigo;
}

// A width of 0 or less gives an empty text, and a text that fills or exceeds the width is cut on
// the right before the alignment is looked at. That is why an unknown alignment "X" returns
// "ABCDE" whole in width 5 but gives nothing for "42", which needs filling. An empty fill means
// spaces and an empty alignment puts the text on the left. A longer fill is repeated and cut: "ab"
// for three places gives "aba". With "0" a sign is not moved, so "-5" becomes "0-5".
TEST(Rellenar, CortaRellenaYAlinea) {
    struct Caso {
        const char* texto;
        long ancho;
        const char* relleno;
        const char* alineacion;
        const char* esperado;
    };
    const Caso casos[] = {
        {"42", 5, "0", "", "00042"},
        {"42", 5, "0", "I", "00042"},  // the fill "0" always goes on the left
        {"ABC", 5, "", "", "ABC  "},
        {"", 8, " ", "", "        "},
        {"", 3, "", "", "   "},
        {"42", 5, "*", "d", "***42"},  // the alignment is read in upper case
        {"42", 5, "*", "i", "42***"},
        {"42", 5, "*", "X", ""},
        {"-5", 3, "0", "", "0-5"},
        {"123456", 5, "0", "", "12345"},  // never cut on the left
        {"ABCDE", 5, "", "X", "ABCDE"},
        {"ABCDEF", 3, " ", "", "ABC"},
        {"ABC", 0, " ", "", ""},
        {"ABC", -2, " ", "", ""},
        // Widths count characters, not bytes.
        {"ÑANDÚ", 7, "", "", "ÑANDÚ  "},
        {"ÑANDÚ", 3, "", "", "ÑAN"},
        {"Ó", 3, "0", "", "00Ó"},
        // A longer fill keeps the field's width.
        {"X", 4, "ab", "", "Xaba"},
        {"X", 4, "ab", "D", "abaX"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + "|" + std::to_string(c.ancho) + "|" + c.relleno + "|" +
                     c.alineacion);
        EXPECT_EQ(Rellenar(c.texto, c.ancho, c.relleno, c.alineacion), c.esperado);
    }
}

// Only spaces are removed, and only from the end: in "GIN\t " the space goes and the tab stays,
// because the cut stops at the first other character.
TEST(RecortarDerecha, SoloBlancosFinales) {
    const std::pair<const char*, const char*> casos[] = {
        {"  GIN  ", "  GIN"}, {"   ", ""},         {"", ""},
        {"GIN", "GIN"},       {"GIN\t ", "GIN\t"}, {"DESMOTADORA Ñ ", "DESMOTADORA Ñ"},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(RecortarDerecha(texto), esperado) << "[" << texto << "]";
}

// The number is the count of hundredths of a second since 1 May 2017. Noon and a quarter second on
// that day is 43200.25 s, hence 4320025. 15 October 2023 at 10:00 is 2358 days and 36000 s later,
// or 203767200 s, hence 20376720000, which no longer fits a 32-bit integer.
TEST(GenerarNumeroUnico, SegundosDesdeMayo2017YCentesimas) {
    struct Caso {
        vb::Fecha momento;
        double numero;
    };
    const vb::Fecha mayo = vb::DateSerial(2017, 5, 1);
    // The last row adds 0.07 s, which the serial cannot hold exactly; cutting instead of rounding
    // could give 6 hundredths where 7 are expected.
    const Caso casos[] = {
        {vb::Fecha(mayo.serial + 43200.25 / 86400.0), 4320025.0},
        {vb::Fecha(vb::DateSerial(2023, 10, 15).serial + 10.0 / 24.0), 20376720000.0},
        {vb::Fecha(vb::DateSerial(2023, 10, 15).serial + (36000.0 + 0.07) / 86400.0), 20376720007.0},
    };
    for (const auto& c : casos) {
        vb::InstalarReloj(std::make_shared<vb::RelojFijo>(c.momento));
        EXPECT_DOUBLE_EQ(GenerarNumeroUnico(), c.numero);
    }
    // The clock is shared by the whole run, so the fixed one is taken out here. Left in place,
    // later tests in the same process would still read October 2023. The loop uses EXPECT, which
    // does not leave the test, so a mismatch does not skip this line.
    vb::InstalarReloj(nullptr);
}

// ---------------------------------------------------------------- with the gin database

class DiaCerradoPrueba : public PruebaPrograma {
protected:
    // Writes the row straight into the table, without going through oCierreDelDia, so the routines
    // can only learn of it by reading the database.
    void Cerrar(vb::Fecha dia) {
        vexa::ConexionBD->Execute("INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre) VALUES (?, ?)",
                                  {vb::Variant(++id), vb::Variant(dia)});
    }
    // Raised before each insert, so the first close has Id 1. GoogleTest builds a new fixture
    // object for each test, which starts the count again.
    double id = 0;
};

// Without any close the read returns false and every date tried counts as open, even one in 1990.
TEST_F(DiaCerradoPrueba, SinCierresNingunDiaEstaCerrado) {
    vb::Fecha f = vb::DateSerial(2000, 1, 1);
    EXPECT_FALSE(LeerFechaUltimoCierre(f));
    EXPECT_EQ(f, vb::DateSerial(2000, 1, 1));  // left as it was
    for (vb::Fecha d :
         {vb::DateSerial(1990, 1, 1), vb::DateSerial(2023, 10, 15), vb::DateSerial(2099, 12, 31)})
        EXPECT_FALSE(DiaCerrado(d));
}

TEST_F(DiaCerradoPrueba, HastaElUltimoCierreInclusive) {
    Cerrar(vb::DateSerial(2023, 10, 10));
    // The latest close was written with a time; the gate compares its day.
    Cerrar(vb::Fecha(vb::DateSerial(2023, 10, 12).serial + 0.75));
    // Inserted last and with the highest Id, but for an earlier day: the latest close has to be
    // found by its date. Taking the last row would give the 11th instead of the 12th.
    Cerrar(vb::DateSerial(2023, 10, 11));

    vb::Fecha ultimo;
    ASSERT_TRUE(LeerFechaUltimoCierre(ultimo));
    EXPECT_EQ(ultimo, vb::DateSerial(2023, 10, 12));

    const vb::Fecha diez = vb::TimeSerial(10, 0, 0);
    struct Caso {
        const char* nombre;
        vb::Fecha fecha;
        bool cerrado;
    };
    const Caso casos[] = {
        {"el dia del ultimo cierre", vb::DateSerial(2023, 10, 12), true},
        {"el dia anterior", vb::DateSerial(2023, 10, 11), true},
        {"mucho antes", vb::DateSerial(2017, 5, 1), true},
        {"el dia siguiente", vb::DateSerial(2023, 10, 13), false},
        {"ese mismo dia a las diez", vb::Fecha(vb::DateSerial(2023, 10, 12).serial + diez.serial), false},
    };
    // The date passed in keeps its time when compared with the day of the last close. The 12th at
    // ten lies 10/24 after that day's midnight and counts as open, while the plain 12th is closed.
    // A caller asking about a day as such must pass it without a time.
    for (const auto& c : casos) EXPECT_EQ(DiaCerrado(c.fecha), c.cerrado) << c.nombre;
}

TEST_F(DiaCerradoPrueba, UnCierreNuevoCuentaDesdeLaLlamadaSiguiente) {
    Cerrar(vb::DateSerial(2023, 10, 10));
    // This first call matters: if the gate remembered the 10th from here, the same question after
    // the second close would still be answered false.
    EXPECT_FALSE(DiaCerrado(vb::DateSerial(2023, 10, 14)));
    // Another workstation closes more days on the same file.
    Cerrar(vb::DateSerial(2023, 10, 14));
    EXPECT_TRUE(DiaCerrado(vb::DateSerial(2023, 10, 14)));
    // After the call the shared object holds the newest close, so code that reads it next sees the
    // 14th.
    EXPECT_EQ(vb::CDate(oCierreDelDia->FechaCierre()), vb::DateSerial(2023, 10, 14));
}

using NombreTerceroPrueba = PruebaPrograma;

// The name comes from the current fields of oTerceros, and the first character of the CIF/NIF
// picks the form. A digit or X gives surnames, comma and first name; B in either case, or no
// CIF/NIF at all, gives only the first field and ignores the other two. Each part is trimmed, but
// the space between the surnames stays when the second is empty: "GARCIA , ANA". The flag decides
// only the space after the comma.
TEST_F(NombreTerceroPrueba, EmpresaOApellidosYNombre) {
    struct Caso {
        const char* cifNif;
        const char* primero;
        const char* segundo;
        const char* nombre;
        bool espacio;
        const char* esperado;
    };
    const Caso casos[] = {
        {"00000023T", "GARCIA", "LOPEZ", "ANA", true, "GARCIA LOPEZ, ANA"},
        {"00000023T", "GARCIA", "LOPEZ", "ANA", false, "GARCIA LOPEZ,ANA"},
        {"00000023T", "GARCIA", "", "ANA", true, "GARCIA , ANA"},
        {"X0000023T", "  GARCIA ", " LOPEZ ", " ANA ", true, "GARCIA LOPEZ, ANA"},
        {"B12345678", " COOPERATIVA DEL SUR ", "", "", true, "COOPERATIVA DEL SUR"},
        {"b12345678", "COOPERATIVA", "X", "Y", true, "COOPERATIVA"},
        {"", "SIN CIF", "X", "Y", true, "SIN CIF"},
    };
    for (const auto& c : casos) {
        oTerceros->LimpiarCampos();
        oTerceros->CifNif(c.cifNif);
        oTerceros->PrimerApellidoRazonSocial(c.primero);
        oTerceros->SegundoApellido(c.segundo);
        oTerceros->Nombre(c.nombre);
        EXPECT_EQ(NombreTercero(c.espacio), c.esperado) << c.cifNif << " " << c.primero;
    }
}

// The window is looked up by its object name in any case, so a plain Ventana with that name is
// enough.
TEST(FormularioCargado, CargadaVisibleUOcultaPorSuNombre) {
    ventanas::Ventana f;
    f.setObjectName("frmTerceros");
    EXPECT_FALSE(FormularioCargado("FRMTERCEROS"));  // not loaded yet
    f.Load();
    EXPECT_TRUE(FormularioCargado("FRMTERCEROS"));
    EXPECT_TRUE(FormularioCargado("frmterceros"));
    EXPECT_FALSE(f.isVisible());  // loaded but hidden counts
    EXPECT_FALSE(FormularioCargado("frmContratos"));
    // The object still exists after this, but it no longer counts: being loaded decides, not being
    // constructed.
    f.Unload();
    EXPECT_FALSE(FormularioCargado("frmTerceros"));
}

}  // namespace
