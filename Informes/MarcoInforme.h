#pragma once
// What every report design of the library shares: the row sets it was given and owns, the page
// header block (gin code, gin name, date, and on the official documents the document number and the
// security code as barcodes with their page counters), the page footer (product label, "Pag. n / total",
// the authority's logo, the signing notice) and the empty-data guard.
//
// A run starts in ActiveReport_ReportStart, which the frame keeps for itself: it brings the counters
// back to their first values and the row sets back to their first row, then calls the design's
// IniciarInforme, where the design sets its titles and orientation and zeroes its running totals. The
// engine lays a report out in two passes and the printing path may run the same object again (preview,
// then print), so everything a run accumulates must start there, never in the constructor.
//
// Designs place their controls with Rotulo, Dato and DatoNombre, and a listing with CrearListado;
// acrStockBalas is the smallest whole example. The growers' and contracts' listings build on
// MarcoListado, the stock books' sheets on HojaLibro.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "ado/ado.h"
#include "informes/Informe.h"
#include "vb/Variant.h"

namespace vexarep {

using RecordsetInforme = std::shared_ptr<ado::Recordset>;

// A query's rows as every report reads them: static and read-only, on the given connection.
RecordsetInforme AbrirConsultaInforme(ado::Connection& conexion, const std::string& sql);

// Forms of the company row query: which province and municipality its names come from.
enum class FormaEmpresa {
    CuatroTablas,       // the company's province and municipality, plus the gin's municipality
    DireccionEmpresa,   // the company's province and municipality, the company's postal code
    DireccionFactoria,  // the gin's own province and municipality, the company's postal code
};
// One row of the gin configuration with those names; no row when a code matches nothing.
std::string ConsultaEmpresa(FormaEmpresa forma);

// The authority's logo printed in the page footers (a picture shipped with the library).
const QImage& LogoAutoridad();

class MarcoInforme : public informes::Informe {
public:
    // The report's main rows and the company row, opened by the factory member that made the report.
    RecordsetInforme rsInforme, rsEmpresa;
    // The security code the official documents print after their document number; empty elsewhere.
    std::string CodigoSeguridadInforme;
    // Rows to a part of a design that reads its main rows by parts (LeerPorTramos).
    std::size_t FilasPorTramo = 1000;

protected:
    explicit MarcoInforme(ado::Connection& conexion);
    ado::Connection& Conexion() const { return *conexion_; }

    // A new row set of the report: the query's rows, static and read-only.
    RecordsetInforme AbrirConsulta(const std::string& sql) const;

    // True when the row set has no current row (none given, closed, empty or past its last row).
    static bool SinFila(const RecordsetInforme& rs);
    // A long listing reads its main rows a part of FilasPorTramo rows at a time, in the order of a
    // key that is unique among them, so that its memory does not grow with its pages: `consulta`
    // gives the statement of the part that follows the row given (nullptr: the first part), and
    // every run starts again from the first part. rsInforme holds the current part.
    using ConsultaTramo = std::function<std::string(ado::Recordset* ultima)>;
    void LeerPorTramos(ConsultaTramo consulta);
    // MoveNext on rsInforme; after the last row of a full part, the next part's first row.
    void SiguienteFila();

    // Value of a column of the current row (error 3021 without one).
    static const vb::Variant& Valor(const RecordsetInforme& rs, std::string_view columna);
    // The same as text: Null prints nothing.
    static std::string TextoDe(const RecordsetInforme& rs, std::string_view columna);
    // The official documents and the lot sheet print nothing of a document without its rows or
    // without the company row (a gin whose province or municipality is not set has none).
    bool FaltanDatos() const { return SinFila(rsInforme) || SinFila(rsEmpresa); }

    // --- controls of the designs (positions and sizes in twips, from the band's top-left corner)
    // A caption: bold Arial 9 on one line.
    static informes::Etiqueta* Rotulo(informes::Seccion& s, std::string nombre, std::string texto, double x,
                                      double y, double ancho, double alto = 280);
    // A field filled by the code: Arial 9 on one line.
    static informes::Campo* Dato(informes::Seccion& s, std::string nombre, double x, double y, double ancho,
                                 double alto = 280);
    // A field for a name or an address: Arial 9, drawn smaller and on more lines when that fits it.
    static informes::Campo* DatoNombre(informes::Seccion& s, std::string nombre, double x, double y,
                                       double ancho, double alto);

    // Names printed whole: each of `campos` (DatoNombre fields of `s`) whose text does not fit its box
    // even at its smallest size, broken at blanks into the lines the box holds, grows down to the lines
    // it needs at that size; what stands wholly below its row moves down as far, and the frames and
    // rules around it, and the band, grow with it. The band is first given back its layout as
    // designed, so each record of a band starts from it. Called by the band's Format once the texts
    // are set.
    void DarSitioANombres(informes::Seccion& s, const std::vector<informes::Campo*>& campos);

    // One column of a listing: caption, field name, width (0: the rest of the page), alignment of the
    // field, and where the design keeps the field.
    struct ColumnaListado {
        std::string rotulo, campo;
        double ancho;
        informes::Alineacion alineacion;
        informes::Campo** destino;
    };
    // A listing from its column table: framed captions lblColumna1... in `cabecera`, one field per
    // column in Detail with rules between the columns (linColumna1...) and under the line
    // (linDetalle). The Detail advances one record per band. Captions start `arriba` twips down the
    // header; a caption taller than one line wraps.
    void CrearListado(informes::Seccion& cabecera, const std::vector<ColumnaListado>& columnas,
                      double arriba = 150, double altoRotulo = 320);

    // --- layout of the shared bands
    struct OpcionesCabecera {
        std::string titulo;
        bool oficial = false;  // document number and security code barcodes in the top-right box
    };
    void CrearCabeceraPagina(const OpcionesCabecera& o);

    struct OpcionesPie {
        std::string producto = "VEXA Desmotadora";
        bool logo = true;
        std::string nombreAvisoFirma;  // name of the label with the signing notice; empty: no notice
        bool totalPaginas = true;      // "Pag. n / total"; false: "Pag. n /"
        std::string campoPagina = "txtNumeroPagina", campoTotal = "txtPaginasTotales";
    };
    void CrearPiePagina(const OpcionesPie& o);

    // --- the page header block
    // Gin code and name from rsEmpresa and the date text; the caller applies its guard first.
    void RellenarCabeceraPagina(const std::string& fecha);
    // Right(Campaña, 2) & Codigo_Factoria & the document type: the start of every document number.
    std::string PrefijoNumeroDocumento(const std::string& tipoDocumento) const;
    // PageHeader_BeforePrint of the official documents: the security code and the two page counters.
    void ComponerCodigoSeguridad();
    // PageFooter_Format of the designs that count their footers.
    void ContarPie() { ++ContadorPies; }

    // The design's own start of a run: titles, orientation, running totals back to zero.
    virtual void IniciarInforme() {}

    int ContadorPaginas = 1;
    int ContadorPies = 0;

    // Controls of the shared bands (null when the design's options leave them out).
    informes::Etiqueta *lblNombreInforme = nullptr, *lblCodigoFactoria = nullptr;
    informes::Campo *txtCabeceraNombreFactoria = nullptr, *txtFechaCabecera = nullptr,
                    *txtNumeroDocumentoCabecera = nullptr;
    informes::CodigoBarras *barNumeroDocumento = nullptr, *barCodigoSeguridad = nullptr;
    informes::Campo *txtNumeroPagina = nullptr, *txtPaginasTotales = nullptr;
    informes::Imagen* imgLogoTesmar = nullptr;

private:
    void ActiveReport_ReportStart() final;

    // The designed place of every control of a band DarSitioANombres changes, and the band's height.
    struct Diseno {
        struct Lugar {
            informes::Control* control;
            double top, alto, y1, y2;
        };
        std::vector<Lugar> lugares;
        double alto = 0;
    };
    std::map<const informes::Seccion*, Diseno> disenos_;

    ado::Connection* conexion_;
    ConsultaTramo tramo_;
};

}  // namespace vexarep
