#include "datos/Lotes.h"

#include "ado/Literales.h"
#include "vb/ErrorVB.h"

namespace vexadat {

bool Lotes::EsValido() {
    return TextoRequerido("Numero_Lote", "Número de Lote") &&
           TextoRequerido("Tren_Desmotado", "Tren Desmotado") && TextoRequerido("Tipo_Bala", "Tipo Bala") &&
           ValorRequerido("Fecha_Creacion", "Fecha Creación") && TextoRequerido("Peso", "Peso") &&
           TextoRequerido("Numero_Balas", "Nº de Balas");
}

void Lotes::BorrarAuxiliar(bool transaccion) {
    // The lot is found again by its key alone: lot numbers repeat across bale types, so a search by
    // number could reach another type's lot.
    std::string clausula;
    try {
        clausula = "Id = " + ado::SqlNumero(ObtenerValorCampo("Id"));
    } catch (const vb::ErrorVB& e) {
        throw vb::ErrorVB(e.numero, "BorrarAuxiliar", e.descripcion);
    }
    if (!LeerFila(clausula))
        throw vb::ErrorVB(ErrorFilaBorrada, "BorrarAuxiliar", "La fila ha sido borrada por otro proceso.");
    Borrar(transaccion);
}

}  // namespace vexadat
