/*
 * Checks, looks up and deletes the growers' shares of a delivery. EsValido runs the field rules
 * first and then hands the weight and both contracts to NegativaKilosContratos, whose empty text
 * means accepted and whose other texts become the validation message. The tests for "no contract"
 * exist once for values in memory and once as SQL text, and the two must agree. The database
 * methods rethrow a VB error under their own name, keeping its number and description.
 */
#include "datos/CultivadoresEntregas.h"

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexadat {

namespace {

// Turns a missing connection into VB error 91 under the caller's name, before anything
// dereferences the pointer.
ado::Connection& ConexionDe(ado::Connection* c, const char* fuente) {
    if (!c) throw vb::ErrorVB(91, fuente, "Variable de objeto o bloque With no establecido");
    return *c;
}

}  // namespace

bool CultivadoresEntregas::EsValido() {
    const vb::Variant entrega = ObtenerValorCampo("Id_Entrega");
    // Only a numeric 0 is refused here; a value that is not numeric passes this rule.
    if (vb::IsNumeric(entrega) && vb::CDbl(entrega) == 0) return Falla("Falta dato requerido: Entrega.");
    if (!ValorRequerido("Id_Tercero_Cultivador", "Cultivador")) return false;
    const vb::Variant peso = ObtenerValorCampo("Peso_Neto");
    if (vb::IsNumeric(peso) && vb::CDbl(peso) < 0)
        return Falla("Error en valor dato requerido: Peso Neto negativo.");
    const vb::Variant contrato1 = ObtenerValorCampo("NumeroContrato1");
    const vb::Variant contrato2 = ObtenerValorCampo("NumeroContrato2");
    const auto negativa = [&](const std::string& cultivador) {
        // A weight that is not numeric counts as 0, so a share with a contract and 500 kilos but
        // no weight is refused.
        return NegativaKilosContratos(cultivador, vb::IsNumeric(peso) ? vb::CDbl(peso) : 0, contrato1,
                                      ObtenerValorCampo("KilosContrato1"), contrato2,
                                      ObtenerValorCampo("KilosContrato2"));
    };
    // The grower's CIF/NIF is read only for the words of a refusal.
    return negativa(std::string()).empty() || Falla(negativa(CifCultivador()));
}

std::string CultivadoresEntregas::CifCultivador() const {
    const vb::Variant id = ObtenerValorCampo("Id_Tercero_Cultivador");
    ado::Connection* c = Conexion();
    if (c && vb::IsNumeric(id)) {
        ado::Recordset rs;
        rs.Open("SELECT Cif_Nif FROM Terceros WHERE Id = ?", *c, ado::adOpenStatic, ado::adLockReadOnly,
                {vb::Variant(vb::CDbl(id))});
        if (!rs.Eof() && !rs.Fields(0).Value().esNull()) return vb::Texto(rs.Fields(0).Value());
    }
    // Reached without a connection, with a non-numeric Id, with no matching row or with a Null
    // CIF/NIF: the refusal still names the grower by something.
    return vb::Texto(id);
}

std::string SqlConContrato(std::string_view columna) {
    const std::string c(columna);
    // The explicit NOT NULL test makes the condition false for a Null column instead of unknown,
    // so negating it also works.
    return "(" + c + " IS NOT NULL AND Trim(" + c + ") <> '' AND Trim(" + c + ") <> '00000000')";
}

std::string SqlContratoONulo(std::string_view columna) {
    return "IIf(" + SqlConContrato(columna) + ", " + std::string(columna) + ", Null)";
}

bool SinContrato(const vb::Variant& contrato) {
    if (contrato.esNull() || contrato.esEmpty()) return true;
    // Only exactly eight zeros, once trimmed, mean no contract: " 00000000 " names none, but
    // "0000000" counts as a number. SqlConContrato repeats this rule and must change with it.
    const std::string t = vb::Trim(vb::Texto(contrato));
    return t.empty() || t == "00000000";
}

bool SinSolicitud(const vb::Variant& numero) {
    if (numero.esNull() || numero.esEmpty()) return true;
    // Blanks and zeros in any mixture or length name none, as does the empty text; "0120" is a
    // number because of its 1.
    return vb::Texto(numero).find_first_not_of(" 0") == std::string::npos;
}

std::string TextoSolicitud(const vb::Variant& numero) {
    return SinSolicitud(numero) ? std::string() : vb::Texto(numero);
}

std::string NegativaKilosContratos(const std::string& cultivador, double pesoNeto,
                                   const vb::Variant& contrato1, const vb::Variant& kilos1,
                                   const vb::Variant& contrato2, const vb::Variant& kilos2) {
    // Kilos that are missing or not numeric count as 0 in both the comparison and the message.
    const auto kilos = [](const vb::Variant& k) { return vb::IsNumeric(k) ? vb::CDbl(k) : 0.0; };
    const auto cifra = [](double k) { return vb::Format(vb::Variant(k), "#,##0"); };
    // A share without any contract counts its kilos on none: there is nothing to split.
    if (SinContrato(contrato1) && SinContrato(contrato2)) return {};
    const std::string quien = "El cultivador " + cultivador;
    if (SinContrato(contrato1) && !SinContrato(contrato2))
        return quien + " tiene un segundo contrato (" + vb::Trim(vb::Texto(contrato2)) +
               ") sin primer contrato: indique el primer contrato o quite el segundo.";
    if (SinContrato(contrato2)) {
        // The comparison is exact: for a net weight of 1000, 1000 kilos pass and 999.5 are
        // refused.
        if (kilos(kilos1) == pesoNeto) return {};
        return quien + " tiene " + cifra(kilos(kilos1)) + " kilos en el contrato " +
               vb::Trim(vb::Texto(contrato1)) + " y un peso neto de " + cifra(pesoNeto) +
               " kilos: con un solo contrato sus kilos deben ser el peso neto.";
    }
    // For a net weight of 1000, 600 + 400 passes; 600 + 300 gives 900 and is refused with both
    // figures shown.
    const double suma = kilos(kilos1) + kilos(kilos2);
    if (suma == pesoNeto) return {};
    return quien + " tiene " + cifra(suma) + " kilos en sus contratos " + vb::Trim(vb::Texto(contrato1)) +
           " y " + vb::Trim(vb::Texto(contrato2)) + " (" + cifra(kilos(kilos1)) + " + " +
           cifra(kilos(kilos2)) + ") y un peso neto de " + cifra(pesoNeto) +
           " kilos: los kilos de los dos contratos deben sumar el peso neto.";
}

void CultivadoresEntregas::BorrarCultivadores(bool transaccion) {
    detalle::BorrarCultivadoresDeEntrega(Conexion(), ObtenerValorCampo("Id_Entrega"), transaccion);
}

bool CultivadoresEntregas::CultivadorTieneEntregas() {
    const char* fuente = "CultivadorTieneEntregas";
    try {
        // Without a grower the count would compare with Null and answer "no deliveries": refuse it.
        const vb::Variant cultivador = ObtenerValorCampo("Id_Tercero_Cultivador");
        if (cultivador.esNull()) throw vb::ErrorDelSistema(vb::errores::UsoNoValidoDeNull, fuente);
        ado::Recordset rs;
        // A delivery whose control document is annulled is no delivery: its letter did not count.
        rs.Open("SELECT count(*) FROM Cultivadores_Entrega AS C WHERE C.Id_Tercero_Cultivador = " +
                    ado::SqlNumero(cultivador) +
                    " AND NOT EXISTS (SELECT 1 FROM Entregas AS E WHERE E.Id = C.Id_Entrega AND "
                    "E.Boleta_Anulada = True)",
                ConexionDe(Conexion(), fuente), ado::adOpenStatic, ado::adLockReadOnly);
        // The count is compared as a number, so a grower whose deliveries are all annulled gets 0
        // and the answer is false.
        const bool tiene = !rs.Eof() && vb::CDbl(rs.Fields(0).Value()) > 0;
        rs.Close();
        return tiene;
    } catch (const vb::ErrorVB& e) {
        throw vb::ErrorVB(e.numero, fuente, e.descripcion);
    }
}

namespace detalle {

// Shared by two record classes: CultivadoresEntregas passes its Id_Entrega, Entregas its own Id.
void BorrarCultivadoresDeEntrega(ado::Connection* conexion, const vb::Variant& idEntrega, bool transaccion) {
    const char* fuente = "BorrarCultivadores";
    try {
        ado::Connection& c = ConexionDe(conexion, fuente);
        // Without a delivery the statement would match nothing and report success: refuse it.
        if (idEntrega.esNull()) throw vb::ErrorDelSistema(vb::errores::UsoNoValidoDeNull, fuente);
        // Converted before the transaction object exists, so an Id that cannot be converted fails
        // with nothing begun.
        const double id = vb::CDbl(idEntrega);
        ado::Transaccion t(c, transaccion);
        c.Execute("DELETE FROM Cultivadores_Entrega WHERE Id_Entrega = ?", {vb::Variant(id)});
        // Reached only when the delete did not throw; no matching rows is not an error.
        t.Confirmar();
    } catch (const vb::ErrorVB& e) {
        throw vb::ErrorVB(e.numero, fuente, e.descripcion);
    }
}

}  // namespace detalle

}  // namespace vexadat
