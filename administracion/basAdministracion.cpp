/*
 * Gives administration its document titles and its entry points to four windows. Each Mostrar
 * function only names a form type and hands it to ventanas::MostrarModal, so callers need not
 * include the form headers.
 */
#include "administracion/basAdministracion.h"

#include <utility>

#include "administracion/frmConfiguracionImpresion.h"
#include "administracion/frmMantenimientoAlmacenes.h"
#include "administracion/frmMantenimientoConfiguracion.h"
#include "administracion/frmMantenimientoUsuarios.h"

namespace vexa {

// The number is matched as text, leading zero included: "05" finds its title, while "5" gives the
// empty string, as does any number not in the table.
std::string DescripcionDocumento(std::string_view numero) {
    // Built once, on the first call. The rows aren't in numeric order, so the search must remain a
    // full scan.
    static const std::pair<const char*, const char*> nombres[] = {
        {"05", "Documento de Control de Algodón Sin Desmotar"},
        {"20", "Libros Contabilidad Productos (FIBRA Y FIBRILLA)"},
        {"50", "Libros Contabilidad Productos (SEMILLAS)"},
        {"08", "Relacion Diaria de Documentos de Control"},
        {"24", "Libros de Balas"},
        {"21", "Libros Contabilidad Algodon"},
        {"81", "Listados Cultivadores"},
        {"82", "Informe de Cultivador Sin Número de Solicitud Única"},
        {"83", "Anexo Fin de Campaña"},
    };
    for (const auto& [n, nombre] : nombres)
        if (numero == n) return nombre;
    return {};
}

void MostrarMantenimientoUsuarios() {
    ventanas::MostrarModal<frmMantenimientoUsuarios>();
}

void MostrarMantenimientoConfiguracion() {
    ventanas::MostrarModal<frmMantenimientoConfiguracion>();
}

void MostrarMantenimientoAlmacenes() {
    ventanas::MostrarModal<frmMantenimientoAlmacenes>();
}

void MostrarConfiguracionImpresion() {
    ventanas::MostrarModal<frmConfiguracionImpresion>();
}

}  // namespace vexa
