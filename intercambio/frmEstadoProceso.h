#pragma once
// The progress of an export or import as it runs: the lines that went well above, the failed ones
// below, and a bar. It shows itself at a process's first line and is not modal; its buttons wait for
// the process to end. The lines can be copied to two text files in the package folder.
#include <QStringList>
#include <chrono>
#include <string>
#include <utility>

#include "ventanas/Ventana.h"

#include "ui_frmEstadoProceso.h"

namespace vexa {

class frmEstadoProceso : public ventanas::Ventana, public Ui::frmEstadoProceso {
    Q_OBJECT
public:
    explicit frmEstadoProceso(QWidget* padre = nullptr);
    ~frmEstadoProceso() override;

    void Form_Deactivate() override;
    void Form_Unload(bool& Cancel) override;

    void cmdAceptar_Click();
    void cmdCopiar_Click();

    // One line at the end of its list, kept in view; it is in the list by the next event processed.
    void Linea(const std::string& texto, bool correcta);
    void Finalizar();
    void Barra(long valor, long maximo);
    // A slow folder, or a step on its disk, is waited for: the "Aceptar" button reads "Cancelar" and stops
    // the wait.
    void Espera(bool esperando);
    // The windows painted while a step on a slow disk is waited for, the clerk's input taken only by
    // this window: a write transaction may be open, and nothing else may start meanwhile.
    void Atender();

protected:
    // While a slow folder is waited for, Esc and the close box stop the wait as "Cancelar" does; the
    // window stays, with the lines of the process still running.
    bool ConsentirSalida() override;

private:
    // Scrolls to the last lines and paints, at most a few times a second unless `ahora`: a list lays
    // all its lines out again each time, so doing it per line made a long import quadratic.
    void Refrescar(bool ahora);

    // Puts the lines written since into their lists, each scrolled to its last line.
    void Volcar();

    QStringList pendientes_[2];   // lines not yet in caja1 and caja2
    bool volcadoPedido_ = false;  // a Volcar waits in the event queue
    std::chrono::steady_clock::time_point siguiente_{};
    bool esperando_ = false;
    QString textoAceptar_;
    std::pair<bool, bool> habilitados_{false, false};  // "Aceptar" and "Copiar" before the wait
};

// True once a line has shown the window and disabled its buttons; false again when it is deactivated
// or unloaded.
extern bool EstadoProcesoMostrado;

// Makes the process lines go to this window (the export and import windows call it as they load).
void InstalarVentanaEstadoProceso();
// The window open now (nullptr when none).
frmEstadoProceso* VentanaEstadoProceso();

}  // namespace vexa
