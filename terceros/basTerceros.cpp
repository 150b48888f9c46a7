/*
 * Links callers to the party and authorised-person windows, builds the name shown for a party, and
 * tells whether stored rows still name someone. A choosing call sets the run-wide values the
 * window reads, clears the old result, loads the window, shows it modally, and turns the matrix it
 * left into plain structs. That order matters: the values must be in place before Load, and a
 * result not cleared would pass for a new choice. The in-use checks touch none of those values.
 */
#include "terceros/basTerceros.h"

#include "ado/Literales.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "terceros/frmAutorizados.h"
#include "terceros/frmTerceros.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

bool FiltroEsCultivador = false;
bool FiltroEsPersonalDesmotadora = false;
bool FiltroEsControlador = false;
bool FiltroEsTransportista = false;
std::optional<vb::Matriz> TercerosSeleccionados;
std::int16_t UltimoTerceroSeleccionado = 0;
double IdTerceroAutorizadorActual = 0;
std::optional<vb::Matriz> AutorizadosSeleccionados;
std::string CifNifCultivadorContratos;

namespace {

// Null and Empty are turned into empty text before vb::Texto is reached, so NombreCompuesto can
// test the parts as plain strings.
std::string Parte(const vb::Variant& v, bool recortar) {
    if (v.esNull() || v.esEmpty()) return {};
    return recortar ? vb::Trim(vb::Texto(v)) : vb::Texto(v);
}

// The reference statements of one role, in order.
struct Referencia {
    vexadat::ClaseTabla* registro;
    std::string sentencia;
    std::string mensaje;
};

// The message of the first statement that finds a row.
std::optional<std::string> Referido(const std::vector<Referencia>& referencias) {
    // The search stops at the first hit, so the order of the list decides which message is told
    // when several statements would find a row.
    for (const Referencia& r : referencias)
        if (r.registro->LeerLista(r.sentencia)) return r.mensaje;
    return std::nullopt;
}

std::vector<Referencia> ComoAutorizado(double id, const std::string& cifNif) {
    return {
        {oEntregas.get(), "SELECT Id FROM Cultivadores_Entrega WHERE Id_Tercero_Autorizado = " + IdSql(id),
         cifNif + ": Autorizado implicado en Entrega."},
    };
}

}  // namespace

// "GARCIA", "LOPEZ", "ANA" give "GARCIA LOPEZ, ANA"; with a Null second surname, "GARCIA, ANA".
// The blank test trims a copy, so without `recortar` a part that is added keeps its stored spaces.
std::string NombreCompuesto(const vb::Variant& primerApellido, const vb::Variant& segundoApellido,
                            const vb::Variant& nombre, bool recortar) {
    std::string n = Parte(primerApellido, recortar);
    const std::string segundo = Parte(segundoApellido, recortar);
    const std::string propio = Parte(nombre, recortar);
    // A part stored Null, empty or blank is no part: it adds neither its blank nor its comma.
    if (!vb::Trim(segundo).empty()) n += " " + segundo;
    if (!vb::Trim(propio).empty()) n += ", " + propio;
    return n;
}

// Tells the user itself, so a caller deleting several links just skips the person when this
// returns true.
bool AutorizadoImplicado(double id, const std::string& cifNif) {
    const auto mensaje = Referido(ComoAutorizado(id, cifNif));
    if (mensaje) ventanas::UI().MsgBox(*mensaje, ventanas::vbExclamation);
    return mensaje.has_value();
}

std::optional<AvisoTerceroImplicado> TerceroImplicado(double id, const std::string& cifNif) {
    // Every stored row is looked at whatever the party's flags say now: a flag switched off does not
    // remove the deliveries, sheets, lots and books that still name the party. His own authorisation
    // links go with him.
    const auto uso = vexadat::Terceros::Uso(*ConexionBD, id, cifNif, false);
    if (!uso) return std::nullopt;
    return AvisoTerceroImplicado{uso->texto,
                                 uso->comoCultivador ? ventanas::vbOKOnly : ventanas::vbExclamation};
}

std::string TituloSelector(RolTercero rol) {
    switch (rol) {
        case RolTercero::Cultivador:
            return "Seleccionar Tercero Cultivador";
        case RolTercero::PersonalDesmotadora:
            return "Seleccionar Tercero Personal Desmotadora";
        case RolTercero::Controlador:
            return "Seleccionar Tercero Controlador Calidad";
        case RolTercero::Transportista:
            return "Seleccionar Tercero Transportista";
        case RolTercero::Cualquiera:
            break;
    }
    return "Seleccionar Tercero";
}

std::optional<std::vector<TerceroElegido>> ElegirTerceros(RolTercero filtro, bool varios,
                                                          const std::string& titulo,
                                                          const std::string& cifNifActual) {
    // At most one of the four flags ends up true; Cualquiera leaves them all false, so nothing of
    // an earlier role remains set.
    FiltroEsCultivador = filtro == RolTercero::Cultivador;
    FiltroEsPersonalDesmotadora = filtro == RolTercero::PersonalDesmotadora;
    FiltroEsControlador = filtro == RolTercero::Controlador;
    FiltroEsTransportista = filtro == RolTercero::Transportista;
    // Without this, closing the window with no choice would hand back the choice of an earlier
    // call.
    TercerosSeleccionados.reset();

    frmTerceros selector;
    selector.Load();
    if (!selector.Cargada()) {
        // Refused (no right): the window unloaded itself and cleared the filters.
        return std::nullopt;
    }
    selector.setWindowTitle(QString::fromStdString(titulo.empty() ? TituloSelector(filtro) : titulo));
    selector.Lista().Selector();
    selector.Lista().IrA("CifNif", cifNifActual);
    selector.ShowModal();

    if (!TercerosSeleccionados) return std::nullopt;
    const vb::Matriz& m = *TercerosSeleccionados;
    std::vector<TerceroElegido> elegidos;
    // The first index runs over the chosen parties and Columnas() bounds it. With three parties
    // chosen and `varios` false the loop runs once; with an empty matrix it doesn't run.
    const std::size_t filas = varios ? m.Columnas() : std::min<std::size_t>(m.Columnas(), 1);
    for (std::size_t i = 0; i < filas; ++i) {
        TerceroElegido t;
        t.Id = vb::CDbl(m(i, SelId));
        t.CifNif = vb::Texto(m(i, SelCifNif));
        t.Nombre = vb::Texto(m(i, SelNombre));
        t.EsCultivador = vb::CBool(m(i, SelCultivador));
        t.EsPersonalDesmotadora = vb::CBool(m(i, SelPersonal));
        t.EsControlador = vb::CBool(m(i, SelControlador));
        t.EsTransportista = vb::CBool(m(i, SelTransportista));
        elegidos.push_back(std::move(t));
    }
    // An empty list is returned as nothing, so a caller that receives a list can take front()
    // without another test.
    if (elegidos.empty()) return std::nullopt;
    return elegidos;
}

std::optional<std::vector<AutorizadoElegido>> ElegirAutorizados(double idAutorizador) {
    // Must be set before Load: the window reads this Id to find the party and again in the FROM
    // clause of its list.
    IdTerceroAutorizadorActual = idAutorizador;
    AutorizadosSeleccionados.reset();

    frmAutorizados selector;
    selector.Load();
    if (!selector.Cargada()) return std::nullopt;
    // The window's Form_Unload hands links back when its caption begins with "Seleccionar", so the
    // caption has to be in place before the window closes.
    selector.setWindowTitle(QString::fromUtf8(TituloSelectorAutorizados));
    selector.Lista().Selector();
    selector.ShowModal();

    if (!AutorizadosSeleccionados) return std::nullopt;
    const vb::Matriz& m = *AutorizadosSeleccionados;
    std::vector<AutorizadoElegido> elegidos;
    // The array ends with an empty row after the chosen links.
    for (std::size_t i = 0; i < m.Columnas(); ++i) {
        // Form_Unload sizes the matrix one row larger than the selection; without this test that
        // last row would become a link made of Empty values.
        if (m(i, 0).esEmpty()) continue;
        AutorizadoElegido a;
        a.IdAutorizacion = vb::CDbl(m(i, 0));
        a.IdTercero = vb::CDbl(m(i, 1));
        a.CifNif = vb::Texto(m(i, 2));
        a.Nombre = vb::Texto(m(i, 3));
        a.Cargo = vb::Texto(m(i, 4));
        elegidos.push_back(std::move(a));
    }
    if (elegidos.empty()) return std::nullopt;
    return elegidos;
}

void MostrarTerceros() {
    ventanas::MostrarModal<frmTerceros>();
}

}  // namespace vexa
