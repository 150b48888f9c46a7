// Bales added through the record class in one transaction beside the same rows inserted with a raw
// SQLite prepared statement, on two fresh gin databases. Run from a Release build:
// bench_balas_clase_vs_sqlite [bales]
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BaseMedida.h"
#include "Medidas.h"
#include "ado/TraductorJet.h"
#include "datos/Balas.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

using bench::Comprobar;
using bench::Segundos;
namespace fs = std::filesystem;

// Kept out of line so a profile (callgrind) shows each side on its own.
namespace {

// Two functions insert the same number of bales, one through the record class and one through
// SQLite's own calls, each on a database of its own. Both start the clock once the connection is
// ready and stop it after the commit, so opening and closing stay out. The main function divides
// the two times and sets the ratio against the goal, which also feeds the exit code.
[[gnu::noinline]] double PorLaClase(const fs::path& fichero, int balas) {
    ado::Connection c;
    c.Open(fichero.string());
    vexadat::Balas b;
    b.Conexion(c);
    b.UsuarioClase(2);
    const vb::Fecha dia = vb::DateSerial(2023, 10, 15);
    auto t = std::chrono::steady_clock::now();
    c.BeginTrans();
    for (int i = 0; i < balas; ++i) {
        b.LimpiarCampos();
        b.TrenDesmotado("1");
        // Numbers stay within five digits: i = 0 gives 00001, i = 99998 gives 99999, and i = 99999
        // starts again at 00001. The raw side counts alike.
        b.NumeroBala(vb::Format(vb::Variant(static_cast<std::int32_t>(i % 99999 + 1)), "00000"));
        b.TipoBala("0");
        b.FechaCreacion(dia);
        b.TurnoDesmotacion("A");
        // Net weight cycles from 220 to 259, and gross is the net plus the 5 of sacking.
        b.PesoNeto(220 + i % 40);
        b.PesoBruto(225 + i % 40);
        b.PesoArpillera(5);
        b.Humedad(7.5f);
        b.Añadir(false);
    }
    c.CommitTrans();
    return Segundos(t);
}

[[gnu::noinline]] double EnCrudo(const fs::path& fichero, int balas) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(fichero.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The program's own collation, functions and pragmas (as ado::Connection::Open sets them), so the
    // indexes are kept with the same comparison and every commit is as durable.
    ado::RegistrarFuncionesJet(db);
    Comprobar(sqlite3_exec(db, "PRAGMA foreign_keys=ON; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL",
                           nullptr, nullptr, nullptr),
              db, "pragma");
    auto t = std::chrono::steady_clock::now();
    // Takes the write lock at the start instead of at the first insert.
    Comprobar(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    // Prepared once inside the timed stretch, so its cost is spread over the bales.
    Comprobar(
        sqlite3_prepare_v2(db,
                           "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, "
                           "Turno_Desmotacion, Peso_Neto, Peso_Bruto, Peso_Arpillera, Humedad, Usuario, "
                           "Fecha_Alta) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &st, nullptr),
        db, "prepare");
    char numero[16];
    for (int i = 0; i < balas; ++i) {
        std::snprintf(numero, sizeof numero, "%05d", i % 99999 + 1);
        sqlite3_bind_double(st, 1, 20195280000.0 + i);
        sqlite3_bind_text(st, 2, "1", 1, SQLITE_STATIC);
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the buffer must stay
        // unchanged until the step has run; the next pass rewrites it only after the reset.
        sqlite3_bind_text(st, 3, numero, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "0", 1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, "2023-10-15", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, "A", 1, SQLITE_STATIC);
        sqlite3_bind_int(st, 7, 220 + i % 40);
        sqlite3_bind_int(st, 8, 225 + i % 40);
        sqlite3_bind_int(st, 9, 5);
        sqlite3_bind_double(st, 10, 7.5);
        sqlite3_bind_int(st, 11, 2);
        sqlite3_bind_text(st, 12, "2023-10-15 10:00:00", -1, SQLITE_STATIC);
        Comprobar(sqlite3_step(st), db, "INSERT");
        sqlite3_reset(st);
    }
    // Must come before the close, as sqlite3_close refuses a connection that still has a live
    // statement.
    sqlite3_finalize(st);
    Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
    const double s = Segundos(t);
    sqlite3_close(db);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const int balas = argc > 1 ? std::atoi(argv[1]) : 10000;
    const fs::path clase = bench::NuevaBaseMedida("balas-clase"),
                   crudo = bench::NuevaBaseMedida("balas-crudo");
    const double tClase = PorLaClase(clase, balas);
    const double tCrudo = EnCrudo(crudo, balas);
    std::printf("%d balas en una transacción\n", balas);
    std::printf("clase Balas.Añadir %8.3f s   INSERT preparado %8.3f s   razón %.2f\n", tClase, tCrudo,
                tClase / tCrudo);
    // With too few bales the ratio is still printed above, but the goal is given no figure, only
    // the reason.
    if (balas >= bench::kFilasMinimasRazon)
        bench::Meta("Balas.Añadir ≤ 3x el INSERT preparado", tClase / tCrudo, 3, "x", 2);
    else
        bench::Meta("Balas.Añadir ≤ 3x el INSERT preparado", std::nullopt, 3, "x", 2,
                    "se decide sobre " + std::to_string(bench::kFilasMinimasRazon) + " balas o más");
    fs::remove_all(clase.parent_path());
    fs::remove_all(crudo.parent_path());
    return bench::CodigoSalida();
}
