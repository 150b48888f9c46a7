#pragma once
// Import of deliveries (FC records, each followed by the FP records of its growers): each delivery is
// checked with all its growers before anything is written, then stored whole with the parties it
// names that are not on file yet, or not at all.
#include <optional>
#include <string>

#include "intercambio/basImportarRegistros.h"

namespace vexa {

// One FC line of a deliveries package (20) with the FP lines that follow it; a line of another length
// raises error 1.
bool ImportarEntrega(const std::string& linea, FicheroImportacion& fichero);

// The grower's single-payment application number when he is among the applicants.
std::optional<std::string> SolicitudDelCultivador(const std::string& cifNif);
// Whether a grower of that community is recorded without application: one of the home region ("01")
// when he is not among the applicants, one of any other region always.
bool CultivadorSinSolicitud(const std::string& cifNif, const std::string& comunidad);
// The grower's declaration (letter "82") for the delivery, with its two status lines: a row of
// Cultivadores_Sin_Solicitud signed by the grower, dated today, whose reference is taken inside the
// caller's write transaction and is never given again.
void AñadirSinSolicitud(double idEntrega, double idCultivador, const std::string& cifNif, bool local);

}  // namespace vexa
