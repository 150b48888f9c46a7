/*
 * Keeps one progress record for the whole program and passes changes to the installed observer.
 * The record is updated before a callback runs, so a callback reading EstadoProcesoActual sees the
 * new state.
 */
#include "intercambio/basEstadoProceso.h"

#include <system_error>

#include "vb/ErrorVB.h"

namespace vexa {

namespace {
EstadoProceso estado;
ObservadorEstadoProceso observador;
}  // namespace

EstadoProceso& EstadoProcesoActual() {
    return estado;
}

// Tells the observer nothing and leaves it installed.
void ReiniciarEstadoProceso() {
    estado = EstadoProceso{};
}

void InstalarObservadorEstadoProceso(ObservadorEstadoProceso o) {
    observador = std::move(o);
}

void EscribirEstadoProceso(const std::string& texto, bool correcta) {
    // A line reopens a finished process, so whoever writes after FinalizarEstadoProceso must call
    // it again.
    estado.Finalizado = false;
    (correcta ? estado.Correctas : estado.Incorrectas).push_back(texto);
    if (observador.Linea) observador.Linea(texto, correcta);
}

void FinalizarEstadoProceso() {
    estado.Finalizado = true;
    if (observador.Finalizar) observador.Finalizar();
}

void EsperaEstadoProceso(bool esperando) {
    estado.Esperando = esperando;
    if (observador.Espera) observador.Espera(esperando);
}

bool AtenderEsperaEstadoProceso() {
    if (!observador.Atender) return false;
    observador.Atender();
    return true;
}

void IniciarBarraProgreso(long maximo) {
    estado.Maximo = maximo < 0 ? 0 : maximo;
    estado.Valor = 0;
    if (observador.Barra) observador.Barra(estado.Valor, estado.Maximo);
}

void CompletarBarraProgreso() {
    estado.Valor = estado.Maximo;
    if (observador.Barra) observador.Barra(estado.Valor, estado.Maximo);
}

void AvanzarBarraProgreso(int paso) {
    long valor = estado.Valor + paso;
    // With maximum 10, value 8 and step 5, 13 wraps to 3; landing exactly on 10 stays there.
    if (valor > estado.Maximo) valor -= estado.Maximo;
    // A maximum of 0, or a step beyond a whole turn, still leaves the bar inside its range.
    if (estado.Maximo <= 0) {
        valor = 0;
    } else {
        // The modulus is one more than the maximum so that a full bar is not turned into 0.
        valor %= (estado.Maximo + 1);
        if (valor < 0) valor = 0;
    }
    estado.Valor = valor;
    if (observador.Barra) observador.Barra(estado.Valor, estado.Maximo);
}

long TamanoFichero(const std::filesystem::path& fichero) {
    std::error_code ec;
    const auto tam = std::filesystem::file_size(fichero, ec);
    // Whatever stops the size being read, not just absence, becomes error 53.
    if (ec) throw vb::ErrorDelSistema(53);
    return static_cast<long>(tam);
}

}  // namespace vexa
