#pragma once
// Rules of stored fields that a record's window and the package loads both ask of the record layer,
// each defined beside its record class: whichever path brings the value, the same outcome and words.
#include <cstdint>
#include <string>
#include <string_view>

#include "vb/Fecha.h"

namespace vexadat {

// A bale (and a lot, which holds bales of one type) is of one of the three types. Why `tipo` is none;
// empty when it is. Añadir of a bale refuses it, and the packages of bales and lots ask it.
std::string TipoBalaNoValido(std::string_view tipo);

// A contract number is 8 characters and begins with the gin's code (`factoria`): the contracts window
// and the contracts package refuse any other in the words of TextoNumeroContratoNoValido.
bool NumeroContratoValido(std::string_view numero, std::string_view factoria);
std::string TextoNumeroContratoNoValido(std::string_view factoria);

// An addendum is dated on or after its contract's day and bears a number no other addendum of its
// contract bears: the addenda window and the contracts package refuse in these words.
bool FechaAdendaAdmitida(vb::Fecha adenda, vb::Fecha contrato);
std::string TextoAdendaAnteriorAlContrato(const std::string& fechaAdenda, const std::string& fechaContrato);
std::string TextoAdendaRepetida(const std::string& numero, const std::string& contrato);

// A delivery is of one of the three kinds the reception editor offers, and the gin it comes from is a
// gin's code of two digits ("00": none). Añadir of a delivery refuses any other, Actualizar a change to one,
// and the deliveries package asks them of each line, in these words; empty when it is one.
std::string TipoEntregaNoValido(std::string_view tipo);
std::string DesmotadoraOrigenNoValida(std::string_view codigo);

// A raw-cotton movement says what it is: its window and the raw-cotton package refuse a blank concept
// in these words; empty when it is given.
std::string ConceptoAlgodonNoValido(std::string_view concepto);

// The sign a raw-cotton package puts before a movement's kilos: "-" takes them out, "+" or a blank
// leaves them as they are. Why any other character is none; empty when it is one.
std::string SignoAlgodonNoValido(std::string_view signo);

// A MENOS ENTRADA ("M") or MENOS SALIDA ("N") takes kilos back, so its quantity is 0 or less: the
// products editor and the products package refuse a greater one in these words; empty when it may.
std::string CantidadProductoNoValida(std::string_view operacion, std::int32_t cantidad);

// A bale's shift as it is kept: in capitals, whether the bale editor's box or a package brings it.
std::string TurnoGuardado(std::string_view turno);

// Whether a text holds a blank anywhere: a space, a tab, a line break or a no-break space (what a paste
// brings in with a code or an address).
bool LlevaBlancos(std::string_view texto);
// A user's code is typed at log-on as one word: the users window, before it writes, and Añadir and
// Actualizar of a user refuse one with a blank in it in these words.
inline constexpr const char* TextoCodigoUsuarioConBlancos =
    "El Código de usuario no puede llevar espacios ni tabuladores.";

}  // namespace vexadat
