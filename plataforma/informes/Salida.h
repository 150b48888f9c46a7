#pragma once
// Painting a laid-out report: one page painter shared by the PDF export, the printer and the
// preview window. Failures (a file that cannot be written, a printer that is not installed)
// raise vb::ErrorVB; nothing is reported as done when it was not.
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "informes/Documento.h"

class QPainter;

namespace informes {

class Informe;

// Paints page `pagina` (from 0) with the painter's origin at the paper's top-left corner;
// `escala` = device units per twip (the painter's own transform is kept and multiplied).
void PintarPagina(QPainter& p, const Documento& doc, int pagina, double escala);
void PintarPagina(QPainter& p, const Pagina& pagina, double escala);

// The page as a picture at `ppp` dots per inch, on white.
QImage ImagenPagina(const Documento& doc, int pagina, double ppp);

// The file takes its name only once it is complete: a failure leaves no file (nor an older one
// touched).
void ExportarPdf(const Documento& doc, const std::string& archivo);
// Lays the report out and writes it to a PDF file a page at a time; returns the pages written.
int ExportarPdf(Informe& informe, const std::string& archivo);

struct OpcionesImpresion {
    std::string impresora;  // empty: the system's default printer
    int copias = 1;
    bool intercalar = true;
    std::optional<int> bandeja;  // a QPrinter::PaperSource, used when the printer offers it
    std::string archivoPdf;      // not empty: a PDF-file printer writing there (no printer needed)
    int desde = 0, hasta = 0;    // pages from 1; 0 = from the first / to the last
};

void Imprimir(const Documento& doc, const OpcionesImpresion& opciones);
// Lays the report out and prints it a page at a time; copies the printer cannot make are painted
// without keeping the document (collated: the layout runs once per copy).
void Imprimir(Informe& informe, const OpcionesImpresion& opciones);
// Lays the report out and prints it with the report's printer settings (`Printer`).
void Imprimir(Informe& informe);

std::vector<std::string> NombresImpresoras();
std::string ImpresoraPredeterminada();

}  // namespace informes
