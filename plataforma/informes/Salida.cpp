/*
 * Paints finished pages with Qt onto images, PDF files and printers. Elements are in twips;
 * PintarPagina scales the painter and sends the elements through Pintor, so the outputs share one
 * drawing path and differ in device and scale. EscritorPdf and TrabajoImpresion open their device
 * at the first page, take further pages one at a time and need Terminar to complete the output.
 * The calls that take a Documento walk its stored pages, while those that take an Informe paint
 * during the layout and throw away what was painted if the run starts over.
 */
#include "informes/Salida.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include <QIODevice>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "informes/Informe.h"
#include "informes/Medidas.h"
#include "vb/ErrorVB.h"
#include "vb/Ficheros.h"

namespace informes {

namespace {

vb::ErrorVB ErrorSalida(const std::string& texto) {
    return vb::ErrorVB(vb::errores::LlamadaNoValida, "informes", texto);
}

// A PDF file the system would not write, for the reason `codigo` (an errno): a file error (61 a full disk,
// 75 the rest) the user can mend, told with what to do.
vb::ErrorVB ErrorFicheroPdf(const std::string& texto, int codigo) {
    // A used-up quota and a file over the size limit are told as a full disk.
    const bool lleno = codigo == ENOSPC || codigo == EDQUOT || codigo == EFBIG;
    // A failure the system gave no reason for is taken as the disk's.
    const std::string consejo = vb::ConsejoFicheroElegido(codigo != 0 ? codigo : EIO);
    return vb::ErrorVB(lleno ? 61 : 75, "informes", consejo.empty() ? texto : texto + " " + consejo);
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

// The width is at least one twip because Qt draws a pen of width 0 as one device pixel at any
// scale. Flat caps end a line exactly at its points and mitred joins keep corners sharp, where
// Qt's defaults would lengthen the line and bevel the corners.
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

// Visitor for the element variant, with one overload per kind. The painter keeps pen, brush and
// clip from one element to the next, so the overloads set the pen or brush they draw with and undo
// any clip.
struct Pintor {
    QPainter& p;
    void operator()(const ElemTexto& t) const {
        p.setFont(FuenteQt(t.fuente));
        p.setPen(t.color);
        const int flags = static_cast<int>(Alinear(t.alineacion)) | Qt::AlignTop | Qt::TextSingleLine |
                          (t.recortar ? 0 : Qt::TextDontClip);
        // The clip holds the text to the box's width but leaves a line height spare above and
        // below: a box at 1000, 240 high, with lines of 240 is clipped from 760 to 1480.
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
        // A missing border or fill must be switched off explicitly, or the previous element's pen
        // or brush would be used.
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
    // The whole image is stretched over `caja` and shows just where `recorte` allows. The clip is
    // set between save and restore so that it does not cut later elements.
    void operator()(const ElemImagen& i) const {
        if (!i.imagen) return;
        p.save();
        p.setClipRect(Q(i.recorte), Qt::IntersectClip);
        p.drawImage(Q(i.caja), *i.imagen);
        p.restore();
    }
    void operator()(const ElemBarras& b) const {
        // Filled without an outline, since a pen would widen the bars and narrow the gaps between
        // them.
        for (const auto& r : b.barras) p.fillRect(Q(r), b.color);
    }
    void operator()(const ElemCasilla& c) const {
        p.setPen(Pluma(Qt::black, 15, EstiloLinea::Continua));
        p.setBrush(Qt::NoBrush);
        p.drawRect(Q(c.caja));
        if (c.marcada) {
            // The cross keeps a fifth of the width clear at its ends, and its strokes are a tenth
            // of the width but at least 15 twips: a box 200 wide gets an inset of 40 and strokes
            // of 20.
            const double m = c.caja.ancho * 0.2;
            p.setPen(Pluma(Qt::black, std::max(15.0, c.caja.ancho * 0.1), EstiloLinea::Continua));
            p.drawLine(QPointF(c.caja.x + m, c.caja.y + m),
                       QPointF(c.caja.derecha() - m, c.caja.abajo() - m));
            p.drawLine(QPointF(c.caja.x + m, c.caja.abajo() - m),
                       QPointF(c.caja.derecha() - m, c.caja.y + m));
        }
    }
};

// Qt wants the size in portrait plus an orientation, and swaps the sides itself: a page of 16838 x
// 11906 goes in as 11906 x 16838, landscape. The margins are zero because the elements are placed
// from the paper's corner, margins included.
QPageLayout Disposicion(const Pagina& pg) {
    const bool horizontal = pg.ancho > pg.alto;
    const double w = horizontal ? pg.alto : pg.ancho, h = horizontal ? pg.ancho : pg.alto;
    QPageSize tam(QSizeF(w / TwipsPorPunto, h / TwipsPorPunto), QPageSize::Point, QString(),
                  QPageSize::FuzzyMatch);
    return QPageLayout(tam, horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Pages are counted from 0 here and from 1 in the message: index 3 of a three-page document is
// told as page 4.
void ComprobarPagina(const Documento& doc, int pagina) {
    if (pagina < 0 || pagina >= doc.Paginas())
        throw ErrorSalida("El documento \"" + doc.nombre + "\" no tiene la página " +
                          std::to_string(pagina + 1) + ".");
}

}  // namespace

void PintarPagina(QPainter& p, const Documento& doc, int pagina, double escala) {
    ComprobarPagina(doc, pagina);
    PintarPagina(p, doc.paginas[static_cast<std::size_t>(pagina)], escala);
}

// `escala` is device units per twip and multiplies the transform the painter already has, so a
// caller's offset still holds. Save and restore give the painter back as it came.
void PintarPagina(QPainter& p, const Pagina& pg, double escala) {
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
    // Sizes are rounded to the nearest pixel and kept at 1 or more, as an image with a zero side
    // would be null. At 96 dots per inch, 11906 x 16838 twips become 794 x 1123 pixels.
    QImage img(std::max(1, static_cast<int>(pg.ancho * escala + 0.5)),
               std::max(1, static_cast<int>(pg.alto * escala + 0.5)), QImage::Format_RGB32);
    // A new QImage has undefined contents, so the paper must be filled before painting.
    img.fill(Qt::white);
    // Qt stores the density per metre: 96 / 0.0254 rounds to 3780. With it the image knows its
    // physical size.
    const int ppm = static_cast<int>(ppp / 0.0254 + 0.5);
    img.setDotsPerMeterX(ppm);
    img.setDotsPerMeterY(ppm);
    QPainter p(&img);
    PintarPagina(p, doc, pagina, escala);
    p.end();
    return img;
}

namespace {

// The file the PDF writer writes into: plain writes on the temporary, keeping the first failure's
// errno, so the reason told is the program's own and not the system's English text.
class FicheroPdf : public QIODevice {
public:
    // Takes over the descriptor: Cerrar or the destructor closes it, and nobody else may.
    explicit FicheroPdf(int fd) : fd_(fd) { open(QIODevice::WriteOnly); }
    ~FicheroPdf() override { Cerrar(); }
    // Tells Qt that the bytes go out in order and that it cannot seek.
    bool isSequential() const override { return true; }
    int Error() const { return error_; }
    // Closes the file; a failure to close (a network folder) counts as a failed write.
    void Cerrar() {
        if (fd_ < 0) return;
        // An earlier write error is kept, since it is the cause worth telling.
        if (::close(fd_) != 0 && error_ == 0) error_ = errno;
        fd_ = -1;
        QIODevice::close();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Writes the whole block or fails. The system may take fewer bytes than asked: of 8192, a
    // first call may take 5000 and the loop sends the other 3192. After a failure further data is
    // refused, so the first errno stays.
    qint64 writeData(const char* datos, qint64 largo) override {
        if (error_ != 0 || fd_ < 0) return -1;
        qint64 hecho = 0;
        while (hecho < largo) {
            const ssize_t n = ::write(fd_, datos + hecho, static_cast<std::size_t>(largo - hecho));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write of nothing is taken as an input/output error; going on would loop
                // without end.
                error_ = n < 0 ? errno : EIO;
                return -1;
            }
            hecho += n;
        }
        return hecho;
    }

private:
    int fd_;
    int error_ = 0;
};

// A PDF file written page by page under a temporary name beside it; it takes its name only when
// complete, so a report that fails half-way leaves no truncated file.
class EscritorPdf {
public:
    EscritorPdf(std::string archivo, std::string titulo)
        : archivo_(std::move(archivo)), titulo_(std::move(titulo)), temporal_(vb::RutaTemporal(archivo_)) {}

    void Escribir(const Pagina& pg) {
        // The file is opened at the first page, whose size the writer needs before painting
        // begins. A report that fails earlier therefore creates no file.
        if (!escritor_) {
            const int fd = ::open(temporal_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0) {
                // errno is saved at once, because building the message may change it.
                const int e = errno;
                throw ErrorFicheroPdf(
                    "No se puede escribir el fichero PDF \"" + archivo_ + "\": " + vb::MotivoSistema(e) + ".",
                    e);
            }
            fichero_ = std::make_unique<FicheroPdf>(fd);
            escritor_ = std::make_unique<QPdfWriter>(fichero_.get());
            // One device unit per twip.
            escritor_->setResolution(static_cast<int>(TwipsPorPulgada));
            escritor_->setTitle(QString::fromStdString(titulo_));
            escritor_->setCreator(QStringLiteral("VEXA Desmotadora"));
            escritor_->setPageLayout(Disposicion(pg));
            if (!pintor_.begin(escritor_.get())) Fallar(fichero_->Error());
        } else {
            // The layout applies from the next page on, so it must be set before newPage. Pages
            // may thus differ in size or orientation.
            escritor_->setPageLayout(Disposicion(pg));
            escritor_->newPage();
        }
        // The scale is 1 because the resolution set above makes a device unit one twip.
        PintarPagina(pintor_, pg, 1.0);
        // A full disk stops the export at the page it happened on.
        if (fichero_->Error() != 0) Fallar(fichero_->Error());
    }

    void Terminar() {
        if (!escritor_) throw ErrorSalida("El documento \"" + titulo_ + "\" no tiene páginas que exportar.");
        // The order is fixed: ending the painter makes the writer put out the last of the PDF, the
        // writer goes before the device it writes to, and closing may still report a failed write.
        // Just after that is the error check final.
        const bool bien = pintor_.end();
        escritor_.reset();
        fichero_->Cerrar();
        if (!bien || fichero_->Error() != 0) Fallar(fichero_->Error());
        // Reiniciar removes the temporary just while fichero_ is set, so from here on it leaves
        // that file alone.
        fichero_.reset();
        int codigo = 0;
        try {
            vb::DarNombreFinal(temporal_, archivo_, "ExportarPdf", &codigo);
        } catch (const vb::ErrorVB& e) {
            throw ErrorFicheroPdf(e.descripcion, codigo);
        }
    }

    // Everything written so far is thrown away; the next page starts the file again.
    void Reiniciar() {
        // Painter, writer and file are let go in this order because each uses the next one.
        if (pintor_.isActive()) pintor_.end();
        escritor_.reset();
        if (fichero_) {
            fichero_.reset();
            std::error_code ec;
            // The error code form does not throw, which matters because the destructor comes
            // through here.
            std::filesystem::remove(temporal_, ec);
        }
    }

    // When a page or the report throws, this removes the unfinished temporary. After a completed
    // Terminar there is nothing left to undo.
    ~EscritorPdf() { Reiniciar(); }

private:
    // The code is taken by value: callers pass fichero_->Error(), and Reiniciar destroys fichero_
    // before the message is built.
    [[noreturn]] void Fallar(int error) {
        Reiniciar();
        const std::string motivo = vb::MotivoSistema(error);
        throw ErrorFicheroPdf("No se pudo terminar el fichero PDF \"" + archivo_ + "\"" +
                                  (motivo.empty() ? std::string() : ": " + motivo) + ".",
                              error);
    }

    std::string archivo_, titulo_;
    std::filesystem::path temporal_;
    // Members are destroyed in reverse order, so the painter goes before the writer and the writer
    // before the file.
    std::unique_ptr<FicheroPdf> fichero_;
    std::unique_ptr<QPdfWriter> escritor_;
    QPainter pintor_;
};

}  // namespace

void ExportarPdf(const Documento& doc, const std::string& archivo) {
    if (doc.Paginas() == 0)
        throw ErrorSalida("El documento \"" + doc.nombre + "\" no tiene páginas que exportar.");
    EscritorPdf pdf(archivo, doc.nombre);
    for (const auto& pg : doc.paginas) pdf.Escribir(pg);
    pdf.Terminar();
}

int ExportarPdf(Informe& informe, const std::string& archivo) {
    EscritorPdf pdf(archivo, informe.DocumentName);
    // If the layout starts over, the second callback drops the pages of the abandoned run, so they
    // do not end up ahead of the new ones.
    const int paginas = informe.EjecutarPorPaginas([&](const Pagina& pg, int, int) { pdf.Escribir(pg); },
                                                   [&] { pdf.Reiniciar(); });
    pdf.Terminar();
    return paginas;
}

std::vector<std::string> NombresImpresoras() {
    std::vector<std::string> r;
    for (const auto& n : QPrinterInfo::availablePrinterNames()) r.push_back(n.toStdString());
    return r;
}

std::string ImpresoraPredeterminada() {
    return QPrinterInfo::defaultPrinterName().toStdString();
}

namespace {

void ComprobarOpciones(const OpcionesImpresion& o) {
    if (o.copias < 1) throw ErrorSalida("El número de copias debe ser 1 o más.");
}

// A print job opened at its first page, with the copies the printer makes itself.
class TrabajoImpresion {
public:
    // A PDF file name takes precedence, and the printer and tray are then not looked at. With no
    // printer named, Qt's default is used. The name is checked against the installed ones so that
    // the error can say which is missing.
    TrabajoImpresion(const OpcionesImpresion& o, std::string nombre) : o_(o), nombre_(std::move(nombre)) {
        if (!o.archivoPdf.empty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(QString::fromStdString(o.archivoPdf));
        } else {
            if (!o.impresora.empty()) {
                auto nombres = QPrinterInfo::availablePrinterNames();
                if (!nombres.contains(QString::fromStdString(o.impresora)))
                    throw ErrorSalida("La impresora \"" + o.impresora + "\" no está instalada.");
                printer_.setPrinterName(QString::fromStdString(o.impresora));
            }
            if (!printer_.isValid()) throw ErrorSalida("No hay ninguna impresora disponible.");
            // The print system keeps its own tray when it does not offer the one asked for.
            if (o.bandeja) printer_.setPaperSource(static_cast<QPrinter::PaperSource>(*o.bandeja));
        }
        printer_.setDocName(QString::fromStdString(nombre_));
        // Coordinates start at the paper's edge and not at the printable area, matching elements
        // that already include the margins.
        printer_.setFullPage(true);
        printer_.setCopyCount(o.copias);
        printer_.setCollateCopies(o.intercalar);
    }

    // Copies the printer cannot make are painted here, page by page.
    int CopiasPintadas() const { return o_.copias > 1 && !printer_.supportsMultipleCopies() ? o_.copias : 1; }

    void Pintar(const Pagina& pg) {
        if (!pintor_.isActive()) {
            // When the copies are painted here, the printer's own count goes back to 1 so that
            // they are not multiplied.
            if (CopiasPintadas() > 1) printer_.setCopyCount(1);
            printer_.setPageLayout(Disposicion(pg));
            if (!pintor_.begin(&printer_))
                throw ErrorSalida(
                    "No se puede imprimir el documento \"" + nombre_ + "\" en \"" +
                    (o_.archivoPdf.empty() ? printer_.printerName().toStdString() : o_.archivoPdf) + "\".");
        } else {
            printer_.setPageLayout(Disposicion(pg));
            if (!printer_.newPage()) throw ErrorSalida("La impresora no aceptó una página nueva.");
        }
        // At 600 dots per inch a twip is 600 / 1440, about 0.42 device units.
        PintarPagina(pintor_, pg, printer_.resolution() / TwipsPorPulgada);
    }

    void Terminar() {
        // If no page was painted the job was never opened, and there is nothing to end.
        if (pintor_.isActive() && !pintor_.end())
            throw ErrorSalida("No se pudo terminar la impresión del documento \"" + nombre_ + "\".");
    }

    // The job is dropped: nothing of it reaches the printer.
    void Anular() {
        if (pintor_.isActive()) {
            // The abort must come before end(), which would otherwise complete the job.
            printer_.abort();
            pintor_.end();
        }
    }

private:
    OpcionesImpresion o_;
    std::string nombre_;
    // Declared before the painter so that it outlives it; a painter must not outlast the device it
    // paints on.
    QPrinter printer_{QPrinter::HighResolution};
    QPainter pintor_;
};

}  // namespace

void Imprimir(const Documento& doc, const OpcionesImpresion& o) {
    if (doc.Paginas() == 0)
        throw ErrorSalida("El documento \"" + doc.nombre + "\" no tiene páginas que imprimir.");
    ComprobarOpciones(o);
    // The range counts from 1, and a `hasta` of 0 means up to the last page. In a document of 10
    // pages, 8 to 20 prints 8 to 10, while starting at 11 is an error.
    const int desde = std::max(1, o.desde),
              hasta = o.hasta > 0 ? std::min(o.hasta, doc.Paginas()) : doc.Paginas();
    if (desde > hasta)
        throw ErrorSalida("Las páginas pedidas no están en el documento \"" + doc.nombre + "\".");

    TrabajoImpresion trabajo(o, doc.nombre);
    const int copias = trabajo.CopiasPintadas();
    std::vector<int> orden;
    // For pages 1 to 3 in two copies painted here, collated gives the indices 0 1 2 0 1 2, and
    // otherwise 0 0 1 1 2 2. If the printer makes the copies, `copias` is 1 and both orders are
    // the same.
    if (o.intercalar) {
        for (int c = 0; c < copias; ++c)
            for (int i = desde; i <= hasta; ++i) orden.push_back(i - 1);
    } else {
        for (int i = desde; i <= hasta; ++i)
            for (int c = 0; c < copias; ++c) orden.push_back(i - 1);
    }
    try {
        for (int i : orden) trabajo.Pintar(doc.paginas[static_cast<std::size_t>(i)]);
    } catch (...) {
        trabajo.Anular();
        throw;
    }
    trabajo.Terminar();
}

void Imprimir(Informe& informe, const OpcionesImpresion& o) {
    ComprobarOpciones(o);
    auto trabajo = std::make_unique<TrabajoImpresion>(o, informe.DocumentName);
    // Copies the printer cannot make are painted here without keeping the document: each page
    // again at once when not collated, the whole layout once per copy when collated.
    const int copias = trabajo->CopiasPintadas();
    // For three copies the printer cannot make: collated, three layouts with each page painted
    // once; not collated, one layout with each page painted three times.
    const int pasadas = o.intercalar ? copias : 1, porPagina = o.intercalar ? 1 : copias;
    const int desde = std::max(1, o.desde);
    int pintadas = 0, total = 0;
    try {
        for (int copia = 0; copia < pasadas; ++copia) {
            total = informe.EjecutarPorPaginas(
                [&](const Pagina& pg, int i, int) {
                    // The index counts from 0 and the range from 1. The test is made page by page
                    // because the total is unknown until the layout ends, so pages out of range
                    // are laid out but not painted.
                    if (i + 1 < desde || (o.hasta > 0 && i + 1 > o.hasta)) return;
                    for (int k = 0; k < porPagina; ++k) trabajo->Pintar(pg);
                    ++pintadas;
                },
                [&] {
                    // The pages painted so far are dropped; this run becomes the first copy.
                    trabajo->Anular();
                    // The page callback reaches the job through the same captured pointer, so it
                    // goes on with the new one.
                    trabajo = std::make_unique<TrabajoImpresion>(o, informe.DocumentName);
                    pintadas = 0;
                    // This runs inside the loop's current turn, so the later copies follow again:
                    // a restart during the second of three copies still gives three.
                    copia = 0;
                });
            if (total == 0)
                throw ErrorSalida("El documento \"" + informe.DocumentName +
                                  "\" no tiene páginas que imprimir.");
            // Comes after the test for an empty document, so the two causes get their own
            // messages.
            if (pintadas == 0)
                throw ErrorSalida("Las páginas pedidas no están en el documento \"" + informe.DocumentName +
                                  "\".");
        }
    } catch (...) {
        trabajo->Anular();
        throw;
    }
    trabajo->Terminar();
}

void Imprimir(Informe& informe) {
    OpcionesImpresion o;
    o.impresora = informe.Printer.PrinterName;
    o.copias = informe.Printer.Copies;
    o.intercalar = informe.Printer.Collate;
    o.bandeja = informe.Printer.PaperSource;
    Imprimir(informe, o);
}

}  // namespace informes
