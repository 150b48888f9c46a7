// The report chooser and the two windows' printing: what each side of the chooser records, the
// grower frame with its look-ups, closing by the title bar, and what the party and contracts windows
// print for the rows and the choice.
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>

#include "PruebaContratos.h"
#include "shell/basMensajes.h"
#include "shell/frmVisorDocumentos.h"
#include "terceros/frmContratos.h"
#include "terceros/frmImpresosTerceros.h"
#include "terceros/frmTerceros.h"

namespace {

using namespace vexa;

// Three parties cover the three outcomes the tests need: 33333333P is a grower with a contract,
// 11111111H a grower without one, and 44444444A a carrier who is no grower. A test that needs
// another outcome should add its own party, since the tests below rely on these.
class ImpresosTerceros : public pruebas::PruebaContratos {
protected:
    void SetUp() override {
        PruebaContratos::SetUp();
        Tercero({.cifNif = "33333333P",
                 .primer = "BLANCO",
                 .segundo = "ROS",
                 .nombre = "ANA",
                 .cultivador = true});
        Tercero({.cifNif = "11111111H", .primer = "CANO", .nombre = "LUIS", .cultivador = true});
        Tercero({.cifNif = "44444444A",
                 .primer = "TRUCKS",
                 .segundo = "A",
                 .nombre = "B",
                 .transportista = true});
        ContratoDe("33333333P", "01000001", 1000);
        // Listings go to the preview, where the tests read which report came.
        Sql("UPDATE Configuracion_Impresos SET Previsualizar = -1, Dialogo_Impresion = 0 WHERE "
            "Numero_Documento = '81'");
    }
    // Loads the window without showing it. InformesDeContratos must hold its value before this
    // call, because the checks made right afterwards already depend on which side was opened.
    std::unique_ptr<frmImpresosTerceros> Abrir() {
        auto f = std::make_unique<frmImpresosTerceros>();
        f->Load();
        return f;
    }
    // The next `n` previews note the names of their documents.
    void Previsualizaciones(int n) {
        // One handler is registered for each expected preview. Each handler closes its dialog so
        // that the printing code can go on to the next one.
        for (int i = 0; i < n; ++i)
            ui->AlMostrar("frmVisorDocumentos", [this](QDialog& d) {
                impresos.push_back(d.windowTitle().toStdString());
                d.close();
            });
    }
    // Titles in the order the previews came. Nothing here empties the list between two printings,
    // so a test that prints several times must clear it.
    std::vector<std::string> impresos;
};

TEST_F(ImpresosTerceros, CadaLadoDelSelectorAnotaSuEleccion) {
    // The pointer to member lets the table name a button before any window exists; each round
    // applies it to its own new window.
    struct Caso {
        bool contratos;
        QRadioButton* frmImpresosTerceros::*opcion;
        int tipo;
    };
    // Equivalent options on the two sides record the same number: 6, 3, 5 and 4 appear once with
    // `contratos` false and once with it true. Only 1 and 2 belong to the parties side alone.
    const Caso casos[] = {
        {false, &frmImpresosTerceros::optContratos, 6},
        {false, &frmImpresosTerceros::optCultSinContratos, 3},
        {false, &frmImpresosTerceros::optEntregasSinContratos, 5},
        {false, &frmImpresosTerceros::optResumenContratos, 4},
        {false, &frmImpresosTerceros::optA3porCultivador, 1},
        {false, &frmImpresosTerceros::optListaKilosCultivadores, 2},
        {true, &frmImpresosTerceros::OptInformeContratos, 6},
        {true, &frmImpresosTerceros::OptInformeCultSinContratos, 3},
        {true, &frmImpresosTerceros::optRelCulEntSinContratos, 5},
        {true, &frmImpresosTerceros::optResContratos, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        // Set again in every round, because accepting leaves the flag false, as the last check of
        // the loop confirms.
        InformesDeContratos = c.contratos;
        auto f = Abrir();
        // isHidden is used and not isVisible: the window is only loaded, and Qt reports a child of
        // an unshown window as not visible even when its frame was made available.
        EXPECT_EQ(f->fraInformesContratos->isHidden(), !c.contratos);
        EXPECT_EQ(f->fraInformesTerceros->isHidden(), c.contratos);
        EXPECT_TRUE(f->fraSeleccionarTercero->isHidden());
        // Both sides start with the option that records 6, so a user who accepts at once gets that
        // report.
        EXPECT_TRUE((c.contratos ? f->OptInformeContratos : f->optContratos)->isChecked());
        (f.get()->*c.opcion)->setChecked(true);
        c.contratos ? f->cmdAceptarCont_Click() : f->cmdAceptar_Click();
        EXPECT_EQ(TipoInforme, c.tipo);
        EXPECT_FALSE(InformesDeContratos);
    }
    // The last round left TipoInforme at 4, so the 0 expected below shows that a cancelled chooser
    // does not keep the earlier choice.
    auto f = Abrir();
    f->cmdCancelar_Click();
    EXPECT_EQ(TipoInforme, 0);
}

TEST_F(ImpresosTerceros, CerrarPorLaBarraDeTituloNoRepiteElInformeAnterior) {
    // 6 plays the part of a choice left over from an earlier report; it must not survive a chooser
    // closed without accepting.
    TipoInforme = 6;
    auto f = Abrir();
    f->close();
    EXPECT_EQ(TipoInforme, 0);
    // The contracts window then prints nothing.
    auto c = std::make_unique<frmContratos>();
    c->Load();
    // Registered before AccionInformes, because the chooser opens inside that call and has to be
    // answered there.
    ui->AlMostrar("frmImpresosTerceros", [](QDialog& d) { d.close(); });
    c->AccionInformes();
    EXPECT_TRUE(impresos.empty());
    EXPECT_FALSE(InformesDeContratos);
}

TEST_F(ImpresosTerceros, ContratosPorCultivadorBuscaElCifNifEscritoYPideQueTengaContratos) {
    InformesDeContratos = true;
    auto f = Abrir();
    // This option alone does not finish with the first accept: it swaps the contracts frame for
    // the one that asks for the grower.
    f->optContratosTercero->setChecked(true);
    f->cmdAceptarCont_Click();
    ASSERT_FALSE(f->fraSeleccionarTercero->isHidden());
    EXPECT_TRUE(f->fraInformesContratos->isHidden());

    // This party exists but is a carrier, so the look-up refuses it with its own message and
    // empties the box. The lost focus handler is called by hand because the test moves no real
    // focus.
    T(f->txtCifNifTerceroCultivador, "44444444a");
    f->txtCifNifTerceroCultivador_LostFocus();
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{"El tercero seleccionado no existe o no es Cultivador.\n\r"}));
    EXPECT_EQ(T(f->txtCifNifTerceroCultivador), "");
    T(f->txtCifNifTerceroCultivador, "99999999R");
    f->txtCifNifTerceroCultivador_LostFocus();
    // Only the new message is expected, so reading Mensajes() also takes out what it returned; a
    // check left out would spill its messages into the next one.
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoTerceroNoExiste}));

    T(f->txtCifNifTerceroCultivador, "11111111h");
    f->txtCifNifTerceroCultivador_LostFocus();
    // LUIS has no second surname, and the blank that separates the surnames stays: "CANO", a
    // blank, nothing, then ", LUIS".
    EXPECT_EQ(T(f->txtNombreRazonSocialTerceroCultivador), "CANO , LUIS");
    f->cmdAceptarTercero_Click();
    // The look-up accepts a grower without contracts; it is the accept button that refuses him.
    // The window stays loaded, so another number can be typed.
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoSinContratos}));
    EXPECT_TRUE(f->isVisible() || f->Cargada());

    T(f->txtCifNifTerceroCultivador, "33333333p");
    f->txtCifNifTerceroCultivador_LostFocus();
    // The typed lower case letter comes back as a capital, and that form is the one recorded for
    // the report.
    EXPECT_EQ(T(f->txtCifNifTerceroCultivador), "33333333P");
    f->cmdAceptarTercero_Click();
    // The report needs both values: 7 for the kind and the CIF/NIF for the grower whose contracts
    // are listed.
    EXPECT_EQ(TipoInforme, 7);
    EXPECT_EQ(CifNifInformeContratos, "33333333P");
    EXPECT_FALSE(f->Cargada());

    // Back: the grower frame's cancel returns to the contracts frame.
    InformesDeContratos = true;
    // A new window is needed, since the successful accept above unloaded the first one.
    auto g = Abrir();
    g->optContratosTercero->setChecked(true);
    g->cmdAceptarCont_Click();
    g->cmdCancelarTercero_Click();
    EXPECT_TRUE(g->fraSeleccionarTercero->isHidden());
    EXPECT_FALSE(g->fraInformesContratos->isHidden());
    EXPECT_EQ(TipoInforme, 0);
}

TEST_F(ImpresosTerceros, LaVentanaDeContratosImprimeElInformeElegidoUnaVez) {
    auto c = std::make_unique<frmContratos>();
    c->Load();
    // The whole dialogue runs inside AccionInformes. The look-up must come before the second
    // accept, as in real use, where leaving the box precedes the click. The test never sets
    // InformesDeContratos, so the contracts frame appears because the window asked for it.
    ui->AlMostrar("frmImpresosTerceros", [](QDialog& d) {
        auto& f = static_cast<frmImpresosTerceros&>(d);
        EXPECT_FALSE(f.fraInformesContratos->isHidden());
        f.optContratosTercero->setChecked(true);
        f.cmdAceptarCont_Click();
        T(f.txtCifNifTerceroCultivador, "33333333P");
        f.txtCifNifTerceroCultivador_LostFocus();
        f.cmdAceptarTercero_Click();
    });
    Previsualizaciones(1);
    c->AccionInformes();
    EXPECT_EQ(impresos, (std::vector<std::string>{"Listado de Contratos del Cultivador"}));
    // After it, the party window's chooser opens on its parties side.
    auto f = Abrir();
    // Shows that the contracts window leaves no flag behind that would open the next chooser on
    // the wrong side.
    EXPECT_FALSE(f->fraInformesTerceros->isHidden());
}

TEST_F(ImpresosTerceros, LaVentanaDeTercerosImprimePorFilaYParaEnLaQueNoEsCultivador) {
    auto t = std::make_unique<frmTerceros>();
    t->Load();
    // Clears the selection first, so that rows of the previous case are not printed again.
    auto elegir = [&](std::vector<std::string> cifs) {
        t->grdTerceros->LimpiarSeleccionFilas();
        for (const auto& c : cifs) t->grdTerceros->SeleccionarFila(FilaDe(*t->grdTerceros, c));
    };
    struct Caso {
        std::string nombre;
        std::vector<std::string> filas;
        QRadioButton* frmImpresosTerceros::*opcion;  // null: cancelled
        std::vector<std::string> impresos;
        std::vector<std::string> mensajes;
    };
    // Rows are handled one by one in the order given. In the third case 33333333P prints,
    // 44444444A raises the message and 11111111H is never reached, hence one preview. The last
    // case shows that the message comes even when the chooser was cancelled.
    const Caso casos[] = {
        {"uno por cultivador",
         {"33333333P", "11111111H"},
         &frmImpresosTerceros::optA3porCultivador,
         {"Actas de Entregas por Productor", "Actas de Entregas por Productor"},
         {}},
        {"el listado una vez por fila",
         {"33333333P", "11111111H"},
         &frmImpresosTerceros::optListaKilosCultivadores,
         {"Listado de Kilos Entregados", "Listado de Kilos Entregados"},
         {}},
        {"para en el transportista",
         {"33333333P", "44444444A", "11111111H"},
         &frmImpresosTerceros::optA3porCultivador,
         {"Actas de Entregas por Productor"},
         {TextoSoloCultivadores}},
        {"cancelado sobre un transportista", {"44444444A"}, nullptr, {}, {TextoSoloCultivadores}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        impresos.clear();
        elegir(c.filas);
        const auto opcion = c.opcion;
        ui->AlMostrar("frmImpresosTerceros", [opcion](QDialog& d) {
            auto& f = static_cast<frmImpresosTerceros&>(d);
            EXPECT_FALSE(f.fraInformesTerceros->isHidden());
            // A null pointer to member must not be applied to the window, so this case leaves by
            // cancelling.
            if (!opcion) {
                f.cmdCancelar_Click();
                return;
            }
            (f.*opcion)->setChecked(true);
            f.cmdAceptar_Click();
        });
        Previsualizaciones(static_cast<int>(c.impresos.size()));
        t->Lista().Pulsar("Informes");
        EXPECT_EQ(impresos, c.impresos);
        EXPECT_EQ(Mensajes(), c.mensajes);
    }
}

}  // namespace
