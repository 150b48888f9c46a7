// A bale package imported into a fresh gin (the whole import: name and header checks, the bale-book
// check, structure pass, loading pass in one transaction, the counter) beside the same rows (every
// column of the bales, the package counter) written with raw SQLite prepared statements in one
// transaction on a connection set up as the program's; both databases are compared afterwards.
// The import first checks that the bale book can take every bale (a few statements for the whole
// package); the bales start at 1, so it asks nothing.
// Each round runs the import and then the raw insert, so both sides of a round meet the same load of
// the machine; the goal is decided on the median of the rounds' ratios, with the best-of and the
// spread beside it. Targets: the import within 3 times the raw insert, within 4 times with the status
// window showing its lines; decided over 1 000 bales or more. Run from a Release build:
// bench_importacion_balas [bales[,bales...] [rounds [ventana]]]     (default: 10000,50000 5)
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BaseMedida.h"
#include "Medidas.h"
#include "ado/TraductorJet.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basImportacion.h"
#include "intercambio/frmEstadoProceso.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "shell/Globales.h"
#include "shell/basVEXA.h"
#include "ventanas/ServicioUIGuion.h"

using bench::Comprobar;
using bench::Mediana;
using bench::Segundos;
namespace fs = std::filesystem;

namespace {

// The i-th bale: stand 1 from bale 1 on, as a stand's first sheet must start, the next stand after
// 99 999 bales.
int Tren(int i) {
    return 1 + i / 99999;
}
int Numero(int i) {
    return 1 + i % 99999;
}

std::string Bala(int i) {
    char linea[64];
    std::snprintf(linea, sizeof linea, "BC%05d%d%05d0%03d075A12102023", i + 1, Tren(i), Numero(i),
                  200 + i % 40);
    return linea;
}

[[gnu::noinline]] double Importando(const fs::path& base, int balas) {
    const fs::path carpeta = base.parent_path() / "paquetes";
    fs::create_directories(carpeta);
    {
        std::ofstream f(carpeta / "X0300001.E07", std::ios::binary);
        char ip[64];
        std::snprintf(ip, sizeof ip, "IP0300001230714102023%05d", balas);
        f << ip << "\r\n";
        for (int i = 0; i < balas; ++i) f << Bala(i) << "\r\n";
    }
    vexa::ConexionBD = std::make_unique<ado::Connection>();
    vexa::ConexionBD->Open(base.string());
    vexa::CrearObjetosCompartidos(*vexa::ConexionBD, 1);
    vexa::InstalarAccionesRecepcion();
    vexa::LeerConfiguracionVEXADesmotadora();
    vexa::ReiniciarEstadoProceso();
    auto t = std::chrono::steady_clock::now();
    vexa::AbrirPaquete(carpeta.string(), "X0300001.E07");
    const double s = Segundos(t);
    const auto& estado = vexa::EstadoProcesoActual();
    if (estado.Correctas.empty() || estado.Correctas.back() != "          ... éxito.") {
        std::fprintf(stderr, "la importación no terminó con éxito: %s\n",
                     estado.Incorrectas.empty() ? "" : estado.Incorrectas.back().c_str());
        std::exit(1);
    }
    // The clerk accepts the status window: the next import starts with it empty, as in the program.
    if (vexa::frmEstadoProceso* w = vexa::VentanaEstadoProceso()) w->cmdAceptar_Click();
    vexa::LiberarObjetosCompartidos();
    vexa::ConexionBD.reset();
    return s;
}

// What the import leaves in a new bale row beside the columns of the file: no lot, sheet,
// hygrometer or package, weights not given as 0, the user of the run and the insert stamp.
constexpr const char* kInsertarBala =
    "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, Turno_Desmotacion, "
    "Peso_Neto, Peso_Bruto, Peso_Arpillera, Modificacion_Peso_Neto, Fecha_Modificacion_Peso, Id_Lote, "
    "Id_Higrometro, Id_Hoja_Libro_Balas, Humedad, Numero_Paquete, Numero_Paquete_SSCC, Usuario, Fecha_Alta, "
    "Fecha_Modificacion) VALUES (?,?,?,?,?,?,?,0,0,0,NULL,0,0,0,?,0,0,?,?,NULL)";

// The same bales and package counter written with raw prepared statements, on a connection set up
// as the program's (journal, synchronous writes, foreign keys, the ES collation and functions).
[[gnu::noinline]] double EnCrudo(const fs::path& fichero, int balas) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(fichero.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    ado::RegistrarFuncionesJet(db);
    Comprobar(sqlite3_exec(db, "PRAGMA foreign_keys=ON; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL",
                           nullptr, nullptr, nullptr),
              db, "pragma");
    auto t = std::chrono::steady_clock::now();
    Comprobar(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    Comprobar(sqlite3_prepare_v2(db, kInsertarBala, -1, &st, nullptr), db, "prepare");
    const char* alta = "2023-10-15 10:00:00";
    char numero[16], tren[8];
    for (int i = 0; i < balas; ++i) {
        std::snprintf(numero, sizeof numero, "%05d", Numero(i));
        std::snprintf(tren, sizeof tren, "%d", Tren(i));
        sqlite3_bind_double(st, 1, 20195280000.0 + i);
        sqlite3_bind_text(st, 2, tren, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, numero, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "0", 1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, "2023-10-12 00:00:00", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, "A", 1, SQLITE_STATIC);
        sqlite3_bind_int(st, 7, 200 + i % 40);
        sqlite3_bind_double(st, 8, 7.5);
        sqlite3_bind_int(st, 9, 1);
        sqlite3_bind_text(st, 10, alta, -1, SQLITE_STATIC);
        Comprobar(sqlite3_step(st), db, "INSERT");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Comprobar(
        sqlite3_exec(db,
                     "UPDATE Paquetes SET Numero_Paquete = 1, Fecha_Emision_Paquete = '2023-10-14 00:00:00', "
                     "Usuario = 1, Fecha_Modificacion = '2023-10-15 10:00:00' WHERE Tipo_Paquete = '03'",
                     nullptr, nullptr, nullptr),
        db, "UPDATE Paquetes");
    Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
    const double s = Segundos(t);
    sqlite3_close(db);
    return s;
}

// The two databases hold the same bales and counter, but for Ids and stamps: what was timed is the
// same work.
void ComprobarIguales(const fs::path& importada, const fs::path& cruda) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(cruda.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    ado::RegistrarFuncionesJet(db);
    const std::string adjuntar = "ATTACH DATABASE '" + importada.string() + "' AS i";
    Comprobar(sqlite3_exec(db, adjuntar.c_str(), nullptr, nullptr, nullptr), db, "ATTACH");
    const char* balas =
        "Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, Turno_Desmotacion, Peso_Neto, Peso_Bruto, "
        "Peso_Arpillera, Modificacion_Peso_Neto, Fecha_Modificacion_Peso, Id_Lote, Id_Higrometro, "
        "Id_Hoja_Libro_Balas, Humedad, Numero_Paquete, Numero_Paquete_SSCC, Usuario, Fecha_Modificacion, "
        "typeof(Fecha_Alta)";
    const char* paquetes =
        "Tipo_Paquete, Numero_Paquete, Fecha_Emision_Paquete, Usuario, typeof(Fecha_Modificacion)";
    for (const auto& [tabla, columnas] : {std::pair{"Balas", balas}, std::pair{"Paquetes", paquetes}}) {
        const std::string c = columnas, tb = tabla;
        const std::string sql =
            "SELECT (SELECT COUNT(*) FROM (SELECT " + c + " FROM main." + tb + " EXCEPT SELECT " + c +
            " FROM i." + tb + ")) + (SELECT COUNT(*) FROM (SELECT " + c + " FROM i." + tb +
            " EXCEPT SELECT " + c + " FROM main." + tb + ")), (SELECT COUNT(*) FROM main." + tb +
            ") - (SELECT COUNT(*) FROM i." + tb + ")";
        sqlite3_stmt* st = nullptr;
        Comprobar(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db, "comparar");
        Comprobar(sqlite3_step(st), db, "comparar");
        if (sqlite3_column_int(st, 0) != 0 || sqlite3_column_int(st, 1) != 0) {
            std::fprintf(stderr, "%s: las filas importadas y las escritas en crudo difieren\n", tabla);
            std::exit(1);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

}  // namespace

// One size: `vueltas` rounds of import then raw insert, each on fresh gins; prints each round and the
// goal beside the median of the rounds' ratios.
void Medir(int balas, int vueltas, bool ventana) {
    std::vector<double> razones;
    double tImportacion = 1e9, tCrudo = 1e9;
    std::printf("paquete de %d balas, %d vueltas%s\n", balas, vueltas,
                ventana ? ", con la ventana de estado" : "");
    for (int v = 0; v < vueltas; ++v) {
        const fs::path importada = bench::NuevaBaseMedida("importacion"),
                       cruda = bench::NuevaBaseMedida("crudo");
        const double ti = Importando(importada, balas);
        const double tc = EnCrudo(cruda, balas);
        ComprobarIguales(importada, cruda);
        fs::remove_all(importada.parent_path());
        fs::remove_all(cruda.parent_path());
        tImportacion = std::min(tImportacion, ti);
        tCrudo = std::min(tCrudo, tc);
        razones.push_back(ti / tc);
        std::printf(
            "  vuelta %d: importación %8.3f s (%9.0f filas/s)   INSERT preparado %8.3f s (%9.0f filas/s)   "
            "razón %.2f\n",
            v + 1, ti, balas / ti, tc, balas / tc, ti / tc);
        std::fflush(stdout);
    }
    const auto [menor, mayor] = std::minmax_element(razones.begin(), razones.end());
    std::printf("  mejor: importación %.3f s, INSERT preparado %.3f s, razón de los mejores %.2f\n",
                tImportacion, tCrudo, tImportacion / tCrudo);
    const double limite = ventana ? 4 : 3;
    std::ostringstream aparte;
    aparte.precision(2);
    aparte << std::fixed << "mediana de " << vueltas << " vueltas; razones de " << *menor << " a " << *mayor
           << ", de los mejores tiempos " << tImportacion / tCrudo;
    char meta[96];
    std::snprintf(meta, sizeof meta, "importación%s de %d balas ≤ %.0fx el INSERT preparado",
                  ventana ? " con ventana" : "", balas, limite);
    if (balas < bench::kFilasMinimasRazon)
        bench::Meta(meta, std::nullopt, limite, "x", 2,
                    "se decide sobre " + std::to_string(bench::kFilasMinimasRazon) +
                        " balas o más: con menos, los dos lados tardan milisegundos y la razón es ruido");
    else
        bench::Meta(meta, Mediana(razones), limite, "x", 2, aparte.str());
}

int main(int argc, char** argv) {
    std::vector<int> tamanos;
    {
        std::istringstream lista(argc > 1 ? argv[1] : "10000,50000");
        for (std::string t; std::getline(lista, t, ',');)
            tamanos.push_back(std::max(0, std::atoi(t.c_str())));
    }
    // "ventana": the status window shows the lines and the bar, as the program does.
    const bool ventana = argc > 3 && std::string(argv[3]) == "ventana";
    std::unique_ptr<QCoreApplication> app =
        ventana ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    if (ventana) vexa::InstalarVentanaEstadoProceso();
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    ventanas::InstalarUI(std::make_shared<ventanas::ServicioUIGuion>());
    for (int balas : tamanos) Medir(balas, vueltas, ventana);
    return bench::CodigoSalida();
}
