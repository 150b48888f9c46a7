// The print settings window: the list with the names of the print numbers, the save path as a table
// of typed values against the stored row or the message shown, the grid row kept in step, and the
// configuration right checked as the window opens.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "PruebaAdministracion.h"
#include "administracion/frmConfiguracionImpresion.h"
#include "programa/frmVEXAPrincipal.h"

namespace {

using namespace vexa;

class ConfiguracionImpresion : public pruebas::PruebaAdministracion {
protected:
    std::unique_ptr<frmConfiguracionImpresion> Abrir() {
        auto f = std::make_unique<frmConfiguracionImpresion>();
        f->Load();
        return f;
    }
    static void Elegir(frmConfiguracionImpresion& f, const std::string& numero) {
        const auto numeros = Celdas(*f.grdIMpresion, "NumeroDocumento");
        const auto i = std::find(numeros.begin(), numeros.end(), numero);
        ASSERT_NE(i, numeros.end()) << numero;
        f.grdIMpresion->FilaActual(static_cast<int>(i - numeros.begin()));
    }
    std::string Fila(const std::string& numero) {
        return Valor(
            "SELECT Numero_Copias || '/' || Previsualizar || '/' || Dialogo_Impresion FROM "
            "Configuracion_Impresos WHERE Numero_Documento = '" +
            numero + "'");
    }
};

TEST_F(ConfiguracionImpresion, ListaCadaNumeroConSuNombre) {
    auto f = Abrir();
    ASSERT_TRUE(f->Cargada());
    EXPECT_EQ(Celdas(*f->grdIMpresion, "NumeroDocumento"),
              (std::vector<std::string>{"05", "08", "20", "21", "24", "50", "81", "82", "83"}));
    const auto nombres = Celdas(*f->grdIMpresion, "Documento");
    EXPECT_EQ(nombres.front(), "Documento de Control de Algodón Sin Desmotar");
    // Every print number the documents use has its name, the end-of-campaign annex too.
    for (const std::string& n : nombres) EXPECT_FALSE(n.empty());
    EXPECT_EQ(nombres.back(), "Anexo Fin de Campaña");
    EXPECT_EQ(DescripcionDocumento("99"), "");
    // Sorting by the name orders by the print number behind it.
    f->grdIMpresion->SeleccionarColumna(f->grdIMpresion->ColumnaPorNombre("Documento"));
    f->Lista().Pulsar("OrdenDescendente");
    EXPECT_EQ(Celdas(*f->grdIMpresion, "NumeroDocumento").front(), "83");
    EXPECT_EQ(Recordado.ordenImpresion, " ORDER BY Numero_Documento DESC");
}

TEST_F(ConfiguracionImpresion, GuardarCopiasYCasillasONegarseConSuMensaje) {
    struct Caso {
        std::string copias;
        bool previsualizar, dialogo;
        std::string guardado;  // Copies/preview/dialog stored; the row unchanged when a message shows
        std::string mensaje;   // the box shown, or "frmError"
    };
    const std::string rango = "El campo «Número de Copias» debe ser un número entero entre 1 y 32.767.";
    const Caso casos[] = {
        {"2", false, false, "2/0/0", ""},
        {"3", true, false, "3/-1/0", ""},
        {"32767", false, true, "32767/0/-1", ""},
        {"0", true, true, "1/-1/-1", rango},
        {"1,5", true, true, "1/-1/-1", rango},
        {"-2", true, true, "1/-1/-1", rango},
        {"dos", true, true, "1/-1/-1", rango},
        {"", true, true, "1/-1/-1", "Falta dato requerido: Número de Copias."},
        // Beyond what the column holds: refused before anything is tried, never "Desbordamiento".
        {"40000", true, true, "1/-1/-1", rango},
        {"40.000", true, true, "1/-1/-1", rango},
    };
    for (const Caso& c : casos) {
        Sql("UPDATE Configuracion_Impresos SET Numero_Copias = 1, Previsualizar = -1, Dialogo_Impresion = "
            "-1");
        auto f = Abrir();
        Elegir(*f, "83");
        f->Lista().Pulsar("Modificar");
        ASSERT_TRUE(f->fraModificarDocumento->isVisibleTo(f.get())) << c.copias;
        EXPECT_EQ(T(f->txtNumeroCopias), "1");
        T(f->txtNumeroCopias, c.copias);
        f->chkPrevisualizacion->setChecked(c.previsualizar);
        f->chkDialogoImpresion->setChecked(c.dialogo);
        std::string procedimiento;
        if (c.mensaje == "frmError") EsperarError(&procedimiento);
        Mensajes();
        f->cmdAceptar->click();
        EXPECT_EQ(Fila("83"), c.guardado) << c.copias;
        if (c.mensaje.empty()) {
            EXPECT_TRUE(Mensajes().empty());
            EXPECT_FALSE(f->fraModificarDocumento->isVisibleTo(f.get()));
            // The grid row shows what was saved without a reload.
            const int fila = f->grdIMpresion->FilaActual();
            EXPECT_EQ(f->grdIMpresion->TextoCelda(fila, f->grdIMpresion->ColumnaPorNombre("NumeroCopias")),
                      c.copias);
            EXPECT_EQ(CeldaVerdadera(f->grdIMpresion->Valor(fila, "Previsualizacion")), c.previsualizar);
        } else {
            if (c.mensaje == "frmError") {
                EXPECT_EQ(procedimiento, "cmdAceptar_Click");
            } else {
                const auto m = Mensajes();
                ASSERT_EQ(m.size(), 1u) << c.copias;
                EXPECT_EQ(m.front(), c.mensaje);
            }
            // The frame stays open with what was typed.
            EXPECT_TRUE(f->fraModificarDocumento->isVisibleTo(f.get()));
            EXPECT_EQ(T(f->txtNumeroCopias), c.copias);
        }
    }
}

TEST_F(ConfiguracionImpresion, VerMuestraLaFilaYCerrarVuelveALaLista) {
    Sql("UPDATE Configuracion_Impresos SET Numero_Copias = 4, Previsualizar = 0 WHERE Numero_Documento = "
        "'05'");
    auto f = Abrir();
    Elegir(*f, "05");
    f->Lista().Pulsar("Ver");
    EXPECT_TRUE(f->fraVerDocumento->isVisibleTo(f.get()));
    EXPECT_FALSE(f->Lista().ListaVisible());
    EXPECT_EQ(T(f->txtNumeroCopiasV), "4");
    EXPECT_FALSE(f->chkPrevisualizacionV->isChecked());
    EXPECT_TRUE(f->chkDialogoImpresionV->isChecked());
    f->cmdCerrar->click();
    EXPECT_TRUE(f->Lista().ListaVisible());
    // A row deleted meanwhile: message 264 and the list stays.
    Sql("DELETE FROM Configuracion_Impresos WHERE Numero_Documento = '05'");
    Mensajes();
    f->Lista().Pulsar("Modificar");
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_TRUE(f->Lista().ListaVisible());
}

TEST_F(ConfiguracionImpresion, SinElDerechoDeConfiguracionLaVentanaNoAbre) {
    UsuarioSinAdministrar(false);
    Mensajes();
    auto f = Abrir();
    EXPECT_FALSE(f->Cargada());
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoSinDerecho});
    UsuarioSinAdministrar(true);
    auto g = Abrir();
    EXPECT_TRUE(g->Cargada());
    // The right is checked again before the write: one withdrawn meanwhile stores nothing.
    Elegir(*g, "05");
    g->Lista().Pulsar("Modificar");
    T(g->txtNumeroCopias, "7");
    UsuarioSinAdministrar(false);
    g->cmdAceptar->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoDerechoRetirado});
    EXPECT_EQ(Fila("05"), "1/-1/-1");
    // The four entries of the main menu open their windows.
    for (const char* menu : {"mnuDesmotadora", "mnuAlmacenes", "mnuConfiguracionImpresion", "mnuUsuarios"})
        EXPECT_TRUE(MenuDisponible(menu)) << menu;
}

}  // namespace
