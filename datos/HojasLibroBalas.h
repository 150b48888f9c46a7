#pragma once
// One sheet of a bale book: the bales of one ginning train made on one date, with the sheet's
// number, signer, bale count and weight and the train's running totals up to the sheet.
#include "datos/ClaseTabla.h"

namespace vexadat {

class HojasLibroBalas : public ClaseTabla {
public:
    HojasLibroBalas()
        : ClaseTabla("Hojas_Libro_Balas", Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, NumeroHoja, "Numero_Hoja")
    VEXA_PROPIEDAD(std::string, TrenDesmotado, "Tren_Desmotado")
    VEXA_PROPIEDAD(double, IdTerceroPersonal, "Id_Tercero_Personal_Desmotadora")
    VEXA_PROPIEDAD(vb::Fecha, FechaCreacion, "Fecha_Creacion")
    VEXA_DIA_LIBROS("Fecha_Creacion", "La hoja del Libro de Balas")
    VEXA_PROPIEDAD(std::int32_t, NumeroBalasHoja, "Numero_Balas_Hoja")
    VEXA_PROPIEDAD(std::int32_t, PesoHoja, "Peso_Hoja")
    VEXA_PROPIEDAD(std::int32_t, NumeroBalasAcumuladas, "Numero_Balas_Acumuladas")
    VEXA_PROPIEDAD(std::int32_t, PesoAcumulado, "Peso_Acumulado")
    VEXA_PROPIEDAD(std::int32_t, DiferenciasRepeso, "Diferencias_Repeso")
    VEXA_PROPIEDAD(vb::Fecha, FechaRepeso, "Fecha_Repeso")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaqueteSSCC, "Numero_Paquete_SSCC")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;
};

}  // namespace vexadat
