#include "datos/CultivadoresSinSol.h"

namespace vexadat {

bool CultivadoresSinSol::EsValido() {
    for (const char* clave : {"Id_Tercero", "Id_Firmante", "Fecha"})
        if (ObtenerValorCampo(clave).esNull()) return false;
    return true;
}

}  // namespace vexadat
