#include "produccion/basBalaEnHoja.h"

#include <algorithm>
#include <string>
#include <vector>

#include "datos/Balas.h"
#include "datos/CierreDelDia.h"
#include "produccion/basLibroBalasComun.h"
#include "produccion/basStockBalas.h"
#include "shell/Globales.h"
#include "shell/basTraductores.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"

namespace vexa {

namespace {

using T = ActoSalida::Tipo;
using librobalas::Factoria;
using librobalas::TextoFecha;

bool Puesto(const vb::Variant& v) {
    return !vb::IsNull(v) && !vb::Texto(v).empty() && vb::CDbl(v) != 0;
}

// A later products entry's line of a bale of the sheets the way deletes.
struct Movimiento {
    double idLinea = 0;
    std::string tren, numero, asiento;
    vb::Fecha dia;
    std::string producto;  // the entry's, whose book may hold it
};

// The lines of the sheet's bales in products entries no bale-book sheet made (gone out, come back), in
// the order they were written: the entries that moved them since, which must let go of them before the
// sheet does. Found through the bales' codes, as the lines are kept by them.
void MovimientosDeHoja(double idHoja, const std::string& producto, std::vector<Movimiento>& movimientos) {
    const vexadat::Lista despues = oContabilidadBalas->LeerLista(
        "SELECT Contabilidad_Balas.Id, Balas.Tren_Desmotado, Balas.Numero_Bala, "
        "Productos_Desmotacion.Entrada_Salida, Productos_Desmotacion.Numero_Albaran, "
        "Productos_Desmotacion.Fecha_Asiento, Productos_Desmotacion.Tipo_Producto FROM Balas, "
        "Contabilidad_Balas, Productos_Desmotacion WHERE "
        "Balas.Id_Hoja_Libro_Balas = ? AND Contabilidad_Balas.Numero_Bala = ? & Balas.Tren_Desmotado & "
        "Balas.Numero_Bala AND Contabilidad_Balas.Tipo = ? AND Productos_Desmotacion.Id = "
        "Contabilidad_Balas.Id_Productos AND (Productos_Desmotacion.Id_Libro_Balas = 0 OR "
        "Productos_Desmotacion.Id_Libro_Balas IS NULL) ORDER BY Contabilidad_Balas.Id",
        {vb::Variant(idHoja), vb::Variant(Factoria()), vb::Variant(producto)});
    for (std::size_t j = 0; despues && j < despues->Filas(); ++j) {
        AsientoBala a;
        a.operacion = vb::Texto((*despues)(3, j));
        a.albaran = vb::Trim(vb::Texto((*despues)(4, j)));
        a.fecha = vb::DateValue(vb::CDate((*despues)(5, j)));
        movimientos.push_back({vb::CDbl((*despues)(0, j)), vb::Texto((*despues)(1, j)),
                               vb::Texto((*despues)(2, j)), NombreAsiento(a), a.fecha,
                               vb::Texto((*despues)(6, j))});
    }
}

ActoSalida DeBala(T tipo, const std::string& tren, const std::string& numero) {
    ActoSalida a{tipo};
    a.tren = tren;
    a.bala = numero;
    a.factoria = Factoria();
    return a;
}

// True when the product's book has a sheet dated that day or later.
bool HojaDeProductosDesde(const std::string& producto, vb::Fecha dia) {
    return static_cast<bool>(oLibroProductosDesmotacion->LeerLista(
        "SELECT Id FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = ? AND Fecha >= ? LIMIT 1",
        {vb::Variant(producto), vb::Variant(vb::DateValue(dia))}));
}

// The stand's bale numbered after it, if any: the bale is then not the stand's last.
std::optional<std::string> BalaSiguiente(const std::string& tren, const std::string& numero) {
    const vexadat::Lista l = oBalas->LeerLista(
        "SELECT Numero_Bala FROM Balas WHERE Numero_Bala > ? AND +Tren_Desmotado = ? ORDER BY Numero_Bala "
        "LIMIT 1",
        {vb::Variant(numero), vb::Variant(tren)});
    if (!l) return std::nullopt;
    return vb::Texto((*l)(0, 0));
}

// The way of a bale on a sheet: the sheets from its on go and come back around `acto` (the bale
// corrected, or deleted); a deleted bale goes back to no lot and no entry, and a sheet it alone filled
// is not made again.
std::optional<CaminoSalida> SalidaBalaEnHoja(double idBala, T acto) {
    const vexadat::Lista bala =
        oBalas->LeerLista("SELECT Tren_Desmotado, Numero_Bala, Id_Hoja_Libro_Balas FROM Balas WHERE Id = ?",
                          {vb::Variant(idBala)});
    if (!bala || !Puesto((*bala)(2, 0))) return std::nullopt;
    const std::string tren = vb::Texto((*bala)(0, 0)), numero = vb::Texto((*bala)(1, 0));
    const bool seBorra = acto == T::BorrarBala;
    const vexadat::Lista hoja = oHojasLibroBalas->LeerLista(
        "SELECT Numero_Hoja, Fecha_Creacion FROM Hojas_Libro_Balas WHERE Id = ?", {(*bala)(2, 0)});
    if (!hoja) return std::nullopt;
    const double numeroHoja = vb::Val(vb::Texto((*hoja)(0, 0)));
    const vb::Fecha dia = vb::DateValue(vb::CDate((*hoja)(1, 0)));

    // The stand's sheets from the bale's on, the last first: each goes, and is made again, in turn.
    const vexadat::Lista hojas = oHojasLibroBalas->LeerLista(
        "SELECT Id, Numero_Hoja, Fecha_Creacion, Numero_Paquete_SSCC FROM Hojas_Libro_Balas WHERE "
        "Tren_Desmotado = ? AND Val(Numero_Hoja) >= ? ORDER BY Val(Numero_Hoja) DESC",
        {vb::Variant(tren), vb::Variant(numeroHoja)});
    std::vector<ActoSalida> borrar, crear, sacar;
    std::vector<Movimiento> movimientos;
    bool enviada = false;
    for (std::size_t f = 0; hojas && f < hojas->Filas(); ++f) {
        const double id = vb::CDbl((*hojas)(0, f));
        ActoSalida b{T::BorrarHoja};
        b.tren = tren;
        b.hoja = vb::Texto((*hojas)(1, f));
        b.dia = vb::DateValue(vb::CDate((*hojas)(2, f)));
        b.factoria = Factoria();
        borrar.push_back(b);
        ActoSalida c{T::CrearHoja};
        c.tren = tren;
        c.dia = b.dia;
        c.factoria = b.factoria;
        bool sola = false;
        if (seBorra && id == vb::CDbl((*bala)(2, 0)))
            if (const vexadat::Lista deLaHoja = oBalas->LeerLista(
                    "SELECT Id FROM Balas WHERE Id_Hoja_Libro_Balas = ? LIMIT 2", {vb::Variant(id)}))
                sola = deLaHoja->Filas() == 1;
        if (!sola) crear.insert(crear.begin(), c);
        enviada = enviada || Puesto((*hojas)(3, f));
        // A bale in a lot: out of it while its sheet goes, back once the sheet is made again.
        if (const vexadat::Lista loteadas = oBalas->LeerLista(
                "SELECT Balas.Numero_Bala, Lotes.Tren_Desmotado, Lotes.Numero_Lote FROM Balas, Lotes WHERE "
                "Balas.Id_Hoja_Libro_Balas = ? AND Balas.Id_Lote <> 0 AND Lotes.Id = Balas.Id_Lote ORDER BY "
                "Balas.Numero_Bala",
                {vb::Variant(id)}))
            for (std::size_t i = 0; i < loteadas->Filas(); ++i) {
                sacar.push_back(DeBala(T::SacarDeLote, tren, vb::Texto((*loteadas)(0, i))));
                sacar.back().lote = CodigoLote((*loteadas)(1, i), (*loteadas)(2, i));
            }
        MovimientosDeHoja(id, ProductoLibroBalas(TrenDelLibroBalas(true, tren)), movimientos);
    }
    // The lots' bales in number order, out and back alike.
    std::sort(sacar.begin(), sacar.end(), [](const ActoSalida& a, const ActoSalida& b) {
        return ValorNumeroBala(a.bala) < ValorNumeroBala(b.bala);
    });
    std::vector<ActoSalida> volver;
    for (const auto& a : sacar)
        if (!(seBorra && a.bala == numero)) {
            volver.push_back(a);
            volver.back().tipo = T::VolverALote;
        }
    std::sort(movimientos.begin(), movimientos.end(),
              [](const Movimiento& a, const Movimiento& b) { return a.idLinea < b.idLinea; });

    // What the closes made final, from the earliest day the way touches.
    vb::Fecha desde = dia;
    for (const auto& m : movimientos) desde = std::min(desde, m.dia);
    CaminoSalida camino;
    const auto deshacer = vexadat::DeshacerCierresDesde(*ConexionBD, desde, 7);
    if (!deshacer && enviada) {
        camino.quien = "Solo la Orvania puede anular una hoja que ya se le envió.";
        return camino;
    }
    if (deshacer) camino.actos.push_back(*deshacer);
    auto libros = LibrosTrasHojas(tren, numeroHoja, desde, TrenDelLibroBalas(true, tren));
    // An entry of another product that moved a bale is in its own product's book, whose sheets let
    // go of it too, after the books the sheet posted to (in the order every refusal names them).
    for (const auto& m : movimientos) {
        const std::string libro =
            "Libro de Productos de Desmotación de " + DescripcionTipoProducto(m.producto);
        if (m.producto.empty() || (libros && std::find(libros->libros.begin(), libros->libros.end(), libro) !=
                                                 libros->libros.end()))
            continue;
        if (!HojaDeProductosDesde(m.producto, m.dia)) continue;
        if (!libros) {
            libros.emplace(ActoSalida{T::BorrarHojasLibros});
            libros->dia = desde;
        }
        libros->libros.push_back(libro);
    }
    if (libros) camino.actos.push_back(*libros);
    // The latest movement first, as each entry lets its bale go only once none after it holds it.
    for (auto m = movimientos.rbegin(); m != movimientos.rend(); ++m) {
        ActoSalida q = DeBala(T::QuitarDeAsiento, m->tren, m->numero);
        q.registro = m->asiento;
        q.dia = m->dia;
        camino.actos.push_back(std::move(q));
    }
    camino.actos.insert(camino.actos.end(), sacar.begin(), sacar.end());
    camino.actos.insert(camino.actos.end(), borrar.begin(), borrar.end());
    camino.actos.push_back(DeBala(acto, tren, numero));
    camino.actos.insert(camino.actos.end(), crear.begin(), crear.end());
    camino.actos.insert(camino.actos.end(), volver.begin(), volver.end());
    for (const auto& m : movimientos) {
        if (seBorra && m.tren == tren && m.numero == numero) continue;
        ActoSalida v = DeBala(T::VolverAAsiento, m.tren, m.numero);
        v.registro = m.asiento;
        v.dia = m.dia;
        camino.actos.push_back(std::move(v));
    }
    if (libros) {
        ActoSalida hacer{T::CrearHojasLibros};
        hacer.dia = libros->dia;
        hacer.libros = libros->libros;
        camino.actos.push_back(std::move(hacer));
    }
    if (deshacer) {
        camino.actos.push_back(CerrarDeNuevo(*deshacer));
    }
    return camino;
}

// "La bala X está en la hoja N del Libro de Balas del tren T, del D", or nothing.
std::string DondeEsta(double idBala) {
    const vexadat::Lista l = oBalas->LeerLista(
        "SELECT Balas.Tren_Desmotado, Balas.Numero_Bala, Hojas_Libro_Balas.Numero_Hoja, "
        "Hojas_Libro_Balas.Fecha_Creacion FROM Balas, Hojas_Libro_Balas WHERE Balas.Id = ? AND "
        "Hojas_Libro_Balas.Id = Balas.Id_Hoja_Libro_Balas",
        {vb::Variant(idBala)});
    if (!l) return {};
    return "La bala " + CodigoBala(vb::Texto((*l)(0, 0)), vb::Texto((*l)(1, 0))) + " está en la hoja " +
           vb::Texto((*l)(2, 0)) + " del Libro de Balas del tren " + vb::Texto((*l)(0, 0)) + ", del " +
           TextoFecha(vb::DateValue(vb::CDate((*l)(3, 0))));
}

}  // namespace

std::optional<CaminoSalida> SalidaCorregirBalaEnHoja(double idBala) {
    return SalidaBalaEnHoja(idBala, T::ModificarBala);
}

std::optional<CaminoSalida> SalidaBorrarBalaEnHoja(double idBala) {
    const vexadat::Lista bala = oBalas->LeerLista(
        "SELECT Tren_Desmotado, Numero_Bala FROM Balas WHERE Id = ?", {vb::Variant(idBala)});
    if (!bala) return std::nullopt;
    const std::string tren = vb::Texto((*bala)(0, 0)), numero = vb::Texto((*bala)(1, 0));
    // A bale before others of its stand leaves a gap no sheet gets past: the books could never take
    // the later ones again.
    if (const auto siguiente = BalaSiguiente(tren, numero)) {
        if (!BalaEnHojaLibroBalas(idBala)) return std::nullopt;
        CaminoSalida camino;
        camino.quien = "Ninguna acción del programa puede borrarla: no es la última bala del tren " + tren +
                       " (le sigue la " + CodigoBala(tren, *siguiente) +
                       ") y dejaría un hueco que ninguna hoja del Libro de Balas puede saltar.";
        return camino;
    }
    return SalidaBalaEnHoja(idBala, T::BorrarBala);
}

std::optional<RechazoHoja> RechazoBorrarBalaEnHoja(double idBala) {
    if (!BalaEnHojaLibroBalas(idBala)) return std::nullopt;
    const auto camino = SalidaBorrarBalaEnHoja(idBala);
    if (!camino) return std::nullopt;
    RechazoHoja r{215, {}, FocoHoja::Ninguno};
    const std::string donde = DondeEsta(idBala);
    if (camino->actos.empty()) {
        // The bale stays: if a figure of it is wrong, the correction's way mends it.
        r.texto = camino->quien;
        if (const auto corregir = SalidaCorregirBalaEnHoja(idBala); corregir && !corregir->actos.empty()) {
            r.texto += " Si un dato suyo está mal, corríjala: por este orden, " + corregir->Frases() + ".";
            r.salidas.push_back(*corregir);
        }
        if (!donde.empty()) r.texto += "\n" + donde + ".";
        return r;
    }
    r.texto = "Para borrarla, por este orden, " + camino->Frases() + "." +
              (camino->quien.empty() ? "" : " " + camino->quien);
    if (!donde.empty()) r.texto += "\n" + donde + ".";
    r.salidas.push_back(*camino);
    return r;
}

std::optional<CaminoSalida> SalidaBalaEnLote(double idBala, bool corregir) {
    const vexadat::Lista l = oBalas->LeerLista(
        "SELECT Balas.Tren_Desmotado, Balas.Numero_Bala, Lotes.Tren_Desmotado, Lotes.Numero_Lote FROM Balas, "
        "Lotes WHERE Balas.Id = ? AND Balas.Id_Lote <> 0 AND Lotes.Id = Balas.Id_Lote",
        {vb::Variant(idBala)});
    if (!l) return std::nullopt;
    const std::string tren = vb::Texto((*l)(0, 0)), numero = vb::Texto((*l)(1, 0));
    CaminoSalida camino;
    ActoSalida sacar = DeBala(T::SacarDeLote, tren, numero);
    sacar.lote = CodigoLote((*l)(2, 0), (*l)(3, 0));
    camino.actos.push_back(sacar);
    camino.actos.push_back(DeBala(corregir ? T::ModificarBala : T::BorrarBala, tren, numero));
    if (corregir) {
        sacar.tipo = T::VolverALote;
        camino.actos.push_back(sacar);
    }
    return camino;
}

std::optional<RechazoHoja> RechazoBalaEnLote(double idBala, bool corregir) {
    const auto camino = SalidaBalaEnLote(idBala, corregir);
    if (!camino) return std::nullopt;
    const vexadat::Lista l = oBalas->LeerLista("SELECT Tren_Desmotado, Numero_Bala FROM Balas WHERE Id = ?",
                                               {vb::Variant(idBala)});
    RechazoHoja r{214, {}, FocoHoja::Ninguno};
    // The message names the bale; the way follows it.
    r.texto =
        "Bala Número: " + (l ? CodigoBala(vb::Texto((*l)(0, 0)), vb::Texto((*l)(1, 0))) : std::string()) +
        "\n" + camino->Oracion() + ".";
    r.salidas.push_back(*camino);
    return r;
}

std::optional<RechazoHoja> RechazoCorregirBalaEnHoja(double idBala) {
    const auto camino = SalidaCorregirBalaEnHoja(idBala);
    if (!camino) return std::nullopt;
    RechazoHoja r{215, {}, FocoHoja::Ninguno};
    // The way first, so the box shows it before anything else.
    r.texto = camino->actos.empty() ? camino->quien
                                    : "Para corregirla, por este orden, " + camino->Frases() + "." +
                                          (camino->quien.empty() ? "" : " " + camino->quien);
    if (const std::string donde = DondeEsta(idBala); !donde.empty())
        r.texto += "\n" + donde +
                   ", que imprimió su fecha, turno, humedad y peso: solo un texto que ningún fichero puede "
                   "llevar se corrige sin ese camino.";
    r.salidas.push_back(*camino);
    return r;
}

}  // namespace vexa
