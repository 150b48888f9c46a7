// Record classes of reception, entry register, raw-cotton books, day closes and package counters:
// what each adds to the machinery (its columns, rules and own members).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AyudaDatos.h"
#include "CasosClases.h"
#include "datos/CierreDelDia.h"
#include "datos/ContabilidadAlgodon.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/CultivadoresSinSol.h"
#include "datos/Entregas.h"
#include "datos/LibroContabilidadAlgodon.h"
#include "datos/Paquetes.h"
#include "datos/RelacionDeEntradas.h"

namespace pruebas_datos {
namespace {

using namespace vexadat;

// The RelacionDeEntradas round trip expects the creation stamp, which its fill function never
// sets, to fall on this day. The constant is therefore tied to the clock the tests run under and
// can't be changed alone.
const vb::Fecha kDia = vb::DateSerial(2023, 10, 15);
// Ids are doubles because they don't fit in 32 bits. Whole numbers of this size are still exact in
// a double, so the tests can compare them with EXPECT_EQ.
constexpr double kTercero = 29635200000;
constexpr double kOtroTercero = 29635200100;
constexpr double kEntrega = 29635200200;

// The number of the error `f` raises; 0 when it raises none.
long NumeroDeError(const std::function<void()>& f) {
    // An error numbered 0 would look the same as no error, so callers compare the result with a
    // specific non-zero number, which also proves that something was raised.
    const auto e = ErrorDe(f);
    return e ? e->numero : 0;
}

// ---------------------------------------------------------------------------------------------
// One insert, read, update and delete of every class.

class ViajeRedondoRecepcion : public ConBaseDatos, public ::testing::WithParamInterface<ViajeRedondo> {};

// The body is the same for every class. What differs travels in the parameter, so a new class
// needs an entry in the table below and no new test.
TEST_P(ViajeRedondoRecepcion, AnadirLeerActualizarBorrar) {
    GetParam().recorrer(Cn());
}

// Each entry carries four functions, in order: fill a new record, check it once stored and read,
// change it, and check the change. Values expected in a check but not set in the fill show what
// the class or the table supplies by itself.
const std::vector<ViajeRedondo> kViajesRecepcion = {
    Viaje<Entregas>(
        "Entregas", "Leer Lista.",
        [](Entregas& o) {
            // The number, plate, net weight, date and time checked below are not set here, so they
            // come from this shared helper. Changing its values breaks those checks.
            LlenarEntrega(o);
            o.Humedad(8.5);
            o.EntregaMultiple(true);
            o.BoletaAnulada(false);
        },
        [](Entregas& o) {
            // The number is text and must keep its leading zeros; reading it as a number would
            // give 12.
            EXPECT_EQ(o.NumeroEntrega(), "000012");
            EXPECT_EQ(o.MatriculaVehiculo(), "1234BCD");
            EXPECT_EQ(o.PesoNeto(), 12500);
            EXPECT_EQ(o.FechaRecepcion(), kDia);
            // A time of day alone survives the date column.
            EXPECT_EQ(vb::Hour(o.HoraRecepcion()), 10);
            EXPECT_EQ(vb::Minute(o.HoraRecepcion()), 30);
            EXPECT_DOUBLE_EQ(o.Humedad(), 8.5);
            EXPECT_TRUE(o.EntregaMultiple());
            EXPECT_FALSE(o.Plasticos());
            EXPECT_EQ(o.Color(), "");
            // A new row has a creation stamp and a Null modification stamp. The last check of this
            // entry expects the second stamp to be filled, although the change function never
            // touches it, so the update itself must write it.
            EXPECT_FALSE(o.FechaAlta().esNull());
            EXPECT_TRUE(o.FechaModificacion().esNull());
        },
        [](Entregas& o) {
            o.IdRelacionEntrada(kTercero);
            o.NumeroPaqueteSSCC(12);
        },
        [](Entregas& o) {
            EXPECT_EQ(o.IdRelacionEntrada(), kTercero);
            EXPECT_EQ(o.NumeroPaqueteSSCC(), 12);
            EXPECT_FALSE(o.FechaModificacion().esNull());
        }),
    Viaje<CultivadoresEntregas>(
        "CultivadoresEntregas", "Leer Lista.",
        [](CultivadoresEntregas& o) {
            o.IdEntrega(kEntrega);
            o.IdTerceroCultivador(kTercero);
            o.Comunidad("01");
            o.PesoNeto(6000);
            o.Contrato1("01000001");
            // The contract kilos equal the net weight of 6000. With any other figure the contract
            // rule would refuse the row and the trip would stop at the insert.
            o.KilosContrato1(6000);
            o.NumeroSolicitudPagoUnico("");
        },
        [](CultivadoresEntregas& o) {
            EXPECT_EQ(o.IdEntrega(), kEntrega);
            EXPECT_EQ(o.Comunidad(), "01");
            EXPECT_EQ(o.Contrato1(), "01000001");
            // The second contract was never set. After a read it comes back as empty text and the
            // getter does not fail.
            EXPECT_EQ(o.Contrato2(), "");
            EXPECT_EQ(o.NumeroSolicitudPagoUnico(), "");
            // The flag is independent of the request number: the request is empty here and the
            // flag, never set, still reads false.
            EXPECT_FALSE(o.CultivadorSinSolicitud());
        },
        [](CultivadoresEntregas& o) { o.NumeroSolicitudPagoUnico("12345678901"); },
        [](CultivadoresEntregas& o) { EXPECT_EQ(o.NumeroSolicitudPagoUnico(), "12345678901"); }),
    Viaje<CultivadoresSinSol>(
        "CultivadoresSinSol", "Leer Lista.",
        [](CultivadoresSinSol& o) {
            o.IdTercero(kTercero);
            o.IdFirmante(kOtroTercero);
            o.IdEntrega(kEntrega);
            // The date of this class is text, so it is compared letter by letter in day/month/year
            // form and not as a date value.
            o.Fecha("15/10/2023");
            o.Orden("1");
        },
        [](CultivadoresSinSol& o) {
            EXPECT_EQ(o.IdFirmante(), kOtroTercero);
            EXPECT_EQ(o.Fecha(), "15/10/2023");
            EXPECT_EQ(o.Orden(), "1");
        },
        [](CultivadoresSinSol& o) { o.Orden("2"); },
        [](CultivadoresSinSol& o) { EXPECT_EQ(o.Orden(), "2"); }),
    Viaje<RelacionDeEntradas>(
        "RelacionDeEntradas", "Leer Lista.",
        [](RelacionDeEntradas& o) {
            o.NumeroRelacion("0002");
            o.CodigoCentroRecepcion("00");
            o.FechaRelacion(kDia);
            o.NumeroEntregas(3);
            o.PesoTotal(36000);
            o.IdTerceroDesmotadora(kTercero);
            o.NumeroPaquete(0);
        },
        [](RelacionDeEntradas& o) {
            EXPECT_EQ(o.NumeroRelacion(), "0002");
            EXPECT_EQ(o.FechaRelacion(), kDia);
            EXPECT_EQ(o.PesoTotal(), 36000);
            // An id that was never set reads back as 0, not as an error.
            EXPECT_EQ(o.IdTerceroControlador(), 0.0);
            // The stamp may carry a time of day, so DateValue cuts it down to the date before
            // comparing.
            EXPECT_EQ(vb::DateValue(o.FechaAlta()), kDia);
        },
        [](RelacionDeEntradas& o) { o.NumeroPaqueteSSCC(12); },
        [](RelacionDeEntradas& o) { EXPECT_EQ(o.NumeroPaqueteSSCC(), 12); }),
    Viaje<ContabilidadAlgodon>(
        "ContabilidadAlgodon", "Leer Lista.",
        [](ContabilidadAlgodon& o) {
            o.FechaAsiento(kDia);
            o.EntradaSalida("E");
            o.Concepto("Libro Registro Entradas Nº : 010002");
            o.Cantidad(36000);
        },
        [](ContabilidadAlgodon& o) {
            EXPECT_EQ(o.Concepto(), "Libro Registro Entradas Nº : 010002");
            EXPECT_EQ(o.Cantidad(), 36000);
            // Never set: stored as 0, "not booked" and "entered by hand".
            EXPECT_EQ(o.IdLibroContabilidad(), 0.0);
            EXPECT_EQ(o.IdRelacionEntrada(), 0.0);
        },
        [](ContabilidadAlgodon& o) { o.IdLibroContabilidad(kTercero); },
        [](ContabilidadAlgodon& o) { EXPECT_EQ(o.IdLibroContabilidad(), kTercero); }),
    Viaje<LibroContabilidadAlgodon>(
        "LibroContabilidadAlgodon", "Leer Lista.",
        [](LibroContabilidadAlgodon& o) {
            o.Fecha(kDia);
            o.NumeroHoja("0001");
            o.TotalHojaEntradas(36000);
            o.TotalHojaSalidas(1200);
            o.AcumuladoAnteriorEntradas(0);
            o.AcumuladoAnteriorSalidas(500);
            // Negative stock is a legal value and must come back with its sign.
            o.Existencias(-500);
            o.IdPersonalDesmotadora(kTercero);
        },
        [](LibroContabilidadAlgodon& o) {
            EXPECT_EQ(o.NumeroHoja(), "0001");
            EXPECT_EQ(o.Existencias(), -500);
            EXPECT_EQ(o.NumeroPaqueteSSCC(), 0);
        },
        [](LibroContabilidadAlgodon& o) { o.NumeroPaqueteSSCC(12); },
        [](LibroContabilidadAlgodon& o) { EXPECT_EQ(o.NumeroPaqueteSSCC(), 12); }),
    Viaje<CierreDelDia>(
        "CierreDelDia", "LeerLista",
        [](CierreDelDia& o) {
            // The closing date goes in and out as a Variant, which is why the check converts it
            // with CDate before comparing.
            o.FechaCierre(vb::Variant(vb::DateSerial(2023, 10, 14)));
            o.NumeroPaqueteSSCC(0);
        },
        [](CierreDelDia& o) {
            EXPECT_EQ(vb::CDate(o.FechaCierre()), vb::DateSerial(2023, 10, 14));
            EXPECT_EQ(o.IdAyuda(), 0.0);
            EXPECT_TRUE(o.FechaModificacion().esNull());
        },
        [](CierreDelDia& o) { o.NumeroPaqueteSSCC(12); },
        [](CierreDelDia& o) { EXPECT_EQ(o.NumeroPaqueteSSCC(), 12); }),
    Viaje<Paquetes>(
        "Paquetes", "LeerLista",
        [](Paquetes& o) {
            // The table already holds counters of its own, such as type 01, which a later test
            // reads. This entry uses another type for its row.
            o.TipoPaquete("99");
            o.Exportacion(true);
            o.NumeroPaquete("00000");
            o.DescripcionPaquete("PAQUETE DE PRUEBA");
            o.FechaEmisionPaquete(vb::Variant(kDia));
        },
        [](Paquetes& o) {
            EXPECT_EQ(o.TipoPaquete(), "99");
            EXPECT_TRUE(o.Exportacion());
            // The number keeps five digits both ways: "00000" stays as it is, and the "13" given
            // in the change below is read back as "00013".
            EXPECT_EQ(o.NumeroPaquete(), "00000");
            EXPECT_EQ(vb::CDate(o.FechaEmisionPaquete()), kDia);
        },
        [](Paquetes& o) { o.NumeroPaquete("13"); },
        [](Paquetes& o) { EXPECT_EQ(o.NumeroPaquete(), "00013"); }),
};

// NombreViaje builds the name of each test instance from its parameter, so a failure shows which
// class broke.
INSTANTIATE_TEST_SUITE_P(Clases, ViajeRedondoRecepcion, ::testing::ValuesIn(kViajesRecepcion), NombreViaje);

// ---------------------------------------------------------------------------------------------
// Validation rules, first failing rule of each bag.

// A delivery that passes every rule; each case spoils one thing.
void EntregaCompleta(Entregas& o) {
    // Reception date and net weight are left out on purpose of no rule: the case "Entregas
    // completa" passes without them. A new required field must be added here, or the cases that
    // expect no message will fail.
    o.CodigoCentroRecepcion("00");
    o.NumeroEntrega("000012");
    o.IdTerceroTransportista(kOtroTercero);
    o.BoletaAnulada(false);
    o.PesoBruto(15000);
    o.TipoEntrega("A");
    o.TipoEmbalaje("R");
    o.MatriculaVehiculo("1234BCD");
}

// The third value is the expected outcome: nullopt means the bag is valid, a text is the exact
// message of the first rule that fails, and an empty text means the bag is refused without any
// message.
const std::vector<CasoRegla> kReglasRecepcion = {
    // Entregas: required texts do not fire on absent entries, so an empty bag stops at the carrier.
    {"Entregas vacia", Bolsa<Entregas>([](Entregas&) {}), "Falta dato requerido: Transportista."},
    {"Entregas completa", Bolsa<Entregas>(EntregaCompleta), std::nullopt},
    {"Entregas centro vacio", Bolsa<Entregas>([](Entregas& o) { o.CodigoCentroRecepcion(""); }),
     "Falta dato requerido: Centro Recepción."},
    {"Entregas numero vacio", Bolsa<Entregas>([](Entregas& o) {
         // The complete delivery is loaded first and one field is overwritten afterwards. In the
         // opposite order the helper would restore the good value and the case would test nothing.
         EntregaCompleta(o);
         o.NumeroEntrega("");
     }),
     "Falta dato requerido: Número Entrega."},
    {"Entregas transportista 0", Bolsa<Entregas>([](Entregas& o) {
         EntregaCompleta(o);
         // A carrier id of 0 counts as missing and gives the same message as no carrier at all.
         o.IdTerceroTransportista(0);
     }),
     "Falta dato requerido: Transportista."},
    {"Entregas sin peso bruto", Bolsa<Entregas>([](Entregas& o) {
         EntregaCompleta(o);
         o.PesoBruto(0);
     }),
     "Falta dato requerido: Peso Bruto."},
    {"Entregas anulada sin peso bruto", Bolsa<Entregas>([](Entregas& o) {
         EntregaCompleta(o);
         o.PesoBruto(0);
         // A voided slip is excused from the gross weight rule; the same zero weight fails in the
         // case above, where the slip is not voided.
         o.BoletaAnulada(true);
     }),
     std::nullopt},
    {"Entregas tipo de entrega vacio", Bolsa<Entregas>([](Entregas& o) {
         EntregaCompleta(o);
         o.TipoEntrega("");
     }),
     "Falta dato requerido: Tipo Entrega."},
    {"Entregas embalaje vacio", Bolsa<Entregas>([](Entregas& o) {
         EntregaCompleta(o);
         o.TipoEmbalaje("");
     }),
     "Falta dato requerido: Tipo Embalaje."},
    {"Entregas matricula vacia", Bolsa<Entregas>([](Entregas& o) {
         EntregaCompleta(o);
         o.MatriculaVehiculo("");
     }),
     "Falta dato requerido: Matrícula Cabeza Tractora."},
    {"Entregas sin matricula", Bolsa<Entregas>([](Entregas& o) {
         // This bag also lacks centre, number, delivery type and packaging, and none of them is
         // reported because absent texts pass. The plate is different: it is refused both when
         // empty and when absent.
         o.IdTerceroTransportista(kOtroTercero);
         o.PesoBruto(15000);
     }),
     "Falta dato requerido: Matrícula Cabeza Tractora."},

    {"CultivadoresEntregas vacia", Bolsa<CultivadoresEntregas>([](CultivadoresEntregas&) {}),
     "Falta dato requerido: Cultivador."},
    {"CultivadoresEntregas entrega 0", Bolsa<CultivadoresEntregas>([](CultivadoresEntregas& o) {
         o.IdEntrega(0);
         // The grower is filled in so that its own rule, the one that stops the empty bag above,
         // does not hide the rule on the delivery.
         o.IdTerceroCultivador(kTercero);
     }),
     "Falta dato requerido: Entrega."},
    {"CultivadoresEntregas peso negativo", Bolsa<CultivadoresEntregas>([](CultivadoresEntregas& o) {
         o.IdEntrega(kEntrega);
         o.IdTerceroCultivador(kTercero);
         // With the next case this fixes the limit of the rule: -1 is refused and 0 is accepted.
         o.PesoNeto(-1);
     }),
     "Error en valor dato requerido: Peso Neto negativo."},
    {"CultivadoresEntregas peso 0", Bolsa<CultivadoresEntregas>([](CultivadoresEntregas& o) {
         o.IdEntrega(kEntrega);
         o.IdTerceroCultivador(kTercero);
         o.PesoNeto(0);
     }),
     std::nullopt},

    // Fails with no message at all.
    {"CultivadoresSinSol sin fecha", Bolsa<CultivadoresSinSol>([](CultivadoresSinSol& o) {
         o.IdTercero(kTercero);
         o.IdFirmante(kTercero);
     }),
     ""},
    {"CultivadoresSinSol ceros y fecha vacia", Bolsa<CultivadoresSinSol>([](CultivadoresSinSol& o) {
         // The rules of this class ask whether a value is present, not whether it is useful: zeros
         // and an empty date pass, while the absent date above fails. The delivery id is absent in
         // both cases and is not required.
         o.IdTercero(0);
         o.IdFirmante(0);
         o.Fecha("");
     }),
     std::nullopt},

    {"RelacionDeEntradas numero vacio", Bolsa<RelacionDeEntradas>([](RelacionDeEntradas& o) {
         o.NumeroRelacion("");
         o.FechaRelacion(kDia);
     }),
     "Falta dato requerido: Número de Relacion."},
    {"RelacionDeEntradas sin fecha",
     Bolsa<RelacionDeEntradas>([](RelacionDeEntradas& o) { o.NumeroRelacion("0002"); }),
     "Falta dato requerido: Fecha Relacion."},
    {"RelacionDeEntradas sin entregas", Bolsa<RelacionDeEntradas>([](RelacionDeEntradas& o) {
         // Zero deliveries are accepted, and so is the absent relation number; that number is
         // refused when it is present but empty.
         o.FechaRelacion(kDia);
         o.NumeroEntregas(0);
     }),
     std::nullopt},

    {"ContabilidadAlgodon vacia", Bolsa<ContabilidadAlgodon>([](ContabilidadAlgodon&) {}),
     "Falta dato requerido: Fecha Asiento."},
    {"ContabilidadAlgodon E-S vacio",
     Bolsa<ContabilidadAlgodon>([](ContabilidadAlgodon& o) { o.EntradaSalida(""); }),
     "Falta dato requerido: Entrada - Salida."},
    {"ContabilidadAlgodon sin cantidad",
     Bolsa<ContabilidadAlgodon>([](ContabilidadAlgodon& o) { o.FechaAsiento(kDia); }),
     "Falta dato requerido: Cantidad."},
    {"ContabilidadAlgodon cantidad negativa", Bolsa<ContabilidadAlgodon>([](ContabilidadAlgodon& o) {
         o.FechaAsiento(kDia);
         // The rule wants a quantity to be present and does not look at its sign. The absent
         // entry/exit mark passes too, although an empty one is refused above.
         o.Cantidad(-5);
     }),
     std::nullopt},

    {"LibroContabilidadAlgodon vacia", Bolsa<LibroContabilidadAlgodon>([](LibroContabilidadAlgodon&) {}),
     "Falta dato requerido: Fecha Asiento."},
    {"LibroContabilidadAlgodon hoja vacia",
     Bolsa<LibroContabilidadAlgodon>([](LibroContabilidadAlgodon& o) { o.NumeroHoja(""); }),
     "Falta dato requerido: Numero Hoja."},
    {"LibroContabilidadAlgodon sin salidas",
     Bolsa<LibroContabilidadAlgodon>([](LibroContabilidadAlgodon& o) { o.Fecha(kDia); }),
     "Falta dato requerido: Total Hoja Salidas."},
    {"LibroContabilidadAlgodon sin entradas",
     Bolsa<LibroContabilidadAlgodon>([](LibroContabilidadAlgodon& o) {
         o.Fecha(kDia);
         // A total of 0 counts as present, so validation moves past the exits rule and stops at
         // the entries. This shows that exits are checked before entries.
         o.TotalHojaSalidas(0);
     }),
     "Falta dato requerido: Total Hoja Entradas."},

    {"CierreDelDia vacia", Bolsa<CierreDelDia>([](CierreDelDia& o) { o.NumeroPaqueteSSCC(0); }),
     "Falta dato requerido: Fecha del Cierre."},

    {"Paquetes tipo vacio", Bolsa<Paquetes>([](Paquetes& o) {
         o.TipoPaquete("");
         // The number is filled in so that the type is the one thing wrong. A missing number would
         // make validation raise an error instead of giving a message.
         o.NumeroPaquete("00000");
     }),
     "Falta dato requerido: Tipo paquete."},
};

class ReglasRecepcion : public ConBaseDatos {};

TEST_F(ReglasRecepcion, PrimeraReglaQueFallaYNadaEscrito) {
    // One test walks the whole table, so all the cases share a single connection and database.
    ComprobarReglas(Cn(), kReglasRecepcion);
}

TEST_F(ReglasRecepcion, MensajePublicoSoloCambiaAlFallar) {
    Entregas e;
    EXPECT_FALSE(e.EsValido());
    EXPECT_EQ(e.sMensajeValidacion, "Falta dato requerido: Transportista.");
    // The same object goes from invalid to valid, and the old message is still there after the
    // successful check. Callers must therefore trust the returned value and not the text.
    EntregaCompleta(e);
    EXPECT_TRUE(e.EsValido());
    EXPECT_EQ(e.sMensajeValidacion, "Falta dato requerido: Transportista.");

    // A message a caller left there stays: this class never writes it.
    CultivadoresSinSol s;
    s.sMensajeValidacion = "del llamador";
    EXPECT_FALSE(s.EsValido());
    EXPECT_EQ(s.sMensajeValidacion, "del llamador");
}

// ---------------------------------------------------------------------------------------------
// Members of their own.

class MiembrosRecepcion : public ConBaseDatos {
protected:
    // Inserts one share of 1000 kilos without contracts. The contract rule does not apply to such
    // a share, so these tests can add rows freely.
    void AnadirCultivador(double idEntrega, double cultivador) {
        CultivadoresEntregas c;
        c.Conexion(Cn());
        c.IdEntrega(idEntrega);
        c.IdTerceroCultivador(cultivador);
        c.PesoNeto(1000);
        c.Añadir(true);
    }
    long CultivadoresDe(double idEntrega) {
        // Counts in the table itself and not through the record class, so the result does not
        // depend on the code being tested.
        return Filas("Cultivadores_Entrega", "Id_Entrega = " + ado::SqlNumero(vb::Variant(idEntrega)));
    }
};

TEST_F(MiembrosRecepcion, BorrarCultivadoresQuitaSoloLosDeEsaEntrega) {
    const double otra = kEntrega + 100;
    // The id has eleven digits, so adding 9 followed by eleven zeros puts a 9 in front:
    // 29635200200 becomes 929635200200. A delete that matched on part of the number would take
    // this row too.
    const double aparcada = 9 * 1e11 + kEntrega;  // "9" & Id: rows parked by the package import
    // The delivery gets two rows, so a delete that stops after the first one is noticed.
    for (double id : {kEntrega, kEntrega, otra, aparcada}) AnadirCultivador(id, kTercero);

    Entregas e;
    e.Conexion(Cn());
    e.Id(kEntrega);
    e.BorrarCultivadores(true);
    EXPECT_EQ(CultivadoresDe(kEntrega), 0);
    EXPECT_EQ(CultivadoresDe(otra), 1);
    EXPECT_EQ(CultivadoresDe(aparcada), 1);

    // The growers class takes the delivery from its own Id_Entrega.
    CultivadoresEntregas c;
    c.Conexion(Cn());
    c.IdEntrega(otra);
    c.BorrarCultivadores(true);
    EXPECT_EQ(CultivadoresDe(otra), 0);
    EXPECT_EQ(CultivadoresDe(aparcada), 1);
    // Level 0 means that neither delete left a transaction open on the shared connection.
    EXPECT_EQ(Cn().NivelTransaccion(), 0);
}

TEST_F(MiembrosRecepcion, BorrarCultivadoresSinEntregaNoBorraNada) {
    AnadirCultivador(kEntrega, kTercero);
    // The delivery has no id. The call must fail with the invalid use of Null error before it
    // deletes anything, and the whole table is counted afterwards to prove it.
    Entregas e;
    e.Conexion(Cn());
    EXPECT_TRUE(
        Lanza([&] { e.BorrarCultivadores(true); }, vb::errores::UsoNoValidoDeNull, "BorrarCultivadores"));
    EXPECT_EQ(Filas("Cultivadores_Entrega"), 1);
    EXPECT_EQ(Cn().NivelTransaccion(), 0);
}

TEST_F(MiembrosRecepcion, BorrarCultivadoresDentroDeLaTransaccionDelLlamador) {
    AnadirCultivador(kEntrega, kTercero);
    Entregas e;
    e.Conexion(Cn());
    e.Id(kEntrega);
    Cn().BeginTrans();
    // With false the method works inside the transaction already open. The level must stay at 1,
    // and the rollback below must bring the row back; a commit inside the method would make the
    // deletion permanent.
    e.BorrarCultivadores(false);
    EXPECT_EQ(Cn().NivelTransaccion(), 1);
    EXPECT_EQ(CultivadoresDe(kEntrega), 0);
    Cn().RollbackTrans();
    EXPECT_EQ(CultivadoresDe(kEntrega), 1);
}

TEST_F(MiembrosRecepcion, CultivadorTieneEntregas) {
    AnadirCultivador(kEntrega, kTercero);
    CultivadoresEntregas c;
    c.Conexion(Cn());
    // No delivery is set, so the question covers all the deliveries of the grower.
    c.IdTerceroCultivador(kTercero);
    EXPECT_TRUE(c.CultivadorTieneEntregas());
    c.IdTerceroCultivador(kOtroTercero);
    EXPECT_FALSE(c.CultivadorTieneEntregas());
    // Without a grower in the bag there is nothing to count: an error, never a plain "no".
    c.LimpiarCampos();
    const auto e = ErrorDe([&] { c.CultivadorTieneEntregas(); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->fuente, "CultivadorTieneEntregas");
}

TEST_F(MiembrosRecepcion, SolicitudVaciaSeGuardaSinValor) {
    CultivadoresEntregas c;
    c.Conexion(Cn());
    c.IdEntrega(kEntrega);
    c.IdTerceroCultivador(kTercero);
    c.NumeroSolicitudPagoUnico("");
    // Kept as no value: the getter fails until a read turns it into text.
    EXPECT_EQ(NumeroDeError([&] { (void)c.NumeroSolicitudPagoUnico(); }), vb::errores::UsoNoValidoDeNull);
    c.Añadir(true);
    // The raw column is examined because the getter gives empty text after a read and would hide
    // whether the row holds Null or "".
    EXPECT_TRUE(Columna("Cultivadores_Entrega", "Numero_Solicitud_Pago_Unico", c.Id()).esNull());
    ASSERT_TRUE(c.LeerFila(IdSql(c.Id())));
    EXPECT_EQ(c.NumeroSolicitudPagoUnico(), "");

    // Every form of "none" is stored as no value, also when a row read back is written again; a number
    // is stored as it comes.
    struct Caso {
        vb::Variant guardado;  // what the row holds before
        std::string dado;      // what the setter is given, or nothing
        bool nulo;
    };
    // A "-" means the setter is not called, so those cases show that merely rewriting a row cleans
    // it: a row holding "0" is read, saved again and ends up as Null. All cases reuse the same
    // row.
    const Caso casos[] = {{vb::Variant("   "), "   ", true},
                          {vb::Variant(""), "0", true},
                          {vb::Variant(""), "00000000000", true},
                          {vb::Variant("0"), "", true},
                          {vb::Variant("0"), "01410000123", false},
                          {vb::Variant("0"), "-", true},
                          {vb::Variant(""), "-", true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.dado + "/" + vb::Texto(k.guardado));
        // Direct SQL plants values such as "0" or blanks, which the class itself would turn into
        // Null when storing.
        Cn().Execute("UPDATE Cultivadores_Entrega SET Numero_Solicitud_Pago_Unico = ? WHERE Id = ?",
                     {k.guardado, vb::Variant(c.Id())});
        ASSERT_TRUE(c.LeerFila(IdSql(c.Id())));
        if (k.dado != "-") c.NumeroSolicitudPagoUnico(k.dado);
        // Gives the update a field to write in the "-" cases, where the request number is left
        // alone.
        c.Comunidad("01");
        c.Actualizar(true);
        const vb::Variant v = Columna("Cultivadores_Entrega", "Numero_Solicitud_Pago_Unico", c.Id());
        EXPECT_EQ(v.esNull(), k.nulo) << vb::Texto(v);
        // The shared predicate must agree with what was stored, since it decides elsewhere what
        // counts as having no request.
        EXPECT_EQ(SinSolicitud(v), k.nulo);
    }
    for (const char* ninguna : {"", " ", "0", "00000000000"})
        EXPECT_EQ(TextoSolicitud(vb::Variant(ninguna)), "");
    // An empty Variant and a Null one are different values, and both must give empty text.
    EXPECT_EQ(TextoSolicitud(vb::Variant()), "");
    EXPECT_EQ(TextoSolicitud(vb::Variant(vb::Null)), "");
    EXPECT_EQ(TextoSolicitud(vb::Variant("01410000123")), "01410000123");
}

TEST_F(MiembrosRecepcion, NumeroPaqueteComoCincoCifras) {
    struct Caso {
        std::string texto;
        std::optional<std::string> leido;  // nothing: the let fails with `error`
        long error = 0;
    };
    // The comma is the decimal separator and halves go to the even neighbour: 12,5 gives 12 and
    // 13,5 gives 14. Five digits is a minimum width, so 123456 is not cut. Empty text is a type
    // mismatch, not 0, and 99999999999 is too big for a 32-bit Long.
    const std::vector<Caso> casos = {
        {"7", "00007"},
        {"00000", "00000"},
        {"123456", "123456"},
        {"12,5", "00012"},
        {"13,5", "00014"},
        {"1A", std::nullopt, vb::errores::TiposNoCoinciden},
        {"", std::nullopt, vb::errores::TiposNoCoinciden},
        {"99999999999", std::nullopt, vb::errores::Desbordamiento},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        Paquetes p;
        // A known earlier value, so that a failed assignment can be shown to leave the bag
        // unchanged.
        p.NumeroPaquete("00042");
        const auto e = ErrorDe([&] { p.NumeroPaquete(c.texto); });
        if (c.leido) {
            EXPECT_FALSE(e.has_value());
            EXPECT_EQ(p.NumeroPaquete(), *c.leido);
        } else {
            ASSERT_TRUE(e.has_value());
            EXPECT_EQ(e->numero, c.error);
            EXPECT_EQ(p.NumeroPaquete(), "00042");  // the bag keeps the previous value
        }
    }
    Paquetes vacio;
    // A counter whose number was never set raises the Null error when read; it does not give
    // "00000".
    EXPECT_EQ(NumeroDeError([&] { (void)vacio.NumeroPaquete(); }), vb::errores::UsoNoValidoDeNull);
}

TEST_F(MiembrosRecepcion, PaqueteSinNumero) {
    // Rule 2 cannot read a missing number: error 94 under Añadir's name, nothing written.
    Paquetes p;
    p.Conexion(Cn());
    p.TipoPaquete("99");
    // The table is not empty at the start, so the test compares counts before and after instead of
    // expecting 0.
    const long antes = Filas("Paquetes");
    EXPECT_TRUE(Lanza([&] { p.Añadir(true); }, vb::errores::UsoNoValidoDeNull, "Añadir"));
    EXPECT_EQ(Filas("Paquetes"), antes);
    EXPECT_EQ(Cn().NivelTransaccion(), 0);

    // A counter stored without a number reads as 0 and passes.
    Cn().Execute("UPDATE Paquetes SET Numero_Paquete = Null WHERE Tipo_Paquete = '01'");
    ASSERT_TRUE(p.LeerFila("Tipo_Paquete = '01'", true));
    // A Null that came from the table is turned into "00000", whereas a number never set in the
    // bag raises an error, as seen above.
    EXPECT_EQ(p.NumeroPaquete(), "00000");
    EXPECT_TRUE(p.EsValido());
    EXPECT_EQ(p.DescripcionPaquete(), "ENTREGAS (DOCUMENTOS DE CONTROL)");
}

TEST_F(MiembrosRecepcion, CultivadoresSinSolicitudSinSellosNiComprobacion) {
    CultivadoresSinSol a;
    a.Conexion(Cn());
    // On an empty table MAX still returns one row, holding Null. LeerLista treats that as no
    // result, so the caller must handle the missing value for the first number.
    EXPECT_FALSE(a.LeerLista("SELECT MAX(Orden) FROM Cultivadores_Sin_Solicitud").has_value());
    for (const char* orden : {"9", "10"}) {
        // Clears the bag so that the second pass adds a new record and carries nothing over from
        // the first.
        a.LimpiarCampos();
        a.IdTercero(kTercero);
        a.IdFirmante(kTercero);
        a.IdEntrega(kEntrega);
        a.Fecha("15/10/2023");
        a.Orden(orden);
        a.Añadir(false);
    }
    // The next declaration number is MAX + 1: "10" must count above "9".
    const auto max = a.LeerLista("SELECT MAX(Orden) FROM Cultivadores_Sin_Solicitud");
    ASSERT_TRUE(max.has_value());
    // Orden is handled as text by the class, and as text "9" sorts after "10". The maximum would
    // then stay at 9 and the next number, 10, would be a duplicate.
    EXPECT_EQ(vb::CLng((*max)(0, 0)), 10);

    // Two users rewrite the same row: no stamp is compared, the last one wins.
    const double id = a.Id();
    CultivadoresSinSol b;
    b.Conexion(Cn());
    ASSERT_TRUE(a.LeerFila(IdSql(id)));
    // Both objects read the row before either one writes, which is what creates the conflict. The
    // second write goes through without an error and replaces the 16th with the 17th.
    ASSERT_TRUE(b.LeerFila(IdSql(id)));
    a.Fecha("16/10/2023");
    a.Actualizar(true);
    b.Fecha("17/10/2023");
    b.Actualizar(true);
    ASSERT_TRUE(a.LeerFila(IdSql(id)));
    EXPECT_EQ(a.Fecha(), "17/10/2023");
}

TEST_F(MiembrosRecepcion, LeerListaEnRecordsetDeEntregas) {
    Entregas e;
    e.Conexion(Cn());
    EntregaCompleta(e);
    e.Color("");
    e.Añadir(true);
    const std::string porId = " FROM Entregas WHERE " + IdSql(e.Id());
    // The added condition contradicts the id, so the query finds no rows and the result is a null
    // pointer, not an empty recordset.
    EXPECT_EQ(e.LeerListaEnRecordset("SELECT Id" + porId + " AND Id = 0"), nullptr);
    // One row whose every selected field is empty or Null gives nothing.
    EXPECT_EQ(e.LeerListaEnRecordset("SELECT Color, Grado" + porId), nullptr);
    auto rs = e.LeerListaEnRecordset("SELECT Numero_Entrega" + porId);
    ASSERT_NE(rs, nullptr);
    // The recordset is handed over standing at its end. A caller has to move to the first row
    // before reading a field.
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    EXPECT_EQ(vb::Texto((*rs)["Numero_Entrega"]), "000012");
}

// Whatever path stores a share, its contract kilos follow one rule, and "no contract" is stored one way.
TEST_F(MiembrosRecepcion, KilosDeContratosDeUnaParticipacion) {
    struct Caso {
        const char* c1;
        double k1;
        const char* c2;
        double k2;
        // Must point to a string, never to null, because the test looks at its first character to
        // tell a refusal from an accepted case.
        const char* negativa;  // empty: stored
    };
    const std::string cultivador = "El cultivador " + vb::Texto(vb::Variant(kTercero));
    // The net weight is 6000 throughout. With contracts, their kilos must add up to it: 2500 +
    // 3500 passes, 4000 + 4000 gives 8000 and is refused. Blank or all-zero contracts count as
    // none, so their kilos are ignored, and a second contract needs a first one.
    const std::vector<Caso> casos = {
        {"", 0, "", 0, ""},
        {"00000000", 6000, "  ", 0, ""},
        {"01000001", 6000, "", 0, ""},
        {"01000001", 6000, "00000000", 0, ""},
        {"01000001", 2500, "01000002", 3500, ""},
        {"01000001", 1000, "", 0, " tiene 1.000 kilos en el contrato 01000001 y un peso neto de 6.000 kilos"},
        {"01000001", 1000, "01000002", 0,
         " tiene 1.000 kilos en sus contratos 01000001 y 01000002 (1.000 + 0)"},
        {"01000001", 4000, "01000002", 4000, " tiene 8.000 kilos en sus contratos 01000001 y 01000002"},
        {"", 0, "01000002", 6000, " tiene un segundo contrato (01000002) sin primer contrato"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.c1) + "/" + k.c2);
        // Empties the table for each case, so the count of 0 after a refusal can't be disturbed by
        // a share stored earlier.
        Cn().Execute("DELETE FROM Cultivadores_Entrega");
        CultivadoresEntregas c;
        c.Conexion(Cn());
        c.IdEntrega(kEntrega);
        c.IdTerceroCultivador(kTercero);
        c.PesoNeto(6000);
        c.Contrato1(k.c1);
        c.KilosContrato1(k.k1);
        c.Contrato2(k.c2);
        c.KilosContrato2(k.k2);
        // The routine the imports ask before storing gives the record class's answer.
        EXPECT_EQ(NegativaKilosContratos("x", 6000, vb::Variant(std::string(k.c1)), vb::Variant(k.k1),
                                         vb::Variant(std::string(k.c2)), vb::Variant(k.k2))
                      .empty(),
                  !*k.negativa);
        if (*k.negativa) {
            EXPECT_FALSE(c.EsValido());
            // A result of 0 from rfind with position 0 means that the message starts with this
            // text. The table therefore holds just the beginning of each message, and whatever
            // follows is not checked.
            EXPECT_EQ(c.sMensajeValidacion.rfind(cultivador + k.negativa, 0), 0u) << c.sMensajeValidacion;
            EXPECT_TRUE(ErrorDe([&] { c.Añadir(true); }).has_value());
            EXPECT_EQ(CultivadoresDe(kEntrega), 0);
            continue;
        }
        c.Añadir(true);
        // What each column should hold is worked out from the input: "00000000" or blanks must be
        // stored as Null, and a real contract such as 01000001 must be stored unchanged.
        for (const auto& [columna, dado] :
             {std::pair{"NumeroContrato1", k.c1}, std::pair{"NumeroContrato2", k.c2}})
            if (SinContrato(vb::Variant(std::string(dado))))
                EXPECT_TRUE(Columna("Cultivadores_Entrega", columna, c.Id()).esNull()) << columna;
            else
                EXPECT_EQ(vb::Texto(Columna("Cultivadores_Entrega", columna, c.Id())), dado);
    }
}

}  // namespace
}  // namespace pruebas_datos
