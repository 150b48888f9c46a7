#include "intercambio/basImportarRegistros.h"

#include <algorithm>

#include "intercambio/basEstadoProceso.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"

namespace vexa {

int SaltarDetalle(LectorPaquete& lector, std::string_view codigo) {
    int saltadas = 0;
    while (lector.QuedanLineas()) {
        const std::string linea = lector.LeerLinea();
        if (vb::Left(linea, 2) != codigo) {
            lector.DevolverLinea();
            break;
        }
        ++saltadas;
        AvanzarBarraProgreso(static_cast<int>(vb::Len(linea)) + 2);
    }
    return saltadas;
}

std::string RegistroLeido::operator[](std::string_view campo) const {
    for (const auto& c : diseno_->Campos)
        if (c.Nombre == campo) return vb::Mid(linea_, c.Posicion, c.Ancho);
    throw vb::ErrorVB(vb::errores::LlamadaNoValida, "RegistroLeido",
                      "Campo desconocido: " + std::string(campo));
}

BloqueTercero::BloqueTercero(std::string_view b)
    : Apellido1(vb::Mid(b, 1, 40)),
      Apellido2(vb::Mid(b, 41, 40)),
      Nombre(vb::Mid(b, 81, 20)),
      Letra(vb::Mid(b, 101, 1)),
      Digitos(vb::Mid(b, 102, 8)),
      Control(vb::Mid(b, 110, 1)) {}

std::string BloqueTercero::CifNif() const {
    return vb::Trim(Nif());
}

bool BloqueTercero::SinDigitos() const {
    return EnBlanco(Digitos);
}

void BloqueTercero::AsignarNombres(bool vaciarOtros) const {
    auto& t = *oTerceros;
    if (EsPersona()) {
        t.PrimerApellidoRazonSocial(vb::Trim(Apellido1));
        t.SegundoApellido(vb::Trim(Apellido2));
        t.Nombre(vb::Trim(Nombre));
        return;
    }
    t.PrimerApellidoRazonSocial(vb::Left(vb::Trim(Apellido1), 40));
    if (vaciarOtros) {
        t.SegundoApellido("");
        t.Nombre("");
    }
}

bool EsNumeroCampo(std::string_view campo) {
    return EsNumeroValido(campo, false);
}

double NumeroCampo(std::string_view campo) {
    if (!EsNumeroCampo(campo))
        throw vb::ErrorVB(vb::errores::TiposNoCoinciden, "NumeroCampo", vb::DescripcionError(13));
    return vb::CDbl(vb::Variant(vb::Trim(campo)));
}

std::optional<vb::Fecha> FechaCampo(std::string_view campo) {
    if (vb::Len(campo) != 8 ||
        !std::all_of(campo.begin(), campo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return vb::LeerFecha(vb::Mid(campo, 1, 2) + "/" + vb::Mid(campo, 3, 2) + "/" + vb::Mid(campo, 5, 4));
}

bool EnBlanco(std::string_view campo) {
    return vb::Trim(campo).empty();
}

}  // namespace vexa
