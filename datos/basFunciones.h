#pragma once
// Functions the record classes share: field-type tests behind the read and write rules, the list
// conversion, row Ids, and the conversions applied to values on their way into the database.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ado/ado.h"
#include "vb/Variant.h"

namespace vexadat {

// A query's rows as (column, row), or nothing where the original gave Null.
using Lista = std::optional<vb::Matriz>;

bool IsADONUM(long tipo);
bool IsADOBool(long tipo);
bool IsADODate(long tipo);

// No row, or one row whose values are all Null or empty text, gives nothing; otherwise every
// remaining row. The recordset is left after its last row.
Lista ConvertirALista(ado::Recordset& rs);
// The same for a recordset that is done with: its values move into the list and it is closed.
Lista ConvertirAListaYCerrar(ado::Recordset& rs);
// One row whose values are all Null or empty text: what the list rule turns into nothing.
bool FilaUnicaVacia(const vb::Matriz& m);

// 11-digit row Id: the last 9 digits of the seconds since 22/05/2017 00:00 and two digits of the
// timer. No pause: Añadir makes Ids unique under the write lock (the table's largest Id + 1).
double CalculaRowId();

vb::Variant ToNum(const vb::Variant& valor);
vb::Variant ToDate(const vb::Variant& valor);
bool EsNumerico(std::string_view texto);
// The program runs under fixed Spanish conventions: "/" and ":".
std::string ObtenerSeparadorHora();
std::string ObtenerSeparadorFecha();
std::string BytesAString(const std::vector<std::uint8_t>& bytes);

// A municipality is one of its province's in the INE list: the message that refuses one that is not,
// or one given without a province, naming its field `etiqueta`; empty when the pair holds or no
// municipality is given (the required rules tell a missing one). Read through the table's key.
std::string MunicipioFueraDeProvincia(ado::Connection& c, std::string_view provincia,
                                      std::string_view municipio, std::string_view etiqueta);
std::string MensajeMunicipioFueraDeProvincia(std::string_view etiqueta);

}  // namespace vexadat
