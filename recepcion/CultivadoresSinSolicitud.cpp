#include "recepcion/CultivadoresSinSolicitud.h"

#include "Informes/Informes.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/CultivadoresSinSol.h"
#include "datos/SolTerceros.h"
#include "datos/Terceros.h"
#include "recepcion/basRecepcion.h"
#include "recepcion/frmCultivadoresAEntrega.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "shell/Globales.h"
#include "shell/basImpresion.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

long SiguienteNumeroOrden() {
    const vexadat::Lista maximo =
        oCultivadoresSinSol->LeerLista("SELECT MAX(Orden) FROM Cultivadores_Sin_Solicitud");
    if (!maximo || maximo->Filas() == 0) return 1;
    const vb::Variant& v = (*maximo)(0, 0);
    return v.esNull() || v.esEmpty() ? 1 : vb::CLng(v) + 1;
}

void GrabarCultivadorSinSolicitud(double idTercero, double idFirmante, double idEntrega) {
    auto& o = *oCultivadoresSinSol;
    o.LimpiarCampos();
    o.IdEntrega(idEntrega);
    o.IdTercero(idTercero);
    o.IdFirmante(idFirmante != 0 ? idFirmante : idTercero);
    o.Fecha(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
    o.Orden(std::to_string(SiguienteNumeroOrden()));
    o.Añadir(false);
}

void ImprimirDeclaracionSinSolicitud(double idTercero, double idEntrega) {
    ImprimirDocumento(
        std::shared_ptr<informes::Informe>(oInformesGlobal->CultivadoresSinSol(idTercero, idEntrega)),
        impresos::DeclaracionSinSolicitud);
}

std::function<void()> RegistrarCultivadorSinSolicitudEntrega() {
    const double tercero = IdSeleccionado, entrega = IdEntregaActual;
    GrabarCultivadorSinSolicitud(tercero, IdAutorizadoSeleccionado, entrega);
    if (oCultivadoresEntregas->CultivadorTieneEntregas()) return {};
    return [tercero, entrega] { ImprimirDeclaracionSinSolicitud(tercero, entrega); };
}

namespace {

// The grower's CIF/NIF when he is still not among the applicants; empty otherwise.
bool SigueSinSolicitud(double idTercero) {
    const vexadat::Lista cif =
        oTerceros->LeerLista("Select Cif_Nif from Terceros where Id = " + IdSql(idTercero));
    if (!cif || cif->Filas() == 0 || (*cif)(0, 0).esNull()) return false;
    return !oSolTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto((*cif)(0, 0)), false);
}

}  // namespace

void ImprimirDeclaracionesEntrega(double idEntrega, const std::vector<double>& cultivadores) {
    bool impreso = false;
    if (!cultivadores.empty()) {
        for (double id : cultivadores) {
            if (!oCultivadoresSinSol->LeerFila("Id_Tercero = " + IdSql(id), false)) continue;
            if (!SigueSinSolicitud(id)) continue;
            IdSeleccionado = id;
            ImprimirDeclaracionSinSolicitud(id, idEntrega);
            impreso = true;
        }
    } else if (oCultivadoresSinSol->LeerFila("Id_Entrega = " + IdSql(idEntrega), false)) {
        const double id = oCultivadoresSinSol->IdTercero();
        if (SigueSinSolicitud(id)) {
            IdSeleccionado = id;
            ImprimirDeclaracionSinSolicitud(id, idEntrega);
            impreso = true;
        }
    }
    if (!impreso) ventanas::Avisar("No existen cultivadores sin número de solicitud única para esta entrega");
}

void InstalarAccionesRecepcion() {
    RegistrarCultivadorSinSolicitud = [] {
        return AccionTrasGuardar(RegistrarCultivadorSinSolicitudEntrega());
    };
    ImprimirDocumentoControl = [](double id) {
        ImprimirControlEntrega(id, oEntregas->LeerPorId(id, false) && oEntregas->EntregaMultiple());
    };
    AbrirEditorEntrega = MostrarGestionRecepcionAlgodon;
    MostrarCultivadoresAEntrega = MostrarVentanaCultivadoresAEntrega;
    // Kind 2 is the kilos totals; 5 and 6 the end-of-campaign annexes per grower and per contract.
    InformeEntregasExterno = [](int tipo, const std::string& cifNif, const std::string& nombre,
                                const std::string& codigo) -> std::shared_ptr<informes::Informe> {
        switch (tipo) {
            case 2:
                return oInformesGlobal->InformeKgsTotales();
            case 5:
                return oInformesGlobal->InformeKgsEntregadosFinCampana(cifNif, nombre, codigo);
            case 6:
                return oInformesGlobal->InformeKgsEntregadosFinCampanaContratos(cifNif, nombre, codigo);
            default:
                return nullptr;
        }
    };
}

}  // namespace vexa
