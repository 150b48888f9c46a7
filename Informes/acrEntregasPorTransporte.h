#pragma once
// The deliveries of one vehicle whose recorded tare differs from a reference tare by more than the
// gin's margin, with their averages and count.
#include <cstdint>

#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrEntregasPorTransporte : public MarcoInforme {
public:
    explicit acrEntregasPorTransporte(ado::Connection& conexion);
    // The vehicle's deliveries outside the margin (container and cage only when given), by number.
    static std::string Consulta(std::int32_t tara, std::int32_t margen, const std::string& matriculaCabeza,
                                const std::string& matriculaContenedor, const std::string& idJaula);
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;

    // The vehicle printed in the header block.
    std::string MatriculaCabezaInforme, MatriculaContenedorInforme, IdJaulaInforme;
    std::int32_t TaraInforme = 0;

private:
    void IniciarInforme() override;
    void PageHeader_Format();
    void grhCabeceraEntregas_Format();
    void Detail_Format();
    void grfCabeceraEntregas_Format();

    informes::Seccion *grhCabeceraEntregas, *grfCabeceraEntregas;
    informes::Campo *txtMatriculaCabeza, *txtMatriculaContenedor, *txtIdJaula, *txtTaraReferencia;
    informes::Campo *txtNumeroEntrega, *txtFechaPBC, *txtPesoBruto, *txtPesoNeto, *txtTara, *txtDifTara;
    informes::Campo *txtMediaPesoBruto, *txtMediaPesoNeto, *txtMediaTara, *txtMediaDifTara, *txtTotalEntregas;
    informes::Etiqueta* lblNoHayEntregas;
    informes::Caja* shpNoHayEntregas;
    std::int32_t numero_ = 0, bruto_ = 0, neto_ = 0, tara_ = 0, diferencia_ = 0;
};

}  // namespace vexarep
