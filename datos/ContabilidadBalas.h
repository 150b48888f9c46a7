#pragma once
// One bale line of a ginning-product entry: the bale moved into or out of the stock, its product,
// origin and producing gin, and the kilos the entry counts for it.
#include "datos/ClaseTabla.h"

namespace vexadat {

class ContabilidadBalas : public ClaseTabla {
public:
    ContabilidadBalas()
        : ClaseTabla("Contabilidad_Balas",
                     Variantes{.generacionA = true, .memoVacioComoCero = true, .reintentos = 49}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, NumeroBala, "Numero_Bala")
    VEXA_PROPIEDAD(std::string, Tipo, "Tipo")
    VEXA_PROPIEDAD(std::string, Origen, "Origen")
    VEXA_PROPIEDAD(std::string, OrigenProduccion, "Origen_Produccion")
    VEXA_PROPIEDAD(double, Peso, "Peso")
    VEXA_PROPIEDAD(double, IdProductos, "Id_Productos")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;

    using ClaseTabla::EjecutarSQL;
};

}  // namespace vexadat
