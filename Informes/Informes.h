#pragma once
// The report factory: every printed document, book and listing is asked of it by its members. A
// member runs the document's queries and returns a new report object that owns those rows and the
// values it prints, so a report asked for later never changes what an earlier one prints. A member is
// usually one line, `return Crear<acrDiseno>(arguments)`; an official document then sets its
// CodigoSeguridadInforme.
#include <memory>
#include <string>

#include "Informes/acrHojaLote.h"
#include "Informes/acrInformeListadoKgsEntregadosFinCampana.h"
#include "Informes/acrInformeListadoKgsTotales.h"
#include "Informes/acrStockBalas.h"
#include "ado/ado.h"

namespace vexarep {

class Informes {
public:
    void Conexion(ado::Connection& c) { conexion_ = &c; }
    ado::Connection* Conexion() const { return conexion_; }

    // The sheet of the lot with that Id (its bales in stand and number order).
    std::unique_ptr<acrHojaLote> HojaLote(double Id) const;
    // The bales in stock that have not gone out.
    std::unique_ptr<acrStockBalas> StockBalas() const;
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
