#include "intercambio/basImportarTerceros.h"

#include <vector>

#include "ado/Literales.h"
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

void LongitudObligada(const std::string& linea, long ancho, const char* fuente) {
    if (vb::Len(linea) != ancho)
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

bool ValidarRegistroSC(const RegistroLeido& r, const BloqueTercero& t) {
    bool valido = true;
    if (r["codigo"] != "SC") {
        EscribirEstadoProceso("Se esperaba un registro tipo SC y se encontró " + r["codigo"], false);
        valido = false;
    }
    if (!EsNumeroCampo(r["numero"])) valido = false;
    if (EnBlanco(t.Apellido1) || t.SinDigitos()) valido = false;
    // A person's NIF is its digits and letter; a company's CIF its letter and digits.
    if (t.EsPersona() ? !ValidarCifNif(t.Digitos + t.Control, true)
                      : !ValidarCifNif(t.Letra + t.Digitos, false))
        valido = false;
    return valido;
}

void GuardarRegistroSC(const RegistroLeido& r, const BloqueTercero& t) {
    const std::string cifNif = t.CifNif();
    if (LeerTerceroPorCifNif(cifNif)) {
        EscribirEstadoProceso(
            "          ... EL TERCERO CON CIF/NIF : " + cifNif + " YA SE ENCUENTRA ALMACENADO EN EL SISTEMA",
            false);
        ++ErroresPaquete;
        return;
    }
    auto& p = *oTerceros;
    p.LimpiarCampos();
    p.CifNif(cifNif);
    p.PrimerApellidoRazonSocial(vb::Trim(t.Apellido1));
    if (t.EsPersona()) {
        p.SegundoApellido(vb::Trim(t.Apellido2));
        p.Nombre(vb::Trim(t.Nombre));
    }
    p.Direccion(vb::Trim(r["direccion"]));
    p.CodigoPostal(r["codigoPostal"]);
    p.CodigoProvincia(r["provincia"]);
    p.CodigoIneMunicipio(r["municipio"]);
    p.EsPersonalDesmotadora(EsS(r["personal"]));
    p.EsControlador(EsS(r["controlador"]));
    p.EsCultivador(EsS(r["cultivador"]));
    p.EsTransportista(EsS(r["transportista"]));
    p.Extranjero(EsS(r["extranjero"]));
    std::string solicitud;
    if (oSolTerceros->LeerFila("Cif_Nif = " + ado::SqlTexto(std::string_view(cifNif))))
        solicitud = vb::Texto(ValorSeguro([] { return oSolTerceros->NumeroSolicitudPagoUnico(); }));
    p.NumeroSolicitudPagoUnico(solicitud);
    p.CodigoComunidadAutonoma("01");
    p.Añadir(false);
    EscribirEstadoProceso("          ... CORRECTO.", true);
}

// ---- contracts

std::string Codigo(const RegistroLeido& r) {
    return r["codigo"] + " " + r["numero"];
}

bool ValidarRegistroCT(const RegistroLeido& r) {
    bool valido = true;
    if (r["codigo"] != "CT") {
        EscribirEstadoProceso("Se esperaba un registro tipo CT y se encontró " + r["codigo"], false);
        valido = false;
    }
    if (!EsNumeroCampo(r["numero"])) valido = false;
    if (!ValidarCifNif(r["cifNif"], true)) valido = false;
    const std::string factoria = ValorConfiguracion("Codigo_Factoria");
    const std::string prefijo = vb::Left(r["contrato"], 2);
    if (prefijo != factoria) {
        EscribirEstadoProceso("El número de contrato es incorrecto. Empieza por " + prefijo +
                                  " y no por el código de la desmotadora : " + factoria + ".",
                              false);
        valido = false;
    }
    if (!FechaCampo(r["fecha"])) {
        EscribirEstadoProceso("El formato de la fecha del contrato no es correcto.", false);
        valido = false;
    }
    if (!EsNumeroCampo(r["kilos"])) valido = false;
    return valido;
}

bool ValidarRegistroAC(const RegistroLeido& a) {
    bool valido = true;
    if (a["codigo"] != "AC") {
        EscribirEstadoProceso("Se esperaba un registro tipo AC y se encontró " + a["codigo"], false);
        valido = false;
    }
    if (!EsNumeroCampo(a["numero"])) valido = false;
    if (!FechaCampo(a["fecha"])) {
        EscribirEstadoProceso("El formato de la fecha de la adenda no es correcto.", false);
        valido = false;
    }
    // The addendum number and index are stored and compared as numbers.
    if (!EsNumeroCampo(a["kilos"]) || !EsNumeroValido(vb::Trim(a["adenda"]), true) ||
        !EsNumeroValido(vb::Trim(a["indice"]), true))
        valido = false;
    return valido;
}

// The count field of a CT record holds one digit, the first of the number of addenda: a contract
// with ten or more is written with the first digit of its count, and its AC lines tell the rest.
bool CuentaDeAdendas(int cuenta, std::size_t leidas) {
    const std::string n = std::to_string(leidas);
    return leidas < 10 ? static_cast<int>(leidas) == cuenta : n.substr(0, 1) == std::to_string(cuenta);
}

// Reads every AC line after the contract, however many there are.
bool LeerRegistrosAC(int cuenta, LectorPaquete& lector, std::vector<RegistroLeido>& adendas) {
    bool bien = true;
    while (lector.QuedanLineas()) {
        const std::string linea = lector.LeerLinea();
        if (vb::Left(linea, 2) != "AC") {
            lector.DevolverLinea();
            break;
        }
        if (vb::Len(linea) != 32) {
            EscribirEstadoProceso("  El tamaño del registro AC no es correcto", false);
            bien = false;
        }
        RegistroLeido a("AC", linea);
        const std::string indice = a["indice"];
        if (ValidarRegistroAC(a) && vb::Val(indice) > static_cast<double>(adendas.size())) {
            adendas.push_back(a);
        } else {
            EscribirEstadoProceso(
                "      No se pudo procesar registro " + a["codigo"] + " " + indice + " del AC " + indice,
                false);
            bien = false;
        }
        AvanzarBarraProgreso(34);
    }
    if (!CuentaDeAdendas(cuenta, adendas.size())) {
        EscribirEstadoProceso(
            "        El número de adendas no coincide con el aparecido en registro de cabecera.", false);
        bien = false;
    }
    if (!bien) ++ErroresPaquete;
    return bien;
}

bool GuardarRegistroCT(const RegistroLeido& r, double& idContrato) {
    const std::string cifNif = vb::Trim(r["cifNif"]);
    const std::string contrato = r["contrato"];
    const std::string guardado = CifNifGuardado(cifNif, false);
    bool rechazado = true;
    if (oContratosTerceros->LeerFila(
            "CifNif = " + ado::SqlTexto(std::string_view(guardado)) +
            " AND Contrato = " + ado::SqlTexto(std::string_view(vb::Trim(contrato))))) {
        EscribirEstadoProceso("EL TERCERO CON CIF/NIF : " + cifNif + " y Número de Contrato : " + contrato +
                                  "  YA SE ENCUENTRA EN EL SISTEMA",
                              false);
    } else if (oContratosTerceros->LeerFila("Contrato = " + ado::SqlTexto(std::string_view(contrato)))) {
        // Somebody, whoever it is, already holds this contract number.
        EscribirEstadoProceso(
            "El Contrato número : " + contrato + "  YA SE ENCUENTRA ALMACENADO EN EL SISTEMA", false);
    } else if (!LeerTerceroPorCifNif(cifNif)) {
        EscribirEstadoProceso(
            "          ... EL TERCERO CON CIF/NIF : " + cifNif + " NO SE ENCUENTRA ALMACENADO EN EL SISTEMA.",
            false);
        EscribirEstadoProceso(
            "NO SE GUARDARÁ INFORMACIÓN DE CONTRATOS ASOCIADOS HASTA NO SER DADO DE ALTA EN VEXA.", false);
    } else {
        rechazado = false;
    }
    if (rechazado) {
        ++ErroresPaquete;
        return false;
    }
    auto& c = *oContratosTerceros;
    c.LimpiarCampos();
    c.CifNif(guardado);
    c.Contrato(contrato);
    c.Fecha_Contrato(*FechaCampo(r["fecha"]));
    c.KilosContratados(NumeroCampo(r["kilos"]));
    c.Adenda(r["conAdendas"] != "0");
    c.Añadir(false);
    idContrato = c.Id();
    EscribirEstadoProceso("          ... CORRECTO.", true);
    return true;
}

void GuardarRegistrosAC(const std::vector<RegistroLeido>& adendas, double idContrato) {
    auto& a = *oAdendasContratos;
    for (const auto& r : adendas) {
        a.LimpiarCampos();
        a.IdContrato(idContrato);
        a.Numero_Adenda(static_cast<std::int32_t>(NumeroCampo(r["adenda"])));
        a.Fecha_Adenda(*FechaCampo(r["fecha"]));
        a.Kilos_Adenda(NumeroCampo(r["kilos"]));
        a.Añadir(false);
    }
}

}  // namespace

void CargarRegistroSC(const std::string& linea) {
    LongitudObligada(linea, 328, "CargarRegistroSC");
    const RegistroLeido r("SC", linea);
    const BloqueTercero t(r["tercero"]);
    EscribirEstadoProceso("   Se procesa registro " + Codigo(r) + " ... ", true);
    if (ValidarRegistroSC(r, t)) {
        GuardarRegistroSC(r, t);
    } else {
        EscribirEstadoProceso("   No se pudo procesar registro " + Codigo(r) + " El cif/nif : " + t.Letra +
                                  " " + t.Digitos + " " + t.Control + " no es correcto. ",
                              false);
        ++ErroresPaquete;
    }
    AvanzarBarraProgreso(328);
}

void CargarRegistroCT(const std::string& linea, LectorPaquete& lector) {
    LongitudObligada(linea, 45, "CargarRegistroCT");
    const RegistroLeido r("CT", linea);
    EscribirEstadoProceso("   Se procesa registro " + Codigo(r) + " ... ", true);
    std::vector<RegistroLeido> adendas;
    if (!ValidarRegistroCT(r)) {
        EscribirEstadoProceso("   No se pudo procesar registro " + Codigo(r) +
                                  " El cif/nif : " + r["cifNif"] + "  no es correcto. ",
                              false);
        ++ErroresPaquete;
        // The addenda of a refused contract go with it, so the next contract is read as such.
        SaltarDetalle(lector, "AC");
        AvanzarBarraProgreso(47);
        return;
    }
    const std::string digito = r["adendas"];
    const int cuenta = EsNumeroValido(digito, true) ? static_cast<int>(vb::Val(digito)) : 0;
    if (!LeerRegistrosAC(cuenta, lector, adendas)) {
        ++ErroresPaquete;
        EscribirEstadoProceso("   No se pudo guardar en BD el registro " + Codigo(r) + ". ", false);
        AvanzarBarraProgreso(47);
        return;
    }
    const long nivel = ConexionBD->BeginTrans();
    try {
        double idContrato = 0;
        if (GuardarRegistroCT(r, idContrato)) {
            GuardarRegistrosAC(adendas, idContrato);
            EscribirEstadoProceso("          ... CORRECTO", true);
            ConexionBD->CommitTrans();
        } else {
            EscribirEstadoProceso("          ... INCORRECTO", true);
            ConexionBD->RollbackTrans();
        }
    } catch (...) {
        // Whatever stops the contract leaves none of its rows behind.
        if (ConexionBD->NivelTransaccion() >= nivel) ConexionBD->RollbackTrans();
        throw;
    }
    AvanzarBarraProgreso(47);
}

}  // namespace vexa
