#pragma once
// The day's deliveries for the quality controller: one row per grower of each delivery of a date,
// written as a workbook with a header row of the column names.
#include <array>
#include <string>
#include <vector>

#include "vb/Fecha.h"
#include "vb/Variant.h"

namespace vexa {

// Column names of the header row, in column order.
extern const std::array<const char*, 9> ColumnasExportacionEntregas;
// One grower row, in column order: texts, and the grower's net kilos as a number (column G).
using FilaExportacionEntregas = std::array<vb::Variant, 9>;

// The grower rows of the deliveries received on `dia`, in the order `orden` (the delivery list's
// ORDER BY; empty: by document number).
std::vector<FilaExportacionEntregas> LeerEntregasFecha(vb::Fecha dia, const std::string& orden);
// Writes the workbook at `ruta`, replacing a file there; raises a runtime error when it cannot.
void EscribirEntregasFecha(const std::string& ruta, const std::vector<FilaExportacionEntregas>& filas);

}  // namespace vexa
