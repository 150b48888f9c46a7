/*
 * Lists the reception centres and lets them be viewed, added, modified and deleted, with one panel
 * shared by adding and modifying. The window caption is the state that tells those two apart:
 * MostrarPanel sets it, and accepting, cancelling and leaving branch on it. Records travel through
 * the shared object oConfiguracionAlmacenes: modifying reads one into it, PonerCampos copies the
 * boxes over it, and Añadir or Actualizar stores it, so its Id must still be the edited centre's
 * when Accept is pressed. The province combo must be filled before the grid, whose province and
 * municipality cells are looked up in it. AlmacenConEntregas guards both the change of a code and
 * the deletion of a centre.
 */
#include "administracion/frmMantenimientoAlmacenes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

#include "administracion/basAdministracion.h"
#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "datos/basFunciones.h"
#include "shell/Globales.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmMantenimientoAlmacenes";
constexpr const char* CampoDenominacion = "Denominación Almacén";

void Critico(const std::string& texto) {
    ventanas::Avisar(texto, ventanas::vbCritical);
}

// A Lista without a value counts as one with no rows, so callers can pass a query's result
// straight in.
bool HayFilas(const vexadat::Lista& l) {
    return l.has_value() && l->Filas() > 0;
}

std::string Mayusculas(const QLineEdit* caja) {
    return vb::UCase(ventanas::Texto(caja));
}

// Whether a code holds digits only: the codes the next-code proposal counts.
bool CodigoNumerico(const std::string& codigo) {
    // The empty string needs its own test, since find_first_not_of finds nothing in it and it
    // would pass as numeric. "07" passes, "A7" does not.
    return !codigo.empty() && codigo.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// The code has to be held by a centre and also appear in Entregas; a code no centre holds gives
// false. SqlTexto turns the code into an SQL literal, so a quote in it cannot end the string.
bool AlmacenConEntregas(const std::string& codigo) {
    return HayFilas(oConfiguracionAlmacenes->LeerLista(
        "SELECT Id FROM Configuracion_Almacenes WHERE Codigo_Almacen = " +
        ado::SqlTexto(std::string_view(codigo)) +
        " AND Codigo_Almacen IN (SELECT DISTINCT Codigo_Centro_Recepcion FROM Entregas)"));
}

frmMantenimientoAlmacenes::frmMantenimientoAlmacenes(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaAlmacenes";
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"Codigo", "Código", 900, vb::Tipo::String, {"Codigo_Almacen"}, {"Codigo_Almacen"}},
        {"Denominacion",
         "Denominación",
         3000,
         vb::Tipo::String,
         {"Denominacion_Almacen"},
         {"Denominacion_Almacen"}},
        {"Direccion", "Dirección", 3000, vb::Tipo::String, {"Direccion_Almacen"}},
        {"Provincia",
         "Provincia",
         2200,
         vb::Tipo::String,
         {"Codigo_Provincia"},
         {},
         [this](const CamposFila& c) { return vb::Variant(TextoProvincia(vb::Texto(c[0]))); }},
        {"Municipio",
         "Municipio",
         2200,
         vb::Tipo::String,
         // The municipality's name read with the rows (never a query per centre), written as its
         // combo item.
         {"Codigo_Provincia", "Codigo_Ine_Municipio",
          "(SELECT Nz(M.Descripcion, '') FROM Municipios_Ine AS M WHERE M.Codigo_Provincia = "
          "Configuracion_Almacenes.Codigo_Provincia AND M.Codigo_Ine_Municipio = "
          "Configuracion_Almacenes.Codigo_Ine_Municipio)"},
         {},
         [this](const CamposFila& c) {
             // c follows the order of the fields above: province code, municipality code, name.
             // The subquery gives null when no municipality matches, and the cell is then left
             // empty, as it is for a province missing from the combo.
             if (TextoProvincia(vb::Texto(c[0])).empty() || c[2].esNull()) return vb::Variant(std::string());
             // A name "X" with code "012" gives "X - (012)".
             return vb::Variant(vb::Texto(c[2]) + " - (" + vb::Texto(c[1]) + ")");
         }},
        {"Codigo Postal", "Código Postal", 1200, vb::Tipo::String, {"Codigo_Postal_Almacen"}},
    };
    d.botones = BotonesMantenimiento({.atras = [this] { Unload(); },
                                      .ver = [this] { AccionVer(); },
                                      .anadir = [this] { AccionAñadir(); },
                                      .modificar = [this] { AccionModificar(); },
                                      .borrar = [this] { AccionBorrar(); }});
    d.desde = [] { return std::string("FROM Configuracion_Almacenes"); };
    d.leer = [](const std::string& sql) { return oConfiguracionAlmacenes->LeerLista(sql); };
    d.orden = &Recordado.ordenAlmacenes;
    d.ordenPorDefecto = " ORDER BY Codigo_Almacen";
    d.busqueda = &Recordado.busquedaAlmacenes;
    // The definition is moved into the list, so it has to be complete by now. Its functions
    // capture this window, which owns the list through lista_.
    lista_ = std::make_unique<MarcoLista>(grdAlmacenes, tlbAlmacenes, std::move(d));

    CampoEdicion(txtCodigo, {});
    CampoEdicion(txtDenominacion, {});
    CampoEdicion(txtDireccion, {});
    CampoEdicion(txtCodPostal, {});
    // Choosing a province reloads the municipalities; MostrarLugar silences this event while it
    // sets the combo itself.
    ventanas::AlHacerClic(cboProvincias, [this] { cboProvincias_Click(); });
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    ventanas::AlHacerClic(cmdCerrar, [this] { cmdCerrar_Click(); });
    // The accept and cancel frame is hidden separately from fraAlmacen, here and in VolverALista.
    fraAlmacen->hide();
    fraAceptarCancelar->hide();
}

frmMantenimientoAlmacenes::~frmMantenimientoAlmacenes() = default;

// The right comes first, then the provinces, then the rows: TextoProvincia looks each province up
// in the combo while the grid is written, and with an empty combo those cells would come out
// blank.
void frmMantenimientoAlmacenes::Form_Load() {
    if (!ComprobarDerecho(Derecho::Configuracion)) {
        Unload();
        return;
    }
    // A failure is told once: the window then goes (Formulario::Load), so the list is not read.
    if (!Atender(NombreVentana, "Form_Load", [this] { CargarComboProvincias(cboProvincias); })) return;
    ventanas::UI().IndicarOcupado(true);
    CargarRejillaAlmacenes();
    ventanas::UI().IndicarOcupado(false);
}

// An empty result means the code is not in the combo; the callers use it as their test for an
// unknown province.
std::string frmMantenimientoAlmacenes::TextoProvincia(const std::string& provincia) {
    const int i = IndiceComboCodigo(cboProvincias, provincia);
    return i < 0 ? std::string() : ventanas::Texto(cboProvincias->itemText(i));
}

// Has a side effect: cboMunicipios is refilled for the province, even when the text is wanted just
// for the view panel. For an unknown province it returns before the refill and the combo keeps its
// former items.
std::string frmMantenimientoAlmacenes::TextoMunicipio(const std::string& provincia,
                                                      const std::string& municipio) {
    if (TextoProvincia(provincia).empty()) return {};
    CargarComboMunicipios(cboMunicipios, provincia);
    const int i = IndiceComboCodigo3(cboMunicipios, municipio);
    return i < 0 ? std::string() : ventanas::Texto(cboMunicipios->itemText(i));
}

bool frmMantenimientoAlmacenes::CargarRejillaAlmacenes() {
    return lista_->Cargar(lista_->IdActual());
}

// Swaps the list for one of the two panels inside fraAlmacen, each with its own buttons: Close for
// viewing, Accept and Cancel for editing. Esc follows the panel's own way out.
void frmMantenimientoAlmacenes::MostrarPanel(QWidget* panel, const std::string& titulo) {
    lista_->MostrarLista(false);
    // For editing, the title must be TituloAñadirAlmacen or TituloModificarAlmacen exactly, since
    // cmdAceptar_Click compares the caption with them and does nothing on another text.
    setWindowTitle(ventanas::QTexto(titulo));
    fraAlmacen->show();
    fraDetallesAlmacenes->setVisible(panel == fraDetallesAlmacenes);
    fraVerAlmacen->setVisible(panel == fraVerAlmacen);
    fraCerrar->setVisible(panel == fraVerAlmacen);
    fraAceptarCancelar->setVisible(panel == fraDetallesAlmacenes);
    FijarBotonCancelar(panel == fraVerAlmacen ? cmdCerrar : cmdCancelar);
}

// Putting the list's caption back also ends the add or modify mode.
void frmMantenimientoAlmacenes::VolverALista() {
    setWindowTitle(ventanas::QTexto(TituloListaAlmacenes));
    fraAlmacen->hide();
    fraAceptarCancelar->hide();
    FijarBotonCancelar(nullptr);
    lista_->MostrarLista(true);
}

// Keeps two failures apart: a failed read ends at Atender, while a read that finds no row leaves
// hallado false and gives message 263. The panel is shown after both tests, so it does not open
// half filled.
void frmMantenimientoAlmacenes::AccionVer() {
    bool hallado = false;
    if (!Atender(NombreVentana, "Accion Ver", [&] {
            hallado = oConfiguracionAlmacenes->LeerFila("Id = " + IdSql(lista_->IdActual()));
            if (!hallado) return;
            ventanas::PonerTexto(txtCodigoV, oConfiguracionAlmacenes->CodigoAlmacen());
            ventanas::PonerTexto(txtDenominacionV, oConfiguracionAlmacenes->DenominacionAlmacen());
            ventanas::PonerTexto(txtDireccionV, oConfiguracionAlmacenes->DireccionAlmacen());
            const std::string provincia = oConfiguracionAlmacenes->CodigoProvincia();
            // The view's combos get their text alone, with no items loaded here; the lookup runs
            // on the edit panel's combos.
            cboProvinciasV->setEditText(ventanas::QTexto(TextoProvincia(provincia)));
            cboMunicipiosV->setEditText(
                ventanas::QTexto(TextoMunicipio(provincia, oConfiguracionAlmacenes->CodigoIne())));
            ventanas::PonerTexto(txtCodPostalV, oConfiguracionAlmacenes->CodigoPostal());
        }))
        return;
    if (!hallado) {
        MostrarMensaje(263);
        return;
    }
    MostrarPanel(fraVerAlmacen, "Ver Almacén");
}

std::string frmMantenimientoAlmacenes::SiguienteCodigoAlmacen() {
    // The greatest two-digit code as a number, not as text. A centre code is two digits: the official
    // document number holds it in two places, so past "99" the first free code is proposed instead.
    const vexadat::Lista l =
        oConfiguracionAlmacenes->LeerLista("SELECT Codigo_Almacen FROM Configuracion_Almacenes");
    // With codes "01", "02" and "15" this ends at 15 and "16" is proposed. With no rows it stays 0
    // and "01" is proposed.
    long mayor = 0;
    std::vector<std::string> codigos;
    if (l)
        for (std::size_t f = 0; f < l->Filas(); ++f) {
            const std::string c = vb::Texto((*l)(0, f));
            codigos.push_back(c);
            // Codes such as "A1", "1" or "100" do not raise the maximum, but they are still in
            // codigos for the test of what is taken.
            if (CodigoNumerico(c) && c.size() == 2) mayor = std::max(mayor, static_cast<long>(vb::Val(c)));
        }
    // Gives the two-digit text of n, 7 becoming "07", or an empty string when a centre already
    // holds it.
    auto libre = [&](long n) {
        const std::string propuesta = vb::Format(vb::Variant(std::int32_t(n)), "00");
        return std::find(codigos.begin(), codigos.end(), propuesta) == codigos.end() ? propuesta
                                                                                     : std::string();
    };
    // A code such as "1" beside "01" still leaves the proposal free.
    for (long n = mayor + 1; n <= 99; ++n)
        if (std::string p = libre(n); !p.empty()) return p;
    // Reached when "99" is taken: mayor + 1 is then 100 and the loop above does not run. With
    // "01", "02" and "99" in use this gives "03". Starting at 1 keeps "00" from being proposed.
    for (long n = 1; n <= 99; ++n)
        if (std::string p = libre(n); !p.empty()) return p;
    return {};
}

void frmMantenimientoAlmacenes::AccionAñadir() {
    if (!ComprobarDerecho(Derecho::Configuracion)) return;
    std::string codigo;
    bool noventaYNueve = false;
    if (!Atender(NombreVentana, "AccionAñadir", [&] {
            codigo = SiguienteCodigoAlmacen();
            // The proposal alone does not tell whether the search started again from "01", so "99"
            // is looked up separately for the notice below.
            noventaYNueve =
                HayFilas(oConfiguracionAlmacenes->LeerLista("SELECT Id FROM Configuracion_Almacenes WHERE "
                                                            "Codigo_Almacen = '99'"));
        }))
        return;
    if (codigo.empty()) {
        Critico(TextoSinCodigoAlmacenLibre);
        return;
    }
    // Comes after the test for no free code, because the text ends with the code proposed.
    if (noventaYNueve) ventanas::Avisar(TextoCodigoAlmacen99Ocupado + codigo + ".", ventanas::vbInformation);
    almacenAñadido_ = false;
    MostrarPanel(fraDetallesAlmacenes, TituloAñadirAlmacen);
    ventanas::PonerTexto(txtCodigo, codigo);
    if (!Atender(NombreVentana, "AccionAñadir", [this] { MostrarLugar({}, {}); })) return;
    // The proposed code and the emptied place are the starting point, not changes of the user's.
    SinCambios();
    txtDenominacion->setFocus();
}

void frmMantenimientoAlmacenes::AccionModificar() {
    if (!ComprobarDerecho(Derecho::Configuracion)) return;
    bool hallado = false;
    if (!Atender(NombreVentana, "AccionModificar", [&] {
            hallado = oConfiguracionAlmacenes->LeerFila("Id = " + IdSql(lista_->IdActual()));
            if (!hallado) return;
            // Kept apart from the record because PonerCampos overwrites the record's code. If the
            // update then fails, a second try still compares with the code as stored.
            codigoLeido_ = oConfiguracionAlmacenes->CodigoAlmacen();
            ventanas::PonerTexto(txtCodigo, codigoLeido_);
            ventanas::PonerTexto(txtDenominacion, oConfiguracionAlmacenes->DenominacionAlmacen());
            ventanas::PonerTexto(txtDireccion, oConfiguracionAlmacenes->DireccionAlmacen());
            MostrarLugar(oConfiguracionAlmacenes->CodigoProvincia(), oConfiguracionAlmacenes->CodigoIne());
            ventanas::PonerTexto(txtCodPostal, oConfiguracionAlmacenes->CodigoPostal());
        }))
        return;
    if (!hallado) {
        MostrarMensaje(263);
        return;
    }
    // The panel opens once the record is read and found, so a failure leaves the list in view.
    MostrarPanel(fraDetallesAlmacenes, TituloModificarAlmacen);
    SinCambios();
}

void frmMantenimientoAlmacenes::MostrarLugar(const std::string& provincia, const std::string& municipio) {
    // The index stands where the text does: a province typed next is a change of the list, which
    // loads its municipalities, whatever another centre left chosen there.
    const std::string textoProvincia = TextoProvincia(provincia);
    {
        // Without this, setting the province would run cboProvincias_Click and load the
        // municipalities a second time; TextoMunicipio below loads them itself. The braces end the
        // silence before that.
        ventanas::SilenciarEventos silencio(cboProvincias);
        ventanas::ListIndex(cboProvincias,
                            textoProvincia.empty() ? -1 : IndiceComboCodigo(cboProvincias, provincia));
        cboProvincias->setEditText(ventanas::QTexto(textoProvincia));
    }
    // Has to come before the index is set, because it refills the combo and the index counts in
    // the new items.
    const std::string textoMunicipio = TextoMunicipio(provincia, municipio);
    // TextoMunicipio leaves the combo alone for an unknown province, so another centre's
    // municipalities would still be offered.
    if (textoProvincia.empty()) ventanas::VaciarCombo(cboMunicipios);
    ventanas::SilenciarEventos silencio(cboMunicipios);
    ventanas::ListIndex(cboMunicipios,
                        textoMunicipio.empty() ? -1 : IndiceComboCodigo3(cboMunicipios, municipio));
    cboMunicipios->setEditText(ventanas::QTexto(textoMunicipio));
}

void frmMantenimientoAlmacenes::cboProvincias_Click() {
    // The outcome is not looked at, as nothing here depends on it.
    Atender(NombreVentana, "cboProvincias_Click",
            [this] { CargarComboMunicipios(cboMunicipios, CodigoDeCombo(cboProvincias, 2)); });
}

// An id of 0 stands for a centre not yet stored: there is no record of its own to leave out of the
// search and no old code that deliveries could carry. The three tests stop at the first refusal,
// each with its own message.
bool frmMantenimientoAlmacenes::CodigoAdmisible(const std::string& codigo, double id,
                                                const std::string& codigoAnterior) {
    if (!ventanas::LeerCodigo(txtCodigo, "Código Almacén", ReglaCodigoAlmacen)) return false;
    std::string sql = "SELECT Id FROM Configuracion_Almacenes WHERE Codigo_Almacen = " +
                      ado::SqlTexto(std::string_view(codigo));
    // Leaves the centre's own row out; otherwise saving it with its code unchanged would be
    // refused as a duplicate.
    if (id != 0) sql += " AND Id <> " + IdSql(id);
    if (!codigo.empty() && HayFilas(oConfiguracionAlmacenes->LeerLista(sql))) {
        Critico(TextoCodigoAlmacenRepetido);
        txtCodigo->setFocus();
        return false;
    }
    // Deliveries name their centre by code: a new code would leave them pointing at nothing.
    if (id != 0 && codigo != codigoAnterior && AlmacenConEntregas(codigoAnterior)) {
        Critico(TextoCodigoAlmacenConEntregas);
        txtCodigo->setFocus();
        return false;
    }
    return true;
}

void frmMantenimientoAlmacenes::cmdAceptar_Click() {
    if (!ComprobarDerecho(Derecho::Configuracion)) return;
    // The add and modify panel is the same, so the caption decides which of the two saves runs.
    const std::string titulo = ventanas::Texto(windowTitle());
    if (titulo == TituloAñadirAlmacen)
        AceptarAñadir();
    else if (titulo == TituloModificarAlmacen)
        AceptarModificar();
}

// Two results are needed: bien is false when an error was raised, admisible is false when a box
// was refused and the user already told. Either one leaves the panel open with what was typed.
void frmMantenimientoAlmacenes::AceptarAñadir() {
    const std::string codigo = vb::Trim(Mayusculas(txtCodigo));
    if (!CajasAdmisibles()) return;
    bool admisible = false;
    const bool bien = Atender(
        NombreVentana, "Añadir Almacén - cmdAceptar_Click",
        [&] {
            admisible = CodigoAdmisible(codigo, 0, {}) &&
                        ventanas::LeerCodigo(txtDenominacion, CampoDenominacion, {});
            if (!admisible) return;
            // The shared record may still hold the centre last viewed or modified; a field that
            // PonerCampos does not set would otherwise be stored with the new one.
            oConfiguracionAlmacenes->LimpiarCampos();
            PonerCampos(codigo);
            oConfiguracionAlmacenes->Añadir(true, 0);
        },
        nullptr, CajasDelRegistro());
    if (!bien || !admisible) return;
    almacenAñadido_ = true;
    // The centre is already stored, so this clearing and reloading has its own Atender: an error
    // here does not count as a failed addition, and the window goes back to the list either way.
    Atender(NombreVentana, "Añadir Almacén - cmdAceptar_Click", [this] {
        ventanas::PonerTexto(txtCodigo, SiguienteCodigoAlmacen());
        for (QLineEdit* c : {txtDenominacion, txtDireccion, txtCodPostal}) c->clear();
        MostrarLugar({}, {});
        fraAlmacen->hide();
        // Uses the record's Id instead of the grid's current one, so the load is directed at the
        // centre just added.
        lista_->Cargar(oConfiguracionAlmacenes->Id());
    });
    VolverALista();
}

// The pairing goes by the text of the message, so it is built with the function that words the
// rule, given the same field name.
std::vector<ventanas::CajaDelMensaje> frmMantenimientoAlmacenes::CajasDelRegistro() const {
    return {{vexadat::MensajeMunicipioFueraDeProvincia("Municipio"), cboMunicipios}};
}

// Missing values are tested first, then membership of each list, then whether the two belong
// together, and last the postcode. The && chain stops at the first refusal, so one message is
// shown at a time.
bool frmMantenimientoAlmacenes::CajasAdmisibles() {
    // A centre is always somewhere: a province typed anew empties the municipality its list had.
    if (ventanas::Texto(cboProvincias->currentText()).empty()) {
        Critico(TextoFaltaProvinciaAlmacen);
        cboProvincias->setFocus();
        return false;
    }
    if (ventanas::Texto(cboMunicipios->currentText()).empty()) {
        Critico(TextoFaltaMunicipioAlmacen);
        cboMunicipios->setFocus();
        return false;
    }
    // A province or municipality is one of its list's items: free text would store a code cut from it.
    std::optional<int> provincia, municipio;
    // This and the two optionals receive the values read, but just the verdict is used;
    // PonerCampos reads the boxes again.
    std::string postal;
    return ventanas::LeerElementoListaOpcional(cboProvincias, "Provincia", provincia) &&
           ventanas::LeerElementoListaOpcional(cboMunicipios, "Municipio", municipio) &&
           MunicipioDeSuProvincia(cboProvincias, cboMunicipios, "Municipio") &&
           ventanas::LeerCodigoPostal(txtCodPostal, "Cod. Postal", postal);
}

// Leaves the record's Id untouched, so after AccionModificar the values go to the centre that was
// read. Province codes are taken with length 2 and municipality codes with length 3.
void frmMantenimientoAlmacenes::PonerCampos(const std::string& codigo) {
    oConfiguracionAlmacenes->CodigoAlmacen(codigo);
    oConfiguracionAlmacenes->DenominacionAlmacen(Mayusculas(txtDenominacion));
    oConfiguracionAlmacenes->DireccionAlmacen(Mayusculas(txtDireccion));
    oConfiguracionAlmacenes->CodigoProvincia(CodigoDeCombo(cboProvincias, 2));
    oConfiguracionAlmacenes->CodigoIne(CodigoDeCombo(cboMunicipios, 3));
    oConfiguracionAlmacenes->CodigoPostal(vb::Trim(ventanas::Texto(txtCodPostal)));
}

void frmMantenimientoAlmacenes::AceptarModificar() {
    const std::string codigo = vb::Trim(Mayusculas(txtCodigo));
    if (!CajasAdmisibles()) return;
    bool admisible = false;
    const bool bien = Atender(
        NombreVentana, "Modificar Almacén - cmdAceptar_Click",
        [&] {
            // Passes the record's own Id, to leave it out of the duplicate search, and the code as
            // stored, to find out whether it changes. LimpiarCampos is not called on this path, so
            // fields without a box keep what was read.
            admisible = CodigoAdmisible(codigo, oConfiguracionAlmacenes->Id(), codigoLeido_) &&
                        ventanas::LeerCodigo(txtDenominacion, CampoDenominacion, {});
            if (!admisible) return;
            PonerCampos(codigo);
            oConfiguracionAlmacenes->Actualizar(true);
        },
        nullptr, CajasDelRegistro());
    if (!bien || !admisible) return;
    // The whole list is read again, since a new code can move the row and the place texts are
    // worked out during the load.
    CargarRejillaAlmacenes();
    VolverALista();
}

void frmMantenimientoAlmacenes::cmdCancelar_Click() {
    // When the user chooses to keep the changes, the panel stays as it is.
    if (!DescartarCambios()) return;
    if (ventanas::Texto(windowTitle()) == TituloAñadirAlmacen && almacenAñadido_) {
        ventanas::UI().IndicarOcupado(true);
        CargarRejillaAlmacenes();
        ventanas::UI().IndicarOcupado(false);
    }
    VolverALista();
}

void frmMantenimientoAlmacenes::cmdCerrar_Click() {
    fraCerrar->hide();
    VolverALista();
}

std::string frmMantenimientoAlmacenes::PreguntaAlSalir() const {
    // A hidden fraAlmacen means the list is showing and there is nothing to ask. Otherwise the
    // caption gives the mode, and one that is neither add nor modify counts as viewing.
    if (fraAlmacen->isHidden()) return {};
    const std::string titulo = ventanas::Texto(windowTitle());
    return PreguntaEdicion(titulo == TituloAñadirAlmacen      ? ModoAnadir
                           : titulo == TituloModificarAlmacen ? ModoModificar
                                                              : ModoVer,
                           "del Almacén");
}

// Deletes the selected centres one by one after a single confirmation. A refused centre gets its
// message and the loop goes on with the next, so part of a selection can be deleted.
void frmMantenimientoAlmacenes::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::Configuracion)) return;
    if (grdAlmacenes->FilaActual() < 0) return;
    // With nothing selected, the current row becomes the selection, and the count in the question
    // is then 1.
    if (grdAlmacenes->FilasSeleccionadas().empty()) grdAlmacenes->SeleccionarFila(grdAlmacenes->FilaActual());
    const std::vector<ventanas::Rejilla::Marcador> marcadores = grdAlmacenes->MarcadoresSeleccionados();
    if (MostrarMensaje(303, std::to_string(marcadores.size()) +
                                " registro(s) de Centros de Recepción de Algodón.") != RespuestaSi)
        return;
    ventanas::UI().IndicarOcupado(true);
    try {
        for (ventanas::Rejilla::Marcador m : marcadores) {
            // Markers are turned into row numbers at the moment of use; a negative result means
            // the row is no longer in the grid, and it is skipped.
            const int f = grdAlmacenes->FilaDeMarcador(m);
            if (f < 0) continue;
            const std::string codigo = vb::Texto(grdAlmacenes->Valor(f, "Codigo"));
            if (AlmacenConEntregas(codigo)) {
                Critico(TextoAlmacenConEntregas);
                continue;
            }
            if (codigo == "00") {
                Critico("El Centro de Recepción de Algodón con código : " + codigo +
                        " representa a la Desmotadora. Imposible eliminar el registro.");
                continue;
            }
            // Checked again under the write lock: another workstation may have just received a
            // delivery there; the refusal is shown once the transaction is gone.
            bool usado = false;
            {
                // Each centre has its own transaction, so an error on the third leaves the first
                // two deleted. Leaving the block without Confirmar undoes it, which is what
                // happens when a delivery is found.
                ado::Transaccion t(*ConexionBD);
                usado = AlmacenConEntregas(codigo);
                if (!usado) {
                    oConfiguracionAlmacenes->Id(vb::CDbl(grdAlmacenes->Valor(f, "Id")));
                    oConfiguracionAlmacenes->Borrar(false);
                    t.Confirmar();
                }
            }
            if (usado) Critico(TextoAlmacenConEntregas);
        }
    } catch (...) {
        // Goes before the message, so the busy state does not last while the error is being read;
        // the normal path ends it below.
        ventanas::UI().IndicarOcupado(false);
        InformarError(NombreVentana, "AccionBorrar");
        return;
    }
    CargarRejillaAlmacenes();
    ventanas::UI().IndicarOcupado(false);
}

}  // namespace vexa
