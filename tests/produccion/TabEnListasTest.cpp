// Tab on the grid of the production lists (the lots list, the lot picker, the bale book list) moves the
// focus and asks nothing; only Ctrl+I asks to print.
#include <functional>

#include "PruebaProduccion.h"
#include "produccion/frmLibroBalas.h"
#include "produccion/frmLotes.h"
#include "shell/TabEnRejilla.h"

namespace pruebas {
namespace {

using TabEnListas = PruebaProduccion;

// Seeds one lot and one bale-book sheet, then puts three grids through the same key check,
// TabPasaYCtrlIImprime. Each case opens its own window, and after each one the row counts must
// still be 1, so a key press that stored or deleted a row would show up under that list's name.
TEST_F(TabEnListas, TabPasaElFocoYSoloCtrlIPideImprimir) {
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Numero_Balas) "
        "VALUES (5, '1', '001', '0', '2023-10-14', 200, 1)");
    Sql("INSERT INTO Hojas_Libro_Balas (Id, Numero_Hoja, Tren_Desmotado, Fecha_Creacion, Numero_Balas_Hoja, "
        "Peso_Hoja) VALUES (7, '0001', '1', '2023-10-14', 1, 200)");
    struct Caso {
        const char* lista;
        std::function<void()> probar;
    };
    const Caso casos[] = {
        {"lista de lotes",
         [this] {
             vexa::frmLotes w;
             w.Show();
             TabPasaYCtrlIImprime(w, *w.grdLotes, *ui);
             w.Unload();
         }},
        {"selector de lotes",
         [this] {
             bool probado = false;
             // The handler is registered before ElegirLotes is called, because that call is what
             // brings up the picker; the handler checks the grid and closes the dialog itself.
             ui->AlMostrar("frmLotes", [&](QDialog& d) {
                 auto& p = dynamic_cast<vexa::frmLotes&>(d);
                 TabPasaYCtrlIImprime(p, *p.grdLotes, *ui);
                 probado = true;
                 p.close();
             });
             vexa::ElegirLotes();
             // Without this flag the case would pass even if the picker had not appeared and no
             // key had been tried.
             EXPECT_TRUE(probado);
         }},
        {"libro de balas",
         [this] {
             vexa::LibroBalasFibra = true;
             vexa::frmLibroBalas w;
             w.Show();
             TabPasaYCtrlIImprime(w, *w.grdLibroBalas, *ui);
             w.Unload();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        c.probar();
        EXPECT_EQ(Contar("SELECT Id FROM Lotes"), 1);
        EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 1);
    }
}

}  // namespace
}  // namespace pruebas
