#pragma once
// The original controls' events on Qt widgets, mapped in one place. Every handler installed here
// runs protected (an error it lets out goes to UI().ErrorNoAtendido) and is skipped while a
// SilenciarEventos guard for its widget lives.
//
//  Change (text box)      AlCambiar: every change of the text, also one made by code.
//  Click (combo)          AlHacerClic: a selection by the user or by code setting the index;
//                         fills through AnadirElemento/VaciarCombo never raise it. A number typed
//                         in the list counts when the clerk leaves the list, not when the window
//                         only loses the activation.
//  Click (check, option)  AlHacerClic: the value changed, by the user or by code (an option button
//                         only when it becomes selected); a push button when clicked.
//  ButtonClick (toolbar)  AlHacerClic: the action triggered (its tool button, its shortcut, code).
//                         Like a push button's click, it first takes what waits: the leave of the
//                         field the focus left, and a list's choice taken while the window was
//                         inactive; an action whose property "CausesValidation" is false drops it.
//  GotFocus               AlRecibirFoco.
//  LostFocus / Validate   AlPerderFoco / AlValidar: run once the focus change has completed, so the
//                         handler may show a message and put the focus back; never re-entered while
//                         it runs, and not raised when the window itself loses activation (a message
//                         box coming up) or closes.
//  KeyPress               AlPulsarTecla: the key as the original's KeyAscii (13 Enter, 27 Esc, 9 Tab,
//                         8 Backspace, 1..26 Ctrl+letter, else the character's Windows-1252 code);
//                         set it to 0 to drop the key, or to another code to type that character.
//                         When the handler moved the focus, the key is dropped.
#include <QtCore/qnamespace.h>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

class QAbstractButton;
class QAction;
class QComboBox;
class QObject;
class QLineEdit;
class QWidget;

namespace ventanas {

void AlCambiar(QLineEdit* campo, std::function<void()> manejador);
void AlHacerClic(QComboBox* combo, std::function<void()> manejador);
void AlHacerClic(QAbstractButton* boton, std::function<void()> manejador);
// `contexto`, when given, ends the connection as it goes (the object the handler works on).
void AlHacerClic(QAction* accion, std::function<void()> manejador, QObject* contexto = nullptr);
void AlRecibirFoco(QWidget* campo, std::function<void()> manejador);
void AlPerderFoco(QWidget* campo, std::function<void()> manejador);
// `manejador` returns false to keep the focus in the field (the original's Cancel = True). A field
// whose property "CausesValidation" is false does not make the field it receives focus from validate.
void AlValidar(QWidget* campo, std::function<bool()> manejador);
void AlPulsarTecla(QWidget* campo, std::function<void(int& KeyAscii)> manejador);
// The key (and its modifiers) whose KeyPress the handlers are running for; Qt::Key_unknown outside one. Keys
// the original gave one code are told apart by it: Tab and Ctrl+I both give 9, Backspace and Ctrl+H 8.
QKeyCombination TeclaEnCurso();

// Enter in `desde` moves the focus to `hacia`. Tab is left to the window's focus chain, so it visits
// the boxes as they stand on the window, including those the Enter chain leaves out.
void EnterPasaA(QWidget* desde, QWidget* hacia);
// Enter moves along the chain, field by field (Tab keeps to the window's order).
void CadenaDeFoco(std::initializer_list<QWidget*> campos);
// The whole text is selected when the field gets the focus.
void SeleccionarAlEntrar(QLineEdit* campo);

// The window's shortcuts also answer while one of its lists is dropped open: the item the clerk
// marked in it is taken first, as Enter takes it. Every window's lists get it as the window loads.
void AtajosConListaAbierta(QWidget& ventana);

// While it lives, the handlers installed above do not run for `widget` (fills and changes by code
// that a window says must not raise them). Guards nest.
class SilenciarEventos {
public:
    explicit SilenciarEventos(QWidget* widget);
    ~SilenciarEventos();
    SilenciarEventos(const SilenciarEventos&) = delete;
    SilenciarEventos& operator=(const SilenciarEventos&) = delete;

private:
    QWidget* widget_;
};
// Also true for every control of a window whose handlers are stopped (DetenerManejadores).
bool EventosSilenciados(const QWidget* widget);

// Stops for good every handler installed above on the window's controls, then hides the window with
// the signals of its controls blocked, so the focus leaving it raises nothing. Windows call it first
// thing when they are destroyed: a handler never runs on a window partly gone.
void DetenerManejadores(QWidget* ventana);

// Combo lists as the original's: adding an item or clearing never raises Click and never selects an
// item by itself (Qt selects the first item added to an empty combo; the original left none).
void AnadirElemento(QComboBox* combo, std::string_view texto, long itemData = 0);
void VaciarCombo(QComboBox* combo);
long ItemData(const QComboBox* combo, int indice);
// ListIndex: -1 when none. Setting it raises Click when it changes.
int ListIndex(const QComboBox* combo);
void ListIndex(QComboBox* combo, int indice);

// KeyAscii of a key event, 0 for keys that raise no KeyPress (arrows, function keys).
int KeyAsciiDe(int tecla, int modificadores, std::string_view textoUtf8);

}  // namespace ventanas
