// The loader of each package type: one line per type. A type without a line loads nothing.
#include "intercambio/basCargadores.h"

namespace vexa {

namespace {

const std::vector<std::pair<std::string_view, CargadorRegistro>>& Cargadores() {
    static const std::vector<std::pair<std::string_view, CargadorRegistro>> cargadores{
        {"03", CargarRegistroBC},
        {"14", CargarRegistroLC},
        {"21", CargarRegistroCA},
        {"22", CargarRegistroCP},
    };
    return cargadores;
}

}  // namespace

const CargadorRegistro* CargadorDeTipo(std::string_view tipo) {
    for (const auto& [t, cargador] : Cargadores())
        if (t == tipo) return &cargador;
    return nullptr;
}

const ImportadorNombreLargo& ImportadorCultivadoresEntrega() {
    static const ImportadorNombreLargo importador;
    return importador;
}

}  // namespace vexa
