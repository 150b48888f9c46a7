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
    // Where the column the field takes its text from holds more than the field: the column's width. A
    // text the record layer stored keeps its first characters in the file, as the field's form has it;
    // 0: the column holds what the field does.
    int Columna = 0;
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

// A record that cannot go out as stored: what one of its fields carries that the file cannot write
// (a control byte, a character Windows-1252 lacks, a text longer than its column) or a line not of the
// record's width. `Ventana` is where it is corrected: empty for the document's own window, "Terceros"
// for a party the record names.
class RegistroNoEscribible : public vb::ErrorVB {
public:
    RegistroNoEscribible(std::string_view codigo, std::string motivo, std::string campo = {},
                         vb::Variant valor = {}, std::string dato = {});
    std::string Codigo;
    std::string Motivo;  // "lleva en su campo jaula un tabulador, que el fichero no puede escribir"
    std::string Campo;   // the record's field at fault, and the value it was handed (a party's Id)
    vb::Variant Valor;
    std::string Dato;  // of a party block: the party window's field at fault ("Primer Apellido")
};

// The line of one record: its fields joined in order, each exactly its width. Every value is checked
// before it is cut to its field, and the line as laid out, every character, before it is returned:
// a record that cannot go out as stored raises RegistroNoEscribible and gives no line.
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

// A stored text as one line of a message shows it: each control character (a line break, a tab, a NUL…)
// a blank, and no blanks around it.
std::string TextoVisible(std::string_view texto);

}  // namespace vexa
