#pragma once
// What a clerk typed in a box, read the one way the whole program reads it: one routine per kind of
// value (number, date, code, postcode, item of a list). A value that does not read gets a message naming the
// field, the focus goes back to the box with its text selected, and the caller gets nothing to store. Numbers
// take a comma or a point as the decimal mark ("7,5", "7.5") and dots grouping thousands ("16.000").
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Fecha.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace ventanas {

struct ReglaNumero {
    bool entero = false;    // whole numbers only (kilos, counts, numbers of documents)
    bool negativo = false;  // values below zero allowed
    std::optional<double> minimo;
    std::optional<double> maximo;
};

struct ReglaCodigo {
    int largo = 0;         // exact length in characters; 0: any length from 1
    bool digitos = false;  // digits only
    int maximo = 0;        // at most so many characters (what a file's field carries); 0: no limit
};

// The number a text holds under the rule, without telling anyone; nothing when it does not read.
std::optional<double> NumeroTecleado(std::string_view texto, const ReglaNumero& regla = {});
// The date a text holds ("dd/mm/yyyy", "d/m/yy", "dd-mm-yyyy"): a real calendar day, no time.
std::optional<vb::Fecha> FechaTecleada(std::string_view texto);

// The message that refuses a typed value, in the program's words ("Peso Bruto" is the field).
std::string MensajeNumero(std::string_view campo, const ReglaNumero& regla);
std::string MensajeFecha(std::string_view campo);
std::string MensajeCodigo(std::string_view campo, const ReglaCodigo& regla);
std::string MensajeFalta(std::string_view campo);
std::string MensajeCodigoPostal(std::string_view campo);
std::string MensajeLista(std::string_view campo);

// Reads a required value from a box. An empty box or one that does not read: the message, the focus
// back in the box, and nothing.
std::optional<double> LeerNumero(QLineEdit* caja, std::string_view campo, const ReglaNumero& regla = {});
std::optional<vb::Fecha> LeerFecha(QLineEdit* caja, std::string_view campo);
// The code trimmed of blanks at both ends.
std::optional<std::string> LeerCodigo(QLineEdit* caja, std::string_view campo, const ReglaCodigo& regla);

// The same for a box that may stay empty: true with `valor` empty for an empty box, true with the
// value when it reads; false (told, focus back) when it does not.
bool LeerNumeroOpcional(QLineEdit* caja, std::string_view campo, std::optional<double>& valor,
                        const ReglaNumero& regla = {});
bool LeerFechaOpcional(QLineEdit* caja, std::string_view campo, std::optional<vb::Fecha>& valor);

// A postcode: five digits, the form the authority's files carry; an empty box is allowed. A foreign
// address (`extranjero`) keeps its own form. `valor` takes the text trimmed of blanks; false when told.
bool LeerCodigoPostal(QLineEdit* caja, std::string_view campo, std::string& valor, bool extranjero = false);

// A combo that stands for a code list (provinces, municipalities): what stands in it must be one of
// its items, whatever was typed; the items compare without regard to case or blanks around, and the
// combo is left showing the item as listed. Gives the item's index; an empty combo is told as missing.
std::optional<int> LeerElementoLista(QComboBox* combo, std::string_view campo);
// The same for a combo that may stay empty: true with `indice` empty for an empty combo.
bool LeerElementoListaOpcional(QComboBox* combo, std::string_view campo, std::optional<int>& indice);

// The program writes again, in its own form, the value a box holds ("0003" as "000003", "12000" as
// "12.000"). That is no change by the clerk: where the box showed, when its window was shown, the text it
// held before this or one that `mismoValor` finds equal in meaning, leaving the window asks nothing for it.
void PonerFormato(QLineEdit* caja, const std::string& texto,
                  const std::function<bool(const std::string&)>& mismoValor = {});

// Tells the clerk `mensaje` about a field and puts the focus back in `campo` with its text selected
// (nothing to focus when null). For the checks a window makes itself after reading the value.
void RechazarCampo(QWidget* campo, const std::string& mensaje);

// A box and a message that speaks of the value it holds, such as a record's own refusal of it
// ("Falta dato requerido: Segundo Apellido." and the second surname's box).
struct CajaDelMensaje {
    std::string mensaje;
    QWidget* caja;
};
// RechazarCampo on the box `cajas` gives for `mensaje`; the message alone when none speaks of it.
void RechazarMensaje(const std::string& mensaje, const std::vector<CajaDelMensaje>& cajas);

}  // namespace ventanas
