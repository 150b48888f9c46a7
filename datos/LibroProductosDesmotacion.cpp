/*
 * Requires a product sheet's number, date, both kilo totals and its signer, in that order, so the
 * first one missing ends the check.
 */
#include "datos/LibroProductosDesmotacion.h"

namespace vexadat {

bool LibroProductosDesmotacion::EsValido() {
    return TextoRequerido("Numero_Hoja", "Numero Hoja") && ValorRequerido("Fecha", "Fecha Asiento") &&
           ValorRequerido("Total_Hoja_Salidas", "Total Hoja Salidas") &&
           ValorRequerido("Total_Hoja_Entradas", "Total Hoja Entradas") &&
           ValorRequerido("Id_Personal_Desmotadora", "Tercero Personal Desmotadora");
}

}  // namespace vexadat
