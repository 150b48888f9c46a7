#include "datos/ContratosTerceros.h"

#include "vb/Conversion.h"
#include "vb/ErrorVB.h"

namespace vexadat {

bool ContratosTerceros::EsValido() {
    return TextoRequerido("Contrato", "Número Contrato") && TextoRequerido("CifNif", "CifNif");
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
