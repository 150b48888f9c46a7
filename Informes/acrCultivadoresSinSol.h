#pragma once
// The letter handed to a grower who delivers cotton and is not among the aid applicants: why that
// may be and what to do, with the receipt signed by the grower or his authorised person.
#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrCultivadoresSinSol : public MarcoInforme {
public:
    explicit acrCultivadoresSinSol(ado::Connection& conexion);
    // The grower's records for the delivery with their signer, the latest number first.
    static std::string Consulta(double Id, double IdEntrega);
    // The grower's name and CIF/NIF.
    static std::string ConsultaCultivador(double Id);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::DireccionEmpresa;

    RecordsetInforme rsAuxiliar4;

private:
    void Detail_Format();

    informes::Etiqueta *lblCampana, *lblNumero, *lblDatos, *lblDesmotadora, *lblDatos2, *lblDatos3, *lblFecha,
        *lblFdo, *lblNif;
    informes::Campo* txtFechaImpresion;
};

}  // namespace vexarep
