#include "Informes/acrTarasAnomalas.h"

#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr const char* MascaraKg = "########,##0";

}  // namespace

std::string acrTarasAnomalas::Consulta() {
    return "SELECT Entregas.Matricula_Vehiculo_Traccion, Entregas.Matricula_Contenedor, "
           "Entregas.Identificador_Jaula, "
           "Entregas.Numero_Entrega, Entregas.Codigo_Centro_Recepcion, Entregas.Fecha_Recepcion, "
           "Entregas.Peso_Bruto, "
           "Entregas.Peso_Neto, Entregas.Tara_Vehiculo, Vehiculos_diferencias.MAXIMO, "
           "Vehiculos_diferencias.MINIMO "
           "FROM Entregas INNER JOIN Vehiculos_diferencias ON (Entregas.Matricula_Vehiculo_Traccion = "
           "Vehiculos_diferencias.Matricula_Vehiculo_Traccion AND Entregas.Matricula_Contenedor = "
           "Vehiculos_diferencias.Matricula_Contenedor AND Entregas.Identificador_Jaula = "
           "Vehiculos_diferencias.Identificador_Jaula) "
           "ORDER BY Entregas.Matricula_Vehiculo_Traccion, Entregas.Matricula_Contenedor, "
           "Entregas.Identificador_Jaula, Entregas.Numero_Entrega";
}

acrTarasAnomalas::acrTarasAnomalas(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Relación de Entregas con Taras Anómalas";
    CrearCabeceraPagina(OpcionesCabecera{"Relación de Entregas con Taras Anómalas", false});
    auto g = AgregarGrupo("grhCabeceraEntregas", "grfCabeceraEntregas");
    g.Cabecera->RepetirEnPagina = true;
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
    if (SinFila(rsEmpresa)) return;
    RellenarCabeceraPagina(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
}

void acrTarasAnomalas::Detail_Format() {
    if (SinFila(rsInforme)) return;
    const std::string gin = SinFila(rsEmpresa) ? std::string() : TextoDe(rsEmpresa, "Codigo_Factoria");
    txtMatriculaVehiculo->Text = TextoDe(rsInforme, "Matricula_Vehiculo_Traccion");
    txtMatriculaContenedor->Text = TextoDe(rsInforme, "Matricula_Contenedor");
    txtIdentificadorJaula->Text = TextoDe(rsInforme, "Identificador_Jaula");
    txtNumeroEntrega->Text = vb::Format(vb::Variant(gin), "00") +
                             vb::Format(Valor(rsInforme, "Codigo_Centro_Recepcion"), "00") +
                             vb::Format(Valor(rsInforme, "Numero_Entrega"), "0000");
    txtFechaPBC->Text = vb::Format(Valor(rsInforme, "Fecha_Recepcion"), "dd/mm/yyyy");
    txtPesoBruto->Text = vb::Format(Valor(rsInforme, "Peso_Bruto"), MascaraKg);
    txtPesoNeto->Text = vb::Format(Valor(rsInforme, "Peso_Neto"), MascaraKg);
    txtTara->Text = vb::Format(Valor(rsInforme, "Tara_Vehiculo"), MascaraKg);
    txtMaxTara->Text = TextoDe(rsInforme, "MAXIMO");
    txtMintara->Text = TextoDe(rsInforme, "MINIMO");
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

}  // namespace vexarep
