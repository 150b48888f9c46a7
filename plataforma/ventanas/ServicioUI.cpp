/*
 * Splits message-box styles into their parts and keeps, for the whole process, the service in use
 * and the busy indicator. Both sit in function-local statics made on first use, so other code can
 * reach them early in start-up. UI() fills an empty slot with the Qt service, which is why the
 * other functions go through it.
 */
#include "ServicioUI.h"

#include <algorithm>

#include "ServicioUIQt.h"
#include "Utilidades.h"

namespace ventanas {

namespace {

std::shared_ptr<ServicioUI>& Instalado() {
    static std::shared_ptr<ServicioUI> servicio;
    return servicio;
}

std::function<void(bool)>& Indicador() {
    static std::function<void(bool)> indicador;
    return indicador;
}

}  // namespace

std::vector<int> BotonesDeEstilo(int estilo) {
    // The low three bits pick the group: 36 (vbYesNo + vbQuestion) gives 4.
    switch (estilo & 0x7) {
        case vbOKCancel:
            return {vbOK, vbCancel};
        case vbAbortRetryIgnore:
            return {vbAbort, vbRetry, vbIgnore};
        case vbYesNoCancel:
            return {vbYes, vbNo, vbCancel};
        case vbYesNo:
            return {vbYes, vbNo};
        case vbRetryCancel:
            return {vbRetry, vbCancel};
        default:
            return {vbOK};
    }
}

int BotonPorDefecto(int estilo) {
    auto botones = BotonesDeEstilo(estilo);
    // Zero-based index: 260 (vbYesNo + vbDefaultButton2) gives 1, the second button.
    std::size_t n = static_cast<std::size_t>((estilo >> 8) & 0x3);
    return n < botones.size() ? botones[n] : botones.front();
}

int ResultadoAlCerrar(int estilo) {
    auto botones = BotonesDeEstilo(estilo);
    for (int preferido : {vbCancel, vbNo, vbAbort})
        if (std::find(botones.begin(), botones.end(), preferido) != botones.end()) return preferido;
    return botones.front();
}

ServicioUI& UI() {
    auto& s = Instalado();
    if (!s) s = std::make_shared<ServicioUIQt>();
    return *s;
}

void InstalarUI(std::shared_ptr<ServicioUI> servicio) {
    Instalado() = std::move(servicio);
}

std::shared_ptr<ServicioUI> UIEnUso() {
    // Fills an empty slot first, so the pointer returned is not null.
    UI();
    return Instalado();
}

void RegistrarIndicadorOcupado(std::function<void(bool)> indicador) {
    Indicador() = std::move(indicador);
}

void ServicioUI::IndicarOcupado(bool ocupado) {
    if (ocupado) {
        CursorOcupado(true);
        if (Indicador()) Indicador()(true);
    } else {
        if (Indicador()) Indicador()(false);
        CursorOcupado(false);
    }
}

CursorOcupadoDurante::CursorOcupadoDurante() : antes_(UI().CursorEstaOcupado()) {
    UI().CursorOcupado(true);
}
CursorOcupadoDurante::~CursorOcupadoDurante() {
    // Leaves the pointer busy when an outer scope had already made it so.
    if (!antes_) UI().CursorOcupado(false);
}

}  // namespace ventanas
