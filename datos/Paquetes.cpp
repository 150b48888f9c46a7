#include "datos/Paquetes.h"

#include "vb/Formato.h"

namespace vexadat {

std::string Paquetes::NumeroPaquete() const {
    return vb::Format(vb::Variant(Leer<std::int32_t>("Numero_Paquete")), "00000");
}

void Paquetes::NumeroPaquete(const std::string& valor) {
    const std::int32_t numero = vb::CLng(vb::Variant(valor));
    AsignarValorCampo("Numero_Paquete", vb::Variant(numero));
}

bool Paquetes::EsValido() {
    if (!TextoRequerido("Tipo_Paquete", "Tipo paquete")) return false;
    // A bag without a number fails here with error 94, which Añadir and Actualizar pass on.
    if (!EsNumerico(vb::CStr(ObtenerValorCampo("Numero_Paquete"))))
        return Falla("Dato requerido erróneo: Número paquete.");
    return true;
}

}  // namespace vexadat
