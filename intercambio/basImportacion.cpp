#include "intercambio/basImportacion.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unordered_set>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "ado/ado.h"
#include "datos/ClaseTabla.h"
#include "datos/ClaseTablaFilas.h"
#include "datos/ConfiguracionReglas.h"
#include "intercambio/basCargadores.h"
#include "intercambio/basCarpetasPaquetes.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basRegistrosPaquete.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

std::string MotivoErrorRegistro;
long RegistrosYaEnSistema = 0;

namespace {
std::vector<std::string> avisosPendientes;
// Each gathered notice's heading with its lines, in the order the headings came.
std::vector<std::pair<std::string, std::vector<std::string>>> avisosJuntos;
}  // namespace

void AvisarTrasImportacion(const std::string& texto) {
    avisosPendientes.push_back(texto);
}

void JuntarEnAviso(const std::string& cabecera, const std::string& linea) {
    const auto it = std::find_if(avisosJuntos.begin(), avisosJuntos.end(),
                                 [&cabecera](const auto& a) { return a.first == cabecera; });
    if (it != avisosJuntos.end())
        it->second.push_back(linea);
    else
        avisosJuntos.push_back({cabecera, {linea}});
}

std::filesystem::path BuscarFicheroPaquete(const std::filesystem::path& carpeta, const std::string& nombre) {
    const std::filesystem::path exacto = carpeta / nombre;
    const std::string buscado = vb::UCase(nombre);
    // A look at a folder that may be a slow share: from the disk's worker, its wait told.
    return EnDisco(carpeta.empty() ? "." : carpeta, [exacto, carpeta, buscado] {
        std::error_code ec;
        if (std::filesystem::exists(exacto, ec)) return exacto;
        for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
            if (vb::UCase(it->path().filename().string()) == buscado) return it->path();
        return exacto;
    });
}

namespace {

// The folder a package file is in, as its disk's steps name it.
std::filesystem::path CarpetaDe(const std::filesystem::path& fichero) {
    return fichero.parent_path().empty() ? "." : fichero.parent_path();
}

constexpr const char* CorrectoLinea = "          ... CORRECTO";

[[noreturn]] void Error(long numero, const char* fuente, const std::string& descripcion) {
    throw vb::ErrorVB(numero, fuente, descripcion);
}

[[noreturn]] void ErrorEnLinea(const std::string& linea, bool correcta, long numero, const char* fuente) {
    EscribirEstadoProceso(linea, correcta);
    Error(numero, fuente, linea);
}

// A field's name as the status window says it: the layout's own name first, then the common one,
// else the layout's name in words ("signoCantidad" is "signo cantidad").
std::string NombreCampo(std::string_view diseno, std::string_view campo) {
    static const std::map<std::string, std::string, std::less<>> nombres{
        {"codigo", "código de registro"},
        {"numero", "número de registro"},
        {"indice", "índice"},
        {"tren", "tren de desmotado"},
        {"bala", "número de bala"},
        {"tipoBala", "tipo de bala"},
        {"pesoNeto", "peso neto"},
        {"balas", "número de balas"},
        {"comunidad", "comunidad autónoma"},
        {"contrato1", "contrato 1"},
        {"contrato2", "contrato 2"},
        {"kilos1", "kilos del contrato 1"},
        {"kilos2", "kilos del contrato 2"},
        {"BC.fecha", "fecha de creación"},
        {"LC14.fecha", "fecha de creación"},
        {"8C.fecha", "fecha de recepción"},
        {"8C.hora", "hora de recepción"},
        {"8C.entrega", "número de entrega"},
        {"8C.centro", "centro de recepción"},
        {"8C.cultivadores", "número de cultivadores"},
        {"8C.tipoEntrega", "tipo de entrega"},
        {"8C.desmotadoraOrigen", "desmotadora de origen"},
        {"8C.anulada", "boleta anulada"},
        {"SC.codigoPostal", "código postal"},
        {"SC.personal", "personal de la desmotadora"},
        {"CT.fecha", "fecha del contrato"},
        {"CT.kilos", "kilos contratados"},
        {"CT.adendas", "número de adendas"},
        {"AC.fecha", "fecha de la adenda"},
        {"AC.adenda", "número de adenda"},
        {"AC.kilos", "kilos de la adenda"},
        {"CA.fecha", "fecha del asiento"},
        {"CP.fecha", "fecha del asiento"},
        {"CB.peso", "peso"},
        {"25.campana", "campaña"},
        {"25.entrega", "entrega"},
        {"25.autorizado", "autorizado"},
        {"IP.tipo", "tipo de paquete"},
        {"IP.paquete", "número de paquete"},
        {"IP.campana", "campaña"},
        {"IP.factoria", "código de factoría"},
        {"IP.fecha", "fecha de emisión"},
        {"IP.documentos", "número de registros"},
    };
    if (const auto it = nombres.find(std::string(diseno) + "." + std::string(campo)); it != nombres.end())
        return it->second;
    if (const auto it = nombres.find(campo); it != nombres.end()) return it->second;
    std::string palabras;
    for (const char ch : campo) {
        if (ch >= 'A' && ch <= 'Z') {
            palabras += ' ';
            palabras += static_cast<char>(ch - 'A' + 'a');
        } else {
            palabras += ch;
        }
    }
    return palabras;
}

// Where a fault of the file stands: "Línea 3 del fichero, registro BC 00002, campo peso neto".
std::string Lugar(long linea, const std::string& registro, std::string_view diseno = {},
                  std::string_view campo = {}) {
    // A line of a file without record codes (one delivery's growers) is named by its number alone.
    std::string lugar = "Línea " + std::to_string(linea) + " del fichero" +
                        (registro.empty() ? "" : ", registro " + registro);
    if (!campo.empty()) lugar += ", campo " + NombreCampo(diseno, campo);
    return lugar;
}

}  // namespace

std::string LugarEnFichero(long linea, const std::string& registro, std::string_view diseno,
                           std::string_view campo) {
    return Lugar(linea, registro, diseno, campo);
}

namespace {

// A value quoted when it is short enough to read in the status window; a long one is only named.
std::string Valor(std::string_view valor) {
    return valor.size() <= 20 ? "\"" + std::string(valor) + "\"" : std::string("su valor");
}

// Why a line of a fixed-width record is refused for its length, naming the field where it ends.
std::string LongitudIncorrecta(std::string_view diseno, std::size_t mide, std::size_t ancho) {
    std::string texto =
        "mide " + vb::Caracteres(static_cast<long>(mide)) + " en lugar de " + std::to_string(ancho);
    if (diseno.empty()) return texto + ".";
    const auto& campos = Diseno(diseno).Campos;
    if (mide < ancho)
        for (const auto& c : campos)
            if (static_cast<std::size_t>(c.Posicion + c.Ancho - 1) > mide)
                return texto + ": se corta en el campo " + NombreCampo(diseno, c.Nombre) + ".";
    return texto + ": sobra texto tras el campo " + NombreCampo(diseno, campos.back().Nombre) + ".";
}

}  // namespace

std::string LongitudRegistroIncorrecta(std::string_view diseno, std::size_t mide, std::size_t ancho) {
    return LongitudIncorrecta(diseno, mide, ancho);
}

namespace {

// The closing record the export ends its packages with: SP and its security code, no running number.
constexpr const char* RegistroCierre = "SP de cierre del paquete";

bool EsRegistroCierre(const std::string& linea) {
    return linea.size() == static_cast<std::size_t>(Diseno("SP").Ancho) && linea.compare(0, 2, "SP") == 0;
}

// The record a header line of a package holds: its code and, when the line has it, its number. A
// closing record is named as such, whatever record was expected in its place.
std::string RegistroDeLinea(std::string_view codigo, const std::string& linea) {
    if (EsRegistroCierre(linea)) return RegistroCierre;
    return std::string(codigo) + (linea.size() >= 7 ? " " + vb::DesdeCp1252(linea.substr(2, 5)) : "");
}

// The line the loading pass last handed to a loader.
long lineaEnCarga = 0;

// The frame of the header records of one package type: its code and length, the line written when
// the length is wrong (none for BC and CA), whether child lines follow each header, and whether the
// number of headers must equal the IP's count.
struct EstructuraTipo {
    std::string_view Tipo;
    std::string_view Codigo;
    std::size_t Ancho;
    std::string_view LineaAncho;
    bool Hijos;
    bool ContarIP;
    std::string_view Diseno;      // the layout that names the header's fields; empty: none
    std::string_view CodigoHijo;  // the code its child lines begin with; empty: none, or any
};

const std::vector<EstructuraTipo>& Estructuras() {
    static const std::vector<EstructuraTipo> e{
        {"03", "BC", 29, "", false, true, "BC"},
        {"21", "CA", 103, "", false, true, "CA"},
        {"06", "SC", 328, " El tamaño del registro SC no es correcto.", false, false, "SC"},
        {"14", "LC", 41, "   El tamaño del registro LC no es correcto.", true, true, "LC14", "LB"},
        {"22", "CP", 153, "   El tamaño del registro CP no es correcto.", true, true, "CP", "CB"},
        {"20", "FC", 871, " El tamaño del registro FC no es correcto.", true, true, "8C", "FP"},
        {"26", "CT", 45, " El tamaño del registro CT no es correcto.", true, false, "CT", "AC"},
        {"15", "TC", 318, " El tamaño del registro TC no es correcto.", true, true, ""},
    };
    return e;
}

const EstructuraTipo& Estructura(const std::string& tipo) {
    for (const auto& e : Estructuras())
        if (e.Tipo == tipo) return e;
    Error(ErrorNombrePaquete, "ComprobarEstructuraPaquete", "Tipo de paquete no importable: " + tipo);
}

bool Empieza(const std::string& linea, std::string_view codigo) {
    return linea.compare(0, codigo.size(), codigo) == 0;
}

// One header line's frame, then its child lines skipped; the next header is handed back. A refusal
// writes the line of the package's rules and then where it stands in the file.
void ComprobarEstructura(const EstructuraTipo& e, const std::string& linea, long leidos,
                         FicheroImportacion& fichero) {
    const std::string codigo(e.Codigo);
    const long enFichero = fichero.NumeroLinea();
    const std::string registro = RegistroDeLinea(e.Codigo, linea);
    if (linea.size() != e.Ancho) {
        // Where and why first (bytes stuck to the last record included), then the package's own line.
        // The fields of a closing record are none of the expected record's.
        const std::string motivo =
            "   " + Lugar(enFichero, registro) + ": " +
            (EsRegistroCierre(linea)
                 ? "mide " + vb::Caracteres(static_cast<long>(linea.size())) + "; se esperaba un registro " +
                       codigo + " de " + std::to_string(e.Ancho) + "."
                 : LongitudIncorrecta(e.Diseno, linea.size(), e.Ancho));
        if (e.LineaAncho.empty()) ErrorEnLinea(motivo, false, ErrorEstructura, "ComprobarEstructura");
        EscribirEstadoProceso(motivo, false);
        ErrorEnLinea(std::string(e.LineaAncho), false, ErrorEstructura, "ComprobarEstructura");
    }
    const std::string numero = vb::DesdeCp1252(linea.substr(2, 5));
    const std::string esperado = vb::Format(vb::Variant(static_cast<std::int32_t>(leidos + 1)), "00000");
    if (!EsNumeroValido(numero, false) || numero != esperado) {
        EscribirEstadoProceso(
            "   Se esperaba registro " + codigo + " número " + esperado + " y se encontró " + numero, false);
        ErrorEnLinea("   " + Lugar(enFichero, registro, e.Diseno, "numero") + ".", false, ErrorEstructura,
                     "ComprobarEstructura");
    }
    if (!Empieza(linea, e.Codigo)) {
        EscribirEstadoProceso("   Se esperaba registro tipo " + codigo + " en " + esperado + ".", false);
        ErrorEnLinea("   " + Lugar(enFichero, registro, e.Diseno, "codigo") + ": se encontró " +
                         Valor(vb::DesdeCp1252(linea.substr(0, 2))) + ".",
                     false, ErrorEstructura, "ComprobarEstructura");
    }
    AvanzarBarraProgreso(static_cast<int>(e.Ancho) + 2);
    if (!e.Hijos) return;
    for (std::string hijo; fichero.LeerHijo(e.Codigo, hijo);)
        AvanzarBarraProgreso(static_cast<int>(hijo.size()) + 2);
}

// A field of the IP header refused: where it stands and why, then the error that stops the import.
[[noreturn]] void CabeceraRechazada(std::string_view campo, const std::string& motivo, long numero) {
    ErrorEnLinea("   " + Lugar(1, "IP", "IP", campo) + ": " + motivo + ".", false, numero,
                 "ComprobarCabeceraImportacion");
}

void ComprobarCamposCabecera(const CamposLeidos& c) {
    if (c.at("codigo") != "IP")
        CabeceraRechazada("codigo", "se encontró " + Valor(c.at("codigo")), ErrorCamposCabecera);
    for (const char* campo : {"tipo", "paquete", "campana", "factoria"})
        if (!EsNumeroValido(c.at(campo), false))
            CabeceraRechazada(campo, NoEsNumero(c.at(campo)), ErrorCamposCabecera);
    if (!EsFechaCampo(c.at("fecha")))
        CabeceraRechazada("fecha", NoEsFecha(c.at("fecha")), ErrorFechaCabecera);
    if (!EsNumeroValido(c.at("documentos"), false))
        CabeceraRechazada("documentos", NoEsNumero(c.at("documentos")), ErrorCamposCabecera);
}

// A bad date in the IP is refused like any other field of the package, without the error window.
bool EsErrorDePaquete(long n) {
    static const std::vector<long> paquete{1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 21};
    return std::find(paquete.begin(), paquete.end(), n) != paquete.end();
}

}  // namespace

FicheroImportacion FicheroImportacion::Leer(const std::filesystem::path& ruta) {
    struct Leido {
        long numero = 0;  // the file error, 0 when it was read whole
        int codigo = 0;
        std::string bytes;
    };
    // Read whole by the disk's worker: a slow share keeps the windows alive, and the clerk may stop it.
    const Leido leido = EnDisco(CarpetaDe(ruta), [ruta] {
        Leido r;
        errno = 0;
        std::ifstream in(ruta, std::ios::binary);
        if (!in) {
            r.numero = 53;
            r.codigo = errno;
            return r;
        }
        // Read whole through its buffer, not byte by byte: the import reads each package twice.
        std::ostringstream todo;
        todo << in.rdbuf();
        r.bytes = std::move(todo).str();
        if (in.bad()) {
            r.numero = 57;
            r.codigo = errno;
        }
        return r;
    });
    if (leido.numero != 0)
        throw ErrorDeFichero(leido.numero, "AbrirFicheroImportacion", "leer", ruta, leido.codigo);
    const std::string& b = leido.bytes;
    std::vector<std::string> lineas;
    lineas.reserve(static_cast<std::size_t>(std::count(b.begin(), b.end(), '\n')) + 1);
    std::string_view texto = b;
    // Ctrl-Z bytes that end the file are its old end-of-file mark, also when no line end comes before.
    while (!texto.empty() && texto.back() == '\x1A') texto.remove_suffix(1);
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string_view::npos) fin = texto.size();
        std::string_view l = texto.substr(inicio, fin - inicio);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lineas.emplace_back(l);
        inicio = fin + 1;
    }
    // Lines after the last record that only look empty (an editor or a mail program adds them: blanks,
    // a tab, the old end-of-file byte Ctrl-Z) are no records: the file ends with its last record.
    const auto pareceVacia = [](std::string_view l) {
        return l.find_first_not_of(" \t\r\x1A") == std::string_view::npos;
    };
    while (!lineas.empty() && pareceVacia(lineas.back())) lineas.pop_back();
    return FicheroImportacion(std::move(lineas));
}

const std::string& FicheroImportacion::LeerLinea() {
    if (!QuedanLineas()) throw vb::ErrorDelSistema(62, "LeerLinea");
    return lineas_[siguiente_++];
}

const std::string& FicheroImportacion::LineaLeida() const {
    static const std::string ninguna;
    return siguiente_ == 0 ? ninguna : lineas_[siguiente_ - 1];
}

void FicheroImportacion::Devolver() {
    if (siguiente_ > 0) --siguiente_;
}

std::size_t FicheroImportacion::ApartarRestoFinal(std::initializer_list<std::string_view> codigos) {
    return ApartarRestoFinal([&](const std::string& l) {
        return std::any_of(codigos.begin(), codigos.end(),
                           [&](std::string_view c) { return l.compare(0, c.size(), c) == 0; });
    });
}

void FicheroImportacion::EscribirApartadas(std::size_t apartadas, std::size_t total) const {
    const long ultima = static_cast<long>(total), primera = ultima - static_cast<long>(apartadas) + 1;
    if (cierreApartado_ && apartadas == 1)
        EscribirEstadoProceso(
            "   " + Lugar(ultima, RegistroCierre) + ": está tras el último registro y no se ha cargado.",
            false);
    else
        EscribirEstadoProceso(
            "   " +
                (apartadas == 1 ? "Línea " + std::to_string(primera)
                                : "Líneas " + std::to_string(primera) + " a " + std::to_string(ultima)) +
                " del fichero: tras el último registro hay texto que no es ningún registro del paquete; "
                "no se ha cargado.",
            false);
    AvanzarBarraProgreso(static_cast<int>(std::min<std::size_t>(bytesApartados_, 1u << 30)));
}

std::size_t FicheroImportacion::ApartarRestoFinal(const std::function<bool(const std::string&)>& registro) {
    std::size_t fin = lineas_.size();
    while (fin > siguiente_ && !registro(lineas_[fin - 1])) --fin;
    if (fin == siguiente_) return 0;  // no record at all: nothing is taken for a leftover
    const std::size_t apartadas = lineas_.size() - fin;
    cierreApartado_ = apartadas == 1 && EsRegistroCierre(lineas_[fin]);
    for (std::size_t i = fin; i < lineas_.size(); ++i) bytesApartados_ += lineas_[i].size() + 2;
    lineas_.resize(fin);
    return apartadas;
}

bool FicheroImportacion::LeerHijo(std::string_view codigo, std::string& linea) {
    if (!QuedanLineas()) return false;
    linea = LeerLinea();
    if (linea.compare(0, codigo.size(), codigo) != 0) return true;
    Devolver();
    return false;
}

const char* PrimerCampoNoNumerico(const CamposLeidos& campos, std::initializer_list<const char*> nombres) {
    for (const char* nombre : nombres)
        if (!EsNumeroValido(campos.at(nombre), false)) return nombre;
    return nullptr;
}

bool CamposNumericos(const CamposLeidos& campos, std::initializer_list<const char*> nombres) {
    return PrimerCampoNoNumerico(campos, nombres) == nullptr;
}

std::string NoEsNumero(std::string_view valor) {
    return Valor(valor) + " no es un número";
}

std::string NoEsFecha(std::string_view valor) {
    return Valor(valor) + " no es una fecha válida";
}

std::string NoEsHora(std::string_view valor) {
    return Valor(valor) + " no es una hora válida (de 0000 a 2359)";
}

bool EsHoraCampo(const std::string& hhmm) {
    if (hhmm.size() != 4 ||
        !std::all_of(hhmm.begin(), hhmm.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return false;
    return (hhmm[0] - '0') * 10 + (hhmm[1] - '0') <= 23 && (hhmm[2] - '0') * 10 + (hhmm[3] - '0') <= 59;
}

vb::Fecha HoraCampo(const std::string& hhmm) {
    if (!EsHoraCampo(hhmm))
        throw vb::ErrorVB(vb::errores::TiposNoCoinciden, "HoraCampo", "No es una hora: \"" + hhmm + "\"");
    return vb::TimeSerial((hhmm[0] - '0') * 10 + (hhmm[1] - '0'), (hhmm[2] - '0') * 10 + (hhmm[3] - '0'), 0);
}

long LineaEnCarga() {
    return lineaEnCarga;
}

LectorCampos::LectorCampos(const CamposLeidos& campos, std::string_view diseno, long linea,
                           std::string registro, std::string sangria)
    : campos_(campos),
      diseno_(diseno),
      registro_(std::move(registro)),
      sangria_(std::move(sangria)),
      linea_(linea) {}

const std::string& LectorCampos::ValorDe(std::string_view campo) const {
    static const std::string ninguno;
    const auto it = campos_.find(campo);
    return it == campos_.end() ? ninguno : it->second;
}

std::string LectorCampos::Lugar(std::string_view campo) const {
    return vexa::Lugar(linea_, registro_, diseno_, campo);
}

bool LectorCampos::Rechazar(std::string_view campo, const std::string& motivo) {
    // A record class's message is a sentence of its own, with its full stop.
    const bool conPunto = !motivo.empty() && motivo.back() == '.';
    EscribirEstadoProceso(sangria_ + Lugar(campo) + ": " + motivo + (conPunto ? "" : "."), false);
    valido_ = false;
    return false;
}

bool LectorCampos::Numero(std::string_view campo, bool conSigno) {
    const std::string& v = ValorDe(campo);
    const std::string t = vb::Trim(v);
    if (!conSigno && !t.empty() && (t[0] == '+' || t[0] == '-'))
        return Rechazar(campo, NoEsNumero(v) + " sin signo");
    try {
        EnteroCampo(campos_, campo);
        return true;
    } catch (const vb::ErrorVB& e) {
        return Rechazar(campo, e.numero == vb::errores::Desbordamiento
                                   ? Valor(v) + " es un número demasiado grande"
                                   : NoEsNumero(v));
    }
}

bool LectorCampos::Fecha(std::string_view campo) {
    const std::string& v = ValorDe(campo);
    return EsFechaCampo(v) || Rechazar(campo, NoEsFecha(v));
}

bool LectorCampos::Hora(std::string_view campo) {
    const std::string& v = ValorDe(campo);
    return EsHoraCampo(v) || Rechazar(campo, NoEsHora(v));
}

bool LectorCampos::Letra(std::string_view campo, std::string_view admitidas) {
    const std::string& v = ValorDe(campo);
    if (v.size() == 1 && admitidas.find(v[0]) != std::string_view::npos) return true;
    std::string lista;
    for (std::size_t i = 0; i < admitidas.size(); ++i)
        lista += (i == 0 ? "" : i + 1 == admitidas.size() ? " o " : ", ") + std::string(1, admitidas[i]);
    return Rechazar(campo, Valor(v) + " no vale: debe ser " + lista);
}

bool LectorCampos::Texto(std::string_view campo) {
    return !vb::Trim(ValorDe(campo)).empty() || Rechazar(campo, "está en blanco");
}

bool CampoRechazado(const CamposLeidos& c, std::string_view codigoDiseno, std::string_view campo,
                    const std::string& motivo) {
    EscribirEstadoProceso(
        "   " + Lugar(lineaEnCarga, c.at("codigo") + " " + c.at("numero"), codigoDiseno, campo) + ": " +
            motivo + ".",
        false);
    return false;
}

namespace {

// NUL and the five codes Windows-1252 leaves undefined.
bool EsByteNoValido(unsigned char b) {
    return b == 0x00 || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

std::string Hexadecimal(unsigned char b) {
    static const char cifras[] = "0123456789ABCDEF";
    return std::string("0x") + cifras[b >> 4] + cifras[b & 0x0F];
}

// The part of a party block (names and NIF field) a position falls in, from 0.
std::string ParteBloque(std::size_t posicion) {
    return posicion < 40    ? " (primer apellido o razón social)"
           : posicion < 80  ? " (segundo apellido)"
           : posicion < 100 ? " (nombre)"
                            : " (C.I.F./N.I.F.)";
}

}  // namespace

CaracterNoValido::CaracterNoValido(std::string_view diseno, std::string_view campo, std::string_view parte,
                                   unsigned char byte)
    : vb::ErrorVB(ErrorCaracterNoValido, "LeerCampos",
                  "Carácter no válido en el campo " + NombreCampo(diseno, campo) + std::string(parte) +
                      ": el byte " + Hexadecimal(byte) + " no es un carácter de Windows-1252."),
      Diseno(diseno),
      Campo(campo),
      Parte(parte),
      Motivo("el byte " + Hexadecimal(byte) +
             " no es un carácter de Windows-1252; corrija el fichero o pida que lo envíen de nuevo") {}

CamposLeidos::CamposLeidos(std::initializer_list<value_type> campos) {
    campos_.reserve(campos.size());
    for (const auto& [nombre, texto] : campos) emplace(nombre, texto);
}

namespace {

// Field names mostly differ in length or first letter: those are looked at before the rest.
bool MismoCampo(std::string_view campo, std::string_view nombre) {
    return campo.size() == nombre.size() && (nombre.empty() || campo[0] == nombre[0]) && campo == nombre;
}

}  // namespace

CamposLeidos::const_iterator CamposLeidos::find(std::string_view nombre) const {
    return std::find_if(campos_.begin(), campos_.end(),
                        [&](const value_type& c) { return MismoCampo(c.first, nombre); });
}

const std::string& CamposLeidos::at(std::string_view nombre) const {
    const auto it = find(nombre);
    if (it == end()) throw std::out_of_range("CamposLeidos: no hay campo " + std::string(nombre));
    return it->second;
}

std::string& CamposLeidos::operator[](std::string_view nombre) {
    return emplace(std::string(nombre), std::string()).first->second;
}

std::pair<CamposLeidos::iterator, bool> CamposLeidos::emplace(std::string nombre, std::string texto) {
    if (const auto it = find(nombre); it != end()) return {campos_.begin() + (it - campos_.cbegin()), false};
    campos_.emplace_back(std::move(nombre), std::move(texto));
    return {std::prev(campos_.end()), true};
}

CamposLeidos LeerCampos(std::string_view codigoDiseno, std::string_view linea) {
    CamposLeidos c;
    const auto& campos = Diseno(codigoDiseno).Campos;
    c.reserve(campos.size());
    for (const auto& campo : campos) {
        const auto desde = static_cast<std::size_t>(campo.Posicion - 1);
        const std::string_view texto = desde >= linea.size()
                                           ? std::string_view()
                                           : linea.substr(desde, static_cast<std::size_t>(campo.Ancho));
        for (std::size_t i = 0; i < texto.size(); ++i)
            if (EsByteNoValido(static_cast<unsigned char>(texto[i])))
                throw CaracterNoValido(codigoDiseno, campo.Nombre,
                                       campo.Formato == Forma::Tercero ? ParteBloque(i) : std::string(),
                                       static_cast<unsigned char>(texto[i]));
        c.AnadirNuevo(std::string(campo.Nombre), vb::DesdeCp1252(texto));
    }
    return c;
}

std::int32_t EnteroCampo(const CamposLeidos& campos, std::string_view nombre) {
    const auto it = campos.find(nombre);
    const std::string texto = it == campos.end() ? std::string() : vb::Trim(it->second);
    const auto fallo = [&](long numero, const char* que) {
        return vb::ErrorVB(numero, "EnteroCampo",
                           std::string(que) + "campo " + std::string(nombre) + " (\"" + texto + "\")");
    };
    std::size_t i = texto.empty() || (texto[0] != '+' && texto[0] != '-') ? 0 : 1;
    if (i == texto.size()) throw fallo(vb::errores::TiposNoCoinciden, "No es un número entero: ");
    long long valor = 0;
    for (; i < texto.size(); ++i) {
        const char ch = texto[i];
        if (ch < '0' || ch > '9') throw fallo(vb::errores::TiposNoCoinciden, "No es un número entero: ");
        valor = valor * 10 + (ch - '0');
        if (valor > 2147483648LL) throw fallo(vb::errores::Desbordamiento, "Desbordamiento: ");
    }
    if (texto[0] == '-') valor = -valor;
    if (valor > 2147483647LL) throw fallo(vb::errores::Desbordamiento, "Desbordamiento: ");
    return static_cast<std::int32_t>(valor);
}

std::string TextoFechaCampo(const std::string& d8) {
    return vb::Mid(d8, 1, 2) + "/" + vb::Mid(d8, 3, 2) + "/" + vb::Mid(d8, 5, 4);
}

namespace {

// The whole number of `n` digits from position `desde` (digits already checked).
int Cifras(const std::string& texto, std::size_t desde, std::size_t n) {
    int v = 0;
    for (std::size_t i = desde; i < desde + n; ++i) v = v * 10 + (texto[i] - '0');
    return v;
}

}  // namespace

bool EsFechaCampo(const std::string& d8) {
    if (d8.size() != 8 || !std::all_of(d8.begin(), d8.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return false;
    const int d = Cifras(d8, 0, 2), m = Cifras(d8, 2, 2), a = Cifras(d8, 4, 4);
    if (a < 100 || m < 1 || m > 12 || d < 1) return false;
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisiesto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    return d <= dias[m - 1] + (m == 2 && bisiesto ? 1 : 0);
}

vb::Fecha FechaCampo(const std::string& d8) {
    if (!EsFechaCampo(d8))
        throw vb::ErrorVB(vb::errores::TiposNoCoinciden, "FechaCampo", "No es una fecha: \"" + d8 + "\"");
    return vb::DateSerial(Cifras(d8, 4, 4), Cifras(d8, 2, 2), Cifras(d8, 0, 2));
}

std::string LineaErrorImportacion(long numero) {
    return "        => ERROR " + vb::Format(vb::Variant(static_cast<std::int32_t>(numero)), "0000") +
           " IMPOSIBLE PROCESAR.";
}

void EscribirInicioImportacion(const std::string& nombre) {
    const std::string asteriscos(78, '*');
    EscribirEstadoProceso("", true);
    EscribirEstadoProceso(asteriscos, true);
    EscribirEstadoProceso(" Se comienza la importación de: " + nombre, true);
    EscribirEstadoProceso(asteriscos, true);
    EscribirEstadoProceso("", true);
}

FicheroImportacion AbrirFicheroImportacion(const std::filesystem::path& ruta) {
    EscribirEstadoProceso(" Se intenta abrir la conexión con el fichero ...", true);
    const auto [esFichero, tamano] = EnDisco(CarpetaDe(ruta), [ruta] {
        std::error_code ec;
        const bool fichero = std::filesystem::is_regular_file(ruta, ec);
        const auto t = fichero ? std::filesystem::file_size(ruta, ec) : 0;
        return std::pair{fichero, ec ? -1L : static_cast<long>(t)};
    });
    if (!esFichero)
        ErrorEnLinea("   No se encontró el fichero.", false, ErrorFicheroExiste, "AbrirFicheroImportacion");
    FicheroImportacion f = FicheroImportacion::Leer(ruta);
    if (tamano < 0) throw vb::ErrorDelSistema(53);
    IniciarBarraProgreso(tamano);
    EscribirEstadoProceso(CorrectoLinea, true);
    return f;
}

long ComprobarCabeceraImportacion(const std::string& linea, NombrePaquete& paquete) {
    EscribirEstadoProceso(" Se analiza el registro IP ...", true);
    if (linea.size() != 26)
        ErrorEnLinea("   " + Lugar(1, "IP") + ": " + LongitudIncorrecta("IP", linea.size(), 26), false,
                     ErrorLongitudCabecera, "ComprobarCabeceraImportacion");
    const CamposLeidos c = LeerCampos("IP", linea);
    ComprobarCamposCabecera(c);
    paquete.FechaEmision = vb::Variant(FechaCampo(c.at("fecha")));
    const std::string campana = vb::Right(ValorConfiguracion("Campaña"), 2);
    if (paquete.TipoPaquete == "06") {
        // A party package carries the previous campaign.
        if (vb::Val(c.at("campana")) + 1 != vb::Val(campana)) {
            EscribirEstadoProceso("  El fichero no ha sido generado con la aplicación VEXA Desmotadora 2017.",
                                  true);
            CabeceraRechazada(
                "campana",
                Valor(c.at("campana")) +
                    "; un paquete de terceros trae la campaña anterior a la actual, que acaba en " + campana,
                ErrorCamposCabecera);
        }
    } else if (c.at("campana") != campana) {
        EscribirEstadoProceso("  El fichero no pertenece a la campaña actual.", true);
        CabeceraRechazada("campana", Valor(c.at("campana")) + "; la campaña actual acaba en " + campana,
                          ErrorCamposCabecera);
    }
    // Each part the header repeats from the file name says which one differs: a renamed file, or one
    // whose header was written for another package or gin.
    struct ParteNombre {
        const char* campo;
        const std::string* delNombre;
        const char* cual;
    };
    for (const ParteNombre& p : {ParteNombre{"tipo", &paquete.TipoPaquete, "El tipo de paquete"},
                                 ParteNombre{"paquete", &paquete.NumeroPaquete, "El número de paquete"},
                                 ParteNombre{"factoria", &paquete.CodigoFactoria, "El código de factoría"}})
        if (c.at(p.campo) != *p.delNombre) {
            EscribirEstadoProceso("   " + std::string(p.cual) + " del registro IP (" + Valor(c.at(p.campo)) +
                                      ") no coincide con el del nombre del fichero (" + Valor(*p.delNombre) +
                                      ").",
                                  true);
            // What to do goes on a line of its own in the short list of refusals, where it is read
            // without scrolling.
            EscribirEstadoProceso("   " + Lugar(1, "IP", "IP", p.campo) + ": " + Valor(c.at(p.campo)) +
                                      "; el nombre del fichero dice " + Valor(*p.delNombre) + ".",
                                  false);
            ErrorEnLinea(
                "   Compruebe que el fichero no se ha renombrado; si no, pida a quien lo envió que lo "
                "genere de nuevo.",
                false, ErrorCabeceraNoCoincide, "ComprobarCabeceraImportacion");
        }
    const long registros = EnteroCampo(c, "documentos");
    if (registros <= 0) {
        EscribirEstadoProceso("   No es válido el número de registros que aparece.", false);
        CabeceraRechazada("documentos", Valor(c.at("documentos")), ErrorNumeroRegistros);
    }
    AvanzarBarraProgreso(28);
    EscribirEstadoProceso(CorrectoLinea, true);
    return registros;
}

void ComprobarEstructuraPaquete(NombrePaquete& paquete, const std::filesystem::path& ruta) {
    FicheroImportacion fichero = AbrirFicheroImportacion(ruta);
    // A file of 0 bytes has not even its IP.
    if (!fichero.QuedanLineas())
        ErrorEnLinea(
            "   " + Lugar(1, "IP") + ": el fichero " + ruta.filename().string() + " está vacío (0 bytes).",
            false, ErrorLongitudCabecera, "ComprobarEstructuraPaquete");
    const long registros = ComprobarCabeceraImportacion(fichero.LeerLinea(), paquete);
    EscribirEstadoProceso(" Se analiza la estructura básica de registros ...", true);
    const EstructuraTipo& e = Estructura(paquete.TipoPaquete);
    long leidos = 0;
    while (fichero.QuedanLineas()) {
        const std::string linea = fichero.LeerLinea();
        ComprobarEstructura(e, linea, leidos, fichero);
        ++leidos;
    }
    // A package of nothing but its header brings nothing to load: refused as empty, never counted as
    // imported, whether or not its type's header counts its records.
    if (leidos == 0) {
        EscribirEstadoProceso(
            "   El paquete está vacío: solo trae su registro de cabecera (IP), ningún registro " +
                std::string(e.Codigo) + ".",
            false);
        CabeceraRechazada("documentos",
                          "anuncia " + std::to_string(registros) + " y el fichero no trae ningún registro " +
                              std::string(e.Codigo),
                          ErrorEstructura);
    }
    if (e.ContarIP && leidos != registros) {
        EscribirEstadoProceso(
            "   No coincide el número de registros aparecidos en el fichero y el de comprobación del "
            "registro IP.",
            false);
        CabeceraRechazada("documentos",
                          "anuncia " + std::to_string(registros) + " y el fichero trae " +
                              std::to_string(leidos) + " registros " + std::string(e.Codigo),
                          ErrorEstructura);
    }
    EscribirEstadoProceso(CorrectoLinea, true);
}

namespace {

// The line and the loading pass's failure: where it stopped, for the status window.
struct ErrorEnLineaFichero : vb::ErrorVB {
    ErrorEnLineaFichero(const vb::ErrorVB& e, long linea)
        : vb::ErrorVB(e.numero, e.fuente,
                      "Línea " + std::to_string(linea) + " del fichero: " + e.descripcion) {}
};

// The child lines of the refused header that the loader had not read are passed over, the bar moving
// over them as over stored ones, and the record is named as not processed.
void SaltarRegistroRechazado(FicheroImportacion& fichero, const std::string& cabecera,
                             const std::string& tipo) {
    const EstructuraTipo& estructura = Estructura(tipo);
    if (estructura.Hijos)
        for (std::string hijo; fichero.LeerHijo(estructura.Codigo, hijo);)
            AvanzarBarraProgreso(static_cast<int>(hijo.size()) + 2);
    EscribirEstadoProceso("   No se pudo procesar registro " + RegistroDeLinea(estructura.Codigo, cabecera),
                          false);
}

// A line with a byte that is no character: its record is refused like any other, naming the line and
// the field.
void RechazarCaracterNoValido(const CaracterNoValido& e, FicheroImportacion& fichero,
                              const std::string& cabecera, const std::string& tipo) {
    const std::string& mala = fichero.LineaLeida();
    EscribirEstadoProceso(
        "   " +
            Lugar(fichero.NumeroLinea(), RegistroDeLinea(vb::Left(vb::DesdeCp1252(mala), 2), mala), e.Diseno,
                  e.Campo) +
            e.Parte + ": " + e.Motivo + ".",
        false);
    // The bar moves over the refused lines as over stored ones, so a finished load shows it full.
    AvanzarBarraProgreso(static_cast<int>(mala.size()) + 2);
    SaltarRegistroRechazado(fichero, cabecera, tipo);
}

// A value the record's class refuses (a text it cannot store, a rule of its own): the record is
// refused on the header's line in the class's words, which name the field.
void RechazarValidacion(const vb::ErrorVB& e, FicheroImportacion& fichero, long linea,
                        const std::string& cabecera, const std::string& tipo) {
    EscribirEstadoProceso(
        "   " + Lugar(linea, RegistroDeLinea(Estructura(tipo).Codigo, cabecera)) + ": " + e.descripcion,
        false);
    AvanzarBarraProgreso(static_cast<int>(cabecera.size()) + 2);
    SaltarRegistroRechazado(fichero, cabecera, tipo);
}

}  // namespace

long CargarPaquete(const NombrePaquete& paquete, const std::filesystem::path& ruta) {
    EscribirEstadoProceso("", true);
    EscribirEstadoProceso(" Se comienza a introducir la información en la BD.", true);
    FicheroImportacion fichero = AbrirFicheroImportacion(ruta);
    fichero.LeerLinea();
    AvanzarBarraProgreso(28);
    const CargadorRegistro* cargador = CargadorDeTipo(paquete.TipoPaquete);
    // Text after the last record that is none (NUL bytes, a binary tail a copy or a mail program left)
    // is no child line of the last header: it is set aside and told, and the last record loads.
    const EstructuraTipo& estructura = Estructura(paquete.TipoPaquete);
    const std::size_t lineasAntes = fichero.TotalLineas();
    const std::size_t apartadas = estructura.CodigoHijo.empty()
                                      ? 0
                                      : fichero.ApartarRestoFinal({estructura.Codigo, estructura.CodigoHijo});
    // The records' rules read the gin's configuration once, under the load's write lock.
    const vexadat::ConfiguracionFijada configuracion(*ConexionBD);
    long guardados = 0;
    while (fichero.QuedanLineas()) {
        const std::string linea = fichero.LeerLinea();
        lineaEnCarga = fichero.NumeroLinea();
        if (!cargador) continue;
        try {
            // Each record that may write more than once in a savepoint of its own: a refused record
            // leaves nothing behind.
            ado::Transaccion registro(*ConexionBD, !cargador->UnaEscritura);
            bool guardado = false;
            try {
                guardado = cargador->Cargar(linea, fichero);
            } catch (const CaracterNoValido& e) {
                RechazarCaracterNoValido(e, fichero, linea, paquete.TipoPaquete);
            } catch (const vb::ErrorVB& e) {
                if (e.numero != vexadat::ErrorValidacion) throw;
                RechazarValidacion(e, fichero, lineaEnCarga, linea, paquete.TipoPaquete);
            }
            if (guardado) {
                registro.Confirmar();
                ++guardados;
            } else {
                registro.Deshacer();
                ++ErroresPaquete;
            }
        } catch (const ErrorEnLineaFichero&) {
            throw;
        } catch (const vb::ErrorVB& e) {
            throw ErrorEnLineaFichero(e, fichero.NumeroLinea());
        } catch (const std::exception& e) {
            throw ErrorEnLineaFichero(vb::ErrorVB(vb::errores::LlamadaNoValida, "CargarPaquete", e.what()),
                                      fichero.NumeroLinea());
        }
    }
    if (apartadas > 0) {
        fichero.EscribirApartadas(apartadas, lineasAntes);
        ++ErroresPaquete;
    }
    return guardados;
}

namespace {

// The outcome of a loading pass, written once what it loaded is stored; `noPosterior` says why a
// package that did not come after the last one of its type was loaded all the same.
void EscribirResultadoImportacion(const std::string& noPosterior) {
    EscribirEstadoProceso(" Se terminó con ... ", true);
    if (!noPosterior.empty()) EscribirEstadoProceso("   " + noPosterior, false);
    if (RegistrosYaEnSistema > 0)
        EscribirEstadoProceso("   " + std::to_string(RegistrosYaEnSistema) +
                                  (RegistrosYaEnSistema == 1 ? " registro rechazado por estar ya"
                                                             : " registros rechazados por estar ya") +
                                  " en el sistema.",
                              false);
    if (ErroresPaquete == 0)
        EscribirEstadoProceso(noPosterior.empty() ? "          ... éxito."
                                                  : "          ... éxito; el paquete ya se había importado.",
                              true);
    else
        EscribirEstadoProceso("          ... " + std::to_string(ErroresPaquete) +
                                  (ErroresPaquete == 1 ? " error." : " errores."),
                              true);
}

// The last package of a type that the gin imported: its number (0 when none) and its date.
struct UltimoImportado {
    long Numero = 0;
    vb::Variant Fecha;
};

UltimoImportado LeerUltimoImportado(const std::string& tipo) {
    UltimoImportado u;
    const auto lista = oPaquetes->LeerLista(
        "SELECT Numero_Paquete, Fecha_Emision_Paquete FROM Paquetes WHERE Tipo_Paquete=" +
        ado::SqlTexto(std::string_view(tipo)));
    if (!lista) return u;
    const vb::Variant numero = (*lista)(0, 0);
    if (!numero.esNull() && !numero.esEmpty()) u.Numero = vb::CLng(numero);
    u.Fecha = (*lista)(1, 0);
    return u;
}

// Whether a package comes after the last one imported of its type. The parties' counter is also the
// one of the parties the gin exports: it says nothing of what was imported.
bool Posterior(const NombrePaquete& paquete, const UltimoImportado& ultimo) {
    return paquete.TipoPaquete == "06" || ultimo.Numero == 0 ||
           vb::Val(paquete.NumeroPaquete) > ultimo.Numero;
}

std::string NumeroUltimo(const UltimoImportado& ultimo) {
    return vb::Format(vb::Variant(static_cast<std::int32_t>(ultimo.Numero)), "00000");
}

// What the status window and the question say of a package that does not come after the last one.
std::string TextoNoPosterior(const NombrePaquete& paquete, const UltimoImportado& ultimo) {
    const bool mismo = vb::Val(paquete.NumeroPaquete) == ultimo.Numero;
    return "El paquete " + paquete.NumeroPaquete + " de tipo " + paquete.TipoPaquete +
           (mismo ? " ya se había importado" : " es anterior al último importado") +
           ": el último importado de este tipo es el " + NumeroUltimo(ultimo) +
           (ultimo.Fecha.esNull() || ultimo.Fecha.esEmpty()
                ? std::string()
                : " del " + vb::Format(ultimo.Fecha, "dd/mm/yyyy")) +
           ".";
}

// Asked with no transaction open: loading the package puts its values back over what the gin holds
// now, also over what came later.
bool CargarNoPosterior(const NombrePaquete& paquete, const UltimoImportado& ultimo) {
    const bool mismo = vb::Val(paquete.NumeroPaquete) == ultimo.Numero;
    const std::string efecto =
        mismo ? "Si lo carga de nuevo, sus registros se guardarán otra vez sobre los que tiene ahora la "
                "base de datos, también sobre lo cambiado después de importarlo."
              : "Si lo carga, sus registros se guardarán sobre los que tiene ahora la base de datos, también "
                "sobre los que llegaron después en el paquete " +
                    NumeroUltimo(ultimo) + ", y el último importado seguirá siendo el " +
                    NumeroUltimo(ultimo) + ".";
    const std::string pregunta = TextoNoPosterior(paquete, ultimo) + "\n\r" + efecto + "\n\r" +
                                 "¿Desea cargar el paquete " + paquete.NumeroPaquete + "?";
    return ventanas::UI().MsgBox(pregunta, ventanas::vbYesNo | ventanas::vbQuestion |
                                               ventanas::vbDefaultButton2) == ventanas::vbYes;
}

// The bales of a package that no bale book could take, as the books stand now (only bale packages
// store bales).
std::vector<BalaSinHoja> BalasSinLibro(const std::optional<BalasDelPaquete>& balas) {
    return balas ? balas->SinLibro() : std::vector<BalaSinHoja>{};
}

// Whether every bale of `balas` is among the codes the user already accepted: looked up by hash, as a
// package may bring tens of thousands of bales.
bool Aceptadas(const std::vector<BalaSinHoja>& balas, const std::unordered_set<std::string>& aceptadas) {
    return std::all_of(balas.begin(), balas.end(), [&](const BalaSinHoja& b) {
        for (long k = 0; k < b.Balas(); ++k)
            if (!aceptadas.count(b.CodigoDe(k))) return false;
        return true;
    });
}

std::string TextoSinLibro(const NombrePaquete& paquete, const std::vector<BalaSinHoja>& balas) {
    return "El paquete " + paquete.NumeroPaquete + " de tipo " + paquete.TipoPaquete +
           " trae balas que ningún Libro de Balas podrá recoger: mientras no estén en una hoja, no podrá "
           "hacerse el Cierre del Día de siete días después de su fecha ni ninguno posterior.\n" +
           TextoBalasSinLibro(balas);
}

// Each line of a text among the incorrect lines of the status window.
void EscribirIncorrectas(const std::string& texto) {
    std::size_t inicio = 0;
    for (std::size_t fin; (fin = texto.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
        EscribirEstadoProceso("   " + texto.substr(inicio, fin - inicio), false);
    EscribirEstadoProceso("   " + texto.substr(inicio), false);
}

// Loads a package that passed its checks, with its type's counter, in one transaction. A package
// that does not come after the last one of its type, or that brings bales no bale book can take
// (which would stop every later day close), is loaded only when the user says so, asked with no
// transaction open. Both are read again under the write lock (the books' answer is kept where nothing
// was written to the database since): when another workstation changed the counter or the books
// meanwhile, the package is decided on again with no transaction open.
void CargarPaqueteComprobado(const NombrePaquete& paquete, const std::filesystem::path& ruta) {
    UltimoImportado visto = LeerUltimoImportado(paquete.TipoPaquete);
    // The bales are read from the file once; the books are looked at again under the write lock.
    std::optional<BalasDelPaquete> balas;
    bool noPosteriorAceptado = false;
    std::unordered_set<std::string> aceptadas;  // codes of the bales without a book the user let in
    for (;;) {
        const bool posterior = Posterior(paquete, visto);
        if (!posterior && !noPosteriorAceptado) {
            if (!CargarNoPosterior(paquete, visto)) {
                EscribirEstadoProceso("   " + TextoNoPosterior(paquete, visto), false);
                EscribirPaqueteNoCargado();
                return;
            }
            noPosteriorAceptado = true;
        }
        if (paquete.TipoPaquete == "03" && !balas) {
            EscribirEstadoProceso(" Se comprueba que el Libro de Balas pueda recoger las balas ...", true);
            IniciarBarraProgreso(0);  // no end known: the window shows it busy
            balas.emplace(ruta);
        }
        const std::vector<BalaSinHoja> sinLibro = BalasSinLibro(balas);
        if (!Aceptadas(sinLibro, aceptadas)) {
            const std::string texto = TextoSinLibro(paquete, sinLibro);
            const std::string pregunta =
                texto + "\n\r¿Desea cargar el paquete " + paquete.NumeroPaquete + "?";
            if (ventanas::UI().MsgBox(pregunta, ventanas::vbYesNo | ventanas::vbQuestion |
                                                    ventanas::vbDefaultButton2) != ventanas::vbYes) {
                EscribirIncorrectas(texto);
                EscribirPaqueteNoCargado();
                return;
            }
            aceptadas.clear();
            for (const auto& b : sinLibro)
                for (long k = 0; k < b.Balas(); ++k) aceptadas.insert(b.CodigoDe(k));
        }
        ado::Transaccion t(*ConexionBD);
        const UltimoImportado ahora = LeerUltimoImportado(paquete.TipoPaquete);
        if (Posterior(paquete, ahora) != posterior || (!posterior && ahora.Numero != visto.Numero)) {
            t.Deshacer();
            EscribirEstadoProceso(" Otro puesto ha cambiado entretanto el último paquete importado de tipo " +
                                      paquete.TipoPaquete + ": ahora es el " + NumeroUltimo(ahora) + ".",
                                  true);
            visto = ahora;
            noPosteriorAceptado = false;
            continue;
        }
        const std::vector<BalaSinHoja> sinLibroAhora = BalasSinLibro(balas);
        if (!Aceptadas(sinLibroAhora, aceptadas)) {
            t.Deshacer();
            EscribirEstadoProceso(
                " Otro puesto ha cambiado entretanto los libros: el paquete trae ahora otras balas que "
                "ningún "
                "Libro de Balas podrá recoger.",
                true);
            continue;
        }
        std::optional<BalasYaGuardadas> guardadas;
        if (balas) guardadas.emplace(*balas);
        // The package's new bales go through the table opened once, under this write lock.
        std::optional<vexadat::TablaAbiertaParaAñadir> tablaBalas;
        if (balas) tablaBalas.emplace(*oBalas);
        // So do a deliveries package's rows: the deliveries, their growers, the letters of those without
        // an application and the parties they bring (made in this order, ended in the reverse one).
        std::optional<vexadat::TablaAbiertaParaAñadir> tablaEntregas, tablaCultivadores, tablaSinSolicitud,
            tablaTerceros;
        if (paquete.TipoPaquete == "20") {
            tablaEntregas.emplace(*oEntregas);
            tablaCultivadores.emplace(*oCultivadoresEntregas);
            tablaSinSolicitud.emplace(*oCultivadoresSinSol);
            tablaTerceros.emplace(*oTerceros);
        }
        const long guardados = CargarPaquete(paquete, ruta);
        tablaTerceros.reset();
        tablaSinSolicitud.reset();
        tablaCultivadores.reset();
        tablaEntregas.reset();
        tablaBalas.reset();
        // A package of deliveries, bales, lots, parties, contracts or cotton and product movements none
        // of whose records was stored is not counted as imported: once mended (or once the deliveries it
        // waits for are in), it loads as a new one. A package with no record at all refused nothing and
        // counts.
        const std::string& tipo = paquete.TipoPaquete;
        const bool ninguna =
            guardados == 0 && (tipo == "20" || ((tipo == "03" || tipo == "06" || tipo == "14" ||
                                                 tipo == "21" || tipo == "22" || tipo == "26") &&
                                                ErroresPaquete > 0));
        // The parties' counter also numbers the packages the gin exports: one imported below it (read
        // under this write lock) loads its parties and leaves the counter where it is, so that the next
        // export never takes a number already sent.
        if (posterior && !ninguna && vb::Val(paquete.NumeroPaquete) >= ahora.Numero) {
            ActualizarPaquete(paquete);
            AnotarPaqueteImportado(paquete);
        }
        t.Confirmar();
        if (posterior && ninguna)
            EscribirEstadoProceso(
                "   No se ha guardado " +
                    std::string(paquete.TipoPaquete == "20" ? "ninguna entrega" : "ningún registro") +
                    " del paquete " + paquete.NumeroPaquete +
                    ": no cuenta como importado y podrá cargarse de nuevo una vez corregido.",
                false);
        if (!sinLibroAhora.empty()) EscribirIncorrectas(TextoSinLibro(paquete, sinLibroAhora));
        EscribirResultadoImportacion(posterior ? std::string() : TextoNoPosterior(paquete, ahora));
        return;
    }
}

}  // namespace

void EscribirPaqueteNoCargado() {
    EscribirEstadoProceso("   No se ha guardado ningún registro del paquete.", false);
    EscribirEstadoProceso(" Se terminó con ... ", true);
    EscribirEstadoProceso("          ... paquete no cargado.", true);
}

void AbrirPaquete(const std::string& carpeta, const std::string& nombreFichero) {
    ErroresPaquete = 0;
    RegistrosYaEnSistema = 0;
    avisosPendientes.clear();
    avisosJuntos.clear();
    const std::string nombre = vb::UCase(nombreFichero);
    try {
        EscribirInicioImportacion(nombre);
        // The name is checked in upper case; the file is the one of that name whatever its case.
        const std::filesystem::path ruta = BuscarFicheroPaquete(carpeta, nombreFichero);
        if (nombre.size() == 13) {
            const auto& importador = ImportadorCultivadoresEntrega();
            if (!importador)
                ErrorEnLinea("   Error, no corresponde con un tipo válido para la importación.", false,
                             ErrorNombrePaquete, "AbrirPaquete");
            importador(carpeta, ruta.filename().string());
        } else {
            NombrePaquete paquete = ComprobarNombreFichero(nombre, true, false);
            ComprobarEstructuraPaquete(paquete, ruta);
            CargarPaqueteComprobado(paquete, ruta);
        }
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const vb::ErrorVB*>(&e);
        const long n = error ? error->numero : vb::errores::LlamadaNoValida;
        const bool enCarga = dynamic_cast<const ErrorEnLineaFichero*>(&e) != nullptr;
        // The check that refused the file wrote its reason as it raised the error.
        const bool yaEscrito = !enCarga && MotivoYaEscrito(e);
        // A file, the database's disk, or a byte that is no character: the description says what and
        // where.
        const bool explicado =
            EsErrorDeFichero(n) || n == ado::errores::Bloqueo || n == ErrorCaracterNoValido;
        if (enCarga || (explicado && !yaEscrito)) {
            EscribirMotivo(e.what(), n);
        }
        // While loading, only a line of the wrong length (1) is a package error: a conversion (13)
        // or any other failure there is unexpected.
        if (!explicado && (enCarga ? n != ErrorFicheroExiste : !EsErrorDePaquete(n)))
            MostrarError("basInterfaces", "AbrirPaquete",
                         std::string("Error no controlado. Si persiste, informe a la Orvania. ") + e.what());
        // Once the list says why, it says what that means for the package rather than an error
        // number; the number stays only where nothing said why.
        if (enCarga || explicado || yaEscrito)
            EscribirPaqueteNoCargado();
        else
            EscribirEstadoProceso(LineaErrorImportacion(n), false);
    }
    FinalizarEstadoProceso();
    // The notices the loaders kept, now that nothing holds the database.
    auto avisos = std::move(avisosPendientes);
    avisosPendientes.clear();
    for (const auto& [cabecera, lineas] : avisosJuntos) {
        std::string texto = cabecera;
        for (const auto& l : lineas) texto += "\r- " + l;
        avisos.push_back(texto);
    }
    avisosJuntos.clear();
    for (const auto& aviso : avisos)
        ventanas::UI().MsgBox(aviso, ventanas::vbInformation | ventanas::vbOKOnly);
}

bool HijoEnSuSitio(const CamposLeidos& hijo, const CamposLeidos& cabecera, std::size_t anteriores,
                   const std::string& registro) {
    bool bien = true;
    if (hijo.at("numero") != cabecera.at("numero")) {
        EscribirEstadoProceso(
            "      No se pudo procesar registro, error en el número de registro lote " + registro, false);
        bien = false;
    }
    // A line too short to hold its index is out of place too: its record is refused, not the package.
    const auto indice = hijo.find("indice");
    const std::string textoIndice = indice == hijo.end() ? std::string() : vb::Trim(indice->second);
    if (!EsNumeroValido(textoIndice, true) ||
        EnteroCampo(hijo, "indice") != static_cast<std::int32_t>(anteriores) + 1) {
        EscribirEstadoProceso("      No se pudo procesar registro, error en el orden.", false);
        bien = false;
    }
    return bien;
}

bool ValidarYGuardarRegistro(const CamposLeidos& c, bool (*validar)(const CamposLeidos&),
                             bool (*guardar)(const CamposLeidos&)) {
    const std::string registro = c.at("codigo") + " " + c.at("numero");
    if (!validar(c)) {
        EscribirEstadoProceso("   No se pudo procesar registro " + registro, false);
        return false;
    }
    if (!guardar(c)) {
        EscribirEstadoProceso(
            "   No se pudo guardar en BD el registro " + registro + ". " + MotivoErrorRegistro, false);
        return false;
    }
    EscribirEstadoProceso("          ... CORRECTO.", true);
    return true;
}

bool GuardarRegistroConLineas(const CamposLeidos& cabecera, bool validos,
                              const std::function<bool()>& guardar) {
    const std::string registro = cabecera.at("codigo") + " " + cabecera.at("numero");
    if (!validos) {
        EscribirEstadoProceso("   No se pudo procesar registro " + registro, false);
        return false;
    }
    MotivoErrorRegistro.clear();
    if (!guardar()) {
        EscribirEstadoProceso("   No se pudo guardar registro " + registro + " ." + MotivoErrorRegistro,
                              false);
        return false;
    }
    EscribirEstadoProceso("          ... CORRECTO", true);
    return true;
}

void ElegirFicheroImportacion() {
    std::string carpeta = ValorConfiguracion("Directorio_FicherosIMPEXP");
    for (;;) {
        const std::string ruta = MostrarCuadroDialogo(DialogoAbrir, "Elige el fichero a importar ...",
                                                      "Fichero de Importación/Exportación|X*.E*", carpeta);
        if (ruta.empty()) return;
        const std::filesystem::path p(ruta);
        // The path typed is looked at once, from the disk's worker: on a slow share the wait is told, with
        // "Cancelar". The chooser takes a folder's name as typed; it opens again in that folder.
        bool esCarpeta = false;
        try {
            esCarpeta = EnDisco(p.parent_path().empty() ? "." : p.parent_path(), [p] {
                std::error_code ec;
                return std::filesystem::is_directory(p, ec);
            });
        } catch (const EsperaDetenida&) {
            FinalizarEstadoProceso();
            return;
        }
        if (esCarpeta) {
            carpeta = p.string();
            continue;
        }
        // A name not there as typed is still the clerk's: looked for in any case of its letters, or said
        // not found.
        AbrirPaquete(p.parent_path().string(), p.filename().string());
        return;
    }
}

}  // namespace vexa
