// The bale-stock listing of a gin with 20 000 bales in stock, from its database: the report's
// queries, the two-pass layout and the PDF file. Prints pages per second and peak memory.
// Target: a 500-page listing written to PDF in under 2 seconds, its peak memory not growing with
// the pages.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <QGuiApplication>

#include "Informes/Informes.h"
#include "ado/ado.h"
#include "bd/CrearBD.h"
#include "informes/Salida.h"

#include "BaseMedida.h"
#include "Medidas.h"

using bench::PicoMemoriaKb;
using bench::Segundos;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int balas = argc > 1 ? std::atoi(argv[1]) : 20000;

    namespace fs = std::filesystem;
    const fs::path fichero = bench::NuevaBaseMedida("stock");
    const fs::path carpeta = fichero.parent_path();

    ado::Connection c;
    c.Open(fichero.string());
    c.Execute(
        "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '06', Codigo_Ine_Municipio = '083', "
        "Codigo_Provincia_Empresa = '06', Codigo_Ine_Municipio_Empresa = '015'");
    c.BeginTrans();
    for (int i = 0; i < balas; ++i) {
        const std::string n = std::to_string(10000 + i % 90000);
        c.Execute(
            "INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada) VALUES (?, ?, 0, "
            "?, "
            "?, ?)",
            {29635200000.0 + i, "07" + std::to_string(1 + i % 9) + n, i % 7 == 0 ? "G" : "F",
             i % 3 == 0 ? "C" : "P", 220.0 + i % 50});
    }
    c.CommitTrans();
    const long memoriaInicial = PicoMemoriaKb();

    vexarep::Informes informes;
    informes.Conexion(c);
    const fs::path pdf = carpeta / "stock.pdf";

    // As the program exports it: laid out and written a page at a time. Its peak comes first, while
    // the process has held no whole document yet.
    auto t0 = std::chrono::steady_clock::now();
    auto informe = informes.StockBalas();
    const double tConsulta = Segundos(t0);
    auto t1 = std::chrono::steady_clock::now();
    informes::ExportarPdf(*informe, pdf.string());
    const double tPorPaginas = Segundos(t1);
    const double total = Segundos(t0);
    const long memoriaPorPaginas = PicoMemoriaKb();

    // The same report held whole (as the preview needs it), for comparison.
    auto t2 = std::chrono::steady_clock::now();
    const informes::Documento& doc = informe->Ejecutar();
    const double tMaquetar = Segundos(t2);
    auto t3 = std::chrono::steady_clock::now();
    informes::ExportarPdf(doc, pdf.string());
    const double tPdf = Segundos(t3);

    std::printf("balas: %d  páginas: %d\n", balas, doc.Paginas());
    std::printf("consultas:                       %.3f s\n", tConsulta);
    std::printf("PDF página a página (2 pasadas): %.3f s  (%.0f páginas/s)  %.1f MB\n", tPorPaginas,
                doc.Paginas() / tPorPaginas, fs::file_size(pdf) / 1e6);
    std::printf("total:                           %.3f s  objetivo 500 páginas < 2 s: %s\n", total,
                total * 500.0 / doc.Paginas() < 2 ? "sí" : "NO");
    std::printf("memoria pico página a página:    %.1f MB (antes del informe %.1f MB)\n",
                memoriaPorPaginas / 1024.0, memoriaInicial / 1024.0);
    std::printf("documento entero: maquetar %.3f s, escribir PDF %.3f s, memoria pico %.1f MB\n", tMaquetar,
                tPdf, PicoMemoriaKb() / 1024.0);
    informe.reset();
    c.Close();
    fs::remove_all(carpeta);
    return 0;
}
