#pragma once
// The chooser of the party and contract reports: it only records the choice (TipoInforme, and the
// grower's CIF/NIF for one grower's contracts); the window that opened it prints.
#include <string>
#include <vector>

#include "ventanas/Ventana.h"

#include "ui_frmImpresosTerceros.h"

namespace vexa {

// The report chosen: 0 none, 1 a grower's deliveries, 2 kilos per grower, 3 growers without
// contracts, 4 contract summary, 5 deliveries without registered contracts, 6 every contract,
// 7 one grower's contracts.
extern int TipoInforme;
// The chooser opens on its contracts side.
extern bool InformesDeContratos;
// The grower of report 7.
extern std::string CifNifInformeContratos;

inline constexpr const char* TextoSinContratos = "El Tercero seleccionado no tiene asociado ningún Contrato.";
inline constexpr const char* TextoSoloCultivadores = "Informe solo disponible para cultivadores.";

class frmImpresosTerceros : public ventanas::Ventana, public Ui::frmImpresosTerceros {
    Q_OBJECT
public:
    explicit frmImpresosTerceros(QWidget* padre = nullptr);

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdAceptarCont_Click();
    void cmdCancelarCont_Click();
    void txtCifNifTerceroCultivador_LostFocus();
    void cmdSeleccionarTerceroCultivador_Click();
    void cmdAceptarTercero_Click();
    void cmdCancelarTercero_Click();

private:
    bool cerradoPorBoton_ = false;
};

// Prints report `tipo` (2 to 7; 7 for the grower `cifNif`) through the listings' print settings;
// any other value prints nothing.
void ImprimirInformeContratos(int tipo, const std::string& cifNif);

// The party window's printing of the chosen report for its selected rows, in order: a row that is
// not a grower stops it with its message.
struct FilaInformeTercero {
    double Id = 0;
    bool EsCultivador = false;
};
void ImprimirInformesTerceros(int tipo, const std::vector<FilaInformeTercero>& filas);

}  // namespace vexa
