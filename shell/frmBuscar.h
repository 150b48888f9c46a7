#pragma once
// The search dialog every list window opens from its "Buscar" button. It searches the rows of the
// grid handed over in RejillaBuscar for a value in one column and makes the row found the grid's
// current row; what the user typed and chose goes back through the shared search values, which each
// window keeps as its own remembered search.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ventanas/Ventana.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace Ui {
class frmBuscar;
}

namespace ventanas {
class Rejilla;
}

namespace vexa {

class frmBuscar : public ventanas::Ventana {
    Q_OBJECT
public:
    explicit frmBuscar(QWidget* padre = nullptr);
    ~frmBuscar() override;

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void cboCampo_Click();
    void cmdBuscarPrimero_Click();
    void cmdBuscarSiguiente_Click();
    void cmdCerrar_Click();
    void txtValor_KeyPress(int& KeyAscii);

    // Whether the grid's current row matches the value in the chosen column and match mode.
    bool CoincideFilaBuscar();
    // Whether that row of the grid matches.
    bool CoincideFila(int fila) const;

    QGroupBox* fraBuscar;
    QLabel* Label1;
    QLineEdit* txtValor;
    QLabel* Label2;
    QComboBox* cboCampo;
    QLabel* Label3;
    QComboBox* cboDireccion;
    QLabel* Label4;
    QComboBox* cboCoincidir;
    QPushButton* cmdBuscarPrimero;
    QPushButton* cmdBuscarSiguiente;
    QPushButton* cmdCerrar;

private:
    // The checks both search buttons make first; false after warning the user.
    bool ComprobarParametros();
    void Avisar(const char* texto);

    std::unique_ptr<Ui::frmBuscar> ui_;
    int columna_ = -1;
    std::string valorCampoEntero_;  // the value as the whole-field mode compares it
    // A text column that shows numbers or dates: the value read as one, compared with what each cell
    // shows read the same way (a weight typed 1500 finds the cell "1.500").
    std::optional<double> valorLeido_;
};

// A list window's remembered search: value, field, direction and match mode.
struct BusquedaRecordada {
    std::string Valor;
    std::int16_t Campo = 0;
    std::int16_t Direccion = 0;
    std::int16_t Coincidir = 0;
};

// The search action of a list window: hands its remembered search and its grid to the dialog, shows
// it modally and keeps what the user left in it.
void BuscarEnRejilla(BusquedaRecordada& recordada, ventanas::Rejilla& rejilla);

}  // namespace vexa
