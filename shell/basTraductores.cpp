/*
 * Translates codes to labels and back by walking small constant tables of pairs, code first and
 * label second. The public functions that search hand their table to Etiqueta, which compares the
 * code, or to Codigo, which compares the label. The first matching row wins, so row order matters
 * where a code repeats. A few functions decide some codes themselves, outside the tables. No state
 * is kept, so calls may come in any order.
 */
#include "shell/basTraductores.h"

#include <utility>

namespace vexa {

namespace {

using Par = std::pair<std::string_view, std::string_view>;

// Gives the label of the first row with that code: in TiposBala "0" stops at "FIBRA" and never
// reaches the "0" rows further down.
template <std::size_t N>
std::string Etiqueta(const Par (&tabla)[N], std::string_view codigo) {
    for (const auto& [c, etiqueta] : tabla)
        if (c == codigo) return std::string(etiqueta);
    return {};
}

// Compares whole labels, so several may lead to one code: "FIBRA" and "FIBRA - PRODUCCION UE" both
// give "0".
template <std::size_t N>
std::string Codigo(const Par (&tabla)[N], std::string_view etiqueta) {
    for (const auto& [c, e] : tabla)
        if (e == etiqueta) return std::string(c);
    return {};
}

// The six products the product combos offer.
constexpr Par Productos[] = {
    {"A", "ACEITES"}, {"B", "BORRAS"},   {"F", "FIBRA"}, {"G", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS"},
    {"L", "LINTERS"}, {"S", "SEMILLAS"},
};
// Holds the same codes as Productos; a product added only there would get "00" from
// CodigoNumericoProducto.
constexpr Par NumerosProducto[] = {
    {"A", "01"}, {"B", "02"}, {"F", "03"}, {"G", "04"}, {"L", "05"}, {"S", "06"},
};
constexpr Par EntradasSalidas[] = {{"E", "ENTRADA"}, {"S", "SALIDA"}};
constexpr Par Operaciones[] = {
    {"E", "ENTRADA"},
    {"M", "MENOS ENTRADA"},
    {"N", "MENOS SALIDA"},
    {"S", "SALIDA"},
};
constexpr Par Origenes[] = {
    {"P", "PRODUCCIÓN PROPIA"},
    {"C", "ORIGEN COMUNITARIO"},
    {"E", "ORIGEN EXTRACOMUNITARIO"},
};
// A letter has meaning only within its table: "E" is ENSACADO here but ENTRADA in Operaciones.
constexpr Par Embalajes[] = {{"G", "GRANEL"}, {"E", "ENSACADO"}};
constexpr Par ComprasVentas[] = {{"C", "Compra"}, {"V", "Venta"}};
constexpr Par TiposEntrega[] = {
    {"A", "AGRICULTOR ACOGIDO AL PAGO ADICIONAL"},
    {"B", "TRASLADO ENTRE DESMOTADORAS"},
    {"C", "AGRICULTOR NO ACOGIDO AL PAGO ADICIONAL"},
};
// The labels of the three bale types, then the seven texts of the bale-type lists.
constexpr Par TiposBala[] = {
    {"0", "FIBRA"},
    {"1", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS"},
    {"2", "RESTOS MUESTRAS"},
    {"0", "FIBRA - PRODUCCION PROPIA"},
    {"0", "FIBRA - PRODUCCION UE"},
    {"0", "FIBRA - PRODUCCION FUERA UE"},
    {"1", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION PROPIA"},
    {"1", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION UE"},
    {"1", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION FUERA UE"},
};
// Only the way back reads this table; DescripcionSistemaDesmotado decides the label itself.
constexpr Par SistemasDesmotado[] = {{"0", "RODILLO"}, {"1", "SIERRA"}};

}  // namespace

std::string DescripcionTipoProducto(std::string_view codigo) {
    // Answered before the search, because a row for "R" in Productos would make CodigoTipoProducto
    // translate the label back.
    if (codigo == "R") return "RESTOS MUESTRAS";
    return Etiqueta(Productos, codigo);
}

std::string CodigoTipoProducto(std::string_view descripcion) {
    return Codigo(Productos, descripcion);
}

std::string CodigoNumericoProducto(std::string_view codigo) {
    std::string n = Etiqueta(NumerosProducto, codigo);
    // No row holds an empty number, so an empty result means that the code was not found.
    return n.empty() ? std::string("00") : n;
}

std::string DescripcionEntradaSalida(std::string_view codigo) {
    return Etiqueta(EntradasSalidas, codigo);
}

std::string CodigoEntradaSalida(std::string_view descripcion) {
    return Codigo(EntradasSalidas, descripcion);
}

std::string DescripcionOperacion(std::string_view codigo) {
    return Etiqueta(Operaciones, codigo);
}

std::string CodigoOperacion(std::string_view descripcion) {
    return Codigo(Operaciones, descripcion);
}

std::string DescripcionOrigenProduccion(std::string_view codigo) {
    return Etiqueta(Origenes, codigo);
}

std::string CodigoOrigenProduccion(std::string_view descripcion) {
    return Codigo(Origenes, descripcion);
}

std::string DescripcionEmbalaje(std::string_view codigo) {
    return Etiqueta(Embalajes, codigo);
}

std::string DescripcionCompraVenta(std::string_view codigo) {
    return Etiqueta(ComprasVentas, codigo);
}

std::string DescripcionTipoEntrega(std::string_view codigo) {
    return Etiqueta(TiposEntrega, codigo);
}

std::string CodigoTipoEntrega(std::string_view descripcion) {
    return Codigo(TiposEntrega, descripcion);
}

std::string DescripcionTipoBala(std::string_view codigo) {
    // Only these two codes are searched; "2", an unknown code or an empty one takes the label
    // below instead of an empty text.
    if (codigo == "0" || codigo == "1") return Etiqueta(TiposBala, codigo);
    return "RESTOS MUESTRAS";
}

std::string CodigoTipoBala(std::string_view descripcion) {
    return Codigo(TiposBala, descripcion);
}

std::string DescripcionSistemaDesmotado(std::string_view codigo) {
    // An empty code also reads SIERRA, which CodigoSistemaDesmotado turns into "1", so a round
    // trip does not keep unknown codes.
    return codigo == "0" ? "RODILLO" : "SIERRA";
}

std::string CodigoSistemaDesmotado(std::string_view descripcion) {
    return Codigo(SistemasDesmotado, descripcion);
}

std::string BooleanoASN(bool valor) {
    return valor ? "S" : "N";
}

}  // namespace vexa
