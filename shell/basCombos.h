#pragma once
// Fillers of the drop-down lists the windows offer: fixed choices, whose exact texts the windows
// compare against, and rows of the reference tables, whose items end in their code between brackets
// so the windows find an item by its code. Every filler empties the combo first and leaves no item
// selected; an empty table (or nothing matching) leaves the combo empty.
#include <string>
#include <string_view>

#include "datos/basFunciones.h"

class QComboBox;

namespace vexa {

// ---- fixed lists
void CargarComboTiposBalaPropios(QComboBox* combo);
void CargarComboTiposBala(QComboBox* combo);
void CargarComboEntradaSalida(QComboBox* combo);
void CargarComboTiposProducto(QComboBox* combo);
void CargarComboOperaciones(QComboBox* combo);
void CargarComboOrigenProduccion(QComboBox* combo);
void CargarComboConceptos(QComboBox* combo);
void CargarComboSistemaDesmotado(QComboBox* combo);

// ---- reference lists ("NAME - (CODE)", the reception centres "CODE - (NAME)")
void CargarComboProvincias(QComboBox* combo);
void CargarComboMunicipios(QComboBox* combo, std::string_view codigoProvincia);
void CargarComboComunidades(QComboBox* combo);
// Items "code - (name)"; each item carries its centre's code, which CodigoAlmacenElegido reads.
void CargarComboAlmacenes(QComboBox* combo);
// The code of the centre chosen in a combo CargarComboAlmacenes filled, as stored; empty when none.
std::string CodigoAlmacenElegido(const QComboBox* combo);
// The gins ("F") or warehouses ("A") of the region as "CODE - NAME", the first one chosen.
void CargarFactoriasAlmacenesEnCombo(QComboBox* combo, std::string_view tipo);
// The contracts of that CIF/NIF dated today or earlier.
void CargarComboContratos(QComboBox* combo, std::string_view cifNif);
void CargarComboGrados(QComboBox* combo);

// The code at the end of a combo's text "DESCRIPCIÓN - (CODE)": the `n` characters before the last
// one, whatever the text holds (typed or chosen); empty for a shorter text.
std::string CodigoDeCombo(const QComboBox* combo, long n);
// The municipality list shows one of the province list's municipalities, as that province's list
// shows it: false when its items were left from another province (a province changed without its
// Click) or its text names another place. Refused in the municipality's box, naming `campo`. An
// empty municipality passes (the required rules tell it).
bool MunicipioDeSuProvincia(const QComboBox* provincia, QComboBox* municipio, std::string_view campo);

// ---- readers on the shared connection: rows as (column, row), or nothing when there is no row or a
// single row with every column Null or empty. A failure is raised again with the reader as its source.
vexadat::Lista LeerProvincias();
vexadat::Lista LeerFactoriasAlmacenes(std::string_view tipo);
vexadat::Lista LeerMunicipios(std::string_view codigoProvincia);
vexadat::Lista LeerComunidades();
vexadat::Lista LeerAlmacenes();
vexadat::Lista LeerContratos(std::string_view cifNif);

// True when a reception centre other than the gin itself ("00") exists.
bool ExistenAlmacenes();

}  // namespace vexa
