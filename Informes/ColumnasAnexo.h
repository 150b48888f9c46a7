#pragma once
// The ruled columns of the register and book annexes: many narrow columns in small print, captions
// on as many lines as their box holds.
#include <string>
#include <vector>

#include "informes/Informe.h"

namespace vexarep {

struct ColumnaAnexo {
    std::string rotulo, campo;
    double ancho;
    informes::Alineacion alineacion;
    informes::Campo** destino;
};

// Framed captions lblColumna1... at `yRotulo` in `cabecera`, one field per column in the report's
// Detail (`alto` twips, fields in `puntos`-point print) with rules between the columns (linColumna1...)
// and under the line (linDetalle). The Detail advances one record per band.
void ColumnasEstrechas(informes::Informe& informe, informes::Seccion& cabecera, double yRotulo,
                       double altoRotulo, double puntos, const std::vector<ColumnaAnexo>& columnas,
                       double alto = 300);

}  // namespace vexarep
