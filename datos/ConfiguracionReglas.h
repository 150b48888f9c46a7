#pragma once
// What the record classes' rules read of the gin's configuration: the campaign whose season the books
// keep and the gin's code. A load that asks the rules of many records under one write lock reads them
// once, for as long as a ConfiguracionFijada lives.
#include <string>

#include "ado/ado.h"

namespace vexadat {

struct ConfiguracionReglas {
    int campana = 0;       // 0 when none is set (a database being set up)
    std::string factoria;  // empty when none is set
};

// The configuration as the file holds it now, or as the live ConfiguracionFijada of `c` read it in
// the write transaction still open.
ConfiguracionReglas LeerConfiguracionReglas(ado::Connection& c);

// Reads the configuration under the write level `c` holds and keeps it for the rules asked on `c` while
// that transaction lasts: none of what is asked in it writes the configuration. Made outside a level,
// or once its transaction ended, it keeps nothing and the rules read the file as always.
class ConfiguracionFijada {
public:
    explicit ConfiguracionFijada(ado::Connection& c);
    ~ConfiguracionFijada();
    ConfiguracionFijada(const ConfiguracionFijada&) = delete;
    ConfiguracionFijada& operator=(const ConfiguracionFijada&) = delete;

private:
    const ConfiguracionFijada* anterior_;
    ado::Connection* conexion_;
    long long transaccion_;
    unsigned long long serie_ = 0;
    ConfiguracionReglas valores_;
    friend ConfiguracionReglas LeerConfiguracionReglas(ado::Connection& c);
    friend unsigned long long CargaFijada(ado::Connection& c);
};

// The live ConfiguracionFijada of `c` in the write transaction still open, by a number no other one ever
// bears (0 when there is none): what a rule reads once for a whole load may be kept under it.
unsigned long long CargaFijada(ado::Connection& c);

}  // namespace vexadat
