#pragma once
// One movement of the raw-cotton stock: an entry ("E") or exit ("S") of kilos on a date, the book
// sheet that books it and the register or bale-book sheet that made it.
#include "datos/ClaseTabla.h"

namespace vexadat {

class ContabilidadAlgodon : public ClaseTabla {
public:
    ContabilidadAlgodon() : ClaseTabla("Contabilidad_Algodon", Variantes{.generacionA = true}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(vb::Fecha, FechaAsiento, "Fecha_Asiento")
    VEXA_DIA_LIBROS("Fecha_Asiento", "El asiento de algodón sin desmotar")
    VEXA_PROPIEDAD(std::string, EntradaSalida, "Entrada_Salida")
    VEXA_PROPIEDAD(std::string, Concepto, "Concepto")
    VEXA_PROPIEDAD(std::int32_t, Cantidad, "Cantidad")
    VEXA_PROPIEDAD(double, IdLibroContabilidad, "Id_Libro_Contabilidad")
    VEXA_PROPIEDAD(double, IdRelacionEntrada, "Id_Relacion_Entrada")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;
};

}  // namespace vexadat
