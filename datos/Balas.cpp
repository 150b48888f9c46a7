#include "datos/Balas.h"

#include "vb/Conversion.h"

namespace vexadat {

bool Balas::EsValido() {
    if (!TextoRequerido("Numero_Bala", "Número de Bala")) return false;
    if (!TextoRequerido("Tren_Desmotado", "Tren Desmotado")) return false;
    // Only the three bale types are accepted once a type is given.
    const vb::Variant tipo = ObtenerValorCampo("Tipo_Bala");
    if (!tipo.esNull()) {
        const std::string t = vb::Texto(tipo);
        if (t != "0" && t != "1" && t != "2") return Falla("Falta dato requerido: Tipo Bala.");
    }
    return ValorRequerido("Fecha_Creacion", "Fecha de Creación");
}

}  // namespace vexadat
