// The gin's record of its own security key: every use of a key asks it, and another gin's key makes no
// code until it is put away or accepted as the new one.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "bd/ClaveRegistrada.h"
#include "bd/ConsultaNativa.h"
#include "comun/BaseDatosPrueba.h"
#include "comun/ClavePrueba.h"
#include "seguridad/FicheroClaves.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"

namespace {

using vexa::ClaveCodigosSeguridad;

ClaveCodigosSeguridad ClavePrueba() {
    return vexa::LeerClavesSeguridad(comun::FicheroClavePrueba());
}

TEST(HuellaClave, DistingueCadaValorYNoLaForma) {
    const ClaveCodigosSeguridad k = ClavePrueba();
    const std::string huella = vexa::HuellaClave(k);
    ASSERT_EQ(huella.size(), 64u);
    EXPECT_EQ(huella.find_first_not_of("0123456789abcdef"), std::string::npos) << huella;
    // Comments, spacing and the order of entries in the file are no part of the key.
    comun::CarpetaTemporal carpeta;
    const auto otraForma = carpeta.Ruta() / "claves.ini";
    {
        std::ofstream f(otraForma);
        f << "; copia\r\n[Constantes]\r\nK = " << k.K << "\r\nA=" << k.A << "\r\n[Pesos]\r\nValores=";
        for (std::int32_t p : k.Pesos) f << " " << p << " ,";
        f << "\r\n";
    }
    EXPECT_EQ(vexa::HuellaClave(vexa::LeerClavesSeguridad(otraForma)), huella);

    struct Cambio {
        const char* nombre;
        std::function<void(ClaveCodigosSeguridad&)> aplicar;
    };
    const Cambio cambios[] = {
        {"A", [](auto& c) { ++c.A; }},
        {"K", [](auto& c) { ++c.K; }},
        {"M4", [](auto& c) { c.M4 = 1000; }},
        {"M5", [](auto& c) { c.M5 = 10000; }},
        {"un peso", [](auto& c) { ++c.Pesos[5]; }},
        {"el orden de dos pesos", [](auto& c) { std::swap(c.Pesos[0], c.Pesos[1]); }},
        {"un peso más", [](auto& c) { c.Pesos.push_back(1); }},
        // Weights and constants never run together: "12,3" and "1,23" differ.
        {"un peso partido",
         [](auto& c) {
             c.Pesos.insert(c.Pesos.begin(), {1, 23});
         }},
    };
    std::set<std::string> vistas{huella};
    for (const Cambio& c : cambios) {
        SCOPED_TRACE(c.nombre);
        ClaveCodigosSeguridad otra = k;
        c.aplicar(otra);
        EXPECT_TRUE(vistas.insert(vexa::HuellaClave(otra)).second);
    }
    // No value of the key shows in its fingerprint.
    EXPECT_EQ(huella.find(std::to_string(k.Pesos[0]) + std::to_string(k.Pesos[1])), std::string::npos);
}

class ClaveRegistrada : public ::testing::Test {
protected:
    void SetUp() override {
        NuevaBase();
        bd::VigilarClaveFactoria([this] { return base ? &base->Conexion() : nullptr; });
    }
    void TearDown() override {
        vexa::FijarHuellaFactoria({});
        vexa::FijarCarpetaBaseDatos({});
    }
    // A new gin, the one the program works on, with the tests' key recorded as its own.
    void NuevaBase() {
        base.reset();
        base.emplace();
        vexa::FijarCarpetaBaseDatos(base->Fichero().parent_path());
    }
    ado::Connection& Conexion() { return base->Conexion(); }
    std::filesystem::path JuntoABase() const {
        return base->Fichero().parent_path() / vexa::NombreFicheroClaves;
    }
    std::string Registrada() { return bd::HuellaRegistrada(Conexion()); }

    std::optional<comun::BaseDatosPrueba> base;
};

// Every use of the key, each as its caller makes it, and what it gives under a key given outright.
struct Uso {
    const char* nombre;
    std::function<std::string()> hacer;
    std::function<std::string(const ClaveCodigosSeguridad&)> esperado;
};
const Uso Usos[] = {
    {"contraseña de ADMIN", [] { return vexa::CalcularClaveAdministrador("01", "2023"); },
     [](const auto& k) { return vexa::ClaveFactoriaCampana(k, "01", "2023"); }},
    {"código de un documento de control",
     [] {
         return vexa::CalcularCodigoSeguridad("230101020001", {"15102023PEPE", ""});
     },
     [](const auto& k) {
         return vexa::CodigoSeguridadDatos(k, "230101020001", {"15102023PEPE", ""});
     }},
    {"código de un paquete",
     [] {
         return vb::Texto(vexa::CodigoSeguridadPaquete("SP2301000001", {"0001;0002", ""}));
     },
     [](const auto& k) {
         return vexa::CodigoSeguridadDatos(k, "SP2301000001", {"0001;0002", ""});
     }},
    {"código para reabrir un día",
     [] { return vexa::CalcularCodigoApertura("01", "15/10/2023", "P0101.TXT", "4321"); },
     [](const auto& k) { return vexa::CodigoCuatroCifras(k, "0115/10/2023P0101.TXT4321"); }},
};

// Runs every use; each gives the code of `esperada`, or, without it, is refused in `rechazo`'s words.
void ComprobarUsos(const std::optional<ClaveCodigosSeguridad>& esperada, const std::string& rechazo) {
    for (const Uso& u : Usos) {
        SCOPED_TRACE(u.nombre);
        if (esperada) {
            EXPECT_EQ(u.hacer(), u.esperado(*esperada));
            continue;
        }
        try {
            u.hacer();
            ADD_FAILURE() << "se calculó un código";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.descripcion, rechazo);
        }
    }
    // A window asks before it begins what needs a code, with the same words.
    EXPECT_EQ(vexa::ClaveNoDisponible(), esperada ? std::string() : rechazo);
}

TEST_F(ClaveRegistrada, CadaUsoDeLaClaveLaComparaConLaDeLaDesmotadora) {
    const ClaveCodigosSeguridad propia = ClavePrueba();
    ClaveCodigosSeguridad otra = propia;
    otra.K += 7;
    otra.A += 3;
    const std::string textoOtra = vexa::TextoFicheroClaves(otra);

    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::optional<ClaveCodigosSeguridad> esperada;  // nothing: refused as another gin's
        // The way out, and the key the codes are then made under.
        std::function<void()> salida;
        ClaveCodigosSeguridad tras;
    };
    const Caso casos[] = {
        {"la suya", [] {}, propia, [] {}, propia},
        {"la de otra desmotadora junto a la base", [&] { std::ofstream(JuntoABase()) << textoOtra; },
         std::nullopt, [&] { std::filesystem::remove(JuntoABase()); }, propia},
        {"la de otra desmotadora aceptada como nueva", [&] { std::ofstream(JuntoABase()) << textoOtra; },
         std::nullopt,
         [&] { ASSERT_TRUE(bd::RegistrarHuella(Conexion(), vexa::HuellaClave(otra), Registrada(), 1)); },
         otra},
        // A gin made before the record: its first key is taken (the log-on records it).
        {"desmotadora sin clave registrada",
         [&] {
             Conexion().EjecutarNativo("DELETE FROM Clave_Seguridad_Factoria");
             std::ofstream(JuntoABase()) << textoOtra;
         },
         otra, [] {}, otra},
        {"fichero de una versión anterior, sin la tabla",
         [&] { Conexion().EjecutarNativo("DROP TABLE Clave_Seguridad_Factoria"); }, propia, [] {}, propia},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        NuevaBase();  // each case on a gin of its own
        c.preparar();
        ComprobarUsos(c.esperada, vexa::TextoClaveAjena(JuntoABase()));
        c.salida();
        ComprobarUsos(c.tras, {});
    }
}

// A new key is recorded only over the record its question was asked about, read again under the lock;
// a file an older program made gets the table first.
TEST_F(ClaveRegistrada, SeRegistraSoloSobreLaQueSePregunto) {
    const std::string propia = vexa::HuellaClave(ClavePrueba());
    ASSERT_EQ(Registrada(), propia);
    const std::string nueva(64, 'a'), otra(64, 'b');
    // Another workstation recorded `otra` after this one asked about `propia`.
    ASSERT_TRUE(bd::RegistrarHuella(Conexion(), otra, propia, 2));
    EXPECT_FALSE(bd::RegistrarHuella(Conexion(), nueva, propia, 1));
    EXPECT_EQ(Registrada(), otra);
    EXPECT_TRUE(bd::RegistrarHuella(Conexion(), nueva, otra, 1));
    EXPECT_EQ(Registrada(), nueva);
    EXPECT_EQ(*prueba_bd::Valor(Conexion().Nativo(),
                                "SELECT COUNT(*) || '/' || Usuario FROM Clave_Seguridad_Factoria"),
              "1/1");

    Conexion().EjecutarNativo("DROP TABLE Clave_Seguridad_Factoria");
    EXPECT_EQ(Registrada(), "");
    EXPECT_FALSE(bd::RegistrarHuella(Conexion(), nueva, propia, 1));
    EXPECT_TRUE(bd::RegistrarHuella(Conexion(), propia, "", 1));
    EXPECT_EQ(Registrada(), propia);

    // The record is read by its key's index.
    const auto plan =
        prueba_bd::Filas(Conexion().Nativo(),
                         "EXPLAIN QUERY PLAN SELECT Huella FROM Clave_Seguridad_Factoria WHERE Registro = 1");
    ASSERT_FALSE(plan.empty());
    EXPECT_NE(plan.back().back()->find("USING INDEX"), std::string::npos) << *plan.back().back();
}

}  // namespace
