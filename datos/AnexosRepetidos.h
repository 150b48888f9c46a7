#pragma once
// One quality document (Anexo 2) number is one paper, so one delivery of the campaign, whatever its
// centre: the printed number carries the gin's code and no centre, and the daily file sends it alone.
// Two deliveries bearing the same one (an older build stored them so) keep the register sheet, the
// close and the daily file of the later one's day from going on until the program gives it the next
// free number, whole: nothing of it is typed again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datos/CaminoSalida.h"
#include "vb/Fecha.h"

namespace ado {
class Connection;
}

namespace vexadat {

// A delivery bearing a number another keeps: the first of them keeps it (one the authority issued
// first, then by day, centre and number); every other is to get another.
struct AnexoRepetido {
    double id = 0;
    std::string entrega;  // named: gin code, centre and number ("01000008")
    vb::Fecha dia;
    long anexo = 0;
    std::string tiene;  // the delivery that keeps the number, named
    vb::Fecha diaTiene;
    bool multiple = false;
    bool orvania = false;  // the authority's deliveries package brought it: its number is the authority's
    long paquete = 0;      // the deliveries package that carried it (0: none)
    bool tieneOrvania = false;  // the one that keeps the number, the authority issued it
    bool operator==(const AnexoRepetido&) const = default;
};

// Those of day `hasta` or earlier (every one without it), in day, centre and number order; by index.
std::vector<AnexoRepetido> AnexosRepetidos(ado::Connection& c, std::optional<vb::Fecha> hasta = std::nullopt);
// Those of a number one of whose deliveries no deliveries package carried yet, so the next one would
// take it: in the same order; by index.
std::vector<AnexoRepetido> AnexosRepetidosPorEnviar(ado::Connection& c);

// Why the delivery named in `tiene` keeps the number, said after its name: ", que lo conserva por ...".
std::string PorQueLoConserva(const AnexoRepetido& r);

// The way out, read now: the closes that keep their days undone (a sent one with the authority's code),
// the last deliveries package undone when it carried one, the program's act that gives each the next
// free number, then that package and those closes made again. Who alone can for one the authority
// issued or an earlier package carried.
CaminoSalida SalidaAnexosRepetidos(ado::Connection& c, const std::vector<AnexoRepetido>& repetidos);

// The refusal of `que` ("La hoja del Libro de Registro de Entradas del 14/10/2026") over them: each
// named with the delivery that keeps its number, then the way. The same words on every path.
std::string NegativaAnexosRepetidos(ado::Connection& c, const std::vector<AnexoRepetido>& repetidos,
                                    const std::string& que);

// Why the program cannot give delivery `id` another quality document number now, in the clerk's words,
// read now: it no longer bears a number another delivery keeps, the authority issued it, a deliveries
// package carried it, or its day is closed. Empty when it can.
std::string SinOtroDocumentoCalidad(ado::Connection& c, double id);
// Gives delivery `id` the first free quality document number from its own proposal (its centre and
// number) up, inside the caller's write transaction, asking SinOtroDocumentoCalidad again under its
// lock. Empty, with the number it bore and the one it bears now, once done; else why not, with nothing
// written.
std::string DarOtroDocumentoCalidad(ado::Connection& c, double id, long* antes, long* ahora);

// What the clerk is told once done: the control document to withdraw, and the new one to hand over.
std::string TextoOtroDocumentoCalidad(const std::string& entrega, long antes, long ahora);

}  // namespace vexadat
