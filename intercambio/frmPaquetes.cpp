/*
 * Lists the rows of Paquetes for one direction, exports or received packages as tipopaquete says,
 * and starts the import, export or deletion asked for on the toolbar. The constructor describes
 * the list through callbacks; Form_Load then sets the filter, deals with leftover files and reads
 * the rows, so tipopaquete must be set before it runs. A read that meets a busy database throws
 * nothing to the list: it leaves a mark in ocupada_, which the loading methods test afterwards.
 */
#include "intercambio/frmPaquetes.h"

#include <QToolBar>
#include <map>

#include "datos/Paquetes.h"
#include "intercambio/basCarpetasPaquetes.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basVentanasIntercambio.h"
#include "intercambio/frmEstadoProceso.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr const char* NombreVentana = "frmPaquetes";
constexpr const char* ProcedimientoBarra = "tlbPaquetes_ButtonClick";

}  // namespace

frmPaquetes::frmPaquetes(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillapaquetes";
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Id"}},
        {"NumeroPaquete", "Nº", 500, vb::Tipo::String, {"Tipo_Paquete"}},
        {"Descripcion", "Descripción", 4500, vb::Tipo::String, {"Descripcion_Paquete"}, {}, {}, true},
        {"Ultimo",
         "Último",
         900,
         vb::Tipo::String,
         {"Numero_Paquete"},
         {},
         [](const CamposFila& c) {
             // A null or empty number shows as blank, and 7 shows as "00007". AccionBorrar reads
             // this text back with Val, which gives 7 again, and 0 for a blank cell.
             return c[0].esNull() || c[0].esEmpty() ? vb::Variant(std::string())
                                                    : vb::Variant(vb::Format(c[0], "00000"));
         }},
        {"FechaUltimo",
         "Fecha Último",
         1200,
         vb::Tipo::String,
         {"Fecha_Emision_Paquete"},
         {},
         FormatoCampo("dd/mm/yyyy")},
    };
    d.botones = ConAcciones(
        BotonesEstandar({"Atras", "Refrescar", "Buscar", "Ver", "Añadir", "Modificar", "Borrar",
                         "OrdenAscendente", "OrdenDescendente", "PrimeraFila", "FilaAnterior",
                         "FilaSiguiente", "UltimaFila"}),
        {{"Atras", [this] { Unload(); }},
         {"Ver", [] {}},
         {"Añadir", [this] { Atender(NombreVentana, ProcedimientoBarra, [this] { AccionAñadir(); }); }},
         {"Modificar", [] {}},
         {"Borrar", [this] { Atender(NombreVentana, ProcedimientoBarra, [this] { AccionBorrar(); }); }}});
    // The filter is read at each call, not now: Form_Load sets filtro_ after the constructor has
    // run, so a text built here would lack its condition.
    d.desde = [this] { return "FROM Paquetes " + filtro_; };
    d.leer = [this](const std::string& sql) -> vexadat::Lista {
        try {
            return oPaquetes->LeerLista(sql);
        } catch (const vb::ErrorVB& e) {
            // Another workstation's commit of a large package keeps even reading out for a while.
            if (!EsBaseDeDatosOcupada(e)) throw;
            // The list sees just an empty result, so this flag is what tells a busy database from
            // a table with no rows. While the window is still opening abierta_ is false and
            // Form_Load gives the notice instead, so the user is told once.
            ocupada_ = true;
            // Refreshed later: said at once, and the list stays empty until it can be read.
            if (abierta_) AvisarOtroPuestoEscribiendo();
            return {};
        }
    };
    d.orden = &Recordado.ordenPaquetes;
    d.ordenPorDefecto = " ORDER BY Tipo_Paquete";
    d.busqueda = &Recordado.busquedaPaquetes;
    // The definition is moved into the list, so every column, button and callback has to be set
    // above this line.
    lista_ = std::make_unique<MarcoLista>(grdPaquetes, tlbPaquetes, std::move(d));
    lista_->Bloquear("Modificar");
}

frmPaquetes::~frmPaquetes() {
    // The callback holds a pointer to this window and must not outlive it. Form_Unload clears it
    // too; here it is covered however the window is destroyed.
    RecargarListaPaquetes = {};
}

void frmPaquetes::Form_Load() {
    if (!ComprobarDerecho(Derecho::ImportacionExportacion)) {
        Unload();
        return;
    }
    // Installed ahead of the recovery below, so that process lines written from here on reach the
    // status window.
    InstalarVentanaEstadoProceso();
    const bool exportacion = tipopaquete != 0;
    // Joined straight after "FROM Paquetes " by the list's callback. Both forms leave out the
    // hidden records.
    filtro_ = exportacion ? "Where Exportacion   AND not Registro_Oculto"
                          : "Where Not Exportacion and not Registro_oculto";
    if (!exportacion) {
        // Packages received are not undone here.
        lista_->Bloquear("Ver");
        lista_->Bloquear("Borrar");
    }
    // Package files an earlier run left without their name are seen to as the window opens. Another
    // workstation's write is waited for as a save waits; one that lasts longer (a large export) is
    // told as such, and the window waits to be opened again rather than open on half a list.
    ventanas::UI().IndicarOcupado(true);
    const RecuperacionPaquetes recuperados = RecuperarFicherosPaquete();
    // A process line disables the buttons of the status window, and ending the process enables
    // them again.
    if (recuperados) FinalizarEstadoProceso();
    if (!recuperados.Ocupada && !recuperados.Deshechos.empty()) {
        ventanas::UI().IndicarOcupado(false);
        ApartarFicherosSinPaquete(recuperados.Deshechos);
        ventanas::UI().IndicarOcupado(true);
    }
    if (!recuperados.Ocupada) CargarRejillaPaquetes();
    // Either the recovery found the database busy, and nothing was loaded, or the load itself did.
    // Both leave before the reload callback is set, so no later export calls into a window that
    // never opened.
    if (recuperados.Ocupada || ocupada_) {
        ventanas::UI().IndicarOcupado(false);
        AvisarOtroPuestoEscribiendo();
        Unload();
        return;
    }
    const std::string titulo = exportacion ? "Exportación Paquetes" : "Importación Paquetes";
    setWindowTitle(ventanas::QTexto(titulo));
    lblPaquetes->setText(ventanas::QTexto(titulo));
    // Every stored package counter reloads the list while the window is open.
    RecargarListaPaquetes = [this] { CargarRejillaPaquetes(); };
    abierta_ = true;
    ventanas::UI().IndicarOcupado(false);
}

void frmPaquetes::Form_Unload(bool&) {
    RecargarListaPaquetes = {};
}

bool frmPaquetes::CargarRejillaPaquetes() {
    ocupada_ = false;
    // Loading with the current Id asks the list to stay on the same row. Without the reset above,
    // one busy read would make each later load return false.
    return lista_->Cargar(lista_->IdActual()) && !ocupada_;
}

void frmPaquetes::AccionAñadir() {
    if (!ComprobarDerecho(Derecho::ImportacionExportacion)) return;
    if (tipopaquete == 0) {
        ElegirFicheroImportacion();
        return;
    }
    const int c = grdPaquetes->ColumnaPorNombre("NumeroPaquete");
    const std::string tipo = grdPaquetes->TextoActual(c);
    if (tipo.empty()) return;
    // The type on the current row picks the export: "10" is the daily file, with its own
    // procedure, while any other is padded to two digits, so "3" is passed as "03".
    if (tipo == "10") {
        DesactivarRehacer();
        ExportarFicheroDiario();
    } else {
        ExportarPaquete(vb::Format(vb::Variant(vb::Val(tipo)), "00"), ParametrosPaqueteUnico());
    }
}

void frmPaquetes::AccionBorrar() {
    if (tipopaquete == 0 || !ComprobarDerecho(Derecho::ImportacionExportacion)) return;
    std::vector<int> filas = lista_->FilasSeleccionadas();
    // With no rows selected the current one is taken; a negative current row means there is none,
    // and nothing is deleted.
    if (filas.empty() && grdPaquetes->FilaActual() >= 0) filas.push_back(grdPaquetes->FilaActual());
    if (filas.empty()) return;
    const int c = grdPaquetes->ColumnaPorNombre("NumeroPaquete");
    const int cu = grdPaquetes->ColumnaPorNombre("Ultimo");
    std::vector<std::string> tipos;
    std::map<std::string, long> vistos;
    for (int f : filas) {
        tipos.push_back(vb::Format(vb::Variant(vb::Val(grdPaquetes->TextoCelda(f, c))), "00"));
        // Keeps the last number the user saw for each type: a row "3" showing "00012" gives "03"
        // and 12. Should a type come twice, tipos holds both entries and the map the later number.
        vistos[tipos.back()] = static_cast<long>(vb::Val(grdPaquetes->TextoCelda(f, cu)));
    }
    // On false the list is left as it was, with no reload.
    if (!BorrarPaquetesElegidos(tipos, vistos)) return;
    ventanas::Ocupado ocupado;
    CargarRejillaPaquetes();
}

}  // namespace vexa
