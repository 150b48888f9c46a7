#pragma once
// What a gin's records must always satisfy, whatever was done to them and in whatever order: the
// closed days booked, every sheet's totals equal to its rows (as the printed annexes read them), the
// annual kilos equal to the register, no row naming a party, sheet or lot that is gone, and every
// package file recorded as made where it was left or told of. One call reads it all back and says, in
// words, each statement that does not hold; an empty list means the books agree.
#include <string>
#include <vector>

#include "ado/ado.h"

namespace pruebas {

// The bales that no bale book takes, whatever their day, left out of "every bale of a day the close
// reached is on a sheet": a condition over Balas, the one place that says which they are (today the
// stands no book's sheet takes, by the book's own list of stands).
std::string CondicionBalaFueraDeLosLibros();

// Each statement about the gin's records that does not hold, one readable line each (empty: they all
// hold). Reads only; set-based statements and the annexes' own queries.
std::vector<std::string> ComprobarLibros(ado::Connection& conexion);

}  // namespace pruebas
