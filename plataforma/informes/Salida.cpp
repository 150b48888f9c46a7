#include "informes/Salida.h"

#include <algorithm>

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "informes/Informe.h"
#include "informes/Medidas.h"
#include "vb/ErrorVB.h"

namespace informes {

namespace {

vb::ErrorVB ErrorSalida(const std::string& texto) {
    return vb::ErrorVB(vb::errores::LlamadaNoValida, "informes", texto);
}

QRectF Q(const Rect& r) {
    return QRectF(r.x, r.y, r.ancho, r.alto);
}

Qt::PenStyle Estilo(EstiloLinea e) {
    switch (e) {
        case EstiloLinea::Discontinua:
            return Qt::DashLine;
        case EstiloLinea::Punteada:
            return Qt::DotLine;
        default:
            return Qt::SolidLine;
    }
}

QPen Pluma(const QColor& color, double grosor, EstiloLinea estilo) {
    QPen p(color, std::max(1.0, grosor), Estilo(estilo));
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

Qt::Alignment Alinear(Alineacion a) {
    switch (a) {
        case Alineacion::Centro:
            return Qt::AlignHCenter;
        case Alineacion::Derecha:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}

struct Pintor {
    QPainter& p;
    void operator()(const ElemTexto& t) const {
        p.setFont(FuenteQt(t.fuente));
        p.setPen(t.color);
        const int flags = static_cast<int>(Alinear(t.alineacion)) | Qt::AlignTop | Qt::TextSingleLine |
                          (t.recortar ? 0 : Qt::TextDontClip);
        if (t.recortar) {
            p.save();
            p.setClipRect(
                QRectF(t.caja.x, t.caja.y - t.altoLinea, t.caja.ancho, t.caja.alto + 2 * t.altoLinea),
                Qt::IntersectClip);
        }
        for (std::size_t i = 0; i < t.lineas.size(); ++i) {
            QRectF r(t.caja.x, t.caja.y + static_cast<double>(i) * t.altoLinea, t.caja.ancho, t.altoLinea);
            p.drawText(r, flags, QString::fromStdString(t.lineas[i]));
        }
        if (t.recortar) p.restore();
    }
    void operator()(const ElemLinea& l) const {
        p.setPen(Pluma(l.color, l.grosor, l.estilo));
        p.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
    }
    void operator()(const ElemRect& r) const {
        p.setPen(r.borde ? Pluma(*r.borde, r.grosor, r.estilo) : QPen(Qt::NoPen));
        p.setBrush(r.relleno ? QBrush(*r.relleno) : QBrush(Qt::NoBrush));
        switch (r.forma) {
            case FormaCaja::Elipse:
                p.drawEllipse(Q(r.caja));
                break;
            case FormaCaja::Redondeado:
                p.drawRoundedRect(Q(r.caja), r.radio, r.radio);
                break;
            default:
                p.drawRect(Q(r.caja));
        }
        p.setBrush(Qt::NoBrush);
    }
    void operator()(const ElemImagen& i) const {
        if (!i.imagen) return;
        p.save();
        p.setClipRect(Q(i.recorte), Qt::IntersectClip);
        p.drawImage(Q(i.caja), *i.imagen);
        p.restore();
    }
    void operator()(const ElemBarras& b) const {
        for (const auto& r : b.barras) p.fillRect(Q(r), b.color);
    }
    void operator()(const ElemCasilla& c) const {
        p.setPen(Pluma(Qt::black, 15, EstiloLinea::Continua));
        p.setBrush(Qt::NoBrush);
        p.drawRect(Q(c.caja));
        if (c.marcada) {
            const double m = c.caja.ancho * 0.2;
            p.setPen(Pluma(Qt::black, std::max(15.0, c.caja.ancho * 0.1), EstiloLinea::Continua));
            p.drawLine(QPointF(c.caja.x + m, c.caja.y + m),
                       QPointF(c.caja.derecha() - m, c.caja.abajo() - m));
            p.drawLine(QPointF(c.caja.x + m, c.caja.abajo() - m),
                       QPointF(c.caja.derecha() - m, c.caja.y + m));
        }
    }
};

QPageLayout Disposicion(const Pagina& pg) {
    const bool horizontal = pg.ancho > pg.alto;
    const double w = horizontal ? pg.alto : pg.ancho, h = horizontal ? pg.ancho : pg.alto;
    QPageSize tam(QSizeF(w / TwipsPorPunto, h / TwipsPorPunto), QPageSize::Point, QString(),
                  QPageSize::FuzzyMatch);
    return QPageLayout(tam, horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

void ComprobarPagina(const Documento& doc, int pagina) {
    if (pagina < 0 || pagina >= doc.Paginas())
        throw ErrorSalida("El documento \"" + doc.nombre + "\" no tiene la página " +
                          std::to_string(pagina + 1) + ".");
}

}  // namespace

void PintarPagina(QPainter& p, const Documento& doc, int pagina, double escala) {
    ComprobarPagina(doc, pagina);
    const Pagina& pg = doc.paginas[static_cast<std::size_t>(pagina)];
    p.save();
    p.scale(escala, escala);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Pintor pintor{p};
    for (const auto& e : pg.elementos) std::visit(pintor, e);
    p.restore();
}

QImage ImagenPagina(const Documento& doc, int pagina, double ppp) {
    ComprobarPagina(doc, pagina);
    const Pagina& pg = doc.paginas[static_cast<std::size_t>(pagina)];
    const double escala = ppp / TwipsPorPulgada;
    QImage img(std::max(1, static_cast<int>(pg.ancho * escala + 0.5)),
               std::max(1, static_cast<int>(pg.alto * escala + 0.5)), QImage::Format_RGB32);
    img.fill(Qt::white);
    const int ppm = static_cast<int>(ppp / 0.0254 + 0.5);
    img.setDotsPerMeterX(ppm);
    img.setDotsPerMeterY(ppm);
    QPainter p(&img);
    PintarPagina(p, doc, pagina, escala);
    p.end();
    return img;
}

void ExportarPdf(const Documento& doc, const std::string& archivo) {
    if (doc.Paginas() == 0)
        throw ErrorSalida("El documento \"" + doc.nombre + "\" no tiene páginas que exportar.");
    QPdfWriter w(QString::fromStdString(archivo));
    // One device unit per twip.
    w.setResolution(static_cast<int>(TwipsPorPulgada));
    w.setTitle(QString::fromStdString(doc.nombre));
    w.setCreator(QStringLiteral("VEXA Desmotadora"));
    w.setPageLayout(Disposicion(doc.paginas.front()));
    QPainter p;
    if (!p.begin(&w)) throw ErrorSalida("No se puede escribir el fichero PDF \"" + archivo + "\".");
    for (int i = 0; i < doc.Paginas(); ++i) {
        if (i > 0) {
            w.setPageLayout(Disposicion(doc.paginas[static_cast<std::size_t>(i)]));
            w.newPage();
        }
        PintarPagina(p, doc, i, 1.0);
    }
    if (!p.end()) throw ErrorSalida("No se pudo terminar el fichero PDF \"" + archivo + "\".");
}

void ExportarPdf(Informe& informe, const std::string& archivo) {
    ExportarPdf(informe.Ejecutar(), archivo);
}

std::vector<std::string> NombresImpresoras() {
    std::vector<std::string> r;
    for (const auto& n : QPrinterInfo::availablePrinterNames()) r.push_back(n.toStdString());
    return r;
}

std::string ImpresoraPredeterminada() {
    return QPrinterInfo::defaultPrinterName().toStdString();
}

void Imprimir(const Documento& doc, const OpcionesImpresion& o) {
    if (doc.Paginas() == 0)
        throw ErrorSalida("El documento \"" + doc.nombre + "\" no tiene páginas que imprimir.");
    if (o.copias < 1) throw ErrorSalida("El número de copias debe ser 1 o más.");
    const int desde = std::max(1, o.desde),
              hasta = o.hasta > 0 ? std::min(o.hasta, doc.Paginas()) : doc.Paginas();
    if (desde > hasta)
        throw ErrorSalida("Las páginas pedidas no están en el documento \"" + doc.nombre + "\".");

    QPrinter printer(QPrinter::HighResolution);
    if (!o.archivoPdf.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(o.archivoPdf));
    } else {
        if (!o.impresora.empty()) {
            auto nombres = QPrinterInfo::availablePrinterNames();
            if (!nombres.contains(QString::fromStdString(o.impresora)))
                throw ErrorSalida("La impresora \"" + o.impresora + "\" no está instalada.");
            printer.setPrinterName(QString::fromStdString(o.impresora));
        }
        if (!printer.isValid()) throw ErrorSalida("No hay ninguna impresora disponible.");
        // The print system keeps its own tray when it does not offer the one asked for.
        if (o.bandeja) printer.setPaperSource(static_cast<QPrinter::PaperSource>(*o.bandeja));
    }
    printer.setDocName(QString::fromStdString(doc.nombre));
    printer.setFullPage(true);
    printer.setPageLayout(Disposicion(doc.paginas[static_cast<std::size_t>(desde - 1)]));

    // Copies go to the printer when it makes them; otherwise they are painted here.
    int copiasPintadas = 1;
    printer.setCopyCount(o.copias);
    printer.setCollateCopies(o.intercalar);
    if (o.copias > 1 && !printer.supportsMultipleCopies()) {
        copiasPintadas = o.copias;
        printer.setCopyCount(1);
    }
    std::vector<int> orden;
    if (o.intercalar) {
        for (int c = 0; c < copiasPintadas; ++c)
            for (int i = desde; i <= hasta; ++i) orden.push_back(i - 1);
    } else {
        for (int i = desde; i <= hasta; ++i)
            for (int c = 0; c < copiasPintadas; ++c) orden.push_back(i - 1);
    }

    QPainter p;
    if (!p.begin(&printer))
        throw ErrorSalida("No se puede imprimir el documento \"" + doc.nombre + "\" en \"" +
                          (o.archivoPdf.empty() ? printer.printerName().toStdString() : o.archivoPdf) +
                          "\".");
    const double escala = printer.resolution() / TwipsPorPulgada;
    for (std::size_t k = 0; k < orden.size(); ++k) {
        const Pagina& pg = doc.paginas[static_cast<std::size_t>(orden[k])];
        if (k > 0) {
            printer.setPageLayout(Disposicion(pg));
            if (!printer.newPage()) throw ErrorSalida("La impresora no aceptó una página nueva.");
        }
        PintarPagina(p, doc, orden[k], escala);
    }
    if (!p.end()) throw ErrorSalida("No se pudo terminar la impresión del documento \"" + doc.nombre + "\".");
}

void Imprimir(Informe& informe) {
    OpcionesImpresion o;
    o.impresora = informe.Printer.PrinterName;
    o.copias = informe.Printer.Copies;
    o.intercalar = informe.Printer.Collate;
    o.bandeja = informe.Printer.PaperSource;
    Imprimir(informe.Ejecutar(), o);
}

}  // namespace informes
