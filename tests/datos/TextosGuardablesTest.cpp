// The rule every stored text keeps, asked by the record layer whatever the path (a window's save, a
// package's row, a modification): a free-text field of each kind of record against the bytes a
// pasted cell or a damaged package brings, a character the authority's code page lacks, and one
// character past the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AyudaDatos.h"
#include "datos/Balas.h"
#include "datos/Entregas.h"
#include "datos/Terceros.h"
#include "datos/Usuarios.h"
#include "vb/Texto.h"

namespace pruebas_datos {
namespace {

using namespace vexadat;
using ::testing::HasSubstr;

const vb::Fecha kDia = vb::DateSerial(2023, 10, 15);

// A free-text field of a record class: how a valid row of its class is made with the field holding
// `texto`, how the field is changed on a row read back, and the column that holds it.
struct CampoLibre {
    std::string etiqueta;  // how the refusal names the field
    std::string tabla;
    std::string columna;
    long largo;
    std::string valido;  // a text of the field's own kind, of its whole length
    std::function<double(ado::Connection&, const std::string&)> añadir;
    std::function<void(ado::Connection&, double, const std::string&)> modificar;
};

template <class C>
CampoLibre Campo(std::string etiqueta, std::string tabla, std::string columna, long largo, std::string valido,
                 std::function<void(C&)> llenar, std::function<void(C&, const std::string&)> poner) {
    return {etiqueta,
            tabla,
            columna,
            largo,
            valido,
            [=](ado::Connection& cn, const std::string& texto) {
                C o;
                o.Conexion(cn);
                o.LimpiarCampos();
                llenar(o);
                poner(o, texto);
                o.Añadir(true);
                return o.Id();
            },
            [=](ado::Connection& cn, double id, const std::string& texto) {
                C o;
                o.Conexion(cn);
                o.ActualizarPorId(id, true, [&] { poner(o, texto); });
            }};
}

const std::vector<CampoLibre> kCampos = {
    Campo<Entregas>("Identificador Jaula", "Entregas", "Identificador_Jaula", 30, std::string(29, 'J') + "7",
                    LlenarEntrega, [](Entregas& o, const std::string& t) { o.IdentificadorJaula(t); }),
    Campo<Entregas>("Procedencia", "Entregas", "Procedencia", 10, "VILLAVERDE", LlenarEntrega,
                    [](Entregas& o, const std::string& t) { o.Procedencia(t); }),
    Campo<Entregas>("Observaciones Transporte", "Entregas", "Observaciones_Transporte", 250,
                    std::string(250, 'x'), LlenarEntrega,
                    [](Entregas& o, const std::string& t) { o.ObservacionesTransporte(t); }),
    Campo<Terceros>(
        "Direccion", "Terceros", "Direccion", 100, "CALLE ÑANDÚ, 3 " + std::string(85, 'B'),
        [](Terceros& o) {
            o.CifNif("X1234567");
            o.Extranjero(true);
            o.PrimerApellidoRazonSocial("COTTON TRADING LTD");
        },
        [](Terceros& o, const std::string& t) { o.Direccion(t); }),
    Campo<Balas>(
        "Turno Desmotacion", "Balas", "Turno_Desmotacion", 1, "A",
        [](Balas& o) {
            o.TrenDesmotado("1");
            o.NumeroBala("00125");
            o.TipoBala("0");
            o.FechaCreacion(kDia);
            o.PesoNeto(220);
        },
        [](Balas& o, const std::string& t) { o.TurnoDesmotacion(t); }),
    Campo<Usuarios>(
        "Nombre", "Usuarios", "Nombre", 100, std::string(100, 'N'),
        [](Usuarios& o) {
            o.Codigo("ANA001");
            o.Contraseña("X");
        },
        [](Usuarios& o, const std::string& t) { o.Nombre(t); }),
};

// What breaks the rule, and how the refusal tells it.
struct Defecto {
    std::string nombre;
    std::function<std::string(const CampoLibre&)> texto;
    std::function<std::string(const CampoLibre&)> dicho;
};

const std::vector<Defecto> kDefectos = {
    {"CR LF pegado", [](const CampoLibre&) { return std::string("J-7\r\n"); },
     [](const CampoLibre&) { return std::string("lleva en la posición 4 un salto de línea"); }},
    {"tabulador", [](const CampoLibre&) { return std::string("\t"); },
     [](const CampoLibre&) { return std::string("lleva en la posición 1 un tabulador"); }},
    {"NUL", [](const CampoLibre&) { return std::string(1, '\0'); },
     [](const CampoLibre&) { return std::string("lleva en la posición 1 el carácter de control 0x00"); }},
    {"0x1A", [](const CampoLibre&) { return std::string("\x1A"); },
     [](const CampoLibre&) { return std::string("lleva en la posición 1 el carácter de control 0x1A"); }},
    {"fuera del código de página", [](const CampoLibre&) { return std::string("中"); },
     [](const CampoLibre&) {
         return std::string(
             "lleva en la posición 1 el carácter «中» (fuera del código de página Windows-1252)");
     }},
    {"uno de más", [](const CampoLibre& c) { return c.valido + "Z"; },
     [](const CampoLibre& c) {
         return "tiene " + std::to_string(c.largo + 1) + " caracteres y admite " + std::to_string(c.largo) +
                " como mucho";
     }},
};

class TextosGuardables : public ConBaseDatos {
protected:
    void Refusa(const std::function<void()>& guardar, const CampoLibre& c, const Defecto& d) {
        const auto e = ErrorDe(guardar);
        ASSERT_TRUE(e) << "no refusal";
        EXPECT_EQ(e->numero, ErrorValidacion);
        EXPECT_THAT(e->descripcion, HasSubstr("El dato " + c.etiqueta + " " + d.dicho(c)));
        EXPECT_EQ(Cn().NivelTransaccion(), 0);
    }
};

// The text the clerk writes instead: the same without the fault.
std::string Corregido(const CampoLibre& c, const Defecto& d) {
    return d.nombre == "uno de más" ? c.valido : vb::Left("J-7", c.largo);
}

// A new row and a change of a stored one: refused naming the field, nothing written; the same act
// with the text written without the fault then stores it as given.
TEST_F(TextosGuardables, CadaCampoLibreRefusaLoQueNoSeGuardaYTomaLoCorregido) {
    for (const CampoLibre& c : kCampos)
        for (const Defecto& d : kDefectos) {
            SCOPED_TRACE(c.tabla + "." + c.columna + " / " + d.nombre);
            const std::string malo = d.texto(c);
            Refusa([&] { c.añadir(Cn(), malo); }, c, d);
            EXPECT_EQ(Filas(c.tabla), 0);

            const double id = c.añadir(Cn(), Corregido(c, d));
            EXPECT_EQ(Columna(c.tabla, c.columna, id), vb::Variant(Corregido(c, d)));
            Refusa([&] { c.modificar(Cn(), id, malo); }, c, d);
            EXPECT_EQ(Columna(c.tabla, c.columna, id), vb::Variant(Corregido(c, d)));
            c.modificar(Cn(), id, c.valido);
            EXPECT_EQ(Columna(c.tabla, c.columna, id), vb::Variant(c.valido));
            Cn().Execute("DELETE FROM " + c.tabla);
        }
}

// A row an older build stored with a line break is named the same way by its next change, whatever
// that change is, until the field is corrected.
TEST_F(TextosGuardables, UnaFilaAntiguaConSaltoSeNombraAlModificarla) {
    const CampoLibre& jaula = kCampos.front();
    const double id = jaula.añadir(Cn(), "J-7");
    Cn().Execute("UPDATE Entregas SET Identificador_Jaula = ? WHERE Id = ?",
                 {vb::Variant("J-7\r\n"), vb::Variant(id)});
    Entregas o;
    o.Conexion(Cn());
    const auto otroCambio = [&] { o.ActualizarPorId(id, true, [&] { o.Procedencia("VILLAVERDE"); }); };
    Refusa(otroCambio, jaula, kDefectos.front());
    EXPECT_NE(Columna("Entregas", "Procedencia", id), vb::Variant("VILLAVERDE"));
    o.ActualizarPorId(id, true, [&] { o.IdentificadorJaula("J-7"); });
    otroCambio();
    EXPECT_EQ(Columna("Entregas", "Procedencia", id), vb::Variant("VILLAVERDE"));
    EXPECT_EQ(Columna("Entregas", "Identificador_Jaula", id), vb::Variant("J-7"));
}

}  // namespace
}  // namespace pruebas_datos
