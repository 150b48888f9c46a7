#pragma once
// Spanish tax codes. The national rules (which forms exist and how each control character is
// computed) live here once, below the database tool, the record classes and the program, which each
// report what these rules find in their own words.
//   DNI: up to eight digits and the control letter; a shorter number is zero-filled to eight.
//   NIE: X, Y or Z (standing for 0, 1, 2), seven digits and the control letter.
//   K, L, M: seven digits and the control letter.
//   CIF: a letter of the legal form, seven digits and a control digit or letter.
#include <string>
#include <string_view>
#include <vector>

namespace cifnif {

// First letters of a CIF: the legal form of a company or the class of an entity.
inline constexpr std::string_view LetrasCif = "ABCDEFGHJNPQRSUVW";
// First letters of a personal NIF with a prefix; X, Y and Z are the foreigner's NIE.
inline constexpr std::string_view PrefijosNif = "KLMXYZ";

// What the national rules find wrong in a code, in the order they look.
enum class FallaCifNif {
    PrimeraLetra,      // a first letter of no CIF and no personal NIF; the rest is examined as a NIF
    NoNumerico,        // a character that is no digit between the first letter and the control
    CifSieteDigitos,   // a CIF ending in a letter without seven digits before it
    CifOchoDigitos,    // a CIF ending in a digit without eight digits after its letter
    CifControlDigito,  // a control letter where the CIF's form asks for a digit (A, B, E, H)
    CifControlLetra,   // a control digit where the CIF's form asks for a letter (N, P, Q, R, S, W)
    SinControl,        // a NIF without its control letter
    NifSieteDigitos,   // a NIF with a prefix letter without seven digits
    NifOchoDigitos,    // a DNI of more than eight digits
    Algoritmo,         // the control is not the one its number gives
};

struct AnalisisCifNif {
    std::string texto;     // the code without blanks around it, upper-cased
    std::string guardado;  // the form to store: `texto`, with a DNI's number zero-filled to eight digits
    bool esCif = false;    // begins with a CIF letter
    bool blancos = false;  // holds a blank inside: nothing further is examined
    std::vector<FallaCifNif> fallas;  // in the order found
    bool Valido() const { return !texto.empty() && !blancos && fallas.empty(); }
};

AnalisisCifNif AnalizarCifNif(std::string_view texto);

// The control of a CIF (0 to 9) from the first seven characters of `digitos`; -1 when they are not
// seven digits. As a letter it is "JABCDEFGHI"[control].
int ControlCif(std::string_view digitos);

// The form a party's code is stored in: without blanks around it; a national code also upper-cased
// and with a DNI's number zero-filled, so "1234567l" and "01234567L" are the same person.
std::string CifNifGuardado(std::string_view texto, bool extranjero);

// Whether the code (blanks around it ignored, any case) begins with a CIF letter: a company or other
// legal entity rather than a person. True for an empty text, as the search of an empty first
// character has always succeeded.
bool EmpiezaPorLetraCif(std::string_view texto);

// Why the rules refuse `texto` (its first fault, in the record classes' words), or empty text when they
// accept it; `exigirEmpresa` also refuses a valid personal NIF.
std::string MotivoRechazoCIFNIF(std::string_view texto, bool exigirEmpresa);

}  // namespace cifnif
