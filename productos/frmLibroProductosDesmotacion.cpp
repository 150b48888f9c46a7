/*
 * Drives one window in two states, a grid of the book's sheets and a frame holding a single sheet,
 * either being added or shown read-only. The constructor describes the grid's columns, buttons and
 * data source to a MarcoLista, whose buttons call back into the Accion methods. Adding goes from
 * an empty editor through a preview to CrearHojaLibro, then back to the grid on the new sheet.
 * Viewing loads the sheet into the shared oLibroProductosDesmotacion and fills the same boxes,
 * disabled. The frame's title and its two inner frames hold the current state, so they must be
 * switched together.
 */
#include "productos/frmLibroProductosDesmotacion.h"

#include <QToolBar>

#include "productos/basBorrarHojaLibro.h"
#include "productos/basContabilidadProductos.h"
#include "shell/Globales.h"
#include "shell/basCodigosSeguridadImpresos.h"
#include "shell/basCombos.h"
#include "shell/basDerechos.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTerceroRecordado.h"
#include "shell/basTraductores.h"
#include "shell/frmError.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

using ventanas::PonerTexto;
using ventanas::Texto;

namespace {

constexpr const char* NombreVentana = "frmLibroProductosDesmotacion";
// EnVista recognises the read-only state by a title that begins with "Ver", so this text must keep
// that beginning and CaptionAnadir must not have it.
constexpr const char* CaptionVer = "Ver Hoja";
constexpr const char* CaptionAnadir = " Añadir Hoja ";

// Groups the thousands and shows no decimals; the final 0 of the pattern makes an empty total
// appear as 0 rather than as a blank. The preview uses it for bale counts as well as for weights.
vb::Variant Kilos(const vb::Variant& v) {
    return vb::Variant(vb::Format(v, "###,##0"));
}

std::string Numero(std::int32_t v) {
    return std::to_string(v);
}

}  // namespace

// Everything the list needs is put into d first, because d is moved into the MarcoLista and can't
// be added to afterwards. The callbacks capture this, so they are valid only while the window
// exists.
frmLibroProductosDesmotacion::frmLibroProductosDesmotacion(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaLibroProductosDesmotacion";
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"NumeroHoja", "Nº Hoja", 900, vb::Tipo::String, {"Numero_Hoja"}, {"Numero_Hoja"}},
        {"Fecha", "Fecha", 1200, vb::Tipo::Date, {"Fecha"}, {"Fecha"}, FormatoCampo("dd/mm/yyyy")},
        {"Producto",
         "Producto",
         3000,
         vb::Tipo::String,
         {"Tipo_Producto"},
         {"Tipo_Producto"},
         [](const CamposFila& c) { return vb::Variant(DescripcionTipoProducto(vb::Texto(c[0]))); },
         true},
        {"Salidas",
         "Salidas",
         1200,
         vb::Tipo::String,
         {"Total_Hoja_Salidas"},
         {"Total_Hoja_Salidas"},
         [](const CamposFila& c) { return Kilos(c[0]); }},
        {"Entradas",
         "Entradas",
         1200,
         vb::Tipo::String,
         {"Total_Hoja_Entradas"},
         {"Total_Hoja_Entradas"},
         [](const CamposFila& c) { return Kilos(c[0]); }},
        // Shows the closing stock; sorts by the stored opening stock.
        {"Existencias",
         "Existencias",
         1200,
         vb::Tipo::String,
         {"Existencias", "Total_Hoja_Entradas", "Total_Hoja_Salidas"},
         {"Existencias"},
         [](const CamposFila& c) {
             // The indexes follow the order of the three field names above: opening stock,
             // entries, exits. An opening stock of 1000 with 500 in and 300 out shows 1200.
             // Changing the order of the names without changing the indexes would give a wrong
             // figure.
             return Kilos(vb::Variant(vb::CLng(c[0]) + vb::CLng(c[1]) - vb::CLng(c[2])));
         }},
    };
    d.botones = BotonesMantenimiento({.atras = [this] { Unload(); },
                                      .ver = [this] { AccionVer(); },
                                      .anadir = [this] { AccionAñadir(); },
                                      .modificar = [] {},
                                      .borrar = [this] { AccionBorrar(); },
                                      .imprimir = [this] { AccionImprimir(); }});
    d.desde = [] { return std::string("FROM Libro_Productos_Desmotacion"); };
    d.leer = [](const std::string& sql) { return oLibroProductosDesmotacion->LeerLista(sql); };
    // The list receives the addresses of the shared Recordado fields, here for the order and below
    // for the search, not copies of their values.
    d.orden = &Recordado.ordenLibroProductos;
    d.ordenPorDefecto = " ORDER BY Numero_Hoja";
    d.busqueda = &Recordado.busquedaLibroProductos;
    lista_ = std::make_unique<MarcoLista>(grdLibroProductosDesmotacion, tlbLibroProductosDesmotacion,
                                          std::move(d));
    // Sheets are never modified.
    lista_->Bloquear("Modificar");

    CargarComboTiposProducto(cboTipoProducto);
    // The signal activated comes only from a choice made by the user. The setCurrentIndex calls in
    // AccionAñadir and AccionVer therefore don't start the preview.
    connect(cboTipoProducto, qOverload<int>(&QComboBox::activated), this,
            [this] { cboTipoProducto_Click(); });
    connect(cmdAnadir, &QPushButton::clicked, this, [this] { cmdAñadir_Click(); });
    // Cancelling goes back to the list only if DescartarCambios agrees. The close button below
    // belongs to the read-only view, where there is nothing typed to lose, so it goes straight
    // back.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        if (DescartarCambios()) VolverALista();
    });
    connect(cmdCerrar, &QPushButton::clicked, this, [this] { VolverALista(); });
    connect(cmdSeleccionarPersonalDesmotadora, &QPushButton::clicked, this,
            [this] { cmdSeleccionarPersonalDesmotadora_Click(); });
}

frmLibroProductosDesmotacion::~frmLibroProductosDesmotacion() = default;

void frmLibroProductosDesmotacion::Form_Load() {
    // Without the right nothing is loaded, as the method ends before the grid is filled.
    if (!AbrirConDerecho(*this, Derecho::ContabilidadProductos)) return;
    fraDatosHojaLibro->hide();
    CargarRejillaLibroProductosDesmotacion();
}

bool frmLibroProductosDesmotacion::CargarRejillaLibroProductosDesmotacion() {
    return lista_->Cargar(lista_->IdActual());
}

// A negative row, the default, means the current one. A column name the grid doesn't know gives an
// empty string instead of failing.
std::string frmLibroProductosDesmotacion::Celda(const char* columna, int fila) const {
    const int c = grdLibroProductosDesmotacion->ColumnaPorNombre(columna);
    if (c < 0) return {};
    return fila < 0 ? grdLibroProductosDesmotacion->TextoActual(c)
                    : grdLibroProductosDesmotacion->TextoCelda(fila, c);
}

// A prefix test: rfind from position 0 can match only at the start. The title stays as it was when
// the frame is hidden, so the answer has meaning only while a sheet is open.
bool frmLibroProductosDesmotacion::EnVista() const {
    return Texto(fraDatosHojaLibro->title()).rfind("Ver", 0) == 0;
}

// Asks nothing and drops whatever the boxes hold; a caller with unsaved typing must settle that
// first, as the cancel button does.
void frmLibroProductosDesmotacion::VolverALista() {
    fraDatosHojaLibro->hide();
    lista_->MostrarLista(true);
}

void frmLibroProductosDesmotacion::AccionAñadir() {
    lista_->MostrarLista(false);
    PonerTexto(txtFechaCreacion, vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
    cboTipoProducto->setCurrentIndex(-1);
    for (auto* c : {txtNumeroHoja, txtTotalSalidas, txtTotalEntradas, txtExistencias, txtTotalBalasSalidas,
                    txtTotalBalasEntradas, txtTotalExistenciasBalas, txtCifNif, txtNombreRazonSocial})
        c->clear();
    // AccionVer leaves these disabled, and both states share the same widgets, so they are enabled
    // again for each new sheet.
    for (QWidget* w : std::initializer_list<QWidget*>{txtFechaCreacion, txtCifNif, cboTipoProducto,
                                                      cmdSeleccionarPersonalDesmotadora})
        w->setEnabled(true);
    fraVer->hide();
    fraAnadir->show();
    // Slot 1 holds the party of the last sheet created here, stored by cmdAñadir_Click. With
    // nothing remembered, both boxes stay as cleared above.
    const vexadat::Lista firmante = LeerTerceroRecordado(1);
    if (firmante) {
        PonerTexto(txtCifNif, vb::Texto((*firmante)(1, 0)));
        PonerTexto(txtNombreRazonSocial, vb::Texto((*firmante)(2, 0)));
    }
    fraDatosHojaLibro->setTitle(ventanas::QTexto(CaptionAnadir));
    fraDatosHojaLibro->show();
    FijarBotonCancelar(cmdCancelar);
    // Comes after the date and the signatory are filled in, so that these proposed values don't
    // count as changes made by the user.
    SinCambios();
    // The list that had the focus is hidden: the clerk types on in the first box to fill.
    txtFechaCreacion->setFocus();
}

std::string frmLibroProductosDesmotacion::PreguntaAlSalir() const {
    // Both frames have to be tested: VolverALista hides only the outer one, so fraAnadir can
    // remain unhidden behind the list. In the read-only view fraAnadir is hidden and the mode
    // passed is empty.
    const bool anadiendo = !fraDatosHojaLibro->isHidden() && !fraAnadir->isHidden();
    return PreguntaEdicion(anadiendo ? ModoAnadir : "", "de la Hoja");
}

// Fills the preview of the sheet the chosen product would get. The figures are for display only:
// the save hands CrearHojaLibro the date, product code and CIF/NIF, and none of these totals.
void frmLibroProductosDesmotacion::cboTipoProducto_Click() {
    if (EnVista()) return;
    Atender(NombreVentana, "cboProducto_Click", [&] {
        const std::string codigo = CodigoTipoProducto(Texto(cboTipoProducto->currentText()));
        if (codigo.empty()) return;
        // The number depends on the product alone, so it is shown even when the date can't be
        // read; the totals below need both and are then left as they were.
        PonerTexto(txtNumeroHoja, SiguienteNumeroHoja(codigo));
        const auto fecha = ventanas::FechaTecleada(Texto(txtFechaCreacion));
        if (!fecha) return;
        const PrevisionHoja p = PreverHoja(codigo, *fecha);
        PonerTexto(txtTotalSalidas, vb::Texto(Kilos(vb::Variant(p.dia.salidas))));
        PonerTexto(txtTotalBalasSalidas, vb::Texto(Kilos(vb::Variant(p.dia.balasSalidas))));
        PonerTexto(txtTotalEntradas, vb::Texto(Kilos(vb::Variant(p.dia.entradas))));
        PonerTexto(txtTotalBalasEntradas, vb::Texto(Kilos(vb::Variant(p.dia.balasEntradas))));
        PonerTexto(txtExistencias, vb::Texto(Kilos(vb::Variant(p.existencias))));
        PonerTexto(txtTotalExistenciasBalas, vb::Texto(Kilos(vb::Variant(p.existenciasBalas))));
    });
}

void frmLibroProductosDesmotacion::cmdSeleccionarPersonalDesmotadora_Click() {
    Atender(NombreVentana, "cmdSeleccionarTerceroDesmotadora_Click", [&] {
        const auto elegidos =
            ElegirTerceros(RolTercero::PersonalDesmotadora, false,
                           "Seleccionar Tercero Personal Desmotadora Entrega", ventanas::Texto(txtCifNif));
        // Closing the picker without a choice leaves the party already in the boxes untouched.
        if (!elegidos || elegidos->empty()) return;
        PonerTexto(txtCifNif, elegidos->front().CifNif);
        PonerTexto(txtNombreRazonSocial, elegidos->front().Nombre);
        cmdAnadir->setFocus();
    });
}

// Checks the right, the date, the closed day and the product before anything is created, then
// turns the result of CrearHojaLibro into a message. Each refusal returns with the editor still
// open and its contents kept, so the user can correct and try again.
void frmLibroProductosDesmotacion::cmdAñadir_Click() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
    const auto fecha = ventanas::LeerFecha(txtFechaCreacion, "Fecha Creación");
    if (!fecha) return;
    if (AsientoEnDiaCerrado(*fecha)) {
        ventanas::Avisar(TextoDiaCerrado("acción"), ventanas::vbExclamation);
        return;
    }
    const std::string codigo = CodigoTipoProducto(Texto(cboTipoProducto->currentText()));
    if (codigo.empty()) {
        MostrarMensaje(705);
        cboTipoProducto->setFocus();
        return;
    }
    // The party is looked up by the CIF/NIF in the box, whether picked or typed.
    const std::string cif = vb::UCase(vb::Trim(Texto(txtCifNif)));
    // CrearHojaLibro fills id and aviso by reference; id is what later places the list on the new
    // sheet.
    int resultado = 0;
    double id = 0;
    std::string aviso;
    if (!Atender(NombreVentana, "cmdAceptar_Click",
                 [&] { resultado = CrearHojaLibro(*fecha, codigo, cif, id, &aviso); }))
        return;
    // Zero is success, the negative results handled here have their own texts, and any other value
    // is passed to MostrarMensaje as a message number.
    if (resultado == -2) {
        ventanas::Avisar(aviso, ventanas::vbExclamation);
        txtFechaCreacion->setFocus();
        return;
    }
    if (resultado == -1) {
        ventanas::Avisar(TextoDiaCerrado("acción"), ventanas::vbExclamation);
        return;
    }
    if (resultado == -4) {
        ventanas::Avisar(aviso, ventanas::vbInformation);
        txtFechaCreacion->setFocus();
        return;
    }
    if (resultado != 0) {
        // A refusal for entries on no sheet says its way out after the message.
        MostrarMensaje(static_cast<std::int16_t>(resultado),
                       resultado == 712 || resultado == 713 ? aviso : "");
        (resultado == 501 ? static_cast<QWidget*>(txtCifNif) : txtFechaCreacion)->setFocus();
        return;
    }
    // Done only once the sheet exists, so a refused CIF/NIF is never proposed for the next sheet.
    GuardarTerceroRecordado(1, cif);
    VolverALista();
    lista_->Cargar(id);
}

void frmLibroProductosDesmotacion::AccionVer() {
    Atender(NombreVentana, "AccionVer", [&] {
        // The sheet is read before any widget changes, so when it isn't found the list stays on
        // screen as it was.
        if (!oLibroProductosDesmotacion->LeerPorId(lista_->IdActual())) {
            MostrarMensaje(306);
            return;
        }
        auto& h = *oLibroProductosDesmotacion;
        fraDatosHojaLibro->setTitle(ventanas::QTexto(CaptionVer));
        PonerTexto(txtNumeroHoja, h.NumeroHoja());
        PonerTexto(txtFechaCreacion, vb::Format(vb::Variant(h.Fecha()), "dd/mm/yyyy"));
        // The record stores the opening stock, so the closing one is worked out as in the grid:
        // 1000 opening, 200 in and 350 out show 850. The bales follow the same sum.
        PonerTexto(txtExistencias, Numero(h.Existencias() + h.TotalHojaEntradas() - h.TotalHojaSalidas()));
        PonerTexto(txtTotalExistenciasBalas,
                   Numero(h.ExistenciasBalas() + h.TotalBalasEntradas() - h.TotalBalasSalidas()));
        PonerTexto(txtTotalEntradas, Numero(h.TotalHojaEntradas()));
        PonerTexto(txtTotalSalidas, Numero(h.TotalHojaSalidas()));
        PonerTexto(txtTotalBalasEntradas, Numero(h.TotalBalasEntradas()));
        PonerTexto(txtTotalBalasSalidas, Numero(h.TotalBalasSalidas()));
        const std::string tipo = h.TipoProducto();
        txtCifNif->clear();
        txtNombreRazonSocial->clear();
        // The boxes were cleared first, so a sheet whose party isn't found shows them blank rather
        // than with the party of an earlier sheet.
        if (oTerceros->LeerPorId(h.IdPersonalDesmotadora())) {
            PonerTexto(txtCifNif, oTerceros->CifNif());
            PonerTexto(txtNombreRazonSocial, NombreTercero(true));
        }
        cboTipoProducto->setCurrentIndex(BuscarEnCombo(cboTipoProducto, DescripcionTipoProducto(tipo)));
        for (QWidget* w : std::initializer_list<QWidget*>{txtFechaCreacion, txtCifNif, txtNombreRazonSocial,
                                                          cboTipoProducto, cmdSeleccionarPersonalDesmotadora})
            w->setEnabled(false);
        fraAnadir->hide();
        fraVer->show();
        lista_->MostrarLista(false);
        fraDatosHojaLibro->show();
        FijarBotonCancelar(cmdCerrar);
    });
}

void frmLibroProductosDesmotacion::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::ContabilidadProductos)) return;
    if (MostrarMensaje(303, "1 registro Libro Productos Desmotación.") != RespuestaSi) return;
    const double id = lista_->IdActual();
    int resultado = 0;
    vexadat::CaminoSalida salida;
    ventanas::UI().IndicarOcupado(true);
    const bool hecho = Atender(NombreVentana, "Borrar Hoja Libro Productos Desmotación - AccionBorrar",
                               [&] { resultado = BorrarHojaLibro(id, &salida); });
    // Removed before the outcome is looked at, so a failed deletion doesn't leave the program
    // marked as busy.
    ventanas::UI().IndicarOcupado(false);
    if (!hecho) return;
    // The refusal, then its way.
    const std::string camino = vexadat::TextoSalida(salida);
    // Puts the way out on a second line under the reason, or returns the reason alone when
    // BorrarHojaLibro gave none.
    const auto conCamino = [&](const std::string& razon) {
        return camino.empty() ? razon : razon + "\n" + camino;
    };
    if (resultado == -1) {
        ventanas::Avisar(conCamino(TextoDiaCerrado("baja")), ventanas::vbExclamation);
        return;
    }
    if (resultado == -3) {
        ventanas::Avisar(conCamino("La hoja ya se envió a la Orvania en un paquete: no puede borrarse."),
                         ventanas::vbExclamation);
        return;
    }
    if (resultado != 0) {
        MostrarMensaje(static_cast<std::int16_t>(resultado), camino);
        return;
    }
    // No id is passed, unlike after an addition, because the row that was current no longer
    // exists.
    lista_->Cargar();
}

// Prints the selected rows, or the current row when none is selected, after one confirmation for
// the whole batch.
void frmLibroProductosDesmotacion::AccionImprimir() {
    std::vector<int> filas = lista_->FilasSeleccionadas();
    if (filas.empty() && grdLibroProductosDesmotacion->FilaActual() >= 0)
        filas.push_back(grdLibroProductosDesmotacion->FilaActual());
    if (filas.empty()) return;
    if (MostrarMensaje(302, std::to_string(filas.size()) +
                                " registro(s) de Hojas Libro Productos Desmotación.") != RespuestaSi)
        return;
    // Declared outside the loop so that a single object spans all the documents of this run.
    TandaImpresion tanda;
    for (int fila : filas) {
        const double id = vb::CDbl(vb::Variant(Celda("Id", fila)));
        const std::string producto = Celda("Producto", fila);
        std::shared_ptr<informes::Informe> informe;
        // An error while preparing one sheet ends the batch: the sheets after it aren't printed,
        // while those before it have already gone to ImprimirDocumento.
        if (!Atender(NombreVentana, "AccionImprimir", [&] {
                // Compares the text shown in the grid, which comes from DescripcionTipoProducto,
                // not the product code. If those descriptions change, these two must change too,
                // or fibre sheets would take the Bis layout. Each layout goes with its own
                // security code function.
                if (producto == "FIBRA" || producto == "FIBRA CON ALTO CONTENIDO EN IMPUREZAS")
                    informe =
                        oInformesGlobal->LibroProductosDesmotacion(id, CodigoSeguridadLibroProductos(id));
                else
                    informe = oInformesGlobal->LibroProductosDesmotacionBis(
                        id, CodigoSeguridadLibroProductosBis(id));
            }))
            return;
        ImprimirDocumento(informe, impresos::LibroProductos);
    }
}

void MostrarLibroProductosDesmotacion() {
    ventanas::MostrarModal<frmLibroProductosDesmotacion>();
}

}  // namespace vexa
