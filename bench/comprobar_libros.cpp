// The check that a gin's books agree (pruebas::ComprobarLibros) on a whole campaign whose books do
// agree: 40 000 deliveries of the gin's centre on a register sheet a day (150 days), their growers, 80 000
// bales over 4 stands on a bale-book sheet per stand and ginning day (250 days) with their stock rows and
// fibre entries (a line for each bale) and a lot per sheet, and a raw-cotton and a fibre book sheet a day
// (300 days). At the full campaign and at double its rows (the same days), in one run: the check's
// seconds beside a baseline taken right after it on the same file (a plain count and sum over every row of
// the tables the check reads), their ratio, and the faults the check found (none expected). Then each
// statement the check ran, once per shape, with SQLite's plan, and every full scan inside a loop.
//
//   bench_comprobar_libros            full campaign and double
//   bench_comprobar_libros 0.1 0.2    any sizes (fractions of the full campaign), in order
// Goal: flat, the ratio at the larger size within 1.25x the ratio at the smaller; "plano" is printed
// only beside figures that show it, and no full scan inside a loop.
#include <sqlite3.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "BaseMedida.h"
#include "Medidas.h"
#include "ado/RegistroSentencias.h"
#include "ado/ado.h"
#include "comun/Libros.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"

using bench::Comprobar;
using bench::Mediana;
using bench::Segundos;
using Reloj = std::chrono::steady_clock;

namespace {

// "INSERT INTO tabla (a, b) VALUES (?, ?)".
std::string SentenciaInsert(const std::string& tabla, const std::vector<const char*>& columnas) {
    std::string nombres, marcas;
    for (std::size_t i = 0; i < columnas.size(); ++i) {
        nombres.append(i ? ", " : "").append(columnas[i]);
        marcas.append(i ? ", ?" : "?");
    }
    return "INSERT INTO " + tabla + " (" + nombres + ") VALUES (" + marcas + ")";
}

// One table's rows, through one prepared statement kept for the whole fill.
class Insercion {
public:
    // A number or a text, bound as such (dates as their stored text).
    struct Valor : std::variant<double, std::string> {
        Valor(double n) : variant(n) {}
        Valor(int n) : variant(static_cast<double>(n)) {}
        Valor(long n) : variant(static_cast<double>(n)) {}
        Valor(const char* t) : variant(std::string(t)) {}
        Valor(std::string t) : variant(std::move(t)) {}
    };
    Insercion(sqlite3* db, const std::string& tabla, const std::vector<const char*>& columnas)
        : db_(db), sql_(SentenciaInsert(tabla, columnas)) {
        Comprobar(sqlite3_prepare_v2(db_, sql_.c_str(), -1, &st_, nullptr), db_, sql_.c_str());
    }
    ~Insercion() { sqlite3_finalize(st_); }
    Insercion(const Insercion&) = delete;
    Insercion& operator=(const Insercion&) = delete;
    void operator()(const std::vector<Valor>& fila) {
        sqlite3_reset(st_);
        int n = 0;
        for (const Valor& v : fila) {
            if (const auto* t = std::get_if<std::string>(&v))
                sqlite3_bind_text(st_, ++n, t->c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(st_, ++n, std::get<double>(v));
        }
        Comprobar(sqlite3_step(st_), db_, sql_.c_str());
    }

private:
    sqlite3* db_;
    std::string sql_;
    sqlite3_stmt* st_ = nullptr;
};

// Day `d` of the campaign (from 1 September 2023) as the stored date text.
std::string Dia(int d) {
    std::tm t{};
    t.tm_year = 123;
    t.tm_mon = 8;
    t.tm_mday = 1 + d;
    t.tm_hour = 12;
    std::mktime(&t);
    char b[64];  // room for any int the compiler cannot rule out
    std::snprintf(b, sizeof b, "%04d-%02d-%02d 00:00:00", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return b;
}

std::string Cifras(long n, int ancho) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*ld", ancho, n);
    return b;
}

constexpr int kDiasRecepcion = 150, kDiasDesmotado = 250, kDiasLibro = 300, kTrenes = 4;
constexpr double kFirmante = 1.0;

// A campaign of `entregas` deliveries and `balas` bales whose books agree.
void Llenar(sqlite3* db, int entregas, int balas) {
    Comprobar(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "BEGIN");
    Insercion tercero(db, "Terceros", {"Id", "Cif_Nif", "Primer_Apellido_Razon_Social", "Nombre"});
    tercero({kFirmante, "12345678Z", "GARCIA", "ANA"});
    const int cultivadores = 3000;
    for (int i = 0; i < cultivadores; ++i)
        tercero({100.0 + i, Cifras(30000000 + i, 8) + "T", "APELLIDO" + std::to_string(i), "JUAN"});

    // The raw-cotton and fibre movements of each day, for the books' sheets.
    std::vector<double> algodonE(kDiasLibro), algodonS(kDiasLibro), fibraE(kDiasLibro);
    const auto idLibroAlgodon = [](int d) { return 1e9 + d; };
    const auto idLibroFibra = [](int d) { return 2e9 + d; };

    Insercion relacion(db, "Relacion_De_Entradas",
                       {"Id", "Numero_Relacion", "Codigo_Centro_Recepcion", "Fecha_Relacion",
                        "Numero_Entregas", "Peso_Total", "Id_Tercero_Desmotadora"});
    Insercion entrega(db, "Entregas",
                      {"Id", "Id_Relacion_Entrada", "Codigo_Centro_Recepcion", "Numero_Entrega", "Peso_Bruto",
                       "Tara_Vehiculo", "Peso_Neto", "Fecha_Recepcion", "Boleta_Anulada",
                       "Numero_Documento_Calidad", "Sano_Cabal_Comercial"});
    Insercion cultivador(db, "Cultivadores_Entrega",
                         {"Id", "Id_Entrega", "Id_Tercero_Cultivador", "Peso_Neto", "Comunidad_Autonoma",
                          "Numero_Solicitud_Pago_Unico"});
    Insercion algodon(db, "Contabilidad_Algodon",
                      {"Id", "Fecha_Asiento", "Entrada_Salida", "Cantidad", "Id_Libro_Contabilidad",
                       "Id_Relacion_Entrada"});
    double idAlgodon = 3e9;
    int numero = 0;
    for (int d = 0; d < kDiasRecepcion; ++d) {
        const int hasta = static_cast<int>(static_cast<long long>(entregas) * (d + 1) / kDiasRecepcion);
        const double idRelacion = 4e9 + d;
        const int n = hasta - numero;
        long kilos = 0;
        for (; numero < hasta; ++numero) {
            const int peso = 4000 + (numero * 7919) % 12000;
            kilos += peso;
            const double id = 5e9 + numero;
            entrega({id, idRelacion, "00", Cifras(numero + 1, 6), peso + 9000, 9000, peso, Dia(d), 0,
                     numero + 1, -1});
            const int g = (numero * 7) % cultivadores;
            cultivador({6e9 + numero, id, 100.0 + g, peso, "01", "0141" + Cifras(g + 1, 7)});
        }
        relacion({idRelacion, Cifras(d + 1, 4), "00", Dia(d), n, kilos, kFirmante});
        algodon({++idAlgodon, Dia(d), "E", kilos, idLibroAlgodon(d), idRelacion});
        algodonE[d] += kilos;
    }

    Insercion hoja(
        db, "Hojas_Libro_Balas",
        {"Id", "Numero_Hoja", "Tren_Desmotado", "Id_Tercero_Personal_Desmotadora", "Fecha_Creacion",
         "Numero_Balas_Hoja", "Peso_Hoja", "Numero_Balas_Acumuladas", "Peso_Acumulado"});
    Insercion bala(db, "Balas",
                   {"Id", "Tren_Desmotado", "Numero_Bala", "Tipo_Bala", "Fecha_Creacion", "Turno_Desmotacion",
                    "Peso_Neto", "Id_Lote", "Id_Hoja_Libro_Balas"});
    Insercion stock(db, "Stock_Balas", {"Id", "Numero_Bala", "Salida", "Tipo", "Origen", "Peso_Entrada"});
    Insercion producto(db, "Productos_Desmotacion",
                       {"Id", "Fecha_Asiento", "Entrada_Salida", "Tipo_Producto", "Cantidad", "Numero_Balas",
                        "Id_Libro_Balas", "Id_Libro_Productos"});
    Insercion linea(db, "Contabilidad_Balas",
                    {"Id", "Numero_Bala", "Tipo", "Origen", "Peso", "Id_Productos"});
    Insercion lote(
        db, "Lotes",
        {"Id", "Tren_Desmotado", "Numero_Lote", "Tipo_Bala", "Fecha_Creacion", "Peso", "Numero_Balas"});
    const int porTren = balas / kTrenes;
    double idBala = 7e9, idProducto = 8e9;
    int numeroLote = 0;
    for (int tren = 1; tren <= kTrenes; ++tren) {
        long acumuladas = 0, pesoAcumulado = 0;
        int numeroHoja = 0;
        for (int d = 0; d < kDiasDesmotado; ++d) {
            const int desde = static_cast<int>(static_cast<long long>(porTren) * d / kDiasDesmotado),
                      hasta = static_cast<int>(static_cast<long long>(porTren) * (d + 1) / kDiasDesmotado);
            if (hasta <= desde) continue;
            const double idHoja = 9e9 + tren * 1e5 + d, idEntrada = idProducto + 1,
                         idLote = 1.2e10 + tren * 1e5 + d;
            long pesoHoja = 0;
            // Each sheet's bales are one lot, and lines of the sheet's fibre entry.
            for (int n = desde + 1; n <= hasta; ++n) {
                const int peso = 215 + (n * 31) % 30;
                pesoHoja += peso;
                const std::string codigo = "07" + std::to_string(tren) + Cifras(n, 5);
                bala({++idBala, std::to_string(tren), Cifras(n, 5), "0", Dia(d), "A", peso, idLote, idHoja});
                stock({idBala + 1e9, codigo, 0, "F", "P", peso});
                linea({idBala + 2e9, codigo, "F", "P", peso, idEntrada});
            }
            lote({idLote, std::to_string(tren), Cifras(++numeroLote, 3), "0", Dia(d), pesoHoja,
                  hasta - desde});
            acumuladas += hasta - desde;
            pesoAcumulado += pesoHoja;
            hoja({idHoja, Cifras(++numeroHoja, 4), std::to_string(tren), kFirmante, Dia(d), hasta - desde,
                  pesoHoja, acumuladas, pesoAcumulado});
            producto({++idProducto, Dia(d), "E", "F", pesoHoja, hasta - desde, idHoja, idLibroFibra(d)});
            fibraE[d] += pesoHoja;
            algodon({++idAlgodon, Dia(d), "S", pesoHoja * 3, idLibroAlgodon(d), idHoja});
            algodonS[d] += pesoHoja * 3;
        }
    }

    Insercion libroAlgodon(db, "Libro_Contabilidad_Algodon",
                           {"Id", "Fecha", "Numero_Hoja", "Total_Hoja_Entradas", "Total_Hoja_Salidas",
                            "Acumulado_Anterior_Entradas", "Acumulado_Anterior_Salidas", "Existencias",
                            "Id_Personal_Desmotadora"});
    Insercion libroFibra(db, "Libro_Productos_Desmotacion",
                         {"Id", "Fecha", "Numero_Hoja", "Tipo_Producto", "Total_Hoja_Entradas",
                          "Total_Hoja_Salidas", "Acumulado_Anterior_Entradas", "Acumulado_Anterior_Salidas",
                          "Existencias", "Id_Personal_Desmotadora"});
    double e = 0, s = 0, f = 0;
    for (int d = 0; d < kDiasLibro; ++d) {
        libroAlgodon(
            {idLibroAlgodon(d), Dia(d), Cifras(d + 1, 4), algodonE[d], algodonS[d], e, s, e - s, kFirmante});
        libroFibra({idLibroFibra(d), Dia(d), Cifras(d + 1, 4), "F", fibraE[d], 0.0, f, 0.0, f, kFirmante});
        e += algodonE[d];
        s += algodonS[d];
        f += fibraE[d];
    }
    Insercion cierre(db, "Cierre_del_Dia", {"Id", "Fecha_Cierre"});
    cierre({1.0, Dia(kDiasLibro - 1)});
    Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
}

// Every row of the tables the check reads, counted and one column summed: what reading them once costs.
double Base(sqlite3* db) {
    static const char* kSumas[] = {"Entregas, Peso_Neto",
                                   "Cultivadores_Entrega, Peso_Neto",
                                   "Relacion_De_Entradas, Peso_Total",
                                   "Balas, Peso_Neto",
                                   "Stock_Balas, Peso_Entrada",
                                   "Hojas_Libro_Balas, Peso_Hoja",
                                   "Contabilidad_Algodon, Cantidad",
                                   "Productos_Desmotacion, Cantidad",
                                   "Contabilidad_Balas, Peso",
                                   "Lotes, Peso"};
    const auto t0 = Reloj::now();
    for (const char* s : kSumas) {
        const std::string texto(s);
        const auto coma = texto.find(", ");
        const std::string sql =
            "SELECT Count(*), Sum(" + texto.substr(coma + 2) + ") FROM " + texto.substr(0, coma);
        sqlite3_stmt* st = nullptr;
        Comprobar(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db, sql.c_str());
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
    }
    return Segundos(t0);
}

// The rows of a plan: (id, parent, detail).
struct PasoPlan {
    int id, padre;
    std::string detalle;
};
std::vector<PasoPlan> Plan(sqlite3* db, const std::string& sql) {
    std::vector<PasoPlan> r;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return r;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        r.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                     reinterpret_cast<const char*>(sqlite3_column_text(st, 3))});
    sqlite3_finalize(st);
    return r;
}
bool Bucle(const std::string& d) {
    return d.rfind("SCAN ", 0) == 0 || d.rfind("SEARCH ", 0) == 0;
}
// A full scan of a table that runs once for each row of an outer loop: a later loop of the same join,
// or a scan within a correlated subquery. A subquery's own rows (materialized, or a co-routine) are no
// table.
std::vector<std::string> RecorridosEnBucle(const std::vector<PasoPlan>& plan) {
    std::vector<std::string> r;
    std::map<int, const PasoPlan*> porId;
    std::set<std::string> subconsultas;
    for (const auto& p : plan) {
        porId[p.id] = &p;
        for (const char* c : {"MATERIALIZE ", "CO-ROUTINE "})
            if (p.detalle.rfind(c, 0) == 0) subconsultas.insert(p.detalle.substr(std::string(c).size()));
    }
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const std::string& d = plan[i].detalle;
        if (d.rfind("SCAN ", 0) != 0 || d.find(" INDEX ") != std::string::npos ||
            d.rfind("SCAN CONSTANT", 0) == 0 || subconsultas.count(d.substr(5, d.find(' ', 5) - 5)))
            continue;
        bool dentro = false;
        for (std::size_t j = 0; j < i; ++j)
            if (plan[j].padre == plan[i].padre && Bucle(plan[j].detalle)) dentro = true;
        for (int p = plan[i].padre; p != 0 && porId.count(p); p = porId[p]->padre)
            if (porId[p]->detalle.find("CORRELATED") != std::string::npos) dentro = true;
        if (dentro) r.push_back(d);
    }
    return r;
}

struct Medida {
    double fraccion = 0, comprobacion = 0, base = 0;
    std::size_t fallos = 0;
    double Razon() const { return base > 0 ? comprobacion / base : 0; }
};

Medida Medir(double fraccion, bool planes) {
    namespace fs = std::filesystem;
    const fs::path fichero = bench::NuevaBaseMedida("comprobar-libros");
    Medida m;
    m.fraccion = fraccion;
    {
        ado::Connection c;
        c.Open(fichero.string());
        sqlite3* db = c.Nativo();
        const auto t0 = Reloj::now();
        Llenar(db, static_cast<int>(40000 * fraccion), static_cast<int>(80000 * fraccion));
        Comprobar(sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr), db, "ANALYZE");
        std::printf("  %.2f de la campaña: llenada en %.1f s\n", fraccion, Segundos(t0));
        std::fflush(stdout);
        // Today is the day after the books' last sheet.
        vb::InstalarReloj(std::make_shared<vb::RelojFijo>(
            vb::DateAdd("h", 8, vb::DateAdd("d", kDiasLibro, vb::DateSerial(2023, 9, 1)))));
        std::vector<double> comprobaciones, bases;
        std::vector<std::string> fallos, sentencias;
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<ado::RegistroSentencias> registro;
            if (planes && i == 0) registro = std::make_unique<ado::RegistroSentencias>(c);
            const auto t = Reloj::now();
            fallos = pruebas::ComprobarLibros(c);
            comprobaciones.push_back(Segundos(t));
            if (registro) sentencias = registro->Sentencias();
            bases.push_back(Base(db));
        }
        m.comprobacion = Mediana(comprobaciones);
        m.base = Mediana(bases);
        m.fallos = fallos.size();
        for (std::size_t i = 0; i < fallos.size() && i < 5; ++i)
            std::printf("    fallo: %s\n", fallos[i].c_str());
        if (planes) {
            // One statement of each shape (the same text up to its first number).
            std::set<std::string> vistas;
            int enBucle = 0;
            std::printf("  sentencias de la comprobación (%zu), una de cada forma, con su plan:\n",
                        sentencias.size());
            for (const auto& s : sentencias) {
                const std::string forma = std::regex_replace(s, std::regex("[0-9]+"), "#");
                if (!vistas.insert(forma).second) continue;
                std::printf("    %s\n", s.substr(0, 160).c_str());
                const auto plan = Plan(db, s);
                for (const auto& p : plan) std::printf("      %s\n", p.detalle.c_str());
                for (const auto& r : RecorridosEnBucle(plan)) {
                    std::printf("      ^ RECORRIDO EN BUCLE: %s\n", r.c_str());
                    ++enBucle;
                }
            }
            std::printf("  recorridos completos dentro de un bucle: %d\n", enBucle);
            if (enBucle > 0) bench::SeccionSinMedida("planes", "recorridos completos dentro de un bucle");
        }
        vb::InstalarReloj(nullptr);
    }
    fs::remove_all(fichero.parent_path());
    std::printf("  %.2f de la campaña: comprobación %.3f s, base %.4f s, razón %.1f, fallos %zu\n", fraccion,
                m.comprobacion, m.base, m.Razon(), m.fallos);
    std::fflush(stdout);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<double> fracciones;
    for (int i = 1; i < argc; ++i) fracciones.push_back(std::atof(argv[i]));
    if (fracciones.empty()) fracciones = {1.0, 2.0};
    std::sort(fracciones.begin(), fracciones.end());
    std::vector<Medida> medidas;
    for (std::size_t i = 0; i < fracciones.size(); ++i) medidas.push_back(Medir(fracciones[i], i == 0));

    std::printf(
        "\ncomprobación de los libros (segundos; base: contar y sumar cada fila leída, en la misma "
        "pasada)\n");
    std::printf("  %-10s %12s %10s %8s %7s\n", "tamaño", "comprobación", "base", "razón", "fallos");
    for (const auto& m : medidas)
        std::printf("  %-10.2f %12.3f %10.4f %8.1f %7zu\n", m.fraccion, m.comprobacion, m.base, m.Razon(),
                    m.fallos);
    for (std::size_t i = 1; i < medidas.size(); ++i) {
        const Medida &a = medidas[i - 1], &b = medidas[i];
        if (!bench::TamanosParaCrecer(a.fraccion, b.fraccion) || a.Razon() <= 0) continue;
        const double crece = b.Razon() / a.Razon();
        std::printf("  de %.2f a %.2f: la razón a la base crece %.2fx (límite 1.25x)%s\n", a.fraccion,
                    b.fraccion, crece, crece <= 1.25 ? "  plano" : "  NO plano");
    }
    for (const auto& m : medidas)
        if (m.fallos != 0)
            bench::SeccionSinMedida("campaña", "la comprobación halla fallos en libros que cuadran");
    return bench::CodigoSalida();
}
