#pragma once
// The day a record the books take by its date may carry (a bale, a lot, a product entry): a day that
// has come, of the campaign the gin file keeps. The record classes ask it when such a row is added or
// its date changes, and every window and package load asks it before, with the same words.
#include <functional>
#include <string>
#include <string_view>

#include "ado/ado.h"
#include "vb/Fecha.h"

namespace vexadat {

// Why no book could take `que` ("La bala 01100012") dated `dia`: a day after today, or one before the
// campaign's season begins (a year typed or sent by mistake). Empty when it can.
std::string FechaNoAdmitidaEnLibros(ado::Connection& c, vb::Fecha dia, std::string_view que);

// The rule as a record class asks it of the day `fecha` of a row being added (`antes` null) or changed
// (`antes` the stored value: the same day is not asked again): `motivo` says why not, and a refusal is
// thrown as ErrorValidacion from `fuente`.
void ComprobarFechaNueva(const vb::Variant& fecha, const vb::Variant* antes,
                         const std::function<std::string(vb::Fecha)>& motivo, const char* fuente);

}  // namespace vexadat
