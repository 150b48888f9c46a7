/*
 * Judges an applicant's row by the kind of its CIF/NIF: a company needs its business name and may
 * have no second surname or first name, a person needs all three name fields.
 */
#include "datos/SolTerceros.h"

#include "datos/CifNif.h"

namespace vexadat {

bool SolTerceros::EsValido() {
    if (CompruebaEsEmpresaCIFNIF(vb::Texto(ObtenerValorCampo("Cif_Nif")))) {
        if (!TextoRequerido("Apellido1", "Razón Social")) return false;
        const auto tieneTexto = [this](std::string_view clave) {
            const vb::Variant v = ObtenerValorCampo(clave);
            return !v.esNull() && !vb::Texto(v).empty();
        };
        if (tieneTexto("Apellido2")) return Falla("No debe introducir Segundo Apellido asociado a C.I.F.");
        if (tieneTexto("Nombre")) return Falla("No debe introducir Nombre asociado a C.I.F.");
        return true;
    }
    // Checked in this order; the first field missing ends the check.
    return TextoRequerido("Apellido1", "Primer Apellido") &&
           TextoRequerido("Apellido2", "Segundo Apellido") && TextoRequerido("Nombre", "Nombre");
}

}  // namespace vexadat
