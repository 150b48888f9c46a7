/*
 * Turns the values of a package record into its fixed-width text line, and refuses what would not
 * go out as stored. A table built once gives each record code its width and its fields in order. A
 * line is formed by walking those fields: a stored text is checked first, then laid out at its
 * field's width, and the finished line is checked once more for length and characters. Party
 * fields load their row into oTerceros, and the party block is then read from whatever row is
 * loaded there, so loading must come first. A refusal is thrown as RegistroNoEscribible, which
 * carries the record, field and value.
 */
#include "intercambio/basRegistrosPaquete.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ado/Literales.h"
#include "datos/Terceros.h"
#include "shell/Globales.h"
#include "shell/basCifNif.h"
#include "shell/basRutinas.h"
#include "shell/basTraductores.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexa {

namespace {

using F = Forma;

// Every record begins with its code and the running number of its document.
#define PREFIJO               \
    {"codigo", 1, 2, F::T}, { \
        "numero", 3, 5, F::N  \
    }

// Each field gives its name, its position counted from 1, its width and its form; a fifth number
// is the width of the stored column where that is wider than the field. The fields of a record
// must follow one another without gaps up to its width, because the line is made by joining them:
// in EP, kilos2 starts at 272 and takes 6, which ends at 277. A field changed in width moves every
// position after it and the record's width.
const std::vector<DisenoRegistro>& Disenos() {
    // Built at the first call and never changed after, so references and views into it stay good
    // for the rest of the run.
    static const std::vector<DisenoRegistro> disenos = [] {
        std::vector<DisenoRegistro> d{
            {"IP",
             26,
             {{"codigo", 1, 2, F::T},
              {"tipo", 3, 2, F::T},
              {"paquete", 5, 5, F::T},
              {"campana", 10, 2, F::T},
              {"factoria", 12, 2, F::T},
              {"fecha", 14, 8, F::D8},
              {"documentos", 22, 5, F::N}}},
            {"SP", 7, {{"codigo", 1, 2, F::T}, {"codigoSeguridad", 3, 5, F::T}}},
            {"EC",
             874,
             {PREFIJO,
              {"transportista", 8, 110, F::Tercero},
              {"representante", 118, 110, F::Tercero},
              {"controlador", 228, 110, F::Tercero},
              {"centro", 338, 2, F::Z, 6},
              {"entrega", 340, 6, F::Z},
              {"tipoEntrega", 346, 1, F::Z},
              {"multiple", 347, 1, F::B},
              {"desmotadoraOrigen", 348, 2, F::Z},
              {"anulada", 350, 1, F::B},
              {"pesoBruto", 351, 6, F::N},
              {"taraVehiculo", 357, 6, F::N},
              {"taraSacos", 363, 6, F::N},
              {"pesoNeto", 369, 6, F::N},
              {"fecha", 375, 8, F::D8},
              {"hora", 383, 4, F::H4},
              {"matriculaTractora", 387, 9, F::T, 15},
              {"matriculaContenedor", 396, 9, F::T, 15},
              {"embalaje", 405, 1, F::T},
              {"humedad", 406, 5, F::N},
              {"impurezas", 411, 5, F::N},
              {"sanoCabal", 416, 1, F::B},
              {"plasticos", 417, 1, F::B},
              {"documentoCalidad", 418, 11, F::NB},
              {"controladorCalidad", 429, 110, F::Tercero},
              {"grado", 539, 10, F::T},
              {"color", 549, 10, F::T},
              {"hebra", 559, 10, F::T},
              {"rendimiento", 569, 10, F::T},
              {"otros", 579, 10, F::T},
              {"jaula", 589, 30, F::T},
              {"observaciones", 619, 250, F::T},
              {"cultivadores", 869, 3, F::N},
              {"procedencia", 872, 3, F::T, 10}}},
            {"EP",
             277,
             {PREFIJO,
              {"indice", 8, 3, F::N},
              {"cultivador", 11, 110, F::Tercero},
              {"solicitud", 121, 11, F::T},
              {"comunidad", 132, 2, F::T},
              {"autorizado", 134, 110, F::Tercero},
              {"pesoNeto", 244, 6, F::N},
              {"contrato1", 250, 8, F::T},
              {"kilos1", 258, 6, F::N},
              {"contrato2", 264, 8, F::N},
              {"kilos2", 272, 6, F::N}}},
            {"SC",
             328,
             {PREFIJO,
              {"tercero", 8, 110, F::Tercero},
              {"direccion", 118, 75, F::T, 100},
              {"codigoPostal", 193, 5, F::T},
              {"provincia", 198, 2, F::N},
              {"nombreProvincia", 200, 50, F::T, 100},
              {"municipio", 250, 3, F::N},
              {"nombreMunicipio", 253, 50, F::T, 100},
              {"personal", 303, 1, F::B},
              {"controlador", 304, 1, F::B},
              {"cultivador", 305, 1, F::B},
              {"transportista", 306, 1, F::B},
              {"extranjero", 307, 1, F::B},
              {"solicitud", 308, 11, F::T},
              {"reservado", 319, 10, F::Blanco}}},
            {"5C",
             254,
             {PREFIJO,
              {"centro", 8, 2, F::T, 6},
              {"relacion", 10, 4, F::T},
              {"fecha", 14, 8, F::D8},
              {"controlador", 22, 110, F::Tercero},
              {"firmante", 132, 110, F::Tercero},
              {"entregas", 242, 5, F::N},
              {"pesoTotal", 247, 8, F::N}}},
            {"5E",
             18,
             {PREFIJO, {"indice", 8, 3, F::N}, {"centro", 11, 2, F::T, 6}, {"entrega", 13, 6, F::N}}},
            {"JC",
             145,
             {PREFIJO,
              {"hoja", 8, 4, F::T},
              {"fecha", 12, 8, F::D8},
              {"signoExistencias", 20, 1, F::T},
              {"existencias", 21, 11, F::NB},
              {"firmante", 32, 110, F::Tercero},
              {"movimientos", 142, 4, F::N}}},
            {"JF",
             115,
             {PREFIJO,
              {"indice", 8, 4, F::N},
              {"fecha", 12, 8, F::D8},
              {"entradaSalida", 20, 1, F::Z},
              {"concepto", 21, 75, F::T, 100},
              {"signoCantidad", 96, 1, F::T},
              {"cantidad", 97, 11, F::N},
              {"referencia", 108, 8, F::T}}},
            {"9C",
             143,
             {PREFIJO,
              {"tren", 8, 1, F::Z},
              {"hoja", 9, 4, F::T},
              {"fecha", 13, 8, F::D8},
              {"firmante", 21, 110, F::Tercero},
              {"balas", 131, 5, F::Z},
              {"peso", 136, 8, F::Z}}},
            {"9B",
             31,
             {PREFIJO,
              {"indice", 8, 3, F::N},
              {"tren", 11, 1, F::Z},
              {"bala", 12, 5, F::Z},
              {"pesoNeto", 17, 3, F::N},
              {"humedad", 20, 3, F::N},
              {"turno", 23, 1, F::T},
              {"fecha", 24, 8, F::D8}}},
            {"KC",
             158,
             {PREFIJO,
              {"hoja", 8, 4, F::T},
              {"fecha", 12, 8, F::D8},
              {"producto", 20, 1, F::Z},
              {"signoExistencias", 21, 1, F::T},
              {"existencias", 22, 11, F::N},
              {"signoExistenciasBalas", 33, 1, F::T},
              {"existenciasBalas", 34, 11, F::N},
              {"firmante", 45, 110, F::Tercero},
              {"entradas", 155, 4, F::N}}},
            {"KF",
             266,
             {PREFIJO,
              {"indice", 8, 4, F::N},
              {"fecha", 12, 8, F::D8},
              {"albaran", 20, 15, F::T},
              {"operacion", 35, 1, F::Z},
              {"concepto", 36, 80, F::T},
              {"produccion", 116, 1, F::T},
              {"signoCantidad", 117, 1, F::T},
              {"cantidad", 118, 11, F::N},
              {"signoCantidadOrigen", 129, 1, F::T},
              {"cantidadOrigen", 130, 11, F::N},
              {"tercero", 141, 110, F::Tercero},
              {"signoBalas", 251, 1, F::T},
              {"balas", 252, 11, F::N},
              {"lineasBalas", 263, 4, F::N}}},
            {"KB",
             37,
             {PREFIJO,
              {"indiceEntrada", 8, 4, F::N},
              {"indice", 12, 4, F::N},
              {"bala", 16, 8, F::N, 10},
              {"tipo", 24, 1, F::Z},
              {"origen", 25, 1, F::Z},
              {"signoPeso", 26, 1, F::T},
              {"peso", 27, 11, F::N}}},
            {"BC",
             29,
             {PREFIJO,
              {"tren", 8, 1, F::Z},
              {"bala", 9, 5, F::Z},
              {"tipoBala", 14, 1, F::Z},
              {"pesoNeto", 15, 3, F::N},
              {"humedad", 18, 3, F::N},
              {"turno", 21, 1, F::T},
              {"fecha", 22, 8, F::D8}}},
            {"LC",
             46,
             {PREFIJO,
              {"tren", 8, 1, F::Z},
              {"lote", 9, 3, F::Z},
              {"tipoBala", 12, 1, F::Z},
              {"fecha", 13, 8, F::D8},
              {"grado", 21, 7, F::T},
              {"sistema", 28, 1, F::T},
              {"firmante", 29, 10, F::T, 20},
              {"balas", 39, 3, F::N},
              {"peso", 42, 5, F::N}}},
            {"LB", 16, {PREFIJO, {"indice", 8, 3, F::N}, {"tren", 11, 1, F::Z}, {"bala", 12, 5, F::Z}}},
            {"CT",
             45,
             {PREFIJO,
              {"cifNif", 8, 9, F::T, 20},
              {"contrato", 17, 8, F::T},
              {"fecha", 25, 8, F::D8},
              {"kilos", 33, 11, F::N},
              {"conAdendas", 44, 1, F::T},
              {"adendas", 45, 1, F::N}}},
            {"AC",
             32,
             {PREFIJO,
              {"indice", 8, 4, F::N},
              {"adenda", 12, 2, F::N},
              {"fecha", 14, 8, F::D8},
              {"kilos", 22, 11, F::N}}},
            // Records the authority sends and the gin only reads.
            {"CA",
             103,
             {PREFIJO,
              {"fecha", 8, 8, F::D8},
              {"movimiento", 16, 1, F::T},
              {"concepto", 17, 75, F::T},
              {"signo", 92, 1, F::T},
              {"cantidad", 93, 11, F::N}}},
            {"CP",
             153,
             {PREFIJO,
              {"fecha", 8, 8, F::D8},
              {"albaran", 16, 15, F::T},
              {"movimiento", 31, 1, F::T},
              {"producto", 32, 1, F::T},
              {"concepto", 33, 80, F::T},
              {"produccion", 113, 1, F::T},
              {"signoCantidad", 114, 1, F::T},
              {"cantidad", 115, 11, F::N},
              {"signoCantidadOrigen", 126, 1, F::T},
              {"cantidadOrigen", 127, 11, F::N},
              {"signoBalas", 138, 1, F::T},
              {"balas", 139, 11, F::N},
              {"lineasBalas", 150, 4, F::N}}},
            {"CB",
             33,
             {PREFIJO,
              {"indice", 8, 4, F::N},
              {"bala", 12, 8, F::T},
              {"tipo", 20, 1, F::T},
              {"origen", 21, 1, F::T},
              {"peso", 22, 12, F::T}}},
            // A grower of one delivery (the file that replaces a delivery's growers): no code, no number.
            {"25",
             72,
             {{"campana", 1, 4, F::N},
              {"entrega", 5, 8, F::N},
              {"cultivador", 13, 10, F::T},
              {"autorizado", 23, 10, F::T},
              {"pesoNeto", 33, 8, F::N},
              {"contrato1", 41, 8, F::T},
              {"kilos1", 49, 8, F::N},
              {"contrato2", 57, 8, F::T},
              {"kilos2", 65, 8, F::N}}},
        };
        // The daily file's header adds the database and program versions to the package header.
        DisenoRegistro ip10 = d[0];
        // Copied from the first element, so IP must stay first in the list. The names IP10, LC14
        // and the like only tell designs apart in this table; the code field of the line is still
        // 2 wide.
        ip10.Codigo = "IP10";
        // The package header's 26 characters plus 5, 3, 1 and 5 for the added fields.
        ip10.Ancho = 40;
        ip10.Campos.insert(ip10.Campos.end(), {{"versionBD", 27, 5, F::T, 10},
                                               {"parcheBD", 32, 3, F::N},
                                               {"tipoBD", 35, 1, F::T},
                                               {"versionPrograma", 36, 5, F::T}});
        d.push_back(ip10);
        // The lot the authority sends is the exported one without its weight.
        DisenoRegistro lc14 =
            *std::find_if(d.begin(), d.end(), [](const auto& x) { return x.Codigo == "LC"; });
        lc14.Codigo = "LC14";
        lc14.Ancho = 41;
        // Takes away the last field, so peso must stay last in LC: it starts at 42, which leaves
        // 41 characters.
        lc14.Campos.pop_back();
        d.push_back(lc14);
        // The daily file's delivery record is the package one without the origin at its end.
        DisenoRegistro c8 = *std::find_if(d.begin(), d.end(), [](const auto& x) { return x.Codigo == "EC"; });
        c8.Codigo = "8C";
        c8.Ancho = 871;
        // Drops procedencia, the 3 characters from 872 on, and so 874 becomes 871; a field added
        // at the end of EC would be the one dropped here instead.
        c8.Campos.pop_back();
        d.push_back(c8);
        // Its grower record masks the first contract as a number where the package one copies the text.
        DisenoRegistro q8 = *std::find_if(d.begin(), d.end(), [](const auto& x) { return x.Codigo == "EP"; });
        q8.Codigo = "8Q";
        // With form N a contract stored as "1234" goes out as "00001234", while the T of EP copies
        // the text as it is. The width does not change, so the record keeps its 277 characters.
        for (auto& c : q8.Campos)
            if (c.Nombre == "contrato1") c.Formato = F::N;
        d.push_back(q8);
        return d;
    }();
    return disenos;
}
#undef PREFIJO

// A text longer than the width loses its end here without notice, which is why stored texts go
// through ComprobarValor or BloqueTercero before they are laid out.
std::string Relleno(const std::string& texto, int ancho) {
    return Rellenar(texto, ancho, "", "");
}

// Writes a number with leading zeros: 42 with 5 digits gives "00042". Empty and Null give an empty
// text and not zeros, so a missing number can be told from a zero in the file. The mask sets the
// least number of digits, not the most: a longer number comes back longer than asked.
std::string Mascara(const vb::Variant& valor, int digitos) {
    if (valor.esEmpty() || valor.esNull()) return {};
    return vb::Format(valor, std::string(static_cast<std::size_t>(digitos), '0'));
}

// The control characters below the blank, and those from 7F to 9F, which include DEL.
bool EsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// What keeps a stored text from going out as stored where at most `limite` characters fit: a character
// the file cannot write, or more characters than that (the blanks at its end are nothing lost).
struct Defecto {
    // False when the text can go out; the other members mean something only when this is true.
    bool hay = false;
    // True for a character that cannot be written, held in `cual`; false for a text that is too
    // long, its length held in `largo`.
    bool caracter = false;
    char32_t cual = 0;
    long largo = 0;
};
Defecto DefectoTexto(std::string_view texto, long limite) {
    // The character is looked for first, so a text that is both too long and unwritable is
    // reported for its character.
    if (const auto c = vb::BuscarCaracterNoGuardable(texto); c.hay) return {true, true, c.caracter, 0};
    // Blanks at the end are not counted: "ABC" followed by two blanks has length 3 and fits a
    // limit of 3.
    if (const long n = vb::Len(vb::RTrim(texto)); n > limite) return {true, false, 0, n};
    return {};
}

// A stored text handed to a field, checked before its form cuts it to the field's width: the whole
// text the form lays out (a number's mask included) must fit the field, or the column when it is wider.
void ComprobarValor(const DisenoRegistro& diseno, const CampoRegistro& campo, const vb::Variant& valor) {
    // Only texts are looked at here; numbers, dates, Null and Empty go on to their form as they
    // are.
    if (!valor.esTexto()) return;
    std::string entero = valor.texto();
    long ancho = campo.Ancho;
    switch (campo.Formato) {
        case Forma::T:
        case Forma::R:
        case Forma::Z:
            break;
        case Forma::N:
            entero = Mascara(valor, campo.Ancho);
            break;
        case Forma::NB:
            // The last position of an NB field is a blank, so a field 11 wide holds 10 digits.
            ancho = campo.Ancho - 1;
            // Masked exactly as FormarCampo will do it, so that the length checked is the length
            // laid out; the two must be changed together.
            entero = Mascara(valor, static_cast<int>(ancho));
            break;
        default:
            // Dates, times, flags and blanks lay out no stored text: the line's check looks at them.
            return;
    }
    // A text that fits its column is accepted even when the field is narrower, and then goes out
    // cut. For direccion, 75 wide with a column of 100, a text of 90 characters passes and keeps
    // its first 75, and one of 101 is refused.
    const long limite = std::max<long>(ancho, campo.Columna);
    // The characters as stored; the length as laid out (a mask may take a number's leading zeros).
    Defecto d = DefectoTexto(valor.texto(), std::numeric_limits<long>::max());
    if (!d.hay) d = DefectoTexto(entero, limite);
    if (!d.hay) return;
    const std::string que = "lleva en su campo " + std::string(campo.Nombre) + " ";
    // The field's name and the value travel in the error besides the message, so whoever catches
    // it can find the data without reading the text.
    throw RegistroNoEscribible(diseno.Codigo,
                               d.caracter
                                   ? que + vb::NombrarCaracter(d.cual) + ", que el fichero no puede escribir"
                                   : que + "un texto de " + vb::Caracteres(d.largo) + " y admite " +
                                         std::to_string(limite) + " como mucho",
                               std::string(campo.Nombre), valor);
}

// The party a block names, loaded in oTerceros; a party that is no longer there cannot be sent.
void LeerTercero(const vb::Variant& id) {
    // The row found stays loaded in oTerceros, where BloqueTerceroActual and CampoNifPaquete read
    // it; a party that was loaded there before is replaced.
    if (!oTerceros->LeerFila("id=" + ado::SqlNumero(id)))
        throw vb::ErrorVB(vexadat::ErrorFilaBorrada, "LeerFila",
                          "no existe el tercero " + ado::SqlNumero(id) + " (ha sido borrado).");
}

// Empty, Null and 0 all stand for no party. Null is tested before the conversion, which cannot
// turn it into a number.
bool SinTercero(const vb::Variant& id) {
    return id.esEmpty() || id.esNull() || vb::CDbl(id) == 0;
}

// The party block of a field, from the party's row: each of the four texts it takes from the row is
// checked as a stored text (its words those of the party window, where it is corrected) before the
// block cuts it to its part. The names' columns hold more than their parts, and the CIF/NIF's more than
// its field: a stored text that fits its column keeps its first characters, as the block has it.
std::string BloqueTercero(const DisenoRegistro& diseno, const CampoRegistro& campo, const vb::Variant& id) {
    // A record without this party keeps its width: the whole block goes out as blanks, and
    // oTerceros is left as it was.
    if (SinTercero(id)) return vb::Space(campo.Ancho);
    LeerTercero(id);
    auto& t = *oTerceros;
    // A column that gives no text counts as an empty one, so a missing second surname is no
    // defect.
    const auto texto = [](auto leer) {
        const vb::Variant v = ValorSeguro(leer);
        return v.esTexto() ? v.texto() : std::string();
    };
    const std::string apellido1 = texto([&] { return t.PrimerApellidoRazonSocial(); });
    const std::string apellido2 = texto([&] { return t.SegundoApellido(); });
    const std::string nombre = texto([&] { return t.Nombre(); });
    const std::string cif = texto([&] { return t.CifNif(); });
    // The limits are those of the columns, not of the parts of the block: a first surname of 60
    // characters passes and goes out as its first 40, and one of 101 is refused. The entries refer
    // to the four texts above, which must live as long as this list.
    const struct {
        const char* dato;
        const std::string& valor;
        long columna;
    } datos[] = {{"Primer Apellido", apellido1, 100},
                 {"Segundo Apellido", apellido2, 100},
                 {"Nombre", nombre, 100},
                 {"C.I.F. / N.I.F.", cif, 20}};
    for (const auto& dato : datos) {
        const Defecto d = DefectoTexto(dato.valor, dato.columna);
        if (!d.hay) continue;
        std::string quien;
        // Joins the parts that show something with one blank between them. The text at fault may
        // itself hold control characters, so each part is made visible before it enters the
        // message.
        for (const std::string* parte : {&apellido1, &apellido2, &nombre})
            if (const std::string visible = TextoVisible(*parte); !visible.empty())
                quien += (quien.empty() ? "" : " ") + visible;
        quien = "el tercero " + quien + " (" + TextoVisible(cif) + ")";
        // The value carried is the party's id, not the faulty text, and the last argument names
        // which of its data is wrong, since the correction is made in the party and not in the
        // document.
        throw RegistroNoEscribible(
            diseno.Codigo,
            "lleva en su campo " + std::string(campo.Nombre) + " " + quien + ", cuyo dato \"" + dato.dato +
                "\" " +
                (d.caracter ? "lleva " + vb::NombrarCaracter(d.cual) + ", que el fichero no puede escribir"
                            : "tiene " + vb::Caracteres(d.largo) + " y admite " +
                                  std::to_string(dato.columna) + " como mucho"),
            std::string(campo.Nombre), id, dato.dato);
    }
    // Reads the row loaded above, so nothing may load another party between LeerTercero and this
    // line.
    return Relleno(BloqueTerceroActual(), campo.Ancho);
}

// The line as laid out: the record's width, and every character one the file writes as itself.
void ComprobarLinea(const DisenoRegistro& diseno, const std::string& linea) {
    // The width is tested before the characters, because a position leads to the right field only
    // in a line of the right length. This also catches a form that gave more or fewer characters
    // than its field has.
    if (const long n = vb::Len(linea); n != diseno.Ancho)
        throw RegistroNoEscribible(
            diseno.Codigo, "ocupa " + vb::Caracteres(n) + " en lugar de " + std::to_string(diseno.Ancho));
    const auto c = vb::BuscarCaracterNoGuardable(linea);
    if (!c.hay) return;
    std::string campo;
    // Finds the field whose span holds the position: in EC, position 120 falls in representante,
    // which runs from 118 to 227. Spans do not overlap, so one field at most matches.
    for (const auto& f : diseno.Campos)
        if (c.posicion >= f.Posicion && c.posicion < f.Posicion + f.Ancho) campo = std::string(f.Nombre);
    throw RegistroNoEscribible(diseno.Codigo,
                               "lleva en su campo " + campo + " " + vb::NombrarCaracter(c.caracter) +
                                   ", que el fichero no puede escribir",
                               campo);
}

}  // namespace

// The reason is a clause without its full stop, which is added here: "el registro EC ocupa ...".
// The base class is built before the members, so the message reads `motivo` while it is still
// whole, and only afterwards is it moved into its member.
RegistroNoEscribible::RegistroNoEscribible(std::string_view codigo, std::string motivo, std::string campo,
                                           vb::Variant valor, std::string dato)
    : vb::ErrorVB(vb::errores::LlamadaNoValida, "FormarLinea",
                  "el registro " + std::string(codigo) + " " + motivo + "."),
      Codigo(codigo),
      Motivo(std::move(motivo)),
      Campo(std::move(campo)),
      Valor(std::move(valor)),
      Dato(std::move(dato)) {}

// Looks a design up by its table name, such as "EC" or "IP10". The reference points into the
// lasting table and may be kept; an unknown code raises an error and never gives an empty design.
const DisenoRegistro& Diseno(std::string_view codigo) {
    for (const auto& d : Disenos())
        if (d.Codigo == codigo) return d;
    throw vb::ErrorVB(vb::errores::LlamadaNoValida, "Diseno", "Registro desconocido: " + std::string(codigo));
}

// The codes in table order, with the four derived designs (IP10, LC14, 8C, 8Q) at the end. The
// views stay good because the table is never changed.
std::vector<std::string_view> CodigosRegistro() {
    std::vector<std::string_view> c;
    for (const auto& d : Disenos()) c.push_back(d.Codigo);
    return c;
}

// Lays out one value by its form and does not check whether text is lost in the cut; FormarLinea
// does that before calling it.
std::string FormarCampo(Forma forma, int ancho, const vb::Variant& valor) {
    switch (forma) {
        case Forma::T:
            return Relleno(vb::Texto(valor), ancho);
        case Forma::R:
            return Rellenar(vb::Texto(valor), ancho, "", "D");
        case Forma::Z:
            return Rellenar(vb::Texto(valor), ancho, "0", "");
        case Forma::N:
            return Relleno(Mascara(valor, ancho), ancho);
        case Forma::NB: {
            // One digit less than the width, then a blank: 250 in a field 11 wide gives
            // "0000000250" and a blank. A missing value gives 11 blanks.
            const std::string m = Mascara(valor, ancho - 1);
            return m.empty() ? vb::Space(ancho) : Relleno(m, ancho - 1) + " ";
        }
        case Forma::D8:
            // Day, month and year without separators: 5 March 2024 is written "05032024".
            return Relleno(vb::Format(valor, "ddmmyyyy"), ancho);
        case Forma::H4:
            // In this mask "mm" means minutes because it follows the hours: five past nine in the
            // morning is "0905".
            return Relleno(vb::Format(valor, "hhmm"), ancho);
        case Forma::B:
            // The width is not applied here. The flag fields of the table are 1 wide, so
            // BooleanoASN has to give one character, or the line's check refuses the record.
            return BooleanoASN(vb::CBool(valor));
        case Forma::Tercero: {
            // FormarLinea does not come this way for party fields: it calls BloqueTercero, which
            // also checks the party's texts. This branch lays the block out without those checks.
            if (SinTercero(valor)) return vb::Space(ancho);
            LeerTercero(valor);
            return Relleno(BloqueTerceroActual(), ancho);
        }
        case Forma::Blanco:
            return vb::Space(ancho);
    }
    // Reached only by a form without a case above; blanks keep the record's width.
    return vb::Space(ancho);
}

// Joins the fields in table order; their positions are not used for this. Values are found by
// field name, and a name the design does not have is ignored, so a misspelt one shows only as a
// blank field. The record's own code is a value like the others and must be handed in too.
std::string FormarLinea(const DisenoRegistro& diseno, const ValoresRegistro& valores) {
    std::string linea;
    for (const auto& c : diseno.Campos) {
        // A field the writer leaves unfilled comes out as blanks, whatever its form.
        const auto it = valores.find(c.Nombre);
        if (it == valores.end()) {
            linea += vb::Space(c.Ancho);
        } else if (c.Formato == Forma::Tercero) {
            // Each party field loads its own row, so after a record with several parties oTerceros
            // holds the last one filled in, not the party the caller may have had there.
            linea += BloqueTercero(diseno, c, it->second);
        } else {
            // Must come before FormarCampo, whose result is already cut to the width and no longer
            // shows that something was lost.
            ComprobarValor(diseno, c, it->second);
            linea += FormarCampo(c.Formato, c.Ancho, it->second);
        }
    }
    // Whatever the writer handed, and whatever a form made of it: a NUL is refused like any control
    // byte, never written as a blank.
    ComprobarLinea(diseno, linea);
    return linea;
}

// Gives the 10 characters of the loaded party's CIF/NIF: one for a leading letter, eight in the
// middle and one for a closing letter, with a blank where a kind of code has no letter.
std::string CampoNifPaquete() {
    const std::string cif = oTerceros->CifNif();
    const long n = vb::Len(cif);
    // Foreigners are tested first, so their codes never reach the rules for companies and NIFs.
    // One of exactly 10 characters fills the field as it stands; "X1234567L" goes out as "X",
    // "1234567L" and a blank.
    if (oTerceros->Extranjero()) {
        if (n == 10) return cif;
        return vb::Left(cif, 1) + Relleno(vb::Mid(cif, 2), 8) + " ";
    }
    // A company's letter goes first and the last position stays blank: "B12345678" gives
    // "B12345678" and a blank. The test on the length leaves an empty code to the error below.
    if (EsCifSociedad(cif) && n > 0) return vb::Left(cif, 1) + Relleno(vb::Mid(cif, 2), 8) + " ";
    // Without this an empty code would ask for -1 characters in the last line, and the record
    // would name no one.
    if (n == 0)
        throw vb::ErrorVB(vb::errores::LlamadaNoValida, "CampoNifPaquete",
                          "el tercero " +
                              vb::Trim(oTerceros->PrimerApellidoRazonSocial() + " " +
                                       oTerceros->SegundoApellido() + " " + oTerceros->Nombre()) +
                              " no tiene C.I.F./N.I.F.");
    // A NIF carries its letter at the end, so the first position is blank: "12345678Z" gives a
    // blank, "12345678" and "Z". A shorter number is filled to 8, which keeps the letter in the
    // tenth position.
    return " " + Relleno(vb::Left(cif, n - 1), 8) + vb::Right(cif, 1);
}

// Parts of 40, 40, 20 and 10 characters make the 110 of every party field in the table. Longer
// names are cut here without notice, and a party must already be loaded in oTerceros.
std::string BloqueTerceroActual() {
    return Relleno(oTerceros->PrimerApellidoRazonSocial(), 40) + Relleno(oTerceros->SegundoApellido(), 40) +
           Relleno(oTerceros->Nombre(), 20) + CampoNifPaquete();
}

// Makes a text fit for a message: each control character becomes a blank and the ends are trimmed,
// so "A", a tab and "B" reads "A B". A text made only of such characters comes out empty, and
// BloqueTercero then leaves it out of the name.
std::string TextoVisible(std::string_view texto) {
    std::string r;
    for (const char32_t c : vb::PuntosDeCodigo(texto)) r += EsControl(c) ? std::string(" ") : vb::Utf8(c);
    return vb::Trim(r);
}

}  // namespace vexa
