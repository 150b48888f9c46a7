#include "intercambio/basCarpetasPaquetes.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include <QCoreApplication>
#include <QThread>

#include "ado/ado.h"
#include "bd/IndicesAlAbrir.h"
#include "configuracion/ConfiguracionLocal.h"
#include "intercambio/basEstadoProceso.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"
#include "ventanas/Configuracion.h"

namespace vexa {

namespace {

// What a hidden package file's name says of it.
enum class EstadoOculto { Antiguo, Terminado, EnEscritura };

struct Oculto {
    std::filesystem::path ruta;
    std::filesystem::path final;  // the package name it stands for
    EstadoOculto estado;
};

// Whether `nombre` is a package file name of gin `factoria`: "X" + type + number + ".E" + gin.
bool EsNombreDePaquete(const std::string& nombre, const std::string& factoria) {
    if (nombre.size() != 10 + factoria.size() || nombre[0] != 'X' || nombre.compare(8, 2, ".E") != 0 ||
        nombre.compare(10, std::string::npos, factoria) != 0)
        return false;
    return std::all_of(nombre.begin() + 1, nombre.begin() + 8,
                       [](unsigned char c) { return std::isdigit(c); });
}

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
                                       std::pair{RutaSustituida(final), EstadoOculto::Antiguo},
                                       std::pair{RutaTerminada(final), EstadoOculto::Terminado},
                                       std::pair{RutaEnEscritura(final), EstadoOculto::EnEscritura}})
        if (ruta.filename() == oculto.filename()) return Oculto{oculto, final, estado};
    // What a run writes under a name of its own: ".X….E01.<run>.parcial".
    if (const std::string fin = ".parcial";
        n.size() > 14 + fin.size() && n.compare(n.size() - fin.size(), fin.size(), fin) == 0)
        return Oculto{oculto, final, EstadoOculto::EnEscritura};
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

// The looks one call waits for: woken once, when the last of them answers, rather than once per folder.
struct EsperaDeLlamada {
    std::mutex m;
    std::condition_variable cv;
    std::size_t restantes = 0;
};

// One look at a folder, made in a worker thread so that a folder that does not answer holds neither
// the window nor the export: the caller waits a moment and goes on; a late answer is dropped.
struct Consulta {
    std::filesystem::path carpeta;
    std::function<ListadoCarpeta(const std::filesystem::path&)> listar;
    std::atomic<bool> tomada{false};  // a worker is looking, or has looked
    std::mutex m;
    std::condition_variable cv;
    bool hecha = false;
    ListadoCarpeta resultado;
    std::vector<std::shared_ptr<EsperaDeLlamada>> esperas;  // the calls waiting for it
};

// The looks of one call, taken in order by a few worker threads: many folders cost a few threads, not one
// each. A look not yet taken when the call gives up is taken by the next call's workers.
void Responder(Consulta& consulta) {
    ListadoCarpeta r;
    try {
        r = consulta.listar(consulta.carpeta);
    } catch (...) {
        r.error = EIO;
    }
    std::vector<std::shared_ptr<EsperaDeLlamada>> esperas;
    {
        std::lock_guard<std::mutex> l(consulta.m);
        consulta.resultado = std::move(r);
        consulta.hecha = true;
        esperas.swap(consulta.esperas);
    }
    consulta.cv.notify_all();
    for (const auto& e : esperas) {
        bool ultima = false;
        {
            std::lock_guard<std::mutex> l(e->m);
            ultima = --e->restantes == 0;
        }
        if (ultima) e->cv.notify_all();
    }
}

// Workers kept between calls, waiting for looks: a check of a couple of hundred folders costs the looks,
// not the making of as many threads. One held by a folder that never answers is no longer free, and
// others are made for the looks that follow; one left idle a while ends.
struct Trabajadores {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::shared_ptr<Consulta>> cola;
    std::size_t libres = 0;  // waiting for a look
};

Trabajadores& Plantilla() {
    // Never destroyed: a worker held by a folder that never answers outlives every caller.
    static auto* t = new Trabajadores;
    return *t;
}

// Makes the look at the front of the queue, whose lock `l` holds, without holding it meanwhile.
void ResponderPrimera(Trabajadores& t, std::unique_lock<std::mutex>& l) {
    const std::shared_ptr<Consulta> c = std::move(t.cola.front());
    t.cola.pop_front();
    l.unlock();
    if (!c->tomada.exchange(true)) Responder(*c);
    l.lock();
}

void Trabajar() {
    auto& t = Plantilla();
    std::unique_lock<std::mutex> l(t.m);
    for (;;) {
        ++t.libres;
        const bool hay = t.cv.wait_for(l, std::chrono::seconds(30), [&t] { return !t.cola.empty(); });
        --t.libres;
        if (!hay) return;
        ResponderPrimera(t, l);
    }
}

void MirarEnHilos(std::vector<std::shared_ptr<Consulta>> cola) {
    if (cola.empty()) return;
    constexpr std::size_t MaximoHilos = 8;
    auto& t = Plantilla();
    std::size_t nuevos = 0;
    {
        std::lock_guard<std::mutex> l(t.m);
        // This call's looks first, in its order: one left by an earlier call that gave up waiting (its
        // workers held by folders that never answer) is taken after them.
        t.cola.insert(t.cola.begin(), std::make_move_iterator(cola.begin()),
                      std::make_move_iterator(cola.end()));
        const std::size_t quiere = std::min(MaximoHilos, t.cola.size());
        if (t.libres < quiere) nuevos = quiere - t.libres;
    }
    t.cv.notify_all();
    for (std::size_t h = 0; h < nuevos; ++h) {
        try {
            std::thread(Trabajar).detach();
        } catch (const std::system_error&) {
            // No thread to be had: with no worker free, the looks are made here.
            std::unique_lock<std::mutex> l(t.m);
            if (h == 0 && t.libres == 0)
                while (!t.cola.empty()) ResponderPrimera(t, l);
            break;
        }
    }
}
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

// Set when the clerk stops waiting for a slow folder.
std::atomic<bool> DejarDeEsperarPedido{false};

// After the short wait, the looks of `consultas` not yet answered are waited for as long as a slow
// network share needs (EsperaMaximaCarpetasPaquetes), the status window saying so, until they answer
// or the clerk stops waiting; true when the clerk stopped.
bool EsperarCarpetasLentas(const std::vector<std::pair<std::string, std::shared_ptr<Consulta>>>& consultas) {
    const auto sinRespuesta = [&consultas] {
        std::vector<std::string> r;
        for (const auto& [clave, consulta] : consultas) {
            std::lock_guard<std::mutex> l(consulta->m);
            if (!consulta->hecha) r.push_back(clave);
        }
        return r;
    };
    auto lentas = sinRespuesta();
    if (lentas.empty()) return false;
    const auto maxima = EsperaMaximaCarpetasPaquetes();
    if (maxima <= Espera) return false;
    for (const auto& c : lentas)
        EscribirEstadoProceso(" La carpeta " + c +
                                  " tarda en responder: se le espera (pulse \"Cancelar\" para "
                                  "dejar de esperar) ...",
                              true);
    DejarDeEsperarPedido = false;
    EsperaEstadoProceso(true);
    const auto limite = std::chrono::steady_clock::now() + (maxima - Espera);
    constexpr std::chrono::milliseconds Tramo{100};
    bool detenida = false;
    while (!lentas.empty() && std::chrono::steady_clock::now() < limite) {
        AlEsperarCarpetas()();
        if (DejarDeEsperarPedido) {
            detenida = true;
            break;
        }
        for (const auto& [clave, consulta] : consultas) {
            std::unique_lock<std::mutex> l(consulta->m);
            if (consulta->hecha) continue;
            consulta->cv.wait_until(l, std::min(limite, std::chrono::steady_clock::now() + Tramo),
                                    [&c = *consulta] { return c.hecha; });
            break;
        }
        lentas = sinRespuesta();
    }
    EsperaEstadoProceso(false);
    // The wait's line is always ended, so the clerk reads how it went.
    EscribirEstadoProceso(lentas.empty() ? "          ... ha respondido."
                          : detenida     ? "          ... se dejó de esperar a ella."
                                         : "          ... no ha respondido.",
                          true);
    return detenida;
}

std::map<std::string, VistaCarpeta> MirarCarpetas(const std::vector<std::filesystem::path>& carpetas,
                                                  bool esperarLentas = false, bool* detenida = nullptr) {
    const auto limite = std::chrono::steady_clock::now() + Espera;
    std::vector<std::pair<std::string, std::shared_ptr<Consulta>>> consultas;
    std::vector<std::shared_ptr<Consulta>> cola;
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
                enCurso = std::make_shared<Consulta>();
                enCurso->carpeta = c;
                enCurso->listar = DiscoPaquetes().Listar;
            }
            if (!enCurso->tomada) cola.push_back(enCurso);
            consultas.emplace_back(clave, enCurso);
        }
    }
    // One wait for the whole call, woken by the last look to answer.
    const auto espera = std::make_shared<EsperaDeLlamada>();
    {
        std::lock_guard<std::mutex> e(espera->m);
        for (const auto& [clave, consulta] : consultas) {
            std::lock_guard<std::mutex> l(consulta->m);
            if (consulta->hecha) continue;
            consulta->esperas.push_back(espera);
            ++espera->restantes;
        }
    }
    MirarEnHilos(std::move(cola));
    {
        std::unique_lock<std::mutex> e(espera->m);
        espera->cv.wait_until(e, limite, [&espera] { return espera->restantes == 0; });
    }
    std::map<std::string, VistaCarpeta> r;
    if (esperarLentas) {
        // The short wait first, for all of them together; a slow one is then waited for as it needs.
        for (const auto& [clave, consulta] : consultas) {
            std::unique_lock<std::mutex> l(consulta->m);
            consulta->cv.wait_until(l, limite, [&c = *consulta] { return c.hecha; });
        }
        const bool parada = EsperarCarpetasLentas(consultas);
        if (detenida) *detenida = parada;
    }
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

// The folders of `carpetas` that did not answer within the short wait, waited for as long as a slow
// network share needs, the status window telling the wait; those the clerk stopped waiting for.
std::vector<std::filesystem::path> EsperarSinRespuesta(const std::vector<std::filesystem::path>& carpetas,
                                                       std::map<std::string, VistaCarpeta>& vistas) {
    const auto sinRespuesta = [&vistas](const std::filesystem::path& c) {
        const auto it = vistas.find(TextoCarpeta(c));
        return it != vistas.end() && it->second.respuesta == Respuesta::SinRespuesta;
    };
    std::vector<std::filesystem::path> lentas;
    for (const auto& c : carpetas)
        if (sinRespuesta(c)) lentas.push_back(c);
    if (lentas.empty()) return {};
    bool detenida = false;
    for (auto& [clave, v] : MirarCarpetas(lentas, true, &detenida)) vistas[clave] = std::move(v);
    std::vector<std::filesystem::path> detenidas;
    if (detenida)
        for (const auto& c : lentas)
            if (sinRespuesta(c)) detenidas.push_back(c);
    return detenidas;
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

// `leidas`: what the settings held when the caller read them, so that they are not read again.
void GuardarCarpetasEscritas(const std::string& factoria, const std::vector<std::filesystem::path>& carpetas,
                             const std::vector<std::filesystem::path>* leidas = nullptr) {
    if (ConjuntoCarpetas(carpetas) == ConjuntoCarpetas(leidas ? *leidas : CarpetasEscritas(factoria))) return;
    // One write of the settings file for the whole set, however many folders it holds.
    std::vector<std::pair<std::string, std::string>> valores;
    for (std::size_t i = 0; i < carpetas.size(); ++i)
        valores.emplace_back(std::to_string(i + 1), carpetas[i].string());
    try {
        ventanas::SaveSection(configuracion::AplicacionConfiguracion, SeccionCarpetasEscritas(factoria),
                              valores);
    } catch (const vb::ErrorVB&) {
        // A settings file that cannot be written stops no package: only the later search is narrower.
    }
}

// The package file recorded as seen under its name at `final`, the folder it is found in from now on;
// the day it was made stays.
void AnotarCarpetaNueva(const std::filesystem::path& final) {
    const auto [tipo, numero] = ClaveFichero(final);
    ConexionBD->Execute(
        "UPDATE Ficheros_Paquetes SET Carpeta = ?, Nombrado = -1 WHERE Tipo_Paquete = ? AND Numero_Paquete = "
        "?",
        {vb::Variant(final.parent_path().string()), tipo, numero});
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
// of the disk, not of the folders' texts. They decide what becomes of the leftovers, so a slow one is
// waited for as the folders files go to now are, the wait told; else a leftover would stay unnamed for
// as long as that folder stays slow. The clerk may stop waiting: the leftovers are then looked at next time.
void MirarCarpetasAnotadas(const std::vector<Oculto>& ocultos, std::map<std::string, VistaCarpeta>& vistas) {
    std::vector<std::filesystem::path> anotadas, nuevas;
    for (const auto& o : ocultos)
        if (const auto c = CarpetaAnotada(o.final.filename().string())) {
            AnadirCarpeta(anotadas, *c);
            if (vistas.find(TextoCarpeta(*c)) == vistas.end()) AnadirCarpeta(nuevas, *c);
        }
    if (!nuevas.empty())
        for (auto& [clave, v] : MirarCarpetas(nuevas)) vistas.emplace(clave, std::move(v));
    EsperarSinRespuesta(anotadas, vistas);
}

// The files under a package's own name of gin `factoria`, in `carpetas`, whose type's counter no longer
// records their number as made and whose header says they are this gin file's.
std::vector<std::filesystem::path> FicherosSinPaquete(const std::vector<std::filesystem::path>& carpetas,
                                                      const std::map<std::string, VistaCarpeta>& vistas,
                                                      const std::string& factoria) {
    std::vector<std::filesystem::path> r;
    std::map<std::string, long> siguientes;
    for (const auto& c : carpetas) {
        const auto v = vistas.find(TextoCarpeta(c));
        if (v == vistas.end() || v->second.respuesta != Respuesta::Vista) continue;
        for (const auto& nombre : v->second.ficheros) {
            if (!EsNombreDePaquete(nombre, factoria)) continue;
            const std::string tipo = nombre.substr(1, 2);
            // The daily file is undone with its close, in its own window.
            if (tipo == "10") continue;
            const long numero = std::stol(nombre.substr(3, 5));
            auto siguiente = siguientes.find(tipo);
            if (siguiente == siguientes.end())
                siguiente = siguientes.emplace(tipo, ProximoNumeroPaquete(tipo)).first;
            if (numero < siguiente->second || numero == 0) continue;
            if (DuenoDelFichero(c / nombre, nombre) == Dueno::Este) r.push_back(c / nombre);
        }
    }
    return r;
}

// Whether `nombre` stands in `donde` now, under its name or finished under its hidden one (a run that
// committed naming it): asked of the disk file by file, under the write lock, so that the folders are
// still listed once per check.
bool SiendoNombrado(const std::vector<std::filesystem::path>& donde, const std::string& nombre) {
    for (const auto& c : donde) {
        std::error_code ec;
        // Another campaign's file under that name is not this package's.
        if (std::filesystem::exists(c / nombre, ec) && DuenoDelFichero(c / nombre, nombre) != Dueno::Otro)
            return true;
        if (const auto terminado = RutaTerminada(c / nombre);
            std::filesystem::exists(terminado, ec) && DuenoDelFichero(terminado, nombre) == Dueno::Este)
            return true;
    }
    return false;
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

// What became of a finished file set aside as `apartado`, or, when that failed (`motivo`), left hidden.
std::string TextoQuedaApartado(const std::filesystem::path& apartado, const std::string& motivo) {
    return motivo.empty() ? "queda apartado en esa carpeta con el nombre " + apartado.filename().string() +
                                ", que no se envía."
                          : "sigue oculto con su nombre de fichero sin terminar, que no se envía; no se pudo "
                            "apartar con otro nombre (" +
                                motivo + ").";
}

namespace {

// A finished hidden file of a package whose file stands under its name (in `donde`) that its security code
// does not match: set aside as `apartado`, or, when that failed (`motivo`), left hidden as it was.
std::string TextoOcultoRechazadoConElSuyo(const std::filesystem::path& final,
                                          const std::filesystem::path& donde,
                                          const std::filesystem::path& apartado, const std::string& motivo) {
    const std::string nombre = final.filename().string();
    const bool diario = vb::Mid(nombre, 2, 2) == "10";
    const std::string queda = TextoQuedaApartado(apartado, motivo);
    return "En la carpeta " + final.parent_path().string() +
           " había, terminado y sin su nombre, otro fichero " +
           (diario ? "del fichero diario " : "del paquete ") + nombre +
           " cuyo código de seguridad no corresponde a sus líneas con la clave de esta desmotadora (se "
           "cambió "
           "después de escrito, o se escribió con otra clave): no toma su nombre y " +
           queda + " El fichero " + nombre + " que está con su nombre en la carpeta " + donde.string() +
           " sigue como estaba.";
}

}  // namespace

// A folder as text, as the table and the settings keep it: two names of one folder reached by
// different paths are two folders here, which costs one more look; whether they are one is asked of
// the disk in that look (MismaCarpetaVista).
std::string TextoCarpeta(const std::filesystem::path& c) {
    // A text already in its normal form (no empty, "." or ".." part) is taken as it is: a check asks this
    // of every remembered folder several times.
    const std::string& t = c.native();
    bool normal = !t.empty();
    for (std::size_t i = 0; normal && i < t.size();) {
        const std::size_t fin = std::min(t.find('/', i), t.size());
        const std::string_view parte(t.data() + i, fin - i);
        normal = parte != "." && parte != ".." && (!parte.empty() || i == 0 || fin == t.size());
        i = fin + 1;
    }
    std::string s = normal ? t : c.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool MismaCarpeta(const std::filesystem::path& a, const std::filesystem::path& b) {
    return TextoCarpeta(a) == TextoCarpeta(b);
}

void AnadirCarpeta(std::vector<std::filesystem::path>& carpetas, const std::filesystem::path& carpeta) {
    if (carpeta.empty()) return;
    for (const auto& c : carpetas)
        if (MismaCarpeta(c, carpeta)) return;
    carpetas.push_back(carpeta);
}

void AnadirCarpetas(std::vector<std::filesystem::path>& carpetas,
                    const std::vector<std::filesystem::path>& nuevas) {
    // Each text made once: a workstation may remember a couple of hundred folders.
    std::set<std::string> textos;
    for (const auto& c : carpetas) textos.insert(TextoCarpeta(c));
    for (const auto& c : nuevas)
        if (!c.empty() && textos.insert(TextoCarpeta(c)).second) carpetas.push_back(c);
}

void RecordarCarpetaEscrita(const std::string& factoria, const std::filesystem::path& carpeta) {
    if (factoria.empty()) return;
    auto carpetas = CarpetasEscritas(factoria);
    AnadirCarpeta(carpetas, carpeta);
    GuardarCarpetasEscritas(factoria, carpetas);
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
    const std::filesystem::path carpeta = final.parent_path().empty() ? "." : final.parent_path();
    // Each step on the folder's disk waits in a worker; a rename that answers after the clerk stopped
    // waiting still sets the file aside, which is what was asked.
    try {
        struct Vista {
            bool esta = false;
            std::filesystem::path destino;
            bool ocupado = false;
        };
        const Vista v = EnDisco(carpeta, [fichero, final, motivo] {
            Vista r;
            std::error_code ec;
            r.esta = std::filesystem::exists(fichero, ec);
            if (!r.esta) return r;
            r.destino = RutaApartada(final, motivo);
            r.ocupado = std::filesystem::exists(std::filesystem::symlink_status(r.destino, ec));
            return r;
        });
        if (!v.esta) return {};
        if (v.ocupado) return "ya hay un fichero con el nombre " + v.destino.filename().string();
        if (const int e = DiscoPaquetes().Renombrar(fichero, v.destino)) {
            if (e == ENOENT && !EnDisco(carpeta, [fichero] {
                    std::error_code ec;
                    return std::filesystem::exists(fichero, ec);
                }))
                return {};
            return vb::MotivoSistema(e);
        }
        SincronizarCarpeta(v.destino);
        apartado = v.destino;
        return {};
    } catch (const EsperaDetenida&) {
        return MotivoEsperaDetenida;
    }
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
    std::map<std::string, VistaCarpeta> vistas = MirarCarpetas(carpetas);
    // What is undone is set aside wherever its file is: a slow folder is waited for as an export waits.
    const std::vector<std::filesystem::path> detenidas = EsperarSinRespuesta(carpetas, vistas);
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
                const bool detenida =
                    std::any_of(detenidas.begin(), detenidas.end(),
                                [&c](const std::filesystem::path& d) { return MismaCarpeta(d, c); });
                r.SinMirar.emplace_back(c / b.nombre, detenida ? "se dejó de esperar a ella" : "no responde");
            } else if (v.respuesta == Respuesta::Inaccesible) {
                // A folder that is not there holds nothing that could be sent.
                if (v.error != ENOENT && v.error != ENOTDIR)
                    r.SinMirar.emplace_back(c / b.nombre, vb::MotivoSistema(v.error));
            } else {
                try {
                    if (v.ficheros.count(b.nombre) != 0 &&
                        DuenoDelFichero(c / b.nombre, b.nombre) != Dueno::Otro) {
                        r.Ficheros.emplace_back(b.tipo, c / b.nombre);
                    } else if (const auto terminado = RutaTerminada(c / b.nombre);
                               v.ficheros.count(terminado.filename().string()) != 0 &&
                               DuenoDelFichero(terminado, b.nombre) == Dueno::Este) {
                        // Finished, about to take its name (its run committed a moment ago): it is the file.
                        r.Ficheros.emplace_back(b.tipo, terminado);
                    }
                } catch (const EsperaDetenida&) {
                    r.SinMirar.emplace_back(c / b.nombre, "se dejó de esperar a ella");
                }
            }
        }
    }
    return r;
}

std::chrono::milliseconds& EsperaCarpetasPaquetes() {
    return Espera;
}

CarpetaMirada MirarCarpetaPaquetes(const std::filesystem::path& carpeta) {
    bool detenida = false;
    const auto vistas = MirarCarpetas({carpeta}, true, &detenida);
    CarpetaMirada r;
    r.Detenida = detenida;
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
    const std::string como =
        diario ? "enviar el fichero diario."
               : "exportar el paquete. O indique otra carpeta en la configuración de la desmotadora, "
                 "\"Directorio Ficheros Imp. / Exp.\", y exporte allí.";
    if (mirada.Detenida)
        return "Se dejó de esperar a la carpeta " + carpeta.string() +
               ", que aún no había respondido. Cuando este puesto llegue a ella, vuelva a " + como;
    return "La carpeta " + carpeta.string() + " no responde" +
           (mirada.Respondio && mirada.Error != 0 ? " (" + vb::MotivoSistema(mirada.Error) + ")" : "") +
           ": puede estar en otro equipo o en un disco de red que ahora no contesta. Compruebe que este "
           "puesto llega a ella y vuelva a " +
           como;
}

std::chrono::milliseconds EsperaMaximaCarpetasPaquetes() {
    const std::string segundos = ventanas::GetSetting(configuracion::AplicacionConfiguracion, "Paquetes",
                                                      "SegundosEsperaCarpetas", "60");
    try {
        return std::chrono::seconds(std::max(0, std::stoi(segundos)));
    } catch (const std::exception&) {
        return std::chrono::seconds(60);
    }
}

std::function<void()>& AlEsperarCarpetas() {
    static std::function<void()> alEsperar = [] { QCoreApplication::processEvents(); };
    return alEsperar;
}

// A step on a disk and the worker taking it: which of the two ends it decides what is undone.
struct PasoPendiente {
    std::mutex m;
    std::condition_variable cv;
    bool hecho = false;
    bool dejado = false;  // the clerk stopped waiting before it answered
    std::exception_ptr error;
    std::function<void()> paso, alDejarlo;
};

namespace {

// "a la carpeta X", "al servidor de correo Y".
std::string AlEsperado(const Esperado& e) {
    return e.Nombre.rfind("el ", 0) == 0 ? "al " + e.Nombre.substr(3) : "a " + e.Nombre;
}

}  // namespace

Esperado CarpetaEsperada(const std::filesystem::path& carpeta) {
    return {"la carpeta " + (carpeta.empty() ? std::string(".") : carpeta.string()), true, carpeta};
}

EsperaDetenida::EsperaDetenida(const Esperado& esperado, std::shared_ptr<PasoPendiente> paso)
    : vb::ErrorVB(71, "EsperarEnDisco", "Se dejó de esperar " + AlEsperado(esperado) + ", que no respondía."),
      Carpeta(esperado.Carpeta),
      paso_(std::move(paso)) {}

namespace {

void TomarPaso(const std::shared_ptr<PasoPendiente>& p) {
    std::exception_ptr error;
    try {
        p->paso();
    } catch (...) {
        error = std::current_exception();
    }
    bool dejado = false;
    {
        std::lock_guard<std::mutex> l(p->m);
        p->hecho = true;
        p->error = error;
        dejado = p->dejado;
    }
    p->cv.notify_all();
    if (dejado && p->alDejarlo) {
        try {
            p->alDejarlo();
        } catch (...) {
            // Nobody is left to tell: what stays is a hidden leftover the next look removes.
        }
    }
}

// The workers of steps the clerk stopped waiting for, still in the disk's hands. A program that ends
// before they answer leaves them be: what they hold is a hidden leftover the next look removes.
struct PasosDejados {
    std::mutex m;
    std::vector<std::thread> hilos;
    ~PasosDejados() {
        for (auto& h : hilos)
            if (h.joinable()) h.detach();
    }
};
PasosDejados& Dejados() {
    static PasosDejados dejados;
    return dejados;
}

// Runs `deshacer` in a worker of its own, kept with the steps left to the disk.
void DeshacerAparte(std::function<void()> deshacer) {
    const auto hacer = [deshacer] {
        try {
            deshacer();
        } catch (...) {
        }
    };
    try {
        std::thread hilo(hacer);
        std::lock_guard<std::mutex> l(Dejados().m);
        Dejados().hilos.push_back(std::move(hilo));
    } catch (const std::system_error&) {
        hacer();
    }
}

}  // namespace

void EsperaDetenida::AlResponder(std::function<void()> deshacer) const {
    if (!deshacer) return;
    if (paso_) {
        std::lock_guard<std::mutex> l(paso_->m);
        if (!paso_->hecho) {
            paso_->alDejarlo = [previo = std::move(paso_->alDejarlo), deshacer = std::move(deshacer)] {
                if (previo) previo();
                deshacer();
            };
            return;
        }
    }
    DeshacerAparte(std::move(deshacer));
}

void EsperarPasosDejados() {
    std::vector<std::thread> hilos;
    {
        std::lock_guard<std::mutex> l(Dejados().m);
        hilos.swap(Dejados().hilos);
    }
    for (auto& h : hilos) h.join();
}

void EsperarEnDisco(const std::filesystem::path& carpeta, std::function<void()> paso,
                    std::function<void()> alDejarlo) {
    EsperarEnTrabajador(CarpetaEsperada(carpeta), std::move(paso), std::move(alDejarlo));
}

void EsperarEnTrabajador(const Esperado& esperado, std::function<void()> paso,
                         std::function<void()> alDejarlo, std::function<std::string()> fallo) {
    auto p = std::make_shared<PasoPendiente>();
    p->paso = std::move(paso);
    p->alDejarlo = std::move(alDejarlo);
    std::thread hilo;
    // Only the windows' thread has windows to keep alive; any other takes the step itself.
    const auto* aplicacion = QCoreApplication::instance();
    if (aplicacion && QThread::currentThread() == aplicacion->thread()) {
        try {
            hilo = std::thread([p] { TomarPaso(p); });
        } catch (const std::system_error&) {
        }
    }
    if (!hilo.joinable()) {
        TomarPaso(p);  // no thread to be had: the step is taken here
        if (p->error) std::rethrow_exception(p->error);
        return;
    }
    // Whatever ends the wait before the step answers (the clerk, a failure while painting) leaves the
    // worker to the disk, undoing what it leaves once it answers.
    struct Dejar {
        std::thread& hilo;
        PasoPendiente& paso;
        ~Dejar() {
            if (!hilo.joinable()) return;
            {
                std::lock_guard<std::mutex> l(paso.m);
                if (!paso.hecho) paso.dejado = true;
            }
            std::lock_guard<std::mutex> l(Dejados().m);
            Dejados().hilos.push_back(std::move(hilo));
        }
    } dejar{hilo, *p};
    // A step that answers at once costs no painting; one that does not gets it every tenth of a second,
    // and past the check's short wait its wait is told, with the way to stop it.
    const auto inicio = std::chrono::steady_clock::now();
    const auto corta = EsperaCarpetasPaquetes();
    const auto tramo = std::clamp(corta, std::chrono::milliseconds(1), std::chrono::milliseconds(100));
    bool dicha = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> l(p->m);
            if (p->cv.wait_for(l, tramo, [&p] { return p->hecho; })) break;
        }
        if (!dicha && std::chrono::steady_clock::now() - inicio >= corta) {
            dicha = true;
            DejarDeEsperarPedido = false;
            EscribirEstadoProceso(" " + vb::UCase(esperado.Nombre.substr(0, 1)) + esperado.Nombre.substr(1) +
                                      " tarda en responder: se le espera (pulse \"Cancelar\" para dejar de "
                                      "esperar) ...",
                                  true);
            EsperaEstadoProceso(true);
        }
        AlEsperarDisco()();
        if (dicha && DejarDeEsperarPedido) {
            {
                std::lock_guard<std::mutex> l(p->m);
                if (p->hecho) break;
                p->dejado = true;
            }
            DejarDeEsperarPedido = false;
            EsperaEstadoProceso(false);
            EscribirEstadoProceso(
                std::string("          ... se dejó de esperar a ") + (esperado.Femenino ? "ella." : "él."),
                true);
            throw EsperaDetenida(esperado, p);
        }
    }
    hilo.join();
    if (dicha) {
        EsperaEstadoProceso(false);
        // A step that answered with a failure is told as failed, never as having simply answered.
        std::string motivo;
        if (p->error) {
            try {
                std::rethrow_exception(p->error);
            } catch (const std::exception& e) {
                motivo = e.what();
            } catch (...) {
                motivo = "error desconocido";
            }
        } else if (fallo) {
            motivo = fallo();
        }
        if (!motivo.empty() && motivo.back() != '.') motivo += '.';
        EscribirEstadoProceso(
            motivo.empty() ? "          ... ha respondido." : "          ... ha fallado: " + motivo, true);
    }
    if (p->error) std::rethrow_exception(p->error);
}

int PasoEnDisco(std::function<int()> paso, const std::filesystem::path& carpeta) {
    auto r = std::make_shared<int>(0);
    EsperarEnTrabajador(
        CarpetaEsperada(carpeta), [r, paso = std::move(paso)] { *r = paso(); }, {},
        [r] { return *r != 0 ? vb::MotivoSistema(*r) : std::string(); });
    return *r;
}

std::function<void()>& AlEsperarDisco() {
    static std::function<void()> alEsperar = [] {
        if (!AtenderEsperaEstadoProceso())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return alEsperar;
}

void DejarDeEsperarCarpetas() {
    DejarDeEsperarPedido = true;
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
            AnadirCarpetas(carpetas, CarpetasPendientes());
            sinVer = !FicherosSinVer().empty();
        }
    } catch (const std::exception& e) {
        if (!EsBaseDeDatosOcupada(e)) throw;
        r.Ocupada = true;
        return r;
    }
    const std::vector<std::filesystem::path> locales = CarpetasEscritas(factoria);
    AnadirCarpetas(carpetas, locales);
    // Each folder once, all at once, before the database is locked: a slow one holds nobody.
    std::map<std::string, VistaCarpeta> vistas = MirarCarpetas(carpetas);
    // The folders files go to now are waited for as slowly as they answer (an earlier folder that does
    // not answer is only looked at again next time): what they hold is what is sent.
    {
        const std::size_t antes = EstadoProcesoActual().Correctas.size();
        r.Detenidas = EsperarSinRespuesta(actuales, vistas);
        r.Lineas = EstadoProcesoActual().Correctas.size() != antes;
    }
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
        GuardarCarpetasEscritas(factoria, quedan, &locales);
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
    PasoPaquetes("mirado");
    std::vector<Oculto> pendientes = OcultosUnaVez(carpetas, vistas, factoria);
    // Files under a package's own name, in the folders files go to now, whose number the counters no
    // longer record as made: a package undone whose file was not set aside (stopped before that). Sent,
    // its documents would go twice; confirmed under the lock and left for the caller to ask about.
    std::vector<std::filesystem::path> deshechos;
    try {
        deshechos = FicherosSinPaquete(actuales, vistas, factoria);
    } catch (const EsperaDetenida& e) {
        // The clerk stopped waiting for a folder's disk: nothing is touched, and that folder is told.
        AnadirCarpeta(r.Detenidas, e.Carpeta);
        return r;
    } catch (const std::exception& e) {
        if (!EsBaseDeDatosOcupada(e)) throw;
        r.Ocupada = true;
        return r;
    }
    if (pendientes.empty() && !sinVer && deshechos.empty()) {
        recordar();
        return r;
    }
    if (tabla) {
        try {
            const std::size_t antes = EstadoProcesoActual().Correctas.size();
            MirarCarpetasAnotadas(pendientes, vistas);
            r.Lineas = r.Lineas || EstadoProcesoActual().Correctas.size() != antes;
        } catch (const EsperaDetenida& e) {
            AnadirCarpeta(r.Detenidas, e.Carpeta);
            return r;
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
        // A finished one whose security code failed: where, the name it was set aside under, or why not.
        std::optional<std::tuple<std::filesystem::path, std::filesystem::path, std::string>> rechazado;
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
    // A finished leftover of a package recorded as made takes its name where it lies. Another campaign's
    // file under that name stays, and this one waits for the clerk; one of this file's own is the same
    // package's, which the committed run that left this one was replacing.
    const auto nombrarAqui = [&](const Oculto& o) {
        const std::string nombre = o.final.filename().string();
        // The earlier version's file reaches the disk before it takes the name.
        const int e = o.estado == EstadoOculto::Antiguo ? DiscoPaquetes().Sincronizar(o.ruta) : 0;
        const std::string motivo = e != 0 ? vb::MotivoSistema(e) : NombrarTerminado(o.ruta, o.final, true);
        if (!motivo.empty()) {
            paquete(nombre).sinNombre = std::pair{o.final, motivo};
            return false;
        }
        paquete(nombre).nombrado = true;
        lineas.emplace_back(" Se ha dado su nombre al fichero " + nombre +
                                ", que había quedado sin él en la carpeta " + o.final.parent_path().string() +
                                (o.estado == EstadoOculto::Antiguo
                                     ? " (está entero: termina con su registro de seguridad, que "
                                       "corresponde a sus líneas)."
                                     : "."),
                            true);
        r.Nombrados.push_back(o.final);
        return true;
    };
    std::optional<bool> claveLeida;  // read once, and only for an earlier version's file
    const auto hayClave = [&claveLeida] {
        if (!claveLeida) claveLeida = ClaveNoDisponible().empty();
        return *claveLeida;
    };
    long nivel = 0;
    try {
        nivel = ConexionBD->BeginTrans();
        PasoPaquetes("bloqueo");
        for (const auto& o : pendientes) try {
                // Another workstation may have dealt with it before this one had the lock.
                const auto [esta, finalEsFichero] = EnDisco(o.ruta.parent_path(), [o] {
                    std::error_code ec;
                    return std::pair{std::filesystem::exists(o.ruta, ec),
                                     std::filesystem::is_regular_file(o.final, ec)};
                });
                if (!esta) continue;
                // The file one made again replaced, left aside by a stop once the new one had its name.
                if (o.ruta.filename() == RutaSustituida(o.final).filename() && finalEsFichero) {
                    DiscoPaquetes().Quitar(o.ruta);
                    continue;
                }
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
                    anotada ? MismaCarpetaVista(vistas, *anotada, o.final.parent_path())
                            : std::optional(true);
                // Made, and made there.
                const bool hecho = registrado && suCarpeta.value_or(false);
                // Without a header to read, only this file's own record makes it this file's: otherwise it
                // may be another campaign's run writing it at this very moment. What is being written is
                // never this file's then: its runs write only while they hold the lock this check holds.
                if (dueno == Dueno::Desconocido &&
                    (!(hecho && anotada) || o.estado == EstadoOculto::EnEscritura))
                    continue;
                // A leftover of a package recorded as made is known whole by its security code under the
                // gin's key, whatever its hidden name says: without the key it is left as it is for a later
                // check, never removed as cut short nor named unchecked.
                const bool acabado = o.estado != EstadoOculto::EnEscritura;
                if (acabado && registrado && !hayClave()) continue;
                const bool entero = acabado && registrado && FicheroPaqueteEntero(o.ruta, o.final);
                if (o.estado == EstadoOculto::Terminado && registrado && !entero) {
                    // Finished by a run, then changed or written under another key: never sent, and never
                    // removed either, since it is what the clerk has of the package; set aside and told.
                    std::filesystem::path apartado;
                    const std::string motivo = ApartarFichero(o.ruta, o.final, "Rechazado", apartado);
                    if (motivo.empty() && apartado.empty()) continue;  // dealt with meanwhile
                    paquete(nombre).rechazado = std::tuple{o.final, apartado, motivo};
                    continue;
                }
                if (registrado && entero && !hecho) {
                    // A finished file of a package this file records as made somewhere else, or where the
                    // disk said nothing this time: never removed. Unknown: looked at again next time.
                    if (!suCarpeta) continue;
                    // Another folder, by what the disk says; a mount may call one folder by two devices, so
                    // when the folder recorded has no file of that name, this one is the package's file and
                    // takes its name here. Unknown while that folder has not answered.
                    const std::optional<bool> alli = conSuNombre(*anotada, nombre);
                    if (!alli) continue;
                    if (!*alli) {
                        if (nombrarAqui(o)) AnotarCarpetaNueva(o.final);
                        continue;
                    }
                    // The package recorded is the one there, so this one is set aside under a name nobody
                    // sends, and the clerk is told where.
                    std::filesystem::path apartado;
                    const std::string motivo = ApartarFichero(o.ruta, o.final, "Sobrante", apartado);
                    if (motivo.empty() && apartado.empty()) continue;  // dealt with meanwhile
                    const std::string aviso = TextoFicheroSobrante(o.final, *anotada, apartado, motivo);
                    r.Avisos.push_back(aviso);
                    lineas.emplace_back("   " + aviso, false);
                    continue;
                }
                if (!hecho || !entero) {
                    // Left by a run that did not commit, or cut short while it was written: never sent as it
                    // is.
                    const int e = DiscoPaquetes().Quitar(o.ruta);
                    if (hecho) {
                        auto& p = paquete(nombre);
                        if (!p.sinTerminar || e != 0) p.sinTerminar = std::pair{o.final, e};
                    }
                    continue;
                }
                nombrarAqui(o);
            } catch (const EsperaDetenida&) {
                // The clerk stopped waiting for its folder: it is left as it is for the next look.
                AnadirCarpeta(r.Detenidas, o.ruta.parent_path());
            }
        for (const auto& p : paquetes) {
            if (p.nombrado) {
                if (tabla) MarcarFichero(p.nombre, "Nombrado");
                continue;
            }
            std::string aviso;
            if (p.sinNombre) {
                aviso = TextoFicheroSinNombre(p.sinNombre->first, p.sinNombre->second, ultimo(p.nombre));
            } else if (p.sinTerminar || p.rechazado) {
                const std::filesystem::path final =
                    p.rechazado ? std::get<0>(*p.rechazado) : p.sinTerminar->first;
                std::filesystem::path actual = CarpetaActual(final);
                const auto aqui = conSuNombre(final.parent_path(), p.nombre);
                const auto alli = actual.empty() ? std::optional<bool>(false) : conSuNombre(actual, p.nombre);
                if (aqui.value_or(false) || alli.value_or(false)) {
                    if (tabla) MarcarFichero(p.nombre, "Nombrado");
                    // What was set aside beside it is told all the same: the clerk finds it there.
                    if (p.rechazado) {
                        aviso = TextoOcultoRechazadoConElSuyo(
                            final, aqui.value_or(false) ? final.parent_path() : actual,
                            std::get<1>(*p.rechazado), std::get<2>(*p.rechazado));
                        r.Avisos.push_back(aviso);
                        lineas.emplace_back("   " + aviso, false);
                    }
                    continue;
                }
                // Where it may be has not answered: it is looked at next time.
                if (!aqui || !alli) continue;
                // Two names of one folder are named once.
                if (!actual.empty() && MismaCarpetaVista(vistas, actual, final.parent_path()).value_or(false))
                    actual.clear();
                aviso = p.rechazado
                            ? TextoFicheroRechazado(final, std::get<1>(*p.rechazado),
                                                    std::get<2>(*p.rechazado), ultimo(p.nombre))
                            : TextoFicheroSinTerminar(final, p.sinTerminar->second, actual, ultimo(p.nombre));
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
            // Under its name, with this file's header, in a folder files go to now that this check looked
            // at (the same folder, named otherwise by a mount or by the workstation that recorded it):
            // that is where it is, and where it is recorded from now on.
            if (const auto aqui = std::find_if(actuales.begin(), actuales.end(),
                                               [&](const std::filesystem::path& c) {
                                                   return conSuNombre(c, nombre).value_or(false) &&
                                                          DuenoDelFichero(c / nombre, nombre) == Dueno::Este;
                                               });
                aqui != actuales.end()) {
                AnotarCarpetaNueva(*aqui / nombre);
                continue;
            }
            // Looked at again now that no run of this gin file can be writing: one that committed just
            // before this check took the lock may be naming its file right now (under its name, or still
            // finished under its hidden one).
            std::vector<std::filesystem::path> vistasAhora;
            for (const auto& c : donde)
                if (const VistaCarpeta* v = vista(c); v && v->respuesta == Respuesta::Vista)
                    vistasAhora.push_back(c);
            if (SiendoNombrado(vistasAhora, nombre)) continue;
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
        r.Deshechos = FicherosSinPaquete(actuales, vistas, factoria);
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
    r.Lineas = r.Lineas || !lineas.empty();
    return r;
}

}  // namespace vexa
