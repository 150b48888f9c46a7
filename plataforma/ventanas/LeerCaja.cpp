/*
 * Turns what stands in a text box or combo into a checked value, or refuses it with a message. The
 * readers share one path: trim the text, test it against a rule, and on failure hand a text built
 * by one of the Mensaje functions to RechazarCampo, which shows it and then returns the focus. The
 * required readers of numbers, dates and list items lean on their optional twins and add the
 * refusal of an empty box, so one failure gives one message. Refusals come back as an empty
 * optional or false, never as an exception raised here, so callers must test the result.
 */
#include "LeerCaja.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

#include "CajasDeCampos.h"
#include "ServicioUI.h"
#include "Utilidades.h"
#include "Ventana.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace ventanas {

namespace {

// Whole bounds take the picture without decimals, so 16000 shows no decimal part, while 7.5 keeps
// up to two decimals.
std::string Cifra(double v) {
    return vb::Format(vb::Variant(v), v == std::floor(v) ? "#,##0" : "#,##0.##");
}

std::string Campo(std::string_view campo) {
    return "El campo «" + std::string(campo) + "»";
}

}  // namespace

std::optional<double> NumeroTecleado(std::string_view texto, const ReglaNumero& regla) {
    double n = 0;
    const std::string t = vb::Trim(texto);
    if (t.empty()) return std::nullopt;
    if (!vb::LeerNumero(t, n) || !std::isfinite(n)) return std::nullopt;
    // An exponent is no way to type a weight; refuse what only a programmer would write.
    if (t.find_first_of("eE") != std::string::npos) return std::nullopt;
    // The value is tested, not the spelling: 7 written with a zero decimal part still counts as
    // whole.
    if (regla.entero && n != std::floor(n)) return std::nullopt;
    if (!regla.negativo && n < 0) return std::nullopt;
    if (regla.minimo && n < *regla.minimo) return std::nullopt;
    if (regla.maximo && n > *regla.maximo) return std::nullopt;
    // A negative zero passes the `n < 0` test above, so it is turned into plain zero here.
    return n == 0 ? 0.0 : n;  // no "-0"
}

std::optional<vb::Fecha> FechaTecleada(std::string_view texto) {
    const std::string t = vb::Trim(texto);
    // A date box holds a day: a time alone or a time after the day is not what was asked for.
    if (t.empty() || t.find(':') != std::string::npos) return std::nullopt;
    // The whole part of the serial is the day and the fraction the time, so a fraction means that
    // a time was read.
    auto f = vb::LeerFecha(t);
    if (!f || f->serial != std::floor(f->serial)) return std::nullopt;
    const int anio = vb::Year(*f);
    if (anio < 1900 || anio > 9999) return std::nullopt;
    return f;
}

std::string MensajeNumero(std::string_view campo, const ReglaNumero& regla) {
    std::string m = Campo(campo) + " debe ser un número" + (regla.entero ? " entero" : "");
    // The lower bound as the clerk must hear it: the rule's own, or 0 when negatives are barred,
    // or none. A default rule with maximo 99 therefore says "entre 0 y 99", though it sets no
    // minimo.
    const std::optional<double> minimo = regla.minimo     ? regla.minimo
                                         : regla.negativo ? std::nullopt
                                                          : std::optional<double>(0.0);
    if (minimo && regla.maximo)
        m += " entre " + Cifra(*minimo) + " y " + Cifra(*regla.maximo);
    else if (minimo)
        m += " mayor o igual que " + Cifra(*minimo);
    else if (regla.maximo)
        m += " menor o igual que " + Cifra(*regla.maximo);
    return m + ".";
}

std::string MensajeFecha(std::string_view campo) {
    return Campo(campo) + " debe ser una fecha válida (dd/mm/aaaa).";
}

std::string MensajeCodigo(std::string_view campo, const ReglaCodigo& regla) {
    // The limit is named only when it is the rule's sole demand; an exact length takes precedence
    // over it in the next case.
    if (regla.maximo > 0 && regla.largo == 0 && !regla.digitos)
        return Campo(campo) + " no puede tener más de " + std::to_string(regla.maximo) +
               (regla.maximo == 1 ? " carácter." : " caracteres.");
    if (regla.largo > 0)
        return Campo(campo) + " debe tener " + std::to_string(regla.largo) +
               (regla.digitos ? (regla.largo == 1 ? " dígito." : " dígitos.")
                              : (regla.largo == 1 ? " carácter." : " caracteres."));
    return Campo(campo) + (regla.digitos ? " debe tener solo dígitos." : " no puede quedar vacío.");
}

std::string MensajeFalta(std::string_view campo) {
    return "Falta dato requerido: " + std::string(campo) + ".";
}

std::string MensajeCodigoPostal(std::string_view campo) {
    return MensajeCodigo(campo, ReglaCodigo{.largo = 5, .digitos = true});
}

std::string MensajeLista(std::string_view campo) {
    return Campo(campo) + " debe ser uno de los elementos de su lista.";
}

void RechazarCampo(QWidget* campo, const std::string& mensaje) {
    // A refused stored text goes to the box that shows it (the box goes with the message), whichever
    // box the window had in mind.
    std::string dicho = mensaje;
    // Asked before the message is shown, on a copy, so that the clerk sees `mensaje` exactly as it
    // was passed in.
    const bool nombrada = CajaDelDatoRechazado(dicho) != nullptr;
    Avisar(mensaje, vbExclamation);
    if (!campo || nombrada) return;
    // The focus moves only after Avisar returns. Selecting the text lets the next key typed
    // replace the refused value.
    campo->setFocus(Qt::OtherFocusReason);
    if (auto* caja = qobject_cast<QLineEdit*>(campo)) caja->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(campo); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

void RechazarMensaje(const std::string& mensaje, const std::vector<CajaDelMensaje>& cajas) {
    QWidget* caja = nullptr;
    // When two entries carry the same message, the later one wins. The texts must match exactly;
    // without a match `caja` stays null.
    for (const CajaDelMensaje& c : cajas)
        if (c.mensaje == mensaje) caja = c.caja;
    RechazarCampo(caja, mensaje);
}

void PonerFormato(QLineEdit* caja, const std::string& texto,
                  const std::function<bool(const std::string&)>& mismoValor) {
    // Taken before PonerTexto overwrites the box, because the comparison below needs the text that
    // stood there earlier.
    const QString antes = caja->text();
    PonerTexto(caja, texto);
    // The box's own form of what it showed unchanged is no change either.
    auto* ventana = dynamic_cast<Ventana*>(caja->window());
    if (!ventana) return;
    // If the window was shown with "0003" and the box still held it, "000003" counts as unchanged.
    // If the clerk had typed something else, the two texts differ and only `mismoValor` can still
    // call them equal.
    const auto mostrado = ventana->ValorSinCambios(caja);
    if (mostrado && (*mostrado == antes || (mismoValor && mismoValor(Texto(*mostrado)))))
        ventana->SinCambios({caja});
}

bool LeerNumeroOpcional(QLineEdit* caja, std::string_view campo, std::optional<double>& valor,
                        const ReglaNumero& regla) {
    // Cleared first, so a value left from an earlier call cannot be mistaken for this box's.
    valor.reset();
    if (vb::Trim(Texto(caja)).empty()) return true;
    valor = NumeroTecleado(Texto(caja), regla);
    if (!valor) RechazarCampo(caja, MensajeNumero(campo, regla));
    return valor.has_value();
}

std::optional<double> LeerNumero(QLineEdit* caja, std::string_view campo, const ReglaNumero& regla) {
    if (vb::Trim(Texto(caja)).empty()) {
        RechazarCampo(caja, MensajeFalta(campo));
        return std::nullopt;
    }
    std::optional<double> valor;
    // The returned bool can be ignored: the box is known not to be empty, so `valor` is empty
    // exactly when the text was refused and the clerk already told.
    LeerNumeroOpcional(caja, campo, valor, regla);
    return valor;
}

bool LeerFechaOpcional(QLineEdit* caja, std::string_view campo, std::optional<vb::Fecha>& valor) {
    valor.reset();
    if (vb::Trim(Texto(caja)).empty()) return true;
    valor = FechaTecleada(Texto(caja));
    if (!valor) RechazarCampo(caja, MensajeFecha(campo));
    return valor.has_value();
}

std::optional<vb::Fecha> LeerFecha(QLineEdit* caja, std::string_view campo) {
    if (vb::Trim(Texto(caja)).empty()) {
        RechazarCampo(caja, MensajeFalta(campo));
        return std::nullopt;
    }
    std::optional<vb::Fecha> valor;
    LeerFechaOpcional(caja, campo, valor);
    return valor;
}

std::optional<std::string> LeerCodigo(QLineEdit* caja, std::string_view campo, const ReglaCodigo& regla) {
    const std::string t = vb::Trim(Texto(caja));
    if (t.empty()) {
        RechazarCampo(caja, MensajeFalta(campo));
        return std::nullopt;
    }
    bool bien =
        (regla.largo == 0 || vb::Len(t) == regla.largo) && (regla.maximo == 0 || vb::Len(t) <= regla.maximo);
    // Tested against '0' to '9' rather than by locale, so signs, decimal marks and inner blanks
    // fail too.
    if (regla.digitos)
        for (char c : t) bien = bien && c >= '0' && c <= '9';
    if (!bien) {
        RechazarCampo(caja, MensajeCodigo(campo, regla));
        return std::nullopt;
    }
    return t;
}

bool LeerCodigoPostal(QLineEdit* caja, std::string_view campo, std::string& valor, bool extranjero) {
    // `valor` is filled before any check, so it holds the refused text as well when the result is
    // false.
    valor = vb::Trim(Texto(caja));
    if (valor.empty() || extranjero) return true;
    bool bien = vb::Len(valor) == 5;
    for (char c : valor) bien = bien && c >= '0' && c <= '9';
    if (!bien) RechazarCampo(caja, MensajeCodigoPostal(campo));
    return bien;
}

// Compares by text instead of trusting the combo's current index, which need not follow what was
// typed. With two equal items the first one wins.
bool LeerElementoListaOpcional(QComboBox* combo, std::string_view campo, std::optional<int>& indice) {
    indice.reset();
    const QString texto = combo->currentText().trimmed();
    if (texto.isEmpty()) return true;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).trimmed().compare(texto, Qt::CaseInsensitive) == 0) {
            // The box shows the item as listed, so the code cut from its end is the item's.
            if (combo->currentText() != combo->itemText(i)) combo->setEditText(combo->itemText(i));
            indice = i;
            return true;
        }
    RechazarCampo(combo, MensajeLista(campo));
    return false;
}

std::optional<int> LeerElementoLista(QComboBox* combo, std::string_view campo) {
    std::optional<int> indice;
    // A text that is not in the list has been told already; only the empty combo, which reads as
    // true without an index, is left for the message below.
    if (!LeerElementoListaOpcional(combo, campo, indice)) return std::nullopt;
    if (!indice) RechazarCampo(combo, MensajeFalta(campo));
    return indice;
}

}  // namespace ventanas
