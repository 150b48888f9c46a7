#include "intercambio/basImportarEntregas.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "ado/ado.h"
#include "datos/CultivadoresEntregas.h"
#include "datos/Entregas.h"
#include "datos/NumeroEntrega.h"
#include "datos/ReglasCampos.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basPaquetes.h"
#include "shell/Globales.h"
#include "shell/basCifNif.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace vexa {

namespace {

const std::string Sangria = "                           ... ";

// The texts of a party that the import creates: its lead and closing words in the log, and its role.
enum class Rol { Transportista, Personal, Controlador, Cultivador };

struct TextosRol {
    std::string Entrada, Cierre;
};

TextosRol Textos(Rol rol) {
    switch (rol) {
        case Rol::Transportista:
            return {Sangria + "EL TRANSPORTISTA CON NIF : ", "SE DARÁ DE ALTA EN LA APLICACIÓN "};
        case Rol::Personal:
            return {Sangria + "EL PERSONAL DESMOTADORA CON NIF : ", "SE DARÁ DE ALTA EN LA APLICACIÓN "};
        case Rol::Controlador:
            return {Sangria + "EL CONTROLADOR CON NIF : ", "SE DARÁ DE ALTA EN LA APLICACIÓN"};
        case Rol::Cultivador:
            return {Sangria + "EL CULTIVADOR CON NIF : ", "SE DARÁ DE ALTA EN LA APLICACIÓN"};
    }
    return {};
}

// Through a statement kept prepared: a package names a few parties delivery after delivery.
bool LeerTerceroPorCifNif(const std::string& cifNif) {
    return oTerceros->LeerFila("Cif_Nif = ?", {vb::Variant(CifNifGuardado(cifNif, false))});
}

// A new party on the shared record, not yet stored: its code checked (a code that fails the national
// rules makes it foreign), names and roles.
void PrepararTercero(const BloqueTercero& b, Rol rol) {
    const std::string cifNif = b.CifNif();
    auto& t = *oTerceros;
    t.LimpiarCampos();
    const bool valido = ValidarCifNif(cifNif, false);
    if (!valido) {
        const TextosRol x = Textos(rol);
        EscribirEstadoProceso(x.Entrada + cifNif + x.Cierre, true);
        EscribirEstadoProceso("COMO EXTRANJERO AL NO CUMPLIRSE EL ALGORITMO DE VERIFICACIÓN DEL NIF.", true);
    }
    t.Extranjero(!valido);
    t.CifNif(cifNif);
    b.AsignarNombres(rol == Rol::Transportista);
    t.EsTransportista(rol == Rol::Transportista);
    t.EsPersonalDesmotadora(rol == Rol::Personal);
    t.EsControlador(rol == Rol::Controlador);
    t.EsCultivador(rol == Rol::Cultivador);
}

// The parties of the package being loaded that were found stored, by CIF/NIF: a package names the same
// signers delivery after delivery. The load's transaction keeps them; a delivery refused (its savepoint
// undone, perhaps with a party it created and another block found) forgets them all.
std::map<std::string, double>& TercerosEncontrados() {
    static std::map<std::string, double> t;
    return t;
}

// The Id of the party the block names: the stored one unchanged, or one created in that role.
double ResolverTercero(const BloqueTercero& b, Rol rol) {
    const std::string cifNif = b.CifNif();
    if (const auto i = TercerosEncontrados().find(cifNif); i != TercerosEncontrados().end()) return i->second;
    if (LeerTerceroPorCifNif(cifNif)) return TercerosEncontrados()[cifNif] = oTerceros->Id();
    PrepararTercero(b, rol);
    oTerceros->Añadir(false);
    return oTerceros->Id();
}

// ---- the delivery line

struct Entrega {
    CamposLeidos r;
    std::string Mostrado;  // gin, centre and four digits of the number, as the log shows a delivery
    long Linea;            // its line in the file
    // Its signers' blocks, cut once: the check and the load both read them.
    BloqueTercero Transportista, Representante, Controlador, Calidad;
    Entrega(const std::string& linea, long enFichero)
        : r(LeerCampos("8C", linea)),
          Linea(enFichero),
          Transportista(r.at("transportista")),
          Representante(r.at("representante")),
          Controlador(r.at("controlador")),
          Calidad(r.at("controladorCalidad")) {
        Mostrado =
            vexadat::NombreEntrega(ValorConfiguracion("Codigo_Factoria"), r.at("centro"), r.at("entrega"));
    }
};

std::string Ceros(const std::string& campo, long ancho) {
    return Rellenar(vb::Trim(campo), ancho, "0", "D");
}

// A blank kind is the authority's usual one; a blank gin of origin, none.
std::string TipoGuardado(const CamposLeidos& r) {
    const std::string tipo = TextoCampo(r, "tipoEntrega");
    return tipo.empty() ? std::string("A") : tipo;
}
std::string OrigenGuardado(const CamposLeidos& r) {
    const std::string& origen = r.at("desmotadoraOrigen");
    return EnBlanco(origen) ? std::string("00") : Ceros(origen, 2);
}

bool ValidarRegistroFC(const Entrega& e) {
    const CamposLeidos& r = e.r;
    bool valido = true;
    if (r.at("codigo") != "FC") {
        EscribirEstadoProceso("Se esperaba un registro tipo FC y se encontró " + r.at("codigo"), false);
        valido = false;
    }
    // Every typed field is read here, each refusal naming its line and field: what the delivery stores
    // later converts without fail.
    LectorCampos campos(r, "8C", e.Linea, "FC " + r.at("numero"));
    // The centre is read as a number too: its deliveries are numbered in order within it.
    for (const char* campo : {"numero", "centro", "entrega", "pesoBruto", "taraVehiculo", "taraSacos",
                              "pesoNeto", "humedad", "impurezas", "cultivadores"})
        campos.Numero(campo);
    campos.Fecha("fecha");
    campos.Hora("hora");
    for (const char* campo : {"multiple", "sanoCabal", "plasticos", "anulada"}) campos.Letra(campo, "SN");
    // Kind and gin of origin as the delivery stores them, asked of the delivery record's own rules.
    if (const std::string motivo = vexadat::TipoEntregaNoValido(TipoGuardado(r)); !motivo.empty())
        campos.Rechazar("tipoEntrega", "\"" + r.at("tipoEntrega") + "\" no vale: " + motivo);
    if (const std::string motivo = vexadat::DesmotadoraOrigenNoValida(OrigenGuardado(r)); !motivo.empty())
        campos.Rechazar("desmotadoraOrigen", "\"" + r.at("desmotadoraOrigen") + "\" no vale: " + motivo);
    campos.Texto("matriculaTractora");
    campos.Letra("embalaje", "GE");
    const BloqueTercero& transporte = e.Transportista;
    if (EnBlanco(transporte.Apellido1) && EnBlanco(transporte.Nombre))
        campos.Rechazar("transportista", "no trae su nombre o razón social");
    if (transporte.SinDigitos()) campos.Rechazar("transportista", "no trae su C.I.F./N.I.F.");
    const BloqueTercero& calidad = e.Calidad;
    if (EnBlanco(calidad.Apellido1) && EnBlanco(calidad.Nombre))
        campos.Rechazar("controladorCalidad",
                        "faltan los datos obligatorios del controlador de calidad: su nombre");
    if (calidad.SinDigitos())
        campos.Rechazar("controladorCalidad",
                        "faltan los datos obligatorios del controlador de calidad: su C.I.F./N.I.F.");
    // A delivery is signed for the gin by its staff member or its controller: one of the two at least.
    if (e.Representante.SinDigitos() && e.Controlador.SinDigitos())
        campos.Rechazar("representante",
                        "no trae el C.I.F./N.I.F. del personal de la desmotadora ni el del controlador, y la "
                        "entrega lleva la firma de uno de los dos");
    // The net weight is the gross less both tares, asked once the line's fields read.
    if (campos.Valido()) {
        const std::int32_t bruto = EnteroCampo(r, "pesoBruto"), neto = EnteroCampo(r, "pesoNeto");
        const std::int32_t taraVehiculo = EnteroCampo(r, "taraVehiculo"),
                           taraSacos = EnteroCampo(r, "taraSacos");
        const auto kilos = [](std::int32_t k) { return vb::Format(vb::Variant(k), "#,##0"); };
        if (neto != bruto - taraVehiculo - taraSacos)
            campos.Rechazar("pesoNeto", kilos(neto) +
                                            " kilos, y el peso bruto menos la tara del vehículo y la de "
                                            "los sacos (" +
                                            kilos(bruto) + " - " + kilos(taraVehiculo) + " - " +
                                            kilos(taraSacos) + ") son " +
                                            kilos(bruto - taraVehiculo - taraSacos) + " kilos");
    }
    const std::string calidadDoc = r.at("documentoCalidad");
    if (!EnBlanco(calidadDoc) && (!EsNumeroCampo(calidadDoc) || vb::Len(vb::Trim(calidadDoc)) != 11))
        campos.Rechazar(
            "documentoCalidad",
            "\"" + vb::Trim(calidadDoc) + "\" no es un número de documento de calidad: tiene 11 cifras");
    if (!campos.Valido()) valido = false;
    return valido;
}

// The way out of a delivery whose centre lacks numbers before it, and of one no sheet can ever take
// with its number and day.
constexpr const char* TextoHueco =
    "   Las entregas que faltan deben guardarse antes que ella: importe primero el paquete que las trae (o "
    "déles de alta en Recepción con esos números) y después importe de nuevo este paquete; si no existen, "
    "pida a la Orvania que corrija su número.";
constexpr const char* TextoNumeracion =
    "Los números de cada centro siguen el orden de los días: ninguna hoja podrá recogerla con ese número y "
    "esa fecha. Pida a la Orvania que corrija su número o su fecha y le envíe un paquete con ella.";

// The first and the last of a run of sheets, by number, read by index.
std::pair<std::string, std::string> PrimeraYUltima(const std::string& sql,
                                                   const std::vector<vb::Variant>& parametros) {
    ado::Recordset rs;
    rs.Open(sql, *ConexionBD, ado::adOpenStatic, ado::adLockReadOnly, parametros);
    const auto texto = [&rs](int i) { return rs.Eof() ? std::string() : vb::Texto(rs.Fields(i).Value()); };
    return {texto(0), texto(1)};
}

// The words of the way, after the refusal's line: its acts in order, or who alone can mend it.
std::string TextoCaminoImportada(const vexadat::CaminoSalida& camino) {
    if (camino.actos.empty()) return "   " + camino.quien;
    std::vector<std::string> frases;
    for (std::size_t i = 0; i < camino.actos.size(); ++i)
        frases.push_back(camino.actos[i].Frase(i ? &camino.actos[i - 1] : nullptr));
    return std::string("   Para recogerla, ") + (frases.size() > 1 ? "por este orden, " : "") +
           vexadat::Enumerar(frases) + "; si no, pida a la Orvania que corrija su fecha.";
}

// Why no register sheet could take the delivery, in the record class's words after its place in the
// file, and what the clerk can do: the way that keeps the gin's books going first (store the missing
// deliveries first; undo what reaches its day, load the package again and redo it), asking the
// authority only when nothing the gin holds can make room for it.
std::vector<std::string> NegativaCabida(const vexadat::CabidaEntrega& c, const std::string& centro,
                                        const std::string& lugar) {
    std::vector<std::string> lineas{"   " + lugar + ": " + c.Motivo() + " No se almacenará."};
    if (c.FueraDeCampana) {
        lineas.push_back("   Pida a la Orvania que corrija su fecha y le envíe un paquete con ella.");
    } else if (c.Futura) {
        lineas.push_back(
            "   Si la fecha de hoy del equipo no es la correcta, corríjala e importe de nuevo el paquete; si "
            "no, pida a la Orvania que corrija la fecha de la entrega.");
    } else if (c.NumeroNulo) {
        lineas.push_back("   Pida a la Orvania que corrija su número y le envíe un paquete con ella.");
    } else if (c.Cierre || !c.HojaLibro.empty()) {
        lineas.push_back(TextoCaminoImportada(CaminoEntregaImportada(c, centro)));
        if (c.ConHueco() && !c.FueraDeNumeracion()) lineas.push_back(TextoHueco);
    } else if (c.ConHueco()) {
        lineas.push_back(TextoHueco);
    } else {
        lineas.push_back("   " + std::string(TextoNumeracion));
    }
    return lineas;
}

// Whether the rest of the package brings every number of the centre from `desde` to `hasta`.
bool PaqueteTraeLuego(const FicheroImportacion& fichero, const std::string& centro, double desde,
                      double hasta) {
    FicheroImportacion resto = fichero;
    std::vector<double> traidos;
    while (resto.QuedanLineas()) {
        const std::string& l = resto.LeerLinea();
        if (l.size() != 871 || l.compare(0, 2, "FC") != 0) continue;
        try {
            const CamposLeidos r = LeerCampos("8C", l);
            if (Ceros(r.at("centro"), 2) == centro) traidos.push_back(vb::Val(r.at("entrega")));
        } catch (const std::exception&) {
            // A line its own turn refuses brings nothing.
        }
    }
    for (double n = desde; n <= hasta; ++n)
        if (std::find(traidos.begin(), traidos.end(), n) == traidos.end()) return false;
    return true;
}

// Whether only numbers missing before it keep the delivery out, and the package brings them further on.
bool EsperaAlResto(const vexadat::CabidaEntrega& c, const FicheroImportacion* resto,
                   const std::string& centro, const std::string& numero) {
    if (!resto || !c.ConHueco() || c.FueraDeCampana || c.Futura || c.NumeroNulo || c.Cierre ||
        !c.HojaLibro.empty() || c.FueraDeNumeracion())
        return false;
    double previo = 0;
    if (const vexadat::Lista l =
            oEntregas->LeerLista("SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = " +
                                 ado::SqlTexto(std::string_view(centro)) + " AND Numero_Entrega < " +
                                 ado::SqlTexto(std::string_view(numero)));
        l && !(*l)(0, 0).esNull())
        previo = vb::Val(vb::Texto((*l)(0, 0)));
    return PaqueteTraeLuego(*resto, centro, previo + 1, vb::Val(numero) - 1);
}

// Whether another stored delivery holds the delivery's centre and number: then the refusal is told in
// the record class's words (`motivo`), naming that delivery as the clerk finds it. Read only to word a
// refusal: the insert asks the rule itself, under the load's write lock.
// How the stored delivery that bears quality document `numero` gives it up, for a package that brings it
// again. Only one typed today can be corrected in Recepción; one of another day is deleted and typed again
// with its own document's number, once the books let it go; one sent in a package only the authority takes
// back.
std::string ComoLiberarDocumentoCalidad(std::int32_t numero) {
    const vexadat::Lista otra = oEntregas->LeerLista(
        "SELECT Id FROM Entregas WHERE Numero_Documento_Calidad = ? ORDER BY Codigo_Centro_Recepcion, "
        "Numero_Entrega LIMIT 1",
        {vb::Variant(numero)});
    const vexadat::BajaEntrega b =
        oEntregas->LeerBaja(otra && otra->Filas() > 0 ? vb::CDbl((*otra)(0, 0)) : 0.0);
    if (b.Entrega.empty() || (b.DeHoy && !b.Asiento.Asentada()))
        return "corrija en Recepción el de la que ya lo lleva e importe de nuevo el paquete";
    if (b.Paquete != 0)
        return "la entrega " + b.Entrega + ", que lo lleva, ya se envió a la Orvania en el paquete " +
               std::to_string(b.Paquete) +
               ": pídale que corrija el de aquella y le envíe el paquete que lo haga";
    using T = vexadat::ActoSalida::Tipo;
    vexadat::ActoSalida borrar{T::BorrarEntrega}, alta{T::AltaEntrega};
    borrar.entrega = alta.entrega = b.Entrega;
    alta.dia = b.Fecha;
    return "la entrega " + b.Entrega + ", que lo lleva, no puede corregirse en Recepción" +
           (b.DeHoy ? "" : " por no ser de hoy") + ": " +
           b.Asiento.Camino({borrar, alta, {T::ImportarDeNuevo}}).Frases();
}

bool NumeroGuardado(const Entrega& e, const std::string& centro, const std::string& numero,
                    const std::string& motivo) {
    double guardada = 0;
    {
        ado::Recordset rs;
        rs.Open(vexadat::Entregas::SqlEntregaDeCentroYNumero, *ConexionBD, ado::adOpenStatic,
                ado::adLockReadOnly, {vb::Variant(centro), vb::Variant(numero)});
        if (!rs.Eof()) guardada = vb::CDbl(rs.Fields(0).Value());
    }
    if (guardada == 0 || !oEntregas->LeerPorId(guardada)) return false;
    EscribirEstadoProceso(
        "          ... LA ENTREGA : " + e.Mostrado + " YA SE ENCUENTRA ALMACENADA EN EL SISTEMA", false);
    EscribirEstadoProceso("   " + LugarEnFichero(e.Linea, "FC " + e.r.at("numero")) + ": " + motivo + " " +
                              oEntregas->TenedorDelNumero(centro, numero) + " No se almacenará.",
                          false);
    ++RegistrosYaEnSistema;
    return true;
}

// `resto` is the package after this delivery's lines, when a delivery missing numbers before it may
// wait for them; `aplazada` then says it waits (nothing stored, nothing told).
bool CargarRegistroFC(const Entrega& e, double& idEntrega, const FicheroImportacion* resto = nullptr,
                      bool* aplazada = nullptr) {
    const CamposLeidos& r = e.r;
    // Centre and number are compared in the form they are stored in.
    const std::string centro = Ceros(r.at("centro"), 2), numero = Ceros(r.at("entrega"), 6);
    // The day close is the gate of the whole system: a delivery no register sheet could take is not
    // stored. Read under the load's write lock. A number another delivery holds is told as such first,
    // as the insert would.
    if (const vexadat::CabidaEntrega cabida =
            oEntregas->LeerCabida(centro, numero, FechaCampo(r.at("fecha")));
        !cabida.Cabe()) {
        if (NumeroGuardado(e, centro, numero, vexadat::Entregas::TextoEntregaRepetida)) return false;
        if (aplazada && EsperaAlResto(cabida, resto, centro, numero)) {
            *aplazada = true;
            return false;
        }
        for (const std::string& l :
             NegativaCabida(cabida, centro, LugarEnFichero(e.Linea, "FC " + r.at("numero"))))
            EscribirEstadoProceso(l, false);
        return false;
    }
    // Party look-ups share the parties record, never the deliveries one: the Ids are kept until the row
    // is filled.
    const double transportista = ResolverTercero(e.Transportista, Rol::Transportista);
    const BloqueTercero &personal = e.Representante, &controlador = e.Controlador, &calidad = e.Calidad;
    std::optional<double> idPersonal, idControlador, idCalidad;
    if (!personal.SinDigitos()) idPersonal = ResolverTercero(personal, Rol::Personal);
    if (!controlador.SinDigitos()) idControlador = ResolverTercero(controlador, Rol::Controlador);
    if (!calidad.SinDigitos()) idCalidad = ResolverTercero(calidad, Rol::Controlador);
    const std::int32_t bruto = EnteroCampo(r, "pesoBruto"), neto = EnteroCampo(r, "pesoNeto");
    const std::int32_t taraVehiculo = EnteroCampo(r, "taraVehiculo"), taraSacos = EnteroCampo(r, "taraSacos");
    const vb::Fecha hora = HoraCampo(r.at("hora"));
    const double humedad = EnteroCampo(r, "humedad") / 100.0, impurezas = EnteroCampo(r, "impurezas") / 100.0;

    auto& d = *oEntregas;
    d.LimpiarCampos();
    d.IdTerceroTransportista(transportista);
    if (idPersonal) d.IdTerceroPersonalDesmotadora(*idPersonal);
    if (idControlador) d.IdTerceroControlador(*idControlador);
    if (idCalidad) d.IdTerceroContCalidad(*idCalidad);
    d.NumeroPaquete(0);
    d.NumeroPaqueteSSCC(0);
    d.ImportadaOrvania(-1);  // the authority issued it
    d.CodigoCentroRecepcion(centro);
    d.NumeroEntrega(numero);
    // Kind, gin of origin and annulment come as the authority sent them.
    d.TipoEntrega(TipoGuardado(r));
    d.EntregaMultiple(r.at("multiple") == "S");
    d.CodigoDesmotadoraOrigen(OrigenGuardado(r));
    d.BoletaAnulada(r.at("anulada") == "S");
    d.PesoBruto(bruto);
    d.TaraVehiculo(taraVehiculo);
    d.TaraSacos(taraSacos);
    d.PesoNeto(neto);
    d.FechaRecepcion(FechaCampo(r.at("fecha")));
    d.HoraRecepcion(hora);
    // Each text as the reception editor stores it, so that its tare check and a search by plate find
    // the delivery: an empty transport box as an empty text, an empty quality box not at all.
    d.MatriculaVehiculo(TextoCampo(r, "matriculaTractora"));
    d.MatriculaContenedor(TextoCampo(r, "matriculaContenedor"));
    d.TipoEmbalaje(TextoCampo(r, "embalaje"));
    d.Humedad(humedad);
    d.Impurezas(impurezas);
    // A blank quality document field means the delivery has no quality document.
    const std::string documento = r.at("documentoCalidad");
    if (!EnBlanco(documento))
        d.NumeroDocumentoCalidad(static_cast<std::int32_t>(vb::Val(vb::Mid(documento, 5, 7))));
    d.SanoCabalComercial(r.at("sanoCabal") == "S");
    d.Plasticos(r.at("plasticos") == "S");
    using Calidad = void (vexadat::Entregas::*)(const std::string&);
    for (const auto& [campo, poner] : {std::pair<const char*, Calidad>{"grado", &vexadat::Entregas::Grado},
                                       {"color", &vexadat::Entregas::Color},
                                       {"hebra", &vexadat::Entregas::Hebra},
                                       {"rendimiento", &vexadat::Entregas::Rendimiento},
                                       {"otros", &vexadat::Entregas::Otros}})
        if (const std::string texto = TextoCampo(r, campo); !texto.empty()) (d.*poner)(texto);
    d.IdentificadorJaula(TextoCampo(r, "jaula"));
    d.ObservacionesTransporte(TextoCampo(r, "observaciones"));
    // The file brings no origin: stored as the editor stores an origin box left empty.
    d.Procedencia("");
    // The record class's rules of a stored number and of the quality document are asked once, by the
    // insert under the load's write lock; their refusals are told here, the latter with the way out.
    try {
        d.Añadir(false);
    } catch (const vb::ErrorVB& error) {
        if (error.numero == vexadat::ErrorFilaDuplicada &&
            NumeroGuardado(e, centro, numero, error.descripcion))
            return false;
        if (error.numero != vexadat::ErrorDocumentoCalidadRepetido) throw;
        EscribirEstadoProceso("   " + LugarEnFichero(e.Linea, "FC " + r.at("numero")) + ": " +
                                  error.descripcion + " No se almacenará.",
                              false);
        EscribirEstadoProceso("   Si el número es el de esta entrega, " +
                                  ComoLiberarDocumentoCalidad(d.NumeroDocumentoCalidad()) +
                                  "; si no, pida a la Orvania que corrija el de esta y le envíe un paquete "
                                  "con ella.",
                              false);
        return false;
    }
    idEntrega = d.Id();
    return true;
}

// ---- the growers

struct Cultivador {
    CamposLeidos r;
    BloqueTercero Tercero, Autorizado;
    std::int32_t Neto;
    double Kilos1, Kilos2;
    explicit Cultivador(CamposLeidos registro)
        : r(std::move(registro)),
          Tercero(r.at("cultivador")),
          Autorizado(r.at("autorizado")),
          Neto(EnteroCampo(r, "pesoNeto")),
          Kilos1(EnteroCampo(r, "kilos1")),
          Kilos2(EnteroCampo(r, "kilos2")) {}
    std::string Comunidad() const { return r.at("comunidad"); }
};

// Read by index, without loading the contract's row: only whether it is there counts.
bool ExisteContratoCultivador(const std::string& contrato, const std::string& cifNif) {
    ado::Recordset rs;
    rs.Open("SELECT Id FROM ContratosTerceros WHERE Contrato = ? AND CifNif = ?", *ConexionBD,
            ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(contrato), vb::Variant(CifNifGuardado(cifNif, false))});
    return !rs.Eof();
}

// A contract of the grower line: of this gin and stored for the grower.
bool ComprobarContrato(LectorCampos& campos, const char* campo, const BloqueTercero& t) {
    const std::string contrato = TextoCampo(campos.Campos(), campo);
    const std::string factoria = ValorConfiguracion("Codigo_Factoria");
    const std::string prefijo = vb::Left(contrato, 2);
    if (prefijo != factoria)
        return campos.Rechazar(campo, "el contrato \"" + contrato + "\" empieza por " + prefijo +
                                          " y no por el código de la desmotadora, " + factoria);
    if (!ExisteContratoCultivador(contrato, t.CifNif()))
        return campos.Rechazar(campo, "el contrato " + contrato + " del cultivador " + t.CifNif() +
                                          " no está dado de alta en el sistema; no se procesará el alta "
                                          "de la entrega");
    return true;
}

// Each fault of a grower line is told with its line and field.
bool ValidarRegistroFP(const CamposLeidos& r, long enFichero, const std::string& registro) {
    LectorCampos campos(r, "8Q", enFichero, registro, "      ");
    if (r.at("codigo") != "FP") campos.Rechazar("codigo", "se esperaba un registro tipo FP");
    // Kilos that are no numbers refuse the line (and so the delivery) instead of stopping the import.
    for (const char* campo : {"numero", "indice", "pesoNeto", "comunidad", "kilos1", "kilos2"})
        campos.Numero(campo);
    const std::string comunidad = r.at("comunidad");
    if (EsNumeroCampo(comunidad) && (vb::Val(comunidad) < 1 || vb::Val(comunidad) >= 20))
        campos.Rechazar("comunidad", "\"" + comunidad + "\" no es ninguna comunidad autónoma (de 01 a 19)");
    const BloqueTercero t(r.at("cultivador"));
    if (t.SinDigitos()) campos.Rechazar("cultivador", "no trae su C.I.F./N.I.F.");
    // Blanks, nothing and "00000000" all mean no contract, the form this program's own files write
    // included. The first contract is required; the second is checked only when there is one.
    if (vexadat::SinContrato(vb::Variant(r.at("contrato1"))))
        campos.Rechazar("contrato1",
                        "el cultivador " + t.CifNif() + " no indica el contrato 1, que es obligatorio");
    else
        ComprobarContrato(campos, "contrato1", t);
    if (!vexadat::SinContrato(vb::Variant(r.at("contrato2")))) ComprobarContrato(campos, "contrato2", t);
    // The rule every share meets wherever it is stored, told with the fields it concerns.
    if (campos.Valido()) KilosDeContratosValidos(campos, t.CifNif());
    return campos.Valido();
}

// Reads and checks every FP line after the delivery; nothing is written. True when every line is good
// and as many were accepted as the delivery announces. A refused line says why with its place in the
// file; what it leaves wrong (the count of growers) is not told again.
bool LeerRegistrosFP(const Entrega& e, FicheroImportacion& lector, std::vector<Cultivador>& lista) {
    const auto n = static_cast<std::size_t>(std::max(0.0, vb::Val(e.r.at("cultivadores"))));
    bool bien = true;
    LeerDetalle(lector, "FP", [&](const std::string& linea) {
        AvanzarBarraProgreso(279);
        const long enFichero = lector.NumeroLinea();
        const CamposLeidos r = LeerCampos("8Q", linea);
        const std::string registro = "FP " + r.at("indice") + " del FC " + e.r.at("numero");
        const auto noProcesado = [&] {
            EscribirEstadoProceso("      No se pudo procesar registro " + r.at("codigo") + " " +
                                      r.at("indice") + " del FC " + e.r.at("numero"),
                                  false);
            bien = false;
        };
        if (linea.size() != 277) {
            EscribirEstadoProceso("      " + LugarEnFichero(enFichero, registro) + ": " +
                                      LongitudRegistroIncorrecta("8Q", linea.size(), 277),
                                  false);
            EscribirEstadoProceso("  El tamaño del registro FP no es correcto", false);
            return noProcesado();
        }
        if (!ValidarRegistroFP(r, enFichero, registro)) return noProcesado();
        if (lista.size() >= n) {
            EscribirEstadoProceso("      " + LugarEnFichero(enFichero, registro) + ": la entrega anuncia " +
                                      std::to_string(n) + (n == 1 ? " cultivador." : " cultivadores."),
                                  false);
            return noProcesado();
        }
        lista.emplace_back(r);
    });
    // A delivery that announces growers needs them all, also when no FP line follows it.
    if (bien && lista.size() != n) {
        EscribirEstadoProceso(
            "   " + LugarEnFichero(e.Linea, "FC " + e.r.at("numero"), "8C", "cultivadores") +
                ": la entrega anuncia " + std::to_string(n) + (n == 1 ? " cultivador" : " cultivadores") +
                (lista.empty() ? " y no le sigue ninguna línea de cultivador (FP)."
                 : lista.size() == 1
                     ? " y le sigue una línea de cultivador (FP)."
                     : " y le siguen " + std::to_string(lista.size()) + " líneas de cultivador (FP)."),
            false);
        bien = false;
    }
    return bien;
}

// The grower's party found, brought up to date or created; gives its Id and fills the row's
// application number and community (the grower row is written afterwards by the caller).
struct DatosFila {
    std::optional<std::string> Solicitud;
    std::string Comunidad;
    bool SinSolicitud = false;
};

// The Id of the stored party of that CIF/NIF when it is already a grower of the home region with that
// application number (none: ""), read by index without loading its row; nothing when it is not, or a
// column holds what only its record reads.
std::optional<double> CultivadorAlDia(const std::string& cifNif, const std::string& solicitud) {
    ado::Recordset rs;
    rs.Open(
        "SELECT Id, Es_Cultivador, Numero_Comunidad_Autonoma, Numero_Solicitud_Pago_Unico FROM Terceros "
        "WHERE Cif_Nif = ?",
        *ConexionBD, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(CifNifGuardado(cifNif, false))});
    if (rs.Eof()) return std::nullopt;
    const vb::Variant id = rs.Fields(0).Value(), es = rs.Fields(1).Value(), comunidad = rs.Fields(2).Value(),
                      numero = rs.Fields(3).Value();
    const bool cultivador = es.esBooleano() ? es.booleano() : es.esNumero() && es.numero() != 0;
    const bool mismaSolicitud = numero.esNull() || numero.esEmpty()
                                    ? solicitud.empty()
                                    : numero.esTexto() && numero.texto() == solicitud;
    if (!id.esNumero() || !cultivador || !comunidad.esTexto() || comunidad.texto() != "01" || !mismaSolicitud)
        return std::nullopt;
    return id.numero();
}

double ResolverCultivador(const Cultivador& c, DatosFila& fila) {
    const std::string cifNif = c.Tercero.CifNif();
    const std::string comunidad = c.Comunidad();
    std::optional<std::string> solicitud;
    if (comunidad == "01") {
        solicitud = SolicitudDelCultivador(cifNif);
        // A package brings the same growers delivery after delivery, most already as it says.
        if (const std::optional<double> id = CultivadorAlDia(cifNif, solicitud.value_or(""))) {
            fila.Comunidad = "01";
            fila.Solicitud = solicitud;
            fila.SinSolicitud = !solicitud;
            return *id;
        }
    }
    const bool existe = LeerTerceroPorCifNif(cifNif);
    const bool yaCultivador = existe && vb::CBool(ValorSeguro([] { return oTerceros->EsCultivador(); }));
    if (comunidad == "01") {
        if (!existe) {
            EscribirEstadoProceso("          ... EL CULTIVADOR CON NIF : " + cifNif +
                                      " NO SE ENCUENTRA ALMACENADO EN EL SISTEMA.",
                                  true);
            EscribirEstadoProceso("NO SE GUARDARÁ INFORMACIÓN DE CONTRATOS ASOCIADOS AL MISMO.", true);
            PrepararTercero(c.Tercero, Rol::Cultivador);
        }
        auto& t = *oTerceros;
        // A party that already says all this is not written again: a package brings the same growers
        // delivery after delivery.
        const auto texto = [](const vb::Variant& v) { return v.esNull() || v.esEmpty() ? "" : vb::Texto(v); };
        const std::string comunidadAntes =
            texto(ValorSeguro([] { return oTerceros->CodigoComunidadAutonoma(); }));
        const std::string solicitudAntes =
            texto(ValorSeguro([] { return oTerceros->NumeroSolicitudPagoUnico(); }));
        t.EsCultivador(true);
        t.CodigoComunidadAutonoma("01");
        if (solicitud)
            t.NumeroSolicitudPagoUnico(*solicitud);
        else if (yaCultivador)
            t.NumeroSolicitudPagoUnico("");
        fila.Comunidad = "01";
        fila.Solicitud = solicitud;
        fila.SinSolicitud = !solicitud;
        const bool igual = existe && yaCultivador && comunidadAntes == "01" &&
                           solicitudAntes == (solicitud ? *solicitud : std::string());
        if (!existe)
            t.Añadir(false);
        else if (!igual)
            t.Actualizar(false);
        return t.Id();
    }
    auto& t = *oTerceros;
    if (!existe) PrepararTercero(c.Tercero, Rol::Cultivador);
    if (!yaCultivador) {
        t.EsCultivador(true);
        t.CodigoComunidadAutonoma(comunidad);
        t.NumeroSolicitudPagoUnico(TextoCampo(c.r, "solicitud"));
        existe ? t.Actualizar(false) : t.Añadir(false);
    }
    fila.Comunidad = comunidad;
    fila.Solicitud = TextoCampo(c.r, "solicitud");
    fila.SinSolicitud = true;
    return t.Id();
}

double ResolverAutorizado(const BloqueTercero& b) {
    if (LeerTerceroPorCifNif(b.CifNif())) return oTerceros->Id();
    auto& t = *oTerceros;
    t.LimpiarCampos();
    t.CifNif(b.CifNif());
    b.AsignarNombres(false);
    t.EsTransportista(false);
    t.EsPersonalDesmotadora(false);
    t.EsControlador(false);
    t.EsCultivador(false);
    t.Extranjero(false);
    t.Añadir(false);
    return t.Id();
}

// Stores the growers inside the delivery's transaction; true when their net kilos add up to the
// delivery's.
bool CargarRegistrosFP(const std::vector<Cultivador>& lista, double idEntrega, std::int32_t netoEntrega,
                       const Entrega& e) {
    long suma = 0;
    for (const auto& c : lista) {
        DatosFila fila;
        const double idCultivador = ResolverCultivador(c, fila);
        std::optional<double> idAutorizado;
        if (!c.Autorizado.SinDigitos()) idAutorizado = ResolverAutorizado(c.Autorizado);
        if (fila.SinSolicitud)
            AñadirSinSolicitud(idEntrega, idCultivador, c.Tercero.CifNif(), fila.Comunidad == "01",
                               idAutorizado.value_or(0));
        // Its contracts were found stored when its line was checked, under the same write lock.
        const std::string contrato1 = TextoCampo(c.r, "contrato1"), contrato2 = TextoCampo(c.r, "contrato2");
        auto& g = *oCultivadoresEntregas;
        g.LimpiarCampos();
        g.IdEntrega(idEntrega);
        g.IdTerceroCultivador(idCultivador);
        g.NumeroSolicitudPagoUnico(fila.Solicitud.value_or(""));
        // Marked as the reception editor marks a grower without application.
        if (fila.SinSolicitud) g.CultivadorSinSolicitud(true);
        g.Comunidad(fila.Comunidad);
        if (idAutorizado) g.IdTerceroAutorizado(*idAutorizado);
        g.PesoNeto(c.Neto);
        g.Contrato1(contrato1);
        g.KilosContrato1(c.Kilos1);
        // Kilos of a second contract go only with that contract.
        const bool segundo = !vexadat::SinContrato(vb::Variant(contrato2));
        if (segundo) g.Contrato2(contrato2);
        g.KilosContrato2(segundo ? c.Kilos2 : 0);
        g.Añadir(false);
        suma += c.Neto;
    }
    if (suma == netoEntrega) return true;
    // The refusal says which delivery, where it stands in the file, and why.
    const std::string entrega = e.Mostrado;
    EscribirEstadoProceso(
        "   " + LugarEnFichero(e.Linea, "FC " + e.r.at("numero")) + ": " +
            (lista.empty()
                 ? "La entrega " + entrega + " no trae cultivadores y su peso neto es " +
                       std::to_string(netoEntrega) + " kilos: no se almacenará."
                 : "La entrega " + entrega + ": los kilos de sus cultivadores (" + std::to_string(suma) +
                       ") no suman su peso neto (" + std::to_string(netoEntrega) + "): no se almacenará."),
        false);
    return false;
}

void Rechazar(const Entrega& e) {
    EscribirEstadoProceso("   No se pudo procesar registro " + e.r.at("codigo") + " " + e.r.at("numero"),
                          false);
    EscribirEstadoProceso("La entrega " + e.Mostrado + " no se almacenará en Base de Datos.", false);
}

}  // namespace

vexadat::CaminoSalida CaminoEntregaImportada(const vexadat::CabidaEntrega& c, const std::string& centro) {
    using T = vexadat::ActoSalida::Tipo;
    vexadat::CaminoSalida camino;
    // Its number must follow its centre's run as the authority gave it: no act of the gin changes it.
    if (c.FueraDeNumeracion()) {
        camino.quien = TextoNumeracion;
        return camino;
    }
    const auto acto = [&](T tipo) -> vexadat::ActoSalida& {
        camino.actos.push_back({tipo});
        auto& a = camino.actos.back();
        a.centro = centro;
        a.dia = c.Fecha;
        if (c.Cierre) a.hasta = *c.Cierre;
        return a;
    };
    if (c.Cierre) acto(T::DeshacerCierres).enviado = c.Enviado;
    // Each book's sheets go from its last one down to the first of the day or later.
    const vb::Variant desde(c.Fecha);
    std::vector<std::string> libros;
    if (!c.HojaLibro.empty()) {
        const auto [primera, ultima] = PrimeraYUltima(
            "SELECT (SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha = "
            "(SELECT min(Fecha) FROM Libro_Contabilidad_Algodon WHERE Fecha >= ?)), "
            "(SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha = "
            "(SELECT max(Fecha) FROM Libro_Contabilidad_Algodon))",
            {desde});
        auto& a = acto(T::BorrarHojasAlgodon);
        a.hoja = primera;
        a.hojaHasta = ultima;
    }
    // The register sheet of its day is made again with it. The gin keeps one register book for every
    // centre, its sheets stored under centre 00.
    const std::string libroRegistro = "00";
    if (const auto [primera, ultima] = PrimeraYUltima(
            "SELECT (SELECT min(Numero_Relacion) FROM Relacion_De_Entradas WHERE Codigo_Centro_Recepcion = ? "
            "AND Fecha_Relacion >= ?), (SELECT max(Numero_Relacion) FROM Relacion_De_Entradas WHERE "
            "Codigo_Centro_Recepcion = ?)",
            {vb::Variant(libroRegistro), desde, vb::Variant(libroRegistro)});
        !primera.empty()) {
        auto& a = acto(T::BorrarHojasRegistro);
        a.centro = libroRegistro;
        a.hoja = primera;
        a.hojaHasta = ultima;
        libros.push_back("Libro de Registro de Entradas");
    }
    if (!c.HojaLibro.empty())
        libros.push_back("Libro de Contabilidad de Existencias de Algodón Sin Desmotar");
    acto(T::ImportarDeNuevo);
    // The sheets deleted made again from its day on (or from an earlier day a way begun left without
    // them), each day's register sheet before the raw-cotton sheet that takes its entry; then the closes
    // undone, each with its daily file when one was sent.
    if (!libros.empty()) {
        auto& a = acto(T::HacerHojasDesde);
        if (c.PrimerDiaSinHoja) a.dia = *c.PrimerDiaSinHoja;
        a.libros = libros;
    }
    if (c.Cierre) acto(T::CerrarElDia).enviado = c.Enviado;
    return camino;
}

vexadat::CaminoSalida CaminoEntregaImportada(const std::string& centro, const std::string& numero,
                                             vb::Fecha dia) {
    return CaminoEntregaImportada(oEntregas->LeerCabida(centro, numero, dia), centro);
}

void AñadirSinSolicitud(double idEntrega, double idCultivador, const std::string& cifNif, bool local,
                        double idFirmante) {
    EscribirEstadoProceso(
        Sangria + "EL CULTIVADOR CON NIF : " + cifNif + "GENERARÁ UNA COMUNICACIÓN DE INCIDENCIA", true);
    EscribirEstadoProceso(
        local ? "AL SER CULTIVADOR DE VELMORA PERO NO CONSTAR COMO SOLICITANTE DE AYUDA ADICIONAL."
              : "AL NO SER CULTIVADOR DE VELMORA.",
        true);
    auto& s = *oCultivadoresSinSol;
    s.LimpiarCampos();
    s.IdEntrega(idEntrega);
    s.IdTercero(idCultivador);
    s.IdFirmante(idFirmante != 0 ? idFirmante : idCultivador);
    s.Fecha(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
    s.Orden(std::to_string(s.TomarOrden()));
    s.Añadir(false);
}

// Read by index, without loading the applicant's row: only its number counts.
std::optional<std::string> SolicitudDelCultivador(const std::string& cifNif) {
    ado::Recordset rs;
    rs.Open("SELECT Numero_Solicitud_Pago_Unico FROM Solicitudes_Terceros WHERE Cif_Nif = ?", *ConexionBD,
            ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(cifNif)});
    if (rs.Eof()) return std::nullopt;
    const vb::Variant numero = rs.Fields(0).Value();
    return numero.esNull() || numero.esEmpty() ? std::string() : vb::Texto(numero);
}

bool CultivadorSinSolicitud(const std::string& cifNif, const std::string& comunidad) {
    return comunidad != "01" || !SolicitudDelCultivador(cifNif);
}

namespace {

// The deliveries of the package being loaded that wait for numbers before them which the package
// brings further on: a package need not come in number order to load in one go.
struct Pendiente {
    Entrega e;
    std::vector<Cultivador> lista;
};
struct PendientesPaquete {
    const FicheroImportacion* fichero = nullptr;
    long linea = 0;
    std::vector<Pendiente> lista;
};
PendientesPaquete& Pendientes() {
    static PendientesPaquete p;
    return p;
}

// Stores the delivery and its growers; `resto` and `aplazada` as for CargarRegistroFC.
bool Guardar(const Entrega& e, const std::vector<Cultivador>& lista,
             const FicheroImportacion* resto = nullptr, bool* aplazada = nullptr) {
    try {
        double idEntrega = 0;
        const bool guardada = CargarRegistroFC(e, idEntrega, resto, aplazada) &&
                              CargarRegistrosFP(lista, idEntrega, EnteroCampo(e.r, "pesoNeto"), e);
        if (aplazada && *aplazada) {
            EscribirEstadoProceso(
                "          ... SE GUARDARÁ TRAS LAS ENTREGAS ANTERIORES DE SU CENTRO, QUE EL "
                "PAQUETE TRAE MÁS ADELANTE",
                true);
            return true;
        }
        EscribirEstadoProceso(guardada ? "          ... CORRECTO" : "          ... INCORRECTO", true);
        AvanzarBarraProgreso(873);
        return guardada;
    } catch (const std::exception& ex) {
        const auto* error = dynamic_cast<const vb::ErrorVB*>(&ex);
        // The database itself failing (its disk full, its file out of reach) is no fault of this delivery:
        // the whole load stops, rolled back, and is told in the database's own words.
        if (error && error->numero == ado::errores::Bloqueo) throw;
        // A value its record class refuses is told in the class's words, which name the field.
        if (error && error->numero == vexadat::ErrorValidacion) {
            EscribirEstadoProceso("   " + LugarEnFichero(e.Linea, "FC " + e.r.at("numero")) + ": " +
                                      error->descripcion + " No se almacenará.",
                                  false);
            EscribirEstadoProceso("          ... INCORRECTO", true);
            AvanzarBarraProgreso(873);
            return false;
        }
        // A value that does not convert or a row its record refuses: this delivery only is not stored.
        EscribirEstadoProceso(
            "Error en Entrega: " + e.r.at("entrega") + " - Registro FC: " + e.r.at("numero"), false);
        EscribirEstadoProceso("  Error inesperado al guardar la Entrega.", false);
        return false;
    }
}

// The waiting deliveries that can go now are stored, each kept or undone whole; at the package's end
// the ones still waiting are refused with their words. A waiting delivery counted no error when it was
// put aside: its refusal counts one now.
void AtenderPendientes(bool alFinal) {
    auto& pendientes = Pendientes().lista;
    for (bool otra = true; otra;) {
        otra = false;
        for (auto i = pendientes.begin(); i != pendientes.end(); ++i) {
            const CamposLeidos& r = i->e.r;
            if (!oEntregas
                     ->LeerCabida(Ceros(r.at("centro"), 2), Ceros(r.at("entrega"), 6),
                                  FechaCampo(r.at("fecha")))
                     .Cabe() &&
                !alFinal)
                continue;
            const Pendiente p = std::move(*i);
            pendientes.erase(i);
            EscribirEstadoProceso(
                "   Se procesa registro " + p.e.r.at("codigo") + " " + p.e.r.at("numero") + " ... ", true);
            ado::Transaccion suya(*ConexionBD);
            if (Guardar(p.e, p.lista)) {
                suya.Confirmar();
            } else {
                suya.Deshacer();
                TercerosEncontrados().clear();
                Rechazar(p.e);
                ++ErroresPaquete;
            }
            otra = true;
            break;
        }
    }
}

}  // namespace

// Everything the delivery writes (its row, the parties it creates or updates, its growers) is kept
// or undone together by the import, which keeps each record apart.
bool ImportarEntrega(const std::string& linea, FicheroImportacion& fichero) {
    if (linea.size() != 871)
        throw vb::ErrorVB(ErrorFicheroExiste, "ImportarEntrega", "Longitud de registro incorrecta.");
    // A new package (or one stopped half way before) starts with nothing waiting.
    PendientesPaquete& pendientes = Pendientes();
    if (pendientes.fichero != &fichero || fichero.NumeroLinea() <= pendientes.linea) {
        pendientes = {&fichero, 0, {}};
        TercerosEncontrados().clear();
    }
    pendientes.linea = fichero.NumeroLinea();
    const Entrega e(linea, fichero.NumeroLinea());
    EscribirEstadoProceso("   Se procesa registro " + e.r.at("codigo") + " " + e.r.at("numero") + " ... ",
                          true);
    const auto terminar = [&](bool guardada) {
        // A refused delivery's savepoint is undone by the caller, with what was stored inside it.
        if (!guardada) TercerosEncontrados().clear();
        if (guardada || !fichero.QuedanLineas()) AtenderPendientes(!fichero.QuedanLineas());
        if (!guardada) TercerosEncontrados().clear();
        return guardada;
    };
    if (!ValidarRegistroFC(e)) {
        // The growers of a refused delivery go with it.
        SaltarDetalle(fichero, "FP");
        Rechazar(e);
        return terminar(false);
    }
    std::vector<Cultivador> lista;
    if (!LeerRegistrosFP(e, fichero, lista)) {
        Rechazar(e);
        return terminar(false);
    }
    bool aplazada = false;
    const bool guardada = Guardar(e, lista, &fichero, &aplazada);
    if (aplazada) {
        // Counted as loaded: its turn comes when the numbers before it are stored.
        pendientes.lista.push_back({e, std::move(lista)});
        return true;
    }
    return terminar(guardada);
}

}  // namespace vexa
