#pragma once
// A delivery's number as the gin's documents, barcodes and messages give it after the gin and centre
// codes: four digits, and the whole number once a centre passes 9 999 (its last four would name an
// earlier delivery).
#include <string>

#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Variant.h"

namespace vexadat {

// "000005" gives "0005"; "010001" gives "10001".
inline std::string NumeroEntregaCorto(const std::string& numero) {
    return vb::Format(vb::Variant(static_cast<std::int32_t>(vb::Val(numero))), "0000");
}

// The delivery as messages name it: gin code, centre and number ("01000005", "010010001").
inline std::string NombreEntrega(const std::string& factoria, const std::string& centro,
                                 const std::string& numero) {
    return factoria + centro + NumeroEntregaCorto(numero);
}

}  // namespace vexadat
