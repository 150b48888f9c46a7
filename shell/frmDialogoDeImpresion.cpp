/*
 * Asks for the printer, the number of copies, collation and printing to a file for the report in
 * progress. Form_Load sets the controls from the report and NumeroCopiasImpresion; a printer
 * chosen goes straight to the report, while the rest is published only by cmdAcpetar_Click. The
 * number of copies lives in a text box and a scroll bar that update each other, and CopiasEnCaja
 * sets both. cerradoConBoton_ lets Form_Unload tell the two buttons from the close box, which
 * counts as a refusal.
 */
#include "shell/frmDialogoDeImpresion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>

#include "ui_frmDialogoDeImpresion.h"

#include "informes/Informe.h"
#include "shell/basImpresion.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "ventanas/Eventos.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

namespace {

constexpr int MaximoCopias = 32767;

// Three pages numbered 1 to 3 in two copies: side by side in order when collated, page by page when not.
QPixmap DibujoCopias(bool intercaladas) {
    QPixmap p(104, 44);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setFont(QFont("Arial", 7));
    const int orden[2][6] = {{1, 2, 3, 1, 2, 3}, {1, 1, 2, 2, 3, 3}};
    for (int i = 0; i < 6; ++i) {
        // Sheets are 17 apart and 14 wide, every second one 4 lower; the sixth starts at 2 + 5 *
        // 17 = 87 and ends at 101, inside the 104 of the pixmap.
        const QRect hoja(2 + i * 17, 6 + (i % 2) * 4, 14, 30);
        g.setPen(QColor(0x00, 0x60, 0x00));
        g.setBrush(Qt::white);
        g.drawRect(hoja);
        g.drawText(hoja, Qt::AlignCenter, QString::number(orden[intercaladas ? 0 : 1][i]));
    }
    return p;
}

}  // namespace

frmDialogoDeImpresion::frmDialogoDeImpresion(QWidget* padre)
    : ventanas::Ventana(padre), ui_(std::make_unique<Ui::frmDialogoDeImpresion>()) {
    ui_->setupUi(this);
    fraImpresora = ui_->fraImpresora;
    lblNombre = ui_->lblNombre;
    cboImpresoras = ui_->cboImpresoras;
    cmdPropiedades = ui_->cmdPropiedades;
    lblEstado = ui_->lblEstado;
    lblTipo = ui_->lblTipo;
    lblUbiciacion = ui_->lblUbiciacion;
    lblComentario = ui_->lblComentario;
    lblLiteralEstado = ui_->lblLiteralEstado;
    lblLiteralTipo = ui_->lblLiteralTipo;
    lblLiteralUbicacion = ui_->lblLiteralUbicacion;
    lblLiteralComentario = ui_->lblLiteralComentario;
    chkImprimirArchivo = ui_->chkImprimirArchivo;
    frmIntervalo = ui_->frmIntervalo;
    optTodo = ui_->optTodo;
    optPaginas = ui_->optPaginas;
    optSeleccion = ui_->optSeleccion;
    txtPaginaInicial = ui_->txtPaginaInicial;
    txtPaginaFinal = ui_->txtPaginaFinal;
    lblPaginaInicial = ui_->lblPaginaInicial;
    lblPaginaFinal = ui_->lblPaginaFinal;
    frmCopias = ui_->frmCopias;
    lblNumeroCopias = ui_->lblNumeroCopias;
    txtNumeroCopias = ui_->txtNumeroCopias;
    scbNumeroCopias = ui_->scbNumeroCopias;
    chkIntercalar = ui_->chkIntercalar;
    imgIntercalar = ui_->imgIntercalar;
    imgNoIntercalar = ui_->imgNoIntercalar;
    cmdAcpetar = ui_->cmdAcpetar;
    cmdCancelar = ui_->cmdCancelar;
    imgIntercalar->setPixmap(DibujoCopias(true));
    imgNoIntercalar->setPixmap(DibujoCopias(false));
    FijarBotonCancelar(cmdCancelar);

    ventanas::AlHacerClic(cboImpresoras, [this] { cboImpresoras_Click(); });
    ventanas::AlHacerClic(cmdPropiedades, [this] { cmdPropiedades_Click(); });
    ventanas::AlHacerClic(chkIntercalar, [this] { chkIntercalar_Click(); });
    ventanas::AlHacerClic(cmdAcpetar, [this] { cmdAcpetar_Click(); });
    ventanas::AlHacerClic(cmdCancelar, [this] { cmdCancelar_Click(); });
    // valueChanged also fires when code moves the bar, but only if the value differs, which is
    // what ends the mutual updates between bar and box.
    connect(scbNumeroCopias, &QScrollBar::valueChanged, this,
            [this] { ventanas::Proteger([this] { scbNumeroCopias_Change(); }); });
    ventanas::AlCambiar(txtNumeroCopias, [this] { txtNumeroCopias_Change(); });
    ventanas::SeleccionarAlEntrar(txtNumeroCopias);
    ventanas::AlPerderFoco(txtNumeroCopias, [this] { txtNumeroCopias_LostFocus(); });
}

// Defined here because unique_ptr needs the complete Ui::frmDialogoDeImpresion to delete it, and
// the header only declares it.
frmDialogoDeImpresion::~frmDialogoDeImpresion() = default;

void frmDialogoDeImpresion::Form_Load() {
    informes::Informe& informe = InformeEnCurso();
    ventanas::VaciarCombo(cboImpresoras);
    for (const auto& nombre : Impresion().Impresoras()) ventanas::AnadirElemento(cboImpresoras, nombre);
    ventanas::ListIndex(cboImpresoras, BuscarEnCombo(cboImpresoras, ImpresoraActual(informe)));
    MostrarInformacionImpresora();

    // Collation starts ticked whatever was chosen last time; the pictures are set with it so that
    // just one shows.
    chkIntercalar->setChecked(true);
    imgIntercalar->setVisible(true);
    imgNoIntercalar->setVisible(false);
    optTodo->setChecked(true);

    txtNumeroCopias->setText(QString::number(NumeroCopiasImpresion));
    // The bar is held to 1 to MaximoCopias, so a remembered 0 puts it at 1.
    scbNumeroCopias->setValue(std::clamp<int>(NumeroCopiasImpresion, 1, MaximoCopias));
    cerradoConBoton_ = false;
}

void frmDialogoDeImpresion::Form_Unload(bool&) {
    // The close box is no "Aceptar".
    if (!cerradoConBoton_) ImpresionAceptada = false;
}

void frmDialogoDeImpresion::MostrarInformacionImpresora() {
    const auto info = Impresion().Abrir(ImpresoraActual(InformeEnCurso()));
    if (!info) return;
    lblLiteralUbicacion->setText(ventanas::QTexto(info->puerto));
    lblLiteralTipo->setText(ventanas::QTexto(info->controlador));
    lblLiteralComentario->setText(ventanas::QTexto(info->comentario));
    const std::string predeterminada =
        (info->atributos & AtributoPredeterminada) ? "Impresora predeterminada;" : "";
    lblLiteralEstado->setText(ventanas::QTexto(predeterminada + DescripcionEstadoImpresora(info->estado)));
}

void frmDialogoDeImpresion::cboImpresoras_Click() {
    // No selection, as in an empty list, must not reach the report. The name is stored before the
    // labels are refreshed, because MostrarInformacionImpresora asks for the report's printer and
    // not the combo's.
    if (cboImpresoras->currentIndex() < 0) return;
    // Set on the report at once: cancelling the dialog later does not undo it.
    InformeEnCurso().Printer.PrinterName = ventanas::Texto(cboImpresoras->currentText());
    MostrarInformacionImpresora();
}

void frmDialogoDeImpresion::cmdPropiedades_Click() {
    const std::string nombre = ImpresoraActual(InformeEnCurso());
    if (!Impresion().Abrir(nombre)) return;
    QPrinter impresora;
    impresora.setPrinterName(ventanas::QTexto(nombre));
    ventanas::UI().PropiedadesImpresora(impresora);
}

void frmDialogoDeImpresion::chkIntercalar_Click() {
    imgIntercalar->setVisible(chkIntercalar->isChecked());
    imgNoIntercalar->setVisible(!chkIntercalar->isChecked());
}

void frmDialogoDeImpresion::scbNumeroCopias_Change() {
    txtNumeroCopias->setText(QString::number(scbNumeroCopias->value()));
}

// The box is written directly because the bar stays silent when it already holds the number: with
// the bar at 1 and "0" typed, setValue(1) alone would leave "0" in the box.
void frmDialogoDeImpresion::CopiasEnCaja(int copias) {
    txtNumeroCopias->setText(QString::number(copias));
    scbNumeroCopias->setValue(copias);
}

// Follows the typing: "12" moves the bar to 12, "0" becomes 1 and "40000" becomes 32767.
void frmDialogoDeImpresion::txtNumeroCopias_Change() {
    const std::string texto = ventanas::Texto(txtNumeroCopias->text());
    // Anything else stays as typed until the box is left.
    if (!EsNumeroValido(texto, true)) return;
    const double valor = vb::Val(texto);
    if (valor == 0)
        CopiasEnCaja(1);
    else if (valor > MaximoCopias)
        CopiasEnCaja(MaximoCopias);  // the most the scroll bar and the printers take
    else
        scbNumeroCopias->setValue(static_cast<int>(valor));
}

// Settles what the typing handler left alone: unreadable text counts as 0 and becomes 1.
void frmDialogoDeImpresion::txtNumeroCopias_LostFocus() {
    const std::string texto = ventanas::Texto(txtNumeroCopias->text());
    const double valor = EsNumeroValido(texto, true) ? vb::Val(texto) : 0;
    // For other values the cap comes before the cast, as a double beyond the range of int has no
    // defined conversion.
    if (valor == 0)
        CopiasEnCaja(1);
    else
        scbNumeroCopias->setValue(static_cast<int>(std::min<double>(valor, MaximoCopias)));
}

void frmDialogoDeImpresion::cmdAcpetar_Click() {
    if (!chkImprimirArchivo->isChecked() && !HayImpresoras()) {
        // Nothing to print on: the file is offered; "No" leaves the dialog open.
        if (ventanas::Avisar(TextoSinImpresoraPdf, ventanas::vbYesNo | ventanas::vbExclamation) !=
            ventanas::vbYes)
            return;
        // Ticked so that ImprimirEnArchivo below picks up the change.
        chkImprimirArchivo->setChecked(true);
    }
    // Must be set before Unload, or Form_Unload would turn the acceptance into a refusal.
    cerradoConBoton_ = true;
    ImpresionAceptada = true;
    // The count comes from the box, not the bar, and passes through CopiasValidas because the box
    // may hold text its handlers have not settled.
    const vb::Variant valor = ValorNumerico(vb::Variant(ventanas::Texto(txtNumeroCopias->text())));
    NumeroCopiasImpresion = CopiasValidas(vb::CLng(valor));
    IntercalarImpresion = chkIntercalar->isChecked();
    ImprimirEnArchivo = chkImprimirArchivo->isChecked();
    Unload();
}

// Leaves the other hand-over values with their earlier answer, so they count only when
// ImpresionAceptada is true.
void frmDialogoDeImpresion::cmdCancelar_Click() {
    cerradoConBoton_ = true;
    ImpresionAceptada = false;
    Unload();
}

}  // namespace vexa
