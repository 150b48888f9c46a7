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

std::unique_ptr<acrRelacionEntradas> Informes::RelacionDeEntradas(double Id,
                                                                  const std::string& ControlSeguridad,
                                                                  vb::Fecha Fecha) const {
    auto informe = Crear<acrRelacionEntradas>(Id);
    informe->rsCentros = AbrirConsultaInforme(Cnx(), acrRelacionEntradas::ConsultaCentros(Id));
    informe->rsAcumulado = AbrirConsultaInforme(Cnx(), acrRelacionEntradas::ConsultaAcumulado(Fecha));
    informe->CodigoSeguridadInforme = ControlSeguridad;
    return informe;
}

std::unique_ptr<acrLibroContabilidadAlgodonBruto> Informes::LibroContabilidadAlgodonBruto(
    double Id, const std::string& DigitoControl) const {
    auto informe = Crear<acrLibroContabilidadAlgodonBruto>(Id);
    informe->CodigoSeguridadInforme = DigitoControl;
    return informe;
}

}  // namespace vexarep
