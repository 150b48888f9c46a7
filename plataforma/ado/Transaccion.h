#pragma once
// The one transaction guard of the program: begins a level on the connection when made and rolls it
// back when it goes out of scope unless Confirmar was called, so no path (error, early return) leaves
// a transaction open. Inside another level it becomes a savepoint.
#include "ado/ado.h"

namespace ado {

class Transaccion {
public:
    // `activa` false makes a guard that does nothing: for methods whose caller owns the transaction.
    explicit Transaccion(Connection& conexion, bool activa = true);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Commits this level; afterwards the guard does nothing.
    void Confirmar();
    // Rolls this level back now (the destructor would do it later); afterwards the guard does nothing.
    void Deshacer();
    bool Activa() const { return activa_; }
    // The nesting level this guard opened (0 when it opened none).
    long Nivel() const { return nivel_; }

private:
    Connection& conexion_;
    bool activa_;
    long nivel_ = 0;
};

}  // namespace ado
