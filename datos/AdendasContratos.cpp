/*
 * Decides whether an addendum's date fits its contract and builds the messages for a date that is
 * too early and for a repeated number.
 */
#include "datos/AdendasContratos.h"

#include "datos/ReglasCampos.h"

namespace vexadat {

bool FechaAdendaAdmitida(vb::Fecha adenda, vb::Fecha contrato) {
    // Only the days are compared, so an addendum of the contract's own day is admitted whatever
    // the times.
    return vb::DateValue(adenda) >= vb::DateValue(contrato);
}

std::string TextoAdendaAnteriorAlContrato(const std::string& fechaAdenda, const std::string& fechaContrato) {
    return "La fecha de la adenda : " + fechaAdenda +
           " no puede ser anterior a la fecha del contrato : " + fechaContrato + " al que pertenece.";
}

std::string TextoAdendaRepetida(const std::string& numero, const std::string& contrato) {
    return "La Adenda : " + numero + " ya existe para el Contrato " + contrato +
           ". Debe indicar un número de adenda diferente ";
}

}  // namespace vexadat
