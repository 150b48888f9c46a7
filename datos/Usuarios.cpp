/*
 * Checks a user's fields, swaps a typed password for its libsodium hash on the way to the table,
 * and tests a typed password against that hash. One bag field holds either the typed text or the
 * hash, and EsHashContraseña tells them apart by the form of the string. Hashing and verifying
 * both upper-case the text first: change one without the other and stored hashes stop matching.
 */
#include "datos/Usuarios.h"

#include <sodium.h>

#include "datos/ReglasCampos.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"

namespace vexadat {

namespace {

void IniciarSodium() {
    // sodium_init gives 1 when the library was already started, so only a negative result is a
    // failure; the static remembers it, and every later call throws too.
    static const bool iniciado = sodium_init() >= 0;
    if (!iniciado)
        throw vb::ErrorVB(vb::errores::LlamadaNoValida, "Usuarios", "No se pudo iniciar libsodium.");
}

std::string Resumir(std::string_view claro) {
    IniciarSodium();
    const std::string mayusculas = vb::UCase(claro);
    char hash[crypto_pwhash_STRBYTES];
    // The salt is random and goes into the string, so one password hashed twice gives two
    // different texts that == cannot match.
    if (crypto_pwhash_str(hash, mayusculas.data(), mayusculas.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw vb::ErrorVB(7, "Usuarios", "Memoria insuficiente");
    return hash;
}

}  // namespace

bool Usuarios::EsHashContraseña(std::string_view texto) {
    if (texto.empty() || texto.size() >= crypto_pwhash_STRBYTES) return false;
    IniciarSodium();
    const std::string s(texto);
    // -1: not a hash of this algorithm at all; 0 or 1: a hash, current or not.
    return crypto_pwhash_str_needs_rehash(s.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

bool Usuarios::EsValido() {
    if (!TextoRequerido("Codigo", "Código de usuario")) return false;
    const vb::Variant codigo = ObtenerValorCampo("Codigo");
    if (!codigo.esNull() && vb::Len(vb::Texto(codigo)) != 6)
        return Falla("Error en longitud (6) dato requerido: Código de usuario.");
    // "AB 123" has six characters and passes the length rule, but is refused here.
    if (!codigo.esNull() && LlevaBlancos(vb::Texto(codigo))) return Falla(TextoCodigoUsuarioConBlancos);
    return TextoRequerido("Nombre", "Nombre de usuario") && TextoRequerido("Contraseña", "Contraseña");
}

bool LlevaBlancos(std::string_view texto) {
    return texto.find_first_of(" \t\r\n\v\f") != std::string_view::npos ||
           texto.find("\xC2\xA0") != std::string_view::npos;
}

bool Usuarios::VerificarContraseña(std::string_view tecleada) const {
    const vb::Variant guardada = ObtenerValorCampo("Contraseña");
    if (!guardada.esTexto() || !EsHashContraseña(guardada.texto())) return false;
    const std::string mayusculas = vb::UCase(tecleada);
    return crypto_pwhash_str_verify(guardada.texto().c_str(), mayusculas.data(), mayusculas.size()) == 0;
}

vb::Variant Usuarios::ValorParaEscribir(std::string_view columna, const vb::Variant& valor) {
    // A stored hash passes unchanged: saving a user just read must not hash the hash.
    if (!vb::MismoNombre(columna, "Contraseña") || !valor.esTexto() || EsHashContraseña(valor.texto()))
        return valor;
    // The bag keeps the hash from here on, so the typed text is hashed once and never read back.
    vb::Variant hash(Resumir(valor.texto()));
    AsignarValorCampo("Contraseña", hash);
    return hash;
}

}  // namespace vexadat
