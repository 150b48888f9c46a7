// Folders and whose a package file is. A folder reached by two names (a link to the gin's folder, the
// package folder typed again as a link) is one folder: a finished package or daily file left hidden by a
// stop between the commit and the rename, or met by another session in that very moment, takes its name
// and is never removed; one finished in a truly other folder is set aside and told, never removed. A
// file that another campaign or gin made is refused in plain words, never written over. "Borrar" sets
// the undone package's file aside, after asking, so that nothing is sent twice; the notices' ways
// followed to the end.
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>

#include "PruebaIntercambio.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/frmEstadoProceso.h"
#include "intercambio/frmPaquetes.h"
#include "shell/Globales.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

// The program ends where it stands: nothing after this point runs.
struct ProgramaDetenido {};

using Renombrar = std::function<int(const std::filesystem::path&, const std::filesystem::path&)>;

class Carpetas : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        configuracion_ = base.CarpetaConfiguracion().string();
        ui->AceptarAvisosSinRespuesta(true);
        ComoAdministrador();
    }
    void TearDown() override {
        vexa::RestablecerDiscoPaquetes();
        setenv("XDG_CONFIG_HOME", configuracion_.c_str(), 1);
        vexa::InstalarObservadorEstadoProceso({});
        delete vexa::VentanaEstadoProceso();
        if (vexa::ConexionBD->Fichero() != base.Fichero().string()) {
            vexa::ConexionBD->Close();
            vexa::ConexionBD->Open(base.Fichero().string());
        }
        PruebaIntercambio::TearDown();
    }

    // One bale and one party not yet sent, a close of 14/10 not yet sent, every counter at 0, the
    // package folder and the daily files' folder empty.
    void Empezar() {
        SinEnvios();
        vexa::ConexionBD->Execute("DELETE FROM Terceros");
        Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
    }
    // The workstation whose settings are in use (each its own settings folder, one database).
    void Puesto(const std::string& nombre) {
        setenv("XDG_CONFIG_HOME", (base.Carpeta() / nombre).c_str(), 1);
    }
    // Another session opens the gin file at `fichero`.
    void Abrir(const std::filesystem::path& fichero) {
        vexa::ConexionBD->Close();
        vexa::ConexionBD->Open(fichero.string());
        Configurar();
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
    }
    void CarpetaDePaquetes(const std::filesystem::path& carpeta) {
        vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                                  {vb::Variant(carpeta.string())});
        Configurar();
    }
    // A copy of the gin file as the next campaign's: the same gin and package folder, counters at 0.
    std::filesystem::path Campana2024() {
        const auto carpeta = base.Carpeta() / "campana2024";
        std::filesystem::remove_all(carpeta);
        std::filesystem::create_directories(carpeta);
        const auto fichero = carpeta / base.Fichero().filename();
        vexa::ConexionBD->Close();
        std::filesystem::copy_file(base.Fichero(), fichero);
        vexa::ConexionBD->Open(fichero.string());
        vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Campaña='2024'");
        vexa::ConexionBD->Close();
        vexa::ConexionBD->Open(base.Fichero().string());
        return fichero;
    }

    std::string Avisos() {
        std::string r;
        for (const auto& m : ui->Mensajes()) r += m.texto + "\n";
        for (const auto& l : vexa::EstadoProcesoActual().Incorrectas) r += l + "\n";
        return r;
    }
    static std::vector<std::string> Ocultos(const std::filesystem::path& carpeta) {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(carpeta))
            if (e.path().filename().string().front() == '.') r.push_back(e.path().filename().string());
        return r;
    }
    // The names in a folder that a sending of it would take: those of packages.
    static std::vector<std::string> Paquetes(const std::filesystem::path& carpeta) {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(carpeta))
            if (e.path().filename().string().front() == 'X') r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }
    // The renames to a hidden name done for real; the one to the file's own name through `alFinal`,
    // which is given the real rename.
    static void AlDarNombreFinal(
        std::function<int(const std::filesystem::path&, const std::filesystem::path&, const Renombrar&)>
            alFinal) {
        auto& disco = vexa::DiscoPaquetes();
        disco.Renombrar = [real = disco.Renombrar, alFinal](const auto& de, const auto& a) {
            return a.filename().string().front() == '.' ? real(de, a) : alFinal(de, a, real);
        };
    }
    // The disk's looks, with what it says of each folder's identity left out.
    static void DiscoSinIdentidad() {
        auto& disco = vexa::DiscoPaquetes();
        disco.Listar = [real = disco.Listar](const std::filesystem::path& c) {
            auto r = real(c);
            r.identidad.reset();
            return r;
        };
    }

    // The package window in export mode.
    static std::unique_ptr<vexa::frmPaquetes> AbrirPaquetes() {
        auto f = std::make_unique<vexa::frmPaquetes>();
        f->tipopaquete = 1;
        f->Load();
        return f;
    }
    static void Elegir(vexa::frmPaquetes& f, const std::string& tipo) {
        auto& g = *f.grdPaquetes;
        const int c = g.ColumnaPorNombre("NumeroPaquete");
        for (int fila = 0; fila < g.Filas(); ++fila)
            if (g.TextoCelda(fila, c) == tipo) {
                g.FilaActual(fila);
                g.LimpiarSeleccionFilas();
                return;
            }
        ADD_FAILURE() << "no row " << tipo;
    }
    // "Borrar" on the type's row, answering the questions in order.
    void Borrar(vexa::frmPaquetes& f, const std::string& tipo, std::initializer_list<int> respuestas) {
        Elegir(f, tipo);
        for (int r : respuestas) ui->ResponderMsgBox(r);
        f.Lista().Pulsar("Borrar");
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }
    void Exportar(vexa::frmPaquetes& f, const std::string& tipo) {
        Elegir(f, tipo);
        f.Lista().Pulsar("Añadir");
    }

    std::string configuracion_;
};

const std::string TextoMensaje104 = "¿ desea sobreescribir ?";

// Where the disk lets this process make one, a second name of `carpeta` as a bind mount at `nombre`
// (undone when it goes); otherwise nothing.
class Montaje {
public:
    Montaje(const std::filesystem::path& carpeta, const std::filesystem::path& nombre) : nombre_(nombre) {
        std::filesystem::create_directories(nombre);
        hecho_ = ::mount(carpeta.c_str(), nombre.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~Montaje() {
        if (hecho_) ::umount2(nombre_.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove(nombre_, ec);
    }
    explicit operator bool() const { return hecho_; }

private:
    std::filesystem::path nombre_;
    bool hecho_ = false;
};

// A finished file left hidden between the commit and the rename, in a folder the other session reaches
// by another name: the gin's folder through a link or a bind mount (the daily file) or the package folder
// typed again as one (a parties package), on one workstation and on two; the other session looks, or
// exports, after the program stopped there, or in that very moment, while the first then ends its run.
// Named once where it lies, never removed nor set aside, and nobody is told anything of it.
TEST_F(Carpetas, UnaCarpetaConDosNombresEsUnaCarpeta) {
    const auto enlaceBase = base.Carpeta() / "gin-enlace";
    const auto enlacePaquetes = base.Carpeta() / "paquetes-enlace";
    std::filesystem::create_directory_symlink(base.Carpeta(), enlaceBase);
    std::filesystem::create_directory_symlink(carpetaPaquetes, enlacePaquetes);
    // The same two names as bind mounts, where this process may mount (as root).
    const auto montadaBase = std::filesystem::path(base.Carpeta().string() + "-montaje");
    const auto montadaPaquetes = base.Carpeta() / "paquetes-montaje";
    const Montaje montajeBase(base.Carpeta(), montadaBase);
    if (!montajeBase)
        std::cout << "[ INFO     ] no bind mount here (" << std::strerror(errno)
                  << "): only the links are tried\n";
    struct Caso {
        const char* nombre;
        bool diario;      // else the parties package
        bool dosPuestos;  // the other session on another workstation
        bool entretanto;  // it looks between the commit and the rename; else the program stopped there
        bool exporta;     // it exports (which looks first); else it only looks
        bool montaje;     // the second name is a bind mount; else a link
    };
    std::vector<Caso> casos;
    for (const bool montaje : {false, true}) {
        if (montaje && !montajeBase) continue;
        for (const bool diario : {true, false})
            for (const bool dos : {false, true})
                for (const bool entretanto : {false, true})
                    for (const bool exporta : {false, true})
                        casos.push_back({"", diario, dos, entretanto, exporta, montaje});
    }
    for (const auto& c : casos) {
        const std::string caso = std::string(c.diario ? "diario" : "paquete 06") +
                                 (c.dosPuestos ? ", dos puestos" : ", un puesto") +
                                 (c.entretanto ? ", entre el commit y el nombre" : ", detenido") +
                                 (c.exporta ? ", exporta" : ", mira") +
                                 (c.montaje ? ", montaje" : ", enlace");
        const auto otraBase = c.montaje ? montadaBase : enlaceBase;
        const auto otrasPaquetes = c.montaje ? montadaPaquetes : enlacePaquetes;
        Puesto("puestoA");
        Abrir(base.Fichero());
        CarpetaDePaquetes(carpetaPaquetes);
        Empezar();
        // The package folder is made anew for each case: mounted again.
        std::optional<Montaje> montajePaquetes;
        if (c.montaje && !c.diario) montajePaquetes.emplace(carpetaPaquetes, montadaPaquetes);
        const auto fichero = c.diario ? Exportacion() / "X1000001.E01" : carpetaPaquetes / "X0600001.E01";
        const auto hacer = [&c] {
            return c.diario ? vexa::ExportarFicheroDiario()
                            : vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico());
        };
        // The other session: the gin file opened through its other name, or the package folder typed as
        // it. Its export looks first, and names what it finds.
        std::string avisosOtra;
        const auto otra = [&](bool exporta) {
            if (c.dosPuestos) Puesto("puestoB");
            if (c.diario)
                Abrir(otraBase / base.Fichero().filename());
            else
                CarpetaDePaquetes(otrasPaquetes);
            vexa::ReiniciarEstadoProceso();
            if (!exporta) return vexa::RecuperarFicherosPaquete();
            if (c.diario) {
                EXPECT_FALSE(vexa::ExportarFicheroDiario()) << caso << ": its day is sent";
            } else {
                EXPECT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico())) << caso << Avisos();
            }
            avisosOtra = Avisos();
            vexa::RecuperacionPaquetes r;
            for (const auto& l : vexa::EstadoProcesoActual().Correctas)
                if (l.rfind(" Se ha dado su nombre al fichero " + fichero.filename().string(), 0) == 0)
                    r.Nombrados.push_back(fichero);
            return r;
        };
        const auto volver = [&] {
            Puesto("puestoA");
            if (c.diario) Abrir(base.Fichero());
        };
        std::string contenido;
        vexa::RecuperacionPaquetes r;
        if (c.entretanto) {
            bool visto = false;  // the other session's own rename goes straight to the disk
            AlDarNombreFinal([&](const auto& de, const auto& a, const Renombrar& real) {
                if (visto) return real(de, a);
                visto = true;
                contenido = Bytes(de);
                r = otra(c.exporta);
                volver();
                return real(de, a);
            });
            EXPECT_TRUE(hacer()) << caso << "\n" << Avisos();
            EXPECT_EQ(Avisos().find("no se pudo dejar"), std::string::npos) << caso << "\n" << Avisos();
        } else {
            AlDarNombreFinal(
                [](const auto&, const auto&, const Renombrar&) -> int { throw ProgramaDetenido{}; });
            try {
                hacer();
            } catch (const ProgramaDetenido&) {
                if (vexa::ConexionBD->NivelTransaccion() > 0) vexa::ConexionBD->RollbackTrans();
            }
            vexa::RestablecerDiscoPaquetes();
            ASSERT_TRUE(std::filesystem::exists(vexa::RutaTerminada(fichero))) << caso;
            contenido = Bytes(vexa::RutaTerminada(fichero));
            r = otra(c.exporta);
            volver();
        }
        vexa::RestablecerDiscoPaquetes();
        // The other session named it, through its own name of the folder; nothing was told or removed.
        ASSERT_EQ(r.Nombrados.size(), 1u) << caso;
        EXPECT_EQ(r.Nombrados[0].filename(), fichero.filename()) << caso;
        EXPECT_TRUE(r.Avisos.empty()) << caso;
        for (const char* nunca : {"Sobrante", "no está", "sin terminar", "no se pudo", "Error no controlado"})
            EXPECT_EQ(avisosOtra.find(nunca), std::string::npos) << caso << "\n" << avisosOtra;
        ASSERT_TRUE(std::filesystem::is_regular_file(fichero)) << caso;
        EXPECT_EQ(Bytes(fichero), contenido) << caso;
        EXPECT_TRUE(Ocultos(fichero.parent_path()).empty()) << caso;
        // Nothing set aside, and the other session's own package beside it when it exported.
        std::vector<std::string> esperados{fichero.filename().string()};
        if (c.exporta && !c.diario) esperados.push_back("X0600002.E01");
        EXPECT_EQ(Paquetes(fichero.parent_path()), esperados) << caso;
        for (const auto& e : std::filesystem::directory_iterator(fichero.parent_path()))
            EXPECT_NE(e.path().filename().string().rfind("Sobrante", 0), 0u) << caso;
        // Recorded as seen under its name: no session has anything more to say of it.
        EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Nombrado = 0"), 0) << caso;
        vexa::ReiniciarEstadoProceso();
        EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << caso << "\n" << Avisos();
        EXPECT_FALSE(otra(false)) << caso << "\n" << Avisos();
        volver();
    }
}

// A finished file of a package recorded as made in another folder. While the disk says nothing of the
// folders' identity, their different texts decide nothing: it is left as it is. Once the disk says they
// are two folders, it is set aside under a name nobody sends, and told once; never removed.
TEST_F(Carpetas, UnFicheroTerminadoEnOtraCarpetaSeApartaYSeDiceUnaVez) {
    Empezar();
    ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico())) << Avisos();
    const auto hecho = carpetaPaquetes / "X0600001.E01";
    const std::string bytes = Bytes(hecho);
    // A run of the same package left it finished in the folder configured now.
    const auto otra = base.Carpeta() / "paquetes-otros";
    std::filesystem::create_directories(otra);
    const auto oculto = vexa::RutaTerminada(otra / "X0600001.E01");
    std::ofstream(oculto, std::ios::binary) << bytes;
    CarpetaDePaquetes(otra);

    DiscoSinIdentidad();
    vexa::ReiniciarEstadoProceso();
    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << Avisos();
    EXPECT_EQ(Bytes(oculto), bytes);
    vexa::RestablecerDiscoPaquetes();

    vexa::ReiniciarEstadoProceso();
    const auto r = vexa::RecuperarFicherosPaquete();
    ASSERT_EQ(r.Avisos.size(), 1u) << Avisos();
    for (const std::string& dicho :
         {"En la carpeta " + otra.string(), std::string("del paquete X0600001.E01"),
          "en otra carpeta, " + carpetaPaquetes.string(),
          std::string("Sobrante.X0600001.E01.txt, que no se envía")})
        EXPECT_NE(r.Avisos[0].find(dicho), std::string::npos) << dicho << "\n" << r.Avisos[0];
    EXPECT_TRUE(r.Nombrados.empty());
    EXPECT_EQ(Bytes(otra / "Sobrante.X0600001.E01.txt"), bytes);
    EXPECT_TRUE(Ocultos(otra).empty());
    EXPECT_TRUE(Paquetes(otra).empty());
    EXPECT_EQ(Bytes(hecho), bytes);
    vexa::ReiniciarEstadoProceso();
    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << "told once\n" << Avisos();
}

// Another campaign's or another gin's file under the name of the package to write: refused in plain
// words saying whose it is, with no question and nothing written over; also when it takes that name
// while the question about this file's own is on screen. The way the refusal gives, followed, exports.
TEST_F(Carpetas, UnFicheroDeOtraCampanaNoSeEscribeEncima) {
    Empezar();
    const auto fichero2024 = Campana2024();
    // 2023's package and daily file, as the campaign left them.
    ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico())) << Avisos();
    ASSERT_TRUE(vexa::ExportarFicheroDiario()) << Avisos();
    const auto paquete = carpetaPaquetes / "X0600001.E01";
    const std::string de2023 = Bytes(paquete);
    const std::string diario2023 = Bytes(Exportacion() / "X1000001.E01");
    std::string deOtraDesmotadora = de2023;
    deOtraDesmotadora.replace(11, 2, "02");
    const auto archivo = base.Carpeta() / "archivo";
    std::filesystem::create_directories(archivo);

    Abrir(fichero2024);
    struct Ajeno {
        const char* nombre;
        std::string bytes;
        const char* quien;
    };
    const std::vector<Ajeno> ajenos{
        {"otra campaña", de2023,
         "pero no es de esta campaña: lo hizo el fichero de la campaña 2023/2024 de esta desmotadora."},
        {"otra desmotadora", deOtraDesmotadora,
         "pero no es de esta desmotadora: lo hizo la desmotadora 02, en la campaña 2023/2024."},
    };
    for (const auto& a : ajenos) {
        std::ofstream(paquete, std::ios::binary) << a.bytes;
        vexa::ReiniciarEstadoProceso();
        ui->OlvidarInteracciones();
        EXPECT_FALSE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico())) << a.nombre;
        const std::string avisos = Avisos();
        EXPECT_NE(
            avisos.find("En la carpeta " + carpetaPaquetes.string() + " ya hay un fichero X0600001.E01"),
            std::string::npos)
            << a.nombre << "\n"
            << avisos;
        EXPECT_NE(avisos.find(a.quien), std::string::npos) << a.nombre << "\n" << avisos;
        EXPECT_NE(avisos.find("No se escribe encima."), std::string::npos) << a.nombre;
        EXPECT_NE(avisos.find("Directorio Ficheros Imp. / Exp."), std::string::npos) << a.nombre;
        EXPECT_NE(avisos.find("El paquete X0600001.E01 no queda registrado"), std::string::npos) << a.nombre;
        EXPECT_TRUE(ui->Mensajes().empty()) << a.nombre << ": nothing asked\n" << avisos;
        EXPECT_EQ(Bytes(paquete), a.bytes) << a.nombre;
        EXPECT_EQ(Contador("06"), 0) << a.nombre;
    }

    // The way out: the other campaign's file put away; the export writes 2024's.
    std::filesystem::rename(paquete, archivo / "X0600001.E01");
    vexa::ReiniciarEstadoProceso();
    ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico())) << Avisos();
    EXPECT_EQ(Lineas(paquete).front().substr(9, 2), "24");
    EXPECT_EQ(Contador("06"), 1);

    // 2024's own file, of a package undone, is asked about (to be set aside); while the question waits,
    // 2023's takes its place: neither set aside nor written over.
    std::ofstream(archivo / "copia", std::ios::binary) << de2023;
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=0 WHERE Tipo_Paquete='06'");
    vexa::ReiniciarEstadoProceso();
    ui->OlvidarInteracciones();
    ui->ResponderMsgBox(ventanas::vbYes, [&] { std::filesystem::rename(archivo / "copia", paquete); });
    EXPECT_FALSE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico()));
    ASSERT_EQ(ui->Mensajes().size(), 1u);
    EXPECT_NE(ui->Mensajes()[0].texto.find("pasará a llamarse Deshecho.X0600001.E01.txt"), std::string::npos)
        << ui->Mensajes()[0].texto;
    EXPECT_NE(Avisos().find(ajenos[0].quien), std::string::npos) << Avisos();
    EXPECT_FALSE(std::filesystem::exists(carpetaPaquetes / "Deshecho.X0600001.E01.txt"));
    EXPECT_EQ(Bytes(paquete), de2023);
    EXPECT_EQ(Contador("06"), 0);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);

    // The daily file: 2023's under the name of 2024's first one in its folder is refused the same way.
    const auto diario = fichero2024.parent_path() / "Exportacion" / "X1000001.E01";
    std::filesystem::create_directories(diario.parent_path());
    std::ofstream(diario, std::ios::binary) << diario2023;
    vexa::ReiniciarEstadoProceso();
    ui->OlvidarInteracciones();
    EXPECT_FALSE(vexa::ExportarFicheroDiario());
    ASSERT_EQ(ui->Mensajes().size(), 1u) << Avisos();
    EXPECT_NE(ui->Mensajes()[0].texto.find(ajenos[0].quien), std::string::npos) << ui->Mensajes()[0].texto;
    EXPECT_NE(ui->Mensajes()[0].texto.find("vuelva a enviar el fichero diario"), std::string::npos);
    EXPECT_EQ(Bytes(diario), diario2023);
    EXPECT_EQ(Contador("10"), 0);
    EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 0);
}

// The missing-file notice's way with another campaign's file of that name in the shared folder,
// followed to the end in the package window: "Borrar" leaves that file alone, the export again refuses
// it saying whose it is, and once it is put away the package is made again.
TEST_F(Carpetas, ElAvisoDeUnPaqueteQueFaltaSeSigueConOtraCampanaEnLaCarpeta) {
    Empezar();
    const auto fichero2024 = Campana2024();
    const auto paquete = carpetaPaquetes / "X0600001.E01";
    // 2024 made its package; its file was taken away before anyone saw it under its name.
    Abrir(fichero2024);
    ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico())) << Avisos();
    std::filesystem::remove(paquete);
    vexa::ConexionBD->Execute("UPDATE Ficheros_Paquetes SET Nombrado = 0");
    // 2023 then writes its own package of that name there.
    Abrir(base.Fichero());
    ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico())) << Avisos();
    const std::string de2023 = Bytes(paquete);

    Abrir(fichero2024);
    auto f = AbrirPaquetes();
    EXPECT_NE(Avisos().find(vexa::TextoFicheroNoEncontrado(paquete, 0)), std::string::npos) << Avisos();
    EXPECT_NE(Avisos().find("eshaga el paquete con \"Borrar\""), std::string::npos);

    // Undone: the file there is 2023's, so nothing is asked of it and it stays as it is.
    ui->OlvidarInteracciones();
    Borrar(*f, "06", {ventanas::vbYes});
    EXPECT_EQ(ui->Mensajes().size(), 1u) << Avisos();
    EXPECT_EQ(Contador("06"), 0);
    EXPECT_EQ(Bytes(paquete), de2023);

    // Exported again: refused, saying whose the file is.
    vexa::ReiniciarEstadoProceso();
    ui->OlvidarInteracciones();
    Exportar(*f, "06");
    EXPECT_NE(Avisos().find("lo hizo el fichero de la campaña 2023/2024 de esta desmotadora"),
              std::string::npos)
        << Avisos();
    EXPECT_EQ(Avisos().find(TextoMensaje104), std::string::npos) << Avisos();
    EXPECT_EQ(Bytes(paquete), de2023);
    EXPECT_EQ(Contador("06"), 0);

    // Put away as it says: the package is made again, and nothing more is told.
    const auto archivo = base.Carpeta() / "archivo2023";
    std::filesystem::create_directories(archivo);
    std::filesystem::rename(paquete, archivo / paquete.filename());
    vexa::ReiniciarEstadoProceso();
    Exportar(*f, "06");
    EXPECT_EQ(Contador("06"), 1) << Avisos();
    EXPECT_EQ(Lineas(paquete).front().substr(9, 2), "24");
    EXPECT_EQ(Bytes(archivo / paquete.filename()), de2023);
    vexa::ReiniciarEstadoProceso();
    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << Avisos();
}

// "Borrar" on a package whose file is in its folder asks first, naming the file and the name it will
// take; No undoes nothing; Yes undoes it and sets the file aside, so the next package of that number
// meets no file and nothing is sent twice. A file that cannot be set aside, and a folder that cannot be
// looked at, are told with what to do.
TEST_F(Carpetas, BorrarApartaElFicheroDelPaqueteDeshecho) {
    struct Caso {
        const char* nombre;
        std::function<void()> disco;
        int respuesta;      // to the question about the file
        const char* dicho;  // in that question, or in what is told after the undo
        bool deshecho;
        bool apartado;
    };
    const std::vector<Caso> casos{
        {"sí", {}, ventanas::vbYes, "pasará a llamarse Deshecho.X0200002.E01.txt", true, true},
        {"no", {}, ventanas::vbNo, "pasará a llamarse Deshecho.X0200002.E01.txt", false, false},
        {"no se puede apartar",
         [] {
             auto& disco = vexa::DiscoPaquetes();
             disco.Renombrar = [real = disco.Renombrar](const auto& de, const auto& a) {
                 return a.filename().string().rfind("Deshecho", 0) == 0 ? EACCES : real(de, a);
             };
         },
         ventanas::vbYes, "se ha deshecho, pero su fichero no se pudo apartar", true, false},
        {"la carpeta no se puede mirar",
         [] {
             auto& disco = vexa::DiscoPaquetes();
             disco.Listar = [](const std::filesystem::path&) { return vexa::ListadoCarpeta{EACCES, {}, {}}; };
         },
         ventanas::vbYes, "no se ha podido mirar", true, false},
    };
    for (const auto& c : casos) {
        Empezar();
        auto f = AbrirPaquetes();
        Exportar(*f, "02");
        Bala("00002");
        Exportar(*f, "02");
        const auto paquete = carpetaPaquetes / "X0200002.E01";
        ASSERT_TRUE(std::filesystem::is_regular_file(paquete)) << c.nombre << "\n" << Avisos();
        const std::string bytes = Bytes(paquete);
        if (c.disco) c.disco();
        ui->OlvidarInteracciones();
        Borrar(*f, "02", {ventanas::vbYes, c.respuesta});
        vexa::RestablecerDiscoPaquetes();
        EXPECT_NE(Avisos().find(c.dicho), std::string::npos) << c.nombre << "\n" << Avisos();
        ASSERT_GE(ui->Mensajes().size(), 2u) << c.nombre;
        EXPECT_EQ(ui->Mensajes()[1].estilo & ventanas::vbDefaultButton2, ventanas::vbDefaultButton2)
            << c.nombre;
        EXPECT_EQ(Contador("02"), c.deshecho ? 1 : 2) << c.nombre;
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=2"), c.deshecho ? 0 : 1)
            << c.nombre;
        const auto apartado = carpetaPaquetes / "Deshecho.X0200002.E01.txt";
        EXPECT_EQ(std::filesystem::exists(apartado), c.apartado) << c.nombre;
        EXPECT_EQ(std::filesystem::exists(paquete), !c.apartado) << c.nombre;
        if (c.apartado) {
            EXPECT_EQ(Bytes(apartado), bytes) << c.nombre;
        }
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << c.nombre;
        f.reset();
    }

    // After the Yes: the check leaves the set-aside file alone; the next package of that number meets no
    // file; undone again, its file takes the next free name.
    Empezar();
    auto f = AbrirPaquetes();
    Exportar(*f, "02");
    Bala("00002");
    Exportar(*f, "02");
    Borrar(*f, "02", {ventanas::vbYes, ventanas::vbYes});
    vexa::ReiniciarEstadoProceso();
    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << Avisos();
    ui->OlvidarInteracciones();
    Exportar(*f, "02");
    EXPECT_TRUE(ui->Mensajes().empty()) << Avisos();
    EXPECT_EQ(Contador("02"), 2);
    Borrar(*f, "02", {ventanas::vbYes, ventanas::vbYes});
    EXPECT_EQ(Paquetes(carpetaPaquetes), std::vector<std::string>{"X0200001.E01"});
    EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / "Deshecho.X0200002.E01.txt"));
    EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / "Deshecho-2.X0200002.E01.txt"));
}

// The notice of a missing package followed to the end in the package window: every later package
// undone, one after the other, has its file set aside, so the one package made again is the only file
// under a package name that carries those documents.
TEST_F(Carpetas, ElAvisoSeguidoNoDejaNadaQueSeEnvieDosVeces) {
    Empezar();
    auto f = AbrirPaquetes();
    Exportar(*f, "02");
    for (const char* bala : {"00002", "00003"}) {
        Bala(bala);
        Exportar(*f, "02");
    }
    ASSERT_EQ(Contador("02"), 3) << Avisos();
    std::filesystem::remove(carpetaPaquetes / "X0200001.E01");
    vexa::ConexionBD->Execute("UPDATE Ficheros_Paquetes SET Nombrado = 0 WHERE Numero_Paquete = 1");
    f.reset();
    ui->OlvidarInteracciones();
    f = AbrirPaquetes();
    EXPECT_NE(Avisos().find("los 3 paquetes X0200003.E01, X0200002.E01 y X0200001.E01"), std::string::npos)
        << Avisos();

    // The two later ones have their files; the missing one only the question of the undo.
    for (int i = 0; i < 2; ++i) Borrar(*f, "02", {ventanas::vbYes, ventanas::vbYes});
    Borrar(*f, "02", {ventanas::vbYes});
    EXPECT_EQ(Contador("02"), 0);
    ui->OlvidarInteracciones();
    Exportar(*f, "02");
    EXPECT_TRUE(ui->Mensajes().empty()) << Avisos();
    EXPECT_EQ(Paquetes(carpetaPaquetes), std::vector<std::string>{"X0200001.E01"});
    const auto lineas = Lineas(carpetaPaquetes / "X0200001.E01");
    EXPECT_EQ(std::count_if(lineas.begin(), lineas.end(),
                            [](const std::string& l) { return l.rfind("BC", 0) == 0; }),
              3);
    for (const char* apartado : {"Deshecho.X0200002.E01.txt", "Deshecho.X0200003.E01.txt"})
        EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / apartado)) << apartado;
    vexa::ReiniciarEstadoProceso();
    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << Avisos();
}

}  // namespace
}  // namespace pruebas

namespace pruebas {
namespace {

// A mount (FUSE, a network mount) that gives the package folder typed again through it another device
// number: the disk cannot say it is one folder. A finished file of the package recorded there, found
// through the other name while the recorded name holds no file of it, is the package's file and takes
// its name; the clerk reads nothing, and the later checks of both sessions agree.
TEST_F(Carpetas, UnMontajeQueDaOtroDispositivoNoHaceDeUnaCarpetaDos) {
    const auto montaje = base.Carpeta() / "paquetes-montaje";
    std::filesystem::create_directory_symlink(carpetaPaquetes, montaje);
    Empezar();
    const auto fichero = carpetaPaquetes / "X0600001.E01";
    AlDarNombreFinal([](const auto&, const auto&, const Renombrar&) -> int { throw ProgramaDetenido{}; });
    try {
        vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico());
    } catch (const ProgramaDetenido&) {
        if (vexa::ConexionBD->NivelTransaccion() > 0) vexa::ConexionBD->RollbackTrans();
    }
    vexa::RestablecerDiscoPaquetes();
    ASSERT_TRUE(std::filesystem::exists(vexa::RutaTerminada(fichero)));
    const std::string contenido = Bytes(vexa::RutaTerminada(fichero));
    auto& disco = vexa::DiscoPaquetes();
    disco.Listar = [real = disco.Listar, montaje](const std::filesystem::path& c) {
        auto r = real(c);
        if (c == montaje && r.identidad) ++r.identidad->dispositivo;
        return r;
    };
    // The other session reaches the folder through the mount.
    Puesto("puestoB");
    CarpetaDePaquetes(montaje);
    vexa::ReiniciarEstadoProceso();
    const auto r = vexa::RecuperarFicherosPaquete();
    ASSERT_EQ(r.Nombrados.size(), 1u) << Avisos();
    EXPECT_TRUE(r.Avisos.empty()) << Avisos();
    ASSERT_TRUE(std::filesystem::is_regular_file(fichero));
    EXPECT_EQ(Bytes(fichero), contenido);
    EXPECT_TRUE(Ocultos(carpetaPaquetes).empty());
    EXPECT_EQ(Avisos().find("Sobrante"), std::string::npos) << Avisos();
    EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Nombrado = 0"), 0);
    vexa::ReiniciarEstadoProceso();
    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << Avisos();
    Puesto("puestoA");
    CarpetaDePaquetes(carpetaPaquetes);
    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << Avisos();
    EXPECT_EQ(Contador("06"), 1);
}

// "Borrar" stopped between its commit and the set-aside leaves the undone package's file under the name
// that is sent. The next check finds it and asks; agreed, it is set aside, and the package made again
// takes the number with a file of its own. Said no, the export refuses to write over it, in plain words.
TEST_F(Carpetas, ElFicheroDeUnPaqueteDeshechoQueQuedoConSuNombreSeApartaPreguntando) {
    struct Caso {
        const char* nombre;
        bool ventana;  // the check of the package window as it opens; else that of the export
        int respuesta;
    };
    for (const Caso& c :
         {Caso{"la ventana, sí", true, ventanas::vbYes}, Caso{"la exportación, sí", false, ventanas::vbYes},
          Caso{"la exportación, no", false, ventanas::vbNo}}) {
        SCOPED_TRACE(c.nombre);
        Empezar();
        const auto fichero = carpetaPaquetes / "X0600001.E01";
        ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico()));
        const std::string enviado = Bytes(fichero);
        vexa::AlPasoPaquetes = [](std::string_view paso) {
            if (paso == "deshecho") throw ProgramaDetenido{};
        };
        ui->ResponderMsgBox(ventanas::vbYes);
        try {
            vexa::BorrarUltimosPaquetes({"06"});
            ADD_FAILURE() << "the undo went on";
        } catch (const ProgramaDetenido&) {
        }
        vexa::AlPasoPaquetes = {};
        ASSERT_EQ(Contador("06"), 0);
        ASSERT_EQ(Bytes(fichero), enviado) << "left under the name that is sent";
        ui->OlvidarInteracciones();
        vexa::ReiniciarEstadoProceso();
        ui->ResponderMsgBox(c.respuesta);
        if (c.ventana) {
            auto f = AbrirPaquetes();
            f->Unload();
        } else {
            EXPECT_EQ(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico()),
                      c.respuesta == ventanas::vbYes)
                << Avisos();
        }
        ASSERT_FALSE(ui->Mensajes().empty());
        const std::string pregunta = ui->Mensajes().front().texto;
        EXPECT_NE(pregunta.find("el fichero X0600001.E01, en la carpeta " + carpetaPaquetes.string() +
                                ", pasará a llamarse Deshecho.X0600001.E01.txt"),
                  std::string::npos)
            << pregunta;
        EXPECT_EQ(Avisos().find(TextoMensaje104), std::string::npos) << Avisos();
        if (c.respuesta == ventanas::vbYes) {
            EXPECT_EQ(Bytes(carpetaPaquetes / "Deshecho.X0600001.E01.txt"), enviado);
            if (c.ventana) {
                EXPECT_FALSE(std::filesystem::exists(fichero));
                EXPECT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico())) << Avisos();
            }
            EXPECT_EQ(Contador("06"), 1);
            EXPECT_TRUE(std::filesystem::is_regular_file(fichero));
        } else {
            EXPECT_NE(Avisos().find("de un paquete que se deshizo: no se escribe encima"), std::string::npos)
                << Avisos();
            EXPECT_EQ(Bytes(fichero), enviado);
            EXPECT_EQ(Contador("06"), 0);
        }
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    }
}

// The date beside a type's counter after "Borrar": the remaining package's, as recorded; in a gin file
// an older build made, which recorded no day for it, the date stays rather than turning blank; with no
// package left, blank.
TEST_F(Carpetas, LaFechaDelUltimoTrasBorrarNoQuedaEnBlanco) {
    struct Caso {
        const char* nombre;
        long contador;
        bool anotado;  // this build recorded the remaining package, on 11/10
        std::optional<vb::Fecha> fecha;
    };
    const Caso casos[] = {
        {"paquete anotado", 3, true, F(11, 10)},
        {"fichero de una versión anterior", 3, false, F(14, 10)},
        {"el primero de una versión anterior", 1, false, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Empezar();
        vexa::ConexionBD->Execute(
            "UPDATE Paquetes SET Numero_Paquete=?, Fecha_Emision_Paquete=? WHERE Tipo_Paquete='06'",
            {vb::Variant(static_cast<std::int32_t>(c.contador)), vb::Variant(F(14, 10))});
        if (c.anotado)
            vexa::ConexionBD->Execute(
                "INSERT INTO Ficheros_Paquetes (Tipo_Paquete, Numero_Paquete, Carpeta, Nombrado, Avisado, "
                "Fecha_Alta) VALUES ('06', ?, ?, -1, 0, ?)",
                {vb::Variant(static_cast<std::int32_t>(c.contador - 1)),
                 vb::Variant(carpetaPaquetes.string()), vb::Variant(F(11, 10))});
        ASSERT_TRUE(vexa::DeshacerPaquete("06", 0, false));
        EXPECT_EQ(Contador("06"), c.contador - 1);
        const vb::Variant fecha = Valor("SELECT Fecha_Emision_Paquete FROM Paquetes WHERE Tipo_Paquete='06'");
        if (c.fecha)
            EXPECT_EQ(vb::DateValue(vb::CDate(fecha)).serial, c.fecha->serial);
        else
            EXPECT_TRUE(fecha.esNull() || fecha.esEmpty());
    }
}

}  // namespace
}  // namespace pruebas
