#pragma once
// The stored texts that carry no figure (a plate, a cage, a remark, a grower's region or aid
// application, a shift, a lot's grade, a concept): what the files for the authority write of them is
// words, never a quantity a book sheet, a closed day or a sent file adds up. A row whose window refuses
// every change (a delivery of an earlier day and its growers, an entry or a bale on a book sheet, a
// bale in a lot, a lot out of stock) still lets the clerk correct such a text, and only it, while its
// stored value is one no stored text may be (an older build or a hand stored it): otherwise that one
// text would hold back every file the row goes in.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ado {
class Connection;
}

namespace vexadat {

struct TextoCorregible {
    std::string_view tabla;
    std::string_view columna;
    std::string_view campoFichero;  // the field of the files' records that carries it
    std::string_view etiqueta;      // as the window and the messages name it
};

// The correctable texts of a table, in the order the window shows them (none for another table).
std::vector<TextoCorregible> TextosCorregibles(std::string_view tabla);
// The correctable text of a table that a record's field carries; null when none.
const TextoCorregible* TextoDelCampo(std::string_view tabla, std::string_view campoFichero);

// A correctable text of a row whose stored value no stored text may be, with why, in the record
// rule's words, and the characters its column holds as the gin file declares it (0: no limit).
struct TextoQueCorregir {
    TextoCorregible campo;
    std::string guardado;
    std::string motivo;
    long largo = 0;
};
// Those of row `id` of `tabla`, read now.
std::vector<TextoQueCorregir> TextosQueCorregir(ado::Connection& c, std::string_view tabla, double id);
// A value a clerk can keep for it: each line break and tab a blank, other control characters and
// characters the code page lacks left out, cut to the column.
std::string TextoPropuesto(const TextoQueCorregir& t);
// What the row held, for the record of the act: each character no stored text may be named as
// "[0x0D]" or "[U+4E2D]", the rest as stored.
std::string TextoVisible(std::string_view guardado);

// Stores `nuevos` (by column) over row `id` of `tabla` through its record class, in one write: only
// the correctable texts whose stored value, read again under the write's lock, is still one no stored
// text may be; every other value of the row stays as stored. Empty when stored; else why nothing was.
std::string GuardarTextosCorregidos(ado::Connection& c, std::string_view tabla, double id,
                                    const std::map<std::string, std::string>& nuevos, std::uint8_t usuario);

}  // namespace vexadat
