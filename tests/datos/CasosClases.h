#pragma once
// Table-driven checks shared by the tests of the record classes: the round trip every class must
// survive, and the first validation rule a bag fails.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AyudaDatos.h"
#include "datos/ClaseTabla.h"

namespace pruebas_datos {

// On a new gin database: insert a composed row, read it back by its Id through another object,
// change and update it, read the change through a third object, delete it; then the source under
// which the class's LeerLista reports a failure.
struct ViajeRedondo {
    std::string clase;
    std::function<void(ado::Connection&)> recorrer;
};

inline void PrintTo(const ViajeRedondo& v, std::ostream* os) {
    *os << v.clase;
}

inline std::string NombreViaje(const ::testing::TestParamInfo<ViajeRedondo>& info) {
    return info.param.clase;
}

// `fuenteLeerLista`: "Leer Lista." in the first generation of classes, "LeerLista" in the second.
template <class C>
ViajeRedondo Viaje(std::string clase, std::string fuenteLeerLista, std::function<void(C&)> llenar,
                   std::function<void(C&)> comprobarLeido, std::function<void(C&)> cambiar,
                   std::function<void(C&)> comprobarCambio) {
    return {clase, [=](ado::Connection& cn) {
                C nuevo;
                nuevo.Conexion(cn);
                nuevo.UsuarioClase(7);
                nuevo.LimpiarCampos();
                llenar(nuevo);
                nuevo.Añadir(true);
                const double id = nuevo.Id();
                ASSERT_GT(id, 0.0);

                C lector;
                lector.Conexion(cn);
                lector.UsuarioClase(8);
                ASSERT_TRUE(lector.LeerFila(IdSql(id), true));
                EXPECT_EQ(lector.Id(), id);
                if constexpr (requires(C & o) { o.Usuario(); }) {
                    EXPECT_EQ(lector.Usuario(), 7);
                }
                comprobarLeido(lector);
                cambiar(lector);
                lector.Actualizar(true);

                C otro;
                otro.Conexion(cn);
                ASSERT_TRUE(otro.LeerFila(IdSql(id)));
                if constexpr (requires(C & o) { o.Usuario(); }) {
                    EXPECT_EQ(otro.Usuario(), 8);
                }
                comprobarCambio(otro);
                otro.Borrar(true);
                EXPECT_FALSE(otro.LeerFila(IdSql(id)));
                EXPECT_EQ(cn.NivelTransaccion(), 0);

                const auto e = ErrorDe([&] { otro.LeerLista("SELECT Nada FROM Tabla_Que_No_Existe"); });
                ASSERT_TRUE(e.has_value());
                EXPECT_EQ(e->fuente, fuenteLeerLista);
            }};
}

// A bag and the message of the first rule it fails; none when the bag is valid.
struct CasoRegla {
    std::string caso;
    std::function<std::unique_ptr<vexadat::ClaseTabla>()> bolsa;
    std::optional<std::string> mensaje;
};

template <class C>
std::function<std::unique_ptr<vexadat::ClaseTabla>()> Bolsa(std::function<void(C&)> llenar) {
    return [llenar] {
        auto o = std::make_unique<C>();
        llenar(*o);
        return std::unique_ptr<vexadat::ClaseTabla>(std::move(o));
    };
}

// A failing bag is refused by Añadir with -9900 and its message, and nothing is written.
inline void ComprobarReglas(ado::Connection& cn, const std::vector<CasoRegla>& casos) {
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto o = c.bolsa();
        o->Conexion(cn);
        if (!c.mensaje) {
            EXPECT_TRUE(o->EsValido());
            continue;
        }
        EXPECT_FALSE(o->EsValido());
        ado::Recordset rs;
        const std::string cuenta = "SELECT COUNT(*) AS n FROM " + o->Tabla();
        rs.Open(cuenta, cn);
        const long antes = vb::CLng(rs["n"]);
        rs.Close();
        EXPECT_TRUE(Lanza([&] { o->Añadir(true); }, vexadat::ErrorValidacion, "Añadir", *c.mensaje));
        rs.Open(cuenta, cn);
        EXPECT_EQ(vb::CLng(rs["n"]), antes);
        EXPECT_EQ(cn.NivelTransaccion(), 0);
    }
}

}  // namespace pruebas_datos
