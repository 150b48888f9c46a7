/*
 * Keeps one CIF/NIF in the local settings and turns it into party rows through oTerceros; saving
 * and reading use the same section "Comun" and key "NifPersonalEmpresa", so the two must change
 * together.
 */
#include "shell/basTerceroRecordado.h"

#include "ado/Literales.h"
#include "configuracion/ConfiguracionLocal.h"
#include "shell/Globales.h"
#include "ventanas/Configuracion.h"

namespace vexa {

vexadat::Lista LeerTerceroRecordado(std::int16_t Tipo) {
    return LeerTerceroRecordado(Tipo, CifTerceroRecordado(Tipo));
}

std::string CifTerceroRecordado(std::int16_t Tipo) {
    if (Tipo != 1) return {};
    return ventanas::GetSetting(configuracion::AplicacionConfiguracion, "Comun", "NifPersonalEmpresa");
}

vexadat::Lista LeerTerceroRecordado(std::int16_t Tipo, const std::string& cifNif) {
    if (Tipo != 1) return std::nullopt;
    // SqlTexto makes the CIF/NIF a SQL literal. The last condition leaves out a party that has
    // this CIF/NIF but is not marked as gin staff.
    return oTerceros->LeerLista(
        "SELECT Id, Cif_Nif, Primer_Apellido_Razon_Social & ' ' & Segundo_Apellido & ', ' & Nombre FROM "
        "Terceros WHERE Cif_Nif = " +
        ado::SqlTexto(std::string_view(cifNif)) + " AND  Es_Personal_Desmotadora");
}

bool GuardarTerceroRecordado(std::int16_t Tipo, const std::string& CifNif) {
    if (Tipo != 1) return false;
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Comun", "NifPersonalEmpresa", CifNif);
    return true;
}

}  // namespace vexa
