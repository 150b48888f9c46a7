#pragma once
// Boxes that store what is typed in them. A window's layout names the stored field of such a box in
// its dynamic property "campo" ("Entregas.Procedencia"): one-line boxes, editable combos and
// multi-line boxes alike. Formulario::Load limits every one of them before Form_Load.
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QString;
class QWidget;

namespace ventanas {

inline constexpr const char* PropiedadCampo = "campo";

// How many characters each of `columnas` of `tabla` holds, in their order (0: no limit known; none
// at all when they cannot be read).
using LargosDeCampos =
    std::function<std::vector<long>(const std::string& tabla, const std::vector<std::string>& columnas)>;
// Whoever holds the database gives the fields' widths; none registered (an empty function): every box
// keeps the limit of its layout.
void RegistrarLargosDeCampos(LargosDeCampos largos);

// Every box of `ventana` that names its field takes at most what the field holds: the field's width
// caps the limit its layout gives (a narrower one, a code's own form, stays). A one-line box or a
// combo's stops what is typed past it and refuses whole, telling the clerk, whatever else would not fit
// (a paste by any way, an insert by code, a drop); what the window's code sets is cut to it silently. A
// multi-line box cuts what a change adds past it.
void LimitarCajas(QWidget& ventana);
// The characters a box takes: a one-line box's or a combo's limit (32767, Qt's most, when it has none),
// a multi-line box's (0: no limit).
int LargoMaximo(const QWidget& caja);
// Puts `texto` where a one-line box's cursor is as a key typed there would: past the box's limit it is
// simply stopped.
void TeclearEnCaja(QLineEdit& caja, const QString& texto);

// The name the clerk reads beside a box: its buddy label, else the label before it in its layout or on
// its line, without mnemonic marks or colon; empty when there is none.
std::string EtiquetaDeCaja(const QWidget& caja);
// A record's refusal of a stored text names the field by its column's words ("El dato E Mail Paquetes
// lleva ..."). Where a box of the active window shows that field, `mensaje` is rewritten to name the
// box by its label and the box is given; null (the message as it was) otherwise.
QWidget* CajaDelDatoRechazado(std::string& mensaje);
// Puts the focus in a refused box with its text selected, and again once the handler that refused has
// returned, so that where the handler leaves the focus afterwards does not take it away.
void EnfocarCajaRechazada(QWidget* caja);
// Every message box goes through here: `decir` shows `texto`, a refused stored text named by its box's
// label, and the focus goes to that box.
int DecirNombrandoLaCaja(const std::string& texto, const std::function<int(const std::string&)>& decir);

}  // namespace ventanas
