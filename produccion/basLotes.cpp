/*
 * Moves bales into and out of lots, hands out the next bale number of a stand, and tells whether a
 * lot is still in stock. The work goes through the shared records oBalas and oLotes, where a read
 * replaces the fields read before. Adding, removing and deleting each open a transaction, check
 * its level, write the bales, then write or delete the lot, and confirm last, so an exception on
 * the way leaves before anything is confirmed. The bales must be stored before the lot, because
 * the lot's new stand is read back from their rows.
 */
#include "produccion/basLotes.h"

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "produccion/basStockBalas.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"

namespace vexa {

namespace {

constexpr const char* kModulo = "basLotes";

// MAX over no rows still yields one row holding Null, so a Null or empty value means "no maximum"
// just as an empty list does.
std::optional<double> MaximoNumerico(vexadat::ClaseTabla& clase, const std::string& sql) {
    const vexadat::Lista l = clase.LeerLista(sql);
    if (!l || vb::IsNull((*l)(0, 0)) || vb::Texto((*l)(0, 0)).empty()) return std::nullopt;
    return vb::CDbl((*l)(0, 0));
}

// Called right after the transaction opens and before any write: at a level other than 1 the work
// is refused with error 600 and nothing has been changed yet.
void AbrirNivel(const ado::Transaccion& t) {
    if (t.Nivel() != 1) throw vb::ErrorVB(600, kModulo, *TablaMensajes(600));
}

// The stand a lot takes from its bales after a change: "0" when they come from several stands.
// Through the picker a fibre lot keeps its stand when one stand remains, and a high-impurity lot
// takes the first stand found.
std::string TrenTrasCambio(double idLote, const std::string& actual, const std::string& tipoBala,
                           bool porPicker) {
    // Reads the links already stored in the table, so callers update every bale first. A lot left
    // with no bales gets no list here and keeps the stand it had.
    const vexadat::Lista trenes =
        oBalas->LeerLista("SELECT DISTINCT Tren_Desmotado FROM Balas WHERE Id_Lote = " + IdSql(idLote));
    if (!trenes) return actual;
    if (trenes->Filas() > 1) return porPicker && tipoBala == "1" ? vb::Texto((*trenes)(0, 0)) : "0";
    if (porPicker && tipoBala == "0") return actual;
    // One stand remains and becomes the lot's own: a lot at "0" holding bales of "1" and "2" goes
    // back to "1" once those of "2" are taken out.
    return vb::Texto((*trenes)(0, 0));
}

}  // namespace

namespace {

// Own fibre is listed under stand "1" alone; stands "2" and "3" have no entry, which is why
// TextoTipoBalaDeTren tests them before walking the table.
constexpr TipoBalaTexto TiposBala[] = {
    {TextoFibraPropia, "0", "1"},
    {"FIBRA - PRODUCCION UE", "0", "4"},
    {"FIBRA - PRODUCCION FUERA UE", "0", "5"},
    {TextoAltoImpurezasPropia, "1", "9"},
    {"FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION UE", "1", "6"},
    {"FIBRA CON ALTO CONTENIDO EN IMPUREZAS - PRODUCCION FUERA UE", "1", "7"},
    {TextoRestosMuestras, "2", "8"},
};

}  // namespace

const TipoBalaTexto* TipoBalaDeTexto(std::string_view texto) {
    for (const auto& t : TiposBala)
        if (texto == t.texto) return &t;
    return nullptr;
}

const char* TextoTipoBalaDeTren(std::string_view tren) {
    if (tren == "1" || tren == "2" || tren == "3") return TextoFibraPropia;
    for (const auto& t : TiposBala)
        if (tren == t.tren) return t.texto;
    return nullptr;
}

// Any code other than "0" and "1", an empty one included, gets the text of the samples.
std::string TextoCortoTipoBala(std::string_view tipo) {
    return tipo == "0"   ? "FIBRA"
           : tipo == "1" ? "FIBRA CON ALTO CONTENIDO EN IMPUREZAS"
                         : TextoRestosMuestras;
}

std::string ProximaBala(std::string_view tren) {
    const std::string t = tren.empty() ? "1" : std::string(tren);
    // Val makes the maximum numeric, where text order would put "9" above "00010". With 00041 as
    // the highest stored number the result is "00042".
    const std::optional<double> m =
        MaximoNumerico(*oBalas, "SELECT MAX(Val(Numero_Bala)) FROM Balas WHERE Tren_Desmotado = " +
                                    ado::SqlTexto(std::string_view(t)));
    return vb::Format(vb::Variant(m ? *m + 1 : 1.0), "00000");
}

std::string SiguienteNumeroLote(std::string_view tipoBala, std::string* agotados) {
    return vexadat::Lotes::Siguiente(*ConexionBD, tipoBala, agotados);
}

std::optional<RechazoLote> ComprobarBalaParaLote(double idLote, std::string_view codigo, double& idBala) {
    if (codigo.size() != 8) return RechazoLote{205, {}};
    // In "12100042" the stand is "1" (position 2) and the number "00042" (positions 3 to 7).
    const std::string numero(codigo.substr(3, 5)), tren(codigo.substr(2, 1));
    if (!oBalas->LeerFila("Numero_Bala = " + ado::SqlTexto(std::string_view(numero)) +
                          " AND Tren_Desmotado = " + ado::SqlTexto(std::string_view(tren))))
        return RechazoLote{205, {}};
    // Set as soon as the bale is found, before the remaining checks, so a refusal can leave it
    // filled: callers go by the returned value, not by this Id.
    idBala = oBalas->Id();
    const double loteBala = oBalas->IdLote();
    const std::string tipo = oBalas->TipoBala();
    const vb::Fecha fecha = oBalas->FechaCreacion();
    // A bale already in a lot is refused even when that lot is this one. The extra text is the
    // stand and number of the lot it is in, or empty when that lot's row is not found.
    if (loteBala != 0) {
        std::string extra;
        if (const vexadat::Lista l = oLotes->LeerLista(
                "SELECT Tren_Desmotado, Numero_Lote FROM Lotes WHERE Id = " + IdSql(loteBala)))
            extra = vb::Texto((*l)(0, 0)) + vb::Texto((*l)(1, 0));
        return RechazoLote{210, extra};
    }
    oLotes->LeerPorId(idLote, true);
    if (std::string motivo =
            vexadat::Balas::TipoNoAdmitidoEnLote(CodigoBala(tren, numero), tipo, oLotes->TipoBala());
        !motivo.empty())
        return RechazoLote{0, std::move(motivo)};
    // DateValue drops the time: a bale made at 18:00 on the day of a lot created at 09:00 may
    // join, one made the next day gets 212.
    if (vb::DateValue(fecha) > vb::DateValue(oLotes->FechaCreacion())) return RechazoLote{212, {}};
    return std::nullopt;
}

ResultadoLote AnadirBalasALote(double idLote, const std::vector<double>& idsBalas, bool porCodigo) {
    ResultadoLote r;
    ado::Transaccion t(*ConexionBD);
    AbrirNivel(t);
    oLotes->LeerPorId(idLote, true);
    const std::string trenLote = oLotes->TrenDesmotado();
    const std::string tipoLote = oLotes->TipoBala();
    std::int32_t peso = 0;
    for (double id : idsBalas) {
        // A bale deleted since it was picked is reported in `perdidas` and the others go on.
        if (!oBalas->LeerPorId(id)) {
            r.perdidas.push_back(id);
            continue;
        }
        // The type first: a bale of another type belongs to another stand too, and the lot's own rule
        // says why in its words instead of the walk merely stopping there.
        if (std::string motivo = vexadat::Balas::TipoNoAdmitidoEnLote(
                CodigoBala(oBalas->TrenDesmotado(), oBalas->NumeroBala()), oBalas->TipoBala(), tipoLote);
            !motivo.empty())
            throw vb::ErrorVB(vexadat::ErrorValidacion, kModulo, motivo);
        // A lot whose stand is "0" or empty takes bales of any stand through the picker. This
        // leaves the loop without throwing, so the bales already linked still reach the totals and
        // are confirmed.
        if (!porCodigo && vb::Val(trenLote) != 0 && oBalas->TrenDesmotado() != trenLote) {
            r.trenIncorrecto = true;
            break;
        }
        if (oBalas->IdLote() != 0 && oBalas->IdLote() != idLote)
            throw vb::ErrorVB(210, kModulo, *TablaMensajes(210));
        // Its weight is in the totals already. An Id repeated in the list also ends here, since
        // its first pass stored the link.
        if (oBalas->IdLote() == idLote) continue;
        oBalas->IdLote(idLote);
        peso += oBalas->PesoNeto();
        ++r.anadidas;
        oBalas->Actualizar(false);
    }
    const std::string tren = TrenTrasCambio(idLote, trenLote, tipoLote, !porCodigo);
    // Only the bales linked in this call are added: a lot of 10 bales weighing 2200 that gains two
    // of 220 and 230 ends with 12 and 2650.
    oLotes->ActualizarPorId(idLote, false, [&] {
        oLotes->TrenDesmotado(tren);
        oLotes->NumeroBalas(oLotes->NumeroBalas() + r.anadidas);
        oLotes->Peso(oLotes->Peso() + peso);
    });
    t.Confirmar();
    return r;
}

void QuitarBalasDeLote(double idLote, const std::vector<double>& idsBalas) {
    ado::Transaccion t(*ConexionBD);
    AbrirNivel(t);
    oLotes->LeerPorId(idLote, true);
    const std::string trenLote = oLotes->TrenDesmotado();
    const std::string tipoLote = oLotes->TipoBala();
    std::int32_t balas = 0, peso = 0;
    for (double id : idsBalas) {
        oBalas->LeerPorId(id, true);
        if (oBalas->IdLote() != idLote) continue;  // already out: its totals left with it
        oBalas->IdLote(0);
        ++balas;
        peso += oBalas->PesoNeto();
        oBalas->Actualizar(false);
    }
    // Passing false for the picker lets a fibre lot too take the one stand that remains.
    const std::string tren = TrenTrasCambio(idLote, trenLote, tipoLote, false);
    oLotes->ActualizarPorId(idLote, false, [&] {
        oLotes->TrenDesmotado(tren);
        oLotes->NumeroBalas(oLotes->NumeroBalas() - balas);
        oLotes->Peso(oLotes->Peso() - peso);
    });
    t.Confirmar();
}

// `idLote` is pasted into the SQL as it comes, so it must be a column name or a literal already
// made by IdSql. SQL substr counts from 1: position 3 is the stand and the number starts at 4.
std::string LoteEnStockSql(std::string_view idLote) {
    // The same expressions as the index Stock_Balas_Tren_Numero, so each bale finds its rows through it.
    // The bale's columns are compared with their collation but without their text affinity ("+"),
    // which the index's expressions lack: only so may SQLite use the index.
    const std::string balasDelLote =
        "FROM Balas AS BL INNER JOIN Stock_Balas AS SL ON substr(SL.Numero_Bala, 3, 1) = +BL.Tren_Desmotado "
        "AND substr(SL.Numero_Bala, 4, 7) = +BL.Numero_Bala WHERE BL.Id_Lote = " +
        std::string(idLote);
    // The second EXISTS covers a lot with no stock rows, which counts as in stock. Rows in, out
    // and out give -1; all of them out gives 0.
    return "IIf(EXISTS (SELECT 1 " + balasDelLote + " AND SL.Salida = False) OR NOT EXISTS (SELECT 1 " +
           balasDelLote + "), -1, 0)";
}

bool LoteEnStock(double idLote) {
    const vexadat::Lista l = oStockBalas->LeerLista("SELECT " + LoteEnStockSql(IdSql(idLote)));
    return !l || vb::CDbl((*l)(0, 0)) != 0;
}

void BorrarLote(double idLote) {
    ado::Transaccion t(*ConexionBD);
    AbrirNivel(t);
    // The bales are released before the lot is deleted, so none is left pointing to a lot that is
    // gone; one deleted since the list was read is skipped. The lot's totals need no update
    // because its row goes too.
    if (const vexadat::Lista balas =
            oBalas->LeerLista("SELECT Id FROM Balas WHERE Id_Lote = " + IdSql(idLote)))
        for (std::size_t i = 0; i < balas->Filas(); ++i)
            if (oBalas->LeerPorId(vb::CDbl((*balas)(0, i)))) {
                oBalas->IdLote(0);
                oBalas->Actualizar(false);
            }
    oLotes->LimpiarCampos();
    oLotes->Id(idLote);
    oLotes->BorrarAuxiliar(false);
    t.Confirmar();
}

}  // namespace vexa
