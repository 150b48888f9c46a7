// The library's CIF/NIF rule: which texts pass, the first reason of a refusal, and the notice.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "datos/CifNif.h"

namespace {

using vexadat::CompruebaCIFNIF;
using vexadat::MotivoRechazoCIFNIF;

// Each row goes through both functions: an empty motivo means the text passes, and CompruebaCIFNIF
// must return true exactly then. Where a text breaks more than one rule, the row fixes which
// reason comes first.
TEST(CifNif, AceptaORechazaConElPrimerMotivo) {
    struct Caso {
        const char* texto;
        bool exigirEmpresa;
        const char* motivo;  // "" when acceptable
    };
    // A personal code takes its letter from the number modulo 23: 12345678 leaves 14, which is Z.
    // A leading Y counts as 1, so Y1234567 becomes 11234567, leaves 10 and takes X. For A1234567,
    // doubling the odd places and adding their digits gives 2+6+1+5, the even places give 2+4+6,
    // and the total 26 needs 4 to reach 30. The company requirement is judged last: 00000023R
    // still fails on its control letter.
    const Caso casos[] = {
        {"00000023T", false, ""},
        {"0000023T", false, ""},  // zero-filled to eight digits
        {"K0000023T", false, ""},
        {"K00000023T", false, "Longitud Incorrecta."},
        {"Y1234567X", false, ""},
        {"12345678Z", false, ""},
        {"00000023t", false, ""},  // the control letter is upper-cased first
        {"00000023R", false, "Dígito de control no cumple el algoritmo."},
        {"123456789T", false, "Longitud Incorrecta."},
        {"K123456T", false, "Longitud Incorrecta."},
        {"00000023", false, "No se ha introducido el último dígito de control."},
        {"L12A4567T", false, "CIF/NIF incorrecto."},
        {"X12", false, "No se ha introducido el último dígito de control."},
        {"XA", false, "Longitud Incorrecta."},
        {"X1234567890123Q", false, "Longitud Incorrecta."},
        {"X1234567A", false, "Dígito de control no cumple el algoritmo."},
        {"A12345674", false, ""},
        {"A12345678", false, "Dígito de control no cumple el algoritmo."},
        {"A1234567Z", false, "Dígito de control no cumple el algoritmo."},
        {"A1234567D", false, "Dígito de control no cumple el algoritmo."},  // A takes a digit
        {"a123456789012", false, "NIF con longitud incorrecta."},
        {"A1234567", false, "NIF con longitud incorrecta."},
        {"A12B45678", false, "Se han introducido caracteres intermedios."},
        {"P0000000J", false, ""},
        {"T0000000J", false, "El primer caracter no corresponde a una forma jurídica."},
        {"I0000000J", false, "El primer caracter no corresponde a una forma jurídica."},
        {"00000023T ", false, ""},  // blanks around the code are trimmed
        {" 00000023T", false, ""},
        {" T ", false, "El CIF/NIF debe tener algún dígito y una letra."},
        {"0000 023T", false, "El CIF/NIF no puede contener espacios en blanco."},
        {"", false, "El CIF/NIF debe tener algún dígito y una letra."},
        {"T", false, "El CIF/NIF debe tener algún dígito y una letra."},
        {"00000023T", true, "No corresponde a una empresa (no es un CIF)."},
        {"A12345674", true, ""},
        {"00000023R", true, "Dígito de control no cumple el algoritmo."},
    };
    for (const auto& c : casos) {
        // The quotes make blanks visible in the trace, since some rows differ only by a leading or
        // trailing one.
        SCOPED_TRACE(std::string("\"") + c.texto + "\"" + (c.exigirEmpresa ? " exigiendo empresa" : ""));
        EXPECT_EQ(MotivoRechazoCIFNIF(c.texto, c.exigirEmpresa), c.motivo);
        // The second argument is false, so these refusals ask for no notice.
        EXPECT_EQ(CompruebaCIFNIF(c.texto, false, c.exigirEmpresa), std::string(c.motivo).empty());
    }
}

TEST(CifNif, ElAvisoSoloSeMuestraSiSePideYHayRechazo) {
    std::vector<std::string> mostrados;
    // The handler holds a reference to the local mostrados, so it must not be called once this
    // test has returned.
    vexadat::InstalarAvisoCifNif([&](const std::string& mensaje) { mostrados.push_back(mensaje); });
    EXPECT_FALSE(CompruebaCIFNIF("00000023R", false, false));
    EXPECT_TRUE(mostrados.empty());
    EXPECT_TRUE(CompruebaCIFNIF("00000023T", true, false));
    EXPECT_TRUE(mostrados.empty());
    EXPECT_FALSE(CompruebaCIFNIF("00000023R", true, false));
    // An assertion, not an expectation: reading mostrados[0] from an empty vector would be
    // undefined.
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0], "Dígito de control no cumple el algoritmo.");
    // Uninstalling drops the reference to mostrados and sets up the last check, where a notice is
    // requested with no handler.
    vexadat::InstalarAvisoCifNif(nullptr);
    EXPECT_FALSE(CompruebaCIFNIF("00000023R", true, false));  // nothing installed: the result alone
}

TEST(CifNif, EsEmpresa) {
    // The leading letter decides, after trimming and in either case. Length and control are not
    // checked, so J1 passes, and an empty text counts as a company.
    const std::pair<const char*, bool> casos[] = {
        {"", true},           {"a1234", true},      {"V12345678", true}, {"J1", true},
        {"K0000023T", false}, {"00000023T", false}, {"ñ1", false},       {"P0000000J", true},
        {"I1234567", false},  {"Y1234567X", false}, {" w1", true},
    };
    for (const auto& [texto, empresa] : casos)
        EXPECT_EQ(vexadat::CompruebaEsEmpresaCIFNIF(texto), empresa) << texto;
}

}  // namespace
