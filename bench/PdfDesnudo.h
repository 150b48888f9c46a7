#pragma once
// The baseline a document is measured beside: a bare Qt PDF writer drawing the same number of A4 pages
// of comparable text (a title, a ruled table of 50 rows of four columns, a page footer) with no report
// engine and no database. Run in the same process as the document, it shows how fast this machine
// writes PDF pages right now.
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "Medidas.h"

namespace bench {

// Seconds to write `paginas` pages to `fichero` (removed afterwards), as `ficheros` files one after the
// other (the pages shared out between them) when the document it is compared with writes a file for
// each book sheet: opening and closing each file is part of the work.
inline double PdfDesnudo(int paginas, const std::string& fichero, int ficheros = 1) {
    const auto t0 = std::chrono::steady_clock::now();
    ficheros = std::max(1, std::min(ficheros, paginas));
    for (int f = 0; f < ficheros; ++f) {
        const int desde = paginas * f / ficheros, hasta = paginas * (f + 1) / ficheros;
        QPdfWriter pdf(QString::fromStdString(fichero));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(1440);
        QPainter p(&pdf);
        const QFont titulo("Arial", 14, QFont::Bold), texto("Arial", 9);
        const int ancho = 2250, alto = 300, x0 = 600, y0 = 1800;
        for (int pagina = desde + 1; pagina <= hasta; ++pagina) {
            if (pagina > desde + 1) pdf.newPage();
            p.setFont(titulo);
            p.drawText(x0, 900, QStringLiteral("Stock de Balas"));
            p.setFont(texto);
            p.drawText(x0 + 6500, 900, QStringLiteral("15/10/2023"));
            for (int fila = 0; fila < 50; ++fila) {
                const int y = y0 + fila * alto;
                const int n = pagina * 50 + fila;
                const QString celdas[] = {
                    QString::number(7100000 + n), QStringLiteral("Fibra"),
                    fila % 3 ? QStringLiteral("PRODUCCIÓN PROPIA") : QStringLiteral("ORIGEN COMUNITARIO"),
                    QString::number(220 + n % 50)};
                for (int c = 0; c < 4; ++c) {
                    p.drawText(x0 + c * ancho + 60, y + 220, celdas[c]);
                    p.drawLine(x0 + c * ancho, y, x0 + c * ancho, y + alto);
                }
                p.drawLine(x0 + 4 * ancho, y, x0 + 4 * ancho, y + alto);
                p.drawLine(x0, y + alto, x0 + 4 * ancho, y + alto);
            }
            p.drawText(x0 + 6000, y0 + 51 * alto + 300,
                       QStringLiteral("Pag. %1 / %2").arg(pagina - desde).arg(hasta - desde));
        }
    }
    const double s = Segundos(t0);
    std::filesystem::remove(fichero);
    return s;
}

}  // namespace bench
