#pragma once
// The progress of a package export or import: lines that went well, lines that failed, and a bar.
// Every export and import step reports here; the process status window shows what it receives, and
// without that window the lines are only kept (the tests read them).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vexa {

struct EstadoProceso {
    std::vector<std::string> Correctas;    // grid caja1
    std::vector<std::string> Incorrectas;  // grid caja2
    long Maximo = 0;
    long Valor = 0;
    bool Finalizado = false;  // both buttons enabled
    bool Esperando = false;   // a slow folder is waited for: the clerk may stop waiting
};

// What the lines of the current process have left so far.
EstadoProceso& EstadoProcesoActual();
// Forgets every line (a new, empty window).
void ReiniciarEstadoProceso();

// The process status window installs these to show each change as it happens; empty functions detach.
struct ObservadorEstadoProceso {
    std::function<void(const std::string&, bool)> Linea;
    std::function<void()> Finalizar;
    std::function<void(long valor, long maximo)> Barra;
    std::function<void(bool esperando)> Espera;
    // While a step on a slow disk is waited for: the windows painted, and of the clerk's input only what
    // reaches this window.
    std::function<void()> Atender;
};
void InstalarObservadorEstadoProceso(ObservadorEstadoProceso observador);

// One line: correcta true goes to the list of correct lines, false to the incorrect ones.
void EscribirEstadoProceso(const std::string& texto, bool correcta);
// The process has ended: the user may copy the lines or close.
void FinalizarEstadoProceso();
// The process waits for something slow (a folder that answers late), which the clerk may stop
// waiting for, or no longer does.
void EsperaEstadoProceso(bool esperando);
// The windows kept alive while a slow step is waited for, as the window installed does it; false with no
// window installed (the caller paints then, taking no input at all).
bool AtenderEsperaEstadoProceso();
// The bar from 0 to `maximo`.
void IniciarBarraProgreso(long maximo);
// The bar at its maximum: the whole file was gone through, whatever steps its records gave.
void CompletarBarraProgreso();
// The bar forward by `paso`, starting again from the beginning when it passes its maximum; it always
// stays between 0 and the maximum.
void AvanzarBarraProgreso(int paso);
// Size of a file in bytes; a missing file raises the runtime's error 53.
long TamanoFichero(const std::filesystem::path& fichero);

}  // namespace vexa
