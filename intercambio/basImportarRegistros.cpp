#include "intercambio/basImportarRegistros.h"

#include "intercambio/basEstadoProceso.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"

namespace vexa {

void LeerDetalle(FicheroImportacion& fichero, std::string_view codigo,
                 const std::function<void(const std::string&)>& cada) {
    while (fichero.QuedanLineas()) {
        const std::string linea = fichero.LeerLinea();
        if (!EmpiezaPor(linea, codigo)) {
            fichero.Devolver();
            return;
        }
        cada(linea);
    }
}

int SaltarDetalle(FicheroImportacion& fichero, std::string_view codigo) {
    int saltadas = 0;
    LeerDetalle(fichero, codigo, [&](const std::string& linea) {
        ++saltadas;
        AvanzarBarraProgreso(static_cast<int>(linea.size()) + 2);
    });
    return saltadas;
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
    return EsNumeroValido(vb::Trim(campo), true);
}

bool EmpiezaPor(std::string_view linea, std::string_view codigo) {
    return linea.substr(0, codigo.size()) == codigo;
}

bool EnBlanco(std::string_view campo) {
    return vb::Trim(campo).empty();
}

}  // namespace vexa
