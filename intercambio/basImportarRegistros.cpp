/*
 * Cuts records into fields and judges the values that the loaders read from them. A loader reads a
 * document's first line, then has its detail lines walked by one loop that stops at the first line
 * with another code; refused documents go through the same loop, only to be counted. Party blocks
 * are split once on construction, and their names are later copied to the shared oTerceros record.
 * Refusals are reported through the caller's LectorCampos.
 */
#include "intercambio/basImportarRegistros.h"

#include <algorithm>

#include "datos/CultivadoresEntregas.h"
#include "intercambio/basEstadoProceso.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexa {

void LeerDetalle(FicheroImportacion& fichero, std::string_view codigo,
                 const std::function<void(const std::string&)>& cada) {
    while (fichero.QuedanLineas()) {
        const std::string linea = fichero.LeerLinea();
        if (!EmpiezaPor(linea, codigo)) {
            // This line opens the next document; unless handed back, the import would never see
            // it. At the end of the file there is nothing to return.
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
        // The bar advances by the line plus 2: a skipped AC line of 32 counts 34, as an accepted
        // one does.
        AvanzarBarraProgreso(static_cast<int>(linea.size()) + 2);
    });
    return saltadas;
}

namespace {

// Characters `desde` (from 1) to `desde + n - 1` of a block: by bytes when the block is plain ASCII, as
// most are; by characters when a name brings accents.
std::string Trozo(std::string_view b, bool ascii, std::size_t desde, std::size_t n) {
    if (!ascii) return vb::Mid(b, static_cast<long>(desde), static_cast<long>(n));
    // substr throws when its start lies past the end, so the start is capped: in a block of 60
    // bytes, position 81 becomes 60 and gives an empty field.
    return std::string(b.substr(std::min(desde - 1, b.size()), n));
}

bool EsAscii(std::string_view b) {
    return std::all_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

BloqueTercero::BloqueTercero(std::string_view b) {
    const bool ascii = EsAscii(b);
    Apellido1 = Trozo(b, ascii, 1, 40);
    Apellido2 = Trozo(b, ascii, 41, 40);
    Nombre = Trozo(b, ascii, 81, 20);
    Letra = Trozo(b, ascii, 101, 1);
    Digitos = Trozo(b, ascii, 102, 8);
    Control = Trozo(b, ascii, 110, 1);
}

std::string BloqueTercero::CifNif() const {
    // A person's blank letter falls away here: " ", "12345678" and "Z" give "12345678Z". Blanks
    // between the digits stay.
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
    // When false, a company keeps whatever second surname and name the shared record already held.
    if (vaciarOtros) {
        t.SegundoApellido("");
        t.Nombre("");
    }
}

namespace {

// A sentence of the record class said after a field's place: from a small letter, without its stop.
std::string TrasLugar(std::string texto) {
    if (!texto.empty() && texto.back() == '.') texto.pop_back();
    if (vb::Left(texto, 3) == "El ") texto[0] = 'e';
    return texto;
}

}  // namespace

bool KilosDeContratosValidos(LectorCampos& campos, const std::string& cultivador) {
    const CamposLeidos& r = campos.Campos();
    const vb::Variant contrato1(r.at("contrato1")), contrato2(r.at("contrato2"));
    const std::int32_t kilos2 = EnteroCampo(r, "kilos2");
    const std::string negativa = vexadat::NegativaKilosContratos(
        cultivador, EnteroCampo(r, "pesoNeto"), contrato1, vb::Variant(EnteroCampo(r, "kilos1")), contrato2,
        vb::Variant(kilos2));
    if (negativa.empty()) return true;
    const bool sin1 = vexadat::SinContrato(contrato1), sin2 = vexadat::SinContrato(contrato2);
    // With contract 1 named, contract 2 blank and 1500 in kilos2, the refusal falls on kilos2;
    // other refusals go to contrato1 when it is missing, otherwise to kilos1.
    if (!sin1 && sin2 && kilos2 != 0)
        return campos.Rechazar("kilos2", vb::Format(vb::Variant(kilos2), "#,##0") +
                                             " kilos sin contrato 2 (el campo contrato 2 está " +
                                             (EnBlanco(r.at("contrato2")) ? "en blanco" : "en ceros") +
                                             "); " + TrasLugar(negativa));
    return campos.Rechazar(sin1 ? "contrato1" : "kilos1", TrasLugar(negativa));
}

bool EsNumeroCampo(std::string_view campo) {
    return EsNumeroValido(vb::Trim(campo), true);
}

bool EmpiezaPor(std::string_view linea, std::string_view codigo) {
    // A line shorter than the code compares unequal without throwing: "F" does not begin with
    // "FP".
    return linea.substr(0, codigo.size()) == codigo;
}

bool EnBlanco(std::string_view campo) {
    return vb::Trim(campo).empty();
}

std::string TextoCampo(const CamposLeidos& campos, std::string_view nombre) {
    return vb::RTrim(campos.at(nombre));
}

}  // namespace vexa
