/*
 * Reads and replaces the single row, Registro 1, that holds the fingerprint, and hands the
 * security module a callback that reads it. Recording opens the transaction, adds the missing
 * table, reads the row again and only then writes, in that order. The callback asks for the
 * connection at each call, so it follows whichever database is open at that moment.
 */
#include "bd/ClaveRegistrada.h"

#include "ado/Transaccion.h"
#include "ado/ado.h"
#include "bd/CrearBD.h"
#include "bd/Nativo.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"

namespace bd {

namespace {

constexpr const char* Tabla = "Clave_Seguridad_Factoria";

}  // namespace

std::string HuellaRegistrada(ado::Connection& conexion) {
    // A file an earlier program made, not yet given the table (another workstation held it busy): none.
    if (interno::ColumnasTabla(conexion.Nativo(), Tabla).empty()) return {};
    interno::Sentencia s(conexion.Nativo(), "SELECT Huella FROM Clave_Seguridad_Factoria WHERE Registro = 1",
                         "HuellaRegistrada");
    // No row and a Null fingerprint both come back empty, just as a missing table does.
    return s.Paso() ? s.Texto(0).value_or("") : std::string();
}

bool RegistrarHuella(ado::Connection& conexion, const std::string& nueva, const std::string& anterior,
                     std::int32_t usuario) {
    ado::Transaccion t(conexion);
    AnadirTablasQueFaltan(conexion);
    // Read again under the write lock: the question was asked before it.
    if (HuellaRegistrada(conexion) != anterior) return false;
    interno::Sentencia s(
        conexion.Nativo(),
        "INSERT OR REPLACE INTO Clave_Seguridad_Factoria (Registro, Huella, Usuario, Fecha_Modificacion) "
        "VALUES (1, ?, ?, ?)",
        "RegistrarHuella");
    s.Enlazar(1, nueva);
    s.Enlazar(2, static_cast<double>(usuario));
    s.Enlazar(3, vb::FechaISO(vb::Now()));
    s.Paso();
    // The early return above skips this, so a refused change commits nothing.
    t.Confirmar();
    return true;
}

void VigilarClaveFactoria(std::function<ado::Connection*()> conexion) {
    vexa::FijarHuellaFactoria([conexion = std::move(conexion)] {
        ado::Connection* c = conexion ? conexion() : nullptr;
        return c && c->Abierta() ? HuellaRegistrada(*c) : std::string();
    });
}

}  // namespace bd
