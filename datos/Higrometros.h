#pragma once
// One hygrometer of the gin: a description and its highest and lowest values.
#include "datos/ClaseTabla.h"

namespace vexadat {

class Higrometros : public ClaseTabla {
public:
    Higrometros() : ClaseTabla("Higrometros", Variantes{.generacionA = false}) {}

    // These three keep the underscores of their columns.
    VEXA_PROPIEDAD(std::string, Descripcion_Higrometro, "Descripcion_Higrometro")
    VEXA_PROPIEDAD(double, Valor_Maximo, "Valor_Maximo")
    VEXA_PROPIEDAD(double, Valor_Minimo, "Valor_Minimo")

    bool EsValido() override;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDADES_AUDITORIA(vb::Variant)

    using ClaseTabla::LeerListaEnRecordset;
};

}  // namespace vexadat
