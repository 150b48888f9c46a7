// The words of a way: the same act on several bales of a stand is said once, naming them all, unless its
// words name something that differs between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "datos/CaminoSalida.h"
#include "datos/CargasPorVolver.h"
#include "datos/Entregas.h"
#include "datos/NumeroEntrega.h"
#include "vb/Formato.h"

namespace pruebas_datos {
namespace {

using vexadat::ActoSalida;
using T = ActoSalida::Tipo;

ActoSalida DeBala(T tipo, const std::string& bala, vb::Fecha dia) {
    ActoSalida a{tipo};
    a.factoria = "01";
    a.tren = "1";
    a.bala = bala;
    a.dia = dia;
    return a;
}

TEST(CaminoSalida, ElMismoActoSobreVariasBalasSeDiceUnaVez) {
    const vb::Fecha lunes = vb::DateSerial(2023, 10, 2), martes = vb::DateSerial(2023, 10, 3);
    struct Caso {
        const char* nombre;
        std::vector<ActoSalida> actos;
        std::string frases;
    };
    const std::vector<Caso> casos{
        {"borrar, balas del mismo día",
         {DeBala(T::BorrarBala, "1", lunes), DeBala(T::BorrarBala, "2", lunes)},
         "borre las balas 01100001 y 01100002"},
        // Deleting names no day: bales of two days are still one deletion.
        {"borrar, balas de dos días",
         {DeBala(T::BorrarBala, "1", lunes), DeBala(T::BorrarBala, "2", martes)},
         "borre las balas 01100001 y 01100002"},
        // Correcting a date names each bale's day, so bales of two days stay apart.
        {"corregir la fecha, balas de dos días",
         {DeBala(T::CorregirFechaBala, "1", lunes), DeBala(T::CorregirFechaBala, "2", martes)},
         "corrija en Modificar Bala la fecha de la bala 01100001, del 02/10/2023 (o bórrela si sobra) y "
         "corrija en Modificar Bala la fecha de la bala 01100002, del 03/10/2023 (o bórrela si sobra)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexadat::CaminoSalida camino;
        camino.actos = c.actos;
        EXPECT_EQ(camino.Frases(), c.frases);
    }
}

// Later loads a way deletes say why they go: of later days, to make room for a late ticket; or after
// the one the clerk deletes, to close its centre's numbers, whatever their day.
TEST(CaminoSalida, LasEntregasQueSeBorranDicenPorQue) {
    const auto borrar = [](const std::string& desde, const std::string& hasta, bool siguen) {
        ActoSalida a{T::BorrarEntregas};
        a.entrega = desde;
        a.entregaHasta = hasta;
        a.siguen = siguen;
        return a.Frase();
    };
    struct Caso {
        std::string desde, hasta;
        bool siguen;
        std::string frase;
    };
    const std::vector<Caso> casos{
        {"01000006", "01000006", false,
         "borre en Recepción de Algodón la entrega 01000006 (de un día posterior) y retire su documento de "
         "control"},
        {"01000005", "01000006", false,
         "borre en Recepción de Algodón las entregas de la 01000006 a la 01000005 (de días posteriores), de "
         "la última a la primera, y retire sus documentos de control"},
        {"01000006", "01000006", true,
         "borre en Recepción de Algodón la entrega 01000006 (la que sigue a la que va a borrar en la "
         "numeración de su centro) y retire su documento de control"},
        {"01000006", "01000008", true,
         "borre en Recepción de Algodón las entregas de la 01000008 a la 01000006 (las que siguen a la que "
         "va a borrar en la numeración de su centro), de la última a la primera, y retire sus documentos de "
         "control"},
    };
    for (const Caso& c : casos) EXPECT_EQ(borrar(c.desde, c.hasta, c.siguen), c.frase);
}

// The loads deleted to be typed again a way names: each centre's in one step, in day order whatever the
// order they were noted in (a centre's numbers follow its days), before the way's first sheet or close,
// or last when it makes none; the move that makes room for a step grows by each load it gains. A way
// names those of the days its books reach: every day once it makes the sheets of every day from one on.
TEST(CaminoSalida, LasCargasPorVolverVanPorDiaAntesDeLasHojas) {
    const vb::Fecha viernes = vb::DateSerial(2026, 10, 9), sabado = vb::DateSerial(2026, 10, 10),
                    martes = vb::DateSerial(2026, 10, 13);
    const auto carga = [](const std::string& entrega, vb::Fecha dia) {
        vexadat::CargaBorrada b;
        b.entrega = entrega;
        b.dia = dia;
        b.neto = 1000;
        return b;
    };
    const auto acto = [](T tipo, vb::Fecha dia = {}) {
        ActoSalida a{tipo};
        a.dia = dia;
        return a;
    };
    const auto porVolver = [&](std::vector<vexadat::CargaBorrada> cargas) {
        ActoSalida a{T::AltaEntregasBorradas};
        a.entrega = cargas.front().entrega;
        a.entregaHasta = cargas.back().entrega;
        a.yaBorradas = std::move(cargas);
        return a;
    };
    // A late ticket's way at centre 00: the later loads moved one on for it and one typed again after it.
    ActoSalida mover{T::MoverEntregas};
    mover.entrega = "01000007";
    mover.entregaHasta = "01000008";
    mover.paso = 2;
    const ActoSalida suya = porVolver({carga("01000006", martes)});
    const std::vector<ActoSalida> ticket{acto(T::DeshacerCierres, sabado), mover,
                                         acto(T::AltaEntrega, sabado),     suya,
                                         acto(T::HacerHojasDesde, sabado), acto(T::CerrarElDia, sabado)};
    struct Caso {
        const char* nombre;
        std::vector<ActoSalida> actos;
        std::vector<ActoSalida> porVolver;
        std::vector<T> tipos;            // the way's acts after
        std::vector<std::string> orden;  // the loads of its first step to type again, in order
        long paso = 0;                   // its move forward's step after, when it has one
    };
    const std::vector<Caso> casos{
        {"una anterior del mismo centro, anotada después",
         ticket,
         {porVolver({carga("01000004", viernes)})},
         {T::DeshacerCierres, T::MoverEntregas, T::AltaEntrega, T::AltaEntregasBorradas, T::HacerHojasDesde,
          T::CerrarElDia},
         {"01000004", "01000006"},
         3},
        {"una del otro centro: su paso, antes de las hojas",
         ticket,
         {porVolver({carga("01010003", martes), carga("01010002", viernes)})},
         {T::DeshacerCierres, T::MoverEntregas, T::AltaEntrega, T::AltaEntregasBorradas,
          T::AltaEntregasBorradas, T::HacerHojasDesde, T::CerrarElDia},
         {"01000006"},
         2},
        {"la misma ya nombrada no se repite",
         ticket,
         {porVolver({carga("01000006", martes)})},
         {T::DeshacerCierres, T::MoverEntregas, T::AltaEntrega, T::AltaEntregasBorradas, T::HacerHojasDesde,
          T::CerrarElDia},
         {"01000006"},
         2},
        {"un camino que solo borra hojas: al final",
         {acto(T::DeshacerCierres, martes), acto(T::BorrarHojasLibros, martes)},
         {porVolver({carga("01000006", martes), carga("01000005", martes)})},
         {T::DeshacerCierres, T::BorrarHojasLibros, T::AltaEntregasBorradas},
         {"01000005", "01000006"}},
        {"antes de la primera hoja del Libro de Registro que hace",
         {acto(T::AltaEntregasQueFaltan, martes), acto(T::CrearHojaRegistro, martes),
          acto(T::CerrarElDia, martes)},
         {porVolver({carga("01000006", martes)})},
         {T::AltaEntregasQueFaltan, T::AltaEntregasBorradas, T::CrearHojaRegistro, T::CerrarElDia},
         {"01000006"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexadat::CaminoSalida camino{c.actos};
        vexadat::AnadirCargasPorVolver(camino, c.porVolver);
        std::vector<T> tipos;
        for (const auto& a : camino.actos) tipos.push_back(a.tipo);
        EXPECT_EQ(tipos, c.tipos);
        const auto paso = std::find_if(camino.actos.begin(), camino.actos.end(),
                                       [](const ActoSalida& a) { return a.tipo == T::AltaEntregasBorradas; });
        ASSERT_NE(paso, camino.actos.end());
        std::vector<std::string> orden;
        for (const auto& b : paso->yaBorradas) orden.push_back(b.entrega);
        EXPECT_EQ(orden, c.orden);
        for (const auto& a : camino.actos)
            if (a.tipo == T::MoverEntregas) EXPECT_EQ(a.paso, c.paso);
    }

    // What a way's books reach: the last day of the register sheets it makes or deletes and of the closes
    // it makes or undoes; every day when it makes every day's sheets from one on; none when it only
    // deletes the sheets of another book.
    struct Alcance {
        const char* nombre;
        std::vector<ActoSalida> actos;
        bool alguno;
        std::optional<vb::Fecha> hasta;
    };
    ActoSalida cierres = acto(T::DeshacerCierres, viernes);
    cierres.hasta = martes;
    ActoSalida balas = acto(T::HacerHojasDesde, martes);
    balas.libros = {"Libro de Balas"};
    for (const Alcance& a : std::vector<Alcance>{
             {"los cierres que deshace, hasta el último",
              {cierres, acto(T::BorrarHojasLibros, viernes)},
              true,
              martes},
             {"la hoja del Libro de Registro que hace", {acto(T::CrearHojaRegistro, sabado)}, true, sabado},
             {"las hojas de cada día desde uno", ticket, true, std::nullopt},
             {"solo las hojas de otro libro",
              {acto(T::BorrarHojasLibros, viernes), balas},
              false,
              std::nullopt},
         }) {
        SCOPED_TRACE(a.nombre);
        const vexadat::AlcanceCamino r = vexadat::AlcanceEnLosLibros(vexadat::CaminoSalida{a.actos});
        EXPECT_EQ(r.alguno, a.alguno);
        EXPECT_EQ(r.hasta, a.hasta);
    }
}

// The question before deleting a load from the middle of its centre's numbers says what follows: deleted
// for good, the program offers to move the later ones back, unless one of them only the authority can
// renumber; to be typed again, the gap stays until it is.
TEST(BajaEntrega, LaPreguntaDiceSiElProgramaMoveraLasQueLaSiguen) {
    const vb::Fecha lunes = vb::DateSerial(2026, 12, 14), martes = vb::DateSerial(2026, 12, 15);
    const std::string antes =
        "Si borra la entrega 01000001 del 14/12/2026, que no se dio de alta hoy, retire su documento de "
        "control, el Nº 01000001, que deja de valer.\rAl borrarla faltará la entrega 01000001 en la "
        "numeración de su centro, antes de la 01000002: la hoja del Libro de Registro de Entradas del día "
        "15/12/2026";
    const std::string mover =
        " no podrá hacerse mientras falte. Una vez borrada, el programa le ofrecerá mover atrás las entregas "
        "que la siguen, cada una con todo lo que es, para cerrar ese hueco.\r¿Desea borrarla?";
    const std::string otra =
        " no podrá hacerse hasta que se dé de alta otra entrega con ese número.\r¿Desea borrarla?";
    struct Caso {
        const char* nombre;
        bool volver;
        std::string soloOrvania;  // a later one only the authority can renumber
        std::string pregunta;
    };
    const std::vector<Caso> casos{
        {"borrada del todo", false, "", antes + mover},
        {"para volver a darla de alta", true, "", antes + otra},
        {"la siguiente la emitió la Orvania", false, "La entrega 01000002 la emitió la Orvania.",
         antes + otra},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexadat::BajaEntrega b;
        b.Entrega = "01000001";
        b.Fecha = lunes;
        b.DeLaOrvania = false;
        b.Siguiente = "01000002";
        b.FechaSiguiente = martes;
        b.Asiento.Siguientes = {{"01000002", 2}};
        b.Asiento.SiguientesSoloOrvania = c.soloOrvania;
        EXPECT_EQ(b.Pregunta(c.volver), c.pregunta);
    }
    // The last of its centre, typed today: the list's own question is enough.
    vexadat::BajaEntrega ultima;
    ultima.Entrega = "01000002";
    ultima.DeHoy = true;
    ultima.DeLaOrvania = false;
    EXPECT_EQ(ultima.Pregunta(false), "");
}

// A run of deliveries is named with both ends in one form, whole past 9 999.
TEST(NumeroEntrega, LosDosExtremosDeUnRangoSeNombranIgual) {
    struct Caso {
        const char *desde, *hasta, *primero, *ultimo;
    };
    const std::vector<Caso> casos{
        {"000001", "000004", "01000001", "01000004"},     {"000001", "010000", "010000001", "010010000"},
        {"009998", "010000", "010009998", "010010000"},   {"010001", "010005", "010010001", "010010005"},
        {"000001", "100000", "0100000001", "0100100000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.desde) + " a " + c.hasta);
        EXPECT_EQ(vexadat::NombresRangoEntregas("01", "00", c.desde, c.hasta),
                  std::make_pair(std::string(c.primero), std::string(c.ultimo)));
    }
}

// Each act that names a run of deliveries names both ends in that same form, whichever way the act was
// built: a move, the deletion of later loads and the loads still to be typed, across 9 999 and within it.
TEST(NumeroEntrega, CadaActoNombraSuRangoEnUnaSolaForma) {
    using T = vexadat::ActoSalida::Tipo;
    struct Caso {
        T tipo;
        const char *entrega, *hasta, *dice;
    };
    const std::vector<Caso> casos{
        {T::MoverEntregas, "01009999", "010010001", "las entregas de la 010009999 a la 010010001 un número"},
        {T::MoverEntregas, "01010005", "01010007", "las entregas de la 01010005 a la 01010007 un número"},
        {T::MoverEntregas, "010010002", "010010004", "las entregas de la 010010002 a la 010010004 un número"},
        {T::BorrarEntregas, "01009998", "010010000", "las entregas de la 010010000 a la 010009998 ("},
        {T::AltaEntregasQueFaltan, "01019999", "010110000", "(de la 010109999 a la 010110000)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dice);
        vexadat::ActoSalida a{c.tipo};
        a.entrega = c.entrega;
        a.entregaHasta = c.hasta;
        a.paso = 1;
        a.dia = vb::DateSerial(2026, 10, 14);
        EXPECT_NE(a.Frase().find(c.dice), std::string::npos) << a.Frase();
    }
}

}  // namespace
}  // namespace pruebas_datos
