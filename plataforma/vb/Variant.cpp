/*
 * Turns values into the variant's number types and back, and keeps variants in a two-dimensional
 * array. The type code comes from which alternative the variant holds, and the numeric tests build
 * on that code. The array stores its cells row after row in one vector, so its two counts must
 * stay in step with the vector's size.
 */
#include "vb/Variant.h"

#include <cmath>

#include "vb/ErrorVB.h"

namespace vb {

Moneda Moneda::DesdeDouble(double v) {
    double escalado = v * 10000.0;
    // The bound is 2^63, checked after scaling, so NaN, infinities and anything the 64-bit count
    // cannot hold raise the overflow error before the cast.
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 9.2233720368547758e18)
        throw ErrorDelSistema(errores::Desbordamiento);
    // Half to even at the fourth decimal, decided on the binary value as the runtime does.
    double piso = std::floor(escalado);
    double resto = escalado - piso;
    double r = piso;
    // 0.03125 scales to 312.5 and stays at 312, which is even; 0.09375 scales to 937.5 and goes up
    // to 938.
    if (resto > 0.5 || (resto == 0.5 && std::fmod(piso, 2.0) != 0.0)) r = piso + 1.0;
    return Moneda{static_cast<std::int64_t>(r)};
}

Tipo Variant::tipo() const {
    // Listed in the order of Dato's alternatives, not by code: index 2 is bool, hence Boolean
    // (11). A change to Dato's order needs the same change here.
    static const Tipo tipos[] = {Tipo::Empty,    Tipo::Null, Tipo::Boolean, Tipo::Byte,
                                 Tipo::Integer,  Tipo::Long, Tipo::Single,  Tipo::Double,
                                 Tipo::Currency, Tipo::Date, Tipo::String};
    return tipos[v_.index()];
}

bool Variant::esNumero() const {
    switch (tipo()) {
        case Tipo::Byte:
        case Tipo::Integer:
        case Tipo::Long:
        case Tipo::Single:
        case Tipo::Double:
        case Tipo::Currency:
            return true;
        default:
            return false;
    }
}

double Variant::numero() const {
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            // bool also counts as arithmetic, so it must be caught first or True would give 1
            // instead of -1.
            if constexpr (std::is_same_v<T, bool>)
                return x ? -1.0 : 0.0;
            else if constexpr (std::is_same_v<T, Moneda>)
                return x.ComoDouble();
            else if constexpr (std::is_arithmetic_v<T>)
                return static_cast<double>(x);
            else
                return 0.0;
        },
        v_);
}

Matriz::Matriz(std::size_t columnas, std::vector<Variant>&& valores)
    : columnas_(columnas), datos_(std::move(valores)) {
    // Rounds up: 7 values in 3 columns give (7 + 2) / 3 = 3 rows, and the resize adds two Empty
    // cells.
    filas_ = columnas_ == 0 ? 0 : (datos_.size() + columnas_ - 1) / columnas_;
    datos_.resize(columnas_ * filas_);
}

Variant& Matriz::operator()(std::size_t columna, std::size_t fila) {
    if (columna >= columnas_ || fila >= filas_) throw ErrorDelSistema(errores::SubindiceFuera);
    return datos_[fila * columnas_ + columna];
}

const Variant& Matriz::operator()(std::size_t columna, std::size_t fila) const {
    if (columna >= columnas_ || fila >= filas_) throw ErrorDelSistema(errores::SubindiceFuera);
    return datos_[fila * columnas_ + columna];
}

std::vector<Variant> Matriz::Soltar() {
    columnas_ = filas_ = 0;
    return std::move(datos_);
}

void Matriz::AnadirFila() {
    // Existing cells keep their index, but the vector may reallocate, so references taken from
    // operator() must not be kept across this call.
    datos_.resize(datos_.size() + columnas_);
    ++filas_;
}

}  // namespace vb
