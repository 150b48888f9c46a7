// The loader of each package type: one line per type. A type without a line loads nothing.
#include "intercambio/basCargadores.h"

#include "intercambio/basImportarCultivadores.h"
#include "intercambio/basImportarEntregas.h"
#include "intercambio/basImportarTerceros.h"

namespace vexa {

namespace {

const std::vector<std::pair<std::string_view, CargadorRegistro>>& Cargadores() {
    static const std::vector<std::pair<std::string_view, CargadorRegistro>> cargadores{
        {"03", {CargarRegistroBC, true}}, {"14", {CargarRegistroLC}}, {"21", {CargarRegistroCA}},
        {"22", {CargarRegistroCP}},       {"06", {CargarRegistroSC}}, {"20", {ImportarEntrega}},
        {"26", {CargarRegistroCT}},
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
    static const ImportadorNombreLargo importador = ImportarCultivadoresEntrega;
    return importador;
}

}  // namespace vexa
