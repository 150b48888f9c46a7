// The exchange windows driven as the user drives them: the day close list (adding, deleting and its
// order), the re-opening of a sent day with a right, a wrong and an inapplicable code, the package
// window exporting one type and undoing it, the process status window copying its lines, and the
// import/export right checked where each window acts.
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <QCoreApplication>
#include <algorithm>

#include "PruebaIntercambio.h"
#include "ado/ado.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basVentanasIntercambio.h"
#include "intercambio/frmAperturaDia.h"
#include "intercambio/frmCierreDelDia.h"
#include "intercambio/frmEstadoProceso.h"
#include "intercambio/frmPaquetes.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "shell/SalidasEdicion.h"
#include "shell/basDerechos.h"
#include "vb/Reloj.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace pruebas {
namespace {

using vexa::frmAperturaDia;
using vexa::frmCierreDelDia;
using vexa::frmPaquetes;

class Ventanas : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        vexa::OlvidarListasRecordadas();
        Administrador();
        ui->AceptarAvisosSinRespuesta(true);
    }
    void TearDown() override {
        vexa::InstalarObservadorEstadoProceso({});
        delete vexa::VentanaEstadoProceso();
        PruebaIntercambio::TearDown();
    }
    static void Administrador() { ComoAdministrador(); }
    static void SinDerecho() {
        vexa::UsuarioSesion = {};
        vexa::UsuarioSesion.Codigo = "OFICIN";
    }

    void Cerrado(vb::Fecha dia, std::int32_t paquete = 0) {
        Insertar("Cierre_del_Dia",
                 {{"Fecha_Cierre", vb::Variant(dia)}, {"Numero_Paquete_SSCC", vb::Variant(paquete)}});
    }
    // A delivery of that day in a register sheet of the same day.
    void EntregaEnRelacion(vb::Fecha dia) {
        const double relacion = Insertar("Relacion_De_Entradas",
                                         {{"Numero_Relacion", "0001"}, {"Fecha_Relacion", vb::Variant(dia)}});
        Insertar("Entregas", {{"Numero_Entrega", "000001"},
                              {"Fecha_Recepcion", vb::Variant(dia)},
                              {"Hora_Recepcion", vb::Variant(vb::TimeSerial(8, 0, 0))},
                              {"Id_Relacion_Entrada", vb::Variant(relacion)}});
    }

    static std::vector<std::string> Celdas(const ventanas::Rejilla& g, const std::string& columna) {
        std::vector<std::string> r;
        const int c = g.ColumnaPorNombre(columna);
        for (int f = 0; f < g.Filas(); ++f) r.push_back(g.TextoCelda(f, c));
        return r;
    }
    // Makes the row holding `valor` under `columna` current and the only one selected.
    static void Elegir(ventanas::Rejilla& g, const std::string& columna, const std::string& valor) {
        const auto c = Celdas(g, columna);
        const auto i = std::find(c.begin(), c.end(), valor);
        ASSERT_NE(i, c.end()) << valor;
        g.FilaActual(static_cast<int>(i - c.begin()));
        g.LimpiarSeleccionFilas();
    }
    static std::unique_ptr<frmCierreDelDia> AbrirCierres() {
        auto f = std::make_unique<frmCierreDelDia>();
        f->Load();
        return f;
    }
    static std::unique_ptr<frmPaquetes> AbrirPaquetes(int tipo) {
        auto f = std::make_unique<frmPaquetes>();
        f->tipopaquete = tipo;
        f->Load();
        return f;
    }
    std::string UltimoMensaje() { return ui->Mensajes().empty() ? "" : ui->Mensajes().back().texto; }
    // The lines of the status window's list of refusals, as shown at the window's own size: from the
    // `desde`-th on, each must be whole in view, with no scrolling either way.
    static std::vector<std::string> LineasIncorrectasALaVista(int desde) {
        vexa::frmEstadoProceso* estado = vexa::VentanaEstadoProceso();
        if (!estado) return {};
        estado->show();
        Procesar();
        QListWidget* lista = estado->caja2;
        const QRect vista = lista->viewport()->rect();
        std::vector<std::string> lineas;
        for (int i = 0; i < lista->count(); ++i) {
            QListWidgetItem* fila = lista->item(i);
            lineas.push_back(ventanas::Texto(fila->text()));
            if (i < desde) continue;
            const QRect sitio = lista->visualItemRect(fila);
            EXPECT_TRUE(vista.contains(sitio.topLeft()) && sitio.bottom() <= vista.bottom()) << lineas.back();
            EXPECT_LE(lista->fontMetrics().horizontalAdvance(fila->text()), vista.width()) << lineas.back();
        }
        return lineas;
    }
    long Cierres() { return Numero("SELECT Count(*) FROM Cierre_del_Dia"); }
};

TEST_F(Ventanas, CierreDelDiaAñadeBorraYOrdenaSuLista) {
    Cerrado(F(5, 10));
    Cerrado(F(1, 10), 2);
    EntregaEnRelacion(F(12, 10));
    auto f = AbrirCierres();
    auto& g = *f->grdCierreDelDia;
    EXPECT_EQ(Celdas(g, "DiaCerrado"), (std::vector<std::string>{"01/10/2023", "05/10/2023"}));
    EXPECT_FALSE(vexa::BotonHabilitado(f->tlbCierreDelDia, "Modificar"));

    f->Lista().Pulsar("Añadir");
    EXPECT_EQ(UltimoMensaje(), vexa::TextoDiaCerrado(F(12, 10)));
    EXPECT_EQ(Celdas(g, "DiaCerrado"), (std::vector<std::string>{"01/10/2023", "05/10/2023", "12/10/2023"}));
    EXPECT_EQ(Celdas(g, "EnvioaSSCC"), (std::vector<std::string>{"2", "0", "0"}));

    // The sort buttons order by the marked column.
    g.SeleccionarColumna(g.ColumnaPorNombre("DiaCerrado"));
    f->Lista().Pulsar("OrdenDescendente");
    EXPECT_EQ(Celdas(g, "DiaCerrado"), (std::vector<std::string>{"12/10/2023", "05/10/2023", "01/10/2023"}));
    g.SeleccionarColumna(g.ColumnaPorNombre("DiaCerrado"), false);
    g.SeleccionarColumna(g.ColumnaPorNombre("EnvioaSSCC"));
    f->Lista().Pulsar("OrdenDescendente");
    EXPECT_EQ(Celdas(g, "EnvioaSSCC").front(), "2");
    g.SeleccionarColumna(g.ColumnaPorNombre("EnvioaSSCC"), false);
    g.SeleccionarColumna(g.ColumnaPorNombre("DiaCerrado"));
    f->Lista().Pulsar("OrdenAscendente");
    EXPECT_EQ(Celdas(g, "DiaCerrado").back(), "12/10/2023");

    // With no header marked they order by the current cell's column.
    g.SeleccionarColumna(g.ColumnaPorNombre("DiaCerrado"), false);
    ASSERT_TRUE(g.ColumnasSeleccionadas().empty());
    f->Lista().Pulsar("OrdenDescendente");
    EXPECT_EQ(Celdas(g, "DiaCerrado"), (std::vector<std::string>{"12/10/2023", "05/10/2023", "01/10/2023"}));
    g.setCurrentIndex(g.model()->index(0, g.ColumnaPorNombre("EnvioaSSCC")));
    f->Lista().Pulsar("OrdenDescendente");
    EXPECT_EQ(Celdas(g, "EnvioaSSCC").front(), "2");
    EXPECT_TRUE(g.ColumnasSeleccionadas().empty()) << "the user's marks stay as they were";

    // Only the latest close can be deleted; No keeps it; Yes deletes it.
    Elegir(g, "DiaCerrado", "05/10/2023");
    ui->ResponderMsgBox(ventanas::vbYes);
    f->Lista().Pulsar("Borrar");
    EXPECT_EQ(UltimoMensaje(), "Sólo puede deshacerse el último Cierre del Día.\n\r");
    EXPECT_EQ(Cierres(), 3);
    Elegir(g, "DiaCerrado", "12/10/2023");
    ui->ResponderMsgBox(ventanas::vbNo);
    f->Lista().Pulsar("Borrar");
    EXPECT_EQ(Cierres(), 3);
    ui->ResponderMsgBox(ventanas::vbYes);
    f->Lista().Pulsar("Borrar");
    EXPECT_EQ(Cierres(), 2);
    EXPECT_EQ(Celdas(g, "DiaCerrado"), (std::vector<std::string>{"01/10/2023", "05/10/2023"}));

    // "Ver" on a close without a daily file says so.
    Elegir(g, "DiaCerrado", "05/10/2023");
    f->Lista().Pulsar("Ver");
    EXPECT_EQ(UltimoMensaje(),
              "Esta opción rehace un paquete de envío a SS.CC., y el cierre seleccionado no tiene ninguno "
              "asociado.\n\r");
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
}

class ReaperturaVentana : public Ventanas {
protected:
    void SetUp() override {
        Ventanas::SetUp();
        Cerrado(F(14, 10));
        EntregaEnRelacion(F(14, 10));
        vexa::ConexionBD->Execute("UPDATE Relacion_De_Entradas SET Id_Tercero_Desmotadora=?",
                                  {vb::Variant(Tercero("12345678Z", "PÉREZ", "GIL", "EVA"))});
        ASSERT_TRUE(vexa::ExportarFicheroDiario());
        ASSERT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 1);
    }
    // Asks to delete the sent close of 14/10/2023 and runs `guion` in the request window that opens.
    void PedirApertura(frmCierreDelDia& f, std::function<void(frmAperturaDia&)> guion) {
        Elegir(*f.grdCierreDelDia, "DiaCerrado", "14/10/2023");
        ui->ResponderMsgBox(ventanas::vbYes);  // 303
        ui->ResponderMsgBox(ventanas::vbOK);   // 581: already sent
        ui->ResponderMsgBox(ventanas::vbYes);  // 587
        ui->AlMostrar("frmAperturaDia", [guion](QDialog& d) { guion(dynamic_cast<frmAperturaDia&>(d)); });
        f.Lista().Pulsar("Borrar");
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }
    // Deletes the sent close typing the code `teclear` makes of the right one in the request window.
    void BorrarConCodigo(frmCierreDelDia& f, std::function<std::string(const std::string&)> teclear) {
        PedirApertura(f, [teclear](frmAperturaDia& a) {
            EXPECT_EQ(ventanas::Texto(a.txtCodigoFactoria), "01");
            EXPECT_EQ(ventanas::Texto(a.txtDiaaAbrir), "14/10/2023");
            EXPECT_EQ(ventanas::Texto(a.txtFicheroEnvio), "00001");
            // The code box has the focus; the boxes the user only reads are skipped by Tab.
            EXPECT_EQ(a.focusWidget(), a.txtCodigoApertura);
            EXPECT_EQ(a.txtCodigoPeticion->focusPolicy(), Qt::ClickFocus);
            const std::string correcto = vexa::CalcularCodigoApertura("01", "14/10/2023", "00001",
                                                                      ventanas::Texto(a.txtCodigoPeticion));
            ventanas::PonerTexto(a.txtCodigoApertura, teclear(correcto));
            a.cmdAceptar->click();
        });
    }
    void SigueEnviado() {
        EXPECT_EQ(Cierres(), 1);
        EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC=1"), 1);
    }
};

// A wrong code is said wrong in the request window, which stays with the request and the code as
// typed; the right code typed there then re-opens the day. Leaving after a wrong code changes nothing.
TEST_F(ReaperturaVentana, UnCodigoErroneoSeDiceYLaVentanaSigueConLoTecleado) {
    auto f = AbrirCierres();
    const std::vector<std::function<std::string(const std::string&)>> malos{
        [](const std::string& c) { return " " + c; }, [](const std::string& c) { return c.substr(1); },
        [](const std::string& c) {
            return std::string(c.rbegin(), c.rend()) == c ? "x" : std::string(c.rbegin(), c.rend());
        },
        [](const std::string&) { return std::string(); }};
    for (std::size_t i = 0; i < malos.size(); ++i) {
        const bool ultimo = i + 1 == malos.size();
        SCOPED_TRACE(i);
        PedirApertura(*f, [&](frmAperturaDia& a) {
            const std::string peticion = ventanas::Texto(a.txtCodigoPeticion);
            const std::string correcto = vexa::CalcularCodigoApertura("01", "14/10/2023", "00001", peticion);
            const std::string malo = malos[i](correcto);
            ventanas::PonerTexto(a.txtCodigoApertura, malo);
            ui->OlvidarInteracciones();
            a.cmdAceptar->click();
            EXPECT_EQ(UltimoMensaje(), malo.empty() ? std::string(vexa::TextoFaltaCodigoApertura)
                                                    : vexa::TextoCodigoAperturaErroneo(malo));
            EXPECT_TRUE(a.Cargada());
            EXPECT_FALSE(a.CodigoValido);
            EXPECT_EQ(ventanas::Texto(a.txtCodigoApertura), malo);
            EXPECT_EQ(ventanas::Texto(a.txtCodigoPeticion), peticion);
            EXPECT_EQ(a.focusWidget(), a.txtCodigoApertura);
            SigueEnviado();
            if (!ultimo) {
                // Leaving with the wrong code typed asks first; nothing is re-opened.
                if (!malo.empty()) ui->ResponderMsgBox(ventanas::vbYes);
                a.cmdCancelar->click();
                return;
            }
            ventanas::PonerTexto(a.txtCodigoApertura, correcto);
            a.cmdAceptar->click();
            EXPECT_FALSE(a.Cargada());
        });
        if (!ultimo) {
            EXPECT_EQ(UltimoMensaje(), "No ha sido validado el código.\n\r");
            SigueEnviado();
        }
    }
    EXPECT_EQ(Cierres(), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC<>0"), 0);
}

TEST_F(ReaperturaVentana, ElCodigoCorrectoDeshaceElEnvioYBorraElCierre) {
    auto f = AbrirCierres();
    BorrarConCodigo(*f, [](const std::string& c) { return c; });
    const auto m = ui->Mensajes();
    ASSERT_GE(m.size(), 3u);
    EXPECT_NE(m[1].texto.find("A continuación puede solicitar a la O.R.V. la apertura del día 14/10/2023"),
              std::string::npos)
        << m[1].texto;
    EXPECT_EQ(Cierres(), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC<>0"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Relacion_De_Entradas WHERE Numero_Paquete_SSCC<>0"), 0);
    for (const char* tipo : {"05", "08", "09", "11", "12", "10"}) EXPECT_EQ(Contador(tipo), 0) << tipo;
    EXPECT_EQ(f->grdCierreDelDia->Filas(), 0);
}

TEST_F(ReaperturaVentana, UnCodigoCorrectoQueNoPuedeAplicarseDiceElMotivo) {
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=2 WHERE Tipo_Paquete='10'");
    auto f = AbrirCierres();
    BorrarConCodigo(*f, [](const std::string& c) { return c; });
    EXPECT_EQ(
        UltimoMensaje(),
        "El envío 00001 no es el último fichero diario (00002): sólo puede deshacerse el último envío.");
    SigueEnviado();
    EXPECT_EQ(Contador("05"), 1);
}

// The request code stays from one opening to the next, however the window was left and however long
// after (a code the authority dictates later still serves), until a code re-opened the day or the
// clerk asked for another, which is kept the same way.
TEST_F(ReaperturaVentana, ElCodigoDePeticionSeMantieneHastaQueSirveOSePideOtro) {
    auto reloj = std::make_shared<vb::RelojFijo>(vb::Fecha(F(15, 10).serial + 0.5));
    vb::InstalarReloj(reloj);
    auto f = AbrirCierres();
    // Asks for the re-opening, runs `dentro` in the request window and gives the request code it showed.
    const auto pedir = [&](std::function<void(frmAperturaDia&)> dentro) {
        reloj->Avanzar(600);
        std::string peticion;
        PedirApertura(*f, [&](frmAperturaDia& a) {
            peticion = ventanas::Texto(a.txtCodigoPeticion);
            dentro(a);
        });
        return peticion;
    };
    const auto cancelar = [](frmAperturaDia& a) { a.cmdCancelar->click(); };
    // A wrong code keeps the window: the clerk then leaves it, saying "Sí" to losing the code.
    const auto teclear = [this](const std::string& codigo) {
        return [this, codigo](frmAperturaDia& a) {
            ventanas::PonerTexto(a.txtCodigoApertura, codigo);
            a.cmdAceptar->click();
            if (!a.Cargada()) return;
            ui->ResponderMsgBox(ventanas::vbYes);
            a.cmdCancelar->click();
        };
    };
    const std::string primera = pedir(cancelar);
    EXPECT_EQ(UltimoMensaje(), "No ha sido validado el código.\n\r");
    EXPECT_EQ(pedir(cancelar), primera);
    EXPECT_EQ(pedir(teclear("0000")), primera);
    // Another request: "No" keeps this one and what was typed; "Sí" makes a new one, empties the code
    // typed for the old one and is kept from then on.
    std::string nueva;
    EXPECT_EQ(pedir([&](frmAperturaDia& a) {
                  ventanas::PonerTexto(a.txtCodigoApertura, "1234");
                  ui->ResponderMsgBox(ventanas::vbNo);
                  a.cmdNuevaPeticion->click();
                  EXPECT_EQ(ventanas::Texto(a.txtCodigoPeticion), primera);
                  EXPECT_EQ(ventanas::Texto(a.txtCodigoApertura), "1234");
                  ui->ResponderMsgBox(ventanas::vbYes);
                  a.cmdNuevaPeticion->click();
                  nueva = ventanas::Texto(a.txtCodigoPeticion);
                  EXPECT_EQ(ventanas::Texto(a.txtCodigoApertura), "");
                  EXPECT_EQ(a.focusWidget(), a.txtCodigoApertura);
                  a.cmdCancelar->click();  // nothing typed for the new request: no question
              }),
              primera);
    EXPECT_NE(nueva, primera);
    EXPECT_FALSE(nueva.empty());
    // The code of the first request no longer serves.
    EXPECT_EQ(pedir(teclear(vexa::CalcularCodigoApertura("01", "14/10/2023", "00001", primera))), nueva);
    SigueEnviado();
    // The code dictated for the kept request re-opens the day; that request is then done with.
    EXPECT_EQ(pedir(teclear(vexa::CalcularCodigoApertura("01", "14/10/2023", "00001", nueva))), nueva);
    EXPECT_EQ(Cierres(), 0);
    reloj->Avanzar(600);
    EXPECT_NE(vexa::CodigoPeticionApertura("01", "14/10/2023", "00001"), nueva);
}

// Leaving the request window with a code typed asks first, whichever way; "No" keeps the code.
TEST_F(ReaperturaVentana, SalirConUnCodigoTecleadoPreguntaAntes) {
    const EditorAProbar solicitud{
        "Solicitud a la O.R.V.",
        [] {
            auto f = std::make_unique<frmAperturaDia>();
            f->Rellenar("14/10/2023", 1);
            f->Show();
            Procesar();
            auto* v = f.get();
            v->txtCodigoApertura->setFocus();
            return EdicionAbierta{std::move(f), v->txtCodigoApertura,        v->cmdCancelar, false,
                                  nullptr,      [v] { return v->Cargada(); }};
        },
        "El código de apertura tecleado se perderá. ¿Desea cerrar la ventana?", [this] { return Cierres(); }};
    ComprobarSalidas(*ui, solicitud);
}

TEST_F(Ventanas, CierreDelDiaMuestraTodosSusBotonesASuTamano) {
    auto f = AbrirCierres();
    f->show();
    QCoreApplication::processEvents();
    for (QAction* a : f->tlbCierreDelDia->actions()) {
        QWidget* w = f->tlbCierreDelDia->widgetForAction(a);
        ASSERT_NE(w, nullptr) << ventanas::Texto(a->text());
        EXPECT_TRUE(w->isVisible()) << ventanas::Texto(a->text()) << " hidden behind the toolbar's extension";
    }
}

TEST_F(Ventanas, PaquetesExportaUnTipoYLoDeshace) {
    Bala("00002");
    Bala("00001");
    Bala("00009", 4);  // sent in an earlier package
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=41 WHERE Tipo_Paquete='02'");
    auto f = AbrirPaquetes(1);
    auto& g = *f->grdPaquetes;
    EXPECT_EQ(ventanas::Texto(f->windowTitle()), "Exportación Paquetes");
    const auto tipos = Celdas(g, "NumeroPaquete");
    EXPECT_EQ(static_cast<long>(tipos.size()),
              Numero("SELECT Count(*) FROM Paquetes WHERE Exportacion AND NOT Registro_Oculto"));
    EXPECT_NE(std::find(tipos.begin(), tipos.end(), "10"), tipos.end());

    Elegir(g, "NumeroPaquete", "02");
    f->Lista().Pulsar("Añadir");
    EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / "X0200042.E01"));
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=42"), 2);
    EXPECT_EQ(g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("Ultimo")), "00042");
    EXPECT_EQ(g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("FechaUltimo")), "15/10/2023");

    // The lines went to the status window, whose buttons wait for the end of the export.
    vexa::frmEstadoProceso* estado = vexa::VentanaEstadoProceso();
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->caja1->count(), static_cast<int>(vexa::EstadoProcesoActual().Correctas.size()));
    EXPECT_EQ(estado->caja2->count(), 0);
    EXPECT_TRUE(estado->cmdCopiar->isEnabled());
    EXPECT_EQ(estado->BarraProgreso->value(), estado->BarraProgreso->maximum());

    // Asked, and asked again of the package's file, which is set aside so that it is not sent twice.
    ui->ResponderMsgBox(ventanas::vbYes);
    ui->ResponderMsgBox(ventanas::vbYes);
    f->Lista().Pulsar("Borrar");
    const auto mensajes = ui->Mensajes();
    ASSERT_GE(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[mensajes.size() - 2].texto,
              "Se borrará(n) 1 paquete(es).\r¿Está seguro de que desea continuar?");
    EXPECT_NE(mensajes.back().texto.find("Deshecho.X0200042.E01.txt"), std::string::npos)
        << mensajes.back().texto;
    EXPECT_FALSE(std::filesystem::exists(carpetaPaquetes / "X0200042.E01"));
    EXPECT_TRUE(std::filesystem::exists(carpetaPaquetes / "Deshecho.X0200042.E01.txt"));
    EXPECT_EQ(Contador("02"), 41);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=42"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=4"), 1);
    EXPECT_EQ(g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("Ultimo")), "00041");

    // The daily file is not undone here.
    Elegir(g, "NumeroPaquete", "10");
    ui->ResponderMsgBox(ventanas::vbYes);
    f->Lista().Pulsar("Borrar");
    EXPECT_EQ(UltimoMensaje(), vexa::TextoBorrarEnvioUnico);
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
}

// A package whose header names another package than its file: the status window's list of refusals
// shows the fault, what to do and what it means for the package, every line whole in view at the
// window's own size, and no error number.
// A package whose header names another package than its file: the status window's list of refusals
// shows the fault, what to do and what it means for the package, every line whole in view at the
// window's own size, and no error number.
TEST_F(Ventanas, UnPaqueteRechazadoSeExplicaSinDesplazarYSinNumeroDeError) {
    std::ofstream(carpetaPaquetes / "X0300001.E01", std::ios::binary) << "IP0300002230115102023"
                                                                         "00001\r\n"
                                                                         "BC00001"
                                                                         "1000010220075A12102023\r\n";
    vexa::InstalarVentanaEstadoProceso();
    vexa::AbrirPaquete(carpetaPaquetes.string(), "X0300001.E01");
    const auto lineas = LineasIncorrectasALaVista(0);
    EXPECT_EQ(lineas,
              (std::vector<std::string>{
                  "   Línea 1 del fichero, registro IP, campo número de paquete: \"00002\"; el nombre "
                  "del fichero dice \"00001\".",
                  "   Compruebe que el fichero no se ha renombrado; si no, pida a quien lo envió que lo "
                  "genere de nuevo.",
                  "   No se ha guardado ningún registro del paquete."}));
    vexa::frmEstadoProceso* estado = vexa::VentanaEstadoProceso();
    EXPECT_EQ(ventanas::Texto(estado->caja1->item(estado->caja1->count() - 1)->text()),
              "          ... paquete no cargado.");
    EXPECT_TRUE(estado->cmdAceptar->isEnabled());
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas"), 0);
}

// Exported from the package window into a folder the clerk may not write in: the status window says
// why, then what to do, each on a line read whole without scrolling, and that nothing was recorded;
// done as it says, the same "Añadir" exports the package.
TEST_F(Ventanas, PaqueteEnUnaCarpetaSinPermisoDiceQueHacerEnLaVentana) {
    Bala("00001");
    auto f = AbrirPaquetes(1);
    Elegir(*f->grdPaquetes, "NumeroPaquete", "02");
    {
        comun::ProtegerContraEscritura protegida(carpetaPaquetes);
        if (!protegida.Activa()) GTEST_SKIP() << "the folder cannot be made read-only here";
        vexa::InstalarVentanaEstadoProceso();
        f->Lista().Pulsar("Añadir");
        const auto lineas = LineasIncorrectasALaVista(1);
        EXPECT_EQ(lineas,
                  (std::vector<std::string>{
                      "   No se pudo crear el fichero X0200001.E01 en la carpeta " +
                          carpetaPaquetes.string() + ": no tiene permiso sobre él o su carpeta.",
                      "   Pida al administrador del equipo permiso de escritura en esa carpeta.",
                      "   O indique otra en la configuración de la desmotadora, \"Directorio Ficheros "
                      "Imp. / Exp.\".",
                      "   Después, vuelva a exportar el paquete.",
                      "   El paquete X0200001.E01 no queda registrado y no se ha enviado nada."}));
        EXPECT_EQ(Contador("02"), 0);
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete<>0"), 0);
        vexa::VentanaEstadoProceso()->cmdAceptar->click();
    }
    f->Lista().Pulsar("Añadir");
    EXPECT_TRUE(std::filesystem::is_regular_file(carpetaPaquetes / "X0200001.E01"));
    EXPECT_EQ(Contador("02"), 1);
    EXPECT_TRUE(vexa::EstadoProcesoActual().Incorrectas.empty());
}

TEST_F(Ventanas, EstadoProcesoCopiaSusLineasALaCarpetaDePaquetes) {
    vexa::InstalarVentanaEstadoProceso();
    vexa::EscribirEstadoProceso("bien", true);
    vexa::EscribirEstadoProceso("mal", false);
    vexa::frmEstadoProceso* estado = vexa::VentanaEstadoProceso();
    ASSERT_NE(estado, nullptr);
    EXPECT_FALSE(estado->cmdCopiar->isEnabled());
    EXPECT_FALSE(estado->cmdAceptar->isEnabled());
    vexa::IniciarBarraProgreso(10);
    vexa::AvanzarBarraProgreso(9);
    vexa::AvanzarBarraProgreso(1);
    EXPECT_EQ(estado->BarraProgreso->value(), 10);
    vexa::AvanzarBarraProgreso(1);
    EXPECT_EQ(estado->BarraProgreso->value(), 1);
    // A long run ends with the bar full; a check with no known end shows a busy bar at once.
    vexa::IniciarBarraProgreso(20000);
    for (int i = 0; i < 20000; ++i) vexa::AvanzarBarraProgreso(1);
    EXPECT_EQ(estado->BarraProgreso->value(), 20000);
    vexa::IniciarBarraProgreso(0);
    EXPECT_EQ(estado->BarraProgreso->maximum(), 0);
    vexa::FinalizarEstadoProceso();
    EXPECT_GT(estado->BarraProgreso->maximum(), 0) << "an ended process shows no busy bar";
    EXPECT_EQ(estado->BarraProgreso->value(), 0);
    ASSERT_TRUE(estado->cmdCopiar->isEnabled());
    estado->cmdCopiar->click();
    EXPECT_EQ(UltimoMensaje(), "Han sido creados los ficheros: " +
                                   (carpetaPaquetes / "SucesosCorrectos15102023100000.txt").string() + " y " +
                                   (carpetaPaquetes / "sucesosIncorrectos15102023100000.txt").string() + ".");
    EXPECT_EQ(Bytes(carpetaPaquetes / "SucesosCorrectos15102023100000.txt"), "bien\r\n");
    EXPECT_EQ(Bytes(carpetaPaquetes / "sucesosIncorrectos15102023100000.txt"), "mal\r\n");
    // The next process starts with an empty window.
    vexa::EscribirEstadoProceso("otra", true);
    ASSERT_NE(vexa::VentanaEstadoProceso(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(vexa::VentanaEstadoProceso()->caja1->count(), 1);
    EXPECT_EQ(vexa::VentanaEstadoProceso()->caja2->count(), 0);
}

TEST_F(Ventanas, PaquetesAlAbrirseDaSuNombreAlFicheroQueSeQuedoSinEl) {
    // Package 41 of the bales is recorded as made and its file was finished, whole; 42 never was (its run
    // did not commit); 40 was recorded, but all the earlier version left of it is a cut file.
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=40 WHERE Tipo_Paquete='02'");
    Bala("00001");
    ASSERT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    const auto fichero = [this](const char* nombre) { return carpetaPaquetes / nombre; };
    const std::string hecho = Bytes(fichero("X0200041.E01"));
    std::filesystem::rename(fichero("X0200041.E01"), vexa::RutaTerminada(fichero("X0200041.E01")));
    vexa::ReiniciarEstadoProceso();
    // Each begins with its header: this gin's campaign 2023 and code 01.
    std::ofstream(vexa::RutaTerminada(fichero("X0200042.E01")), std::ios::binary)
        << "IP0200042230115102023\r\n";
    std::ofstream(vexa::RutaTerminada(fichero("X0200043.E99")), std::ios::binary) << "de otra factoría";
    std::ofstream(vexa::RutaAntigua(fichero("X0200040.E01")), std::ios::binary)
        << "IP0200040230115102023\r\n";

    auto f = AbrirPaquetes(1);

    EXPECT_EQ(Bytes(fichero("X0200041.E01")), hecho);
    EXPECT_FALSE(std::filesystem::exists(vexa::RutaTerminada(fichero("X0200041.E01"))));
    EXPECT_FALSE(std::filesystem::exists(vexa::RutaTerminada(fichero("X0200042.E01"))));
    EXPECT_FALSE(std::filesystem::exists(fichero("X0200042.E01")));
    EXPECT_TRUE(std::filesystem::exists(vexa::RutaTerminada(fichero("X0200043.E99"))))
        << "another gin's is left";
    EXPECT_FALSE(std::filesystem::exists(vexa::RutaAntigua(fichero("X0200040.E01"))));
    EXPECT_FALSE(std::filesystem::exists(fichero("X0200040.E01"))) << "a cut file never takes the name";
    EXPECT_EQ(
        vexa::EstadoProcesoActual().Correctas,
        std::vector<std::string>{" Se ha dado su nombre al fichero X0200041.E01, que había quedado sin él "
                                 "en la carpeta " +
                                 carpetaPaquetes.string() + "."});
    EXPECT_EQ(
        vexa::EstadoProcesoActual().Incorrectas,
        std::vector<std::string>{"   " + vexa::TextoFicheroSinTerminar(fichero("X0200040.E01"), 0, {}, 41)});
    EXPECT_TRUE(vexa::EstadoProcesoActual().Finalizado);
}

TEST_F(Ventanas, PaquetesConLaBaseBloqueadaPorOtroPuestoLoDiceSinVentanaDeError) {
    Bala("00001");
    Cerrado(F(14, 10));
    // What another workstation exporting a large package has in the folder meanwhile.
    const auto enEscritura = vexa::RutaEnEscritura(carpetaPaquetes / "X0200001.E01");
    struct Caso {
        const char* nombre;
        const char* bloqueo;  // what the other workstation holds
        bool escribiendo;     // its package file is being written
        bool abre;            // the window opens all the same
        bool exporta;         // an export tried meanwhile is checked too
    };
    const std::vector<Caso> casos{
        {"otro puesto escribe un paquete", "BEGIN IMMEDIATE", true, false, true},
        {"otro puesto guarda otra cosa", "BEGIN IMMEDIATE", false, true, true},
        {"otro puesto confirma un paquete grande: ni se lee", "BEGIN EXCLUSIVE", false, false, false},
    };
    // The data layer's wait for another workstation's lock, run out at once.
    vexa::ConexionBD->TiempoEsperaBloqueo(0);
    for (const auto& c : casos) {
        const std::string caso = c.nombre;
        if (c.escribiendo) std::ofstream(enEscritura, std::ios::binary) << "IP0200001";
        ado::Connection otra;
        otra.Open(base.Fichero().string());
        otra.EjecutarNativo(c.bloqueo);
        ui->OlvidarInteracciones();

        auto f = AbrirPaquetes(1);

        EXPECT_EQ(f->Cargada(), c.abre) << caso;
        if (!c.abre) EXPECT_EQ(UltimoMensaje(), vexa::TextoOtroPuestoEscribiendo) << caso;
        EXPECT_TRUE(ui->Fallos().empty()) << caso << ": no error window";
        EXPECT_TRUE(ui->ErroresNoAtendidos().empty()) << caso;
        if (c.escribiendo)
            EXPECT_TRUE(std::filesystem::exists(enEscritura)) << caso << ": its file is left alone";
        if (c.exporta) {
            vexa::ReiniciarEstadoProceso();
            EXPECT_FALSE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico())) << caso;
            EXPECT_EQ(vexa::EstadoProcesoActual().Incorrectas,
                      std::vector<std::string>{std::string("   ") + vexa::TextoOtroPuestoEscribiendo})
                << caso;
            EXPECT_FALSE(vexa::ExportarFicheroDiario()) << caso;
            EXPECT_NE(UltimoMensaje().find(vexa::TextoOtroPuestoEscribiendo), std::string::npos)
                << caso << "\n"
                << UltimoMensaje();
            EXPECT_TRUE(ui->Fallos().empty()) << caso << ": no error window";
            EXPECT_EQ(Contador("02"), 0) << caso;
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << caso;
        }

        // Once the other workstation has finished (its run rolled back and removed its file), it opens.
        otra.EjecutarNativo("ROLLBACK");
        otra.Close();
        std::filesystem::remove(enEscritura);
        f.reset();
        ui->OlvidarInteracciones();
        auto g = AbrirPaquetes(1);
        EXPECT_TRUE(g->Cargada()) << caso;
        EXPECT_FALSE(Celdas(*g->grdPaquetes, "NumeroPaquete").empty()) << caso;
        EXPECT_TRUE(ui->Mensajes().empty()) << caso;
    }
}

TEST_F(Ventanas, EstadoProcesoSinCarpetaDePaquetesNoCopiaYLoDice) {
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=''");
    Configurar();
    vexa::InstalarVentanaEstadoProceso();
    vexa::EscribirEstadoProceso("bien", true);
    vexa::FinalizarEstadoProceso();
    const auto trabajo = std::filesystem::current_path();
    std::filesystem::current_path(carpetaPaquetes);
    vexa::VentanaEstadoProceso()->cmdCopiar->click();
    std::filesystem::current_path(trabajo);

    EXPECT_EQ(UltimoMensaje(), vexa::TextoSinCarpetaPaquetes);
    EXPECT_TRUE(std::filesystem::is_empty(carpetaPaquetes)) << "nothing in the working folder";
    ASSERT_NE(vexa::VentanaEstadoProceso(), nullptr);
    EXPECT_EQ(vexa::VentanaEstadoProceso()->caja1->count(), 1) << "the lines stay to be copied again";
}

// A copy never writes over a file already under one of its names: the file there keeps what it had, the
// other is not left alone, no hidden file stays, and the window keeps its lines to be copied again.
TEST_F(Ventanas, EstadoProcesoNoCopiaSobreUnFicheroQueYaEsta) {
    const auto correctos = carpetaPaquetes / "SucesosCorrectos15102023100000.txt";
    const auto incorrectos = carpetaPaquetes / "sucesosIncorrectos15102023100000.txt";
    // A disk that answers within the short wait: no wait is told among the lines.
    const auto espera = vexa::EsperaCarpetasPaquetes();
    vexa::EsperaCarpetasPaquetes() = std::chrono::minutes(1);
    const auto contenido = [this] {
        std::vector<std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(carpetaPaquetes))
            r.push_back(e.path().filename().string() + "=" + Bytes(e.path()));
        std::sort(r.begin(), r.end());
        return r;
    };
    for (const auto& ya : {correctos, incorrectos}) {
        SCOPED_TRACE(ya.filename().string());
        CerrarEstadoProceso();
        std::filesystem::remove_all(carpetaPaquetes);
        std::filesystem::create_directories(carpetaPaquetes);
        std::ofstream(ya, std::ios::binary) << "anterior\r\n";
        vexa::InstalarVentanaEstadoProceso();
        vexa::EscribirEstadoProceso("bien", true);
        vexa::EscribirEstadoProceso("mal", false);
        vexa::FinalizarEstadoProceso();
        ui->OlvidarInteracciones();

        vexa::VentanaEstadoProceso()->cmdCopiar->click();

        EXPECT_EQ(UltimoMensaje(), "No se pudo crear el fichero " + ya.filename().string() +
                                       " en la carpeta " + carpetaPaquetes.string() + ": ya existe.");
        EXPECT_EQ(contenido(), std::vector<std::string>{ya.filename().string() + "=anterior\r\n"});
        ASSERT_NE(vexa::VentanaEstadoProceso(), nullptr);
        EXPECT_TRUE(vexa::VentanaEstadoProceso()->isVisible());
        EXPECT_EQ(vexa::VentanaEstadoProceso()->caja1->count(), 1) << "the lines stay to be copied again";
        ASSERT_TRUE(vexa::VentanaEstadoProceso()->cmdCopiar->isEnabled());

        // Copied once that file is out of the way.
        std::filesystem::remove(ya);
        vexa::VentanaEstadoProceso()->cmdCopiar->click();
        EXPECT_EQ(contenido(), (std::vector<std::string>{correctos.filename().string() + "=bien\r\n",
                                                         incorrectos.filename().string() + "=mal\r\n"}));
    }
    vexa::EsperaCarpetasPaquetes() = espera;
}

// Lines join the lists in batches, but the window never shows without them: whatever paints it or
// asks over it (a box's own event loop) processes events first, and the end of the process takes in
// what is left.
TEST_F(Ventanas, EstadoProcesoTieneCadaLineaAlSiguienteEventoYTerminaEnLaUltima) {
    vexa::InstalarVentanaEstadoProceso();
    vexa::frmEstadoProceso* estado = nullptr;
    for (int i = 1; i <= 1000; ++i) {
        vexa::EscribirEstadoProceso("   Se procesa registro BC " + std::to_string(i), true);
        if (i % 100 == 0) vexa::EscribirEstadoProceso("fallo " + std::to_string(i), false);
        estado = vexa::VentanaEstadoProceso();
        ASSERT_NE(estado, nullptr);
        if (i % 3) continue;
        QCoreApplication::processEvents();
        ASSERT_EQ(estado->caja1->count(), i);
        ASSERT_EQ(estado->caja2->count(), i / 100);
    }
    // The last line was written with no event processed since.
    vexa::FinalizarEstadoProceso();
    EXPECT_EQ(estado->caja1->count(), 1000);
    EXPECT_EQ(estado->caja2->count(), 10);
    // Painting waits between lines; the end of the process leaves the last line of each list in view.
    EXPECT_EQ(estado->caja1->currentRow(), 999);
    EXPECT_EQ(estado->caja2->currentRow(), 9);
    EXPECT_EQ(ventanas::Texto(estado->caja2->currentItem()->text()), "fallo 1000");

    // A window closed with lines still waiting opens again empty for the next process.
    estado->cmdAceptar->click();
    vexa::EscribirEstadoProceso("otro proceso", true);
    vexa::EscribirEstadoProceso("a medias", true);
    estado = vexa::VentanaEstadoProceso();
    ASSERT_NE(estado, nullptr);
    estado->cmdAceptar->setEnabled(true);
    estado->cmdAceptar->click();
    QCoreApplication::processEvents();
    vexa::EscribirEstadoProceso("siguiente", true);
    vexa::FinalizarEstadoProceso();
    estado = vexa::VentanaEstadoProceso();
    ASSERT_NE(estado, nullptr);
    ASSERT_EQ(estado->caja1->count(), 1);
    EXPECT_EQ(ventanas::Texto(estado->caja1->item(0)->text()), "siguiente");
}

// A line wider than the window wraps in its list, also in the window maximised; a short line stays
// one line high, and the lines are whole, as the process wrote them.
TEST_F(Ventanas, EstadoProcesoParteLasLineasMasAnchasQueLaVentana) {
    vexa::InstalarVentanaEstadoProceso();
    std::string larga = "   No se pudo guardar en BD el registro ED 000001.";
    while (larga.size() < 600)
        larga += " Borre las hojas del Libro de Contabilidad de Algodón Bruto posteriores,";
    vexa::EscribirEstadoProceso("   Se procesa registro ED 000001 ... ", true);
    vexa::EscribirEstadoProceso("corta", false);
    vexa::EscribirEstadoProceso(larga, false);
    vexa::EscribirEstadoProceso("otra corta", false);
    vexa::FinalizarEstadoProceso();
    vexa::frmEstadoProceso* estado = vexa::VentanaEstadoProceso();
    ASSERT_NE(estado, nullptr);
    QListWidget* lista = estado->caja2;
    ASSERT_EQ(lista->count(), 3);
    EXPECT_EQ(ventanas::Texto(lista->item(1)->text()), larga);
    for (const bool maximizada : {false, true}) {
        if (maximizada) estado->showMaximized();
        QCoreApplication::processEvents();
        lista->doItemsLayout();
        const int ancho = lista->viewport()->width();
        const QRect corta = lista->visualItemRect(lista->item(0)),
                    parte = lista->visualItemRect(lista->item(1));
        const int renglones = parte.height() / std::max(1, corta.height());
        SCOPED_TRACE(maximizada ? "maximizada" : "a su tamaño");
        EXPECT_LE(parte.width(), ancho) << "nothing beyond the list's right edge";
        EXPECT_EQ(lista->horizontalScrollBar()->maximum(), 0);
        // Its height is the lines its text takes at the list's width.
        const int necesarias =
            (lista->fontMetrics().horizontalAdvance(ventanas::QTexto(larga)) + ancho - 1) / ancho;
        EXPECT_GE(renglones, necesarias);
        EXPECT_LE(renglones, necesarias + 3);
        EXPECT_EQ(lista->visualItemRect(lista->item(2)).height(), corta.height());
        EXPECT_EQ(estado->caja1->visualItemRect(estado->caja1->item(0)).height(), corta.height());
    }
}

TEST_F(Ventanas, SinElDerechoSeNiegaDondeCadaVentanaActua) {
    Cerrado(F(5, 10));
    EntregaEnRelacion(F(12, 10));
    Bala("00001");
    auto cierres = AbrirCierres();
    auto paquetes = AbrirPaquetes(1);
    Elegir(*paquetes->grdPaquetes, "NumeroPaquete", "02");
    SinDerecho();

    cierres->Lista().Pulsar("Añadir");
    EXPECT_EQ(UltimoMensaje(), vexa::TextoSinDerecho);
    Elegir(*cierres->grdCierreDelDia, "DiaCerrado", "05/10/2023");
    cierres->Lista().Pulsar("Borrar");
    EXPECT_EQ(Cierres(), 1);
    paquetes->Lista().Pulsar("Añadir");
    EXPECT_FALSE(std::filesystem::exists(carpetaPaquetes / "X0200001.E01"));
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete<>0"), 0);
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=7 WHERE Tipo_Paquete='02'");
    paquetes->Lista().Pulsar("Borrar");
    EXPECT_EQ(Contador("02"), 7);
    EXPECT_EQ(ui->Mensajes().size(), 4u);
    for (const auto& m : ui->Mensajes()) EXPECT_EQ(m.texto, vexa::TextoSinDerecho);

    // Nor do the windows open.
    EXPECT_EQ(vexa::MostrarCierreDelDia(), nullptr);
    EXPECT_EQ(vexa::MostrarPaquetes(1), nullptr);
}

TEST_F(Ventanas, LaImportacionListaSusTiposEImportaElFicheroElegido) {
    auto f = AbrirPaquetes(0);
    auto& g = *f->grdPaquetes;
    EXPECT_EQ(ventanas::Texto(f->windowTitle()), "Importación Paquetes");
    EXPECT_EQ(static_cast<long>(g.Filas()),
              Numero("SELECT Count(*) FROM Paquetes WHERE NOT Exportacion AND NOT Registro_Oculto"));
    for (const char* clave : {"Borrar", "Ver", "Modificar"})
        EXPECT_FALSE(vexa::BotonHabilitado(f->tlbPaquetes, clave)) << clave;
    EXPECT_TRUE(vexa::BotonHabilitado(f->tlbPaquetes, "Añadir"));

    // Cancelling the dialog does nothing.
    ui->ResponderAbrirFichero(std::nullopt);
    f->Lista().Pulsar("Añadir");
    EXPECT_TRUE(vexa::EstadoProcesoActual().Correctas.empty());

    const auto fichero = carpetaPaquetes / "X0300012.E01";
    std::ofstream(fichero, std::ios::binary) << "IP0300012230114102023"
                                                "00001\r\n"
                                                "BC00001"
                                                "1000010220075A12102023\r\n";
    ui->ResponderAbrirFichero(fichero);
    f->Lista().Pulsar("Añadir");
    EXPECT_EQ(ui->Interacciones().back().titulo, "Elige el fichero a importar ...");
    EXPECT_EQ(ui->Interacciones().back().filtro, "Fichero de Importación/Exportación|X*.E*");
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Bala='00001'"), 1);
    EXPECT_EQ(vexa::EstadoProcesoActual().Correctas.back(), "          ... éxito.");
    Elegir(g, "NumeroPaquete", "03");
    EXPECT_EQ(g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("Ultimo")), "00012");
    EXPECT_EQ(g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("FechaUltimo")), "14/10/2023");
    EXPECT_TRUE(vexa::VentanaEstadoProceso()->cmdCopiar->isEnabled());
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
}

// The chooser takes a name as typed (it looks nothing up itself): the import looks at it from the disk's
// worker. A folder opens the chooser again in it; a package named there in other letters' case is imported;
// a name that is nowhere is said not found, never a bad name.
TEST_F(Ventanas, UnaCarpetaElegidaParaImportarAbreElDialogoEnElla) {
    auto f = AbrirPaquetes(0);
    const auto sub = carpetaPaquetes / "recibidos";
    std::filesystem::create_directories(sub);
    ui->ResponderAbrirFichero(sub / "X0300011.E01");
    f->Lista().Pulsar("Añadir");
    const auto& correctas = vexa::EstadoProcesoActual().Correctas;
    const auto& incorrectas = vexa::EstadoProcesoActual().Incorrectas;
    EXPECT_NE(std::find(incorrectas.begin(), incorrectas.end(), "   No se encontró el fichero."),
              incorrectas.end())
        << ::testing::PrintToString(incorrectas);
    EXPECT_NE(std::find(correctas.begin(), correctas.end(), " Se comienza la importación de: X0300011.E01"),
              correctas.end())
        << ::testing::PrintToString(correctas);
    std::ofstream(sub / "X0300012.E01", std::ios::binary) << "IP0300012230114102023"
                                                             "00001\r\n"
                                                             "BC00001"
                                                             "1000010220075A12102023\r\n";
    ui->ResponderAbrirFichero(sub);
    ui->ResponderAbrirFichero(sub / "x0300012.e01");
    f->Lista().Pulsar("Añadir");
    std::vector<ventanas::Interaccion> dialogos;
    for (const auto& i : ui->Interacciones())
        if (i.tipo == ventanas::TipoInteraccion::AbrirFichero) dialogos.push_back(i);
    ASSERT_EQ(dialogos.size(), 3u);
    EXPECT_EQ(dialogos[2].carpeta, sub.string());
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Bala='00001'"), 1);
    EXPECT_EQ(vexa::EstadoProcesoActual().Correctas.back(), "          ... éxito.");
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
}

// The program has no key of its own: without the gin's key file no package is made (a single package
// and the daily file are refused before they begin, leaving no file, no counter moved and no
// document marked) and no re-opening is asked for (no request code handed out for a code nobody
// could check), each in the words that name the file, where it is looked for and who provides it.
// The key file put back, the same package is made.
TEST_F(ReaperturaVentana, SinClaveNiPaquetesNiReaperturaYNadaCambia) {
    Bala("00001");
    const auto ficheros = [this] {
        std::vector<std::string> r;
        for (const auto& carpeta : {carpetaPaquetes, Exportacion()})
            for (const auto& e : std::filesystem::directory_iterator(carpeta))
                r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    };
    const auto antes = ficheros();
    {
        comun::VariableEntorno sinClave{"VEXA_CLAVES_SEGURIDAD", ""};
        const std::string motivo = vexa::TextoFaltaClave();
        ASSERT_NE(motivo.find("VEXADesmotadora2017-claves.ini"), std::string::npos);
        struct Caso {
            const char* nombre;
            std::function<void()> hacer;
            std::function<std::vector<std::string>()> dicho;  // where the words were told
        };
        // The re-opening first, while the sent day is the last closed.
        const Caso casos[] = {
            {"reapertura del día enviado",
             [&] {
                 auto f = AbrirCierres();
                 Elegir(*f->grdCierreDelDia, "DiaCerrado", "14/10/2023");
                 ui->ResponderMsgBox(ventanas::vbYes);  // 303
                 f->Lista().Pulsar("Borrar");
             },
             [&] {
                 // A plain box, not the error window, and no request asked for after it.
                 std::vector<std::string> r;
                 for (const auto& m : ui->Mensajes()) r.push_back(m.texto);
                 EXPECT_EQ(ui->Mensajes().size(), 2u);
                 EXPECT_EQ(ui->Mensajes().back().estilo & ventanas::vbCritical, ventanas::vbCritical);
                 return r;
             }},
            {"paquete de balas",
             [] { EXPECT_FALSE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico())); },
             [] {
                 // The status window's lines, a sentence each, read as one text.
                 std::string unidas;
                 for (const auto& l : vexa::EstadoProcesoActual().Incorrectas)
                     unidas += (unidas.empty() ? "" : " ") + l.substr(l.find_first_not_of(' '));
                 return std::vector<std::string>{unidas};
             }},
            {"fichero diario",
             [this] {
                 Cerrado(F(15, 10));
                 EXPECT_FALSE(vexa::ExportarFicheroDiario());
             },
             [this] {
                 std::vector<std::string> r;
                 for (const auto& m : ui->Mensajes()) r.push_back(m.texto);
                 return r;
             }},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            vexa::ReiniciarEstadoProceso();
            ui->OlvidarInteracciones();
            c.hacer();
            const auto dicho = c.dicho();
            EXPECT_TRUE(std::any_of(dicho.begin(), dicho.end(), [&](const std::string& t) {
                return t.find(motivo) != std::string::npos;
            })) << (dicho.empty() ? "" : dicho.back());
            EXPECT_EQ(ficheros(), antes);
            EXPECT_EQ(Contador("02"), 0);
            EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete<>0"), 0);
            EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia WHERE Numero_Paquete_SSCC=1"), 1);
            EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia WHERE Numero_Paquete_SSCC<>1"),
                      Cierres() - 1);
            EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC=1"), 1);
        }
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        // No request window opened (none is scripted), so no request code was handed out.
        EXPECT_EQ(ventanas::GetSetting(configuracion::AplicacionConfiguracion, "PeticionApertura", "Codigo"),
                  "");
    }
    vexa::ReiniciarEstadoProceso();
    EXPECT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    EXPECT_EQ(Contador("02"), 1);
}

}  // namespace
}  // namespace pruebas
