/*
 * Fills combo boxes from fixed texts or from reference-table rows, and turns a chosen or typed
 * item back into its code. For most of the table lists a reader runs its query through Leer and
 * returns rows with the code in column 0 and the name in column 1, and a filler empties the combo
 * and builds the item texts from them. The column order of each SELECT, the column numbers the
 * fillers pass and the bracketed item format depend on one another, because CodigoDeCombo and
 * MunicipioDeSuProvincia work on the finished text. The queries run on the shared connection, or
 * through the shared table objects for grades and the centre check, so these must be set up before
 * the call.
 */
#include "shell/basCombos.h"

#include <QComboBox>
#include <initializer_list>
#include <string>

#include "ado/Literales.h"
#include "ado/ado.h"
#include "datos/basFunciones.h"
#include "shell/Globales.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

void Llenar(QComboBox* combo, std::initializer_list<std::string_view> elementos) {
    ventanas::VaciarCombo(combo);
    for (std::string_view e : elementos) ventanas::AnadirElemento(combo, e);
}

// Opens the query forward-only and read-only on the shared connection and applies the list rule; a
// failure keeps its number and description and names the reader as its source.
vexadat::Lista Leer(std::string_view sentencia, const char* fuente) {
    try {
        ado::Recordset rs;
        rs.Open(sentencia, *ConexionBD, ado::adOpenForwardOnly, ado::adLockReadOnly);
        return vexadat::ConvertirAListaYCerrar(rs);
    } catch (const vb::ErrorVB& e) {
        // Only ErrorVB is relabelled; another kind of exception passes through unchanged.
        throw vb::ErrorVB(e.numero, fuente, e.descripcion);
    }
}

// One item per row: the column `primera`, " - (", the column `segunda` and ")"; a Null column is
// written empty.
void LlenarConCodigo(QComboBox* combo, const vexadat::Lista& lista, std::size_t primera,
                     std::size_t segunda) {
    // No rows means nothing is added. The combo is not emptied here, so the caller must have done
    // it first.
    if (!lista) return;
    for (std::size_t f = 0; f < lista->Filas(); ++f)
        ventanas::AnadirElemento(
            combo, vb::Texto((*lista)(primera, f)) + " - (" + vb::Texto((*lista)(segunda, f)) + ")");
}

// One item per row: the text of the first column.
void LlenarSimple(QComboBox* combo, const vexadat::Lista& lista) {
    if (!lista) return;
    for (std::size_t f = 0; f < lista->Filas(); ++f)
        ventanas::AnadirElemento(combo, vb::Texto((*lista)(0, f)));
}

}  // namespace

// ---------------------------------------------------------------- fixed lists

std::string CodigoDeCombo(const QComboBox* combo, long n) {
    // Counts back from the end, so the name may have any length: "SEVILLA - (41)" has 14
    // characters, and with n = 2 the cut starts at character 12 and gives "41". The closing
    // bracket is the one character skipped.
    const std::string texto = ventanas::Texto(combo->currentText());
    const long largo = vb::Len(texto);
    // Keeps the start position, which counts from 1, from falling to 0 or below.
    if (largo < n + 1) return {};
    return vb::Mid(texto, largo - n, n);
}

void CargarComboTiposBalaPropios(QComboBox* combo) {
    Llenar(combo, {"FIBRA - PRODUCCION PROPIA", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION PROPIA",
                   "RESTOS MUESTRAS"});
}

// The three own-production texts of CargarComboTiposBalaPropios recur here letter for letter but
// at other positions ("RESTOS MUESTRAS" is index 2 there and 6 here), so the two lists can be
// matched by text, not by index.
void CargarComboTiposBala(QComboBox* combo) {
    Llenar(combo, {"FIBRA - PRODUCCION PROPIA", "FIBRA - PRODUCCION UE", "FIBRA - PRODUCCION FUERA UE",
                   "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION PROPIA",
                   "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION UE",
                   "FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION FUERA UE", "RESTOS MUESTRAS"});
}

void CargarComboEntradaSalida(QComboBox* combo) {
    Llenar(combo, {"ENTRADA", "SALIDA"});
}

void CargarComboTiposProducto(QComboBox* combo) {
    Llenar(combo,
           {"ACEITES", "BORRAS", "FIBRA", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS", "LINTERS", "SEMILLAS"});
}

void CargarComboOperaciones(QComboBox* combo) {
    Llenar(combo, {"ENTRADA", "MENOS ENTRADA", "MENOS SALIDA", "SALIDA"});
}

// "PRODUCCIÓN" has its accent here and not in the bale types, so the texts of the two lists cannot
// be compared directly.
void CargarComboOrigenProduccion(QComboBox* combo) {
    Llenar(combo, {"PRODUCCIÓN PROPIA", "ORIGEN COMUNITARIO", "ORIGEN EXTRACOMUNITARIO"});
}

void CargarComboConceptos(QComboBox* combo) {
    Llenar(combo, {"ASIENTO DE REGULARIZACIÓN", "COMPRA", "VENTA", "..."});
}

void CargarComboSistemaDesmotado(QComboBox* combo) {
    Llenar(combo, {"RODILLO", "SIERRA"});
}

// ---------------------------------------------------------------- readers

vexadat::Lista LeerProvincias() {
    return Leer("SELECT Codigo_Provincia, Descripcion FROM Provincias ORDER BY Descripcion",
                "LeerProvincias");
}

vexadat::Lista LeerMunicipios(std::string_view codigoProvincia) {
    return Leer("SELECT Codigo_INE_Municipio, Descripcion FROM Municipios_INE WHERE Codigo_Provincia=" +
                    ado::SqlTexto(codigoProvincia) + " ORDER BY Codigo_INE_Municipio",
                "LeerMunicipios");
}

vexadat::Lista LeerComunidades() {
    return Leer("SELECT Codigo_Comunidad, Descripcion FROM Comunidades_Autonomas ORDER BY Descripcion",
                "LeerComunidades");
}

vexadat::Lista LeerFactoriasAlmacenes(std::string_view tipo) {
    return Leer("SELECT Codigo_Factoria_Almacen , Denominacion FROM Factoria_Almacen WHERE F_A = " +
                    ado::SqlTexto(tipo) + " ORDER BY Codigo_Factoria_Almacen",
                "LeerFactoriasAlmacenes");
}

vexadat::Lista LeerAlmacenes() {
    return Leer(
        "SELECT Codigo_Almacen, Denominacion_Almacen FROM Configuracion_Almacenes ORDER BY Codigo_Almacen",
        "LeerAlmacenes");
}

vexadat::Lista LeerContratos(std::string_view cifNif) {
    // Both dates as eight digits year-month-day, so the texts compare as the dates do.
    const std::string hoy = vb::Format(vb::Variant(vb::Now()), "YYYYMMDD");
    // Year first is what makes the text comparison work: "20161205" sorts before "20170201",
    // whereas day first would put "05/12/2016" after "01/02/2017".
    return Leer("SELECT Contrato FROM ContratosTerceros where CifNif = " + ado::SqlTexto(cifNif) +
                    " AND Format(Fecha_Contrato,'YYYYMMDD') <= " + ado::SqlTexto(std::string_view(hoy)) +
                    " ORDER BY Contrato",
                "LeerContratos");
}

// ---------------------------------------------------------------- reference lists

// The readers give the code first; the items show the name first, except the reception centres'.
void CargarComboProvincias(QComboBox* combo) {
    ventanas::VaciarCombo(combo);
    LlenarConCodigo(combo, LeerProvincias(), 1, 0);
}

// Reads the province's municipalities again from the database instead of trusting the items in the
// combo, which may belong to another province.
bool MunicipioDeSuProvincia(const QComboBox* provincia, QComboBox* municipio, std::string_view campo) {
    const std::string texto = ventanas::Texto(municipio->currentText());
    if (vb::Trim(texto).empty()) return true;
    // Relies on province codes of two characters. With no province text the code is empty, no list
    // is read and a filled-in municipality is refused.
    const std::string codigo = CodigoDeCombo(provincia, 2);
    // The text rebuilt here must stay identical to what LlenarConCodigo writes for municipalities.
    // The comparison is exact, so a typed name with other capitals or without its code is refused.
    if (!codigo.empty())
        if (const vexadat::Lista l = LeerMunicipios(codigo))
            for (std::size_t f = 0; f < l->Filas(); ++f)
                if (vb::Texto((*l)(1, f)) + " - (" + vb::Texto((*l)(0, f)) + ")" == texto) return true;
    ventanas::RechazarCampo(municipio, vexadat::MensajeMunicipioFueraDeProvincia(campo));
    return false;
}

void CargarComboMunicipios(QComboBox* combo, std::string_view codigoProvincia) {
    // Emptied before the query runs, so a failed read leaves no municipalities of the previous
    // province on offer.
    ventanas::VaciarCombo(combo);
    LlenarConCodigo(combo, LeerMunicipios(codigoProvincia), 1, 0);
}

void CargarComboComunidades(QComboBox* combo) {
    ventanas::VaciarCombo(combo);
    LlenarConCodigo(combo, LeerComunidades(), 1, 0);
}

namespace {
// The role under which a centre item keeps its code: the item's text is for reading, not for cutting.
constexpr int RolCodigoAlmacen = Qt::UserRole + 1;
}  // namespace

void CargarComboAlmacenes(QComboBox* combo) {
    ventanas::VaciarCombo(combo);
    const vexadat::Lista almacenes = LeerAlmacenes();
    // Columns are swapped against the other bracketed lists: the code comes first. CodigoDeCombo
    // would therefore cut the name, giving "TE" for "01 - (NORTE)" with n = 2, which is why the
    // code is attached to the item below.
    LlenarConCodigo(combo, almacenes, 0, 1);
    if (!almacenes) return;
    // Item f belongs to row f because the combo was emptied first and received one item per row in
    // order. Adding a heading item or sorting the combo would attach codes to the wrong centres.
    for (std::size_t f = 0; f < almacenes->Filas() && static_cast<int>(f) < combo->count(); ++f)
        combo->setItemData(static_cast<int>(f), ventanas::QTexto(vb::Texto((*almacenes)(0, f))),
                           RolCodigoAlmacen);
}

std::string CodigoAlmacenElegido(const QComboBox* combo) {
    const int i = combo->currentIndex();
    // With nothing selected the index is -1. An item without the attached code also gives the
    // empty text.
    if (i < 0) return {};
    return ventanas::Texto(combo->itemData(i, RolCodigoAlmacen).toString());
}

void CargarFactoriasAlmacenesEnCombo(QComboBox* combo, std::string_view tipo) {
    ventanas::VaciarCombo(combo);
    const vexadat::Lista l = LeerFactoriasAlmacenes(tipo);
    if (!l) return;
    // These items have no brackets and end in the name, so CodigoDeCombo does not fit them; the
    // code is at the start.
    for (std::size_t f = 0; f < l->Filas(); ++f)
        ventanas::AnadirElemento(combo, vb::Texto((*l)(0, f)) + " - " + vb::Texto((*l)(1, f)));
    // Reached only when there are rows, so an empty list stays without a selection.
    combo->setCurrentIndex(0);
}

void CargarComboContratos(QComboBox* combo, std::string_view cifNif) {
    ventanas::VaciarCombo(combo);
    LlenarSimple(combo, LeerContratos(cifNif));
}

void CargarComboGrados(QComboBox* combo) {
    ventanas::VaciarCombo(combo);
    // An empty grade table leaves the list empty, as every other filler does.
    LlenarSimple(combo, oGradoLotes->LeerLista("SELECT Grado FROM Grado_Lotes ORDER BY Grado"));
}

// Only whether a row came back matters; the values and their order are discarded. The code is
// compared as text, so just the exact "00" is left out and a code stored as "0" would count as a
// centre.
bool ExistenAlmacenes() {
    // Kept prepared: every delivery save asks it.
    return oConfiguracionAlmacenes
        ->LeerLista(
            "SELECT Val(Codigo_Almacen) FROM Configuracion_Almacenes WHERE Codigo_Almacen <> '00'"
            " ORDER BY Codigo_Almacen DESC",
            {})
        .has_value();
}

}  // namespace vexa
