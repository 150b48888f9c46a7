#include "intercambio/basImportarTerceros.h"

#include <algorithm>
#include <vector>

#include "ado/Literales.h"
#include "datos/ReglasCampos.h"
#include "datos/Terceros.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basPaquetes.h"
#include "shell/Globales.h"
#include "shell/basCifNif.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"

namespace vexa {

namespace {

void LongitudObligada(const std::string& linea, std::size_t ancho, const char* fuente) {
    if (linea.size() != ancho)
        throw vb::ErrorVB(ErrorFicheroExiste, fuente, "Longitud de registro incorrecta.");
}

bool EsS(const std::string& c) {
    return c == "S";
}

// The party with this CIF/NIF, looked up in the form parties are saved in.
bool LeerTerceroPorCifNif(const std::string& cifNif) {
    return oTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(CifNifGuardado(cifNif, false))));
}

// ---- parties

// A CIF/NIF the national rules refuse: its record refused in the status window, and the clerk told once,
// after the import, of every one in the package with its line and field (never a box per code while the
// import holds the database).
void CifNifNoValido(LectorCampos& campos, const char* campo, const std::string& cifNif) {
    const std::string motivo = "\"" + cifNif + "\" no es un C.I.F./N.I.F. válido";
    campos.Rechazar(campo, motivo);
    JuntarEnAviso("Los registros de estos C.I.F./N.I.F., que no son válidos, no se han guardado:",
                  campos.Lugar(campo) + ": " + motivo + ".");
}

// The SC field a column of the party is read from.
const char* CampoDeColumna(std::string_view columna) {
    return columna == "Codigo_Postal"      ? "codigoPostal"
           : columna == "Codigo_Provincia" ? "provincia"
                                           : "municipio";
}

// `cifNifMalo` tells whether the CIF/NIF was among the fields refused.
bool ValidarRegistroSC(const CamposLeidos& r, const BloqueTercero& t, long linea, bool& cifNifMalo) {
    bool valido = true;
    if (r.at("codigo") != "SC") {
        EscribirEstadoProceso("Se esperaba un registro tipo SC y se encontró " + r.at("codigo"), false);
        valido = false;
    }
    LectorCampos campos(r, "SC", linea, r.at("codigo") + " " + r.at("numero"));
    campos.Numero("numero");
    if (EnBlanco(t.Apellido1)) campos.Rechazar("tercero", "no trae su primer apellido o razón social");
    // A person's NIF is its digits and letter; a company's CIF its letter and digits.
    cifNifMalo = t.SinDigitos() || (t.EsPersona() ? !ValidarCifNif(t.Digitos + t.Control, false)
                                                  : !ValidarCifNif(t.Letra + t.Digitos, false));
    if (cifNifMalo) CifNifNoValido(campos, "tercero", vb::Trim(t.Nif()));
    // Each flag is a box the party window ticks or not; a place is asked the party's own rule.
    for (const char* marca : {"personal", "controlador", "cultivador", "transportista", "extranjero"})
        campos.Letra(marca, "SN");
    if (const auto fallo = vexadat::Terceros::LugarNoValido(
            *ConexionBD, r.at("codigoPostal"), r.at("provincia"), r.at("municipio"), EsS(r.at("extranjero"))))
        campos.Rechazar(CampoDeColumna(fallo->columna), fallo->mensaje);
    return valido && campos.Valido();
}

bool GuardarRegistroSC(const CamposLeidos& r, const BloqueTercero& t) {
    const std::string cifNif = t.CifNif();
    if (LeerTerceroPorCifNif(cifNif)) {
        EscribirEstadoProceso(
            "          ... EL TERCERO CON CIF/NIF : " + cifNif + " YA SE ENCUENTRA ALMACENADO EN EL SISTEMA",
            false);
        ++RegistrosYaEnSistema;
        return false;
    }
    auto& p = *oTerceros;
    p.LimpiarCampos();
    p.CifNif(cifNif);
    p.PrimerApellidoRazonSocial(vb::Trim(t.Apellido1));
    if (t.EsPersona()) {
        p.SegundoApellido(vb::Trim(t.Apellido2));
        p.Nombre(vb::Trim(t.Nombre));
    }
    p.Direccion(vb::Trim(r.at("direccion")));
    p.CodigoPostal(TextoCampo(r, "codigoPostal"));
    p.CodigoProvincia(TextoCampo(r, "provincia"));
    p.CodigoIneMunicipio(TextoCampo(r, "municipio"));
    p.EsPersonalDesmotadora(EsS(r.at("personal")));
    p.EsControlador(EsS(r.at("controlador")));
    const bool cultivador = EsS(r.at("cultivador"));
    p.EsCultivador(cultivador);
    p.EsTransportista(EsS(r.at("transportista")));
    p.Extranjero(EsS(r.at("extranjero")));
    std::string solicitud;
    if (oSolTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(cifNif))))
        solicitud = vb::Texto(ValorSeguro([] { return oSolTerceros->NumeroSolicitudPagoUnico(); }));
    p.NumeroSolicitudPagoUnico(solicitud);
    // Only a grower has a community, as the party window stores it.
    p.CodigoComunidadAutonoma(cultivador ? "01" : "");
    p.Añadir(false);
    EscribirEstadoProceso("          ... CORRECTO.", true);
    return true;
}

// ---- contracts

std::string Codigo(const CamposLeidos& r) {
    return r.at("codigo") + " " + r.at("numero");
}

bool ValidarRegistroCT(const CamposLeidos& r, long linea, bool& cifNifMalo) {
    bool valido = true;
    if (r.at("codigo") != "CT") {
        EscribirEstadoProceso("Se esperaba un registro tipo CT y se encontró " + r.at("codigo"), false);
        valido = false;
    }
    LectorCampos campos(r, "CT", linea, Codigo(r));
    campos.Numero("numero");
    cifNifMalo = !ValidarCifNif(r.at("cifNif"), false);
    if (cifNifMalo) CifNifNoValido(campos, "cifNif", vb::Trim(r.at("cifNif")));
    // The number the contracts window takes, by the contract record's rule.
    // A control byte in it is the stored-text rule's to name, with its position.
    const std::string factoria = ValorConfiguracion("Codigo_Factoria");
    const std::string numero = TextoCampo(r, "contrato");
    const bool control = std::any_of(numero.begin(), numero.end(), [](unsigned char c) { return c < 0x20; });
    if (!control && !vexadat::NumeroContratoValido(numero, factoria))
        campos.Rechazar("contrato",
                        "\"" + r.at("contrato") + "\". " + vexadat::TextoNumeroContratoNoValido(factoria));
    campos.Fecha("fecha");
    campos.Numero("kilos");
    // Whether it has addenda and how many, as the package writer puts them.
    campos.Letra("conAdendas", "01");
    campos.Numero("adendas");
    return valido && campos.Valido();
}

// `contrato` is the CT record the addendum follows, and `anteriores` its addenda read before it.
bool ValidarRegistroAC(const CamposLeidos& a, long linea, const std::string& registro,
                       const CamposLeidos& contrato, const std::vector<CamposLeidos>& anteriores) {
    bool valido = true;
    if (a.at("codigo") != "AC") {
        EscribirEstadoProceso("Se esperaba un registro tipo AC y se encontró " + a.at("codigo"), false);
        valido = false;
    }
    // The addendum number and index are stored and compared as numbers.
    LectorCampos campos(a, "AC", linea, registro, "      ");
    for (const char* campo : {"numero", "indice", "adenda", "kilos"}) campos.Numero(campo);
    campos.Fecha("fecha");
    if (!campos.Valido()) return false;
    // Its day and number, as the addenda window asks them of the addendum record.
    if (!vexadat::FechaAdendaAdmitida(FechaCampo(a.at("fecha")), FechaCampo(contrato.at("fecha"))))
        campos.Rechazar("fecha", vexadat::TextoAdendaAnteriorAlContrato(
                                     TextoFechaCampo(a.at("fecha")), TextoFechaCampo(contrato.at("fecha"))));
    const std::int32_t numero = EnteroCampo(a, "adenda");
    for (const auto& otra : anteriores)
        if (EnteroCampo(otra, "adenda") == numero) {
            campos.Rechazar("adenda", vb::RTrim(vexadat::TextoAdendaRepetida(
                                          std::to_string(numero), TextoCampo(contrato, "contrato"))));
            break;
        }
    return valido && campos.Valido();
}

// The count field of a CT record holds one digit, the first of the number of addenda: a contract
// with ten or more is written with the first digit of its count, and its AC lines tell the rest.
bool CuentaDeAdendas(int cuenta, std::size_t leidas) {
    const std::string n = std::to_string(leidas);
    return leidas < 10 ? static_cast<int>(leidas) == cuenta : n.substr(0, 1) == std::to_string(cuenta);
}

// Reads every AC line after the contract, however many there are.
bool LeerRegistrosAC(int cuenta, const CamposLeidos& contrato, FicheroImportacion& lector,
                     std::vector<CamposLeidos>& adendas) {
    const std::string& numero = contrato.at("numero");
    bool bien = true;
    LeerDetalle(lector, "AC", [&](const std::string& linea) {
        const CamposLeidos a = LeerCampos("AC", linea);
        const std::string indice = a.at("indice");
        const std::string registro = "AC " + indice + " del CT " + numero;
        if (linea.size() != 32) {
            // Where and why first (bytes stuck to the last line included), then the package's own line.
            EscribirEstadoProceso("      " + LugarEnFichero(lector.NumeroLinea(), registro) + ": " +
                                      LongitudRegistroIncorrecta("AC", linea.size(), 32),
                                  false);
            EscribirEstadoProceso("  El tamaño del registro AC no es correcto", false);
            bien = false;
        }
        if (ValidarRegistroAC(a, lector.NumeroLinea(), registro, contrato, adendas) &&
            vb::Val(indice) > static_cast<double>(adendas.size())) {
            adendas.push_back(a);
        } else {
            EscribirEstadoProceso(
                "      No se pudo procesar registro " + a.at("codigo") + " " + indice + " del AC " + indice,
                false);
            bien = false;
        }
        AvanzarBarraProgreso(34);
    });
    if (!CuentaDeAdendas(cuenta, adendas.size())) {
        EscribirEstadoProceso(
            "        El número de adendas no coincide con el aparecido en registro de cabecera.", false);
        bien = false;
    }
    return bien;
}

bool GuardarRegistroCT(const CamposLeidos& r, double& idContrato) {
    const std::string cifNif = vb::Trim(r.at("cifNif"));
    const std::string contrato = TextoCampo(r, "contrato");
    const std::string guardado = CifNifGuardado(cifNif, false);
    bool rechazado = true;
    if (oContratosTerceros->LeerFila("CifNif = " + ado::SqlTexto(std::string_view(guardado)) +
                                     " AND Contrato = " + ado::SqlTexto(std::string_view(contrato)))) {
        EscribirEstadoProceso("EL TERCERO CON CIF/NIF : " + cifNif + " y Número de Contrato : " + contrato +
                                  "  YA SE ENCUENTRA EN EL SISTEMA",
                              false);
        ++RegistrosYaEnSistema;
    } else if (oContratosTerceros->LeerFila("Contrato = " + ado::SqlTexto(std::string_view(contrato)))) {
        // Somebody, whoever it is, already holds this contract number.
        EscribirEstadoProceso(
            "El Contrato número : " + contrato + "  YA SE ENCUENTRA ALMACENADO EN EL SISTEMA", false);
    } else if (!LeerTerceroPorCifNif(cifNif)) {
        EscribirEstadoProceso("   " + LugarEnFichero(LineaEnCarga(), Codigo(r), "CT", "cifNif") +
                                  ": el tercero con C.I.F./N.I.F. " + cifNif +
                                  " no está dado de alta en el sistema: importe antes el paquete de terceros "
                                  "que lo trae, o déle de alta en Terceros, e importe de nuevo este paquete.",
                              false);
        EscribirEstadoProceso(
            "          ... EL TERCERO CON CIF/NIF : " + cifNif + " NO SE ENCUENTRA ALMACENADO EN EL SISTEMA.",
            false);
        EscribirEstadoProceso(
            "NO SE GUARDARÁ INFORMACIÓN DE CONTRATOS ASOCIADOS HASTA NO SER DADO DE ALTA EN VEXA.", false);
    } else {
        rechazado = false;
    }
    if (rechazado) return false;
    auto& c = *oContratosTerceros;
    c.LimpiarCampos();
    c.CifNif(guardado);
    c.Contrato(contrato);
    c.Fecha_Contrato(FechaCampo(r.at("fecha")));
    c.KilosContratados(EnteroCampo(r, "kilos"));
    c.Adenda(r.at("conAdendas") != "0");
    c.Añadir(false);
    idContrato = c.Id();
    EscribirEstadoProceso("          ... CORRECTO.", true);
    return true;
}

void GuardarRegistrosAC(const std::vector<CamposLeidos>& adendas, double idContrato) {
    auto& a = *oAdendasContratos;
    for (const auto& r : adendas) {
        a.LimpiarCampos();
        a.IdContrato(idContrato);
        a.Numero_Adenda(EnteroCampo(r, "adenda"));
        a.Fecha_Adenda(FechaCampo(r.at("fecha")));
        a.Kilos_Adenda(EnteroCampo(r, "kilos"));
        a.Añadir(false);
    }
}

}  // namespace

bool CargarRegistroSC(const std::string& linea, FicheroImportacion& fichero) {
    LongitudObligada(linea, 328, "CargarRegistroSC");
    const CamposLeidos r = LeerCampos("SC", linea);
    const BloqueTercero t(r.at("tercero"));
    EscribirEstadoProceso("   Se procesa registro " + Codigo(r) + " ... ", true);
    bool guardado = false;
    bool cifNifMalo = false;
    if (ValidarRegistroSC(r, t, fichero.NumeroLinea(), cifNifMalo)) {
        guardado = GuardarRegistroSC(r, t);
    } else {
        // The CIF/NIF is blamed only when it is what failed: the other fields said their own reason.
        EscribirEstadoProceso("   No se pudo procesar registro " + Codigo(r) +
                                  (cifNifMalo ? " El cif/nif : " + t.Letra + " " + t.Digitos + " " +
                                                    t.Control + " no es correcto. "
                                              : std::string()),
                              false);
    }
    AvanzarBarraProgreso(328);
    return guardado;
}

// The contract and its addenda are stored together: a refusal leaves neither (the import keeps every
// record apart from the others).
bool CargarRegistroCT(const std::string& linea, FicheroImportacion& fichero) {
    LongitudObligada(linea, 45, "CargarRegistroCT");
    const CamposLeidos r = LeerCampos("CT", linea);
    EscribirEstadoProceso("   Se procesa registro " + Codigo(r) + " ... ", true);
    std::vector<CamposLeidos> adendas;
    bool guardado = false;
    bool cifNifMalo = false;
    if (!ValidarRegistroCT(r, fichero.NumeroLinea(), cifNifMalo)) {
        EscribirEstadoProceso(
            "   No se pudo procesar registro " + Codigo(r) +
                (cifNifMalo ? " El cif/nif : " + r.at("cifNif") + "  no es correcto. " : std::string()),
            false);
        // The addenda of a refused contract go with it, so the next contract is read as such.
        SaltarDetalle(fichero, "AC");
    } else {
        const std::string digito = r.at("adendas");
        const int cuenta = EsNumeroValido(digito, true) ? static_cast<int>(vb::Val(digito)) : 0;
        if (!LeerRegistrosAC(cuenta, r, fichero, adendas)) {
            EscribirEstadoProceso("   No se pudo guardar en BD el registro " + Codigo(r) + ". ", false);
        } else {
            double idContrato = 0;
            guardado = GuardarRegistroCT(r, idContrato);
            if (guardado) GuardarRegistrosAC(adendas, idContrato);
            EscribirEstadoProceso(guardado ? "          ... CORRECTO" : "          ... INCORRECTO", true);
        }
    }
    AvanzarBarraProgreso(47);
    return guardado;
}

}  // namespace vexa
