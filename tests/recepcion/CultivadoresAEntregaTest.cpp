// The growers window of a multiple delivery: its grid and toolbar in each mode, growers added through
// the party picker with their application number, the edit frame's checks (a refused "Aceptar" leaves
// the row as it was), the removal, the list handed back; then a multiple delivery added and modified
// from the editor, whose growers keep their stored application data.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolBar>
#include <QtTest/QtTest>
#include <algorithm>
#include <functional>
#include <map>

#include "PruebaRecepcion.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "recepcion/frmCultivadoresAEntrega.h"
#include "shell/SalidasEdicion.h"
#include "shell/VentanaLista.h"
#include "terceros/frmAutorizados.h"
#include "terceros/frmTerceros.h"
#include "vb/Formato.h"
#include "ventanas/LeerCaja.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;
using C = frmCultivadoresAEntrega::Columna;

constexpr const char* TextoFaltaComunidad =
    "El cultivador seleccionado no tiene el dato de la comunidad autónoma. Actualícelo antes de volver a "
    "grabar la entrega.";
// A numbered message ends with the line of its (empty) extra text.
constexpr const char* TextoFaltaContrato =
    "Es obligatorio indicar el número de contrato asociado al Productor seleccionado. En caso de no tener "
    "contrato asociado debe darlo de alta desde el menú de Mantenimiento de Terceros";
const std::vector<std::string> BotonesDeFila = {"Modificar",     "Borrar",     "PrimeraFila", "FilaAnterior",
                                                "FilaSiguiente", "UltimaFila", "Autorizado"};

std::string Duplicado(const std::string& cif) {
    return "El Tercero con C.I.F./N.I.F : " + cif +
           " ya ha sido seleccionado para esta Entrega. No se añadirá a la lista.";
}

class CultivadoresAEntrega : public PruebaRecepcion {
protected:
    void SetUp() override {
        PruebaRecepcion::SetUp();
        // 11111111H (the fixture's) is an applicant; Ana has no application but a community; Pedro's
        // party carries his number; Eva has neither application nor community.
        ana = Tercero({.cifNif = "33333333P",
                       .primer = "BLANCO",
                       .segundo = "ROS",
                       .nombre = "ANA",
                       .cultivador = true});
        Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = '03' WHERE Id = ?", {vb::Variant(ana)});
        pedro = Tercero({.cifNif = "44444444A",
                         .primer = "DIAZ",
                         .segundo = "LUZ",
                         .nombre = "PEDRO",
                         .cultivador = true});
        Sql("UPDATE Terceros SET Numero_Solicitud_Pago_Unico = '01410000999', Numero_Comunidad_Autonoma = "
            "'01' WHERE Id = ?",
            {vb::Variant(pedro)});
        eva = Tercero(
            {.cifNif = "00000000T", .primer = "MORA", .segundo = "PAZ", .nombre = "EVA", .cultivador = true});
        Contrato("11111111H", "01000002", 50000);
        Contrato("11111111H", "01000003", 5000);
        Contrato("11111111H", "01000004", 1000);
    }
    void TearDown() override {
        w.reset();
        PruebaRecepcion::TearDown();
    }

    frmCultivadoresAEntrega& Ventana(const std::string& modo = ModoRecepcionAnadir) {
        ModoGestionRecepcion = modo;
        w = std::make_unique<frmCultivadoresAEntrega>();
        w->Load();
        w->show();
        pruebas::Procesar();
        return *w;
    }
    static CultivadorEntrega Fila(double id, std::string cif, double kilos = 0, std::string c1 = "",
                                  std::string c2 = "") {
        CultivadorEntrega c;
        c.IdTercero = id;
        c.CifNif = std::move(cif);
        c.Nombre = "N" + c.CifNif;
        c.PesoNeto = kilos;
        c.Contrato1 = std::move(c1);
        c.Contrato2 = std::move(c2);
        return c;
    }
    // The picker shows growers only under the caption of the grower's choice; `cifs` are picked.
    void Elegir(std::vector<std::string> cifs) {
        ui->AlMostrar("frmTerceros", [this, cifs](QDialog& d) {
            auto& t = static_cast<frmTerceros&>(d);
            EXPECT_EQ(t.windowTitle().toStdString(), "Seleccionar Tercero Cultivador");
            EXPECT_TRUE(FiltroEsCultivador);
            t.grdTerceros->LimpiarSeleccionFilas();
            for (const auto& c : cifs) t.grdTerceros->SeleccionarFila(FilaDe(*t.grdTerceros, c));
            t.Lista().Pulsar("Atras");
        });
    }
    void Pulsar(const std::string& clave) { BotonBarraDe(w->tlbCultivadoresAEntrega, clave)->trigger(); }
    bool Habilitado(const std::string& clave) const {
        return BotonHabilitado(w->tlbCultivadoresAEntrega, clave);
    }
    std::vector<std::string> CeldasDe(int c) const {
        std::vector<std::string> r;
        for (int f = 0; f < w->grdCultivadoresAEntrega->Filas(); ++f)
            r.push_back(w->grdCultivadoresAEntrega->TextoCelda(f, c));
        return r;
    }
    // The cells of a row that the edit frame writes.
    std::string Reparto(int fila) const {
        std::string r;
        for (int c :
             {C::ColPesoNeto, C::ColContrato1, C::ColKilosContrato1, C::ColContrato2, C::ColKilosContrato2})
            r += (r.empty() ? "" : "|") + w->grdCultivadoresAEntrega->TextoCelda(fila, c);
        return r;
    }
    std::string FocoVentana() const {
        QWidget* f = w->focusWidget();
        return f ? f->objectName().toStdString() : std::string();
    }
    // Opens the edit frame on row `fila`.
    void Editar(int fila) {
        w->grdCultivadoresAEntrega->FilaActual(fila);
        w->AccionModificar();
        ASSERT_FALSE(w->fraModificarPeso->isHidden());
    }
    void Frame(const std::string& neto, bool dos, const std::string& c1, const std::string& c2,
               const std::string& k1, const std::string& k2) {
        T(w->txtPesoNeto, neto);
        w->chkContratos->setChecked(dos);
        w->cboContrato1->setEditText(QString::fromStdString(c1));
        w->cboContrato2->setEditText(QString::fromStdString(c2));
        T(w->txtKilosContrato1, k1);
        T(w->txtKilosContrato2, k2);
    }

    // The window, active, on one grower of 500 kilos without contracts, editing him with the focus in
    // the first contract's list: the focus has left the net weight, whose leave gives the net to it.
    frmCultivadoresAEntrega& EditarDesdeLaListaDeContratos() {
        CultivadoresEntrega = std::vector{Fila(cultivador, "11111111H", 500)};
        auto& v = Ventana();
        if (!v.isActiveWindow()) QApplication::setActiveWindow(&v);
        Editar(0);
        v.cboContrato1->setFocus();
        pruebas::Procesar();
        return v;
    }

    // The same, with 6.000 kilos on the net weight and contract 01000003 (of 5.000 kilos) typed in the
    // list, nothing asked yet.
    frmCultivadoresAEntrega& ConContratoTecleado() {
        auto& v = EditarDesdeLaListaDeContratos();
        T(v.txtPesoNeto, "6.000");
        v.txtPesoNeto_LostFocus();
        v.cboContrato1->setEditText("01000003");
        Mensajes();
        return v;
    }
    // After the click on "Aceptar" of that frame: one quota question; "Sí" stored the row and closed the
    // frame, "No" left both with the focus on the net weight.
    void UnaPreguntaYSuRespuesta(int respuesta) {
        EXPECT_EQ(Mensajes().size(), 1u);
        EXPECT_EQ(w->fraModificarPeso->isHidden(), respuesta == ventanas::vbYes);
        EXPECT_EQ(Reparto(0), respuesta == ventanas::vbYes ? "6.000|01000003|6.000||" : "500||||");
        if (respuesta == ventanas::vbNo) EXPECT_EQ(FocoVentana(), "txtPesoNeto");
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }

    std::unique_ptr<frmCultivadoresAEntrega> w;
    double ana = 0, pedro = 0, eva = 0;
};

TEST_F(CultivadoresAEntrega, SinCultivadoresLosBotonesDeFilaSeApaganYSeDevuelveSinValor) {
    const std::optional<std::vector<CultivadorEntrega>> inicios[] = {std::nullopt,
                                                                     std::vector<CultivadorEntrega>{}};
    for (const auto& inicio : inicios) {
        CultivadoresEntrega = inicio;
        auto& v = Ventana();
        EXPECT_EQ(v.windowTitle().toStdString(), " Cultivadores a Entrega");
        EXPECT_EQ(v.grdCultivadoresAEntrega->Filas(), 0);
        EXPECT_TRUE(v.fraModificarPeso->isHidden());
        for (const auto& b : BotonesDeFila) {
            EXPECT_FALSE(Habilitado(b)) << b;
            EXPECT_EQ(ImagenDeBoton(v.tlbCultivadoresAEntrega, b),
                      BotonBarraDe(v.tlbCultivadoresAEntrega, b)->property("imagenGris").toInt())
                << b;
        }
        EXPECT_TRUE(Habilitado("Atras"));
        EXPECT_TRUE(Habilitado("Añadir"));
        EXPECT_EQ(ImagenDeBoton(v.tlbCultivadoresAEntrega, "Añadir"), 1);
        Pulsar("Atras");
        EXPECT_FALSE(v.isVisible());
        EXPECT_FALSE(CultivadoresEntrega.has_value());
        EXPECT_FALSE(CultivadoresEntregaModificados);
    }
}

TEST_F(CultivadoresAEntrega, AñadirCultivadoresDelSelector) {
    struct Caso {
        std::string nombre;
        std::vector<std::string> listados;  // in the grid before
        std::vector<std::string> elegidos;
        std::vector<std::string> filas;  // CIF/NIF and application number of the grid's rows after (none
                                         // shows nothing)
        std::vector<std::string> mensajes;
        bool modificados;
        bool botonesDeFila;
    };
    const Caso casos[] = {
        {"the second one is listed already",
         {"11111111H"},
         {"33333333P", "11111111H", "44444444A"},
         {"11111111H 01410000123", "33333333P ", "44444444A 01410000999"},
         {Duplicado("11111111H")},
         true,
         true},
        {"no application nor community stops at that grower",
         {},
         {"11111111H", "00000000T", "33333333P"},
         {"11111111H 01410000123"},
         {TextoFaltaComunidad},
         false,
         false},
        {"a listed grower without community gets the community message",
         {"00000000T"},
         {"00000000T", "33333333P"},
         {"00000000T "},
         {TextoFaltaComunidad},
         false,
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<CultivadorEntrega> filas;
        // A grower listed without application, in the form older lists gave him ("0"), shows nothing.
        for (const auto& cif : c.listados) {
            filas.push_back(Fila(1, cif));
            filas.back().NumeroSolicitud = "0";
        }
        if (!c.listados.empty() && c.listados[0] == "11111111H") filas[0].NumeroSolicitud = "01410000123";
        CultivadoresEntrega = filas.empty() ? std::nullopt : std::optional(filas);
        CultivadoresEntregaModificados = false;
        auto& v = Ventana();
        Elegir(c.elegidos);
        Mensajes();
        Pulsar("Añadir");
        EXPECT_EQ(Mensajes(), c.mensajes);
        std::vector<std::string> obtenidas;
        for (int f = 0; f < v.grdCultivadoresAEntrega->Filas(); ++f)
            obtenidas.push_back(v.grdCultivadoresAEntrega->TextoCelda(f, C::ColCifNif) + " " +
                                v.grdCultivadoresAEntrega->TextoCelda(f, C::ColSolicitud));
        EXPECT_EQ(obtenidas, c.filas);
        EXPECT_EQ(CultivadoresEntregaModificados, c.modificados);
        EXPECT_EQ(Habilitado("Modificar"), c.botonesDeFila);
        EXPECT_EQ(IdAutorizadoSeleccionado, 0);
        // A new row has 0 net kilos and no contracts yet.
        if (c.modificados) {
            EXPECT_EQ(Reparto(1), "0||||");
        }
    }
    // The last grower picked stays chosen.
    EXPECT_EQ(IdSeleccionado, eva);
}

// The growers are walked and edited from the keyboard: the list's keys answer from its grid, and not
// while the clerk types in the frame below it.
TEST_F(CultivadoresAEntrega, LasTeclasDeLaListaObranDesdeSuRejilla) {
    CultivadoresEntrega = std::vector{Fila(cultivador, "11111111H", 500), Fila(pedro, "44444444A", 300)};
    auto& v = Ventana();
    if (!v.isActiveWindow()) QApplication::setActiveWindow(&v);
    auto& g = *v.grdCultivadoresAEntrega;
    g.setFocus();
    g.FilaActual(0);
    QTest::keyClick(&g, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(g.FilaActual(), 1);
    QTest::keyClick(&g, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(g.FilaActual(), 0);
    QTest::keyClick(&g, Qt::Key_M, Qt::ControlModifier);
    pruebas::Procesar();
    ASSERT_FALSE(v.fraModificarPeso->isHidden());
    // Typing in the frame, Ctrl+B deletes no grower.
    v.txtPesoNeto->setFocus();
    QTest::keyClick(v.txtPesoNeto, Qt::Key_B, Qt::ControlModifier);
    pruebas::Procesar();
    EXPECT_EQ(g.Filas(), 2);
    EXPECT_TRUE(ui->Mensajes().empty());
}

TEST_F(CultivadoresAEntrega, AceptarConDosContratosNoCambiaLaFilaHastaPasarSusComprobaciones) {
    CultivadoresEntrega = std::vector{Fila(cultivador, "11111111H", 500)};
    auto& v = Ventana();
    struct Caso {
        std::string nombre, neto, c1, c2, k1, k2;
        std::string mensaje;  // empty: accepted
        std::string foco;
    };
    const Caso casos[] = {
        {"no second contract", "10.000", "01000001", "", "6.000", "4.000",
         "Es obligatorio, al seleccionar Contrato múltiple indicar el dato del 2º contrato asociado.",
         "cboContrato2"},
        {"identical contracts", "10.000", "01000001", "01000001", "6.000", "4.000",
         "Está intentando asignar a la Entrega dos contratos idénticos. Por favor, revise los contratos "
         "asignados.",
         "cboContrato1"},
        {"kilos not adding up", "10.000", "01000001", "01000002", "6.000", "3.000",
         "La suma de kilos asignados a los contratos no coincide con el Peso Neto de la Entrega. Por favor, "
         "revise los kilos asignados a los contratos.",
         "txtKilosContrato1"},
        {"first kilos no number", "10.000", "01000001", "01000002", "seis", "4.000",
         ventanas::MensajeNumero("Kilos Contrato 1", ReglaKilos), "txtKilosContrato1"},
        {"second kilos empty", "10.000", "01000001", "01000002", "6.000", "",
         ventanas::MensajeFalta("Kilos Contrato 2"), "txtKilosContrato2"},
        {"net kilos empty", "", "01000001", "01000002", "6.000", "4.000", ventanas::MensajeFalta("Peso Neto"),
         "txtPesoNeto"},
        {"accepted", "10.000", "1000001", "01000002", "6.000", "4.000", "", ""},
        // Its save would refuse a second contract without a first: so does "Aceptar".
        {"empty first contract", "9.000", "", "01000002", "5.000", "4.000",
         "El cultivador 11111111H tiene un segundo contrato (01000002) sin primer contrato: indique el "
         "primer "
         "contrato o quite el segundo.",
         "cboContrato1"},
    };
    std::string fila = Reparto(0);
    EXPECT_EQ(fila, "500||||");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (v.fraModificarPeso->isHidden()) Editar(0);
        Frame(c.neto, true, c.c1, c.c2, c.k1, c.k2);
        Mensajes();
        v.cmdAceptar_Click();
        if (!c.mensaje.empty()) {
            EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
            EXPECT_EQ(FocoVentana(), c.foco);
            EXPECT_FALSE(v.fraModificarPeso->isHidden());
            EXPECT_TRUE(v.grdCultivadoresAEntrega->isHidden());
            EXPECT_EQ(Reparto(0), fila);
            continue;
        }
        EXPECT_TRUE(Mensajes().empty());
        EXPECT_TRUE(v.fraModificarPeso->isHidden());
        EXPECT_FALSE(v.grdCultivadoresAEntrega->isHidden());
        EXPECT_FALSE(v.chkContratos->isChecked());
        EXPECT_EQ(v.txtKilosContrato2->text().toStdString(), "0");
        fila = Reparto(0);
    }
    EXPECT_EQ(fila, "10.000|01000001|6.000|01000002|4.000");
    // The row opens again with its two contracts; a row without a second one then opens with one.
    Editar(0);
    EXPECT_TRUE(v.chkContratos->isChecked());
    EXPECT_EQ(v.cboContrato2->currentText().toStdString(), "01000002");
    EXPECT_EQ(v.txtKilosContrato2->text().toStdString(), "4.000");
    v.cmdCancelar_Click();
    Mensajes();
    EXPECT_EQ(Reparto(0), fila);
}

TEST_F(CultivadoresAEntrega, LasCuotasPreguntanYUnNoRechaza) {
    CultivadoresEntrega = std::vector{Fila(cultivador, "11111111H", 500)};
    auto& v = Ventana();
    auto Cupo = [](const std::string& kilos, const std::string& contrato, const std::string& total) {
        return "Está asignando una entrega de " + kilos + " kilos al contrato : " + contrato + " de " +
               total +
               " kilos superando, de este modo, los Kilos Contratados. Deberia seleccionar o un contrato "
               "múltiple o realizar una adenda al contrato seleccionado o elegir un contrato distinto. Desea "
               "continuar ? ";
    };
    struct Caso {
        std::vector<int> respuestas;
        bool aceptado;
    };
    // 01000003 holds 5.000 kilos and 01000004 1.000: both are asked about, whatever the first answer.
    for (const Caso& c :
         {Caso{{ventanas::vbNo, ventanas::vbYes}, false}, Caso{{ventanas::vbYes, ventanas::vbNo}, false},
          Caso{{ventanas::vbYes, ventanas::vbYes}, true}}) {
        if (v.fraModificarPeso->isHidden()) Editar(0);
        Frame("8.000", true, "01000003", "01000004", "6.000", "2.000");
        Mensajes();
        for (int r : c.respuestas) ui->ResponderMsgBox(r);
        v.cmdAceptar_Click();
        EXPECT_EQ(Mensajes(), (std::vector<std::string>{Cupo("6.000", "01000003", "5.000"),
                                                        Cupo("2.000", "01000004", "1.000")}));
        EXPECT_EQ(v.fraModificarPeso->isHidden(), c.aceptado);
        if (!c.aceptado) {
            EXPECT_EQ(FocoVentana(), "txtKilosContrato1");
            EXPECT_EQ(Reparto(0), "500||||");
        }
    }
    EXPECT_EQ(Reparto(0), "8.000|01000003|6.000|01000004|2.000");

    // Choosing the first contract in its list asks too; a refusal takes the focus to the net kilos.
    Editar(0);
    v.chkContratos->setChecked(false);
    T(v.txtKilosContrato1, "6.000");
    v.cboContrato1->setFocus();
    ui->ResponderMsgBox(ventanas::vbNo);
    ventanas::ListIndex(v.cboContrato1, v.cboContrato1->findText("01000003"));
    EXPECT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(FocoVentana(), "txtPesoNeto");
    // A number no contract holds passes without a question.
    v.cboContrato1->setEditText("09999999");
    v.cboContrato1_Click();
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(CultivadoresAEntrega, UnContratoSinContratoSeRechazaYSinComprobarCupo) {
    CultivadoresEntrega = std::vector{Fila(cultivador, "11111111H", 500)};
    auto& v = Ventana();
    Editar(0);
    EXPECT_FALSE(v.txtKilosContrato1->isEnabled());
    EXPECT_TRUE(v.cboContrato2->isHidden());
    // The net kilos are formatted on leaving and copied to the first contract's kilos; one that does
    // not read is told by "Aceptar", not on leaving.
    T(v.txtPesoNeto, "7500x");
    v.txtPesoNeto_LostFocus();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(T(v.txtPesoNeto), "7500x");
    T(v.txtPesoNeto, "7500");
    v.txtPesoNeto_LostFocus();
    EXPECT_EQ(T(v.txtPesoNeto), "7.500");
    EXPECT_EQ(T(v.txtKilosContrato1), "7.500");
    v.cboContrato1->setEditText("");
    v.cmdAceptar_Click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoFaltaContrato});
    EXPECT_FALSE(v.fraModificarPeso->isHidden());
    EXPECT_EQ(Reparto(0), "500||||");
    // 7.500 kilos exceed contract 01000003, whose list never asked: "Aceptar" asks, as the delivery's
    // save does; "No" keeps the frame, "Sí" lets it pass.
    v.cboContrato1->setEditText("01000003");
    for (const int respuesta : {ventanas::vbNo, ventanas::vbYes}) {
        ui->ResponderMsgBox(respuesta);
        v.cmdAceptar_Click();
        EXPECT_EQ(Mensajes().size(), 1u);
        EXPECT_EQ(v.fraModificarPeso->isHidden(), respuesta == ventanas::vbYes);
    }
    EXPECT_EQ(Reparto(0), "7.500|01000003|7.500||");
    // Cancel changes nothing and checks nothing of the contracts: it only asks before dropping the typing.
    Editar(0);
    T(v.txtPesoNeto, "1");
    v.cboContrato1->setEditText("");
    ui->ResponderMsgBox(ventanas::vbYes);
    v.cmdCancelar_Click();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"¿Desea cancelar la operación de modificación del Cultivador?"});
    EXPECT_TRUE(v.fraModificarPeso->isHidden());
    EXPECT_EQ(Reparto(0), "7.500|01000003|7.500||");
}

// The edit frame of a row goes through the table of ways out every editor meets: Esc and "Cancelar" drop
// the edit and keep the list, the close box (Alt+F4) leaves the window; each asks only when something was
// typed, "No" keeps the typing, and nothing typed reaches the row.
TEST_F(CultivadoresAEntrega, CadaSalidaDelMarcoPreguntaSoloSiHayCambios) {
    pruebas::EditorAProbar marco{
        "Cultivadores a Entrega, fila",
        [this] {
            auto fila = Fila(cultivador, "11111111H", 500, "01000001");
            fila.KilosContrato1 = 500;
            CultivadoresEntrega = std::vector{fila};
            ModoGestionRecepcion = ModoRecepcionModificar;
            auto v = pruebas::MostrarVentana<frmCultivadoresAEntrega>();
            v->grdCultivadoresAEntrega->FilaActual(0);
            v->AccionModificar();
            auto* p = v.get();
            p->txtPesoNeto->setFocus();
            return pruebas::EdicionAbierta{std::move(v),   p->txtPesoNeto,
                                           p->cmdCancelar, true,
                                           nullptr,        [p] { return !p->fraModificarPeso->isHidden(); }};
        },
        "¿Desea cancelar la operación de modificación del Cultivador?",
        // What the window hands back to the delivery editor: the row's net kilos.
        [] { return CultivadoresEntrega ? static_cast<long>(CultivadoresEntrega->front().PesoNeto) : -1L; }};
    pruebas::ComprobarSalidas(*ui, marco);
}

TEST_F(CultivadoresAEntrega, QuitarElContratoMultipleDevuelveElNetoAlPrimerContrato) {
    auto fila = Fila(cultivador, "11111111H", 6000, "01000001");
    fila.KilosContrato1 = 6000;
    CultivadoresEntrega = std::vector{fila};
    auto& v = Ventana();
    Editar(0);
    v.chkContratos->setChecked(true);
    v.cboContrato2->setEditText("01000002");
    T(v.txtKilosContrato1, "1.000");
    EXPECT_TRUE(v.txtKilosContrato1_LostFocus());
    EXPECT_EQ(T(v.txtKilosContrato2), "5.000");
    // Unticked: the whole net on the one contract, nothing left of the second.
    v.chkContratos->setChecked(false);
    EXPECT_EQ(T(v.txtKilosContrato1), "6.000");
    EXPECT_FALSE(v.txtKilosContrato1->isEnabled());
    EXPECT_EQ(v.cboContrato2->currentText().toStdString(), "");
    EXPECT_EQ(T(v.txtKilosContrato2), "0");
    Mensajes();
    v.cmdAceptar_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Reparto(0), "6.000|01000001|6.000||");
    // The frame opened again holds nothing of that second contract.
    Editar(0);
    EXPECT_FALSE(v.chkContratos->isChecked());
    EXPECT_TRUE(v.cboContrato2->isHidden());
    EXPECT_EQ(v.cboContrato2->currentText().toStdString(), "");
}

// Shares stored by earlier versions come back as they are: "Aceptar" keeps the rule of a share's contract
// kilos, naming the grower and the figures, with what was typed left in the frame.
TEST_F(CultivadoresAEntrega, AceptarRechazaUnRepartoQueRompeLaRegla) {
    struct Caso {
        std::string nombre;
        double kilos1;
        std::string contrato2;
        double kilos2;
        bool dos;             // the frame opens with two contracts
        std::string mensaje;  // empty: accepted
        std::string foco;
        std::string reparto;  // the row afterwards
    };
    const Caso casos[] = {
        {"one contract with less than the net", 1000, "", 0, false,
         "El cultivador 11111111H tiene 1.000 kilos en el contrato 01000001 y un peso neto de 6.000 kilos: "
         "con un solo contrato sus kilos deben ser el peso neto.",
         "txtPesoNeto", "6.000|01000001|1.000||"},
        {"second contract in the old form of none", 6000, "00000000", 0, false, "", "",
         "6.000|01000001|6.000||"},
        {"two contracts that add up", 4000, "01000002", 2000, true, "", "",
         "6.000|01000001|4.000|01000002|2.000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto fila = Fila(cultivador, "11111111H", 6000, "01000001", c.contrato2);
        fila.KilosContrato1 = c.kilos1;
        fila.KilosContrato2 = c.kilos2;
        CultivadoresEntrega = std::vector{fila};
        auto& v = Ventana();
        Editar(0);
        EXPECT_EQ(v.chkContratos->isChecked(), c.dos);
        Mensajes();
        v.cmdAceptar_Click();
        if (c.mensaje.empty()) {
            EXPECT_TRUE(Mensajes().empty());
            EXPECT_TRUE(v.fraModificarPeso->isHidden());
            EXPECT_EQ(Reparto(0), c.reparto);
            continue;
        }
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        EXPECT_EQ(FocoVentana(), c.foco);
        EXPECT_FALSE(v.fraModificarPeso->isHidden());
        EXPECT_EQ(T(v.txtPesoNeto), "6.000");
        EXPECT_EQ(Reparto(0), c.reparto);
        // Leaving the net weight gives it to the one contract: then it is accepted.
        v.txtPesoNeto_LostFocus();
        v.cmdAceptar_Click();
        EXPECT_TRUE(Mensajes().empty());
        EXPECT_EQ(Reparto(0), "6.000|01000001|6.000||");
    }
}

// A number typed in a contract list is taken as the list's choice when the clerk leaves it by pressing
// "Aceptar", and its quota question comes then: the press that caused it is not lost (the box would take
// its release), nor made twice. "Sí" accepts the row with that one question; "No" stops with the focus on
// the net weight.
TEST_F(CultivadoresAEntrega, LaPreguntaAlDejarUnaListaNoPierdeNiRepiteElClic) {
    const std::string pregunta =
        "Está asignando una entrega de 6.000 kilos al contrato : 01000003 de 5.000 kilos superando, de este "
        "modo, los Kilos Contratados. Deberia seleccionar o un contrato múltiple o realizar una adenda al "
        "contrato seleccionado o elegir un contrato distinto. Desea continuar ? ";
    struct Caso {
        bool dos;
        int respuesta;
        bool soltar;  // the release reaches the button (it does not when a real box took it)
        std::string reparto;
    };
    const Caso casos[] = {
        {false, ventanas::vbYes, false, "6.000|01000003|6.000||"},
        {false, ventanas::vbYes, true, "6.000|01000003|6.000||"},
        {false, ventanas::vbNo, true, "500||||"},
        {true, ventanas::vbYes, false, "8.000|01000003|6.000|01000002|2.000"},
        {true, ventanas::vbNo, true, "500||||"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.dos ? "two contracts" : "one contract") +
                     (c.respuesta == ventanas::vbYes ? ", Sí" : ", No") + (c.soltar ? ", released" : ""));
        auto& v = EditarDesdeLaListaDeContratos();
        if (c.dos) {
            v.chkContratos->setChecked(true);
            T(v.txtPesoNeto, "8.000");
            v.cboContrato2->setEditText("01000002");
            T(v.txtKilosContrato1, "6.000");
            T(v.txtKilosContrato2, "2.000");
        } else {
            T(v.txtPesoNeto, "6.000");
            v.txtPesoNeto_LostFocus();
        }
        v.cboContrato1->setEditText("01000003");
        Mensajes();
        ui->ResponderMsgBox(c.respuesta);
        QTest::mousePress(v.cmdAceptar, Qt::LeftButton);
        if (c.soltar) QTest::mouseRelease(v.cmdAceptar, Qt::LeftButton);
        pruebas::Procesar();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{pregunta});
        EXPECT_EQ(Reparto(0), c.reparto);
        EXPECT_EQ(v.fraModificarPeso->isHidden(), c.respuesta == ventanas::vbYes);
        if (c.respuesta == ventanas::vbNo) EXPECT_EQ(FocoVentana(), "txtPesoNeto");
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }
    // "Cancelar" checks nothing of the contracts: no question, the frame dropped once the clerk agrees.
    Editar(0);
    if (!w->isActiveWindow()) QApplication::setActiveWindow(w.get());
    w->cboContrato1->setFocus();
    pruebas::Procesar();
    w->cboContrato1->setEditText("01000003");
    T(w->txtPesoNeto, "6.000");
    Mensajes();
    ui->ResponderMsgBox(ventanas::vbYes);
    QTest::mouseClick(w->cmdCancelar, Qt::LeftButton);
    pruebas::Procesar();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"¿Desea cancelar la operación de modificación del Cultivador?"});
    EXPECT_TRUE(w->fraModificarPeso->isHidden());
    EXPECT_EQ(Reparto(0), "500||||");
}

// A real box takes the focus while it is up and, once closed, leaves the program's focus with its own
// button until the window manager hands the window back, before the check after the question or after
// it. The program's boxes are children of the window that asks (the growers window here). The press on
// "Aceptar" takes the focus out of the list holding the contract; its release comes at once (a quick
// click) or after the box (a slow one). "Sí" still lets the pressed "Aceptar" go on, once; "No" stops it
// with the focus on the net weight.
TEST_F(CultivadoresAEntrega, TrasUnaCajaDeVerdadElSiDejaSeguirAlAceptar) {
    struct Caso {
        bool hija;      // the box is a child of the window
        bool devuelta;  // the window manager hands the window back before the check
        bool lento;     // the release comes after the box
    };
    const Caso casos[] = {
        {false, false, false}, {true, false, false}, {true, true, false},
        {true, true, true},    {true, false, true},
    };
    for (const Caso& c : casos)
        for (const int respuesta : {ventanas::vbYes, ventanas::vbNo}) {
            SCOPED_TRACE(std::string(respuesta == ventanas::vbYes ? "Sí" : "No") +
                         (c.hija ? ", box child of the window" : ", box on its own") +
                         (c.devuelta ? ", window handed back" : "") + (c.lento ? ", slow click" : ""));
            auto& v = ConContratoTecleado();
            ui->ResponderMsgBox(respuesta, [&v, c] {
                {
                    auto caja = std::make_unique<QDialog>(c.hija ? &v : nullptr);
                    auto* si = new QPushButton("Sí", caja.get());
                    caja->show();
                    QApplication::setActiveWindow(caja.get());
                    si->setFocus();
                    caja->hide();
                }
                if (c.devuelta) QApplication::setActiveWindow(&v);
            });
            QTest::mousePress(v.cmdAceptar, Qt::LeftButton);
            pruebas::Procesar();
            if (c.lento) {
                QTest::mouseRelease(v.cmdAceptar, Qt::LeftButton);
                pruebas::Procesar();
            }
            UnaPreguntaYSuRespuesta(respuesta);
        }
}

// Another program's window taking the activation while the list holds a typed contract takes nothing
// from the list: a question then would be up before the clerk's click on "Aceptar", which the box would
// swallow, and "Sí" would leave the frame open. The click on "Aceptar" takes the contract, whether its
// press takes the focus out of the list once the window is back or came while it was inactive: one
// question; "Sí" goes on with that click, "No" stops it with the focus on the net weight.
TEST_F(CultivadoresAEntrega, PerderLaActivacionNoTomaLaListaAntesDelClic) {
    for (const bool inactiva : {false, true})
        for (const int respuesta : {ventanas::vbYes, ventanas::vbNo}) {
            SCOPED_TRACE(std::string(respuesta == ventanas::vbYes ? "Sí" : "No") +
                         (inactiva ? ", pressed while inactive" : ", pressed once back"));
            auto& v = ConContratoTecleado();
            ui->ResponderMsgBox(respuesta);
            QWidget otra;
            otra.show();
            QApplication::setActiveWindow(&otra);
            pruebas::Procesar();
            EXPECT_TRUE(Mensajes().empty());
            EXPECT_FALSE(v.fraModificarPeso->isHidden());
            // A press on an inactive window reaches it before the window manager hands it back.
            if (inactiva) v.cmdAceptar->setFocus(Qt::MouseFocusReason);
            QApplication::setActiveWindow(&v);
            pruebas::Procesar();
            EXPECT_EQ(FocoVentana(), inactiva ? "cmdAceptar" : "cboContrato1");
            QTest::mousePress(v.cmdAceptar, Qt::LeftButton);
            QTest::mouseRelease(v.cmdAceptar, Qt::LeftButton);
            pruebas::Procesar();
            UnaPreguntaYSuRespuesta(respuesta);
        }
}

// A contract of one grower's share whose quota question got no "Sí" in the list is asked about by
// "Aceptar": one typed in the list and then "Cancelar" answered "No" (the contract stays as the clerk
// chose it), or one the list asked about and got "No". "Sí" stores the row, "No" keeps the frame.
TEST_F(CultivadoresAEntrega, AceptarPreguntaElCupoQueLaListaNoDejoPasar) {
    const std::map<std::string, std::function<void(frmCultivadoresAEntrega&)>> antes = {
        {"Cancelar y No",
         [this](frmCultivadoresAEntrega& v) {
             ui->ResponderMsgBox(ventanas::vbNo);
             QTest::mouseClick(v.cmdCancelar, Qt::LeftButton);
             pruebas::Procesar();
             EXPECT_EQ(Mensajes(), std::vector<std::string>{
                                       "¿Desea cancelar la operación de modificación del Cultivador?"});
         }},
        {"No en la lista",
         [this](frmCultivadoresAEntrega& v) {
             ui->ResponderMsgBox(ventanas::vbNo);
             ventanas::ListIndex(v.cboContrato1, v.cboContrato1->findText("01000003"));
             pruebas::Procesar();
             EXPECT_EQ(Mensajes().size(), 1u);
         }},
    };
    for (const auto& [nombre, hacer] : antes)
        for (const int respuesta : {ventanas::vbYes, ventanas::vbNo}) {
            SCOPED_TRACE(nombre + (respuesta == ventanas::vbYes ? ", Sí" : ", No"));
            auto& v = ConContratoTecleado();
            hacer(v);
            EXPECT_FALSE(v.fraModificarPeso->isHidden());
            EXPECT_EQ(v.cboContrato1->currentText().toStdString(), "01000003");
            EXPECT_EQ(Reparto(0), "500||||");
            ui->ResponderMsgBox(respuesta);
            QTest::mouseClick(v.cmdAceptar, Qt::LeftButton);
            pruebas::Procesar();
            UnaPreguntaYSuRespuesta(respuesta);
        }
}

// Nothing shows under a contract a row does not have: not the kilos of a second contract, nor of a first
// contract not yet given; the list handed back still reads them as 0.
TEST_F(CultivadoresAEntrega, SinSegundoContratoNoSeVenSusKilos) {
    CultivadoresEntrega =
        std::vector{Fila(cultivador, "11111111H", 6000, "01000002"), Fila(ana, "33333333P", 400)};
    (*CultivadoresEntrega)[0].KilosContrato1 = 6000;
    auto& v = Ventana();
    const auto celdas = [&](int f) {
        return v.grdCultivadoresAEntrega->TextoCelda(f, C::ColKilosContrato1) + "|" +
               v.grdCultivadoresAEntrega->TextoCelda(f, C::ColKilosContrato2);
    };
    EXPECT_EQ(celdas(0), "6.000|");
    EXPECT_EQ(celdas(1), "|");
    // Edited with one contract, the row shows its kilos and nothing under "Kilos Contrato 2".
    Editar(0);
    Frame("5.000", false, "01000004", "", "", "");
    v.txtPesoNeto_LostFocus();
    ui->ResponderMsgBox(ventanas::vbYes);  // 01000004 holds 1.000 kilos: its quota is asked about
    v.cmdAceptar_Click();
    EXPECT_TRUE(v.fraModificarPeso->isHidden());
    EXPECT_EQ(celdas(0), "5.000|");
    v.Unload();
    ASSERT_TRUE(CultivadoresEntrega);
    EXPECT_EQ((*CultivadoresEntrega)[0].KilosContrato1, 5000);
    EXPECT_EQ((*CultivadoresEntrega)[0].KilosContrato2, 0);
    EXPECT_EQ((*CultivadoresEntrega)[0].Contrato2, "");
    EXPECT_EQ((*CultivadoresEntrega)[1].KilosContrato1, 0);
}

TEST_F(CultivadoresAEntrega, ElModoVerSoloPermiteVolver) {
    CultivadoresEntrega =
        std::vector{Fila(cultivador, "11111111H", 500, "01000001"), Fila(ana, "33333333P", 300)};
    auto& v = Ventana(ModoRecepcionVer);
    EXPECT_EQ(v.grdCultivadoresAEntrega->Filas(), 2);
    for (QAction* a : v.tlbCultivadoresAEntrega->actions())
        EXPECT_EQ(a->isEnabled(), a->objectName() == "Atras") << a->objectName().toStdString();
    Pulsar("Añadir");  // no picker opens: the scripted UI would fail on it
    Pulsar("Borrar");
    EXPECT_TRUE(Mensajes().empty());
    Pulsar("Atras");
    ASSERT_TRUE(CultivadoresEntrega.has_value());
    EXPECT_EQ(CultivadoresEntrega->size(), 2u);
    EXPECT_FALSE(CultivadoresEntregaModificados);
}

TEST_F(CultivadoresAEntrega, BorrarPreguntaYSinFilasApagaLosBotones) {
    CultivadoresEntrega = std::vector{Fila(cultivador, "11111111H", 500), Fila(ana, "33333333P", 300),
                                      Fila(pedro, "44444444A", 200)};
    auto& v = Ventana();
    ventanas::Rejilla& g = *v.grdCultivadoresAEntrega;
    Pulsar("UltimaFila");
    EXPECT_EQ(g.FilaActual(), 2);
    Pulsar("FilaAnterior");
    EXPECT_EQ(g.FilaActual(), 1);
    Pulsar("PrimeraFila");
    Pulsar("FilaSiguiente");
    EXPECT_EQ(g.FilaActual(), 1);
    g.LimpiarSeleccionFilas();
    Mensajes();
    Pulsar("Borrar");
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"Por favor, seleccione las filas de la rejilla que desea borrar."});
    g.SeleccionarFila(0);
    g.SeleccionarFila(2);
    ui->ResponderMsgBox(ventanas::vbNo);
    Pulsar("Borrar");
    const auto pregunta = ui->Mensajes();
    ASSERT_EQ(pregunta.size(), 1u);
    EXPECT_EQ(pregunta[0].texto, "Se borrará(n) 2 Cultivador(es).\r¿Está seguro de que desea continuar?");
    EXPECT_EQ(pregunta[0].estilo, ventanas::vbYesNo | ventanas::vbInformation | ventanas::vbDefaultButton2);
    Mensajes();
    EXPECT_EQ(g.Filas(), 3);
    ui->ResponderMsgBox(ventanas::vbYes);
    Pulsar("Borrar");
    EXPECT_EQ(CeldasDe(C::ColCifNif), std::vector<std::string>{"33333333P"});
    EXPECT_TRUE(Habilitado("Modificar"));
    g.SeleccionarFila(0);
    ui->ResponderMsgBox(ventanas::vbYes);
    Pulsar("Borrar");
    for (const auto& b : BotonesDeFila) EXPECT_FALSE(Habilitado(b)) << b;
    EXPECT_TRUE(Habilitado("Añadir"));
    EXPECT_FALSE(CultivadoresEntregaModificados);
    v.Unload();
    EXPECT_FALSE(CultivadoresEntrega.has_value());
}

TEST_F(CultivadoresAEntrega, LaListaDevueltaLlevaAutorizadoYContratosDeOchoCifras) {
    const double mora =
        Tercero({.cifNif = "55555555K", .primer = "MORA", .segundo = "GIL", .nombre = "LUIS"});
    const double empresa =
        Tercero({.cifNif = Cif("B", "7654321"), .primer = "AGRICOLA SUR", .cultivador = true});
    Sql("INSERT INTO Autorizados (Id, Id_Tercero_Autorizador, Id_Tercero_Autorizado, Cargo_Autorizado) "
        "VALUES "
        "(1, ?, ?, 'GERENTE')",
        {vb::Variant(empresa), vb::Variant(mora)});
    auto otra = Fila(empresa, Cif("B", "7654321"), 400, "1000002", "1000003");
    otra.KilosContrato1 = 100;
    otra.KilosContrato2 = 300;
    otra.NumeroSolicitud = "0";
    CultivadoresEntrega = std::vector{Fila(cultivador, "11111111H", 600, "1000001"), otra};
    auto& v = Ventana(ModoRecepcionModificar);
    EXPECT_EQ(CeldasDe(C::ColContrato1), (std::vector<std::string>{"01000001", "01000002"}));
    EXPECT_EQ(CeldasDe(C::ColContrato2), (std::vector<std::string>{"", "01000003"}));
    v.grdCultivadoresAEntrega->FilaActual(1);
    ui->AlMostrar("frmAutorizados", [&](QDialog& d) {
        auto& a = static_cast<frmAutorizados&>(d);
        EXPECT_EQ(IdTerceroAutorizadorActual, empresa);
        a.grdAutorizados->LimpiarSeleccionFilas();
        a.grdAutorizados->SeleccionarFila(0);
        a.Lista().Pulsar("Atras");
    });
    Pulsar("Autorizado");
    // A picker closed without a choice leaves the row as it was.
    ui->AlMostrar("frmAutorizados", [](QDialog& d) {
        static_cast<frmAutorizados&>(d).grdAutorizados->LimpiarSeleccionFilas();
    });
    Pulsar("Autorizado");
    Mensajes();
    v.Unload();
    ASSERT_TRUE(CultivadoresEntrega.has_value());
    const auto& r = *CultivadoresEntrega;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Contrato1, "01000001");
    EXPECT_EQ(r[0].Contrato2, "");
    EXPECT_EQ(r[0].IdAutorizado, 0);
    EXPECT_EQ(r[1].IdTercero, empresa);
    EXPECT_EQ(r[1].PesoNeto, 400);
    EXPECT_EQ(r[1].Contrato1, "01000002");
    EXPECT_EQ(r[1].Contrato2, "01000003");
    EXPECT_EQ(r[1].KilosContrato1, 100);
    EXPECT_EQ(r[1].KilosContrato2, 300);
    EXPECT_EQ(r[1].IdAutorizado, mora);
    EXPECT_EQ(r[1].NombreAutorizado, "MORA GIL, LUIS");
    // "No application" goes back in its one form, whatever form came in.
    EXPECT_EQ(r[1].NumeroSolicitud, "");
}

// ---- from the delivery editor

class EntregaMultiple : public CultivadoresAEntrega {
protected:
    void SetUp() override {
        CultivadoresAEntrega::SetUp();
        Contrato("44444444A", "01000005", 50000);
        Contrato("33333333P", "01000006", 50000);
        Contrato("00000000T", "01000007", 50000);
        Contrato("44444444A", "01000008", 50000);
        // Growers without application are recorded as the save's hook records them; the printing
        // after the commit is counted.
        RegistrarCultivadorSinSolicitud = [this] {
            GrabarCultivadorSinSolicitud(IdSeleccionado, IdAutorizadoSeleccionado, IdEntregaActual);
            return AccionTrasGuardar([this] { ++declaraciones; });
        };
    }
    // The editor's growers button opens the window; `guion` works in it before it closes.
    void AbrirCultivadores(std::function<void(frmCultivadoresAEntrega&)> guion) {
        ui->AlMostrar("frmCultivadoresAEntrega",
                      [guion](QDialog& d) { guion(static_cast<frmCultivadoresAEntrega&>(d)); });
        f->cmdAñadirCultivadores->click();
    }
    // Gives row `fila` its net kilos and one contract in the frame.
    static void Repartir(frmCultivadoresAEntrega& v, int fila, const std::string& neto,
                         const std::string& contrato) {
        v.grdCultivadoresAEntrega->FilaActual(fila);
        v.AccionModificar();
        T(v.txtPesoNeto, neto);
        v.txtPesoNeto_LostFocus();
        v.cboContrato1->setEditText(QString::fromStdString(contrato));
        v.cmdAceptar_Click();
        EXPECT_TRUE(v.fraModificarPeso->isHidden());
    }
    std::vector<std::string> Filas() {
        return Columna(
            "SELECT T.Cif_Nif || '|' || COALESCE(C.Numero_Solicitud_Pago_Unico, '-') || '|' || "
            "COALESCE(C.Comunidad_Autonoma, '-') || '|' || COALESCE(C.Cultivador_Sin_Solicitud, '-') || '|' "
            "|| "
            "C.Peso_Neto || '|' || COALESCE(C.NumeroContrato1, '-') || '|' || CAST(C.KilosContrato1 AS "
            "INTEGER) "
            "|| '|' || COALESCE(C.NumeroContrato2, '-') || '|' || CAST(C.KilosContrato2 AS INTEGER) FROM "
            "Cultivadores_Entrega C JOIN Terceros T ON T.Id = C.Id_Tercero_Cultivador "
            "ORDER BY T.Cif_Nif");
    }
    // A multiple delivery of 10.000 net kilos: 11111111H (applicant) 6.000 on one contract, Pedro
    // (no applicant: registered) 4.000 on two of his own.
    double GuardarMultiple() {
        Abrir(ModoRecepcionAnadir);
        Teclear();
        f->chkEntregaMultiple->click();
        EXPECT_FALSE(f->cmdAñadirCultivadores->isHidden());
        Elegir({"11111111H", "44444444A"});
        AbrirCultivadores([](frmCultivadoresAEntrega& v) {
            v.cmdAñadirTerceroCultivador_Click();
            Repartir(v, 0, "6000", "01000001");
            v.grdCultivadoresAEntrega->FilaActual(1);
            v.AccionModificar();
            v.chkContratos->setChecked(true);
            T(v.txtPesoNeto, "4000");
            v.txtPesoNeto_LostFocus();
            T(v.txtKilosContrato1, "2500");
            v.txtKilosContrato1_LostFocus();
            EXPECT_EQ(T(v.txtKilosContrato2), "1.500");
            v.cboContrato1->setEditText("01000005");
            v.cboContrato2->setEditText("01000008");
            v.cmdAceptar_Click();
            EXPECT_TRUE(v.fraModificarPeso->isHidden());
        });
        EXPECT_TRUE(CultivadoresEntregaModificados);
        Mensajes();
        Guardar({ventanas::vbNo});
        EXPECT_EQ(Mensajes(), std::vector<std::string>{"¿Desea imprimir el Documento ahora?"});
        return vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));
    }
    int declaraciones = 0;
};

TEST_F(EntregaMultiple, SeGuardaConLosCultivadoresDeLaVentana) {
    const double id = GuardarMultiple();
    EXPECT_EQ(Valor("SELECT Entrega_Multiple || '|' || Peso_Neto FROM Entregas"), "-1|10000");
    EXPECT_EQ(Filas(),
              (std::vector<std::string>{"11111111H|01410000123|01|0|6000|01000001|6000|-|0",
                                        "44444444A|01410000999|01|-1|4000|01000005|2500|01000008|1500"}));
    EXPECT_EQ(Columna("SELECT CAST(Id_Tercero AS INTEGER) || '|' || CAST(Id_Entrega AS INTEGER) FROM "
                      "Cultivadores_Sin_Solicitud"),
              std::vector<std::string>{vb::Format(vb::Variant(pedro), "0") + "|" +
                                       vb::Format(vb::Variant(id), "0")});
    EXPECT_EQ(declaraciones, 1);
    EXPECT_EQ(IdSeleccionado, 0);
    EXPECT_FALSE(CultivadoresEntregaModificados);
}

// A second contract ticked, filled and unticked again leaves nothing in the stored share: no number (Null)
// and all the kilos on the first contract.
TEST_F(EntregaMultiple, UnSegundoContratoQuitadoNoLlegaALaBase) {
    Abrir(ModoRecepcionAnadir);
    Teclear();
    f->chkEntregaMultiple->click();
    Elegir({"11111111H", "44444444A"});
    AbrirCultivadores([](frmCultivadoresAEntrega& v) {
        v.cmdAñadirTerceroCultivador_Click();
        Repartir(v, 0, "6000", "01000001");
        v.grdCultivadoresAEntrega->FilaActual(1);
        v.AccionModificar();
        T(v.txtPesoNeto, "4000");
        v.txtPesoNeto_LostFocus();
        v.chkContratos->setChecked(true);
        v.cboContrato2->setEditText("01000008");
        T(v.txtKilosContrato1, "1000");
        EXPECT_TRUE(v.txtKilosContrato1_LostFocus());
        v.chkContratos->setChecked(false);
        v.cboContrato1->setEditText("01000005");
        v.cmdAceptar_Click();
        EXPECT_TRUE(v.fraModificarPeso->isHidden());
    });
    Mensajes();
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"¿Desea imprimir el Documento ahora?"});
    EXPECT_EQ(Filas(), (std::vector<std::string>{"11111111H|01410000123|01|0|6000|01000001|6000|-|0",
                                                 "44444444A|01410000999|01|-1|4000|01000005|4000|-|0"}));
}

// A grower stored without application shows nothing in the window, whatever form his row holds; a
// modification stores him with no value.
TEST_F(EntregaMultiple, SinSolicitudNoSeVeSeaCualSeaSuFormaGuardada) {
    const double id = GuardarMultiple();
    for (const char* forma : {"'0'", "''", "'   '", "NULL"}) {
        SCOPED_TRACE(forma);
        Sql(std::string("UPDATE Cultivadores_Entrega SET Numero_Solicitud_Pago_Unico = ") + forma +
                " WHERE Id_Tercero_Cultivador = ?",
            {vb::Variant(pedro)});
        Abrir(ModoRecepcionVer, id);
        std::vector<std::string> vistas;
        AbrirCultivadores([&](frmCultivadoresAEntrega& v) {
            for (int f = 0; f < v.grdCultivadoresAEntrega->Filas(); ++f)
                vistas.push_back(v.grdCultivadoresAEntrega->TextoCelda(f, C::ColCifNif) + " " +
                                 v.grdCultivadoresAEntrega->TextoCelda(f, C::ColSolicitud));
        });
        std::sort(vistas.begin(), vistas.end());
        EXPECT_EQ(vistas, (std::vector<std::string>{"11111111H 01410000123", "44444444A "}));
    }
    Sql("UPDATE Cultivadores_Entrega SET Numero_Solicitud_Pago_Unico = '0' WHERE Id_Tercero_Cultivador = ?",
        {vb::Variant(pedro)});
    Abrir(ModoRecepcionModificar, id);
    AbrirCultivadores([](frmCultivadoresAEntrega& v) { Repartir(v, 0, "6000", "01000001"); });
    Mensajes();
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Filas(), (std::vector<std::string>{"11111111H|01410000123|01|0|6000|01000001|6000|-|0",
                                                 "44444444A|-|01|-1|4000|01000005|2500|01000008|1500"}));
}

TEST_F(EntregaMultiple, ModificarConservaLaSolicitudDeCadaCultivador) {
    const double id = GuardarMultiple();
    const std::vector<std::string> guardadas = Filas();
    // Since then 11111111H left the applicants and Pedro joined them: the stored rows must not follow.
    Sql("DELETE FROM Solicitudes_Terceros");
    Sql("INSERT INTO Solicitudes_Terceros (Id, Cif_Nif, Numero_Solicitud_Pago_Unico) VALUES (2, '44444444A', "
        "'02410000777')");
    Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = '09' WHERE Id = ?", {vb::Variant(cultivador)});
    struct Caso {
        std::string nombre;
        std::string comunidadAna;  // empty: none, and her party carries a number
        bool guardado;
    };
    for (const Caso& c : {Caso{"a new grower without community is refused", "", false},
                          Caso{"a new grower without application is registered", "03", true}}) {
        SCOPED_TRACE(c.nombre);
        if (c.comunidadAna.empty())
            Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = NULL, Numero_Solicitud_Pago_Unico = "
                "'01419999999' WHERE Id = ?",
                {vb::Variant(ana)});
        else
            Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = ?, Numero_Solicitud_Pago_Unico = NULL WHERE "
                "Id = ?",
                {vb::Variant(c.comunidadAna), vb::Variant(ana)});
        declaraciones = 0;
        auto& e = Abrir(ModoRecepcionModificar, id);
        Elegir({"33333333P"});
        AbrirCultivadores([](frmCultivadoresAEntrega& v) {
            v.cmdAñadirTerceroCultivador_Click();
            Repartir(v, 0, "5000", "01000001");
            Repartir(v, 2, "1000", "01000006");
        });
        Mensajes();
        if (c.guardado)
            Guardar({ventanas::vbNo});
        else
            Guardar();
        if (!c.guardado) {
            EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoFaltaComunidad});
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(Filas(), guardadas);
            EXPECT_EQ(Contar("SELECT Id FROM Cultivadores_Sin_Solicitud"), 1);
            EXPECT_EQ(declaraciones, 0);
            continue;
        }
        EXPECT_EQ(Mensajes(), std::vector<std::string>{"¿Desea imprimir el Documento ahora?"});
        EXPECT_FALSE(e.isVisible());
        EXPECT_EQ(Filas(),
                  (std::vector<std::string>{"11111111H|01410000123|01|0|5000|01000001|5000|-|0",
                                            "33333333P|-|03|-1|1000|01000006|1000|-|0",
                                            "44444444A|01410000999|01|-1|4000|01000005|2500|01000008|1500"}));
        // Pedro is not registered again; Ana is, for this delivery.
        EXPECT_EQ(
            Columna("SELECT CAST(Id_Tercero AS INTEGER) FROM Cultivadores_Sin_Solicitud WHERE Id_Entrega = " +
                    vb::Format(vb::Variant(id), "0") + " ORDER BY Orden"),
            (std::vector<std::string>{vb::Format(vb::Variant(pedro), "0"),
                                      vb::Format(vb::Variant(ana), "0")}));
        EXPECT_EQ(declaraciones, 1);
    }
    // The growers listed while modifying are not those of the next new delivery, a single one here
    // whose net weight happens to equal their sum.
    Abrir(ModoRecepcionAnadir);
    Teclear();
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Columna("SELECT T.Cif_Nif || '|' || C.Peso_Neto FROM Cultivadores_Entrega C JOIN Terceros T ON "
                      "T.Id = C.Id_Tercero_Cultivador WHERE C.Id_Entrega <> " +
                      vb::Format(vb::Variant(id), "0")),
              std::vector<std::string>{"11111111H|10000"});
}

}  // namespace
