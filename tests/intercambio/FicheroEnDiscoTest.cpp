// A package file for the authority is on the disk under its own name exactly when the database records
// its package as made: faults put in the disk's place (write, sync, rename) and a program stopped at
// each step, for a single package, the daily file and its re-make, each followed by the next run; the
// hidden leftovers of the earlier version, named only when found whole, and what is said of them in a
// folder that refuses writing; a finished file looked for where it was written after the package
// folder or the database's folder changed; two workstations of one gin and a folder out of reach, with
// what the clerk is told once; and a database disk that fails before or at the commit.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "PruebaIntercambio.h"
#include "ServidorSmtp.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basFicheroDiario.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/Ficheros.h"
#include "ventanas/Configuracion.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

// The program ends where it stands: nothing after this point runs.
struct ProgramaDetenido {};

// The system's file layer for the database, with every sync refused while `Rechazar` is set (a disk
// that does not confirm what the database wrote at its commit) and every write refused as a full disk
// while `Lleno` is set (the journal's first page, before the commit).
class DiscoDeLaBase {
public:
    DiscoDeLaBase() {
        real_ = sqlite3_vfs_find(nullptr);
        propio_ = *real_;
        propio_.zName = "vexa-disco-de-la-base";
        propio_.xOpen = &Abrir;
        sqlite3_vfs_register(&propio_, 1);
    }
    ~DiscoDeLaBase() {
        Rechazar = false;
        Lleno = false;
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&propio_);
    }
    static inline std::atomic<bool> Rechazar{false};
    static inline std::atomic<bool> Lleno{false};

private:
    static int Abrir(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int banderas, int* salida) {
        const int rc = real_->xOpen(real_, nombre, f, banderas, salida);
        if (rc == SQLITE_OK && f->pMethods) {
            auto& copia = copias_[f->pMethods];
            if (!copia) {
                copia = std::make_unique<sqlite3_io_methods>(*f->pMethods);
                copia->xSync = &Sincronizar;
                copia->xWrite = &Escribir;
                originales_[copia.get()] = f->pMethods;
            }
            f->pMethods = copia.get();
        }
        return rc;
    }
    static int Sincronizar(sqlite3_file* f, int banderas) {
        if (Rechazar) return SQLITE_IOERR_FSYNC;
        return originales_.at(f->pMethods)->xSync(f, banderas);
    }
    static int Escribir(sqlite3_file* f, const void* datos, int bytes, sqlite3_int64 desde) {
        if (Lleno) return SQLITE_FULL;
        return originales_.at(f->pMethods)->xWrite(f, datos, bytes, desde);
    }
    // Static: a connection opened on this layer keeps using it after the test.
    static inline sqlite3_vfs* real_ = nullptr;
    static inline sqlite3_vfs propio_{};
    static inline std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> copias_;
    static inline std::map<const sqlite3_io_methods*, const sqlite3_io_methods*> originales_;
};

class FicheroEnDisco : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        ui->AceptarAvisosSinRespuesta(true);
    }
    void TearDown() override {
        vexa::RestablecerDiscoPaquetes();
        PruebaIntercambio::TearDown();
    }
    // The daily file X1000001.E01 as sent on 15/10 (`antes`) and as a re-make on 16/10 writes it
    // (`nuevo`: its headers carry the day).
    void EnviadoYRehecho(std::string& antes, std::string& nuevo) {
        Empezar();
        ASSERT_TRUE(vexa::ExportarFicheroDiario());
        const auto fichero = Exportacion() / "X1000001.E01";
        antes = Bytes(fichero);
        base.Reloj().Fijar(vb::Fecha(F(16, 10).serial + 10.0 / 24));
        ui->ResponderMsgBox(ventanas::vbYes);
        ASSERT_TRUE(vexa::RehacerFicheroDiario(1));
        nuevo = Bytes(fichero);
        ASSERT_NE(nuevo, antes);
    }
    // One bale not yet sent and a close of 14/10 not yet sent; every counter at 0; no file anywhere.
    void Empezar() {
        for (const char* sql :
             {"DELETE FROM Balas", "DELETE FROM Cierre_del_Dia", "UPDATE Paquetes SET Numero_Paquete=0"})
            vexa::ConexionBD->Execute(sql);
        for (const auto& carpeta : {carpetaPaquetes, Exportacion()}) {
            std::filesystem::remove_all(carpeta);
            std::filesystem::create_directories(carpeta);
        }
        Insertar("Balas", {{"Tren_Desmotado", "1"},
                           {"Numero_Bala", "00001"},
                           {"Tipo_Bala", "0"},
                           {"Peso_Neto", vb::Variant(220L)},
                           {"Turno_Desmotacion", "A"},
                           {"Fecha_Creacion", vb::Variant(F(12, 10))}});
        Insertar("Cierre_del_Dia",
                 {{"Fecha_Cierre", vb::Variant(F(14, 10))}, {"Numero_Paquete_SSCC", vb::Variant(0L)}});
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
    }
    std::string Avisos() {
        std::string r;
        for (const auto& m : ui->Mensajes()) r += m.texto + "\n";
        for (const auto& l : vexa::EstadoProcesoActual().Incorrectas) r += l + "\n";
        return r;
    }
    std::string Mensajes() {
        std::string r;
        for (const auto& m : ui->Mensajes()) r += m.texto + "\n";
        return r;
    }
    // The hidden files left in a folder.
    static std::vector<std::string> Ocultos(const std::filesystem::path& carpeta) {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(carpeta))
            if (e.path().filename().string().front() == '.') r.push_back(e.path().filename().string());
        return r;
    }

    // The renames to a hidden name done for real; the one to the file's own name replaced by `alFinal`.
    static void AlDarNombreFinal(
        std::function<int(const std::filesystem::path&, const std::filesystem::path&)> alFinal) {
        auto& disco = vexa::DiscoPaquetes();
        disco.Renombrar = [real = disco.Renombrar, alFinal](const auto& de, const auto& a) {
            return a.filename().string().front() == '.' ? real(de, a) : alFinal(de, a);
        };
    }
    // The rename to the finished hidden name done, and the program stopped right after it.
    static void DetenerAlTerminar() {
        auto& disco = vexa::DiscoPaquetes();
        disco.Renombrar = [real = disco.Renombrar](const auto& de, const auto& a) -> int {
            const int e = real(de, a);
            if (a.filename().string().front() == '.') throw ProgramaDetenido{};
            return e;
        };
    }
    // The program stopped in the middle of line `n` of the file: half of it reached the disk.
    static void DetenerEnLaLinea(int n) {
        auto& disco = vexa::DiscoPaquetes();
        disco.Escribir = [real = disco.Escribir, n, linea = 0](std::ostream& f,
                                                               const std::string& bytes) mutable {
            if (++linea < n) return real(f, bytes);
            real(f, bytes.substr(0, bytes.size() / 2));
            throw ProgramaDetenido{};
        };
    }
};

std::filesystem::path EnEscritura(const std::filesystem::path& final) {
    return vexa::RutaEnEscritura(final);
}

TEST_F(FicheroEnDisco, ElFicheroExisteCuandoElPaqueteConstaComoHecho) {
    enum class Fallo {
        Ninguno,
        DetenidoMientrasEscribe,
        Sincronizar,
        Terminar,
        DetenidoAntesDelCommit,
        DetenidoTrasTerminarlo,
        Renombrar,
        DetenidoTrasElCommit
    };
    struct Caso {
        const char* nombre;
        Fallo fallo;
        bool consta;  // the counters, the close and the marks advance
        // The hidden name a stopped program leaves the file under: only the finished one is whole. The
        // one being written carries a mark of its run between the name and ".parcial".
        std::filesystem::path (*oculto)(const std::filesystem::path&);
    };
    const std::vector<Caso> casos{
        {"sin fallo", Fallo::Ninguno, true, nullptr},
        {"detenido mientras escribe", Fallo::DetenidoMientrasEscribe, false, EnEscritura},
        {"el disco no confirma lo escrito", Fallo::Sincronizar, false, nullptr},
        {"no se le puede dar el nombre de terminado", Fallo::Terminar, false, nullptr},
        {"detenido antes del commit", Fallo::DetenidoAntesDelCommit, false, EnEscritura},
        {"detenido tras terminarlo, antes del commit", Fallo::DetenidoTrasTerminarlo, false,
         vexa::RutaTerminada},
        {"el nombre final no se puede dar", Fallo::Renombrar, true, nullptr},
        {"detenido tras el commit", Fallo::DetenidoTrasElCommit, true, vexa::RutaTerminada},
    };
    struct Envio {
        const char* nombre;
        std::function<void()> hacer;
        std::function<bool()> consta;
        std::filesystem::path fichero;
        const char* comoRehacer;
    };
    const std::vector<Envio> envios{
        {"paquete de balas", [] { vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()); },
         [this] {
             return Contador("02") == 1 && Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=1") == 1;
         },
         carpetaPaquetes / "X0200001.E01", "\"Borrar\" en la ventana de paquetes"},
        {"fichero diario", [] { vexa::ExportarFicheroDiario(); },
         [this] {
             for (const char* tipo : {"05", "08", "09", "11", "12", "10"})
                 if (Contador(tipo) != 1) return false;
             return Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia") == 1;
         },
         Exportacion() / "X1000001.E01", "(Rehacer envío)"},
    };
    for (const auto& envio : envios) {
        for (const auto& c : casos) {
            const std::string caso = std::string(envio.nombre) + ": " + c.nombre;
            Empezar();
            auto& disco = vexa::DiscoPaquetes();
            if (c.fallo == Fallo::DetenidoMientrasEscribe) DetenerEnLaLinea(2);
            if (c.fallo == Fallo::Sincronizar) disco.Sincronizar = [](const auto&) { return EIO; };
            if (c.fallo == Fallo::Terminar) disco.Renombrar = [](const auto&, const auto&) { return EIO; };
            if (c.fallo == Fallo::DetenidoAntesDelCommit)
                disco.Sincronizar = [](const auto&) -> int { throw ProgramaDetenido{}; };
            if (c.fallo == Fallo::DetenidoTrasTerminarlo) DetenerAlTerminar();
            if (c.fallo == Fallo::Renombrar)
                AlDarNombreFinal([](const auto&, const auto&) { return EISDIR; });
            if (c.fallo == Fallo::DetenidoTrasElCommit)
                AlDarNombreFinal([](const auto&, const auto&) -> int { throw ProgramaDetenido{}; });

            bool detenido = false;
            try {
                envio.hacer();
            } catch (const ProgramaDetenido&) {
                detenido = true;
                // What the database does with a transaction its program left open.
                if (vexa::ConexionBD->NivelTransaccion() > 0) vexa::ConexionBD->RollbackTrans();
            }
            vexa::RestablecerDiscoPaquetes();
            EXPECT_EQ(envio.consta(), c.consta) << caso;
            const bool presente = std::filesystem::is_regular_file(envio.fichero);
            const std::string avisos = Avisos();
            if (!detenido) {
                const bool avisado = avisos.find(envio.fichero.filename().string()) != std::string::npos &&
                                     avisos.find(envio.comoRehacer) != std::string::npos;
                EXPECT_TRUE(presente == c.consta || (c.consta && avisado)) << caso << "\n" << avisos;
                if (c.consta)
                    EXPECT_EQ(avisos.find("No ha podido realizarse"), std::string::npos) << caso << "\n"
                                                                                         << avisos;
                else
                    EXPECT_FALSE(presente) << caso;
                if (!c.consta) {
                    EXPECT_TRUE(Ocultos(envio.fichero.parent_path()).empty())
                        << caso << ": a run that did not commit removes what it wrote";
                }
            } else {
                // A stopped program leaves its file under the hidden name of the step it reached, and
                // nothing under the final one.
                ASSERT_NE(c.oculto, nullptr) << caso;
                const auto ocultos = Ocultos(envio.fichero.parent_path());
                const std::string esperado = c.oculto(envio.fichero).filename().string();
                ASSERT_EQ(ocultos.size(), 1u) << caso;
                if (c.oculto == EnEscritura)
                    EXPECT_TRUE(ocultos[0].rfind("." + envio.fichero.filename().string() + ".", 0) == 0 &&
                                ocultos[0].size() > esperado.size() &&
                                ocultos[0].substr(ocultos[0].size() - 8) == ".parcial")
                        << caso << ": " << ocultos[0];
                else
                    EXPECT_EQ(ocultos[0], esperado) << caso;
                EXPECT_FALSE(presente) << caso;
                if (!c.consta) {
                    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << caso;
                    EXPECT_TRUE(Ocultos(envio.fichero.parent_path()).empty())
                        << caso << ": what no commit recorded is removed";
                }
            }
            const bool sinNombre = c.consta && !presente;

            // The next run gives a file recorded as made its name, and removes one that was not.
            vexa::ReiniciarEstadoProceso();
            ui->OlvidarInteracciones();
            envio.hacer();
            EXPECT_TRUE(envio.consta()) << caso;
            EXPECT_TRUE(std::filesystem::is_regular_file(envio.fichero)) << caso;
            EXPECT_TRUE(Ocultos(envio.fichero.parent_path()).empty()) << caso;
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << caso;
            if (sinNombre && envio.fichero.filename().string().substr(1, 2) == "10") {
                // Naming the daily file was all there was to do: said so, not as a failed sending.
                const std::string mensajes = Mensajes();
                EXPECT_NE(mensajes.find("Se ha dado su nombre al fichero diario X1000001.E01"),
                          std::string::npos)
                    << caso << "\n"
                    << mensajes;
                EXPECT_NE(mensajes.find("No queda nada más por enviar"), std::string::npos) << caso;
                EXPECT_EQ(mensajes.find("No ha podido realizarse"), std::string::npos) << caso;
            }
        }
    }
}

TEST_F(FicheroEnDisco, UnaRepeticionNuncaEstropeaElFicheroQueHabia) {
    const auto fichero = Exportacion() / "X1000001.E01";
    std::string antes, nuevo;
    ASSERT_NO_FATAL_FAILURE(EnviadoYRehecho(antes, nuevo));

    struct Caso {
        const char* nombre;
        std::function<void()> fallo;
        bool detenido;
        bool rehecho;               // the re-make itself gave its file the name
        bool nuevoTrasElSiguiente;  // the re-made file has the name after the next run: it was finished
    };
    auto& disco = vexa::DiscoPaquetes();
    const std::vector<Caso> casos{
        {"sin fallo", [] {}, false, true, true},
        {"detenido mientras escribe la repetición", [] { DetenerEnLaLinea(4); }, true, false, false},
        {"el disco no confirma lo escrito", [&disco] { disco.Sincronizar = [](const auto&) { return EIO; }; },
         false, false, false},
        {"detenido al sincronizar",
         [&disco] { disco.Sincronizar = [](const auto&) -> int { throw ProgramaDetenido{}; }; }, true, false,
         false},
        {"detenido tras terminarla", [] { DetenerAlTerminar(); }, true, false, true},
        {"el nombre final no se puede dar",
         [] { AlDarNombreFinal([](const auto&, const auto&) { return EISDIR; }); }, false, false, true},
        {"detenido al darle el nombre final",
         [] { AlDarNombreFinal([](const auto&, const auto&) -> int { throw ProgramaDetenido{}; }); }, true,
         false, true},
    };
    for (const auto& c : casos) {
        const std::string caso = c.nombre;
        std::ofstream(fichero, std::ios::binary | std::ios::trunc) << antes;
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
        ui->ResponderMsgBox(ventanas::vbYes);
        c.fallo();
        bool detenido = false;
        try {
            vexa::RehacerFicheroDiario(1);
        } catch (const ProgramaDetenido&) {
            detenido = true;
            if (vexa::ConexionBD->NivelTransaccion() > 0) vexa::ConexionBD->RollbackTrans();
            vexa::DesactivarRehacer();
        }
        vexa::RestablecerDiscoPaquetes();
        EXPECT_EQ(detenido, c.detenido) << caso;
        if (!c.rehecho) {
            EXPECT_EQ(Bytes(fichero), antes)
                << caso << ": the file sent stays byte for byte while the re-made one is not whole and named";
        }

        // The next daily-file attempt: a finished re-make takes the name, anything else is removed.
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
        EXPECT_FALSE(vexa::ExportarFicheroDiario()) << caso;
        EXPECT_EQ(Bytes(fichero), c.nuevoTrasElSiguiente ? nuevo : antes) << caso;
        EXPECT_TRUE(Ocultos(Exportacion()).empty()) << caso;
        const std::string mensajes = Mensajes();
        const bool nombrado = c.nuevoTrasElSiguiente && !c.rehecho;
        EXPECT_EQ(mensajes.find("Se ha dado su nombre al fichero diario X1000001.E01") != std::string::npos,
                  nombrado)
            << caso << "\n"
            << mensajes;
        EXPECT_EQ(mensajes.find("No ha podido realizarse el envío.") == std::string::npos, nombrado)
            << caso << "\n"
            << mensajes;
        for (const char* tipo : {"05", "08", "09", "11", "12", "10"})
            EXPECT_EQ(Contador(tipo), 1) << caso << tipo;
        EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 1) << caso;
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << caso;
    }
}

// A re-make stopped while its file was taking the place of the one sent (the one sent already stepped
// aside) leaves the next look at the folder with the file the database records: the re-made one when it
// was finished, the one sent otherwise; nothing hidden stays.
TEST_F(FicheroEnDisco, UnaRepeticionCortadaAlSustituirDejaUnFicheroEntero) {
    const auto fichero = Exportacion() / "X1000001.E01";
    std::string antes, nuevo;
    ASSERT_NO_FATAL_FAILURE(EnviadoYRehecho(antes, nuevo));
    struct Caso {
        const char* nombre;
        bool conNombre, terminado;  // what the stop left: the name given, the re-made file finished
        std::string queda;
    };
    const std::vector<Caso> casos{{"cortada antes de darle el nombre", false, true, nuevo},
                                  {"cortada tras darle el nombre", true, false, nuevo},
                                  {"sólo queda el apartado", false, false, antes}};
    for (const auto& c : casos) {
        const std::string caso = c.nombre;
        std::filesystem::remove(fichero);
        if (c.conNombre) std::ofstream(fichero, std::ios::binary) << nuevo;
        if (c.terminado) std::ofstream(vexa::RutaTerminada(fichero), std::ios::binary) << nuevo;
        std::ofstream(vexa::RutaSustituida(fichero), std::ios::binary) << antes;
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
        EXPECT_FALSE(vexa::ExportarFicheroDiario()) << caso;
        EXPECT_EQ(Bytes(fichero), c.queda) << caso << "\n" << Avisos();
        EXPECT_TRUE(Ocultos(Exportacion()).empty()) << caso;
    }
}

TEST_F(FicheroEnDisco, UnFicheroOcultoDeLaVersionAnteriorSoloTomaSuNombreEntero) {
    // A bale package and a daily file as sent; their bytes are what a whole leftover holds.
    Empezar();
    vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico());
    ASSERT_TRUE(vexa::ExportarFicheroDiario());
    const auto paquete = carpetaPaquetes / "X0200001.E01";
    const auto diario = Exportacion() / "X1000001.E01";
    const std::string balas = Bytes(paquete), dia = Bytes(diario);
    // The last line's security code changed: the lines before it are not those it was made for.
    std::string alterado = dia;
    alterado[alterado.size() - 3] = alterado[alterado.size() - 3] == '0' ? '1' : '0';

    // A folder the clerk may not write in: every rename and removal there is refused.
    enum class Carpeta { Escribible, SoloLectura };
    struct Caso {
        const char* nombre;
        std::filesystem::path final;
        std::string contenido;  // under the earlier version's hidden name
        bool finalPresente;     // the file it stands for is still there (as "anterior")
        bool nombrado;
        bool avisado;  // which file is missing and what to do
        Carpeta carpeta = Carpeta::Escribible;
        bool terminadoTambien = false;  // a finished leftover of the same package beside it
    };
    const std::string sinSp = dia.substr(0, dia.rfind("SP"));
    const std::vector<Caso> casos{
        {"diario entero, sin el fichero", diario, dia, false, true, false},
        {"diario entero, con un fichero anterior", diario, dia, true, true, false},
        {"paquete entero, sin el fichero", paquete, balas, false, true, false},
        {"diario cortado a 126 bytes", diario, dia.substr(0, 126), false, false, true},
        {"diario cortado tras una línea entera, sin SP", diario, sinSp, false, false, true},
        {"diario cortado, con el fichero", diario, dia.substr(0, dia.size() / 2), true, false, false},
        {"diario con un SP que no corresponde", diario, alterado, false, false, true},
        {"diario con el disco sin escribir al final", diario,
         dia.substr(0, dia.size() - 40) + std::string(40, '\0'), false, false, true},
        {"paquete cortado, sin el fichero", paquete, balas.substr(0, 30), false, false, true},
        {"diario entero de un envío que no consta", Exportacion() / "X1000002.E01", dia, false, false, false},
        {"paquete cortado en una carpeta de sólo lectura", paquete, balas.substr(0, 30), false, false, true,
         Carpeta::SoloLectura},
        {"diario cortado en una carpeta de sólo lectura", diario, sinSp, false, false, true,
         Carpeta::SoloLectura},
        {"paquete entero en una carpeta de sólo lectura", paquete, balas, false, false, true,
         Carpeta::SoloLectura},
        {"paquete cortado y terminado a la vez", paquete, balas.substr(0, 30), false, true, false,
         Carpeta::Escribible, true},
        {"paquete cortado y terminado a la vez, en una carpeta de sólo lectura", paquete, balas.substr(0, 30),
         false, false, true, Carpeta::SoloLectura, true},
    };
    for (const auto& c : casos) {
        const std::string caso = c.nombre;
        for (const auto& f : {paquete, diario})
            for (const auto& r : {f, vexa::RutaAntigua(f), vexa::RutaTerminada(f)})
                std::filesystem::remove(r);
        if (c.finalPresente) std::ofstream(c.final, std::ios::binary) << "anterior";
        std::ofstream(vexa::RutaAntigua(c.final), std::ios::binary) << c.contenido;
        if (c.terminadoTambien) std::ofstream(vexa::RutaTerminada(c.final), std::ios::binary) << balas;
        const bool soloLectura = c.carpeta == Carpeta::SoloLectura;
        if (soloLectura) {
            auto& disco = vexa::DiscoPaquetes();
            disco.Renombrar = [](const auto&, const auto&) { return EACCES; };
            disco.Quitar = [](const auto&) { return EACCES; };
        }
        vexa::ReiniciarEstadoProceso();

        const auto r = vexa::RecuperarFicherosPaquete();
        vexa::RestablecerDiscoPaquetes();

        EXPECT_EQ(std::filesystem::exists(vexa::RutaAntigua(c.final)), soloLectura) << caso;
        const bool presente = std::filesystem::is_regular_file(c.final);
        EXPECT_EQ(presente, c.nombrado || c.finalPresente) << caso;
        if (c.nombrado) {
            EXPECT_EQ(Bytes(c.final), c.terminadoTambien ? balas : c.contenido) << caso;
            EXPECT_EQ(r.Nombrados, std::vector<std::filesystem::path>{c.final}) << caso;
        } else if (c.finalPresente) {
            EXPECT_EQ(Bytes(c.final), "anterior") << caso << ": a cut leftover never replaces a file";
        }
        const std::string avisos = Avisos();
        // One text per package: never a second, contradicting one.
        EXPECT_EQ(r.Avisos.size(), c.avisado ? 1u : 0u) << caso << "\n" << avisos;
        if (c.avisado) {
            EXPECT_NE(avisos.find(c.final.filename().string()), std::string::npos) << caso;
            const bool diarioCaso = c.final == diario;
            const bool terminado = c.terminadoTambien || c.contenido == balas;
            if (soloLectura && terminado) {
                // Finished: it only needs the right to take its name.
                EXPECT_NE(avisos.find("Pida permiso de escritura sobre esa carpeta"), std::string::npos)
                    << caso;
                EXPECT_EQ(avisos.find("deshaga"), std::string::npos) << caso << "\n" << avisos;
            } else {
                EXPECT_NE(
                    avisos.find(diarioCaso ? "(Rehacer envío)" : "\"Borrar\" en la ventana de paquetes"),
                    std::string::npos)
                    << caso << "\n"
                    << avisos;
            }
            if (soloLectura) {
                EXPECT_EQ(avisos.find("se ha quitado"), std::string::npos)
                    << caso << ": nothing was removed\n"
                    << avisos;
                EXPECT_NE(avisos.find("Pida permiso de escritura"), std::string::npos) << caso << "\n"
                                                                                       << avisos;
                if (!terminado) {
                    EXPECT_NE(
                        avisos.find("que no se ha podido quitar (no tiene permiso sobre él o su carpeta)"),
                        std::string::npos)
                        << caso << "\n"
                        << avisos;
                }
            }
        }
        EXPECT_EQ(vexa::EstadoProcesoActual().Correctas.empty(), !c.nombrado) << caso;
    }
}

// An earlier version's leftover is known whole by its security code: without the gin's key nobody can
// tell, so the check leaves it as it is (never removed as cut short, never named), and it takes its
// name once the key file is back.
TEST_F(FicheroEnDisco, UnFicheroOcultoDeLaVersionAnteriorSinClaveSeDejaComoEsta) {
    Empezar();
    ASSERT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    const auto paquete = carpetaPaquetes / "X0200001.E01";
    const std::string balas = Bytes(paquete);
    std::filesystem::rename(paquete, vexa::RutaAntigua(paquete));
    {
        comun::VariableEntorno sinClave{"VEXA_CLAVES_SEGURIDAD", ""};
        vexa::ReiniciarEstadoProceso();
        const auto r = vexa::RecuperarFicherosPaquete();
        EXPECT_TRUE(r.Nombrados.empty());
        EXPECT_EQ(Bytes(vexa::RutaAntigua(paquete)), balas);
        EXPECT_FALSE(std::filesystem::exists(paquete));
    }
    vexa::ReiniciarEstadoProceso();
    const auto r = vexa::RecuperarFicherosPaquete();
    EXPECT_EQ(r.Nombrados, std::vector<std::filesystem::path>{paquete});
    EXPECT_EQ(Bytes(paquete), balas);
}

// A finished file a stop left without its name is named only when its security code matches its lines
// under the gin's key: one changed since, or sealed under another key, is set aside under a name nobody
// sends and told by name with the way out, which then makes the package again; without the key it is
// left as it is.
TEST_F(FicheroEnDisco, UnFicheroTerminadoSinNombreSoloLoTomaConSuCodigoDeSeguridad) {
    Empezar();
    ASSERT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    const auto paquete = carpetaPaquetes / "X0200001.E01";
    const auto oculto = vexa::RutaTerminada(paquete);
    const auto apartado = carpetaPaquetes / "Rechazado.X0200001.E01.txt";
    const std::string balas = Bytes(paquete);
    // One figure of the bale's weight changed, its security record left as it was.
    std::string cifra = balas;
    const std::size_t peso = cifra.find("220");
    ASSERT_NE(peso, std::string::npos);
    cifra[peso] = '3';
    // The same lines sealed again under a key whose weights are not the gin's.
    std::string otraClave = balas;
    {
        const auto lineas = LineasBytes(paquete);
        std::vector<std::string> datos;
        for (std::size_t i = 0; i + 1 < lineas.size(); ++i) datos.push_back(vb::DesdeCp1252(lineas[i]));
        datos.emplace_back();
        const std::string& ip = lineas.front();
        vexa::ClaveCodigosSeguridad otra = vexa::TablaPesos();
        for (auto& w : otra.Pesos) w = w % 9 + 1;
        otraClave.replace(otraClave.rfind("SP") + 2, 5,
                          vexa::CodigoSeguridadDatos(otra,
                                                     ip.substr(9, 2) + ip.substr(11, 2) + "02" +
                                                         ip.substr(4, 5) + vexa::FinClaveSeguridadPaquete,
                                                     datos));
        ASSERT_NE(otraClave, balas);
    }
    std::filesystem::remove(paquete);
    struct Caso {
        const char* nombre;
        std::string contenido;
        bool conClave;
        bool nombrado;
    };
    const std::vector<Caso> casos{{"entero", balas, true, true},
                                  {"entero, sin la clave", balas, false, false},
                                  {"con una cifra cambiada", cifra, true, false},
                                  {"sellado con otra clave", otraClave, true, false}};
    for (const auto& c : casos) {
        const std::string caso = c.nombre;
        for (const auto& f : {paquete, oculto, apartado}) std::filesystem::remove(f);
        std::ofstream(oculto, std::ios::binary) << c.contenido;
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
        vexa::RecuperacionPaquetes r;
        {
            std::optional<comun::VariableEntorno> sinClave;
            if (!c.conClave) sinClave.emplace("VEXA_CLAVES_SEGURIDAD", "");
            r = vexa::RecuperarFicherosPaquete();
        }
        EXPECT_EQ(std::filesystem::exists(paquete), c.nombrado) << caso;
        if (c.nombrado) {
            EXPECT_EQ(Bytes(paquete), balas) << caso;
            EXPECT_TRUE(r.Avisos.empty()) << caso << "\n" << Avisos();
            continue;
        }
        if (!c.conClave) {
            EXPECT_EQ(Bytes(oculto), c.contenido) << caso << ": left for a check that can tell";
            EXPECT_TRUE(r.Avisos.empty()) << caso << "\n" << Avisos();
            continue;
        }
        EXPECT_FALSE(std::filesystem::exists(oculto)) << caso;
        EXPECT_EQ(Bytes(apartado), c.contenido) << caso << ": kept, never sent";
        ASSERT_EQ(r.Avisos.size(), 1u) << caso << "\n" << Avisos();
        EXPECT_EQ(
            r.Avisos[0],
            "El paquete X0200001.E01 consta como hecho, pero su fichero sólo estaba, terminado y sin su "
            "nombre, en la carpeta " +
                carpetaPaquetes.string() +
                ", y su código de seguridad no corresponde a sus líneas con la clave de esta desmotadora "
                "(se cambió después de escrito, o se escribió con otra clave): no toma su nombre y queda "
                "apartado en esa carpeta con el nombre Rechazado.X0200001.E01.txt, que no se envía. "
                "Deshaga el paquete con \"Borrar\" en la ventana de paquetes y expórtelo de nuevo.")
            << caso;
        // Told once: the next check finds nothing more to say.
        vexa::ReiniciarEstadoProceso();
        EXPECT_TRUE(vexa::RecuperarFicherosPaquete().Avisos.empty()) << caso;
    }
    // The way out: the package undone and exported again carries the bale in a file of its own.
    ASSERT_TRUE(vexa::DeshacerPaquete("02", 0, false));
    ASSERT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    EXPECT_EQ(Bytes(paquete), balas);
    EXPECT_EQ(Bytes(apartado), otraClave);
}

// A finished hidden file of a package beside the package's own file under its name, whose security code
// does not match its lines (forged, or changed after it was written): set aside under a name nobody sends,
// the named file untouched, and the clerk told once where it went.
TEST_F(FicheroEnDisco, UnFicheroOcultoFalsoJuntoAlSuyoSeApartaYSeDice) {
    Empezar();
    ASSERT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    const auto paquete = carpetaPaquetes / "X0200001.E01";
    const auto oculto = vexa::RutaTerminada(paquete);
    const auto apartado = carpetaPaquetes / "Rechazado.X0200001.E01.txt";
    const std::string balas = Bytes(paquete);
    std::string falso = balas;
    const std::size_t peso = falso.find("220");
    ASSERT_NE(peso, std::string::npos);
    falso[peso] = '3';
    std::ofstream(oculto, std::ios::binary) << falso;
    vexa::ReiniciarEstadoProceso();
    const auto r = vexa::RecuperarFicherosPaquete();
    EXPECT_EQ(Bytes(paquete), balas);
    EXPECT_FALSE(std::filesystem::exists(oculto));
    EXPECT_EQ(Bytes(apartado), falso);
    ASSERT_EQ(r.Avisos.size(), 1u) << Avisos();
    EXPECT_EQ(r.Avisos[0],
              "En la carpeta " + carpetaPaquetes.string() +
                  " había, terminado y sin su nombre, otro fichero del paquete X0200001.E01 cuyo "
                  "código de seguridad no corresponde a sus líneas con la clave de esta desmotadora "
                  "(se cambió después de escrito, o se escribió con otra clave): no toma su nombre "
                  "y queda apartado en esa carpeta con el nombre Rechazado.X0200001.E01.txt, que no "
                  "se envía. El fichero X0200001.E01 que está con su nombre en la carpeta " +
                  carpetaPaquetes.string() + " sigue como estaba.");
    const auto& incorrectas = vexa::EstadoProcesoActual().Incorrectas;
    EXPECT_NE(std::find(incorrectas.begin(), incorrectas.end(), "   " + r.Avisos[0]), incorrectas.end());
    // Told once.
    vexa::ReiniciarEstadoProceso();
    EXPECT_TRUE(vexa::RecuperarFicherosPaquete().Avisos.empty()) << Avisos();
    EXPECT_EQ(Bytes(paquete), balas);
}

// On a slow share a step of the export's own writes keeps the windows painting until it answers. The
// step is held here by a pipe that has no writer yet (its sync opens it, and waits); the painting's third
// turn gives it one, and the step's own answer comes back.
TEST_F(FicheroEnDisco, UnPasoLentoEnElDiscoDejaPintarLasVentanas) {
    const auto tubo = carpetaPaquetes / "lento";
    ASSERT_EQ(::mkfifo(tubo.c_str(), 0600), 0);
    int vueltas = 0, escritor = -1;
    const auto pintar = vexa::AlEsperarDisco();
    vexa::AlEsperarDisco() = [&] {
        if (++vueltas >= 3 && escritor < 0) escritor = ::open(tubo.c_str(), O_WRONLY | O_NONBLOCK);
    };
    const int r = vexa::DiscoPaquetes().Sincronizar(tubo);
    vexa::AlEsperarDisco() = pintar;
    if (escritor >= 0) ::close(escritor);
    EXPECT_GE(vueltas, 3);
    EXPECT_EQ(r, EINVAL) << "a pipe cannot be synced";
}

// A step of the disk held until the test lets it go: a share that answers late, whatever the clock says.
struct PasoRetenido {
    std::promise<void> suelta;
    std::shared_future<void> soltada = suelta.get_future().share();
    std::atomic<bool> alcanzado{false};
    std::atomic<bool> soltado{false};
    void Esperar() {
        alcanzado = true;
        soltada.wait();
    }
    void Soltar() {
        if (!soltado.exchange(true)) suelta.set_value();
    }
};

// A step on a slow share whose wait was told, and which then fails, ends the wait's line with its failure
// (an errno it answered, or its exception), never with "ha respondido."; one that answers well still does.
TEST_F(FicheroEnDisco, UnPasoQueFallaTrasDecirseSuEsperaDiceSuFallo) {
    const auto espera = vexa::EsperaCarpetasPaquetes();
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);
    const auto pintar = vexa::AlEsperarDisco();
    struct Caso {
        const char* nombre;
        std::function<int()> paso;  // holds until the wait is told
        std::string fin;
    };
    auto retenido = std::make_shared<PasoRetenido>();
    vexa::AlEsperarDisco() = [&] {
        if (vexa::EstadoProcesoActual().Esperando) retenido->Soltar();
    };
    const std::vector<Caso> casos{
        {"responde", [] { return 0; }, "          ... ha respondido."},
        {"disco lleno", [] { return ENOSPC; },
         "          ... ha fallado: " + vb::MotivoSistema(ENOSPC) + "."},
        {"excepción", []() -> int { throw vb::ErrorVB(53, "Paso", "No se encontró el fichero"); },
         "          ... ha fallado: No se encontró el fichero."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        retenido = std::make_shared<PasoRetenido>();
        vexa::ReiniciarEstadoProceso();
        int r = -1;
        try {
            r = vexa::PasoEnDisco(
                [retenido = retenido, paso = c.paso] {
                    retenido->Esperar();
                    return paso();
                },
                carpetaPaquetes);
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, 53);
        }
        const auto& correctas = vexa::EstadoProcesoActual().Correctas;
        ASSERT_GE(correctas.size(), 2u);
        EXPECT_EQ(correctas.back(), c.fin) << ::testing::PrintToString(correctas);
        EXPECT_EQ(std::count(correctas.begin(), correctas.end(), "          ... ha respondido."),
                  c.fin == "          ... ha respondido." ? 1 : 0);
        if (std::string(c.nombre) == "disco lleno") EXPECT_EQ(r, ENOSPC);
    }
    vexa::AlEsperarDisco() = pintar;
    vexa::EsperaCarpetasPaquetes() = espera;
}

// On a share that answers late, each step of the export's own writes (its lines, their sync, its finished
// name before the commit, its own name after it) is waited for with the windows alive: the wait is told
// in the status window, whose button reads "Cancelar", and meanwhile the clerk's input reaches that
// window only. A step that answers ends in the package made. A clerk who stops waiting before the commit
// gets nothing recorded, the file it was writing removed once the disk answers and never under its
// name, and the reason in plain words; one who stops while the file takes its name after the commit is
// told the package is made, and the file has its name once the disk answers. The next run then does
// what is left, or makes it.
TEST_F(FicheroEnDisco, UnDiscoLentoSeEsperaConLaVentanaVivaYSePuedeDejarDeEsperar) {
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Paquetes", "SegundosEsperaCarpetas", "60");
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);
    vexa::InstalarVentanaEstadoProceso();
    enum class Paso { Escribir, Sincronizar, Terminar, Nombrar };
    struct Caso {
        const char* nombre;
        Paso paso;
        bool dejar;   // the clerk stops waiting (Esc in the status window)
        bool consta;  // recorded as made
    };
    const Caso casos[] = {
        {"una línea que tarda", Paso::Escribir, false, true},
        {"se deja de esperar a una línea", Paso::Escribir, true, false},
        {"la sincronización que tarda", Paso::Sincronizar, false, true},
        {"se deja de esperar a la sincronización", Paso::Sincronizar, true, false},
        {"el nombre de terminado que tarda", Paso::Terminar, false, true},
        {"se deja de esperar al nombre de terminado", Paso::Terminar, true, false},
        {"el nombre propio que tarda", Paso::Nombrar, false, true},
        {"se deja de esperar al nombre propio", Paso::Nombrar, true, true},
    };
    struct Envio {
        const char* nombre;
        std::function<void()> hacer;
        std::function<bool()> consta;
        std::filesystem::path fichero;
        const char* nadaRegistrado;
    };
    const std::vector<Envio> envios{
        {"paquete de balas", [] { vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()); },
         [this] {
             return Contador("02") == 1 && Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=1") == 1;
         },
         carpetaPaquetes / "X0200001.E01",
         "El paquete X0200001.E01 no queda registrado y no se ha enviado nada."},
        {"fichero diario", [] { vexa::ExportarFicheroDiario(); },
         [this] {
             for (const char* tipo : {"05", "08", "09", "11", "12", "10"})
                 if (Contador(tipo) != 1) return false;
             return Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia") == 1;
         },
         Exportacion() / "X1000001.E01",
         "El fichero diario X1000001.E01 no queda registrado como enviado y no se ha enviado nada."},
    };
    // Another window the clerk clicks while the disk is waited for.
    QPushButton otra(QStringLiteral("Otra"));
    otra.show();
    int pulsada = 0;
    QObject::connect(&otra, &QPushButton::clicked, [&pulsada] { ++pulsada; });
    const auto clic = [](QWidget& w, QEvent::Type tipo) {
        QCoreApplication::postEvent(&w, new QMouseEvent(tipo, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    };
    const auto pintar = vexa::AlEsperarDisco();
    for (const auto& envio : envios) {
        for (const auto& c : casos) {
            const std::string caso = std::string(envio.nombre) + ": " + c.nombre;
            SCOPED_TRACE(caso);
            Empezar();
            const auto carpeta = envio.fichero.parent_path();
            auto retenido = std::make_shared<PasoRetenido>();
            auto& disco = vexa::DiscoPaquetes();
            switch (c.paso) {
                case Paso::Escribir:
                    disco.Escribir = [real = disco.Escribir, retenido, n = 0](std::ostream& f,
                                                                              const std::string& b) mutable {
                        if (++n == 2) retenido->Esperar();
                        return real(f, b);
                    };
                    break;
                // The system's own operation, held in the worker it waits in.
                case Paso::Sincronizar:
                    disco.Sincronizar = [real = disco.Sincronizar, retenido](const std::filesystem::path& r) {
                        return vexa::PasoEnDisco(
                            [real, retenido, r] {
                                retenido->Esperar();
                                return real(r);
                            },
                            r.parent_path());
                    };
                    break;
                case Paso::Terminar:
                case Paso::Nombrar:
                    disco.Renombrar = [real = disco.Renombrar, retenido, oculto = c.paso == Paso::Terminar](
                                          const std::filesystem::path& de, const std::filesystem::path& a) {
                        if ((a.filename().string().front() == '.') != oculto) return real(de, a);
                        return vexa::PasoEnDisco(
                            [real, retenido, de, a] {
                                retenido->Esperar();
                                return real(de, a);
                            },
                            a.parent_path());
                    };
                    break;
            }
            bool dicha = false;
            std::string boton;
            int vueltas = 0;
            vexa::AlEsperarDisco() = [&] {
                ++vueltas;
                if (!dicha && retenido->alcanzado && vexa::EstadoProcesoActual().Esperando) {
                    dicha = true;
                    boton = vexa::VentanaEstadoProceso()->cmdAceptar->text().toStdString();
                    clic(otra, QEvent::MouseButtonPress);
                    clic(otra, QEvent::MouseButtonRelease);
                    if (c.dejar)
                        QCoreApplication::postEvent(vexa::VentanaEstadoProceso(),
                                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape,
                                                                  Qt::NoModifier, QStringLiteral("\x1b")));
                    else
                        retenido->Soltar();
                }
                pintar();
            };
            envio.hacer();
            vexa::AlEsperarDisco() = pintar;
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
            // The disk answers now; what the stopped step left is undone by its worker.
            retenido->Soltar();
            vexa::EsperarPasosDejados();
            vexa::RestablecerDiscoPaquetes();

            EXPECT_TRUE(dicha) << ::testing::PrintToString(vexa::EstadoProcesoActual().Correctas);
            EXPECT_GE(vueltas, 1);
            EXPECT_EQ(boton, "Cancelar");
            EXPECT_EQ(pulsada, 0) << "no other window takes the clerk's input while the disk is waited for";
            const auto& correctas = vexa::EstadoProcesoActual().Correctas;
            EXPECT_NE(std::find(correctas.begin(), correctas.end(),
                                " La carpeta " + carpeta.string() +
                                    " tarda en responder: se le espera (pulse \"Cancelar\" para dejar de "
                                    "esperar) ..."),
                      correctas.end());
            EXPECT_NE(std::find(correctas.begin(), correctas.end(),
                                c.dejar ? "          ... se dejó de esperar a ella."
                                        : "          ... ha respondido."),
                      correctas.end());
            EXPECT_EQ(envio.consta(), c.consta);
            const std::string avisos = Avisos();
            if (c.dejar && !c.consta) {
                EXPECT_NE(avisos.find("Se dejó de esperar a la carpeta " + carpeta.string() +
                                      ", que aún no había respondido."),
                          std::string::npos)
                    << avisos;
                EXPECT_NE(avisos.find(envio.nadaRegistrado), std::string::npos) << avisos;
                EXPECT_EQ(avisos.find("ERROR"), std::string::npos) << avisos;
                EXPECT_FALSE(std::filesystem::exists(envio.fichero));
            } else if (c.dejar) {
                EXPECT_NE(avisos.find("se dejó de esperar a ella, que no respondía"), std::string::npos)
                    << avisos;
            }
            if (c.consta) EXPECT_TRUE(std::filesystem::is_regular_file(envio.fichero)) << avisos;
            EXPECT_TRUE(Ocultos(carpeta).empty()) << ::testing::PrintToString(Ocultos(carpeta));

            // The next run, on a disk that answers at once.
            vexa::ReiniciarEstadoProceso();
            ui->OlvidarInteracciones();
            envio.hacer();
            EXPECT_TRUE(envio.consta()) << Avisos();
            EXPECT_TRUE(std::filesystem::is_regular_file(envio.fichero));
            EXPECT_TRUE(Ocultos(carpeta).empty());
        }
    }
    // Outside a wait, a click on that window is taken as ever.
    clic(otra, QEvent::MouseButtonPress);
    clic(otra, QEvent::MouseButtonRelease);
    QCoreApplication::processEvents();
    EXPECT_EQ(pulsada, 1);
}

// A clerk at the keyboard: the wait takes the keyboard to the status window's "Cancelar", so the Esc he
// presses where the focus stood (the window he started the export from) stops the wait; nothing is
// recorded and no file is left under the package's name.
TEST_F(FicheroEnDisco, ElEscDelTecladoDejaDeEsperarDondeQuieraQueEstuvieraElFoco) {
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Paquetes", "SegundosEsperaCarpetas", "60");
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);
    vexa::InstalarVentanaEstadoProceso();
    Empezar();
    QLineEdit paquetes;
    paquetes.show();
    paquetes.activateWindow();
    paquetes.setFocus();
    QCoreApplication::processEvents();
    auto retenido = std::make_shared<PasoRetenido>();
    auto& disco = vexa::DiscoPaquetes();
    disco.Escribir = [real = disco.Escribir, retenido, n = 0](std::ostream& f, const std::string& b) mutable {
        if (++n == 2) retenido->Esperar();
        return real(f, b);
    };
    bool pulsada = false;
    QWidget *foco = nullptr, *activa = nullptr;
    const auto pintar = vexa::AlEsperarDisco();
    vexa::AlEsperarDisco() = [&] {
        pintar();
        if (pulsada || !retenido->alcanzado || !vexa::EstadoProcesoActual().Esperando) return;
        pulsada = true;
        activa = QApplication::activeWindow();
        foco = QApplication::focusWidget();
        QCoreApplication::postEvent(
            foco ? foco : &paquetes,
            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")));
    };
    vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico());
    vexa::AlEsperarDisco() = pintar;
    retenido->Soltar();
    vexa::EsperarPasosDejados();
    vexa::RestablecerDiscoPaquetes();

    ASSERT_TRUE(pulsada);
    EXPECT_EQ(activa, vexa::VentanaEstadoProceso());
    EXPECT_EQ(foco, vexa::VentanaEstadoProceso()->cmdAceptar);
    const auto& correctas = vexa::EstadoProcesoActual().Correctas;
    EXPECT_NE(std::find(correctas.begin(), correctas.end(), "          ... se dejó de esperar a ella."),
              correctas.end());
    EXPECT_EQ(Contador("02"), 0);
    EXPECT_FALSE(std::filesystem::exists(carpetaPaquetes / "X0200001.E01"));
}

// What follows a process waits as its disk steps do, the windows alive: the copy of the status window's
// lines to the package folder, the read of the file a mail takes and the mail server's answer. The wait is
// told in the status window, whose button reads "Cancelar" and answers the clerk's click while no other
// window takes his input nor "Copiar" starts again. One that answers ends as ever. A clerk who stops waiting
// gets no file, under its name or hidden, and a mail told as not sent, never as sent, with no error window;
// what he is told to do then succeeds.
TEST_F(FicheroEnDisco, LoQueSigueAlProcesoEsperaConLaVentanaVivaYSePuedeDejarDeEsperar) {
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Paquetes", "SegundosEsperaCarpetas", "60");
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Correo", "Servidor", "127.0.0.1");
    const auto espera = vexa::EsperaCarpetasPaquetes();
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);
    enum class Acto { Copiar, LeerAdjunto, Enviar };
    struct Caso {
        const char* nombre;
        Acto acto;
        bool dejar;  // the clerk clicks "Cancelar"
    };
    const Caso casos[] = {
        {"la copia de las líneas que tarda", Acto::Copiar, false},
        {"se deja de esperar a la copia de las líneas", Acto::Copiar, true},
        {"el fichero del correo que tarda en leerse", Acto::LeerAdjunto, false},
        {"se deja de esperar a la lectura del fichero del correo", Acto::LeerAdjunto, true},
        {"el servidor de correo que tarda", Acto::Enviar, false},
        {"se deja de esperar al servidor de correo", Acto::Enviar, true},
    };
    const auto puerto = [](int p) {
        ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Correo", "Puerto", std::to_string(p));
    };
    QPushButton otra(QStringLiteral("Otra"));
    otra.show();
    int pulsada = 0;
    QObject::connect(&otra, &QPushButton::clicked, [&pulsada] { ++pulsada; });
    const auto clic = [](QWidget& w) {
        for (const auto tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(&w, new QMouseEvent(tipo, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    };
    const auto errorMostrado = [this] {
        const auto& i = ui->Interacciones();
        return std::any_of(i.begin(), i.end(), [](const ventanas::Interaccion& x) {
            return x.tipo == ventanas::TipoInteraccion::Modal && x.texto == "frmError";
        });
    };
    const std::string sello = "15102023100000";
    const auto correctos = carpetaPaquetes / ("SucesosCorrectos" + sello + ".txt");
    const auto incorrectos = carpetaPaquetes / ("sucesosIncorrectos" + sello + ".txt");
    const auto adjunto = carpetaPaquetes / "X1000001.E01";
    const auto pintar = vexa::AlEsperarDisco();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Empezar();
        CerrarEstadoProceso();
        vexa::InstalarVentanaEstadoProceso();
        vexa::ConexionBD->Execute(
            "UPDATE Configuracion_VEXA_Desmotadora SET Envio_E_Mail_Automatico=?, "
            "E_Mail_Paquetes='sscc@ejemplo.es'",
            {vb::Variant(c.acto == Acto::Enviar ? -1L : 0L)});
        Configurar();
        auto retenido = std::make_shared<PasoRetenido>();
        std::function<bool()> alcanzado = [retenido] { return retenido->alcanzado.load(); };
        std::function<void()> soltar = [retenido] { retenido->Soltar(); };
        std::optional<ServidorSmtp> smtp;
        const auto leido = std::make_shared<bool>(false);  // the pipe has had its writer
        std::string esperado;                              // what the status window says it waits for
        std::function<void()> hacer;
        bool enviado = false, detenido = false;
        std::optional<std::vector<std::string>> lineas;  // the status window's good lines at its end
        std::string motivo;
        switch (c.acto) {
            case Acto::Copiar: {
                vexa::EscribirEstadoProceso("bien", true);
                vexa::EscribirEstadoProceso("mal", false);
                vexa::FinalizarEstadoProceso();
                auto& disco = vexa::DiscoPaquetes();
                disco.Escribir = [real = disco.Escribir, retenido](std::ostream& f, const std::string& b) {
                    retenido->Esperar();
                    return real(f, b);
                };
                esperado = "La carpeta " + carpetaPaquetes.string();
                // A copy made closes the window, its lines with it: they are read while its box is shown.
                if (!c.dejar)
                    ui->ResponderMsgBox(ventanas::vbOK,
                                        [&lineas] { lineas = vexa::EstadoProcesoActual().Correctas; });
                hacer = [] { vexa::VentanaEstadoProceso()->cmdCopiar->click(); };
                break;
            }
            case Acto::LeerAdjunto:
                // A pipe with no writer: its read waits until the test opens one, writes and closes it.
                ASSERT_EQ(::mkfifo(adjunto.c_str(), 0600), 0);
                alcanzado = [] { return true; };
                soltar = [adjunto, hecho = leido] {
                    if (*hecho) return;
                    const int w = ::open(adjunto.c_str(), O_WRONLY | O_NONBLOCK);
                    if (w < 0) return;  // its reader has not opened it yet
                    (void)!::write(w, "IP10\r\n", 6);
                    ::close(w);
                    *hecho = true;
                };
                if (!c.dejar) {
                    smtp.emplace();
                    puerto(smtp->Puerto());
                } else {
                    puerto(1);  // nothing listens there: a sending that went on would fail, not hang
                }
                esperado = "La carpeta " + carpetaPaquetes.string();
                hacer = [&] {
                    enviado = vexa::EnviarMensajeMAPI(adjunto, "orv@ejemplo.es", false, "", "Texto", &motivo,
                                                      &detenido);
                };
                break;
            case Acto::Enviar:
                smtp.emplace(false, false, retenido->soltada);
                puerto(smtp->Puerto());
                alcanzado = [&smtp] { return smtp->Conectado.load(); };
                esperado = "El servidor de correo 127.0.0.1:" + std::to_string(smtp->Puerto());
                hacer = [&] { enviado = vexa::ExportarFicheroDiario(); };
                break;
        }
        bool dicha = false, copiarVivo = true;
        std::string boton;
        int vueltas = 0;
        vexa::AlEsperarDisco() = [&] {
            ++vueltas;
            if (dicha && !c.dejar) soltar();
            if (!dicha && alcanzado() && vexa::EstadoProcesoActual().Esperando) {
                dicha = true;
                auto* estado = vexa::VentanaEstadoProceso();
                boton = estado->cmdAceptar->text().toStdString();
                copiarVivo = estado->cmdCopiar->isEnabled();
                clic(otra);
                if (c.dejar)
                    clic(*estado->cmdAceptar);
                else
                    soltar();
            }
            pintar();
        };
        hacer();
        vexa::AlEsperarDisco() = pintar;
        // The disk, or the server, answers now; a stopped step's worker ends.
        if (c.acto == Acto::LeerAdjunto)
            while (!*leido) {
                soltar();
                std::this_thread::yield();
            }
        retenido->Soltar();
        vexa::EsperarPasosDejados();
        vexa::RestablecerDiscoPaquetes();

        EXPECT_TRUE(dicha) << ::testing::PrintToString(vexa::EstadoProcesoActual().Correctas);
        EXPECT_GE(vueltas, 1);
        EXPECT_EQ(boton, "Cancelar");
        EXPECT_FALSE(copiarVivo) << "\"Copiar\" waits for the end of the wait";
        EXPECT_EQ(pulsada, 0) << "no other window takes the clerk's input while waiting";
        const auto correctas = lineas.value_or(vexa::EstadoProcesoActual().Correctas);
        const auto& incorrectas = vexa::EstadoProcesoActual().Incorrectas;
        const auto tiene = [](const std::vector<std::string>& v, const std::string& l) {
            return std::find(v.begin(), v.end(), l) != v.end();
        };
        EXPECT_TRUE(
            tiene(correctas, " " + esperado +
                                 " tarda en responder: se le espera (pulse \"Cancelar\" para dejar de "
                                 "esperar) ..."))
            << ::testing::PrintToString(correctas);
        const char* fin = !c.dejar                 ? "          ... ha respondido."
                          : c.acto == Acto::Enviar ? "          ... se dejó de esperar a él."
                                                   : "          ... se dejó de esperar a ella.";
        EXPECT_TRUE(tiene(correctas, fin)) << ::testing::PrintToString(correctas);
        EXPECT_FALSE(errorMostrado()) << "a wait stopped, or answered, is no error";
        EXPECT_TRUE(Ocultos(carpetaPaquetes).empty()) << ::testing::PrintToString(Ocultos(carpetaPaquetes));
        const std::string detenida =
            (c.acto == Acto::Enviar
                 ? "Se dejó de esperar al servidor de correo 127.0.0.1:" + std::to_string(smtp->Puerto())
                 : "Se dejó de esperar a la carpeta " + carpetaPaquetes.string()) +
            ", que no respondía.";

        switch (c.acto) {
            case Acto::Copiar: {
                auto* estado = vexa::VentanaEstadoProceso();
                if (!c.dejar) {
                    EXPECT_EQ(Bytes(correctos), "bien\r\n");
                    EXPECT_EQ(Bytes(incorrectos), "mal\r\n");
                    EXPECT_EQ(Mensajes(), "Han sido creados los ficheros: " + correctos.string() + " y " +
                                              incorrectos.string() + ".\n");
                    EXPECT_TRUE(estado == nullptr || !estado->isVisible());
                    break;
                }
                EXPECT_FALSE(std::filesystem::exists(correctos));
                EXPECT_FALSE(std::filesystem::exists(incorrectos));
                EXPECT_EQ(Mensajes(),
                          detenida + " No se han creado los ficheros " + correctos.filename().string() +
                              " y " + incorrectos.filename().string() +
                              ": cuando este puesto llegue a ella, vuelva a pulsar \"Copiar\".\n");
                // The window stays with its lines, its buttons as the end of its process left them.
                ASSERT_NE(estado, nullptr);
                ASSERT_TRUE(estado->isVisible());
                EXPECT_EQ(estado->caja1->item(0)->text().toStdString(), "bien");
                EXPECT_EQ(estado->cmdAceptar->text().toStdString(), "Aceptar");
                EXPECT_TRUE(estado->cmdAceptar->isEnabled());
                ASSERT_TRUE(estado->cmdCopiar->isEnabled());
                // "Copiar" again, the folder answering at once.
                ui->OlvidarInteracciones();
                estado->cmdCopiar->click();
                EXPECT_EQ(Bytes(correctos).rfind("bien\r\n", 0), 0u) << Bytes(correctos);
                EXPECT_EQ(Bytes(incorrectos), "mal\r\n");
                EXPECT_EQ(Mensajes(), "Han sido creados los ficheros: " + correctos.string() + " y " +
                                          incorrectos.string() + ".\n");
                break;
            }
            case Acto::LeerAdjunto:
                EXPECT_EQ(enviado, !c.dejar) << motivo;
                EXPECT_EQ(detenido, c.dejar);
                if (!c.dejar) {
                    const std::string& r = smtp->Recibido();
                    EXPECT_NE(r.find("X1000001.E01"), std::string::npos) << r;
                    EXPECT_NE(r.find("SVAxMA0K"), std::string::npos) << "the file's bytes in base64: " << r;
                    break;
                }
                EXPECT_EQ(motivo, detenida);
                // Sent again once the folder answers.
                std::filesystem::remove(adjunto);
                std::ofstream(adjunto, std::ios::binary) << "IP10\r\n";
                smtp.emplace();
                puerto(smtp->Puerto());
                EXPECT_TRUE(vexa::EnviarMensajeMAPI(adjunto, "orv@ejemplo.es", false, "", "Texto"));
                EXPECT_NE(smtp->Recibido().find("SVAxMA0K"), std::string::npos) << smtp->Recibido();
                break;
            case Acto::Enviar: {
                // The mail undoes nothing: the day is sent and its file made, whatever the mail did.
                EXPECT_TRUE(enviado);
                EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 1);
                EXPECT_TRUE(std::filesystem::is_regular_file(Exportacion() / "X1000001.E01"));
                const std::string& r = smtp->Recibido();
                EXPECT_EQ(tiene(correctas, " Se envía a la cola de correo electrónico."), !c.dejar);
                if (!c.dejar) {
                    EXPECT_NE(r.find("X1000001.E01"), std::string::npos) << r;
                    EXPECT_TRUE(incorrectas.empty()) << ::testing::PrintToString(incorrectas);
                    break;
                }
                EXPECT_EQ(r.find("DATA"), std::string::npos)
                    << "nothing of the message reached the server: " << r;
                EXPECT_EQ(incorrectas,
                          (std::vector<std::string>{
                              " No se ha enviado por correo electrónico.",
                              "   " + detenida +
                                  " Para enviarlo, rehágalo en la ventana \"Cierre Del Día\" (elija su día y "
                                  "pulse \"Ver\")."}));
                // What the clerk is told to do: the file made again is mailed.
                vexa::ReiniciarEstadoProceso();
                smtp.emplace();
                puerto(smtp->Puerto());
                ui->ResponderMsgBox(ventanas::vbYes);
                EXPECT_TRUE(vexa::RehacerFicheroDiario(1)) << Avisos();
                EXPECT_NE(smtp->Recibido().find("X1000001.E01"), std::string::npos) << smtp->Recibido();
                EXPECT_TRUE(tiene(vexa::EstadoProcesoActual().Correctas,
                                  " Se envía a la cola de correo electrónico."));
                break;
            }
        }
        EXPECT_TRUE(ui->Fallos().empty()) << ::testing::PrintToString(ui->Fallos());
    }
    vexa::EsperaCarpetasPaquetes() = espera;
    // Outside a wait, a click on that window is taken as ever.
    clic(otra);
    QCoreApplication::processEvents();
    EXPECT_EQ(pulsada, 1);
}

// "Borrar" on a share that answers late: the clerk who stops waiting while an undone package's file is set
// aside is told so, in the words of why, once the undo is done; the file is set aside when the disk answers,
// and the package is made again.
TEST_F(FicheroEnDisco, BorrarSobreUnDiscoLentoDiceQueSeDejoDeEsperarYElFicheroSeAparta) {
    ventanas::SaveSetting(configuracion::AplicacionConfiguracion, "Paquetes", "SegundosEsperaCarpetas", "60");
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);
    vexa::InstalarVentanaEstadoProceso();
    Empezar();
    ASSERT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    const auto fichero = carpetaPaquetes / "X0200001.E01";
    ASSERT_TRUE(std::filesystem::is_regular_file(fichero));
    vexa::ReiniciarEstadoProceso();
    ui->OlvidarInteracciones();

    auto retenido = std::make_shared<PasoRetenido>();
    auto& disco = vexa::DiscoPaquetes();
    disco.Renombrar = [real = disco.Renombrar, retenido](const std::filesystem::path& de,
                                                         const std::filesystem::path& a) {
        return vexa::PasoEnDisco(
            [real, retenido, de, a] {
                retenido->Esperar();
                return real(de, a);
            },
            a.parent_path());
    };
    const auto pintar = vexa::AlEsperarDisco();
    bool dicha = false;
    vexa::AlEsperarDisco() = [&] {
        if (!dicha && retenido->alcanzado && vexa::EstadoProcesoActual().Esperando) {
            dicha = true;
            vexa::VentanaEstadoProceso()->cmdAceptar->click();
        }
        pintar();
    };
    ui->ResponderMsgBox(ventanas::vbYes);
    EXPECT_TRUE(vexa::BorrarUltimosPaquetes({"02"}));
    vexa::AlEsperarDisco() = pintar;
    EXPECT_TRUE(dicha);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    EXPECT_EQ(Contador("02"), 0);
    const std::string mensajes = Mensajes();
    EXPECT_NE(
        mensajes.find("El paquete X0200001.E01 se ha deshecho, pero su fichero no se pudo apartar en la "
                      "carpeta " +
                      carpetaPaquetes.string() + " (se dejó de esperar a ella, que no respondía)"),
        std::string::npos)
        << mensajes;

    // The disk answers: the rename asked for is done.
    retenido->Soltar();
    vexa::EsperarPasosDejados();
    vexa::RestablecerDiscoPaquetes();
    EXPECT_FALSE(std::filesystem::exists(fichero));
    EXPECT_TRUE(std::filesystem::is_regular_file(carpetaPaquetes / "Deshecho.X0200001.E01.txt"));

    vexa::ReiniciarEstadoProceso();
    ui->OlvidarInteracciones();
    EXPECT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico())) << Avisos();
    EXPECT_EQ(Contador("02"), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(fichero));
}

TEST_F(FicheroEnDisco, UnFicheroSeBuscaDondeSeEscribioAunqueLaCarpetaHayaCambiado) {
    // After the package was written, another package folder is configured, or the database is taken to
    // another folder (whose "Exportacion" its daily files go to from then on).
    const auto otraCarpeta = base.Carpeta() / "paquetes-nuevos";
    const auto otraBase = base.Carpeta() / "movida";
    const auto cambiarCarpeta = [&] {
        std::filesystem::create_directories(otraCarpeta);
        vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                                  {vb::Variant(otraCarpeta.string())});
        Configurar();
    };
    const auto moverBase = [&] {
        vexa::ConexionBD->Close();
        std::filesystem::create_directories(otraBase);
        std::filesystem::copy_file(base.Fichero(), otraBase / base.Fichero().filename());
        vexa::ConexionBD->Open((otraBase / base.Fichero().filename()).string());
    };
    struct Caso {
        const char* nombre;
        bool diario;
        bool terminado;  // finished and unnamed; otherwise all there is of it is a cut leftover
        bool rehecho;    // the clerk has already put it where files go now
    };
    const std::vector<Caso> casos{
        {"paquete terminado, otra carpeta de paquetes", false, true, false},
        {"paquete cortado, otra carpeta de paquetes", false, false, false},
        {"paquete cortado, ya puesto en la otra carpeta", false, false, true},
        {"diario terminado, la base de datos en otra carpeta", true, true, false},
        {"diario cortado, la base de datos en otra carpeta", true, false, false},
        {"diario cortado, ya puesto en la otra carpeta", true, false, true},
    };
    for (const auto& c : casos) {
        const std::string caso = c.nombre;
        Empezar();
        const auto hacer = [&c] {
            if (c.diario)
                vexa::ExportarFicheroDiario();
            else
                vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico());
        };
        const auto fichero = c.diario ? Exportacion() / "X1000001.E01" : carpetaPaquetes / "X0200001.E01";
        const auto nuevo =
            c.diario ? otraBase / "Exportacion" / "X1000001.E01" : otraCarpeta / "X0200001.E01";
        std::string contenido;
        if (c.terminado) {
            AlDarNombreFinal([](const auto&, const auto&) -> int { throw ProgramaDetenido{}; });
            try {
                hacer();
            } catch (const ProgramaDetenido&) {
            }
            vexa::RestablecerDiscoPaquetes();
            ASSERT_TRUE(std::filesystem::exists(vexa::RutaTerminada(fichero))) << caso;
            contenido = Bytes(vexa::RutaTerminada(fichero));
        } else {
            hacer();
            contenido = Bytes(fichero);
            std::filesystem::remove(fichero);
            std::ofstream(vexa::RutaAntigua(fichero), std::ios::binary) << contenido.substr(0, 30);
        }
        if (c.diario)
            moverBase();
        else
            cambiarCarpeta();
        if (c.rehecho) {
            std::filesystem::create_directories(nuevo.parent_path());
            std::ofstream(nuevo, std::ios::binary) << contenido;
        }
        vexa::ReiniciarEstadoProceso();

        const auto r = vexa::RecuperarFicherosPaquete();

        EXPECT_TRUE(Ocultos(fichero.parent_path()).empty()) << caso;
        const std::string avisos = Avisos();
        if (c.terminado) {
            // Named where it was written, and said where.
            EXPECT_EQ(Bytes(fichero), contenido) << caso;
            EXPECT_EQ(r.Nombrados, std::vector<std::filesystem::path>{fichero}) << caso;
            EXPECT_TRUE(r.Avisos.empty()) << caso << "\n" << avisos;
        } else if (c.rehecho) {
            EXPECT_TRUE(r.Avisos.empty()) << caso << "\n" << avisos;
        } else {
            // In neither place: said once, naming both, with how to make it again.
            ASSERT_EQ(r.Avisos.size(), 1u) << caso << "\n" << avisos;
            EXPECT_NE(
                r.Avisos[0].find("no está ni en la carpeta " + fichero.parent_path().string() +
                                 ", donde se escribió, ni en la carpeta " + nuevo.parent_path().string()),
                std::string::npos)
                << caso << "\n"
                << r.Avisos[0];
            EXPECT_NE(r.Avisos[0].find(c.diario ? "(Rehacer envío)" : "\"Borrar\" en la ventana de paquetes"),
                      std::string::npos)
                << caso << "\n"
                << r.Avisos[0];
        }
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << caso;

        // Back to the fixture's folders for the next case.
        if (c.diario) {
            vexa::ConexionBD->Close();
            vexa::ConexionBD->Open(base.Fichero().string());
            std::filesystem::remove_all(otraBase);
        } else {
            vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                                      {vb::Variant(carpetaPaquetes.string())});
            Configurar();
            std::filesystem::remove_all(otraCarpeta);
        }
    }
}

// Two workstations of one gin (each its own settings folder, one database). A package recorded as made
// whose file was left without its name in a folder that then cannot be reached is told to the clerk
// once, on whichever workstation looks first, with how to make it again; the folder is looked in again
// by every workstation, and the file takes its name as soon as one of them reaches it.
TEST_F(FicheroEnDisco, UnFicheroEnUnaCarpetaInaccesibleSeDiceUnaVezYSeNombraAlVolver) {
    const std::string configuracion = base.CarpetaConfiguracion().string();
    const auto puesto = [this](const char* nombre) {
        setenv("XDG_CONFIG_HOME", (base.Carpeta() / nombre).c_str(), 1);
    };
    struct Envio {
        const char* nombre;
        std::function<void()> hacer;
        std::filesystem::path fichero;
        const char* comoRehacer;
    };
    const std::vector<Envio> envios{
        {"paquete de balas", [] { vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()); },
         carpetaPaquetes / "X0200001.E01", "\"Borrar\" en la ventana de paquetes"},
        {"fichero diario", [] { vexa::ExportarFicheroDiario(); }, Exportacion() / "X1000001.E01",
         "(Rehacer envío)"},
    };
    for (const auto& envio : envios) {
        const std::string caso = envio.nombre;
        const auto carpeta = envio.fichero.parent_path();
        const auto fuera = carpeta.string() + ".fuera";
        puesto("puestoA");
        Empezar();
        AlDarNombreFinal([](const auto&, const auto&) -> int { throw ProgramaDetenido{}; });
        try {
            envio.hacer();
        } catch (const ProgramaDetenido&) {
        }
        vexa::RestablecerDiscoPaquetes();
        ASSERT_TRUE(std::filesystem::exists(vexa::RutaTerminada(envio.fichero))) << caso;
        const std::string contenido = Bytes(vexa::RutaTerminada(envio.fichero));
        // The share that holds the folder is gone.
        std::filesystem::rename(carpeta, fuera);

        // The other workstation, whose settings never named that folder, is told, once.
        puesto("puestoB");
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
        auto r = vexa::RecuperarFicherosPaquete();
        ASSERT_EQ(r.Avisos.size(), 1u) << caso << "\n" << Avisos();
        for (const std::string& dicho :
             {envio.fichero.filename().string(), carpeta.string() + ", donde se escribió, no está accesible",
              std::string(envio.comoRehacer)})
            EXPECT_NE(r.Avisos[0].find(dicho), std::string::npos) << caso << "\n" << r.Avisos[0];
        EXPECT_TRUE(vexa::RecuperarFicherosPaquete().Avisos.empty()) << caso << ": told once";
        // Nor is the workstation that wrote it told again; it keeps the folder in mind.
        puesto("puestoA");
        vexa::ReiniciarEstadoProceso();
        EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << caso << "\n" << Avisos();
        EXPECT_NE(
            Bytes(base.Carpeta() / "puestoA" / "VEXADesmotadora2017.ini").find(carpeta.filename().string()),
            std::string::npos)
            << caso;

        if (envio.fichero.filename().string().substr(1, 2) == "10") {
            // The way out it proposes, followed to the end on the other workstation: the day re-made.
            puesto("puestoB");
            ui->OlvidarInteracciones();
            EXPECT_FALSE(vexa::ExportarFicheroDiario()) << caso << ": the day is sent";
            EXPECT_EQ(Mensajes().find("no está accesible"), std::string::npos) << caso << "\n" << Mensajes();
            ASSERT_TRUE(vexa::RehacerFicheroDiario(1)) << caso << "\n" << Avisos();
            EXPECT_TRUE(std::filesystem::is_regular_file(envio.fichero)) << caso;
            std::filesystem::remove_all(fuera);
        } else {
            // The share is back: the other workstation finds the finished file where it was written.
            std::filesystem::rename(fuera, carpeta);
            puesto("puestoB");
            vexa::ReiniciarEstadoProceso();
            r = vexa::RecuperarFicherosPaquete();
            EXPECT_EQ(r.Nombrados, std::vector<std::filesystem::path>{envio.fichero}) << caso << "\n"
                                                                                      << Avisos();
            EXPECT_TRUE(r.Avisos.empty()) << caso << "\n" << Avisos();
            EXPECT_EQ(Bytes(envio.fichero), contenido) << caso;
        }
        EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Nombrado = 0"), 0) << caso;
        vexa::ReiniciarEstadoProceso();
        EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << caso << ": nothing more to say\n" << Avisos();
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << caso;
    }
    setenv("XDG_CONFIG_HOME", configuracion.c_str(), 1);
}

// A package recorded as made whose file is nowhere, its folder reachable: told once, naming where it was
// written; a package undone and made again is looked for afresh.
TEST_F(FicheroEnDisco, UnFicheroQueNoEstaEnNingunaCarpetaSeDiceUnaVez) {
    Empezar();
    vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico());
    const auto fichero = carpetaPaquetes / "X0200001.E01";
    ASSERT_TRUE(std::filesystem::is_regular_file(fichero));
    EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Nombrado = -1 AND Tipo_Paquete = '02' AND "
                     "Numero_Paquete = 1"),
              1);
    // Taken away before it was seen under its name (its row as the commit left it).
    vexa::ConexionBD->Execute("UPDATE Ficheros_Paquetes SET Nombrado = 0");
    std::filesystem::remove(fichero);
    vexa::ReiniciarEstadoProceso();
    auto r = vexa::RecuperarFicherosPaquete();
    ASSERT_EQ(r.Avisos.size(), 1u) << Avisos();
    EXPECT_EQ(r.Avisos[0], vexa::TextoFicheroNoEncontrado(fichero, 0));
    EXPECT_NE(r.Avisos[0].find("no está con su nombre ni en la carpeta " + carpetaPaquetes.string()),
              std::string::npos)
        << r.Avisos[0];
    EXPECT_TRUE(vexa::RecuperarFicherosPaquete().Avisos.empty());
    // The way out: undone and exported again; the new file is the one recorded.
    ASSERT_TRUE(vexa::DeshacerPaquete("02", 0, false));
    EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes"), 0);
    vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico());
    EXPECT_TRUE(std::filesystem::is_regular_file(fichero));
    EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Nombrado = -1 AND Avisado = 0"), 1);

    // A gin file made before the table existed: the export works, and the table comes at the first look.
    vexa::ConexionBD->EjecutarNativo("DROP TABLE Ficheros_Paquetes");
    ASSERT_TRUE(vexa::DeshacerPaquete("02", 0, false));
    std::filesystem::remove(fichero);
    vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico());
    EXPECT_TRUE(std::filesystem::is_regular_file(fichero));
    EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Nombrado = -1"), 1);
}

TEST_F(FicheroEnDisco, UnDiscoQueFallaAntesOAlConfirmarNoRegistraNadaYLoDiceEnCastellano) {
    DiscoDeLaBase disco;
    vexa::ConexionBD->Close();
    vexa::ConexionBD->Open(base.Fichero().string());
    struct Envio {
        const char* nombre;
        std::function<bool()> hacer;
        std::filesystem::path fichero;
        const char* dicho;                 // what it means for the package
        std::function<long()> constancia;  // what the database records of it
    };
    const std::vector<Envio> envios{
        {"paquete de balas", [] { return vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()); },
         carpetaPaquetes / "X0200001.E01",
         "El paquete X0200001.E01 no queda registrado y no se ha enviado nada.",
         [this] { return Contador("02") + Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete<>0"); }},
        {"fichero diario", [] { return vexa::ExportarFicheroDiario(); }, Exportacion() / "X1000001.E01",
         "El fichero diario X1000001.E01 no queda registrado como enviado y no se ha enviado nada.",
         [this] {
             return Contador("10") + Contador("05") +
                    Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia");
         }},
    };
    struct Fallo {
        const char* nombre;
        std::atomic<bool>& interruptor;
        const char* motivo;  // the reason and what to do, in the clerk's words
    };
    const std::vector<Fallo> fallos{
        {"el disco no confirma el commit", DiscoDeLaBase::Rechazar,
         "La base de datos no pudo terminar de guardar: el disco no confirmó lo escrito en el fichero de la "
         "base de datos. No se ha guardado nada de esta operación; compruebe la conexión con la carpeta "
         "compartida y vuelva a intentarlo."},
        {"el disco se llena antes del commit", DiscoDeLaBase::Lleno,
         "El disco de la base de datos está lleno y no se ha guardado nada. Libere espacio en él y vuelva a "
         "intentarlo."},
    };
    for (const auto& envio : envios) {
        for (const auto& fallo : fallos) {
            const std::string caso = std::string(envio.nombre) + ": " + fallo.nombre;
            Empezar();
            fallo.interruptor = true;
            EXPECT_FALSE(envio.hacer()) << caso;
            fallo.interruptor = false;

            const std::string avisos = Avisos();
            EXPECT_NE(avisos.find(envio.dicho), std::string::npos) << caso << "\n" << avisos;
            EXPECT_NE(avisos.find(fallo.motivo), std::string::npos) << caso << "\n" << avisos;
            EXPECT_EQ(avisos.find("2147467259"), std::string::npos) << caso << "\n" << avisos;
            EXPECT_EQ(avisos.find("ERROR"), std::string::npos) << caso << ": no error number\n" << avisos;
            EXPECT_TRUE(ui->ErroresNoAtendidos().empty()) << caso;
            EXPECT_TRUE(ui->Fallos().empty()) << caso << ": no error window";
            EXPECT_EQ(envio.constancia(), 0) << caso;
            EXPECT_FALSE(std::filesystem::exists(envio.fichero)) << caso;
            EXPECT_TRUE(Ocultos(envio.fichero.parent_path()).empty()) << caso;
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << caso;

            // Once the disk works again, the same package goes whole.
            vexa::ReiniciarEstadoProceso();
            EXPECT_TRUE(envio.hacer()) << caso;
            EXPECT_TRUE(std::filesystem::is_regular_file(envio.fichero)) << caso;
            EXPECT_GT(envio.constancia(), 0) << caso;
        }
    }
}

// Two campaign files of one gin code (the fixture's 2023 and a 2024 one made from it), on one
// workstation and on two, sharing the package folder. A run of the 2023 file stopped between its commit
// and its rename leaves its package and its daily file hidden: the 2024 file's check (its window, its
// export) touches neither, its export does not write over the hidden package, and the 2023 file names
// both the next time it looks. The 2024 file's missing daily file is told even though the 2023 file's
// daily file of the same name stands in a folder this workstation wrote in.
TEST_F(FicheroEnDisco, UnaCampanaNoTocaLoQueOtraCampanaDeLaDesmotadoraEscribio) {
    const std::string configuracion = base.CarpetaConfiguracion().string();
    const auto puesto = [this](const std::string& nombre) {
        setenv("XDG_CONFIG_HOME", (base.Carpeta() / nombre).c_str(), 1);
    };
    const auto otra = base.Carpeta() / "campana2024";
    const auto abrir = [this](const std::filesystem::path& fichero) {
        vexa::ConexionBD->Close();
        vexa::ConexionBD->Open(fichero.string());
        Configurar();
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
    };
    struct Caso {
        const char* nombre;
        const char* puesto2024;  // the workstation that opens the 2024 file
    };
    for (const Caso c : {Caso{"un puesto", "puestoA"}, Caso{"dos puestos", "puestoB"}}) {
        const std::string caso = c.nombre;
        puesto("puestoA");
        Empezar();
        // The 2024 file: the same gin, its counters at 0, nothing sent, the same package folder.
        std::filesystem::remove_all(otra);
        std::filesystem::create_directories(otra);
        vexa::ConexionBD->Close();
        std::filesystem::copy_file(base.Fichero(), otra / base.Fichero().filename());
        vexa::ConexionBD->Open((otra / base.Fichero().filename()).string());
        vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Campaña='2024'");
        abrir(base.Fichero());

        // 2023: both stopped between the commit and the rename. The daily file's leftover is set aside
        // meanwhile: the package's own check would name it.
        const auto paquete = carpetaPaquetes / "X0200001.E01";
        const auto diario = Exportacion() / "X1000001.E01";
        const auto aparte = base.Carpeta() / "aparte";
        AlDarNombreFinal([](const auto&, const auto&) -> int { throw ProgramaDetenido{}; });
        for (const bool esDiario : {true, false}) {
            try {
                if (esDiario)
                    vexa::ExportarFicheroDiario();
                else
                    vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico());
            } catch (const ProgramaDetenido&) {
                if (vexa::ConexionBD->NivelTransaccion() > 0) vexa::ConexionBD->RollbackTrans();
            }
            if (esDiario) std::filesystem::rename(vexa::RutaTerminada(diario), aparte);
        }
        std::filesystem::rename(aparte, vexa::RutaTerminada(diario));
        vexa::RestablecerDiscoPaquetes();
        ASSERT_TRUE(std::filesystem::exists(vexa::RutaTerminada(paquete))) << caso;
        ASSERT_TRUE(std::filesystem::exists(vexa::RutaTerminada(diario))) << caso;
        const std::string bytesPaquete = Bytes(vexa::RutaTerminada(paquete));
        const std::string bytesDiario = Bytes(vexa::RutaTerminada(diario));

        // 2024, its package window and its export: nothing of 2023 is touched or told.
        puesto(c.puesto2024);
        abrir(otra / base.Fichero().filename());
        EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << caso << "\n" << Avisos();
        EXPECT_FALSE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico())) << caso;
        const std::string avisos = Avisos();
        EXPECT_NE(avisos.find("otro fichero de esta desmotadora (de otra campaña)"), std::string::npos)
            << caso << "\n"
            << avisos;
        EXPECT_EQ(Contador("02"), 0) << caso;
        EXPECT_EQ(Bytes(vexa::RutaTerminada(paquete)), bytesPaquete) << caso;
        EXPECT_EQ(Bytes(vexa::RutaTerminada(diario)), bytesDiario) << caso;
        EXPECT_FALSE(std::filesystem::exists(paquete)) << caso;

        // 2023 again, on the workstation that wrote them: both take their name.
        puesto("puestoA");
        abrir(base.Fichero());
        auto r = vexa::RecuperarFicherosPaquete();
        EXPECT_EQ(r.Nombrados.size(), 2u) << caso << "\n" << Avisos();
        EXPECT_TRUE(r.Avisos.empty()) << caso << "\n" << Avisos();
        EXPECT_EQ(Bytes(paquete), bytesPaquete) << caso;
        EXPECT_EQ(Bytes(diario), bytesDiario) << caso;

        // 2024 sends its day; its file goes missing before anyone saw it under its name. The 2023 file
        // of that name, in the folder this workstation wrote 2023's daily file in, is not its file.
        puesto(c.puesto2024);
        abrir(otra / base.Fichero().filename());
        ASSERT_TRUE(vexa::ExportarFicheroDiario()) << caso << "\n" << Avisos();
        const auto diario2024 = otra / "Exportacion" / "X1000001.E01";
        ASSERT_TRUE(std::filesystem::is_regular_file(diario2024)) << caso;
        std::filesystem::remove(diario2024);
        vexa::ConexionBD->Execute("UPDATE Ficheros_Paquetes SET Nombrado = 0");
        vexa::ReiniciarEstadoProceso();
        r = vexa::RecuperarFicherosPaquete();
        ASSERT_EQ(r.Avisos.size(), 1u) << caso << "\n" << Avisos();
        EXPECT_EQ(r.Avisos[0], vexa::TextoFicheroNoEncontrado(diario2024, 0)) << caso;
        EXPECT_EQ(Bytes(diario), bytesDiario) << caso;

        vexa::ConexionBD->Close();
        vexa::ConexionBD->Open(base.Fichero().string());
        Configurar();
    }
    setenv("XDG_CONFIG_HOME", configuracion.c_str(), 1);
}

// The check asks the disk once per distinct folder, and only for the folders of packages still to be
// seen under their name; a folder that does not answer holds it a moment only, and nothing in it is
// told missing meanwhile: it is looked at again next time.
TEST_F(FicheroEnDisco, UnaCarpetaQueNoRespondeNoDetieneNiAvisa) {
    Empezar();
    const auto lenta = base.Carpeta() / "red";
    std::filesystem::create_directories(lenta);
    // 300 bale packages recorded in the network folder, not yet seen; 299 of them are there.
    constexpr int paquetes = 300;
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=? WHERE Tipo_Paquete='02'",
                              {vb::Variant(static_cast<std::int32_t>(paquetes))});
    for (int n = 1; n <= paquetes; ++n) {
        vexa::ConexionBD->Execute(
            "INSERT INTO Ficheros_Paquetes (Tipo_Paquete, Numero_Paquete, Carpeta, Nombrado, Avisado) "
            "VALUES ('02', ?, ?, 0, 0)",
            {vb::Variant(static_cast<std::int32_t>(n)), vb::Variant(lenta.string())});
        if (n == 7) continue;
        char ip[32];
        std::snprintf(ip, sizeof ip, "IP02%05d230115102023", n);
        std::ofstream(lenta / vexa::FormarNombrePaquete("02", n), std::ios::binary) << ip << "00000\r\n";
    }
    // Every look is counted; the network folder's waits until the test lets it go.
    auto miradas = std::make_shared<std::map<std::string, int>>();
    auto mutex = std::make_shared<std::mutex>();
    auto suelta = std::make_shared<std::promise<void>>();
    std::shared_future<void> soltada = suelta->get_future().share();
    auto& disco = vexa::DiscoPaquetes();
    disco.Listar = [real = disco.Listar, miradas, mutex, soltada, lenta](const std::filesystem::path& c) {
        {
            std::lock_guard<std::mutex> g(*mutex);
            ++(*miradas)[c.string()];
        }
        if (c == lenta) soltada.wait();
        return real(c);
    };
    const auto vecesMirada = [&](const std::filesystem::path& c) {
        std::lock_guard<std::mutex> g(*mutex);
        return (*miradas)[c.string()];
    };
    const auto antes = vexa::EsperaCarpetasPaquetes();
    vexa::EsperaCarpetasPaquetes() = std::chrono::milliseconds(20);

    for (int vez = 1; vez <= 2; ++vez) {
        vexa::ReiniciarEstadoProceso();
        const auto r = vexa::RecuperarFicherosPaquete();
        EXPECT_TRUE(r.Avisos.empty()) << vez << "\n" << Avisos();
        EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Nombrado = 0 AND Avisado = 0"),
                  paquetes);
        // One look at it, still waited for the second time rather than started again.
        EXPECT_EQ(vecesMirada(lenta), 1) << vez;
        EXPECT_EQ(vecesMirada(carpetaPaquetes), vez) << vez;
    }
    // The export goes on meanwhile (its own folder, looked at with the same wait, is given time enough to
    // answer on a busy machine).
    vexa::EsperaCarpetasPaquetes() = std::chrono::seconds(1);
    EXPECT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico())) << Avisos();
    EXPECT_TRUE(std::filesystem::is_regular_file(carpetaPaquetes / "X0200301.E01"));

    // The folder answers: the next look names what is there and tells the one that is not.
    suelta->set_value();
    vexa::EsperaCarpetasPaquetes() = std::chrono::seconds(10);
    vexa::ReiniciarEstadoProceso();
    const auto r = vexa::RecuperarFicherosPaquete();
    vexa::EsperaCarpetasPaquetes() = antes;
    ASSERT_EQ(r.Avisos.size(), 1u) << Avisos();
    EXPECT_NE(r.Avisos[0].find("X0200007.E01"), std::string::npos) << r.Avisos[0];
    EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Nombrado = 0"), 1);
    EXPECT_LE(vecesMirada(lenta), 2);
}

// The notice of a missing package names every later package of its type that "Borrar" must undo
// before it, in order; followed to the end, the package is made again whole.
TEST_F(FicheroEnDisco, ElAvisoDeUnPaqueteQueFaltaDiceQuePaquetesDeshacerYEnQueOrden) {
    Empezar();
    ASSERT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    for (const char* bala : {"00002", "00003"}) {
        Insertar("Balas", {{"Tren_Desmotado", "1"},
                           {"Numero_Bala", bala},
                           {"Tipo_Bala", "0"},
                           {"Peso_Neto", vb::Variant(221L)},
                           {"Turno_Desmotacion", "A"},
                           {"Fecha_Creacion", vb::Variant(F(13, 10))}});
        ASSERT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    }
    const auto primero = carpetaPaquetes / "X0200001.E01";
    std::filesystem::remove(primero);
    vexa::ConexionBD->Execute("UPDATE Ficheros_Paquetes SET Nombrado = 0 WHERE Numero_Paquete = 1");
    vexa::ReiniciarEstadoProceso();
    const auto r = vexa::RecuperarFicherosPaquete();
    ASSERT_EQ(r.Avisos.size(), 1u) << Avisos();
    EXPECT_NE(r.Avisos[0].find("uno tras otro y en este orden, los 3 paquetes X0200003.E01, X0200002.E01 y "
                               "X0200001.E01"),
              std::string::npos)
        << r.Avisos[0];
    EXPECT_EQ(vexa::TextoFicheroNoEncontrado(primero, 0, 1).find("en este orden"), std::string::npos);

    // Followed as told.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(vexa::DeshacerPaquete("02", 0, false));
    EXPECT_EQ(Contador("02"), 0);
    // Undone without the window's set-aside: the files of 2 and 3 still stand under their names, and the
    // export asks to set them aside before their documents go again.
    ui->OlvidarInteracciones();
    ui->ResponderMsgBox(ventanas::vbYes);
    ASSERT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico())) << Avisos();
    ASSERT_FALSE(ui->Mensajes().empty());
    EXPECT_NE(ui->Mensajes().front().texto.find("pasará a llamarse Deshecho.X0200003.E01.txt"),
              std::string::npos);
    for (const char* deshecho : {"X0200002.E01", "X0200003.E01"}) {
        EXPECT_FALSE(std::filesystem::exists(carpetaPaquetes / deshecho)) << deshecho;
        EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / ("Deshecho." + std::string(deshecho) + ".txt")))
            << deshecho;
    }
    const auto lineas = Lineas(primero);
    EXPECT_EQ(std::count_if(lineas.begin(), lineas.end(),
                            [](const std::string& l) { return l.rfind("BC", 0) == 0; }),
              3);
    vexa::ReiniciarEstadoProceso();
    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << Avisos();
}

// An export the package folder refuses at its end (read-only, full) says one thing: the failure, with
// no "éxito" above it and the bar not full.
TEST_F(FicheroEnDisco, UnaExportacionRechazadaAlFinalSoloDiceElFallo) {
    struct Caso {
        const char* nombre;
        std::function<void()> fallo;
        const char* motivo;
    };
    auto& disco = vexa::DiscoPaquetes();
    const std::vector<Caso> casos{
        {"disco lleno", [&disco] { disco.Sincronizar = [](const auto&) { return ENOSPC; }; },
         "Libere espacio en ese disco"},
        {"carpeta de sólo lectura",
         [&disco] { disco.Renombrar = [](const auto&, const auto&) { return EROFS; }; }, "sólo lectura"},
    };
    for (const auto& c : casos) {
        for (const bool diario : {false, true}) {
            const std::string caso = std::string(c.nombre) + (diario ? ", fichero diario" : ", paquete");
            Empezar();
            c.fallo();
            EXPECT_FALSE(diario ? vexa::ExportarFicheroDiario()
                                : vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()))
                << caso;
            vexa::RestablecerDiscoPaquetes();
            const auto& estado = vexa::EstadoProcesoActual();
            const auto& correctas = estado.Correctas;
            if (!diario) {
                EXPECT_EQ(std::find(correctas.begin(), correctas.end(), "          ... éxito."),
                          correctas.end())
                    << caso;
            }
            ASSERT_FALSE(correctas.empty()) << caso;
            EXPECT_NE(correctas.back(), "          ... éxito.") << caso;
            EXPECT_EQ(estado.Valor, 0) << caso << ": the bar is not full";
            const std::string avisos = Avisos();
            EXPECT_NE(avisos.find(c.motivo), std::string::npos) << caso << "\n" << avisos;
            EXPECT_NE(avisos.find("no queda registrado"), std::string::npos) << caso << "\n" << avisos;
            EXPECT_EQ(Contador(diario ? "10" : "02"), 0) << caso;
        }
    }
}

}  // namespace
}  // namespace pruebas
