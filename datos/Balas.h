#pragma once
// One bale: the gin stand and number that identify it, type, creation date and shift, weights and
// humidity, its lot, bale-book sheet and hygrometer, and the packages that carried it.
#include <string>
#include <string_view>
#include <vector>

#include "datos/ClaseTabla.h"

namespace vexadat {

class Balas : public ClaseTabla {
public:
    Balas() : ClaseTabla("Balas", Variantes{.generacionA = true, .memoVacioComoCero = true}) {}

    using ClaseTabla::LeerListaEnRecordset;
    using ClaseTabla::sMensajeValidacion;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, TrenDesmotado, "Tren_Desmotado")
    VEXA_PROPIEDAD(std::string, NumeroBala, "Numero_Bala")
    VEXA_PROPIEDAD(std::string, TipoBala, "Tipo_Bala")
    VEXA_PROPIEDAD(vb::Fecha, FechaCreacion, "Fecha_Creacion")
    VEXA_DIA_LIBROS("Fecha_Creacion", "La bala")
    VEXA_PROPIEDAD(std::string, TurnoDesmotacion, "Turno_Desmotacion")
    VEXA_PROPIEDAD(std::int32_t, PesoNeto, "Peso_Neto")
    VEXA_PROPIEDAD(std::int32_t, PesoBruto, "Peso_Bruto")
    VEXA_PROPIEDAD(std::int32_t, PesoArpillera, "Peso_Arpillera")
    VEXA_PROPIEDAD(std::int32_t, ModificacionPesoNeto, "Modificacion_Peso_Neto")
    VEXA_PROPIEDAD(vb::Variant, FechaModificacionPeso, "Fecha_Modificacion_Peso")
    VEXA_PROPIEDAD(double, IdLote, "Id_Lote")
    VEXA_PROPIEDAD(double, IdHigrometro, "Id_Higrometro")
    VEXA_PROPIEDAD(double, IdHojaLibroBalas, "Id_Hoja_Libro_Balas")
    VEXA_PROPIEDAD(float, Humedad, "Humedad")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaquete, "Numero_Paquete")
    VEXA_PROPIEDAD(std::int32_t, NumeroPaqueteSSCC, "Numero_Paquete_SSCC")
    VEXA_PROPIEDADES_AUDITORIA(vb::Fecha)

    bool EsValido() override;

    // Sample remains (type "2") are kept under a stand of their own, "8", that no bale book takes: no
    // sheet ever holds them and no day close waits for them. The editor, the package load, the sheets
    // and the close all ask here.
    static constexpr const char* TipoRestosMuestras = "2";
    static constexpr const char* TrenRestosMuestras = "8";
    // False for the stand of sample remains: a bale-book sheet owes a place to every other bale.
    static bool TrenConLibro(std::string_view tren);
    // The same as an SQL condition over the stand column given.
    static std::string SqlTrenConLibro(std::string_view columna);
    // Why a new bale of that type cannot be kept under that stand ("una bala de tipo 2 (RESTOS
    // MUESTRAS) va en el tren 8"); empty when it can.
    static std::string TrenNoValido(std::string_view tipo, std::string_view tren);
    // A bale's number is a whole number from 1 to 99 999: a stand's first sheet begins with bale 1, so
    // no sheet could ever take a bale 0. Why `numero` is none ("debe ser un número entero entre 1 y
    // 99.999", as the editor's box says it); empty when it is. Añadir and the package load ask it.
    static constexpr long NumeroMinimo = 1;
    static constexpr long NumeroMaximo = 99999;
    static std::string NumeroNoValido(std::string_view numero);

    // A load that read by value, inside its write transaction, every stored number of a stand says
    // that the bale of that stand and five-digit number is not stored: the next Añadir of that very
    // bale, with nothing written in between, takes its word instead of reading again. Any other
    // Añadir reads.
    void NoGuardada(const std::string& tren, const std::string& numero);
    // A load that asked FechasNoAdmitidas of its whole package inside its write transaction found the
    // day of the bale of that stand and number taken: the next Añadir or Actualizar of that very bale on
    // that day, with nothing written in between, takes the package's word (which saw the package's own
    // bales, those stored after this one included) instead of asking the stored bales alone.
    void FechaAdmitida(const std::string& tren, const std::string& numero, vb::Fecha dia);

    // The day a bale may carry, said of the bale of that stand and number as every path says it: one
    // the books take (FechaNoAdmitidaEnLibros), not one the close has already made final in them (seven
    // days after it), and none earlier than a bale of a lower number of its stand (bales are numbered
    // as they are made). Empty when it may. Añadir and a change of date ask it, and so do the editor
    // and the package load before.
    static std::string FechaNoAdmitida(ado::Connection& c, std::string_view tren, std::string_view numero,
                                       vb::Fecha dia);
    // FechaNoAdmitida of the bale in the bag; a bale without its stand or number is the required values'.
    std::string DiaNoAdmitido(ado::Connection& c, vb::Fecha dia) override;
    // A bale a package brings: its stand, number, type and day.
    struct BalaTraida {
        std::string tren, numero, tipo;
        vb::Fecha dia;
    };
    // FechaNoAdmitida of every bale of a package at once (one record per bale), in the same words: the
    // bale numbered just below one is the stored one or the package's own, as the package would leave
    // the stand once loaded in number order. A bale the package stores again with its stored day, or
    // one it cannot store over the stored one (in a lot, on a sheet, of another type), is not asked,
    // as Actualizar does not ask it; the stored one stays below the next. A few statements per stand;
    // the reasons in the order of `balas`, empty where the day may.
    static std::vector<std::string> FechasNoAdmitidas(ado::Connection& c,
                                                      const std::vector<BalaTraida>& balas);
    // Why the bale of that code and type cannot go in a lot of `tipoLote` (a lot takes bales of its own
    // type); empty when it can. Putting a bale in a lot asks it, on every path.
    static std::string TipoNoAdmitidoEnLote(std::string_view codigo, std::string_view tipoBala,
                                            std::string_view tipoLote);

protected:
    // Bale numbers run per stand: a second bale with the stand and number of a stored one is refused,
    // also when another workstation stored it after this one proposed the number. A new bale must also
    // stand where its type goes (TrenNoValido); a stored one keeps the place it was given.
    void ComprobarDuplicado(ado::Connection& c) override;
    // A change of date asks the date rule, and so does a change of stand or number (no window or
    // package makes one: a bale keeps both); a bale put in a lot asks that the lot be of its type.
    void ComprobarCambio(ado::Connection& c, ado::Recordset& fila) override;
    // A bale of a day the close has made final in the books (seven days after it) stays as it is.
    void ComprobarBorrado(ado::Connection& c, ado::Recordset& fila) override;

private:
    struct NoGuardadaSabida {
        std::pair<long long, long long> marca{0, 0};
        std::string tren, numero;
    } noGuardada_;
    struct FechaSabida {
        std::pair<long long, long long> marca{0, 0};
        std::string tren, numero;
        vb::Fecha dia;
    } fechaAdmitida_;
    // Whether the write under way is the one FechaAdmitida spoke for (said once).
    bool FechaYaAdmitida(ado::Connection& c, const std::string& tren, const std::string& numero);

public:
    // A bale of a stand with a book that no bale-book sheet holds yet.
    struct SinHojaLibro {
        std::string tren, numero;
        vb::Fecha dia;
    };
    // The bales of the stands given (none: no bale) of that day or earlier on no bale-book sheet,
    // oldest day first, at most `maximo`. A book sheet of the books their stand posts to must wait for
    // them: the bale-book sheet that books them posts to those books on its day, and refuses a day they
    // already have a sheet for. Which stands post to a book is the bale book's to say.
    std::vector<SinHojaLibro> SinHojaLibroBalas(vb::Fecha dia, const std::vector<std::string>& trenes,
                                                std::size_t maximo = 11);
    // Puts the stand's bales numbered `primera` to `ultima` (five digits each, on no sheet) on the sheet
    // `idHoja`, in one statement by the numbers' index, under the caller's write lock: the sheet has
    // checked that run under that lock. Only the sheet's column changes, which no rule of a bale looks
    // at (ComprobarCambio asks of a new day, stand, number or lot). A bale of the run missing or already
    // on a sheet raises 219 and the caller's transaction goes back whole.
    void PonerEnHoja(const std::string& tren, long primera, long ultima, double idHoja);
};

}  // namespace vexadat
