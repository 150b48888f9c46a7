// The party window driven from the keyboard the way users lost data: keys reaching the hidden list
// while the edit frame is open, a quick click on the accept button, Esc, the retry after a refused
// save, the foreign box ticked late and text boxes longer than their columns. Each case checks the
// database row by row.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <algorithm>

#include "PruebaTerceros.h"
#include "ado/ado.h"
#include "shell/basMensajes.h"
#include "shell/frmError.h"
#include "terceros/frmTerceros.h"
#include "ventanas/CajasDeCampos.h"

namespace {

using namespace vexa;

class TercerosTeclado : public pruebas::PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        ana = Tercero({.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA"});
        luis = Tercero({.cifNif = "11111111H", .primer = "ZAFRA", .segundo = "GIL", .nombre = "LUIS"});
        f = std::make_unique<frmTerceros>();
        f->show();
        pruebas::Procesar();
        if (!f->isActiveWindow()) QApplication::setActiveWindow(f.get());
    }
    void TearDown() override {
        f.reset();
        PruebaTerceros::TearDown();
    }
    static void Tecla(QWidget* w, Qt::Key tecla, const QString& texto = {}) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(w, &e);
        pruebas::Procesar();
    }
    // Every party as "CIF|first|second|name", in CIF order.
    std::vector<std::string> Filas() {
        return Columna(
            "SELECT Cif_Nif & '|' & Primer_Apellido_Razon_Social & '|' & Segundo_Apellido & '|' & Nombre "
            "FROM Terceros ORDER BY Cif_Nif");
    }
    double ana = 0, luis = 0;
    std::unique_ptr<frmTerceros> f;
};

TEST_F(TercerosTeclado, ConElMarcoAbiertoLasTeclasNoLleganALaListaYSeGuardaLaFilaAbierta) {
    Elegir(*f->grdTerceros, "33333333P");
    BotonBarraDe(f->tlbTerceros, "Modificar")->trigger();
    EXPECT_EQ(f->IdEdicion(), ana);
    // The first box the user may change has the focus, its text selected.
    EXPECT_EQ(f->focusWidget(), f->txtPrimerApellidoRazonSocial);
    EXPECT_EQ(f->txtPrimerApellidoRazonSocial->selectedText().toStdString(), "BLANCO");

    // Tab and arrows aimed at the list, and its toolbar's shortcuts, change nothing.
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Tab, Qt::Key_End, Qt::Key_PageDown}) Tecla(f->grdTerceros, k);
    EXPECT_FALSE(f->grdTerceros->isEnabled());
    EXPECT_EQ(f->Lista().IdActual(), ana);
    BotonBarraDe(f->tlbTerceros, "FilaSiguiente")->trigger();
    BotonBarraDe(f->tlbTerceros, "EsControlador")->trigger();
    EXPECT_EQ(f->Lista().IdActual(), ana);
    // Even when the current row moved anyway (by code), the row opened is the row saved.
    f->grdTerceros->FilaActual(FilaDe(*f->grdTerceros, "11111111H"));

    T(f->txtPrimerApellidoRazonSocial, "blanca");
    f->cmdAñadir->click();
    EXPECT_TRUE(f->fraDatosTerceros->isHidden());
    EXPECT_EQ(Filas(), (std::vector<std::string>{"11111111H|ZAFRA|GIL|LUIS", "33333333P|BLANCA|ROS|ANA"}));
    EXPECT_EQ(Valor("SELECT Es_Controlador FROM Terceros WHERE Cif_Nif = '33333333P'"), "Falso");
    EXPECT_EQ(f->Lista().IdActual(), ana);
}

TEST_F(TercerosTeclado, UnClicRapidoGuardaEnMayusculasYLaFilaNuevaQuedaActual) {
    BotonBarraDe(f->tlbTerceros, "Añadir")->trigger();
    T(f->txtCifNif, "12345678z");
    f->txtCifNif_LostFocus();
    T(f->txtPrimerApellidoRazonSocial, "gil");
    T(f->txtSegundoApellido, "sola");
    T(f->txtNombre, "eva");
    T(f->txtDireccion, "calle mayor 1");
    // The click comes while the name box still has the focus: no leave has upper-cased it.
    f->cmdAñadir->click();
    EXPECT_EQ(Filas(), (std::vector<std::string>{"11111111H|ZAFRA|GIL|LUIS", "12345678Z|GIL|SOLA|EVA",
                                                 "33333333P|BLANCO|ROS|ANA"}));
    EXPECT_EQ(Valor("SELECT Direccion FROM Terceros WHERE Cif_Nif = '12345678Z'"), "CALLE MAYOR 1");
    EXPECT_EQ(f->grdTerceros->TextoActual(f->grdTerceros->ColumnaPorNombre("CifNif")), "12345678Z");
    EXPECT_TRUE(BotonHabilitado(f->tlbTerceros, "Modificar"));
}

TEST_F(TercerosTeclado, EscCancelaLaEdicionYLuegoCierraLaVentana) {
    Elegir(*f->grdTerceros, "11111111H");
    BotonBarraDe(f->tlbTerceros, "Modificar")->trigger();
    T(f->txtNombre, "PEDRO");
    // What was typed goes only once the clerk says so.
    ui->ResponderMsgBox(ventanas::vbYes);
    Tecla(f->txtNombre, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{"¿Desea cancelar la operación de modificación del Tercero?"}));
    EXPECT_TRUE(f->fraDatosTerceros->isHidden());
    EXPECT_FALSE(f->grdTerceros->isHidden());
    EXPECT_EQ(Valor("SELECT Nombre FROM Terceros WHERE Cif_Nif = '11111111H'"), "LUIS");
    EXPECT_TRUE(f->Cargada());

    BotonBarraDe(f->tlbTerceros, "Ver")->trigger();
    EXPECT_EQ(f->focusWidget(), f->cmdCerrar);
    Tecla(f->cmdCerrar, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(f->fraDatosTerceros->isHidden());

    // The toolbar shows its shortcuts; on the list Esc is "Atrás".
    EXPECT_EQ(BotonBarraDe(f->tlbTerceros, "Atras")->toolTip().toStdString(), "Atrás (Esc)");
    Tecla(f->grdTerceros, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(f->Cargada());
}

TEST_F(TercerosTeclado, TrasUnErrorElTextoQuedaSeleccionadoYElReintentoLoSustituye) {
    BotonBarraDe(f->tlbTerceros, "Añadir")->trigger();
    T(f->txtCifNif, "33333333P");
    ui->ResponderMsgBox(ventanas::vbOK);
    f->cmdAñadir->click();  // "El tercero ya existe."
    EXPECT_EQ(f->focusWidget(), f->txtCifNif);
    EXPECT_EQ(f->txtCifNif->selectedText().toStdString(), "33333333P");
    f->txtCifNif->insert("12345678Z");
    EXPECT_EQ(T(f->txtCifNif), "12345678Z");
    f->txtCifNif_LostFocus();
    T(f->txtPrimerApellidoRazonSocial, "GIL");
    f->cmdAñadir->click();  // no second surname
    EXPECT_EQ(f->focusWidget(), f->txtSegundoApellido);
    T(f->txtSegundoApellido, "SOLA");
    f->cmdAñadir->click();  // no given name
    EXPECT_EQ(f->focusWidget(), f->txtNombre);
    T(f->txtNombre, "EVA");
    f->cmdAñadir->click();
    EXPECT_EQ(Filas(), (std::vector<std::string>{"11111111H|ZAFRA|GIL|LUIS", "12345678Z|GIL|SOLA|EVA",
                                                 "33333333P|BLANCO|ROS|ANA"}));
}

TEST_F(TercerosTeclado, ExtranjeroMuestraLaRazonSocialEnSeguidaYUnAltaNuevaEmpiezaSinMarcar) {
    BotonBarraDe(f->tlbTerceros, "Añadir")->trigger();
    T(f->txtCifNif, "12345678Z");
    f->txtCifNif_LostFocus();
    EXPECT_FALSE(f->txtSegundoApellido->isHidden());
    f->chkExtranjero->setChecked(true);
    EXPECT_FALSE(f->txtPrimerApellidoRazonSocial->isHidden());
    EXPECT_TRUE(f->txtSegundoApellido->isHidden());
    EXPECT_TRUE(f->txtNombre->isHidden());
    EXPECT_EQ(f->lblPrimerApellidoRazonSocial->text().toStdString(), "Razón Social :");
    f->chkExtranjero->setChecked(false);
    EXPECT_FALSE(f->txtNombre->isHidden());
    f->chkExtranjero->setChecked(true);
    T(f->txtPrimerApellidoRazonSocial, "QUINTA DO MONTE");
    f->cmdAñadir->click();
    EXPECT_EQ(Valor("SELECT Primer_Apellido_Razon_Social & '|' & Extranjero FROM Terceros WHERE Cif_Nif = "
                    "'12345678Z'"),
              "QUINTA DO MONTE|-1");

    BotonBarraDe(f->tlbTerceros, "Añadir")->trigger();
    EXPECT_FALSE(f->chkExtranjero->isChecked());
}

TEST_F(TercerosTeclado, CadaCajaAdmiteComoMuchoElAnchoDeSuColumna) {
    const std::pair<QLineEdit*, int> cajas[] = {
        {f->txtCodigoPostal, 5}, {f->txtCifNif, 20}, {f->txtTelefono, 20},
        {f->txtDireccion, 100},  {f->txtEmail, 100},
    };
    for (const auto& [caja, ancho] : cajas)
        EXPECT_EQ(ventanas::LargoMaximo(*caja), ancho) << caja->objectName().toStdString();
    BotonBarraDe(f->tlbTerceros, "Añadir")->trigger();
    T(f->txtCodigoPostal, "4100012345");
    EXPECT_EQ(T(f->txtCodigoPostal), "41000");
}

TEST_F(TercerosTeclado, LosBotonesDeFilaSoloConFilaActualYTrasCargarHayUna) {
    EXPECT_EQ(f->Lista().IdActual(), ana);  // the first row after the load
    f->grdTerceros->FilaActual(-1);
    for (const char* clave : {"Ver", "Modificar", "Borrar", "EsCultivador"})
        EXPECT_FALSE(BotonHabilitado(f->tlbTerceros, clave)) << clave;
    BotonBarraDe(f->tlbTerceros, "Refrescar")->trigger();
    EXPECT_EQ(f->Lista().IdActual(), ana);
    EXPECT_TRUE(BotonHabilitado(f->tlbTerceros, "Modificar"));
    // A role change keeps the row it changed current.
    Elegir(*f->grdTerceros, "11111111H");
    BotonBarraDe(f->tlbTerceros, "EsTransportista")->trigger();
    EXPECT_EQ(Valor("SELECT Es_Transportista FROM Terceros WHERE Cif_Nif = '11111111H'"), "Verdadero");
    EXPECT_EQ(f->Lista().IdActual(), luis);
}

}  // namespace

// Another workstation writing the gin file as the window opens: the failure is told and the window
// does not open with empty lists, whose blanks its next save would write over the party; opened once
// the file is free, a party modified keeps its province and municipality.
TEST_F(TercerosTeclado, SiNoPudoLeerAlAbrirseLaVentanaNoSeAbreYNoBorraLaProvincia) {
    Sql("UPDATE Terceros SET Codigo_Provincia = '41', Codigo_Ine_Municipio = '091' WHERE Cif_Nif = "
        "'33333333P'");
    f.reset();
    int errores = 0;
    {
        ado::Connection otroPuesto;
        otroPuesto.Open(vexa::ConexionBD->Fichero());
        otroPuesto.EjecutarNativo("BEGIN EXCLUSIVE");
        ConexionBD->TiempoEsperaBloqueo(0);
        Mensajes();
        frmTerceros bloqueada;
        bloqueada.Show();
        // Told once, in the plain box of another workstation's long write.
        const auto vistos = Mensajes();
        errores = static_cast<int>(std::count(vistos.begin(), vistos.end(), TextoOtroPuestoEscribiendo));
        EXPECT_EQ(errores, 1) << "one failure, told once";
        EXPECT_FALSE(bloqueada.Cargada());
        EXPECT_FALSE(bloqueada.isVisible());
        otroPuesto.EjecutarNativo("ROLLBACK");
    }

    f = std::make_unique<frmTerceros>();
    f->Show();
    pruebas::Procesar();
    ASSERT_TRUE(f->Cargada());
    Elegir(*f->grdTerceros, "33333333P");
    BotonBarraDe(f->tlbTerceros, "Modificar")->trigger();
    T(f->txtNombre, "ANA MARIA");
    f->cmdAñadir->click();
    EXPECT_EQ(Valor("SELECT Nombre & '|' & Codigo_Provincia & '|' & Codigo_Ine_Municipio FROM Terceros WHERE "
                    "Cif_Nif = '33333333P'"),
              "ANA MARIA|41|091");
}

// "Modificar" and "Ver" while another workstation writes the gin file: the failure is told once and
// no frame opens (its empty boxes and contracts key would save for nobody); once the file is free the
// same key opens the party.
TEST_F(TercerosTeclado, UnMarcoQueNoPudoLeerAlTerceroNoSeMuestra) {
    for (const char* boton : {"Modificar", "Ver"}) {
        SCOPED_TRACE(boton);
        Elegir(*f->grdTerceros, "33333333P");
        int errores = 0;
        {
            ado::Connection otroPuesto;
            otroPuesto.Open(vexa::ConexionBD->Fichero());
            otroPuesto.EjecutarNativo("BEGIN EXCLUSIVE");
            ConexionBD->TiempoEsperaBloqueo(0);
            Mensajes();
            BotonBarraDe(f->tlbTerceros, boton)->trigger();
            pruebas::Procesar();
            const auto vistos = Mensajes();
            errores = static_cast<int>(std::count(vistos.begin(), vistos.end(), TextoOtroPuestoEscribiendo));
            EXPECT_EQ(errores, 1);
            EXPECT_TRUE(f->fraDatosTerceros->isHidden());
            EXPECT_FALSE(f->cmdContratosCultivador->isVisible());
            EXPECT_FALSE(f->grdTerceros->isHidden());
            EXPECT_EQ(f->IdEdicion(), 0);
            otroPuesto.EjecutarNativo("ROLLBACK");
        }
        BotonBarraDe(f->tlbTerceros, boton)->trigger();
        pruebas::Procesar();
        EXPECT_FALSE(f->fraDatosTerceros->isHidden());
        EXPECT_EQ(f->txtPrimerApellidoRazonSocial->text().toStdString(), "BLANCO");
        (std::string(boton) == "Ver" ? f->cmdCerrar : f->cmdCancelar)->click();
        pruebas::Procesar();
        EXPECT_TRUE(f->fraDatosTerceros->isHidden());
    }
}
