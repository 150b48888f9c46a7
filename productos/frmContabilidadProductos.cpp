/*
 * Lists the stored product entries in a grid and opens a modal editor to view, add or change one,
 * with deletion and a stock report alongside. The two windows talk through globals: the list sets
 * ModoGestionContabilidadProductos, and for a stored entry IdAsientoProductosActual, before the
 * editor loads, and the editor answers through DatosModificados. Both work on the one shared
 * record oProductosDesmotacion, so any read replaces what an earlier one left there. Saving runs
 * through ComprobarDatos, then TerceroDeLasCajas, then the write, and a new fibre entry goes on to
 * the bale window once it has an id.
 */
#include "productos/frmContabilidadProductos.h"

#include <QToolBar>

#include "ado/Literales.h"
#include "datos/ReglasCampos.h"
#include "productos/basContabilidadProductos.h"
#include "productos/frmContabilidadBalas.h"
#include "shell/Globales.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTraductores.h"
#include "shell/frmCorregirTextos.h"
#include "shell/frmError.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

using ventanas::PonerTexto;
using ventanas::Texto;

namespace {

constexpr const char* NombreLista = "frmContabilidadProductos";
constexpr const char* NombreEditor = "frmGestionContabilidadProductos";

// The two types whose entries are made of bales. The answer decides whether the bale buttons show,
// whether the kilos can be typed when modifying, and whether the bale window follows a new entry.
bool EsFibra(const std::string& tipo) {
    return tipo == "F" || tipo == "G";
}

// Groups thousands for display; the last 0 of the pattern makes an empty quantity read "0" instead
// of nothing.
std::string Kilos(std::int32_t v) {
    return vb::Format(vb::Variant(v), "###,##0");
}

// Kilos are whole and signed (the reduced operations carry them below zero); beyond what a Long holds
// a quantity is refused with its bounds.
constexpr ventanas::ReglaNumero ReglaKilos{.entero = true, .negativo = true};
// Nine digits either way leave room for the subtraction made later: 999999999 less -999999999 is
// 1999999998, still below the 2147483647 an int32 holds.
constexpr ventanas::ReglaNumero ReglaKilosAcotada{
    .entero = true, .negativo = true, .minimo = -999999999, .maximo = 999999999};

// A quantity box's whole kilograms, without telling anyone; nothing when its text is no number.
std::optional<std::int32_t> LeerKilos(const QLineEdit* caja) {
    const auto n = ventanas::NumeroTecleado(Texto(caja), ReglaKilosAcotada);
    if (!n) return std::nullopt;
    return static_cast<std::int32_t>(*n);
}

// The same, telling the clerk which field does not read and putting the focus back in it.
std::optional<std::int32_t> LeerKilos(QLineEdit* caja, std::string_view campo) {
    // The reading goes in two steps so that each failure gets its own message: text that is no
    // number is told by LeerNumero, and a number out of range is told with its limits. The
    // narrowing cast comes only after the range has been checked.
    const auto n = ventanas::LeerNumero(caja, campo, ReglaKilos);
    if (!n) return std::nullopt;
    if (!ventanas::NumeroTecleado(Texto(caja), ReglaKilosAcotada)) {
        ventanas::RechazarCampo(caja, ventanas::MensajeNumero(campo, ReglaKilosAcotada));
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*n);
}

// Chooses an item as if the clerk had picked it. setCurrentIndex alone does not emit activated, so
// the signal is emitted by hand and the connected _Click handlers adjust the fields that depend on
// the choice. A text that is not found leaves the combo without a selection and runs no handler.
void ElegirEnCombo(QComboBox* combo, const std::string& texto) {
    const int i = BuscarEnCombo(combo, texto);
    combo->setCurrentIndex(i);
    if (i >= 0) emit combo->activated(i);
}

}  // namespace

// ---------------------------------------------------------------- the list

frmContabilidadProductos::frmContabilidadProductos(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreLista;
    d.procedimientoCarga = "CargarRejillaProductosDesmotacion";
    // The Id column has width 0 yet must stay: AccionBorrar looks it up by that name and takes the
    // keys of the rows from its cells. Where a column has a function, it receives the fields
    // listed for that column, so c[0] is the first of them, a stored code or number turned into
    // what the clerk reads.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"NumeroAlbaran", "Nº Albarán", 1500, vb::Tipo::String, {"Numero_Albaran"}, {"Numero_Albaran"}},
        {"Fecha",
         "Fecha ",
         1200,
         vb::Tipo::Date,
         {"Fecha_Asiento"},
         {"Fecha_Asiento"},
         FormatoCampo("dd/mm/yyyy")},
        {"Producto",
         "Producto",
         3000,
         vb::Tipo::String,
         {"Tipo_Producto"},
         {"Tipo_Producto"},
         [](const CamposFila& c) { return vb::Variant(DescripcionTipoProducto(vb::Texto(c[0]))); },
         true},
        {"EntradaSalida",
         "Entrada / Salida",
         1600,
         vb::Tipo::String,
         {"Entrada_Salida"},
         {"Entrada_Salida"},
         [](const CamposFila& c) { return vb::Variant(DescripcionOperacion(vb::Texto(c[0]))); }},
        {"Cantidad",
         "Cantidad",
         1200,
         vb::Tipo::String,
         {"Cantidad"},
         {"Cantidad"},
         [](const CamposFila& c) { return vb::Variant(vb::Format(c[0], "###,##0")); }},
    };
    d.botones =
        BotonesMantenimiento({[this] { Unload(); }, [this] { AccionVer(); }, [this] { AccionAñadir(); },
                              [this] { AccionModificar(); }, [this] { AccionBorrar(); }});
    d.botones.push_back({"Informes", "Informes", 48, 49, true, {}, [this] { AccionInformes(); }});
    d.desde = [] { return std::string("FROM Productos_Desmotacion"); };
    d.leer = [](const std::string& sql) { return oProductosDesmotacion->LeerLista(sql); };
    // Order and search are pointers into Recordado, which lives outside this window, so what is
    // kept there does not go when the window is destroyed.
    d.orden = &Recordado.ordenProductosDesmotacion;
    d.ordenPorDefecto = " ORDER BY Fecha_Asiento, Numero_Albaran";
    d.busqueda = &Recordado.busquedaProductosDesmotacion;
    lista_ = std::make_unique<MarcoLista>(grdContabilidadProductos, tlbContabilidadProductos, std::move(d));
}

frmContabilidadProductos::~frmContabilidadProductos() = default;

void frmContabilidadProductos::Form_Load() {
    if (!AbrirConDerecho(*this, Derecho::ContabilidadProductos)) return;
    CargarRejillaProductosDesmotacion();
}

// Reloads around the id that is current now, so a refresh does not lose the clerk's row.
bool frmContabilidadProductos::CargarRejillaProductosDesmotacion() {
    return lista_->Cargar(lista_->IdActual());
}

namespace {

// The editor is a local object and is gone when this returns, so its outcome can be read only from
// the globals. An editor that did not finish loading, for instance because the right was refused,
// is not shown.
void MostrarEditor() {
    frmGestionContabilidadProductos editor;
    editor.Load();
    if (editor.Cargada()) editor.ShowModal();
}

}  // namespace

void frmContabilidadProductos::AccionVer() {
    const double id = lista_->IdActual();
    // The row may be older than the table. Reading the record first catches an entry deleted
    // meanwhile, before the mode and id are changed for an editor that would have nothing to show.
    if (!oProductosDesmotacion->LeerPorId(id)) {
        ventanas::Avisar(
            "No se pudo acceder a los datos del Producto de la Desmotación. Puede que hayan sido "
            "borrados por otro proceso.\nPor favor, refresque la información de pantalla.",
            ventanas::vbExclamation);
        return;
    }
    ModoGestionContabilidadProductos = "Ver";
    IdAsientoProductosActual = id;
    MostrarEditor();
}

void frmContabilidadProductos::AccionAñadir() {
    ModoGestionContabilidadProductos = "Añadir";
    // Cleared first, because a true left by an earlier edit would reload the list after a
    // cancelled addition. The editor can store several entries before it closes, and
    // IdAsientoProductosActual then holds the last one, which is where the list is placed.
    DatosModificados = false;
    MostrarEditor();
    if (DatosModificados) lista_->Cargar(IdAsientoProductosActual);
}

void frmContabilidadProductos::AccionModificar() {
    const double id = lista_->IdActual();
    if (!oProductosDesmotacion->LeerPorId(id)) {
        MostrarMensaje(605);
        lista_->Cargar();
        return;
    }
    // Zero means nothing protects the entry; any other value is the number of the message to show.
    // The text correction is tried before that message, and when it succeeds the list is reloaded
    // and the editor does not open.
    if (const int m = MensajeAsientoProtegido(false)) {
        // A text the authority's files cannot carry is corrected, alone, on an entry nothing else of
        // may change.
        if (CorregirTextosGuardados(
                "Productos_Desmotacion", id,
                "el apunte del " +
                    vb::Format(vb::Variant(oProductosDesmotacion->FechaAsiento()), "dd/mm/yyyy"),
                this)) {
            lista_->Cargar(id);
            return;
        }
        MostrarMensaje(static_cast<std::int16_t>(m));
        return;
    }
    ModoGestionContabilidadProductos = "Modificar";
    IdAsientoProductosActual = id;
    DatosModificados = false;
    MostrarEditor();
    if (DatosModificados) lista_->Cargar(id);
}

void frmContabilidadProductos::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
    std::vector<int> filas = lista_->FilasSeleccionadas();
    // With no rows selected the current row stands in for the selection; a negative FilaActual
    // means there is none, and then nothing is asked or deleted.
    if (filas.empty() && grdContabilidadProductos->FilaActual() >= 0)
        filas.push_back(grdContabilidadProductos->FilaActual());
    if (filas.empty()) return;
    if (MostrarMensaje(303, std::to_string(filas.size()) + " registro(s) de Productos Desmotación.") !=
        RespuestaSi)
        return;
    // The ids are taken from the grid before anything is deleted, so the loop works on keys and
    // does not depend on row positions.
    const int columnaId = grdContabilidadProductos->ColumnaPorNombre("Id");
    std::vector<double> ids;
    for (int f : filas)
        ids.push_back(vb::CDbl(vb::Variant(grdContabilidadProductos->TextoCelda(f, columnaId))));
    ventanas::UI().IndicarOcupado(true);
    // Each entry is read again just before its deletion, since it may have gone or become
    // protected after the list was loaded. A missing or protected one is passed over, but one in a
    // closed day ends the run: with ids 5, 6 and 7 and the day of 6 closed, 5 is deleted while 6
    // and 7 stay.
    Atender(NombreLista, "AccionBorrar", [&] {
        for (double id : ids) {
            if (!oProductosDesmotacion->LeerPorId(id)) continue;
            if (MensajeAsientoProtegido(true)) {
                MostrarMensaje(710);
                continue;
            }
            if (AsientoGuardadoEnDiaCerrado(oProductosDesmotacion->FechaAsiento())) {
                ventanas::Avisar(TextoDiaCerrado("baja"), ventanas::vbExclamation);
                break;
            }
            // A refusal (a later entry moved its bales again) leaves the entry whole and is told.
            try {
                BorrarAsiento(id);
            } catch (const vb::ErrorVB& e) {
                // Only a validation refusal is told here and lets the loop go on to the next id.
                // Any other error is thrown on to Atender and abandons the remaining ids.
                if (e.numero != vexadat::ErrorValidacion) throw;
                ventanas::Avisar(e.descripcion, ventanas::vbExclamation);
            }
        }
    });
    // Reloaded whatever the outcome, because some entries may have been deleted before the run
    // stopped.
    lista_->Cargar();
    ventanas::UI().IndicarOcupado(false);
}

void frmContabilidadProductos::AccionInformes() {
    std::shared_ptr<informes::Informe> informe;
    // The report is built inside Atender and printed outside it, and only when the building
    // succeeded, so a failed query never reaches the printer with an empty pointer.
    if (Atender(NombreLista, "AccionInformes", [&] { informe = oInformesGlobal->StockBalas(); }))
        ImprimirDocumento(informe, impresos::Listados);
}

// ---------------------------------------------------------------- the editor

frmGestionContabilidadProductos::frmGestionContabilidadProductos(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    CargarComboTiposProducto(cboTipoProducto);
    CargarComboOperaciones(cboOperacion);
    CargarComboOrigenProduccion(cboOrigen);
    CargarComboConceptos(cboConcepto);
    connect(cboTipoProducto, qOverload<int>(&QComboBox::activated), this,
            [this] { cboTipoProducto_Click(); });
    connect(cboOperacion, qOverload<int>(&QComboBox::activated), this, [this] { cboOperacion_Click(); });
    connect(cboOrigen, qOverload<int>(&QComboBox::activated), this, [this] { cboOrigen_Click(); });
    connect(txtCantidad, &QLineEdit::editingFinished, this, [this] { txtCantidad_LostFocus(); });
    connect(cmdSeleccionarTercero, &QPushButton::clicked, this, [this] { cmdSeleccionarTercero_Click(); });
    ventanas::AlPerderFoco(txtCifNif, [this] { txtCifNif_LostFocus(); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    // Both leave as Esc, the close box and Alt+F4 do: an entry being typed asks first.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Salir(); });
    connect(cmdCerrar, &QPushButton::clicked, this, [this] { Salir(); });
    // Esc closes as the button that closes: "Cancelar", or "Cerrar" when viewing.
    FijarBotonCancelar(cmdCancelar);
    connect(cmdModificarBalas, &QPushButton::clicked, this, [this] { cmdModificarBalas_Click(); });
    connect(cmdVerBalas, &QPushButton::clicked, this, [this] { cmdVerBalas_Click(); });
}

frmGestionContabilidadProductos::~frmGestionContabilidadProductos() = default;

// Shows the bale notice and count for fibre, except under the regularisation concept. The concept
// is read at this moment, so code that fills the form must set it before choosing the type.
// Without bales it also brings the producing gin's visibility up to date through cboOrigen_Click.
void frmGestionContabilidadProductos::cboTipoProducto_Click() {
    const std::string tipo = CodigoTipoProducto(Texto(cboTipoProducto->currentText()));
    const bool balas = EsFibra(tipo) && Texto(cboConcepto->currentText()) != "ASIENTO DE REGULARIZACIÓN";
    txtAviso->setVisible(balas);
    lblNumeroBalas->setVisible(balas);
    txtNumeroBalas->setVisible(balas);
    if (!balas) cboOrigen_Click();
}

void frmGestionContabilidadProductos::cboOperacion_Click() {
    // The whole text is compared, so "MENOS ENTRADA" does not count as an entry here and hides the
    // origin and loss boxes just as the outgoing operations do.
    const bool entrada = Texto(cboOperacion->currentText()) == "ENTRADA";
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblCantidadOrigen, txtCantidadOrigen, lblMermaCrece, txtMermaCrece})
        w->setVisible(entrada);
}

// Choosing own production fills the list of gins again, so a gin can be selected in it only after
// this has run; CargarAsiento and ComprobarDatos both depend on that order.
void frmGestionContabilidadProductos::cboOrigen_Click() {
    const bool propia = Texto(cboOrigen->currentText()) == "PRODUCCIÓN PROPIA";
    lblOrigenProduccion->setVisible(propia);
    cboOrigenProduccion->setVisible(propia);
    // The producing gin of own production: a gin of the region, never a reception centre.
    if (propia)
        Atender(NombreEditor, "cboOrigen_Click",
                [&] { CargarFactoriasAlmacenesEnCombo(cboOrigenProduccion, "F"); });
}

void frmGestionContabilidadProductos::txtCantidad_LostFocus() {
    const std::string t = vb::Trim(Texto(txtCantidad));
    // An empty box is left alone, so the clerk can pass through it without a message;
    // ComprobarDatos is what demands a quantity.
    if (t.empty()) return;
    const auto kilos = LeerKilos(txtCantidad, "Cantidad");
    if (!kilos) return;
    PonerTexto(txtCantidad, Kilos(*kilos));
    // The loss is origin less quantity: 10000 sent and 9850 received give 150, and 10050 received
    // give -50, a gain. The origin is read by the silent overload, so a blank or unreadable one
    // just leaves the loss as it was.
    if (Texto(cboOperacion->currentText()) == "ENTRADA") {
        if (const auto origen = LeerKilos(txtCantidadOrigen))
            PonerTexto(txtMermaCrece, Kilos(*origen - *kilos));
    }
}

void frmGestionContabilidadProductos::Form_Load() {
    if (!AbrirConDerecho(*this, Derecho::ContabilidadProductos)) return;
    txtNumeroBalas->setEnabled(false);
    txtMermaCrece->setEnabled(false);
    const std::string modo = ModoGestionContabilidadProductos;
    if (modo == "Añadir") {
        PonerTexto(txtFecha, vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
        // Index -1 leaves the lists blank instead of on their first item, which lets
        // ComprobarDatos tell that the clerk has not chosen yet.
        for (auto* c : {cboTipoProducto, cboOperacion, cboOrigen, cboConcepto}) c->setCurrentIndex(-1);
        PonerTexto(txtNumeroBalas, "0");
        // Besides the buttons for stored entries, this hides the fields that depend on a choice;
        // the _Click handlers bring them back as the type, operation and origin are picked.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 cmdCerrar, cmdVerBalas, cmdModificarBalas, lblCantidadOrigen, txtCantidadOrigen,
                 lblMermaCrece, txtMermaCrece, txtAviso, lblOrigenProduccion, cboOrigenProduccion})
            w->hide();
        return;
    }
    Atender(NombreEditor, "Form_Load", [&] { CargarAsiento(); });
}

void frmGestionContabilidadProductos::CargarAsiento() {
    if (!oProductosDesmotacion->LeerPorId(IdAsientoProductosActual, true)) return;
    auto& a = *oProductosDesmotacion;
    const bool ver = ModoGestionContabilidadProductos == "Ver";
    const std::string tipo = a.TipoProducto();
    const std::string operacion = a.EntradaSalida();
    PonerTexto(txtFecha, vb::Format(vb::Variant(a.FechaAsiento()), "dd/mm/yyyy"));
    PonerTexto(txtNumeroAlbaran, a.NumeroAlbaran());
    // The order of these settings matters. The concept goes first because choosing the type runs
    // cboTipoProducto_Click, which reads it; the producing gin goes last because choosing the
    // origin runs cboOrigen_Click, which fills the list it is looked up in.
    cboConcepto->setCurrentText(ventanas::QTexto(vb::Texto(vb::Variant(a.Concepto()))));
    ElegirEnCombo(cboTipoProducto, DescripcionTipoProducto(tipo));
    ElegirEnCombo(cboOperacion, DescripcionOperacion(operacion));
    ElegirEnCombo(cboOrigen, DescripcionOrigenProduccion(a.Produccion()));
    cboOrigenProduccion->setCurrentIndex(BuscarEnCombo(cboOrigenProduccion, a.OrigenProduccion()));
    // The count comes from the bale lines themselves, not from a figure kept in the entry; a query
    // that returns no list shows as "0".
    const vexadat::Lista n = oContabilidadBalas->LeerLista(
        "SELECT Count(*) FROM Contabilidad_Balas WHERE Contabilidad_Balas.Id_Productos= " +
        ado::IdSql(a.Id()));
    PonerTexto(txtNumeroBalas, n ? vb::Texto((*n)(0, 0)) : "0");
    // Grouped when only viewed, plain digits when it may be edited: 12500 kilos goes into the box
    // as "12500".
    PonerTexto(txtCantidad, ver ? Kilos(a.Cantidad()) : std::to_string(a.Cantidad()));
    if (operacion == "E") {
        PonerTexto(txtCantidadOrigen, std::to_string(a.CantidadOrigen()));
        PonerTexto(txtMermaCrece, Kilos(a.CantidadOrigen() - a.Cantidad()));
    } else {
        PonerTexto(txtCantidadOrigen, "0");
        PonerTexto(txtMermaCrece, "0");
    }
    // Locked in both modes: once stored, an entry keeps its product type and its origin quantity
    // as far as this editor goes.
    txtCantidadOrigen->setEnabled(false);
    cboTipoProducto->setEnabled(false);
    cmdCerrar->setVisible(ver);
    if (ver) FijarBotonCancelar(cmdCerrar);
    cmdAceptar->setVisible(!ver);
    cmdCancelar->setVisible(!ver);
    cmdVerBalas->setVisible(ver && EsFibra(tipo));
    cmdModificarBalas->setVisible(!ver && EsFibra(tipo));
    // The party is filled in only when viewing. When modifying, its boxes start empty, and an
    // empty CIF/NIF at saving means that the stored party is kept.
    if (ver) {
        if (oTerceros->LeerPorId(a.IdTercero())) {
            PonerTexto(txtCifNif, oTerceros->CifNif());
            PonerTexto(txtNombreRazonSocial, NombreTercero(true));
        }
        for (QWidget* w : std::initializer_list<QWidget*>{
                 txtFecha, txtNumeroAlbaran, cboTipoProducto, cboOperacion, cboOrigen, cboOrigenProduccion,
                 cboConcepto, txtCantidad, txtCantidadOrigen, txtNumeroBalas, txtCifNif, txtNombreRazonSocial,
                 cmdSeleccionarTercero})
            w->setEnabled(false);
    } else if (EsFibra(tipo)) {
        // The kilos of a fibre entry are those of its bales: only its papers and party change here.
        for (QWidget* w : std::initializer_list<QWidget*>{cboOperacion, cboOrigen, cboConcepto, txtCantidad})
            w->setEnabled(false);
    }
}

void frmGestionContabilidadProductos::cmdSeleccionarTercero_Click() {
    Atender(NombreEditor, "cmdSeleccionarTercero_Click", [&] {
        const auto elegidos =
            ElegirTerceros(RolTercero::Cualquiera, false, "Seleccionar Tercero", Texto(txtCifNif));
        if (!elegidos || elegidos->empty()) return;
        // The id is kept together with the CIF/NIF it belongs to. Later code trusts the id only
        // while the box still holds that same text, so typing another one over it drops the choice
        // without having to clear anything.
        idTerceroElegido_ = elegidos->front().Id;
        cifElegido_ = elegidos->front().CifNif;
        PonerTexto(txtCifNif, cifElegido_);
        PonerTexto(txtNombreRazonSocial, elegidos->front().Nombre);
        cmdAceptar->setFocus();
    });
}

// A typed CIF/NIF shows its party as the picker does; one that matches none leaves the name empty (the
// save then says so).
void frmGestionContabilidadProductos::txtCifNif_LostFocus() {
    // Trimmed and put in upper case before comparing and searching, as TerceroDeLasCajas does, so
    // both reach the same party for the same typing. If the picked party still stands, its name is
    // left untouched and no query is made.
    const std::string cif = vb::UCase(vb::Trim(Texto(txtCifNif)));
    if (idTerceroElegido_ != 0 && cif == cifElegido_) return;
    Atender(NombreEditor, "txtCifNif_LostFocus", [&] {
        if (!cif.empty() && oTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(cif)))) {
            PonerTexto(txtCifNif, oTerceros->CifNif());
            PonerTexto(txtNombreRazonSocial, NombreTercero(true));
        } else {
            txtNombreRazonSocial->clear();
        }
    });
}

// Has three outcomes the caller must tell apart: 0 for an empty box, which is allowed; the id of
// the party found; and nothing when the CIF/NIF matches no party, which has already been told and
// must stop the save.
std::optional<double> frmGestionContabilidadProductos::TerceroDeLasCajas() {
    const std::string cif = vb::UCase(vb::Trim(Texto(txtCifNif)));
    if (cif.empty()) return 0.0;
    // The picker's party only while its CIF/NIF is still the one in the box; a typed one is looked up
    // and shown as the picker shows it.
    if (idTerceroElegido_ != 0 && cif == cifElegido_) return idTerceroElegido_;
    if (oTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(cif)))) {
        PonerTexto(txtCifNif, oTerceros->CifNif());
        PonerTexto(txtNombreRazonSocial, NombreTercero(true));
        return oTerceros->Id();
    }
    ventanas::RechazarCampo(txtCifNif, "No existe ningún Tercero con C.I.F./N.I.F. " + cif + ".");
    return std::nullopt;
}

// Stops at the first failure, after telling it, so the clerk gets one message at a time. Once it
// returns true, the date and the quantities are known to read, and cmdAceptar_Click takes their
// values without testing them again.
bool frmGestionContabilidadProductos::ComprobarDatos() {
    const auto fecha = ventanas::LeerFecha(txtFecha, "Fecha");
    // Made for use after a comma: the message is shown first, then the focus moves to the box at
    // fault and the whole expression gives false.
    auto falla = [](QWidget* foco) {
        if (foco) foco->setFocus();
        return false;
    };
    if (!fecha) return false;
    if (vb::Trim(Texto(txtNumeroAlbaran)).empty()) return MostrarMensaje(708), falla(txtNumeroAlbaran);
    // The three lists take typing: what stands in each must be one of its items, or the entry would
    // be stored without its code.
    if (cboTipoProducto->currentText().isEmpty()) return MostrarMensaje(705), falla(cboTipoProducto);
    if (!ventanas::LeerElementoLista(cboTipoProducto, "Tipo Producto")) return false;
    if (cboOperacion->currentText().isEmpty()) return MostrarMensaje(706), falla(cboOperacion);
    if (!ventanas::LeerElementoLista(cboOperacion, "Operación")) return false;
    if (cboOrigen->currentText().isEmpty()) return MostrarMensaje(719), falla(cboOrigen);
    if (!ventanas::LeerElementoLista(cboOrigen, "Origen")) return false;
    // An origin typed rather than chosen has not yet shown the list of producing gins it asks for.
    if (Texto(cboOrigen->currentText()) == "PRODUCCIÓN PROPIA" && cboOrigenProduccion->isHidden())
        cboOrigen_Click();
    if (Texto(cboOrigen->currentText()) == "PRODUCCIÓN PROPIA" &&
        cboOrigenProduccion->currentText().isEmpty())
        return ventanas::Avisar("Por favor, indique el Origen de Producción del asiento."),
               falla(cboOrigenProduccion);
    // The day the record class takes, in its words: a new entry, or a stored one whose date changes.
    if (ModoGestionContabilidadProductos != "Modificar" ||
        (oProductosDesmotacion->LeerPorId(IdAsientoProductosActual) &&
         vb::DateValue(oProductosDesmotacion->FechaAsiento()) != vb::DateValue(*fecha)))
        if (const std::string motivo = vexadat::ProductosDesmotacion::FechaNoAdmitida(*ConexionBD, *fecha);
            !motivo.empty())
            return ventanas::RechazarCampo(txtFecha, motivo), false;
    const std::string tipo = CodigoTipoProducto(Texto(cboTipoProducto->currentText()));
    if (HayHojaLibroProductos(*fecha, tipo)) {
        return MostrarMensaje(707, vexadat::TextoGuardar(SalidaAsientoConHoja(*fecha, tipo))),
               falla(txtFecha);
    }
    // An entry can be moved neither into a closed period nor out of one.
    const bool cerrado =
        AsientoEnDiaCerrado(*fecha) || (ModoGestionContabilidadProductos == "Modificar" &&
                                        oProductosDesmotacion->LeerPorId(IdAsientoProductosActual) &&
                                        AsientoGuardadoEnDiaCerrado(oProductosDesmotacion->FechaAsiento()));
    // No box gets the focus, since the closed day may be that of the stored entry, which retyping
    // the date would not change.
    if (cerrado) return ventanas::Avisar(TextoDiaCerrado("acción"), ventanas::vbExclamation), falla(nullptr);
    if (vb::Trim(Texto(txtCantidad)).empty()) return MostrarMensaje(718), falla(txtCantidad);
    const auto cantidad = LeerKilos(txtCantidad, "Cantidad");
    if (!cantidad) return false;
    const std::string operacion = CodigoOperacion(Texto(cboOperacion->currentText()));
    // The rule depends on the operation as well as the figure, so it can be applied only once both
    // have been read. An empty reason means the quantity is accepted.
    if (const std::string motivo = vexadat::CantidadProductoNoValida(operacion, *cantidad); !motivo.empty())
        return ventanas::Avisar(motivo), falla(txtCantidad);
    // Only operation "E" asks for the quantity at origin; its box is hidden for the others, and
    // the save fills the value in for them.
    if (operacion == "E" && vb::Trim(Texto(txtCantidadOrigen)).empty()) {
        ventanas::Avisar("Debe indicar la Cantidad Origen en la Entrada");
        return falla(txtCantidadOrigen);
    }
    if (operacion == "E" && !LeerKilos(txtCantidadOrigen, "Cantidad Origen")) return false;
    return true;
}

void frmGestionContabilidadProductos::cmdAceptar_Click() {
    // The right is asked for again at the moment of saving, besides the check made when the window
    // was opened.
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
    if (!ComprobarDatos()) return;
    const auto idTercero = TerceroDeLasCajas();
    if (!idTercero) return;
    const bool anadir = ModoGestionContabilidadProductos == "Añadir";
    // This and the quantities below are dereferenced directly, which holds only because
    // ComprobarDatos has just accepted the same boxes; moving these lines above it would read
    // empty optionals.
    const vb::Fecha fecha = *ventanas::FechaTecleada(Texto(txtFecha));
    const std::string tipo = CodigoTipoProducto(Texto(cboTipoProducto->currentText()));
    const std::string operacion = CodigoOperacion(Texto(cboOperacion->currentText()));
    const std::string origen = CodigoOrigenProduccion(Texto(cboOrigen->currentText()));
    const std::int32_t cantidad = *LeerKilos(txtCantidad);
    // Outside "E" the origin repeats the quantity, so the stored pair shows no loss.
    const std::int32_t cantidadOrigen = operacion == "E" ? *LeerKilos(txtCantidadOrigen) : cantidad;
    // The gin's code is the first two characters of the chosen item, so one beginning with "07"
    // stores "07". Any origin but own production stores "00", whatever the hidden list holds.
    const std::string fabrica = origen == "P" ? vb::Left(Texto(cboOrigenProduccion->currentText()), 2) : "00";
    const std::string concepto = Texto(cboConcepto->currentText());
    const std::string albaran = vb::Trim(Texto(txtNumeroAlbaran));
    // Sets what an addition and a modification have in common. Both book ids go back to 0 on every
    // save. The number of bales is left out on purpose of the shared part: it is set to 0 only for
    // a new entry, so modifying one does not wipe its count.
    auto rellenar = [&] {
        auto& a = *oProductosDesmotacion;
        a.FechaAsiento(fecha);
        a.NumeroAlbaran(albaran);
        a.TipoProducto(tipo);
        a.EntradaSalida(operacion);
        a.Concepto(concepto);
        a.Cantidad(cantidad);
        a.CantidadOrigen(cantidadOrigen);
        a.Produccion(origen);
        a.OrigenProduccion(fabrica);
        a.IdLibroBalas(0);
        a.IdLibroProductos(0);
    };
    const bool hecho = Atender(NombreEditor, "cmdAceptar_Click", [&] {
        if (anadir) {
            oProductosDesmotacion->LimpiarCampos();
            rellenar();
            oProductosDesmotacion->NumeroBalas(0);
            oProductosDesmotacion->IdTercero(*idTercero);
            oProductosDesmotacion->Añadir(true);
            // Taken after Añadir, when the record has its id. The bale window works on this entry
            // through it, and the list goes to it when the editor closes.
            IdAsientoProductosActual = oProductosDesmotacion->Id();
        } else {
            oProductosDesmotacion->ActualizarPorId(IdAsientoProductosActual, true, [&] {
                rellenar();
                // The stored party stays unless another one was given.
                if (*idTercero != 0) oProductosDesmotacion->IdTercero(*idTercero);
            });
        }
    });
    // After a failed write the editor stays open with everything typed still in place, and
    // DatosModificados is not raised.
    if (!hecho) return;
    ProduccionAsientoActual = origen;
    DatosModificados = true;
    // A modification ends here, whereas an addition keeps the window open for further entries.
    if (!anadir) {
        Unload();
        return;
    }
    // The entry must already be stored, because its bale lines hang from its id.
    if (EsFibra(tipo)) MostrarContabilidadBalas();
    txtNumeroAlbaran->clear();
    txtCantidad->clear();
    for (auto* c : {cboTipoProducto, cboOperacion, cboOrigen, cboConcepto}) c->setCurrentIndex(-1);
    // Resetting the lists by code runs no handlers, so they are called by hand. With the type
    // blank, the first also calls cboOrigen_Click, which hides the producing gin again; the second
    // hides the origin and loss boxes. The date and the party are not cleared and serve for the
    // next entry.
    cboTipoProducto_Click();
    cboOperacion_Click();
    SinCambios();  // the emptied editor waits for the next entry
}

std::string frmGestionContabilidadProductos::PreguntaAlSalir() const {
    // An empty question lets a viewed entry close without asking, as all its fields are locked.
    if (ModoGestionContabilidadProductos == "Ver") return {};
    return "Los datos del asiento no guardados se perderán. ¿Desea cerrar la ventana?";
}

void frmGestionContabilidadProductos::cmdModificarBalas_Click() {
    // The bale window works on IdAsientoProductosActual, set by the list before this editor
    // opened, and gives back the number of lines the entry has when it closes.
    PonerTexto(txtNumeroBalas, std::to_string(MostrarContabilidadBalas()));
    // Each bale line was stored as it was made: the count is no typing, and the entry can be left
    // as it stands. "Cerrar" says so (nothing of the bales is cancelled) and Esc stays a way out.
    SinCambios({txtNumeroBalas});
    cmdAceptar->show();
    cmdVerBalas->show();
    cmdModificarBalas->hide();
    cmdCancelar->hide();
    cmdCerrar->show();
    FijarBotonCancelar(cmdCerrar);
}

void frmGestionContabilidadProductos::cmdVerBalas_Click() {
    MostrarContabilidadBalas();
}

// Callers need not check the right themselves: Form_Load does so before the list is read.
void MostrarContabilidadProductos() {
    ventanas::MostrarModal<frmContabilidadProductos>();
}

}  // namespace vexa
