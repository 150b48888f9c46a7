#pragma once
// What the translator and the functions it calls share; not for callers of the data layer.
#include <string>
#include <string_view>

namespace ado::interno {

// A LIKE pattern of the original dialect in SQLite's form with "\" as escape: * and ? become % and
// _, a bracketed single character ([*], [?], [#]) is that character, and a literal %, _ or \ is
// escaped (`escape` tells whether any was, so whether the pattern needs ESCAPE '\'). "#" (one digit)
// and character lists such as [a-c] or [!x] stand for any one character.
std::string PatronLikeSqlite(std::string_view patronJet, bool& escape);

}  // namespace ado::interno
