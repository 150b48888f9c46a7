// Cost of the data layer over plain SQLite: 100 000 bale rows written through AddNew/Update in one
// transaction, then read to the end through a static recordset (every value read); each against the
// same work done with prepared statements (the read copying every value into a row vector). Run from a
// Release build: bench_ado_vs_sqlite [rows]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "Medidas.h"
#include "ado/ado.h"

using bench::Comprobar;
using bench::Segundos;

namespace {

// Both databases are created from this text, so the two sides differ only in how they write and
// read. The column order is relied on below: the raw INSERT binds its 17 values by position, and
// both readers take column 6, counted from zero, as Peso_Neto. Id is a DOUBLE key, not SQLite's
// INTEGER PRIMARY KEY, so each insert also maintains a separate unique index.
const char* kEsquema =
    "CREATE TABLE Balas (Id DOUBLE PRIMARY KEY, Tren_Desmotado TEXT(2), Numero_Bala TEXT(8), Tipo_Bala "
    "TEXT(1), "
    "Fecha_Creacion DATETIME, Turno_Desmotacion TEXT(1), Peso_Neto LONG, Peso_Bruto LONG, Peso_Arpillera "
    "LONG, "
    "Modificacion_Peso_Neto LONG, Id_Lote DOUBLE, Id_Hoja_Libro_Balas DOUBLE, Humedad SINGLE, Numero_Paquete "
    "LONG, Salida YESNO, Usuario BYTE, Fecha_Alta DATETIME)";

// Only the length of this list is used, for the column count in the printed heading; a column
// added to the schema has to be added here too.
const char* kColumnas[] = {"Id",
                           "Tren_Desmotado",
                           "Numero_Bala",
                           "Tipo_Bala",
                           "Fecha_Creacion",
                           "Turno_Desmotacion",
                           "Peso_Neto",
                           "Peso_Bruto",
                           "Peso_Arpillera",
                           "Modificacion_Peso_Neto",
                           "Id_Lote",
                           "Id_Hoja_Libro_Balas",
                           "Humedad",
                           "Numero_Paquete",
                           "Salida",
                           "Usuario",
                           "Fecha_Alta"};

// Days are whole numbers and the time is the fraction: kDia + 0.5 is noon, the same moment the raw
// side writes as "2023-10-15 12:00:00".
constexpr double kDia = 45214;  // 15/10/2023

// The name is the same on each run, so what an earlier one left is removed first, with its
// journal, which belongs to the deleted file. Removing a file that does not exist is not an error.
std::string Fichero(const char* etiqueta) {
    auto r = std::filesystem::temp_directory_path() / ("bench_ado_" + std::string(etiqueta) + ".db");
    std::filesystem::remove(r);
    std::filesystem::remove(r.string() + "-journal");
    return r.string();
}

// Pads with zeros to eight digits: 42 gives "00000042". Both writers call it, so its cost falls on
// both sides.
std::string NumeroBala(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "%08d", i);
    return b;
}

// The time runs from before BeginTrans until CommitTrans returns, as the raw writer's runs from
// BEGIN to COMMIT. The table must already exist.
double EscribirAdo(ado::Connection& cx, int filas) {
    auto t = std::chrono::steady_clock::now();
    cx.BeginTrans();
    ado::Recordset rs;
    rs.Open("Balas", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    for (int i = 0; i < filas; ++i) {
        rs.AddNew();
        rs.Fields("Id").Value(29635200000.0 + i * 100);
        rs.Fields("Tren_Desmotado").Value("01");
        rs.Fields("Numero_Bala").Value(NumeroBala(i));
        rs.Fields("Tipo_Bala").Value("F");
        // One second per row, starting again at midnight after 86400 rows: row 3661 is 01:01:01.
        rs.Fields("Fecha_Creacion").Value(vb::Fecha(kDia + (i % 86400) / 86400.0));
        rs.Fields("Turno_Desmotacion").Value("M");
        rs.Fields("Peso_Neto").Value(static_cast<long>(220 + i % 40));
        rs.Fields("Peso_Bruto").Value(static_cast<long>(225 + i % 40));
        rs.Fields("Peso_Arpillera").Value(5L);
        rs.Fields("Modificacion_Peso_Neto").Value(0L);
        // The division is between integers, before the sum: rows 0 to 99 share one lot, and below,
        // rows 0 to 49 share one sheet.
        rs.Fields("Id_Lote").Value(29635100000.0 + i / 100);
        rs.Fields("Id_Hoja_Libro_Balas").Value(29635000000.0 + i / 50);
        rs.Fields("Humedad").Value(7.5f);
        rs.Fields("Numero_Paquete").Value(static_cast<long>(i / 200));
        rs.Fields("Salida").Value(i % 3 == 0);
        rs.Fields("Usuario").Value(std::uint8_t{2});
        rs.Fields("Fecha_Alta").Value(vb::Fecha(kDia + 0.5));
        rs.Update();
    }
    rs.Close();
    cx.CommitTrans();
    return Segundos(t);
}

double EscribirSqlite(sqlite3* db, int filas) {
    auto t = std::chrono::steady_clock::now();
    // One transaction holds all the inserts; without it SQLite would commit each row by itself and
    // the figure would mostly measure commits.
    Comprobar(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    Comprobar(sqlite3_prepare_v2(db, "INSERT INTO Balas VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st,
                                 nullptr),
              db, "prepare");
    char fecha[32];
    for (int i = 0; i < filas; ++i) {
        const int s = i % 86400;
        // The same second of the day as the recordset side, as text: 3661 / 3600 is 1, 3661 / 60 %
        // 60 is 1 and 3661 % 60 is 1, so "01:01:01".
        std::snprintf(fecha, sizeof fecha, "2023-10-15 %02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        const std::string numero = NumeroBala(i);
        sqlite3_bind_double(st, 1, 29635200000.0 + i * 100);
        sqlite3_bind_text(st, 2, "01", 2, SQLITE_STATIC);
        // SQLite keeps only the pointer here. That holds because numero lives until the end of
        // this pass, past the step that reads it, and the next pass binds a new one before
        // stepping.
        sqlite3_bind_text(st, 3, numero.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, "F", 1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, fecha, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, "M", 1, SQLITE_STATIC);
        sqlite3_bind_int(st, 7, 220 + i % 40);
        sqlite3_bind_int(st, 8, 225 + i % 40);
        sqlite3_bind_int(st, 9, 5);
        sqlite3_bind_int(st, 10, 0);
        sqlite3_bind_double(st, 11, 29635100000.0 + i / 100);
        sqlite3_bind_double(st, 12, 29635000000.0 + i / 50);
        sqlite3_bind_double(st, 13, 7.5);
        sqlite3_bind_int(st, 14, i / 200);
        // True is stored as -1, Visual Basic's value for it.
        sqlite3_bind_int(st, 15, i % 3 == 0 ? -1 : 0);
        sqlite3_bind_int(st, 16, 2);
        sqlite3_bind_text(st, 17, "2023-10-15 12:00:00", -1, SQLITE_STATIC);
        Comprobar(sqlite3_step(st), db, "INSERT");
        // A statement that has been stepped takes no new bindings until it is reset. The old
        // values survive the reset, but each pass replaces all 17.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
    return Segundos(t);
}

// To the end through a static recordset, every value of every row read.
[[gnu::noinline]] double LeerAdo(ado::Connection& cx, long& control) {
    auto t = std::chrono::steady_clock::now();
    ado::Recordset rs;
    rs.Open("SELECT * FROM Balas", cx, ado::adOpenStatic, ado::adLockReadOnly);
    control = 0;
    long bytes = 0;
    const long n = rs.FieldCount();
    while (!rs.Eof()) {
        for (long c = 0; c < n; ++c) {
            const vb::Variant& v = rs.Fields(c).Value();
            // Texts add their length and other values 1, so each value is really looked at.
            bytes += v.esTexto() ? static_cast<long>(v.texto().size()) : 1;
        }
        // Adds up Peso_Neto, which main compares with the raw reader's sum: three rows give 220 +
        // 221 + 222 = 663.
        control += static_cast<long>(rs.Fields(6).Value().numero());
        rs.MoveNext();
    }
    // The sum is never negative, so this returns the time; the test gives bytes a use, so that the
    // reads feeding it are not dropped as dead code.
    return bytes >= 0 ? Segundos(t) : 0;
}

// Raw sqlite3 copying every value into a row vector, rows kept as a recordset keeps them.
using Celda = std::variant<std::monostate, long long, double, std::string>;
[[gnu::noinline]] double LeerSqlite(sqlite3* db, long& control) {
    auto t = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    Comprobar(sqlite3_prepare_v2(db, "SELECT * FROM Balas", -1, &st, nullptr), db, "prepare");
    control = 0;
    std::vector<std::vector<Celda>> filas;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A new row each time, since the previous one was moved into filas. Its cells start as
        // monostate, which is what a NULL stays as.
        std::vector<Celda> fila(17);
        for (int c = 0; c < 17; ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_TEXT:
                    // Copied because SQLite's pointer is good only until the next step.
                    fila[c] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                          sqlite3_column_bytes(st, c));
                    break;
                case SQLITE_INTEGER:
                    fila[c] = static_cast<long long>(sqlite3_column_int64(st, c));
                    break;
                case SQLITE_FLOAT:
                    fila[c] = sqlite3_column_double(st, c);
                    break;
                default:
                    break;
            }
        }
        // std::get throws if the cell is not an integer; the weights are bound as integers and the
        // LONG column keeps them so.
        control += static_cast<long>(std::get<long long>(fila[6]));
        filas.push_back(std::move(fila));
    }
    sqlite3_finalize(st);
    // The time is taken before filas is destroyed, so freeing the rows is not counted.
    return filas.empty() ? 0 : Segundos(t);
}

}  // namespace

int main(int argc, char** argv) {
    // An argument that is not a number gives 0 rows; the run still finishes, with no verdict on
    // the ratio.
    const int filas = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string fAdo = Fichero("capa"), fNativo = Fichero("nativo");

    ado::Connection cx;
    cx.Open(fAdo, true);
    cx.EjecutarNativo(kEsquema);
    const double escrituraAdo = EscribirAdo(cx, filas);

    sqlite3* db = nullptr;
    sqlite3_open_v2(fNativo.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Comprobar(sqlite3_exec(db, kEsquema, nullptr, nullptr, nullptr), db, "schema");
    const double escrituraNativa = EscribirSqlite(db, filas);

    long controlAdo = 0, controlNativo = 0;
    // Each side reads through the connection that wrote its file, so neither starts from a newly
    // opened one.
    const double lecturaAdo = LeerAdo(cx, controlAdo);
    const double lecturaNativa = LeerSqlite(db, controlNativo);

    std::printf("%d filas de %zu columnas\n", filas, std::size(kColumnas));
    std::printf("escritura  AddNew/Update %8.3f s   INSERT preparado %8.3f s   razón %.2f\n", escrituraAdo,
                escrituraNativa, escrituraAdo / escrituraNativa);
    std::printf("lectura    recordset      %8.3f s   sqlite3_step+fila %7.3f s   razón %.2f\n", lecturaAdo,
                lecturaNativa, lecturaAdo / lecturaNativa);
    // Different sums mean the readers did not see the same data, so their ratio says nothing. The
    // section is recorded as unmeasured, which makes the exit code 1.
    if (controlAdo != controlNativo) {
        bench::SeccionSinMedida("lectura", "las dos lecturas no coinciden: " + std::to_string(controlAdo) +
                                               " / " + std::to_string(controlNativo));
        bench::Meta("lectura por el recordset ≤ 2x sqlite3_step", std::nullopt, 2, "x", 2,
                    "las dos lecturas no leyeron lo mismo");
    } else if (filas < bench::kFilasMinimasRazon) {
        // Too few rows leave the goal undecided without recording a section, so the exit code
        // stays 0.
        bench::Meta("lectura por el recordset ≤ 2x sqlite3_step", std::nullopt, 2, "x", 2,
                    "se decide sobre " + std::to_string(bench::kFilasMinimasRazon) + " filas o más");
    } else {
        // 0.30 s against 0.20 s is 1.50 and holds; 0.50 s against 0.20 s is 2.50 and prints "NO",
        // which does not change the exit code.
        bench::Meta("lectura por el recordset ≤ 2x sqlite3_step", lecturaAdo / lecturaNativa, 2, "x", 2);
    }
    // Both connections are closed before their files are deleted.
    cx.Close();
    sqlite3_close(db);
    std::filesystem::remove(fAdo);
    std::filesystem::remove(fNativo);
    return bench::CodigoSalida();
}
