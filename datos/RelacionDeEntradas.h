#pragma once
// One sheet of the entry register: the deliveries of one date under a sheet number, with their
// count, total net weight, signers and the packages that carried the sheet.
#include "datos/ClaseTabla.h"

namespace vexadat {

class RelacionDeEntradas : public ClaseTabla {
public:
    RelacionDeEntradas() : ClaseTabla("Relacion_De_Entradas", Variantes{.generacionA = true}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, NumeroRelacion, "Numero_Relacion")
    VEXA_PROPIEDAD(std::string, CodigoCentroRecepcion, "Codigo_Centro_Recepcion")
    VEXA_PROPIEDAD(vb::Fecha, FechaRelacion, "Fecha_Relacion")
    VEXA_DIA_LIBROS("Fecha_Relacion", "La hoja del Libro de Registro de Entradas")
    VEXA_PROPIEDAD(std::int32_t, NumeroEntregas, "Numero_Entregas")
    VEXA_PROPIEDAD(std::int32_t, PesoTotal, "Peso_Total")
    VEXA_PROPIEDAD(double, IdTerceroDesmotadora, "Id_Tercero_Desmotadora")
    VEXA_PROPIEDAD(double, IdTerceroControlador, "Id_Tercero_Controlador")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaquete, "Numero_Paquete")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaqueteSSCC, "Numero_Paquete_SSCC")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;
};

}  // namespace vexadat
