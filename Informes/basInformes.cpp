/*
 * Turns stored codes and grower data into the text that reports print. The code translators share
 * one lookup, Traducir, and differ only in their table and in the text given for an unknown code.
 * Nothing here keeps state or touches the database.
 */
#include "Informes/basInformes.h"

#include <array>
#include <utility>

#include "datos/CultivadoresEntregas.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"

namespace vexarep {

namespace {

using Fila = std::pair<std::string_view, std::string_view>;

// Scans the table in order and returns a copy of the first match. Each array's declared size must
// equal its number of rows: a spare element would hold an empty code, and an empty input would
// then match it instead of getting the fallback.
template <std::size_t N>
std::string Traducir(const std::array<Fila, N>& tabla, std::string_view codigo, std::string_view otro) {
    for (const auto& [c, texto] : tabla)
        if (c == codigo) return std::string(texto);
    return std::string(otro);
}

constexpr std::array<Fila, 6> Productos{{
    {"A", "ACEITES"},
    {"B", "BORRAS"},
    {"F", "FIBRA"},
    {"G", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS"},
    {"L", "LINTERS"},
    {"S", "SEMILLAS"},
}};

// Holds the same letters as Productos; a letter added to only one of them would print a name with
// number "00", or a number with no name.
constexpr std::array<Fila, 6> NumerosProducto{{
    {"A", "01"},
    {"B", "02"},
    {"F", "03"},
    {"G", "04"},
    {"L", "05"},
    {"S", "06"},
}};

// Written without the accent on "ORIGEN", as the listings have always printed it.
constexpr std::array<Fila, 3> Origenes{{
    {"P", "PRODUCCIÓN PROPIA"},
    {"C", "ORIGEN COMUNITARIO"},
    {"E", "ORIGEN EXTRACOMUNITARIO"},
}};

// Codes are compared as text, so "1" doesn't find "01".
constexpr std::array<Fila, 19> Comunidades{{
    {"01", "VELMORA"},
    {"02", "ARAGON"},
    {"03", "ASTURIAS"},
    {"04", "BALEARES"},
    {"05", "CANARIAS"},
    {"06", "CANTABRIA"},
    {"07", "CASTILLA - LA MANCHA"},
    {"08", "CASTILLA Y LEON"},
    {"09", "CATALUÑA"},
    {"10", "EXTREMADURA"},
    {"11", "GALICIA"},
    {"12", "MADRID"},
    {"13", "MURCIA"},
    {"14", "NAVARRA"},
    {"15", "PAIS VASCO"},
    {"16", "RIOJA"},
    {"17", "VALENCIA"},
    {"18", "CEUTA"},
    {"19", "MELILLA"},
}};

}  // namespace

std::string DescripcionTipoProducto(std::string_view codigo) {
    return Traducir(Productos, codigo, "");
}

std::string DescripcionComunidad(std::string_view codigo) {
    return Traducir(Comunidades, codigo, "");
}

std::string DescripcionOrigenProduccion(std::string_view codigo) {
    return Traducir(Origenes, codigo, "");
}

std::string CodigoNumericoProducto(std::string_view codigo) {
    // No row uses "00", so it marks an unknown letter unmistakably.
    return Traducir(NumerosProducto, codigo, "00");
}

std::string NombreCultivadorListado(const vb::Variant& primerApellido, const vb::Variant& segundoApellido,
                                    const vb::Variant& nombre) {
    // Null and Empty become the empty text here, before vb::Texto is reached.
    auto texto = [](const vb::Variant& v) {
        return v.esNull() || v.esEmpty() ? std::string() : vb::Texto(v);
    };
    // A company stored with its given name Null, empty or blank prints its name alone.
    if (vb::Trim(texto(nombre)).empty()) return texto(primerApellido);
    // The separators are fixed: surname "A", Null second surname and name "C" give "A , C", with
    // the blank before the comma kept.
    return texto(primerApellido) + " " + texto(segundoApellido) + ", " + texto(nombre);
}

std::string ContratoImpreso(const vb::Variant& contrato) {
    return vexadat::SinContrato(contrato) ? std::string() : vb::Texto(contrato);
}

}  // namespace vexarep
