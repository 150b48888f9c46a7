#pragma once
// One grower of a delivery: who brought how many net kilos, with the aid application and the split
// of the kilos over at most two contracts.
#include "datos/ClaseTabla.h"

namespace vexadat {

// True when a stored contract number names no contract: Null, empty or blank text, or "00000000".
// Rows stored by earlier versions hold any of the three.
bool SinContrato(const vb::Variant& contrato);
// The SQL condition, on the contract column `columna` (a name, never a value), that it names a
// contract: the counterpart of SinContrato for the statements that read the shares.
std::string SqlConContrato(std::string_view columna);
// The column's contract number, or Null when it names none: one form for the listings that group by it.
std::string SqlContratoONulo(std::string_view columna);

// True when a stored single-payment application number names none: Null, empty or blank text, or zeros
// ("0", as earlier versions of the growers replacement stored it). Rows stored before hold any of them.
bool SinSolicitud(const vb::Variant& numero);
// The application number as files, documents and windows give it: the empty text for none, whatever
// form the row holds.
std::string TextoSolicitud(const vb::Variant& numero);

class CultivadoresEntregas : public ClaseTabla {
public:
    CultivadoresEntregas() : ClaseTabla("Cultivadores_Entrega", Variantes{.generacionA = true}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(double, IdTerceroAutorizado, "Id_Tercero_Autorizado")
    VEXA_PROPIEDAD(double, IdTerceroCultivador, "Id_Tercero_Cultivador")
    VEXA_PROPIEDAD(double, IdEntrega, "Id_Entrega")
    VEXA_PROPIEDAD(std::string, Comunidad, "Comunidad_Autonoma")
    VEXA_PROPIEDAD(std::int32_t, PesoNeto, "Peso_Neto")
    VEXA_PROPIEDAD(bool, CultivadorSinSolicitud, "Cultivador_Sin_Solicitud")
    VEXA_PROPIEDAD(std::string, Contrato1, "NumeroContrato1")
    VEXA_PROPIEDAD(std::string, Contrato2, "NumeroContrato2")
    VEXA_PROPIEDAD(double, KilosContrato1, "KilosContrato1")
    VEXA_PROPIEDAD(double, KilosContrato2, "KilosContrato2")
    VEXA_PROPIEDADES_AUDITORIA(vb::Variant)
    // A grower without application has no number: the empty text (or any other form of none) is kept
    // as Null, so the column is written without a value.
    std::string NumeroSolicitudPagoUnico() const { return Leer<std::string>("Numero_Solicitud_Pago_Unico"); }
    void NumeroSolicitudPagoUnico(const std::string& valor) {
        AsignarValorCampo("Numero_Solicitud_Pago_Unico",
                          SinSolicitud(vb::Variant(valor)) ? vb::Variant(vb::Null) : vb::Variant(valor));
    }
    VEXA_REGISTRAR(std::string, NumeroSolicitudPagoUnico, "Numero_Solicitud_Pago_Unico")

    bool EsValido() override;

    // A row read and written back keeps what the change did not touch; "no application" is stored as
    // no value whatever form brought it (empty, blanks, "0"): one form for every reader.
    // A share without a contract stores no number: an empty text or "00000000" (the packages' form)
    // is written as Null, whichever window or package brought it.
    vb::Variant ValorParaEscribir(std::string_view columna, const vb::Variant& valor) override {
        if (columna == "Numero_Solicitud_Pago_Unico" && SinSolicitud(valor)) return vb::Variant(vb::Null);
        if ((columna == "NumeroContrato1" || columna == "NumeroContrato2") && SinContrato(valor))
            return vb::Variant(vb::Null);
        return SinValorSiNoCambio(columna, valor);
    }

    // Deletes every grower row of the delivery named by the bag's Id_Entrega.
    void BorrarCultivadores(bool transaccion);

    using ClaseTabla::LeerListaEnRecordset;
    // True when the grower in the bag has any row in the table, the delivery being edited included.
    bool CultivadorTieneEntregas();

private:
    // The grower of the bag by his CIF/NIF, for a refusal; his Id when he is not found.
    std::string CifCultivador() const;
};

// Why a share's contract kilos may not be stored, empty when they may: without any contract there is
// no rule; with one contract its kilos are the share's net weight; with two, the two add up to it; no
// second contract without a first. The record class's rule, asked by every path that stores a share. The
// grower is named by `cultivador` (his CIF/NIF, or how the caller names him).
std::string NegativaKilosContratos(const std::string& cultivador, double pesoNeto,
                                   const vb::Variant& contrato1, const vb::Variant& kilos1,
                                   const vb::Variant& contrato2, const vb::Variant& kilos2);

namespace detalle {
// Deletes the rows of Cultivadores_Entrega whose Id_Entrega is exactly `idEntrega`.
void BorrarCultivadoresDeEntrega(ado::Connection* conexion, const vb::Variant& idEntrega, bool transaccion);
}  // namespace detalle

}  // namespace vexadat
