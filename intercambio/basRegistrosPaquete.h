#pragma once
// Fixed-width records of the package files. Each record kind is one table of fields (name, first
// position, width, form) held as data, and one writer, FormarLinea, lays any record out from the
// values of its fields. Positions count characters from 1; files hold one byte per character.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vb/ErrorVB.h"
#include "vb/Variant.h"

namespace vexa {

enum class Forma {
    T,        // text left-aligned, blank-filled, cut to the width
    R,        // text right-aligned, blank-filled on the left, cut
    Z,        // text zero-filled on the left, cut keeping its first characters
    N,        // number through a mask of width zeros, cut keeping its first characters; no value: blanks
    NB,       // number through a mask of width - 1 zeros and one blank; no value: blanks
    D8,       // date "ddmmyyyy"
    H4,       // time "hhmm"
    B,        // flag "S" or "N"
    Tercero,  // 110-character party block from the Id of a Terceros row; no Id (0): blanks
    Blanco,   // reserved: always blanks
};

struct CampoRegistro {
    std::string_view Nombre;
    int Posicion;
    int Ancho;
    Forma Formato;
};

struct DisenoRegistro {
    std::string_view Codigo;
    int Ancho;
    std::vector<CampoRegistro> Campos;  // in position order, one after the other
};

// Values by field name; a field without value is written as blanks (or zeros for Z).
using ValoresRegistro = std::map<std::string, vb::Variant, std::less<>>;

// The layout of a record code ("EC", "8Q", "IP", "SP", …); "IP10" is the header of the daily file.
// An unknown code raises error 5.
const DisenoRegistro& Diseno(std::string_view codigo);
// Every record code with a layout.
std::vector<std::string_view> CodigosRegistro();

// The line of one record: its fields joined in order, each exactly its width, NULs as blanks.
std::string FormarLinea(const DisenoRegistro& diseno, const ValoresRegistro& valores);

// One field's text in its form and width.
std::string FormarCampo(Forma forma, int ancho, const vb::Variant& valor);

// A column read through its typed property; an empty column gives no value instead of the runtime's
// error 94.
template <class F>
vb::Variant ValorSeguro(F leer) {
    try {
        return vb::Variant(leer());
    } catch (const vb::ErrorVB& e) {
        if (e.numero == vb::errores::UsoNoValidoDeNull) return vb::Variant();
        throw;
    }
}

// The 10-character NIF field and the 110-character party block of the party loaded in oTerceros.
std::string CampoNifPaquete();
std::string BloqueTerceroActual();

}  // namespace vexa
