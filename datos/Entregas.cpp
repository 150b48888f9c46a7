#include "datos/Entregas.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <tuple>
#include <utility>
#include <vector>

#include "ado/ado.h"
#include "bd/TemporadaRecepcion.h"
#include "datos/CargasPorVolver.h"
#include "datos/ConfiguracionReglas.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/NumeroEntrega.h"
#include "datos/ReglasCampos.h"
#include "datos/basFunciones.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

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

std::string TipoEntregaNoValido(std::string_view tipo) {
    if (tipo == "A" || tipo == "B" || tipo == "C") return {};
    return "debe ser A (AGRICULTOR ACOGIDO AL PAGO ADICIONAL), B (TRASLADO ENTRE DESMOTADORAS) o C "
           "(AGRICULTOR NO ACOGIDO AL PAGO ADICIONAL)";
}

std::string DesmotadoraOrigenNoValida(std::string_view codigo) {
    const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    if (codigo.size() == 2 && cifra(codigo[0]) && cifra(codigo[1])) return {};
    return "debe ser el código de una desmotadora, de dos cifras (00 cuando no viene de otra)";
}

bool Entregas::NumeroTomado(const std::string& centro, const std::string& numero) {
    ado::Connection* c = Conexion();
    if (!c) throw vb::ErrorVB(91, "NumeroTomado", "Variable de objeto o bloque With no establecido");
    ado::Recordset rs;
    rs.Open(SqlEntregaDeCentroYNumero, *c, ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(centro), vb::Variant(numero)});
    const bool tomado = !rs.Eof();
    numeroLibre_ = tomado ? NumeroLibre{} : NumeroLibre{centro, numero, c, c->MarcaEscritura()};
    return tomado;
}

namespace {

// The growers of delivery `id` as messages name them: "GARCIA, JUAN (11111111H)", several joined by
// "; ", in the order they were stored; `primero` gets the first one's Id.
std::string CultivadoresDe(ado::Connection& c, const vb::Variant& id, double* primero = nullptr) {
    std::string cultivadores;
    ado::Recordset g;
    g.Open(
        "SELECT T.Cif_Nif, T.Primer_Apellido_Razon_Social, T.Nombre, C.Id_Tercero_Cultivador, "
        "T.Segundo_Apellido FROM Cultivadores_Entrega AS C INNER JOIN Terceros AS T ON T.Id = "
        "C.Id_Tercero_Cultivador WHERE C.Id_Entrega = ? ORDER BY C.Id",
        c, ado::adOpenStatic, ado::adLockReadOnly, {id});
    for (; !g.Eof(); g.MoveNext()) {
        // Named whole, both surnames, as the grower's own window shows it: two growers may share a
        // first surname and a name.
        std::string nombre = vb::Trim(vb::Texto(g.Fields(1).Value()));
        if (const std::string s = vb::Trim(vb::Texto(g.Fields(4).Value())); !s.empty()) nombre += " " + s;
        if (const std::string n = vb::Trim(vb::Texto(g.Fields(2).Value())); !n.empty()) nombre += ", " + n;
        if (primero && cultivadores.empty() && vb::IsNumeric(g.Fields(3).Value()))
            *primero = vb::CDbl(g.Fields(3).Value());
        cultivadores +=
            (cultivadores.empty() ? "" : "; ") + nombre + " (" + vb::Texto(g.Fields(0).Value()) + ")";
    }
    return cultivadores;
}

}  // namespace

std::string Entregas::TenedorDelNumero(const std::string& centro, const std::string& numero) {
    ado::Connection* c = Conexion();
    if (!c) throw vb::ErrorVB(91, "TenedorDelNumero", "Variable de objeto o bloque With no establecido");
    const auto hay = [](const vb::Variant& v) { return !v.esNull() && !v.esEmpty(); };
    ado::Recordset rs;
    rs.Open(
        "SELECT E.Id, E.Fecha_Recepcion, E.Peso_Neto, (SELECT Codigo_Factoria FROM "
        "Configuracion_VEXA_Desmotadora) FROM Entregas AS E WHERE E.Codigo_Centro_Recepcion = ? AND "
        "E.Numero_Entrega = ?",
        *c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(centro), vb::Variant(numero)});
    if (rs.Eof()) return {};
    const vb::Variant id = rs.Fields(0).Value(), dia = rs.Fields(1).Value(), neto = rs.Fields(2).Value();
    const vb::Variant factoria = rs.Fields(3).Value();
    const std::string cultivadores = CultivadoresDe(*c, id);
    // A row an older build stored may lack its day or weights.
    return "Ese número ya lo tiene el documento de control " + (hay(factoria) ? vb::Texto(factoria) : "") +
           centro + NumeroEntregaCorto(numero) +
           (hay(dia) && vb::IsDate(dia)
                ? " del " + vb::Format(vb::Variant(vb::DateValue(vb::CDate(dia))), "dd/mm/yyyy")
                : std::string()) +
           (hay(neto) && vb::IsNumeric(neto) ? ", de " + vb::Format(neto, "###,##0") + " kilos netos"
                                             : std::string()) +
           (cultivadores.empty() ? std::string() : ", del cultivador " + cultivadores) + ".";
}

std::optional<vb::Fecha> Entregas::DiaDelNumero(const std::string& centro, const std::string& numero) {
    ado::Connection* c = Conexion();
    if (!c) throw vb::ErrorVB(91, "DiaDelNumero", "Variable de objeto o bloque With no establecido");
    ado::Recordset rs;
    rs.Open("SELECT Fecha_Recepcion FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND Numero_Entrega = ?",
            *c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(centro), vb::Variant(numero)});
    if (rs.Eof()) return std::nullopt;
    const vb::Variant v = rs.Fields(0).Value();
    if (v.esNull() || v.esEmpty() || !vb::IsDate(v)) return std::nullopt;
    return vb::DateValue(vb::CDate(v));
}

void Entregas::ComprobarDuplicado(ado::Connection& c) {
    // A new delivery is asked its kind, gin of origin and annulment as a change to them is.
    ComprobarClase(vb::Variant(), vb::Variant(), vb::Variant(), "Añadir");
    const vb::Variant centro = ObtenerValorCampo("Codigo_Centro_Recepcion");
    const vb::Variant numero = ObtenerValorCampo("Numero_Entrega");
    if (centro.esNull() || centro.esEmpty() || numero.esNull() || numero.esEmpty()) return;
    // Found free under this same lock with nothing written since: it still is.
    const NumeroLibre libre = std::exchange(numeroLibre_, {});
    if (libre.conexion == &c && libre.marca.first != 0 && libre.marca == c.MarcaEscritura() &&
        libre.centro == vb::Texto(centro) && libre.numero == vb::Texto(numero))
        return;
    ado::Recordset rs;
    rs.Open(SqlEntregaDeCentroYNumero, c, ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(vb::Texto(centro)), vb::Variant(vb::Texto(numero))});
    if (!rs.Eof()) throw vb::ErrorVB(ErrorFilaDuplicada, "Añadir", TextoEntregaRepetida);
}

namespace {

// The other delivery (named whole, the first when several) bearing quality document number
// `numero`, through its index.
std::string EntregaConDocumentoCalidad(ado::Connection& c, std::int32_t numero, double id) {
    ado::Recordset rs;
    rs.Open(
        "SELECT Codigo_Centro_Recepcion, Numero_Entrega, (SELECT Codigo_Factoria FROM "
        "Configuracion_VEXA_Desmotadora) FROM Entregas WHERE Numero_Documento_Calidad = ? AND Id <> ? ORDER "
        "BY Codigo_Centro_Recepcion, Numero_Entrega LIMIT 1",
        c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(numero), vb::Variant(id)});
    if (rs.Eof()) return {};
    const auto texto = [&rs](int i) {
        const vb::Variant v = rs.Fields(i).Value();
        return v.esNull() || v.esEmpty() ? std::string() : vb::Texto(v);
    };
    return NombreEntrega(texto(2), texto(0), texto(1));
}

std::int32_t NumeroDocumentoCalidadDe(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() || !vb::IsNumeric(v) ? 0 : vb::CLng(v);
}

// The loads of `centro` numbered after `numero`, in their order, through the centre and number index:
// each named as its control document with its Anexo 2, and the deliveries package that carried it (0:
// none).
struct CargaPosterior {
    std::string documento;
    long anexo = 0;
    long paquete = 0;
    bool orvania = false;  // the authority's deliveries package brought it
};
std::vector<CargaPosterior> CargasPosteriores(ado::Connection& c, const std::string& factoria,
                                              const std::string& centro, const vb::Variant& numero) {
    std::vector<CargaPosterior> cargas;
    ado::Recordset rs;
    rs.Open(
        "SELECT Numero_Entrega, Numero_Documento_Calidad, Numero_Paquete, Importada_Orvania FROM Entregas "
        "WHERE Codigo_Centro_Recepcion = ? AND Numero_Entrega > ? ORDER BY Numero_Entrega",
        c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(centro), numero});
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto valor = [&rs](int i) { return rs.Fields(i).Value(); };
        CargaPosterior& carga = cargas.emplace_back();
        carga.documento = factoria + centro + NumeroEntregaCorto(vb::Texto(valor(0)));
        carga.anexo = vb::IsNumeric(valor(1)) ? vb::CLng(valor(1)) : 0;
        carga.paquete = vb::IsNumeric(valor(2)) && vb::CDbl(valor(2)) != 0 ? vb::CLng(valor(2)) : 0;
        carga.orvania = vb::IsNumeric(valor(3)) && vb::CDbl(valor(3)) != 0;
    }
    return cargas;
}

// The last deliveries package made (type 01); 0 when none.
long UltimoPaqueteEntregas(ado::Connection& c) {
    ado::Recordset rs;
    rs.Open("SELECT Numero_Paquete FROM Paquetes WHERE Tipo_Paquete = ?", c, ado::adOpenStatic,
            ado::adLockReadOnly, {vb::Variant(std::string("01"))});
    return !rs.Eof() && vb::IsNumeric(rs.Fields(0).Value()) ? vb::CLng(rs.Fields(0).Value()) : 0;
}

// What keeps loads from being moved to other numbers by the program: the first the authority issued,
// named; whether any went in a deliveries package; and, when every such one went in the last package
// made, that package (undone, it frees them), else 0.
struct PosterioresEnPaquetes {
    std::string orvania;
    bool enviadas = false;
    long deshacible = 0;
};
PosterioresEnPaquetes ResumirPosteriores(ado::Connection& c, const std::vector<CargaPosterior>& cargas) {
    PosterioresEnPaquetes r;
    std::vector<long> paquetes;
    for (const CargaPosterior& carga : cargas) {
        if (carga.orvania && r.orvania.empty()) r.orvania = carga.documento;
        if (carga.paquete != 0) paquetes.push_back(carga.paquete);
    }
    r.enviadas = !paquetes.empty();
    if (r.enviadas &&
        std::all_of(paquetes.begin(), paquetes.end(), [&](long p) { return p == paquetes.front(); }) &&
        UltimoPaqueteEntregas(c) == paquetes.front())
        r.deshacible = paquetes.front();
    return r;
}

// Who alone can give a load the authority issued another number.
std::string SoloOrvaniaRenumera(const std::string& entrega) {
    return "La entrega " + entrega +
           " la emitió la Orvania (llegó en su paquete de entregas): solo la Orvania puede cambiar su "
           "número.";
}

// The package load (its ConfiguracionFijada, under one write lock) in which no load deleted to be typed
// again was left: only AnotarBorrada adds one.
thread_local unsigned long long sinBorradasEn = 0;

// Whether a package load knows that no load deleted to be typed again is kept: read once per load while
// none is. Outside a load, false: the caller looks for the one it takes.
bool SinCargasBorradas(ado::Connection& c) {
    const unsigned long long carga = CargaFijada(c);
    if (carga == 0) return false;
    if (sinBorradasEn == carga) return true;
    ado::Recordset rs;
    rs.Open("SELECT max(Id) FROM Entregas_Borradas", c, ado::adOpenStatic, ado::adLockReadOnly,
            std::vector<vb::Variant>{});
    const bool ninguna = rs.Eof() || rs.Fields(0).Value().esNull();
    sinBorradasEn = ninguna ? carga : 0;
    return ninguna;
}

}  // namespace

std::string Entregas::NegativaDocumentoCalidad(double id) {
    ado::Connection* c = Conexion();
    if (!c)
        throw vb::ErrorVB(91, "NegativaDocumentoCalidad", "Variable de objeto o bloque With no establecido");
    const std::int32_t numero = NumeroDocumentoCalidadDe(ObtenerValorCampo("Numero_Documento_Calidad"));
    if (numero == 0) return {};
    const std::string otra = EntregaConDocumentoCalidad(*c, numero, id);
    // A load that keeps no deleted load keeps no deleted load's paper.
    if (otra.empty()) return SinCargasBorradas(*c) ? std::string() : NegativaDocumentoCalidadDeBorrada();
    return "El Nº Documento Calidad (Anexo 2) " + vb::Format(vb::Variant(numero), "000000") +
           " ya es el de la entrega " + otra + ", y cada documento de calidad es de una sola entrega.";
}

std::int32_t DocumentoCalidadLibre(ado::Connection& c, std::int32_t desde) {
    // The paper of a load deleted to be typed again is that load's: not free either.
    const auto deBorrada = [&](std::int32_t n) {
        ado::Recordset rs;
        rs.Open("SELECT Id FROM Entregas_Borradas WHERE Numero_Documento_Calidad = ?", c, ado::adOpenStatic,
                ado::adLockReadOnly, {vb::Variant(n)});
        return !rs.Eof();
    };
    std::int32_t numero = std::max<std::int32_t>(desde, 1);
    while (!EntregaConDocumentoCalidad(c, numero, 0).empty() || deBorrada(numero)) ++numero;
    return numero;
}

std::int32_t Entregas::DocumentoCalidadLibre(std::int32_t desde) {
    ado::Connection* c = Conexion();
    if (!c) throw vb::ErrorVB(91, "DocumentoCalidadLibre", "Variable de objeto o bloque With no establecido");
    return vexadat::DocumentoCalidadLibre(*c, desde);
}

void Entregas::ComprobarClase(const vb::Variant& tipoAntes, const vb::Variant& origenAntes,
                              const vb::Variant& anuladaAntes, const char* fuente) {
    const auto texto = [](const vb::Variant& v) {
        return v.esNull() || v.esEmpty() ? std::string() : vb::Texto(v);
    };
    // Only what is given or changed is asked: a row an older build stored keeps what it has.
    const std::string tipo = texto(ObtenerValorCampo("Tipo_Entrega"));
    if (tipo != texto(tipoAntes))
        if (const std::string motivo = TipoEntregaNoValido(tipo); !motivo.empty())
            throw vb::ErrorVB(ErrorValidacion, fuente, "Tipo Entrega no válido: " + motivo + ".");
    const std::string origen = texto(ObtenerValorCampo("Codigo_Desmotadora_Origen"));
    if (!origen.empty() && origen != texto(origenAntes))
        if (const std::string motivo = DesmotadoraOrigenNoValida(origen); !motivo.empty())
            throw vb::ErrorVB(ErrorValidacion, fuente,
                              "Código Desmotadora Origen no válido: " + motivo + ".");
    // The annulment is a flag: a letter or a figure other than the flag's two values is no answer.
    const vb::Variant anulada = ObtenerValorCampo("Boleta_Anulada");
    const auto flag = [](const vb::Variant& v) {
        return v.esNull() || v.esEmpty() || v.esBooleano() ||
               (v.esNumero() && (v.numero() == 0 || v.numero() == -1 || v.numero() == 1));
    };
    if (!flag(anulada) && texto(anulada) != texto(anuladaAntes))
        throw vb::ErrorVB(ErrorValidacion, fuente, "Boleta Anulada no válida: debe ser S o N.");
}

void Entregas::ComprobarCambio(ado::Connection&, ado::Recordset& fila) {
    ComprobarClase(fila.Fields("Tipo_Entrega").Value(), fila.Fields("Codigo_Desmotadora_Origen").Value(),
                   fila.Fields("Boleta_Anulada").Value(), "Actualizar");
}

void Entregas::ComprobarOtrasFilas(ado::Connection& c, bool nueva) {
    double id = 0;
    if (!nueva) {
        id = vb::CDbl(ObtenerValorCampo("Id"));
        // The number the row already bears is not asked about again.
        ado::Recordset rs;
        rs.Open("SELECT Numero_Documento_Calidad FROM Entregas WHERE Id = ?", c, ado::adOpenStatic,
                ado::adLockReadOnly, {vb::Variant(id)});
        if (!rs.Eof() && NumeroDocumentoCalidadDe(rs.Fields(0).Value()) ==
                             NumeroDocumentoCalidadDe(ObtenerValorCampo("Numero_Documento_Calidad")))
            return;
    }
    if (const std::string negativa = NegativaDocumentoCalidad(id); !negativa.empty())
        throw vb::ErrorVB(ErrorDocumentoCalidadRepetido, nueva ? "Añadir" : "Actualizar", negativa);
    if (!nueva) return;
    // A load deleted to be typed again is stored again, under the insert's lock: by its quality
    // document, or, having none, by its day and its kilos. The first of them by number goes.
    const std::int32_t anexo = NumeroDocumentoCalidadDe(ObtenerValorCampo("Numero_Documento_Calidad"));
    const vb::Variant centro = ObtenerValorCampo("Codigo_Centro_Recepcion");
    if (centro.esNull() || centro.esEmpty() || SinCargasBorradas(c)) return;
    // Looked for by a statement the connection keeps prepared, as most stored loads were never
    // deleted: only the one found is deleted, by its Id.
    const auto quitar = [&c](const char* sql, std::vector<vb::Variant> parametros) {
        ado::Recordset rs;
        rs.Open(sql, c, ado::adOpenStatic, ado::adLockReadOnly, std::move(parametros));
        if (rs.Eof()) return;
        const vb::Variant id = rs.Fields(0).Value();
        rs.Close();
        c.Execute("DELETE FROM Entregas_Borradas WHERE Id = ?", {id});
    };
    if (anexo != 0) {
        quitar(
            "SELECT Id FROM Entregas_Borradas WHERE Numero_Documento_Calidad = ? AND Codigo_Centro_Recepcion "
            "= ? AND Fecha_Descarte IS NULL ORDER BY Numero_Entrega LIMIT 1",
            {vb::Variant(anexo), vb::Variant(vb::Texto(centro))});
        return;
    }
    const vb::Variant dia = ObtenerValorCampo("Fecha_Recepcion"), neto = ObtenerValorCampo("Peso_Neto");
    if (dia.esNull() || dia.esEmpty() || !vb::IsDate(dia) || !vb::IsNumeric(neto)) return;
    quitar(
        "SELECT Id FROM Entregas_Borradas WHERE Codigo_Centro_Recepcion = ? AND Fecha_Recepcion = ? AND "
        "(Numero_Documento_Calidad = 0 OR Numero_Documento_Calidad IS NULL) AND Peso_Neto = ? AND "
        "Fecha_Descarte IS NULL ORDER BY "
        "Numero_Entrega LIMIT 1",
        {vb::Variant(vb::Texto(centro)), vb::Variant(vb::DateValue(vb::CDate(dia))),
         vb::Variant(vb::CDbl(neto))});
}

void Entregas::AnotarBorrada(double id) {
    ado::Connection* c = Conexion();
    if (!c) throw vb::ErrorVB(91, "AnotarBorrada", "Variable de objeto o bloque With no establecido");
    sinBorradasEn = 0;
    ado::Recordset rs;
    rs.Open(
        "SELECT Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion, Numero_Documento_Calidad, "
        "Peso_Bruto, Peso_Neto FROM Entregas WHERE Id = ?",
        *c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(id)});
    if (rs.Eof()) return;
    std::vector<vb::Variant> fila;
    for (int i = 0; i < 6; ++i) fila.push_back(rs.Fields(i).Value());
    rs.Close();
    if (vb::IsDate(fila[2])) fila[2] = vb::Variant(vb::DateValue(vb::CDate(fila[2])));
    double cultivador = 0;
    const std::string cultivadores = CultivadoresDe(*c, vb::Variant(id), &cultivador);
    // Ids as the record classes give them: under this write lock, above the highest stored.
    double nuevo = CalculaRowId();
    ado::Recordset mayor;
    mayor.Open("SELECT max(Id) FROM Entregas_Borradas", *c, ado::adOpenStatic, ado::adLockReadOnly);
    if (!mayor.Eof() && vb::IsNumeric(mayor.Fields(0).Value()))
        nuevo = std::max(nuevo, std::floor(vb::CDbl(mayor.Fields(0).Value())) + 1);
    mayor.Close();
    c->Execute(
        "INSERT INTO Entregas_Borradas (Id, Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion, "
        "Id_Tercero_Cultivador, Cultivador, Numero_Documento_Calidad, Peso_Bruto, Peso_Neto, Usuario, "
        "Fecha_Alta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {vb::Variant(nuevo), fila[0], fila[1], fila[2], vb::Variant(cultivador),
         vb::Variant(vb::Left(cultivadores, 250)), vb::Variant(NumeroDocumentoCalidadDe(fila[3])), fila[4],
         fila[5], vb::Variant(static_cast<std::int32_t>(UsuarioClase())), vb::Variant(vb::Now())});
    // Its growers' declarations without aid application stay with it, marked by the note: typed again,
    // it keeps their order and is no grower's first delivery.
    c->Execute("UPDATE Cultivadores_Sin_Solicitud SET Id_Entrega = ? WHERE Id_Entrega = ?",
               {vb::Variant(-nuevo), vb::Variant(id)});
}

std::vector<CargaBorrada> Entregas::BorradasPorDarDeAlta(const std::string& centro, vb::Fecha desde) {
    ado::Connection* c = Conexion();
    if (!c) throw vb::ErrorVB(91, "BorradasPorDarDeAlta", "Variable de objeto o bloque With no establecido");
    const auto hay = [](const vb::Variant& v) { return !v.esNull() && !v.esEmpty(); };
    std::vector<CargaBorrada> borradas;
    ado::Recordset rs;
    rs.Open(
        "SELECT B.Numero_Entrega, B.Fecha_Recepcion, B.Cultivador, B.Peso_Neto, B.Numero_Documento_Calidad, "
        "(SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora) FROM Entregas_Borradas AS B WHERE "
        "B.Codigo_Centro_Recepcion = ? AND B.Fecha_Recepcion >= ? AND B.Fecha_Descarte IS NULL ORDER BY "
        "B.Fecha_Recepcion, B.Numero_Entrega",
        *c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(centro), vb::Variant(vb::DateValue(desde))});
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto valor = [&rs](int i) { return rs.Fields(i).Value(); };
        CargaBorrada b;
        b.entrega = (hay(valor(5)) ? vb::Texto(valor(5)) : std::string()) + centro +
                    (hay(valor(0)) ? NumeroEntregaCorto(vb::Texto(valor(0))) : std::string());
        if (hay(valor(1)) && vb::IsDate(valor(1))) b.dia = vb::DateValue(vb::CDate(valor(1)));
        if (hay(valor(2))) b.cultivador = vb::Texto(valor(2));
        b.neto = vb::IsNumeric(valor(3)) ? vb::CLng(valor(3)) : 0;
        b.anexo = NumeroDocumentoCalidadDe(valor(4));
        borradas.push_back(std::move(b));
    }
    return borradas;
}

std::int32_t Entregas::DocumentoCalidadDeBorrada(const std::string& centro, double idCultivador,
                                                 vb::Fecha dia) {
    ado::Connection* c = Conexion();
    if (!c)
        throw vb::ErrorVB(91, "DocumentoCalidadDeBorrada", "Variable de objeto o bloque With no establecido");
    if (idCultivador == 0) return 0;
    ado::Recordset rs;
    rs.Open(
        "SELECT Numero_Documento_Calidad FROM Entregas_Borradas WHERE Codigo_Centro_Recepcion = ? AND "
        "Id_Tercero_Cultivador = ? AND Fecha_Recepcion = ? AND Numero_Documento_Calidad <> 0 AND "
        "Fecha_Descarte IS NULL ORDER BY Numero_Entrega LIMIT 1",
        *c, ado::adOpenStatic, ado::adLockReadOnly,
        {vb::Variant(centro), vb::Variant(idCultivador), vb::Variant(vb::DateValue(dia))});
    return rs.Eof() ? 0 : NumeroDocumentoCalidadDe(rs.Fields(0).Value());
}

AsientoEntrega Entregas::LeerAsiento(double id) {
    const char* fuente = "LeerAsiento";
    ado::Connection* c = Conexion();
    if (!c) throw vb::ErrorVB(91, fuente, "Variable de objeto o bloque With no establecido");
    AsientoEntrega a;
    const auto fecha = [](const vb::Variant& v) { return vb::DateValue(vb::CDate(v)); };
    ado::Recordset rs;
    rs.Open(
        "SELECT E.Codigo_Centro_Recepcion, E.Numero_Entrega, E.Fecha_Recepcion, E.Peso_Neto, "
        "E.Id_Relacion_Entrada, R.Numero_Relacion, R.Fecha_Relacion FROM Entregas AS E LEFT JOIN "
        "Relacion_De_Entradas AS R ON R.Id = E.Id_Relacion_Entrada WHERE E.Id = ?",
        *c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(id)});
    if (rs.Eof()) return a;
    const auto valor = [&rs](int i) { return rs.Fields(i).Value(); };
    const auto hay = [](const vb::Variant& v) { return !v.esNull() && !v.esEmpty(); };
    const std::string centro = hay(valor(0)) ? vb::Texto(valor(0)) : std::string();
    a.Entrega = centro + (hay(valor(1)) ? NumeroEntregaCorto(vb::Texto(valor(1))) : std::string());
    if (hay(valor(2))) a.Fecha = fecha(valor(2));
    a.PesoNeto = vb::IsNumeric(valor(3)) ? vb::CDbl(valor(3)) : 0;
    a.EnHojaRegistro = vb::IsNumeric(valor(4)) && vb::CDbl(valor(4)) != 0;
    if (a.EnHojaRegistro && hay(valor(5))) a.HojaRegistro = vb::Texto(valor(5));
    // The raw-cotton book posts every movement of its sheet's date, the register sheet's entry among
    // them; that entry carries the deliveries of the gin's own centre.
    if (a.EnHojaRegistro && centro == "00" && hay(valor(6))) {
        ado::Recordset libro;
        libro.Open("SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha = ?", *c,
                   ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(fecha(valor(6)))});
        if (!libro.Eof() && hay(libro.Fields(0).Value())) a.HojaLibro = vb::Texto(libro.Fields(0).Value());
    }
    ado::Recordset cierre;
    cierre.Open("SELECT max(Fecha_Cierre) FROM Cierre_del_Dia", *c, ado::adOpenStatic, ado::adLockReadOnly);
    if (!cierre.Eof() && hay(cierre.Fields(0).Value()) && hay(valor(2))) {
        a.UltimoCierre = fecha(cierre.Fields(0).Value());
        a.DiaCerrado = a.Fecha <= a.UltimoCierre;
    }
    // The later ones of its centre, which a deletion from the middle has moved back, booked or not.
    const std::vector<CargaPosterior> siguientes =
        CargasPosteriores(*c, LeerConfiguracionReglas(*c).factoria, centro, valor(1));
    for (const CargaPosterior& carga : siguientes) a.Siguientes.emplace_back(carga.documento, carga.anexo);
    const PosterioresEnPaquetes p = ResumirPosteriores(*c, siguientes);
    a.PaqueteSiguientes = p.deshacible;
    if (!p.orvania.empty())
        a.SiguientesSoloOrvania = SoloOrvaniaRenumera(p.orvania);
    else if (p.enviadas && p.deshacible == 0)
        a.SiguientesSoloOrvania = "Alguna de las entregas de la " +
                                  RangoEntregas(a.Siguientes.front().first, a.Siguientes.back().first).first +
                                  " a la " + a.Siguientes.back().first +
                                  ", que la siguen en la numeración de su centro, ya se envió a la Orvania "
                                  "en un paquete de entregas "
                                  "que no es el último: solo la Orvania puede anularla o cambiar su número.";
    if (!a.Asentada()) return a;
    // What the way out names, read by index: the centre's last sheet, the book sheets from its day on,
    // the closes from its day on that were sent.
    a.Centro = centro;
    const auto primero = [&](const std::string& sql, const std::vector<vb::Variant>& parametros) {
        ado::Recordset rs;
        rs.Open(sql, *c, ado::adOpenStatic, ado::adLockReadOnly, parametros);
        return rs.Eof() || !hay(rs.Fields(0).Value()) ? std::string() : vb::Texto(rs.Fields(0).Value());
    };
    if (a.EnHojaRegistro) {
        // The register is one run of sheets for every centre, stored under the gin's own.
        a.UltimaHojaRegistro = primero(
            "SELECT max(Numero_Relacion) FROM Relacion_De_Entradas WHERE Codigo_Centro_Recepcion = '00'", {});
        a.PrimeraHojaLibro = primero(
            "SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha = (SELECT min(Fecha) FROM "
            "Libro_Contabilidad_Algodon WHERE Fecha >= ?)",
            {vb::Variant(a.Fecha)});
        if (!a.PrimeraHojaLibro.empty())
            a.UltimaHojaLibro = primero(
                "SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha = (SELECT max(Fecha) FROM "
                "Libro_Contabilidad_Algodon)",
                {});
    }
    a.PorVolver = ActosCargasPorVolver(CargasPorVolver(*c));
    if (a.DiaCerrado)
        a.CierreEnviado = primero(
                              "SELECT count(*) FROM Cierre_del_Dia WHERE Fecha_Cierre >= ? AND "
                              "Numero_Paquete_SSCC <> 0",
                              {vb::Variant(a.Fecha)}) != "0";
    return a;
}

namespace {

// What the day alone says of a delivery (today, the campaign's season), the delivery named as messages
// name it: the part of its room on the sheets that needs no book.
CabidaEntrega CabidaDelDia(const ConfiguracionReglas& configuracion, const std::string& centro,
                           const std::string& numero, vb::Fecha fecha) {
    CabidaEntrega r;
    r.Fecha = vb::DateValue(fecha);
    r.Hoy = vb::DateValue(vb::Now());
    r.Futura = r.Fecha > r.Hoy;
    r.Campana = configuracion.campana;
    // A gin without a campaign (a database being set up) has no season to hold a delivery to.
    if (r.Campana > 0) {
        const TemporadaRecepcion t = TemporadaDeRecepcion(r.Campana);
        r.InicioCampana = t.desde;
        r.FinCampana = t.hasta;
        r.FueraDeCampana = r.Fecha < t.desde || r.Fecha > t.hasta;
    }
    r.Entrega = configuracion.factoria + centro + NumeroEntregaCorto(numero);
    return r;
}

}  // namespace

namespace {

// The loads of `r`'s centre deleted to be typed again of a day before its own (but the one bearing its
// quality document `anexo`) come back before it, each after the last load of its day or an earlier one,
// the loads from there on moved on whole to make room; its number and the later loads' move are then
// those of the centre as those acts leave it. The later loads the moves reach decide, as its own, whether
// only the authority can renumber them. Reads the centre's loads from the first such place on, by index.
void AnterioresPorVolver(ado::Connection& c, const std::string& factoria, const std::string& centro,
                         std::int32_t anexo, CabidaEntrega& r) {
    std::vector<CargaBorrada> antes;
    for (const CargaPorVolver& p : CargasPorVolver(c, vb::DateAdd("d", -1, r.Fecha)))
        if (p.centro == centro && p.carga.dia < r.Fecha && (anexo == 0 || p.carga.anexo != anexo))
            antes.push_back(p.carga);
    if (antes.empty()) return;
    const auto hay = [](const vb::Variant& v) { return !v.esNull() && !v.esEmpty(); };
    const auto seis = [](long n) { return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "000000"); };
    const auto nombre = [&](long n) { return NombreEntrega(factoria, centro, seis(n)); };
    long base = 0;
    {
        ado::Recordset rs;
        rs.Open(
            "SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND Fecha_Recepcion "
            "= (SELECT max(Fecha_Recepcion) FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND "
            "Fecha_Recepcion <= ?)",
            c, ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(centro), vb::Variant(centro), vb::Variant(antes.front().dia)});
        if (!rs.Eof() && hay(rs.Fields(0).Value()))
            base = static_cast<long>(vb::Val(vb::Texto(rs.Fields(0).Value())));
    }
    // The centre from there on, number and day, as each act leaves it.
    std::map<long, vb::Fecha> cargas;
    {
        ado::Recordset rs;
        rs.Open(
            "SELECT Numero_Entrega, Fecha_Recepcion FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND "
            "Numero_Entrega > ? ORDER BY Numero_Entrega",
            c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(centro), vb::Variant(seis(base))});
        for (; !rs.Eof(); rs.MoveNext())
            if (hay(rs.Fields(1).Value()))
                cargas[static_cast<long>(vb::Val(vb::Texto(rs.Fields(0).Value())))] =
                    vb::DateValue(vb::CDate(rs.Fields(1).Value()));
    }
    const auto tras = [&](vb::Fecha d) {
        long u = base;
        for (const auto& [n, f] : cargas)
            if (!(f > d)) u = n;
        return u + 1;
    };
    const auto correr = [&](long desde) {
        std::map<long, vb::Fecha> movidas;
        for (const auto& [n, f] : cargas) movidas[n >= desde ? n + 1 : n] = f;
        cargas = std::move(movidas);
    };
    using T = ActoSalida::Tipo;
    std::vector<ActoSalida>& actos = r.AntesDeElla;
    long siguiente = -1;  // where the open act's next load would go
    bool conMovida = false;
    for (const CargaBorrada& b : antes) {
        const long sitio = tras(b.dia);
        const bool ocupado = cargas.count(sitio) != 0;
        const bool seguida = sitio == siguiente && (!ocupado || conMovida);
        if (!seguida) {
            if (ocupado) {
                ActoSalida m{T::MoverEntregas};
                m.centro = centro;
                m.dia = b.dia;
                m.paso = 0;
                std::tie(m.entrega, m.entregaHasta) =
                    NombresRangoEntregas(factoria, centro, seis(sitio), seis(cargas.rbegin()->first));
                actos.push_back(std::move(m));
            }
            conMovida = ocupado;
            ActoSalida a{T::AltaEntregasBorradas};
            a.centro = centro;
            a.dia = b.dia;
            a.entrega = b.entrega;
            actos.push_back(std::move(a));
        }
        if (ocupado) {
            actos[actos.size() - 2].paso += 1;
            correr(sitio);
        }
        ActoSalida& alta = actos.back();
        alta.yaBorradas.push_back(b);
        alta.entregaHasta = b.entrega;
        cargas[sitio] = b.dia;
        siguiente = sitio + 1;
    }
    // Its own number and the loads after it, as those acts leave the centre.
    const long suyo = tras(r.Fecha);
    r.NumeroQueToca = nombre(suyo);
    const auto despues = cargas.lower_bound(suyo);
    if (despues != cargas.end())
        std::tie(r.PosteriorDesde, r.PosteriorHasta) =
            NombresRangoEntregas(factoria, centro, seis(despues->first), seis(cargas.rbegin()->first));
    const std::vector<CargaPosterior> movidas =
        CargasPosteriores(c, factoria, centro, vb::Variant(seis(base)));
    const PosterioresEnPaquetes p = ResumirPosteriores(c, movidas);
    r.PosterioresEnviadas = p.enviadas;
    r.PaqueteDeshacible = p.deshacible;
    r.PosteriorDeLaOrvania = p.orvania;
}

}  // namespace

CabidaEntrega Entregas::LeerCabida(const std::string& centro, const std::string& numero, vb::Fecha fecha,
                                   std::int32_t anexo) {
    const char* fuente = "LeerCabida";
    ado::Connection* c = Conexion();
    if (!c) throw vb::ErrorVB(91, fuente, "Variable de objeto o bloque With no establecido");
    const auto hay = [](const vb::Variant& v) { return !v.esNull() && !v.esEmpty(); };
    const auto dia = [](const vb::Variant& v) { return vb::DateValue(vb::CDate(v)); };
    const auto leer = [&](const std::string& sql, std::vector<vb::Variant> parametros, auto&& fila) {
        ado::Recordset rs;
        rs.Open(sql, *c, ado::adOpenStatic, ado::adLockReadOnly, std::move(parametros));
        if (!rs.Eof()) fila(rs);
    };
    const ConfiguracionReglas configuracion = LeerConfiguracionReglas(*c);
    CabidaEntrega r = CabidaDelDia(configuracion, centro, numero, fecha);
    // What its books and the centre's neighbours by number say, in one statement kept prepared, each
    // of its reads one index entry: the latest close, the last raw-cotton book sheet and register
    // sheet, and the centre's deliveries just before and just after the number with their days, each
    // neighbour's row reached by the row number its one centre and number entry holds. The one just
    // before must be the number before it and may not be of a later day, nor the one just after of an
    // earlier day.
    struct Vecina {
        std::string numero;
        std::optional<vb::Fecha> fecha;
    };
    vb::Variant cierre, libro, relacion;
    Vecina anterior, siguiente;
    leer(
        "SELECT (SELECT max(Fecha_Cierre) FROM Cierre_del_Dia), "
        "(SELECT max(Fecha) FROM Libro_Contabilidad_Algodon), "
        "(SELECT max(Fecha_Relacion) FROM Relacion_De_Entradas), "
        "A.Numero_Entrega, A.Fecha_Recepcion, S.Numero_Entrega, S.Fecha_Recepcion FROM (SELECT 1) "
        "LEFT JOIN Entregas AS A ON A.rowid = (SELECT rowid FROM Entregas WHERE Codigo_Centro_Recepcion = ? "
        "AND Numero_Entrega < ? ORDER BY Numero_Entrega DESC LIMIT 1) "
        "LEFT JOIN Entregas AS S ON S.rowid = (SELECT rowid FROM Entregas WHERE Codigo_Centro_Recepcion = ? "
        "AND Numero_Entrega > ? ORDER BY Numero_Entrega LIMIT 1)",
        {vb::Variant(centro), vb::Variant(numero), vb::Variant(centro), vb::Variant(numero)},
        [&](ado::Recordset& rs) {
            const auto valor = [&rs](int i) { return rs.Fields(i).Value(); };
            cierre = valor(0);
            libro = valor(1);
            relacion = valor(2);
            for (auto [v, i] : {std::pair{&anterior, 3}, std::pair{&siguiente, 5}}) {
                if (!hay(valor(i))) continue;
                v->numero = vb::Texto(valor(i));
                if (hay(valor(i + 1))) v->fecha = dia(valor(i + 1));
            }
        });
    const std::string& factoria = configuracion.factoria;
    const auto nombre = [&](const std::string& n) { return factoria + centro + NumeroEntregaCorto(n); };
    const vb::Variant desde(r.Fecha);
    if (hay(cierre) && dia(cierre) >= r.Fecha) r.Cierre = dia(cierre);
    if (r.Cierre)
        leer("SELECT Id FROM Cierre_del_Dia WHERE Fecha_Cierre >= ? AND Numero_Paquete_SSCC <> 0", {desde},
             [&](ado::Recordset&) { r.Enviado = true; });
    if (hay(libro) && dia(libro) >= r.Fecha) {
        r.FechaHojaLibro = dia(libro);
        r.HojaLibro = "?";
        leer("SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha = ?", {libro},
             [&](ado::Recordset& hoja) {
                 if (hay(hoja.Fields(0).Value())) r.HojaLibro = vb::Texto(hoja.Fields(0).Value());
             });
    }
    r.HojasRegistroDesde = hay(relacion) && dia(relacion) >= r.Fecha;
    r.NumeroNulo = vb::Val(numero) < 1;
    if (r.NumeroNulo) return r;
    const auto seis = [](double n) { return vb::Format(vb::Variant(n), "000000"); };
    const double propio = vb::Val(numero), previo = anterior.numero.empty() ? 0 : vb::Val(anterior.numero);
    if (propio > previo + 1) {
        std::tie(r.FaltaDesde, r.FaltaHasta) =
            NombresRangoEntregas(factoria, centro, seis(previo + 1), seis(propio - 1));
    }
    if (anterior.fecha && *anterior.fecha > r.Fecha) {
        r.Vecina = nombre(anterior.numero);
        r.FechaVecina = *anterior.fecha;
        r.VecinaAntes = true;
    } else if (siguiente.fecha && *siguiente.fecha < r.Fecha) {
        r.Vecina = nombre(siguiente.numero);
        r.FechaVecina = *siguiente.fecha;
    }
    if (!r.Vecina.empty()) {
        // Out of its run: the number it can take follows the last of its day or an earlier one (the last
        // of the latest such day, one entry of the centre and day index); every delivery numbered from
        // there on is of a later day.
        std::string ultima = seis(0);
        leer(
            "SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND Fecha_Recepcion "
            "= (SELECT max(Fecha_Recepcion) FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND "
            "Fecha_Recepcion <= ?)",
            {vb::Variant(centro), vb::Variant(centro), desde}, [&](ado::Recordset& rs) {
                if (hay(rs.Fields(0).Value())) ultima = vb::Texto(rs.Fields(0).Value());
            });
        r.NumeroQueToca = nombre(seis(vb::Val(ultima) + 1));
        const std::vector<vb::Variant> posteriores{vb::Variant(centro), vb::Variant(ultima)};
        leer(
            "SELECT min(Numero_Entrega), max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = ? "
            "AND Numero_Entrega > ?",
            posteriores, [&](ado::Recordset& rs) {
                if (!hay(rs.Fields(0).Value())) return;
                r.PosteriorDesde = nombre(vb::Texto(rs.Fields(0).Value()));
                r.PosteriorHasta = nombre(vb::Texto(rs.Fields(1).Value()));
            });
        // One sent only in a daily file is freed by undoing its close with the authority's re-opening
        // code, an act of the program the way names; one sent in a deliveries package only by undoing
        // that package, which "Borrar" does for the last one made alone.
        const std::vector<CargaPosterior> cargas =
            CargasPosteriores(*c, factoria, centro, vb::Variant(ultima));
        for (const CargaPosterior& carga : cargas)
            r.AnexosPosteriores.emplace_back(carga.documento, carga.anexo);
        const PosterioresEnPaquetes p = ResumirPosteriores(*c, cargas);
        r.PosterioresEnviadas = p.enviadas;
        r.PaqueteDeshacible = p.deshacible;
        r.PosteriorDeLaOrvania = p.orvania;
    }
    // The loads deleted to be typed again are the ones a centre lacking numbers takes first: those of
    // its day or an earlier one, as numbers follow days.
    const bool hueco = r.ConHueco() && !r.FueraDeCampana && !r.Futura;
    if (!hueco && !r.FueraPorLosLibros()) return r;
    r.Borradas = BorradasPorDarDeAlta(centro, hueco ? vb::Fecha{} : r.Fecha);
    if (hueco) std::erase_if(r.Borradas, [&](const CargaBorrada& b) { return b.dia > r.Fecha; });
    if (anexo != 0)
        if (const auto propia = std::find_if(r.Borradas.begin(), r.Borradas.end(),
                                             [&](const CargaBorrada& b) { return b.anexo == anexo; });
            propia != r.Borradas.end())
            r.Borradas.erase(propia);
    if (!r.FueraPorLosLibros()) return r;
    {
        std::vector<CargaPorVolver> otras = CargasPorVolver(*c);
        if (anexo != 0)
            std::erase_if(
                otras, [&](const CargaPorVolver& p) { return p.centro == centro && p.carga.anexo == anexo; });
        r.PorVolver = ActosCargasPorVolver(otras);
    }
    if (r.FueraDeNumeracion()) AnterioresPorVolver(*c, factoria, centro, anexo, r);
    // The closes the books owe, in a gin that closes its days: days with deliveries, before today, after
    // the last close.
    if (hay(cierre)) r.UltimoCierre = dia(cierre);
    leer("SELECT max(Fecha_Recepcion) FROM Entregas WHERE Fecha_Recepcion < ?", {vb::Variant(r.Hoy)},
         [&](ado::Recordset& rs) {
             if (!hay(rs.Fields(0).Value())) return;
             const vb::Fecha d = dia(rs.Fields(0).Value());
             if (r.UltimoCierre && d > *r.UltimoCierre) r.DiaSinCerrar = d;
         });
    if (r.DiaSinCerrar)
        leer("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia WHERE Fecha_Cierre = ?", {cierre},
             [&](ado::Recordset& rs) {
                 const vb::Variant v = rs.Fields(0).Value();
                 r.AlgunCierreEnviado = vb::IsNumeric(v) && vb::CDbl(v) != 0;
             });
    // The deliveries on no register sheet, through the index of their sheet.
    for (const char* sinHoja : {"Id_Relacion_Entrada = 0", "Id_Relacion_Entrada IS NULL"})
        leer(std::string("SELECT min(Fecha_Recepcion) FROM Entregas WHERE ") + sinHoja, {},
             [&](ado::Recordset& rs) {
                 if (!hay(rs.Fields(0).Value())) return;
                 const vb::Fecha d = dia(rs.Fields(0).Value());
                 if (d < r.Fecha && (!r.PrimerDiaSinHoja || d < *r.PrimerDiaSinHoja)) r.PrimerDiaSinHoja = d;
             });
    // What the books hold from its day on, and nothing before it: the register is one run of sheets
    // for every centre, so the sheets that go are those dated on or after the day, whatever the centre.
    const auto texto = [&](ado::Recordset& rs, int i) {
        return hay(rs.Fields(i).Value()) ? vb::Texto(rs.Fields(i).Value()) : std::string();
    };
    if (r.Cierre)
        leer("SELECT min(Fecha_Cierre) FROM Cierre_del_Dia WHERE Fecha_Cierre >= ?", {desde},
             [&](ado::Recordset& rs) {
                 r.PrimerCierre = hay(rs.Fields(0).Value()) ? dia(rs.Fields(0).Value()) : *r.Cierre;
             });
    if (!r.HojaLibro.empty())
        leer(
            "SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha = (SELECT min(Fecha) FROM "
            "Libro_Contabilidad_Algodon WHERE Fecha >= ?)",
            {desde}, [&](ado::Recordset& rs) { r.PrimeraHojaLibro = texto(rs, 0); });
    if (r.HojasRegistroDesde) {
        leer(
            "SELECT min(Numero_Relacion) FROM Relacion_De_Entradas WHERE Codigo_Centro_Recepcion = '00' AND "
            "Fecha_Relacion = (SELECT min(Fecha_Relacion) FROM Relacion_De_Entradas WHERE Fecha_Relacion >= "
            "?)",
            {desde}, [&](ado::Recordset& rs) { r.PrimeraHojaRegistro = texto(rs, 0); });
        leer("SELECT max(Numero_Relacion) FROM Relacion_De_Entradas WHERE Codigo_Centro_Recepcion = '00'", {},
             [&](ado::Recordset& rs) { r.UltimaHojaRegistro = texto(rs, 0); });
    }
    return r;
}

BajaEntrega Entregas::LeerBaja(double id) {
    const char* fuente = "LeerBaja";
    ado::Connection* c = Conexion();
    if (!c) throw vb::ErrorVB(91, fuente, "Variable de objeto o bloque With no establecido");
    const auto hay = [](const vb::Variant& v) { return !v.esNull() && !v.esEmpty(); };
    const auto dia = [](const vb::Variant& v) { return vb::DateValue(vb::CDate(v)); };
    BajaEntrega b;
    ado::Recordset rs;
    rs.Open(
        "SELECT E.Codigo_Centro_Recepcion, E.Numero_Entrega, E.Fecha_Recepcion, E.Numero_Paquete, "
        "E.Numero_Paquete_SSCC, E.Fecha_Alta, (SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora), "
        "E.Importada_Orvania FROM Entregas AS E WHERE E.Id = ?",
        *c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(id)});
    if (rs.Eof()) return b;
    const auto valor = [&rs](int i) { return rs.Fields(i).Value(); };
    const std::string centro = hay(valor(0)) ? vb::Texto(valor(0)) : std::string();
    const std::string numero = hay(valor(1)) ? vb::Texto(valor(1)) : std::string();
    const std::string factoria = hay(valor(6)) ? vb::Texto(valor(6)) : std::string();
    const auto nombre = [&](const std::string& n) { return factoria + centro + NumeroEntregaCorto(n); };
    b.Entrega = nombre(numero);
    if (hay(valor(2))) b.Fecha = dia(valor(2));
    for (int i : {4, 3})
        if (vb::IsNumeric(valor(i)) && vb::CDbl(valor(i)) != 0) b.Paquete = vb::CLng(valor(i));
    if (vb::IsNumeric(valor(3)) && vb::CDbl(valor(3)) != 0) b.PaqueteEntregas = vb::CLng(valor(3));
    b.PaqueteUltimo = b.PaqueteEntregas != 0 && b.PaqueteEntregas == UltimoPaqueteEntregas(*c);
    b.DeHoy = hay(valor(5)) && dia(valor(5)) == vb::DateValue(vb::Now());
    if (vb::IsNumeric(valor(7))) b.DeLaOrvania = vb::CDbl(valor(7)) != 0;
    b.Asiento = LeerAsiento(id);
    ado::Recordset siguiente;
    siguiente.Open(
        "SELECT Numero_Entrega, Fecha_Recepcion FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND "
        "Numero_Entrega = (SELECT min(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = ? AND "
        "Numero_Entrega > ?)",
        *c, ado::adOpenStatic, ado::adLockReadOnly,
        {vb::Variant(centro), vb::Variant(centro), vb::Variant(numero)});
    if (!siguiente.Eof()) {
        b.Siguiente = nombre(vb::Texto(siguiente.Fields(0).Value()));
        if (hay(siguiente.Fields(1).Value())) b.FechaSiguiente = dia(siguiente.Fields(1).Value());
    }
    return b;
}

std::string Entregas::DiaNoAdmitido(ado::Connection& c, vb::Fecha dia) {
    const CabidaEntrega r =
        CabidaDelDia(LeerConfiguracionReglas(c), vb::Texto(ObtenerValorCampo("Codigo_Centro_Recepcion")),
                     vb::Texto(ObtenerValorCampo("Numero_Entrega")), dia);
    return r.FueraDeCampana || r.Futura ? r.Motivo() : std::string();
}

std::string TextoAltaEnDiaCerrado(vb::Fecha dia) {
    return "No se pueden dar de alta más entregas para el dia " + vb::Format(vb::Variant(dia), "dd/mm/yyyy") +
           ". El día ya está cerrado.";
}

std::string CabidaEntrega::Motivo() const {
    const auto dia = [](vb::Fecha f) { return vb::Format(vb::Variant(f), "dd/mm/yyyy"); };
    const std::string esta = "La entrega " + Entrega + " del " + dia(Fecha);
    if (FueraDeCampana)
        return esta + " no es de la campaña " + std::to_string(Campana) + ", cuya recepción va del " +
               dia(InicioCampana) + " al " + dia(FinCampana) + ".";
    if (Futura)
        return esta + " es de un día posterior a hoy, " + dia(Hoy) +
               ": no puede darse de alta antes de recibirse.";
    if (NumeroNulo)
        return esta +
               " no puede recogerse en ninguna hoja del Libro de Registro de Entradas: su número es el 0, y "
               "los "
               "números de cada centro empiezan en el 1.";
    if (Cierre) return TextoAltaEnDiaCerrado(Fecha);
    if (!HojaLibro.empty())
        return "La última hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar, la " +
               HojaLibro + ", es de fecha " + dia(FechaHojaLibro) +
               ": una entrega de esa fecha o anterior ya no puede recogerse en ninguna hoja del Libro de "
               "Registro de Entradas.";
    if (ConHueco())
        return esta + " no puede recogerse en ninguna hoja del Libro de Registro de Entradas: " +
               (FaltaDesde == FaltaHasta
                    ? "falta antes la entrega " + FaltaDesde
                    : "faltan antes las entregas de la " + FaltaDesde + " a la " + FaltaHasta) +
               ", y las hojas recogen los números de cada centro seguidos desde el 1.";
    if (FueraDeNumeracion())
        return esta + " no puede recogerse en ninguna hoja del Libro de Registro de Entradas: su número va " +
               (VecinaAntes ? "tras el de la entrega " + Vecina + ", que es de un día posterior ("
                            : "antes del de la entrega " + Vecina + ", que es de un día anterior (") +
               dia(FechaVecina) + "), y los números de cada centro siguen el orden de los días.";
    return {};
}

std::string AsientoEntrega::Donde() const {
    std::string donde;
    if (EnHojaRegistro) {
        donde = "está en la hoja " + (HojaRegistro.empty() ? std::string() : HojaRegistro + " ") +
                "del Libro de Registro de Entradas";
        if (!HojaLibro.empty())
            donde += ", que recoge la hoja " + HojaLibro +
                     " del Libro de Contabilidad de Existencias de Algodón Sin Desmotar";
    }
    if (DiaCerrado)
        donde += std::string(donde.empty() ? "es" : " y es") + " del día " +
                 vb::Format(vb::Variant(Fecha), "dd/mm/yyyy") + ", que está cerrado";
    return donde;
}

CaminoSalida CabidaEntrega::Camino() const {
    using T = ActoSalida::Tipo;
    CaminoSalida camino;
    if (!FueraPorLosLibros()) return camino;
    const bool hay = !PosteriorDesde.empty(), varias = hay && PosteriorDesde != PosteriorHasta;
    const std::string orvania =
        "Solo la Orvania puede corregir la numeración del centro: pídale que anule las enviadas o que le "
        "diga con qué número debe darse de alta esta entrega.";
    // What only the authority can renumber is never renumbered: said first, before any act.
    if (!PosteriorDeLaOrvania.empty()) {
        camino.quien =
            "Ninguna acción del programa puede hacerle sitio: la entrega " + PosteriorDeLaOrvania +
            ", de un día posterior, la emitió la Orvania (llegó en su paquete de entregas), y solo "
            "la Orvania puede cambiar su número. " +
            orvania;
        return camino;
    }
    if (PosterioresEnviadas && PaqueteDeshacible == 0) {
        const auto [primera, ultima] = RangoEntregas(PosteriorDesde, PosteriorHasta);
        const std::string rango =
            varias ? "las entregas de la " + ultima + " a la " + primera : "la entrega " + PosteriorDesde;
        camino.quien = "Ninguna acción del programa puede hacerle sitio: de " + rango +
                       ", de días posteriores, alguna ya se envió a la Orvania en un paquete. " + orvania;
        return camino;
    }
    auto& actos = camino.actos;
    const auto acto = [&](T tipo) -> ActoSalida& {
        actos.push_back({tipo});
        actos.back().dia = Fecha;
        return actos.back();
    };
    // The package undone here may have reached the authority already: the program cannot tell.
    if (PaqueteDeshacible != 0) {
        acto(T::DeshacerPaqueteEntregas).paquete = PaqueteDeshacible;
        camino.quien = "Si el paquete de entregas " + std::to_string(PaqueteDeshacible) +
                       " ya se envió a la Orvania, no lo deshaga: ninguna acción del programa puede hacerle "
                       "sitio. " +
                       orvania;
    }
    // Undone from the last down to its day's, and only those: a sheet can only go as the last of its
    // book and while its day is open.
    if (Cierre) {
        ActoSalida& a = acto(T::DeshacerCierres);
        a.dia = PrimerCierre;
        a.hasta = *Cierre;
        a.enviado = Enviado;
    }
    if (!HojaLibro.empty()) {
        ActoSalida& a = acto(T::BorrarHojasAlgodon);
        a.hoja = PrimeraHojaLibro.empty() ? HojaLibro : PrimeraHojaLibro;
        a.hojaHasta = HojaLibro;
    }
    if (!PrimeraHojaRegistro.empty()) {
        ActoSalida& a = acto(T::BorrarHojasRegistro);
        a.hoja = PrimeraHojaRegistro;
        a.hojaHasta = UltimaHojaRegistro;
    }
    // Those of an earlier day first, each in its day's place.
    actos.insert(actos.end(), AntesDeElla.begin(), AntesDeElla.end());
    // The later loads make room whole, moved by the program: past it, and past the loads deleted to be
    // typed again, which go between.
    if (hay) {
        ActoSalida& a = acto(T::MoverEntregas);
        std::tie(a.entrega, a.entregaHasta) = RangoEntregas(PosteriorDesde, PosteriorHasta);
        a.centro = Entrega.substr(2, 2);
        a.paso = 1 + static_cast<long>(Borradas.size());
    }
    acto(T::AltaEntrega).entrega = NumeroQueToca.empty() ? Entrega : NumeroQueToca;
    if (!Borradas.empty()) {
        ActoSalida& a = acto(T::AltaEntregasBorradas);
        a.entrega = Borradas.front().entrega;
        a.entregaHasta = Borradas.back().entrega;
        a.yaBorradas = Borradas;
    }
    // Its own day has a sheet now, so every sheet is made from it on, a day's before the next day's.
    const bool borradas = !HojaLibro.empty() || !PrimeraHojaRegistro.empty();
    ActoSalida& hojas = acto(T::HacerHojasDesde);
    if (PrimerDiaSinHoja) hojas.dia = *PrimerDiaSinHoja;
    hojas.libros = {"Libro de Registro de Entradas",
                    "Libro de Contabilidad de Existencias de Algodón Sin Desmotar"};
    hojas.siBorrada = borradas;
    if (Cierre) {
        ActoSalida& a = acto(T::CerrarElDia);
        a.hasta = *Cierre;
        a.enviado = Enviado;
    } else if (DiaSinCerrar && !(*DiaSinCerrar < Fecha)) {
        // Closes a way already begun undid (another workstation came between): still owed.
        ActoSalida& a = acto(T::CerrarElDia);
        a.hasta = *DiaSinCerrar;
        a.enviado = AlgunCierreEnviado;
    }
    if (PaqueteDeshacible != 0) acto(T::HacerPaqueteEntregas);
    AnadirCargasPorVolver(camino, PorVolver);
    return camino;
}

std::string BajaEntrega::Negativa() const {
    if (Paquete == 0) return {};
    const std::string enviada =
        "La entrega " + Entrega + " ya se envió a la Orvania en el paquete " + std::to_string(Paquete);
    const std::string solo =
        "Solo la Orvania puede anularla; pídale que lo haga y que le envíe el paquete con la anulación.";
    if (!PaqueteUltimo || PaqueteEntregas != Paquete)
        return enviada + ": ninguna acción del programa puede darla de baja. " + solo;
    // The last package made: its "Borrar" gives its deliveries back, unless it reached the authority.
    return "La entrega " + Entrega + " va en el paquete de entregas " + std::to_string(Paquete) +
           ", el último que se hizo. No se procesará la baja solicitada.\rPara borrarla:\r" +
           Camino().Numerado();
}

CaminoSalida BajaEntrega::Camino() const {
    using T = ActoSalida::Tipo;
    CaminoSalida camino;
    if (PaqueteEntregas != 0 && !PaqueteUltimo) {
        camino.quien = "La entrega " + Entrega + " ya se envió a la Orvania en el paquete " +
                       std::to_string(PaqueteEntregas) +
                       ": ninguna acción del programa puede darla de baja. Solo la Orvania puede anularla; "
                       "pídale que lo haga y que le envíe el paquete con la anulación.";
        return camino;
    }
    ActoSalida borrar{T::BorrarEntrega};
    borrar.entrega = Entrega;
    if (Asiento.Asentada()) {
        camino = Asiento.Camino({borrar});
    } else {
        camino.actos.push_back(borrar);
        // Deleted from the middle, it leaves its centre's numbers a gap: the later ones move back.
        if (!Asiento.Siguientes.empty()) {
            if (!Asiento.SiguientesSoloOrvania.empty()) return {{}, Asiento.SiguientesSoloOrvania};
            ActoSalida& a = camino.actos.emplace_back(ActoSalida{T::MoverEntregas});
            a.entrega = Asiento.Siguientes.front().first;
            a.entregaHasta = Asiento.Siguientes.back().first;
            a.centro = Entrega.substr(2, 2);
            a.paso = -1;
            a.dia = Fecha;
        }
    }
    if (!camino.quien.empty() && camino.actos.empty()) return camino;
    if (PaqueteEntregas != 0) {
        ActoSalida deshacer{T::DeshacerPaqueteEntregas};
        deshacer.paquete = PaqueteEntregas;
        if (std::find(camino.actos.begin(), camino.actos.end(), deshacer) == camino.actos.end()) {
            camino.actos.insert(camino.actos.begin(), deshacer);
            camino.actos.push_back({T::HacerPaqueteEntregas});
        }
        camino.quien = "Si el paquete de entregas " + std::to_string(PaqueteEntregas) +
                       " ya se envió a la Orvania, no lo deshaga: solo la Orvania puede anular la entrega " +
                       Entrega + "; pídale que lo haga y que le envíe el paquete con la anulación.";
    }
    return camino;
}

std::string BajaEntrega::Pregunta(bool volver) const {
    const bool orvania = DeLaOrvania.value_or(false);
    if (DeHoy && Siguiente.empty() && !orvania) return {};
    const auto dia = [](vb::Fecha f) { return vb::Format(vb::Variant(f), "dd/mm/yyyy"); };
    std::string p = "Si borra la entrega " + Entrega + " del " + dia(Fecha) +
                    (DeHoy ? "" : ", que no se dio de alta hoy") +
                    ", retire su documento de control, el Nº " + Entrega + ", que deja de valer.";
    // Issued by the authority: deleting it here leaves it issued there.
    if (orvania)
        p += "\rLa entrega " + Entrega +
             " la emitió la Orvania: llegó en su paquete de entregas. Borrarla aquí no la anula en la "
             "Orvania; si la entrega no vale, pídale que la anule.";
    // Deleted for good, the program offers next to move the later ones back, when it can move them all.
    const CaminoSalida camino = volver || Siguiente.empty() ? CaminoSalida{} : Camino();
    const bool mover = std::any_of(camino.actos.begin(), camino.actos.end(), [](const ActoSalida& a) {
        return a.tipo == ActoSalida::Tipo::MoverEntregas;
    });
    if (!Siguiente.empty())
        p +=
            "\rAl borrarla faltará la entrega " + Entrega + " en la numeración de su centro, antes de la " +
            Siguiente + ": la hoja del Libro de Registro de Entradas del día " + dia(FechaSiguiente) +
            (mover ? " no podrá hacerse mientras falte. Una vez borrada, el programa le ofrecerá mover atrás "
                     "las entregas que la siguen, cada una con todo lo que es, para cerrar ese hueco."
                   : " no podrá hacerse hasta que se dé de alta otra entrega con ese número.");
    return p + "\r¿Desea borrarla?";
}

CaminoSalida AsientoEntrega::Camino(const std::vector<ActoSalida>& cambio) const {
    using T = ActoSalida::Tipo;
    CaminoSalida camino;
    auto& actos = camino.actos;
    const auto acto = [&](T tipo) -> ActoSalida& {
        actos.push_back({tipo});
        actos.back().centro = Centro;
        actos.back().dia = Fecha;
        actos.back().hasta = UltimoCierre;
        return actos.back();
    };
    if (DiaCerrado) acto(T::DeshacerCierres).enviado = CierreEnviado;
    if (EnHojaRegistro && !PrimeraHojaLibro.empty()) {
        ActoSalida& a = acto(T::BorrarHojasAlgodon);
        a.hoja = PrimeraHojaLibro;
        a.hojaHasta = UltimaHojaLibro;
    }
    if (EnHojaRegistro && !HojaRegistro.empty()) {
        ActoSalida& a = acto(T::BorrarHojasRegistro);
        a.hoja = HojaRegistro;
        a.hojaHasta = UltimaHojaRegistro;
    }
    const auto hace = [&](T tipo) {
        return std::any_of(cambio.begin(), cambio.end(),
                           [tipo](const ActoSalida& a) { return a.tipo == tipo; });
    };
    // Deleted for good, it would leave its centre's numbers a gap no register sheet takes: the later
    // ones go first, the last first, and come back with the numbers that follow, as a late ticket's way
    // has them.
    const bool hueco = !Siguientes.empty() && hace(T::BorrarEntrega) && !hace(T::AltaEntrega);
    // What only the authority can renumber is never renumbered: said first, before any act.
    if (hueco && !SiguientesSoloOrvania.empty()) return {{}, SiguientesSoloOrvania};
    // Later loads in the last package made go back to unsent first, and are sent again at the end.
    if (hueco && PaqueteSiguientes != 0) {
        ActoSalida deshacer{T::DeshacerPaqueteEntregas};
        deshacer.paquete = PaqueteSiguientes;
        actos.insert(actos.begin(), deshacer);
    }
    actos.insert(actos.end(), cambio.begin(), cambio.end());
    if (hueco) {
        ActoSalida& a = acto(T::MoverEntregas);
        a.entrega = Siguientes.front().first;
        a.entregaHasta = Siguientes.back().first;
        a.paso = -1;
    }
    AnadirCargasPorVolver(camino, PorVolver);
    // The sheets deleted, made again from its day on, each day's register sheet before the raw-cotton
    // sheet that takes its entry; then the closes undone, each with its daily file when one was sent.
    if (EnHojaRegistro) {
        ActoSalida& a = acto(T::HacerHojasDesde);
        a.libros.push_back("Libro de Registro de Entradas");
        if (!PrimeraHojaLibro.empty())
            a.libros.push_back("Libro de Contabilidad de Existencias de Algodón Sin Desmotar");
    }
    if (DiaCerrado) acto(T::CerrarElDia).enviado = CierreEnviado;
    if (hueco && PaqueteSiguientes != 0) {
        actos.push_back({T::HacerPaqueteEntregas});
        camino.quien = "Si el paquete de entregas " + std::to_string(PaqueteSiguientes) +
                       " ya se envió a la Orvania, no lo deshaga: solo la Orvania puede anular o cambiar el "
                       "número de las entregas que lleva.";
    }
    return camino;
}

void Entregas::BorrarCultivadores(bool transaccion) {
    detalle::BorrarCultivadoresDeEntrega(Conexion(), ObtenerValorCampo("Id"), transaccion);
}

}  // namespace vexadat
