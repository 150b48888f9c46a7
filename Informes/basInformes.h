#pragma once
// The report library's own translators of stored codes into the texts the designs print. The main
// program has translators of the same names; the designs use only these. Matching is exact and
// case-sensitive; anything not in a table (the empty text included) gives its fallback.
#include <string>
#include <string_view>

#include "vb/Variant.h"

namespace vexarep {

// Ginning product letter to its name: A, B, F, G, L, S; otherwise "". No row for "R".
std::string DescripcionTipoProducto(std::string_view codigo);
// Two-digit autonomous-community code ("01" to "19") to its name; otherwise "".
std::string DescripcionComunidad(std::string_view codigo);
// Production origin letter to its description: P, C, E; otherwise "".
std::string DescripcionOrigenProduccion(std::string_view codigo);
// Ginning product letter to its two-digit number ("A" "01" ... "S" "06"); otherwise "00".
std::string CodigoNumericoProducto(std::string_view codigo);

// A grower's name as the contract listings and ANEXO 11 print it: the first surname (or company name)
// alone when there is no given name (Null, empty or blank); otherwise first surname, " ", second
// surname, ", ", given name, a Null part adding nothing.
// A share's contract number as printed: the empty text when it names no contract (Null, empty or
// blank text, "00000000": every form earlier versions stored).
std::string ContratoImpreso(const vb::Variant& contrato);

std::string NombreCultivadorListado(const vb::Variant& primerApellido, const vb::Variant& segundoApellido,
                                    const vb::Variant& nombre);

}  // namespace vexarep
