// The row loop of the listings: a design that walks its own rows, a column-caption header repeated
// on every page that carries rows, page totals, and the page counters of the official barcodes.
#include <gtest/gtest.h>

#include "Comun.h"
#include "informes/Informe.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

using namespace informes;
using pruebas::DosDigitos;

namespace {

// Paper 12000 x 6000, page header 1000, page footer 500 (the body ends at 5500), caption header
// 500, rows of 400: ten rows on a page.
class Listado : public Informe {
public:
    // Every handler installed here captures this, so the object must stay where it was built: a
    // copied or moved Listado would carry handlers still acting on the first one.
    Listado(int filas, bool limpiarBandera) : limpiarBandera_(limpiarBandera) {
        DocumentName = "Listado de prueba";
        pruebas::PapelDePrueba(*this);
        // Row i is named B followed by 10000 + i, so 25 rows run from B10001 to B10025 and each
        // text tells its place in the listing.
        for (int i = 1; i <= filas; ++i) filas_.push_back("B" + std::to_string(10000 + i));

        PageHeader.Height = 1000;
        lblTitulo = PageHeader.Agregar<Etiqueta>("lblTitulo", 0, 0, 6000, 300);
        lblTitulo->Caption = "Listado de prueba";
        txtFechaCabecera = PageHeader.Agregar<Campo>("txtFechaCabecera", 8000, 0, 2000, 300);

        auto g = AgregarGrupo("grhCabecera", "grfCabecera");
        grhCabecera = g.Cabecera;
        grfCabecera = g.Pie;
        grhCabecera->Height = 500;
        grhCabecera->RepetirEnPagina = true;
        grhCabecera->Agregar<Etiqueta>("lblNumero", 0, 100, 2000, 300)->Caption = "Nº DE BALA";
        grfCabecera->Height = 500;
        txtTotal = grfCabecera->Agregar<Campo>("txtTotal", 0, 100, 3000, 300);

        Detail.Height = 400;
        Detail.AccionPorDefecto = Accion::SiguienteRegistro;
        txtNumero = Detail.Agregar<Campo>("txtNumero", 0, 50, 2000, 300);

        PageFooter.Height = 500;
        txtPie = PageFooter.Agregar<Campo>("txtPie", 0, 100, 3000, 300);
        // No handler writes these two counters; their text comes from Resumen. On the second page
        // of three they read 2 and 3, beside the txtPie that PageFooter_Format composes itself.
        PageFooter.Agregar<Campo>("txtNumeroPagina", 6000, 100, 500, 300)->Resumen =
            ResumenCampo::NumeroPagina;
        PageFooter.Agregar<Campo>("txtPaginasTotales", 7000, 100, 500, 300)->Resumen =
            ResumenCampo::TotalPaginas;

        PageHeader.Format = [this] { PageHeader_Format(); };
        PageHeader.BeforePrint = [this] { Anotar("PageHeader_BeforePrint"); };
        grhCabecera->Format = [this] { grhCabecera_Format(); };
        Detail.Format = [this] { Detail_Format(); };
        Detail.AfterPrint = [this] { Detail_AfterPrint(); };
        grfCabecera->Format = [this] { grfCabecera_Format(); };
        PageFooter.Format = [this] { PageFooter_Format(); };
    }

    // Puts the row cursor and the count back to zero so that the same object can run again from
    // its first row. Clearing eventos leaves in the log just what happened since the latest start.
    void ActiveReport_ReportStart() override {
        eventos.clear();
        Anotar("ReportStart");
        pos_ = 0;
        impresas_ = 0;
    }
    void ActiveReport_PageStart() override { Anotar("PageStart"); }
    void ActiveReport_PageEnd() override { Anotar("PageEnd"); }
    // With ensuciarAlTerminar set, changes a caption, a section's visibility and the paper's
    // orientation once the rows are done, none of which ReportStart puts back.
    void ActiveReport_ReportEnd() override {
        Anotar("ReportEnd");
        if (ensuciarAlTerminar) {
            lblTitulo->Caption = "Cambiado";
            grhCabecera->Visible = false;
            PageSettings.Orientation = Orientacion::Horizontal;
        }
    }

    void PageHeader_Format() {
        Anotar("PageHeader_Format");
        txtFechaCabecera->Text = vb::Format(vb::Now(), "dd/mm/yyyy");
    }
    // Raises the flag again while rows remain, because Detail_AfterPrint may have lowered it at
    // the end of an earlier run. Once the rows are used up it leaves the flag alone.
    void grhCabecera_Format() {
        if (pos_ < filas_.size()) grhCabecera->RepetirEnPagina = true;
    }
    // Takes one row a call and asks for another pass even after the last one. The end is therefore
    // found by a further call, which sees pos_ at the size and returns without asking; that call
    // must add no Detail band, as the band counts below check.
    void Detail_Format() {
        if (pos_ >= filas_.size()) return;
        txtNumero->Text = filas_[pos_++];
        ++impresas_;
        Detail.PedirOtraPasada();
    }
    // Detail_Format has already moved pos_ past the row being printed, so pos_ equals the size
    // exactly when the last row has gone out. From there on the captions need not be repeated.
    void Detail_AfterPrint() {
        if (limpiarBandera_ && pos_ >= filas_.size()) grhCabecera->RepetirEnPagina = false;
    }
    void grfCabecera_Format() { txtTotal->Text = "Total: " + std::to_string(impresas_); }
    void PageFooter_Format() {
        Anotar("PageFooter_Format");
        txtPie->Text = "Pág. " + std::to_string(PaginaActual()) + " / " + std::to_string(TotalPaginas());
    }

    // One entry an event, its name and the page current at that moment, such as "PageStart 2";
    // ReportStart is logged with page 0, before the first page opens.
    std::vector<std::string> eventos;
    bool ensuciarAlTerminar = false;
    Seccion *grhCabecera, *grfCabecera;
    Etiqueta* lblTitulo;
    Campo *txtFechaCabecera, *txtTotal, *txtNumero, *txtPie;

protected:
    void Anotar(const std::string& e) { eventos.push_back(e + " " + std::to_string(PaginaActual())); }

private:
    bool limpiarBandera_;
    std::vector<std::string> filas_;
    // Index of the next row to print, from 0 to filas_.size(); at the size no row is left. It
    // advances together with impresas_, and both must be reset together.
    std::size_t pos_ = 0;
    int impresas_ = 0;
};

// Both ends are included: Esperadas(11, 20) gives the ten texts B10011 to B10020, the rows of a
// full second page.
std::vector<std::string> Esperadas(int desde, int hasta) {
    std::vector<std::string> r;
    for (int i = desde; i <= hasta; ++i) r.push_back("B" + std::to_string(10000 + i));
    return r;
}

// At ten rows a page, 25 rows split 10, 10 and 5. The last page's body reaches 1000 + 500 + 5 x
// 400 = 3500, so the group footer of 500 fits below it.
TEST(Listado, LasFilasLlenanPaginasConCabeceraRepetidaYTotalDePaginas) {
    Listado inf(25, true);
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 3);
    std::vector<std::string> pagina1{"PageHeader", "grhCabecera"};
    pagina1.insert(pagina1.end(), 10, "Detail");
    pagina1.push_back("PageFooter");
    EXPECT_EQ(doc.Bandas(0), pagina1);
    EXPECT_EQ(doc.Bandas(1), pagina1);
    std::vector<std::string> pagina3{"PageHeader", "grhCabecera"};
    pagina3.insert(pagina3.end(), 5, "Detail");
    pagina3.push_back("grfCabecera");
    pagina3.push_back("PageFooter");
    EXPECT_EQ(doc.Bandas(2), pagina3);

    EXPECT_EQ(doc.TextosDe("txtNumero"), Esperadas(1, 25));
    EXPECT_EQ(doc.TextosDe(1, "txtNumero"), Esperadas(11, 20));
    EXPECT_EQ(doc.TextosDe("txtTotal"), std::vector<std::string>{"Total: 25"});
    for (int p = 0; p < 3; ++p) {
        const std::string n = std::to_string(p + 1);
        EXPECT_EQ(doc.TextosDe(p, "txtPie"), std::vector<std::string>{"Pág. " + n + " / 3"});
        EXPECT_EQ(doc.TextosDe(p, "txtNumeroPagina"), std::vector<std::string>{n});
        EXPECT_EQ(doc.TextosDe(p, "txtPaginasTotales"), std::vector<std::string>{"3"});
        // The header formats vb::Now(), so this holds only while the clock it reads stands at
        // 15/10/2017.
        EXPECT_EQ(doc.TextosDe(p, "txtFechaCabecera"), std::vector<std::string>{"15/10/2017"});
        EXPECT_EQ(doc.TextosDe(p, "lblNumero"), std::vector<std::string>{"Nº DE BALA"});
    }
    // Bands stack from the top margin; nothing of the body crosses into the page footer.
    const auto& bandas = doc.paginas[0].bandas;
    EXPECT_DOUBLE_EQ(bandas[1].caja.y, 1000);
    EXPECT_DOUBLE_EQ(bandas[2].caja.y, 1500);
    // The tenth row starts at 1500 + 9 x 400 = 5100 and ends at 5500, exactly where the page
    // footer begins.
    EXPECT_DOUBLE_EQ(bandas[11].caja.y, 5100);
    EXPECT_DOUBLE_EQ(bandas[12].caja.y, 5500);
}

// Twenty rows fill two pages exactly; the group footer goes alone to a third page, where the
// column captions must not appear, whether or not the design clears the header's flag.
class PaginaFinal : public ::testing::TestWithParam<bool> {};

// The parameter becomes limpiarBandera. With false the design leaves the flag raised, so the
// engine alone has to hold the captions back from the page without rows.
TEST_P(PaginaFinal, LaCabeceraNoSeRepiteEnUnaPaginaQueSoloSigueALaUltimaFila) {
    Listado inf(20, GetParam());
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 3);
    EXPECT_EQ(doc.ContarBandas(1, "grhCabecera"), 1);
    EXPECT_EQ(doc.ContarBandas(1, "Detail"), 10);
    EXPECT_EQ(doc.Bandas(2), (std::vector<std::string>{"PageHeader", "grfCabecera", "PageFooter"}));
    EXPECT_TRUE(doc.TextosDe(2, "lblNumero").empty());
    EXPECT_EQ(doc.TextosDe(2, "txtPie"), std::vector<std::string>{"Pág. 3 / 3"});
}

INSTANTIATE_TEST_SUITE_P(ConYSinBandera, PaginaFinal, ::testing::Values(true, false));

// The first Detail_Format call already finds no row, so no Detail band appears, yet the captions
// and the total of 0 are still printed.
TEST(Listado, SinFilasImprimeCabecerasYPieSinDetalle) {
    Listado inf(0, true);
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.Bandas(0),
              (std::vector<std::string>{"PageHeader", "grhCabecera", "grfCabecera", "PageFooter"}));
    EXPECT_EQ(doc.TextosDe("txtTotal"), std::vector<std::string>{"Total: 0"});
    EXPECT_EQ(doc.TextosDe("txtPie"), std::vector<std::string>{"Pág. 1 / 1"});
}

// Oficial relies on this order: its header's BeforePrint reads a count that the footer's Format
// raises, so a footer formatted too early would change the barcode of its own page.
TEST(Listado, LaCabeceraDeCadaPaginaSeImprimeAntesDeFormatearSuPie) {
    Listado inf(15, true);
    inf.Ejecutar();
    std::vector<std::string> pagina;
    for (const auto& e : inf.eventos)
        if (e.rfind("Detail", 0) != 0) pagina.push_back(e);
    EXPECT_EQ(pagina, (std::vector<std::string>{
                          "ReportStart 0", "PageStart 1", "PageHeader_Format 1", "PageHeader_BeforePrint 1",
                          "PageFooter_Format 1", "PageEnd 1", "PageStart 2", "PageHeader_Format 2",
                          "PageHeader_BeforePrint 2", "PageFooter_Format 2", "PageEnd 2", "ReportEnd 2"}));
}

TEST(Listado, DosEjecucionesDelMismoObjetoDanElMismoDocumento) {
    Listado inf(25, true);
    inf.ensuciarAlTerminar = true;  // what the events leave behind must not reach the next run
    const std::string primera = informes::Volcar(inf.Ejecutar());
    const std::string segunda = informes::Volcar(inf.Ejecutar());
    EXPECT_EQ(primera, segunda);
    // Two equal dumps could both carry the changes made at ReportEnd, so the caption and the paper
    // size are also checked against the values the constructor set.
    EXPECT_EQ(inf.Resultado().TextosDe(0, "lblTitulo"), std::vector<std::string>{"Listado de prueba"});
    EXPECT_DOUBLE_EQ(inf.Resultado().paginas[0].ancho, 12000);
    EXPECT_DOUBLE_EQ(inf.Resultado().paginas[0].alto, 6000);
}

// The official documents' security barcode: the code, the page counter and the count of page
// footers formatted before that page's header was printed.
class Oficial : public Listado {
public:
    // The handlers assigned here replace those of Listado, which has been constructed by then. The
    // header and footer Format ones call the base functions explicitly to keep the date, the page
    // text and the log entries.
    Oficial(int filas, std::string numero) : Listado(filas, true), numero_(std::move(numero)) {
        barNumeroDocumento = PageHeader.Agregar<CodigoBarras>("barNumeroDocumento", 6000, 300, 4000, 300);
        barCodigoSeguridad = PageHeader.Agregar<CodigoBarras>("barCodigoSeguridad", 6000, 650, 4000, 300);
        PageHeader.Format = [this] {
            PageHeader_Format();
            barNumeroDocumento->Text = numero_;
            barCodigoSeguridad->Text = codigo_;
        };
        // Overwrites the bare code set in Format with the counters as they stand. The page number
        // is used before it is raised, and pies_ lacks this page's footer: page 1 gets 0100, page
        // 2 gets 0201.
        PageHeader.BeforePrint = [this] {
            // From 100 formatted footers on, the suffix is a fixed 0000 and paginas_ no longer
            // advances.
            if (pies_ >= 100) {
                barCodigoSeguridad->Text = codigo_ + "0000";
            } else {
                barCodigoSeguridad->Text = codigo_ + DosDigitos(paginas_) + DosDigitos(pies_);
                ++paginas_;
            }
        };
        PageFooter.Format = [this] {
            PageFooter_Format();
            ++pies_;
        };
    }
    // The base call rewinds the rows; without resetting the two counters as well, another run
    // would continue the numbering of the previous one.
    void ActiveReport_ReportStart() override {
        Listado::ActiveReport_ReportStart();
        paginas_ = 1;
        pies_ = 0;
    }
    CodigoBarras *barNumeroDocumento, *barCodigoSeguridad;

private:
    std::string numero_, codigo_ = "12345";
    int paginas_ = 1, pies_ = 0;
};

TEST(Oficial, CadaPaginaLlevaSuCodigoDeSeguridadConLosContadores) {
    Oficial inf(25, "160705020123");
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 3);
    for (int p = 0; p < 3; ++p) {
        auto* seguridad = doc.Barra(p, "barCodigoSeguridad");
        ASSERT_NE(seguridad, nullptr);
        // With p counted from 0, the third page expects 12345, then 03, then 02: two footers were
        // formatted before its header was printed.
        EXPECT_EQ(seguridad->texto, "12345" + DosDigitos(p + 1) + DosDigitos(p));
        EXPECT_FALSE(seguridad->barras.empty());
        auto* numero = doc.Barra(p, "barNumeroDocumento");
        ASSERT_NE(numero, nullptr);
        EXPECT_EQ(numero->texto, "160705020123");
        // The bars must stay inside the control's box, from 6000 to 6000 + 4000; the 0.01 absorbs
        // rounding.
        for (const auto& b : numero->barras) {
            EXPECT_GE(b.x, 6000 - 0.01);
            EXPECT_LE(b.derecha(), 10000 + 0.01);
        }
    }
}

TEST(Oficial, UnCodigoDeBarrasVacioNoDibujaNada) {
    Oficial inf(3, "");
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento"), nullptr);
    ASSERT_NE(doc.Barra(0, "barCodigoSeguridad"), nullptr);
    EXPECT_EQ(doc.Barra(0, "barCodigoSeguridad")->texto, "123450100");
    // Looks through the page's elements as well, so that nothing at all is drawn in the name of
    // the empty barcode.
    for (const auto& e : doc.paginas[0].elementos) EXPECT_NE(OrigenDe(e).control, "barNumeroDocumento");
}

}  // namespace
