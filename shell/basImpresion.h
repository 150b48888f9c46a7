#pragma once
// The printing path every document, book sheet and listing leaves through: ImprimirDocumento reads the
// print settings of the document's print number and previews the report in frmVisorDocumentos, asks
// with frmDialogoDeImpresion (printer, copies, or a PDF file), or prints it straight away. The print
// system (printers, their state, printing) is reached through one replaceable object, so tests print
// to PDF files instead of a printer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "informes/Informe.h"
#include "informes/Salida.h"

namespace vexa {

// The print dialog's answer, shared by the whole program: the caller puts the stored number of copies
// in NumeroCopiasImpresion before showing the dialog; "Aceptar" leaves the user's choice in all four.
extern std::int32_t NumeroCopiasImpresion;
extern bool IntercalarImpresion;
extern bool ImprimirEnArchivo;
extern bool ImpresionAceptada;

// The print numbers: each document's key in the print settings table.
namespace impresos {
inline constexpr char DocumentoControl[] = "05";         // control document of a delivery
inline constexpr char RelacionEntradas[] = "08";         // entry register sheet
inline constexpr char LibroProductos[] = "20";           // ginning-products and by-products book sheets
inline constexpr char LibroAlgodonBruto[] = "21";        // raw-cotton book sheet
inline constexpr char LibroBalasYLotes[] = "24";         // bale book sheet and lot sheet
inline constexpr char Listados[] = "81";                 // listings
inline constexpr char DeclaracionSinSolicitud[] = "82";  // declaration of a grower without application
inline constexpr char AnexoFinCampana[] = "83";          // end-of-campaign annexes
}  // namespace impresos

// Prints, previews or exports InformeActual as the settings row of `numeroImpresion` (one of
// `impresos`) says; returns when everything is done. Failures go to the error window, never to the caller.
void ImprimirDocumento(const std::string& numeroImpresion);
// The same for `informe`, which becomes InformeActual: a window's whole printing of a report.
void ImprimirDocumento(std::shared_ptr<informes::Informe> informe, const std::string& numeroImpresion);
// Shows InformeActual in the document viewer, modally (only ImprimirDocumento calls it).
void MostrarVistaPrevia(const std::string& numeroImpresion);

// The report being printed; raises the runtime's error 91 when no window stored one.
informes::Informe& InformeEnCurso();

// --- the print system

// What the print system tells of one printer.
struct InformacionImpresora {
    std::string puerto, controlador, comentario;
    std::int32_t atributos = 0;  // AtributoPredeterminada marks the default printer
    std::int32_t estado = 0;     // status bits (see DescripcionEstadoImpresora)
};
constexpr std::int32_t AtributoPredeterminada = 4;

class SistemaImpresion {
public:
    virtual ~SistemaImpresion() = default;
    // Installed printers, in the print system's order.
    virtual std::vector<std::string> Impresoras() = 0;
    // The default printer's name (empty when there is none).
    virtual std::string Predeterminada() = 0;
    // Nothing when the printer cannot be opened (removed, no access).
    virtual std::optional<InformacionImpresora> Abrir(const std::string& nombre) = 0;
    virtual void Imprimir(const informes::Documento& doc, const informes::OpcionesImpresion& opciones) = 0;
    // A report laid out for printing; the workstation's prints it a page at a time.
    virtual void ImprimirPorPaginas(informes::Informe& informe, const informes::OpcionesImpresion& opciones) {
        Imprimir(informe.Ejecutar(), opciones);
    }
};
// The print system in use (the workstation's unless another was installed).
SistemaImpresion& Impresion();
// nullptr restores the workstation's.
void InstalarSistemaImpresion(std::shared_ptr<SistemaImpresion> sistema);

// Said when the workstation has no printer installed, with what works instead: a PDF file, or the preview
// (which saves one too).
inline constexpr const char* TextoSinImpresoraPdf =
    "No hay ninguna impresora instalada en este puesto, y el documento no se puede imprimir. ¿Desea "
    "guardarlo como fichero PDF? (Para imprimir desde este puesto, instale una impresora en el sistema.)";
inline constexpr const char* TextoSinImpresoraVistaPrevia =
    "No hay ninguna impresora instalada en este puesto, y el documento no se puede imprimir. ¿Desea verlo "
    "en la vista previa, desde donde puede guardarlo como fichero PDF? (Para imprimir desde este puesto, "
    "instale una impresora en el sistema.)";
// Whether the workstation has a printer installed.
bool HayImpresoras();
// One print action that prints several documents (the selected rows of a list): while it lives, a
// workstation without a printer is asked once what to do instead of printing a document straight away,
// and every later document of the action takes that answer. Actions nest; the answer goes with the
// outermost.
class TandaImpresion {
public:
    TandaImpresion();
    ~TandaImpresion();
    TandaImpresion(const TandaImpresion&) = delete;
    TandaImpresion& operator=(const TandaImpresion&) = delete;
};

// The report's current printer: the one chosen on it, or the default printer.
std::string ImpresoraActual(const informes::Informe& informe);
// Lays the report out and prints it on its printer with its copies and collation; true when printed. With
// no printer installed it offers the PDF file instead (TextoSinImpresoraPdf) and gives false.
bool ImprimirInforme(informes::Informe& informe);
// Lays the report out and writes it to a PDF file a page at a time.
void ExportarInformePdf(informes::Informe& informe, const std::string& archivo);
// Asks for the PDF file with the save dialog (the report's document name proposed) and exports the
// report there; nothing happens when the user cancels. True when a file was written; a file that
// cannot be written is told in a box naming it, with what to do (no error window), and gives false.
bool ExportarInformePdfConDialogo(informes::Informe& informe);
// A number of copies the printers take: below 1 prints one copy, above 32767 prints 32767.
int CopiasValidas(long copias);

// The text before the first zero character at `direccion`, read through a buffer of 512 characters:
// a longer text is cut to the 511 that fit; a null address gives the empty text.
std::string CadenaDesdePuntero(const char* direccion);
// The printer status text of a status value; a combination of several status bits is not decomposed
// and gives "Estado Desconocido".
std::string DescripcionEstadoImpresora(std::int32_t estado);

}  // namespace vexa
