#pragma once
// What the growers' and contracts' listings share: today's date in the page header, one group whose
// header holds the column captions (repeated at the top of every page while rows remain) and whose
// footer holds the totals, and one Detail band per row of rsInforme.
#include <string>

#include "Informes/MarcoInforme.h"

namespace vexarep {

class MarcoListado : public MarcoInforme {
protected:
    // The page header with its stored title (replaced by `tituloAlIniciar` at the start of each run when
    // that is not empty), the group and the page footer; the design then adds its columns and totals.
    MarcoListado(ado::Connection& conexion, const std::string& titulo, std::string tituloAlIniciar = {});

    void IniciarInforme() override;
    // The current row's fields of the Detail band; the frame then moves to the next row.
    virtual void FilaListado() = 0;
    // Format of the captions' header while rows remain.
    virtual void CabeceraListado() {}
    // Format of the group footer.
    virtual void TotalesListado() {}

    // The grower's name as the listings compose it, and his CIF/NIF, from the current row.
    void RellenarCultivador(informes::Campo* nombre, informes::Campo* cifNif) const;

    informes::Seccion *grhContratos, *GroupFooter1;

private:
    void PageHeader_Format();
    void grhContratos_Format();
    void Detail_Format();
    void Detail_AfterPrint();

    std::string tituloAlIniciar_;
};

}  // namespace vexarep
