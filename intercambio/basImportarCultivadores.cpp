#include "intercambio/basImportarCultivadores.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "datos/CultivadoresEntregas.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basImportarEntregas.h"
#include "intercambio/basPaquetes.h"
#include "shell/Globales.h"
#include "shell/basCifNif.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

namespace {

const std::string NoProcesado = "   No se pudo procesar el registro de la entrega ";

std::optional<double> IdTercero(const std::string& cifNif) {
    if (!oTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(CifNifGuardado(cifNif, false)))))
        return std::nullopt;
    return oTerceros->Id();
}

bool ExisteContrato(const std::string& contrato, const std::string& cifNif) {
    return oContratosTerceros->LeerFila(
        "CifNif = " + ado::SqlTexto(std::string_view(CifNifGuardado(cifNif, false))) +
        " AND Contrato = " + ado::SqlTexto(std::string_view(contrato)));
}

bool ContratoDado(LectorCampos& campos, const char* campo, const std::string& cifNif) {
    const std::string contrato = TextoCampo(campos.Campos(), campo);
    if (ExisteContrato(contrato, cifNif)) return true;
    EscribirEstadoProceso(
        "NO EXISTE CONTRATO " + contrato + " ASOCIADO AL TERCERO CON CIF/NIF : " + cifNif + ".", true);
    EscribirEstadoProceso("DEBE DARLO DE ALTA ANTES DE IMPORTAR EL FICHERO", true);
    return campos.Rechazar(campo, "no existe el contrato " + contrato + " del tercero " + cifNif +
                                      "; debe darlo de alta antes de importar el fichero");
}

// A grower a line stored: his party and whether he is recorded without application.
struct CultivadorGuardado {
    double Id = 0;
    std::string CifNif;
    bool SinSolicitud = false;
    bool Local = true;
    double Autorizado = 0;  // his authorised person, who signs his letter; 0 when none
};

// The party a line names is not stored: told where the line stands, and refused.
bool TerceroNoAlmacenado(LectorCampos& campos, const char* campo, const std::string& cifNif) {
    return campos.Rechazar(campo, "el tercero " + cifNif +
                                      " no se encuentra almacenado en el sistema; debe darlo de alta antes "
                                      "de importar el fichero");
}

bool GuardarLineaCultivador(const CamposLeidos& r, long numero, double idEntrega,
                            std::vector<CultivadorGuardado>& guardados) {
    LectorCampos campos(r, "25", numero, "");
    const std::string cultivador = vb::Trim(r.at("cultivador")), autorizado = vb::Trim(r.at("autorizado"));
    const auto idCultivador = IdTercero(cultivador);
    if (!idCultivador) {
        EscribirEstadoProceso("          ... EL TERCERO CON CIF/NIF : " + cultivador +
                                  " NO SE ENCUENTRA ALMACENADO EN EL SISTEMA. ",
                              true);
        EscribirEstadoProceso("          ... DEBE DARLO DE ALTA ANTES DE IMPORTAR EL FICHERO.", true);
        return TerceroNoAlmacenado(campos, "cultivador", cultivador);
    }
    const std::string solicitud =
        vb::Texto(ValorSeguro([] { return oTerceros->NumeroSolicitudPagoUnico(); }));
    const std::string comunidad = vb::Texto(ValorSeguro([] { return oTerceros->CodigoComunidadAutonoma(); }));
    const std::string cifNif = oTerceros->CifNif();
    auto& g = *oCultivadoresEntregas;
    // Every line starts from an empty row: nothing of the previous grower is carried over.
    g.LimpiarCampos();
    const bool conAutorizado = vb::Mid(r.at("autorizado"), 2, 8) != "00000000";
    double firmante = 0;
    if (conAutorizado) {
        const auto idAutorizado = IdTercero(autorizado);
        if (!idAutorizado) {
            EscribirEstadoProceso(
                "EL TERCERO AUTORIZADO CON CIF/NIF : " + autorizado +
                    " NO SE ENCUENTRA ALMACENADO EN EL SISTEMA. DEBE DARLO DE ALTA ANTES DE "
                    "IMPORTAR EL FICHERO",
                true);
            return TerceroNoAlmacenado(campos, "autorizado", autorizado);
        }
        g.IdTerceroAutorizado(*idAutorizado);
        firmante = *idAutorizado;
    }
    // The kilos go to the line's contracts whether or not it names an authorised person: without
    // them the delivery's kilos fall outside the aid. A grower without contract (all zeros or blank)
    // is stored with none, his kilos on no contract.
    const std::string contrato1 = TextoCampo(r, "contrato1"), contrato2 = TextoCampo(r, "contrato2");
    if (!vexadat::SinContrato(vb::Variant(contrato1))) {
        if (!ContratoDado(campos, "contrato1", cultivador)) return false;
        g.Contrato1(contrato1);
        g.KilosContrato1(EnteroCampo(r, "kilos1"));
        if (!vexadat::SinContrato(vb::Variant(contrato2))) {
            if (!ContratoDado(campos, "contrato2", cultivador)) return false;
            g.Contrato2(contrato2);
            g.KilosContrato2(EnteroCampo(r, "kilos2"));
        } else {
            g.Contrato2("");
            g.KilosContrato2(0);
        }
    }
    g.IdEntrega(idEntrega);
    g.IdTerceroCultivador(*idCultivador);
    // A grower without application is stored without a number, as the delivery editor stores him.
    g.NumeroSolicitudPagoUnico(solicitud);
    g.PesoNeto(EnteroCampo(r, "pesoNeto"));
    g.Comunidad("01");
    const std::string region = comunidad.empty() ? std::string("01") : comunidad;
    const bool sinSolicitud = CultivadorSinSolicitud(cifNif, region);
    // Marked as the reception editor marks a grower without application.
    if (sinSolicitud) g.CultivadorSinSolicitud(true);
    g.Añadir(false);
    guardados.push_back({*idCultivador, cifNif, sinSolicitud, region == "01", firmante});
    return true;
}

// The delivery's letters "82" follow its new growers as the deliveries import would leave them: one
// per grower without application. A letter of a grower who left the delivery, or who has applied
// since, goes; a grower who keeps his letter keeps its reference; a new one takes a reference never
// given before.
void CartasSinSolicitud(double idEntrega, const std::vector<CultivadorGuardado>& guardados) {
    const auto cartas = oCultivadoresSinSol->LeerLista(
        "SELECT Id, Id_Tercero, Orden FROM Cultivadores_Sin_Solicitud WHERE Id_Entrega = " +
        IdSql(idEntrega) + " ORDER BY Orden");
    std::vector<double> conCarta;
    for (std::size_t f = 0; cartas && f < cartas->Filas(); ++f) {
        const double idTercero = vb::CDbl((*cartas)(1, f));
        const bool sigue = std::any_of(guardados.begin(), guardados.end(), [&](const CultivadorGuardado& c) {
            return c.Id == idTercero && c.SinSolicitud;
        });
        if (sigue && std::find(conCarta.begin(), conCarta.end(), idTercero) == conCarta.end()) {
            conCarta.push_back(idTercero);
            continue;
        }
        oCultivadoresSinSol->EjecutarSQL("DELETE FROM Cultivadores_Sin_Solicitud WHERE Id = " +
                                         IdSql(vb::CDbl((*cartas)(0, f))));
        EscribirEstadoProceso(
            "   Se retira la comunicación de incidencia " + vb::Texto((*cartas)(2, f)) +
                " de la entrega: su cultivador ya no está en ella o ya consta como solicitante.",
            true);
    }
    for (const auto& c : guardados) {
        if (!c.SinSolicitud || std::find(conCarta.begin(), conCarta.end(), c.Id) != conCarta.end()) continue;
        conCarta.push_back(c.Id);
        AñadirSinSolicitud(idEntrega, c.Id, c.CifNif, c.Local, c.Autorizado);
    }
}

// A grower line of the file, read before anything is stored.
struct LineaCultivador {
    long Numero = 0;  // in the file, from 1
    CamposLeidos Campos;
};

std::string Kilos(double kilos) {
    return vb::Format(vb::Variant(kilos), "#,##0");
}

std::string Sin(const std::string& campo) {
    return vb::Trim(campo);
}

// One line's form, and the contract kilos rule of a share, checked before anything is stored: a line
// that fails is refused with its place in the file and the field.
bool ComprobarLinea(const std::string& linea, long numero, LineaCultivador& leida) {
    const std::string enLinea = "   Línea " + std::to_string(numero) + " del fichero: ";
    if (linea.size() != 72) {
        EscribirEstadoProceso(
            "   Error en el fichero: la línea " + std::to_string(numero) +
                (linea.empty() ? " está vacía; cada línea de cultivador tiene 72 caracteres."
                               : " tiene " + vb::Caracteres(static_cast<long>(linea.size())) + " y no 72."),
            false);
        AvisarTrasImportacion("Error en el fichero.");
        return false;
    }
    // Growers follow one another: a line of blanks among them holds none and is no separator.
    if (EnBlanco(linea)) {
        EscribirEstadoProceso(enLinea +
                                  "está en blanco; cada línea trae un cultivador de la entrega (su campaña, "
                                  "su entrega, su C.I.F./N.I.F. y sus kilos).",
                              false);
        return false;
    }
    try {
        leida.Campos = LeerCampos("25", linea);
    } catch (const CaracterNoValido& e) {
        EscribirEstadoProceso(enLinea + e.descripcion, false);
        return false;
    }
    leida.Numero = numero;
    const CamposLeidos& r = leida.Campos;
    const std::string entrega = r.at("entrega"), nif = r.at("cultivador");
    LectorCampos campos(r, "25", numero, "");
    for (const char* campo : {"campana", "entrega", "pesoNeto", "kilos1", "kilos2"}) campos.Numero(campo);
    if (EnBlanco(vb::Mid(nif, 2, 8))) campos.Rechazar("cultivador", "no trae su C.I.F./N.I.F.");
    const std::string campana = r.at("campana"), enCurso = ValorConfiguracion("Campaña");
    if (EsNumeroCampo(campana) && vb::Val(campana) != vb::Val(enCurso))
        campos.Rechazar("campana", "\"" + campana + "\" no es la campaña en curso (" + enCurso + ")");
    if (!campos.Valido()) {
        EscribirEstadoProceso(NoProcesado + entrega + ".", false);
        return false;
    }
    // The rule every share meets wherever it is stored, told here with the line and field it came in.
    if (!KilosDeContratosValidos(campos, Sin(nif))) {
        EscribirEstadoProceso("   No se pudo guardar en BD el registro de la entrega " + entrega + ". ",
                              false);
        return false;
    }
    return true;
}

// Stores one line that passed ComprobarLinea.
bool CargarLineaCultivador(const LineaCultivador& l, double idEntrega,
                           std::vector<CultivadorGuardado>& guardados) {
    const CamposLeidos& r = l.Campos;
    const std::string entrega = r.at("entrega"), nif = r.at("cultivador");
    EscribirEstadoProceso("   Se procesa el registro de la entrega " + entrega + " del cultivador " +
                              vb::Left(nif, 1) + " " + vb::Mid(nif, 2, 8) + " " + vb::Right(nif, 1) + " ... ",
                          true);
    if (!GuardarLineaCultivador(r, l.Numero, idEntrega, guardados)) {
        EscribirEstadoProceso("   No se pudo guardar en BD el registro de la entrega " + entrega + ". ",
                              false);
        return false;
    }
    AvanzarBarraProgreso(72);
    return true;
}

void Resumen() {
    EscribirEstadoProceso(" Se terminó con ... ", true);
    EscribirEstadoProceso(ErroresPaquete == 0 ? std::string("          ... éxito.")
                          : ErroresPaquete == 1
                              ? "          ... 1 error."
                              : "          ... " + std::to_string(ErroresPaquete) + " errores.",
                          true);
}

// The weights of the delivery as they are stored now: its gross weight (0 when it has none), the net
// the scale gave (gross less both tares; the stored net when it has no gross weight) and where the
// books hold it (with its stored net).
struct PesosEntrega {
    bool Existe = false;
    double Bruto = 0, NetoPesado = 0;
    vexadat::AsientoEntrega Asiento;
    bool operator==(const PesosEntrega& o) const {
        return Existe == o.Existe && Bruto == o.Bruto && NetoPesado == o.NetoPesado &&
               Asiento.Asentada() == o.Asiento.Asentada() && Asiento.PesoNeto == o.Asiento.PesoNeto;
    }
};

PesosEntrega LeerPesos(double idEntrega) {
    ado::Recordset rs;
    rs.Open("SELECT Peso_Bruto, Tara_Vehiculo, Tara_Sacos, Peso_Neto FROM Entregas WHERE Id = ?", *ConexionBD,
            ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(idEntrega)});
    PesosEntrega p;
    if (rs.Eof()) return p;
    const auto kilos = [&rs](int i) {
        const vb::Variant v = rs.Fields(i).Value();
        return vb::IsNumeric(v) ? vb::CDbl(v) : 0.0;
    };
    p.Existe = true;
    p.Bruto = kilos(0);
    p.NetoPesado = p.Bruto > 0 ? p.Bruto - kilos(1) - kilos(2) : kilos(3);
    p.Asiento = oEntregas->LeerAsiento(idEntrega);
    return p;
}

// A delivery the books hold keeps the net they hold: a file whose growers add up to other kilos is
// refused, with no question, saying where it is held and what the clerk can do, one step a line. While
// nothing of it has gone to the authority the books can be undone and made again; once a daily file
// carried it, the authority is asked first for a file that keeps them. Empty when it may load.
std::vector<std::string> NegativaAsentada(double suma, const PesosEntrega& p, const std::string& entrega) {
    const vexadat::AsientoEntrega& a = p.Asiento;
    if (!a.Asentada() || suma == a.PesoNeto) return {};
    std::vector<std::string> lineas{
        "   La entrega " + entrega + " " + a.Donde() + ": sus " + Kilos(a.PesoNeto) +
        " kilos netos ya constan en los libros y sus cultivadores del fichero suman " + Kilos(suma) +
        " kilos. No se almacenará."};
    if (a.CierreEnviado) {
        lineas.push_back(
            "   Su día ya se envió a la Orvania en el fichero diario: pida a la Orvania un fichero "
            "cuyos cultivadores sumen " +
            Kilos(a.PesoNeto) + " kilos, los de la entrega en los libros.");
        lineas.push_back("   Si no, para dejarla en " + Kilos(suma) + " kilos:");
    } else {
        lineas.push_back("   Para dejarla en " + Kilos(suma) + " kilos:");
    }
    for (const std::string& paso : a.Camino({{vexadat::ActoSalida::Tipo::ImportarDeNuevo}}).Lineas())
        lineas.push_back("      " + paso);
    return lineas;
}

// What the file's growers say of the delivery as a whole: a grower named twice, or more kilos than
// came in on the scale, refuse it. Empty when neither.
std::string NegativaDelFichero(const std::vector<LineaCultivador>& lineas, double suma, const PesosEntrega& p,
                               const std::string& entrega) {
    for (std::size_t i = 0; i < lineas.size(); ++i)
        for (std::size_t j = i + 1; j < lineas.size(); ++j) {
            const std::string cif = CifNifGuardado(Sin(lineas[i].Campos.at("cultivador")), false);
            if (cif == CifNifGuardado(Sin(lineas[j].Campos.at("cultivador")), false))
                return "El fichero nombra dos veces al cultivador " + cif + " de la entrega " + entrega +
                       " (líneas " + std::to_string(lineas[i].Numero) + " y " +
                       std::to_string(lineas[j].Numero) + ", con " +
                       Kilos(EnteroCampo(lineas[i].Campos, "pesoNeto")) + " y " +
                       Kilos(EnteroCampo(lineas[j].Campos, "pesoNeto")) + " kilos): no se almacenará.";
        }
    if (p.Bruto > 0 && suma > p.Bruto)
        return "Los cultivadores del fichero suman " + Kilos(suma) +
               " kilos, más que el peso bruto de la entrega " + entrega + " (" + Kilos(p.Bruto) +
               " kilos): no se almacenará.";
    return {};
}

std::string TextoNetoDistinto(double suma, const PesosEntrega& p, const std::string& entrega) {
    return "La entrega " + entrega + " pesó " + Kilos(p.NetoPesado) +
           " kilos netos y sus cultivadores del fichero suman " + Kilos(suma) + " kilos.";
}

// Asked with no transaction open: the delivery's net weight becomes what its new growers add up to.
bool AceptarNetoDistinto(double suma, const PesosEntrega& p, const std::string& entrega) {
    const std::string pregunta = TextoNetoDistinto(suma, p, entrega) +
                                 "\n\r¿Desea sustituir sus cultivadores y dejar su peso neto en " +
                                 Kilos(suma) + " kilos?";
    return ventanas::UI().MsgBox(pregunta, ventanas::vbYesNo | ventanas::vbQuestion |
                                               ventanas::vbDefaultButton2) == ventanas::vbYes;
}

}  // namespace

NombreFicheroEntrega ComprobarNombreFicheroEntrega(const std::string& nombre) {
    NombreFicheroEntrega p{vb::Mid(nombre, 1, 1), vb::Mid(nombre, 2, 2), vb::Mid(nombre, 4, 6),
                           vb::Mid(nombre, 11, 1), vb::Mid(nombre, 12, 2)};
    const char* fuente = "ComprobarNombreFicheroEntrega";
    EscribirEstadoProceso(" Se comprueba el nombre del fichero ... ", true);
    if (p.LetraExtension != "E" || p.PrimeraLetra != "X")
        ErrorEnLinea("   Error en el comienzo del nombre o de la extension.", ErrorNombrePaquete, fuente);
    if (p.TipoPaquete != "25")
        ErrorEnLinea("   Error, no corresponde con un tipo válido para la importación.", ErrorNombrePaquete,
                     fuente);
    if (p.CodigoFactoria != ValorConfiguracion("Codigo_Factoria"))
        ErrorEnLinea("   Error, el paquete no pertenece a esta factoría.", ErrorFactoriaPaquete, fuente);
    EscribirEstadoProceso("          ... CORRECTO", true);
    return p;
}

bool CargarCultivadoresEntrega(const NombreFicheroEntrega& nombre, FicheroImportacion& lector) {
    EscribirEstadoProceso("", true);
    EscribirEstadoProceso(" Se comienza a introducir la información en la BD.", true);
    AvanzarBarraProgreso(74);
    const std::string centro = vb::Left(nombre.Entrega, 2), numero = "00" + vb::Right(nombre.Entrega, 4);
    const std::string mostrada = nombre.CodigoFactoria + nombre.Entrega;
    const auto noAlmacenada = [&] {
        // Growers for a delivery the gin does not hold: nothing loaded, and the import says so.
        const std::string texto = "La Entrega " + mostrada + " no está almacenada en la base de datos";
        AvisarTrasImportacion(texto);
        EscribirEstadoProceso(texto, false);
        ErroresPaquete = 1;
        Resumen();
        return false;
    };
    if (!oEntregas->LeerFila("Numero_Entrega = " + ado::SqlTexto(std::string_view(numero)) +
                             " AND Codigo_Centro_Recepcion = " + ado::SqlTexto(std::string_view(centro))))
        return noAlmacenada();
    const double idEntrega = oEntregas->Id();
    const auto fallo = [] {
        AvanzarBarraProgreso(1);
        ErroresPaquete = 1;
        Resumen();
        return false;
    };

    // NUL bytes or binary text after the last grower (what a copy or a mail program leaves) are no
    // grower line: set aside and told, as in every other package. A grower line begins with its campaign.
    const std::size_t total = lector.TotalLineas();
    const std::size_t apartadas = lector.ApartarRestoFinal([](const std::string& l) {
        const auto primero = l.empty() ? '\0' : static_cast<unsigned char>(l[0]);
        return primero >= 0x20 && primero != 0x7F;
    });
    // Every line is read and its form checked before anything is stored or asked.
    std::vector<LineaCultivador> lineas;
    while (lector.QuedanLineas()) {
        const std::string linea = lector.LeerLinea();
        AvanzarBarraProgreso(1);
        // An empty line among the growers is a fault of the file, as in every other package: the
        // empty lines after the last grower are no lines of it.
        LineaCultivador leida;
        if (!ComprobarLinea(linea, lector.NumeroLinea(), leida)) return fallo();
        lineas.push_back(std::move(leida));
    }
    if (apartadas > 0) lector.EscribirApartadas(apartadas, total);
    // A file without a grower line would leave the delivery without growers: it is refused.
    if (lineas.empty()) {
        EscribirEstadoProceso("   El fichero no contiene cultivadores de la entrega " + nombre.Entrega + ".",
                              false);
        return fallo();
    }
    double suma = 0;
    for (const auto& l : lineas) suma += EnteroCampo(l.Campos, "pesoNeto");

    // The file as a whole against the delivery's weights; a net other than the weighed one is the
    // user's to accept, asked with no transaction open and checked again under the write lock.
    PesosEntrega pesos = LeerPesos(idEntrega);
    std::optional<double> netoAceptado;  // the weighed net the user accepted to replace
    for (;;) {
        if (!pesos.Existe) return noAlmacenada();
        if (const std::string negativa = NegativaDelFichero(lineas, suma, pesos, mostrada);
            !negativa.empty()) {
            EscribirEstadoProceso("   " + negativa, false);
            return fallo();
        }
        if (const auto asentada = NegativaAsentada(suma, pesos, mostrada); !asentada.empty()) {
            for (const std::string& l : asentada) EscribirEstadoProceso(l, false);
            return fallo();
        }
        // The net of a delivery the books hold stays as they hold it: nothing to ask.
        if (!pesos.Asiento.Asentada() && suma != pesos.NetoPesado && netoAceptado != pesos.NetoPesado) {
            if (!AceptarNetoDistinto(suma, pesos, mostrada)) {
                EscribirEstadoProceso("   " + TextoNetoDistinto(suma, pesos, mostrada), false);
                EscribirPaqueteNoCargado();
                return false;
            }
            netoAceptado = pesos.NetoPesado;
        }
        ado::Transaccion sustitucion(*ConexionBD);
        const PesosEntrega ahora = LeerPesos(idEntrega);
        if (!(ahora == pesos)) {
            // Another workstation changed the delivery, put it on a book sheet, closed its day or undid
            // them since it was read: decided on again.
            sustitucion.Deshacer();
            const bool recogida = ahora.Asiento.Asentada() && !pesos.Asiento.Asentada();
            const bool sacada = !ahora.Asiento.Asentada() && pesos.Asiento.Asentada();
            EscribirEstadoProceso(
                recogida ? " Otro puesto ha recogido entretanto la entrega " + mostrada + " en los libros."
                : sacada ? " Otro puesto ha sacado entretanto la entrega " + mostrada + " de los libros."
                         : " Otro puesto ha cambiado entretanto los pesos de la entrega " + mostrada + ".",
                true);
            pesos = ahora;
            continue;
        }
        // The old growers go only when every new one is stored.
        vexadat::detalle::BorrarCultivadoresDeEntrega(ConexionBD.get(), vb::Variant(idEntrega), false);
        std::vector<CultivadorGuardado> guardados;
        for (const auto& l : lineas)
            if (!CargarLineaCultivador(l, idEntrega, guardados)) {
                sustitucion.Deshacer();
                return fallo();
            }
        CartasSinSolicitud(idEntrega, guardados);
        ConexionBD->Execute("UPDATE Entregas SET Entrega_Multiple = ?, Peso_Neto = ? WHERE Id = ?",
                            {vb::Variant(lineas.size() >= 2), vb::Variant(suma), vb::Variant(idEntrega)});
        ActualizarPaqueteEntrega(nombre);
        sustitucion.Confirmar();
        if (netoAceptado)
            EscribirEstadoProceso("   " + TextoNetoDistinto(suma, pesos, mostrada) +
                                      " Su peso neto queda en " + Kilos(suma) +
                                      " kilos, como ha aceptado el usuario.",
                                  true);
        break;
    }
    if (apartadas > 0) ErroresPaquete = 1;
    // The steps of the lines do not add up to the file's size: the bar ends full all the same.
    CompletarBarraProgreso();
    Resumen();
    return true;
}

void ActualizarPaqueteEntrega(const NombreFicheroEntrega& nombre) {
    if (nombre.Entrega == "000000") return;
    NombrePaquete p;
    p.TipoPaquete = nombre.TipoPaquete;
    p.NumeroPaquete = nombre.Entrega;
    p.FechaEmision = vb::Variant(vb::DateValue(vb::Now()));
    ActualizarPaquete(p);
}

void ImportarCultivadoresEntrega(const std::string& carpeta, const std::string& nombre) {
    const NombreFicheroEntrega partes = ComprobarNombreFicheroEntrega(vb::UCase(nombre));
    FicheroImportacion fichero = AbrirFicheroImportacion(std::filesystem::path(carpeta) / nombre);
    CargarCultivadoresEntrega(partes, fichero);
}

}  // namespace vexa
