/*
 * Finds stored texts that can no longer be saved as they stand, proposes a form for them and
 * stores the corrected ones. A fixed list says which columns of which tables take part, and the
 * reading, checking and writing steps all start from it. Reading a row yields its pending texts
 * with a reason for each; saving repeats that reading inside a transaction, checks the new values,
 * updates the row through its record class and then carries a changed contract number or CIF/NIF
 * to the rows that refer to it by that text.
 */
#include "datos/TextosCorregibles.h"

#include <memory>

#include "ado/Transaccion.h"
#include "ado/ado.h"
#include "datos/Balas.h"
#include "datos/ContabilidadAlgodon.h"
#include "datos/ContratosTerceros.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/Entregas.h"
#include "datos/Lotes.h"
#include "datos/ProductosDesmotacion.h"
#include "datos/ReglasCampos.h"
#include "datos/SolTerceros.h"
#include "datos/Terceros.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"

namespace vexadat {

namespace {

// Only texts no book adds up: the quality words, plates, cage and remarks of a delivery, the region,
// aid application and contract numbers of its growers, a bale's shift, a lot's grade, a contract's
// number and holder's CIF/NIF, a party's CIF/NIF, a products entry's delivery note and concept, a
// raw-cotton entry's concept.
const std::vector<TextoCorregible>& Todos() {
    // The one list behind this code: its names are pasted into SQL, so they must be real tables
    // and columns. A new table also needs its class in Objeto and a branch in Poner; without the
    // first the call throws, without the second the value is set nowhere.
    static const std::vector<TextoCorregible> textos{
        {"Entregas", "Matricula_Vehiculo_Traccion", "matriculaTractora", "Matrícula Cabeza Tractora"},
        {"Entregas", "Matricula_Contenedor", "matriculaContenedor", "Matrícula Contenedor"},
        {"Entregas", "Identificador_Jaula", "jaula", "Identificación de jaula"},
        {"Entregas", "Observaciones_Transporte", "observaciones", "Observaciones Transporte"},
        {"Entregas", "Grado", "grado", "Grado"},
        {"Entregas", "Color", "color", "Color"},
        {"Entregas", "Hebra", "hebra", "Hebra"},
        {"Entregas", "Rendimiento", "rendimiento", "Rendimiento"},
        {"Entregas", "Otros", "otros", "Otros"},
        {"Cultivadores_Entrega", "Comunidad_Autonoma", "comunidad", "C.A. Solicitud"},
        {"Cultivadores_Entrega", "Numero_Solicitud_Pago_Unico", "solicitud", "Nº Solicitud Pago Único"},
        {"Cultivadores_Entrega", "NumeroContrato1", "contrato1", "Contrato 1"},
        {"Cultivadores_Entrega", "NumeroContrato2", "contrato2", "Contrato 2"},
        {"Balas", "Turno_Desmotacion", "turno", "Turno Desmotado"},
        {"Lotes", "Grado", "grado", "Grado"},
        {"ContratosTerceros", "Contrato", "contrato", "Contrato"},
        {"ContratosTerceros", "CifNif", "cifNif", "C.I.F. / N.I.F."},
        {"Terceros", "Cif_Nif", "firmante", "C.I.F. / N.I.F."},
        {"Productos_Desmotacion", "Numero_Albaran", "albaran", "Nº Albarán"},
        {"Productos_Desmotacion", "Concepto", "concepto", "Concepto"},
        {"Contabilidad_Algodon", "Concepto", "concepto", "Concepto"},
    };
    return textos;
}

// Pairs each table of the list with its record class, so that a correction passes the same rules
// as an ordinary update. The casts in Poner rely on this pairing.
std::unique_ptr<ClaseTabla> Objeto(std::string_view tabla) {
    if (tabla == "Entregas") return std::make_unique<Entregas>();
    if (tabla == "Cultivadores_Entrega") return std::make_unique<CultivadoresEntregas>();
    if (tabla == "Balas") return std::make_unique<Balas>();
    if (tabla == "Lotes") return std::make_unique<Lotes>();
    if (tabla == "ContratosTerceros") return std::make_unique<ContratosTerceros>();
    if (tabla == "Terceros") return std::make_unique<Terceros>();
    if (tabla == "Productos_Desmotacion") return std::make_unique<ProductosDesmotacion>();
    if (tabla == "Contabilidad_Algodon") return std::make_unique<ContabilidadAlgodon>();
    // Reached only by a table outside the list, which callers can avoid by asking
    // TextosCorregibles first, as TextosQueCorregir does.
    throw vb::ErrorVB(vb::errores::LlamadaNoValida, "TextosCorregibles",
                      "La tabla " + std::string(tabla) + " no tiene textos que corregir.");
}

// The value given to the column through its class's own property.
void Poner(ClaseTabla& o, const TextoCorregible& t, const std::string& v) {
    const std::string_view c = t.columna;
    // The cast holds because the object was made by Objeto for this same table. Grado exists in
    // Entregas and in Lotes, so the table has to be settled before the column.
    if (t.tabla == "Entregas") {
        auto& e = static_cast<Entregas&>(o);
        if (c == "Matricula_Vehiculo_Traccion") e.MatriculaVehiculo(v);
        if (c == "Matricula_Contenedor") e.MatriculaContenedor(v);
        if (c == "Identificador_Jaula") e.IdentificadorJaula(v);
        if (c == "Observaciones_Transporte") e.ObservacionesTransporte(v);
        if (c == "Grado") e.Grado(v);
        if (c == "Color") e.Color(v);
        if (c == "Hebra") e.Hebra(v);
        if (c == "Rendimiento") e.Rendimiento(v);
        if (c == "Otros") e.Otros(v);
    } else if (t.tabla == "Cultivadores_Entrega") {
        auto& g = static_cast<CultivadoresEntregas&>(o);
        if (c == "Comunidad_Autonoma") g.Comunidad(v);
        if (c == "Numero_Solicitud_Pago_Unico") g.NumeroSolicitudPagoUnico(v);
        if (c == "NumeroContrato1") g.Contrato1(v);
        if (c == "NumeroContrato2") g.Contrato2(v);
    } else if (t.tabla == "Balas") {
        // Balas has a single column in the list, so its name is not tested; a second one would
        // need the test that the tables with several columns make. The same goes for Lotes,
        // Terceros and Contabilidad_Algodon.
        static_cast<Balas&>(o).TurnoDesmotacion(v);
    } else if (t.tabla == "Lotes") {
        static_cast<Lotes&>(o).Grado(v);
    } else if (t.tabla == "ContratosTerceros") {
        auto& k = static_cast<ContratosTerceros&>(o);
        if (c == "Contrato") k.Contrato(v);
        if (c == "CifNif") k.CifNif(v);
    } else if (t.tabla == "Terceros") {
        static_cast<Terceros&>(o).CifNif(v);
    } else if (t.tabla == "Productos_Desmotacion") {
        auto& p = static_cast<ProductosDesmotacion&>(o);
        if (c == "Numero_Albaran") p.NumeroAlbaran(v);
        if (c == "Concepto") p.Concepto(v);
    } else if (t.tabla == "Contabilidad_Algodon") {
        static_cast<ContabilidadAlgodon&>(o).Concepto(v);
    }
}

// The texts of the row as stored, in the order of TextosCorregibles, each with its column's width as
// the gin file declares it: the one limit every box and record rule of that column keeps.
struct Guardado {
    std::string texto;
    // Width of the column; TextoPropuesto cuts to it only when it is above 0.
    long largo = 0;
};
std::vector<Guardado> Guardados(ClaseTabla& o, const std::vector<TextoCorregible>& campos, double id) {
    std::string columnas;
    // Builds the column list in the order of campos, for example "Numero_Albaran, Concepto" for
    // Productos_Desmotacion. The values are later read by position, so both orders must stay the
    // same.
    for (const auto& t : campos) columnas += (columnas.empty() ? "" : ", ") + std::string(t.columna);
    ado::Connection* c = o.Conexion();
    // Conexion hands back a pointer, and the query below dereferences it.
    if (!c) throw vb::ErrorVB(91, "TextosQueCorregir", "Variable de objeto o bloque With no establecido");
    ado::Recordset rs;
    rs.Open("SELECT " + columnas + " FROM " + std::string(campos.front().tabla) + " WHERE Id = ?", *c,
            ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(id)});
    // A row gone since the window opened is an error of its own, not a row with nothing to
    // correct.
    if (rs.Eof())
        throw vb::ErrorVB(ErrorFilaBorrada, "TextosQueCorregir", "La fila ha sido borrada por otro proceso.");
    std::vector<Guardado> valores;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        const vb::Variant v = rs.Fields(static_cast<long>(i)).Value();
        // Null and empty both become the empty text, so vb::Texto is not asked to convert a column
        // without a value.
        valores.push_back({v.esNull() || v.esEmpty() ? std::string() : vb::Texto(v),
                           rs.Fields(static_cast<long>(i)).DefinedSize()});
    }
    return valores;
}

// What a corrected text must be besides a storable one, read now, by index: a contract's holder stays
// a party the gin keeps, whose names the contract's files and papers take; a contract's number keeps
// the number rule and stays its own; a grower's contract is one he holds.
std::string MotivoDelValor(ClaseTabla& o, const TextoCorregible& t, double id, const std::string& valor) {
    // True when the query gives at least one row; no list and an empty list both count as not
    // found.
    const auto hay = [&](const std::string& sql, std::vector<vb::Variant> params) {
        const auto lista = o.LeerLista(sql, std::move(params));
        return lista && lista->Filas() > 0;
    };
    // The holder is looked up by the exact text typed, since contracts and parties are joined by
    // that text and not by an Id.
    if (t.tabla == "ContratosTerceros" && t.columna == "CifNif") {
        if (hay("SELECT Id FROM Terceros WHERE Cif_Nif = ?", {vb::Variant(valor)})) return {};
        return "El C.I.F. / N.I.F. " + valor +
               " no es el de ningún tercero: escriba el del titular del contrato, como lo guarda Terceros.";
    }
    if (t.tabla == "Terceros") {
        // The party's own row is left out by its Id, or it would count as its own duplicate.
        if (!hay("SELECT Id FROM Terceros WHERE Cif_Nif = ? AND Id <> ?",
                 {vb::Variant(valor), vb::Variant(id)}))
            return {};
        return "El C.I.F. / N.I.F. " + valor +
               " ya es el de otro tercero: un C.I.F. / N.I.F. es de un solo tercero.";
    }
    if (t.tabla == "ContratosTerceros" && t.columna == "Contrato") {
        // The number rule depends on the factory code of the configuration; with no configuration
        // row the rule is asked with an empty code.
        const auto factoria = o.LeerLista("SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora");
        const std::string codigo = factoria && factoria->Filas() > 0 ? vb::Texto((*factoria)(0, 0)) : "";
        if (!NumeroContratoValido(valor, codigo)) return TextoNumeroContratoNoValido(codigo);
        // Reads the other contract's CIF/NIF instead of only asking whether it exists, because the
        // message names its holder.
        const auto otro = o.LeerLista("SELECT CifNif FROM ContratosTerceros WHERE Contrato = ? AND Id <> ?",
                                      {vb::Variant(valor), vb::Variant(id)});
        if (otro && otro->Filas() > 0)
            return "El Contrato : " + valor + " ya existe para el Nif " + vb::Texto((*otro)(0, 0)) + ".";
        return {};
    }
    if (t.tabla == "Cultivadores_Entrega" &&
        (t.columna == "NumeroContrato1" || t.columna == "NumeroContrato2")) {
        // Goes from the delivery line to its grower by Id, from the grower to his contracts by
        // CIF/NIF, and keeps the one with the number typed. No row means that the number belongs
        // to another grower or to nobody.
        if (hay("SELECT C.Id FROM Cultivadores_Entrega AS CE INNER JOIN Terceros AS T ON T.Id = "
                "CE.Id_Tercero_Cultivador INNER JOIN ContratosTerceros AS C ON C.CifNif = T.Cif_Nif WHERE "
                "CE.Id = ? AND C.Contrato = ?",
                {vb::Variant(id), vb::Variant(valor)}))
            return {};
        return "El contrato " + valor +
               " no es de este cultivador: escriba el número de uno de sus contratos, como lo guarda "
               "Contratos.";
    }
    // An empty text means no objection; the columns without a rule of their own end here.
    return {};
}

// Every grower's line that names contract `antes` names `nuevo` instead, through its record class.
void LlevarNumeroContrato(ado::Connection& c, const std::string& antes, const std::string& nuevo,
                          std::uint8_t usuario) {
    CultivadoresEntregas g;
    g.Conexion(c);
    g.UsuarioClase(usuario);
    // The two columns are handled one after the other, so a line that holds the old number in both
    // is updated twice and ends with the new one in both.
    for (const char* columna : {"NumeroContrato1", "NumeroContrato2"}) {
        // The Ids are gathered before the first update, because each update changes the very
        // column the search filters on.
        std::vector<double> lineas;
        if (const auto lista =
                g.LeerLista("SELECT Id FROM Cultivadores_Entrega WHERE " + std::string(columna) + " = ?",
                            {vb::Variant(antes)}))
            for (std::size_t f = 0; f < lista->Filas(); ++f) lineas.push_back(vb::CDbl((*lista)(0, f)));
        for (const double linea : lineas)
            g.ActualizarPorId(linea, false, [&] {
                // Compared as string_view, since == between two const char* would compare
                // addresses and not letters.
                if (std::string_view(columna) == "NumeroContrato1")
                    g.Contrato1(nuevo);
                else
                    g.Contrato2(nuevo);
            });
    }
}

// Every contract and aid application that names party `antes` by his CIF/NIF names `nuevo` instead,
// through its record class.
void LlevarCifNif(ado::Connection& c, const std::string& antes, const std::string& nuevo,
                  std::uint8_t usuario) {
    // Returns the Ids of the rows that still hold the old CIF/NIF. Each loop below evaluates it
    // once, before its first update, so the changes do not disturb the search.
    const auto ids = [&](ClaseTabla& o, const std::string& sql) {
        std::vector<double> r;
        if (const auto lista = o.LeerLista(sql, {vb::Variant(antes)}))
            for (std::size_t f = 0; f < lista->Filas(); ++f) r.push_back(vb::CDbl((*lista)(0, f)));
        return r;
    };
    ContratosTerceros k;
    k.Conexion(c);
    k.UsuarioClase(usuario);
    for (const double id : ids(k, "SELECT Id FROM ContratosTerceros WHERE CifNif = ?"))
        k.ActualizarPorId(id, false, [&] { k.CifNif(nuevo); });
    // Applicants' rows are corrected here too, because they name the party by the same text; the
    // update goes through SolTerceros, whose table has no audit columns to stamp.
    SolTerceros s;
    s.Conexion(c);
    s.UsuarioClase(usuario);
    for (const double id : ids(s, "SELECT Id FROM Solicitudes_Terceros WHERE Cif_Nif = ?"))
        s.ActualizarPorId(id, false, [&] { s.CifNif(nuevo); });
}

// Shared by the window's reading and by the save, so both judge a text by the same rule and the
// same column width.
std::vector<TextoQueCorregir> QueCorregir(ClaseTabla& o, std::string_view tabla, double id) {
    const auto campos = TextosCorregibles(tabla);
    std::vector<TextoQueCorregir> r;
    // Guardados takes the table from campos.front(), which needs at least one field.
    if (campos.empty()) return r;
    const auto valores = Guardados(o, campos, id);
    // Field and value share the index i. A text with no reason against it is left out, so the
    // result holds just the pending ones, in list order.
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (std::string motivo =
                vb::MotivoTextoNoGuardable(valores[i].texto, valores[i].largo, campos[i].etiqueta);
            !motivo.empty())
            r.push_back({campos[i], valores[i].texto, std::move(motivo), valores[i].largo});
    return r;
}

}  // namespace

// Gives copies in list order; a table outside the list gives an empty vector, not an error.
std::vector<TextoCorregible> TextosCorregibles(std::string_view tabla) {
    std::vector<TextoCorregible> r;
    for (const auto& t : Todos())
        if (t.tabla == tabla) r.push_back(t);
    return r;
}

// Looks up by table and file field together, because names such as "grado" and "concepto" appear
// under more than one table. The pointer leads into the static list and stays valid for the whole
// run; null means that the field is not correctable.
const TextoCorregible* TextoDelCampo(std::string_view tabla, std::string_view campoFichero) {
    for (const auto& t : Todos())
        if (t.tabla == tabla && t.campoFichero == campoFichero) return &t;
    return nullptr;
}

std::vector<TextoQueCorregir> TextosQueCorregir(ado::Connection& c, std::string_view tabla, double id) {
    // Asked before Objeto, which throws for a table outside the list; here such a table simply has
    // nothing to correct.
    if (TextosCorregibles(tabla).empty()) return {};
    const auto o = Objeto(tabla);
    o->Conexion(c);
    return QueCorregir(*o, tabla, id);
}

// Suggests a text near the stored one. It is only a proposal: the value finally sent is checked
// again in GuardarTextosCorregidos.
std::string TextoPropuesto(const TextoQueCorregir& t) {
    std::string s = vb::TextoDeUnaLinea(t.guardado);
    // Positions count from 1, so Left up to position - 1 and Mid from position + 1 drop exactly
    // that character. Each turn shortens the text, which ends the loop.
    for (auto c = vb::BuscarCaracterNoGuardable(s); c.hay; c = vb::BuscarCaracterNoGuardable(s))
        s = vb::Left(s, c.posicion - 1) + vb::Mid(s, c.posicion + 1);
    // Cut after the removals, so that dropped characters use up no width, and trimmed last,
    // because the cut may leave a blank at the end: "AB CD" with width 3 gives "AB " and then
    // "AB".
    return vb::Trim(t.largo > 0 ? vb::Left(s, t.largo) : s);
}

// Shows each character that cannot be stored as its code in brackets, leaving the rest of the text
// as it is.
std::string TextoVisible(std::string_view guardado) {
    static const char hex[] = "0123456789ABCDEF";
    std::string r, resto(guardado);
    for (auto c = vb::BuscarCaracterNoGuardable(resto); c.hay; c = vb::BuscarCaracterNoGuardable(resto)) {
        // Control characters (below 0x20, and 0x7F to 0x9F) are shown as [0x..], the others as
        // [U+....].
        const bool control = c.caracter < 0x20 || (c.caracter >= 0x7F && c.caracter <= 0x9F);
        std::string h;
        // Takes hex digits from the lowest up, padding to 2 or 4 but never cutting a longer code:
        // a tab gives [0x09], code 0x200B gives [U+200B] and 0x1F600 gives [U+1F600].
        for (char32_t v = c.caracter; h.size() < (control ? 2u : 4u) || v != 0; v >>= 4)
            h.insert(h.begin(), hex[v & 0xF]);
        r += vb::Left(resto, c.posicion - 1) + (control ? "[0x" : "[U+") + h + "]";
        // What has been shown is dropped, so the next position found counts from the start of the
        // remainder.
        resto = vb::Mid(resto, c.posicion + 1);
    }
    return r + resto;
}

std::string GuardarTextosCorregidos(ado::Connection& c, std::string_view tabla, double id,
                                    const std::map<std::string, std::string>& nuevos, std::uint8_t usuario) {
    // An unlisted table throws here, before the transaction is opened.
    const auto o = Objeto(tabla);
    o->Conexion(c);
    o->UsuarioClase(usuario);
    ado::Transaccion t(c);
    // Read again under the lock: a text another workstation corrected meanwhile is no longer this
    // window's to store.
    const auto pendientes = QueCorregir(*o, tabla, id);
    // Filled completely before anything is written: every return in the loop below happens with
    // the row untouched, so one refused value stops them all.
    std::vector<std::pair<TextoCorregible, std::string>> cambios;
    for (const auto& [columna, valor] : nuevos) {
        // nuevos is keyed by column name, not by file field. The pointer stays valid because
        // pendientes is not changed after it is read.
        const TextoQueCorregir* p = nullptr;
        for (const auto& q : pendientes)
            if (q.campo.columna == columna) p = &q;
        if (!p)
            return "Otro puesto ya ha corregido este texto, y no se ha guardado nada. Salga y vuelva a "
                   "abrirlo para ver lo que guardó.";
        // The general rule on characters and width comes first, the column's own rule, which
        // queries the database, after it.
        if (std::string motivo = vb::MotivoTextoNoGuardable(valor, p->largo, p->campo.etiqueta);
            !motivo.empty())
            return motivo;
        if (std::string motivo = MotivoDelValor(*o, p->campo, id, valor); !motivo.empty()) return motivo;
        cambios.emplace_back(p->campo, valor);
    }
    // All the corrections of the row go in one update, so its record rules see the new values
    // together.
    o->ActualizarPorId(id, false, [&] {
        for (const auto& [campo, valor] : cambios) Poner(*o, campo, valor);
    });
    // The growers' lines name their contract by its number: they take the corrected one with it.
    for (const auto& [campo, valor] : cambios)
        if (campo.tabla == "ContratosTerceros" && campo.columna == "Contrato") {
            // The old number comes from pendientes, read before the update; the row itself already
            // holds the new one.
            std::string antes;
            for (const auto& q : pendientes)
                if (q.campo.columna == campo.columna) antes = q.guardado;
            LlevarNumeroContrato(c, antes, valor, usuario);
        } else if (campo.tabla == "Terceros") {
            std::string antes;
            for (const auto& q : pendientes)
                if (q.campo.columna == campo.columna) antes = q.guardado;
            // As the party's rule stored it (a DNI's number zero-filled, in capitals).
            LlevarCifNif(c, antes, static_cast<Terceros&>(*o).CifNif(), usuario);
        }
    // Confirmed last, so that the row and those that refer to it change in the same transaction;
    // an empty text tells the caller that it was saved.
    t.Confirmar();
    return {};
}

}  // namespace vexadat
