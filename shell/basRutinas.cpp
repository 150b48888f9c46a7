/*
 * Small helpers for checking and converting values, finding combo entries, testing closed days and
 * composing fixed-width text, numbers and names. Most work only on their arguments. The exceptions
 * read shared state: LeerFechaUltimoCierre goes through oCierreDelDia, NombreTercero takes the row
 * already loaded in oTerceros, GenerarNumeroUnico reads the clock and FormularioCargado the
 * application's open windows. DiaCerrado rests on LeerFechaUltimoCierre, and the combo code
 * searches share IndicePorCodigoFinal.
 */
#include "shell/basRutinas.h"

#include <QApplication>
#include <QComboBox>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Informes/basInformes.h"
#include "ado/Literales.h"
#include "shell/Globales.h"
#include "shell/basCifNif.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Utilidades.h"
#include "ventanas/Ventana.h"

namespace vexa {

// ---------------------------------------------------------------- value checks

bool EsNumeroValido(std::string_view texto, bool enteroNoNegativo) {
    // Digits alone, as package fields mostly are, are a number in either sense.
    if (!texto.empty() && texto.size() <= 15 &&
        std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return true;
    double n = 0;
    if (!vb::LeerNumero(texto, n)) return false;

    const long punto = vb::InStr(texto, ".");
    // InStr counts from 1 and gives 0 when nothing is found, so the second search starts just
    // after the first point.
    const bool dosPuntos = punto > 0 && vb::InStr(punto + 1, texto, ".") > 0;
    const long coma = vb::InStr(texto, ",");
    const bool dosComas = coma > 0 && vb::InStr(coma + 1, texto, ",") > 0;

    // One separator at most: "1.5" and "1,5" can pass, "1.234,56" cannot.
    if (!enteroNoNegativo) return !(dosPuntos || dosComas || (punto > 0 && coma > 0));
    return punto == 0 && coma == 0 && vb::Val(texto) >= 0;
}

// A valid value comes back as it was, text included; only null, invalid or failing values become
// 0.
vb::Variant ValorNumerico(const vb::Variant& valor) {
    try {
        if (valor.esNull()) return vb::Variant(std::int16_t{0});
        if (EsNumeroValido(vb::Texto(valor), false)) return valor;
    } catch (...) {
        // Whatever the value is, the configuration row gets a number.
    }
    return vb::Variant(std::int16_t{0});
}

vb::Variant ValorFecha(const vb::Variant& valor) {
    if (valor.esNull() || !vb::IsDate(valor)) return vb::Null;
    if (vb::InStr(vb::Texto(valor), ":") == 0) return vb::Format(valor, "dd/mm/yyyy");
    const vb::Fecha f = vb::CDate(valor);
    // A value with only a time, such as "10:30", has no date separator in its text form and is
    // returned as "10:30:00", without an invented day.
    const std::string conParteFecha = vb::CStr(vb::Variant(f));
    if (vb::InStr(conParteFecha, "/") > 0 || vb::InStr(conParteFecha, "-") > 0)
        return vb::Format(valor, "dd/mm/yyyy hh:nn:ss");
    return vb::Format(valor, "hh:nn:ss");
}

bool EsCampoNumerico(long tipo) {
    switch (tipo) {
        case 2:    // adSmallInt
        case 3:    // adInteger
        case 4:    // adSingle
        case 5:    // adDouble
        case 6:    // adCurrency
        case 14:   // adDecimal
        case 16:   // adTinyInt
        case 17:   // adUnsignedTinyInt
        case 18:   // adUnsignedSmallInt
        case 19:   // adUnsignedInt
        case 20:   // adBigInt
        case 131:  // adNumeric
            return true;
        default:
            return false;
    }
}

bool EsCampoFecha(long tipo) {
    return tipo == 7 || tipo == 134 || tipo == 135;  // adDate, adDBTime, adDBTimeStamp
}

// Only the first comma changes: "1,5" gives "1.5", but "1,2,3" gives "1.2,3".
std::string ComaAPunto(std::string_view texto) {
    const long coma = vb::InStr(texto, ",");
    if (coma == 0) return std::string(texto);
    return vb::Left(texto, coma - 1) + "." + vb::Mid(texto, coma + 1);
}

// ---------------------------------------------------------------- combo search

int BuscarEnCombo(const QComboBox* combo, std::string_view texto) {
    // The list compares without regard to case, accented capitals included.
    const std::string buscado = vb::UCase(texto);
    // Two passes, so that an exact match further down wins over an earlier entry that merely
    // begins with the text. An empty text with no blank entry selects the first one.
    const int n = combo->count();
    for (int i = 0; i < n; ++i)
        if (vb::UCase(ventanas::Texto(combo->itemText(i))) == buscado) return i;
    for (int i = 0; i < n; ++i)
        if (vb::UCase(ventanas::Texto(combo->itemText(i))).starts_with(buscado)) return i;
    return -1;
}

namespace {

// The code stands just before the closing bracket that ends the entry.
int IndicePorCodigoFinal(const QComboBox* combo, std::string_view codigo, long largo) {
    for (int i = 0; i < combo->count(); ++i) {
        // For "Sevilla (41)" and `largo` 2, the last three characters are "41)" and the first two
        // of those are the code. `codigo` must have exactly `largo` characters: "5" never matches
        // where "05" is stored.
        const std::string final = vb::Right(ventanas::Texto(combo->itemText(i)), largo + 1);
        if (vb::Left(final, largo) == codigo) return i;
    }
    return -1;
}

}  // namespace

int IndiceComboCodigo(const QComboBox* combo, std::string_view codigo) {
    return IndicePorCodigoFinal(combo, codigo, 2);
}

int IndiceComboCodigoBis(const QComboBox* combo, std::string_view codigo) {
    return IndiceComboCodigo(combo, codigo);
}

int IndiceComboCodigo3(const QComboBox* combo, std::string_view codigo) {
    return IndicePorCodigoFinal(combo, codigo, 3);
}

std::string DescripcionComunidad(std::string_view codigo) {
    // One list of communities serves the windows and the printed documents.
    return vexarep::DescripcionComunidad(codigo);
}

// ---------------------------------------------------------------- closed-day gate

bool LeerFechaUltimoCierre(vb::Fecha& fecha) {
    // With no closings, max gives null, the comparison matches no row and `fecha` stays untouched.
    if (!oCierreDelDia->LeerFila("fecha_cierre=(SELECT max(fecha_cierre) FROM Cierre_del_Dia)", false))
        return false;
    // Going through day-only text drops any time of day.
    fecha = vb::CDate(vb::Variant(vb::Format(oCierreDelDia->FechaCierre(), "dd/mm/yyyy")));
    return true;
}

bool DiaCerrado(vb::Fecha fecha) {
    vb::Fecha ultimo;
    if (!LeerFechaUltimoCierre(ultimo)) return false;
    // Every day up to the last closing counts as closed, whether or not it has a closing of its
    // own. `ultimo` is at midnight, so pass `fecha` without a time.
    return fecha <= ultimo;
}

// ---------------------------------------------------------------- fixed-width text

std::string Rellenar(std::string texto, long ancho, std::string_view relleno, std::string_view alineacion) {
    if (ancho <= 0) return {};
    const long largo = vb::Len(texto);
    // A text too long loses its right end, whatever the alignment.
    if (largo >= ancho) return vb::Left(texto, ancho);

    const long faltan = ancho - largo;
    const std::string unidad = relleno.empty() ? std::string(" ") : std::string(relleno);
    std::string filler;
    for (long i = 0; i < faltan; ++i) filler += unidad;
    // A fill of several characters would overrun the field; the field keeps its width.
    filler = vb::Left(filler, faltan);

    std::string lado = vb::UCase(alineacion);
    // Zeros go in front even when "I" is asked, since zeros behind would change the number: "7" in
    // width 3 gives "007".
    if (relleno == "0") lado = "D";
    if (lado.empty() || lado == "I") return texto + filler;
    if (lado == "D") return filler + texto;
    return {};
}

std::string RecortarDerecha(std::string_view texto) {
    std::size_t fin = texto.size();
    while (fin > 0 && texto[fin - 1] == ' ') --fin;
    return std::string(texto.substr(0, fin));
}

double GenerarNumeroUnico() {
    const vb::Fecha ahora = vb::Now();
    const vb::Fecha referencia = vb::DateSerial(2017, 5, 1);
    // Whole seconds, free of the serial's binary fraction.
    const long long ms = std::llround((ahora.serial - referencia.serial) * 86400000.0);
    // Rounds down on both sides of the reference: 1999 ms gives 1, and -1 ms gives -1, where plain
    // division would give 0.
    const long long segundos = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const std::string s = vb::Right(vb::Format(vb::Variant(static_cast<double>(segundos)), "0000000000"), 9);

    // The timer and its product are single precision, as the hundredths were always taken.
    const float centesimas = static_cast<float>(vb::Timer()) * 100.0f;
    // Keeps the hundredths within the second: 4567890 gives "90".
    const std::string t = vb::Right(vb::Format(vb::Variant(centesimas), "00000000"), 2);
    // Nine digits of seconds followed by two of hundredths, a size a double holds exactly.
    return vb::Val(s + t);
}

// ---------------------------------------------------------------- display and windows

std::string NombreTercero(bool espacioTrasComa) {
    // A company has its whole name in the first field, so the other name fields are left out.
    if (EsCifSociedad(oTerceros->CifNif())) return vb::Trim(oTerceros->PrimerApellidoRazonSocial());
    return vb::Trim(oTerceros->PrimerApellidoRazonSocial()) + " " + vb::Trim(oTerceros->SegundoApellido()) +
           (espacioTrasComa ? ", " : ",") + vb::Trim(oTerceros->Nombre());
}

bool FormularioCargado(std::string_view nombre) {
    const std::string buscado = vb::UCase(nombre);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* f = dynamic_cast<ventanas::Formulario*>(w);
        // Skips top-level widgets that are not program windows and windows not loaded; visibility
        // is not tested, so a hidden one counts.
        if (!f || !f->Cargada()) continue;
        if (vb::UCase(ventanas::Texto(w->objectName())) == buscado) return true;
    }
    return false;
}

}  // namespace vexa
