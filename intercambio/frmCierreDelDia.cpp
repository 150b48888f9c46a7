#include "intercambio/frmCierreDelDia.h"

#include <QLayout>
#include <QToolBar>

#include "datos/CierreDelDia.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/basVentanasIntercambio.h"
#include "intercambio/frmAperturaDia.h"
#include "intercambio/frmEstadoProceso.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmCierreDelDia";

// Every action of this window changes what is sent to the authority: the right is checked each time,
// since the window stays open while the rights of the session could change.
bool PuedeActuar() {
    return ComprobarDerecho(Derecho::ImportacionExportacion);
}

}  // namespace

frmCierreDelDia::frmCierreDelDia(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaCierredelDia";
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"DiaCerrado",
         "Dia Cerrado",
         1800,
         vb::Tipo::String,
         {"Fecha_Cierre"},
         {"Fecha_Cierre"},
         FormatoCampo("dd/mm/yyyy")},
        {"EnvioaSSCC",
         "Envío a SSCC",
         1800,
         vb::Tipo::String,
         {"Numero_Paquete_SSCC"},
         {"Numero_Paquete_SSCC"},
         [](const CamposFila& c) { return vb::Variant(vb::Texto(c[0])); },
         true},
    };
    d.botones = ConAcciones(BotonesEstandar({"Atras", "Refrescar", "Buscar", "Ver", "Añadir", "Modificar",
                                             "Borrar", "OrdenAscendente", "OrdenDescendente", "PrimeraFila",
                                             "FilaAnterior", "FilaSiguiente", "UltimaFila"}),
                            {{"Atras", [this] { Unload(); }},
                             {"Ver", [this] { AccionRehacerEnvio(); }},
                             {"Añadir", [this] { AccionAñadir(); }},
                             {"Modificar", [] {}},
                             {"Borrar", [this] { AccionBorrar(); }},
                             {"OrdenAscendente", [this] { Ordenar(true); }},
                             {"OrdenDescendente", [this] { Ordenar(false); }}});
    // "Ver" answers on an empty list too (it tells that there is no daily file to make again).
    for (auto& b : d.botones)
        if (b.clave == "Ver") b.necesitaFila = false;
    d.desde = [] { return std::string("FROM Cierre_del_Dia"); };
    d.leer = [](const std::string& sql) { return oCierreDelDia->LeerLista(sql); };
    d.orden = &Recordado.ordenCierres;
    d.ordenPorDefecto = " ORDER BY Fecha_Cierre";
    d.busqueda = &Recordado.busquedaCierres;
    lista_ = std::make_unique<MarcoLista>(grdCierreDelDia, tlbCierreDelDia, std::move(d));
    lista_->Bloquear("Modificar");
    // At its first size the window shows every button: none hides behind the toolbar's "»".
    const QMargins m = layout()->contentsMargins();
    const int ancho = tlbCierreDelDia->sizeHint().width() + m.left() + m.right();
    if (width() < ancho) resize(ancho, height());
}

void frmCierreDelDia::Ordenar(bool ascendente) {
    auto& g = *grdCierreDelDia;
    if (!g.ColumnasSeleccionadas().empty()) {
        lista_->Ordenar(ascendente);
        return;
    }
    // No header marked: the column of the current cell, or the closed day.
    int c = g.currentIndex().column();
    if (c < 0 || g.isColumnHidden(c)) c = g.ColumnaPorNombre("DiaCerrado");
    g.SeleccionarColumna(c, true);
    lista_->Ordenar(ascendente);
    g.SeleccionarColumna(c, false);
}

frmCierreDelDia::~frmCierreDelDia() = default;

void frmCierreDelDia::Form_Load() {
    if (!ComprobarDerecho(Derecho::ImportacionExportacion)) {
        Unload();
        return;
    }
    InstalarVentanaEstadoProceso();
    ventanas::UI().IndicarOcupado(true);
    CargarRejillaCierredelDia();
    ventanas::UI().IndicarOcupado(false);
}

bool frmCierreDelDia::CargarRejillaCierredelDia() {
    return lista_->Cargar(lista_->IdActual());
}

std::string frmCierreDelDia::Celda(const char* columna) const {
    const int c = grdCierreDelDia->ColumnaPorNombre(columna);
    return c < 0 ? std::string() : grdCierreDelDia->TextoActual(c);
}

void frmCierreDelDia::AccionAñadir() {
    if (!PuedeActuar()) return;
    if (!AccionAñadirCierre()) return;
    ventanas::UI().IndicarOcupado(true);
    lista_->Cargar();
    ventanas::UI().IndicarOcupado(false);
}

void frmCierreDelDia::AccionBorrar() {
    if (!PuedeActuar()) return;
    const std::string dia = Celda("DiaCerrado");
    const std::string envio = Celda("EnvioaSSCC");
    Atender(NombreVentana, "Borrar CierredelDia - AccionBorrar", [&] {
        if (MostrarMensaje(303, "1 registro de Cierre del Día.") != ventanas::vbYes) return;
        const auto maximo = oCierreDelDia->LeerLista("SELECT MAX(Fecha_Cierre) FROM Cierre_del_Dia ");
        if (!maximo || vb::Format((*maximo)(0, 0), "dd/mm/yyyy") != dia) {
            MostrarMensaje(580);
            return;
        }
        long numeroEnvio = 0;
        if (envio != "0") {
            // Without the gin's key no re-opening code can be checked: refused before a request is made,
            // in a plain box, as the log-on tells it.
            if (const std::string sinClave = ClaveNoDisponible(); !sinClave.empty()) {
                ventanas::UI().MsgBox(sinClave, ventanas::vbCritical);
                return;
            }
            numeroEnvio = vb::CLng(vb::Variant(vb::Val(envio)));
            // Said before the question, so the user knows what it offers.
            MostrarMensaje(581, "A continuación puede solicitar a la O.R.V. la apertura del día " + dia +
                                    " con el código que le den.");
            if (MostrarMensaje(587) != ventanas::vbYes) return;
            frmAperturaDia apertura;
            apertura.Rellenar(dia, numeroEnvio);
            apertura.ShowModal();
            if (!apertura.CodigoValido) {
                MostrarMensaje(588);
                return;
            }
            // The request may have taken a telephone call: the right is the one the user holds now.
            if (!PuedeActuar()) return;
        }
        ventanas::UI().IndicarOcupado(true);
        const ResultadoBorradoCierre r = BorrarUltimoCierre(dia, numeroEnvio);
        ventanas::UI().IndicarOcupado(false);
        // The request is done with once its code re-opened the day; until then it stays for the next try.
        if (numeroEnvio != 0 && r.Resultado == BorradoCierre::Borrado) OlvidarPeticionApertura();
        // A right code that cannot be applied (another daily file was sent since) says why.
        if (r.Resultado != BorradoCierre::Borrado)
            ventanas::UI().MsgBox(r.Motivo, ventanas::vbInformation | ventanas::vbOKOnly);
        lista_->Cargar();
    });
    ventanas::UI().IndicarOcupado(false);
}

void frmCierreDelDia::AccionRehacerEnvio() {
    if (!PuedeActuar()) return;
    const std::string dia = Celda("DiaCerrado");
    const double envio = vb::Val(Celda("EnvioaSSCC"));
    Atender(NombreVentana, "tlbCierredelDia_ButtonClick", [&] {
        if (envio > 0) {
            if (MostrarMensaje(106, dia + " ?") == ventanas::vbYes)
                RehacerFicheroDiario(vb::CLng(vb::Variant(envio)));
        } else {
            MostrarMensaje(107);
        }
    });
}

}  // namespace vexa
