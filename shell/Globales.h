#pragma once
// The objects and values every window shares for the whole run, under the names the windows use:
// the one connection, the configuration row, the logged-on user, one record object per table and the
// report factory. Start-up builds them once; tests build a fresh set on a temporary database.
#include <cstdint>
#include <memory>
#include <string>

#include "Informes/Informes.h"
#include "ado/ado.h"
#include "datos/AdendasContratos.h"
#include "datos/Autorizados.h"
#include "datos/Balas.h"
#include "datos/CierreDelDia.h"
#include "datos/ConfiguracionAlmacenes.h"
#include "datos/ConfiguracionImpresos.h"
#include "datos/ContabilidadAlgodon.h"
#include "datos/ContabilidadBalas.h"
#include "datos/ContratosTerceros.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/CultivadoresSinSol.h"
#include "datos/Entregas.h"
#include "datos/GradoLotes.h"
#include "datos/Higrometros.h"
#include "datos/HojasLibroBalas.h"
#include "datos/LibroContabilidadAlgodon.h"
#include "datos/LibroProductosDesmotacion.h"
#include "datos/Lotes.h"
#include "datos/Paquetes.h"
#include "datos/PersonalDesmotadora.h"
#include "datos/ProductosDesmotacion.h"
#include "datos/RelacionDeEntradas.h"
#include "datos/SolTerceros.h"
#include "datos/StockBalas.h"
#include "datos/Terceros.h"
#include "datos/Usuarios.h"
#include "vb/Coleccion.h"

namespace ventanas {
class Rejilla;
}

namespace vexa {

// The program's type: the revision of its version 12.2.1; it runs only on databases of that type.
constexpr long TipoPrograma = 1;

extern std::unique_ptr<ado::Connection> ConexionBD;
extern vb::Coleccion ColConfiguracion;
extern bool UsuarioValidado;
extern std::unique_ptr<vexadat::Usuarios> oUsuarios;

extern std::unique_ptr<vexadat::Balas> oBalas;
extern std::unique_ptr<vexadat::ContabilidadAlgodon> oContabilidadAlgodon;
extern std::unique_ptr<vexadat::ContabilidadBalas> oContabilidadBalas;
extern std::unique_ptr<vexadat::ConfiguracionAlmacenes> oConfiguracionAlmacenes;
extern std::unique_ptr<vexadat::Entregas> oEntregas;
extern std::unique_ptr<vexadat::HojasLibroBalas> oHojasLibroBalas;
extern std::unique_ptr<vexadat::LibroContabilidadAlgodon> oLibroContabilidadAlgodon;
extern std::unique_ptr<vexadat::LibroProductosDesmotacion> oLibroProductosDesmotacion;
extern std::unique_ptr<vexadat::Lotes> oLotes;
extern std::unique_ptr<vexadat::Paquetes> oPaquetes;
extern std::unique_ptr<vexadat::PersonalDesmotadora> oPersonalDesmotadora;
extern std::unique_ptr<vexadat::ProductosDesmotacion> oProductosDesmotacion;
extern std::unique_ptr<vexadat::StockBalas> oStockBalas;
extern std::unique_ptr<vexadat::Higrometros> oHigrometros;
extern std::unique_ptr<vexadat::CierreDelDia> oCierreDelDia;
extern std::unique_ptr<vexadat::Terceros> oTerceros;
extern std::unique_ptr<vexadat::CultivadoresEntregas> oCultivadoresEntregas;
extern std::unique_ptr<vexadat::SolTerceros> oSolTerceros;
extern std::unique_ptr<vexadat::Autorizados> oAutorizados;
extern std::unique_ptr<vexadat::RelacionDeEntradas> oRelacionDeEntradas;
extern std::unique_ptr<vexadat::GradoLotes> oGradoLotes;
extern std::unique_ptr<vexadat::ConfiguracionImpresos> oConfiguracionImpresos;
extern std::unique_ptr<vexarep::Informes> oInformesGlobal;
extern std::unique_ptr<vexadat::CultivadoresSinSol> oCultivadoresSinSol;
extern std::unique_ptr<vexadat::ContratosTerceros> oContratosTerceros;
extern std::unique_ptr<vexadat::AdendasContratos> oAdendasContratos;

// The report a window received from oInformesGlobal, stored before it calls ImprimirDocumento; the
// preview and the print dialog work on this same object.
extern std::shared_ptr<informes::Informe> InformeActual;

// The logged-on user's code and rights, taken when the log-on accepts the user. oUsuarios is also the
// users window's record object, so its bag may later hold another user; rights are read from here.
struct UsuarioConectado {
    std::string Codigo;
    double Id = 0;               // the user's row; 0 for the reserved administrator, who has none
    bool Activo = true;          // as last read: the log-on, then every ComprobarDerecho
    bool Administrador = false;  // the reserved "ADMIN": every right, never tested against a flag
    bool ImportacionExportacion = false;
    bool Recepcion = false;
    bool ProductosDesmotacion = false;
    bool Configuracion = false;
    bool ContabilidadProductos = false;
};
extern UsuarioConectado UsuarioSesion;

// Read by the bale book when it loads: true the fibre book, false the high-impurity fibre book.
extern bool LibroBalasFibra;

// Set by an editor window when its save committed, so the list behind it reloads.
extern bool DatosModificados;

// The error context a failing handler records before it shows the error window.
extern std::string ModuloError;
extern std::string ProcedimientoError;
extern std::string TextoError;

// The search dialog's values: the list window hands over its grid and its remembered search; the dialog hands
// back what the user typed and chose. Positions count from 0, -1 for none: field in the grid's columns;
// direction 0 "Todos", 1 "Arriba", 2 "Abajo"; match 0 whole field, 1 any part, 2 beginning.
extern ventanas::Rejilla* RejillaBuscar;
extern std::string BuscarValor;
extern std::int16_t BuscarCampo;
extern std::int16_t BuscarDireccion;
extern std::int16_t BuscarCoincidir;

// Makes every shared record object, in start-up order, on the connection and with the user stamp.
void CrearObjetosCompartidos(ado::Connection& conexion, std::uint8_t usuarioClase);
// Releases every shared object and the connection (end of a test; the program never calls it).
void LiberarObjetosCompartidos();

}  // namespace vexa
