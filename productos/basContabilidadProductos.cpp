#include "productos/basContabilidadProductos.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "datos/Balas.h"
#include "datos/CierreDelDia.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "produccion/basStockBalas.h"
#include "productos/basBorrarHojaLibro.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTraductores.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

std::string ModoGestionContabilidadProductos;
double IdAsientoProductosActual = 0;
std::string ProduccionAsientoActual;

using ado::IdSql;
using ado::SqlFecha;

namespace {

std::string SqlTexto(std::string_view texto) {
    return ado::SqlTexto(texto);
}

// Error raised for a refused write of this module (the database is left as it was).
constexpr long ErrorContabilidadProductos = vexadat::ErrorValidacion;

[[noreturn]] void Rechazar(const std::string& fuente, const std::string& texto) {
    throw vb::ErrorVB(ErrorContabilidadProductos, fuente, texto);
}

std::int32_t Redondear(double x) {
    // Halves away from zero, as the number format "0" rounds.
    return static_cast<std::int32_t>(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5));
}

// Rows of a query as a list of columns by row; empty when it found nothing.
std::size_t Filas(const vexadat::Lista& l) {
    return l ? l->Filas() : 0;
}

// The entry's day of `fecha`: [fecha, fecha + 1) whatever time an entry carries.
std::string CondicionDia(const std::string& columna, const vb::Fecha& fecha) {
    const vb::Fecha dia = vb::DateValue(fecha);
    return columna + " >= " + SqlFecha(vb::Variant(dia)) + " AND " + columna + " < " +
           SqlFecha(vb::Variant(vb::DateAdd("d", 1, dia)));
}

void LeerAsiento(double id, const char* fuente) {
    if (!oProductosDesmotacion->LeerPorId(id))
        throw vb::ErrorVB(vexadat::ErrorFilaBorrada, fuente,
                          "La fila a la que intenta acceder ya no existe en la Base de Datos.");
}

bool EsEntrada(const std::string& operacion) {
    return operacion == "E" || operacion == "M";
}

void ComprobarAsientoAbierto(const char* fuente) {
    if (AsientoEnDiaCerrado(oProductosDesmotacion->FechaAsiento()))
        Rechazar(fuente, TextoDiaCerrado("acción"));
    // An entry a products-book sheet printed keeps its bales: the sheet goes first, whatever the path.
    if (oProductosDesmotacion->IdLibroProductos() != 0) Rechazar(fuente, TextoMensaje(709));
}

}  // namespace

// ---------------------------------------------------------------- spreading

std::vector<std::int32_t> RepartirPeso(std::int32_t total, const std::vector<double>& bases) {
    std::vector<std::int32_t> pesos;
    if (bases.empty()) return pesos;
    const std::int32_t t = total < 0 ? -total : total;
    double suma = 0;
    for (double b : bases) suma += b;
    std::int32_t acumulado = 0;
    for (double b : bases) {
        const double parte = suma != 0 ? t * b / suma : static_cast<double>(t) / bases.size();
        std::int32_t peso = Redondear(parte);
        if (peso < 0) peso = 0;
        if (acumulado + peso > t) peso = t - acumulado;
        acumulado += peso;
        pesos.push_back(peso);
    }
    if (acumulado < t) pesos.back() += t - acumulado;
    return pesos;
}

// ---------------------------------------------------------------- stock

bool LeerStockBala(const std::string& numeroBala, const std::string& tipo, const std::string& origen) {
    return oStockBalas->LeerFila("Numero_Bala = " + SqlTexto(numeroBala) + " AND Tipo = " + SqlTexto(tipo) +
                                 " AND Origen = " + SqlTexto(origen));
}

// ---------------------------------------------------------------- gates

bool AsientoEnDiaCerrado(const vb::Fecha& fecha) {
    return DiaCerrado(vb::DateAdd("d", 7, fecha));
}

bool AsientoGuardadoEnDiaCerrado(const vb::Fecha& fecha) {
    // No sheet bears a day the books never take: an entry an older build stored on one stays open to
    // be corrected or deleted whatever the closes after it.
    return AsientoEnDiaCerrado(fecha) &&
           oLibroProductosDesmotacion->DiaNoAdmitido(*ConexionBD, fecha).empty();
}

std::string TextoDiaCerrado(const std::string& accion) {
    return "Siete días posteriores a la fecha de este asiento está cerrado.\nNo se procesará la " + accion +
           " solicitada.";
}

bool HayHojaLibroProductos(const vb::Fecha& fecha, const std::string& tipoProducto) {
    return Filas(oLibroProductosDesmotacion->LeerLista(
               "SELECT Id FROM Libro_Productos_Desmotacion WHERE Fecha >= " +
               SqlFecha(vb::Variant(vb::DateValue(fecha))) +
               " AND Tipo_Producto = " + SqlTexto(tipoProducto))) > 0;
}

vexadat::CaminoSalida SalidaAsientoConHoja(const vb::Fecha& fecha, const std::string& tipoProducto) {
    const vexadat::Lista hojas = oLibroProductosDesmotacion->LeerLista(
        "SELECT Min(Fecha), Max(Numero_Paquete_SSCC) FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = "
        "? "
        "AND Fecha >= ?",
        {vb::Variant(tipoProducto), vb::Variant(vb::DateValue(fecha))});
    if (Filas(hojas) == 0) return {};
    const std::string libro = "Libro de Productos de Desmotación de " + DescripcionTipoProducto(tipoProducto);
    return vexadat::GuardarEntreHojas(
        vexadat::BorrarHojasDesde(*ConexionBD, (*hojas)(0, 0),
                                  vb::IsNumeric((*hojas)(1, 0)) && vb::CDbl((*hojas)(1, 0)) != 0, libro),
        libro);
}

int MensajeAsientoProtegido(bool borrar) {
    if (oProductosDesmotacion->IdLibroProductos() != 0) return borrar ? 710 : 709;
    if (oProductosDesmotacion->IdLibroBalas() != 0) return 710;
    return 0;
}

// ---------------------------------------------------------------- bale lines

std::optional<RechazoBala> ValidarBalaStock(const std::string& numeroBala, const std::string& origen,
                                            const std::string& tipo, const std::string& operacion) {
    const bool hay = LeerStockBala(numeroBala, tipo, origen);
    const bool fuera = hay && oStockBalas->Salida();
    if (operacion == "E") {
        if (hay && !fuera)
            return RechazoBala{"No se puede dar entrada a una Bala que ya está dentro",
                               ventanas::vbInformation};
    } else if (operacion == "M") {
        if (!hay) return RechazoBala{"No se puede deshacer una entrada de una Bala que no está dentro", 0};
        if (fuera)
            return RechazoBala{"No se puede deshacer una entrada de una Bala que ya está fuera.",
                               ventanas::vbInformation};
    } else if (operacion == "S") {
        if (!hay)
            return RechazoBala{"No se puede dar Salida a una Bala que no ha entrado.",
                               ventanas::vbInformation};
        if (fuera)
            return RechazoBala{"No se puede dar Salida a una Bala que ya está fuera",
                               ventanas::vbInformation};
    } else {
        if (!fuera)
            return RechazoBala{"No se puede deshacer una Salida de una Bala que no ha salido.",
                               ventanas::vbInformation};
    }
    return std::nullopt;
}

namespace {

// Moves the bale's stock row as a new line of the operation does; inside the caller's transaction.
// A bale that comes (back) in reuses its row when it has one, so a bale never has two rows.
void MoverStockAlAnadir(const std::string& codigo, const std::string& tipo, const std::string& origen,
                        const std::string& operacion) {
    const bool hay = LeerStockBala(codigo, tipo, origen);
    if (operacion == "E") {
        if (!hay) {
            oStockBalas->LimpiarCampos();
            oStockBalas->NumeroBala(codigo);
            oStockBalas->Tipo(tipo);
            oStockBalas->Origen(origen);
            oStockBalas->PesoEntrada(0);
            oStockBalas->PesoSalida(0);
            oStockBalas->Salida(false);
            oStockBalas->Añadir(false);
            return;
        }
        oStockBalas->Salida(false);
        oStockBalas->PesoSalida(0);
        oStockBalas->Actualizar(false);
    } else if (operacion == "M") {
        if (hay) oStockBalas->Borrar(false);
    } else if (hay) {
        oStockBalas->Salida(operacion == "S");
        oStockBalas->Actualizar(false);
    }
}

// Undoes the stock movement of line `idLinea` of the operation; inside the caller's transaction. A
// line whose bale a later entry moved again is not undone: the later entry must go first, or the
// stock would show a movement that no entry holds.
void MoverStockAlQuitar(double idLinea, const std::string& codigo, const std::string& tipo,
                        const std::string& origen, double peso, const std::string& operacion,
                        const char* fuente) {
    if (const auto despues = MovimientoPosteriorBala(idLinea, codigo, tipo, origen))
        Rechazar(fuente, "No se puede deshacer el movimiento de la Bala " + codigo + ": " +
                             NombreAsiento(*despues) + " la movió después. Borre antes ese asiento.");
    const bool hay = LeerStockBala(codigo, tipo, origen);
    // The weights the bale had before the line: those of its last exit and of its last entry or return.
    const auto salida = UltimoMovimientoBala(codigo, tipo, origen, "S", idLinea);
    const auto entrada = UltimoMovimientoBala(codigo, tipo, origen, "EN", idLinea);
    if (operacion == "E") {
        if (!hay) return;
        // A bale that came back in after an exit goes out again; one that never was in goes away.
        const auto anterior = UltimoMovimientoBala(codigo, tipo, origen, "EMSN", idLinea);
        if (anterior && anterior->operacion == "S") {
            oStockBalas->Salida(true);
            oStockBalas->PesoSalida(anterior->peso);
            if (entrada) oStockBalas->PesoEntrada(entrada->peso);
            oStockBalas->Actualizar(false);
        } else {
            oStockBalas->Borrar(false);
        }
        return;
    }
    // The bale goes back to where it was before the line: in for M and S, out for N. A bale entered
    // again since its MENOS ENTRADA cannot come in twice.
    if (operacion == "M" && hay && !oStockBalas->Salida())
        Rechazar(fuente, "La Bala " + codigo + " ha vuelto a entrar: no se puede deshacer la Menos Entrada.");
    const bool fuera = operacion == "N";
    if (!hay) {
        oStockBalas->LimpiarCampos();
        oStockBalas->NumeroBala(codigo);
        oStockBalas->Tipo(tipo);
        oStockBalas->Origen(origen);
        oStockBalas->PesoEntrada(entrada ? entrada->peso : peso);
        oStockBalas->PesoSalida(fuera && salida ? salida->peso : 0);
        oStockBalas->Salida(fuera);
        oStockBalas->Añadir(false);
        return;
    }
    oStockBalas->Salida(fuera);
    if (operacion == "S") oStockBalas->PesoSalida(0);
    if (operacion == "M") oStockBalas->PesoEntrada(peso);
    if (fuera) {
        // Out again as it went out before the return, with the weight it had entered with.
        if (salida) oStockBalas->PesoSalida(salida->peso);
        if (entrada) oStockBalas->PesoEntrada(entrada->peso);
    }
    oStockBalas->Actualizar(false);
}

}  // namespace

void RepartirPesoAsiento(double idAsiento) {
    const vexadat::Lista cantidad = oProductosDesmotacion->LeerLista(
        "SELECT Cantidad, Entrada_Salida FROM Productos_Desmotacion WHERE Id = " + IdSql(idAsiento));
    if (!Filas(cantidad)) return;
    const std::int32_t total = vb::CLng(ValorNumerico((*cantidad)(0, 0)));
    const std::string operacion = vb::Texto((*cantidad)(1, 0));
    // MENOS ENTRADA lines have no stock row: they share the kilos equally. The others share them by
    // the stock row's weight (S by the weight that entered, N by the one that left) and write it.
    const bool conStock = operacion != "M";
    const std::string base = operacion == "S"   ? "Stock_Balas.Peso_Entrada"
                             : operacion == "N" ? "Stock_Balas.Peso_Salida"
                                                : "1";
    const std::string sql =
        conStock ? "SELECT Contabilidad_Balas.Id, " + base +
                       ", Stock_Balas.Id, Contabilidad_Balas.Numero_Bala, Contabilidad_Balas.Tipo, "
                       "Contabilidad_Balas.Origen FROM Contabilidad_Balas, Stock_Balas WHERE "
                       "Contabilidad_Balas.Id_Productos = " +
                       IdSql(idAsiento) +
                       " AND Stock_Balas.Numero_Bala = Contabilidad_Balas.Numero_Bala AND Stock_Balas.Tipo = "
                       "Contabilidad_Balas.Tipo AND Stock_Balas.Origen = Contabilidad_Balas.Origen "
                       "ORDER BY Contabilidad_Balas.Id"
                 : "SELECT Id, 1, 0 FROM Contabilidad_Balas WHERE Id_Productos = " + IdSql(idAsiento) +
                       " ORDER BY Id";
    const vexadat::Lista lineas = oContabilidadBalas->LeerLista(sql);
    const std::size_t n = Filas(lineas);
    if (n == 0) return;
    std::vector<double> bases;
    for (std::size_t i = 0; i < n; ++i) {
        // ENTRADA spreads equally: the stock weight is what it writes, not what it weighs by.
        double b = operacion == "E" ? 1.0 : vb::CDbl(ValorNumerico((*lineas)(1, i)));
        // A returned bale is back in stock with no exit weight: it weighs by the exit it undoes.
        if (operacion == "N")
            if (const auto s =
                    UltimoMovimientoBala(vb::Texto((*lineas)(3, i)), vb::Texto((*lineas)(4, i)),
                                         vb::Texto((*lineas)(5, i)), "S", vb::CDbl((*lineas)(0, i))))
                b = s->peso;
        bases.push_back(b);
    }
    const std::vector<std::int32_t> pesos = RepartirPeso(total, bases);
    for (std::size_t i = 0; i < n; ++i) {
        const double peso = pesos[i];
        oContabilidadBalas->ActualizarPorId(vb::CDbl((*lineas)(0, i)), false,
                                            [&] { oContabilidadBalas->Peso(peso); });
        if (!conStock) continue;
        oStockBalas->ActualizarPorId(vb::CDbl((*lineas)(2, i)), false, [&] {
            if (operacion == "S") {
                oStockBalas->PesoSalida(peso);
            } else if (!oStockBalas->Salida()) {
                // In stock, entered or back: as the products package stores it too.
                oStockBalas->EnStock(peso);
            } else {
                // Gone out again since: only the kilos it came in with.
                oStockBalas->PesoEntrada(peso);
            }
        });
    }
}

void AnadirLineaBala(double idAsiento, const std::string& numeroBala, const std::string& origen) {
    ado::Transaccion t(*ConexionBD);
    LeerAsiento(idAsiento, "AnadirLineaBala");
    ComprobarAsientoAbierto("AnadirLineaBala");
    const std::string operacion = oProductosDesmotacion->EntradaSalida();
    const std::string tipo = oProductosDesmotacion->TipoProducto();
    const std::string codigo = vb::UCase(numeroBala);
    if (auto r = ValidarBalaStock(codigo, origen, tipo, operacion)) Rechazar("AnadirLineaBala", r->texto);
    MoverStockAlAnadir(codigo, tipo, origen, operacion);
    oContabilidadBalas->LimpiarCampos();
    oContabilidadBalas->NumeroBala(codigo);
    oContabilidadBalas->Tipo(tipo);
    oContabilidadBalas->Origen(origen);
    oContabilidadBalas->OrigenProduccion(oProductosDesmotacion->OrigenProduccion());
    oContabilidadBalas->IdProductos(idAsiento);
    oContabilidadBalas->Peso(1);
    oContabilidadBalas->Añadir(false);
    RepartirPesoAsiento(idAsiento);
    const std::int32_t paso = (operacion == "E" || operacion == "S") ? 1 : -1;
    oProductosDesmotacion->ActualizarPorId(idAsiento, false, [&] {
        oProductosDesmotacion->NumeroBalas(oProductosDesmotacion->NumeroBalas() + paso);
    });
    t.Confirmar();
}

std::vector<RechazoBala> AnadirLotesSalida(double idAsiento, const std::vector<double>& idsLotes,
                                           const std::string& origen) {
    std::vector<RechazoBala> rechazos;
    ado::Transaccion t(*ConexionBD);
    LeerAsiento(idAsiento, "AnadirLotesSalida");
    ComprobarAsientoAbierto("AnadirLotesSalida");
    const std::string operacion = oProductosDesmotacion->EntradaSalida();
    const std::string origenProduccion = vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria"));
    std::int32_t anadidas = 0;
    for (double idLote : idsLotes) {
        if (!oLotes->LeerPorId(idLote)) {
            RechazoBala perdido;
            perdido.texto = "El Lote seleccionado ya no existe en la Base de Datos.";
            perdido.icono = ventanas::vbExclamation;
            rechazos.push_back(std::move(perdido));
            continue;
        }
        const vexadat::Lista balas = oBalas->LeerLista(
            "SELECT Tren_Desmotado, Numero_Bala, Tipo_Bala FROM Balas WHERE Id_Lote = " + IdSql(idLote) +
            " ORDER BY Tren_Desmotado, Numero_Bala");
        for (std::size_t i = 0; i < Filas(balas); ++i) {
            const std::string codigo =
                origenProduccion + vb::Texto((*balas)(0, i)) + vb::Texto((*balas)(1, i));
            const std::string tipo = vb::Texto((*balas)(2, i)) == "0" ? "F" : "G";
            if (auto r = ValidarBalaStock(codigo, origen, tipo, operacion)) {
                rechazos.push_back(*r);
                continue;
            }
            MoverStockAlAnadir(codigo, tipo, origen, operacion);
            oContabilidadBalas->LimpiarCampos();
            oContabilidadBalas->NumeroBala(codigo);
            oContabilidadBalas->Tipo(tipo);
            oContabilidadBalas->Origen(origen);
            oContabilidadBalas->OrigenProduccion(origenProduccion);
            oContabilidadBalas->IdProductos(idAsiento);
            oContabilidadBalas->Peso(1);
            oContabilidadBalas->Añadir(false);
            ++anadidas;
        }
    }
    if (anadidas > 0) {
        RepartirPesoAsiento(idAsiento);
        const std::int32_t paso = operacion == "S" ? anadidas : -anadidas;
        oProductosDesmotacion->ActualizarPorId(idAsiento, false, [&] {
            oProductosDesmotacion->NumeroBalas(oProductosDesmotacion->NumeroBalas() + paso);
        });
    }
    t.Confirmar();
    return rechazos;
}

void BorrarLineaBala(double idLinea) {
    ado::Transaccion t(*ConexionBD);
    if (!oContabilidadBalas->LeerPorId(idLinea)) return;
    const double idAsiento = oContabilidadBalas->IdProductos();
    const std::string codigo = oContabilidadBalas->NumeroBala();
    const std::string tipo = oContabilidadBalas->Tipo();
    const std::string origen = oContabilidadBalas->Origen();
    const double peso = oContabilidadBalas->Peso();
    LeerAsiento(idAsiento, "BorrarLineaBala");
    ComprobarAsientoAbierto("BorrarLineaBala");
    const std::string operacion = oProductosDesmotacion->EntradaSalida();
    MoverStockAlQuitar(idLinea, codigo, tipo, origen, peso, operacion, "BorrarLineaBala");
    oContabilidadBalas->LeerPorId(idLinea, true);
    oContabilidadBalas->Borrar(false);
    RepartirPesoAsiento(idAsiento);
    const std::int32_t paso = (operacion == "E" || operacion == "S") ? -1 : 1;
    oProductosDesmotacion->ActualizarPorId(idAsiento, false, [&] {
        oProductosDesmotacion->NumeroBalas(oProductosDesmotacion->NumeroBalas() + paso);
    });
    t.Confirmar();
}

void BorrarAsiento(double idAsiento) {
    ado::Transaccion t(*ConexionBD);
    LeerAsiento(idAsiento, "BorrarAsiento");
    // The list checked these before asking; another workstation may have booked the entry or closed
    // its day since.
    if (MensajeAsientoProtegido(true)) Rechazar("BorrarAsiento", TextoMensaje(710));
    if (AsientoGuardadoEnDiaCerrado(oProductosDesmotacion->FechaAsiento()))
        Rechazar("BorrarAsiento", TextoDiaCerrado("baja"));
    const std::string operacion = oProductosDesmotacion->EntradaSalida();
    const std::string tipo = oProductosDesmotacion->TipoProducto();
    if (tipo == "F" || tipo == "G") {
        const vexadat::Lista lineas = oContabilidadBalas->LeerLista(
            "SELECT Id, Numero_Bala, Tipo, Origen, Peso FROM Contabilidad_Balas WHERE Id_Productos = " +
            IdSql(idAsiento) + " ORDER BY Id");
        for (std::size_t i = 0; i < Filas(lineas); ++i) {
            MoverStockAlQuitar(vb::CDbl((*lineas)(0, i)), vb::Texto((*lineas)(1, i)),
                               vb::Texto((*lineas)(2, i)), vb::Texto((*lineas)(3, i)),
                               vb::CDbl(ValorNumerico((*lineas)(4, i))), operacion, "BorrarAsiento");
            oContabilidadBalas->LeerPorId(vb::CDbl((*lineas)(0, i)), true);
            oContabilidadBalas->Borrar(false);
        }
    }
    LeerAsiento(idAsiento, "BorrarAsiento");
    oProductosDesmotacion->Borrar(false);
    t.Confirmar();
}

// ---------------------------------------------------------------- products book

TotalesDia LeerTotalesDia(const std::string& tipoProducto, const vb::Fecha& fecha) {
    TotalesDia r;
    const vexadat::Lista l = oProductosDesmotacion->LeerLista(
        "SELECT Entrada_Salida, Sum(Cantidad), Sum(Numero_Balas) FROM Productos_Desmotacion WHERE "
        "Tipo_Producto = " +
        SqlTexto(tipoProducto) + " AND " + CondicionDia("Fecha_Asiento", fecha) + " GROUP BY Entrada_Salida");
    for (std::size_t i = 0; i < Filas(l); ++i) {
        const std::int32_t kilos = vb::CLng(ValorNumerico((*l)(1, i)));
        const std::int32_t balas = vb::CLng(ValorNumerico((*l)(2, i)));
        if (EsEntrada(vb::Texto((*l)(0, i)))) {
            r.entradas += kilos;
            r.balasEntradas += balas;
        } else {
            r.salidas += kilos;
            r.balasSalidas += balas;
        }
    }
    return r;
}

std::string SiguienteNumeroHoja(const std::string& tipoProducto) {
    const vexadat::Lista l = oLibroProductosDesmotacion->LeerLista(
        "SELECT Numero_Hoja FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = " +
        SqlTexto(tipoProducto));
    long mayor = 0;
    for (std::size_t i = 0; i < Filas(l); ++i)
        mayor = std::max(mayor, static_cast<long>(vb::Val(vb::Texto((*l)(0, i)))));
    return vb::Format(vb::Variant(static_cast<std::int32_t>(mayor + 1)), "0000");
}

namespace {

// The carried-forward figures of the product's next sheet numbered `numero`: the previous sheet's
// accumulations plus its totals (all 0 for the first sheet).
struct Arrastre {
    std::int32_t entradas = 0, salidas = 0, balasEntradas = 0, balasSalidas = 0;
};

Arrastre LeerArrastre(const std::string& tipoProducto, const std::string& numero) {
    Arrastre a;
    const long n = static_cast<long>(vb::Val(numero));
    if (n <= 1) return a;
    const std::string anterior = vb::Format(vb::Variant(static_cast<std::int32_t>(n - 1)), "0000");
    oLibroProductosDesmotacion->LeerFila(
        "Tipo_Producto = " + SqlTexto(tipoProducto) + " AND Numero_Hoja = " + SqlTexto(anterior), true);
    auto& h = *oLibroProductosDesmotacion;
    a.entradas = h.AcumuladoAnteriorEntradas() + h.TotalHojaEntradas();
    a.salidas = h.AcumuladoAnteriorSalidas() + h.TotalHojaSalidas();
    a.balasEntradas = h.AcumuladoBalasEntradas() + h.TotalBalasEntradas();
    a.balasSalidas = h.AcumuladoBalasSalidas() + h.TotalBalasSalidas();
    return a;
}

std::string NombreLibro(const std::string& tipoProducto) {
    return "Libro de Productos de Desmotación de " + DescripcionTipoProducto(tipoProducto);
}

bool HayAsientosSinHoja(const std::string& tipoProducto, const std::string& condicionFecha) {
    return Filas(oProductosDesmotacion->LeerLista(
               "SELECT Id FROM Productos_Desmotacion WHERE Tipo_Producto = " + SqlTexto(tipoProducto) +
               " AND (Id_Libro_Productos = 0 OR Id_Libro_Productos IS NULL) AND " + condicionFecha)) > 0;
}

}  // namespace

PrevisionHoja PreverHoja(const std::string& tipoProducto, const vb::Fecha& fecha) {
    PrevisionHoja p;
    p.numeroHoja = SiguienteNumeroHoja(tipoProducto);
    p.dia = LeerTotalesDia(tipoProducto, fecha);
    const Arrastre a = LeerArrastre(tipoProducto, p.numeroHoja);
    p.existencias = a.entradas - a.salidas + p.dia.entradas - p.dia.salidas;
    p.existenciasBalas = a.balasEntradas - a.balasSalidas + p.dia.balasEntradas - p.dia.balasSalidas;
    return p;
}

namespace {

// The days, oldest first, before `antesDe` with entries of the product on no sheet.
std::vector<vb::Fecha> DiasConAsientosSinHoja(const std::string& tipoProducto, const vb::Fecha& antesDe) {
    const vexadat::Lista l = oProductosDesmotacion->LeerLista(
        "SELECT Fecha_Asiento FROM Productos_Desmotacion WHERE Tipo_Producto = " + SqlTexto(tipoProducto) +
        " AND (Id_Libro_Productos = 0 OR Id_Libro_Productos IS NULL) AND Fecha_Asiento < " +
        SqlFecha(vb::Variant(antesDe)) + " ORDER BY Fecha_Asiento");
    std::vector<vb::Fecha> dias;
    for (std::size_t i = 0; i < Filas(l); ++i) {
        const vb::Fecha dia = vb::DateValue(vb::CDate((*l)(0, i)));
        if (dias.empty() || dias.back() != dia) dias.push_back(dia);
    }
    return dias;
}

}  // namespace

vexadat::CaminoSalida SalidaAsientosAnteriores(const vb::Fecha& fecha, const std::string& tipoProducto,
                                               bool conSuDia) {
    std::vector<vb::Fecha> dias =
        DiasConAsientosSinHoja(tipoProducto, vb::DateAdd("d", conSuDia ? 1 : 0, vb::DateValue(fecha)));
    // A day no sheet may bear (an older build stored the entry so) is mended in the entries' window.
    constexpr const char* kVentana = "Contabilidad Productos de la Desmotación";
    const std::vector<vb::Fecha> fuera = oLibroProductosDesmotacion->SacarDiasNoAdmitidos(*ConexionBD, dias);
    if (dias.empty())
        return vexadat::SalidaApuntesSinHoja(NombreLibro(tipoProducto), dias, {}, fuera, kVentana);
    // A day on or before the product's last sheet is booked only once the sheets from it on are deleted.
    std::vector<vexadat::HojaDeLibro> posteriores;
    const vexadat::Lista hojas = oLibroProductosDesmotacion->LeerLista(
        "SELECT Numero_Hoja, Fecha, Numero_Paquete_SSCC FROM Libro_Productos_Desmotacion WHERE "
        "Tipo_Producto = " +
        SqlTexto(tipoProducto) + " AND Fecha >= " + SqlFecha(vb::Variant(dias.front())) +
        " ORDER BY Fecha, Numero_Hoja");
    for (std::size_t i = 0; i < Filas(hojas); ++i) {
        const vb::Fecha dia = vb::DateValue(vb::CDate((*hojas)(1, i)));
        const vb::Variant& paquete = (*hojas)(2, i);
        posteriores.push_back({vb::Texto((*hojas)(0, i)), dia, AsientoEnDiaCerrado(dia),
                               !paquete.esNull() && !paquete.esEmpty() && vb::CDbl(paquete) != 0});
    }
    return vexadat::SalidaApuntesSinHoja(NombreLibro(tipoProducto), dias, posteriores, fuera, kVentana);
}

std::string BalasQueEsperaHojaLibro(const vb::Fecha& fechaHoja, const std::string& tipoProducto,
                                    std::vector<vexadat::CaminoSalida>* salidas) {
    const vb::Fecha fecha = vb::DateValue(fechaHoja);
    const std::vector<std::string> trenes = TrenesQueAsientanProducto(tipoProducto);
    const auto balas = oBalas->SinHojaLibroBalas(fecha, trenes);
    if (balas.empty()) return {};
    // Once the bale-book sheets are made, this book takes their entries: the sheets of their days
    // after its last one, and of any day between with entries on no sheet, go before this day's.
    const auto hojas = [&](const std::vector<vexadat::CaminoSalida>& caminos) {
        std::optional<vb::Fecha> ultima;
        if (const vexadat::Lista l = oLibroProductosDesmotacion->LeerLista(
                "SELECT Max(Fecha) FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = " +
                SqlTexto(tipoProducto));
            Filas(l) > 0 && !(*l)(0, 0).esNull() && !(*l)(0, 0).esEmpty())
            ultima = vb::DateValue(vb::CDate((*l)(0, 0)));
        return HojasDelLibroTrasBalas(caminos, trenes, fecha, NombreLibro(tipoProducto), ultima,
                                      DiasConAsientosSinHoja(tipoProducto, fecha));
    };
    return TextoBalasSinHojaLibro(balas, "No se creará la hoja del Libro de Productos de Desmotación.",
                                  salidas, hojas);
}

int CrearHojaLibro(const vb::Fecha& fechaHoja, const std::string& tipoProducto, const std::string& cifNif,
                   double& id, std::string* aviso) {
    const vb::Fecha fecha = vb::DateValue(fechaHoja);
    if (AsientoEnDiaCerrado(fecha)) return -1;
    ado::Transaccion t(*ConexionBD);
    if (Filas(oLibroProductosDesmotacion->LeerLista(
            "SELECT Id FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = " + SqlTexto(tipoProducto) +
            " AND " + CondicionDia("Fecha", fecha))) > 0) {
        // The day's entries that came after its sheet are booked the way a later sheet's refusal says.
        if (aviso) *aviso = vexadat::TextoSalida(SalidaAsientosAnteriores(fecha, tipoProducto, true));
        return 712;
    }
    // The book goes in date order: a sheet before the product's last one would book its day out of
    // order and the later sheets' carried-forward totals would no longer follow. Entries of that day on
    // no sheet are booked the way a later sheet's refusal for them says.
    if (const vexadat::Lista l = oLibroProductosDesmotacion->LeerLista(
            "SELECT Max(Fecha) FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = " +
            SqlTexto(tipoProducto));
        Filas(l) > 0 && !(*l)(0, 0).esNull() && !(*l)(0, 0).esEmpty()) {
        const vb::Fecha ultima = vb::DateValue(vb::CDate((*l)(0, 0)));
        if (ultima > fecha) {
            if (aviso) {
                *aviso = "La última hoja del " + NombreLibro(tipoProducto) + " es de fecha " +
                         vb::Format(vb::Variant(ultima), "dd/mm/yyyy") +
                         ". No puede añadirse una hoja de fecha anterior.";
                if (const std::string salida =
                        vexadat::TextoSalida(SalidaAsientosAnteriores(fecha, tipoProducto, true));
                    !salida.empty())
                    *aviso += " " + salida;
            }
            return -4;
        }
    }
    // The bale-book sheet of a day posts its fibre entry, and an own fibre stand's its by-products: it
    // refuses a day this book already has a sheet for.
    if (std::string t = BalasQueEsperaHojaLibro(fecha, tipoProducto); !t.empty()) {
        if (aviso) *aviso = std::move(t);
        return -2;
    }
    if (cifNif.empty() || !oTerceros->LeerFila("Cif_Nif = " + SqlTexto(cifNif)) ||
        !oTerceros->EsPersonalDesmotadora())
        return 501;
    const double idFirmante = oTerceros->Id();
    if (HayAsientosSinHoja(tipoProducto, "Fecha_Asiento < " + SqlFecha(vb::Variant(fecha)))) {
        if (aviso) *aviso = vexadat::TextoSalida(SalidaAsientosAnteriores(fecha, tipoProducto));
        return 713;
    }
    if (!HayAsientosSinHoja(tipoProducto, CondicionDia("Fecha_Asiento", fecha))) return 714;
    const std::string numero = SiguienteNumeroHoja(tipoProducto);
    const Arrastre a = LeerArrastre(tipoProducto, numero);
    const TotalesDia dia = LeerTotalesDia(tipoProducto, fecha);
    if (dia.entradas == 0 && dia.salidas == 0) return 715;

    auto& h = *oLibroProductosDesmotacion;
    h.LimpiarCampos();
    h.AcumuladoAnteriorEntradas(a.entradas);
    h.AcumuladoBalasEntradas(a.balasEntradas);
    h.AcumuladoAnteriorSalidas(a.salidas);
    h.AcumuladoBalasSalidas(a.balasSalidas);
    h.TotalHojaEntradas(dia.entradas);
    h.TotalBalasEntradas(dia.balasEntradas);
    h.TotalHojaSalidas(dia.salidas);
    h.TotalBalasSalidas(dia.balasSalidas);
    h.Existencias(a.entradas - a.salidas);
    h.ExistenciasBalas(a.balasEntradas - a.balasSalidas);
    h.IdPersonalDesmotadora(idFirmante);
    h.TipoProducto(tipoProducto);
    h.NumeroHoja(numero);
    h.Fecha(fecha);
    h.NumeroPaqueteSSCC(0);
    h.Añadir(false);
    id = h.Id();

    const vexadat::Lista asientos = oProductosDesmotacion->LeerLista(
        "SELECT Id FROM Productos_Desmotacion WHERE Tipo_Producto = " + SqlTexto(tipoProducto) + " AND " +
        CondicionDia("Fecha_Asiento", fecha));
    for (std::size_t i = 0; i < Filas(asientos); ++i)
        oProductosDesmotacion->ActualizarPorId(vb::CDbl((*asientos)(0, i)), false,
                                               [&] { oProductosDesmotacion->IdLibroProductos(id); });
    t.Confirmar();
    return 0;
}

namespace {

// The way to delete the product's sheet `numero` of `fecha`: the closes that made its day final (and
// sent it) undone, the last first, then the product's later sheets deleted, the last first. A sheet
// sent with no close to undo is the authority's alone.
vexadat::CaminoSalida SalidaBorrarHojaLibro(const std::string& tipo, double numero, vb::Fecha fecha) {
    using T = vexadat::ActoSalida::Tipo;
    vexadat::CaminoSalida camino;
    if (auto deshacer = vexadat::DeshacerCierresDesde(*ConexionBD, fecha, 7))
        camino.actos.push_back(std::move(*deshacer));
    const vexadat::Lista siguiente = oLibroProductosDesmotacion->LeerLista(
        "SELECT Fecha FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = " +
        ado::SqlTexto(std::string_view(tipo)) + " AND Fecha >= " + ado::SqlFecha(vb::Variant(fecha)) +
        " AND Val(Numero_Hoja) > " + ado::SqlNumero(vb::Variant(numero)) + " ORDER BY Fecha");
    if (Filas(siguiente) > 0) {
        vexadat::ActoSalida borrar{T::BorrarHojasLibros};
        borrar.dia = vb::DateValue(vb::CDate((*siguiente)(0, 0)));
        borrar.libros = {"Libro de Productos de Desmotación de " + DescripcionTipoProducto(tipo)};
        camino.actos.push_back(std::move(borrar));
    }
    if (camino.actos.empty()) camino.quien = "Solo la Orvania puede anular una hoja que ya se le envió.";
    return camino;
}

}  // namespace

int BorrarHojaLibro(double id, vexadat::CaminoSalida* salida) {
    ado::Transaccion t(*ConexionBD);
    if (!oLibroProductosDesmotacion->LeerPorId(id)) return 306;
    const std::string tipo = oLibroProductosDesmotacion->TipoProducto();
    const std::string numero = oLibroProductosDesmotacion->NumeroHoja();
    const vb::Fecha fecha = vb::DateValue(oLibroProductosDesmotacion->Fecha());
    const bool ultima = vb::Val(SiguienteNumeroHoja(tipo)) - 1 == vb::Val(numero);
    const bool cerrada = AsientoEnDiaCerrado(fecha);
    // A sheet that went to the authority in a package: what it holds there cannot change.
    const vexadat::Lista l = oLibroProductosDesmotacion->LeerLista(
        "SELECT Numero_Paquete_SSCC FROM Libro_Productos_Desmotacion WHERE Id = " + IdSql(id));
    const bool enviada =
        Filas(l) > 0 && !(*l)(0, 0).esNull() && !(*l)(0, 0).esEmpty() && vb::CDbl((*l)(0, 0)) != 0;
    if (!ultima || cerrada || enviada) {
        if (salida) *salida = SalidaBorrarHojaLibro(tipo, vb::Val(numero), fecha);
        return !ultima ? 717 : cerrada ? -1 : -3;
    }
    const vexadat::Lista asientos = oProductosDesmotacion->LeerLista(
        "SELECT Id FROM Productos_Desmotacion WHERE Id_Libro_Productos = " + IdSql(id));
    for (std::size_t i = 0; i < Filas(asientos); ++i)
        oProductosDesmotacion->ActualizarPorId(vb::CDbl((*asientos)(0, i)), false,
                                               [&] { oProductosDesmotacion->IdLibroProductos(0); });
    oLibroProductosDesmotacion->LeerPorId(id, true);
    oLibroProductosDesmotacion->Borrar(false);
    t.Confirmar();
    return 0;
}

int BorrarHojaLibro(double id) {
    return BorrarHojaLibro(id, nullptr);
}

}  // namespace vexa
