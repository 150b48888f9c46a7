// Two workstations of one gin (or two campaign files of one gin sharing the package folder) acting at
// once: the second act comes between every two steps of the first. Whichever goes first wins; the other
// waits or is refused in plain words; and afterwards the counters, the recorded files and the files in
// the folder agree: every package recorded has its file under its name, no file under a package's name
// stands for a package undone or never made, and nobody was told a file is missing or a folder absent.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "PruebaIntercambio.h"
#include "ado/Literales.h"
#include "ado/ado.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basExportacion.h"
#include "shell/Globales.h"
#include "ventanas/ServicioUIGuion.h"

namespace pruebas {
namespace {

// A clerk who says yes to every question, and whose boxes are all kept.
class PuestoQueAcepta : public ventanas::ServicioUIGuion {
public:
    int MsgBox(const std::string& prompt, int estilo) override {
        textos.push_back(prompt);
        if (alPreguntar) alPreguntar(prompt);
        const auto botones = ventanas::BotonesDeEstilo(estilo);
        return std::find(botones.begin(), botones.end(), ventanas::vbYes) != botones.end() ? ventanas::vbYes
                                                                                           : botones.front();
    }
    std::vector<std::string> textos;
    // What happens elsewhere while the box is open.
    std::function<void(const std::string&)> alPreguntar;
};

// clang-format off
#define VEXA_OBJETOS_COMPARTIDOS(X) \
    X(oBalas) \
    X(oContabilidadAlgodon) \
    X(oContabilidadBalas) \
    X(oConfiguracionAlmacenes) \
    X(oEntregas) \
    X(oHojasLibroBalas) \
    X(oLibroContabilidadAlgodon) \
    X(oLibroProductosDesmotacion) \
    X(oLotes) \
    X(oPaquetes) \
    X(oPersonalDesmotadora) \
    X(oProductosDesmotacion) \
    X(oStockBalas) \
    X(oHigrometros) \
    X(oCierreDelDia) \
    X(oTerceros) \
    X(oCultivadoresEntregas) \
    X(oSolTerceros) \
    X(oAutorizados) \
    X(oRelacionDeEntradas) \
    X(oGradoLotes) \
    X(oConfiguracionImpresos) \
    X(oInformesGlobal) \
    X(oCultivadoresSinSol) \
    X(oContratosTerceros) \
    X(oAdendasContratos)
// clang-format on

// The other workstation: its own connection to `fichero` (which does not wait for a lock another holds:
// in one thread, the first act cannot go on while the second waits), its own record objects,
// configuration, package file in progress and status lines, swapped in while it acts.
class OtroPuesto {
public:
    explicit OtroPuesto(const std::filesystem::path& fichero) {
        conexion_ = std::make_unique<ado::Connection>();
        conexion_->Open(fichero.string());
        conexion_->TiempoEsperaBloqueo(0);
        const std::uint8_t usuario = vexa::oPaquetes->UsuarioClase();
        Cambiar();
        vexa::CrearObjetosCompartidos(*vexa::ConexionBD, usuario);
        vexa::LeerConfiguracionVEXADesmotadora();
        Cambiar();
    }
    void Actuar(const std::function<void()>& acto) {
        Cambiar();
        try {
            acto();
        } catch (...) {
            Cambiar();
            throw;
        }
        Cambiar();
    }
    std::vector<std::string> Incorrectas() const { return estado_.Incorrectas; }

private:
    void Cambiar() {
        std::swap(vexa::ConexionBD, conexion_);
#define VEXA_CAMBIAR(o) std::swap(vexa::o, o##_);
        VEXA_OBJETOS_COMPARTIDOS(VEXA_CAMBIAR)
#undef VEXA_CAMBIAR
        std::swap(vexa::ColConfiguracion, configuracion_);
        std::swap(vexa::EstadoProcesoActual(), estado_);
        auto escritura = vexa::ApartarEscrituraEnCurso();
        if (escritura_) vexa::DevolverEscrituraEnCurso(escritura_);
        escritura_ = escritura;
    }
    std::unique_ptr<ado::Connection> conexion_;
#define VEXA_MIEMBRO(o) decltype(vexa::o) o##_;
    VEXA_OBJETOS_COMPARTIDOS(VEXA_MIEMBRO)
#undef VEXA_MIEMBRO
    vb::Coleccion configuracion_;
    vexa::EstadoProceso estado_;
    std::shared_ptr<vexa::EscrituraEnCurso> escritura_;
};

class DosPuestos : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        ComoAdministrador();
        clerk = std::make_shared<PuestoQueAcepta>();
        ui = clerk;
        ventanas::InstalarUI(ui);
    }
    void TearDown() override {
        vexa::AlPasoPaquetes = {};
        vexa::RestablecerDiscoPaquetes();
        PruebaIntercambio::TearDown();
    }

    // One party to send (type 06 takes every party each time), no package made, an empty folder; then
    // `hechos` packages of type 06 made one after the other.
    void Empezar(int hechos) {
        for (const char* sql : {"DELETE FROM Terceros", "DELETE FROM Ficheros_Paquetes",
                                "UPDATE Paquetes SET Numero_Paquete=0, Fecha_Emision_Paquete=NULL"})
            vexa::ConexionBD->Execute(sql);
        std::filesystem::remove_all(carpetaPaquetes);
        std::filesystem::create_directories(carpetaPaquetes);
        Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
        for (int i = 0; i < hechos; ++i)
            ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico()));
        vexa::ReiniciarEstadoProceso();
        clerk->textos.clear();
    }

    // A copy of the gin file as the next campaign's, sharing the package folder, with its party.
    std::filesystem::path Campana2024() {
        const auto carpeta = base.Carpeta() / "campana2024";
        std::filesystem::remove_all(carpeta);
        std::filesystem::create_directories(carpeta);
        const auto fichero = carpeta / base.Fichero().filename();
        vexa::ConexionBD->Close();
        std::filesystem::copy_file(base.Fichero(), fichero);
        vexa::ConexionBD->Open(base.Fichero().string());
        ado::Connection c2024;
        c2024.Open(fichero.string());
        c2024.Execute("UPDATE Configuracion_VEXA_Desmotadora SET Campaña='2024'");
        return fichero;
    }

    // What both clerks read: their boxes and both status windows.
    std::string Textos(const OtroPuesto& otro) {
        std::string r;
        for (const auto& t : clerk->textos) r += t + "\n";
        for (const auto& l : vexa::EstadoProcesoActual().Incorrectas) r += l + "\n";
        for (const auto& l : otro.Incorrectas()) r += l + "\n";
        return r;
    }

    // The package files of type 06 the folder holds under their name, by number, with the campaign their
    // header carries; and its hidden files.
    std::map<long, std::string> Ficheros06() {
        std::map<long, std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(carpetaPaquetes)) {
            const std::string n = e.path().filename().string();
            if (n.rfind("X06", 0) == 0) r[std::stol(n.substr(3, 5))] = Lineas(e.path()).front().substr(9, 2);
        }
        return r;
    }
    std::vector<std::string> Ocultos() {
        std::vector<std::string> r;
        for (const auto& carpeta : {carpetaPaquetes, Exportacion()})
            if (std::filesystem::is_directory(carpeta))
                for (const auto& e : std::filesystem::directory_iterator(carpeta))
                    if (e.path().filename().string().front() == '.')
                        r.push_back(e.path().filename().string());
        return r;
    }

    // Day 13/10 closed and not sent; a delivery of 14/10 in its register sheet, so that 14/10 is the next
    // day to close; no daily file sent, its folder empty.
    void EmpezarDiario() {
        Empezar(0);
        for (const char* sql :
             {"DELETE FROM Cierre_del_Dia", "DELETE FROM Entregas", "DELETE FROM Relacion_De_Entradas"})
            vexa::ConexionBD->Execute(sql);
        std::filesystem::remove_all(Exportacion());
        std::filesystem::create_directories(Exportacion());
        Insertar("Cierre_del_Dia",
                 {{"Fecha_Cierre", vb::Variant(F(13, 10))}, {"Numero_Paquete_SSCC", vb::Variant(0L)}});
        const double firmante = vb::CDbl(Valor("SELECT Id FROM Terceros"));
        EntregaDelCentro("000001", F(14, 10), RelacionDeEntradas(F(14, 10), firmante));
    }

    // The daily files agree with the closes: the six daily counters at n, each file 1..n under its name
    // beside the database and sent with exactly one close, nothing recorded or under a daily file's name
    // beyond n; 14/10 closed at most once, its delivery sent with the file that sent its close.
    void DiariosConcuerdan(const std::string& caso) {
        const long n = Contador("10");
        for (const char* tipo : {"05", "08", "09", "11", "12"})
            EXPECT_EQ(Contador(tipo), n) << caso << " " << tipo;
        EXPECT_EQ(
            Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Tipo_Paquete='10' AND Numero_Paquete>" +
                   std::to_string(n)),
            0)
            << caso;
        std::set<long> enCarpeta;
        for (const auto& e : std::filesystem::directory_iterator(Exportacion()))
            if (const std::string f = e.path().filename().string(); f.rfind("X10", 0) == 0)
                enCarpeta.insert(std::stol(f.substr(3, 5)));
        std::set<long> hechos;
        for (long k = 1; k <= n; ++k) {
            hechos.insert(k);
            EXPECT_EQ(
                Numero("SELECT Count(*) FROM Cierre_del_Dia WHERE Numero_Paquete_SSCC=" + std::to_string(k)),
                1)
                << caso << ": daily file " << k;
        }
        EXPECT_EQ(enCarpeta, hechos) << caso;
        EXPECT_LE(Numero("SELECT Count(*) FROM Cierre_del_Dia WHERE Fecha_Cierre=" +
                         ado::SqlFecha(vb::Variant(F(14, 10)))),
                  1)
            << caso;
        EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Entregas"),
                  Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia WHERE Fecha_Cierre=" +
                         ado::SqlFecha(vb::Variant(F(14, 10)))))
            << caso;
    }

    // Counters, records and files of one gin file agree: 1..n recorded, each with its file, of its
    // campaign, under its name; nothing recorded beyond n.
    void Concuerdan(const std::string& caso, const std::string& campana,
                    const std::map<long, std::string>& ficheros) {
        const long n = Contador("06");
        EXPECT_EQ(
            Numero("SELECT Count(*) FROM Ficheros_Paquetes WHERE Tipo_Paquete='06' AND Numero_Paquete>" +
                   std::to_string(n)),
            0)
            << caso;
        for (long k = 1; k <= n; ++k) {
            const auto f = ficheros.find(k);
            EXPECT_TRUE(f != ficheros.end() && f->second == campana)
                << caso << ": package " << k << " of campaign " << campana << " has its file";
        }
    }

    std::shared_ptr<PuestoQueAcepta> clerk;
};

// One act of a workstation; true when it did what it was asked.
using Acto = std::function<bool()>;

bool Exportar06() {
    return vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico());
}
bool Borrar06() {
    return vexa::BorrarUltimosPaquetes({"06"});
}
bool EnviarDiario() {
    return vexa::ExportarFicheroDiario();
}
bool Cerrar() {
    return vexa::AccionAñadirCierre();
}
// The check the package window makes as it opens, and what it tells when another workstation is writing.
bool Comprobar() {
    const auto r = vexa::RecuperarFicherosPaquete();
    if (r.Ocupada) {
        ventanas::UI().MsgBox(vexa::TextoOtroPuestoEscribiendo, ventanas::vbExclamation | ventanas::vbOKOnly);
        return false;
    }
    vexa::ApartarFicherosSinPaquete(r.Deshechos);
    return true;
}

TEST_F(DosPuestos, ElSegundoActoEntreCadaDosPasosDelPrimero) {
    struct Caso {
        const char* nombre;
        int hechos;           // packages of type 06 made before
        Acto primero;         // this workstation's act
        Acto segundo;         // the other's, at one step of the first
        bool otraCampana;     // the other is the next campaign's gin file, sharing the folder
        bool diario = false;  // the acts are the daily file and the day close (EmpezarDiario)
    };
    const std::vector<Caso> casos{
        {"exportar y exportar", 0, Exportar06, Exportar06, false},
        {"exportar y Borrar", 1, Exportar06, Borrar06, false},
        {"Borrar y exportar", 1, Borrar06, Exportar06, false},
        {"Borrar y Borrar", 2, Borrar06, Borrar06, false},
        {"exportar y comprobar", 0, Exportar06, Comprobar, false},
        {"comprobar y exportar", 1, Comprobar, Exportar06, false},
        {"dos campañas, un número", 0, Exportar06, Exportar06, true},
        {"fichero diario y cierre", 0, EnviarDiario, Cerrar, false, true},
        {"cierre y fichero diario", 0, Cerrar, EnviarDiario, false, true},
    };
    const auto empezar = [this](const Caso& c) {
        if (c.diario)
            EmpezarDiario();
        else
            Empezar(c.hechos);
    };
    for (const auto& c : casos) {
        // The steps of the first act, done alone.
        empezar(c);
        std::vector<std::string> pasos;
        vexa::AlPasoPaquetes = [&pasos](std::string_view paso) { pasos.emplace_back(paso); };
        c.primero();
        vexa::AlPasoPaquetes = {};
        ASSERT_FALSE(pasos.empty()) << c.nombre;
        for (std::size_t k = 0; k < pasos.size(); ++k) {
            const std::string caso = std::string(c.nombre) + ", en el paso " + pasos[k];
            SCOPED_TRACE(caso);
            empezar(c);
            const auto fichero2024 = c.otraCampana ? Campana2024() : base.Fichero();
            OtroPuesto otro(fichero2024);
            std::size_t paso = 0;
            bool actuando = false, actuo = false, hecho = false;
            vexa::AlPasoPaquetes = [&](std::string_view) {
                if (actuando || paso++ != k) return;
                actuando = actuo = true;
                otro.Actuar([&] { hecho = c.segundo(); });
                actuando = false;
            };
            const bool primero = c.primero();
            vexa::AlPasoPaquetes = {};
            const std::string textos = Textos(otro);
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
            // Whoever did not do what was asked says so in plain words, never as a missing file.
            EXPECT_TRUE(actuo);
            if (!primero || (actuo && !hecho)) {
                EXPECT_TRUE(textos.find("tro puesto") != std::string::npos ||
                            textos.find("o se escribe encima") != std::string::npos)
                    << textos;
            }
            for (const char* nunca :
                 {"no existe", "su fichero no está", "no está accesible", "Error no controlado"})
                EXPECT_EQ(textos.find(nunca), std::string::npos) << nunca << "\n" << textos;
            // A later check names what a committed run left finished, and asks about an undone
            // package's file: then everything agrees.
            Comprobar();
            if (c.otraCampana) otro.Actuar([] { Comprobar(); });
            const auto ficheros = Ficheros06();
            EXPECT_TRUE(Ocultos().empty()) << ::testing::PrintToString(Ocultos());
            Concuerdan(caso, "23", ficheros);
            if (c.otraCampana) {
                long n2024 = 0;
                otro.Actuar([&] { n2024 = Contador("06"); });
                // One number, one file: the campaign whose file stands under it is the one that recorded it.
                EXPECT_LE(Contador("06") + n2024, 1) << textos;
                EXPECT_EQ(ficheros.size(), static_cast<std::size_t>(Contador("06") + n2024)) << textos;
                if (n2024 == 1) {
                    EXPECT_EQ(ficheros.at(1), "24");
                }
            } else {
                // Nothing under a package's name beyond the last one recorded.
                EXPECT_EQ(ficheros.empty() ? 0 : ficheros.rbegin()->first, Contador("06")) << textos;
            }
            if (c.diario) {
                DiariosConcuerdan(caso);
                // The refused act done again succeeds: 14/10 closed, and then sent.
                vexa::ReiniciarEstadoProceso();
                clerk->textos.clear();
                if (Numero("SELECT Count(*) FROM Cierre_del_Dia WHERE Fecha_Cierre=" +
                           ado::SqlFecha(vb::Variant(F(14, 10)))) == 0)
                    EXPECT_TRUE(Cerrar()) << Textos(otro);
                if (Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia ORDER BY Fecha_Cierre DESC") == 0)
                    EXPECT_TRUE(EnviarDiario()) << Textos(otro);
                DiariosConcuerdan(caso + ", hecho de nuevo");
                EXPECT_NE(Numero("SELECT Numero_Paquete_SSCC FROM Entregas"), 0) << caso;
                EXPECT_TRUE(Ocultos().empty()) << ::testing::PrintToString(Ocultos());
            }
        }
    }
}

// Two campaign files of the gin export the same number at once into the shared folder, the next
// campaign's naming its file while this one's is still being written: this one is refused before its
// package is recorded, naming the other campaign's file, rather than recording a package whose file can
// never take its name. Once that file is taken out, as the refusal says, the export goes through.
TEST_F(DosPuestos, DosCampanasConUnNumeroALaVezNoRegistranUnPaqueteSinFichero) {
    Empezar(0);
    OtroPuesto otro(Campana2024());
    const auto sincronizar = vexa::DiscoPaquetes().Sincronizar;
    bool otroExporto = false, actuado = false;
    vexa::DiscoPaquetes().Sincronizar = [&](const std::filesystem::path& f) {
        // This run's file is written, not yet finished: the other campaign's export runs whole now.
        if (!actuado) {
            actuado = true;
            otro.Actuar([&] { otroExporto = Exportar06(); });
        }
        return sincronizar(f);
    };
    EXPECT_FALSE(Exportar06());
    vexa::RestablecerDiscoPaquetes();
    ASSERT_TRUE(otroExporto) << Textos(otro);
    const std::string textos = Textos(otro);
    EXPECT_EQ(Contador("06"), 0) << textos;
    EXPECT_EQ(Numero("SELECT Count(*) FROM Ficheros_Paquetes"), 0) << textos;
    EXPECT_EQ(Ficheros06(), (std::map<long, std::string>{{1, "24"}}));
    EXPECT_TRUE(Ocultos().empty()) << ::testing::PrintToString(Ocultos());
    EXPECT_NE(
        textos.find("En la carpeta " + carpetaPaquetes.string() +
                    " ya hay un fichero X0600001.E01, pero no es de esta campaña: lo hizo el fichero de "
                    "la campaña 2024/2025 de esta desmotadora. No se escribe encima. Sáquelo de esa "
                    "carpeta y guárdelo con los paquetes de aquella campaña"),
        std::string::npos)
        << textos;
    EXPECT_EQ(textos.find("tomará su nombre"), std::string::npos) << textos;
    EXPECT_EQ(textos.find("Se le dará su nombre"), std::string::npos) << textos;

    // The way out: the other campaign's file kept with that campaign's packages, then exported again.
    const auto aquella = base.Carpeta() / "campana2024" / "paquetes";
    std::filesystem::create_directories(aquella);
    std::filesystem::rename(carpetaPaquetes / "X0600001.E01", aquella / "X0600001.E01");
    ASSERT_TRUE(Exportar06()) << Textos(otro);
    EXPECT_EQ(Contador("06"), 1);
    EXPECT_EQ(Ficheros06(), (std::map<long, std::string>{{1, "23"}}));
}

// A "Borrar" whose set-aside of the undone file comes while another workstation of the gin file would
// set that file aside itself and make the number again: the set-aside holds the write lock from its look at
// the counter to the rename, so the other waits its turn, and nobody is told to take out a file that is by
// then another's valid package. The other's export, done again, goes through.
TEST_F(DosPuestos, UnBorrarNoApartaNiNombraElPaqueteQueOtroPuestoHaceEntretanto) {
    Empezar(2);
    OtroPuesto otro(base.Fichero());
    const auto renombrar = vexa::DiscoPaquetes().Renombrar;
    bool actuado = false, otroExporto = false;
    vexa::DiscoPaquetes().Renombrar = [&](const std::filesystem::path& de, const std::filesystem::path& a) {
        if (!actuado && a.filename().string().rfind("Deshecho", 0) == 0) {
            actuado = true;
            // The other opens its package window (which offers to set the undone file aside) and exports.
            otro.Actuar([&] { otroExporto = Comprobar() && Exportar06(); });
        }
        return renombrar(de, a);
    };
    EXPECT_TRUE(Borrar06());
    vexa::RestablecerDiscoPaquetes();
    ASSERT_TRUE(actuado);
    const std::string textos = Textos(otro);
    EXPECT_FALSE(otroExporto);
    EXPECT_NE(textos.find(vexa::TextoOtroPuestoEscribiendo), std::string::npos) << textos;
    EXPECT_EQ(textos.find("Sáquelo"), std::string::npos) << textos;
    EXPECT_EQ(Contador("06"), 1);
    EXPECT_EQ(Ficheros06(), (std::map<long, std::string>{{1, "23"}}));
    EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / "Deshecho.X0600002.E01.txt"));

    bool exporto = false;
    otro.Actuar([&] { exporto = Comprobar() && Exportar06(); });
    EXPECT_TRUE(exporto) << Textos(otro);
    EXPECT_EQ(Contador("06"), 2);
    EXPECT_EQ(Ficheros06(), (std::map<long, std::string>{{1, "23"}, {2, "23"}}));
    EXPECT_EQ(Textos(otro).find("Sáquelo"), std::string::npos) << Textos(otro);
}

// A "Borrar" asked about the last package while another workstation undoes that very package and makes
// its number again: the package under that number is no longer the one the clerk agreed to undo, so
// nothing is undone, the other's package keeps its file, and the clerk is told. Pressed again, "Borrar"
// undoes the new one.
TEST_F(DosPuestos, UnBorrarNoDeshaceElPaqueteQueOtroPuestoRehaceConSuNumero) {
    Empezar(2);
    OtroPuesto otro(base.Fichero());
    bool actuado = false, otroRehizo = false;
    vexa::AlPasoPaquetes = [&](std::string_view paso) {
        if (actuado || paso != "pregunta") return;
        actuado = true;
        base.Reloj().Avanzar(60);
        otro.Actuar([&] { otroRehizo = Borrar06() && Exportar06(); });
    };
    EXPECT_FALSE(Borrar06());
    vexa::AlPasoPaquetes = {};
    ASSERT_TRUE(otroRehizo) << Textos(otro);
    const std::string textos = Textos(otro);
    EXPECT_NE(textos.find("Mientras tanto, otro puesto ha deshecho el X0600002.E01 y ha vuelto a exportar un "
                          "paquete con ese número, que no es el que se veía. No se ha deshecho nada."),
              std::string::npos)
        << textos;
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    EXPECT_EQ(Contador("06"), 2);
    EXPECT_EQ(Ficheros06(), (std::map<long, std::string>{{1, "23"}, {2, "23"}}));
    EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / "Deshecho.X0600002.E01.txt"));
    EXPECT_FALSE(std::filesystem::exists(carpetaPaquetes / "Deshecho-2.X0600002.E01.txt"));

    EXPECT_TRUE(Borrar06()) << Textos(otro);
    EXPECT_EQ(Contador("06"), 1);
    EXPECT_EQ(Ficheros06(), (std::map<long, std::string>{{1, "23"}}));
}

// The package window's "Borrar" has its first question ("Se borrará(n) 1 paquete(es)...") open while
// another workstation undoes that very package and exports it again under the same number: "Sí" decides
// on the package that was asked about, so nothing is undone, the other's package keeps its file under its
// name, and the clerk is told. Pressed again, "Borrar" undoes the new one.
TEST_F(DosPuestos, ElSiDeLaPrimeraPreguntaNoDeshaceElPaqueteQueOtroPuestoRehaceConSuNumero) {
    struct Caso {
        std::string tipo;
        long ultimo;  // the last package when asked
    };
    for (const Caso& c : {Caso{"06", 2}, Caso{"01", 1}}) {
        SCOPED_TRACE(c.tipo);
        const auto exportar = [&c] { return vexa::ExportarPaquete(c.tipo, vexa::ParametrosPaqueteUnico()); };
        const auto borrar = [&c] { return vexa::BorrarUltimosPaquetes({c.tipo}); };
        if (c.tipo == "06") {
            Empezar(2);
        } else {
            Empezar(0);
            vexa::ConexionBD->Execute("DELETE FROM Entregas");
            const double transporte = Tercero("B11111111", "TRANSPORTES SL");
            Insertar("Entregas", {{"Codigo_Centro_Recepcion", "00"},
                                  {"Numero_Entrega", "000001"},
                                  {"Fecha_Recepcion", vb::Variant(F(14, 10))},
                                  {"Hora_Recepcion", vb::Variant(vb::TimeSerial(9, 0, 0))},
                                  {"Id_Tercero_Transportista", vb::Variant(transporte)}});
            ASSERT_TRUE(exportar());
            clerk->textos.clear();
        }
        const std::string nombre = vexa::FormarNombrePaquete(c.tipo, c.ultimo);
        OtroPuesto otro(base.Fichero());
        bool actuado = false, otroRehizo = false;
        clerk->alPreguntar = [&](const std::string& pregunta) {
            if (actuado || pregunta.rfind("Se borrará(n) 1 paquete(es).", 0) != 0) return;
            actuado = true;
            base.Reloj().Avanzar(60);
            otro.Actuar([&] { otroRehizo = borrar() && exportar(); });
        };
        EXPECT_FALSE(vexa::BorrarPaquetesElegidos({c.tipo}, {{c.tipo, c.ultimo}}));
        clerk->alPreguntar = {};
        ASSERT_TRUE(actuado);
        ASSERT_TRUE(otroRehizo) << Textos(otro);
        const std::string textos = Textos(otro);
        EXPECT_NE(
            textos.find("Mientras tanto, otro puesto ha deshecho el " + nombre +
                        " y ha vuelto a exportar un paquete con ese número, que no es el que se veía. No "
                        "se ha deshecho nada."),
            std::string::npos)
            << textos;
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        EXPECT_EQ(Contador(c.tipo), c.ultimo);
        EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / nombre));
        EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / ("Deshecho." + nombre + ".txt")));
        EXPECT_FALSE(std::filesystem::exists(carpetaPaquetes / ("Deshecho-2." + nombre + ".txt")));

        EXPECT_TRUE(vexa::BorrarPaquetesElegidos({c.tipo}, {{c.tipo, c.ultimo}})) << Textos(otro);
        EXPECT_EQ(Contador(c.tipo), c.ultimo - 1);
        EXPECT_FALSE(std::filesystem::exists(carpetaPaquetes / nombre));
    }
}

// A "Borrar" of a type with no package left to undo says so, and changes nothing.
TEST_F(DosPuestos, UnBorrarSinPaqueteQueDeshacerLoDice) {
    Empezar(0);
    EXPECT_TRUE(vexa::BorrarPaquetesElegidos({"06"}, {{"06", 0}}));
    EXPECT_EQ(clerk->textos.back(), vexa::TextoNingunPaqueteQueDeshacer("06"));
    EXPECT_EQ(Contador("06"), 0);
}

// The workstation that made the last package names its file, a minute after its export, while the
// clerk is asked: still the package she saw, so it is undone.
TEST_F(DosPuestos, UnBorrarDeshaceElPaqueteQueSuPuestoNombraMientrasSePregunta) {
    Empezar(2);
    bool actuado = false;
    vexa::AlPasoPaquetes = [&](std::string_view paso) {
        if (actuado || paso != "pregunta") return;
        actuado = true;
        base.Reloj().Avanzar(60);
        vexa::AnotarFicheroNombrado(carpetaPaquetes / "X0600002.E01");
    };
    EXPECT_TRUE(Borrar06());
    vexa::AlPasoPaquetes = {};
    ASSERT_TRUE(actuado);
    EXPECT_EQ(Contador("06"), 1);
    EXPECT_EQ(Ficheros06(), (std::map<long, std::string>{{1, "23"}}));
}

}  // namespace
}  // namespace pruebas
