/*
 * Lets a clerk create, change or view one lot and manage the bales in it. On loading, the form
 * copies ModoGestionLotes into modo_, which decides whether an empty header is prepared or
 * CargarLote fills it from the lot in IdLoteActual. AccionGuardar checks the header, writes it
 * through the shared record oLotes and disables the Guardar button; that button's enabled state is
 * how the bale actions know whether the header still has to be stored. After bales are added or
 * taken out, oLotes is read again so that MostrarTotales shows the stored count and weight. On
 * closing after a change, Form_Unload copies the lot's values into the row of the caller's grid.
 */
#include "produccion/frmGestionLotes.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "ado/Literales.h"
#include "datos/ClaseTabla.h"
#include "produccion/basLotes.h"
#include "produccion/basStockBalas.h"
#include "produccion/frmBalas.h"
#include "produccion/frmGestionBalas.h"
#include "shell/Globales.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTerceroRecordado.h"
#include "shell/basVEXA.h"
#include "shell/frmError.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

// Read once, in Form_Load, which copies it to modo_: it must hold the mode before the form loads,
// and changing it later does not affect an editor already open.
std::string ModoGestionLotes;
// Not copied into the form: the grid query and the bale writes read it each time they run, so
// changing it under an open editor would point them at another lot.
double IdLoteActual = 0;

namespace {

constexpr const char* NombreVentana = "frmGestionLotes";

std::string Hoy() {
    return vb::Format(vb::Variant(vb::DateValue(vb::Now())), "dd/mm/yyyy");
}

// The stands that leaving the stand box accepts for a type text (empty: any).
std::vector<std::string> TrenesAdmitidos(const std::string& texto, bool completos) {
    const TipoBalaTexto* t = TipoBalaDeTexto(texto);
    if (!t) return {};
    // Own fibre is the type not tied to one stand. With the complete list of types it takes stands
    // 1, 2 or 3; with the own types it returns an empty list, so whatever stand is typed passes.
    if (t->texto == std::string(TextoFibraPropia))
        return completos ? std::vector<std::string>{"1", "2", "3"} : std::vector<std::string>{};
    return {t->tren};
}

}  // namespace

frmGestionLotes::frmGestionLotes(ventanas::Rejilla* filaLista, QWidget* padre)
    : ventanas::Ventana(padre), filaLista_(filaLista) {
    setupUi(this);
    QAction* atras = tlbGestionLotes->addAction(ImagenListaGraficos(2), ventanas::QTexto("Atrás"));
    atras->setObjectName("Atras");
    // The back arrow, Esc, the close box and Alt+F4 leave alike, asking first about unsaved changes.
    // Leaving takes no choice that waits in a list: it asks about the changes as they stand.
    atras->setProperty("CausesValidation", false);
    ventanas::AlHacerClic(
        atras, [this] { Salir(); }, this);
    AgregarBotonGuardar(tlbGestionLotes, [this] { AccionGuardar(); });

    // The constructor only describes the bale grid and wires the events. No lot is read until
    // Form_Load, so the lambdas below must look up IdLoteActual and oLotes when they run, not now.
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaBalasLotes";
    // A column's converter receives its fields in the order they are listed: for NumeroBala c[0]
    // is the stand and c[1] the number. AccionBorrar reads the Id column back by name, so it must
    // stay although its width is 0.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"NumeroBala",
         "Nº Bala",
         1300,
         vb::Tipo::String,
         {"Tren_Desmotado", "Numero_Bala"},
         {},
         [](const CamposFila& c) { return vb::Variant(CodigoBala(vb::Texto(c[0]), vb::Texto(c[1]))); }},
        {"FechaCreacion",
         "Fecha Creación",
         1400,
         vb::Tipo::Date,
         {"Fecha_Creacion"},
         {},
         FormatoCampo("dd/mm/yyyy")},
        {"PesoNeto", "Peso Neto", 1100, vb::Tipo::Long, {"Peso_Neto"}},
        {"Posterior",
         "Bala Añadida a Lote Creado con Anterioridad",
         3000,
         vb::Tipo::Boolean,
         {"Fecha_Creacion"},
         {},
         [](const CamposFila& c) {
             // Compares days, not times: in a lot created on 4 March, a bale of 5 March gives 1
             // and one made later on 4 March gives 0. It reads oLotes, which must therefore hold
             // this lot before the grid is loaded.
             return vb::Variant(std::int32_t(
                 vb::DateValue(vb::CDate(c[0])) > vb::DateValue(oLotes->FechaCreacion()) ? 1 : 0));
         },
         true},
    };
    d.botones = ConAcciones(BotonesEstandar({"Refrescar", "Añadir", "Borrar", "PrimeraFila", "FilaAnterior",
                                             "FilaSiguiente", "UltimaFila"}),
                            {{"Refrescar",
                              [this] {
                                  if (!CabeceraGuardada()) return;
                                  ventanas::UI().IndicarOcupado(true);
                                  CargarRejillaBalasLotes();
                                  ventanas::UI().IndicarOcupado(false);
                              }},
                             {"Añadir", [this] { AccionAñadir(); }},
                             {"Borrar", [this] { AccionBorrar(); }}});
    // Built when the list asks for it, so the same definition reads the new lot's bales once
    // AccionGuardar has put its number in IdLoteActual.
    d.desde = [] {
        return "FROM Balas WHERE Id_Lote = " + IdSql(IdLoteActual) + " ORDER BY Tren_Desmotado, Numero_Bala";
    };
    d.leer = [](const std::string& sql) { return oBalas->LeerLista(sql); };
    balas_ = std::make_unique<MarcoLista>(grdBalasLotes, tlbBalasLotes, std::move(d));

    for (QLineEdit* c : {txtCifNif, txtFechaCreacion, txtFechaModLote, txtNumeroTrenDesmotado})
        ventanas::SeleccionarAlEntrar(c);
    ventanas::EnterPasaA(txtNumeroTrenDesmotado, txtFechaCreacion);
    ventanas::EnterPasaA(txtFechaModLote, cboSistemaDesmotado);
    ventanas::AlPerderFoco(txtNumeroTrenDesmotado, [this] { txtNumeroTrenDesmotado_LostFocus(); });
    // A blank date may be left here. A readable one is rewritten as dd/mm/yyyy, and returning
    // false refuses the rest. The box and its name are captured by value because the lambda
    // outlives the loop.
    for (auto [f, campo] :
         {std::pair{txtFechaCreacion, "Fecha Creación"}, {txtFechaModLote, "Fecha Modificación"}})
        ventanas::AlValidar(f, [f, campo] {
            const std::string t = ventanas::Texto(f);
            if (vb::Trim(t).empty()) return true;
            if (const auto d = ventanas::FechaTecleada(t)) {
                ventanas::PonerTexto(f, vb::Format(vb::Variant(*d), "dd/mm/yyyy"));
                return true;
            }
            ventanas::Avisar(ventanas::MensajeFecha(campo));
            return false;
        });
    ventanas::AlValidar(txtCifNif, [this] { return txtCifNif_Validate(); });
    ventanas::AlHacerClic(cboTipoBala, [this] { cboTipoBala_Click(); });
    ventanas::AlHacerClic(cmdCalcularSiguienteLote, [this] { cmdCalcularSiguienteLote_Click(); });
    ventanas::AlHacerClic(cmdSeleccionarTerceroDesmotadora,
                          [this] { cmdSeleccionarTerceroDesmotadora_Click(); });
    ventanas::AlHacerClic(cmdAñadirBala, [this] { cmdAñadirBala_Click(); });
    // A bale code ends with Enter, as a barcode reader types it: the bale is added at once.
    ventanas::AlPulsarTecla(txtNumeroBala, [this](int& tecla) {
        // Setting the key to 0 marks Enter as used up. While the header is unsaved the add button
        // is disabled, so Enter then adds nothing and the code stays in the box.
        if (tecla != 13) return;
        tecla = 0;
        if (cmdAñadirBala->isEnabled()) cmdAñadirBala->click();
    });
}

frmGestionLotes::~frmGestionLotes() = default;

// The button itself is the state; there is no separate flag. Enabled means the header is still to
// be stored, so code that enables or disables Guardar also closes or opens the bale actions.
bool frmGestionLotes::GuardarPendiente() const {
    return BotonBarraDe(tlbGestionLotes, "Guardar")->isEnabled();
}

void frmGestionLotes::Form_Load() {
    // Without the right nothing below runs, so the combos stay unfilled and no lot is read.
    if (!AbrirConDerecho(*this, Derecho::ProductosDesmotacion)) return;
    ventanas::UI().IndicarOcupado(true);
    modo_ = ModoGestionLotes;
    if (LeerConfiguracionVEXADesmotadora())
        ventanas::PonerTexto(txtCodigoFactoria, vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria")));
    // Must be known before the combos are filled: it picks the list of bale types, and later
    // decides which stands are accepted and when a lot number is proposed.
    tiposCompletos_ = ventanas::Texto(txtCodigoFactoria) == "29";
    Atender(NombreVentana, "Form_Load", [this] {
        // Filling the combo must not run cboTipoBala_Click, which for a new lot would select a
        // type and propose a number before the clerk has chosen anything.
        ventanas::SilenciarEventos silencio(cboTipoBala);
        if (tiposCompletos_)
            CargarComboTiposBala(cboTipoBala);
        else
            CargarComboTiposBalaPropios(cboTipoBala);
        CargarComboSistemaDesmotado(cboSistemaDesmotado);
        CargarComboGrados(cboGrado);
        // Index -1 leaves nothing chosen. AccionGuardar relies on this to notice that the ginning
        // system or the grade of a new lot was not given.
        cboTipoBala->setCurrentIndex(-1);
        cboSistemaDesmotado->setCurrentIndex(-1);
        cboGrado->setCurrentIndex(-1);
    });
    cmdAñadirBala->setEnabled(false);
    // A new lot takes bales only once its header is saved; the frame says so until then.
    lblGuardarLote->setVisible(modo_ == ModoAnadir);
    if (modo_ == ModoAnadir) {
        setWindowTitle(ventanas::QTexto("Añadir Lote"));
        fraFechaModLote->hide();
        ventanas::PonerTexto(txtFechaCreacion, Hoy());
        ventanas::PonerTexto(txtFechaModLote, Hoy());
        Atender(NombreVentana, "Form_Load", [this] {
            // Offers the signer that AccionGuardar last remembered under the same number 1. Cells
            // are addressed as column, then row, so (1, 0) is the second column of the first row.
            if (const vexadat::Lista f = LeerTerceroRecordado(1)) {
                ventanas::PonerTexto(txtCifNif, vb::Texto((*f)(1, 0)));
                ventanas::PonerTexto(txtNombreRazonSocial, vb::Texto((*f)(2, 0)));
            }
        });
        // A new lot has no bales to take out or move through. Refrescar and Añadir are left alone,
        // since they go through CabeceraGuardada and tell the clerk to save first.
        for (const char* k : {"Borrar", "PrimeraFila", "FilaAnterior", "FilaSiguiente", "UltimaFila"})
            HabilitarBoton(tlbBalasLotes, k, false);
    } else {
        setWindowTitle(ventanas::QTexto(modo_ == ModoVer ? "Ver Lote" : "Modificar Lote"));
        CargarLote();
    }
    ventanas::UI().IndicarOcupado(false);
}

void frmGestionLotes::CargarLote() {
    // Keeps two outcomes apart: when Atender returns false the read itself failed, whereas hallado
    // still false after a good read means there is no such lot, which message 208 tells.
    bool hallado = false;
    if (!Atender(NombreVentana, "Form_Load",
                 [&] { hallado = oLotes->LeerFila("Id = " + IdSql(IdLoteActual)); }))
        return;
    if (!hallado) {
        MostrarMensaje(208);
        return;
    }
    const bool ver = modo_ == ModoVer;
    ventanas::PonerTexto(txtTrenDesmotado, oLotes->TrenDesmotado());
    ventanas::PonerTexto(txtNumeroTrenDesmotado, oLotes->TrenDesmotado());
    ventanas::PonerTexto(txtNumeroLote, oLotes->NumeroLote());
    ventanas::PonerTexto(txtFechaCreacion, vb::Format(vb::Variant(oLotes->FechaCreacion()), "dd/mm/yyyy"));
    if (ver) {
        // A new lot is stored with its modification date equal to its creation date, so equal days
        // mean it was not changed on a later day and the frame stays hidden.
        fraFechaModLote->setVisible(vb::DateValue(oLotes->FechaModLote()) !=
                                    vb::DateValue(oLotes->FechaCreacion()));
        ventanas::PonerTexto(txtFechaModLote, vb::Format(vb::Variant(oLotes->FechaModLote()), "dd/mm/yyyy"));
    } else {
        // When modifying, today is proposed instead of the stored modification date; the clerk may
        // still change it before saving.
        ventanas::PonerTexto(txtFechaModLote, Hoy());
    }
    {
        ventanas::SilenciarEventos silencio(cboTipoBala);
        cboTipoBala->setCurrentIndex(BuscarEnCombo(cboTipoBala, TextoCortoTipoBala(oLotes->TipoBala())));
    }
    // Code 0 shows as RODILLO and other values as SIERRA. AccionGuardar turns the texts back into
    // 0 and 1, so both places must change together.
    cboSistemaDesmotado->setCurrentIndex(
        BuscarEnCombo(cboSistemaDesmotado, oLotes->SistemaDesmotado() == "0" ? "RODILLO" : "SIERRA"));
    cboGrado->setCurrentIndex(BuscarEnCombo(cboGrado, oLotes->Grado()));
    Atender(NombreVentana, "Form_Load", [this] {
        oTerceros->LeerFila("Id = " + IdSql(oLotes->IdTerceroDesmotadora()), true);
        ventanas::PonerTexto(txtCifNif, oTerceros->CifNif());
        ventanas::PonerTexto(txtNombreRazonSocial, oTerceros->PrimerApellidoRazonSocial() + " " +
                                                       oTerceros->SegundoApellido() + ", " +
                                                       oTerceros->Nombre());
    });
    MostrarTotales();
    // A stored lot keeps its number, stand and type. The boxes are disabled but not idle:
    // AccionGuardar still reads the stand and the type back from them when it writes the change.
    for (QWidget* w : std::initializer_list<QWidget*>{txtNumeroTrenDesmotado, txtNumeroLote,
                                                      cmdCalcularSiguienteLote, cboTipoBala})
        w->setEnabled(false);
    if (ver) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{txtFechaCreacion, txtFechaModLote, cboSistemaDesmotado, cboGrado,
                                             txtCifNif, cmdSeleccionarTerceroDesmotadora, txtNumeroBala})
            w->setEnabled(false);
        BotonBarraDe(tlbGestionLotes, "Guardar")->setEnabled(false);
    }
    CargarRejillaBalasLotes();
}

// Shows what oLotes holds and reads nothing from the database, so after a bale change the caller
// must read the lot again first or the old count and weight would stay on screen.
void frmGestionLotes::MostrarTotales() {
    ventanas::PonerTexto(txtTrenDesmotado, oLotes->TrenDesmotado());
    ventanas::PonerTexto(txtNumeroTrenDesmotado, oLotes->TrenDesmotado());
    ventanas::PonerTexto(txtNumeroBalas, std::to_string(oLotes->NumeroBalas()));
    ventanas::PonerTexto(txtPesoNetoTotal, std::to_string(oLotes->Peso()));
    // The totals are the stored lot's: a bale added or taken out is stored at once, so it is nothing
    // leaving could lose.
    SinCambios({txtTrenDesmotado, txtNumeroTrenDesmotado, txtNumeroBalas, txtPesoNetoTotal});
}

// Returns the number to propose and also sets txtTrenDesmotado. A type tied to a stand puts its
// own there; own fibre, or a text that matches no type, takes the typed stand when just the own
// types are offered. A text matching no type is numbered as type 0 and, with the own types,
// selects own fibre in the combo.
std::string frmGestionLotes::ObtenerNumeroLote(const std::string& textoTipo) {
    const TipoBalaTexto* t = TipoBalaDeTexto(textoTipo);
    std::string tipo = t ? t->tipo : "0";
    if (t && t->texto != std::string(TextoFibraPropia))
        ventanas::PonerTexto(txtTrenDesmotado, t->tren);
    else if (!tiposCompletos_)
        ventanas::PonerTexto(txtTrenDesmotado, ventanas::Texto(txtNumeroTrenDesmotado));
    if (!t && !tiposCompletos_) PonerTextoCombo(cboTipoBala, TextoFibraPropia);
    // Past the highest number a lot may carry nothing is proposed, and the clerk is told what he can do.
    // A number he typed as told stays: leaving the stand or choosing the type again must not wipe it
    // and repeat the words, which come back only when the box is empty or "+" asks.
    std::string agotados;
    std::string numero = SiguienteNumeroLote(tipo, &agotados);
    if (!numero.empty()) return numero;
    // Say the numbers have run out and the box holds 850: choosing the type again returns 850 in
    // silence, while "+" shows the words and also returns 850. With an empty box both show the
    // words and return the empty text.
    const std::string escrito = ventanas::Texto(txtNumeroLote);
    if (numeroPedido_ || vb::Trim(escrito).empty()) ventanas::Avisar(agotados, ventanas::vbExclamation);
    return escrito;
}

void frmGestionLotes::cboTipoBala_Click() {
    // A number is proposed just for a new lot whose header is not yet stored; in the other cases
    // the number on screen is already the lot's own.
    if (modo_ != ModoAnadir || !GuardarPendiente()) return;
    const std::string texto = TextoCombo(cboTipoBala);
    const TipoBalaTexto* t = TipoBalaDeTexto(texto);
    // With no type recognised, own fibre is selected, and the complete list also starts it on
    // stand 1.
    if (!t) {
        PonerTextoCombo(cboTipoBala, TextoFibraPropia);
        if (tiposCompletos_) {
            ventanas::PonerTexto(txtTrenDesmotado, "1");
            ventanas::PonerTexto(txtNumeroTrenDesmotado, "1");
        }
    } else if (t->texto != std::string(TextoFibraPropia) || tiposCompletos_) {
        // Both stand boxes are set together, because the check on leaving the stand reads one and
        // AccionGuardar stores the other for a new lot. Own fibre among the own types skips this
        // and keeps the typed stand.
        ventanas::PonerTexto(txtTrenDesmotado, t->tren);
        ventanas::PonerTexto(txtNumeroTrenDesmotado, t->tren);
    }
    // Reads the combo again instead of using texto, since the branch above may just have selected
    // own fibre.
    Atender(NombreVentana, "ObtenerNumeroLote",
            [this] { ventanas::PonerTexto(txtNumeroLote, ObtenerNumeroLote(TextoCombo(cboTipoBala))); });
}

void frmGestionLotes::cmdCalcularSiguienteLote_Click() {
    if (TextoCombo(cboTipoBala).empty()) {
        MostrarMensaje(408);
        // Numbers run within a type, so one left in the box with no type chosen would mean
        // nothing.
        txtNumeroLote->clear();
        cboTipoBala->setFocus();
        return;
    }
    ventanas::UI().IndicarOcupado(true);
    // Raised for this one call, so that ObtenerNumeroLote tells about exhausted numbers even when
    // the box is filled. Going through cboTipoBala_Click also puts the stand boxes back in line
    // with the type.
    numeroPedido_ = true;
    cboTipoBala_Click();
    numeroPedido_ = false;
    txtNumeroLote->setFocus();
    ventanas::UI().IndicarOcupado(false);
}

void frmGestionLotes::txtNumeroTrenDesmotado_LostFocus() {
    const std::string texto = TextoCombo(cboTipoBala);
    // Passed by with neither a type nor a stand there is nothing to check yet: Tab goes on.
    if (texto.empty() && vb::Trim(ventanas::Texto(txtNumeroTrenDesmotado)).empty()) return;
    if (texto.empty()) {
        ventanas::Avisar(
            "Debe seleccionar antes del Tren de Desmotado el Tipo de Bala para el que desea crear el lote.");
        cboTipoBala->setFocus();
        return;
    }
    const std::string tren = ventanas::Texto(txtNumeroTrenDesmotado);
    // For a new lot AccionGuardar stores txtTrenDesmotado, not the box the clerk types in, so the
    // typed stand has to be copied across.
    ventanas::PonerTexto(txtTrenDesmotado, tren);
    const std::vector<std::string> admitidos = TrenesAdmitidos(texto, tiposCompletos_);
    // With the complete types and own fibre, stand 2 passes and 4 is refused. The comparison is of
    // texts, so 02 is not taken as 2. An empty list skips the check.
    if (!admitidos.empty() && std::find(admitidos.begin(), admitidos.end(), tren) == admitidos.end()) {
        // A refusal: no answer could make the stand right, so the box offers none.
        ventanas::Avisar(
            "El Tren de Desmotado no se corresponde con el tipo de bala seleccionada para la creacion "
            "del lote.\rSeleccione el Tren de Desmotado adecuado.",
            ventanas::vbExclamation);
        txtNumeroTrenDesmotado->setFocus();
        return;
    }
    // With the complete types the number is left as it is here, since choosing the type has
    // already proposed one.
    if (!tiposCompletos_)
        Atender(ventanas::Texto(windowTitle()), "txtNumeroTrenDesmotado_LostFocus",
                [&] { ventanas::PonerTexto(txtNumeroLote, ObtenerNumeroLote(texto)); });
}

bool frmGestionLotes::txtCifNif_Validate() {
    const std::string cif = vb::UCase(ventanas::Texto(txtCifNif));
    // An empty box lets the clerk move on; Firmante looks the signer up again when the lot is
    // saved.
    if (cif.empty()) return true;
    // Stays true if the lookup itself fails, so an error in the query does not hold the clerk in
    // the box.
    bool seguir = true;
    Atender(NombreVentana, "txtCifNif_Validate", [&] {
        // The cells below are read by position in this SELECT: column 5 is
        // Es_Personal_Desmotadora. Reordering the fields would break both the staff check and the
        // name shown.
        const vexadat::Lista l = oTerceros->LeerLista(
            "SELECT Terceros.Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Personal_Desmotadora FROM Terceros WHERE Cif_Nif = " +
            ado::SqlTexto(std::string_view(cif)));
        if (!l) {
            ventanas::Avisar("El Tercero introducido no existe, por favor, revise el Cif/Nif introducido");
            txtCifNif->clear();
            txtNombreRazonSocial->clear();
            seguir = false;
        } else if (!CeldaVerdadera((*l)(5, 0))) {
            // The person exists but is not gin staff. The typed CIF stays for correction, unlike
            // the unknown one above, which is cleared.
            MostrarMensaje(501);
            seguir = false;
        } else {
            ventanas::PonerTexto(txtCifNif, vb::Texto((*l)(1, 0)));
            ventanas::PonerTexto(txtNombreRazonSocial, vb::Texto((*l)(2, 0)) + " " + vb::Texto((*l)(3, 0)) +
                                                           ", " + vb::Texto((*l)(4, 0)));
        }
    });
    return seguir;
}

void frmGestionLotes::cmdSeleccionarTerceroDesmotadora_Click() {
    Atender(ventanas::Texto(windowTitle()), "cmdSeleccionarTerceroPersonalDesmotadora_Click", [this] {
        const auto elegidos =
            ElegirTerceros(RolTercero::PersonalDesmotadora, false, "Seleccionar Tercero Personal Desmotadora",
                           ventanas::Texto(txtCifNif));
        // No choice, or an empty one, leaves the signer already in the boxes untouched.
        if (!elegidos || elegidos->empty()) return;
        ventanas::PonerTexto(txtCifNif, elegidos->front().CifNif);
        ventanas::PonerTexto(txtNombreRazonSocial, elegidos->front().Nombre);
    });
}

// Looks the signer up afresh on saving, because the CIF may have come from the remembered signer
// or the picker without passing through txtCifNif_Validate. Success leaves that person loaded in
// oTerceros.
double frmGestionLotes::Firmante() {
    if (oTerceros->LeerFila("Cif_Nif = " +
                            ado::SqlTexto(std::string_view(vb::UCase(ventanas::Texto(txtCifNif))))) &&
        oTerceros->EsPersonalDesmotadora())
        return oTerceros->Id();
    MostrarMensaje(501);
    txtCifNif->setFocus();
    return 0;
}

bool frmGestionLotes::AccionGuardar() {
    if (!ComprobarDerecho(Derecho::ProductosDesmotacion)) return false;
    // Once the header is stored a second call stops here and returns false, as it does in view
    // mode, so true means that this very call wrote the lot.
    if (!GuardarPendiente()) return false;
    const bool anadir = modo_ == ModoAnadir;
    // A refused field just returns from the lambda, which Atender counts as done. Only guardado
    // tells that the write took place, so both results are tested afterwards.
    bool guardado = false;
    const bool hecho = Atender(
        NombreVentana, anadir ? "Añadir Lote - AccionGuardar" : "Modificar Lote - AccionGuardar", [&] {
            if (anadir) {
                // A sign typed before the number is dropped, as it always was.
                const auto numero =
                    ventanas::LeerNumero(txtNumeroLote, "Nº Lote", {.entero = true, .negativo = true});
                if (!numero) return;
                // Typing -7 gives 7 and then 007. The checks that follow and the stored lot use
                // this padded text from the box, so the rewriting must come before them.
                ventanas::PonerTexto(txtNumeroLote, vb::Format(vb::Variant(std::abs(*numero)), "000"));
                if (const std::string motivo = vexadat::Lotes::NumeroNoValido(ventanas::Texto(txtNumeroLote));
                    !motivo.empty()) {
                    ventanas::RechazarCampo(txtNumeroLote, "Número de lote no válido: " + motivo + ".");
                    return;
                }
            }
            const auto creacion = ventanas::LeerFecha(txtFechaCreacion, "Fecha Creación");
            if (!creacion) return;
            // Stays empty for a new lot, whose modification date is taken from its creation date.
            std::optional<vb::Fecha> modificacion;
            if (!anadir) {
                modificacion = ventanas::LeerFecha(txtFechaModLote, "Fecha Modificación");
                if (!modificacion) return;
                // Whole days are compared, so a change on the day of creation is accepted.
                if (vb::DateValue(*modificacion) < vb::DateValue(*creacion)) {
                    ventanas::Avisar(
                        "La Fecha de modificación del lote no puede ser menor que la fecha de creación.",
                        ventanas::vbOKOnly);
                    txtFechaModLote->setFocus();
                    return;
                }
            }
            // A new lot has seven days of margin: a creation date of 1 March is refused when 8
            // March is closed. A stored lot does not go through this check.
            if (anadir && DiaCerrado(vb::DateAdd("d", 7, *creacion))) {
                MostrarMensaje(206);
                txtFechaCreacion->setFocus();
                return;
            }
            // The day the record class takes, in its words: a new lot, or a stored one whose date changes.
            if (anadir || vb::DateValue(*creacion) != vb::DateValue(oLotes->FechaCreacion()))
                if (const std::string motivo = vexadat::Lotes::FechaNoAdmitida(
                        *ConexionBD, ventanas::Texto(txtNumeroLote), *creacion);
                    !motivo.empty()) {
                    ventanas::RechazarCampo(txtFechaCreacion, motivo);
                    return;
                }
            const TipoBalaTexto* tipo = TipoBalaDeTexto(TextoCombo(cboTipoBala));
            const std::string codigoTipo = tipo ? tipo->tipo : "";
            // The lot's place in its type's run, in the record class's words: a new lot, or a stored
            // one whose date changes.
            if (!codigoTipo.empty() &&
                (anadir || vb::DateValue(*creacion) != vb::DateValue(oLotes->FechaCreacion())))
                if (const std::string motivo =
                        vexadat::Lotes::FueraDeOrden(*ConexionBD, codigoTipo, ventanas::Texto(txtNumeroLote),
                                                     *creacion, anadir ? 0 : oLotes->Id());
                    !motivo.empty()) {
                    ventanas::RechazarCampo(txtFechaCreacion, motivo);
                    return;
                }
            const double firmante = Firmante();
            if (firmante == 0) return;
            const std::string sistemaTexto = TextoCombo(cboSistemaDesmotado);
            // Must match the reading in CargarLote. An empty code means nothing was chosen, which
            // stops a new lot just below; for a stored lot it goes on to the record.
            const std::string sistema = sistemaTexto == "RODILLO" ? "0" : sistemaTexto == "SIERRA" ? "1" : "";
            const std::string grado = TextoCombo(cboGrado);
            if (anadir && sistema.empty()) {
                ventanas::Avisar("Es obligatorio indicar el sistema de Desmotado antes de grabar el lote.");
                cboSistemaDesmotado->setFocus();
                return;
            }
            if (anadir && grado.empty()) {
                ventanas::Avisar("Es obligatorio indicar el Grado antes de grabar el lote.");
                cboGrado->setFocus();
                return;
            }
            // The shared record is filled after the checks above, because they compare the typed
            // date with the stored one still in oLotes. Filling it earlier would make a changed
            // date look unchanged.
            auto& l = *oLotes;
            if (anadir) {
                // Clears what the record holds from the lot read before, so that none of it passes
                // into the new one.
                l.LimpiarCampos();
                l.NumeroLote(ventanas::Texto(txtNumeroLote));
                l.TrenDesmotado(ventanas::Texto(txtTrenDesmotado));
                l.FechaModLote(*creacion);
                l.Peso(0);
                l.NumeroBalas(0);
            } else {
                l.TrenDesmotado(ventanas::Texto(txtNumeroTrenDesmotado));
                l.FechaModLote(*modificacion);
            }
            l.FechaCreacion(*creacion);
            l.IdTerceroDesmotadora(firmante);
            l.TipoBala(codigoTipo);
            l.SistemaDesmotado(sistema);
            l.Grado(grado);
            // These two are set in both modes, so saving a change to a stored lot also puts its
            // package numbers back to 0.
            l.NumeroPaqueteSSCC(0);
            l.NumeroPaquete(0);
            try {
                if (anadir) {
                    l.Añadir(true);
                    // From here on the grid query and the bale actions work on the lot just
                    // created.
                    IdLoteActual = l.Id();
                } else {
                    l.Actualizar(true);
                }
            } catch (const vb::ErrorVB& e) {
                // A refused value (or another workstation's lot of the same number) is the user's to correct.
                if (e.numero != vexadat::ErrorValidacion && e.numero != vexadat::ErrorFilaDuplicada) throw;
                ventanas::Avisar(e.descripcion, ventanas::vbExclamation);
                return;
            }
            guardado = true;
        });
    if (!hecho || !guardado) return false;
    MostrarTotales();
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtNumeroLote, cmdCalcularSiguienteLote, txtFechaCreacion, cboTipoBala, cboSistemaDesmotado,
             cboGrado, txtNumeroTrenDesmotado, txtCifNif, cmdSeleccionarTerceroDesmotadora})
        w->setEnabled(false);
    // This is what makes GuardarPendiente false: CabeceraGuardada now lets the bale actions
    // through, and the header cannot be saved a second time.
    BotonBarraDe(tlbGestionLotes, "Guardar")->setEnabled(false);
    lblGuardarLote->hide();
    // Remembered after a successful save, in upper case as it was looked up, for Form_Load to
    // propose in the next new lot.
    GuardarTerceroRecordado(1, vb::UCase(ventanas::Texto(txtCifNif)));
    SinCambios();
    // Form_Load disables this button in every mode, so adding a bale by its code needs a saved
    // header even when the lot already existed.
    cmdAñadirBala->setEnabled(true);
    (anadir ? static_cast<QWidget*>(cmdAñadirBala) : txtNumeroBala)->setFocus();
    return true;
}

bool frmGestionLotes::CargarRejillaBalasLotes() {
    const bool hecho = balas_->Cargar();
    // CabeceraGuardada would not stop a change in view mode, because Guardar is disabled there and
    // the header counts as stored. Blocking the two buttons is what keeps the lot as it is.
    if (modo_ == ModoVer) {
        balas_->Bloquear("Añadir");
        balas_->Bloquear("Borrar");
    }
    return hecho;
}

bool frmGestionLotes::CabeceraGuardada() {
    if (!GuardarPendiente()) return true;
    MostrarMensaje(410);
    return false;
}

void frmGestionLotes::cmdAñadirBala_Click() {
    if (!ComprobarDerecho(Derecho::ProductosDesmotacion)) return;
    const std::string codigo = ventanas::Texto(txtNumeroBala);
    // Empty means the bale was accepted. Otherwise a mensaje other than 0 is the number of a
    // message to show, and 0 means that texto holds the whole warning.
    std::optional<RechazoLote> rechazo;
    double idBala = 0;
    const bool hecho = Atender(NombreVentana, "Añadir Bala - cmdAñadirBala_Click", [&] {
        // The check also fills idBala from the typed code, so the write below depends on it having
        // run without a refusal.
        rechazo = ComprobarBalaParaLote(IdLoteActual, codigo, idBala);
        if (rechazo) return;
        // Another workstation may have put the bale in a lot since the check: the write refuses it
        // under its lock and the message comes once the transaction is over.
        try {
            AnadirBalasALote(IdLoteActual, {idBala}, true);
        } catch (const vb::ErrorVB& e) {
            if (e.numero == vexadat::ErrorValidacion) {
                rechazo = RechazoLote{0, e.descripcion};
                return;
            }
            if (e.numero != 210) throw;
            rechazo = RechazoLote{210, {}};
        }
    });
    // If Atender reports a failure, neither branch runs: the typed code stays in the box and the
    // grid is left alone.
    if (hecho && rechazo) {
        if (rechazo->mensaje)
            MostrarMensaje(rechazo->mensaje, rechazo->texto);
        else
            ventanas::Avisar(rechazo->texto, ventanas::vbExclamation);
    }
    if (hecho && !rechazo) {
        Atender(NombreVentana, "Añadir Bala - cmdAñadirBala_Click", [&] {
            // Both records are read again after the write: the lot for its new totals, and the
            // bale for the date and weight of the row to add.
            oLotes->LeerPorId(IdLoteActual, true);
            oBalas->LeerPorId(idBala, true);
            MostrarTotales();
            // The row is added without reloading the list. Its values must follow the column order
            // given in the constructor; the last, Posterior, stays blank until the grid is next
            // loaded.
            grdBalasLotes->AnadirFila(
                {vb::Variant(idBala), vb::Variant(codigo),
                 vb::Variant(vb::Format(vb::Variant(oBalas->FechaCreacion()), "dd/mm/yyyy")),
                 vb::Variant(oBalas->PesoNeto()), vb::Variant()});
        });
        // The code typed (perhaps before the header was saved) is now a stored bale of the lot: leaving
        // loses nothing of it.
        txtNumeroBala->clear();
        SinCambios({txtNumeroBala});
    }
    // Accepted or refused, the cursor returns to the code box, so the next bale can be read
    // straight away.
    txtNumeroBala->setFocus();
}

void frmGestionLotes::AccionAñadir() {
    if (!ComprobarDerecho(Derecho::ProductosDesmotacion)) return;
    if (!CabeceraGuardada()) return;
    // frmBalas is driven by these globals, so they must be set before it loads. The selection is
    // emptied first, so that an old one cannot be taken for the answer when the clerk leaves
    // without choosing.
    FiltroTipoBala = oLotes->TipoBala();
    ModoSeleccionBalas = true;
    BalasSeleccionadas.reset();
    {
        // The inner block destroys the picker before the bales are written, so just the selection
        // left in the global outlives it.
        frmBalas selector(this);
        selector.Load();
        selector.setWindowTitle(ventanas::QTexto("Seleccionar Balas"));
        if (selector.Cargada()) {
            // On the bale whose code the box holds, when the picker offers it.
            selector.Lista().IrA("NumeroBala", vb::UCase(ventanas::Texto(txtNumeroBala)));
            selector.ShowModal();
        }
    }
    if (!BalasSeleccionadas) return;
    std::vector<double> ids;
    // The ids are copied out before the global is emptied, so the next use of the picker starts
    // with no selection.
    for (const BalaSeleccionada& b : *BalasSeleccionadas) ids.push_back(b.id);
    BalasSeleccionadas.reset();
    ventanas::UI().IndicarOcupado(true);
    // Two kinds of result: an error refuses the whole selection and is told through enOtroLote or
    // otroTipo, while r reports, without an error, bales that were left out.
    ResultadoLote r;
    bool enOtroLote = false;
    std::string otroTipo;
    const bool hecho = Atender(NombreVentana, "AccionAñadir", [&] {
        try {
            r = AnadirBalasALote(IdLoteActual, ids, false);
        } catch (const vb::ErrorVB& e) {
            // Nothing was added: told below, with no transaction open.
            if (e.numero == vexadat::ErrorValidacion) {
                otroTipo = e.descripcion;
                return;
            }
            if (e.numero != 210) throw;
            enOtroLote = true;
        }
    });
    ventanas::UI().IndicarOcupado(false);
    if (!hecho) return;
    if (enOtroLote) {
        MostrarMensaje(210);
        return;
    }
    if (!otroTipo.empty()) {
        ventanas::Avisar(otroTipo + " No se ha añadido ninguna bala.", ventanas::vbExclamation);
        return;
    }
    if (!r.perdidas.empty())
        ventanas::Avisar("Alguna de las balas seleccionadas ya no existe y no se ha añadido al lote.");
    if (r.trenIncorrecto) ventanas::Avisar("La bala seleccionada no se añadirá al lote. Tren incorrecto");
    // oLotes must be read again before MostrarTotales, which shows just what the record holds.
    Atender(NombreVentana, "AccionAñadir", [this] { oLotes->LeerPorId(IdLoteActual, true); });
    MostrarTotales();
    CargarRejillaBalasLotes();
    // A code typed in the bale box only placed the picker on its bale: what was picked is stored, so
    // leaving now loses nothing.
    SinCambios({txtNumeroBala});
}

void frmGestionLotes::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::ProductosDesmotacion)) return;
    if (!CabeceraGuardada()) return;
    std::vector<int> filas = grdBalasLotes->FilasSeleccionadas();
    // With no rows marked the current row is taken; with neither, there is nothing to do and no
    // question is asked.
    if (filas.empty() && grdBalasLotes->FilaActual() >= 0) filas.push_back(grdBalasLotes->FilaActual());
    if (filas.empty()) return;
    // The count goes into the question, so three marked rows ask about "3 Balas."; any answer but
    // yes leaves the lot as it was.
    if (MostrarMensaje(213, std::to_string(filas.size()) + " Balas.") != RespuestaSi) return;
    std::vector<double> ids;
    // Ids are collected before anything is taken out, because row numbers stop being valid once
    // the grid is reloaded.
    for (int f : filas) ids.push_back(vb::CDbl(grdBalasLotes->Valor(f, "Id")));
    ventanas::UI().IndicarOcupado(true);
    const bool hecho = Atender(NombreVentana, "AccionBorrar", [&] {
        QuitarBalasDeLote(IdLoteActual, ids);
        // Read inside the same Atender as the removal, so if either step fails the totals and the
        // grid are left as they were.
        oLotes->LeerPorId(IdLoteActual, true);
    });
    ventanas::UI().IndicarOcupado(false);
    if (!hecho) return;
    MostrarTotales();
    CargarRejillaBalasLotes();
}

std::string frmGestionLotes::PreguntaAlSalir() const {
    // Nothing can be edited in view mode, so there is no loss to ask about.
    if (modo_ == ModoVer) return {};
    return "Los datos del lote no guardados se perderán. ¿Desea cerrar la ventana?";
}

// The parameter is left unnamed because closing is not cancelled here; the question about unsaved
// data belongs to PreguntaAlSalir.
void frmGestionLotes::Form_Unload(bool&) {
    if (modo_ == ModoVer) return;
    // The header was not stored, so there is neither a lot to warn about nor a change to show in
    // the list.
    if (GuardarPendiente()) return;
    if (grdBalasLotes->Filas() == 0) {
        ventanas::Avisar("El Lote ha sido creado sin balas asociadas.");
        return;
    }
    // A lot just added has no row of its own in the caller's grid, and writing its values into the
    // current row would overwrite another lot's.
    if (modo_ != ModoModificar || !filaLista_) return;
    // The list shows the lot as it is now without reloading.
    const int fila = filaLista_->FilaActual();
    if (fila < 0) return;
    // A column the caller's grid does not have is skipped, so lists with different columns can
    // open this editor.
    const auto celda = [&](const char* columna, const vb::Variant& v) {
        const int c = filaLista_->ColumnaPorNombre(columna);
        if (c >= 0) filaLista_->Valor(fila, c, v);
    };
    // Joins factory code, stand and lot number: 29, 1 and 007 give 291007. The stand and number
    // come from oLotes, so the list shows the stored values and not what the boxes hold.
    celda("NumeroLote",
          vb::Variant(ventanas::Texto(txtCodigoFactoria) + oLotes->TrenDesmotado() + oLotes->NumeroLote()));
    celda("Fecha", vb::Variant(vb::Format(vb::Variant(oLotes->FechaCreacion()), "dd/mm/yyyy")));
    celda("TipoBala", vb::Variant(TextoCortoTipoBala(oLotes->TipoBala())));
    celda("NumeroBalas", vb::Variant(vb::Format(vb::Variant(oLotes->NumeroBalas()), "###,##0")));
    celda("PesoNeto", vb::Variant(vb::Format(vb::Variant(oLotes->Peso()), "###,##0")));
}

}  // namespace vexa
