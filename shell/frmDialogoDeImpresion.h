#pragma once
// The program's own print dialog: the printer of the report being printed (with its state as the print
// system tells it, and its properties), the number of copies, and printing to a PDF file instead. It
// reads InformeActual and NumeroCopiasImpresion and leaves its answer in the four hand-over values of
// basImpresion; a printer chosen here stays set on the report, also after "Cancelar".
#include <memory>

#include "ventanas/Ventana.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace Ui {
class frmDialogoDeImpresion;
}

namespace vexa {

class frmDialogoDeImpresion : public ventanas::Ventana {
    Q_OBJECT
public:
    explicit frmDialogoDeImpresion(QWidget* padre = nullptr);
    ~frmDialogoDeImpresion() override;

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;
    void cboImpresoras_Click();
    void cmdPropiedades_Click();
    void chkIntercalar_Click();
    void scbNumeroCopias_Change();
    void txtNumeroCopias_Change();
    void txtNumeroCopias_LostFocus();
    void cmdAcpetar_Click();
    void cmdCancelar_Click();

    QGroupBox* fraImpresora;
    QLabel* lblNombre;
    QComboBox* cboImpresoras;
    QPushButton* cmdPropiedades;
    QLabel *lblEstado, *lblTipo, *lblUbiciacion, *lblComentario;
    QLabel *lblLiteralEstado, *lblLiteralTipo, *lblLiteralUbicacion, *lblLiteralComentario;
    QCheckBox* chkImprimirArchivo;
    QGroupBox* frmIntervalo;
    QRadioButton *optTodo, *optPaginas, *optSeleccion;
    QLineEdit *txtPaginaInicial, *txtPaginaFinal;
    QLabel *lblPaginaInicial, *lblPaginaFinal;
    QGroupBox* frmCopias;
    QLabel* lblNumeroCopias;
    QLineEdit* txtNumeroCopias;
    QScrollBar* scbNumeroCopias;
    QCheckBox* chkIntercalar;
    QLabel *imgIntercalar, *imgNoIntercalar;
    QPushButton* cmdAcpetar;
    QPushButton* cmdCancelar;

private:
    // State, driver, port and comment of the report's current printer; a printer that cannot be
    // opened leaves the labels as they were.
    void MostrarInformacionImpresora();
    void CopiasEnCaja(int copias);

    std::unique_ptr<Ui::frmDialogoDeImpresion> ui_;
    bool cerradoConBoton_ = false;
};

}  // namespace vexa
