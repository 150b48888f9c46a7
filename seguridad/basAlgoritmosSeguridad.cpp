#include "seguridad/basAlgoritmosSeguridad.h"

#include <QSettings>
#include <QStringList>
#include <cstdlib>

#include "vb/ErrorVB.h"
#include "vb/Texto.h"
#include "ventanas/RutaConfiguracion.h"

namespace vexa {

namespace {

constexpr const char* FicheroPorDefecto = "VEXADesmotadora2017-claves.ini";
constexpr std::size_t PesosMinimos = 12;  // the key figure reads weights 0 to 11
constexpr std::int64_t PesoMaximo = 32767;

ClaveCodigosSeguridad tabla;

[[noreturn]] void ClaveNoValida(const std::filesystem::path& fichero, const std::string& entrada) {
    throw vb::ErrorVB(vb::errores::LlamadaNoValida, "InicializarTablaPesos",
                      "La clave de los códigos de seguridad de \"" + fichero.string() +
                          "\" no es válida: " + entrada + ".");
}

std::int64_t Entero(const QString& texto, bool& ok) {
    return texto.trimmed().toLongLong(&ok);
}

// An entry of the file, or `actual` when the file does not give it; outside [minimo, maximo] refused.
std::int64_t Constante(QSettings& s, const std::filesystem::path& fichero, const char* nombre,
                       std::int64_t actual, std::int64_t minimo, std::int64_t maximo) {
    const QString clave = QStringLiteral("Constantes/") + QLatin1String(nombre);
    if (!s.contains(clave)) return actual;
    bool ok = false;
    const std::int64_t v = Entero(s.value(clave).toString(), ok);
    if (!ok || v < minimo || v > maximo)
        ClaveNoValida(fichero, std::string(nombre) + " debe ser un entero de " + std::to_string(minimo) +
                                   " a " + std::to_string(maximo));
    return v;
}

// Every character by its Windows-1252 code, one byte each.
std::string Codigos(const std::string& texto) {
    return vb::ACp1252(texto);
}

std::string ConCeros(std::int64_t valor, int cifras) {
    std::string s = std::to_string(valor);
    if (static_cast<int>(s.size()) < cifras) s.insert(0, cifras - s.size(), '0');
    return s;
}

std::int64_t Peso(const ClaveCodigosSeguridad& k, std::int64_t indice) {
    const auto n = static_cast<std::int64_t>(k.Pesos.size());
    return k.Pesos[static_cast<std::size_t>(((indice % n) + n) % n)];
}

void ComprobarTabla(const ClaveCodigosSeguridad& k, const char* fuente) {
    if (k.Pesos.size() < PesosMinimos || k.K < 1 || k.M4 < 1 || k.M5 < 1)
        throw vb::ErrorVB(vb::errores::LlamadaNoValida, fuente,
                          "La tabla de pesos de los códigos de seguridad no está cargada.");
}

}  // namespace

ClaveCodigosSeguridad ClaveCodigosPorDefecto() {
    ClaveCodigosSeguridad k;
    k.Pesos = {974, 326, 421, 763, 90, 146, 946, 519, 937, 509, 674, 564, 334, 448, 87,  531, 457, 76, 753,
               912, 959, 466, 229, 36, 989, 929, 551, 778, 730, 45,  387, 669, 43,  229, 884, 371, 285};
    k.A = 23;
    k.K = 8191;
    k.M4 = 10000;
    k.M5 = 100000;
    return k;
}

std::filesystem::path FicheroClavesSeguridad() {
    if (const char* f = std::getenv("VEXA_CLAVES_SEGURIDAD"); f && *f) return f;
    return ventanas::CarpetaConfiguracion() / FicheroPorDefecto;
}

ClaveCodigosSeguridad LeerClavesSeguridad(const std::filesystem::path& fichero) {
    ClaveCodigosSeguridad k = ClaveCodigosPorDefecto();
    std::error_code ec;
    if (!std::filesystem::exists(fichero, ec)) return k;
    QSettings s(QString::fromStdString(fichero.string()), QSettings::IniFormat);
    if (s.status() != QSettings::NoError) ClaveNoValida(fichero, "el fichero no se puede leer");

    if (s.contains(QStringLiteral("Pesos/Valores"))) {
        // Written with commas, the list reads back as several values; one value may hold them all.
        const QVariant v = s.value(QStringLiteral("Pesos/Valores"));
        QStringList partes;
        for (const QString& p : v.toStringList()) partes += p.split(QLatin1Char(','), Qt::SkipEmptyParts);
        std::vector<std::int32_t> pesos;
        for (const QString& p : partes) {
            bool ok = false;
            const std::int64_t peso = Entero(p, ok);
            if (!ok || peso < 1 || peso > PesoMaximo)
                ClaveNoValida(fichero, "cada peso debe ser un entero de 1 a " + std::to_string(PesoMaximo) +
                                           " (\"" + p.trimmed().toStdString() + "\")");
            pesos.push_back(static_cast<std::int32_t>(peso));
        }
        if (pesos.size() < PesosMinimos)
            ClaveNoValida(fichero, "hacen falta al menos " + std::to_string(PesosMinimos) + " pesos y hay " +
                                       std::to_string(pesos.size()));
        k.Pesos = std::move(pesos);
    }
    k.A = Constante(s, fichero, "A", k.A, 0, 2147483647);
    k.K = Constante(s, fichero, "K", k.K, 1, 2147483647);
    k.M4 = Constante(s, fichero, "M4", k.M4, 1, 10000);
    k.M5 = Constante(s, fichero, "M5", k.M5, 1, 100000);
    return k;
}

void InicializarTablaPesos() {
    tabla = LeerClavesSeguridad(FicheroClavesSeguridad());
}

const ClaveCodigosSeguridad& TablaPesos() {
    return tabla;
}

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
    for (std::size_t e = 0; e + 1 < datos.size(); ++e) {
        for (unsigned char b : Codigos(datos[e])) {
            const std::int64_t c = b;
            total = (Peso(k, c * posicion + cifraClave) * c + total) % k.M5;
            ++posicion;
        }
    }
    return ConCeros(total, 5);
}

std::string CalcularClaveAdministrador(const std::string& codigoFactoria, const std::string& campana) {
    InicializarTablaPesos();
    return ClaveFactoriaCampana(tabla, codigoFactoria, campana);
}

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
