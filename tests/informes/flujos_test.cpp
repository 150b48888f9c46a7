// The band flows the designs rely on: passes that print nothing, keep a row or take several;
// a footer that restarts its group (grouping by reception centre); five columns filled across
// then down; a subreport in a group footer running over several pages.
#include <gtest/gtest.h>

#include "Comun.h"
#include "informes/Informe.h"
#include "vb/ErrorVB.h"

using namespace informes;

namespace {

// --- Detail passes ------------------------------------------------------------------------------

enum class Modo { UnaFila, SaltarImpares, DosPorBanda, MismaFilaDosVeces, SinMover };

// Each call of the Detail handler lays out one band, or none, from a counter that stands for rows
// 1 to 6. The mode decides how far the counter moves and which layout action is requested, so that
// the tests can compare the printed texts and band tops of each combination.
class Pasadas : public Informe {
public:
    explicit Pasadas(Modo modo) : modo_(modo) {
        pruebas::PapelDePrueba(*this);
        Detail.Height = 300;
        // This is what happens when the handler asks for nothing: the record is left without
        // printing a band. The closing call with fila_ at 7 therefore adds no empty Detail.
        Detail.AccionPorDefecto = Accion::SiguienteRegistro;
        txtA = Detail.Agregar<Campo>("txtA", 0, 0, 1000, 300);
        txtB = Detail.Agregar<Campo>("txtB", 2000, 0, 1000, 300);
        Detail.Format = [this] { Detail_Format(); };
    }
    // The same object goes through more than one pass. With fila_ left at 7 the next pass would
    // return at once from Detail_Format and print nothing.
    void ActiveReport_ReportStart() override {
        fila_ = 1;
        repetida_ = false;
    }
    void Detail_Format() {
        if (fila_ > 6) return;
        // Field texts last from one call to the next. Clearing txtB first keeps a second value of
        // an earlier band from showing again in a band that has only one.
        txtB->Text.clear();
        switch (modo_) {
            case Modo::UnaFila:
                txtA->Text = std::to_string(fila_++);
                Detail.PedirOtraPasada();
                break;
            case Modo::SaltarImpares:
                // Row 1 only moves the counter to 2; the next call prints 2 and moves it to 3. The
                // printed rows are 2, 4 and 6, and the skipped ones leave no gap on the page.
                if (fila_ % 2 == 1) {
                    ++fila_;
                    Detail.LayoutAction = 0;  // nothing printed, same record again
                    return;
                }
                txtA->Text = std::to_string(fila_++);
                Detail.PedirOtraPasada();
                break;
            case Modo::DosPorBanda:
                txtA->Text = std::to_string(fila_++);
                // The counter has already moved past the first row, so it is checked again before
                // a second one is taken: 1 with 2, 3 with 4, 5 with 6.
                if (fila_ <= 6) txtB->Text = std::to_string(fila_++);
                Detail.PedirOtraPasada();
                break;
            case Modo::MismaFilaDosVeces:
                txtA->Text = std::to_string(fila_);
                // The counter moves only on the second visit. Row 1 prints with repetida_ false,
                // prints again with it true, and only then does fila_ become 2, with the flag back
                // to false.
                if (repetida_) ++fila_;
                repetida_ = !repetida_;
                Detail.PedirOtraPasada();
                break;
            case Modo::SinMover:
                txtA->Text = std::to_string(fila_++);
                // Printing is requested alone, without the move down the page or to the next
                // record. The handler is called again for the same record and every band lands on
                // the same top.
                Detail.LayoutAction = Accion::Imprimir;
                break;
        }
    }
    Campo *txtA, *txtB;

private:
    Modo modo_;
    int fila_ = 1;
    bool repetida_ = false;
};

struct CasoPasadas {
    Modo modo;
    std::vector<std::string> a, b;
    std::vector<double> alturas;  // top of each Detail band
};

// The fixture carries no state of its own; each case builds its report from the mode in its
// parameter.
class PasadasDeDetalle : public ::testing::TestWithParam<CasoPasadas> {};

TEST_P(PasadasDeDetalle, ImprimenLoQuePideCadaPasada) {
    const auto& caso = GetParam();
    Pasadas inf(caso.modo);
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.TextosDe("txtA"), caso.a);
    EXPECT_EQ(doc.TextosDe("txtB"), caso.b);
    // The tops are read from the bands and not from the fields, so they show how far each band
    // moved the layout whatever it had printed.
    std::vector<double> alturas;
    for (const auto& b : doc.paginas[0].bandas)
        if (b.seccion == "Detail") alturas.push_back(b.caja.y);
    EXPECT_EQ(alturas, caso.alturas);
}

// Bands are 300 high, so n bands that move down have tops from 0 to (n - 1) x 300: twelve bands
// for the doubled rows end at 3300. SinMover keeps all six at 0. An empty second list means that
// txtB never has a text.
INSTANTIATE_TEST_SUITE_P(
    Modos, PasadasDeDetalle,
    ::testing::Values(
        CasoPasadas{Modo::UnaFila, {"1", "2", "3", "4", "5", "6"}, {}, {0, 300, 600, 900, 1200, 1500}},
        CasoPasadas{Modo::SaltarImpares, {"2", "4", "6"}, {}, {0, 300, 600}},
        CasoPasadas{Modo::DosPorBanda, {"1", "3", "5"}, {"2", "4", "6"}, {0, 300, 600}},
        CasoPasadas{Modo::MismaFilaDosVeces,
                    {"1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6"},
                    {},
                    {0, 300, 600, 900, 1200, 1500, 1800, 2100, 2400, 2700, 3000, 3300}},
        CasoPasadas{Modo::SinMover, {"1", "2", "3", "4", "5", "6"}, {}, {0, 0, 0, 0, 0, 0}}));

// A band that keeps asking for passes without printing anything must not hang the program.
TEST(PasadasDeDetalle, UnDisenoQueNuncaTerminaSeDetieneConUnError) {
    // The handler is replaced after construction, so fila_ never moves and no call can reach the
    // end of the rows. Only a limit in the engine can stop this run.
    Pasadas inf(Modo::UnaFila);
    inf.Detail.Format = [&inf] { inf.Detail.LayoutAction = 0; };
    EXPECT_THROW(inf.Ejecutar(), vb::ErrorVB);
}

// --- Footer request restarting its group: lines grouped by reception centre ---------------------

struct LineaEntrada {
    std::string centro, numero;
};

// The closing group (grhEmpresa/grfEmpresa) holds the centre group (grhCentro/grfCentro). The
// design walks the lines and the centres in step; on a centre change the Detail asks the centre
// footer to run again, and the footer lays out the next centre's first line itself.
class RegistroEntradas : public Informe {
public:
    // Both lists must follow the same order of centres, since centro_ only moves forward: a line
    // of a centre already passed would never be matched. The first group added is the outer one.
    RegistroEntradas(std::vector<LineaEntrada> lineas,
                     std::vector<std::pair<std::string, std::string>> centros)
        : lineas_(std::move(lineas)), centros_(std::move(centros)) {
        pruebas::PapelDePrueba(*this);
        PageHeader.Height = 1000;
        PageFooter.Height = 500;
        auto empresa = AgregarGrupo("grhEmpresa", "grfEmpresa");
        auto centro = AgregarGrupo("grhCentro", "grfCentro");
        grfCentro = centro.Pie;
        empresa.Cabecera->Height = 300;
        empresa.Pie->Height = 400;
        txtTotal = empresa.Pie->Agregar<Campo>("txtTotal", 0, 0, 2000, 300);
        centro.Cabecera->Height = 500;
        txtNomFac = centro.Cabecera->Agregar<Campo>("txtNomFac", 0, 100, 5000, 300);
        // The centre footer takes no room on the page. It is there for its handler and for
        // restarting the group, and it still counts among the printed bands.
        grfCentro->Height = 0;
        Detail.Height = 400;
        Detail.AccionPorDefecto = Accion::SiguienteRegistro;
        txtNumeroEntrega = Detail.Agregar<Campo>("txtNumeroEntrega", 0, 50, 2000, 300);

        centro.Cabecera->Format = [this] { grhCentro_Format(); };
        Detail.Format = [this] { Detail_Format(); };
        grfCentro->Format = [this] { grfCentro_Format(); };
    }
    void ActiveReport_ReportStart() override {
        linea_ = 0;
        centro_ = 0;
        lineasImpresas_ = 0;
    }
    // By the time the header runs for a new centre, Detail_Format has already moved centro_ on, so
    // the index points at the centre about to open. Past the last centre the text is left as it
    // was.
    void grhCentro_Format() {
        if (centro_ < centros_.size())
            txtNomFac->Text = centros_[centro_].first + "    " + centros_[centro_].second;
    }
    void Detail_Format() {
        if (linea_ >= lineas_.size() || centro_ >= centros_.size()) return;
        // On a change of centre no line is consumed: linea_ stays on the first line of the new
        // centre and the Detail asks for no print. centro_ moves on here, so that the footer finds
        // line and centre matching when it runs.
        if (centros_[centro_].first != lineas_[linea_].centro) {
            grfCentro->PedirOtraPasada();
            ++centro_;
            return;
        }
        txtNomFac->Text = centros_[centro_].first + "    " + centros_[centro_].second;
        // The line is taken and counted together, whether the call comes from the Detail or from
        // the footer, so none is printed twice or missing from the total.
        txtNumeroEntrega->Text = lineas_[linea_++].numero;
        ++lineasImpresas_;
        Detail.PedirOtraPasada();
    }
    void grfCentro_Format() {
        // After three lines of "00", linea_ is 3 and centro_ is 1, both on centre "01", so the
        // footer lays out 011001, which comes out under the new header. At the end of the lines
        // the index checks fail first and nothing is laid out.
        if (linea_ < lineas_.size() && centro_ < centros_.size() &&
            centros_[centro_].first == lineas_[linea_].centro)
            Detail_Format();
        // txtTotal belongs to the outer footer, which prints after the last centre footer. The
        // value is rewritten at each centre, and the last one written counts every line.
        txtTotal->Text = std::to_string(lineasImpresas_);
    }

    Seccion* grfCentro;
    Campo *txtTotal, *txtNomFac, *txtNumeroEntrega;

private:
    std::vector<LineaEntrada> lineas_;
    std::vector<std::pair<std::string, std::string>> centros_;
    std::size_t linea_ = 0, centro_ = 0;
    int lineasImpresas_ = 0;
};

// Numbers join the centre and 1000 + i, so Lineas("00", 3) gives 001001, 001002 and 001003. No two
// lines share a number, which lets a lost or repeated line show up.
std::vector<LineaEntrada> Lineas(const std::string& centro, int n) {
    std::vector<LineaEntrada> r;
    for (int i = 1; i <= n; ++i) r.push_back({centro, centro + std::to_string(1000 + i)});
    return r;
}

TEST(PieQueReiniciaGrupo, CadaCentroTieneSuCabeceraYCadaLineaSaleUnaVez) {
    auto lineas = Lineas("00", 3);
    auto otras = Lineas("01", 2);
    lineas.insert(lineas.end(), otras.begin(), otras.end());
    RegistroEntradas inf(lineas, {{"00", "FACTORIA"}, {"01", "CENTRO UNO"}});
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.Bandas(0), (std::vector<std::string>{"PageHeader", "grhEmpresa", "grhCentro", "Detail",
                                                       "Detail", "Detail", "grfCentro", "grhCentro", "Detail",
                                                       "Detail", "grfCentro", "grfEmpresa", "PageFooter"}));
    EXPECT_EQ(doc.TextosDe("txtNomFac"), (std::vector<std::string>{"00    FACTORIA", "01    CENTRO UNO"}));
    EXPECT_EQ(doc.TextosDe("txtNumeroEntrega"),
              (std::vector<std::string>{"001001", "001002", "001003", "011001", "011002"}));
    EXPECT_EQ(doc.TextosDe("txtTotal"), std::vector<std::string>{"5"});
}

TEST(PieQueReiniciaGrupo, LasLineasSiguenEnOrdenAlPasarDePagina) {
    auto lineas = Lineas("00", 12);
    auto otras = Lineas("01", 4);
    lineas.insert(lineas.end(), otras.begin(), otras.end());
    RegistroEntradas inf(lineas, {{"00", "FACTORIA"}, {"01", "CENTRO UNO"}});
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 2);
    std::vector<std::string> esperadas;
    for (const auto& l : lineas) esperadas.push_back(l.numero);
    EXPECT_EQ(doc.TextosDe("txtNumeroEntrega"), esperadas);
    // Nine rows end at 1800 + 9 x 400 = 5400; a tenth would end at 5800, inside the page footer.
    EXPECT_EQ(doc.ContarBandas(0, "Detail"), 9);  // 1000 + 300 + 500, then rows of 400 up to 5500
    // The centre header is not marked to repeat, so the three lines of "00" left for the second
    // page come without it, and each centre has one header in the whole document.
    EXPECT_EQ(doc.ContarBandas(0, "grhCentro") + doc.ContarBandas(1, "grhCentro"), 2);
    EXPECT_EQ(doc.TextosDe(1, "txtNomFac"), std::vector<std::string>{"01    CENTRO UNO"});
}

// --- Five columns across then down ----------------------------------------------------------------

class HojaLote : public Informe {
public:
    // The paper height is assigned after PapelDePrueba, so it stands whatever the helper sets.
    // Together with the number of columns it decides how many numbers fit on a page.
    HojaLote(int balas, DireccionColumnas direccion, int columnas, double altoPapel) {
        pruebas::PapelDePrueba(*this);
        PageSettings.PaperHeight = altoPapel;
        for (int i = 1; i <= balas; ++i) balas_.push_back("071" + std::to_string(10000 + i));
        PageHeader.Height = 1000;
        PageFooter.Height = 500;
        auto lote = AgregarGrupo("grhCabeceraLote", "grfCabeceraLote");
        lote.Cabecera->Height = 500;
        auto balas_g = AgregarGrupo("grhCabeceraBalas", "grfCabeceraBalas");
        grhCabeceraBalas = balas_g.Cabecera;
        grhCabeceraBalas->Height = 400;
        grhCabeceraBalas->RepetirEnPagina = true;
        // The titles use the same step as the Detail columns: with five columns it is 12000 / 5 =
        // 2400, so they stand at 100, 2500, 4900, 7300 and 9700, just above the numbers.
        for (int c = 0; c < columnas; ++c)
            grhCabeceraBalas
                ->Agregar<Etiqueta>("lblBala" + std::to_string(c), 100 + 12000.0 / columnas * c, 50, 1500,
                                    300)
                ->Caption = "BALA Nº";
        Detail.Height = 400;
        Detail.ColumnCount = columnas;
        Detail.ColumnDirection = direccion;
        Detail.AccionPorDefecto = Accion::SiguienteRegistro;
        txtNumeroBala = Detail.Agregar<Campo>("txtNumeroBala", 100, 50, 1800, 300);
        Detail.Format = [this] { Detail_Format(); };
    }
    void ActiveReport_ReportStart() override { pos_ = 0; }
    void Detail_Format() {
        // Once the numbers run out the titles stop repeating, so a page begun later just for the
        // group footers would not open with them. Nothing is requested, and the default action
        // ends the record without a band.
        if (pos_ >= balas_.size()) {
            grhCabeceraBalas->RepetirEnPagina = false;
            return;
        }
        txtNumeroBala->Text = balas_[pos_++];
        Detail.PedirOtraPasada();
    }
    Seccion* grhCabeceraBalas;
    Campo* txtNumeroBala;

private:
    std::vector<std::string> balas_;
    std::size_t pos_ = 0;
};

// Seven numbers fill one line of five and two places of the next. The field sits 50 below the top
// of its band, hence 1950 for the first line and 2350 for the second.
TEST(Columnas, SieteBalasEnCincoColumnasLlenanUnaLineaYDosDeLaSiguiente) {
    HojaLote inf(7, DireccionColumnas::TraviesaLuegoAbajo, 5, 6000);
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.TextosDe("txtNumeroBala"),
              (std::vector<std::string>{"07110001", "07110002", "07110003", "07110004", "07110005",
                                        "07110006", "07110007"}));
    // Columns 2400 wide; the first line starts under the two headers (1000 + 500 + 400).
    const std::vector<std::pair<long, long>> esperadas{{100, 1950},  {2500, 1950}, {4900, 1950}, {7300, 1950},
                                                       {9700, 1950}, {100, 2350},  {2500, 2350}};
    EXPECT_EQ(pruebas::Posiciones(doc, 0, "txtNumeroBala"), esperadas);
    // The next band starts under the second line.
    const auto& bandas = doc.paginas[0].bandas;
    auto pie =
        std::find_if(bandas.begin(), bandas.end(), [](auto& b) { return b.seccion == "grfCabeceraBalas"; });
    ASSERT_NE(pie, bandas.end());
    // 1900 + 2 x 400 = 2700: a line that is only partly filled takes its full height.
    EXPECT_DOUBLE_EQ(pie->caja.y, 2700);
}

// From 1900 to 5500 there is room for 3600 / 400 = 9 lines of five, 45 numbers, so the second page
// starts with number 46 and holds the 15 left.
TEST(Columnas, LasLineasQueNoCabenPasanDePaginaBajoLaCabeceraRepetida) {
    HojaLote inf(60, DireccionColumnas::TraviesaLuegoAbajo, 5, 6000);
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 2);
    EXPECT_EQ(doc.ContarBandas(0, "Detail"), 45);  // nine lines from 1900 to 5500
    EXPECT_EQ(doc.ContarBandas(1, "Detail"), 15);
    auto segunda = doc.Bandas(1);
    ASSERT_GE(segunda.size(), 3u);
    EXPECT_EQ(segunda[1], "grhCabeceraBalas");
    EXPECT_EQ(doc.TextosDe(1, "txtNumeroBala").front(), "07110046");
    // Only the titles repeat, not the header of the outer group: 1000 + 400 + 50 = 1450.
    EXPECT_EQ(pruebas::Posiciones(doc, 1, "txtNumeroBala").front(), (std::pair<long, long>{100, 1450}));
    EXPECT_EQ(doc.ContarBandas(1, "grhCabeceraBalas"), 1);
}

// Seven numbers go three, three and one into columns 12000 / 3 = 4000 wide, at 100, 4100 and 8100.
// A column is filled down to the page footer before the next one starts.
TEST(Columnas, AbajoLuegoATraviesLlenaCadaColumnaHastaElPie) {
    // Room for three lines: 1900 + 3 x 400 = 3100 = 3600 - 500.
    HojaLote inf(7, DireccionColumnas::AbajoLuegoTraviesa, 3, 3600);
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    const std::vector<std::pair<long, long>> esperadas{{100, 1950},  {100, 2350},  {100, 2750}, {4100, 1950},
                                                       {4100, 2350}, {4100, 2750}, {8100, 1950}};
    EXPECT_EQ(pruebas::Posiciones(doc, 0, "txtNumeroBala"), esperadas);
}

// --- A subreport in a group footer spanning pages -------------------------------------------------

class DetalleFirmas : public Informe {
public:
    explicit DetalleFirmas(int cultivadores) {
        DocumentName = "Firmas";
        for (int i = 1; i <= cultivadores; ++i) nombres_.push_back("CULTIVADOR " + std::to_string(i));
        auto g = AgregarGrupo("GroupHeader1", "GroupFooter1");
        g.Cabecera->Height = 300;
        g.Cabecera->Agregar<Etiqueta>("lblCultivadores", 0, 0, 3000, 300)->Caption = "CULTIVADORES";
        g.Pie->Height = 300;
        txtTotalPesoNeto = g.Pie->Agregar<Campo>("txtTotalPesoNeto", 0, 0, 3000, 300);
        Detail.Height = 800;
        Detail.AccionPorDefecto = Accion::SiguienteRegistro;
        txtNombreCultivador = Detail.Agregar<Campo>("txtNombreCultivador", 0, 100, 5000, 300);
        Detail.Agregar<Linea>("linSeparador", 0, 790, 8000, 790);
        Detail.Format = [this] { Detail_Format(); };
        g.Pie->Format = [this] { txtTotalPesoNeto->Text = std::to_string(total_); };
    }
    // One object serves both passes of the report that holds it, so position and total must
    // restart or the second pass would find no names left. arranques is kept on purpose, as the
    // count of starts.
    void ActiveReport_ReportStart() override {
        pos_ = 0;
        total_ = 0;
        ++arranques;
    }
    void Detail_Format() {
        if (pos_ >= nombres_.size()) return;
        txtNombreCultivador->Text = nombres_[pos_++];
        // Each name adds 1000, so the footer total also tells how many rows were laid out: 12 give
        // 12000.
        total_ += 1000;
        Detail.PedirOtraPasada();
    }
    int arranques = 0;
    Campo *txtTotalPesoNeto, *txtNombreCultivador;

private:
    std::vector<std::string> nombres_;
    std::size_t pos_ = 0;
    long total_ = 0;
};

class DocumentoMultiple : public Informe {
public:
    explicit DocumentoMultiple(int cultivadores, bool enlazar = true)
        : cultivadores_(cultivadores), enlazar_(enlazar) {
        DocumentName = "Documento de Recepción";
        pruebas::PapelDePrueba(*this);
        PageHeader.Height = 1000;
        PageHeader.Agregar<Etiqueta>("lblTitulo", 0, 0, 6000, 300)->Caption = "Documento Múltiple";
        PageFooter.Height = 500;
        txtPie = PageFooter.Agregar<Campo>("txtPie", 0, 100, 3000, 300);
        auto g = AgregarGrupo("grhDocumento", "grfFirma");
        g.Cabecera->Height = 300;
        g.Pie->Height = 1200;
        srFirmas = g.Pie->Agregar<Subinforme>("srFirmas", 0, 0, 8000, 400);
        g.Pie->Agregar<Etiqueta>("lblLey", 0, 500, 8000, 300)->Caption = "Los datos personales...";
        g.Pie->Agregar<Etiqueta>("lblFirmante", 9000, 100, 2000, 300)->Caption = "EL CONTROLADOR";
        Detail.Height = 0;
        // The subreport is created at the first call and linked again at later ones. Keeping the
        // same object across the passes is what lets its count of starts be checked.
        g.Pie->Format = [this] {
            if (!enlazar_) return;
            if (!hijo) hijo = std::make_shared<DetalleFirmas>(cultivadores_);
            srFirmas->Report = hijo;
        };
        // The number of pages is known only after the counting pass has laid out the whole
        // document, so the text is complete only in the final pass.
        PageFooter.Format = [this] {
            txtPie->Text = "Pág. " + std::to_string(PaginaActual()) + " / " + std::to_string(TotalPaginas());
        };
    }
    std::shared_ptr<DetalleFirmas> hijo;
    Subinforme* srFirmas;
    Campo* txtPie;

private:
    int cultivadores_;
    bool enlazar_;
};

// A fifth grower on the first page would need 300 + 5 x 800 = 4300 of the 4200 left, and a sixth
// on the second 4800 of 4500. Bands are moved whole to the next page, giving 4 + 5 + 3 = 12.
TEST(Subinforme, EnUnPieDeGrupoPasaDePaginaEntreSusBandas) {
    DocumentoMultiple inf(12);
    const Documento& doc = inf.Ejecutar();
    // Page 1 has 4200 twips left after 1300: title (300) and four growers (3200). Page 2 holds
    // five more in its 4500; page 3 the last three, the total and the notice pushed below.
    ASSERT_EQ(doc.Paginas(), 3);
    std::vector<std::string> nombres;
    for (int i = 1; i <= 12; ++i) nombres.push_back("CULTIVADOR " + std::to_string(i));
    EXPECT_EQ(doc.TextosDe("txtNombreCultivador"), nombres);
    EXPECT_EQ(doc.TextosDe(0, "txtNombreCultivador").size(), 4u);
    EXPECT_EQ(doc.TextosDe(1, "txtNombreCultivador").size(), 5u);
    EXPECT_EQ(doc.TextosDe(2, "txtNombreCultivador").size(), 3u);
    EXPECT_EQ(doc.ContarBandas(0, "srFirmas.Detail"), 4);
    EXPECT_EQ(doc.ContarBandas(1, "srFirmas.Detail"), 5);
    EXPECT_EQ(doc.TextosDe(0, "lblCultivadores"), std::vector<std::string>{"CULTIVADORES"});
    EXPECT_EQ(doc.TextosDe(2, "txtTotalPesoNeto"), std::vector<std::string>{"12000"});
    EXPECT_EQ(doc.TextosDe(2, "lblLey"), std::vector<std::string>{"Los datos personales..."});
    // This label stands beside the subreport, not below it, so the growth does not push it and it
    // stays on the first page.
    EXPECT_EQ(doc.TextosDe(0, "lblFirmante"), std::vector<std::string>{"EL CONTROLADOR"});
    for (int p = 0; p < 3; ++p) {
        // The group footer is split over the pages, and each part counts as a band of its own.
        EXPECT_EQ(doc.ContarBandas(p, "grfFirma"), 1);
        EXPECT_EQ(doc.TextosDe(p, "lblTitulo").size(), 1u);
        EXPECT_EQ(doc.TextosDe(p, "txtPie"),
                  std::vector<std::string>{"Pág. " + std::to_string(p + 1) + " / 3"});
        // Nothing of the body runs into the page footer.
        for (const auto& e : doc.paginas[static_cast<std::size_t>(p)].elementos)
            if (OrigenDe(e).seccion != "PageFooter") {
                EXPECT_LT(ArribaDe(e), 5500) << OrigenDe(e).control;
            }
    }
    // The notice stands under the grown subreport: its last band ends at 10200 in the footer.
    auto* ley = doc.Texto(2, "lblLey");
    auto* total = doc.Texto(2, "txtTotalPesoNeto");
    ASSERT_TRUE(ley && total);
    // The subreport grows to 300 + 12 x 800 + 300 = 10200 and its total starts at 9900. The notice
    // was designed 100 below the subreport, at 500 against 400, and keeps that distance, at 10300.
    EXPECT_DOUBLE_EQ(ley->caja.y - total->caja.y, 10300 - 9900);
    // Two passes, one run of the subreport each.
    EXPECT_EQ(inf.hijo->arranques, 2);
}

// With nothing linked the subreport neither grows nor shrinks: the footer stays 1200 high and the
// notice stays at its designed 500.
TEST(Subinforme, SinInformeEnlazadoLaBandaConservaSuAltura) {
    DocumentoMultiple inf(3, false);
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_TRUE(doc.TextosDe("txtNombreCultivador").empty());
    const auto& bandas = doc.paginas[0].bandas;
    auto pie = std::find_if(bandas.begin(), bandas.end(), [](auto& b) { return b.seccion == "grfFirma"; });
    ASSERT_NE(pie, bandas.end());
    EXPECT_DOUBLE_EQ(pie->caja.alto, 1200);
    EXPECT_DOUBLE_EQ(doc.Texto(0, "lblLey")->caja.y, pie->caja.y + 500);
}

TEST(Subinforme, UnInformeQueSeContieneASiMismoDaError) {
    auto inf = std::make_shared<DocumentoMultiple>(1, false);
    // This replaces the handler set in the constructor, so the report links itself as its own
    // subreport. The object is held by a shared_ptr because that is what Report is given.
    inf->BuscarSeccion("grfFirma")->Format = [&] { inf->srFirmas->Report = inf; };
    EXPECT_THROW(inf->Ejecutar(), vb::ErrorVB);
    // Without a handler the next run does not link the report to itself again.
    inf->BuscarSeccion("grfFirma")->Format = nullptr;
    EXPECT_EQ(inf->Ejecutar().Paginas(), 1);  // the failed run leaves the object usable
}

}  // namespace
