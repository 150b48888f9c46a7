#pragma once
// The weighted checksum behind every security code: the 5-digit code of official documents and of
// package files, the 4-digit log-on password of the reserved administrator and the 4-digit code that
// re-opens a day already sent. Pure functions of their texts and of the key below.
//
// The key (the table of weights and the constants A, K, M4 and M5) is what makes our codes ours: it
// lives in a settings file, FicheroClavesSeguridad(), that every installation which must produce the
// same codes shares. It is looked for first beside the gin's database (one file for every workstation
// and every user of the gin), then where $VEXA_CLAVES_SEGURIDAD says, then in the user's configuration
// folder. Without any of them the shipped key applies. The shipped values were chosen once
// and must never change, or every code already printed, sent or handed out would stop matching:
//   [Pesos]      Valores=974,326,421,763,90,146,946,519,937,509,674,564,334,448,87,531,457,76,753,
//                        912,959,466,229,36,989,929,551,778,730,45,387,669,43,229,884,371,285  (N = 37)
//   [Constantes] A=23  K=8191  M4=10000  M5=100000
// A file may give any of these entries; the ones it leaves out keep the shipped value. Rules: at least
// 12 weights (the key figure reads weights 0 to 11 directly), each from 1 to 32767; A from 0;
// K from 1; M4 from 2 to 10000; M5 from 2 to 100000; weights not all multiples of M4 (nor of M5), which
// would make every code zero. Section and entry names are exact (upper case as above): a file with an
// unknown entry, with no entry at all, or not in UTF-8/ASCII text is refused, because a key silently
// replaced by the shipped one gives other codes than the rest of the gin's workstations.
//
// Characters count by their Windows-1252 code ("Ñ" is 209), whatever the text's own encoding.
#include <cstdint>
#include <filesystem>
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

// The shipped key (above).
ClaveCodigosSeguridad ClaveCodigosPorDefecto();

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
// True when the file in force must exist: the one found beside the database, or one that
// $VEXA_CLAVES_SEGURIDAD names.
bool FicheroClavesNombrado();

// The key a file gives. A missing file gives the shipped key, unless `obligatorio`. A file that breaks
// the rules above raises ErrorVB 5 naming the file and the fault, so no code is made with a wrong key.
ClaveCodigosSeguridad LeerClavesSeguridad(const std::filesystem::path& fichero, bool obligatorio = false);

// (Re)fills the module's table of weights and constants from FicheroClavesSeguridad().
void InicializarTablaPesos();
// The table the last filling left (empty before the first).
const ClaveCodigosSeguridad& TablaPesos();

// Entry points: each fills the table first. Text arguments are left unchanged.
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
