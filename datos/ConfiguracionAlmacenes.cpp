#include "datos/ConfiguracionAlmacenes.h"

#include "datos/basFunciones.h"
#include "vb/Conversion.h"

namespace vexadat {

bool ConfiguracionAlmacenes::EsValido() {
    if (!TextoRequerido("Codigo_Almacen", "Código Almacén") ||
        !TextoRequerido("Denominacion_Almacen", "Denominación Almacén"))
        return false;
    // A centre's municipality is one of its province's: a pair from two lists never stores another place.
    if (ado::Connection* c = Conexion()) {
        const std::string fuera =
            MunicipioFueraDeProvincia(*c, vb::Texto(ObtenerValorCampo("Codigo_Provincia")),
                                      vb::Texto(ObtenerValorCampo("Codigo_Ine_Municipio")), "Municipio");
        if (!fuera.empty()) return Falla(fuera);
    }
    return true;
}

}  // namespace vexadat
