#pragma once
// Opening the exchange windows from the main menu, and what their lists remember for the whole run.
// The package window and the day close window open without waiting and are single: choosing the
// entry again brings the open one forward.
#include <string>

#include "shell/frmBuscar.h"

namespace vexa {

class frmCierreDelDia;
class frmPaquetes;

struct ListasIntercambio {
    std::string ordenCierres;  // the day close list's ORDER BY
    BusquedaRecordada busquedaCierres;
    std::string ordenPaquetes;  // the package list's ORDER BY
    BusquedaRecordada busquedaPaquetes;
};
extern ListasIntercambio RecordadoIntercambio;
// Everything forgotten, as at start-up (test fixtures call it).
void OlvidarListasIntercambio();

// The day close window, shown without waiting; nullptr when the user may not use it.
frmCierreDelDia* MostrarCierreDelDia();
// The package window in export (tipo 1) or import (tipo 0) mode, shown without waiting; nullptr when
// the user may not use it. An open window keeps the mode it was loaded with.
frmPaquetes* MostrarPaquetes(int tipo);
// The open windows (nullptr when closed).
frmCierreDelDia* VentanaCierreDelDia();
frmPaquetes* VentanaPaquetes();

}  // namespace vexa
