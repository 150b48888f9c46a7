/*
 * Lets the user pick one of the party or contract reports, then prints the one picked. The window
 * holds two sets of options and a frame that asks for one grower; each accept button leaves a
 * number in TipoInforme, and for report 7 the CIF/NIF in CifNifInformeContratos, and closes.
 * Nothing is printed while it is open: the globals are read afterwards and passed to
 * ImprimirInformeContratos or ImprimirInformesTerceros, which turn the number into a document.
 * InformesDeContratos has to be set before the window loads, because Form_Load uses it to choose
 * the first frame.
 */
#include "terceros/frmImpresosTerceros.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ado/Literales.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/frmError.h"
#include "terceros/basContratos.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

int TipoInforme = 0;
bool InformesDeContratos = false;
std::string CifNifInformeContratos;

namespace {

using ventanas::PonerTexto;
using ventanas::Texto;

// The last CIF/NIF typed in the grower frame was refused (kept from one opening to the next).
bool CifNifCultivadorRechazado = false;

}  // namespace

frmImpresosTerceros::frmImpresosTerceros(QWidget* padre) : ventanas::Ventana(padre) {
    setupUi(this);
    ventanas::AlHacerClic(cmdAceptar, [this] { cmdAceptar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    ventanas::AlHacerClic(cmdAceptarCont, [this] { cmdAceptarCont_Click(); });
    ventanas::AlHacerClic(cmdCancelarCont, [this] { cmdCancelarCont_Click(); });
    ventanas::AlHacerClic(cmdSeleccionarTerceroCultivador,
                          [this] { cmdSeleccionarTerceroCultivador_Click(); });
    ventanas::AlHacerClic(cmdAceptarTercero, [this] { cmdAceptarTercero_Click(); });
    ventanas::AlHacerClic(cmdCancelarTercero, [this] { cmdCancelarTercero_Click(); });
    ventanas::SeleccionarAlEntrar(txtCifNifTerceroCultivador);
    ventanas::AlPerderFoco(txtCifNifTerceroCultivador, [this] { txtCifNifTerceroCultivador_LostFocus(); });
    // Enter is 13 and Tab is 9; both are zeroed here and other keys pass untouched. The focus goes
    // on to the accept button only while the last CIF/NIF looked up was not refused.
    ventanas::AlPulsarTecla(txtCifNifTerceroCultivador, [this](int& tecla) {
        if (tecla != 13 && tecla != 9) return;
        tecla = 0;
        if (CifNifCultivadorRechazado) return;
        cmdAceptarTercero->setFocus();
    });
}

void frmImpresosTerceros::Form_Load() {
    // Closing by the title bar chooses nothing: no earlier choice is printed again.
    TipoInforme = 0;
    txtCifNifTerceroCultivador->clear();
    txtNombreRazonSocialTerceroCultivador->clear();
    fraSeleccionarTercero->hide();
    if (InformesDeContratos) {
        fraInformesTerceros->hide();
        fraInformesContratos->show();
        OptInformeContratos->setChecked(true);
    } else {
        fraInformesContratos->hide();
        fraInformesTerceros->show();
        optContratos->setChecked(true);
    }
}

// Clearing the flag here covers every way of closing, so the next opening starts on the party
// options unless the flag is set again first.
void frmImpresosTerceros::Form_Unload(bool&) {
    InformesDeContratos = false;
}

// The number comes from the table, not from the option's place on the screen: optA3porCultivador
// gives 1, for instance. TipoInforme starts at 0, so with no option marked the window closes with
// no report chosen.
void frmImpresosTerceros::cmdAceptar_Click() {
    const std::pair<QRadioButton*, int> opciones[] = {
        {optContratos, 6},        {optCultSinContratos, 3}, {optEntregasSinContratos, 5},
        {optResumenContratos, 4}, {optA3porCultivador, 1},  {optListaKilosCultivadores, 2},
    };
    TipoInforme = 0;
    for (const auto& [opcion, valor] : opciones)
        if (opcion->isChecked()) TipoInforme = valor;
    Unload();
}

void frmImpresosTerceros::cmdCancelar_Click() {
    TipoInforme = 0;
    Unload();
}

// One grower's contracts need a second step, so that option swaps the frames and returns with the
// window still open. The other options take the same numbers as on the party side and close at
// once.
void frmImpresosTerceros::cmdAceptarCont_Click() {
    if (optContratosTercero->isChecked()) {
        txtCifNifTerceroCultivador->clear();
        txtNombreRazonSocialTerceroCultivador->clear();
        fraInformesContratos->hide();
        fraSeleccionarTercero->show();
        txtCifNifTerceroCultivador->setFocus();
        return;
    }
    const std::pair<QRadioButton*, int> opciones[] = {
        {OptInformeContratos, 6},
        {OptInformeCultSinContratos, 3},
        {optRelCulEntSinContratos, 5},
        {optResContratos, 4},
    };
    TipoInforme = 0;
    for (const auto& [opcion, valor] : opciones)
        if (opcion->isChecked()) TipoInforme = valor;
    InformesDeContratos = false;
    Unload();
}

void frmImpresosTerceros::cmdCancelarCont_Click() {
    TipoInforme = 0;
    InformesDeContratos = false;
    Unload();
}

// The text is capitalised, looked up, and either replaced by the stored CIF/NIF with the name
// beside it or refused. A refusal empties both boxes, so cmdAceptarTercero_Click then finds no
// text and does nothing. An empty box is left without a lookup or a message.
void frmImpresosTerceros::txtCifNifTerceroCultivador_LostFocus() {
    Atender(ventanas::Texto(windowTitle()), "txtCifNifTerceroCultivador_LostFocus", [this] {
        std::string texto = Texto(txtCifNifTerceroCultivador);
        if (texto.empty()) return;
        texto = vb::UCase(texto);
        PonerTexto(txtCifNifTerceroCultivador, texto);
        const vexadat::Lista l = oTerceros->LeerLista(
            "SELECT Terceros.Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Cultivador "
            "FROM Terceros where cif_nif= " +
            ado::SqlTexto(std::string_view(texto)));
        auto rechazar = [this] {
            txtCifNifTerceroCultivador->clear();
            txtNombreRazonSocialTerceroCultivador->clear();
            CifNifCultivadorRechazado = true;
        };
        if (!l || l->Filas() == 0) {
            ventanas::Avisar("El Tercero introducido no existe, por favor, revise el Cif/Nif introducido",
                             ventanas::vbInformation);
            rechazar();
            return;
        }
        // Columns come first and rows second: m(5, 0) is Es_Cultivador of the first party,
        // following the order of the SELECT. Changing that list means changing the indexes below.
        const vb::Matriz& m = *l;
        if (!CeldaVerdadera(m(5, 0))) {
            MostrarMensaje(504);
            rechazar();
            return;
        }
        PonerTexto(txtCifNifTerceroCultivador, vb::Texto(m(1, 0)));
        // Ruiz, Gil and Ana are shown as "Ruiz Gil, Ana".
        PonerTexto(txtNombreRazonSocialTerceroCultivador,
                   vb::Texto(m(2, 0)) + " " + vb::Texto(m(3, 0)) + ", " + vb::Texto(m(4, 0)));
        CifNifCultivadorRechazado = false;
    });
}

// The picker gets the text typed so far. Without a choice both boxes stay as they were; with one,
// the first party of the answer fills them.
void frmImpresosTerceros::cmdSeleccionarTerceroCultivador_Click() {
    Atender(ventanas::Texto(windowTitle()), "cmdSeleccionarTerceroCultivador_Click", [this] {
        const auto elegidos = ElegirTerceros(RolTercero::Cultivador, false, "Seleccionar Cultivador",
                                             ventanas::Texto(txtCifNifTerceroCultivador));
        if (!elegidos) return;
        PonerTexto(txtCifNifTerceroCultivador, elegidos->front().CifNif);
        PonerTexto(txtNombreRazonSocialTerceroCultivador, elegidos->front().Nombre);
    });
}

// The contracts are looked for before anything is recorded, so a grower without any, or a query
// that fails, leaves the window open and no report chosen.
void frmImpresosTerceros::cmdAceptarTercero_Click() {
    const std::string cifNif = Texto(txtCifNifTerceroCultivador);
    if (cifNif.empty()) return;
    bool tiene = false;
    if (!Atender(ventanas::Texto(windowTitle()), "cmdAceptarTercero_Click",
                 [&] { tiene = TerceroTieneContratos(cifNif); }))
        return;
    if (!tiene) {
        ventanas::Avisar(TextoSinContratos, ventanas::vbInformation);
        return;
    }
    TipoInforme = 7;
    CifNifInformeContratos = cifNif;
    InformesDeContratos = false;
    Unload();
}

// Goes back one step to the contract options instead of closing the window.
void frmImpresosTerceros::cmdCancelarTercero_Click() {
    TipoInforme = 0;
    fraSeleccionarTercero->hide();
    fraInformesContratos->show();
}

namespace {

// The listing of report `tipo` (2 to 7), or none.
std::shared_ptr<informes::Informe> Listado(int tipo, const std::string& cifNif) {
    const vexarep::Informes& f = *oInformesGlobal;
    switch (tipo) {
        case 2:
            return f.InformeKgsEntregados();
        case 3:
            return f.InformeCultSinContratos();
        case 4:
            return f.InformeResumenContratos();
        case 5:
            return f.InformeEntregasSinContratos();
        case 6:
            return f.InformeListadoContratos();
        case 7:
            return f.InformeListadoContratosTercero(cifNif);
        default:
            return nullptr;
    }
}

}  // namespace

void ImprimirInformeContratos(int tipo, const std::string& cifNif) {
    // Report 1 needs a grower's Id, which this function does not receive, so the range starts at
    // 2. The 0 of a cancelled choice prints nothing.
    if (tipo < 2 || tipo > 7) return;
    ImprimirDocumento(Listado(tipo, cifNif), impresos::Listados);
}

void ImprimirInformesTerceros(int tipo, const std::vector<FilaInformeTercero>& filas) {
    // Held until the function returns, also when a row stops the loop early.
    TandaImpresion tanda;
    for (const FilaInformeTercero& f : filas) {
        if (!f.EsCultivador) {
            ventanas::Avisar(TextoSoloCultivadores, ventanas::vbInformation);
            return;
        }
        // Only report 1 takes the Id of the row. Listado gets an empty CIF/NIF because only its
        // case 7 reads it, and 7 is not printed here.
        if (tipo == 1)
            ImprimirDocumento(oInformesGlobal->EntregasCultivador(f.Id), impresos::Listados);
        else if (tipo >= 2 && tipo <= 6)
            ImprimirDocumento(Listado(tipo, {}), impresos::Listados);
    }
}

}  // namespace vexa
