#pragma once
// A delivery's number as the gin's documents, barcodes and messages give it after the gin and centre
// codes: four digits, and the whole number once a centre passes 9 999 (its last four would name an
// earlier delivery).
#include <string>
#include <utility>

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

// A run of a centre's deliveries as messages name its two ends ("000001" to "010000"): both in one form,
// the first given as many digits as the last ("010000001" to "010010000").
inline std::pair<std::string, std::string> NombresRangoEntregas(const std::string& factoria,
                                                                const std::string& centro,
                                                                const std::string& desde,
                                                                const std::string& hasta) {
    const std::string ultimo = NumeroEntregaCorto(hasta);
    const std::string primero = NumeroEntregaCorto(desde);
    return {factoria + centro +
                std::string(ultimo.size() > primero.size() ? ultimo.size() - primero.size() : 0, '0') +
                primero,
            factoria + centro + ultimo};
}

}  // namespace vexadat
