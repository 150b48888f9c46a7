// What a bale-book sheet costs the database: every statement run while a sheet is proposed, checked and
// posted finds its rows through an index, so a sheet costs the same on the campaign's first day and
// its last.
#include <algorithm>

#include "PruebaProduccion.h"
#include "comun/Recorridos.h"
#include "produccion/basLibroBalas.h"
#include "produccion/frmLibroBalas.h"
#include "ventanas/Utilidades.h"

namespace pruebas {
namespace {

class SentenciasHojaTest : public PruebaProduccion {};

TEST_F(SentenciasHojaTest, CadaLecturaDeUnaHojaUsaUnIndice) {
    // Two days of two stands; each day's sheet follows the stand's previous one.
    for (int n = 1; n <= 3; ++n) {
        Bala("1", n, "13/10/2023", 100 + n);
        Bala("2", n, "13/10/2023", 200 + n);
        Bala("1", 3 + n, "14/10/2023", 300 + n);
    }
    Sql("INSERT INTO Libro_Productos_Desmotacion (Id, Fecha, Numero_Hoja, Tipo_Producto) VALUES (1, "
        "'2023-10-01 00:00:00', '0001', 'F')");
    Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (1, '2023-10-01 00:00:00', "
        "'0001')");
    vexa::LibroBalasFibra = true;
    vexa::frmLibroBalas w;
    w.Load();
    struct Caso {
        const char* fecha;
        const char* tren;
    };
    for (const Caso& c : std::vector<Caso>{{"13/10/2023", "1"}, {"13/10/2023", "2"}, {"14/10/2023", "1"}}) {
        SCOPED_TRACE(std::string(c.fecha) + " tren " + c.tren);
        const long hojas = Contar("SELECT Id FROM Hojas_Libro_Balas");
        ado::RegistroSentencias registro(*vexa::ConexionBD);
        w.AccionAñadir();
        w.txtFechaCreacion->setText(c.fecha);
        w.txtTrenDesmotado->setText(c.tren);
        w.txtTrenDesmotado_LostFocus();
        w.txtNiFPersonalDesmotadora->setText("12345678Z");
        w.txtNiFPersonalDesmotadora_LostFocus();
        w.cmdAñadir_Click();
        ASSERT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), hojas + 1)
            << testing::PrintToString(Mensajes());
        EXPECT_EQ(comun::Recorridos(*vexa::ConexionBD, registro.Sentencias()), "");
        // The checks run once, under the save's lock, and the run's bales go on the sheet in one
        // statement, whatever their number.
        const auto cuantas = [&](std::string_view inicio) {
            return std::count_if(registro.Sentencias().begin(), registro.Sentencias().end(),
                                 [&](const std::string& s) { return s.starts_with(inicio); });
        };
        EXPECT_EQ(cuantas("SELECT Numero_Hoja FROM Hojas_Libro_Balas WHERE Tren_Desmotado"), 1);
        EXPECT_EQ(cuantas("UPDATE Balas "), 1);
        // The bales' lines and stock rows each take their Ids on from the one before.
        EXPECT_EQ(cuantas("SELECT MAX(Id) AS m FROM Contabilidad_Balas"), 1);
        EXPECT_EQ(cuantas("SELECT MAX(Id) AS m FROM Stock_Balas"), 1);
        // Each class's table is opened once for all its rows.
        EXPECT_EQ(cuantas("SELECT \"Contabilidad_Balas\".rowid"), 1);
        EXPECT_EQ(cuantas("SELECT \"Stock_Balas\".rowid"), 1);
    }
}

// Deleting a sheet reads the entries it posted, and those of the stand's later sheets, by the sheet:
// the check of a sheet that is not the last, and the deletion of the last, whatever the season holds.
TEST_F(SentenciasHojaTest, BorrarUnaHojaLeeSusApuntesPorUnIndice) {
    for (int n = 1; n <= 2; ++n) {
        Bala("1", n, "13/10/2023", 100 + n);
        Bala("1", 2 + n, "14/10/2023", 300 + n);
    }
    for (const char* fecha : {"13/10/2023", "14/10/2023"})
        ASSERT_FALSE(vexa::CrearHojaLibroBalas({true, fecha, "1", "12345678Z"}));
    const std::vector<std::string> hojas =
        Columna("SELECT Id FROM Hojas_Libro_Balas ORDER BY Val(Numero_Hoja)");
    ASSERT_EQ(hojas.size(), 2u);
    // A products sheet of the first day: the first sheet's refusal names the books to delete.
    Sql("INSERT INTO Libro_Productos_Desmotacion (Id, Fecha, Numero_Hoja, Tipo_Producto) VALUES (1, "
        "'2023-10-13 00:00:00', '0001', 'F')");
    {
        ado::RegistroSentencias registro(*vexa::ConexionBD);
        const auto r = vexa::ComprobarBorradoHojaLibroBalas(vb::Val(hojas[0]), true);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensaje, 612);
        EXPECT_EQ(comun::Recorridos(*vexa::ConexionBD, registro.Sentencias()), "");
    }
    Sql("DELETE FROM Libro_Productos_Desmotacion");
    {
        ado::RegistroSentencias registro(*vexa::ConexionBD);
        ASSERT_FALSE(vexa::BorrarHojaLibroBalas(vb::Val(hojas[1]), true));
        EXPECT_EQ(comun::Recorridos(*vexa::ConexionBD, registro.Sentencias()), "");
    }
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion WHERE Id_Libro_Balas = " + hojas[1]), 0);
}

}  // namespace
}  // namespace pruebas
