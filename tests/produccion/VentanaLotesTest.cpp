// The lot editor and the lot list driven through their widgets: a lot created, filled by code and
// through the bale picker and emptied again with its totals always matching its bales; the header
// refusals; and the lot picker handing back its choice and clearing the product filters.
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QtTest/QTest>

#include "PruebaProduccion.h"
#include "comun/Rejillas.h"
#include "produccion/frmBalas.h"
#include "produccion/frmGestionLotes.h"
#include "produccion/frmLotes.h"
#include "shell/SalidasEdicion.h"
#include "shell/SalidasSelector.h"
#include "shell/VentanaLista.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace pruebas {
namespace {

class VentanaLotesTest : public PruebaProduccion {
protected:
    void TearDown() override {
        vexa::FiltroLotesFibra = vexa::FiltroLotesFibrilla = false;
        vexa::LotesSeleccionados.reset();
        PruebaProduccion::TearDown();
    }
    // The lot's stored totals, and the count and weight of the bales that point to it.
    std::pair<std::string, std::string> Totales(double id) {
        const std::string i = vb::Texto(vb::Variant(id));
        return {
            Valor("SELECT Tren_Desmotado || '/' || Numero_Balas || '/' || Peso FROM Lotes WHERE Id = " + i),
            Valor("SELECT COUNT(*) || '/' || IFNULL(SUM(Peso_Neto), 0) FROM Balas WHERE Id_Lote = " + i)};
    }
    // True when exactly one box was shown since the last look, and it said that.
    bool Avisado(const std::string& texto) {
        const auto m = Mensajes();
        return m.size() == 1 && m[0].find(texto) != std::string::npos;
    }
    static void Cabecera(vexa::frmGestionLotes& w, const std::string& cif) {
        w.cboTipoBala->setCurrentIndex(0);
        w.cboTipoBala_Click();
        w.cboSistemaDesmotado->setCurrentIndex(w.cboSistemaDesmotado->findText("RODILLO"));
        w.cboGrado->setEditText("A");
        T(w.txtCifNif, cif);
    }
    // A new lot of stand 2 shown in `w`, its header filled but for the bale type, whose list holds the
    // focus; no box shown.
    void CabeceraSinTipo(vexa::frmGestionLotes& w) {
        vexa::ModoGestionLotes = vexa::ModoAnadir;
        w.Load();
        w.show();
        Procesar();
        QApplication::setActiveWindow(&w);
        w.cboSistemaDesmotado->setCurrentIndex(w.cboSistemaDesmotado->findText("RODILLO"));
        w.cboGrado->setEditText("A");
        T(w.txtCifNif, "12345678Z");
        T(w.txtNumeroTrenDesmotado, "2");
        T(w.txtTrenDesmotado, "2");
        w.cboTipoBala->setFocus(Qt::OtherFocusReason);
        Procesar();
        Mensajes();
    }
    // A new lot of stand 2 in `w`, its header saved as the bales ask: its Id, 0 when the save failed.
    static double LoteGuardado(vexa::frmGestionLotes& w) {
        vexa::ModoGestionLotes = vexa::ModoAnadir;
        w.Load();
        Cabecera(w, "12345678Z");
        T(w.txtNumeroTrenDesmotado, "2");
        w.txtNumeroTrenDesmotado_LostFocus();
        return w.AccionGuardar() ? vexa::IdLoteActual : 0;
    }
    // One bale added by its code, two through the picker placed by another typed code, then the first
    // of the lot's list taken out: each stored at once.
    void BalasPorCodigoYSelector(vexa::frmGestionLotes& w, const std::string& codigo,
                                 const std::string& paraSelector) {
        T(w.txtNumeroBala, codigo);
        w.cmdAñadirBala_Click();
        T(w.txtNumeroBala, paraSelector);
        ui->AlMostrar("frmBalas", [](QDialog& d) {
            auto& p = dynamic_cast<vexa::frmBalas&>(d);
            p.grdBalas->LimpiarSeleccionFilas();
            p.grdBalas->SeleccionarFila(0);
            p.grdBalas->SeleccionarFila(1);
            p.Lista().Pulsar("Atras");
        });
        w.AccionAñadir();
        w.grdBalasLotes->LimpiarSeleccionFilas();
        w.grdBalasLotes->SeleccionarFila(0);
        ui->ResponderMsgBox(ventanas::vbYes);
        w.AccionBorrar();
    }
};

TEST_F(VentanaLotesTest, UnLoteSeLlenaYSeVaciaConSusTotalesAlDia) {
    Bala("2", 1, "14/10/2023", 200);
    Bala("2", 2, "14/10/2023", 210);
    Bala("2", 3, "14/10/2023", 190);
    Bala("9", 1, "14/10/2023", 150, "1");
    vexa::ModoGestionLotes = vexa::ModoAnadir;
    vexa::frmGestionLotes w;
    w.Load();
    Cabecera(w, "12345678Z");
    EXPECT_EQ(T(w.txtNumeroLote), "001");
    T(w.txtNumeroTrenDesmotado, "2");
    w.txtNumeroTrenDesmotado_LostFocus();
    EXPECT_EQ(T(w.txtTrenDesmotado), "2");

    // No bale can be touched before the header is saved, and the bales' frame says so beforehand.
    EXPECT_TRUE(w.lblGuardarLote->isVisibleTo(&w));
    EXPECT_EQ(w.lblGuardarLote->text().toStdString(),
              "Guarde primero el lote: después podrá añadirle sus balas.");
    w.AccionAñadir();
    EXPECT_TRUE(Avisado("Deberá confirmar los datos del lote antes de poder operar con sus balas."));

    ASSERT_TRUE(w.AccionGuardar());
    EXPECT_FALSE(w.lblGuardarLote->isVisibleTo(&w));
    const double id = vexa::IdLoteActual;
    EXPECT_EQ(
        Filas("SELECT Numero_Lote, Tren_Desmotado, Tipo_Bala, Sistema_Desmotado, Grado, Numero_Balas, Peso "
              "FROM Lotes"),
        std::vector<std::string>{"001|2|0|0|A|0|0"});
    EXPECT_FALSE(w.GuardarPendiente());

    // By code, ended with Enter as a barcode reader types it: the gin code is not compared; the
    // high-impurity bale is of another type.
    T(w.txtNumeroBala, "99200001");
    QTest::keyClick(w.txtNumeroBala, Qt::Key_Return);
    T(w.txtNumeroBala, "01900001");
    w.cmdAñadirBala_Click();
    EXPECT_TRUE(
        Avisado("La bala 01900001 es de tipo 1 y el lote, de tipo 0: un lote solo lleva balas de su "
                "mismo tipo."));
    EXPECT_EQ(Totales(id), std::make_pair(std::string("2/1/200"), std::string("1/200")));
    EXPECT_EQ(T(w.txtPesoNetoTotal), "200");

    // Through the picker: it offers only the free fibre bales, opens on the one whose code the box
    // holds, and forgets its filter when it closes.
    std::vector<std::string> ofrecidas;
    std::string actual;
    T(w.txtNumeroBala, "01200003");
    ui->AlMostrar("frmBalas", [&](QDialog& d) {
        auto& p = dynamic_cast<vexa::frmBalas&>(d);
        ofrecidas = Celdas(*p.grdBalas, "NumeroBala");
        actual = p.grdBalas->TextoActual(p.grdBalas->ColumnaPorNombre("NumeroBala"));
        p.grdBalas->LimpiarSeleccionFilas();
        p.grdBalas->SeleccionarFila(0);
        p.grdBalas->SeleccionarFila(1);
        p.Lista().Pulsar("Atras");
    });
    w.AccionAñadir();
    EXPECT_EQ(ofrecidas, (std::vector<std::string>{"01200002", "01200003"}));
    EXPECT_EQ(actual, "01200003");
    EXPECT_EQ(vexa::FiltroTipoBala, "");
    EXPECT_EQ(Totales(id), std::make_pair(std::string("2/3/600"), std::string("3/600")));
    EXPECT_EQ(w.grdBalasLotes->Filas(), 3);

    // Taking two out after the confirmation.
    w.grdBalasLotes->LimpiarSeleccionFilas();
    w.grdBalasLotes->SeleccionarFila(0);
    w.grdBalasLotes->SeleccionarFila(2);
    ui->ResponderMsgBox(ventanas::vbYes);
    w.AccionBorrar();
    EXPECT_EQ(Totales(id), std::make_pair(std::string("2/1/210"), std::string("1/210")));
    EXPECT_EQ(T(w.txtNumeroBalas), "1");
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
}

// Each bale added or taken out is stored at once with the lot's totals: leaving the lot afterwards,
// whichever way, asks nothing; a date typed in the header afterwards still asks, and "No" keeps it.
// A lot a lots package stored without a modification date (as the package did before) is shown as one
// the editor stored with its creation date there: opened to be seen, no error, no modification date.
TEST_F(VentanaLotesTest, UnLoteSinFechaDeModificacionSeVeComoUnoQueNoSeModifico) {
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Grado, "
        "Sistema_Desmotado, Numero_Balas, Id_Tercero_Personal_Desmotadora) VALUES (1, '2', '001', '0', "
        "'2023-10-14', 0, 'A', '0', 0, ?)",
        {vb::Variant(idFirmante)});
    vexa::IdLoteActual = 1;
    vexa::ModoGestionLotes = vexa::ModoVer;
    vexa::frmGestionLotes w;
    w.Load();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(T(w.txtFechaCreacion), "14/10/2023");
    EXPECT_TRUE(w.fraFechaModLote->isHidden());
    EXPECT_EQ(T(w.txtFechaModLote), "14/10/2023");
}

TEST_F(VentanaLotesTest, LasBalasYaGuardadasNoSonDatosSinGuardarAlSalir) {
    Bala("2", 1, "14/10/2023", 200);
    Bala("2", 2, "14/10/2023", 210);
    Bala("2", 3, "14/10/2023", 190);
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Fecha_Mod_Lote, "
        "Peso, Grado, Sistema_Desmotado, Numero_Balas, Id_Tercero_Personal_Desmotadora) VALUES (40000000001, "
        "'2', '001', '0', '2023-10-14 00:00:00', '2023-10-14 00:00:00', 0, 'A', '0', 0, ?)",
        {vb::Variant(idFirmante)});
    for (Salida s : {Salida::Esc, Salida::Atras, Salida::CajaDeCierre})
        for (bool tecleado : {false, true}) {
            SCOPED_TRACE(std::string(NombreSalida(s)) + (tecleado ? " with a date typed" : ""));
            Sql("UPDATE Balas SET Id_Lote = 0");
            Sql("UPDATE Lotes SET Numero_Balas = 0, Peso = 0");
            vexa::ModoGestionLotes = vexa::ModoModificar;
            vexa::IdLoteActual = 40000000001;
            auto f = MostrarVentana<vexa::frmGestionLotes>();
            vexa::frmGestionLotes& w = *f;
            // The header is confirmed first, as the bales ask; then one bale by its code, two through
            // the picker, and one taken out.
            ASSERT_TRUE(w.AccionGuardar());
            // The second code is typed only to place the picker on its bale.
            BalasPorCodigoYSelector(w, "01200001", "01200002");
            ASSERT_EQ(Totales(40000000001), std::make_pair(std::string("2/2/400"), std::string("2/400")));
            Mensajes();
            if (tecleado) {
                T(w.txtFechaModLote, "16/10/2023");
                ui->ResponderMsgBox(ventanas::vbNo);
            }
            w.txtFechaModLote->setFocus();
            EdicionAbierta e{std::move(f),
                             w.txtFechaModLote,
                             nullptr,
                             false,
                             vexa::BotonBarraDe(w.tlbGestionLotes, "Atras"),
                             [] { return true; }};
            Salir(e, s);
            const auto m = Mensajes();
            EXPECT_EQ(e.ventana->Cargada(), tecleado);
            if (tecleado) {
                EXPECT_EQ(m, std::vector<std::string>{
                                 "Los datos del lote no guardados se perderán. ¿Desea cerrar la ventana?"});
                EXPECT_EQ(T(w.txtFechaModLote), "16/10/2023");
                e.ventana->Unload();
            } else {
                EXPECT_TRUE(m.empty()) << m.front();
            }
            EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        }
}

// A new lot: once its header is saved, bales added by code and through the picker (placed by a typed
// code) and one taken out are all stored; leaving asks nothing and the lot holds what was shown.
TEST_F(VentanaLotesTest, UnLoteNuevoConSusBalasGuardadasSeDejaSinPregunta) {
    for (int n = 1; n <= 3; ++n) Bala("2", n, "14/10/2023", 200);
    auto f = std::make_unique<vexa::frmGestionLotes>();
    vexa::frmGestionLotes& w = *f;
    const double id = LoteGuardado(w);
    ASSERT_NE(id, 0);
    w.Show();
    pruebas::Procesar();
    BalasPorCodigoYSelector(w, "01200001", "01200003");
    ASSERT_EQ(Totales(id), std::make_pair(std::string("2/2/400"), std::string("2/400")));
    Mensajes();
    EXPECT_FALSE(w.HayCambios());
    vexa::BotonBarraDe(w.tlbGestionLotes, "Atras")->trigger();
    pruebas::Procesar();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_FALSE(w.Cargada());
}

// A bale code typed while the header was still unsaved, added once the header is saved: everything
// shown is stored, so leaving asks nothing.
TEST_F(VentanaLotesTest, UnCodigoTecleadoAntesDeGuardarLaCabeceraYAñadidoDespuesNoPreguntaAlSalir) {
    Bala("2", 1, "14/10/2023", 200);
    vexa::ModoGestionLotes = vexa::ModoAnadir;
    auto f = std::make_unique<vexa::frmGestionLotes>();
    vexa::frmGestionLotes& w = *f;
    w.Show();
    pruebas::Procesar();
    Cabecera(w, "12345678Z");
    T(w.txtNumeroTrenDesmotado, "2");
    w.txtNumeroTrenDesmotado_LostFocus();
    T(w.txtNumeroBala, "01200001");
    ASSERT_TRUE(w.AccionGuardar());
    w.cmdAñadirBala_Click();
    ASSERT_EQ(Totales(vexa::IdLoteActual), std::make_pair(std::string("2/1/200"), std::string("1/200")));
    EXPECT_EQ(T(w.txtNumeroBala), "");
    Mensajes();
    EXPECT_FALSE(w.HayCambios());
    vexa::BotonBarraDe(w.tlbGestionLotes, "Atras")->trigger();
    pruebas::Procesar();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_FALSE(w.Cargada());
}

// A bale picked while another workstation puts it in its own lot: nothing is added, both lots keep
// their totals, and the message comes with no transaction open (not the error window).
TEST_F(VentanaLotesTest, UnaBalaLoteadaPorOtroPuestoNoSeAnade) {
    Bala("2", 1, "14/10/2023", 200);
    Bala("2", 2, "14/10/2023", 210);
    vexa::frmGestionLotes w;
    const double id = LoteGuardado(w);
    ASSERT_NE(id, 0);
    Mensajes();
    ui->AlMostrar("frmBalas", [&](QDialog& d) {
        auto& p = dynamic_cast<vexa::frmBalas&>(d);
        p.grdBalas->LimpiarSeleccionFilas();
        p.grdBalas->SeleccionarFila(0);
        p.grdBalas->SeleccionarFila(1);
        p.Lista().Pulsar("Atras");
        Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, "
            "Numero_Balas) "
            "VALUES (7, '2', '099', '0', '2023-10-14', 210, 1)");
        Sql("UPDATE Balas SET Id_Lote = 7 WHERE Numero_Bala = '00002'");
    });
    int nivel = -1;
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = vexa::ConexionBD->NivelTransaccion(); });
    w.AccionAñadir();
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].rfind("La bala solicitada ya ha sido loteada.", 0), 0u);
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(Totales(id), std::make_pair(std::string("2/0/0"), std::string("0/0")));
    EXPECT_EQ(Valor("SELECT Id_Lote FROM Balas WHERE Numero_Bala = '00001'"), "0");
}

// The bale picker of the lot editor stores what it hands back at once: only "Atrás", Enter and a
// double-click put the bale the picker stands on into the lot; Esc, the close box and Alt+F4 leave
// the lot, its bales, its totals and the editor's boxes as they were, with no box shown.
TEST_F(VentanaLotesTest, SoloUnaBalaElegidaEntraEnElLote) {
    for (int n = 1; n <= 4; ++n) Bala("2", n, "14/10/2023", 200);
    vexa::frmGestionLotes w;
    const double id = LoteGuardado(w);
    ASSERT_NE(id, 0);
    const std::string lote = vb::Texto(vb::Variant(id));
    Mensajes();
    int dentro = 0;
    for (SalidaSelector salida : SalidasSelector) {
        SCOPED_TRACE(NombreSalida(salida));
        T(w.txtNumeroBala, "");
        std::string actual;
        ui->AlMostrar("frmBalas", [&](QDialog& d) {
            auto& p = dynamic_cast<vexa::frmBalas&>(d);
            actual = p.grdBalas->TextoActual(p.grdBalas->ColumnaPorNombre("NumeroBala"));
            SalirDelSelector(d, *p.grdBalas, *p.tlbBalas, salida);
        });
        w.AccionAñadir();
        EXPECT_TRUE(Mensajes().empty());
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        ASSERT_FALSE(actual.empty());
        const std::string bala = actual.substr(3);
        if (Elige(salida)) ++dentro;
        EXPECT_EQ(Valor("SELECT Id_Lote FROM Balas WHERE Numero_Bala = '" + bala + "'"),
                  Elige(salida) ? lote : "0");
        const std::string totales = std::to_string(dentro) + "/" + std::to_string(200 * dentro);
        EXPECT_EQ(Totales(id), std::make_pair("2/" + totales, totales));
        EXPECT_EQ(w.grdBalasLotes->Filas(), dentro);
        EXPECT_EQ(T(w.txtNumeroBalas), std::to_string(dentro));
    }
    EXPECT_EQ(dentro, 3);
}

TEST_F(VentanaLotesTest, LaCabeceraRechazadaNoGrabaNada) {
    // The lots of the 20th have come.
    base.Reloj().Fijar(vb::DateSerial(2023, 10, 20));
    const double otro = Tercero({.cifNif = "B11111111", .primer = "TRANSPORTES SL"});
    (void)otro;
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Numero_Balas) "
        "VALUES (5, '1', '010', '0', '2023-10-20', 0, 0)");
    vexa::ModoGestionLotes = vexa::ModoAnadir;
    vexa::frmGestionLotes w;
    w.Load();
    struct Caso {
        std::string numero, tren, cif, mensaje, fecha = "15/10/2023";
    };
    const std::vector<Caso> casos = {
        {"12a", "1", "12345678Z", "El campo «Nº Lote» debe ser un número entero."},
        {"", "1", "12345678Z", "Falta dato requerido: Nº Lote."},
        {"005", "1", "12345678Z", "El campo «Fecha Creación» debe ser una fecha válida (dd/mm/aaaa).",
         "1a/10/2023"},
        {"005", "1", "B11111111", "El tercero seleccionado no existe o no es Personal Desmotadora."},
        // The record refuses it: a clear message, not the error window.
        {"005", "", "12345678Z", "Falta dato requerido: Tren Desmotado."},
        // Lot "010" is lower and was created later: the record class's words.
        {"011", "1", "12345678Z",
         "El lote 011 del 15/10/2023 es de un día anterior al lote 010 de su tipo de bala, del 20/10/2023, "
         "que tiene un número menor"},
    };
    Cabecera(w, "12345678Z");
    for (const Caso& c : casos) {
        Mensajes();
        T(w.txtNumeroLote, c.numero);
        T(w.txtFechaCreacion, c.fecha);
        T(w.txtCifNif, c.cif);
        T(w.txtTrenDesmotado, c.tren);
        EXPECT_FALSE(w.AccionGuardar()) << c.numero;
        const auto m = Mensajes();
        ASSERT_EQ(m.size(), 1u) << c.numero;
        EXPECT_NE(m[0].find(c.mensaje), std::string::npos) << m[0];
        EXPECT_TRUE(w.GuardarPendiente());
    }
    EXPECT_EQ(Contar("SELECT Id FROM Lotes"), 1);
    // A typed "-12" is kept as "012"; the same day as lot "010" passes.
    T(w.txtNumeroLote, "-12");
    T(w.txtTrenDesmotado, "1");
    T(w.txtFechaCreacion, "20/10/2023");
    EXPECT_TRUE(w.AccionGuardar());
    EXPECT_EQ(Valor("SELECT Numero_Lote FROM Lotes WHERE Id <> 5"), "012");
}

// A bale type typed in its list while another window had the activation is taken by the tool bar's
// "Guardar" as by leaving the list: the lot is stored with the number that type proposes.
TEST_F(VentanaLotesTest, ElGuardarDeLaBarraTomaElTipoElegidoMientrasOtraVentanaTeniaLaActivacion) {
    vexa::frmGestionLotes w;
    CabeceraSinTipo(w);
    w.cboTipoBala->setEditText(w.cboTipoBala->itemText(0));
    QWidget otra;
    otra.show();
    QApplication::setActiveWindow(&otra);
    Procesar();
    QApplication::setActiveWindow(&w);
    Procesar();
    ASSERT_TRUE(T(w.txtNumeroLote).empty());
    QWidget* guardar = w.tlbGestionLotes->widgetForAction(vexa::BotonBarraDe(w.tlbGestionLotes, "Guardar"));
    ASSERT_NE(guardar, nullptr);
    QTest::mouseClick(guardar, Qt::LeftButton);
    Procesar();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_FALSE(w.GuardarPendiente());
    EXPECT_EQ(Valor("SELECT Numero_Lote || '/' || Tren_Desmotado || '/' || Tipo_Bala FROM Lotes"), "001/2/0");
}

// Ctrl+G pressed while the bale type just typed is still in its list's box takes that type, as leaving
// the list would: the lot is stored at once with the number the type proposes, with no box.
TEST_F(VentanaLotesTest, CtrlGEnLaListaDeTiposTomaElTipoTecleadoYGuarda) {
    vexa::frmGestionLotes w;
    CabeceraSinTipo(w);
    w.cboTipoBala->lineEdit()->selectAll();
    QTest::keyClicks(w.cboTipoBala->lineEdit(), w.cboTipoBala->itemText(0));
    ASSERT_TRUE(T(w.txtNumeroLote).empty());
    QTest::keyClick(w.cboTipoBala->lineEdit(), Qt::Key_G, Qt::ControlModifier);
    Procesar();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_FALSE(w.GuardarPendiente());
    EXPECT_EQ(Valor("SELECT Numero_Lote || '/' || Tren_Desmotado || '/' || Tipo_Bala FROM Lotes"), "001/2/0");
}

// With the list of types dropped open, Ctrl+G takes the type marked in it, as Enter would, and saves.
TEST_F(VentanaLotesTest, CtrlGConLaListaDeTiposAbiertaTomaElTipoMarcadoYGuarda) {
    vexa::frmGestionLotes w;
    CabeceraSinTipo(w);
    w.cboTipoBala->showPopup();
    Procesar();
    QAbstractItemView* lista = w.cboTipoBala->view();
    lista->setCurrentIndex(lista->model()->index(0, 0));
    QTest::keyClick(lista, Qt::Key_G, Qt::ControlModifier);
    Procesar();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_FALSE(lista->isVisible());
    EXPECT_FALSE(w.GuardarPendiente());
    EXPECT_EQ(Valor("SELECT Numero_Lote || '/' || Tren_Desmotado || '/' || Tipo_Bala FROM Lotes"), "001/2/0");
}

TEST_F(VentanaLotesTest, ElSelectorDeLotesLimpiaLosFiltrosYLaListaBorraLiberandoBalas) {
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Numero_Balas) "
        "VALUES "
        "(5, '1', '001', '0', '2023-10-14', 200, 1), (6, '9', '001', '1', '2023-10-14', 150, 1)");
    const double b = Bala("1", 1, "14/10/2023", 200);
    Sql("UPDATE Balas SET Id_Lote = 5 WHERE Id = ?", {vb::Variant(b)});
    Sql("INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen) VALUES (3, '01100001', -1, 'F', "
        "'P')");

    vexa::FiltroLotesFibrilla = true;
    ui->AlMostrar("frmLotes", [](QDialog& d) {
        auto& p = dynamic_cast<vexa::frmLotes&>(d);
        ASSERT_EQ(p.grdLotes->Filas(), 1);
        p.grdLotes->LimpiarSeleccionFilas();
        p.grdLotes->SeleccionarFila(0);
        p.Lista().Pulsar("Atras");
    });
    const auto elegidos = vexa::ElegirLotes();
    ASSERT_TRUE(elegidos);
    ASSERT_EQ(elegidos->size(), 1u);
    EXPECT_EQ((*elegidos)[0].numeroLote, "019001");
    EXPECT_FALSE(vexa::FiltroLotesFibrilla);

    vexa::frmLotes w;
    w.Load();
    ASSERT_EQ(Celdas(*w.grdLotes, "NumeroLote"), (std::vector<std::string>{"011001", "019001"}));
    // Every bale of lot 001 has gone out: it cannot be modified, but it can be deleted.
    w.grdLotes->FilaActual(0);
    w.AccionModificar();
    EXPECT_TRUE(Avisado("El Lote selecccionado no está en stock. No puede ser modificado."));
    ui->ResponderMsgBox(ventanas::vbYes);
    w.AccionBorrar();
    EXPECT_EQ(Contar("SELECT Id FROM Lotes"), 1);
    EXPECT_EQ(Valor("SELECT Id_Lote FROM Balas"), "0");
    EXPECT_EQ(w.grdLotes->Filas(), 1);
}

// In the lot picker Enter and a double-click choose the row and close it; the lot editor never opens.
TEST_F(VentanaLotesTest, EnElSelectorDeLotesEnterYDobleClicEligenLaFila) {
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Numero_Balas) "
        "VALUES (5, '1', '001', '0', '2023-10-14', 200, 1), (6, '1', '002', '0', '2023-10-15', 150, 1)");
    for (const bool dobleClic : {false, true}) {
        SCOPED_TRACE(dobleClic ? "doble clic" : "Enter");
        bool abierto = true;
        ui->AlMostrar("frmLotes", [&](QDialog& d) {
            auto& p = dynamic_cast<vexa::frmLotes&>(d);
            ASSERT_EQ(p.grdLotes->Filas(), 2);
            pruebas::ElegirFila(*p.grdLotes, 1, dobleClic);
            abierto = p.isVisible();
        });
        const auto elegidos = vexa::ElegirLotes();
        EXPECT_FALSE(abierto);
        ASSERT_TRUE(elegidos);
        ASSERT_EQ(elegidos->size(), 1u);
        EXPECT_EQ((*elegidos)[0].numeroLote, "011002");
    }
}

}  // namespace
}  // namespace pruebas
