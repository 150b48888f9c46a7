// The program's CIF/NIF check: valid and refused NIF, prefixed NIF, company and entity CIF with the
// control letter and the control digit, each refusal with its exact message, and the form-letter tests.
#include <gtest/gtest.h>

#include <memory>

#include "shell/basCifNif.h"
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
const std::string PrimerCaracterP =
    "* Primer carácter [P] no corresponde a" + S + "  una clave de forma jurídica ni clase de Entidad.";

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
        {"00000023T ", true, ""},  // trailing blanks are trimmed
        {"12345678Z", true, ""},
        {" 00000023T", false, blancos},
        {"0000 0023T", false, blancos},
        {"   ", false, blancos},
        {"00000023R", false, Aviso("NIF", "00000023R", "* No cumplir el algoritmo.")},
        {"0000023T", false, Aviso("NIF", "0000023T", "* El NIF no tiene 8 dígitos.")},
        {"00000023", false, Aviso("NIF", "00000023", "* No cumplir el algoritmo.")},
        {"00000023 ", false, Aviso("NIF", "00000023", "* Carecer de último dígito de control.")},
        {"1234567890T", false, Aviso("NIF", "1234567890T", "* El NIF no tiene 8 dígitos.")},
        // NIF with a K, L, M or X prefix: seven digits and the letter.
        {"K0000023T", true, ""},
        {"X0000023T", true, ""},
        {"m0000023t", true, ""},
        {"K00000023T", false, Aviso("NIF", "K00000023T", "* El NIF no tiene 7 dígitos.")},
        {"K0000023", false,
         Aviso("NIF", "K0000023", "* Carecer de último dígito de control.* No cumplir el algoritmo.")},
        {"X0000023R", false, Aviso("NIF", "X0000023R", "* No cumplir el algoritmo.")},
        // Company CIF: control letter, or control digit with eight characters after the letter.
        {"A00000000", true, ""},
        {"A0000000J", true, ""},
        {"B0000001H", true, ""},
        {"B00000018", true, ""},
        {"v0000001h", true, ""},
        {"B0000001", false, Aviso("CIF", "B0000001", "* El CIF no tiene 8 dígitos.")},
        {"B000001H", false, Aviso("CIF", "B000001H", "* El CIF no tiene 7 dígitos.")},
        {"B00000017", false, Aviso("CIF", "B00000017", "* No cumplir el algoritmo.")},
        {"B0000001J", false, Aviso("CIF", "B0000001J", "* No cumplir el algoritmo.")},
        // A first letter of no form: judged as a NIF, under the mixed label.
        {"P0000000J", false, Aviso("CIF/NIF", "P0000000J", PrimerCaracterP + "* No cumplir el algoritmo.")},
        {"P0000000T", false, Aviso("CIF/NIF", "P0000000T", PrimerCaracterP)},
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
    EXPECT_TRUE(ui->Interacciones().empty());
}

TEST_F(CifNif, DetalleDiceSiEsDeSociedad) {
    bool sociedad = false;
    EXPECT_TRUE(ValidarCifNifDetalle("B0000001H", sociedad, false));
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
        {"J1234567", true, false},
        {"V1234567", true, false},
        {"P1234567", false, true},
        {"Q1234567", false, true},
        {"S1234567", false, true},
        {"X0000023T", false, false},
        {"00000023T", false, false},
        {"ñ", false, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(EsCifSociedad(c.texto), c.sociedad) << c.texto;
        EXPECT_EQ(EsCifEntidad(c.texto), c.entidad) << c.texto;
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
