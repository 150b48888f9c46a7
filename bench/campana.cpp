// A large gin's whole campaign in one database, filled in the shapes the program stores: 40 000
// deliveries (a fifth shared by 2 to 4 growers), 3 000 growers, 500 contracts, a register sheet a day
// (150), 80 000 bales over 4 stands with their bale-book sheets and stock rows, 400 lots, 2 000 product
// entries with about 130 000 bale lines (each bale in, the sold ones out again), and a year of raw-cotton and
// products book sheets. At half and full size (each in a process of its own, so peak memory is that size's),
// it prints for every list window open, re-sort and search seconds beside a bare Qt model/view of the same
// rows, and for the big documents seconds, pages and peak memory.
//
//   bench_campana            half, then full size
//   bench_campana 0.25       one size (a fraction of the full campaign)
// Target: each list window within 2x its bare view; a search well under 0.1 s.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BaseMedida.h"
#include "Informes/Informes.h"
#include "Medidas.h"
#include "ModeloMatriz.h"
#include "ado/ado.h"
#include "informes/Documento.h"
#include "informes/Salida.h"
#include "intercambio/frmCierreDelDia.h"
#include "intercambio/frmPaquetes.h"
#include "produccion/frmBalas.h"
#include "produccion/frmLibroBalas.h"
#include "produccion/frmLotes.h"
#include "productos/basContabilidadProductos.h"
#include "productos/frmContabilidadBalas.h"
#include "productos/frmContabilidadProductos.h"
#include "productos/frmLibroProductosDesmotacion.h"
#include "recepcion/CultivadoresSinSolicitud.h"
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
#include "ventanas/Eventos.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUIGuion.h"
#include "ventanas/Utilidades.h"

using bench::Comprobar;
using bench::Segundos;
using Reloj = std::chrono::steady_clock;

namespace {

// ---- filling: one transaction, one prepared statement per table

class Insercion {
public:
    Insercion(sqlite3* db, const std::string& tabla, std::initializer_list<const char*> columnas) : db_(db) {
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

std::string Cifras(long n, int ancho) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*ld", ancho, n);
    return b;
}

constexpr const char* Factoria = "07";
constexpr double IdFirmante = 19000000001.0;

struct Tamano {
    int entregas, cultivadores, contratos, diasRecepcion, balas, lotes, diasDesmotado, diasLibro;
    int salidasFibra, entradasSemilla;
};

Tamano Escala(double f) {
    const auto n = [f](int v) { return std::max(1, static_cast<int>(std::lround(v * f))); };
    return {n(40000), n(3000), n(500), n(150), n(80000), n(400), n(250), n(365), n(600), n(400)};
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
    Insercion entrega(db, "Entregas",
                      {"Id",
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
                       "Fecha_Alta"});
    Insercion cultivadorEntrega(
        db, "Cultivadores_Entrega",
        {"Id", "Id_Tercero_Autorizado", "Id_Tercero_Cultivador", "Id_Entrega", "Comunidad_Autonoma",
         "Peso_Neto", "Cultivador_Sin_Solicitud", "NumeroContrato1", "NumeroContrato2", "KilosContrato1",
         "KilosContrato2", "Usuario", "Fecha_Alta", "Numero_Solicitud_Pago_Unico"});
    Insercion algodon(db, "Contabilidad_Algodon",
                      {"Id", "Fecha_Asiento", "Entrada_Salida", "Concepto", "Cantidad",
                       "Id_Libro_Contabilidad", "Id_Relacion_Entrada", "Usuario", "Fecha_Alta"});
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
    Insercion hoja(db, "Hojas_Libro_Balas",
                   {"Id", "Numero_Hoja", "Tren_Desmotado", "Id_Tercero_Personal_Desmotadora",
                    "Fecha_Creacion", "Numero_Balas_Hoja", "Peso_Hoja", "Numero_Balas_Acumuladas",
                    "Peso_Acumulado", "Diferencias_Repeso", "Numero_Paquete_SSCC", "Usuario", "Fecha_Alta"});
    Insercion bala(
        db, "Balas",
        {"Id", "Tren_Desmotado", "Numero_Bala", "Tipo_Bala", "Fecha_Creacion", "Turno_Desmotacion",
         "Peso_Neto", "Peso_Bruto", "Peso_Arpillera", "Id_Lote", "Id_Higrometro", "Id_Hoja_Libro_Balas",
         "Humedad", "Numero_Paquete", "Numero_Paquete_SSCC", "Usuario", "Fecha_Alta"});
    Insercion stock(db, "Stock_Balas",
                    {"Id", "Numero_Bala", "Salida", "Tipo", "Origen", "Peso_Entrada", "Peso_Salida",
                     "Usuario", "Fecha_Alta"});
    Insercion producto(
        db, "Productos_Desmotacion",
        {"Id", "Numero_Albaran", "Fecha_Asiento", "Entrada_Salida", "Tipo_Producto", "Concepto", "Produccion",
         "Cantidad", "Cantidad_Origen", "Origen_Produccion", "Numero_Balas", "Id_Libro_Balas",
         "Id_Libro_Productos", "Id_Tercero", "Usuario", "Fecha_Alta"});
    Insercion lineaBala(db, "Contabilidad_Balas",
                        {"Id", "Numero_Bala", "Tipo", "Origen", "Origen_Produccion", "Peso", "Id_Productos",
                         "Usuario", "Fecha_Alta"});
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
    // A book sheet a day for a year: raw cotton, fibre and seeds (a day without movements still has one).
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

std::shared_ptr<ventanas::ServicioUIGuion> ui;

template <class Ventana>
void MedirLista(const char* nombre, std::function<void()> preparar = {}) {
    vexa::OlvidarListasRecordadas();
    if (preparar) preparar();
    double abrir = 0, ordenar = 0, buscar = -1, vista = 0;
    int filas = 0;
    bool hallada = false;
    std::string consulta;
    try {
        auto t0 = Reloj::now();
        Ventana w;
        w.resize(1000, 700);
        w.Load();
        w.show();
        QApplication::processEvents();
        abrir = Segundos(t0);
        vexa::MarcoLista& lista = w.Lista();
        ventanas::Rejilla& g = *lista.Rejilla();
        filas = g.Filas();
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
        ordenar = Segundos(t0);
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
                buscar = Segundos(t);
                hallada = g.TextoCelda(g.FilaActual(), b.columna) == b.valor;
                f.Unload();
            });
            lista.Pulsar("Buscar");
        }
    } catch (const std::exception& e) {
        std::printf("  %-34s falló: %s\n", nombre, e.what());
        return;
    }
    // The same rows in a bare model/view.
    {
        const auto t0 = Reloj::now();
        const vexadat::Lista l = vexa::oBalas->LeerLista(consulta);
        vb::Matriz vacia;
        bench::ModeloMatriz modelo(l ? *l : vacia);
        QTableView v;
        v.setModel(&modelo);
        v.resize(1000, 700);
        v.show();
        QApplication::processEvents();
        vista = Segundos(t0);
    }
    std::printf("  %-34s %7d  %8.3f  %8.3f  %8.3f%s  %8.3f  %5.1fx\n", nombre, filas, abrir, ordenar, buscar,
                hallada || buscar < 0 ? " " : "!", vista, abrir / std::max(vista, 1e-6));
    std::fflush(stdout);
}

// ---- documents

// Peak resident memory since the last reset, in MB (Linux: clear_refs 5 resets it).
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

void MedirDocumento(const char* nombre, const std::function<int()> paginas) {
    ReiniciarPico();
    const double antes = PicoMb();
    const auto t0 = Reloj::now();
    int p = 0;
    try {
        p = paginas();
    } catch (const std::exception& e) {
        std::printf("  %-34s falló: %s\n", nombre, e.what());
        return;
    }
    std::printf("  %-34s %8.3f s  %6d páginas  pico %7.1f MB (+%.1f)\n", nombre, Segundos(t0), p, PicoMb(),
                PicoMb() - antes);
    std::fflush(stdout);
}

std::vector<double> Ids(const std::string& sql) {
    std::vector<double> r;
    if (const vexadat::Lista l = vexa::oBalas->LeerLista(sql))
        for (std::size_t i = 0; i < l->Filas(); ++i) r.push_back(vb::CDbl((*l)(0, i)));
    return r;
}

int Medir(double fraccion, int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Tamano t = Escala(fraccion);
    const std::filesystem::path fichero = bench::NuevaBaseMedida("campana");
    vexa::ConexionBD = std::make_unique<ado::Connection>();
    vexa::ConexionBD->Open(fichero.string());
    auto& c = *vexa::ConexionBD;
    // The documents' company row needs the gin's and the company's place.
    c.Execute(
        "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '41', Codigo_Ine_Municipio = '091', "
        "Codigo_Provincia_Empresa = '41', Codigo_Ine_Municipio_Empresa = '091'");
    auto t0 = Reloj::now();
    const double relacionMayor = Llenar(c.Nativo(), t);
    std::printf(
        "\n== campaña al %.0f %%: %d entregas, %d cultivadores, %d balas, %d lotes; llenada en %.1f s, "
        "%.1f MB\n",
        fraccion * 100, t.entregas, t.cultivadores, t.balas, t.lotes, Segundos(t0),
        std::filesystem::file_size(fichero) / 1e6);

    vexa::CrearObjetosCompartidos(c, 1);

    vexa::InstalarAccionesRecepcion();
    vexa::UsuarioSesion.Codigo = "ADMIN";
    vexa::UsuarioSesion.Administrador = true;
    ui = std::make_shared<ventanas::ServicioUIGuion>();
    ui->AceptarAvisosSinRespuesta(true);
    ventanas::InstalarUI(ui);
    vexa::LeerConfiguracionVEXADesmotadora();
    vexa::ColConfiguracion.Asignar("Codigo_Factoria", vb::Variant(std::string(Factoria)));

    std::printf("  %-34s %7s  %8s  %8s  %8s   %8s  %6s\n", "ventana de lista (s)", "filas", "abrir",
                "ordenar", "buscar", "vista", "ratio");
    MedirLista<vexa::frmTerceros>("terceros");
    MedirLista<vexa::frmContratos>("contratos");
    MedirLista<vexa::frmRecepcionAlgodon>("entregas");
    MedirLista<vexa::frmRelacionDeEntradas>("relaciones de entradas");
    MedirLista<vexa::frmContabilidadAlgodon>("contabilidad algodón");
    MedirLista<vexa::frmLibroContabilidadAlgodon>("libro algodón");
    MedirLista<vexa::frmLibroBalas>("libro de balas (fibra)", [] { vexa::LibroBalasFibra = true; });
    MedirLista<vexa::frmContabilidadProductos>("asientos de productos");
    MedirLista<vexa::frmContabilidadBalas>("balas de un asiento", [] {
        const auto ids =
            Ids("SELECT Id_Productos FROM Contabilidad_Balas GROUP BY Id_Productos ORDER BY "
                "COUNT(*) DESC LIMIT 1");
        vexa::IdAsientoProductosActual = ids.empty() ? 0 : ids[0];
    });
    MedirLista<vexa::frmLibroProductosDesmotacion>("libro productos");
    MedirLista<vexa::frmPaquetes>("paquetes");
    MedirLista<vexa::frmCierreDelDia>("cierres del día");
    MedirLista<vexa::frmBalas>("balas", [] { vexa::ModoSeleccionBalas = false; });
    MedirLista<vexa::frmBalas>("selector de balas (fibra)", [] {
        vexa::ModoSeleccionBalas = true;
        vexa::FiltroTipoBala = "0";
    });
    vexa::ModoSeleccionBalas = false;
    vexa::FiltroTipoBala.clear();
    MedirLista<vexa::frmLotes>("lotes");
    MedirLista<vexa::frmLotes>("selector de lotes (fibra)", [] { vexa::FiltroLotesFibra = true; });
    vexa::FiltroLotesFibra = false;

    vexarep::Informes f;
    f.Conexion(c);
    // Each document written to PDF as the program exports it, a page at a time.
    const std::string pdf = (fichero.parent_path() / "documento.pdf").string();
    const auto aPdf = [&](const std::shared_ptr<informes::Informe>& inf) {
        return informes::ExportarPdf(*inf, pdf);
    };
    std::printf("  %-34s\n", "documento (a PDF)");
    MedirDocumento("stock de balas", [&] { return aPdf(f.StockBalas()); });
    MedirDocumento("ANEXO 4 del día más lleno", [&] {
        return aPdf(f.RelacionDeEntradas(relacionMayor, "0000000000", vb::DateSerial(2023, 9, 1)));
    });
    MedirDocumento("ANEXO 11 de cada cultivador", [&] {
        return aPdf(f.InformeKgsEntregadosFinCampana("12345678Z", "ANA GARCIA LOPEZ", "0000000000"));
    });
    MedirDocumento("libro de algodón (cada hoja)", [&] {
        int p = 0;
        for (double id : Ids("SELECT Id FROM Libro_Contabilidad_Algodon ORDER BY Fecha"))
            p += aPdf(f.LibroContabilidadAlgodonBruto(id, "0000000000"));
        return p;
    });
    MedirDocumento("libro de productos (cada hoja)", [&] {
        int p = 0;
        for (double id :
             Ids("SELECT Id FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = 'F' ORDER BY Fecha"))
            p += aPdf(f.LibroProductosDesmotacion(id, "0000000000"));
        for (double id :
             Ids("SELECT Id FROM Libro_Productos_Desmotacion WHERE Tipo_Producto <> 'F' ORDER BY Fecha"))
            p += aPdf(f.LibroProductosDesmotacionBis(id, "0000000000"));
        return p;
    });

    vexa::LiberarObjetosCompartidos();
    vexa::ConexionBD.reset();
    std::filesystem::remove_all(fichero.parent_path());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) return Medir(std::atof(argv[1]), argc, argv);
    // Each size in a process of its own.
    for (const char* fraccion : {"0.5", "1"}) {
        std::fflush(stdout);
        const pid_t hijo = fork();
        if (hijo == 0) {
            char* args[] = {argv[0], const_cast<char*>(fraccion), nullptr};
            execv("/proc/self/exe", args);
            std::_Exit(127);
        }
        int estado = 0;
        waitpid(hijo, &estado, 0);
        if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return 1;
    }
    return 0;
}
