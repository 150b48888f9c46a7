#pragma once
// What the reception windows share: the editor's mode and delivery, the growers of a multiple
// delivery with their flag, the grower and signer chosen for a single delivery, and the entry point
// through which the delivery list opens the editor.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexa {

// Modes of the delivery editor, as ModoGestionRecepcion holds them.
inline constexpr const char* ModoRecepcionAnadir = "Añadir";
inline constexpr const char* ModoRecepcionModificar = "Modificar";
inline constexpr const char* ModoRecepcionVer = "Ver";

extern std::string ModoGestionRecepcion;
// Id of the delivery the editor shows (0 while a new one is not stored yet).
extern double IdEntregaActual;

// One grower of a multiple delivery.
struct CultivadorEntrega {
    double IdTercero = 0;          // the grower's Terceros.Id
    std::string CifNif;            // the grower's CIF/NIF
    std::string Nombre;            // the grower's name as the lists show it
    double PesoNeto = 0;           // net kilos of this grower
    std::string NumeroSolicitud;   // single-payment application number, empty when none
    std::string NombreAutorizado;  // authorised person's name, empty when none
    double IdAutorizado = 0;       // authorised person's Terceros.Id, 0 when none
    std::string Contrato1;         // empty when none
    std::string Contrato2;         // empty when none
    double KilosContrato1 = 0;
    double KilosContrato2 = 0;
};
// The growers of a multiple delivery: nothing, or one entry per grower, in order.
extern std::optional<std::vector<CultivadorEntrega>> CultivadoresEntrega;
// True once the growers window has added growers: a new delivery then takes its growers from
// CultivadoresEntrega instead of the single-grower fields.
extern bool CultivadoresEntregaModificados;

// The single grower of the open delivery and the person authorised to sign for that grower
// (Terceros.Id, 0 for none).
extern double IdSeleccionado;
extern double IdAutorizadoSeleccionado;

// Registers the grower in IdSeleccionado, signed by IdAutorizadoSeleccionado, as a grower without
// application of delivery IdEntregaActual, inside the save's open transaction. Returns what must
// happen once that transaction has committed (printing the grower's declaration), or an empty
// function. While nobody installs it, a grower without application gets no extra row.
using AccionTrasGuardar = std::function<void()>;
extern std::function<AccionTrasGuardar()> RegistrarCultivadorSinSolicitud;

// Prints the control document of the stored delivery with that Id (print number "05", with its
// security code). While nobody installs it, answering Yes to the print question prints nothing.
extern std::function<void(double idEntrega)> ImprimirDocumentoControl;

// Opens the growers window of a multiple delivery on CultivadoresEntrega, modally. While nobody
// installs it, the editor's growers button opens nothing.
extern std::function<void()> MostrarCultivadoresAEntrega;

// Opens the delivery editor modally in `modo` (ModoRecepcionAnadir, ModoRecepcionModificar or
// ModoRecepcionVer) for the stored delivery `idEntrega` (ignored when adding). Sets
// ModoGestionRecepcion and IdEntregaActual. True when a save was committed. A delivery that cannot
// be read is reported through the error window and opens nothing.
bool MostrarGestionRecepcionAlgodon(const std::string& modo, double idEntrega);

}  // namespace vexa
