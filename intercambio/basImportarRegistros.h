#pragma once
// What the loaders of the imported packages share: the open package file as a run of lines that a
// loader reads on from (taking the detail lines of its document) and hands back the first line that is
// not its own; the fields of a line read back through the record layouts; and the conversions of
// fixed-width fields (numbers, dates, NIF fields, party blocks).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intercambio/basRegistrosPaquete.h"
#include "vb/Fecha.h"

namespace vexa {

// The lines of a package file after the one being loaded.
class LectorPaquete {
public:
    virtual ~LectorPaquete() = default;
    virtual bool QuedanLineas() const = 0;
    virtual std::string LeerLinea() = 0;
    // The last line read is read again next.
    virtual void DevolverLinea() = 0;
};

// A package's lines already in memory.
class LectorLineas : public LectorPaquete {
public:
    explicit LectorLineas(std::vector<std::string> lineas) : lineas_(std::move(lineas)) {}
    bool QuedanLineas() const override { return siguiente_ < lineas_.size(); }
    std::string LeerLinea() override { return lineas_.at(siguiente_++); }
    void DevolverLinea() override {
        if (siguiente_ > 0) --siguiente_;
    }
    std::size_t Siguiente() const { return siguiente_; }

private:
    std::vector<std::string> lineas_;
    std::size_t siguiente_ = 0;
};

// Skips the detail lines (those beginning with `codigo`) of a refused document; the first other line
// is handed back. Gives the number skipped.
int SaltarDetalle(LectorPaquete& lector, std::string_view codigo);

// A line cut by its layout: each field as it stands, blanks included.
class RegistroLeido {
public:
    RegistroLeido(std::string_view codigoDiseno, std::string linea)
        : diseno_(&Diseno(codigoDiseno)), linea_(std::move(linea)) {}
    std::string operator[](std::string_view campo) const;
    const std::string& Linea() const { return linea_; }

private:
    const DisenoRegistro* diseno_;
    std::string linea_;
};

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

// True when the field reads as a number (at most one decimal separator).
bool EsNumeroCampo(std::string_view campo);
// The field's number; error 13 when it is none.
double NumeroCampo(std::string_view campo);
// The date of a "ddmmyyyy" field; nothing when the field is no valid date.
std::optional<vb::Fecha> FechaCampo(std::string_view campo);
// The field is all blanks (or empty).
bool EnBlanco(std::string_view campo);

}  // namespace vexa
