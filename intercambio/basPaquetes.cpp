#include "intercambio/basPaquetes.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ado/Literales.h"
#include "ado/ado.h"
#include "intercambio/basCarpetasPaquetes.h"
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

namespace vexa {

std::vector<std::string> LineasPaquete;
long ErroresPaquete = 0;
long NivelTransaccionPaquete = 0;
bool ModoRehacer = false;
long NumeroPaqueteRehacer = 0;
CabeceraPaquete UltimaCabeceraPaquete;
std::function<void()> RecargarListaPaquetes;
std::function<void(std::string_view)> AlPasoPaquetes;

void PasoPaquetes(std::string_view paso) {
    if (AlPasoPaquetes) AlPasoPaquetes(paso);
}

namespace {

// The package file open for writing: its stream, and the lines not yet handed to its disk. Shared with
// the disk's worker, which closes and removes it itself when the clerk stops waiting for it.
struct FicheroAbierto {
    std::ofstream f;
    std::vector<std::string> pendientes;
    std::size_t bytesPendientes = 0;
    std::atomic<bool> dejado{false};  // the clerk stopped waiting: the worker writes no further line
};
std::shared_ptr<FicheroAbierto> FicheroPaquete;
// Lines go to the disk's worker in runs of about this many bytes: a slow share holds the export once per
// run, told in the status window, rather than at every line.
constexpr std::size_t BytesPorTanda = 256 * 1024;
// The name the open file takes once its run commits, and the name it is written under meanwhile.
std::filesystem::path RutaFinalPaquete;
std::filesystem::path RutaTemporalPaquete;
// The clerk agreed to replace this gin file's own file under the final name (or the daily file is made
// again): only then does the naming take the place of a file already there.
bool SustituirPaquete = false;

// A rename that never takes the place of a file already at `a` (EEXIST): two runs that reach one name
// at once (two campaigns' files sharing the folder) never write over each other. Where the disk cannot
// say so in one step, a hard link (which fails on an existing name) stands in; where it has none either,
// the name is looked at just before.
int RenombrarSinSustituir(const std::filesystem::path& de, const std::filesystem::path& a) {
    if (::renameat2(AT_FDCWD, de.c_str(), AT_FDCWD, a.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int e = errno;
    if (e != EINVAL && e != ENOSYS && e != ENOTSUP) return e;
    if (::link(de.c_str(), a.c_str()) == 0) {
        ::unlink(de.c_str());
        return 0;
    }
    if (errno == EEXIST || errno == ENOENT) return errno;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(a, ec))) return EEXIST;
    std::filesystem::rename(de, a, ec);
    return ec.value();
}

constexpr const char* CorrectoLinea = "          ... CORRECTO";

// The folder a package file is in, as its disk's steps name it.
std::filesystem::path CarpetaDe(const std::filesystem::path& fichero) {
    return fichero.parent_path().empty() ? "." : fichero.parent_path();
}

OperacionesDisco DiscoDelSistema() {
    return {[](std::ostream& f, const std::string& bytes) {
                f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                f.flush();
                return f ? 0 : (errno != 0 ? errno : EIO);
            },
            // A share may take seconds over these: each runs in a worker while the windows stay alive, and
            // the clerk may stop waiting for it (EsperaDetenida).
            [](const std::filesystem::path& r) {
                return PasoEnDisco([r] { return vb::SincronizarEnDisco(r, false); }, CarpetaDe(r));
            },
            [](const std::filesystem::path& de, const std::filesystem::path& a) {
                return PasoEnDisco([de, a] { return RenombrarSinSustituir(de, a); }, CarpetaDe(a));
            },
            [](const std::filesystem::path& r) {
                return PasoEnDisco(
                    [r] {
                        std::error_code ec;
                        std::filesystem::remove(r, ec);
                        return ec.value();
                    },
                    CarpetaDe(r));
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

}  // namespace

void SincronizarCarpeta(const std::filesystem::path& fichero) {
    try {
        PasoEnDisco([carpeta = CarpetaDe(fichero)] { return vb::SincronizarEnDisco(carpeta, true); },
                    CarpetaDe(fichero));
    } catch (const EsperaDetenida&) {
        // The name is given already; the sync goes on in its worker.
    }
}

// Gives a finished hidden file its own name: 0 or the errno.
int DarNombre(const std::filesystem::path& temporal, const std::filesystem::path& final) {
    if (const int e = Disco.Renombrar(temporal, final)) {
        // Another workstation's recovery may have named it between the commit and this rename.
        if (e == ENOENT && EnDisco(CarpetaDe(final), [temporal, final] {
                std::error_code ec;
                return !std::filesystem::exists(temporal, ec) && std::filesystem::is_regular_file(final, ec);
            }))
            return 0;
        return e;
    }
    SincronizarCarpeta(final);
    return 0;
}

namespace {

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

// The same of a plain file only, and nothing of anything else under that name: a step of the disk's
// worker, whose answer this thread reads.
std::optional<std::string> CabeceraSiEsFichero(const std::filesystem::path& fichero) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fichero, ec)) return std::nullopt;
    return CabeceraDelFichero(fichero);
}

Dueno DuenoDeCabecera(const std::optional<std::string>& h, const std::string& nombre) {
    if (nombre.size() < 12 || !h) return Dueno::Desconocido;
    return h->substr(9, 2) == CampanaPaquetes() && h->substr(11, 2) == ValorConfiguracion("Codigo_Factoria")
               ? Dueno::Este
               : Dueno::Otro;
}

std::string TextoAjenoDeCabecera(const std::filesystem::path& fichero, const std::optional<std::string>& h);

}  // namespace

Dueno DuenoDelFichero(const std::filesystem::path& fichero, const std::string& nombre) {
    if (nombre.size() < 12) return Dueno::Desconocido;
    return DuenoDeCabecera(EnDisco(CarpetaDe(fichero), [fichero] { return CabeceraDelFichero(fichero); }),
                           nombre);
}

std::filesystem::path CarpetaActual(const std::filesystem::path& final) {
    if (vb::Mid(final.filename().string(), 2, 2) == "10") return CarpetaFicheroDiario();
    return ValorConfiguracion("Directorio_FicherosIMPEXP");
}

namespace {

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

}  // namespace

bool HayTablaFicheros() {
    return HayTabla("Ficheros_Paquetes");
}

namespace {

// The dates of the packages imported.
bool HayTablaImportados() {
    return HayTabla("Paquetes_Importados");
}

}  // namespace

std::pair<vb::Variant, vb::Variant> ClaveFichero(const std::filesystem::path& final) {
    const std::string nombre = final.filename().string();
    return {vb::Variant(vb::Mid(nombre, 2, 2)),
            vb::Variant(static_cast<std::int32_t>(vb::CLng(vb::Variant(vb::Mid(nombre, 4, 5)))))};
}

namespace {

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
    if (oPaquetes->LeerFila("Tipo_Paquete = ?", {vb::Variant(tipo)}))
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
    oPaquetes->LeerFila("Tipo_Paquete = ?", {vb::Variant(paquete.TipoPaquete)}, true);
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
    if (!EnDisco(CarpetaDe(r), [r] {
            std::error_code ec;
            return std::filesystem::exists(r, ec);
        }))
        return true;
    return MostrarMensaje(104, r.string()) == RespuestaSi;
}

namespace {

// What the disk says of a package file's name and its hidden names before one is written there, in one
// look of the disk's worker.
struct VistaAlCrear {
    bool carpetaConSuNombre = false;
    std::optional<std::filesystem::path> carpetaOculta;  // a folder at one of its hidden names
    std::optional<std::string> cabeceraTerminado;        // a finished one's header, when it is a plain file
    bool terminadoPresente = false;
    std::optional<std::string> cabecera;  // the header of a plain file under its name
    bool existe = false;
    bool carpetaExiste = true;
};

VistaAlCrear MirarAlCrear(const std::filesystem::path& ruta) {
    VistaAlCrear v;
    std::error_code ec;
    v.carpetaConSuNombre = std::filesystem::is_directory(ruta, ec);
    for (const auto& oculto : {RutaEnEscritura(ruta), RutaTerminada(ruta)})
        if (!v.carpetaOculta && std::filesystem::is_directory(oculto, ec)) v.carpetaOculta = oculto;
    v.terminadoPresente = std::filesystem::is_regular_file(RutaTerminada(ruta), ec);
    if (v.terminadoPresente) v.cabeceraTerminado = CabeceraDelFichero(RutaTerminada(ruta));
    v.cabecera = CabeceraSiEsFichero(ruta);
    v.existe = std::filesystem::exists(ruta, ec);
    v.carpetaExiste = ruta.parent_path().empty() || std::filesystem::is_directory(ruta.parent_path(), ec);
    return v;
}

// The file made under a name of this run's own (O_EXCL), and opened: another run writing the same
// package at this moment (another campaign's file sharing the folder) writes under its own.
struct FicheroCreado {
    std::shared_ptr<FicheroAbierto> fichero;
    int codigo = 0;
};

FicheroCreado CrearEnDisco(const std::filesystem::path& temporal) {
    FicheroCreado r;
    errno = 0;
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        r.fichero = std::make_shared<FicheroAbierto>();
        r.fichero->f.open(temporal, std::ios::binary | std::ios::in | std::ios::out);
    }
    if (!r.fichero || !r.fichero->f) {
        r.codigo = errno != 0 ? errno : EIO;
        if (fd >= 0) {
            std::error_code ec;
            std::filesystem::remove(temporal, ec);
        }
        r.fichero.reset();
    }
    return r;
}

}  // namespace

void CrearFicheroPaquete(std::filesystem::path& ruta, bool crear, bool sustituir) {
    if (!crear) return;
    ruta = RutaPaquete(ruta);
    EscribirEstadoProceso(" Se intenta abrir la conexión con el fichero ...", true);
    const VistaAlCrear vista = EnDisco(CarpetaDe(ruta), [ruta] { return MirarAlCrear(ruta); });
    if (vista.carpetaConSuNombre)
        ErrorEnLinea("   Hay una carpeta con el nombre del fichero " + ruta.filename().string() +
                         " en la carpeta " + ruta.parent_path().string() +
                         ": cámbiele el nombre o quítela de allí.",
                     ErrorFicheroExiste, "CrearFicheroPaquete");
    // The file passes through its hidden names first: a folder at one of them would stop it there.
    if (vista.carpetaOculta)
        ErrorEnLinea("   Hay una carpeta con el nombre oculto " + vista.carpetaOculta->filename().string() +
                         " en la carpeta " + ruta.parent_path().string() + ", por el que pasa el fichero " +
                         ruta.filename().string() +
                         " antes de tomar su nombre: quítela de allí o "
                         "cámbiele el nombre.",
                     ErrorFicheroExiste, "CrearFicheroPaquete");
    // Another campaign's file of this gin, left finished and waiting for this same name (the package
    // folder is shared and the numbers start again each campaign): written over, it would be lost.
    // What another run is writing has a name of its own, never opened here.
    if (vista.terminadoPresente &&
        DuenoDeCabecera(vista.cabeceraTerminado, ruta.filename().string()) == Dueno::Otro)
        ErrorEnLinea("   En la carpeta " + ruta.parent_path().string() + " está el fichero oculto " +
                         RutaTerminada(ruta).filename().string() +
                         ", que otro fichero de esta desmotadora (de otra campaña) dejó a la espera de "
                         "tomar el nombre " +
                         ruta.filename().string() +
                         ": no se escribe encima. Abra la ventana de paquetes con el fichero de esa "
                         "campaña, para que lo tome, y saque ese paquete de la carpeta; o indique otra "
                         "carpeta en la configuración de la desmotadora, \"Directorio Ficheros Imp. / "
                         "Exp.\". Después, vuelva a exportar.",
                     ErrorFicheroExiste, "CrearFicheroPaquete");
    // Another campaign's or gin's file under this name is never written over, agreed or not.
    if (const std::string ajeno = TextoAjenoDeCabecera(ruta, vista.cabecera); !ajeno.empty())
        ErrorEnLinea("   " + ajeno, ErrorFicheroExiste, "CrearFicheroPaquete");
    if (vista.existe && !sustituir)
        ErrorEnLinea("   El fichero ya existe.", ErrorFicheroExiste, "CrearFicheroPaquete");
    CerrarFichero();
    if (!vista.carpetaExiste)
        throw vb::ErrorVB(76, "CrearFicheroPaquete",
                          "No existe la carpeta " + ruta.parent_path().string() +
                              " donde se escribe el fichero " + ruta.filename().string() + ".");
    // Remembered before anything is written there: a finished file is looked for where it was written.
    RecordarCarpetaEscrita(vb::Mid(ruta.filename().string(), 11, 2), ruta.parent_path());
    const std::filesystem::path temporal = RutaEnEscritura(ruta, MarcaDeEstaEjecucion());
    // A clerk who stops waiting for the disk leaves nothing: what it made there is removed once it answers.
    const FicheroCreado creado = EnDisco(
        CarpetaDe(ruta), [temporal] { return CrearEnDisco(temporal); },
        [temporal](const FicheroCreado& c) {
            if (!c.fichero) return;
            c.fichero->f.close();
            std::error_code ec;
            std::filesystem::remove(temporal, ec);
        });
    if (!creado.fichero) {
        const int codigo = creado.codigo;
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
    FicheroPaquete = creado.fichero;
    RutaFinalPaquete = ruta;
    RutaTemporalPaquete = temporal;
    SustituirPaquete = sustituir || (ModoRehacer && vb::Mid(ruta.filename().string(), 2, 2) == "10");
    EscribirEstadoProceso(CorrectoLinea, true);
}

struct EscrituraEnCurso {
    std::shared_ptr<FicheroAbierto> fichero;
    std::filesystem::path final, temporal;
    bool sustituir = false;
    std::vector<std::string> lineas;
    long errores = 0, nivel = 0;
    CabeceraPaquete cabecera;
};

std::shared_ptr<EscrituraEnCurso> ApartarEscrituraEnCurso() {
    auto r = std::make_shared<EscrituraEnCurso>();
    r->fichero = std::move(FicheroPaquete);
    r->final = std::exchange(RutaFinalPaquete, {});
    r->temporal = std::exchange(RutaTemporalPaquete, {});
    r->sustituir = std::exchange(SustituirPaquete, false);
    r->lineas = std::exchange(LineasPaquete, {});
    r->errores = std::exchange(ErroresPaquete, 0);
    r->nivel = std::exchange(NivelTransaccionPaquete, 0);
    r->cabecera = std::exchange(UltimaCabeceraPaquete, {});
    return r;
}

void DevolverEscrituraEnCurso(const std::shared_ptr<EscrituraEnCurso>& e) {
    FicheroPaquete = std::move(e->fichero);
    RutaFinalPaquete = e->final;
    RutaTemporalPaquete = e->temporal;
    SustituirPaquete = e->sustituir;
    LineasPaquete = e->lineas;
    ErroresPaquete = e->errores;
    NivelTransaccionPaquete = e->nivel;
    UltimaCabeceraPaquete = e->cabecera;
}

std::filesystem::path RutaEnEscritura(const std::filesystem::path& final, const std::string& ejecucion) {
    return vb::RutaOculta(final, ejecucion.empty() ? "parcial" : ejecucion + ".parcial");
}

std::string MarcaDeEstaEjecucion() {
    static const std::string marca = [] {
        std::random_device azar;
        std::uniform_int_distribution<unsigned> hex(0, 15);
        std::string r = std::to_string(::getpid()) + "-";
        for (int i = 0; i < 12; ++i) r += "0123456789abcdef"[hex(azar)];
        return r;
    }();
    // Each file of the run a name of its own too.
    static unsigned long n = 0;
    return marca + "-" + std::to_string(++n);
}

std::filesystem::path RutaTerminada(const std::filesystem::path& final) {
    return vb::RutaOculta(final, "completo");
}

std::filesystem::path RutaAntigua(const std::filesystem::path& final) {
    return vb::RutaTemporal(final);
}

std::filesystem::path RutaSustituida(const std::filesystem::path& final) {
    return vb::RutaOculta(final, "sustituido");
}

OperacionesDisco& DiscoPaquetes() {
    return Disco;
}

void RestablecerDiscoPaquetes() {
    Disco = DiscoDelSistema();
}

namespace {

// This run's file, as the disk's worker leaves it when the clerk stops waiting: closed and removed once
// the disk answers. This run forgets it meanwhile, so that nothing here waits for that disk again.
std::function<void()> DesecharFichero() {
    return [fichero = FicheroPaquete, temporal = RutaTemporalPaquete] {
        if (fichero) fichero->f.close();
        std::error_code ec;
        if (!temporal.empty()) std::filesystem::remove(temporal, ec);
    };
}

void OlvidarFicheroDejado() {
    FicheroPaquete.reset();
    RutaFinalPaquete.clear();
    RutaTemporalPaquete.clear();
    SustituirPaquete = false;
}

// A step on the disk of the open file before its run commits; a clerk who stops waiting leaves nothing
// of the file (`alDejarlo`, or DesecharFichero), and the run ends with EsperaDetenida.
template <class F>
auto PasoDelFichero(F paso, std::function<void(const std::invoke_result_t<F&>&)> alDejarlo = {}) {
    if (!alDejarlo) alDejarlo = [desechar = DesecharFichero()](const auto&) { desechar(); };
    try {
        return EnDisco(CarpetaDe(RutaFinalPaquete), std::move(paso), std::move(alDejarlo));
    } catch (const EsperaDetenida&) {
        if (FicheroPaquete) FicheroPaquete->dejado = true;
        OlvidarFicheroDejado();
        throw;
    }
}

// A step of the disk's operations (Disco) before the run commits: they wait in their own worker. A clerk who
// stops waiting leaves nothing of the file (`deshacer`, once the disk answers), and the run ends.
template <class F>
int DelSistema(F llamada, std::function<void()> deshacer) {
    try {
        return llamada();
    } catch (const EsperaDetenida& e) {
        e.AlResponder(std::move(deshacer));
        if (FicheroPaquete) FicheroPaquete->dejado = true;
        OlvidarFicheroDejado();
        throw;
    }
}

// The lines kept so far handed to the disk, each through Disco.Escribir: a failure raises the file error.
void VolcarLineasPaquete() {
    const auto fichero = FicheroPaquete;
    if (!fichero || fichero->pendientes.empty()) return;
    auto lineas = std::exchange(fichero->pendientes, {});
    fichero->bytesPendientes = 0;
    const int e = PasoDelFichero([fichero, lineas = std::move(lineas), escribir = Disco.Escribir] {
        for (const std::string& l : lineas) {
            if (fichero->dejado) return ECANCELED;
            errno = 0;
            if (const int e = escribir(fichero->f, l)) return e;
        }
        return 0;
    });
    if (e != 0) throw ErrorAlEscribir("EscribirLineaPaquete", "escribir", RutaFinalPaquete, e);
}

}  // namespace

void TerminarFicheroPaquete() {
    if (!FicheroPaquete)
        throw vb::ErrorVB(52, "TerminarFicheroPaquete", "No hay ningún fichero de paquete abierto.");
    VolcarLineasPaquete();
    int motivo = PasoDelFichero([fichero = FicheroPaquete] {
        errno = 0;
        fichero->f.flush();
        fichero->f.close();
        return fichero->f.fail() ? (errno != 0 ? errno : EIO) : 0;
    });
    const bool escrito = motivo == 0;
    FicheroPaquete.reset();
    const char* accion = "escribir";
    if (escrito)
        motivo = DelSistema([] { return Disco.Sincronizar(RutaTemporalPaquete); }, DesecharFichero());
    if (escrito && motivo == 0) {
        // Whole and on the disk: from now on its hidden name says so, and a later run may name it.
        const std::filesystem::path terminado = RutaTerminada(RutaFinalPaquete);
        const std::filesystem::path temporal = RutaTemporalPaquete;
        motivo = DelSistema([&] { return Disco.Renombrar(temporal, terminado); },
                            // Left by a clerk who stopped waiting, it goes under whichever name it has then:
                            // the finished one only once it is no longer under its own.
                            [temporal, terminado] {
                                std::error_code ec;
                                if (std::filesystem::exists(temporal, ec))
                                    std::filesystem::remove(temporal, ec);
                                else
                                    std::filesystem::remove(terminado, ec);
                            });
        if (motivo == 0) {
            RutaTemporalPaquete = terminado;
            // Holding that hidden name, this run is the only one of any gin file that can still name a
            // file so; another campaign's run that named its own first keeps the name for good, so
            // this run is refused now, before its package is recorded as made.
            const auto cabecera =
                PasoDelFichero([final = RutaFinalPaquete] { return CabeceraSiEsFichero(final); });
            if (const std::string ajeno = TextoAjenoDeCabecera(RutaFinalPaquete, cabecera); !ajeno.empty()) {
                CerrarFichero();
                ErrorEnLinea("   " + ajeno, ErrorFicheroExiste, "TerminarFicheroPaquete");
            }
            // A failure is ignored: the file itself is synced already.
            PasoDelFichero(
                [carpeta = CarpetaDe(terminado)] { return vb::SincronizarEnDisco(carpeta, true); });
        } else if (motivo == EEXIST) {
            // Another run finished a file of that name first (another gin file sharing the folder): its
            // file stays as it is, and this run records nothing.
            const std::filesystem::path final = RutaFinalPaquete;
            CerrarFichero();
            ErrorEnLinea("   Mientras se escribía el fichero " + final.filename().string() +
                             ", otra exportación ha terminado en la carpeta " + final.parent_path().string() +
                             " un fichero con ese mismo nombre (otro fichero de la desmotadora que usa esa "
                             "carpeta): no se escribe encima. Indique una carpeta distinta para cada fichero "
                             "de la desmotadora en su configuración, \"Directorio Ficheros Imp. / Exp.\", y "
                             "vuelva a exportar.",
                         ErrorFicheroExiste, "TerminarFicheroPaquete");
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
    const bool sustituir = SustituirPaquete;
    SustituirPaquete = false;
    return NombrarTerminado(temporal, final, sustituir);
}

namespace {

struct VistaAlNombrar {
    bool terminadoPresente = false;
    bool finalEsFichero = false;
    std::optional<std::string> cabecera;  // of the file under the final name
};

std::string NombrarEnDisco(const std::filesystem::path& terminado, const std::filesystem::path& final,
                           bool sustituir) {
    const auto carpeta = CarpetaDe(final);
    const VistaAlNombrar vista = EnDisco(carpeta, [terminado, final] {
        VistaAlNombrar v;
        std::error_code ec;
        v.terminadoPresente = std::filesystem::exists(terminado, ec);
        v.finalEsFichero = std::filesystem::is_regular_file(final, ec);
        if (v.finalEsFichero) v.cabecera = CabeceraDelFichero(final);
        return v;
    });
    // Another workstation's check named it between the commit and now.
    if (!vista.terminadoPresente && vista.finalEsFichero) return {};
    if (vista.finalEsFichero) {
        if (DuenoDeCabecera(vista.cabecera, final.filename().string()) == Dueno::Otro)
            return "en ella hay otro fichero con ese nombre, de otra campaña";
        // Only the file this gin file's clerk agreed to replace (or the daily file made again) gives way.
        if (!sustituir) return "en ella hay ya otro fichero con ese nombre, que no se escribe encima";
        // The file it replaces steps aside, whole, until the new one has the name: a naming that fails
        // puts it back, and one cut short leaves it where the next look at the folder finds it.
        const std::filesystem::path apartado = RutaSustituida(final);
        if (const int e = Disco.Renombrar(final, apartado))
            return e == EEXIST ? "en ella hay ya otro fichero con ese nombre, que no se escribe encima"
                               : vb::MotivoSistema(e);
        const auto devolver = [&apartado, &final, &carpeta] {
            try {
                PasoEnDisco(
                    [apartado, final] {
                        std::error_code ec;
                        if (std::filesystem::exists(std::filesystem::symlink_status(final, ec))) return 0;
                        return RenombrarSinSustituir(apartado, final);
                    },
                    carpeta);
            } catch (const EsperaDetenida&) {
                // Left aside, whole: the next look at the folder finds it there.
            }
        };
        int e = 0;
        try {
            e = DarNombre(terminado, final);
        } catch (...) {
            devolver();
            throw;
        }
        if (e != 0) {
            devolver();
            return e == EEXIST ? "en ella hay ya otro fichero con ese nombre, que no se escribe encima"
                               : vb::MotivoSistema(e);
        }
        try {
            Disco.Quitar(apartado);
        } catch (const EsperaDetenida&) {
            // The new file has its name; the one it replaced goes once the disk answers.
        }
        return {};
    }
    const int e = DarNombre(terminado, final);
    if (e == EEXIST) return "en ella hay ya otro fichero con ese nombre, que no se escribe encima";
    return vb::MotivoSistema(e);
}

}  // namespace

std::string NombrarTerminado(const std::filesystem::path& terminado, const std::filesystem::path& final,
                             bool sustituir) {
    try {
        return NombrarEnDisco(terminado, final, sustituir);
    } catch (const EsperaDetenida&) {
        // The file is finished under its hidden name, or takes its own name when the disk answers: the
        // next look at the folder names it either way.
        return MotivoEsperaDetenida;
    }
}

std::filesystem::path ConfirmarFicheroPaquete() {
    TerminarFicheroPaquete();
    std::filesystem::path final;
    const std::string motivo = NombrarFicheroPaquete(final);
    if (!motivo.empty()) {
        try {
            PasoEnDisco(
                [terminado = RutaTerminada(final)] {
                    std::error_code ec;
                    std::filesystem::remove(terminado, ec);
                    return 0;
                },
                CarpetaDe(final));
        } catch (const EsperaDetenida&) {
            // Its removal goes on once the disk answers.
        }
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
        if (!HayTablaFicheros()) return;
        // The moment it was made stays: it tells this package from one made again under its number.
        const auto [tipo, numero] = ClaveFichero(final);
        if (ConexionBD->Execute(
                "UPDATE Ficheros_Paquetes SET Carpeta = ?, Nombrado = -1 WHERE Tipo_Paquete = ? "
                "AND Numero_Paquete = ?",
                {vb::Variant(final.parent_path().string()), tipo, numero}) == 0)
            AnotarFichero(final, true);
    } catch (const std::exception&) {
        // Busy or failing: the next look at the package files sees it under its name.
    }
}

void OlvidarFicheroPaquete(const std::string& tipo, long numero) {
    if (!HayTablaFicheros()) return;
    ConexionBD->Execute("DELETE FROM Ficheros_Paquetes WHERE Tipo_Paquete = ? AND Numero_Paquete = ?",
                        {vb::Variant(tipo), vb::Variant(static_cast<std::int32_t>(numero))});
}

vb::Variant MomentoFicheroPaquete(const std::string& tipo, long numero) {
    if (numero <= 0 || !HayTablaFicheros()) return vb::Variant(vb::Null);
    ado::Recordset rs;
    rs.Open("SELECT Fecha_Alta FROM Ficheros_Paquetes WHERE Tipo_Paquete = ? AND Numero_Paquete = ?",
            *ConexionBD, ado::adOpenForwardOnly, ado::adLockReadOnly,
            {vb::Variant(tipo), vb::Variant(static_cast<std::int32_t>(numero))});
    return rs.Eof() ? vb::Variant(vb::Null) : rs.Fields(0).Value();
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

std::string TextoFicheroRechazado(const std::filesystem::path& final, const std::filesystem::path& apartado,
                                  const std::string& motivo, long ultimo) {
    const std::string nombre = final.filename().string();
    const bool diario = vb::Mid(nombre, 2, 2) == "10";
    const std::string queda = TextoQuedaApartado(apartado, motivo);
    return std::string(diario ? "El fichero diario " + nombre + " consta como enviado, pero"
                              : "El paquete " + nombre + " consta como hecho, pero su fichero") +
           " sólo estaba, terminado y sin su nombre, en la carpeta " + final.parent_path().string() +
           ", y su código de seguridad no corresponde a sus líneas con la clave de esta desmotadora (se "
           "cambió después de escrito, o se escribió con otra clave): no toma su nombre y " +
           queda + " " + RehacerFrase(final, ultimo);
}

bool FicheroPaqueteEntero(const std::filesystem::path& fichero, const std::filesystem::path& final) {
    const auto leido = EnDisco(CarpetaDe(fichero), [fichero]() -> std::optional<std::string> {
        std::ifstream in(fichero, std::ios::binary);
        if (!in) return std::nullopt;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    });
    if (!leido) return false;
    const std::string& bytes = *leido;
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

FicheroMirado MirarFicheroPaquete(const std::filesystem::path& fichero) {
    struct Visto {
        bool fichero = false, presente = false;
        std::optional<std::string> cabecera;
    };
    const Visto v = EnDisco(CarpetaDe(fichero), [fichero] {
        Visto r;
        std::error_code ec;
        r.presente = std::filesystem::exists(std::filesystem::symlink_status(fichero, ec));
        r.fichero = std::filesystem::is_regular_file(fichero, ec);
        if (r.fichero) r.cabecera = CabeceraDelFichero(fichero);
        return r;
    });
    FicheroMirado r;
    r.Fichero = v.fichero;
    r.Presente = v.presente;
    r.Ajeno = TextoAjenoDeCabecera(fichero, v.cabecera);
    r.Dueno = DuenoDeCabecera(v.cabecera, fichero.filename().string());
    return r;
}

std::string TextoFicheroAjeno(const std::filesystem::path& fichero) {
    return TextoAjenoDeCabecera(
        fichero, EnDisco(CarpetaDe(fichero), [fichero] { return CabeceraSiEsFichero(fichero); }));
}

namespace {

std::string TextoAjenoDeCabecera(const std::filesystem::path& fichero,
                                 const std::optional<std::string>& cabecera) {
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

}  // namespace

std::filesystem::path CarpetaPaquetes() {
    const std::string carpeta = ValorConfiguracion("Directorio_FicherosIMPEXP");
    if (vb::Trim(carpeta).empty()) throw vb::ErrorVB(76, "CarpetaPaquetes", TextoSinCarpetaPaquetes);
    return carpeta;
}

std::string CampanaPaquetes() {
    return vb::Right(ValorConfiguracion("Campaña"), 2);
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
    if (!FicheroPaquete || !FicheroPaquete->f)
        throw vb::ErrorVB(52, "EscribirLineaPaquete", "No hay ningún fichero de paquete abierto.");
    const std::string l = QuitarNulos(linea);
    std::string bytes = vb::ACp1252(l) + "\r\n";
    FicheroPaquete->bytesPendientes += bytes.size();
    FicheroPaquete->pendientes.push_back(std::move(bytes));
    if (FicheroPaquete->bytesPendientes >= BytesPorTanda) VolcarLineasPaquete();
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
    const auto fichero = std::exchange(FicheroPaquete, nullptr);
    const std::filesystem::path temporal = std::exchange(RutaTemporalPaquete, {});
    const std::filesystem::path final = std::exchange(RutaFinalPaquete, {});
    if (!fichero && temporal.empty()) return;
    try {
        // The lines still kept are never written: the file goes.
        EsperarEnDisco(CarpetaDe(temporal.empty() ? final : temporal), [fichero, temporal] {
            try {
                if (fichero) fichero->f.close();
            } catch (...) {
            }
            std::error_code ec;
            if (!temporal.empty()) std::filesystem::remove(temporal, ec);
        });
    } catch (...) {
        // Stopped waiting: its worker removes it once the disk answers, and a leftover of a program ended
        // before that is removed by the next look at the folder.
    }
}

void CerrarFicheroSeguro() {
    CerrarFichero();
}

bool FicheroPaqueteAbierto() {
    return FicheroPaquete != nullptr;
}

}  // namespace vexa
