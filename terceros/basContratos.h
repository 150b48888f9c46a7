#pragma once
// The growers' contracts as the rest of the program uses them: the number rule, the look-ups by number
// and by holder, the quota a contract gives (with its addenda) and what deliveries already count
// against it, and the contract picker through which the reception gives a grower's share a contract.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Variant.h"

namespace vexa {

// ---- values shared with the contract windows for the whole run

// The picker's result, indexed (row, column): the chosen contract's Id, its number, an empty column;
// or nothing.
extern std::optional<vb::Matriz> ContratosSeleccionados;

// The contract handed to the addenda window.
struct ContratoEnCurso {
    double Id = 0;
    std::string Contrato;
    std::string Fecha;  // the contract's date as the short date text
};
extern ContratoEnCurso ContratoActual;

// ---- the number rule

// A contract number is 8 characters and begins with the gin's code.
bool FormatoContratoValido(std::string_view numero, std::string_view codigoFactoria);
// The message that explains the rule above for that gin code.
std::string TextoFormatoContrato(std::string_view codigoFactoria);
// The gin's code as the configuration holds it now.
std::string CodigoFactoria();

// ---- look-ups

// True when a contract holds that number (whoever its holder).
bool LeerCifNifContrato(std::string_view numero);
// The CIF/NIF of the holder of that number; empty when no contract holds it.
std::string CifNifTitularContrato(std::string_view numero);
// True when the party with that CIF/NIF holds at least one contract.
bool TerceroTieneContratos(std::string_view cifNif);
// True when the share of any grower in any delivery names the number as first or second contract.
bool ContratoEnUso(std::string_view numero);
// True when the contract with that Id has addenda.
bool ContratoTieneAdendas(double idContrato);

// ---- quota

struct CupoContrato {
    double Id = 0;
    double KilosContratados = 0;
    double KilosAdendas = 0;  // the sum of its addenda's kilos
    bool ConAdendas = false;  // it has at least one addendum
    double Total() const { return KilosContratados + KilosAdendas; }
};
// The quota of the contract with that number; nothing when no contract holds it.
std::optional<CupoContrato> LeerCupoContrato(std::string_view numero);
// The kilos the shares of deliveries already count against that number: as first contract plus as
// second contract, annulled deliveries left out as every listing leaves them; the stored shares of
// delivery `sinEntrega` are left out when one is given.
double KilosAsignadosContrato(std::string_view numero, double sinEntrega = 0);

// A contract as a delivery's save checks it, in one statement: the parties that hold its number (its
// CIF/NIF, and that party's Id and name when one has it), its quota and, when asked, the kilos
// KilosAsignadosContrato gives. A read inside a write transaction is kept until anything is written
// in it: the holder check and the quota check of one save read the contract once.
struct FichaContrato {
    struct Titular {
        std::string cifNif;
        vb::Variant idTercero, primerApellido, segundoApellido, nombre;  // Null: no party has that CIF/NIF
    };
    std::vector<Titular> titulares;   // empty when no contract holds the number
    CupoContrato cupo;                // of the first contract that holds it
    std::optional<double> asignados;  // when asked for, of a contract that exists
    bool Existe() const { return !titulares.empty(); }
};
// `asignadosSinEntrega`: the kilos assigned, leaving out the shares of that delivery (0: none), are
// read too.
FichaContrato LeerFichaContrato(std::string_view numero, std::optional<double> asignadosSinEntrega);

// ---- choosing

struct ContratoElegido {
    double Id = 0;
    std::string Contrato;
};

// Opens the contracts window as the picker of the grower with that CIF/NIF (its contracts only; a new
// contract proposes that holder). Returns the contracts selected when it closed, in selection order,
// or nothing (the window says "No seleccionó ningún Contrato." when none was selected). It opens on
// the row of contract number `contratoActual` when it is listed.
std::optional<std::vector<ContratoElegido>> ElegirContratos(const std::string& cifNif,
                                                            const std::string& contratoActual = {});

// The menu's "Contratos": every contract of the gin, modally.
void MostrarContratos();

}  // namespace vexa
