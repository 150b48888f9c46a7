#pragma once
// The machinery every record class shares: one row of its table at a time in the property bag
// `Campos`, read, listed, inserted with a generated row Id, updated under an optimistic check,
// deleted and validated. A class declares its table, its properties (each registers its column and
// type), its rules and the few points where it departs (see Variantes).
//
// Writes and other workstations:
// - Añadir runs in a write level of its own whenever the caller holds none, and takes the larger of
//   the clock's Id and the table's largest Id + 1 inside it: writers queue on the file's lock, so
//   Ids are unique by construction and nothing waits while the lock is held.
// - Actualizar compares the stored row, every column, with the row as this object read it (or as it
//   last wrote it) inside its write level: any change made since gives -9001, whatever the clock says.
//
// The record objects are shared by every window (one per class for the whole run), so the bag holds
// whatever row the last caller read. The rule: before writing a row, re-read it by its Id after
// anything that may have used the object in between (another window, a picker, a list that reads
// through the same object). ActualizarPorId does the re-read, the change and the write in one call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ado/ado.h"
#include "datos/basFunciones.h"
#include "vb/Coleccion.h"
#include "vb/Conversion.h"
#include "vb/Variant.h"

namespace vexadat {

constexpr long ErrorFilaBorrada = -9000;
constexpr long ErrorFilaCambiada = -9001;
constexpr long ErrorValidacion = -9900;
// Añadir of a row whose natural key (a party's CIF/NIF) another row already holds.
constexpr long ErrorFilaDuplicada = -9002;
// Borrar of a row that rows of other tables still name.
constexpr long ErrorFilaEnUso = -9003;

// The type a property reads and writes, as the class registers it beside its column.
enum class TipoPropiedad { Doble, Simple, Entero16, Entero32, Octeto, Booleano, Texto, Fecha, Variante };

template <class T>
constexpr TipoPropiedad TipoDe() {
    if constexpr (std::is_same_v<T, double>)
        return TipoPropiedad::Doble;
    else if constexpr (std::is_same_v<T, float>)
        return TipoPropiedad::Simple;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return TipoPropiedad::Entero16;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return TipoPropiedad::Entero32;
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return TipoPropiedad::Octeto;
    else if constexpr (std::is_same_v<T, bool>)
        return TipoPropiedad::Booleano;
    else if constexpr (std::is_same_v<T, std::string>)
        return TipoPropiedad::Texto;
    else if constexpr (std::is_same_v<T, vb::Fecha>)
        return TipoPropiedad::Fecha;
    else if constexpr (std::is_same_v<T, vb::Variant>)
        return TipoPropiedad::Variante;
    else
        static_assert(sizeof(T) == 0, "property type not supported");
}

// One registered property: its name, its column and its type.
struct PropiedadRegistrada {
    std::string propiedad;
    std::string columna;
    TipoPropiedad tipo;
};

// Points where the classes depart from one another.
struct Variantes {
    bool generacionA = true;         // source "Leer Lista." (A) or "LeerLista" (B)
    bool memoVacioComoCero = false;  // an empty long text reads as 16-bit 0 instead of ""
    int reintentos = 9;              // retries of an insert whose Id collides
    bool auditoria = true;           // stamps Usuario/Fecha_Alta/Fecha_Modificacion and the check
};

// The rule of every stored text over the text columns of an open recordset, each given the value
// `valor` says it receives (window, package, modification alike): no control character, nothing
// Windows-1252 cannot write, no more characters than the column holds. The message naming the first
// field that breaks it; empty when every one may be stored.
std::string MotivoTextosNoGuardables(ado::Recordset& rs,
                                     const std::function<vb::Variant(const std::string& columna)>& valor);
class ClaseTabla {
public:
    virtual ~ClaseTabla() = default;

    void Conexion(ado::Connection& c) { conexion_ = &c; }
    ado::Connection* Conexion() const { return conexion_; }
    std::uint8_t UsuarioClase() const { return usuarioClase_; }
    void UsuarioClase(std::uint8_t u) { usuarioClase_ = u; }

    bool LeerFila(std::string_view clausulaWhere, bool obligatorio = false);
    // LeerFila with the clause's ? marks bound to `parametros` in order: a fixed clause is prepared
    // once per connection, so a look-up repeated row after row costs no statement preparation.
    bool LeerFila(std::string_view clausulaWhere, const std::vector<vb::Variant>& parametros,
                  bool obligatorio = false);
    // LeerFila of the row with this Id, through a statement prepared once per connection.
    bool LeerPorId(double id, bool obligatorio = false);
    Lista LeerLista(std::string_view sentenciaSQL);
    // LeerLista of a fixed text whose values are bound to its ? marks in order: prepared once per
    // connection and reused, so a check read save after save prepares nothing.
    Lista LeerLista(std::string_view sentenciaSQL, const std::vector<vb::Variant>& parametros);
    // The rows LeerLista would return, handed over in parts of up to `filasPorParte` rows (each an
    // array (column, row) whose values may be moved out) and never held whole; no part when LeerLista
    // would give nothing.
    void LeerListaPorPartes(std::string_view sentenciaSQL, std::size_t filasPorParte,
                            const std::function<void(vb::Matriz&)>& parte);
    void Añadir(bool transaccion, double id = 0);
    void Actualizar(bool transaccion);
    void Borrar(bool transaccion);
    // Every rule passes unless the class declares its own.
    virtual bool EsValido() { return true; }
    // The rules Actualizar asks of a change to the stored row `fila`: every rule, unless the class keeps
    // a value an older build stored through changes that leave it alone.
    virtual bool EsValidoAlCambiar(ado::Recordset& /*fila*/) { return EsValido(); }
    // The column of the day the books take the class's rows by (VEXA_DIA_LIBROS), null when none.
    const char* ColumnaDia() const { return diaLibros_.first; }
    // Why no book takes a row of this class dated `dia`, empty when one can: by default a day after today
    // or before the campaign's season, said of the row as the class names it. Añadir asks it, and
    // Actualizar when the day changes, inside their write level.
    virtual std::string DiaNoAdmitido(ado::Connection& c, vb::Fecha dia);
    // Takes out of `dias` the days DiaNoAdmitido refuses and gives them, in their order: what an older
    // build stored on such a day no row of this class can ever take.
    std::vector<vb::Fecha> SacarDiasNoAdmitidos(ado::Connection& c, std::vector<vb::Fecha>& dias);
    void LimpiarCampos();

    // The shared-object rule in one call: re-reads the row by Id (-9000 when it is gone), applies
    // `cambios` to the bag and writes it back.
    void ActualizarPorId(double id, bool transaccion, const std::function<void()>& cambios);

    const std::string& Tabla() const { return tabla_; }
    // The properties of the class in declaration order, each with its column and type.
    const std::vector<PropiedadRegistrada>& Propiedades() const { return propiedades_; }

    // Made by each property declaration: adds the property to its object's list.
    class Registro {
    public:
        Registro(ClaseTabla& clase, const char* propiedad, const char* columna, TipoPropiedad tipo) {
            clase.propiedades_.push_back({propiedad, columna, tipo});
        }
        // A copied object already holds the list: copying registers nothing again.
        Registro(const Registro&) {}
        Registro& operator=(const Registro&) { return *this; }
    };
    // Made by VEXA_DIA_LIBROS: the day's column and what a message calls a row ("La hoja del Libro ...").
    class DiaLibros {
    public:
        DiaLibros(ClaseTabla& clase, const char* columna, const char* que) {
            clase.diaLibros_ = {columna, que};
        }
        DiaLibros(const DiaLibros&) {}
        DiaLibros& operator=(const DiaLibros&) { return *this; }
    };

protected:
    ClaseTabla(std::string tabla, Variantes variantes) : tabla_(std::move(tabla)), variantes_(variantes) {}

    // Open to the classes whose interface has them.
    std::unique_ptr<ado::Recordset> LeerListaEnRecordset(std::string_view sentenciaSQL);
    void EjecutarSQL(std::string_view sentenciaSQL);
    // One change of the rows `donde` picks, in one statement under the write level the caller holds
    // (one of its own when none), each row stamped as Actualizar stamps it: for a class whose rule lets
    // that change through without looking at each row. `asignaciones` and `donde` bind `parametros` in
    // that order. `comprobar` is given the rows changed before the write level closes: what it raises
    // takes the change back.
    void ActualizarFilas(std::string_view asignaciones, std::string_view donde,
                         std::vector<vb::Variant> parametros, const std::function<void(long)>& comprobar);

    void AsignarValorCampo(std::string_view clave, vb::Variant valor) {
        Campos.Asignar(clave, std::move(valor));
    }
    vb::Variant ObtenerValorCampo(std::string_view clave) const { return Campos.Obtener(clave); }

    // Typed read of a bag entry: Null fails with the runtime's error 94.
    template <class T>
    T Leer(std::string_view clave) const;

    // Validation rules: the first that fails stores its message and gives false.
    bool TextoRequerido(std::string_view clave, std::string_view etiqueta);
    bool ValorRequerido(std::string_view clave, std::string_view etiqueta);
    bool Falla(std::string mensaje) {
        sMensajeValidacion = std::move(mensaje);
        return false;
    }

    // Called inside Añadir's write level before the row is written: a class whose rows carry a
    // natural key refuses a duplicate here (ErrorFilaDuplicada), under the same lock as the insert.
    virtual void ComprobarDuplicado(ado::Connection&) {}
    // Called inside Añadir's (`nueva`) and Actualizar's write level once the row's own rules passed: a
    // value no two rows may share, over the other rows of the table, refuses here under the write's lock.
    virtual void ComprobarOtrasFilas(ado::Connection&, bool /*nueva*/) {}
    // Called inside Borrar's write level with the row about to go (`fila`): a class whose rows other
    // tables name refuses here (ErrorFilaEnUso), under the same lock as the deletion.
    virtual void ComprobarBorrado(ado::Connection&, ado::Recordset& /*fila*/) {}
    // Called inside Actualizar's write level with the stored row (`fila`) before the bag is written: a
    // class whose rule concerns a value being changed refuses here (ErrorValidacion).
    virtual void ComprobarCambio(ado::Connection&, ado::Recordset& /*fila*/) {}

    // The value a column receives from the bag on insert and update; a class may transform one.
    virtual vb::Variant ValorParaEscribir(std::string_view columna, const vb::Variant& valor) {
        return valor;
    }
    // For a class whose rows must keep what a change did not touch: a column the row last read held
    // without a value, whose bag entry is still what the read put there for it (0, the empty text,
    // false), is written back without a value; any other value as it is.
    vb::Variant SinValorSiNoCambio(std::string_view columna, const vb::Variant& valor) const;

    std::string sMensajeValidacion;  // public in generation A classes (`using`), private in B
    vb::Coleccion Campos;

private:
    // A row as the data layer gave it, column by column (the optimistic check compares these).
    using Foto = std::vector<vb::Variant>;

    ado::Connection& Cnx(const char* fuente) const;
    bool LeerDe(ado::Recordset& rs, bool obligatorio);
    void LeerCamposDeFila(ado::Recordset& rs);
    void EscribirCampos(ado::Recordset& rs, bool conId);
    // By column ordinal: where that column's name was found in the bag (-1 absent), valid while the
    // bag holds the keys `claves` in that order.
    struct PistasBag {
        std::vector<std::pair<std::ptrdiff_t, std::string>> porColumna;
        std::vector<std::string> claves;
    };
    // Whether the bag holds the keys `pistas` was last given, in that order; it is given them.
    bool MismoBag(PistasBag& pistas) const;
    vb::Variant ValorDelBag(PistasBag& pistas, std::size_t columna, const std::string& nombre,
                            bool mismoBag) const;
    void Comprobar(bool valido, const char* fuente);
    // MotivoTextosNoGuardables over the values this row writes; false with its message.
    bool TextosGuardables(ado::Recordset& rs);
    // DiaNoAdmitido of the bag's day, of a new row (`fila` null) or of a stored one whose day changes.
    void ComprobarDia(ado::Connection& c, ado::Recordset* fila, const char* fuente);
    // The row under the bag's Id, writable; -9000 with `siBorrada` when it is gone.
    void AbrirFilaDelBag(ado::Recordset& rs, ado::Connection& c, const char* fuente, const char* siBorrada);
    double IdNuevo(ado::Connection& c);
    void ComprobarSinCambios(ado::Recordset& rs);
    static Foto Fotografiar(ado::Recordset& rs);
    void RecordarColumnas(ado::Recordset& rs);

    std::string tabla_;
    Variantes variantes_;
    ado::Connection* conexion_ = nullptr;
    std::uint8_t usuarioClase_ = 0;
    std::vector<PropiedadRegistrada> propiedades_;
    std::pair<const char*, const char*> diaLibros_{nullptr, nullptr};
    // The row as read by LeerFila and as last written by this object (column names in `fotoColumnas_`).
    std::vector<std::string> fotoColumnas_;
    Foto leida_, escrita_;
    // For the row's write and for its texts' check, which sees the bag before its stamps and Id.
    PistasBag pistasEscritura_, pistasTextos_;
    // The table's highest Id after this object's last insert, valid while the connection's write
    // mark stays the one taken then: rows added one after another in one transaction ask it once.
    ado::Connection* conexionMayorId_ = nullptr;
    std::pair<long long, long long> marcaMayorId_{0, 0};
    double mayorId_ = 0;
};

template <class T>
T ClaseTabla::Leer(std::string_view clave) const {
    const vb::Variant v = ObtenerValorCampo(clave);
    if constexpr (std::is_same_v<T, vb::Variant>) {
        return v;
    } else if constexpr (std::is_same_v<T, double>) {
        return vb::CDbl(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return vb::CStr(v);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return vb::CInt(v);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return vb::CLng(v);
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        return vb::CByte(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return vb::CBool(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return vb::CSng(v);
    } else if constexpr (std::is_same_v<T, vb::Fecha>) {
        return vb::CDate(v);
    } else {
        static_assert(sizeof(T) == 0, "property type not supported");
    }
}

}  // namespace vexadat

// Registers a property written by hand (its read and write are the class's own).
#define VEXA_REGISTRAR(Tipo, Nombre, Clave) \
    ::vexadat::ClaseTabla::Registro registro##Nombre##_{*this, #Nombre, Clave, ::vexadat::TipoDe<Tipo>()};

// One property per column: a typed read and a write under the column's key, registered.
#define VEXA_PROPIEDAD(Tipo, Nombre, Clave)           \
    Tipo Nombre() const {                             \
        return Leer<Tipo>(Clave);                     \
    }                                                 \
    void Nombre(const Tipo& valor) {                  \
        AsignarValorCampo(Clave, vb::Variant(valor)); \
    }                                                 \
    VEXA_REGISTRAR(Tipo, Nombre, Clave)

// The day the books take the class's rows by, its column named once where the class is declared.
#define VEXA_DIA_LIBROS(Clave, Que) ::vexadat::ClaseTabla::DiaLibros declaracionDia_{*this, Clave, Que};

// The audit columns every class but two carries.
#define VEXA_PROPIEDADES_AUDITORIA(TipoFecha)          \
    VEXA_PROPIEDAD(std::uint8_t, Usuario, "Usuario")   \
    VEXA_PROPIEDAD(TipoFecha, FechaAlta, "Fecha_Alta") \
    VEXA_PROPIEDAD(TipoFecha, FechaModificacion, "Fecha_Modificacion")
