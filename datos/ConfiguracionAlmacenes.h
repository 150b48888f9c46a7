/*
 * Gives the rows of Configuracion_Almacenes typed properties over the inherited property bag.
 * Reading, writing and audit stamps come from ClaseTabla; EsValido adds the rules a row of this
 * table must pass.
 */
#pragma once
// Reception centres: "00" is the gin itself, the others are outlying centres numbered from "01".
#include "datos/ClaseTabla.h"

namespace vexadat {

class ConfiguracionAlmacenes : public ClaseTabla {
public:
    ConfiguracionAlmacenes()
        : ClaseTabla("Configuracion_Almacenes", Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::EjecutarSQL;
    using ClaseTabla::sMensajeValidacion;

    // Codes are text, so "00" keeps its leading zero. Reading a property whose bag entry is Null
    // fails with error 94.
    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, CodigoAlmacen, "Codigo_Almacen")
    VEXA_PROPIEDAD(std::string, DenominacionAlmacen, "Denominacion_Almacen")
    VEXA_PROPIEDAD(std::string, DireccionAlmacen, "Direccion_Almacen")
    VEXA_PROPIEDAD(std::string, CodigoPostal, "Codigo_Postal_Almacen")
    VEXA_PROPIEDAD(std::string, CodigoProvincia, "Codigo_Provincia")
    VEXA_PROPIEDAD(std::string, CodigoIne, "Codigo_Ine_Municipio")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;
};

}  // namespace vexadat
