/*
 * Maps the runtime's error numbers to their fixed Spanish texts and builds the matching ErrorVB.
 */
#include "vb/ErrorVB.h"

namespace vb {

std::string DescripcionError(long numero) {
    switch (numero) {
        case errores::LlamadaNoValida:
            return "Llamada a procedimiento o argumento no válidos";
        case errores::Desbordamiento:
            return "Desbordamiento";
        case errores::SubindiceFuera:
            return "Subíndice fuera del intervalo";
        case errores::DivisionPorCero:
            return "División por cero";
        case errores::TiposNoCoinciden:
            return "No coinciden los tipos";
        case errores::UsoNoValidoDeNull:
            return "Uso no válido de Null";
        default:
            return {};
    }
}

// Returns the error instead of throwing it, so each caller writes its own `throw`. A number the
// switch does not list gives an error with an empty description.
ErrorVB ErrorDelSistema(long numero, std::string fuente) {
    return ErrorVB(numero, std::move(fuente), DescripcionError(numero));
}

}  // namespace vb
