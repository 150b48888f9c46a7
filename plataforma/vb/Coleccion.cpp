#include "vb/Coleccion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "vb/Texto.h"

namespace vb {

bool MismoNombre(std::string_view a, std::string_view b) {
    auto lento = [&] { return CompararTextoEs(a, b) == 0 && UCase(a) == UCase(b); };
    // Column and key names are plain ASCII nearly always: compared byte by byte, and most pairs part
    // at their first letter. Any other character goes to the full comparison.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if ((static_cast<unsigned char>(x) | static_cast<unsigned char>(y)) >= 0x80) return lento();
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    if (a.size() == b.size()) return true;
    for (const char c : (a.size() > n ? a : b).substr(n))
        if (static_cast<unsigned char>(c) >= 0x80) return lento();
    return false;
}

namespace {

// Whether a name has a byte beyond ASCII, looked at eight bytes at a time.
bool FueraDeAscii(std::string_view s) {
    std::uint64_t bytes = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        bytes |= w;
    }
    for (; i < s.size(); ++i) bytes |= static_cast<unsigned char>(s[i]);
    return (bytes & 0x8080808080808080ull) != 0;
}

}  // namespace

std::ptrdiff_t Coleccion::Buscar(std::string_view clave) const {
    // Two ASCII names of different lengths never match: only a name beyond ASCII is compared whatever
    // its length. Most keys part at their first letter: two ASCII first letters that differ even with
    // the case bit set cannot name the same key.
    const bool claveAscii = !FueraDeAscii(clave);
    const unsigned char b = clave.empty() ? 0 : static_cast<unsigned char>(clave[0]);
    for (std::size_t i = 0; i < entradas_.size(); ++i) {
        const std::string& k = entradas_[i].first;
        const unsigned char a = k.empty() ? 0 : static_cast<unsigned char>(k[0]);
        if (a < 0x80 && b < 0x80 && (a | 0x20) != (b | 0x20)) continue;
        if (k.size() == clave.size()) {
            // Nearly every caller spells a key as it was stored.
            if (std::memcmp(k.data(), clave.data(), k.size()) == 0) return static_cast<std::ptrdiff_t>(i);
        } else if (claveAscii && !FueraDeAscii(k)) {
            continue;
        }
        if (MismoNombre(k, clave)) return static_cast<std::ptrdiff_t>(i);
    }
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
