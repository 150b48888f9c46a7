#include "Informes/Informes.h"

#include "vb/ErrorVB.h"

namespace vexarep {

ado::Connection& Informes::Cnx() const {
    if (!conexion_ || !conexion_->Abierta())
        throw vb::ErrorVB(ado::errores::Cerrado, "Informes",
                          "La biblioteca de informes no tiene una conexión abierta con la base de datos.");
    return *conexion_;
}

std::unique_ptr<acrHojaLote> Informes::HojaLote(double Id) const {
    return Crear<acrHojaLote>(Id);
}

std::unique_ptr<acrStockBalas> Informes::StockBalas() const {
    return Crear<acrStockBalas>();
}

std::unique_ptr<acrEntregasCultivador> Informes::EntregasCultivador(double Id) const {
    auto informe = Crear<acrEntregasCultivador>(Id);
    informe->rsAuxiliar4 = AbrirConsultaInforme(Cnx(), acrEntregasCultivador::ConsultaCultivador(Id));
    informe->rsAuxiliar3 = AbrirConsultaInforme(Cnx(), acrEntregasCultivador::ConsultaTotal(Id));
    return informe;
}

std::unique_ptr<acrInformeListadoKgsEntregados> Informes::InformeKgsEntregados() const {
    return Crear<acrInformeListadoKgsEntregados>();
}

std::unique_ptr<acrInformeListadoCultSinContratos> Informes::InformeCultSinContratos() const {
    return Crear<acrInformeListadoCultSinContratos>();
}

std::unique_ptr<acrInformeResumenContratos> Informes::InformeResumenContratos() const {
    return Crear<acrInformeResumenContratos>();
}

std::unique_ptr<acrInformeListadoEntSinContratos> Informes::InformeEntregasSinContratos() const {
    return Crear<acrInformeListadoEntSinContratos>();
}

std::unique_ptr<acrInformeListadoContratos> Informes::InformeListadoContratos() const {
    return Crear<acrInformeListadoContratos>();
}

std::unique_ptr<acrInformeListadoContratosTercero> Informes::InformeListadoContratosTercero(
    const std::string& CifNif) const {
    return Crear<acrInformeListadoContratosTercero>(CifNif);
}

}  // namespace vexarep
