// The day every record class the books take by date declares: each refuses, when a row is added and
// when its day changes, a day after today or before the campaign's season, in its own words, and
// takes the season's first day, today and (once it has come) the season's last day.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AyudaDatos.h"
#include "ado/Transaccion.h"
#include "datos/Balas.h"
#include "datos/CierreDelDia.h"
#include "datos/ConfiguracionReglas.h"
#include "datos/ContabilidadAlgodon.h"
#include "datos/Entregas.h"
#include "datos/HojasLibroBalas.h"
#include "datos/LibroContabilidadAlgodon.h"
#include "datos/LibroProductosDesmotacion.h"
#include "datos/Lotes.h"
#include "datos/ProductosDesmotacion.h"
#include "datos/RelacionDeEntradas.h"
#include "vb/Formato.h"

namespace pruebas_datos {
namespace {

using namespace vexadat;

// A record class with a day: a new object of it, the bag of a valid row but its day, and the day set.
struct ClaseConDia {
    // Goes into the tests' SQL as an identifier and, through Nombre, into the test names, so it
    // must be unique and hold just letters, digits and underscores.
    const char* tabla;
    const char* que;  // how its refusals begin
    // Gives a fresh object at each call, so no bag passes from one round to the next.
    std::function<std::unique_ptr<ClaseTabla>()> nuevo;
    std::function<void(ClaseTabla&)> llenar;
    std::function<void(ClaseTabla&, vb::Fecha)> dia;
};

// Turns functions written for a concrete C into functions on ClaseTabla, so that one vector can
// hold every class. The static_cast checks nothing at run time: llenar and dia must receive an
// object made by the nuevo of the same entry. C has to be named in the call, as it cannot be
// deduced from a lambda.
template <class C>
ClaseConDia Clase(const char* tabla, const char* que, std::function<void(C&)> llenar,
                  std::function<void(C&, vb::Fecha)> dia) {
    return {tabla, que, [] { return std::make_unique<C>(); },
            [llenar](ClaseTabla& o) { llenar(static_cast<C&>(o)); },
            [dia](ClaseTabla& o, vb::Fecha d) { dia(static_cast<C&>(o), d); }};
}

// gtest finds this by argument lookup and prints the table's name for a parameter instead of a
// dump of its bytes.
void PrintTo(const ClaseConDia& c, std::ostream* os) {
    *os << c.tabla;
}

// One entry per class; adding an entry is enough for the three tests below to run on it. The list
// is built on the first call and kept, so it does not depend on the initialization order of other
// globals.
const std::vector<ClaseConDia>& ClasesConDia() {
    static const std::vector<ClaseConDia> clases = {
        Clase<ContabilidadAlgodon>(
            "Contabilidad_Algodon", "El asiento de algodón sin desmotar",
            [](ContabilidadAlgodon& o) {
                o.EntradaSalida("E");
                o.Concepto("EXISTENCIAS INICIALES");
                o.Cantidad(1000);
                o.IdLibroContabilidad(0);
                o.IdRelacionEntrada(0);
            },
            [](ContabilidadAlgodon& o, vb::Fecha d) { o.FechaAsiento(d); }),
        Clase<LibroContabilidadAlgodon>(
            "Libro_Contabilidad_Algodon",
            "La hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar",
            [](LibroContabilidadAlgodon& o) {
                o.NumeroHoja("0001");
                o.TotalHojaEntradas(1000);
                o.TotalHojaSalidas(0);
                o.NumeroPaqueteSSCC(0);
            },
            [](LibroContabilidadAlgodon& o, vb::Fecha d) { o.Fecha(d); }),
        Clase<HojasLibroBalas>(
            "Hojas_Libro_Balas", "La hoja del Libro de Balas",
            [](HojasLibroBalas& o) {
                o.NumeroHoja("0001");
                o.TrenDesmotado("1");
                o.PesoHoja(200);
                o.NumeroBalasHoja(1);
            },
            [](HojasLibroBalas& o, vb::Fecha d) { o.FechaCreacion(d); }),
        Clase<LibroProductosDesmotacion>(
            "Libro_Productos_Desmotacion", "La hoja del Libro de Productos de Desmotación",
            [](LibroProductosDesmotacion& o) {
                o.NumeroHoja("0001");
                o.TipoProducto("S");
                o.TotalHojaEntradas(500);
                o.TotalHojaSalidas(0);
                o.IdPersonalDesmotadora(29635200000);
            },
            [](LibroProductosDesmotacion& o, vb::Fecha d) { o.Fecha(d); }),
        Clase<RelacionDeEntradas>(
            "Relacion_De_Entradas", "La hoja del Libro de Registro de Entradas",
            [](RelacionDeEntradas& o) {
                o.NumeroRelacion("0001");
                o.CodigoCentroRecepcion("00");
                o.NumeroEntregas(1);
            },
            [](RelacionDeEntradas& o, vb::Fecha d) { o.FechaRelacion(d); }),
        Clase<CierreDelDia>(
            "Cierre_del_Dia", "El Cierre del Día", [](CierreDelDia& o) { o.NumeroPaqueteSSCC(0); },
            [](CierreDelDia& o, vb::Fecha d) { o.FechaCierre(vb::Variant(d)); }),
        Clase<Entregas>(
            "Entregas", "La entrega 01000001",
            [](Entregas& o) {
                o.CodigoCentroRecepcion("00");
                o.NumeroEntrega("000001");
                o.IdTerceroTransportista(29635200100);
                o.IdRelacionEntrada(0);
                // The three weights agree with each other: 15000 gross less 2500 tare leaves 12500
                // net.
                o.PesoBruto(15000);
                o.TaraVehiculo(2500);
                o.PesoNeto(12500);
                o.TipoEntrega("A");
                o.TipoEmbalaje("R");
                o.MatriculaVehiculo("1234BCD");
                o.BoletaAnulada(false);
            },
            [](Entregas& o, vb::Fecha d) { o.FechaRecepcion(d); }),
        Clase<Balas>(
            "Balas", "La bala 01100001",
            [](Balas& o) {
                o.TrenDesmotado("1");
                // The refusal names the bale by what the bag holds: the expected "La bala
                // 01100001" ends in this number, so the two change together.
                o.NumeroBala("00001");
                o.TipoBala("0");
            },
            [](Balas& o, vb::Fecha d) { o.FechaCreacion(d); }),
        Clase<Lotes>(
            "Lotes", "El lote 005",
            [](Lotes& o) {
                o.TrenDesmotado("1");
                // The same text appears in the expected "El lote 005".
                o.NumeroLote("005");
                o.TipoBala("0");
                o.Peso(0);
                o.NumeroBalas(0);
            },
            [](Lotes& o, vb::Fecha d) { o.FechaCreacion(d); }),
        Clase<ProductosDesmotacion>(
            "Productos_Desmotacion", "El asiento de productos",
            [](ProductosDesmotacion& o) {
                o.NumeroAlbaran("A");
                o.EntradaSalida("E");
                o.TipoProducto("S");
                o.Produccion("P");
                o.Cantidad(500);
            },
            [](ProductosDesmotacion& o, vb::Fecha d) { o.FechaAsiento(d); }),
    };
    return clases;
}

class DiaDeLosLibros : public ConBaseDatos, public ::testing::WithParamInterface<ClaseConDia> {
protected:
    // Leaves the bag for the caller to fill, with llenar or with LeerPorId.
    std::unique_ptr<ClaseTabla> Objeto() {
        auto o = GetParam().nuevo();
        o->Conexion(Cn());
        return o;
    }
    // A row of the class dated `dia`, stored as an older build could leave it, and its Id.
    double Guardada(vb::Fecha dia) {
        // Inserts through the class on a day the rule takes and then rewrites the day by plain
        // SQL, because Añadir would refuse some of the days asked for. The clock must stand on or
        // after 12/10/2023 and the campaign must be 2023, or the insert itself is refused.
        const auto o = Objeto();
        o->LimpiarCampos();
        GetParam().llenar(*o);
        GetParam().dia(*o, vb::DateSerial(2023, 10, 12));
        o->Añadir(true);
        ado::Recordset rs;
        // The largest Id is the row just added because the callers empty the table first.
        rs.Open(std::string("SELECT max(Id) FROM ") + GetParam().tabla, Cn());
        const double id = vb::CDbl(rs.Fields(0).Value());
        // The table and column names are joined into the text, as identifiers cannot be bound; the
        // day and the Id are bound. No other column changes, the stamps included.
        Cn().Execute(
            std::string("UPDATE ") + GetParam().tabla + " SET " + o->ColumnaDia() + " = ? WHERE Id = ?",
            {vb::Variant(dia), vb::Variant(id)});
        return id;
    }
    // The new object serves just to tell the name of the day's column, so no connection is given
    // to it.
    vb::Variant DiaGuardado(double id) {
        return Columna(GetParam().tabla, GetParam().nuevo()->ColumnaDia(), id);
    }
};

std::string Nombre(const ::testing::TestParamInfo<ClaseConDia>& info) {
    return info.param.tabla;
}

// Writes a day as the refusals do, so the expected messages can be built with it.
std::string Texto(vb::Fecha d) {
    return vb::Format(vb::Variant(d), "dd/mm/yyyy");
}

// Each day, with today as the clock shows it: the reason a refusal gives, none when it is taken.
struct DiaCaso {
    // The clock is set to ten in the morning of hoy, while dia is a bare date.
    vb::Fecha hoy, dia;
    const char* razon;
};
// Both edges of the season and of today. With the clock on 15/10/2023, 31/08 is one day early,
// 01/09 is taken, 15/10 is today and 16/10 is one day late. The last row moves the clock to
// 01/03/2024, because 29/02/2024 would otherwise be refused as later than today.
const DiaCaso kDias[] = {
    {vb::DateSerial(2023, 10, 15), vb::DateSerial(2023, 8, 31), "campaña 2023"},
    {vb::DateSerial(2023, 10, 15), vb::DateSerial(2023, 9, 1), nullptr},
    {vb::DateSerial(2023, 10, 15), vb::DateSerial(2023, 10, 15), nullptr},
    {vb::DateSerial(2023, 10, 15), vb::DateSerial(2023, 10, 16), "posterior a hoy, 15/10/2023"},
    {vb::DateSerial(2024, 3, 1), vb::DateSerial(2024, 2, 29), nullptr},
};

// Ten rounds for each class: five days, each by adding and by changing. The rule is first asked
// directly, and its answer is then the exact text expected from the save, so the two cannot drift
// apart.
TEST_P(DiaDeLosLibros, CadaAltaYCadaCambioDeDiaPreguntanLaRegla) {
    for (const DiaCaso& c : kDias)
        for (const bool cambio : {false, true}) {
            SCOPED_TRACE(Texto(c.dia) + (cambio ? " / Actualizar" : " / Añadir"));
            // Both the row counts below and the max(Id) in Guardada rely on an empty table.
            Cn().Execute(std::string("DELETE FROM ") + GetParam().tabla);
            // The previous round may have left the clock on another day; the starting row is
            // stored under this one, and the clock moves to the round's own day afterwards.
            Reloj().Fijar(Momento(2023, 10, 15, 10, 0, 0));
            const double id = cambio ? Guardada(vb::DateSerial(2023, 10, 12)) : 0;
            // A date's serial counts days with the time as a fraction, so adding the serial of
            // 10:00 gives the same day at ten.
            Reloj().Fijar(vb::Fecha(c.hoy.serial + vb::TimeSerial(10, 0, 0).serial));
            const auto o = Objeto();
            o->LimpiarCampos();
            GetParam().llenar(*o);  // the rule may name the row by what it holds
            const std::string motivo = o->DiaNoAdmitido(Cn(), c.dia);
            if (c.razon) {
                // rfind with position 0 tests the beginning of the text, for example "La bala
                // 01100001 del 31/08/2023 ". The final space makes sure the date ends there.
                EXPECT_EQ(motivo.rfind(std::string(GetParam().que) + " del " + Texto(c.dia) + " ", 0), 0u)
                    << motivo;
                EXPECT_NE(motivo.find(c.razon), std::string::npos) << motivo;
            } else {
                EXPECT_EQ(motivo, "");
            }
            // A change starts from the stored row, so the day is the one thing set anew; an
            // addition starts from a cleared and refilled bag. The ASSERT leaves just this lambda,
            // without throwing, so a failed read also shows in the checks after it.
            const auto guardar = [&] {
                if (cambio) {
                    ASSERT_TRUE(o->LeerPorId(id));
                } else {
                    o->LimpiarCampos();
                    GetParam().llenar(*o);
                }
                GetParam().dia(*o, c.dia);
                if (cambio)
                    o->Actualizar(true);
                else
                    o->Añadir(true);
            };
            if (c.razon)
                EXPECT_TRUE(Lanza(guardar, ErrorValidacion, cambio ? "Actualizar" : "Añadir", motivo));
            else
                EXPECT_FALSE(ErrorDe(guardar).has_value());
            // A refused addition leaves the table empty; in the other three outcomes there is one
            // row.
            EXPECT_EQ(Filas(GetParam().tabla), c.razon && !cambio ? 0 : 1);
            if (cambio) {
                // DateValue drops any time of day before comparing. A refused change must leave
                // the 12/10/2023 the row was stored with.
                EXPECT_EQ(vb::DateValue(vb::CDate(DiaGuardado(id))),
                          c.razon ? vb::DateSerial(2023, 10, 12) : c.dia);
            }
            // The save opened its own transaction and must have closed it on refusal too.
            EXPECT_EQ(Cn().NivelTransaccion(), 0);
        }
}

// A row an older build stored on a day no book takes is still changed in what else it holds, and its
// way out, a day the books take, is open.
TEST_P(DiaDeLosLibros, UnaFilaGuardadaFueraDeLaTemporadaSeCambiaYSeLlevaAUnDiaAdmitido) {
    // One day on each side of what is taken, with the fixture's clock at 15/10/2023: before the
    // season, and tomorrow.
    for (const vb::Fecha fuera : {vb::DateSerial(2023, 8, 31), vb::DateSerial(2023, 10, 16)}) {
        SCOPED_TRACE(Texto(fuera));
        Cn().Execute(std::string("DELETE FROM ") + GetParam().tabla);
        const double id = Guardada(fuera);
        const auto o = Objeto();
        ASSERT_TRUE(o->LeerPorId(id));
        // The day goes back as it was read, so the rule must not refuse it; asking about each
        // saved day instead of each changed day would lock these rows.
        EXPECT_FALSE(ErrorDe([&] { o->Actualizar(true); }).has_value());
        ASSERT_TRUE(o->LeerPorId(id));
        GetParam().dia(*o, vb::DateSerial(2023, 10, 14));
        EXPECT_FALSE(ErrorDe([&] { o->Actualizar(true); }).has_value());
        EXPECT_EQ(vb::DateValue(vb::CDate(DiaGuardado(id))), vb::DateSerial(2023, 10, 14));
    }
}

// A load fixes the configuration for the rules it asks under its write lock, and only there: once its
// transaction ends, in another one, and where nothing was fixed, each class's rule reads the campaign
// the file holds now.
TEST_P(DiaDeLosLibros, LaCampanaQueFijaUnaCargaSoloValeEnSuTransaccion) {
    Reloj().Fijar(Momento(2023, 10, 15, 10, 0, 0));
    const vb::Fecha dia = vb::DateSerial(2023, 10, 1);  // in the 2023 season, before the 2024 one
    // Plain SQL without WHERE: every row of the configuration takes the campaign, past any class
    // that might hold a copy.
    const auto campana = [&](const char* c) {
        Cn().Execute("UPDATE Configuracion_VEXA_Desmotadora SET Campaña = ?", {vb::Variant(std::string(c))});
    };
    const auto o = Objeto();
    o->LimpiarCampos();
    GetParam().llenar(*o);
    {
        ado::Transaccion carga(Cn());
        // Stays in scope to the end of the block, beyond Confirmar, which shows that the
        // transaction's end, not this object's, ends the fixing.
        const ConfiguracionFijada fijada(Cn());
        EXPECT_EQ(o->DiaNoAdmitido(Cn(), dia), "");
        carga.Confirmar();
        campana("2024");
        // 01/10/2023 falls before the 2024 season, so a refusal proves the new campaign was read.
        EXPECT_NE(o->DiaNoAdmitido(Cn(), dia).find("campaña 2024"), std::string::npos);
        // A new transaction on the same connection must not bring the fixed campaign back to life.
        ado::Transaccion otra(Cn());
        EXPECT_NE(o->DiaNoAdmitido(Cn(), dia).find("campaña 2024"), std::string::npos);
    }
    // Built with 2024 in the file and outside the transactions above. Had it kept that campaign,
    // the day would still be refused after the change to 2023.
    const ConfiguracionFijada fuera(Cn());
    campana("2023");
    EXPECT_EQ(o->DiaNoAdmitido(Cn(), dia), "");
}

// The table's name closes each test's name, as in CadaClase/DiaDeLosLibros, the test, then Balas,
// so one class can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(CadaClase, DiaDeLosLibros, ::testing::ValuesIn(ClasesConDia()), Nombre);

}  // namespace
}  // namespace pruebas_datos
