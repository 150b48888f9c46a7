#pragma once
// One bale of fibre or high-impurity fibre in the stock of ginning products: its code, product and
// origin, the kilos with which it entered and left, and whether it has left.
#include "datos/ClaseTabla.h"

namespace vexadat {

class StockBalas : public ClaseTabla {
public:
    StockBalas() : ClaseTabla("Stock_Balas", Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::EjecutarSQL;
    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, NumeroBala, "Numero_Bala")
    VEXA_PROPIEDAD(bool, Salida, "Salida")
    VEXA_PROPIEDAD(std::string, Tipo, "Tipo")
    VEXA_PROPIEDAD(std::string, Origen, "Origen")
    VEXA_PROPIEDAD(double, PesoEntrada, "Peso_Entrada")
    VEXA_PROPIEDAD(double, PesoSalida, "Peso_Salida")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;

    // The row held as a bale in stock leaves it, whether it entered or came back by the return of its
    // exit (MENOS SALIDA): in, the kilos it came in with as its entry weight, and no exit weight (0,
    // the one form every path stores). The products editor and the products package both set it here.
    void EnStock(double pesoEntrada) {
        Salida(false);
        PesoEntrada(pesoEntrada);
        PesoSalida(0);
    }
};

}  // namespace vexadat
