/*
 * Prints three lines of net kilograms, received, fit and not fit, each with its percentage. The
 * constructor lays out the lines, IniciarInforme writes the configured limits into two captions,
 * and Detail_Format fills in the figures. The received total comes from the report's own row and
 * the unfit part from a second query. The fit part and the percentages are then worked out from
 * the texts already printed, so the figures on paper agree with each other. Both sums leave out
 * annulled documents through the same condition.
 */
#include "Informes/acrInformeListadoKgsTotales.h"

#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr const char* MascaraKg = "########,##0";
constexpr const char* MascaraPorcentaje = "##0.0#";

// An annulled control document received nothing: it is neither fit nor not fit.
constexpr const char* NoAnulada = "(Boleta_Anulada Is Null Or Boleta_Anulada = False)";

// Reads a printed figure back as a number, so later sums work on the rounded value the reader
// sees. An empty field counts as 0 and never reaches CDbl.
double Impreso(const std::string& texto) {
    return texto.empty() ? 0.0 : vb::CDbl(vb::Variant(texto));
}

// A configured limit as the captions write it ("11.5", "5"); no value: "0".
std::string Limite(const vb::Variant& v) {
    // Str puts a blank before a positive number, in the place of its sign; Trim removes it so the
    // caption has no double space.
    return v.esNull() || v.esEmpty() ? std::string("0") : vb::Trim(vb::Str(v));
}

}  // namespace

std::string acrInformeListadoKgsTotales::Consulta() {
    return std::string(" SELECT SUM(Peso_Neto) as TotalPesoNeto From Entregas WHERE ") + NoAnulada;
}

acrInformeListadoKgsTotales::acrInformeListadoKgsTotales(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Resumen de Kilogramos Totales en Factoría";
    CrearCabeceraPagina(OpcionesCabecera{"Resumen de Kilogramos Totales en Factoría", false});
    AgregarGrupo("grhContratos", "GroupFooter1");

    Detail.Height = 2500;
    Detail.AccionPorDefecto = Accion::SiguienteRegistro;
    Rotulo(Detail, "lblPorcentaje", "%", 8300, 100, 1200)->Alignment = Alineacion::Derecha;
    // One line: its caption, kilograms and percentage fields (named by their suffix), and units.
    auto linea = [this](int n, double y, const std::string& texto, const std::string& sufijo, Campo*& kilos,
                        Campo*& porcentaje) {
        const std::string i = std::to_string(n);
        auto* r = Rotulo(Detail, "lblKilos" + i, texto, 0, y, 5600, 560);
        r->WordWrap = true;
        // kilos and porcentaje are references to the class's pointers: creating a field here also
        // stores it where Detail_Format will look for it.
        kilos = Dato(Detail, "txtKilos" + sufijo, 5700, y, 1700);
        kilos->Alignment = Alineacion::Derecha;
        Rotulo(Detail, "lblUnidad" + i, "Kilos", 7500, y, 700);
        porcentaje = Dato(Detail, "txtPorcentaje" + (n == 1 ? std::string("Total") : sufijo), 8300, y, 1200);
        porcentaje->Alignment = Alineacion::Derecha;
        Rotulo(Detail, "lblSigno" + i, "%", 9600, y, 300);
        return r;
    };
    linea(1, 500, "Kilogramos Totales :", "Entregados", txtKilosEntregados, txtPorcentajeTotal);
    // The two captions stay empty here because they quote limits that are read only when the
    // report starts.
    lblKilosAptos = linea(2, 1150, "", "Aptos", txtKilosAptos, txtPorcentajeAptos);
    lblKilosNoAptos = linea(3, 1800, "", "NoAptos", txtKilosNoAptos, txtPorcentajeNoAptos);

    CrearPiePagina(OpcionesPie{});
    PageHeader.Format = [this] { PageHeader_Format(); };
    Detail.Format = [this] { Detail_Format(); };
}

void acrInformeListadoKgsTotales::IniciarInforme() {
    lblNombreInforme->Caption = "Resumen de Kilogramos Totales en Factoría";
    // The captions name the limits the documents are judged by: those of the configuration.
    const auto cfg =
        AbrirConsulta("SELECT Porcentaje_humedad, Porcentaje_impurezas FROM Configuracion_Vexa_Desmotadora");
    // Without a configuration row both limits read "0", so the captions are still complete
    // sentences.
    const std::string humedad = SinFila(cfg) ? "0" : Limite(Valor(cfg, "Porcentaje_humedad"));
    const std::string impurezas = SinFila(cfg) ? "0" : Limite(Valor(cfg, "Porcentaje_impurezas"));
    lblKilosAptos->Caption = "Kilogramos con Humedad <= " + humedad + ", Impurezas <=" + impurezas +
                             ", Sano, Cabal y Comercial y con Ausencia de Plásticos :";
    lblKilosNoAptos->Caption = "Kilogramos con Humedad > " + humedad + " o Impurezas > " + impurezas +
                               " o No Sano, Cabal y Comercial o con Presencia de Plásticos :";
}

void acrInformeListadoKgsTotales::PageHeader_Format() {
    if (SinFila(rsEmpresa)) return;
    RellenarCabeceraPagina(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
}

void acrInformeListadoKgsTotales::Detail_Format() {
    if (SinFila(rsInforme)) return;
    const vb::Variant& total = Valor(rsInforme, "TotalPesoNeto");
    // SUM over no rows gives Null, so this is the case of no valid document at all. Only the total
    // is written then.
    if (total.esNull() || total.esEmpty()) {
        txtKilosEntregados->Text = "0";
    } else {
        txtKilosEntregados->Text = vb::Format(total, MascaraKg);
        // The tests are joined with OR, so a document that fails several of them is still summed
        // once. The configuration table is joined without a condition: it must hold exactly one
        // row, since two would count every failing document twice.
        const auto rs = AbrirConsulta(
            " SELECT SUM(Peso_Neto) as TotalPesoNetoNoApto FROM Entregas, Configuracion_Vexa_Desmotadora "
            "WHERE "
            "(Not Sano_Cabal_Comercial OR Not Plasticos OR "
            "Humedad>Configuracion_Vexa_Desmotadora.Porcentaje_humedad OR "
            "Impurezas>Configuracion_Vexa_Desmotadora.Porcentaje_impurezas) AND " +
            std::string(NoAnulada));
        const vb::Variant& noApto = Valor(rs, "TotalPesoNetoNoApto");
        txtKilosNoAptos->Text =
            noApto.esNull() || noApto.esEmpty() ? std::string("0") : vb::Format(noApto, MascaraKg);
        rs->Close();
        const double kilos = Impreso(txtKilosEntregados->Text);
        // Fit kilograms are what remains of the total, not a third query, so fit and not fit add
        // up to the printed total.
        txtKilosAptos->Text = vb::Format(vb::Variant(kilos - Impreso(txtKilosNoAptos->Text)), MascaraKg);
        txtPorcentajeTotal->Text = "100";
        // Documents that weigh nothing in all have no shares to print.
        if (kilos != 0) {
            // With 3000 kg in all and 1000 not fit, the fit share is 2000 * 100 / 3000, printed
            // with two decimals as 66.67.
            txtPorcentajeAptos->Text =
                vb::Format(vb::Variant(Impreso(txtKilosAptos->Text) * 100 / kilos), MascaraPorcentaje);
            // Taken as the complement of the printed fit share, 100 - 66.67 = 33.33, so that
            // rounding cannot make the two shares miss 100.
            txtPorcentajeNoAptos->Text =
                vb::Format(vb::Variant(100 - Impreso(txtPorcentajeAptos->Text)), MascaraPorcentaje);
        }
    }
    // The row is used up before another pass is requested; the check at the top of the method then
    // ends the work when no row is left.
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

}  // namespace vexarep
