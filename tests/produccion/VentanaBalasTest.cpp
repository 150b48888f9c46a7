// The bale editor and the bale list driven through their widgets: a run of new bales numbered per
// stand, the checks that keep a bale out, every way out asking before it drops the bale typed, the
// deletion guards of the list, and the picker handing back its rows and forgetting its filter.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

#include "PruebaProduccion.h"
#include "comun/Rejillas.h"
#include "produccion/frmBalas.h"
#include "produccion/frmGestionBalas.h"
#include "shell/VentanaLista.h"
#include "shell/basMensajes.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace pruebas {
namespace {

class VentanaBalasTest : public PruebaProduccion {
protected:
    void TearDown() override {
        vexa::BalasModificadas = false;
        vexa::BalasSeleccionadas.reset();
        PruebaProduccion::TearDown();
    }
    // The clerk leaves the box for the next one.
    static void SalirDe(QWidget* w) {
        QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &ev);
        QApplication::processEvents();
    }
    static void Escape(QWidget* w) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
};

TEST_F(VentanaBalasTest, UnaTandaDeBalasNumeradasPorTren) {
    Bala("2", 41, "14/10/2023", 200);
    Bala("2", 999, "14/10/2023", 200);
    vexa::ModoGestionBalas = vexa::ModoAnadir;
    vexa::frmGestionBalas w;
    w.Load();
    EXPECT_FALSE(w.TiposBalaCompletos());
    EXPECT_EQ(w.cboTipoBala->count(), 3);
    EXPECT_EQ(T(w.txtNumeroBala), "00001");
    EXPECT_EQ(T(w.txtFechaCreacion), "15/10/2023");

    // Stand "2" by the numeric maximum (999, not the text maximum "00041"), then the box is locked.
    T(w.txtTren, "2");
    w.txtTren_LostFocus();
    EXPECT_EQ(T(w.txtNumeroBala), "01000");
    EXPECT_EQ(T(w.txtTrenDesmotado), "2");
    EXPECT_EQ(ventanas::Texto(w.cboTipoBala->currentText()), "FIBRA - PRODUCCION PROPIA");
    EXPECT_FALSE(w.txtTren->isEnabled());

    T(w.txtPesoNeto, "230");
    // 1000 lies far from 41, the stand's bale before it on the day's run: asked, and kept.
    ui->ResponderMsgBox(ventanas::vbYes);
    w.cmdGuardar_Click();
    EXPECT_TRUE(vexa::BalasModificadas);
    EXPECT_EQ(Filas("SELECT Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, Humedad, Id_Higrometro, "
                    "Numero_Paquete, Numero_Paquete_SSCC, Id_Lote, Id_Hoja_Libro_Balas FROM Balas WHERE "
                    "Numero_Bala = '01000'"),
              std::vector<std::string>{"2|01000|0|230|0|0|0|0|0|0"});
    EXPECT_EQ(T(w.txtNumeroBala), "01001");
    EXPECT_EQ(T(w.txtPesoNeto), "");
    EXPECT_EQ(T(w.txtTrenDesmotado), "2");

    // High-impurity own fibre moves to stand "9"; picking own fibre again reopens stand "1".
    w.cboTipoBala->setCurrentIndex(1);
    w.cboTipoBala_Click();
    EXPECT_EQ(T(w.txtTrenDesmotado), "9");
    EXPECT_EQ(T(w.txtNumeroBala), "00001");
    w.cboTipoBala->setCurrentIndex(0);
    w.cboTipoBala_Click();
    EXPECT_EQ(T(w.txtTrenDesmotado), "1");
    EXPECT_TRUE(w.txtTren->isEnabled());
}

TEST_F(VentanaBalasTest, LasComprobacionesDejanLaBalaSinGuardar) {
    // A day later, so that the bales of the 16th have come.
    base.Reloj().Fijar(vb::DateSerial(2023, 10, 16));
    Bala("1", 9, "16/10/2023", 200);
    // Bale 12 of the 14th, after 9 of the 16th, as an older build let it be stored.
    Bala("1", 12, "16/10/2023", 200);
    Sql("UPDATE Balas SET Fecha_Creacion='2023-10-14 00:00:00' WHERE Numero_Bala='00012'");
    vexa::ModoGestionBalas = vexa::ModoAnadir;
    vexa::frmGestionBalas w;
    w.Load();
    struct Caso {
        std::string numero, fecha, peso, mensaje;
    };
    const std::vector<Caso> casos = {
        {"00010", "15/10/2023", "200",
         "Una bala no puede tener fecha de creación anterior a otra de número inferior: corrija su fecha."},
        {"00008", "15/10/2023", "", "Falta dato requerido: Peso Neto."},
        {"00008", "15/10/2023", "12a", "El campo «Peso Neto» debe ser un número entero"},
        {"00008", "15/10/2023", "250,5", "El campo «Peso Neto» debe ser un número entero"},
        {"8b", "15/10/2023", "200", "El campo «Nº Bala» debe ser un número entero entre 1 y 99.999."},
        {"00008", "31/02/2023", "200", "El campo «Fecha Creación» debe ser una fecha válida (dd/mm/aaaa)."},
        // The date box's own short form ("dd/mm/yy", as it rewrites a date on leaving) reads back.
        {"00010", "15/10/23", "200",
         "Una bala no puede tener fecha de creación anterior a otra de número inferior: corrija su fecha."},
        {"00008", "15/10/2023", "1000",
         "El Peso Neto de la Bala no puede ser superior a 999 Kg., por favor, indique un peso menor."},
        // Stored first (as by another workstation): the same stand and number is refused.
        {"12", "16/10/2023", "500", "Ya existe una bala con el número 00012 en el tren de desmotado 1."},
    };
    for (const Caso& c : casos) {
        Mensajes();
        T(w.txtNumeroBala, c.numero);
        T(w.txtFechaCreacion, c.fecha);
        T(w.txtPesoNeto, c.peso);
        w.cmdGuardar_Click();
        const auto m = Mensajes();
        ASSERT_EQ(m.size(), 1u) << c.numero << " " << c.peso;
        EXPECT_NE(m[0].find(c.mensaje), std::string::npos) << m[0];
        EXPECT_EQ(Contar("SELECT Id FROM Balas"), 2);
        EXPECT_EQ(T(w.txtPesoNeto), c.peso);
    }
    EXPECT_FALSE(vexa::BalasModificadas);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);

    // The same date as the lower bale passes, and so does 999 kg.
    T(w.txtNumeroBala, "00013");
    T(w.txtFechaCreacion, "16/10/2023");
    T(w.txtPesoNeto, "999");
    w.cmdGuardar_Click();
    EXPECT_EQ(Contar("SELECT Id FROM Balas WHERE Numero_Bala = '00013' AND Peso_Neto = 999"), 1);
}

// A save that waits out another workstation's long write is told in the plain box the delivery editor's
// save shows, never the error window: nothing stored, the editor open with what was typed. Once the other
// workstation has finished, the same save goes through.
TEST_F(VentanaBalasTest, UnGuardadoQueEsperaAOtroPuestoLoDiceEnUnaCajaYGuardaDespues) {
    Bala("1", 7, "15/10/2023", 200);
    vexa::ModoGestionBalas = vexa::ModoAnadir;
    vexa::frmGestionBalas w;
    w.Load();
    T(w.txtTren, "1");
    w.txtTren_LostFocus();
    ASSERT_EQ(T(w.txtNumeroBala), "00008");
    T(w.txtPesoNeto, "230");
    Mensajes();
    const auto antes = Foto();
    ado::Connection otro;
    otro.Open(vexa::ConexionBD->Fichero());
    otro.BeginTrans();  // the other workstation's long write, holding the lock
    vexa::ConexionBD->TiempoEsperaBloqueo(50);
    w.cmdGuardar_Click();
    otro.RollbackTrans();
    vexa::ConexionBD->TiempoEsperaBloqueo(10000);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{std::string(vexa::TextoOtroPuestoEscribiendo) + " " +
                                                   vexa::TextoNadaGuardadoDatosEnVentana});
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    EXPECT_FALSE(vexa::BalasModificadas);
    EXPECT_EQ(T(w.txtNumeroBala), "00008");
    EXPECT_EQ(T(w.txtPesoNeto), "230");

    w.cmdGuardar_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Contar("SELECT Id FROM Balas WHERE Numero_Bala = '00008' AND Peso_Neto = 230"), 1);
}

// Humidity keeps its decimals, typed with a comma or a point: the box shows what is stored. Letters in
// any number box give a message naming the field, never the error window.
TEST_F(VentanaBalasTest, LaHumedadSeGuardaComoSeMuestra) {
    vexa::ModoGestionBalas = vexa::ModoAnadir;
    vexa::frmGestionBalas w;
    w.Load();
    w.show();
    struct Caso {
        std::string tecleado, mostrado, guardado, mensaje;
    };
    const std::vector<Caso> casos = {
        {"7,5", "7,5", "7,5", ""},
        {"7.5", "7,5", "7,5", ""},
        {"8", "8,0", "8", ""},
        {"0,25", "0,25", "0,25", ""},
        {"8,25", "8,25", "8,25", ""},
        // Every digit typed reaches the box: none is dropped for want of room.
        {"12,25", "12,25", "12,25", ""},
        {"", "", "0", ""},
        {"7,a", "7,a", "", "El campo «Humedad» debe ser un número entre 0 y 100."},
        {"120", "120", "", "El campo «Humedad» debe ser un número entre 0 y 100."},
    };
    int numero = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Mensajes();
        T(w.txtHumedad, c.tecleado);
        SalirDe(w.txtHumedad);
        EXPECT_EQ(T(w.txtHumedad), c.mostrado);
        T(w.txtPesoNeto, "200");
        w.cmdGuardar_Click();
        const auto m = Mensajes();
        if (!c.mensaje.empty()) {
            EXPECT_EQ(m, std::vector<std::string>{c.mensaje});
            EXPECT_EQ(Contar("SELECT Id FROM Balas"), numero - 1);
            continue;
        }
        EXPECT_TRUE(m.empty());
        const std::string n = vb::Format(vb::Variant(numero++), "00000");
        EXPECT_EQ(Filas("SELECT Humedad FROM Balas WHERE Numero_Bala = '" + n + "'"),
                  std::vector<std::string>{c.guardado});
    }
    // Shown again as it was stored, in the editor and in the list.
    vexa::oBalas->LeerFila("Numero_Bala = '00001'", true);
    vexa::ModoGestionBalas = vexa::ModoVer;
    vexa::frmGestionBalas ver;
    ver.Load();
    EXPECT_EQ(T(ver.txtHumedad), "7,5");
    vexa::frmBalas lista;
    lista.Load();
    std::vector<std::string> mostradas;
    for (const auto& c : casos)
        if (c.mensaje.empty()) mostradas.push_back(c.guardado == "0" ? "0,0" : c.mostrado);
    std::vector<std::string> celdas = Celdas(*lista.grdBalas, "Humedad");
    std::sort(celdas.begin(), celdas.end());
    std::sort(mostradas.begin(), mostradas.end());
    EXPECT_EQ(celdas, mostradas);
}

// A date typed short is shown whole once the box is left, and stays so after the bale is saved.
TEST_F(VentanaBalasTest, LaFechaSeMuestraConElAnoEntero) {
    vexa::ModoGestionBalas = vexa::ModoAnadir;
    vexa::frmGestionBalas w;
    w.Load();
    w.show();
    T(w.txtFechaCreacion, "14/10/23");
    SalirDe(w.txtFechaCreacion);
    EXPECT_EQ(T(w.txtFechaCreacion), "14/10/2023");
    T(w.txtPesoNeto, "200");
    w.cmdGuardar_Click();
    EXPECT_EQ(Contar("SELECT Id FROM Balas"), 1);
    EXPECT_EQ(T(w.txtFechaCreacion), "14/10/2023");
}

TEST_F(VentanaBalasTest, CadaSalidaPreguntaAntesDeDescartarYNuncaTerminaElPrograma) {
    struct Salida {
        const char* nombre;
        std::function<void(vexa::frmGestionBalas&, QWidget*)> salir;
    };
    const Salida salidas[] = {
        {"Esc", [](vexa::frmGestionBalas&, QWidget* caja) { Escape(caja); }},
        {"caja de cierre", [](vexa::frmGestionBalas& w, QWidget*) { w.close(); }},
        {"Atrás", [](vexa::frmGestionBalas& w,
                     QWidget*) { vexa::BotonBarraDe(w.tlbGestionBalas, "Atras")->trigger(); }},
    };
    for (const Salida& s : salidas) {
        SCOPED_TRACE(s.nombre);
        vexa::ModoGestionBalas = vexa::ModoAnadir;
        vexa::frmGestionBalas w;
        w.Show();
        T(w.txtPesoNeto, "150");
        ui->ResponderMsgBox(ventanas::vbNo);
        s.salir(w, w.txtPesoNeto);
        EXPECT_EQ(Mensajes(),
                  std::vector<std::string>{
                      "Los datos de la bala no guardados se perderán. ¿Desea cerrar la ventana?"});
        EXPECT_TRUE(w.Cargada());
        EXPECT_EQ(T(w.txtPesoNeto), "150");
        ui->ResponderMsgBox(ventanas::vbYes);
        s.salir(w, w.txtHumedad);
        EXPECT_EQ(Mensajes().size(), 1u);
        EXPECT_FALSE(w.Cargada());
        EXPECT_FALSE(ui->CodigoTerminacion());
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        EXPECT_EQ(Contar("SELECT Id FROM Balas"), 0);
        // No weight typed: nothing to lose, no question.
        vexa::frmGestionBalas otra;
        otra.Show();
        s.salir(otra, otra.txtHumedad);
        EXPECT_TRUE(Mensajes().empty());
        EXPECT_FALSE(otra.Cargada());
    }
}

TEST_F(VentanaBalasTest, ModificarCambiaSoloLosDatosDeLaBalaYCierra) {
    const double id = Bala("4", 7, "14/10/2023", 200);
    ASSERT_TRUE(vexa::oBalas->LeerPorId(id));
    vexa::ModoGestionBalas = vexa::ModoModificar;
    vexa::frmGestionBalas w;
    w.Load();
    EXPECT_FALSE(w.txtNumeroBala->isEnabled());
    EXPECT_FALSE(w.cboTipoBala->isEnabled());
    T(w.txtPesoNeto, "1200");
    w.cmdGuardar_Click();
    EXPECT_TRUE(w.Cargada());
    Mensajes();
    // A shift the bale's class cannot store is refused in the class's words, the window left open with
    // what was typed and the stored bale unchanged; typed without it, the bale saves.
    T(w.txtPesoNeto, "210");
    T(w.txtTurnoDesmotado, "\x1B");
    w.cmdGuardar_Click();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"El dato Turno Desmotacion lleva en la posición 1 el carácter "
                                       "de control 0x1B, que no se puede guardar: escríbalo sin él."});
    EXPECT_TRUE(w.Cargada());
    EXPECT_EQ(ventanas::Texto(w.txtTurnoDesmotado), "\x1B");
    EXPECT_EQ(ventanas::Texto(w.txtPesoNeto), "210");
    EXPECT_EQ(Filas("SELECT Peso_Neto, Turno_Desmotacion FROM Balas"), std::vector<std::string>{"200|A"});
    T(w.txtTurnoDesmotado, "b");
    T(w.txtHumedad, "7,5");
    w.cmdGuardar_Click();
    EXPECT_FALSE(w.Cargada());
    EXPECT_EQ(Filas("SELECT Tren_Desmotado, Numero_Bala, Peso_Neto, Turno_Desmotacion, Humedad FROM Balas"),
              std::vector<std::string>{"4|00007|210|B|7,5"});
}

// Another workstation (a second connection on the same file) deletes the bale, books it on a sheet,
// puts it in a lot or changes it while the editor has it open: the save says so plainly, writes
// nothing and leaves the window open with what was typed.
TEST_F(VentanaBalasTest, ModificarVeLoQueOtroPuestoHizoConLaBala) {
    struct Caso {
        const char* nombre;
        const char* entreMedias;
        std::string mensaje;
    };
    const std::string bala = "La bala 01100001";
    const Caso casos[] = {
        {"borrada", "DELETE FROM Balas",
         bala + " ya no existe: otro puesto la ha borrado. No se ha guardado."},
        {"en una hoja", "UPDATE Balas SET Id_Hoja_Libro_Balas = 8",
         bala +
             " ha entrado entretanto, en otro puesto, en una hoja del Libro de Balas. No puede editarse ni "
             "borrarse una bala si ya está en un listado de balas. No se ha guardado."},
        {"en un lote", "UPDATE Balas SET Id_Lote = 5",
         bala +
             " ha entrado entretanto, en otro puesto, en un lote, y una bala loteada no se modifica. No se "
             "ha guardado."},
        {"cambiada", "UPDATE Balas SET Peso_Neto = 250",
         bala +
             " ha sido cambiada en otro puesto mientras la modificaba: ciérrela y vuelva a abrirla desde la "
             "lista. No se ha guardado."},
    };
    ado::Connection otroPuesto;
    otroPuesto.Open(base.Fichero().string());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Balas");
        const double id = Bala("1", 1, "14/10/2023", 200);
        ASSERT_TRUE(vexa::oBalas->LeerPorId(id));
        vexa::ModoGestionBalas = vexa::ModoModificar;
        vexa::frmGestionBalas w;
        w.Load();
        T(w.txtPesoNeto, "210");
        otroPuesto.Execute(c.entreMedias);
        const auto antes = Filas("SELECT * FROM Balas");
        Mensajes();
        w.cmdGuardar_Click();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        EXPECT_EQ(Filas("SELECT * FROM Balas"), antes);
        EXPECT_TRUE(w.Cargada());
        EXPECT_EQ(T(w.txtPesoNeto), "210");
        EXPECT_FALSE(vexa::BalasModificadas);
        w.Unload();
    }
    otroPuesto.Close();
}

// Sample remains go under their own stand, which no bale book takes and no day close waits for: the
// editor stores them with no question.
TEST_F(VentanaBalasTest, LosRestosDeMuestrasSeGuardanSinPregunta) {
    vexa::ModoGestionBalas = vexa::ModoAnadir;
    vexa::frmGestionBalas w;
    w.Load();
    w.cboTipoBala->setCurrentIndex(2);
    w.cboTipoBala_Click();
    EXPECT_EQ(T(w.txtTrenDesmotado), "8");
    T(w.txtFechaCreacion, "14/10/2023");
    T(w.txtPesoNeto, "275");
    Mensajes();
    w.cmdGuardar_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Filas("SELECT Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto FROM Balas"),
              std::vector<std::string>{"8|00001|2|275"});
    w.Unload();
}

// A bale in a lot and a bale on a sheet stay; a bale on no sheet goes, also when its day has a sheet
// (a late bale that no sheet can take: deleting it is its way out).
TEST_F(VentanaBalasTest, BorrarRespetaLasBalasLoteadasYLasDeUnaHoja) {
    const double loteada = Bala("1", 1, "13/10/2023", 200);
    const double enHoja = Bala("2", 1, "14/10/2023", 200);
    Bala("2", 2, "14/10/2023", 200);
    Bala("1", 2, "14/10/2023", 200);
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Numero_Balas) "
        "VALUES (5, '1', '001', '0', '2023-10-13', 200, 1)");
    Sql("UPDATE Balas SET Id_Lote = 5 WHERE Id = ?", {vb::Variant(loteada)});
    Sql("INSERT INTO Hojas_Libro_Balas (Id, Numero_Hoja, Tren_Desmotado, Fecha_Creacion) "
        "VALUES (8, '0001', '2', '2023-10-14 00:00:00')");
    Sql("UPDATE Balas SET Id_Hoja_Libro_Balas = 8 WHERE Id = ?", {vb::Variant(enHoja)});
    vexa::frmBalas w;
    w.Load();
    ASSERT_EQ(w.grdBalas->Filas(), 4);
    EXPECT_EQ(Celdas(*w.grdBalas, "NumeroLote"), (std::vector<std::string>{"011001", "", "", ""}));
    for (int f = 0; f < 4; ++f) w.grdBalas->SeleccionarFila(f);
    ui->ResponderMsgBox(ventanas::vbYes);
    w.AccionBorrar();
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_NE(m[1].find("No se permite editar ni borrar una bala ya loteada"), std::string::npos);
    EXPECT_NE(m[2].find("No puede editarse ni borrarse una bala si ya está en un listado de balas."),
              std::string::npos);
    EXPECT_EQ(Filas("SELECT Tren_Desmotado, Numero_Bala FROM Balas ORDER BY Tren_Desmotado, Numero_Bala"),
              (std::vector<std::string>{"1|00001", "2|00001"}));
    EXPECT_EQ(w.grdBalas->Filas(), 2);
}

// A bale on no sheet of a day that has its sheet opens for "Modificar", so its date can be changed to
// a day a sheet can still take; the bale on the sheet is refused.
TEST_F(VentanaBalasTest, ModificarUnaBalaSinHojaDeUnDiaConHoja) {
    const double enHoja = Bala("2", 1, "14/10/2023", 200);
    Bala("2", 2, "14/10/2023", 200);
    Sql("INSERT INTO Hojas_Libro_Balas (Id, Numero_Hoja, Tren_Desmotado, Fecha_Creacion) "
        "VALUES (8, '0001', '2', '2023-10-14 00:00:00')");
    Sql("UPDATE Balas SET Id_Hoja_Libro_Balas = 8 WHERE Id = ?", {vb::Variant(enHoja)});
    vexa::frmBalas w;
    w.Load();
    const auto elegir = [&](int fila) {
        for (int f = 0; f < w.grdBalas->Filas(); ++f) w.grdBalas->SeleccionarFila(f, false);
        w.grdBalas->FilaActual(fila);
        w.grdBalas->SeleccionarFila(fila);
    };
    Mensajes();
    elegir(0);
    w.AccionModificar();
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NE(m[0].find("No puede editarse ni borrarse una bala si ya está en un listado de balas."),
              std::string::npos);
    ui->AlMostrar("frmGestionBalas", [](QDialog& d) {
        auto& g = dynamic_cast<vexa::frmGestionBalas&>(d);
        T(g.txtFechaCreacion, "15/10/2023");
        g.cmdGuardar_Click();
    });
    elegir(1);
    w.AccionModificar();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Filas("SELECT Format(Fecha_Creacion, 'dd/mm/yyyy') FROM Balas WHERE Numero_Bala = '00002'"),
              std::vector<std::string>{"15/10/2023"});
}

// The list was loaded before another workstation put one bale in a lot and booked another on a sheet:
// the deletion reads them again under the write lock and keeps them, with the same messages, shown
// once no transaction is open.
TEST_F(VentanaBalasTest, BorrarVuelveALeerLaBalaDentroDeLaTransaccion) {
    const double aLote = Bala("1", 1, "13/10/2023", 200);
    const double aHoja = Bala("2", 1, "13/10/2023", 200);
    Bala("3", 1, "13/10/2023", 200);
    vexa::frmBalas w;
    w.Load();
    ASSERT_EQ(w.grdBalas->Filas(), 3);
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Numero_Balas) "
        "VALUES (5, '1', '001', '0', '2023-10-13', 200, 1)");
    Sql("UPDATE Balas SET Id_Lote = 5 WHERE Id = ?", {vb::Variant(aLote)});
    Sql("UPDATE Balas SET Id_Hoja_Libro_Balas = 8 WHERE Id = ?", {vb::Variant(aHoja)});
    for (int f = 0; f < 3; ++f) w.grdBalas->SeleccionarFila(f);
    std::vector<int> niveles;  // the transaction level while each refusal is on the screen
    ui->ResponderMsgBox(ventanas::vbYes);
    for (int i = 0; i < 2; ++i)
        ui->ResponderMsgBox(ventanas::vbOK, [&] { niveles.push_back(vexa::ConexionBD->NivelTransaccion()); });
    w.AccionBorrar();
    EXPECT_EQ(niveles, (std::vector<int>{0, 0}));
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_NE(m[1].find("No se permite editar ni borrar una bala ya loteada"), std::string::npos);
    EXPECT_NE(m[2].find("No puede editarse ni borrarse una bala si ya está en un listado de balas."),
              std::string::npos);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    EXPECT_EQ(Filas("SELECT Tren_Desmotado, Numero_Bala, Id_Lote, Id_Hoja_Libro_Balas FROM Balas ORDER BY "
                    "Tren_Desmotado"),
              (std::vector<std::string>{"1|00001|5|0", "2|00001|0|8"}));
}

// In the bale picker Enter and a double-click choose the row and close it, never opening the editor.
TEST_F(VentanaBalasTest, EnElSelectorEnterYDobleClicEligenLaBala) {
    Bala("1", 1, "14/10/2023", 200);
    Bala("1", 2, "14/10/2023", 210);
    for (const bool dobleClic : {false, true}) {
        SCOPED_TRACE(dobleClic ? "doble clic" : "Enter");
        vexa::FiltroTipoBala = "0";
        vexa::ModoSeleccionBalas = true;
        vexa::BalasSeleccionadas.reset();
        vexa::frmBalas w;
        w.Load();
        w.show();
        ASSERT_EQ(w.grdBalas->Filas(), 2);
        pruebas::ElegirFila(*w.grdBalas, 1, dobleClic);
        EXPECT_FALSE(w.Cargada());
        ASSERT_TRUE(vexa::BalasSeleccionadas);
        ASSERT_EQ(vexa::BalasSeleccionadas->size(), 1u);
        EXPECT_EQ((*vexa::BalasSeleccionadas)[0].numeroBala, "01100002");
    }
}

TEST_F(VentanaBalasTest, ElSelectorDevuelveLasFilasYOlvidaSuFiltro) {
    Bala("1", 1, "14/10/2023", 200);
    Bala("1", 2, "14/10/2023", 210);
    Bala("9", 1, "14/10/2023", 190, "1");
    Sql("INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen) VALUES (3, '01100002', -1, 'F', "
        "'P')");
    vexa::FiltroTipoBala = "0";
    vexa::ModoSeleccionBalas = true;
    {
        vexa::frmBalas w;
        w.Load();
        ASSERT_EQ(Celdas(*w.grdBalas, "NumeroBala"), (std::vector<std::string>{"01100001", "01100002"}));
        EXPECT_TRUE(w.grdBalas->isColumnHidden(w.grdBalas->ColumnaPorNombre("NumeroLote")));
        EXPECT_EQ(vb::Texto(w.grdBalas->Valor(1, "En Stock")), "0");
        EXPECT_EQ(vb::Texto(w.grdBalas->Valor(0, "En Stock")), "1");
        w.grdBalas->LimpiarSeleccionFilas();
        w.grdBalas->SeleccionarFila(1);
        w.Lista().Pulsar("Atras");
    }
    ASSERT_TRUE(vexa::BalasSeleccionadas);
    ASSERT_EQ(vexa::BalasSeleccionadas->size(), 1u);
    EXPECT_EQ((*vexa::BalasSeleccionadas)[0].numeroBala, "01100002");
    EXPECT_EQ((*vexa::BalasSeleccionadas)[0].pesoNeto, "210");
    EXPECT_FALSE(vexa::ModoSeleccionBalas);
    EXPECT_EQ(vexa::FiltroTipoBala, "");

    // Opened again as the list, every bale shows; closing it hands nothing back.
    vexa::BalasSeleccionadas.reset();
    vexa::frmBalas lista;
    lista.Load();
    EXPECT_EQ(lista.grdBalas->Filas(), 3);
    lista.Unload();
    EXPECT_FALSE(vexa::BalasSeleccionadas);
}

}  // namespace
}  // namespace pruebas
