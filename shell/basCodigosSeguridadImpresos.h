#pragma once
// The security code of every official document the gin prints. Each builder reads the rows the
// document shows, lays them out field after field at fixed widths (the data text) and returns the
// 5-digit code of that text under the document's 12-character number (the key). The printing window
// calls the builder right before it asks the report factory for the document and hands the code on;
// the code is never stored.
//
// A builder fails (ErrorVB) with a sentence naming the document and the missing value when the
// document cannot be coded: no row for the Id, no configuration row, or a value without text. The
// caller shows it and prints nothing for that document.
#include <string>
#include <string_view>

#include "datos/ClaseTabla.h"
#include "vb/Variant.h"

namespace vexa {

// ---- the key

// The document number: the campaign's last two characters, the gin code, type, part and number
// ("2017", "07", "05", "02", "0123" give "170705020123").
std::string NumeroDocumento(std::string_view campana, std::string_view codigoFactoria, std::string_view tipo,
                            std::string_view parte, std::string_view numero);

// The gin's configuration row as the builders read it, through any record object: Denominacion_Factoria,
// Codigo_Factoria, Campaña, Cif_Nif_Empresa, ... in this order. The row exists only when the
// company's province and municipality are in the reference tables; without it the call fails,
// naming `documento` ("del documento de recepción").
vb::Matriz LeerConfiguracionCodigos(vexadat::ClaseTabla& instancia, const std::string& documento);
// Columns of that row.
constexpr std::size_t ConfCodigoFactoria = 1;
constexpr std::size_t ConfCampana = 2;
constexpr std::size_t ConfCifNifEmpresa = 3;

// ---- the data text

// What a document's code is computed over: its number and its data text.
struct TextosCodigo {
    std::string clave;
    std::string datos;
};
// The 5-digit code of those texts.
std::string CodigoSeguridad(const TextosCodigo& textos);

// Lays a document's data text out field by field. Every maker names its field, so a value that
// cannot be turned into text fails with a sentence naming the document and the field.
class TextoCodigoSeguridad {
public:
    // `documento`: how the document is named in a failure ("del documento de recepción").
    explicit TextoCodigoSeguridad(std::string documento) : documento_(std::move(documento)) {}

    // "ddmmyyyy" / "hhmm" (24-hour).
    TextoCodigoSeguridad& Fecha(const vb::Variant& v, std::string_view campo);
    TextoCodigoSeguridad& Hora(const vb::Variant& v, std::string_view campo);
    // At least `cifras` digits, zeros on the left; more digits lengthen the text; "-" before a negative.
    TextoCodigoSeguridad& Ceros(const vb::Variant& v, int cifras, std::string_view campo);
    // The value times `factor` rounded to the nearest whole number (halves away from zero), then Ceros.
    // A single-precision value is multiplied in single precision, as it is stored.
    TextoCodigoSeguridad& Escalado(const vb::Variant& v, int factor, int cifras, std::string_view campo);
    // "+" for 0 or more, "-" below, then the absolute value under Ceros.
    TextoCodigoSeguridad& ConSigno(const vb::Variant& v, int cifras, std::string_view campo);
    // "S" when true, "N" when false or without value.
    TextoCodigoSeguridad& Marca(const vb::Variant& v);
    // Cut to `ancho` characters or padded with blanks on the right.
    TextoCodigoSeguridad& Texto(const vb::Variant& v, int ancho, std::string_view campo);
    // `ancho` blanks when the value is missing or the empty text, else Texto.
    TextoCodigoSeguridad& TextoOBlanco(const vb::Variant& v, int ancho, std::string_view campo);
    // Cut to `ancho` characters or padded with zeros on the left.
    TextoCodigoSeguridad& CodigoConCeros(const vb::Variant& v, int ancho, std::string_view campo);
    // Leading blanks removed (and, with `mayusculas`, in upper case), then Texto.
    TextoCodigoSeguridad& TextoSinBlancosIniciales(const vb::Variant& v, int ancho, std::string_view campo,
                                                   bool mayusculas = false);
    // In upper case, blanks removed at both ends, then Texto.
    TextoCodigoSeguridad& TextoMayusculasRecortado(const vb::Variant& v, int ancho, std::string_view campo);
    TextoCodigoSeguridad& Blanco(int ancho);
    // The text unchanged.
    TextoCodigoSeguridad& TalCual(const vb::Variant& v, std::string_view campo);

    const std::string& Datos() const { return datos_; }
    // The key with the text laid out so far; a key that is not 12 characters long fails.
    TextosCodigo Textos(const std::string& clave) const;

    // The text a value gives, or a failure naming the field when it has none.
    std::string Cadena(const vb::Variant& v, std::string_view campo) const;
    [[noreturn]] void SinValor(std::string_view campo) const;

private:
    std::string documento_;
    std::string datos_;
};

// A value rounded to the nearest whole number, halves away from zero, after the binary noise of a
// product is removed (12.35 × 100 gives 1235).
long long RedondearCercano(double v);

// ---- the builders (argument: the row Id of the document; result: the 5-character code)

std::string CodigoSeguridadDocumentoRecepcion(double Id);  // delivery control document, type "05"
std::string CodigoSeguridadRelacionEntradas(double Id);    // entry register sheet, "08"
std::string CodigoSeguridadLibroAlgodonBruto(double Id);   // raw-cotton book sheet, "21"
std::string CodigoSeguridadLibroProductos(double Id);      // fibre products book sheet, "20"
std::string CodigoSeguridadLibroProductosBis(double Id);   // other products book sheet, "50"
std::string CodigoSeguridadHojaLibroBalas(double Id);      // bale book sheet, "24" ("54" stand 9)
std::string CodigoSeguridadCertificadoKgs();               // end-of-campaign annex, "83"

// The key and data text each builder codes (for checks and tests).
TextosCodigo TextosDocumentoRecepcion(double Id);
TextosCodigo TextosRelacionEntradas(double Id);
TextosCodigo TextosLibroAlgodonBruto(double Id);
TextosCodigo TextosLibroProductos(double Id);
TextosCodigo TextosLibroProductosBis(double Id);
TextosCodigo TextosHojaLibroBalas(double Id);
TextosCodigo TextosCertificadoKgs();

}  // namespace vexa
