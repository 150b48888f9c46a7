#include "datos/CultivadoresSinSol.h"

#include "ado/Transaccion.h"

namespace vexadat {

namespace {

// The whole number the list's only value holds; 0 when it holds none.
long Maximo(const Lista& l) {
    if (!l || l->Filas() == 0) return 0;
    const vb::Variant& v = (*l)(0, 0);
    return v.esNull() || v.esEmpty() ? 0 : vb::CLng(v);
}

}  // namespace

bool CultivadoresSinSol::EsValido() {
    for (const char* clave : {"Id_Tercero", "Id_Firmante", "Fecha"})
        if (ObtenerValorCampo(clave).esNull()) return false;
    return true;
}

long CultivadoresSinSol::SiguienteOrden() {
    // One statement, each maximum read from its index's end.
    return Maximo(
               LeerLista("SELECT max(ifnull((SELECT MAX(Ultimo_Orden) FROM Ultimo_Orden_Sin_Solicitud), 0), "
                         "ifnull((SELECT MAX(Orden) FROM Cultivadores_Sin_Solicitud), 0))")) +
           1;
}

long CultivadoresSinSol::TomarOrden() {
    ado::Connection& c = *Conexion();
    // A write level opens with the file's write lock: the read below sees every number given.
    ado::Transaccion t(c);
    const long orden = SiguienteOrden();
    const std::vector<vb::Variant> valor{vb::Variant(std::int32_t(orden))};
    if (c.Execute("UPDATE Ultimo_Orden_Sin_Solicitud SET Ultimo_Orden = ?", valor) == 0)
        c.Execute("INSERT INTO Ultimo_Orden_Sin_Solicitud (Ultimo_Orden) VALUES (?)", valor);
    t.Confirmar();
    return orden;
}

}  // namespace vexadat
