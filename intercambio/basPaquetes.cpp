#include "intercambio/basPaquetes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include <sqlite3.h>
#include <sys/stat.h>

#include "ado/Literales.h"
#include "ado/ado.h"
#include "bd/IndicesAlAbrir.h"
#include "configuracion/ConfiguracionLocal.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basRegistrosPaquete.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basVEXA.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Ficheros.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Configuracion.h"

namespace vexa {

std::vector<std::string> LineasPaquete;
long ErroresPaquete = 0;
long NivelTransaccionPaquete = 0;
bool ModoRehacer = false;
long NumeroPaqueteRehacer = 0;
CabeceraPaquete UltimaCabeceraPaquete;
std::function<void()> RecargarListaPaquetes;

namespace {

std::unique_ptr<std::ofstream> FicheroPaquete;
// The name the open file takes once its run commits, and the name it is written under meanwhile.
std::filesystem::path RutaFinalPaquete;
std::filesystem::path RutaTemporalPaquete;

constexpr const char* CorrectoLinea = "          ... CORRECTO";

OperacionesDisco DiscoDelSistema() {
    return {[](std::ostream& f, const std::string& bytes) {
                f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                f.flush();
                return f ? 0 : (errno != 0 ? errno : EIO);
            },
            [](const std::filesystem::path& r) { return vb::SincronizarEnDisco(r, false); },
            [](const std::filesystem::path& de, const std::filesystem::path& a) {
                std::error_code ec;
                std::filesystem::rename(de, a, ec);
                return ec.value();
            },
            [](const std::filesystem::path& r) {
                std::error_code ec;
                std::filesystem::remove(r, ec);
                return ec.value();
            },
            [](const std::filesystem::path& carpeta) {
                ListadoCarpeta r;
                std::error_code ec;
                for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin;
                     it.increment(ec)) {
                    // Only plain files: a link or a folder under such a name is nothing a run wrote.
                    std::error_code tipo;
                    if (std::filesystem::is_regular_file(it->symlink_status(tipo)))
                        r.ficheros.push_back(it->path().filename().string());
                }
                if (ec) r.error = ec.value() != 0 ? ec.value() : EIO;
                // What the disk calls it, in the same look: a link or a mount point to a folder
                // answers as that folder.
                struct stat st {};
                if (::stat(carpeta.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                    r.identidad = IdentidadCarpeta{static_cast<std::uint64_t>(st.st_dev),
                                                   static_cast<std::uint64_t>(st.st_ino)};
                return r;
            }};
}
OperacionesDisco Disco = DiscoDelSistema();

// Gives a finished hidden file its own name: 0 or the errno.
int DarNombre(const std::filesystem::path& temporal, const std::filesystem::path& final) {
    if (const int e = Disco.Renombrar(temporal, final)) {
        // Another workstation's recovery may have named it between the commit and this rename.
        std::error_code ec;
        if (e == ENOENT && !std::filesystem::exists(temporal, ec) &&
            std::filesystem::is_regular_file(final, ec))
            return 0;
        return e;
    }
    vb::SincronizarEnDisco(final.parent_path().empty() ? "." : final.parent_path(), true);
    return 0;
}

// What a hidden package file's name says of it.
enum class EstadoOculto { Antiguo, Terminado, EnEscritura };

struct Oculto {
    std::filesystem::path ruta;
    std::filesystem::path final;  // the package name it stands for
    EstadoOculto estado;
};

// The package a hidden file stands for, and its state; nothing when it is no hidden package file.
std::optional<Oculto> LeerOculto(const std::filesystem::path& oculto) {
    const std::string n = oculto.filename().string();
    if (n.size() < 15 || n[0] != '.' || n[13] != '.') return std::nullopt;
    const std::string nombre = n.substr(1, 12);
    if (nombre[0] != 'X' || nombre.substr(8, 2) != ".E") return std::nullopt;
    for (std::size_t i = 1; i < 8; ++i)
        if (nombre[i] < '0' || nombre[i] > '9') return std::nullopt;
    const std::filesystem::path final = oculto.parent_path() / nombre;
    for (const auto& [ruta, estado] : {std::pair{RutaAntigua(final), EstadoOculto::Antiguo},
                                       std::pair{RutaTerminada(final), EstadoOculto::Terminado},
                                       std::pair{RutaEnEscritura(final), EstadoOculto::EnEscritura}})
        if (ruta.filename() == oculto.filename()) return Oculto{oculto, final, estado};
    return std::nullopt;
}

// The hidden files of this gin's packages among a folder's files: "." + the 12-character name + "."
// + their state.
std::vector<Oculto> OcultosEn(const std::filesystem::path& carpeta, const std::set<std::string>& ficheros,
                              const std::string& factoria) {
    std::vector<Oculto> r;
    for (const auto& f : ficheros)
        if (auto oculto = LeerOculto(carpeta / f);
            oculto && vb::Mid(oculto->final.filename().string(), 11, 2) == factoria)
            r.push_back(*oculto);
    return r;
}

// A folder as text, as the table and the settings keep it: two names of one folder reached by
// different paths are two folders here, which costs one more look; whether they are one is asked of
// the disk in that look (MismaCarpetaVista).
std::string TextoCarpeta(const std::filesystem::path& c) {
    std::string s = c.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool MismaCarpeta(const std::filesystem::path& a, const std::filesystem::path& b) {
    return TextoCarpeta(a) == TextoCarpeta(b);
}

// One look at a folder, made in a worker thread so that a folder that does not answer holds neither
// the window nor the export: the caller waits a moment and goes on; a late answer is dropped.
struct Consulta {
    std::mutex m;
    std::condition_variable cv;
    bool hecha = false;
    ListadoCarpeta resultado;
};
// A look still running from an earlier call, by folder: waited for again rather than started twice,
// so a folder that never answers holds one thread, not one per call.
std::mutex ConsultasMutex;
std::map<std::string, std::shared_ptr<Consulta>> ConsultasEnCurso;
std::chrono::milliseconds Espera{300};

enum class Respuesta { Vista, Inaccesible, SinRespuesta };
struct VistaCarpeta {
    Respuesta respuesta = Respuesta::SinRespuesta;
    int error = 0;
    std::set<std::string> ficheros;
    std::optional<IdentidadCarpeta> identidad;
};

std::map<std::string, VistaCarpeta> MirarCarpetas(const std::vector<std::filesystem::path>& carpetas) {
    const auto limite = std::chrono::steady_clock::now() + Espera;
    std::vector<std::pair<std::string, std::shared_ptr<Consulta>>> consultas;
    {
        std::lock_guard<std::mutex> g(ConsultasMutex);
        for (const auto& c : carpetas) {
            const std::string clave = TextoCarpeta(c);
            auto& enCurso = ConsultasEnCurso[clave];
            if (enCurso) {
                bool hecha = false;
                {
                    std::lock_guard<std::mutex> l(enCurso->m);
                    hecha = enCurso->hecha;
                }
                if (hecha) enCurso.reset();  // an answer of an earlier call: looked at afresh
            }
            if (!enCurso) {
                auto consulta = std::make_shared<Consulta>();
                auto listar = Disco.Listar;
                const auto mirar = [consulta, listar, c] {
                    ListadoCarpeta r;
                    try {
                        r = listar(c);
                    } catch (...) {
                        r.error = EIO;
                    }
                    {
                        std::lock_guard<std::mutex> l(consulta->m);
                        consulta->resultado = std::move(r);
                        consulta->hecha = true;
                    }
                    consulta->cv.notify_all();
                };
                try {
                    std::thread(mirar).detach();
                } catch (const std::system_error&) {
                    mirar();  // no thread to be had: looked at here
                }
                enCurso = consulta;
            }
            consultas.emplace_back(clave, enCurso);
        }
    }
    std::map<std::string, VistaCarpeta> r;
    for (const auto& [clave, consulta] : consultas) {
        VistaCarpeta v;
        {
            std::unique_lock<std::mutex> l(consulta->m);
            if (consulta->cv.wait_until(l, limite, [&c = *consulta] { return c.hecha; })) {
                v.error = consulta->resultado.error;
                v.identidad = consulta->resultado.identidad;
                v.respuesta = v.error != 0 ? Respuesta::Inaccesible : Respuesta::Vista;
                v.ficheros.insert(consulta->resultado.ficheros.begin(), consulta->resultado.ficheros.end());
            }
        }
        if (v.respuesta != Respuesta::SinRespuesta) {
            std::lock_guard<std::mutex> g(ConsultasMutex);
            if (const auto it = ConsultasEnCurso.find(clave);
                it != ConsultasEnCurso.end() && it->second == consulta)
                ConsultasEnCurso.erase(it);
        }
        r[clave] = std::move(v);
    }
    return r;
}

// Whether two folders of one pass are one: by what the disk said of both in its look (device and file
// number); when it said nothing of one of them, only the same text answers, and different texts leave
// it unknown.
std::optional<bool> MismaCarpetaVista(const std::map<std::string, VistaCarpeta>& vistas,
                                      const std::filesystem::path& a, const std::filesystem::path& b) {
    if (MismaCarpeta(a, b)) return true;
    const auto ia = vistas.find(TextoCarpeta(a));
    const auto ib = vistas.find(TextoCarpeta(b));
    if (ia == vistas.end() || ib == vistas.end() || !ia->second.identidad || !ib->second.identidad)
        return std::nullopt;
    return *ia->second.identidad == *ib->second.identidad;
}

// The first 13 characters of a package file's IP line ("IP", type, number, campaign, gin code);
// nothing when it has none.
std::optional<std::string> CabeceraDelFichero(const std::filesystem::path& fichero) {
    std::ifstream in(fichero, std::ios::binary);
    char b[13] = {};
    in.read(b, sizeof b);
    if (in.gcount() < static_cast<std::streamsize>(sizeof b)) return std::nullopt;
    std::string h(b, sizeof b);
    if (h.substr(0, 2) != "IP") return std::nullopt;
    return h;
}

// Whose a package file is, by its header: the IP line carries the campaign and the gin it was made for.
enum class Dueno { Este, Otro, Desconocido };
Dueno DuenoDelFichero(const std::filesystem::path& fichero, const std::string& nombre) {
    const auto h = nombre.size() < 12 ? std::nullopt : CabeceraDelFichero(fichero);
    if (!h) return Dueno::Desconocido;
    return h->substr(9, 2) == CampanaPaquetes() && h->substr(11, 2) == ValorConfiguracion("Codigo_Factoria")
               ? Dueno::Este
               : Dueno::Otro;
}

// The folders this workstation wrote the gin's package files in, kept in its local settings: a file
// left finished but unnamed is looked for where it was written, whatever folder the configuration or
// the database's place names later.
std::string SeccionCarpetasEscritas(const std::string& factoria) {
    return "CarpetasPaquetes" + factoria;
}

std::vector<std::filesystem::path> CarpetasEscritas(const std::string& factoria) {
    auto claves =
        ventanas::GetAllSettings(configuracion::AplicacionConfiguracion, SeccionCarpetasEscritas(factoria));
    // Kept under "1", "2", ...; the store gives its keys in text order ("1", "10", "2"): read back by number.
    const auto numero = [](const std::string& clave) {
        return !clave.empty() && clave.size() < 10 &&
                       std::all_of(clave.begin(), clave.end(),
                                   [](unsigned char c) { return std::isdigit(c); })
                   ? std::stol(clave)
                   : std::numeric_limits<long>::max();
    };
    std::stable_sort(claves.begin(), claves.end(),
                     [&numero](const auto& a, const auto& b) { return numero(a.first) < numero(b.first); });
    std::vector<std::filesystem::path> r;
    for (const auto& [clave, carpeta] : claves)
        if (!carpeta.empty()) r.emplace_back(carpeta);
    return r;
}

// The folders as the settings keep them, whatever their order: the settings file is written only when
// a folder comes or goes, never by every check.
std::set<std::string> ConjuntoCarpetas(const std::vector<std::filesystem::path>& carpetas) {
    std::set<std::string> r;
    for (const auto& c : carpetas) r.insert(c.string());
    return r;
}

void GuardarCarpetasEscritas(const std::string& factoria,
                             const std::vector<std::filesystem::path>& carpetas) {
    if (ConjuntoCarpetas(carpetas) == ConjuntoCarpetas(CarpetasEscritas(factoria))) return;
    const std::string seccion = SeccionCarpetasEscritas(factoria);
    try {
        ventanas::DeleteSetting(configuracion::AplicacionConfiguracion, seccion);
        for (std::size_t i = 0; i < carpetas.size(); ++i)
            ventanas::SaveSetting(configuracion::AplicacionConfiguracion, seccion, std::to_string(i + 1),
                                  carpetas[i].string());
    } catch (const vb::ErrorVB&) {
        // A settings file that cannot be written stops no package: only the later search is narrower.
    }
}

void AnadirCarpeta(std::vector<std::filesystem::path>& carpetas, const std::filesystem::path& carpeta) {
    if (carpeta.empty()) return;
    for (const auto& c : carpetas)
        if (MismaCarpeta(c, carpeta)) return;
    carpetas.push_back(carpeta);
}

// The folder files of that package go to now: the daily file's, or the configuration's.
std::filesystem::path CarpetaActual(const std::filesystem::path& final) {
    if (vb::Mid(final.filename().string(), 2, 2) == "10") return CarpetaFicheroDiario();
    return ValorConfiguracion("Directorio_FicherosIMPEXP");
}

// A folder the clerk cannot write in: the one instruction is to get the right to.
bool SinPermisoDeEscritura(int codigo) {
    return codigo == EACCES || codigo == EPERM || codigo == EROFS;
}
// A write or sync of the package file that failed; a full disk says what to do about it.
vb::ErrorVB ErrorAlEscribir(const char* fuente, const char* accion, const std::filesystem::path& ruta,
                            int codigo) {
    const vb::ErrorVB e = ErrorDeFichero(ErrorEscrituraPaquete, fuente, accion, ruta, codigo);
    if (codigo != ENOSPC && codigo != EDQUOT) return e;
    return vb::ErrorVB(e.numero, e.fuente,
                       e.descripcion + " Libere espacio en ese disco y vuelva a intentarlo.");
}

constexpr const char* PidaPermiso =
    " Pida permiso de escritura sobre esa carpeta al administrador del equipo";

// Whether the gin file has the table: a file an earlier program made, opened while another workstation
// kept it busy, gets it at its next opening, and meanwhile keeps none.
bool HayTabla(const std::string& tabla) {
    try {
        ado::Recordset rs;
        rs.Open("SELECT Count(*) FROM " + tabla + " WHERE 1 = 0", *ConexionBD, ado::adOpenForwardOnly,
                ado::adLockReadOnly);
        rs.Close();
        return true;
    } catch (const vb::ErrorVB& e) {
        if (e.numero != ado::errores::Sintaxis) throw;
        return false;
    }
}

// Where each package file recorded as made was written is kept in the gin's database, so that every
// workstation looks for it there, whatever folder this one is configured with or can reach.
bool HayTablaFicheros() {
    return HayTabla("Ficheros_Paquetes");
}

// The dates of the packages imported.
bool HayTablaImportados() {
    return HayTabla("Paquetes_Importados");
}

// The type and number a package file's name stands for, as the table keeps them.
std::pair<vb::Variant, vb::Variant> ClaveFichero(const std::filesystem::path& final) {
    const std::string nombre = final.filename().string();
    return {vb::Variant(vb::Mid(nombre, 2, 2)),
            vb::Variant(static_cast<std::int32_t>(vb::CLng(vb::Variant(vb::Mid(nombre, 4, 5)))))};
}

// One statement writes it (a package made again with the same number takes the row over).
void AnotarFichero(const std::filesystem::path& final, bool nombrado) {
    const auto [tipo, numero] = ClaveFichero(final);
    const std::vector<vb::Variant> valores{vb::Variant(final.parent_path().string()),
                                           vb::Variant(static_cast<std::int32_t>(nombrado ? -1 : 0)),
                                           vb::Variant(vb::Now()), tipo, numero};
    if (ConexionBD->Execute("UPDATE Ficheros_Paquetes SET Carpeta = ?, Nombrado = ?, Avisado = 0, "
                            "Fecha_Alta = ? WHERE Tipo_Paquete = ? AND Numero_Paquete = ?",
                            valores) == 0)
        ConexionBD->Execute(
            "INSERT INTO Ficheros_Paquetes (Carpeta, Nombrado, Avisado, Fecha_Alta, "
            "Tipo_Paquete, Numero_Paquete) VALUES (?, ?, 0, ?, ?, ?)",
            valores);
}

// Marks the row of a package file: "Nombrado" (seen under its own name) or "Avisado" (the clerk told).
void MarcarFichero(const std::string& nombre, const char* columna) {
    const auto [tipo, numero] = ClaveFichero(nombre);
    ConexionBD->Execute(std::string("UPDATE Ficheros_Paquetes SET ") + columna +
                            " = -1 WHERE Tipo_Paquete = ? AND Numero_Paquete = ?",
                        {tipo, numero});
}

// The folders of the package files still to be seen under their name: the only recorded folders a
// check looks in (the table's own index; one row per folder is kept here, told apart as text, not by
// the text collation, which would take two folders whose names differ only in case for one).
std::vector<std::filesystem::path> CarpetasPendientes() {
    std::vector<std::filesystem::path> r;
    ado::Recordset rs;
    rs.Open("SELECT Carpeta FROM Ficheros_Paquetes WHERE Nombrado = 0", *ConexionBD, ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) AnadirCarpeta(r, vb::Texto(rs.Fields(0).Value()));
    rs.Close();
    return r;
}

// The folder this gin file's table records a package's file in; nothing when it records none.
std::optional<std::string> CarpetaAnotada(const std::string& nombre) {
    const auto [tipo, numero] = ClaveFichero(nombre);
    ado::Recordset rs;
    rs.Open("SELECT Carpeta FROM Ficheros_Paquetes WHERE Tipo_Paquete = ? AND Numero_Paquete = ?",
            *ConexionBD, ado::adOpenForwardOnly, ado::adLockReadOnly, {tipo, numero});
    std::optional<std::string> r;
    if (!rs.Eof()) r = vb::Texto(rs.Fields(0).Value());
    rs.Close();
    return r;
}

// Whether this gin file's table records a package file in folder `c`, seen under its name or not.
bool CarpetaConPaquetesAnotados(const std::filesystem::path& c) {
    ado::Recordset rs;
    rs.Open("SELECT TOP 1 Carpeta FROM Ficheros_Paquetes WHERE Carpeta IN (?, ?)", *ConexionBD,
            ado::adOpenForwardOnly, ado::adLockReadOnly,
            {vb::Variant(c.string()), vb::Variant(TextoCarpeta(c))});
    const bool anotada = !rs.Eof();
    rs.Close();
    return anotada;
}

// Whether an earlier folder of this workstation stays in its settings after a check: one that answered
// while it still holds a leftover of the gin; one that could not be looked at while a package recorded
// in the gin file names it (`tabla`: the table exists). A folder out of reach that none names held
// only what runs that never committed left there: it is forgotten, or the settings (and every check,
// which looks at each of them) would grow for ever.
bool SeguirRecordando(const std::filesystem::path& c, bool vista, bool conOcultos, bool tabla) {
    if (vista) return conOcultos;
    if (!tabla) return true;
    try {
        return CarpetaConPaquetesAnotados(c);
    } catch (const std::exception&) {
        return true;  // not known now: kept for the next check
    }
}

// The packages recorded in one folder this workstation cannot reach, missing from the other folders.
struct FueraDeAlcance {
    std::filesystem::path carpeta;
    int error = 0;
    std::vector<PaqueteHecho> paquetes;
};

void AnadirFueraDeAlcance(std::vector<FueraDeAlcance>& grupos, const std::filesystem::path& carpeta,
                          int error, PaqueteHecho paquete) {
    for (auto& g : grupos)
        if (MismaCarpeta(g.carpeta, carpeta)) {
            g.paquetes.push_back(std::move(paquete));
            return;
        }
    grupos.push_back({carpeta, error, {std::move(paquete)}});
}

struct FicheroAnotado {
    std::string tipo;
    long numero;
    std::filesystem::path carpeta;
};

// The package files not yet seen under their name of which the clerk has not been told.
std::vector<FicheroAnotado> FicherosSinVer() {
    std::vector<FicheroAnotado> r;
    ado::Recordset rs;
    rs.Open(
        "SELECT Tipo_Paquete, Numero_Paquete, Carpeta FROM Ficheros_Paquetes "
        "WHERE Nombrado = 0 AND Avisado = 0 ORDER BY Tipo_Paquete, Numero_Paquete",
        *ConexionBD, ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        r.push_back({vb::Texto(rs.Fields(0).Value()), vb::CLng(rs.Fields(1).Value()),
                     vb::Texto(rs.Fields(2).Value())});
    rs.Close();
    return r;
}

// The hidden leftovers of the gin in the folders that answered, each folder once: of two names of one
// folder (the same identity in the look), the first one's, so that one file is dealt with once.
std::vector<Oculto> OcultosUnaVez(const std::vector<std::filesystem::path>& carpetas,
                                  const std::map<std::string, VistaCarpeta>& vistas,
                                  const std::string& factoria) {
    std::vector<Oculto> r;
    std::vector<IdentidadCarpeta> vistasYa;
    for (const auto& c : carpetas) {
        const auto it = vistas.find(TextoCarpeta(c));
        if (it == vistas.end() || it->second.respuesta != Respuesta::Vista) continue;
        if (const auto& id = it->second.identidad) {
            if (std::find(vistasYa.begin(), vistasYa.end(), *id) != vistasYa.end()) continue;
            vistasYa.push_back(*id);
        }
        auto ocultos = OcultosEn(c, it->second.ficheros, factoria);
        r.insert(r.end(), ocultos.begin(), ocultos.end());
    }
    return r;
}

// The folders this file records the leftovers' packages in, looked at too when they were not yet (one
// look each, guarded as the others): whether a leftover stands where its package was written is asked
// of the disk, not of the folders' texts.
void MirarCarpetasAnotadas(const std::vector<Oculto>& ocultos, std::map<std::string, VistaCarpeta>& vistas) {
    std::vector<std::filesystem::path> anotadas;
    for (const auto& o : ocultos)
        if (const auto c = CarpetaAnotada(o.final.filename().string());
            c && vistas.find(TextoCarpeta(*c)) == vistas.end())
            AnadirCarpeta(anotadas, *c);
    if (anotadas.empty()) return;
    for (auto& [clave, v] : MirarCarpetas(anotadas)) vistas.emplace(clave, std::move(v));
}

// What the clerk is told of a finished file of a package that this file records as made in another
// folder (`anotada`): set aside as `apartado`, or, when that failed (`motivo`), left hidden as it was.
std::string TextoFicheroSobrante(const std::filesystem::path& final, const std::filesystem::path& anotada,
                                 const std::filesystem::path& apartado, const std::string& motivo) {
    const std::string nombre = final.filename().string();
    const bool diario = vb::Mid(nombre, 2, 2) == "10";
    std::string texto = "En la carpeta " + final.parent_path().string() +
                        " había quedado sin su nombre un fichero terminado " +
                        (diario ? "del fichero diario " + nombre + ", que consta como enviado"
                                : "del paquete " + nombre + ", que consta como hecho") +
                        " en otra carpeta, " + anotada.string() +
                        ": no toma su nombre aquí, porque el que consta es el de aquella carpeta.";
    if (motivo.empty())
        return texto + " No se ha quitado: queda en esta carpeta con el nombre " +
               apartado.filename().string() + ", que no se envía.";
    return texto +
           " Sigue oculto con su nombre de fichero sin terminar, que no se envía; no se pudo "
           "apartar con otro nombre (" +
           motivo + ").";
}

}  // namespace

void ErrorEnLinea(const std::string& linea, long numero, const char* fuente) {
    EscribirEstadoProceso(linea, false);
    throw vb::ErrorVB(numero, fuente, linea);
}

void EscribirMotivo(const std::string& motivo, long numero) {
    constexpr std::size_t CabeEnLaVentana = 96;
    if (numero == ado::errores::Bloqueo || vb::Len(motivo) <= static_cast<long>(CabeEnLaVentana)) {
        EscribirEstadoProceso("   " + motivo, false);
        return;
    }
    // A sentence ends at a full stop and a blank before a capital ("Imp. / Exp." goes on).
    const auto mayuscula = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || c == 0xC2 || c == 0xC3; };
    std::size_t desde = 0;
    for (std::size_t punto = motivo.find(". "); punto != std::string::npos;
         punto = motivo.find(". ", punto + 2))
        if (punto + 2 < motivo.size() && mayuscula(static_cast<unsigned char>(motivo[punto + 2]))) {
            EscribirEstadoProceso("   " + motivo.substr(desde, punto + 1 - desde), false);
            desde = punto + 2;
        }
    if (desde < motivo.size()) EscribirEstadoProceso("   " + motivo.substr(desde), false);
}

bool MotivoYaEscrito(const std::exception& e) {
    const auto& incorrectas = EstadoProcesoActual().Incorrectas;
    return !incorrectas.empty() && incorrectas.back() == e.what();
}

std::filesystem::path DirectorioBD() {
    if (!ConexionBD) return {};
    return std::filesystem::path(ConexionBD->Fichero()).parent_path();
}

std::filesystem::path CarpetaFicheroDiario() {
    const std::filesystem::path bd = DirectorioBD();
    return bd.empty() ? bd : bd / "Exportacion";
}

std::string ValorConfiguracion(std::string_view clave) {
    return vb::Texto(ColConfiguracion.Obtener(clave));
}

long SiguienteNumeroPaquete(const std::string& tipo) {
    if (oPaquetes->LeerFila("Tipo_Paquete=" + ado::SqlTexto(std::string_view(tipo))))
        return vb::CLng(vb::Variant(oPaquetes->NumeroPaquete())) + 1;
    oPaquetes->LimpiarCampos();
    oPaquetes->TipoPaquete(tipo);
    oPaquetes->NumeroPaquete("0");
    oPaquetes->FechaEmisionPaquete(vb::Variant(vb::Now()));
    oPaquetes->Añadir(false);
    return 1;
}

long ProximoNumeroPaquete(const std::string& tipo) {
    const auto lista = oPaquetes->LeerLista("SELECT Numero_Paquete FROM Paquetes WHERE Tipo_Paquete=" +
                                            ado::SqlTexto(std::string_view(tipo)));
    if (!lista) return 1;
    const vb::Variant v = (*lista)(0, 0);
    return (v.esNull() || v.esEmpty() ? 0 : vb::CLng(v)) + 1;
}

std::string FormarNombrePaquete(const std::string& tipo, long numero) {
    return "X" + tipo + vb::Format(vb::Variant(static_cast<std::int32_t>(numero)), "00000") + ".E" +
           ValorConfiguracion("Codigo_Factoria");
}

NombrePaquete ComprobarNombreFichero(const std::string& nombre, bool importacion, bool diario) {
    NombrePaquete p;
    p.PrimeraLetra = vb::Mid(nombre, 1, 1);
    p.TipoPaquete = vb::Mid(nombre, 2, 2);
    p.NumeroPaquete = vb::Mid(nombre, 4, 5);
    p.LetraExtension = vb::Mid(nombre, 10, 1);
    p.CodigoFactoria = vb::Mid(nombre, 11, 2);
    EscribirEstadoProceso(" Se comprueba el nombre del fichero ... ", true);
    if (p.LetraExtension != "E" || p.PrimeraLetra != "X")
        ErrorEnLinea("   Error en el comienzo del nombre o de la extension.", ErrorNombrePaquete,
                     "ComprobarNombreFichero");
    if (!diario) {
        static const std::vector<std::string> importables{"26", "22", "21", "14", "03", "20", "15", "06"};
        static const std::vector<std::string> exportables{"13", "04", "02", "01", "05", "06"};
        const auto& lista = importacion ? importables : exportables;
        if (std::find(lista.begin(), lista.end(), p.TipoPaquete) == lista.end())
            ErrorEnLinea(importacion ? "   Error, no corresponde con un tipo válido para la importación."
                                     : "   Error, no corresponde con un tipo válido para la exportación.",
                         ErrorNombrePaquete, "ComprobarNombreFichero");
    }
    // An imported name's number is stored as the type's counter: it must be a whole number.
    if (importacion && !EsNumeroValido(p.NumeroPaquete, true))
        throw vb::ErrorVB(13, "ComprobarNombreFichero", "Número de paquete no válido: " + p.NumeroPaquete);
    if (p.CodigoFactoria != ValorConfiguracion("Codigo_Factoria"))
        ErrorEnLinea("   Error, el paquete no pertenece a esta factoría.", ErrorFactoriaPaquete,
                     "ComprobarNombreFichero");
    if (!ModoRehacer && vb::CLng(vb::Variant(p.NumeroPaquete)) != 0) SiguienteNumeroPaquete(p.TipoPaquete);
    EscribirEstadoProceso(CorrectoLinea, true);
    return p;
}

void ActualizarPaquete(const NombrePaquete& paquete) {
    if (paquete.NumeroPaquete == "00000") return;
    oPaquetes->LeerFila("Tipo_Paquete=" + ado::SqlTexto(std::string_view(paquete.TipoPaquete)), true);
    oPaquetes->NumeroPaquete(paquete.NumeroPaquete);
    oPaquetes->FechaEmisionPaquete(paquete.FechaEmision);
    oPaquetes->Actualizar(false);
    if (RecargarListaPaquetes) RecargarListaPaquetes();
}

std::filesystem::path RutaPaquete(const std::filesystem::path& ruta) {
    // The file name is upper case; the folders keep their case on a case-sensitive file system.
    return ruta.parent_path() / vb::UCase(ruta.filename().string());
}

bool PreguntarSustituirFichero(const std::filesystem::path& ruta) {
    const std::filesystem::path r = RutaPaquete(ruta);
    std::error_code ec;
    if (!std::filesystem::exists(r, ec)) return true;
    return MostrarMensaje(104, r.string()) == RespuestaSi;
}

void CrearFicheroPaquete(std::filesystem::path& ruta, bool crear, bool sustituir) {
    if (!crear) return;
    ruta = RutaPaquete(ruta);
    EscribirEstadoProceso(" Se intenta abrir la conexión con el fichero ...", true);
    std::error_code ec;
    if (std::filesystem::is_directory(ruta, ec))
        ErrorEnLinea("   Hay una carpeta con el nombre del fichero " + ruta.filename().string() +
                         " en la carpeta " + ruta.parent_path().string() +
                         ": cámbiele el nombre o quítela de allí.",
                     ErrorFicheroExiste, "CrearFicheroPaquete");
    // The file passes through its hidden names first: a folder at one of them would stop it there.
    for (const auto& oculto : {RutaEnEscritura(ruta), RutaTerminada(ruta)})
        if (std::filesystem::is_directory(oculto, ec))
            ErrorEnLinea("   Hay una carpeta con el nombre oculto " + oculto.filename().string() +
                             " en la carpeta " + ruta.parent_path().string() +
                             ", por el que pasa el fichero " + ruta.filename().string() +
                             " antes de tomar su nombre: quítela de allí o "
                             "cámbiele el nombre.",
                         ErrorFicheroExiste, "CrearFicheroPaquete");
    // Another campaign's file of this gin, left finished and waiting for this same name (the package
    // folder is shared and the numbers start again each campaign): written over, it would be lost.
    for (const auto& oculto : {RutaEnEscritura(ruta), RutaTerminada(ruta)})
        if (std::filesystem::is_regular_file(oculto, ec) &&
            DuenoDelFichero(oculto, ruta.filename().string()) == Dueno::Otro)
            ErrorEnLinea("   En la carpeta " + ruta.parent_path().string() + " está el fichero oculto " +
                             oculto.filename().string() +
                             ", que otro fichero de esta desmotadora (de otra campaña) dejó a la espera de "
                             "tomar el nombre " +
                             ruta.filename().string() +
                             ": no se escribe encima. Abra la ventana de paquetes con el fichero de esa "
                             "campaña, para que lo tome, y saque ese paquete de la carpeta; o indique otra "
                             "carpeta en la configuración de la desmotadora, \"Directorio Ficheros Imp. / "
                             "Exp.\". Después, vuelva a exportar.",
                         ErrorFicheroExiste, "CrearFicheroPaquete");
    // Another campaign's or gin's file under this name is never written over, agreed or not.
    if (const std::string ajeno = TextoFicheroAjeno(ruta); !ajeno.empty())
        ErrorEnLinea("   " + ajeno, ErrorFicheroExiste, "CrearFicheroPaquete");
    if (std::filesystem::exists(ruta, ec) && !sustituir)
        ErrorEnLinea("   El fichero ya existe.", ErrorFicheroExiste, "CrearFicheroPaquete");
    CerrarFichero();
    if (!ruta.parent_path().empty() && !std::filesystem::is_directory(ruta.parent_path(), ec))
        throw vb::ErrorVB(76, "CrearFicheroPaquete",
                          "No existe la carpeta " + ruta.parent_path().string() +
                              " donde se escribe el fichero " + ruta.filename().string() + ".");
    // Remembered before anything is written there: a finished file is looked for where it was written.
    if (const std::string factoria = vb::Mid(ruta.filename().string(), 11, 2); !factoria.empty()) {
        auto carpetas = CarpetasEscritas(factoria);
        AnadirCarpeta(carpetas, ruta.parent_path());
        GuardarCarpetasEscritas(factoria, carpetas);
    }
    const std::filesystem::path temporal = RutaEnEscritura(ruta);
    errno = 0;
    auto f = std::make_unique<std::ofstream>(temporal, std::ios::binary | std::ios::trunc);
    if (!*f) {
        const int codigo = errno;
        const vb::ErrorVB e = ErrorDeFichero(75, "CrearFicheroPaquete", "crear", ruta, codigo);
        if (!SinPermisoDeEscritura(codigo)) throw e;
        // A folder that refuses writing: what the clerk can do about it, for the folder it is.
        throw vb::ErrorVB(
            e.numero, e.fuente,
            e.descripcion + " Pida al administrador del equipo permiso de escritura en esa carpeta." +
                (vb::Mid(ruta.filename().string(), 2, 2) == "10"
                     ? " Después, vuelva a enviar el fichero diario."
                     : " O indique otra en la configuración de la desmotadora, \"Directorio Ficheros Imp. / "
                       "Exp.\". Después, vuelva a exportar el paquete."));
    }
    FicheroPaquete = std::move(f);
    RutaFinalPaquete = ruta;
    RutaTemporalPaquete = temporal;
    EscribirEstadoProceso(CorrectoLinea, true);
}

std::filesystem::path RutaEnEscritura(const std::filesystem::path& final) {
    return vb::RutaOculta(final, "parcial");
}

std::filesystem::path RutaTerminada(const std::filesystem::path& final) {
    return vb::RutaOculta(final, "completo");
}

std::filesystem::path RutaAntigua(const std::filesystem::path& final) {
    return vb::RutaTemporal(final);
}

OperacionesDisco& DiscoPaquetes() {
    return Disco;
}

void RestablecerDiscoPaquetes() {
    Disco = DiscoDelSistema();
}

void TerminarFicheroPaquete() {
    if (!FicheroPaquete)
        throw vb::ErrorVB(52, "TerminarFicheroPaquete", "No hay ningún fichero de paquete abierto.");
    errno = 0;
    FicheroPaquete->flush();
    FicheroPaquete->close();
    const bool escrito = !FicheroPaquete->fail();
    int motivo = escrito ? 0 : (errno != 0 ? errno : EIO);
    FicheroPaquete.reset();
    const char* accion = "escribir";
    if (escrito) motivo = Disco.Sincronizar(RutaTemporalPaquete);
    if (escrito && motivo == 0) {
        // Whole and on the disk: from now on its hidden name says so, and a later run may name it.
        const std::filesystem::path terminado = RutaTerminada(RutaFinalPaquete);
        motivo = Disco.Renombrar(RutaTemporalPaquete, terminado);
        if (motivo == 0) {
            RutaTemporalPaquete = terminado;
            vb::SincronizarEnDisco(terminado.parent_path().empty() ? "." : terminado.parent_path(), true);
        } else {
            accion = "terminar";
        }
    }
    if (motivo != 0) {
        const std::filesystem::path final = RutaFinalPaquete;
        CerrarFichero();
        throw ErrorAlEscribir("TerminarFicheroPaquete", accion, final, motivo);
    }
}

std::string NombrarFicheroPaquete(std::filesystem::path& final) {
    final = RutaFinalPaquete;
    const std::filesystem::path temporal = RutaTemporalPaquete;
    // What the hidden file holds is recorded as made now: this run never removes it any more.
    RutaFinalPaquete.clear();
    RutaTemporalPaquete.clear();
    if (temporal.empty() || FicheroPaquete) return "no se terminó de escribir";
    return vb::MotivoSistema(DarNombre(temporal, final));
}

std::filesystem::path ConfirmarFicheroPaquete() {
    TerminarFicheroPaquete();
    std::filesystem::path final;
    const std::string motivo = NombrarFicheroPaquete(final);
    if (!motivo.empty()) {
        std::error_code ec;
        std::filesystem::remove(RutaTerminada(final), ec);
        throw vb::ErrorVB(75, "ConfirmarFicheroPaquete",
                          "No se pudo dar su nombre al fichero " + final.filename().string() +
                              " en la carpeta " + final.parent_path().string() + ": " + motivo + ".");
    }
    return final;
}

void AnotarFicheroPaquete() {
    if (RutaFinalPaquete.empty() || !HayTablaFicheros()) return;
    AnotarFichero(RutaFinalPaquete, false);
}

void AnotarFicheroNombrado(const std::filesystem::path& final) {
    try {
        if (HayTablaFicheros()) AnotarFichero(final, true);
    } catch (const std::exception&) {
        // Busy or failing: the next look at the package files sees it under its name.
    }
}

void OlvidarFicheroPaquete(const std::string& tipo, long numero) {
    if (!HayTablaFicheros()) return;
    ConexionBD->Execute("DELETE FROM Ficheros_Paquetes WHERE Tipo_Paquete = ? AND Numero_Paquete = ?",
                        {vb::Variant(tipo), vb::Variant(static_cast<std::int32_t>(numero))});
}

vb::Variant FechaFicheroPaquete(const std::string& tipo, long numero) {
    if (numero <= 0) return vb::Variant(vb::Null);
    const std::vector<vb::Variant> clave{vb::Variant(tipo), vb::Variant(static_cast<std::int32_t>(numero))};
    // The day shown beside the counter and the moment it was recorded; nothing when none is recorded.
    const auto leer = [&clave](const std::string& sql) -> std::optional<std::pair<vb::Fecha, vb::Fecha>> {
        ado::Recordset rs;
        rs.Open(sql, *ConexionBD, ado::adOpenForwardOnly, ado::adLockReadOnly, clave);
        const auto vacia = [](const vb::Variant& v) { return v.esNull() || vb::Texto(v).empty(); };
        if (rs.Eof() || vacia(rs.Fields(0).Value())) return std::nullopt;
        const vb::Variant alta = rs.Fields(1).Value();
        return std::pair{vb::DateValue(vb::CDate(rs.Fields(0).Value())),
                         vacia(alta) ? vb::Fecha{} : vb::CDate(alta)};
    };
    std::optional<std::pair<vb::Fecha, vb::Fecha>> hecho, importado;
    if (HayTablaFicheros())
        hecho = leer(
            "SELECT Fecha_Alta, Fecha_Alta FROM Ficheros_Paquetes WHERE Tipo_Paquete = ? AND "
            "Numero_Paquete = ?");
    if (HayTablaImportados())
        importado = leer(
            "SELECT Fecha_Emision_Paquete, Fecha_Alta FROM Paquetes_Importados WHERE Tipo_Paquete = ? AND "
            "Numero_Paquete = ?");
    // A number both made here and imported (the parties' counter serves both ways): the later one.
    if (hecho && importado)
        return vb::Variant(importado->second.serial > hecho->second.serial ? importado->first : hecho->first);
    if (hecho) return vb::Variant(hecho->first);
    if (importado) return vb::Variant(importado->first);
    return vb::Variant(vb::Null);
}

void AnotarPaqueteImportado(const NombrePaquete& paquete) {
    const long numero = vb::CLng(vb::Variant(paquete.NumeroPaquete));
    if (numero <= 0 || !HayTablaImportados()) return;
    const std::vector<vb::Variant> valores{
        paquete.FechaEmision.esEmpty() ? vb::Variant(vb::Null) : paquete.FechaEmision, vb::Variant(vb::Now()),
        vb::Variant(paquete.TipoPaquete), vb::Variant(static_cast<std::int32_t>(numero))};
    // One statement writes it (the same package imported again takes the row over).
    if (ConexionBD->Execute("UPDATE Paquetes_Importados SET Fecha_Emision_Paquete = ?, Fecha_Alta = ? WHERE "
                            "Tipo_Paquete = ? AND Numero_Paquete = ?",
                            valores) == 0)
        ConexionBD->Execute(
            "INSERT INTO Paquetes_Importados (Fecha_Emision_Paquete, Fecha_Alta, Tipo_Paquete, "
            "Numero_Paquete) "
            "VALUES (?, ?, ?, ?)",
            valores);
}

// How a package recorded as made gets its file again, starting lower case. "Borrar" undoes only the
// last package of a type: every later one is named, in the order they must be undone.
std::string Rehacer(const std::filesystem::path& final, long ultimo) {
    const std::string nombre = final.filename().string();
    const std::string tipo = vb::Mid(nombre, 2, 2);
    if (tipo == "10")
        return "rehágalo en la ventana \"Cierre Del Día\": elija su día y pulse \"Ver\" (Rehacer envío).";
    const long numero = vb::CLng(vb::Variant(vb::Mid(nombre, 4, 5)));
    if (ultimo <= numero)
        return "deshaga el paquete con \"Borrar\" en la ventana de paquetes y expórtelo de nuevo.";
    const std::string factoria = vb::Mid(nombre, 11, 2);
    const auto nombreDe = [&](long n) {
        return "X" + tipo + vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000") + ".E" + factoria;
    };
    std::string paquetes;
    const long cuantos = ultimo - numero + 1;
    if (cuantos <= 6) {
        for (long n = ultimo; n >= numero; --n)
            paquetes += (n == ultimo ? "" : n == numero ? " y " : ", ") + nombreDe(n);
    } else {
        paquetes = "del " + nombreDe(ultimo) + " al " + nombreDe(numero) + ", uno a uno y de mayor a menor";
    }
    return "deshaga con \"Borrar\" en la ventana de paquetes, uno tras otro y en este orden, los " +
           std::to_string(cuantos) + " paquetes " + paquetes +
           " (\"Borrar\" deshace sólo el último paquete " +
           "de su tipo; los documentos de todos ellos vuelven a quedar pendientes), y exporte de nuevo: un " +
           "paquete " + nombreDe(numero) + " los llevará todos.";
}

// The same, starting a sentence (its first letter is ASCII).
std::string RehacerFrase(const std::filesystem::path& final, long ultimo) {
    std::string s = Rehacer(final, ultimo);
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

std::string TextoFicheroNoEncontrado(const std::filesystem::path& final, int inaccesible, long ultimo) {
    const std::string nombre = final.filename().string();
    const bool diario = vb::Mid(nombre, 2, 2) == "10";
    const std::string carpeta = final.parent_path().string();
    const std::string inicio = diario ? "El fichero diario " + nombre + " consta como enviado, pero"
                                      : "El paquete " + nombre + " consta como hecho, pero su fichero";
    if (inaccesible != 0)
        return inicio +
               " no se encuentra con su nombre en ninguna de las carpetas de paquetes conocidas: la "
               "carpeta " +
               carpeta + ", donde se escribió, no está accesible desde este puesto (" +
               vb::MotivoSistema(inaccesible) +
               "). Si quedó allí, tomará su nombre al abrir la ventana de paquetes en un puesto que llegue a "
               "esa carpeta; si lo necesita antes o no aparece, " +
               Rehacer(final, ultimo);
    return inicio + " no está con su nombre ni en la carpeta " + carpeta +
           ", donde se escribió, ni en ninguna otra carpeta de paquetes conocida. " +
           RehacerFrase(final, ultimo);
}

std::string TextoFicherosNoEncontrados(const std::filesystem::path& carpeta, int inaccesible,
                                       std::vector<PaqueteHecho> paquetes,
                                       const std::map<std::string, long>& ultimos) {
    const auto ultimoDe = [&ultimos](const std::string& tipo) {
        const auto it = ultimos.find(tipo);
        return it == ultimos.end() ? 0L : it->second;
    };
    std::sort(paquetes.begin(), paquetes.end(), [](const PaqueteHecho& a, const PaqueteHecho& b) {
        return a.tipo != b.tipo ? a.tipo < b.tipo : a.numero < b.numero;
    });
    paquetes.erase(std::unique(paquetes.begin(), paquetes.end(),
                               [](const PaqueteHecho& a, const PaqueteHecho& b) {
                                   return a.tipo == b.tipo && a.numero == b.numero;
                               }),
                   paquetes.end());
    if (paquetes.empty()) return {};
    if (paquetes.size() == 1)
        return TextoFicheroNoEncontrado(carpeta / FormarNombrePaquete(paquetes[0].tipo, paquetes[0].numero),
                                        inaccesible, ultimoDe(paquetes[0].tipo));
    // The names by runs of consecutive numbers of one type ("X0200001.E01 a X0200040.E01"); the daily
    // files last, said as such.
    std::vector<std::string> tramos, diarios;
    std::vector<std::string> tipos;
    for (std::size_t i = 0; i < paquetes.size();) {
        std::size_t j = i;
        while (j + 1 < paquetes.size() && paquetes[j + 1].tipo == paquetes[i].tipo &&
               paquetes[j + 1].numero == paquetes[j].numero + 1)
            ++j;
        const std::string& tipo = paquetes[i].tipo;
        std::string tramo = FormarNombrePaquete(tipo, paquetes[i].numero);
        if (j > i) tramo += " a " + FormarNombrePaquete(tipo, paquetes[j].numero);
        (tipo == "10" ? diarios : tramos).push_back(tramo);
        if (tipos.empty() || tipos.back() != tipo) tipos.push_back(tipo);
        i = j + 1;
    }
    const auto enumerar = [](const std::vector<std::string>& partes) {
        std::string r;
        for (std::size_t i = 0; i < partes.size(); ++i)
            r += (i == 0 ? "" : i + 1 == partes.size() ? " y " : ", ") + partes[i];
        return r;
    };
    std::string nombres = enumerar(tramos);
    if (!diarios.empty())
        nombres += (nombres.empty() ? "" : "; ") + std::string("ficheros diarios ") + enumerar(diarios);
    // How each type's packages are made again: "Borrar" from the last one down to the lowest missing,
    // whose new package carries them all; each daily file re-made from its close.
    std::vector<std::string> rehacer;
    for (const auto& tipo : tipos) {
        std::string como;
        if (tipo == "10") {
            como =
                "rehaga cada fichero diario en la ventana \"Cierre Del Día\": elija su día y pulse \"Ver\" "
                "(Rehacer envío).";
        } else {
            const auto primero = std::find_if(paquetes.begin(), paquetes.end(),
                                              [&tipo](const PaqueteHecho& p) { return p.tipo == tipo; });
            como = Rehacer(carpeta / FormarNombrePaquete(tipo, primero->numero), ultimoDe(tipo));
        }
        rehacer.push_back(tipos.size() == 1 ? como
                          : tipo == "10"    ? "para los ficheros diarios, " + como
                                            : "para los paquetes de tipo " + tipo + ", " + como);
    }
    std::string como;
    for (std::size_t i = 0; i < rehacer.size(); ++i) {
        std::string parte = rehacer[i];
        if (i > 0) parte[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(parte[0])));
        como += (i == 0 ? "" : " ") + parte;
    }
    return "Los ficheros de " + std::to_string(paquetes.size()) + " paquetes que constan como hechos (" +
           nombres +
           ") no están con su nombre en ninguna de las carpetas de paquetes conocidas: la carpeta " +
           carpeta.string() + ", donde se escribieron, no está accesible desde este puesto (" +
           vb::MotivoSistema(inaccesible) +
           "). Si quedaron allí, tomarán su nombre al abrir la ventana de paquetes en un puesto que llegue a "
           "esa carpeta; si los necesita antes o no aparecen, " +
           como;
}

std::string TextoFicheroSinNombre(const std::filesystem::path& final, const std::string& motivo,
                                  long ultimo) {
    const std::string nombre = final.filename().string();
    const bool diario = vb::Mid(nombre, 2, 2) == "10";
    const std::string donde = " en la carpeta " + final.parent_path().string() + " (" + motivo + ")";
    const std::string inicio =
        diario ? "El fichero diario " + nombre + " queda registrado como enviado, pero no se pudo dejar"
               : "El paquete " + nombre + " queda registrado como hecho, pero su fichero no se pudo dejar";
    if (motivo == vb::MotivoSistema(EACCES) || motivo == vb::MotivoSistema(EROFS))
        return inicio + donde + "." + PidaPermiso + ": el fichero, que está terminado, tomará su nombre " +
               (diario ? "al abrir después la ventana de paquetes o en el próximo envío."
                       : "al abrir después la ventana de paquetes o en la próxima exportación.");
    return inicio + donde + ". Se le dará su nombre al abrir la ventana de paquetes o en " +
           (diario ? "el próximo envío" : "la próxima exportación") + "; si sigue faltando, " +
           Rehacer(final, ultimo);
}

std::string TextoFicheroSinTerminar(const std::filesystem::path& final, int noQuitado,
                                    const std::filesystem::path& actual, long ultimo) {
    const std::string nombre = final.filename().string();
    const bool diario = vb::Mid(nombre, 2, 2) == "10";
    const std::string carpeta = final.parent_path().string();
    std::string falta = !actual.empty() && !MismaCarpeta(actual, final.parent_path())
                            ? " no está ni en la carpeta " + carpeta +
                                  ", donde se escribió, ni en la carpeta " + actual.string()
                            : " no está en la carpeta " + carpeta;
    falta += noQuitado == 0 ? ": sólo quedaba de él un fichero sin terminar de escribir, que se ha quitado."
                            : ": sólo queda de él un fichero oculto sin terminar de escribir, que no se ha "
                              "podido quitar (" +
                                  vb::MotivoSistema(noQuitado) + ").";
    // One instruction: where the folder refuses writing, nothing can be made again until it allows it.
    const bool permiso = SinPermisoDeEscritura(noQuitado);
    const std::string hacer = permiso ? std::string(PidaPermiso) + "; después, " + Rehacer(final, ultimo)
                                      : " " + RehacerFrase(final, ultimo);
    if (diario) return "El fichero diario " + nombre + " consta como enviado, pero" + falta + hacer;
    return "El paquete " + nombre + " consta como hecho, pero su fichero" + falta + hacer;
}

bool FicheroPaqueteEntero(const std::filesystem::path& fichero, const std::filesystem::path& final) {
    std::ifstream in(fichero, std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // Lines ended by CR LF, with no other line break and no NUL (what a disk leaves unwritten).
    std::vector<std::string> lineas;
    std::size_t inicio = 0;
    for (std::size_t p; (p = bytes.find("\r\n", inicio)) != std::string::npos; inicio = p + 2)
        lineas.push_back(bytes.substr(inicio, p - inicio));
    if (inicio != bytes.size() || lineas.size() < 2) return false;
    for (const auto& l : lineas)
        if (l.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;

    const std::string nombre = final.filename().string();
    const std::string tipo = nombre.substr(1, 2);
    const bool diario = tipo == "10";
    const std::string& ip = lineas.front();
    if (ip.size() != (diario ? 40u : 26u) || ip.substr(0, 9) != "IP" + tipo + nombre.substr(3, 5) ||
        ip.substr(11, 2) != nombre.substr(10, 2))
        return false;
    const std::string& sp = lineas.back();
    if (sp.size() != 7 || sp.substr(0, 2) != "SP") return false;
    std::string bloques;
    std::string cabecera = ip;
    for (std::size_t i = 1; i + 1 < lineas.size(); ++i) {
        const std::string& l = lineas[i];
        const std::string codigo = l.substr(0, 2);
        std::size_t ancho = 0;
        if (codigo == "IB") {
            ancho = 26;
            bloques += l.substr(2, 2);
            cabecera = l;
        } else if (codigo == "IP" || codigo == "SP" || codigo.size() < 2) {
            return false;
        } else {
            try {
                ancho = static_cast<std::size_t>(Diseno(codigo).Ancho);
            } catch (const vb::ErrorVB&) {
                return false;
            }
        }
        if (l.size() != ancho) return false;
    }
    if (bloques != (diario ? "0508091112" : "")) return false;
    // The code over every line before SP, under the key of the last header, as the writer made it.
    std::vector<std::string> datos;
    for (std::size_t i = 0; i + 1 < lineas.size(); ++i) datos.push_back(vb::DesdeCp1252(lineas[i]));
    datos.emplace_back();
    const std::string clave = cabecera.substr(9, 2) + cabecera.substr(11, 2) + tipo + cabecera.substr(4, 5) +
                              FinClaveSeguridadPaquete;
    try {
        return CalcularCodigoSeguridad(clave, datos) == sp.substr(2, 5);
    } catch (const vb::ErrorVB&) {
        return false;
    }
}

std::filesystem::path RutaApartada(const std::filesystem::path& final, const std::string& motivo) {
    std::filesystem::path r;
    for (int n = 1; n <= 999; ++n) {
        r = final.parent_path() /
            (motivo + (n > 1 ? "-" + std::to_string(n) : "") + "." + final.filename().string() + ".txt");
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(r, ec))) break;
    }
    return r;
}

std::string ApartarFichero(const std::filesystem::path& fichero, const std::filesystem::path& final,
                           const std::string& motivo, std::filesystem::path& apartado) {
    apartado.clear();
    std::error_code ec;
    if (!std::filesystem::exists(fichero, ec)) return {};
    const std::filesystem::path destino = RutaApartada(final, motivo);
    if (std::filesystem::exists(std::filesystem::symlink_status(destino, ec)))
        return "ya hay un fichero con el nombre " + destino.filename().string();
    if (const int e = Disco.Renombrar(fichero, destino)) {
        if (e == ENOENT && !std::filesystem::exists(fichero, ec)) return {};
        return vb::MotivoSistema(e);
    }
    vb::SincronizarEnDisco(destino.parent_path().empty() ? "." : destino.parent_path(), true);
    apartado = destino;
    return {};
}

std::string TextoFicheroAjeno(const std::filesystem::path& fichero) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fichero, ec)) return {};
    const auto cabecera = CabeceraDelFichero(fichero);
    if (!cabecera) return {};
    const std::string campana = cabecera->substr(9, 2);
    const std::string factoria = cabecera->substr(11, 2);
    const bool otraFactoria = factoria != ValorConfiguracion("Codigo_Factoria");
    if (!otraFactoria && campana == CampanaPaquetes()) return {};
    // The campaign as the clerk knows it: its year and the next.
    std::string campanaLarga = "\"" + campana + "\"";
    if (campana.find_first_not_of("0123456789") == std::string::npos) {
        const int ano = 2000 + std::stoi(campana);
        campanaLarga = std::to_string(ano) + "/" + std::to_string(ano + 1);
    }
    const std::string nombre = fichero.filename().string();
    std::string texto = "En la carpeta " + fichero.parent_path().string() + " ya hay un fichero " + nombre +
                        ", pero " +
                        (otraFactoria ? "no es de esta desmotadora: lo hizo la desmotadora " + factoria +
                                            ", en la campaña " + campanaLarga
                                      : "no es de esta campaña: lo hizo el fichero de la campaña " +
                                            campanaLarga + " de esta desmotadora") +
                        ". No se escribe encima. Sáquelo de esa carpeta y guárdelo con los paquetes de " +
                        (otraFactoria ? "aquella desmotadora" : "aquella campaña");
    if (vb::Mid(nombre, 2, 2) == "10")
        return texto + ". Después, " +
               (ModoRehacer ? "vuelva a rehacer el envío." : "vuelva a enviar el fichero diario.");
    return texto +
           ", o indique otra carpeta en la configuración de la desmotadora, \"Directorio Ficheros Imp. / "
           "Exp.\". Después, vuelva a exportar.";
}

FicherosDePaquetes BuscarFicherosPaquetes(const std::vector<std::pair<std::string, long>>& paquetes) {
    struct Buscado {
        std::string tipo, nombre;
        std::vector<std::filesystem::path> donde;
    };
    std::vector<Buscado> buscados;
    std::vector<std::filesystem::path> carpetas;
    const bool tabla = HayTablaFicheros();
    for (const auto& [tipo, numero] : paquetes) {
        if (numero <= 0) continue;
        Buscado b{tipo, FormarNombrePaquete(tipo, numero), {}};
        if (tabla)
            if (const auto c = CarpetaAnotada(b.nombre)) AnadirCarpeta(b.donde, *c);
        AnadirCarpeta(b.donde, CarpetaActual(b.nombre));
        for (const auto& c : b.donde) AnadirCarpeta(carpetas, c);
        buscados.push_back(std::move(b));
    }
    FicherosDePaquetes r;
    if (carpetas.empty()) return r;
    const std::map<std::string, VistaCarpeta> vistas = MirarCarpetas(carpetas);
    for (const auto& b : buscados) {
        std::vector<std::filesystem::path> mirada;
        for (const auto& c : b.donde) {
            // Two names of one folder hold one file.
            if (std::any_of(mirada.begin(), mirada.end(), [&](const std::filesystem::path& m) {
                    return MismaCarpetaVista(vistas, m, c).value_or(false);
                }))
                continue;
            mirada.push_back(c);
            const auto it = vistas.find(TextoCarpeta(c));
            if (it == vistas.end()) continue;
            const VistaCarpeta& v = it->second;
            if (v.respuesta == Respuesta::SinRespuesta) {
                r.SinMirar.emplace_back(c / b.nombre, "no responde");
            } else if (v.respuesta == Respuesta::Inaccesible) {
                // A folder that is not there holds nothing that could be sent.
                if (v.error != ENOENT && v.error != ENOTDIR)
                    r.SinMirar.emplace_back(c / b.nombre, vb::MotivoSistema(v.error));
            } else if (v.ficheros.count(b.nombre) != 0 &&
                       DuenoDelFichero(c / b.nombre, b.nombre) != Dueno::Otro) {
                r.Ficheros.emplace_back(b.tipo, c / b.nombre);
            }
        }
    }
    return r;
}

std::filesystem::path CarpetaPaquetes() {
    const std::string carpeta = ValorConfiguracion("Directorio_FicherosIMPEXP");
    if (vb::Trim(carpeta).empty()) throw vb::ErrorVB(76, "CarpetaPaquetes", TextoSinCarpetaPaquetes);
    return carpeta;
}

bool EsBaseDeDatosOcupada(const std::exception& e) {
    const auto* error = dynamic_cast<const vb::ErrorVB*>(&e);
    return error && error->numero == ado::errores::Bloqueo &&
           error->descripcion == ado::ExplicacionFallo(SQLITE_BUSY);
}

std::chrono::milliseconds& EsperaCarpetasPaquetes() {
    return Espera;
}

CarpetaMirada MirarCarpetaPaquetes(const std::filesystem::path& carpeta) {
    const auto vistas = MirarCarpetas({carpeta});
    CarpetaMirada r;
    const auto it = vistas.find(TextoCarpeta(carpeta));
    if (it == vistas.end() || it->second.respuesta == Respuesta::SinRespuesta) return r;
    r.Respondio = true;
    r.Error = it->second.error;
    r.Ficheros = it->second.ficheros;
    return r;
}

bool CarpetaQueNoResponde(const CarpetaMirada& mirada) {
    if (!mirada.Respondio) return true;
    // Missing, or refused to this user: the file's own creation says which, and what to do.
    switch (mirada.Error) {
        case 0:
        case ENOENT:
        case ENOTDIR:
        case EACCES:
        case EPERM:
        case ENAMETOOLONG:
        case ELOOP:
            return false;
        default:
            return true;
    }
}

std::string TextoCarpetaNoResponde(const std::filesystem::path& carpeta, const CarpetaMirada& mirada,
                                   bool diario) {
    return "La carpeta " + carpeta.string() + " no responde" +
           (mirada.Respondio && mirada.Error != 0 ? " (" + vb::MotivoSistema(mirada.Error) + ")" : "") +
           ": puede estar en otro equipo o en un disco de red que ahora no contesta. Compruebe que este "
           "puesto llega a ella y vuelva a " +
           (diario ? "enviar el fichero diario." : "exportar el paquete.");
}

std::string CampanaPaquetes() {
    return vb::Right(ValorConfiguracion("Campaña"), 2);
}

RecuperacionPaquetes RecuperarFicherosPaquete() {
    RecuperacionPaquetes r;
    const std::string factoria = ValorConfiguracion("Codigo_Factoria");
    // The folders files go to now, then those of the files recorded as made and not yet seen under
    // their name, then those this workstation wrote in before (a run that never committed leaves its
    // leftovers there too).
    std::vector<std::filesystem::path> actuales;
    if (const std::string c = ValorConfiguracion("Directorio_FicherosIMPEXP"); !vb::Trim(c).empty())
        AnadirCarpeta(actuales, c);
    AnadirCarpeta(actuales, CarpetaFicheroDiario());
    bool tabla = false;
    bool sinVer = false;  // a package file recorded as made has not been seen under its name yet
    std::vector<std::filesystem::path> carpetas = actuales;
    try {
        tabla = HayTablaFicheros();
        if (!tabla) {
            bd::ActualizarIndicesAlAbrir(*ConexionBD);
            tabla = HayTablaFicheros();
        }
        if (tabla) {
            for (const auto& c : CarpetasPendientes()) AnadirCarpeta(carpetas, c);
            sinVer = !FicherosSinVer().empty();
        }
    } catch (const std::exception& e) {
        if (!EsBaseDeDatosOcupada(e)) throw;
        r.Ocupada = true;
        return r;
    }
    const std::vector<std::filesystem::path> locales = CarpetasEscritas(factoria);
    for (const auto& c : locales) AnadirCarpeta(carpetas, c);
    // Each folder once, all at once, before the database is locked: a slow one holds nobody.
    std::map<std::string, VistaCarpeta> vistas = MirarCarpetas(carpetas);
    const auto vista = [&vistas](const std::filesystem::path& c) -> const VistaCarpeta* {
        const auto it = vistas.find(TextoCarpeta(c));
        return it == vistas.end() ? nullptr : &it->second;
    };
    const auto ocultosEn = [&](const std::filesystem::path& c) {
        const VistaCarpeta* v = vista(c);
        return v && v->respuesta == Respuesta::Vista ? OcultosEn(c, v->ficheros, factoria)
                                                     : std::vector<Oculto>{};
    };
    // An earlier folder of this workstation is kept in mind while it still holds a leftover of the gin,
    // and, while it cannot be reached, as long as a recorded package names it (SeguirRecordando).
    const auto recordar = [&] {
        std::vector<std::filesystem::path> quedan = actuales;
        for (const auto& c : locales) {
            const VistaCarpeta* v = vista(c);
            const bool vistaAhora = v && v->respuesta == Respuesta::Vista;
            if (SeguirRecordando(c, vistaAhora, vistaAhora && !ocultosEn(c).empty(), tabla))
                AnadirCarpeta(quedan, c);
        }
        GuardarCarpetasEscritas(factoria, quedan);
    };
    // Whether this gin file's package `nombre` is under its own name in folder `c`; nothing when the
    // folder did not answer in time (or was not looked at in this pass): it is looked at next time.
    const auto conSuNombre = [&](const std::filesystem::path& c,
                                 const std::string& nombre) -> std::optional<bool> {
        const VistaCarpeta* v = vista(c);
        if (!v || v->respuesta == Respuesta::SinRespuesta) return std::nullopt;
        return v->respuesta == Respuesta::Vista && v->ficheros.count(nombre) != 0 &&
               DuenoDelFichero(c / nombre, nombre) != Dueno::Otro;
    };
    std::vector<Oculto> pendientes = OcultosUnaVez(carpetas, vistas, factoria);
    if (pendientes.empty() && !sinVer) {
        recordar();
        return r;
    }
    if (tabla) {
        try {
            MirarCarpetasAnotadas(pendientes, vistas);
        } catch (const std::exception& e) {
            if (!EsBaseDeDatosOcupada(e)) throw;
            r.Ocupada = true;
            return r;
        }
    }
    // The earlier version's leftovers first: a file this version finished is the newer of the two.
    std::stable_sort(pendientes.begin(), pendientes.end(),
                     [](const Oculto& a, const Oculto& b) { return a.estado < b.estado; });
    // What became of each package, by its name: one text for the clerk per package, however many
    // leftovers of it there were and wherever they were.
    struct Paquete {
        std::string nombre;
        bool nombrado = false;
        std::optional<std::pair<std::filesystem::path, std::string>> sinNombre;  // where, and why
        std::optional<std::pair<std::filesystem::path, int>>
            sinTerminar;  // a cut one: where, errno of its removal
    };
    std::vector<Paquete> paquetes;
    const auto paquete = [&paquetes](const std::string& nombre) -> Paquete& {
        for (auto& p : paquetes)
            if (p.nombre == nombre) return p;
        paquetes.push_back(Paquete{nombre});
        return paquetes.back();
    };
    // The last package made of the type of `nombre`: what "Borrar" undoes first.
    const auto ultimo = [](const std::string& nombre) {
        return ProximoNumeroPaquete(vb::Mid(nombre, 2, 2)) - 1;
    };
    std::vector<std::pair<std::string, bool>> lineas;
    long nivel = 0;
    try {
        nivel = ConexionBD->BeginTrans();
        for (const auto& o : pendientes) {
            std::error_code ec;
            // Another workstation may have dealt with it before this one had the lock.
            if (!std::filesystem::exists(o.ruta, ec)) continue;
            const std::string nombre = o.final.filename().string();
            // Another campaign's file of this gin (or another gin's) is that file's to deal with.
            const Dueno dueno = DuenoDelFichero(o.ruta, nombre);
            if (dueno == Dueno::Otro) continue;
            const long numero = vb::CLng(vb::Variant(vb::Mid(nombre, 4, 5)));
            const std::optional<std::string> anotada = tabla ? CarpetaAnotada(nombre) : std::nullopt;
            const bool registrado = numero < ProximoNumeroPaquete(vb::Mid(nombre, 2, 2));
            // Whether it stands in the folder this file records its package in, as the disk tells (a
            // link or a mount point is that folder); unknown while the disk said nothing of one of them.
            // A package made before the table existed is known by its counter alone.
            const std::optional<bool> suCarpeta =
                anotada ? MismaCarpetaVista(vistas, *anotada, o.final.parent_path()) : std::optional(true);
            // Made, and made there.
            const bool hecho = registrado && suCarpeta.value_or(false);
            // Without a header to read, only this file's own record makes it this file's: otherwise it
            // may be another campaign's run writing it at this very moment.
            if (dueno == Dueno::Desconocido && !(hecho && anotada)) continue;
            const bool entero =
                o.estado == EstadoOculto::Terminado ||
                (o.estado == EstadoOculto::Antiguo && registrado && FicheroPaqueteEntero(o.ruta, o.final));
            if (registrado && entero && !hecho) {
                // A finished file of a package this file records as made somewhere else, or where the
                // disk said nothing this time: never removed. Unknown: looked at again next time.
                if (!suCarpeta) continue;
                // Another folder: the package recorded is the one there, so this one is set aside
                // under a name nobody sends, and the clerk is told where.
                std::filesystem::path apartado;
                const std::string motivo = ApartarFichero(o.ruta, o.final, "Sobrante", apartado);
                if (motivo.empty() && apartado.empty()) continue;  // dealt with meanwhile
                const std::string aviso = TextoFicheroSobrante(o.final, *anotada, apartado, motivo);
                r.Avisos.push_back(aviso);
                lineas.emplace_back("   " + aviso, false);
                continue;
            }
            if (!hecho || !entero) {
                // Left by a run that did not commit, or cut short while it was written: never sent as it is.
                const int e = Disco.Quitar(o.ruta);
                if (hecho) {
                    auto& p = paquete(nombre);
                    if (!p.sinTerminar || e != 0) p.sinTerminar = std::pair{o.final, e};
                }
                continue;
            }
            // Another campaign's file under that name stays: this one waits for the clerk.
            if (std::filesystem::is_regular_file(o.final, ec) &&
                DuenoDelFichero(o.final, nombre) == Dueno::Otro) {
                paquete(nombre).sinNombre = std::pair{
                    o.final, std::string("en ella hay otro fichero con ese nombre, de otra campaña")};
                continue;
            }
            // The earlier version's file reaches the disk before it takes the name.
            int e = o.estado == EstadoOculto::Antiguo ? Disco.Sincronizar(o.ruta) : 0;
            if (e == 0) e = DarNombre(o.ruta, o.final);
            if (e != 0) {
                paquete(nombre).sinNombre = std::pair{o.final, vb::MotivoSistema(e)};
                continue;
            }
            paquete(nombre).nombrado = true;
            lineas.emplace_back(" Se ha dado su nombre al fichero " + nombre +
                                    ", que había quedado sin él en la carpeta " +
                                    o.final.parent_path().string() +
                                    (o.estado == EstadoOculto::Antiguo
                                         ? " (está entero: termina con su registro de seguridad, que "
                                           "corresponde a sus líneas)."
                                         : "."),
                                true);
            r.Nombrados.push_back(o.final);
        }
        for (const auto& p : paquetes) {
            if (p.nombrado) {
                if (tabla) MarcarFichero(p.nombre, "Nombrado");
                continue;
            }
            std::string aviso;
            if (p.sinNombre) {
                aviso = TextoFicheroSinNombre(p.sinNombre->first, p.sinNombre->second, ultimo(p.nombre));
            } else if (p.sinTerminar) {
                const auto& [final, e] = *p.sinTerminar;
                std::filesystem::path actual = CarpetaActual(final);
                const auto aqui = conSuNombre(final.parent_path(), p.nombre);
                const auto alli = actual.empty() ? std::optional<bool>(false) : conSuNombre(actual, p.nombre);
                if (aqui.value_or(false) || alli.value_or(false)) {
                    if (tabla) MarcarFichero(p.nombre, "Nombrado");
                    continue;
                }
                // Where it may be has not answered: it is looked at next time.
                if (!aqui || !alli) continue;
                // Two names of one folder are named once.
                if (!actual.empty() && MismaCarpetaVista(vistas, actual, final.parent_path()).value_or(false))
                    actual.clear();
                aviso = TextoFicheroSinTerminar(final, e, actual, ultimo(p.nombre));
            }
            r.Avisos.push_back(aviso);
            lineas.emplace_back("   " + aviso, false);
            if (tabla) MarcarFichero(p.nombre, "Avisado");
        }
        // A package recorded as made whose file was seen nowhere under its name, and of which this
        // pass found no leftover: the clerk is told once, whichever workstation finds it. It is looked
        // for where this file's table says it was written and where such files go now, nowhere else.
        std::vector<FueraDeAlcance> fueraDeAlcance;
        for (const auto& f : tabla ? FicherosSinVer() : std::vector<FicheroAnotado>{}) {
            const std::string nombre = FormarNombrePaquete(f.tipo, f.numero);
            if (f.numero >= ProximoNumeroPaquete(f.tipo)) {
                // Undone since (a close undone, or an earlier program's undo): nothing to look for.
                OlvidarFicheroPaquete(f.tipo, f.numero);
                continue;
            }
            if (std::any_of(paquetes.begin(), paquetes.end(),
                            [&nombre](const Paquete& p) { return p.nombre == nombre; }))
                continue;
            std::vector<std::filesystem::path> donde{f.carpeta};
            AnadirCarpeta(donde, CarpetaActual(f.carpeta / nombre));
            bool visto = false, sinRespuesta = false;
            for (const auto& c : donde) {
                const auto v = conSuNombre(c, nombre);
                visto = visto || v.value_or(false);
                sinRespuesta = sinRespuesta || !v;
            }
            if (visto) {
                MarcarFichero(nombre, "Nombrado");
                continue;
            }
            // A folder that was slow to answer is no missing file.
            if (sinRespuesta) continue;
            const VistaCarpeta* v = vista(f.carpeta);
            if (v && v->error != 0) {
                AnadirFueraDeAlcance(fueraDeAlcance, f.carpeta, v->error, {f.tipo, f.numero});
                continue;
            }
            const std::string aviso = TextoFicheroNoEncontrado(f.carpeta / nombre, 0, ultimo(nombre));
            r.Avisos.push_back(aviso);
            lineas.emplace_back("   " + aviso, false);
            MarcarFichero(nombre, "Avisado");
        }
        // A folder out of reach is told in one text, whatever number of its packages are missing.
        for (const auto& g : fueraDeAlcance) {
            std::map<std::string, long> ultimos;
            for (const auto& p : g.paquetes)
                if (!ultimos.count(p.tipo)) ultimos[p.tipo] = ProximoNumeroPaquete(p.tipo) - 1;
            const std::string aviso = TextoFicherosNoEncontrados(g.carpeta, g.error, g.paquetes, ultimos);
            r.Avisos.push_back(aviso);
            lineas.emplace_back("   " + aviso, false);
            for (const auto& p : g.paquetes) MarcarFichero(FormarNombrePaquete(p.tipo, p.numero), "Avisado");
        }
        ConexionBD->CommitTrans();
    } catch (const std::exception& e) {
        if (nivel > 0 && ConexionBD->NivelTransaccion() >= nivel) ConexionBD->RollbackTrans();
        if (nivel == 0 && EsBaseDeDatosOcupada(e)) {
            // Another workstation is writing (its own export, maybe of these very files): nothing is
            // touched, and the caller tells the clerk to come back shortly.
            r.Ocupada = true;
            return r;
        }
        lineas.emplace_back(
            std::string("   No se pudieron revisar los ficheros de paquete sin nombre: ") + e.what(), false);
    }
    recordar();
    for (const auto& [texto, correcta] : lineas) EscribirEstadoProceso(texto, correcta);
    r.Lineas = !lineas.empty();
    return r;
}

void EscribirCabeceraPaquete(CabeceraPaquete& c, NombrePaquete& paquete, long documentos, int tipo) {
    const vb::Fecha hoy = vb::DateValue(vb::Now());
    c = CabeceraPaquete{};
    c.Campana = vb::Right(ValorConfiguracion("Campaña"), 2);
    c.Fecha = vb::Variant(hoy);
    c.CodigoFactoria = ValorConfiguracion("Codigo_Factoria");
    c.NumeroPaquete = paquete.NumeroPaquete;
    c.TipoPaquete = paquete.TipoPaquete;
    paquete.FechaEmision = vb::Variant(hoy);
    c.CodigoRegistro = tipo == CabeceraIB ? "IB" : "IP";
    c.Documentos = vb::Variant(static_cast<std::int32_t>(documentos));
    if (tipo == CabeceraDiaria) {
        c.TipoPaquete = "10";
        c.Documentos = vb::Variant("00010");
        c.VersionBD = ValorConfiguracion("VersionBD");
        c.ParcheBD = ColConfiguracion.Obtener("UltimoParcheBD");
        c.TipoBD = ValorConfiguracion("TipoBD");
        c.VersionPrograma = std::to_string(VersionMayor) + "." + std::to_string(VersionMenor);
    }
    UltimaCabeceraPaquete = c;
    EscribirLineaPaquete(FormarLineaCabecera(c));
}

std::string FormarLineaCabecera(const CabeceraPaquete& c) {
    ValoresRegistro v{{"codigo", c.CodigoRegistro},   {"tipo", c.TipoPaquete},
                      {"paquete", c.NumeroPaquete},   {"campana", c.Campana},
                      {"factoria", c.CodigoFactoria}, {"fecha", c.Fecha},
                      {"documentos", c.Documentos}};
    if (c.TipoPaquete != "10") return FormarLinea(Diseno("IP"), v);
    v["versionBD"] = c.VersionBD;
    v["parcheBD"] = c.ParcheBD.esNull() ? vb::Variant(0L) : c.ParcheBD;
    v["tipoBD"] = c.TipoBD;
    v["versionPrograma"] = c.VersionPrograma;
    return FormarLinea(Diseno("IP10"), v);
}

std::string QuitarNulos(std::string texto) {
    for (char& ch : texto)
        if (ch == '\0') ch = ' ';
    return texto;
}

void EscribirLineaPaquete(const std::string& linea) {
    if (!FicheroPaquete || !*FicheroPaquete)
        throw vb::ErrorVB(52, "EscribirLineaPaquete", "No hay ningún fichero de paquete abierto.");
    const std::string l = QuitarNulos(linea);
    errno = 0;
    if (const int e = Disco.Escribir(*FicheroPaquete, vb::ACp1252(l) + "\r\n"))
        throw ErrorAlEscribir("EscribirLineaPaquete", "escribir", RutaFinalPaquete, e);
    if (!LineasPaquete.empty()) {
        LineasPaquete.back() = l;
        LineasPaquete.emplace_back();
    }
}

std::string ClaveSeguridadPaquete(const std::string& tipoPaquete) {
    const auto& c = UltimaCabeceraPaquete;
    return c.Campana + c.CodigoFactoria + tipoPaquete + c.NumeroPaquete + FinClaveSeguridadPaquete;
}

std::string FormarLineaSeguridad(const std::string& codigo) {
    return FormarLinea(Diseno("SP"), {{"codigo", "SP"}, {"codigoSeguridad", codigo}});
}

void EscribirRegistroSeguridad(const std::string& codigo) {
    EscribirLineaPaquete(FormarLineaSeguridad(codigo));
}

void MarcarFila(const std::string& tabla, const std::string& columna, long numero, double id,
                std::uint8_t usuario) {
    ConexionBD->Execute(
        "UPDATE " + tabla + " SET " + columna + "=?, Usuario=?, Fecha_Modificacion=? WHERE Id=?",
        {vb::Variant(static_cast<std::int32_t>(numero)), vb::Variant(usuario), vb::Variant(vb::Now()),
         vb::Variant(id)});
}

void CerrarFichero() {
    try {
        if (FicheroPaquete) FicheroPaquete->close();
    } catch (...) {
    }
    FicheroPaquete.reset();
    if (!RutaTemporalPaquete.empty()) {
        std::error_code ec;
        std::filesystem::remove(RutaTemporalPaquete, ec);
    }
    RutaFinalPaquete.clear();
    RutaTemporalPaquete.clear();
}

void CerrarFicheroSeguro() {
    CerrarFichero();
}

bool FicheroPaqueteAbierto() {
    return FicheroPaquete != nullptr;
}

}  // namespace vexa
