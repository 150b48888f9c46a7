/*
 * Decides whether a day can enter the gin's books and turns a refusal into a validation error.
 * FechaNoAdmitidaEnLibros returns the reason as text, empty when there is none;
 * ComprobarFechaNueva takes the date of a row, gets its reason from the callback and throws it, so
 * the wording stays with the caller.
 */
#include "datos/FechaLibros.h"

#include "bd/TemporadaRecepcion.h"
#include "datos/ClaseTabla.h"
#include "datos/ConfiguracionReglas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

namespace vexadat {

std::string FechaNoAdmitidaEnLibros(ado::Connection& c, vb::Fecha dia, std::string_view que) {
    const auto texto = [](vb::Fecha f) { return vb::Format(vb::Variant(f), "dd/mm/yyyy"); };
    // Both sides are cut to whole days, so a record stamped later today is not taken for a future
    // one.
    dia = vb::DateValue(dia);
    const std::string esta = std::string(que) + " del " + texto(dia);
    if (const vb::Fecha hoy = vb::DateValue(vb::Now()); dia > hoy)
        return esta + " es de un día posterior a hoy, " + texto(hoy) +
               ": los libros no recogen un día que aún no ha llegado. Corrija su fecha.";
    // A gin without a campaign (a database being set up) has no season to hold a date to.
    const int campana = LeerConfiguracionReglas(c).campana;
    if (campana <= 0) return {};
    // The season's first day itself is admitted; only an earlier one is refused.
    if (const TemporadaRecepcion t = TemporadaDeRecepcion(campana); dia < t.desde)
        return esta + " es anterior a la campaña " + std::to_string(campana) + ", que empieza el " +
               texto(t.desde) + ": los libros de la campaña no recogen ese día. Corrija su fecha.";
    return {};
}

void ComprobarFechaNueva(const vb::Variant& fecha, const vb::Variant* antes,
                         const std::function<std::string(vb::Fecha)>& motivo, const char* fuente) {
    // Without a date the required-value rule speaks.
    const auto sin = [](const vb::Variant& v) { return v.esNull() || v.esEmpty(); };
    if (sin(fecha)) return;
    const vb::Fecha dia = vb::DateValue(vb::CDate(fecha));
    // Comparing by day lets a row already stored with a day outside the rule keep it while its
    // other fields change.
    if (antes && !sin(*antes) && vb::DateValue(vb::CDate(*antes)) == dia) return;
    if (std::string m = motivo(dia); !m.empty()) throw vb::ErrorVB(ErrorValidacion, fuente, m);
}

}  // namespace vexadat
