#pragma once
// Raised errors travel as exceptions carrying the number, source and description
// that callers inspect, as the original runtime's error object did.
#include <stdexcept>
#include <string>

namespace vb {

class ErrorVB : public std::runtime_error {
public:
    ErrorVB(long numero, std::string fuente, std::string descripcion)
        : std::runtime_error(descripcion),
          numero(numero),
          fuente(std::move(fuente)),
          descripcion(std::move(descripcion)) {}

    long numero;
    std::string fuente;
    std::string descripcion;
};

// The runtime's own error numbers the program relies on.
namespace errores {
constexpr long LlamadaNoValida = 5;     // "Llamada a procedimiento o argumento no válidos"
constexpr long Desbordamiento = 6;      // "Desbordamiento"
constexpr long SubindiceFuera = 9;      // "Subíndice fuera del intervalo"
constexpr long DivisionPorCero = 11;    // "División por cero"
constexpr long TiposNoCoinciden = 13;   // "No coinciden los tipos"
constexpr long UsoNoValidoDeNull = 94;  // "Uso no válido de Null"
}  // namespace errores

// Builds the runtime's error with its own Spanish text; `fuente` defaults to the program.
ErrorVB ErrorDelSistema(long numero, std::string fuente = "VEXADesmotadora");

// The runtime's Spanish description for one of its own numbers (empty when unknown).
std::string DescripcionError(long numero);

}  // namespace vb
