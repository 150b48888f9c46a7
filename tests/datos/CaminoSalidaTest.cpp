// The words of a way: the same act on several bales of a stand is said once, naming them all, unless its
// words name something that differs between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datos/CaminoSalida.h"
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

}  // namespace
}  // namespace pruebas_datos
