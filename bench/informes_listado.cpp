// A listing of 20 000 rows (500 A4 pages) laid out and written to PDF: pages per second and peak
// memory, beside a bare PDF writer of as many pages (the machine's load). bench_informes_listado [rows]
// Target: 5 seconds for each 500 pages, decided on 500 pages or more.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "informes/Informe.h"
#include "informes/Salida.h"
#include "vb/Formato.h"
#include "vb/Variant.h"

using namespace informes;

#include "Medidas.h"
#include "PdfDesnudo.h"

using bench::PicoMemoriaKb;
using bench::Segundos;

namespace {

// One row of the listing. The weight stays a number so it can be summed; it becomes text only when
// the row is formatted.
struct Bala {
    std::string numero, tipo, origen;
    double peso;
};

// The shape of the stock listings: page header with title and barcode, a caption header repeated
// on every page, one ruled line per row with five fields, totals, "Pag. n / total".
class ListadoBalas : public Informe {
public:
    // Builds the fixed layout first and then hangs handlers on the sections to fill it. The
    // handlers capture this and use the control pointers kept as members, so the report must stay
    // at the address where it was built.
    explicit ListadoBalas(std::vector<Bala> balas) : balas_(std::move(balas)) {
        DocumentName = "Stock de Balas";
        PageHeader.Height = 1200;
        auto* titulo = PageHeader.Agregar<Etiqueta>("lblNombreInforme", 0, 0, 6000, 400);
        titulo->Caption = "Stock de Balas ";
        titulo->Font = Fuente{"Arial", 14, true};
        titulo->Border = bordes::Todos;
        txtFecha = PageHeader.Agregar<Campo>("txtFechaCabecera", 6500, 0, 2000, 300);
        barCodigo = PageHeader.Agregar<CodigoBarras>("barCodigoSeguridad", 6500, 400, 2500, 500);
        auto g = AgregarGrupo("grhCabeceraBalas", "grfCabeceraBalas");
        grh_ = g.Cabecera;
        grh_->Height = 300;
        grh_->RepetirEnPagina = true;
        const char* titulos[] = {"Nº DE BALA", "TIPO BALA", "ORIGEN", "PESO (kgrs.)"};
        // Four captions 2250 wide, starting at 0, 2250, 4500 and 6750. The detail fields use the
        // same offsets, so a width changed here must change there and in the rules too.
        for (int i = 0; i < 4; ++i) {
            auto* l = grh_->Agregar<Etiqueta>("lblColumna" + std::to_string(i), i * 2250.0, 0, 2250, 300);
            l->Caption = titulos[i];
            l->Border = bordes::Todos;
            l->Alignment = Alineacion::Centro;
        }
        g.Pie->Height = 600;
        txtTotal = g.Pie->Agregar<Campo>("txtTotalPeso", 0, 100, 4000, 300);
        Detail.Height = 300;
        Detail.AccionPorDefecto = Accion::SiguienteRegistro;
        txtNumero = Detail.Agregar<Campo>("txtNumeroBala", 0, 0, 2250, 300);
        txtTipo = Detail.Agregar<Campo>("txtTipoBala", 2250, 0, 2250, 300);
        txtOrigen = Detail.Agregar<Campo>("txtOrigen", 4500, 0, 2250, 300);
        txtPeso = Detail.Agregar<Campo>("txtPesoBala", 6750, 0, 2250, 300);
        txtPeso->Alignment = Alineacion::Derecha;
        // Four columns need five vertical rules, at 0, 2250, 4500, 6750 and 9000. The horizontal
        // rule after them lies at 300, the height of the section, and so closes the row.
        for (int i = 0; i <= 4; ++i)
            Detail.Agregar<Linea>("linV" + std::to_string(i), i * 2250.0, 0, i * 2250.0, 300);
        Detail.Agregar<Linea>("linAbajo", 0, 300, 9000, 300);
        PageFooter.Height = 500;
        txtPie = PageFooter.Agregar<Campo>("txtPie", 6000, 100, 3000, 300);
        txtPie->Alignment = Alineacion::Derecha;

        PageHeader.Format = [this] { txtFecha->Text = "15/10/2017"; };
        // The code depends on the page being printed: page 1 gives 123451001, page 500 gives
        // 123451500.
        PageHeader.BeforePrint = [this] {
            barCodigo->Text = "12345" + std::to_string(1000 + PaginaActual());
        };
        // Takes one bale per call and asks for another pass while it finds one. With the list used
        // up, or empty from the start, it returns before asking, leaving fields and total
        // untouched.
        Detail.Format = [this] {
            if (pos_ >= balas_.size()) return;
            const Bala& b = balas_[pos_++];
            txtNumero->Text = b.numero;
            txtTipo->Text = b.tipo;
            txtOrigen->Text = b.origen;
            txtPeso->Text = vb::Format(vb::Variant(b.peso), "########,##0");
            total_ += b.peso;
            Detail.PedirOtraPasada();
        };
        // Format has already moved pos_ past the row just printed, so reaching the size means that
        // row was the last. The captions then stop repeating, as no bale is left to go under them.
        Detail.AfterPrint = [this] {
            if (pos_ >= balas_.size()) grh_->RepetirEnPagina = false;
        };
        // The total is read when the group footer is formatted, not when the handler is set, so it
        // holds the weights added by the detail rows up to then.
        g.Pie->Format = [this] { txtTotal->Text = vb::Format(vb::Variant(total_), "########,##0"); };
        PageFooter.Format = [this] {
            txtPie->Text = "Pag. " + std::to_string(PaginaActual()) + " / " + std::to_string(TotalPaginas());
        };
    }
    // Rewinds the cursor and the sum. Without it a further run over the same object would find no
    // bales left and keep the old total.
    void ActiveReport_ReportStart() override {
        pos_ = 0;
        total_ = 0;
    }

private:
    std::vector<Bala> balas_;
    // Index of the next bale to take, from 0 to balas_.size(); the latter means none is left.
    std::size_t pos_ = 0;
    double total_ = 0;
    Seccion* grh_;
    Campo *txtFecha, *txtTotal, *txtNumero, *txtTipo, *txtOrigen, *txtPeso, *txtPie;
    CodigoBarras* barCodigo;
};

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so this comes first. A platform
    // set by the caller is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int filas = argc > 1 ? std::atoi(argv[1]) : 20000;

    std::vector<Bala> balas;
    balas.reserve(static_cast<std::size_t>(filas));
    // Row 0 is 07110000 and row 10 is 07210010; numbers repeat after 90 000 rows. Weights run from
    // 220 to 269, so 20 000 rows add up to 4 890 000.
    for (int i = 0; i < filas; ++i)
        balas.push_back(Bala{"07" + std::to_string(1 + i % 9) + std::to_string(10000 + i % 90000),
                             i % 7 == 0 ? "Fibra con alto contenido en impurezas" : "Fibra",
                             i % 3 == 0 ? "ORIGEN COMUNITARIO" : "PRODUCCIÓN PROPIA", 220.0 + i % 50});
    // Read with the rows already in memory, so the figure printed as before the report includes
    // them.
    const long memoriaInicial = PicoMemoriaKb();

    ListadoBalas informe(std::move(balas));
    auto t0 = std::chrono::steady_clock::now();
    const Documento& doc = informe.Ejecutar();
    const double tMaquetar = Segundos(t0);

    const auto pdf = std::filesystem::temp_directory_path() / "bench_informes_listado.pdf";
    auto t1 = std::chrono::steady_clock::now();
    ExportarPdf(doc, pdf.string());
    const double tPdf = Segundos(t1);
    // Counted from t0, so it spans both the layout and the PDF; this is the time held against the
    // goal.
    const double total = Segundos(t0);

    std::printf("filas: %d  páginas: %d\n", filas, doc.Paginas());
    std::printf("maquetar (dos pasadas): %.3f s  (%.0f páginas/s)\n", tMaquetar, doc.Paginas() / tMaquetar);
    std::printf("escribir PDF:           %.3f s  (%.0f páginas/s)  %.1f MB\n", tPdf, doc.Paginas() / tPdf,
                std::filesystem::file_size(pdf) / 1e6);
    std::printf("total:                  %.3f s  (%.0f páginas/s)\n", total, doc.Paginas() / total);
    std::printf("memoria pico: %.1f MB (antes del informe %.1f MB)\n", PicoMemoriaKb() / 1024.0,
                memoriaInicial / 1024.0);
    std::filesystem::remove(pdf);
    // The same pages from a bare PDF writer, now: the machine's load beside the goal.
    const double desnudo = bench::PdfDesnudo(doc.Paginas(), pdf.string());
    char meta[96], aparte[160];
    std::snprintf(meta, sizeof meta, "%d páginas en < 5 s por 500", doc.Paginas());
    // The limit grows with the pages: 5 s for 500, 10 s for 1 000. Below 500 pages no measured
    // value is handed over, and the times go only into the note.
    const double limite = 5.0 * doc.Paginas() / 500;
    if (doc.Paginas() >= 500) {
        std::snprintf(aparte, sizeof aparte, "PDF desnudo de las mismas páginas %.3f s", desnudo);
        bench::Meta(meta, total, limite, " s", 3, aparte);
    } else {
        std::snprintf(aparte, sizeof aparte,
                      "tardó %.3f s (PDF desnudo %.3f s); la meta se decide sobre 500 páginas o más", total,
                      desnudo);
        bench::Meta(meta, std::nullopt, limite, " s", 3, aparte);
    }
    return bench::CodigoSalida();
}
