/*
 * Prints the net kilos received on one day as a single figure, with that day in the page header.
 * Consulta yields at most one row; Detail_Format fills the line from it and moves past it.
 */
#include "Informes/acrInformeListadoKgsFecha.h"

#include "ado/Literales.h"
#include "vb/Formato.h"

using namespace informes;

namespace vexarep {

std::string acrInformeListadoKgsFecha::Consulta(const std::string& Fecha) {
    // The day mask drops any time from the text before cdate makes it a date again. The GROUP BY
    // matters although only one date can match: without it a day with no deliveries would still
    // return a row, with a Null sum, instead of none.
    return " SELECT SUM(Peso_Neto) as TotalPesoFecha, Fecha_Recepcion as Fecha From Entregas Where "
           "Fecha_Recepcion = "
           "cdate(format(" +
           ado::SqlTexto(std::string_view(Fecha)) + ",'dd/mm/yyyy')) Group by Fecha_Recepcion";
}

acrInformeListadoKgsFecha::acrInformeListadoKgsFecha(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Listado de Kgs por Fecha";
    CrearCabeceraPagina(OpcionesCabecera{"Resumen de Kilos Totales entregados en Factoría el día: ", false});
    // The long title takes two lines of the title box.
    lblNombreInforme->Font.puntos = 12;
    Detail.Height = 600;
    Detail.AccionPorDefecto = Accion::SiguienteRegistro;
    Rotulo(Detail, "lblKilogramosTotales", "Kilogramos Totales :", 1500, 200, 2500);
    txtKilosEntregados = Dato(Detail, "txtKilosEntregados", 4000, 200, 2000);
    txtKilosEntregados->Alignment = Alineacion::Derecha;
    Rotulo(Detail, "lblKilos", "Kilos", 6100, 200, 800);
    CrearPiePagina(OpcionesPie{});
    PageHeader.Format = [this] { PageHeader_Format(); };
    Detail.Format = [this] { Detail_Format(); };
}

void acrInformeListadoKgsFecha::IniciarInforme() {
    // Replaces the caption given in the constructor, so this is the title in place once a run
    // starts.
    lblNombreInforme->Caption = "Resumen de Kilogramos Totales entregados en Factoría por fecha ";
}

void acrInformeListadoKgsFecha::PageHeader_Format() {
    if (SinFila(rsEmpresa)) return;
    // A date without deliveries leaves the date of the header empty.
    RellenarCabeceraPagina(SinFila(rsInforme) ? std::string()
                                              : vb::Format(Valor(rsInforme, "Fecha"), "dd/mm/yyyy"));
}

void acrInformeListadoKgsFecha::Detail_Format() {
    if (SinFila(rsInforme)) return;
    txtKilosEntregados->Text = vb::Format(Valor(rsInforme, "TotalPesoFecha"), "########,##0");
    txtFechaCabecera->Text = vb::Format(Valor(rsInforme, "Fecha"), "dd/mm/yyyy");
    // Moves on only after both fields are read; the further pass then finds no row and returns at
    // the first test, which ends the requests.
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

}  // namespace vexarep
