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

// A run named by its two ends as a way names them (gin, centre, number): both ends again in one form.
inline std::pair<std::string, std::string> RangoEntregas(const std::string& desde, const std::string& hasta) {
    if (desde.size() < 5 || hasta.size() < 5) return {desde, hasta};
    return NombresRangoEntregas(desde.substr(0, 2), desde.substr(2, 2), desde.substr(4), hasta.substr(4));
}

// A delivery stored as the lists show it, gin, centre and six digits ("0100000005"), as messages name it.
inline std::string NombreDocumentoEntrega(const std::string& documento) {
    if (documento.size() < 5) return documento;
    return NombreEntrega(documento.substr(0, 2), documento.substr(2, 2), documento.substr(4));
}

}  // namespace vexadat
