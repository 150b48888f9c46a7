#pragma once
// What a connection can tell of the file between two looks that no transaction holds together.
#include "ado/ado.h"

namespace ado {

// Equal marks taken at two moments mean that nothing was written to the file in between: no other
// connection committed a change and this one wrote no row (one it wrote and undid still counts). What
// was read between two equal marks still holds; for a decision, take the later mark inside the write
// transaction, where it cannot lag behind another connection's commit. A mark that could not be read
// equals none.
struct MarcaFichero {
    long long version = 0;  // the file's version as this connection last saw it
    long long filas = 0;    // the rows this connection has written since it opened
    bool leida = false;
    bool operator==(const MarcaFichero& o) const {
        return leida && o.leida && version == o.version && filas == o.filas;
    }
};

MarcaFichero LeerMarcaFichero(Connection& c);

}  // namespace ado
