/*
 * Builds a contract listing whose rows come from one grouped query and whose contracted kilos come
 * from another query run for each row. FilaListado splits the assigned kilos into a covered and an
 * exceeding part, using the figures as printed, and adds them to three running sums.
 * IniciarInforme clears those sums and TotalesListado prints them, so they are right only if the
 * first runs before any row and the second after the last. Because the sums add printed values,
 * the totals match the rows above them.
 */
#include "Informes/acrInformeResumenContratos.h"

#include "ado/Literales.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr const char* MascaraKg = "########,##0";

// The kilos a contract's holder delivered against it; an annulled control document delivered none.
std::string SelectContrato(const char* numero, const char* kilos) {
    // Both parameters are column names spliced into the SQL without quoting, so they must be
    // constants of the code and never data. The two conditions on Terceros demand that the grower
    // of the share is also the holder of the contract; shares of other growers that name the same
    // contract number are left out. A delivery whose Boleta_Anulada is Null is not selected by the
    // subquery, so it still counts as valid.
    return std::string(
               "SELECT Sum(Cultivadores_Entrega.Peso_Neto) AS TotalPesoNeto, Sum(Cultivadores_Entrega.") +
           kilos +
           ") AS TotalSumaContrato, ContratosTerceros.Contrato AS NumeroContrato, "
           "Terceros.Primer_Apellido_Razon_Social AS PrimerApellido, Terceros.Segundo_Apellido AS "
           "SegundoApellido, "
           "Terceros.Nombre AS Nombre, Terceros.Cif_Nif AS CifNif FROM ContratosTerceros, "
           "Cultivadores_Entrega, "
           "Terceros WHERE ContratosTerceros.Contrato = Cultivadores_Entrega." +
           numero +
           " AND ContratosTerceros.CifNif = Terceros.Cif_Nif AND Cultivadores_Entrega.Id_Tercero_Cultivador "
           "= "
           "Terceros.Id AND Cultivadores_Entrega.Id_Entrega NOT IN (SELECT Id FROM Entregas WHERE "
           "Boleta_Anulada <> False) GROUP BY ContratosTerceros.Contrato, "
           "Terceros.Primer_Apellido_Razon_Social, "
           "Terceros.Segundo_Apellido, Terceros.Nombre, Terceros.Cif_Nif";
}

// The field must already hold a number: there is no case for an empty text here, and FilaListado
// writes each field before reading it back.
double Impreso(const Campo* c) {
    return vb::CDbl(vb::Variant(c->Text));
}

}  // namespace

// The outer grouping merges the two halves: a contract with 3000 kg as first contract and 2000 kg
// as second gives one row with 5000. ORDER BY 3 means the third output column, NumeroContrato, so
// moving the columns would change the order of the report.
std::string acrInformeResumenContratos::Consulta() {
    // UNION ALL: the kilos a contract receives as first contract and as second contract both count,
    // also when the two sums happen to be equal.
    return "SELECT Sum(TotalPesoNeto) AS TotPesoNeto, Sum(TotalSumaContrato) AS TotPesoContrato, "
           "NumeroContrato, "
           "PrimerApellido, SegundoApellido, Nombre, CifNif FROM (" +
           SelectContrato("NumeroContrato1", "KilosContrato1") + " UNION ALL " +
           SelectContrato("NumeroContrato2", "KilosContrato2") +
           ") AS Contratos GROUP BY NumeroContrato, PrimerApellido, SegundoApellido, Nombre, CifNif ORDER BY "
           "3";
}

acrInformeResumenContratos::acrInformeResumenContratos(ado::Connection& conexion)
    : MarcoListado(conexion, "Informe de Resúmen de Contratos por Cultivador",
                   "Resúmen de Contratos por Cultivador") {
    DocumentName = "Resumen de Contratos por Cultivador";
    // Each entry passes the address of a member pointer, through which FilaListado later writes
    // its column.
    CrearListado(*grhContratos,
                 {
                     {"Nombre Cultivador", "txtNombre", 2600, Alineacion::Izquierda, &txtNombre},
                     {"CIF/NIF", "txtCIFNIF", 1100, Alineacion::Centro, &txtCIFNIF},
                     {"Contrato", "txtContrato", 1000, Alineacion::Centro, &txtContrato},
                     {"Kilos Contratados", "txtKilosContrato", 1100, Alineacion::Centro, &txtKilosContrato},
                     {"Kilos Entregados Asignados al Contrato", "txtKilosEntAsigContratos", 1100,
                      Alineacion::Derecha, &txtKilosEntAsigContratos},
                     {"Kilos Entregados Amparados por Contrato", "txtKilosEntAmpContratos", 1100,
                      Alineacion::Derecha, &txtKilosEntAmpContratos},
                     {"Kilos Entregados No Amparados Por Contrato", "txtKilosEntNoAmpContratos", 0,
                      Alineacion::Derecha, &txtKilosEntNoAmpContratos},
                 });
    // The long captions take two lines.
    for (const auto& c : grhContratos->Controles())
        if (auto* r = dynamic_cast<Etiqueta*>(c.get()); r && r->Name.rfind("lblColumna", 0) == 0) {
            // Only labels with the column prefix in their name are changed; other labels in the
            // section keep their size.
            r->Height = 700;
            r->WordWrap = true;
            r->PuntosMinimos = 6;
        }
    // The section has to stay taller than the 700 just given to the captions.
    grhContratos->Height = 900;

    GroupFooter1->Height = 1300;
    // Adds one total line to the footer, a right-aligned caption and its field, and returns the
    // field. The four lines stand 300 apart, from 100 to 1000, which the footer height of 1300 has
    // to hold.
    auto total = [this](const char* etiqueta, const char* texto, const char* campo, double y) {
        Rotulo(*GroupFooter1, etiqueta, texto, 1500, y, 5500)->Alignment = Alineacion::Derecha;
        auto* c = Dato(*GroupFooter1, campo, 7100, y, 2000);
        c->Alignment = Alineacion::Derecha;
        return c;
    };
    txtTotalEntregas =
        total("lblTotalEntregas", "Total Entregas registradas en factoría :", "txtTotalEntregas", 100);
    txtTotalKilosEntregados = total("lblTotalKilosEntregados", "Total Kilos Entregados Asignados al Contrato",
                                    "txtTotalKilosEntregados", 400);
    txtTotalKilosAmparados = total("lblTotalKilosAmparados", "Total Kilos Entregados Amparados por Contrato",
                                   "txtTotalKilosAmparados", 700);
    txtTotalKilosNoAmparados =
        total("lblTotalKilosNoAmparados", "Total Kilos Entregados No Amparados Por Contrato",
              "txtTotalKilosNoAmparados", 1000);
}

void acrInformeResumenContratos::IniciarInforme() {
    MarcoListado::IniciarInforme();
    // The sums are members and outlive a run; without this reset a second run would add to the
    // totals of the first.
    asignados_ = amparados_ = noAmparados_ = 0;
}

void acrInformeResumenContratos::FilaListado() {
    RellenarCultivador(txtNombre, txtCIFNIF);
    const std::string numero = TextoDe(rsInforme, "NumeroContrato");
    txtContrato->Text = numero;
    // Contracted kilos are the contract's own plus all its addenda: 10000 with addenda of 1500 and
    // 500 gives 12000. The LEFT JOIN keeps a contract that has no addenda, and the IsNull test
    // turns its missing sum into 0, as adding Null would wipe out the contracted figure. The tax
    // number is part of the filter because the rows of the report are grouped by contract and
    // holder.
    rsAuxiliar8 = AbrirConsulta(
        "SELECT ContratosTerceros.CifNif, ContratosTerceros.Contrato AS NumeroContrato, "
        "ContratosTerceros.KilosContratados + IIf(IsNull(Sum(AdendasContratos.Kilos_Adenda)), 0, "
        "Sum(AdendasContratos.Kilos_Adenda)) AS TotalContAdendas FROM ContratosTerceros LEFT JOIN "
        "AdendasContratos ON AdendasContratos.Id_Contrato = ContratosTerceros.Id WHERE "
        "ContratosTerceros.Contrato = " +
        ado::SqlTexto(std::string_view(numero)) +
        " AND ContratosTerceros.CifNif = " + ado::SqlTexto(std::string_view(TextoDe(rsInforme, "CifNif"))) +
        " GROUP BY ContratosTerceros.Id, ContratosTerceros.CifNif, ContratosTerceros.Contrato, "
        "ContratosTerceros.KilosContratados ORDER BY 2");
    // A contract not found counts as 0 kilos, which puts everything assigned to it in the column
    // not covered. The value is held as a copy, independent of the recordset closed below.
    const vb::Variant contratado =
        SinFila(rsAuxiliar8) ? vb::Variant(0.0) : Valor(rsAuxiliar8, "TotalContAdendas");
    const vb::Variant& asignado = Valor(rsInforme, "TotPesoContrato");
    txtKilosContrato->Text = vb::Format(contratado, MascaraKg);
    txtKilosEntAsigContratos->Text = asignado.esNull() ? "0" : vb::Format(asignado, MascaraKg);
    // Both figures are read back from the printed texts, so the comparison and the difference use
    // the same rounded values as the row shows.
    const double a = Impreso(txtKilosEntAsigContratos);
    const double c = Impreso(txtKilosContrato);
    // The covered figure is the smaller of assigned and contracted; nothing assigned covers nothing.
    txtKilosEntAmpContratos->Text = a > c ? txtKilosContrato->Text : txtKilosEntAsigContratos->Text;
    // With 12500 assigned and 10000 contracted, 10000 are covered and 2500 are not; with 8000
    // assigned, 8000 are covered and the excess is held at 0 instead of going negative. Covered
    // plus not covered therefore equals assigned in each row, and so in the totals.
    txtKilosEntNoAmpContratos->Text = a - c < 0 ? "0" : vb::Format(vb::Variant(a - c), MascaraKg);
    rsAuxiliar8->Close();
    asignados_ += a;
    amparados_ += Impreso(txtKilosEntAmpContratos);
    noAmparados_ += Impreso(txtKilosEntNoAmpContratos);
}

void acrInformeResumenContratos::TotalesListado() {
    txtTotalKilosEntregados->Text = vb::Format(vb::Variant(asignados_), MascaraKg);
    txtTotalKilosAmparados->Text = vb::Format(vb::Variant(amparados_), MascaraKg);
    txtTotalKilosNoAmparados->Text = vb::Format(vb::Variant(noAmparados_), MascaraKg);
    // Counts every row of Entregas, annulled ones included and whether or not a contract is named,
    // so it is a figure for the whole gin and cannot be derived from the rows above.
    rsAuxiliar11 = AbrirConsulta("Select count(Id) as TotalEntregas from Entregas");
    txtTotalEntregas->Text =
        SinFila(rsAuxiliar11) ? "0" : vb::Format(Valor(rsAuxiliar11, "TotalEntregas"), MascaraKg);
    rsAuxiliar11->Close();
}

}  // namespace vexarep
