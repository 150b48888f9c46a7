#pragma once
// The report factory: every printed document, book and listing is asked of it by its members. A
// member runs the document's queries and returns a new report object that owns those rows and the
// values it prints, so a report asked for later never changes what an earlier one prints.
#include <memory>
#include <string>

#include "Informes/acrHojaLote.h"
#include "Informes/acrStockBalas.h"
#include "ado/ado.h"

namespace vexarep {

// Forms of the company row query: which province and municipality its names come from.
enum class FormaEmpresa {
    CuatroTablas,       // the company's province and municipality, plus the gin's municipality
    DireccionEmpresa,   // the company's province and municipality, the company's postal code
    DireccionFactoria,  // the gin's own province and municipality, the company's postal code
};
// One row of the gin configuration with those names; no row when a code matches nothing.
std::string ConsultaEmpresa(FormaEmpresa forma);

class Informes {
public:
    void Conexion(ado::Connection& c) { conexion_ = &c; }
    ado::Connection* Conexion() const { return conexion_; }

    // The sheet of the lot with that Id (its bales in stand and number order).
    std::unique_ptr<acrHojaLote> HojaLote(double Id) const;
    // The bales in stock that have not gone out.
    std::unique_ptr<acrStockBalas> StockBalas() const;

private:
    ado::Connection& Cnx() const;
    ado::Connection* conexion_ = nullptr;
};

}  // namespace vexarep
