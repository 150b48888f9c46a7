// The delivery list of a campaign of 50 000 deliveries (one grower each, every tenth shared by three),
// opened offscreen and re-sorted by net weight: the window's load and re-sort beside a bare Qt table
// view over a standard model of the same rows. Prints seconds and peak memory for each. Target: the
// window's open and re-sort each under half a second.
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
#include "recepcion/frmRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "vb/Fecha.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUIGuion.h"

using bench::PicoMemoriaKb;
using bench::Segundos;

// Fills a new database with made-up growers and deliveries inside one transaction, then times
// three things in turn: the reception window's load and first paint, its re-sort, and a similar
// query shown in a plain Qt view. The clock t0 is restarted before each, and the peak memory is
// read between the stages, so their order matters. The window and the shared objects work on the
// global connection, which is opened and filled before either is used. An optional argument sets
// the number of deliveries.
int main(int argc, char** argv) {
    // Must come before QApplication is built, which picks its platform there; a platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int entregas = argc > 1 ? std::atoi(argv[1]) : 50000;

    const std::filesystem::path fichero = bench::NuevaBaseMedida("entregas");
    const std::filesystem::path carpeta = fichero.parent_path();

    vexa::ConexionBD = std::make_unique<ado::Connection>();
    vexa::ConexionBD->Open(fichero.string());
    auto& c = *vexa::ConexionBD;
    // A single transaction spares SQLite a commit for each of the many inserts.
    c.BeginTrans();
    const int cultivadores = 5000;
    for (int i = 0; i < cultivadores; ++i)
        c.Execute(
            "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre) "
            "VALUES (?, ?, ?, ?, ?)",
            {10000000000.0 + i, std::to_string(10000000 + i) + "X", "APELLIDO" + std::to_string(i % 997),
             "SEGUNDO" + std::to_string(i % 89), "NOMBRE" + std::to_string(i % 31)});
    // Lines count on from their own base, apart from the ids of growers and deliveries; the
    // counter lives outside the loop because a delivery adds one line or three.
    double idCultivador = 30000000000.0;
    const vb::Fecha inicio = vb::DateSerial(2023, 9, 1);
    for (int i = 0; i < entregas; ++i) {
        const double id = 20000000000.0 + i;
        const bool multiple = i % 10 == 0;
        // Six digits with leading zeros: i = 42 gives "1000042", and dropping the first character
        // leaves "000042".
        const std::string numero = std::to_string(1000000 + i % 1000000).substr(1);
        // 7919 shares no factor with 20000, so the weights scatter over 5000 to 24999 (i = 1 gives
        // 12919, i = 3 gives 8757) and the re-sort does not meet rows already in order. With 400
        // deliveries a day, 50 000 span 125 days.
        c.Execute(
            "INSERT INTO Entregas (Id, Codigo_Centro_Recepcion, Numero_Entrega, Peso_Neto, Fecha_Recepcion, "
            "Hora_Recepcion, Entrega_Multiple, Id_Relacion_Entrada) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
            {id, i % 4 == 0 ? "01" : "00", numero, 5000 + (i * 7919) % 20000,
             vb::Variant(vb::Fecha(inicio.serial + i / 400)),
             vb::Variant(vb::TimeSerial(8 + i % 10, i % 60, 0)), vb::Variant(multiple)});
        // Consecutive growers keep the three of a shared delivery distinct: i = 10 takes growers
        // 30, 31 and 32.
        for (int g = 0; g < (multiple ? 3 : 1); ++g)
            c.Execute(
                "INSERT INTO Cultivadores_Entrega (Id, Id_Entrega, Id_Tercero_Cultivador, Peso_Neto, "
                "Numero_Solicitud_Pago_Unico) VALUES (?, ?, ?, ?, ?)",
                {idCultivador++, id, 10000000000.0 + (i * 3 + g) % cultivadores, 3000,
                 "0141" + std::to_string(1000000 + i)});
    }
    c.CommitTrans();
    vexa::CrearObjetosCompartidos(c, 1);
    vexa::InstalarAccionesRecepcion();
    vexa::UsuarioSesion.Codigo = "ADMIN";
    vexa::UsuarioSesion.Administrador = true;
    ventanas::InstalarUI(std::make_shared<ventanas::ServicioUIGuion>());
    vexa::ColConfiguracion.Asignar("Codigo_Factoria", vb::Variant(std::string("07")));

    {
        // Warm-up: the first window and the first read of the table bear one-time costs that would
        // otherwise fall on the window measured first.
        QTableView vacia;
        vacia.show();
        QApplication::processEvents();
        vexa::oEntregas->LeerLista("SELECT Id FROM Entregas ORDER BY Numero_Entrega");
    }
    const long memoriaInicial = PicoMemoriaKb();
    auto t0 = std::chrono::steady_clock::now();
    double tAbrir = 0, tOrdenar = 0;
    int filasLista = 0;
    {
        vexa::frmRecepcionAlgodon ventana;
        ventana.resize(900, 600);
        ventana.Load();
        ventana.show();
        // show() only schedules the painting; handling the events here brings the first paint into
        // the figure.
        QApplication::processEvents();
        tAbrir = Segundos(t0);
        filasLista = ventana.grdRecepcionAlgodon->Filas();
        if (filasLista != entregas)
            bench::SeccionSinMedida("lista de entregas", "muestra " + std::to_string(filasLista) +
                                                             " filas de " + std::to_string(entregas));
        auto& g = *ventana.grdRecepcionAlgodon;
        // Ordenar is given no column, so the weight column is selected first, before the clock
        // restarts.
        g.SeleccionarColumna(g.ColumnaPorNombre("PesoNeto"));
        t0 = std::chrono::steady_clock::now();
        ventana.Lista().Ordenar(false);
        QApplication::processEvents();
        tOrdenar = Segundos(t0);
    }
    const long memoriaVentana = PicoMemoriaKb();

    t0 = std::chrono::steady_clock::now();
    {
        // The Min subquery keeps one line per delivery; without it the shared ones would show
        // three times, 60 000 rows for 50 000 deliveries.
        const vexadat::Lista filas = vexa::oEntregas->LeerLista(
            "SELECT T1.Id, T1.Codigo_Centro_Recepcion, T1.Numero_Entrega, T1.Entrega_Multiple, "
            "Cultivadores_Entrega.Numero_Solicitud_Pago_Unico, Terceros.Cif_Nif, "
            "Terceros.Primer_Apellido_Razon_Social, "
            "T1.Peso_Neto, T1.Fecha_Recepcion, T1.Hora_Recepcion FROM (Entregas AS T1 INNER JOIN "
            "Cultivadores_Entrega "
            "ON T1.Id = Cultivadores_Entrega.Id_Entrega) INNER JOIN Terceros ON Terceros.Id = "
            "Cultivadores_Entrega.Id_Tercero_Cultivador WHERE Cultivadores_Entrega.Id = (SELECT Min(C.Id) "
            "FROM "
            "Cultivadores_Entrega AS C WHERE C.Id_Entrega = T1.Id) ORDER BY T1.Peso_Neto DESC");
        bench::ModeloMatriz modelo(*filas);
        QTableView vista;
        // setModel takes no ownership; declared after the model, the view is destroyed before it.
        vista.setModel(&modelo);
        vista.resize(900, 600);
        vista.show();
        QApplication::processEvents();
    }
    // Read after the block closes, so it also counts destroying the view, the model and the rows,
    // unlike tAbrir.
    const double tVista = Segundos(t0);
    const long memoriaVista = PicoMemoriaKb();

    std::printf("%d entregas (%d filas en la lista)\n", entregas, filasLista);
    std::printf("  lista de entregas, abrir:    %.3f s\n", tAbrir);
    std::printf("  lista de entregas, ordenar:  %.3f s, pico de memoria +%ld KiB\n", tOrdenar,
                memoriaVentana - memoriaInicial);
    // A peak never falls, so this shows only what the view needed beyond the window's peak, and
    // can be zero.
    std::printf("  modelo/vista de Qt:          %.3f s, pico de memoria +%ld KiB (sobre el anterior)\n",
                tVista, memoriaVista - memoriaVentana);
    // Absolute goals, the bare view beside them for the machine's load; decided on a campaign's list.
    char vista[64];
    std::snprintf(vista, sizeof vista, "vista de Qt %.3f s", tVista);
    // Judged by the rows shown, not those requested; below the threshold the goals get no value,
    // and the row count is given as the reason.
    const bool campana = filasLista >= bench::kFilasListaCampana;
    const std::string pocas = "sólo " + std::to_string(filasLista) + " filas; se decide sobre " +
                              std::to_string(bench::kFilasListaCampana) + " o más";
    bench::Meta("lista de entregas, abrir < 0,5 s", campana ? std::optional(tAbrir) : std::nullopt, 0.5, " s",
                3, campana ? vista : pocas);
    bench::Meta("lista de entregas, ordenar < 0,5 s", campana ? std::optional(tOrdenar) : std::nullopt, 0.5,
                " s", 3, campana ? vista : pocas);
    vexa::LiberarObjetosCompartidos();
    std::filesystem::remove_all(carpeta);
    return bench::CodigoSalida();
}
