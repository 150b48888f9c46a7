#pragma once
// What the administration windows share: the lists' order and search kept for the whole run, the
// names of the print numbers, and the opening of each window from the main menu.
#include <string>
#include <string_view>

#include "shell/frmBuscar.h"

namespace vexa {

struct ListasAdministracion {
    std::string ordenImpresion;
    std::string ordenUsuarios;
    std::string ordenAlmacenes;
    BusquedaRecordada busquedaImpresion;
    BusquedaRecordada busquedaUsuarios;
    BusquedaRecordada busquedaAlmacenes;
    bool almacenAñadido = false;
};
extern ListasAdministracion RecordadoAdministracion;
// Everything forgotten, as at start-up (test fixtures call it).
void OlvidarListasAdministracion();

// The name a print number is shown by; empty for a number without one.
std::string DescripcionDocumento(std::string_view numero);

// Each window opened modally from the main menu; one the user may not use refuses itself as it loads.
void MostrarConfiguracionImpresion();
void MostrarMantenimientoUsuarios();
void MostrarMantenimientoAlmacenes();
void MostrarMantenimientoConfiguracion();

}  // namespace vexa
