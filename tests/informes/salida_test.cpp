// The renderers: a report written to PDF (read back with pdftotext and pdfinfo), printed to a
// PDF-file printer with copies, and painted as a picture; failures are reported, never hidden.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include <gtest/gtest.h>
#include <QPrinter>

#include "Comun.h"
#include "comun/Pdf.h"
#include "informes/Informe.h"
#include "informes/Medidas.h"
#include "informes/Salida.h"
#include "vb/ErrorVB.h"
#include "vb/Ficheros.h"

using namespace informes;
namespace fs = std::filesystem;

namespace {

using comun::PaginasPdf;
using comun::SalidaDe;
using comun::TextoPdf;

class Temporal {
public:
    Temporal() : dir_(fs::temp_directory_path() / ("informes-" + std::to_string(::getpid()))) {
        fs::create_directories(dir_);
    }
    ~Temporal() { fs::remove_all(dir_); }
    fs::path operator/(const std::string& n) const { return dir_ / n; }

private:
    fs::path dir_;
};

// A listing of `filas` rows (24 to an A4 page), titled and numbered "Pág. n / total".
class Listado : public Informe {
public:
    explicit Listado(int filas, bool apaisado = false) : filas_(filas), apaisado_(apaisado) {
        DocumentName = "Stock de Balas";
        PageHeader.Height = 1500;
        auto* t = PageHeader.Agregar<Etiqueta>("lblNombreInforme", 0, 0, 8000, 400);
        t->Caption = "Stock de Balas Ñandú";
        t->Font = Fuente{"Times New Roman", 16, true};
        barCodigo = PageHeader.Agregar<CodigoBarras>("barCodigoSeguridad", 0, 600, 4000, 600);
        barVacio = PageHeader.Agregar<CodigoBarras>("barNumeroDocumento", 5000, 600, 4000, 600);
        Detail.Height = 400;
        Detail.AccionPorDefecto = Accion::SiguienteRegistro;
        txtNumeroBala = Detail.Agregar<Campo>("txtNumeroBala", 0, 50, 3000, 300);
        txtNumeroBala->Font.familia = "Courier New";
        PageFooter.Height = 500;
        txtPie = PageFooter.Agregar<Campo>("txtPie", 0, 100, 4000, 300);
        PageHeader.BeforePrint = [this] { barCodigo->Text = "12345" + pruebas::DosDigitos(PaginaActual()); };
        Detail.Format = [this] {
            if (fila_ >= filas_) return;
            txtNumeroBala->Text = "0781" + std::to_string(10000 + ++fila_);
            Detail.PedirOtraPasada();
        };
        PageFooter.Format = [this] {
            txtPie->Text = "Pág. " + std::to_string(PaginaActual()) + " / " + std::to_string(TotalPaginas());
        };
    }
    void ActiveReport_ReportStart() override {
        fila_ = 0;
        if (apaisado_) PageSettings.Orientation = Orientacion::Horizontal;
    }
    CodigoBarras *barCodigo, *barVacio;
    Campo *txtNumeroBala, *txtPie;

private:
    int filas_, fila_ = 0;
    bool apaisado_;
};

TEST(Pdf, ElFicheroTieneLasPaginasYLosTextosDelInforme) {
    Temporal tmp;
    Listado inf(60);
    const auto pdf = tmp / "listado.pdf";
    EXPECT_EQ(ExportarPdf(inf, pdf.string()), 3);
    ASSERT_EQ(PaginasPdf(pdf), 3);  // (16838 - 2880 - 500 - 1500) / 400 = 29 rows to a page
    const std::string p1 = TextoPdf(pdf, 1), p3 = TextoPdf(pdf, 3);
    EXPECT_NE(p1.find("Stock de Balas Ñandú"), std::string::npos) << p1;
    EXPECT_NE(p1.find("Pág. 1 / 3"), std::string::npos) << p1;
    EXPECT_NE(p1.find("078110001"), std::string::npos);
    EXPECT_NE(p3.find("078110060"), std::string::npos);
    EXPECT_NE(p3.find("Pág. 3 / 3"), std::string::npos);
    EXPECT_EQ(p1.find("078110060"), std::string::npos);
    const std::string info = SalidaDe("pdfinfo '" + pdf.string() + "'");
    EXPECT_NE(info.find("Stock de Balas"), std::string::npos) << info;  // document title
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
    const std::string fuentes = SalidaDe("pdffonts '" + pdf.string() + "'");
    EXPECT_NE(fuentes.find("LiberationSerif-Bold"), std::string::npos) << fuentes;
    EXPECT_NE(fuentes.find("LiberationMono"), std::string::npos) << fuentes;
}

TEST(PorPaginas, EntregaLasMismasPaginasQueElDocumentoEnteroSinGuardarlas) {
    Listado inf(60);
    Documento juntas;
    juntas.nombre = inf.DocumentName;
    std::vector<std::pair<int, int>> numeros;
    const int hechas = inf.EjecutarPorPaginas(
        [&](const Pagina& p, int pagina, int total) {
            EXPECT_EQ(inf.Resultado().Paginas(), 0);  // nothing held beside the page handed over
            juntas.paginas.push_back(p);
            numeros.emplace_back(pagina, total);
        },
        [] { ADD_FAILURE() << "el total no cambia en este informe"; });
    EXPECT_EQ(hechas, 3);
    EXPECT_EQ(numeros, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(Volcar(juntas), Volcar(inf.Ejecutar()));
}

// A report whose closing band shows only once the total is known, and then needs one more page.
class CierreEnLaPasadaFinal : public Listado {
public:
    CierreEnLaPasadaFinal() : Listado(29) {
        ReportFooter.Height = 3000;
        ReportFooter.Agregar<Etiqueta>("lblCierre", 0, 0, 4000, 300)->Caption = "Fin del listado";
        ReportFooter.Format = [this] { ReportFooter.Visible = PasadaFinal(); };
    }
};

TEST(PorPaginas, SiElTotalCambiaEnLaPasadaFinalElFicheroEmpiezaDeNuevo) {
    Temporal tmp;
    CierreEnLaPasadaFinal inf;
    int reinicios = 0;
    std::vector<int> totales;
    inf.EjecutarPorPaginas([&](const Pagina&, int, int total) { totales.push_back(total); },
                           [&] {
                               ++reinicios;
                               totales.clear();
                           });
    EXPECT_EQ(reinicios, 1);
    EXPECT_EQ(totales, (std::vector<int>{2, 2}));

    const auto pdf = tmp / "cierre.pdf";
    ExportarPdf(inf, pdf.string());
    ASSERT_EQ(PaginasPdf(pdf), 2);
    EXPECT_NE(TextoPdf(pdf, 2).find("Pág. 2 / 2"), std::string::npos);
    EXPECT_NE(TextoPdf(pdf, 2).find("Fin del listado"), std::string::npos);
}

// A report that fails while the file is being written.
class FallaEnLaFila : public Listado {
public:
    explicit FallaEnLaFila(int fila) : Listado(60) {
        auto formato = Detail.Format;
        Detail.Format = [this, formato, fila] {
            if (++vistas_ == fila && PasadaFinal()) throw vb::ErrorVB(5, "prueba", "fallo a mitad");
            formato();
        };
    }
    void ActiveReport_ReportStart() override {
        Listado::ActiveReport_ReportStart();
        vistas_ = 0;
    }

private:
    int vistas_ = 0;
};

TEST(PorPaginas, UnInformeQueFallaAMitadNoDejaFicheroNiTocaElAnterior) {
    Temporal tmp;
    const auto pdf = tmp / "listado.pdf";
    std::ofstream(pdf) << "el listado de ayer";
    FallaEnLaFila inf(45);  // on the second page
    EXPECT_THROW(ExportarPdf(inf, pdf.string()), vb::ErrorVB);
    std::ifstream f(pdf);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "el listado de ayer");
    int ficheros = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(pdf.parent_path())) ++ficheros;
    EXPECT_EQ(ficheros, 1);

    OpcionesImpresion o;
    o.archivoPdf = (tmp / "impreso.pdf").string();
    EXPECT_THROW(Imprimir(inf, o), vb::ErrorVB);
}

// The listing noting, at each page's end of every pass (the counting one too), how many text widths
// the engine keeps.
class ListadoMedido : public Listado {
public:
    using Listado::Listado;
    void ActiveReport_PageEnd() override {
        ++finales;
        maximoAnchos = std::max(maximoAnchos, AnchosGuardados());
    }
    int finales = 0;
    std::size_t maximoAnchos = 0;
};

TEST(PorPaginas, LoQueElMotorGuardaNoCreceConLasPaginas) {
    // Every row prints a text of its own, so a cache that kept them would grow with the pages.
    struct Caso {
        int filas, paginas;
    };
    const std::vector<Caso> casos{{29, 1}, {290, 10}, {2900, 100}};
    std::size_t unaPagina = 0;
    for (const auto& c : casos) {
        ListadoMedido inf(c.filas);
        int entregadas = 0;
        EXPECT_EQ(inf.EjecutarPorPaginas(
                      [&](const Pagina&, int, int) {
                          ++entregadas;
                          EXPECT_EQ(inf.Resultado().Paginas(), 0);
                      },
                      {}),
                  c.paginas);
        EXPECT_EQ(entregadas, c.paginas);
        EXPECT_EQ(inf.finales, 2 * c.paginas) << c.filas;  // the counting pass and the final one
        // What the engine keeps is what the page being laid out uses, however many came before.
        if (unaPagina == 0) unaPagina = inf.maximoAnchos;
        EXPECT_GE(inf.maximoAnchos, 29u) << c.filas;
        EXPECT_LE(inf.maximoAnchos, unaPagina + 2) << c.filas;
        EXPECT_EQ(AnchosGuardados(), 0u) << c.filas;
    }
}

TEST(PorPaginas, LaImpresoraRecibeSoloLasPaginasPedidas) {
    Temporal tmp;
    Listado inf(60);
    OpcionesImpresion o;
    o.archivoPdf = (tmp / "paginas.pdf").string();
    o.desde = 2;
    o.hasta = 3;
    Imprimir(inf, o);
    ASSERT_EQ(PaginasPdf(o.archivoPdf), 2);
    EXPECT_NE(TextoPdf(o.archivoPdf, 1).find("Pág. 2 / 3"), std::string::npos);
    EXPECT_NE(TextoPdf(o.archivoPdf, 2).find("Pág. 3 / 3"), std::string::npos);
    o.desde = 5;
    o.hasta = 0;
    EXPECT_THROW(Imprimir(inf, o), vb::ErrorVB);
}

TEST(Pdf, UnInformeApaisadoSaleEnPaginasApaisadas) {
    Temporal tmp;
    Listado inf(3, true);
    const auto pdf = tmp / "apaisado.pdf";
    ExportarPdf(inf, pdf.string());
    std::smatch m;
    std::string info = SalidaDe("pdfinfo '" + pdf.string() + "'");
    ASSERT_TRUE(std::regex_search(info, m, std::regex("Page size:\\s+([0-9.]+) x ([0-9.]+)"))) << info;
    EXPECT_NEAR(std::stod(m[1]), 841.89, 1);
    EXPECT_NEAR(std::stod(m[2]), 595.28, 1);
}

TEST(Pdf, UnFicheroQueNoSePuedeEscribirDaError) {
    Listado inf(3);
    EXPECT_THROW(ExportarPdf(inf, "/no/existe/carpeta/listado.pdf"), vb::ErrorVB);
}

// Why a PDF could not be written is told in the program's words, never in the system's English, and
// the failure leaves neither the file half written nor its temporary, nor touches the one that was
// there. A full disk is the temporary the export writes into pointing at /dev/full.
TEST(Pdf, ElMotivoDeUnFicheroQueNoSeEscribeSeDiceEnCastellano) {
    Temporal tmp;
    const auto pdf = tmp / "listado.pdf";
    struct Caso {
        const char* nombre;
        std::string archivo;
        std::function<void()> preparar;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"disco lleno", pdf.string(),
         [&] {
             std::ofstream(pdf) << "el listado de ayer";
             fs::create_symlink("/dev/full", vb::RutaTemporal(pdf));
         },
         "No se pudo terminar el fichero PDF \"" + pdf.string() +
             "\": el disco está lleno. Libere espacio en ese disco o guárdelo en otro."},
        {"carpeta que no existe", (tmp / "no-existe" / "listado.pdf").string(), [] {},
         "No se puede escribir el fichero PDF \"" + (tmp / "no-existe" / "listado.pdf").string() +
             "\": no existe. Elija una carpeta que exista."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (int filas : {3, 300}) {  // the trailer alone, and pages written while the report runs
            c.preparar();
            Listado inf(filas);
            try {
                ExportarPdf(inf, c.archivo);
                ADD_FAILURE() << "exported";
            } catch (const vb::ErrorVB& e) {
                EXPECT_EQ(e.descripcion, c.mensaje);
                EXPECT_EQ(e.descripcion.find("space"), std::string::npos);
                // A file error, which the program tells plainly rather than as its own failure.
                EXPECT_TRUE(vb::EsErrorDeFichero(e.numero)) << e.numero;
            }
        }
    }
    std::ifstream f(pdf);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "el listado de ayer");
    std::vector<std::string> ficheros;
    for (const auto& e : fs::directory_iterator(pdf.parent_path())) ficheros.push_back(e.path().filename());
    EXPECT_EQ(ficheros, std::vector<std::string>{"listado.pdf"});
}

TEST(Impresora, LasCopiasIntercaladasSalenEnOrdenEnUnaImpresoraDeFichero) {
    // A PDF-file printer makes no copies itself: they are painted, from the document held whole or
    // from the report laid out a page at a time.
    Temporal tmp;
    Listado inf(60);
    const std::vector<std::pair<std::string, std::function<void(const OpcionesImpresion&)>>> formas{
        {"documento", [&](const OpcionesImpresion& o) { Imprimir(inf.Ejecutar(), o); }},
        {"por páginas", [&](const OpcionesImpresion& o) { Imprimir(inf, o); }},
    };
    for (const auto& [forma, imprimir] : formas) {
        OpcionesImpresion o;
        o.archivoPdf = (tmp / "copias.pdf").string();
        o.copias = 2;
        o.intercalar = true;
        imprimir(o);
        ASSERT_EQ(PaginasPdf(o.archivoPdf), 6) << forma;
        EXPECT_NE(TextoPdf(o.archivoPdf, 3).find("Pág. 3 / 3"), std::string::npos) << forma;
        EXPECT_NE(TextoPdf(o.archivoPdf, 4).find("Pág. 1 / 3"), std::string::npos) << forma;

        o.archivoPdf = (tmp / "sin-intercalar.pdf").string();
        o.intercalar = false;
        o.desde = 2;
        o.hasta = 3;
        imprimir(o);
        ASSERT_EQ(PaginasPdf(o.archivoPdf), 4) << forma;
        EXPECT_NE(TextoPdf(o.archivoPdf, 2).find("Pág. 2 / 3"), std::string::npos) << forma;
        EXPECT_NE(TextoPdf(o.archivoPdf, 3).find("Pág. 3 / 3"), std::string::npos) << forma;
    }
    EXPECT_EQ(inf.Resultado().Paginas(), 0);  // the last run kept no page
}

TEST(Impresora, PeticionesImposiblesDanError) {
    Listado inf(3);
    const Documento& doc = inf.Ejecutar();
    OpcionesImpresion o;
    o.impresora = "Impresora que no existe";
    EXPECT_THROW(Imprimir(doc, o), vb::ErrorVB);
    o = OpcionesImpresion{};
    o.archivoPdf = "/tmp/no-se-usa.pdf";
    o.copias = 0;
    EXPECT_THROW(Imprimir(doc, o), vb::ErrorVB);
    o.copias = 1;
    o.desde = 5;
    EXPECT_THROW(Imprimir(doc, o), vb::ErrorVB);
    EXPECT_THROW(Imprimir(Documento{}, OpcionesImpresion{}), vb::ErrorVB);
}

TEST(Pintar, LasBarrasSeVenYUnCodigoVacioDejaElHuecoEnBlanco) {
    Listado inf(3);
    const Documento& doc = inf.Ejecutar();
    QImage img = ImagenPagina(doc, 0, 144);  // 1 pixel = 10 twips
    auto oscuros = [&](double x0, double y0, double ancho, double alto) {
        int n = 0;
        for (int y = static_cast<int>(y0 / 10); y < static_cast<int>((y0 + alto) / 10); ++y)
            for (int x = static_cast<int>(x0 / 10); x < static_cast<int>((x0 + ancho) / 10); ++x)
                if (qGray(img.pixel(x, y)) < 100) ++n;
        return n;
    };
    // Bars of the security code, at (1440, 1440 + 600) with the page margins.
    EXPECT_GT(oscuros(1440, 2040, 4000, 600), 2000);
    EXPECT_EQ(oscuros(6440, 2040, 4000, 600), 0);
    EXPECT_EQ(oscuros(0, 0, 1400, 1400), 0);
    EXPECT_THROW(ImagenPagina(doc, 7, 72), vb::ErrorVB);
}

}  // namespace
