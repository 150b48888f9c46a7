#pragma once
// Addenda of the growers' contracts: each adds kilograms to its contract's quota.
#include "datos/ClaseTabla.h"

namespace vexadat {

class AdendasContratos : public ClaseTabla {
public:
    AdendasContratos()
        : ClaseTabla("AdendasContratos", Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::EjecutarSQL;
    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(double, IdContrato, "Id_Contrato")
    VEXA_PROPIEDAD(std::int32_t, Numero_Adenda, "Numero_Adenda")
    VEXA_PROPIEDAD(double, Kilos_Adenda, "Kilos_Adenda")
    VEXA_PROPIEDAD(vb::Fecha, Fecha_Adenda, "Fecha_Adenda")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    // Every addendum is accepted: the windows and the import always give number and date.
    bool EsValido() override { return true; }
};

}  // namespace vexadat
