#pragma once
// The folders package files go to, as this unit decides them: each folder looked at once per check from
// worker threads, two names of one folder told apart by what the disk says of it, the folders this
// workstation wrote in remembered in its settings, the hidden files an earlier run left given their name
// or set aside, and the files of the packages "Borrar" undoes.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "intercambio/basPaquetes.h"
#include "vb/ErrorVB.h"
#include "vb/Variant.h"

namespace vexa {

// The name the file of package `final` is set aside under so that nobody sends it: `motivo` + "." +
// its name + ".txt", in its folder ("Deshecho.X0200007.E01.txt"), with a number after `motivo` when
// that is taken. No package name matches it, and the check of hidden leftovers does not look at it.
std::filesystem::path RutaApartada(const std::filesystem::path& final, const std::string& motivo);
// What became of a finished file set aside as `apartado` ("queda apartado …"), or, when that failed
// (`motivo`), left hidden ("sigue oculto …").
std::string TextoQuedaApartado(const std::filesystem::path& apartado, const std::string& motivo);
// Sets `fichero` (the file of package `final`, under that name or a hidden one) aside under
// RutaApartada, never over another file: "" when done, with `apartado` the name it took, or when it
// was not there any more (`apartado` empty); else the reason.
std::string ApartarFichero(const std::filesystem::path& fichero, const std::filesystem::path& final,
                           const std::string& motivo, std::filesystem::path& apartado);

// Where the files of some packages of this gin file stand under their name: each looked for where the
// database records it written and where such files go now, each folder looked at once (two names of
// one folder count once), in the guarded look of RecuperarFicherosPaquete; one slow to answer is waited
// for as MirarCarpetaPaquetes waits. A file whose header is another campaign's or another gin's is not
// this one's.
struct FicherosDePaquetes {
    std::vector<std::pair<std::string, std::filesystem::path>> Ficheros;  // type, file
    // A folder that could not be looked at (it did not answer, or refused): the file it may hold, and why.
    std::vector<std::pair<std::filesystem::path, std::string>> SinMirar;
};
FicherosDePaquetes BuscarFicherosPaquetes(const std::vector<std::pair<std::string, long>>& paquetes);

// What RecuperarFicherosPaquete did: the files it gave their own name, and what the clerk must act on
// (a package recorded as made whose file is missing), one text per package. True when it wrote any
// status line. `Ocupada`: another workstation held the database's write lock beyond the data layer's
// wait (a large export, for instance), so nothing was looked at and nothing was written.
struct RecuperacionPaquetes {
    std::vector<std::filesystem::path> Nombrados;
    std::vector<std::string> Avisos;
    bool Lineas = false;
    bool Ocupada = false;
    // Files under a package's own name, in the folders files go to now, of packages undone since (their
    // number no longer recorded as made): to be set aside, once the clerk agrees, before anything is sent.
    std::vector<std::filesystem::path> Deshechos;
    // The folders files go to now that the clerk stopped waiting for before they answered.
    std::vector<std::filesystem::path> Detenidas;
    explicit operator bool() const { return Lineas; }
};
// Hidden package files that an earlier run left behind (stopped, or unable to rename), looked for in
// the folders files go to now, in every folder the gin's database records a package file in (written
// by any workstation), and in every folder this workstation wrote one in before (the package folder of
// the configuration or the database's folder may have changed since; one it cannot reach is kept in
// mind while a package the gin's database records names it). A finished one whose package the counters
// record as made takes its own name where it was written; so does one under the earlier version's name,
// but only when FicheroPaqueteEntero finds it whole. Where it was written is the folder the table records,
// asked of the disk (device and file number, in the same look): a link or a mount point to it is that
// folder. A finished one found in another folder is never removed: it is set aside under RutaApartada
// ("Sobrante") and the clerk is told; while the disk says nothing of one of the two folders it is left as
// it is. Every other is removed, and when its package is recorded as made and its file is in neither
// place, the clerk is told which and how to make it again. A package the database records as made whose
// file is under its name in none of these folders, with no leftover of it found, is told to the clerk
// once (TextoFicheroNoEncontrado), whichever workstation looks. Runs under the write lock, so no other
// workstation is writing one meanwhile; its outcome goes to the status lines.
//
// A leftover belongs to the gin file whose header it carries (campaign and gin code): one another
// campaign's file of the same gin wrote is never named, told of or removed here; one whose header
// cannot be read yet (a run writing it right now) is left alone unless this file's table records its
// package in that folder. A file under its own name counts as this file's only in the folder the
// table records or the one such files go to now, and never when its header says it is another's.
//
// Each distinct folder is listed once per call, all of them at once by a few worker threads: a folder that
// has not answered within EsperaCarpetasPaquetes is left for the next call (nothing in it is named,
// removed or told of meanwhile), and its late answer is dropped.
RecuperacionPaquetes RecuperarFicherosPaquete();
// How long RecuperarFicherosPaquete waits for its folders, all together.
std::chrono::milliseconds& EsperaCarpetasPaquetes();

// One look at a package folder from a worker thread. A folder that has not answered within the check's
// wait (EsperaCarpetasPaquetes) is waited for as a slow network share needs, up to
// EsperaMaximaCarpetasPaquetes, the status window saying so and offering to stop waiting; the window is
// kept alive meanwhile (AlEsperarCarpetas). `Respondio` false: it did not
// answer in time; otherwise `Error` is 0 and `Ficheros` its plain files, or the errno of the failed look.
struct CarpetaMirada {
    bool Respondio = false;
    bool Detenida = false;  // the clerk stopped waiting for it
    int Error = 0;
    std::set<std::string> Ficheros;
};
CarpetaMirada MirarCarpetaPaquetes(const std::filesystem::path& carpeta);
// How long a folder that answers slowly is waited for: this workstation's setting "Paquetes" /
// "SegundosEsperaCarpetas" (60 seconds unless set; 0: only the check's short wait).
std::chrono::milliseconds EsperaMaximaCarpetasPaquetes();
// Called over and over while a slow folder is waited for: it keeps the windows alive (their events
// processed), so the clerk can stop waiting; tests put their own steps in its place.
std::function<void()>& AlEsperarCarpetas();
// Stops the wait for a slow folder, or for a step on its disk, going on now (the status window's
// "Cancelar").
void DejarDeEsperarCarpetas();
// What a step in a worker waits for, as the status window and the clerk's messages name it.
struct Esperado {
    std::string Nombre;    // in lower case: "la carpeta /srv/paquetes", "el servidor de correo smtp:25"
    bool Femenino = true;  // "se dejó de esperar a ella" or "a él"
    std::filesystem::path Carpeta;  // the folder whose disk it is; empty for anything else
};
// A package folder's disk.
Esperado CarpetaEsperada(const std::filesystem::path& carpeta);
// The clerk stopped waiting for a step on a slow disk (the status window's "Cancelar"): the act ends
// there. The step itself goes on in its worker until the disk answers, and then undoes what it leaves
// (its `alDejarlo`), so nothing half-made stays under any name that is sent.
struct PasoPendiente;
class EsperaDetenida : public vb::ErrorVB {
public:
    EsperaDetenida(const Esperado& esperado, std::shared_ptr<PasoPendiente> paso);
    std::filesystem::path Carpeta;  // empty when what did not answer was no folder
    // Runs `deshacer` in the stopped step's worker once the disk answers it (in a worker of its own when it
    // has answered already): for what the caller knows the step leaves behind.
    void AlResponder(std::function<void()> deshacer) const;

private:
    std::shared_ptr<PasoPendiente> paso_;
};
// A reason, as NombrarTerminado and ApartarFichero give one, for a step the clerk stopped waiting for.
inline constexpr const char* MotivoEsperaDetenida = "se dejó de esperar a ella, que no respondía";

// A step on the disk of package folder `carpeta` (`paso`: a look, a write, a sync, a rename, a removal,
// touching nothing but the disk and what it owns, never a reference to the caller's data) run in a
// worker thread, while this thread keeps the windows painting (AlEsperarDisco). One that has not
// answered within the check's short wait (EsperaCarpetasPaquetes) is told in the status window, whose
// button reads "Cancelar" until it answers: the clerk who stops waiting gets EsperaDetenida, and
// `alDejarlo` runs in the worker once the step answers. Waited for as long as it takes otherwise: a
// write that is half done cannot be left behind at a time limit. The step's own exception comes back
// here.
void EsperarEnDisco(const std::filesystem::path& carpeta, std::function<void()> paso,
                    std::function<void()> alDejarlo = {});
// The same for a step that waits for anything else slow to answer (a mail server), told by its name.
// A step whose wait was told ends its line with how it went: "ha respondido.", or, when it failed (its
// exception, or what `fallo` says of its result once it answered), "ha fallado: " and why.
void EsperarEnTrabajador(const Esperado& esperado, std::function<void()> paso,
                         std::function<void()> alDejarlo = {}, std::function<std::string()> fallo = {});
// EsperarEnTrabajador for a step with a result; `alDejarlo` gets it.
template <class F>
auto EnTrabajador(const Esperado& esperado, F paso,
                  std::function<void(const std::invoke_result_t<F&>&)> alDejarlo = {}) {
    using R = std::invoke_result_t<F&>;
    auto r = std::make_shared<std::optional<R>>();
    EsperarEnTrabajador(
        esperado, [r, paso = std::move(paso)]() mutable { r->emplace(paso()); },
        alDejarlo ? std::function<void()>([r, alDejarlo] {
            if (*r) alDejarlo(**r);
        })
                  : std::function<void()>());
    return std::move(**r);
}
// The same for a step on the disk of package folder `carpeta`.
template <class F>
auto EnDisco(const std::filesystem::path& carpeta, F paso,
             std::function<void(const std::invoke_result_t<F&>&)> alDejarlo = {}) {
    return EnTrabajador(CarpetaEsperada(carpeta), std::move(paso), std::move(alDejarlo));
}
// Waits until every step the clerk stopped waiting for has answered and undone what it left.
void EsperarPasosDejados();
// A step answering 0 or an errno, for the package file's folder: EnDisco.
int PasoEnDisco(std::function<int()> paso, const std::filesystem::path& carpeta = {});
// Called over and over while such a step has not answered: the windows' painting and timers, and of the
// clerk's input only what reaches the status window (its "Cancelar"), since a write transaction may be
// open; tests put their own steps in its place.
std::function<void()>& AlEsperarDisco();

// Whether that look says the folder does not answer: no answer in time, or a failure that is neither
// a missing folder nor one refused to the user (a network disk that times out, an I/O error).
bool CarpetaQueNoResponde(const CarpetaMirada& mirada);
// What the clerk reads of a package folder that does not answer; `diario`: the daily file's folder, whose
// way out is sending the daily file again.
std::string TextoCarpetaNoResponde(const std::filesystem::path& carpeta, const CarpetaMirada& mirada,
                                   bool diario);

// What the package file unit and this one share.
// A folder as text, as the table and the settings keep it.
std::string TextoCarpeta(const std::filesystem::path& c);
bool MismaCarpeta(const std::filesystem::path& a, const std::filesystem::path& b);
// Adds `carpeta` to `carpetas` unless it is there under the same text; AnadirCarpetas, each of `nuevas`.
void AnadirCarpeta(std::vector<std::filesystem::path>& carpetas, const std::filesystem::path& carpeta);
void AnadirCarpetas(std::vector<std::filesystem::path>& carpetas,
                    const std::vector<std::filesystem::path>& nuevas);
// Remembers, in this workstation's settings, a folder it writes a package file of gin `factoria` in.
void RecordarCarpetaEscrita(const std::string& factoria, const std::filesystem::path& carpeta);
// Gives a finished hidden file its own name, never over another file: 0 or the errno.
int DarNombre(const std::filesystem::path& temporal, const std::filesystem::path& final);
// The same, when a file may stand under that name: one of another campaign's never gives way, one of
// this gin file's own only when `sustituir`. Empty when done; otherwise the reason.
std::string NombrarTerminado(const std::filesystem::path& terminado, const std::filesystem::path& final,
                             bool sustituir);
// Whose a package file is, by its header: the IP line carries the campaign and the gin it was made for.
enum class Dueno { Este, Otro, Desconocido };
Dueno DuenoDelFichero(const std::filesystem::path& fichero, const std::string& nombre);
// What the disk says of a package file's name before a question about it or a set-aside, in one step of
// the disk's worker (EnDisco: a slow folder's wait told, and EsperaDetenida when the clerk stops it).
struct FicheroMirado {
    bool Fichero = false;   // a plain file is there
    bool Presente = false;  // anything is there, a link included
    std::string Ajeno;      // TextoFicheroAjeno's refusal
    vexa::Dueno Dueno = vexa::Dueno::Desconocido;
};
FicheroMirado MirarFicheroPaquete(const std::filesystem::path& fichero);
// The folder files of that package go to now: the daily file's, or the configuration's.
std::filesystem::path CarpetaActual(const std::filesystem::path& final);
// Where each package file recorded as made was written is kept in the gin's database (table
// Ficheros_Paquetes), so that every workstation looks for it there, whatever folder this one is
// configured with or can reach; a gin file an earlier program made may not have it yet.
bool HayTablaFicheros();
// The type and number a package file's name stands for, as the table keeps them.
std::pair<vb::Variant, vb::Variant> ClaveFichero(const std::filesystem::path& final);

}  // namespace vexa
