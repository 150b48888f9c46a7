// Reports fed with records: a list of rows with keyed groups and bound fields, records handed
// over by FetchData, page breaks asked by a band, and page settings set at start.
#include <gtest/gtest.h>

#include "Comun.h"
#include "informes/FuenteRecordset.h"
#include "informes/Informe.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"

using namespace informes;

namespace {

// The keys set here are the ones the report binds through DataField and reads in its handlers.
// Centro and Numero go in as text, so "00" keeps its leading zero, while Peso stays a number that
// can be summed and formatted.
vb::Coleccion Fila(const std::string& centro, const std::string& numero, double peso) {
    vb::Coleccion c;
    c.Asignar("Centro", centro);
    c.Asignar("Numero", numero);
    c.Asignar("Peso", peso);
    return c;
}

// An outer group without key around a group by centre; the Detail fields are bound.
class PorCentro : public Informe {
public:
    // columnaNumero changes only what txtNumero is bound to; the rows keep their "Numero" key, so
    // passing a name that no row carries provokes the binding error. The handlers set below
    // capture this, so the object must stay where it was built.
    explicit PorCentro(std::vector<vb::Coleccion> filas, std::string columnaNumero = "Numero") {
        pruebas::PapelDePrueba(*this);
        DataSource = std::make_shared<FuenteFilas>(std::move(filas));
        PageHeader.Height = 1000;
        PageFooter.Height = 500;
        auto todo = AgregarGrupo("grhTodo", "grfTodo");
        todo.Cabecera->Height = 300;
        todo.Cabecera->Agregar<Etiqueta>("lblTodo", 0, 0, 3000, 300)->Caption = "ENTREGAS";
        todo.Cabecera->Agregar<Campo>("txtPrimerCentro", 4000, 0, 1000, 300)->DataField = "Centro";
        todo.Pie->Height = 300;
        txtTotalGeneral = todo.Pie->Agregar<Campo>("txtTotalGeneral", 0, 0, 3000, 300);
        // Added second, so it nests inside grhTodo: the outer header prints once and this one once
        // per centre.
        auto centro = AgregarGrupo("grhCentro", "grfCentro");
        grhCentro = centro.Cabecera;
        grhCentro->DataField = "Centro";
        grhCentro->Height = 300;
        grhCentro->Agregar<Campo>("txtCentro", 0, 0, 1000, 300)->DataField = "Centro";
        centro.Pie->Height = 300;
        centro.Pie->Agregar<Campo>("txtCentroPie", 0, 0, 1000, 300)->DataField = "Centro";
        txtSuma = centro.Pie->Agregar<Campo>("txtSuma", 2000, 0, 2000, 300);
        Detail.Height = 300;
        Detail.Agregar<Campo>("txtNumero", 0, 0, 1000, 300)->DataField = columnaNumero;
        auto* peso = Detail.Agregar<Campo>("txtPeso", 2000, 0, 1500, 300);
        peso->DataField = "Peso";
        peso->OutputFormat = "#,##0";

        // The sum restarts at each centre header, before that centre's Details add to it. general_
        // must not be reset here, or the grand total would hold only the last centre.
        grhCentro->Format = [this] { suma_ = 0; };
        Detail.Format = [this] {
            suma_ += vb::CDbl(Fields.Obtener("Peso"));
            general_ += vb::CDbl(Fields.Obtener("Peso"));
        };
        centro.Pie->Format = [this] { txtSuma->Text = std::to_string(static_cast<long>(suma_)); };
        todo.Pie->Format = [this] { txtTotalGeneral->Text = std::to_string(static_cast<long>(general_)); };
    }
    // A run makes a counting pass and then the final one, and this event opens both. Without the
    // reset the final pass would add to the counted total, and 4700 would print as 9400.
    void ActiveReport_ReportStart() override { general_ = 0; }

    Seccion* grhCentro;
    Campo *txtTotalGeneral, *txtSuma;

private:
    double suma_ = 0, general_ = 0;
};

// Centre "00" adds 1500 + 2500 = 4000; the header of "01" clears the sum, so its footer shows 700,
// while the outer total goes on to 4700.
TEST(FilasConGrupos, CadaCambioDeClaveCierraYAbreSuGrupo) {
    PorCentro inf({Fila("00", "1", 1500), Fila("00", "2", 2500), Fila("01", "3", 700)});
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.Bandas(0),
              (std::vector<std::string>{"PageHeader", "grhTodo", "grhCentro", "Detail", "Detail", "grfCentro",
                                        "grhCentro", "Detail", "grfCentro", "grfTodo", "PageFooter"}));
    EXPECT_EQ(doc.TextosDe("txtCentro"), (std::vector<std::string>{"00", "01"}));
    // The outer header is bound to the same column but prints once, before the first Detail, so it
    // shows the first record's centre.
    EXPECT_EQ(doc.TextosDe("txtPrimerCentro"), std::vector<std::string>{"00"});
    EXPECT_EQ(doc.TextosDe("txtNumero"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(doc.TextosDe("txtPeso"), (std::vector<std::string>{"1.500", "2.500", "700"}));
    // A footer shows the last record of its own group, not the first of the next.
    EXPECT_EQ(doc.TextosDe("txtCentroPie"), (std::vector<std::string>{"00", "01"}));
    EXPECT_EQ(doc.TextosDe("txtSuma"), (std::vector<std::string>{"4000", "700"}));
    EXPECT_EQ(doc.TextosDe("txtTotalGeneral"), std::vector<std::string>{"4700"});
}

// With no records the keyed group never opens and no Detail runs, but the group without key still
// prints. Its footer handler runs too, hence a total of "0" and not an empty text.
TEST(FilasConGrupos, SinFilasSoloSaleElGrupoSinClave) {
    PorCentro inf({});
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    EXPECT_EQ(doc.Bandas(0), (std::vector<std::string>{"PageHeader", "grhTodo", "grfTodo", "PageFooter"}));
    EXPECT_EQ(doc.TextosDe("txtTotalGeneral"), std::vector<std::string>{"0"});
    EXPECT_TRUE(doc.TextosDe("txtPrimerCentro").empty());  // bound, with no record to show
}

// The outer header stays alone on page 0 and each of the three centre headers then opens a page, 1
// + 3 = 4, so page p carries centre p - 1.
TEST(FilasConGrupos, UnaBandaConNuevaPaginaAntesSaltaSoloSiLaPaginaYaTieneAlgo) {
    PorCentro inf({Fila("00", "1", 1), Fila("01", "2", 1), Fila("02", "3", 1)});
    inf.grhCentro->NewPage = NuevaPagina::Antes;
    inf.BuscarSeccion("grhTodo")->NewPage = NuevaPagina::Antes;  // first band: no blank page
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 4);
    EXPECT_EQ(doc.Bandas(0), (std::vector<std::string>{"PageHeader", "grhTodo", "PageFooter"}));
    for (int p = 1; p < 4; ++p)
        EXPECT_EQ(doc.TextosDe(p, "txtCentro"), std::vector<std::string>{"0" + std::to_string(p - 1)});
    EXPECT_EQ(doc.TextosDe(3, "txtTotalGeneral"), std::vector<std::string>{"3"});
}

// The break after the last centre footer still counts, because the outer footer is yet to print:
// two centre pages and a third one with grfTodo alone.
TEST(FilasConGrupos, UnaBandaConNuevaPaginaDespuesDejaLoSiguienteParaOtraPagina) {
    PorCentro inf({Fila("00", "1", 1), Fila("01", "2", 1)});
    inf.BuscarSeccion("grfCentro")->NewPage = NuevaPagina::Despues;
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 3);
    EXPECT_EQ(doc.TextosDe(0, "txtCentroPie"), std::vector<std::string>{"00"});
    EXPECT_EQ(doc.TextosDe(1, "txtCentro"), std::vector<std::string>{"01"});
    EXPECT_EQ(doc.Bandas(2), (std::vector<std::string>{"PageHeader", "grfTodo", "PageFooter"}));
}

TEST(FilasConGrupos, UnCampoEnlazadoAUnaColumnaQueNoExisteDetieneElInforme) {
    PorCentro inf({Fila("00", "1", 1)}, "NoExiste");
    // A plain EXPECT_THROW would not reach the number and the text of the error. The description
    // has to name both the missing column and the control bound to it.
    try {
        inf.Ejecutar();
        FAIL() << "se esperaba un error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.numero, 3265);
        EXPECT_NE(e.descripcion.find("NoExiste"), std::string::npos);
        EXPECT_NE(e.descripcion.find("txtNumero"), std::string::npos);
    }
}

TEST(FilasConGrupos, LasFilasSeRecorrenDeNuevoEnCadaEjecucion) {
    PorCentro inf({Fila("00", "1", 10), Fila("01", "2", 20)});
    // The first run is kept as text, so it can be compared once the same object has run again. A
    // total of 30, not 60, shows that rows and sums both start afresh.
    const std::string primera = informes::Volcar(inf.Ejecutar());
    EXPECT_EQ(primera, informes::Volcar(inf.Ejecutar()));
    EXPECT_EQ(inf.Resultado().TextosDe("txtTotalGeneral"), std::vector<std::string>{"30"});
}

// Records handed over one by one by the design.
class PorFetch : public Informe {
public:
    explicit PorFetch(int registros) : registros_(registros) {
        pruebas::PapelDePrueba(*this);
        Detail.Height = 300;
        Detail.Agregar<Campo>("txtN", 0, 0, 1000, 300)->DataField = "N";
    }
    // If n_ stayed at the last record, FetchData would report the end on its first call and the
    // next pass would print nothing.
    void ActiveReport_DataInitialize() override { n_ = 0; }
    void ActiveReport_FetchData(bool& eof) override {
        // The end is reported in a call of its own, after the last record, and that call assigns
        // no field. With zero records it is the very first call.
        if (n_ >= registros_) {
            eof = true;
            return;
        }
        // n_ is raised before the product, so three records give 10, 20 and 30.
        Fields.Asignar("N", vb::Variant(static_cast<std::int32_t>(10 * ++n_)));
    }

private:
    int registros_, n_ = 0;
};

TEST(FetchData, CadaRegistroEntregadoImprimeUnDetalle) {
    PorFetch inf(3);
    const Documento& doc = inf.Ejecutar();
    EXPECT_EQ(doc.TextosDe("txtN"), (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(doc.ContarBandas(0, "Detail"), 3);
    PorFetch vacio(0);
    EXPECT_EQ(vacio.Ejecutar().ContarBandas(0, "Detail"), 0);
}

// Page settings changed at start are those of every page, and of the next run too.
class Apaisado : public Informe {
public:
    Apaisado() {
        Detail.Height = 300;
        Detail.Agregar<Etiqueta>("lblUno", 0, 0, 1000, 300)->Caption = "uno";
    }
    // The event runs once in each pass and pasadas is not cleared, so one run leaves two entries
    // in it, in pass order.
    void ActiveReport_ReportStart() override {
        PageSettings.Orientation = Orientacion::Horizontal;
        pasadas.push_back(PasadaFinal());
    }
    std::vector<bool> pasadas;
};

TEST(Pagina, LaOrientacionPuestaAlEmpezarValeParaTodoElInforme) {
    Apaisado inf;
    const Documento& doc = inf.Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    // A4 is 297 by 210 mm, that is 16837.8 by 11905.5 twips, so the tolerance absorbs the
    // rounding.
    EXPECT_NEAR(doc.paginas[0].ancho, 16838, 2);  // A4 landscape
    EXPECT_NEAR(doc.paginas[0].alto, 11906, 2);
    auto* uno = doc.Texto(0, "lblUno");
    ASSERT_NE(uno, nullptr);
    EXPECT_DOUBLE_EQ(uno->caja.x, 1440);  // default margins: one inch
    EXPECT_DOUBLE_EQ(uno->caja.y, 1440);
    EXPECT_EQ(inf.pasadas, (std::vector<bool>{false, true}));  // counting pass, then the final one
    EXPECT_EQ(inf.PageSettings.Orientation, Orientacion::Horizontal);
}

}  // namespace

// A recordset-like row set: the adapter walks it from the first row on every run.

namespace {

// Fields(i) hands this over by value, so a reference taken from Name() or Value() holds only while
// that object lives.
struct CampoFalso {
    std::string nombre;
    vb::Variant valor;
    const std::string& Name() const { return nombre; }
    const vb::Variant& Value() const { return valor; }
};

// pos is a row index counted from zero, and Eof() holds once it equals the number of rows. An
// empty set answers true to both Eof() and Bof().
struct RecordsetFalso {
    std::vector<std::vector<std::pair<std::string, vb::Variant>>> filas;
    long pos = 0;
    bool Eof() const { return pos >= static_cast<long>(filas.size()); }
    bool Bof() const { return pos < 0 || filas.empty(); }
    void MoveFirst() { pos = 0; }
    void MoveNext() { ++pos; }
    // The first row gives the count for the whole set, so the rows must be equally wide.
    long FieldCount() const { return filas.empty() ? 0 : static_cast<long>(filas[0].size()); }
    // There is no bounds check: the cursor must stand on a row and i must be below FieldCount().
    CampoFalso Fields(long i) const {
        const auto& c = filas[static_cast<std::size_t>(pos)][static_cast<std::size_t>(i)];
        return {c.first, c.second};
    }
};

TEST(FuenteRecordset, LasFilasDelRecordsetLlenanLosCamposEnlazados) {
    auto rs = std::make_shared<RecordsetFalso>();
    for (int i = 1; i <= 3; ++i)
        rs->filas.push_back({{"Centro", vb::Variant("00")},
                             {"Numero", vb::Variant(std::to_string(i))},
                             {"Peso", vb::Variant(100.0 * i)}});
    // The report is built without rows and gets its source afterwards, which works because the
    // bindings go by column name. The weights are 100, 200 and 300, hence the total of 600.
    PorCentro inf({});
    inf.DataSource = std::make_shared<FuenteRecordset<RecordsetFalso>>(rs);
    const Documento& doc = inf.Ejecutar();
    EXPECT_EQ(doc.TextosDe("txtNumero"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(doc.TextosDe("txtTotalGeneral"), std::vector<std::string>{"600"});
    rs->pos = 2;  // wherever the recordset stands, a run starts from its first row
    EXPECT_EQ(inf.Ejecutar().TextosDe("txtNumero").size(), 3u);

    PorCentro vacio({});
    vacio.DataSource = std::make_shared<FuenteRecordset<RecordsetFalso>>(std::make_shared<RecordsetFalso>());
    EXPECT_EQ(vacio.Ejecutar().ContarBandas(0, "Detail"), 0);
}

}  // namespace
