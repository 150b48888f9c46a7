#pragma once
// What the bale books' units share and no other folder asks: the gin's code, the day as the books write
// it, the statements over bales on no sheet and the form of bale numbers.
#include <string>
#include <string_view>

#include "vb/Fecha.h"

namespace vexa::librobalas {

std::string Factoria();
// The day as the books write it in their concepts.
std::string TextoFecha(vb::Fecha f);
// The rows of `seleccion` (a SELECT ... FROM without WHERE) on no sheet that `condicion` picks: those
// with 0 and those with no sheet at all, each by an index range (an OR of the two would read every
// bale the rest of the condition picks).
std::string SinHoja(std::string_view seleccion, std::string_view columnaHoja, const std::string& condicion);
// A bale number's value as the books read it, whole.
long ValorNumero(std::string_view numero);
// The number in five digits.
std::string Cinco(long n);

}  // namespace vexa::librobalas
