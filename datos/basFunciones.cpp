/*
 * Turns database values into the forms the record classes work with: recordsets into optional
 * lists, loose values into numbers or date texts, and the clock into row Ids. Both list
 * conversions go through ReglaDeLista, so they agree on what counts as empty. ToNum relies on
 * EsNumerico, and ToDate on the two separators, to choose a result. Unusable input to these two
 * becomes 0 or Null instead of an error.
 */
#include "datos/basFunciones.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace vexadat {

// Takes ADO field type codes. A code outside the list gives false, 11 included, so a boolean field
// is not treated as a number.
bool IsADONUM(long tipo) {
    switch (tipo) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 14:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 131:
            return true;
        default:
            return false;
    }
}
bool IsADOBool(long tipo) {
    return tipo == 11;
}
bool IsADODate(long tipo) {
    return tipo == 7;
}

bool FilaUnicaVacia(const vb::Matriz& m) {
    if (m.Filas() != 1) return false;
    // The matrix is indexed (column, row), so this walks the columns of row 0.
    for (std::size_t c = 0; c < m.Columnas(); ++c)
        if (!vb::Texto(m(c, 0)).empty()) return false;
    return true;
}

namespace {

// Two or more rows are kept even when all their values are empty; only a single blank row becomes
// nothing.
Lista ReglaDeLista(vb::Matriz m) {
    if (FilaUnicaVacia(m)) return std::nullopt;
    return m;
}

}  // namespace

Lista ConvertirALista(ado::Recordset& rs) {
    // Bof and Eof together mean there are no rows, a state in which ADO's GetRows fails, so it is
    // tested first.
    if (rs.Bof() && rs.Eof()) return std::nullopt;
    return ReglaDeLista(rs.GetRows(ado::adGetRowsRest));
}

Lista ConvertirAListaYCerrar(ado::Recordset& rs) {
    if (rs.Bof() && rs.Eof()) {
        // The early return must close the recordset too, since callers count on it being closed
        // either way.
        rs.Close();
        return std::nullopt;
    }
    return ReglaDeLista(rs.GetRowsYCerrar());
}

double CalculaRowId() {
    const vb::Fecha ahora = vb::Now();
    const vb::Fecha referencia = vb::DateSerial(2017, 5, 22);
    // Whole seconds, free of the serial's binary fraction.
    const long long ms = std::llround((ahora.serial - referencia.serial) * 86400000.0);
    // Rounds down on both sides of zero, where plain division would round towards it: -1500 ms
    // gives -(2499 / 1000) = -2.
    long long segundos = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);

    // The timer product is kept in single precision, which writes 7 significant digits at most.
    const float producto = static_cast<float>(vb::Timer() * 10000.0);
    // From nine digits on (after 02:46:40) the seven kept leave the last two at zero.
    std::string t = producto >= 1e8f ? "00" : vb::Right(vb::Format(vb::Variant(producto), "00000000"), 2);
    // The last nine digits of the seconds, then the timer's two, as one number.
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    // Same result as the text route below, without building strings. With 86401 seconds and a
    // timer of 1.2345, the product 12345 leaves "45" and the Id is 86401 * 100 + 45 = 8640145.
    if (segundos >= 0 && t.size() == 2 && digito(t[0]) && digito(t[1]))
        return static_cast<double>(segundos % 1000000000) * 100.0 + (t[0] - '0') * 10 + (t[1] - '0');
    // Reached with a clock set before the reference date. Keeping the last nine characters drops
    // the minus sign, so the Id does not turn negative.
    std::string s = vb::Format(vb::Variant(static_cast<double>(segundos)), "0000000000");
    s = vb::Right(s, 9);
    return vb::Val(s + t);
}

vb::Variant ToNum(const vb::Variant& valor) {
    try {
        if (valor.esNull()) return vb::Variant(std::int16_t{0});
        // A number that is not huge reads back as itself; no need to write it as text to see that.
        if (valor.esNumero() && std::fabs(valor.numero()) < 1e15) return valor;
        // A numeric text is returned as it came, still a text; nothing is converted here.
        if (EsNumerico(vb::Texto(valor))) return valor;
        if (valor.esBooleano()) return vb::Variant(std::int16_t(valor.booleano() ? -1 : 0));
        if (valor.esNumero() && valor.numero() == -1) return vb::Variant(std::int16_t{-1});
    } catch (const vb::ErrorVB&) {
    }
    // Text that is not numeric, and values whose conversion throws, end as 0.
    return vb::Variant(std::int16_t{0});
}

// The result is a text or Null, never a date value.
vb::Variant ToDate(const vb::Variant& valor) {
    // A date's own text already shows the parts it has: the day, the time, or both.
    if (valor.esFecha()) return vb::Variant(vb::CStr(valor));
    if (!valor.esTexto()) return vb::Variant(vb::Null);
    // A text is read as a date once.
    const std::optional<vb::Fecha> leida = vb::LeerFecha(valor.texto());
    if (!leida) return vb::Variant(vb::Null);
    const vb::Fecha f = *leida;
    const std::string& forma = valor.texto();
    std::string imagen;
    // The typed text decides whether a time is shown, because the value alone cannot tell
    // "22/05/2017" from "22/05/2017 00:00". The first stays a bare day, the second gains
    // "00:00:00", and "08:30" becomes "08:30:00".
    if (forma.find(ObtenerSeparadorHora()) == std::string::npos) {
        imagen = "dd/mm/yyyy";
    } else if (vb::CStr(vb::Variant(f)).find(ObtenerSeparadorFecha()) != std::string::npos) {
        imagen = "dd/mm/yyyy hh:nn:ss";
    } else {
        imagen = "hh:nn:ss";
    }
    return vb::Variant(vb::Format(vb::Variant(f), imagen));
}

// Stricter than IsNumeric: one point or one comma at most, never both. "1.234,5" and "1.234.567"
// are refused.
bool EsNumerico(std::string_view texto) {
    if (!vb::IsNumeric(vb::Variant(texto))) return false;
    const auto puntos = std::count(texto.begin(), texto.end(), '.');
    const auto comas = std::count(texto.begin(), texto.end(), ',');
    return puntos <= 1 && comas <= 1 && !(puntos > 0 && comas > 0);
}

std::string ObtenerSeparadorHora() {
    return ":";
}
std::string ObtenerSeparadorFecha() {
    return "/";
}

std::string BytesAString(const std::vector<std::uint8_t>& bytes) {
    std::string crudo;
    for (auto b : bytes) {
        // Bytes after the first zero are ignored, so a fixed-size buffer can be passed whole.
        if (b == 0) break;
        crudo.push_back(static_cast<char>(b));
    }
    return vb::DesdeCp1252(crudo);
}

std::string MunicipioFueraDeProvincia(ado::Connection& c, std::string_view provincia,
                                      std::string_view municipio, std::string_view etiqueta) {
    if (vb::Trim(std::string(municipio)).empty()) return {};
    bool hallado = false;
    // A blank province skips the query and leaves `hallado` false, so the municipality is refused.
    if (!vb::Trim(std::string(provincia)).empty()) {
        ado::Recordset rs;
        rs.Open(
            "SELECT Codigo_Ine_Municipio FROM Municipios_Ine WHERE Codigo_Provincia = ? AND "
            "Codigo_Ine_Municipio = ?",
            c, ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(std::string(provincia)), vb::Variant(std::string(municipio))});
        hallado = !rs.Eof();
    }
    return hallado ? std::string() : MensajeMunicipioFueraDeProvincia(etiqueta);
}

std::string MensajeMunicipioFueraDeProvincia(std::string_view etiqueta) {
    return "El campo «" + std::string(etiqueta) + "» debe ser un municipio de la provincia elegida.";
}

}  // namespace vexadat
