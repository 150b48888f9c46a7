#pragma once
// The only way a value from a user, a file or a row enters a statement's text.
#include <string>
#include <string_view>

#include "vb/Variant.h"

namespace ado {

// 'text' with every quote doubled; Null gives Null (the word).
std::string SqlTexto(std::string_view texto);
std::string SqlTexto(const vb::Variant& v);
// A number written with "." as decimal point and no grouping ("12.5", "29635200000").
// Accepts numbers and texts that read as a number under the Spanish conventions; raises error 13
// otherwise, so nothing but a number ever reaches the statement. Null gives Null (the word).
std::string SqlNumero(const vb::Variant& v);
// A date literal "#yyyy-mm-dd hh:nn:ss#" (translated to the stored ISO text); accepts dates and
// texts that read as a date; Null gives Null (the word); raises error 13 otherwise.
std::string SqlFecha(const vb::Variant& v);
// A row Id as a number literal.
std::string IdSql(double id);

}  // namespace ado
