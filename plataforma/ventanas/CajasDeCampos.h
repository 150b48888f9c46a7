#pragma once
// Boxes that store what is typed in them. A window's layout names the stored field of such a box in
// its dynamic property "campo" ("Entregas.Procedencia"): one-line boxes, editable combos and
// multi-line boxes alike. Formulario::Load limits every one of them before Form_Load.
#include <functional>
#include <string>
#include <vector>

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
// combo's cuts what is typed or pasted past it; a multi-line box cuts what a change adds past it.
void LimitarCajas(QWidget& ventana);
// The characters a multi-line box takes (0: no limit).
int LargoMaximo(const QWidget& cajaMultilinea);

}  // namespace ventanas
