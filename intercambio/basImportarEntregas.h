#pragma once
// Import of deliveries (FC records, each followed by the FP records of its growers): each delivery is
// checked with all its growers before anything is written, then stored whole with the parties it
// names that are not on file yet, or not at all.
#include <optional>
#include <string>

#include "datos/CaminoSalida.h"
#include "datos/Entregas.h"
#include "intercambio/basImportarRegistros.h"

namespace vexa {

// One FC line of a deliveries package (20) with the FP lines that follow it; a line of another length
// raises error 1.
bool ImportarEntrega(const std::string& linea, FicheroImportacion& fichero);

// The way out of a delivery of a package that no register sheet can take because its day is closed or
// the raw-cotton book already has a sheet of its day or later, as the books stand now: the closes
// undone, the books' sheets from its day on deleted, the package imported again, the sheets and closes
// made again; the authority alone when its number cannot follow its centre's run with its day.
vexadat::CaminoSalida CaminoEntregaImportada(const vexadat::CabidaEntrega& c, const std::string& centro);
// The same for the delivery of that centre, number ("000000") and day, read now.
vexadat::CaminoSalida CaminoEntregaImportada(const std::string& centro, const std::string& numero,
                                             vb::Fecha dia);

// The grower's single-payment application number when he is among the applicants.
std::optional<std::string> SolicitudDelCultivador(const std::string& cifNif);
// Whether a grower of that community is recorded without application: one of the home region ("01")
// when he is not among the applicants, one of any other region always.
bool CultivadorSinSolicitud(const std::string& cifNif, const std::string& comunidad);
// The grower's declaration (letter "82") for the delivery, with its two status lines: a row of
// Cultivadores_Sin_Solicitud signed, as the reception editor signs it, by the grower's authorised
// person `idFirmante` (0: none, and the grower signs), dated today, whose reference is taken inside
// the caller's write transaction and is never given again.
void AñadirSinSolicitud(double idEntrega, double idCultivador, const std::string& cifNif, bool local,
                        double idFirmante);

}  // namespace vexa
