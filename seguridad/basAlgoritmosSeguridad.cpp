/*
 * Finds the key file, checks it and computes the 4-digit and 5-digit codes from the key it holds.
 * The Calcular functions and CodigoSeguridadPaquete call InicializarTablaPesos, which has
 * ExaminarClave pick the file, parse it and compare its fingerprint with the recorded one, and
 * then keep the key in `tabla` for the computation that follows. The functions that take an
 * explicit key touch no file and no module state. The database folder, the fingerprint source and
 * `tabla` are plain module variables without a lock, so threads that share them must be
 * coordinated by the caller. Set the folder and the fingerprint source before the first code is
 * asked for, since both decide which key is accepted.
 */
#include "seguridad/basAlgoritmosSeguridad.h"

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vb/ErrorVB.h"
#include "vb/Texto.h"
#include "ventanas/RutaConfiguracion.h"

namespace vexa {

namespace {

// The source every refusal of the key in force carries.
constexpr const char* FuenteRechazo = "InicializarTablaPesos";

constexpr std::size_t PesosMinimos = 12;  // the key figure reads weights 0 to 11
// This bound lets a parsed weight fit std::int32_t without loss, and keeps one weight times one
// byte at 32767 * 255 = 8355585 at most.
constexpr std::int64_t PesoMaximo = 32767;

// Starts without weights, a state ComprobarTabla refuses, so a computation on it throws until
// InicializarTablaPesos has succeeded.
ClaveCodigosSeguridad tabla;
std::filesystem::path carpetaBaseDatos;
std::function<std::string()> huellaFactoria;

// The context of the fingerprint's hash (16 bytes): another use of the same hash never gives the same value.
constexpr unsigned char ContextoHuella[crypto_generichash_blake2b_PERSONALBYTES] = {
    'V', 'E', 'X', 'A', '-', 'H', 'u', 'e', 'l', 'l', 'a', 'C', 'l', 'a', 'v', 'e'};

// Takes the error_code overload, so a path that cannot be examined counts as absent instead of
// raising. A folder counts as existing; LeerClavesSeguridad is what turns it down.
bool ExisteFichero(const std::filesystem::path& f) {
    std::error_code ec;
    return !f.empty() && std::filesystem::exists(f, ec);
}

// The key file beside the database the program works on, when there is one.
std::filesystem::path ClavesJuntoABase() {
    // With an empty folder the joined path would be the bare file name, looked up in the current
    // directory.
    if (carpetaBaseDatos.empty()) return {};
    const std::filesystem::path f = FicheroClavesDeBase(carpetaBaseDatos);
    return ExisteFichero(f) ? f : std::filesystem::path();
}

// A variable that is set but empty counts as not set.
bool VariableClavesNombrada() {
    const char* f = std::getenv("VEXA_CLAVES_SEGURIDAD");
    return f && *f;
}

// Raises with FuenteRechazo as its source, whichever check failed, because EsRechazoDeClave
// recognises a refusal by that source and the error number.
[[noreturn]] void ClaveNoValida(const std::filesystem::path& fichero, const std::string& entrada) {
    throw vb::ErrorVB(vb::errores::LlamadaNoValida, FuenteRechazo,
                      "La clave de los códigos de seguridad de \"" + fichero.string() +
                          "\" no es válida: " + entrada + ".");
}

// Every entry a key file may give; M4 and M5 only say how many digits a code has (10000: four).
const char* const EntradasConocidas[] = {"Pesos/Valores", "Constantes/A", "Constantes/K", "Constantes/M4",
                                         "Constantes/M5"};
const char* const EntradasObligatorias[] = {"Pesos/Valores", "Constantes/A", "Constantes/K"};

// "[Constantes] A" for "Constantes/A".
std::string NombreEntrada(const std::string& entrada) {
    const auto barra = entrada.find('/');
    return "[" + entrada.substr(0, barra) + "] " + entrada.substr(barra + 1);
}

// Also strips the carriage return that std::getline leaves on lines ending in CR LF. Text of
// nothing but blanks gives an empty string.
std::string Recortado(const std::string& texto) {
    const auto inicio = texto.find_first_not_of(" \t\r\n");
    if (inicio == std::string::npos) return {};
    return texto.substr(inicio, texto.find_last_not_of(" \t\r\n") - inicio + 1);
}

// The result means something only when `ok` comes back true: empty text, stray characters or a
// number too large for 64 bits set it to false.
std::int64_t Entero(const std::string& texto, bool& ok) {
    return QString::fromStdString(Recortado(texto)).toLongLong(&ok);
}

// An entry of the file, or `actual` when the file does not give it; outside [minimo, maximo] refused.
std::int64_t Constante(const std::map<std::string, std::string>& entradas,
                       const std::filesystem::path& fichero, const char* nombre, std::int64_t actual,
                       std::int64_t minimo, std::int64_t maximo) {
    // Only an absent entry falls back to `actual`. One that is present but empty or not a number
    // is refused, so a typing slip never silently becomes the default.
    const auto e = entradas.find(std::string("Constantes/") + nombre);
    if (e == entradas.end()) return actual;
    bool ok = false;
    const std::int64_t v = Entero(e->second, ok);
    if (!ok || v < minimo || v > maximo)
        ClaveNoValida(fichero, std::string(nombre) + " debe ser un entero de " + std::to_string(minimo) +
                                   " a " + std::to_string(maximo));
    return v;
}

// Every character by its Windows-1252 code, one byte each.
std::string Codigos(const std::string& texto) {
    return vb::ACp1252(texto);
}

// Pads on the left to `cifras` digits, so 37 with 4 gives "0037". A longer number is left whole,
// which is why the callers reduce by M4 or M5 first.
std::string ConCeros(std::int64_t valor, int cifras) {
    std::string s = std::to_string(valor);
    if (static_cast<int>(s.size()) < cifras) s.insert(0, cifras - s.size(), '0');
    return s;
}

// Treats the weights as a ring, so any index is valid: with 37 weights, index 40 reads weight 3
// and index -1 reads weight 36. The second addition and remainder are what bring a negative index
// into range. The table must not be empty, or the remainder would divide by zero; ComprobarTabla
// runs before each use.
std::int64_t Peso(const ClaveCodigosSeguridad& k, std::int64_t indice) {
    const auto n = static_cast<std::int64_t>(k.Pesos.size());
    return k.Pesos[static_cast<std::size_t>(((indice % n) + n) % n)];
}

// Rules out what would break the arithmetic: fewer weights than the key figure reads, and a
// modulus of zero. `fuente` names the computation, so EsRechazoDeClave does not take this error
// for a refusal of the key file.
void ComprobarTabla(const ClaveCodigosSeguridad& k, const char* fuente) {
    if (k.Pesos.size() < PesosMinimos || k.K < 1 || k.M4 < 1 || k.M5 < 1)
        throw vb::ErrorVB(vb::errores::LlamadaNoValida, fuente,
                          "La tabla de pesos de los códigos de seguridad no está cargada.");
}

}  // namespace

// Changes only where the next reading looks; `tabla` keeps its present key until
// InicializarTablaPesos runs again.
void FijarCarpetaBaseDatos(const std::filesystem::path& carpeta) {
    carpetaBaseDatos = carpeta;
}

const std::filesystem::path& CarpetaBaseDatos() {
    return carpetaBaseDatos;
}

std::filesystem::path FicheroClavesDeBase(const std::filesystem::path& carpeta) {
    return carpeta / NombreFicheroClaves;
}

// Only the file beside the database is tested for existence. A path named by the variable is
// returned even when nothing is there, so the search does not go on to the configuration folder.
// LugaresFicheroClaves must list the same places in the same order.
std::filesystem::path FicheroClavesSeguridad() {
    if (auto junto = ClavesJuntoABase(); !junto.empty()) return junto;
    if (VariableClavesNombrada()) return std::getenv("VEXA_CLAVES_SEGURIDAD");
    return ventanas::CarpetaConfiguracion() / NombreFicheroClaves;
}

// Works in two passes: the lines are gathered into a map by full entry name, then the values are
// converted and checked. Order within the file therefore does not matter, and the key is returned
// only after every check has passed.
ClaveCodigosSeguridad LeerClavesSeguridad(const std::filesystem::path& fichero) {
    ClaveCodigosSeguridad k;
    if (!ExisteFichero(fichero)) ClaveNoValida(fichero, "el fichero no existe");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fichero, ec)) ClaveNoValida(fichero, "no es un fichero");
    std::ifstream f(fichero, std::ios::binary);
    if (!f) ClaveNoValida(fichero, "el fichero no se puede leer");
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Left in place, the UTF-8 byte order mark would become part of the first line, and a leading
    // "[Pesos]" would not be seen as a section.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    // A file saved as "Unicode" (UTF-16) holds a zero byte in every ASCII character.
    if (bytes.find('\0') != std::string::npos)
        ClaveNoValida(fichero, "el fichero debe estar escrito en texto UTF-8 o ASCII, no en UTF-16");

    std::map<std::string, std::string> entradas;  // "Seccion/Entrada" -> value, as written
    std::string seccion;
    std::istringstream lineas(bytes);
    for (std::string linea; std::getline(lineas, linea);) {
        const std::string t = Recortado(linea);
        // A comment must have its own line. In "K=7 ; nota" the value is "7 ; nota", which later
        // fails as an integer.
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[') {
            // A lone "[" fails this test too, so the size() - 2 below cannot wrap round.
            if (t.back() != ']') ClaveNoValida(fichero, "línea no reconocida \"" + t + "\"");
            seccion = Recortado(t.substr(1, t.size() - 2));
            continue;
        }
        const auto igual = t.find('=');
        if (igual == std::string::npos) ClaveNoValida(fichero, "línea no reconocida \"" + t + "\"");
        // An entry written before any section gets a name such as "/A", which matches no known
        // entry and is refused.
        const std::string nombre = seccion + "/" + Recortado(t.substr(0, igual));
        // Names are exact: a misspelt or lower-case one would otherwise be passed over unread.
        if (std::find(std::begin(EntradasConocidas), std::end(EntradasConocidas), nombre) ==
            std::end(EntradasConocidas))
            ClaveNoValida(fichero, "entrada desconocida \"" + nombre +
                                       "\" (se admiten [Pesos] Valores y [Constantes] A, K, M4 y M5)");
        // Refused rather than letting the last one win, since the file would not say which value
        // was meant.
        if (entradas.count(nombre)) ClaveNoValida(fichero, "entrada repetida \"" + nombre + "\"");
        entradas[nombre] = Recortado(t.substr(igual + 1));
    }
    if (entradas.empty())
        ClaveNoValida(fichero, "no tiene ninguna entrada ([Pesos] Valores, [Constantes] A, K, M4, M5)");
    // The program has no key of its own to fill in what a file leaves out.
    for (const char* obligatoria : EntradasObligatorias)
        if (!entradas.count(obligatoria))
            ClaveNoValida(fichero, std::string("falta la entrada ") + NombreEntrada(obligatoria));

    {
        const auto v = entradas.find("Pesos/Valores");
        std::vector<std::int32_t> pesos;
        std::istringstream lista(v->second);
        for (std::string p; std::getline(lista, p, ',');) {
            // Empty items are skipped, not counted as zero: "5,,7" gives two weights, and a
            // trailing comma adds none.
            if (Recortado(p).empty()) continue;
            bool ok = false;
            const std::int64_t peso = Entero(p, ok);
            if (!ok || peso < 1 || peso > PesoMaximo)
                ClaveNoValida(fichero, "cada peso debe ser un entero de 1 a " + std::to_string(PesoMaximo) +
                                           " (\"" + Recortado(p) + "\")");
            pesos.push_back(static_cast<std::int32_t>(peso));
        }
        if (pesos.size() < PesosMinimos)
            ClaveNoValida(fichero, "hacen falta al menos " + std::to_string(PesosMinimos) + " pesos y hay " +
                                       std::to_string(pesos.size()));
        k.Pesos = std::move(pesos);
    }
    // A and K are known to be present by now, so only M4 and M5 can keep the defaults of the
    // structure.
    k.A = Constante(entradas, fichero, "A", k.A, 0, 2147483647);
    k.K = Constante(entradas, fichero, "K", k.K, 1, 2147483647);
    k.M4 = Constante(entradas, fichero, "M4", k.M4, 2, 10000);
    k.M5 = Constante(entradas, fichero, "M5", k.M5, 2, 100000);
    // Weights that are all multiples of a modulus make every code of that size 0000 (or 00000).
    for (auto [modulo, nombre] : {std::pair{k.M4, "M4"}, std::pair{k.M5, "M5"}}) {
        // The modulus is copied into `m` by an init capture because C++17 does not let a lambda
        // capture a structured binding directly.
        if (std::all_of(k.Pesos.begin(), k.Pesos.end(), [m = modulo](std::int32_t p) { return p % m == 0; }))
            ClaveNoValida(fichero, std::string("todos los pesos son múltiplos de ") + nombre +
                                       ", y todos los códigos saldrían cero");
    }
    return k;
}

// Gives the database's place even when no file is there, so that the refusal can tell the user
// where to put one.
std::vector<std::filesystem::path> LugaresFicheroClaves() {
    std::vector<std::filesystem::path> lugares;
    if (!carpetaBaseDatos.empty()) lugares.push_back(FicheroClavesDeBase(carpetaBaseDatos));
    if (VariableClavesNombrada())
        lugares.emplace_back(std::getenv("VEXA_CLAVES_SEGURIDAD"));
    else
        lugares.push_back(ventanas::CarpetaConfiguracion() / NombreFicheroClaves);
    return lugares;
}

std::string TextoFaltaClave() {
    std::string lugares;
    const auto todos = LugaresFicheroClaves();
    for (std::size_t i = 0; i < todos.size(); ++i) {
        const std::filesystem::path& f = todos[i];
        // The last place is joined with " y " and earlier ones with a comma; the first gets no
        // separator.
        lugares += i == 0 ? "" : i + 1 == todos.size() ? " y " : ", ";
        if (!carpetaBaseDatos.empty() && f == FicheroClavesDeBase(carpetaBaseDatos))
            lugares += "junto a la base de datos de la desmotadora (" + f.string() + ")";
        else if (VariableClavesNombrada())
            lugares += "en el fichero que indica VEXA_CLAVES_SEGURIDAD (" + f.string() + ")";
        else
            lugares += "en la carpeta de configuración del usuario (" + f.string() + ")";
    }
    return std::string("Falta la clave de los códigos de seguridad: no se encuentra su fichero (") +
           NombreFicheroClaves + "), que se busca " + lugares +
           ". El programa no trae ninguna clave: cada desmotadora tiene la suya, y sin ella no se calcula "
           "ningún código. Pida el fichero a quien instaló la desmotadora o a quien guarda su clave, y "
           "póngalo junto a la base de datos.";
}

// The table is emptied before anything can throw, so a failed refill never leaves the previous key
// usable. Acceptance rests on `motivo` being empty, which holds for Propia and SinRegistrar: a key
// with no record to compare against is accepted.
void InicializarTablaPesos() {
    tabla = {};  // a key no longer in force is used for nothing
    ClaveEnVigor k = ExaminarClave();
    if (!k.motivo.empty()) throw vb::ErrorVB(vb::errores::LlamadaNoValida, FuenteRechazo, k.motivo);
    tabla = std::move(k.clave);
}

// The order of the weights is part of the hashed text. Any change to this text, to the context or
// to the output length changes every fingerprint, and those already recorded would stop matching
// their keys.
std::string HuellaClave(const ClaveCodigosSeguridad& k) {
    // The values as the key file writes them: comments and spacing in a file change nothing.
    std::ostringstream s;
    for (std::int32_t p : k.Pesos) s << p << ',';
    s << ";A=" << k.A << ";K=" << k.K << ";M4=" << k.M4 << ";M5=" << k.M5;
    const std::string texto = s.str();
    unsigned char salida[32];
    const unsigned char sal[crypto_generichash_blake2b_SALTBYTES] = {};
    crypto_generichash_blake2b_salt_personal(salida, sizeof salida,
                                             reinterpret_cast<const unsigned char*>(texto.data()),
                                             texto.size(), nullptr, 0, sal, ContextoHuella);
    // Two digits for each of the 32 bytes plus the terminating zero: 65 characters.
    char hex[2 * sizeof salida + 1];
    sodium_bin2hex(hex, sizeof hex, salida, sizeof salida);
    return hex;
}

void FijarHuellaFactoria(std::function<std::string()> huellaRegistrada) {
    huellaFactoria = std::move(huellaRegistrada);
}

std::string TextoClaveAjena(const std::filesystem::path& fichero) {
    return "La clave de los códigos de seguridad del fichero \"" + fichero.string() +
           "\" no es la de esta desmotadora: su base de datos tiene registrada otra clave como la suya. Con "
           "ella, los documentos de control, los paquetes y los códigos de apertura llevarían códigos de "
           "otra desmotadora, y no se calcula ninguno. Ponga en su lugar el fichero de la clave de esta "
           "desmotadora (la copia que se guardó al crearla). Si es la clave nueva que le ha dado la O.R.V., "
           "entre como ADMIN con la contraseña que da esa clave y acéptela como la de esta desmotadora.";
}

// Each early return leaves the later fields empty. The reason is filled in for Falta, NoValida and
// Ajena alone, and InicializarTablaPesos relies on that.
ClaveEnVigor ExaminarClave() {
    ClaveEnVigor r;
    r.fichero = FicheroClavesSeguridad();
    if (!ExisteFichero(r.fichero)) {
        r.motivo = TextoFaltaClave();
        return r;
    }
    try {
        r.clave = LeerClavesSeguridad(r.fichero);
    } catch (const vb::ErrorVB& e) {
        r.estado = EstadoClave::NoValida;
        r.motivo =
            e.descripcion +
            " Sin una clave válida no se calcula ningún código. Ponga en su lugar el fichero de la clave "
            "de esta desmotadora (la copia que se guardó al crearla, o el que le dé la O.R.V.).";
        return r;
    }
    // A sound key readable by every account is closed to them as soon as it is used, when it is the
    // user's own file.
    CerrarClaveAOtros(r.fichero);
    r.huella = HuellaClave(r.clave);
    // With no function set, the key is compared with its own fingerprint and so comes out as
    // Propia.
    const std::string registrada = huellaFactoria ? huellaFactoria() : r.huella;
    r.registrada = registrada;
    // An empty record is settled first. The lengths are then compared before the contents, because
    // sodium_memcmp takes one length for both buffers.
    if (registrada.empty()) {
        r.estado = EstadoClave::SinRegistrar;
    } else if (registrada.size() == r.huella.size() &&
               sodium_memcmp(registrada.data(), r.huella.data(), r.huella.size()) == 0) {
        r.estado = EstadoClave::Propia;
    } else {
        r.estado = EstadoClave::Ajena;
        r.motivo = TextoClaveAjena(r.fichero);
    }
    return r;
}

// The mask 0007 picks the rights of the other accounts: a file with mode 0644 has 4 there and
// becomes 0640. Reservado is also the answer when the path cannot be examined or is not a regular
// file, and nothing is changed then.
PermisosClave CerrarClaveAOtros(const std::filesystem::path& fichero) {
    struct stat datos {};
    if (stat(fichero.c_str(), &datos) != 0 || !S_ISREG(datos.st_mode) || (datos.st_mode & 0007) == 0)
        return PermisosClave::Reservado;
    // chmod is tried only when the effective user owns the file; if it fails, the answer is the
    // same as for another user's file.
    if (datos.st_uid != geteuid() || chmod(fichero.c_str(), datos.st_mode & 07770) != 0)
        return PermisosClave::AjenoAbierto;
    return PermisosClave::Cerrado;
}

bool EsRechazoDeClave(const std::exception& e) {
    const auto* error = dynamic_cast<const vb::ErrorVB*>(&e);
    return error && error->numero == vb::errores::LlamadaNoValida && error->fuente == FuenteRechazo;
}

// Does the full refill, so a successful check also leaves the key loaded in `tabla`. Errors other
// than ErrorVB pass through to the caller.
std::string ClaveNoDisponible() {
    try {
        InicializarTablaPesos();
    } catch (const vb::ErrorVB& e) {
        return e.descripcion;
    }
    return {};
}

// The reference is to the live table, whose contents change with the next refill; copy it to keep
// a key.
const ClaveCodigosSeguridad& TablaPesos() {
    return tabla;
}

// Each byte c at position i adds c times the weight at index c * i + A, so both the character and
// its place count. With weights 1 to 12, A = 5 and M4 = 10000, "AB" (65, 66) reads index 5 for 6 *
// 65 = 390, then index 71, which wraps to 11, for 12 * 66 = 792; the sum 1182 gives "1182". Empty
// text gives "0000".
std::string CodigoCuatroCifras(const ClaveCodigosSeguridad& k, const std::string& texto) {
    ComprobarTabla(k, "CodigoCuatroCifras");
    const std::string bytes = Codigos(texto);
    std::int64_t suma = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::int64_t c = static_cast<unsigned char>(bytes[i]);
        suma += Peso(k, c * static_cast<std::int64_t>(i) + k.A) * c;
    }
    return ConCeros(suma % k.M4, 4);
}

std::string ClaveFactoriaCampana(const ClaveCodigosSeguridad& k, const std::string& codigoFactoria,
                                 const std::string& campana) {
    if (vb::Len(codigoFactoria) != 2 || vb::Len(campana) != 4) return "----";
    return CodigoCuatroCifras(k, codigoFactoria + campana);
}

// The first 12 bytes of `clave` give a figure that shifts the weight index for all the data. With
// weights 1 to 12, K = 100, M5 = 100000 and twelve "0" characters (48), the figure is 48 * 78 =
// 3744, reduced to 44. Data {"A", "B", "x"} then reads index 44, wrapped to 8, for 9 * 65 = 585,
// and index 110, wrapped to 2, for 3 * 66 = 198: the total 783 gives "00783".
std::string CodigoSeguridadDatos(const ClaveCodigosSeguridad& k, const std::string& clave,
                                 const std::vector<std::string>& datos) {
    ComprobarTabla(k, "CodigoSeguridadDatos");
    const std::string bytesClave = Codigos(clave);
    if (bytesClave.size() > 14) return "-----";
    if (bytesClave.size() < 12)
        throw vb::ErrorDelSistema(vb::errores::LlamadaNoValida, "CodigoSeguridadDatos");

    std::int64_t cifraClave = 0;
    for (std::size_t p = 0; p < 12; ++p)
        cifraClave += Peso(k, static_cast<std::int64_t>(p)) * static_cast<unsigned char>(bytesClave[p]);
    cifraClave %= k.K;

    // The position runs on across elements, so only the joined text counts, not how it is split;
    // the last element is the spare and is never read.
    std::int64_t total = 0, posicion = 0;
    // Written as e + 1 < size() because size() - 1 would wrap round on an empty list. A list of no
    // elements or one gives "00000".
    for (std::size_t e = 0; e + 1 < datos.size(); ++e) {
        for (unsigned char b : Codigos(datos[e])) {
            const std::int64_t c = b;
            // Reducing at every step gives the same remainder as reducing once at the end, and
            // keeps the total below M5 however long the data is.
            total = (Peso(k, c * posicion + cifraClave) * c + total) % k.M5;
            ++posicion;
        }
    }
    return ConCeros(total, 5);
}

// The key file is read again on each call, so a replaced file takes effect at once, and a refused
// key throws even when the lengths would have given "----".
std::string CalcularClaveAdministrador(const std::string& codigoFactoria, const std::string& campana) {
    InicializarTablaPesos();
    return ClaveFactoriaCampana(tabla, codigoFactoria, campana);
}

// The four texts are joined without separators, so their order matters but the boundaries between
// them do not.
std::string CalcularCodigoApertura(const std::string& codigoFactoria, const std::string& diaAbrir,
                                   const std::string& ficheroEnvio, const std::string& codigoPeticion) {
    InicializarTablaPesos();
    return CodigoCuatroCifras(tabla, codigoFactoria + diaAbrir + ficheroEnvio + codigoPeticion);
}

std::string CalcularCodigoSeguridad(const std::string& clave, const std::vector<std::string>& datos) {
    InicializarTablaPesos();
    return CodigoSeguridadDatos(tabla, clave, datos);
}

vb::Variant CodigoSeguridadPaquete(const std::string& clave, const std::vector<std::string>& datos) {
    InicializarTablaPesos();
    return vb::Variant(CodigoSeguridadDatos(tabla, clave, datos));
}

}  // namespace vexa
