#include "ado/Transaccion.h"

namespace ado {

Transaccion::Transaccion(Connection& conexion, bool activa) : conexion_(conexion), activa_(activa) {
    if (activa_) nivel_ = conexion_.BeginTrans();
}

Transaccion::~Transaccion() {
    try {
        Deshacer();
    } catch (...) {
        // The failure that brought us here is the one worth reporting.
    }
}

void Transaccion::Confirmar() {
    if (!activa_) return;
    conexion_.CommitTrans();
    activa_ = false;
}

void Transaccion::Deshacer() {
    if (!activa_) return;
    activa_ = false;
    conexion_.RollbackTrans();
}

}  // namespace ado
