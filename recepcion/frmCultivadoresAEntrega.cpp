#include "recepcion/frmCultivadoresAEntrega.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolBar>
#include <cmath>
#include <optional>

#include "datos/CultivadoresEntregas.h"
#include "datos/SolTerceros.h"
#include "datos/Terceros.h"
#include "recepcion/AyudasRecepcion.h"
#include "recepcion/CupoContratos.h"
#include "recepcion/basRecepcion.h"
#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/basCombos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "terceros/basContratos.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

using namespace recepcion;
using ventanas::PonerTexto;
using ventanas::Texto;
using Fila = frmCultivadoresAEntrega::Columna;

// Buttons that need a row.
constexpr const char* BotonesDeFila[] = {"Modificar",     "Borrar",     "PrimeraFila", "FilaAnterior",
                                         "FilaSiguiente", "UltimaFila", "Autorizado"};

// A contract number with its eight digits; a text that is no number (an empty one) stays as it is.
std::string FormatoContrato(const vb::Variant& contrato) {
    return vb::Format(contrato, "00000000");
}
double Numero(const vb::Variant& v) {
    return v.esEmpty() || v.esNull() ? 0 : vb::CDbl(v);
}
// A contract's kilos as the grid shows them: nothing under a contract there is not.
vb::Variant KilosDeContrato(const std::string& contrato, double kilos) {
    return vexadat::SinContrato(vb::Variant(contrato)) ? vb::Variant() : vb::Variant(kilos);
}
// Kilos as the frame writes them: rounded to whole kilos as the display format rounds.
double KilosEnteros(double v) {
    return std::round(v);
}

// The grower's single-payment application number: his party's, else his applicant row's, else the empty
// text (none). Nothing (after the message) when he has neither and his party lacks the autonomous
// community.
std::optional<std::string> NumeroSolicitudCultivador(double idTercero, const std::string& cifNif) {
    std::string numero, comunidad;
    if (oTerceros->LeerFila("Id = " + IdSql(idTercero))) {
        numero = SiNulo([] { return oTerceros->NumeroSolicitudPagoUnico(); }, std::string());
        comunidad = SiNulo([] { return oTerceros->CodigoComunidadAutonoma(); }, std::string());
    }
    if (!vexadat::SinSolicitud(vb::Variant(numero))) return numero;
    if (oSolTerceros->LeerFila("Cif_Nif = " + Literal(cifNif)))
        return vexadat::TextoSolicitud(
            vb::Variant(SiNulo([] { return oSolTerceros->NumeroSolicitudPagoUnico(); }, std::string())));
    if (comunidad.empty()) {
        Informar(TextoFaltaComunidad);
        return std::nullopt;
    }
    return std::string();
}

}  // namespace

frmCultivadoresAEntrega::frmCultivadoresAEntrega(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    grdCultivadoresAEntrega->DefinirColumnas({
        {"CifNifCultivador", "C.I.F. / N.I.F.", 1300},
        {"NombreRazonSocialCultivador", "Nombre / Razón Social Cultivador", 3600},
        {"NombreAutorizado", "Nombre Autorizado", 2600},
        {"PesoNeto", "Peso Neto", 1100, vb::Tipo::Double, true, ventanas::Alineacion::Derecha, "###,##0"},
        {"NumeroSolicitudPagoUnico", "Nº Solicitud Pago Único", 1800},
        {"IdCultivador", "IdCultivador", 0, vb::Tipo::Double, false},
        {"IdAutorizado", "IdAutorizado", 0, vb::Tipo::Double, false},
        {"Contrato1", "Contrato 1", 1100},
        {"KilosContrato1", "Kilos Contrato 1", 1400, vb::Tipo::Double, true, ventanas::Alineacion::Derecha,
         "###,##0"},
        {"Contrato2", "Contrato 2", 1100},
        {"KilosContrato2", "Kilos Contrato 2", 1400, vb::Tipo::Double, true, ventanas::Alineacion::Derecha,
         "###,##0"},
    });
    // Every column in view at the window's first size: the contracts are the last ones.
    {
        const ventanas::Rejilla& g = *grdCultivadoresAEntrega;
        int ancho = 0;
        for (int c = 0; c < g.model()->columnCount(); ++c)
            if (!g.isColumnHidden(c)) ancho += g.columnWidth(c);
        const QMargins m = layout()->contentsMargins();
        ancho += m.left() + m.right() + 2 * g.frameWidth() + g.verticalScrollBar()->sizeHint().width() + 4;
        resize(std::max(width(), ancho), height());
    }
    auto rejilla = grdCultivadoresAEntrega;
    // The list's keys (Ctrl+A, Ctrl+M, Ctrl+B, the row moves) answer from its grid and its toolbar,
    // never while the clerk types in the frame below.
    auto boton = [this, rejilla](BotonLista b, std::function<void()> a) {
        b.accion = std::move(a);
        rejilla->addAction(AgregarBoton(tlbCultivadoresAEntrega, b));
    };
    const auto estandar = [](std::string_view clave) { return BotonesEstandar({clave}).front(); };
    boton(estandar("Atras"), [this] { Unload(); });
    BotonLista anadir = estandar("Añadir");
    anadir.imagenGris = 23;  // this window shows "Añadir" greyed when the delivery is only viewed
    boton(anadir, [this] { cmdAñadirTerceroCultivador_Click(); });
    boton(estandar("Modificar"), [this] { AccionModificar(); });
    boton(estandar("Borrar"), [this] { AccionBorrar(); });
    boton(estandar("PrimeraFila"), [rejilla] { rejilla->MoverPrimera(); });
    boton(estandar("FilaAnterior"), [rejilla] { rejilla->MoverAnterior(); });
    boton(estandar("FilaSiguiente"), [rejilla] { rejilla->MoverSiguiente(); });
    boton(estandar("UltimaFila"), [rejilla] { rejilla->MoverUltima(); });
    boton({"Autorizado", "Autorizado", 43, 46, false, QKeySequence(Qt::CTRL | Qt::Key_T)},
          [this] { cmdSeleccionarTerceroAutorizado_Click(); });

    for (QLineEdit* e : {txtPesoNeto, txtKilosContrato1, txtKilosContrato2}) ventanas::SeleccionarAlEntrar(e);
    ventanas::AlPerderFoco(txtPesoNeto, [this] { txtPesoNeto_LostFocus(); });
    ventanas::AlValidar(txtKilosContrato1, [this] { return txtKilosContrato1_LostFocus(); });
    ventanas::AlHacerClic(chkContratos, [this] { chkContratos_Click(); });
    ventanas::AlHacerClic(cboContrato1, [this] { cboContrato1_Click(); });
    ventanas::AlHacerClic(cmdAñadirContrato, [this] { cmdAñadirContrato_Click(); });
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    // Leaving the edit checks nothing of what was typed: neither the kilos nor the contracts.
    cmdCancelar->setProperty("CausesValidation", false);
    fraModificarPeso->hide();
}

frmCultivadoresAEntrega::~frmCultivadoresAEntrega() = default;

std::string frmCultivadoresAEntrega::Titulo() const {
    return Texto(windowTitle());
}

void frmCultivadoresAEntrega::Form_Load() {
    ConfigurarBarraCultivadoresAEntrega();
    CargarRejillaCultivadoresAEntrega();
}

void frmCultivadoresAEntrega::ConfigurarBarraCultivadoresAEntrega() {
    if (ModoGestionRecepcion != ModoRecepcionVer) return;  // every button shows its enabled picture
    for (QAction* a : tlbCultivadoresAEntrega->actions())
        if (a->objectName() != "Atras")
            HabilitarBoton(tlbCultivadoresAEntrega, Texto(a->objectName()), false);
}

void frmCultivadoresAEntrega::CargarRejillaCultivadoresAEntrega() {
    Atender(NombreVentanaCultivadores, "CargarRejillaCultivadoresAEntrega", [this] {
        grdCultivadoresAEntrega->Vaciar();
        if (CultivadoresEntrega)
            for (const CultivadorEntrega& c : *CultivadoresEntrega)
                grdCultivadoresAEntrega->AnadirFila(std::vector<vb::Variant>{
                    vb::Variant(c.CifNif), vb::Variant(c.Nombre), vb::Variant(c.NombreAutorizado),
                    vb::Variant(c.PesoNeto),
                    vb::Variant(vexadat::TextoSolicitud(vb::Variant(c.NumeroSolicitud))),
                    vb::Variant(c.IdTercero), vb::Variant(c.IdAutorizado),
                    vb::Variant(FormatoContrato(vb::Variant(c.Contrato1))),
                    KilosDeContrato(c.Contrato1, c.KilosContrato1),
                    vb::Variant(FormatoContrato(vb::Variant(c.Contrato2))),
                    KilosDeContrato(c.Contrato2, c.KilosContrato2)});
        ActualizarBarraCultivadoresAEntrega();
    });
}

void frmCultivadoresAEntrega::ActualizarBarraCultivadoresAEntrega() {
    const bool filas = grdCultivadoresAEntrega->Filas() > 0;
    if (filas && ModoGestionRecepcion == ModoRecepcionVer) return;
    for (const char* clave : BotonesDeFila) HabilitarBoton(tlbCultivadoresAEntrega, clave, filas);
}

bool frmCultivadoresAEntrega::ExisteCultivadorEnRejilla(const std::string& cifNif) const {
    for (int f = 0; f < grdCultivadoresAEntrega->Filas(); ++f)
        if (vb::Texto(grdCultivadoresAEntrega->Valor(f, ColCifNif)) == cifNif) return true;
    return false;
}

void frmCultivadoresAEntrega::Form_Unload(bool&) {
    // What the grid shows is what the editor gets, also from "Ver" and with the frame still open.
    const ventanas::Rejilla& g = *grdCultivadoresAEntrega;
    if (g.Filas() == 0) {
        CultivadoresEntrega.reset();
        return;
    }
    std::vector<CultivadorEntrega> filas;
    for (int f = 0; f < g.Filas(); ++f) {
        CultivadorEntrega c;
        c.IdTercero = Numero(g.Valor(f, ColIdCultivador));
        c.CifNif = vb::Texto(g.Valor(f, ColCifNif));
        c.Nombre = vb::Texto(g.Valor(f, ColNombre));
        c.PesoNeto = Numero(g.Valor(f, ColPesoNeto));
        c.NumeroSolicitud = vexadat::TextoSolicitud(g.Valor(f, ColSolicitud));
        c.NombreAutorizado = vb::Texto(g.Valor(f, ColNombreAutorizado));
        c.IdAutorizado = Numero(g.Valor(f, ColIdAutorizado));
        c.Contrato1 = FormatoContrato(g.Valor(f, ColContrato1));
        c.Contrato2 = FormatoContrato(g.Valor(f, ColContrato2));
        c.KilosContrato1 = Numero(g.Valor(f, ColKilosContrato1));
        c.KilosContrato2 = Numero(g.Valor(f, ColKilosContrato2));
        filas.push_back(std::move(c));
    }
    CultivadoresEntrega = std::move(filas);
}

// ---- the list's actions

void frmCultivadoresAEntrega::cmdAñadirTerceroCultivador_Click() {
    Atender(Titulo(), "cmdAñadirTerceroCultivador_Click", [this] {
        const auto elegidos = ElegirTerceros(RolTercero::Cultivador, true, "Seleccionar Tercero Cultivador");
        if (elegidos)
            for (const TerceroElegido& t : *elegidos) {
                IdSeleccionado = t.Id;
                // A grower without application nor community ends the action: those before him stay.
                const auto numero = NumeroSolicitudCultivador(t.Id, t.CifNif);
                if (!numero) return;
                IdAutorizadoSeleccionado = 0;
                if (ExisteCultivadorEnRejilla(t.CifNif)) {
                    Informar("El Tercero con C.I.F./N.I.F : " + t.CifNif +
                             " ya ha sido seleccionado para esta Entrega. No se añadirá a la lista.");
                    continue;
                }
                ventanas::Rejilla& g = *grdCultivadoresAEntrega;
                const auto nueva = g.AnadirFila(std::vector<vb::Variant>{
                    vb::Variant(t.CifNif), vb::Variant(t.Nombre), vb::Variant(std::string()),
                    vb::Variant(0.0), vb::Variant(*numero), vb::Variant(t.Id), vb::Variant(0.0),
                    vb::Variant(std::string()), vb::Variant(), vb::Variant(std::string()), vb::Variant()});
                // The grower just added is the current row: "Modificar" gives him his kilos and contracts.
                g.FilaActual(g.FilaDeMarcador(nueva));
            }
        ActualizarBarraCultivadoresAEntrega();
        CultivadoresEntregaModificados = true;
    });
}

void frmCultivadoresAEntrega::AccionModificar() {
    ventanas::Rejilla& g = *grdCultivadoresAEntrega;
    const int fila = g.FilaActual();
    if (fila < 0) return;
    filaEditada_ = g.MarcadorFila(fila);
    cupo1Admitido_ = {};
    // Nothing of an earlier edit stays in the second contract's boxes.
    {
        ventanas::SilenciarEventos s(chkContratos);
        chkContratos->setChecked(false);
    }
    PonerCombo(cboContrato2, "");
    txtKilosContrato2->clear();
    cboContrato2->hide();
    txtKilosContrato2->hide();
    lblKilos2->hide();
    txtKilosContrato1->setEnabled(false);
    const std::string cif = vb::Texto(g.Valor(fila, ColCifNif));
    PonerTexto(txtCifNif, cif);
    PonerTexto(txtNombreRazonSocial, vb::Texto(g.Valor(fila, ColNombre)));
    PonerTexto(txtPesoNeto, vb::Format(g.Valor(fila, ColPesoNeto), "###,##0"));
    {
        ventanas::SilenciarEventos s(cboContrato1);
        CargarComboContratos(cboContrato1, cif);
    }
    PonerCombo(cboContrato1, FormatoContrato(g.Valor(fila, ColContrato1)));
    PonerTexto(txtKilosContrato1, vb::Format(g.Valor(fila, ColKilosContrato1), "###,##0"));
    const vb::Variant contrato2 = g.Valor(fila, ColContrato2);
    if (!vexadat::SinContrato(contrato2)) {
        chkContratos->setChecked(true);
        PonerCombo(cboContrato2, FormatoContrato(contrato2));
        PonerTexto(txtKilosContrato2, vb::Format(g.Valor(fila, ColKilosContrato2), "###,##0"));
    }
    MostrarEdicion(true);
    // Esc is the frame's "Cancelar"; what the frame shows now is what a way out compares with.
    FijarBotonCancelar(cmdCancelar);
    SinCambios();
}

void frmCultivadoresAEntrega::AccionBorrar() {
    Atender(NombreVentanaCultivadores, "AccionBorrar", [this] {
        const std::vector<int> filas = grdCultivadoresAEntrega->FilasSeleccionadas();
        if (filas.empty()) {
            Informar("Por favor, seleccione las filas de la rejilla que desea borrar.");
            return;
        }
        if (!Si("Se borrará(n) " + std::to_string(filas.size()) + " Cultivador(es)." + "\r" +
                    "¿Está seguro de que desea continuar?",
                ventanas::vbInformation | ventanas::vbDefaultButton2))
            return;
        for (auto f = filas.rbegin(); f != filas.rend(); ++f) grdCultivadoresAEntrega->QuitarFila(*f);
        ActualizarBarraCultivadoresAEntrega();
    });
}

void frmCultivadoresAEntrega::cmdSeleccionarTerceroAutorizado_Click() {
    Atender(NombreVentanaCultivadores, "cmdSeleccionarTerceroAutorizado_Click", [this] {
        ventanas::Rejilla& g = *grdCultivadoresAEntrega;
        const int fila = g.FilaActual();
        if (fila < 0) return;
        const auto elegidos = ElegirAutorizados(Numero(g.Valor(fila, ColIdCultivador)));
        if (!elegidos || elegidos->empty()) return;
        g.Valor(fila, ColIdAutorizado, vb::Variant(elegidos->front().IdTercero));
        g.Valor(fila, ColNombreAutorizado, vb::Variant(elegidos->front().Nombre));
    });
}

// ---- the edit frame

void frmCultivadoresAEntrega::MostrarEdicion(bool edicion) {
    tlbCultivadoresAEntrega->setVisible(!edicion);
    lblCultivadoresAEntrega->setVisible(!edicion);
    grdCultivadoresAEntrega->setVisible(!edicion);
    fraModificarPeso->setVisible(edicion);
    if (edicion) Enfocar(txtPesoNeto);
}

void frmCultivadoresAEntrega::txtPesoNeto_LostFocus() {
    if (fraModificarPeso->isHidden()) return;
    // Nothing is told on leaving: "Aceptar" names a weight that is missing or does not read.
    const auto neto = ventanas::NumeroTecleado(Texto(txtPesoNeto), ReglaKilos);
    if (!neto) return;
    ventanas::PonerFormato(txtPesoNeto, Kilos(*neto), [&](const std::string& t) {
        return ventanas::NumeroTecleado(t, ReglaKilos) == neto;
    });
    PonerTexto(txtKilosContrato1, Texto(txtPesoNeto));
    if (!chkContratos->isChecked()) txtKilosContrato1->setEnabled(false);
}

bool frmCultivadoresAEntrega::txtKilosContrato1_LostFocus() {
    if (fraModificarPeso->isHidden() || !chkContratos->isChecked()) return true;
    const std::string k = Texto(txtKilosContrato1);
    double neto = 0;
    // Without a net weight there is nothing to split: Accept reports it.
    const auto tecleados = ventanas::NumeroTecleado(k, ReglaKilos);
    if (!tecleados || !vb::LeerNumero(Texto(txtPesoNeto), neto)) return true;
    const double kilos = std::trunc(*tecleados);
    neto = std::trunc(neto);
    if (neto < kilos) {
        Informar("El peso asignado al contrato no puede ser superior al peso neto asignado al Cultivador.");
        return false;
    }
    PonerTexto(txtKilosContrato2, Kilos(neto - kilos));
    return true;
}

CajasContratos frmCultivadoresAEntrega::Contratos() {
    return {chkContratos,      cboContrato1,      cboContrato2, lblKilos2,
            txtKilosContrato1, txtKilosContrato2, false,        txtPesoNeto};
}

void frmCultivadoresAEntrega::chkContratos_Click() {
    MostrarContratoMultiple(Contratos(), Texto(txtCifNif));
}

void frmCultivadoresAEntrega::cboContrato1_Click() {
    Atender(NombreVentanaCultivadores, "cboContrato1_Click", [this] {
        const std::pair<std::string, std::string> cupo{ComboTexto(cboContrato1), Texto(txtKilosContrato1)};
        if (vexa::ComprobarCupoContrato1(cupo.first, cupo.second, false))
            Enfocar(txtPesoNeto);
        else
            cupo1Admitido_ = cupo;
    });
}

void frmCultivadoresAEntrega::cmdAñadirContrato_Click() {
    Atender(Titulo(), "cmdAñadirContrato_Click",
            [this] { ElegirContratoCultivador(Contratos(), Texto(txtCifNif)); });
}

bool frmCultivadoresAEntrega::LeerKilos(QLineEdit* caja, std::string_view campo, double& kilos) {
    const auto leidos = ventanas::LeerNumero(caja, campo, ReglaKilos);
    if (leidos) kilos = *leidos;
    return leidos.has_value();
}

bool frmCultivadoresAEntrega::ComprobarTitulares(const std::string& contrato1, const std::string& contrato2) {
    ventanas::Rejilla& g = *grdCultivadoresAEntrega;
    const double cultivador = Numero(g.Valor(g.FilaDeMarcador(filaEditada_), ColIdCultivador));
    const std::pair<QComboBox*, std::string> cajas[] = {{cboContrato1, contrato1}, {cboContrato2, contrato2}};
    for (int i = 0; i < 2; ++i) {
        // Checked as the row will hold it: eight digits.
        const std::string numero = FormatoContrato(vb::Variant(cajas[i].second));
        const std::string negativa = NegativaTitularContrato(numero, cultivador, i + 1);
        if (negativa.empty()) continue;
        Informar(negativa);
        Enfocar(cajas[i].first);
        return false;
    }
    return true;
}

void frmCultivadoresAEntrega::cmdAceptar_Click() {
    ventanas::Rejilla& g = *grdCultivadoresAEntrega;
    const int fila = g.FilaDeMarcador(filaEditada_);
    if (fila < 0) return;
    // The row changes only once every check has passed: a refusal leaves it and the frame as they were.
    double neto = 0, kilos1 = 0, kilos2 = 0;
    if (!LeerKilos(txtPesoNeto, "Peso Neto", neto)) return;
    const bool dos = chkContratos->isChecked();
    // With one contract the second contract's boxes count for nothing, whatever they hold.
    const std::string contrato1 = ComboTexto(cboContrato1), contrato2 = dos ? ComboTexto(cboContrato2) : "";
    // The share as the row will hold it keeps the one rule of its contract kilos, as its save does.
    auto cumpleReparto = [&] {
        const std::string negativa = vexadat::NegativaKilosContratos(
            Texto(txtCifNif), KilosEnteros(neto), vb::Variant(contrato1), vb::Variant(KilosEnteros(kilos1)),
            vb::Variant(contrato2), vb::Variant(KilosEnteros(kilos2)));
        if (negativa.empty()) return true;
        Informar(negativa);
        if (vexadat::SinContrato(vb::Variant(contrato1)))
            Enfocar(cboContrato1);
        else
            Enfocar(dos ? txtKilosContrato1 : txtPesoNeto);
        return false;
    };
    if (dos) {
        if (contrato2.empty()) {
            Critico(
                "Es obligatorio, al seleccionar Contrato múltiple indicar el dato del 2º contrato asociado.");
            return Enfocar(cboContrato2);
        }
        if (contrato1 == contrato2) {
            Informar(TextoContratosIdenticos);
            return Enfocar(cboContrato1);
        }
        if (!LeerKilos(txtKilosContrato1, "Kilos Contrato 1", kilos1) ||
            !LeerKilos(txtKilosContrato2, "Kilos Contrato 2", kilos2))
            return;
        if (std::trunc(neto) != std::trunc(kilos1) + std::trunc(kilos2)) {
            Informar(TextoSumaContratos);
            return Enfocar(txtKilosContrato1);
        }
        if (!cumpleReparto() || !ComprobarTitulares(contrato1, contrato2)) return;
        // Both quotas are asked about, whatever the first answer; a first contract the clerk has just
        // let pass with these kilos is not asked about twice.
        const bool parar1 = cupo1Admitido_ != std::pair{contrato1, Texto(txtKilosContrato1)} &&
                            vexa::ComprobarCupoContrato1(contrato1, Texto(txtKilosContrato1), false);
        const bool parar2 = vexa::ComprobarCupoContrato2(contrato2, Texto(txtKilosContrato2));
        if (parar1 || parar2) return Enfocar(txtKilosContrato1);
    } else {
        if (contrato1.empty()) return Critico(TextoFaltaContratoProductor);
        // One contract: its kilos box holds what the net weight put there.
        vb::LeerNumero(Texto(txtKilosContrato1), kilos1);
        if (!cumpleReparto() || !ComprobarTitulares(contrato1, "")) return;
        // As the delivery's save does: a contract whose quota this edit has not let pass (its list's
        // question never came, or its answer was "No") is asked about now.
        if (cupo1Admitido_ != std::pair{contrato1, Texto(txtKilosContrato1)} &&
            vexa::ComprobarCupoContrato1(contrato1, Texto(txtKilosContrato1), false))
            return Enfocar(txtPesoNeto);
    }
    g.Valor(fila, ColPesoNeto, vb::Variant(KilosEnteros(neto)));
    g.Valor(fila, ColContrato1, vb::Variant(FormatoContrato(vb::Variant(contrato1))));
    g.Valor(fila, ColKilosContrato1, KilosDeContrato(contrato1, KilosEnteros(kilos1)));
    g.Valor(fila, ColContrato2, vb::Variant(FormatoContrato(vb::Variant(contrato2))));
    g.Valor(fila, ColKilosContrato2, KilosDeContrato(contrato2, KilosEnteros(kilos2)));
    CerrarEdicion();
}

void frmCultivadoresAEntrega::cmdCancelar_Click() {
    // The row stays as it was; what was typed goes only on the clerk's word.
    if (!DescartarCambios()) return;
    CerrarEdicion();
}

void frmCultivadoresAEntrega::CerrarEdicion() {
    MostrarEdicion(false);
    // Esc leaves the list as its back arrow does.
    FijarBotonCancelar(nullptr);
    txtPesoNeto->clear();
    PonerCombo(cboContrato1, "");
    PonerCombo(cboContrato2, "");
    txtKilosContrato1->clear();
    txtKilosContrato2->clear();
    chkContratos->setChecked(false);
}

std::string frmCultivadoresAEntrega::PreguntaAlSalir() const {
    return fraModificarPeso->isHidden() ? std::string() : PreguntaEdicion(ModoModificar, "del Cultivador");
}

void MostrarVentanaCultivadoresAEntrega() {
    frmCultivadoresAEntrega ventana;
    ventana.ShowModal();
}

}  // namespace vexa
