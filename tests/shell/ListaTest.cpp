// The list-window framework, driven once on the party window: the sort clause built from the selected
// columns and its reload, the search hand-off with the remembered search, the swap between the list
// and the edit frame, and the toolbar state with its pictures after each load.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "PruebaTerceros.h"
#include "shell/VentanaLista.h"
#include "shell/frmBuscar.h"
#include "terceros/frmTerceros.h"
#include "ventanas/Eventos.h"

namespace {

using namespace vexa;
using pruebas::DatosTercero;

class Lista : public pruebas::PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        Tercero({.cifNif = "33333333P",
                 .primer = "BLANCO",
                 .segundo = "ROS",
                 .nombre = "ANA",
                 .cultivador = true});
        Tercero({.cifNif = "11111111H", .primer = "ZAFRA", .segundo = "GIL", .nombre = "LUIS"});
        Tercero({.cifNif = "22222222J",
                 .primer = "MORA",
                 .segundo = "PAZ",
                 .nombre = "EVA",
                 .cultivador = true,
                 .controlador = true});
        ventana = std::make_unique<frmTerceros>();
        ventana->Load();
    }
    void TearDown() override {
        ventana.reset();
        PruebaTerceros::TearDown();
    }
    ventanas::Rejilla& g() { return *ventana->grdTerceros; }
    void SeleccionarColumnas(std::initializer_list<const char*> titulos) {
        g().LimpiarSeleccionColumnas();
        for (const char* t : titulos) g().SeleccionarColumna(g().ColumnaPorTitulo(t));
    }
    std::unique_ptr<frmTerceros> ventana;
};

TEST_F(Lista, LaPrimeraCargaGuardaElOrdenPorDefectoYLoConservaParaLaSiguienteApertura) {
    EXPECT_EQ(sOrderByRejillaTerceros,
              "ORDER BY Terceros.Primer_Apellido_Razon_Social, Terceros.Segundo_Apellido, Terceros.Nombre");
    EXPECT_EQ(Celdas(g(), "CifNif"), (std::vector<std::string>{"33333333P", "22222222J", "11111111H"}));

    SeleccionarColumnas({"C.I.F. / N.I.F."});
    ASSERT_TRUE(ventana->Lista().Ordenar(true));
    frmTerceros otra;
    otra.Load();
    EXPECT_EQ(Celdas(*otra.grdTerceros, "CifNif"),
              (std::vector<std::string>{"11111111H", "22222222J", "33333333P"}));
}

TEST_F(Lista, LaClausulaDeOrdenSigueLasColumnasSeleccionadasEnElOrdenDeLaRejilla) {
    struct Caso {
        std::initializer_list<const char*> columnas;
        bool ascendente;
        std::string clausula;
    };
    const Caso casos[] = {
        {{"C.I.F. / N.I.F."}, true, "ORDER BY Cif_Nif"},
        {{"C.I.F. / N.I.F."}, false, "ORDER BY Cif_Nif DESC"},
        {{"Nombre / Razón Social"},
         false,
         "ORDER BY Primer_Apellido_Razon_Social DESC, Segundo_Apellido DESC, Nombre DESC"},
        // Chosen name first and CIF/NIF second: the grid's column order decides.
        {{"Nombre / Razón Social", "C.I.F. / N.I.F."},
         true,
         "ORDER BY Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre"},
        {{"Cultivador", "Controlador"}, false, "ORDER BY Es_Cultivador DESC, Es_Controlador DESC"},
        {{"Personal", "Transportista"}, true, "ORDER BY Es_Personal_Desmotadora, Es_Transportista"},
        {{"Id"}, true, ""},  // the hidden key never sorts
        {{}, true, ""},
    };
    for (const Caso& c : casos) {
        SeleccionarColumnas(c.columnas);
        EXPECT_EQ(ventana->Lista().ClausulaOrden(c.ascendente), c.clausula);
    }
}

TEST_F(Lista, OrdenarRecargaSoloCuandoLaClausulaCambia) {
    SeleccionarColumnas({});
    EXPECT_FALSE(ventana->Lista().Ordenar(true));
    SeleccionarColumnas({"Id"});
    EXPECT_FALSE(ventana->Lista().Ordenar(true));

    SeleccionarColumnas({"Cultivador"});
    ASSERT_TRUE(ventana->Lista().Ordenar(true));
    EXPECT_EQ(sOrderByRejillaTerceros, "ORDER BY Es_Cultivador");
    // Yes is stored as -1: growers come first ascending, last descending.
    EXPECT_EQ(Celdas(g(), "Cultivador"), (std::vector<std::string>{"1", "1", "0"}));
    EXPECT_FALSE(ventana->Lista().Ordenar(true));
    ASSERT_TRUE(ventana->Lista().Ordenar(false));
    EXPECT_EQ(Celdas(g(), "Cultivador"), (std::vector<std::string>{"0", "1", "1"}));

    // The toolbar buttons run the same sort.
    SeleccionarColumnas({"C.I.F. / N.I.F."});
    BotonBarraDe(ventana->tlbTerceros, "OrdenDescendente")->trigger();
    EXPECT_EQ(Celdas(g(), "CifNif"), (std::vector<std::string>{"33333333P", "22222222J", "11111111H"}));
    // Every reload ran with the busy indicator, and none left it on.
    EXPECT_FALSE(ui->CursorEstaOcupado());
}

TEST_F(Lista, LaBusquedaUsaLaRejillaYRecuerdaLoUltimoBuscadoEnLaVentana) {
    ui->AlMostrar("frmBuscar", [](QDialog& d) {
        auto& b = static_cast<frmBuscar&>(d);
        b.txtValor->setText("MORA");
        ventanas::ListIndex(b.cboCampo, 2);  // "Nombre / Razón Social"
        ventanas::ListIndex(b.cboCoincidir, 2);
        b.cmdBuscarPrimero->click();
    });
    BotonBarraDe(ventana->tlbTerceros, "Buscar")->trigger();
    EXPECT_EQ(g().TextoActual(g().ColumnaPorNombre("CifNif")), "22222222J");
    EXPECT_EQ(BusquedaTerceros.Valor, "MORA");
    EXPECT_EQ(BusquedaTerceros.Campo, 2);
    EXPECT_EQ(BusquedaTerceros.Coincidir, 2);
    EXPECT_EQ(RejillaBuscar, nullptr);

    std::string valorAlAbrir;
    int campoAlAbrir = -1;
    ui->AlMostrar("frmBuscar", [&](QDialog& d) {
        auto& b = static_cast<frmBuscar&>(d);
        valorAlAbrir = b.txtValor->text().toStdString();
        campoAlAbrir = ventanas::ListIndex(b.cboCampo);
    });
    frmTerceros reabierta;
    reabierta.Load();
    BotonBarraDe(reabierta.tlbTerceros, "Buscar")->trigger();
    EXPECT_EQ(valorAlAbrir, "MORA");
    EXPECT_EQ(campoAlAbrir, 2);
}

TEST_F(Lista, CadaModoCambiaLaListaPorElMarcoDeEdicionYVolverDejaLaFilaActual) {
    struct Caso {
        const char* boton;
        const char* titulo;
        const char* modo;
        bool botonesVer;
        const char* aceptar;
    };
    const Caso casos[] = {
        {"Ver", " Ver Tercero ", "Ver", true, nullptr},
        {"Modificar", " Modificar Tercero ", "Modificar", false, "Modificar"},
        {"Añadir", " Añadir Tercero ", "Añadir", false, "Añadir"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        g().FilaActual(1);
        BotonBarraDe(ventana->tlbTerceros, c.boton)->trigger();
        EXPECT_TRUE(g().isHidden());
        EXPECT_TRUE(ventana->tlbTerceros->isHidden());
        EXPECT_FALSE(ventana->fraDatosTerceros->isHidden());
        EXPECT_EQ(ventana->fraDatosTerceros->title().toStdString(), c.titulo);
        EXPECT_EQ(ModoEdicion, c.modo);
        EXPECT_EQ(ventana->fraVer->isHidden(), !c.botonesVer);
        EXPECT_EQ(ventana->fraAñadir->isHidden(), c.botonesVer);
        if (c.aceptar) {
            EXPECT_EQ(ventana->cmdAñadir->text().toStdString(), c.aceptar);
        }

        (c.botonesVer ? ventana->cmdCerrar : ventana->cmdCancelar)->click();
        EXPECT_FALSE(g().isHidden());
        EXPECT_FALSE(ventana->tlbTerceros->isHidden());
        EXPECT_TRUE(ventana->fraDatosTerceros->isHidden());
        EXPECT_EQ(g().FilaActual(), 1);
        EXPECT_EQ(g().Filas(), 3);
    }
}

TEST_F(Lista, LaBarraSigueALaRejillaTrasCadaCargaConSusImagenes) {
    const std::vector<std::pair<std::string, int>> deFila = {
        {"Refrescar", 40},        {"Buscar", 26},      {"Ver", 42},
        {"Borrar", 25},           {"Modificar", 36},   {"OrdenAscendente", 37},
        {"OrdenDescendente", 38}, {"PrimeraFila", 39}, {"FilaAnterior", 32},
        {"FilaSiguiente", 33},    {"UltimaFila", 41},  {"Autorizado", 46},
        {"EsCultivador", 29},     {"EsPersonal", 30},  {"EsTransportista", 31},
        {"EsControlador", 28},
    };
    QToolBar* barra = ventana->tlbTerceros;
    for (const auto& [clave, gris] : deFila) {
        EXPECT_TRUE(BotonHabilitado(barra, clave)) << clave;
        EXPECT_NE(ImagenDeBoton(barra, clave), gris) << clave;
    }
    // The party reports are not available yet: greyed whatever the list holds.
    EXPECT_FALSE(BotonHabilitado(barra, "Informes"));
    EXPECT_EQ(ImagenDeBoton(barra, "Informes"), 49);
    EXPECT_EQ(BotonBarraDe(barra, "Borrar")->toolTip().toStdString(), "Borrar");
    EXPECT_EQ(BotonBarraDe(barra, "UltimaFila")->toolTip().toStdString(), "Última Fila");

    Sql("DELETE FROM Terceros");
    ASSERT_TRUE(ventana->CargarRejillaTerceros());
    for (const auto& [clave, gris] : deFila) {
        EXPECT_FALSE(BotonHabilitado(barra, clave)) << clave;
        EXPECT_EQ(ImagenDeBoton(barra, clave), gris) << clave;
    }
    for (const char* siempre : {"Atras", "Añadir"}) EXPECT_TRUE(BotonHabilitado(barra, siempre)) << siempre;

    // A party added through the editor reloads the list, and the row buttons come back.
    BotonBarraDe(barra, "Añadir")->trigger();
    ventana->chkExtranjero->setChecked(false);
    T(ventana->txtCifNif, "11111111H");
    ventana->txtCifNif_LostFocus();
    T(ventana->txtPrimerApellidoRazonSocial, "ZAFRA");
    T(ventana->txtSegundoApellido, "GIL");
    T(ventana->txtNombre, "LUIS");
    ventana->cmdAñadir->click();
    EXPECT_EQ(g().Filas(), 1);
    for (const auto& [clave, gris] : deFila) {
        EXPECT_TRUE(BotonHabilitado(barra, clave)) << clave;
        EXPECT_NE(ImagenDeBoton(barra, clave), gris) << clave;
    }
}

TEST_F(Lista, UnaCargaFallidaInformaYDejaLaBarraComoEstaba) {
    ConexionBD->EjecutarNativo("ALTER TABLE Terceros RENAME TO TercerosAparte");
    std::string procedimiento;
    EsperarError(&procedimiento);
    EXPECT_FALSE(ventana->CargarRejillaTerceros());
    EXPECT_EQ(procedimiento, "CargarRejillaTerceros");
    EXPECT_EQ(g().Filas(), 0);
    EXPECT_TRUE(BotonHabilitado(ventana->tlbTerceros, "Refrescar"));
    EXPECT_TRUE(g().Redibujando());
    EXPECT_FALSE(ui->CursorEstaOcupado());
    ConexionBD->EjecutarNativo("ALTER TABLE TercerosAparte RENAME TO Terceros");
}

TEST(EstadoBarra, LasTresVariantesTrasCadaCarga) {
    // A bare list: `filas` rows per load, one row button.
    ventanas::Rejilla rejilla;
    rejilla.DefinirColumnas({ventanas::ColumnaRejilla("Id", "Id", 0, vb::Tipo::Double, false)});
    QToolBar barra;
    CrearBotones(&barra, BotonesEstandar({"Atras", "Ver"}), [](const std::string&) {});
    std::size_t filas = 0;
    std::vector<std::pair<bool, bool>> avisos;
    auto marco = [&](EstadoBarra estado) {
        DefinicionLista d;
        d.estado = estado;
        d.botonesFila = {"Ver"};
        d.leer = [&](const std::string&) -> vexadat::Lista {
            if (filas == 0) return std::nullopt;
            vb::Matriz m(1, filas);
            for (std::size_t f = 0; f < filas; ++f) m(0, f) = vb::Variant(double(f + 1));
            return m;
        };
        d.linea = [](const vb::Matriz& m, std::size_t f) -> std::optional<std::string> {
            return vb::Texto(m(0, f));
        };
        d.estadoPorModo = [&](bool antes, bool ahora) { avisos.emplace_back(antes, ahora); };
        return MarcoLista(&rejilla, &barra, d, [](const std::string&) {});
    };
    auto cargar = [&](MarcoLista& m, std::size_t n) {
        filas = n;
        ASSERT_TRUE(m.Cargar());
    };

    MarcoLista completo = marco(EstadoBarra::Completo);
    cargar(completo, 2);
    HabilitarBoton(&barra, "Ver", false);
    cargar(completo, 2);
    EXPECT_TRUE(BotonHabilitado(&barra, "Ver"));  // every load decides
    cargar(completo, 0);
    EXPECT_FALSE(BotonHabilitado(&barra, "Ver"));
    EXPECT_EQ(ImagenDeBoton(&barra, "Ver"), 42);

    MarcoLista alLlenarse = marco(EstadoBarra::AlLlenarse);
    cargar(alLlenarse, 2);
    EXPECT_TRUE(BotonHabilitado(&barra, "Ver"));  // empty before, rows now
    HabilitarBoton(&barra, "Ver", false);
    cargar(alLlenarse, 3);
    EXPECT_FALSE(BotonHabilitado(&barra, "Ver"));  // rows before and after: left as it was
    cargar(alLlenarse, 0);
    HabilitarBoton(&barra, "Ver", true);
    cargar(alLlenarse, 0);
    EXPECT_FALSE(BotonHabilitado(&barra, "Ver"));

    MarcoLista porModo = marco(EstadoBarra::PorModo);
    cargar(porModo, 1);
    cargar(porModo, 0);
    EXPECT_EQ(avisos, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}}));
}

}  // namespace
