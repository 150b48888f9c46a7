#pragma once
// The small criteria language of a recordset's Filter and Find ("Col = 'x' AND Col2 > 3",
// "Nombre LIKE 'GAR*'") and the order of its Sort; evaluated in memory over the loaded rows.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "vb/Variant.h"

namespace ado {

struct Condicion {
    enum class Clase { Y, O, Comparacion } clase = Clase::Comparacion;
    std::vector<std::unique_ptr<Condicion>> partes;  // Y, O
    // Comparacion
    enum class Op {
        Igual,
        Distinto,
        Menor,
        MenorIgual,
        Mayor,
        MayorIgual,
        Como,
        EsNulo,
        NoEsNulo
    } op = Op::Igual;
    int columna = -1;
    vb::Variant valor;          // text, number (double) or date
    bool valorEsFecha = false;  // written #...#
};

// Parses a criterion; `columna` gives the field index of a name (it raises for an unknown name).
// Raises errores::ArgumentoNoValido for a criterion that does not parse.
std::unique_ptr<Condicion> AnalizarCriterio(std::string_view texto,
                                            const std::function<int(std::string_view)>& columna,
                                            const char* fuente);
bool Cumple(const Condicion& c, const std::function<const vb::Variant&(int)>& valor);

struct ClaveOrden {
    int columna;
    bool descendente;
};
std::vector<ClaveOrden> AnalizarOrden(std::string_view texto,
                                      const std::function<int(std::string_view)>& columna,
                                      const char* fuente);
// Order of Sort: Nulls first, numbers and dates by value, texts in the database's Spanish order.
int CompararParaOrden(const vb::Variant& a, const vb::Variant& b);

}  // namespace ado
