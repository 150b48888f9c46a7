#pragma once
// The report factory: every printed document, book and listing is asked of it by its members. A
// member runs the document's queries and returns a new report object that owns those rows and the
// values it prints, so a report asked for later never changes what an earlier one prints. A member is
// usually one line, `return Crear<acrDiseno>(arguments)`; an official document then sets its
// CodigoSeguridadInforme.
#include <memory>
#include <string>

#include "Informes/acrHojaLote.h"
#include "Informes/acrLibroProductosDesmotacion.h"
#include "Informes/acrStockBalas.h"
#include "ado/ado.h"

namespace vexarep {

class Informes {
public:
    void Conexion(ado::Connection& c) { conexion_ = &c; }
    ado::Connection* Conexion() const { return conexion_; }

    // The sheet of the lot with that Id (its bales in stand and number order).
    std::unique_ptr<acrHojaLote> HojaLote(double Id) const;
    // The products-book sheet with that Id: fibre layout (ANEXO 6) and other products (ANEXO 7).
    std::unique_ptr<acrLibroProductosDesmotacion> LibroProductosDesmotacion(
        double Id, const std::string& DigitoControl) const;
    std::unique_ptr<acrLibroProductosDesmotacionBis> LibroProductosDesmotacionBis(
        double Id, const std::string& DigitoControl) const;
    // The bales in stock that have not gone out.
    std::unique_ptr<acrStockBalas> StockBalas() const;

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
