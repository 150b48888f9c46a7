/*
 * Takes a Spanish tax code apart and collects what is wrong with it as a list of faults.
 * AnalizarCifNif does the work: it trims and upper-cases the text, splits it into first letter,
 * digits and control, and then checks it as a CIF, a prefixed NIF or a DNI. CifNifGuardado and
 * MotivoRechazoCIFNIF both run that analysis and read one part of its result, the form to store or
 * the first fault. Nothing is kept between calls, so the order of calls does not matter.
 */
#include "cifnif/ReglasCifNif.h"

#include <string>

#include "vb/Texto.h"

namespace cifnif {

namespace {

constexpr std::string_view kLetras = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Indexed by the number modulo 23, so the order of these letters is the rule itself: remainder 0
// gives T, 14 gives Z.
constexpr std::string_view kLetrasControl = "TRWAGMYFPDXBNJZSQVHLCKE";
constexpr std::string_view kLetrasControlCif = "JABCDEFGHI";
// CIF forms whose control is always a digit, and those whose control is always a letter; the others
// take either.
constexpr std::string_view kCifConDigito = "ABEH";
constexpr std::string_view kCifConLetra = "NPQRSW";

// One character (a code point) of `conjunto`; an empty character is never one.
bool EnConjunto(std::string_view caracter, std::string_view conjunto) {
    // The size test is needed because find succeeds at position 0 for an empty text; it also turns
    // away a character stored in several bytes.
    return caracter.size() == 1 && conjunto.find(caracter) != std::string_view::npos;
}

// True for an empty text too, so callers check the length themselves.
bool SoloDigitos(std::string_view texto) {
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

// The control letter of a personal number of up to eight digits.
std::string LetraNif(std::string_view digitos) {
    // The callers pass seven or eight digits, so stol never meets an empty text. Example: 12345678
    // % 23 is 14, which gives Z.
    const long n = std::stol(std::string(digitos));
    return std::string(1, kLetrasControl[static_cast<std::size_t>(n % 23)]);
}

}  // namespace

// Even positions are added as they are, odd ones doubled with the digits of the double added.
// Example: 1234567 gives 2+2+6+4+1+6+5 = 26, so the control is 4, or D as a letter.
int ControlCif(std::string_view digitos) {
    if (digitos.size() < 7 || !SoloDigitos(digitos.substr(0, 7))) return -1;
    int suma = 0;
    for (int i = 0; i < 7; ++i) {
        const int d = digitos[static_cast<std::size_t>(i)] - '0';
        // The index starts at 0, so an odd index is the second, fourth or sixth digit.
        if (i % 2 == 1) {
            suma += d;
        } else {
            const int doble = 2 * d;
            // A double runs from 10 to 18 here, so its tens digit is 1: 14 becomes 4 + 1 = 5.
            suma += doble < 10 ? doble : doble % 10 + 1;
        }
    }
    // The outer modulo turns the 10 of a sum that ends in 0 into control 0.
    return (10 - suma % 10) % 10;
}

AnalisisCifNif AnalizarCifNif(std::string_view entrada) {
    AnalisisCifNif r;
    r.texto = vb::UCase(vb::Trim(entrada));
    // Set before the first return, so a faulty code also has a form to store; only a DNI changes
    // it later.
    r.guardado = r.texto;
    if (r.texto.empty()) return r;
    // The ends are already trimmed, so a blank found here lies inside the code.
    if (r.texto.find(' ') != std::string::npos) {
        r.blancos = true;
        return r;
    }
    const std::string& t = r.texto;
    auto falla = [&r](FallaCifNif f) { r.fallas.push_back(f); };

    // Split into the first letter, the digits and the control character.
    const long largo = vb::Len(t);
    const std::string primero = vb::Left(t, 1), ultimo = vb::Right(t, 1);
    std::string prefijo, control, cuerpo;
    if (EnConjunto(primero, kLetras)) {
        r.esCif = EnConjunto(primero, LetrasCif);
        // An unknown first letter does not end the analysis: the code goes on as a prefixed NIF
        // and may gather more faults after this one.
        if (!r.esCif && !EnConjunto(primero, PrefijosNif)) falla(FallaCifNif::PrimeraLetra);
        prefijo = primero;
        // A single letter is its own prefix: nothing follows it, neither body nor control.
        if (largo > 1 && EnConjunto(ultimo, kLetras)) {
            control = ultimo;
            cuerpo = vb::Mid(t, 2, largo - 2);
        } else {
            cuerpo = vb::Mid(t, 2);
        }
    } else if (EnConjunto(ultimo, kLetras)) {
        control = ultimo;
        cuerpo = vb::Left(t, largo - 1);
    } else {
        cuerpo = t;
    }
    // Separators count as faults too: "12.345.678-Z" leaves "12.345.678-" as its body and stops
    // here.
    if (!SoloDigitos(cuerpo)) {
        falla(FallaCifNif::NoNumerico);
        return r;
    }

    if (r.esCif) {
        if (control.empty()) {
            if (cuerpo.size() != 8) {
                falla(FallaCifNif::CifOchoDigitos);
                return r;
            }
            // Without a final letter the eighth digit is the control: A12345674 splits into body
            // 1234567 and control 4.
            control = cuerpo.substr(7);
            cuerpo.resize(7);
        } else if (cuerpo.size() != 7) {
            falla(FallaCifNif::CifSieteDigitos);
            return r;
        }
        // The kind of control is checked apart from its value, so A1234567D fails for having a
        // letter although D is the right one for its number.
        const bool conLetra = EnConjunto(control, kLetras);
        if (conLetra && EnConjunto(prefijo, kCifConDigito)) falla(FallaCifNif::CifControlDigito);
        if (!conLetra && EnConjunto(prefijo, kCifConLetra)) falla(FallaCifNif::CifControlLetra);
        const int d = ControlCif(cuerpo);
        // The body is seven digits by now, so ControlCif cannot return -1 and the index stays
        // within 0 to 9.
        const char esperado = conLetra ? kLetrasControlCif[static_cast<std::size_t>(d)] : char('0' + d);
        if (control != std::string(1, esperado)) falla(FallaCifNif::Algoritmo);
        return r;
    }

    if (!prefijo.empty()) {
        // A missing control does not return, so a length or algorithm fault may follow it;
        // MotivoRechazoCIFNIF reports the first.
        if (control.empty()) falla(FallaCifNif::SinControl);
        if (cuerpo.size() != 7) {
            falla(FallaCifNif::NifSieteDigitos);
            return r;
        }
        // The NIE's letter stands for the number's first digit.
        const std::size_t nie = std::string_view("XYZ").find(prefijo);
        // X, Y and Z put 0, 1 or 2 in front, while another prefix adds nothing. Example: Y1234567
        // is computed as 11234567, whose remainder 10 gives X.
        const std::string numero = (nie == std::string_view::npos ? "" : std::to_string(nie)) + cuerpo;
        if (control != LetraNif(numero)) falla(FallaCifNif::Algoritmo);
        return r;
    }

    if (control.empty()) {
        falla(FallaCifNif::SinControl);
        return r;
    }
    if (cuerpo.size() > 8) {
        falla(FallaCifNif::NifOchoDigitos);
        return r;
    }
    // The length check above keeps this subtraction from going below zero. Example: 1234567
    // becomes 01234567.
    cuerpo.insert(0, 8 - cuerpo.size(), '0');
    if (control != LetraNif(cuerpo)) falla(FallaCifNif::Algoritmo);
    // The zero-filled form is kept even when the control letter is wrong.
    r.guardado = cuerpo + control;
    return r;
}

// A foreign code is only trimmed: its case stays and no national rule touches it.
std::string CifNifGuardado(std::string_view texto, bool extranjero) {
    if (extranjero) return vb::Trim(texto);
    return AnalizarCifNif(texto).guardado;
}

bool EmpiezaPorLetraCif(std::string_view texto) {
    const std::string primero = vb::Left(vb::UCase(vb::Trim(texto)), 1);
    // An empty text counts, as the search of an empty character succeeds.
    return primero.empty() || EnConjunto(primero, LetrasCif);
}

std::string MotivoRechazoCIFNIF(std::string_view texto, bool exigirEmpresa) {
    const AnalisisCifNif a = AnalizarCifNif(texto);
    // Comes before the faults, because an empty text has none and a single character would get a
    // less helpful message.
    if (vb::Len(a.texto) <= 1) return "El CIF/NIF debe tener algún dígito y una letra.";
    if (a.blancos) return "El CIF/NIF no puede contener espacios en blanco.";
    if (!a.fallas.empty()) {
        // Only the first fault is told, so the order in which AnalizarCifNif adds them decides the
        // message.
        switch (a.fallas.front()) {
            case FallaCifNif::PrimeraLetra:
                return "El primer caracter no corresponde a una forma jurídica.";
            case FallaCifNif::NoNumerico:
                return a.esCif ? "Se han introducido caracteres intermedios." : "CIF/NIF incorrecto.";
            case FallaCifNif::CifSieteDigitos:
            case FallaCifNif::CifOchoDigitos:
                return "NIF con longitud incorrecta.";
            case FallaCifNif::SinControl:
                return "No se ha introducido el último dígito de control.";
            case FallaCifNif::NifSieteDigitos:
            case FallaCifNif::NifOchoDigitos:
                return "Longitud Incorrecta.";
            case FallaCifNif::CifControlDigito:
            case FallaCifNif::CifControlLetra:
            case FallaCifNif::Algoritmo:
                return "Dígito de control no cumple el algoritmo.";
        }
    }
    if (exigirEmpresa && !a.esCif) return "No corresponde a una empresa (no es un CIF).";
    return {};
}

}  // namespace cifnif
