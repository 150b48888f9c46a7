#pragma once
// Base classes of the program's windows. Conventions every window follows:
//  - the class is named as the window (frmLogon), derives from Ventana (VentanaPrincipal for the
//    main window), and its layout lives in a Designer file beside it (frmLogon.ui);
//  - its controls are members with the original names (txtUsuario, cmdAceptar) and the same
//    objectName, so scripts and tests find them;
//  - handlers are methods named control_event (cmdAceptar_Click, txtUsuario_KeyPress) and the form's
//    events are the virtual Form_* methods below, raised in the original order:
//    Form_Load (once, before the window is first shown) -> Form_Activate (once shown, and again each
//    time it becomes the active window of the program after another window of ours was) ->
//    Form_QueryUnload(Cancel, UnloadMode) -> Form_Unload(Cancel) when it closes; a Cancel left true
//    keeps it open;
//  - modal windows are shown through the UI service (ShowModal), so tests drive them; Unload() of a
//    modal window ends its modal showing, Hide() ends it without unloading;
//  - every way the user leaves a window (its back arrow or Cancel button, Esc, the close box,
//    Alt+F4) is one: Salir(), the unload sequence with vbFormControlMenu, which first asks the
//    window's question (PreguntaAlSalir) when something shown was changed; an edit frame's own
//    cancel asks the same question (DescartarCambios) before it drops what was typed;
//  - a window is unloaded, then destroyed: its destructor stops every handler installed on it
//    before any of it goes (a window destroyed while loaded gets no unload events).
#include <QAbstractButton>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ventanas {

// UnloadMode of Form_QueryUnload.
enum ModoDescarga : int {
    vbFormControlMenu = 0,  // the window's close box
    vbFormCode = 1,         // Unload by code
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormMDIForm = 4,
    vbFormOwner = 5,
};

// The forms runtime's part shared by dialogs and the main window.
class Formulario {
public:
    virtual ~Formulario();

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(bool& Cancel, int UnloadMode) {}
    virtual void Form_Unload(bool& Cancel) {}

    // Raises Form_Load unless the window is loaded already. A window that told the user of a failure
    // while it loaded (NotarFalloInformado) is unloaded again: what it could not read would show as
    // empty boxes and lists, and saving from it would write those blanks back.
    void Load();
    // Raises Form_QueryUnload (vbFormCode) and Form_Unload, then closes the window. False when a
    // handler cancelled (the window stays as it was). A window not loaded is only hidden.
    bool Unload();
    bool Cargada() const { return cargada_; }

    // Raised by the runtime when the window becomes the active one of the program: Form_Activate
    // unless it is already active; the form active before gets Form_Deactivate.
    void Activar();
    // The form that was activated last and is still loaded (nullptr when none).
    static Formulario* Activo();
    // Every loaded form, in loading order (the original's Forms collection).
    static const std::vector<Formulario*>& Cargados();

    virtual QWidget& Widget() = 0;

protected:
    // Closes the widget itself (no events).
    virtual void CerrarWidget() = 0;
    // Asked first when the user leaves the window (vbFormControlMenu); false keeps it as it is.
    virtual bool ConsentirSalida() { return true; }
    // The unload sequence for any cause; true when the window is gone.
    bool Descargar(int modo);
    bool Descargando() const { return descargando_; }
    // The window stopped being the active one (hidden, or another window of ours took over).
    void Desactivar();
    // True for a window that stays open when a failure was told while it loaded (see Load).
    virtual bool SeQuedaSiFallaLaCarga() const { return false; }

private:
    bool cargada_ = false;
    bool activa_ = false;
    bool descargando_ = false;
};

// Told by the program's error reporting each time a failure reaches the user.
void NotarFalloInformado();

class Ventana : public QDialog, public Formulario {
    Q_OBJECT
public:
    explicit Ventana(QWidget* padre = nullptr);
    ~Ventana() override;

    // Shown without waiting (loaded first).
    void Show();
    // Shown modally through the UI service; returns when the window unloaded or hid itself.
    int ShowModal();
    // Hides the window; a modal showing ends, the window stays loaded.
    void Hide();
    // Esc clicks this button (the original's Cancel button; an open edit frame's cancel or close).
    // With none, Esc leaves the window as its close box does; with one hidden or disabled (the
    // window offers no way back for now), Esc does nothing. A toolbar's button is given by its action.
    void FijarBotonCancelar(QAbstractButton* boton) { botonCancelar_ = boton; }
    void FijarAccionCancelar(QAction* accion);
    // True while Esc is clicking that button, so its action can tell the key from a click (a picker's
    // back arrow chooses on a click and leaves choosing nothing on Esc).
    bool CancelandoConEsc() const { return cancelandoConEsc_; }
    // The user leaves the window (see above); false when it stays, with everything as it was.
    bool Salir();
    // Something shown (a box's text, a list's choice, a tick) differs from what the window showed
    // when it was shown after loading.
    virtual bool HayCambios() const;
    // What the window shows now counts as unchanged (on showing it, and when an edit frame has been
    // opened and filled).
    void SinCambios();
    // The same for these controls alone: what they show now came from a change already stored (a
    // count, a total), which is no typing; what was typed elsewhere still counts.
    void SinCambios(std::initializer_list<QWidget*> controles);
    // What `control` showed at the last SinCambios; nothing when it was not taken.
    std::optional<QString> ValorSinCambios(const QWidget* control) const;
    // Enter in a field clicks this button (the original's Default button); with none, Enter in a
    // field does nothing. A button made default in Designer counts as well. Enter on a focused
    // button clicks that button.
    void FijarBotonDefecto(QPushButton* boton);

    QWidget& Widget() override { return *this; }

    // accept(), reject() and done() go through the unload sequence.
    void done(int resultado) override;

protected:
    // The question asked before the user leaves the window with changes: Yes leaves, No (the default)
    // keeps the window and what was typed. Empty (the default): the window is left without one.
    virtual std::string PreguntaAlSalir() const { return {}; }
    // The question every way out asks, for a cancel that drops an edit without leaving the window:
    // true when nothing shown was changed, the window has no question, or the user answered Yes.
    bool DescartarCambios();

    void CerrarWidget() override;
    bool ConsentirSalida() override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void PrepararBotones();
    QPointer<QAbstractButton> botonCancelar_;
    QPointer<QPushButton> botonDefecto_;
    bool cerrando_ = false;
    bool cancelandoConEsc_ = false;
    // The value of each control when the window was shown (HayCambios).
    std::vector<std::pair<QPointer<QWidget>, QString>> foto_;
    bool conFoto_ = false;
};

// A window of class V made, loaded and shown modally until it closes; one whose Form_Load refused to
// load it (a right the user lacks) is not shown.
template <class V>
void MostrarModal() {
    V ventana;
    ventana.Load();
    if (ventana.Cargada()) ventana.ShowModal();
}

class VentanaPrincipal : public QMainWindow, public Formulario {
    Q_OBJECT
public:
    explicit VentanaPrincipal(QWidget* padre = nullptr);
    ~VentanaPrincipal() override;

    void Show();
    QWidget& Widget() override { return *this; }

protected:
    // The program's only way on: it stays with what it could read.
    bool SeQuedaSiFallaLaCarga() const override { return true; }
    void CerrarWidget() override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool cerrando_ = false;
};

}  // namespace ventanas
