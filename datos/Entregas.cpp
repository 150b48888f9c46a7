#include "datos/Entregas.h"

#include "ado/ado.h"
#include "datos/CultivadoresEntregas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"

namespace vexadat {

namespace {

// "Equals 0" as the rules read it: a number 0 or a text that reads as 0; the empty text counts as
// a missing number. Null is no value and passes.
bool EsCero(const vb::Variant& v) {
    if (v.esNull() || v.esEmpty()) return false;
    if (v.esTexto() && v.texto().empty()) return true;
    return vb::IsNumeric(v) && vb::CDbl(v) == 0;
}

// "Holds false": a stored False (or 0). Absent, Null and True all skip the weight rule.
bool EsFalso(const vb::Variant& v) {
    if (v.esBooleano()) return !v.booleano();
    return v.esNumero() && v.numero() == 0;
}

}  // namespace

bool Entregas::EsValido() {
    if (!TextoRequerido("Codigo_Centro_Recepcion", "Centro Recepción")) return false;
    if (!TextoRequerido("Numero_Entrega", "Número Entrega")) return false;
    const vb::Variant transportista = ObtenerValorCampo("Id_Tercero_Transportista");
    if (transportista.esNull() || EsCero(transportista)) return Falla("Falta dato requerido: Transportista.");
    if (EsFalso(ObtenerValorCampo("Boleta_Anulada")) && EsCero(ObtenerValorCampo("Peso_Bruto")))
        return Falla("Falta dato requerido: Peso Bruto.");
    if (!TextoRequerido("Tipo_Entrega", "Tipo Entrega")) return false;
    if (!TextoRequerido("Tipo_Embalaje", "Tipo Embalaje")) return false;
    return TextoRequerido("Matricula_Vehiculo_Traccion", "Matrícula Cabeza Tractora") &&
           ValorRequerido("Matricula_Vehiculo_Traccion", "Matrícula Cabeza Tractora");
}

void Entregas::ComprobarDuplicado(ado::Connection& c) {
    const vb::Variant centro = ObtenerValorCampo("Codigo_Centro_Recepcion");
    const vb::Variant numero = ObtenerValorCampo("Numero_Entrega");
    if (centro.esNull() || centro.esEmpty() || numero.esNull() || numero.esEmpty()) return;
    ado::Recordset rs;
    rs.Open("SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND Numero_Entrega = ?", c,
            ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(vb::Texto(centro)), vb::Variant(vb::Texto(numero))});
    if (!rs.Eof()) throw vb::ErrorVB(ErrorFilaDuplicada, "Añadir", TextoEntregaRepetida);
}

void Entregas::BorrarCultivadores(bool transaccion) {
    detalle::BorrarCultivadoresDeEntrega(Conexion(), ObtenerValorCampo("Id"), transaccion);
}

}  // namespace vexadat
