#include "datos/Balas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "ado/Literales.h"
#include "datos/CaminoSalida.h"
#include "datos/FechaLibros.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"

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

bool Balas::TrenConLibro(std::string_view tren) {
    return tren != TrenRestosMuestras;
}

std::string Balas::SqlTrenConLibro(std::string_view columna) {
    // A bale without a stand is owed a sheet like any other.
    return "(" + std::string(columna) + " IS NULL OR " + std::string(columna) + " <> '" + TrenRestosMuestras +
           "')";
}

// A bale goes where a book takes its type: fibre ("0") in the fibre book's stands 1 to 5,
// high-impurity fibre ("1") in that book's 6, 7 and 9, sample remains ("2") in 8, which no book takes.
// A type none of the three is the type's own refusal (EsValido), not the stand's. The bale editor and
// the package load ask here, and say it as Añadir does: "Tren de desmotado no válido: " + why + ".".
std::string Balas::TrenNoValido(std::string_view tipo, std::string_view tren) {
    const bool restos = tipo == TipoRestosMuestras;
    if (restos && tren != TrenRestosMuestras)
        return std::string("una bala de tipo ") + TipoRestosMuestras + " (RESTOS MUESTRAS) va en el tren " +
               TrenRestosMuestras;
    if (!restos && tren == TrenRestosMuestras)
        return std::string("el tren ") + TrenRestosMuestras + " es solo de balas de tipo " +
               TipoRestosMuestras + " (RESTOS MUESTRAS)";
    const bool uno = tren.size() == 1;
    if (tipo == "0" && !(uno && tren[0] >= '1' && tren[0] <= '5'))
        return "una bala de tipo 0 (FIBRA) va en los trenes 1 a 5, los del Libro de Balas de Fibra";
    if (tipo == "1" && !(uno && (tren[0] == '6' || tren[0] == '7' || tren[0] == '9')))
        return "una bala de tipo 1 (FIBRA CON ALTO CONTENIDO EN IMPUREZAS) va en los trenes 6, 7 y 9, los "
               "del Libro de Balas de Fibra con Alto Contenido en Impurezas";
    return {};
}

std::string Balas::NumeroNoValido(std::string_view numero) {
    const double v = vb::Val(numero);
    if (v >= NumeroMinimo && v <= NumeroMaximo && v == std::floor(v)) return {};
    return "debe ser un número entero entre " + vb::Format(vb::Variant(NumeroMinimo), "#,##0") + " y " +
           vb::Format(vb::Variant(NumeroMaximo), "#,##0");
}

void Balas::NoGuardada(const std::string& tren, const std::string& numero) {
    noGuardada_ = {};
    // Only a number of five digits has one text per value: another form may match a stored one
    // written otherwise.
    const bool cinco = numero.size() == 5 && std::all_of(numero.begin(), numero.end(),
                                                         [](char ch) { return ch >= '0' && ch <= '9'; });
    if (cinco && Conexion()) noGuardada_ = {Conexion()->MarcaEscritura(), tren, numero};
}

namespace {

// The bale as messages name it: gin code, stand and five-digit number.
std::string CodigoCompleto(ado::Connection& c, std::string_view tren, std::string_view numero) {
    ado::Recordset rs;
    rs.Open("SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora", c, ado::adOpenStatic,
            ado::adLockReadOnly);
    const std::string factoria =
        rs.Eof() || rs.Fields(0).Value().esNull() ? "" : vb::Texto(rs.Fields(0).Value());
    const double v = vb::Val(numero);
    return factoria + std::string(tren) +
           (v >= 0 && v <= 99999 && v == std::floor(v) ? vb::Format(vb::Variant(v), "00000")
                                                       : std::string(numero));
}

// The gin's last day close, if any.
std::optional<vb::Fecha> UltimoCierre(ado::Connection& c) {
    ado::Recordset rs;
    rs.Open("SELECT Max(Fecha_Cierre) FROM Cierre_del_Dia", c, ado::adOpenStatic, ado::adLockReadOnly);
    if (rs.Eof() || rs.Fields(0).Value().esNull() || rs.Fields(0).Value().esEmpty()) return std::nullopt;
    return vb::DateValue(vb::CDate(rs.Fields(0).Value()));
}

}  // namespace

std::string Balas::FechaNoAdmitida(ado::Connection& c, std::string_view tren, std::string_view numero,
                                   vb::Fecha dia) {
    dia = vb::DateValue(dia);
    // The bale's code is read only to say why.
    if (!FechaNoAdmitidaEnLibros(c, dia, {}).empty())
        return FechaNoAdmitidaEnLibros(c, dia, "La bala " + CodigoCompleto(c, tren, numero));
    const auto texto = [](vb::Fecha f) { return vb::Format(vb::Variant(f), "dd/mm/yyyy"); };
    if (const auto cierre = UltimoCierre(c); cierre && vb::DateAdd("d", 7, dia) <= *cierre) {
        const std::string codigo = CodigoCompleto(c, tren, numero);
        return "La bala " + codigo + " del " + texto(dia) + " es de un día que el Cierre del Día del " +
               texto(*cierre) +
               " ya hizo definitivo en los libros: ninguna hoja del Libro de Balas la recogería. " +
               QuienReabre("guarde de nuevo la bala " + codigo, dia, *cierre);
    }
    // The stand's bale numbered just below, through the numbers' index: where the stored bales follow
    // their days, a lower number of a later day is that one if there is any; where an older build left
    // them out of order, the bale still follows it. A number that is none is the number rule's to refuse.
    const double valor = vb::Val(numero);
    if (valor < NumeroMinimo || valor > NumeroMaximo || valor != std::floor(valor)) return {};
    ado::Recordset rs;
    rs.Open(
        "SELECT Numero_Bala, Fecha_Creacion FROM Balas WHERE Numero_Bala < ? AND +Tren_Desmotado = ? AND "
        "+Fecha_Creacion IS NOT NULL ORDER BY Numero_Bala DESC LIMIT 1",
        c, ado::adOpenStatic, ado::adLockReadOnly,
        {vb::Variant(vb::Format(vb::Variant(valor), "00000")), vb::Variant(std::string(tren))});
    if (rs.Eof() || !(dia < vb::DateValue(vb::CDate(rs.Fields(1).Value())))) return {};
    return "La bala " + CodigoCompleto(c, tren, numero) + " del " + texto(dia) +
           " es de un día anterior al de la bala " +
           CodigoCompleto(c, tren, vb::Texto(rs.Fields(0).Value())) + ", de número inferior, del " +
           texto(vb::DateValue(vb::CDate(rs.Fields(1).Value()))) +
           ". Una bala no puede tener fecha de creación anterior a otra de número inferior: corrija su "
           "fecha.";
}

std::string Balas::TipoNoAdmitidoEnLote(std::string_view codigo, std::string_view tipoBala,
                                        std::string_view tipoLote) {
    if (tipoBala == tipoLote) return {};
    return "La bala " + std::string(codigo) + " es de tipo " + std::string(tipoBala) +
           " y el lote, de tipo " + std::string(tipoLote) + ": un lote solo lleva balas de su mismo tipo.";
}

void Balas::ComprobarBorrado(ado::Connection& c, ado::Recordset& fila) {
    const vb::Variant dia = fila.Fields("Fecha_Creacion").Value();
    if (dia.esNull() || dia.esEmpty()) return;
    const auto ultimo = UltimoCierre(c);
    if (!ultimo) return;
    const vb::Fecha cierre = *ultimo;
    const vb::Fecha fecha = vb::DateValue(vb::CDate(dia));
    if (cierre < vb::DateAdd("d", 7, fecha)) return;
    const std::string codigo = CodigoCompleto(c, vb::Texto(fila.Fields("Tren_Desmotado").Value()),
                                              vb::Texto(fila.Fields("Numero_Bala").Value()));
    throw vb::ErrorVB(ErrorValidacion, "Borrar",
                      "La bala " + codigo + " es del " + vb::Format(vb::Variant(fecha), "dd/mm/yyyy") +
                          ", un día que el Cierre del Día del " +
                          vb::Format(vb::Variant(cierre), "dd/mm/yyyy") +
                          " ya hizo definitivo en los libros: no puede borrarse. " +
                          QuienReabreParaBorrar(codigo, fecha, cierre));
}

void Balas::ComprobarCambio(ado::Connection& c, ado::Recordset& fila) {
    const std::string tren = vb::Texto(ObtenerValorCampo("Tren_Desmotado"));
    const std::string numero = vb::Texto(ObtenerValorCampo("Numero_Bala"));
    const vb::Variant antes = fila.Fields("Fecha_Creacion").Value();
    ComprobarFechaNueva(
        ObtenerValorCampo("Fecha_Creacion"), &antes,
        [&](vb::Fecha dia) { return FechaNoAdmitida(c, tren, numero, dia); }, "Actualizar");
    const vb::Variant lote = ObtenerValorCampo("Id_Lote");
    const vb::Variant loteAntes = fila.Fields("Id_Lote").Value();
    const auto id = [&](const vb::Variant& v) { return vb::Texto(v).empty() ? 0.0 : vb::CDbl(v); };
    if (id(lote) == 0 || id(lote) == id(loteAntes)) return;
    ado::Recordset rs;
    rs.Open("SELECT Tipo_Bala FROM Lotes WHERE Id = ?", c, ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(id(lote))});
    if (rs.Eof()) return;  // the lot's own paths say it is gone
    if (std::string motivo =
            TipoNoAdmitidoEnLote(CodigoCompleto(c, tren, numero), vb::Texto(ObtenerValorCampo("Tipo_Bala")),
                                 vb::Texto(rs.Fields(0).Value()));
        !motivo.empty())
        throw vb::ErrorVB(ErrorValidacion, "Actualizar", motivo);
}

void Balas::ComprobarDuplicado(ado::Connection& c) {
    const vb::Variant tren = ObtenerValorCampo("Tren_Desmotado");
    const vb::Variant numero = ObtenerValorCampo("Numero_Bala");
    const NoGuardadaSabida sabida = std::exchange(noGuardada_, {});
    if (tren.esNull() || numero.esNull()) return;
    const vb::Variant tipo = ObtenerValorCampo("Tipo_Bala");
    if (const std::string motivo = TrenNoValido(tipo.esNull() ? "" : vb::Texto(tipo), vb::Texto(tren));
        !motivo.empty())
        throw vb::ErrorVB(ErrorValidacion, "Añadir", "Tren de desmotado no válido: " + motivo + ".");
    ComprobarFechaNueva(
        ObtenerValorCampo("Fecha_Creacion"), nullptr,
        [&](vb::Fecha dia) { return FechaNoAdmitida(c, vb::Texto(tren), vb::Texto(numero), dia); }, "Añadir");
    // Asked after the look-up, so a number stored in another form is still named as the repeat it is.
    const auto numeroValido = [&] {
        if (const std::string motivo = NumeroNoValido(vb::Texto(numero)); !motivo.empty())
            throw vb::ErrorVB(ErrorValidacion, "Añadir", "Número de bala no válido: " + motivo + ".");
    };
    if (sabida.marca.first != 0 && sabida.marca == c.MarcaEscritura() && vb::Texto(tren) == sabida.tren &&
        vb::Texto(numero) == sabida.numero)
        return numeroValido();
    // Numbers compare by value ("12" is bale 00012). A stored number of five digits has one text per
    // value and is found through the number's index; any other stored form through the partial index
    // of such rows (Balas.sql). Both halves compare by value, so together they find exactly the rows
    // whose number has this value, without reading the whole stand.
    const double valor = vb::Val(vb::Texto(numero));
    char cinco[8] = "";
    if (valor >= 0 && valor <= 99999 && valor == std::floor(valor))
        for (int i = 4, n = static_cast<int>(valor); i >= 0; --i, n /= 10)
            cinco[i] = static_cast<char>('0' + n % 10);
    const vb::Variant t(vb::Texto(tren)), v(valor);
    ado::Recordset rs;
    rs.Open(
        "SELECT Id FROM Balas WHERE Numero_Bala = ? AND Tren_Desmotado = ? AND Val(Numero_Bala) = ? "
        "UNION ALL SELECT Id FROM Balas WHERE Numero_Bala NOT GLOB '[0-9][0-9][0-9][0-9][0-9]' AND "
        "Tren_Desmotado = ? AND Val(Numero_Bala) = ?",
        c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(std::string(cinco)), t, v, t, v});
    if (!rs.Eof())
        throw vb::ErrorVB(ErrorFilaDuplicada, "Añadir",
                          "Ya existe una bala con el número " + vb::Texto(numero) +
                              " en el tren de desmotado " + vb::Texto(tren) + ".");
    numeroValido();
}

std::vector<Balas::SinHojaLibro> Balas::SinHojaLibroBalas(vb::Fecha dia, std::string_view producto,
                                                          std::size_t maximo) {
    // Stands 1 to 5 post to fibre F, 6, 7 and 9 to G (the bale book's own split); a bale of any other
    // stand no bale-book sheet can take, so no book waits for it.
    if (producto == "F") return SinHojaLibroBalas(dia, {"1", "2", "3", "4", "5"}, maximo);
    if (producto == "G") return SinHojaLibroBalas(dia, {"6", "7", "9"}, maximo);
    return SinHojaLibroBalas(dia, {"1", "2", "3", "4", "5", "6", "7", "9"}, maximo);
}

std::vector<Balas::SinHojaLibro> Balas::SinHojaLibroBalas(vb::Fecha dia,
                                                          const std::vector<std::string>& trenes,
                                                          std::size_t maximo) {
    if (trenes.empty()) return {};
    std::string tren = "Tren_Desmotado IN (";
    for (std::size_t i = 0; i < trenes.size(); ++i)
        tren += (i ? "," : "") + ado::SqlTexto(std::string_view(trenes[i]));
    tren += ")";
    const std::string hasta = " AND " + tren + " AND Fecha_Creacion < " +
                              ado::SqlFecha(vb::Variant(vb::DateAdd("d", 1, vb::DateValue(dia))));
    // A bale on no sheet holds 0 or nothing: each half by its own index range.
    const std::string seleccion = "SELECT Tren_Desmotado, Numero_Bala, Fecha_Creacion FROM Balas WHERE ";
    const Lista l = LeerLista(seleccion + "Id_Hoja_Libro_Balas = 0" + hasta + " UNION ALL " + seleccion +
                              "Id_Hoja_Libro_Balas IS NULL" + hasta + " ORDER BY 3, 1, 2 LIMIT " +
                              std::to_string(maximo));
    std::vector<SinHojaLibro> balas;
    for (std::size_t f = 0; l && f < l->Filas(); ++f)
        balas.push_back({vb::Texto((*l)(0, f)), vb::Texto((*l)(1, f)), vb::DateValue(vb::CDate((*l)(2, f)))});
    return balas;
}

}  // namespace vexadat
