#include "Informes/acrInformeListadoKgsEntregados.h"

#include "Informes/basInformes.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

using namespace informes;

namespace vexarep {

namespace {
constexpr const char* MascaraKg = "########,##0";
}  // namespace

std::string acrInformeListadoKgsEntregados::Consulta() {
    return " SELECT Terceros.Primer_Apellido_Razon_Social as PrimerApellido, Terceros.Segundo_Apellido as "
           "SegundoApellido, Terceros.Nombre, Terceros.Cif_Nif as CifNif, "
           "SUM(Cultivadores_Entrega.Peso_Neto) as "
           "TotalPesoNeto From Terceros, Cultivadores_Entrega Where Terceros.Id = "
           "Cultivadores_Entrega.Id_Tercero_Cultivador GROUP BY Terceros.Primer_Apellido_Razon_Social, "
           "Terceros.Segundo_Apellido, Terceros.Nombre, Terceros.Cif_Nif ORDER BY "
           "Terceros.Primer_Apellido_Razon_Social, Terceros.Segundo_Apellido, Terceros.Nombre";
}

acrInformeListadoKgsEntregados::acrInformeListadoKgsEntregados(ado::Connection& conexion)
    : MarcoInforme(conexion) {
    DocumentName = "Listado de Kilos Entregados";
    CrearCabeceraPagina(OpcionesCabecera{"Relación de Kilogramos entrega2 por Cultivador", false});
    auto g = AgregarGrupo("grhContratos", "GroupFooter1");
    grhContratos = g.Cabecera;
    GroupFooter1 = g.Pie;
    grhContratos->RepetirEnPagina = true;
    CrearListado(
        *grhContratos,
        {
            {"Nombre Cultivador", "txtNombre", 5500, Alineacion::Izquierda, &txtNombre},
            {"CIF/NIF", "txtCIFNIF", 1500, Alineacion::Centro, &txtCIFNIF},
            {"Kilogramos Entregados", "txtKilosEntregados", 0, Alineacion::Derecha, &txtKilosEntregados},
        });
    GroupFooter1->Height = 450;
    Rotulo(*GroupFooter1, "lblKilosTotales", "Kilogramos Totales .................", 3500, 100, 3500);
    txtKilosTotales = Dato(*GroupFooter1, "txtKilosTotales", 7060, 100, 2500);
    txtKilosTotales->Alignment = Alineacion::Derecha;
    CrearPiePagina(OpcionesPie{});

    PageHeader.Format = [this] { PageHeader_Format(); };
    grhContratos->Format = [this] { grhContratos_Format(); };
    Detail.Format = [this] { Detail_Format(); };
    Detail.AfterPrint = [this] { Detail_AfterPrint(); };
    GroupFooter1->Format = [this] { GroupFooter1_Format(); };
}

void acrInformeListadoKgsEntregados::IniciarInforme() {
    lblNombreInforme->Caption = "Relación de Kilogramos entrega2 por Cultivador";
    total_ = 0;
}

void acrInformeListadoKgsEntregados::PageHeader_Format() {
    if (SinFila(rsEmpresa)) return;
    RellenarCabeceraPagina(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
}

void acrInformeListadoKgsEntregados::grhContratos_Format() {
    if (!SinFila(rsInforme)) grhContratos->RepetirEnPagina = true;
}

void acrInformeListadoKgsEntregados::Detail_Format() {
    if (SinFila(rsInforme)) return;
    txtNombre->Text = NombreCultivadorListado(
        Valor(rsInforme, "PrimerApellido"), Valor(rsInforme, "SegundoApellido"), Valor(rsInforme, "Nombre"));
    txtCIFNIF->Text = TextoDe(rsInforme, "CifNif");
    txtKilosEntregados->Text = vb::Format(Valor(rsInforme, "TotalPesoNeto"), MascaraKg);
    total_ += vb::CDbl(vb::Variant(txtKilosEntregados->Text));
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

void acrInformeListadoKgsEntregados::Detail_AfterPrint() {
    if (SinFila(rsInforme)) grhContratos->RepetirEnPagina = false;
}

void acrInformeListadoKgsEntregados::GroupFooter1_Format() {
    txtKilosTotales->Text = vb::Format(vb::Variant(total_), MascaraKg);
}

}  // namespace vexarep
