// The report factory and what every design shares: the code tables, the three forms of the company
// row, the factory without a connection, and the frame of the official documents (document number,
// security code with its page counters, page footer) run more than once, its barcodes read back from
// the painted page by a real barcode reader (zbarimg).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include <QImage>

#include "BaseInformes.h"
#include "Comun.h"
#include "Informes/Informes.h"
#include "Informes/MarcoInforme.h"
#include "Informes/basInformes.h"
#include "comun/Pdf.h"
#include "informes/Salida.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"

using namespace informes;
using pruebas::Leidos;
using pruebas::Unidos;

namespace {

// --- code tables -------------------------------------------------------------------------------

struct CasoCodigo {
    // The key handed to all four tables at once; the other fields are what each table must answer
    // for it, so one row checks a hit in one table and the defaults of the rest.
    const char* codigo;
    const char *tipoProducto, *numeroProducto, *origen, *comunidad;
};

// Adds nothing to GoogleTest's parameterised base: it exists so that the table of cases below can
// be bound to a name.
class TablasDeCodigos : public ::testing::TestWithParam<CasoCodigo> {};

// Runs every code through the four lookups. A code unknown to a table must give that table's
// default: empty text for the three descriptions, "00" for the product number. So "P" is an origin
// and still yields "00" as a product.
TEST_P(TablasDeCodigos, TraducenExactamenteYDanSuValorPorDefecto) {
    const auto& c = GetParam();
    EXPECT_EQ(vexarep::DescripcionTipoProducto(c.codigo), c.tipoProducto);
    EXPECT_EQ(vexarep::CodigoNumericoProducto(c.codigo), c.numeroProducto);
    EXPECT_EQ(vexarep::DescripcionOrigenProduccion(c.codigo), c.origen);
    EXPECT_EQ(vexarep::DescripcionComunidad(c.codigo), c.comunidad);
}

// Besides the known codes, the cases fix that matching is exact: lower case "a", the padded " A"
// and "A ", and "1" without its leading zero all fall to the defaults, as do the empty text and
// "20", one past "19".
INSTANTIATE_TEST_SUITE_P(
    Codigos, TablasDeCodigos,
    ::testing::Values(CasoCodigo{"A", "ACEITES", "01", "", ""}, CasoCodigo{"B", "BORRAS", "02", "", ""},
                      CasoCodigo{"F", "FIBRA", "03", "", ""},
                      CasoCodigo{"G", "FIBRA CON ALTO CONTENIDO EN IMPUREZAS", "04", "", ""},
                      CasoCodigo{"L", "LINTERS", "05", "", ""}, CasoCodigo{"S", "SEMILLAS", "06", "", ""},
                      CasoCodigo{"R", "", "00", "", ""}, CasoCodigo{"a", "", "00", "", ""},
                      CasoCodigo{" A", "", "00", "", ""}, CasoCodigo{"A ", "", "00", "", ""},
                      CasoCodigo{"", "", "00", "", ""}, CasoCodigo{"P", "", "00", "PRODUCCIÓN PROPIA", ""},
                      CasoCodigo{"C", "", "00", "ORIGEN COMUNITARIO", ""},
                      CasoCodigo{"E", "", "00", "ORIGEN EXTRACOMUNITARIO", ""},
                      CasoCodigo{"p", "", "00", "", ""}, CasoCodigo{"01", "", "00", "", "VELMORA"},
                      CasoCodigo{"07", "", "00", "", "CASTILLA - LA MANCHA"},
                      CasoCodigo{"09", "", "00", "", "CATALUÑA"}, CasoCodigo{"19", "", "00", "", "MELILLA"},
                      CasoCodigo{"1", "", "00", "", ""}, CasoCodigo{"20", "", "00", "", ""}));

// --- company row -------------------------------------------------------------------------------

class FilaEmpresa : public pruebas::PruebaInformes {
protected:
    // Opens the query afresh on each call, so a test can change the configuration with Ejecutar
    // and read again. The marker "(sin fila)" keeps a missing row apart from a column that is
    // merely empty.
    std::string Lee(vexarep::FormaEmpresa forma, const char* columna) {
        ado::Recordset rs;
        rs.Open(vexarep::ConsultaEmpresa(forma), Cnx());
        // Has to come before the column is read, since an empty recordset has no current row to
        // read from.
        if (rs.Eof()) return "(sin fila)";
        return vb::Texto(rs[columna]);
    }
};

// Fixes which of the two places, company or gin, each form takes every column from. The same
// column name does not mean the same place in all three forms, so a report must read the form it
// was designed for.
TEST_F(FilaEmpresa, CadaFormaNombraSuProvinciaYMunicipio) {
    using vexarep::FormaEmpresa;
    // The company is in Jerez (Cádiz), the gin in Mérida (Badajoz).
    EXPECT_EQ(Lee(FormaEmpresa::CuatroTablas, "DesmotadoraProvincia"), "CÁDIZ");
    EXPECT_EQ(Lee(FormaEmpresa::CuatroTablas, "DesmotadoraMunicipio"), "JEREZ DE LA FRONTERA");
    EXPECT_EQ(Lee(FormaEmpresa::CuatroTablas, "MunicipioFabrica"), "Mérida");
    // In this form the postal code is the gin's, although DesmotadoraProvincia and
    // DesmotadoraMunicipio name the company's place.
    EXPECT_EQ(Lee(FormaEmpresa::CuatroTablas, "CP"), "06800");
    EXPECT_EQ(Lee(FormaEmpresa::CuatroTablas, "CodigoProvinciaFactoria"), "06");
    EXPECT_EQ(Lee(FormaEmpresa::CuatroTablas, "CodigoMunicipioFactoria"), "083");
    EXPECT_EQ(Lee(FormaEmpresa::CuatroTablas, "Campaña"), "2023");
    EXPECT_EQ(Lee(FormaEmpresa::DireccionEmpresa, "DesmotadoraProvincia"), "CÁDIZ");
    EXPECT_EQ(Lee(FormaEmpresa::DireccionEmpresa, "DesmotadoraMunicipio"), "JEREZ DE LA FRONTERA");
    EXPECT_EQ(Lee(FormaEmpresa::DireccionEmpresa, "CP"), "11405");
    EXPECT_EQ(Lee(FormaEmpresa::DireccionEmpresa, "Direccion_Factoria"), "Ctra. de la Estación, 4");
    EXPECT_EQ(Lee(FormaEmpresa::DireccionFactoria, "DesmotadoraProvincia"), "Badajoz");
    EXPECT_EQ(Lee(FormaEmpresa::DireccionFactoria, "DesmotadoraMunicipio"), "Mérida");
    // This form names the gin's province and municipality but still gives the company's postal
    // code, 11405 and not 06800.
    EXPECT_EQ(Lee(FormaEmpresa::DireccionFactoria, "CP"), "11405");
}

TEST_F(FilaEmpresa, UnCodigoSinProvinciaOMunicipioDejaLaFilaVacia) {
    using vexarep::FormaEmpresa;
    // Only the gin's municipality stops matching, so the two forms that look it up lose their
    // whole row and not just the name; DireccionEmpresa does not depend on it and keeps its row.
    Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Ine_Municipio = '999'");
    EXPECT_EQ(Lee(FormaEmpresa::CuatroTablas, "CP"), "(sin fila)");
    EXPECT_EQ(Lee(FormaEmpresa::DireccionFactoria, "CP"), "(sin fila)");
    EXPECT_EQ(Lee(FormaEmpresa::DireccionEmpresa, "CP"), "11405");
    // The first change is still in force here; breaking the company's province as well takes the
    // row from the one form that was left.
    Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia_Empresa = '99'");
    EXPECT_EQ(Lee(FormaEmpresa::DireccionEmpresa, "CP"), "(sin fila)");
}

// A factory can be built without a connection; the error comes when a report is asked for, as a
// vb::ErrorVB, and a failed request leaves the connection null.
TEST(Factoria, SinConexionNoDaInforme) {
    vexarep::Informes informes;
    EXPECT_THROW(informes.StockBalas(), vb::ErrorVB);
    EXPECT_THROW(informes.HojaLote(29635200000.0), vb::ErrorVB);
    EXPECT_EQ(informes.Conexion(), nullptr);
}

// Every document the factory makes is named as itself (the preview's title and the PDF file's name):
// no placeholder, and no two documents alike.
TEST_F(FilaEmpresa, CadaDocumentoDeLaFactoriaTieneSuNombre) {
    const double id = 29635200001.0;
    // Holds every report until the loop is over. Most of them get the same id and number, so names
    // that differ must come from the kind of document and not from its arguments.
    std::vector<std::unique_ptr<informes::Informe>> todos;
    todos.push_back(informes.HojaLote(id));
    todos.push_back(informes.LibroBalas(id, "1", "12345"));
    todos.push_back(informes.LibroProductosDesmotacion(id, "12345"));
    todos.push_back(informes.LibroProductosDesmotacionBis(id, "12345"));
    todos.push_back(informes.StockBalas());
    todos.push_back(informes.EntregasCultivador(id));
    todos.push_back(informes.InformeKgsEntregados());
    todos.push_back(informes.InformeCultSinContratos());
    todos.push_back(informes.InformeResumenContratos());
    todos.push_back(informes.InformeEntregasSinContratos());
    todos.push_back(informes.InformeListadoContratos());
    todos.push_back(informes.InformeListadoContratosTercero("33333333P"));
    todos.push_back(informes.RelacionDeEntradas(id, "12345", vb::DateSerial(2023, 10, 12)));
    todos.push_back(informes.LibroContabilidadAlgodonBruto(id, "12345"));
    todos.push_back(informes.DocumentoRecepcion(id, "12345"));
    todos.push_back(informes.DocumentoRecepcionMultiple(id, "12345"));
    todos.push_back(informes.EntregasPorTransporte(14000, 300, "1234ABC"));
    todos.push_back(informes.TarasAnomalas());
    todos.push_back(informes.CultivadoresSinSol(id, id));
    todos.push_back(informes.InformeKgsPorFecha("12/10/2023"));
    todos.push_back(informes.InformeKgsEntregadosFinCampana("33333333P", "EVA", "12345"));
    todos.push_back(informes.InformeKgsEntregadosFinCampanaContratos("33333333P", "EVA", "12345"));
    todos.push_back(informes.InformeKgsTotales());
    std::set<std::string> nombres;
    for (const auto& informe : todos) {
        const std::string& nombre = informe->DocumentName;
        // Neither the foreign engine's placeholder ("... Document") nor this engine's default.
        EXPECT_FALSE(nombre.ends_with(" Document") || nombre.find("ActiveReports") != std::string::npos)
            << nombre;
        EXPECT_NE(nombre, "Documento");
        // The set's insert reports false in .second when the name is already there, which is how a
        // repeated name is caught without comparing pairs.
        EXPECT_TRUE(nombres.insert(nombre).second) << nombre << " names two documents";
        // The document laid out carries the name.
        EXPECT_EQ(informe->Ejecutar().nombre, nombre);
    }
    // The growers' block of the several-growers document has its own name too.
    vexarep::acrDetalleFirmaCultivadores firmas(Cnx(), id);
    // This one is built directly from a connection and an id, not through the factory, so the loop
    // above does not cover it.
    EXPECT_EQ(firmas.DocumentName, "Firmas de los Cultivadores");
}

// --- the frame of the official documents --------------------------------------------------------

// A small official document on the frame: one row per page (the Detail takes most of the body), a running
// total of the rows in its group footer, document number and security code in the page header.
class acrOficialPrueba : public vexarep::MarcoInforme {
public:
    // Builds the sections and installs the handlers once; nothing is computed here. The handlers
    // run later, in every Ejecutar, and expect rsEmpresa and CodigoSeguridadInforme to have been
    // set in between.
    acrOficialPrueba(ado::Connection& c, int filas, bool totalPaginas = true)
        : MarcoInforme(c), filas_(filas) {
        DocumentName = "Documento de prueba";
        CrearCabeceraPagina(OpcionesCabecera{"Documento de prueba (ANEXO 0)", true});
        // The group's footer closes the only group, so the total appears once, after the last row,
        // and not on each page.
        auto g = AgregarGrupo("grhCabecera", "grfCabecera");
        g.Pie->Height = 400;
        txtTotal = g.Pie->Agregar<Campo>("txtTotal", 0, 0, 3000, 300);
        // Tall enough that a second Detail does not fit on the page: the number of rows asked for
        // is therefore the number of pages, which the tests use to reach page 100.
        Detail.Height = 11000;
        Detail.AccionPorDefecto = Accion::SiguienteRegistro;
        txtFila = Detail.Agregar<Campo>("txtFila", 0, 0, 3000, 300);
        OpcionesPie pie;
        pie.nombreAvisoFirma = "Label60";
        // When false, the frame makes no field for the total number of pages and the footer ends
        // at the "/" label.
        pie.totalPaginas = totalPaginas;
        CrearPiePagina(pie);
        PageHeader.Format = [this] {
            // Without a company row the handler leaves before writing anything, so neither the
            // document number nor its barcode gets a text. The guard must stay ahead of the calls
            // that build the header and the number prefix.
            if (SinFila(rsEmpresa)) return;
            RellenarCabeceraPagina("15/10/2023");
            const std::string numero = PrefijoNumeroDocumento("05") + "00" + "0123";
            // Field and barcode take the same string, so what is read and what is scanned cannot
            // differ. With the test's company row the prefix is "230105", and the whole is
            // "230105" + "00" + "0123" = "230105000123".
            txtNumeroDocumentoCabecera->Text = numero;
            barNumeroDocumento->Text = numero;
        };
        // Composed in BeforePrint, apart from the Format handler above, so the security code is
        // still written when that handler returns early for lack of a company row.
        PageHeader.BeforePrint = [this] { ComponerCodigoSeguridad(); };
        // Each pass prints one row and asks for another. The pass that finds no row left returns
        // without asking, and that is what stops the repetition.
        Detail.Format = [this] {
            if (fila_ >= filas_) return;
            txtFila->Text = std::to_string(++fila_);
            // Adds the number already advanced on the line above, so three rows add 1 + 2 + 3 = 6.
            total_ += fila_;
            Detail.PedirOtraPasada();
        };
        // Formats the total only when the footer is laid out, when all rows have been added to it.
        g.Pie->Format = [this] { txtTotal->Text = vb::Format(vb::Variant(total_), "########,##0"); };
        // Counts a footer after its page's header has been composed, so the code on page 2 carries
        // 01 as the footers before it.
        PageFooter.Format = [this] { ContarPie(); };
    }

private:
    // Clears this class's own state at the start of a run. Without it a second run would begin
    // with fila_ equal to filas_ and print no row at all, and the total would carry over.
    void IniciarInforme() override {
        fila_ = 0;
        total_ = 0;
    }
    // filas_ is fixed at construction; fila_ is the last row printed, from 0 up to filas_.
    int filas_, fila_ = 0;
    double total_ = 0;
    // Kept from the calls to Agregar for the handlers to write into; this class does not delete
    // them.
    Campo *txtTotal, *txtFila;
};

class Marco : public pruebas::PruebaInformes {
protected:
    // Gives a report ready to run. The company row is queried here, so a test that alters the
    // configuration must do it before calling this.
    std::unique_ptr<acrOficialPrueba> Oficial(int filas, bool totalPaginas = true) {
        auto d = std::make_unique<acrOficialPrueba>(Cnx(), filas, totalPaginas);
        d->rsEmpresa = std::make_shared<ado::Recordset>();
        d->rsEmpresa->Open(vexarep::ConsultaEmpresa(vexarep::FormaEmpresa::CuatroTablas), Cnx());
        // Five characters that begin every security code; the counters are appended to them.
        d->CodigoSeguridadInforme = "54321";
        return d;
    }
};

TEST_F(Marco, CadaPaginaOficialLlevaNumeroDeDocumentoYCodigoConContadores) {
    auto d = Oficial(3);
    const Documento& doc = d->Ejecutar();
    // Must be an ASSERT: the loop below indexes pages 0 to 2 and has no meaning with fewer.
    ASSERT_EQ(doc.Paginas(), 3);
    for (int p = 0; p < 3; ++p) {
        ASSERT_NE(doc.Barra(p, "barNumeroDocumento"), nullptr);
        EXPECT_EQ(doc.Barra(p, "barNumeroDocumento")->texto, "230105000123");
        ASSERT_NE(doc.Barra(p, "barCodigoSeguridad"), nullptr);
        // The page counter starts at 1 and the footer counter at 0: page 2 reads "54321" + "02" +
        // "01" = "543210201".
        EXPECT_EQ(doc.Barra(p, "barCodigoSeguridad")->texto,
                  "54321" + pruebas::DosDigitos(p + 1) + pruebas::DosDigitos(p));
        EXPECT_EQ(doc.TextosDe(p, "txtNumeroDocumentoCabecera"), std::vector<std::string>{"230105000123"});
        EXPECT_EQ(doc.TextosDe(p, "Label60"),
                  std::vector<std::string>{"Se deberán firmar todas las páginas de este documento."});
        EXPECT_EQ(pruebas::ContarImagenes(doc, p, "imgLogoTesmar"), 1u);
    }
    // The total reaches the first pages too, although it is known only when the last page has been
    // laid out.
    EXPECT_EQ(Unidos(doc, "txtPaginasTotales"), "3|3|3");
    EXPECT_EQ(Unidos(doc, "txtTotal"), "6");
}

// Preview and then print run the same object again: counters and running totals start afresh in
// each run, so the second run prints what the first did.
TEST_F(Marco, UnaSegundaEjecucionEmpiezaConContadoresYTotalesNuevos) {
    auto d = Oficial(3);
    // Dumped to a string of its own before the second run, so that the comparison does not depend
    // on a result the same object is about to replace.
    const std::string primera = informes::Volcar(d->Ejecutar());
    const std::string segunda = informes::Volcar(d->Ejecutar());
    EXPECT_EQ(segunda, primera);
    // The last two digits are the footers before the page; a count left over from the first run
    // would show there instead of 00.
    EXPECT_EQ(d->Resultado().Barra(0, "barCodigoSeguridad")->texto, "543210100");
    EXPECT_EQ(Unidos(d->Resultado(), "txtTotal"), "6");
}

// A barcode reader reads both barcodes of the official header, at the resolutions of printers and
// scanners, on the first page and on the 100th (the longest security code): nothing is drawn inside
// a barcode's box, which holds its quiet zones.
TEST_F(Marco, LosCodigosDeBarrasDeLaCabeceraOficialSeLeenConUnLector) {
    // More than 100 pages are needed to reach index 99, the page whose code is "54321" + "100" +
    // "99".
    auto d = Oficial(102);
    const Documento& doc = d->Ejecutar();
    for (auto [pagina, codigo] : {std::pair{0, "543210100"}, std::pair{99, "5432110099"}}) {
        for (const char* control : {"barNumeroDocumento", "barCodigoSeguridad"}) {
            const auto* b = doc.Barra(pagina, control);
            ASSERT_NE(b, nullptr) << control;
            const Rect& q = b->caja;
            // The comparisons are strict, so two boxes that only share an edge do not overlap. A
            // line of no width or height still counts when it runs strictly inside the barcode's
            // box.
            auto corta = [&](const Rect& r) {
                return r.x < q.derecha() && q.x < r.derecha() && r.y < q.abajo() && q.y < r.abajo();
            };
            for (const auto& e : doc.paginas[static_cast<std::size_t>(pagina)].elementos) {
                // The barcode's own element is told apart by control name; without this it would
                // be compared with its own box.
                if (OrigenDe(e).control == control) continue;
                if (auto* t = std::get_if<ElemTexto>(&e)) {
                    EXPECT_FALSE(corta(t->caja)) << t->control;
                }
                if (auto* l = std::get_if<ElemLinea>(&e)) {
                    // A line may be stored with its ends in either order, so its box is rebuilt
                    // from the smaller coordinates and the absolute lengths.
                    EXPECT_FALSE(corta(Rect{std::min(l->x1, l->x2), std::min(l->y1, l->y2),
                                            std::abs(l->x2 - l->x1), std::abs(l->y2 - l->y1)}))
                        << l->control;
                }
                if (auto* r = std::get_if<ElemRect>(&e)) {
                    // A rectangle passes in two ways: apart from the barcode, or strictly around
                    // it on all four sides, as a frame is. One that crosses the box, lies inside
                    // it or coincides with a side of it fails.
                    EXPECT_TRUE(!corta(r->caja) || (r->caja.x < q.x && q.derecha() < r->caja.derecha() &&
                                                    r->caja.y < q.y && q.abajo() < r->caja.abajo()))
                        << r->control;
                }
            }
        }
        for (double ppp : {150.0, 300.0, 600.0}) {
            SCOPED_TRACE("page " + std::to_string(pagina + 1) + " at " +
                         std::to_string(static_cast<int>(ppp)) + " dpi");
            // Compared as a set, so the order in which the reader finds the codes does not matter,
            // but a missing, misread or additional code fails. The same image name serves every
            // page and resolution in turn.
            EXPECT_EQ(pruebas::Leidos(doc, pagina, ppp, base->Carpeta() / "cabecera.png"),
                      (std::set<std::string>{"230105000123", codigo}));
        }
    }
}

TEST_F(Marco, DesdeElPieCienElCodigoLlevaCuatroCeros) {
    auto d = Oficial(102);
    const Documento& doc = d->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 102);
    // Page 100 has its three-digit page counter and 99 footers before it.
    EXPECT_EQ(doc.Barra(98, "barCodigoSeguridad")->texto, "543219998");
    EXPECT_EQ(doc.Barra(99, "barCodigoSeguridad")->texto, "5432110099");
    EXPECT_EQ(doc.Barra(100, "barCodigoSeguridad")->texto, "543210000");  // 100 footers before it
    // Page 102 stays at four zeros like page 101: the counters do not start again from 01 after
    // the hundredth footer.
    EXPECT_EQ(doc.Barra(101, "barCodigoSeguridad")->texto, "543210000");
}

TEST_F(Marco, UnaFilaDeEmpresaQueFaltaDejaLaCabeceraVaciaPeroNoElCodigo) {
    // Comes before Oficial, which reads the company row; a later change would not reach the
    // report.
    Ejecutar("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '99'");
    auto d = Oficial(1);
    const Documento& doc = d->Ejecutar();
    ASSERT_EQ(doc.Paginas(), 1);
    // Barra answers null here because the header handler returned before giving this barcode a
    // text.
    EXPECT_EQ(doc.Barra(0, "barNumeroDocumento"), nullptr);
    EXPECT_EQ(Unidos(doc, "lblCodigoFactoria"), "");
    ASSERT_NE(doc.Barra(0, "barCodigoSeguridad"), nullptr);
    // The counters need no company row: page 1 with no footer before it gives "54321" + "01" +
    // "00".
    EXPECT_EQ(doc.Barra(0, "barCodigoSeguridad")->texto, "543210100");
}

// Reads the second page's footer piece by piece, "Pag.", "2" and "/", and then makes sure that no
// page of the document holds a total.
TEST_F(Marco, UnPieSinCampoDeTotalTerminaEnLaBarra) {
    auto d = Oficial(2, false);
    const Documento& doc = d->Ejecutar();
    EXPECT_EQ(doc.TextosDe(1, "Label52"), std::vector<std::string>{"Pag."});
    EXPECT_EQ(doc.TextosDe(1, "txtNumeroPagina"), std::vector<std::string>{"2"});
    EXPECT_EQ(doc.TextosDe(1, "Label105"), std::vector<std::string>{"/"});
    EXPECT_TRUE(doc.TextosDe("txtPaginasTotales").empty());
}

// The logo is asked for without a path or a connection, so it has to come with the library itself.
TEST(Logo, ElLogoDeLaAutoridadVaConLaBiblioteca) {
    const QImage& logo = vexarep::LogoAutoridad();
    ASSERT_FALSE(logo.isNull());
    EXPECT_GT(logo.width(), 100);
}

// The placement check itself: two captions whose letters meet at their boxes' common side read as one
// ("Kgs.CAPTION"), unless a rule is drawn between them (framed columns of an annex).
TEST(Colocacion, DosRotulosJuntosSeLeenComoUnoSalvoConUnaReglaEntreEllos) {
    const Fuente negrita{"Arial", 9, true};
    auto rotulo = [&](const std::string& nombre, double x, const std::string& texto) {
        ElemTexto t;
        t.control = nombre;
        t.seccion = "grhCabecera";
        // The box is exactly as wide as its text, so the letters reach both sides of it; with any
        // slack, neighbouring captions would not meet.
        t.caja = Rect{x, 0, AnchoTexto(negrita, texto), 300};
        t.texto = texto;
        // Filled by hand, since these captions are placed on the page directly and no report run
        // has split their text into lines.
        t.lineas = {texto};
        t.altoLinea = AltoLinea(negrita);
        t.fuente = negrita;
        t.alineacion = Alineacion::Centro;
        return t;
    };
    Documento doc;
    doc.paginas.emplace_back();
    auto& elementos = doc.paginas[0].elementos;
    // A separate copy and not a reference into elementos, whose growth may move its items; the box
    // is needed again for the next caption and for the rule.
    const ElemTexto merma = rotulo("lblColumna5", 1000, "Mermas/Creces");
    elementos.push_back(merma);
    elementos.push_back(rotulo("lblColumna6", merma.caja.derecha(), "Factura"));
    ASSERT_EQ(pruebas::FueraDeSitio(doc, 0).size(), 1u);
    EXPECT_NE(pruebas::FueraDeSitio(doc, 0)[0].find("runs into"), std::string::npos);

    ElemLinea regla;
    // An upright rule on the common side, as high as the captions (0 to 300). It is the only
    // change between the two checks, so the clash disappears because of it alone.
    regla.x1 = regla.x2 = merma.caja.derecha();
    regla.y1 = 0;
    regla.y2 = 300;
    elementos.push_back(regla);
    EXPECT_TRUE(pruebas::FueraDeSitio(doc, 0).empty());
}

}  // namespace
