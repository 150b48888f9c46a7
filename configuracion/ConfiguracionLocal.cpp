/*
 * Registers a gin in the workstation's INI file through QSettings. RegistrarFactoriaLocal looks
 * for the gin's key among the numbered entries of "Comun", adds an entry if there is none,
 * rewrites the gin's own section and then forces the file to disk. The result tells the caller
 * which entry was used and which folder it named before.
 */
#include "configuracion/ConfiguracionLocal.h"

#include <QSettings>
#include <QString>
#include <cmath>

#include "vb/ErrorVB.h"
#include "ventanas/RutaConfiguracion.h"

namespace configuracion {

namespace {

constexpr long ErrorAccesoRuta = 75;

// Entry numbers are written with at least two digits: "01", "02" ... "100".
QString DosCifras(int n) {
    // The width is a minimum: 7 gives "07" and 100 stays "100".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

std::filesystem::path FicheroConfiguracionLocal() {
    // The same file the program's settings store reads and writes.
    return ventanas::FicheroConfiguracion(AplicacionConfiguracion);
}

RegistroLocal RegistrarFactoriaLocal(const std::filesystem::path& carpeta, const FactoriaLocal& factoria) {
    const std::filesystem::path fichero = FicheroConfiguracionLocal();
    QSettings ajustes(QString::fromStdString(fichero.string()), QSettings::IniFormat);

    RegistroLocal r;
    r.clave = factoria.clave;
    const QString clave = QString::fromStdString(r.clave);
    const QString seccion = QStringLiteral("Factoria") + clave;

    // A missing or unreadable count is 0, as the log-on reads it.
    bool ok = false;
    // Read as text and then as a number, so "02" counts as 2 and blanks around it do no harm.
    double leido = ajustes.value(QStringLiteral("Comun/TotalFactorias")).toString().trimmed().toDouble(&ok);
    const int total = ok ? static_cast<int>(std::lround(leido)) : 0;

    // Stops at the first entry with this key; entries numbered above the total are not looked at.
    for (int i = 1; i <= total && r.entrada == 0; ++i)
        if (ajustes.value(QStringLiteral("Comun/Factoria") + DosCifras(i)).toString() == clave) r.entrada = i;

    if (r.entrada != 0) {
        r.nueva = false;
        // Must be read before the section is rewritten below, or the old folder would be lost.
        r.directorioAnterior =
            ajustes.value(seccion + QStringLiteral("/DirectorioBD")).toString().toStdString();
    } else if (total <= 0) {
        // An empty list, or a negative total, starts again at entry 01, and this gin becomes the
        // default.
        r.entrada = 1;
        ajustes.setValue(QStringLiteral("Comun/TotalFactorias"), DosCifras(1));
        ajustes.setValue(QStringLiteral("Comun/FactoriaDefecto"), DosCifras(1));
        ajustes.setValue(QStringLiteral("Comun/Factoria") + DosCifras(1), clave);
    } else {
        // With a total of 2 this writes TotalFactorias "03" and Factoria03; the default gin is
        // left as it was.
        r.entrada = total + 1;
        ajustes.setValue(QStringLiteral("Comun/TotalFactorias"), DosCifras(r.entrada));
        ajustes.setValue(QStringLiteral("Comun/Factoria") + DosCifras(r.entrada), clave);
    }

    // Made absolute so that the entry does not depend on the folder the program was started from.
    // The path is normalised as text only, without resolving symbolic links.
    std::string directorio = std::filesystem::absolute(carpeta).lexically_normal().string();
    if (directorio.empty() || directorio.back() != '/') directorio += '/';
    ajustes.setValue(seccion + QStringLiteral("/NombreFactoria"), QString::fromStdString(factoria.nombre));
    ajustes.setValue(seccion + QStringLiteral("/DirectorioBD"), QString::fromStdString(directorio));
    ajustes.setValue(seccion + QStringLiteral("/TipoFactoria"), QString::number(factoria.tipoBD));
    // QSettings delays its writes, so without this call a failure would not yet show in status().
    ajustes.sync();
    if (ajustes.status() != QSettings::NoError)
        throw vb::ErrorVB(ErrorAccesoRuta, "RegistrarFactoriaLocal",
                          "No se puede escribir la configuración local \"" + fichero.string() + "\".");
    return r;
}

}  // namespace configuracion
