// A bale package of 10 000 records imported into a fresh gin (the whole import: name and header
// checks, structure pass, loading pass in one transaction, the counter) beside the same bales inserted
// with a raw SQLite prepared statement in one transaction. Prints seconds and rows per second of each.
// Target: the import within 10 times the raw insert. Run from a Release build:
// bench_importacion_balas [bales]
#include <sqlite3.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BaseMedida.h"
#include "Medidas.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basImportacion.h"
#include "shell/Globales.h"
#include "shell/basVEXA.h"
#include "ventanas/ServicioUIGuion.h"

using bench::Comprobar;
using bench::Segundos;
namespace fs = std::filesystem;

namespace {

std::string Bala(int i) {
    char linea[64];
    std::snprintf(linea, sizeof linea, "BC%05d%d%05d0%03d075A12102023", i + 1, 1 + i / 100000, i % 100000,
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
    vexa::LeerConfiguracionVEXADesmotadora();
    auto t = std::chrono::steady_clock::now();
    vexa::AbrirPaquete(carpeta.string(), "X0300001.E07");
    const double s = Segundos(t);
    const auto& estado = vexa::EstadoProcesoActual();
    if (estado.Correctas.empty() || estado.Correctas.back() != "          ... éxito.") {
        std::fprintf(stderr, "la importación no terminó con éxito: %s\n",
                     estado.Incorrectas.empty() ? "" : estado.Incorrectas.back().c_str());
        std::exit(1);
    }
    vexa::LiberarObjetosCompartidos();
    vexa::ConexionBD.reset();
    return s;
}

// The schema's text collation, enough for the raw side to write the indexed columns.
int CompararSinMayusculas(void*, int la, const void* a, int lb, const void* b) {
    const int r =
        sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), std::min(la, lb));
    return r != 0 ? r : la - lb;
}

[[gnu::noinline]] double EnCrudo(const fs::path& fichero, int balas) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(fichero.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_create_collation(db, "ES", SQLITE_UTF8, nullptr, CompararSinMayusculas);
    Comprobar(
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr),
        db, "pragma");
    auto t = std::chrono::steady_clock::now();
    Comprobar(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    Comprobar(
        sqlite3_prepare_v2(db,
                           "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, "
                           "Turno_Desmotacion, Peso_Neto, Humedad, Usuario, Fecha_Alta) "
                           "VALUES (?,?,?,?,?,?,?,?,?,?)",
                           -1, &st, nullptr),
        db, "prepare");
    char numero[16], tren[4];
    for (int i = 0; i < balas; ++i) {
        std::snprintf(numero, sizeof numero, "%05d", i % 100000);
        std::snprintf(tren, sizeof tren, "%d", 1 + i / 100000);
        sqlite3_bind_double(st, 1, 20195280000.0 + i);
        sqlite3_bind_text(st, 2, tren, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, numero, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "0", 1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, "2023-10-12", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, "A", 1, SQLITE_STATIC);
        sqlite3_bind_int(st, 7, 200 + i % 40);
        sqlite3_bind_double(st, 8, 7.5);
        sqlite3_bind_int(st, 9, 1);
        sqlite3_bind_text(st, 10, "2023-10-15 10:00:00", -1, SQLITE_STATIC);
        Comprobar(sqlite3_step(st), db, "INSERT");
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
    const double s = Segundos(t);
    sqlite3_close(db);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int balas = argc > 1 ? std::atoi(argv[1]) : 10000;
    ventanas::InstalarUI(std::make_shared<ventanas::ServicioUIGuion>());
    const fs::path importada = bench::NuevaBaseMedida("importacion"), cruda = bench::NuevaBaseMedida("crudo");
    const double tImportacion = Importando(importada, balas);
    const double tCrudo = EnCrudo(cruda, balas);
    std::printf("paquete de %d balas\n", balas);
    std::printf(
        "importación %8.3f s (%9.0f filas/s)   INSERT preparado %8.3f s (%9.0f filas/s)   razón %.2f "
        "(objetivo <= 10)\n",
        tImportacion, balas / tImportacion, tCrudo, balas / tCrudo, tImportacion / tCrudo);
    fs::remove_all(importada.parent_path());
    fs::remove_all(cruda.parent_path());
    return 0;
}
