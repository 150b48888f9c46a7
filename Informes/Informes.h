#pragma once
// The report factory: every printed document, book and listing is asked of it by its members. A
// member runs the document's queries and returns a new report object that owns those rows and the
// values it prints, so a report asked for later never changes what an earlier one prints. A member is
// usually one line, `return Crear<acrDiseno>(arguments)`; an official document then sets its
// CodigoSeguridadInforme.
#include <memory>
#include <string>

#include "Informes/acrCultivadoresSinSol.h"
#include "Informes/acrDocumentoRecepcion.h"
#include "Informes/acrDocumentoRecepcionMultiple.h"
#include "Informes/acrEntregasCultivador.h"
#include "Informes/acrEntregasPorTransporte.h"
#include "Informes/acrHojaLote.h"
#include "Informes/acrInformeListadoContratos.h"
#include "Informes/acrInformeListadoCultSinContratos.h"
#include "Informes/acrInformeListadoKgsEntregados.h"
#include "Informes/acrInformeListadoKgsEntregadosFinCampana.h"
#include "Informes/acrInformeListadoKgsFecha.h"
#include "Informes/acrInformeListadoKgsTotales.h"
#include "Informes/acrInformeResumenContratos.h"
#include "Informes/acrLibroBalas.h"
#include "Informes/acrLibroContabilidadAlgodonBruto.h"
#include "Informes/acrLibroProductosDesmotacion.h"
#include "Informes/acrRelacionEntradas.h"
#include "Informes/acrStockBalas.h"
#include "Informes/acrTarasAnomalas.h"
#include "ado/ado.h"

namespace vexarep {

class Informes {
public:
    void Conexion(ado::Connection& c) { conexion_ = &c; }
    ado::Connection* Conexion() const { return conexion_; }

    // The sheet of the lot with that Id (its bales in stand and number order).
    std::unique_ptr<acrHojaLote> HojaLote(double Id) const;
    // The bale-book sheet with that Id; `Tren` printed as its stand, `DigitoControl` its security code.
    std::unique_ptr<acrLibroBalas> LibroBalas(double Id, const std::string& Tren,
                                              const std::string& DigitoControl) const;
    // The products-book sheet with that Id: fibre layout (ANEXO 6) and other products (ANEXO 7).
    std::unique_ptr<acrLibroProductosDesmotacion> LibroProductosDesmotacion(
        double Id, const std::string& DigitoControl) const;
    std::unique_ptr<acrLibroProductosDesmotacionBis> LibroProductosDesmotacionBis(
        double Id, const std::string& DigitoControl) const;
    // The bales in stock that have not gone out.
    std::unique_ptr<acrStockBalas> StockBalas() const;
    // The control documents of the grower with that party Id.
    std::unique_ptr<acrEntregasCultivador> EntregasCultivador(double Id) const;
    // Net kilos delivered per grower.
    std::unique_ptr<acrInformeListadoKgsEntregados> InformeKgsEntregados() const;
    // Growers without any contract.
    std::unique_ptr<acrInformeListadoCultSinContratos> InformeCultSinContratos() const;
    // Per contract, the kilos contracted, assigned by its holder's deliveries, covered and not covered.
    std::unique_ptr<acrInformeResumenContratos> InformeResumenContratos() const;
    // Growers without contracts whose deliveries name contract numbers.
    std::unique_ptr<acrInformeListadoEntSinContratos> InformeEntregasSinContratos() const;
    // Every grower's contracts, and one grower's (by CIF/NIF).
    std::unique_ptr<acrInformeListadoContratos> InformeListadoContratos() const;
    std::unique_ptr<acrInformeListadoContratosTercero> InformeListadoContratosTercero(
        const std::string& CifNif) const;
    // ANEXO 4: the entry register sheet with that Id, its security code and its date.
    std::unique_ptr<acrRelacionEntradas> RelacionDeEntradas(double Id, const std::string& ControlSeguridad,
                                                            vb::Fecha Fecha) const;
    // ANEXO 5: the raw-cotton book sheet with that Id and its security code.
    std::unique_ptr<acrLibroContabilidadAlgodonBruto> LibroContabilidadAlgodonBruto(
        double Id, const std::string& DigitoControl) const;
    // The control document of the delivery with that Id, one grower, with its security code.
    std::unique_ptr<acrDocumentoRecepcion> DocumentoRecepcion(double Id,
                                                              const std::string& ControlSeguridad) const;
    // The control document of the delivery with that Id shared by several growers.
    std::unique_ptr<acrDocumentoRecepcionMultiple> DocumentoRecepcionMultiple(
        double Id, const std::string& ControlSeguridad) const;
    // The vehicle's deliveries whose tare differs from `tara` by more than `margen_valido`.
    std::unique_ptr<acrEntregasPorTransporte> EntregasPorTransporte(
        std::int32_t tara, std::int32_t margen_valido, const std::string& matricula_cabeza,
        const std::string& matricula_contenedor = {}, const std::string& id_jaula = {}) const;
    // The deliveries of the vehicles whose tares disagree.
    std::unique_ptr<acrTarasAnomalas> TarasAnomalas() const;
    // The letter to the grower `Id` without aid application, for the delivery `IdEntrega`.
    std::unique_ptr<acrCultivadoresSinSol> CultivadoresSinSol(double Id, double IdEntrega) const;
    // The net kilograms received on `Fecha` (a date text such as "dd/mm/yyyy").
    std::unique_ptr<acrInformeListadoKgsFecha> InformeKgsPorFecha(const std::string& Fecha) const;
    // The end-of-campaign annex per grower, signed by that staff member, with its security code.
    std::unique_ptr<acrInformeListadoKgsEntregadosFinCampana> InformeKgsEntregadosFinCampana(
        const std::string& CifNifPersonal, const std::string& Nombre,
        const std::string& ControlSeguridad) const;
    // The same annex per grower and pair of contracts.
    std::unique_ptr<acrInformeListadoKgsEntregadosFinCampCont> InformeKgsEntregadosFinCampanaContratos(
        const std::string& CifNifPersonal, const std::string& Nombre,
        const std::string& ControlSeguridad) const;
    // The total kilograms received, fit and not fit.
    std::unique_ptr<acrInformeListadoKgsTotales> InformeKgsTotales() const;

private:
    ado::Connection& Cnx() const;
    // A new report of the design: its query (Diseno::Consulta of the arguments) in rsInforme and the
    // company row in the design's form (Diseno::Empresa) in rsEmpresa.
    template <class Diseno, class... Argumentos>
    std::unique_ptr<Diseno> Crear(const Argumentos&... argumentos) const {
        ado::Connection& c = Cnx();
        auto informe = std::make_unique<Diseno>(c);
        informe->rsInforme = AbrirConsultaInforme(c, Diseno::Consulta(argumentos...));
        informe->rsEmpresa = AbrirConsultaInforme(c, ConsultaEmpresa(Diseno::Empresa));
        return informe;
    }

    ado::Connection* conexion_ = nullptr;
};

}  // namespace vexarep
