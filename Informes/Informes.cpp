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

std::unique_ptr<acrLibroProductosDesmotacion> Informes::LibroProductosDesmotacion(
    double Id, const std::string& DigitoControl) const {
    auto informe = Crear<acrLibroProductosDesmotacion>(Id);
    informe->CodigoSeguridadInforme = DigitoControl;
    return informe;
}

std::unique_ptr<acrLibroProductosDesmotacionBis> Informes::LibroProductosDesmotacionBis(
    double Id, const std::string& DigitoControl) const {
    auto informe = Crear<acrLibroProductosDesmotacionBis>(Id);
    informe->CodigoSeguridadInforme = DigitoControl;
    return informe;
}

std::unique_ptr<acrStockBalas> Informes::StockBalas() const {
    return Crear<acrStockBalas>();
}

}  // namespace vexarep
