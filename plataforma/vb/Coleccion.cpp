#include "vb/Coleccion.h"

#include "vb/Texto.h"

namespace vb {

bool MismoNombre(std::string_view a, std::string_view b) {
    return CompararTextoEs(a, b) == 0 && UCase(a) == UCase(b);
}

std::ptrdiff_t Coleccion::Buscar(std::string_view clave) const {
    for (std::size_t i = 0; i < entradas_.size(); ++i)
        if (MismoNombre(entradas_[i].first, clave)) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void Coleccion::Asignar(std::string_view clave, Variant valor) {
    Quitar(clave);
    entradas_.emplace_back(std::string(clave), std::move(valor));
}

Variant Coleccion::Obtener(std::string_view clave) const {
    auto i = Buscar(clave);
    return i < 0 ? Variant(Null) : entradas_[static_cast<std::size_t>(i)].second;
}

bool Coleccion::Contiene(std::string_view clave) const {
    return Buscar(clave) >= 0;
}

void Coleccion::Quitar(std::string_view clave) {
    auto i = Buscar(clave);
    if (i >= 0) entradas_.erase(entradas_.begin() + i);
}

}  // namespace vb
