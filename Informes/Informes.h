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
#include "Informes/acrEntregasPorTransporte.h"
#include "Informes/acrHojaLote.h"
#include "Informes/acrInformeListadoKgsFecha.h"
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
    // The bales in stock that have not gone out.
    std::unique_ptr<acrStockBalas> StockBalas() const;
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
