// A list window's shortcuts act only while the list has the focus: with the grower's application
// frame open over the party list, the keys the clerk types into it never reach the list's toolbar.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolBar>
#include <QtTest/QTest>

#include "PruebaTerceros.h"
#include "ado/Literales.h"
#include "terceros/frmTerceros.h"

namespace {

using namespace vexa;

using AtajosLista = pruebas::PruebaTerceros;

TEST_F(AtajosLista, ConElMarcoDeCultivadorAbiertoLosAtajosNoLleganALaLista) {
    const double luis =
        Tercero({.cifNif = "11111111H", .primer = "ZAFRA", .segundo = "GIL", .nombre = "LUIS"});
    struct Caso {
        const char* atajo;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        // What the shortcut does on the list.
        std::function<bool(frmTerceros&)> actuo;
    };
    const std::function<bool(frmTerceros&)> transportista = [this, luis](frmTerceros&) {
        return Valor("SELECT Es_Transportista FROM Terceros WHERE Id = " + ado::IdSql(luis)) == "Verdadero";
    };
    const Caso casos[] = {
        {"Ctrl+A Añadir", Qt::Key_A, Qt::ControlModifier,
         [](frmTerceros& f) { return f.fraDatosTerceros->isVisible(); }},
        {"Ctrl+M Modificar", Qt::Key_M, Qt::ControlModifier,
         [](frmTerceros& f) { return f.fraDatosTerceros->isVisible(); }},
        {"Alt+T Es Transportista", Qt::Key_T, Qt::AltModifier, transportista},
        // Esc in the frame is the frame's own "Cancelar", and on the list its "Atrás": SalidasEdicionTest.
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.atajo);
        Sql("UPDATE Terceros SET Es_Cultivador = False, Es_Transportista = False");
        frmTerceros f;
        f.show();
        pruebas::Procesar();
        QApplication::setActiveWindow(&f);
        Elegir(*f.grdTerceros, "11111111H");
        BotonBarraDe(f.tlbTerceros, "EsCultivador")->trigger();
        ASSERT_TRUE(f.fraEsCultivador->isVisible());
        // The frame takes the focus; whichever of its fields the clerk is in, the list keeps still.
        EXPECT_EQ(QApplication::focusWidget(), f.cboProvinciaSolicitud);
        for (QWidget* campo : {static_cast<QWidget*>(f.cboProvinciaSolicitud),
                               static_cast<QWidget*>(f.txtNumeroSolicitudPagoUnico)}) {
            campo->setFocus();
            QTest::keyClick(campo, c.tecla, c.modificadores);
            pruebas::Procesar();
            EXPECT_FALSE(c.actuo(f)) << campo->objectName().toStdString();
            EXPECT_TRUE(f.fraEsCultivador->isVisible());
        }
        EXPECT_TRUE(Mensajes().empty());

        // Back on the list, the same key acts.
        // What the keys typed into the frame goes once the clerk says so.
        CancelarEdicion(f, [&] { f.cmdCancelarSolicitud->click(); });
        f.grdTerceros->setFocus();
        QTest::keyClick(f.grdTerceros, c.tecla, c.modificadores);
        pruebas::Procesar();
        EXPECT_TRUE(c.actuo(f));
    }
}

}  // namespace
