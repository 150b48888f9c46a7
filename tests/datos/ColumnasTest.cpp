// Every record class beside its table: each property names a column of the table with a type that
// column holds, and every column of the table has its property.
#include <map>
#include <set>

#include "AyudaDatos.h"
#include "datos/AdendasContratos.h"
#include "datos/Autorizados.h"
#include "datos/Balas.h"
#include "datos/CierreDelDia.h"
#include "datos/ConfiguracionAlmacenes.h"
#include "datos/ConfiguracionImpresos.h"
#include "datos/ContabilidadAlgodon.h"
#include "datos/ContabilidadBalas.h"
#include "datos/ContratosTerceros.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/CultivadoresSinSol.h"
#include "datos/Entregas.h"
#include "datos/GradoLotes.h"
#include "datos/Higrometros.h"
#include "datos/HojasLibroBalas.h"
#include "datos/LibroContabilidadAlgodon.h"
#include "datos/LibroProductosDesmotacion.h"
#include "datos/Lotes.h"
#include "datos/Paquetes.h"
#include "datos/PersonalDesmotadora.h"
#include "datos/ProductosDesmotacion.h"
#include "datos/RelacionDeEntradas.h"
#include "datos/SolTerceros.h"
#include "datos/StockBalas.h"
#include "datos/Terceros.h"
#include "datos/Usuarios.h"
#include "vb/Texto.h"

namespace pruebas_datos {
namespace {

using vexadat::PropiedadRegistrada;
using vexadat::TipoPropiedad;

// Checks the record classes against the database schema they are mapped to. Each entry pairs a
// class name with a factory, so the single test can build the objects through their common base
// and ask each for its table and registered properties. The test opens that table without rows,
// indexes its fields by upper-case name, then compares in both directions: property to column with
// a type check, and column to property. Mismatches pass only when the exception set lists them
// under the class name given here.
struct ClaseYTabla {
    std::string clase;
    std::function<std::unique_ptr<vexadat::ClaseTabla>()> crear;
};

// C must be default-constructible and derive from ClaseTabla. The name is passed by hand and forms
// the prefix of the keys looked up in kDepartures, so a different spelling would make that class's
// exceptions stop matching.
template <class C>
ClaseYTabla Clase(std::string nombre) {
    return {std::move(nombre), [] { return std::unique_ptr<vexadat::ClaseTabla>(std::make_unique<C>()); }};
}

const std::vector<ClaseYTabla> kClases = {
    Clase<vexadat::AdendasContratos>("AdendasContratos"),
    Clase<vexadat::Autorizados>("Autorizados"),
    Clase<vexadat::Balas>("Balas"),
    Clase<vexadat::CierreDelDia>("CierreDelDia"),
    Clase<vexadat::ConfiguracionAlmacenes>("ConfiguracionAlmacenes"),
    Clase<vexadat::ConfiguracionImpresos>("ConfiguracionImpresos"),
    Clase<vexadat::ContabilidadAlgodon>("ContabilidadAlgodon"),
    Clase<vexadat::ContabilidadBalas>("ContabilidadBalas"),
    Clase<vexadat::ContratosTerceros>("ContratosTerceros"),
    Clase<vexadat::CultivadoresEntregas>("CultivadoresEntregas"),
    Clase<vexadat::CultivadoresSinSol>("CultivadoresSinSol"),
    Clase<vexadat::Entregas>("Entregas"),
    Clase<vexadat::GradoLotes>("GradoLotes"),
    Clase<vexadat::Higrometros>("Higrometros"),
    Clase<vexadat::HojasLibroBalas>("HojasLibroBalas"),
    Clase<vexadat::LibroContabilidadAlgodon>("LibroContabilidadAlgodon"),
    Clase<vexadat::LibroProductosDesmotacion>("LibroProductosDesmotacion"),
    Clase<vexadat::Lotes>("Lotes"),
    Clase<vexadat::Paquetes>("Paquetes"),
    Clase<vexadat::PersonalDesmotadora>("PersonalDesmotadora"),
    Clase<vexadat::ProductosDesmotacion>("ProductosDesmotacion"),
    Clase<vexadat::RelacionDeEntradas>("RelacionDeEntradas"),
    Clase<vexadat::SolTerceros>("SolTerceros"),
    Clase<vexadat::StockBalas>("StockBalas"),
    Clase<vexadat::Terceros>("Terceros"),
    Clase<vexadat::Usuarios>("Usuarios")};

// Field types a property of each type reads and writes without loss.
bool Admite(TipoPropiedad p, ado::DataTypeEnum c) {
    // Matches are narrow in both directions, since a property reads and writes. Entero32 on an
    // adSmallInt column would read well, but writing 40000 exceeds its maximum of 32767; Entero16
    // on adInteger would fail the other way, on reading.
    switch (p) {
        case TipoPropiedad::Doble:
            return c == ado::adDouble || c == ado::adCurrency;
        case TipoPropiedad::Simple:
            return c == ado::adSingle;
        case TipoPropiedad::Entero16:
            return c == ado::adSmallInt;
        case TipoPropiedad::Entero32:
            return c == ado::adInteger;
        case TipoPropiedad::Octeto:
            return c == ado::adUnsignedTinyInt;
        case TipoPropiedad::Booleano:
            return c == ado::adBoolean;
        case TipoPropiedad::Texto:
            return c == ado::adVarWChar || c == ado::adLongVarChar;
        case TipoPropiedad::Fecha:
            return c == ado::adDate;
        // A variant carries its own type, so no column type is refused.
        case TipoPropiedad::Variante:
            return true;
    }
    // Reached only by a value outside the enumerators above, which then counts as a mismatch.
    return false;
}

// Properties whose type departs from their column's on purpose, and columns no property reads.
const std::set<std::string> kDepartures = {
    "Paquetes.NumeroPaquete",    // the number shown as five-digit text
    "CultivadoresSinSol.Orden",  // the order number travels as text
    "Terceros.FechaAlta",        // the audit dates travel as text
    "Terceros.FechaModificacion",
    "Paquetes.REGISTRO_OCULTO",  // a column of the table the class never reads or writes
};

class Columnas : public ConBaseDatos {};

TEST_F(Columnas, CadaClaseCoincideConLasColumnasDeSuTabla) {
    // Adding or removing an entry in kClases means changing this number too; it catches an entry
    // dropped from the list, not a class never listed.
    EXPECT_EQ(kClases.size(), 26u);
    for (const auto& c : kClases) {
        SCOPED_TRACE(c.clase);
        const auto objeto = c.crear();
        ado::Recordset rs;
        // The condition is never true, so no rows come back, yet the recordset still describes
        // every column.
        rs.Open("SELECT * FROM " + objeto->Tabla() + " WHERE 1 = 0", Cn());
        std::map<std::string, ado::DataTypeEnum> columnas;  // by folded name
        for (long i = 0; i < rs.FieldCount(); ++i)
            columnas.emplace(vb::UCase(rs.Fields(i).Name()), rs.Fields(i).Type());
        // Columns reached by at least one property; a set, so two properties on one column do no
        // harm.
        std::set<std::string> conPropiedad;
        for (const PropiedadRegistrada& p : objeto->Propiedades()) {
            const auto it = columnas.find(vb::UCase(p.columna));
            if (it == columnas.end()) {
                ADD_FAILURE() << p.propiedad << ": no column " << p.columna;
                // There is no column type to compare, and reading it->second at the end iterator
                // would be undefined.
                continue;
            }
            // A Texto property on an adDate column gets false from Admite and passes only through
            // its exception, as "Terceros.FechaAlta" does. The key uses the property's own
            // spelling, not the column's.
            EXPECT_TRUE(Admite(p.tipo, it->second) || kDepartures.count(c.clase + "." + p.propiedad))
                << p.propiedad << " (" << static_cast<int>(p.tipo) << ") on " << p.columna << " of type "
                << it->second;
            // Marked even when the type check fails or is excepted, so one type mismatch isn't
            // reported again as a column without property.
            conPropiedad.insert(it->first);
        }
        // Names here are already upper case, so a column exception must be written that way:
        // "Paquetes.REGISTRO_OCULTO" matches, a mixed-case spelling would not.
        for (const auto& [nombre, tipo] : columnas)
            EXPECT_TRUE(conPropiedad.count(nombre) || kDepartures.count(c.clase + "." + nombre))
                << "column without property: " << nombre;
    }
}

}  // namespace
}  // namespace pruebas_datos
