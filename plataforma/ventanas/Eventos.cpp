#include "Eventos.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <vector>

#include "CajasDeCampos.h"
#include "ServicioUI.h"
#include "Utilidades.h"
#include "vb/Texto.h"

namespace ventanas {

namespace {

const char* const kSilencio = "_vexa_silencio";
const char* const kDetenida = "_vexa_detenida";
const char* const kNombreFiltro = "_vexa_filtro";

// The window of `w` stopped its handlers (it is being destroyed).
bool Detenida(const QWidget* w) {
    return w->window()->property(kDetenida).toBool();
}

// The key whose KeyPress the handlers run for now (TeclaEnCurso).
QKeyCombination teclaEnCurso;

class FiltroCampo;
// The field whose leave is queued and has not run yet (one at a time: the focus left it last).
QPointer<FiltroCampo> validacionPendiente;

// Handlers of one widget's focus and key events; one per widget, its child.
class FiltroCampo : public QObject {
public:
    explicit FiltroCampo(QWidget* w) : QObject(w), w_(w) {
        setObjectName(kNombreFiltro);
        w->installEventFilter(this);
    }

    static FiltroCampo& De(QWidget* w) {
        if (auto* f = w->findChild<QObject*>(kNombreFiltro, Qt::FindDirectChildrenOnly))
            return *static_cast<FiltroCampo*>(f);
        return *new FiltroCampo(w);
    }

    std::vector<std::function<void()>> recibir, perder;
    std::vector<std::function<bool()>> validar;
    std::vector<std::function<void(int&)>> teclas;

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != w_) return false;
        switch (e->type()) {
            case QEvent::FocusIn:
                if (Detenida(w_)) break;
                if (!recibir.empty() && CambioDeCampo(static_cast<QFocusEvent*>(e)))
                    QMetaObject::invokeMethod(
                        this, [this] { TrasRecibirFoco(); }, Qt::QueuedConnection);
                break;
            case QEvent::FocusOut:
                if (Detenida(w_)) break;
                if ((!perder.empty() || !validar.empty()) && CambioDeCampo(static_cast<QFocusEvent*>(e)) &&
                    !pendiente_ && !ejecutando_) {
                    pendiente_ = true;
                    validacionPendiente = this;
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            if (pendiente_) TrasPerderFoco();
                        },
                        Qt::QueuedConnection);
                }
                break;
            case QEvent::KeyPress:
                if (!teclas.empty()) return Tecla(static_cast<QKeyEvent*>(e));
                break;
            default:
                break;
        }
        return false;
    }

private:
    // Focus that moved between fields, not a window losing or regaining activation or a popup.
    static bool CambioDeCampo(QFocusEvent* e) {
        return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    }

    bool Activo() const { return w_->isVisible() && w_->window()->isVisible() && !EventosSilenciados(w_); }

    void TrasRecibirFoco() {
        if (!Activo() || !w_->hasFocus()) return;
        for (auto& h : recibir) Proteger(h);
    }

public:
    // Runs the leave now; false when a validation kept the focus in the field. `origen`, the control
    // whose click brings the leave on (a tool button takes no focus), decides instead of the focus.
    bool TrasPerderFoco(const QObject* origen = nullptr) {
        pendiente_ = false;
        if (validacionPendiente == this) validacionPendiente = nullptr;
        if (!Activo()) return true;
        ejecutando_ = true;
        QPointer<QWidget> vivo(w_);
        QWidget* nuevo = QApplication::focusWidget();
        const QObject* destino = origen ? origen : nuevo;
        QVariant causa = destino ? destino->property("CausesValidation") : QVariant();
        bool valida = !causa.isValid() || causa.toBool();
        bool seguir = true;
        if (valida) {
            for (auto& h : validar) {
                bool ok = true;
                Proteger([&] { ok = h(); });
                if (!vivo) return false;
                if (!ok) {
                    w_->setFocus(Qt::OtherFocusReason);
                    seguir = false;
                    break;
                }
            }
        }
        if (seguir)
            for (auto& h : perder) {
                Proteger(h);
                if (!vivo) return seguir;
            }
        ejecutando_ = false;
        return seguir;
    }

private:
    bool Tecla(QKeyEvent* e) {
        int codigo = KeyAsciiDe(e->key(), e->modifiers(), e->text().toStdString());
        if (codigo == 0 || EventosSilenciados(w_)) return false;
        QPointer<QWidget> vivo(w_);
        QWidget* foco = QApplication::focusWidget();
        // A handler may show a box whose own keys come in between: each key puts back the one before.
        struct EnCurso {
            QKeyCombination antes = teclaEnCurso;
            explicit EnCurso(QKeyCombination ahora) { teclaEnCurso = ahora; }
            ~EnCurso() { teclaEnCurso = antes; }
        } enCurso(e->keyCombination());
        int k = codigo;
        for (auto& h : teclas) {
            Proteger([&] { h(k); });
            if (!vivo) return true;
            if (k == 0) return true;
        }
        if (QApplication::focusWidget() != foco) return true;
        if (k == codigo) return false;
        if (auto* le = qobject_cast<QLineEdit*>(w_)) TeclearEnCaja(*le, QTexto(vb::Chr(k)));
        return true;
    }

    QWidget* w_;
    bool pendiente_ = false;
    bool ejecutando_ = false;
};

}  // namespace

// ---- silence

SilenciarEventos::SilenciarEventos(QWidget* widget) : widget_(widget) {
    widget_->setProperty(kSilencio, widget_->property(kSilencio).toInt() + 1);
}

SilenciarEventos::~SilenciarEventos() {
    widget_->setProperty(kSilencio, widget_->property(kSilencio).toInt() - 1);
}

bool EventosSilenciados(const QWidget* widget) {
    return widget->property(kSilencio).toInt() > 0 || Detenida(widget);
}

void DetenerManejadores(QWidget* ventana) {
    ventana->setProperty(kDetenida, true);
    if (!ventana->isVisible()) return;
    std::vector<QObject*> bloqueados;
    for (QObject* o : ventana->findChildren<QObject*>())
        if (!o->signalsBlocked()) bloqueados.push_back(o);
    if (!ventana->signalsBlocked()) bloqueados.push_back(ventana);
    for (QObject* o : bloqueados) o->blockSignals(true);
    ventana->hide();
    // Qt's own bookkeeping (destroyed) still has to reach the controls' watchers as they go.
    for (QObject* o : bloqueados) o->blockSignals(false);
}

// ---- signals

void AlCambiar(QLineEdit* campo, std::function<void()> manejador) {
    QObject::connect(campo, &QLineEdit::textChanged, campo, [campo, manejador = std::move(manejador)] {
        if (!EventosSilenciados(campo)) Proteger(manejador);
    });
}

namespace {

// The button whose mouse press is taking the focus out of `combo` right now, if any: a number typed in
// a list is taken as the list's choice as the focus leaves it.
QPointer<QAbstractButton> botonPulsado;
QPointer<QComboBox> comboDejado;

class SalidaDeLista;
// The list holding a choice taken while its window lost the activation, until the clerk leaves it.
QPointer<SalidaDeLista> eleccionPendiente;

// Notes the press that takes the focus out of a list towards a button, for the Click it raises. The
// filter lives as long as its list, which may be half destroyed when its box loses the focus as it
// goes: the list is found through Qt's type information, never through a kept pointer, so a list being
// destroyed (no longer a QComboBox) is never read.
//
// A list's own text box takes what was typed as the list's choice whenever it loses the focus, also when
// the window only loses the activation (another program, or a box, comes over it). That is not the
// clerk leaving the list: the Click waits until he does (to another control, or by a click of a button
// of the window), so that no question comes up over a window the clerk has not finished with.
class SalidaDeLista : public QObject {
public:
    static constexpr const char* Nombre = "_vexa_salida_lista";
    explicit SalidaDeLista(QComboBox* combo) : QObject(combo), caja_(combo->lineEdit()) {
        setObjectName(Nombre);
        combo->installEventFilter(this);
        if (QLineEdit* caja = combo->lineEdit()) caja->installEventFilter(this);
    }
    static SalidaDeLista* De(QComboBox* combo) {
        return static_cast<SalidaDeLista*>(combo->findChild<QObject*>(Nombre, Qt::FindDirectChildrenOnly));
    }

    // A change of the list's choice: true when it is to wait for the clerk to leave the list, with
    // `aplazado` run then; otherwise a choice that waited is dropped (this one replaces it).
    bool Aplazar(std::function<void()> aplazado) {
        if (!desactivando_) {
            Descartar();
            return false;
        }
        pendientes_.push_back(std::move(aplazado));
        eleccionPendiente = this;
        return true;
    }

    // A click of `origen` (a button, or a toolbar's action) in `ventana` that came without the list
    // being left (the focus moved while the window was inactive, a key of the button, a tool button,
    // which takes no focus): the waiting Click runs first, unless `origen` causes no validation.
    // False when it refused the choice (it put the focus on another control of the window).
    bool AntesDelClic(const QObject* origen, QWidget* ventana) {
        auto* combo = qobject_cast<QComboBox*>(parent());
        if (!combo || !ventana || combo->window() != ventana) return true;
        const QVariant causa = origen->property("CausesValidation");
        if (causa.isValid() && !causa.toBool()) {
            Descartar();
            return true;
        }
        const QPointer<QWidget> antes = ventana->focusWidget();
        if (!Soltar()) return true;
        const QWidget* foco = ventana->focusWidget();
        return !foco || foco == antes || foco == origen || foco->window() != ventana;
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::FocusOut) return false;
        auto* combo = qobject_cast<QComboBox*>(parent());
        if (!combo || (o != combo && o != caja_)) return false;
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        if (razon == Qt::PopupFocusReason) return false;
        if (razon == Qt::ActiveWindowFocusReason) {
            // Only for the focus change under way.
            desactivando_ = true;
            QMetaObject::invokeMethod(
                this, [this] { desactivando_ = false; }, Qt::QueuedConnection);
            return false;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            b && razon == Qt::MouseFocusReason) {
            botonPulsado = b;
            comboDejado = combo;
            // Only for the focus change under way.
            QMetaObject::invokeMethod(
                combo,
                [] {
                    botonPulsado = nullptr;
                    comboDejado = nullptr;
                },
                Qt::QueuedConnection);
        }
        // The clerk leaves the list: a choice that waited is his now, as if taken at this leave.
        Soltar();
        return false;
    }

private:
    void Descartar() {
        pendientes_.clear();
        if (eleccionPendiente == this) eleccionPendiente = nullptr;
    }
    // Runs what waited; false when nothing did.
    bool Soltar() {
        if (pendientes_.empty()) return false;
        const auto pendientes = std::move(pendientes_);
        Descartar();
        const QPointer<QObject> vivo(this);
        for (const auto& p : pendientes) {
            p();
            if (!vivo) break;
        }
        return true;
    }

    // The list's own text box when the filter was installed (compared, never read).
    const QObject* caja_;
    bool desactivando_ = false;
    std::vector<std::function<void()>> pendientes_;
};

// Keeps the mouse away from a button until it is removed.
class SinRaton : public QObject {
public:
    explicit SinRaton(QAbstractButton* b) : QObject(b) { b->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
               e->type() == QEvent::MouseButtonDblClick;
    }
};

// The Click of a list whose choice changed as the focus leaves it (or while it holds it).
void ListaElegida(QComboBox* combo, const std::function<void()>& manejador) {
    QPointer<QAbstractButton> boton = comboDejado == combo ? botonPulsado : nullptr;
    if (!boton) {
        Proteger(manejador);
        return;
    }
    // The list was left by pressing a button. A box the handler shows would take the press's
    // release and the click would be lost, to be made again (and the question asked again):
    // the press is held back, the handler runs once it is over, and the button is clicked
    // once if the handler left the focus on it; a refusal puts the focus elsewhere and stops
    // it. A button that causes no validation (a "Cancelar") is clicked without the handler.
    botonPulsado = nullptr;
    auto* retenido = new SinRaton(boton);
    QMetaObject::invokeMethod(
        boton,
        [combo = QPointer<QComboBox>(combo), boton, retenido, manejador] {
            const QVariant causa = boton->property("CausesValidation");
            if (combo && (!causa.isValid() || causa.toBool()) && !EventosSilenciados(combo))
                Proteger(manejador);
            if (!boton) return;
            delete retenido;
            // Stopped only when the handler put the focus on another control of the button's
            // window (a refusal does). A box it showed is a child of that window: its own button
            // became the window's focus and, the box gone, the window holds none until the
            // window manager hands it back; neither is a refusal.
            const QWidget* foco = boton->window()->focusWidget();
            const bool rechazo = foco && foco != boton && foco->window() == boton->window();
            if (!rechazo && boton->isVisible() && boton->isEnabled()) boton->click();
        },
        Qt::QueuedConnection);
}

}  // namespace

void AlHacerClic(QComboBox* combo, std::function<void()> manejador) {
    if (!SalidaDeLista::De(combo)) new SalidaDeLista(combo);
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                     [combo, manejador = std::move(manejador)] {
                         if (EventosSilenciados(combo)) return;
                         SalidaDeLista* salida = SalidaDeLista::De(combo);
                         if (salida && salida->Aplazar([combo, manejador] {
                                 if (!EventosSilenciados(combo)) ListaElegida(combo, manejador);
                             }))
                             return;
                         ListaElegida(combo, manejador);
                     });
}

namespace {

// What a click of `origen` in `ventana` waits for. A quick click comes before the leave of the field
// it took the focus from: that leave runs first, and a value it refuses keeps the focus there and stops
// the click, so the refusal is told once. Likewise a list's choice taken while the window was
// inactive, whose leave was never seen. False when a refusal stops the click.
// An item typed in a list that still holds the focus: a shortcut never leaves the list, so the item is
// taken first, as leaving the list takes it; an action that causes no validation leaves it as typed.
// False when the list's Click refused it (it put the focus on another control of the window).
bool TomarLoTecleado(const QObject* origen, QWidget* ventana) {
    QWidget* foco = ventana ? ventana->focusWidget() : nullptr;
    auto* combo = qobject_cast<QComboBox*>(foco);
    if (!combo && foco) combo = qobject_cast<QComboBox*>(foco->parentWidget());
    QLineEdit* caja = combo ? combo->lineEdit() : nullptr;
    if (!caja || caja->text().isEmpty() || combo->itemText(combo->currentIndex()) == caja->text())
        return true;
    const QVariant causa = origen->property("CausesValidation");
    if (causa.isValid() && !causa.toBool()) return true;
    emit caja->editingFinished();
    const QWidget* ahora = ventana->focusWidget();
    return !ahora || ahora == foco || ahora == origen || ahora->window() != ventana;
}

bool TomarLoPendiente(const QObject* origen, QWidget* ventana) {
    if (validacionPendiente && !validacionPendiente->TrasPerderFoco(origen)) return false;
    if (!TomarLoTecleado(origen, ventana)) return false;
    return !eleccionPendiente || eleccionPendiente->AntesDelClic(origen, ventana);
}

// The window an action works in: that of a widget showing it (its tool bar, its tool button).
QWidget* VentanaDe(const QAction* accion) {
    for (QObject* o : accion->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o)) return w->window();
    auto* w = qobject_cast<QWidget*>(accion->parent());
    return w ? w->window() : nullptr;
}

}  // namespace

void AlHacerClic(QAction* accion, std::function<void()> manejador, QObject* contexto) {
    QObject::connect(accion, &QAction::triggered, contexto ? contexto : accion,
                     [accion, manejador = std::move(manejador)] {
                         QWidget* ventana = VentanaDe(accion);
                         if (ventana && EventosSilenciados(ventana)) return;
                         if (!TomarLoPendiente(accion, ventana)) return;
                         Proteger(manejador);
                     });
}

void AlHacerClic(QAbstractButton* boton, std::function<void()> manejador) {
    auto llamar = [boton, manejador = std::move(manejador)] {
        if (EventosSilenciados(boton)) return;
        if (!TomarLoPendiente(boton, boton->window())) return;
        Proteger(manejador);
    };
    if (auto* casilla = qobject_cast<QCheckBox*>(boton)) {
        QObject::connect(casilla, &QCheckBox::stateChanged, casilla, llamar);
    } else if (qobject_cast<QRadioButton*>(boton)) {
        QObject::connect(boton, &QAbstractButton::toggled, boton, [llamar](bool marcado) {
            if (marcado) llamar();
        });
    } else if (boton->isCheckable()) {
        QObject::connect(boton, &QAbstractButton::toggled, boton, llamar);
    } else {
        QObject::connect(boton, &QAbstractButton::clicked, boton, llamar);
    }
}

// ---- focus and keys

void AlRecibirFoco(QWidget* campo, std::function<void()> manejador) {
    FiltroCampo::De(campo).recibir.push_back(std::move(manejador));
}

void AlPerderFoco(QWidget* campo, std::function<void()> manejador) {
    FiltroCampo::De(campo).perder.push_back(std::move(manejador));
}

void AlValidar(QWidget* campo, std::function<bool()> manejador) {
    FiltroCampo::De(campo).validar.push_back(std::move(manejador));
}

void AlPulsarTecla(QWidget* campo, std::function<void(int& KeyAscii)> manejador) {
    FiltroCampo::De(campo).teclas.push_back(std::move(manejador));
}

QKeyCombination TeclaEnCurso() {
    return teclaEnCurso;
}

void EnterPasaA(QWidget* desde, QWidget* hacia) {
    QPointer<QWidget> destino(hacia);
    AlPulsarTecla(desde, [destino](int& k) {
        if (k == 13 && destino) destino->setFocus(Qt::TabFocusReason);
    });
}

void CadenaDeFoco(std::initializer_list<QWidget*> campos) {
    QWidget* anterior = nullptr;
    for (QWidget* c : campos) {
        if (anterior) EnterPasaA(anterior, c);
        anterior = c;
    }
}

void SeleccionarAlEntrar(QLineEdit* campo) {
    AlRecibirFoco(campo, [campo] { campo->selectAll(); });
}

namespace {

// An open list is a window of its own: the shortcuts of the window under it never see its keys.
class AtajoSobreLista : public QObject {
public:
    static constexpr const char* Nombre = "_vexa_atajo_lista";
    explicit AtajoSobreLista(QComboBox* combo) : QObject(combo) {
        setObjectName(Nombre);
        combo->view()->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* combo = qobject_cast<QComboBox*>(parent());
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!combo || o != combo->view() || !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QKeySequence tecla(k->keyCombination());
        for (QAction* a : combo->window()->findChildren<QAction*>()) {
            if (!a->isEnabled() || a->shortcut() != tecla) continue;
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(combo->view(), &enter);
            combo->hidePopup();
            QPointer<QAction> accion(a);
            if (accion && accion->isEnabled()) accion->trigger();
            return true;
        }
        return false;
    }
};

}  // namespace

void AtajosConListaAbierta(QWidget& ventana) {
    for (QComboBox* combo : ventana.findChildren<QComboBox*>())
        if (!combo->findChild<QObject*>(AtajoSobreLista::Nombre, Qt::FindDirectChildrenOnly))
            new AtajoSobreLista(combo);
}

int KeyAsciiDe(int tecla, int modificadores, std::string_view textoUtf8) {
    switch (tecla) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
            return (modificadores & Qt::ShiftModifier) ? 0 : 9;
        case Qt::Key_Backspace:
            return 8;
        default:
            break;
    }
    if ((modificadores & Qt::ControlModifier) && !(modificadores & Qt::AltModifier) && tecla >= Qt::Key_A &&
        tecla <= Qt::Key_Z)
        return tecla - Qt::Key_A + 1;
    if (textoUtf8.empty()) return 0;
    unsigned char primero = static_cast<unsigned char>(textoUtf8[0]);
    if (primero < 0x20 || primero == 0x7f) return 0;
    return vb::Asc(textoUtf8);
}

// ---- combo lists

void AnadirElemento(QComboBox* combo, std::string_view texto, long itemData) {
    SilenciarEventos s(combo);
    bool ninguno = combo->currentIndex() < 0;
    QString escrito = combo->isEditable() ? combo->currentText() : QString();
    combo->addItem(QTexto(texto), QVariant::fromValue<qlonglong>(itemData));
    if (ninguno && combo->currentIndex() >= 0) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(escrito);
    }
}

void VaciarCombo(QComboBox* combo) {
    SilenciarEventos s(combo);
    combo->clear();
}

long ItemData(const QComboBox* combo, int indice) {
    return static_cast<long>(combo->itemData(indice).toLongLong());
}

int ListIndex(const QComboBox* combo) {
    return combo->currentIndex();
}

void ListIndex(QComboBox* combo, int indice) {
    combo->setCurrentIndex(indice);
}

}  // namespace ventanas
