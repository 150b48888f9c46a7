/*
 * Writes bale codes, finds a bale's stock rows, and looks up the accounting lines that moved it
 * before or after a given line; it only reads the database. The form of the code is written twice,
 * in C++ by CodigoBala and in SQL by BalaEnStockSql, and the two must change together or lists
 * would miss the stock rows. Both movement look-ups take their bale condition from MismaBala and
 * run through PrimeraLinea, differing in the bound on the line's Id and in the sort direction.
 */
#include "produccion/basStockBalas.h"

#include <algorithm>

#include "ado/Literales.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "shell/basTraductores.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexa {

std::string CodigoBala(std::string_view factoria, std::string_view tren, std::string_view numero) {
    // A number stored in five digits is already written so: a list of thousands of bales asks this a row.
    if (numero.size() == 5 &&
        std::all_of(numero.begin(), numero.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(factoria).append(tren).append(numero);
    // Other forms go through Val and are padded: "42" with gin "12" and stand "1" gives
    // "12100042", and an empty number gives "00000".
    return std::string(factoria) + std::string(tren) + vb::Format(vb::Variant(vb::Val(numero)), "00000");
}

std::string CodigoBala(std::string_view tren, std::string_view numero) {
    return CodigoBala(vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria")), tren, numero);
}

std::string BalaEnStockSql(std::string_view tren, std::string_view numero) {
    // The code as CodigoBala writes it (a number stored as five digits is already written so); the
    // first row in the order the rows were stored.
    const std::string n(numero);
    // `tren` and `numero` are SQL expressions, not values. GLOB stands for the five-digit test of
    // CodigoBala; a Null number fails it and ends as '00000', as an empty one does there.
    const std::string codigo = ado::SqlTexto(ColConfiguracion.Obtener("Codigo_Factoria")) + " & Nz(" +
                               std::string(tren) + ", '') & IIf(" + n +
                               " GLOB '[0-9][0-9][0-9][0-9][0-9]', " + n + ", Format(Val(Nz(" + n +
                               ", '')), '00000'))";
    // With no stock row the subquery is Null, the comparison is Null too, and IIf takes its last
    // value, 1.
    return "IIf((SELECT SB.Salida FROM Stock_Balas AS SB WHERE SB.Numero_Bala = " + codigo +
           " ORDER BY SB.rowid LIMIT 1) <> 0, 0, 1)";
}

// Agrees with the type texts of basLotes: "1" and "9" are own production, "4" and "6" UE, "5" and
// "7" outside it.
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
    // IdStockBala takes row 0 of this list, so the order decides which Id it returns when several
    // rows match.
    return oStockBalas->LeerLista(sql + " ORDER BY Id");
}

double IdStockBala(std::string_view codigo, std::string_view tipo, std::string_view origen,
                   SituacionStock situacion) {
    const vexadat::Lista filas = FilasStockBala(codigo, tipo, origen, situacion);
    return filas ? vb::CDbl((*filas)(0, 0)) : 0;
}

namespace {

// The lines of the bale in entries of other rows, newest last, with their entries' data.
std::optional<AsientoBala> PrimeraLinea(const std::string& condicion, const std::string& orden) {
    // `orden` is empty or " DESC" and decides which end of the matching lines comes first. The
    // reads below go by column position, so they must follow the order of this SELECT.
    const vexadat::Lista l = oContabilidadBalas->LeerLista(
        "SELECT Productos_Desmotacion.Id, Productos_Desmotacion.Entrada_Salida, "
        "Productos_Desmotacion.Numero_Albaran, Productos_Desmotacion.Fecha_Asiento, Contabilidad_Balas.Peso "
        "FROM Contabilidad_Balas, Productos_Desmotacion WHERE Productos_Desmotacion.Id = "
        "Contabilidad_Balas.Id_Productos AND " +
        condicion + " ORDER BY Contabilidad_Balas.Id" + orden);
    if (!l) return std::nullopt;
    AsientoBala a;
    a.idAsiento = vb::CDbl((*l)(0, 0));
    a.operacion = vb::Texto((*l)(1, 0));
    a.albaran = vb::Trim(vb::Texto((*l)(2, 0)));
    a.fecha = vb::CDate((*l)(3, 0));
    a.peso = vb::CDbl(ValorNumerico((*l)(4, 0)));
    return a;
}

// The columns carry their table's name because PrimeraLinea joins two tables.
std::string MismaBala(std::string_view codigo, std::string_view tipo, std::string_view origen) {
    return "Contabilidad_Balas.Numero_Bala = " + ado::SqlTexto(codigo) +
           " AND Contabilidad_Balas.Tipo = " + ado::SqlTexto(tipo) +
           " AND Contabilidad_Balas.Origen = " + ado::SqlTexto(origen);
}

}  // namespace

std::optional<AsientoBala> MovimientoPosteriorBala(double idLinea, std::string_view codigo,
                                                   std::string_view tipo, std::string_view origen) {
    return PrimeraLinea(
        MismaBala(codigo, tipo, origen) + " AND Contabilidad_Balas.Id > " + ado::IdSql(idLinea), "");
}

std::optional<AsientoBala> UltimoMovimientoBala(std::string_view codigo, std::string_view tipo,
                                                std::string_view origen, std::string_view operaciones,
                                                double idLinea) {
    std::string en;
    // Each letter becomes one literal of the IN list: "EN" gives 'E', 'N'.
    for (char c : operaciones) {
        const std::string letra(1, c);
        en += (en.empty() ? "" : ", ") + ado::SqlTexto(std::string_view(letra));
    }
    const std::string antes = idLinea != 0 ? " AND Contabilidad_Balas.Id < " + ado::IdSql(idLinea) : "";
    return PrimeraLinea(
        MismaBala(codigo, tipo, origen) + antes + " AND Productos_Desmotacion.Entrada_Salida IN (" + en + ")",
        " DESC");
}

std::string NombreAsiento(const AsientoBala& a) {
    std::string t =
        "la " + DescripcionOperacion(a.operacion) + " del " + vb::Format(vb::Variant(a.fecha), "dd/mm/yyyy");
    // PrimeraLinea has trimmed the number, so one made of blanks adds no empty parentheses.
    if (!a.albaran.empty()) t += " (albarán " + a.albaran + ")";
    return t;
}

}  // namespace vexa
