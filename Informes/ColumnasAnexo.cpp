/*
 * Lays out a ruled table from a list of columns. One pass places a caption in the header band, a
 * field in Detail and a rule at each column's left edge; the running x then closes the table on
 * the right and below.
 */
#include "Informes/ColumnasAnexo.h"

using namespace informes;

namespace vexarep {

void ColumnasEstrechas(Informe& informe, Seccion& cabecera, double yRotulo, double altoRotulo, double puntos,
                       const std::vector<ColumnaAnexo>& columnas, double alto) {
    constexpr double Margen = 40;
    Seccion& detalle = informe.Detail;
    detalle.Height = alto;
    detalle.AccionPorDefecto = Accion::SiguienteRegistro;
    double x = 0;
    int n = 0;
    // Widths 600 and 900 put captions at 0 and 600, fields at 40 and 640 with widths 520 and 820,
    // and rules at 0, 600 and 1500.
    for (const ColumnaAnexo& c : columnas) {
        const std::string i = std::to_string(++n);
        auto* r = cabecera.Agregar<Etiqueta>("lblColumna" + i, x, yRotulo, c.ancho, altoRotulo);
        r->Caption = c.rotulo;
        r->Font = Fuente{"Arial", 7, true};
        r->Alignment = Alineacion::Centro;
        r->Border = bordes::Todos;
        // A caption longer than its narrow box is drawn smaller rather than losing its last words.
        r->PuntosMinimos = 6;
        auto* d = detalle.Agregar<Campo>(c.campo, x + Margen, 20, c.ancho - 2 * Margen, alto - 40);
        d->Font = Fuente{"Arial", puntos, false};
        d->WordWrap = false;
        d->Alignment = c.alineacion;
        if (c.destino) *c.destino = d;
        detalle.Agregar<Linea>("linColumna" + i, x, 0, x, alto);
        x += c.ancho;
    }
    detalle.Agregar<Linea>("linColumna" + std::to_string(n + 1), x, 0, x, alto);
    detalle.Agregar<Linea>("linDetalle", 0, alto, x, alto);
}

}  // namespace vexarep
