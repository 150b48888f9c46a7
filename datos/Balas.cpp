#include "datos/Balas.h"

#include "vb/Conversion.h"
#include "vb/ErrorVB.h"

namespace vexadat {

bool Balas::EsValido() {
    if (!TextoRequerido("Numero_Bala", "Número de Bala")) return false;
    if (!TextoRequerido("Tren_Desmotado", "Tren Desmotado")) return false;
    // Only the three bale types are accepted once a type is given.
    const vb::Variant tipo = ObtenerValorCampo("Tipo_Bala");
    if (!tipo.esNull()) {
        const std::string t = vb::Texto(tipo);
        if (t != "0" && t != "1" && t != "2") return Falla("Falta dato requerido: Tipo Bala.");
    }
    return ValorRequerido("Fecha_Creacion", "Fecha de Creación");
}

void Balas::ComprobarDuplicado(ado::Connection& c) {
    const vb::Variant tren = ObtenerValorCampo("Tren_Desmotado");
    const vb::Variant numero = ObtenerValorCampo("Numero_Bala");
    if (tren.esNull() || numero.esNull()) return;
    ado::Recordset rs;
    rs.Open("SELECT Id FROM Balas WHERE Tren_Desmotado = ? AND Val(Numero_Bala) = ?", c, ado::adOpenStatic,
            ado::adLockReadOnly, {vb::Variant(vb::Texto(tren)), vb::Variant(vb::Val(vb::Texto(numero)))});
    if (!rs.Eof())
        throw vb::ErrorVB(ErrorFilaDuplicada, "Añadir",
                          "Ya existe una bala con el número " + vb::Texto(numero) +
                              " en el tren de desmotado " + vb::Texto(tren) + ".");
}

}  // namespace vexadat
