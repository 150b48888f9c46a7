#pragma once
// One closed working day: a day is closed when it falls on or before the latest Fecha_Cierre; the
// close keeps the number of the daily package that carried it.
#include "datos/ClaseTabla.h"

namespace vexadat {

class CierreDelDia : public ClaseTabla {
public:
    CierreDelDia() : ClaseTabla("Cierre_del_Dia", Variantes{.generacionA = false}) {}

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(double, IdPrimerAnticipo, "Id_Primer_Anticipo")
    VEXA_PROPIEDAD(double, IdSegundoAnticipo, "Id_Segundo_Anticipo")
    VEXA_PROPIEDAD(double, IdAyuda, "Id_Ayuda")
    VEXA_PROPIEDAD(vb::Variant, FechaCierre, "Fecha_Cierre")
    VEXA_DIA_LIBROS("Fecha_Cierre", "El Cierre del Día")
    VEXA_PROPIEDAD(std::uint8_t, Usuario, "Usuario")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaqueteSSCC, "Numero_Paquete_SSCC")
    VEXA_PROPIEDAD(vb::Variant, FechaAlta, "Fecha_Alta")
    VEXA_PROPIEDAD(vb::Variant, FechaModificacion, "Fecha_Modificacion")

    bool EsValido() override;
};

}  // namespace vexadat
