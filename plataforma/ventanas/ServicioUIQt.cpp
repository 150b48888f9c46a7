#include "ServicioUIQt.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "CajasDeCampos.h"
#include "Utilidades.h"
#include "Ventana.h"
#include "vb/ErrorVB.h"

namespace ventanas {

namespace {

const char* const kResultado = "resultadoVB";

QWidget* PadreDialogos() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

// CR LF, LF CR and a lone CR or LF each make one line break.
std::string Saltos(const std::string& s) {
    std::string r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\r' || c == '\n') {
            if (i + 1 < s.size() && (s[i + 1] == '\r' || s[i + 1] == '\n') && s[i + 1] != c) ++i;
            r += '\n';
        } else {
            r += c;
        }
    }
    return r;
}

// Each caption carries an access letter, unique within every style's set of buttons, so a box is
// answered from the keyboard with that letter (alone or with Alt) whatever button has the focus.
QString TextoBoton(int resultado) {
    switch (resultado) {
        case vbCancel:
            return QStringLiteral("&Cancelar");
        case vbAbort:
            return QStringLiteral("A&nular");
        case vbRetry:
            return QStringLiteral("&Reintentar");
        case vbIgnore:
            return QStringLiteral("&Omitir");
        case vbYes:
            return QStringLiteral("&Sí");
        case vbNo:
            return QStringLiteral("&No");
        default:
            return QStringLiteral("&Aceptar");
    }
}

QMessageBox::Icon Icono(int estilo) {
    switch (estilo & 0x70) {
        case vbCritical:
            return QMessageBox::Critical;
        case vbQuestion:
            return QMessageBox::Question;
        case vbExclamation:
            return QMessageBox::Warning;
        case vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Boxes and dialogs show the normal pointer even while the program is busy.
class PunteroNormal {
public:
    explicit PunteroNormal(bool ocupado) : activo_(ocupado && qApp) {
        if (activo_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~PunteroNormal() {
        if (activo_) QApplication::restoreOverrideCursor();
    }

private:
    bool activo_;
};

}  // namespace

namespace {

// A text taller than this part of the screen scrolls in its box, so that the buttons stay in sight.
constexpr double kAltoMaximoTexto = 0.55;
constexpr double kAnchoMaximoTexto = 0.6;

QRect PantallaDe(const QWidget* w) {
    const QScreen* pantalla = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return pantalla ? pantalla->availableGeometry() : QRect(0, 0, 800, 600);
}

// The box's text in an area of its own that scrolls, selectable as the box's label is: a plain text view,
// which lays out only what it shows (a refusal may name thousands of records). The box sizes itself from
// this area's minimum: the text's own width, measured once, and the screen's share of height for a text.
class AreaTextoLargo : public QPlainTextEdit {
public:
    AreaTextoLargo(const QString& texto, int anchoTexto) : anchoTexto_(anchoTexto) {
        setObjectName(QStringLiteral("areaTextoCaja"));
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFrameShape(QFrame::NoFrame);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setBackgroundVisible(false);
        viewport()->setAutoFillBackground(false);
        setPlainText(texto);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    QSize sizeHint() const override {
        const int barra = verticalScrollBar()->sizeHint().width();
        const int margen = 2 * static_cast<int>(document()->documentMargin()) + 2 * frameWidth();
        return {anchoTexto_ + margen + barra, static_cast<int>(PantallaDe(this).height() * kAltoMaximoTexto)};
    }

private:
    int anchoTexto_;
};

// The width `texto` takes in the box, wrapped at the screen's share; none when it fits the screen's share of
// height as it is.
std::optional<int> AnchoTextoQueNoCabe(const QString& texto, const QWidget& caja) {
    const QRect pantalla = PantallaDe(&caja);
    const QFontMetrics fm(caja.font());
    const int anchoMaximo = static_cast<int>(pantalla.width() * kAnchoMaximoTexto);
    const QRect r =
        fm.boundingRect(QRect(0, 0, anchoMaximo, 1 << 30), Qt::TextWordWrap | Qt::TextWrapAnywhere, texto);
    if (r.height() <= pantalla.height() * kAltoMaximoTexto) return std::nullopt;
    return std::min(r.width(), anchoMaximo);
}

// Puts the box's text into an area that scrolls where the label was (the label keeps the text, hidden); the
// box's own layout keeps its buttons below it.
void TextoEnAreaQueSeDesplaza(QMessageBox& caja, int anchoTexto) {
    auto* etiqueta = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* rejilla = qobject_cast<QGridLayout*>(caja.layout());
    if (!etiqueta || !rejilla) return;
    const int i = rejilla->indexOf(etiqueta);
    if (i < 0) return;
    int fila = 0, columna = 0, filas = 1, columnas = 1;
    rejilla->getItemPosition(i, &fila, &columna, &filas, &columnas);
    rejilla->removeWidget(etiqueta);
    etiqueta->hide();
    auto* area = new AreaTextoLargo(etiqueta->text(), anchoTexto);
    rejilla->addWidget(area, fila, columna, filas, columnas);
}

}  // namespace

std::unique_ptr<QMessageBox> CrearCajaMensaje(const std::string& prompt, int estilo, QWidget* padre) {
    auto caja = std::make_unique<QMessageBox>(padre);
    caja->setWindowTitle(QTexto(TituloPrograma));
    caja->setTextFormat(Qt::PlainText);
    caja->setText(QTexto(Saltos(prompt)));
    // The clerk can select and copy what a box says (a refusal's way to follow, or to pass on).
    caja->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    caja->setIcon(Icono(estilo));
    int porDefecto = BotonPorDefecto(estilo), alCerrar = ResultadoAlCerrar(estilo);
    for (int r : BotonesDeEstilo(estilo)) {
        // One role for all keeps them in the original's order on screen, whatever the desktop's rule.
        QPushButton* b = caja->addButton(TextoBoton(r), QMessageBox::ActionRole);
        b->setProperty(kResultado, r);
        if (r == porDefecto) caja->setDefaultButton(b);
        if (r == alCerrar) caja->setEscapeButton(b);
    }
    // Last, once the box has laid itself out for its icon and buttons.
    if (const auto ancho = AnchoTextoQueNoCabe(caja->text(), *caja)) TextoEnAreaQueSeDesplaza(*caja, *ancho);
    return caja;
}

int ResultadoCajaMensaje(const QMessageBox& caja, int estilo) {
    if (QAbstractButton* b = caja.clickedButton()) {
        bool ok = false;
        int r = b->property(kResultado).toInt(&ok);
        if (ok) return r;
    }
    return ResultadoAlCerrar(estilo);
}

QString FiltroQt(const std::string& filtro) {
    QStringList partes = QTexto(filtro).split(QLatin1Char('|'));
    QStringList entradas;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString patrones = partes[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        entradas << QStringLiteral("%1 (%2)").arg(partes[i].trimmed(), patrones.trimmed());
    }
    return entradas.join(QStringLiteral(";;"));
}

int ServicioUIQt::MsgBox(const std::string& prompt, int estilo) {
    return DecirNombrandoLaCaja(prompt, [this, estilo](const std::string& dicho) {
        auto caja = CrearCajaMensaje(dicho, estilo, PadreDialogos());
        PunteroNormal p(ocupado_);
        caja->exec();
        return ResultadoCajaMensaje(*caja, estilo);
    });
}

std::optional<std::string> ServicioUIQt::InputBox(const std::string& prompt, const std::string& titulo,
                                                  const std::string& porDefecto) {
    QInputDialog d(PadreDialogos());
    d.setWindowTitle(QTexto(titulo));
    d.setLabelText(QTexto(Saltos(prompt)));
    d.setTextValue(QTexto(porDefecto));
    d.setOkButtonText(TextoBoton(vbOK));
    d.setCancelButtonText(TextoBoton(vbCancel));
    PunteroNormal p(ocupado_);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return Texto(d.textValue());
}

namespace {

// A share that answers each look-up late would hold the windows up at every key: the name the clerk types
// is looked up nowhere as it is typed (no completion, no selection of the file it names, no check of the
// button against the disk), the folder shown is not watched, and no icon is read from its files. The
// button takes any name typed; the caller looks at the path once chosen.
void SinMirarAlTeclear(QFileDialog& d) {
    static QAbstractFileIconProvider iconosFijos;
    d.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    d.setIconProvider(&iconosFijos);
    if (auto* modelo = d.findChild<QFileSystemModel*>()) {
        modelo->setOption(QFileSystemModel::DontWatchForChanges);
        modelo->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    }
    auto* nombre = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!nombre) return;
    nombre->setCompleter(nullptr);
    QObject::disconnect(nombre, SIGNAL(textChanged(QString)), &d, SLOT(_q_autoCompleteFileName(QString)));
    QObject::disconnect(nombre, SIGNAL(textChanged(QString)), &d, SLOT(_q_updateOkButton()));
    if (auto* botones = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        QPushButton* aceptar = botones->button(
            d.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
        if (aceptar)
            QObject::connect(nombre, &QLineEdit::textChanged, aceptar,
                             [aceptar](const QString& t) { aceptar->setEnabled(!t.trimmed().isEmpty()); });
    }
}

// What "Abrir" or "Guardar" (or Return) chooses is the name in the box joined to the folder shown, as
// text: Qt's own acceptance looks the path up (is it a folder, does it exist, how long may a name be)
// on this thread, which a slow share answers seconds later. The caller looks at the path in its worker.
// Only a name ending in "/" (or "..") is a move to that folder, which Qt makes as any move it makes.
class DialogoFicheroSinDisco : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    const QString& Elegida() const { return elegida_; }

    void accept() override {
        auto* nombre = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString texto = nombre ? nombre->text().trimmed() : QString();
        if (texto.isEmpty()) return;
        QString ruta = texto;
        if (ruta == QStringLiteral("~") || ruta.startsWith(QStringLiteral("~/")))
            ruta = QDir::homePath() + ruta.mid(1);
        else if (QDir::isRelativePath(ruta))
            ruta = directory().absolutePath() + QLatin1Char('/') + ruta;
        if (texto == QStringLiteral("..") || texto.endsWith(QLatin1Char('/'))) {
            QFileDialog::accept();
            // A name ending in "/" that is no folder Qt takes as chosen: it is the clerk's, as typed.
            if (result() == QDialog::Accepted) elegida_ = QDir::cleanPath(ruta);
            return;
        }
        elegida_ = QDir::cleanPath(ruta);
        QDialog::accept();
    }

private:
    QString elegida_;
};

}  // namespace

std::optional<std::filesystem::path> ServicioUIQt::DialogoFichero(bool guardar, const std::string& titulo,
                                                                  const std::string& filtro,
                                                                  const std::string& carpetaInicial,
                                                                  const std::string& nombrePropuesto) {
    DialogoFicheroSinDisco d(PadreDialogos(), QTexto(titulo), QTexto(carpetaInicial));
    // Qt's own dialog, so its labels are ours whatever the desktop.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::AnyFile);
    if (guardar) {
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setOption(QFileDialog::DontConfirmOverwrite);
    }
    QString filtros = FiltroQt(filtro);
    if (!filtros.isEmpty()) d.setNameFilters(filtros.split(QStringLiteral(";;")));
    if (!nombrePropuesto.empty()) d.selectFile(QTexto(nombrePropuesto));
    SinMirarAlTeclear(d);
    d.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    d.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    d.setLabelText(QFileDialog::Accept, guardar ? QStringLiteral("&Guardar") : QStringLiteral("&Abrir"));
    d.setLabelText(QFileDialog::Reject, TextoBoton(vbCancel));
    PunteroNormal p(ocupado_);
    if (d.exec() != QDialog::Accepted || d.Elegida().isEmpty()) return std::nullopt;
    return std::filesystem::path(Texto(d.Elegida()));
}

std::optional<std::filesystem::path> ServicioUIQt::AbrirFichero(const std::string& titulo,
                                                                const std::string& filtro,
                                                                const std::string& carpetaInicial,
                                                                const std::string& nombrePropuesto) {
    return DialogoFichero(false, titulo, filtro, carpetaInicial, nombrePropuesto);
}

std::optional<std::filesystem::path> ServicioUIQt::GuardarFichero(const std::string& titulo,
                                                                  const std::string& filtro,
                                                                  const std::string& carpetaInicial,
                                                                  const std::string& nombrePropuesto) {
    return DialogoFichero(true, titulo, filtro, carpetaInicial, nombrePropuesto);
}

std::optional<std::filesystem::path> ServicioUIQt::ElegirCarpeta(const std::string& titulo,
                                                                 const std::string& carpetaInicial) {
    PunteroNormal p(ocupado_);
    QString c =
        QFileDialog::getExistingDirectory(PadreDialogos(), QTexto(titulo), QTexto(carpetaInicial),
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (c.isEmpty()) return std::nullopt;
    return std::filesystem::path(Texto(c));
}

bool ServicioUIQt::PropiedadesImpresora(QPrinter& impresora) {
    QPrintDialog d(&impresora, PadreDialogos());
    PunteroNormal p(ocupado_);
    return d.exec() == QDialog::Accepted;
}

int ServicioUIQt::MostrarModal(QDialog& ventana) {
    Formulario* anterior = Formulario::Activo();
    QPointer<QWidget> vivo(anterior ? &anterior->Widget() : nullptr);
    if (auto* f = dynamic_cast<Formulario*>(&ventana)) {
        f->Load();
        if (!f->Cargada()) return ventana.result();
    }
    int r = ventana.exec();
    // The window that opened it becomes the active one again.
    if (vivo && vivo->isVisible()) Proteger([&] { anterior->Activar(); });
    return r;
}

void ServicioUIQt::CursorOcupado(bool ocupado) {
    if (ocupado == ocupado_) return;
    ocupado_ = ocupado;
    if (!qApp) return;
    if (ocupado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ServicioUIQt::TerminarPrograma(int codigo) {
    std::fflush(nullptr);
    std::_Exit(codigo);
}

void ServicioUIQt::ErrorNoAtendido(std::exception_ptr error) {
    std::string texto;
    try {
        std::rethrow_exception(error);
    } catch (const vb::ErrorVB& e) {
        texto = "Error " + std::to_string(e.numero) + " (" + e.fuente + "): " + e.descripcion;
    } catch (const std::exception& e) {
        texto = e.what();
    } catch (...) {
        texto = "Error inesperado.";
    }
    std::fprintf(stderr, "%s\n", texto.c_str());
    MsgBox(texto, vbCritical);
}

}  // namespace ventanas
