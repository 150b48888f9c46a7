#pragma once
// The remembered gin-staff signer of the official documents, kept in the workstation's local
// configuration so the next document offers the same person.
#include <cstdint>
#include <string>

#include "datos/basFunciones.h"

namespace vexa {

// The remembered gin-staff signer (Tipo 1): the parties that are gin staff with the remembered CIF/NIF,
// as (Id, Cif_Nif, name) rows; nothing when there is none or for another Tipo.
vexadat::Lista LeerTerceroRecordado(std::int16_t Tipo);
// The CIF/NIF remembered for that Tipo as the configuration holds it; empty when none.
std::string CifTerceroRecordado(std::int16_t Tipo);
// LeerTerceroRecordado of the CIF/NIF CifTerceroRecordado gave.
vexadat::Lista LeerTerceroRecordado(std::int16_t Tipo, const std::string& cifNif);
// Remembers the signer of a saved document; false for a Tipo other than 1.
bool GuardarTerceroRecordado(std::int16_t Tipo, const std::string& CifNif);

}  // namespace vexa
