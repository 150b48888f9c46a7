#pragma once
// The way out of a refusal, kept as data: the acts that mend it, in the order they must be taken, each
// naming what it acts on, and, when no act of the program can mend it, who can and how. The words the
// clerk reads are written from it, and a test can carry the acts out one by one.
#include <string>
#include <vector>

namespace vexadat {

struct ActoSalida {
    std::string Accion;   // what to do, as an order to the clerk ("Borre", "Deshaga")
    std::string Objeto;   // what it acts on, named as the program names it
    std::string Detalle;  // what follows the object (where, with what), or empty
    std::string Texto() const {
        std::string t = Accion;
        for (const std::string* parte : {&Objeto, &Detalle})
            if (!parte->empty()) t += " " + *parte;
        return t;
    }
};

struct CaminoSalida {
    std::vector<ActoSalida> Actos;
    std::string SoloQuien;  // who alone can mend it, and how; empty when the acts do
    bool Vacio() const { return Actos.empty() && SoloQuien.empty(); }
    // "1. Borre ...  2. ..." one act a line, then who alone can mend it.
    std::vector<std::string> Lineas() const {
        std::vector<std::string> l;
        for (std::size_t i = 0; i < Actos.size(); ++i)
            l.push_back(std::to_string(i + 1) + ". " + Actos[i].Texto() + ".");
        if (!SoloQuien.empty()) l.push_back(SoloQuien);
        return l;
    }
    // The lines joined by `separador`.
    std::string Texto(const std::string& separador = "\r") const {
        std::string t;
        for (const std::string& l : Lineas()) t += (t.empty() ? "" : separador) + l;
        return t;
    }
};

}  // namespace vexadat
