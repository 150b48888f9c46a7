/*
 * Applies the shared tax code rules and passes the reason for a refusal to a single notice kept
 * for the whole program.
 */
#include "datos/CifNif.h"

namespace vexadat {

namespace {

AvisoCifNif& Aviso() {
    // Built on the first call, so it exists however early a notice is installed.
    static AvisoCifNif aviso;
    return aviso;
}

}  // namespace

bool CompruebaCIFNIF(std::string_view texto, bool mostrarAviso, bool exigirEmpresa) {
    const std::string motivo = MotivoRechazoCIFNIF(texto, exigirEmpresa);
    if (motivo.empty()) return true;
    if (mostrarAviso && Aviso()) Aviso()(motivo);
    return false;
}

bool CompruebaEsEmpresaCIFNIF(std::string_view texto) {
    return EmpiezaPorLetraCif(texto);
}

void InstalarAvisoCifNif(AvisoCifNif aviso) {
    Aviso() = std::move(aviso);
}

}  // namespace vexadat
