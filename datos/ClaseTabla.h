#pragma once
// The machinery every record class shares: one row of its table at a time in the property bag
// `Campos`, read, listed, inserted with a generated row Id, updated under an optimistic check on
// Fecha_Modificacion, deleted and validated. A class declares its table, its properties, its rules
// and the few points where it departs (see Variantes).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ado/ado.h"
#include "datos/basFunciones.h"
#include "vb/Coleccion.h"
#include "vb/Conversion.h"
#include "vb/Variant.h"

namespace vexadat {

constexpr long ErrorFilaBorrada = -9000;
constexpr long ErrorFilaCambiada = -9001;
constexpr long ErrorValidacion = -9900;

// Points where the classes depart from one another.
struct Variantes {
    bool generacionA = true;         // source "Leer Lista." (A) or "LeerLista" (B)
    bool memoVacioComoCero = false;  // an empty long text reads as 16-bit 0 instead of ""
    int reintentos = 9;              // retries of an insert whose Id collides
    int pausaAntesDeId = 0;          // ms before CalculaRowId
    bool auditoria = true;           // stamps Usuario/Fecha_Alta/Fecha_Modificacion and the check
};

class ClaseTabla {
public:
    virtual ~ClaseTabla() = default;

    void Conexion(ado::Connection& c) { conexion_ = &c; }
    ado::Connection* Conexion() const { return conexion_; }
    std::uint8_t UsuarioClase() const { return usuarioClase_; }
    void UsuarioClase(std::uint8_t u) { usuarioClase_ = u; }

    bool LeerFila(std::string_view clausulaWhere, bool obligatorio = false);
    Lista LeerLista(std::string_view sentenciaSQL);
    void Añadir(bool transaccion, double id = 0);
    void Actualizar(bool transaccion);
    void Borrar(bool transaccion);
    // Every rule passes unless the class declares its own.
    virtual bool EsValido() { return true; }
    void LimpiarCampos() { Campos.Vaciar(); }

    const std::string& Tabla() const { return tabla_; }

protected:
    ClaseTabla(std::string tabla, Variantes variantes) : tabla_(std::move(tabla)), variantes_(variantes) {}

    // Open to the classes whose interface has them.
    std::unique_ptr<ado::Recordset> LeerListaEnRecordset(std::string_view sentenciaSQL);
    void EjecutarSQL(std::string_view sentenciaSQL);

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

    // The value a column receives from the bag on insert and update; a class may transform one.
    virtual vb::Variant ValorParaEscribir(std::string_view columna, const vb::Variant& valor) {
        return valor;
    }

    std::string sMensajeValidacion;  // public in generation A classes (`using`), private in B
    vb::Coleccion Campos;

private:
    ado::Connection& Cnx(const char* fuente) const;
    void LeerCamposDeFila(ado::Recordset& rs);
    void EscribirCampos(ado::Recordset& rs, bool conId);
    void Comprobar(bool valido, const char* fuente);
    // The row under the bag's Id, writable; -9000 with `siBorrada` when it is gone.
    void AbrirFilaDelBag(ado::Recordset& rs, ado::Connection& c, const char* fuente, const char* siBorrada);

    std::string tabla_;
    Variantes variantes_;
    ado::Connection* conexion_ = nullptr;
    std::uint8_t usuarioClase_ = 0;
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

// One property per column: a typed read and a write under the column's key.
#define VEXA_PROPIEDAD(Tipo, Nombre, Clave)           \
    Tipo Nombre() const {                             \
        return Leer<Tipo>(Clave);                     \
    }                                                 \
    void Nombre(const Tipo& valor) {                  \
        AsignarValorCampo(Clave, vb::Variant(valor)); \
    }

// The audit columns every class but two carries.
#define VEXA_PROPIEDADES_AUDITORIA(TipoFecha)          \
    VEXA_PROPIEDAD(std::uint8_t, Usuario, "Usuario")   \
    VEXA_PROPIEDAD(TipoFecha, FechaAlta, "Fecha_Alta") \
    VEXA_PROPIEDAD(TipoFecha, FechaModificacion, "Fecha_Modificacion")
