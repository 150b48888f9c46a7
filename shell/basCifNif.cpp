#include "shell/basCifNif.h"

#include <cstdint>

#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

constexpr std::string_view Letras = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view LetrasSociedad = "ABCDEFGHIJV";
constexpr std::string_view PrefijosPersona = "KLMX";
constexpr std::string_view LetrasEntidad = "ABCDEFGHPQS";
constexpr std::string_view LetrasNif = "TRWAGMYFPDXBNJZSQVHLCKE";
constexpr std::string_view Digitos = "0123456789";

bool EsLetra(std::string_view c) {
    return !c.empty() && ContieneTexto(c, Letras);
}

bool SoloDigitos(std::string_view texto) {
    const long n = vb::Len(texto);
    for (long i = 1; i <= n; ++i)
        if (!EsDigito(vb::Mid(texto, i, 1))) return false;
    return true;
}

void AvisoCifNif(const std::string& texto) {
    ventanas::UI().MsgBox(texto, ventanas::vbCritical + ventanas::vbOKOnly, ventanas::TituloPrograma);
}

}  // namespace

bool ContieneTexto(std::string_view Buscado, std::string_view Donde) {
    const long largo = vb::Len(Buscado);
    const long n = vb::Len(Donde);
    for (long i = 1; i <= n; ++i)
        if (vb::Mid(Donde, i, largo) == Buscado) return true;
    return false;
}

bool EsDigito(std::string_view c) {
    return ContieneTexto(c, Digitos);
}

bool EsCifSociedad(std::string_view Texto) {
    return ContieneTexto(vb::Left(vb::UCase(Texto), 1), LetrasSociedad);
}

bool EsCifEntidad(std::string_view Texto) {
    return ContieneTexto(vb::Left(vb::UCase(Texto), 1), LetrasEntidad);
}

std::string CalcularDigitoCif(std::string_view Digitos) {
    if (vb::Len(Digitos) < 7 || !SoloDigitos(Digitos)) return {};
    int d[8] = {};
    for (int i = 1; i <= 7; ++i) d[i] = Digitos[i - 1] - '0';  // all ASCII digits by now
    const int a = d[2] + d[4] + d[6];
    int b = 0;
    for (int i : {1, 3, 5, 7}) {
        const int doble = 2 * d[i];
        b += doble < 10 ? doble : doble % 10 + 1;
    }
    const int c = a + b;
    return std::to_string((10 - c % 10) % 10);
}

bool ValidarCifNif(std::string Texto, bool MostrarAviso) {
    bool esSociedad = false;
    return ValidarCifNifDetalle(Texto, esSociedad, MostrarAviso);
}

bool ValidarCifNifDetalle(const std::string& Texto, bool& EsSociedad, bool MostrarAviso) {
    EsSociedad = false;
    if (vb::Len(Texto) == 0) return false;

    if (vb::Left(Texto, 1) == " " || vb::InStr(vb::Trim(Texto), " ") > 0) {
        if (MostrarAviso) AvisoCifNif("No deben introducirse espacios en blanco en el CIF/NIF");
        return false;
    }

    const std::string T = vb::UCase(vb::Trim(Texto));
    const long largo = vb::Len(T);
    bool etiquetaMixta = false;
    bool parar = false;
    std::string motivos;

    // Split into prefix letter, body and control letter.
    std::string prefijo, control, cuerpo;
    const std::string primero = vb::Left(T, 1);
    const std::string ultimo = vb::Right(T, 1);
    if (EsLetra(primero)) {
        if (ContieneTexto(primero, LetrasSociedad)) {
            EsSociedad = true;
        } else if (!ContieneTexto(primero, PrefijosPersona)) {
            motivos += "* Primer carácter [" + primero + "] no corresponde a" + std::string(SeparadorCifNif) +
                       "  una clave de forma jurídica ni clase de Entidad.";
            etiquetaMixta = true;
        }
        prefijo = primero;
        // A single letter is its own prefix: nothing follows it, neither body nor control.
        if (largo > 1 && EsLetra(ultimo)) {
            control = ultimo;
            cuerpo = vb::Mid(T, 2, largo - 2);
        } else {
            cuerpo = vb::Mid(T, 2);
        }
    } else if (EsLetra(ultimo)) {
        control = ultimo;
        cuerpo = vb::Left(T, largo - 1);
    } else {
        cuerpo = T;
    }

    if (!SoloDigitos(cuerpo)) {
        motivos += "* Existir caracteres intermedios (no numéricos)";
        etiquetaMixta = true;
        parar = true;
    }

    const long largoCuerpo = vb::Len(cuerpo);
    bool cifAcabadoEnDigito = false;
    if (!parar && !prefijo.empty()) {
        if (EsSociedad) {
            if (!control.empty()) {
                if (largoCuerpo != 7) {
                    motivos += "* El CIF no tiene 7 dígitos.";
                    parar = true;
                }
            } else {
                cifAcabadoEnDigito = true;
                if (largoCuerpo != 8)
                    motivos += "* El CIF no tiene 8 dígitos.";
                else if (CalcularDigitoCif(cuerpo) != vb::Right(cuerpo, 1))
                    motivos += "* No cumplir el algoritmo.";
            }
        } else {
            if (control.empty()) {
                motivos += "* Carecer de último dígito de control.";
                control = "-";
            }
            if (largoCuerpo != 7) {
                motivos += "* El NIF no tiene 7 dígitos.";
                parar = true;
            }
        }
    }

    if (!parar && !cifAcabadoEnDigito) {
        if (SoloDigitos(Texto)) {
            motivos += "* No cumplir el algoritmo.";
        } else if (EsSociedad) {
            const std::string d = CalcularDigitoCif(cuerpo);
            const std::string esperado =
                d == "0" ? std::string("J") : (d.empty() ? std::string() : vb::Mid(Letras, d[0] - '0', 1));
            if (control != esperado) motivos += "* No cumplir el algoritmo.";
        } else if (control.empty()) {
            motivos += "* Carecer de último dígito de control.";
        } else if (largoCuerpo > 9 || largoCuerpo == 0) {
            // Ten digits or more do not fit the number the letter is computed from: too long anyway.
            motivos += "* El NIF no tiene 8 dígitos.";
        } else {
            const std::int32_t n = std::stoi(cuerpo);
            if (control != vb::Mid(LetrasNif, n % 23 + 1, 1))
                motivos += "* No cumplir el algoritmo.";
            else if (prefijo.empty() && largoCuerpo != 8)
                motivos += "* El NIF no tiene 8 dígitos.";
        }
    }

    if (motivos.empty()) return true;
    if (MostrarAviso) {
        const std::string etiqueta = etiquetaMixta ? "CIF/NIF" : (EsSociedad ? "CIF" : "NIF");
        AvisoCifNif(etiqueta + " (" + T + ") no parece correcto, debido a:" + std::string(SeparadorCifNif) +
                    motivos);
    }
    return false;
}

}  // namespace vexa
