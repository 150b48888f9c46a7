#include "produccion/basLibroBalas.h"

#include <cmath>
#include <utility>
#include <vector>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "produccion/basStockBalas.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTraductores.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

constexpr const char* kModulo = "basLibroBalas";

std::string Factoria() {
    return vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria"));
}

// The day as the books write it in their concepts.
std::string TextoFecha(vb::Fecha f) {
    return vb::Format(vb::Variant(f), "dd/mm/yyyy");
}

// A condition that holds for every moment of the day `f`, whatever time a row stored with it.
std::string MismoDia(std::string_view columna, vb::Fecha f) {
    const vb::Fecha dia = vb::DateValue(f);
    return "(" + std::string(columna) + " >= " + ado::SqlFecha(vb::Variant(dia)) + " AND " +
           std::string(columna) + " < " + ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, dia))) + ")";
}

// The maximum a one-value query gives, or nothing when it finds no row.
std::optional<double> Maximo(vexadat::ClaseTabla& clase, const std::string& sql) {
    const vexadat::Lista l = clase.LeerLista(sql);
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

std::string ClaveBala(long n, std::string_view tren) {
    return "Numero_Bala = " +
           ado::SqlTexto(std::string_view(vb::Format(vb::Variant(static_cast<double>(n)), "00000"))) +
           " AND Tren_Desmotado = " + ado::SqlTexto(std::string_view(tren));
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

// The by-product entries a sheet of the gin's own stands posts, in their order, with their kilos: seeds
// always, the others when switched on; a by-product of 0 kg (a rate of 0 %) posts nothing.
std::vector<std::pair<std::string, std::int32_t>> SubProductosHoja(std::int32_t consumido) {
    static constexpr SubProductoHoja kSubProductos[] = {
        {"S", nullptr, CalcularSemillas},
        {"A", "Aceites_Automatico", CalcularAceites},
        {"B", "Borras_Automatico", CalcularBorras},
        {"L", "Linters_Automatico", CalcularLinters},
        {"G", "Fibrilla_Automatico", CalcularFibrilla},
    };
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
        "SELECT MAX(Fecha) FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = " +
        ado::SqlTexto(producto) + " AND Fecha >= " + ado::SqlFecha(vb::Variant(vb::DateValue(fecha))));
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
        *oHojasLibroBalas, "SELECT MAX(Val(Numero_Hoja)) FROM Hojas_Libro_Balas WHERE Tren_Desmotado = " +
                               ado::SqlTexto(std::string_view(tren))));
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
    if (!oHojasLibroBalas->LeerFila("Numero_Hoja = " + ado::SqlTexto(std::string_view(anterior)) +
                                        " AND Tren_Desmotado = " + ado::SqlTexto(tren),
                                    obligatoria))
        return h;
    h.balasAcumuladas = oHojasLibroBalas->NumeroBalasAcumuladas();
    h.pesoAcumulado = oHojasLibroBalas->PesoAcumulado();
    if (const std::optional<double> ultima =
            Maximo(*oBalas, "SELECT MAX(Val(Numero_Bala)) FROM Balas WHERE Id_Hoja_Libro_Balas = " +
                                IdSql(oHojasLibroBalas->Id())))
        h.primeraBala = static_cast<long>(*ultima) + 1;
    return h;
}

void ComprobarNumeracionTramos(std::string_view tren, std::vector<TramoBalas>& tramos) {
    std::optional<long> siguiente = HojaSiguiente(tren, false).primeraBala;
    for (auto& t : tramos) {
        t.debeEmpezar.reset();
        if (!t.libre) continue;
        // A run that cannot start the next sheet gets none: the run after it still has to start there.
        if (siguiente && t.primera != *siguiente) {
            t.debeEmpezar = siguiente;
            continue;
        }
        siguiente = t.ultima + 1;
    }
}

bool ExisteHojaLibroAlgodon(vb::Fecha fecha) {
    return oContabilidadAlgodon
        ->LeerLista("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Fecha >= " +
                    ado::SqlFecha(vb::Variant(vb::DateValue(fecha))))
        .has_value();
}

bool ExisteHojaLibroProductos(std::string_view producto, vb::Fecha fecha) {
    return oLibroProductosDesmotacion
        ->LeerLista("SELECT Id FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = " +
                    ado::SqlTexto(std::string_view(producto)) + " AND " + MismoDia("Fecha", fecha))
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
    if (ExisteHojaLibroProductos(ProductoLibroBalas(h.libroFibra), plan.fecha))
        return R{412, {}, FocoHoja::Ninguno};
    if (DiaCerrado(vb::DateAdd("d", 7, plan.fecha))) return R{206, {}, FocoHoja::Fecha};
    if (ExisteHojaLibroAlgodon(plan.fecha))
        return R{
            0,
            "Ya está generado el Libro de Contabilidad de Algodón Bruto para la fecha seleccionada. No se "
            "creará el Libro de Balas correspondiente.",
            FocoHoja::Fecha};
    // Typed or picked, the signer is the party of that CIF/NIF, whatever blanks or letter case it came with.
    const std::string cifNif = vb::UCase(vb::Trim(h.cifNifFirmante));
    if (cifNif.empty() || !oTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(cifNif))) ||
        !oTerceros->EsPersonalDesmotadora())
        return R{501, {}, FocoHoja::Firmante};
    plan.idFirmante = oTerceros->Id();

    const std::string textoFecha = TextoFecha(plan.fecha);
    const vexadat::Lista rango =
        oBalas->LeerLista("SELECT MAX(Val(Numero_Bala)), MIN(Val(Numero_Bala)) FROM Balas WHERE " +
                          MismoDia("Fecha_Creacion", plan.fecha) +
                          " AND Tren_Desmotado = " + ado::SqlTexto(std::string_view(h.tren)));
    if (!rango || vb::IsNull((*rango)(0, 0)))
        return R{0,
                 "No existe ninguna bala con fecha de creación " + textoFecha + " en el Tren de Desmotado " +
                     h.tren,
                 FocoHoja::Fecha};
    plan.ultima = static_cast<long>(vb::CDbl((*rango)(0, 0)));
    plan.primera = static_cast<long>(vb::CDbl((*rango)(1, 0)));

    // The number follows the stand's sheets as they are now, whatever the box showed before.
    const HojaSiguienteTren siguiente = HojaSiguiente(h.tren);
    plan.numeroHoja = siguiente.numeroHoja;
    plan.balasAnteriores = siguiente.balasAcumuladas;
    plan.pesoAnterior = siguiente.pesoAcumulado;
    if (siguiente.primeraBala && plan.primera != *siguiente.primeraBala) return R{217, {}, FocoHoja::Fecha};

    if (oBalas->LeerLista("SELECT Id FROM Balas WHERE Fecha_Creacion < " +
                          ado::SqlFecha(vb::Variant(plan.fecha)) + " AND Tren_Desmotado = " +
                          ado::SqlTexto(std::string_view(h.tren)) + " AND Id_Hoja_Libro_Balas = 0"))
        return R{218, {}, FocoHoja::Fecha};

    std::int32_t peso = 0;
    for (long n = plan.primera; n <= plan.ultima; ++n) {
        const std::string codigo = CodigoBala(h.tren, std::to_string(n));
        if (!oBalas->LeerFila(ClaveBala(n, h.tren))) return R{221, codigo, FocoHoja::Fecha};
        if (oBalas->IdHojaLibroBalas() != 0) return R{219, codigo, FocoHoja::Fecha};
        if (vb::DateValue(oBalas->FechaCreacion()) != plan.fecha) return R{220, {}, FocoHoja::Fecha};
        peso += oBalas->PesoNeto();
    }
    return ComprobarLibrosProductos(h, plan.fecha, peso);
}

double GrabarHojaLibroBalas(const HojaNueva& h, const PlanHoja& plan) {
    ado::Transaccion t(*ConexionBD);
    if (t.Nivel() != 1) throw vb::ErrorVB(600, kModulo, *TablaMensajes(600));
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

    std::int32_t balas = 0, peso = 0;
    // Each bale is read once under the write lock; its lines and stock rows are written from that read.
    std::vector<std::pair<std::string, std::int32_t>> asentadas;  // number as stored, net weight
    for (long n = plan.primera; n <= plan.ultima; ++n) {
        oBalas->LeerFila(ClaveBala(n, h.tren), true);
        // Another workstation may have booked the bale since the checks.
        if (oBalas->IdHojaLibroBalas() != 0)
            throw vb::ErrorVB(219, kModulo,
                              *TablaMensajes(219) + " " + CodigoBala(h.tren, std::to_string(n)));
        oBalas->IdHojaLibroBalas(idHoja);
        ++balas;
        peso += oBalas->PesoNeto();
        asentadas.emplace_back(oBalas->NumeroBala(), oBalas->PesoNeto());
        oBalas->Actualizar(false);
    }

    // The products books are checked again under the write lock: another workstation may have made
    // a sheet of one of them since.
    if (const auto r = ComprobarLibrosProductos(h, plan.fecha, peso))
        throw vb::ErrorVB(vexadat::ErrorValidacion, kModulo,
                          r->mensaje ? TextoMensaje(r->mensaje) : r->texto);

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

    for (const auto& [numero, pesoBala] : asentadas) {
        const std::string codigo = CodigoBala(factoria, h.tren, numero);
        auto& linea = *oContabilidadBalas;
        linea.LimpiarCampos();
        linea.NumeroBala(codigo);
        linea.Tipo(producto);
        linea.Origen(origen);
        linea.OrigenProduccion(factoria);
        linea.Peso(pesoBala);
        linea.IdProductos(idEntrada);
        linea.Añadir(false);
        auto& stock = *oStockBalas;
        stock.LimpiarCampos();
        stock.NumeroBala(codigo);
        stock.Salida(false);
        stock.Tipo(producto);
        stock.Origen(origen);
        stock.PesoEntrada(pesoBala);
        stock.Añadir(false);
    }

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
    return idHoja;
}

std::optional<RechazoHoja> ComprobarBorradoHojaLibroBalas(double id, bool libroFibra) {
    using R = RechazoHoja;
    oHojasLibroBalas->LeerPorId(id, true);
    const std::string tren = oHojasLibroBalas->TrenDesmotado();
    const vb::Fecha fecha = vb::DateValue(oHojasLibroBalas->FechaCreacion());
    const double numero = vb::Val(oHojasLibroBalas->NumeroHoja());
    const std::optional<double> ultima = Maximo(
        *oHojasLibroBalas, "SELECT MAX(Val(Numero_Hoja)) FROM Hojas_Libro_Balas WHERE Tren_Desmotado = " +
                               ado::SqlTexto(std::string_view(tren)));
    if (!ultima || *ultima != numero) return R{612, {}, FocoHoja::Ninguno};
    if (ExisteHojaLibroProductos(ProductoLibroBalas(libroFibra), fecha)) return R{412, {}, FocoHoja::Ninguno};
    // A by-product entry of the sheet may already be booked in its own products book: deleting it
    // would leave that book's sheet without the entry it printed.
    if (oProductosDesmotacion->LeerLista("SELECT Id FROM Productos_Desmotacion WHERE Id_Libro_Balas = " +
                                         IdSql(id) + " AND Id_Libro_Productos <> 0"))
        return R{412, {}, FocoHoja::Ninguno};
    if (DiaCerrado(vb::DateAdd("d", 7, fecha))) return R{206, {}, FocoHoja::Ninguno};
    if (ExisteHojaLibroAlgodon(fecha))
        return R{
            0,
            "Ya está generado el Libro de Contabilidad de Algodón Bruto para la fecha del Libro de Balas que "
            "intentamos eliminar. No se procederá con la eliminación del Libro de Balas.",
            FocoHoja::Ninguno};
    return std::nullopt;
}

namespace {

// The first of the sheet's bales that moved after the sheet entered it: put in a lot, or moved by a
// later product entry (gone out, taken back). Deleting the sheet would take its stock row from under
// that movement.
std::optional<RechazoHoja> BalaMovidaDeHoja(double id) {
    if (const vexadat::Lista lote = oBalas->LeerLista(
            "SELECT Tren_Desmotado, Numero_Bala, Id_Lote FROM Balas WHERE Id_Hoja_Libro_Balas = " +
            IdSql(id) + " AND Id_Lote <> 0 ORDER BY Numero_Bala")) {
        std::string numeroLote;
        if (oLotes->LeerPorId(vb::CDbl((*lote)(2, 0)))) numeroLote = " " + oLotes->NumeroLote();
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

}  // namespace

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
