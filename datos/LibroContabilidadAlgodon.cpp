#include "datos/LibroContabilidadAlgodon.h"

namespace vexadat {

bool LibroContabilidadAlgodon::EsValido() {
    return TextoRequerido("Numero_Hoja", "Numero Hoja") && ValorRequerido("Fecha", "Fecha Asiento") &&
           ValorRequerido("Total_Hoja_Salidas", "Total Hoja Salidas") &&
           ValorRequerido("Total_Hoja_Entradas", "Total Hoja Entradas");
}

}  // namespace vexadat
