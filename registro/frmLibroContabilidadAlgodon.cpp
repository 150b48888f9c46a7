/*
 * Runs the list of raw-cotton stock sheets and the frame that adds or shows one, with only the
 * list or the frame meant to be in view at a time. Adding goes from AccionAñadir, which proposes
 * the values, to cmdAñadir_Click, which checks them, and on to GuardarHoja, which repeats the
 * checks inside a transaction before it writes. ComprobarHoja and Cifras serve both passes, so the
 * clerk sees the same refusals and figures that decide the write. The record objects are globals
 * holding one row at a time: a read replaces what the previous one left, so ids needed later are
 * copied out first. Deleting follows the same pattern of check, transaction and second check.
 */
#include "registro/frmLibroContabilidadAlgodon.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <limits>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "datos/Balas.h"
#include "intercambio/basExportacion.h"
#include "produccion/basLibroBalas.h"
#include "registro/basBorradoHojas.h"
#include "registro/basLibroContabilidadAlgodon.h"
#include "registro/basRegistro.h"
#include "registro/frmContabilidadAlgodon.h"
#include "shell/Globales.h"
#include "shell/basCodigosSeguridadImpresos.h"
#include "shell/basDerechos.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTerceroRecordado.h"
#include "shell/frmError.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

// Passed to Atender and to the list definition as the name of this window, and used as the source
// of the overflow error.
constexpr const char* NombreVentana = "frmLibroContabilidadAlgodon";

// Formats the column's first field with thousands grouping; columns built from several fields need
// a function of their own, as the stock column has.
vb::Variant Miles(const CamposFila& c) {
    return vb::Variant(vb::Format(c[0], "###,##0"));
}

// Kilos are 32-bit: a sum beyond that is an overflow, raised before anything is written.
std::int32_t Kilos(long long valor) {
    // Callers add in 64 bits and narrow here, so the test sees the true sum: 2147483647 passes,
    // 2147483648 raises error 6 instead of wrapping to a negative stock.
    if (valor > std::numeric_limits<std::int32_t>::max() || valor < std::numeric_limits<std::int32_t>::min())
        throw vb::ErrorVB(6, NombreVentana, "Desbordamiento");
    return static_cast<std::int32_t>(valor);
}

// A list without a value and a list with zero rows count alike as nothing found, so callers need
// not tell them apart before indexing.
bool HayFilas(const vexadat::Lista& l) {
    return l.has_value() && l->Filas() > 0;
}

}  // namespace

// Describes the list declaratively and hands the definition to MarcoLista, which from then on is
// asked to load, show or hide it. The definition is moved, so nothing may use `d` after lista_ is
// built.
frmLibroContabilidadAlgodon::frmLibroContabilidadAlgodon(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaLibroContabilidadAlgodon";
    // The Id column has to stay although its size is 0: AccionBorrar reads the sheet's id from it.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"NumeroHoja", "Nº Hoja", 1100, vb::Tipo::String, {"Numero_Hoja"}, {"Numero_Hoja"}},
        {"Fecha", "Fecha", 1300, vb::Tipo::String, {"Fecha"}, {"Fecha"}, FormatoCampo("dd/mm/yyyy")},
        {"Salidas", "Salidas", 1400, vb::Tipo::String, {"Total_Hoja_Salidas"}, {"Total_Hoja_Salidas"}, Miles},
        {"Entradas",
         "Entradas",
         1400,
         vb::Tipo::String,
         {"Total_Hoja_Entradas"},
         {"Total_Hoja_Entradas"},
         Miles},
        // The closing stock is shown; the column sorts by the stored opening stock.
        {"Existencias",
         "Existencias",
         1400,
         vb::Tipo::String,
         {"Existencias", "Total_Hoja_Entradas", "Total_Hoja_Salidas"},
         {"Existencias"},
         [](const CamposFila& c) {
             // Opening stock plus entries minus exits, added in double so that large 32-bit
             // figures cannot overflow on the way. With an opening stock of 5000, entries of 1200
             // and exits of 700 the cell shows 5500.
             const double cierre = static_cast<double>(vb::CLng(c[0])) + vb::CLng(c[1]) - vb::CLng(c[2]);
             return vb::Variant(vb::Format(vb::Variant(cierre), "###,##0"));
         },
         true},
    };
    d.botones =
        ConAcciones(BotonesLibro([this] { AccionImprimir(); }), {{"Atras", [this] { Unload(); }},
                                                                 {"Ver", [this] { AccionVer(); }},
                                                                 {"Añadir", [this] { AccionAñadir(); }},
                                                                 {"Borrar", [this] { AccionBorrar(); }}});
    d.desde = [] { return std::string("FROM Libro_Contabilidad_Algodon"); };
    d.leer = [](const std::string& sql) { return oLibroContabilidadAlgodon->LeerLista(sql); };
    // Order and search are given as addresses in Recordado, outside this window, so what is
    // written there outlives the window.
    d.orden = &Recordado.ordenLibroAlgodon;
    d.ordenPorDefecto = " ORDER BY Numero_Hoja";
    d.busqueda = &Recordado.busquedaLibroAlgodon;
    d.ocupadoEnCarga = true;
    lista_ =
        std::make_unique<MarcoLista>(grdLibroContabilidadAlgodon, tlbLibroContabilidadAlgodon, std::move(d));

    ventanas::AlHacerClic(cmdSeleccionarPersonalDesmotadora,
                          [this] { cmdSeleccionarPersonalDesmotadora_Click(); });
    ventanas::AlHacerClic(cmdAñadir, [this] { cmdAñadir_Click(); });
    // Cancel and close share one handler; which of the two buttons is in use depends on whether
    // fraAñadir or fraVer is shown.
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    ventanas::AlHacerClic(cmdCerrar, [this] { cmdCancelar_Click(); });
    fraDatosHojaLibro->hide();
}

frmLibroContabilidadAlgodon::~frmLibroContabilidadAlgodon() = default;

// Without the right the window unloads itself before any sheet is read.
void frmLibroContabilidadAlgodon::Form_Load() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) {
        Unload();
        return;
    }
    CargarRejillaLibroContabilidadAlgodon();
}

bool frmLibroContabilidadAlgodon::CargarRejillaLibroContabilidadAlgodon() {
    // Passing the current id back to the load asks for the same sheet to be current again after
    // the reload.
    return lista_->Cargar(lista_->IdActual());
}

// Undoes the swap made by AccionAñadir and AccionVer; the frame is hidden before the list comes
// back.
void frmLibroContabilidadAlgodon::VolverALista() {
    fraDatosHojaLibro->hide();
    lista_->MostrarLista(true);
}

void frmLibroContabilidadAlgodon::AccionAñadir() {
    std::string numero;
    // The number is obtained before the window is touched, so a failed read leaves the clerk on
    // the list with nothing half changed.
    if (!Atender(NombreVentana, "AccionAñadir", [&] { numero = SiguienteNumeroHoja(); })) return;
    fraDatosHojaLibro->setTitle(ventanas::QTexto(" Añadir Hoja "));
    fraAñadir->show();
    fraVer->hide();
    lista_->MostrarLista(false);
    fraDatosHojaLibro->show();
    // The boxes are shared with AccionVer, so figures of a sheet shown earlier must go before a
    // new one is proposed.
    for (QLineEdit* c : {txtNumeroHoja, txtFechaCreacion, txtTotalEntradas, txtTotalSalidas, txtExistencias,
                         txtCifNif, txtNombreRazonSocial})
        c->clear();
    // AccionVer disables these same controls, and nothing else here turns them on again.
    for (QWidget* c :
         std::initializer_list<QWidget*>{txtFechaCreacion, txtCifNif, cmdSeleccionarPersonalDesmotadora})
        c->setEnabled(true);
    ventanas::PonerTexto(txtFechaCreacion, TextoFecha(vb::Now()));
    // The signer used last is only a convenience. Its read has its own Atender and the result is
    // ignored, so a failure or an empty answer leaves the two boxes blank and the sheet can still
    // be added. Lists are indexed by column first and row second.
    Atender(NombreVentana, "AccionAñadir", [this] {
        const vexadat::Lista recordado = LeerTerceroRecordado(1);
        if (!HayFilas(recordado)) return;
        ventanas::PonerTexto(txtCifNif, vb::Texto((*recordado)(1, 0)));
        ventanas::PonerTexto(txtNombreRazonSocial, vb::Texto((*recordado)(2, 0)));
    });
    ventanas::PonerTexto(txtNumeroHoja, numero);
    FijarBotonCancelar(cmdCancelar);
    // Comes after the boxes are filled, so that the proposed values are the starting point and not
    // taken for changes by the clerk.
    SinCambios();
    // The list that had the focus is hidden: the clerk types on in the first box to fill.
    txtFechaCreacion->setFocus();
}

// Opens the chooser with the CIF/NIF now in the box. Leaving it without a choice keeps both boxes
// as they were; otherwise the first one chosen fills them and the focus moves on to the add
// button.
void frmLibroContabilidadAlgodon::cmdSeleccionarPersonalDesmotadora_Click() {
    Atender(NombreVentana, "cmdSeleccionarPersonalDesmotadora_Click", [this] {
        const auto elegidos =
            ElegirTerceros(RolTercero::PersonalDesmotadora, false,
                           "Seleccionar Tercero Personal Desmotadora Entrega", ventanas::Texto(txtCifNif));
        if (!elegidos || elegidos->empty()) return;
        ventanas::PonerTexto(txtCifNif, elegidos->front().CifNif);
        ventanas::PonerTexto(txtNombreRazonSocial, elegidos->front().Nombre);
        cmdAñadir->setFocus();
    });
}

namespace {

// A sheet's figures: carried forward from the previous sheet, and the day's entries and exits.
struct CifrasHoja {
    // `existencias` is the stock before the day's movements, not after them; the day's entries and
    // exits are kept apart.
    std::int32_t acumuladoEntradas = 0, acumuladoSalidas = 0, existencias = 0, entradas = 0, salidas = 0;
    // Tells a day without movements from a day whose quantities add up to zero, which the two
    // totals alone cannot do.
    bool sinMovimientos = false;
};

// Works out the figures of the sheet numbered `siguiente`. The carried totals come from the sheet
// before it and the day's totals from the movements dated `fecha`. It leaves the previous sheet
// loaded in oLibroContabilidadAlgodon, so a caller that goes on to write must clear that object
// first.
CifrasHoja Cifras(vb::Fecha fecha, const std::string& siguiente) {
    CifrasHoja c;
    // The first sheet has no predecessor, so its accumulated totals and opening stock stay at
    // zero.
    if (siguiente != "0001") {
        // The number is text padded to four digits, so it is turned into a number, lowered by one
        // and padded again: "0013" gives 13, then 12, then "0012".
        const std::string anterior =
            vb::Format(vb::Variant(static_cast<std::int32_t>(vb::Val(siguiente) - 1)), "0000");
        oLibroContabilidadAlgodon->LeerFila("Numero_Hoja = " + ado::SqlTexto(std::string_view(anterior)),
                                            true);
        // What the previous sheet carried plus its own day becomes what this one carries. If it
        // carried 10000 in and 8000 out and booked 500 in and 300 out, this sheet carries 10500
        // and 8300.
        c.acumuladoEntradas =
            Kilos(static_cast<long long>(oLibroContabilidadAlgodon->AcumuladoAnteriorEntradas()) +
                  oLibroContabilidadAlgodon->TotalHojaEntradas());
        c.acumuladoSalidas =
            Kilos(static_cast<long long>(oLibroContabilidadAlgodon->AcumuladoAnteriorSalidas()) +
                  oLibroContabilidadAlgodon->TotalHojaSalidas());
        // Opening stock is the difference of the two carried totals, 10500 - 8300 = 2200 in the
        // same example, and so does not depend on the stock stored in the previous sheet.
        c.existencias = Kilos(static_cast<long long>(c.acumuladoEntradas) - c.acumuladoSalidas);
    }
    // Both sums take the movements by date alone, whether or not they are linked to a sheet.
    // GuardarHoja links by the same date condition, and the two must stay equal or a sheet's
    // totals would differ from the movements it books.
    const std::string delDia = "SELECT SUM(Cantidad) FROM Contabilidad_Algodon WHERE Entrada_Salida = ";
    const vexadat::Lista salidas =
        oContabilidadAlgodon->LeerLista(delDia + "'S' AND Fecha_Asiento = " + SqlDia(fecha));
    const vexadat::Lista entradas =
        oContabilidadAlgodon->LeerLista(delDia + "'E' AND Fecha_Asiento = " + SqlDia(fecha));
    // SUM over no rows still returns one row, holding NULL, so the test is on the value and not on
    // the number of rows.
    const bool sinSalidas = !salidas || (*salidas)(0, 0).esNull();
    const bool sinEntradas = !entradas || (*entradas)(0, 0).esNull();
    c.salidas = sinSalidas ? 0 : vb::CLng((*salidas)(0, 0));
    c.entradas = sinEntradas ? 0 : vb::CLng((*entradas)(0, 0));
    // One side is enough for a sheet: with entries of 500 and no exits the day has movements, and
    // the exits are booked as 0.
    c.sinMovimientos = sinSalidas && sinEntradas;
    return c;
}

}  // namespace

// Runs the checks in order and returns the first refusal, with `foco` at the box to correct; an
// empty Negativa means the sheet may be added, and `foco` is then null. It only reads, which lets
// it run both before the transaction and inside it.
Negativa frmLibroContabilidadAlgodon::ComprobarHoja(vb::Fecha fecha, const std::string& numero,
                                                    QWidget*& foco) {
    foco = txtFechaCreacion;
    // An empty book has no last date and passes. With a last sheet of 10 March, 11 March goes on
    // to the next checks, 10 March is refused with message 716, and 9 March with a text naming the
    // later sheet.
    if (const auto ultima = FechaUltimaHojaLibro(); ultima && *ultima >= fecha) {
        // The book goes in date order: a sheet before the last one would book its day out of order.
        // Entries of the day on no sheet are booked the way a later sheet's refusal for them says.
        const std::string salida =
            vexadat::TextoSalida(oLibroContabilidadAlgodon->SalidaApuntesAnteriores(fecha, true));
        if (*ultima == fecha) return {.mensaje = 716, .extra = salida};
        Negativa n = LibroPosterior(*ultima, "No puede añadirse una hoja de fecha anterior.");
        if (!salida.empty()) n.texto += " " + salida;
        return n;
    }
    // Movements of earlier days still on no sheet block this one: once it is added, the date check
    // above would refuse their day. Both 0 and NULL mean unbooked, and AccionBorrar writes 0 when
    // it releases a movement.
    if (HayFilas(oContabilidadAlgodon->LeerLista("SELECT Id FROM Contabilidad_Algodon WHERE "
                                                 "(Id_Libro_Contabilidad = 0 OR Id_Libro_Contabilidad IS "
                                                 "NULL) AND Fecha_Asiento < " +
                                                 SqlDia(fecha))))
        return {.mensaje = 713,
                .extra = vexadat::TextoSalida(oLibroContabilidadAlgodon->SalidaApuntesAnteriores(fecha))};
    // The bale-book sheet of an own fibre stand's day posts the raw cotton its bales consumed: it
    // refuses a day this book already has a sheet for.
    if (std::string t = BalasQueEsperaHojaAlgodon(fecha); !t.empty())
        return {.texto = std::move(t), .advertencia = true};
    // Sheets follow one another: a number already used or out of sequence is refused.
    const std::string siguiente = SiguienteNumeroHoja();
    // From here a refusal concerns the number, so the focus target changes before the test and is
    // cleared only when the test passes.
    foco = txtNumeroHoja;
    if (!NumeroEsElSiguiente(numero, siguiente)) return NumeroFueraDeSecuencia(siguiente);
    foco = nullptr;
    return {};
}

// Checks what the clerk entered, cheapest first, and calls GuardarHoja only if nothing objected.
// Nothing is written here; the totals it puts in the boxes are for the clerk, and GuardarHoja
// works them out again.
void frmLibroContabilidadAlgodon::cmdAñadir_Click() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
    const std::optional<vb::Fecha> leida = ventanas::LeerFecha(txtFechaCreacion, "Fecha Creación");
    if (!leida) return;
    // Drops any time of day, because the date is compared for equality with that of the last
    // sheet.
    const vb::Fecha fecha = vb::DateValue(*leida);
    const std::string numero = ventanas::Texto(txtNumeroHoja);
    // A refusal leaves the lambda with a plain return, which Atender does not report as a failure.
    // Only this flag shows that the end of the checks was reached.
    bool seguir = false;
    if (!Atender(NombreVentana, "cmdAñadir_Click", [&] {
            // The day the record class takes, in its words.
            if (const std::string motivo = oLibroContabilidadAlgodon->DiaNoAdmitido(*ConexionBD, fecha);
                !motivo.empty()) {
                ventanas::RechazarCampo(txtFechaCreacion, motivo);
                return;
            }
            if (SieteDiasCerrados(fecha, "No se procesará la acción solicitada.")) return;
            // Loads the signer into oTerceros and requires gin staff. The row must still be loaded
            // when the checks end, since its Id is what GuardarHoja receives.
            if (!oTerceros->LeerFila("Cif_Nif = " +
                                     ado::SqlTexto(std::string_view(ventanas::Texto(txtCifNif)))) ||
                !oTerceros->EsPersonalDesmotadora()) {
                MostrarMensaje(501);
                txtCifNif->setFocus();
                return;
            }
            QWidget* foco = nullptr;
            if (const Negativa n = ComprobarHoja(fecha, numero, foco)) {
                MostrarNegativa(n);
                // Each refusal of ComprobarHoja leaves `foco` at a box, so it is not null on this
                // path.
                foco->setFocus();
                return;
            }
            const CifrasHoja c = Cifras(fecha, SiguienteNumeroHoja());
            ventanas::PonerTexto(txtTotalSalidas, std::to_string(c.salidas));
            ventanas::PonerTexto(txtTotalEntradas, std::to_string(c.entradas));
            // Tested after the totals are shown, so the clerk sees the two zeros next to the
            // message.
            if (c.sinMovimientos) {
                MostrarMensaje(715);
                txtFechaCreacion->setFocus();
                return;
            }
            seguir = true;
        }))
        return;
    if (!seguir) return;
    GuardarHoja(fecha, oTerceros->Id());
}

// Has three outcomes. An error makes `bien` false; a refusal rolls back and leaves `bien` true
// with `negativa` filled; otherwise the sheet and its links are committed together. Messages wait
// until the lambda has ended, so no dialog holds the transaction open.
bool frmLibroContabilidadAlgodon::GuardarHoja(vb::Fecha fecha, double idFirmante) {
    const std::string numero = ventanas::Texto(txtNumeroHoja);
    // The work below must be the outermost transaction, otherwise its commit or rollback would be
    // mixed up with someone else's.
    if (ConexionBD->NivelTransaccion() != 0) TerminarPorNivelTransaccion();
    Negativa negativa;
    QWidget* foco = nullptr;
    const bool bien = Atender(NombreVentana, "cmdAñadir_Click", [&] {
        ado::Transaccion t(*ConexionBD);
        // Checked again under the write lock: another workstation may have added the day's sheet since.
        if ((negativa = ComprobarHoja(fecha, numero, foco))) return t.Deshacer();
        // The number stored is the one computed under the lock, not the text of the box, which
        // ComprobarHoja has only compared with it.
        const std::string siguiente = SiguienteNumeroHoja();
        const CifrasHoja c = Cifras(fecha, siguiente);
        // The day's movements may have gone since the click, so an empty day is refused here too.
        if (c.sinMovimientos) {
            negativa = {.mensaje = 715};
            foco = txtFechaCreacion;
            return t.Deshacer();
        }
        ventanas::UI().IndicarOcupado(true);
        // Cifras has just loaded the previous sheet into this same object; clearing it keeps that
        // sheet's values out of the new one.
        oLibroContabilidadAlgodon->LimpiarCampos();
        oLibroContabilidadAlgodon->AcumuladoAnteriorEntradas(c.acumuladoEntradas);
        oLibroContabilidadAlgodon->AcumuladoAnteriorSalidas(c.acumuladoSalidas);
        oLibroContabilidadAlgodon->TotalHojaEntradas(c.entradas);
        oLibroContabilidadAlgodon->TotalHojaSalidas(c.salidas);
        // Stores the opening stock. The list and AccionVer add the day's entries and subtract its
        // exits, so storing the closing figure would count the day twice.
        oLibroContabilidadAlgodon->Existencias(c.existencias);
        oLibroContabilidadAlgodon->IdPersonalDesmotadora(idFirmante);
        oLibroContabilidadAlgodon->NumeroHoja(siguiente);
        oLibroContabilidadAlgodon->Fecha(fecha);
        oLibroContabilidadAlgodon->NumeroPaqueteSSCC(0);
        oLibroContabilidadAlgodon->Añadir(false, 0);
        // The id exists only once the sheet has been added, which is why the movements are linked
        // afterwards.
        const double idHoja = oLibroContabilidadAlgodon->Id();
        // Reads all the ids first and then updates them one by one, so the updates do not disturb
        // a list being walked.
        const vexadat::Lista movimientos = oContabilidadAlgodon->LeerLista(
            "SELECT Id FROM Contabilidad_Algodon WHERE Fecha_Asiento = " + SqlDia(fecha));
        if (movimientos)
            for (std::size_t f = 0; f < movimientos->Filas(); ++f)
                oContabilidadAlgodon->ActualizarPorId(vb::CDbl((*movimientos)(0, f)), false, [idHoja] {
                    oContabilidadAlgodon->IdLibroContabilidad(idHoja);
                });
        t.Confirmar();
        ventanas::UI().IndicarOcupado(false);
    });
    if (!bien) {
        // An error can leave the lambda with the busy sign on, past the line that turns it off.
        ventanas::UI().IndicarOcupado(false);
        return false;
    }
    if (negativa) {
        MostrarNegativa(negativa);
        if (foco) foco->setFocus();
        return false;
    }
    // Copied before the calls below, which may use the global record again; it is the row the
    // reloaded list should stand on.
    const double idHoja = oLibroContabilidadAlgodon->Id();
    VolverALista();
    // Runs after the commit and under its own Atender: failing to remember the signer does not
    // undo or hide a sheet already stored.
    Atender(NombreVentana, "cmdAñadir_Click",
            [this] { GuardarTerceroRecordado(1, ventanas::Texto(txtCifNif)); });
    lista_->Cargar(idHoja);
    return true;
}

// If the clerk chooses to keep the changes, the frame stays open as it is.
void frmLibroContabilidadAlgodon::cmdCancelar_Click() {
    if (!DescartarCambios()) return;
    VolverALista();
}

// A sheet is being added only when both the frame and its add panel are shown; while viewing, the
// panel is hidden and the mode passed is empty. isHidden tells whether a widget itself was hidden,
// so the answer does not depend on the window being on screen, as isVisible would.
std::string frmLibroContabilidadAlgodon::PreguntaAlSalir() const {
    const bool anadiendo = !fraDatosHojaLibro->isHidden() && !fraAñadir->isHidden();
    return PreguntaEdicion(anadiendo ? ModoAnadir : "", "de la Hoja");
}

// Fills the shared frame from the stored sheet while it is still out of view, and swaps it in only
// if the read succeeded and the sheet was found.
void frmLibroContabilidadAlgodon::AccionVer() {
    const double id = lista_->IdActual();
    bool hallada = false;
    if (!Atender(NombreVentana, "AccionVer", [&] {
            hallada = oLibroContabilidadAlgodon->LeerPorId(id);
            if (!hallada) return;
            ventanas::PonerTexto(txtNumeroHoja, oLibroContabilidadAlgodon->NumeroHoja());
            ventanas::PonerTexto(txtFechaCreacion, TextoFecha(oLibroContabilidadAlgodon->Fecha()));
            const std::int32_t entradas = oLibroContabilidadAlgodon->TotalHojaEntradas();
            const std::int32_t salidas = oLibroContabilidadAlgodon->TotalHojaSalidas();
            // Same closing formula as the list column, widened to 64 bits before adding: 2200
            // stored, 400 in and 100 out show 2500.
            ventanas::PonerTexto(
                txtExistencias,
                std::to_string(static_cast<long long>(oLibroContabilidadAlgodon->Existencias()) + entradas -
                               salidas));
            ventanas::PonerTexto(txtTotalEntradas, std::to_string(entradas));
            ventanas::PonerTexto(txtTotalSalidas, std::to_string(salidas));
            oTerceros->LeerPorId(oLibroContabilidadAlgodon->IdPersonalDesmotadora(), true);
            ventanas::PonerTexto(txtCifNif, oTerceros->CifNif());
            ventanas::PonerTexto(txtNombreRazonSocial, NombreTercero(true));
        }))
        return;
    // The list may be older than the table, so a listed sheet can have gone by the time it is
    // opened; the clerk is told and stays on the list.
    if (!hallada) {
        MostrarMensaje(407);
        return;
    }
    fraDatosHojaLibro->setTitle(ventanas::QTexto("Ver Hoja"));
    // Viewing is read-only for the date and the signer; AccionAñadir enables these controls again.
    for (QWidget* c :
         std::initializer_list<QWidget*>{txtFechaCreacion, txtCifNif, cmdSeleccionarPersonalDesmotadora})
        c->setEnabled(false);
    fraAñadir->hide();
    fraVer->show();
    lista_->MostrarLista(false);
    fraDatosHojaLibro->show();
    FijarBotonCancelar(cmdCerrar);
}

// For each selected row the security code is obtained first, because the report takes it as an
// argument.
void frmLibroContabilidadAlgodon::AccionImprimir() {
    ImprimirFilasSeleccionadas(
        *grdLibroContabilidadAlgodon, NombreVentana,
        "registro(s) de Libro Contabilidad Existencias de Algodón Sin Desmotar.", [](double id, int) {
            const std::string codigo = CodigoSeguridadLibroAlgodonBruto(id);
            ImprimirDocumento(oInformesGlobal->LibroContabilidadAlgodonBruto(id, codigo),
                              impresos::LibroAlgodonBruto);
        });
}

// Deletes the current row's sheet, not a selection. The question and a first check come before the
// transaction, so the clerk's answer is not awaited under a lock; the check is then repeated
// inside it.
void frmLibroContabilidadAlgodon::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
    ventanas::Rejilla& g = *grdLibroContabilidadAlgodon;
    const int f = g.FilaActual();
    // No current row, as in an empty list, means there is nothing to delete.
    if (f < 0) return;
    const double id = vb::CDbl(g.Valor(f, "Id"));
    bool seguir = false;
    if (!Atender(NombreVentana, "Borrar Hoja Libro Existencias Algodón Sin Desmotar - AccionBorrar",
                 [&] {
                     if (MostrarMensaje(
                             303, "1 registro Libro Contabilidad Existencias de Algodón Sin Desmotar.") !=
                         RespuestaSi)
                         return;
                     // Judged after the clerk says yes; a refusal is shown at once and `seguir`
                     // stays false, which ends the method below.
                     if (const Negativa n = ComprobarBorradoHojaLibro(id)) {
                         MostrarNegativa(n);
                         return;
                     }
                     seguir = true;
                 }) ||
        !seguir) {
        ventanas::UI().IndicarOcupado(false);
        return;
    }
    if (ConexionBD->NivelTransaccion() != 0) TerminarPorNivelTransaccion();
    // Set inside the transaction but shown after it, as in GuardarHoja, so the rollback comes
    // before the message.
    Negativa negativa;
    const bool bien =
        Atender(NombreVentana, "Borrar Hoja Libro Exidtencias de Algodón Sin Desmotar - AccionBorrar", [&] {
            ado::Transaccion t(*ConexionBD);
            // Again under the write lock: another workstation may have added a sheet, closed a day or
            // sent the sheet since.
            if ((negativa = ComprobarBorradoHojaLibro(id))) return t.Deshacer();
            ventanas::UI().IndicarOcupado(true);
            // The movements are released before their sheet is deleted, so none is left pointing
            // to a sheet that no longer exists.
            const vexadat::Lista movimientos = oContabilidadAlgodon->LeerLista(
                "SELECT Id FROM Contabilidad_Algodon WHERE Id_Libro_Contabilidad = " + IdSql(id));
            if (movimientos)
                for (std::size_t i = 0; i < movimientos->Filas(); ++i) {
                    // A movement that can no longer be read has nothing to release and is passed
                    // over.
                    if (!oContabilidadAlgodon->LeerPorId(vb::CDbl((*movimientos)(0, i)))) continue;
                    // Back to 0, the unbooked state that ComprobarHoja looks for: the day can be
                    // booked again, and until then it holds back later sheets.
                    oContabilidadAlgodon->IdLibroContabilidad(0);
                    oContabilidadAlgodon->Actualizar(false);
                }
            // Sets the id explicitly because the check above may have left another sheet in the
            // global record.
            oLibroContabilidadAlgodon->Id(id);
            oLibroContabilidadAlgodon->Borrar(false);
            ventanas::UI().IndicarOcupado(false);
            t.Confirmar();
        });
    // Turns the busy sign off after an error too, when the lambda did not reach its own call.
    ventanas::UI().IndicarOcupado(false);
    if (bien && negativa) MostrarNegativa(negativa);
    // The deleted sheet cannot be the current one again, so the reload asks for id 0 instead of
    // the old id.
    if (bien && !negativa) lista_->Cargar(0);
}

}  // namespace vexa
