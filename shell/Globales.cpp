/*
 * Defines the state the windows share and controls how long it lives. CrearObjetosCompartidos
 * builds the record objects through the Crear template, which gives each one the connection and
 * the user stamp, and then registers a callback that tells the windows how many characters a
 * column holds. That callback looks at ConexionBD each time it runs, not at the connection given
 * when the objects were made. LiberarObjetosCompartidos withdraws the callback, drops the objects
 * in reverse order, puts the plain values back to their defaults and lets the connection go last.
 */
#include "shell/Globales.h"

#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/ErrorVB.h"
#include "ventanas/CajasDeCampos.h"

namespace vexa {

// Stands before the record objects on purpose of order: objects of one source file are destroyed
// in reverse, so at normal exit the connection outlives the objects that received it.
std::unique_ptr<ado::Connection> ConexionBD;
vb::Coleccion ColConfiguracion;
bool UsuarioValidado = false;
// CrearObjetosCompartidos does not make this one, though LiberarObjetosCompartidos releases it;
// whoever builds a fresh set has to make it separately.
std::unique_ptr<vexadat::Usuarios> oUsuarios;

std::unique_ptr<vexadat::Balas> oBalas;
std::unique_ptr<vexadat::ContabilidadAlgodon> oContabilidadAlgodon;
std::unique_ptr<vexadat::ContabilidadBalas> oContabilidadBalas;
std::unique_ptr<vexadat::ConfiguracionAlmacenes> oConfiguracionAlmacenes;
std::unique_ptr<vexadat::Entregas> oEntregas;
std::unique_ptr<vexadat::HojasLibroBalas> oHojasLibroBalas;
std::unique_ptr<vexadat::LibroContabilidadAlgodon> oLibroContabilidadAlgodon;
std::unique_ptr<vexadat::LibroProductosDesmotacion> oLibroProductosDesmotacion;
std::unique_ptr<vexadat::Lotes> oLotes;
std::unique_ptr<vexadat::Paquetes> oPaquetes;
std::unique_ptr<vexadat::PersonalDesmotadora> oPersonalDesmotadora;
std::unique_ptr<vexadat::ProductosDesmotacion> oProductosDesmotacion;
std::unique_ptr<vexadat::StockBalas> oStockBalas;
std::unique_ptr<vexadat::Higrometros> oHigrometros;
std::unique_ptr<vexadat::CierreDelDia> oCierreDelDia;
std::unique_ptr<vexadat::Terceros> oTerceros;
std::unique_ptr<vexadat::CultivadoresEntregas> oCultivadoresEntregas;
std::unique_ptr<vexadat::SolTerceros> oSolTerceros;
std::unique_ptr<vexadat::Autorizados> oAutorizados;
std::unique_ptr<vexadat::RelacionDeEntradas> oRelacionDeEntradas;
std::unique_ptr<vexadat::GradoLotes> oGradoLotes;
std::unique_ptr<vexadat::ConfiguracionImpresos> oConfiguracionImpresos;
std::unique_ptr<vexarep::Informes> oInformesGlobal;
std::unique_ptr<vexadat::CultivadoresSinSol> oCultivadoresSinSol;
std::unique_ptr<vexadat::ContratosTerceros> oContratosTerceros;
std::unique_ptr<vexadat::AdendasContratos> oAdendasContratos;
std::shared_ptr<informes::Informe> InformeActual;

UsuarioConectado UsuarioSesion;
bool LibroBalasFibra = false;
bool DatosModificados = false;

std::string ModuloError;
std::string ProcedimientoError;
std::string TextoError;

// A plain pointer that owns nothing: the grid belongs to its window, and releasing the shared
// state only sets this back to null.
ventanas::Rejilla* RejillaBuscar = nullptr;
std::string BuscarValor;
std::int16_t BuscarCampo = 0;
std::int16_t BuscarDireccion = 0;
std::int16_t BuscarCoincidir = 0;

namespace {

// The characters each of `columnas` of `tabla` holds as the gin file declares them, in their order;
// none when the file cannot be read: the boxes then keep their layout's limits, the window's own
// reading tells of the failure, and the record class still refuses what its field cannot hold.
std::vector<long> LargosDeColumnas(ado::Connection& conexion, const std::string& tabla,
                                   const std::vector<std::string>& columnas) {
    // Joins the names with commas, so {"Peso", "Codigo"} becomes "Peso, Codigo". The names and the
    // table go into the statement as text; only the Id travels as a parameter.
    std::string campos;
    for (const std::string& columna : columnas) campos += (campos.empty() ? "" : ", ") + columna;
    std::vector<long> largos;
    try {
        ado::Recordset rs;
        // No Id is negative: the statement describes the columns through the Id's index and reads no row.
        rs.Open("SELECT " + campos + " FROM " + tabla + " WHERE Id = ?", conexion, ado::adOpenStatic,
                ado::adLockReadOnly, {vb::Variant(-1.0)});
        // Fields come back in the order of the SELECT, so largos[i] belongs to columnas[i].
        for (long i = 0; i < static_cast<long>(columnas.size()); ++i)
            largos.push_back(rs.Fields(i).DefinedSize());
    } catch (const vb::ErrorVB&) {
        // A failure halfway would leave fewer lengths than columns; emptying the list makes the
        // answer all or nothing.
        largos.clear();
    }
    return largos;
}

// T needs a default constructor, Conexion and UsuarioClase. Assigning to the pointer destroys an
// object it already held, so building the set again replaces the old one.
template <class T>
void Crear(std::unique_ptr<T>& o, ado::Connection& c, std::uint8_t usuario) {
    o = std::make_unique<T>();
    o->Conexion(c);
    o->UsuarioClase(usuario);
}
}  // namespace

void CrearObjetosCompartidos(ado::Connection& conexion, std::uint8_t usuarioClase) {
    Crear(oBalas, conexion, usuarioClase);
    Crear(oContabilidadAlgodon, conexion, usuarioClase);
    Crear(oContabilidadBalas, conexion, usuarioClase);
    Crear(oConfiguracionAlmacenes, conexion, usuarioClase);
    Crear(oEntregas, conexion, usuarioClase);
    Crear(oHojasLibroBalas, conexion, usuarioClase);
    Crear(oLibroContabilidadAlgodon, conexion, usuarioClase);
    Crear(oLibroProductosDesmotacion, conexion, usuarioClase);
    Crear(oLotes, conexion, usuarioClase);
    Crear(oPaquetes, conexion, usuarioClase);
    Crear(oPersonalDesmotadora, conexion, usuarioClase);
    Crear(oProductosDesmotacion, conexion, usuarioClase);
    Crear(oStockBalas, conexion, usuarioClase);
    Crear(oHigrometros, conexion, usuarioClase);
    Crear(oCierreDelDia, conexion, usuarioClase);
    Crear(oTerceros, conexion, usuarioClase);
    Crear(oCultivadoresEntregas, conexion, usuarioClase);
    Crear(oSolTerceros, conexion, usuarioClase);
    Crear(oAutorizados, conexion, usuarioClase);
    Crear(oRelacionDeEntradas, conexion, usuarioClase);
    Crear(oGradoLotes, conexion, usuarioClase);
    Crear(oConfiguracionImpresos, conexion, usuarioClase);
    // Made by hand because it gets the connection but no user stamp, and Crear would ask for
    // UsuarioClase.
    oInformesGlobal = std::make_unique<vexarep::Informes>();
    oInformesGlobal->Conexion(conexion);
    Crear(oCultivadoresSinSol, conexion, usuarioClase);
    Crear(oContratosTerceros, conexion, usuarioClase);
    Crear(oAdendasContratos, conexion, usuarioClase);
    // The boxes of every window loaded from now on take at most what their fields hold, read from the
    // program's connection as the window loads: a workstation that opens the gin file anew is asked,
    // never one gone.
    ventanas::RegistrarLargosDeCampos([](const std::string& tabla, const std::vector<std::string>& columnas) {
        // With no connection open the answer is the same empty list as after a failed read. The
        // lambda captures nothing, so it holds no reference to the `conexion` parameter.
        return ConexionBD ? LargosDeColumnas(*ConexionBD, tabla, columnas) : std::vector<long>{};
    });
}

void LiberarObjetosCompartidos() {
    // Goes first, so that no window is left with a callback into a connection about to be closed.
    ventanas::RegistrarLargosDeCampos({});
    // Drops only this reference: a preview that still shares the report keeps it alive.
    InformeActual.reset();
    oAdendasContratos.reset();
    oContratosTerceros.reset();
    oCultivadoresSinSol.reset();
    oInformesGlobal.reset();
    oConfiguracionImpresos.reset();
    oGradoLotes.reset();
    oRelacionDeEntradas.reset();
    oAutorizados.reset();
    oSolTerceros.reset();
    oCultivadoresEntregas.reset();
    oTerceros.reset();
    oCierreDelDia.reset();
    oHigrometros.reset();
    oStockBalas.reset();
    oProductosDesmotacion.reset();
    oPersonalDesmotadora.reset();
    oPaquetes.reset();
    oLotes.reset();
    oLibroProductosDesmotacion.reset();
    oLibroContabilidadAlgodon.reset();
    oHojasLibroBalas.reset();
    oEntregas.reset();
    oConfiguracionAlmacenes.reset();
    oContabilidadBalas.reset();
    oContabilidadAlgodon.reset();
    oBalas.reset();
    oUsuarios.reset();
    // From here on the plain values return to what they were at program start, so a second set
    // built in the same run inherits no user, search or error text.
    ColConfiguracion.Vaciar();
    UsuarioValidado = false;
    // A fresh UsuarioConectado takes its member defaults: Id 0, Activo true and no rights.
    UsuarioSesion = {};
    FijarCarpetaBaseDatos({});
    LibroBalasFibra = false;
    DatosModificados = false;
    ModuloError.clear();
    ProcedimientoError.clear();
    TextoError.clear();
    RejillaBuscar = nullptr;
    BuscarValor.clear();
    BuscarCampo = 0;
    BuscarDireccion = 0;
    BuscarCoincidir = 0;
    // Must stay last: the record objects above were given this connection and are gone by now.
    ConexionBD.reset();
}

}  // namespace vexa
