#pragma once
// Opening the exchange windows from the main menu.
// The package window and the day close window open without waiting and are single: choosing the
// entry again brings the open one forward.
namespace vexa {

class frmCierreDelDia;
class frmPaquetes;

// The day close window, shown without waiting; nullptr when the user may not use it.
frmCierreDelDia* MostrarCierreDelDia();
// The package window in export (tipo 1) or import (tipo 0) mode, shown without waiting; nullptr when
// the user may not use it. An open window keeps the mode it was loaded with.
frmPaquetes* MostrarPaquetes(int tipo);
// The open windows (nullptr when closed).
frmCierreDelDia* VentanaCierreDelDia();
frmPaquetes* VentanaPaquetes();

}  // namespace vexa
