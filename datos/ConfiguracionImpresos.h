#pragma once
// Print settings of each printed document, one row per print number.
#include "datos/ClaseTabla.h"

namespace vexadat {

class ConfiguracionImpresos : public ClaseTabla {
public:
    ConfiguracionImpresos() : ClaseTabla("Configuracion_Impresos", Variantes{.generacionA = false}) {}

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, NumeroDocumento, "Numero_Documento")
    VEXA_PROPIEDAD(std::int16_t, NumeroCopias, "Numero_Copias")
    VEXA_PROPIEDAD(bool, Previsualizar, "Previsualizar")
    VEXA_PROPIEDAD(bool, DialogoImpresion, "Dialogo_Impresion")
    VEXA_PROPIEDADES_AUDITORIA(vb::Variant)
    // Kept in the bag only: the table has no such column.
    void FechaCreacion(const vb::Variant& v) { AsignarValorCampo("Fecha_Creacion", v); }

    bool EsValido() override;
};

}  // namespace vexadat
