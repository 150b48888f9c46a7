// The bale-book window driven through its widgets: a sheet added from the frame, the list reloaded
// on "Cancelar", and the deletion of the last sheet after the confirmation.
#include <QApplication>
#include <QFocusEvent>

#include "PruebaProduccion.h"
#include "produccion/frmLibroBalas.h"
#include "productos/basContabilidadProductos.h"
#include "shell/SelectorAbierto.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace pruebas {
namespace {

class VentanaLibroBalasTest : public PruebaProduccion {};

TEST_F(VentanaLibroBalasTest, AnadirVolverYBorrarLaUltimaHoja) {
    Bala("1", 1, "14/10/2023", 100);
    Bala("1", 2, "14/10/2023", 150);
    vexa::LibroBalasFibra = true;
    vexa::frmLibroBalas w;
    w.Load();
    EXPECT_EQ(w.grdLibroBalas->Filas(), 0);
    EXPECT_FALSE(vexa::BotonHabilitado(w.tlbLibroBalas, "Borrar"));

    w.AccionAñadir();
    EXPECT_EQ(ventanas::Texto(w.txtFechaCreacion), "15/10/2023");
    EXPECT_EQ(ventanas::Texto(w.txtNumeroHoja), "0001");
    w.txtFechaCreacion->setText("14/10/2023");
    w.txtTrenDesmotado->setText("1");
    w.txtNiFPersonalDesmotadora->setText("12345678Z");
    w.cmdAñadir_Click();
    EXPECT_TRUE(w.HojaAñadida());
    EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 1);
    // Ready for the next sheet: yesterday's date and no stand.
    EXPECT_EQ(ventanas::Texto(w.txtFechaCreacion), "14/10/2023");
    EXPECT_EQ(ventanas::Texto(w.txtTrenDesmotado), "");

    w.cmdCancelar_Click();
    ASSERT_EQ(w.grdLibroBalas->Filas(), 1);
    EXPECT_EQ(Celdas(*w.grdLibroBalas, "PesoHoja"), std::vector<std::string>{"250"});

    ui->ResponderMsgBox(ventanas::vbNo);
    w.AccionBorrar();
    EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 1);
    ui->ResponderMsgBox(ventanas::vbYes);
    w.AccionBorrar();
    EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 0);
    EXPECT_EQ(w.grdLibroBalas->Filas(), 0);
}

// "..." beside the signer opens the picker on the gin staff member typed in the box.
TEST_F(VentanaLibroBalasTest, ElSelectorDelFirmanteAbreEnElNifTecleado) {
    Tercero({.cifNif = "00000000T", .primer = "ALBA", .nombre = "EVA", .personal = true});
    vexa::LibroBalasFibra = true;
    vexa::frmLibroBalas w;
    w.Load();
    w.AccionAñadir();
    w.txtNiFPersonalDesmotadora->setText("12345678z");
    EXPECT_EQ(CifAlAbrirSelector(*ui, [&] { w.cmdSeleccionarTerceroPersonal_Click(); }), "12345678Z");
    EXPECT_EQ(ventanas::Texto(w.txtNiFPersonalDesmotadora), "12345678Z");
}

// A sheet one of whose bales was sold is kept; the refusal names the bale and the sale, and is shown
// once the transaction that found it is over.
TEST_F(VentanaLibroBalasTest, NoBorraUnaHojaConUnaBalaVendida) {
    Bala("1", 1, "14/10/2023", 100);
    Bala("1", 2, "14/10/2023", 150);
    vexa::LibroBalasFibra = true;
    vexa::frmLibroBalas w;
    w.Load();
    w.AccionAñadir();
    w.txtFechaCreacion->setText("14/10/2023");
    w.txtTrenDesmotado->setText("1");
    w.txtNiFPersonalDesmotadora->setText("12345678Z");
    w.cmdAñadir_Click();
    w.cmdCancelar_Click();
    ASSERT_EQ(w.grdLibroBalas->Filas(), 1);
    Sql("INSERT INTO Productos_Desmotacion (Id, Numero_Albaran, Fecha_Asiento, Entrada_Salida, "
        "Tipo_Producto, "
        "Concepto, Produccion, Cantidad, Cantidad_Origen, Origen_Produccion, Numero_Balas, Id_Libro_Balas, "
        "Id_Libro_Productos, Id_Tercero) VALUES (40000000001, 'V-7', '2023-10-16 00:00:00', 'S', 'F', "
        "'VENTA', "
        "'P', 150, 150, '01', 0, 0, 0, 0)");
    vexa::AnadirLineaBala(40000000001, "01100002", "P");
    Mensajes();
    int nivel = -1;
    ui->ResponderMsgBox(ventanas::vbYes);
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = vexa::ConexionBD->NivelTransaccion(); });
    w.AccionBorrar();
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(
        m[1],
        "La Bala 01100002 de esta hoja se movió después en la SALIDA del 16/10/2023 (albarán V-7). No se "
        "procederá con la eliminación del Libro de Balas.");
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 1);
    EXPECT_EQ(Contar("SELECT Id FROM Stock_Balas"), 2);
    EXPECT_EQ(Contar("SELECT Id FROM Stock_Balas WHERE Salida = True"), 1);
}

// A stand that is not the book's, or more than the one digit a stand is, is refused with what the
// clerk typed kept whole in the box.
TEST_F(VentanaLibroBalasTest, UnRechazoDejaElMarcoComoEstaba) {
    vexa::LibroBalasFibra = false;
    vexa::frmLibroBalas w;
    w.Load();
    w.AccionAñadir();
    struct Caso {
        const char* tren;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"8",
         "El tren seleccionado no se corresponde con un tren utilizado para la generación de Balas de "
         "Fibra con Alto Contenido en Impurezas. No se creará el Libro de Balas correspondiente."},
        {"97", "El campo «Tren Desmotado» debe tener 1 dígito."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tren);
        Mensajes();
        w.txtTrenDesmotado->setText(QString::fromUtf8(c.tren));
        w.txtNiFPersonalDesmotadora->setText("12345678Z");
        w.cmdAñadir_Click();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        EXPECT_FALSE(w.HojaAñadida());
        EXPECT_EQ(ventanas::Texto(w.txtTrenDesmotado), c.tren);
        EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 0);
    }
}

// The signer's box takes a typed CIF/NIF: a gin staff member is accepted as the picker accepts him
// (blanks and letter case aside) and his name shows on leaving the box; a party who is not gin staff
// is refused with 501.
TEST_F(VentanaLibroBalasTest, ElFirmanteTecleadoValeComoElElegido) {
    Tercero({.cifNif = "B11111111", .primer = "TRANSPORTES SL"});
    vexa::LibroBalasFibra = true;
    vexa::frmLibroBalas w;
    w.Load();
    w.show();
    struct Caso {
        std::string tecleado, nombre;
        bool anadida;
    };
    int dia = 10;
    for (const auto& c : std::vector<Caso>{{"B11111111", "", false},
                                           {" 12345678z ", "GARCIA LOPEZ, ANA", true},
                                           {"12345678Z", "GARCIA LOPEZ, ANA", true}}) {
        SCOPED_TRACE(c.tecleado);
        Bala("1", dia - 9, std::to_string(dia) + "/10/2023", 100);
        w.AccionAñadir();
        EXPECT_FALSE(w.txtNiFPersonalDesmotadora->isReadOnly());
        w.txtFechaCreacion->setText(QString::fromStdString(std::to_string(dia) + "/10/2023"));
        w.txtTrenDesmotado->setText("1");
        w.txtNiFPersonalDesmotadora->setText(QString::fromStdString(c.tecleado));
        QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w.txtNiFPersonalDesmotadora, &ev);
        QApplication::processEvents();
        EXPECT_EQ(ventanas::Texto(w.txtNombrePersonalDesmotadora), c.nombre);
        Mensajes();
        const long antes = Contar("SELECT Id FROM Hojas_Libro_Balas");
        w.cmdAñadir_Click();
        const auto m = Mensajes();
        EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), antes + (c.anadida ? 1 : 0));
        if (c.anadida) {
            EXPECT_TRUE(m.empty());
            ++dia;
        } else {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_NE(m[0].find("no existe o no es Personal Desmotadora"), std::string::npos) << m[0];
            Sql("DELETE FROM Balas");
        }
        CancelarEdicion(w, [&] { w.cmdCancelar_Click(); });
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Hojas_Libro_Balas WHERE Id_Tercero_Personal_Desmotadora = " +
                    vb::Texto(vb::Variant(idFirmante))),
              "2");
}

}  // namespace
}  // namespace pruebas
