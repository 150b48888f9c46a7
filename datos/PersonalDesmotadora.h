#pragma once
// The gin's staff: each row names a party, the position held and the authority under which it acts.
#include "datos/ClaseTabla.h"

namespace vexadat {

class PersonalDesmotadora : public ClaseTabla {
public:
    PersonalDesmotadora()
        : ClaseTabla("Personal_Desmotadora", Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(double, IdTercero, "Id_Tercero")
    VEXA_PROPIEDAD(std::string, Cargo, "Cargo")
    VEXA_PROPIEDAD(std::string, EnVirtudDe, "En_Virtud_De")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;
};

}  // namespace vexadat
