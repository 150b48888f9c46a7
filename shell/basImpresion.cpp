#include "shell/basImpresion.h"

#include <array>
#include <cstring>
#include <optional>
#include <utility>

#include <QPrinterInfo>
#include <QStandardPaths>

#include "ado/Literales.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/frmDialogoDeImpresion.h"
#include "shell/frmError.h"
#include "shell/frmVisorDocumentos.h"
#include "vb/ErrorVB.h"
#include "vb/Ficheros.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

std::int32_t NumeroCopiasImpresion = 1;
bool IntercalarImpresion = true;
bool ImprimirEnArchivo = false;
bool ImpresionAceptada = false;

namespace {

constexpr long ErrorObjetoNoEstablecido = 91;
constexpr int MaximoCopias = 32767;

// Print actions under way (TandaImpresion), and the answer the first of their documents printed
// straight away got to the no-printer question.
int tandasImpresion = 0;
std::optional<int> respuestaSinImpresora;

// The no-printer question of a document printed straight away: asked once per print action, whose
// later documents take its answer. (The print dialog and the preview ask their own, each time.)
int PreguntarSinImpresora() {
    if (tandasImpresion > 0 && respuestaSinImpresora) return *respuestaSinImpresora;
    const int respuesta =
        ventanas::Avisar(TextoSinImpresoraVistaPrevia, ventanas::vbYesNo | ventanas::vbExclamation);
    if (tandasImpresion > 0) respuestaSinImpresora = respuesta;
    return respuesta;
}

// The workstation's printers as Qt's print support reports them.
class SistemaImpresionQt : public SistemaImpresion {
public:
    std::vector<std::string> Impresoras() override { return informes::NombresImpresoras(); }
    std::string Predeterminada() override { return informes::ImpresoraPredeterminada(); }
    std::optional<InformacionImpresora> Abrir(const std::string& nombre) override {
        const QPrinterInfo p = QPrinterInfo::printerInfo(QString::fromStdString(nombre));
        if (p.isNull()) return std::nullopt;
        InformacionImpresora i;
        i.puerto = CadenaDesdePuntero(p.location().toUtf8().constData());
        i.controlador = CadenaDesdePuntero(p.makeAndModel().toUtf8().constData());
        i.comentario = CadenaDesdePuntero(p.description().toUtf8().constData());
        i.atributos = p.isDefault() ? AtributoPredeterminada : 0;
        switch (p.state()) {
            case QPrinter::Idle:
                i.estado = 0;
                break;
            case QPrinter::Active:
                i.estado = 1024;  // printing
                break;
            case QPrinter::Aborted:
            case QPrinter::Error:
                i.estado = 2;  // error
                break;
        }
        return i;
    }
    void Imprimir(const informes::Documento& doc, const informes::OpcionesImpresion& o) override {
        informes::Imprimir(doc, o);
    }
    void ImprimirPorPaginas(informes::Informe& informe, const informes::OpcionesImpresion& o) override {
        informes::Imprimir(informe, o);
    }
};

std::shared_ptr<SistemaImpresion>& SistemaActual() {
    static std::shared_ptr<SistemaImpresion> s = std::make_shared<SistemaImpresionQt>();
    return s;
}

void LeerConfiguracionImpresion(const std::string& numero) {
    oConfiguracionImpresos->LeerFila("Numero_Documento = " + ado::SqlTexto(std::string_view(numero)), true);
}

}  // namespace

SistemaImpresion& Impresion() {
    return *SistemaActual();
}

void InstalarSistemaImpresion(std::shared_ptr<SistemaImpresion> sistema) {
    SistemaActual() = sistema ? std::move(sistema) : std::make_shared<SistemaImpresionQt>();
}

informes::Informe& InformeEnCurso() {
    if (!InformeActual)
        throw vb::ErrorVB(ErrorObjetoNoEstablecido, "VEXADesmotadora",
                          "Variable de objeto o bloque With no establecido");
    return *InformeActual;
}

std::string ImpresoraActual(const informes::Informe& informe) {
    return informe.Printer.PrinterName.empty() ? Impresion().Predeterminada() : informe.Printer.PrinterName;
}

int CopiasValidas(long copias) {
    return copias < 1 ? 1 : copias > MaximoCopias ? MaximoCopias : static_cast<int>(copias);
}

TandaImpresion::TandaImpresion() {
    ++tandasImpresion;
}

TandaImpresion::~TandaImpresion() {
    if (--tandasImpresion == 0) respuestaSinImpresora.reset();
}

bool HayImpresoras() {
    return !Impresion().Impresoras().empty();
}

bool ImprimirInforme(informes::Informe& informe) {
    if (!HayImpresoras()) {
        // Nothing to print on: what works instead, never a failure about a printer without a name.
        if (ventanas::Avisar(TextoSinImpresoraPdf, ventanas::vbYesNo | ventanas::vbExclamation) ==
            ventanas::vbYes)
            ExportarInformePdfConDialogo(informe);
        return false;
    }
    ventanas::CursorOcupadoDurante ocupado;
    informes::OpcionesImpresion o;
    o.impresora = informe.Printer.PrinterName;
    o.copias = CopiasValidas(informe.Printer.Copies);
    o.intercalar = informe.Printer.Collate;
    o.bandeja = informe.Printer.PaperSource;
    Impresion().ImprimirPorPaginas(informe, o);
    return true;
}

void ExportarInformePdf(informes::Informe& informe, const std::string& archivo) {
    ventanas::CursorOcupadoDurante ocupado;
    informes::ExportarPdf(informe, archivo);
}

bool ExportarInformePdfConDialogo(informes::Informe& informe) {
    // The document's name as a PDF file in the user's documents folder.
    std::string nombre = informe.DocumentName;
    if (!vb::UCase(nombre).ends_with(".PDF")) nombre += ".pdf";
    const std::string carpeta =
        ventanas::Texto(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const std::string archivo =
        MostrarCuadroDialogo(DialogoGuardar, "Guardar", "Fichero PDF|*.pdf", carpeta, nombre);
    if (archivo.empty()) return false;
    // Used as typed: no extension is added to a name given without one.
    try {
        ExportarInformePdf(informe, archivo);
    } catch (const vb::ErrorVB& e) {
        // A folder not writable, a full disk, a file held by another program: the user's to mend, told with
        // the file and what to do rather than as a failure of the program.
        if (!vb::EsErrorDeFichero(e.numero)) throw;
        ventanas::Avisar(e.descripcion, ventanas::vbExclamation);
        return false;
    }
    return true;
}

void ImprimirDocumento(const std::string& numeroImpresion) {
    try {
        LeerConfiguracionImpresion(numeroImpresion);
        if (oConfiguracionImpresos->Previsualizar()) {
            MostrarVistaPrevia(numeroImpresion);
            return;
        }
        informes::Informe& informe = InformeEnCurso();
        if (!oConfiguracionImpresos->DialogoImpresion()) {
            if (!HayImpresoras()) {
                // The preview shows it, and saves it as a PDF file, with no printer.
                if (PreguntarSinImpresora() == ventanas::vbYes) MostrarVistaPrevia(numeroImpresion);
                return;
            }
            informe.Printer.Copies = CopiasValidas(oConfiguracionImpresos->NumeroCopias());
            ImprimirInforme(informe);
            return;
        }
        NumeroCopiasImpresion = oConfiguracionImpresos->NumeroCopias();
        {
            frmDialogoDeImpresion dialogo;
            dialogo.ShowModal();
        }
        if (!ImpresionAceptada) return;
        if (ImprimirEnArchivo) {
            ExportarInformePdfConDialogo(informe);
            return;
        }
        informe.Printer.Collate = IntercalarImpresion;
        informe.Printer.Copies = CopiasValidas(NumeroCopiasImpresion);
        ImprimirInforme(informe);
    } catch (...) {
        InformarError("basRutinas.bas", "ImprimirDocumento");
    }
}

void ImprimirDocumento(std::shared_ptr<informes::Informe> informe, const std::string& numeroImpresion) {
    InformeActual = std::move(informe);
    ImprimirDocumento(numeroImpresion);
}

void MostrarVistaPrevia(const std::string& numeroImpresion) {
    InformeEnCurso();
    frmVisorDocumentos visor;
    visor.Load();
    visor.setWindowTitle(ventanas::QTexto(InformeActual->DocumentName));
    visor.sDocumento = numeroImpresion;
    // The viewer's own tools that print, copy and search give way to the program's "Imprimir", which
    // prints through the document's settings.
    VisorDocumento& v = *visor.acrVisor;
    v.ApagarHerramienta(2);
    v.ApagarHerramienta(0);
    v.ApagarHerramienta(1);
    v.InsertarHerramienta(2, "Imprimir");
    v.IdHerramienta(3, 999);
    v.Report(InformeActual);
    visor.ShowModal();
}

std::string CadenaDesdePuntero(const char* direccion) {
    if (!direccion) return {};
    constexpr std::size_t Buffer = 512;
    return std::string(direccion, strnlen(direccion, Buffer - 1));
}

std::string DescripcionEstadoImpresora(std::int32_t estado) {
    static const std::array<std::pair<std::int32_t, const char*>, 26> estados{{
        {0, "Listo"},
        {1, "Pausa"},
        {2, "Error"},
        {4, "Pendiente de Borrado"},
        {8, "Papel Atascado"},
        {16, "Sin Papel"},
        {32, "Alimentador Manual"},
        {64, "Problemas con el Papel"},
        {128, "Fuera de Línea"},
        {256, "Listo"},
        {512, "Ocupada"},
        {1024, "Imprimiendo"},
        {2048, "Salida binaria completa"},
        {4096, "No Disponible"},
        {8192, "En Espera"},
        {16384, "Procesando"},
        {32768, "Inicializando"},
        {65536, "Warming Up"},
        {131072, "Tóner bajo"},
        {262144, "Sin Tóner"},
        {524288, "Page Punt"},
        {1048576, "Intervención del Usuario"},
        {2097152, "Memoria Insuficiente"},
        {4194304, "Puerta Abierta"},
        {8388608, "Servidor Desconocido"},
        {16777216, "Ahorro Energía"},
    }};
    for (const auto& [valor, texto] : estados)
        if (valor == estado) return texto;
    return "Estado Desconocido";
}

}  // namespace vexa
