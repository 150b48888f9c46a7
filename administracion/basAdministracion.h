#pragma once
// What the administration windows share: the names of the print numbers, and the opening of each
// window from the main menu.
#include <string>
#include <string_view>

#include "shell/frmBuscar.h"

namespace vexa {

// The name a print number is shown by; empty for a number without one.
std::string DescripcionDocumento(std::string_view numero);

// Each window opened modally from the main menu; one the user may not use refuses itself as it loads.
void MostrarConfiguracionImpresion();
void MostrarMantenimientoUsuarios();
void MostrarMantenimientoAlmacenes();
void MostrarMantenimientoConfiguracion();

}  // namespace vexa
