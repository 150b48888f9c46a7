#pragma once
// The people who may log on, with their code, name, number, active flag and rights. The password is
// stored only as a salted hash of its upper-cased text; users are switched off, never deleted.
#include "datos/ClaseTabla.h"

namespace vexadat {

class Usuarios : public ClaseTabla {
public:
    Usuarios() : ClaseTabla("Usuarios", Variantes{.generacionA = false}) {}

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::uint8_t, Usuario, "Usuario")
    VEXA_PROPIEDAD(vb::Variant, FechaModificacion, "Fecha_Modificacion")
    VEXA_PROPIEDAD(vb::Variant, FechaUltimaActivacion, "Fecha_Ultima_Activacion")
    VEXA_PROPIEDAD(vb::Variant, FechaUltimaDesactivacion, "Fecha_Ultima_Desactivacion")
    VEXA_PROPIEDAD(std::string, Codigo, "Codigo")
    VEXA_PROPIEDAD(std::int32_t, PIN, "Pin")
    // Holds the typed text until the row is written; after a read it holds the stored hash.
    VEXA_PROPIEDAD(std::string, Contraseña, "Contraseña")
    VEXA_PROPIEDAD(bool, Activo, "Activo")
    VEXA_PROPIEDAD(std::string, Nombre, "Nombre")
    VEXA_PROPIEDAD(bool, ImportacionExportacion, "Importacion_Exportacion")
    VEXA_PROPIEDAD(bool, ContabilidadProductos, "Contabilidad_Productos")
    VEXA_PROPIEDAD(bool, Recepcion, "Recepcion")
    VEXA_PROPIEDAD(bool, ProductosDesmotacion, "Productos_Desmotacion")
    VEXA_PROPIEDAD(bool, Configuracion, "Configuracion")
    VEXA_PROPIEDAD(vb::Variant, FechaAlta, "Fecha_Alta")

    bool EsValido() override;

    // True when `tecleada`, upper-cased, is the password whose hash the bag holds. A bag without a
    // stored hash (nothing read, or a password typed but not yet saved) verifies nothing.
    bool VerificarContraseña(std::string_view tecleada) const;

    // Whether a text is a password hash as this class stores it.
    static bool EsHashContraseña(std::string_view texto);

private:
    // Users are never deleted.
    using ClaseTabla::Borrar;

    vb::Variant ValorParaEscribir(std::string_view columna, const vb::Variant& valor) override;
};

}  // namespace vexadat
