#pragma once
// One closed working day: a day is closed when it falls on or before the latest Fecha_Cierre; the
// close keeps the number of the daily package that carried it.
#include <optional>

#include "datos/CaminoSalida.h"
#include "datos/ClaseTabla.h"
#include "vb/Fecha.h"

namespace vexadat {

class CierreDelDia : public ClaseTabla {
public:
    CierreDelDia() : ClaseTabla("Cierre_del_Dia", Variantes{.generacionA = false}) {}

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(double, IdPrimerAnticipo, "Id_Primer_Anticipo")
    VEXA_PROPIEDAD(double, IdSegundoAnticipo, "Id_Segundo_Anticipo")
    VEXA_PROPIEDAD(double, IdAyuda, "Id_Ayuda")
    VEXA_PROPIEDAD(vb::Variant, FechaCierre, "Fecha_Cierre")
    VEXA_DIA_LIBROS("Fecha_Cierre", "El Cierre del Día")
    VEXA_PROPIEDAD(std::uint8_t, Usuario, "Usuario")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaqueteSSCC, "Numero_Paquete_SSCC")
    VEXA_PROPIEDAD(vb::Variant, FechaAlta, "Fecha_Alta")
    VEXA_PROPIEDAD(vb::Variant, FechaModificacion, "Fecha_Modificacion")

    bool EsValido() override;
};

// The last closed day; nothing when no day is closed.
std::optional<vb::Fecha> UltimoDiaCerrado(ado::Connection& c);

// The closes that keep a day's books as they stand, as the ways out of the books' refusals undo them: a
// sheet of a closed day, or of one a close has made final and sent, goes only once they are undone.
// Every close from the first dated `dias` days after `dia` or later (0 for what its own close keeps, 7
// for the books' sheets a close makes final and sends) to the last. The act that undoes them, the last
// first, telling whether one of them went in a daily file (then undoing it asks the authority's
// re-opening code); nothing when no close keeps the day.
std::optional<ActoSalida> DeshacerCierresDesde(ado::Connection& c, vb::Fecha dia, int dias);

// The act that closes again, with their daily files where they were sent, the days `deshacer` undid.
ActoSalida CerrarDeNuevo(const ActoSalida& deshacer);

// The way out of a refusal over a book's sheets from a day on (`primera`: the first of them by date, Null
// or empty when there is none; `enviadas`: whether one went to the authority): the closes that keep them
// undone, then the sheets of `libro` deleted from that day. A sent sheet no close keeps is the
// authority's alone; an empty way when no sheet stands in the way.
CaminoSalida BorrarHojasDesde(ado::Connection& c, const vb::Variant& primera, bool enviadas,
                              const std::string& libro);

// The way of a record refused for a day the sheets of `libro` keep, once those sheets are gone: the record
// saved, then the book's sheets and the closes the way undid made again. Unchanged when it has no acts.
CaminoSalida GuardarEntreHojas(CaminoSalida camino, const std::string& libro);

}  // namespace vexadat
