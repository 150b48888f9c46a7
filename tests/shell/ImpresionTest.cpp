// The printing path: direct printing with the stored copies, the preview with its own "Imprimir", the
// program's print dialog (printers and their state, copies, printing to a PDF file), the failures that
// reach the error window, and a print that starts at once (no pause on the clock). Printers are a scripted
// print system whose jobs are written as PDF files and read back with pdftotext and pdfinfo.
#include <QStandardPaths>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "Informes/Informes.h"
#include "PruebaPrograma.h"
#include "comun/Pdf.h"
#include "informes/Salida.h"
#include "shell/basImpresion.h"
#include "shell/frmDialogoDeImpresion.h"
#include "shell/frmError.h"
#include "shell/frmVisorDocumentos.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Ficheros.h"
#include "ventanas/Eventos.h"
#include "ventanas/Utilidades.h"

namespace {

using namespace vexa;
namespace fs = std::filesystem;
using ventanas::Texto;

using comun::PaginasPdf;
using comun::TextoPdf;

// A print system with three printers; each job is written to a PDF file of its own.
class ImpresorasDePrueba : public SistemaImpresion {
public:
    // With `accesible` false the printer is still listed by Impresoras(), but Abrir() gives
    // nothing for it and Imprimir() throws, like a printer that was removed after being listed.
    struct Impresora {
        std::string nombre;
        InformacionImpresora info;
        bool accesible = true;
    };
    // `copias` and `intercalar` are what the program asked for, while `pdf` holds the pages that
    // came out. `textos` is the dumped document, so two prints can be compared without reading a
    // PDF.
    struct Trabajo {
        std::string impresora;
        int copias;
        bool intercalar;
        fs::path pdf;
        std::string textos;
    };

    // The order matters, because the dialog tests choose printers by index: 0 "Oficina", 1
    // "Almacén", 2 "Báscula", 3 "Retirada". The last number of each is its state, chosen to give
    // different texts: 1024 is "Imprimiendo", 2 is "Error", and 3, two states at once, is "Estado
    // Desconocido".
    explicit ImpresorasDePrueba(fs::path carpeta) : carpeta_(std::move(carpeta)) {
        impresoras = {
            {"Oficina", {"LPT1:", "HP LaserJet 4050", "Planta baja", AtributoPredeterminada, 1024}, true},
            {"Almacén", {"USB001", "Epson FX-890", "", 0, 2}, true},
            {"Báscula", {"COM2:", "Generic / Text Only", "Caseta", 0, 3}, true},
            {"Retirada", {"", "", "", 0, 0}, false},
        };
    }
    std::vector<std::string> Impresoras() override {
        std::vector<std::string> r;
        for (const auto& i : impresoras) r.push_back(i.nombre);
        return r;
    }
    // The answer is fixed: it stays "Oficina" even when a test empties the list, and Abrir() then
    // finds no such printer.
    std::string Predeterminada() override { return "Oficina"; }
    // An unknown name and a printer that cannot be opened give the same empty result, so callers
    // cannot tell them apart.
    std::optional<InformacionImpresora> Abrir(const std::string& nombre) override {
        for (const auto& i : impresoras)
            if (i.nombre == nombre && i.accesible) return i.info;
        return std::nullopt;
    }
    void Imprimir(const informes::Documento& doc, const informes::OpcionesImpresion& o) override {
        // A report that names no printer goes to the default one.
        const std::string nombre = o.impresora.empty() ? Predeterminada() : o.impresora;
        // Thrown before any file is written or job noted, so a refused print leaves `trabajos`
        // empty and the tests can rely on that.
        if (!Abrir(nombre))
            throw vb::ErrorVB(5, "informes", "La impresora \"" + nombre + "\" no está instalada.");
        informes::OpcionesImpresion fichero = o;
        // The number comes from the jobs already noted, so the first is trabajo1.pdf and the
        // second trabajo2.pdf. Only this copy of the options is changed; the job below is noted
        // with the program's own.
        fichero.archivoPdf = (carpeta_ / ("trabajo" + std::to_string(trabajos.size() + 1) + ".pdf")).string();
        informes::Imprimir(doc, fichero);
        // Noted only after the print has returned, so a print that throws halfway does not count
        // as a job.
        trabajos.push_back({nombre, o.copias, o.intercalar, fichero.archivoPdf, informes::Volcar(doc)});
    }

    // Public so that a test can empty the list, which makes a workstation with no printer, and
    // read the jobs directly.
    std::vector<Impresora> impresoras;
    std::vector<Trabajo> trabajos;

private:
    fs::path carpeta_;
};

// Copies of the error window's texts, taken while it is open, since the tests compare them after
// it has closed.
struct Mostrado {
    std::string form, proc, numero, texto;
};

class Impresion : public pruebas::PruebaPrograma {
protected:
    void SetUp() override {
        PruebaPrograma::SetUp();
        // The fixture and the program share this one object, so what the tests change or read here
        // is what the program prints through.
        impresoras = std::make_shared<ImpresorasDePrueba>(base.Carpeta());
        InstalarSistemaImpresion(impresoras);
        auto& c = *ConexionBD;
        c.Execute(
            "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '06', Codigo_Ine_Municipio = "
            "'083', "
            "Codigo_Provincia_Empresa = '06', Codigo_Ine_Municipio_Empresa = '015'");
        // Sixty bales make the report longer than one page, which the paging and copy tests need
        // and assert.
        for (int i = 1; i <= 60; ++i) {
            // The number is padded to four digits after "0110": bale 1 is "01100001" and bale 60
            // is "01100060". Every third bale is of type "G", which leaves 20 of "G" and 40 of
            // "F"; the preview test looks for that 40.
            const std::string n = std::to_string(i);
            c.Execute(
                "INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada) VALUES (?, ?, "
                "0, "
                "?, 'P', ?)",
                {29635200000.0 + i, "0110" + std::string(4 - n.size(), '0') + n, i % 3 ? "F" : "G",
                 200.0 + i});
        }
        // These globals outlive a test, so each one is put back to a known value here; otherwise
        // the answer given in one test's dialog would carry over into the next.
        InformeActual = oInformesGlobal->StockBalas();
        NumeroCopiasImpresion = 1;
        IntercalarImpresion = true;
        ImprimirEnArchivo = false;
        ImpresionAceptada = false;
    }
    void TearDown() override {
        // The scripted printers are taken out before the base fixture is undone, the reverse of
        // SetUp, so that no later test prints through them.
        InstalarSistemaImpresion(nullptr);
        PruebaPrograma::TearDown();
    }

    // Only updates a row that exists. For a number without one it changes nothing and raises
    // nothing, and the print that follows is what fails. `copias` has to fit in 16 bits.
    void Ajustes(const std::string& numero, int copias, bool previsualizar, bool dialogo) {
        ConexionBD->Execute(
            "UPDATE Configuracion_Impresos SET Numero_Copias = ?, Previsualizar = ?, Dialogo_Impresion = ? "
            "WHERE "
            "Numero_Documento = ?",
            {vb::Variant(static_cast<std::int16_t>(copias)), vb::Variant(previsualizar), vb::Variant(dialogo),
             numero});
    }
    void AlMostrarError(Mostrado& m) {
        // Registered before the action that should fail. The handler writes into `m` later, so `m`
        // must live until then; if the error window never comes, its fields stay empty and the
        // comparisons fail.
        ui->AlMostrar("frmError", [&m](QDialog& d) {
            auto& f = static_cast<frmError&>(d);
            m = {Texto(f.lblForm->text()), Texto(f.lblProc->text()), Texto(f.lblNumErr->text()),
                 Texto(f.lblTexto->text())};
            f.cmdContinuar->click();
        });
    }
    // Seconds the fixed clock moved since the start of the test.
    double SegundosEsperados() const {
        // A date serial counts days, so the difference is multiplied by 86400 to give seconds.
        // Rounding to the millisecond removes the noise left by subtracting two large doubles, so
        // that "no wait" compares as exactly 0.
        return std::round((vb::Now().serial - comun::BaseDatosPrueba::AhoraPrueba().serial) * 86400.0 *
                          1000) /
               1000;
    }
    // Runs the report afresh and counts the pages of a single copy, from the data as it stands at
    // the call.
    int PaginasInforme() { return InformeActual->Ejecutar().Paginas(); }
    // Texts of the boxes shown since the last call, and forgets them.
    std::vector<std::string> Mostrados() {
        // The texts are copied out before the interactions are forgotten, so each call returns
        // only what came after the previous one.
        std::vector<std::string> r;
        for (const auto& m : ui->Mensajes()) r.push_back(m.texto);
        ui->OlvidarInteracciones();
        return r;
    }

    std::shared_ptr<ImpresorasDePrueba> impresoras;
};

// The cast is unchecked, here and in Visor below: each is valid only inside a handler registered
// for the window of that name.
frmDialogoDeImpresion& Dialogo(QDialog& d) {
    return static_cast<frmDialogoDeImpresion&>(d);
}
frmVisorDocumentos& Visor(QDialog& d) {
    return static_cast<frmVisorDocumentos&>(d);
}

// --- direct printing ---------------------------------------------------------------------------

TEST_F(Impresion, SinVistaPreviaNiDialogoImprimeLasCopiasGuardadasEnLaImpresoraDelInforme) {
    Ajustes("81", 2, false, false);
    // The length of one copy, measured first. With at least two pages, the check on the printed
    // file tells copies from pages.
    const int paginas = PaginasInforme();
    ASSERT_GE(paginas, 2);
    ImprimirDocumento("81");
    ASSERT_EQ(impresoras->trabajos.size(), 1u);
    const auto& t = impresoras->trabajos[0];
    EXPECT_EQ(t.impresora, "Oficina");
    EXPECT_EQ(t.copias, 2);
    EXPECT_TRUE(t.intercalar);
    // The file holds the copies one after another, so two copies of the report have twice its
    // pages.
    EXPECT_EQ(PaginasPdf(t.pdf), 2 * paginas);
    const std::string texto = TextoPdf(t.pdf);
    EXPECT_NE(texto.find("Stock de Balas"), std::string::npos) << texto;
    // The last bale inserted, so the print reached the end of the list.
    EXPECT_NE(texto.find("01100060"), std::string::npos);
    EXPECT_NE(texto.find("Pag."), std::string::npos);
    // Nothing asked of the user, and nothing waited for.
    for (const auto& i : ui->Interacciones()) EXPECT_NE(i.tipo, ventanas::TipoInteraccion::Modal) << i.texto;
    // The test clock is fixed and moves only when something waits on it, so zero means that the
    // print began without a pause.
    EXPECT_DOUBLE_EQ(SegundosEsperados(), 0.0);
}

// A window prints a report in one call: the report becomes the one in course and leaves by the
// settings of its print number.
TEST_F(Impresion, UnaLlamadaImprimeUnInformeConSuNumeroDeImpresion) {
    Ajustes(impresos::Listados, 1, false, false);
    // SetUp left a report in course. It is cleared so that the one printed can only come from the
    // call below.
    InformeActual.reset();
    std::shared_ptr<informes::Informe> informe = oInformesGlobal->StockBalas();
    ImprimirDocumento(informe, impresos::Listados);
    ASSERT_EQ(impresoras->trabajos.size(), 1u);
    EXPECT_NE(impresoras->trabajos[0].textos.find("01100060"), std::string::npos);
    // Compares pointers: the report in course is the very object passed in, not another one of the
    // same kind.
    EXPECT_EQ(InformeActual, informe);
}

// Every named print number has its settings row in a new gin database.
TEST_F(Impresion, CadaNumeroDeImpresionTieneSusAjustes) {
    // The report is the same for all eight, since only the settings row is being tested. Ajustes
    // cannot create a missing row, so a number without one would print nothing and leave the count
    // below at fewer than eight.
    for (const char* numero :
         {impresos::DocumentoControl, impresos::RelacionEntradas, impresos::LibroProductos,
          impresos::LibroAlgodonBruto, impresos::LibroBalasYLotes, impresos::Listados,
          impresos::DeclaracionSinSolicitud, impresos::AnexoFinCampana}) {
        Ajustes(numero, 1, false, false);
        ImprimirDocumento(numero);
    }
    EXPECT_EQ(impresoras->trabajos.size(), 8u);
}

// The failed read of the settings does not reach the caller: ImprimirDocumento turns it into an
// error window under its own name, and nothing is sent to a printer.
TEST_F(Impresion, SinFilaDeAjustesNoImprimeYMuestraElError) {
    Mostrado m;
    AlMostrarError(m);
    ImprimirDocumento("99");
    EXPECT_TRUE(impresoras->trabajos.empty());
    EXPECT_EQ(m.form, "basRutinas.bas");
    EXPECT_EQ(m.proc, "ImprimirDocumento");
    EXPECT_EQ(m.numero, "-9000");
    EXPECT_EQ(m.texto, "La fila que se intenta leer ha sido borrada.");
}

TEST_F(Impresion, UnaImpresoraQueFallaLlegaALaVentanaDeError) {
    Ajustes("81", 1, false, false);
    // The printer travels with the report. This one cannot be opened, so the print system throws,
    // and the name in its message is what the test looks for.
    InformeActual->Printer.PrinterName = "Retirada";
    Mostrado m;
    AlMostrarError(m);
    ImprimirDocumento("81");
    EXPECT_TRUE(impresoras->trabajos.empty());
    EXPECT_EQ(m.form, "basRutinas.bas");
    EXPECT_EQ(m.proc, "ImprimirDocumento");
    EXPECT_NE(m.texto.find("Retirada"), std::string::npos) << m.texto;
}

// 91 is the Visual Basic number for an object variable that is not set, which is how a missing
// report is told.
TEST_F(Impresion, SinInformeEnCursoElErrorVaALaVentanaDeError) {
    Ajustes("81", 1, false, false);
    InformeActual.reset();
    Mostrado m;
    AlMostrarError(m);
    ImprimirDocumento("81");
    EXPECT_EQ(m.numero, "91");
    EXPECT_TRUE(impresoras->trabajos.empty());
}

// --- preview -------------------------------------------------------------------------------------

TEST_F(Impresion, LaVistaPreviaNoMuestraElDialogoHastaPulsarImprimirYQuedaAbierta) {
    // With both the preview and the dialog switched on, the preview comes first and the dialog
    // waits for its "Imprimir".
    Ajustes("81", 3, true, true);
    // The viewer can only be looked at from inside its handler, so the readings are kept here and
    // compared after ImprimirDocumento returns.
    bool dialogoAntesDeImprimir = false, abiertoTrasImprimir = false;
    std::string titulo, documento, textosVisor;
    // The count for the report starts at -1 because the expected value is 0: a handler that never
    // ran must not pass as a right answer.
    int paginasVisor = 0, paginasEnElInforme = -1, paginasTrasImprimir = 0;
    ui->AlMostrar("frmVisorDocumentos", [&](QDialog& d) {
        auto& v = Visor(d);
        titulo = Texto(v.windowTitle());
        documento = v.sDocumento;
        paginasVisor = v.acrVisor->Documento().Paginas();
        // The laid-out pages are held once, by the preview.
        paginasEnElInforme = v.acrVisor->Report()->Resultado().Paginas();
        textosVisor = informes::Volcar(v.acrVisor->Documento());
        // The tools of the viewer that print, copy and search are off; the program's own is on.
        EXPECT_FALSE(v.acrVisor->HerramientaPorTexto("Copiar")->isVisible());
        EXPECT_FALSE(v.acrVisor->HerramientaPorTexto("Buscar")->isVisible());
        EXPECT_FALSE(v.acrVisor->HerramientaPorTexto("Imprimir informe")->isVisible());
        EXPECT_EQ(Texto(v.acrVisor->Herramienta(2)->text()), "Imprimir");
        EXPECT_EQ(v.acrVisor->IdHerramienta(3), 999);
        // The viewer itself is one interaction, so more than one at this point means that
        // something else was already shown.
        dialogoAntesDeImprimir = !impresoras->trabajos.empty() || ui->Interacciones().size() > 1;
        // Registered only now, after the reading above, so the dialog that is answered is the one
        // raised by the press below.
        ui->AlMostrar("frmDialogoDeImpresion", [](QDialog& dd) {
            auto& dlg = Dialogo(dd);
            // The dialog opens with the copies stored in the settings.
            EXPECT_EQ(Texto(dlg.txtNumeroCopias->text()), "3");
            dlg.cmdAcpetar->click();
        });
        v.acrVisor->Pulsar(v.acrVisor->HerramientaPorTexto("Imprimir"));
        // Read after the press has been dealt with, dialog and print included, so it tells whether
        // printing closed the viewer.
        abiertoTrasImprimir = v.isVisible();
        paginasTrasImprimir = v.acrVisor->Documento().Paginas();
    });
    ImprimirDocumento("81");
    EXPECT_GT(paginasVisor, 0);
    // Zero pages in the report while the viewer has them all: the result was handed over, not kept
    // twice.
    EXPECT_EQ(paginasEnElInforme, 0);
    EXPECT_EQ(paginasTrasImprimir, paginasVisor);
    EXPECT_EQ(titulo, "Stock de Balas");
    EXPECT_EQ(documento, "81");
    EXPECT_FALSE(dialogoAntesDeImprimir);
    EXPECT_TRUE(abiertoTrasImprimir);
    ASSERT_EQ(impresoras->trabajos.size(), 1u);
    EXPECT_EQ(impresoras->trabajos[0].copias, 3);
    // The three copies come from the dialog, which was accepted without changing the stored
    // number.
    EXPECT_EQ(PaginasPdf(impresoras->trabajos[0].pdf), 3 * paginasVisor);
    // The print after the preview runs the same report again and prints what the preview showed.
    EXPECT_EQ(impresoras->trabajos[0].textos, textosVisor);
    // Looks in the dump for a line of this field ending in "40", the number of bales of type "F"
    // among the sixty. The pattern cannot run past a line end, so the name and the number must be
    // on the same line.
    EXPECT_TRUE(std::regex_search(textosVisor, std::regex("texto txtTotalNumeroBalas [^\\n]*\"40\"\\n")))
        << textosVisor;
    EXPECT_DOUBLE_EQ(SegundosEsperados(), 0.0);
}

TEST_F(Impresion, EscCierraLaVistaPrevia) {
    Ajustes("81", 1, true, true);
    // Starts as true, the wrong answer, so the test also fails if the viewer never appears.
    bool abiertoTrasEsc = true;
    ui->AlMostrar("frmVisorDocumentos", [&](QDialog& d) {
        auto& v = Visor(d);
        v.activateWindow();
        pruebas::Procesar();
        // The focus on the page itself, as after a click on it.
        QWidget* foco = v.focusWidget() ? v.focusWidget() : v.acrVisor;
        QKeyEvent pulsar(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent returns once the key has been handled, so the next line sees its effect. A key
        // that the focused control does not take goes up to its parents, which is how it can reach
        // the window.
        QApplication::sendEvent(foco, &pulsar);
        abiertoTrasEsc = v.isVisible();
    });
    ImprimirDocumento("81");
    EXPECT_FALSE(abiertoTrasEsc);
    EXPECT_TRUE(impresoras->trabajos.empty());
}

// The opposite of the case with the dialog: with it switched off, "Imprimir" prints at once with
// the stored copies and the viewer closes behind it.
TEST_F(Impresion, EnLaVistaPreviaImprimirSinDialogoImprimeLasCopiasYCierraElVisor) {
    Ajustes("81", 2, true, false);
    bool abiertoTrasImprimir = true;
    ui->AlMostrar("frmVisorDocumentos", [&](QDialog& d) {
        auto& v = Visor(d);
        v.acrVisor->Pulsar(v.acrVisor->HerramientaPorTexto("Imprimir"));
        abiertoTrasImprimir = v.isVisible();
    });
    ImprimirDocumento("81");
    EXPECT_FALSE(abiertoTrasImprimir);
    ASSERT_EQ(impresoras->trabajos.size(), 1u);
    EXPECT_EQ(impresoras->trabajos[0].copias, 2);
    EXPECT_EQ(impresoras->trabajos[0].impresora, "Oficina");
}

TEST_F(Impresion, ElVisorPasaPaginasYExportaAPdfConSuPropiaHerramienta) {
    Ajustes("81", 1, true, true);
    const fs::path pdf = base.Carpeta() / "desde el visor.pdf";
    // The answer to the save box is queued beforehand and used when "Exportar a PDF" asks for a
    // file.
    ui->ResponderGuardarFichero(pdf);
    ui->AlMostrar("frmVisorDocumentos", [&](QDialog& d) {
        auto* visor = Visor(d).acrVisor;
        ASSERT_GE(visor->Documento().Paginas(), 2);
        visor->Pulsar(visor->HerramientaPorTexto("Siguiente"));
        // Pages count from zero, so 1 is the second page.
        EXPECT_EQ(visor->PaginaActual(), 1);
        visor->Pulsar(visor->HerramientaPorTexto("Primera"));
        EXPECT_EQ(visor->PaginaActual(), 0);
        // A switched-off tool cannot be pressed.
        visor->Pulsar(visor->HerramientaPorTexto("Copiar"));
        // The viewer is back on its first page, yet the file must hold the whole report, as the
        // page count below shows.
        visor->Pulsar(visor->HerramientaPorTexto("Exportar a PDF"));
        EXPECT_TRUE(d.isVisible());
    });
    ImprimirDocumento("81");
    // Exporting goes straight to the file and leaves no job at a printer.
    EXPECT_TRUE(impresoras->trabajos.empty());
    EXPECT_EQ(PaginasPdf(pdf), PaginasInforme());
    EXPECT_NE(TextoPdf(pdf).find("Stock de Balas"), std::string::npos);
}

// The preview is used from the keyboard alone: its keys page, export and print as its tools do.
TEST_F(Impresion, ElVisorSeManejaConElTeclado) {
    Ajustes("81", 1, true, false);
    const fs::path pdf = base.Carpeta() / "desde el teclado.pdf";
    ui->ResponderGuardarFichero(pdf);
    std::vector<int> paginas;
    ui->AlMostrar("frmVisorDocumentos", [&](QDialog& d) {
        auto& v = Visor(d);
        // Qt gives shortcuts to the active window, so the viewer is made active before any key is
        // sent.
        QApplication::setActiveWindow(&v);
        pruebas::Procesar();
        // The window may have no focused control yet; the keys then go to the viewer control
        // itself.
        QWidget* foco = v.focusWidget() ? v.focusWidget() : v.acrVisor;
        // Each key starts from the page left by the one before: next page gives 1, previous page
        // 0, Ctrl+End the last page and Ctrl+Home 0 again.
        for (const QKeyCombination tecla :
             {QKeyCombination(Qt::Key_PageDown), QKeyCombination(Qt::Key_PageUp), Qt::CTRL | Qt::Key_End,
              Qt::CTRL | Qt::Key_Home}) {
            QTest::keyClick(foco, tecla.key(), tecla.keyboardModifiers());
            paginas.push_back(v.acrVisor->PaginaActual());
        }
        QTest::keyClick(foco, Qt::Key_E, Qt::ControlModifier);
        EXPECT_TRUE(d.isVisible());
        // Comes last because, with the dialog switched off, printing closes the viewer and no key
        // could follow.
        QTest::keyClick(foco, Qt::Key_P, Qt::ControlModifier);
    });
    ImprimirDocumento("81");
    const int ultima = PaginasInforme() - 1;
    // With a single page the first key could not move to page 1, so the sequence below would prove
    // nothing.
    ASSERT_GE(ultima, 1);
    EXPECT_EQ(paginas, (std::vector<int>{1, 0, ultima, 0}));
    EXPECT_EQ(PaginasPdf(pdf), PaginasInforme());
    ASSERT_EQ(impresoras->trabajos.size(), 1u) << "Ctrl+P prints as the tool does";
}

TEST_F(Impresion, EnLaVistaPreviaImprimirEnArchivoExportaYElVisorSigueAbierto) {
    Ajustes("81", 1, true, true);
    // The name has no extension, and the file is looked for below under exactly this name.
    const fs::path pdf = base.Carpeta() / "stock";
    ui->ResponderGuardarFichero(pdf);
    bool abierto = false;
    ui->AlMostrar("frmVisorDocumentos", [&](QDialog& d) {
        // The script for the dialog is added while the viewer is open, just ahead of the press
        // that raises it.
        ui->AlMostrar("frmDialogoDeImpresion", [](QDialog& dd) {
            Dialogo(dd).chkImprimirArchivo->setChecked(true);
            Dialogo(dd).cmdAcpetar->click();
        });
        Visor(d).acrVisor->Pulsar(Visor(d).acrVisor->HerramientaPorTexto("Imprimir"));
        abierto = d.isVisible();
    });
    ImprimirDocumento("81");
    EXPECT_TRUE(abierto);
    // Printing to a file counts as an export: no job reaches the print system, and the viewer
    // stays open for more.
    EXPECT_TRUE(impresoras->trabajos.empty());
    EXPECT_EQ(PaginasPdf(pdf), PaginasInforme());
}

TEST_F(Impresion, UnFalloEnElImprimirDelVisorSeInformaYElVisorSigueAbierto) {
    Ajustes("81", 1, true, false);
    // With the dialog switched off a successful print would close the viewer, so finding it still
    // open below is due to the failure.
    InformeActual->Printer.PrinterName = "Retirada";
    Mostrado m;
    bool abierto = false;
    ui->AlMostrar("frmVisorDocumentos", [&](QDialog& d) {
        AlMostrarError(m);
        Visor(d).acrVisor->Pulsar(Visor(d).acrVisor->HerramientaPorTexto("Imprimir"));
        abierto = d.isVisible();
    });
    ImprimirDocumento("81");
    EXPECT_TRUE(abierto);
    // The error names the viewer's own handler and not ImprimirDocumento: the failure is dealt
    // with where the button was pressed, which is what keeps the viewer open.
    EXPECT_EQ(m.form, "frmVisorDocumentos");
    EXPECT_EQ(m.proc, "acrVisor_ToolbarClick");
}

// --- the print dialog ----------------------------------------------------------------------------

TEST_F(Impresion, ElDialogoMuestraLasImpresorasConSuEstadoYLaElegidaQuedaEnElInforme) {
    Ajustes("81", 3, false, true);
    struct Info {
        std::string estado, tipo, ubicacion, comentario;
    };
    std::vector<Info> vistos;
    std::vector<std::string> lista;
    int copiasBarra = 0;
    // Starts as true so that only a press seen to open nothing can turn it false.
    bool propiedadesDeRetirada = true;
    // One answer is queued, for the one properties box expected; the count at the end of the test
    // confirms that there was no second.
    ui->ResponderPropiedadesImpresora(true);
    ui->AlMostrar("frmDialogoDeImpresion", [&](QDialog& d) {
        auto& dlg = Dialogo(d);
        // Takes down the four labels as they stand, once for each printer chosen, so the changes
        // can be compared after the dialog has closed.
        auto ver = [&] {
            vistos.push_back({Texto(dlg.lblLiteralEstado->text()), Texto(dlg.lblLiteralTipo->text()),
                              Texto(dlg.lblLiteralUbicacion->text()),
                              Texto(dlg.lblLiteralComentario->text())});
        };
        for (int i = 0; i < dlg.cboImpresoras->count(); ++i)
            lista.push_back(Texto(dlg.cboImpresoras->itemText(i)));
        EXPECT_EQ(Texto(dlg.cboImpresoras->currentText()), "Oficina");
        EXPECT_EQ(Texto(dlg.windowTitle()), " Imprimir...");
        copiasBarra = dlg.scbNumeroCopias->value();
        EXPECT_TRUE(dlg.chkIntercalar->isChecked());
        EXPECT_FALSE(dlg.chkIntercalar->isEnabled());
        EXPECT_TRUE(dlg.optTodo->isChecked());
        EXPECT_FALSE(dlg.optPaginas->isEnabled());
        EXPECT_FALSE(dlg.optSeleccion->isEnabled());
        EXPECT_FALSE(dlg.imgNoIntercalar->isVisibleTo(&dlg));
        ver();
        dlg.cmdPropiedades->click();  // the default printer's properties
        // The list counts from zero, so 1 is "Almacén".
        ventanas::ListIndex(dlg.cboImpresoras, 1);
        ver();
        ventanas::ListIndex(dlg.cboImpresoras, 2);
        ver();
        // A printer that cannot be opened: the labels keep what they showed; no properties dialog.
        ventanas::ListIndex(dlg.cboImpresoras, 3);
        ver();
        // Counting the interactions on both sides of the press shows whether it opened a
        // properties box.
        const auto antes = ui->Interacciones().size();
        dlg.cmdPropiedades->click();
        propiedadesDeRetirada = ui->Interacciones().size() != antes;
        // Chosen again just before cancelling, to show below that the choice reaches the report
        // without the dialog being accepted.
        ventanas::ListIndex(dlg.cboImpresoras, 1);
        dlg.cmdCancelar->click();
    });
    ImprimirDocumento("81");
    EXPECT_EQ(lista, (std::vector<std::string>{"Oficina", "Almacén", "Báscula", "Retirada"}));
    EXPECT_EQ(copiasBarra, 3);
    ASSERT_EQ(vistos.size(), 4u);
    // The default printer's attribute puts its own words before the text of the state, separated
    // by a semicolon.
    EXPECT_EQ(vistos[0].estado, "Impresora predeterminada;Imprimiendo");
    EXPECT_EQ(vistos[0].tipo, "HP LaserJet 4050");
    EXPECT_EQ(vistos[0].ubicacion, "LPT1:");
    EXPECT_EQ(vistos[0].comentario, "Planta baja");
    EXPECT_EQ(vistos[1].estado, "Error");
    EXPECT_EQ(vistos[1].ubicacion, "USB001");
    EXPECT_EQ(vistos[1].comentario, "");
    EXPECT_EQ(vistos[2].estado, "Estado Desconocido");  // paused and in error at once
    EXPECT_EQ(vistos[3].estado, "Estado Desconocido");
    // "Báscula" also showed an unknown state, so the state alone would not tell the two apart. The
    // type still being that of "Báscula" is what shows the labels were left as they were.
    EXPECT_EQ(vistos[3].tipo, "Generic / Text Only");
    EXPECT_FALSE(propiedadesDeRetirada);
    int propiedades = 0;
    for (const auto& i : ui->Interacciones())
        if (i.tipo == ventanas::TipoInteraccion::PropiedadesImpresora) ++propiedades;
    EXPECT_EQ(propiedades, 1);
    // Cancelled: nothing printed, yet the printer chosen stays on the report.
    EXPECT_FALSE(ImpresionAceptada);
    EXPECT_TRUE(impresoras->trabajos.empty());
    EXPECT_EQ(InformeActual->Printer.PrinterName, "Almacén");
}

TEST_F(Impresion, LasCopiasDelDialogoSeCorrigenYSeImprimenEnLaImpresoraElegida) {
    Ajustes("81", 3, false, true);
    std::vector<std::string> cajas;
    ui->AlMostrar("frmDialogoDeImpresion", [&](QDialog& d) {
        auto& dlg = Dialogo(d);
        // Notes the text box and the scroll bar together, as "text/bar", because a change in
        // either is expected to move the other.
        auto caja = [&] {
            cajas.push_back(Texto(dlg.txtNumeroCopias->text()) + "/" +
                            std::to_string(dlg.scbNumeroCopias->value()));
        };
        caja();
        dlg.txtNumeroCopias->setText("0");  // turns into 1 at once
        caja();
        dlg.txtNumeroCopias->setText("abc");  // left as typed until the box is left
        caja();
        // Called directly, since setting the text does not move the focus and the correction is
        // made only on leaving the box.
        dlg.txtNumeroCopias_LostFocus();
        caja();
        dlg.txtNumeroCopias->setText("40000");  // more than the printers take
        caja();
        // The change comes from the bar this time, and the text has to follow it.
        dlg.scbNumeroCopias->setValue(4);
        caja();
        ventanas::ListIndex(dlg.cboImpresoras, 1);
        dlg.cmdAcpetar->click();
    });
    ImprimirDocumento("81");
    // In "abc/1" the bar keeps the last valid number while the text is not one. Then 40000 is cut
    // to 32767, the largest signed 16-bit value, in both controls.
    EXPECT_EQ(cajas, (std::vector<std::string>{"3/3", "1/1", "abc/1", "1/1", "32767/32767", "4/4"}));
    EXPECT_TRUE(ImpresionAceptada);
    EXPECT_FALSE(ImprimirEnArchivo);
    // The dialog hands its answer to the print through this global: 4 as last set, and not the 3
    // of the settings.
    EXPECT_EQ(NumeroCopiasImpresion, 4);
    ASSERT_EQ(impresoras->trabajos.size(), 1u);
    EXPECT_EQ(impresoras->trabajos[0].impresora, "Almacén");
    EXPECT_EQ(impresoras->trabajos[0].copias, 4);
    EXPECT_TRUE(impresoras->trabajos[0].intercalar);
    EXPECT_EQ(PaginasPdf(impresoras->trabajos[0].pdf), 4 * PaginasInforme());
}

TEST_F(Impresion, ImprimirEnArchivoPideElFicheroYLoUsaTalCual) {
    Ajustes("81", 1, false, true);
    const fs::path pdf = base.Carpeta() / "stock sin extension";
    ui->ResponderGuardarFichero(pdf);
    ui->AlMostrar("frmDialogoDeImpresion", [](QDialog& d) {
        Dialogo(d).chkImprimirArchivo->setChecked(true);
        Dialogo(d).cmdAcpetar->click();
    });
    ImprimirDocumento("81");
    // With the file box ticked, no job goes to the printer selected in the dialog.
    EXPECT_TRUE(impresoras->trabajos.empty());
    const ventanas::Interaccion* guardar = nullptr;
    for (const auto& i : ui->Interacciones())
        if (i.tipo == ventanas::TipoInteraccion::GuardarFichero) guardar = &i;
    ASSERT_NE(guardar, nullptr);
    EXPECT_EQ(guardar->titulo, "Guardar");
    EXPECT_EQ(guardar->filtro, "Fichero PDF|*.pdf");
    // The document's name as a PDF, proposed in the user's documents folder.
    EXPECT_EQ(guardar->porDefecto, "Stock de Balas.pdf");
    EXPECT_EQ(guardar->carpeta,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
    ASSERT_TRUE(fs::exists(pdf));
    // Nothing is added to the name the user gave, even though it has no extension.
    EXPECT_FALSE(fs::exists(base.Carpeta() / "stock sin extension.pdf"));
    EXPECT_EQ(PaginasPdf(pdf), PaginasInforme());
    const std::string texto = TextoPdf(pdf);
    EXPECT_NE(texto.find("Nº DE BALA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("MERU Desmotadora"), std::string::npos);
}

TEST_F(Impresion, CancelarElFicheroNoExportaNadaNiDaError) {
    Ajustes("81", 1, false, true);
    // An empty answer stands for a user who cancels the save box. That is a choice and not a
    // failure, so the print ends with no file, no job and no error window.
    ui->ResponderGuardarFichero(std::nullopt);
    ui->AlMostrar("frmDialogoDeImpresion", [](QDialog& d) {
        Dialogo(d).chkImprimirArchivo->setChecked(true);
        Dialogo(d).cmdAcpetar->click();
    });
    ImprimirDocumento("81");
    EXPECT_TRUE(impresoras->trabajos.empty());
    EXPECT_FALSE(fs::exists(base.Carpeta() / "Stock de Balas"));
    for (const auto& i : ui->Interacciones()) EXPECT_NE(i.texto, "frmError");
}

// A PDF file that cannot be written (a folder this user cannot write, a full disk, a folder that is not
// there) is told in a plain box naming the file, with what to do, never in the error window; nothing is
// left under the name, and the same export to a sound place then goes in.
TEST_F(Impresion, UnPdfQueNoSeEscribeSeDiceConElFicheroYQueHacer) {
    Ajustes("81", 1, false, true);
    const fs::path protegida = base.Carpeta() / "protegida";
    fs::create_directory(protegida);
    // `motivo` must open the message and `consejo` must close it. What the system says in between
    // is not compared, as in the first case, whose reason is left open after the colon.
    struct Caso {
        const char* nombre;
        fs::path pdf;
        std::function<bool()> preparar;  // false when this machine cannot set the case up
        std::string motivo, consejo;
    };
    // Held outside the cases so that one can start the protection and the loop can lift it once
    // the export has been tried.
    std::optional<comun::ProtegerContraEscritura> proteccion;
    const Caso casos[] = {
        {"carpeta de sólo lectura", protegida / "stock.pdf",
         [&] {
             // The folder stays protected until the reset in the loop. The protection may have no
             // effect, as when the tests run as root, and the case is then passed over.
             proteccion.emplace(protegida);
             return proteccion->Activa();
         },
         "No se puede escribir el fichero PDF \"" + (protegida / "stock.pdf").string() + "\": ",
         "guárdelo en una carpeta donde pueda escribir, como la de sus documentos."},
        {"disco lleno", base.Carpeta() / "lleno.pdf",
         [&] {
             // The PDF is first written under a temporary name. A link placed there to /dev/full
             // can be opened but fails on writing as a full disk does, hence a message about
             // finishing the file rather than opening it.
             fs::create_symlink("/dev/full", vb::RutaTemporal(base.Carpeta() / "lleno.pdf"));
             return true;
         },
         "No se pudo terminar el fichero PDF \"" + (base.Carpeta() / "lleno.pdf").string() +
             "\": el disco está lleno.",
         "Libere espacio en ese disco o guárdelo en otro."},
        {"carpeta que no existe", base.Carpeta() / "no hay" / "stock.pdf", [] { return true; },
         "No se puede escribir el fichero PDF \"" + (base.Carpeta() / "no hay" / "stock.pdf").string() +
             "\": no existe.",
         "Elija una carpeta que exista."},
    };
    // Set once for all the cases. It must never run: if it does, it fails the test with the text
    // shown and closes the window so that the test can go on.
    ui->AlMostrar("frmError", [](QDialog& d) {
        ADD_FAILURE() << "ventana de error: " << Texto(static_cast<frmError&>(d).lblTexto->text());
        d.close();
    });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Passes over this case alone; skipping the whole test would lose the others, which need
        // no protected folder.
        if (!c.preparar()) {
            proteccion.reset();
            continue;
        }
        ui->OlvidarInteracciones();
        ui->ResponderGuardarFichero(c.pdf);
        ui->ResponderMsgBox(ventanas::vbOK);
        ui->AlMostrar("frmDialogoDeImpresion", [](QDialog& d) {
            Dialogo(d).chkImprimirArchivo->setChecked(true);
            Dialogo(d).cmdAcpetar->click();
        });
        ImprimirDocumento("81");
        const auto vistos = ui->Mensajes();
        ASSERT_EQ(vistos.size(), 1u);
        // rfind with position 0 can only match at the start, so this asks whether the message
        // begins with `motivo`.
        EXPECT_EQ(vistos[0].texto.rfind(c.motivo, 0), 0u) << vistos[0].texto;
        EXPECT_TRUE(vistos[0].texto.ends_with(c.consejo)) << vistos[0].texto;
        EXPECT_EQ(vistos[0].estilo, ventanas::vbExclamation);
        EXPECT_FALSE(fs::exists(c.pdf));
        EXPECT_EQ(ui->RespuestasPendientes(), 1u);  // the unused error window's script
        ui->OlvidarInteracciones();
        // Makes the folder writable again before the next case, and before the test folder has to
        // be removed.
        proteccion.reset();
    }
    EXPECT_TRUE(impresoras->trabajos.empty());
}

// A workstation with no printer installed: the clerk is told so and offered what works, never the error
// window about a printer without a name. Printing straight away offers the preview; the print dialog and
// the preview's own "Imprimir" offer the PDF file ("No" leaves the dialog or the preview open).
TEST_F(Impresion, SinImpresoraInstaladaSeOfreceLaVistaPreviaOElPdf) {
    // Empties the list the program itself reads, since the installed print system is this same
    // object.
    impresoras->impresoras.clear();
    ui->AlMostrar("frmError", 0);
    const fs::path pdf = base.Carpeta() / "sin impresora.pdf";
    {
        SCOPED_TRACE("directa");
        Ajustes("81", 1, false, false);
        // "No" to the first print shows nothing. The "Sí" queued after it belongs to a second
        // print, which opens the preview.
        ui->ResponderMsgBox(ventanas::vbNo);
        ImprimirDocumento("81");
        ui->ResponderMsgBox(ventanas::vbYes);
        bool visor = false;
        ui->AlMostrar("frmVisorDocumentos", [&](QDialog&) { visor = true; });
        ImprimirDocumento("81");
        EXPECT_TRUE(visor);
        // Two equal texts: each separate print asks again, and the earlier "No" is not remembered.
        EXPECT_EQ(Mostrados(),
                  (std::vector<std::string>{TextoSinImpresoraVistaPrevia, TextoSinImpresoraVistaPrevia}));
    }
    {
        SCOPED_TRACE("diálogo");
        Ajustes("81", 1, false, true);
        bool abierto = false;
        // The answers are used in this order: "No" to the first accept, which leaves the dialog
        // open, and "Sí" to the second, which writes the PDF.
        ui->ResponderMsgBox(ventanas::vbNo);
        ui->ResponderMsgBox(ventanas::vbYes);
        ui->ResponderGuardarFichero(pdf);
        ui->AlMostrar("frmDialogoDeImpresion", [&](QDialog& d) {
            Dialogo(d).cmdAcpetar->click();
            abierto = d.isVisible();
            Dialogo(d).cmdAcpetar->click();
        });
        ImprimirDocumento("81");
        EXPECT_TRUE(abierto);
        EXPECT_EQ(Mostrados(), (std::vector<std::string>{TextoSinImpresoraPdf, TextoSinImpresoraPdf}));
        EXPECT_EQ(PaginasPdf(pdf), PaginasInforme());
        // Removed so that the file checked in the next block can only have been written there.
        fs::remove(pdf);
    }
    {
        SCOPED_TRACE("vista previa");
        // With the dialog switched off a real print would close the viewer; the PDF written in its
        // place leaves it open.
        Ajustes("81", 1, true, false);
        ui->ResponderMsgBox(ventanas::vbYes);
        ui->ResponderGuardarFichero(pdf);
        bool abierto = false;
        ui->AlMostrar("frmVisorDocumentos", [&](QDialog& d) {
            Visor(d).acrVisor->Pulsar(Visor(d).acrVisor->HerramientaPorTexto("Imprimir"));
            abierto = d.isVisible();
        });
        ImprimirDocumento("81");
        EXPECT_TRUE(abierto);
        EXPECT_EQ(Mostrados(), std::vector<std::string>{TextoSinImpresoraPdf});
        EXPECT_EQ(PaginasPdf(pdf), PaginasInforme());
    }
    EXPECT_TRUE(impresoras->trabajos.empty());
    EXPECT_EQ(ui->RespuestasPendientes(), 1u);  // the error window never came
}

// One print action of several documents printed straight away, on a workstation with no printer: the
// question comes with the first document and its answer stands for the others (each shown in the
// preview after "Sí", none after "No"); the next action asks again.
TEST_F(Impresion, SinImpresoraUnaAccionDeVariosDocumentosPreguntaUnaVez) {
    impresoras->impresoras.clear();
    Ajustes("81", 1, false, false);
    for (const int respuesta : {ventanas::vbNo, ventanas::vbYes}) {
        SCOPED_TRACE(respuesta == ventanas::vbYes ? "Sí" : "No");
        ui->ResponderMsgBox(respuesta);
        int visores = 0;
        // Viewers are scripted only for "Sí". After "No" none may open, and with none expected the
        // count of pending answers can be zero in both turns.
        if (respuesta == ventanas::vbYes)
            for (int i = 0; i < 3; ++i) ui->AlMostrar("frmVisorDocumentos", [&](QDialog&) { ++visores; });
        {
            // The answer holds for as long as this object lives. The block ends it before the
            // checks, so the next turn of the loop is a new action and is asked again.
            TandaImpresion tanda;
            for (int i = 0; i < 3; ++i) ImprimirDocumento(oInformesGlobal->StockBalas(), "81");
        }
        EXPECT_EQ(Mostrados(), std::vector<std::string>{TextoSinImpresoraVistaPrevia});
        EXPECT_EQ(visores, respuesta == ventanas::vbYes ? 3 : 0);
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }
    EXPECT_TRUE(impresoras->trabajos.empty());
}

TEST_F(Impresion, CerrarElDialogoConSuCajaDeCierreNoImprime) {
    Ajustes("81", 1, false, true);
    // Set to true on purpose: unless the dialog clears it, a print accepted earlier would let this
    // one through.
    ImpresionAceptada = true;  // left by an earlier dialog
    ui->AlMostrar("frmDialogoDeImpresion", [](QDialog&) {});
    ImprimirDocumento("81");
    EXPECT_FALSE(ImpresionAceptada);
    EXPECT_TRUE(impresoras->trabajos.empty());
}

// --- small routines ------------------------------------------------------------------------------

TEST(EstadoImpresora, CadaValorConSuTextoYLasCombinacionesDesconocidas) {
    // Only a single known state has a text. Sums do not, such as 3 (1 + 2) or 1025 (1024 + 1), nor
    // does 33554432, one bit above the last known value, nor -1, which has every bit set. Both 0
    // and 256 read as "Listo".
    const std::vector<std::pair<std::int32_t, std::string>> casos{{0, "Listo"},
                                                                  {1, "Pausa"},
                                                                  {2, "Error"},
                                                                  {3, "Estado Desconocido"},
                                                                  {8, "Papel Atascado"},
                                                                  {128, "Fuera de Línea"},
                                                                  {256, "Listo"},
                                                                  {1024, "Imprimiendo"},
                                                                  {32768, "Inicializando"},
                                                                  {65536, "Warming Up"},
                                                                  {131072, "Tóner bajo"},
                                                                  {16777216, "Ahorro Energía"},
                                                                  {33554432, "Estado Desconocido"},
                                                                  {-1, "Estado Desconocido"},
                                                                  {1025, "Estado Desconocido"}};
    for (const auto& [valor, texto] : casos) EXPECT_EQ(DescripcionEstadoImpresora(valor), texto) << valor;
}

// A null pointer reads as an empty text, and whatever follows the first zero is ignored, like the
// "x" here. A text of 600 characters is cut to 511, which with its closing zero makes 512.
TEST(CadenaDesdePuntero, LeeHastaElCeroDentroDeSuBuffer) {
    EXPECT_EQ(CadenaDesdePuntero(nullptr), "");
    EXPECT_EQ(CadenaDesdePuntero(""), "");
    const char texto[] = {'L', 'P', 'T', '1', ':', '\0', 'x', '\0'};
    EXPECT_EQ(CadenaDesdePuntero(texto), "LPT1:");
    const std::string largo(600, 'a');
    EXPECT_EQ(CadenaDesdePuntero(largo.c_str()), std::string(511, 'a'));
}

// Zero and negative numbers rise to one copy, and anything above 32767, the largest signed 16-bit
// value, comes down to it. Numbers in between are left alone.
TEST(CopiasValidas, LasCopiasQuedanEntreUnaYElMaximo) {
    EXPECT_EQ(CopiasValidas(0), 1);
    EXPECT_EQ(CopiasValidas(-3), 1);
    EXPECT_EQ(CopiasValidas(7), 7);
    EXPECT_EQ(CopiasValidas(40000), 32767);
}

}  // namespace
