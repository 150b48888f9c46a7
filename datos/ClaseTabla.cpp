#include "datos/ClaseTabla.h"

#include "datos/ClaseTablaFilas.h"

#include <algorithm>
#include <cmath>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "datos/FechaLibros.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace vexadat {

namespace {

// Every failure leaves a method with its own number and description and the method's name as source.
[[noreturn]] void Relanzar(const vb::ErrorVB& e, const char* fuente) {
    throw vb::ErrorVB(e.numero, fuente, e.descripcion);
}

std::string MarcaActual() {
    // Rows stamped at the same moment carry the same text: it is written out once. The clock reads
    // whole seconds, so a second's rows find it by the moment's value alone.
    thread_local double momento = 0;
    thread_local bool escrita = false;
    thread_local std::string marca;
    const vb::Fecha ahora = vb::Now();
    if (!escrita || ahora.serial != momento) {
        escrita = false;
        marca = vb::Format(vb::Variant(ahora), "dd/mm/yyyy hh:nn:ss");
        momento = ahora.serial;
        escrita = true;
    }
    return marca;
}

// Stamps compare to the second.
long long Segundos(const vb::Fecha& f) {
    return std::llround(f.serial * 86400.0);
}

// Two values of one column as the data layer reads them: dates to the second, numbers by value.
bool MismoValor(const vb::Variant& a, const vb::Variant& b) {
    if (a.esFecha() && b.esFecha()) return Segundos(a.fecha()) == Segundos(b.fecha());
    if (a.esNumero() && b.esNumero()) return a.numero() == b.numero();
    return a == b;
}

// A date column's value from the bag: rows written one after another carry the same stamp's text,
// which is read as a date once.
vb::Variant FechaParaEscribir(const vb::Variant& valor) {
    if (!valor.esTexto()) return ToDate(valor);
    thread_local std::string texto;
    thread_local vb::Variant fecha;
    thread_local bool leida = false;
    if (!leida || valor.texto() != texto) {
        leida = false;
        fecha = ToDate(valor);
        texto = valor.texto();
        leida = true;
    }
    return fecha;
}

}  // namespace

// The rows being added through one open table: their object and connection, and the table. A load
// may hold one for each of the tables it adds to: each names the one opened before it.
struct FilasEnCurso {
    const ClaseTabla* clase = nullptr;
    ado::Connection* conexion = nullptr;
    ado::Recordset rs;
    FilasEnCurso* antes = nullptr;
};

namespace {

thread_local FilasEnCurso* filasEnCurso = nullptr;

}  // namespace

ado::Connection& ClaseTabla::Cnx(const char* fuente) const {
    if (!conexion_) throw vb::ErrorVB(91, fuente, "Variable de objeto o bloque With no establecido");
    return *conexion_;
}

void ClaseTabla::LeerCamposDeFila(ado::Recordset& rs) {
    for (long i = 0; i < rs.FieldCount(); ++i) {
        try {
            ado::Field f = rs.Fields(i);
            const long tipo = f.Type();
            const vb::Variant& v = f.Value();
            if (tipo == ado::adLongVarChar) {
                const long tam = f.ActualSize();
                if (tam == 0)
                    AsignarValorCampo(f.Name(), variantes_.memoVacioComoCero ? vb::Variant(std::int16_t{0})
                                                                             : vb::Variant(std::string()));
                else
                    AsignarValorCampo(f.Name(), f.GetChunk(tam));
            } else if (v.esNull()) {
                if (IsADONUM(tipo))
                    AsignarValorCampo(f.Name(), vb::Variant(std::int16_t{0}));
                else if (IsADOBool(tipo))
                    AsignarValorCampo(f.Name(), vb::Variant(false));
                else if (IsADODate(tipo))
                    AsignarValorCampo(f.Name(), vb::Variant(vb::Null));
                else
                    AsignarValorCampo(f.Name(), vb::Variant(std::string()));
            } else {
                AsignarValorCampo(f.Name(), v);
            }
        } catch (const vb::ErrorVB& e) {
            if (e.numero != vb::errores::LlamadaNoValida) throw;
        }
    }
}

bool ClaseTabla::LeerDe(ado::Recordset& rs, bool obligatorio) {
    if (rs.Bof() && rs.Eof()) {
        rs.Close();
        if (obligatorio)
            throw vb::ErrorVB(ErrorFilaBorrada, "LeerFila", "La fila que se intenta leer ha sido borrada.");
        return false;
    }
    LeerCamposDeFila(rs);
    leida_ = Fotografiar(rs);
    RecordarColumnas(rs);
    rs.Close();
    return true;
}

bool ClaseTabla::LeerFila(std::string_view clausulaWhere, bool obligatorio) {
    LimpiarCampos();
    try {
        ado::Recordset rs;
        rs.Open("SELECT * FROM " + tabla_ + " WHERE " + std::string(clausulaWhere), Cnx("LeerFila"),
                ado::adOpenStatic, ado::adLockReadOnly);
        return LeerDe(rs, obligatorio);
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "LeerFila");
    }
}

bool ClaseTabla::LeerFila(std::string_view clausulaWhere, const std::vector<vb::Variant>& parametros,
                          bool obligatorio) {
    LimpiarCampos();
    try {
        ado::Recordset rs;
        rs.Open("SELECT * FROM " + tabla_ + " WHERE " + std::string(clausulaWhere), Cnx("LeerFila"),
                ado::adOpenStatic, ado::adLockReadOnly, parametros);
        return LeerDe(rs, obligatorio);
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "LeerFila");
    }
}

bool ClaseTabla::LeerPorId(double id, bool obligatorio) {
    return LeerFila("Id = ?", {vb::Variant(id)}, obligatorio);
}

void ClaseTabla::LimpiarCampos() {
    Campos.Vaciar();
    // The column names stay: without photographs they say nothing.
    leida_.clear();
    escrita_.clear();
}

// The names the photographs' values go by; a table's columns seldom change, so they are only
// copied when they differ from the ones kept.
void ClaseTabla::RecordarColumnas(ado::Recordset& rs) {
    const auto n = static_cast<std::size_t>(rs.FieldCount());
    bool iguales = fotoColumnas_.size() == n;
    for (std::size_t i = 0; iguales && i < n; ++i)
        iguales = fotoColumnas_[i] == rs.Fields(static_cast<long>(i)).Name();
    if (iguales) return;
    fotoColumnas_.clear();
    for (std::size_t i = 0; i < n; ++i) fotoColumnas_.push_back(rs.Fields(static_cast<long>(i)).Name());
}

vb::Variant ClaseTabla::SinValorSiNoCambio(std::string_view columna, const vb::Variant& valor) const {
    // A row not read (a new one) has no column read without a value: no name is looked for.
    if (leida_.empty()) return valor;
    const auto c = std::find_if(fotoColumnas_.begin(), fotoColumnas_.end(),
                                [&](const std::string& n) { return vb::MismoNombre(n, columna); });
    const auto i = static_cast<std::size_t>(c - fotoColumnas_.begin());
    if (c == fotoColumnas_.end() || i >= leida_.size() || !leida_[i].esNull()) return valor;
    const bool comoLeido = valor.esNull() || valor.esEmpty() || (valor.esTexto() && valor.texto().empty()) ||
                           (valor.esBooleano() && !valor.booleano()) ||
                           (valor.esNumero() && valor.numero() == 0);
    return comoLeido ? vb::Variant(vb::Null) : valor;
}

ClaseTabla::Foto ClaseTabla::Fotografiar(ado::Recordset& rs) {
    Foto f;
    f.reserve(static_cast<std::size_t>(rs.FieldCount()));
    for (long i = 0; i < rs.FieldCount(); ++i) f.push_back(rs.Fields(i).Value());
    return f;
}

Lista ClaseTabla::LeerLista(std::string_view sentenciaSQL) {
    const char* fuente = variantes_.generacionA ? "Leer Lista." : "LeerLista";
    try {
        ado::Recordset rs;
        rs.Open(sentenciaSQL, Cnx(fuente), ado::adOpenStatic, ado::adLockReadOnly);
        return ConvertirAListaYCerrar(rs);
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, fuente);
    }
}

Lista ClaseTabla::LeerLista(std::string_view sentenciaSQL, const std::vector<vb::Variant>& parametros) {
    const char* fuente = variantes_.generacionA ? "Leer Lista." : "LeerLista";
    try {
        ado::Recordset rs;
        rs.Open(sentenciaSQL, Cnx(fuente), ado::adOpenStatic, ado::adLockReadOnly, parametros);
        return ConvertirAListaYCerrar(rs);
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, fuente);
    }
}

void ClaseTabla::LeerListaPorPartes(std::string_view sentenciaSQL, std::size_t filasPorParte,
                                    const std::function<void(vb::Matriz&)>& parte) {
    const char* fuente = variantes_.generacionA ? "Leer Lista." : "LeerLista";
    try {
        // With two rows or more to a part, a first part of one row is the whole result.
        bool primera = true;
        ado::Recordset::LeerPorPartes(sentenciaSQL, Cnx(fuente), std::max<std::size_t>(filasPorParte, 2),
                                      [&](vb::Matriz& m) {
                                          if (primera && m.Filas() == 1 && FilaUnicaVacia(m)) return;
                                          primera = false;
                                          parte(m);
                                      });
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, fuente);
    }
}

std::unique_ptr<ado::Recordset> ClaseTabla::LeerListaEnRecordset(std::string_view sentenciaSQL) {
    try {
        auto rs = std::make_unique<ado::Recordset>();
        rs->Open(sentenciaSQL, Cnx("LeerListaEnRecordset"), ado::adOpenStatic, ado::adLockReadOnly);
        if (rs->Bof() && rs->Eof()) return nullptr;
        if (!ConvertirALista(*rs)) return nullptr;
        return rs;
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "LeerListaEnRecordset");
    }
}

void ClaseTabla::EjecutarSQL(std::string_view sentenciaSQL) {
    try {
        ado::Recordset rs;
        rs.Open(sentenciaSQL, Cnx("EjecutarSQL"), ado::adOpenKeyset, ado::adLockOptimistic);
        if (rs.Abierto()) rs.Close();
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "EjecutarSQL");
    }
}

void ClaseTabla::ActualizarFilas(std::string_view asignaciones, std::string_view donde,
                                 std::vector<vb::Variant> parametros,
                                 const std::function<void(long)>& comprobar) {
    try {
        ado::Connection& c = Cnx("Actualizar");
        ado::Transaccion t(c, c.NivelTransaccion() == 0);
        std::string sql = "UPDATE " + tabla_ + " SET " + std::string(asignaciones);
        if (variantes_.auditoria) {
            // The stamp Actualizar writes, to the second.
            sql += ", Usuario = ?, Fecha_Modificacion = ?";
            const auto tras = parametros.begin() + std::count(asignaciones.begin(), asignaciones.end(), '?');
            parametros.insert(tras, {vb::Variant(usuarioClase_), vb::Variant(*vb::LeerFecha(MarcaActual()))});
        }
        comprobar(c.Execute(sql + " WHERE " + std::string(donde), parametros));
        t.Confirmar();
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "Actualizar");
    }
}

bool ClaseTabla::MismoBag(PistasBag& pistas) const {
    const auto& entradas = Campos.Entradas();
    const bool mismo = entradas.size() == pistas.claves.size() &&
                       std::equal(entradas.begin(), entradas.end(), pistas.claves.begin(),
                                  [](const auto& e, const std::string& c) { return e.first == c; });
    if (!mismo) {
        pistas.claves.clear();
        for (const auto& e : entradas) pistas.claves.push_back(e.first);
    }
    return mismo;
}

vb::Variant ClaseTabla::ValorDelBag(PistasBag& pistas, std::size_t columna, const std::string& nombre,
                                    bool mismoBag) const {
    if (pistas.porColumna.size() <= columna) pistas.porColumna.resize(columna + 1, {-1, {}});
    auto& [indice, deColumna] = pistas.porColumna[columna];
    const auto& entradas = Campos.Entradas();
    // A found entry is checked by its name (a class may move keys while writing); an absence holds
    // while no key was added.
    const bool vale = mismoBag && deColumna == nombre &&
                      (indice < 0 ? entradas.size() == pistas.claves.size()
                                  : static_cast<std::size_t>(indice) < entradas.size() &&
                                        entradas[static_cast<std::size_t>(indice)].first == nombre);
    if (!vale) {
        indice = Campos.Indice(nombre);
        deColumna = nombre;
    }
    return indice < 0 ? vb::Variant(vb::Null) : entradas[static_cast<std::size_t>(indice)].second;
}

void ClaseTabla::EscribirCampos(ado::Recordset& rs, bool conId) {
    // Rows written one after another fill the bag with the same keys in the same order: where each
    // column was found (or not) last time still holds, and no name is looked for again.
    const bool mismoBag = MismoBag(pistasEscritura_);
    for (long i = 0; i < rs.FieldCount(); ++i) {
        ado::Field f = rs.Fields(i);
        if (!conId && f.Name() == "Id") continue;
        const long tipo = f.Type();
        const vb::Variant delBag =
            ValorDelBag(pistasEscritura_, static_cast<std::size_t>(i), f.Name(), mismoBag);
        const vb::Variant entrada = ValorParaEscribir(f.Name(), delBag);
        if (tipo == ado::adLongVarChar) {
            f.Value(vb::Variant(vb::Null));
            // Classes that read an empty long text as 0 write it back empty, never as the text "0".
            const bool vacioLeido = variantes_.memoVacioComoCero && entrada == vb::Variant(std::int16_t{0});
            if (!vacioLeido) f.AppendChunk(entrada);
        } else if (IsADONUM(tipo)) {
            // A class that turned a value into no value means it: the column is written without one.
            f.Value(entrada.esNull() && !delBag.esNull() ? entrada : ToNum(entrada));
        } else if (IsADODate(tipo)) {
            f.Value(FechaParaEscribir(entrada));
        } else {
            f.Value(entrada);
        }
    }
}

namespace {

// MotivoTextosNoGuardables with each column's value asked by its ordinal and name.
std::string MotivoTextosNoGuardablesPorColumna(
    ado::Recordset& rs, const std::function<vb::Variant(long i, const std::string& columna)>& valor) {
    for (long i = 0; i < rs.FieldCount(); ++i) {
        ado::Field f = rs.Fields(i);
        if (f.Type() != ado::adVarWChar && f.Type() != ado::adLongVarChar) continue;
        const vb::Variant v = valor(i, f.Name());
        if (!v.esTexto()) continue;
        // The field as the clerk reads it: the column's words without the underscores, named only once a
        // text is refused.
        if (!vb::MotivoTextoNoGuardable(v.texto(), f.DefinedSize(), {}).empty())
            return vb::MotivoTextoNoGuardable(v.texto(), f.DefinedSize(), vb::Replace(f.Name(), "_", " "));
    }
    return {};
}

}  // namespace

std::string MotivoTextosNoGuardables(ado::Recordset& rs,
                                     const std::function<vb::Variant(const std::string& columna)>& valor) {
    return MotivoTextosNoGuardablesPorColumna(
        rs, [&](long, const std::string& columna) { return valor(columna); });
}

bool ClaseTabla::TextosGuardables(ado::Recordset& rs) {
    // Each text column's entry found where it was for the row before while the bag's keys stand as
    // they did then (the check runs before the stamps and the Id are put in: its own positions).
    const bool mismoBag = MismoBag(pistasTextos_);
    std::string motivo = MotivoTextosNoGuardablesPorColumna(rs, [&](long i, const std::string& columna) {
        return ValorParaEscribir(columna,
                                 ValorDelBag(pistasTextos_, static_cast<std::size_t>(i), columna, mismoBag));
    });
    return motivo.empty() || Falla(std::move(motivo));
}

void ClaseTabla::Comprobar(bool valido, const char* fuente) {
    if (!valido) throw vb::ErrorVB(ErrorValidacion, fuente, sMensajeValidacion);
}

std::string ClaseTabla::DiaNoAdmitido(ado::Connection& c, vb::Fecha dia) {
    return FechaNoAdmitidaEnLibros(c, dia, diaLibros_.second ? diaLibros_.second : "");
}

std::vector<vb::Fecha> ClaseTabla::SacarDiasNoAdmitidos(ado::Connection& c, std::vector<vb::Fecha>& dias) {
    std::vector<vb::Fecha> fuera;
    std::erase_if(dias, [&](vb::Fecha dia) {
        if (DiaNoAdmitido(c, dia).empty()) return false;
        fuera.push_back(dia);
        return true;
    });
    return fuera;
}

void ClaseTabla::ComprobarDia(ado::Connection& c, ado::Recordset* fila, const char* fuente) {
    if (!diaLibros_.first) return;
    const vb::Variant antes = fila ? fila->Fields(diaLibros_.first).Value() : vb::Variant();
    ComprobarFechaNueva(
        ObtenerValorCampo(diaLibros_.first), fila ? &antes : nullptr,
        [&](vb::Fecha dia) { return DiaNoAdmitido(c, dia); }, fuente);
}

double ClaseTabla::IdNuevo(ado::Connection& c) {
    const double reloj = CalculaRowId();
    // Under the write lock, with nothing written since this object's last insert, the highest Id is
    // the one that insert left.
    const auto marca = c.MarcaEscritura();
    if (&c == conexionMayorId_ && marca.first != 0 && marca == marcaMayorId_)
        return std::max(reloj, std::floor(mayorId_) + 1);
    ado::Recordset rs;
    rs.Open("SELECT MAX(Id) AS m FROM " + tabla_, c, ado::adOpenStatic, ado::adLockReadOnly,
            std::vector<vb::Variant>{});
    const vb::Variant mayor = rs.Eof() ? vb::Variant(vb::Null) : rs.Fields(0).Value();
    return mayor.esNull() ? reloj : std::max(reloj, std::floor(vb::CDbl(mayor)) + 1);
}

void ClaseTabla::Añadir(bool transaccion, double id) {
    try {
        ado::Connection& c = Cnx("Añadir");
        // A level of its own also when the caller holds none: the Id and the row under one lock.
        ado::Transaccion t(c, transaccion || c.NivelTransaccion() == 0);
        // A row of those AñadirFilas adds goes through the table it opened for them.
        FilasEnCurso* abierta = filasEnCurso;
        while (abierta && (abierta->clase != this || abierta->conexion != &c)) abierta = abierta->antes;
        const bool enCurso = abierta != nullptr;
        ado::Recordset propio;
        ado::Recordset& rs = enCurso ? abierta->rs : propio;
        if (!enCurso) rs.Open(tabla_, c, ado::adOpenKeyset, ado::adLockOptimistic);
        // A row refused leaves nothing pending in the table kept open: the next row's AddNew would
        // write it.
        struct Cancelar {
            ado::Recordset* rs;
            ~Cancelar() {
                if (!rs) return;
                try {
                    rs->CancelUpdate();
                } catch (const vb::ErrorVB&) {
                }
            }
        } cancelar{enCurso ? &rs : nullptr};
        Comprobar(EsValido() && TextosGuardables(rs), "Añadir");
        ComprobarDia(c, nullptr, "Añadir");
        ComprobarDuplicado(c);
        ComprobarOtrasFilas(c, true);
        if (variantes_.auditoria) {
            AsignarValorCampo("Usuario", vb::Variant(usuarioClase_));
            AsignarValorCampo("Fecha_Alta", vb::Variant(MarcaActual()));
        }
        // An Id that is given may lie below the highest: the highest is then not known.
        const bool idPropio = id == 0;
        AsignarValorCampo("Id", vb::Variant(idPropio ? IdNuevo(c) : id));
        // Ids are unique under the lock; the retry still meets a given Id that is taken.
        for (int reintentos = 0;; ++reintentos) {
            try {
                rs.AddNew();
                EscribirCampos(rs, true);
                rs.Update();
                // After a collision rows above the written Id may exist.
                if (idPropio && reintentos == 0) {
                    conexionMayorId_ = &c;
                    marcaMayorId_ = c.MarcaEscritura();
                    mayorId_ = vb::CDbl(ObtenerValorCampo("Id"));
                } else {
                    conexionMayorId_ = nullptr;
                }
                break;
            } catch (const vb::ErrorVB& e) {
                if (e.numero != ado::errores::ClaveDuplicada || reintentos >= variantes_.reintentos) throw;
                rs.CancelUpdate();
                AsignarValorCampo("Id", vb::Variant(vb::CDbl(ObtenerValorCampo("Id")) + 1));
            }
        }
        cancelar.rs = nullptr;
        Foto escrita = Fotografiar(rs);
        RecordarColumnas(rs);
        if (!enCurso) rs.Close();
        t.Confirmar();
        leida_.clear();
        escrita_ = std::move(escrita);
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "Añadir");
    }
}

TablaAbiertaParaAñadir::TablaAbiertaParaAñadir(ClaseTabla& clase) : antes_(filasEnCurso) {
    ado::Connection* c = clase.Conexion();
    // Without the caller's write level the table could change under it: each row opens its own.
    if (!c || c->NivelTransaccion() == 0) return;
    filas_ = std::make_unique<FilasEnCurso>();
    filas_->clase = &clase;
    filas_->conexion = c;
    filas_->antes = antes_;
    try {
        filas_->rs.Open(clase.Tabla(), *c, ado::adOpenKeyset, ado::adLockOptimistic);
    } catch (const vb::ErrorVB& e) {
        throw vb::ErrorVB(e.numero, "Añadir", e.descripcion);
    }
    filasEnCurso = filas_.get();
}

TablaAbiertaParaAñadir::~TablaAbiertaParaAñadir() {
    if (filas_) filasEnCurso = antes_;
}

void AñadirFilas(ClaseTabla& clase, std::size_t filas, const std::function<void(std::size_t)>& rellenar) {
    ado::Connection* c = clase.Conexion();
    if (!c || filas < 2) {
        // Nothing to open once for: each row as Añadir adds it, with its failures.
        for (std::size_t i = 0; i < filas; ++i) {
            clase.LimpiarCampos();
            rellenar(i);
            clase.Añadir(false);
        }
        return;
    }
    // One write level for all of them, under which the table opened stays as it was described.
    ado::Transaccion t(*c, c->NivelTransaccion() == 0);
    {
        const TablaAbiertaParaAñadir tabla(clase);
        for (std::size_t i = 0; i < filas; ++i) {
            clase.LimpiarCampos();
            rellenar(i);
            clase.Añadir(false);
        }
    }
    t.Confirmar();
}

void ClaseTabla::AbrirFilaDelBag(ado::Recordset& rs, ado::Connection& c, const char* fuente,
                                 const char* siBorrada) {
    const vb::Variant id = ObtenerValorCampo("Id");
    if (id.esNull())  // a bag without Id gives a statement that fails, as it always has
        rs.Open("SELECT * FROM " + tabla_ + " WHERE Id = ", c, ado::adOpenKeyset, ado::adLockOptimistic);
    else
        rs.Open("SELECT * FROM " + tabla_ + " WHERE Id = ?", c, ado::adOpenKeyset, ado::adLockOptimistic,
                {vb::Variant(vb::CDbl(id))});
    if (rs.Bof() && rs.Eof()) throw vb::ErrorVB(ErrorFilaBorrada, fuente, siBorrada);
}

void ClaseTabla::ComprobarSinCambios(ado::Recordset& rs) {
    auto cambiadaDesde = [&](const Foto& foto) {
        if (foto.size() != static_cast<std::size_t>(rs.FieldCount())) return true;
        for (std::size_t i = 0; i < foto.size(); ++i)
            if (!MismoValor(foto[i], rs.Fields(static_cast<long>(i)).Value())) return true;
        return false;
    };
    // A photograph of another row (the bag's Id written by hand) says nothing of this one.
    const auto colId = std::find_if(fotoColumnas_.begin(), fotoColumnas_.end(),
                                    [](const std::string& n) { return vb::MismoNombre(n, "Id"); });
    const std::size_t iId = static_cast<std::size_t>(colId - fotoColumnas_.begin());
    const vb::Variant idFila = rs["Id"];
    auto deEstaFila = [&](const Foto& f) { return iId < f.size() && MismoValor(f[iId], idFila); };
    const bool conFoto = deEstaFila(leida_) || deEstaFila(escrita_);
    bool cambiada = false;
    if (conFoto) {
        // The row may stand as this object read it or as it last wrote it (a caller's rollback
        // undoes that write); any other state is another user's change.
        cambiada = (!deEstaFila(leida_) || cambiadaDesde(leida_)) &&
                   (!deEstaFila(escrita_) || cambiadaDesde(escrita_));
    } else {
        // A bag built by property writes: the stamp, when it has one, to the second.
        const vb::Variant b = ObtenerValorCampo("Fecha_Modificacion");
        const vb::Variant r = rs["Fecha_Modificacion"];
        if (!b.esNull() && !r.esNull() && !vb::Texto(b).empty() && !vb::Texto(r).empty())
            cambiada = Segundos(vb::CDate(b)) != Segundos(vb::CDate(r));
        else if (b.esNull() && Campos.Contiene("Fecha_Modificacion") && !r.esNull())
            cambiada = true;
    }
    if (cambiada)
        throw vb::ErrorVB(ErrorFilaCambiada, "Actualizar", "Otro usuario ha realizado cambios en esta fila.");
}

void ClaseTabla::Actualizar(bool transaccion) {
    try {
        ado::Connection& c = Cnx("Actualizar");
        // The check and the write under one lock, also when the caller holds no transaction.
        ado::Transaccion t(c, transaccion || c.NivelTransaccion() == 0);
        ado::Recordset rs;
        AbrirFilaDelBag(rs, c, "Actualizar", "La fila que se intenta actualizar ha sido borrada.");
        if (variantes_.auditoria) ComprobarSinCambios(rs);
        Comprobar(EsValidoAlCambiar(rs) && TextosGuardables(rs), "Actualizar");
        ComprobarDia(c, &rs, "Actualizar");
        ComprobarOtrasFilas(c, false);
        ComprobarCambio(c, rs);
        if (variantes_.auditoria) {
            AsignarValorCampo("Usuario", vb::Variant(usuarioClase_));
            AsignarValorCampo("Fecha_Modificacion", vb::Variant(MarcaActual()));
        }
        Foto antes = Fotografiar(rs);
        EscribirCampos(rs, false);
        rs.Update();
        Foto despues = Fotografiar(rs);
        RecordarColumnas(rs);
        rs.Close();
        t.Confirmar();
        leida_ = std::move(antes);
        escrita_ = std::move(despues);
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "Actualizar");
    }
}

void ClaseTabla::ActualizarPorId(double id, bool transaccion, const std::function<void()>& cambios) {
    LeerPorId(id, true);
    cambios();
    Actualizar(transaccion);
}

void ClaseTabla::Borrar(bool transaccion) {
    try {
        ado::Connection& c = Cnx("Borrar");
        ado::Transaccion t(c, transaccion);
        ado::Recordset rs;
        AbrirFilaDelBag(rs, c, "Borrar", "La fila ha sido borrada por otro proceso.");
        ComprobarBorrado(c, rs);
        rs.Delete();
        rs.Close();
        t.Confirmar();
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "Borrar");
    }
}

bool ClaseTabla::TextoRequerido(std::string_view clave, std::string_view etiqueta) {
    // Any present value whose text form is empty fires; an absent (Null) one never does.
    const vb::Variant v = ObtenerValorCampo(clave);
    if (!v.esNull() && vb::Texto(v).empty())
        return Falla("Falta dato requerido: " + std::string(etiqueta) + ".");
    return true;
}

bool ClaseTabla::ValorRequerido(std::string_view clave, std::string_view etiqueta) {
    if (ObtenerValorCampo(clave).esNull())
        return Falla("Falta dato requerido: " + std::string(etiqueta) + ".");
    return true;
}

}  // namespace vexadat
