#include "datos/Terceros.h"

#include "datos/CifNif.h"
#include "datos/basFunciones.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"

namespace vexadat {

namespace {

// "Must be empty": a present entry with some text fires; an absent one never does.
bool TieneTexto(const vb::Variant& v) {
    return !v.esNull() && !vb::Texto(v).empty();
}

// A text column's value, none read as the empty text.
std::string TextoDe(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() ? std::string() : vb::Texto(v);
}

// A flag never set counts as foreign, as the rules always have.
bool ExtranjeroDe(const vb::Variant& v) {
    return v.esNull() || (!v.esEmpty() && vb::CBool(v));
}

}  // namespace

// A company, or a foreign party, has no second surname nor first name: stored as empty text, as the
// party window writes them, whichever path (window, package import) stores the row, so that listings
// and checks meet one form.
void Terceros::NombresVaciosComoTexto() {
    for (const char* columna : {"Segundo_Apellido", "Nombre"}) {
        const vb::Variant v = ObtenerValorCampo(columna);
        if (v.esNull() || v.esEmpty()) AsignarValorCampo(columna, vb::Variant(std::string()));
    }
}

// The other texts a path left without a value (an import's party, whose file brings no telephone, or
// an applicant with no number) are stored as the party window stores an empty box.
void Terceros::DatosVaciosComoTexto() {
    for (const char* columna : {"Codigo_Interno", "Codigo_Provincia", "Numero_Solicitud_Pago_Unico",
                                "Codigo_Ine_Municipio", "Numero_Comunidad_Autonoma", "Direccion",
                                "Codigo_Postal", "Telefono", "Fax", "Correo_Electronico"}) {
        const vb::Variant v = ObtenerValorCampo(columna);
        if (v.esNull() || v.esEmpty()) AsignarValorCampo(columna, vb::Variant(std::string()));
    }
}

bool Terceros::EsValido() {
    return Reglas(nullptr);
}

bool Terceros::EsValidoAlCambiar(ado::Recordset& fila) {
    return Reglas(&fila);
}

bool Terceros::Reglas(ado::Recordset* fila) {
    DatosVaciosComoTexto();
    // A flag never set counts as foreign, as the rules always have: only the name field is asked for.
    const vb::Variant marca = ObtenerValorCampo("Extranjero");
    const bool extranjero = marca.esNull() || vb::CBool(marca);

    // The code is checked and saved in its stored form (no blanks around it; a national code in
    // capitals with a DNI's number zero-filled), so one person is never on file twice.
    const vb::Variant codigo = ObtenerValorCampo("Cif_Nif");
    if (TieneTexto(codigo))
        AsignarValorCampo("Cif_Nif", vb::Variant(CifNifGuardado(vb::Texto(codigo), extranjero)));

    if (!TextoRequerido("Cif_Nif", "C.I.F./N.I.F")) return false;
    if (extranjero) {
        if (NombresCambian(fila, false, true) &&
            !TextoRequerido("Primer_Apellido_Razon_Social", "Razón Social"))
            return false;
        NombresVaciosComoTexto();
        return true;
    }

    // A missing code reaches the rule as empty text and is refused by it, rather than failing the save
    // with a conversion error.
    const std::string cifNif = vb::Texto(ObtenerValorCampo("Cif_Nif"));
    if (!CompruebaCIFNIF(cifNif, false, false)) return Falla("Error en tipo dato requerido: C.I.F./N.I.F.");

    const bool empresa = CompruebaEsEmpresaCIFNIF(cifNif);
    // A party an older build stored with other names (a person with one surname) keeps them through
    // changes that leave them, and the kind of party they go with, alone: correcting his CIF/NIF's text
    // asks the CIF/NIF's rules, never a name's.
    if (!NombresCambian(fila, empresa, false)) {
        if (empresa) NombresVaciosComoTexto();
        return true;
    }
    if (empresa) {
        if (!TextoRequerido("Primer_Apellido_Razon_Social", "Razón Social")) return false;
        if (TieneTexto(ObtenerValorCampo("Segundo_Apellido")))
            return Falla("No debe introducir Segundo Apellido asociado a C.I.F.");
        if (TieneTexto(ObtenerValorCampo("Nombre")))
            return Falla("No debe introducir Nombre asociado a C.I.F.");
        NombresVaciosComoTexto();
        return true;
    }
    return TextoRequerido("Primer_Apellido_Razon_Social", "Primer Apellido") &&
           TextoRequerido("Segundo_Apellido", "Segundo Apellido") && TextoRequerido("Nombre", "Nombre");
}

bool Terceros::NombresCambian(ado::Recordset* fila, bool empresa, bool extranjero) const {
    if (!fila) return true;
    const bool antesExtranjero = ExtranjeroDe((*fila)["Extranjero"]);
    if (antesExtranjero != extranjero) return true;
    if (!extranjero && CompruebaEsEmpresaCIFNIF(TextoDe((*fila)["Cif_Nif"])) != empresa) return true;
    for (const char* columna : {"Primer_Apellido_Razon_Social", "Segundo_Apellido", "Nombre"})
        if (vb::Trim(TextoDe((*fila)[columna])) != vb::Trim(TextoDe(ObtenerValorCampo(columna)))) return true;
    return false;
}

const std::vector<ColumnaDeTercero>& ColumnasQueNombranTerceros() {
    static const std::vector<ColumnaDeTercero> columnas = {
        {"Cultivadores_Entrega", "Id_Tercero_Cultivador", ""},
        {"Entregas", "Id_Tercero_Personal_Desmotadora", ":Personal Desmotadora implicado en Entrega."},
        {"Relacion_De_Entradas", "Id_Tercero_Desmotadora", ": Personal Desmotadora implicado en P.B.C."},
        {"Lotes", "Id_Tercero_Personal_Desmotadora", ": Personal Desmotadora implicado en Lote."},
        {"Hojas_Libro_Balas", "Id_Tercero_Personal_Desmotadora",
         ": Personal Desmotadora implicado en Envío Muestras."},
        {"Entregas", "Id_Tercero_Transportista", ":Transportista implicado en Entrega."},
        {"Entregas", "Id_Tercero_Controlador", ": Controlador implicado en Entrega."},
        {"Relacion_De_Entradas", "Id_Tercero_Controlador", ": Controlador implicado en P.B.C."},
        {"Cultivadores_Entrega", "Id_Tercero_Autorizado", ": Autorizado implicado en Entrega."},
        {"Entregas", "Id_Tercero_Cont_Calidad", ": Firmante Control de Calidad implicado en Entrega."},
        {"Cultivadores_Sin_Solicitud", "Id_Tercero", ": Cultivador sin solicitud implicado en Entrega."},
        {"Cultivadores_Sin_Solicitud", "Id_Firmante",
         ": Firmante de la declaración de Cultivador sin solicitud de una Entrega."},
        {"Libro_Contabilidad_Algodon", "Id_Personal_Desmotadora",
         ": Personal Desmotadora implicado en Hoja del Libro de Contabilidad de Existencias de Algodón Sin "
         "Desmotar."},
        {"Libro_Productos_Desmotacion", "Id_Personal_Desmotadora",
         ": Personal Desmotadora implicado en Hoja del Libro de Productos de la Desmotación."},
        {"Productos_Desmotacion", "Id_Tercero",
         ": Comprador o vendedor implicado en Apunte de Productos de la Desmotación."},
        {"Personal_Desmotadora", "Id_Tercero", ": Registrado con cargo en el Personal de la Desmotadora."},
        {"Autorizados", "Id_Tercero_Autorizado", ": Autorizado por otro Tercero.", true},
        {"Autorizados", "Id_Tercero_Autorizador", ": Tiene Terceros autorizados.", true},
    };
    return columnas;
}

std::optional<UsoDeTercero> Terceros::Uso(ado::Connection& c, double id, const std::string& cifNif,
                                          bool conVinculos) {
    for (const ColumnaDeTercero& col : ColumnasQueNombranTerceros()) {
        if (col.vinculoPropio && !conVinculos) continue;
        ado::Recordset rs;
        // Every column has an index: each look-up reads one entry, however large the campaign.
        rs.Open("SELECT TOP 1 Id FROM " + std::string(col.tabla) + " WHERE " + col.columna + " = ?", c,
                ado::adOpenForwardOnly, ado::adLockReadOnly, {vb::Variant(id)});
        if (rs.Eof()) continue;
        if (*col.uso == '\0')
            return UsoDeTercero{"Existen Documentos de Control asociados al Tercero " + cifNif + ".\r" +
                                    "No se procesará la baja solicitada.",
                                true};
        return UsoDeTercero{cifNif + col.uso, false};
    }
    return std::nullopt;
}

void Terceros::ComprobarBorrado(ado::Connection& c, ado::Recordset& fila) {
    const vb::Variant cifNif = fila["Cif_Nif"];
    if (const auto uso =
            Uso(c, vb::CDbl(fila["Id"]), cifNif.esNull() ? std::string() : vb::Texto(cifNif), true))
        throw vb::ErrorVB(ErrorFilaEnUso, "Borrar", uso->texto);
}

void Terceros::ComprobarDuplicado(ado::Connection& c) {
    const vb::Variant cifNif = ObtenerValorCampo("Cif_Nif");
    if (cifNif.esNull()) return;
    ado::Recordset rs;
    rs.Open("SELECT Id FROM Terceros WHERE Cif_Nif = ?", c, ado::adOpenStatic, ado::adLockReadOnly,
            {vb::Variant(vb::Texto(cifNif))});
    if (!rs.Eof()) throw vb::ErrorVB(ErrorFilaDuplicada, "Añadir", "El tercero ya existe.");
}

std::optional<Terceros::LugarRechazado> Terceros::LugarNoValido(ado::Connection& c, const std::string& postal,
                                                                const std::string& provincia,
                                                                const std::string& municipio,
                                                                bool extranjero) {
    const std::string cp = vb::Trim(postal), pr = vb::Trim(provincia), mu = vb::Trim(municipio);
    if (!cp.empty() && !extranjero &&
        (cp.size() != 5 || cp.find_first_not_of("0123456789") != std::string::npos))
        return LugarRechazado{"Codigo_Postal", "El campo «Código Postal» debe tener 5 dígitos."};
    if (!pr.empty()) {
        ado::Recordset rs;
        rs.Open("SELECT Codigo_Provincia FROM Provincias WHERE Codigo_Provincia = ?", c, ado::adOpenStatic,
                ado::adLockReadOnly, {vb::Variant(pr)});
        if (rs.Eof())
            return LugarRechazado{"Codigo_Provincia",
                                  "El campo «Provincia» debe ser uno de los elementos de su lista."};
    }
    if (std::string fuera = MunicipioFueraDeProvincia(c, pr, mu, "Municipio"); !fuera.empty())
        return LugarRechazado{"Codigo_Ine_Municipio", std::move(fuera)};
    return std::nullopt;
}

std::optional<Terceros::LugarRechazado> Terceros::LugarNoValido(ado::Connection& c) {
    const auto texto = [this](const char* columna) { return TextoDe(ObtenerValorCampo(columna)); };
    return LugarNoValido(c, texto("Codigo_Postal"), texto("Codigo_Provincia"), texto("Codigo_Ine_Municipio"),
                         ExtranjeroDe(ObtenerValorCampo("Extranjero")));
}

void Terceros::ComprobarLugar(ado::Connection& c, const char* fuente) {
    if (const auto fallo = LugarNoValido(c)) throw vb::ErrorVB(ErrorValidacion, fuente, fallo->mensaje);
}

void Terceros::ComprobarOtrasFilas(ado::Connection& c, bool nueva) {
    if (nueva) ComprobarLugar(c, "Añadir");
}

void Terceros::ComprobarCambio(ado::Connection& c, ado::Recordset& fila) {
    bool cambia = ExtranjeroDe(fila["Extranjero"]) != ExtranjeroDe(ObtenerValorCampo("Extranjero"));
    for (const char* columna : {"Codigo_Postal", "Codigo_Provincia", "Codigo_Ine_Municipio"})
        cambia = cambia || vb::Trim(TextoDe(fila[columna])) != vb::Trim(TextoDe(ObtenerValorCampo(columna)));
    if (cambia) ComprobarLugar(c, "Actualizar");
}

}  // namespace vexadat
