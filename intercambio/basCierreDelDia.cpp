#include "intercambio/basCierreDelDia.h"

#include <algorithm>
#include <map>
#include <set>

#include "ado/Literales.h"
#include "configuracion/ConfiguracionLocal.h"
#include "datos/AnexosRepetidos.h"
#include "datos/Balas.h"
#include "datos/CargasPorVolver.h"
#include "datos/NumeroEntrega.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basPaquetes.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "produccion/basStockBalas.h"
#include "productos/basContabilidadProductos.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/basTraductores.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Configuracion.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

std::string Dia(vb::Fecha f) {
    return vb::Format(vb::Variant(f), "dd/mm/yyyy");
}
std::string Literal(vb::Fecha f) {
    return ado::SqlFecha(vb::Variant(vb::DateValue(f)));
}
vb::Fecha MasDias(vb::Fecha f, int dias) {
    return vb::DateAdd("d", dias, vb::DateValue(f));
}

// A close's way out as the clerk reads it: its acts one a line, the close the last, then who alone can
// mend it.
std::string TextoCamino(const vexadat::CaminoSalida& camino) {
    if (camino.actos.empty()) return camino.quien;
    return std::string(camino.actos.size() > 1 ? "Para cerrarlo, por este orden:\n" : "Para cerrarlo:\n") +
           camino.Numerado("\n");
}

// The earliest date a statement gives in column 1 of its first row; nothing when it gives no row.
std::optional<vb::Fecha> Primera(vexadat::ClaseTabla& objeto, const std::string& sql) {
    const auto lista = objeto.LeerLista(sql);
    if (!lista) return std::nullopt;
    return vb::DateValue(vb::CDate((*lista)(1, 0)));
}

// Activity strictly after a day (any time of a later day), earliest first.
std::optional<vb::Fecha> Posterior(vexadat::ClaseTabla& objeto, const char* tabla, const char* columna,
                                   vb::Fecha despuesDe) {
    return Primera(objeto, std::string("SELECT Id, ") + columna + " FROM " + tabla + " WHERE " + columna +
                               ">=" + Literal(MasDias(despuesDe, 1)) + " ORDER BY " + columna);
}

// A row on or before a day (any time of that day) that no book or sheet holds yet (among those
// `ademas`, a further condition, picks).
bool SinAsignar(vexadat::ClaseTabla& objeto, const char* tabla, const char* columnaFecha, const char* enlace,
                vb::Fecha hasta, const std::string& ademas = {}) {
    return objeto
        .LeerLista(std::string("SELECT Id, ") + columnaFecha + " FROM " + tabla + " WHERE " + columnaFecha +
                   "<" + Literal(MasDias(hasta, 1)) + " AND (" + enlace + "=0 OR " + enlace + " IS NULL)" +
                   (ademas.empty() ? "" : " AND " + ademas))
        .has_value();
}

[[noreturn]] void Rechazar(long codigo, vb::Fecha dia, const std::string& detalle = {}) {
    throw vb::ErrorVB(codigo, "AccionAñadir",
                      TextoRechazoCierre(codigo, dia) + (detalle.empty() ? "" : "\n" + detalle));
}

vb::Fecha Hoy() {
    return vb::DateValue(vb::Now());
}

long Campana() {
    return vb::CLng(vb::Variant(ValorConfiguracion("Campaña")));
}

}  // namespace

std::string TextoRechazoCierre(long codigo, vb::Fecha dia) {
    const std::string d = Dia(dia);
    switch (codigo) {
        case RechazoNoHayDiaParaCerrar:
            return "No hay ningún día para cerrar.";
        case RechazoEntregasSinRelacion:
            return "Existen Documentos de Control de Algodón Sin Demotar recibidos en fecha igual o anterior "
                   "al día que "
                   "intentamos cerrar " +
                   d + " y que no están en una Relación Diaria.";
        case RechazoBalasSinHoja:
            return "Existen balas creadas siete dias antes del día que intentamos cerrar " + d +
                   " y que no están en ningún listado de balas.";
        case RechazoSinActividad:
            return "No hay ningún día con actividad por cerrar.";
        case RechazoDiaFuturo:
            return "No puede ser cerrado un día superior al que indica el sistema " + d;
        case RechazoSuspendido:
            return "Ha suspendido el cierre del día.";
        case RechazoCambiadoEntretanto:
            return "Otro puesto ha cerrado o cambiado los días por cerrar mientras contestaba: el día " + d +
                   " ya no es el siguiente por cerrar. Vuelva a intentarlo.";
        case RechazoCerradoEntretanto:
            return "Otro puesto ha cerrado el día " + d +
                   " mientras contestaba. Vuelva a intentarlo si queda otro día por cerrar.";
        case RechazoCargasPorVolver:
            return "Quedan cargas borradas para volver a darlas de alta, recibidas el día " + d + " o antes.";
        case RechazoAnexosRepetidos:
            return "Existen entregas recibidas en fecha igual o anterior al día que intentamos cerrar " + d +
                   " con el mismo Nº de Documento Calidad (Anexo 2).";
        case RechazoAsientosAlgodonSinLibro:
            return "Existen asientos de contabilidad de algodon  de siete días antes del día que intentamos "
                   "cerrar " +
                   d + " y que no están en el libro de contabilidad de algodón.";
        case RechazoAsientosProductosSinLibro:
            return "Existen asientos de contabilidad de productos de desmotación de siete días antes al día "
                   "que "
                   "intentamos cerrar " +
                   d + " y que no están en ningúna hoja del libro de productos de desmotación";
    }
    return {};
}

std::vector<std::string> PasosHastaSuDia(const vexadat::CabidaEntrega& c) {
    const std::string dia = Dia(c.Fecha);
    std::vector<std::string> pasos;
    const bool registro = c.HojasRegistroDesde;
    if (c.Cierre)
        pasos.push_back("borre desde el último los Cierres del Día del " + dia + " o posterior" +
                        (c.Enviado ? " (el de un día ya enviado se borra con el código de apertura que da la "
                                     "Orvania)"
                                   : ""));
    if (!c.HojaLibro.empty() || registro)
        pasos.push_back(std::string("borre desde la última las hojas ") +
                        (!c.HojaLibro.empty() && registro
                             ? "del Libro de Contabilidad de Existencias de Algodón Sin Desmotar y del Libro "
                               "de Registro de Entradas"
                         : registro ? "del Libro de Registro de Entradas"
                                    : "del Libro de Contabilidad de Existencias de Algodón Sin "
                                      "Desmotar") +
                        " de fecha " + dia + " o posterior");
    return pasos;
}

namespace {

// A book as the ways name it: "" the raw-cotton book, else the products book of that letter.
std::string NombreLibro(const std::string& libro) {
    return libro.empty() ? std::string("Libro de Contabilidad de Algodón Bruto")
                         : "Libro de Productos de Desmotación de " + DescripcionTipoProducto(libro);
}

// The letter of a book a way names: "" for the raw-cotton book; nothing for another name.
std::optional<std::string> LetraLibro(const std::string& nombre) {
    for (const char* letra : {"", "F", "G", "S", "A", "B", "L"})
        if (NombreLibro(letra) == nombre) return std::string(letra);
    return std::nullopt;
}

// The letter of the book whose sheet the act makes; nothing for any other act.
std::optional<std::string> LetraHojaLibro(const vexadat::ActoSalida& a) {
    if (a.tipo != vexadat::ActoSalida::Tipo::CrearHojaLibro || a.libros.empty()) return std::nullopt;
    return LetraLibro(a.libros.front());
}

// The books as they stand now, for the words of a close's way: which of its books' sheets one branch
// alone takes.
const LibrosDelCamino& LibrosAhora() {
    static const LibrosDelCamino libros{
        [](const vexadat::ActoSalida& a) {
            const auto letra = LetraHojaLibro(a);
            const vb::Fecha d = vb::DateValue(a.dia);
            if (!letra) return false;
            if (!letra->empty()) return ExisteHojaLibroProductos(*letra, d);
            return oLibroContabilidadAlgodon
                ->LeerLista("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Fecha >= " + Literal(d) +
                            " AND Fecha < " + Literal(MasDias(d, 1)))
                .has_value();
        },
        [](const vexadat::ActoSalida& a) {
            const auto letra = LetraHojaLibro(a);
            const vb::Fecha d = vb::DateValue(a.dia);
            const std::string dia = " >= " + Literal(d) + " AND Fecha_Asiento < " + Literal(MasDias(d, 1));
            if (!letra) return false;
            if (letra->empty())
                return SinAsignar(*oContabilidadAlgodon, "Contabilidad_Algodon", "Fecha_Asiento",
                                  "Id_Libro_Contabilidad", d, "Fecha_Asiento" + dia);
            return SinAsignar(
                *oProductosDesmotacion, "Productos_Desmotacion", "Fecha_Asiento", "Id_Libro_Productos", d,
                "Tipo_Producto = " + ado::SqlTexto(std::string_view(*letra)) + " AND Fecha_Asiento" + dia);
        },
        [](const vexadat::ActoSalida& hoja, const vexadat::ActoSalida& a) {
            const auto letra = LetraHojaLibro(a);
            if (!letra || vb::DateValue(hoja.dia) != vb::DateValue(a.dia)) return false;
            const LibrosDeHoja l = LibrosQueAsientaHoja(hoja.tren, hoja.dia);
            return letra->empty()
                       ? l.algodon
                       : std::find(l.productos.begin(), l.productos.end(), *letra) != l.productos.end();
        }};
    return libros;
}

// The bale-book sheets to make, those that can be made now first.
void HojasDeBalas(vexadat::CaminoSalida& camino, const std::vector<HojaPosible>& hojas) {
    for (const bool despues : {false, true})
        for (const auto& h : hojas)
            if (h.despues == despues)
                camino.actos.push_back({vexadat::ActoSalida::Tipo::CrearHoja, h.tren, {}, {}, h.dia});
}

// The net weight the bale-book sheet of that stand and day will hold once the acts of `camino` before
// it are done: the stand's bales on no sheet, or on a sheet the way deletes, on the day the way gives
// them, less those it deletes.
std::int32_t PesoTrasLaSalida(const vexadat::CaminoSalida& camino, const std::string& tren, vb::Fecha dia) {
    using T = vexadat::ActoSalida::Tipo;
    std::map<double, vb::Fecha> fechas;
    std::set<double> borradas;
    std::string hojas;
    for (const auto& a : camino.actos) {
        if (a.tren != tren) continue;
        if (a.tipo == T::CambiarFecha) fechas[vb::Val(a.bala)] = vb::DateValue(a.dia);
        if (a.tipo == T::BorrarBala) borradas.insert(vb::Val(a.bala));
        if (a.tipo == T::BorrarHoja)
            hojas += (hojas.empty() ? "" : ", ") + ado::SqlTexto(std::string_view(a.hoja));
    }
    const std::string bala = "SELECT Numero_Bala, Fecha_Creacion, Peso_Neto FROM Balas WHERE ";
    const std::string delTren = "Tren_Desmotado = " + ado::SqlTexto(std::string_view(tren));
    std::string sql = bala + delTren + " AND Id_Hoja_Libro_Balas = 0 UNION ALL " + bala + delTren +
                      " AND Id_Hoja_Libro_Balas IS NULL";
    if (!hojas.empty())
        sql += " UNION ALL " + bala + "Id_Hoja_Libro_Balas IN (SELECT Id FROM Hojas_Libro_Balas WHERE " +
               delTren + " AND Numero_Hoja IN (" + hojas + "))";
    std::int32_t peso = 0;
    const vexadat::Lista l = oBalas->LeerLista(sql);
    for (std::size_t f = 0; l && f < l->Filas(); ++f) {
        const double numero = vb::Val(vb::Texto((*l)(0, f)));
        const vb::Variant& fecha = (*l)(1, f);
        if (borradas.count(numero) || vb::Texto(fecha).empty()) continue;
        const auto cambiada = fechas.find(numero);
        if ((cambiada != fechas.end() ? cambiada->second : vb::DateValue(vb::CDate(fecha))) ==
            vb::DateValue(dia))
            peso += vb::Texto((*l)(2, f)).empty() ? 0 : vb::CLng((*l)(2, f));
    }
    return peso;
}

// The other books' sheets the close of `cierre` waits for, then the close: those the bale-book sheets
// post to, those of `algodon` (days the way's register sheets post to), those the way deletes (each
// book's sheets from its day on, by the book's name) and any of a book with entries of the close's week
// on no sheet; each book's days in order ("": the raw-cotton book; else a product).
void HojasDeLibrosYCierre(vexadat::CaminoSalida& camino, const std::vector<HojaPosible>& hojas,
                          vb::Fecha cierre, const std::set<vb::Fecha>& algodon = {},
                          const std::vector<std::pair<std::string, vb::Fecha>>& borradas = {},
                          const std::vector<HojaPosible>& posteriores = {}) {
    using T = vexadat::ActoSalida::Tipo;
    const vb::Fecha limite = MasDias(cierre, -6);
    const std::string hasta = Literal(limite);
    std::map<std::string, std::set<vb::Fecha>> dias;
    // Each sheet's by-products as its bales will stand then: a day may weigh nothing now.
    for (const auto& h : hojas) {
        const LibrosDeHoja l = LibrosQueAsientaHoja(h.tren, h.dia, PesoTrasLaSalida(camino, h.tren, h.dia));
        if (l.algodon) dias[""].insert(vb::DateValue(h.dia));
        for (const auto& p : l.productos) dias[p].insert(vb::DateValue(h.dia));
    }
    for (const vb::Fecha d : algodon)
        if (d < limite) dias[""].insert(d);
    const auto nombre = NombreLibro;
    for (const auto& [libro, desde] : borradas) {
        const bool algodonBruto = libro == nombre("");
        // Either book's sheets, read through one record class (a plain read of their days).
        if (const auto l = oLibroContabilidadAlgodon->LeerLista(
                algodonBruto
                    ? "SELECT '', Fecha FROM Libro_Contabilidad_Algodon WHERE Fecha >= " + Literal(desde)
                    : "SELECT Tipo_Producto, Fecha FROM Libro_Productos_Desmotacion WHERE Fecha >= " +
                          Literal(desde)))
            for (std::size_t f = 0; f < l->Filas(); ++f)
                if (const std::string letra = vb::Texto((*l)(0, f)); nombre(letra) == libro)
                    dias[letra].insert(vb::DateValue(vb::CDate((*l)(1, f))));
    }
    if (const auto l = oContabilidadAlgodon->LeerLista(
            "SELECT DISTINCT Fecha_Asiento FROM Contabilidad_Algodon WHERE (Id_Libro_Contabilidad = 0 OR "
            "Id_Libro_Contabilidad IS NULL) AND Fecha_Asiento < " +
            hasta))
        for (std::size_t f = 0; f < l->Filas(); ++f) dias[""].insert(vb::DateValue(vb::CDate((*l)(0, f))));
    if (const auto l =
            oProductosDesmotacion->LeerLista("SELECT DISTINCT Tipo_Producto, Fecha_Asiento FROM "
                                             "Productos_Desmotacion WHERE (Id_Libro_Productos "
                                             "= 0 OR Id_Libro_Productos IS NULL) AND Fecha_Asiento < " +
                                             hasta))
        for (std::size_t f = 0; f < l->Filas(); ++f)
            if (const vb::Variant& letra = (*l)(0, f); !letra.esNull() && !vb::Texto(letra).empty())
                dias[vb::Texto(letra)].insert(vb::DateValue(vb::CDate((*l)(1, f))));
    // As the bales will stand once the way's acts are done, a later day among those whose sheets are
    // made again may hold bales on no sheet (a bale given its date, or its sheet deleted): its bale-book
    // sheet, and the stand's sheets before it, go before that day's other sheets.
    std::map<std::string, vb::Fecha> hastaTren;
    for (const auto& h : posteriores)
        for (const auto& [libro, fechas] : dias)
            if (fechas.count(vb::DateValue(h.dia)) && (!hastaTren.count(h.tren) || hastaTren[h.tren] < h.dia))
                hastaTren[h.tren] = h.dia;
    for (const auto& h : posteriores)
        if (const auto t = hastaTren.find(h.tren); t != hastaTren.end() && !(t->second < h.dia))
            camino.actos.push_back({T::CrearHoja, h.tren, {}, {}, vb::DateValue(h.dia)});
    // A book sheet makes the day seven days after it due for a close: one after the last close and
    // before this one is closed first.
    vb::Fecha ultimo;
    const bool hayCierre = LeerFechaUltimoCierre(ultimo);
    std::optional<vb::Fecha> primero;
    const auto debido = [&](vb::Fecha d) {
        const vb::Fecha c = MasDias(d, 7);
        if ((!hayCierre || c > vb::DateValue(ultimo)) && c < vb::DateValue(cierre) &&
            (!primero || c < *primero))
            primero = c;
    };
    for (const auto& h : hojas) debido(h.dia);
    for (const auto& [libro, fechas] : dias) {
        // A day no sheet may bear is not made: its entries are mended in their window first.
        std::vector<vb::Fecha> orden(fechas.begin(), fechas.end());
        (libro.empty() ? static_cast<vexadat::ClaseTabla&>(*oLibroContabilidadAlgodon)
                       : *oLibroProductosDesmotacion)
            .SacarDiasNoAdmitidos(*ConexionBD, orden);
        for (const vb::Fecha d : orden) {
            debido(d);
            camino.actos.push_back({T::CrearHojaLibro});
            camino.actos.back().dia = d;
            camino.actos.back().libros = {nombre(libro)};
        }
    }
    vexadat::ActoSalida cerrar{T::CerrarElDia};
    cerrar.dia = primero.value_or(vb::DateValue(cierre));
    if (primero) cerrar.hasta = vb::DateValue(cierre);
    // The closes the way undoes are made again first, one after another.
    for (const auto& a : camino.actos)
        if (a.tipo == T::DeshacerCierres && a.dia < cerrar.dia) {
            cerrar.dia = a.dia;
            cerrar.hasta = vb::DateValue(cierre);
            cerrar.enviado = cerrar.enviado || a.enviado;
        }
    camino.actos.push_back(std::move(cerrar));
}

}  // namespace

namespace {

// The deliveries on no register sheet up to a day, earliest first (centre, number, day).
vexadat::Lista EntregasSinHoja(vb::Fecha hasta) {
    return oEntregas->LeerLista(
        "SELECT Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion FROM Entregas WHERE "
        "(Id_Relacion_Entrada = 0 OR Id_Relacion_Entrada IS NULL) AND Fecha_Recepcion < " +
        Literal(MasDias(hasta, 1)) + " ORDER BY Fecha_Recepcion, Codigo_Centro_Recepcion, Numero_Entrega");
}

std::string Campo(const vexadat::Lista& l, std::size_t f, int c) {
    return vb::Texto((*l)(c, f));
}

// What the first day's deliveries need, as the register and the close's own rule read it: the sheet
// of that day takes each centre's numbers one after the other, so a delivery of the day after a gap,
// or out of its centre's order, is told first (read by index, one day's deliveries).
vexadat::CabidaEntrega CabidaPrimerDia(const vexadat::Lista& l) {
    const vb::Fecha primera = vb::DateValue(vb::CDate((*l)(2, 0)));
    vexadat::CabidaEntrega c = oEntregas->LeerCabida(Campo(l, 0, 0), Campo(l, 0, 1), primera);
    for (std::size_t f = 1; f < l->Filas() && !c.ConHueco() && !c.FueraDeNumeracion() &&
                            vb::DateValue(vb::CDate((*l)(2, f))) == primera;
         ++f)
        if (vexadat::CabidaEntrega otra = oEntregas->LeerCabida(Campo(l, f, 0), Campo(l, f, 1), primera);
            otra.ConHueco() || otra.FueraDeNumeracion())
            c = otra;
    return c;
}

}  // namespace

namespace {

vexadat::CaminoSalida CaminoEntregasSinHoja(vb::Fecha hasta) {
    using T = vexadat::ActoSalida::Tipo;
    vexadat::CaminoSalida camino;
    const vexadat::Lista l = EntregasSinHoja(hasta);
    if (!l || l->Filas() == 0) return camino;
    const vexadat::CabidaEntrega c = CabidaPrimerDia(l);
    const vb::Fecha primera = c.Fecha;
    auto& actos = camino.actos;
    const auto acto = [&](T tipo, vb::Fecha dia) -> vexadat::ActoSalida& {
        actos.push_back({tipo});
        actos.back().dia = dia;
        return actos.back();
    };
    if (c.FueraDeNumeracion()) {
        camino.quien = "Consulte a la Orvania.";
        return camino;
    }
    if (c.ConHueco()) {
        vexadat::ActoSalida& a = acto(T::AltaEntregasQueFaltan, primera);
        a.entrega = c.FaltaDesde;
        a.entregaHasta = c.FaltaHasta;
        acto(T::CrearHojaRegistro, primera);
        std::set<vb::Fecha> registro{primera};
        HojasDeLibrosYCierre(camino, {}, hasta, registro);
        camino.quien = "Si no existen, consulte a la Orvania.";
        return camino;
    }
    // What stands in its way goes first, the last first, and is made again after its day's sheet.
    if (c.Cierre) {
        vexadat::ActoSalida& a = acto(T::DeshacerCierres, primera);
        a.hasta = *c.Cierre;
        a.enviado = c.Enviado;
    }
    // The days whose sheets the way makes, read before it deletes any: the delivery's own, those of the
    // register sheets and raw-cotton sheets it deletes, and those of the other deliveries on no sheet.
    const std::string algodonBruto = "Libro de Contabilidad de Algodón Bruto";
    std::set<vb::Fecha> registro{primera}, algodon;
    if (!c.HojaLibro.empty()) {
        acto(T::BorrarHojasLibros, primera).libros = {algodonBruto};
        if (const vexadat::Lista hojas = oLibroContabilidadAlgodon->LeerLista(
                "SELECT Id, Fecha FROM Libro_Contabilidad_Algodon WHERE Fecha >= " + Literal(primera)))
            for (std::size_t f = 0; f < hojas->Filas(); ++f)
                algodon.insert(vb::DateValue(vb::CDate((*hojas)(1, f))));
    }
    if (c.HojasRegistroDesde)
        if (const vexadat::Lista hojas = oRelacionDeEntradas->LeerLista(
                "SELECT Codigo_Centro_Recepcion, Numero_Relacion, Fecha_Relacion FROM Relacion_De_Entradas "
                "WHERE Fecha_Relacion >= " +
                Literal(primera) + " ORDER BY Val(Numero_Relacion)");
            hojas && hojas->Filas() > 0) {
            const std::size_t ultima = hojas->Filas() - 1;
            vexadat::ActoSalida& a = acto(T::BorrarHojasRegistro, primera);
            a.centro = Campo(hojas, 0, 0);
            a.hoja = Campo(hojas, 0, 1);
            a.hojaHasta = Campo(hojas, ultima, 1);
            for (std::size_t f = 0; f < hojas->Filas(); ++f)
                registro.insert(vb::DateValue(vb::CDate((*hojas)(2, f))));
        }
    for (std::size_t f = 1; f < l->Filas(); ++f) registro.insert(vb::DateValue(vb::CDate((*l)(2, f))));
    // Each day's register sheet, then its raw-cotton sheet, which takes that day's entries: by date,
    // from the delivery's own day.
    std::set<vb::Fecha> dias = registro;
    dias.insert(algodon.begin(), algodon.end());
    for (const vb::Fecha d : dias) {
        if (registro.count(d)) acto(T::CrearHojaRegistro, d);
        if (algodon.count(d)) acto(T::CrearHojaLibro, d).libros = {algodonBruto};
    }
    // Then what the close waits for next: the bales' way (the acts of those that need one of their
    // own first, then their sheets) and the other books' sheets, then the close; or who alone can.
    // The raw-cotton sheets the way already makes again are not asked twice.
    for (const vb::Fecha d : algodon) registro.erase(d);
    std::vector<HojaPosible> hojas;
    const std::vector<BalaSinHoja> balas = BalasSinHoja(MasDias(hasta, -7), &hojas);
    vexadat::CaminoSalida resto = SalidaBalasSinHoja(balas, hojas, hasta, registro);
    actos.insert(actos.end(), resto.actos.begin(), resto.actos.end());
    if (!resto.quien.empty()) camino.quien = resto.quien;
    // The undone closes are made again from the delivery's day, each sent one with its daily file.
    if (c.Cierre && !actos.empty() && actos.back().tipo == T::CerrarElDia) {
        vexadat::ActoSalida& cerrar = actos.back();
        cerrar.hasta = std::max({cerrar.hasta, cerrar.dia, *c.Cierre});
        cerrar.dia = std::min(cerrar.dia, primera);
        cerrar.enviado = cerrar.enviado || c.Enviado;
    }
    return camino;
}

}  // namespace

vexadat::CaminoSalida SalidaEntregasSinHoja(vb::Fecha hasta) {
    vexadat::CaminoSalida camino = CaminoEntregasSinHoja(hasta);
    vexadat::NombrarCargasPorVolver(*ConexionBD, camino, hasta);
    return camino;
}

std::string TextoEntregasSinHoja(vb::Fecha hasta) {
    const vexadat::Lista lista = EntregasSinHoja(hasta);
    if (!lista || lista->Filas() == 0) return {};
    constexpr std::size_t kNombradas = 10;
    const std::string factoria = ValorConfiguracion("Codigo_Factoria");
    const auto nombre = [&](std::size_t f) {
        return vexadat::NombreEntrega(factoria, Campo(lista, f, 0), Campo(lista, f, 1));
    };
    const std::size_t total = lista->Filas(), nombradas = std::min(total, kNombradas);
    std::string r = total == 1 ? "La entrega sin hoja del Libro de Registro de Entradas: "
                               : "Las entregas sin hoja del Libro de Registro de Entradas: ";
    for (std::size_t f = 0; f < nombradas; ++f)
        r += (f ? ", " : "") + nombre(f) + " del " + Dia(vb::CDate((*lista)(2, f)));
    if (total > nombradas) r += " y " + std::to_string(total - nombradas) + " más";
    r += ".\n";
    const vexadat::CabidaEntrega c = CabidaPrimerDia(lista);
    if (c.ConHueco() || c.FueraDeNumeracion()) r += c.Motivo() + "\n";
    return r + TextoCamino(SalidaEntregasSinHoja(hasta));
}

namespace {

// Rows on no book sheet as the clerk reads them: `que` ("asiento", "apunte") of the book, at most 10
// of `nombres` (each "[product ]del day", in order, "y N más" for the rest).
std::string TextoSinHoja(const std::string& que, const std::string& libro, std::size_t filas,
                         const std::vector<std::string>& nombres) {
    constexpr std::size_t kNombradas = 10;
    const std::size_t nombradas = std::min(nombres.size(), kNombradas);
    std::string r = filas == 1 ? "El " + que + " sin hoja del " + libro + ": "
                               : "Los " + que + "s sin hoja del " + libro + ": ";
    for (std::size_t i = 0; i < nombradas; ++i) r += (i ? ", " : "") + nombres[i];
    if (nombres.size() > nombradas) r += " y " + std::to_string(nombres.size() - nombradas) + " más";
    return r + ".\n";
}

}  // namespace

std::string TextoAlgodonSinHoja(vb::Fecha hasta) {
    const auto lista = oContabilidadAlgodon->LeerLista(
        "SELECT Fecha_Asiento FROM Contabilidad_Algodon WHERE (Id_Libro_Contabilidad = 0 OR "
        "Id_Libro_Contabilidad IS NULL) AND Fecha_Asiento < " +
        Literal(MasDias(hasta, 1)) + " ORDER BY Fecha_Asiento");
    if (!lista || lista->Filas() == 0) return {};
    // A sheet takes one day's entries: they are named by day.
    std::vector<std::string> dias;
    for (std::size_t f = 0; f < lista->Filas(); ++f)
        if (std::string d = "del " + Dia(vb::CDate((*lista)(0, f))); dias.empty() || dias.back() != d)
            dias.push_back(std::move(d));
    return TextoSinHoja("apunte", "Libro de Contabilidad de Algodón Bruto", lista->Filas(), dias);
}

std::string TextoProductosSinHoja(vb::Fecha hasta) {
    const auto lista = oProductosDesmotacion->LeerLista(
        "SELECT Tipo_Producto, Fecha_Asiento FROM Productos_Desmotacion WHERE Fecha_Asiento < " +
        Literal(MasDias(hasta, 1)) +
        " AND (Id_Libro_Productos = 0 OR Id_Libro_Productos IS NULL) ORDER BY Fecha_Asiento, Tipo_Producto");
    if (!lista || lista->Filas() == 0) return {};
    // A sheet takes one product's entries of one day: they are named by product and day.
    std::vector<std::string> hojas;
    std::set<std::pair<std::string, double>> vistas;
    for (std::size_t f = 0; f < lista->Filas(); ++f) {
        const std::string tipo = vb::Texto((*lista)(0, f));
        const vb::Fecha dia = vb::DateValue(vb::CDate((*lista)(1, f)));
        if (!vistas.insert({tipo, dia.serial}).second) continue;
        const std::string d = DescripcionTipoProducto(tipo);
        hojas.push_back((d.empty() ? "producto \"" + tipo + "\"" : d) + " del " + Dia(dia));
    }
    return TextoSinHoja("asiento", "Libro de Productos de Desmotación", lista->Filas(), hojas);
}

namespace {

// The bales on no bale-book sheet of the stands whose sheets post to the books of `borradas` (each
// deleted from its day on, to be made again), up to the last sheet those books have, each with its
// way; `hojas`, the bale-book sheets of those days, in their order.
std::vector<BalaSinHoja> BalasQueEsperanLibros(const std::vector<std::pair<std::string, vb::Fecha>>& borradas,
                                               std::vector<HojaPosible>& hojas) {
    std::set<std::string> trenes;
    std::optional<vb::Fecha> ultima;
    for (const auto& [libro, desde] : borradas) {
        const auto letra = LetraLibro(libro);
        if (!letra) continue;
        for (const auto& t : letra->empty() ? TrenesQueAsientanAlgodon() : TrenesQueAsientanProducto(*letra))
            trenes.insert(t);
        if (const auto l = oLibroContabilidadAlgodon->LeerLista(
                letra->empty() ? std::string("SELECT MAX(Fecha) FROM Libro_Contabilidad_Algodon")
                               : "SELECT MAX(Fecha) FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = " +
                                     ado::SqlTexto(std::string_view(*letra)));
            l && !vb::IsNull((*l)(0, 0)) && !vb::Texto((*l)(0, 0)).empty())
            if (const vb::Fecha f = vb::DateValue(vb::CDate((*l)(0, 0))); !ultima || *ultima < f) ultima = f;
    }
    if (trenes.empty() || !ultima) return {};
    std::string lista;
    for (const auto& t : trenes) lista += (lista.empty() ? "" : ", ") + ado::SqlTexto(std::string_view(t));
    const std::vector<BalaPendiente> pendientes =
        BalasPendientes("Balas.Tren_Desmotado IN (" + lista + ")", "3, 1, 2");
    if (pendientes.empty()) return {};
    const ReglasLibroBalas reglas(pendientes);
    std::vector<BalaSinHoja> balas;
    std::set<std::string> conSalida;  // the stands whose bales a deleted sheet kept out
    for (const auto& b : pendientes)
        if (!(*ultima < b.Fecha)) {
            const VeredictoBala v = reglas.Veredicto(b.Tren, b.Numero);
            if (v.salida == SalidaBala::Ninguna) continue;
            balas.push_back(BalaConSalida(v, b));
            conSalida.insert(b.Tren);
        }
    for (const auto& h : reglas.Hojas())
        if (!(*ultima < h.dia) && conSalida.count(h.tren)) hojas.push_back(h);
    return balas;
}

}  // namespace

namespace {

vexadat::CaminoSalida CaminoAsientosSinHoja(vb::Fecha cierre) {
    using T = vexadat::ActoSalida::Tipo;
    const vb::Fecha semana = MasDias(cierre, -7);
    const std::string hasta = Literal(MasDias(semana, 1));
    vexadat::CaminoSalida camino;
    // Each book's days with entries on no sheet: a day the book has passed is booked once its sheets
    // from that day on are deleted, the last first, and made again after it.
    std::vector<vexadat::CaminoSalida> libros{
        oLibroContabilidadAlgodon->SalidaApuntesAnteriores(semana, true)};
    if (const auto l = oProductosDesmotacion->LeerLista(
            "SELECT DISTINCT Tipo_Producto FROM Productos_Desmotacion WHERE (Id_Libro_Productos = 0 OR "
            "Id_Libro_Productos IS NULL) AND Fecha_Asiento < " +
            hasta + " ORDER BY Tipo_Producto"))
        for (std::size_t f = 0; f < l->Filas(); ++f) {
            const std::string letra = vb::Texto((*l)(0, f));
            if (letra.empty())
                camino.quien =
                    "Ningún Libro de Productos de Desmotación recoge un asiento sin tipo de producto: "
                    "corríjalo o bórrelo en Contabilidad Productos de la Desmotación.";
            else
                libros.push_back(SalidaAsientosAnteriores(semana, letra, true));
        }
    // A day the close has made final takes no sheet until its closes are undone. Closes none of which
    // went in a daily file the clerk deletes himself in Cierre del Día; a sent one only the authority's
    // code re-opens.
    const vexadat::ActoSalida* primera = nullptr;
    for (const auto& c : libros)
        for (const auto& a : c.actos)
            if (a.tipo == T::CrearHojaLibro && (!primera || a.dia < primera->dia)) primera = &a;
    std::optional<vexadat::ActoSalida> deshacer;
    if (vb::Fecha ultimo; primera && LeerFechaUltimoCierre(ultimo) && DiaCerrado(MasDias(primera->dia, 7))) {
        const vb::Fecha final = MasDias(primera->dia, 7);
        if (oCierreDelDia->LeerLista("SELECT Id FROM Cierre_del_Dia WHERE Fecha_Cierre >= " + Literal(final) +
                                     " AND Numero_Paquete_SSCC <> 0")) {
            camino.quien = vexadat::QuienReabre(primera->Frase(), primera->dia, ultimo);
        } else {
            deshacer.emplace(vexadat::ActoSalida{T::DeshacerCierres});
            deshacer->dia = final;
            deshacer->hasta = vb::DateValue(ultimo);
        }
    }
    for (const auto& c : libros)
        if (!c.quien.empty() && camino.quien.find(c.quien) == std::string::npos)
            camino.quien += (camino.quien.empty() ? "" : " ") + c.quien;
    if (!camino.quien.empty()) return camino;
    // Then the deleted sheets made again among the days on no sheet, each book's in date order, and
    // the close.
    std::vector<std::pair<std::string, vb::Fecha>> borradas;
    for (const auto& c : libros)
        for (const auto& a : c.actos)
            if (a.tipo == T::CorregirApuntes) camino.actos.push_back(a);
    for (const auto& c : libros)
        for (const auto& a : c.actos)
            if (a.tipo == T::BorrarHojasLibros) {
                camino.actos.push_back(a);
                for (const auto& libro : a.libros) borradas.emplace_back(libro, a.dia);
            }
    // A remade sheet of a day whose bales of the stands that post to its book are on no bale-book sheet
    // is refused for them: their own acts, then their sheets, go before the books' sheets of their days.
    std::vector<HojaPosible> hojas;
    const std::vector<BalaSinHoja> balas = BalasQueEsperanLibros(borradas, hojas);
    // A bale no act mends: who alone can, said once for all such bales.
    vexadat::CaminoSalida solo;
    for (const auto& b : balas) solo.SumarQuien(b.Salida);
    if (!solo.quien.empty()) {
        camino.actos.clear();
        camino.quien = solo.quien;
        return camino;
    }
    std::vector<vexadat::ActoSalida> despues;
    for (const auto& b : balas) {
        bool hoja = false;
        for (vexadat::ActoSalida a : b.Salida.actos) {
            hoja = hoja || a.tipo == T::CrearHoja;
            if (a.tipo == T::CrearHoja || a.tipo == T::CrearHojasLibros) continue;
            // The books this way already deletes from an earlier day are not deleted again.
            if (a.tipo == T::BorrarHojasLibros) {
                std::erase_if(a.libros, [&](const std::string& l) {
                    return std::any_of(borradas.begin(), borradas.end(),
                                       [&](const auto& x) { return x.first == l && !(a.dia < x.second); });
                });
                if (a.libros.empty()) continue;
                for (const auto& libro : a.libros) borradas.emplace_back(libro, a.dia);
            }
            auto& donde = hoja ? despues : camino.actos;
            if (std::find(donde.begin(), donde.end(), a) == donde.end()) donde.push_back(a);
        }
    }
    HojasDeLibrosYCierre(camino, hojas, cierre, {}, borradas, hojas);
    camino.actos.insert(camino.actos.end() - 1, despues.begin(), despues.end());
    // The undone closes go first, and the days are closed again from the first of them on.
    if (deshacer) {
        camino.actos.insert(camino.actos.begin(), *deshacer);
        vexadat::ActoSalida& cerrar = camino.actos.back();
        if (deshacer->dia < cerrar.dia) {
            cerrar.hasta = std::max(cerrar.hasta, cerrar.dia);
            cerrar.dia = deshacer->dia;
        }
    }
    return camino;
}

}  // namespace

vexadat::CaminoSalida SalidaAsientosSinHoja(vb::Fecha cierre) {
    vexadat::CaminoSalida camino = CaminoAsientosSinHoja(cierre);
    vexadat::NombrarCargasPorVolver(*ConexionBD, camino, cierre);
    return camino;
}

std::vector<BalaSinHoja> BalasSinHoja(vb::Fecha hasta, std::vector<HojaPosible>* hojas) {
    // Every bale on no sheet of the stands concerned, whatever its day: a later one may lie among the
    // numbers of an earlier day's run.
    std::vector<BalaPendiente> pendientes = BalasPendientes("Balas.Fecha_Creacion IS NOT NULL", "3, 1, 2");
    std::set<std::string> trenes;
    const vb::Fecha limite = MasDias(hasta, 1);
    for (const auto& b : pendientes)
        if (b.Fecha < limite) trenes.insert(b.Tren);
    // Sample remains are owed no sheet.
    std::erase_if(pendientes, [&](const BalaPendiente& b) {
        return !trenes.count(b.Tren) || !vexadat::Balas::TrenConLibro(b.Tren);
    });
    const ReglasLibroBalas reglas(pendientes);
    // The bales up to the day, any later one whose way out gives it a day up to it, and any of a day no
    // book takes.
    std::vector<BalaSinHoja> balas;
    for (const auto& b : pendientes) {
        const VeredictoBala v = reglas.Veredicto(b.Tren, b.Numero);
        if (b.Fecha < limite || (v.salida == SalidaBala::CambiarFecha && v.dia < limite) ||
            v.salida == SalidaBala::CorregirFecha)
            balas.push_back(BalaConSalida(v, b));
    }
    if (hojas) *hojas = reglas.Hojas();
    return balas;
}

std::string TextoBalasSinHoja(const std::vector<BalaSinHoja>& balas, const std::vector<HojaPosible>& hojas,
                              std::optional<vb::Fecha> cierre) {
    // The bales and their reasons as every path says them; then only the sheets the book's own checks
    // let be made, in the order they must be made: first those that can be made now, then those that
    // wait for the ways out above; then the other books' sheets and the close, when it is the close
    // that asks.
    const auto ahora =
        static_cast<std::size_t>(std::count_if(hojas.begin(), hojas.end(), [&](const HojaPosible& h) {
            return !h.despues && (!cierre || h.dia < MasDias(*cierre, -6));
        }));
    return TextoRazonesBalas(balas, SalidaBalasSinHoja(balas, hojas, cierre), ahora, &LibrosAhora());
}

std::vector<vexadat::CaminoSalida> SalidasBorrandoBalas(const std::vector<BalaSinHoja>& balas,
                                                        const std::vector<HojaPosible>& hojas,
                                                        std::optional<vb::Fecha> cierre) {
    return SalidasBorrando(balas, SalidaBalasSinHoja(balas, hojas, cierre), &LibrosAhora());
}

vexadat::CaminoSalida SalidaBalasSinHoja(const std::vector<BalaSinHoja>& balas,
                                         const std::vector<HojaPosible>& hojas,
                                         std::optional<vb::Fecha> cierre,
                                         const std::set<vb::Fecha>& algodon) {
    using T = vexadat::ActoSalida::Tipo;
    // Each bale's way, split at its sheet: the sheets themselves are those of `hojas`, in their order.
    // A bale no act of the program mends holds every close back: then only who alone can.
    vexadat::CaminoSalida camino;
    for (const auto& b : balas) camino.SumarQuien(b.Salida);
    if (!camino.quien.empty()) return camino;
    std::vector<vexadat::ActoSalida> despues;
    for (const auto& b : balas) {
        bool hoja = false;
        for (const auto& a : b.Salida.actos) {
            if (a.tipo == T::CrearHoja) {
                hoja = true;
                continue;
            }
            // The closes are undone once, first, from the earliest any bale needs.
            if (a.tipo == T::DeshacerCierres) {
                if (camino.actos.empty() || camino.actos.front().tipo != T::DeshacerCierres)
                    camino.actos.insert(camino.actos.begin(), a);
                vexadat::ActoSalida& deshacer = camino.actos.front();
                deshacer.dia = std::min(deshacer.dia, a.dia);
                deshacer.hasta = std::max(deshacer.hasta, a.hasta);
                deshacer.enviado = deshacer.enviado || a.enviado;
                continue;
            }
            std::vector<vexadat::ActoSalida>& donde = hoja ? despues : camino.actos;
            if (std::find(donde.begin(), donde.end(), a) == donde.end()) donde.push_back(a);
        }
    }
    // The sheets of the close's week; with the close, those of later days wait for the other books'.
    std::vector<HojaPosible> semana, posteriores;
    for (const auto& h : hojas) (!cierre || h.dia < MasDias(*cierre, -6) ? semana : posteriores).push_back(h);
    HojasDeBalas(camino, semana);
    // With the close, the books' sheets the ways delete are made again among those it waits for, each
    // named with its day.
    std::vector<std::pair<std::string, vb::Fecha>> borradas;
    if (cierre) {
        for (const auto& a : camino.actos)
            if (a.tipo == T::BorrarHojasLibros)
                for (const auto& l : a.libros) borradas.emplace_back(l, a.dia);
        std::erase_if(despues, [](const vexadat::ActoSalida& a) { return a.tipo == T::CrearHojasLibros; });
    }
    camino.actos.insert(camino.actos.end(), despues.begin(), despues.end());
    // The close follows even with no bale-book sheet to make (a bale only moved to a later day).
    if (cierre) HojasDeLibrosYCierre(camino, semana, *cierre, algodon, borradas, posteriores);
    return camino;
}

std::string TextoDiaCerrado(vb::Fecha dia) {
    return "Acaba usted de cerrar el día: " + Dia(dia) + " . Esto supone bloquear " +
           "la entrada de nuevas Entregas de Algodón Bruto para este día o la modificación de las existentes "
           "con "
           "esta fecha de Recepcion, lo mismo ocurre con otra documentación: " +
           "Hojas de Balas y Balas, Libros de Contabilidad  -de siete dias anteriores al cerrado- etc. " +
           "Este cierre podrá ser borrado hasta que se produzca el envío a los Servicios Centrales de la "
           "ORV. Para "
           "mayor información consulte dentro de las 'Funciones Generales' el apartado 'Coherencia del "
           "Documento' "
           "en el Manual de Usuario.";
}

vb::Variant MinimoMatriz(const std::vector<vb::Variant>& valores) {
    if (valores.empty()) return vb::Variant();
    vb::Variant minimo = valores.front();
    for (const auto& v : valores) {
        const bool menor =
            v.esFecha() && minimo.esFecha() ? v.fecha() < minimo.fecha() : vb::CDbl(v) < vb::CDbl(minimo);
        if (menor) minimo = v;
    }
    return minimo;
}

vb::Fecha FechaLejana() {
    return vb::DateSerial(static_cast<int>(Campana() + 5), 9, 1);
}

vb::Fecha SiguienteDiaACerrar() {
    const vb::Fecha lejana = FechaLejana();
    std::vector<vb::Variant> candidatos;
    bool actividad = false;
    auto candidato = [&](std::optional<vb::Fecha> f, int dias) {
        actividad = actividad || f.has_value();
        candidatos.emplace_back(f ? MasDias(*f, dias) : lejana);
    };
    vb::Fecha ultimo;
    const bool hayCierre = LeerFechaUltimoCierre(ultimo);
    if (hayCierre) {
        candidato(Posterior(*oEntregas, "Entregas", "Fecha_Recepcion", ultimo), 0);
        candidato(Posterior(*oRelacionDeEntradas, "Relacion_De_Entradas", "Fecha_Relacion", ultimo), 0);
        // The books are final seven days after their sheets: a sheet after L - 7 names the day
        // seven days after it. Every book counts, so activity only in the bale or raw-cotton books
        // proposes its own day rather than the far date.
        const vb::Fecha libros = MasDias(ultimo, -7);
        candidato(Posterior(*oHojasLibroBalas, "Hojas_Libro_Balas", "Fecha_Creacion", libros), 7);
        candidato(Posterior(*oLibroContabilidadAlgodon, "Libro_Contabilidad_Algodon", "Fecha", libros), 7);
        candidato(Posterior(*oLibroContabilidadAlgodon, "Libro_Productos_Desmotacion", "Fecha", libros), 7);
    } else {
        const vb::Fecha inicio = vb::DateSerial(static_cast<int>(Campana()), 1, 1);
        candidato(Posterior(*oEntregas, "Entregas", "Fecha_Recepcion", inicio), 0);
        candidato(Posterior(*oHojasLibroBalas, "Hojas_Libro_Balas", "Fecha_Creacion", MasDias(inicio, -7)),
                  7);
        candidato(Posterior(*oRelacionDeEntradas, "Relacion_De_Entradas", "Fecha_Relacion", inicio), 0);
    }
    if (!actividad) Rechazar(RechazoSinActividad, lejana);
    const vb::Fecha dia = MinimoMatriz(candidatos).fecha();
    if (hayCierre && dia <= ultimo) Rechazar(RechazoSinActividad, dia);
    return dia;
}

bool ComprobarDiaACerrar(vb::Fecha dia, bool preguntar) {
    vb::Fecha ultimo;
    if (LeerFechaUltimoCierre(ultimo) && dia <= ultimo) Rechazar(RechazoNoHayDiaParaCerrar, dia);
    if (dia > Hoy()) Rechazar(RechazoDiaFuturo, dia);
    if (preguntar && dia == Hoy() && MostrarMensaje(109) == RespuestaNo) Rechazar(RechazoSuspendido, dia);
    if (const auto cargas = vexadat::CargasPorVolver(*ConexionBD, dia); !cargas.empty())
        Rechazar(RechazoCargasPorVolver, dia,
                 vexadat::NegativaCargasPorVolver(cargas, "El cierre del día " + Dia(dia)));
    if (const auto repetidos = vexadat::AnexosRepetidos(*ConexionBD, dia); !repetidos.empty())
        Rechazar(RechazoAnexosRepetidos, dia,
                 vexadat::NegativaAnexosRepetidos(*ConexionBD, repetidos, "El cierre del día " + Dia(dia)));
    if (SinAsignar(*oEntregas, "Entregas", "Fecha_Recepcion", "Id_Relacion_Entrada", dia))
        Rechazar(RechazoEntregasSinRelacion, dia, TextoEntregasSinHoja(dia));
    const vb::Fecha semana = MasDias(dia, -7);
    if (SinAsignar(*oBalas, "Balas", "Fecha_Creacion", "Id_Hoja_Libro_Balas", semana,
                   vexadat::Balas::SqlTrenConLibro("Tren_Desmotado"))) {
        std::vector<HojaPosible> hojas;
        const std::vector<BalaSinHoja> balas = BalasSinHoja(semana, &hojas);
        Rechazar(RechazoBalasSinHoja, dia, TextoBalasSinHoja(balas, hojas, dia));
    }
    if (SinAsignar(*oContabilidadAlgodon, "Contabilidad_Algodon", "Fecha_Asiento", "Id_Libro_Contabilidad",
                   semana))
        Rechazar(RechazoAsientosAlgodonSinLibro, dia,
                 TextoAlgodonSinHoja(semana) + TextoCamino(SalidaAsientosSinHoja(dia)));
    if (SinAsignar(*oProductosDesmotacion, "Productos_Desmotacion", "Fecha_Asiento", "Id_Libro_Productos",
                   semana))
        Rechazar(RechazoAsientosProductosSinLibro, dia,
                 TextoProductosSinHoja(semana) + TextoCamino(SalidaAsientosSinHoja(dia)));
    return true;
}

vb::Fecha CerrarSiguienteDia() {
    // The day and its question first, while nothing holds the database: the user may take as long as
    // he likes to answer without keeping the other workstations waiting.
    vb::Fecha ultimo;
    const bool habiaCierre = LeerFechaUltimoCierre(ultimo);
    const vb::Fecha dia = SiguienteDiaACerrar();
    ComprobarDiaACerrar(dia, true);
    PasoPaquetes("pregunta");
    // Then the checks again and the insert under one write lock: another workstation's close waits,
    // and then finds this day closed.
    const long nivel = ConexionBD->BeginTrans();
    try {
        vb::Fecha ahora;
        if (LeerFechaUltimoCierre(ahora) && (!habiaCierre || ahora != ultimo))
            Rechazar(RechazoCerradoEntretanto, ahora);
        if (SiguienteDiaACerrar() != dia) Rechazar(RechazoCambiadoEntretanto, dia);
        ComprobarDiaACerrar(dia, false);
        oCierreDelDia->LimpiarCampos();
        oCierreDelDia->FechaCierre(vb::Variant(dia));
        oCierreDelDia->NumeroPaqueteSSCC(0);
        oCierreDelDia->Añadir(false);
        PasoPaquetes("cerrado");
        ConexionBD->CommitTrans();
        return dia;
    } catch (...) {
        if (ConexionBD->NivelTransaccion() >= nivel) ConexionBD->RollbackTrans();
        throw;
    }
}

bool AccionAñadirCierre() {
    vb::Fecha dia;
    try {
        dia = CerrarSiguienteDia();
    } catch (const vb::ErrorVB& e) {
        if (e.numero >= RechazoNoHayDiaParaCerrar && e.numero <= UltimoRechazoCierre) {
            MostrarMensaje(108, e.descripcion);
        } else if (EsBaseDeDatosOcupada(e)) {
            // Another workstation is sending a daily file or exporting: nothing was closed.
            MostrarMensaje(108, TextoOtroPuestoEscribiendo);
        } else {
            // A gin file the clerk can mend (its folder gone or read-only, a full disk) is told in the
            // plain box every other act shows; any other failure in the error window, one sentence at a
            // time.
            InformarError("frmCierreDelDia", "AccionAñadir",
                          std::make_exception_ptr(vb::ErrorVB(
                              e.numero, e.fuente,
                              "No se pudo hacer un Cierre del Día. Error no controlado. " + e.descripcion)));
        }
        return false;
    } catch (const std::exception& e) {
        MostrarError("frmCierreDelDia", "AccionAñadir",
                     std::string("No se pudo hacer un Cierre del Día. Error no controlado. ") + e.what());
        return false;
    }
    ventanas::UI().MsgBox(TextoDiaCerrado(dia), ventanas::vbInformation | ventanas::vbOKOnly);
    return true;
}

std::vector<std::pair<std::string, std::string>> ListaCierres(OrdenCierres orden) {
    static const char* clausulas[] = {"ORDER BY Fecha_Cierre", "ORDER BY Fecha_Cierre DESC",
                                      "ORDER BY Numero_Paquete_SSCC, Fecha_Cierre",
                                      "ORDER BY Numero_Paquete_SSCC DESC, Fecha_Cierre DESC"};
    std::vector<std::pair<std::string, std::string>> filas;
    const auto lista = oCierreDelDia->LeerLista(std::string("SELECT Id, Fecha_Cierre, Numero_Paquete_SSCC ") +
                                                " FROM Cierre_del_Dia " + clausulas[static_cast<int>(orden)]);
    for (std::size_t f = 0; lista && f < lista->Filas(); ++f)
        filas.emplace_back(vb::Format((*lista)(1, f), "dd/mm/yyyy"), vb::Texto((*lista)(2, f)));
    return filas;
}

void DisminuirNumeroPaquete(const std::string& tipo, long numero) {
    oPaquetes->LeerFila("Tipo_Paquete=" + ado::SqlTexto(std::string_view(tipo)), true);
    oPaquetes->NumeroPaquete(std::to_string(numero));
    // The daily file that remains the last one gives its date (it is recorded under "10").
    oPaquetes->FechaEmisionPaquete(FechaFicheroPaquete("10", numero));
    oPaquetes->Actualizar(false);
}

namespace {

// Inside the caller's transaction: false, with nothing changed, when N is not the latest daily file.
bool DeshacerEnvioDiario(long n, std::string& motivo) {
    oPaquetes->LeerFila("Tipo_Paquete='10'", true);
    const long ultimo = vb::CLng(vb::Variant(oPaquetes->NumeroPaquete()));
    if (ultimo != n) {
        motivo = "El envío " + vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000") +
                 " no es el último fichero diario (" + oPaquetes->NumeroPaquete() +
                 "): sólo puede deshacerse el último envío.";
        return false;
    }
    for (const char* tabla : {"Entregas", "Hojas_Libro_Balas", "Lotes", "Relacion_De_Entradas",
                              "Libro_Contabilidad_Algodon", "Libro_Productos_Desmotacion"}) {
        const auto lista = oCierreDelDia->LeerLista(std::string("Select id from ") + tabla +
                                                    " where numero_paquete_sscc=" + std::to_string(n));
        for (std::size_t f = 0; lista && f < lista->Filas(); ++f)
            MarcarFila(tabla, "Numero_Paquete_SSCC", 0, vb::CDbl((*lista)(0, f)),
                       oCierreDelDia->UsuarioClase());
    }
    const long anterior = n < 1 ? 0 : n - 1;
    for (const char* tipo : {"05", "08", "09", "11", "12", "10"}) DisminuirNumeroPaquete(tipo, anterior);
    return true;
}

template <class F>
auto EnTransaccion(F&& cuerpo) {
    const long nivel = ConexionBD->BeginTrans();
    try {
        auto r = cuerpo();
        ConexionBD->CommitTrans();
        return r;
    } catch (...) {
        if (ConexionBD->NivelTransaccion() >= nivel) ConexionBD->RollbackTrans();
        throw;
    }
}

}  // namespace

bool AccionBorrarPaqueteUnico(long numeroPaquete) {
    ventanas::UI().IndicarOcupado(true);
    bool hecho = false;
    try {
        std::string motivo;
        hecho = EnTransaccion([&] { return DeshacerEnvioDiario(numeroPaquete, motivo); });
    } catch (...) {
        hecho = false;
    }
    ventanas::UI().IndicarOcupado(false);
    return hecho;
}

ResultadoBorradoCierre BorrarUltimoCierre(const std::string& diaCerrado, long numeroEnvio) {
    return EnTransaccion([&]() -> ResultadoBorradoCierre {
        // Read under the write lock: the questions before may have let another workstation close a
        // later day meanwhile.
        const auto maximo = oCierreDelDia->LeerLista("SELECT MAX(Fecha_Cierre) FROM Cierre_del_Dia ");
        if (!maximo) return {BorradoCierre::NoExiste, "No hay ningún Cierre del Día."};
        if (vb::Format((*maximo)(0, 0), "dd/mm/yyyy") != diaCerrado)
            return {BorradoCierre::NoEsElUltimo, "Sólo puede deshacerse el último Cierre del Día."};
        std::string motivo;
        if (numeroEnvio != 0 && !DeshacerEnvioDiario(numeroEnvio, motivo))
            return {BorradoCierre::EnvioNoEsElUltimo, motivo};
        const auto dia = vb::LeerFecha(diaCerrado);
        if (!dia || !oCierreDelDia->LeerFila("fecha_cierre=" + Literal(*dia)))
            return {BorradoCierre::NoExiste, "No existe el Cierre del Día " + diaCerrado + "."};
        oCierreDelDia->Borrar(false);
        return {BorradoCierre::Borrado, {}};
    });
}

std::string NuevoCodigoPeticion() {
    return vb::Format(vb::Variant(GenerarNumeroUnico()), "0");
}

namespace {

// Where the workstation keeps its pending re-opening request.
constexpr const char* SeccionPeticion = "PeticionApertura";

std::string LeerPeticion(const char* clave) {
    return ventanas::GetSetting(configuracion::AplicacionConfiguracion, SeccionPeticion, clave);
}

}  // namespace

std::string CodigoPeticionApertura(const std::string& factoria, const std::string& dia,
                                   const std::string& envio, bool nueva) {
    const std::string guardado = LeerPeticion("Codigo");
    if (!nueva && !guardado.empty() && LeerPeticion("Factoria") == factoria && LeerPeticion("Dia") == dia &&
        LeerPeticion("Envio") == envio)
        return guardado;
    std::string codigo = NuevoCodigoPeticion();
    // Two requests made within the same hundredth of a second would read alike.
    if (codigo == guardado) codigo = vb::Format(vb::Variant(vb::Val(codigo) + 1), "0");
    const auto guardar = [](const char* clave, const std::string& valor) {
        ventanas::SaveSetting(configuracion::AplicacionConfiguracion, SeccionPeticion, clave, valor);
    };
    guardar("Factoria", factoria);
    guardar("Dia", dia);
    guardar("Envio", envio);
    guardar("Codigo", codigo);
    return codigo;
}

void OlvidarPeticionApertura() {
    ventanas::DeleteSetting(configuracion::AplicacionConfiguracion, SeccionPeticion);
}

bool CodigoAperturaValido(const std::string& codigoFactoria, const std::string& diaAbrir,
                          const std::string& ficheroEnvio, const std::string& codigoPeticion,
                          const std::string& codigoTecleado) {
    return codigoTecleado == CalcularCodigoApertura(codigoFactoria, diaAbrir, ficheroEnvio, codigoPeticion);
}

}  // namespace vexa
