#pragma once
// The variant of the original runtime: the one value type that rows, bags, collections and
// list arrays carry. Conversions and comparisons follow that runtime's rules (see Conversion.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Fecha.h"

namespace vb {

// Codes of VarType.
enum class Tipo : int {
    Empty = 0,
    Null = 1,
    Integer = 2,  // 16-bit
    Long = 3,     // 32-bit
    Single = 4,
    Double = 5,
    Currency = 6,  // fixed point, 4 decimals
    Date = 7,
    String = 8,
    Boolean = 11,
    Byte = 17,  // unsigned 8-bit
};

// Currency: a 64-bit count of ten-thousandths.
struct Moneda {
    std::int64_t diezmilesimas = 0;
    auto operator<=>(const Moneda&) const = default;
    static Moneda DesdeDouble(double v);  // rounds half to even at the 4th decimal; error 6 out of range
    double ComoDouble() const { return static_cast<double>(diezmilesimas) / 10000.0; }
};

struct NullTag {
    bool operator==(const NullTag&) const = default;
};
inline constexpr NullTag Null{};

class Variant {
public:
    Variant() = default;  // Empty
    Variant(NullTag) : v_(NullTag{}) {}
    Variant(bool b) : v_(b) {}
    Variant(std::uint8_t n) : v_(n) {}
    Variant(std::int16_t n) : v_(n) {}
    Variant(std::int32_t n) : v_(n) {}
    Variant(float n) : v_(n) {}
    Variant(double n) : v_(n) {}
    Variant(Moneda n) : v_(n) {}
    Variant(Fecha f) : v_(f) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(std::string_view s) : v_(std::string(s)) {}
    Variant(const char* s) : v_(std::string(s)) {}
    // Plain C++ integer literals (int is 32-bit here) become Long.
    Variant(long n) : v_(static_cast<std::int32_t>(n)) {}
    Variant(long long n) : v_(static_cast<double>(n)) {}

    Tipo tipo() const;
    bool esEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool esNull() const { return std::holds_alternative<NullTag>(v_); }
    bool esTexto() const { return std::holds_alternative<std::string>(v_); }
    bool esFecha() const { return std::holds_alternative<Fecha>(v_); }
    bool esBooleano() const { return std::holds_alternative<bool>(v_); }
    // Byte, Integer, Long, Single, Double, Currency.
    bool esNumero() const;

    // Direct access to the held value; the caller has checked the type.
    const std::string& texto() const { return std::get<std::string>(v_); }
    Fecha fecha() const { return std::get<Fecha>(v_); }
    bool booleano() const { return std::get<bool>(v_); }
    // Any numeric type (and Boolean, -1/0) as double; 0 for other types.
    double numero() const;

    // Exact equality of type and value (for tests and containers; not the runtime's "=").
    bool operator==(const Variant& o) const { return v_ == o.v_; }

    using Dato = std::variant<std::monostate, NullTag, bool, std::uint8_t, std::int16_t, std::int32_t, float,
                              double, Moneda, Fecha, std::string>;
    const Dato& dato() const { return v_; }

private:
    Dato v_;
};

// Two-dimensional array indexed (column, row), both from 0, as GetRows gives it.
class Matriz {
public:
    Matriz() = default;
    Matriz(std::size_t columnas, std::size_t filas)
        : columnas_(columnas), filas_(filas), datos_(columnas * filas) {}
    // Takes over values laid out row after row (`columnas` per row; a short last row is padded).
    Matriz(std::size_t columnas, std::vector<Variant>&& valores);
    std::size_t Columnas() const { return columnas_; }
    std::size_t Filas() const { return filas_; }
    // UBound(m, 1) and UBound(m, 2).
    long UBound1() const { return static_cast<long>(columnas_) - 1; }
    long UBound2() const { return static_cast<long>(filas_) - 1; }
    // Raises error 9 outside the bounds.
    Variant& operator()(std::size_t columna, std::size_t fila);
    const Variant& operator()(std::size_t columna, std::size_t fila) const;
    void AnadirFila();  // grows by one row of Empty values
    // The values, row after row; the array is left with no rows.
    std::vector<Variant> Soltar();

private:
    std::size_t columnas_ = 0, filas_ = 0;
    std::vector<Variant> datos_;  // row-major: fila * columnas_ + columna
};

}  // namespace vb
