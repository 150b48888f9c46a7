/*
 * Prints the deliveries of the vehicles that were weighed in with more than one tare. Consulta
 * builds the SQL, the constructor lays out the page and attaches the handlers, and Detail_Format
 * then turns the rows of rsInforme into lines. The recordset's position is the only state carried
 * between passes: a pass prints the current row, advances and asks for another. The column names
 * Detail_Format reads must stay in step with the select list in Consulta.
 */
#include "Informes/acrTarasAnomalas.h"

#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr const char* MascaraKg = "########,##0";

}  // namespace

// A vehicle is its plate, container and cage. An empty container or cage is one vehicle whichever form
// the row stored it in (no value, as an older build left it, or the empty text the editor and the
// packages store), so both are grouped and joined by the same key, as the clerk reads them.
std::string acrTarasAnomalas::Consulta() {
    // Trailing blanks and letter case drop out of the key, so "c-12 " and "C-12" both become
    // "C-12"; leading blanks still count.
    const auto clave = [](const std::string& columna) { return "UCase(RTrim(Nz(" + columna + ", '')))"; };
    const std::string contenedor = clave("Matricula_Contenedor"), jaula = clave("Identificador_Jaula");
    // Tares of 7200, 7200 and 7350 give MAXIMO 7350 and MINIMO 7200, so the group stays. A vehicle
    // with a single delivery has equal extremes and is dropped by the HAVING clause. Max and Min
    // skip Null tares.
    const std::string vehiculos =
        "SELECT Matricula_Vehiculo_Traccion AS Vehiculo, " + contenedor + " AS Contenedor, " + jaula +
        " AS Jaula, Max(Tara_Vehiculo) AS MAXIMO, Min(Tara_Vehiculo) AS MINIMO FROM Entregas GROUP BY "
        "Matricula_Vehiculo_Traccion, " +
        contenedor + ", " + jaula + " HAVING Max(Tara_Vehiculo) <> Min(Tara_Vehiculo)";
    // The join brings back each delivery of a listed vehicle, including those whose tare is the
    // usual one, so that they can be compared. Sorting by the keys of V instead of the stored
    // columns keeps a vehicle's lines together when its container was typed in different ways. A
    // Null plate equals nothing in the join, so those deliveries don't appear.
    return "SELECT Entregas.Matricula_Vehiculo_Traccion, Entregas.Matricula_Contenedor, "
           "Entregas.Identificador_Jaula, Entregas.Numero_Entrega, Entregas.Codigo_Centro_Recepcion, "
           "Entregas.Fecha_Recepcion, Entregas.Peso_Bruto, Entregas.Peso_Neto, Entregas.Tara_Vehiculo, "
           "V.MAXIMO, V.MINIMO FROM Entregas INNER JOIN (" +
           vehiculos + ") AS V ON (Entregas.Matricula_Vehiculo_Traccion = V.Vehiculo AND " +
           clave("Entregas.Matricula_Contenedor") + " = V.Contenedor AND " +
           clave("Entregas.Identificador_Jaula") +
           " = V.Jaula) ORDER BY Entregas.Matricula_Vehiculo_Traccion, V.Contenedor, V.Jaula, "
           "Entregas.Numero_Entrega";
}

acrTarasAnomalas::acrTarasAnomalas(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Relación de Entregas con Taras Anómalas";
    CrearCabeceraPagina(OpcionesCabecera{"Relación de Entregas con Taras Anómalas", false});
    auto g = AgregarGrupo("grhCabeceraEntregas", "grfCabeceraEntregas");
    g.Cabecera->RepetirEnPagina = true;
    // Each column passes the address of its field pointer, and Detail_Format writes through those
    // pointers, so a column removed here must lose its assignment there too.
    CrearListado(
        *g.Cabecera,
        {
            {"Mtr. Vehi", "txtMatriculaVehiculo", 1150, Alineacion::Izquierda, &txtMatriculaVehiculo},
            {"Mtr. Conte.", "txtMatriculaContenedor", 1150, Alineacion::Izquierda, &txtMatriculaContenedor},
            {"Id. Jaula", "txtIdentificadorJaula", 1000, Alineacion::Izquierda, &txtIdentificadorJaula},
            {"Nº Entrega", "txtNumeroEntrega", 1050, Alineacion::Centro, &txtNumeroEntrega},
            {"Fecha ", "txtFechaPBC", 1050, Alineacion::Centro, &txtFechaPBC},
            {"Peso Bruto (Kg.)", "txtPesoBruto", 1000, Alineacion::Derecha, &txtPesoBruto},
            {"Peso Neto (Kg.)", "txtPesoNeto", 1000, Alineacion::Derecha, &txtPesoNeto},
            {"TARA (Kg.)", "txtTara", 900, Alineacion::Derecha, &txtTara},
            {"Max. TARA (Kg.)", "txtMaxTara", 1000, Alineacion::Derecha, &txtMaxTara},
            {"Min. TARA (Kg.)", "txtMintara", 0, Alineacion::Derecha, &txtMintara},
        },
        150, 500);
    OpcionesPie pie;
    pie.producto = "MERU Desmotadora";
    pie.nombreAvisoFirma = "lblAvisoFirma";
    pie.totalPaginas = false;
    CrearPiePagina(pie);

    PageHeader.Format = [this] { PageHeader_Format(); };
    Detail.Format = [this] { Detail_Format(); };
    PageFooter.Format = [this] { ContarPie(); };
}

void acrTarasAnomalas::PageHeader_Format() {
    // The date is the moment of printing, not one taken from the deliveries.
    if (SinFila(rsEmpresa)) return;
    RellenarCabeceraPagina(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
}

void acrTarasAnomalas::Detail_Format() {
    // With no row left the handler returns without asking for another pass, which is how the
    // listing ends.
    if (SinFila(rsInforme)) return;
    const std::string gin = SinFila(rsEmpresa) ? std::string() : TextoDe(rsEmpresa, "Codigo_Factoria");
    txtMatriculaVehiculo->Text = TextoDe(rsInforme, "Matricula_Vehiculo_Traccion");
    txtMatriculaContenedor->Text = TextoDe(rsInforme, "Matricula_Contenedor");
    txtIdentificadorJaula->Text = TextoDe(rsInforme, "Identificador_Jaula");
    // The printed number joins gin, reception centre and delivery, padded to 2, 2 and 4 digits:
    // gin 7, centre 3 and delivery 45 give "07030045".
    txtNumeroEntrega->Text = vb::Format(vb::Variant(gin), "00") +
                             vb::Format(Valor(rsInforme, "Codigo_Centro_Recepcion"), "00") +
                             vb::Format(Valor(rsInforme, "Numero_Entrega"), "0000");
    txtFechaPBC->Text = vb::Format(Valor(rsInforme, "Fecha_Recepcion"), "dd/mm/yyyy");
    txtPesoBruto->Text = vb::Format(Valor(rsInforme, "Peso_Bruto"), MascaraKg);
    txtPesoNeto->Text = vb::Format(Valor(rsInforme, "Peso_Neto"), MascaraKg);
    txtTara->Text = vb::Format(Valor(rsInforme, "Tara_Vehiculo"), MascaraKg);
    txtMaxTara->Text = TextoDe(rsInforme, "MAXIMO");
    txtMintara->Text = TextoDe(rsInforme, "MINIMO");
    // Advance only after the last field has been read and before the next pass; without this step
    // the same row would be printed again.
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

}  // namespace vexarep
