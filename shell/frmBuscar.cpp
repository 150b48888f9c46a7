#include "shell/frmBuscar.h"

#include <algorithm>

#include "ui_frmBuscar.h"

#include "ado/ado.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

enum Direccion { Todos = 0, Arriba = 1, Abajo = 2 };
enum Coincidir { TodoElCampo = 0, CualquierParte = 1, Comienzo = 2 };

bool EsTipoNumerico(int tipo) {
    return tipo == 2 || tipo == 3 || tipo == 4 || tipo == 5 || tipo == 6 || tipo == 17;
}

// A remembered position that the list does not hold selects nothing.
void Seleccionar(QComboBox* combo, int posicion) {
    ventanas::ListIndex(combo, posicion >= 0 && posicion < combo->count() ? posicion : -1);
}

// The value as the whole-field mode compares it with the cell: converted to the column's type and
// written back as text. Raises the runtime's error when the value does not fit the type.
std::string ValorParaCampoEntero(const std::string& valor, int tipo) {
    const vb::Variant v(valor);
    switch (tipo) {
        case 2:
        case 17:
            return vb::CStr(vb::Variant(vb::CInt(v)));
        case 3:
            return vb::CStr(vb::Variant(vb::CLng(v)));
        case 4:
            if (vb::InStr(valor, ",") > 0) return vb::CStr(vb::Variant(vb::CSng(v)));
            return vb::CStr(vb::Variant(vb::Val(valor)));
        case 5:
            if (vb::InStr(valor, ",") > 0) return vb::CStr(vb::Variant(vb::CDbl(v)));
            return vb::CStr(vb::Variant(vb::Val(valor)));
        case 7:
            return vb::Format(vb::Variant(vb::CDate(v)), "dd/mm/yyyy");
        default:
            return valor;
    }
}

// A number, or a date's serial, as a text reads for a column of that kind; nothing when it does not.
std::optional<double> Leido(const std::string& texto, int tipo) {
    if (tipo == 7) {
        if (!vb::IsDate(vb::Variant(texto))) return std::nullopt;
        return vb::CDate(vb::Variant(texto)).serial;
    }
    double n = 0;
    if (EsTipoNumerico(tipo) && vb::LeerNumero(texto, n)) return n;
    return std::nullopt;
}

}  // namespace

frmBuscar::frmBuscar(QWidget* padre) : ventanas::Ventana(padre), ui_(std::make_unique<Ui::frmBuscar>()) {
    ui_->setupUi(this);
    fraBuscar = ui_->fraBuscar;
    Label1 = ui_->Label1;
    txtValor = ui_->txtValor;
    Label2 = ui_->Label2;
    cboCampo = ui_->cboCampo;
    Label3 = ui_->Label3;
    cboDireccion = ui_->cboDireccion;
    Label4 = ui_->Label4;
    cboCoincidir = ui_->cboCoincidir;
    cmdBuscarPrimero = ui_->cmdBuscarPrimero;
    cmdBuscarSiguiente = ui_->cmdBuscarSiguiente;
    cmdCerrar = ui_->cmdCerrar;
    ventanas::AlHacerClic(cboCampo, [this] { cboCampo_Click(); });
    ventanas::AlHacerClic(cmdBuscarPrimero, [this] { cmdBuscarPrimero_Click(); });
    ventanas::AlHacerClic(cmdBuscarSiguiente, [this] { cmdBuscarSiguiente_Click(); });
    ventanas::AlHacerClic(cmdCerrar, [this] { cmdCerrar_Click(); });
    ventanas::AlPulsarTecla(txtValor, [this](int& KeyAscii) { txtValor_KeyPress(KeyAscii); });
}

frmBuscar::~frmBuscar() = default;

void frmBuscar::Form_Load() {
    ventanas::VaciarCombo(cboDireccion);
    for (const char* d : {"Todos", "Arriba", "Abajo"}) ventanas::AnadirElemento(cboDireccion, d);
    ventanas::VaciarCombo(cboCoincidir);
    for (const char* c : {"Todo el campo.", "Cualquier parte del campo.", "Comienzo del campo."})
        ventanas::AnadirElemento(cboCoincidir, c);

    // Every column, hidden ones included, by its caption.
    ventanas::VaciarCombo(cboCampo);
    if (RejillaBuscar)
        for (int c = 0; c < RejillaBuscar->Columnas(); ++c)
            ventanas::AnadirElemento(cboCampo, RejillaBuscar->Columna(c).titulo);

    if (!BuscarValor.empty()) txtValor->setText(ventanas::QTexto(BuscarValor));
    // A first search (or a remembered hidden column) starts on the first column the user can see.
    int campo = BuscarCampo;
    if (RejillaBuscar &&
        (campo < 0 || campo >= RejillaBuscar->Columnas() || RejillaBuscar->isColumnHidden(campo)))
        for (campo = 0; campo < RejillaBuscar->Columnas() && RejillaBuscar->isColumnHidden(campo); ++campo) {
        }
    Seleccionar(cboCampo, campo);
    Seleccionar(cboDireccion, BuscarDireccion);
    Seleccionar(cboCoincidir, BuscarCoincidir);
    txtValor->selectAll();
}

void frmBuscar::Form_Unload(bool& Cancel) {
    RejillaBuscar = nullptr;
    BuscarValor = ventanas::Texto(txtValor->text());
    BuscarCampo = static_cast<std::int16_t>(ventanas::ListIndex(cboCampo));
    BuscarDireccion = static_cast<std::int16_t>(ventanas::ListIndex(cboDireccion));
    BuscarCoincidir = static_cast<std::int16_t>(ventanas::ListIndex(cboCoincidir));
}

void frmBuscar::cboCampo_Click() {
    setWindowTitle(QStringLiteral("Buscar en campo: ") + cboCampo->currentText());
}

void frmBuscar::txtValor_KeyPress(int& KeyAscii) {
    // Enter takes the user to the first search button; it does not search.
    if (KeyAscii == 13) {
        cmdBuscarPrimero->setFocus();
        KeyAscii = 0;
    }
}

void frmBuscar::Avisar(const char* texto) {
    ventanas::UI().MsgBox(texto, ventanas::vbExclamation + ventanas::vbOKOnly);
}

bool frmBuscar::ComprobarParametros() {
    if (txtValor->text().isEmpty() || ventanas::ListIndex(cboCampo) < 0 || !RejillaBuscar) {
        Avisar("Por favor, introduzca todos los parámetros de búsqueda.");
        return false;
    }
    columna_ = RejillaBuscar->ColumnaPorTitulo(ventanas::Texto(cboCampo->currentText()));
    if (columna_ < 0) columna_ = ventanas::ListIndex(cboCampo);
    const int tipo = RejillaBuscar->TipoDatosColumna(columna_);
    const std::string valor = ventanas::Texto(txtValor->text());

    const char* noConcuerdan = "Valor y tipo de campo no concuerdan.";
    bool valido = true;
    if (EsTipoNumerico(tipo) && !EsNumeroValido(valor, false)) valido = false;
    if (tipo == 7 && !vb::IsDate(vb::Variant(valor))) valido = false;
    if (!valido) {
        Avisar(noConcuerdan);
        txtValor->setFocus();
        return false;
    }
    if (tipo == 11 && valor != "0" && valor != "1") {
        Avisar("Por favor, introduzca valores 0 (Falso) y 1 (Verdadero) para este tipo de campo.");
        txtValor->setFocus();
        return false;
    }
    if (tipo == 8) txtValor->setText(ventanas::QTexto(vb::UCase(valor)));

    // A number that passes the check but does not fit the column (40000 in a 16-bit column) is
    // reported like any other value of the wrong kind. A text column whose values are numbers or
    // dates (a weight or a date shown with its picture) is checked by the kind of its values and
    // compared by the text it shows, or by the number or date that text reads as.
    const int tipoMostrado = static_cast<int>(RejillaBuscar->Columna(columna_).tipo);
    valorLeido_.reset();
    try {
        valorCampoEntero_ = ValorParaCampoEntero(ventanas::Texto(txtValor->text()), tipoMostrado);
        if (tipoMostrado == 8 && tipo != 8) valorLeido_ = Leido(valor, tipo);
    } catch (const vb::ErrorVB&) {
        Avisar(noConcuerdan);
        txtValor->setFocus();
        return false;
    }
    return true;
}

bool frmBuscar::CoincideFilaBuscar() {
    const int fila = RejillaBuscar->FilaActual();
    return fila >= 0 && CoincideFila(fila);
}

bool frmBuscar::CoincideFila(int fila) const {
    const std::string celda = RejillaBuscar->TextoCelda(fila, columna_);
    const std::string valor = ventanas::Texto(txtValor->text());
    // Text is found whatever its case, as every comparison of the database does.
    switch (ventanas::ListIndex(cboCoincidir)) {
        case TodoElCampo:
            if (valorLeido_) {
                const auto leido = Leido(celda, RejillaBuscar->TipoDatosColumna(columna_));
                if (leido && *leido == *valorLeido_) return true;
            }
            return ventanas::Rejilla::Coincide(celda, valorCampoEntero_, ventanas::Coincidencia::TodoElCampo,
                                               true);
        case CualquierParte:
            return ventanas::Rejilla::Coincide(celda, valor, ventanas::Coincidencia::CualquierParte, true);
        case Comienzo:
            return ventanas::Rejilla::Coincide(celda, valor, ventanas::Coincidencia::Comienzo, true);
        default:
            return false;
    }
}

// The rows are tested in the grid's model; the current row moves once, to the row found (or back to
// the first row when none matches), so a long list is searched without moving through every row.
void frmBuscar::cmdBuscarPrimero_Click() {
    if (!ComprobarParametros()) return;
    ventanas::Rejilla* g = RejillaBuscar;
    const int n = g->Filas();
    for (int i = 0; i < n; ++i)
        if (CoincideFila(i)) {
            g->FilaActual(i);
            return;
        }
    g->MoverPrimera();
    ventanas::UI().MsgBox("No se encontró el elemento buscado.",
                          ventanas::vbInformation + ventanas::vbOKOnly);
}

void frmBuscar::cmdBuscarSiguiente_Click() {
    if (!ComprobarParametros()) return;
    ventanas::Rejilla* g = RejillaBuscar;
    const int n = g->Filas();
    const int p = g->FilaActual();
    // The starting row itself is never tested.
    int hallada = -1;
    switch (ventanas::ListIndex(cboDireccion)) {
        case Abajo:
        case Todos:
            for (int i = p + 1; i < n && hallada < 0; ++i)
                if (CoincideFila(i)) hallada = i;
            if (ventanas::ListIndex(cboDireccion) == Todos)
                for (int i = 0; i < p && i < n && hallada < 0; ++i)
                    if (CoincideFila(i)) hallada = i;
            break;
        case Arriba:
            for (int i = std::min(p, n) - 1; i >= 0 && hallada < 0; --i)
                if (CoincideFila(i)) hallada = i;
            break;
        default:
            break;
    }
    if (hallada >= 0) {
        g->FilaActual(hallada);
        return;
    }
    g->MoverPrimera();
    ventanas::UI().MsgBox("Fin de la Búsqueda.", ventanas::vbInformation + ventanas::vbOKOnly);
}

void frmBuscar::cmdCerrar_Click() {
    txtValor->clear();
    Unload();
}

void BuscarEnRejilla(BusquedaRecordada& recordada, ventanas::Rejilla& rejilla) {
    BuscarValor = recordada.Valor;
    BuscarCampo = recordada.Campo;
    BuscarDireccion = recordada.Direccion;
    BuscarCoincidir = recordada.Coincidir;
    RejillaBuscar = &rejilla;

    frmBuscar f(rejilla.window());
    f.ShowModal();

    recordada.Valor = BuscarValor;
    recordada.Campo = BuscarCampo;
    recordada.Direccion = BuscarDireccion;
    recordada.Coincidir = BuscarCoincidir;
}

}  // namespace vexa
