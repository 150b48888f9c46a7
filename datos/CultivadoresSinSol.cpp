#include "datos/CultivadoresSinSol.h"

#include <algorithm>

#include "ado/Transaccion.h"

namespace vexadat {

bool CultivadoresSinSol::EsValido() {
    for (const char* clave : {"Id_Tercero", "Id_Firmante", "Fecha"})
        if (ObtenerValorCampo(clave).esNull()) return false;
    return true;
}

namespace {

// The highest number kept as given (NULL when none was kept yet) and the next number to give; read
// in one statement prepared once, each maximum from its index's end.
struct Ordenes {
    bool guardado = false;
    long siguiente = 1;
};

Ordenes LeerOrdenes(ado::Connection& c) {
    ado::Recordset rs;
    rs.Open(
        "SELECT (SELECT MAX(Ultimo_Orden) FROM Ultimo_Orden_Sin_Solicitud), (SELECT MAX(Orden) FROM "
        "Cultivadores_Sin_Solicitud)",
        c, ado::adOpenForwardOnly, ado::adLockReadOnly, std::vector<vb::Variant>{});
    const auto numero = [](const vb::Variant& v) { return v.esNull() || v.esEmpty() ? 0L : vb::CLng(v); };
    const vb::Variant ultimo = rs.Fields(0).Value();
    return {!ultimo.esNull(), std::max(numero(ultimo), numero(rs.Fields(1).Value())) + 1};
}

}  // namespace

long CultivadoresSinSol::SiguienteOrden() {
    return LeerOrdenes(*Conexion()).siguiente;
}

long CultivadoresSinSol::TomarOrden() {
    ado::Connection& c = *Conexion();
    // A write level opens with the file's write lock: the read below sees every number given. Inside
    // the caller's level the lock is held already, and the one write needs no level of its own.
    ado::Transaccion t(c, c.NivelTransaccion() == 0);
    const Ordenes o = LeerOrdenes(c);
    const std::vector<vb::Variant> valor{vb::Variant(std::int32_t(o.siguiente))};
    if (!o.guardado || c.Execute("UPDATE Ultimo_Orden_Sin_Solicitud SET Ultimo_Orden = ?", valor) == 0)
        c.Execute("INSERT INTO Ultimo_Orden_Sin_Solicitud (Ultimo_Orden) VALUES (?)", valor);
    t.Confirmar();
    return o.siguiente;
}

bool CultivadoresSinSol::RecuperarDeclaracion(double idTercero, double idEntrega) {
    ado::Connection& c = *Conexion();
    // Kept for a load whose note is gone: that load was stored again (a dismissed note takes its
    // declarations with it).
    ado::Recordset rs;
    rs.Open(
        "SELECT S.Id FROM Cultivadores_Sin_Solicitud AS S WHERE S.Id_Tercero = ? AND S.Id_Entrega < 0 AND "
        "NOT "
        "EXISTS (SELECT 1 FROM Entregas_Borradas AS B WHERE B.Id = -S.Id_Entrega) ORDER BY S.Orden LIMIT 1",
        c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(idTercero)});
    if (rs.Eof()) return false;
    const vb::Variant id = rs.Fields(0).Value();
    rs.Close();
    c.Execute("UPDATE Cultivadores_Sin_Solicitud SET Id_Entrega = ? WHERE Id = ?",
              {vb::Variant(idEntrega), id});
    return true;
}

}  // namespace vexadat
