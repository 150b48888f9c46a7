#pragma once
// Small helpers the delivery editor's files share: its message boxes, focus moves, reading of boxes
// and configuration keys, and the quoting of a text for SQL.
#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <string_view>

#include "ado/Literales.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/basFunciones.h"
#include "shell/Globales.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "ventanas/Eventos.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa::recepcion {

inline void Informar(const std::string& t) {
    ventanas::Avisar(t, ventanas::vbInformation);
}
inline void Critico(const std::string& t) {
    ventanas::Avisar(t, ventanas::vbCritical);
}
// A Yes/No question; true when the answer is Yes.
inline bool Si(const std::string& t, int estilo) {
    return ventanas::Avisar(t, ventanas::vbYesNo | estilo) == ventanas::vbYes;
}
inline void Enfocar(QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
}
inline void EnfocarYSeleccionar(QLineEdit* w) {
    w->setFocus(Qt::OtherFocusReason);
    w->selectAll();
}
inline bool Vacio(const QLineEdit* w) {
    return w->text().isEmpty();
}
inline std::string ComboTexto(const QComboBox* c) {
    return ventanas::Texto(c->currentText());
}
// A combo's text put by code, raising no Click.
inline void PonerCombo(QComboBox* c, const std::string& t) {
    ventanas::SilenciarEventos s(c);
    if (c->isEditable())
        c->setEditText(ventanas::QTexto(t));
    else
        c->setCurrentIndex(c->findText(ventanas::QTexto(t)));
}
inline std::string Config(std::string_view clave) {
    return vb::Texto(ColConfiguracion.Obtener(clave));
}
inline bool HayFilas(const vexadat::Lista& l) {
    return l.has_value() && l->Filas() > 0;
}
inline std::string Literal(const std::string& texto) {
    return ado::SqlTexto(std::string_view(texto));
}

// A share's stored contract number, or the empty text when it names none (in any stored form).
inline std::string NumeroContrato(const vb::Variant& v) {
    return vexadat::SinContrato(v) ? std::string() : vb::Texto(v);
}

// Kilos as the reception shows them: whole, thousands grouped ("12.000").
inline std::string Kilos(double v) {
    return vb::Format(vb::Variant(v), "###,##0");
}

// A property read through `leer`, or `porDefecto` when its column holds no value (the typed read
// of a Null fails with the runtime's error 94).
template <class T, class F>
T SiNulo(F leer, T porDefecto) {
    try {
        return leer();
    } catch (const vb::ErrorVB& e) {
        if (e.numero != vb::errores::UsoNoValidoDeNull) throw;
        return porDefecto;
    }
}

inline constexpr const char* TextoFaltaComunidad =
    "El cultivador seleccionado no tiene el dato de la comunidad autónoma. Actualícelo antes de volver a "
    "grabar la entrega.";

inline constexpr const char* TextoContratosIdenticos =
    "Está intentando asignar a la Entrega dos contratos idénticos. Por favor, revise los contratos "
    "asignados.";
inline constexpr const char* TextoSumaContratos =
    "La suma de kilos asignados a los contratos no coincide con el Peso Neto de la Entrega. Por favor, "
    "revise los kilos asignados a los contratos.";
inline constexpr const char* TextoFaltaContratoProductor =
    "Es obligatorio indicar el número de contrato asociado al Productor seleccionado. En caso de no tener "
    "contrato asociado debe darlo de alta desde el menú de Mantenimiento de Terceros";

inline constexpr const char* TextoCentroMalCodificado =
    "El código de un Centro de Recepción de Algodón debe tener dos cifras. Corríjalo en el mantenimiento de "
    "Centros de Recepción antes de recibir algodón en él. Código: ";

}  // namespace vexa::recepcion
