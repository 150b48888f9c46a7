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
#include "shell/frmError.h"
#include "shell/frmVEXAPrincipal.h"
#include "terceros/basTerceros.h"
#include "terceros/frmAutorizados.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmTerceros";
constexpr const char* TituloVer = " Ver Tercero ";
constexpr const char* TituloModificar = " Modificar Tercero ";
constexpr const char* TituloAnadir = " Añadir Tercero ";

// The party reports and the contracts of one grower open from here once their windows exist; until
// then their buttons stay disabled.
constexpr bool InformesDisponibles = false;
constexpr bool ContratosDisponibles = false;

const char* const ColumnasLista =
    "SELECT Terceros.Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, Es_Cultivador, "
    "Es_Personal_Desmotadora, Es_Controlador, Es_Transportista ";

std::string T(const QLineEdit* e) {
    return ventanas::Texto(e->text());
}
void T(QLineEdit* e, const std::string& s) {
    e->setText(ventanas::QTexto(s));
}

// A text property of the party that may hold Null.
std::string Propiedad(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() ? std::string() : vb::Texto(v);
}

std::string SqlCadena(std::string_view texto) {
    return ado::SqlTexto(texto);
}

std::string IdSql(double id) {
    return ado::SqlNumero(vb::Variant(id));
}

bool Bandera(const vb::Variant& v) {
    return !v.esNull() && !v.esEmpty() && vb::CBool(v);
}

// The code at the end of a combo item "DESCRIPCIÓN - (CODE)": the `n` characters before the last one.
std::string CodigoDeCombo(const QComboBox* combo, long n) {
    const std::string texto = ventanas::Texto(combo->currentText());
    const long largo = vb::Len(texto);
    if (largo < n + 1) return {};
    return vb::Mid(texto, largo - n, n);
}

void Aviso(const std::string& texto, int estilo) {
    ventanas::UI().MsgBox(texto, estilo, ventanas::TituloPrograma);
}

// The Id of the party oTerceros holds; 0 when it holds none.
double IdEnBolsa() {
    try {
        return oTerceros->Id();
    } catch (const vb::ErrorVB&) {
        return 0;
    }
}

}  // namespace

frmTerceros::frmTerceros(QWidget* padre)
    : ventanas::Ventana(padre), ui_(std::make_unique<Ui::frmTerceros>()) {
    ui_->setupUi(this);
    tlbTerceros = ui_->tlbTerceros;
    grdTerceros = ui_->grdTerceros;
    fraDatosTerceros = ui_->fraDatosTerceros;
    fraDatosPersonales = ui_->fraDatosPersonales;
    txtCifNif = ui_->txtCifNif;
    chkExtranjero = ui_->chkExtranjero;
    lblPrimerApellidoRazonSocial = ui_->lblPrimerApellidoRazonSocial;
    txtPrimerApellidoRazonSocial = ui_->txtPrimerApellidoRazonSocial;
    lblSegundoApellido = ui_->lblSegundoApellido;
    txtSegundoApellido = ui_->txtSegundoApellido;
    lblNombre = ui_->lblNombre;
    txtNombre = ui_->txtNombre;
    txtDireccion = ui_->txtDireccion;
    txtCodigoPostal = ui_->txtCodigoPostal;
    txtTelefono = ui_->txtTelefono;
    txtFax = ui_->txtFax;
    cboProvincias = ui_->cboProvincias;
    cboMunicipios = ui_->cboMunicipios;
    txtEmail = ui_->txtEmail;
    fraNumSolicitud = ui_->fraNumSolicitud;
    cboComunidadAutonoma = ui_->cboComunidadAutonoma;
    txtCom = ui_->txtCom;
    txtProv = ui_->txtProv;
    txtNumSolicitud = ui_->txtNumSolicitud;
    txtCodigoInternoCultivador = ui_->txtCodigoInternoCultivador;
    cmdContratosCultivador = ui_->cmdContratosCultivador;
    fraVer = ui_->fraVer;
    cmdCerrar = ui_->cmdCerrar;
    fraAñadir = ui_->fraAñadir;
    cmdAñadir = ui_->cmdAñadir;
    cmdCancelar = ui_->cmdCancelar;
    fraEsCultivador = ui_->fraEsCultivador;
    cboProvinciaSolicitud = ui_->cboProvinciaSolicitud;
    txtComunidad = ui_->txtComunidad;
    txtProvincia = ui_->txtProvincia;
    txtNumeroSolicitudPagoUnico = ui_->txtNumeroSolicitudPagoUnico;
    txtCodigoInterno = ui_->txtCodigoInterno;
    cmdAceptarSolicitud = ui_->cmdAceptarSolicitud;
    cmdCancelarSolicitud = ui_->cmdCancelarSolicitud;

    using ventanas::ColumnaRejilla;
    grdTerceros->DefinirColumnas({
        ColumnaRejilla("Id", "Id", 0, vb::Tipo::Double, false),
        ColumnaRejilla("CifNif", "C.I.F. / N.I.F.", 1500),
        ColumnaRejilla("NombreRazonSocial", "Nombre / Razón Social", 5000),
        ColumnaRejilla("Cultivador", "Cultivador", 1100, vb::Tipo::Boolean, true,
                       ventanas::Alineacion::Centro),
        ColumnaRejilla("PersonalDesmotadora", "Personal", 1100, vb::Tipo::Boolean, true,
                       ventanas::Alineacion::Centro),
        ColumnaRejilla("Controlador", "Controlador", 1100, vb::Tipo::Boolean, true,
                       ventanas::Alineacion::Centro),
        ColumnaRejilla("Transportista", "Transportista", 1100, vb::Tipo::Boolean, true,
                       ventanas::Alineacion::Centro),
    });

    std::vector<BotonBarra> botones = BotonesEstandar();
    botones.insert(botones.end(), {
                                      {"Autorizado", "Autorizado", 43, 46},
                                      {"EsCultivador", "Es Cultivador", 19, 29},
                                      {"EsPersonal", "Es Personal Desmotadora", 20, 30},
                                      {"EsTransportista", "Es Transportista", 21, 31},
                                      {"EsControlador", "Es Controlador", 22, 28},
                                      {"Informes", "Informes de Terceros", 48, 49},
                                  });
    CrearBotones(tlbTerceros, botones, [this](const std::string& clave) { tlbTerceros_ButtonClick(clave); });

    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaTerceros";
    d.orden = &sOrderByRejillaTerceros;
    d.ordenPorDefecto =
        "ORDER BY Terceros.Primer_Apellido_Razon_Social, Terceros.Segundo_Apellido, Terceros.Nombre";
    d.busqueda = &BusquedaTerceros;
    d.tablaOrden = {
        {"C.I.F. / N.I.F.", {"Cif_Nif"}},
        {"Nombre / Razón Social", {"Primer_Apellido_Razon_Social", "Segundo_Apellido", "Nombre"}},
        {"Cultivador", {"Es_Cultivador"}},
        {"Personal", {"Es_Personal_Desmotadora"}},
        {"Controlador", {"Es_Controlador"}},
        {"Transportista", {"Es_Transportista"}},
    };
    d.ordenPorTitulo = true;
    d.prefijoOrden = "ORDER BY ";
    d.estado = EstadoBarra::Completo;
    d.botonesFila = {"Refrescar",       "Buscar",           "Ver",          "Borrar",        "Modificar",
                     "OrdenAscendente", "OrdenDescendente", "PrimeraFila",  "FilaSiguiente", "FilaAnterior",
                     "UltimaFila",      "Autorizado",       "EsCultivador", "EsControlador", "EsPersonal",
                     "EsTransportista"};
    if (InformesDisponibles) d.botonesFila.push_back("Informes");
    d.ocupadoEnCarga = true;
    d.leer = [](const std::string& orden) {
        // Each filter that holds replaces the list of the one before: the last one set wins.
        std::string sql = std::string(ColumnasLista) + "FROM Terceros ";
        if (FiltroEsCultivador) sql = std::string(ColumnasLista) + "FROM Terceros WHERE Es_Cultivador=True ";
        if (FiltroEsPersonalDesmotadora)
            sql = std::string(ColumnasLista) + "FROM Terceros WHERE Es_Personal_Desmotadora = True ";
        if (FiltroEsControlador)
            sql = std::string(ColumnasLista) + "FROM Terceros WHERE Es_Controlador = True ";
        if (FiltroEsTransportista)
            sql = std::string(ColumnasLista) + "FROM Terceros WHERE Es_Transportista = True ";
        return oTerceros->LeerLista(sql + orden);
    };
    d.linea = [](const vb::Matriz& m, std::size_t f) -> std::optional<std::string> {
        auto marca = [](const vb::Variant& v) { return Bandera(v) ? "1" : "0"; };
        return vb::Texto(m(0, f)) + "\t" + Propiedad(m(1, f)) + "\t" +
               NombreCompuesto(m(2, f), m(3, f), m(4, f), true) + "\t" + marca(m(5, f)) + "\t" +
               marca(m(6, f)) + "\t" + marca(m(7, f)) + "\t" + marca(m(8, f));
    };
    lista_ =
        std::make_unique<MarcoLista>(grdTerceros, tlbTerceros, std::move(d),
                                     [this](const std::string& clave) { tlbTerceros_ButtonClick(clave); });

    // Edit fields: selection on entering, Enter or Tab to the next field, capitals on leaving.
    ventanas::AlRecibirFoco(txtCifNif, [this] { txtCifNif_GotFocus(); });
    ventanas::AlPerderFoco(txtCifNif, [this] { txtCifNif_LostFocus(); });
    CampoEdicion(
        txtCifNif, [this] { return txtDireccion; }, false, false);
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
    cmdContratosCultivador->setEnabled(ContratosDisponibles);

    // The name boxes appear once the kind of party is known.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPrimerApellidoRazonSocial, txtPrimerApellidoRazonSocial,
                                         lblSegundoApellido, txtSegundoApellido, lblNombre, txtNombre})
        w->hide();
}

frmTerceros::~frmTerceros() = default;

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
    fraDatosTerceros->hide();
    fraEsCultivador->hide();
    PonerImagenesBarra(tlbTerceros);
    if (!InformesDisponibles) HabilitarBoton(tlbTerceros, "Informes", false);
    UltimoTerceroSeleccionado = 0;
    try {
        CargarComboProvincias(cboProvincias);
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "Form_Load");
    }
    CargarRejillaTerceros();
}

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
        if (!CeldaVerdadera(grdTerceros->Valor(fila, r.columna))) {
            Aviso("El Tercero con C.I.F./N.I.F. " + cifNif + r.texto, ventanas::vbExclamation);
            return false;
        }
    }
    return true;
}

void frmTerceros::Form_Unload(bool& Cancel) {
    if (vb::Left(ventanas::Texto(windowTitle()), 11) == "Seleccionar") {
        // The chosen parties come back in the order they were selected.
        const std::vector<int> filas = grdTerceros->FilasEnOrdenDeSeleccion();
        if (filas.empty()) {
            Aviso(TextoNingunTercero, ventanas::vbOKOnly);
        } else {
            // Only the parties that hold the caption's role are handed back: a refused one is left out
            // rather than returned as an empty row.
            std::vector<int> aceptadas;
            for (int f : filas)
                if (ComprobarRol(f)) aceptadas.push_back(f);
            if (!aceptadas.empty()) {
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
                UltimoTerceroSeleccionado = static_cast<std::int16_t>(aceptadas.size() - 1);
            }
        }
    }
    FiltroEsCultivador = false;
    FiltroEsPersonalDesmotadora = false;
    FiltroEsControlador = false;
    FiltroEsTransportista = false;
}

// ---- list

bool frmTerceros::CargarRejillaTerceros() {
    return lista_->Cargar();
}

void frmTerceros::tlbTerceros_ButtonClick(const std::string& clave) {
    if (clave == "Atras") {
        Unload();
    } else if (lista_->AccionComun(clave)) {
    } else if (clave == "Ver") {
        AccionVer();
    } else if (clave == "Añadir") {
        AccionAñadir();
    } else if (clave == "Modificar") {
        AccionModificar();
    } else if (clave == "Borrar") {
        AccionBorrar();
    } else if (clave == "EsCultivador") {
        AccionEsCultivador();
    } else if (clave == "EsPersonal") {
        AccionEsPersonal();
    } else if (clave == "EsControlador") {
        AccionEsControlador();
    } else if (clave == "EsTransportista") {
        AccionEsTransportista();
    } else if (clave == "Autorizado") {
        if (!PuedeActuar()) return;
        // An authorised-person window that opened this one as its picker keeps its own party.
        const double anterior = IdTerceroAutorizadorActual;
        IdTerceroAutorizadorActual = lista_->IdActual();
        frmAutorizados autorizados(this);
        autorizados.ShowModal();
        IdTerceroAutorizadorActual = anterior;
    }
}

// ---- editor: modes and loading

void frmTerceros::HabilitarEdicion() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtCifNif, txtPrimerApellidoRazonSocial, txtSegundoApellido, txtNombre, txtDireccion,
             txtTelefono, txtFax, txtCodigoPostal, cboProvincias, cboMunicipios, chkExtranjero, txtEmail})
        w->setEnabled(true);
}

void frmTerceros::DeshabilitarEdicion() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtCifNif, txtPrimerApellidoRazonSocial, txtSegundoApellido, txtNombre, txtDireccion,
             txtTelefono, txtFax, txtCodigoPostal, cboProvincias, cboMunicipios, chkExtranjero,
             txtCodigoInternoCultivador, txtEmail})
        w->setEnabled(false);
}

void frmTerceros::DisposicionRazonSocial(const char* etiqueta) {
    lblPrimerApellidoRazonSocial->setText(QString::fromUtf8(etiqueta));
    lblPrimerApellidoRazonSocial->show();
    txtPrimerApellidoRazonSocial->show();
    lblSegundoApellido->hide();
    txtSegundoApellido->hide();
    lblNombre->hide();
    txtNombre->hide();
}

void frmTerceros::DisposicionPersona(const char* etiqueta) {
    lblPrimerApellidoRazonSocial->setText(QString::fromUtf8(etiqueta));
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPrimerApellidoRazonSocial, txtPrimerApellidoRazonSocial,
                                         lblSegundoApellido, txtSegundoApellido, lblNombre, txtNombre})
        w->show();
}

void frmTerceros::MostrarNombresPorTipo() {
    const std::string cifNif = oTerceros->CifNif();
    const bool extranjero = oTerceros->Extranjero();
    chkExtranjero->setChecked(extranjero);
    // A stored party's label reads without the blank before the colon that typing a CIF/NIF gives.
    if (extranjero || EsCifSociedad(cifNif)) {
        DisposicionRazonSocial("Razón Social:");
        T(txtPrimerApellidoRazonSocial, oTerceros->PrimerApellidoRazonSocial());
    } else {
        DisposicionPersona("Primer Apellido:");
        T(txtPrimerApellidoRazonSocial, oTerceros->PrimerApellidoRazonSocial());
        T(txtSegundoApellido, oTerceros->SegundoApellido());
        T(txtNombre, oTerceros->Nombre());
    }
}

void frmTerceros::MostrarDatosTercero() {
    T(txtCifNif, oTerceros->CifNif());
    MostrarNombresPorTipo();
    T(txtDireccion, oTerceros->Direccion());
    T(txtFax, oTerceros->Fax());
    T(txtTelefono, oTerceros->Telefono());
    T(txtCodigoPostal, oTerceros->CodigoPostal());
    // The stored address is shown, so that saving the party keeps it.
    T(txtEmail, oTerceros->CorreoElectronico());
}

void frmTerceros::SeleccionarProvinciaYMunicipio() {
    {
        // The municipalities are filled below, once.
        ventanas::SilenciarEventos silencio(cboProvincias);
        ventanas::ListIndex(cboProvincias, IndiceComboCodigo(cboProvincias, oTerceros->CodigoProvincia()));
    }
    if (ventanas::ListIndex(cboProvincias) >= 0) {
        CargarComboMunicipios(cboMunicipios, CodigoDeCombo(cboProvincias, 2));
        ventanas::ListIndex(cboMunicipios,
                            IndiceComboCodigo3(cboMunicipios, oTerceros->CodigoIneMunicipio()));
    } else {
        ventanas::VaciarCombo(cboMunicipios);
    }
}

bool frmTerceros::LeerTerceroActual() {
    const double id = lista_->IdActual();
    oTerceros->LimpiarCampos();
    if (id == 0) return false;
    return oTerceros->LeerFila("Id = " + IdSql(id));
}

void frmTerceros::AccionVer() {
    cmdContratosCultivador->show();
    ModoEdicion = ModoVer;
    lista_->MostrarLista(false);
    fraDatosTerceros->setTitle(QString::fromUtf8(TituloVer));
    fraDatosTerceros->show();
    fraVer->show();
    fraAñadir->hide();
    try {
        if (!LeerTerceroActual()) return;
        MostrarDatosTercero();
        SeleccionarProvinciaYMunicipio();
        if (oTerceros->EsCultivador()) {
            fraNumSolicitud->show();
            const std::string numero = oTerceros->NumeroSolicitudPagoUnico();
            T(txtCom, vb::Left(numero, 2));
            T(txtProv, vb::Mid(numero, 3, 2));
            T(txtNumSolicitud, vb::Right(numero, 7));
            for (QWidget* w :
                 std::initializer_list<QWidget*>{txtCom, txtProv, txtNumSolicitud, cboComunidadAutonoma})
                w->setEnabled(false);
            ventanas::VaciarCombo(cboComunidadAutonoma);
            cboComunidadAutonoma->setEditText(
                ventanas::QTexto(DescripcionComunidad(oTerceros->CodigoComunidadAutonoma())));
            T(txtCodigoInternoCultivador, oTerceros->CodigoInterno());
        } else {
            cmdContratosCultivador->hide();
            fraNumSolicitud->hide();
        }
        DeshabilitarEdicion();
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "AccionVer");
    }
}

void frmTerceros::AccionModificar() {
    if (!PuedeActuar()) return;
    lista_->MostrarLista(false);
    ModoEdicion = ModoModificar;
    cmdContratosCultivador->show();
    fraDatosTerceros->setTitle(QString::fromUtf8(TituloModificar));
    fraDatosTerceros->show();
    fraVer->hide();
    fraAñadir->show();
    LimpiarCajasTexto();
    HabilitarEdicion();
    // A stored party keeps its identity: neither its CIF/NIF nor its foreign flag change here.
    txtCifNif->setEnabled(false);
    chkExtranjero->setEnabled(false);
    try {
        if (LeerTerceroActual()) {
            MostrarDatosTercero();
            SeleccionarProvinciaYMunicipio();
            if (oTerceros->EsCultivador()) {
                fraNumSolicitud->show();
                const std::string comunidad = oTerceros->CodigoComunidadAutonoma();
                const std::string numero = oTerceros->NumeroSolicitudPagoUnico();
                {
                    ventanas::SilenciarEventos silencio(cboComunidadAutonoma);
                    CargarComboComunidades(cboComunidadAutonoma);
                    ventanas::ListIndex(cboComunidadAutonoma,
                                        IndiceComboCodigo(cboComunidadAutonoma, comunidad));
                }
                cboComunidadAutonoma->setEnabled(true);
                txtCodigoInternoCultivador->setEnabled(true);
                T(txtCom, comunidad);
                T(txtProv, vb::Mid(numero, 3, 2));
                T(txtNumSolicitud, vb::Right(numero, 7));
                txtProv->setEnabled(false);
                txtNumSolicitud->setEnabled(false);
                T(txtCodigoInternoCultivador, oTerceros->CodigoInterno());
                cmdContratosCultivador->show();
            } else {
                fraNumSolicitud->hide();
                cmdContratosCultivador->hide();
            }
        }
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "AccionModificar");
    }
    cmdAñadir->setText(QStringLiteral("Modificar"));
}

void frmTerceros::AccionAñadir() {
    if (!PuedeActuar()) return;
    HabilitarEdicion();
    LimpiarDatosPersonales();
    fraDatosTerceros->setTitle(QString::fromUtf8(TituloAnadir));
    fraDatosTerceros->show();
    fraAñadir->show();
    fraNumSolicitud->hide();
    ModoEdicion = ModoAnadir;
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPrimerApellidoRazonSocial, txtPrimerApellidoRazonSocial,
                                         lblSegundoApellido, txtSegundoApellido, lblNombre, txtNombre})
        w->hide();
    fraVer->hide();
    lista_->MostrarLista(false);
    txtCifNif->setFocus();
    cmdContratosCultivador->hide();
    cmdAñadir->setText(QString::fromUtf8("Añadir"));
    sCifNifAnterior.clear();
}

void frmTerceros::cmdCerrar_Click() {
    fraDatosTerceros->hide();
    fraNumSolicitud->hide();
    lista_->MostrarLista(true);
}

void frmTerceros::cmdCancelar_Click() {
    cmdCerrar_Click();
}

void frmTerceros::LimpiarCajasTexto() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (vb::UCase(vb::Left(ventanas::Texto(e->objectName()), 3)) == "TXT") e->clear();
}

void frmTerceros::LimpiarDatosPersonales() {
    for (QLineEdit* e : {txtCifNif, txtCodigoPostal, txtDireccion, txtEmail, txtFax, txtNombre,
                         txtPrimerApellidoRazonSocial, txtSegundoApellido, txtTelefono})
        e->clear();
    for (QComboBox* c : {cboMunicipios, cboProvincias}) {
        ventanas::SilenciarEventos silencio(c);
        ventanas::ListIndex(c, -1);
        c->setEditText({});
    }
}

// ---- editor: fields

void frmTerceros::txtCifNif_GotFocus() {
    txtCifNif->selectAll();
    sCifNifAnterior = T(txtCifNif);
}

void frmTerceros::txtCifNif_LostFocus() {
    const std::string texto = vb::UCase(CifNifGuardado(T(txtCifNif), chkExtranjero->isChecked()));
    if (texto != T(txtCifNif)) T(txtCifNif, texto);
    if (texto.empty() || texto == sCifNifAnterior) return;
    // The next leave with this same text changes nothing.
    sCifNifAnterior = texto;
    if (chkExtranjero->isChecked()) {
        DisposicionRazonSocial();
        txtPrimerApellidoRazonSocial->setFocus();
        return;
    }
    if (!ValidarCifNif(texto, true)) return;
    try {
        const bool solicitante = oSolTerceros->LeerFila("Cif_Nif = " + SqlCadena(texto));
        if (EsCifSociedad(texto)) {
            DisposicionRazonSocial();
            if (solicitante) {
                T(txtPrimerApellidoRazonSocial, vb::UCase(oSolTerceros->PrimerApellidoRazonSocial()));
                txtDireccion->setFocus();
            } else {
                txtPrimerApellidoRazonSocial->clear();
                txtPrimerApellidoRazonSocial->setFocus();
            }
        } else {
            DisposicionPersona();
            if (solicitante) {
                T(txtPrimerApellidoRazonSocial, vb::UCase(oSolTerceros->PrimerApellidoRazonSocial()));
                T(txtSegundoApellido, vb::UCase(oSolTerceros->SegundoApellido()));
                T(txtNombre, vb::UCase(oSolTerceros->Nombre()));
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
    ventanas::VaciarCombo(cboMunicipios);
    try {
        CargarComboMunicipios(cboMunicipios, CodigoDeCombo(cboProvincias, 2));
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "cboProvincias_Click");
    }
}

void frmTerceros::ReglaComunidad(QComboBox* combo, QLineEdit* comunidad, QLineEdit* provincia,
                                 QLineEdit* numero) {
    const std::string codigo = CodigoDeCombo(combo, 2);
    T(comunidad, codigo);
    if (codigo == "01") {
        // The home region's applicants are on file: province and number come from there.
        const bool encontrado = oSolTerceros->LeerFila("Cif_Nif = " + SqlCadena(oTerceros->CifNif()));
        if (encontrado) {
            const std::string n = oSolTerceros->NumeroSolicitudPagoUnico();
            T(provincia, vb::Mid(n, 3, 2));
            T(numero, vb::Right(n, 7));
        } else {
            provincia->clear();
            numero->clear();
        }
        for (QLineEdit* e : {comunidad, provincia, numero}) e->setEnabled(false);
    } else {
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
    const std::string titulo = ventanas::Texto(fraDatosTerceros->title());
    if (titulo == TituloAnadir)
        AnadirTercero();
    else if (titulo == TituloModificar)
        ModificarTercero();
}

void frmTerceros::AnadirTercero() {
    if (!PuedeActuar()) return;
    const std::string cifNif = CifNifGuardado(T(txtCifNif), chkExtranjero->isChecked());
    if (cifNif.empty()) {
        MostrarMensaje(402);
        txtCifNif->setFocus();
        return;
    }
    try {
        if (oTerceros->LeerFila("Cif_Nif = " + SqlCadena(cifNif))) {
            MostrarMensaje(500);
            txtCifNif->setFocus();
            return;
        }
        oTerceros->LimpiarCampos();
        oTerceros->CifNif(cifNif);
        if (chkExtranjero->isChecked() && T(txtPrimerApellidoRazonSocial).empty()) {
            MostrarMensaje(403);
            txtPrimerApellidoRazonSocial->setFocus();
            return;
        }
        oTerceros->Extranjero(chkExtranjero->isChecked());
        if (!chkExtranjero->isChecked() && ValidarCifNif(cifNif, true)) {
            if (EsCifSociedad(cifNif)) {
                if (T(txtPrimerApellidoRazonSocial).empty()) {
                    MostrarMensaje(403);
                    txtPrimerApellidoRazonSocial->setFocus();
                    return;
                }
            } else {
                if (T(txtPrimerApellidoRazonSocial).empty()) {
                    MostrarMensaje(404);
                    txtPrimerApellidoRazonSocial->setFocus();
                    return;
                }
                if (T(txtNombre).empty()) {
                    MostrarMensaje(405);
                    txtNombre->setFocus();
                    return;
                }
            }
        }
        oTerceros->PrimerApellidoRazonSocial(T(txtPrimerApellidoRazonSocial));
        oTerceros->SegundoApellido(T(txtSegundoApellido));
        oTerceros->Nombre(T(txtNombre));
        oTerceros->Direccion(T(txtDireccion));
        oTerceros->CodigoPostal(T(txtCodigoPostal));
        oTerceros->Telefono(T(txtTelefono));
        oTerceros->Fax(T(txtFax));
        oTerceros->CodigoProvincia(CodigoDeCombo(cboProvincias, 2));
        oTerceros->CodigoIneMunicipio(CodigoDeCombo(cboMunicipios, 3));
        oTerceros->CorreoElectronico(T(txtEmail));
        oTerceros->EsControlador(FiltroEsControlador);
        if (FiltroEsCultivador) {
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
        if (e.numero == vexadat::ErrorFilaDuplicada) {  // another workstation added it meanwhile
            MostrarMensaje(500);
            txtCifNif->setFocus();
            return;
        }
        InformarError(NombreVentana, "Añadir Tercero - cmdAceptar_Click");
        return;
    }
    fraDatosTerceros->hide();
    CargarRejillaTerceros();
    grdTerceros->show();
    LimpiarDatosPersonales();
    tlbTerceros->show();
}

void frmTerceros::ModificarTercero() {
    if (!PuedeActuar()) return;
    // The party opened for modifying is gone (deleted meanwhile): nothing to save onto.
    const double id = IdEnBolsa();
    if (id == 0) {
        MostrarMensaje(605);
        return;
    }
    try {
        oTerceros->CifNif(T(txtCifNif));
        oTerceros->PrimerApellidoRazonSocial(T(txtPrimerApellidoRazonSocial));
        oTerceros->SegundoApellido(T(txtSegundoApellido));
        oTerceros->Nombre(T(txtNombre));
        oTerceros->Direccion(T(txtDireccion));
        oTerceros->CodigoPostal(T(txtCodigoPostal));
        oTerceros->Telefono(T(txtTelefono));
        oTerceros->Fax(T(txtFax));
        oTerceros->CodigoProvincia(CodigoDeCombo(cboProvincias, 2));
        oTerceros->CodigoIneMunicipio(CodigoDeCombo(cboMunicipios, 3));
        oTerceros->CorreoElectronico(T(txtEmail));
        if (!T(txtNumSolicitud).empty()) {
            oTerceros->NumeroSolicitudPagoUnico(T(txtCom) + T(txtProv) + T(txtNumSolicitud));
            oTerceros->CodigoComunidadAutonoma(T(txtCom));
        } else {
            oTerceros->NumeroSolicitudPagoUnico("");
        }
        oTerceros->CodigoInterno(T(txtCodigoInternoCultivador));
        oTerceros->CodigoComunidadAutonoma(T(txtCom));
        oTerceros->Actualizar(true);
    } catch (const vb::ErrorVB& e) {
        const long numero = e.numero;
        InformarError(NombreVentana, "Modificar Tercero - cmdAceptar_Click");
        if (numero == vexadat::ErrorFilaCambiada) TrasFilaCambiada(id);
        return;
    }
    const int fila = grdTerceros->FilaActual();
    if (fila >= 0) {
        std::string nombre = T(txtPrimerApellidoRazonSocial);
        if (!T(txtSegundoApellido).empty()) nombre += " " + T(txtSegundoApellido);
        if (!T(txtNombre).empty()) nombre += ", " + T(txtNombre);
        grdTerceros->Valor(fila, grdTerceros->ColumnaPorNombre("CifNif"), vb::Variant(T(txtCifNif)));
        grdTerceros->Valor(fila, grdTerceros->ColumnaPorNombre("NombreRazonSocial"), vb::Variant(nombre));
    }
    fraDatosTerceros->hide();
    lista_->MostrarLista(true);
}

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
    Aviso(TextoFilaCambiadaTercero, ventanas::vbInformation);
}

// ---- the grower's application frame

bool frmTerceros::AsegurarTercero(double id) {
    if (IdEnBolsa() == id) return true;
    oTerceros->LimpiarCampos();
    return oTerceros->LeerFila("Id = " + IdSql(id));
}

void frmTerceros::cmdAceptarSolicitud_Click() {
    if (cboProvinciaSolicitud->currentText().isEmpty()) {
        Aviso("Debe indicar la Comunidad Autónoma de Presentación de la solicitud", ventanas::vbInformation);
        cboProvinciaSolicitud->setFocus();
        return;
    }
    for (QLineEdit* e : {txtComunidad, txtProvincia, txtNumeroSolicitudPagoUnico}) {
        if (!T(e).empty() && !EsNumeroValido(T(e), false)) {
            MostrarMensaje(400);
            e->setFocus();
            if (e != txtComunidad) e->selectAll();
            return;
        }
    }
    if (!PuedeActuar()) return;
    try {
        if (!AsegurarTercero(idSolicitud_)) {
            MostrarMensaje(605);
            return;
        }
        const std::string numero = T(txtNumeroSolicitudPagoUnico);
        oTerceros->NumeroSolicitudPagoUnico(numero.empty() ? std::string()
                                                           : T(txtComunidad) + T(txtProvincia) + numero);
        oTerceros->CodigoInterno(T(txtCodigoInterno));
        oTerceros->CodigoComunidadAutonoma(CodigoDeCombo(cboProvinciaSolicitud, 2));
        oTerceros->EsCultivador(true);
        oTerceros->Actualizar(true);
    } catch (const vb::ErrorVB& e) {
        const long n = e.numero;
        InformarError(NombreVentana, "cmdAceptarSolicitud_Click");
        if (n == vexadat::ErrorFilaCambiada) TrasFilaCambiada(idSolicitud_);
        return;
    }
    IndicarOcupado(true);
    CargarRejillaTerceros();
    IndicarOcupado(false);
    txtComunidad->clear();
    txtProvincia->clear();
    txtNumeroSolicitudPagoUnico->clear();
    fraEsCultivador->hide();
}

void frmTerceros::cmdCancelarSolicitud_Click() {
    fraEsCultivador->hide();
}

// ---- role buttons

void frmTerceros::RecargarTrasRol() {
    IndicarOcupado(true);
    CargarRejillaTerceros();
    IndicarOcupado(false);
}

void frmTerceros::AccionEsCultivador() {
    if (!PuedeActuar()) return;
    try {
        if (!LeerTerceroActual()) return;
        if (oTerceros->EsControlador() || oTerceros->EsPersonalDesmotadora()) {
            Aviso("Es incompatible ser Controlador o Personal Desmotadora y Cultivador a la vez.",
                  ventanas::vbInformation);
            return;
        }
        if (oTerceros->EsCultivador()) {
            if (ventanas::UI().MsgBox("El Tercero marcado ya está identificado como Cultivador. ¿ Desea "
                                      "eliminar esa información ?",
                                      ventanas::vbInformation + ventanas::vbYesNo,
                                      ventanas::TituloPrograma) != ventanas::vbYes)
                return;
            oTerceros->EsCultivador(false);
            oTerceros->NumeroSolicitudPagoUnico("");
            oTerceros->Actualizar(true);
            fraEsCultivador->hide();
            RecargarTrasRol();
            return;
        }
        {
            ventanas::SilenciarEventos silencio(cboProvinciaSolicitud);
            CargarComboComunidades(cboProvinciaSolicitud);
        }
        idSolicitud_ = oTerceros->Id();
        const std::string numero = oTerceros->NumeroSolicitudPagoUnico();
        const std::string interno = oTerceros->CodigoInterno();
        oTerceros->EsCultivador(true);
        oTerceros->Actualizar(true);
        RecargarTrasRol();
        fraEsCultivador->show();
        txtComunidad->clear();
        txtProvincia->clear();
        txtNumeroSolicitudPagoUnico->clear();
        // The box shows this party's own code: one left from another party would be saved onto this one.
        T(txtCodigoInterno, interno);
        if (!numero.empty()) {
            // A number kept from before: its three parts in their boxes.
            T(txtComunidad, vb::Left(numero, 2));
            T(txtProvincia, vb::Mid(numero, 3, 2));
            T(txtNumeroSolicitudPagoUnico, vb::Right(numero, 7));
        }
    } catch (const vb::ErrorVB&) {
        InformarError(NombreVentana, "EsCultivador - tlbTerceros_ButtonClick");
    }
}

void frmTerceros::AccionEsControlador() {
    if (!PuedeActuar()) return;
    try {
        if (!LeerTerceroActual()) return;
        if (oTerceros->EsCultivador() || oTerceros->EsPersonalDesmotadora()) {
            Aviso("Es incompatible ser Cultivador o Personal Desmotadora y Controlador a la vez",
                  ventanas::vbInformation);
            return;
        }
        if (EsCifEntidad(oTerceros->CifNif())) {
            Aviso("El tercero debe ser una persona física", ventanas::vbInformation);
            return;
        }
        if (oTerceros->EsControlador()) {
            const int r = ventanas::UI().MsgBox(
                "El Tercero seleccionado ya está identificado como Controlador. ¿ Desea eliminar esta "
                "información ?",
                ventanas::vbYesNo, ventanas::TituloPrograma);
            if (r == ventanas::vbYes) {
                oTerceros->EsControlador(false);
                oTerceros->Actualizar(true);
                fraEsCultivador->hide();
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
                                  ventanas::vbYesNo, ventanas::TituloPrograma) == ventanas::vbYes) {
            poner(false);
            oTerceros->Actualizar(true);
            fraEsCultivador->hide();
            RecargarTrasRol();
            return;
        }
    }
    if (EsCifEntidad(oTerceros->CifNif())) {
        Aviso("El tercero debe ser una persona física", ventanas::vbInformation);
        return;
    }
    poner(true);
    oTerceros->Actualizar(true);
    RecargarTrasRol();
}

void frmTerceros::AccionEsPersonal() {
    if (!PuedeActuar()) return;
    try {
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
        if (oTerceros->EsControlador() || oTerceros->EsPersonalDesmotadora()) {
            Aviso("Es incompatible ser Controlador o Personal Desmotadora y Transportista a la vez.",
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

bool frmTerceros::PuedeBorrarTercero(int fila) {
    const double id = vb::CDbl(grdTerceros->Valor(fila, "Id"));
    const std::string cifNif = vb::Texto(grdTerceros->Valor(fila, "CifNif"));
    // Every role is tested whatever the party's flags say now: a flag switched off does not remove
    // the deliveries, sheets and lots that still name the party.
    if (PersonalDesmotadoraImplicado(id, cifNif)) return false;
    if (TransportistaImplicado(id, cifNif)) return false;
    if (ControladorImplicado(id, cifNif)) return false;
    return !AutorizadoImplicado(id, cifNif);
}

void frmTerceros::BorrarTercero(double id, const std::string& cifNif) {
    ado::Transaccion t(*ConexionBD);
    auto borrarCada = [](const vexadat::Lista& filas, auto alBorrar) {
        if (!filas) return;
        for (std::size_t f = 0; f < filas->Filas(); ++f) alBorrar(vb::CDbl((*filas)(0, f)));
    };
    auto borrarAutorizado = [](double fid) {
        oAutorizados->Id(fid);
        oAutorizados->Borrar(false);
    };
    borrarCada(
        oAutorizados->LeerLista("SELECT Id FROM Autorizados WHERE Id_Tercero_Autorizado = " + IdSql(id)),
        borrarAutorizado);
    borrarCada(
        oAutorizados->LeerLista("SELECT Id FROM Autorizados WHERE Id_Tercero_Autorizador = " + IdSql(id)),
        borrarAutorizado);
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
    oTerceros->Id(id);
    oTerceros->Borrar(false);
    t.Confirmar();
}

void frmTerceros::AccionBorrar() {
    if (!PuedeActuar()) return;
    const std::vector<ventanas::Rejilla::Marcador> marcadores = grdTerceros->MarcadoresSeleccionados();
    if (marcadores.empty()) {
        Aviso(TextoSeleccioneFilas, ventanas::vbInformation);
        return;
    }
    if (ventanas::UI().MsgBox("Se borrará(n) " + std::to_string(marcadores.size()) + " terceros(s)." + "\r" +
                                  "¿Está seguro de que desea continuar?",
                              ventanas::vbYesNo + ventanas::vbDefaultButton2 + ventanas::vbInformation,
                              ventanas::TituloPrograma) != ventanas::vbYes)
        return;
    int borrados = 0;
    for (ventanas::Rejilla::Marcador m : marcadores) {
        const int fila = grdTerceros->FilaDeMarcador(m);
        if (fila < 0) continue;
        const double id = vb::CDbl(grdTerceros->Valor(fila, "Id"));
        const std::string cifNif = vb::Texto(grdTerceros->Valor(fila, "CifNif"));
        try {
            if (oCultivadoresEntregas->LeerFila("Id_Tercero_Cultivador = " + IdSql(id))) {
                Aviso("Existen Documentos de Control asociados al Tercero " + cifNif + "." + "\r" +
                          "No se procesará la baja solicitada.",
                      ventanas::vbOKOnly);
                continue;
            }
            if (!PuedeBorrarTercero(fila)) continue;
            BorrarTercero(id, cifNif);
            ++borrados;
        } catch (const vb::ErrorVB&) {
            // The party's transaction is already rolled back: its links, contracts and addenda stay.
            InformarError(NombreVentana, "AccionBorrar");
        }
    }
    if (borrados == 0) return;
    CargarRejillaTerceros();
    Aviso(std::to_string(borrados) + " Tercero(s) borrado(s).", ventanas::vbInformation);
}

}  // namespace vexa
