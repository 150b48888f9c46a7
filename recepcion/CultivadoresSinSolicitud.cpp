#include "recepcion/CultivadoresSinSolicitud.h"

#include <algorithm>
#include <optional>
#include <string_view>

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
    return oCultivadoresSinSol->SiguienteOrden();
}

void GrabarCultivadorSinSolicitud(double idTercero, double idFirmante, double idEntrega) {
    auto& o = *oCultivadoresSinSol;
    o.LimpiarCampos();
    o.IdEntrega(idEntrega);
    o.IdTercero(idTercero);
    o.IdFirmante(idFirmante != 0 ? idFirmante : idTercero);
    o.Fecha(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
    o.Orden(std::to_string(o.TomarOrden()));
    o.Añadir(false);
}

void ImprimirDeclaracionSinSolicitud(double idTercero, double idEntrega) {
    ImprimirDocumento(
        std::shared_ptr<informes::Informe>(oInformesGlobal->CultivadoresSinSol(idTercero, idEntrega)),
        impresos::DeclaracionSinSolicitud);
}

namespace {

// The party's CIF/NIF; nothing when it has none.
std::optional<std::string> CifNifDe(double idTercero) {
    const vexadat::Lista cif =
        oTerceros->LeerLista("Select Cif_Nif from Terceros where Id = " + IdSql(idTercero));
    if (!cif || cif->Filas() == 0 || (*cif)(0, 0).esNull()) return std::nullopt;
    return vb::Texto((*cif)(0, 0));
}

// Whether the grower is still not among the applicants.
bool SigueSinSolicitud(double idTercero) {
    const auto cif = CifNifDe(idTercero);
    return cif && !oSolTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(*cif)), false);
}

}  // namespace

std::string PreguntaDeclaracionSinSolicitud(const std::string& cifNif) {
    return "El cultivador " + cifNif +
           " no tiene solicitud de ayuda y ésta es su primera entrega. ¿Desea imprimir ahora su declaración "
           "de cultivador sin solicitud? (Puede imprimirla más tarde al ver la entrega, con el botón "
           "\"Informe Cultivadores Sin Número Solicitud\".)";
}

std::function<void()> RegistrarCultivadorSinSolicitudEntrega() {
    const double tercero = IdSeleccionado, entrega = IdEntregaActual;
    // A load typed again keeps the declaration it had: its order, and no first-delivery question.
    if (oCultivadoresSinSol->RecuperarDeclaracion(tercero, entrega)) return {};
    GrabarCultivadorSinSolicitud(tercero, IdAutorizadoSeleccionado, entrega);
    if (oCultivadoresEntregas->CultivadorTieneEntregas()) return {};
    const std::string cifNif = CifNifDe(tercero).value_or("");
    // Asked after the commit, on its own: a "No" prints nothing, not even the no-printer question.
    return [tercero, entrega, cifNif] {
        if (ventanas::Avisar(PreguntaDeclaracionSinSolicitud(cifNif),
                             ventanas::vbYesNo | ventanas::vbQuestion) == ventanas::vbYes)
            ImprimirDeclaracionSinSolicitud(tercero, entrega);
    };
}

void ImprimirDeclaracionesEntrega(double idEntrega) {
    // An annulled control document has no letters left to hand over (a Null mark is no annulment).
    const vexadat::Lista filas = oCultivadoresSinSol->LeerLista(
        "SELECT Cultivadores_Sin_Solicitud.Id_Tercero FROM Cultivadores_Sin_Solicitud INNER JOIN Entregas ON "
        "Entregas.Id = Cultivadores_Sin_Solicitud.Id_Entrega WHERE Cultivadores_Sin_Solicitud.Id_Entrega = " +
        IdSql(idEntrega) +
        " AND (Entregas.Boleta_Anulada Is Null Or Entregas.Boleta_Anulada = False) ORDER BY "
        "Cultivadores_Sin_Solicitud.Orden");
    std::vector<double> impresos;
    // The letters of a delivery are one print: with no printer, the clerk is asked once for all of them.
    TandaImpresion tanda;
    for (std::size_t f = 0; filas && f < filas->Filas(); ++f) {
        const double id = vb::CDbl((*filas)(0, f));
        if (std::find(impresos.begin(), impresos.end(), id) != impresos.end() || !SigueSinSolicitud(id))
            continue;
        impresos.push_back(id);
        IdSeleccionado = id;
        ImprimirDeclaracionSinSolicitud(id, idEntrega);
    }
    if (impresos.empty())
        ventanas::Avisar("No existen cultivadores sin número de solicitud única para esta entrega");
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
