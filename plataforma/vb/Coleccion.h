#pragma once
// Keyed collection of variants whose keys match whatever their case, in insertion order:
// the property bag of record objects and the configuration collection.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Variant.h"

namespace vb {

class Coleccion {
public:
    // Adds or replaces (the original removes then adds: the entry moves to the end).
    void Asignar(std::string_view clave, Variant valor);
    // Null when absent.
    Variant Obtener(std::string_view clave) const;
    // Position of the key in Entradas(), -1 when absent.
    std::ptrdiff_t Indice(std::string_view clave) const { return Buscar(clave); }
    bool Contiene(std::string_view clave) const;
    void Quitar(std::string_view clave);
    void Vaciar() { entradas_.clear(); }
    std::size_t Count() const { return entradas_.size(); }
    const std::vector<std::pair<std::string, Variant>>& Entradas() const { return entradas_; }

private:
    std::vector<std::pair<std::string, Variant>> entradas_;
    std::ptrdiff_t Buscar(std::string_view clave) const;
};

// ASCII/Latin case-insensitive equality of identifiers (keys, column and table names).
bool MismoNombre(std::string_view a, std::string_view b);

}  // namespace vb
