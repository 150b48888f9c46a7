#pragma once
// One lot: a numbered group of bales of one bale type, with its stand, dates, weight and bale
// count, grade, ginning system, signer and the packages that carried it.
#include <optional>
#include <string>
#include <string_view>

#include "datos/ClaseTabla.h"

namespace vexadat {

class Lotes : public ClaseTabla {
public:
    Lotes() : ClaseTabla("Lotes", Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, TrenDesmotado, "Tren_Desmotado")
    VEXA_PROPIEDAD(std::string, NumeroLote, "Numero_Lote")
    VEXA_PROPIEDAD(std::string, TipoBala, "Tipo_Bala")
    VEXA_PROPIEDAD(vb::Fecha, FechaCreacion, "Fecha_Creacion")
    VEXA_DIA_LIBROS("Fecha_Creacion", "El lote")
    VEXA_PROPIEDAD(std::int32_t, Peso, "Peso")
    VEXA_PROPIEDAD(std::string, Grado, "Grado")
    VEXA_PROPIEDAD(std::string, SistemaDesmotado, "Sistema_Desmotado")
    VEXA_PROPIEDAD(std::int32_t, NumeroBalas, "Numero_Balas")
    VEXA_PROPIEDAD(double, IdTerceroDesmotadora, "Id_Tercero_Personal_Desmotadora")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaquete, "Numero_Paquete")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaqueteSSCC, "Numero_Paquete_SSCC")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    // Deletes the lot whose Id is in the bag after reading it again by that Id; -9000 when it is gone.
    void BorrarAuxiliar(bool transaccion);

    bool EsValido() override;

    // The day a lot may carry (FechaNoAdmitidaEnLibros), said of the lot of that number as every path
    // says it; empty when the books can take it. Añadir and a change of date ask it (DiaNoAdmitido).
    static std::string FechaNoAdmitida(ado::Connection& c, std::string_view numero, vb::Fecha dia);
    std::string DiaNoAdmitido(ado::Connection& c, vb::Fecha dia) override {
        return FechaNoAdmitida(c, vb::Texto(ObtenerValorCampo("Numero_Lote")), dia);
    }

    // A lot stored without a modification date (as the lots package left a new lot) was not modified
    // after it was made: its creation date, as the lot editor stores it for a new lot.
    vb::Fecha FechaModLote() const {
        return ObtenerValorCampo("Fecha_Mod_Lote").esNull() ? FechaCreacion()
                                                            : Leer<vb::Fecha>("Fecha_Mod_Lote");
    }
    void FechaModLote(const vb::Fecha& valor) { AsignarValorCampo("Fecha_Mod_Lote", vb::Variant(valor)); }
    VEXA_REGISTRAR(vb::Fecha, FechaModLote, "Fecha_Mod_Lote")

    // A stored lot as the rules name it.
    struct Guardado {
        double id = 0;
        std::string tren, numero, dia;  // the day as "dd/mm/yyyy", empty when the row has none
        long balas = 0;
    };
    // A new lot stands where a bale of its type goes (Balas::TrenNoValido), or on "0", the stand of a lot
    // of bales of several stands. Why not; empty when it can. A stored lot keeps the stand its bales
    // gave it.
    static std::string TrenNoValido(std::string_view tipo, std::string_view tren);

    // The lot in the bag, as the rules name it.
    Guardado Actual() const;
    // A lot's key is its bale type and the value of its number ("5" is lot 005), whatever its stand:
    // the stored lot with that key other than the row `propio`, if any.
    static std::optional<Guardado> ConSuNumero(ado::Connection& c, std::string_view tipo,
                                               std::string_view numero, double propio = 0);
    // A lot's number goes from 1 to NumeroMaximo: the lots package gives it three digits. Why `numero`
    // cannot be a lot's, as every path says it after "Número de lote no válido: "; empty when it can.
    static constexpr long NumeroMaximo = 999;
    static std::string NumeroNoValido(std::string_view numero);
    // The number that follows a bale type's highest ("001" for the first), read through the key's
    // index; empty when the type's numbers reach NumeroMaximo, and `agotados` then says what the clerk
    // can do.
    static std::string Siguiente(ado::Connection& c, std::string_view tipo, std::string* agotados = nullptr);
    // Why a lot of that number cannot be stored beside `otro`, which holds its key, as every path says it.
    static std::string NumeroOcupado(std::string_view numero, const Guardado& otro);
    // Lot numbers of a bale type follow their days: a lot dated after a lower-numbered lot of its type,
    // or before a higher-numbered one, is out of its run. Why the lot of that type and number dated
    // `dia` (the row `propio` left out) is, as every path says it; empty when it is in its run. The
    // nearest dated numbers below and above decide, two look-ups whatever the type holds. Añadir and a
    // change of date, type or number ask it.
    static std::string FueraDeOrden(ado::Connection& c, std::string_view tipo, std::string_view numero,
                                    vb::Fecha dia, double propio = 0);

protected:
    // Lot numbers run per bale type: a second lot with the type and number of a stored one is refused,
    // as is a lot out of its type's run or dated where the books take no day.
    void ComprobarDuplicado(ado::Connection& c) override;
    void ComprobarCambio(ado::Connection& c, ado::Recordset& fila) override;
};

}  // namespace vexadat
