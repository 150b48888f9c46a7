// The program's CIF/NIF check: valid and refused NIF, prefixed NIF, company and entity CIF with the
// control letter and the control digit, each refusal with its exact message, and the form-letter tests;
// and both checks side by side on the national forms, with the form a party's code is stored in.
#include <gtest/gtest.h>

#include <memory>

#include "datos/CifNif.h"
#include "shell/basCifNif.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUIGuion.h"

namespace {

using namespace vexa;

class CifNif : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_shared<ventanas::ServicioUIGuion>();
        ui->AceptarAvisosSinRespuesta(true);
        ventanas::InstalarUI(ui);
    }
    void TearDown() override {
        EXPECT_TRUE(ui->Fallos().empty());
        ventanas::InstalarUI(nullptr);
    }
    std::shared_ptr<ventanas::ServicioUIGuion> ui;
};

const std::string S(SeparadorCifNif);
const std::string PrimerCaracterT =
    "* Primer carácter [T] no corresponde a" + S + "  una clave de forma jurídica ni clase de Entidad.";

std::string Aviso(const std::string& etiqueta, const std::string& t, const std::string& motivos) {
    return etiqueta + " (" + t + ") no parece correcto, debido a:" + S + motivos;
}

TEST_F(CifNif, CadaFormaConSuMensajeExacto) {
    struct Caso {
        std::string texto;
        bool valido;
        std::string mensaje;  // empty: no box
    };
    const std::string blancos = "No deben introducirse espacios en blanco en el CIF/NIF";
    const Caso casos[] = {
        // NIF: eight digits and the letter of the number modulo 23.
        {"00000023T", true, ""},
        {"00000023t", true, ""},
        {"00000023T ", true, ""},  // blanks around the code are trimmed
        {" 00000023T", true, ""},
        {"12345678Z", true, ""},
        {"0000023T", true, ""},  // a shorter number counts as zero-filled to eight digits
        {"23T", true, ""},
        {"0000 0023T", false, blancos},
        {"   ", false, ""},  // nothing but blanks is an empty code
        {"00000023R", false, Aviso("NIF", "00000023R", "* No cumplir el algoritmo.")},
        {"00000023", false, Aviso("NIF", "00000023", "* Carecer de último dígito de control.")},
        {"00000023 ", false, Aviso("NIF", "00000023", "* Carecer de último dígito de control.")},
        {"1234567890T", false, Aviso("NIF", "1234567890T", "* El NIF no tiene 8 dígitos.")},
        // NIF with a K, L, M, X, Y or Z prefix: seven digits and the letter; Y and Z count as 1 and 2.
        {"K0000023T", true, ""},
        {"X0000023T", true, ""},
        {"m0000023t", true, ""},
        {"Y1234567X", true, ""},
        {"Z1234567R", true, ""},
        {"Y1234567L", false, Aviso("NIF", "Y1234567L", "* No cumplir el algoritmo.")},
        {"K00000023T", false, Aviso("NIF", "K00000023T", "* El NIF no tiene 7 dígitos.")},
        {"K0000023", false,
         Aviso("NIF", "K0000023", "* Carecer de último dígito de control.* No cumplir el algoritmo.")},
        {"X0000023R", false, Aviso("NIF", "X0000023R", "* No cumplir el algoritmo.")},
        // CIF: letter, seven digits and the control: a digit for A, B, E and H, a letter for N, P, Q, R,
        // S and W, either for the others.
        {"A00000000", true, ""},
        {"B00000018", true, ""},
        {"v0000001h", true, ""},
        {"V00000018", true, ""},
        {"P0000000J", true, ""},
        {"A0000000J", false,
         Aviso("CIF", "A0000000J", "* Llevar letra de control donde corresponde un dígito.")},
        {"B0000001H", false,
         Aviso("CIF", "B0000001H", "* Llevar letra de control donde corresponde un dígito.")},
        {"Q00000018", false,
         Aviso("CIF", "Q00000018", "* Llevar dígito de control donde corresponde una letra.")},
        {"B0000001", false, Aviso("CIF", "B0000001", "* El CIF no tiene 8 dígitos.")},
        {"B000001H", false, Aviso("CIF", "B000001H", "* El CIF no tiene 7 dígitos.")},
        {"B00000017", false, Aviso("CIF", "B00000017", "* No cumplir el algoritmo.")},
        {"B0000001J", false,
         Aviso("CIF", "B0000001J",
               "* Llevar letra de control donde corresponde un dígito.* No cumplir el algoritmo.")},
        {"P0000000T", false, Aviso("CIF", "P0000000T", "* No cumplir el algoritmo.")},
        // A first letter of no form: judged as a NIF, under the mixed label.
        {"T0000000J", false, Aviso("CIF/NIF", "T0000000J", PrimerCaracterT + "* No cumplir el algoritmo.")},
        {"T0000000T", false, Aviso("CIF/NIF", "T0000000T", PrimerCaracterT)},
        {"I0000000J", false,
         Aviso("CIF/NIF", "I0000000J",
               "* Primer carácter [I] no corresponde a" + S +
                   "  una clave de forma jurídica ni clase de Entidad.* No cumplir el algoritmo.")},
        {"A12B4567C", false,
         Aviso("CIF/NIF", "A12B4567C", "* Existir caracteres intermedios (no numéricos)")},
        {"0000-023T", false,
         Aviso("CIF/NIF", "0000-023T", "* Existir caracteres intermedios (no numéricos)")},
        // A single letter is refused with a reason, never fails.
        {"B", false, Aviso("CIF", "B", "* El CIF no tiene 8 dígitos.")},
        {"k", false, Aviso("NIF", "K", "* Carecer de último dígito de control.* El NIF no tiene 7 dígitos.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE("[" + c.texto + "]");
        ui->OlvidarInteracciones();
        EXPECT_EQ(ValidarCifNif(c.texto, true), c.valido);
        const auto mensajes = ui->Mensajes();
        if (c.mensaje.empty()) {
            EXPECT_TRUE(mensajes.empty());
            continue;
        }
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_EQ(mensajes[0].texto, c.mensaje);
        EXPECT_EQ(mensajes[0].estilo, ventanas::vbCritical + ventanas::vbOKOnly);
        EXPECT_EQ(mensajes[0].titulo, "VEXADesmotadora");

        // Without the box the result is the same and nothing is shown.
        ui->OlvidarInteracciones();
        EXPECT_EQ(ValidarCifNif(c.texto, false), c.valido);
        EXPECT_TRUE(ui->Mensajes().empty());
    }
}

TEST_F(CifNif, ElTextoVacioSeRechazaSinAviso) {
    EXPECT_FALSE(ValidarCifNif("", true));
    EXPECT_FALSE(ValidarCifNif("", false));
    EXPECT_FALSE(ValidarCifNif("  ", true));
    EXPECT_TRUE(ui->Interacciones().empty());
}

TEST_F(CifNif, DetalleDiceSiEsDeSociedad) {
    bool sociedad = false;
    EXPECT_TRUE(ValidarCifNifDetalle("B00000018", sociedad, false));
    EXPECT_TRUE(sociedad);
    EXPECT_TRUE(ValidarCifNifDetalle("00000023T", sociedad, false));
    EXPECT_FALSE(sociedad);
    EXPECT_FALSE(ValidarCifNifDetalle("B00000017", sociedad, false));
    EXPECT_TRUE(sociedad);
}

TEST(CalcularDigitoCif, SieteDigitosPublicados) {
    const std::pair<const char*, const char*> casos[] = {
        {"0000000", "0"}, {"0000001", "8"}, {"00000018", "8"}, {"1234567", "4"}, {"5891234", "6"},
        {"9999999", "7"}, {"000000", ""},   {"12a4567", ""},   {"", ""},
    };
    for (const auto& [digitos, control] : casos) EXPECT_EQ(CalcularDigitoCif(digitos), control) << digitos;
}

TEST(FormaJuridica, SociedadYEntidad) {
    struct Caso {
        const char* texto;
        bool sociedad;
        bool entidad;
    };
    const Caso casos[] = {
        {"", true, true},
        {"B12345678", true, true},
        {"b12345678", true, true},
        {"J1234567", true, true},
        {"V1234567", true, true},
        {"P1234567", true, true},
        {"Q1234567", true, true},
        {"S1234567", true, true},
        {" n1234567", true, true},
        {"I1234567", false, false},
        {"K1234567L", false, false},
        {"Y1234567X", false, false},
        {"X0000023T", false, false},
        {"00000023T", false, false},
        {"ñ", false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(EsCifSociedad(c.texto), c.sociedad) << c.texto;
        EXPECT_EQ(EsCifEntidad(c.texto), c.entidad) << c.texto;
    }
}

// Each national form and each fault of the former letter sets, through both checks: the record classes'
// rule (CompruebaCIFNIF), the program's (ValidarCifNif), the form tests, and the form a national
// party's code is stored in.
TEST(CifNifNacional, AmbasComprobacionesDicenLoMismo) {
    struct Caso {
        const char* texto;
        bool valido;    // by both checks
        bool sociedad;  // EsCifSociedad, EsCifEntidad and CompruebaEsEmpresaCIFNIF alike
        const char* guardado;
    };
    const Caso casos[] = {
        // DNI: eight digits and the letter; a shorter number is zero-filled, checked and stored so.
        {"12345678Z", true, false, "12345678Z"},
        {"1234567L", true, false, "01234567L"},
        {"01234567L", true, false, "01234567L"},
        {"1234567l", true, false, "01234567L"},
        {"1234567A", false, false, "01234567A"},
        {"123456789Z", false, false, "123456789Z"},
        {"12345678", false, false, "12345678"},
        // NIE: X, Y or Z for 0, 1 or 2, seven digits and the letter.
        {"X1234567L", true, false, "X1234567L"},
        {"Y1234567X", true, false, "Y1234567X"},
        {"z1234567r", true, false, "Z1234567R"},
        {"Y1234567L", false, false, "Y1234567L"},
        {"X1234567A", false, false, "X1234567A"},
        {"X12", false, false, "X12"},
        {"X01234567L", false, false, "X01234567L"},
        // K, L and M: seven digits and the letter.
        {"K1234567L", true, false, "K1234567L"},
        {"M1234567L", true, false, "M1234567L"},
        {"L1234567T", false, false, "L1234567T"},
        {"K01234567L", false, false, "K01234567L"},
        // CIF: the control of 1234567 is 4, or D as a letter.
        {"B12345674", true, true, "B12345674"},
        {"A12345674", true, true, "A12345674"},
        {"E12345674", true, true, "E12345674"},
        {"H12345674", true, true, "H12345674"},
        {"B12345675", false, true, "B12345675"},
        {"B1234567Z", false, true, "B1234567Z"},
        {"B1234567D", false, true, "B1234567D"},  // B takes a digit
        {"B1234567", false, true, "B1234567"},
        {"B123456745", false, true, "B123456745"},
        {"N1234567D", true, true, "N1234567D"},
        {"P1234567D", true, true, "P1234567D"},
        {"Q1234567D", true, true, "Q1234567D"},
        {"R1234567D", true, true, "R1234567D"},
        {"S1234567D", true, true, "S1234567D"},
        {"W1234567D", true, true, "W1234567D"},
        {"P12345674", false, true, "P12345674"},  // P takes a letter
        {"C1234567D", true, true, "C1234567D"},
        {"D12345674", true, true, "D12345674"},
        {"F1234567D", true, true, "F1234567D"},
        {"G12345674", true, true, "G12345674"},
        {"J1234567D", true, true, "J1234567D"},
        {"J12345674", true, true, "J12345674"},
        {"U1234567D", true, true, "U1234567D"},
        {"V12345674", true, true, "V12345674"},
        {"I1234567D", false, false, "I1234567D"},  // no form letter any more
        {"T1234567L", false, false, "T1234567L"},
        // Blanks around the code are removed before the check and the save; inside, refused.
        {" B12345674 ", true, true, "B12345674"},
        {"12345678Z ", true, false, "12345678Z"},
        {" 1234567L", true, false, "01234567L"},
        {"1234 5678Z", false, false, "1234 5678Z"},
        {"", false, true, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string("[") + c.texto + "]");
        EXPECT_EQ(vexadat::CompruebaCIFNIF(c.texto, false, false), c.valido);
        EXPECT_EQ(ValidarCifNif(c.texto, false), c.valido);
        EXPECT_EQ(EsCifSociedad(c.texto), c.sociedad);
        EXPECT_EQ(EsCifEntidad(c.texto), c.sociedad);
        EXPECT_EQ(vexadat::CompruebaEsEmpresaCIFNIF(c.texto), c.sociedad);
        EXPECT_EQ(CifNifGuardado(c.texto, false), c.guardado);
        // A foreign code only loses the blanks around it.
        EXPECT_EQ(CifNifGuardado(c.texto, true), vb::Trim(c.texto));
    }
}

TEST(ContieneTexto, SubcadenaExacta) {
    EXPECT_TRUE(ContieneTexto("B", "ABC"));
    EXPECT_FALSE(ContieneTexto("b", "ABC"));  // case counts
    EXPECT_TRUE(ContieneTexto("BC", "ABC"));
    EXPECT_FALSE(ContieneTexto("CD", "ABC"));
    EXPECT_TRUE(ContieneTexto("", "ABC"));
    EXPECT_FALSE(ContieneTexto("", ""));
    EXPECT_TRUE(EsDigito("7"));
    EXPECT_FALSE(EsDigito("a"));
}

}  // namespace
