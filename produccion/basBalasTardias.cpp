#include "produccion/basBalasTardias.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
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
#include "produccion/basLibroBalas.h"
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

using namespace librobalas;

std::string VeredictoBala::Motivo() const {
    if (salida == SalidaBala::Ninguna) return {};
    return razon + ". " + remedio + ".";
}

std::vector<BalaPendiente> BalasPendientes(const std::string& condicion, const std::string& orden) {
    std::vector<BalaPendiente> balas;
    const vexadat::Lista l = oBalas->LeerLista(
        SinHoja(
            "SELECT Balas.Tren_Desmotado, Balas.Numero_Bala, Balas.Fecha_Creacion, Balas.Id_Lote, "
            "Lotes.Tren_Desmotado, Lotes.Numero_Lote FROM Balas LEFT JOIN Lotes ON Lotes.Id = Balas.Id_Lote",
            "Balas.Id_Hoja_Libro_Balas", condicion) +
        (orden.empty() ? std::string() : " ORDER BY " + orden));
    for (std::size_t f = 0; l && f < l->Filas(); ++f) {
        const vb::Variant& fecha = (*l)(2, f);
        if (vb::IsNull(fecha) || vb::Texto(fecha).empty()) continue;
        balas.push_back({vb::Texto((*l)(0, f)), vb::Texto((*l)(1, f)), vb::DateValue(vb::CDate(fecha)),
                         EnLote((*l)(3, f)), CodigoLote((*l)(4, f), (*l)(5, f))});
    }
    return balas;
}

std::vector<BalaPendiente> BalasPendientesTren(const std::string& tren) {
    return BalasPendientes("Balas.Tren_Desmotado = " + ado::SqlTexto(std::string_view(tren)));
}

std::string MotivoDeUnaBala(std::string motivo);

namespace {

// The verdict on the bale of that stand, number and day once stored (over the stored bale of that
// number when there is one), with every other bale of its stand on no sheet as it stands.
VeredictoBala VeredictoBalaGuardada(const std::string& tren, const std::string& numero, vb::Fecha dia) {
    if (!vexadat::Balas::TrenConLibro(tren)) return {};  // sample remains wait for no sheet
    std::vector<BalaPendiente> balas = BalasPendientesTren(tren);
    const double valor = vb::Val(numero);
    std::erase_if(balas, [&](const BalaPendiente& b) { return vb::Val(b.Numero) == valor; });
    balas.push_back({tren, numero, vb::DateValue(dia), false, {}});
    return ReglasLibroBalas(balas).Veredicto(tren, numero);
}

}  // namespace

// The one question the bale editor asks before it stores a bale, in the words a bales package and the
// day close say of it: why the books could not take it and the acts of its way, the one that keeps it
// first; empty when its day's sheet can take it.
std::string RazonBalaSinLibro(const std::string& tren, const std::string& numero, vb::Fecha dia) {
    // A day still being entered may lack bales yet: entering them is the way, and this window serves it.
    const VeredictoBala v = VeredictoBalaGuardada(tren, numero, dia);
    if (v.salida == SalidaBala::Anadir || v.salida == SalidaBala::Ninguna) return {};
    return TextoBalasSinLibro({BalaConSalida(v, {tren, numero, vb::DateValue(dia), false, {}})});
}

BalaSinHoja BalaConSalida(const VeredictoBala& v, const BalaPendiente& b, bool enLotes) {
    BalaSinHoja s{CodigoBala(b.Tren, b.Numero), b.Fecha, v.Motivo(), {}, {}, {}};
    if (s.Motivo.empty()) return s;
    s.Salida = v.Salida(b.Tren, b.Numero, b.Fecha);
    s.Razon = v.razon;
    s.Borrado = v.Borrado(b.Tren, b.Numero, b.Fecha);
    if (enLotes) {
        SacarDeLotes(s.Salida);
        SacarDeLotes(s.Borrado);
    }
    return s;
}

namespace {

// The number of the run's first bale (the last five digits of its code), when it has one.
std::optional<long> NumeroDelCodigo(const std::string& codigo) {
    if (codigo.size() < 5) return std::nullopt;
    return CincoCifras(std::string_view(codigo).substr(codigo.size() - 5));
}

std::string CincoCifrasDe(long n) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%05ld", n);
    return texto;
}

// `camino` with its acts that name the bale `numero` naming `otro`.
CaminoSalida ConOtraBala(CaminoSalida camino, const std::string& numero, const std::string& otro) {
    for (auto& a : camino.actos)
        if (a.DeUnaBala() && a.bala == numero) a.bala = otro;
    return camino;
}

}  // namespace

std::string BalaSinHoja::CodigoDe(long k) const {
    const auto n = NumeroDelCodigo(Codigo);
    if (k == 0 || !n) return Codigo;
    return Codigo.substr(0, Codigo.size() - 5) + CincoCifrasDe(*n + k);
}

CaminoSalida BalaSinHoja::SalidaDe(long k) const {
    const auto n = NumeroDelCodigo(Codigo);
    if (k == 0 || !n) return Salida;
    return ConOtraBala(Salida, CincoCifrasDe(*n), CincoCifrasDe(*n + k));
}

CaminoSalida BalaSinHoja::BorradoDe(long k) const {
    const auto n = NumeroDelCodigo(Codigo);
    if (k == 0 || !n) return Borrado;
    return ConOtraBala(Borrado, CincoCifrasDe(*n), CincoCifrasDe(*n + k));
}

bool BalaSinHoja::NombraLaBala() const {
    const auto n = NumeroDelCodigo(Codigo);
    return n && std::any_of(Salida.actos.begin(), Salida.actos.end(), [&](const ActoSalida& a) {
               return a.DeUnaBala() && a.bala == CincoCifrasDe(*n);
           });
}

bool BalaSinHoja::Seguir(const BalaSinHoja& otra) {
    // Only what the next number of the run says alike: who alone can mend a bale names it in words.
    const auto n = NumeroDelCodigo(Codigo);
    const long k = Siguen + 1;
    if (!n || *n + k > 99999 || Motivo.empty() || otra.Codigo != CodigoDe(k) || !(otra.Fecha == Fecha) ||
        otra.Motivo != Motivo || otra.Razon != Razon)
        return false;
    for (const CaminoSalida* c :
         std::initializer_list<const CaminoSalida*>{&Salida, &Borrado, &otra.Salida, &otra.Borrado})
        if (!c->quien.empty() || !c->reabiertos.empty()) return false;
    if (!(otra.Salida == SalidaDe(k)) || !(otra.Borrado == BorradoDe(k))) return false;
    Siguen = k;
    return true;
}

namespace {

using T = ActoSalida::Tipo;

// A list of bales names its first ten; the rest are counted.
constexpr std::size_t kNombradas = 10;

// Acts found by a hash of their main fields rather than one by one: a package may bring thousands of
// bales, each with acts of its own.
class IndiceActos {
public:
    // Every act of `actos` as it stands.
    void Indexar(const std::vector<ActoSalida>& actos) {
        for (std::size_t i = 0; i < actos.size(); ++i) indice_.emplace(Clave(actos[i]), i);
    }
    // `a` appended to `actos` (the list this indexes) unless an equal act is there already.
    void Poner(std::vector<ActoSalida>& actos, const ActoSalida& a) {
        const std::size_t clave = Clave(a);
        const auto [desde, hasta] = indice_.equal_range(clave);
        if (std::any_of(desde, hasta, [&](const auto& e) { return actos[e.second] == a; })) return;
        indice_.emplace(clave, actos.size());
        actos.push_back(a);
    }
    // `hacer` of the place of each act of `actos` equal to `a`.
    template <typename F>
    void Iguales(const std::vector<ActoSalida>& actos, const ActoSalida& a, F&& hacer) const {
        const auto [desde, hasta] = indice_.equal_range(Clave(a));
        for (auto e = desde; e != hasta; ++e)
            if (actos[e->second] == a) hacer(e->second);
    }

    // The books an act names are left out: a list may add to them in place.
    static std::size_t Clave(const ActoSalida& a) {
        std::size_t h = std::hash<int>{}(static_cast<int>(a.tipo));
        for (const std::string* t : {&a.tren, &a.hoja, &a.bala, &a.lote})
            h = h * 31 + std::hash<std::string>{}(*t);
        return h * 31 + std::hash<double>{}(a.dia.serial);
    }

private:
    std::unordered_multimap<std::size_t, std::size_t> indice_;
};

// One reason of bales on no sheet: the bales it holds (those past its first ten only counted), and the
// acts their ways take before their sheets and their deletion, each once.
struct Grupo {
    std::string motivo, codigos;
    std::size_t balas = 0;
    bool conActos = false;
    CaminoSalida propios, borrado;
    // For each act of `borrado`, the bales after its own that the same act deletes, in their order: a
    // package's run of bales is one act here and as many in the words.
    std::vector<std::vector<std::string>> borradoTambien;
    std::vector<const BalaSinHoja*> miembros;
    IndiceActos indicePropios, indiceBorrado;
};

// The acts of the bales after the first of a run, each as the first's with its own number: the first's
// way alone when no act names the bale.
long PorBala(const BalaSinHoja& b) {
    return b.Siguen > 0 && b.NombraLaBala() ? b.Balas() : 1;
}

// The acts of `c` with the bales after each one's own that `tambien` gives it, as acts of their own.
CaminoSalida Desplegado(const CaminoSalida& c, const std::vector<std::vector<std::string>>& tambien) {
    CaminoSalida d = c;
    d.actos.clear();
    for (std::size_t i = 0; i < c.actos.size(); ++i) {
        d.actos.push_back(c.actos[i]);
        for (const std::string& n : tambien[i]) {
            d.actos.push_back(c.actos[i]);
            d.actos.back().bala = n;
        }
    }
    return d;
}

// CaminoSalida::Frases of Desplegado(c, tambien), without an act a bale: the same act on the bales that
// follow is said once, naming them all.
std::string FrasesDesplegadas(const CaminoSalida& c, const std::vector<std::vector<std::string>>& tambien) {
    const auto& actos = c.actos;
    std::vector<std::string> frases;
    for (std::size_t i = 0; i < actos.size();) {
        std::vector<std::string> numeros{actos[i].bala};
        numeros.insert(numeros.end(), tambien[i].begin(), tambien[i].end());
        std::size_t j = i + 1;
        for (; actos[i].DeUnaBala() && j < actos.size(); ++j) {
            ActoSalida otra = actos[j];
            otra.bala = actos[i].bala;
            // A deletion's words name no day: bales of several days go in one phrase.
            if (otra.tipo == T::BorrarBala) otra.dia = actos[i].dia;
            if (!(otra == actos[i])) break;
            numeros.push_back(actos[j].bala);
            numeros.insert(numeros.end(), tambien[j].begin(), tambien[j].end());
        }
        frases.push_back(actos[i].Frase(i ? &actos[i - 1] : nullptr, numeros));
        i = j;
    }
    return vexadat::Enumerar(frases);
}

// CaminoSalida::ConRazon with the deletion `alternativa` as FrasesDesplegadas says it.
std::string ConRazonDesplegada(const CaminoSalida& propios, const std::string& razon,
                               const CaminoSalida& alternativa,
                               const std::vector<std::vector<std::string>>& tambien) {
    std::string texto = razon + ".";
    if (!propios.actos.empty())
        texto += " " + propios.Oracion() +
                 (alternativa.actos.empty() ? "" : ", o " + FrasesDesplegadas(alternativa, tambien)) + ".";
    return propios.quien.empty() ? texto : texto + " " + propios.quien;
}

std::vector<Grupo> Agrupar(const std::vector<BalaSinHoja>& balas) {
    std::vector<Grupo> grupos;
    std::map<std::pair<std::string, bool>, std::size_t> porMotivo;
    for (const auto& b : balas) {
        if (b.Motivo.empty()) continue;
        const bool conActos = !b.Salida.Vacio();
        const std::string& motivo = conActos ? b.Razon : b.Motivo;
        const auto [donde, nuevo] = porMotivo.try_emplace({motivo, conActos}, grupos.size());
        if (nuevo) grupos.push_back(Grupo{motivo, {}, 0, conActos, {}, {}, {}, {}, {}, {}});
        Grupo& g = grupos[donde->second];
        // Each reason names its own first bales: the clerk needs their codes to follow its way out.
        for (long k = 0; k < b.Balas(); ++k, ++g.balas) {
            if (g.balas >= kNombradas) {
                g.balas += static_cast<std::size_t>(b.Balas() - k);
                break;
            }
            g.codigos += (g.codigos.empty() ? "" : ", ") + b.CodigoDe(k);
        }
        g.miembros.push_back(&b);
        for (long k = 0, n = PorBala(b); k < n; ++k) {
            const CaminoSalida otra = k ? b.SalidaDe(k) : CaminoSalida{};
            for (const auto& a : (k ? otra : b.Salida).actos) {
                if (a.tipo == T::CrearHoja) break;
                g.indicePropios.Poner(g.propios.actos, a);
            }
        }
        for (long k = 0; k < b.Balas(); ++k) {
            const CaminoSalida otra = k ? b.BorradoDe(k) : CaminoSalida{};
            for (const auto& a : (k ? otra : b.Borrado).actos) {
                // The same act as the last on the next bale goes with it: a run stays one act.
                if (a.DeUnaBala() && !g.borrado.actos.empty()) {
                    const ActoSalida& ultimo = g.borrado.actos.back();
                    const auto& tambien = g.borradoTambien.back();
                    const std::string& ultima = tambien.empty() ? ultimo.bala : tambien.back();
                    ActoSalida igual = a;
                    igual.bala = ultimo.bala;
                    if (a.bala != ultimo.bala && a.bala != ultima && igual == ultimo) {
                        g.borradoTambien.back().push_back(a.bala);
                        continue;
                    }
                }
                const std::size_t antes = g.borrado.actos.size();
                g.indiceBorrado.Poner(g.borrado.actos, a);
                if (g.borrado.actos.size() > antes) g.borradoTambien.emplace_back();
            }
        }
        g.propios.SumarQuien(b.Salida);
    }
    return grupos;
}

// Whether the way of bale `b` deletes the book's sheet the act `a` makes again.
bool LaBorra(const ActoSalida& a, const BalaSinHoja& b) {
    return !a.libros.empty() &&
           std::any_of(b.Salida.actos.begin(), b.Salida.actos.end(), [&](const ActoSalida& x) {
               return x.tipo == T::BorrarHojasLibros && !(a.dia < x.dia) &&
                      std::find(x.libros.begin(), x.libros.end(), a.libros.front()) != x.libros.end();
           });
}

// Which bales' ways take each act of the bales' whole way, read once for every reason: an act is in a
// bale's way when it is its sheet (by stand and day), the other books' sheets made again (the whole way
// makes them once, for every bale), or the same act; a book's sheet made again is asked apart, by whether
// the bale's way deletes it.
struct TomasDelCamino {
    std::vector<std::vector<std::size_t>> toma, borra;  // by bale: the acts its way takes, or deletes
    std::vector<std::size_t> conMotivo, todas, borran;  // by act: the bales (with a reason) that do

    TomasDelCamino(const std::vector<BalaSinHoja>& balas, const CaminoSalida& camino)
        : toma(balas.size()),
          borra(balas.size()),
          conMotivo(camino.actos.size()),
          todas(camino.actos.size()),
          borran(camino.actos.size()) {
        std::vector<ActoSalida> otros;
        std::vector<std::size_t> lugar;  // the place in the whole way of each of `otros`
        std::map<std::pair<std::string, double>, std::vector<std::size_t>> hojas;
        std::vector<std::size_t> libros, deLibros;
        for (std::size_t i = 0; i < camino.actos.size(); ++i) {
            const ActoSalida& a = camino.actos[i];
            if (a.tipo == T::CrearHoja)
                hojas[{a.tren, vb::DateValue(a.dia).serial}].push_back(i);
            else if (a.tipo == T::CrearHojasLibros)
                libros.push_back(i);
            else {
                otros.push_back(a);
                lugar.push_back(i);
            }
            if ((a.tipo == T::CrearHojaLibro || a.tipo == T::CrearHojasLibros) && !a.libros.empty())
                deLibros.push_back(i);
        }
        IndiceActos indice;
        indice.Indexar(otros);
        for (std::size_t b = 0; b < balas.size(); ++b) {
            std::vector<std::size_t>& t = toma[b];
            // A run's bales are counted as one: only whether another reason's bales take an act tells.
            for (long m = 0, n = PorBala(balas[b]); m < n; ++m) {
                const CaminoSalida otra = m ? balas[b].SalidaDe(m) : CaminoSalida{};
                for (const auto& x : (m ? otra : balas[b].Salida).actos) {
                    if (x.tipo == T::CrearHoja) {
                        if (const auto h = hojas.find({x.tren, vb::DateValue(x.dia).serial});
                            h != hojas.end())
                            t.insert(t.end(), h->second.begin(), h->second.end());
                    } else if (x.tipo == T::CrearHojasLibros) {
                        t.insert(t.end(), libros.begin(), libros.end());
                    } else {
                        indice.Iguales(otros, x, [&](std::size_t k) { t.push_back(lugar[k]); });
                    }
                }
            }
            std::sort(t.begin(), t.end());
            t.erase(std::unique(t.begin(), t.end()), t.end());
            const bool conRazon = !balas[b].Motivo.empty();
            for (const std::size_t i : t) {
                ++todas[i];
                if (conRazon) ++conMotivo[i];
            }
            if (!conRazon) continue;
            for (const std::size_t i : deLibros)
                if (LaBorra(camino.actos[i], balas[b])) {
                    borra[b].push_back(i);
                    ++borran[i];
                }
        }
    }
};

// The acts of the whole way `camino` that only the reason `g` takes, when it offers deleting its bales
// and no other bale needs its sheets: its line says its way through them, and the deletion as the
// other branch. A book's sheet is its own when it makes again one only its way deletes, or when only its
// sheets post to it (`libros`: as the books stand now). All false otherwise: then its line says its acts
// before its sheets, which follow for every branch.
std::vector<bool> SoloDelGrupo(const Grupo& g, const std::vector<BalaSinHoja>& balas,
                               const TomasDelCamino& tomas, const CaminoSalida& camino,
                               const LibrosDelCamino* libros) {
    const std::vector<bool> ninguno(camino.actos.size(), false);
    if (!g.conActos || g.borrado.actos.empty() || !g.propios.quien.empty()) return ninguno;
    // How many of its bales take each act, and delete each book's sheet.
    std::vector<std::size_t> toman(camino.actos.size(), 0), borran(camino.actos.size(), 0);
    std::set<std::string> trenes;
    for (const auto* m : g.miembros) {
        const auto b = static_cast<std::size_t>(m - balas.data());
        for (const std::size_t i : tomas.toma[b]) ++toman[i];
        for (const std::size_t i : tomas.borra[b]) ++borran[i];
        for (const auto& a : m->Salida.actos) trenes.insert(a.tren);
    }
    std::vector<bool> solo = ninguno;
    bool conHoja = false;
    for (std::size_t i = 0; i < camino.actos.size(); ++i) {
        const ActoSalida& a = camino.actos[i];
        if (a.tipo == T::CrearHojaLibro) continue;
        const bool suyo = toman[i] > 0;
        const bool otra = tomas.conMotivo[i] > toman[i];
        // Another sheet of its stands, or its own that another bale needs, follows for every branch.
        if (a.tipo == T::CrearHoja && (suyo ? otra : trenes.count(a.tren) > 0)) return ninguno;
        solo[i] = suyo && !otra;
        conHoja = conHoja || (solo[i] && a.tipo == T::CrearHoja);
    }
    if (!conHoja) return ninguno;
    for (std::size_t i = 0; libros && i < camino.actos.size(); ++i) {
        const ActoSalida& a = camino.actos[i];
        if (a.tipo != T::CrearHojaLibro) continue;
        if (libros->hecha(a)) {
            solo[i] = borran[i] > 0 && tomas.borran[i] == borran[i];
            continue;
        }
        // The sheets that post to it: only the reason's own.
        bool propia = false, ajena = libros->pendiente(a);
        for (std::size_t j = 0; j < camino.actos.size() && !ajena; ++j)
            if (camino.actos[j].tipo == T::CrearHoja && libros->asienta(camino.actos[j], a))
                (solo[j] ? propia : ajena) = true;
        solo[i] = propia && !ajena;
    }
    return solo;
}

// Whether the book's sheets the act `i` of the whole way makes again are deleted only by ways of bales
// that offer deleting them (`ofrecen`): then only the clerk who kept one of those bales makes them again.
bool SoloSiBorrada(std::size_t i, const std::vector<BalaSinHoja>& balas, const TomasDelCamino& tomas,
                   const CaminoSalida& camino, const std::set<const BalaSinHoja*>& ofrecen) {
    const ActoSalida& a = camino.actos[i];
    if (a.tipo != T::CrearHojaLibro && a.tipo != T::CrearHojasLibros) return false;
    std::size_t borrada = 0;
    for (const auto* b : ofrecen)
        if (const auto& borra = tomas.borra[static_cast<std::size_t>(b - balas.data())];
            std::find(borra.begin(), borra.end(), i) != borra.end())
            ++borrada;
    return borrada > 0 && borrada == tomas.borran[i];
}

}  // namespace

std::string TextoRazonesBalas(const std::vector<BalaSinHoja>& balas, const CaminoSalida& camino,
                              std::size_t ahora, const LibrosDelCamino* libros) {
    std::size_t total = 0, nombradas = 0;
    for (const auto& b : balas) total += static_cast<std::size_t>(b.Balas());
    std::string texto = total == 1 ? "La bala: " : "Las balas: ";
    for (std::size_t r = 0; r < balas.size() && nombradas < kNombradas; ++r)
        for (long k = 0; k < balas[r].Balas() && nombradas < kNombradas; ++k, ++nombradas)
            texto += (nombradas ? ", " : "") + balas[r].CodigoDe(k) + " del " + TextoFecha(balas[r].Fecha);
    if (total > nombradas) texto += " y " + std::to_string(total - nombradas) + " más";
    texto += ".";
    // One reason at a time, with the bales it holds and the acts the clerk takes for them, as their ways
    // say them (those before their sheets: the sheets follow), then deleting them; a reason whose
    // sheets are its own says its way through them, so that what follows holds for either branch.
    const auto primeraHoja =
        static_cast<std::size_t>(std::find_if(camino.actos.begin(), camino.actos.end(),
                                              [](const ActoSalida& x) { return x.tipo == T::CrearHoja; }) -
                                 camino.actos.begin());
    std::vector<bool> dichos(camino.actos.size(), false);
    std::set<const BalaSinHoja*> ofrecenBorrarlas;
    const TomasDelCamino tomas(balas, camino);
    for (auto& g : Agrupar(balas)) {
        std::string cuales = g.codigos;
        const std::size_t nombradasDelGrupo =
            g.codigos.empty()
                ? 0
                : static_cast<std::size_t>(std::count(g.codigos.begin(), g.codigos.end(), ',')) + 1;
        const std::size_t resto = g.balas - nombradasDelGrupo;
        if (resto > 0)
            cuales = nombradasDelGrupo ? cuales + " y " + std::to_string(resto) + " más"
                                       : (resto == 1 ? std::string("otra bala")
                                                     : "otras " + std::to_string(resto) + " balas");
        // One bale is "esa bala", wherever the words of a bale with no acts name it.
        if (g.balas == 1 && !g.conActos) g.motivo = MotivoDeUnaBala(g.motivo);
        if (const std::vector<bool> solo = SoloDelGrupo(g, balas, tomas, camino, libros);
            std::find(solo.begin(), solo.end(), true) != solo.end()) {
            // Its acts before the sheets (some shared with other reasons) and those only it takes.
            CaminoSalida suyo;
            for (std::size_t i = 0; i < camino.actos.size(); ++i)
                if (solo[i] || (i < primeraHoja && std::find(g.propios.actos.begin(), g.propios.actos.end(),
                                                             camino.actos[i]) != g.propios.actos.end())) {
                    suyo.actos.push_back(camino.actos[i]);
                    dichos[i] = dichos[i] || solo[i];
                }
            g.propios = std::move(suyo);
            ofrecenBorrarlas.insert(g.miembros.begin(), g.miembros.end());
        }
        texto +=
            "\nNingún Libro de Balas puede recoger " + cuales + ": " +
            (g.conActos ? ConRazonDesplegada(g.propios, g.motivo, g.borrado, g.borradoTambien) : g.motivo);
    }
    // Then what every branch takes: the sheets left and what follows them (the bales' acts before
    // their sheets are their reasons').
    CaminoSalida comun;
    std::size_t hojas = 0, ahoraComun = 0;
    for (std::size_t i = 0; i < camino.actos.size(); ++i) {
        const ActoSalida& a = camino.actos[i];
        if (a.tipo == T::CrearHoja && hojas++ < ahora && !dichos[i]) ++ahoraComun;
        if (dichos[i] || (i < primeraHoja && tomas.todas[i] > 0)) continue;
        comun.actos.push_back(a);
        comun.actos.back().siBorrada = SoloSiBorrada(i, balas, tomas, camino, ofrecenBorrarlas);
    }
    return texto + TextoHojasDeSalida(comun, ahoraComun);
}

std::vector<CaminoSalida> SalidasBorrando(const std::vector<BalaSinHoja>& balas, const CaminoSalida& camino,
                                          const LibrosDelCamino* libros) {
    std::vector<CaminoSalida> salidas;
    std::vector<std::vector<bool>> solos;
    std::set<const BalaSinHoja*> ofrecen;
    const TomasDelCamino tomas(balas, camino);
    for (const auto& g : Agrupar(balas)) {
        std::vector<bool> solo = SoloDelGrupo(g, balas, tomas, camino, libros);
        if (std::find(solo.begin(), solo.end(), true) == solo.end()) continue;
        ofrecen.insert(g.miembros.begin(), g.miembros.end());
        salidas.push_back(Desplegado(g.borrado, g.borradoTambien));
        solos.push_back(std::move(solo));
    }
    // As the words say them: what the other branches make again only if deleted says so here too.
    for (std::size_t k = 0; k < salidas.size(); ++k)
        for (std::size_t i = 0; i < camino.actos.size(); ++i)
            if (!solos[k][i]) {
                salidas[k].actos.push_back(camino.actos[i]);
                salidas[k].actos.back().siBorrada = SoloSiBorrada(i, balas, tomas, camino, ofrecen);
            }
    return salidas;
}

std::string TextoHojasDeSalida(const CaminoSalida& camino, std::size_t ahora) {
    using T = ActoSalida::Tipo;
    const auto& actos = camino.actos;
    std::string texto;
    std::size_t a = 0;
    for (const bool despues : {false, true}) {
        std::vector<const ActoSalida*> lista;
        for (; a < actos.size() && actos[a].tipo == T::CrearHoja && (despues || lista.size() < ahora); ++a)
            lista.push_back(&actos[a]);
        if (lista.empty()) continue;
        texto += despues ? "\nHecho lo anterior, cree en el Libro de Balas" : "\nCree en el Libro de Balas";
        texto += lista.size() == 1 ? " la hoja" : ", por este orden, la hoja";
        for (std::size_t i = 0; i < lista.size(); ++i)
            texto += std::string(i == 0                  ? ""
                                 : i + 1 == lista.size() ? " y la"
                                                         : ", la") +
                     " del tren " + lista[i]->tren + " del " + TextoFecha(lista[i]->dia);
        texto += ".";
    }
    if (a < actos.size()) {
        const CaminoSalida despues{{actos.begin() + static_cast<std::ptrdiff_t>(a), actos.end()}, {}};
        texto += "\nDespués, " + std::string(despues.actos.size() > 1 ? "por este orden, " : "") +
                 despues.Frases() + ".";
    }
    return texto;
}

std::string TextoBalasSinLibro(const std::vector<BalaSinHoja>& balas) {
    using T = ActoSalida::Tipo;
    if (std::none_of(balas.begin(), balas.end(), [](const BalaSinHoja& b) { return !b.Motivo.empty(); }))
        return {};
    // The acts of their ways before their sheets, each once, then their sheets in that order, then what
    // follows them; or, when no act of the program mends one, only who alone can.
    CaminoSalida camino;
    for (const auto& b : balas) camino.SumarQuien(b.Salida);
    if (camino.quien.empty()) {
        std::vector<ActoSalida> hojas, despues;
        // Before the sheets, the sheets, after them: each list with its acts by key and the place of
        // its other books' sheets made again.
        std::vector<ActoSalida>* const listas[] = {&camino.actos, &hojas, &despues};
        IndiceActos indices[3];
        std::optional<std::size_t> otros[3];
        for (const auto& b : balas)
            for (long k = 0, n = PorBala(b); k < n; ++k) {
                const CaminoSalida otra = k ? b.SalidaDe(k) : CaminoSalida{};
                bool hoja = false;
                for (const auto& a : (k ? otra : b.Salida).actos) {
                    hoja = hoja || a.tipo == T::CrearHoja;
                    const int l = a.tipo == T::CrearHoja ? 1 : hoja ? 2 : 0;
                    std::vector<ActoSalida>& donde = *listas[l];
                    // The other books' sheets are made again once, all of them.
                    if (a.tipo == T::CrearHojasLibros && otros[l]) {
                        std::vector<std::string>& suyos = donde[*otros[l]].libros;
                        for (const auto& libro : a.libros)
                            if (std::find(suyos.begin(), suyos.end(), libro) == suyos.end())
                                suyos.push_back(libro);
                        continue;
                    }
                    const std::size_t antes = donde.size();
                    indices[l].Poner(donde, a);
                    if (a.tipo == T::CrearHojasLibros && donde.size() > antes) otros[l] = antes;
                }
            }
        std::stable_sort(hojas.begin(), hojas.end(),
                         [](const ActoSalida& x, const ActoSalida& y) { return x.dia < y.dia; });
        camino.actos.insert(camino.actos.end(), hojas.begin(), hojas.end());
        camino.actos.insert(camino.actos.end(), despues.begin(), despues.end());
    }
    return TextoRazonesBalas(balas, camino, 0);
}

// A reason and its way out written for several bales ("esas balas", "bórrelas") said of one.
std::string MotivoDeUnaBala(std::string motivo) {
    for (const auto& [plural, singular] : {std::pair<std::string, std::string>{"esas balas", "esa bala"},
                                           {"bórrelas", "bórrela"},
                                           {"añadirlas", "añadirla"}})
        for (auto p = motivo.find(plural); p != std::string::npos;
             p = motivo.find(plural, p + singular.size()))
            motivo.replace(p, plural.size(), singular);
    return motivo;
}

namespace {

// The date of a book's last sheet (of one product, for the products book), if it has any.
std::optional<vb::Fecha> UltimaHoja(vexadat::ClaseTabla& objeto, const std::string& tabla,
                                    const std::string& producto = {}) {
    const auto lista = objeto.LeerLista(
        "SELECT MAX(Fecha) FROM " + tabla +
        (producto.empty() ? std::string()
                          : " WHERE Tipo_Producto = " + ado::SqlTexto(std::string_view(producto))));
    if (!lista || vb::IsNull((*lista)(0, 0)) || vb::Texto((*lista)(0, 0)).empty()) return std::nullopt;
    return vb::DateValue(vb::CDate((*lista)(0, 0)));
}

// "Borre esas balas", or, for bales in a lot (which cannot be deleted while in it), taking them out
// first.
std::string Borrar(const BalaPendiente& b) {
    return b.EnLote
               ? "Saque esas balas del lote" + (b.Lote.empty() ? std::string() : " " + b.Lote) + " y bórrelas"
               : std::string("Borre esas balas");
}

std::string CambiarFecha(const BalaPendiente& b, vb::Fecha dia) {
    return (b.EnLote ? "Saque esas balas del lote" + (b.Lote.empty() ? std::string() : " " + b.Lote) +
                           " y cambie su fecha"
                     : std::string("Cambie su fecha")) +
           " al " + TextoFecha(dia) + " (Modificar Bala)";
}

// A way out in the middle of a sentence.
std::string Minuscula(std::string texto) {
    if (!texto.empty()) texto[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(texto[0])));
    return texto;
}

// The way that keeps the bales first, then deleting them.
std::string ConservarOBorrar(const std::string& conservar, const BalaPendiente& b) {
    return conservar + ", o " + Minuscula(Borrar(b));
}

// Missing numbers as the clerk reads them: "01200021", "01200021 a 01200023".
std::string Faltan(const std::string& tren, const std::vector<long>& numeros) {
    return vexadat::BalasQueFaltan(Factoria(), tren, numeros);
}

using vexadat::Enumerar;

// A number this far beyond the rest of its day (more missing numbers between than twice the bales
// before it, and more than this) is taken for a mistyped one rather than for bales still to come.
constexpr long kHuecoSuelto = 50;
// At most this many bales past such a gap are taken for mistyped numbers.
constexpr std::size_t kSueltasMaximo = 3;

}  // namespace

CaminoSalida VeredictoBala::Salida(const std::string& tren, const std::string& numero,
                                   vb::Fecha fecha) const {
    using T = ActoSalida::Tipo;
    CaminoSalida s;
    const std::string factoria = Factoria();
    const auto acto = [&](T tipo, vb::Fecha d, std::string hojaActo = {}) {
        ActoSalida a{tipo, tren, std::move(hojaActo), {}, d, {}, {}, factoria};
        if (tipo == T::CambiarFecha || tipo == T::BorrarBala || tipo == T::CorregirFechaBala) a.bala = numero;
        if (tipo == T::BorrarHojasLibros || tipo == T::CrearHojasLibros) a.libros = libros;
        if (tipo == T::AnadirBalas) a.balas = faltan;
        s.actos.push_back(std::move(a));
    };
    fecha = vb::DateValue(fecha);
    switch (salida) {
        case SalidaBala::Ninguna:
            acto(T::CrearHoja, fecha);
            break;
        case SalidaBala::CambiarFecha:
            acto(T::CambiarFecha, dia);
            acto(T::CrearHoja, dia);
            break;
        case SalidaBala::Anadir:
            acto(T::AnadirBalas, dia);
            acto(T::CrearHoja, dia);
            break;
        case SalidaBala::CorregirFecha:
            acto(T::CorregirFechaBala, fecha);
            break;
        case SalidaBala::RehacerHoja:
            if (!libros.empty()) acto(T::BorrarHojasLibros, dia);
            if (fecha != dia) acto(T::CambiarFecha, dia);
            acto(T::BorrarHoja, dia, hoja);
            acto(T::CrearHoja, dia);
            if (!libros.empty()) acto(T::CrearHojasLibros, dia);
            break;
        case SalidaBala::Borrar:
            // Only the other books' later sheets in the way: they go first and are made again after.
            if (!libros.empty() && !conservar.empty()) {
                acto(T::BorrarHojasLibros, dia);
                if (tambien.empty())
                    acto(T::CrearHoja, dia);
                else
                    for (auto& a : tambien.front().Salida(tren, numero, fecha).actos)
                        s.actos.push_back(std::move(a));
                acto(T::CrearHojasLibros, dia);
                break;
            }
            // The close has made its day final: the clerk undoes those closes when none was sent, and
            // deletes it; a sent one only the authority re-opens.
            if (cierre && vb::DateAdd("d", 7, fecha) <= *cierre) {
                if (const auto deshacer = vexadat::DeshacerCierresDesde(*ConexionBD, fecha, 7);
                    deshacer && !deshacer->enviado) {
                    s.actos.push_back(*deshacer);
                    acto(T::BorrarBala, fecha);
                    break;
                }
                s = vexadat::Reapertura({T::BorrarBala, tren, {}, numero, fecha, {}, {}, factoria}, fecha,
                                        *cierre);
                break;
            }
            acto(T::BorrarBala, fecha);
            break;
    }
    return s;
}

CaminoSalida VeredictoBala::Borrado(const std::string& tren, const std::string& numero,
                                    vb::Fecha fecha) const {
    if (salida == SalidaBala::Ninguna || conservar.empty() || remedio == conservar) return {};
    ActoSalida a{ActoSalida::Tipo::BorrarBala, tren, {}, numero, vb::DateValue(fecha), {}, {}, Factoria()};
    return {{std::move(a)}, {}};
}

ReglasLibroBalas::ReglasLibroBalas(const std::vector<BalaPendiente>& pendientes,
                                   const std::set<std::pair<std::string, long>>& rechazadas) {
    if (pendientes.empty()) return;
    vb::Fecha ultimo;
    if (LeerFechaUltimoCierre(ultimo)) cierre_ = vb::DateValue(ultimo);
    // The season once, for the day rule over every bale's day.
    if (const auto l = oBalas->LeerLista("SELECT Campaña FROM Configuracion_VEXA_Desmotadora");
        l && vb::IsNumeric((*l)(0, 0)) && vb::CLng((*l)(0, 0)) > 0)
        inicioCampana_ = vexadat::TemporadaDeRecepcion(static_cast<int>(vb::CLng((*l)(0, 0)))).desde;
    algodon_ = UltimaHoja(*oLibroContabilidadAlgodon, "Libro_Contabilidad_Algodon");
    const auto productos = [&](const std::string& letra) {
        if (productos_.count(letra)) return;
        if (const auto f = UltimaHoja(*oLibroProductosDesmotacion, "Libro_Productos_Desmotacion", letra))
            productos_[letra] = *f;
    };
    productos(ProductoLibroBalas(true));
    productos(ProductoLibroBalas(false));
    // The by-products an own-fibre sheet of any real size posts (their books check their sheets too).
    for (const auto& letra : SubProductosDeHojaPropia()) {
        subProductos_.push_back(letra);
        productos(letra);
    }
    std::map<std::string, std::vector<const BalaPendiente*>> porTren;
    // Sample remains go in no book: no sheet owes them a place.
    for (const auto& b : pendientes)
        if (vexadat::Balas::TrenConLibro(b.Tren)) porTren[b.Tren].push_back(&b);
    for (const auto& [tren, balas] : porTren) {
        std::set<std::pair<std::string, long>> porLibros;
        if (!Tren(tren, balas, rechazadas, false, veredictos_, hojas_, &porLibros)) continue;
        // Without the other books' later sheets: what else keeps each such bale from a sheet.
        Veredictos sinLibros;
        std::vector<HojaPosible> hojas;
        Tren(tren, balas, rechazadas, true, sinLibros, hojas, nullptr);
        for (const auto* b : balas) {
            const std::pair<std::string, long> clave{tren, ValorNumero(b->Numero)};
            if (!porLibros.count(clave)) continue;
            auto& v = veredictos_[clave];
            const auto otro = sinLibros.find(clave);
            if (otro == sinLibros.end() || otro->second.salida == SalidaBala::Ninguna) continue;
            // Every reason is named; deleting those sheets helps only together with the other way out
            // that keeps the bale, when there is one.
            const VeredictoBala& o = otro->second;
            v.razon += ", y " + o.razon;
            if (o.conservar.empty()) {
                v.conservar.clear();
                v.remedio = o.remedio;
            } else {
                v.conservar += " y " + Minuscula(o.conservar);
                v.remedio = ConservarOBorrar(v.conservar, *b);
                v.tambien = {o};
            }
        }
        // A bale that only deleting would clear, that a later day's sheet would take with that day's
        // date were it not for those sheets (it follows the stand's booked run): that day's later sheets
        // go first, as for that day's own bales, and the bale keeps its place in the run.
        for (const auto* b : balas) {
            const std::pair<std::string, long> clave{tren, ValorNumero(b->Numero)};
            auto& v = veredictos_[clave];
            const auto otro = sinLibros.find(clave);
            if (porLibros.count(clave) || v.salida != SalidaBala::Borrar || !v.conservar.empty() ||
                otro == sinLibros.end() || otro->second.salida != SalidaBala::CambiarFecha)
                continue;
            const VeredictoBala* delDia = nullptr;
            for (const auto& k : porLibros)
                if (const auto& w = veredictos_[k]; w.salida == SalidaBala::Borrar && !w.libros.empty() &&
                                                    !w.conservar.empty() && w.tambien.empty() &&
                                                    w.dia == otro->second.dia)
                    delDia = &w;
            if (!delDia) continue;
            const VeredictoBala& o = otro->second;
            v.razon += "; " + o.razon + ", y " + delDia->razon;
            v.libros = delDia->libros;
            v.dia = delDia->dia;
            v.conservar = delDia->conservar + " y " + Minuscula(o.conservar);
            v.remedio = ConservarOBorrar(v.conservar, *b);
            v.tambien = {o};
        }
        // The sheets of those bales' days that follow once their ways out are followed.
        std::set<vb::Fecha> dias;
        for (const auto* b : balas)
            if (porLibros.count({tren, ValorNumero(b->Numero)}) &&
                !veredictos_[{tren, ValorNumero(b->Numero)}].conservar.empty())
                dias.insert(b->Fecha);
        for (const auto& h : hojas)
            if (dias.count(h.dia) && std::none_of(hojas_.begin(), hojas_.end(), [&](const HojaPosible& x) {
                    return x.tren == h.tren && x.dia == h.dia;
                }))
                hojas_.push_back({h.tren, h.dia, true});
    }
    // Deleting bales clears the books only when no bale of their stand numbered after them stays on no
    // sheet: the gap would keep that bale from every sheet. The same deletion may take the later ones
    // (a reason's bales are deleted together); else the way that keeps them is the only one.
    for (const auto& [tren, balas] : porTren) {
        std::vector<long> numeros;
        for (const auto* b : balas) numeros.push_back(ValorNumero(b->Numero));
        std::sort(numeros.rbegin(), numeros.rend());
        std::optional<std::string> sigue;  // the reason whose deletion takes the bales after, if any
        bool queda = false;                // a bale after stays whatever is deleted
        for (const long n : numeros) {
            const auto v = veredictos_.find({tren, n});
            if (v == veredictos_.end() || v->second.salida == SalidaBala::Ninguna) {
                queda = true;
                continue;
            }
            VeredictoBala& w = v->second;
            if (w.conservar.empty()) continue;  // only deleting clears it: it goes in every branch
            if (w.remedio != w.conservar && (queda || (sigue && *sigue != w.razon))) w.remedio = w.conservar;
            if (w.remedio == w.conservar)
                queda = true;
            else if (!sigue)
                sigue = w.razon;
        }
    }
    std::stable_sort(hojas_.begin(), hojas_.end(),
                     [](const HojaPosible& a, const HojaPosible& b) { return a.dia < b.dia; });
}

VeredictoBala ReglasLibroBalas::Veredicto(const std::string& tren, const std::string& numero) const {
    if (veredictos_.empty()) return {};
    const auto v = veredictos_.find({tren, ValorNumero(numero)});
    if (v == veredictos_.end()) return {};
    VeredictoBala r = v->second;
    r.cierre = cierre_;
    return r;
}

bool ReglasLibroBalas::Tren(const std::string& tren, const std::vector<const BalaPendiente*>& balas,
                            const std::set<std::pair<std::string, long>>& rechazadas, bool sinOtrosLibros,
                            Veredictos& veredictos, std::vector<HojaPosible>& hojas,
                            std::set<std::pair<std::string, long>>* porLibros) const {
    bool otrosEnMedio = false;
    const auto numero = [](const BalaPendiente& b) { return ValorNumero(b.Numero); };
    const auto veredicto = [&](const BalaPendiente& b, SalidaBala salida, std::string razon,
                               std::string remedio, vb::Fecha dia = {}, std::string conservar = {}) {
        auto& v = veredictos[{tren, numero(b)}];
        if (v.salida == SalidaBala::Ninguna)
            v = {salida, std::move(razon), std::move(remedio), std::move(conservar), dia};
    };
    // What the acts of a verdict just given name, when that verdict is the bale's.
    const auto nombrar = [&](const BalaPendiente& b, SalidaBala salida, const auto& poner) {
        if (auto& v = veredictos[{tren, numero(b)}]; v.salida == salida) poner(v);
    };
    const bool fibra = TrenDelLibroBalas(true, tren);
    std::optional<vb::Fecha> primerDia;
    for (const auto* b : balas)
        if (!primerDia || b->Fecha < *primerDia) primerDia = b->Fecha;

    // What keeps a whole day of the stand from every sheet: the stand is of no book, the close has
    // reached the day, the day already has its sheet (a sheet never changes), or a later book
    // sheet. Read once for the stand.
    std::map<vb::Fecha, std::string> hojasDelDia;  // day -> its sheet's number
    HojaSiguienteTren siguienteHoja;
    if (fibra || TrenDelLibroBalas(false, tren)) {
        if (const vexadat::Lista l = oHojasLibroBalas->LeerLista(
                "SELECT Fecha_Creacion, Numero_Hoja FROM Hojas_Libro_Balas WHERE Tren_Desmotado = " +
                ado::SqlTexto(std::string_view(tren)) +
                " AND Fecha_Creacion >= " + ado::SqlFecha(vb::Variant(*primerDia))))
            for (std::size_t f = 0; f < l->Filas(); ++f)
                hojasDelDia.emplace(vb::DateValue(vb::CDate((*l)(0, f))), vb::Texto((*l)(1, f)));
        siguienteHoja = HojaSiguiente(tren, false);
    }
    const std::optional<long> primera = siguienteHoja.primeraBala;
    // Why the books take no sheet of that day at all (before the season, or after today), once a day.
    std::map<vb::Fecha, std::string> noAdmitidos;
    const auto noAdmitido = [&](vb::Fecha dia) -> const std::string& {
        auto [d, nuevo] = noAdmitidos.try_emplace(dia);
        // Only a day out of the season or after today is told, in the books' own words.
        const bool fuera = dia > vb::DateValue(vb::Now()) || (inicioCampana_ && dia < *inicioCampana_);
        if (nuevo && fuera)
            if (std::string m = vexadat::FechaNoAdmitidaEnLibros(*ConexionBD, dia, "su fecha"); !m.empty()) {
                // Its way says what to do.
                if (const auto p = m.rfind(". Corrija su fecha."); p != std::string::npos) m.erase(p);
                d->second = std::move(m);
            }
        return d->second;
    };
    // A day no book takes is no day the close made final: only its date is wrong.
    const auto cerrado = [&](vb::Fecha dia) {
        return cierre_ && vb::DateAdd("d", 7, dia) <= *cierre_ && noAdmitido(dia).empty();
    };
    const auto bloqueo = [&](vb::Fecha dia) -> std::optional<std::string> {
        if (!fibra && !TrenDelLibroBalas(false, tren))
            return "su tren " + tren + " no es de ningún Libro de Balas";
        if (const std::string& m = noAdmitido(dia); !m.empty()) return m;
        if (cerrado(dia))
            return "el Cierre del Día del " + TextoFecha(*cierre_) +
                   " ya alcanza a su fecha en los libros (siete días después)";
        if (const auto h = hojasDelDia.find(dia); h != hojasDelDia.end())
            return "la hoja " + h->second + " del Libro de Balas ya recoge las balas del tren " + tren +
                   " del " + TextoFecha(dia) + ", y una hoja no cambia";
        return std::nullopt;
    };
    // The later sheets of other books, in the order every way says them: deleting them is a way out.
    const auto otrosLibros = [&](vb::Fecha dia) {
        std::vector<std::pair<std::string, vb::Fecha>> libros;
        if (sinOtrosLibros) return libros;
        const bool algodon = algodon_ && *algodon_ >= dia && TrenAsientaAlgodon(tren);
        std::vector<std::string> letras{ProductoLibroBalas(fibra)}, conHoja;
        std::vector<vb::Fecha> hojas;
        if (algodon) hojas.push_back(*algodon_);
        if (fibra && OrigenTren(tren) == "P")
            letras.insert(letras.end(), subProductos_.begin(), subProductos_.end());
        for (const auto& letra : letras)
            if (const auto p = productos_.find(letra); p != productos_.end() && p->second >= dia) {
                conHoja.push_back(letra);
                hojas.push_back(p->second);
            }
        // The names come in the order of `hojas`: the raw-cotton book's, then each product's.
        const std::vector<std::string> nombres = LibrosTrasHojaBalas(algodon, conHoja);
        for (std::size_t i = 0; i < nombres.size(); ++i) libros.emplace_back(nombres[i], hojas[i]);
        return libros;
    };
    const auto razonLibros = [&](const std::vector<std::pair<std::string, vb::Fecha>>& libros,
                                 vb::Fecha dia) {
        std::vector<std::string> partes;
        for (const auto& [libro, hoja] : libros)
            partes.push_back("el " + libro + " tiene ya una hoja del " + TextoFecha(hoja));
        return Enumerar(partes) + ", de su fecha (" + TextoFecha(dia) + ") o posterior";
    };
    const auto remedioLibros = [&](const std::vector<std::pair<std::string, vb::Fecha>>& libros,
                                   vb::Fecha dia) {
        if (libros.size() == 1)
            return "Borre las hojas de ese libro con fecha " + TextoFecha(dia) + " o posterior";
        std::vector<std::string> nombres;
        for (const auto& l : libros) nombres.push_back("del " + l.first);
        return "Borre, por este orden, las hojas con fecha " + TextoFecha(dia) + " o posterior " +
               Enumerar(nombres);
    };

    // The bales a sheet may still take, by number, and those of the days no sheet can take (kept
    // apart: one lying among another day's bales only needs that day's date).
    BalasDelTren modelo;
    std::map<long, const BalaPendiente*> enModelo, fuera;
    for (const auto* b : balas) {
        if (!CincoCifras(b->Numero)) {
            // Numbers of another form never match a sheet's reading of its run.
            veredicto(*b, SalidaBala::Borrar, "su número " + b->Numero + " no tiene cinco cifras",
                      Borrar(*b));
            continue;
        }
        if (const bool bloqueado = bloqueo(b->Fecha).has_value();
            bloqueado || !otrosLibros(b->Fecha).empty()) {
            fuera[numero(*b)] = b;
            otrosEnMedio = otrosEnMedio || !bloqueado;
            continue;
        }
        // Numbers before where the next sheet starts can never be in one.
        if (primera && numero(*b) < *primera) {
            veredicto(*b, SalidaBala::Borrar,
                      "su número es anterior a la bala " + CodigoBala(tren, std::to_string(*primera)) +
                          ", con la que tiene que empezar la siguiente hoja del tren " + tren,
                      Borrar(*b));
            continue;
        }
        modelo.Poner({b->Numero, b->Fecha, false, 0});
        enModelo[numero(*b)] = b;
    }

    // Bales right after the stand's last sheet, of its day (or an earlier one), that no new sheet can take:
    // that sheet, deleted while it still may be and made again, takes them, and the later days follow.
    long rehechas = 0;
    if (primera && siguienteHoja.idAnterior != 0 && fuera.count(*primera)) {
        const vb::Fecha diaHoja = siguienteHoja.diaAnterior;
        std::vector<const BalaPendiente*> siguen;
        for (long n = *primera; fuera.count(n); ++n) {
            const BalaPendiente& b = *fuera.at(n);
            if (diaHoja < b.Fecha || cerrado(b.Fecha) || !hojasDelDia.count(b.Fecha)) break;
            siguen.push_back(&b);
        }
        // Only a sheet that may be deleted, and made again: the other books' sheets of its day or later
        // go first (in the order the sheet checks them) and are made again after it.
        const auto libros = otrosLibros(diaHoja);
        if (!siguen.empty() && !cerrado(diaHoja) &&
            (sinOtrosLibros || !libros.empty() ||
             !ComprobarBorradoHojaLibroBalas(siguienteHoja.idAnterior, fibra)) &&
            !BalaMovidaDeHoja(siguienteHoja.idAnterior)) {
            for (const auto* b : siguen) {
                veredicto(*b, SalidaBala::RehacerHoja,
                          (*bloqueo(b->Fecha)) + "; su número sigue a la última bala de la hoja " +
                              siguienteHoja.numeroAnterior + ", la última del tren " + tren +
                              (libros.empty() ? std::string() : ", y " + razonLibros(libros, diaHoja)),
                          {}, diaHoja);
                // Its words are those of its acts: the other books' sheets deleted, its date given, the
                // sheet deleted and made again, and those books' sheets made again.
                nombrar(*b, SalidaBala::RehacerHoja, [&](VeredictoBala& v) {
                    v.hoja = siguienteHoja.numeroAnterior;
                    for (const auto& l : libros) v.libros.push_back(l.first);
                    v.conservar = v.Salida(tren, b->Numero, b->Fecha).Oracion();
                    v.remedio = ConservarOBorrar(v.conservar, *b);
                });
                fuera.erase(numero(*b));
            }
            hojas.push_back({tren, diaHoja, true});
            rehechas = static_cast<long>(siguen.size());
        }
    }

    // The sheets one day after another, as the clerk would make them once the ways out are followed.
    std::optional<long> siguiente = primera;
    if (siguiente) *siguiente += rehechas;
    std::set<long> sueltas;  // numbers taken for mistyped ones: they exist, though no run counts them
    std::optional<vb::Fecha> ultimoDiaHecho;
    const auto conArreglos = [&] {
        return std::any_of(veredictos.begin(), veredictos.end(), [&](const auto& v) {
            return v.first.first == tren && v.second.salida != SalidaBala::Ninguna;
        });
    };
    bool arreglos = conArreglos();
    for (;;) {
        std::optional<vb::Fecha> dia;
        for (const auto& [n, b] : modelo.balas)
            if (!dia || b.dia < *dia) dia = b.dia;
        if (!dia) break;
        // The last bales of the day, past a gap: a later day's bales in the gap say they are that day's
        // late bales; a gap of numbers nobody holds says they were mistyped. Bales of days no sheet can
        // take that the run would gather count before the day's own.
        {
            std::vector<long> propias;
            for (const auto& [n, b] : modelo.balas)
                if (b.dia == *dia) propias.push_back(n);
            std::size_t prefijo = 0;
            if (siguiente)
                for (auto f = fuera.lower_bound(*siguiente); f != fuera.end() && f->first < propias.front();
                     ++f, ++prefijo)
                    propias.insert(propias.begin() + static_cast<std::ptrdiff_t>(prefijo), f->first);
            // Else the stand's last bale on a sheet, when the run follows one.
            if (prefijo == 0 && siguiente && *siguiente > 1 && *siguiente <= propias.front()) {
                propias.insert(propias.begin(), *siguiente - 1);
                prefijo = 1;
            }
            for (std::size_t i = std::max<std::size_t>(1, prefijo); i < propias.size(); ++i) {
                const std::size_t cola = propias.size() - i;
                if (cola > i) continue;
                std::vector<long> huecos;
                std::size_t deOtrosDias = 0;
                std::optional<std::pair<long, vb::Fecha>> anterior;  // the bale just before the tail
                for (long n = propias[i - 1] + 1; n < propias[i]; ++n) {
                    if (const auto m = modelo.balas.find(n); m != modelo.balas.end()) {
                        ++deOtrosDias;
                        anterior = {n, m->second.dia};
                    } else if (!fuera.count(n) && !sueltas.count(n)) {
                        huecos.push_back(n);
                    }
                }
                if (deOtrosDias > cola && anterior && anterior->second > *dia) {
                    const vb::Fecha otroDia = anterior->second;
                    const std::string tras = "su número va tras las balas del tren " + tren + " del " +
                                             TextoFecha(otroDia) + " (la " +
                                             CodigoBala(tren, std::to_string(anterior->first)) + ")";
                    for (std::size_t j = i; j < propias.size(); ++j) {
                        const BalaPendiente& b = *enModelo[propias[j]];
                        veredicto(b, SalidaBala::CambiarFecha, tras, CambiarFecha(b, otroDia), otroDia,
                                  CambiarFecha(b, otroDia));
                        modelo.balas[propias[j]].dia = otroDia;
                    }
                    break;
                }
                if (cola <= kSueltasMaximo &&
                    static_cast<long>(huecos.size()) > std::max(kHuecoSuelto, 2 * static_cast<long>(i))) {
                    const std::string lejos = "su número está lejos del de la bala anterior del tren " +
                                              tren + ", " + CodigoBala(tren, std::to_string(propias[i - 1])) +
                                              ": entre ellas " + Faltan(tren, huecos) +
                                              "; si su número estaba mal tecleado, una vez borrada vuelva a "
                                              "añadir la bala con el bueno";
                    for (std::size_t j = i; j < propias.size(); ++j) {
                        const BalaPendiente& b = *enModelo[propias[j]];
                        veredicto(b, SalidaBala::Borrar, lejos, Borrar(b));
                        modelo.balas.erase(propias[j]);
                        sueltas.insert(propias[j]);
                    }
                    break;
                }
            }
            if (std::none_of(modelo.balas.begin(), modelo.balas.end(),
                             [&](const auto& m) { return m.second.dia == *dia; }))
                continue;
        }
        long desde = LONG_MAX, hasta = 0;
        for (const auto& [n, b] : modelo.balas)
            if (b.dia == *dia) desde = std::min(desde, n), hasta = std::max(hasta, n);
        const long primeraDelDia = desde;
        if (siguiente && *siguiente < desde) desde = *siguiente;
        // The sheet's bales as the book reads them: "la hoja del tren 1 del 03/10/2023 (balas 1 a 12)".
        const std::string laHoja = "la hoja del tren " + tren + " del " + TextoFecha(*dia) + ", de la bala " +
                                   CodigoBala(tren, std::to_string(desde)) + " a la " +
                                   CodigoBala(tren, std::to_string(hasta));
        std::vector<long> faltan;
        for (long n = desde; n <= hasta; ++n) {
            if (const auto m = modelo.balas.find(n); m != modelo.balas.end()) {
                if (m->second.dia != *dia) {
                    veredicto(*enModelo[n], SalidaBala::CambiarFecha, "su número cae en " + laHoja,
                              CambiarFecha(*enModelo[n], *dia), *dia, CambiarFecha(*enModelo[n], *dia));
                    m->second.dia = *dia;
                }
            } else if (const auto f = fuera.find(n); f != fuera.end()) {
                veredicto(*f->second, SalidaBala::CambiarFecha, "su número cae en " + laHoja,
                          CambiarFecha(*f->second, *dia), *dia, CambiarFecha(*f->second, *dia));
                modelo.Poner({f->second->Numero, *dia, false, 0});
                enModelo[n] = f->second;
                fuera.erase(f);
            } else {
                faltan.push_back(n);
                modelo.Poner({Cinco(n), *dia, false, 0});  // as if entered
            }
        }
        std::vector<long> delDia;
        for (const auto& [n, b] : modelo.balas)
            if (b.dia == *dia) delDia.push_back(n);
        // Nothing of the stand after this day: deleting the day's bales also clears a run that does not
        // start where the stand's next sheet must.
        bool ultimoDia = fuera.empty();
        for (const auto& [n, b] : modelo.balas) ultimoDia = ultimoDia && b.dia == *dia;
        const bool soloAlPrincipio = !faltan.empty() && faltan.back() < primeraDelDia;
        if (!faltan.empty()) {
            const auto enPaquete = std::count_if(faltan.begin(), faltan.end(), [&](long n) {
                return rechazadas.count({tren, n}) > 0;
            });
            const std::string anadir = "Añada en Balas lo que falta con fecha " + TextoFecha(*dia);
            for (long n : delDia)
                if (const auto b = enModelo.find(n); b != enModelo.end())
                    veredicto(
                        *b->second, SalidaBala::Anadir,
                        "en el tren " + tren + " del " + TextoFecha(*dia) + " " + Faltan(tren, faltan) +
                            (enPaquete == 0   ? ""
                             : enPaquete == 1 ? " (el paquete la trae en un registro que no se cargará)"
                                              : " (el paquete las trae en registros que no se cargarán)"),
                        ultimoDia && soloAlPrincipio ? ConservarOBorrar(anadir, *b->second) : anadir, *dia,
                        anadir);
            for (long n : delDia)
                if (const auto b = enModelo.find(n); b != enModelo.end())
                    nombrar(*b->second, SalidaBala::Anadir, [&](VeredictoBala& v) { v.faltan = faltan; });
        }
        TramoHoja tramo;
        if (const auto r = ComprobarBalasHoja(modelo, tren, *dia, siguiente, tramo)) {
            // Not foreseen above: the sheet's own refusal is the reason, and only deleting is sure.
            const std::string texto =
                r->mensaje ? TextoMensaje(r->mensaje) + (r->texto.empty() ? "" : " " + r->texto) : r->texto;
            for (long n : delDia)
                if (const auto b = enModelo.find(n); b != enModelo.end())
                    veredicto(*b->second, SalidaBala::Borrar,
                              "la hoja del tren " + tren + " del " + TextoFecha(*dia) +
                                  " no podría crearse: " + texto,
                              Borrar(*b->second));
        } else {
            bool antes = arreglos || conArreglos();
            for (const auto& [n, b] : fuera) antes = antes || b->Fecha < *dia;
            hojas.push_back({tren, *dia, antes});
            siguiente = tramo.ultima + 1;
            ultimoDiaHecho = *dia;
        }
        arreglos = arreglos || conArreglos();
        for (long n : delDia) modelo.balas.erase(n);
    }

    // Bales of a day no sheet can take any more, numbered right after the stand's last run: the last
    // sheet made here takes them with its date.
    if (ultimoDiaHecho) {
        for (auto f = fuera.find(*siguiente); f != fuera.end() && f->first == *siguiente;
             f = fuera.find(*siguiente)) {
            const BalaPendiente& b = *f->second;
            if (!(b.Fecha < *ultimoDiaHecho) || cerrado(b.Fecha)) break;
            const auto porque = bloqueo(b.Fecha);
            const auto libros = otrosLibros(b.Fecha);
            veredicto(b, SalidaBala::CambiarFecha,
                      (porque ? *porque : razonLibros(libros, b.Fecha)) +
                          "; su número sigue a la última bala de la hoja del tren " + tren + " del " +
                          TextoFecha(*ultimoDiaHecho),
                      CambiarFecha(b, *ultimoDiaHecho), *ultimoDiaHecho, CambiarFecha(b, *ultimoDiaHecho));
            for (auto& h : hojas)
                if (h.tren == tren && h.dia == *ultimoDiaHecho) h.despues = true;
            fuera.erase(f);
            ++*siguiente;
        }
    }
    // What is left of the days no sheet can take goes with its day's reason.
    for (const auto& [n, b] : fuera) {
        if (const auto r = bloqueo(b->Fecha); r && !noAdmitido(b->Fecha).empty()) {
            const std::string corregir = "Corrija su fecha en Modificar Bala (o bórrela si sobra)";
            veredicto(*b, SalidaBala::CorregirFecha, *r, corregir, {}, corregir);
        } else if (r) {
            // A bale of a day the close has made final is deleted once those closes are undone: by the
            // clerk when none of them was sent, else only once the authority re-opens them.
            std::string remedio = Borrar(*b);
            if (cerrado(b->Fecha)) {
                if (const auto deshacer = vexadat::DeshacerCierresDesde(*ConexionBD, b->Fecha, 7);
                    deshacer && !deshacer->enviado) {
                    ActoSalida borrar{T::BorrarBala, tren, {}, b->Numero, b->Fecha, {}, {}, Factoria()};
                    remedio = CaminoSalida{{*deshacer, std::move(borrar)}, {}}.Oracion();
                } else {
                    remedio = vexadat::QuienReabreParaBorrar(CodigoBala(tren, b->Numero), b->Fecha, *cierre_);
                    remedio.pop_back();
                }
            }
            veredicto(*b, SalidaBala::Borrar, *r, remedio);
        } else if (const auto l = otrosLibros(b->Fecha); !l.empty()) {
            const std::string conservar = remedioLibros(l, b->Fecha);
            veredicto(*b, SalidaBala::Borrar, razonLibros(l, b->Fecha), ConservarOBorrar(conservar, *b), {},
                      conservar);
            nombrar(*b, SalidaBala::Borrar, [&](VeredictoBala& v) {
                v.dia = b->Fecha;
                for (const auto& x : l) v.libros.push_back(x.first);
            });
            if (porLibros) porLibros->insert({tren, n});
        }
    }
    return otrosEnMedio;
}

namespace {

// Puts a bale's way among the ways already named and returns where it went. A way named already is
// not named again; one that only readies other bales (their date changed, the missing ones entered) for
// the same sheets as a way named goes into that way, before its sheets: the sheet takes every such bale
// at once, so a way for each alone would stop at the sheet, refused for the others.
// With `soloJuntar` a way that goes into none is left out (and the size returned).
std::size_t JuntarCamino(std::vector<CaminoSalida>& caminos, CaminoSalida nuevo, bool soloJuntar = false) {
    using T = ActoSalida::Tipo;
    const auto prepara = [](const ActoSalida& a) {
        return a.tipo == T::CambiarFecha || a.tipo == T::AnadirBalas;
    };
    const auto resto = [&](const CaminoSalida& c) {
        std::vector<ActoSalida> r;
        for (const auto& a : c.actos)
            if (!prepara(a)) r.push_back(a);
        return r;
    };
    for (std::size_t k = 0; k < caminos.size(); ++k) {
        CaminoSalida& c = caminos[k];
        if (c == nuevo) return k;
        // The same sheets: one way makes them, with every bale the other readies (a way with none
        // to ready goes whole into the other).
        if (c.quien != nuevo.quien || resto(c) != resto(nuevo)) continue;
        const auto donde = std::find_if(c.actos.begin(), c.actos.end(), [](const ActoSalida& a) {
            return a.tipo == T::BorrarHoja || a.tipo == T::CrearHoja;
        });
        if (std::none_of(nuevo.actos.begin(), nuevo.actos.end(), prepara)) return k;
        // Looked up by hash and put in at once: each way may ready thousands of bales.
        std::vector<ActoSalida> todos = c.actos;
        IndiceActos indice;
        indice.Indexar(todos);
        std::vector<ActoSalida> nuevos;
        for (const auto& a : nuevo.actos)
            if (prepara(a)) {
                const std::size_t antes = todos.size();
                indice.Poner(todos, a);
                if (todos.size() > antes) nuevos.push_back(a);
            }
        c.actos.insert(donde, nuevos.begin(), nuevos.end());
        return k;
    }
    if (soloJuntar) return caminos.size();
    caminos.push_back(std::move(nuevo));
    return caminos.size() - 1;
}

// The ways of several bales as one, as CaminoSalida::Sumar adds them one after another (each act once,
// the same act on another bale next to the first of its kind), in time linear in their acts.
CaminoSalida SumarCaminos(const std::vector<CaminoSalida>& caminos) {
    std::vector<ActoSalida> vistos;
    IndiceActos indiceVistos;
    // Each kind of act (the act without its bale) in the order first met, with its acts.
    std::vector<std::vector<ActoSalida>> clases;
    std::unordered_multimap<std::size_t, std::size_t> porClase;
    CaminoSalida juntos;
    for (const CaminoSalida& c : caminos) {
        for (const ActoSalida& a : c.actos) {
            const std::size_t antes = vistos.size();
            indiceVistos.Poner(vistos, a);
            if (vistos.size() == antes) continue;
            ActoSalida clase = a;
            if (a.DeUnaBala()) clase.bala.clear();
            const std::size_t clave = IndiceActos::Clave(clase);
            const auto [desde, hasta] = porClase.equal_range(clave);
            const auto donde = std::find_if(desde, hasta, [&](const auto& e) {
                ActoSalida otra = clases[e.second].front();
                if (otra.DeUnaBala()) otra.bala.clear();
                return otra == clase;
            });
            if (donde != hasta) {
                clases[donde->second].push_back(a);
            } else {
                porClase.emplace(clave, clases.size());
                clases.push_back({a});
            }
        }
        juntos.SumarQuien(c);
    }
    for (auto& clase : clases)
        for (auto& a : clase) juntos.actos.push_back(std::move(a));
    return juntos;
}

// The bales of a stand (in number order) as a refusal names them all: runs of consecutive numbers of
// one day, each day after its runs, at most ten runs, then how many others. "La bala X del D", "Las
// balas X a Y, Z del D y W del E", with the verb for them.
std::string NombrarBalasPorTramos(const std::string& tren, const std::vector<const BalaPendiente*>& balas) {
    std::vector<std::string> partes;
    std::string dias;  // the runs of the day being named
    std::size_t tramos = 0, nombradas = 0;
    for (std::size_t i = 0; i < balas.size();) {
        const BalaPendiente& b = *balas[i];
        std::size_t j = i;
        if (const auto n = CincoCifras(b.Numero))
            for (long siguiente = *n + 1; j + 1 < balas.size(); ++siguiente) {
                const BalaPendiente& o = *balas[j + 1];
                if (o.Fecha != b.Fecha || CincoCifras(o.Numero) != siguiente) break;
                ++j;
            }
        if (tramos++ == kNombradas) break;
        dias += (dias.empty() ? "" : ", ") + CodigoBala(tren, b.Numero) +
                (j > i ? " a " + CodigoBala(tren, balas[j]->Numero) : std::string());
        nombradas += j - i + 1;
        i = j + 1;
        // The day once after its runs, unless the next run is of the same day.
        if (i == balas.size() || balas[i]->Fecha != b.Fecha || tramos == kNombradas) {
            partes.push_back(dias + " del " + TextoFecha(b.Fecha));
            dias.clear();
        }
    }
    if (nombradas < balas.size())
        partes.push_back(balas.size() - nombradas == 1 ? "otra"
                                                       : "otras " + std::to_string(balas.size() - nombradas));
    return (balas.size() == 1 ? "La bala " : "Las balas ") + vexadat::Enumerar(partes) +
           (balas.size() == 1 ? " no está en ninguna hoja" : " no están en ninguna hoja");
}

}  // namespace

// The stand's bales on no sheet that keep its sheet of `dia` from being made, each with what the clerk
// can do (the books' verdict, the way that keeps it first): with `primeraBala`, those between where the
// sheet must start and the day's first bale (`primeraDelDia`), or of the day and numbered before that
// start; without it, those of an earlier day. Empty when none is found. Each bale's way, once, in
// `salidas`.
std::string BalasFueraDeHoja(const std::string& tren, vb::Fecha dia, std::optional<long> primeraBala,
                             long primeraDelDia, std::vector<CaminoSalida>& salidas) {
    const std::vector<BalaPendiente> pendientes = BalasPendientesTren(tren);
    std::vector<const BalaPendiente*> fuera;
    for (const auto& b : pendientes) {
        const auto n = CincoCifras(b.Numero);
        const bool suelta = primeraBala
                                ? n && ((b.Fecha != dia && *n >= *primeraBala && *n < primeraDelDia) ||
                                        (b.Fecha == dia && *n < *primeraBala))
                                : b.Fecha < dia;
        if (suelta) fuera.push_back(&b);
    }
    if (fuera.empty()) return {};
    std::sort(fuera.begin(), fuera.end(), [](const BalaPendiente* a, const BalaPendiente* b) {
        return ValorNumeroBala(a->Numero) < ValorNumeroBala(b->Numero);
    });
    const ReglasLibroBalas reglas(pendientes);
    // Every bale of the same reason (or, with none, of the same day) is named with the others by runs,
    // with their way said once for them all: a late day may bring thousands.
    struct Grupo {
        std::vector<const BalaPendiente*> balas;
        VeredictoBala veredicto;
        std::vector<CaminoSalida> salidas, borrados;
    };
    std::vector<Grupo> grupos;
    std::map<std::tuple<int, std::string, double>, std::size_t> porRazon;
    for (const BalaPendiente* b : fuera) {
        VeredictoBala v = reglas.Veredicto(b->Tren, b->Numero);
        const bool sinRazon = v.salida == SalidaBala::Ninguna;
        const auto [donde, nuevo] = porRazon.try_emplace(
            {static_cast<int>(v.salida), sinRazon ? std::string() : v.razon, sinRazon ? b->Fecha.serial : 0},
            grupos.size());
        if (nuevo) grupos.push_back({{}, std::move(v), {}, {}});
        Grupo& g = grupos[donde->second];
        g.balas.push_back(b);
        g.salidas.push_back(g.veredicto.Salida(b->Tren, b->Numero, b->Fecha));
        g.borrados.push_back(g.veredicto.Borrado(b->Tren, b->Numero, b->Fecha));
    }
    // The reasons past the first ten go together, with one way for all their bales.
    std::string texto;
    const auto decir = [&](const std::string& linea) { texto += (texto.empty() ? "" : "\n") + linea; };
    Grupo resto;
    std::size_t motivosResto = 0;
    for (std::size_t k = 0; k < grupos.size(); ++k) {
        Grupo& g = grupos[k];
        if (k >= kNombradas) {
            ++motivosResto;
            resto.balas.insert(resto.balas.end(), g.balas.begin(), g.balas.end());
            for (auto& s : g.salidas) resto.salidas.push_back(std::move(s));
            continue;
        }
        CaminoSalida salida = SumarCaminos(g.salidas), borrado = SumarCaminos(g.borrados);
        JuntarCamino(salidas, salida);
        const std::string cuales = NombrarBalasPorTramos(tren, g.balas);
        if (g.veredicto.salida == SalidaBala::Ninguna) {
            decir(cuales + ": cree antes en el Libro de Balas la hoja del tren " + tren + " del " +
                  TextoFecha(g.balas.front()->Fecha) + ".");
            continue;
        }
        // Its reason, then its own way as the acts say it, the lot's acts included.
        SacarDeLotes(salida);
        SacarDeLotes(borrado);
        decir(cuales + ": " + salida.ConRazon(g.veredicto.razon, borrado));
    }
    if (!resto.balas.empty()) {
        CaminoSalida salida = SumarCaminos(resto.salidas);
        JuntarCamino(salidas, salida);
        SacarDeLotes(salida);
        const std::size_t n = resto.balas.size();
        decir(
            (n == 1 ? std::string("Otra bala no está") : "Otras " + std::to_string(n) + " balas no están") +
            " en ninguna hoja, por " +
            (motivosResto == 1 ? std::string("otro motivo") : std::to_string(motivosResto) + " motivos más") +
            "." +
            (salida.actos.empty()
                 ? std::string()
                 : std::string(" Para ") + (n == 1 ? "ella: " : "todas ellas: ") + salida.Frases() + ".") +
            (salida.quien.empty() ? "" : " " + salida.quien));
    }
    return texto;
}

// A bale in a lot keeps its date and cannot be deleted while there: a way that changes its date takes
// it out of its lot just before, and puts it back once the way's sheets are made; one that deletes it
// takes it out first.
void SacarDeLotes(CaminoSalida& camino) {
    using T = ActoSalida::Tipo;
    std::vector<ActoSalida> actos, despues;
    std::set<std::pair<std::string, std::string>> sacadas;  // each bale taken out of its lot once
    for (const ActoSalida& a : camino.actos) {
        if (a.tipo == T::CambiarFecha || a.tipo == T::BorrarBala) {
            const auto l = oBalas->LeerLista(
                "SELECT Lotes.Tren_Desmotado, Lotes.Numero_Lote FROM Balas INNER JOIN Lotes ON Lotes.Id = "
                "Balas.Id_Lote WHERE Balas.Tren_Desmotado = " +
                ado::SqlTexto(std::string_view(a.tren)) +
                " AND Balas.Numero_Bala = " + ado::SqlTexto(std::string_view(a.bala)));
            if (l && l->Filas() > 0 && sacadas.insert({a.tren, a.bala}).second) {
                ActoSalida sacar = a;
                sacar.tipo = T::SacarDeLote;
                sacar.dia = {};
                sacar.lote = CodigoLote((*l)(0, 0), (*l)(1, 0));
                actos.push_back(sacar);
                sacar.tipo = T::VolverALote;
                if (a.tipo == T::CambiarFecha) despues.push_back(std::move(sacar));
            }
        }
        actos.push_back(a);
    }
    actos.insert(actos.end(), despues.begin(), despues.end());
    camino.actos = std::move(actos);
}

// The ways out of a run of the day that lacks a bale (221: enter it with the day's date) or holds a bale
// of another day (220: the books' verdict on it, else giving it the day's date; or deleting it), each
// ending in the sheet; the refusal's text names the bale and says them.
std::vector<CaminoSalida> SalidasTramo(const BalasDelTren& balas, const std::string& tren, vb::Fecha dia,
                                       const TramoHoja& tramo, RechazoHoja& r) {
    using T = ActoSalida::Tipo;
    const std::string f = Factoria();
    std::vector<CaminoSalida> salidas;
    for (long n = tramo.primera; n <= tramo.ultima; ++n) {
        const auto b = balas.balas.find(n);
        if (r.mensaje == 221 && b == balas.balas.end()) {
            salidas.push_back({{{T::AnadirBalas, tren, {}, {}, dia, {}, {n}, f},
                                {T::CrearHoja, tren, {}, {}, dia, {}, {}, f}},
                               {}});
            break;
        }
        if (r.mensaje != 220 || b == balas.balas.end() || b->second.dia == dia) continue;
        const std::string& numero = b->second.numero;
        const VeredictoBala v = ReglasLibroBalas(BalasPendientesTren(tren)).Veredicto(tren, numero);
        CaminoSalida cambiar = v.Salida(tren, numero, b->second.dia);
        if (v.salida == SalidaBala::Ninguna || v.salida == SalidaBala::Borrar)
            cambiar = {{{T::CambiarFecha, tren, {}, numero, dia, {}, {}, f},
                        {T::CrearHoja, tren, {}, {}, dia, {}, {}, f}},
                       {}};
        salidas.push_back(std::move(cambiar));
        salidas.push_back({{{T::BorrarBala, tren, {}, numero, b->second.dia, {}, {}, f},
                            {T::CrearHoja, tren, {}, {}, dia, {}, {}, f}},
                           {}});
        r.texto = CodigoBala(tren, numero) + " (del " + TextoFecha(b->second.dia) + ", entre las del " +
                  TextoFecha(dia) + ")";
        break;
    }
    for (auto& s : salidas) SacarDeLotes(s);
    for (std::size_t i = 0; i < salidas.size(); ++i)
        r.texto += std::string(i ? "\nO bien: " : "\n") + salidas[i].Texto();
    return salidas;
}

namespace {

// The bales at the head of a book sheet's refusal: one line per run of consecutive numbers of a stand
// and day, by day, stand and number, at most ten lines.
std::string LineasDeBalas(const std::vector<vexadat::Balas::SinHojaLibro>& balas) {
    std::vector<const vexadat::Balas::SinHojaLibro*> orden;
    orden.reserve(balas.size());
    for (const auto& b : balas) orden.push_back(&b);
    std::sort(orden.begin(), orden.end(), [](const auto* a, const auto* b) {
        return std::make_tuple(a->dia, a->tren, ValorNumeroBala(a->numero), a->numero) <
               std::make_tuple(b->dia, b->tren, ValorNumeroBala(b->numero), b->numero);
    });
    std::string texto;
    std::size_t lineas = 0;
    for (std::size_t i = 0; i < orden.size();) {
        const auto& b = *orden[i];
        std::size_t j = i;
        if (const auto n = CincoCifras(b.numero))
            for (long siguiente = *n + 1; j + 1 < orden.size(); ++siguiente) {
                const auto& o = *orden[j + 1];
                if (o.dia != b.dia || o.tren != b.tren || CincoCifras(o.numero) != siguiente) break;
                ++j;
            }
        if (++lineas > kNombradas) {
            texto += "\n  y más.";
            break;
        }
        texto += "\n  tren " + b.tren +
                 (j == i ? ", bala " + b.numero : ", balas " + b.numero + " a " + orden[j]->numero) +
                 ", del " + TextoFecha(b.dia);
        i = j + 1;
    }
    return texto;
}

// Bales (stand, number as stored) as a sentence names them: each stand's five-digit numbers by runs,
// then any other number as stored.
std::string NombrarBalas(const std::vector<std::pair<std::string, std::string>>& balas) {
    std::map<std::string, std::vector<long>> porTren;
    std::vector<std::string> partes, otras;
    for (const auto& [tren, numero] : balas) {
        if (const auto n = CincoCifras(numero))
            porTren[tren].push_back(*n);
        else
            otras.push_back(CodigoBala(tren, numero));
    }
    const std::string factoria = Factoria();
    for (auto& [tren, numeros] : porTren) {
        std::sort(numeros.begin(), numeros.end());
        numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
        partes.push_back(vexadat::TramosDeBalas(factoria, tren, numeros));
    }
    partes.insert(partes.end(), otras.begin(), otras.end());
    return vexadat::Enumerar(partes);
}

// Each reason once with the bales it holds ("Las balas X a Y: razón. "), the first ten reasons; the
// bales of the rest counted.
std::string TextoRazones(
    const std::vector<std::string>& orden,
    const std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>>& balas) {
    std::string texto;
    std::size_t resto = 0;
    for (std::size_t i = 0; i < orden.size(); ++i) {
        const auto& suyas = balas.at(orden[i]);
        if (i >= kNombradas) {
            resto += suyas.size();
            continue;
        }
        texto += (suyas.size() == 1 ? "La bala " + CodigoBala(suyas.front().first, suyas.front().second)
                                    : "Las balas " + NombrarBalas(suyas)) +
                 ": " + orden[i] + ". ";
    }
    if (resto > 0) texto += "Y otras " + std::to_string(resto) + (resto == 1 ? " bala. " : " balas. ");
    return texto;
}

}  // namespace

namespace {

// The words of TextoBalasSinHojaLibro in two parts: the bales named and `queNo`, then each reason with
// its bales and its way, one a line.
struct PartesBalasSinHoja {
    std::string balas, caminos;
};

PartesBalasSinHoja PartesBalasSinHojaLibro(
    const std::vector<vexadat::Balas::SinHojaLibro>& balas, std::string_view queNo,
    std::vector<CaminoSalida>* salidas,
    const std::function<std::vector<ActoSalida>(const std::vector<CaminoSalida>&)>& despues) {
    if (balas.empty()) return {};
    // The books' verdict over every bale on no sheet of the stands named, as the close asks it.
    std::vector<BalaPendiente> pendientes;
    std::set<std::string> trenes;
    for (const auto& b : balas)
        if (trenes.insert(b.tren).second)
            for (auto& p : BalasPendientesTren(b.tren)) pendientes.push_back(std::move(p));
    const ReglasLibroBalas reglas(pendientes);
    std::string texto =
        "Hay balas de esa fecha o anteriores que no están en ninguna hoja del Libro de Balas:" +
        LineasDeBalas(balas);
    std::vector<CaminoSalida> vistas;
    // Each way's reasons in the order first met, each with its bales: said once for them all.
    struct Razones {
        std::vector<std::string> orden;
        std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> balas;
    };
    std::vector<Razones> razones;
    std::set<std::pair<std::string, std::string>> dadas;
    // The ways are those of every bale, since a way that left one out would stop at the sheet that must
    // take it too.
    for (const auto& b : balas) {
        dadas.insert({b.tren, b.numero});
        const VeredictoBala v = reglas.Veredicto(b.tren, b.numero);
        const std::size_t k = JuntarCamino(vistas, v.Salida(b.tren, b.numero, b.dia));
        if (k == razones.size()) razones.emplace_back();
        if (v.salida == SalidaBala::Ninguna) continue;
        const auto [donde, nueva] = razones[k].balas.try_emplace(v.razon);
        if (nueva) razones[k].orden.push_back(v.razon);
        donde->second.emplace_back(b.tren, b.numero);
    }
    // The stands' other bales on no sheet that the same sheets must take (past those listed) are readied
    // in the same ways: a way that left them out would stop at the sheet.
    for (const auto& p : pendientes)
        if (!dadas.count({p.Tren, p.Numero}))
            JuntarCamino(vistas, reglas.Veredicto(p.Tren, p.Numero).Salida(p.Tren, p.Numero, p.Fecha), true);
    if (!queNo.empty()) texto += "\n" + std::string(queNo);
    for (auto& v : vistas) SacarDeLotes(v);
    // A way that makes other books' sheets again goes after those that move bales of other stands to
    // another day: those sheets take the entries of every bale-book sheet of their days.
    using T = ActoSalida::Tipo;
    std::set<std::string> rehechos;
    for (const auto& v : vistas)
        if (std::any_of(v.actos.begin(), v.actos.end(),
                        [](const ActoSalida& a) { return a.tipo == T::CrearHojasLibros; }))
            for (const auto& a : v.actos) rehechos.insert(a.tren);
    std::vector<std::size_t> orden(vistas.size());
    for (std::size_t k = 0; k < orden.size(); ++k) orden[k] = k;
    if (!rehechos.empty())
        std::stable_partition(orden.begin(), orden.end(), [&](std::size_t k) {
            const auto& actos = vistas[k].actos;
            return std::any_of(actos.begin(), actos.end(),
                               [](const ActoSalida& a) { return a.tipo == T::CambiarFecha; }) &&
                   std::none_of(actos.begin(), actos.end(),
                                [&](const ActoSalida& a) { return rehechos.count(a.tren) > 0; });
        });
    if (despues && std::all_of(vistas.begin(), vistas.end(), [](const auto& v) { return v.quien.empty(); }))
        for (auto& a : despues(vistas)) vistas[orden.back()].actos.push_back(std::move(a));
    std::vector<CaminoSalida> ordenadas;
    std::string caminos;
    for (const std::size_t k : orden) {
        caminos += (caminos.empty() ? "" : "\n") + TextoRazones(razones[k].orden, razones[k].balas) +
                   vexadat::TextoSalida(vistas[k]);
        ordenadas.push_back(std::move(vistas[k]));
    }
    if (salidas) *salidas = std::move(ordenadas);
    return {std::move(texto), std::move(caminos)};
}

}  // namespace

std::string TextoBalasSinHojaLibro(
    const std::vector<vexadat::Balas::SinHojaLibro>& balas, std::string_view queNo,
    std::vector<CaminoSalida>* salidas,
    const std::function<std::vector<ActoSalida>(const std::vector<CaminoSalida>&)>& despues) {
    const PartesBalasSinHoja partes = PartesBalasSinHojaLibro(balas, queNo, salidas, despues);
    return partes.balas + (partes.caminos.empty() ? "" : "\n" + partes.caminos);
}

// A sheet refused while the stand's bales of that day are on no sheet: each one's way, as the books'
// verdict finds it (the later sheets of the other books deleted, the sheet made and those made again),
// added to the refusal and its text.
RechazoHoja ConCaminosDelDia(RechazoHoja r, const std::string& tren, vb::Fecha dia, std::string_view queNo,
                             bool caminosPrimero) {
    std::vector<vexadat::Balas::SinHojaLibro> delDia;
    for (const auto& b : BalasPendientesTren(tren))
        if (b.Fecha == dia) delDia.push_back({b.Tren, b.Numero, b.Fecha});
    if (delDia.empty()) return r;
    const PartesBalasSinHoja partes = PartesBalasSinHojaLibro(delDia, queNo, &r.salidas, {});
    if (!caminosPrimero) {
        r.texto += (r.texto.empty() && r.mensaje == 0 ? "" : "\n") + partes.balas +
                   (partes.caminos.empty() ? "" : "\n" + partes.caminos);
        return r;
    }
    // However many bales the lines after them name, the box shows the ways before them.
    std::string texto = partes.caminos;
    for (const std::string* parte : std::initializer_list<const std::string*>{&r.texto, &partes.balas})
        if (!parte->empty()) texto += (texto.empty() ? "" : "\n") + *parte;
    r.texto = std::move(texto);
    return r;
}

std::vector<ActoSalida> HojasDelLibroTrasBalas(const std::vector<CaminoSalida>& caminos,
                                               const std::vector<std::string>& trenes, vb::Fecha fecha,
                                               const std::string& libro, std::optional<vb::Fecha> ultima,
                                               const std::vector<vb::Fecha>& sinHoja) {
    fecha = vb::DateValue(fecha);
    if (ultima) ultima = vb::DateValue(*ultima);
    std::set<vb::Fecha> dias{fecha};
    const auto antes = [&](vb::Fecha d) { return d < fecha && (!ultima || *ultima < d); };
    for (const auto& c : caminos)
        for (const auto& a : c.actos)
            if (a.tipo == ActoSalida::Tipo::CrearHoja && antes(vb::DateValue(a.dia)) &&
                std::find(trenes.begin(), trenes.end(), a.tren) != trenes.end())
                dias.insert(vb::DateValue(a.dia));
    for (const vb::Fecha d : sinHoja)
        if (antes(vb::DateValue(d))) dias.insert(vb::DateValue(d));
    std::vector<ActoSalida> actos;
    for (const vb::Fecha d : dias) {
        actos.push_back({ActoSalida::Tipo::CrearHojaLibro});
        actos.back().dia = d;
        actos.back().libros = {libro};
    }
    return actos;
}

}  // namespace vexa
