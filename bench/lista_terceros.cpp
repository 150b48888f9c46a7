// The party list of a gin with 50 000 parties, opened offscreen: the window's load (query, rows into the
// grid's model, first paint) beside a bare Qt table view over a standard model of the same rows.
// Prints seconds and peak memory for each. Target: the window in under a second (decided on 10 000
// rows or more). bench_lista_terceros [parties]
#include <QApplication>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BaseMedida.h"
#include "Medidas.h"
#include "ModeloMatriz.h"
#include "ado/ado.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "terceros/frmTerceros.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUIGuion.h"

using bench::PicoMemoriaKb;
using bench::Segundos;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int terceros = argc > 1 ? std::atoi(argv[1]) : 50000;

    const std::filesystem::path fichero = bench::NuevaBaseMedida("terceros");
    const std::filesystem::path carpeta = fichero.parent_path();

    vexa::ConexionBD = std::make_unique<ado::Connection>();
    vexa::ConexionBD->Open(fichero.string());
    vexa::ConexionBD->BeginTrans();
    for (int i = 0; i < terceros; ++i)
        vexa::ConexionBD->Execute(
            "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Cultivador) VALUES (?, ?, ?, ?, ?, ?)",
            {10000000000.0 + i, std::to_string(10000000 + i) + "X", "APELLIDO" + std::to_string(i % 997),
             "SEGUNDO" + std::to_string(i % 89), "NOMBRE" + std::to_string(i % 31), i % 3 == 0 ? -1 : 0});
    vexa::ConexionBD->CommitTrans();
    vexa::CrearObjetosCompartidos(*vexa::ConexionBD, 1);
    vexa::InstalarAccionesRecepcion();
    vexa::UsuarioSesion.Codigo = "ADMIN";
    vexa::UsuarioSesion.Administrador = true;
    ventanas::InstalarUI(std::make_shared<ventanas::ServicioUIGuion>());

    // Warm-up, out of both figures: the font database, the style and the database file's pages.
    {
        QTableView vacia;
        vacia.show();
        QApplication::processEvents();
        vexa::oTerceros->LeerLista("SELECT Id FROM Terceros ORDER BY Primer_Apellido_Razon_Social");
    }
    const long memoriaInicial = PicoMemoriaKb();
    auto t0 = std::chrono::steady_clock::now();
    int filasLista = 0;
    {
        vexa::frmTerceros ventana;
        ventana.resize(900, 600);
        ventana.Load();
        ventana.show();
        QApplication::processEvents();
        filasLista = ventana.grdTerceros->Filas();
        if (filasLista != terceros)
            bench::SeccionSinMedida("lista de terceros", "muestra " + std::to_string(filasLista) +
                                                             " filas de " + std::to_string(terceros));
    }
    const double tVentana = Segundos(t0);
    const long memoriaVentana = PicoMemoriaKb();

    // The bare view: the same query, its array shown through a minimal model.
    t0 = std::chrono::steady_clock::now();
    {
        const vexadat::Lista filas = vexa::oTerceros->LeerLista(
            "SELECT Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, Es_Cultivador FROM "
            "Terceros ORDER BY Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre");
        bench::ModeloMatriz modelo(*filas);
        QTableView vista;
        vista.setModel(&modelo);
        vista.resize(900, 600);
        vista.show();
        QApplication::processEvents();
    }
    const double tVista = Segundos(t0);
    const long memoriaVista = PicoMemoriaKb();

    std::printf("%d terceros\n", terceros);
    std::printf("  ventana de terceros:  %.3f s, pico de memoria +%ld KiB\n", tVentana,
                memoriaVentana - memoriaInicial);
    std::printf("  modelo/vista de Qt:   %.3f s, pico de memoria +%ld KiB (sobre el anterior)\n", tVista,
                memoriaVista - memoriaVentana);
    // An absolute goal, the bare view beside it for the machine's load; decided on a campaign's list.
    char vista[64];
    std::snprintf(vista, sizeof vista, "vista de Qt %.3f s", tVista);
    const bool campana = filasLista >= bench::kFilasListaCampana;
    bench::Meta("ventana de terceros < 1 s", campana ? std::optional(tVentana) : std::nullopt, 1, " s", 3,
                campana ? std::string(vista)
                        : "sólo " + std::to_string(filasLista) + " filas; se decide sobre " +
                              std::to_string(bench::kFilasListaCampana) + " o más");
    vexa::LiberarObjetosCompartidos();
    std::filesystem::remove_all(carpeta);
    return bench::CodigoSalida();
}
