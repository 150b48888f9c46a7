#pragma once
// The grades a lot of bales can carry; reference rows of the database, read only by the program.
#include "datos/ClaseTabla.h"

namespace vexadat {

class GradoLotes : public ClaseTabla {
public:
    GradoLotes() : ClaseTabla("Grado_Lotes", Variantes{.generacionA = false}) {}

    VEXA_PROPIEDAD(std::string, Grado, "Grado")
    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDADES_AUDITORIA(vb::Variant)
    // No rule: every bag is valid (the inherited EsValido).
};

}  // namespace vexadat
