#pragma once
// Growers' contracts with the gin: number, date and contracted kilograms; the quota adds the
// kilograms of the contract's addenda.
#include "datos/ClaseTabla.h"

namespace vexadat {

class ContratosTerceros : public ClaseTabla {
public:
    ContratosTerceros()
        : ClaseTabla("ContratosTerceros", Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::EjecutarSQL;
    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::int32_t, Numero_Paquete, "Numero_Paquete")
    VEXA_PROPIEDAD(std::string, CifNif, "CifNif")
    VEXA_PROPIEDAD(std::string, Contrato, "Contrato")
    VEXA_PROPIEDAD(vb::Fecha, Fecha_Contrato, "Fecha_Contrato")
    VEXA_PROPIEDAD(double, KilosContratados, "KilosContratados")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)
    VEXA_PROPIEDAD(bool, Adenda, "Adenda")

    bool EsValido() override;

protected:
    // A contract number belongs to one contract, whoever holds it.
    void ComprobarDuplicado(ado::Connection& c) override;
    // A change keeps what it did not touch: a column stored without a value stays so.
    vb::Variant ValorParaEscribir(std::string_view columna, const vb::Variant& valor) override {
        return SinValorSiNoCambio(columna, valor);
    }
};

}  // namespace vexadat
