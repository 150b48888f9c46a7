#pragma once
// Applicants for the single payment, looked up by CIF/NIF. The system only reads this table.
#include "datos/ClaseTabla.h"

namespace vexadat {

class SolTerceros : public ClaseTabla {
public:
    // The table has no audit columns: an update neither stamps nor checks.
    SolTerceros() : ClaseTabla("Solicitudes_Terceros", Variantes{.generacionA = true, .auditoria = false}) {}

    using ClaseTabla::LeerListaEnRecordset;
    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, PrimerApellidoRazonSocial, "Apellido1")
    VEXA_PROPIEDAD(std::string, SegundoApellido, "Apellido2")
    VEXA_PROPIEDAD(std::string, Nombre, "Nombre")
    VEXA_PROPIEDAD(std::string, CifNif, "Cif_Nif")
    VEXA_PROPIEDAD(std::string, NumeroSolicitudPagoUnico, "Numero_Solicitud_Pago_Unico")

    // The party's name rules on the applicant's own columns.
    bool EsValido() override;

private:
    // Applicants are never added or removed by the system.
    using ClaseTabla::Añadir;
    using ClaseTabla::Borrar;
};

}  // namespace vexadat
