#pragma once
// Values the party windows share with the rest of the program for the whole run (picker filters and
// results, the saved list orders and searches), the in-use checks of a party's roles, and the small
// calls through which any window chooses parties or authorised persons without touching those values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/frmBuscar.h"
#include "vb/Variant.h"

namespace vexa {

// ---- party picker: role filters (read by every load of frmTerceros, cleared when it closes)
extern bool FiltroEsCultivador;
extern bool FiltroEsPersonalDesmotadora;
extern bool FiltroEsControlador;
extern bool FiltroEsTransportista;

// The chosen parties, or nothing. Indexed (row, column) as the picker's callers read it: the first
// index is the chosen row, the second the column below.
extern std::optional<vb::Matriz> TercerosSeleccionados;
extern std::int16_t UltimoTerceroSeleccionado;
enum ColumnaTerceroSeleccionado : std::size_t {
    SelId = 0,
    SelCifNif = 1,
    SelNombre = 2,
    SelCultivador = 3,
    SelPersonal = 4,
    SelControlador = 5,
    SelTransportista = 6,
};

// ---- authorised persons: the authorising party, and the picker's result indexed (row, column):
// link Id, the person's party Id, CIF/NIF, name, position.
extern double IdTerceroAutorizadorActual;
extern std::optional<vb::Matriz> AutorizadosSeleccionados;

// The grower whose contracts the contracts window lists (empty: every grower).
extern std::string CifNifCultivadorContratos;

// A party's name as the lists show it: first surname or company name, then " " and the second surname
// when there is one, then ", " and the given name when there is one; `recortar` trims each part.
std::string NombreCompuesto(const vb::Variant& primerApellido, const vb::Variant& segundoApellido,
                            const vb::Variant& nombre, bool recortar);

// True, after showing the delivery found, when a grower's share names the party as authorised person.
bool AutorizadoImplicado(double id, const std::string& cifNif);

// What stops the deletion of a party: any stored row that names him but his own authorisation links
// (the record class's list, read in the deletion's transaction); the text and the box's style of the
// refusal, shown by the caller once that transaction is rolled back.
struct AvisoTerceroImplicado {
    std::string texto;
    int estilo;
};
std::optional<AvisoTerceroImplicado> TerceroImplicado(double id, const std::string& cifNif);

// ---- choosing

enum class RolTercero { Cualquiera, Cultivador, PersonalDesmotadora, Controlador, Transportista };

struct TerceroElegido {
    double Id = 0;
    std::string CifNif;
    std::string Nombre;
    bool EsCultivador = false;
    bool EsPersonalDesmotadora = false;
    bool EsControlador = false;
    bool EsTransportista = false;
};

// The picker's caption for a role: "Seleccionar Tercero", "Seleccionar Tercero Cultivador",
// "Seleccionar Tercero Personal Desmotadora", "Seleccionar Tercero Controlador Calidad",
// "Seleccionar Tercero Transportista".
std::string TituloSelector(RolTercero rol);

// Opens the party window as the picker, listing the parties of `filtro`, with `titulo` (the role's
// caption when empty; the role word in it is checked on every chosen party), on the row of the
// CIF/NIF `cifNifActual` when it is listed (the one the caller's box holds). Returns the chosen
// parties that passed the check (only the first unless `varios`), or nothing when none was chosen.
std::optional<std::vector<TerceroElegido>> ElegirTerceros(RolTercero filtro, bool varios = false,
                                                          const std::string& titulo = {},
                                                          const std::string& cifNifActual = {});

struct AutorizadoElegido {
    double IdAutorizacion = 0;
    double IdTercero = 0;
    std::string CifNif;
    std::string Nombre;
    std::string Cargo;
};

// Opens the authorised persons of party `idAutorizador` as the picker; the chosen links, or nothing.
std::optional<std::vector<AutorizadoElegido>> ElegirAutorizados(double idAutorizador);

// The menu's "&Terceros": the party window, modally.
void MostrarTerceros();

}  // namespace vexa
