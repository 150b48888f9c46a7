#include "produccion/basLibroBalas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "bd/TemporadaRecepcion.h"
#include "datos/Balas.h"
#include "datos/CierreDelDia.h"
#include "datos/ClaseTablaFilas.h"
#include "datos/FechaLibros.h"
#include "datos/LibroContabilidadAlgodon.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalasComun.h"
#include "produccion/basStockBalas.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTraductores.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace librobalas {

std::string Factoria() {
    return vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria"));
}

// The day as the books write it in their concepts.
std::string TextoFecha(vb::Fecha f) {
    return vb::Format(vb::Variant(f), "dd/mm/yyyy");
}

// The rows of `seleccion` (a SELECT ... FROM without WHERE) on no sheet that `condicion` picks: those
// with 0 and those with no sheet at all, each by an index range (an OR of the two would read every
// bale the rest of the condition picks).
std::string SinHoja(std::string_view seleccion, std::string_view columnaHoja, const std::string& condicion) {
    const std::string s(seleccion), c(columnaHoja);
    return s + " WHERE " + c + " = 0 AND " + condicion + " UNION ALL " + s + " WHERE " + c + " IS NULL AND " +
           condicion;
}

// A bale number's value as the books read it, whole.
long ValorNumero(std::string_view numero) {
    return static_cast<long>(ValorNumeroBala(numero));
}

std::string Cinco(long n) {
    return vb::Format(vb::Variant(static_cast<double>(n)), "00000");
}

}  // namespace librobalas

using namespace librobalas;

namespace {

constexpr const char* kModulo = "basLibroBalas";

// A condition that holds for every moment of the day `f`, whatever time a row stored with it.
std::string MismoDia(std::string_view columna, vb::Fecha f) {
    const vb::Fecha dia = vb::DateValue(f);
    return "(" + std::string(columna) + " >= " + ado::SqlFecha(vb::Variant(dia)) + " AND " +
           std::string(columna) + " < " + ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, dia))) + ")";
}

// The maximum a one-value query gives, or nothing when it finds no row.
std::optional<double> Maximo(vexadat::ClaseTabla& clase, const std::string& sql,
                             const std::vector<vb::Variant>& parametros = {}) {
    // A fixed text with its values bound is prepared once for the connection.
    const vexadat::Lista l = parametros.empty() ? clase.LeerLista(sql) : clase.LeerLista(sql, parametros);
    if (!l || vb::IsNull((*l)(0, 0)) || vb::Texto((*l)(0, 0)).empty()) return std::nullopt;
    return vb::CDbl((*l)(0, 0));
}

std::string NumeroSiguiente(std::optional<double> maximo) {
    return maximo ? vb::Format(vb::Variant(*maximo + 1), "0000") : "0001";
}

// Whole kilograms of x, halves away from zero, as the books have always rounded.
std::int32_t Redondear(double x) {
    if (!std::isfinite(x)) throw vb::ErrorVB(6, kModulo, "Desbordamiento");
    return static_cast<std::int32_t>(std::round(x));
}

double Porcentaje(std::string_view clave) {
    const vb::Variant v = ColConfiguracion.Obtener(clave);
    return vb::CDbl(v) / 100.0;
}

std::int32_t SubProducto(std::int32_t consumido, std::string_view clave) {
    return Redondear(consumido * Porcentaje(clave));
}

bool Interruptor(std::string_view clave) {
    const vb::Variant v = ColConfiguracion.Obtener(clave);
    if (v.esNull() || vb::Texto(v).empty()) return false;
    return vb::CBool(v);
}

// An incoming entry of the sheet, with the fields every one of them shares.
void AnadirEntrada(double idHoja, vb::Fecha fecha, std::string_view producto, std::string_view concepto,
                   std::string_view produccion, std::int32_t cantidad) {
    auto& p = *oProductosDesmotacion;
    p.LimpiarCampos();
    p.NumeroAlbaran(" ");
    p.FechaAsiento(fecha);
    p.EntradaSalida("E");
    p.TipoProducto(std::string(producto));
    p.Concepto(std::string(concepto));
    p.Produccion(std::string(produccion));
    p.Cantidad(cantidad);
    p.CantidadOrigen(cantidad);
    p.OrigenProduccion(Factoria());
    p.IdLibroBalas(idHoja);
    p.IdTercero(0);
}

struct SubProductoHoja {
    const char* letra;
    const char* interruptor;  // nullptr: always posted
    std::int32_t (*calcular)(std::int32_t);
};

constexpr SubProductoHoja kSubProductos[] = {
    {"S", nullptr, CalcularSemillas},
    {"A", "Aceites_Automatico", CalcularAceites},
    {"B", "Borras_Automatico", CalcularBorras},
    {"L", "Linters_Automatico", CalcularLinters},
    {"G", "Fibrilla_Automatico", CalcularFibrilla},
};

// Whether a sheet of the gin's own stands of some real size posts the by-product: switched on (seeds
// always), at a rate above 0 %, with a yield to reckon the raw cotton consumed.
bool SubProductoAsentado(const SubProductoHoja& s) {
    return Porcentaje("Rendimiento_Teorico_Desmotacion") != 0 &&
           (!s.interruptor || Interruptor(s.interruptor)) && s.calcular(1000000) != 0;
}

// The by-product entries a sheet of the gin's own stands posts, in their order, with their kilos: seeds
// always, the others when switched on; a by-product of 0 kg (a rate of 0 %) posts nothing.
std::vector<std::pair<std::string, std::int32_t>> SubProductosHoja(std::int32_t consumido) {
    std::vector<std::pair<std::string, std::int32_t>> r;
    for (const auto& s : kSubProductos) {
        if (s.interruptor && !Interruptor(s.interruptor)) continue;
        const std::int32_t kilos = s.calcular(consumido);
        if (kilos != 0) r.emplace_back(s.letra, kilos);
    }
    return r;
}

// The last products-book sheet of the product dated on or after the day, if any: an entry of that day
// could then never go into a sheet of that book.
std::optional<vb::Fecha> HojaProductosDesde(std::string_view producto, vb::Fecha fecha) {
    const vexadat::Lista l = oLibroProductosDesmotacion->LeerLista(
        "SELECT MAX(Fecha) FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = ? AND Fecha >= ?",
        {vb::Variant(std::string(producto)), vb::Variant(vb::DateValue(fecha))});
    if (!l || vb::IsNull((*l)(0, 0)) || vb::Texto((*l)(0, 0)).empty()) return std::nullopt;
    return vb::CDate((*l)(0, 0));
}

// Every products book the sheet posts to must still be able to take its entries of that day.
std::optional<RechazoHoja> ComprobarLibrosProductos(const HojaNueva& h, vb::Fecha fecha, std::int32_t peso) {
    auto rechazo = [&](const std::string& letra, vb::Fecha hoja) {
        return RechazoHoja{0,
                           "El Libro de Productos de Desmotación de " + DescripcionTipoProducto(letra) +
                               " tiene ya una hoja con fecha " + TextoFecha(hoja) +
                               ". No se creará el Libro de Balas correspondiente.",
                           FocoHoja::Fecha};
    };
    const std::string producto = ProductoLibroBalas(h.libroFibra);
    if (const auto hoja = HojaProductosDesde(producto, fecha)) {
        // The day's own sheet has its message; a later one is named by its date.
        if (vb::DateValue(*hoja) == vb::DateValue(fecha)) return RechazoHoja{412, {}, FocoHoja::Fecha};
        return rechazo(producto, *hoja);
    }
    if (!h.libroFibra || OrigenTren(h.tren) != "P") return std::nullopt;
    // Without a yield nothing can be posted: the sheet's transaction reports it.
    if (Porcentaje("Rendimiento_Teorico_Desmotacion") == 0) return std::nullopt;
    for (const auto& [letra, kilos] : SubProductosHoja(CalcularAlgodonConsumido(peso)))
        if (const auto hoja = HojaProductosDesde(letra, fecha)) return rechazo(letra, *hoja);
    return std::nullopt;
}

}  // namespace

std::vector<std::string> SubProductosDeHojaPropia() {
    std::vector<std::string> letras;
    for (const auto& s : kSubProductos)
        if (SubProductoAsentado(s)) letras.push_back(s.letra);
    return letras;
}

std::vector<std::string> LibrosTrasHojaBalas(bool algodon, const std::vector<std::string>& productos) {
    std::vector<std::string> libros;
    if (algodon) libros.emplace_back(vexadat::kLibroAlgodonBruto);
    for (const auto& letra : productos)
        libros.push_back("Libro de Productos de Desmotación de " + DescripcionTipoProducto(letra));
    return libros;
}

LibrosDeHoja LibrosQueAsientaHoja(const std::string& tren, vb::Fecha dia, std::optional<std::int32_t> peso) {
    LibrosDeHoja r;
    const bool fibra = TrenDelLibroBalas(true, tren);
    r.productos.push_back(ProductoLibroBalas(fibra));
    if (!fibra || OrigenTren(tren) != "P") return r;
    if (!peso) {
        const vexadat::Lista l =
            oBalas->LeerLista("SELECT Sum(Peso_Neto) FROM Balas WHERE Tren_Desmotado = " +
                              ado::SqlTexto(std::string_view(tren)) +
                              " AND (Id_Hoja_Libro_Balas = 0 OR Id_Hoja_Libro_Balas IS NULL) AND " +
                              MismoDia("Fecha_Creacion", vb::DateValue(dia)));
        peso = l && !vb::IsNull((*l)(0, 0)) ? vb::CLng((*l)(0, 0)) : 0;
    }
    r.algodon = true;
    for (const auto& [letra, kilos] : SubProductosHoja(CalcularAlgodonConsumido(*peso)))
        r.productos.push_back(letra);
    return r;
}

std::vector<std::string> TrenesQueAsientanProducto(std::string_view producto) {
    // The high-impurity fibre the own fibre stands give off (fibrilla) goes into the same book as
    // the bales of stands 6, 7 and 9.
    const bool subProducto =
        std::any_of(std::begin(kSubProductos), std::end(kSubProductos),
                    [&](const auto& s) { return s.letra == producto && SubProductoAsentado(s); });
    std::vector<std::string> trenes;
    for (const char* tren : {"1", "2", "3", "4", "5", "6", "7", "9"}) {
        const bool fibra = TrenDelLibroBalas(true, tren);
        if (ProductoLibroBalas(fibra) == producto || (subProducto && fibra && OrigenTren(tren) == "P"))
            trenes.emplace_back(tren);
    }
    return trenes;
}

bool TrenAsientaAlgodon(std::string_view tren) {
    return TrenDelLibroBalas(true, tren) && OrigenTren(tren) == "P";
}

std::vector<std::string> TrenesQueAsientanAlgodon() {
    std::vector<std::string> trenes;
    for (const char* tren : {"1", "2", "3", "4", "5", "6", "7", "9"})
        if (TrenAsientaAlgodon(tren)) trenes.emplace_back(tren);
    return trenes;
}

std::string ProductoLibroBalas(bool libroFibra) {
    return libroFibra ? "F" : "G";
}

bool TrenDelLibroBalas(bool libroFibra, std::string_view tren) {
    if (libroFibra) return tren == "1" || tren == "2" || tren == "3" || tren == "4" || tren == "5";
    return tren == "6" || tren == "7" || tren == "9";
}

std::string EtiquetaProduccionTren(std::string_view tren) {
    const std::string o = OrigenTren(tren);
    if (o == "C") return "Produccion UE";
    if (o == "E") return "Produccion fuera UE";
    return "Produccion Propia";
}

std::string SiguienteNumeroHoja(std::string_view tren) {
    return NumeroSiguiente(Maximo(
        *oHojasLibroBalas, "SELECT MAX(Val(Numero_Hoja)) FROM Hojas_Libro_Balas WHERE Tren_Desmotado = ?",
        {vb::Variant(std::string(tren))}));
}

std::string NumeroHojaPropuesto(bool libroFibra) {
    return NumeroSiguiente(
        Maximo(*oHojasLibroBalas, std::string("SELECT MAX(Val(Numero_Hoja)) FROM Hojas_Libro_Balas WHERE ") +
                                      (libroFibra ? "Tren_Desmotado <> '9'" : "Tren_Desmotado = '9'")));
}

HojaSiguienteTren HojaSiguiente(std::string_view tren, bool obligatoria) {
    HojaSiguienteTren h;
    h.numeroHoja = SiguienteNumeroHoja(tren);
    if (h.numeroHoja == "0001") {
        h.primeraBala = 1;
        return h;
    }
    const std::string anterior = vb::Format(vb::Variant(vb::Val(h.numeroHoja) - 1), "0000");
    if (!oHojasLibroBalas->LeerFila("Numero_Hoja = ? AND Tren_Desmotado = ?",
                                    {vb::Variant(anterior), vb::Variant(std::string(tren))}, obligatoria))
        return h;
    h.balasAcumuladas = oHojasLibroBalas->NumeroBalasAcumuladas();
    h.pesoAcumulado = oHojasLibroBalas->PesoAcumulado();
    h.idAnterior = oHojasLibroBalas->Id();
    h.numeroAnterior = anterior;
    h.diaAnterior = vb::DateValue(oHojasLibroBalas->FechaCreacion());
    if (const std::optional<double> ultima =
            Maximo(*oBalas, "SELECT MAX(Val(Numero_Bala)) FROM Balas WHERE Id_Hoja_Libro_Balas = ?",
                   {vb::Variant(oHojasLibroBalas->Id())}))
        h.primeraBala = static_cast<long>(*ultima) + 1;
    return h;
}

bool ExisteHojaLibroAlgodon(vb::Fecha fecha) {
    return oContabilidadAlgodon
        ->LeerLista("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Fecha >= ?",
                    {vb::Variant(vb::DateValue(fecha))})
        .has_value();
}

bool ExisteHojaLibroProductos(std::string_view producto, vb::Fecha fecha) {
    const vb::Fecha dia = vb::DateValue(fecha);
    return oLibroProductosDesmotacion
        ->LeerLista(
            "SELECT Id FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = ? AND (Fecha >= ? AND "
            "Fecha < ?)",
            {vb::Variant(std::string(producto)), vb::Variant(dia), vb::Variant(vb::DateAdd("d", 1, dia))})
        .has_value();
}

std::int32_t CalcularAlgodonConsumido(std::int32_t pesoHoja) {
    const double rendimiento = Porcentaje("Rendimiento_Teorico_Desmotacion");
    if (rendimiento == 0) throw vb::ErrorVB(11, kModulo, "División por cero");
    return Redondear(pesoHoja / rendimiento);
}
std::int32_t CalcularSemillas(std::int32_t c) {
    return SubProducto(c, "Porcentaje_Semillas");
}
std::int32_t CalcularAceites(std::int32_t c) {
    return SubProducto(c, "Porcentaje_Aceites");
}
std::int32_t CalcularBorras(std::int32_t c) {
    return SubProducto(c, "Porcentaje_Borras");
}
std::int32_t CalcularLinters(std::int32_t c) {
    return SubProducto(c, "Porcentaje_Linters");
}
std::int32_t CalcularFibrilla(std::int32_t c) {
    return SubProducto(c, "Porcentaje_Fibrilla");
}

void MostrarRechazo(const RechazoHoja& r) {
    if (r.mensaje != 0)
        MostrarMensaje(r.mensaje, r.texto);
    else
        ventanas::Avisar(r.texto);
}

std::optional<long> CincoCifras(std::string_view numero) {
    if (numero.size() != 5) return std::nullopt;
    long v = 0;
    for (char c : numero) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

double ValorNumeroBala(std::string_view numero) {
    if (const auto n = CincoCifras(numero)) return static_cast<double>(*n);
    return vb::Val(numero);
}

namespace {

constexpr const char* kColumnasEnTren =
    "SELECT Numero_Bala, Fecha_Creacion, Id_Hoja_Libro_Balas, Peso_Neto FROM Balas";

// The rows of a statement over Balas (Numero_Bala, Fecha_Creacion, Id_Hoja_Libro_Balas, Peso_Neto)
// into the stand's bales; a fixed text with `parametros` bound to it is prepared once for the connection.
void LeerEnTren(BalasDelTren& t, const std::string& sql, const std::vector<vb::Variant>& parametros = {}) {
    const vexadat::Lista l = parametros.empty() ? oBalas->LeerLista(sql) : oBalas->LeerLista(sql, parametros);
    for (std::size_t f = 0; l && f < l->Filas(); ++f) {
        const vb::Variant& fecha = (*l)(1, f);
        const vb::Variant& hoja = (*l)(2, f);
        const vb::Variant& peso = (*l)(3, f);
        if (vb::IsNull(fecha) || vb::Texto(fecha).empty()) continue;  // on no day's run
        t.Poner(
            {vb::Texto((*l)(0, f)), vb::DateValue(vb::CDate(fecha)),
             !vb::IsNull(hoja) && !vb::Texto(hoja).empty() && vb::CDbl(hoja) != 0,
             vb::IsNull(peso) || vb::Texto(peso).empty() ? 0 : static_cast<std::int32_t>(vb::CDbl(peso))});
    }
}

// What the sheet of a stand and day looks at, in three statements by index ranges: the bales of the
// day, the stand's older bales on no sheet, and every bale numbered within the day's run.
BalasDelTren LeerBalasHoja(const std::string& tren, vb::Fecha dia) {
    BalasDelTren t;
    const vb::Variant elTren(tren), desde(vb::DateValue(dia)), hasta(vb::DateAdd("d", 1, vb::DateValue(dia)));
    const std::string donde = std::string(kColumnasEnTren) + " WHERE ";
    static const std::string delDia =
        donde + "Tren_Desmotado = ? AND (Fecha_Creacion >= ? AND Fecha_Creacion < ?)";
    static const std::string anteriores =
        SinHoja(kColumnasEnTren, "Id_Hoja_Libro_Balas", "Tren_Desmotado = ? AND Fecha_Creacion < ?");
    LeerEnTren(t, delDia, {elTren, desde, hasta});
    LeerEnTren(t, anteriores, {elTren, vb::Variant(dia), elTren, vb::Variant(dia)});
    std::optional<long> primera, ultima;
    for (const auto& [n, b] : t.balas)
        if (b.dia == dia) {
            if (!primera) primera = n;
            ultima = n;
        }
    // By the numbers' index: the stand's own would read every bale of the stand.
    if (primera && *ultima > *primera + 1)
        LeerEnTren(t, donde + "Numero_Bala BETWEEN ? AND ? AND +Tren_Desmotado = ?",
                   {vb::Variant(Cinco(*primera)), vb::Variant(Cinco(*ultima)), elTren});
    return t;
}

}  // namespace

void BalasDelTren::Poner(BalaDelTren b) {
    if (const auto n = CincoCifras(b.numero))
        balas[*n] = std::move(b);
    else
        otras.push_back(std::move(b));
}

std::optional<RechazoHoja> ComprobarBalasHoja(const BalasDelTren& t, std::string_view tren, vb::Fecha dia,
                                              std::optional<long> primeraBala, TramoHoja& tramo) {
    using R = RechazoHoja;
    // The run is every number from the lowest to the highest of the day, by value, whatever form
    // a number is stored in.
    std::optional<double> minimo, maximo;
    const auto contar = [&](const BalaDelTren& b, double v) {
        if (b.dia != dia) return;
        if (!minimo || v < *minimo) minimo = v;
        if (!maximo || v > *maximo) maximo = v;
    };
    for (const auto& [n, b] : t.balas) contar(b, static_cast<double>(n));
    for (const auto& b : t.otras) contar(b, vb::Val(b.numero));
    if (!minimo)
        return R{0,
                 "No existe ninguna bala con fecha de creación " + TextoFecha(dia) +
                     " en el Tren de Desmotado " + std::string(tren),
                 FocoHoja::Fecha};
    tramo.primera = static_cast<long>(*minimo);
    tramo.ultima = static_cast<long>(*maximo);
    if (primeraBala && tramo.primera != *primeraBala) return R{217, {}, FocoHoja::Fecha};
    const auto suelta = [&](const BalaDelTren& b) { return !b.enHoja && b.dia < dia; };
    if (std::any_of(t.balas.begin(), t.balas.end(), [&](const auto& p) { return suelta(p.second); }) ||
        std::any_of(t.otras.begin(), t.otras.end(), suelta))
        return R{218, {}, FocoHoja::Fecha};
    tramo.peso = 0;
    const auto codigo = [&](long n) { return CodigoBala(std::string(tren), std::to_string(n)); };
    for (long n = tramo.primera; n <= tramo.ultima; ++n) {
        const auto b = t.balas.find(n);
        if (b == t.balas.end()) return R{221, codigo(n), FocoHoja::Fecha};
        if (b->second.enHoja) return R{219, codigo(n), FocoHoja::Fecha};
        if (b->second.dia != dia) return R{220, {}, FocoHoja::Fecha};
        tramo.peso += b->second.peso;
    }
    return std::nullopt;
}

bool EnLote(const vb::Variant& idLote) {
    return !vb::IsNull(idLote) && !vb::Texto(idLote).empty() && vb::CDbl(idLote) != 0;
}

std::string CodigoLote(const vb::Variant& tren, const vb::Variant& numero) {
    if (vb::IsNull(numero) || vb::Texto(numero).empty()) return {};
    return Factoria() + (vb::IsNull(tren) ? std::string() : vb::Texto(tren)) + vb::Texto(numero);
}

std::string HuecosAlBorrarBalas(const std::vector<double>& ids) {
    struct Borrada {
        std::string tren, numero;
        vb::Fecha dia;
    };
    std::vector<Borrada> borradas;
    std::set<std::pair<std::string, std::string>> todas;
    for (double id : ids) {
        const vexadat::Lista l = oBalas->LeerLista(
            "SELECT Tren_Desmotado, Numero_Bala, Fecha_Creacion, Id_Hoja_Libro_Balas, Id_Lote FROM Balas "
            "WHERE "
            "Id = " +
            IdSql(id));
        if (!l || !CincoCifras(vb::Texto((*l)(1, 0))) || EnLote((*l)(3, 0)) || EnLote((*l)(4, 0)) ||
            vb::IsNull((*l)(2, 0)))
            continue;
        borradas.push_back(
            {vb::Texto((*l)(0, 0)), vb::Texto((*l)(1, 0)), vb::DateValue(vb::CDate((*l)(2, 0)))});
        todas.insert({borradas.back().tren, borradas.back().numero});
    }
    // One gap for the bales deleted between the same two that stay, named once with them all.
    std::sort(borradas.begin(), borradas.end(), [](const Borrada& x, const Borrada& y) {
        return std::tie(x.tren, x.numero) < std::tie(y.tren, y.numero);
    });
    struct Hueco {
        std::string tren;
        std::optional<std::string> antes;
        std::string sigue;
        std::vector<const Borrada*> balas;
    };
    std::vector<Hueco> huecos;
    for (const auto& b : borradas) {
        if (!vexadat::Balas::TrenConLibro(b.tren)) continue;  // sample remains keep no run for a sheet
        // By the numbers' index: the first bale after it that stays, and the last before it.
        const std::string delTren = " AND +Tren_Desmotado = " + ado::SqlTexto(std::string_view(b.tren));
        const std::string numero = ado::SqlTexto(std::string_view(b.numero));
        const std::string limite = " LIMIT " + std::to_string(todas.size() + 1);
        const auto queda = [&](const vexadat::Lista& l) {
            std::optional<std::string> r;
            for (std::size_t f = 0; l && f < l->Filas() && !r; ++f)
                if (!todas.count({b.tren, vb::Texto((*l)(0, f))})) r = vb::Texto((*l)(0, f));
            return r;
        };
        const std::optional<std::string> sigue =
            queda(oBalas->LeerLista("SELECT Numero_Bala FROM Balas WHERE Numero_Bala > " + numero + delTren +
                                    " ORDER BY Numero_Bala" + limite));
        if (!sigue) continue;
        const std::optional<std::string> antes =
            queda(oBalas->LeerLista("SELECT Numero_Bala FROM Balas WHERE Numero_Bala < " + numero + delTren +
                                    " ORDER BY Numero_Bala DESC" + limite));
        if (huecos.empty() || huecos.back().tren != b.tren || huecos.back().sigue != *sigue)
            huecos.push_back({b.tren, antes, *sigue, {}});
        huecos.back().balas.push_back(&b);
    }
    std::string texto;
    for (const auto& h : huecos) {
        std::vector<std::string> nombres;
        for (const Borrada* b : h.balas)
            nombres.push_back(CodigoBala(b->tren, b->numero) + " del " + TextoFecha(b->dia));
        texto +=
            std::string(texto.empty() ? "" : "\n") + "Borrar " +
            (nombres.size() == 1 ? "la bala " : "las balas ") + vexadat::Enumerar(nombres) +
            " deja un hueco en el tren " + h.tren +
            (h.antes ? ", entre la " + CodigoBala(h.tren, *h.antes) + " y" : ", antes de") + " la " +
            CodigoBala(h.tren, h.sigue) +
            ": ninguna hoja del Libro de Balas podrá recoger las balas que le siguen mientras no se añada "
            "otra con su número.";
    }
    return texto;
}

bool BalaEnHojaLibroBalas(double idBala) {
    const vexadat::Lista l =
        oBalas->LeerLista("SELECT Id_Hoja_Libro_Balas FROM Balas WHERE Id = " + IdSql(idBala));
    return l && !vb::IsNull((*l)(0, 0)) && !vb::Texto((*l)(0, 0)).empty() && vb::CDbl((*l)(0, 0)) != 0;
}

std::optional<RechazoHoja> ComprobarHojaLibroBalas(const HojaNueva& h, PlanHoja& plan) {
    using R = RechazoHoja;
    if (!TrenDelLibroBalas(h.libroFibra, h.tren))
        return R{0,
                 h.libroFibra
                     ? "El tren seleccionado no se corresponde con un tren utilizado para la generación "
                       "de Balas de Fibra. No se creará el Libro de Balas correspondiente."
                     : "El tren seleccionado no se corresponde con un tren utilizado para la generación "
                       "de Balas de Fibra con Alto Contenido en Impurezas. No se creará el Libro de "
                       "Balas correspondiente.",
                 FocoHoja::Tren};
    const std::optional<vb::Fecha> fecha = ventanas::FechaTecleada(h.fecha);
    if (!fecha) return R{401, "Fecha de Creación.", FocoHoja::Fecha};
    plan.fecha = vb::DateValue(*fecha);
    // The entries the sheet posts carry its day: the day the books can take.
    if (std::string motivo =
            vexadat::FechaNoAdmitidaEnLibros(*ConexionBD, plan.fecha, "La hoja del Libro de Balas");
        !motivo.empty())
        return R{0, std::move(motivo), FocoHoja::Fecha};
    if (ExisteHojaLibroProductos(ProductoLibroBalas(h.libroFibra), plan.fecha))
        return ConCaminosDelDia(R{412, {}, FocoHoja::Ninguno}, h.tren, plan.fecha);
    if (DiaCerrado(vb::DateAdd("d", 7, plan.fecha))) return R{206, {}, FocoHoja::Fecha};
    // Only the stands that post raw cotton are kept out by a raw-cotton sheet of that day or later.
    if (TrenAsientaAlgodon(h.tren) && ExisteHojaLibroAlgodon(plan.fecha))
        return ConCaminosDelDia(
            R{0,
              "Ya está generado el Libro de Contabilidad de Algodón Bruto para la fecha seleccionada. No se "
              "creará el Libro de Balas correspondiente.",
              FocoHoja::Fecha},
            h.tren, plan.fecha);
    // Typed or picked, the signer is the party of that CIF/NIF, whatever blanks or letter case it came with.
    const std::string cifNif = vb::UCase(vb::Trim(h.cifNifFirmante));
    if (cifNif.empty() || !oTerceros->LeerFila("Cif_Nif = ?", {vb::Variant(cifNif)}) ||
        !oTerceros->EsPersonalDesmotadora())
        return R{501, {}, FocoHoja::Firmante};
    plan.idFirmante = oTerceros->Id();

    // The number follows the stand's sheets as they are now, whatever the box showed before (read
    // first: a missing sheet before reaches the error window as it always has).
    const HojaSiguienteTren siguiente = HojaSiguiente(h.tren);
    plan.numeroHoja = siguiente.numeroHoja;
    plan.balasAnteriores = siguiente.balasAcumuladas;
    plan.pesoAnterior = siguiente.pesoAcumulado;
    // A day the stand already has a sheet for: that sheet, deleted while it may be and made again,
    // takes the day's bales that came after it.
    if (const vexadat::Lista hecha = oHojasLibroBalas->LeerLista(
            "SELECT Numero_Hoja FROM Hojas_Libro_Balas WHERE Tren_Desmotado = ? AND (Fecha_Creacion >= ? AND "
            "Fecha_Creacion < ?)",
            {vb::Variant(h.tren), vb::Variant(plan.fecha), vb::Variant(vb::DateAdd("d", 1, plan.fecha))})) {
        R r{411,
            "La hoja " + vb::Texto((*hecha)(0, 0)) + " del Libro de Balas ya recoge las balas del tren " +
                h.tren + " del " + TextoFecha(plan.fecha) + ", y una hoja no cambia.",
            FocoHoja::Fecha};
        return ConCaminosDelDia(std::move(r), h.tren, plan.fecha, "No se creará otra hoja de ese día.", true);
    }
    TramoHoja tramo;
    const BalasDelTren balas = LeerBalasHoja(h.tren, plan.fecha);
    if (auto r = ComprobarBalasHoja(balas, h.tren, plan.fecha, siguiente.primeraBala, tramo)) {
        if (r->mensaje == 220 || r->mensaje == 221)
            r->salidas = SalidasTramo(balas, h.tren, plan.fecha, tramo, *r);
        if (r->mensaje == 217 || r->mensaje == 218) {
            r->texto = BalasFueraDeHoja(h.tren, plan.fecha,
                                        r->mensaje == 217 ? siguiente.primeraBala : std::optional<long>(),
                                        tramo.primera, r->salidas);
            for (auto& s : r->salidas) SacarDeLotes(s);
        }
        return r;
    }
    plan.primera = tramo.primera;
    plan.ultima = tramo.ultima;
    plan.balas.clear();
    for (long n = tramo.primera; n <= tramo.ultima; ++n) {
        const BalaDelTren& b = balas.balas.at(n);
        plan.balas.emplace_back(b.numero, b.peso);
    }
    const std::int32_t peso = tramo.peso;
    if (auto r = ComprobarLibrosProductos(h, plan.fecha, peso))
        return ConCaminosDelDia(std::move(*r), h.tren, plan.fecha);
    return std::nullopt;
}

double GrabarHojaLibroBalas(const HojaNueva& h) {
    double id = 0;
    if (const auto r = CrearHojaLibroBalas(h, &id))
        throw vb::ErrorVB(
            vexadat::ErrorValidacion, kModulo,
            "Otro puesto ha cambiado las balas o los libros mientras se creaba la hoja, y ya "
            "no puede crearse:\n" +
                (r->mensaje ? TextoMensaje(r->mensaje) + (r->texto.empty() ? "" : " " + r->texto)
                            : r->texto));
    return id;
}

std::optional<RechazoHoja> CrearHojaLibroBalas(const HojaNueva& h, double* id) {
    ado::Transaccion t(*ConexionBD);
    if (t.Nivel() != 1) throw vb::ErrorVB(600, kModulo, *TablaMensajes(600));
    // The sheet's bales are decided here, under the write lock: a bale another workstation saved,
    // deleted or booked before it changes the run or refuses the sheet, never slips past it.
    PlanHoja plan;
    if (auto r = ComprobarHojaLibroBalas(h, plan)) return r;
    const std::string producto = ProductoLibroBalas(h.libroFibra);
    const std::string origen = OrigenTren(h.tren);
    const std::string factoria = Factoria();
    const std::string textoFecha = TextoFecha(plan.fecha);

    auto& hoja = *oHojasLibroBalas;
    hoja.LimpiarCampos();
    hoja.NumeroHoja(plan.numeroHoja);
    hoja.FechaCreacion(plan.fecha);
    hoja.TrenDesmotado(h.tren);
    hoja.IdTerceroPersonal(plan.idFirmante);
    hoja.NumeroPaqueteSSCC(0);
    hoja.NumeroBalasHoja(0);
    hoja.PesoHoja(0);
    hoja.NumeroBalasAcumuladas(0);
    hoja.PesoAcumulado(0);
    hoja.Añadir(false);
    const double idHoja = hoja.Id();

    // The run as the checks read it under this lock, put on the sheet in one statement.
    oBalas->PonerEnHoja(h.tren, plan.primera, plan.ultima, idHoja);
    const std::int32_t balas = static_cast<std::int32_t>(plan.balas.size());
    std::int32_t peso = 0;
    for (const auto& b : plan.balas) peso += b.second;
    const auto& asentadas = plan.balas;

    hoja.ActualizarPorId(idHoja, false, [&] {
        hoja.NumeroBalasHoja(balas);
        hoja.PesoHoja(peso);
        hoja.NumeroBalasAcumuladas(plan.balasAnteriores + balas);
        hoja.PesoAcumulado(plan.pesoAnterior + peso);
    });

    const std::string sufijo = " (" + textoFecha + ")" + " - " + h.tren;
    AnadirEntrada(idHoja, plan.fecha, producto, EtiquetaProduccionTren(h.tren) + sufijo, origen, peso);
    oProductosDesmotacion->NumeroBalas(balas);
    oProductosDesmotacion->Añadir(false);
    const double idEntrada = oProductosDesmotacion->Id();

    // The lines first, then the stock rows: each class's rows one after another through its table opened
    // once, their Ids taken on from the one before, where a write to another table between them makes
    // each look the highest Id up again.
    std::vector<std::string> codigos;
    codigos.reserve(asentadas.size());
    for (const auto& b : asentadas) codigos.push_back(CodigoBala(factoria, h.tren, b.first));
    auto& linea = *oContabilidadBalas;
    vexadat::AñadirFilas(linea, asentadas.size(), [&](std::size_t i) {
        linea.NumeroBala(codigos[i]);
        linea.Tipo(producto);
        linea.Origen(origen);
        linea.OrigenProduccion(factoria);
        linea.Peso(asentadas[i].second);
        linea.IdProductos(idEntrada);
    });
    auto& stock = *oStockBalas;
    vexadat::AñadirFilas(stock, asentadas.size(), [&](std::size_t i) {
        stock.NumeroBala(codigos[i]);
        stock.Salida(false);
        stock.Tipo(producto);
        stock.Origen(origen);
        stock.PesoEntrada(asentadas[i].second);
    });

    if (h.libroFibra && origen == "P") {
        const std::int32_t consumido = CalcularAlgodonConsumido(peso);
        auto& algodon = *oContabilidadAlgodon;
        algodon.LimpiarCampos();
        algodon.FechaAsiento(plan.fecha);
        algodon.EntradaSalida("S");
        algodon.Concepto("Libro Fibra" + sufijo);
        algodon.Cantidad(consumido);
        algodon.IdRelacionEntrada(idHoja);
        algodon.IdLibroContabilidad(0);
        algodon.Añadir(false);

        for (const auto& [letra, kilos] : SubProductosHoja(consumido)) {
            AnadirEntrada(idHoja, plan.fecha, letra, "Produccion Propia" + sufijo, "P", kilos);
            oProductosDesmotacion->Añadir(false);
        }
    }
    t.Confirmar();
    if (id) *id = idHoja;
    return std::nullopt;
}

std::optional<ActoSalida> LibrosTrasHojas(const std::string& tren, double numero, vb::Fecha fecha,
                                          bool libroFibra) {
    using T = ActoSalida::Tipo;
    const std::string producto = ProductoLibroBalas(libroFibra);
    std::vector<std::string> letras;
    if (ExisteHojaLibroProductos(producto, fecha)) letras.push_back(producto);
    if (const vexadat::Lista l = oProductosDesmotacion->LeerLista(
            "SELECT DISTINCT Tipo_Producto FROM Productos_Desmotacion WHERE Id_Libro_Productos <> 0 AND "
            "Id_Libro_Balas IN (SELECT Id FROM Hojas_Libro_Balas WHERE Tren_Desmotado = " +
            ado::SqlTexto(std::string_view(tren)) +
            " AND Val(Numero_Hoja) >= " + ado::SqlNumero(vb::Variant(numero)) + ") ORDER BY Tipo_Producto"))
        for (std::size_t f = 0; f < l->Filas(); ++f)
            if (const std::string letra = vb::Texto((*l)(0, f));
                std::find(letras.begin(), letras.end(), letra) == letras.end())
                letras.insert(letra == producto ? letras.begin() : letras.end(), letra);
    ActoSalida borrar{T::BorrarHojasLibros};
    borrar.dia = vb::DateValue(fecha);
    std::vector<std::string> conHoja;
    for (const auto& letra : letras)
        if (HojaProductosDesde(letra, fecha)) conHoja.push_back(letra);
    borrar.libros = LibrosTrasHojaBalas(TrenAsientaAlgodon(tren) && ExisteHojaLibroAlgodon(fecha), conHoja);
    if (borrar.libros.empty()) return std::nullopt;
    return borrar;
}

namespace {

// A sheet that is not its stand's last: the refusal names the last, and its way deletes the stand's
// later sheets, the last first, once the other books' sheets that hold their entries are gone.
RechazoHoja NoEsLaUltima(const std::string& tren, double numero, vb::Fecha fecha, bool libroFibra,
                         const std::optional<ActoSalida>& deshacer) {
    using T = ActoSalida::Tipo;
    RechazoHoja r{612, {}, FocoHoja::Ninguno};
    const vexadat::Lista l = oHojasLibroBalas->LeerLista(
        "SELECT Numero_Hoja, Fecha_Creacion FROM Hojas_Libro_Balas WHERE Tren_Desmotado = " +
        ado::SqlTexto(std::string_view(tren)) + " AND Val(Numero_Hoja) > " +
        ado::SqlNumero(vb::Variant(numero)) + " ORDER BY Val(Numero_Hoja) DESC");
    if (!l || l->Filas() == 0) return r;
    CaminoSalida camino;
    for (std::size_t f = 0; f < l->Filas(); ++f)
        camino.actos.push_back({T::BorrarHoja,
                                tren,
                                vb::Texto((*l)(0, f)),
                                {},
                                vb::DateValue(vb::CDate((*l)(1, f))),
                                {},
                                {},
                                Factoria()});
    const std::string ultima = camino.actos.front().hoja;
    const vb::Fecha diaUltima = camino.actos.front().dia;
    // Those sheets, and this one after them, go only once the other books' sheets that hold their
    // entries are gone.
    if (auto libros = LibrosTrasHojas(tren, numero, fecha, libroFibra))
        camino.actos.insert(camino.actos.begin(), std::move(*libros));
    if (deshacer) camino.actos.insert(camino.actos.begin(), *deshacer);
    r.texto = "La última hoja del tren " + tren + " es la " + ultima + " del " + TextoFecha(diaUltima) +
              ". " + camino.Texto();
    r.salidas.push_back(std::move(camino));
    return r;
}

// A sheet whose entries a products book holds: its own product's book has a sheet of that day, or an
// entry of the sheet is on a products sheet. The refusal's way deletes the sheets of that day or later
// of each of those books, its own product's first, and of the raw-cotton book, which refuses next.
RechazoHoja EnLibrosDeProductos(const std::string& tren, double numero, vb::Fecha fecha, bool libroFibra,
                                const std::optional<ActoSalida>& deshacer) {
    RechazoHoja r{412, {}, FocoHoja::Ninguno};
    auto borrar = LibrosTrasHojas(tren, numero, fecha, libroFibra);
    if (!borrar) return r;
    CaminoSalida camino{{std::move(*borrar)}, {}};
    if (deshacer) camino.actos.insert(camino.actos.begin(), *deshacer);
    r.texto = camino.Texto();
    r.salidas.push_back(std::move(camino));
    return r;
}

}  // namespace

std::optional<RechazoHoja> ComprobarBorradoHojaLibroBalas(double id, bool libroFibra) {
    using R = RechazoHoja;
    oHojasLibroBalas->LeerPorId(id, true);
    const std::string tren = oHojasLibroBalas->TrenDesmotado();
    const vb::Fecha fecha = vb::DateValue(oHojasLibroBalas->FechaCreacion());
    const std::string numeroHoja = oHojasLibroBalas->NumeroHoja();
    const double numero = vb::Val(numeroHoja);
    const std::optional<double> ultima = Maximo(
        *oHojasLibroBalas, "SELECT MAX(Val(Numero_Hoja)) FROM Hojas_Libro_Balas WHERE Tren_Desmotado = " +
                               ado::SqlTexto(std::string_view(tren)));
    // A day the close has made final: its closes go first, the last first, whatever the way deletes
    // after them (the later days' sheets are final only through those same closes).
    std::optional<ActoSalida> deshacer;
    if (DiaCerrado(vb::DateAdd("d", 7, fecha)))
        deshacer = vexadat::DeshacerCierresDesde(*ConexionBD, fecha, 7);
    if (!ultima || *ultima != numero) return NoEsLaUltima(tren, numero, fecha, libroFibra, deshacer);
    // A by-product entry of the sheet may already be booked in its own products book: deleting it
    // would leave that book's sheet without the entry it printed.
    if (ExisteHojaLibroProductos(ProductoLibroBalas(libroFibra), fecha) ||
        oProductosDesmotacion->LeerLista("SELECT Id FROM Productos_Desmotacion WHERE Id_Libro_Balas = " +
                                         IdSql(id) + " AND Id_Libro_Productos <> 0"))
        return EnLibrosDeProductos(tren, numero, fecha, libroFibra, deshacer);
    // The raw-cotton book's sheets of that day or later go before it.
    std::optional<ActoSalida> algodon;
    if (TrenAsientaAlgodon(tren) && ExisteHojaLibroAlgodon(fecha)) {
        algodon.emplace(ActoSalida{ActoSalida::Tipo::BorrarHojasLibros});
        algodon->dia = fecha;
        algodon->libros = {"Libro de Contabilidad de Algodón Bruto"};
    }
    if (deshacer) {
        CaminoSalida camino{{*deshacer}, {}};
        if (algodon) camino.actos.push_back(*algodon);
        R r{206,
            "La hoja " + numeroHoja + " del tren " + tren + " es del " + TextoFecha(fecha) +
                ", un día que el Cierre del Día del " + TextoFecha(deshacer->dia) +
                " ya hizo definitivo en los libros. " + camino.Texto(),
            FocoHoja::Ninguno};
        r.salidas.push_back(std::move(camino));
        return r;
    }
    if (algodon) {
        R r{0,
            "Ya está generado el Libro de Contabilidad de Algodón Bruto para la fecha del Libro de Balas que "
            "intentamos eliminar. No se procederá con la eliminación del Libro de Balas.",
            FocoHoja::Ninguno};
        r.salidas.push_back({{std::move(*algodon)}, {}});
        r.texto += "\n" + r.salidas.back().Texto();
        return r;
    }
    return std::nullopt;
}

// The first of the sheet's bales that moved after the sheet entered it: put in a lot, or moved by a
// later product entry (gone out, taken back). Deleting the sheet would take its stock row from under
// that movement.
std::optional<RechazoHoja> BalaMovidaDeHoja(double id) {
    if (const vexadat::Lista lote = oBalas->LeerLista(
            "SELECT Tren_Desmotado, Numero_Bala, Id_Lote FROM Balas WHERE Id_Hoja_Libro_Balas = " +
            IdSql(id) + " AND Id_Lote <> 0 ORDER BY Numero_Bala")) {
        std::string numeroLote;
        // The lot as its list shows it.
        if (oLotes->LeerPorId(vb::CDbl((*lote)(2, 0))))
            numeroLote =
                " " + CodigoLote(vb::Variant(oLotes->TrenDesmotado()), vb::Variant(oLotes->NumeroLote()));
        return RechazoHoja{0,
                           "La Bala " + CodigoBala(vb::Texto((*lote)(0, 0)), vb::Texto((*lote)(1, 0))) +
                               " de esta hoja está en el Lote" + numeroLote +
                               ". No se procederá con la eliminación del Libro de Balas.",
                           FocoHoja::Ninguno};
    }
    const vexadat::Lista lineas = oContabilidadBalas->LeerLista(
        "SELECT Contabilidad_Balas.Id, Contabilidad_Balas.Numero_Bala, Contabilidad_Balas.Tipo, "
        "Contabilidad_Balas.Origen FROM Contabilidad_Balas, Productos_Desmotacion WHERE "
        "Contabilidad_Balas.Id_Productos = Productos_Desmotacion.Id AND Productos_Desmotacion.Id_Libro_Balas "
        "= " +
        IdSql(id) + " ORDER BY Contabilidad_Balas.Numero_Bala");
    for (std::size_t i = 0; lineas && i < lineas->Filas(); ++i) {
        const std::string codigo = vb::Texto((*lineas)(1, i));
        const std::string tipo = vb::Texto((*lineas)(2, i)), origen = vb::Texto((*lineas)(3, i));
        std::string donde;
        if (const auto despues = MovimientoPosteriorBala(vb::CDbl((*lineas)(0, i)), codigo, tipo, origen))
            donde = " se movió después en " + NombreAsiento(*despues);
        else if (IdStockBala(codigo, tipo, origen, SituacionStock::Salida) != 0)
            donde = " ya no está en stock";
        if (!donde.empty())
            return RechazoHoja{0,
                               "La Bala " + codigo + " de esta hoja" + donde +
                                   ". No se procederá con la eliminación del Libro de Balas.",
                               FocoHoja::Ninguno};
    }
    return std::nullopt;
}

std::optional<RechazoHoja> BorrarHojaLibroBalas(double id, bool libroFibra) {
    ado::Transaccion t(*ConexionBD);
    if (t.Nivel() != 1) throw vb::ErrorVB(600, kModulo, *TablaMensajes(600));
    // Checked again under the write lock: another workstation may have added a sheet, booked the day
    // or moved a bale since the window asked.
    if (auto r = ComprobarBorradoHojaLibroBalas(id, libroFibra)) return r;
    if (auto r = BalaMovidaDeHoja(id)) return r;
    if (const vexadat::Lista balas =
            oBalas->LeerLista("SELECT Id FROM Balas WHERE Id_Hoja_Libro_Balas = " + IdSql(id)))
        for (std::size_t i = 0; i < balas->Filas(); ++i)
            if (oBalas->LeerPorId(vb::CDbl((*balas)(0, i)))) {
                oBalas->IdHojaLibroBalas(0);
                oBalas->Actualizar(false);
            }

    if (const vexadat::Lista entradas = oProductosDesmotacion->LeerLista(
            "SELECT Id FROM Productos_Desmotacion WHERE Id_Libro_Balas = " + IdSql(id)))
        for (std::size_t i = 0; i < entradas->Filas(); ++i) {
            const double idEntrada = vb::CDbl((*entradas)(0, i));
            if (const vexadat::Lista lineas = oContabilidadBalas->LeerLista(
                    "SELECT Id, Numero_Bala, Tipo, Origen FROM Contabilidad_Balas WHERE Id_Productos = " +
                    IdSql(idEntrada)))
                for (std::size_t j = 0; j < lineas->Filas(); ++j) {
                    const double idStock = IdStockBala(vb::Texto((*lineas)(1, j)), vb::Texto((*lineas)(2, j)),
                                                       vb::Texto((*lineas)(3, j)));
                    oContabilidadBalas->LimpiarCampos();
                    oContabilidadBalas->Id(vb::CDbl((*lineas)(0, j)));
                    oContabilidadBalas->Borrar(false);
                    if (idStock != 0) {
                        oStockBalas->LimpiarCampos();
                        oStockBalas->Id(idStock);
                        oStockBalas->Borrar(false);
                    }
                }
            oProductosDesmotacion->LimpiarCampos();
            oProductosDesmotacion->Id(idEntrada);
            oProductosDesmotacion->Borrar(false);
        }

    if (const vexadat::Lista mov = oContabilidadAlgodon->LeerLista(
            "SELECT Id FROM Contabilidad_Algodon WHERE Entrada_Salida = 'S' AND Id_Relacion_Entrada = " +
            IdSql(id))) {
        oContabilidadAlgodon->LimpiarCampos();
        oContabilidadAlgodon->Id(vb::CDbl((*mov)(0, 0)));
        oContabilidadAlgodon->Borrar(false);
    }
    oHojasLibroBalas->LimpiarCampos();
    oHojasLibroBalas->Id(id);
    oHojasLibroBalas->Borrar(false);
    t.Confirmar();
    return std::nullopt;
}

}  // namespace vexa
