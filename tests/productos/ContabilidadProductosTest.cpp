// The rules of the ginning-products accounting: the spreading of an entry's kilos over its bales, the
// bale stock after each bale line and its undo, the deletion of a whole entry, the gates of an entry,
// and the products book with its carried-forward totals.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "PruebaProductos.h"
#include "productos/basBorrarHojaLibro.h"
#include "shell/basMensajes.h"
#include "shell/basTraductores.h"
#include "vb/ErrorVB.h"

using vexa::RepartirPeso;

namespace {

// ---------------------------------------------------------------- spreading

struct CasoReparto {
    // It becomes the last part of the test's name through the generator at the end of the
    // instantiation, so it must be unique in the table and hold only letters, digits or
    // underscores.
    const char* nombre;
    // Whole kilos to spread. Its sign plays no part in the shares: -1000 over three equal bales
    // gives the same weights as 1000.
    std::int32_t total;
    // One base per bale, in bale order. Only their proportions count, so {1, 1, 1} and {80, 80,
    // 80} both mean equal shares, and bases that add up to zero also share equally.
    std::vector<double> bases;
    // The expected weight of each bale, in the order of the bases. Where there is at least one
    // bale the weights add up to the absolute total, so no kilo is lost or made up by rounding.
    std::vector<std::int32_t> pesos;
};

// It needs no database fixture, because the spreading works only on the numbers it is given.
class Reparto : public ::testing::TestWithParam<CasoReparto> {};

// The comparison is exact, position by position: which bale takes the remainder is part of the
// rule, so the right weights in another order fail too.
TEST_P(Reparto, PesosEnteros) {
    const auto& c = GetParam();
    EXPECT_EQ(RepartirPeso(c.total, c.bases), c.pesos);
}

// Each share but the last is rounded to the nearest kilo and the last bale takes what is left.
// 1000 over six is 166.67, so five bales get 167 and the last 1000 - 835 = 165. Halves go up: 10
// over four is 2.5, which gives 3, 3, 3 and a last 1. With bases 35, 35 and 30 the first two
// shares of 3.5 become 4 and the last keeps 2.
INSTANTIATE_TEST_SUITE_P(
    Casos, Reparto,
    ::testing::Values(
        // Equal shares: the last takes the shortfall, or is cut back when rounding up overshoots.
        CasoReparto{"MilEnTres", 1000, {1, 1, 1}, {333, 333, 334}},
        CasoReparto{"MilEnSeis", 1000, {1, 1, 1, 1, 1, 1}, {167, 167, 167, 167, 167, 165}},
        CasoReparto{"DiezEnSeis", 10, {1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 0}},
        CasoReparto{"DiezEnCuatroMitadesHaciaArriba", 10, {1, 1, 1, 1}, {3, 3, 3, 1}},
        CasoReparto{"SieteEnTres", 7, {1, 1, 1}, {2, 2, 3}},
        CasoReparto{"NegativoPorSuValorAbsoluto", -1000, {1, 1, 1}, {333, 333, 334}},
        CasoReparto{"UnaSolaBalaLlevaTodo", 850, {1}, {850}},
        // Shares by stock weight.
        CasoReparto{"PorPesoDeEntrada", 1000, {250, 250, 500}, {250, 250, 500}},
        CasoReparto{"PesosIgualesConResto", 100, {80, 80, 80}, {33, 33, 34}},
        CasoReparto{"RedondeoQueSePasa", 10, {35, 35, 30}, {4, 4, 2}},
        CasoReparto{"MenosSalidaPorPesoDeSalida", 200, {300, 100}, {150, 50}},
        CasoReparto{"PesosCeroRepartenPorIgual", 10, {0, 0, 0}, {3, 3, 4}},
        CasoReparto{"SinBalas", 500, {}, {}}),
    [](const auto& i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------- bale lines and stock

class LineasBalas : public pruebas::PruebaProductos {};

// An entry has no stock weights to share by, so its kilos go in equal parts, and both the lines
// and the stock rows must follow each change in the number of bales.
TEST_F(LineasBalas, EntradaYSuDeshacer) {
    const double e = Asiento("F", "E", 1000);
    // The bales go in one at a time, yet the final weights are those of a three-way split: each
    // added line spreads the entry's kilos again over the lines it already has.
    for (auto b : {"01100001", "01100002", "01100003"}) vexa::AnadirLineaBala(e, b, "P");
    EXPECT_EQ(Pesos(e), "333|333|334");
    EXPECT_EQ(NumeroBalas(e), 3);
    // The state reads as in or out, then entry weight and exit weight; "none" stands for no stock
    // row. The third bale carries the 334 that its line received as the remainder.
    EXPECT_EQ(EstadoStock("01100003"), "in 334/0");
    // A bale already in is refused and nothing is written.
    auto r = vexa::ValidarBalaStock("01100001", "P", "F", "E");
    // An empty result means that the bale is accepted, so this must hold before the refusal's text
    // is read.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texto, "No se puede dar entrada a una Bala que ya está dentro");
    // Adding the line makes the stock check by itself, so a caller that skips the validation still
    // cannot bring the bale in twice.
    EXPECT_THROW(vexa::AnadirLineaBala(e, "01100001", "P"), vb::ErrorVB);
    EXPECT_EQ(NumeroBalas(e), 3);

    // The bale code alone finds the line only because this bale has been moved once; with more
    // movements the entry's Id is needed as well.
    const double linea = std::stod(Valor("SELECT Id FROM Contabilidad_Balas WHERE Numero_Bala = '01100003'"));
    vexa::BorrarLineaBala(linea);
    // Undoing an entry takes the stock row away altogether instead of marking it as out. The 1000
    // kilos are then split over the two bales left, 500 each, in their stock rows too.
    EXPECT_EQ(EstadoStock("01100003"), "none");
    EXPECT_EQ(Pesos(e), "500|500");
    EXPECT_EQ(EstadoStock("01100001"), "in 500/0");
    EXPECT_EQ(NumeroBalas(e), 2);
}

// An exit shares its kilos by the weight each bale came in with, and undoing a line must put the
// bale back with that same weight.
TEST_F(LineasBalas, SalidaPorPesoDeEntradaYSuDeshacer) {
    // The stock rows are written directly, with no entry behind them, so that uneven entry weights
    // can be chosen: 250, 250 and 500 out of 1000.
    Stock("01100001", "F", "P", 250);
    Stock("01100002", "F", "P", 250);
    Stock("01100003", "F", "P", 500);
    const double s = Asiento("F", "S", 1000);
    for (auto b : {"01100001", "01100002", "01100003"}) vexa::AnadirLineaBala(s, b, "P");
    EXPECT_EQ(Pesos(s), "250|250|500");
    // The row of a bale that is out stays, with both weights side by side. The entry weight has to
    // survive the exit, since the undo brings the bale back with it.
    EXPECT_EQ(EstadoStock("01100003"), "out 500/500");
    EXPECT_EQ(NumeroBalas(s), 3);
    // The two refusals tell apart a bale whose row is marked out and a code with no stock row at
    // all.
    EXPECT_EQ(vexa::ValidarBalaStock("01100003", "P", "F", "S")->texto,
              "No se puede dar Salida a una Bala que ya está fuera");
    EXPECT_EQ(vexa::ValidarBalaStock("01199999", "P", "F", "S")->texto,
              "No se puede dar Salida a una Bala que no ha entrado.");

    // With the 500 bale gone, the full 1000 is shared again by the two bases of 250, so each
    // remaining line rises from 250 to 500.
    vexa::BorrarLineaBala(
        std::stod(Valor("SELECT Id FROM Contabilidad_Balas WHERE Numero_Bala = '01100003'")));
    // The bale returns with the entry weight it had and its exit weight is cleared; the new split
    // does not touch it, as it no longer belongs to the exit.
    EXPECT_EQ(EstadoStock("01100003"), "in 500/0");
    EXPECT_EQ(Pesos(s), "500|500");
    EXPECT_EQ(NumeroBalas(s), 2);
}

TEST_F(LineasBalas, MenosSalidaDevuelveLaBalaYSuDeshacerLaSacaOtraVez) {
    // Each bale gets an entry of its own because bales sharing one entry would weigh the same. The
    // different weights, 300 and 100, are what make the later proportional shares visible.
    vexa::AnadirLineaBala(Asiento("F", "E", 300, Dia(1)), "01100001", "P");
    vexa::AnadirLineaBala(Asiento("F", "E", 100, Dia(1)), "01100002", "P");
    const double s = Asiento("F", "S", 400, Dia(2));
    vexa::AnadirLineaBala(s, "01100001", "P");
    vexa::AnadirLineaBala(s, "01100002", "P");
    EXPECT_EQ(Pesos(s), "300|100");
    EXPECT_EQ(vexa::ValidarBalaStock("01100003", "P", "F", "N")->texto,
              "No se puede deshacer una Salida de una Bala que no ha salido.");
    // The return spreads by the weight each bale went out with, and the bale is back in stock with no
    // exit weight.
    const double n = Asiento("F", "N", -200);
    // The quantity is -200 but the line weights are positive: 200 × 300 / 400 = 150 and 200 × 100
    // / 400 = 50. Only the entry's bale count takes the negative sign.
    vexa::AnadirLineaBala(n, "01100001", "P");
    vexa::AnadirLineaBala(n, "01100002", "P");
    EXPECT_EQ(Pesos(n), "150|50");
    // The returned weight replaces the old entry weight in the stock row, 150 in place of 300, so
    // a later exit would share by the returned kilos.
    EXPECT_EQ(EstadoStock("01100001"), "in 150/0");
    EXPECT_EQ(EstadoStock("01100002"), "in 50/0");
    EXPECT_EQ(NumeroBalas(n), -2);
    // By now the bale has a line in its entry, one in the exit and one in the return, so the
    // search must also name the return to undo the right movement.
    vexa::BorrarLineaBala(std::stod(
        Valor("SELECT Id FROM Contabilidad_Balas WHERE Numero_Bala = '01100002' AND Id_Productos = " +
              ado::IdSql(n))));
    // Out again as it went out, with the weight it had come in with.
    EXPECT_EQ(EstadoStock("01100002"), "out 100/100");
    // The other bale is left alone in the return and takes the whole 200, and its stock row rises
    // from 150 with it.
    EXPECT_EQ(EstadoStock("01100001"), "in 200/0");
    EXPECT_EQ(NumeroBalas(n), -1);
}

// Taking an entry back removes the bale's stock row, so its undo has to make the row anew, and
// with a positive weight although the quantity is negative.
TEST_F(LineasBalas, MenosEntradaQuitaLaFilaYSuDeshacerLaDevuelveUnaSolaVez) {
    Stock("01100001", "F", "P", 400);
    const double m = Asiento("F", "M", -400);
    EXPECT_EQ(vexa::ValidarBalaStock("01100009", "P", "F", "M")->texto,
              "No se puede deshacer una entrada de una Bala que no está dentro");
    vexa::AnadirLineaBala(m, "01100001", "P");
    EXPECT_EQ(EstadoStock("01100001"), "none");
    // Bales of a negative operation count below zero, and the count comes back to 0 once the line
    // is undone.
    EXPECT_EQ(NumeroBalas(m), -1);
    const double linea =
        std::stod(Valor("SELECT Id FROM Contabilidad_Balas WHERE Id_Productos = " + ado::IdSql(m)));
    vexa::BorrarLineaBala(linea);
    EXPECT_EQ(EstadoStock("01100001"), "in 400/0");
    EXPECT_EQ(NumeroBalas(m), 0);
}

// A bale that went out and comes in again keeps its one stock row.
TEST_F(LineasBalas, UnaBalaQueVuelveAEntrarNoTieneDosFilas) {
    // The last argument leaves the bale already out, which is the one state besides having no row
    // in which an entry accepts it.
    Stock("01100001", "F", "P", 300, true);
    const double e = Asiento("F", "E", 280);
    vexa::AnadirLineaBala(e, "01100001", "P");
    // The same row is turned back to in, with the new 280 in place of the old 300 and no exit
    // weight.
    EXPECT_EQ(EstadoStock("01100001"), "in 280/0");
    // A MENOS ENTRADA undone after the bale entered again cannot bring it in twice.
    const double m = Asiento("F", "M", -280);
    vexa::AnadirLineaBala(m, "01100001", "P");
    const double e2 = Asiento("F", "E", 290);
    vexa::AnadirLineaBala(e2, "01100001", "P");
    // The undo would bring in a bale that the 290 entry has already brought in, so it is refused.
    EXPECT_THROW(vexa::BorrarLineaBala(std::stod(
                     Valor("SELECT Id FROM Contabilidad_Balas WHERE Id_Productos = " + ado::IdSql(m)))),
                 vb::ErrorVB);
    // The refusal must leave both sides alone: the stock row keeps the weight of the newest entry
    // and the line that could not be undone stays.
    EXPECT_EQ(EstadoStock("01100001"), "in 290/0");
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Balas WHERE Id_Productos = " + ado::IdSql(m)), 1);
}

// A lot goes out bale by bale: a refused bale is reported and skipped, while the accepted ones are
// still stored.
TEST_F(LineasBalas, LotesDeSalidaSaltanLasBalasRechazadas) {
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Numero_Balas) "
        "VALUES "
        "(30000000001, '1', '001', '0', ?, 600, 3)",
        {vb::Variant(Dia(1))});
    // The stock code is built from the bale's data: 01, stand 1 and the five-digit number 00001
    // give 01100001, which is how the lot's bales meet the stock rows below.
    for (auto [n, peso] : {std::pair{"00001", 200.0}, {"00002", 200.0}, {"00003", 200.0}})
        Sql("INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, Id_Lote, "
            "Fecha_Creacion) "
            "VALUES (?, '1', ?, '0', ?, 30000000001, ?)",
            {30000000010.0 + std::stoi(n), n, peso, vb::Variant(Dia(1))});
    // The stock weights differ on purpose from the bales' net weight of 200. With the second bale
    // already out, the 600 kilos are shared by 200 and 100, which gives 400 and 200; by net weight
    // it would be 300 each.
    Stock("01100001", "F", "P", 200);
    Stock("01100002", "F", "P", 200, true);
    Stock("01100003", "F", "P", 100);
    const double s = Asiento("F", "S", 600);
    // The second lot does not exist. It adds a refusal to the list instead of throwing, so the two
    // refusals are the bale that is out and that lot.
    const auto rechazos = vexa::AnadirLotesSalida(s, {30000000001, 39999999999}, "P");
    ASSERT_EQ(rechazos.size(), 2u);
    EXPECT_EQ(rechazos[0].texto, "No se puede dar Salida a una Bala que ya está fuera");
    EXPECT_EQ(Pesos(s), "400|200");
    EXPECT_EQ(NumeroBalas(s), 2);
    // Entry weight 100 and exit weight 200: the exit carries its share of the entry's kilos, which
    // may exceed what the bale came in with.
    EXPECT_EQ(EstadoStock("01100003"), "out 100/200");
}

// Bale lines of an entry on a closed day cannot change.
TEST_F(LineasBalas, DiaCerradoNoCambiaLasLineas) {
    // A day becomes final seven days before the latest close, so closing the 9th just reaches this
    // entry of the 2nd.
    const double e = Asiento("F", "E", 500, Dia(2));
    // The line has to go in before the close, since after it the same call is refused.
    vexa::AnadirLineaBala(e, "01100001", "P");
    CerrarDia(Dia(9));
    EXPECT_THROW(vexa::AnadirLineaBala(e, "01100002", "P"), vb::ErrorVB);
    EXPECT_THROW(vexa::BorrarLineaBala(std::stod(Valor("SELECT Id FROM Contabilidad_Balas"))), vb::ErrorVB);
    EXPECT_EQ(EstadoStock("01100002"), "none");
    EXPECT_EQ(EstadoStock("01100001"), "in 500/0");
    EXPECT_EQ(NumeroBalas(e), 1);
}

// ---------------------------------------------------------------- deleting an entry

struct CasoBorrado {
    const char* nombre;
    // The one-letter operation: E brings in, M takes an entry back, S takes out and N returns from
    // an exit.
    const char* operacion;
    // Its sign or a zero must not change the undo, hence the S case with -300 and the N case with
    // 0.
    long cantidad;
    bool salidaAntes;  // the stock row before the entry is deleted (none for "M")
    // The state of the bale once the entry is gone, in the form in or out with entry and exit
    // weights, or none.
    const char* despues;
};

// The database fixture is already a test class, so the parameter comes through the bare interface;
// deriving from TestWithParam would bring in a second test base.
class BorradoAsiento : public pruebas::PruebaProductos, public ::testing::WithParamInterface<CasoBorrado> {};

// The stock undo follows the operation, whatever the sign of the quantity.
TEST_P(BorradoAsiento, DeshaceElStockSegunLaOperacion) {
    const auto& c = GetParam();
    const double id = Asiento("F", c.operacion, c.cantidad);
    // A bale whose entry was taken back has no stock row, and one made here would cause the undo
    // to refuse it.
    if (std::string(c.operacion) != "M") Stock("01100001", "F", "P", 300, c.salidaAntes);
    // The line is written directly because adding it through the accounting would check and move
    // the stock, and would not allow the starting state to be set by the case.
    Sql("INSERT INTO Contabilidad_Balas (Id, Numero_Bala, Tipo, Origen, Origen_Produccion, Peso, "
        "Id_Productos) "
        "VALUES (20900000001, '01100001', 'F', 'P', '01', 300, ?)",
        {id});
    // The same code of the other product must not be touched.
    Stock("01100001", "G", "P", 999);
    vexa::BorrarAsiento(id);
    // E ends with no row, M and S with the bale in, and N with the bale out. For N there is no
    // exit line here from which to recover a weight, so the exit weight stays at 0.
    EXPECT_EQ(EstadoStock("01100001"), c.despues);
    EXPECT_EQ(EstadoStock("01100001", "G"), "in 999/0");
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Balas"), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 0);
}

// The names say which operation and sign are tried: each pair of S or N cases differs only in the
// quantity and must end in the same state.
INSTANTIATE_TEST_SUITE_P(Casos, BorradoAsiento,
                         ::testing::Values(CasoBorrado{"Entrada", "E", 300, false, "none"},
                                           CasoBorrado{"MenosEntrada", "M", -300, false, "in 300/0"},
                                           CasoBorrado{"Salida", "S", 300, true, "in 300/0"},
                                           CasoBorrado{"SalidaNegativa", "S", -300, true, "in 300/0"},
                                           CasoBorrado{"MenosSalida", "N", -300, false, "out 300/0"},
                                           CasoBorrado{"MenosSalidaCero", "N", 0, false, "out 300/0"}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Entries that depend on each other are undone newest first: an entry whose bales a later entry moved
// again is kept, and the refusal names that later entry. After every step the stock agrees with the
// bales that came in and went out.
class OrdenDeBorrado : public pruebas::PruebaProductos {
protected:
    // "in/out/stock": bales entered less taken back, bales out less returned, stock rows still in.
    std::string Cuadre() {
        // Counts the bale lines whose entry has one of the operations, joining each line to its
        // entry; the operation is kept in the entry, not in the line.
        auto lineas = [this](const std::string& ops) {
            return Contar(
                "SELECT Contabilidad_Balas.Id FROM Contabilidad_Balas, Productos_Desmotacion WHERE "
                "Productos_Desmotacion.Id = Contabilidad_Balas.Id_Productos AND "
                "Productos_Desmotacion.Entrada_Salida = '" +
                ops + "'");
        };
        // The rule behind the three numbers is that the first less the second equals the third:
        // 8/7/1 means eight bales in, seven out and one still in stock.
        return std::to_string(lineas("E") - lineas("M")) + "/" + std::to_string(lineas("S") - lineas("N")) +
               "/" + std::to_string(Contar("SELECT Id FROM Stock_Balas WHERE Salida = False"));
    }
    std::string Lineas() { return std::to_string(Contar("SELECT Id FROM Contabilidad_Balas")); }
    // Runs a deletion and gives back the text of its refusal, or an empty string when it goes
    // through. Any other kind of exception escapes and fails the test, and a refusal must carry
    // the validation error number.
    std::string Refusal(const std::function<void()>& borrar) {
        try {
            borrar();
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, vexadat::ErrorValidacion);
            return e.descripcion;
        }
        return "";
    }
};

TEST_F(OrdenDeBorrado, UnAsientoCuyasBalasMovioOtroPosteriorNoSeBorra) {
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Numero_Balas) "
        "VALUES (30000000001, '1', '001', '0', ?, 800, 8)",
        {vb::Variant(Dia(1))});
    const double e = Asiento("F", "E", 800, Dia(1));
    // Single digits only: the bale number is padded by hand to five figures and the stock code to
    // eight, so a count of ten or more would give codes of the wrong length.
    for (int i = 1; i <= 8; ++i) {
        Sql("INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, Id_Lote, "
            "Fecha_Creacion) "
            "VALUES (?, '1', ?, '0', 100, 30000000001, ?)",
            {30000000010.0 + i, "0000" + std::to_string(i), vb::Variant(Dia(1))});
        vexa::AnadirLineaBala(e, "0110000" + std::to_string(i), "P");
    }
    EXPECT_EQ(Cuadre(), "8/0/8");
    const double s = Asiento("F", "S", 800, Dia(2));
    // An empty list of refusals shows that the eight bales went out, which the balance then
    // confirms.
    ASSERT_TRUE(vexa::AnadirLotesSalida(s, {30000000001}, "P").empty());
    EXPECT_EQ(Cuadre(), "8/8/0");
    // Only bale 3 comes back, so it has three movements while the others have two. That makes 8 +
    // 8 + 1 = 17 lines, the figure the refused steps must keep.
    const double n = Asiento("F", "N", -100, Dia(3));
    vexa::AnadirLineaBala(n, "01100003", "P");
    EXPECT_EQ(Cuadre(), "8/7/1");
    EXPECT_EQ(EstadoStock("01100003"), "in 100/0");
    // The delivery note numbers are read back, since the refusals quote the number of the later
    // entry and the expected texts are built with it.
    const std::string albaranN =
        Valor("SELECT Numero_Albaran FROM Productos_Desmotacion WHERE Id = " + ado::IdSql(n));
    const std::string albaranS =
        Valor("SELECT Numero_Albaran FROM Productos_Desmotacion WHERE Id = " + ado::IdSql(s));

    struct Paso {
        const char* nombre;
        std::function<void()> borrar;
        std::string rechazo;  // empty: done
        // What must hold after the step, whether it was refused or done: the balance, the number
        // of bale lines and the stock state of bale 3.
        std::string cuadre, lineas, bala3;
    };
    // The steps run in this order on the same data. The first three are refused and change
    // nothing; the last three undo return, exit and entry, newest first, and bring the lines from
    // 17 to 16, 8 and 0.
    const std::vector<Paso> pasos = {
        {"la salida antes que su devolución", [&] { vexa::BorrarAsiento(s); },
         "No se puede deshacer el movimiento de la Bala 01100003: la MENOS SALIDA del 03/11/2023 (albarán " +
             albaranN + ") la movió después. Borre antes ese asiento.",
         "8/7/1", "17", "in 100/0"},
        {"la línea devuelta de la salida",
         [&] {
             // Taking out a single line is held to the same order as deleting the whole entry:
             // bale 3 was returned after this exit, so its exit line cannot go yet.
             vexa::BorrarLineaBala(
                 std::stod(Valor("SELECT Id FROM Contabilidad_Balas WHERE Numero_Bala = "
                                 "'01100003' AND Id_Productos = " +
                                 ado::IdSql(s))));
         },
         "No se puede deshacer el movimiento de la Bala 01100003: la MENOS SALIDA del 03/11/2023 (albarán " +
             albaranN + ") la movió después. Borre antes ese asiento.",
         "8/7/1", "17", "in 100/0"},
        {"la entrada antes que su salida", [&] { vexa::BorrarAsiento(e); },
         "No se puede deshacer el movimiento de la Bala 01100001: la SALIDA del 02/11/2023 (albarán " +
             albaranS + ") la movió después. Borre antes ese asiento.",
         "8/7/1", "17", "in 100/0"},
        {"la devolución", [&] { vexa::BorrarAsiento(n); }, "", "8/8/0", "16", "out 100/100"},
        {"la salida", [&] { vexa::BorrarAsiento(s); }, "", "8/0/8", "8", "in 100/0"},
        {"la entrada", [&] { vexa::BorrarAsiento(e); }, "", "0/0/0", "0", "none"},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.nombre);
        EXPECT_EQ(Refusal(p.borrar), p.rechazo);
        // A refusal is thrown from within the deletion, so this checks that no transaction is left
        // open for the next step.
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        EXPECT_EQ(Cuadre(), p.cuadre);
        EXPECT_EQ(Lineas(), p.lineas);
        EXPECT_EQ(EstadoStock("01100003"), p.bala3);
        // The rows marked out must be the total less those still in, taken from the last figure of
        // the balance: for 8/7/1 that is 8 - 1 = 7.
        EXPECT_EQ(Contar("SELECT Id FROM Stock_Balas WHERE Salida = True"),
                  Contar("SELECT Id FROM Stock_Balas") - std::stoi(p.cuadre.substr(p.cuadre.rfind('/') + 1)));
    }
}

// The list's checks are made again inside the deletion: an entry another workstation booked in a
// products-book sheet, or whose day it closed, since the list asked is kept whole.
TEST_F(OrdenDeBorrado, LasPuertasSeVuelvenAComprobarAlBorrar) {
    Stock("01100001", "F", "P", 300);
    // Each case gives a name, the change made behind the deletion's back and the refusal expected
    // for it.
    for (const auto& [nombre, cambio, texto] :
         {std::tuple{
              "recogido en una hoja", std::string("UPDATE Productos_Desmotacion SET Id_Libro_Productos = 9"),
              std::string("No se puede borrar o editar un registro que ya pertenece a una Hoja de Libro "
                          "de Productos o es un asiento generado por el Libro de Fibra o de Semillas.")},
          {"día cerrado",
           std::string("INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre) VALUES (1, '2023-11-17')"),
           vexa::TextoDiaCerrado("baja")}}) {
        SCOPED_TRACE(nombre);
        // Both cases start from the same state. The stock row is put back in instead of being
        // inserted again, so the bale keeps a single row.
        Sql("DELETE FROM Productos_Desmotacion");
        Sql("DELETE FROM Contabilidad_Balas");
        Sql("DELETE FROM Cierre_del_Dia");
        Sql("UPDATE Stock_Balas SET Salida = False, Peso_Salida = 0");
        // The 10th is the last day that a close of the 17th makes final, so the second case stands
        // right on the limit.
        const double s = Asiento("F", "S", 300, Dia(10));
        vexa::AnadirLineaBala(s, "01100001", "P");
        // The change comes after the bale has gone out, as the line could not have been added to
        // an entry already booked or closed.
        Sql(cambio);
        EXPECT_EQ(Refusal([&] { vexa::BorrarAsiento(s); }), texto);
        EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 1);
        EXPECT_EQ(Lineas(), "1");
        EXPECT_EQ(EstadoStock("01100001"), "out 300/300");
    }
}

// A failure half-way leaves the entry, its lines and the stock as they were.
TEST_F(LineasBalas, BorrarAsientoEsUnaSolaTransaccion) {
    // The first line can be undone and the second cannot, so the deletion fails after part of its
    // work is already done.
    const double m = Asiento("F", "M", -600);
    Sql("INSERT INTO Contabilidad_Balas (Id, Numero_Bala, Tipo, Origen, Origen_Produccion, Peso, "
        "Id_Productos) "
        "VALUES (20900000001, '01100001', 'F', 'P', '01', 300, ?), (20900000002, '01100002', 'F', 'P', '01', "
        "300, ?)",
        {m, m});
    Stock("01100002", "F", "P", 310);  // entered again since: its MENOS ENTRADA cannot be undone
    EXPECT_THROW(vexa::BorrarAsiento(m), vb::ErrorVB);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 1);
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Balas"), 2);
    // This is the proof of the rollback: undoing the first line would have put this bale back in
    // stock with 300 kilos.
    EXPECT_EQ(EstadoStock("01100001"), "none");
}

// ---------------------------------------------------------------- gates

struct CasoProtegido {
    const char* producto;
};

// The parameter is the product's letter; the protection must not depend on it.
class Protegido : public pruebas::PruebaProductos, public ::testing::WithParamInterface<const char*> {};

// Entries of the bale book are protected for every product; booked ones give 709 on modify.
TEST_P(Protegido, AsientosGeneradosOEnHojaNoSeTocan) {
    // The last argument ties the entry to the bale book; the products book's sheet is the argument
    // after it, used further down with 456.
    const double libroBalas = Asiento(GetParam(), "E", 100, Dia(10), 123);
    // The entry must be loaded first: the check takes no Id and looks at the record held by this
    // shared object.
    ASSERT_TRUE(vexa::oProductosDesmotacion->LeerPorId(libroBalas));
    EXPECT_EQ(vexa::MensajeAsientoProtegido(false), 710);
    EXPECT_EQ(vexa::MensajeAsientoProtegido(true), 710);
    const double enHoja = Asiento(GetParam(), "E", 100, Dia(10), 0, 456);
    ASSERT_TRUE(vexa::oProductosDesmotacion->LeerPorId(enHoja));
    // The flag changes the message for a booked entry only: 709 with false and 710 with true. An
    // entry of the bale book gives 710 either way.
    EXPECT_EQ(vexa::MensajeAsientoProtegido(false), 709);
    EXPECT_EQ(vexa::MensajeAsientoProtegido(true), 710);
    const double libre = Asiento(GetParam(), "E", 100);
    ASSERT_TRUE(vexa::oProductosDesmotacion->LeerPorId(libre));
    // Zero means that no message stands in the way, so the entry may be touched.
    EXPECT_EQ(vexa::MensajeAsientoProtegido(true), 0);
}

INSTANTIATE_TEST_SUITE_P(Productos, Protegido, ::testing::Values("A", "B", "F", "G", "L", "S"));

// An entry a products-book sheet printed keeps its bales whatever asks: adding a bale, a lot or taking
// a line out is refused with the entry window's words and writes nothing.
TEST_F(LineasBalas, UnAsientoEnHojaDeSuLibroNoCambiaSusBalas) {
    Stock("01100001", "F", "P", 250);
    Stock("01100002", "F", "P", 250);
    const double s = Asiento("F", "S", 500);
    vexa::AnadirLineaBala(s, "01100001", "P");
    // The sheet is set by hand once the first bale is in, so that there is a line to try to
    // remove.
    Sql("UPDATE Productos_Desmotacion SET Id_Libro_Productos = 456 WHERE Id = ?", {vb::Variant(s)});
    const double linea = std::stod(Valor("SELECT Id FROM Contabilidad_Balas WHERE Numero_Bala = '01100001'"));
    // A snapshot of what the three calls could change: the number of lines, the state of both
    // bales and the entry's bale count. Comparing the text before and after shows that nothing was
    // written.
    const auto foto = [&] {
        return Valor("SELECT COUNT(*) FROM Contabilidad_Balas") + " " + EstadoStock("01100001") + " " +
               EstadoStock("01100002") + " " + std::to_string(NumeroBalas(s));
    };
    const std::string antes = foto();
    // The lot call gets an empty list and must still be refused, so the entry's gate has to come
    // before any lot is looked at.
    const std::vector<std::pair<const char*, std::function<void()>>> caminos = {
        {"añadir una bala", [&] { vexa::AnadirLineaBala(s, "01100002", "P"); }},
        {"quitar una línea", [&] { vexa::BorrarLineaBala(linea); }},
        {"añadir un lote", [&] { vexa::AnadirLotesSalida(s, {}, "P"); }}};
    for (const auto& [nombre, hacer] : caminos) {
        SCOPED_TRACE(nombre);
        try {
            hacer();
            // Reached only when the call did not throw, which is a failure even if nothing was
            // written.
            ADD_FAILURE() << "no se rechaza";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.descripcion, vexa::TextoMensaje(709));
        }
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        EXPECT_EQ(foto(), antes);
    }
}

TEST_F(LineasBalas, PuertasDeDiaCerradoYDeHoja) {
    // Closing 10 March makes the days up to 3 March final, seven days back, so the 3rd and the 4th
    // are the two sides of the limit.
    CerrarDia(Dia(10, 3));
    EXPECT_TRUE(vexa::AsientoEnDiaCerrado(vb::DateSerial(2023, 3, 3)));
    EXPECT_FALSE(vexa::AsientoEnDiaCerrado(vb::DateSerial(2023, 3, 4)));
    Sql("INSERT INTO Libro_Productos_Desmotacion (Id, Fecha, Numero_Hoja, Tipo_Producto, Total_Hoja_Salidas, "
        "Total_Hoja_Entradas, Id_Personal_Desmotadora) VALUES (1, ?, '0001', 'S', 0, 0, 1)",
        {vb::Variant(Dia(5))});
    // A sheet also shuts the earlier days of its product: with one on the 5th, the 4th is taken
    // and the 6th is free. The book of another product is not affected.
    EXPECT_TRUE(vexa::HayHojaLibroProductos(Dia(5), "S"));
    EXPECT_TRUE(vexa::HayHojaLibroProductos(Dia(4), "S"));
    EXPECT_FALSE(vexa::HayHojaLibroProductos(Dia(6), "S"));
    EXPECT_FALSE(vexa::HayHojaLibroProductos(Dia(5), "A"));
}

// ---------------------------------------------------------------- products book

class LibroProductos : public pruebas::PruebaProductos {
protected:
    // The base fixture has to be ready before people are added. The first one belongs to the
    // ginning staff and can sign sheets; the second does not and serves for the refusals.
    void SetUp() override {
        PruebaProductos::SetUp();
        firmante = Tercero({.cifNif = "12345678Z", .primer = "GARCÍA", .nombre = "ANA", .personal = true});
        Tercero({.cifNif = "11111111H", .primer = "RUIZ", .nombre = "LUIS"});
    }
    // Returns 0 when the sheet is made, or else the number of the refusal, and leaves the new
    // sheet's Id in the reference.
    int Crear(vb::Fecha fecha, const std::string& producto, double& id,
              const std::string& cif = "12345678Z") {
        return vexa::CrearHojaLibro(fecha, producto, cif, id);
    }
    // The sheet as one text: number, kilos in and out, bales in and out, then the carried-forward
    // totals in the same order after "acc", and the stock in kilos and bales after "exist".
    std::string Hoja(double id) {
        return Valor(
            "SELECT Numero_Hoja || ' ' || Total_Hoja_Entradas || '/' || Total_Hoja_Salidas || ' ' || "
            "Total_Balas_Entradas || '/' || Total_Balas_Salidas || ' acc ' || Acumulado_Anterior_Entradas "
            "|| '/' || Acumulado_Anterior_Salidas || ' ' || Acumulado_Balas_Entradas || '/' || "
            "Acumulado_Balas_Salidas || ' exist ' || Existencias || '/' || Existencias_Balas FROM "
            "Libro_Productos_Desmotacion WHERE Id = " +
            ado::IdSql(id));
    }
    double firmante = 0;
};

TEST_F(LibroProductos, LaSegundaHojaArrastraLosAcumulados) {
    // The last argument is the entry's bale count, given directly because these entries have no
    // bale lines.
    Asiento("F", "E", 10000, Dia(1), 0, 0, 20);
    Asiento("F", "S", 4000, Dia(1), 0, 0, 8);
    double h1 = 0, h2 = 0;
    ASSERT_EQ(Crear(Dia(1), "F", h1), 0);
    EXPECT_EQ(Hoja(h1), "0001 10000/4000 20/8 acc 0/0 0/0 exist 0/0");
    const double e = Asiento("F", "E", 500, Dia(2), 0, 0, 2);
    Asiento("F", "M", -100, Dia(2), 0, 0, -1);
    // The preview already includes the day's entries: 10000 - 4000 + 500 - 100 = 6400 kilos and 20
    // - 8 + 2 - 1 = 13 bales.
    const auto p = vexa::PreverHoja("F", Dia(2));
    EXPECT_EQ(p.numeroHoja, "0002");
    EXPECT_EQ(p.existencias, 6400);
    EXPECT_EQ(p.existenciasBalas, 13);
    ASSERT_EQ(Crear(Dia(2), "F", h2), 0);
    // The stored stock is the one before the day's own movements, 6000 kilos and 12 bales, unlike
    // the preview. The entry taken back lowers the entries, 500 - 100 = 400, and is not counted as
    // an exit.
    EXPECT_EQ(Hoja(h2), "0002 400/0 1/0 acc 10000/4000 20/8 exist 6000/12");
    EXPECT_EQ(Valor("SELECT Id_Libro_Productos FROM Productos_Desmotacion WHERE Id = " + ado::IdSql(e)),
              vb::Texto(vb::Variant(h2)));
    EXPECT_EQ(
        Valor("SELECT Id_Personal_Desmotadora FROM Libro_Productos_Desmotacion WHERE Id = " + ado::IdSql(h2)),
        vb::Texto(vb::Variant(firmante)));

    // A sheet sent in a package stays; only the last sheet goes; its entries are unbooked and the
    // number is taken again.
    vexa::ConexionBD->Execute("UPDATE Libro_Productos_Desmotacion SET Numero_Paquete_SSCC = 4 WHERE Id = ?",
                              {vb::Variant(h2)});
    EXPECT_EQ(vexa::BorrarHojaLibro(h2), -3);
    vexa::ConexionBD->Execute("UPDATE Libro_Productos_Desmotacion SET Numero_Paquete_SSCC = 0 WHERE Id = ?",
                              {vb::Variant(h2)});
    // The first sheet is refused while the second exists, since the second carries its totals.
    EXPECT_EQ(vexa::BorrarHojaLibro(h1), 717);
    EXPECT_EQ(vexa::BorrarHojaLibro(h2), 0);
    // The two entries of the 2nd are free again, while those of the 1st stay booked on the first
    // sheet.
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion WHERE Id_Libro_Productos = 0"), 2);
    // Each product has its own numbering: F goes on after the sheet that remains and S, with none,
    // starts at the beginning.
    EXPECT_EQ(vexa::SiguienteNumeroHoja("F"), "0002");
    EXPECT_EQ(vexa::SiguienteNumeroHoja("S"), "0001");
}

// The book's last sheet of a day the closes made final names the closes to undo, saying when one was
// sent (its undoing asks the authority's re-opening code); once they are undone, the sheet goes.
TEST_F(LibroProductos, LaHojaDeUnDiaDefinitivoNombraLosCierresQueDeshacer) {
    for (const bool enviado : {true, false}) {
        SCOPED_TRACE(enviado ? "enviado" : "sin enviar");
        Sql("DELETE FROM Cierre_del_Dia");
        Sql("DELETE FROM Libro_Productos_Desmotacion");
        Sql("DELETE FROM Productos_Desmotacion");
        Asiento("F", "E", 10000, Dia(1), 0, 0, 20);
        double h = 0;
        ASSERT_EQ(Crear(Dia(1), "F", h), 0);
        // The close of the 8th already makes the 1st final and the close of the 9th covers it too,
        // so both have to be undone to free the sheet.
        CerrarDia(Dia(8));
        CerrarDia(Dia(9));
        // Only the close of the 8th is marked as sent; one sent close within the range is enough
        // to mark the whole act.
        if (enviado)
            Sql("UPDATE Cierre_del_Dia SET Numero_Paquete_SSCC = 5 WHERE Fecha_Cierre < '2023-11-09'");
        vexadat::CaminoSalida camino;
        EXPECT_EQ(vexa::BorrarHojaLibro(h, &camino), -1);
        // The two closes are gathered in a single act with its range of dates, not one act for
        // each close.
        ASSERT_EQ(camino.actos.size(), 1u);
        EXPECT_EQ(camino.actos[0].tipo, vexadat::ActoSalida::Tipo::DeshacerCierres);
        EXPECT_EQ(camino.actos[0].enviado, enviado);
        EXPECT_EQ(vexadat::TextoSalida(camino),
                  "Antes, deshaga en Cierre del Día los cierres del 09/11/2023 al 08/11/2023, del último al "
                  "primero" +
                      std::string(enviado ? " (un cierre ya enviado en el fichero diario pide el código de "
                                            "apertura que da la Orvania)"
                                          : "") +
                      ".");
        EXPECT_EQ(Contar("SELECT Id FROM Libro_Productos_Desmotacion"), 1);
        // The sent case ends here, as its undoing needs a code; only closes that were not sent are
        // removed below.
        if (enviado) continue;
        // The closes undone (a close never sent goes with nothing else), the sheet goes.
        Sql("DELETE FROM Cierre_del_Dia");
        EXPECT_EQ(vexa::BorrarHojaLibro(h, &camino), 0);
        EXPECT_EQ(Contar("SELECT Id FROM Libro_Productos_Desmotacion"), 0);
        Sql("DELETE FROM Productos_Desmotacion");
    }
}

// An entry of a day the product's book has sheets of (that day's and a later one) names its way: those
// sheets deleted, the last first. Followed, the entry's day takes it, and the sheets made again book it.
TEST_F(LibroProductos, UnAsientoDeUnDiaConHojaNombraSuCaminoYSeguidoSeAsienta) {
    Asiento("S", "E", 1000, Dia(1));
    Asiento("S", "E", 500, Dia(2));
    double h1 = 0, h2 = 0;
    ASSERT_EQ(Crear(Dia(1), "S", h1), 0);
    ASSERT_EQ(Crear(Dia(2), "S", h2), 0);
    ASSERT_TRUE(vexa::HayHojaLibroProductos(Dia(1), "S"));
    const vexadat::CaminoSalida camino = vexa::SalidaAsientoConHoja(Dia(1), "S");
    EXPECT_EQ(camino.Frases(),
              "borre las hojas con fecha 01/11/2023 o posterior del Libro de Productos de Desmotación de " +
                  vexa::DescripcionTipoProducto("S") +
                  ", guarde el apunte con \"Aceptar\" y vuelva a crear las de ese libro");
    // The order of the acts is the order in which they must be done: delete the sheets, save the
    // entry, make the sheets again.
    ASSERT_EQ(camino.actos.size(), 3u);
    ASSERT_EQ(camino.actos[0].tipo, vexadat::ActoSalida::Tipo::BorrarHojasLibros);
    ASSERT_EQ(camino.actos[1].tipo, vexadat::ActoSalida::Tipo::GuardarApunte);
    ASSERT_EQ(camino.actos[2].tipo, vexadat::ActoSalida::Tipo::CrearHojasLibros);
    // The act: the book's sheets from that day on deleted, the last first.
    EXPECT_EQ(vexa::BorrarHojaLibro(h2), 0);
    EXPECT_EQ(vexa::BorrarHojaLibro(h1), 0);
    EXPECT_FALSE(vexa::HayHojaLibroProductos(Dia(1), "S"));
    // With no sheet in the way there is nothing to do beforehand, and the path comes back empty.
    EXPECT_TRUE(vexa::SalidaAsientoConHoja(Dia(1), "S").Vacio());
    // The entry goes in, and the sheets made again book it on its day's sheet.
    const double asiento = Asiento("S", "E", 50, Dia(1));
    // Made again in date order, so that the sheet of the 1st takes number 0001 once more, the one
    // the check below looks for.
    ASSERT_EQ(Crear(Dia(1), "S", h1), 0);
    ASSERT_EQ(Crear(Dia(2), "S", h2), 0);
    EXPECT_EQ(
        Valor("SELECT Id_Libro_Productos FROM Productos_Desmotacion WHERE Id = " + ado::IdSql(asiento)),
        Valor("SELECT Id FROM Libro_Productos_Desmotacion WHERE Numero_Hoja = '0001' AND Tipo_Producto = "
              "'S'"));
}

TEST_F(LibroProductos, RechazosDeLaHoja) {
    double id = 0;
    // The product has no entries at all yet.
    EXPECT_EQ(Crear(Dia(3), "S", id), 714);
    Asiento("S", "E", 700, Dia(3));
    // The signer must exist and belong to the ginning staff; a person who is not staff and an
    // unknown number get the same refusal.
    EXPECT_EQ(Crear(Dia(3), "S", id, "11111111H"), 501);
    EXPECT_EQ(Crear(Dia(3), "S", id, "99999999R"), 501);
    // The entry of the 3rd is still unbooked, so a sheet for the 4th cannot pass over it.
    EXPECT_EQ(Crear(Dia(4), "S", id), 713);
    Asiento("A", "E", 300, Dia(3));
    Asiento("A", "S", 300, Dia(3));
    // A zero quantity does no harm next to entries with kilos; the day is refused with 715 below,
    // where zero is all it has.
    Asiento("A", "M", 0, Dia(3));
    EXPECT_EQ(Crear(Dia(3), "A", id), 0);
    Asiento("A", "E", 0, Dia(4));
    EXPECT_EQ(Crear(Dia(4), "A", id), 715);
    ASSERT_EQ(Crear(Dia(3), "S", id), 0);
    // The same day and product cannot have a second sheet.
    EXPECT_EQ(Crear(Dia(3), "S", id), 712);
    // A day whose only entry is a MENOS ENTRADA makes a sheet with negative entries.
    Asiento("L", "M", -300, Dia(5));
    ASSERT_EQ(Crear(Dia(5), "L", id), 0);
    EXPECT_EQ(Hoja(id), "0001 -300/0 0/0 acc 0/0 0/0 exist 0/0");
    // This close makes the days up to 25 October final, so a sheet for the 24th is refused with
    // -1, although its entry is waiting to be booked.
    CerrarDia(Dia(1));
    Asiento("B", "E", 50, Dia(24, 10));
    EXPECT_EQ(Crear(Dia(24, 10), "B", id), -1);
    // Only the sheets of A, S and L were stored; the refused attempts left none behind.
    EXPECT_EQ(Contar("SELECT Id FROM Libro_Productos_Desmotacion"), 3);
}

}  // namespace
