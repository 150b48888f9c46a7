/*
 * Checks Spanish CIF/NIF tax codes and can tell the user in a message box why one is refused. The
 * analysis itself is done by vexadat::AnalizarCifNif; the code here turns the faults it lists into
 * Spanish text and decides between silence and a warning. The digit and letter helpers stand apart
 * from that path, and no state is kept between calls.
 */
#include "shell/basCifNif.h"

#include "datos/CifNif.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

using vexadat::FallaCifNif;

constexpr std::string_view Digitos = "0123456789";

void AvisoCifNif(const std::string& texto) {
    ventanas::UI().MsgBox(texto, ventanas::vbCritical + ventanas::vbOKOnly);
}

// The reason, in this check's words, for each fault the national rules find.
std::string Motivo(FallaCifNif falla, const std::string& t) {
    switch (falla) {
        case FallaCifNif::PrimeraLetra:
            return "* Primer carácter [" + vb::Left(t, 1) + "] no corresponde a" +
                   std::string(SeparadorCifNif) + "  una clave de forma jurídica ni clase de Entidad.";
        case FallaCifNif::NoNumerico:
            return "* Existir caracteres intermedios (no numéricos)";
        case FallaCifNif::CifSieteDigitos:
            return "* El CIF no tiene 7 dígitos.";
        case FallaCifNif::CifOchoDigitos:
            return "* El CIF no tiene 8 dígitos.";
        case FallaCifNif::CifControlDigito:
            return "* Llevar letra de control donde corresponde un dígito.";
        case FallaCifNif::CifControlLetra:
            return "* Llevar dígito de control donde corresponde una letra.";
        case FallaCifNif::SinControl:
            return "* Carecer de último dígito de control.";
        case FallaCifNif::NifSieteDigitos:
            return "* El NIF no tiene 7 dígitos.";
        case FallaCifNif::NifOchoDigitos:
            return "* El NIF no tiene 8 dígitos.";
        case FallaCifNif::Algoritmo:
            return "* No cumplir el algoritmo.";
    }
    // Reached only by a value outside the cases above; the empty text adds nothing to the message.
    return {};
}

}  // namespace

// Compares Buscado with the slice of its own length at each position, counted from 1 and
// case-sensitive. Near the end the slices get shorter than Buscado and cannot match.
bool ContieneTexto(std::string_view Buscado, std::string_view Donde) {
    const long largo = vb::Len(Buscado);
    const long n = vb::Len(Donde);
    for (long i = 1; i <= n; ++i)
        if (vb::Mid(Donde, i, largo) == Buscado) return true;
    return false;
}

// Meant for one character at a time: a longer text passes when it is a run of the constant, so
// "34" does and "43" does not.
bool EsDigito(std::string_view c) {
    return ContieneTexto(c, Digitos);
}

// Every CIF letter names a company or another legal entity, never a person: both tests agree.
bool EsCifSociedad(std::string_view Texto) {
    return vexadat::EmpiezaPorLetraCif(Texto);
}

bool EsCifEntidad(std::string_view Texto) {
    return vexadat::EmpiezaPorLetraCif(Texto);
}

// The parameter hides the constant Digitos in here, while EsDigito still searches the constant.
// Empty text comes back for a non-digit or when ControlCif gives a negative number.
std::string CalcularDigitoCif(std::string_view Digitos) {
    const long n = vb::Len(Digitos);
    for (long i = 1; i <= n; ++i)
        if (!EsDigito(vb::Mid(Digitos, i, 1))) return {};
    const int control = vexadat::ControlCif(Digitos);
    return control < 0 ? std::string() : std::to_string(control);
}

bool ValidarCifNif(std::string Texto, bool MostrarAviso) {
    bool esSociedad = false;
    return ValidarCifNifDetalle(Texto, esSociedad, MostrarAviso);
}

bool ValidarCifNifDetalle(const std::string& Texto, bool& EsSociedad, bool MostrarAviso) {
    const vexadat::AnalisisCifNif a = vexadat::AnalizarCifNif(Texto);
    // Set before the first return, so the caller gets the kind of code for refused texts too.
    EsSociedad = a.esCif;
    // Blanks around the code are no fault; an empty code is refused without a word.
    if (a.texto.empty()) return false;
    // Inner blanks end the check with their own message, and the other faults are not listed.
    if (a.blancos) {
        if (MostrarAviso) AvisoCifNif("No deben introducirse espacios en blanco en el CIF/NIF");
        return false;
    }
    if (a.fallas.empty()) return true;
    if (MostrarAviso) {
        bool etiquetaMixta = false;
        std::string motivos;
        for (FallaCifNif f : a.fallas) {
            // One such fault is enough for the double label: NifSieteDigitos alone gives "NIF",
            // but together with NoNumerico it gives "CIF/NIF".
            etiquetaMixta |= f == FallaCifNif::PrimeraLetra || f == FallaCifNif::NoNumerico;
            motivos += Motivo(f, a.texto);
        }
        const std::string etiqueta = etiquetaMixta ? "CIF/NIF" : (a.esCif ? "CIF" : "NIF");
        AvisoCifNif(etiqueta + " (" + a.texto +
                    ") no parece correcto, debido a:" + std::string(SeparadorCifNif) + motivos);
    }
    return false;
}

}  // namespace vexa
