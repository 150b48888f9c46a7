/*
 * Lists the print settings in a grid and lets one row at a time be viewed or changed in a frame
 * that takes the list's place. The constructor describes the list to MarcoLista, which reads its
 * rows through the shared object oConfiguracionImpresos. Viewing and modifying read the current
 * row again by Id into that same object, and accepting writes the boxes into it, stores it and
 * then patches the grid row. The record loaded when the modify frame opens must therefore still be
 * in the object when Accept is pressed. MostrarMarco swaps between list and frames, a null frame
 * meaning the list.
 */
#include "administracion/frmConfiguracionImpresion.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolBar>

#include "administracion/basAdministracion.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmConfiguracionImpresion";

}  // namespace

frmConfiguracionImpresion::frmConfiguracionImpresion(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaConfiguracionImpresion";
    // cmdAceptar_Click finds the cells it patches through the names "NumeroCopias",
    // "Previsualizacion" and "DialogoImpresion", so renaming one of them here needs the same
    // change there.
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"NumeroDocumento", "Número Documento", 0, vb::Tipo::String, {"Numero_Documento"}},
        // Sorting by the name orders by the print number behind it.
        {"Documento",
         "Documento",
         6300,
         vb::Tipo::String,
         {"Numero_Documento"},
         {"Numero_Documento"},
         [](const CamposFila& c) { return vb::Variant(DescripcionDocumento(vb::Texto(c[0]))); },
         true},
        {"NumeroCopias", "Número Copias", 1400, vb::Tipo::Long, {"Numero_Copias"}, {"Numero_Copias"}},
        {"Previsualizacion",
         "Previsualización",
         1400,
         vb::Tipo::Boolean,
         {"Previsualizar"},
         {"Previsualizar"}},
        {"DialogoImpresion",
         "Diálogo Impresión",
         1400,
         vb::Tipo::Boolean,
         {"Dialogo_Impresion"},
         {"Dialogo_Impresion"}},
    };
    // ConAcciones ties three buttons by name to this window's methods; the other names in the list
    // get no action here.
    d.botones = ConAcciones(
        BotonesEstandar({"Atras", "Refrescar", "Buscar", "Ver", "Modificar", "OrdenAscendente",
                         "OrdenDescendente", "PrimeraFila", "FilaAnterior", "FilaSiguiente", "UltimaFila"}),
        {{"Atras", [this] { Unload(); }}, {"Ver", [this] { AccionVer(); }}, {"Modificar", [this] {
                                                                                 AccionModificar();
                                                                             }}});
    d.desde = [] { return std::string("FROM Configuracion_Impresos"); };
    d.leer = [](const std::string& sql) { return oConfiguracionImpresos->LeerLista(sql); };
    // The order, like the search below, is handed over by address: list and Recordado share one
    // value, and this class keeps no copy.
    d.orden = &Recordado.ordenImpresion;
    d.ordenPorDefecto = " ORDER BY Numero_Documento";
    d.busqueda = &Recordado.busquedaImpresion;
    lista_ = std::make_unique<MarcoLista>(grdIMpresion, tlbImpresion, std::move(d));

    CampoEdicion(
        txtNumeroCopias, [this] { return chkPrevisualizacion; }, true, false);
    // Enter leads from the copies box through both check boxes to Accept, in the order the frame
    // is filled in.
    ventanas::EnterPasaA(chkPrevisualizacion, chkDialogoImpresion);
    ventanas::EnterPasaA(chkDialogoImpresion, cmdAceptar);
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    ventanas::AlHacerClic(cmdCerrar, [this] { cmdCerrar_Click(); });
    fraVerDocumento->hide();
    fraModificarDocumento->hide();
}

frmConfiguracionImpresion::~frmConfiguracionImpresion() = default;

// The right is tested before anything is read; without it the window unloads and the list stays
// unloaded.
void frmConfiguracionImpresion::Form_Load() {
    if (!ComprobarDerecho(Derecho::Configuracion)) {
        Unload();
        return;
    }
    ventanas::UI().IndicarOcupado(true);
    CargarRejillaConfiguracionImpresion();
    ventanas::UI().IndicarOcupado(false);
}

bool frmConfiguracionImpresion::CargarRejillaConfiguracionImpresion() {
    // The current Id is read before the load replaces the rows, so the load knows which record was
    // current.
    return lista_->Cargar(lista_->IdActual());
}

// Three states come out of one argument: the view frame, the modify frame, or null for the list.
// At most one frame is visible, and the list is shown just when neither is.
void frmConfiguracionImpresion::MostrarMarco(QWidget* marco) {
    fraVerDocumento->setVisible(marco == fraVerDocumento);
    fraModificarDocumento->setVisible(marco == fraModificarDocumento);
    lista_->MostrarLista(marco == nullptr);
    // Esc is the open frame's way back; the list gives it back to "Atras".
    if (marco) FijarBotonCancelar(marco == fraVerDocumento ? cmdCerrar : cmdCancelar);
}

// True means the current row is now in oConfiguracionImpresos, ready for the caller to copy into
// its boxes.
bool frmConfiguracionImpresion::LeerActual(const char* procedimiento) {
    bool hallada = false;
    const bool bien = Atender(NombreVentana, procedimiento, [&] {
        hallada = oConfiguracionImpresos->LeerFila("Id = " + IdSql(lista_->IdActual()));
    });
    // A failed read also leaves hallada false; without this exit it would be told as a missing row
    // too.
    if (!bien) return false;
    if (!hallada) MostrarMensaje(264);
    return hallada;
}

void frmConfiguracionImpresion::AccionVer() {
    if (!LeerActual("AccionVer")) return;
    ventanas::PonerTexto(txtDocumentoV, DescripcionDocumento(oConfiguracionImpresos->NumeroDocumento()));
    ventanas::PonerTexto(txtNumeroCopiasV, std::to_string(oConfiguracionImpresos->NumeroCopias()));
    chkPrevisualizacionV->setChecked(oConfiguracionImpresos->Previsualizar());
    chkDialogoImpresionV->setChecked(oConfiguracionImpresos->DialogoImpresion());
    MostrarMarco(fraVerDocumento);
}

void frmConfiguracionImpresion::AccionModificar() {
    // The || stops at a refused right, so the shared record is not replaced in that case.
    if (!ComprobarDerecho(Derecho::Configuracion) || !LeerActual("AccionModificar")) return;
    ventanas::PonerTexto(txtDocumento, DescripcionDocumento(oConfiguracionImpresos->NumeroDocumento()));
    ventanas::PonerTexto(txtNumeroCopias, std::to_string(oConfiguracionImpresos->NumeroCopias()));
    chkPrevisualizacion->setChecked(oConfiguracionImpresos->Previsualizar());
    chkDialogoImpresion->setChecked(oConfiguracionImpresos->DialogoImpresion());
    MostrarMarco(fraModificarDocumento);
    // Comes after the boxes are filled, so that the stored values do not count as the user's
    // changes.
    SinCambios();
    txtNumeroCopias->setFocus();
}

void frmConfiguracionImpresion::cmdAceptar_Click() {
    if (!ComprobarDerecho(Derecho::Configuracion)) return;
    // A document set to no copies would never come out, with nothing to say so; the column holds
    // no more than a 16-bit count.
    const std::optional<double> copias =
        ventanas::LeerNumero(txtNumeroCopias, "Número de Copias", ReglaCopias);
    if (!copias) return;
    const bool bien = Atender(NombreVentana, "cmdAceptar_Click", [&] {
        // The cast loses nothing: ReglaCopias lets through whole numbers from 1 to 32767, and
        // 32767 is the greatest a 16-bit integer holds.
        oConfiguracionImpresos->NumeroCopias(static_cast<std::int16_t>(*copias));
        oConfiguracionImpresos->DialogoImpresion(chkDialogoImpresion->isChecked());
        oConfiguracionImpresos->Previsualizar(chkPrevisualizacion->isChecked());
        oConfiguracionImpresos->Actualizar(true);
    });
    // After a failure the frame stays open with what was typed, and the user can try again or
    // cancel.
    if (!bien) {
        txtNumeroCopias->setFocus();
        return;
    }
    // The saved row is patched in place instead of reading the list again. A negative index means
    // the Id is not in the grid; the record is stored all the same and there is no cell to patch.
    const int f = lista_->FilaDeId(oConfiguracionImpresos->Id());
    if (f >= 0) {
        // Widened to 32 bits because the column is declared as vb::Tipo::Long.
        grdIMpresion->Valor(f, grdIMpresion->ColumnaPorNombre("NumeroCopias"),
                            vb::Variant(std::int32_t(oConfiguracionImpresos->NumeroCopias())));
        grdIMpresion->Valor(f, grdIMpresion->ColumnaPorNombre("Previsualizacion"),
                            vb::Variant(oConfiguracionImpresos->Previsualizar()));
        grdIMpresion->Valor(f, grdIMpresion->ColumnaPorNombre("DialogoImpresion"),
                            vb::Variant(oConfiguracionImpresos->DialogoImpresion()));
    }
    MostrarMarco(nullptr);
}

void frmConfiguracionImpresion::cmdCancelar_Click() {
    if (!DescartarCambios()) return;
    MostrarMarco(nullptr);
}

std::string frmConfiguracionImpresion::PreguntaAlSalir() const {
    // isHidden tells whether the frame itself was hidden, whatever the state of the window around
    // it. With the list or the view frame showing, the mode passed is empty.
    return PreguntaEdicion(fraModificarDocumento->isHidden() ? "" : ModoModificar,
                           "de la Configuración de Impresión");
}

void frmConfiguracionImpresion::cmdCerrar_Click() {
    MostrarMarco(nullptr);
}

}  // namespace vexa
