#pragma once
// The one-character codes the database stores for products, movements, operations, production
// origins, packaging, purchase or sale, delivery kinds, bale types and ginning systems, turned into
// the labels the combos, grids and reports show, and back. Codes and labels compare exactly (case,
// accents and spacing count); what no row names gives the empty text.
#include <string>
#include <string_view>

namespace vexa {

// Product type (column Tipo_Producto). "R" shows as "RESTOS MUESTRAS" but is none of the six products
// the product combos offer, so it does not translate back and its numeric code is "00".
std::string DescripcionTipoProducto(std::string_view codigo);
std::string CodigoTipoProducto(std::string_view descripcion);
std::string CodigoNumericoProducto(std::string_view codigo);

// Raw-cotton movement (Entrada_Salida of the raw-cotton accounting): E, S.
std::string DescripcionEntradaSalida(std::string_view codigo);
std::string CodigoEntradaSalida(std::string_view descripcion);

// Products accounting operation (Entrada_Salida of the products accounting): E, M, N, S.
std::string DescripcionOperacion(std::string_view codigo);
std::string CodigoOperacion(std::string_view descripcion);

// Production origin (Produccion; Origen of the bale accounting and stock): P, C, E.
std::string DescripcionOrigenProduccion(std::string_view codigo);
std::string CodigoOrigenProduccion(std::string_view descripcion);

// Packaging of a delivery (Tipo_Embalaje) and purchase or sale: code to label only.
std::string DescripcionEmbalaje(std::string_view codigo);
std::string DescripcionCompraVenta(std::string_view codigo);

// Delivery kind (Tipo_Entrega): A, B, C.
std::string DescripcionTipoEntrega(std::string_view codigo);
std::string CodigoTipoEntrega(std::string_view descripcion);

// Bale type (Tipo_Bala): "0" fibre, "1" high-impurity fibre, anything else sample remains, as the lot
// windows and sheets show it. Back from those three labels and from the seven texts of the bale-type
// lists; any other text gives the empty code, which the record classes refuse.
std::string DescripcionTipoBala(std::string_view codigo);
std::string CodigoTipoBala(std::string_view descripcion);

// Ginning system (Sistema_Desmotado): "0" RODILLO, anything else SIERRA; back "RODILLO" "0",
// "SIERRA" "1", any other text the empty code.
std::string DescripcionSistemaDesmotado(std::string_view codigo);
std::string CodigoSistemaDesmotado(std::string_view descripcion);

// A flag as the package records write it.
std::string BooleanoASN(bool valor);

}  // namespace vexa
