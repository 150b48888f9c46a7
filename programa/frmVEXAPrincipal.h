#pragma once
// The main window: the menus that open the windows of every subsystem as the user's rights allow, the
// status bar with the campaign, the gin and the user, and the busy text ("Espere, por favor. " in panel
// 8) it registers with the UI service as the indicator beside the busy pointer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/basDerechos.h"
#include "ventanas/Ventana.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;

namespace Ui {
class frmVEXAPrincipal;
}

namespace vexa {

inline constexpr const char* TextoOcupado = "Espere, por favor. ";
inline constexpr const char* TextoOpcionNoDisponible = "Opción no disponible actualmente en el sistema.";
inline constexpr const char* TextoSalirConTrabajoEnCurso =
    "Hay un proceso en curso. Si sale ahora, quedará sin terminar. ¿ Desea salir del programa ?";

class frmVEXAPrincipal : public ventanas::VentanaPrincipal {
    Q_OBJECT
public:
    explicit frmVEXAPrincipal(QWidget* padre = nullptr);
    ~frmVEXAPrincipal() override;

    // The main window while it exists (nullptr before start-up and after exit).
    static frmVEXAPrincipal* Instancia();

    void Form_Load() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;

    void mnuSalir_Click();
    void mnuAnadirDesmotadora_Click();
    void mnuEliminarConfiguracionLocal_Click();
    void mnuAyudaVEXADesmotadora_Click();
    void mnuAcercaDe_Click();

    // A menu entry by its name: the item, or the entry of a submenu; nullptr for an unknown name.
    QAction* Menu(std::string_view nombre) const;
    // Text of a status-bar panel, 1 to 8.
    std::string TextoPanel(int panel) const;
    void TextoPanel(int panel, const std::string& texto);

    QStatusBar* barEstado;
    QMenu* mnuArchivo;
    QAction* mnuImportacion;
    QAction* mnuExportacion;
    QAction* mnuCierreDelDia;
    QAction* mnuSalir;
    QMenu* mnuRecepcion;
    QAction* mnuBoleta;
    QAction* mnuRelacionDeEntradas;
    QMenu* mnuDesmotacion;
    QMenu* mnuProductos;
    QAction* mnuBalas;
    QAction* mnuLotes;
    QMenu* mnuLibrosBalas;
    QAction* mnuFibra;
    QAction* mnuFibrilla;
    QMenu* mnuContabilidad;
    QAction* mnuAlgodonSinDesmotar;
    QAction* mnuProductosDesmotacion;
    QMenu* mnuLibros;
    QAction* mnuLibroAlgodonBruto;
    QAction* mnuLibroProductos;
    QMenu* mnuMantenimiento;
    QMenu* mnuConfiguracion;
    QAction* mnuDesmotadora;
    QAction* mnuAlmacenes;
    QAction* mnuConfiguracionImpresion;
    QMenu* mnuConfiguracionLocal;
    QAction* mnuAnadirDesmotadora;
    QAction* mnuEliminarConfiguracionLocal;
    QAction* mnuTerceros;
    QAction* mnuContratos;
    QAction* mnuUsuarios;
    QMenu* mnuAyuda;
    QAction* mnuAyudaVEXADesmotadora;
    QAction* mnuAcercaDe;

private:
    void AplicarDerechos();
    std::unique_ptr<Ui::frmVEXAPrincipal> ui_;
    QLabel* paneles_[8] = {};
};

// Every menu entry by name, in menu order.
const std::vector<std::string>& NombresMenu();
// The right a menu entry needs.
Derecho DerechoDeMenu(std::string_view nombre);
// Whether the entry can be used in this version: a submenu, or an item whose window or command exists.
// An entry whose window does not exist yet stays disabled.
bool MenuDisponible(std::string_view nombre);

// Leaving the program: asks first while work is under way, then unloads every loaded window, the last
// loaded first, and ends the event loop; stops at a window that refuses to unload.
void CerrarAplicacion();

}  // namespace vexa
