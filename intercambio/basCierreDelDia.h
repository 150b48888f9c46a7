#pragma once
// Closing the working days one at a time, taking the latest close back, and re-opening a day whose
// daily file was already sent with the code the authority gives. The day close window calls these.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "datos/Entregas.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "vb/Fecha.h"
#include "vb/Variant.h"

namespace vexa {

// Refusals of a close (raised as ErrorVB with the code as number).
constexpr long RechazoNoHayDiaParaCerrar = 1001;
constexpr long RechazoEntregasSinRelacion = 1002;
constexpr long RechazoBalasSinHoja = 1003;
constexpr long RechazoSinActividad = 1006;
constexpr long RechazoDiaFuturo = 1008;
constexpr long RechazoSuspendido = 1009;
constexpr long RechazoAsientosAlgodonSinLibro = 1010;
constexpr long RechazoAsientosProductosSinLibro = 1011;
// The day asked about is no longer the next to close once the close holds the database.
constexpr long RechazoCambiadoEntretanto = 1012;
// Another workstation closed a day while the question waited (D: the day it closed).
constexpr long RechazoCerradoEntretanto = 1013;
// Loads of the day or earlier deleted to be typed again and neither stored again nor dismissed.
constexpr long RechazoCargasPorVolver = 1014;
// Deliveries of the day or earlier bearing the same quality document number (an older build stored them).
constexpr long RechazoAnexosRepetidos = 1015;
// The last refusal code of a close.
constexpr long UltimoRechazoCierre = RechazoAnexosRepetidos;

// The extra text of message 108 for a refusal code about day D.
std::string TextoRechazoCierre(long codigo, vb::Fecha dia);

// The bales created on or before a day that no sheet holds, earliest first, each with its reason.
// `hojas`, when given, receives the sheets to make for them, in their order, those of days after
// `hasta` among them (the close's way makes one when it makes that day's other sheets again).
std::vector<BalaSinHoja> BalasSinHoja(vb::Fecha hasta, std::vector<HojaPosible>* hojas = nullptr);
// The bales as the clerk reads them: at most 10 codes with their days ("y N más" for the rest), each
// reason with its way out, and then the way of the sheets to make, in their order (`hojas`, none for a
// package), and the close of `cierre`, when given.
std::string TextoBalasSinHoja(const std::vector<BalaSinHoja>& balas,
                              const std::vector<HojaPosible>& hojas = {},
                              std::optional<vb::Fecha> cierre = std::nullopt);
// The other branches the words of TextoBalasSinHoja offer: for each reason whose line offers deleting
// its bales after its whole way, the deletion, then the acts of the close's way the lines after it say.
std::vector<vexadat::CaminoSalida> SalidasBorrandoBalas(const std::vector<BalaSinHoja>& balas,
                                                        const std::vector<HojaPosible>& hojas,
                                                        std::optional<vb::Fecha> cierre = std::nullopt);
// The acts of the ways of `balas` that come before their sheets (each act once, bale after bale), then
// the bale-book sheets to make, those that can be made now first, then those that wait for those ways;
// then what those ways do once the sheets are made (a bale put back in its lot); with `cierre`, then the
// sheets of the other books that the close would wait for (those the bale-book sheets post to, and any
// with entries of its week on no sheet, and the raw-cotton sheets of the days of `algodon`), each book's
// days in order, and the close. Empty without acts. A bale no act of the program mends gives only who
// alone can.
vexadat::CaminoSalida SalidaBalasSinHoja(const std::vector<BalaSinHoja>& balas,
                                         const std::vector<HojaPosible>& hojas,
                                         std::optional<vb::Fecha> cierre = std::nullopt,
                                         const std::set<vb::Fecha>& algodon = {});
// The deliveries received on or before a day that no entry register sheet holds, as the clerk reads
// them: at most 10 with their days ("y N más" for the rest) and what the first of them needs to go
// into a sheet. Empty when there is none.
std::string TextoEntregasSinHoja(vb::Fecha hasta);
// The way out of those deliveries, ending in the close of that day: the sheet of the first day, made
// once what stands in its way (the closes, the books' sheets from that day on) is undone from the last
// and made again after it, or every day's sheet in order when nothing does; the missing numbers first
// when its centre lacks some. Who alone can mend it when a delivery is out of its centre's run.
vexadat::CaminoSalida SalidaEntregasSinHoja(vb::Fecha hasta);
// The raw-cotton entries dated on or before a day that no raw-cotton book sheet holds, as the clerk
// reads them: at most 10 of their days ("y N más" for the rest). Empty when there is none.
std::string TextoAlgodonSinHoja(vb::Fecha hasta);
// The products entries dated on or before a day that no products book sheet holds, as the clerk reads
// them: at most 10 products with their days ("y N más" for the rest). Empty when there is none.
std::string TextoProductosSinHoja(vb::Fecha hasta);
// The way out of the close of `cierre` refused for entries of its week's first day or earlier on no
// sheet of the raw-cotton book or a products book: the sheets each book has from the first such day on
// deleted, the last first (the raw-cotton book's, then each product's), then each book's sheets of
// those days and of the deleted ones in date order, the raw-cotton book first, then the close. Who
// alone can mend it when a sheet to delete stays, or the day is one the close has made final.
vexadat::CaminoSalida SalidaAsientosSinHoja(vb::Fecha cierre);
// The first steps that make room for a delivery of day `c.Fecha` in the register: the closes, then the
// sheets that reach its day, each undone from the last. Empty when nothing stands in its way.
std::vector<std::string> PasosHastaSuDia(const vexadat::CabidaEntrega& c);
// The text shown after closing day D.
std::string TextoDiaCerrado(vb::Fecha dia);

// The smallest value, the first of equal ones (dates chronologically).
vb::Variant MinimoMatriz(const std::vector<vb::Variant>& valores);
// 1 September of the campaign year plus five: no activity of a kind.
vb::Fecha FechaLejana();

// The next day to close; raises 1006 when nothing happened after the latest close.
vb::Fecha SiguienteDiaACerrar();
// The checks of a candidate day, in order; the first that fails raises its code. With `preguntar`
// asks message 109 when the day is today (never while a transaction is open).
bool ComprobarDiaACerrar(vb::Fecha dia, bool preguntar = true);
// Computes and checks the next close (asking its question) with nothing held, then checks it again and
// inserts it under one write transaction, so two workstations cannot close the same day; returns the
// day closed. Refusals raise their code; nothing is inserted then.
vb::Fecha CerrarSiguienteDia();
// The close as the window's "Añadir" does it: refusals shown in message 108, other errors in the
// error window, the closed day announced. True when a day was closed.
bool AccionAñadirCierre();

// The closes for the list, as (Fecha_Cierre "dd/mm/yyyy", Numero_Paquete_SSCC as stored), in the
// order asked: by closed day or by package, ascending or descending.
enum class OrdenCierres { DiaAscendente, DiaDescendente, EnvioAscendente, EnvioDescendente };
std::vector<std::pair<std::string, std::string>> ListaCierres(
    OrdenCierres orden = OrdenCierres::DiaAscendente);

// Outcome of taking a close back.
enum class BorradoCierre { Borrado, NoEsElUltimo, EnvioNoEsElUltimo, NoExiste };
struct ResultadoBorradoCierre {
    BorradoCierre Resultado;
    std::string Motivo;  // what the user is told when it was not done
};
// Deletes the latest close `diaCerrado` ("dd/mm/yyyy"). With `numeroEnvio` other than 0 its daily
// file is undone first (its rows marked as not sent, the six daily counters back to numeroEnvio - 1)
// in the same transaction as the deletion: either both happen or neither does.
ResultadoBorradoCierre BorrarUltimoCierre(const std::string& diaCerrado, long numeroEnvio);
// Undoes daily file N alone, in a transaction of its own: false, with nothing changed, when N is not
// the latest daily file.
bool AccionBorrarPaqueteUnico(long numeroPaquete);
// Sets a type's counter inside the caller's transaction.
void DisminuirNumeroPaquete(const std::string& tipo, long numero);

// A fresh request code for the authority (the digits of GenerarNumeroUnico).
std::string NuevoCodigoPeticion();
// The request code for re-opening day `dia` ("dd/mm/yyyy") of daily file `envio` ("00000") of gin
// `factoria`: the one this workstation gave for the same gin, day and file, kept until a code for it
// re-opened the day, so a code the authority dictated for it still serves; otherwise, or when `nueva`
// (the clerk asks for another), a fresh one, kept from then on in its place.
std::string CodigoPeticionApertura(const std::string& factoria, const std::string& dia,
                                   const std::string& envio, bool nueva = false);
// The kept request is done with: a code given for it re-opened its day.
void OlvidarPeticionApertura();
// True when the typed code is exactly the re-opening code of these four texts.
bool CodigoAperturaValido(const std::string& codigoFactoria, const std::string& diaAbrir,
                          const std::string& ficheroEnvio, const std::string& codigoPeticion,
                          const std::string& codigoTecleado);

}  // namespace vexa
