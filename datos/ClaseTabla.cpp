#include "datos/ClaseTabla.h"

#include <cmath>

#include "ado/Literales.h"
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
    return vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy hh:nn:ss");
}

std::string IdComoTexto(const vb::Variant& id) {
    return id.esNull() ? std::string() : ado::SqlNumero(id);
}

// Stamps compare to the second.
long long Segundos(const vb::Fecha& f) {
    return std::llround(f.serial * 86400.0);
}

// Rolls back the method's own transaction when it fails before committing.
class TransaccionPropia {
public:
    TransaccionPropia(ado::Connection& c, bool activa) : c_(c), activa_(activa) {
        if (activa_) c_.BeginTrans();
    }
    void Confirmar() {
        if (activa_) c_.CommitTrans();
        activa_ = false;
    }
    ~TransaccionPropia() {
        if (!activa_) return;
        try {
            c_.RollbackTrans();
        } catch (...) {
        }
    }

private:
    ado::Connection& c_;
    bool activa_;
};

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

bool ClaseTabla::LeerFila(std::string_view clausulaWhere, bool obligatorio) {
    Campos.Vaciar();
    try {
        ado::Recordset rs;
        rs.Open("SELECT * FROM " + tabla_ + " WHERE " + std::string(clausulaWhere), Cnx("LeerFila"),
                ado::adOpenStatic, ado::adLockReadOnly);
        if (rs.Bof() && rs.Eof()) {
            rs.Close();
            if (obligatorio)
                throw vb::ErrorVB(ErrorFilaBorrada, "LeerFila",
                                  "La fila que se intenta leer ha sido borrada.");
            return false;
        }
        LeerCamposDeFila(rs);
        rs.Close();
        return true;
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "LeerFila");
    }
}

Lista ClaseTabla::LeerLista(std::string_view sentenciaSQL) {
    const char* fuente = variantes_.generacionA ? "Leer Lista." : "LeerLista";
    try {
        ado::Recordset rs;
        rs.Open(sentenciaSQL, Cnx(fuente), ado::adOpenStatic, ado::adLockReadOnly);
        Lista l = ConvertirALista(rs);
        rs.Close();
        return l;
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

void ClaseTabla::EscribirCampos(ado::Recordset& rs, bool conId) {
    for (long i = 0; i < rs.FieldCount(); ++i) {
        ado::Field f = rs.Fields(i);
        if (!conId && f.Name() == "Id") continue;
        const long tipo = f.Type();
        const vb::Variant entrada = ValorParaEscribir(f.Name(), ObtenerValorCampo(f.Name()));
        if (tipo == ado::adLongVarChar) {
            f.Value(vb::Variant(vb::Null));
            // Classes that read an empty long text as 0 write it back empty, never as the text "0".
            const bool vacioLeido = variantes_.memoVacioComoCero && entrada == vb::Variant(std::int16_t{0});
            if (!vacioLeido) f.AppendChunk(entrada);
        } else if (IsADONUM(tipo)) {
            f.Value(ToNum(entrada));
        } else if (IsADODate(tipo)) {
            f.Value(ToDate(entrada));
        } else {
            f.Value(entrada);
        }
    }
}

void ClaseTabla::Comprobar(bool valido, const char* fuente) {
    if (!valido) throw vb::ErrorVB(ErrorValidacion, fuente, sMensajeValidacion);
}

void ClaseTabla::Añadir(bool transaccion, double id) {
    try {
        ado::Connection& c = Cnx("Añadir");
        TransaccionPropia t(c, transaccion);
        ado::Recordset rs;
        rs.Open(tabla_, c, ado::adOpenKeyset, ado::adLockOptimistic);
        Comprobar(EsValido(), "Añadir");
        if (variantes_.auditoria) {
            AsignarValorCampo("Usuario", vb::Variant(usuarioClase_));
            AsignarValorCampo("Fecha_Alta", vb::Variant(MarcaActual()));
        }
        if (id != 0) {
            AsignarValorCampo("Id", vb::Variant(id));
        } else {
            if (variantes_.pausaAntesDeId > 0) vb::Sleep(variantes_.pausaAntesDeId);
            AsignarValorCampo("Id", vb::Variant(CalculaRowId()));
        }
        for (int reintentos = 0;; ++reintentos) {
            try {
                rs.AddNew();
                EscribirCampos(rs, true);
                rs.Update();
                break;
            } catch (const vb::ErrorVB& e) {
                if (e.numero != ado::errores::ClaveDuplicada || reintentos >= variantes_.reintentos) throw;
                rs.CancelUpdate();
                AsignarValorCampo("Id", vb::Variant(vb::CDbl(ObtenerValorCampo("Id")) + 1));
            }
        }
        rs.Close();
        t.Confirmar();
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "Añadir");
    }
}

void ClaseTabla::AbrirFilaDelBag(ado::Recordset& rs, ado::Connection& c, const char* fuente,
                                 const char* siBorrada) {
    rs.Open("SELECT * FROM " + tabla_ + " WHERE Id = " + IdComoTexto(ObtenerValorCampo("Id")), c,
            ado::adOpenKeyset, ado::adLockOptimistic);
    if (rs.Bof() && rs.Eof()) throw vb::ErrorVB(ErrorFilaBorrada, fuente, siBorrada);
}

void ClaseTabla::Actualizar(bool transaccion) {
    try {
        ado::Connection& c = Cnx("Actualizar");
        TransaccionPropia t(c, transaccion);
        ado::Recordset rs;
        AbrirFilaDelBag(rs, c, "Actualizar", "La fila que se intenta actualizar ha sido borrada.");
        if (variantes_.auditoria) {
            const vb::Variant b = ObtenerValorCampo("Fecha_Modificacion");
            const vb::Variant r = rs["Fecha_Modificacion"];
            bool cambiada = false;
            if (!b.esNull() && !r.esNull() && !vb::Texto(b).empty() && !vb::Texto(r).empty())
                cambiada = Segundos(vb::CDate(b)) != Segundos(vb::CDate(r));
            // A bag read from a row never updated holds the stamp as Null: if the row has one now,
            // another user wrote it in between, and writing would lose that change.
            else if (b.esNull() && Campos.Contiene("Fecha_Modificacion") && !r.esNull())
                cambiada = true;
            if (cambiada)
                throw vb::ErrorVB(ErrorFilaCambiada, "Actualizar",
                                  "Otro usuario ha realizado cambios en esta fila.");
        }
        Comprobar(EsValido(), "Actualizar");
        if (variantes_.auditoria) {
            AsignarValorCampo("Usuario", vb::Variant(usuarioClase_));
            AsignarValorCampo("Fecha_Modificacion", vb::Variant(MarcaActual()));
        }
        EscribirCampos(rs, false);
        rs.Update();
        rs.Close();
        t.Confirmar();
    } catch (const vb::ErrorVB& e) {
        Relanzar(e, "Actualizar");
    }
}

void ClaseTabla::Borrar(bool transaccion) {
    try {
        ado::Connection& c = Cnx("Borrar");
        TransaccionPropia t(c, transaccion);
        ado::Recordset rs;
        AbrirFilaDelBag(rs, c, "Borrar", "La fila ha sido borrada por otro proceso.");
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
