/*
 * Reads, writes and deletes text settings in one INI file per application, through a short-lived
 * QSettings in each call. Names are checked before the disk is touched, so a bad one raises an
 * error even when there is no file. Section and key names are then matched against the spellings
 * already stored, which is what makes lookups ignore case. Reads fall back to the default or an
 * empty list, while changes end in a forced sync that turns a failed write into error 75.
 */
#include "Configuracion.h"

#include <QSettings>
#include <QStringList>
#include <system_error>

#include "Utilidades.h"
#include "vb/ErrorVB.h"

namespace ventanas {

namespace {

constexpr long kErrorAccesoFichero = 75;

// A name with a slash would become a nested group in the file; an empty one has no entry.
QString Nombre(std::string_view n, const char* fuente) {
    // `fuente` is the public function's name, handed on to the error as its source.
    if (n.empty() || n.find('/') != std::string_view::npos || n.find('\\') != std::string_view::npos)
        throw vb::ErrorDelSistema(vb::errores::LlamadaNoValida, fuente);
    return QTexto(n);
}

std::filesystem::path Fichero(std::string_view aplicacion, const char* fuente) {
    // Called only for its check; the converted name is not used. The two names refused next pass
    // that check but are path elements, not names.
    Nombre(aplicacion, fuente);
    if (aplicacion == "." || aplicacion == "..")
        throw vb::ErrorDelSistema(vb::errores::LlamadaNoValida, fuente);
    return FicheroConfiguracion(aplicacion);
}

QString RutaQt(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

// The existing spelling of a name that matches whatever its case, else the name itself.
QString Resolver(const QStringList& existentes, const QString& nombre) {
    // With "Ventana" stored, a request for "VENTANA" gives "Ventana", so a save updates that entry
    // instead of adding a second one. The first match in the list wins.
    for (const QString& e : existentes)
        if (e.compare(nombre, Qt::CaseInsensitive) == 0) return e;
    return nombre;
}

// A line such as x=uno,dos arrives as two strings and leaves as "uno,dos".
std::string Valor(const QVariant& v) {
    // A value written by hand with commas and no quotes reads back as a list.
    if (v.typeId() == QMetaType::QStringList) return Texto(v.toStringList().join(QLatin1Char(',')));
    return Texto(v.toString());
}

void Escribir(QSettings& s, const std::filesystem::path& fichero, const char* fuente) {
    // QSettings holds changes in memory, and its status tells of a failed write only after the
    // sync. Left to the destructor, the failure would go unnoticed.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw vb::ErrorVB(kErrorAccesoFichero, fuente,
                          "Error de acceso a la ruta o el archivo: " + fichero.string());
}

}  // namespace

std::string GetSetting(std::string_view aplicacion, std::string_view seccion, std::string_view clave,
                       std::string_view porDefecto) {
    auto fichero = Fichero(aplicacion, "GetSetting");
    QString sec = Nombre(seccion, "GetSetting"), cla = Nombre(clave, "GetSetting");
    if (!std::filesystem::exists(fichero)) return std::string(porDefecto);
    QSettings s(RutaQt(fichero), QSettings::IniFormat);
    // When the section does not exist the group is simply empty, so the key is not found below and
    // the default is returned.
    s.beginGroup(Resolver(s.childGroups(), sec));
    QString k = Resolver(s.childKeys(), cla);
    // A key stored with an empty value does exist, so it gives the empty text and not the default.
    if (!s.contains(k)) return std::string(porDefecto);
    return Valor(s.value(k));
}

void SaveSetting(std::string_view aplicacion, std::string_view seccion, std::string_view clave,
                 std::string_view valor) {
    auto fichero = Fichero(aplicacion, "SaveSetting");
    QString sec = Nombre(seccion, "SaveSetting"), cla = Nombre(clave, "SaveSetting");
    std::error_code ec;
    // A failure here is not raised at once; it is left to the status check in Escribir.
    std::filesystem::create_directories(fichero.parent_path(), ec);
    QSettings s(RutaQt(fichero), QSettings::IniFormat);
    s.beginGroup(Resolver(s.childGroups(), sec));
    const QString k = Resolver(s.childKeys(), cla);
    // Saving what the file already holds leaves it alone: each save rewrites and syncs the whole file.
    if (s.contains(k) && Valor(s.value(k)) == valor) return;
    s.setValue(k, QTexto(valor));
    s.endGroup();
    Escribir(s, fichero, "SaveSetting");
}

void DeleteSetting(std::string_view aplicacion) {
    auto fichero = Fichero(aplicacion, "DeleteSetting");
    if (!std::filesystem::exists(fichero)) return;
    {
        // Emptied through QSettings first, so its cache of the file agrees with the removal.
        QSettings s(RutaQt(fichero), QSettings::IniFormat);
        s.clear();
        Escribir(s, fichero, "DeleteSetting");
    }
    // The QSettings is already destroyed at this point, so it cannot write the file again after
    // the removal. A file that is already gone does not set `ec`.
    std::error_code ec;
    std::filesystem::remove(fichero, ec);
    if (ec)
        throw vb::ErrorVB(kErrorAccesoFichero, "DeleteSetting",
                          "Error de acceso a la ruta o el archivo: " + fichero.string());
}

void DeleteSetting(std::string_view aplicacion, std::string_view seccion) {
    auto fichero = Fichero(aplicacion, "DeleteSetting");
    QString sec = Nombre(seccion, "DeleteSetting");
    if (!std::filesystem::exists(fichero)) return;
    QSettings s(RutaQt(fichero), QSettings::IniFormat);
    QStringList grupos = s.childGroups();
    QString g = Resolver(grupos, sec);
    // Resolver hands back the requested name when nothing matches, so this is the real test of
    // existence. Returning here also avoids rewriting the file for nothing.
    if (!grupos.contains(g)) return;
    s.remove(g);
    Escribir(s, fichero, "DeleteSetting");
}

void DeleteSetting(std::string_view aplicacion, std::string_view seccion, std::string_view clave) {
    auto fichero = Fichero(aplicacion, "DeleteSetting");
    QString sec = Nombre(seccion, "DeleteSetting"), cla = Nombre(clave, "DeleteSetting");
    if (!std::filesystem::exists(fichero)) return;
    QSettings s(RutaQt(fichero), QSettings::IniFormat);
    s.beginGroup(Resolver(s.childGroups(), sec));
    QString k = Resolver(s.childKeys(), cla);
    // Covers a missing section too, since its group has no keys.
    if (!s.contains(k)) return;
    s.remove(k);
    s.endGroup();
    Escribir(s, fichero, "DeleteSetting");
}

std::vector<std::pair<std::string, std::string>> GetAllSettings(std::string_view aplicacion,
                                                                std::string_view seccion) {
    auto fichero = Fichero(aplicacion, "GetAllSettings");
    QString sec = Nombre(seccion, "GetAllSettings");
    std::vector<std::pair<std::string, std::string>> todo;
    if (!std::filesystem::exists(fichero)) return todo;
    QSettings s(RutaQt(fichero), QSettings::IniFormat);
    QStringList grupos = s.childGroups();
    QString g = Resolver(grupos, sec);
    if (!grupos.contains(g)) return todo;
    s.beginGroup(g);
    // Keys come out in their stored spelling, and only those directly in the section: nested
    // groups are not listed.
    for (const QString& k : s.childKeys()) todo.emplace_back(Texto(k), Valor(s.value(k)));
    return todo;
}

void SaveSection(std::string_view aplicacion, std::string_view seccion,
                 const std::vector<std::pair<std::string, std::string>>& valores) {
    // Errors raised from this function carry SaveSetting as their source.
    auto fichero = Fichero(aplicacion, "SaveSetting");
    const QString sec = Nombre(seccion, "SaveSetting");
    std::vector<QString> claves;
    // Every key is checked before anything is removed, so one bad name leaves the stored section
    // as it was.
    for (const auto& [clave, valor] : valores) claves.push_back(Nombre(clave, "SaveSetting"));
    std::error_code ec;
    std::filesystem::create_directories(fichero.parent_path(), ec);
    QSettings s(RutaQt(fichero), QSettings::IniFormat);
    const QString g = Resolver(s.childGroups(), sec);
    s.beginGroup(g);
    // What the section already holds leaves the file alone.
    bool igual = static_cast<std::size_t>(s.childKeys().size()) == valores.size();
    // The count catches a stored key that `valores` lacks: with a and b stored and only a given, 2
    // differs from 1 and the section is rewritten without b.
    for (std::size_t i = 0; igual && i < valores.size(); ++i)
        igual = s.contains(claves[i]) && Valor(s.value(claves[i])) == valores[i].second;
    // The group has to be closed before the removal, because names are relative to the open group
    // and `g` would be looked for inside itself.
    s.endGroup();
    if (igual) return;
    s.remove(g);
    // Opened with the caller's spelling, not the stored one, so a rewrite can change the case of
    // the section's name; SaveSetting keeps the old spelling. With `valores` empty nothing is
    // written back and the section disappears.
    s.beginGroup(sec);
    for (std::size_t i = 0; i < valores.size(); ++i) s.setValue(claves[i], QTexto(valores[i].second));
    s.endGroup();
    Escribir(s, fichero, "SaveSetting");
}

}  // namespace ventanas
