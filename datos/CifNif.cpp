#include "datos/CifNif.h"

#include <string>

#include "datos/basFunciones.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"

namespace vexadat {

namespace {

constexpr std::string_view kLetras = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kLetrasEmpresa = "ABCDEFGHIJV";
constexpr std::string_view kPrefijosPersona = "KLMX";
constexpr std::string_view kLetrasControl = "TRWAGMYFPDXBNJZSQVHLCKE";

AvisoCifNif& Aviso() {
    static AvisoCifNif aviso;
    return aviso;
}

// One character (a code point) of `conjunto`; an empty character is never one.
bool EnConjunto(std::string_view caracter, std::string_view conjunto) {
    return !caracter.empty() && vb::Len(caracter) == 1 && conjunto.find(caracter) != std::string_view::npos;
}

bool TodosNumericos(std::string_view texto) {
    for (long i = 1; i <= vb::Len(texto); ++i)
        if (!EsNumerico(vb::Mid(texto, i, 1))) return false;
    return true;
}

}  // namespace

std::string MotivoRechazoCIFNIF(std::string_view texto, bool exigirEmpresa) {
    if (vb::Len(texto) <= 1) return "El CIF/NIF debe tener algún dígito y una letra.";
    if (texto.find(' ') != std::string_view::npos) return "El CIF/NIF no puede contener espacios en blanco.";
    const std::string u = vb::UCase(texto);
    const std::string primero = vb::Left(u, 1);

    if (EnConjunto(primero, kLetrasEmpresa)) {
        // A company CIF: only the length and the digits before the last character are looked at.
        const std::string resto = vb::Mid(u, 2);
        if (vb::Len(resto) < 8) return "NIF con longitud incorrecta.";
        if (!TodosNumericos(vb::Left(resto, vb::Len(resto) - 1)))
            return "Se han introducido caracteres intermedios.";
        return {};
    }

    if (EnConjunto(primero, kLetras) && !EnConjunto(primero, kPrefijosPersona))
        return "El primer caracter no corresponde a una forma jurídica.";
    const bool conPrefijo = EnConjunto(primero, kPrefijosPersona);
    const bool prefijoX = primero == "X";
    const std::string resto = conPrefijo ? vb::Mid(u, 2) : u;
    const std::string control = vb::Right(resto, 1);
    if (!prefijoX && !EnConjunto(control, kLetras))
        return "No se ha introducido el último dígito de control.";
    const std::string cuerpo = vb::Left(resto, vb::Len(resto) - 1);
    if (!TodosNumericos(cuerpo)) return "CIF/NIF incorrecto.";
    if (!prefijoX) {
        const long largo = vb::Len(cuerpo);
        if (largo != 7 && largo != 8) return "Longitud Incorrecta.";
        const long long n = static_cast<long long>(vb::Val(cuerpo));
        if (control != std::string(1, kLetrasControl[static_cast<std::size_t>(n % 23)]))
            return "Dígito de control no cumple el algoritmo.";
    }
    if (exigirEmpresa) return "No corresponde a una empresa (no es un CIF).";
    return {};
}

bool CompruebaCIFNIF(std::string_view texto, bool mostrarAviso, bool exigirEmpresa) {
    const std::string motivo = MotivoRechazoCIFNIF(texto, exigirEmpresa);
    if (motivo.empty()) return true;
    if (mostrarAviso && Aviso()) Aviso()(motivo, "Atención");
    return false;
}

bool CompruebaEsEmpresaCIFNIF(std::string_view texto) {
    const std::string primero = vb::Left(vb::UCase(texto), 1);
    // An empty text counts as a company, as the search of an empty character succeeds.
    return primero.empty() || EnConjunto(primero, kLetrasEmpresa);
}

void InstalarAvisoCifNif(AvisoCifNif aviso) {
    Aviso() = std::move(aviso);
}

}  // namespace vexadat
