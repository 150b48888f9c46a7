#pragma once
// The end-of-campaign annex "ANEXO 11": every grower who delivered raw cotton with his deliveries and
// net kilograms, and how many of them were not sound, came after the reception deadline, or qualify for
// the aid; totals and the signature of the gin's representative. A delivery here is one grower's share
// of a control document. The second design breaks the lines down by the pair of contracts the shares
// were booked to and prints no totals. Official: document number and security code barcodes.
#include "Informes/MarcoInforme.h"

namespace vexarep {

class acrInformeListadoKgsEntregadosFinCampana : public MarcoInforme {
public:
    explicit acrInformeListadoKgsEntregadosFinCampana(ado::Connection& conexion)
        : acrInformeListadoKgsEntregadosFinCampana(conexion, false) {}
    // One row per grower, by name, with all his figures.
    static std::string Consulta();
    static constexpr FormaEmpresa Empresa = FormaEmpresa::CuatroTablas;
    // One row: the count (`EntregasSinDesmotar`) and the net kilograms (`TotalPesoNeto`) of every share
    // the annex counts, which its totals print; the annex's security code is computed over them.
    static std::string ConsultaTotales();

    // The security barcode of a page: the code, the page number (two digits at least) and "00", so that
    // every page's barcode is its own.
    static std::string CodigoSeguridadPagina(const std::string& codigo, int pagina);

    // The signer printed under the list.
    std::string CifNifPersonalInforme, NombrePersonalInforme;

protected:
    acrInformeListadoKgsEntregadosFinCampana(ado::Connection& conexion, bool porContratos);

private:
    void IniciarInforme() override;
    void PageHeader_Format();
    void PageHeader_BeforePrint();
    void grhContratos_Format();
    void Detail_Format();
    void Detail_AfterPrint();
    void GroupFooter1_Format();

    bool porContratos_;
    // Running totals of the printed columns, in the order of `columnasTotales_`.
    std::vector<double> totales_;
    std::vector<std::pair<informes::Campo*, informes::Campo*>> columnasTotales_;

    informes::Seccion *grhContratos, *GroupFooter1;
    informes::Campo *txtNombre = nullptr, *txtCIFNIF = nullptr, *txtContrato1 = nullptr,
                    *txtKilosContrato1 = nullptr, *txtContrato2 = nullptr, *txtKilosContrato2 = nullptr,
                    *txtEntregasSinDesmotar = nullptr, *txtKilosEntregados = nullptr,
                    *txtEntregasNoSCC = nullptr, *txtKilosNoSCC = nullptr, *txtEntregasFPlazo = nullptr,
                    *txtKilosFPlazo = nullptr, *txtEntregasAyuda = nullptr, *txtKilosAyuda = nullptr;
    informes::Campo *txtNombrePersonalDesmotadora, *txtCifNifPersonalDesmotadora;
};

// The same annex with one line per grower and pair of contracts.
class acrInformeListadoKgsEntregadosFinCampCont : public acrInformeListadoKgsEntregadosFinCampana {
public:
    explicit acrInformeListadoKgsEntregadosFinCampCont(ado::Connection& conexion)
        : acrInformeListadoKgsEntregadosFinCampana(conexion, true) {}
    static std::string Consulta();
};

}  // namespace vexarep
