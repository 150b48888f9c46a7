#include "datos/CultivadoresEntregas.h"

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"

namespace vexadat {

namespace {

ado::Connection& ConexionDe(ado::Connection* c, const char* fuente) {
    if (!c) throw vb::ErrorVB(91, fuente, "Variable de objeto o bloque With no establecido");
    return *c;
}

}  // namespace

bool CultivadoresEntregas::EsValido() {
    const vb::Variant entrega = ObtenerValorCampo("Id_Entrega");
    if (vb::IsNumeric(entrega) && vb::CDbl(entrega) == 0) return Falla("Falta dato requerido: Entrega.");
    if (!ValorRequerido("Id_Tercero_Cultivador", "Cultivador")) return false;
    const vb::Variant peso = ObtenerValorCampo("Peso_Neto");
    if (vb::IsNumeric(peso) && vb::CDbl(peso) < 0)
        return Falla("Error en valor dato requerido: Peso Neto negativo.");
    return true;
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
        rs.Open("SELECT count(*) FROM Cultivadores_Entrega WHERE Id_Tercero_Cultivador = " +
                    ado::SqlNumero(cultivador),
                ConexionDe(Conexion(), fuente), ado::adOpenStatic, ado::adLockReadOnly);
        const bool tiene = !rs.Eof() && vb::CDbl(rs.Fields(0).Value()) > 0;
        rs.Close();
        return tiene;
    } catch (const vb::ErrorVB& e) {
        throw vb::ErrorVB(e.numero, fuente, e.descripcion);
    }
}

namespace detalle {

void BorrarCultivadoresDeEntrega(ado::Connection* conexion, const vb::Variant& idEntrega, bool transaccion) {
    const char* fuente = "BorrarCultivadores";
    try {
        ado::Connection& c = ConexionDe(conexion, fuente);
        // Without a delivery the statement would match nothing and report success: refuse it.
        if (idEntrega.esNull()) throw vb::ErrorDelSistema(vb::errores::UsoNoValidoDeNull, fuente);
        const double id = vb::CDbl(idEntrega);
        ado::Transaccion t(c, transaccion);
        c.Execute("DELETE FROM Cultivadores_Entrega WHERE Id_Entrega = ?", {vb::Variant(id)});
        t.Confirmar();
    } catch (const vb::ErrorVB& e) {
        throw vb::ErrorVB(e.numero, fuente, e.descripcion);
    }
}

}  // namespace detalle

}  // namespace vexadat
