// A package file for the authority is on the disk under its own name exactly when the database records
// its package as made: faults put in the disk's place (sync, rename) and a program stopped on either
// side of the commit, for a single package and for the daily file, each followed by the next run.
#include <cerrno>
#include <functional>

#include "PruebaIntercambio.h"
#include "intercambio/basExportacion.h"
#include "vb/Ficheros.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

// The program ends where it stands: nothing after this point runs.
struct ProgramaDetenido {};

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
    std::filesystem::path Exportacion() { return base.Carpeta() / "Exportacion"; }
    std::string Avisos() {
        std::string r;
        for (const auto& m : ui->Mensajes()) r += m.texto + "\n";
        for (const auto& l : vexa::EstadoProcesoActual().Incorrectas) r += l + "\n";
        return r;
    }
};

TEST_F(FicheroEnDisco, ElFicheroExisteCuandoElPaqueteConstaComoHecho) {
    enum class Fallo { Ninguno, Sincronizar, Renombrar, DetenidoAntesDelCommit, DetenidoTrasElCommit };
    struct Caso {
        const char* nombre;
        Fallo fallo;
        bool consta;  // the counters, the close and the marks advance
    };
    const std::vector<Caso> casos{
        {"sin fallo", Fallo::Ninguno, true},
        {"el disco no confirma lo escrito", Fallo::Sincronizar, false},
        {"el nombre final no se puede dar", Fallo::Renombrar, true},
        {"detenido antes del commit", Fallo::DetenidoAntesDelCommit, false},
        {"detenido tras el commit", Fallo::DetenidoTrasElCommit, true},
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
            if (c.fallo == Fallo::Sincronizar) disco.Sincronizar = [](const auto&) { return EIO; };
            if (c.fallo == Fallo::DetenidoAntesDelCommit)
                disco.Sincronizar = [](const auto&) -> int { throw ProgramaDetenido{}; };
            if (c.fallo == Fallo::Renombrar)
                disco.Renombrar = [](const auto&, const auto&) { return EISDIR; };
            if (c.fallo == Fallo::DetenidoTrasElCommit)
                disco.Renombrar = [](const auto&, const auto&) -> int { throw ProgramaDetenido{}; };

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
            } else {
                // A stopped program leaves its whole file under the hidden name, and nothing under the
                // final one.
                EXPECT_TRUE(std::filesystem::exists(vb::RutaTemporal(envio.fichero))) << caso;
                EXPECT_FALSE(presente) << caso;
                if (!c.consta) {
                    EXPECT_FALSE(vexa::RecuperarFicherosPaquete()) << caso;
                    EXPECT_FALSE(std::filesystem::exists(vb::RutaTemporal(envio.fichero)))
                        << caso << ": what no commit recorded is removed";
                }
            }

            // The next run gives a file recorded as made its name, and removes one that was not.
            vexa::ReiniciarEstadoProceso();
            envio.hacer();
            EXPECT_TRUE(envio.consta()) << caso;
            EXPECT_TRUE(std::filesystem::is_regular_file(envio.fichero)) << caso;
            EXPECT_FALSE(std::filesystem::exists(vb::RutaTemporal(envio.fichero))) << caso;
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << caso;
        }
    }
}

}  // namespace
}  // namespace pruebas
