#include "datos/Balas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "ado/Literales.h"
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

void Balas::NoGuardada(const std::string& tren, const std::string& numero) {
    noGuardada_ = {};
    // Only a number of five digits has one text per value: another form may match a stored one
    // written otherwise.
    const bool cinco = numero.size() == 5 && std::all_of(numero.begin(), numero.end(),
                                                         [](char ch) { return ch >= '0' && ch <= '9'; });
    if (cinco && Conexion()) noGuardada_ = {Conexion()->MarcaEscritura(), tren, numero};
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
    if (sabida.marca.first != 0 && sabida.marca == c.MarcaEscritura() && vb::Texto(tren) == sabida.tren &&
        vb::Texto(numero) == sabida.numero)
        return;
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
}

std::vector<Balas::SinHojaLibro> Balas::SinHojaLibroBalas(vb::Fecha dia, std::string_view producto,
                                                          std::size_t maximo) {
    // Stands 1 to 5 post to fibre F, 6, 7 and 9 to G (the bale book's own split); a bale of any other
    // stand no bale-book sheet can take, so no book waits for it.
    std::string tren = "Tren_Desmotado IN ('1','2','3','4','5','6','7','9')";
    if (producto == "F") tren = "Tren_Desmotado IN ('1','2','3','4','5')";
    if (producto == "G") tren = "Tren_Desmotado IN ('6','7','9')";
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

std::string Balas::TextoSinHojaLibroBalas(const std::vector<SinHojaLibro>& balas, std::string_view queNo) {
    if (balas.empty()) return {};
    auto fecha = [](vb::Fecha d) { return vb::Format(vb::Variant(d), "dd/mm/yyyy"); };
    std::string texto =
        "Hay balas de esa fecha o anteriores que no están en ninguna hoja del Libro de Balas:";
    // Oldest day first, as the bales come: one bale-book sheet per stand and day.
    std::vector<std::pair<std::string, std::string>> hojas;
    for (std::size_t i = 0; i < balas.size(); ++i) {
        if (i == 10) {
            texto += "\n  y más.";
            break;
        }
        texto += "\n  tren " + balas[i].tren + ", bala " + balas[i].numero + ", del " + fecha(balas[i].dia);
        const std::pair<std::string, std::string> hoja{balas[i].tren, fecha(balas[i].dia)};
        if (std::find(hojas.begin(), hojas.end(), hoja) == hojas.end()) hojas.push_back(hoja);
    }
    texto += "\n" + std::string(queNo);
    for (const auto& [tren, dia] : hojas)
        texto += "\nHaga antes la hoja del Libro de Balas del tren " + tren + " del " + dia + ".";
    return texto;
}

}  // namespace vexadat
