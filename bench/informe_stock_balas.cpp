// The bale-stock listing of a gin from its database, at growing stocks (by default 10 000, 20 000,
// 40 000 and 80 000 bales: 257, 513, 1 026 and 2 052 pages): the report's queries, the two-pass
// layout and the PDF file, written a page at a time as the program exports it, beside a bare PDF writer
// drawing as many pages right after it (the machine's load). Prints pages per second and the peak
// memory after each size. bench_informe_stock_balas [bales...]
// Targets: a listing written to PDF in under 2 seconds for each 500 pages, decided on each size of 500
// pages or more against the time it took; the peak memory flat, growing by no more than 2 MB from the
// smallest stock to the largest (two sizes or more).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "Informes/Informes.h"
#include "ado/ado.h"
#include "informes/Salida.h"

#include "BaseMedida.h"
#include "Medidas.h"
#include "PdfDesnudo.h"

using bench::PicoMemoriaKb;
using bench::Segundos;

namespace {

// Bales `desde` to `hasta` - 1 of the stock, none gone out.
void AnadirBalas(ado::Connection& c, int desde, int hasta) {
    c.BeginTrans();
    for (int i = desde; i < hasta; ++i) {
        const std::string n = std::to_string(10000 + i % 90000);
        c.Execute(
            "INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada) VALUES (?, ?, 0, "
            "?, ?, ?)",
            {29635200000.0 + i, "07" + std::to_string(1 + i % 9) + n, i % 7 == 0 ? "G" : "F",
             i % 3 == 0 ? "C" : "P", 220.0 + i % 50});
    }
    c.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<int> tamanos;
    for (int i = 1; i < argc; ++i) tamanos.push_back(std::atoi(argv[i]));
    if (tamanos.empty()) tamanos = {10000, 20000, 40000, 80000};
    std::sort(tamanos.begin(), tamanos.end());

    namespace fs = std::filesystem;
    const fs::path fichero = bench::NuevaBaseMedida("stock");
    const fs::path carpeta = fichero.parent_path();
    const fs::path pdf = carpeta / "stock.pdf";

    ado::Connection c;
    c.Open(fichero.string());
    c.Execute(
        "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '06', Codigo_Ine_Municipio = '083', "
        "Codigo_Provincia_Empresa = '06', Codigo_Ine_Municipio_Empresa = '015'");
    vexarep::Informes informes;
    informes.Conexion(c);

    // The peak only rises: each size runs on the stock of the one before plus its new bales, so the
    // peak after it is what that size needed at most.
    const long memoriaInicial = PicoMemoriaKb();
    std::printf("antes del informe: %.1f MB de memoria pico\n", memoriaInicial / 1024.0);
    std::printf("%8s %8s %10s %10s %9s %12s %12s %12s\n", "balas", "páginas", "crear", "PDF", "págs/s",
                "pico (MB)", "crece (MB)", "PDF desnudo");
    struct Medida {
        int paginas;
        double segundos, desnudo;
    };
    std::vector<Medida> medidas;
    int balas = 0;
    long picoPrimero = 0, picoUltimo = 0;
    for (int tamano : tamanos) {
        AnadirBalas(c, balas, tamano);
        balas = tamano;
        // Making the report reads the company row; the bales are read by parts while it runs.
        auto t0 = std::chrono::steady_clock::now();
        auto informe = informes.StockBalas();
        const double tConsulta = Segundos(t0);
        auto t1 = std::chrono::steady_clock::now();
        const int paginas = informes::ExportarPdf(*informe, pdf.string());
        const double tPdf = Segundos(t1);
        informe.reset();
        const long pico = PicoMemoriaKb();
        if (picoPrimero == 0) picoPrimero = pico;
        picoUltimo = pico;
        const double desnudo = bench::PdfDesnudo(paginas, (carpeta / "desnudo.pdf").string());
        medidas.push_back({paginas, tConsulta + tPdf, desnudo});
        std::printf("%8d %8d %9.3fs %9.3fs %9.0f %12.1f %12.1f %11.3fs\n", tamano, paginas, tConsulta, tPdf,
                    paginas / tPdf, pico / 1024.0, (pico - memoriaInicial) / 1024.0, desnudo);
    }
    // The time goal for the pages each size laid out, against the time it took.
    for (const Medida& m : medidas) {
        char meta[96], aparte[160];
        std::snprintf(meta, sizeof meta, "%d páginas en < 2 s por 500", m.paginas);
        const double limite = 2.0 * m.paginas / 500;
        if (m.paginas >= 500) {
            std::snprintf(aparte, sizeof aparte, "PDF desnudo de las mismas páginas %.3f s", m.desnudo);
            bench::Meta(meta, m.segundos, limite, " s", 3, aparte);
        } else {
            std::snprintf(aparte, sizeof aparte,
                          "tardó %.3f s (PDF desnudo %.3f s); la meta se decide sobre 500 páginas o más",
                          m.segundos, m.desnudo);
            bench::Meta(meta, std::nullopt, limite, " s", 3, aparte);
        }
    }
    const double crece = (picoUltimo - picoPrimero) / 1024.0;
    if (medidas.size() >= 2 && !bench::TamanosParaCrecer(medidas.front().paginas, medidas.back().paginas))
        bench::Meta("memoria plana del menor al mayor stock", std::nullopt, 2.0, " MB", 1,
                    std::to_string(medidas.front().paginas) + " y " + std::to_string(medidas.back().paginas) +
                        " páginas: tamaños demasiado parecidos para mostrar crecimiento (hace falta 1,5x)");
    else if (medidas.size() >= 2)
        bench::Meta("memoria plana del menor al mayor stock", crece, 2.0, " MB", 1,
                    std::to_string(medidas.front().paginas) + " → " + std::to_string(medidas.back().paginas) +
                        " páginas");
    else
        bench::Meta("memoria plana del menor al mayor stock", std::nullopt, 2.0, " MB", 1,
                    "hace falta medir dos stocks o más");

    // The smallest stock held whole (as the preview needs it), for comparison; last, since its peak
    // stays.
    c.Execute("DELETE FROM Stock_Balas WHERE Id >= ?", {29635200000.0 + tamanos.front()});
    auto informe = informes.StockBalas();
    auto t2 = std::chrono::steady_clock::now();
    const informes::Documento& doc = informe->Ejecutar();
    const double tMaquetar = Segundos(t2);
    auto t3 = std::chrono::steady_clock::now();
    informes::ExportarPdf(doc, pdf.string());
    std::printf(
        "documento entero de %d páginas: maquetar %.3f s, escribir PDF %.3f s, memoria pico %.1f MB\n",
        doc.Paginas(), tMaquetar, Segundos(t3), PicoMemoriaKb() / 1024.0);
    informe.reset();
    c.Close();
    fs::remove_all(carpeta);
    return bench::CodigoSalida();
}
