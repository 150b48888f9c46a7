// "Borrar" in the package window undoes the last package its list showed the clerk, never another one:
// a package another workstation made or undid after the list was loaded refuses the undo, naming both,
// and the list then shows what the database holds, so a second "Borrar" undoes what the clerk now sees.
#include <memory>

#include "PruebaIntercambio.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basPaquetes.h"
#include "intercambio/frmPaquetes.h"
#include "shell/VentanaLista.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

class BorrarLoVisto : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        ComoAdministrador();
        ui->AceptarAvisosSinRespuesta(true);
        Tercero("12345678Z", "PEÑA", "MORA", "ANA");
    }
    std::string UltimoMensaje() { return ui->Mensajes().empty() ? "" : ui->Mensajes().back().texto; }
    // What another workstation does: the package list of this one is not told.
    template <class F>
    static void EnOtroPuesto(F hacer) {
        auto recargar = std::exchange(vexa::RecargarListaPaquetes, {});
        hacer();
        vexa::RecargarListaPaquetes = recargar;
    }
};

TEST_F(BorrarLoVisto, OtroPaqueteHechoODeshechoTrasMostrarseLaListaNoSeDeshace) {
    struct Caso {
        const char* nombre;
        bool exportaElOtro;  // else the other workstation undoes the last package
        long visto, ahora;
        const char* aviso;
    };
    const Caso casos[] = {
        {"otro puesto exporta", true, 1, 2,
         "Mientras tanto, otro puesto ha exportado un paquete de tipo 06: el último ya no es el "
         "X0600001.E01, "
         "sino el X0600002.E01. No se ha deshecho nada. Si desea deshacer el X0600002.E01, vuelva a pulsar "
         "\"Borrar\"."},
        {"otro puesto deshace", false, 2, 1,
         "Mientras tanto, otro puesto ha deshecho un paquete de tipo 06: el último ya no es el X0600002.E01, "
         "sino el X0600001.E01. No se ha deshecho nada. Si desea deshacer el X0600001.E01, vuelva a pulsar "
         "\"Borrar\"."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=0");
        vexa::ConexionBD->Execute("DELETE FROM Ficheros_Paquetes");
        std::filesystem::remove_all(carpetaPaquetes);
        std::filesystem::create_directories(carpetaPaquetes);
        for (int i = 0; i < (c.exportaElOtro ? 1 : 2); ++i)
            ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico()));

        auto f = std::make_unique<vexa::frmPaquetes>();
        f->tipopaquete = 1;
        f->Load();
        auto& g = *f->grdPaquetes;
        int fila = 0;
        while (fila < g.Filas() && g.TextoCelda(fila, g.ColumnaPorNombre("NumeroPaquete")) != "06") ++fila;
        ASSERT_LT(fila, g.Filas());
        g.FilaActual(fila);
        const auto ultimo = [&g] { return g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("Ultimo")); };
        ASSERT_EQ(vb::Val(ultimo()), c.visto);

        EnOtroPuesto([&] {
            if (c.exportaElOtro)
                ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico()));
            else {
                ui->ResponderMsgBox(ventanas::vbYes);  // its file set aside
                ASSERT_TRUE(vexa::BorrarUltimosPaquetes({"06"}));
            }
        });
        ASSERT_EQ(Contador("06"), c.ahora);

        // The clerk confirms the undo of the package her list shows: it is no longer the last one.
        ui->ResponderMsgBox(ventanas::vbYes);
        f->Lista().Pulsar("Borrar");
        EXPECT_EQ(UltimoMensaje(), c.aviso);
        EXPECT_EQ(Contador("06"), c.ahora);
        EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / vexa::FormarNombrePaquete("06", c.ahora)))
            << "the last package keeps its file under its name";
        EXPECT_EQ(vb::Val(ultimo()), c.ahora) << "the list shows what is there now";

        // Pressed again, "Borrar" undoes the package the clerk now sees, and sets its file aside.
        ui->ResponderMsgBox(ventanas::vbYes);
        ui->ResponderMsgBox(ventanas::vbYes);
        f->Lista().Pulsar("Borrar");
        EXPECT_EQ(Contador("06"), c.ahora - 1);
        EXPECT_EQ(vb::Val(ultimo()), c.ahora - 1);
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        f->Unload();
    }
}

}  // namespace
}  // namespace pruebas
