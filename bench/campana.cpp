// A large gin's whole campaign in one database, filled in the shapes the program stores: 40 000
// deliveries (a fifth shared by 2 to 4 growers), 3 000 growers, 500 contracts, a register sheet a day
// (150), 80 000 bales over 4 stands with their bale-book sheets and stock rows, 400 lots, 2 000 product
// entries with about 130 000 bale lines (each bale in, the sold ones out again), and a raw-cotton and
// products book sheet a day. Every record is dated in the reception season (1 September to the end of
// February), the saves on its last days: a larger campaign has more records a day, not more days. At
// half and full size (each filled by a process of its own) it prints:
// - every list window: its first open in a fresh process, the median of further opens, re-sort and search
//   seconds, beside the median of a bare Qt model/view of the same rows;
// - the big documents, several samples each in a process of its own: seconds, pages (and book sheets),
//   peak memory over what the process held before it, beside a bare PDF writer of as many pages drawn in
//   the same process (the machine's load); medians;
// - each save (medians), every one beside the raw write and commit of its rows (for the package's check,
//   the raw read of its file and bales) taken right after it on the same file, on days after the books'
//   last sheet with the clock fixed on them: on a memory file system (/dev/shm) in several processes
//   per size, the sizes in turns, and once on disk; with the statements each runs and SQLite's plan;
//   and, from one more sample of each save taken with the statements' log on, where its time goes: its
//   statements by kind and table (how many, how many prepared anew, their time) beside those of its
//   raw write, and the time outside them: before the save's transaction, inside it, and after its
//   commit (for the editors, the window closing); for a bale-book sheet, from that sample in every
//   process, its time by phase (the checks, its bales put on it, the bales' lines, their stock rows, the
//   rest) beside its raw write's, whose medians stand under the sheet's goal at each size;
// and at the end each goal beside its figures, or "sin medida" with the reason. A section that could not
// measure ends the run non-zero, naming it.
//
//   bench_campana                 half, then full size, then the goals
//   bench_campana guardados       the saves alone, at full and double size
//   bench_campana 0.25            one size (a fraction of the full campaign) and its goals
//   bench_campana 0.25 guardados  the saves alone, at one size
// Goals: each list window of a campaign's size (10 000 rows or more) within 2x its bare view; a save's
// own time (the save less its raw write) flat from half to full size (the saves alone: from full to
// double size), decided on the memory file system in processor time, where neither the disk's syncs nor
// a busy machine can move it, the disk's clock figures beside; a document in under 2 s for each 500 pages it
// lays out (on an idle machine: the bare PDF writer beside it shows the load), with its memory flat from half
// to full size; a delivery's save and a 100-bale book sheet's save each within 2x the raw write of its
// rows, a 20-delivery package's import (growers with an aid application, and growers without one) within
// 3x the raw write of its rows, at each size. A save refused
// stops the benchmark at once, with the program's words. The saves: a delivery, a 100-bale book sheet, a bale
// in the bale editor, a 100-bale package's check that the bale books can take it, and the two deliveries
// packages.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BaseMedida.h"
#include "Informes/Informes.h"
#include "Medidas.h"
#include "ModeloMatriz.h"
#include "PdfDesnudo.h"
#include "PerfilSentencias.h"
#include "ado/RegistroSentencias.h"
#include "ado/ado.h"
#include "informes/Documento.h"
#include "informes/Salida.h"
#include "intercambio/basCargadores.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basRegistrosPaquete.h"
#include "intercambio/frmCierreDelDia.h"
#include "intercambio/frmPaquetes.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "produccion/frmBalas.h"
#include "produccion/frmGestionBalas.h"
#include "produccion/frmLibroBalas.h"
#include "produccion/frmLotes.h"
#include "productos/basContabilidadProductos.h"
#include "productos/frmContabilidadBalas.h"
#include "productos/frmContabilidadProductos.h"
#include "productos/frmLibroProductosDesmotacion.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "recepcion/basRecepcion.h"
#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "registro/frmContabilidadAlgodon.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "registro/frmRelacionDeEntradas.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/basVEXA.h"
#include "shell/frmBuscar.h"
#include "terceros/frmContratos.h"
#include "terceros/frmTerceros.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "ventanas/Eventos.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUIGuion.h"
#include "ventanas/Utilidades.h"

using bench::Comprobar;
using bench::Mediana;
using bench::Segundos;
using Reloj = std::chrono::steady_clock;

namespace {

// ---- filling: one transaction, one prepared statement per table

class Insercion {
public:
    Insercion(sqlite3* db, const std::string& tabla, const std::vector<const char*>& columnas) : db_(db) {
        std::string campos, marcas;
        for (const char* c : columnas) {
            campos += (campos.empty() ? "" : ", ") + std::string(c);
            marcas += marcas.empty() ? "?" : ", ?";
        }
        const std::string sql = "INSERT INTO " + tabla + " (" + campos + ") VALUES (" + marcas + ")";
        Comprobar(sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr), db, sql.c_str());
    }
    ~Insercion() { sqlite3_finalize(st_); }
    Insercion(const Insercion&) = delete;
    Insercion& operator=(const Insercion&) = delete;

    // One row: numbers bind as numbers, texts as texts (dates as their stored text).
    struct Valor {
        Valor(double n) : numero(n), esTexto(false) {}
        Valor(int n) : numero(n), esTexto(false) {}
        Valor(std::string t) : texto(std::move(t)) {}
        Valor(const char* t) : texto(t) {}
        double numero = 0;
        std::string texto;
        bool esTexto = true;
    };
    void operator()(std::initializer_list<Valor> valores) {
        int i = 0;
        for (const Valor& v : valores) {
            ++i;
            if (v.esTexto)
                sqlite3_bind_text(st_, i, v.texto.c_str(), static_cast<int>(v.texto.size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_double(st_, i, v.numero);
        }
        Comprobar(sqlite3_step(st_), db_, "insertar");
        sqlite3_reset(st_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// The columns the campaign fills and the raw writes of a save write.
const std::vector<const char*> kEntregas = {"Id",
                                            "Id_Tercero_Controlador",
                                            "Id_Tercero_Transportista",
                                            "Id_Relacion_Entrada",
                                            "Id_Tercero_Personal_Desmotadora",
                                            "Codigo_Centro_Recepcion",
                                            "Numero_Entrega",
                                            "Peso_Bruto",
                                            "Tara_Vehiculo",
                                            "Tara_Sacos",
                                            "Peso_Neto",
                                            "Fecha_Recepcion",
                                            "Hora_Recepcion",
                                            "Tipo_Embalaje",
                                            "Tipo_Recoleccion",
                                            "Matricula_Vehiculo_Traccion",
                                            "Tipo_Entrega",
                                            "Entrega_Multiple",
                                            "Numero_Paquete_SSCC",
                                            "Numero_Paquete",
                                            "Humedad",
                                            "Sano_Cabal_Comercial",
                                            "Plasticos",
                                            "Boleta_Anulada",
                                            "Impurezas",
                                            "Usuario",
                                            "Fecha_Alta"};
const std::vector<const char*> kCultivadoresEntrega = {"Id",
                                                       "Id_Tercero_Autorizado",
                                                       "Id_Tercero_Cultivador",
                                                       "Id_Entrega",
                                                       "Comunidad_Autonoma",
                                                       "Peso_Neto",
                                                       "Cultivador_Sin_Solicitud",
                                                       "NumeroContrato1",
                                                       "NumeroContrato2",
                                                       "KilosContrato1",
                                                       "KilosContrato2",
                                                       "Usuario",
                                                       "Fecha_Alta",
                                                       "Numero_Solicitud_Pago_Unico"};
const std::vector<const char*> kContabilidadAlgodon = {
    "Id",        "Fecha_Asiento",         "Entrada_Salida",      "Concepto",
    "Cantidad",  "Id_Libro_Contabilidad", "Id_Relacion_Entrada", "Usuario",
    "Fecha_Alta"};
const std::vector<const char*> kHojas = {"Id",
                                         "Numero_Hoja",
                                         "Tren_Desmotado",
                                         "Id_Tercero_Personal_Desmotadora",
                                         "Fecha_Creacion",
                                         "Numero_Balas_Hoja",
                                         "Peso_Hoja",
                                         "Numero_Balas_Acumuladas",
                                         "Peso_Acumulado",
                                         "Diferencias_Repeso",
                                         "Numero_Paquete_SSCC",
                                         "Usuario",
                                         "Fecha_Alta"};
const std::vector<const char*> kBalas = {"Id",        "Tren_Desmotado", "Numero_Bala",
                                         "Tipo_Bala", "Fecha_Creacion", "Turno_Desmotacion",
                                         "Peso_Neto", "Peso_Bruto",     "Peso_Arpillera",
                                         "Id_Lote",   "Id_Higrometro",  "Id_Hoja_Libro_Balas",
                                         "Humedad",   "Numero_Paquete", "Numero_Paquete_SSCC",
                                         "Usuario",   "Fecha_Alta"};
const std::vector<const char*> kStockBalas = {"Id",           "Numero_Bala", "Salida",  "Tipo",      "Origen",
                                              "Peso_Entrada", "Peso_Salida", "Usuario", "Fecha_Alta"};
const std::vector<const char*> kProductos = {
    "Id",           "Numero_Albaran", "Fecha_Asiento",      "Entrada_Salida",  "Tipo_Producto",
    "Concepto",     "Produccion",     "Cantidad",           "Cantidad_Origen", "Origen_Produccion",
    "Numero_Balas", "Id_Libro_Balas", "Id_Libro_Productos", "Id_Tercero",      "Usuario",
    "Fecha_Alta"};
const std::vector<const char*> kLineasBala = {"Id",           "Numero_Bala",       "Tipo",
                                              "Origen",       "Origen_Produccion", "Peso",
                                              "Id_Productos", "Usuario",           "Fecha_Alta"};

// Day `d` of the campaign (from 1 September 2023) as the stored date text; with `minutos`, that time
// after 8:00 as a stored time.
std::string Dia(int d, int minutos = -1) {
    char b[64];  // room for any int the compiler cannot rule out
    if (minutos >= 0) {
        std::snprintf(b, sizeof b, "1899-12-30 %02d:%02d:00", 8 + minutos / 60, minutos % 60);
        return b;
    }
    static std::vector<std::string> dias;
    while (static_cast<int>(dias.size()) <= d) {
        std::tm t{};
        t.tm_year = 123;
        t.tm_mon = 8;
        t.tm_mday = 1 + static_cast<int>(dias.size());
        t.tm_hour = 12;
        std::mktime(&t);
        std::snprintf(b, sizeof b, "%04d-%02d-%02d 00:00:00", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
        dias.emplace_back(b);
    }
    return dias[d];
}

// Day `d` of the campaign as a date.
vb::Fecha FechaDia(int d) {
    return vb::DateAdd("d", d, vb::DateSerial(2023, 9, 1));
}

std::string Cifras(long n, int ancho) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*ld", ancho, n);
    return b;
}

// A fraction of the full campaign as a percentage ("50 %").
std::string Tanto(const std::string& fraccion) {
    char b[32];
    std::snprintf(b, sizeof b, "%g %%", std::atof(fraccion.c_str()) * 100);
    return b;
}

constexpr const char* Factoria = "07";
constexpr double IdFirmante = 19000000001.0;

struct Tamano {
    int entregas, cultivadores, contratos, diasRecepcion, balas, lotes, diasDesmotado, diasLibro;
    int salidasFibra, entradasSemilla;
};

constexpr int kGuardados = 7;  // samples of each save, a day each after the books' last sheet

// The days of the campaign's reception season (1 September to the end of February of the next year):
// every record of the campaign and every save is dated in it.
int DiasTemporada() {
    const bd::TemporadaRecepcion t = bd::TemporadaDeRecepcion(2023);
    return static_cast<int>(std::lround(t.hasta.serial - t.desde.serial)) + 1;
}

// A larger gin has more records a day, not more days: the books' days stop short of the season's end
// by the saves' days (kGuardados, and the raw sheet's day after them), and the reception and ginning
// days fall within the books'.
Tamano Escala(double f) {
    const auto n = [f](int v) { return std::max(1, static_cast<int>(std::lround(v * f))); };
    const int diasLibro = std::min(n(365), DiasTemporada() - kGuardados - 1);
    return {n(40000),
            n(3000),
            n(500),
            std::min(n(150), diasLibro),
            n(80000),
            n(400),
            std::min(n(250), diasLibro),
            diasLibro,
            n(600),
            n(400)};
}

// Fills the campaign; returns the Id of the register sheet of the fullest day.
double Llenar(sqlite3* db, const Tamano& t) {
    Comprobar(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "BEGIN");
    Insercion tercero(
        db, "Terceros",
        {"Id", "Cif_Nif", "Nombre", "Primer_Apellido_Razon_Social", "Segundo_Apellido", "Es_Cultivador",
         "Es_Personal_Desmotadora", "Numero_Solicitud_Pago_Unico", "Codigo_Provincia", "Codigo_Ine_Municipio",
         "Numero_Comunidad_Autonoma", "Direccion", "Codigo_Postal", "Usuario", "Fecha_Alta"});
    tercero({IdFirmante, "12345678Z", "ANA", "GARCIA", "LOPEZ", 0, -1, "", "41", "091", "01", "C/ MAYOR 1",
             "41001", 1, Dia(0)});
    const auto idCultivador = [](int i) { return 20000000000.0 + i; };
    const auto cifCultivador = [](int i) { return Cifras(30000000 + i, 8) + "T"; };
    for (int i = 0; i < t.cultivadores; ++i)
        tercero({idCultivador(i), cifCultivador(i), "NOMBRE" + std::to_string(i % 31),
                 "APELLIDO" + std::to_string(i % 997), "SEGUNDO" + std::to_string(i % 89), -1, 0,
                 "0141" + Cifras(i, 7), "41", Cifras(1 + i % 100, 3), "01", "C/ CAMPO " + std::to_string(i),
                 "41" + Cifras(i % 1000, 3), 1, Dia(0)});

    Insercion contrato(db, "ContratosTerceros",
                       {"Id", "CifNif", "Contrato", "Fecha_Contrato", "KilosContratados", "Adenda",
                        "Numero_Paquete", "Usuario", "Fecha_Alta"});
    // Every sixth grower holds a contract.
    for (int i = 0; i < t.contratos; ++i)
        contrato({21000000000.0 + i, cifCultivador((i * 6) % t.cultivadores), "C" + Cifras(i + 1, 7), Dia(0),
                  50000.0 + (i % 20) * 5000, 0, 0, 1, Dia(0)});

    // Deliveries over the reception days, busier in the middle of the campaign.
    std::vector<int> porDia(t.diasRecepcion);
    {
        double total = 0;
        std::vector<double> peso(t.diasRecepcion);
        for (int d = 0; d < t.diasRecepcion; ++d)
            total += peso[d] = 1.0 + std::sin(3.14159 * (d + 0.5) / t.diasRecepcion);
        int asignadas = 0;
        for (int d = 0; d < t.diasRecepcion; ++d)
            asignadas += porDia[d] = static_cast<int>(t.entregas * peso[d] / total);
        porDia[t.diasRecepcion / 2] += t.entregas - asignadas;
    }
    Insercion relacion(db, "Relacion_De_Entradas",
                       {"Id", "Numero_Relacion", "Codigo_Centro_Recepcion", "Fecha_Relacion",
                        "Numero_Entregas", "Peso_Total", "Id_Tercero_Desmotadora", "Id_Tercero_Controlador",
                        "Numero_Paquete", "Numero_Paquete_SSCC", "Usuario", "Fecha_Alta"});
    Insercion entrega(db, "Entregas", kEntregas);
    Insercion cultivadorEntrega(db, "Cultivadores_Entrega", kCultivadoresEntrega);
    Insercion algodon(db, "Contabilidad_Algodon", kContabilidadAlgodon);
    const auto idLibroAlgodon = [](int d) { return 26000000000.0 + d; };
    double idEntrega = 22000000000.0, idLinea = 23000000000.0, idAlgodon = 25000000000.0;
    double idMayor = 0;
    int mayor = -1, numero = 0;
    for (int d = 0; d < t.diasRecepcion; ++d) {
        const double idRelacion = 24000000000.0 + d;
        long kilosDia = 0;
        for (int k = 0; k < porDia[d]; ++k, ++numero) {
            const int peso = 4000 + (numero * 7919) % 12000;
            const bool multiple = numero % 5 == 0;
            kilosDia += peso;
            entrega({++idEntrega,
                     0.0,
                     0.0,
                     idRelacion,
                     IdFirmante,
                     "00",
                     Cifras(numero + 1, 6),
                     peso + 9000,
                     9000,
                     0,
                     peso,
                     Dia(d),
                     Dia(d, (k * 600) / std::max(1, porDia[d])),
                     "G",
                     "M",
                     "SE" + Cifras(numero % 9000, 4) + "BC",
                     "A",
                     multiple ? -1 : 0,
                     0,
                     0,
                     10.5,
                     -1,
                     0,
                     0,
                     4.0,
                     1,
                     Dia(d)});
            const int partes = multiple ? 2 + numero % 3 : 1;
            for (int p = 0; p < partes; ++p) {
                const int g = (numero * 7 + p * 1013) % t.cultivadores;
                const bool conContrato = g % 6 == 0 && g / 6 < t.contratos;
                cultivadorEntrega({++idLinea, 0.0, idCultivador(g), idEntrega, "01", peso / partes, 0,
                                   conContrato ? "C" + Cifras(g / 6 + 1, 7) : "", "",
                                   conContrato ? double(peso / partes) : 0.0, 0.0, 1, Dia(d),
                                   "0141" + Cifras(g, 7)});
            }
        }
        relacion({idRelacion, Cifras(d + 1, 4), "00", Dia(d), porDia[d], double(kilosDia), IdFirmante, 0.0, 0,
                  0, 1, Dia(d)});
        algodon({++idAlgodon, Dia(d), "E", "ENTRADAS SEGÚN RELACIÓN " + Cifras(d + 1, 4), double(kilosDia),
                 idLibroAlgodon(d), idRelacion, 1, Dia(d)});
        if (porDia[d] > mayor) mayor = porDia[d], idMayor = idRelacion;
    }

    // Bales: a bale-book sheet per stand and ginning day, the fibre entry of each sheet with its bale
    // lines, a stock row per bale.
    Insercion hoja(db, "Hojas_Libro_Balas", kHojas);
    Insercion bala(db, "Balas", kBalas);
    Insercion stock(db, "Stock_Balas", kStockBalas);
    Insercion producto(db, "Productos_Desmotacion", kProductos);
    Insercion lineaBala(db, "Contabilidad_Balas", kLineasBala);
    Insercion lote(db, "Lotes",
                   {"Id", "Tren_Desmotado", "Numero_Lote", "Tipo_Bala", "Fecha_Creacion", "Peso", "Grado",
                    "Sistema_Desmotado", "Numero_Balas", "Id_Tercero_Personal_Desmotadora", "Numero_Paquete",
                    "Numero_Paquete_SSCC", "Usuario", "Fecha_Alta", "Fecha_Mod_Lote"});
    const auto idLibroProductos = [](int d, char tipo) {
        return (tipo == 'F' ? 27000000000.0 : 27100000000.0) + d;
    };
    const int trenes = 4;
    const int balasPorTren = t.balas / trenes;
    // Three quarters of each stand's bales in its lots; a lot is never of two stands.
    const int lotesPorTren = std::max(1, t.lotes / trenes);
    const int balasPorLote = std::max(1, balasPorTren * 3 / 4 / lotesPorTren);
    std::vector<double> pesoLote(lotesPorTren * trenes, 0);
    std::vector<int> balasLote(lotesPorTren * trenes, 0);
    const auto codigo = [](int tren, int n) {
        return std::string(Factoria) + std::to_string(tren) + Cifras(n, 5);
    };
    double idProducto = 28000000000.0, idLineaBala = 29000000000.0;
    int hojaNumero = 0;
    for (int tren = 1; tren <= trenes; ++tren) {
        for (int d = 0; d < t.diasDesmotado; ++d) {
            const int desde = balasPorTren * d / t.diasDesmotado,
                      hasta = balasPorTren * (d + 1) / t.diasDesmotado;
            if (hasta <= desde) continue;
            const double idHoja = 30000000000.0 + tren * 100000 + d;
            const double idEntrada = ++idProducto;
            long pesoHoja = 0;
            for (int n = desde + 1; n <= hasta; ++n) {
                const int i = (tren - 1) * balasPorTren + n - 1;  // the bale's place in the campaign
                const int peso = 215 + (i * 31) % 30;
                pesoHoja += peso;
                const int k = (n - 1) / balasPorLote;  // the lot of the stand it went into
                const int l = k < lotesPorTren ? (tren - 1) * lotesPorTren + k : -1;
                const double idLote = l >= 0 ? 31000000000.0 + l : 0.0;
                if (l >= 0) pesoLote[l] += peso, ++balasLote[l];
                bala({32000000000.0 + i, std::to_string(tren), Cifras(n, 5), "0", Dia(d), "A", peso, peso + 5,
                      5, idLote, 0.0, idHoja, 8.5, 0, 0, 1, Dia(d)});
                // Each stand's first lots have gone out whole, the next ones half, the rest are in the gin.
                const bool fuera =
                    l >= 0 && (k < lotesPorTren * 3 / 4 || (k < lotesPorTren * 7 / 8 && n % 2 == 0));
                stock({33000000000.0 + i, codigo(tren, n), fuera ? -1 : 0, "F", tren == 4 ? "C" : "P",
                       double(peso), fuera ? double(peso) : 0.0, 1, Dia(d)});
                lineaBala({++idLineaBala, codigo(tren, n), "F", tren == 4 ? "C" : "P", Factoria, double(peso),
                           idEntrada, 1, Dia(d)});
            }
            hoja({idHoja, Cifras(++hojaNumero % 10000, 4), std::to_string(tren), IdFirmante, Dia(d),
                  hasta - desde, double(pesoHoja), hasta, 0.0, 0, 0, 1, Dia(d)});
            producto({idEntrada, "", Dia(d), "E", "F", "PRODUCCIÓN TREN " + std::to_string(tren), "P",
                      double(pesoHoja), 0.0, Factoria, hasta - desde, idHoja, idLibroProductos(d, 'F'), 0.0,
                      1, Dia(d)});
            algodon({++idAlgodon, Dia(d), "S", "CONSUMO TREN " + std::to_string(tren), double(pesoHoja * 3),
                     idLibroAlgodon(d), 0.0, 1, Dia(d)});
        }
    }
    for (int l = 0; l < lotesPorTren * trenes; ++l) {
        const std::string dia = Dia(l * t.diasDesmotado / (lotesPorTren * trenes));
        lote({31000000000.0 + l, std::to_string(1 + l / lotesPorTren), Cifras(l + 1, 3), "0", dia,
              pesoLote[l], "A", "0", balasLote[l], IdFirmante, 0, 0, 1, dia, dia});
    }
    // Sales of fibre (their bale lines are the bales gone out) and seed entries, over the book's year.
    {
        sqlite3_stmt* fuera = nullptr;
        Comprobar(sqlite3_prepare_v2(
                      db, "SELECT Numero_Bala, Peso_Salida FROM Stock_Balas WHERE Salida <> 0 ORDER BY Id",
                      -1, &fuera, nullptr),
                  db, "salidas");
        std::vector<std::pair<std::string, double>> salidas;
        while (sqlite3_step(fuera) == SQLITE_ROW)
            salidas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(fuera, 0)),
                                 sqlite3_column_double(fuera, 1));
        sqlite3_finalize(fuera);
        std::size_t s = 0;
        for (int v = 0; v < t.salidasFibra; ++v) {
            const int d = 30 + v * (t.diasLibro - 31) / t.salidasFibra;
            const std::size_t hastaBala = salidas.size() * (v + 1) / t.salidasFibra;
            const double id = ++idProducto;
            double kilos = 0;
            const int numeroBalas = static_cast<int>(hastaBala - s);
            for (; s < hastaBala; ++s) {
                kilos += salidas[s].second;
                lineaBala(
                    {++idLineaBala, salidas[s].first, "F", "P", Factoria, salidas[s].second, id, 1, Dia(d)});
            }
            producto({id, "ALB" + Cifras(v + 1, 6), Dia(d), "S", "F", "VENTA DE FIBRA", "P", kilos, 0.0,
                      Factoria, numeroBalas, 0.0, idLibroProductos(d, 'F'), IdFirmante, 1, Dia(d)});
        }
        for (int e = 0; e < t.entradasSemilla; ++e) {
            const int d = e * t.diasDesmotado / t.entradasSemilla;
            producto({++idProducto, "", Dia(d), "E", "S", "SEMILLA DE DESMOTADO", "P", 40000.0, 0.0, Factoria,
                      0, 0.0, idLibroProductos(d, 'S'), 0.0, 1, Dia(d)});
        }
    }
    // A book sheet a day: raw cotton, fibre and seeds (a day without movements still has one).
    Insercion libroAlgodon(db, "Libro_Contabilidad_Algodon",
                           {"Id", "Fecha", "Numero_Hoja", "Total_Hoja_Salidas", "Total_Hoja_Entradas",
                            "Acumulado_Anterior_Salidas", "Acumulado_Anterior_Entradas", "Existencias",
                            "Id_Personal_Desmotadora", "Numero_Paquete_SSCC", "Usuario", "Fecha_Alta"});
    Insercion libroProductos(
        db, "Libro_Productos_Desmotacion",
        {"Id", "Fecha", "Numero_Hoja", "Tipo_Producto", "Total_Hoja_Salidas", "Total_Hoja_Entradas",
         "Total_Balas_Salidas", "Total_Balas_Entradas", "Acumulado_Anterior_Salidas",
         "Acumulado_Anterior_Entradas", "Existencias", "Acumulado_Balas_Salidas", "Acumulado_Balas_Entradas",
         "Existencias_Balas", "Id_Personal_Desmotadora", "Numero_Paquete_SSCC", "Usuario", "Fecha_Alta"});
    for (int d = 0; d < t.diasLibro; ++d) {
        libroAlgodon({idLibroAlgodon(d), Dia(d), Cifras(d + 1, 4), 0, 0, 0, 0, 0, IdFirmante, 0, 1, Dia(d)});
        for (char tipo : {'F', 'S'})
            libroProductos({idLibroProductos(d, tipo), Dia(d), Cifras(d + 1, 4), std::string(1, tipo), 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, IdFirmante, 0, 1, Dia(d)});
    }
    Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
    return idMayor;
}

// ---- what every measuring process shares

constexpr int kAbiertas = 5;  // warm opens, documents are run once each in their own process

// The scripted UI of a measuring process, answering each box by what it says: a box whose text begins
// with one of the known questions gets that question's answer. Any other box (a refusal, a question
// the script does not know) is answered as closing it would (OK, No or Cancel), so the program's own
// way out runs and no error window follows, and is remembered: the section that met it ends without a
// figure, naming it.
class Contestador : public ventanas::ServicioUIGuion {
public:
    void Responder(std::string inicioTexto, int respuesta) {
        respuestas_.emplace_back(std::move(inicioTexto), respuesta);
    }
    int MsgBox(const std::string& prompt, int estilo) override {
        const auto conocida = std::find_if(respuestas_.begin(), respuestas_.end(),
                                           [&](const auto& r) { return prompt.rfind(r.first, 0) == 0; });
        if (conocida != respuestas_.end()) {
            ResponderMsgBox(conocida->second);
        } else {
            imprevistas_.push_back("«" + prompt + "»");
            ResponderMsgBox(ventanas::ResultadoAlCerrar(estilo));
        }
        return ServicioUIGuion::MsgBox(prompt, estilo);
    }
    // What the script met and did not foresee (empty when nothing), for the section's message.
    std::string Inesperado() const {
        std::string r;
        for (const std::string& f : imprevistas_) r += (r.empty() ? "" : "; ") + f;
        for (const std::string& f : Fallos()) r += (r.empty() ? "" : "; ") + f;
        return r;
    }
    void OlvidarImprevistas() { imprevistas_.clear(); }

private:
    std::vector<std::pair<std::string, int>> respuestas_;
    std::vector<std::string> imprevistas_;
};

std::shared_ptr<Contestador> ui;

// A workstation on the filled campaign: the program's shared objects on the file, a scripted UI.
class Puesto {
public:
    explicit Puesto(const std::string& fichero) {
        vexa::ConexionBD = std::make_unique<ado::Connection>();
        vexa::ConexionBD->Open(fichero);
        vexa::CrearObjetosCompartidos(*vexa::ConexionBD, 1);
        vexa::InstalarAccionesRecepcion();
        vexa::UsuarioSesion.Codigo = "ADMIN";
        vexa::UsuarioSesion.Administrador = true;
        ui = std::make_shared<Contestador>();
        ventanas::InstalarUI(ui);
        vexa::LeerConfiguracionVEXADesmotadora();
        vexa::ColConfiguracion.Asignar("Codigo_Factoria", vb::Variant(std::string(Factoria)));
    }
    ~Puesto() {
        vexa::LiberarObjetosCompartidos();
        vexa::ConexionBD.reset();
    }
    Puesto(const Puesto&) = delete;
    Puesto& operator=(const Puesto&) = delete;
    ado::Connection& Conexion() { return *vexa::ConexionBD; }
};

// One result line for the process that compares the sizes: "fraction|kind|name|values...". A figure
// that cannot be written is lost to the goals: the measuring process ends non-zero, so its section is
// counted as not measured.
void Anotar(const std::string& resultados, const std::string& linea) {
    std::ofstream f(resultados, std::ios::app);
    f << linea << "\n";
    f.flush();
    if (f) return;
    std::printf("  no se pudo anotar la cifra en %s: %s\n", resultados.c_str(), linea.c_str());
    std::fflush(stdout);
    std::exit(3);
}

// Runs this program again with `args` and waits for it: its exit code (-1 when it did not exit).
int LanzarCodigo(const std::vector<std::string>& args) {
    std::fflush(stdout);
    const pid_t hijo = fork();
    if (hijo == 0) {
        std::vector<char*> v;
        static char programa[] = "bench_campana";
        v.push_back(programa);
        for (const std::string& a : args) v.push_back(const_cast<char*>(a.c_str()));
        v.push_back(nullptr);
        execv("/proc/self/exe", v.data());
        std::_Exit(127);
    }
    int estado = 0;
    waitpid(hijo, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

bool Lanzar(const std::vector<std::string>& args) {
    return LanzarCodigo(args) == 0;
}

std::vector<double> Ids(const std::string& sql) {
    std::vector<double> r;
    if (const vexadat::Lista l = vexa::oBalas->LeerLista(sql))
        for (std::size_t i = 0; i < l->Filas(); ++i) r.push_back(vb::CDbl((*l)(0, i)));
    return r;
}

// ---- list windows

// The text every list's search is asked for: the last row's cell of the first visible text column.
struct Busqueda {
    int columna = -1;
    std::string valor;
};

Busqueda UltimaFila(const ventanas::Rejilla& g) {
    for (int c = 0; c < g.Columnas(); ++c)
        if (!g.isColumnHidden(c) && g.TipoDatosColumna(c) == 8 && g.Filas() > 0) {
            const std::string v = g.TextoCelda(g.Filas() - 1, c);
            if (!v.empty()) return {c, v};
        }
    return {};
}

struct MedidaLista {
    int filas = 0;
    double frio = 0, tibio = 0, ordenar = 0, buscar = -1, vista = 0;
    bool hallada = false;
};

// The window opened once in this fresh process, then again kAbiertas times; re-sort and search on the
// last one; the same rows in a bare model/view as many times.
template <class Ventana>
MedidaLista MedirLista(const std::function<void()>& preparar) {
    MedidaLista m;
    std::vector<double> abiertas, vistas;
    std::string consulta;
    for (int vez = 0; vez <= kAbiertas; ++vez) {
        vexa::OlvidarListasRecordadas();
        if (preparar) preparar();
        auto t0 = Reloj::now();
        Ventana w;
        w.resize(1000, 700);
        w.Load();
        w.show();
        QApplication::processEvents();
        (vez == 0 ? m.frio : abiertas.emplace_back()) = Segundos(t0);
        if (vez < kAbiertas) continue;
        vexa::MarcoLista& lista = w.Lista();
        ventanas::Rejilla& g = *lista.Rejilla();
        m.filas = g.Filas();
        consulta = lista.Consulta();
        // Re-sorted descending by the first visible column that sorts.
        const auto& columnas = lista.Definicion().columnas;
        for (std::size_t c = 0; c < columnas.size(); ++c)
            if (!columnas[c].orden.empty() && !g.isColumnHidden(static_cast<int>(c))) {
                g.SeleccionarColumna(static_cast<int>(c));
                break;
            }
        t0 = Reloj::now();
        lista.Ordenar(false);
        QApplication::processEvents();
        m.ordenar = Segundos(t0);
        g.LimpiarSeleccionColumnas();
        // "Buscar Primero" of the last row's value, the whole field.
        const Busqueda b = UltimaFila(g);
        // Only a list with a search of its own (the dialog's script is used once, by the next dialog).
        if (b.columna >= 0 && lista.Definicion().busqueda && vexa::BotonHabilitado(lista.Barra(), "Buscar")) {
            g.MoverPrimera();
            ui->AlMostrar("frmBuscar", [&](QDialog& d) {
                auto& f = static_cast<vexa::frmBuscar&>(d);
                f.txtValor->setText(QString::fromStdString(b.valor));
                ventanas::ListIndex(f.cboCampo, b.columna);
                ventanas::ListIndex(f.cboCoincidir, 0);
                const auto t = Reloj::now();
                f.cmdBuscarPrimero->click();
                m.buscar = Segundos(t);
                m.hallada = g.TextoCelda(g.FilaActual(), b.columna) == b.valor;
                f.Unload();
            });
            lista.Pulsar("Buscar");
        }
    }
    for (int vez = 0; vez < kAbiertas; ++vez) {
        const auto t0 = Reloj::now();
        const vexadat::Lista l = vexa::oBalas->LeerLista(consulta);
        vb::Matriz vacia;
        bench::ModeloMatriz modelo(l ? *l : vacia);
        QTableView v;
        v.setModel(&modelo);
        v.resize(1000, 700);
        v.show();
        QApplication::processEvents();
        vistas.push_back(Segundos(t0));
    }
    m.tibio = Mediana(abiertas);
    m.vista = Mediana(vistas);
    return m;
}

struct VentanaMedida {
    const char* nombre;
    std::function<MedidaLista()> medir;
};

const std::vector<VentanaMedida>& Ventanas() {
    static const std::vector<VentanaMedida> v = {
        {"terceros", [] { return MedirLista<vexa::frmTerceros>({}); }},
        {"contratos", [] { return MedirLista<vexa::frmContratos>({}); }},
        {"entregas", [] { return MedirLista<vexa::frmRecepcionAlgodon>({}); }},
        {"relaciones de entradas", [] { return MedirLista<vexa::frmRelacionDeEntradas>({}); }},
        {"contabilidad algodón", [] { return MedirLista<vexa::frmContabilidadAlgodon>({}); }},
        {"libro algodón", [] { return MedirLista<vexa::frmLibroContabilidadAlgodon>({}); }},
        {"libro de balas (fibra)",
         [] { return MedirLista<vexa::frmLibroBalas>([] { vexa::LibroBalasFibra = true; }); }},
        {"asientos de productos", [] { return MedirLista<vexa::frmContabilidadProductos>({}); }},
        {"balas de un asiento",
         [] {
             const auto ids =
                 Ids("SELECT Id_Productos FROM Contabilidad_Balas GROUP BY Id_Productos ORDER BY "
                     "COUNT(*) DESC LIMIT 1");
             const double id = ids.empty() ? 0 : ids[0];
             return MedirLista<vexa::frmContabilidadBalas>([id] { vexa::IdAsientoProductosActual = id; });
         }},
        {"libro productos", [] { return MedirLista<vexa::frmLibroProductosDesmotacion>({}); }},
        {"paquetes", [] { return MedirLista<vexa::frmPaquetes>({}); }},
        {"cierres del día", [] { return MedirLista<vexa::frmCierreDelDia>({}); }},
        {"balas", [] { return MedirLista<vexa::frmBalas>([] { vexa::ModoSeleccionBalas = false; }); }},
        {"selector de balas (fibra)",
         [] {
             return MedirLista<vexa::frmBalas>([] {
                 vexa::ModoSeleccionBalas = true;
                 vexa::FiltroTipoBala = "0";
             });
         }},
        {"lotes", [] { return MedirLista<vexa::frmLotes>({}); }},
        {"selector de lotes (fibra)",
         [] { return MedirLista<vexa::frmLotes>([] { vexa::FiltroLotesFibra = true; }); }},
    };
    return v;
}

int ProcesoVentana(const std::string& fichero, std::size_t i, const std::string& fraccion,
                   const std::string& resultados) {
    Puesto puesto(fichero);
    const VentanaMedida& v = Ventanas().at(i);
    MedidaLista m;
    try {
        m = v.medir();
    } catch (const std::exception& e) {
        std::printf("  %-28s falló: %s\n", v.nombre, e.what());
        return 1;
    }
    if (const std::string inesperado = ui->Inesperado(); !inesperado.empty()) {
        std::printf("  %-28s falló: %s\n", v.nombre, inesperado.c_str());
        return 1;
    }
    const double ratio = m.tibio / std::max(m.vista, 1e-6);
    std::printf("  %-28s %7d  %7.3f  %7.3f  %7.3f  %7.3f%s  %7.3f  %5.1fx\n", v.nombre, m.filas, m.frio,
                m.tibio, m.ordenar, m.buscar, m.hallada || m.buscar < 0 ? " " : "!", m.vista, ratio);
    Anotar(resultados, fraccion + "|lista|" + v.nombre + "|" + std::to_string(ratio) + "|" +
                           std::to_string(m.filas) + "|" + std::to_string(m.tibio) + "|" +
                           std::to_string(m.vista));
    return 0;
}

// ---- documents

// Peak resident memory since the last reset, in MB (Linux: clear_refs 5 resets it to what is resident).
void ReiniciarPico() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double PicoMb() {
    std::ifstream s("/proc/self/status");
    std::string linea;
    while (std::getline(s, linea))
        if (linea.rfind("VmHWM:", 0) == 0) return std::atof(linea.c_str() + 6) / 1024.0;
    return 0;
}

struct Paginas {
    int paginas = 0, hojas = 0;  // hojas: the book sheets a per-sheet document printed (0: one document)
};

struct DocumentoMedido {
    const char* nombre;
    std::function<Paginas(vexarep::Informes&, const std::string& pdf)> hacer;
};

const std::vector<DocumentoMedido>& Documentos() {
    // Each document written to PDF as the program exports it, a page at a time.
    const auto aPdf = [](const std::shared_ptr<informes::Informe>& inf, const std::string& pdf) {
        return informes::ExportarPdf(*inf, pdf);
    };
    static const std::vector<DocumentoMedido> d = {
        {"stock de balas",
         [=](vexarep::Informes& f, const std::string& pdf) { return Paginas{aPdf(f.StockBalas(), pdf)}; }},
        {"ANEXO 4 del día más lleno",
         [=](vexarep::Informes& f, const std::string& pdf) {
             const auto ids =
                 Ids("SELECT Id FROM Relacion_De_Entradas ORDER BY Numero_Entregas DESC LIMIT 1");
             return Paginas{
                 aPdf(f.RelacionDeEntradas(ids.at(0), "0000000000", vb::DateSerial(2023, 9, 1)), pdf)};
         }},
        {"ANEXO 11 de cada cultivador",
         [=](vexarep::Informes& f, const std::string& pdf) {
             return Paginas{
                 aPdf(f.InformeKgsEntregadosFinCampana("12345678Z", "ANA GARCIA LOPEZ", "0000000000"), pdf)};
         }},
        {"libro de algodón (cada hoja)",
         [=](vexarep::Informes& f, const std::string& pdf) {
             Paginas p;
             for (double id : Ids("SELECT Id FROM Libro_Contabilidad_Algodon ORDER BY Fecha")) {
                 p.paginas += aPdf(f.LibroContabilidadAlgodonBruto(id, "0000000000"), pdf);
                 ++p.hojas;
             }
             return p;
         }},
        {"libro de productos (cada hoja)",
         [=](vexarep::Informes& f, const std::string& pdf) {
             Paginas p;
             for (double id : Ids("SELECT Id FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = 'F' "
                                  "ORDER BY Fecha")) {
                 p.paginas += aPdf(f.LibroProductosDesmotacion(id, "0000000000"), pdf);
                 ++p.hojas;
             }
             for (double id : Ids("SELECT Id FROM Libro_Productos_Desmotacion WHERE Tipo_Producto <> 'F' "
                                  "ORDER BY Fecha")) {
                 p.paginas += aPdf(f.LibroProductosDesmotacionBis(id, "0000000000"), pdf);
                 ++p.hojas;
             }
             return p;
         }},
    };
    return d;
}

// One sample of a document in a process of its own: its peak memory is measured from what the process
// holds before it starts, so no earlier work's heap hides what it needs; then the bare PDF writer draws
// as many pages in the same process, so both figures meet the same load of the machine.
int ProcesoDocumento(const std::string& fichero, std::size_t i, const std::string& fraccion,
                     const std::string& resultados) {
    Puesto puesto(fichero);
    const DocumentoMedido& d = Documentos().at(i);
    vexarep::Informes f;
    f.Conexion(puesto.Conexion());
    const std::string pdf =
        (std::filesystem::path(fichero).parent_path() / ("documento-" + std::to_string(::getpid()) + ".pdf"))
            .string();
    ReiniciarPico();
    const double base = PicoMb();
    const auto t0 = Reloj::now();
    Paginas p;
    try {
        p = d.hacer(f, pdf);
    } catch (const std::exception& e) {
        std::printf("  %-28s falló: %s\n", d.nombre, e.what());
        return 1;
    }
    const double s = Segundos(t0), mas = PicoMb() - base;
    std::filesystem::remove(pdf);
    if (const std::string inesperado = ui->Inesperado(); !inesperado.empty()) {
        std::printf("  %-28s falló: %s\n", d.nombre, inesperado.c_str());
        return 1;
    }
    if (p.paginas <= 0) {
        std::printf("  %-28s falló: ninguna página\n", d.nombre);
        return 1;
    }
    // A document printed sheet by sheet writes a file a sheet: its baseline does too.
    const double desnudo = bench::PdfDesnudo(p.paginas, pdf, std::max(p.hojas, 1));
    Anotar(resultados, fraccion + "|documento|" + d.nombre + "|" + std::to_string(s) + "|" +
                           std::to_string(mas) + "|" + std::to_string(p.paginas) + "|" +
                           std::to_string(desnudo) + "|" + std::to_string(p.hojas) + "|" +
                           std::to_string(base));
    return 0;
}

// ---- saves

// Each statement of one save, how often it ran and how SQLite finds its rows.
void ImprimirSentencias(ado::Connection& c, const std::vector<std::string>& sentencias) {
    std::vector<std::pair<std::string, int>> vistas;
    for (const std::string& s : sentencias) {
        auto e = std::find_if(vistas.begin(), vistas.end(), [&](const auto& v) { return v.first == s; });
        if (e == vistas.end())
            vistas.emplace_back(s, 1);
        else
            ++e->second;
    }
    // Statements that differ only in their values are one: each once, with the count of its runs.
    std::vector<std::pair<std::string, int>> forma;  // the shape, then what is printed
    std::vector<std::string> formas;
    for (const auto& [s, n] : vistas) {
        std::string f;
        bool enTexto = false;
        for (char ch : s) {
            if (ch == '\'') {
                enTexto = !enTexto;
                if (enTexto) f += "?";
                continue;
            }
            if (enTexto) continue;
            const bool cifra = std::isdigit(static_cast<unsigned char>(ch)) != 0;
            if (!f.empty() &&
                (((cifra || ch == '.') && f.back() == '?') ||
                 (cifra && !(std::isalnum(static_cast<unsigned char>(f.back())) || f.back() == '_')))) {
                if (f.back() != '?') f += "?";
                continue;
            }
            f += ch;
        }
        const auto e = std::find(formas.begin(), formas.end(), f);
        if (e == formas.end()) {
            formas.push_back(f);
            forma.emplace_back(f, n);
            std::string plan;
            try {
                for (const std::string& p : ado::PlanSentencia(c, s)) plan += (plan.empty() ? "" : "; ") + p;
            } catch (const std::exception& ex) {
                plan = ex.what();
            }
            forma.back().first = f.substr(0, 110) + (f.size() > 110 ? "…" : "") + "\n        " +
                                 (plan.empty() ? std::string("(sin tabla)") : plan);
        } else {
            forma[static_cast<std::size_t>(e - formas.begin())].second += n;
        }
    }
    for (const auto& [f, n] : forma) std::printf("      %3d× %s\n", n, f.c_str());
}

std::string FechaTecleada(int d) {
    const std::string t = Dia(d);  // yyyy-mm-dd
    return t.substr(8, 2) + "/" + t.substr(5, 2) + "/" + t.substr(0, 4);
}

// How the saves are timed: by the clock on disk, where the syncs are part of a save; by the processor
// time of the process on the memory file system, where there is nothing to wait for but a processor,
// so a busy machine does not lengthen a figure.
bool TiempoDeProcesador = false;

struct Marca {
    Reloj::time_point reloj;
    double procesador;
};

double SegundosProceso() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

Marca Ahora() {
    return {Reloj::now(), SegundosProceso()};
}

double Transcurrido(const Marca& desde) {
    return TiempoDeProcesador ? SegundosProceso() - desde.procesador : Segundos(desde.reloj);
}

// Now, in seconds by the clock the saves are timed by (for the statements' times).
double SegundosDelReloj() {
    return TiempoDeProcesador ? SegundosProceso()
                              : std::chrono::duration<double>(Reloj::now().time_since_epoch()).count();
}

// The log of a save's statements, when one is being taken: on only from the save's start to its end
// (Empezar, Acabar), not while its window is loaded and typed.
bench::PerfilSentencias* PerfilObra = nullptr;

Marca Empezar() {
    if (PerfilObra) PerfilObra->Seguir();
    return Ahora();
}

double Acabar(const Marca& t0) {
    const double s = Transcurrido(t0);
    if (PerfilObra) PerfilObra->Parar();
    return s;
}

// A single-grower delivery typed in the editor as a clerk does, then saved: the seconds of the save.
double GuardarEntrega(const std::string& cifTransportista, int n) {
    vexa::ModoGestionRecepcion = vexa::ModoRecepcionAnadir;
    vexa::oEntregas->LimpiarCampos();
    vexa::IdSeleccionado = vexa::IdAutorizadoSeleccionado = 0;
    vexa::CultivadoresEntrega.reset();
    vexa::CultivadoresEntregaModificados = false;
    vexa::frmGestionRecepcionAlgodon w;
    w.Load();
    w.LimpiarDatos();
    w.show();
    QApplication::processEvents();
    const auto T = [](QLineEdit* c, const std::string& t) { ventanas::PonerTexto(c, t); };
    T(w.txtHora, "10:30");
    T(w.txtPesoBruto, "19.000");
    T(w.txtTaraVehiculo, "9.000");  // the vehicle's tare of its earlier deliveries
    w.CalcularPesoNeto();
    T(w.txtCifNifTerceroCultivador, "30000000T");
    w.txtCifNifTerceroCultivador_LostFocus();
    w.cboContratos1->setEditText("C0000001");
    T(w.txtHumedad, "10,5");
    T(w.txtImpurezas, "4");
    T(w.txtMatriculaTractor, "SE" + Cifras(n % 9000, 4) + "BC");
    T(w.txtCifNifPersonalDesmotadora, "12345678Z");
    T(w.txtCifNifContCalidad, "12345678Z");
    T(w.txtCifNifTerceroTransportista, cifTransportista);
    ui->OlvidarInteracciones();
    const Marca t0 = Empezar();
    w.AccionGuardar();
    QApplication::processEvents();
    const double s = Acabar(t0);
    const std::string inesperado = ui->Inesperado();
    if (w.isVisible() || !inesperado.empty())
        throw std::runtime_error(
            "la entrega no se guardó: " +
            (inesperado.empty() ? std::string("el editor siguió abierto sin aviso") : inesperado));
    return s;
}

// A bale-book sheet of stand 1 and day `d` checked and posted as the window does (the checks once,
// under the save's lock): the seconds.
double GuardarHoja(int d) {
    const vexa::HojaNueva h{true, FechaTecleada(d), "1", "12345678Z"};
    const Marca t0 = Empezar();
    if (const auto r = vexa::CrearHojaLibroBalas(h))
        throw std::runtime_error("la hoja del " + h.fecha + " no se guardó: " + std::to_string(r->mensaje) +
                                 " " + r->texto);
    return Acabar(t0);
}

// One bale typed in the bale editor and saved: the window's whole save (its checks, the question
// whether the bale-book can take it, asked again inside the transaction, and the insert).
double GuardarBalaEditor(vexa::frmGestionBalas& w) {
    const std::string antes = ventanas::Texto(w.txtNumeroBala);
    ventanas::PonerTexto(w.txtPesoNeto, "230");
    const Marca t0 = Empezar();
    w.cmdGuardar_Click();
    const double s = Acabar(t0);
    const std::string inesperado = ui->Inesperado();
    if (ventanas::Texto(w.txtNumeroBala) == antes || !inesperado.empty())
        throw std::runtime_error("la bala " + antes + " del editor no se guardó" +
                                 (inesperado.empty() ? std::string() : ": " + inesperado));
    return s;
}

// A bale package's check that the bale books can take its bales, as the import makes it before it
// loads: the package read and the books asked. The package brings `balas` bales of stand 3 numbered
// on from `primera`, of the day `d`.
double ComprobarLibroPaquete(const std::filesystem::path& carpeta, int primera, int balas, int d) {
    const std::filesystem::path fichero = carpeta / "X0300001.E07";
    {
        std::ofstream f(fichero, std::ios::binary);
        f << "IP03000012307" << vb::Format(vb::Variant(FechaDia(d)), "ddmmyyyy") << Cifras(balas, 5)
          << "\r\n";
        const std::string fecha = vb::Format(vb::Variant(FechaDia(d)), "ddmmyyyy");
        for (int i = 0; i < balas; ++i)
            f << "BC" << Cifras(i + 1, 5) << "3" << Cifras(primera + i, 5) << "0" << Cifras(200 + i % 40, 3)
              << "075A" << fecha << "\r\n";
    }
    const Marca t0 = Empezar();
    const std::vector<vexa::BalaSinHoja> sinLibro = vexa::BalasDelPaquete(fichero).SinLibro();
    const double s = Acabar(t0);
    if (!sinLibro.empty())
        throw std::runtime_error("el libro de balas no recogería la bala " + sinLibro[0].Codigo + ": " +
                                 sinLibro[0].Motivo);
    return s;
}

// The deliveries of a package (20): each of centre 00 with one grower, who holds contract `i` and,
// in one package of two, an aid application (the other's growers sign the declaration of a grower
// without one), its parties all on file, numbered on from `primero` and dated on day `d`.
constexpr int kEntregasPaquete = 20;

std::string Bloque(const std::string& apellido, const std::string& nombre, const std::string& nif) {
    const auto a = [](std::string t, std::size_t n) {
        t.resize(n, ' ');
        return t;
    };
    return a(apellido, 40) + a("", 40) + a(nombre, 20) + a(nif, 10);
}

std::string Poner(std::string linea, std::size_t desde, const std::string& texto) {
    return linea.replace(desde - 1, texto.size(), texto);
}

// The grower of a package's delivery `j` and his contract, numbered as the authority numbers them
// (the gin's code first).
int CultivadorPaquete(int j, bool conSolicitud = true) {
    return 6 * (j % kEntregasPaquete) + (conSolicitud ? 0 : 3);
}

std::string ContratoPaquete(int j, bool conSolicitud = true) {
    return Factoria + Cifras(j % kEntregasPaquete + (conSolicitud ? 1 : 101), 6);
}

// The package file `nombre` in `carpeta`, as the authority writes it (IP header, CR LF).
void EscribirPaqueteEntregas(const std::filesystem::path& carpeta, const std::string& nombre, int paquete,
                             int primero, int d, bool conSolicitud) {
    const vb::Variant dia(FechaDia(d));
    std::ofstream f(carpeta / nombre, std::ios::binary);
    f << vexa::FormarLinea(vexa::Diseno("IP"), {{"codigo", "IP"},
                                                {"tipo", "20"},
                                                {"paquete", Cifras(paquete, 5)},
                                                {"campana", "23"},
                                                {"factoria", Factoria},
                                                {"fecha", dia},
                                                {"documentos", vb::Variant(std::int32_t{kEntregasPaquete})}})
      << "\r\n";
    const std::string firmante = " 12345678Z";
    for (int j = 0; j < kEntregasPaquete; ++j) {
        const vb::Variant registro(static_cast<double>(j + 1));
        std::string fc =
            vexa::FormarLinea(vexa::Diseno("8C"), {{"codigo", "FC"},
                                                   {"numero", registro},
                                                   {"centro", "00"},
                                                   {"entrega", Cifras(primero + j, 6)},
                                                   {"tipoEntrega", "A"},
                                                   {"multiple", vb::Variant(false)},
                                                   {"desmotadoraOrigen", "00"},
                                                   {"anulada", vb::Variant(false)},
                                                   {"pesoBruto", vb::Variant(19000L)},
                                                   {"taraVehiculo", vb::Variant(9000L)},
                                                   {"taraSacos", vb::Variant(0L)},
                                                   {"pesoNeto", vb::Variant(10000L)},
                                                   {"fecha", dia},
                                                   {"hora", vb::Variant(vb::TimeSerial(11, 0, 0))},
                                                   {"matriculaTractora", "SE" + Cifras(j, 4) + "BC"},
                                                   {"embalaje", "G"},
                                                   {"humedad", vb::Variant(1050L)},
                                                   {"impurezas", vb::Variant(400L)},
                                                   {"sanoCabal", vb::Variant(true)},
                                                   {"plasticos", vb::Variant(false)},
                                                   {"cultivadores", vb::Variant(std::int32_t{1})}});
        fc = Poner(fc, 8, Bloque("TRANSPORTES", "", "B12345674"));
        fc = Poner(fc, 118, Bloque("GARCIA", "ANA", firmante));
        fc = Poner(fc, 228, Bloque("GARCIA", "ANA", firmante));
        // A quality document of its own, far from the numbers the editor proposes.
        fc = Poner(fc, 418, "0000" + Cifras(8000000 + paquete * 100 + j, 7));
        fc = Poner(fc, 429, Bloque("GARCIA", "ANA", firmante));
        const int g = CultivadorPaquete(j, conSolicitud);
        std::string fp =
            vexa::FormarLinea(vexa::Diseno("8Q"), {{"codigo", "FP"},
                                                   {"numero", registro},
                                                   {"indice", vb::Variant(std::int32_t{1})},
                                                   {"solicitud", conSolicitud ? "0141" + Cifras(g, 7) : ""},
                                                   {"comunidad", "01"},
                                                   {"pesoNeto", vb::Variant(10000L)},
                                                   {"contrato1", ContratoPaquete(j, conSolicitud)},
                                                   {"kilos1", vb::Variant(10000L)},
                                                   {"contrato2", "00000000"},
                                                   {"kilos2", vb::Variant(0L)}});
        fp = Poner(fp, 11,
                   Bloque("APELLIDO" + std::to_string(g % 997), "NOMBRE" + std::to_string(g % 31),
                          " " + Cifras(30000000 + g, 8) + "T"));
        f << fc << "\r\n" << fp << "\r\n";
    }
}

// A deliveries package imported as the package window does (its name and structure checked, each
// delivery checked and stored with its growers): the seconds of the import. Every delivery must be
// stored.
double ImportarPaqueteEntregas(ado::Connection& c, const std::filesystem::path& carpeta, int paquete, int d,
                               bool conSolicitud) {
    const auto mayor = [&] {
        ado::Recordset rs;
        rs.Open("SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = '00'", c);
        return rs.Eof() || rs.Fields(0).Value().esNull() ? 0L
                                                         : vb::CLng(vb::Val(vb::Texto(rs.Fields(0).Value())));
    };
    const long antes = mayor();
    const std::string nombre = "X20" + Cifras(paquete, 5) + ".E" + Factoria;
    EscribirPaqueteEntregas(carpeta, nombre, paquete, static_cast<int>(antes) + 1, d, conSolicitud);
    // The raw side reads the same bytes.
    std::filesystem::copy_file(carpeta / nombre, carpeta / "crudo.txt",
                               std::filesystem::copy_options::overwrite_existing);
    vexa::ReiniciarEstadoProceso();
    const Marca t0 = Empezar();
    vexa::AbrirPaquete(carpeta.string(), nombre);
    const double s = Acabar(t0);
    if (mayor() != antes + kEntregasPaquete) {
        std::string motivo;
        for (const std::string& l : vexa::EstadoProcesoActual().Incorrectas) motivo += " " + l;
        throw std::runtime_error("el paquete de entregas " + nombre + " no se cargó entero:" + motivo +
                                 (ui->Inesperado().empty() ? std::string() : " " + ui->Inesperado()));
    }
    return s;
}

// The log of a raw write's statements, when one is being taken: on only while the raw side runs, not
// while its rows are taken away again.
bench::PerfilSentencias* PerfilCrudo = nullptr;

struct RegistroCrudo {
    RegistroCrudo() {
        if (PerfilCrudo) PerfilCrudo->Seguir();
    }
    ~RegistroCrudo() {
        if (PerfilCrudo) PerfilCrudo->Parar();
    }
    RegistroCrudo(const RegistroCrudo&) = delete;
    RegistroCrudo& operator=(const RegistroCrudo&) = delete;
};

// The rows a save writes, written by prepared statements in one transaction of their own and
// committed: the bare cost of those rows on the same file, in the same moment.
template <class Escribir>
double Crudo(sqlite3* db, Escribir escribir) {
    const RegistroCrudo registro;
    const Marca t0 = Ahora();
    Comprobar(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "BEGIN");
    escribir();
    Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
    return Transcurrido(t0);
}

// Runs `sql` once for each Id of `ids` (bound as its one parameter), in one transaction: the raw rows
// taken away again, untimed, so no later save's checks meet them.
void QuitarCrudo(sqlite3* db, const char* sql, const std::vector<double>& ids) {
    sqlite3_stmt* st = nullptr;
    Comprobar(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "BEGIN");
    Comprobar(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db, sql);
    for (double id : ids) {
        sqlite3_bind_double(st, 1, id);
        Comprobar(sqlite3_step(st), db, sql);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
}

// A package file read whole, as the raw side of an import reads it; `de` names what it brings.
void LeerPaqueteCrudo(const std::filesystem::path& fichero, const char* de) {
    std::ifstream f(fichero, std::ios::binary);
    const std::string todo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (todo.empty()) throw std::runtime_error(std::string("el paquete de ") + de + " no se pudo leer");
}

// One save's samples, each beside the raw write (or read) of the same rows taken right after it.
struct Muestras {
    std::vector<double> guardado, crudo;
    void Anadir(double g, double c) {
        guardado.push_back(g);
        crudo.push_back(c);
    }
    // The median save, the median raw write, the median of each pair's difference (the save's own
    // work over its rows), and the median of each pair's ratio.
    std::vector<double> Cifras() const {
        std::vector<double> d, r;
        for (std::size_t i = 0; i < guardado.size(); ++i) {
            d.push_back(guardado[i] - crudo[i]);
            r.push_back(guardado[i] / std::max(crudo[i], 1e-9));
        }
        return {Mediana(guardado), Mediana(crudo), Mediana(d), Mediana(r)};
    }
};

// One save with the statements' log on, and its raw write (or read) after it: their statements and
// seconds.
struct Perfilado {
    std::optional<bench::PerfilSentencias> obra, base;
    double segundosObra = 0, segundosBase = 0;
};

// Where a bale-book sheet's time goes, and its raw write's: the checks (from the write lock to the
// first write), the run's bales put on the sheet, the bales' lines, their stock rows and the rest
// (the lock, the sheet, its entries, the commit). Each stretch of the work goes to the statement that
// ends it (PerfilSentencias::PorFases): a row's readying to its insert.
const std::vector<const char*>& FasesHoja() {
    static const std::vector<const char*> f = {"comprobaciones", "balas a la hoja", "líneas de balas",
                                               "filas de stock", "otros"};
    return f;
}

std::vector<double> PorFasesHoja(const bench::PerfilSentencias& p) {
    bool escrito = false, bloqueado = false;
    const auto fase = [&](const bench::PerfilSentencias::Corrida& c) -> std::string {
        const auto contiene = [&](const char* t) { return c.clase.find(t) != std::string::npos; };
        const bool escritura = c.clase.rfind("INSERT", 0) == 0 || c.clase.rfind("UPDATE", 0) == 0 ||
                               c.clase.rfind("DELETE", 0) == 0;
        escrito = escrito || escritura;
        if (!escrito) {
            // Up to the lock, the rest; from there to the first write, the checks.
            const bool antes = !bloqueado;
            bloqueado = bloqueado || c.clase == "BEGIN";
            return antes ? FasesHoja()[4] : FasesHoja()[0];
        }
        if (c.clase == "UPDATE Balas") return FasesHoja()[1];
        if (contiene("Contabilidad_Balas")) return FasesHoja()[2];
        if (contiene("Stock_Balas")) return FasesHoja()[3];
        return FasesHoja()[4];
    };
    const std::map<std::string, double> m = p.PorFases(fase, FasesHoja()[4]);
    std::vector<double> r;
    for (const char* f : FasesHoja()) r.push_back(m.count(f) ? m.at(f) : 0.0);
    return r;
}

// The phases of a sheet's save beside its raw write's, in ms: "comprobaciones 0.52 (cruda 0.00), ...".
std::string TextoFasesHoja(const std::vector<double>& obra, const std::vector<double>& cruda) {
    std::string t;
    char b[128];
    for (std::size_t i = 0; i < FasesHoja().size(); ++i) {
        std::snprintf(b, sizeof b, "%s%s %.2f (cruda %.2f)", i ? ", " : "", FasesHoja()[i], obra[i] * 1e3,
                      cruda[i] * 1e3);
        t += b;
    }
    return t;
}

// A measuring process's end when a save was refused (or failed): the benchmark stops at once.
constexpr int kGuardadoRechazado = 4;

// The four saves measured, in the order they are printed and compared.
const std::vector<const char*>& NombresGuardados() {
    static const std::vector<const char*> n = {"guardar una entrega",
                                               "guardar una hoja de 100 balas",
                                               "guardar una bala (editor)",
                                               "libro de un paquete de 100",
                                               "importar un paquete de 20 entregas",
                                               "importar 20 entregas sin solicitud"};
    return n;
}

// The saves on the campaign in `fichero`, which sits on the file system `medio` names ("disco" or
// "memoria"); each save's figures go to `resultados` under that medium. With `detalle`, it prints where
// each save's time goes beside its raw write; the disk run also prints the statements of each save with
// SQLite's plan for them. A save refused ends it with kGuardadoRechazado, after a line that says why.
int ProcesoGuardados(const std::string& fichero, const Tamano& t, const std::string& fraccion,
                     const std::string& medio, const std::string& resultados, bool detalle) {
    {
        // What a save needs that the campaign's shapes leave out: a carrier, the grower's application,
        // room on his contract, the gin's yields. The filled books run the campaign's whole year and a
        // delivery must come after their last sheet, so the saves are dated on the days after it: the
        // gin's reception deadline ("Fecha Límite Recepción") is set past them, so each save is one of
        // the reception season, before the deadline, as the clock fixed on those days says. The
        // campaign may be a copy: its files go to its own folder.
        ado::Connection c;
        c.Open(fichero);
        c.Execute("UPDATE Configuracion_VEXA_Desmotadora SET Fecha_Limite = ?, Directorio_FicherosIMPEXP = ?",
                  {vb::Variant(FechaDia(t.diasLibro + kGuardados)),
                   vb::Variant(std::filesystem::path(fichero).parent_path().string())});
        c.EjecutarNativo(
            "INSERT INTO Terceros (Id, Cif_Nif, Nombre, Primer_Apellido_Razon_Social, Es_Transportista, "
            "Numero_Comunidad_Autonoma, Usuario) VALUES (19000000002, 'B12345674', '', 'TRANSPORTES', -1, "
            "'01', "
            "1);"
            "INSERT INTO Solicitudes_Terceros (Id, Cif_Nif, Numero_Solicitud_Pago_Unico) VALUES "
            "(19000000003, "
            "'30000000T', '01410000000');"
            "UPDATE ContratosTerceros SET KilosContratados = 1000000000;"
            "UPDATE Configuracion_VEXA_Desmotadora SET Kilos_Brutos_Max = NULL, "
            "Rendimiento_Teorico_Desmotacion = 33, "
            "Porcentaje_Semillas = 55, Aceites_Automatico = 0, Borras_Automatico = 0, Linters_Automatico = "
            "0, "
            "Fibrilla_Automatico = 0;");
        // A hundred bales of stand 1 on each of the days after the books' last sheet, numbered on.
        sqlite3* db = c.Nativo();
        Comprobar(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "BEGIN");
        Insercion bala(db, "Balas", kBalas);
        const int primera = t.balas / 4;
        for (int k = 0; k <= kGuardados; ++k)
            for (int j = 0; j < 100; ++j) {
                const int n = primera + k * 100 + j + 1;
                const int d = t.diasLibro + k;
                bala({34000000000.0 + n, "1", Cifras(n, 5), "0", Dia(d), "A", 230, 235, 5, 0.0, 0.0, 0.0, 8.5,
                      0, 0, 1, Dia(d)});
            }
        // The aid applications (the first one's is there) and contracts of the deliveries package's
        // growers.
        Insercion solicitud(db, "Solicitudes_Terceros", {"Id", "Cif_Nif", "Numero_Solicitud_Pago_Unico"});
        Insercion contrato(db, "ContratosTerceros",
                           {"Id", "CifNif", "Contrato", "Fecha_Contrato", "KilosContratados", "Adenda",
                            "Numero_Paquete", "Usuario", "Fecha_Alta"});
        for (int j = 0; j < kEntregasPaquete; ++j) {
            const int g = CultivadorPaquete(j);
            if (j > 0) solicitud({19000000100.0 + j, Cifras(30000000 + g, 8) + "T", "0141" + Cifras(g, 7)});
            contrato({19000000200.0 + j, Cifras(30000000 + g, 8) + "T", ContratoPaquete(j), Dia(0), 1e9, 0, 0,
                      1, Dia(0)});
            // The growers of the other package, without an application, as their earlier deliveries
            // left them.
            const int sin = CultivadorPaquete(j, false);
            contrato({19000000300.0 + j, Cifras(30000000 + sin, 8) + "T", ContratoPaquete(j, false), Dia(0),
                      1e9, 0, 0, 1, Dia(0)});
        }
        // A grower without an application in one delivery of ten: the declarations the campaign holds.
        Insercion declaracion(db, "Cultivadores_Sin_Solicitud",
                              {"Id", "Id_Tercero", "Id_Firmante", "Id_Entrega", "Fecha", "Orden"});
        for (int i = 0; i < t.entregas / 10; ++i)
            declaracion({39000000000.0 + i, 20000000000.0 + (i * 7) % t.cultivadores, IdFirmante, 0.0,
                         "01/10/2023", i + 1});
        Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
        c.Execute("INSERT INTO Ultimo_Orden_Sin_Solicitud (Ultimo_Orden) VALUES (?)",
                  {vb::Variant(static_cast<std::int32_t>(t.entregas / 10))});
        for (int j = 0; j < kEntregasPaquete; ++j)
            c.Execute("UPDATE Terceros SET Numero_Solicitud_Pago_Unico = '' WHERE Cif_Nif = ?",
                      {vb::Variant(Cifras(30000000 + CultivadorPaquete(j, false), 8) + "T")});
    }
    Puesto puesto(fichero);
    ado::Connection& c = puesto.Conexion();
    sqlite3* db = c.Nativo();
    TiempoDeProcesador = medio == "memoria";
    // The only question a save asks; any other box means the save did not go as a clerk's does.
    ui->Responder("¿Desea imprimir el Documento ahora?", ventanas::vbNo);
    const auto reloj = std::make_shared<vb::RelojFijo>(FechaDia(t.diasLibro));
    vb::InstalarReloj(reloj);
    Muestras entrega, hoja, editor, paquete, importacion, sinSolicitud;
    // The raw side of each save: its rows, in the tables it writes, taken right after it.
    Insercion entregaCruda(db, "Entregas", kEntregas),
        cultivadorCrudo(db, "Cultivadores_Entrega", kCultivadoresEntrega),
        hojaCruda(db, "Hojas_Libro_Balas", kHojas), productoCrudo(db, "Productos_Desmotacion", kProductos),
        lineaCruda(db, "Contabilidad_Balas", kLineasBala), stockCrudo(db, "Stock_Balas", kStockBalas),
        algodonCrudo(db, "Contabilidad_Algodon", kContabilidadAlgodon), balaCruda(db, "Balas", kBalas);
    sqlite3_stmt* balaEnHoja = nullptr;
    Comprobar(sqlite3_prepare_v2(db, "UPDATE Balas SET Id_Hoja_Libro_Balas = ? WHERE Id = ?", -1, &balaEnHoja,
                                 nullptr),
              db, "UPDATE Balas");
    // The raw sheet's bales: the spare day's, after the saves' days.
    const int primeraCruda = t.balas / 4 + kGuardados * 100;
    const int diaCrudo = t.diasLibro + kGuardados;
    const auto entregaEnCrudo = [&](int k) {
        const double id = 35000000000.0 + k;
        const int d = t.diasLibro + k;
        const double s = Crudo(db, [&] {
            entregaCruda({id,    0.0,        IdFirmante, 0.0,   IdFirmante, "99",        Cifras(k + 1, 6),
                          19000, 9000,       0,          10000, Dia(d),     Dia(d, 150), "G",
                          "M",   "SE0001BC", "A",        0,     0,          0,           10.5,
                          -1,    0,          0,          4.0,   1,          Dia(d)});
            cultivadorCrudo({id + 0.5, 0.0, 20000000000.0, id, "01", 10000, 0, "C0000001", "", 10000.0, 0.0,
                             1, Dia(d), "01410000000"});
        });
        QuitarCrudo(db, "DELETE FROM Cultivadores_Entrega WHERE Id = ?", {id + 0.5});
        QuitarCrudo(db, "DELETE FROM Entregas WHERE Id = ?", {id});
        return s;
    };
    const auto hojaEnCrudo = [&](int k) {
        const double id = 36000000000.0 + k * 1000;
        const double s = Crudo(db, [&] {
            hojaCruda({id, Cifras(9000 + k, 4), "8", IdFirmante, Dia(diaCrudo), 100, 23000.0, 100, 23000.0, 0,
                       0, 1, Dia(diaCrudo)});
            for (int j = 0; j < 100; ++j) {
                sqlite3_bind_double(balaEnHoja, 1, id);
                sqlite3_bind_double(balaEnHoja, 2, 34000000000.0 + primeraCruda + j + 1);
                Comprobar(sqlite3_step(balaEnHoja), db, "UPDATE Balas");
                sqlite3_reset(balaEnHoja);
            }
            productoCrudo({id + 1, "", Dia(diaCrudo), "E", "F", "PRODUCCIÓN", "P", 23000.0, 23000.0, Factoria,
                           100, id, 0.0, 0.0, 1, Dia(diaCrudo)});
            for (int j = 0; j < 100; ++j) {
                const std::string codigo = std::string(Factoria) + "8" + Cifras(primeraCruda + j + 1, 5);
                lineaCruda({id + 2 + j, codigo, "F", "P", Factoria, 230.0, id + 1, 1, Dia(diaCrudo)});
                stockCrudo({id + 200 + j, codigo, 0, "F", "P", 230.0, 0.0, 1, Dia(diaCrudo)});
            }
            algodonCrudo({id + 400, Dia(diaCrudo), "S", "Libro Fibra", 69697.0, 0.0, id, 1, Dia(diaCrudo)});
            productoCrudo({id + 401, " ", Dia(diaCrudo), "E", "S", "Produccion Propia", "P", 38333.0, 38333.0,
                           Factoria, 0, id, 0.0, 0.0, 1, Dia(diaCrudo)});
        });
        std::vector<double> bales, lineas, stock;
        for (int j = 0; j < 100; ++j) {
            bales.push_back(34000000000.0 + primeraCruda + j + 1);
            lineas.push_back(id + 2 + j);
            stock.push_back(id + 200 + j);
        }
        QuitarCrudo(db, "UPDATE Balas SET Id_Hoja_Libro_Balas = 0 WHERE Id = ?", bales);
        QuitarCrudo(db, "DELETE FROM Contabilidad_Balas WHERE Id = ?", lineas);
        QuitarCrudo(db, "DELETE FROM Stock_Balas WHERE Id = ?", stock);
        QuitarCrudo(db, "DELETE FROM Productos_Desmotacion WHERE Id = ?", {id + 1, id + 401});
        QuitarCrudo(db, "DELETE FROM Contabilidad_Algodon WHERE Id = ?", {id + 400});
        QuitarCrudo(db, "DELETE FROM Hojas_Libro_Balas WHERE Id = ?", {id});
        return s;
    };
    // The bale editor's row: one bale, of a stand no save uses.
    const auto balaEnCrudo = [&](int k) {
        const double id = 37000000000.0 + k;
        const double s = Crudo(db, [&] {
            balaCruda({id, "9", Cifras(k + 1, 5), "0", Dia(t.diasLibro), "A", 230, 235, 5, 0.0, 0.0, 0.0, 8.5,
                       0, 0, 1, Dia(t.diasLibro)});
        });
        QuitarCrudo(db, "DELETE FROM Balas WHERE Id = ?", {id});
        return s;
    };
    // The bale package's check: the package file read, and each of its bales looked up by its stand and
    // number.
    sqlite3_stmt* balaLeida = nullptr;
    Comprobar(sqlite3_prepare_v2(db,
                                 "SELECT Id, Id_Hoja_Libro_Balas, Fecha_Creacion FROM Balas WHERE "
                                 "Tren_Desmotado = ? AND Numero_Bala = ?",
                                 -1, &balaLeida, nullptr),
              db, "SELECT Balas");
    const std::filesystem::path carpeta = std::filesystem::path(fichero).parent_path() / "paquete";
    const int primeraPaquete = t.balas / 4 + 1;
    const auto paqueteEnCrudo = [&] {
        const RegistroCrudo registro;
        const Marca t0 = Ahora();
        LeerPaqueteCrudo(carpeta / "X0300001.E07", "balas");
        Comprobar(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "BEGIN");
        for (int i = 0; i < 100; ++i) {
            const std::string numero = Cifras(primeraPaquete + i, 5);
            sqlite3_bind_text(balaLeida, 1, "3", 1, SQLITE_STATIC);
            sqlite3_bind_text(balaLeida, 2, numero.c_str(), static_cast<int>(numero.size()),
                              SQLITE_TRANSIENT);
            while (sqlite3_step(balaLeida) == SQLITE_ROW) {
            }
            sqlite3_reset(balaLeida);
        }
        Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
        return Transcurrido(t0);
    };
    // The deliveries package: its file read, then its deliveries and their growers written, of a centre
    // no save uses; for growers without an application, each one's declaration too, its number kept as
    // the highest given.
    const std::filesystem::path carpetaEntregas = std::filesystem::path(fichero).parent_path() / "entregas";
    std::filesystem::create_directories(carpetaEntregas);
    Insercion declaracionCruda(db, "Cultivadores_Sin_Solicitud",
                               {"Id", "Id_Tercero", "Id_Firmante", "Id_Entrega", "Fecha", "Orden"});
    sqlite3_stmt* ultimoOrden = nullptr;
    Comprobar(sqlite3_prepare_v2(db, "UPDATE Ultimo_Orden_Sin_Solicitud SET Ultimo_Orden = ?", -1,
                                 &ultimoOrden, nullptr),
              db, "UPDATE Ultimo_Orden_Sin_Solicitud");
    const auto importacionEnCruda = [&](int k, bool conSolicitud) {
        const double base = 38000000000.0 + k * 1000 + (conSolicitud ? 0 : 500);
        const int d = t.diasLibro + k;
        double s = 0;
        {
            const RegistroCrudo registro;
            const Marca t0 = Ahora();
            LeerPaqueteCrudo(carpetaEntregas / "crudo.txt", "entregas");
            Comprobar(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "BEGIN");
            for (int j = 0; j < kEntregasPaquete; ++j) {
                const double id = base + 2 * j;
                const int g = CultivadorPaquete(j, conSolicitud);
                entregaCruda({id,
                              IdFirmante,
                              19000000002.0,
                              0.0,
                              IdFirmante,
                              "98",
                              Cifras(j + 1, 6),
                              19000,
                              9000,
                              0,
                              10000,
                              Dia(d),
                              Dia(d, 180),
                              "G",
                              "M",
                              "SE0001BC",
                              "A",
                              0,
                              0,
                              0,
                              10.5,
                              -1,
                              0,
                              0,
                              4.0,
                              1,
                              Dia(d)});
                cultivadorCrudo({id + 1, 0.0, 20000000000.0 + g, id, "01", 10000, conSolicitud ? 0 : -1,
                                 ContratoPaquete(j, conSolicitud), "", 10000.0, 0.0, 1, Dia(d),
                                 conSolicitud ? "0141" + Cifras(g, 7) : ""});
                if (conSolicitud) continue;
                const int orden = 1000000 + k * kEntregasPaquete + j;
                declaracionCruda({id + 0.5, 20000000000.0 + g, 20000000000.0 + g, id, Dia(d), orden});
                sqlite3_bind_int(ultimoOrden, 1, orden);
                Comprobar(sqlite3_step(ultimoOrden), db, "UPDATE Ultimo_Orden_Sin_Solicitud");
                sqlite3_reset(ultimoOrden);
            }
            Comprobar(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "COMMIT");
            s = Transcurrido(t0);
        }
        std::vector<double> entregas, cultivadores;
        for (int j = 0; j < kEntregasPaquete; ++j) {
            entregas.push_back(base + 2 * j);
            cultivadores.push_back(base + 2 * j + 1);
        }
        QuitarCrudo(db, "DELETE FROM Cultivadores_Entrega WHERE Id = ?", cultivadores);
        if (!conSolicitud) {
            for (double& id : entregas) id += 0.5;
            QuitarCrudo(db, "DELETE FROM Cultivadores_Sin_Solicitud WHERE Id = ?", entregas);
            for (double& id : entregas) id -= 0.5;
        }
        QuitarCrudo(db, "DELETE FROM Entregas WHERE Id = ?", entregas);
        return s;
    };
    // The samples of the figures run without the statements' log, whose own cost would fall on the
    // saves; the last sample of each save runs with it, for where its time goes, and is no figure.
    Perfilado perfiles[6];
    const auto muestra = [&](int k, Muestras& m, Perfilado& p, auto&& guardar, auto&& crudo) {
        if (k < kGuardados - 1) {
            const double g = guardar();
            m.Anadir(g, crudo());
            return;
        }
        // The statements' texts are kept only where they are printed (the disk run): expanding them
        // would fall on the time the memory run tells apart.
        p.obra.emplace(db, SegundosDelReloj, medio == "disco");
        p.obra->Parar();
        PerfilObra = &*p.obra;
        p.segundosObra = guardar();
        PerfilObra = nullptr;
        p.base.emplace(db, SegundosDelReloj, false);
        p.base->Parar();
        PerfilCrudo = &*p.base;
        p.segundosBase = crudo();
        PerfilCrudo = nullptr;
    };
    const char* que = NombresGuardados()[0];
    try {
        // For a profiler (perf, callgrind): BENCH_ENTREGAS_PERFIL=n saves n more deliveries on the first
        // day before the samples, so the delivery's save is most of what the process runs.
        if (const char* n = std::getenv("BENCH_ENTREGAS_PERFIL")) {
            reloj->Fijar(vb::Fecha(FechaDia(t.diasLibro).serial + 10.5 / 24));
            for (int k = 0, veces = std::atoi(n); k < veces; ++k) GuardarEntrega("B12345674", 1000 + k);
        }
        // BENCH_IMPORTACION_PERFIL=n imports n more packages of each kind (applicants', growers without
        // an application) on the first day before the samples, whose packages are numbered after them.
        int paquetesAntes = 0;
        if (const char* n = std::getenv("BENCH_IMPORTACION_PERFIL")) {
            reloj->Fijar(vb::Fecha(FechaDia(t.diasLibro).serial + 10.5 / 24));
            que = NombresGuardados()[4];
            for (int k = 0, veces = std::atoi(n); k < veces; ++k)
                for (const bool conSolicitud : {true, false})
                    ImportarPaqueteEntregas(c, carpetaEntregas, ++paquetesAntes, t.diasLibro, conSolicitud);
        }
        for (int k = 0; k < kGuardados; ++k) {
            // Each pair of saves on a day of its own, the clock at half past ten of it.
            reloj->Fijar(vb::Fecha(FechaDia(t.diasLibro + k).serial + 10.5 / 24));
            que = NombresGuardados()[0];
            muestra(
                k, entrega, perfiles[0], [&] { return GuardarEntrega("B12345674", k); },
                [&] { return entregaEnCrudo(k); });
            // The package of the day's deliveries, numbered after the editor's, before any sheet of
            // the day.
            que = NombresGuardados()[4];
            muestra(
                k, importacion, perfiles[4],
                [&] {
                    return ImportarPaqueteEntregas(c, carpetaEntregas, paquetesAntes + 2 * k + 1,
                                                   t.diasLibro + k, true);
                },
                [&] { return importacionEnCruda(k, true); });
            que = NombresGuardados()[5];
            muestra(
                k, sinSolicitud, perfiles[5],
                [&] {
                    return ImportarPaqueteEntregas(c, carpetaEntregas, paquetesAntes + 2 * k + 2,
                                                   t.diasLibro + k, false);
                },
                [&] { return importacionEnCruda(k, false); });
            que = NombresGuardados()[1];
            muestra(
                k, hoja, perfiles[1], [&] { return GuardarHoja(t.diasLibro + k); },
                [&] { return hojaEnCrudo(k); });
        }
        // The bale editor's saves: a run of bales of stand 2 on the first of those days; and a bale
        // package's book check, bales of stand 3 on the next, beside the bare reads of the same.
        que = NombresGuardados()[2];
        reloj->Fijar(vb::Fecha(FechaDia(t.diasLibro).serial + 10.5 / 24));
        vexa::ModoGestionBalas = vexa::ModoAnadir;
        vexa::frmGestionBalas w;
        w.Load();
        ventanas::PonerTexto(w.txtTren, "2");
        w.txtTren_LostFocus();
        for (int k = 0; k < kGuardados; ++k)
            muestra(
                k, editor, perfiles[2], [&] { return GuardarBalaEditor(w); }, [&] { return balaEnCrudo(k); });
        que = NombresGuardados()[3];
        std::filesystem::create_directories(carpeta);
        for (int k = 0; k < kGuardados; ++k)
            muestra(
                k, paquete, perfiles[3],
                [&] { return ComprobarLibroPaquete(carpeta, primeraPaquete, 100, t.diasLibro + 1); },
                paqueteEnCrudo);
    } catch (const std::exception& e) {
        // Every later sample, and every other process, would meet the same: the benchmark stops.
        std::printf("  EL GUARDADO NO SE HIZO (en %s, al %s, «%s»): %s\n", medio.c_str(),
                    Tanto(fraccion).c_str(), que, e.what());
        std::fflush(stdout);
        return kGuardadoRechazado;
    }
    sqlite3_finalize(balaLeida);
    sqlite3_finalize(balaEnHoja);
    sqlite3_finalize(ultimoOrden);
    vb::InstalarReloj(nullptr);
    const std::vector<const Muestras*> muestras = {&entrega, &hoja,        &editor,
                                                   &paquete, &importacion, &sinSolicitud};
    for (std::size_t i = 0; i < muestras.size(); ++i) {
        const std::vector<double> v = muestras[i]->Cifras();
        std::printf("  %-8s %-28s %8.2f ms   %s %6.2f ms   propio %7.2f ms   %6.1fx\n", medio.c_str(),
                    NombresGuardados()[i], v[0] * 1e3, i == 3 ? "lectura cruda  " : "escritura cruda",
                    v[1] * 1e3, v[2] * 1e3, v[3]);
        std::string linea = fraccion + "|guardado-" + medio + "|" + NombresGuardados()[i];
        for (double x : v) linea += "|" + std::to_string(x);
        Anotar(resultados, linea);
    }
    {
        // The sheet's phases, from its sample with the statements' log on: every process gives them, for
        // their medians beside the sheet's goal.
        const std::vector<double> obra = PorFasesHoja(*perfiles[1].obra),
                                  cruda = PorFasesHoja(*perfiles[1].base);
        std::printf("  %-8s %-28s dónde va (ms %s, la muestra con el registro de sentencias): %s\n",
                    medio.c_str(), NombresGuardados()[1], TiempoDeProcesador ? "de procesador" : "de reloj",
                    TextoFasesHoja(obra, cruda).c_str());
        std::string linea = fraccion + "|fases-" + medio + "|" + NombresGuardados()[1];
        for (double x : obra) linea += "|" + std::to_string(x);
        for (double x : cruda) linea += "|" + std::to_string(x);
        Anotar(resultados, linea);
    }
    if (detalle) {
        for (std::size_t i = 0; i < muestras.size(); ++i) {
            const Perfilado& p = perfiles[i];
            std::printf(
                "    dónde va el tiempo de «%s» al %s en %s (la muestra con el registro de sentencias; ms "
                "%s):\n",
                NombresGuardados()[i], Tanto(fraccion).c_str(), medio.c_str(),
                TiempoDeProcesador ? "de procesador" : "de reloj");
            bench::ImprimirPerfiles("el programa", *p.obra, p.segundosObra,
                                    i == 3 ? "lectura cruda" : "escritura cruda", *p.base, p.segundosBase);
        }
    }
    if (medio == "disco") {
        const char* titulos[] = {"guardar una entrega (desde Guardar hasta confirmar)",
                                 "guardar una hoja del libro de balas (comprobar y asentar)",
                                 "guardar una bala en el editor",
                                 "comprobar el libro de un paquete de balas",
                                 "importar un paquete de entregas (comprobar y guardar)",
                                 "importar un paquete de entregas de cultivadores sin solicitud"};
        for (std::size_t i = 0; i < muestras.size(); ++i) {
            std::printf("    sentencias de %s:\n", titulos[i]);
            ImprimirSentencias(c, perfiles[i].obra->Textos());
        }
    }
    return 0;
}

// ---- one size of the campaign

constexpr int kMuestrasDocumento = 3;  // processes per document, each also drawing the bare PDF
constexpr int kFilasCampana = bench::kFilasListaCampana;
// A document's goal (500 pages in under 2 s) is stated for the pages it laid out; under this many pages
// its fixed costs, not its pages, would decide it.
constexpr int kPaginasMeta = 100;

struct Fila {
    std::string fraccion, tipo, nombre;
    std::vector<double> v;
};

std::vector<Fila> Leer(const std::string& resultados) {
    std::vector<Fila> filas;
    std::ifstream in(resultados);
    std::string linea;
    while (std::getline(in, linea)) {
        std::vector<std::string> c;
        std::size_t i = 0, j;
        while ((j = linea.find('|', i)) != std::string::npos) c.push_back(linea.substr(i, j - i)), i = j + 1;
        c.push_back(linea.substr(i));
        if (c.size() < 4) continue;
        Fila f{c[0], c[1], c[2], {}};
        for (std::size_t k = 3; k < c.size(); ++k) f.v.push_back(std::atof(c[k].c_str()));
        filas.push_back(f);
    }
    return filas;
}

// The median of each value over the samples of one figure; nothing when none was measured.
std::optional<std::vector<double>> Medianas(const std::vector<Fila>& filas, const std::string& fraccion,
                                            const std::string& tipo, const std::string& nombre) {
    std::vector<std::vector<double>> columnas;
    for (const Fila& f : filas) {
        if (f.fraccion != fraccion || f.tipo != tipo || f.nombre != nombre) continue;
        columnas.resize(std::max(columnas.size(), f.v.size()));
        for (std::size_t k = 0; k < f.v.size(); ++k) columnas[k].push_back(f.v[k]);
    }
    if (columnas.empty()) return std::nullopt;
    std::vector<double> r;
    for (const auto& c : columnas) r.push_back(Mediana(c));
    r.push_back(static_cast<double>(columnas[0].size()));  // the samples, last
    return r;
}

void Metas(const std::string& resultados, const std::vector<std::string>& fracciones, bool soloGuardados);

// Rounds of the saves on the memory file system, per size: each a process of its own on a fresh copy.
constexpr int kRondasMemoria = 3;

// Where a copy of the campaign can sit in memory: /dev/shm, when it is there with room for `bytes`
// twice over; nothing otherwise, and the saves' flatness is then not decided.
std::optional<std::filesystem::path> CarpetaEnMemoria(std::uintmax_t bytes) {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    if (!std::filesystem::is_directory(shm, ec)) return std::nullopt;
    const auto espacio = std::filesystem::space(shm, ec);
    if (ec || espacio.available < 2 * bytes + (64u << 20)) return std::nullopt;
    return shm;
}

std::uintmax_t BytesCarpeta(const std::filesystem::path& carpeta) {
    std::uintmax_t n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(carpeta))
        if (e.is_regular_file()) n += e.file_size();
    return n;
}

// The saves on each size's campaign (fraction, database file). On the memory file system, where the
// disk's syncs cannot move a figure, kRondasMemoria processes per size, the sizes taken in turns (the
// order swapped each round) so a busy moment of the machine falls on both; each on a fresh copy of
// the campaign. Then one process per size on the disk, on the campaign itself, for the figures beside.
void Guardados(const std::vector<std::pair<std::string, std::filesystem::path>>& campanas,
               const std::string& resultados) {
    std::printf(
        "\n== guardar (mediana de %d por proceso; en memoria %d procesos por tamaño por turnos, en tiempo "
        "de procesador; en disco uno, en tiempo de reloj; cada guardado junto a la escritura cruda de sus "
        "filas, tomada justo después; dónde va el tiempo, del primer proceso en memoria y del de disco)\n",
        kGuardados - 1, kRondasMemoria);
    const auto lanzar = [&](const std::string& fraccion, const std::filesystem::path& fichero,
                            const std::string& medio, bool detalle) {
        const int codigo = LanzarCodigo(
            {detalle ? "--guardados-detalle" : "--guardados", fraccion, fichero.string(), medio, resultados});
        if (codigo == kGuardadoRechazado) {
            std::printf("\nel banco se detiene: un guardado no se hizo (véase arriba)\n");
            std::exit(1);
        }
        if (codigo != 0)
            bench::SeccionSinMedida("guardar en " + medio + " al " + Tanto(fraccion),
                                    "su proceso terminó con error");
    };
    std::uintmax_t mayor = 0;
    for (const auto& [fraccion, fichero] : campanas)
        mayor = std::max(mayor, BytesCarpeta(fichero.parent_path()));
    if (const auto memoria = CarpetaEnMemoria(mayor)) {
        for (int r = 0; r < kRondasMemoria; ++r)
            for (std::size_t i = 0; i < campanas.size(); ++i) {
                const auto& [fraccion, fichero] = campanas[r % 2 ? campanas.size() - 1 - i : i];
                const std::filesystem::path copia =
                    *memoria / ("bench-campana-" + std::to_string(::getpid()) + "-" + fraccion);
                std::filesystem::remove_all(copia);
                std::filesystem::copy(fichero.parent_path(), copia, std::filesystem::copy_options::recursive);
                lanzar(fraccion, copia / fichero.filename(), "memoria", r == 0);
                std::filesystem::remove_all(copia);
            }
    } else {
        std::printf("  no hay sistema de ficheros en memoria (/dev/shm) con sitio para la campaña\n");
    }
    for (const auto& [fraccion, fichero] : campanas) lanzar(fraccion, fichero, "disco", true);
}

// One size: fills the campaign, runs each section in processes of its own, prints the figures (and,
// when `conMetas`, the goals of this size). The saves run here on this size alone, unless `conservar`
// names a folder: the filled campaign is moved there, for the run of both sizes to take their saves in
// turns. Non-zero when a section could not measure.
int Tamanio(const std::string& fraccion, std::string resultados, bool soloGuardados, bool conMetas,
            const std::string& conservar = {}) {
    const bool resultadosPropios = resultados.empty();
    if (resultadosPropios)
        resultados = (std::filesystem::temp_directory_path() /
                      ("bench-campana-" + std::to_string(::getpid()) + ".txt"))
                         .string();
    const Tamano t = Escala(std::atof(fraccion.c_str()));
    const std::filesystem::path fichero = bench::NuevaBaseMedida("campana");
    {
        ado::Connection c;
        c.Open(fichero.string());
        // The documents' company row needs the gin's and the company's place.
        c.Execute(
            "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '41', Codigo_Ine_Municipio = "
            "'091', "
            "Codigo_Provincia_Empresa = '41', Codigo_Ine_Municipio_Empresa = '091'");
        const auto t0 = Reloj::now();
        Llenar(c.Nativo(), t);
        std::printf(
            "\n== campaña al %s: %d entregas, %d cultivadores, %d balas, %d lotes; llenada en %.1f s, "
            "%.1f MB\n",
            Tanto(fraccion).c_str(), t.entregas, t.cultivadores, t.balas, t.lotes, Segundos(t0),
            std::filesystem::file_size(fichero) / 1e6);
    }
    const std::string f = fichero.string();
    const auto seccion = [&](const std::string& nombre, const std::vector<std::string>& args) {
        if (Lanzar(args)) return true;
        bench::SeccionSinMedida(nombre + " al " + Tanto(fraccion), "su proceso terminó con error");
        return false;
    };
    if (!soloGuardados) {
        std::printf("  %-28s %7s  %7s  %7s  %7s  %7s   %7s  %6s\n", "ventana de lista (s)", "filas", "1ª vez",
                    "mediana", "ordenar", "buscar", "vista", "ratio");
        std::printf(
            "  (la 1ª vez en un proceso nuevo; la mediana de %d aperturas más, frente a la de la vista)\n",
            kAbiertas);
        for (std::size_t i = 0; i < Ventanas().size(); ++i)
            seccion(std::string("lista «") + Ventanas()[i].nombre + "»",
                    {"--ventana", fraccion, f, std::to_string(i), resultados});
        std::printf(
            "  %-28s (mediana de %d muestras, cada una en su proceso, con el PDF desnudo de las mismas "
            "páginas en él)\n",
            "documento (a PDF)", kMuestrasDocumento);
        for (std::size_t i = 0; i < Documentos().size(); ++i) {
            const DocumentoMedido& d = Documentos()[i];
            for (int m = 0; m < kMuestrasDocumento; ++m)
                if (!seccion(std::string("documento «") + d.nombre + "»",
                             {"--documento", fraccion, f, std::to_string(i), resultados}))
                    break;
            const auto v = Medianas(Leer(resultados), fraccion, "documento", d.nombre);
            if (!v) continue;
            const std::string hojas =
                (*v)[4] > 0 ? " de " + std::to_string(std::lround((*v)[4])) + " hojas" : "";
            std::printf(
                "  %-28s %8.3f s  %5ld páginas%-13s  PDF desnudo %7.3f s (%5.1fx)  pico +%6.1f MB sobre "
                "%5.1f "
                "MB\n",
                d.nombre, (*v)[0], std::lround((*v)[2]), hojas.c_str(), (*v)[3],
                (*v)[0] / std::max((*v)[3], 1e-9), (*v)[1], (*v)[5]);
        }
    }
    if (conservar.empty()) {
        Guardados({{fraccion, fichero}}, resultados);
        std::filesystem::remove_all(fichero.parent_path());
    } else {
        std::filesystem::remove_all(conservar);
        std::filesystem::rename(fichero.parent_path(), conservar);
    }
    if (conMetas) Metas(resultados, {fraccion}, soloGuardados);
    if (resultadosPropios) std::filesystem::remove(resultados);
    return bench::CodigoSalida();
}

// Each goal of the sections this run measured beside their figures; a goal without its figure says why.
// The saves alone print only the saves' goals.
void Metas(const std::string& resultados, const std::vector<std::string>& fracciones, bool soloGuardados) {
    const std::vector<Fila> filas = Leer(resultados);
    char b[256];
    std::printf("\n== metas\n");
    for (const std::string& tam : soloGuardados ? std::vector<std::string>{} : fracciones)
        for (const VentanaMedida& w : Ventanas()) {
            const std::string meta = std::string("lista «") + w.nombre + "» ≤ 2x su vista, al " + Tanto(tam);
            const auto v = Medianas(filas, tam, "lista", w.nombre);
            if (!v) {
                bench::Meta(meta, std::nullopt, 2, "x", 1, "su medida falló");
                continue;
            }
            const long n = std::lround((*v)[1]);
            std::snprintf(b, sizeof b, "ventana %.3f s, vista %.3f s, %ld filas", (*v)[2], (*v)[3], n);
            if (n < kFilasCampana) {
                bench::Meta(
                    meta, std::nullopt, 2, "x", 1,
                    std::string(b) + "; se decide sobre " + std::to_string(kFilasCampana) + " filas o más");
                continue;
            }
            bench::Meta(meta, (*v)[0], 2, "x", 1, b);
        }
    // The saves are compared between the smallest and the largest size measured, on the memory file
    // system and in processor time: the save's own work, each save less the raw write of its rows taken right
    // after it (the median of those pairs over every round), so what the rows' bare write costs at each size
    // is no part of it. The disk's figures of the same saves stand beside, deciding nothing.
    const std::string menor = fracciones.front(), mayor = fracciones.back();
    for (const char* nombre : NombresGuardados()) {
        const std::string meta = std::string(nombre) + ", plano del " + Tanto(menor) + " al " + Tanto(mayor);
        const auto m = Medianas(filas, menor, "guardado-memoria", nombre),
                   c = Medianas(filas, mayor, "guardado-memoria", nombre);
        const auto dm = Medianas(filas, menor, "guardado-disco", nombre),
                   dc = Medianas(filas, mayor, "guardado-disco", nombre);
        std::string disco = "en disco ";
        if (dm && dc) {
            std::snprintf(b, sizeof b, "%.2f → %.2f ms, cruda %.2f → %.2f ms", (*dm)[0] * 1e3, (*dc)[0] * 1e3,
                          (*dm)[1] * 1e3, (*dc)[1] * 1e3);
            disco += b;
        } else {
            disco += "sin medida";
        }
        if (!m || !c || menor == mayor) {
            bench::Meta(meta, std::nullopt, 0, " ms", 2,
                        menor == mayor ? "hace falta medir dos tamaños (bench_campana [guardados] sin tamaño)"
                        : !m && !c
                            ? "falta la medida en memoria (/dev/shm); " + disco
                            : std::string("falta la medida en memoria al ") + Tanto(m ? mayor : menor));
            continue;
        }
        // Flat: the larger campaign's own work within a quarter (and a millisecond of noise) of the
        // smaller's.
        std::snprintf(
            b, sizeof b,
            "procesador; propio al %s %.2f ms; en memoria guardar %.2f → %.2f ms, %s %.2f → %.2f ms (%ld "
            "procesos); ",
            Tanto(menor).c_str(), (*m)[2] * 1e3, (*m)[0] * 1e3, (*c)[0] * 1e3,
            std::string(nombre) == NombresGuardados()[3] ? "lectura cruda" : "cruda", (*m)[1] * 1e3,
            (*c)[1] * 1e3, std::lround(m->back()));
        bench::Meta(meta, (*c)[2] * 1e3, ((*m)[2] * 1.25 + 1e-3) * 1e3, " ms", 2, b + disco);
    }
    // A delivery's save, a bale-book sheet's save and a deliveries package's import against the raw write
    // (and, for the package, read) of their rows taken right after each in the same process: the median of
    // those pairs' ratios, on the memory file system in processor time.
    const std::pair<const char*, double> proporciones[] = {{NombresGuardados()[0], 2},
                                                           {NombresGuardados()[1], 2},
                                                           {NombresGuardados()[4], 3},
                                                           {NombresGuardados()[5], 3}};
    for (const auto& [nombre, limite] : proporciones)
        for (const std::string& tam : fracciones) {
            std::snprintf(b, sizeof b, "%s ≤ %gx su escritura cruda, al %s", nombre, limite,
                          Tanto(tam).c_str());
            const std::string meta = b;
            const auto m = Medianas(filas, tam, "guardado-memoria", nombre);
            if (!m) {
                bench::Meta(meta, std::nullopt, limite, "x", 1, "falta la medida en memoria (/dev/shm)");
                continue;
            }
            std::snprintf(b, sizeof b,
                          "en memoria, procesador: guardar %.2f ms, cruda %.2f ms (%ld procesos)",
                          (*m)[0] * 1e3, (*m)[1] * 1e3, std::lround(m->back()));
            bench::Meta(meta, (*m)[3], limite, "x", 1, b);
            if (std::string(nombre) != NombresGuardados()[1]) continue;
            const auto f = Medianas(filas, tam, "fases-memoria", nombre);
            if (!f || f->size() < 2 * FasesHoja().size()) {
                std::printf("      dónde va: sin medida\n");
                continue;
            }
            const std::vector<double> obra(f->begin(), f->begin() + FasesHoja().size()),
                cruda(f->begin() + FasesHoja().size(), f->begin() + 2 * FasesHoja().size());
            std::printf(
                "      dónde va (ms de procesador, medianas de %ld procesos, cada uno su muestra con el "
                "registro de sentencias): %s\n",
                std::lround(f->back()), TextoFasesHoja(obra, cruda).c_str());
        }
    if (soloGuardados) return;
    for (const DocumentoMedido& d : Documentos()) {
        for (const std::string& tam : fracciones) {
            const auto v = Medianas(filas, tam, "documento", d.nombre);
            if (!v) {
                bench::Meta(std::string("«") + d.nombre + "» al " + Tanto(tam) + ", 500 páginas en < 2 s",
                            std::nullopt, 0, " s", 3, "su medida falló");
                continue;
            }
            // The goal for the pages laid out: 2 s for each 500 of them, against the time they took.
            const long paginas = std::lround((*v)[2]);
            const double limite = 2.0 * paginas / 500;
            const std::string meta = std::string("«") + d.nombre + "» al " + Tanto(tam) + ", " +
                                     std::to_string(paginas) + " páginas (2 s por 500)";
            std::snprintf(b, sizeof b, "PDF desnudo de las mismas páginas %.3f s, mediana de %ld", (*v)[3],
                          std::lround(v->back()));
            if (paginas < kPaginasMeta) {
                char cifra[64];
                std::snprintf(cifra, sizeof cifra, "%.3f s; ", (*v)[0]);
                bench::Meta(meta, std::nullopt, limite, " s", 3,
                            cifra + std::string(b) + "; se decide sobre " + std::to_string(kPaginasMeta) +
                                " páginas o más");
            } else {
                bench::Meta(meta, (*v)[0], limite, " s", 3, b);
            }
        }
        // Flat memory: the full campaign's document (more pages) needs no more than the half's, give
        // or take a quarter and 5 MB.
        const std::string meta = std::string("«") + d.nombre + "», memoria plana de mitad a completa";
        const auto m = Medianas(filas, "0.5", "documento", d.nombre),
                   c = Medianas(filas, "1", "documento", d.nombre);
        if (!m || !c) {
            bench::Meta(meta, std::nullopt, 0, " MB", 1,
                        std::find(fracciones.begin(), fracciones.end(), "0.5") == fracciones.end()
                            ? "hace falta medir a mitad y a campaña completa (bench_campana sin tamaño)"
                            : std::string("falta la medida ") + (m ? "a campaña completa" : "a mitad"));
            continue;
        }
        std::snprintf(b, sizeof b, "a mitad %.1f MB (%ld pág.), completa %ld pág.", (*m)[1],
                      std::lround((*m)[2]), std::lround((*c)[2]));
        if (!bench::TamanosParaCrecer((*m)[2], (*c)[2])) {
            bench::Meta(
                meta, std::nullopt, 0, " MB", 1,
                std::string(b) +
                    ": tamaños demasiado parecidos para mostrar crecimiento (hace falta 1,5x páginas)");
            continue;
        }
        bench::Meta(meta, (*c)[1], (*m)[1] * 1.25 + 5, " MB", 1, b);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 5 && a[0].rfind("--", 0) == 0) {
        // One measurement on a filled campaign: --ventana|--documento fraction file index results, or
        // --guardados[-detalle] fraction file medium results
        QApplication app(argc, argv);
        if (a[0] == "--ventana") return ProcesoVentana(a[2], std::stoul(a[3]), a[1], a[4]);
        if (a[0] == "--documento") return ProcesoDocumento(a[2], std::stoul(a[3]), a[1], a[4]);
        if (a[0] == "--guardados" || a[0] == "--guardados-detalle")
            return ProcesoGuardados(a[2], Escala(std::atof(a[1].c_str())), a[1], a[3], a[4],
                                    a[0] == "--guardados-detalle");
        return 2;
    }
    // For the run of both sizes: fraction, results file, what to measure, the folder to leave the
    // filled campaign in.
    const bool deLaCorrida = a.size() == 4;
    const bool soloGuardados = deLaCorrida ? a[2] == "guardados" : !a.empty() && a.back() == "guardados";
    if (deLaCorrida && a[2] != "guardados" && a[2] != "todo") return 2;
    // One size, by hand (its goals with it) or for the run of both sizes.
    if (!a.empty() && !(a.size() == 1 && soloGuardados))
        return deLaCorrida ? Tamanio(a[0], a[1], soloGuardados, false, a[3])
                           : Tamanio(a[0], std::string(), soloGuardados, true);
    // Each size in a process of its own, then every goal beside both sizes' figures.
    const std::string resultados =
        (std::filesystem::temp_directory_path() / ("bench-campana-" + std::to_string(::getpid()) + ".txt"))
            .string();
    std::filesystem::remove(resultados);
    // The saves alone, from a whole campaign to a double one; everything, from half to whole.
    const std::vector<std::string> fracciones =
        soloGuardados ? std::vector<std::string>{"1", "2"} : std::vector<std::string>{"0.5", "1"};
    std::vector<std::pair<std::string, std::filesystem::path>> campanas;
    for (const std::string& fraccion : fracciones) {
        const std::filesystem::path carpeta =
            std::filesystem::temp_directory_path() /
            ("bench-campana-" + std::to_string(::getpid()) + "-llena-" + fraccion);
        if (!Lanzar({fraccion, resultados, soloGuardados ? "guardados" : "todo", carpeta.string()}))
            bench::SeccionSinMedida(std::string("campaña al ") + Tanto(fraccion),
                                    "alguna de sus secciones no midió (véase arriba)");
        if (std::filesystem::exists(carpeta / configuracion::NombreFicheroBD))
            campanas.emplace_back(fraccion, carpeta / configuracion::NombreFicheroBD);
    }
    // The saves of both sizes, taken in turns once both campaigns are filled.
    Guardados(campanas, resultados);
    for (const auto& [fraccion, fichero] : campanas) std::filesystem::remove_all(fichero.parent_path());
    Metas(resultados, fracciones, soloGuardados);
    std::filesystem::remove(resultados);
    return bench::CodigoSalida();
}
