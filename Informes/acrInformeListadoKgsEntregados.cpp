/*
 * Prints one line per grower with the net kilos of his shares, and a grand total in the group
 * footer. The query sums per grower; total_ goes back to zero at the start of a run, so that a
 * second run does not add to the first, grows with each row and is printed by TotalesListado.
 */
#include "Informes/acrInformeListadoKgsEntregados.h"

#include "vb/Conversion.h"
#include "vb/Formato.h"

using namespace informes;

namespace vexarep {

namespace {
constexpr const char* MascaraKg = "########,##0";
}  // namespace

// The LEFT JOIN gives a share without its document a Null Boleta_Anulada, and the Is Null test
// keeps it. Grouping goes by names and CIF/NIF, not by Id, so two Terceros rows alike in all four
// make one line.
std::string acrInformeListadoKgsEntregados::Consulta() {
    // The shares of an annulled control document were never delivered; as in the annex, a share whose
    // document is gone still counts.
    return " SELECT Terceros.Primer_Apellido_Razon_Social as PrimerApellido, Terceros.Segundo_Apellido as "
           "SegundoApellido, Terceros.Nombre, Terceros.Cif_Nif as CifNif, "
           "SUM(Cultivadores_Entrega.Peso_Neto) as "
           "TotalPesoNeto From (Terceros INNER JOIN Cultivadores_Entrega ON Terceros.Id = "
           "Cultivadores_Entrega.Id_Tercero_Cultivador) LEFT JOIN Entregas ON "
           "Cultivadores_Entrega.Id_Entrega "
           "= Entregas.Id WHERE (Entregas.Boleta_Anulada Is Null Or Entregas.Boleta_Anulada = False) "
           "GROUP BY Terceros.Primer_Apellido_Razon_Social, "
           "Terceros.Segundo_Apellido, Terceros.Nombre, Terceros.Cif_Nif ORDER BY "
           "Terceros.Primer_Apellido_Razon_Social, Terceros.Segundo_Apellido, Terceros.Nombre";
}

acrInformeListadoKgsEntregados::acrInformeListadoKgsEntregados(ado::Connection& conexion)
    : MarcoListado(conexion, "Relación de Kilogramos entrega2 por Cultivador",
                   "Relación de Kilogramos entrega2 por Cultivador") {
    DocumentName = "Listado de Kilos Entregados";
    CrearListado(
        *grhContratos,
        {
            {"Nombre Cultivador", "txtNombre", 5500, Alineacion::Izquierda, &txtNombre},
            {"CIF/NIF", "txtCIFNIF", 1500, Alineacion::Centro, &txtCIFNIF},
            {"Kilogramos Entregados", "txtKilosEntregados", 0, Alineacion::Derecha, &txtKilosEntregados},
        });
    GroupFooter1->Height = 450;
    Rotulo(*GroupFooter1, "lblKilosTotales", "Kilogramos Totales .................", 3500, 100, 3500);
    // Sits under the kilos column: the two columns before it take 5500 + 1500 = 7000, plus a
    // margin of 60.
    txtKilosTotales = Dato(*GroupFooter1, "txtKilosTotales", 7060, 100, 2500);
    txtKilosTotales->Alignment = Alineacion::Derecha;
}

void acrInformeListadoKgsEntregados::IniciarInforme() {
    MarcoListado::IniciarInforme();
    total_ = 0;
}

void acrInformeListadoKgsEntregados::FilaListado() {
    RellenarCultivador(txtNombre, txtCIFNIF);
    txtKilosEntregados->Text = vb::Format(Valor(rsInforme, "TotalPesoNeto"), MascaraKg);
    // Adds the figure as printed, so the total matches the lines above it: two rows of 10.4 kilos
    // print 10 and 10 and total 20, not 21.
    total_ += vb::CDbl(vb::Variant(txtKilosEntregados->Text));
}

void acrInformeListadoKgsEntregados::TotalesListado() {
    txtKilosTotales->Text = vb::Format(vb::Variant(total_), MascaraKg);
}

}  // namespace vexarep
