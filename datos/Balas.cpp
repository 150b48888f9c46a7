#include "datos/Balas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "ado/Literales.h"
#include "datos/CaminoSalida.h"
#include "datos/CierreDelDia.h"
#include "datos/FechaLibros.h"
#include "datos/ReglasCampos.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexadat {

bool Balas::EsValido() {
    if (!TextoRequerido("Numero_Bala", "Número de Bala")) return false;
    if (!TextoRequerido("Tren_Desmotado", "Tren Desmotado")) return false;
    // Only the three bale types are accepted once a type is given.
    const vb::Variant tipo = ObtenerValorCampo("Tipo_Bala");
    if (!tipo.esNull() && !TipoBalaNoValido(vb::Texto(tipo)).empty())
        return Falla("Falta dato requerido: Tipo Bala.");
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

std::string TipoBalaNoValido(std::string_view tipo) {
    if (tipo == "0" || tipo == "1" || tipo == Balas::TipoRestosMuestras) return {};
    return "debe ser 0 (FIBRA), 1 (FIBRA CON ALTO CONTENIDO EN IMPUREZAS) o 2 (RESTOS MUESTRAS)";
}

std::string TurnoGuardado(std::string_view turno) {
    return vb::UCase(turno);
}

namespace {

// The value of a number written in digits alone (as a package brings it, "00012"), as Val reads it;
// none for any other text, which Val reads.
std::optional<long> SoloCifras(std::string_view numero) {
    if (numero.empty() || numero.size() > 9) return std::nullopt;
    long v = 0;
    for (const char c : numero) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

std::string Balas::NumeroNoValido(std::string_view numero) {
    const std::optional<long> cifras = SoloCifras(numero);
    const double v = cifras ? static_cast<double>(*cifras) : vb::Val(numero);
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

void Balas::FechaAdmitida(const std::string& tren, const std::string& numero, vb::Fecha dia) {
    fechaAdmitida_ = {};
    if (Conexion()) fechaAdmitida_ = {Conexion()->MarcaEscritura(), tren, numero, vb::DateValue(dia)};
}

bool Balas::FechaYaAdmitida(ado::Connection& c, const std::string& tren, const std::string& numero) {
    const FechaSabida s = std::exchange(fechaAdmitida_, {});
    const vb::Variant f = ObtenerValorCampo("Fecha_Creacion");
    return s.marca.first != 0 && s.marca == c.MarcaEscritura() && s.tren == tren && s.numero == numero &&
           !f.esNull() && !f.esEmpty() && vb::DateValue(vb::CDate(f)) == s.dia;
}

namespace {

// The gin's code, which begins every bale's code.
std::string Factoria(ado::Connection& c) {
    ado::Recordset rs;
    rs.Open("SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora", c, ado::adOpenStatic,
            ado::adLockReadOnly);
    return rs.Eof() || rs.Fields(0).Value().esNull() ? "" : vb::Texto(rs.Fields(0).Value());
}

// The bale as messages name it: gin code, stand and five-digit number.
std::string Codigo(std::string_view factoria, std::string_view tren, std::string_view numero) {
    const double v = vb::Val(numero);
    return std::string(factoria) + std::string(tren) +
           (v >= 0 && v <= 99999 && v == std::floor(v) ? vb::Format(vb::Variant(v), "00000")
                                                       : std::string(numero));
}

std::string CodigoCompleto(ado::Connection& c, std::string_view tren, std::string_view numero) {
    return Codigo(Factoria(c), tren, numero);
}

// The gin's last day close, if any.
std::optional<vb::Fecha> UltimoCierre(ado::Connection& c) {
    return UltimoDiaCerrado(c);
}

std::string TextoDia(vb::Fecha f) {
    return vb::Format(vb::Variant(f), "dd/mm/yyyy");
}

// Undoing the closes that made day `dia` final (seven days after it or later), the last first, telling
// whether a daily file sent one of them; nothing when none did.
std::optional<ActoSalida> CierresFinales(ado::Connection& c, vb::Fecha dia) {
    return DeshacerCierresDesde(c, dia, 7);
}

// Who lets `acto` be taken on a bale of day `dia` the closes up to `cierre` made final: the clerk, undoing
// them, when none was sent; else only the authority.
std::string QuienDeshace(ado::Connection& c, const std::string& acto, vb::Fecha dia, vb::Fecha cierre) {
    const auto deshacer = CierresFinales(c, dia);
    if (!deshacer || deshacer->enviado) return QuienReabre(acto, dia, cierre);
    const bool uno = deshacer->dia == deshacer->hasta;
    std::string frase = deshacer->Frase();
    frase[0] = 'D';  // "deshaga ..." starting the sentence
    return frase + (uno ? "; deshecho, " : "; deshechos, ") + acto +
           ", haga las hojas que pida el Cierre del Día y vuelva a cerrar " +
           (uno ? "ese día." : "esos días.");
}

// Why the close keeps the bale `codigo` off `dia`: that day is final in the books; empty when it is not.
std::string MotivoCierre(ado::Connection& c, const std::string& codigo, vb::Fecha dia,
                         const std::optional<vb::Fecha>& cierre) {
    if (!cierre || *cierre < vb::DateAdd("d", 7, dia)) return {};
    return "La bala " + codigo + " del " + TextoDia(dia) + " es de un día que el Cierre del Día del " +
           TextoDia(*cierre) +
           " ya hizo definitivo en los libros: ninguna hoja del Libro de Balas la recogería. " +
           QuienDeshace(c, "guarde de nuevo la bala " + codigo, dia, *cierre);
}

bool NumeroDeBala(std::string_view numero) {
    return Balas::NumeroNoValido(numero).empty();
}

std::string CincoCifras(std::string_view numero) {
    if (const std::optional<long> cifras = SoloCifras(numero); cifras && *cifras <= 99999) {
        std::string r(5, '0');
        for (long v = *cifras, i = 4; v > 0; v /= 10, --i)
            r[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
        return r;
    }
    return vb::Format(vb::Variant(vb::Val(numero)), "00000");
}

bool Ocupada(const vb::Variant& id) {
    return !id.esNull() && !id.esEmpty() && !vb::Texto(id).empty() && vb::CDbl(id) != 0;
}

// The stand's stored bale numbered just below `cinco` (five digits), or with `encima` just above it,
// that has a day, with that day, through the numbers' index.
std::optional<std::pair<std::string, vb::Fecha>> BalaVecina(ado::Connection& c, std::string_view tren,
                                                            const std::string& cinco, bool encima = false) {
    ado::Recordset rs;
    rs.Open(encima
                ? "SELECT Numero_Bala, Fecha_Creacion FROM Balas WHERE Numero_Bala > ? AND +Tren_Desmotado = "
                  "? AND +Fecha_Creacion IS NOT NULL ORDER BY Numero_Bala LIMIT 1"
                : "SELECT Numero_Bala, Fecha_Creacion FROM Balas WHERE Numero_Bala < ? AND +Tren_Desmotado = "
                  "? AND +Fecha_Creacion IS NOT NULL ORDER BY Numero_Bala DESC LIMIT 1",
            c, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(cinco), vb::Variant(std::string(tren))});
    if (rs.Eof()) return std::nullopt;
    return std::pair{vb::Texto(rs.Fields(0).Value()), vb::DateValue(vb::CDate(rs.Fields(1).Value()))};
}

// Why bale `numero` (five digits) of `dia` is refused for the bale numbered just below it, `inferior`
// of `diaInferior`. Where that one is stored and is the odd one out (of a day the books never take, or
// later than the stored bale above while the one below it is not) and the day brought suits it, its
// date is the one to change; otherwise the bale's own.
std::string MotivoOrden(ado::Connection& c, const std::string& factoria, const std::string& tren,
                        const std::string& numero, vb::Fecha dia, const std::string& inferior,
                        vb::Fecha diaInferior, bool inferiorGuardada) {
    const std::string motivo =
        "La bala " + Codigo(factoria, tren, numero) + " del " + TextoDia(dia) +
        " es de un día anterior al de la bala " + Codigo(factoria, tren, inferior) +
        ", de número inferior, del " + TextoDia(diaInferior) +
        ". Una bala no puede tener fecha de creación anterior a otra de número inferior: ";
    if (inferiorGuardada) {
        const auto bajo = BalaVecina(c, tren, inferior);
        std::string porque;
        if (!FechaNoAdmitidaEnLibros(c, diaInferior, {}).empty())
            porque = "es de un día que los libros no recogen";
        else if (const auto encima = BalaVecina(c, tren, numero, true);
                 bajo && encima && encima->second < diaInferior && !(encima->second < bajo->second))
            porque = "es posterior también a la de la bala " + Codigo(factoria, tren, encima->first) +
                     ", de número superior, del " + TextoDia(encima->second);
        if (!porque.empty() && (!bajo || !(dia < bajo->second))) {
            ActoSalida cambiar{ActoSalida::Tipo::CambiarFecha, tren, {}, inferior, dia};
            cambiar.factoria = factoria;
            return motivo + "la que está fuera de orden es la bala " + Codigo(factoria, tren, inferior) +
                   ", cuya fecha " + porque + ". " + CaminoSalida{{cambiar}}.Texto();
        }
    }
    return motivo + "corrija su fecha.";
}

}  // namespace

std::string Balas::FechaNoAdmitida(ado::Connection& c, std::string_view tren, std::string_view numero,
                                   vb::Fecha dia) {
    dia = vb::DateValue(dia);
    // The bale's code is read only to say why.
    if (!FechaNoAdmitidaEnLibros(c, dia, {}).empty())
        return FechaNoAdmitidaEnLibros(c, dia, "La bala " + CodigoCompleto(c, tren, numero));
    if (const auto cierre = UltimoCierre(c); cierre && vb::DateAdd("d", 7, dia) <= *cierre)
        return MotivoCierre(c, CodigoCompleto(c, tren, numero), dia, cierre);
    // The stand's bale numbered just below, through the numbers' index: where the stored bales follow
    // their days, a lower number of a later day is that one if there is any; where an older build left
    // them out of order, the bale still follows it. A number that is none is the number rule's to refuse.
    if (!NumeroDeBala(numero)) return {};
    const auto debajo = BalaVecina(c, tren, CincoCifras(numero));
    if (!debajo || !(dia < debajo->second)) return {};
    return MotivoOrden(c, Factoria(c), std::string(tren), CincoCifras(numero), dia, debajo->first,
                       debajo->second, true);
}

std::vector<std::string> Balas::FechasNoAdmitidas(ado::Connection& c, const std::vector<BalaTraida>& balas) {
    std::vector<std::string> motivos(balas.size());
    // The package's bales with a bale number, per stand in number order; a number that is none is the
    // number rule's to refuse.
    std::map<std::string, std::map<std::string, std::size_t>> trenes;
    for (std::size_t i = 0; i < balas.size(); ++i)
        if (NumeroDeBala(balas[i].numero)) trenes[balas[i].tren][CincoCifras(balas[i].numero)] = i;
    if (trenes.empty()) return motivos;
    const std::string factoria = Factoria(c);
    const auto cierre = UltimoCierre(c);
    std::map<vb::Fecha, bool> libros;  // the books' rule, once per day
    for (const auto& [tren, propias] : trenes) {
        // The stored bales among the package's numbers (the numbers' index), and the one just below them.
        struct Guardada {
            std::optional<vb::Fecha> dia;
            bool libre = true;  // in no lot and on no sheet: the package stores over it
            std::string tipo;
        };
        std::map<std::string, Guardada> guardadas;
        ado::Recordset rs;
        rs.Open(
            "SELECT Numero_Bala, Fecha_Creacion, Tipo_Bala, Id_Lote, Id_Hoja_Libro_Balas FROM Balas WHERE "
            "Numero_Bala BETWEEN ? AND ? AND +Tren_Desmotado = ?",
            c, ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(propias.begin()->first), vb::Variant(propias.rbegin()->first), vb::Variant(tren)});
        for (; !rs.Eof(); rs.MoveNext()) {
            Guardada& g = guardadas[vb::Texto(rs.Fields(0).Value())];
            if (const vb::Variant f = rs.Fields(1).Value(); !f.esNull() && !f.esEmpty())
                g.dia = vb::DateValue(vb::CDate(f));
            g.tipo = rs.Fields(2).Value().esNull() ? "" : vb::Texto(rs.Fields(2).Value());
            g.libre = !Ocupada(rs.Fields(3).Value()) && !Ocupada(rs.Fields(4).Value());
        }
        std::optional<std::pair<std::string, vb::Fecha>> inferior =
            BalaVecina(c, tren, propias.begin()->first);
        bool inferiorGuardada = true;  // `inferior` as stored, not as the package brings it
        // Every number of the stand in the range, stored or brought, in order.
        std::map<std::string, std::optional<std::size_t>> numeros;
        for (const auto& [numero, g] : guardadas) numeros[numero];
        for (const auto& [numero, i] : propias) numeros[numero] = i;
        for (const auto& [numero, propia] : numeros) {
            const auto g = guardadas.find(numero);
            const bool guardada = g != guardadas.end();
            if (propia) {
                const BalaTraida& b = balas[*propia];
                const vb::Fecha dia = vb::DateValue(b.dia);
                const bool sobre = !guardada || (g->second.libre && g->second.tipo == b.tipo);
                if (sobre && (!guardada || g->second.dia != dia)) {
                    // The bale's code is written only for a message that names it.
                    const auto codigo = [&] { return Codigo(factoria, tren, numero); };
                    auto [l, nuevo] = libros.try_emplace(dia, false);
                    if (nuevo) l->second = !FechaNoAdmitidaEnLibros(c, dia, {}).empty();
                    std::string& motivo = motivos[*propia];
                    if (l->second) motivo = FechaNoAdmitidaEnLibros(c, dia, "La bala " + codigo());
                    if (motivo.empty() && cierre && vb::DateAdd("d", 7, dia) <= *cierre)
                        motivo = MotivoCierre(c, codigo(), dia, cierre);
                    if (motivo.empty() && inferior && dia < inferior->second)
                        motivo = MotivoOrden(c, factoria, tren, numero, dia, inferior->first,
                                             inferior->second, inferiorGuardada);
                    if (motivo.empty()) {
                        inferior = {numero, dia};
                        inferiorGuardada = false;
                        continue;
                    }
                }
            }
            // Refused or not stored over, the stored bale stays where it was.
            if (guardada && g->second.dia) {
                inferior = {numero, *g->second.dia};
                inferiorGuardada = true;
            }
        }
    }
    return motivos;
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
                          QuienDeshace(c, "borre la bala " + codigo, fecha, cierre));
}

std::string Balas::DiaNoAdmitido(ado::Connection& c, vb::Fecha dia) {
    const vb::Variant tren = ObtenerValorCampo("Tren_Desmotado");
    const vb::Variant numero = ObtenerValorCampo("Numero_Bala");
    if (tren.esNull() || numero.esNull()) return {};
    if (FechaYaAdmitida(c, vb::Texto(tren), vb::Texto(numero))) return {};
    return FechaNoAdmitida(c, vb::Texto(tren), vb::Texto(numero), dia);
}

void Balas::ComprobarCambio(ado::Connection& c, ado::Recordset& fila) {
    fechaAdmitida_ = {};  // said once: the declared day asked it already
    const std::string tren = vb::Texto(ObtenerValorCampo("Tren_Desmotado"));
    const std::string numero = vb::Texto(ObtenerValorCampo("Numero_Bala"));
    // The rule's other terms, the stand and the number, ask the same day again where they change.
    const bool mismaBala = vb::Texto(fila.Fields("Tren_Desmotado").Value()) == tren &&
                           vb::Texto(fila.Fields("Numero_Bala").Value()) == numero;
    if (!mismaBala)
        ComprobarFechaNueva(
            ObtenerValorCampo("Fecha_Creacion"), nullptr,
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
    fechaAdmitida_ = {};  // said once: the declared day asked it already
    if (tren.esNull() || numero.esNull()) return;
    const vb::Variant tipo = ObtenerValorCampo("Tipo_Bala");
    if (const std::string motivo = TrenNoValido(tipo.esNull() ? "" : vb::Texto(tipo), vb::Texto(tren));
        !motivo.empty())
        throw vb::ErrorVB(ErrorValidacion, "Añadir", "Tren de desmotado no válido: " + motivo + ".");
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

void Balas::PonerEnHoja(const std::string& tren, long primera, long ultima, double idHoja) {
    const auto cinco = [](long n) {
        char t[16];
        std::snprintf(t, sizeof t, "%05ld", n);
        return std::string(t);
    };
    // The text range also holds numbers of other forms ("0012"): only the five-digit ones are the run's.
    ActualizarFilas(
        "Id_Hoja_Libro_Balas = ?",
        "Numero_Bala BETWEEN ? AND ? AND Numero_Bala GLOB '[0-9][0-9][0-9][0-9][0-9]' AND +Tren_Desmotado = "
        "? "
        "AND (+Id_Hoja_Libro_Balas = 0 OR +Id_Hoja_Libro_Balas IS NULL)",
        {vb::Variant(idHoja), vb::Variant(cinco(primera)), vb::Variant(cinco(ultima)), vb::Variant(tren)},
        [&](long filas) {
            if (filas != ultima - primera + 1)
                throw vb::ErrorVB(219, "Actualizar",
                                  "Las balas " + cinco(primera) + " a " + cinco(ultima) + " del tren " +
                                      tren + " no están todas sin hoja: " + std::to_string(filas) + " de " +
                                      std::to_string(ultima - primera + 1) + ".");
        });
}

}  // namespace vexadat
