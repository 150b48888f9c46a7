#pragma once
// The weighted checksum behind every security code: the 5-digit code of official documents and of
// package files, the 4-digit log-on password of the reserved administrator and the 4-digit code that
// re-opens a day already sent. Pure functions of their texts and of the key below.
//
// The key (the table of weights and the constants A, K, M4 and M5) is what makes a gin's codes its
// own. The program has no key of its own: it lives only in a key file, FicheroClavesSeguridad(),
// that every installation which must produce the same codes shares. It is looked for first beside the
// gin's database (one file for every workstation and every user of the gin), then where
// $VEXA_CLAVES_SEGURIDAD says, then in the user's configuration folder. Without one, every code is
// refused (ErrorVB 5, in words that name the file, the places looked at and who provides it):
// nothing is printed, written or let in with a code made up. vexa-crearbd gives a new gin a random
// key of its own beside its database (seguridad/FicheroClaves.h); the authority's key file, when the
// gin has one, takes its place.
//   [Pesos]      Valores=w0,w1,...,wN-1   (N >= 12)
//   [Constantes] A=...  K=...  M4=10000  M5=100000
// Valores, A and K must be given; M4 and M5 only say how many digits a code has, and are 10000 and
// 100000 when left out. Rules: at least 12 weights (the key figure reads weights 0 to 11 directly),
// each from 1 to 32767; A from 0; K from 1; M4 from 2 to 10000; M5 from 2 to 100000; weights not all
// multiples of M4 (nor of M5), which would make every code zero. Section and entry names are exact
// (upper case as above): a file with an unknown or missing entry, with no entry at all, or not in
// UTF-8/ASCII text is refused, because a key read wrong gives other codes than the rest of the gin's
// workstations.
//
// Characters count by their Windows-1252 code ("Ñ" is 209), whatever the text's own encoding.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "vb/Variant.h"

namespace vexa {

struct ClaveCodigosSeguridad {
    std::vector<std::int32_t> Pesos;  // TablaPesos, indexed from 0
    std::int64_t A = 0;               // addend of the index of the 4-digit codes
    std::int64_t K = 1;               // modulus of the key figure of the 5-digit codes
    std::int64_t M4 = 10000;          // modulus of a 4-digit code
    std::int64_t M5 = 100000;         // modulus of a 5-digit code
};

// The name of the key file, beside a gin's database or in the user's configuration folder.
inline constexpr const char* NombreFicheroClaves = "VEXADesmotadora2017-claves.ini";

// The folder of the gin's database the program works on (the log-on sets it when it opens the
// database; empty: none). The key file found there comes before any other.
void FijarCarpetaBaseDatos(const std::filesystem::path& carpeta);
const std::filesystem::path& CarpetaBaseDatos();
// The key file beside the gin's database in `carpeta`, whether it exists or not.
std::filesystem::path FicheroClavesDeBase(const std::filesystem::path& carpeta);

// The key file in force: the one beside the gin's database when it exists; else
// $VEXA_CLAVES_SEGURIDAD when it names a file; else NombreFicheroClaves in the user's configuration
// folder (beside the local configuration).
std::filesystem::path FicheroClavesSeguridad();
// Every place the key file is looked for, in order (the database's folder only once it is known).
std::vector<std::filesystem::path> LugaresFicheroClaves();
// The refusal when no key file is found: the file, the places looked at, and who provides it.
std::string TextoFaltaClave();

// The key a file gives. A missing file, or one that breaks the rules above, raises ErrorVB 5 naming
// the file and the fault, so no code is made with a wrong key.
ClaveCodigosSeguridad LeerClavesSeguridad(const std::filesystem::path& fichero);

// A key file every account of the system may read (one put in place by hand under a usual umask) gives
// away the gin's codes and its ADMIN password. When the file is this user's, the other accounts' rights
// are taken away (Cerrado), leaving owner and group as they were; when it is another user's, nothing
// can be done here (AjenoAbierto), and the caller tells. Reservado: no other account may read it.
enum class PermisosClave { Reservado, Cerrado, AjenoAbierto };
PermisosClave CerrarClaveAOtros(const std::filesystem::path& fichero);

// What identifies a key without telling it: a BLAKE2b hash under a context of its own of the key's values, 64
// hexadecimal digits. The gin's database records its own key's fingerprint; the key itself is nowhere but
// in its file.
std::string HuellaClave(const ClaveCodigosSeguridad& k);

// Where the fingerprint of the gin's own key is read at every use of the key: the program sets it when it
// opens the gin's database; it returns empty for a gin that has none recorded yet. An empty function (the
// default) asks nothing: the database tool before its gin exists, the tests of the computations alone.
void FijarHuellaFactoria(std::function<std::string()> huellaRegistrada);

// The key in force as a use of it finds it.
enum class EstadoClave {
    Falta,         // no key file in any of its places
    NoValida,      // a file that is no key (unreadable, a folder, against the rules)
    Ajena,         // a sound key, but not the one the gin recorded as its own
    SinRegistrar,  // a sound key, and the gin has none recorded yet
    Propia,        // the key the gin recorded as its own (or no gin asks)
};
struct ClaveEnVigor {
    EstadoClave estado = EstadoClave::Falta;
    std::filesystem::path fichero;  // the file in force
    ClaveCodigosSeguridad clave;    // read from it (Ajena, SinRegistrar, Propia)
    std::string huella;             // HuellaClave(clave) (Ajena, SinRegistrar, Propia)
    std::string registrada;         // the gin's record (Ajena, Propia; empty for SinRegistrar)
    std::string motivo;             // the refusal's words (Falta, NoValida, Ajena)
};
// Reads the key in force and compares its fingerprint with the gin's record. Raises only what reading
// that record raises.
ClaveEnVigor ExaminarClave();
// The refusal of another gin's key: the file, and the ways out.
std::string TextoClaveAjena(const std::filesystem::path& fichero);

// Whether `e` is the refusal of the key in force (missing, not a key, another gin's): what needs a code
// is refused in those words, a plain refusal the user mends by putting the right file in place, never a
// failure of the program.
bool EsRechazoDeClave(const std::exception& e);

// (Re)fills the module's table of weights and constants from FicheroClavesSeguridad(); without a file
// there, ErrorVB 5 with TextoFaltaClave(); with another gin's key, ErrorVB 5 with TextoClaveAjena().
// Every use of the key goes through here.
void InicializarTablaPesos();
// Empty when the key in force can be read; else the words of its refusal, so that a caller refuses
// before it begins what would need a code (a package, a request to re-open a day).
std::string ClaveNoDisponible();
// The table the last filling left (empty before the first, and after a filling that failed).
const ClaveCodigosSeguridad& TablaPesos();

// Entry points: each fills the table first, so each is refused without a key. Text arguments are left
// unchanged.
// The 4-digit password of "ADMIN" from the gin code (2 characters) and the campaign (4): "----" when
// either has another length.
std::string CalcularClaveAdministrador(const std::string& codigoFactoria, const std::string& campana);
// The 4-digit re-opening code over the four texts joined in this order.
std::string CalcularCodigoApertura(const std::string& codigoFactoria, const std::string& diaAbrir,
                                   const std::string& ficheroEnvio, const std::string& codigoPeticion);
// The 5-digit code of a key (12 to 14 characters; only the first 12 count) and data: every element
// but the last (a spare, never read) in order. "-----" for a key longer than 14 characters; a key
// shorter than 12 raises ErrorVB 5.
std::string CalcularCodigoSeguridad(const std::string& clave, const std::vector<std::string>& datos);
// The same code, handed back as a variant holding the text (the package writer's form).
vb::Variant CodigoSeguridadPaquete(const std::string& clave, const std::vector<std::string>& datos);

// The same computations under an explicit key, without reading any file.
std::string ClaveFactoriaCampana(const ClaveCodigosSeguridad& k, const std::string& codigoFactoria,
                                 const std::string& campana);
std::string CodigoCuatroCifras(const ClaveCodigosSeguridad& k, const std::string& texto);
std::string CodigoSeguridadDatos(const ClaveCodigosSeguridad& k, const std::string& clave,
                                 const std::vector<std::string>& datos);

}  // namespace vexa
