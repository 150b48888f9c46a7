#pragma once
// The counter of one package type exchanged with the authority: number and date of the type's
// last package. The number lives in a numeric column and is shown as five digits.
#include "datos/ClaseTabla.h"

namespace vexadat {

class Paquetes : public ClaseTabla {
public:
    Paquetes() : ClaseTabla("Paquetes", Variantes{.generacionA = false}) {}

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, TipoPaquete, "Tipo_Paquete")
    VEXA_PROPIEDAD(bool, Exportacion, "Exportacion")
    // "00000" at least, every digit of a longer number; error 94 when the bag has no number.
    std::string NumeroPaquete() const;
    // Stores the text as a whole number (halves to even); error 13 for a text that is no number and
    // 6 beyond 32 bits, leaving the bag as it was.
    void NumeroPaquete(const std::string& valor);
    VEXA_REGISTRAR(std::string, NumeroPaquete, "Numero_Paquete")
    VEXA_PROPIEDAD(std::string, DescripcionPaquete, "Descripcion_Paquete")
    VEXA_PROPIEDAD(std::uint8_t, Usuario, "Usuario")
    VEXA_PROPIEDAD(vb::Variant, FechaAlta, "Fecha_Alta")
    VEXA_PROPIEDAD(vb::Variant, FechaModificacion, "Fecha_Modificacion")
    VEXA_PROPIEDAD(vb::Variant, FechaEmisionPaquete, "Fecha_Emision_Paquete")

    bool EsValido() override;
};

}  // namespace vexadat
