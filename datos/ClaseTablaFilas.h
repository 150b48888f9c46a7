#pragma once
// Rows of one class added one after another, as a sheet posts its bales' lines: the table opened once.
#include <cstddef>
#include <functional>
#include <memory>

#include "datos/ClaseTabla.h"

namespace vexadat {

// `filas` new rows of `clase`, each as Añadir adds it under the caller's write level: the bag emptied and
// filled by `rellenar(i)`, then every rule Añadir asks of it (the class's own, the stored texts', the
// day's, the other rows', each row seeing those before it) and its Id as Añadir gives it. The table is
// opened once for all of them, and each is written by the same prepared insert. A refusal raises as
// Añadir's; the rows before it go back with the write level (one of its own when the caller holds none).
// The bag ends holding the last row.
void AñadirFilas(ClaseTabla& clase, std::size_t filas, const std::function<void(std::size_t)>& rellenar);

struct FilasEnCurso;

// While one lives, the rows `clase` adds on its connection (Añadir, every rule asked as ever, one at a
// time as the caller decides) go through the table it opened once. It needs the caller's write level
// for its whole life; made without one, each row opens the table as always. A refused row leaves
// nothing pending for the next. Several may live at once, one for each class, ended in the reverse
// order of their making.
class TablaAbiertaParaAñadir {
public:
    explicit TablaAbiertaParaAñadir(ClaseTabla& clase);
    ~TablaAbiertaParaAñadir();
    TablaAbiertaParaAñadir(const TablaAbiertaParaAñadir&) = delete;
    TablaAbiertaParaAñadir& operator=(const TablaAbiertaParaAñadir&) = delete;

private:
    FilasEnCurso* antes_;
    std::unique_ptr<FilasEnCurso> filas_;
};

}  // namespace vexadat
