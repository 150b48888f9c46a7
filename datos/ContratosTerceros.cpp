/*
 * Requires a contract to have its number and its holder's CIF/NIF, and refuses to add a number
 * already stored, naming who holds it. The number's format is a separate test with its own
 * message: EsValido does not run it, so a caller that wants it must ask.
 */
#include "datos/ContratosTerceros.h"

#include <algorithm>

#include "datos/ReglasCampos.h"

#include "vb/Conversion.h"
#include "vb/ErrorVB.h"

namespace vexadat {

bool ContratosTerceros::EsValido() {
    return TextoRequerido("Contrato", "Número Contrato") && TextoRequerido("CifNif", "CifNif");
}

bool NumeroContratoValido(std::string_view numero, std::string_view factoria) {
    // A factory code shorter than two characters matches nothing. With "12", "12000345" passes,
    // while "1200345" fails by its length.
    return numero.size() == 8 && numero.substr(0, 2) == factoria.substr(0, 2) &&
           std::all_of(numero.begin(), numero.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TextoNumeroContratoNoValido(std::string_view factoria) {
    return "El formato del número de contrato es incorrecto. Debe comenzar por el código de factoría : " +
           std::string(factoria) + " y tener un tamaño de 8 dígitos";
}

void ContratosTerceros::ComprobarDuplicado(ado::Connection& c) {
    const vb::Variant numero = ObtenerValorCampo("Contrato");
    if (numero.esNull()) return;
    ado::Recordset rs;
    rs.Open("SELECT CifNif FROM ContratosTerceros WHERE Contrato = ?", c, ado::adOpenStatic,
            ado::adLockReadOnly, {vb::Variant(vb::Texto(numero))});
    if (!rs.Eof())
        throw vb::ErrorVB(ErrorFilaDuplicada, "Añadir",
                          "El Contrato : " + vb::Texto(numero) + " ya existe para el Nif " +
                              vb::Texto(rs.Fields(0).Value()) + ".");
}

}  // namespace vexadat
