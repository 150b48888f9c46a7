#pragma once
// Turns statements written in the original database's dialect into SQLite, token by token; the
// inside of a string literal is never changed. Results are cached per statement text.
#include <string>
#include <string_view>

struct sqlite3;

namespace ado {

std::string TraducirJet(std::string_view sentencia);

// Registers on a connection the functions the translated statements call (IIf, Nz, Val, Format,
// DateValue, CDate, Year, ..., the "&" concatenation) and the Spanish collation "ES".
void RegistrarFuncionesJet(sqlite3* db);

}  // namespace ado
