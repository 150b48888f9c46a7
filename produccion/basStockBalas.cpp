#include "produccion/basStockBalas.h"

#include "ado/Literales.h"
#include "shell/Globales.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"

namespace vexa {

std::string CodigoBala(std::string_view factoria, std::string_view tren, std::string_view numero) {
    return std::string(factoria) + std::string(tren) + vb::Format(vb::Variant(vb::Val(numero)), "00000");
}

std::string CodigoBala(std::string_view tren, std::string_view numero) {
    return CodigoBala(vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria")), tren, numero);
}

std::string BalaEnStockSql(std::string_view tren, std::string_view numero) {
    // The code as CodigoBala writes it (a number stored as five digits is already written so); the
    // first row in the order the rows were stored.
    const std::string n(numero);
    const std::string codigo = ado::SqlTexto(ColConfiguracion.Obtener("Codigo_Factoria")) + " & Nz(" +
                               std::string(tren) + ", '') & IIf(" + n +
                               " GLOB '[0-9][0-9][0-9][0-9][0-9]', " + n + ", Format(Val(Nz(" + n +
                               ", '')), '00000'))";
    return "IIf((SELECT SB.Salida FROM Stock_Balas AS SB WHERE SB.Numero_Bala = " + codigo +
           " ORDER BY SB.rowid LIMIT 1) <> 0, 0, 1)";
}

std::string OrigenTren(std::string_view tren) {
    if (tren == "1" || tren == "2" || tren == "3" || tren == "9") return "P";
    if (tren == "4" || tren == "6") return "C";
    if (tren == "5" || tren == "7") return "E";
    return {};
}

vexadat::Lista FilasStockBala(std::string_view codigo, std::string_view tipo, std::string_view origen,
                              SituacionStock situacion) {
    std::string sql =
        "SELECT Id FROM Stock_Balas WHERE Numero_Bala = " + ado::SqlTexto(std::string_view(codigo)) +
        " AND Tipo = " + ado::SqlTexto(std::string_view(tipo)) +
        " AND Origen = " + ado::SqlTexto(std::string_view(origen));
    if (situacion == SituacionStock::EnStock) sql += " AND Salida = False";
    if (situacion == SituacionStock::Salida) sql += " AND Salida = True";
    return oStockBalas->LeerLista(sql + " ORDER BY Id");
}

double IdStockBala(std::string_view codigo, std::string_view tipo, std::string_view origen,
                   SituacionStock situacion) {
    const vexadat::Lista filas = FilasStockBala(codigo, tipo, origen, situacion);
    return filas ? vb::CDbl((*filas)(0, 0)) : 0;
}

}  // namespace vexa
