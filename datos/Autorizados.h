#pragma once
// Authorisation links between parties: the authorising party names a person who may act for it.
#include "datos/ClaseTabla.h"

namespace vexadat {

class Autorizados : public ClaseTabla {
public:
    Autorizados() : ClaseTabla("Autorizados", Variantes{.generacionA = false}) {}

    VEXA_PROPIEDAD(double, IdTerceroAutorizador, "Id_Tercero_Autorizador")
    VEXA_PROPIEDAD(double, IdTerceroAutorizado, "Id_Tercero_Autorizado")
    VEXA_PROPIEDAD(std::string, CargoAutorizado, "Cargo_Autorizado")
    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::uint8_t, Usuario, "Usuario")
    VEXA_PROPIEDAD(vb::Variant, FechaModificacion, "Fecha_Modificacion")
    VEXA_PROPIEDAD(vb::Variant, FechaAlta, "Fecha_Alta")

    bool EsValido() override;
};

}  // namespace vexadat
