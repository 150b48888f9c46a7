#pragma once
// One declaration for a grower who has no single-payment aid application: the grower, the signer,
// the delivery, the date and the declaration's sequence number. The table has no audit columns.
#include "datos/ClaseTabla.h"

namespace vexadat {

class CultivadoresSinSol : public ClaseTabla {
public:
    CultivadoresSinSol()
        : ClaseTabla("Cultivadores_Sin_Solicitud", Variantes{.generacionA = true, .auditoria = false}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(double, IdTercero, "Id_Tercero")
    VEXA_PROPIEDAD(double, IdFirmante, "Id_Firmante")
    VEXA_PROPIEDAD(double, IdEntrega, "Id_Entrega")
    VEXA_PROPIEDAD(std::string, Fecha, "Fecha")
    VEXA_PROPIEDAD(std::string, Orden, "Orden")

    // Fails without a message: callers see -9900 with an empty description.
    bool EsValido() override;

    using ClaseTabla::EjecutarSQL;
    using ClaseTabla::LeerListaEnRecordset;
};

}  // namespace vexadat
