#include "Ventana.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QValidator>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "CajasDeCampos.h"
#include "Eventos.h"
#include "ServicioUI.h"
#include "Utilidades.h"
#include "vb/Texto.h"

namespace ventanas {

namespace {

Formulario* activo = nullptr;
std::vector<Formulario*> cargados;
unsigned long fallosInformados = 0;

void Quitar(Formulario* f) {
    std::erase(cargados, f);
}

// Form_Activate comes once the window is on screen, after the show has finished.
QEvent::Type EventoActivar() {
    static const auto tipo = static_cast<QEvent::Type>(QEvent::registerEventType());
    return tipo;
}

// Puts a flag back when the block ends, however it ends.
class Bandera {
public:
    explicit Bandera(bool& b) : b_(b) { b_ = true; }
    ~Bandera() { b_ = false; }

private:
    bool& b_;
};

}  // namespace

Formulario::~Formulario() {
    if (activo == this) activo = nullptr;
    Quitar(this);
}

Formulario* Formulario::Activo() {
    return activo;
}

const std::vector<Formulario*>& Formulario::Cargados() {
    return cargados;
}

void Formulario::Load() {
    if (cargada_) return;
    cargada_ = true;
    cargados.push_back(this);
    const unsigned long fallos = fallosInformados;
    // What Form_Load puts in a box is cut to its field as typing would be.
    LimitarCajas(Widget());
    Form_Load();
    AtajosConListaAbierta(Widget());
    if (fallosInformados != fallos && cargada_ && !SeQuedaSiFallaLaCarga()) Descargar(vbFormCode);
}

void NotarFalloInformado() {
    ++fallosInformados;
}

// ---- boxes that store what is typed in them

namespace {

LargosDeCampos& Largos() {
    static LargosDeCampos largos;
    return largos;
}

constexpr const char* PropiedadLargo = "vexaLargoMaximo";
// The most a QLineEdit ever takes, its maximum when none is set.
constexpr int SinLimiteDeQt = 32767;

// A multi-line box has no maximum of its own: what a change adds past the limit is taken out again at
// once, from the end of what was added, so the text already there stays as it was.
void VigilarMultilinea(QWidget* caja, QTextDocument* documento) {
    auto cambio = std::make_shared<std::pair<int, int>>(0, 0);  // position and length of the last addition
    QObject::connect(documento, &QTextDocument::contentsChange, caja,
                     [cambio](int posicion, int, int anadidos) {
                         *cambio = {posicion, anadidos};
                     });
    QObject::connect(documento, &QTextDocument::contentsChanged, caja, [caja, documento, cambio] {
        const int largo = LargoMaximo(*caja);
        const int sobra = documento->characterCount() - 1 - largo;
        const auto [posicion, anadidos] = *cambio;
        if (largo <= 0 || sobra <= 0 || anadidos <= 0) return;
        *cambio = {0, 0};
        const int fin = std::min(posicion + anadidos, documento->characterCount() - 1);
        QTextCursor c(documento);
        c.setPosition(std::max(posicion, fin - sobra));
        c.setPosition(fin, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    });
}

// The one-line box of a box: itself, or an editable combo's line.
const QLineEdit* LineaDe(const QWidget& caja) {
    if (auto* combo = qobject_cast<const QComboBox*>(&caja)) return combo->lineEdit();
    return qobject_cast<const QLineEdit*>(&caja);
}

// A one-line box whose limit its LimiteDeCaja keeps holds it in the property; until its window is
// shown it is Qt's maximum.
void FijarLargo(QLineEdit& linea, int largo) {
    if (!linea.property(PropiedadLargo).isValid()) {
        linea.setMaxLength(largo);
        return;
    }
    linea.setProperty(PropiedadLargo, largo);
    if (linea.text().size() > largo) linea.setText(linea.text().left(largo));
}

void Limitar(QWidget* caja, long ancho) {
    const int largo = static_cast<int>(std::min<long>(ancho, SinLimiteDeQt));
    if (auto* linea = const_cast<QLineEdit*>(LineaDe(*caja))) {
        if (LargoMaximo(*linea) > largo) FijarLargo(*linea, largo);
        return;
    }
    QTextDocument* documento = nullptr;
    if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) documento = p->document();
    if (auto* t = qobject_cast<QTextEdit*>(caja)) documento = t->document();
    if (!documento) return;
    const int antes = LargoMaximo(*caja);
    if (antes > 0 && antes <= largo) return;
    caja->setProperty(PropiedadLargo, largo);
    if (antes == 0) VigilarMultilinea(caja, documento);
}

}  // namespace

void RegistrarLargosDeCampos(LargosDeCampos largos) {
    Largos() = std::move(largos);
}

int LargoMaximo(const QWidget& caja) {
    if (const QLineEdit* linea = LineaDe(caja)) {
        const QVariant propio = linea->property(PropiedadLargo);
        return propio.isValid() ? propio.toInt() : linea->maxLength();
    }
    return caja.property(PropiedadLargo).toInt();
}

void LimitarCajas(QWidget& ventana) {
    if (!Largos()) return;
    // The boxes by table, so that each table's widths are asked once.
    std::map<std::string, std::vector<std::pair<QWidget*, std::string>>> porTabla;
    for (QWidget* w : ventana.findChildren<QWidget*>()) {
        const QString campo = w->property(PropiedadCampo).toString();
        const qsizetype punto = campo.indexOf(QLatin1Char('.'));
        if (punto <= 0) continue;
        porTabla[Texto(campo.left(punto))].emplace_back(w, Texto(campo.mid(punto + 1)));
    }
    for (const auto& [tabla, cajas] : porTabla) {
        std::vector<std::string> columnas;
        for (const auto& c : cajas) columnas.push_back(c.second);
        const std::vector<long> anchos = Largos()(tabla, columnas);
        for (std::size_t i = 0; i < cajas.size() && i < anchos.size(); ++i)
            if (anchos[i] > 0) Limitar(cajas[i].first, anchos[i]);
    }
}

namespace {

QString TextoDeEtiqueta(QString t) {
    t.replace(QLatin1String("&&"), QString(QChar(1)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(1), QLatin1Char('&'));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(':'))) t = t.chopped(1).trimmed();
    return t;
}

// A label that reads as one: some letter in it (a "-" between the parts of a code is none).
QLabel* Etiqueta(QWidget* w) {
    auto* l = qobject_cast<QLabel*>(w);
    if (!l) return nullptr;
    const QString t = TextoDeEtiqueta(l->text());
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); }) ? l : nullptr;
}

QLabel* EtiquetaDelItem(QLayoutItem* item) {
    return item ? Etiqueta(item->widget()) : nullptr;
}

// The label before the item `indice` of a layout: a form's label, the nearest label on its left in a
// grid's row or else the one over it, the nearest label before it in a row of widgets.
QLabel* EtiquetaAntesDe(QLayout* disposicion, int indice) {
    if (auto* formulario = qobject_cast<QFormLayout*>(disposicion)) {
        int fila = 0;
        QFormLayout::ItemRole rol{};
        formulario->getItemPosition(indice, &fila, &rol);
        return rol == QFormLayout::FieldRole
                   ? EtiquetaDelItem(formulario->itemAt(fila, QFormLayout::LabelRole))
                   : nullptr;
    }
    if (auto* rejilla = qobject_cast<QGridLayout*>(disposicion)) {
        int fila = 0, columna = 0, filas = 0, columnas = 0;
        rejilla->getItemPosition(indice, &fila, &columna, &filas, &columnas);
        for (int c = columna - 1; c >= 0; --c)
            if (QLabel* l = EtiquetaDelItem(rejilla->itemAtPosition(fila, c))) return l;
        return fila > 0 ? EtiquetaDelItem(rejilla->itemAtPosition(fila - 1, columna)) : nullptr;
    }
    for (int i = indice - 1; i >= 0; --i)
        if (QLabel* l = EtiquetaDelItem(disposicion->itemAt(i))) return l;
    return nullptr;
}

QLayout* DisposicionDe(QLayout* disposicion, const QWidget& caja) {
    if (!disposicion || disposicion->indexOf(&caja) >= 0) return disposicion;
    for (int i = 0; i < disposicion->count(); ++i)
        if (QLayout* l = DisposicionDe(disposicion->itemAt(i)->layout(), caja)) return l;
    return nullptr;
}

// The label before the box in its layout, or before the row of widgets it is part of.
QLabel* EtiquetaEnDisposicion(const QWidget& caja) {
    QLayout* disposicion = DisposicionDe(caja.parentWidget()->layout(), caja);
    if (!disposicion) return nullptr;
    int indice = disposicion->indexOf(&caja);
    while (true) {
        if (QLabel* l = EtiquetaAntesDe(disposicion, indice)) return l;
        auto* padre = qobject_cast<QLayout*>(disposicion->parent());
        if (!padre) return nullptr;
        indice = padre->indexOf(disposicion);
        disposicion = padre;
    }
}

// Without a layout: the nearest label on the box's left on the same line.
QLabel* EtiquetaEnSuLinea(const QWidget& caja) {
    QLabel* mejor = nullptr;
    const QRect r = caja.geometry();
    for (QLabel* l : caja.parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = l->geometry();
        if (!Etiqueta(l) || g.right() > r.left() || g.bottom() < r.top() || g.top() > r.bottom()) continue;
        if (!mejor || g.right() > mejor->geometry().right()) mejor = l;
    }
    return mejor;
}

}  // namespace

std::string EtiquetaDeCaja(const QWidget& caja) {
    QLabel* etiqueta = nullptr;
    for (QLabel* l : caja.window()->findChildren<QLabel*>())
        if (l->buddy() == &caja && Etiqueta(l)) etiqueta = l;
    if (!etiqueta && caja.parentWidget())
        etiqueta = caja.parentWidget()->layout() ? EtiquetaEnDisposicion(caja) : EtiquetaEnSuLinea(caja);
    if (etiqueta) return Texto(TextoDeEtiqueta(etiqueta->text()));
    // A box alone in its frame goes by the frame's title.
    if (auto* marco = qobject_cast<const QGroupBox*>(caja.parentWidget()))
        return Texto(TextoDeEtiqueta(marco->title()));
    return {};
}

QWidget* CajaDelDatoRechazado(std::string& mensaje) {
    static const std::string dato = "El dato ";
    if (mensaje.find(dato) == std::string::npos) return nullptr;
    QWidget* ventana = Formulario::Activo() ? &Formulario::Activo()->Widget() : QApplication::activeWindow();
    if (!ventana) return nullptr;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        const QString campo = w->property(PropiedadCampo).toString();
        const qsizetype punto = campo.indexOf(QLatin1Char('.'));
        if (punto <= 0 || !w->isVisible() || !w->isEnabled()) continue;
        // The record's words for the field, as its text rule writes them.
        const std::string nombrado = dato + vb::Replace(Texto(campo.mid(punto + 1)), "_", " ") + " ";
        const auto donde = mensaje.find(nombrado);
        if (donde == std::string::npos) continue;
        const std::string sigue = mensaje.substr(donde + nombrado.size());
        if (!sigue.starts_with("lleva en la posición ") && !sigue.starts_with("tiene ")) continue;
        const std::string etiqueta = EtiquetaDeCaja(*w);
        if (!etiqueta.empty()) mensaje.replace(donde, nombrado.size(), dato + "«" + etiqueta + "» ");
        return w;
    }
    return nullptr;
}

namespace {

void Enfocar(QWidget* caja) {
    caja->setFocus(Qt::OtherFocusReason);
    if (auto* linea = qobject_cast<QLineEdit*>(caja)) linea->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(caja); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

}  // namespace

void EnfocarCajaRechazada(QWidget* caja) {
    if (!caja) return;
    Enfocar(caja);
    QTimer::singleShot(0, caja, [caja] {
        if (caja->isVisible() && caja->isEnabled() && caja->window()->focusWidget() != caja) Enfocar(caja);
    });
}

int DecirNombrandoLaCaja(const std::string& texto, const std::function<int(const std::string&)>& decir) {
    std::string dicho = texto;
    QWidget* caja = CajaDelDatoRechazado(dicho);
    const int respuesta = decir(dicho);
    EnfocarCajaRechazada(caja);
    return respuesta;
}

bool Formulario::Unload() {
    return Descargar(vbFormCode);
}

bool Formulario::Descargar(int modo) {
    if (descargando_) return false;  // Unload inside the unload handlers: the sequence under way decides
    if (!cargada_) {
        CerrarWidget();
        return true;
    }
    {
        Bandera b(descargando_);
        if (modo == vbFormControlMenu && !ConsentirSalida()) return false;
        bool cancelar = false;
        Form_QueryUnload(cancelar, modo);
        if (cancelar) return false;
        Form_Unload(cancelar);
        if (cancelar) return false;
        cargada_ = false;
        activa_ = false;
        if (activo == this) activo = nullptr;
        Quitar(this);
        CerrarWidget();
    }
    return true;
}

void Formulario::Activar() {
    if (activa_ || !cargada_) return;
    if (activo && activo != this) activo->Desactivar();
    activo = this;
    activa_ = true;
    Form_Activate();
}

void Formulario::Desactivar() {
    if (activo == this) activo = nullptr;
    if (!activa_) return;
    activa_ = false;
    Form_Deactivate();
}

// ---- Ventana

Ventana::Ventana(QWidget* padre) : QDialog(padre) {}

Ventana::~Ventana() {
    DetenerManejadores(this);
}

void Ventana::FijarAccionCancelar(QAction* accion) {
    botonCancelar_ = nullptr;
    if (!accion) return;
    for (QObject* o : accion->associatedObjects())
        if (auto* barra = qobject_cast<QToolBar*>(o))
            botonCancelar_ = qobject_cast<QAbstractButton*>(barra->widgetForAction(accion));
}

bool Ventana::Salir() {
    setResult(QDialog::Rejected);
    return Descargar(vbFormControlMenu);
}

bool Ventana::ConsentirSalida() {
    return DescartarCambios();
}

bool Ventana::DescartarCambios() {
    const std::string pregunta = PreguntaAlSalir();
    if (pregunta.empty() || !HayCambios()) return true;
    return UI().MsgBox(pregunta, vbYesNo | vbQuestion | vbDefaultButton2) == vbYes;
}

namespace {

// What a control shows that the user can change; nothing for the other widgets.
std::optional<QString> ValorMostrado(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return QString::number(c->currentIndex()) + QLatin1Char('\n') + c->currentText();
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* n = qobject_cast<const QAbstractSpinBox*>(w)) return n->text();
    return std::nullopt;
}

}  // namespace

bool Ventana::HayCambios() const {
    for (const auto& [w, valor] : foto_)
        if (w && ValorMostrado(w) != valor) return true;
    return false;
}

void Ventana::SinCambios() {
    foto_.clear();
    for (QWidget* w : findChildren<QWidget*>())
        if (auto v = ValorMostrado(w)) foto_.emplace_back(w, std::move(*v));
    conFoto_ = true;
}

void Ventana::SinCambios(std::initializer_list<QWidget*> controles) {
    if (!conFoto_) return;  // the whole window is taken as it is when it is shown
    for (QWidget* w : controles) {
        auto v = ValorMostrado(w);
        if (!v) continue;
        auto it = std::find_if(foto_.begin(), foto_.end(), [w](const auto& f) { return f.first == w; });
        if (it != foto_.end())
            it->second = std::move(*v);
        else
            foto_.emplace_back(w, std::move(*v));
    }
}

std::optional<QString> Ventana::ValorSinCambios(const QWidget* control) const {
    for (const auto& [w, valor] : foto_)
        if (w == control) return valor;
    return std::nullopt;
}

void Ventana::Show() {
    Load();
    if (Cargada()) show();
}

int Ventana::ShowModal() {
    return UI().MostrarModal(*this);
}

void Ventana::Hide() {
    hide();
}

void Ventana::done(int resultado) {
    if (cerrando_) {
        QDialog::done(resultado);
        return;
    }
    setResult(resultado);
    Descargar(vbFormCode);
}

void Ventana::CerrarWidget() {
    Bandera b(cerrando_);
    conFoto_ = false;
    QDialog::done(result());
}

bool Ventana::event(QEvent* e) {
    // A window being closed is deactivated as it hides: Qt would pass that on to each of its controls
    // to repaint them as inactive, which no one will see. Nothing of the program listens for it.
    if (e->type() == QEvent::WindowDeactivate && cerrando_) return true;
    if (e->type() == EventoActivar() || e->type() == QEvent::WindowActivate) {
        if (isVisible()) Proteger([this] { Activar(); });
        if (e->type() == EventoActivar()) return true;
    }
    return QDialog::event(e);
}

void Ventana::FijarBotonDefecto(QPushButton* boton) {
    botonDefecto_ = boton;
    if (boton) {
        boton->setAutoDefault(true);
        boton->setDefault(true);
    }
}

namespace {

bool LlevaSaltos(const QString& texto) {
    return texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n')) ||
           texto.contains(QLatin1Char('\t'));
}

// A text as a one-line box keeps it: each line break or tab a blank, the blanks at the end gone.
QString EnUnaLinea(const QString& texto) {
    return LlevaSaltos(texto) ? QTexto(vb::TextoDeUnaLinea(Texto(texto))) : texto;
}

// What a one-line box would hold with `pegado` put where its cursor or selection is.
QString TextoTrasPegar(const QLineEdit& caja, const QString& pegado) {
    const int desde = caja.hasSelectedText() ? caja.selectionStart() : caja.cursorPosition();
    const int quitados = caja.hasSelectedText() ? caja.selectionLength() : 0;
    const QString texto = caja.text();
    return EnUnaLinea(texto.left(desde) + pegado + texto.mid(desde + quitados));
}

// The box a one-line box is part of: an editable combo's own line is the combo to the clerk.
const QWidget& CajaVisible(const QLineEdit& linea) {
    if (auto* combo = qobject_cast<const QComboBox*>(linea.parentWidget());
        combo && combo->lineEdit() == &linea)
        return *combo;
    return linea;
}

// A box is named by its label; one without a label by its field's words; one with neither by nothing.
QString NombreDeCaja(const QWidget& caja) {
    const std::string etiqueta = EtiquetaDeCaja(caja);
    if (!etiqueta.empty()) return QTexto(etiqueta);
    const QString campo = caja.property(PropiedadCampo).toString();
    return campo.mid(campo.indexOf(QLatin1Char('.')) + 1).replace(QLatin1Char('_'), QLatin1Char(' '));
}

void DecirQueNoCabe(const QLineEdit& caja, qsizetype tiene, const char* como) {
    const QString nombre = NombreDeCaja(CajaVisible(caja));
    Avisar(std::string("El texto ") + como + " no cabe" +
               (nombre.isEmpty() ? "" : " en «" + Texto(nombre) + "»") + ": admite " +
               vb::Caracteres(LargoMaximo(caja)) + " y tiene " + std::to_string(tiene) + ".",
           vbExclamation);
}

// A text that does not fit is refused whole and said, rather than cut where the clerk may not see it.
bool CabeOSeDice(const QLineEdit& caja, const QString& resultado, const char* como) {
    if (resultado.size() <= LargoMaximo(caja)) return true;
    DecirQueNoCabe(caja, resultado.size(), como);
    return false;
}

// Qt's own maximum cuts what goes past it however it comes, a paste or an insert called by code
// included, and says nothing. A box with a limit keeps it here instead, with Qt's maximum out of the
// way, and every change is taken whole or not at all: a key typed past the limit is simply stopped,
// anything else past it is refused and told once the box is back as it was. What the window's own code
// sets is cut as Qt would cut it, without a word.
class LimiteDeCaja : public QValidator {
public:
    explicit LimiteDeCaja(QLineEdit* caja) : QValidator(caja), caja_(caja) {}

    // The next change of the box comes from a key being typed.
    void Tecla(bool tecleando) { tecleando_ = tecleando; }

    State validate(QString& texto, int& cursor) const override {
        // setText leaves no undo history: only a change made in the box (a key, a paste, an insert,
        // a drop) has one.
        const bool edicion = caja_->isUndoAvailable();
        const bool tecleado = edicion && std::exchange(tecleando_, false);
        const int largo = LargoMaximo(*caja_);
        if (!edicion) {
            if (texto.size() > largo) {
                texto.truncate(largo);
                cursor = std::min(cursor, largo);
            }
            return Acceptable;
        }
        const QString limpio = EnUnaLinea(texto);
        if (limpio.size() <= largo) {
            if (limpio != texto) {
                cursor =
                    std::min<int>(cursor - static_cast<int>(texto.left(cursor).count(QLatin1String("\r\n"))),
                                  static_cast<int>(limpio.size()));
                texto = limpio;
            }
            return Acceptable;
        }
        // Qt puts the box back once this returns; the clerk is told after that.
        if (!tecleado)
            QTimer::singleShot(0, caja_, [caja = caja_, tiene = limpio.size()] {
                Proteger([&] { DecirQueNoCabe(*caja, tiene, "pegado"); });
            });
        return Invalid;
    }

private:
    QLineEdit* caja_;
    mutable bool tecleando_ = false;
};

LimiteDeCaja* LimiteDe(const QLineEdit& caja) {
    return dynamic_cast<LimiteDeCaja*>(const_cast<QValidator*>(caja.validator()));
}

}  // namespace

void TeclearEnCaja(QLineEdit& caja, const QString& texto) {
    if (LimiteDeCaja* limite = LimiteDe(caja)) limite->Tecla(true);
    caja.insert(texto);
}

namespace {

void Pegar(QLineEdit* caja, const QString& pegado) {
    if (caja->isReadOnly()) return;
    const QString resultado = TextoTrasPegar(*caja, pegado);
    if (!CabeOSeDice(*caja, resultado, "pegado")) return;
    // The cursor ends where the pasted text ends, before what followed it.
    const int desde = caja->hasSelectedText() ? caja->selectionStart() : caja->cursorPosition();
    const int siguen = static_cast<int>(caja->text().size()) - desde -
                       (caja->hasSelectedText() ? caja->selectionLength() : 0);
    const int cursor = std::max(0, static_cast<int>(resultado.size()) - siguen);
    // One step the clerk can undo, and an edit the window hears of as it hears of a paste.
    caja->selectAll();
    caja->insert(resultado);
    caja->setCursorPosition(cursor);
}

// Every way a one-line box takes text other than key by key (Ctrl+V or Shift+Ins, the context menu, a
// middle click, a drop) goes through Pegar, which tells at once what does not fit and keeps the paste
// one step to undo; a key that types a character is marked as typed for the box's limit.
class PegadoEntero : public QObject {
public:
    explicit PegadoEntero(QLineEdit* caja) : QObject(caja), caja_(caja) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Only the events a paste or a key comes by are looked at: others reach the filter while the box
        // is being destroyed (its focus cleared from ~QWidget), when it is no longer a QLineEdit.
        const QEvent::Type tipo = e->type();
        if (o != caja_ ||
            (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::MouseButtonRelease &&
             tipo != QEvent::ContextMenu && tipo != QEvent::Drop) ||
            caja_->isReadOnly())
            return false;
        switch (tipo) {
            case QEvent::KeyPress: {
                auto* tecla = static_cast<QKeyEvent*>(e);
                if (!tecla->matches(QKeySequence::Paste)) {
                    if (LimiteDeCaja* limite = LimiteDe(*caja_))
                        limite->Tecla(!tecla->text().isEmpty() && tecla->text().front().isPrint());
                    return false;
                }
                Proteger([this] { Pegar(caja_, QApplication::clipboard()->text(QClipboard::Clipboard)); });
                return true;
            }
            case QEvent::KeyRelease:
                if (LimiteDeCaja* limite = LimiteDe(*caja_)) limite->Tecla(false);
                return false;
            case QEvent::MouseButtonRelease: {
                auto* raton = static_cast<QMouseEvent*>(e);
                if (raton->button() != Qt::MiddleButton || !QApplication::clipboard()->supportsSelection())
                    return false;
                caja_->deselect();
                caja_->setCursorPosition(caja_->cursorPositionAt(raton->position().toPoint()));
                Proteger([this] { Pegar(caja_, QApplication::clipboard()->text(QClipboard::Selection)); });
                return true;
            }
            case QEvent::ContextMenu: {
                QMenu* menu = caja_->createStandardContextMenu();
                for (QAction* a : menu->actions())
                    // Qt's paste item carries the paste shortcut after a tab, whatever the language.
                    if (a->text().endsWith(
                            QLatin1Char('\t') +
                            QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText))) {
                        QObject::disconnect(a, &QAction::triggered, caja_, nullptr);
                        QObject::connect(a, &QAction::triggered, caja_, [c = caja_] {
                            Proteger(
                                [c] { Pegar(c, QApplication::clipboard()->text(QClipboard::Clipboard)); });
                        });
                    }
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(static_cast<QContextMenuEvent*>(e)->globalPos());
                return true;
            }
            case QEvent::Drop: {
                auto* soltar = static_cast<QDropEvent*>(e);
                if (!soltar->mimeData()->hasText()) return false;
                qsizetype largo = caja_->text().size() + EnUnaLinea(soltar->mimeData()->text()).size();
                if (soltar->source() == caja_ && soltar->dropAction() == Qt::MoveAction)
                    largo -= caja_->selectedText().size();
                if (largo <= LargoMaximo(*caja_)) return false;
                soltar->ignore();
                Proteger([this, largo] { DecirQueNoCabe(*caja_, largo, "arrastrado"); });
                return true;
            }
            default:
                return false;
        }
    }

private:
    QLineEdit* caja_;
};

// A text pasted into a one-line box keeps no line break or tab (a cell copied from a spreadsheet
// brings them): each becomes a blank and the blanks at the end go, before anything can read the box.
// A box with a limit of its own (its layout's, its field's) keeps it in a LimiteDeCaja from now on.
void PrepararCajas(QWidget& ventana) {
    for (QLineEdit* caja : ventana.findChildren<QLineEdit*>()) {
        if (caja->property("vexaUnaLinea").toBool()) continue;
        caja->setProperty("vexaUnaLinea", true);
        if (!caja->validator() && caja->maxLength() < SinLimiteDeQt) {
            caja->setProperty(PropiedadLargo, caja->maxLength());
            caja->setValidator(new LimiteDeCaja(caja));
            caja->setMaxLength(SinLimiteDeQt);
        }
        caja->installEventFilter(new PegadoEntero(caja));
        QObject::connect(caja, &QLineEdit::textEdited, caja, [caja](const QString& texto) {
            if (!LlevaSaltos(texto)) return;
            const QString limpio = EnUnaLinea(texto);
            const int cursor = std::min<int>(caja->cursorPosition(), static_cast<int>(limpio.size()));
            caja->setText(limpio);
            caja->setCursorPosition(cursor);
        });
    }
}

}  // namespace

void Ventana::PrepararBotones() {
    PrepararCajas(*this);
    // Qt would make the first button the default one and press it on Enter in any field; the
    // original had no default button unless one was named.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->isDefault()) {
            if (!botonDefecto_) botonDefecto_ = b;
        } else if (b != botonDefecto_) {
            b->setAutoDefault(false);
        }
    }
}

void Ventana::showEvent(QShowEvent* e) {
    // A window shown with plain show() still gets its Form_Load first.
    if (!Cargada()) Proteger([this] { Load(); });
    if (!e->spontaneous()) PrepararBotones();
    // What a window shows once loaded is what the user's changes are measured against.
    if (!e->spontaneous() && !conFoto_ && Cargada()) SinCambios();
    QDialog::showEvent(e);
    if (!e->spontaneous()) QCoreApplication::postEvent(this, new QEvent(EventoActivar()));
}

void Ventana::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) Proteger([this] { Desactivar(); });
}

void Ventana::closeEvent(QCloseEvent* e) {
    if (cerrando_ || !isVisible() || Descargando()) {
        e->accept();
        return;
    }
    bool cerrada = false;
    Proteger([&] {
        Salir();
        cerrada = !isVisible();
    });
    if (cerrada)
        e->accept();
    else
        e->ignore();
}

void Ventana::keyPressEvent(QKeyEvent* e) {
    // Esc is the Cancel button where the window (or its open edit frame) has one, and otherwise the
    // close box, so it means one thing everywhere; Enter presses the focused button or else the
    // Default one.
    const bool sinModificadores = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (e->key() == Qt::Key_Escape && sinModificadores) {
        e->accept();
        if (!botonCancelar_) {
            Proteger([this] { Salir(); });
        } else if (botonCancelar_->isVisible() && botonCancelar_->isEnabled()) {
            Bandera esc(cancelandoConEsc_);
            botonCancelar_->click();
        }
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && sinModificadores) {
        auto* enfocado = qobject_cast<QPushButton*>(focusWidget());
        if (enfocado && enfocado->isEnabled())
            enfocado->click();
        else if (botonDefecto_ && botonDefecto_->isVisible() && botonDefecto_->isEnabled())
            botonDefecto_->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- VentanaPrincipal

VentanaPrincipal::VentanaPrincipal(QWidget* padre) : QMainWindow(padre) {}

VentanaPrincipal::~VentanaPrincipal() {
    DetenerManejadores(this);
}

void VentanaPrincipal::Show() {
    Load();
    if (Cargada()) show();
}

void VentanaPrincipal::CerrarWidget() {
    Bandera b(cerrando_);
    close();
}

bool VentanaPrincipal::event(QEvent* e) {
    if (e->type() == EventoActivar() || e->type() == QEvent::WindowActivate) {
        if (isVisible()) Proteger([this] { Activar(); });
        if (e->type() == EventoActivar()) return true;
    }
    return QMainWindow::event(e);
}

void VentanaPrincipal::showEvent(QShowEvent* e) {
    if (!Cargada()) Proteger([this] { Load(); });
    QMainWindow::showEvent(e);
    if (!e->spontaneous()) QCoreApplication::postEvent(this, new QEvent(EventoActivar()));
}

void VentanaPrincipal::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    if (!e->spontaneous()) Proteger([this] { Desactivar(); });
}

void VentanaPrincipal::closeEvent(QCloseEvent* e) {
    if (cerrando_ || Descargando()) {
        e->accept();
        return;
    }
    bool cerrada = false;
    Proteger([&] { cerrada = Descargar(vbFormControlMenu); });
    if (cerrada)
        e->accept();
    else
        e->ignore();
}

}  // namespace ventanas
