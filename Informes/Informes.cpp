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

namespace {

template <class Anexo>
std::unique_ptr<Anexo> Firmado(std::unique_ptr<Anexo> anexo, const std::string& cifNif,
                               const std::string& nombre, const std::string& codigo) {
    anexo->CodigoSeguridadInforme = codigo;
    anexo->CifNifPersonalInforme = cifNif;
    anexo->NombrePersonalInforme = nombre;
    return anexo;
}

}  // namespace

std::unique_ptr<acrInformeListadoKgsEntregadosFinCampana> Informes::InformeKgsEntregadosFinCampana(
    const std::string& CifNifPersonal, const std::string& Nombre, const std::string& ControlSeguridad) const {
    return Firmado(Crear<acrInformeListadoKgsEntregadosFinCampana>(), CifNifPersonal, Nombre,
                   ControlSeguridad);
}

std::unique_ptr<acrInformeListadoKgsEntregadosFinCampCont> Informes::InformeKgsEntregadosFinCampanaContratos(
    const std::string& CifNifPersonal, const std::string& Nombre, const std::string& ControlSeguridad) const {
    return Firmado(Crear<acrInformeListadoKgsEntregadosFinCampCont>(), CifNifPersonal, Nombre,
                   ControlSeguridad);
}

std::unique_ptr<acrInformeListadoKgsTotales> Informes::InformeKgsTotales() const {
    return Crear<acrInformeListadoKgsTotales>();
}

}  // namespace vexarep
