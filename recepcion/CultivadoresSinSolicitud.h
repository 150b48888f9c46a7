#pragma once
// Growers who deliver without a single-payment aid application: the record the save of a new
// delivery writes for each, its running order number, and the declaration ("82") the grower signs
// on his first delivery or whenever the user asks for it again.
#include <functional>
#include <string>

namespace vexa {

// The next order number (the letter's reference): one above the highest ever given, 1 for the first.
long SiguienteNumeroOrden();
// Writes the record of grower `idTercero` for delivery `idEntrega`, signed by `idFirmante` (the grower
// when 0), inside the caller's transaction, which also takes its order number.
void GrabarCultivadorSinSolicitud(double idTercero, double idFirmante, double idEntrega);
// Prints the grower's declaration for the delivery.
void ImprimirDeclaracionSinSolicitud(double idTercero, double idEntrega);
// The save's step for the grower IdSeleccionado of delivery IdEntregaActual: writes the record and,
// when the grower has no delivery row yet, returns for after the commit the question whether to print
// his declaration (PreguntaDeclaracionSinSolicitud) and its printing (an empty function otherwise).
std::function<void()> RegistrarCultivadorSinSolicitudEntrega();
// The question before a first delivery's declaration of the grower with that CIF/NIF is printed.
std::string PreguntaDeclaracionSinSolicitud(const std::string& cifNif);
// The editor's button: prints again each declaration of the delivery whose grower is still not an
// applicant, in their order. Says so when there is none.
void ImprimirDeclaracionesEntrega(double idEntrega);

// Gives the reception's shared actions their implementations (called once the shared objects exist).
void InstalarAccionesRecepcion();

}  // namespace vexa
