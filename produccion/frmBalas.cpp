#include "produccion/frmBalas.h"

#include <QToolBar>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "produccion/basBalaEnHoja.h"
#include "produccion/basLibroBalas.h"
#include "produccion/basStockBalas.h"
#include "produccion/frmGestionBalas.h"
#include "shell/Globales.h"
#include "shell/basDerechos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmCorregirTextos.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

bool ModoSeleccionBalas = false;
std::string FiltroTipoBala;
std::optional<std::vector<BalaSeleccionada>> BalasSeleccionadas;

namespace {

constexpr const char* NombreVentana = "frmBalas";

std::string Factoria() {
    return vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria"));
}

}  // namespace

frmBalas::frmBalas(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    seleccion_ = ModoSeleccionBalas;
    const auto codigo = [this](const CamposFila& c) {
        return vb::Variant(CodigoBala(factoria_, vb::Texto(c[0]), vb::Texto(c[1])));
    };
    DefinicionLista d;
    d.ventana = NombreVentana;
    d.procedimientoCarga = "CargarRejillaBalas";
    d.columnas = {
        {"Id", "Id", 0, vb::Tipo::Double, {"Balas.Id"}},
        {"NumeroBala",
         "Nº Bala",
         1300,
         vb::Tipo::String,
         {"Balas.Tren_Desmotado", "Balas.Numero_Bala"},
         {"Balas.Tren_Desmotado", "Numero_Bala"},
         codigo},
        {"FechaCreacion",
         "Fecha Creación",
         1400,
         vb::Tipo::Date,
         {"Balas.Fecha_Creacion"},
         {"Balas.Fecha_Creacion"},
         FormatoCampo("dd/mm/yyyy")},
        {"PesoNeto",
         "Peso Neto",
         1200,
         vb::Tipo::Long,
         {"Balas.Peso_Neto"},
         {"Balas.Peso_Neto"},
         FormatoCampo("###,##0")},
        {"Humedad",
         "Humedad",
         1000,
         vb::Tipo::String,
         {"Balas.Humedad"},
         {"Balas.Humedad"},
         FormatoCampo(FormatoHumedad)},
        {"NumeroLote",
         "Nº Lote",
         1300,
         vb::Tipo::String,
         {"Lotes.Tren_Desmotado", "Lotes.Numero_Lote"},
         {"Lotes.Tren_Desmotado", "Lotes.Numero_Lote"},
         [this](const CamposFila& c) {
             return vb::Variant(c[1].esNull() ? std::string()
                                              : factoria_ + vb::Texto(c[0]) + vb::Texto(c[1]));
         }},
        {"En Stock",
         "En Stock",
         1000,
         vb::Tipo::Boolean,
         // 1 while the bale is in the gin (also when it never entered the stock), 0 once it has gone
         // out: read with the rows, never a query per bale.
         {BalaEnStockSql("Balas.Tren_Desmotado", "Balas.Numero_Bala")},
         {},
         [](const CamposFila& c) { return vb::Variant(std::int32_t(vb::CDbl(c[0]) != 0 ? 1 : 0)); },
         true},
    };
    d.botones = BotonesMantenimiento({.atras = [this] { Unload(); },
                                      .ver = [this] { AccionVer(); },
                                      .anadir = [this] { AccionAñadir(); },
                                      .modificar = [this] { AccionModificar(); },
                                      .borrar = [this] { AccionBorrar(); }});
    d.desde = [this] {
        if (!seleccion_) return std::string("FROM Balas LEFT JOIN Lotes ON Balas.Id_Lote = Lotes.Id");
        return "FROM Balas LEFT JOIN Lotes ON Balas.Id_Lote = Lotes.Id WHERE Balas.Id_Lote = 0 AND "
               "Balas.Tipo_Bala = " +
               ado::SqlTexto(std::string_view(FiltroTipoBala));
    };
    d.leer = [this](const std::string& sql) {
        factoria_ = Factoria();
        return oBalas->LeerLista(sql);
    };
    d.orden = &Recordado.ordenBalas;
    d.ordenPorDefecto = " ORDER BY Balas.Tren_Desmotado, Balas.Numero_Bala";
    d.busqueda = &Recordado.busquedaTerceros;
    d.derecho = Derecho::ProductosDesmotacion;
    lista_ = std::make_unique<MarcoLista>(grdBalas, tlbBalas, std::move(d));
    if (seleccion_) {
        grdBalas->ColumnaVisible(grdBalas->ColumnaPorNombre("NumeroLote"), false);
        lista_->Selector();
    }
}

frmBalas::~frmBalas() = default;

void frmBalas::Form_Load() {
    if (!AbrirConDerecho(*this, Derecho::ProductosDesmotacion)) return;
    CargarRejillaBalas();
}

bool frmBalas::CargarRejillaBalas() {
    return lista_->Cargar(lista_->IdActual());
}

bool frmBalas::LeerBala(int fila) {
    bool hallada = false;
    Atender(NombreVentana, "AccionVer",
            [&] { hallada = oBalas->LeerPorId(vb::CDbl(grdBalas->Valor(fila, "Id"))); });
    if (!hallada)
        ventanas::Avisar(
            "No se pudo acceder a los datos de la Bala. Puede que hayan sido borrados por otro proceso.\r"
            "Por favor, refresque la información de pantalla.",
            ventanas::vbExclamation);
    return hallada;
}

std::int16_t frmBalas::Bloqueo(int fila, bool corregir) {
    const double id = vb::CDbl(grdBalas->Valor(fila, "Id"));
    // A bale on a sheet is in the book and stays as it is: the refusal tells the way that takes the
    // sheets from it first (its lot's acts among them). One in a lot leaves it first. One on no sheet,
    // even of a day that has its sheet, is on none and can be corrected or deleted.
    if (const auto r = corregir ? RechazoCorregirBalaEnHoja(id) : RechazoBorrarBalaEnHoja(id)) {
        MostrarRechazo(*r);
        return 215;
    }
    if (const auto r = RechazoBalaEnLote(id, corregir)) {
        MostrarRechazo(*r);
        return 214;
    }
    return 0;
}

void frmBalas::AccionVer() {
    const int fila = grdBalas->FilaActual();
    if (fila < 0 || !LeerBala(fila)) return;
    ModoGestionBalas = ModoVer;
    frmGestionBalas editor(this);
    editor.Load();
    if (editor.Cargada()) editor.ShowModal();
}

void frmBalas::AccionAñadir() {
    ModoGestionBalas = ModoAnadir;
    {
        frmGestionBalas editor(this);
        editor.Load();
        if (editor.Cargada()) editor.ShowModal();
    }
    CargarRejillaBalas();
}

void frmBalas::AccionModificar() {
    std::vector<int> filas = grdBalas->FilasSeleccionadas();
    if (filas.empty() && grdBalas->FilaActual() >= 0) filas.push_back(grdBalas->FilaActual());
    if (filas.size() != 1) return;
    // A bale in a lot or on a sheet keeps everything but a text the authority's files cannot carry,
    // which is corrected alone.
    const double id = vb::CDbl(grdBalas->Valor(filas[0], "Id"));
    if ((!vb::Texto(grdBalas->Valor(filas[0], "NumeroLote")).empty() || BalaEnHojaLibroBalas(id)) &&
        CorregirTextosGuardados("Balas", id, "la bala " + vb::Texto(grdBalas->Valor(filas[0], "NumeroBala")),
                                this)) {
        CargarRejillaBalas();
        return;
    }
    std::int16_t bloqueo = 0;
    if (!Atender(NombreVentana, "Modificar Bala", [&] { bloqueo = Bloqueo(filas[0], true); }) || bloqueo)
        return;
    if (!LeerBala(filas[0])) return;
    ModoGestionBalas = ModoModificar;
    {
        frmGestionBalas editor(this);
        editor.Load();
        if (editor.Cargada()) editor.ShowModal();
    }
    if (BalasModificadas) CargarRejillaBalas();
}

void frmBalas::AccionBorrar() {
    if (!ComprobarDerecho(Derecho::ProductosDesmotacion)) return;
    std::vector<int> filas = grdBalas->FilasEnOrdenDeSeleccion();
    if (filas.empty() && grdBalas->FilaActual() >= 0) filas.push_back(grdBalas->FilaActual());
    if (filas.empty()) return;
    // A bale from the middle of its stand's run leaves a gap no sheet gets past: asked naming it.
    std::vector<double> ids;
    for (int f : filas) ids.push_back(vb::CDbl(grdBalas->Valor(f, "Id")));
    std::string huecos;
    if (!Atender(NombreVentana, "AccionBorrar", [&] { huecos = HuecosAlBorrarBalas(ids); })) return;
    if (!huecos.empty()) {
        if (ventanas::UI().MsgBox(huecos + "\n¿Desea borrar " +
                                      (filas.size() == 1 ? std::string("la bala") : "las balas") + "?",
                                  ventanas::vbYesNo | ventanas::vbQuestion | ventanas::vbDefaultButton2) !=
            ventanas::vbYes)
            return;
    } else if (MostrarMensaje(303, std::to_string(filas.size()) + " registro(s) de Balas.") != RespuestaSi) {
        return;
    }
    ventanas::UI().IndicarOcupado(true);
    const bool hecho = Atender(NombreVentana, "AccionBorrar", [&] {
        for (int f : filas) {
            if (Bloqueo(f)) continue;
            // The list may be old: under the write lock the bale is read again, and one that another
            // workstation has put in a lot or on a sheet since stays (told once the lock is released).
            std::int16_t rechazo = 0;
            std::string aviso;
            const double id = vb::CDbl(grdBalas->Valor(f, "Id"));
            {
                ado::Transaccion t(*ConexionBD);
                if (!oBalas->LeerPorId(id)) continue;
                if (oBalas->IdHojaLibroBalas() != 0) {
                    rechazo = 215;
                } else if (oBalas->IdLote() != 0) {
                    rechazo = 214;
                } else {
                    // The bale record's own refusal (a day the close has made final) is told, and the
                    // other bales chosen go on.
                    try {
                        oBalas->Borrar(false);
                        t.Confirmar();
                    } catch (const vb::ErrorVB& e) {
                        if (e.numero != vexadat::ErrorValidacion) throw;
                        aviso = e.descripcion;
                    }
                }
            }
            // Its way is read once the lock is released, as the bale stands then.
            if (rechazo) {
                const auto r = rechazo == 215 ? RechazoBorrarBalaEnHoja(id) : RechazoBalaEnLote(id, false);
                if (r)
                    MostrarRechazo(*r);
                else
                    MostrarMensaje(rechazo);
            }
            if (!aviso.empty()) ventanas::Avisar(aviso, ventanas::vbExclamation);
        }
    });
    ventanas::UI().IndicarOcupado(false);
    if (hecho) CargarRejillaBalas();
}

void frmBalas::Form_Unload(bool&) {
    if (seleccion_) {
        BalasSeleccionadas.reset();
        // Only a choice hands bales back (the lot editor stores them at once): Esc, the close box and
        // Alt+F4 choose nothing.
        const std::vector<int> filas = grdBalas->FilasEnOrdenDeSeleccion();
        if (lista_->Eligiendo() && filas.empty()) {
            MostrarMensaje(301);
        } else if (lista_->Eligiendo()) {
            BalasSeleccionadas.emplace();
            for (int f : filas)
                BalasSeleccionadas->push_back(
                    {vb::CDbl(grdBalas->Valor(f, "Id")), vb::Texto(grdBalas->Valor(f, "NumeroBala")),
                     vb::Texto(grdBalas->Valor(f, "FechaCreacion")),
                     vb::Texto(grdBalas->Valor(f, "PesoNeto")), vb::Texto(grdBalas->Valor(f, "NumeroLote"))});
        }
    }
    // The picker's filters end with it, so the next opening as the list shows every bale.
    ModoSeleccionBalas = false;
    FiltroTipoBala.clear();
}

void MostrarBalas() {
    ModoSeleccionBalas = false;
    ventanas::MostrarModal<frmBalas>();
}

}  // namespace vexa
