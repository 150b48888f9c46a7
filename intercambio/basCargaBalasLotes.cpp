// Bales (BC) and lots with their bale lines (LC, LB) sent by the authority.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ado/Literales.h"
#include "ado/ado.h"
#include "datos/Balas.h"
#include "datos/Lotes.h"
#include "datos/ReglasCampos.h"
#include "intercambio/basCargadores.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basImportarRegistros.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "produccion/basLotes.h"
#include "produccion/basStockBalas.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace vexa {

namespace {

std::string Literal(const std::string& texto) {
    return ado::SqlTexto(std::string_view(texto));
}

// The bale of a stand and number into oBalas. Read once or more per record: the statement is
// prepared once.
bool LeerBala(const std::string& bala, const std::string& tren) {
    return oBalas->LeerFila("Numero_Bala = ? AND Tren_Desmotado = ?", {vb::Variant(bala), vb::Variant(tren)});
}

// What the load of a bale package knows of the stored bales (none outside a load of one).
BalasYaGuardadas* conocidas = nullptr;

// The mark of a bale number's value; none for a value that is no bale number.
std::optional<std::size_t> Marca(double valor, std::size_t marcas) {
    if (!(valor >= 0 && valor < static_cast<double>(marcas)) || valor != std::floor(valor))
        return std::nullopt;
    return static_cast<std::size_t>(valor);
}

// Two texts as the engine's ES collation orders them (trailing blanks left out).
bool AntesQue(std::string_view a, std::string_view b) {
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    return vb::CompararTextoEs(a, b) < 0;
}

void LineaProcesa(const CamposLeidos& c) {
    EscribirEstadoProceso("   Se procesa registro " + c.at("codigo") + " " + c.at("numero") + " ... ", true);
}

// A bale line of a lot kept for storing, with the bale's net weight when it was checked.
struct BalaLote {
    CamposLeidos Campos;
    std::int32_t Peso = 0;
    bool EnElLote = false;  // already in the lot the record names
};

// The first field of a bale record that does not hold, with why; nothing when every one holds.
std::optional<std::pair<const char*, std::string>> CampoBCNoValido(const CamposLeidos& c) {
    if (const char* campo = PrimerCampoNoNumerico(c, {"numero", "tren", "bala", "tipoBala", "pesoNeto"}))
        return std::pair{campo, NoEsNumero(c.at(campo))};
    if (!vb::Trim(c.at("humedad")).empty() && !EsNumeroValido(c.at("humedad"), false))
        return std::pair{"humedad", NoEsNumero(c.at("humedad"))};
    if (!EsFechaCampo(c.at("fecha"))) return std::pair{"fecha", NoEsFecha(c.at("fecha"))};
    if (const std::string motivo = vexadat::TipoBalaNoValido(c.at("tipoBala")); !motivo.empty())
        return std::pair{"tipoBala", "\"" + c.at("tipoBala") + "\" no vale: " + motivo};
    // A number no sheet could ever take, by the record class's rule the editor's box keeps too.
    if (const std::string motivo = vexadat::Balas::NumeroNoValido(c.at("bala")); !motivo.empty())
        return std::pair{"bala", "\"" + c.at("bala") + "\" no vale: " + motivo};
    // The stand its type goes in, by the rule the bale editor and the record class keep.
    if (const std::string motivo = vexadat::Balas::TrenNoValido(c.at("tipoBala"), c.at("tren"));
        !motivo.empty())
        return std::pair{"tren", "\"" + c.at("tren") + "\" no vale: " + motivo};
    return std::nullopt;
}

bool ValidarRegistroBC(const CamposLeidos& c) {
    if (c.at("codigo") != "BC") {
        EscribirEstadoProceso("Se esperaba un registro tipo BC y se encontró " + c.at("codigo"), false);
        return false;
    }
    if (const auto fallo = CampoBCNoValido(c)) return CampoRechazado(c, "BC", fallo->first, fallo->second);
    return true;
}

// A bale is kept under the stand it was sent with: the field checks let through only the stand its
// type goes in (high-impurity fibre 9, sample remains 8), so a record never lands on another stand's
// bale.
std::string TrenGuardado(const CamposLeidos& c) {
    return c.at("tren");
}

// A bale as the log names it: its code, type, weight and day.
std::string DescripcionBala(const std::string& tren, const std::string& numero, const std::string& tipo,
                            std::int32_t peso, vb::Fecha fecha) {
    return tren + numero + " (" + TextoCortoTipoBala(tipo) + ", " + std::to_string(peso) + " kg, del " +
           vb::Format(vb::Variant(fecha), "dd/mm/yyyy") + ")";
}

// Every refusal comes before the one write (the loader is marked so in basCargadores.cpp).
bool GuardarRegistroBC(const CamposLeidos& c) {
    const std::string tren = TrenGuardado(c);
    const bool puedeEstar = !conocidas || conocidas->PuedeEstar(tren, c.at("bala"));
    const bool existe = puedeEstar && LeerBala(c.at("bala"), tren);
    if (existe) {
        // A record brings that bale again, corrected; one of another type is another bale, which it
        // never replaces.
        if (oBalas->TipoBala() != c.at("tipoBala")) {
            MotivoErrorRegistro =
                "El registro trae la bala " +
                DescripcionBala(tren, c.at("bala"), c.at("tipoBala"), EnteroCampo(c, "pesoNeto"),
                                FechaCampo(c.at("fecha"))) +
                " y la bala guardada con ese número es otra: " +
                DescripcionBala(oBalas->TrenDesmotado(), oBalas->NumeroBala(), oBalas->TipoBala(),
                                oBalas->PesoNeto(), oBalas->FechaCreacion()) +
                ". No se sustituye.";
            return false;
        }
        const std::string bala = "La bala " + oBalas->TrenDesmotado() + oBalas->NumeroBala();
        if (oBalas->IdLote() != 0) {
            MotivoErrorRegistro = bala + " ya está en un Lote.";
            ++RegistrosYaEnSistema;
            return false;
        }
        if (oBalas->IdHojaLibroBalas() != 0) {
            MotivoErrorRegistro = bala + " ya está en Listado de Balas.";
            ++RegistrosYaEnSistema;
            return false;
        }
    } else {
        oBalas->LimpiarCampos();
    }
    // What the stored bale held, to say how the record changes it (a column never written reads Null).
    vb::Variant pesoAntes, fechaAntes, turnoAntes, enviadaEn;
    if (existe)
        if (const auto l = oBalas->LeerLista(
                "SELECT Peso_Neto, Fecha_Creacion, Turno_Desmotacion, Numero_Paquete FROM Balas WHERE Id = " +
                ado::IdSql(oBalas->Id()))) {
            pesoAntes = (*l)(0, 0);
            fechaAntes = (*l)(1, 0);
            turnoAntes = (*l)(2, 0);
            enviadaEn = (*l)(3, 0);
        }
    // The day the record class takes, in its words: as the package's rule found it for all its bales
    // at once (the bale just below may be one of the package's, stored after this one or refused); a
    // record that rule did not see, as the record class asks it of a new bale or a changed date.
    const vb::Fecha dia = FechaCampo(c.at("fecha"));
    std::optional<std::string> motivo;
    if (conocidas) motivo = conocidas->FechaNoAdmitida(tren, c.at("bala"), dia);
    const bool delPaquete = motivo.has_value();
    if (!motivo &&
        (!existe || vb::IsNull(fechaAntes) || vb::DateValue(vb::CDate(fechaAntes)) != vb::DateValue(dia)))
        motivo = vexadat::Balas::FechaNoAdmitida(*ConexionBD, tren, c.at("bala"), dia);
    if (motivo && !motivo->empty()) {
        MotivoErrorRegistro = std::move(*motivo);
        return false;
    }
    oBalas->NumeroPaquete(0);
    oBalas->NumeroPaqueteSSCC(0);
    oBalas->FechaCreacion(FechaCampo(c.at("fecha")));
    oBalas->NumeroBala(c.at("bala"));
    oBalas->PesoNeto(EnteroCampo(c, "pesoNeto"));
    oBalas->TrenDesmotado(tren);
    oBalas->TurnoDesmotacion(vexadat::TurnoGuardado(TextoCampo(c, "turno")));
    const bool sinHumedad = vb::Trim(c.at("humedad")).empty();
    oBalas->Humedad(sinHumedad ? 0.0f : static_cast<float>(EnteroCampo(c, "humedad")) / 10.0f);
    oBalas->TipoBala(c.at("tipoBala"));
    // Taken by the package's rule, the record class takes its word: a bale of the package stored after
    // this one may be the one just below it.
    if (delPaquete) oBalas->FechaAdmitida(tren, c.at("bala"), dia);
    if (existe) {
        oBalas->Actualizar(false);
        const auto sin = [](const vb::Variant& v) { return vb::IsNull(v) || vb::Texto(v).empty(); };
        const auto peso = [&](const vb::Variant& v) {
            return sin(v) ? std::string("ninguno") : vb::Texto(v) + " kg";
        };
        const auto dia = [&](const vb::Variant& v) {
            return sin(v) ? std::string("ninguna") : vb::Format(v, "dd/mm/yyyy");
        };
        const auto turno = [&](const vb::Variant& v) {
            return sin(v) ? std::string("ninguno") : vb::Texto(v);
        };
        const std::string codigo = CodigoBala(tren, oBalas->NumeroBala());
        EscribirEstadoProceso(
            "      La bala " + codigo +
                " ya estaba guardada, en ninguna hoja, y se cambia por la del registro: peso "
                "neto " +
                peso(pesoAntes) + " (ahora " + peso(vb::Variant(oBalas->PesoNeto())) + "), fecha " +
                dia(fechaAntes) + " (ahora " + dia(vb::Variant(oBalas->FechaCreacion())) + "), turno " +
                turno(turnoAntes) + " (ahora " + turno(vb::Variant(oBalas->TurnoDesmotacion())) + ").",
            true);
        // The authority has it as it was: the change goes in the next bales package.
        if (!sin(enviadaEn) && vb::CDbl(enviadaEn) != 0)
            EscribirEstadoProceso("      La bala " + codigo + " ya se había enviado en el paquete de balas " +
                                      vb::Format(enviadaEn, "00000") +
                                      ": con el cambio vuelve a quedar por enviar.",
                                  false);
    } else {
        // The stand's stored numbers were read under this write lock: the record class need not
        // look for this one again.
        if (!puedeEstar) oBalas->NoGuardada(tren, c.at("bala"));
        oBalas->Añadir(false);
    }
    if (conocidas) conocidas->Anotar(tren, c.at("bala"));
    return true;
}

bool ValidarRegistroLC(const CamposLeidos& c) {
    if (c.at("codigo") != "LC") {
        EscribirEstadoProceso("Se esperaba un registro tipo LC y se encontró " + c.at("codigo"), false);
        return false;
    }
    LectorCampos campos(c, "LC14", LineaEnCarga(), c.at("codigo") + " " + c.at("numero"));
    for (const char* campo : {"numero", "tren", "lote", "tipoBala", "balas"}) campos.Numero(campo);
    campos.Letra("sistema", "RS");
    campos.Fecha("fecha");
    // The grade is looked up among the stored ones: a byte no stored text may hold is said as the
    // lot's record says it, not quoted inside the look-up's refusal.
    if (const std::string motivo = vb::MotivoTextoNoGuardable(vb::RTrim(c.at("grado")), 0, "Grado");
        !motivo.empty())
        campos.Rechazar("grado", motivo);
    // The type, the number and the stand its type goes in, by the lot and bale records' rules.
    if (campos.Valido())
        if (const std::string motivo = vexadat::TipoBalaNoValido(c.at("tipoBala")); !motivo.empty())
            campos.Rechazar("tipoBala", "\"" + c.at("tipoBala") + "\" no vale: " + motivo);
    if (campos.Valido())
        if (const std::string motivo = vexadat::Lotes::NumeroNoValido(c.at("lote")); !motivo.empty())
            campos.Rechazar("lote", "\"" + c.at("lote") + "\" no vale: " + motivo);
    if (campos.Valido())
        if (const std::string motivo = vexadat::Lotes::TrenNoValido(c.at("tipoBala"), c.at("tren"));
            !motivo.empty())
            campos.Rechazar("tren", "\"" + c.at("tren") + "\" no vale: " + motivo);
    return campos.Valido();
}

bool ValidarRegistroLB(const CamposLeidos& c, long linea, const std::string& registro) {
    if (c.at("codigo") != "LB") {
        EscribirEstadoProceso("      Se esperaba un registro tipo LB y se encontró " + c.at("codigo"), false);
        return false;
    }
    LectorCampos campos(c, "LB", linea, registro, "      ");
    for (const char* campo : {"numero", "indice", "tren", "bala"}) campos.Numero(campo);
    return campos.Valido();
}

// The lot of the bale held by oBalas into oLotes; false when the bale is in no lot or it is missing.
bool LoteDeBala() {
    const double id = oBalas->IdLote();
    if (id == 0) return false;
    if (oLotes->LeerPorId(id)) return true;
    // Told once the import has let the database go.
    const std::string texto = "No se encontró el lote cuyo ID es " + ado::IdSql(id) + " (de la bala " +
                              oBalas->TrenDesmotado() + oBalas->NumeroBala() + ").";
    EscribirEstadoProceso("      " + texto, false);
    AvisarTrasImportacion(texto);
    return false;
}

// The stored lot with the key a record names (its bale type and the value of its number, whatever
// its stand, as the record class keys lots) into oLotes.
bool LeerLoteDelRegistro(const CamposLeidos& lc) {
    // A file an older build wrote may hold the key on two stands: the record's own stand first.
    if (oLotes->LeerFila("Tipo_Bala = ? AND Val(Numero_Lote) = ? AND Tren_Desmotado = ?",
                         {vb::Variant(lc.at("tipoBala")), vb::Variant(vb::Val(lc.at("lote"))),
                          vb::Variant(lc.at("tren"))}))
        return true;
    const auto lote = vexadat::Lotes::ConSuNumero(*ConexionBD, lc.at("tipoBala"), lc.at("lote"));
    return lote && oLotes->LeerPorId(lote->id);
}

bool EsLoteDelRegistro(const CamposLeidos& lc) {
    return oLotes->TipoBala() == lc.at("tipoBala") && vb::Val(oLotes->NumeroLote()) == vb::Val(lc.at("lote"));
}

// The bale exists and is in no lot, or in the lot that the record names (`enElLote`); its weight in
// `peso`.
bool BalaDisponibleParaLote(const CamposLeidos& lb, const CamposLeidos& lc, std::int32_t& peso,
                            bool& enElLote) {
    enElLote = false;
    if (!LeerBala(lb.at("bala"), lb.at("tren"))) return false;
    peso = oBalas->PesoNeto();
    if (!LoteDeBala()) return true;
    return enElLote = EsLoteDelRegistro(lc);
}

bool LeerRegistrosLB(const CamposLeidos& lc, bool cabeceraValida, std::vector<BalaLote>& guardadas,
                     FicheroImportacion& fichero) {
    bool resultado = true;
    const std::int32_t balas = cabeceraValida ? EnteroCampo(lc, "balas") : 0;
    const std::string del = " del LC " + lc.at("numero");
    for (std::string linea; fichero.LeerHijo("LC", linea);) {
        const CamposLeidos lb = LeerCampos("LB", linea);
        const std::string codigo = lb.at("codigo") + " " + lb.at("indice");
        const bool tamano = linea.size() != 16;
        if (tamano) {
            // Where and why first (bytes stuck to the last line included), then the package's own line.
            EscribirEstadoProceso("      " + LugarEnFichero(fichero.NumeroLinea(), codigo + del) + ": " +
                                      LongitudRegistroIncorrecta("LB", linea.size(), 16),
                                  false);
            EscribirEstadoProceso("      El tamaño del registro LB no es correcto", false);
            resultado = false;
        }
        // A line of another length shifts its fields: only its length is told.
        const bool valida = !tamano && ValidarRegistroLB(lb, fichero.NumeroLinea(), codigo + del);
        if (!HijoEnSuSitio(lb, lc, guardadas.size(), codigo + del)) resultado = false;
        std::int32_t peso = 0;
        bool enElLote = false;
        if (!BalaDisponibleParaLote(lb, lc, peso, enElLote)) {
            // Which of the two it is, on the bale's line and field.
            const bool existe = LeerBala(lb.at("bala"), lb.at("tren"));
            EscribirEstadoProceso("      " +
                                      LugarEnFichero(fichero.NumeroLinea(), codigo + del, "LB", "bala") +
                                      ": la bala " + CodigoBala(lb.at("tren"), lb.at("bala")) +
                                      (existe ? " ya pertenece a otro lote."
                                              : " no está dada de alta en el sistema: importe antes el "
                                                "paquete de balas que la trae."),
                                  false);
            resultado = false;
        }
        if (cabeceraValida && static_cast<std::int32_t>(guardadas.size()) < balas && valida) {
            guardadas.push_back({lb, peso, enElLote});
        } else {
            EscribirEstadoProceso("      No se pudo procesar registro " + codigo + del, false);
            resultado = false;
        }
        AvanzarBarraProgreso(18);
    }
    if (!cabeceraValida || static_cast<std::int32_t>(guardadas.size()) != balas) {
        EscribirEstadoProceso(
            "      El número de balas no coincide con el aparecido en registro de cabecera.", false);
        resultado = false;
    }
    return resultado;
}

// The lot's weight: the net weights of its bales, in 32 bits (a lot of 200 bales passes 32 767 kg).
std::int32_t SumarPesosBalas(const std::vector<BalaLote>& guardadas) {
    std::int64_t suma = 0;
    for (const auto& b : guardadas) suma += b.Peso;
    if (suma > INT32_MAX || suma < INT32_MIN)
        throw vb::ErrorVB(vb::errores::Desbordamiento, "SumarPesosBalas", "Peso del lote");
    return static_cast<std::int32_t>(suma);
}

// Why the record's lot may not take the stored lot `oLotes` holds by its key: a lot on another stand
// that holds none of the record's bales is another lot, which a package never overwrites. Empty when
// the record names that lot.
std::string OtroLoteConSuNumero(const CamposLeidos& c, const std::vector<BalaLote>& guardadas, long linea) {
    if (oLotes->TrenDesmotado() == c.at("tren") ||
        std::any_of(guardadas.begin(), guardadas.end(), [](const BalaLote& b) { return b.EnElLote; }))
        return {};
    return " " + LugarEnFichero(linea, "LC " + c.at("numero")) + ": el lote " + c.at("lote") + " del tren " +
           c.at("tren") + " no se ha guardado. " +
           vexadat::Lotes::NumeroOcupado(c.at("lote"), oLotes->Actual()) +
           " Un número de lote no se repite en un tipo de bala, y el paquete no lleva ninguna bala de ese "
           "lote: si el lote guardado sobra, bórrelo en la lista de lotes y cargue de nuevo el paquete; si "
           "no, "
           "quien hizo el paquete debe rehacerlo con otro número de lote.";
}

bool GuardarRegistroLC(const CamposLeidos& c, const std::vector<BalaLote>& guardadas, std::int32_t peso,
                       long linea) {
    const std::string grado = vb::UCase(vb::RTrim(c.at("grado")));
    if (!oGradoLotes->LeerFila("UCASE(Grado)=" + Literal(grado)))
        return CampoRechazado(c, "LC14", "grado",
                              "el GRADO \"" + grado + "\" indicado en el lote no es válido");
    // The signer comes in the package's NIF field: blank-filled around the stored CIF/NIF.
    if (!oTerceros->LeerFila("Cif_Nif=" + Literal(vb::Trim(c.at("firmante")))) ||
        !oTerceros->EsPersonalDesmotadora())
        return CampoRechazado(
            c, "LC14", "firmante",
            "el NIF del personal desmotadora no es válido (no existe o no es personal desmotadora)");
    const bool existe = LeerLoteDelRegistro(c);
    // A new lot obeys the close as the lot editor does: none of a day the books have made final.
    const vb::Fecha creacion = FechaCampo(c.at("fecha"));
    vb::Fecha cierre;
    if (!existe && LeerFechaUltimoCierre(cierre) && vb::DateAdd("d", 7, vb::DateValue(creacion)) <= cierre) {
        MotivoErrorRegistro = " El lote " + c.at("lote") + " es del " + TextoFechaCampo(c.at("fecha")) +
                              ": el Cierre del Día del " + vb::Format(vb::Variant(cierre), "dd/mm/yyyy") +
                              " ya alcanza su fecha en los libros (siete días después) y no puede crearse un "
                              "lote de ese día.";
        return false;
    }
    // The day the record class takes, in its words: a new lot, or a stored one whose date changes (a
    // stored lot without a date, as an older build could leave one, takes one now).
    bool fechaNueva = !existe;
    if (existe) try {
            fechaNueva = vb::DateValue(oLotes->FechaCreacion()) != vb::DateValue(creacion);
        } catch (const vb::ErrorVB& e) {
            if (e.numero != vb::errores::UsoNoValidoDeNull) throw;
            fechaNueva = true;
        }
    if (existe)
        if (std::string motivo = OtroLoteConSuNumero(c, guardadas, linea); !motivo.empty()) {
            MotivoErrorRegistro = std::move(motivo);
            return false;
        }
    if (fechaNueva)
        for (std::string motivo : {vexadat::Lotes::FechaNoAdmitida(*ConexionBD, c.at("lote"), creacion),
                                   vexadat::Lotes::FueraDeOrden(*ConexionBD, c.at("tipoBala"), c.at("lote"),
                                                                creacion, existe ? oLotes->Id() : 0)})
            if (!motivo.empty()) {
                MotivoErrorRegistro = " " + motivo;
                return false;
            }
    if (existe) {
        const double idLote = oLotes->Id();
        const auto lista = oBalas->LeerLista("SELECT Id FROM Balas WHERE Id_Lote=" + ado::IdSql(idLote));
        for (std::size_t f = 0; lista && f < lista->Filas(); ++f)
            oBalas->ActualizarPorId(vb::CDbl((*lista)(0, f)), false, [] { oBalas->IdLote(0); });
        oLotes->LeerPorId(idLote, true);
    } else {
        oLotes->LimpiarCampos();
    }
    oLotes->FechaCreacion(FechaCampo(c.at("fecha")));
    // A new lot is stored as the lot editor stores one: not modified since the day it was made.
    if (!existe) oLotes->FechaModLote(FechaCampo(c.at("fecha")));
    oLotes->Grado(oGradoLotes->Grado());
    oLotes->NumeroBalas(EnteroCampo(c, "balas"));
    oLotes->NumeroLote(c.at("lote"));
    oLotes->NumeroPaquete(0);
    oLotes->NumeroPaqueteSSCC(0);
    oLotes->SistemaDesmotado(c.at("sistema") == "R" ? "0" : "1");
    oLotes->Peso(peso);
    oLotes->TrenDesmotado(c.at("tren"));
    oLotes->TipoBala(c.at("tipoBala"));
    oLotes->IdTerceroDesmotadora(oTerceros->Id());
    if (existe)
        oLotes->Actualizar(false);
    else
        oLotes->Añadir(false);
    return true;
}

bool AsignarBalasLote(const std::vector<BalaLote>& guardadas) {
    const double idLote = oLotes->Id();
    bool resultado = true;
    for (const auto& b : guardadas) {
        const auto& lb = b.Campos;
        if (!LeerBala(lb.at("bala"), lb.at("tren"))) {
            MotivoErrorRegistro = "No se ha encontrada el registro de la bala.";
            resultado = false;
            continue;
        }
        if (oBalas->IdLote() != 0 && oBalas->IdLote() != idLote) {
            MotivoErrorRegistro = "La bala ya pertenece a otro lote.";
            return false;
        }
        // A lot takes bales of its own type, in the record class's words.
        if (std::string motivo = vexadat::Balas::TipoNoAdmitidoEnLote(
                CodigoBala(oBalas->TrenDesmotado(), oBalas->NumeroBala()), oBalas->TipoBala(),
                oLotes->TipoBala());
            !motivo.empty()) {
            MotivoErrorRegistro = std::move(motivo);
            return false;
        }
        oBalas->IdLote(idLote);
        oBalas->Actualizar(false);
    }
    return resultado;
}

// The lot takes the gin stand of its bales: "0" when they come from several.
void ActualizarTrenLote(double idLote) {
    const auto lista =
        oBalas->LeerLista("SELECT DISTINCT Tren_Desmotado FROM Balas WHERE Id_Lote=" + ado::IdSql(idLote));
    if (!lista || lista->Filas() == 0) return;
    oLotes->TrenDesmotado(lista->Filas() == 1 ? vb::Texto((*lista)(0, 0)) : std::string("0"));
}

}  // namespace

BalasDelPaquete::BalasDelPaquete(const std::filesystem::path& ruta) {
    FicheroImportacion fichero = FicheroImportacion::Leer(ruta);
    std::unordered_map<std::string, std::size_t> vistas;  // stand and number -> place
    vistas.reserve(fichero.TotalLineas());
    balas_.reserve(fichero.TotalLineas());
    traidas_.reserve(fichero.TotalLineas());
    std::vector<std::string> lineas;                  // the last record of each bale
    if (fichero.QuedanLineas()) fichero.LeerLinea();  // the IP
    while (fichero.QuedanLineas()) {
        const std::string& linea = fichero.LeerLinea();
        if (linea.size() != 29) continue;
        CamposLeidos c;
        try {
            c = LeerCampos("BC", linea);
        } catch (const CaracterNoValido&) {
            Rechazada(linea);  // the load refuses that record, naming its line
            continue;
        }
        if (c.at("codigo") != "BC" || CampoBCNoValido(c)) {
            Rechazada(linea);
            continue;
        }
        BalaPendiente b{TrenGuardado(c), c.at("bala"), FechaCampo(c.at("fecha")), false, {}};
        vexadat::Balas::BalaTraida t{b.Tren, b.Numero, c.at("tipoBala"), b.Fecha};
        // A bale sent twice is stored as its last record says.
        const auto [v, nueva] = vistas.try_emplace(b.Tren + '\n' + b.Numero, balas_.size());
        if (nueva) {
            balas_.push_back(std::move(b));
            traidas_.push_back(std::move(t));
            lineas.push_back(linea);
        } else {
            balas_[v->second] = std::move(b);
            traidas_[v->second] = std::move(t);
            lineas[v->second] = linea;
        }
    }
    // A record the load refuses for its day leaves its number missing, as any refused record: the
    // record class's rule over the whole package, its own bales below one included.
    const std::vector<std::string> motivos = FechasNoAdmitidas();
    std::vector<BalaPendiente> admitidas;
    admitidas.reserve(balas_.size());
    for (std::size_t i = 0; i < balas_.size(); ++i) {
        if (motivos[i].empty())
            admitidas.push_back(std::move(balas_[i]));
        else
            Rechazada(lineas[i]);
    }
    balas_ = std::move(admitidas);
}

MarcaLectura BalasDelPaquete::MarcaAhora() {
    return {ado::LeerMarcaFichero(*ConexionBD), vb::DateValue(vb::Now()).serial};
}

std::vector<std::string> BalasDelPaquete::FechasNoAdmitidas() const {
    const MarcaLectura ahora = MarcaAhora();
    if (!(fechas_.first == ahora))
        fechas_ = {ahora, vexadat::Balas::FechasNoAdmitidas(*ConexionBD, traidas_)};
    return fechas_.second;
}

std::vector<BalaSinHoja> BalasDelPaquete::SinLibro() const {
    const MarcaLectura ahora = MarcaAhora();
    if (!(sinLibro_.first == ahora)) sinLibro_ = {ahora, SinLibroAhora()};
    return sinLibro_.second;
}

void BalasDelPaquete::Rechazada(const std::string& linea) {
    // Its stand and number, when they can be read, so that the gap it leaves is named as its.
    const char tren = linea[7];
    const auto numero = CincoCifras(std::string_view(linea).substr(8, 5));
    if (tren < '0' || tren > '9' || !numero) return;
    rechazadas_.insert({std::string(1, tren), *numero});
}

std::map<std::string, std::pair<std::string, std::string>> BalasDelPaquete::Rangos() const {
    std::map<std::string, std::pair<std::string, std::string>> trenes;
    for (const auto& b : balas_) {
        auto [t, nuevo] = trenes.try_emplace(b.Tren, b.Numero, b.Numero);
        if (AntesQue(b.Numero, t->second.first)) t->second.first = b.Numero;
        if (AntesQue(t->second.second, b.Numero)) t->second.second = b.Numero;
    }
    return trenes;
}

BalasYaGuardadas::BalasYaGuardadas(const BalasDelPaquete& paquete) {
    // Numbers of five digits through their index (the stand's own index would read the whole stand),
    // any other form through the index of such numbers; a stored number is known by its value, as
    // the record class compares them.
    constexpr const char* kGuardadas =
        "SELECT Numero_Bala FROM Balas WHERE Numero_Bala BETWEEN ? AND ? AND +Tren_Desmotado = ? "
        "UNION ALL SELECT Numero_Bala FROM Balas WHERE Numero_Bala NOT GLOB '[0-9][0-9][0-9][0-9][0-9]' AND "
        "Tren_Desmotado = ?";
    for (const auto& [tren, rango] : paquete.Rangos()) {
        Tren& t = trenes_[tren];
        t.Primera = rango.first;
        t.Ultima = rango.second;
        ado::Recordset rs;
        rs.Open(kGuardadas, *ConexionBD, ado::adOpenStatic, ado::adLockReadOnly,
                {vb::Variant(rango.first), vb::Variant(rango.second), vb::Variant(tren), vb::Variant(tren)});
        for (; !rs.Eof(); rs.MoveNext()) t.Poner(ValorNumeroBala(vb::Texto(rs.Fields(0).Value())));
    }
    // Asked again under the load's write lock where another workstation may have stored bales
    // meanwhile.
    const auto& traidas = paquete.Traidas();
    const std::vector<std::string> motivos = paquete.FechasNoAdmitidas();
    for (std::size_t i = 0; i < traidas.size(); ++i)
        fechas_[traidas[i].tren + '\n' + traidas[i].numero] = {vb::DateValue(traidas[i].dia), motivos[i]};
    conocidas = this;
}

std::optional<std::string> BalasYaGuardadas::FechaNoAdmitida(const std::string& tren,
                                                             const std::string& numero, vb::Fecha dia) const {
    const auto f = fechas_.find(tren + '\n' + numero);
    if (f == fechas_.end() || f->second.first != vb::DateValue(dia)) return std::nullopt;
    return f->second.second;
}

BalasYaGuardadas::~BalasYaGuardadas() {
    if (conocidas == this) conocidas = nullptr;
}

bool BalasYaGuardadas::PuedeEstar(const std::string& tren, const std::string& numero) const {
    const auto t = trenes_.find(tren);
    if (t == trenes_.end() || AntesQue(numero, t->second.Primera) || AntesQue(t->second.Ultima, numero))
        return true;
    return t->second.Tiene(ValorNumeroBala(numero));
}

void BalasYaGuardadas::Anotar(const std::string& tren, const std::string& numero) {
    if (const auto t = trenes_.find(tren); t != trenes_.end()) t->second.Poner(ValorNumeroBala(numero));
}

bool BalasYaGuardadas::Tren::Tiene(double valor) const {
    const auto n = Marca(valor, Numeros.size());
    return n ? Numeros[*n] : Otros.count(valor) > 0;
}

void BalasYaGuardadas::Tren::Poner(double valor) {
    if (const auto n = Marca(valor, Numeros.size()))
        Numeros[*n] = true;
    else
        Otros.insert(valor);
}

std::vector<BalaSinHoja> BalasDelPaquete::SinLibroAhora() const {
    using Clave = std::pair<std::string, std::string>;
    // Every bale on no sheet of the package's stands once it is in: the stored ones it leaves as they
    // are (on no sheet and not brought again, or in a lot, which the load refuses to touch) and its own.
    std::vector<BalaPendiente> todas;
    std::set<Clave> rechazadas;  // the load keeps them as they are: on a sheet or in a lot
    for (const auto& [tren, rango] : Rangos()) {
        if (!vexadat::Balas::TrenConLibro(tren)) continue;  // sample remains wait for no sheet
        for (auto& b : BalasPendientesTren(tren)) {
            if (b.EnLote) rechazadas.insert({tren, b.Numero});
            todas.push_back(std::move(b));
        }
        // By the numbers' index, as BalasYaGuardadas reads them.
        if (const auto enHoja =
                oBalas->LeerLista("SELECT Numero_Bala FROM Balas WHERE Numero_Bala BETWEEN " +
                                  Literal(rango.first) + " AND " + Literal(rango.second) +
                                  " AND +Tren_Desmotado=" + Literal(tren) + " AND Id_Hoja_Libro_Balas<>0"))
            for (std::size_t f = 0; f < enHoja->Filas(); ++f)
                rechazadas.insert({tren, vb::Texto((*enHoja)(0, f))});
    }
    const auto rechazada = [&](const BalaPendiente& b) {
        return !rechazadas.empty() && rechazadas.count({b.Tren, b.Numero}) > 0;
    };
    // The stored bales the package brings again are its own now.
    if (!todas.empty()) {
        std::set<Clave> traidas;
        for (const auto& b : balas_)
            if (!rechazada(b)) traidas.insert({b.Tren, b.Numero});
        std::erase_if(todas, [&](const BalaPendiente& b) { return traidas.count({b.Tren, b.Numero}) > 0; });
    }
    todas.reserve(todas.size() + balas_.size());
    for (const auto& b : balas_)
        if (!rechazada(b)) todas.push_back(b);
    const ReglasLibroBalas reglas(todas, rechazadas_);
    std::vector<BalaSinHoja> balas;
    std::optional<VeredictoBala> anterior;  // the verdict of the last bale of the last run
    for (std::size_t i = 0; i < balas_.size(); ++i) {
        const BalaPendiente& b = balas_[i];
        if (rechazada(b)) continue;
        VeredictoBala v = reglas.Veredicto(b.Tren, b.Numero);
        // The next number of the run, of its day and with the verdict of the bale before: its record is
        // the run's, naming it, without writing its way again.
        if (anterior && v == *anterior && !balas.empty() && b.Fecha == balas.back().Fecha &&
            b.Numero.size() == 5 && CincoCifras(b.Numero) &&
            CodigoBala(b.Tren, b.Numero) == balas.back().CodigoDe(balas.back().Siguen + 1) &&
            balas.back().Salida.quien.empty() && balas.back().Salida.reabiertos.empty()) {
            ++balas.back().Siguen;
            continue;
        }
        anterior.reset();
        // A bale some sheet takes is named nowhere: its code is not written.
        if (v.salida == SalidaBala::Ninguna) continue;
        // A bale of the package is in no lot: one stored in a lot is not loaded.
        // A late package's bales are most often all late, one after another and alike: each run is one
        // record, so that what the question holds does not grow with every bale.
        BalaSinHoja s = BalaConSalida(v, b, false);
        if (s.Motivo.empty()) continue;
        if (balas.empty() || !balas.back().Seguir(s)) balas.push_back(std::move(s));
        anterior = std::move(v);
    }
    return balas;
}

bool CargarRegistroBC(const std::string& linea, FicheroImportacion&) {
    if (linea.size() != 29)
        throw vb::ErrorVB(ErrorFicheroExiste, "CargarRegistroBC", "Longitud del registro BC");
    const CamposLeidos c = LeerCampos("BC", linea);
    MotivoErrorRegistro.clear();
    LineaProcesa(c);
    const bool bien = ValidarYGuardarRegistro(c, ValidarRegistroBC, GuardarRegistroBC);
    AvanzarBarraProgreso(31);
    return bien;
}

bool CargarRegistroLC(const std::string& linea, FicheroImportacion& fichero) {
    if (linea.size() != 41)
        throw vb::ErrorVB(ErrorFicheroExiste, "CargarRegistroLC", "Longitud del registro LC");
    const CamposLeidos c = LeerCampos("LC14", linea);
    const long lineaLC = LineaEnCarga();
    LineaProcesa(c);
    const bool valido = ValidarRegistroLC(c);
    std::vector<BalaLote> guardadas;
    const bool lineas = LeerRegistrosLB(c, valido, guardadas, fichero);
    const bool bien = GuardarRegistroConLineas(c, valido && lineas, [&] {
        if (!GuardarRegistroLC(c, guardadas, SumarPesosBalas(guardadas), lineaLC) ||
            !AsignarBalasLote(guardadas))
            return false;
        ActualizarTrenLote(oLotes->Id());
        oLotes->Actualizar(false);
        return true;
    });
    AvanzarBarraProgreso(43);
    return bien;
}

}  // namespace vexa
