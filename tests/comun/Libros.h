#pragma once
// What a gin's records must always satisfy, whatever was done to them and in whatever order: the
// closed days booked, every sheet's totals equal to its rows (as the printed annexes read them), the
// annual kilos equal to the register, no row naming a party, sheet or lot that is gone, and every
// package file recorded as made where it was left or told of. One call reads it all back and says, in
// words, each statement that does not hold; an empty list means the books agree.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ado/ado.h"

namespace pruebas {

// The bales that no bale book takes, whatever their day, left out of "every bale of a day the close
// reached is on a sheet": a condition over Balas, the one place that says which they are (today the
// stands no book's sheet takes, by the book's own list of stands).
std::string CondicionBalaFueraDeLosLibros();

// Rows stored on no sheet where the book's next sheet cannot take them as things stand, because the
// program asked the clerk and he answered that they be stored all the same: the way out he was told
// of is his to follow, so neither they nor the rows of their stand or centre they hold back are
// named. Bales by stand and number, deliveries by centre and number.
struct SueltasAceptadas {
    std::set<std::pair<std::string, long>> balas, entregas;
};

// Each statement about the gin's records that does not hold, one readable line each (empty: they all
// hold). Reads only; set-based statements and the annexes' own queries.
std::vector<std::string> ComprobarLibros(ado::Connection& conexion, const SueltasAceptadas& aceptadas = {});

}  // namespace pruebas
