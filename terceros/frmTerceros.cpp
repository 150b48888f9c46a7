/*
 * Keeps the parties: a list with maintenance and role buttons, one frame that views, adds or
 * modifies a party, and a second frame for a grower's application. An action reads the current row
 * into the shared oTerceros, the boxes are filled from it, and the accept button copies them back
 * and saves. Other windows can load another party into oTerceros meanwhile, so idEdicion_ and
 * idSolicitud_ remember whose frame is open. The window also serves as a picker: the filters limit
 * its list, and unloading it hands back the chosen rows in TercerosSeleccionados.
 */
#include "terceros/frmTerceros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include "ui_frmTerceros.h"

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "shell/Globales.h"
#include "shell/basCifNif.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmCorregirTextos.h"
#include "shell/frmError.h"
#include "terceros/basTerceros.h"
#include "terceros/frmAutorizados.h"
#include "terceros/frmContratos.h"
#include "terceros/frmImpresosTerceros.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmTerceros";
// These titles are more than captions: cmdAñadir_Click and PreguntaAlSalir compare the frame's
// title with them to know whether a party is being added, modified or viewed. The blanks at both
// ends are part of the comparison.
constexpr const char* TituloVer = " Ver Tercero ";
constexpr const char* TituloModificar = " Modificar Tercero ";
constexpr const char* TituloAnadir = " Añadir Tercero ";
// The names the boxes' messages give them.
constexpr const char* CampoSegundoApellido = "Segundo Apellido";
constexpr const char* CampoCodigoPostal = "Código Postal";

using ventanas::PonerTexto;
using ventanas::Texto;

// A box whose text is kept in capitals: upper-cased again at save time (a quick click on the accept
// button skips the leave that upper-cases it) and shown so.
std::string Mayusculas(QLineEdit* caja) {
    const std::string texto = vb::UCase(Texto(caja));
    // The box is rewritten only when capitals change something, so a text already in capitals is
    // left untouched.
    if (texto != Texto(caja)) PonerTexto(caja, texto);
    return texto;
}

// The focus to a box with its text selected, so that what the user types next replaces it.
void Enfocar(QLineEdit* caja) {
    caja->setFocus();
    caja->selectAll();
}

std::string SqlCadena(std::string_view texto) {
    return ado::SqlTexto(texto);
}

// The Id of the party oTerceros holds; 0 when it holds none.
double IdEnBolsa() {
    try {
        return oTerceros->Id();
    } catch (const vb::ErrorVB&) {
        // A 0 equals no stored party's Id, so AsegurarTercero goes on to read the row when the
        // object is empty.
        return 0;
    }
}

}  // namespace

// The list is described first, handed over to MarcoLista, and then the boxes and buttons are
// wired. The handlers capture this window, and most of them do no more than call the method named
// after the control.
frmTerceros::frmTerceros(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);

    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaTerceros";
    // The three name columns are both read and listed a second time for the one grid column that
    // shows them joined; NombreCompuesto receives them in this order as c[0], c[1] and c[2].
    const std::vector<std::string> nombre = {"Primer_Apellido_Razon_Social", "Segundo_Apellido", "Nombre"};
    // The first text of each entry is the key by which the rest of the window reads the cells:
    // ComprobarRol, Form_Unload, AccionBorrar, AccionImprimir and ModificarTercero ask for
    // "CifNif", "Cultivador" and so on. A renamed key has to be renamed there too.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Terceros.Id"}},
        {"CifNif", "C.I.F. / N.I.F.", 1500, vb::Tipo::String, {"Cif_Nif"}, {"Cif_Nif"}},
        {"NombreRazonSocial", "Nombre / Razón Social", 5000, vb::Tipo::String, nombre, nombre,
         [](const CamposFila& c) { return vb::Variant(NombreCompuesto(c[0], c[1], c[2], true)); }, true},
        {"Cultivador", "Cultivador", 1100, vb::Tipo::Boolean, {"Es_Cultivador"}, {"Es_Cultivador"}},
        {"PersonalDesmotadora",
         "Personal",
         1100,
         vb::Tipo::Boolean,
         {"Es_Personal_Desmotadora"},
         {"Es_Personal_Desmotadora"}},
        {"Controlador", "Controlador", 1100, vb::Tipo::Boolean, {"Es_Controlador"}, {"Es_Controlador"}},
        {"Transportista",
         "Transportista",
         1100,
         vb::Tipo::Boolean,
         {"Es_Transportista"},
         {"Es_Transportista"}},
    };
    // The back arrow leaves as Esc and the close box do: an application frame being typed asks first.
    d.botones = BotonesMantenimiento({.atras = [this] { Salir(); },
                                      .ver = [this] { AccionVer(); },
                                      .anadir = [this] { AccionAñadir(); },
                                      .modificar = [this] { AccionModificar(); },
                                      .borrar = [this] { AccionBorrar(); }});
    // Builds one button of this window with Alt and a letter as its shortcut. The letters used
    // below, A, C, P, T, R and I, are all different, and a new button needs one that is still
    // free.
    const auto fila = [](const char* clave, const char* texto, int imagen, int gris, Qt::Key tecla,
                         std::function<void()> accion) {
        return BotonLista{clave, texto, imagen, gris, true, QKeySequence(Qt::ALT | tecla), std::move(accion)};
    };
    d.botones.insert(
        d.botones.end(),
        {
            fila("Autorizado", "Autorizado", 43, 46, Qt::Key_A, [this] { AccionAutorizado(); }),
            fila("EsCultivador", "Es Cultivador", 19, 29, Qt::Key_C, [this] { AccionEsCultivador(); }),
            fila("EsPersonal", "Es Personal Desmotadora", 20, 30, Qt::Key_P, [this] { AccionEsPersonal(); }),
            fila("EsTransportista", "Es Transportista", 21, 31, Qt::Key_T,
                 [this] { AccionEsTransportista(); }),
            fila("EsControlador", "Es Controlador", 22, 28, Qt::Key_R, [this] { AccionEsControlador(); }),
            fila("Informes", "Informes de Terceros", 48, 49, Qt::Key_I, [this] { AccionInformes(); }),
        });
    d.derecho = Derecho::Ninguno;
    // The filter flags are read when this function is called, not while the constructor runs, so a
    // flag set after the window is built still counts for the next load. With the grower and the
    // carrier flags both set, the list shows carriers.
    d.desde = [] {
        // Each filter that holds replaces the one before: the last one set wins.
        std::string desde = "FROM Terceros ";
        if (FiltroEsCultivador) desde = "FROM Terceros WHERE Es_Cultivador=True ";
        if (FiltroEsPersonalDesmotadora) desde = "FROM Terceros WHERE Es_Personal_Desmotadora = True ";
        if (FiltroEsControlador) desde = "FROM Terceros WHERE Es_Controlador = True ";
        if (FiltroEsTransportista) desde = "FROM Terceros WHERE Es_Transportista = True ";
        return desde;
    };
    d.leer = [](const std::string& sql) { return oTerceros->LeerLista(sql); };
    // The order and the search text live in Recordado, outside the window, and only their
    // addresses are handed over. They therefore outlast this window and are found again at the
    // next opening.
    d.orden = &Recordado.ordenTerceros;
    d.ordenPorDefecto =
        "ORDER BY Terceros.Primer_Apellido_Razon_Social, Terceros.Segundo_Apellido, Terceros.Nombre";
    d.prefijoOrden = "ORDER BY ";
    d.busqueda = &Recordado.busquedaTerceros;
    d.ocupadoEnCarga = true;
    // The definition is moved into the list, so d must not be used after this line.
    lista_ = std::make_unique<MarcoLista>(grdTerceros, tlbTerceros, std::move(d));

    // Edit fields: selection on entering, Enter or Tab to the next field, capitals on leaving.
    ventanas::AlRecibirFoco(txtCifNif, [this] { txtCifNif_GotFocus(); });
    // The CIF/NIF box has its own pair of handlers: entering records the text, and leaving
    // compares against it to decide whether the party has to be looked up.
    ventanas::AlPerderFoco(txtCifNif, [this] { txtCifNif_LostFocus(); });
    CampoEdicion(
        txtCifNif, [this] { return txtDireccion; }, false, false);
    // The next box is worked out at the moment of leaving, because the layout changes with the
    // kind of party: a person goes on to the second surname, while a company, whose second surname
    // is hidden, goes straight to the address.
    CampoEdicion(txtPrimerApellidoRazonSocial, [this]() -> QWidget* {
        return txtSegundoApellido->isVisible() ? static_cast<QWidget*>(txtSegundoApellido) : txtDireccion;
    });
    CampoEdicion(txtSegundoApellido, [this] { return txtNombre; });
    CampoEdicion(txtNombre, [this] { return txtDireccion; });
    CampoEdicion(txtDireccion, [this] { return txtCodigoPostal; });
    CampoEdicion(
        txtTelefono, [this] { return txtFax; }, true, false);
    CampoEdicion(
        txtProv, [this] { return txtNumSolicitud; }, true, false);
    CampoEdicion(
        txtNumSolicitud, [this] { return txtCodigoInternoCultivador; }, true, false);
    CampoEdicion(
        txtCodigoInternoCultivador, [this] { return cmdAñadir; }, true, false);
    CampoEdicion(txtProvincia, {}, true, false);
    CampoEdicion(txtNumeroSolicitudPagoUnico, {}, true, false);
    ventanas::AlPerderFoco(txtProvincia, [this] { txtNumeroSolicitudPagoUnico->setFocus(); });

    ventanas::AlHacerClic(cboProvincias, [this] { cboProvincias_Click(); });
    ventanas::AlHacerClic(cboComunidadAutonoma, [this] { cboComunidadAutonoma_Click(); });
    ventanas::AlHacerClic(cboProvinciaSolicitud, [this] { cboProvinciaSolicitud_Click(); });
    ventanas::AlHacerClic(cmdAñadir, [this] { cmdAñadir_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    ventanas::AlHacerClic(cmdCerrar, [this] { cmdCerrar_Click(); });
    ventanas::AlHacerClic(cmdAceptarSolicitud, [this] { cmdAceptarSolicitud_Click(); });
    ventanas::AlHacerClic(cmdCancelarSolicitud, [this] { cmdCancelarSolicitud_Click(); });
    ventanas::AlHacerClic(chkExtranjero, [this] { chkExtranjero_Click(); });
    ventanas::AlHacerClic(cmdContratosCultivador, [this] { cmdContratosCultivador_Click(); });

    // The name boxes appear once the kind of party is known.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPrimerApellidoRazonSocial, txtPrimerApellidoRazonSocial,
                                         lblSegundoApellido, txtSegundoApellido, lblNombre, txtNombre})
        w->hide();
}

frmTerceros::~frmTerceros() = default;

// Actions that change parties ask this first, and the accept buttons ask it again when they are
// pressed, although opening their frame already did.
bool frmTerceros::PuedeActuar() {
    return ComprobarDerecho(Derecho::Ninguno);
}

// ---- opening and closing

void frmTerceros::Form_Load() {
    // The window guards itself, however it is reached.
    if (!PuedeActuar()) {
        Unload();
        return;
    }
    // Both frames start hidden, so that only the list shows. The provinces are loaded before any
    // frame can open, since SeleccionarProvinciaYMunicipio looks for the party's province among
    // the items already in the combo.
    fraDatosTerceros->hide();
    fraEsCultivador->hide();
    UltimoTerceroSeleccionado = 0;
    // A failure is told once: the window then goes (Formulario::Load), so the list is not read.
    if (!Atender(NombreVentana, "Form_Load", [this] { CargarComboProvincias(cboProvincias); })) return;
    CargarRejillaTerceros();
}

// Tells whether the party of a row holds the role that the window's caption asks for. The role is
// read from character 21 of the caption, counting from 1: in "Seleccionar Tercero Cultivador" the
// first two words and their blanks take 20 characters, so "Cultivador" starts exactly there. A
// caption that is shorter, or that has none of the three words at that place, accepts every row.
// Rewording the caption therefore changes what is checked.
bool frmTerceros::ComprobarRol(int fila) {
    const std::string titulo = ventanas::Texto(windowTitle());
    const std::string cifNif = grdTerceros->TextoCelda(fila, grdTerceros->ColumnaPorNombre("CifNif"));
    struct Rol {
        const char* palabra;
        const char* columna;
        const char* texto;
    };
    static const Rol roles[] = {
        {"Cultivador", "Cultivador", " no es Cultivador."},
        {"Personal", "PersonalDesmotadora", " no es Personal Desmotadora."},
        {"Transportista", "Transportista", " no es Transportista."},
    };
    for (const Rol& r : roles) {
        if (vb::Len(titulo) < 21 || vb::Mid(titulo, 21, vb::Len(r.palabra)) != r.palabra) continue;
        // A refusal names the party by its CIF/NIF, because several rows may be under check and
        // each refused one gets its own message.
        if (!CeldaVerdadera(grdTerceros->Valor(fila, r.columna))) {
            ventanas::Avisar("El Tercero con C.I.F./N.I.F. " + cifNif + r.texto, ventanas::vbExclamation);
            return false;
        }
    }
    return true;
}

void frmTerceros::Form_Unload(bool& Cancel) {
    // Only a choice hands parties back: Esc, the close box and Alt+F4 leave the caller's boxes alone.
    if (vb::Left(ventanas::Texto(windowTitle()), 11) == "Seleccionar" && lista_->Eligiendo()) {
        // The chosen parties come back in the order they were selected.
        const std::vector<int> filas = grdTerceros->FilasEnOrdenDeSeleccion();
        // With nothing selected the user is told so and the window still closes, since Cancel is
        // not touched. TercerosSeleccionados is not written here either, so it keeps whatever it
        // held.
        if (filas.empty()) {
            ventanas::Avisar(TextoNingunTercero, ventanas::vbOKOnly);
        } else {
            // Only the parties that hold the caption's role are handed back: a refused one is left out
            // rather than returned as an empty row.
            std::vector<int> aceptadas;
            for (int f : filas)
                if (ComprobarRol(f)) aceptadas.push_back(f);
            if (!aceptadas.empty()) {
                // Here the party is the first index and the field the second, the opposite of the
                // lists read from the database, where the column comes first. The seven fields are
                // the ones written below, each through its own Sel index.
                vb::Matriz m(aceptadas.size(), 7);
                for (std::size_t i = 0; i < aceptadas.size(); ++i) {
                    const int f = aceptadas[i];
                    m(i, SelId) = vb::CDbl(grdTerceros->Valor(f, "Id"));
                    m(i, SelCifNif) = vb::Texto(grdTerceros->Valor(f, "CifNif"));
                    m(i, SelNombre) = vb::Trim(vb::Texto(grdTerceros->Valor(f, "NombreRazonSocial")));
                    m(i, SelCultivador) = CeldaVerdadera(grdTerceros->Valor(f, "Cultivador"));
                    m(i, SelPersonal) = CeldaVerdadera(grdTerceros->Valor(f, "PersonalDesmotadora"));
                    m(i, SelControlador) = CeldaVerdadera(grdTerceros->Valor(f, "Controlador"));
                    m(i, SelTransportista) = CeldaVerdadera(grdTerceros->Valor(f, "Transportista"));
                }
                TercerosSeleccionados = std::move(m);
                // This is the index of the last party, not a count: three accepted parties leave
                // 2. A single one leaves 0, the same value Form_Load sets, so this number alone
                // does not tell one choice from none.
                UltimoTerceroSeleccionado = static_cast<std::int16_t>(aceptadas.size() - 1);
            }
        }
    }
    // The filters belong to one opening. They are dropped however the window closes, so the next
    // opening lists everyone unless they are set again; AnadirTercero also reads them, to give a
    // new party its role.
    FiltroEsCultivador = false;
    FiltroEsPersonalDesmotadora = false;
    FiltroEsControlador = false;
    FiltroEsTransportista = false;
}

// ---- list

bool frmTerceros::CargarRejillaTerceros(double idActual) {
    return lista_->Cargar(idActual);
}

void frmTerceros::AccionAutorizado() {
    if (!PuedeActuar()) return;
    // An authorised-person window that opened this one as its picker keeps its own party.
    const double anterior = IdTerceroAutorizadorActual;
    // The other window learns whose authorised persons to show through this global, so it is set
    // before that window is built. ShowModal returns once the window is closed, and only then is
    // the earlier value put back.
    IdTerceroAutorizadorActual = lista_->IdActual();
    frmAutorizados autorizados(this);
    autorizados.ShowModal();
    IdTerceroAutorizadorActual = anterior;
}

// ---- editor: modes and loading

void frmTerceros::HabilitarEdicion() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtCifNif, txtPrimerApellidoRazonSocial, txtSegundoApellido, txtNombre, txtDireccion,
             txtTelefono, txtFax, txtCodigoPostal, cboProvincias, cboMunicipios, chkExtranjero, txtEmail})
        w->setEnabled(true);
}

// This list has one box more than the one HabilitarEdicion turns on: txtCodigoInternoCultivador.
// After a view it stays disabled until AccionModificar enables it for a grower.
void frmTerceros::DeshabilitarEdicion() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtCifNif, txtPrimerApellidoRazonSocial, txtSegundoApellido, txtNombre, txtDireccion,
             txtTelefono, txtFax, txtCodigoPostal, cboProvincias, cboMunicipios, chkExtranjero,
             txtCodigoInternoCultivador, txtEmail})
        w->setEnabled(false);
}

// Shows a single name box under the given label, for companies and foreign parties. The other two
// boxes are hidden but keep their text, and that is why GuardarDatosPersonales does not store them
// in this layout.
void frmTerceros::DisposicionRazonSocial(const char* etiqueta) {
    lblPrimerApellidoRazonSocial->setText(QString::fromUtf8(etiqueta));
    lblPrimerApellidoRazonSocial->show();
    txtPrimerApellidoRazonSocial->show();
    lblSegundoApellido->hide();
    txtSegundoApellido->hide();
    lblNombre->hide();
    txtNombre->hide();
}

// The counterpart for a person: the same first box is relabelled as the first surname and the
// other two come back, with whatever text they had.
void frmTerceros::DisposicionPersona(const char* etiqueta) {
    lblPrimerApellidoRazonSocial->setText(QString::fromUtf8(etiqueta));
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPrimerApellidoRazonSocial, txtPrimerApellidoRazonSocial,
                                         lblSegundoApellido, txtSegundoApellido, lblNombre, txtNombre})
        w->show();
}

// Chooses the layout from the party in oTerceros, which must already be loaded. The foreign flag
// is tested before the shape of the CIF/NIF, so a foreign party always gets the single name box,
// whatever its number looks like. In that layout the two hidden boxes are not filled.
void frmTerceros::MostrarNombresPorTipo() {
    const std::string cifNif = oTerceros->CifNif();
    const bool extranjero = oTerceros->Extranjero();
    chkExtranjero->setChecked(extranjero);
    // A stored party's label reads without the blank before the colon that typing a CIF/NIF gives.
    if (extranjero || EsCifSociedad(cifNif)) {
        DisposicionRazonSocial("Razón Social:");
        PonerTexto(txtPrimerApellidoRazonSocial, oTerceros->PrimerApellidoRazonSocial());
    } else {
        DisposicionPersona("Primer Apellido:");
        PonerTexto(txtPrimerApellidoRazonSocial, oTerceros->PrimerApellidoRazonSocial());
        PonerTexto(txtSegundoApellido, oTerceros->SegundoApellido());
        PonerTexto(txtNombre, oTerceros->Nombre());
    }
}

// Fills only the boxes common to every party. The province and municipality, and the grower's
// data, are filled separately by the callers.
void frmTerceros::MostrarDatosTercero() {
    PonerTexto(txtCifNif, oTerceros->CifNif());
    MostrarNombresPorTipo();
    PonerTexto(txtDireccion, oTerceros->Direccion());
    PonerTexto(txtFax, oTerceros->Fax());
    PonerTexto(txtTelefono, oTerceros->Telefono());
    PonerTexto(txtCodigoPostal, oTerceros->CodigoPostal());
    // The stored address is shown, so that saving the party keeps it.
    PonerTexto(txtEmail, oTerceros->CorreoElectronico());
}

// The province goes first because the municipalities offered depend on it. Its click event is
// silenced while it is selected, since cboProvincias_Click would otherwise load the municipalities
// too.
void frmTerceros::SeleccionarProvinciaYMunicipio() {
    {
        // The municipalities are filled below, once.
        ventanas::SilenciarEventos silencio(cboProvincias);
        ventanas::ListIndex(cboProvincias, IndiceComboCodigo(cboProvincias, oTerceros->CodigoProvincia()));
    }
    // When the stored code matches no province nothing is selected, and the municipalities are
    // emptied so that those of the party shown before are not offered for this one.
    if (ventanas::ListIndex(cboProvincias) >= 0) {
        CargarComboMunicipios(cboMunicipios, CodigoDeCombo(cboProvincias, 2));
        ventanas::ListIndex(cboMunicipios,
                            IndiceComboCodigo3(cboMunicipios, oTerceros->CodigoIneMunicipio()));
    } else {
        ventanas::VaciarCombo(cboMunicipios);
    }
}

// The record object is cleared before the row is looked at, so after a false it no longer holds
// the values of an earlier party. False means either that no row is current, with Id 0, or that
// the party is no longer stored.
bool frmTerceros::LeerTerceroActual() {
    const double id = lista_->IdActual();
    oTerceros->LimpiarCampos();
    if (id == 0) return false;
    return oTerceros->LeerFila("Id = " + IdSql(id));
}

// Swaps the list for the frame. The title passed here later decides what the accept button does,
// so it must be one of the three constants and agree with the mode.
void frmTerceros::AbrirEdicion(const char* titulo, const char* modo, QAbstractButton* cancelar) {
    ModoEdicion = modo;
    lista_->MostrarLista(false);
    fraDatosTerceros->setTitle(QString::fromUtf8(titulo));
    fraDatosTerceros->show();
    // Esc now cancels the edit, as its button does.
    FijarBotonCancelar(cancelar);
}

// Undoes AbrirEdicion: forgets the party, hides both parts of the frame, releases Esc and brings
// the list back. It is also called when reading the party failed and the frame never opened, so it
// must keep working in that state.
void frmTerceros::CerrarEdicion() {
    idEdicion_ = 0;
    fraDatosTerceros->hide();
    fraNumSolicitud->hide();
    FijarBotonCancelar(nullptr);
    lista_->MostrarLista(true);
}

// Reads the party by its Id and fills the frame with every box disabled. The frame is opened only
// at the end, once the read has succeeded; a party deleted meanwhile simply leaves the list in
// view.
void frmTerceros::AccionVer() {
    const double id = lista_->IdActual();
    if (id == 0) return;
    // The contracts button is shown beforehand and hidden again below for a party that is not a
    // grower, since an earlier opening may have left it either way.
    cmdContratosCultivador->show();
    idEdicion_ = id;
    fraVer->show();
    fraAñadir->hide();
    bool leido = false;
    const bool sinFallo = Atender(NombreVentana, "AccionVer", [&] {
        if (!oTerceros->LeerPorId(id)) return;
        leido = true;
        MostrarDatosTercero();
        SeleccionarProvinciaYMunicipio();
        if (oTerceros->EsCultivador()) {
            fraNumSolicitud->show();
            // The application number holds three parts side by side. "01410001234" is split into
            // "01" from the left, "41" from the third character and "0001234" from the last seven.
            const std::string numero = oTerceros->NumeroSolicitudPagoUnico();
            PonerTexto(txtCom, vb::Left(numero, 2));
            PonerTexto(txtProv, vb::Mid(numero, 3, 2));
            PonerTexto(txtNumSolicitud, vb::Right(numero, 7));
            for (QWidget* w :
                 std::initializer_list<QWidget*>{txtCom, txtProv, txtNumSolicitud, cboComunidadAutonoma})
                w->setEnabled(false);
            // Viewing needs no list of communities: the combo is emptied and only the description
            // of the stored code is written in it.
            ventanas::VaciarCombo(cboComunidadAutonoma);
            cboComunidadAutonoma->setEditText(
                ventanas::QTexto(DescripcionComunidad(oTerceros->CodigoComunidadAutonoma())));
            PonerTexto(txtCodigoInternoCultivador, oTerceros->CodigoInterno());
        } else {
            cmdContratosCultivador->hide();
            fraNumSolicitud->hide();
        }
        DeshabilitarEdicion();
    });
    // The frame opens only over a party it could read: after a failure it would show empty boxes.
    if (!sinFallo || !leido) {
        CerrarEdicion();
        return;
    }
    AbrirEdicion(TituloVer, ModoVer, cmdCerrar);
    // Nothing to edit here: the close button takes the focus.
    cmdCerrar->setFocus();
}

// The party is read twice. The first read looks for stored texts that must be corrected before
// anything else, and the second fills the frame. If something was corrected the list is reloaded
// on the party and the action ends there, so the user presses the button again to modify it.
void frmTerceros::AccionModificar() {
    if (!PuedeActuar()) return;
    const double id = lista_->IdActual();
    if (id == 0) return;
    // A CIF/NIF the authority's files cannot carry is corrected, alone, first: the frame never changes it.
    bool corregido = false;
    if (!Atender(NombreVentana, "AccionModificar", [&] {
            if (!oTerceros->LeerPorId(id)) return;
            // A name stored without a value reads as none.
            const auto texto = [](auto leer) {
                // Reading a name can raise an error when it has no stored value; that part then
                // counts as empty and the remaining parts are still used.
                try {
                    return vb::Trim(leer());
                } catch (const vb::ErrorVB&) {
                    return std::string();
                }
            };
            // The parts that are not empty are joined with one blank between them: Ruiz, Gil and
            // Ana give "el tercero Ruiz Gil Ana", and a company with only its first field gives
            // just that name, without stray blanks.
            std::string quien;
            for (const std::string& parte : {texto([] { return oTerceros->PrimerApellidoRazonSocial(); }),
                                             texto([] { return oTerceros->SegundoApellido(); }),
                                             texto([] { return oTerceros->Nombre(); })})
                if (!parte.empty()) quien += (quien.empty() ? "" : " ") + parte;
            corregido = CorregirTextosGuardados("Terceros", id, "el tercero " + quien, this);
        }))
        return;
    if (corregido) {
        CargarRejillaTerceros(id);
        return;
    }
    // The frame saves onto this row, whatever happens to the list meanwhile.
    idEdicion_ = id;
    cmdContratosCultivador->show();
    fraVer->hide();
    fraAñadir->show();
    // The boxes are emptied before the party is read, so that nothing typed for another party can
    // remain in a box this one does not fill.
    LimpiarCajasTexto();
    HabilitarEdicion();
    // A stored party keeps its identity: neither its CIF/NIF nor its foreign flag change here.
    txtCifNif->setEnabled(false);
    chkExtranjero->setEnabled(false);
    bool leido = false;
    const bool sinFallo = Atender(NombreVentana, "AccionModificar", [&] {
        if (!oTerceros->LeerPorId(id)) return;
        leido = true;
        MostrarDatosTercero();
        SeleccionarProvinciaYMunicipio();
        if (oTerceros->EsCultivador()) {
            fraNumSolicitud->show();
            const std::string comunidad = oTerceros->CodigoComunidadAutonoma();
            const std::string numero = oTerceros->NumeroSolicitudPagoUnico();
            {
                // The combo is filled and positioned with its events silenced. Its click runs
                // ReglaComunidad, which clears the province and number, or replaces them with
                // those of the applicants' file, and the stored values would be lost merely by
                // opening the frame.
                ventanas::SilenciarEventos silencio(cboComunidadAutonoma);
                CargarComboComunidades(cboComunidadAutonoma);
                ventanas::ListIndex(cboComunidadAutonoma, IndiceComboCodigo(cboComunidadAutonoma, comunidad));
            }
            cboComunidadAutonoma->setEnabled(true);
            txtCodigoInternoCultivador->setEnabled(true);
            // The first box takes the stored community code and not the first two digits of the
            // number. ModificarTercero later compares it with the code chosen in the combo, and a
            // difference there means the community was changed without its rule having run.
            PonerTexto(txtCom, comunidad);
            PonerTexto(txtProv, vb::Mid(numero, 3, 2));
            PonerTexto(txtNumSolicitud, vb::Right(numero, 7));
            // The province and the number stay locked while the community is unchanged. Choosing
            // another community in the combo lets ReglaComunidad unlock them, or lock them again
            // for code "01".
            txtProv->setEnabled(false);
            txtNumSolicitud->setEnabled(false);
            PonerTexto(txtCodigoInternoCultivador, oTerceros->CodigoInterno());
            cmdContratosCultivador->show();
        } else {
            fraNumSolicitud->hide();
            cmdContratosCultivador->hide();
        }
    });
    // A frame that could not read the party is never shown: its empty boxes would save a party
    // (and its contracts key type a contract) for nobody.
    if (!sinFallo || !leido) {
        CerrarEdicion();
        return;
    }
    AbrirEdicion(TituloModificar, ModoModificar, cmdCancelar);
    cmdAñadir->setText(QStringLiteral("Modificar"));
    // This comes after the boxes are filled, so that what the program wrote in them does not count
    // as a change of the user when the frame is left.
    SinCambios();
    // The first box the user may change takes the focus.
    for (QLineEdit* e : {txtPrimerApellidoRazonSocial, txtSegundoApellido, txtNombre, txtDireccion})
        if (e->isEnabled() && !e->isHidden()) {
            Enfocar(e);
            break;
        }
}

// Opens the empty frame with the name boxes hidden. They appear when the CIF/NIF is left, or when
// the foreign box is ticked, because only then is it known whether one name box or three are
// needed.
void frmTerceros::AccionAñadir() {
    if (!PuedeActuar()) return;
    HabilitarEdicion();
    LimpiarDatosPersonales();
    AbrirEdicion(TituloAnadir, ModoAnadir, cmdCancelar);
    idEdicion_ = 0;
    fraAñadir->show();
    fraNumSolicitud->hide();
    // A new party starts as a national one; the name boxes appear once its kind is known.
    {
        ventanas::SilenciarEventos silencio(chkExtranjero);
        // The tick is removed with its event silenced, so that chkExtranjero_Click does not choose
        // a layout while the frame is still being prepared.
        chkExtranjero->setChecked(false);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPrimerApellidoRazonSocial, txtPrimerApellidoRazonSocial,
                                         lblSegundoApellido, txtSegundoApellido, lblNombre, txtNombre})
        w->hide();
    fraVer->hide();
    txtCifNif->setFocus();
    cmdContratosCultivador->hide();
    // The same button serves both modes, so its caption has to be put back after a modification.
    cmdAñadir->setText(QString::fromUtf8("Añadir"));
    // With no earlier text remembered, the first CIF/NIF typed always counts as new and is looked
    // up when the box is left.
    sCifNifAnterior.clear();
    SinCambios();
}

// Closing a view asks nothing, since its boxes were disabled.
void frmTerceros::cmdCerrar_Click() {
    CerrarEdicion();
}

// If the user prefers to keep the changes, the frame stays open with its text.
void frmTerceros::cmdCancelar_Click() {
    if (!DescartarCambios()) return;
    CerrarEdicion();
}

// Unticking returns to the layout that the CIF/NIF calls for: a single box for a company, three
// for a person, and no name boxes at all while the CIF/NIF is empty.
void frmTerceros::chkExtranjero_Click() {
    if (chkExtranjero->isChecked()) {
        DisposicionRazonSocial();
        return;
    }
    const std::string cifNif = Texto(txtCifNif);
    if (cifNif.empty()) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{lblPrimerApellidoRazonSocial, txtPrimerApellidoRazonSocial,
                                             lblSegundoApellido, txtSegundoApellido, lblNombre, txtNombre})
            w->hide();
    } else if (EsCifSociedad(cifNif)) {
        DisposicionRazonSocial();
    } else {
        DisposicionPersona();
    }
}

// Clears the line edits anywhere in the window whose name starts with txt, in capitals or not, so
// those of the application frame are included. Line edits under other names are left alone, such
// as the inner one of an editable combo.
void frmTerceros::LimpiarCajasTexto() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (vb::UCase(vb::Left(ventanas::Texto(e->objectName()), 3)) == "TXT") e->clear();
}

void frmTerceros::LimpiarDatosPersonales() {
    for (QLineEdit* e : {txtCifNif, txtCodigoPostal, txtDireccion, txtEmail, txtFax, txtNombre,
                         txtPrimerApellidoRazonSocial, txtSegundoApellido, txtTelefono})
        e->clear();
    // Both combos lose the selected item and also the text shown, which can remain after the
    // selection is gone. The events are silenced so that clearing the province does not start a
    // load of municipalities.
    for (QComboBox* c : {cboMunicipios, cboProvincias}) {
        ventanas::SilenciarEventos silencio(c);
        ventanas::ListIndex(c, -1);
        c->setEditText({});
    }
}

// ---- editor: fields

void frmTerceros::txtCifNif_GotFocus() {
    txtCifNif->selectAll();
    // Kept for txtCifNif_LostFocus: passing through the box without changing it must not look the
    // party up again and overwrite the names already typed.
    sCifNifAnterior = Texto(txtCifNif);
}

// When the CIF/NIF has changed, chooses the name layout and offers the names found in the
// applicants' file. The first test ends the work for an empty or unchanged text. A foreign number
// is neither validated nor looked up; it goes straight to the single name box.
void frmTerceros::txtCifNif_LostFocus() {
    const std::string texto = vb::UCase(CifNifGuardado(Texto(txtCifNif), chkExtranjero->isChecked()));
    if (texto != Texto(txtCifNif)) PonerTexto(txtCifNif, texto);
    if (texto.empty() || texto == sCifNifAnterior) return;
    // The next leave with this same text changes nothing.
    sCifNifAnterior = texto;
    if (chkExtranjero->isChecked()) {
        DisposicionRazonSocial();
        txtPrimerApellidoRazonSocial->setFocus();
        return;
    }
    // A number that fails validation returns before the name boxes are touched, so the layout and
    // the text in them stay as they were.
    if (!ValidarCifNif(texto, true)) return;
    try {
        // The applicant is read into oSolTerceros, so oTerceros is not disturbed. If there is one,
        // the names are copied in capitals and the focus skips to the address; otherwise the names
        // of any earlier number are cleared and the user types them.
        const bool solicitante = oSolTerceros->LeerFila("Cif_Nif = " + SqlCadena(texto));
        if (EsCifSociedad(texto)) {
            DisposicionRazonSocial();
            if (solicitante) {
                PonerTexto(txtPrimerApellidoRazonSocial,
                           vb::UCase(oSolTerceros->PrimerApellidoRazonSocial()));
                txtDireccion->setFocus();
            } else {
                txtPrimerApellidoRazonSocial->clear();
                txtPrimerApellidoRazonSocial->setFocus();
            }
        } else {
            DisposicionPersona();
            if (solicitante) {
                PonerTexto(txtPrimerApellidoRazonSocial,
                           vb::UCase(oSolTerceros->PrimerApellidoRazonSocial()));
                PonerTexto(txtSegundoApellido, vb::UCase(oSolTerceros->SegundoApellido()));
                PonerTexto(txtNombre, vb::UCase(oSolTerceros->Nombre()));
                txtDireccion->setFocus();
            } else {
                txtPrimerApellidoRazonSocial->clear();
                txtSegundoApellido->clear();
                txtNombre->clear();
                txtPrimerApellidoRazonSocial->setFocus();
            }
        }
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "txtCifNif_LostFocus");
    }
}

void frmTerceros::cboProvincias_Click() {
    // Emptied before the new ones are read, so that after a failed read no municipality of the
    // previous province can be chosen.
    ventanas::VaciarCombo(cboMunicipios);
    try {
        CargarComboMunicipios(cboMunicipios, CodigoDeCombo(cboProvincias, 2));
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "cboProvincias_Click");
    }
}

// Applies the community's rule to the three boxes of the application number. Both frames use it,
// each with its own combo and boxes. For code "01" the applicant is searched by the CIF/NIF in
// oTerceros, so the right party has to be loaded before the call. A stored number "01410001234"
// gives province "41" and number "0001234", and the boxes are locked. An error is left for the
// caller to report.
void frmTerceros::ReglaComunidad(QComboBox* combo, QLineEdit* comunidad, QLineEdit* provincia,
                                 QLineEdit* numero) {
    const std::string codigo = CodigoDeCombo(combo, 2);
    PonerTexto(comunidad, codigo);
    if (codigo == "01") {
        // The home region's applicants are on file: province and number come from there.
        const bool encontrado = oSolTerceros->LeerFila("Cif_Nif = " + SqlCadena(oTerceros->CifNif()));
        if (encontrado) {
            const std::string n = oSolTerceros->NumeroSolicitudPagoUnico();
            PonerTexto(provincia, vb::Mid(n, 3, 2));
            PonerTexto(numero, vb::Right(n, 7));
        } else {
            provincia->clear();
            numero->clear();
        }
        for (QLineEdit* e : {comunidad, provincia, numero}) e->setEnabled(false);
    } else {
        // The digits shown belonged to the community chosen before, so they are cleared, and the
        // user types the new ones.
        provincia->clear();
        numero->clear();
        for (QLineEdit* e : {comunidad, provincia, numero}) e->setEnabled(true);
    }
}

void frmTerceros::cboComunidadAutonoma_Click() {
    try {
        ReglaComunidad(cboComunidadAutonoma, txtCom, txtProv, txtNumSolicitud);
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "cboComunidadAutonoma_Click");
    }
}

void frmTerceros::cboProvinciaSolicitud_Click() {
    try {
        // The applicant looked up is the party whose frame this is, whatever was read since.
        if (!AsegurarTercero(idSolicitud_)) return;
        ReglaComunidad(cboProvinciaSolicitud, txtComunidad, txtProvincia, txtNumeroSolicitudPagoUnico);
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "cboProvinciaSolicitud_Click");
    }
}

// ---- editor: accept

void frmTerceros::cmdAñadir_Click() {
    // The title tells the two uses of the button apart. Under the view title neither branch runs,
    // so nothing is saved.
    const std::string titulo = ventanas::Texto(fraDatosTerceros->title());
    if (titulo == TituloAnadir)
        AnadirTercero();
    else if (titulo == TituloModificar)
        ModificarTercero();
}

// Validates the boxes one after another and returns at the first refusal, with the frame open and
// the typed text kept. Values are gathered in oTerceros along the way, but nothing is stored until
// the call to its Añadir at the end.
void frmTerceros::AnadirTercero() {
    if (!PuedeActuar()) return;
    const std::string cifNif = CifNifGuardado(Mayusculas(txtCifNif), chkExtranjero->isChecked());
    if (cifNif.empty()) {
        MostrarMensaje(402);
        Enfocar(txtCifNif);
        return;
    }
    try {
        // The search for a duplicate reads into oTerceros itself, the same object the new party is
        // built in. That is why it is cleared right after, before the first value is set.
        if (oTerceros->LeerFila("Cif_Nif = " + SqlCadena(cifNif))) {
            MostrarMensaje(500);
            Enfocar(txtCifNif);
            return;
        }
        oTerceros->LimpiarCampos();
        oTerceros->CifNif(cifNif);
        // For a foreign party the only name asked for is the company name; the layout has no other
        // box to fill.
        if (chkExtranjero->isChecked() && Texto(txtPrimerApellidoRazonSocial).empty()) {
            MostrarMensaje(403);
            Enfocar(txtPrimerApellidoRazonSocial);
            return;
        }
        oTerceros->Extranjero(chkExtranjero->isChecked());
        if (!chkExtranjero->isChecked() && ValidarCifNif(cifNif, true)) {
            if (EsCifSociedad(cifNif)) {
                if (Texto(txtPrimerApellidoRazonSocial).empty()) {
                    MostrarMensaje(403);
                    Enfocar(txtPrimerApellidoRazonSocial);
                    return;
                }
            } else {
                if (Texto(txtPrimerApellidoRazonSocial).empty()) {
                    MostrarMensaje(404);
                    Enfocar(txtPrimerApellidoRazonSocial);
                    return;
                }
                if (!ventanas::LeerCodigo(txtSegundoApellido, CampoSegundoApellido, {})) return;
                if (Texto(txtNombre).empty()) {
                    MostrarMensaje(405);
                    Enfocar(txtNombre);
                    return;
                }
            }
        }
        // The second check runs only when the postal code is accepted, so the user gets one
        // message at a time.
        if (!CodigoPostalValido() || !LugarValido()) return;
        GuardarDatosPersonales();
        // The new party gets the role of the filter the list was opened with: added from a list
        // limited to carriers, it is a carrier at once. From the unfiltered list it starts without
        // roles, and they are given later with the role buttons.
        oTerceros->EsControlador(FiltroEsControlador);
        if (FiltroEsCultivador) {
            // A grower added from the filtered list starts in community "01", with the application
            // number from the applicants' file if the CIF/NIF is there. No frame asks for these
            // data at this point; they can be changed later by modifying the party.
            oTerceros->CodigoComunidadAutonoma("01");
            oTerceros->EsCultivador(true);
            // The applicant is read into oSolTerceros, not oTerceros: the new party's values stay.
            if (oSolTerceros->LeerFila("Cif_Nif = " + SqlCadena(cifNif)))
                oTerceros->NumeroSolicitudPagoUnico(oSolTerceros->NumeroSolicitudPagoUnico());
            oTerceros->CodigoInterno("");
        } else {
            oTerceros->EsCultivador(false);
            oTerceros->CodigoComunidadAutonoma("");
            oTerceros->CodigoInterno("");
        }
        oTerceros->EsPersonalDesmotadora(FiltroEsPersonalDesmotadora);
        oTerceros->EsTransportista(FiltroEsTransportista);
        oTerceros->Añadir(true);
    } catch (const vb::ErrorVB& e) {
        // The search above and this insert are separate steps, so another user can add the same
        // CIF/NIF in between. The store then refuses the duplicate, and the user sees the same
        // message as if the search had found it.
        if (e.numero == vexadat::ErrorFilaDuplicada) {  // another workstation added it meanwhile
            MostrarMensaje(500);
            txtCifNif->setFocus();
            return;
        }
        InformarError(NombreVentana, "Añadir Tercero - cmdAceptar_Click", std::current_exception(),
                      CajasDelRegistro());
        return;
    }
    // The new Id is taken while oTerceros still holds the party, and is then used to place the
    // reloaded list on it. The boxes are cleared last, so that the next addition starts empty.
    const double nuevo = oTerceros->Id();
    CerrarEdicion();
    CargarRejillaTerceros(nuevo);
    LimpiarDatosPersonales();
}

// Copies the boxes shared by adding and modifying into oTerceros and saves nothing; the caller
// does that. The layout is worked out again from the foreign box and the CIF/NIF, so it does not
// depend on which boxes happen to be visible.
void frmTerceros::GuardarDatosPersonales() {
    // Text typed while the CIF/NIF was a person's stays in the boxes a company's or a foreign party's
    // layout hides: what the clerk no longer sees is stored empty.
    const bool razonSocial = chkExtranjero->isChecked() || EsCifSociedad(Texto(txtCifNif));
    const auto nombre = [razonSocial](QLineEdit* caja) {
        return razonSocial ? std::string() : Mayusculas(caja);
    };
    oTerceros->PrimerApellidoRazonSocial(Mayusculas(txtPrimerApellidoRazonSocial));
    oTerceros->SegundoApellido(nombre(txtSegundoApellido));
    oTerceros->Nombre(nombre(txtNombre));
    oTerceros->Direccion(Mayusculas(txtDireccion));
    oTerceros->CodigoPostal(vb::Trim(Texto(txtCodigoPostal)));
    oTerceros->Telefono(Texto(txtTelefono));
    oTerceros->Fax(Texto(txtFax));
    oTerceros->CodigoProvincia(CodigoDeCombo(cboProvincias, 2));
    oTerceros->CodigoIneMunicipio(CodigoDeCombo(cboMunicipios, 3));
    oTerceros->CorreoElectronico(Texto(txtEmail));
}

bool frmTerceros::CodigoPostalValido() {
    // Only the verdict matters here: the code that was read is discarded, and
    // GuardarDatosPersonales takes it from the box again.
    std::string postal;
    return ventanas::LeerCodigoPostal(txtCodigoPostal, CampoCodigoPostal, postal, chkExtranjero->isChecked());
}

bool frmTerceros::LugarValido() {
    return MunicipioDeSuProvincia(cboProvincias, cboMunicipios, "Municipio");
}

// Pairs the exact text of a message with the box it speaks of, so an error raised while saving can
// be tied to its box. The texts must match the messages word for word. The company name and the
// first surname point to the same box, because it serves for both.
std::vector<ventanas::CajaDelMensaje> frmTerceros::CajasDelRegistro() const {
    return {
        {ventanas::MensajeFalta("C.I.F./N.I.F"), txtCifNif},
        {"Error en tipo dato requerido: C.I.F./N.I.F.", txtCifNif},
        {ventanas::MensajeFalta("Razón Social"), txtPrimerApellidoRazonSocial},
        {ventanas::MensajeFalta("Primer Apellido"), txtPrimerApellidoRazonSocial},
        {ventanas::MensajeFalta(CampoSegundoApellido), txtSegundoApellido},
        {ventanas::MensajeFalta("Nombre"), txtNombre},
    };
}

// Saves the frame onto the party it was opened for. The checks come first and leave the record
// object alone; then the party is made current again if needed, filled from the boxes and updated.
// The list is not reloaded: its row is patched in place.
void frmTerceros::ModificarTercero() {
    if (!PuedeActuar()) return;
    if (!CodigoPostalValido()) return;
    try {
        if (!LugarValido()) return;
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "Modificar Tercero - cmdAceptar_Click");
        return;
    }
    // A community typed that is none of the list's would be stored as none, without a word.
    std::optional<int> comunidad;
    if (!ventanas::LeerElementoListaOpcional(cboComunidadAutonoma, "Comunidad Autónoma entrega Solicitud",
                                             comunidad))
        return;
    // The item the check left showing is the one stored, with its own rule for the application number.
    if (comunidad && CodigoDeCombo(cboComunidadAutonoma, 2) != Texto(txtCom)) {
        try {
            // Example: the frame opened with "01" in its box and the combo now shows "07". Running
            // the rule before saving clears the province and number of the old community, so they
            // are not stored under the new one.
            ReglaComunidad(cboComunidadAutonoma, txtCom, txtProv, txtNumSolicitud);
        } catch (const vb::ErrorVB&) {
            InformarError(NombreVentana, "Modificar Tercero - cmdAceptar_Click");
            return;
        }
    }
    // The Id is copied because CerrarEdicion sets idEdicion_ to 0, and every step below has to
    // speak of the same party.
    const double id = idEdicion_;
    long numero = 0;
    bool existe = true;
    // A false answer means the save failed, with the error number left in numero. A party that no
    // longer exists is not an error, so it is reported through existe instead.
    const bool guardado = Atender(
        NombreVentana, "Modificar Tercero - cmdAceptar_Click",
        [&] {
            // The shared record object may hold another party by now (a role button, a picker): the
            // row opened is the one saved.
            if (IdEnBolsa() != id && !AsegurarTercero(id)) {
                existe = false;
                return;
            }
            oTerceros->CifNif(Mayusculas(txtCifNif));
            GuardarDatosPersonales();
            // The number is stored as its three parts joined, "01" + "41" + "0001234" giving
            // "01410001234". If the last box is empty the whole number is stored empty, even with
            // text in the other two. The community code is stored in both cases.
            if (!Texto(txtNumSolicitud).empty()) {
                oTerceros->NumeroSolicitudPagoUnico(Texto(txtCom) + Texto(txtProv) + Texto(txtNumSolicitud));
                oTerceros->CodigoComunidadAutonoma(Texto(txtCom));
            } else {
                oTerceros->NumeroSolicitudPagoUnico("");
            }
            oTerceros->CodigoInterno(Texto(txtCodigoInternoCultivador));
            oTerceros->CodigoComunidadAutonoma(Texto(txtCom));
            oTerceros->Actualizar(true);
        },
        &numero, CajasDelRegistro());
    if (!guardado) {
        // When another user changed the row meanwhile, the frame stays open and the row is read
        // again, so a second press can save.
        if (numero == vexadat::ErrorFilaCambiada) TrasFilaCambiada(id);
        return;
    }
    // The party opened for modifying is gone (deleted meanwhile): nothing to save onto.
    if (!existe || id == 0) {
        // The frame stays open here: the typed text is not thrown away by a party deleted
        // elsewhere.
        MostrarMensaje(605);
        return;
    }
    // The party may not be in the list any more, and then there is no row to patch. Only the
    // CIF/NIF and the name are written, since this frame does not change the role columns.
    const int fila = lista_->FilaDeId(id);
    if (fila >= 0) {
        // The name as stored, never the text of a box the layout hides.
        std::string nombre = oTerceros->PrimerApellidoRazonSocial();
        // Builds the name the way the list shows it: Ruiz, Gil and Ana give "Ruiz Gil, Ana", and a
        // company with only the first field gets neither blank nor comma.
        if (!oTerceros->SegundoApellido().empty()) nombre += " " + oTerceros->SegundoApellido();
        if (!oTerceros->Nombre().empty()) nombre += ", " + oTerceros->Nombre();
        grdTerceros->Valor(fila, grdTerceros->ColumnaPorNombre("CifNif"), vb::Variant(Texto(txtCifNif)));
        grdTerceros->Valor(fila, grdTerceros->ColumnaPorNombre("NombreRazonSocial"), vb::Variant(nombre));
        grdTerceros->FilaActual(fila);
    }
    CerrarEdicion();
}

// Called after a save was refused because the row had changed. If the row cannot be read again,
// the object is at least given the Id, so IdEnBolsa keeps answering with the party of the open
// frame.
void frmTerceros::TrasFilaCambiada(double id) {
    if (id == 0) return;
    try {
        // The row as it is now: its stamp, its flags and the other user's values; what the user typed
        // stays in the boxes and goes over them on the next press.
        if (!oTerceros->LeerFila("Id = " + IdSql(id))) oTerceros->Id(id);
    } catch (const vb::ErrorVB&) {
        oTerceros->Id(id);
        return;
    }
    ventanas::Avisar(TextoFilaCambiadaTercero, ventanas::vbInformation);
}

// ---- the grower's application frame

bool frmTerceros::AsegurarTercero(double id) {
    // If the object already holds the party, nothing is read, and the values and stamp it carries
    // are kept. Otherwise it is cleared and loaded, and a false answer means the party no longer
    // exists.
    if (IdEnBolsa() == id) return true;
    oTerceros->LimpiarCampos();
    return oTerceros->LeerFila("Id = " + IdSql(id));
}

// Stores the application data on the party remembered in idSolicitud_, which need not be the row
// now current. The boxes are checked before the record object is touched, and the frame closes
// only after the save has succeeded.
void frmTerceros::cmdAceptarSolicitud_Click() {
    if (cboProvinciaSolicitud->currentText().isEmpty()) {
        ventanas::Avisar("Debe indicar la Comunidad Autónoma de Presentación de la solicitud",
                         ventanas::vbInformation);
        cboProvinciaSolicitud->setFocus();
        return;
    }
    // The three parts of the application number are digits; an empty part is left as it is.
    const std::pair<QLineEdit*, const char*> partes[] = {
        {txtComunidad, "Nº Solicitud Pago Único (comunidad)"},
        {txtProvincia, "Nº Solicitud Pago Único (provincia)"},
        {txtNumeroSolicitudPagoUnico, "Nº Solicitud Pago Único"},
    };
    for (const auto& [e, campo] : partes)
        if (!vb::Trim(Texto(e)).empty() &&
            !ventanas::LeerCodigo(e, campo, ventanas::ReglaCodigo{.digitos = true}))
            return;
    if (!PuedeActuar()) return;
    try {
        if (!AsegurarTercero(idSolicitud_)) {
            MostrarMensaje(605);
            return;
        }
        const std::string numero = Texto(txtNumeroSolicitudPagoUnico);
        // As in the edit frame, an empty last box means no application number at all, whatever the
        // other two boxes contain.
        oTerceros->NumeroSolicitudPagoUnico(
            numero.empty() ? std::string() : Texto(txtComunidad) + Texto(txtProvincia) + numero);
        oTerceros->CodigoInterno(Texto(txtCodigoInterno));
        oTerceros->CodigoComunidadAutonoma(CodigoDeCombo(cboProvinciaSolicitud, 2));
        // AccionEsCultivador already stored this mark. Setting it again matters after
        // TrasFilaCambiada, when the object was filled with another user's values and may have
        // come back without it.
        oTerceros->EsCultivador(true);
        oTerceros->Actualizar(true);
    } catch (const vb::ErrorVB& e) {
        const long n = e.numero;
        // After the error is told, a changed row is read again and the frame stays open with its
        // text, ready for another press.
        InformarError(NombreVentana, "cmdAceptarSolicitud_Click");
        if (n == vexadat::ErrorFilaCambiada) TrasFilaCambiada(idSolicitud_);
        return;
    }
    ventanas::UI().IndicarOcupado(true);
    CargarRejillaTerceros(idSolicitud_);
    ventanas::UI().IndicarOcupado(false);
    txtComunidad->clear();
    txtProvincia->clear();
    txtNumeroSolicitudPagoUnico->clear();
    CerrarSolicitud();
}

void frmTerceros::cmdCancelarSolicitud_Click() {
    if (!DescartarCambios()) return;
    CerrarSolicitud();
}

void frmTerceros::CerrarSolicitud() {
    // Besides hiding the frame, Esc goes back to the toolbar's back arrow. The role buttons call
    // this too when they remove a role, whether or not the frame was open.
    fraEsCultivador->hide();
    FijarAccionCancelar(BotonBarraDe(tlbTerceros, "Atras"));
}

std::string frmTerceros::PreguntaAlSalir() const {
    // The mode is worked out from the frame's title and not from ModoEdicion, because the
    // contracts window changes that variable for its own frame. With neither frame open the answer
    // is an empty text.
    if (!fraDatosTerceros->isHidden()) {
        const std::string titulo = Texto(fraDatosTerceros->title());
        return PreguntaEdicion(titulo == TituloAnadir      ? ModoAnadir
                               : titulo == TituloModificar ? ModoModificar
                                                           : ModoVer,
                               "del Tercero");
    }
    if (!fraEsCultivador->isHidden()) return PreguntaEdicion(ModoAnadir, "de la Solicitud de Pago Único");
    return {};
}

// ---- role buttons

void frmTerceros::RecargarTrasRol() {
    ventanas::UI().IndicarOcupado(true);
    // The reload asks for the same Id, so the list stays on the party whose role has just changed.
    CargarRejillaTerceros(lista_->IdActual());
    ventanas::UI().IndicarOcupado(false);
}

// Works as a switch. For a party that is already a grower it asks, with No as the default, and
// removes the mark and the application number. Otherwise it stores the mark at once and then opens
// the frame for the application data, so cancelling that frame leaves the party a grower without
// touching the data stored before.
void frmTerceros::AccionEsCultivador() {
    if (!PuedeActuar()) return;
    try {
        if (!LeerTerceroActual()) return;
        // The roles are tested on the party just read from the database, not on the cells of the
        // list, which may be older.
        if (oTerceros->EsControlador() || oTerceros->EsPersonalDesmotadora()) {
            ventanas::Avisar("Es incompatible ser Controlador o Personal Desmotadora y Cultivador a la vez.",
                             ventanas::vbInformation);
            return;
        }
        if (oTerceros->EsCultivador()) {
            if (ventanas::UI().MsgBox("El Tercero marcado ya está identificado como Cultivador. ¿ Desea "
                                      "eliminar esa información ?",
                                      ventanas::vbInformation + ventanas::vbYesNo +
                                          ventanas::vbDefaultButton2) != ventanas::vbYes)
                return;
            oTerceros->EsCultivador(false);
            oTerceros->NumeroSolicitudPagoUnico("");
            oTerceros->Actualizar(true);
            CerrarSolicitud();
            RecargarTrasRol();
            return;
        }
        {
            // Filling the combo must not raise its click: cboProvinciaSolicitud_Click would apply
            // the community rule while idSolicitud_ still names the party of the previous opening.
            ventanas::SilenciarEventos silencio(cboProvinciaSolicitud);
            CargarComboComunidades(cboProvinciaSolicitud);
        }
        // The Id, the number and the internal code are copied before the save and the reload, so
        // the boxes filled below do not depend on what oTerceros holds by then.
        idSolicitud_ = oTerceros->Id();
        const std::string numero = oTerceros->NumeroSolicitudPagoUnico();
        const std::string interno = oTerceros->CodigoInterno();
        oTerceros->EsCultivador(true);
        oTerceros->Actualizar(true);
        RecargarTrasRol();
        fraEsCultivador->show();
        FijarBotonCancelar(cmdCancelarSolicitud);
        // The clerk goes on in the frame: the list's keys stay with the list.
        cboProvinciaSolicitud->setFocus(Qt::OtherFocusReason);
        txtComunidad->clear();
        txtProvincia->clear();
        txtNumeroSolicitudPagoUnico->clear();
        // The box shows this party's own code: one left from another party would be saved onto this one.
        PonerTexto(txtCodigoInterno, interno);
        if (!numero.empty()) {
            // A number kept from before: its three parts in their boxes.
            PonerTexto(txtComunidad, vb::Left(numero, 2));
            PonerTexto(txtProvincia, vb::Mid(numero, 3, 2));
            PonerTexto(txtNumeroSolicitudPagoUnico, vb::Right(numero, 7));
        }
        // Marks the frame as unchanged once its boxes are filled, so that cancelling straight away
        // has nothing to ask about.
        SinCambios();
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "EsCultivador - tlbTerceros_ButtonClick");
    }
}

// Switches the controller role of the current party. It is refused to a grower, to gin staff and
// to an entity. A party that has the role is asked about, with No as the default, before it is
// removed.
void frmTerceros::AccionEsControlador() {
    if (!PuedeActuar()) return;
    try {
        if (!LeerTerceroActual()) return;
        if (oTerceros->EsCultivador() || oTerceros->EsPersonalDesmotadora()) {
            ventanas::Avisar("Es incompatible ser Cultivador o Personal Desmotadora y Controlador a la vez",
                             ventanas::vbInformation);
            return;
        }
        if (EsCifEntidad(oTerceros->CifNif())) {
            ventanas::Avisar("El tercero debe ser una persona física", ventanas::vbInformation);
            return;
        }
        if (oTerceros->EsControlador()) {
            const int r = ventanas::UI().MsgBox(
                "El Tercero seleccionado ya está identificado como Controlador. ¿ Desea eliminar esta "
                "información ?",
                ventanas::vbYesNo + ventanas::vbDefaultButton2);
            if (r == ventanas::vbYes) {
                oTerceros->EsControlador(false);
                oTerceros->Actualizar(true);
                CerrarSolicitud();
            } else {
                oTerceros->Actualizar(true);
            }
            RecargarTrasRol();
            return;
        }
        oTerceros->EsControlador(true);
        oTerceros->Actualizar(true);
        RecargarTrasRol();
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "EsControlador - tlbTerceros_ButtonClick");
    }
}

// The staff and carrier roles: switched off after the user confirms; switched on only for a person.
void frmTerceros::CambiarRolDePersona(const std::string& rol, bool tiene,
                                      const std::function<void(bool)>& poner) {
    if (tiene) {
        if (ventanas::UI().MsgBox("El Tercero seleccionado ya está identificado como " + rol +
                                      ". ¿ Desea eliminar esta información ?",
                                  ventanas::vbYesNo + ventanas::vbDefaultButton2) == ventanas::vbYes) {
            // The caller passes the setter of its own role, so this routine serves both staff and
            // carriers without knowing which field of oTerceros it changes.
            poner(false);
            oTerceros->Actualizar(true);
            CerrarSolicitud();
            RecargarTrasRol();
            return;
        }
    }
    // The removal above comes before this test, so a party that is not a natural person can still
    // lose the role, but cannot be given it.
    if (EsCifEntidad(oTerceros->CifNif())) {
        ventanas::Avisar("El tercero debe ser una persona física", ventanas::vbInformation);
        return;
    }
    poner(true);
    oTerceros->Actualizar(true);
    RecargarTrasRol();
}

void frmTerceros::AccionEsPersonal() {
    if (!PuedeActuar()) return;
    try {
        // The party has to be read before the role is looked up below, because the present state
        // is taken from oTerceros and not from the list.
        if (!LeerTerceroActual()) return;
        CambiarRolDePersona("Personal Desmotadora", oTerceros->EsPersonalDesmotadora(),
                            [](bool v) { oTerceros->EsPersonalDesmotadora(v); });
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "EsPersonal - tlbTerceros_ButtonClick");
    }
}

void frmTerceros::AccionEsTransportista() {
    if (!PuedeActuar()) return;
    try {
        if (!LeerTerceroActual()) return;
        // These two roles exclude the carrier's, and the test comes before the question, so such a
        // party only gets the message. Being a grower is no obstacle.
        if (oTerceros->EsControlador() || oTerceros->EsPersonalDesmotadora()) {
            ventanas::Avisar(
                "Es incompatible ser Controlador o Personal Desmotadora y Transportista a la vez.",
                ventanas::vbInformation);
            return;
        }
        CambiarRolDePersona("Transportista", oTerceros->EsTransportista(),
                            [](bool v) { oTerceros->EsTransportista(v); });
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "EsTransportista - tlbTerceros_ButtonClick");
    }
}

// ---- deletion

std::optional<AvisoTerceroImplicado> frmTerceros::BorrarTercero(double id, const std::string& cifNif) {
    // Everything below belongs to this transaction, and only Confirmar makes it permanent. Leaving
    // earlier, with a notice or through an error, undoes the deletions already made. The result is
    // empty when the party was deleted and holds the notice when it was refused.
    ado::Transaccion t(*ConexionBD);
    // Checked under the write lock: a delivery another workstation stores naming the party now
    // keeps him. The record class checks again as the party goes, once his links are gone.
    if (auto aviso = TerceroImplicado(id, cifNif)) return aviso;
    // Runs the deletion for each Id of a list already read in full, so deleting does not disturb
    // the reading. The Id is column 0 and f is the row; a list that could not be had counts as
    // empty.
    auto borrarCada = [](const vexadat::Lista& filas, auto alBorrar) {
        if (!filas) return;
        for (std::size_t f = 0; f < filas->Filas(); ++f) alBorrar(vb::CDbl((*filas)(0, f)));
    };
    auto borrarAutorizado = [](double fid) {
        oAutorizados->Id(fid);
        oAutorizados->Borrar(false);
    };
    // The authorisations are removed in two passes, first those where the party is the authorised
    // person and then those where he authorises others. The second query runs after the first pass
    // has finished, so a record that names him on both sides is not found twice.
    borrarCada(
        oAutorizados->LeerLista("SELECT Id FROM Autorizados WHERE Id_Tercero_Autorizado = " + IdSql(id)),
        borrarAutorizado);
    borrarCada(
        oAutorizados->LeerLista("SELECT Id FROM Autorizados WHERE Id_Tercero_Autorizador = " + IdSql(id)),
        borrarAutorizado);
    // Contracts are tied to the party by CIF/NIF, not by Id. For each one its addenda go first,
    // because they point to the contract through Id_Contrato, and then the contract itself.
    borrarCada(
        oContratosTerceros->LeerLista("SELECT Id FROM ContratosTerceros WHERE CifNif = " + SqlCadena(cifNif)),
        [](double contrato) {
            const vexadat::Lista adendas = oAdendasContratos->LeerLista(
                "SELECT Id FROM AdendasContratos WHERE Id_Contrato = " + IdSql(contrato));
            if (adendas)
                for (std::size_t a = 0; a < adendas->Filas(); ++a) {
                    oAdendasContratos->Id(vb::CDbl((*adendas)(0, a)));
                    oAdendasContratos->Borrar(false);
                }
            oContratosTerceros->Id(contrato);
            oContratosTerceros->Borrar(false);
        });
    // The party goes last, after everything that names him has been removed.
    oTerceros->Id(id);
    oTerceros->Borrar(false);
    t.Confirmar();
    return std::nullopt;
}

// Deletes the selected parties one by one, each in its own transaction, so a refusal or an error
// keeps that party whole and the loop goes on with the next. With three selected and one refused,
// the final message speaks of 2.
void frmTerceros::AccionBorrar() {
    if (!PuedeActuar()) return;
    const std::vector<ventanas::Rejilla::Marcador> marcadores = grdTerceros->MarcadoresSeleccionados();
    if (marcadores.empty()) {
        ventanas::Avisar(TextoSeleccioneFilas, ventanas::vbInformation);
        return;
    }
    if (ventanas::UI().MsgBox("Se borrará(n) " + std::to_string(marcadores.size()) + " terceros(s)." + "\r" +
                                  "¿Está seguro de que desea continuar?",
                              ventanas::vbYesNo + ventanas::vbDefaultButton2 + ventanas::vbInformation) !=
        ventanas::vbYes)
        return;
    int borrados = 0;
    for (ventanas::Rejilla::Marcador m : marcadores) {
        // The selection was kept as markers, and each is turned into a row number only now. A
        // negative answer means that the row is no longer in the list, and it is skipped.
        const int fila = grdTerceros->FilaDeMarcador(m);
        if (fila < 0) continue;
        const double id = vb::CDbl(grdTerceros->Valor(fila, "Id"));
        const std::string cifNif = vb::Texto(grdTerceros->Valor(fila, "CifNif"));
        try {
            // The refusal is shown once the party's transaction is rolled back.
            if (const auto aviso = BorrarTercero(id, cifNif)) {
                ventanas::Avisar(aviso->texto, aviso->estilo);
                continue;
            }
            ++borrados;
        } catch (const vb::ErrorVB& e) {
            // The party's transaction is already rolled back: its links, contracts and addenda stay.
            // A row naming him that the record class found at the last step is a refusal, not a fault.
            if (e.numero == vexadat::ErrorFilaEnUso)
                ventanas::Avisar(e.descripcion, ventanas::vbExclamation);
            else
                InformarError(NombreVentana, "AccionBorrar");
        }
    }
    // With nothing deleted the list is still right, and the user has already seen a message for
    // each refusal.
    if (borrados == 0) return;
    CargarRejillaTerceros();
    ventanas::Avisar(std::to_string(borrados) + " Tercero(s) borrado(s).", ventanas::vbInformation);
}

// ---- reports and contracts

void frmTerceros::AccionInformes() {
    {
        // The chooser lives in its own block, so it is gone before printing begins. Its answer
        // stays in the global TipoInforme, which its Form_Load sets to 0, so closing it without
        // choosing prints no report.
        frmImpresosTerceros selector;
        selector.Load();
        // Loading and showing are separate steps: a window that did not finish loading is not
        // shown.
        if (selector.Cargada()) selector.ShowModal();
    }
    AccionImprimir();
}

void frmTerceros::AccionImprimir() {
    // With no row selected the current one is selected, so the report can be asked for without
    // marking a row first. If there is no current row either, the list of parties stays empty and
    // nothing is printed.
    if (grdTerceros->FilasSeleccionadas().empty() && grdTerceros->FilaActual() >= 0)
        grdTerceros->SeleccionarFila(grdTerceros->FilaActual());
    // The Id and the grower mark are copied from the cells in the order the rows were selected,
    // and the documents come out in that same order. The printing itself does not depend on the
    // grid.
    std::vector<FilaInformeTercero> filas;
    for (int f : grdTerceros->FilasEnOrdenDeSeleccion())
        filas.push_back(
            {vb::CDbl(grdTerceros->Valor(f, "Id")), CeldaVerdadera(grdTerceros->Valor(f, "Cultivador"))});
    Atender(NombreVentana, "AccionImprimir", [&] { ImprimirInformesTerceros(TipoInforme, filas); });
}

void frmTerceros::cmdContratosCultivador_Click() {
    // The contracts window uses the same edit mode for its own frame: this frame's comes back after it.
    const std::string modo = ModoEdicion;
    Atender(NombreVentana, "cmdContratosCultivador_Click",
            [this] { MostrarContratosCultivador(vb::UCase(Texto(txtCifNif))); });
    ModoEdicion = modo;
}

}  // namespace vexa
