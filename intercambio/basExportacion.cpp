#include "intercambio/basExportacion.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "ado/Literales.h"
#include "ado/ado.h"
#include "datos/AnexosRepetidos.h"
#include "datos/NumeroEntrega.h"
#include "intercambio/basEscrituraRegistros.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/basRegistrosPaquete.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "shell/basMensajes.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

// What each package type exports: its table and pending mark, order, daily date limit, the record
// object that holds each row, its writer and the mark it sets on success.
struct TipoExportacion {
    std::string_view Tipo;
    std::string_view Tabla;
    std::string_view Marca;  // the mark column; empty for the parties, which are never marked
    bool Todos;              // every row, whatever its mark (parties and contracts)
    std::string_view Orden;  // empty: as stored
    std::string_view ColumnaFecha;
    int DiasAntes;  // the date limit of the daily file: the close date minus these days
    std::string_view Descripcion;
    std::function<vexadat::ClaseTabla&()> Objeto;
    std::function<bool(std::int32_t&)> Escritor;
    // The row held by the object, as the user knows it ("la entrega 01000123").
    std::function<std::string()> Documento;
};

std::string Entrega() {
    return "la entrega " + vexadat::NombreEntrega(ValorConfiguracion("Codigo_Factoria"),
                                                  oEntregas->CodigoCentroRecepcion(),
                                                  oEntregas->NumeroEntrega());
}

const std::vector<TipoExportacion>& Tipos() {
    static const std::vector<TipoExportacion> tipos{
        {"01", "Entregas", "Numero_Paquete", false, "Codigo_Centro_Recepcion, Numero_Entrega", "", 0, "",
         []() -> vexadat::ClaseTabla& { return *oEntregas; }, EscribirRegistroEC, Entrega},
        {"02", "Balas", "Numero_Paquete", false, "Tren_Desmotado, Numero_Bala", "", 0, "",
         []() -> vexadat::ClaseTabla& { return *oBalas; }, EscribirRegistroBC,
         [] { return "la bala " + oBalas->TrenDesmotado() + oBalas->NumeroBala(); }},
        {"04", "Lotes", "Numero_Paquete", false, "Tren_Desmotado, Numero_Lote", "", 0, "",
         []() -> vexadat::ClaseTabla& { return *oLotes; }, EscribirRegistroLC,
         [] { return "el lote " + oLotes->NumeroLote() + " del tren " + oLotes->TrenDesmotado(); }},
        {"05", "Entregas", "Numero_Paquete_SSCC", false, "Codigo_Centro_Recepcion, Numero_Entrega",
         "Fecha_Recepcion", 0, "Documentos de Entregas", []() -> vexadat::ClaseTabla& { return *oEntregas; },
         EscribirRegistro8C, Entrega},
        {"06", "Terceros", "", true, "", "", 0, "", []() -> vexadat::ClaseTabla& { return *oTerceros; },
         EscribirRegistroSC,
         [] {
             return "el tercero " + oTerceros->PrimerApellidoRazonSocial() + " (" + oTerceros->CifNif() + ")";
         }},
        {"08", "Relacion_De_Entradas", "Numero_Paquete_SSCC", false,
         "Codigo_Centro_Recepcion, Numero_Relacion", "Fecha_Relacion", 0,
         "Documentos Libro Registro Documentos Control.",
         []() -> vexadat::ClaseTabla& { return *oRelacionDeEntradas; }, EscribirRegistro5C,
         [] {
             return "la relación de entradas " + oRelacionDeEntradas->CodigoCentroRecepcion() + "/" +
                    oRelacionDeEntradas->NumeroRelacion();
         }},
        {"09", "Hojas_Libro_Balas", "Numero_Paquete_SSCC", false, "Tren_Desmotado, Numero_Hoja",
         "Fecha_Creacion", 7, "Documentos de balas",
         []() -> vexadat::ClaseTabla& { return *oHojasLibroBalas; }, EscribirRegistro9C,
         [] {
             return "la hoja de balas " + oHojasLibroBalas->NumeroHoja() + " del tren " +
                    oHojasLibroBalas->TrenDesmotado();
         }},
        {"11", "Libro_Contabilidad_Algodon", "Numero_Paquete_SSCC", false, "Numero_Hoja", "Fecha", 7,
         "Documentos de Contabilidd Algodón",
         []() -> vexadat::ClaseTabla& { return *oLibroContabilidadAlgodon; }, EscribirRegistroJC,
         [] { return "la hoja " + oLibroContabilidadAlgodon->NumeroHoja() + " del libro de algodón bruto"; }},
        {"12", "Libro_Productos_Desmotacion", "Numero_Paquete_SSCC", false, "Numero_Hoja", "Fecha", 7,
         "Documentos de Contabilidad Productos",
         []() -> vexadat::ClaseTabla& { return *oLibroProductosDesmotacion; }, EscribirRegistroKC,
         [] { return "la hoja " + oLibroProductosDesmotacion->NumeroHoja() + " del libro de productos"; }},
        {"13", "ContratosTerceros", "Numero_Paquete", true, "", "", 0, "",
         []() -> vexadat::ClaseTabla& { return *oContratosTerceros; }, EscribirRegistroCT,
         [] { return "el contrato " + oContratosTerceros->Contrato(); }},
    };
    return tipos;
}

const TipoExportacion& Tipo(const std::string& tipo) {
    for (const auto& t : Tipos())
        if (t.Tipo == tipo) return t;
    throw vb::ErrorVB(ErrorNombrePaquete, "GuardarPaquete", "Tipo de paquete no exportable: " + tipo);
}

// A block of the daily file whose documents failed: the daily file is not sent.
constexpr long ErrorDocumentosFallidos = 3;

// What the user is told a document is, on one line whatever its stored texts hold; its Id when even
// that cannot be read.
std::string NombreDocumento(const TipoExportacion& t, double id) {
    try {
        return TextoVisible(t.Documento());
    } catch (const std::exception&) {
        return "el documento " + ado::IdSql(id);
    }
}

// Faults of one document's own data (a party deleted or without CIF/NIF, a value that does not lay
// out): that document is refused and the others go on. Anything else stops the run.
bool EsFalloDelDocumento(long n) {
    return n == vexadat::ErrorFilaBorrada || n == vb::errores::LlamadaNoValida ||
           n == vb::errores::TiposNoCoinciden || n == vb::errores::Desbordamiento ||
           n == vb::errores::UsoNoValidoDeNull;
}

// FROM and WHERE of a type's selection.
std::string Origen(const TipoExportacion& t, const ParametrosExportacion& p) {
    std::string sql = " FROM " + std::string(t.Tabla);
    if (ModoRehacer && p.Diario)
        return sql + " WHERE Numero_Paquete_SSCC=" + std::to_string(NumeroPaqueteRehacer);
    if (t.Todos) return sql;
    const std::string marca(t.Marca);
    sql += " WHERE (" + marca + "=0 OR " + marca + " IS NULL)";
    if (p.FiltrarPorCierre && p.FechaCierre && !t.ColumnaFecha.empty()) {
        // On or before the limit day, whatever the time stored with the date.
        const vb::Fecha siguiente = vb::DateAdd("d", 1 - t.DiasAntes, vb::DateValue(*p.FechaCierre));
        sql += " AND " + std::string(t.ColumnaFecha) + "<" + ado::SqlFecha(vb::Variant(siguiente));
    }
    return sql;
}

// The package file a file found stands for: itself, or the name a finished hidden one takes.
std::filesystem::path FinalDe(const std::filesystem::path& fichero) {
    const std::string n = fichero.filename().string();
    return n.size() > 13 && n[0] == '.' ? fichero.parent_path() / n.substr(1, 12) : fichero;
}

// Sets aside as "Deshecho" each file (where it was found, and the package name it stands for) whose number
// the gin file records as undone and that is still this gin file's own. The check and the rename run under
// the database's write lock, so that no workstation makes that number again in between and a file named
// here is never another's valid package. The files that could not be set aside, with why: told once the
// lock is released.
std::vector<std::pair<std::filesystem::path, std::string>> ApartarSiSiguenDeshechos(
    const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& ficheros) {
    std::vector<std::pair<std::filesystem::path, std::string>> fallidos;
    if (ficheros.empty()) return fallidos;
    const long nivel = ConexionBD->BeginTrans();
    try {
        for (const auto& [fichero, final] : ficheros) {
            const std::string nombre = final.filename().string();
            if (vb::CLng(vb::Variant(vb::Mid(nombre, 4, 5))) < ProximoNumeroPaquete(vb::Mid(nombre, 2, 2)))
                continue;
            // A finished file found about to take its name may have taken it since.
            std::filesystem::path donde = final;
            try {
                if (MirarFicheroPaquete(fichero).Presente) donde = fichero;
                if (!MirarFicheroPaquete(donde).Ajeno.empty()) continue;
            } catch (const EsperaDetenida&) {
                fallidos.emplace_back(final, MotivoEsperaDetenida);
                continue;
            }
            std::filesystem::path apartado;
            if (std::string motivo = ApartarFichero(donde, final, "Deshecho", apartado); !motivo.empty())
                fallidos.emplace_back(final, std::move(motivo));
        }
        ConexionBD->CommitTrans();
    } catch (...) {
        if (ConexionBD->NivelTransaccion() >= nivel) ConexionBD->RollbackTrans();
        throw;
    }
    return fallidos;
}

// What a stopped run leaves, told to the clerk instead of an error number.
std::string TextoNadaRegistrado(const std::string& nombre, bool diario) {
    return diario
               ? "El fichero diario " + nombre + " no queda registrado como enviado y no se ha enviado nada."
               : "El paquete " + nombre + " no queda registrado y no se ha enviado nada.";
}

}  // namespace

void RecargarTrasRechazo() {
    if (!RecargarListaPaquetes) return;
    try {
        RecargarListaPaquetes();
    } catch (const std::exception&) {
        // A list that cannot be read now keeps what it showed; Refrescar reads it again.
    }
}

ParametrosExportacion ParametrosPaqueteUnico() {
    return {};
}

[[noreturn]] void TerminarPorNivelTransaccion() {
    MostrarMensaje(600);
    ventanas::UI().TerminarPrograma(1);
    // Reached only through a service that broke its word: the program must not go on.
    std::abort();
}

void EscribirInicioExportacion(const std::string& nombre, const std::string& tipoBloque) {
    const bool bloque = !tipoBloque.empty();
    const std::string asteriscos(bloque ? 98 : 78, '*');
    EscribirEstadoProceso("", true);
    EscribirEstadoProceso(asteriscos, true);
    EscribirEstadoProceso(bloque ? " Se exportan los documentos del tipo " + tipoBloque + ": " +
                                       std::string(Tipo(tipoBloque).Descripcion)
                                 : " Se comienza la exportacion a: " + nombre,
                          true);
    EscribirEstadoProceso(asteriscos, true);
    EscribirEstadoProceso("", true);
}

std::string LineaErrorExportacion(long n) {
    const std::string num = vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "0000");
    if (n == 1) return "        => ERROR " + num + " IMPOSIBLE PROCESAR DOCUMENTOS " + ".";
    if (n == 10) return "        => ERROR EN LAS RELACIONES DE LA BD " + num + " IMPOSIBLE PROCESAR " + ".";
    return "        => ERROR " + num + " IMPOSIBLE PROCESAR " + ".";
}

std::optional<long> ContarPendientes(const NombrePaquete& paquete, const ParametrosExportacion& p) {
    if (ValorConfiguracion("Campaña").empty() || ValorConfiguracion("Codigo_Factoria").empty())
        return std::nullopt;
    const auto lista = oPaquetes->LeerLista("SELECT Count(*)" + Origen(Tipo(paquete.TipoPaquete), p));
    const long n = lista ? vb::CLng((*lista)(0, 0)) : 0;
    if (n == 0 && p.RechazarVacio) return std::nullopt;
    IniciarBarraProgreso(n + 1);
    return n;
}

std::vector<double> SeleccionarPendientes(const NombrePaquete& paquete, const ParametrosExportacion& p) {
    const auto& t = Tipo(paquete.TipoPaquete);
    std::string sql = "SELECT Id" + Origen(t, p);
    if (!t.Orden.empty()) sql += " ORDER BY " + std::string(t.Orden);
    std::vector<double> ids;
    if (const auto lista = t.Objeto().LeerLista(sql))
        for (std::size_t f = 0; f < lista->Filas(); ++f) ids.push_back(vb::CDbl((*lista)(0, f)));
    return ids;
}

bool ExportarDocumentos(NombrePaquete& paquete, std::filesystem::path& ruta, long documentos,
                        const ParametrosExportacion& p) {
    CrearFicheroPaquete(ruta, p.Primero, p.Sustituir);
    if (p.Primero) LineasPaquete.assign(1, std::string());
    CabeceraPaquete cabecera;
    if (p.Primero && p.Diario) EscribirCabeceraPaquete(cabecera, paquete, 10, CabeceraDiaria);
    EscribirCabeceraPaquete(cabecera, paquete, documentos, p.Diario ? CabeceraIB : CabeceraIP);
    AvanzarBarraProgreso(1);

    const auto& t = Tipo(paquete.TipoPaquete);
    const std::int32_t marca = vb::CLng(vb::Variant(paquete.NumeroPaquete));
    std::int32_t numero = 1;
    for (double id : SeleccionarPendientes(paquete, p)) {
        auto& objeto = t.Objeto();
        bool escrito = false;
        try {
            objeto.LeerFila("id=" + ado::IdSql(id), true);
            const std::string documento = NombreDocumento(t, id);
            try {
                escrito = t.Escritor(numero);
            } catch (const vb::ErrorVB& e) {
                if (!EsFalloDelDocumento(e.numero)) throw;
                EscribirEstadoProceso("   No se exporta " + documento + ": " + e.descripcion, false);
            }
        } catch (const vb::ErrorVB& e) {
            if (e.numero != vexadat::ErrorFilaBorrada) throw;
            // Deleted by another workstation since it was selected.
            EscribirEstadoProceso("   No se exporta el documento " + ado::IdSql(id) + ": " + e.descripcion,
                                  false);
        }
        if (escrito) {
            if (!t.Marca.empty())
                MarcarFila(std::string(t.Tabla), std::string(t.Marca), marca, id, objeto.UsuarioClase());
        } else {
            ++ErroresPaquete;
        }
    }
    bool bien = ErroresPaquete == 0;
    // "éxito" is said only once the file is whole on the disk and recorded (GuardarPaquete), once for
    // the whole daily file: a block is no success of its own, since a refusal at the end takes every
    // block back.
    if (!bien) {
        EscribirEstadoProceso(" Se terminó con ... ", true);
        EscribirEstadoProceso("          ... " + std::to_string(ErroresPaquete) +
                                  (ErroresPaquete == 1 ? " error." : " errores."),
                              true);
        // The run's transaction is rolled back by its driver: the marks just set go with it.
    } else {
        if (p.Ultimo) {
            const std::string tipoClave = p.Diario ? "10" : paquete.TipoPaquete;
            EscribirRegistroSeguridad(
                vb::CStr(CodigoSeguridadPaquete(ClaveSeguridadPaquete(tipoClave), LineasPaquete)));
        }
    }
    return bien;
}

bool GuardarPaquete(std::filesystem::path ruta, const std::string& nombre, const std::string& tipo,
                    const ParametrosExportacion& p) {
    if (!p.Diario) {
        try {
            NivelTransaccionPaquete = ConexionBD->BeginTrans();
        } catch (const vb::ErrorVB& e) {
            // Another workstation kept the database beyond the wait, or its file failed: nothing began.
            if (e.numero != ado::errores::Bloqueo) throw;
            EscribirInicioExportacion(vb::UCase(nombre), "");
            EscribirEstadoProceso("   " + std::string(EsBaseDeDatosOcupada(e) ? TextoOtroPuestoEscribiendo
                                                                              : e.descripcion.c_str()),
                                  false);
            FinalizarEstadoProceso();
            return false;
        }
    }
    if (NivelTransaccionPaquete != 1) TerminarPorNivelTransaccion();
    ErroresPaquete = 0;
    const std::string nombreM = vb::UCase(nombre);
    std::string sinNombre;     // the package is recorded as made but its file has not its own name
    bool confirmando = false;  // the commit itself failed: nothing of the run is in the database
    bool fallido = false;      // documents were refused: nothing of the run is kept
    try {
        EscribirInicioExportacion(nombreM, p.Diario ? tipo : "");
        NombrePaquete paquete = ComprobarNombreFichero(nombreM, false, p.Diario);
        if (p.Diario) paquete.TipoPaquete = tipo;
        // The number named before the transaction began is still the type's next one: otherwise
        // another workstation exported this type meanwhile.
        if (const long siguiente = p.Diario || !p.Numero ? 0 : SiguienteNumeroPaquete(tipo);
            siguiente > *p.Numero)
            ErrorEnLinea("   Otro puesto ha exportado el paquete " + nombreM +
                             " mientras tanto. Vuelva a exportar para crear el siguiente.",
                         ErrorFicheroExiste, "GuardarPaquete");
        else if (siguiente != 0 && siguiente < *p.Numero)
            ErrorEnLinea("   Otro puesto ha deshecho un paquete de tipo " + tipo +
                             " mientras tanto: el siguiente ya no es el " + nombreM +
                             ". Vuelva a exportar para crear el " + FormarNombrePaquete(tipo, siguiente) +
                             ".",
                         ErrorFicheroExiste, "GuardarPaquete");
        PasoPaquetes("transaccion");
        // Two deliveries under one quality document number: the package would send it once more. Read
        // under the lock; refused with the words and the way the register sheet and the close give.
        if (!p.Diario && tipo == "01")
            if (const auto repetidos = vexadat::AnexosRepetidosPorEnviar(*ConexionBD); !repetidos.empty()) {
                const std::string negativa = vexadat::NegativaAnexosRepetidos(
                    *ConexionBD, repetidos,
                    "El paquete de entregas " + std::to_string(vb::CLng(vb::Variant(paquete.NumeroPaquete))));
                std::string linea;
                for (std::size_t desde = 0, hasta = 0; desde <= negativa.size(); desde = hasta + 1) {
                    hasta = std::min(negativa.find('\r', desde), negativa.size());
                    linea = "   " + negativa.substr(desde, hasta - desde);
                    EscribirEstadoProceso(linea, false);
                }
                throw vb::ErrorVB(ErrorDocumentosFallidos, "GuardarPaquete", linea);
            }
        const auto documentos = ContarPendientes(paquete, p);
        bool escrito = false;
        if (!documentos && p.Diario) {
            // Only a configuration without campaign or gin code counts nothing in a daily block: the
            // daily file goes whole or not at all.
            ErrorEnLinea(
                "   El fichero diario no se envía: falta la campaña o el código de la factoría en la "
                "configuración.",
                ErrorDocumentosFallidos, "GuardarPaquete");
        } else if (!documentos) {
            EscribirEstadoProceso("No existen documentos pendientes de exportar.", false);
        } else {
            escrito = ExportarDocumentos(paquete, ruta, *documentos, p);
            if (escrito) {
                ActualizarPaquete(paquete);
            } else if (p.Diario) {
                // A daily file goes whole or not at all: a block with failed documents takes the
                // others back with it, so no close is marked sent and no counter runs ahead.
                EscribirEstadoProceso(" El fichero diario no se envía: hay documentos con errores.", false);
                throw vb::ErrorVB(ErrorDocumentosFallidos, "GuardarPaquete", "Documentos con errores.");
            }
            if (p.Diario && p.Ultimo) {
                paquete.TipoPaquete = "10";
                ActualizarPaquete(paquete);
            }
        }
        if (!p.Diario || p.Ultimo) {
            // The file is whole on the disk before the commit records it as made: only its rename is
            // left for afterwards.
            if (escrito) {
                // Where it is written goes with what records it as made; a re-make records nothing.
                if (!(ModoRehacer && p.Diario)) AnotarFicheroPaquete();
                TerminarFicheroPaquete();
                PasoPaquetes("escrito");
            }
            fallido = !escrito && documentos.has_value();
            if ((ModoRehacer && p.Diario) || fallido) {
                // A package with refused documents records nothing: no mark, no counter, no date.
                ConexionBD->RollbackTrans();
            } else {
                if (p.Diario && p.FiltrarPorCierre && p.FechaCierre) {
                    oCierreDelDia->LeerFila(
                        "fecha_cierre=" + ado::SqlFecha(vb::Variant(vb::DateValue(*p.FechaCierre))), true);
                    oCierreDelDia->NumeroPaqueteSSCC(vb::CLng(vb::Variant(oPaquetes->NumeroPaquete())));
                    oCierreDelDia->Actualizar(false);
                }
                confirmando = true;
                ConexionBD->CommitTrans();
                confirmando = false;
                PasoPaquetes("confirmado");
            }
            // A package with failed documents leaves no file, since it could not be sent.
            if (escrito) {
                // Recorded whole: the bar stands full, whatever steps its last block's records gave.
                CompletarBarraProgreso();
                EscribirEstadoProceso(" Se terminó con ... ", true);
                EscribirEstadoProceso("          ... éxito.", true);
                std::filesystem::path final;
                const std::string motivo = NombrarFicheroPaquete(final);
                if (motivo.empty()) {
                    AnotarFicheroNombrado(final);
                    EscribirEstadoProceso(" Se ha creado el fichero " + final.filename().string() +
                                              " en la carpeta " + final.parent_path().string() + ".",
                                          true);
                } else if (const long numero = vb::CLng(vb::Variant(paquete.NumeroPaquete));
                           !p.Diario && numero >= ProximoNumeroPaquete(paquete.TipoPaquete)) {
                    // Undone from another workstation between the commit and the naming: its file was set
                    // aside there, and its documents go in the next package.
                    EscribirEstadoProceso("   Otro puesto ha deshecho el paquete " + nombreM +
                                              " antes de que su fichero tomara su nombre: el fichero se ha "
                                              "apartado y sus documentos irán en el próximo paquete.",
                                          false);
                } else {
                    sinNombre = TextoFicheroSinNombre(final, motivo, numero);
                    EscribirEstadoProceso("   " + sinNombre, false);
                }
            } else if (documentos) {
                EscribirEstadoProceso(
                    "   No se ha creado el fichero " + nombreM + ": hay documentos con errores.", false);
            }
            CerrarFicheroSeguro();
            FinalizarEstadoProceso();
        }
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const vb::ErrorVB*>(&e);
        const long n = error ? error->numero : 0;
        // Whatever failed, the run's transaction ends here, before anything is shown: none is left open,
        // and the file it was writing is removed.
        if (ConexionBD->NivelTransaccion() > 0) ConexionBD->RollbackTrans();
        CerrarFicheroSeguro();
        // Nothing was recorded: the bar does not stand full beside that.
        IniciarBarraProgreso(EstadoProcesoActual().Maximo);
        RecargarTrasRechazo();
        const std::string nadaRegistrado = TextoNadaRegistrado(nombreM, p.Diario);
        if (const auto* detenida = dynamic_cast<const EsperaDetenida*>(&e)) {
            // The clerk stopped waiting for a slow disk: what it holds of the file goes once it answers.
            CarpetaMirada parada;
            parada.Detenida = true;
            EscribirMotivo(TextoCarpetaNoResponde(detenida->Carpeta, parada, p.Diario));
            EscribirEstadoProceso("   " + nadaRegistrado, false);
            FinalizarEstadoProceso();
            return false;
        }
        if (confirmando) {
            // The database's own failure at its end, told as what it means for the package.
            EscribirEstadoProceso("   " + nadaRegistrado + " " + e.what(), false);
            FinalizarEstadoProceso();
            return false;
        }
        static const std::vector<long> conocidos{1, 10, 2, 3, 4, 5, 11, 12, 13, 14, 21, 51, 55, 76};
        // A folder, a disk or the database file: the description says what and where.
        const bool deFichero = EsErrorDeFichero(n) || n == ado::errores::Bloqueo;
        const bool explicado = deFichero || MotivoYaEscrito(e);
        if (deFichero) {
            EscribirMotivo(e.what(), n);
        } else if (std::find(conocidos.begin(), conocidos.end(), n) == conocidos.end()) {
            MostrarError("basInterfaces", "GuardarPaquete",
                         std::string("Error no controlado. Si persiste, informe a la Orvania.") + e.what());
        }
        // Once the reason is in the list, the clerk reads what it means for the package rather than
        // an error number; the number stays only where nothing said why.
        EscribirEstadoProceso(explicado ? "   " + nadaRegistrado : LineaErrorExportacion(n), false);
        FinalizarEstadoProceso();
        return false;
    }
    if (fallido) return false;
    if (!sinNombre.empty()) {
        // Recorded as made: said plainly, with how to make it, and not mailed without its file.
        ventanas::UI().MsgBox(sinNombre, ventanas::vbExclamation | ventanas::vbOKOnly);
        return true;
    }
    if (p.Diario && p.Ultimo && vb::CBool(ColConfiguracion.Obtener("Envio_E_Mail_Automatico"))) {
        try {
            EnviarFicheroDiario(ruta);
        } catch (...) {
            // A mail that fails undoes nothing: the file and the database stay as committed.
        }
        // The mail's own lines (and its error window) came after the end of the run: the user may
        // copy or close again.
        FinalizarEstadoProceso();
    }
    return true;
}

bool FicheroExistente(const std::string& nombre) {
    EscribirInicioExportacion(vb::UCase(nombre), "");
    EscribirEstadoProceso("   El fichero ya existe.", false);
    EscribirEstadoProceso("   " + TextoNadaRegistrado(vb::UCase(nombre), false), false);
    FinalizarEstadoProceso();
    return false;
}

bool PaqueteRechazado(const std::string& nombre, const std::string& motivo) {
    EscribirInicioExportacion(vb::UCase(nombre), "");
    EscribirMotivo(motivo);
    EscribirEstadoProceso("   " + TextoNadaRegistrado(vb::UCase(nombre), vb::Mid(nombre, 2, 2) == "10"),
                          false);
    FinalizarEstadoProceso();
    return false;
}

bool ExportarPaquete(const std::string& tipo, const ParametrosExportacion& p) {
    if (!p.Diario && tipo == TipoEntregasDiario) {
        // Its deliveries go in the daily file, whose blocks and counters share one number: a package
        // of them on its own would put that number out of step for every later daily file.
        const std::string nombre = FormarNombrePaquete(tipo, ProximoNumeroPaquete(tipo));
        EscribirInicioExportacion(nombre, "");
        EscribirEstadoProceso(TextoTipo05SoloEnDiario, false);
        EscribirEstadoProceso("   " + TextoNadaRegistrado(nombre, false), false);
        FinalizarEstadoProceso();
        return false;
    }
    // Without the gin's key no file can carry its security code: refused before anything begins (the
    // daily file's driver asks before its transaction).
    if (!p.Diario)
        if (const std::string sinClave = ClaveNoDisponible(); !sinClave.empty())
            return PaqueteRechazado(FormarNombrePaquete(tipo, ProximoNumeroPaquete(tipo)), sinClave);
    std::filesystem::path carpeta;
    if (p.Diario) {
        // Looked at, and made if missing, by the daily file before its transaction.
        carpeta = CarpetaFicheroDiario();
    } else {
        try {
            carpeta = CarpetaPaquetes();
        } catch (const vb::ErrorVB& e) {
            const std::string nombre = FormarNombrePaquete(tipo, ProximoNumeroPaquete(tipo));
            EscribirInicioExportacion(nombre, "");
            EscribirEstadoProceso("   " + e.descripcion, false);
            EscribirEstadoProceso("   " + TextoNadaRegistrado(nombre, false), false);
            FinalizarEstadoProceso();
            return false;
        }
        // Looked at from a worker thread, with the check's wait: a folder that does not answer holds the
        // window no longer, and is said to be silent rather than missing.
        if (const CarpetaMirada mirada = MirarCarpetaPaquetes(carpeta); CarpetaQueNoResponde(mirada))
            return PaqueteRechazado(FormarNombrePaquete(tipo, ProximoNumeroPaquete(tipo)),
                                    TextoCarpetaNoResponde(carpeta, mirada, false));
        // What an earlier run left without its name, before this one takes the next number.
        const RecuperacionPaquetes recuperados = RecuperarFicherosPaquete();
        if (recuperados.Ocupada) {
            // Not even its number is read: the other workstation may keep reading out as well.
            EscribirEstadoProceso("   " + std::string(TextoOtroPuestoEscribiendo), false);
            FinalizarEstadoProceso();
            return false;
        }
        // An undone package's file still under its name is set aside, asked, before the number is taken
        // again: it is never written over after a question that does not say whose it is.
        // Those of this type: the next number is theirs again, and their documents go in this package.
        std::vector<std::filesystem::path> deshechos;
        for (const auto& f : recuperados.Deshechos)
            if (vb::Mid(f.filename().string(), 2, 2) == tipo) deshechos.push_back(f);
        ApartarFicherosSinPaquete(deshechos);
    }
    ParametrosExportacion q = p;
    if (!q.Numero) q.Numero = ModoRehacer && p.Diario ? NumeroPaqueteRehacer : ProximoNumeroPaquete(tipo);
    const std::string nombre = FormarNombrePaquete(p.Diario ? "10" : tipo, *q.Numero);
    if (!p.Diario) {
        // Asked now, while nothing holds the database: the question may wait as long as the user likes.
        const std::filesystem::path fichero = RutaPaquete(carpeta / nombre);
        FicheroMirado mirado;
        try {
            mirado = MirarFicheroPaquete(fichero);
        } catch (const EsperaDetenida&) {
            CarpetaMirada parada;
            parada.Detenida = true;
            return PaqueteRechazado(nombre, TextoCarpetaNoResponde(carpeta, parada, false));
        }
        if (mirado.Fichero) {
            // Another campaign's file is refused in plain words; only one of this gin file's own is asked.
            if (!mirado.Ajeno.empty()) return PaqueteRechazado(nombre, mirado.Ajeno);
            // A package file of this gin file's own under the next number is an undone package's the
            // clerk kept: it is never written over after the general question.
            if (mirado.Dueno == Dueno::Este)
                return PaqueteRechazado(nombre, TextoDeshechoConSuNombre(carpeta, nombre, false));
            if (MostrarMensaje(104, fichero.string()) != RespuestaSi) return FicheroExistente(nombre);
            q.Sustituir = true;
        }
    }
    PasoPaquetes("pregunta");
    return GuardarPaquete(carpeta / nombre, nombre, tipo, q);
}

namespace {

void AvisarNingunPaqueteQueDeshacer(const std::string& tipo) {
    ventanas::UI().MsgBox(TextoNingunPaqueteQueDeshacer(tipo), ventanas::vbInformation | ventanas::vbOKOnly);
}

bool MismoMomento(const vb::Variant& a, const vb::Variant& b) {
    const auto vacio = [](const vb::Variant& v) { return v.esNull() || v.esEmpty(); };
    if (vacio(a) || vacio(b)) return vacio(a) && vacio(b);
    return vb::Texto(a) == vb::Texto(b);
}

}  // namespace

bool DeshacerPaquete(const std::string& tipo, long numero, bool automatico, std::optional<long> visto,
                     std::optional<vb::Variant> hecho) {
    if (tipo == TipoEntregasDiario) {
        // Its number is the daily file's: it goes back only with the close that sent it.
        ventanas::UI().MsgBox(TextoBorrarTipo05, ventanas::vbCritical | ventanas::vbOKOnly);
        return false;
    }
    if (tipo == "10") {
        ventanas::UI().MsgBox("No puede borrarse el envío de fichero único",
                              ventanas::vbCritical | ventanas::vbOKOnly);
        return false;
    }
    // The counter is read under the write lock: another workstation's export or undo of this type
    // either comes before it, and is seen, or waits for this one.
    const long nivel = ConexionBD->BeginTrans();
    std::string cambiado;
    bool ninguno = false;  // no package of the type left to undo
    try {
        if (!oPaquetes->LeerFila("Tipo_Paquete=" + ado::SqlTexto(std::string_view(tipo)))) {
            ConexionBD->CommitTrans();
            if (!automatico) AvisarNingunPaqueteQueDeshacer(tipo);
            return true;
        }
        const long contador = vb::CLng(vb::Variant(oPaquetes->NumeroPaquete()));
        PasoPaquetes("contador");
        ninguno = contador <= 0 && numero == 0 && !automatico;
        if (visto && contador != *visto) {
            cambiado = TextoOtroPuestoCambioElUltimo(tipo, *visto, contador);
            ConexionBD->RollbackTrans();
        } else if (visto && hecho && !MismoMomento(MomentoFicheroPaquete(tipo, contador), *hecho)) {
            // The same number, another package: the one asked about was undone and made again meanwhile.
            cambiado = TextoOtroPuestoRehizoElUltimo(tipo, contador);
            ConexionBD->RollbackTrans();
        } else if (ninguno) {
            ConexionBD->RollbackTrans();
        } else {
            const long n = numero != 0 ? numero : contador;
            // Deliveries and contracts lose their package mark too, so the next package carries them again.
            static const std::vector<std::pair<std::string, std::string>> marcas{
                {"01", "Numero_Paquete"},
                {"02", "Numero_Paquete"},
                {"04", "Numero_Paquete"},
                {"05", "Numero_Paquete_SSCC"},
                {"13", "Numero_Paquete"}};
            for (const auto& [t, columna] : marcas) {
                if (tipo != t) continue;
                const auto& exportado = Tipo(tipo);
                auto& objeto = exportado.Objeto();
                const auto lista = objeto.LeerLista("Select id from " + std::string(exportado.Tabla) +
                                                    " where " + columna + "=" + std::to_string(n));
                for (std::size_t f = 0; lista && f < lista->Filas(); ++f)
                    MarcarFila(std::string(exportado.Tabla), columna, 0, vb::CDbl((*lista)(0, f)),
                               objeto.UsuarioClase());
            }
            if (contador > 0 && !automatico) {
                OlvidarFicheroPaquete(tipo, n);
                oPaquetes->LeerFila("Tipo_Paquete=" + ado::SqlTexto(std::string_view(tipo)), true);
                const vb::Variant fecha = oPaquetes->FechaEmisionPaquete();
                oPaquetes->NumeroPaquete(std::to_string(contador - 1));
                // The date shown beside the counter is the last remaining package's, not the undone
                // one's. A package an older build made left no record of its day: the date stays.
                vb::Variant restante = FechaFicheroPaquete(tipo, contador - 1);
                if (restante.esNull() && contador > 1) restante = fecha;
                oPaquetes->FechaEmisionPaquete(restante);
                oPaquetes->Actualizar(false);
            }
            ConexionBD->CommitTrans();
        }
    } catch (...) {
        if (ConexionBD->NivelTransaccion() >= nivel) ConexionBD->RollbackTrans();
        throw;
    }
    if (!cambiado.empty()) {
        // Asked about one package, the clerk would undo another: nothing is undone, and the list shows
        // what is there now.
        RecargarTrasRechazo();
        ventanas::UI().MsgBox(cambiado, ventanas::vbExclamation | ventanas::vbOKOnly);
        return false;
    }
    if (ninguno) {
        AvisarNingunPaqueteQueDeshacer(tipo);
        return true;
    }
    PasoPaquetes("deshecho");
    if (RecargarListaPaquetes) RecargarListaPaquetes();
    return true;
}

std::string TextoNingunPaqueteQueDeshacer(const std::string& tipo) {
    return "No queda ningún paquete de tipo " + tipo + " que deshacer: no se ha deshecho nada.";
}

std::string TextoOtroPuestoCambioElUltimo(const std::string& tipo, long visto, long ahora) {
    const auto nombre = [&tipo](long n) { return n > 0 ? FormarNombrePaquete(tipo, n) : std::string(); };
    std::string texto = "Mientras tanto, otro puesto ha " +
                        std::string(ahora > visto ? "exportado" : "deshecho") + " un paquete de tipo " +
                        tipo + ": el último ya no es el " + (visto > 0 ? nombre(visto) : "que se veía") +
                        ", sino " + (ahora > 0 ? "el " + nombre(ahora) : "ninguno") +
                        ". No se ha deshecho nada.";
    if (ahora > 0) texto += " Si desea deshacer el " + nombre(ahora) + ", vuelva a pulsar \"Borrar\".";
    return texto;
}

std::string TextoOtroPuestoRehizoElUltimo(const std::string& tipo, long numero) {
    const std::string nombre = FormarNombrePaquete(tipo, numero);
    return "Mientras tanto, otro puesto ha deshecho el " + nombre +
           " y ha vuelto a exportar un paquete con ese número, que no es el que se veía. No se ha deshecho "
           "nada. Si desea deshacer el nuevo " +
           nombre + ", vuelva a pulsar \"Borrar\".";
}

std::map<std::string, vb::Variant> MomentosDeLosVistos(const std::map<std::string, long>& vistos) {
    std::map<std::string, vb::Variant> r;
    for (const auto& [tipo, numero] : vistos)
        if (numero > 0) r[tipo] = MomentoFicheroPaquete(tipo, numero);
    return r;
}

FicherosAlBorrar FicherosDeLosPaquetesABorrar(const std::vector<std::string>& tipos,
                                              const std::map<std::string, long>& vistos,
                                              const std::map<std::string, vb::Variant>& hechos) {
    FicherosAlBorrar r;
    std::vector<std::pair<std::string, long>> paquetes;
    for (const std::string& tipo : tipos) {
        // The undo stops at these, as "Borrar" does.
        if (tipo == "10" || tipo == TipoEntregasDiario) break;
        const long ultimo = ProximoNumeroPaquete(tipo) - 1;
        // The clerk chose to undo the package her list showed; another one made or undone since is
        // not what she chose.
        if (const auto visto = vistos.find(tipo); visto != vistos.end() && visto->second != ultimo) {
            r.Cambiado = TextoOtroPuestoCambioElUltimo(tipo, visto->second, ultimo);
            return r;
        }
        // The same number, another package: the one asked about was undone and made again since.
        if (const auto hecho = hechos.find(tipo);
            hecho != hechos.end() && !MismoMomento(MomentoFicheroPaquete(tipo, ultimo), hecho->second)) {
            r.Cambiado = TextoOtroPuestoRehizoElUltimo(tipo, ultimo);
            return r;
        }
        paquetes.emplace_back(tipo, ultimo);
    }
    const std::size_t lineas = EstadoProcesoActual().Correctas.size();
    const FicherosDePaquetes encontrados = BuscarFicherosPaquetes(paquetes);
    // The wait for a slow folder, told in the status window, is over before the question.
    if (EstadoProcesoActual().Correctas.size() != lineas) FinalizarEstadoProceso();
    for (const auto& [tipo, numero] : paquetes) {
        r.Ultimos[tipo] = numero;
        // The undo, under its lock, asks for the package the clerk was first asked about.
        const auto hecho = hechos.find(tipo);
        r.Hechos[tipo] = hecho != hechos.end() ? hecho->second : MomentoFicheroPaquete(tipo, numero);
    }
    r.Ficheros = encontrados.Ficheros;
    if (encontrados.Ficheros.empty() && encontrados.SinMirar.empty()) return r;
    r.Pregunta =
        "Los documentos de los paquetes que se deshacen vuelven a quedar pendientes e irán en el próximo "
        "paquete de su tipo. Para que no se envíen dos veces:";
    for (const auto& [tipo, fichero] : encontrados.Ficheros)
        r.Pregunta += "\r- el fichero " + FinalDe(fichero).filename().string() + ", en la carpeta " +
                      fichero.parent_path().string() + ", pasará a llamarse " +
                      RutaApartada(FinalDe(fichero), "Deshecho").filename().string() + ", que no se envía;";
    for (const auto& [fichero, motivo] : encontrados.SinMirar)
        r.Pregunta += "\r- la carpeta " + fichero.parent_path().string() + " no se ha podido mirar (" +
                      motivo + "): si el fichero " + fichero.filename().string() +
                      " está en ella, sáquelo de allí antes de enviar nada de esa carpeta;";
    r.Pregunta.back() = '.';
    r.Pregunta += "\r¿Desea continuar?";
    return r;
}

bool BorrarPaquetesElegidos(const std::vector<std::string>& tipos,
                            const std::map<std::string, long>& vistos) {
    // What the question is about is read before it: "Sí" undoes those packages, never one another
    // workstation made under the same number while it was open.
    const std::map<std::string, vb::Variant> hechos = MomentosDeLosVistos(vistos);
    const std::string pregunta = "Se borrará(n) " + std::to_string(tipos.size()) + " paquete(es)." + "\r" +
                                 "¿Está seguro de que desea continuar?";
    if (ventanas::UI().MsgBox(pregunta, ventanas::vbYesNo | ventanas::vbInformation |
                                            ventanas::vbDefaultButton2) != ventanas::vbYes)
        return false;
    return BorrarUltimosPaquetes(tipos, vistos, hechos);
}

bool BorrarUltimosPaquetes(const std::vector<std::string>& tipos, const std::map<std::string, long>& vistos,
                           const std::map<std::string, vb::Variant>& hechos) {
    // The files of the packages undone would send their documents twice beside the next package:
    // asked about before anything changes, set aside as each package is undone.
    FicherosAlBorrar ficheros;
    {
        ventanas::Ocupado ocupado;
        ficheros = FicherosDeLosPaquetesABorrar(tipos, vistos, hechos);
    }
    if (!ficheros.Cambiado.empty()) {
        RecargarTrasRechazo();
        ventanas::UI().MsgBox(ficheros.Cambiado, ventanas::vbExclamation | ventanas::vbOKOnly);
        return false;
    }
    if (!ficheros.Pregunta.empty() &&
        ventanas::UI().MsgBox(ficheros.Pregunta, ventanas::vbYesNo | ventanas::vbQuestion |
                                                     ventanas::vbDefaultButton2) != ventanas::vbYes)
        return false;
    PasoPaquetes("pregunta");
    ventanas::Ocupado ocupado;
    try {
        // The daily file stops the undo where it stands: it is undone from the day close window.
        for (const std::string& tipo : tipos) {
            const auto visto = ficheros.Ultimos.find(tipo);
            const auto hecho = ficheros.Hechos.find(tipo);
            if (!DeshacerPaquete(
                    tipo, 0, false,
                    visto == ficheros.Ultimos.end() ? std::nullopt : std::optional(visto->second),
                    hecho == ficheros.Hechos.end() ? std::nullopt : std::optional(hecho->second)))
                return false;
            ApartarFicherosDeshechos(ficheros, tipo);
        }
    } catch (const std::exception& e) {
        if (!EsBaseDeDatosOcupada(e)) throw;
        // Another workstation is writing (its export of this very type, maybe): nothing more was undone.
        AvisarOtroPuestoEscribiendo("No se ha deshecho nada.");
        return false;
    }
    return true;
}

std::string TextoDeshechoConSuNombre(const std::filesystem::path& carpeta, const std::string& nombre,
                                     bool diario) {
    return "En la carpeta " + carpeta.string() + " está el fichero " + nombre +
           (diario ? ", de un fichero diario cuyo cierre se deshizo" : ", de un paquete que se deshizo") +
           ": no se escribe encima. Apártelo (conteste \"Sí\" cuando se le pregunte) o sáquelo de esa "
           "carpeta, y vuelva a " +
           (diario ? "enviar." : "exportar.");
}

void ApartarFicherosSinPaquete(const std::vector<std::filesystem::path>& ficheros) {
    if (ficheros.empty()) return;
    std::string pregunta =
        "Hay ficheros de paquetes que se deshicieron y que siguen con su nombre, el que se envía; sus "
        "documentos vuelven a ir en el próximo paquete de su tipo. Para que no se envíen dos veces:";
    for (const auto& f : ficheros)
        pregunta += "\r- el fichero " + f.filename().string() + ", en la carpeta " +
                    f.parent_path().string() + ", pasará a llamarse " +
                    RutaApartada(f, "Deshecho").filename().string() + ", que no se envía;";
    pregunta.back() = '.';
    pregunta += "\r¿Desea apartarlos?";
    if (ventanas::UI().MsgBox(pregunta, ventanas::vbYesNo | ventanas::vbQuestion |
                                            ventanas::vbDefaultButton1) != ventanas::vbYes)
        return;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> deshechos;
    for (const auto& f : ficheros) deshechos.emplace_back(f, f);
    std::vector<std::pair<std::filesystem::path, std::string>> fallidos;
    try {
        // Looked at again after the question: a package of that number made meanwhile keeps its file.
        fallidos = ApartarSiSiguenDeshechos(deshechos);
    } catch (const std::exception& e) {
        if (!EsBaseDeDatosOcupada(e)) throw;
        AvisarOtroPuestoEscribiendo("No se ha apartado ningún fichero.");
        return;
    }
    for (const auto& [f, motivo] : fallidos)
        ventanas::UI().MsgBox("El fichero " + f.filename().string() +
                                  ", de un paquete que se deshizo, no se pudo apartar en "
                                  "la carpeta " +
                                  f.parent_path().string() + " (" + motivo +
                                  "). Sáquelo de esa carpeta antes de enviar nada de ella.",
                              ventanas::vbExclamation | ventanas::vbOKOnly);
}

void ApartarFicherosDeshechos(const FicherosAlBorrar& ficheros, const std::string& tipo) {
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> deshechos;
    for (const auto& [t, fichero] : ficheros.Ficheros)
        if (t == tipo) deshechos.emplace_back(fichero, FinalDe(fichero));
    std::vector<std::pair<std::filesystem::path, std::string>> fallidos;
    try {
        fallidos = ApartarSiSiguenDeshechos(deshechos);
    } catch (const std::exception& e) {
        if (!EsBaseDeDatosOcupada(e)) throw;
        for (const auto& [fichero, final] : deshechos)
            AvisarOtroPuestoEscribiendo("El paquete " + final.filename().string() +
                                        " se ha deshecho, pero su fichero no se ha apartado todavía de la "
                                        "carpeta " +
                                        final.parent_path().string() +
                                        ": antes de enviar nada de ella, vuelva a abrir la ventana de "
                                        "paquetes, que le preguntará si apartarlo.");
        return;
    }
    for (const auto& [final, motivo] : fallidos)
        ventanas::UI().MsgBox("El paquete " + final.filename().string() +
                                  " se ha deshecho, pero su fichero no se pudo apartar en la carpeta " +
                                  final.parent_path().string() + " (" + motivo +
                                  "). Sáquelo de esa carpeta antes de enviar nada de ella: sus documentos "
                                  "irán en el próximo paquete.",
                              ventanas::vbExclamation | ventanas::vbOKOnly);
}

}  // namespace vexa
