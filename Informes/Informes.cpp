/*
 * Creates the library's reports over one shared connection and hands each to the caller as a
 * unique_ptr. The usual path is Crear with the report's own arguments, then any further record
 * sets opened through Cnx, then values the caller supplies, such as the security code. These
 * extras are set after construction, so a design's constructor cannot read them.
 */
#include "Informes/Informes.h"

#include "vb/ErrorVB.h"

namespace vexarep {

// The pointer is tested before Abierta is called through it, so a missing connection and a closed
// one raise the same VB error. Callers therefore receive a reference that was open at that moment.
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
    // The stock can run to thousands of pages: the design reads its bales by parts while it runs.
    ado::Connection& c = Cnx();
    // Built directly rather than through Crear, with only the company record set opened here. The
    // design keeps using the connection while it runs, so it must stay open until the report is
    // finished.
    auto informe = std::make_unique<acrStockBalas>(c);
    informe->rsEmpresa = AbrirConsultaInforme(c, ConsultaEmpresa(acrStockBalas::Empresa));
    return informe;
}

// Two further record sets go with the report, both on the same Id: rsAuxiliar4 from
// ConsultaCultivador and rsAuxiliar3 from ConsultaTotal.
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

// The centres are looked up by Id and the accumulated figures by Fecha, so the two arguments have
// to describe the same list.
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
    // DigitoControl ends up in the same member that other methods fill from ControlSeguridad.
    informe->CodigoSeguridadInforme = DigitoControl;
    return informe;
}

std::unique_ptr<acrLibroBalas> Informes::LibroBalas(double Id, const std::string& Tren,
                                                    const std::string& DigitoControl) const {
    auto informe = Crear<acrLibroBalas>(Id);
    // Tren is stored on the report and is not among the arguments of Crear.
    informe->TrenInforme = Tren;
    informe->CodigoSeguridadInforme = DigitoControl;
    return informe;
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

std::unique_ptr<acrDocumentoRecepcion> Informes::DocumentoRecepcion(
    double Id, const std::string& ControlSeguridad) const {
    auto informe = Crear<acrDocumentoRecepcion>(Id);
    informe->CodigoSeguridadInforme = ControlSeguridad;
    return informe;
}

std::unique_ptr<acrDocumentoRecepcionMultiple> Informes::DocumentoRecepcionMultiple(
    double Id, const std::string& ControlSeguridad) const {
    auto informe = Crear<acrDocumentoRecepcionMultiple>(Id);
    // Id is stored on the report as well as passed to Crear, unlike in DocumentoRecepcion, so the
    // design can use it after construction.
    informe->IdEntregaInforme = Id;
    informe->CodigoSeguridadInforme = ControlSeguridad;
    return informe;
}

std::unique_ptr<acrEntregasPorTransporte> Informes::EntregasPorTransporte(
    std::int32_t tara, std::int32_t margen_valido, const std::string& matricula_cabeza,
    const std::string& matricula_contenedor, const std::string& id_jaula) const {
    auto informe = Crear<acrEntregasPorTransporte>(tara, margen_valido, matricula_cabeza,
                                                   matricula_contenedor, id_jaula);
    // The filter values given to Crear are also kept on the report, so the design can refer to
    // them when it runs; margen_valido goes to Crear alone.
    informe->MatriculaCabezaInforme = matricula_cabeza;
    informe->MatriculaContenedorInforme = matricula_contenedor;
    informe->IdJaulaInforme = id_jaula;
    informe->TaraInforme = tara;
    return informe;
}

std::unique_ptr<acrTarasAnomalas> Informes::TarasAnomalas() const {
    return Crear<acrTarasAnomalas>();
}

std::unique_ptr<acrCultivadoresSinSol> Informes::CultivadoresSinSol(double Id, double IdEntrega) const {
    auto informe = Crear<acrCultivadoresSinSol>(Id, IdEntrega);
    // This query takes Id alone, whereas Crear also receives IdEntrega.
    informe->rsAuxiliar4 = AbrirConsultaInforme(Cnx(), acrCultivadoresSinSol::ConsultaCultivador(Id));
    return informe;
}

std::unique_ptr<acrInformeListadoKgsFecha> Informes::InformeKgsPorFecha(const std::string& Fecha) const {
    return Crear<acrInformeListadoKgsFecha>(Fecha);
}

namespace {

// Sets the signer's data and the security code on any report type that has these three fields, and
// keeps the concrete type for the caller. Ownership passes in by value and out again through the
// return, which moves a by-value parameter without std::move.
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
    // The three strings share one type, so the compiler would not notice a swap: the order is tax
    // number, name, code, as in Firmado's parameters.
    return Firmado(Crear<acrInformeListadoKgsEntregadosFinCampana>(), CifNifPersonal, Nombre,
                   ControlSeguridad);
}

std::unique_ptr<acrInformeListadoKgsEntregadosFinCampCont> Informes::InformeKgsEntregadosFinCampanaContratos(
    const std::string& CifNifPersonal, const std::string& Nombre, const std::string& ControlSeguridad) const {
    return Firmado(Crear<acrInformeListadoKgsEntregadosFinCampCont>(), CifNifPersonal, Nombre,
                   ControlSeguridad);
}

// Unlike the two annexes above, this one takes no signer, so it does not pass through Firmado.
std::unique_ptr<acrInformeListadoKgsTotales> Informes::InformeKgsTotales() const {
    return Crear<acrInformeListadoKgsTotales>();
}

}  // namespace vexarep
