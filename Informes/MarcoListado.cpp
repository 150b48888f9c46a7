/*
 * Drives a listing's Detail band one row at a time. The constructor hangs the handlers on the
 * sections. Detail_Format has the subclass fill the band through FilaListado, moves rsInforme on
 * and asks for another pass, until no row is left. The cursor is therefore already past the
 * printed row when Detail_AfterPrint runs, which is how that method recognises the last one.
 */
#include "Informes/MarcoListado.h"

#include "Informes/basInformes.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

using namespace informes;

namespace vexarep {

MarcoListado::MarcoListado(ado::Connection& conexion, const std::string& titulo, std::string tituloAlIniciar)
    : MarcoInforme(conexion), tituloAlIniciar_(std::move(tituloAlIniciar)) {
    CrearCabeceraPagina(OpcionesCabecera{titulo, false});
    auto g = AgregarGrupo("grhContratos", "GroupFooter1");
    grhContratos = g.Cabecera;
    GroupFooter1 = g.Pie;
    grhContratos->RepetirEnPagina = true;
    CrearPiePagina(OpcionesPie{});

    PageHeader.Format = [this] { PageHeader_Format(); };
    grhContratos->Format = [this] { grhContratos_Format(); };
    Detail.Format = [this] { Detail_Format(); };
    Detail.AfterPrint = [this] { Detail_AfterPrint(); };
    GroupFooter1->Format = [this] { TotalesListado(); };
}

void MarcoListado::IniciarInforme() {
    if (!tituloAlIniciar_.empty()) lblNombreInforme->Caption = tituloAlIniciar_;
}

void MarcoListado::RellenarCultivador(Campo* nombre, Campo* cifNif) const {
    nombre->Text = NombreCultivadorListado(Valor(rsInforme, "PrimerApellido"),
                                           Valor(rsInforme, "SegundoApellido"), Valor(rsInforme, "Nombre"));
    cifNif->Text = TextoDe(rsInforme, "CifNif");
}

void MarcoListado::PageHeader_Format() {
    if (SinFila(rsEmpresa)) return;
    RellenarCabeceraPagina(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
}

void MarcoListado::grhContratos_Format() {
    if (SinFila(rsInforme)) return;
    CabeceraListado();
    // Undoes the false left by Detail_AfterPrint, so that captions repeat again in a later run.
    grhContratos->RepetirEnPagina = true;
}

void MarcoListado::Detail_Format() {
    if (SinFila(rsInforme)) return;
    FilaListado();
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

void MarcoListado::Detail_AfterPrint() {
    // With no row left, a page opened just for the totals carries no column captions.
    if (SinFila(rsInforme)) grhContratos->RepetirEnPagina = false;
}

}  // namespace vexarep
