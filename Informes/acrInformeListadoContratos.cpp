/*
 * Lists the growers' contracts with their kilos and addenda, and closes with three totals. A flag
 * given to the constructor picks one of two layouts: all growers, with tax number and name as
 * columns, or a single grower, named once above the captions. The work is split over the steps of
 * MarcoListado: IniciarInforme clears the totals, CabeceraListado fills the single grower,
 * FilaListado fills a row and adds it up, and TotalesListado prints the sums. FilaListado reads
 * the current row without moving the recordset.
 */
#include "Informes/acrInformeListadoContratos.h"

#include "ado/Literales.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr const char* MascaraKg = "########,##0";

// The number a figure prints, read back from its text.
double Impreso(const Campo* c) {
    // Adding what was printed, not what was stored, keeps each total equal to the sum of the
    // figures a reader sees in the column. It requires the field's text to be a number at the time
    // of the call.
    return vb::CDbl(vb::Variant(c->Text));
}

}  // namespace

std::string ListadoContratos::ConsultaContratos(const std::string& cifNif) {
    std::string sql =
        "SELECT Terceros.Primer_Apellido_Razon_Social AS PrimerApellido, Terceros.Segundo_Apellido AS "
        "SegundoApellido, Terceros.Nombre, Terceros.Cif_Nif AS CifNif, ContratosTerceros.Contrato AS "
        "NumeroContrato, ContratosTerceros.Fecha_Contrato AS FechaContrato, "
        "ContratosTerceros.KilosContratados "
        "AS KilosContratados, ContratosTerceros.Adenda AS Adenda, ContratosTerceros.Id AS IdContrato FROM "
        "Terceros INNER JOIN ContratosTerceros ON Terceros.Cif_Nif = ContratosTerceros.CifNif WHERE "
        "Terceros.Es_Cultivador = True";
    // An empty tax number lists the contracts of all growers. The inner join drops contracts whose
    // tax number matches no grower.
    if (!cifNif.empty()) sql += " AND ContratosTerceros.CifNif = " + ado::SqlTexto(std::string_view(cifNif));
    return sql +
           " ORDER BY ContratosTerceros.Contrato, Terceros.Primer_Apellido_Razon_Social, "
           "Terceros.Segundo_Apellido, Terceros.Nombre";
}

ListadoContratos::ListadoContratos(ado::Connection& conexion, bool unCultivador)
    : MarcoListado(conexion, "Listado de Contratos en Desmotadora", "Relación de Contratos en Desmotadora"),
      unCultivador_(unCultivador) {
    DocumentName = unCultivador_ ? "Listado de Contratos del Cultivador" : "Listado de Contratos";
    // txtCIFNIF and txtNombre are created once in either layout: here in the header, or further
    // down as columns. The code that fills them is therefore the same for both.
    if (unCultivador_) {
        // The grower once, above the column captions.
        Rotulo(*grhContratos, "lblCifNifCultivador", "CIF/NIF", 0, 0, 800);
        txtCIFNIF = Dato(*grhContratos, "txtCIFNIF", 850, 0, 1500);
        Rotulo(*grhContratos, "lblCultivador", "Cultivador", 2500, 0, 1000);
        txtNombre = DatoNombre(*grhContratos, "txtNombre", 3550, 0, 5457, 280);
    }
    std::vector<ColumnaListado> columnas = {
        {"Contrato", "txtNumeroContrato", 1100, Alineacion::Centro, &txtNumeroContrato},
        {"Fecha Contrato", "txtFechaContrato", 1300, Alineacion::Centro, &txtFechaContrato},
        {"Kilos Contratados", "txtKilosContratados", 1500, Alineacion::Centro, &txtKilosContratados},
        {"Ad.", "txtAdenda", 500, Alineacion::Centro, &txtAdenda},
        {"Kilos Adenda", "txtKilosAdenda", 1400, Alineacion::Centro, &txtKilosAdenda},
    };
    if (!unCultivador_) {
        columnas.push_back({"CIF/NIF", "txtCIFNIF", 1300, Alineacion::Centro, &txtCIFNIF});
        columnas.push_back({"Nombre Cultivador", "txtNombre", 0, Alineacion::Izquierda, &txtNombre});
    }
    // "Fecha Contrato" and "Kilos Contratados" on two lines: one does not fit their columns.
    CrearListado(*grhContratos, columnas, 150, 500);
    if (unCultivador_) {
        // The column captions go below the grower's line.
        for (const auto& c : grhContratos->Controles())
            if (c->Name.rfind("lblColumna", 0) == 0) c->Top += 300;
        grhContratos->Height += 300;
    }

    GroupFooter1->Height = 1000;
    // Builds one line of the totals and returns its field. The caption ends at 4500 + 4300 = 8800,
    // just before the field at 8900.
    auto total = [this](const char* etiqueta, const char* texto, const char* campo, double y) {
        auto* r = Rotulo(*GroupFooter1, etiqueta, texto, 4500, y, 4300);
        r->Alignment = Alineacion::Derecha;
        auto* c = Dato(*GroupFooter1, campo, 8900, y, 1500);
        c->Alignment = Alineacion::Centro;
        return c;
    };
    txtTotalContratos = total("lblTotalContratos", "Total Contratos : ", "txtTotalContratos", 100);
    txtTotalKilosContratados =
        total("lblTotalKilosContratados", "Total Kilos Contratados : ", "txtTotalKilosContratados", 400);
    txtTotalKilosAdendas = total(
        "lblTotalKilosAdendas",
        unCultivador_ ? "Total Kilos Contratados y Adendas : " : "Total Kilos Contratados con Adendas : ",
        "txtTotalKilosAdendas", 700);
}

void ListadoContratos::IniciarInforme() {
    // The base class prepares itself first; the sums are then cleared so that another run starts
    // from zero.
    MarcoListado::IniciarInforme();
    contratos_ = kilosContratados_ = kilosAdendas_ = 0;
}

void ListadoContratos::CabeceraListado() {
    if (unCultivador_) RellenarCultivador(txtNombre, txtCIFNIF);
}

void ListadoContratos::FilaListado() {
    // Set before the mark is examined: a contract without addenda must not keep the kilos of the
    // row above, and Impreso needs a number to read below.
    txtKilosAdenda->Text = "0";
    txtNumeroContrato->Text = TextoDe(rsInforme, "NumeroContrato");
    txtFechaContrato->Text = vb::Format(Valor(rsInforme, "FechaContrato"), "dd/mm/yyyy");
    txtKilosContratados->Text = vb::Format(Valor(rsInforme, "KilosContratados"), MascaraKg);
    const vb::Variant& adenda = Valor(rsInforme, "Adenda");
    // A Null mark is treated as no addenda.
    if (!adenda.esNull() && vb::CBool(adenda)) {
        txtAdenda->Text = "SI";
        // One query per marked contract. A SUM over no addenda still returns a row, with Null in
        // it, which is why the row and its value are both tested before the "0" is replaced.
        rsAuxiliar1 =
            AbrirConsulta("SELECT Sum(Kilos_Adenda) as Kilos FROM AdendasContratos WHERE Id_Contrato=" +
                          ado::IdSql(vb::CDbl(Valor(rsInforme, "IdContrato"))) + " ");
        // A mark left on a contract whose addenda are gone adds nothing.
        if (!SinFila(rsAuxiliar1) && !Valor(rsAuxiliar1, "Kilos").esNull())
            txtKilosAdenda->Text = vb::Format(Valor(rsAuxiliar1, "Kilos"), MascaraKg);
        rsAuxiliar1->Close();
    } else {
        txtAdenda->Text = "NO";
    }
    // The counterpart of CabeceraListado: with all growers listed, the name changes from row to
    // row and is filled here.
    if (!unCultivador_) RellenarCultivador(txtNombre, txtCIFNIF);
    contratos_ += 1;
    // These two lines must follow the filling of both fields, since they read the texts back.
    kilosContratados_ += Impreso(txtKilosContratados);
    kilosAdendas_ += Impreso(txtKilosAdenda);
}

void ListadoContratos::TotalesListado() {
    txtTotalContratos->Text = vb::Texto(vb::Variant(contratos_));
    txtTotalKilosContratados->Text = vb::Format(vb::Variant(kilosContratados_), MascaraKg);
    // The addenda are not totalled on their own: 50000 contracted kilos and 3000 of addenda print
    // 50000 on the line above and 53000 here.
    txtTotalKilosAdendas->Text = vb::Format(vb::Variant(kilosContratados_ + kilosAdendas_), MascaraKg);
}

}  // namespace vexarep
