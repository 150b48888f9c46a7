/*
 * Shows the gin's configuration row in the boxes and writes it back when "&Modificar" is pressed.
 * Form_Load reads the row into ColConfiguracion and copies it to leida_, and Rellenar fills the
 * boxes from it. On a save, TomarValores moves the boxes into another copy, and
 * ActualizarConfiguracion checks that copy, compares the stored row with leida_ and writes it in
 * one transaction. ColConfiguracion and leida_ take the new values after that write has gone
 * through, so a refused or failed save leaves both as they were.
 */
#include "administracion/frmMantenimientoConfiguracion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <cmath>
#include <filesystem>
#include <optional>

#include "ado/ado.h"
#include "bd/CrearBD.h"
#include "datos/ClaseTabla.h"
#include "datos/ReglasCampos.h"
#include "datos/basFunciones.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/basCifNif.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basVEXA.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmMantenimientoConfiguracion";
// Used both when the typed code is read and in the message table of cmdModificar_Click, so the two
// name the box with the same words.
constexpr const char* CampoCifEmpresa = "C.I.F./N.I.F. Empresa";
constexpr const char* CampoFechaLimite = "Fecha Límite Recepción";
// The daily file is mailed to one address, which holds no blank.
constexpr const char* TextoCorreoConBlancos =
    "El E-Mail Paquetes no puede llevar espacios ni tabuladores: es una sola dirección de correo.";

// The configuration's two places: the gin's and the company's.
struct LugarConfiguracion {
    const char* provincia;
    const char* municipio;
    const char* etiqueta;
};
// The order counts: TomarValores and cmdModificar_Click take index 0 for the gin's boxes and index
// 1 for the company's. ValidarConfiguracion walks the table in this order too, so a mismatch at
// the gin is told before one at the company.
constexpr LugarConfiguracion LugaresConfiguracion[] = {
    {"Codigo_Provincia", "Codigo_Ine_Municipio", "Municipio Factoría"},
    {"Codigo_Provincia_Empresa", "Codigo_Ine_Municipio_Empresa", "Municipio Empresa"},
};

std::string Valor(const vb::Coleccion& c, std::string_view clave) {
    return vb::Texto(c.Obtener(clave));
}

// Null and empty text count as off and are set apart first, so that vb::CBool gets a real value. A
// switch that was not filled in shows as an unticked box.
bool Si(const vb::Coleccion& c, std::string_view clave) {
    const vb::Variant v = c.Obtener(clave);
    return !v.esNull() && !(v.esTexto() && v.texto().empty()) && vb::CBool(v);
}

// Null and empty text are shown as zero. The format keeps one decimal at least and two at most: 12
// shows a single zero after the separator, 12.25 shows both digits.
std::string Porcentaje(const vb::Variant& v) {
    if (v.esNull() || (v.esTexto() && v.texto().empty())) return vb::Format(vb::Variant(0.0), "##0.0#");
    return vb::Format(v, "##0.0#");
}

// The product switches with their boxes, in the order they are saved.
struct Producto {
    const char* automatico;
    const char* porcentaje;
    const char* nombre;
};
// Matched by position with the arrays of check boxes and text boxes in Rellenar and TomarValores,
// whose loops run over four entries. A product added or moved here must be added or moved there as
// well, or one product's percentage is saved in another's column.
constexpr Producto Productos[] = {
    {"Aceites_Automatico", "Porcentaje_Aceites", "Porcentaje Aceites"},
    {"Borras_Automatico", "Porcentaje_Borras", "Porcentaje Borras"},
    {"Fibrilla_Automatico", "Porcentaje_Fibrilla", "Porcentaje Fibra con alto contenido en impurezas"},
    {"Linters_Automatico", "Porcentaje_Linters", "Porcentaje Linters"},
};

// The province must already be selected, because its code decides which municipalities are loaded.
// The list is filled before the index is looked up, since the index is a position in that new
// list.
void CargarMunicipioDe(QComboBox* provincia, QComboBox* municipio, const std::string& codigo) {
    CargarComboMunicipios(municipio, CodigoDeCombo(provincia, 2));
    ventanas::ListIndex(municipio, IndiceComboCodigo3(municipio, codigo));
}

// Two readings of the configuration row hold the same columns with the same values.
bool MismaFila(const vb::Coleccion& a, const vb::Coleccion& b) {
    if (a.Count() != b.Count()) return false;
    for (const auto& [clave, valor] : a.Entradas())
        if (!b.Contiene(clave) || !(valor == b.Obtener(clave))) return false;
    return true;
}

// The click handler set in the constructor would load the municipalities here; it is silenced
// until this function ends because Rellenar calls CargarMunicipioDe straight afterwards. A code
// that is not in the list leaves the box blank instead of showing the previous province.
void SeleccionarProvincia(QComboBox* provincia, const std::string& codigo) {
    ventanas::SilenciarEventos silencio(provincia);
    const int i = IndiceComboCodigo(provincia, codigo);
    if (i >= 0)
        ventanas::ListIndex(provincia, i);
    else
        provincia->setEditText({});
}

}  // namespace

frmMantenimientoConfiguracion::frmMantenimientoConfiguracion(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    // Same order as Productos: the check box and the text box at one index belong to the same
    // product.
    QCheckBox* const casillas[] = {chkAceites, chkBorras, chkFibrilla, chkLinters};
    QLineEdit* const cajas[] = {txtAceites, txtBorras, txtFibrilla, txtLinters};
    for (int i = 0; i < 4; ++i) {
        QLineEdit* caja = cajas[i];
        QCheckBox* casilla = casillas[i];
        // The two pointers are captured by value because the loop variables are gone when the
        // click comes. Unticking disables the box but leaves its text, and TomarValores then
        // stores 0 without reading it.
        ventanas::AlHacerClic(casilla, [caja, casilla] { caja->setEnabled(casilla->isChecked()); });
    }
    // A province picked by hand reloads the municipalities of its own place, so that each
    // municipality box follows its province box.
    ventanas::AlHacerClic(cboProvinciaFactoria, [this] {
        CargarComboMunicipios(cboMunicipioFactoria, CodigoDeCombo(cboProvinciaFactoria, 2));
    });
    ventanas::AlHacerClic(cboProvinciaEmpresa, [this] {
        CargarComboMunicipios(cboMunicipioEmpresa, CodigoDeCombo(cboProvinciaEmpresa, 2));
    });
    ventanas::AlHacerClic(cmdModificar, [this] { cmdModificar_Click(); });
    ventanas::AlHacerClic(cmdDirectorio, [this] { cmdDirectorio_Click(); });
    // "&Cerrar", Esc, the close box and Alt+F4 leave alike, asking first when a value was changed.
    ventanas::AlHacerClic(cmdCerrar, [this] { Salir(); });
    FijarBotonCancelar(cmdCerrar);
    tbsConfiguracionVEXADesmotadora->setCurrentIndex(0);
}

frmMantenimientoConfiguracion::~frmMantenimientoConfiguracion() = default;

void frmMantenimientoConfiguracion::Form_Load() {
    // Checked before anything is read, so a user without the right sees no configuration values.
    // cmdModificar_Click checks the same right again at the moment of saving.
    if (!ComprobarDerecho(Derecho::Configuracion)) {
        Unload();
        return;
    }
    // The provinces are loaded before the row is shown, because Rellenar looks the stored codes up
    // in those lists.
    const bool bien = Atender(NombreVentana, "frmMantenimientoConfiguracion_Load", [this] {
        CargarComboProvincias(cboProvinciaFactoria);
        CargarComboProvincias(cboProvinciaEmpresa);
        // Values edited earlier and never saved are dropped: the window shows what is stored.
        if (LeerConfiguracionVEXADesmotadora()) {
            // A copy of its own, since ColConfiguracion is shared with the rest of the program
            // while leida_ must stay as this window read it: it is the yardstick for the next
            // save.
            leida_ = ColConfiguracion;
            Rellenar();
        }
    });
    cmdModificar->setEnabled(bien);
}

void frmMantenimientoConfiguracion::Rellenar() {
    const vb::Coleccion& c = ColConfiguracion;
    // The campaign is stored as its first year and shown as a pair: 2023 gives "2023/2024". An
    // empty one shows an empty box and is not converted to a number.
    const std::string campaña = Valor(c, "Campaña");
    ventanas::PonerTexto(
        txtCampaña,
        campaña.empty() ? std::string() : campaña + "/" + std::to_string(vb::CLng(vb::Variant(campaña)) + 1));
    // Plain text columns, copied as they stand. The gin's code is shown here but TomarValores does
    // not take it back, and the same goes for the campaign above.
    const std::pair<QLineEdit*, const char*> textos[] = {
        {txtCodigoFactoria, "Codigo_Factoria"},
        {txtDenominacionFactoria, "Denominacion_Factoria"},
        {txtDireccionFactoria, "Direccion_Factoria"},
        {txtCodigoPostalFactoria, "Codigo_Postal_Factoria"},
        {txtCifNifEmpresa, "Cif_Nif_Empresa"},
        {txtNombreEmpresa, "Nombre_Empresa"},
        {txtDireccionEmpresa, "Direccion_Empresa"},
        {txtCodigoPostalEmpresa, "Codigo_Postal_Empresa"},
        {txtNumeroTrenesDesmotado, "Numero_Trenes_Desmotado"},
        {txtCorreo, "E_Mail_Paquetes"},
        {txtDirectorioPaquetes, "Directorio_FicherosIMPEXP"},
    };
    for (const auto& [caja, clave] : textos) ventanas::PonerTexto(caja, Valor(c, clave));
    // A gin made without its company's CIF/NIF can set it here, once; a stored one never changes.
    const bool sinCif = vb::Trim(Valor(c, "Cif_Nif_Empresa")).empty();
    // The enabled state is more than appearance: TomarValores reads it to decide whether a CIF/NIF
    // was typed now or was already stored. A value made of blanks alone is trimmed to nothing and
    // counts as none.
    txtCifNifEmpresa->setEnabled(sinCif);
    txtCifNifEmpresa->setToolTip(sinCif ? QString::fromUtf8(TextoCifUnaVez) : QString());
    // In each place the province goes before the municipality, whose list depends on it.
    SeleccionarProvincia(cboProvinciaFactoria, Valor(c, "Codigo_Provincia"));
    CargarMunicipioDe(cboProvinciaFactoria, cboMunicipioFactoria, Valor(c, "Codigo_Ine_Municipio"));
    SeleccionarProvincia(cboProvinciaEmpresa, Valor(c, "Codigo_Provincia_Empresa"));
    CargarMunicipioDe(cboProvinciaEmpresa, cboMunicipioEmpresa, Valor(c, "Codigo_Ine_Municipio_Empresa"));
    chkEnvioAutomatico->setChecked(Si(c, "Envio_E_Mail_Automatico"));
    QCheckBox* const casillas[] = {chkAceites, chkBorras, chkFibrilla, chkLinters};
    QLineEdit* const cajas[] = {txtAceites, txtBorras, txtFibrilla, txtLinters};
    for (int i = 0; i < 4; ++i) {
        // A product that is switched off shows an empty, disabled box, even if its column holds a
        // number.
        const bool activo = Si(c, Productos[i].automatico);
        casillas[i]->setChecked(activo);
        cajas[i]->setEnabled(activo);
        ventanas::PonerTexto(cajas[i],
                             activo ? Porcentaje(c.Obtener(Productos[i].porcentaje)) : std::string());
    }
    // The reception deadline the end-of-campaign listings split each grower's kilos by.
    const vb::Variant limite = c.Obtener("Fecha_Limite");
    // Null and empty text are set apart first, so that CDate gets a real value; a row without a
    // deadline shows an empty box.
    ventanas::PonerTexto(txtFechaLimite, limite.esNull() || vb::Texto(limite).empty()
                                             ? std::string()
                                             : vb::Format(vb::Variant(vb::CDate(limite)), "dd/mm/yyyy"));
    // Seeds and fibre have no switch in this window, so both boxes are filled whatever the product
    // switches say. The fibre box shows the column Rendimiento_Teorico_Desmotacion.
    ventanas::PonerTexto(txtSemillas, Porcentaje(c.Obtener("Porcentaje_Semillas")));
    ventanas::PonerTexto(txtFibras, Porcentaje(c.Obtener("Rendimiento_Teorico_Desmotacion")));
}

void frmMantenimientoConfiguracion::cmdDirectorio_Click() {
    const std::string actual = vb::Trim(ventanas::Texto(txtDirectorioPaquetes));
    std::error_code e;
    // The dialog starts in the typed folder if it exists, otherwise it gets no starting folder.
    // The error code overload makes a path that cannot be examined count as no folder instead of
    // throwing.
    const std::string inicial =
        !actual.empty() && std::filesystem::is_directory(actual, e) ? actual : std::string();
    // An empty result means no folder was chosen, and the box keeps its text.
    if (const auto elegida = ventanas::UI().ElegirCarpeta("Seleccionar Directorio", inicial))
        ventanas::PonerTexto(txtDirectorioPaquetes, elegida->string());
    cmdModificar->setEnabled(true);
}

// The boxes are taken in a fixed order and the first check that fails ends the work, so `col` can
// be left half filled; the caller passes a copy and drops it on false. Columns without a box keep
// the value they were read with, which is why `col` must start as the complete row.
bool frmMantenimientoConfiguracion::TomarValores(vb::Coleccion& col) {
    const auto poner = [&col](std::string_view clave, vb::Variant v) {
        // Only columns the row already has can be set. A misspelt key or a column absent from the
        // table raises an error here instead of adding an entry that the write, which goes by the
        // table's fields, would pass over in silence.
        if (!col.Contiene(clave))
            throw vb::ErrorVB(vb::errores::LlamadaNoValida, NombreVentana,
                              "Llamada a procedimiento o argumento no válidos");
        col.Asignar(clave, std::move(v));
    };
    const auto texto = [](const QLineEdit* c) { return vb::Variant(ventanas::Texto(c)); };
    const auto mayusculas = [](const QLineEdit* c) { return vb::Variant(vb::UCase(ventanas::Texto(c))); };
    // A percentage of the ginned cotton, kept to two decimals.
    const auto porcentaje = [](QLineEdit* caja, const char* nombre) -> std::optional<double> {
        // LeerNumero holds the value between 0 and 100, and an empty result is passed on so that
        // the save stops. Rounding goes through hundredths: 33.337 becomes 3333.7, rounds to 3334
        // and is kept as 33.34.
        const auto v =
            ventanas::LeerNumero(caja, nombre, ventanas::ReglaNumero{.minimo = 0.0, .maximo = 100.0});
        if (!v) return std::nullopt;
        return std::round(*v * 100.0) / 100.0;
    };
    poner("Denominacion_Factoria", mayusculas(txtDenominacionFactoria));
    poner("Direccion_Factoria", mayusculas(txtDireccionFactoria));
    // A province or municipality is one of its list's items; an empty one the row's own check tells.
    const auto deLista = [](QComboBox* combo, const char* campo) {
        // The index is asked for but not used: what matters is whether the text belongs to the
        // list. The code itself is taken later with CodigoDeCombo.
        std::optional<int> indice;
        return ventanas::LeerElementoListaOpcional(combo, campo, indice);
    };
    const auto postal = [](QLineEdit* caja, const char* campo) -> std::optional<vb::Variant> {
        std::string valor;
        if (!ventanas::LeerCodigoPostal(caja, campo, valor)) return std::nullopt;
        return vb::Variant(valor);
    };
    // A missing province is a missing field, told by the row's required check; only a chosen one is
    // matched against its municipality.
    const auto deSuProvincia = [](QComboBox* provincia, QComboBox* municipio, const char* etiqueta) {
        // With no province code the test ends in true at once, and MunicipioDeSuProvincia is not
        // called. ValidarConfiguracion then reports the missing province as a required value.
        return CodigoDeCombo(provincia, 2).empty() || MunicipioDeSuProvincia(provincia, municipio, etiqueta);
    };
    if (!deLista(cboProvinciaFactoria, "Provincia Factoría") ||
        !deLista(cboMunicipioFactoria, "Municipio Factoría") ||
        !deSuProvincia(cboProvinciaFactoria, cboMunicipioFactoria, LugaresConfiguracion[0].etiqueta))
        return false;
    poner("Codigo_Provincia", vb::Variant(CodigoDeCombo(cboProvinciaFactoria, 2)));
    poner("Codigo_Ine_Municipio", vb::Variant(CodigoDeCombo(cboMunicipioFactoria, 3)));
    const auto postalFactoria = postal(txtCodigoPostalFactoria, "Código Postal Factoría");
    if (!postalFactoria) return false;
    poner("Codigo_Postal_Factoria", *postalFactoria);
    // Enabled means that Rellenar or the last save found no CIF/NIF in the row.
    if (txtCifNifEmpresa->isEnabled()) {
        // Typed here only while none is stored: required, and a valid CIF/NIF.
        const auto tecleado = ventanas::LeerCodigo(txtCifNifEmpresa, CampoCifEmpresa, {});
        if (!tecleado) return false;
        // Put in capitals before it is validated, so that a letter typed in lower case does not
        // decide the result.
        const std::string cif = vb::UCase(*tecleado);
        if (!ValidarCifNif(cif, true)) {  // its box told every reason
            txtCifNifEmpresa->setFocus();
            txtCifNifEmpresa->selectAll();
            return false;
        }
        // What is stored is the form CifNifGuardado returns, which need not be the text as typed.
        poner("Cif_Nif_Empresa", vb::Variant(CifNifGuardado(cif, false)));
    } else {
        // The box is locked, so this hands back the stored value unchanged.
        poner("Cif_Nif_Empresa", texto(txtCifNifEmpresa));
    }
    poner("Nombre_Empresa", mayusculas(txtNombreEmpresa));
    poner("Direccion_Empresa", texto(txtDireccionEmpresa));
    if (!deLista(cboProvinciaEmpresa, "Provincia Empresa") ||
        !deLista(cboMunicipioEmpresa, "Municipio Empresa") ||
        !deSuProvincia(cboProvinciaEmpresa, cboMunicipioEmpresa, LugaresConfiguracion[1].etiqueta))
        return false;
    poner("Codigo_Provincia_Empresa", vb::Variant(CodigoDeCombo(cboProvinciaEmpresa, 2)));
    poner("Codigo_Ine_Municipio_Empresa", vb::Variant(CodigoDeCombo(cboMunicipioEmpresa, 3)));
    const auto postalEmpresa = postal(txtCodigoPostalEmpresa, "Código Postal Empresa");
    if (!postalEmpresa) return false;
    poner("Codigo_Postal_Empresa", *postalEmpresa);
    // A stand is one digit of every bale code: 1 to 9 stands, and the bale books need at least one.
    const auto trenes =
        ventanas::LeerNumero(txtNumeroTrenesDesmotado, "Número Trenes Desmotado",
                             ventanas::ReglaNumero{.entero = true, .minimo = 1.0, .maximo = 9.0});
    if (!trenes) return false;
    // LeerNumero gives a floating value; the rule above already holds it to a whole number from 1
    // to 9, so the cast loses nothing.
    poner("Numero_Trenes_Desmotado", vb::Variant(static_cast<std::int32_t>(*trenes)));
    const auto limite = ventanas::LeerFecha(txtFechaLimite, CampoFechaLimite);
    if (!limite) return false;
    // A deadline of another year (a slip of the keyboard) would split every grower's kilos wrongly; the
    // same season the creation tool holds a new gin's deadline to.
    if (const std::string campaña = vb::Trim(Valor(col, "Campaña")); !campaña.empty()) {
        // The campaign comes from the row as read, not from a box. The call returns the reason
        // when the date falls outside the season and an empty text when it fits. A row without a
        // campaign skips this test and is refused later by ValidarConfiguracion.
        if (const std::string fuera =
                bd::FechaLimiteFueraDeTemporada(vb::CLng(vb::Variant(campaña)), *limite);
            !fuera.empty()) {
            ventanas::RechazarCampo(txtFechaLimite, std::string(CampoFechaLimite) + ": " + fuera);
            return false;
        }
    }
    // DateValue keeps the day and drops any time of day.
    poner("Fecha_Limite", vb::Variant(vb::DateValue(*limite)));
    poner("E_Mail_Paquetes", texto(txtCorreo));
    // Stored as typed: the folder's name is case-sensitive on some systems.
    const std::string carpeta = ventanas::Texto(txtDirectorioPaquetes);
    std::error_code e;
    // An empty box and a path that does not exist share one message. The error code overloads are
    // used here and below so that a path the system cannot examine is refused with a message
    // instead of raising an exception.
    if (carpeta.empty() || !std::filesystem::exists(carpeta, e)) {
        MostrarMensaje(304);
        txtDirectorioPaquetes->setFocus();
        return false;
    }
    // The path exists but is something other than a folder, such as a file, so it gets a message
    // of its own.
    if (!std::filesystem::is_directory(carpeta, e)) {
        MostrarMensaje(413);
        txtDirectorioPaquetes->setFocus();
        return false;
    }
    poner("Directorio_FicherosIMPEXP", vb::Variant(carpeta));
    poner("Envio_E_Mail_Automatico", vb::Variant(chkEnvioAutomatico->isChecked()));
    QCheckBox* const casillas[] = {chkAceites, chkBorras, chkFibrilla, chkLinters};
    QLineEdit* const cajas[] = {txtAceites, txtBorras, txtFibrilla, txtLinters};
    for (int i = 0; i < 4; ++i) {
        // The box is read only for a ticked product. An unticked one is stored as off with 0, so
        // text left in its disabled box cannot stop the save.
        const bool activo = casillas[i]->isChecked();
        poner(Productos[i].automatico, vb::Variant(activo));
        double valor = 0.0;
        if (activo) {
            const auto v = porcentaje(cajas[i], Productos[i].nombre);
            if (!v) return false;
            valor = *v;
        }
        poner(Productos[i].porcentaje, vb::Variant(valor));
    }
    // The seeds switch has no box here, so each save stores it as on.
    poner("Semillas_Automatico", vb::Variant(true));
    const auto semillas = porcentaje(txtSemillas, "Porcentaje Semillas");
    if (!semillas) return false;
    poner("Porcentaje_Semillas", vb::Variant(*semillas));
    const auto fibras = porcentaje(txtFibras, "Porcentaje Fibras");
    if (!fibras) return false;
    poner("Rendimiento_Teorico_Desmotacion", vb::Variant(*fibras));
    return true;
}

void frmMantenimientoConfiguracion::cmdModificar_Click() {
    if (!ComprobarDerecho(Derecho::Configuracion)) return;
    // The edits go into a copy; the program goes on with the stored values until the row is written.
    vb::Coleccion nueva = leida_;
    // Turns true as the last step inside Atender. A box refused by TomarValores, a row changed
    // elsewhere or a failed write leaves it false, and the code below then keeps ColConfiguracion
    // and leida_ as they were.
    bool escrita = false;
    // The row's own check names the box of the value it misses.
    const CajasValidacion cajas = {
        {ventanas::MensajeFalta("Denominación Factoría"), txtDenominacionFactoria},
        {ventanas::MensajeFalta(CampoCifEmpresa), txtCifNifEmpresa},
        {"Error en dato requerido: C.I.F./N.I.F. Empresa.", txtCifNifEmpresa},
        {ventanas::MensajeFalta("Nombre Empresa"), txtNombreEmpresa},
        {ventanas::MensajeFalta("E-Mail Paquetes"), txtCorreo},
        {TextoCorreoConBlancos, txtCorreo},
        {ventanas::MensajeFalta("Directorio Ficheros Imp/Exp"), txtDirectorioPaquetes},
        {ventanas::MensajeFalta("Código Provincia"), cboProvinciaFactoria},
        {ventanas::MensajeFalta("Código Municipio"), cboMunicipioFactoria},
        {ventanas::MensajeFalta("Código Provincia Empresa"), cboProvinciaEmpresa},
        {ventanas::MensajeFalta("Código Municipio Empresa"), cboMunicipioEmpresa},
        {vexadat::MensajeMunicipioFueraDeProvincia(LugaresConfiguracion[0].etiqueta), cboMunicipioFactoria},
        {vexadat::MensajeMunicipioFueraDeProvincia(LugaresConfiguracion[1].etiqueta), cboMunicipioEmpresa},
    };
    // Only noted while Atender runs. The question is asked once it has returned, and reading the
    // row again has an Atender of its own.
    bool cambiadaPorOtro = false;
    Atender(
        NombreVentana, "cmdModificar_Click",
        [&] {
            if (!TomarValores(nueva)) return;
            // This inner handler picks out one error number, the row changed by another
            // workstation. Other errors go on to Atender, which has the table of boxes.
            try {
                // Called with its own transaction. `nueva` goes in as the values to write and
                // comes back as the row read after the write, with the new user and date stamps;
                // leida_ needs those stamps to match at the next save.
                ActualizarConfiguracion(true, nueva, leida_);
            } catch (const vb::ErrorVB& e) {
                if (e.numero != vexadat::ErrorFilaCambiada) throw;
                cambiadaPorOtro = true;  // its transaction is already rolled back
                return;
            }
            escrita = true;
        },
        nullptr, cajas);
    if (cambiadaPorOtro) LeerDeNuevoSiSeQuiere();
    if (!escrita) return;
    // The window stays open on what was stored, and saves again whatever is changed next.
    leida_ = nueva;
    // Moved last, after leida_ has been copied from it; the contents of `nueva` must not be relied
    // on from here on.
    ColConfiguracion = std::move(nueva);
    // A CIF/NIF stored for the first time by this save locks its box at once, by the same rule as
    // in Rellenar, without waiting for the window to be opened again.
    txtCifNifEmpresa->setEnabled(vb::Trim(Valor(ColConfiguracion, "Cif_Nif_Empresa")).empty());
    if (!txtCifNifEmpresa->isEnabled()) txtCifNifEmpresa->setToolTip({});
    // The boxes now count as saved, so closing the window does not ask about them.
    SinCambios();
    ventanas::Avisar(TextoConfiguracionGuardada, ventanas::vbInformation);
}

void frmMantenimientoConfiguracion::LeerDeNuevoSiSeQuiere() {
    // Asked with no transaction open; "No", the default as in every question that would drop what was
    // typed, keeps it, and it meets the same refusal until the row is read again.
    if (ventanas::Avisar(TextoConfiguracionCambiadaPorOtroPuesto,
                         ventanas::vbYesNo | ventanas::vbQuestion | ventanas::vbDefaultButton2) !=
        ventanas::vbYes)
        return;
    // Replacing leida_ is what lets the next save through: with the old copy, MismaFila would find
    // the same difference and refuse again. A failed read leaves leida_ and the typed values
    // alone.
    Atender(NombreVentana, "cmdModificar_Click", [this] {
        if (LeerConfiguracionVEXADesmotadora()) {
            leida_ = ColConfiguracion;
            Rellenar();
            // Comes after the boxes are filled, so that the values just read are the starting
            // point for the question on leaving.
            SinCambios();
        }
    });
}

std::string frmMantenimientoConfiguracion::PreguntaAlSalir() const {
    return "Los datos de la configuración no guardados se perderán. ¿Desea cerrar la ventana?";
}

// Works on column values and touches no box, so it can check a collection built elsewhere. The
// required values are checked in memory first; the municipality test at the end queries the
// database and needs ConexionBD open.
bool frmMantenimientoConfiguracion::ValidarConfiguracion(const vb::Coleccion& c, std::string& mensaje) {
    const auto vacio = [&c](std::string_view clave) {
        const vb::Variant v = c.Obtener(clave);
        return v.esNull() || vb::Texto(v).empty();
    };
    // Used for two columns where only Null is a missing answer; a stored "no" is a valid one.
    const auto nulo = [&c](std::string_view clave) { return c.Obtener(clave).esNull(); };
    struct Regla {
        bool falla;
        const char* texto;
    };
    // All the conditions are worked out while the table is built, before the first failure is
    // looked for, so each must stand up to missing values on its own. That is why the CIF/NIF rule
    // tests for an empty value before validating it. The order of the entries decides which
    // message is given when several values are missing.
    const Regla reglas[] = {
        {vacio("Campaña"), "Falta dato requerido: Campaña."},
        {vacio("Codigo_Factoria"), "Falta dato requerido: Código Factoría."},
        {vacio("Denominacion_Factoria"), "Falta dato requerido: Denominación Factoría."},
        {vacio("Cif_Nif_Empresa"), "Falta dato requerido: C.I.F./N.I.F. Empresa."},
        {!vacio("Cif_Nif_Empresa") && !ValidarCifNif(Valor(c, "Cif_Nif_Empresa"), false),
         "Error en dato requerido: C.I.F./N.I.F. Empresa."},
        {vacio("Nombre_Empresa"), "Falta dato requerido: Nombre Empresa."},
        {vacio("E_Mail_Paquetes"), "Falta dato requerido: E-Mail Paquetes."},
        {vexadat::LlevaBlancos(Valor(c, "E_Mail_Paquetes")), TextoCorreoConBlancos},
        {vacio("Directorio_FicherosIMPEXP"), "Falta dato requerido: Directorio Ficheros Imp/Exp."},
        {nulo("Trabajar_Con_Brutos_En_Balas"), "Falta dato requerido: Trabajar con Pesos Brutos en Balas."},
        {nulo("Envio_E_Mail_Automatico"), "Falta dato requerido: Trabajar con E_Mail Automatico."},
        {vacio("Codigo_Provincia"), "Falta dato requerido: Código Provincia."},
        {vacio("Codigo_Ine_Municipio"), "Falta dato requerido: Código Municipio."},
        {vacio("Codigo_Provincia_Empresa"), "Falta dato requerido: Código Provincia Empresa."},
        {vacio("Codigo_Ine_Municipio_Empresa"), "Falta dato requerido: Código Municipio Empresa."},
    };
    for (const Regla& r : reglas)
        if (r.falla) {
            mensaje = r.texto;
            return false;
        }
    // Each place's municipality is one of its province's, read under the save's lock.
    for (const auto& [provincia, municipio, etiqueta] : LugaresConfiguracion) {
        // Reached with both codes present, since the rules above refuse an empty one. An empty
        // result means the municipality belongs to the province, so `mensaje` is empty when the
        // function returns true.
        mensaje = vexadat::MunicipioFueraDeProvincia(*ConexionBD, Valor(c, provincia), Valor(c, municipio),
                                                     etiqueta);
        if (!mensaje.empty()) return false;
    }
    return true;
}

// The order is what protects the row: start the transaction, compare with `leida`, validate,
// stamp, write, read back, commit. With Transaccion false no transaction is begun, committed or
// rolled back here, and the caller must hold one for the comparison and the write to belong
// together.
void frmMantenimientoConfiguracion::ActualizarConfiguracion(bool Transaccion, vb::Coleccion& col,
                                                            const vb::Coleccion& leida) {
    ado::Connection& c = *ConexionBD;
    if (Transaccion) c.BeginTrans();
    try {
        // The row as stored now, read the way the window read it, under the write lock: any column
        // another workstation changed since counts, whatever its stamp says (two saves can share a second).
        vb::Coleccion guardada;
        if (!LeerConfiguracion(c, guardada, "Actualizar"))
            throw vb::ErrorVB(-9000, "Actualizar", "La fila que se intenta actualizar ha sido borrada.");
        // The loop below rewrites nearly the whole row, not just the columns edited. If
        // workstation A changed a percentage after B opened the window, B's save would put the old
        // percentage back; this comparison refuses it first. It comes before the validation, so an
        // outdated window is told so before anything else.
        if (!MismaFila(guardada, leida))
            throw vb::ErrorVB(-9001, "Actualizar", "Otro usuario ha realizado cambios en esta fila.");
        ado::Recordset rs;
        rs.Open("SELECT * FROM Configuracion_VEXA_Desmotadora", c, ado::adOpenKeyset, ado::adLockOptimistic);
        // Both ends true at once is how a recordset without rows shows itself. The write below
        // needs a current row.
        if (rs.Eof() && rs.Bof())
            throw vb::ErrorVB(-9000, "Actualizar", "La fila que se intenta actualizar ha sido borrada.");
        std::string mensaje;
        if (!ValidarConfiguracion(col, mensaje)) throw vb::ErrorVB(-9900, "Actualizar", mensaje);
        // Checks the values against the fields of the open recordset, before any field is
        // assigned. An empty answer means they can be stored; otherwise it is the reason to show.
        mensaje =
            vexadat::MotivoTextosNoGuardables(rs, [&col](const std::string& c) { return col.Obtener(c); });
        if (!mensaje.empty()) throw vb::ErrorVB(-9900, "Actualizar", mensaje);
        // Stamped after the checks, replacing the values that came with the row as read. With no
        // user object the stamp is 0.
        col.Asignar("Usuario", vb::Variant(std::int32_t(oUsuarios ? oUsuarios->UsuarioClase() : 0)));
        // In this format "nn" stands for minutes, because "mm" is the month.
        col.Asignar("Fecha_Modificacion",
                    vb::Variant(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy hh:nn:ss")));
        // Goes by the table's fields, so every column gets its value from `col`; this is why `col`
        // has to be a complete row and not just the edited values.
        for (long i = 0; i < rs.FieldCount(); ++i) {
            ado::Field campo = rs.Fields(i);
            const std::string nombre = campo.Name();
            // The columns that identify the row are left as stored, whatever `col` holds for them.
            if (vb::MismoNombre(nombre, "Codigo_Factoria") || vb::MismoNombre(nombre, "Campaña") ||
                vb::MismoNombre(nombre, "Id"))
                continue;
            const vb::Variant valor = col.Obtener(nombre);
            // The values come as text, numbers or switches, so each is converted according to its
            // column's type. The modification stamp, built above as text, is turned into a date
            // here if its column is one.
            if (EsCampoNumerico(campo.Type()))
                campo.Value(ValorNumerico(valor));
            else if (EsCampoFecha(campo.Type()))
                campo.Value(ValorFecha(valor));
            else
                campo.Value(valor);
        }
        rs.Update();
        rs.Close();
        // The row as written, read as the window reads it: what the next save compares with.
        LeerConfiguracion(c, col, "Actualizar");
        // The row was read back before this point, so `col` holds this save's values and not those
        // of someone who writes right after the commit.
        if (Transaccion) c.CommitTrans();
    } catch (const vb::ErrorVB& e) {
        // Undone before the error goes on, so no message is shown while the transaction is open.
        // The number is kept as raised because cmdModificar_Click recognises the changed row by
        // it; the source is set to "Actualizar".
        if (Transaccion) c.RollbackTrans();
        throw vb::ErrorVB(e.numero, "Actualizar", e.descripcion);
    }
}

}  // namespace vexa
