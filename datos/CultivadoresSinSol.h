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

    // The sequence number (the letter's reference) the next declaration takes: one above the highest
    // ever given, kept in Ultimo_Orden_Sin_Solicitud, and above every number the rows hold (a file
    // made earlier keeps only those).
    long SiguienteOrden();
    // Takes that number and keeps it as the highest given, under the write lock of the caller's
    // transaction (or of one of its own): two workstations never take the same number, and a number
    // whose row went with its delivery or grower is never given again.
    long TomarOrden();
    // A load deleted to be typed again keeps its growers' declarations (their delivery marked as its
    // note's row negated); once stored again, its note gone, the grower's kept declaration (the first
    // by order) goes to delivery `idEntrega`, with its order. False when the grower has none kept. Under
    // the caller's write lock; by index.
    bool RecuperarDeclaracion(double idTercero, double idEntrega);

    using ClaseTabla::EjecutarSQL;
    using ClaseTabla::LeerListaEnRecordset;
};

}  // namespace vexadat
