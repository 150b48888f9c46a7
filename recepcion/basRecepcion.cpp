/*
 * Holds the one definition of each variable and hook the reception windows share; the hooks start
 * empty and callable only once something installs them.
 */
#include "recepcion/basRecepcion.h"

namespace vexa {

std::string ModoGestionRecepcion;
double IdEntregaActual = 0;
std::optional<std::vector<CultivadorEntrega>> CultivadoresEntrega;
bool CultivadoresEntregaModificados = false;
double IdSeleccionado = 0;
double IdAutorizadoSeleccionado = 0;
std::function<AccionTrasGuardar()> RegistrarCultivadorSinSolicitud;
std::function<void(double idEntrega)> ImprimirDocumentoControl;
std::function<void()> MostrarCultivadoresAEntrega;

}  // namespace vexa
