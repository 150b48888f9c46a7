/*
 * Computes the security codes of the gin's documents. For each kind of document a Textos function
 * reads the rows through a global record object, turns them into one long data text with a chain
 * of TextoCodigoSeguridad calls, and pairs it with a 12-character key. CodigoSeguridad hands that
 * pair to CalcularCodigoSeguridad. The order, width and rounding of the fields are part of what is
 * coded, so a change in one of them changes the text. Missing required rows or values and a key of
 * the wrong length end in a vb::ErrorVB. The record objects and the session's configuration
 * collection must be ready before a call.
 */
#include "shell/basCodigosSeguridadImpresos.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Informes/acrInformeListadoKgsEntregadosFinCampana.h"
#include "ado/Literales.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "shell/basTraductores.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace vexa {

namespace {

// Two characters of campaign, two of factory code, two of type, two of part and four of number.
// The annex, with its fixed "83", "00" and "0001", leaves exactly two for the factory code.
constexpr std::size_t LargoClave = 12;

// A document being coded: the builder's name (source of its failures) and how a sentence names it.
struct Documento {
    // Goes out as the error source only when Filas finds no rows; the other refusals keep the
    // default source of NoSePuede.
    const char* builder;
    // Begins with its own "de" or "del", because NoSePuede sets it straight after "código de
    // seguridad ".
    const char* nombre;
};

// Always ends in a throw, so callers need no return after it. The reason comes without its final
// stop, which is added here.
[[noreturn]] void NoSePuede(const std::string& documento, const std::string& motivo, long numero,
                            const char* fuente = "CodigoSeguridad") {
    throw vb::ErrorVB(numero, fuente,
                      "No se puede calcular el código de seguridad " + documento + ": " + motivo + ".");
}

// The rows of a query; a document without them cannot be coded.
vb::Matriz Filas(vexadat::ClaseTabla& instancia, const std::string& sql, const Documento& d,
                 const char* motivo) {
    // The builders read row 0 without a check of their own and rely on this refusal.
    vexadat::Lista l = instancia.LeerLista(sql);
    if (!l) NoSePuede(d.nombre, motivo, ado::errores::SinFila, d.builder);
    return std::move(*l);
}

// The gin code of the configuration collection read at log-on.
vb::Variant CodigoFactoriaSesion() {
    // This value goes into the data text, while ClaveDe takes the factory code of the key from the
    // configuration row read for the document.
    return ColConfiguracion.Obtener("Codigo_Factoria");
}

// Both configuration values pass through Cadena, so a null campaign or factory code is refused by
// name instead of silently shortening the key.
std::string ClaveDe(const vb::Matriz& conf, const TextoCodigoSeguridad& t, std::string_view tipo,
                    std::string_view parte, std::string_view numero) {
    return NumeroDocumento(t.Cadena(conf(ConfCampana, 0), "Campaña"),
                           t.Cadena(conf(ConfCodigoFactoria, 0), "Codigo_Factoria"), tipo, parte, numero);
}

// The columns are read by position through the Conf constants, so their order must stay in step
// with them. The joins are inner ones: an unknown company province or municipality leaves no row.
// A municipality is matched by code and province together, since INE municipality codes repeat
// from province to province.
const std::string SqlConfiguracion =
    "SELECT Denominacion_Factoria, Codigo_Factoria, Campaña, Cif_Nif_Empresa, Nombre_Empresa, "
    "Direccion_Empresa, ProvinciaFactoria.Descripcion as DesmotadoraProvincia, MunicipioFactoria.Descripcion "
    "as DesmotadoraMunicipio, Configuracion_VEXA_Desmotadora.Codigo_Provincia as CodigoProvinciaFactoria, "
    "Configuracion_VEXA_Desmotadora.Codigo_Ine_Municipio as CodigoMunicipioFactoria "
    "FROM Configuracion_VEXA_Desmotadora, Provincias as ProvinciaFactoria, Municipios_Ine as "
    "MunicipioFactoria WHERE Configuracion_VEXA_Desmotadora.Codigo_Provincia_Empresa = "
    "ProvinciaFactoria.Codigo_Provincia AND Configuracion_VEXA_Desmotadora.Codigo_Ine_Municipio_Empresa = "
    "MunicipioFactoria.Codigo_Ine_Municipio AND Configuracion_VEXA_Desmotadora.Codigo_Provincia_Empresa = "
    "MunicipioFactoria.Codigo_Provincia";

}  // namespace

// ---- the key

std::string NumeroDocumento(std::string_view campana, std::string_view codigoFactoria, std::string_view tipo,
                            std::string_view parte, std::string_view numero) {
    // Campaign "2023", factory "07", type "08", part "00" and number "0012" give "230708000012".
    // Only the campaign is cut and nothing is padded; the total length is checked later, in
    // Textos.
    return vb::Right(campana, 2) + std::string(codigoFactoria) + std::string(tipo) + std::string(parte) +
           std::string(numero);
}

// The refusal names the caller's document, but keeps the default error source because no builder
// name is passed.
vb::Matriz LeerConfiguracionCodigos(vexadat::ClaseTabla& instancia, const std::string& documento) {
    vexadat::Lista l = instancia.LeerLista(SqlConfiguracion);
    if (!l)
        NoSePuede(documento,
                  "falta la configuración de la desmotadora, o la provincia y el municipio de la empresa no "
                  "están entre las provincias y municipios",
                  ado::errores::SinFila);
    return std::move(*l);
}

// ---- the data text

long long RedondearCercano(double v) {
    // Fifteen significant digits first: 12.35 × 100 is 1234.9999999999998 in binary and means 1235.
    char texto[40];
    // Going through text drops the binary residue before llround, which takes halves away from
    // zero. 1.005 × 100 is 100.49999999999999 in binary: rounded directly it would give 100, but
    // here it is first read as 100.5 and gives 101.
    std::snprintf(texto, sizeof texto, "%.15g", v);
    return std::llround(std::strtod(texto, nullptr));
}

// Ends in a throw, so in the field methods the code after a call to it runs only with a value
// present.
void TextoCodigoSeguridad::SinValor(std::string_view campo) const {
    NoSePuede(documento_, "el campo " + std::string(campo) + " no tiene valor",
              vb::errores::UsoNoValidoDeNull);
}

// Appends nothing, so the builders also use it to read a value for a test or for the key. Only
// Null and Empty are refused; an empty string counts as a value and passes.
std::string TextoCodigoSeguridad::Cadena(const vb::Variant& v, std::string_view campo) const {
    if (v.esNull() || v.esEmpty()) SinValor(campo);
    return vb::Texto(v);
}

// Gives eight digits without separators: 5 March 2024 becomes "05032024".
TextoCodigoSeguridad& TextoCodigoSeguridad::Fecha(const vb::Variant& v, std::string_view campo) {
    if (v.esNull() || v.esEmpty()) SinValor(campo);
    datos_ += vb::Format(vb::Variant(vb::CDate(v)), "ddmmyyyy");
    return *this;
}

// In a VB picture "nn" is the minute, "mm" being mainly the month. Five past nine in the morning
// gives "0905", and five past five in the afternoon "1705".
TextoCodigoSeguridad& TextoCodigoSeguridad::Hora(const vb::Variant& v, std::string_view campo) {
    if (v.esNull() || v.esEmpty()) SinValor(campo);
    datos_ += vb::Format(vb::Variant(vb::CDate(v)), "hhnn");
    return *this;
}

namespace {

// The width is a minimum and counts digits only. In six digits 42 gives "000042", 1234567 keeps
// its seven characters, and -42 gives "-000042", one character more than asked.
std::string ConCeros(long long n, int cifras) {
    std::string s = std::to_string(n < 0 ? -n : n);
    if (static_cast<int>(s.size()) < cifras) s.insert(0, static_cast<std::size_t>(cifras) - s.size(), '0');
    return n < 0 ? "-" + s : s;
}

}  // namespace

// A text that holds a number is coded like the number: "123" and 123 both give "000123" in six
// digits. Fractions are rounded to the nearest whole number.
TextoCodigoSeguridad& TextoCodigoSeguridad::Ceros(const vb::Variant& v, int cifras, std::string_view campo) {
    if (v.esNull() || v.esEmpty()) SinValor(campo);
    if (v.esTexto() && !vb::IsNumeric(v)) {
        datos_ += v.texto();  // a text that is no number passes as it is, as the picture leaves it
        return *this;
    }
    datos_ += ConCeros(RedondearCercano(vb::CDbl(v)), cifras);
    return *this;
}

// Moves the wanted decimals into the whole part, so that no decimal sign enters the text: a
// humidity of 7.45 with factor 100 and six digits gives "000745".
TextoCodigoSeguridad& TextoCodigoSeguridad::Escalado(const vb::Variant& v, int factor, int cifras,
                                                     std::string_view campo) {
    if (v.esNull() || v.esEmpty()) SinValor(campo);
    // A single-precision humidity of 7.45 is 7.4499998; times 10 in single precision it is 74.5 again.
    const double producto = v.tipo() == vb::Tipo::Single
                                ? static_cast<double>(vb::CSng(v) * static_cast<float>(factor))
                                : vb::CDbl(v) * factor;
    // With factor 10 and three digits that 74.5 becomes "075"; the same product worked out in
    // double precision, about 74.499998, would give "074".
    datos_ += ConCeros(RedondearCercano(producto), cifras);
    return *this;
}

// Writes the sign for zero and positive values too, so the field takes one character more than its
// digits: 1500 in ten digits gives "+0000001500".
TextoCodigoSeguridad& TextoCodigoSeguridad::ConSigno(const vb::Variant& v, int cifras,
                                                     std::string_view campo) {
    if (v.esNull() || v.esEmpty()) SinValor(campo);
    const long long n = RedondearCercano(vb::CDbl(v));
    // The sign follows the rounded number, so -0.4 gives a plus and zeros. ConCeros gets the
    // absolute value, as a negative one would bring a second minus sign.
    datos_ += (n >= 0 ? "+" : "-") + ConCeros(n < 0 ? -n : n, cifras);
    return *this;
}

// A flag without a value counts as false and gives "N". It is not refused, so the method needs no
// field name.
TextoCodigoSeguridad& TextoCodigoSeguridad::Marca(const vb::Variant& v) {
    datos_ += (!v.esNull() && !v.esEmpty() && vb::CBool(v)) ? "S" : "N";
    return *this;
}

// Within this class a bare Texto is this method; the conversion of a variant to text is vb::Texto,
// reached here through Cadena.
TextoCodigoSeguridad& TextoCodigoSeguridad::Texto(const vb::Variant& v, int ancho, std::string_view campo) {
    datos_ += Rellenar(Cadena(v, campo), ancho, "", "");
    return *this;
}

TextoCodigoSeguridad& TextoCodigoSeguridad::TextoOBlanco(const vb::Variant& v, int ancho,
                                                         std::string_view campo) {
    // Null, Empty and an empty string all give the same blanks, so the field keeps its place in
    // the text. This is the method for what a document may lack, whereas Texto refuses Null and
    // Empty.
    if (v.esNull() || v.esEmpty() || vb::Texto(v).empty()) return Blanco(ancho);
    return Texto(v, ancho, campo);
}

TextoCodigoSeguridad& TextoCodigoSeguridad::CodigoConCeros(const vb::Variant& v, int ancho,
                                                           std::string_view campo) {
    // Unlike Ceros, this works on the code as text and never turns it into a number, so nothing is
    // rounded.
    datos_ += Rellenar(Cadena(v, campo), ancho, "0", "");
    return *this;
}

TextoCodigoSeguridad& TextoCodigoSeguridad::TextoSinBlancosIniciales(const vb::Variant& v, int ancho,
                                                                     std::string_view campo,
                                                                     bool mayusculas) {
    // Leading blanks go before the filling, so that they take up none of the width. Blanks at the
    // end stay in the text handed to Rellenar.
    std::string t = vb::LTrim(Cadena(v, campo));
    if (mayusculas) t = vb::UCase(t);
    datos_ += Rellenar(t, ancho, "", "");
    return *this;
}

TextoCodigoSeguridad& TextoCodigoSeguridad::TextoMayusculasRecortado(const vb::Variant& v, int ancho,
                                                                     std::string_view campo) {
    // Upper case and the trimming of both ends come before the filling, so " Riego " and "RIEGO"
    // enter the text alike.
    datos_ += Rellenar(vb::Trim(vb::UCase(Cadena(v, campo))), ancho, "", "");
    return *this;
}

TextoCodigoSeguridad& TextoCodigoSeguridad::Blanco(int ancho) {
    datos_.append(static_cast<std::size_t>(ancho), ' ');
    return *this;
}

TextoCodigoSeguridad& TextoCodigoSeguridad::TalCual(const vb::Variant& v, std::string_view campo) {
    // No width is applied: the value enters with the length it is stored with, and everything
    // after it moves with that length.
    datos_ += Cadena(v, campo);
    return *this;
}

// The key is measured only here, after the fields are in, so a missing required field is reported
// before a wrong document number.
TextosCodigo TextoCodigoSeguridad::Textos(const std::string& clave) const {
    // A shorter or longer number would print "-----" or a code of another document's number.
    if (static_cast<std::size_t>(vb::Len(clave)) != LargoClave)
        NoSePuede(documento_, "el número de documento \"" + clave + "\" no tiene 12 caracteres",
                  vb::errores::LlamadaNoValida);
    return {clave, datos_};
}

std::string CodigoSeguridad(const TextosCodigo& textos) {
    return CalcularCodigoSeguridad(textos.clave, {textos.datos, ""});
}

// The work is split in two here and in the functions that follow: a Textos function gathers key
// and data, and CodigoSeguridad codes them. A refusal thrown while gathering passes on to the
// caller.
std::string CodigoSeguridadDocumentoRecepcion(double Id) {
    return CodigoSeguridad(TextosDocumentoRecepcion(Id));
}
std::string CodigoSeguridadRelacionEntradas(double Id) {
    return CodigoSeguridad(TextosRelacionEntradas(Id));
}
std::string CodigoSeguridadLibroAlgodonBruto(double Id) {
    return CodigoSeguridad(TextosLibroAlgodonBruto(Id));
}
std::string CodigoSeguridadLibroProductos(double Id) {
    return CodigoSeguridad(TextosLibroProductos(Id));
}
std::string CodigoSeguridadLibroProductosBis(double Id) {
    return CodigoSeguridad(TextosLibroProductosBis(Id));
}
std::string CodigoSeguridadHojaLibroBalas(double Id) {
    return CodigoSeguridad(TextosHojaLibroBalas(Id));
}
std::string CodigoSeguridadCertificadoKgs() {
    return CodigoSeguridad(TextosCertificadoKgs());
}

// ---- delivery control document

TextosCodigo TextosDocumentoRecepcion(double Id) {
    const Documento d{"CodigoSeguridadDocumentoRecepcion", "del documento de recepción"};
    // Right joins keep a delivery that has no controller, gin staff or authorised person. Grower,
    // carrier and quality controller come by inner joins, so a delivery lacking one of them gives
    // no row. There is one row per grower share, with the delivery's own columns repeated in each.
    // The positions used below count the selected columns from 0, so a column added in the middle
    // would shift those after it.
    const vb::Matriz e = Filas(
        *oEntregas,
        "SELECT Entregas.Fecha_Recepcion AS FechaRecepcion, Entregas.Hora_Recepcion AS HoraRecepcion, "
        "Cultivador.Numero_Solicitud_Pago_Unico AS NumeroSolicitudPagoUnico, "
        "Entregas.Codigo_Centro_Recepcion AS "
        "CodigoCentroRecepcion, Entregas.Numero_Entrega AS NumeroEntrega, Cultivador.Cif_Nif AS "
        "CifNifCultivador, "
        "Transportista.Cif_Nif AS CifNifTransportista, Autorizado.Cif_Nif AS CifNifAutorizado, "
        "Controlador.Cif_Nif AS CifNifControlador, PersonalDesmotadora.Cif_Nif AS CifNifPersonalDesmotadora, "
        "Entregas.Peso_Neto AS PesoNeto, Entregas.Humedad, Entregas.Impurezas, Entregas.Tipo_Embalaje AS "
        "TipoEmbalaje, Entregas.Matricula_Vehiculo_Traccion AS MatriculaVehiculo, Entregas.Peso_Bruto AS "
        "PesoBruto, Entregas.Tara_Vehiculo AS TaraVehiculo, Entregas.Tara_Sacos AS TaraSacos, "
        "Entregas.Matricula_Contenedor AS MatriculaContenedor, Entregas.Entrega_Multiple AS EntregaMultiple, "
        "Entregas.Sano_Cabal_Comercial, Entregas.Plasticos, Entregas.Boleta_Anulada, Entregas.Tipo_Entrega, "
        "Entregas.Codigo_Desmotadora_Origen, Entregas.Numero_Documento_Calidad, "
        "Cultivadores_Entrega.Peso_Neto, "
        "Cultivadores_Entrega.Comunidad_Autonoma, Cultivadores_Entrega.Numero_Solicitud_Pago_Unico, "
        "ContCalidad.Cif_Nif AS CifNifContCalidad, Entregas.Grado, Entregas.Color, Entregas.Hebra, "
        "Entregas.Rendimiento, Entregas.Otros "
        "FROM (Terceros AS Autorizado RIGHT JOIN (Terceros AS Cultivador INNER JOIN ((Terceros AS "
        "PersonalDesmotadora RIGHT JOIN (Terceros AS Transportista INNER JOIN (Terceros AS Controlador RIGHT "
        "JOIN Entregas ON Controlador.Id = Entregas.Id_Tercero_Controlador) ON Transportista.Id = "
        "Entregas.Id_Tercero_Transportista) ON PersonalDesmotadora.Id = "
        "Entregas.Id_Tercero_Personal_Desmotadora) "
        "INNER JOIN Cultivadores_Entrega ON Entregas.Id = Cultivadores_Entrega.Id_Entrega) ON Cultivador.Id "
        "= "
        "Cultivadores_Entrega.Id_Tercero_Cultivador) ON Autorizado.Id = "
        "Cultivadores_Entrega.Id_Tercero_Autorizado) "
        "INNER JOIN Terceros AS ContCalidad ON Entregas.Id_Tercero_Cont_Calidad = ContCalidad.Id Where "
        "Entregas.Id = " +
            IdSql(Id),
        d, "la entrega no existe o le faltan los cultivadores, el transportista o el control de calidad");
    const vb::Matriz conf = LeerConfiguracionCodigos(*oEntregas, d.nombre);

    TextoCodigoSeguridad t(d.nombre);
    // Indices are column first, row second. Each call appends to the data text and returns the
    // same object, so the order of the calls is the order of the fields.
    t.Fecha(e(0, 0), "Fecha_Recepcion")
        .Hora(e(1, 0), "Hora_Recepcion")
        .TalCual(CodigoFactoriaSesion(), "Codigo_Factoria")
        .CodigoConCeros(e(3, 0), 2, "Codigo_Centro_Recepcion")
        .CodigoConCeros(e(4, 0), 6, "Numero_Entrega")
        .Marca(e(22, 0))
        .TalCual(e(23, 0), "Tipo_Entrega");
    // "00" stands for no origin gin.
    if (t.Cadena(e(24, 0), "Codigo_Desmotadora_Origen") == "00")
        t.Blanco(2);
    else
        t.TalCual(e(24, 0), "Codigo_Desmotadora_Origen");
    // The right joins may leave controller and gin staff without a value, so they go in as blanks,
    // while the carrier is required. Weights take six digits, 12480 becoming "012480", and
    // humidity and impurities are written in hundredths.
    t.Texto(e(6, 0), 10, "CifNifTransportista")
        .TextoOBlanco(e(29, 0), 10, "CifNifContCalidad")
        .TextoOBlanco(e(8, 0), 10, "CifNifControlador")
        .TextoOBlanco(e(9, 0), 10, "CifNifPersonalDesmotadora")
        .Texto(conf(ConfCifNifEmpresa, 0), 10, "Cif_Nif_Empresa")
        .Ceros(e(15, 0), 6, "Peso_Bruto")
        .Ceros(e(16, 0), 6, "Tara_Vehiculo")
        .Ceros(e(17, 0), 6, "Tara_Sacos")
        .Ceros(e(10, 0), 6, "Peso_Neto")
        .Escalado(e(11, 0), 100, 6, "Humedad")
        .Escalado(e(12, 0), 100, 6, "Impurezas")
        .Marca(e(20, 0))
        .Marca(e(21, 0))
        .Texto(e(13, 0), 1, "Tipo_Embalaje")
        .TextoSinBlancosIniciales(e(14, 0), 9, "Matricula_Vehiculo_Traccion")
        .TextoSinBlancosIniciales(e(18, 0), 9, "Matricula_Contenedor")
        .Ceros(e(25, 0), 11, "Numero_Documento_Calidad");

    // One group per grower: CIF/NIF, community, application number, authorised person, kilos.
    auto grupo = [&t](const vb::Variant& cif, const vb::Variant& comunidad, const vb::Variant& solicitud,
                      const vb::Variant& autorizado, const vb::Variant& kilos) {
        // The nominal widths of a group add up to 39 (10 + 2 + 11 + 10 + 6). A missing application
        // or authorised person still takes its place, in blanks.
        t.Texto(cif, 10, "CifNifCultivador").Ceros(comunidad, 2, "Comunidad_Autonoma");
        // No application is blanks, as the delivery records write it, whatever form the row holds.
        if (vexadat::SinSolicitud(solicitud))
            t.Blanco(11);
        else
            t.Ceros(solicitud, 11, "Numero_Solicitud_Pago_Unico");
        t.TextoOBlanco(autorizado, 10, "CifNifAutorizado").Ceros(kilos, 6, "Peso_Neto del cultivador");
    };
    // A flag without a value counts as a delivery of a single grower.
    const vb::Variant multiple = e(19, 0);
    if (!multiple.esNull() && !multiple.esEmpty() && vb::CBool(multiple)) {
        // The first query has no ORDER BY, so its rows may come in any order. A shared delivery is
        // read again sorted by CIF/NIF, because the order of the groups is part of the text.
        const vb::Matriz g =
            Filas(*oCultivadoresEntregas,
                  "SELECT Cultivador.Cif_Nif AS CifNifCultivador, Autorizado.Cif_Nif AS CifNifAutorizado, "
                  "Cultivadores_Entrega.Peso_Neto, Cultivadores_Entrega.Comunidad_Autonoma, "
                  "Cultivadores_Entrega.Numero_Solicitud_Pago_Unico FROM Terceros AS Autorizado RIGHT JOIN "
                  "(Terceros AS "
                  "Cultivador INNER JOIN (Entregas INNER JOIN Cultivadores_Entrega ON Entregas.Id = "
                  "Cultivadores_Entrega.Id_Entrega) ON Cultivador.Id = "
                  "Cultivadores_Entrega.Id_Tercero_Cultivador) ON "
                  "Autorizado.Id = Cultivadores_Entrega.Id_Tercero_Autorizado WHERE Entregas.Id=" +
                      IdSql(Id) + " ORDER BY Cultivador.cif_nif",
                  d, "la entrega no tiene cultivadores");
        // The second query selects its columns in another order than the group takes them: 0 is
        // the grower, 3 the community, 4 the application, 1 the authorised person and 2 the kilos.
        for (std::size_t r = 0; r < g.Filas(); ++r) grupo(g(0, r), g(3, r), g(4, r), g(1, r), g(2, r));
    } else {
        // With a single grower, row 0 of the first query already holds the share. Columns 26 to 28
        // are those of Cultivadores_Entrega, so the kilos are the grower's and not column 10, the
        // delivery's net weight.
        grupo(e(5, 0), e(27, 0), e(28, 0), e(7, 0), e(26, 0));
    }
    // These go in once per delivery, after the grower groups, and as blanks when they are not
    // recorded.
    t.TextoOBlanco(e(30, 0), 10, "Grado")
        .TextoOBlanco(e(31, 0), 10, "Color")
        .TextoOBlanco(e(32, 0), 10, "Hebra")
        .TextoOBlanco(e(33, 0), 10, "Rendimiento")
        .TextoOBlanco(e(34, 0), 10, "Otros");

    const std::string numero = t.Cadena(e(4, 0), "Numero_Entrega");
    // The key has room for four characters of the number, so positions 3 to 6 are taken: "012345"
    // gives "2345". A number stored with fewer than six characters leaves this piece short, and
    // with the other parts at their eight characters Textos refuses the key.
    return t.Textos(
        ClaveDe(conf, t, "05", t.Cadena(e(3, 0), "Codigo_Centro_Recepcion"), vb::Mid(numero, 3, 4)));
}

// ---- entry register sheet

TextosCodigo TextosRelacionEntradas(double Id) {
    const Documento d{"CodigoSeguridadRelacionEntradas", "de la relación de entradas"};
    const std::string id = IdSql(Id);
    // The staff member is joined in the WHERE clause, so a sheet without one gives no row and is
    // refused just like a sheet that does not exist.
    const vb::Matriz hoja =
        Filas(*oRelacionDeEntradas,
              "SELECT Numero_Relacion as NumeroRelacion, Peso_Total  as PesoTotal, Fecha_Relacion as Fecha, "
              "PersonalDesmotadora.Cif_Nif as NifPersonalDesmotadora, Numero_Entregas as NumeroEntregas, "
              "Relacion_De_Entradas.Codigo_Centro_Recepcion as CodigoCentroRecepcion FROM "
              "Relacion_De_Entradas, Terceros "
              "as PersonalDesmotadora Where Relacion_De_entradas.Id = " +
                  id +
                  " And PersonalDesmotadora.Id = Relacion_De_entradas.Id_Tercero_Desmotadora ORDER BY  "
                  "Numero_Relacion",
              d, "la relación no existe o no tiene personal de la desmotadora");
    // Read directly and not through Filas, so a sheet without deliveries is accepted and its text
    // ends after the header. A delivery shared by two growers gives two rows. The sort by centre,
    // number and CIF/NIF sets the order in which they are coded.
    const vexadat::Lista lineas = oRelacionDeEntradas->LeerLista(
        "SELECT Entregas.Numero_Entrega AS NumeroEntrega, Cultivador.Cif_Nif AS CifNifCultivador, "
        "Entregas.Fecha_Recepcion AS Fecha, Entregas.Codigo_Centro_Recepcion AS CodigoCentroRecepcion, "
        "Autorizado.Cif_Nif AS CifNifAutorizado, Cultivador.Numero_Solicitud_Pago_Unico AS "
        "NumeroSolicitudPagoUnico, "
        "Cultivador.Primer_Apellido_Razon_Social & ' ' & Cultivador.Segundo_Apellido & ', ' & "
        "Cultivador.Nombre AS "
        "NombreRazonSocialCultivador, Autorizado.Primer_Apellido_Razon_Social & ' ' & "
        "Autorizado.Segundo_Apellido & "
        "', ' & Autorizado.Nombre AS NombreRazonSocialAutorizado, Entregas.Sano_Cabal_Comercial AS SCC, "
        "Entregas.Plasticos, Entregas.Humedad, Entregas.Impurezas, Entregas.Peso_Neto AS PesoNeto, "
        "Entregas.Boleta_Anulada AS EntregaAnulada, Entregas.Entrega_Multiple, Entregas.Peso_bruto, "
        "Entregas.Tara_vehiculo, Entregas.Matricula_Vehiculo_Traccion, Entregas.Matricula_contenedor, "
        "Cultivadores_Entrega.Peso_neto, Entregas.Grado, Entregas.Color, Entregas.Hebra, "
        "Entregas.Rendimiento, "
        "Entregas.Otros FROM (Relacion_De_Entradas INNER JOIN Entregas ON Relacion_De_Entradas.Id = "
        "Entregas.Id_Relacion_Entrada) INNER JOIN ((Cultivadores_Entrega LEFT JOIN Terceros AS Autorizado ON "
        "Cultivadores_Entrega.Id_Tercero_Autorizado = Autorizado.Id) INNER JOIN Terceros AS Cultivador ON "
        "Cultivadores_Entrega.Id_Tercero_Cultivador = Cultivador.Id) ON Entregas.Id = "
        "Cultivadores_Entrega.Id_Entrega "
        "WHERE Relacion_De_Entradas.Id= " +
        id + " AND Entregas.Id_Relacion_Entrada = " + id +
        " ORDER BY Entregas.Codigo_Centro_Recepcion, Entregas.Numero_Entrega, Cultivador.cif_nif");
    const vb::Matriz conf = LeerConfiguracionCodigos(*oRelacionDeEntradas, d.nombre);

    TextoCodigoSeguridad t(d.nombre);
    // Read ahead of the chain because it serves twice: its numeric value, 12 for "0012", is the
    // limit of the sum below, and its text closes the key.
    const std::string numero = t.Cadena(hoja(0, 0), "Numero_Relacion");
    // Kilos of every sheet numbered below this one; none for the first.
    const vexadat::Lista acumulado = oRelacionDeEntradas->LeerLista(
        "SELECT SUM(pESO_TOTAL) FROM Relacion_De_Entradas where VAl(numero_Relacion) < " +
        ado::SqlNumero(vb::Variant(vb::Val(numero))));

    // The ten blanks after the staff NIF are fixed and do not depend on the rows.
    t.Fecha(hoja(2, 0), "Fecha_Relacion")
        .Texto(conf(ConfCifNifEmpresa, 0), 10, "Cif_Nif_Empresa")
        .Texto(hoja(3, 0), 10, "NifPersonalDesmotadora")
        .Blanco(10);
    if (acumulado)
        t.Ceros((*acumulado)(0, 0), 8, "acumulado de las relaciones anteriores");
    else
        t.Ceros(vb::Variant(0), 8, "");
    // The test of lineas must come first, as the row count is read through it.
    for (std::size_t r = 0; lineas && r < lineas->Filas(); ++r) {
        const vb::Matriz& l = *lineas;
        // Each row repeats the weights and marks of its delivery. Column 12 is the net weight of
        // the whole delivery and column 19 the share of this row's grower, so both are coded.
        // Humidity and impurities take five digits here, against six in the delivery document.
        t.TalCual(CodigoFactoriaSesion(), "Codigo_Factoria")
            .CodigoConCeros(l(3, r), 2, "Codigo_Centro_Recepcion")
            .CodigoConCeros(l(0, r), 6, "Numero_Entrega")
            .Texto(l(1, r), 10, "CifNifCultivador")
            .Escalado(l(10, r), 100, 5, "Humedad")
            .Escalado(l(11, r), 100, 5, "Impurezas")
            .Marca(l(8, r))
            .Marca(l(9, r))
            .Ceros(l(15, r), 6, "Peso_Bruto")
            .Ceros(l(16, r), 6, "Tara_Vehiculo")
            .Ceros(l(12, r), 6, "Peso_Neto")
            .Ceros(l(19, r), 6, "Peso_Neto del cultivador")
            .Marca(l(13, r))
            .TextoSinBlancosIniciales(l(17, r), 9, "Matricula_Vehiculo_Traccion")
            .TextoSinBlancosIniciales(l(18, r), 9, "Matricula_Contenedor")
            .TextoOBlanco(l(20, r), 10, "Grado")
            .TextoOBlanco(l(21, r), 10, "Color")
            .TextoOBlanco(l(22, r), 10, "Hebra")
            .TextoOBlanco(l(23, r), 10, "Rendimiento")
            .TextoOBlanco(l(24, r), 10, "Otros");
    }
    // The sheet number goes in uncut, unlike the delivery number, so it must be stored with four
    // characters for the key to reach 12.
    return t.Textos(ClaveDe(conf, t, "08", "00", numero));
}

// ---- raw-cotton book sheet

TextosCodigo TextosLibroAlgodonBruto(double Id) {
    const Documento d{"CodigoSeguridadLibroAlgodonBruto", "de la hoja del libro de algodón bruto"};
    // There is one row per movement with the sheet's own columns repeated, so row 0 serves for the
    // header. Sorting by direction, quantity and concept ties the order of the text to the content
    // of the movements and not to the order in which they were entered.
    const vb::Matriz h = Filas(
        *oLibroContabilidadAlgodon,
        "SELECT Numero_Hoja as NumeroHoja, Fecha as FechaHoja, Acumulado_Anterior_Salidas as "
        "AcumuladoSalidas, "
        "Acumulado_Anterior_Entradas as AcumuladoEntradas, Existencias as Existencias, Cif_Nif as CifNif, "
        "Entrada_Salida as EntradaSalida, Cantidad as Cantidad, Concepto FROM Libro_Contabilidad_Algodon, "
        "Contabilidad_Algodon, Terceros WHERE Libro_Contabilidad_Algodon.Id = " +
            IdSql(Id) +
            " AND Terceros.Id = Id_Personal_Desmotadora AND Contabilidad_Algodon.Id_Libro_Contabilidad = "
            "Libro_Contabilidad_Algodon.Id ORDER BY Contabilidad_Algodon.Entrada_Salida, "
            "Contabilidad_Algodon.Cantidad, Contabilidad_Algodon.Concepto",
        d, "la hoja no existe, no tiene movimientos o no tiene personal de la desmotadora");
    const vb::Matriz conf = LeerConfiguracionCodigos(*oLibroProductosDesmotacion, d.nombre);

    TextoCodigoSeguridad t(d.nombre);
    // The stock is signed and takes 13 characters: 25000 gives "+000000025000".
    t.Fecha(h(1, 0), "Fecha").Texto(h(5, 0), 10, "Cif_Nif").ConSigno(h(4, 0), 12, "Existencias");
    for (std::size_t r = 0; r < h.Filas(); ++r)
        t.TalCual(h(6, r), "Entrada_Salida")
            .TextoMayusculasRecortado(h(8, r), 75, "Concepto")
            .ConSigno(h(7, r), 10, "Cantidad");
    return t.Textos(ClaveDe(conf, t, "21", "00", t.Cadena(h(0, 0), "Numero_Hoja")));
}

// ---- ginning-products book sheets

namespace {

// The two layouts of the products book: fibre sheets count bales too.
TextosCodigo TextosProductos(double Id, bool fibra) {
    const Documento d{fibra ? "CodigoSeguridadLibroProductos" : "CodigoSeguridadLibroProductosBis",
                      "de la hoja del libro de productos de desmotación"};
    // Columns 7 to 9 (delivery note, direction and quantity) hold the same place in both lists.
    // After them the lists part: Cantidad_Origen is column 14 for fibre and column 10 for the
    // rest. Both texts end in a blank because "FROM" is joined straight on to them.
    const std::string columnas =
        fibra ? "Numero_Albaran as NumeroAlbaran, Entrada_Salida as EntradaSalida, Cantidad as Cantidad, "
                "Acumulado_Balas_Entradas, Acumulado_Balas_Salidas, Existencias_Balas, Numero_Balas , "
                "Cantidad_Origen "
                "as CantidadOrigen, Origen_Produccion as OrigenProduccion, Concepto "
              : "Numero_Albaran as NumeroAlbaran, Entrada_Salida as EntradaSalida, Cantidad as Cantidad, "
                "Cantidad_Origen as CantidadOrigen, Origen_Produccion as OrigenProduccion ";
    const vb::Matriz h = Filas(
        *oLibroProductosDesmotacion,
        "SELECT Numero_Hoja as NumeroHoja, Fecha as FechaHoja, Libro_Productos_Desmotacion.Tipo_Producto as "
        "TipoProducto, Acumulado_Anterior_Salidas as AcumuladoSalidas, Acumulado_Anterior_Entradas as "
        "AcumuladoEntradas, Existencias as Existencias, Cif_Nif as CifNif,  " +
            columnas +
            "FROM Libro_Productos_Desmotacion, Productos_Desmotacion, Terceros WHERE "
            "Libro_Productos_Desmotacion.Id = " +
            IdSql(Id) +
            " AND Terceros.Id = Id_Personal_Desmotadora AND Productos_Desmotacion.Id_Libro_Productos = "
            "Libro_Productos_Desmotacion.Id ORDER BY Productos_Desmotacion.Entrada_Salida, "
            "Productos_Desmotacion.Cantidad, Productos_Desmotacion.Numero_Albaran",
        d, "la hoja no existe, no tiene movimientos o no tiene personal de la desmotadora");
    const vb::Matriz conf = LeerConfiguracionCodigos(*oLibroProductosDesmotacion, d.nombre);

    TextoCodigoSeguridad t(d.nombre);
    t.Fecha(h(1, 0), "Fecha").Texto(h(6, 0), 10, "Cif_Nif").ConSigno(h(5, 0), 12, "Existencias");
    // Column 12 exists only in the fibre list, so this read must stay behind the test.
    if (fibra) t.ConSigno(h(12, 0), 10, "Existencias_Balas");
    for (std::size_t r = 0; r < h.Filas(); ++r) {
        // The last argument asks for upper case, so the same delivery note typed in small letters
        // gives the same text.
        t.TalCual(h(8, r), "Entrada_Salida").TextoSinBlancosIniciales(h(7, r), 15, "Numero_Albaran", true);
        if (fibra)
            t.TextoSinBlancosIniciales(h(16, r), 15, "Concepto", true)
                .ConSigno(h(9, r), 10, "Cantidad")
                .Ceros(h(13, r), 6, "Numero_Balas")
                .ConSigno(h(14, r), 10, "Cantidad_Origen");
        else
            t.ConSigno(h(9, r), 10, "Cantidad").ConSigno(h(10, r), 10, "Cantidad_Origen");
    }
    // Taken from row 0, since the product type belongs to the sheet and not to the movement. The
    // numeric code fills the part of the key, so it needs two characters.
    const std::string producto = CodigoNumericoProducto(t.Cadena(h(2, 0), "Tipo_Producto"));
    // The type keeps the two layouts apart: the same product and sheet number give different keys
    // under "20" and "50".
    return t.Textos(ClaveDe(conf, t, fibra ? "20" : "50", producto, t.Cadena(h(0, 0), "Numero_Hoja")));
}

}  // namespace

TextosCodigo TextosLibroProductos(double Id) {
    return TextosProductos(Id, true);
}

TextosCodigo TextosLibroProductosBis(double Id) {
    return TextosProductos(Id, false);
}

// ---- bale book sheet

TextosCodigo TextosHojaLibroBalas(double Id) {
    const Documento d{"CodigoSeguridadHojaLibroBalas", "de la hoja del libro de balas"};
    const std::string id = IdSql(Id);
    // One row per bale, sorted by number to set the order in which the bales are coded. A sheet
    // without bales gives no row and is refused, unlike an entry register sheet without
    // deliveries.
    const vb::Matriz h = Filas(
        *oHojasLibroBalas,
        "SELECT Hojas_Libro_Balas.Fecha_Creacion as FechaHoja, Hojas_Libro_Balas.Numero_Hoja as NumeroHoja, "
        "Balas.Fecha_Creacion as FechaBala, Turno_Desmotacion as TurnoDesmotado, Numero_Bala as NumeroBala, "
        "Balas.Tren_Desmotado as TrenDesmotado, Peso_Neto as PesoBala, Humedad, Terceros.Cif_Nif as "
        "NifControlador, Peso_Hoja as PesoHoja, Numero_Balas_Hoja as NumeroBalasHoja, Peso_Acumulado as "
        "PesoAcumulado, Numero_Balas_Acumuladas as NumeroBalasAcumuladas FROM Hojas_Libro_Balas, Balas, "
        "Terceros "
        "WHERE Hojas_Libro_Balas.id = " +
            id +
            " AND Terceros.Id = Hojas_Libro_Balas.Id_Tercero_Personal_Desmotadora AND Id_Hoja_Libro_Balas "
            "= " +
            id + " ORDER BY  Numero_Bala",
        d, "la hoja no existe, no tiene balas o no tiene personal de la desmotadora");
    const vb::Matriz conf = LeerConfiguracionCodigos(*oHojasLibroBalas, d.nombre);

    TextoCodigoSeguridad t(d.nombre);
    // The bale count and the weight are the figures stored in the sheet; they are not added up
    // from the bales read here.
    t.Fecha(h(0, 0), "Fecha_Creacion")
        .Texto(h(8, 0), 10, "NifControlador")
        .Ceros(h(10, 0), 5, "Numero_Balas_Hoja")
        .Ceros(h(9, 0), 8, "Peso_Hoja");
    for (std::size_t r = 0; r < h.Filas(); ++r)
        t.TalCual(h(5, r), "Tren_Desmotado")
            .TalCual(h(4, r), "Numero_Bala")
            .Ceros(h(6, r), 3, "Peso_Neto")
            .Escalado(h(7, r), 10, 3, "Humedad")
            .Texto(h(3, r), 1, "Turno_Desmotacion")
            .Fecha(h(2, r), "Fecha_Creacion de la bala");
    // Stand 9 is the gin's own high-impurity fibre, a book of its own type.
    const std::string tren = t.Cadena(h(5, 0), "Tren_Desmotado");
    // The first bale's stand decides for the whole sheet: "1" gives type "24" and part "01", "9"
    // gives type "54" and part "09". With a four-character sheet number, a stand of two characters
    // would make the key too long and Textos would refuse it.
    return t.Textos(
        ClaveDe(conf, t, tren == "9" ? "54" : "24", "0" + tren, t.Cadena(h(1, 0), "Numero_Hoja")));
}

// ---- end-of-campaign annex

TextosCodigo TextosCertificadoKgs() {
    const Documento d{"CodigoSeguridadCertificadoKgs", "del certificado de kilos entregados"};
    const vb::Matriz total =
        // The shares the annex counts and prints in its totals, annulled documents left out.
        Filas(*oTerceros, vexarep::acrInformeListadoKgsEntregadosFinCampana::ConsultaTotales(), d,
              "no se han podido sumar los kilos de los cultivadores");
    const vb::Matriz conf = LeerConfiguracionCodigos(*oLibroProductosDesmotacion, d.nombre);

    TextoCodigoSeguridad t(d.nombre);
    // Drops the sign, because Ceros would write a minus in front of the digits and make the field
    // one character wider.
    auto absoluto = [](const vb::Variant& v) {
        return v.esNull() ? vb::Variant(0) : vb::Variant(std::fabs(vb::CDbl(v)));
    };
    // Without any grower share the sum has no value: no kilos.
    t.Ceros(absoluto(total(0, 0)), 10, "EntregasSinDesmotar")
        .Ceros(absoluto(total(1, 0)), 12, "TotalPesoNeto");
    // The number is a constant, so the key depends only on the campaign and the factory code;
    // within one campaign only the kilos in the data text can change the pair.
    return t.Textos(ClaveDe(conf, t, "83", "00", "0001"));
}

}  // namespace vexa
