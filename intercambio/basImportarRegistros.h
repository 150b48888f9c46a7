#pragma once
// What the loaders of deliveries, parties and contracts share besides the import's own helpers: the
// skipping of a refused document's detail lines, and the party blocks and NIF fields of their records.
#include <functional>
#include <string>
#include <string_view>

#include "intercambio/basImportacion.h"
#include "intercambio/basRegistrosPaquete.h"

namespace vexa {

// Hands each detail line after a document (each line that begins with `codigo`) to `cada`; the first
// other line is handed back to the import.
void LeerDetalle(FicheroImportacion& fichero, std::string_view codigo,
                 const std::function<void(const std::string&)>& cada);
// Skips the detail lines (those beginning with `codigo`) of a refused document; the first other line
// is handed back. Gives the number skipped.
int SaltarDetalle(FicheroImportacion& fichero, std::string_view codigo);

// A party block (first surname or company, second surname, name, NIF field) as read.
struct BloqueTercero {
    std::string Apellido1, Apellido2, Nombre, Letra, Digitos, Control;
    explicit BloqueTercero(std::string_view bloque);
    // Letter, digits and control character joined, without blanks around.
    std::string CifNif() const;
    // The NIF field as it stands in the line.
    std::string Nif() const { return Letra + Digitos + Control; }
    bool EsPersona() const { return Letra == " " || Letra.empty(); }
    bool SinDigitos() const;
    // The names on the shared parties record: a person's three names trimmed, a company's first 40
    // characters of its trimmed name.
    void AsignarNombres(bool vaciarOtros) const;
};

// The rule of a grower's contract kilos (the growers record's), told with the line and the field it
// concerns: kilos on a second contract the line does not name are said of that field, not taken for the
// first contract's. The net and kilos fields were read as numbers. True when the rule holds.
bool KilosDeContratosValidos(LectorCampos& campos, const std::string& cultivador);

// True when the field, blanks around it aside, is a whole number of digits (what EnteroCampo reads).
bool EsNumeroCampo(std::string_view campo);
// True when a line (the file's bytes) begins with a record code.
bool EmpiezaPor(std::string_view linea, std::string_view codigo);
// The field is all blanks (or empty).
bool EnBlanco(std::string_view campo);
// A text field's value, as an editor stores what the clerk typed: the blanks on its right are the fixed
// width's padding, not data (leading zeros and blanks stay); an all-blank field gives an empty text,
// which the caller stores in its column's form of none.
std::string TextoCampo(const CamposLeidos& campos, std::string_view nombre);

}  // namespace vexa
