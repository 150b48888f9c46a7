/*
 * Builds two listings of growers from one layout: those whose CIF/NIF is missing from
 * ContratosTerceros, and those among them whose delivery shares still name a contract number. One
 * constructor flag picks the document name, adds the contract column and decides whether a row's
 * Contrato field is read, so each class has to run on the rows of its own Consulta.
 */
#include "Informes/acrInformeListadoCultSinContratos.h"

#include "datos/CultivadoresEntregas.h"
#include "vb/Formato.h"

using namespace informes;

namespace vexarep {

namespace {

// One half of the union, for a single contract column of the shares. The IS NOT NULL in the
// subquery matters: one Null in a NOT IN list keeps the test from ever being true, and the listing
// would come out empty. Contrato has to stay the fifth column, because the caller sorts by
// position.
std::string SelectSinContratos(const char* columnaContrato) {
    return std::string(
               "SELECT Terceros.Primer_Apellido_Razon_Social AS PrimerApellido, Terceros.Segundo_Apellido AS "
               "SegundoApellido, Terceros.Nombre, Terceros.Cif_Nif AS CifNif, Cultivadores_Entrega.") +
           columnaContrato +
           " AS Contrato FROM Terceros, Cultivadores_Entrega WHERE "
           "Cultivadores_Entrega.Id_Tercero_Cultivador = "
           "Terceros.Id AND Terceros.Es_Cultivador = True AND " +
           vexadat::SqlConContrato(std::string("Cultivadores_Entrega.") + columnaContrato) +
           " AND Terceros.Cif_Nif NOT IN (SELECT CifNif FROM ContratosTerceros WHERE CifNif IS "
           "NOT NULL)";
}

}  // namespace

std::string acrInformeListadoCultSinContratos::Consulta() {
    return "SELECT Terceros.Primer_Apellido_Razon_Social AS PrimerApellido, Terceros.Segundo_Apellido AS "
           "SegundoApellido, Terceros.Nombre, Terceros.Cif_Nif AS CifNif FROM Terceros WHERE "
           "Terceros.Es_Cultivador "
           "= True AND Terceros.Cif_Nif NOT IN (SELECT CifNif FROM ContratosTerceros WHERE CifNif IS NOT "
           "NULL) "
           "ORDER BY Terceros.Primer_Apellido_Razon_Social, Terceros.Segundo_Apellido, Terceros.Nombre";
}

std::string acrInformeListadoEntSinContratos::Consulta() {
    // UNION drops repeated rows: a grower with ten shares naming contract 12, in either column,
    // gets one line, and a second line if he also names 15. ORDER BY 5 sorts the joined result by
    // Contrato.
    return SelectSinContratos("NumeroContrato1") + " UNION " + SelectSinContratos("NumeroContrato2") +
           " ORDER BY 5";
}

acrInformeListadoCultSinContratos::acrInformeListadoCultSinContratos(ado::Connection& conexion)
    : ListadoSinContratos(conexion, "Relación de Cultivadores sin Contratos", false) {}

acrInformeListadoEntSinContratos::acrInformeListadoEntSinContratos(ado::Connection& conexion)
    : ListadoSinContratos(
          conexion,
          "Listado de Cultivadores con Contratos en Entregas y sin Contratos en Mantenimiento de "
          "Contratos",
          true) {}

ListadoSinContratos::ListadoSinContratos(ado::Connection& conexion, const char* titulo, bool conContrato)
    : MarcoListado(conexion, titulo), conContrato_(conContrato) {
    DocumentName = conContrato_ ? "Listado de Entregas con Contratos no Registrados"
                                : "Listado de Cultivadores sin Contratos";
    std::vector<ColumnaListado> columnas = {
        {"Nombre Cultivador", "txtNombre", 5500, Alineacion::Izquierda, &txtNombre},
        {"CIF/NIF", "txtCIFNIF", 1500, Alineacion::Centro, &txtCIFNIF},
    };
    // Without this column txtContrato stays null, which is why FilaListado tests the same flag
    // before writing to it.
    if (conContrato_) columnas.push_back({"Contrato", "txtContrato", 1500, Alineacion::Centro, &txtContrato});
    CrearListado(*grhContratos, columnas);
}

void ListadoSinContratos::FilaListado() {
    RellenarCultivador(txtNombre, txtCIFNIF);
    if (conContrato_) txtContrato->Text = TextoDe(rsInforme, "Contrato");
}

}  // namespace vexarep
