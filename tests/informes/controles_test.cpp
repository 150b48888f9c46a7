// What each control puts on the page: wrapped captions in fixed boxes, growing fields that push
// the controls below them, pictures, check boxes, borders, hidden controls, barcodes with text.
#include <gtest/gtest.h>

#include "Comun.h"
#include "informes/Informe.h"
#include "informes/Medidas.h"

using namespace informes;

namespace {

// Checks how the report engine turns controls into page elements: text lines, boxes, images, check
// boxes and bars. Most tests run the Controles report, whose constructor lays out the controls in
// one Detail band and whose Format handler fills in some values during the run, and then look up
// the result by control name. Expected sizes are computed with the engine's own text measuring
// functions, so they follow the font metrics of the machine. The last test builds a plain report
// for each case of a field that shrinks to fit.
const std::string Largo =
    "Los datos personales que figuran en este modelo son de carácter obligatorio y serán tratados "
    "respetando en todo caso lo establecido en la ley.";

class Controles : public Informe {
public:
    Controles() {
        pruebas::PapelDePrueba(*this);
        Detail.Height = 3000;
        // Line height of the default font. Box heights are given as multiples of it, so "two
        // lines" stays true whatever the font measures.
        const double lh = AltoLinea(Fuente{});
        lblFija = Detail.Agregar<Etiqueta>("lblFija", 0, 0, 3000, 2 * lh);
        lblFija->Caption = Largo;
        lblSinAjuste = Detail.Agregar<Etiqueta>("lblSinAjuste", 4000, 0, 1000, lh);
        lblSinAjuste->Caption = "Relación de Kilogramos";
        lblSinAjuste->WordWrap = false;
        lblParrafos = Detail.Agregar<Etiqueta>("lblParrafos", 6000, 0, 3000, 5 * lh);
        // Mixes both kinds of line break on purpose: "\n" and "\r\n" must split alike, with no
        // stray carriage return left in the text.
        lblParrafos->Caption = "uno\ndos\r\ntres";
        txtCrece = Detail.Agregar<Campo>("txtCrece", 0, 1000, 3000, 300);
        txtCrece->CanGrow = true;
        // Starts at 1400, under the designed bottom of txtCrece (1000 + 300), so growth must push
        // it down. The next label starts at 1000, level with the field, and must stay put.
        lblDebajo = Detail.Agregar<Etiqueta>("lblDebajo", 0, 1400, 3000, 300);
        lblDebajo->Caption = "debajo";
        lblAlLado = Detail.Agregar<Etiqueta>("lblAlLado", 4000, 1000, 2000, 300);
        lblAlLado->Caption = "al lado";
        lblEnMarco = Detail.Agregar<Etiqueta>("lblEnMarco", 0, 2000, 2000, 300);
        lblEnMarco->Caption = "Fecha:";
        lblEnMarco->Border = bordes::Todos;
        lblEnMarco->Alignment = Alineacion::Derecha;
        lblOculta = Detail.Agregar<Etiqueta>("lblOculta", 3000, 2000, 2000, 300);
        lblOculta->Caption = "oculta";
        imgLogo = Detail.Agregar<Imagen>("imgLogo", 6000, 2000, 1000, 500);
        imgFalta = Detail.Agregar<Imagen>("imgFalta", 8000, 2000, 1000, 500);
        imgFalta->Archivo = "/no/existe/logo.png";
        chkPlasticos = Detail.Agregar<Casilla>("chkPlasticos", 9500, 2000, 2000, 300);
        chkPlasticos->Caption = "Plásticos";
        barDocumento = Detail.Agregar<CodigoBarras>("barDocumento", 0, 2500, 4000, 500);
        barDocumento->MostrarTexto = true;
        barDocumento->Text = "160705020123";
        // The long text arrives in the Format handler, not at design time, so the growth test also
        // shows that the band is measured after this handler has run. The handler captures this,
        // so the report must not be copied or moved.
        Detail.Format = [this] {
            txtCrece->Text = Largo;
            lblOculta->Visible = false;
            chkPlasticos->Value = true;
        };
        // The picture is twice as wide as it is high, the same proportion as its 1000 x 500 box,
        // so fitting it without distortion fills the box completely.
        QImage rojo(20, 10, QImage::Format_RGB32);
        rojo.fill(Qt::red);
        imgLogo->Picture = rojo;
    }
    // The band hands out these pointers through Agregar; this class keeps them for access and
    // never deletes them.
    Etiqueta *lblFija, *lblSinAjuste, *lblParrafos, *lblDebajo, *lblAlLado, *lblEnMarco, *lblOculta;
    Campo* txtCrece;
    Imagen *imgLogo, *imgFalta;
    Casilla* chkPlasticos;
    CodigoBarras* barDocumento;
};

TEST(Controles, UnaEtiquetaSeAjustaDentroDeSuCajaFija) {
    Controles inf;
    const Documento& doc = inf.Ejecutar();
    auto* t = doc.Texto(0, "lblFija");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texto, Largo);
    ASSERT_EQ(t->lineas.size(), 2u);  // the box holds two lines; the rest is cut
    for (const auto& l : t->lineas) EXPECT_LE(AnchoTexto(t->fuente, l), 3000);
    // Finding the text at position 0 means it is a prefix: the two lines, rejoined with the space
    // lost at the break, must be the beginning of the caption, with no word dropped between them.
    EXPECT_EQ(Largo.rfind(t->lineas[0] + " " + t->lineas[1], 0), 0u);
    EXPECT_DOUBLE_EQ(t->caja.alto, 2 * AltoLinea(Fuente{}));
}

TEST(Controles, SinAjusteHayUnaLineaPorParrafoYSeRecortaLoQueNoCabe) {
    Controles inf;
    const Documento& doc = inf.Ejecutar();
    auto* t = doc.Texto(0, "lblSinAjuste");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->lineas, std::vector<std::string>{"Relación de Kilogramos"});
    // The caption is wider than its 1000 box and is kept whole in the line; it is this flag that
    // asks for the cut when drawing. The paragraphs below fit, so theirs is off.
    EXPECT_TRUE(t->recortar);
    EXPECT_EQ(doc.Texto(0, "lblParrafos")->lineas, (std::vector<std::string>{"uno", "dos", "tres"}));
    EXPECT_FALSE(doc.Texto(0, "lblParrafos")->recortar);
}

TEST(Controles, UnCampoQueCreceEmpujaLoQueTieneDebajoYAgrandaLaBanda) {
    Controles inf;
    const Documento& doc = inf.Ejecutar();
    auto* crece = doc.Texto(0, "txtCrece");
    ASSERT_NE(crece, nullptr);
    const double lh = AltoLinea(Fuente{});
    const std::size_t lineas = PartirLineas(Fuente{}, Largo, 3000, true).size();
    // Guards the test itself: with a text of one or two lines the checks below could pass with
    // little or no growth.
    ASSERT_GT(lineas, 2u);
    EXPECT_EQ(crece->lineas.size(), lineas);
    EXPECT_DOUBLE_EQ(crece->caja.alto, lineas * lh);
    // Growth beyond the designed 300. If the lines took 900, it would be 600: the label at 1400
    // would move to 2000, the one at 2000 to 2600, and the band would go from 3000 to 3600.
    const double crecio = lineas * lh - 300;
    EXPECT_DOUBLE_EQ(doc.Texto(0, "lblDebajo")->caja.y, 1400 + crecio);
    EXPECT_DOUBLE_EQ(doc.Texto(0, "lblAlLado")->caja.y, 1000);  // beside it, not below
    EXPECT_DOUBLE_EQ(doc.Texto(0, "lblEnMarco")->caja.y, 2000 + crecio);
    ASSERT_EQ(doc.paginas[0].bandas.size(), 1u);
    EXPECT_DOUBLE_EQ(doc.paginas[0].bandas[0].caja.alto, 3000 + crecio);
}

TEST(Controles, MarcosOcultasImagenesYCasillas) {
    Controles inf;
    const Documento& doc = inf.Ejecutar();
    int lineasMarco = 0;
    // A page mixes element kinds, and get_if gives null for the others, so the pointer is tested
    // before the control name is read.
    for (const auto& e : doc.paginas[0].elementos)
        if (auto* l = std::get_if<ElemLinea>(&e); l && l->control == "lblEnMarco") ++lineasMarco;
    // A full border comes out as four separate line elements, one per side, under the name of the
    // control.
    EXPECT_EQ(lineasMarco, 4);
    EXPECT_EQ(doc.Texto(0, "lblEnMarco")->alineacion, Alineacion::Derecha);
    EXPECT_EQ(doc.Texto(0, "lblOculta"), nullptr);

    const ElemImagen* logo = nullptr;
    bool falta = false;
    const ElemCasilla* casilla = nullptr;
    for (const auto& e : doc.paginas[0].elementos) {
        if (auto* i = std::get_if<ElemImagen>(&e)) {
            if (i->control == "imgLogo") logo = i;
            if (i->control == "imgFalta") falta = true;
        }
        if (auto* c = std::get_if<ElemCasilla>(&e)) casilla = c;
    }
    ASSERT_NE(logo, nullptr);  // 20 x 10 fitted in 1000 x 500 keeping its shape
    EXPECT_DOUBLE_EQ(logo->caja.ancho, 1000);
    EXPECT_DOUBLE_EQ(logo->caja.alto, 500);
    EXPECT_FALSE(falta);
    // The missing file costs its image but does not stop the run: it leaves one warning that names
    // the path. The count is asserted first because the next line indexes the list.
    ASSERT_EQ(doc.avisos.size(), 1u);
    EXPECT_NE(doc.avisos[0].find("/no/existe/logo.png"), std::string::npos);
    ASSERT_NE(casilla, nullptr);
    EXPECT_TRUE(casilla->marcada);
    // The caption of a check box is a text element of its own, under the same control name as the
    // box.
    EXPECT_EQ(doc.TextosDe(0, "chkPlasticos"), std::vector<std::string>{"Plásticos"});
}

TEST(Controles, UnCodigoDeBarrasConTextoLegibleDejaSitioAlTexto) {
    Controles inf;
    const Documento& doc = inf.Ejecutar();
    auto* b = doc.Barra(0, "barDocumento");
    ASSERT_NE(b, nullptr);
    auto* t = doc.Texto(0, "barDocumento");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texto, "160705020123");
    EXPECT_EQ(t->alineacion, Alineacion::Centro);
    // Bars and text share the designed height of 500 instead of adding to it, and the text starts
    // exactly where the bars end.
    EXPECT_DOUBLE_EQ(b->caja.alto + t->caja.alto, 500);
    EXPECT_DOUBLE_EQ(t->caja.y, b->caja.abajo());
}

// A field allowed to shrink: a text that fits keeps its size; a longer one is drawn smaller on one
// line when that fits, on the lines the box holds when it does not (smaller still rather than broken
// inside a word), and at the smallest size, cut to the box, when nothing fits.
TEST(Controles, UnCampoQuePuedeEncogerseCabeEnSuCaja) {
    const Fuente f{"Arial", 9, false};
    const double lh9 = AltoLinea(f);
    struct Caso {
        std::string texto;
        double ancho, alto;
        bool mismaLetra, unaLinea, cortado;
    };
    const std::string nombre = "SANT VICENT DEL RASPEIG/SAN VICENTE DEL RASPEIG";
    // Box widths are fractions of the measured text at 9 points, so each case keeps its meaning
    // with other font metrics. Width goes roughly with size: 0.8 needs about 7.2 points, above the
    // minimum of 6, while 0.45 would need about 4 and has to use two lines.
    const double ancho = AnchoTexto(f, nombre);
    const std::string palabra = "LIZOAIN-ARRIASGOITI/LIZOAINIBAR-ARRIASGOITI";
    const Caso casos[] = {
        {"SEVILLA", 3000, lh9, true, true, false},
        {palabra, AnchoTexto(f, palabra) * 0.75, 2.2 * lh9, false, true, false},  // smaller, not broken
        {nombre, ancho * 0.8, lh9, false, true, false},          // 7.5 points or so, on one line
        {nombre, ancho * 0.45, 2.2 * lh9, false, false, false},  // smaller, on two lines
        {nombre, ancho * 0.1, lh9, false, true, true},           // not even at 6 points
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto + " in " + std::to_string(c.ancho));
        Informe inf;
        pruebas::PapelDePrueba(inf);
        inf.Detail.Height = 1000;
        auto* campo = inf.Detail.Agregar<Campo>("txtNombre", 100, 100, c.ancho, c.alto);
        campo->Font = f;
        // Wrapping is off, yet the fourth case expects two lines: a field with a minimum size may
        // still break its text when shrinking to one line is not enough.
        campo->WordWrap = false;
        campo->PuntosMinimos = 6;
        campo->Text = c.texto;
        const Documento& doc = inf.Ejecutar();
        const auto* t = doc.Texto(0, "txtNombre");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->fuente.puntos == 9, c.mismaLetra) << t->fuente.puntos;
        EXPECT_GE(t->fuente.puntos, 6);
        EXPECT_EQ(t->lineas.size() == 1, c.unaLinea) << t->lineas.size();
        std::string unidas;
        for (const auto& l : t->lineas) {
            unidas += l;
            if (!c.cortado) {
                EXPECT_LE(AnchoTexto(t->fuente, l), c.ancho + 1) << l;
            }
        }
        EXPECT_EQ(unidas.size() < c.texto.size() - 5, c.cortado) << unidas;
        if (!c.cortado) {
            // Uses the line height of the font finally chosen, not that of 9 points; the extra 1
            // absorbs rounding.
            EXPECT_LE(static_cast<double>(t->lineas.size()) * t->altoLinea, c.alto + 1);
        }
    }
}

}  // namespace
