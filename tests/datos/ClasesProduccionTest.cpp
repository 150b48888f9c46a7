// Record classes of bales, lots, bale books, hygrometers, bale stock and movements, ginning products
// and lot grades: what each adds to the machinery (its columns, rules, own members and variants).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "AyudaDatos.h"
#include "CasosClases.h"
#include "datos/Balas.h"
#include "datos/ContabilidadBalas.h"
#include "datos/GradoLotes.h"
#include "datos/Higrometros.h"
#include "datos/HojasLibroBalas.h"
#include "datos/LibroProductosDesmotacion.h"
#include "datos/Lotes.h"
#include "datos/ProductosDesmotacion.h"
#include "datos/StockBalas.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace pruebas_datos {
namespace {

using namespace vexadat;

const vb::Fecha kDia = vb::DateSerial(2023, 10, 15);
constexpr double kTercero = 29635200000;
constexpr double kOtroId = 29635200100;

// ---------------------------------------------------------------------------------------------
// One insert, read, update and delete of every class.

class ViajeRedondoProduccion : public ConBaseDatos, public ::testing::WithParamInterface<ViajeRedondo> {};

TEST_P(ViajeRedondoProduccion, AnadirLeerActualizarBorrar) {
    GetParam().recorrer(Cn());
}

const std::vector<ViajeRedondo> kViajesProduccion = {
    Viaje<Balas>(
        "Balas", "Leer Lista.",
        [](Balas& o) {
            o.TrenDesmotado("1");
            o.NumeroBala("00125");
            o.TipoBala("0");
            o.FechaCreacion(kDia);
            o.TurnoDesmotacion("A");
            o.PesoNeto(220);
            o.IdHigrometro(kOtroId);
            o.Humedad(7.5f);
            o.NumeroPaquete(0);
            o.NumeroPaqueteSSCC(0);
        },
        [](Balas& o) {
            EXPECT_EQ(o.NumeroBala(), "00125");
            EXPECT_EQ(o.FechaCreacion(), kDia);
            EXPECT_FLOAT_EQ(o.Humedad(), 7.5f);
            // Columns only the whole row carries: absent on insert, 0 and Null after.
            EXPECT_EQ(o.PesoBruto(), 0);
            EXPECT_EQ(o.ModificacionPesoNeto(), 0);
            EXPECT_TRUE(o.FechaModificacionPeso().esNull());
            EXPECT_EQ(o.IdLote(), 0.0);
            EXPECT_EQ(o.IdHojaLibroBalas(), 0.0);
        },
        [](Balas& o) { o.IdLote(kTercero); }, [](Balas& o) { EXPECT_EQ(o.IdLote(), kTercero); }),
    Viaje<Lotes>(
        "Lotes", "Leer Lista.",
        [](Lotes& o) {
            o.TrenDesmotado("1");
            o.NumeroLote("012");
            o.TipoBala("0");
            o.FechaCreacion(kDia);
            o.Peso(0);
            o.NumeroBalas(0);
            o.Grado("B");
            o.SistemaDesmotado("1");
            o.IdTerceroDesmotadora(kTercero);
            o.FechaModLote(kDia);
        },
        [](Lotes& o) {
            EXPECT_EQ(o.NumeroLote(), "012");
            EXPECT_EQ(o.IdTerceroDesmotadora(), kTercero);
            EXPECT_EQ(o.Grado(), "B");
            EXPECT_EQ(o.FechaModLote(), kDia);
        },
        [](Lotes& o) {
            o.Peso(440);
            o.NumeroBalas(2);
        },
        [](Lotes& o) {
            EXPECT_EQ(o.Peso(), 440);
            EXPECT_EQ(o.NumeroBalas(), 2);
        }),
    Viaje<HojasLibroBalas>(
        "HojasLibroBalas", "Leer Lista.",
        [](HojasLibroBalas& o) {
            o.NumeroHoja("0001");
            o.TrenDesmotado("1");
            o.IdTerceroPersonal(kTercero);
            o.FechaCreacion(kDia);
            o.NumeroBalasHoja(0);
            o.PesoHoja(0);
        },
        [](HojasLibroBalas& o) {
            EXPECT_EQ(o.IdTerceroPersonal(), kTercero);
            EXPECT_EQ(o.DiferenciasRepeso(), 0);
        },
        [](HojasLibroBalas& o) {
            o.NumeroBalasHoja(2);
            o.PesoHoja(440);
        },
        [](HojasLibroBalas& o) {
            EXPECT_EQ(o.NumeroBalasHoja(), 2);
            EXPECT_EQ(o.PesoHoja(), 440);
        }),
    Viaje<Higrometros>(
        "Higrometros", "LeerLista",
        [](Higrometros& o) {
            o.Descripcion_Higrometro("HIGRÓMETRO 1");
            o.Valor_Maximo(12.5);
            o.Valor_Minimo(4);
        },
        [](Higrometros& o) {
            EXPECT_EQ(o.Descripcion_Higrometro(), "HIGRÓMETRO 1");
            EXPECT_DOUBLE_EQ(o.Valor_Minimo(), 4);
        },
        [](Higrometros& o) { o.Valor_Maximo(13); },
        [](Higrometros& o) { EXPECT_DOUBLE_EQ(o.Valor_Maximo(), 13); }),
    Viaje<StockBalas>(
        "StockBalas", "Leer Lista.",
        [](StockBalas& o) {
            o.NumeroBala("01100125");
            o.Tipo("F");
            o.Origen("P");
            o.PesoEntrada(220.5);
        },
        [](StockBalas& o) {
            EXPECT_FALSE(o.Salida());
            EXPECT_DOUBLE_EQ(o.PesoEntrada(), 220.5);
            EXPECT_EQ(o.PesoSalida(), 0.0);
        },
        [](StockBalas& o) {
            o.Salida(true);
            o.PesoSalida(219.5);
        },
        [](StockBalas& o) {
            EXPECT_TRUE(o.Salida());
            EXPECT_DOUBLE_EQ(o.PesoSalida(), 219.5);
        }),
    Viaje<ContabilidadBalas>(
        "ContabilidadBalas", "Leer Lista.",
        [](ContabilidadBalas& o) {
            o.NumeroBala("01100125");
            o.Tipo("F");
            o.Origen("P");
            o.OrigenProduccion("01");
            o.Peso(220.5);
        },
        [](ContabilidadBalas& o) {
            EXPECT_EQ(o.OrigenProduccion(), "01");
            EXPECT_EQ(o.IdProductos(), 0.0);
        },
        [](ContabilidadBalas& o) { o.IdProductos(kOtroId); },
        [](ContabilidadBalas& o) { EXPECT_EQ(o.IdProductos(), kOtroId); }),
    Viaje<ProductosDesmotacion>(
        "ProductosDesmotacion", "Leer Lista.",
        [](ProductosDesmotacion& o) {
            o.NumeroAlbaran(" ");
            o.FechaAsiento(kDia);
            o.EntradaSalida("E");
            o.TipoProducto("F");
            o.Concepto("HOJA LIBRO BALAS 15/10/2023 P 1");
            o.Produccion("P");
            o.Cantidad(440);
            o.CantidadOrigen(440);
            o.OrigenProduccion("01");
            o.NumeroBalas(2);
        },
        [](ProductosDesmotacion& o) {
            EXPECT_EQ(o.NumeroAlbaran(), " ");
            EXPECT_EQ(o.CantidadOrigen(), 440);
            EXPECT_EQ(o.IdLibroBalas(), 0.0);
            EXPECT_EQ(o.IdLibroProductos(), 0.0);
        },
        [](ProductosDesmotacion& o) { o.IdLibroProductos(kOtroId); },
        [](ProductosDesmotacion& o) { EXPECT_EQ(o.IdLibroProductos(), kOtroId); }),
    Viaje<LibroProductosDesmotacion>(
        "LibroProductosDesmotacion", "Leer Lista.",
        [](LibroProductosDesmotacion& o) {
            o.Fecha(kDia);
            o.NumeroHoja("0001");
            o.TipoProducto("F");
            o.TotalHojaEntradas(440);
            o.TotalHojaSalidas(0);
            o.TotalBalasEntradas(2);
            o.TotalBalasSalidas(0);
            o.Existencias(0);
            o.ExistenciasBalas(0);
            o.IdPersonalDesmotadora(kTercero);
        },
        [](LibroProductosDesmotacion& o) {
            EXPECT_EQ(o.TipoProducto(), "F");
            EXPECT_EQ(o.TotalBalasEntradas(), 2);
            EXPECT_EQ(o.AcumuladoBalasEntradas(), 0);
        },
        [](LibroProductosDesmotacion& o) { o.NumeroPaqueteSSCC(12); },
        [](LibroProductosDesmotacion& o) { EXPECT_EQ(o.NumeroPaqueteSSCC(), 12); }),
    Viaje<GradoLotes>(
        "GradoLotes", "LeerLista", [](GradoLotes& o) { o.Grado("Z"); },
        [](GradoLotes& o) {
            EXPECT_EQ(o.Grado(), "Z");
            EXPECT_TRUE(o.FechaModificacion().esNull());
        },
        [](GradoLotes& o) { o.Grado("Y"); }, [](GradoLotes& o) { EXPECT_EQ(o.Grado(), "Y"); }),
};

INSTANTIATE_TEST_SUITE_P(Clases, ViajeRedondoProduccion, ::testing::ValuesIn(kViajesProduccion), NombreViaje);

// ---------------------------------------------------------------------------------------------
// Validation rules, first failing rule of each bag.

void BalaDeTipo(Balas& o, const std::string& tipo) {
    o.NumeroBala("00125");
    o.TrenDesmotado("1");
    o.TipoBala(tipo);
    o.FechaCreacion(kDia);
}

void BalasDeLinea(ContabilidadBalas& o) {
    o.NumeroBala("01100125");
    o.Tipo("F");
    o.Origen("P");
}

const std::vector<CasoRegla> kReglasProduccion = {
    {"Balas numero y tren vacios", Bolsa<Balas>([](Balas& o) {
         o.NumeroBala("");
         o.TrenDesmotado("");
     }),
     "Falta dato requerido: Número de Bala."},
    {"Balas tren vacio", Bolsa<Balas>([](Balas& o) { o.TrenDesmotado(""); }),
     "Falta dato requerido: Tren Desmotado."},
    {"Balas tipo 3", Bolsa<Balas>([](Balas& o) { BalaDeTipo(o, "3"); }), "Falta dato requerido: Tipo Bala."},
    {"Balas tipo vacio", Bolsa<Balas>([](Balas& o) { BalaDeTipo(o, ""); }),
     "Falta dato requerido: Tipo Bala."},
    {"Balas tipo 2", Bolsa<Balas>([](Balas& o) { BalaDeTipo(o, "2"); }), std::nullopt},
    {"Balas sin tipo ni fecha", Bolsa<Balas>([](Balas& o) { o.NumeroBala("00125"); }),
     "Falta dato requerido: Fecha de Creación."},

    {"Lotes numero vacio", Bolsa<Lotes>([](Lotes& o) { o.NumeroLote(""); }),
     "Falta dato requerido: Número de Lote."},
    {"Lotes tren vacio", Bolsa<Lotes>([](Lotes& o) { o.TrenDesmotado(""); }),
     "Falta dato requerido: Tren Desmotado."},
    {"Lotes tipo vacio", Bolsa<Lotes>([](Lotes& o) { o.TipoBala(""); }), "Falta dato requerido: Tipo Bala."},
    {"Lotes sin fecha", Bolsa<Lotes>([](Lotes& o) { o.TipoBala("7"); }),
     "Falta dato requerido: Fecha Creación."},
    {"Lotes nuevo sin balas", Bolsa<Lotes>([](Lotes& o) {
         o.TipoBala("7");
         o.FechaCreacion(kDia);
         o.Peso(0);
         o.NumeroBalas(0);
     }),
     std::nullopt},

    {"HojasLibroBalas hoja vacia", Bolsa<HojasLibroBalas>([](HojasLibroBalas& o) { o.NumeroHoja(""); }),
     "Falta dato requerido: Número de Hoja."},
    {"HojasLibroBalas tren vacio", Bolsa<HojasLibroBalas>([](HojasLibroBalas& o) { o.TrenDesmotado(""); }),
     "Falta dato requerido: Tren Desmotado."},
    {"HojasLibroBalas vacia", Bolsa<HojasLibroBalas>([](HojasLibroBalas&) {}),
     "Falta dato requerido: Fecha Creación."},
    {"HojasLibroBalas sin balas", Bolsa<HojasLibroBalas>([](HojasLibroBalas& o) {
         o.FechaCreacion(kDia);
         o.PesoHoja(0);
         o.NumeroBalasHoja(0);
     }),
     std::nullopt},

    {"Higrometros descripcion vacia",
     Bolsa<Higrometros>([](Higrometros& o) { o.Descripcion_Higrometro(""); }),
     "Falta dato requerido: Descripción Higrometro."},
    {"Higrometros limites 0", Bolsa<Higrometros>([](Higrometros& o) {
         o.Valor_Maximo(0);
         o.Valor_Minimo(0);
     }),
     std::nullopt},

    {"StockBalas numero y tipo vacios", Bolsa<StockBalas>([](StockBalas& o) {
         o.NumeroBala("");
         o.Tipo("");
     }),
     "Falta dato requerido: Numero de Bala."},
    {"StockBalas tipo vacio", Bolsa<StockBalas>([](StockBalas& o) { o.Tipo(""); }),
     "Falta dato requerido: Tipo."},
    {"StockBalas origen vacio", Bolsa<StockBalas>([](StockBalas& o) { o.Origen(""); }),
     "Falta dato requerido: Origen."},
    {"StockBalas vacia", Bolsa<StockBalas>([](StockBalas&) {}), std::nullopt},

    {"ContabilidadBalas origen vacio", Bolsa<ContabilidadBalas>([](ContabilidadBalas& o) { o.Origen(""); }),
     "Falta dato requerido: Origen."},
    {"ContabilidadBalas sin peso", Bolsa<ContabilidadBalas>(BalasDeLinea), "Falta dato requerido: Peso."},
    {"ContabilidadBalas peso 0", Bolsa<ContabilidadBalas>([](ContabilidadBalas& o) {
         BalasDeLinea(o);
         o.Peso(0);
     }),
     std::nullopt},

    {"ProductosDesmotacion albaran y tipo vacios", Bolsa<ProductosDesmotacion>([](ProductosDesmotacion& o) {
         o.NumeroAlbaran("");
         o.TipoProducto("");
     }),
     "Falta dato requerido: Numero de Albarán."},
    {"ProductosDesmotacion E-S vacio",
     Bolsa<ProductosDesmotacion>([](ProductosDesmotacion& o) { o.EntradaSalida(""); }),
     "Falta dato requerido: Entrada - Salida."},
    {"ProductosDesmotacion tipo vacio",
     Bolsa<ProductosDesmotacion>([](ProductosDesmotacion& o) { o.TipoProducto(""); }),
     "Falta dato requerido: Tipo de Producto."},
    {"ProductosDesmotacion produccion vacia",
     Bolsa<ProductosDesmotacion>([](ProductosDesmotacion& o) { o.Produccion(""); }),
     "Falta dato requerido: Producción."},
    {"ProductosDesmotacion vacia", Bolsa<ProductosDesmotacion>([](ProductosDesmotacion&) {}),
     "Falta dato requerido: Fecha Asiento."},
    {"ProductosDesmotacion sin cantidad",
     Bolsa<ProductosDesmotacion>([](ProductosDesmotacion& o) { o.FechaAsiento(kDia); }),
     "Falta dato requerido: Cantidad."},
    {"ProductosDesmotacion albaran en blanco y cantidad negativa",
     Bolsa<ProductosDesmotacion>([](ProductosDesmotacion& o) {
         o.NumeroAlbaran(" ");
         o.FechaAsiento(kDia);
         o.Cantidad(-3);
     }),
     std::nullopt},

    {"LibroProductosDesmotacion hoja vacia sin fecha",
     Bolsa<LibroProductosDesmotacion>([](LibroProductosDesmotacion& o) { o.NumeroHoja(""); }),
     "Falta dato requerido: Numero Hoja."},
    {"LibroProductosDesmotacion vacia", Bolsa<LibroProductosDesmotacion>([](LibroProductosDesmotacion&) {}),
     "Falta dato requerido: Fecha Asiento."},
    {"LibroProductosDesmotacion sin entradas",
     Bolsa<LibroProductosDesmotacion>([](LibroProductosDesmotacion& o) {
         o.Fecha(kDia);
         o.TotalHojaSalidas(0);
     }),
     "Falta dato requerido: Total Hoja Entradas."},
    {"LibroProductosDesmotacion sin firmante",
     Bolsa<LibroProductosDesmotacion>([](LibroProductosDesmotacion& o) {
         o.Fecha(kDia);
         o.TotalHojaSalidas(0);
         o.TotalHojaEntradas(0);
     }),
     "Falta dato requerido: Tercero Personal Desmotadora."},

    {"GradoLotes vacia", Bolsa<GradoLotes>([](GradoLotes&) {}), std::nullopt},
};

class ReglasProduccion : public ConBaseDatos {};

TEST_F(ReglasProduccion, PrimeraReglaQueFallaYNadaEscrito) {
    ComprobarReglas(Cn(), kReglasProduccion);
}

// ---------------------------------------------------------------------------------------------
// Members and variants of their own.

class MiembrosProduccion : public ConBaseDatos {};

TEST_F(MiembrosProduccion, BorrarAuxiliarBorraSoloElLoteDeLaBolsa) {
    // Lot numbers repeat across bale types: the lot of the other type must survive.
    double ids[2] = {};
    for (int i = 0; i < 2; ++i) {
        Lotes l;
        l.Conexion(Cn());
        l.NumeroLote("012");
        l.TrenDesmotado(i == 0 ? "1" : "9");
        l.TipoBala(i == 0 ? "0" : "1");
        l.FechaCreacion(kDia);
        l.Añadir(true);
        ids[i] = l.Id();
    }
    Lotes l;
    l.Conexion(Cn());
    ASSERT_TRUE(l.LeerFila(IdSql(ids[1])));
    l.BorrarAuxiliar(true);
    EXPECT_EQ(Filas("Lotes", IdSql(ids[1])), 0);
    EXPECT_EQ(Filas("Lotes", IdSql(ids[0])), 1);
    EXPECT_EQ(Cn().NivelTransaccion(), 0);

    l.Id(ids[1]);
    EXPECT_TRUE(Lanza([&] { l.BorrarAuxiliar(true); }, ErrorFilaBorrada, "BorrarAuxiliar",
                      "La fila ha sido borrada por otro proceso."));
    EXPECT_EQ(Filas("Lotes"), 1);
}

TEST_F(MiembrosProduccion, EjecutarSQLDentroDeLaTransaccionDelLlamador) {
    StockBalas s;
    s.Conexion(Cn());
    s.NumeroBala("01100125");
    s.Tipo("F");
    s.Origen("P");
    s.Añadir(true);
    const double id = s.Id();
    const std::string marcar =
        "UPDATE Stock_Balas SET Salida = True WHERE Numero_Bala = '01100125' AND Origen = 'P' AND Tipo = 'F'";

    Cn().BeginTrans();
    s.EjecutarSQL(marcar);
    EXPECT_TRUE(vb::CBool(Columna("Stock_Balas", "Salida", id)));
    Cn().RollbackTrans();
    EXPECT_FALSE(vb::CBool(Columna("Stock_Balas", "Salida", id)));

    // A failing statement leaves the caller's transaction for the caller to end.
    Cn().BeginTrans();
    const auto e = ErrorDe([&] { s.EjecutarSQL("UPDATE Tabla_Que_No_Existe SET Salida = True"); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->fuente, "EjecutarSQL");
    EXPECT_EQ(Cn().NivelTransaccion(), 1);
    Cn().RollbackTrans();

    // A statement that returns rows runs and hands nothing back; the bag is untouched.
    ContabilidadBalas c;
    c.Conexion(Cn());
    c.NumeroBala("01100999");
    EXPECT_FALSE(ErrorDe([&] { c.EjecutarSQL("SELECT * FROM Stock_Balas"); }).has_value());
    EXPECT_EQ(c.NumeroBala(), "01100999");
    EXPECT_EQ(s.NumeroBala(), "01100125");
}

// Inserts a valid row of C with the Id `base` after rows base .. base + ocupados - 1 exist: the
// offset from `base` of the Id finally stored, or nothing when the insert gave up.
template <class C>
std::optional<double> AnadirTrasOcupados(ado::Connection& cn, double base, int ocupados) {
    C o;
    o.Conexion(cn);
    for (int i = 0; i < ocupados; ++i) {
        o.LimpiarCampos();
        if constexpr (requires(C & x) { x.Peso(0.0); }) o.Peso(0);
        o.Añadir(true, base + i);
    }
    o.LimpiarCampos();
    if constexpr (requires(C & x) { x.Peso(0.0); }) o.Peso(0);
    const auto e = ErrorDe([&] { o.Añadir(true, base); });
    if (e) {
        EXPECT_EQ(e->numero, ado::errores::ClaveDuplicada);
        EXPECT_EQ(e->fuente, "Añadir");
        return std::nullopt;
    }
    return o.Id() - base;
}

TEST_F(MiembrosProduccion, ReintentosDeIdPorClase) {
    struct Caso {
        std::string caso;
        std::function<std::optional<double>(ado::Connection&, double, int)> anadir;
        int ocupados;
        std::optional<double> guardadoEn;
    };
    const std::vector<Caso> casos = {
        {"StockBalas 9 ocupados", AnadirTrasOcupados<StockBalas>, 9, 9},
        {"StockBalas 10 ocupados", AnadirTrasOcupados<StockBalas>, 10, std::nullopt},
        {"ContabilidadBalas 10 ocupados", AnadirTrasOcupados<ContabilidadBalas>, 10, 10},
        {"ContabilidadBalas 49 ocupados", AnadirTrasOcupados<ContabilidadBalas>, 49, 49},
        {"ContabilidadBalas 50 ocupados", AnadirTrasOcupados<ContabilidadBalas>, 50, std::nullopt},
    };
    double base = 29635200000;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        base += 1000;  // each case on Ids of its own
        EXPECT_EQ(c.anadir(Cn(), base, c.ocupados), c.guardadoEn);
        EXPECT_EQ(Cn().NivelTransaccion(), 0);
    }
    EXPECT_EQ(Filas("Stock_Balas"), 9 + 1 + 10);
    EXPECT_EQ(Filas("Contabilidad_Balas"), 10 + 1 + 49 + 1 + 50);
}

TEST_F(MiembrosProduccion, StockBalasNoEsperaAntesDelId) {
    // The clock does not move on the insert path: two tables added at one instant take its Id.
    const vb::Fecha inicio = Momento(2023, 10, 15, 10, 0, 59, 750);
    Reloj().Fijar(inicio);
    ContabilidadBalas c;
    c.Conexion(Cn());
    c.Peso(0);
    c.Añadir(true);
    StockBalas s;
    s.Conexion(Cn());
    s.Añadir(true);
    EXPECT_EQ(Reloj().Ahora(), inicio);
    EXPECT_EQ(s.Id(), c.Id());

    // With an Id given that Id is stored.
    s.LimpiarCampos();
    s.Añadir(true, kOtroId);
    EXPECT_EQ(Reloj().Ahora(), inicio);
    EXPECT_EQ(s.Id(), kOtroId);
}

TEST_F(MiembrosProduccion, LeerListaEnRecordsetDeHigrometros) {
    Higrometros h;
    h.Conexion(Cn());
    const std::string lista =
        "SELECT Id, Descripcion_Higrometro, Valor_Maximo, Valor_Minimo FROM Higrometros ORDER BY "
        "Descripcion_Higrometro";
    EXPECT_EQ(h.LeerListaEnRecordset(lista), nullptr);
    h.Descripcion_Higrometro("HIGRÓMETRO 1");
    h.Añadir(true);
    auto rs = h.LeerListaEnRecordset(lista);
    ASSERT_NE(rs, nullptr);
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    EXPECT_EQ(vb::Texto((*rs)["Descripcion_Higrometro"]), "HIGRÓMETRO 1");
    // The audit dates of this class are untyped: Null, not an error, on a fresh object.
    Higrometros nuevo;
    EXPECT_TRUE(nuevo.FechaAlta().esNull());
    EXPECT_TRUE(nuevo.FechaModificacion().esNull());
}

TEST_F(MiembrosProduccion, GradoPorMayusculas) {
    GradoLotes g;
    g.Conexion(Cn());
    g.Grado("Extra");
    g.Añadir(true);
    const std::string buscado = vb::UCase("extra");
    ASSERT_TRUE(g.LeerFila("UCASE(grado)=" + ado::SqlTexto(std::string_view(buscado))));
    EXPECT_EQ(g.Grado(), "Extra");
}

// Steps of one kind (SQLITE_STMTSTATUS_...) the engine spent, summed over the connection's statements
// (and reset).
long Pasos(ado::Connection& cn, int clase) {
    long pasos = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(cn.Nativo(), nullptr); st;
         st = sqlite3_next_stmt(cn.Nativo(), st))
        pasos += sqlite3_stmt_status(st, clase, 1);
    return pasos;
}

// Steps the engine spent reading whole tables.
long PasosDeRecorrido(ado::Connection& cn) {
    return Pasos(cn, SQLITE_STMTSTATUS_FULLSCAN_STEP);
}

TEST_F(MiembrosProduccion, BalaRepetidaPorValorDelNumeroSinLeerElTren) {
    struct Caso {
        std::string guardada, nueva;  // numbers of stand 1
        bool rechazada;
    };
    const std::vector<Caso> casos = {
        {"00012", "00012", true},  {"00012", "12", true},  {"12", "00012", true},
        {" 12", "00012", true},    {"012  ", "12", true},  {"0012a", "00012", true},
        {"00012", "00013", false}, {"12", "00120", false}, {"", "00000", true},
        {"1.5", "00001", false},   {"1.5", "1.5", true},   {"99999", "99999", true},
    };
    Balas o;
    o.Conexion(Cn());
    auto anadir = [&](const std::string& tren, const std::string& numero) {
        o.LimpiarCampos();
        o.TrenDesmotado(tren);
        o.NumeroBala(numero);
        o.FechaCreacion(kDia);
        o.Añadir(true);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE("'" + c.guardada + "' y luego '" + c.nueva + "'");
        Cn().Execute("DELETE FROM Balas");
        Cn().Execute(
            "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Fecha_Creacion) VALUES (1, '1', ?, ?)",
            {vb::Variant(c.guardada), vb::Variant(kDia)});
        if (c.rechazada)
            EXPECT_TRUE(Lanza([&] { anadir("1", c.nueva); }, ErrorFilaDuplicada, "Añadir",
                              "Ya existe una bala con el número " + c.nueva + " en el tren de desmotado 1."));
        else
            EXPECT_FALSE(ErrorDe([&] { anadir("1", c.nueva); }).has_value());
        // Another stand holds its own series; a number no sheet could take is refused there.
        if (const std::string motivo = Balas::NumeroNoValido(c.nueva); motivo.empty())
            EXPECT_FALSE(ErrorDe([&] { anadir("2", c.nueva); }).has_value());
        else
            EXPECT_TRUE(Lanza([&] { anadir("2", c.nueva); }, ErrorValidacion, "Añadir",
                              "Número de bala no válido: " + motivo + "."));
        EXPECT_EQ(Cn().NivelTransaccion(), 0);
    }

    // Each insert looks its number up through the indexes: a full stand is not read again.
    Cn().Execute("DELETE FROM Balas");
    for (int i = 1; i <= 100; ++i)
        anadir("1", i % 10 == 0 ? std::to_string(i) : vb::Format(vb::Variant(i), "00000"));
    PasosDeRecorrido(Cn());
    anadir("1", "00101");
    EXPECT_TRUE(Lanza([&] { anadir("1", "100"); }, ErrorFilaDuplicada, "Añadir"));
    EXPECT_TRUE(Lanza([&] { anadir("1", "00090"); }, ErrorFilaDuplicada, "Añadir"));
    EXPECT_LT(PasosDeRecorrido(Cn()), 20);
}

// A lot's key and its place in its type's run are looked up through an index: a new lot of one type
// does not read the lots of the other type, whose number of rows the look-ups' scan steps do not follow.
TEST_F(MiembrosProduccion, LoteNuevoMiraSuClaveYSuTramoPorUnIndice) {
    Lotes l;
    l.Conexion(Cn());
    const auto anadir = [&](const std::string& tipo, int n) {
        l.LimpiarCampos();
        l.NumeroLote(vb::Format(vb::Variant(n), "000"));
        l.TrenDesmotado(tipo == "0" ? "1" : "9");
        l.TipoBala(tipo);
        l.FechaCreacion(kDia);
        l.Añadir(true);
    };
    for (int n = 1; n <= 300; ++n) anadir("1", n);
    PasosDeRecorrido(Cn());
    anadir("0", 1);
    EXPECT_TRUE(Lanza([&] { anadir("0", 1); }, ErrorFilaDuplicada, "Añadir"));
    EXPECT_LT(PasosDeRecorrido(Cn()), 20);
}

// Every step the engine spent.
long PasosDeMaquina(ado::Connection& cn) {
    return Pasos(cn, SQLITE_STMTSTATUS_VM_STEP);
}

// The plans of the connection's kept statements that read Lotes, one line each; the fixture's own
// writes (its rows put in and taken away), kept prepared too, are no look-up.
std::vector<std::string> PlanesDeLotes(ado::Connection& cn) {
    std::vector<std::string> planes;
    for (sqlite3_stmt* st = sqlite3_next_stmt(cn.Nativo(), nullptr); st;
         st = sqlite3_next_stmt(cn.Nativo(), st)) {
        const std::string sql = sqlite3_sql(st);
        if (sql.find("FROM Lotes") == std::string::npos) continue;
        if (sql.rfind("DELETE", 0) == 0 || sql.rfind("INSERT", 0) == 0 || sql.rfind("UPDATE", 0) == 0)
            continue;
        sqlite3_stmt* plan = nullptr;
        sqlite3_prepare_v2(cn.Nativo(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr);
        std::string linea;
        while (plan && sqlite3_step(plan) == SQLITE_ROW)
            linea += std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3))) + "; ";
        sqlite3_finalize(plan);
        planes.push_back(linea + "<- " + sql);
    }
    return planes;
}

// The look-ups of a new lot's save (its key, its place in its type's run, the type's next number) read
// through indexes as many rows for a campaign's lots of its type as for twice as many: the day's lot
// with the next number, and a number deleted from the middle of the run given to a lot of the day.
TEST_F(MiembrosProduccion, LasBusquedasDeUnLoteNuevoNoCrecenConLosLotesDeSuTipo) {
    Lotes l;
    l.Conexion(Cn());
    const auto pasos = [&](int lotes) {
        Cn().Execute("DELETE FROM Lotes");
        // A campaign's lots of fibre over its ginning days, a larger gin's more a day.
        for (int n = 1; n <= lotes; ++n)
            Cn().Execute(
                "INSERT INTO Lotes (Id, Numero_Lote, Tipo_Bala, Tren_Desmotado, Fecha_Creacion) VALUES (?, "
                "?, "
                "'0', '1', ?)",
                {vb::Variant(static_cast<double>(n)), vb::Variant(vb::Format(vb::Variant(n), "000")),
                 vb::Variant(vb::DateAdd("d", (n - 1) * 250 / lotes - 250, kDia))});
        Cn().Execute("DELETE FROM Lotes WHERE Id = ?", {vb::Variant(static_cast<double>(lotes / 2))});
        const std::string medio = vb::Format(vb::Variant(lotes / 2), "000");
        PasosDeMaquina(Cn());
        const std::string siguiente = Lotes::Siguiente(Cn(), "0");
        EXPECT_EQ(siguiente, vb::Format(vb::Variant(lotes + 1), "000"));
        EXPECT_FALSE(Lotes::ConSuNumero(Cn(), "0", siguiente).has_value());
        EXPECT_EQ(Lotes::FueraDeOrden(Cn(), "0", siguiente, kDia), "");
        EXPECT_FALSE(Lotes::ConSuNumero(Cn(), "0", medio).has_value());
        EXPECT_NE(Lotes::FueraDeOrden(Cn(), "0", medio, kDia), "");
        // The deleted number put back on its own day, between its neighbours'.
        EXPECT_EQ(Lotes::FueraDeOrden(Cn(), "0", medio,
                                      vb::DateAdd("d", (lotes / 2 - 1) * 250 / lotes - 250, kDia)),
                  "");
        const long r = PasosDeMaquina(Cn());
        for (const std::string& plan : PlanesDeLotes(Cn())) {
            EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
            EXPECT_NE(plan.find("USING INDEX"), std::string::npos) << plan;
        }
        return r;
    };
    const long campana = pasos(400);
    EXPECT_EQ(pasos(800), campana);
}

// A lot's place in its type's run is decided by the nearest dated numbers below and above: a number put
// back in the middle of the run, the first and the last numbers, equal days, a stored date with an
// hour, an undated lot an older build left, the lot's own row renumbered, and a type whose stored lots
// an older build left out of order, where the lot must still follow both its neighbours.
TEST_F(MiembrosProduccion, UnLoteSigueElOrdenDeSusVecinosEnSuTipo) {
    const auto F = [](int dia, int mes) { return vb::DateSerial(2023, mes, dia); };
    double id = 0;
    const auto guardar = [&](const char* tipo, const char* numero, const vb::Variant& fecha) {
        Cn().Execute(
            "INSERT INTO Lotes (Id, Numero_Lote, Tipo_Bala, Tren_Desmotado, Fecha_Creacion) VALUES (?, ?, ?, "
            "'1', ?)",
            {vb::Variant(++id), vb::Variant(std::string(numero)), vb::Variant(std::string(tipo)), fecha});
        return id;
    };
    // Type 0 in order (004 and 007 deleted, 008 undated, 009 stored with an hour); type 1's lots were
    // left out of order by an older build (003 before 002, 008 before 006); type 2's cross both.
    guardar("0", "002", vb::Variant(F(1, 10)));
    guardar("0", "003", vb::Variant(F(5, 10)));
    const double cinco = guardar("0", "005", vb::Variant(F(10, 10)));
    guardar("0", "006", vb::Variant(F(12, 10)));
    guardar("0", "008", vb::Variant());
    guardar("0", "009", vb::Variant(Momento(2023, 10, 15, 10, 30, 0)));
    for (const auto& [numero, dia] : std::vector<std::pair<const char*, int>>{
             {"001", 10}, {"002", 20}, {"003", 12}, {"005", 25}, {"006", 28}, {"008", 22}})
        guardar("1", numero, vb::Variant(F(dia, 10)));
    guardar("2", "001", vb::Variant(F(30, 10)));
    guardar("2", "004", vb::Variant(F(1, 9)));
    struct Caso {
        const char* caso;
        const char* tipo;
        const char* numero;
        vb::Fecha dia;
        double propio;
        const char* otro;  // the lot named, empty when the lot is in its run
        bool menor;        // the lot named has the lower number (and a later day)
        vb::Fecha diaOtro;
    };
    const std::vector<Caso> casos = {
        {"puesto de nuevo en su día", "0", "004", F(7, 10), 0, "", false, {}},
        {"el día de su vecino de abajo", "0", "004", F(5, 10), 0, "", false, {}},
        {"el día de su vecino de arriba", "0", "004", F(10, 10), 0, "", false, {}},
        {"antes que su vecino de abajo", "0", "004", F(4, 10), 0, "003", true, F(5, 10)},
        {"después que su vecino de arriba", "0", "004", F(11, 10), 0, "005", false, F(10, 10)},
        {"el primer número en su día", "0", "001", F(1, 10), 0, "", false, {}},
        {"el primer número después del segundo", "0", "001", F(2, 10), 0, "002", false, F(1, 10)},
        {"el siguiente, el día del último con hora", "0", "010", F(15, 10), 0, "", false, {}},
        {"el siguiente, antes del último", "0", "010", F(14, 10), 0, "009", true, F(15, 10)},
        {"el número más alto", "0", "999", F(20, 10), 0, "", false, {}},
        {"pasado el lote sin fecha, en su día", "0", "007", F(13, 10), 0, "", false, {}},
        {"pasado el lote sin fecha, después del siguiente", "0", "007", F(16, 10), 0, "009", false,
         F(15, 10)},
        {"su propia fila no es su vecina", "0", "004", F(11, 10), cinco, "", false, {}},
        {"desordenados: antes que su vecino de abajo", "1", "004", F(11, 10), 0, "003", true, F(12, 10)},
        {"desordenados: después que su vecino de arriba", "1", "004", F(26, 10), 0, "005", false, F(25, 10)},
        {"desordenados: entre sus vecinos", "1", "004", F(15, 10), 0, "", false, {}},
        {"vecinos desordenados: su día más temprano", "1", "007", F(22, 10), 0, "006", true, F(28, 10)},
        {"vecinos desordenados: su día más tardío", "1", "007", F(28, 10), 0, "008", false, F(22, 10)},
    };
    const auto texto = [](vb::Fecha f) { return vb::Format(vb::Variant(f), "dd/mm/yyyy"); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string dicho = Lotes::FueraDeOrden(Cn(), c.tipo, c.numero, c.dia, c.propio);
        if (!*c.otro) {
            EXPECT_EQ(dicho, "");
            continue;
        }
        EXPECT_EQ(dicho, "El lote " + std::string(c.numero) + " del " + texto(c.dia) + " es de un día " +
                             (c.menor ? "anterior" : "posterior") + " al lote " + c.otro +
                             " de su tipo de bala, del " + texto(c.diaOtro) + ", que tiene un número " +
                             (c.menor ? "menor" : "mayor") +
                             ": los números de lote de un tipo de bala siguen el orden de sus fechas. "
                             "Corrija su fecha o su número.");
    }
    // The record class asks it on a save: the lot out of its run is refused in the same words and
    // nothing is written; on its day it is stored.
    Lotes l;
    l.Conexion(Cn());
    const auto anadir = [&](vb::Fecha dia) {
        l.LimpiarCampos();
        l.NumeroLote("004");
        l.TrenDesmotado("1");
        l.TipoBala("0");
        l.FechaCreacion(dia);
        l.Peso(0);
        l.NumeroBalas(0);
        l.Añadir(true);
    };
    EXPECT_TRUE(Lanza([&] { anadir(F(11, 10)); }, ErrorValidacion, "Añadir",
                      Lotes::FueraDeOrden(Cn(), "0", "004", F(11, 10))));
    EXPECT_EQ(Filas("Lotes", "Tipo_Bala = '0' AND Numero_Lote = '004'"), 0);
    anadir(F(7, 10));
    EXPECT_EQ(Filas("Lotes", "Tipo_Bala = '0' AND Numero_Lote = '004'"), 1);
}

// A load may say a bale is not stored; the record class takes that word only for the very bale
// named, of five digits, under the same write lock with nothing written since. Any other case reads
// and refuses the stored number.
TEST_F(MiembrosProduccion, BalaNoGuardadaSoloSeCreeParaEsaBalaYSinEscriturasEntreMedias) {
    struct Caso {
        const char* caso;
        std::string dicha;  // the number the load vouches for (stand 1)
        std::function<void()> entreMedias;
        bool enTransaccion;
        bool creida;  // the stored bale 00012 is not looked for
    };
    Balas o;
    o.Conexion(Cn());
    const std::vector<Caso> casos = {
        {"la misma bala, nada entre medias", "00012", [] {}, true, true},
        {"otra bala", "00013", [] {}, true, false},
        {"sin cinco cifras", "12", [] {}, true, false},
        {"una fila escrita entre medias", "00012",
         [this] {
             Cn().Execute(
                 "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Fecha_Creacion) VALUES (2, '2', '7', "
                 "?)",
                 {vb::Variant(kDia)});
         },
         true, false},
        {"fuera de una transacción", "00012", [] {}, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Cn().Execute("DELETE FROM Balas");
        Cn().Execute(
            "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Fecha_Creacion) VALUES (1, '1', '00012', ?)",
            {vb::Variant(kDia)});
        if (c.enTransaccion) Cn().BeginTrans();
        o.LimpiarCampos();
        o.TrenDesmotado("1");
        o.NumeroBala(c.dicha == "12" ? "12" : "00012");
        o.FechaCreacion(kDia);
        o.NoGuardada("1", c.dicha);
        c.entreMedias();
        const auto e = ErrorDe([&] { o.Añadir(false); });
        EXPECT_EQ(!e.has_value(), c.creida);
        if (e) {
            EXPECT_EQ(e->numero, ErrorFilaDuplicada);
        }
        if (c.enTransaccion) Cn().RollbackTrans();
        // The word is spent: the next insert of the same bale reads again.
        Cn().BeginTrans();
        EXPECT_TRUE(Lanza([&] { o.Añadir(false); }, ErrorFilaDuplicada, "Añadir"));
        Cn().RollbackTrans();
    }
}

// A new bale goes under a stand whose book takes its type: fibre 1 to 5, high-impurity fibre 6, 7 and
// 9, sample remains only 8 (which holds nothing else). A stored bale keeps the place it was given: one of
// type 2 under stand 9, as packages used to store them, can still be written (put in a lot, taken off a
// sheet).
TEST_F(MiembrosProduccion, BalaNuevaVaEnElTrenDeSuTipo) {
    struct Caso {
        const char* tipo;  // nullptr: no type
        const char* tren;
        std::optional<std::string> rechazo;
    };
    const std::string restos =
        "Tren de desmotado no válido: una bala de tipo 2 (RESTOS MUESTRAS) va en el tren 8.";
    const std::string tren8 =
        "Tren de desmotado no válido: el tren 8 es solo de balas de tipo 2 (RESTOS MUESTRAS).";
    const std::string fibra =
        "Tren de desmotado no válido: una bala de tipo 0 (FIBRA) va en los trenes 1 a 5, los del Libro de "
        "Balas de Fibra.";
    const std::string alto =
        "Tren de desmotado no válido: una bala de tipo 1 (FIBRA CON ALTO CONTENIDO EN IMPUREZAS) va en los "
        "trenes 6, 7 y 9, los del Libro de Balas de Fibra con Alto Contenido en Impurezas.";
    const std::vector<Caso> casos = {
        {"2", "8", std::nullopt}, {"2", "9", restos},       {"2", "1", restos},
        {"0", "8", tren8},        {"1", "8", tren8},        {nullptr, "8", tren8},
        {"1", "9", std::nullopt}, {"0", "1", std::nullopt}, {nullptr, "1", std::nullopt},
        {"1", "6", std::nullopt}, {"1", "7", std::nullopt}, {"0", "5", std::nullopt},
        {"1", "2", alto},         {"1", "5", alto},         {"0", "9", fibra},
        {"0", "6", fibra},        {"0", "0", fibra},
    };
    Balas o;
    o.Conexion(Cn());
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo ? c.tipo : "sin tipo") + " en el tren " + c.tren);
        Cn().Execute("DELETE FROM Balas");
        o.LimpiarCampos();
        o.TrenDesmotado(c.tren);
        o.NumeroBala("00001");
        if (c.tipo) o.TipoBala(c.tipo);
        o.FechaCreacion(kDia);
        if (c.rechazo)
            EXPECT_TRUE(Lanza([&] { o.Añadir(true); }, ErrorValidacion, "Añadir", *c.rechazo));
        else
            EXPECT_FALSE(ErrorDe([&] { o.Añadir(true); }).has_value());
        ado::Recordset rs;
        rs.Open("SELECT Count(*) FROM Balas", Cn());
        EXPECT_EQ(vb::CLng(rs.Fields(0).Value()), c.rechazo ? 0 : 1);
        EXPECT_EQ(Cn().NivelTransaccion(), 0);
    }
    EXPECT_FALSE(Balas::TrenConLibro("8"));
    EXPECT_TRUE(Balas::TrenConLibro("9"));

    Cn().Execute("DELETE FROM Balas");
    Cn().Execute(
        "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, Id_Lote, "
        "Id_Hoja_Libro_Balas) VALUES (1, '9', '00001', '2', ?, 0, 7)",
        {vb::Variant(kDia)});
    ASSERT_TRUE(o.LeerPorId(1));
    o.IdHojaLibroBalas(0);
    EXPECT_FALSE(ErrorDe([&] { o.Actualizar(true); }).has_value());
}

// A date the books can take, asked by the record class of every kind of record that carries one, when
// it is added and when its date changes: a day after today, or before the campaign's season, is refused
// in the class's own words; today passes; a change that leaves an old date as it was is not asked.
TEST_F(MiembrosProduccion, UnaFechaQueLosLibrosPuedenTomarEnCadaRegistro) {
    Balas bala;
    Lotes lote;
    ProductosDesmotacion asiento;
    for (ClaseTabla* o : std::initializer_list<ClaseTabla*>{&bala, &lote, &asiento}) o->Conexion(Cn());
    struct Registro {
        const char* tabla;
        const char* columnas;  // of the stored row of Id 1, as SQL writes it, with its date last
        std::function<void(vb::Fecha)> poner;  // the date into the bag
        ClaseTabla* objeto;
        std::function<std::string(vb::Fecha)> motivo;
    };
    const Registro registros[] = {
        {"Balas", "Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion) VALUES (1, '1', '00001', '0', ?)",
         [&](vb::Fecha d) {
             bala.TrenDesmotado("1");
             bala.NumeroBala("00001");
             bala.TipoBala("0");
             bala.FechaCreacion(d);
         },
         &bala, [&](vb::Fecha d) { return Balas::FechaNoAdmitida(Cn(), "1", "00001", d); }},
        {"Lotes",
         "Tren_Desmotado, Numero_Lote, Tipo_Bala, Peso, Numero_Balas, Fecha_Creacion) VALUES (1, '1', '005', "
         "'0', 0, 0, ?)",
         [&](vb::Fecha d) {
             lote.TrenDesmotado("1");
             lote.NumeroLote("005");
             lote.TipoBala("0");
             lote.Peso(0);
             lote.NumeroBalas(0);
             lote.FechaCreacion(d);
         },
         &lote, [&](vb::Fecha d) { return Lotes::FechaNoAdmitida(Cn(), "005", d); }},
        {"Productos_Desmotacion",
         "Numero_Albaran, Entrada_Salida, Tipo_Producto, Produccion, Cantidad, Fecha_Asiento) VALUES (1, "
         "'A', "
         "'E', 'S', 'P', 500, ?)",
         [&](vb::Fecha d) {
             asiento.NumeroAlbaran("A");
             asiento.EntradaSalida("E");
             asiento.TipoProducto("S");
             asiento.Produccion("P");
             asiento.Cantidad(500);
             asiento.FechaAsiento(d);
         },
         &asiento, [&](vb::Fecha d) { return ProductosDesmotacion::FechaNoAdmitida(Cn(), d); }},
    };
    const std::pair<vb::Fecha, const char*> dias[] = {
        {vb::DateSerial(2023, 10, 16), "posterior a hoy"},
        {vb::DateSerial(2023, 8, 31), "anterior a la campaña 2023"},
        {kDia, nullptr}};
    for (const Registro& r : registros)
        for (const auto& [dia, razon] : dias)
            for (const bool cambio : {false, true}) {
                SCOPED_TRACE(std::string(r.tabla) + " " + vb::Format(vb::Variant(dia), "dd/mm/yyyy") +
                             (cambio ? " / Actualizar" : " / Añadir"));
                Cn().Execute(std::string("DELETE FROM ") + r.tabla);
                const std::string motivo = r.motivo(dia);
                EXPECT_EQ(motivo.empty(), razon == nullptr) << motivo;
                if (razon) {
                    EXPECT_NE(motivo.find(razon), std::string::npos) << motivo;
                }
                const auto guardar = [&] {
                    if (cambio) {
                        Cn().Execute(std::string("INSERT INTO ") + r.tabla + " (Id, " + r.columnas,
                                     {vb::Variant(vb::DateSerial(2023, 10, 12))});
                        ASSERT_TRUE(r.objeto->LeerPorId(1));
                        r.poner(dia);
                        r.objeto->Actualizar(true);
                    } else {
                        r.objeto->LimpiarCampos();
                        r.poner(dia);
                        r.objeto->Añadir(true);
                    }
                };
                if (razon)
                    EXPECT_TRUE(Lanza(guardar, ErrorValidacion, cambio ? "Actualizar" : "Añadir", motivo));
                else
                    EXPECT_FALSE(ErrorDe(guardar).has_value());
                EXPECT_EQ(Filas(r.tabla), razon && !cambio ? 0 : 1);
                EXPECT_EQ(Cn().NivelTransaccion(), 0);
            }
    // A stored bale of a day no book takes any more keeps it through a change of something else.
    Cn().Execute("DELETE FROM Balas");
    Cn().Execute(
        "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, Peso_Neto) VALUES "
        "(1, '1', '00001', '0', ?, 200)",
        {vb::Variant(vb::DateSerial(2023, 8, 31))});
    ASSERT_TRUE(bala.LeerPorId(1));
    bala.PesoNeto(210);
    EXPECT_FALSE(ErrorDe([&] { bala.Actualizar(true); }).has_value());
}

// A sheet puts its run on itself in one statement: exactly the stand's five-digit numbers of the run,
// each stamped as a change of that bale by Actualizar would stamp it; a run with a bale missing or
// already on a sheet raises and leaves every bale as it was.
TEST_F(MiembrosProduccion, UnaHojaPoneSuTramoEnUnaSentenciaYLoSellaComoActualizar) {
    // Stand 1's 00001-00003 and 00005, a "0002" of another form that sorts inside the run's text
    // range, and stand 2's 00002.
    const auto llenar = [&] {
        Cn().Execute("DELETE FROM Balas");
        const std::vector<std::tuple<int, const char*, const char*>> balas = {
            {1, "1", "00001"}, {2, "1", "00002"}, {3, "1", "00003"},
            {5, "1", "00005"}, {6, "1", "0002"},  {7, "2", "00002"}};
        for (const auto& [id, tren, numero] : balas)
            Cn().Execute(
                "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, Peso_Neto, "
                "Id_Hoja_Libro_Balas, Usuario) VALUES (?, ?, ?, '0', ?, 200, 0, 1)",
                {vb::Variant(double(id)), vb::Variant(std::string(tren)), vb::Variant(std::string(numero)),
                 vb::Variant(kDia)});
    };
    // Each bale as SQL stores it: its sheet, user and stamp with their storage classes.
    const auto guardadas = [&] {
        std::vector<std::string> filas;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(Cn().Nativo(),
                           "SELECT Id || '|' || typeof(Id_Hoja_Libro_Balas) || ':' || Id_Hoja_Libro_Balas || "
                           "'|' || typeof(Usuario) || ':' || Usuario || '|' || typeof(Fecha_Modificacion) || "
                           "':' || IFNULL(Fecha_Modificacion, '') FROM Balas ORDER BY Id",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            filas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return filas;
    };
    Reloj().Fijar(Momento(2023, 10, 15, 11, 20, 30));
    Balas o;
    o.Conexion(Cn());
    o.UsuarioClase(4);

    // The same change through Actualizar, bale by bale: what the one statement must leave.
    llenar();
    for (double id : {1.0, 2.0, 3.0}) {
        ASSERT_TRUE(o.LeerPorId(id));
        o.IdHojaLibroBalas(9);
        o.Actualizar(true);
    }
    const std::vector<std::string> esperadas = guardadas();
    ASSERT_NE(esperadas[0].find("integer:4|"), std::string::npos) << esperadas[0];

    llenar();
    o.PonerEnHoja("1", 1, 3, 9);
    EXPECT_EQ(guardadas(), esperadas);
    EXPECT_EQ(Cn().NivelTransaccion(), 0);

    struct Caso {
        const char* nombre;
        long primera, ultima;
        const char* antes;  // run on the filled bales first
    };
    const Caso casos[] = {
        {"una bala del tramo falta", 3, 5, ""},
        {"una bala del tramo ya está en una hoja", 1, 3,
         "UPDATE Balas SET Id_Hoja_Libro_Balas = 8 WHERE Id = 2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        llenar();
        if (*c.antes) Cn().Execute(c.antes);
        const std::vector<std::string> antes = guardadas();
        const auto error = ErrorDe([&] { o.PonerEnHoja("1", c.primera, c.ultima, 9); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->numero, 219);
        EXPECT_EQ(guardadas(), antes);
        EXPECT_EQ(Cn().NivelTransaccion(), 0);
    }
}

// A lot takes bales of its own type: putting a bale in a lot of the other type is refused by the
// record class, whatever path sets its lot.
TEST_F(MiembrosProduccion, UnLoteSoloTomaBalasDeSuTipo) {
    Balas bala;
    bala.Conexion(Cn());
    for (const auto& [tipoLote, tren, tipoBala, admitida] :
         std::initializer_list<std::tuple<const char*, const char*, const char*, bool>>{
             {"0", "9", "1", false}, {"1", "1", "0", false}, {"0", "1", "0", true}, {"1", "9", "1", true}}) {
        SCOPED_TRACE(std::string("lote ") + tipoLote + ", bala " + tipoBala);
        Cn().Execute("DELETE FROM Balas");
        Cn().Execute("DELETE FROM Lotes");
        Cn().Execute(
            "INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, "
            "Numero_Balas) VALUES (5, '1', '001', ?, ?, 0, 0)",
            {vb::Variant(std::string(tipoLote)), vb::Variant(kDia)});
        Cn().Execute(
            "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, Id_Lote) "
            "VALUES (1, ?, '00001', ?, ?, 0)",
            {vb::Variant(std::string(tren)), vb::Variant(std::string(tipoBala)), vb::Variant(kDia)});
        ASSERT_TRUE(bala.LeerPorId(1));
        bala.IdLote(5);
        const auto poner = [&] { bala.Actualizar(true); };
        if (admitida) {
            EXPECT_FALSE(ErrorDe(poner).has_value());
            continue;
        }
        const std::string motivo =
            Balas::TipoNoAdmitidoEnLote(std::string("01") + tren + "00001", tipoBala, tipoLote);
        EXPECT_TRUE(Lanza(poner, ErrorValidacion, "Actualizar", motivo));
        EXPECT_EQ(Filas("Balas", "Id_Lote = 0"), 1);
    }
}

}  // namespace
}  // namespace pruebas_datos
