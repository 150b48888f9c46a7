#include "datos/Lotes.h"

#include "ado/Literales.h"
#include "datos/FechaLibros.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"

namespace vexadat {

bool Lotes::EsValido() {
    return TextoRequerido("Numero_Lote", "Número de Lote") &&
           TextoRequerido("Tren_Desmotado", "Tren Desmotado") && TextoRequerido("Tipo_Bala", "Tipo Bala") &&
           ValorRequerido("Fecha_Creacion", "Fecha Creación") && TextoRequerido("Peso", "Peso") &&
           TextoRequerido("Numero_Balas", "Nº de Balas");
}

std::string Lotes::FechaNoAdmitida(ado::Connection& c, std::string_view numero, vb::Fecha dia) {
    return FechaNoAdmitidaEnLibros(c, dia, "El lote " + std::string(numero));
}

void Lotes::ComprobarCambio(ado::Connection& c, ado::Recordset& fila) {
    const vb::Variant antes = fila.Fields("Fecha_Creacion").Value();
    const vb::Variant numero = ObtenerValorCampo("Numero_Lote");
    ComprobarFechaNueva(
        ObtenerValorCampo("Fecha_Creacion"), &antes,
        [&](vb::Fecha dia) { return FechaNoAdmitida(c, numero.esNull() ? "" : vb::Texto(numero), dia); },
        "Actualizar");
}

void Lotes::ComprobarDuplicado(ado::Connection& c) {
    const vb::Variant tipo = ObtenerValorCampo("Tipo_Bala");
    const vb::Variant numero = ObtenerValorCampo("Numero_Lote");
    ComprobarFechaNueva(
        ObtenerValorCampo("Fecha_Creacion"), nullptr,
        [&](vb::Fecha dia) { return FechaNoAdmitida(c, numero.esNull() ? "" : vb::Texto(numero), dia); },
        "Añadir");
    if (tipo.esNull() || numero.esNull()) return;
    ado::Recordset rs;
    rs.Open("SELECT Id FROM Lotes WHERE Tipo_Bala = ? AND Val(Numero_Lote) = ?", c, ado::adOpenStatic,
            ado::adLockReadOnly, {vb::Variant(vb::Texto(tipo)), vb::Variant(vb::Val(vb::Texto(numero)))});
    if (!rs.Eof())
        throw vb::ErrorVB(ErrorFilaDuplicada, "Añadir",
                          "Ya existe un lote con el número " + vb::Texto(numero) + " de ese tipo de bala.");
}

void Lotes::BorrarAuxiliar(bool transaccion) {
    // The lot is found again by its key alone: lot numbers repeat across bale types, so a search by
    // number could reach another type's lot.
    std::string clausula;
    try {
        clausula = "Id = " + ado::SqlNumero(ObtenerValorCampo("Id"));
    } catch (const vb::ErrorVB& e) {
        throw vb::ErrorVB(e.numero, "BorrarAuxiliar", e.descripcion);
    }
    if (!LeerFila(clausula))
        throw vb::ErrorVB(ErrorFilaBorrada, "BorrarAuxiliar", "La fila ha sido borrada por otro proceso.");
    Borrar(transaccion);
}

}  // namespace vexadat
