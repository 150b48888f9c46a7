// The UI service: the scripted one answers and records, and fails loudly on anything unforeseen;
// the Qt one maps styles to boxes with Spanish buttons and returns the button pressed.
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>

#include "Comun.h"
#include "vb/ErrorVB.h"
#include "ventanas/ServicioUIQt.h"
#include "ventanas/Utilidades.h"

using namespace ventanas;

namespace {

struct CasoEstilo {
    int estilo;
    std::vector<int> botones;
    int porDefecto;
    int alCerrar;
    std::vector<const char*> textos;
};

const CasoEstilo kEstilos[] = {
    {vbOKOnly, {vbOK}, vbOK, vbOK, {"&Aceptar"}},
    {vbOKCancel | vbCritical, {vbOK, vbCancel}, vbOK, vbCancel, {"&Aceptar", "&Cancelar"}},
    {vbAbortRetryIgnore,
     {vbAbort, vbRetry, vbIgnore},
     vbAbort,
     vbAbort,
     {"A&nular", "&Reintentar", "&Omitir"}},
    {vbYesNoCancel | vbDefaultButton3,
     {vbYes, vbNo, vbCancel},
     vbCancel,
     vbCancel,
     {"&Sí", "&No", "&Cancelar"}},
    {vbYesNo | vbQuestion, {vbYes, vbNo}, vbYes, vbNo, {"&Sí", "&No"}},
    {vbYesNo | vbDefaultButton2, {vbYes, vbNo}, vbNo, vbNo, {"&Sí", "&No"}},
    {vbRetryCancel | vbExclamation, {vbRetry, vbCancel}, vbRetry, vbCancel, {"&Reintentar", "&Cancelar"}},
    // A default beyond the last button falls back to the first.
    {vbOKOnly | vbDefaultButton2, {vbOK}, vbOK, vbOK, {"&Aceptar"}},
};

}  // namespace

TEST(EstilosMsgBox, BotonesPorDefectoYCierre) {
    for (const auto& c : kEstilos) {
        SCOPED_TRACE(c.estilo);
        EXPECT_EQ(BotonesDeEstilo(c.estilo), c.botones);
        EXPECT_EQ(BotonPorDefecto(c.estilo), c.porDefecto);
        EXPECT_EQ(ResultadoAlCerrar(c.estilo), c.alCerrar);
    }
}

TEST(CajaMensajeQt, BotonesEnEspanolConDefectoEscapeEIcono) {
    for (const auto& c : kEstilos) {
        SCOPED_TRACE(c.estilo);
        auto caja = CrearCajaMensaje("texto", c.estilo);
        auto botones = caja->buttons();
        ASSERT_EQ(botones.size(), static_cast<qsizetype>(c.textos.size()));
        for (std::size_t i = 0; i < c.textos.size(); ++i) {
            EXPECT_EQ(botones[i]->text(), QString::fromUtf8(c.textos[i]));
            EXPECT_EQ(botones[i]->property("resultadoVB").toInt(), c.botones[i]);
        }
        EXPECT_EQ(caja->defaultButton()->property("resultadoVB").toInt(), c.porDefecto);
        EXPECT_EQ(caja->escapeButton()->property("resultadoVB").toInt(), c.alCerrar);
        EXPECT_EQ(caja->windowTitle(), QString::fromUtf8(TituloPrograma));
    }
    EXPECT_EQ(CrearCajaMensaje("x", vbCritical)->icon(), QMessageBox::Critical);
    EXPECT_EQ(CrearCajaMensaje("x", vbQuestion)->icon(), QMessageBox::Question);
    EXPECT_EQ(CrearCajaMensaje("x", vbExclamation)->icon(), QMessageBox::Warning);
    EXPECT_EQ(CrearCajaMensaje("x", vbInformation)->icon(), QMessageBox::Information);
    EXPECT_EQ(CrearCajaMensaje("x", vbOKOnly)->icon(), QMessageBox::NoIcon);
}

TEST(CajaMensajeQt, TextoPlanoConSaltosDeLinea) {
    // The numbered messages put LF then CR before the extra text; a name may hold markup.
    auto caja = CrearCajaMensaje("Se esperaba un valor:\n\rFecha\r\n<b>x</b>\rfin", vbInformation);
    EXPECT_EQ(caja->text(), QStringLiteral("Se esperaba un valor:\nFecha\n<b>x</b>\nfin"));
    EXPECT_EQ(caja->textFormat(), Qt::PlainText);
}

TEST(CajaMensajeQt, ElTextoSePuedeSeleccionarYCopiar) {
    auto caja =
        CrearCajaMensaje("Antes, por este orden:\r1. Borre la hoja.\r2. Vuelva a crearla.", vbExclamation);
    EXPECT_EQ(caja->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard),
              Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The label the box shows is the one that lets the clerk select it.
    auto* etiqueta = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_TRUE(etiqueta->textInteractionFlags() & Qt::TextSelectableByMouse);
    etiqueta->setSelection(0, etiqueta->text().size());
    EXPECT_EQ(etiqueta->selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
              QStringLiteral("Antes, por este orden:\n1. Borre la hoja.\n2. Vuelva a crearla."));
}

// A refusal naming thousands of records: the box keeps within the screen with its buttons in sight, its
// text whole in an area that scrolls to the last line, and its keys as every box has them (Return the
// default answer, Esc the closing one, the letter of a button). A short text keeps the plain box.
TEST(CajaMensajeQt, UnTextoMuyLargoSeDesplazaConLosBotonesALaVista) {
    std::string largo = "No se puede hacer la hoja: estas balas son anteriores a la última hoja.\r";
    for (int i = 1; i <= 2500; ++i)
        largo += "Bala 00/" + std::to_string(100000 + i) + " de la entrega 00/" + std::to_string(i) +
                 ", fecha 07/09/2026.\r";
    largo += "Antes, por este orden:\r1. Borre la hoja.\r2. Vuelva a crearla.";
    const QString esperado = QString::fromStdString(largo).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    struct Caso {
        const char* nombre;
        int estilo;
        std::function<void(QMessageBox&)> responder;
        int resultado;
        bool enElTexto = false;  // the keys go to the text, which the clerk reached with Tab
    };
    const auto tecla = [](Qt::Key k, const QString& texto = {}) {
        return [k, texto](QMessageBox& caja) {
            QWidget* foco = caja.focusWidget() ? caja.focusWidget() : &caja;
            QKeyEvent pulsar(QEvent::KeyPress, k, Qt::NoModifier, texto);
            QApplication::sendEvent(foco, &pulsar);
            QKeyEvent soltar(QEvent::KeyRelease, k, Qt::NoModifier, texto);
            QApplication::sendEvent(foco, &soltar);
        };
    };
    const std::vector<Caso> casos{
        {"Intro en un aviso", vbOKOnly | vbExclamation, tecla(Qt::Key_Return), vbOK},
        {"Intro en una pregunta con No por defecto", vbYesNo | vbQuestion | vbDefaultButton2,
         tecla(Qt::Key_Return), vbNo},
        {"Esc en una pregunta", vbYesNo | vbQuestion, tecla(Qt::Key_Escape), vbNo},
        {"la letra de Sí", vbYesNo | vbQuestion | vbDefaultButton2, tecla(Qt::Key_S, QStringLiteral("s")),
         vbYes},
        {"Intro en el texto", vbYesNo | vbQuestion | vbDefaultButton2, tecla(Qt::Key_Return), vbNo, true},
        {"Esc en el texto", vbOKCancel | vbExclamation, tecla(Qt::Key_Escape), vbCancel, true},
        {"la letra de Sí en el texto", vbYesNo | vbQuestion | vbDefaultButton2,
         tecla(Qt::Key_S, QStringLiteral("s")), vbYes, true},
    };
    ServicioUIQt real;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(caja, nullptr);
            visto = true;
            const QRect pantalla = caja->screen()->availableGeometry();
            EXPECT_TRUE(pantalla.contains(caja->frameGeometry())) << caja->frameGeometry().height();
            ASSERT_EQ(caja->buttons().size(), static_cast<qsizetype>(BotonesDeEstilo(c.estilo).size()));
            for (QAbstractButton* b : caja->buttons()) {
                EXPECT_TRUE(b->isVisible());
                const QRect enPantalla(b->mapToGlobal(QPoint(0, 0)), b->size());
                EXPECT_TRUE(pantalla.contains(enPantalla)) << b->text().toStdString();
                EXPECT_TRUE(caja->rect().contains(QRect(b->mapTo(caja, QPoint(0, 0)), b->size())));
            }
            EXPECT_EQ(caja->text(), esperado);
            auto* area = caja->findChild<QPlainTextEdit*>();
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(area->isVisible());
            EXPECT_EQ(area->toPlainText(), esperado);
            EXPECT_TRUE(area->textInteractionFlags() & Qt::TextSelectableByMouse);
            EXPECT_TRUE(area->textInteractionFlags() & Qt::TextSelectableByKeyboard);
            // The whole text is there, its last line reached by scrolling and nothing cut at the right.
            EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
            QTextCursor fin(area->document());
            fin.movePosition(QTextCursor::End);
            area->setTextCursor(fin);
            area->ensureCursorVisible();
            EXPECT_TRUE(area->viewport()->rect().contains(area->cursorRect()));
            if (c.enElTexto) {
                area->setFocus();
                EXPECT_EQ(caja->focusWidget(), area);
            }
            c.responder(*caja);
        });
        // A key lost would leave the box up (a button's letter clicks it a moment later): closed after a
        // while so the test fails instead of waiting.
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, [] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) caja->reject();
        });
        guarda.start(5000);
        EXPECT_EQ(real.MsgBox(largo, c.estilo), c.resultado);
        EXPECT_TRUE(visto);
    }
    // A short text stays in the box's own label, with no area that scrolls.
    QMessageBox* corta = nullptr;
    QTimer::singleShot(0, [&] {
        corta = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!corta) return;
        EXPECT_EQ(corta->findChild<QPlainTextEdit*>(), nullptr);
        corta->defaultButton()->click();
    });
    EXPECT_EQ(real.MsgBox("Se esperaba un valor:\n\rFecha", vbOKOnly | vbExclamation), vbOK);
    EXPECT_NE(corta, nullptr);
}

TEST(CajaMensajeQt, ElResultadoEsElBotonPulsadoOElDeCierre) {
    auto caja = CrearCajaMensaje("¿Borrar?", vbYesNo | vbQuestion);
    EXPECT_EQ(ResultadoCajaMensaje(*caja, vbYesNo), vbNo);  // closed without a button
    caja->buttons()[0]->click();
    EXPECT_EQ(ResultadoCajaMensaje(*caja, vbYesNo), vbYes);
}

TEST(CajaMensajeQt, MsgBoxRealDevuelveElBotonPulsado) {
    ServicioUIQt real;
    // Press the default button of the box once it is up.
    QTimer::singleShot(0, [] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            caja->defaultButton()->click();
    });
    EXPECT_EQ(real.MsgBox("¿Continuar?", vbYesNo | vbQuestion | vbDefaultButton2), vbNo);
}

// On a share that answers each look-up late, typing a path in the file chooser looks nothing up: no
// completion, the folder unwatched, the button taking the name as typed; the path chosen comes back whole
// for the caller to look at (a package named in a folder that is not there included).
TEST(DialogoFicheroQt, LoTecleadoNoSeBuscaEnElDiscoAlTeclear) {
    ServicioUIQt real;
    const std::string ruta = "/no/hay/tal/carpeta/X2000001.E01";
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nombre, nullptr);
        EXPECT_EQ(nombre->completer(), nullptr);
        auto* modelo = d->findChild<QFileSystemModel*>();
        ASSERT_NE(modelo, nullptr);
        EXPECT_TRUE(modelo->testOption(QFileSystemModel::DontWatchForChanges));
        auto* abrir =
            d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Open);
        ASSERT_NE(abrir, nullptr);
        nombre->clear();
        EXPECT_FALSE(abrir->isEnabled());
        nombre->setText(QString::fromStdString(ruta));
        EXPECT_TRUE(abrir->isEnabled());
        visto = true;
        abrir->click();
    });
    const auto elegido = real.AbrirFichero("Elige el fichero a importar ...", "Fichero|X*.E*", "/tmp", "");
    EXPECT_TRUE(visto);
    ASSERT_TRUE(elegido.has_value());
    EXPECT_EQ(elegido->string(), ruta);
}

TEST(CajaMensajeQt, CadaBotonTieneUnaLetraDeAccesoPropiaDeSuCaja) {
    for (const auto& c : kEstilos) {
        SCOPED_TRACE(c.estilo);
        auto caja = CrearCajaMensaje("texto", c.estilo);
        std::vector<int> letras;
        for (QAbstractButton* b : caja->buttons()) {
            const QKeySequence atajo = QKeySequence::mnemonic(b->text());
            ASSERT_FALSE(atajo.isEmpty()) << b->text().toStdString();
            EXPECT_EQ(std::count(letras.begin(), letras.end(), atajo[0].key()), 0) << b->text().toStdString();
            letras.push_back(atajo[0].key());
        }
    }
}

TEST(CajaMensajeQt, UnaPreguntaConNoPorDefectoSeContestaSiConSuLetra) {
    ServicioUIQt real;
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        int resultado;
    };
    // (With Alt the letter works through the shortcut map, which a sent event does not reach; the
    // access letters themselves are checked above.)
    const Caso casos[] = {{Qt::Key_S, Qt::NoModifier, vbYes}, {Qt::Key_N, Qt::NoModifier, vbNo}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecla);
        // The letter goes to the box once it is up, with the focus on its default "No".
        QTimer::singleShot(0, [c] {
            QWidget* caja = QApplication::activeModalWidget();
            if (!caja) return;
            QWidget* foco = caja->focusWidget() ? caja->focusWidget() : caja;
            const QString texto =
                c.modificadores == Qt::NoModifier ? QKeySequence(c.tecla).toString().toLower() : QString();
            QKeyEvent pulsar(QEvent::KeyPress, c.tecla, c.modificadores, texto);
            QApplication::sendEvent(foco, &pulsar);
            QKeyEvent soltar(QEvent::KeyRelease, c.tecla, c.modificadores, texto);
            QApplication::sendEvent(foco, &soltar);
        });
        // Should the letter be lost the box would stay up: answer it the other way after a while, so
        // the test fails instead of hanging.
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, [c] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                for (QAbstractButton* b : caja->buttons())
                    if (b->property("resultadoVB").toInt() != c.resultado) b->click();
        });
        guarda.start(5000);
        EXPECT_EQ(real.MsgBox("¿Continuar?", vbYesNo | vbQuestion | vbDefaultButton2), c.resultado);
    }
}

TEST(FiltroDialogo, SeConvierteAlFormatoDeQt) {
    EXPECT_EQ(FiltroQt("Fichero PDF|*.pdf"), QStringLiteral("Fichero PDF (*.pdf)"));
    EXPECT_EQ(FiltroQt("Fichero de Importación/Exportación|X*.E*"),
              QStringLiteral("Fichero de Importación/Exportación (X*.E*)"));
    EXPECT_EQ(FiltroQt("Imágenes|*.jpg;*.png|Todos|*.*"),
              QStringLiteral("Imágenes (*.jpg *.png);;Todos (*.*)"));
    EXPECT_EQ(FiltroQt(""), QString());
}

using ServicioGuion = pruebas::ConGuion;

TEST_F(ServicioGuion, RespondeEnOrdenYRegistraCadaInteraccion) {
    ui->ResponderMsgBox(vbYes);
    ui->ResponderInputBox(std::string("12"));
    ui->ResponderInputBox(std::nullopt);
    ui->ResponderGuardarFichero(std::filesystem::path("/tmp/a.pdf"));
    ui->ResponderAbrirFichero(std::nullopt);

    EXPECT_EQ(UI().MsgBox("¿Seguro?", vbYesNo | vbQuestion), vbYes);
    EXPECT_EQ(UI().InputBox("Copias", "Imprimir", "1"), std::optional<std::string>("12"));
    EXPECT_EQ(UI().InputBox("Copias"), std::nullopt);
    EXPECT_EQ(UI().GuardarFichero("Guardar", "Fichero PDF|*.pdf", "", "Informe.pdf"),
              std::optional<std::filesystem::path>("/tmp/a.pdf"));
    EXPECT_EQ(UI().AbrirFichero("Elige", "Fichero de Base de Datos|*.mdb", "", "VEXA BD DES.mdb"),
              std::nullopt);

    const auto& r = ui->Interacciones();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].tipo, TipoInteraccion::MsgBox);
    EXPECT_EQ(r[0].texto, "¿Seguro?");
    EXPECT_EQ(r[0].titulo, "VEXADesmotadora");
    EXPECT_EQ(r[0].estilo, vbYesNo | vbQuestion);
    EXPECT_EQ(r[1].titulo, "Imprimir");
    EXPECT_EQ(r[1].porDefecto, "1");
    EXPECT_EQ(r[3].tipo, TipoInteraccion::GuardarFichero);
    EXPECT_EQ(r[3].filtro, "Fichero PDF|*.pdf");
    EXPECT_EQ(r[3].porDefecto, "Informe.pdf");
    EXPECT_EQ(r[4].tipo, TipoInteraccion::AbrirFichero);
    EXPECT_EQ(r[4].porDefecto, "VEXA BD DES.mdb");
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
}

TEST(ServicioGuionFallos, LoImprevistoFallaEnVozAltaYQuedaAnotado) {
    ServicioUIGuion g;
    EXPECT_THROW(g.MsgBox("sin respuesta", vbOKOnly), ErrorGuion);

    g.ResponderInputBox(std::string("x"));
    EXPECT_THROW(g.MsgBox("otra clase", vbOKOnly), ErrorGuion);

    g.ResponderMsgBox(vbYes);
    EXPECT_THROW(g.MsgBox("aviso sin Sí", vbOKOnly | vbInformation), ErrorGuion);

    QDialog d;
    d.setObjectName("frmSinGuion");
    EXPECT_THROW(g.MostrarModal(d), ErrorGuion);
    EXPECT_FALSE(d.isVisible());

    EXPECT_EQ(g.Fallos().size(), 4u);
    EXPECT_EQ(g.Interacciones().size(), 4u);  // every attempt is recorded all the same
}

TEST(ServicioGuionFallos, AvisosSinRespuestaSoloConUnBoton) {
    ServicioUIGuion g;
    g.AceptarAvisosSinRespuesta(true);
    EXPECT_EQ(g.MsgBox("aviso", vbInformation), vbOK);
    EXPECT_THROW(g.MsgBox("¿pregunta?", vbYesNo), ErrorGuion);
    EXPECT_EQ(g.Mensajes().size(), 2u);
}

TEST_F(ServicioGuion, TerminarProgramaLanzaYQuedaAnotado) {
    try {
        UI().TerminarPrograma(3);
        FAIL() << "TerminarPrograma returned";
    } catch (const ProgramaTerminado& p) {
        EXPECT_EQ(p.codigo, 3);
    }
    EXPECT_EQ(ui->CodigoTerminacion(), std::optional<int>(3));
}

TEST_F(ServicioGuion, ErrorDeUnManejadorVaAlServicio) {
    EXPECT_FALSE(Proteger([] { throw vb::ErrorDelSistema(vb::errores::TiposNoCoinciden); }));
    EXPECT_TRUE(Proteger([] {}));
    // An end of the program inside a handler is no error: it is recorded as the end.
    EXPECT_FALSE(Proteger([] { UI().TerminarPrograma(0); }));
    ASSERT_EQ(ui->ErroresNoAtendidos().size(), 1u);
    EXPECT_EQ(ui->CodigoTerminacion(), std::optional<int>(0));
    EXPECT_THROW(ui->RelanzarErrorNoAtendido(), vb::ErrorVB);
    EXPECT_TRUE(ui->ErroresNoAtendidos().empty());
}

TEST_F(ServicioGuion, CursorOcupadoAnidadoVuelveAlEstadoAnterior) {
    {
        CursorOcupadoDurante fuera;
        EXPECT_TRUE(UI().CursorEstaOcupado());
        { CursorOcupadoDurante dentro; }
        EXPECT_TRUE(UI().CursorEstaOcupado());
    }
    EXPECT_FALSE(UI().CursorEstaOcupado());
    UI().CursorOcupado(true);
    UI().CursorOcupado(true);
    UI().CursorOcupado(false);  // no count: one false ends the busy state
    EXPECT_FALSE(UI().CursorEstaOcupado());
}

TEST(Twips, QuincePorPixel) {
    EXPECT_EQ(Twips(0), 0);
    EXPECT_EQ(Twips(15), 1);
    EXPECT_EQ(Twips(4980), 332);
    EXPECT_EQ(Twips(7875), 525);
    EXPECT_EQ(Twips(22), 1);  // rounds to the nearest pixel
    EXPECT_EQ(Twips(23), 2);
    EXPECT_EQ(PixelesATwips(332), 4980);
}
