/*
 * Numbers, checks, stores and deletes the register sheets that gather a day's deliveries, and
 * keeps them in step with the raw-cotton movements and book. A new sheet's date goes through
 * ComprobarFechaRelacion; ValidarEntregas then writes the sheet, links the deliveries and posts
 * the entry in one transaction, and BorrarRelacionEntradas undoes those three things in another.
 * Refusals travel as Negativa values, so that a check can run inside a transaction and its message
 * wait until the rollback. The work goes through the shared record objects (oEntregas,
 * oRelacionDeEntradas, oContabilidadAlgodon), whose loaded row is overwritten by the next read.
 * Sheets are kept in date and number order, which is why building looks for later sheets and
 * deleting takes the last one first.
 */
#include "registro/basRegistro.h"

#include <set>

#include "ado/Literales.h"
#include "ado/Transaccion.h"
#include "datos/AnexosRepetidos.h"
#include "datos/CargasPorVolver.h"
#include "datos/CierreDelDia.h"
#include "datos/NumeroEntrega.h"
#include "intercambio/basExportacion.h"
#include "registro/basBorradoHojas.h"
#include "registro/basLibroContabilidadAlgodon.h"
#include "registro/frmContabilidadAlgodon.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "registro/frmRelacionDeEntradas.h"
#include "shell/Globales.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"

namespace vexa {

std::string ModoGestionRelacionEntradas;
double IdRelacionEntradasActual = 0;
bool RelacionEntradasGuardada = false;

namespace {

constexpr const char* EditorRelacion = "frmGestionRelacionEntradas";

// Pads to at least four digits and cuts nothing: 7 gives "0007" and 10000 gives "10000", so code
// that orders these numbers has to compare their values, not their text.
std::string Cuatro(std::int32_t n) {
    return vb::Format(vb::Variant(n), "0000");
}

// Numero_Entrega is compared as text in the statements below, so a number has to be padded to its
// stored six digits first: 123 is looked up as '000123'.
std::string Seis(std::int32_t n) {
    return vb::Format(vb::Variant(n), "000000");
}

// The next number after the numeric maximum the statement gives.
std::string SiguienteDe(const vexadat::Lista& maximo) {
    // A MAX without GROUP BY still returns one row when the table is empty, with a null in it;
    // that null is what makes the first number "0001".
    if (!maximo || (*maximo)(0, 0).esNull()) return "0001";
    // Val gives a floating-point value, so it is cut to a whole number before adding one: a
    // maximum of 41 gives "0042", and 9999 gives "10000".
    return Cuatro(vb::CLng(vb::Variant(vb::Fix(vb::CDbl((*maximo)(0, 0))))) + 1);
}

// A list may be missing altogether or present with no rows; both mean that nothing was found.
bool HayFilas(const vexadat::Lista& l) {
    return l.has_value() && l->Filas() > 0;
}

}  // namespace

void MostrarRelacionDeEntradas() {
    ventanas::MostrarModal<frmRelacionDeEntradas>();
}

void MostrarContabilidadAlgodon() {
    ventanas::MostrarModal<frmContabilidadAlgodon>();
}

void MostrarLibroContabilidadAlgodon() {
    ventanas::MostrarModal<frmLibroContabilidadAlgodon>();
}

std::string TextoFecha(vb::Fecha f) {
    return vb::Format(vb::Variant(f), "dd/mm/yyyy");
}

std::string SqlDia(vb::Fecha f) {
    return ado::SqlFecha(vb::Variant(vb::DateValue(f)));
}

std::int32_t SumaKilos(const std::string& sql) {
    // Cells are addressed as column, then row. The first cell is read without counting rows, so
    // the statement has to be one that gives a row, such as a SUM without GROUP BY.
    const vexadat::Lista l = oContabilidadAlgodon->LeerLista(sql);
    return l && !(*l)(0, 0).esNull() ? vb::CLng((*l)(0, 0)) : 0;
}

std::string SiguienteNumeroRelacion() {
    // Restricted to centre '00', the code ValidarEntregas stores in the sheets it makes, so sheets
    // of other centres do not move the sequence.
    return SiguienteDe(oRelacionDeEntradas->LeerLista(
        "SELECT MAX(Val(Numero_Relacion)) FROM Relacion_De_Entradas WHERE Codigo_Centro_Recepcion = '00'"));
}

std::string SiguienteNumeroHoja() {
    // The numeric maximum, as the register's: a text maximum would stop at "9999" against "10000".
    return SiguienteDe(
        oLibroContabilidadAlgodon->LeerLista("SELECT MAX(Val(Numero_Hoja)) FROM Libro_Contabilidad_Algodon"));
}

bool NumeroEsElSiguiente(const std::string& tecleado, const std::string& siguiente) {
    // Signs, decimal marks and exponents are turned away before the text is read as a number, so
    // "+12" or "1e1" cannot pass for a sheet number.
    if (tecleado.find_first_not_of("0123456789 ") != std::string::npos) return false;
    const std::optional<double> n = ventanas::NumeroTecleado(tecleado, {.entero = true, .minimo = 1});
    // Compared by value, so "12" is accepted for "0012".
    return n && *n == vb::Val(siguiente);
}

Negativa NumeroFueraDeSecuencia(const std::string& siguiente) {
    return {.texto = "El número de hoja debe ser el siguiente del libro: " + siguiente + "."};
}

void MostrarNegativa(const Negativa& n) {
    // A message number takes precedence over the text, and an empty Negativa shows nothing, so
    // callers may pass the result of a check without testing it first.
    if (n.mensaje != 0)
        MostrarMensaje(n.mensaje, n.extra);
    else if (!n.texto.empty())
        ventanas::Avisar(n.texto, n.advertencia ? ventanas::vbExclamation : ventanas::vbInformation);
}

std::optional<vb::Fecha> FechaUltimaHojaLibro() {
    const auto ultima = oLibroContabilidadAlgodon->UltimaHoja();
    if (!ultima) return std::nullopt;
    return ultima->fecha;
}

Negativa LibroPosterior(vb::Fecha ultima, const std::string& queNo) {
    return {.texto =
                "La última hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar es de "
                "fecha " +
                TextoFecha(ultima) + ". " + queNo};
}

namespace {

// The sheet's place among the book's and the register's sheets: what must stay in date order.
Negativa OrdenFechaRelacion(vb::Fecha dia) {
    // The time has to go before the comparison below: with the book's last sheet on a day at
    // midnight and `dia` at 10:00 of that same day, the sheet would look earlier and the refusal
    // would be missed.
    dia = vb::DateValue(dia);
    // The same day refuses too. With the last book sheet on 12/03, a register sheet of 12/03 gets
    // message 602, one of 10/03 gets the text of LibroPosterior, and one of 13/03 goes on to the
    // next check.
    if (const auto ultima = FechaUltimaHojaLibro(); ultima && *ultima >= dia) {
        // A sheet before the book's last one would post an entry no book sheet could take in order.
        // Its way: the book's sheets from that day on deleted, to be made again once this sheet is.
        vexadat::CaminoSalida camino = SalidaHojasAlgodonDesde(dia);
        // The sheet the way leads to would leave out the loads to type again of its day or earlier.
        vexadat::NombrarCargasPorVolver(*ConexionBD, camino, dia);
        const std::string salida = vexadat::TextoSalida(camino);
        if (*ultima == dia) return {.mensaje = 602, .extra = salida};
        Negativa n =
            LibroPosterior(*ultima, "No puede hacerse una hoja del Libro de Registro de fecha anterior.");
        if (!salida.empty()) n.texto += "\r" + salida;
        return n;
    }
    // Strictly later, so a sheet of the same date is not refused here. ValidarEntregas is where a
    // delivery of that date that already has a sheet is turned away, with 608.
    if (HayFilas(oRelacionDeEntradas->LeerLista(
            "SELECT Id FROM Relacion_De_Entradas WHERE Fecha_Relacion > " + SqlDia(dia))))
        return {.mensaje = 701};
    return {};
}

// Deliveries of an earlier date in no sheet hold the register back (704): the refusal names them and
// says what to do about the first date. A delivery the books have passed (a file made before the reception
// refused such a delivery) goes into a sheet only once the sheets of its date and later are undone.
Negativa EntregasSinHoja(vb::Fecha dia) {
    // Oldest first: the first row fixes the date that the advice below is built on, and the rows
    // named in the message are the earliest ones.
    const vexadat::Lista l = oEntregas->LeerLista(
        "SELECT Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion FROM Entregas "
        "WHERE Fecha_Recepcion < " +
        SqlDia(dia) +
        " AND Id_Relacion_Entrada = 0 ORDER BY "
        "Fecha_Recepcion, Codigo_Centro_Recepcion, Numero_Entrega");
    if (!HayFilas(l)) return {};
    // Keeps the message readable when many deliveries are pending: with 13 of them the first ten
    // are named and the text ends in "y 3 más".
    constexpr std::size_t Nombradas = 10;
    const std::string factoria = vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria"));
    std::string extra = "Entregas sin hoja: ";
    for (std::size_t f = 0; f < l->Filas() && f < Nombradas; ++f)
        extra += (f == 0 ? "" : ", ") +
                 vexadat::NombreEntrega(factoria, vb::Texto((*l)(0, f)), vb::Texto((*l)(1, f))) + " (" +
                 TextoFecha(vb::CDate((*l)(2, f))) + ")";
    if (l->Filas() > Nombradas) extra += " y " + std::to_string(l->Filas() - Nombradas) + " más";
    const vb::Fecha primera = vb::DateValue(vb::CDate((*l)(2, 0)));
    const std::string desde = TextoFecha(primera);
    const auto rehacer = [&](const std::string& hojas) {
        return " Para recogerlas, borre desde la última las hojas " + hojas + " de fecha " + desde +
               " o posterior, haga la hoja del Libro de Registro del " + desde +
               " y vuelva a hacer las siguientes.";
    };
    extra += ".\n";
    // Three situations, from the most to the least to undo. If the first pending date is 05/10 and
    // the book's last sheet is of 07/10, sheets of both books must go; if only the register has a
    // sheet from 05/10 on, its sheets alone; otherwise making the sheet of 05/10 is enough.
    if (const auto libro = oLibroContabilidadAlgodon->UltimaHoja(); libro && libro->fecha >= primera)
        extra += "Las entregas del " + desde +
                 " no pueden recogerse en ninguna hoja: la última hoja del Libro de Contabilidad de "
                 "Existencias de Algodón Sin Desmotar, la " +
                 libro->numero + ", es de fecha " + TextoFecha(libro->fecha) + "." +
                 rehacer("de ese libro y del Libro de Registro");
    else if (HayFilas(oRelacionDeEntradas->LeerLista(
                 "SELECT Id FROM Relacion_De_Entradas WHERE Fecha_Relacion >= " + SqlDia(primera))))
        extra += "Las entregas del " + desde + " son anteriores a una hoja del Libro de Registro ya hecha." +
                 rehacer("del Libro de Registro");
    else
        extra += "Haga primero la hoja del Libro de Registro del " + desde + ".";
    return {.mensaje = 704, .extra = extra};
}

// Loads of its day or earlier deleted to be typed again and not back: the sheet would leave their kilos
// out, and the books would never hold them.
Negativa CargasPorVolverRelacion(vb::Fecha dia) {
    const auto cargas = vexadat::CargasPorVolver(*ConexionBD, vb::DateValue(dia));
    if (cargas.empty()) return {};
    return {.texto = vexadat::NegativaCargasPorVolver(
                cargas, "La hoja del Libro de Registro de Entradas del " + TextoFecha(dia)),
            .advertencia = true};
}

// Deliveries of its day or earlier bearing a quality document number another delivery keeps: the sheet
// would book a document the authority could not tell from another.
Negativa AnexosRepetidosRelacion(vb::Fecha dia) {
    const auto repetidos = vexadat::AnexosRepetidos(*ConexionBD, vb::DateValue(dia));
    if (repetidos.empty()) return {};
    return {.texto = vexadat::NegativaAnexosRepetidos(
                *ConexionBD, repetidos, "La hoja del Libro de Registro de Entradas del " + TextoFecha(dia)),
            .advertencia = true};
}

}  // namespace

// Returns the first refusal found, so the user gets one reason at a time. ValidarEntregas repeats
// the order, pending-load and repeated-document checks but not the admitted day, the closed day or
// the older deliveries, so this has to be called before it.
Negativa ComprobarFechaRelacion(vb::Fecha dia) {
    // A day to come, or one before the season: the record class's own words, in the plain box.
    if (std::string motivo = oRelacionDeEntradas->DiaNoAdmitido(*ConexionBD, dia); !motivo.empty())
        return {.texto = std::move(motivo)};
    if (DiaCerrado(dia)) return {.mensaje = 700};
    if (Negativa n = OrdenFechaRelacion(dia)) return n;
    if (Negativa n = CargasPorVolverRelacion(dia)) return n;
    if (Negativa n = AnexosRepetidosRelacion(dia)) return n;
    return EntregasSinHoja(dia);
}

// Inserts the sheet first, since the deliveries need its Id, then checks and links them centre by
// centre, and finally adds up what was linked. Any refusal on the way rolls back the sheet and the
// links made so far. The figures in `totales` describe a stored sheet only when the result is
// Guardada.
ResultadoRelacion ValidarEntregas(const NuevaRelacion& r, TotalesRelacion& totales) {
    const std::string dia = SqlDia(r.fecha);
    const std::string factoria = vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria"));
    if (ConexionBD->NivelTransaccion() != 0) TerminarPorNivelTransaccion();
    try {
        ado::Transaccion t(*ConexionBD);
        // Rolls back before the message is shown: the box waits for the user, and the transaction
        // would otherwise stay open, with its writes pending, until it was answered.
        auto rechazar = [&](std::int16_t mensaje, const std::string& extra = {}) {
            t.Deshacer();
            ventanas::UI().IndicarOcupado(false);
            MostrarMensaje(mensaje, extra);
            return ResultadoRelacion::Rechazada;
        };
        // Read again inside the transaction: another workstation may have stored a sheet meanwhile.
        const std::string siguiente = SiguienteNumeroRelacion();
        // If 0042 was proposed and another workstation has stored it since, the next number is now
        // 0043 and the typed 0042 is refused instead of being used twice.
        if (!NumeroEsElSiguiente(r.numero, siguiente)) {
            t.Deshacer();
            MostrarNegativa(NumeroFueraDeSecuencia(siguiente));
            return ResultadoRelacion::Rechazada;
        }
        // Each check runs only if the one before it left `n` empty, and its result is assigned to
        // `n`, so the body shows the first refusal found.
        if (Negativa n = OrdenFechaRelacion(r.fecha);
            n || (n = CargasPorVolverRelacion(r.fecha)) || (n = AnexosRepetidosRelacion(r.fecha))) {
            t.Deshacer();
            MostrarNegativa(n);
            return ResultadoRelacion::Rechazada;
        }
        oRelacionDeEntradas->LimpiarCampos();
        oRelacionDeEntradas->NumeroRelacion(siguiente);
        oRelacionDeEntradas->CodigoCentroRecepcion("00");
        oRelacionDeEntradas->FechaRelacion(vb::DateValue(r.fecha));
        // Weight and count start at zero because nothing is linked yet; they are written once the
        // deliveries have been linked and can be added up.
        oRelacionDeEntradas->PesoTotal(0);
        oRelacionDeEntradas->NumeroEntregas(0);
        oRelacionDeEntradas->IdTerceroDesmotadora(r.idFirmante);
        oRelacionDeEntradas->NumeroPaquete(0);
        oRelacionDeEntradas->NumeroPaqueteSSCC(0);
        oRelacionDeEntradas->Añadir(false, 0);
        const double idRelacion = oRelacionDeEntradas->Id();
        // Set before the commit, so it does not prove that the sheet was stored;
        // RelacionEntradasGuardada, set after the commit, does.
        IdRelacionEntradasActual = idRelacion;
        ventanas::UI().IndicarOcupado(true);

        // One row per centre, since each centre numbers its own deliveries. Numbers are stored as
        // text, hence VAL for the lowest and highest; those two columns bound the run that is
        // checked and linked below.
        const vexadat::Lista grupos = oEntregas->LeerLista(
            "SELECT MIN(VAL(Numero_Entrega)), MAX(VAL(Numero_Entrega)), COUNT(Numero_Entrega), "
            "SUM(Peso_Neto), "
            "Codigo_Centro_Recepcion FROM Entregas WHERE Fecha_Recepcion = " +
            dia + " GROUP BY Codigo_Centro_Recepcion ORDER BY Codigo_Centro_Recepcion");
        if (!HayFilas(grupos)) return rechazar(703);

        for (std::size_t g = 0; g < grupos->Filas(); ++g) {
            const std::int32_t desde = vb::CLng((*grupos)(0, g));
            const std::int32_t hasta = vb::CLng((*grupos)(1, g));
            const std::string centro = vb::Texto((*grupos)(4, g));
            const std::string sqlCentro =
                " AND Codigo_Centro_Recepcion = " + ado::SqlTexto(std::string_view(centro));
            // Number and centre together pick out a delivery, as two centres may both have a
            // 000123.
            auto clausula = [&](std::int32_t n) {
                return "Numero_Entrega = " + ado::SqlTexto(std::string_view(Seis(n))) + sqlCentro;
            };
            // The delivery as the messages name it: gin code, its own centre and its number.
            auto nombre = [&](const std::string& numero) {
                return vexadat::NombreEntrega(factoria, centro, numero);
            };

            // A delivery numbered 0 (an older build stored them from packages) keeps the centre's run
            // from starting at 1 until it is deleted in the deliveries list.
            const auto sinNumero = [&] {
                const vexadat::Lista cero = oEntregas->LeerLista(
                    "SELECT Fecha_Recepcion FROM Entregas WHERE Numero_Entrega = '000000'" + sqlCentro);
                if (!HayFilas(cero)) return std::string();
                return "La entrega " + nombre("000000") + " del " + TextoFecha(vb::CDate((*cero)(0, 0))) +
                       " tiene el número 000000, que no es de ninguna entrega: bórrela en Recepción de "
                       "Algodón (se le preguntará antes) y, si la recibió, vuelva a darla de alta con su "
                       "número.";
            };
            // On the register's first sheet a centre has to start at number 1. If the day holds 3
            // to 5, it is refused with 607 whether 1 and 2 belong to another date (first test) or
            // do not exist (the test on `desde`).
            if (siguiente == "0001") {
                // A 000000 of another date is caught here, as 0 is below a `desde` of 1; one of
                // this same date makes `desde` 0 and is caught by the test against 1. Both
                // refusals carry the explanation of sinNumero, which is empty when there is no
                // such delivery.
                if (HayFilas(oEntregas->LeerLista("SELECT Id FROM Entregas WHERE Val(Numero_Entrega) < " +
                                                  std::to_string(desde) + sqlCentro)))
                    return rechazar(607, sinNumero());
                const vexadat::Lista ultima = oEntregas->LeerLista(
                    "SELECT Numero_Entrega FROM Entregas WHERE Id_Relacion_Entrada <> 0" + sqlCentro +
                    " ORDER BY Numero_Entrega DESC");
                if (!HayFilas(ultima)) {
                    if (desde != 1) return rechazar(607, sinNumero());
                } else if (vb::Val(vb::Texto((*ultima)(0, 0))) + 1 != desde) {
                    return rechazar(606);
                }
            } else {
                // Every later sheet goes on from the centre's previous one: no number is left out between.
                const std::string enHoja = "FROM Entregas WHERE Id_Relacion_Entrada <> 0" + sqlCentro;
                // A linked delivery numbered above this day's run means that later numbers are
                // already in a sheet, so this run can no longer follow on in order.
                if (HayFilas(oEntregas->LeerLista("SELECT Id " + enHoja + " AND VAL(Numero_Entrega) > " +
                                                  std::to_string(hasta))))
                    return rechazar(606);
                // The highest linked number below this run, or 0 for a centre with nothing linked
                // below it, which therefore has to start at 1.
                const vexadat::Lista ultima =
                    oEntregas->LeerLista("SELECT MAX(VAL(Numero_Entrega)) " + enHoja +
                                         " AND VAL(Numero_Entrega) < " + std::to_string(desde));
                const std::int32_t previa = ultima && !(*ultima)(0, 0).esNull()
                                                ? vb::CLng(vb::Variant(vb::CDbl((*ultima)(0, 0))))
                                                : 0;
                // With 120 linked last, a run starting at 121 passes. One starting at 124 is
                // refused over 121: with 609 if that delivery exists, with 610 if it does not.
                if (desde > previa + 1) {
                    // The first number missing: a delivery of another date, or none at all.
                    if (oEntregas->LeerFila(clausula(previa + 1)))
                        return rechazar(609, nombre(oEntregas->NumeroEntrega()));
                    return rechazar(610, nombre(Seis(previa + 1)));
                }
            }
            // A pass of its own before this centre's linking, looking only for missing weights.
            // Numbers that do not exist are skipped here, because the next loop refuses them with
            // 610.
            for (std::int32_t n = desde; n <= hasta; ++n) {
                if (!oEntregas->LeerFila(clausula(n))) continue;
                // An annulled delivery may have no weight; any other with a net weight of 0 is
                // unfinished and stops the whole sheet.
                if (!oEntregas->BoletaAnulada() && oEntregas->PesoNeto() == 0) {
                    const std::string texto = "No han sido guardados los datos completos de la Boleta : " +
                                              nombre(oEntregas->NumeroEntrega()) +
                                              ". Debe completarlos para poder realizar la Relación de "
                                              "Entradas del Día.";
                    t.Deshacer();
                    ventanas::UI().IndicarOcupado(false);
                    ventanas::Avisar(texto, ventanas::vbInformation);
                    return ResultadoRelacion::Incompleta;
                }
            }
            // Walks every number from lowest to highest instead of the rows found, so that gaps
            // show: in a run from 121 to 125 without 123, the refusal names 000123.
            for (std::int32_t n = desde; n <= hasta; ++n) {
                if (!oEntregas->LeerFila(clausula(n))) return rechazar(610, nombre(Seis(n)));
                if (oEntregas->IdRelacionEntrada() != 0)
                    return rechazar(608, nombre(oEntregas->NumeroEntrega()));
                // A number inside the run may belong to a delivery of another day. The dates are
                // compared as formatted text, so a time of day does not make them differ.
                if (TextoFecha(oEntregas->FechaRecepcion()) != TextoFecha(r.fecha))
                    return rechazar(609, nombre(oEntregas->NumeroEntrega()));
                // Annulled deliveries are linked like any other.
                oEntregas->IdRelacionEntrada(idRelacion);
                oEntregas->Actualizar(false);
            }
        }

        // The totals are read back from the rows actually linked. Annulled deliveries count but do
        // not weigh: 10000 and 12000 kilos plus an annulled 9000 give a weight of 22000 and a
        // count of 3.
        const std::string deLaRelacion = " FROM Entregas WHERE Id_Relacion_Entrada = " + IdSql(idRelacion);
        const vexadat::Lista peso =
            oEntregas->LeerLista("SELECT SUM(Peso_Neto)" + deLaRelacion + " AND Not Boleta_Anulada");
        const vexadat::Lista cuenta = oEntregas->LeerLista("SELECT COUNT(Numero_Entrega)" + deLaRelacion);
        // A sheet whose deliveries are all annulled still counts them: its weight is 0.
        totales.pesoTotal = peso && !(*peso)(0, 0).esNull() ? vb::CLng((*peso)(0, 0)) : 0;
        totales.numeroEntregas = cuenta ? vb::CLng((*cuenta)(0, 0)) : 0;
        oRelacionDeEntradas->ActualizarPorId(idRelacion, false, [&] {
            oRelacionDeEntradas->PesoTotal(totales.pesoTotal);
            oRelacionDeEntradas->NumeroEntregas(totales.numeroEntregas);
        });

        // Any 'E' movement already bearing this Id is removed before posting, so the sheet ends up
        // with one entry at most.
        const vexadat::Lista anteriores = oContabilidadAlgodon->LeerLista(
            "SELECT Id FROM Contabilidad_Algodon WHERE Entrada_Salida = 'E' AND Id_Relacion_Entrada = " +
            IdSql(idRelacion));
        if (anteriores)
            for (std::size_t f = 0; f < anteriores->Filas(); ++f) {
                oContabilidadAlgodon->Id(vb::CDbl((*anteriores)(0, f)));
                oContabilidadAlgodon->Borrar(false);
            }
        // Only kilos received at centre '00' are posted, while the sheet's weight covers every
        // centre: 30000 at '00' and 8000 at '01' give a sheet of 38000 and an entry of 30000. If
        // '00' has no valid delivery the SUM is null and no entry is made.
        const vexadat::Lista entrada =
            oEntregas->LeerLista("SELECT SUM(Peso_Neto)" + deLaRelacion +
                                 " AND Not Boleta_Anulada AND Codigo_Centro_Recepcion = '00'");
        if (entrada && !(*entrada)(0, 0).esNull()) {
            oContabilidadAlgodon->LimpiarCampos();
            oContabilidadAlgodon->FechaAsiento(vb::DateValue(r.fecha));
            oContabilidadAlgodon->EntradaSalida("E");
            oContabilidadAlgodon->Concepto("Libro Registro Entradas Nº : " + factoria + siguiente);
            oContabilidadAlgodon->Cantidad(vb::CLng((*entrada)(0, 0)));
            oContabilidadAlgodon->IdLibroContabilidad(0);
            oContabilidadAlgodon->IdRelacionEntrada(idRelacion);
            oContabilidadAlgodon->Añadir(false, 0);
        }
        t.Confirmar();
        ventanas::UI().IndicarOcupado(false);
        // Set only after the commit, so a refused or failed build does not make the list reload.
        RelacionEntradasGuardada = true;
        return ResultadoRelacion::Guardada;
    } catch (...) {
        // The error may come while the busy state is on, so it is cleared before any box opens.
        ventanas::UI().IndicarOcupado(false);
        // Another workstation's long write: nothing stored, the sheet's window open with what was typed.
        if (!AvisadoOtroPuestoEscribiendo(std::current_exception(), TextoNadaGuardadoDatosEnVentana))
            InformarError(EditorRelacion, "ValidarEntregas");
        return ResultadoRelacion::Fallida;
    }
}

// The action is moved into the button and runs when it is pressed, so whatever it captures by
// reference has to outlive the toolbar.
std::vector<BotonLista> BotonesLibro(std::function<void()> imprimir) {
    return ConAcciones(BotonesEstandar({"Atras", "Refrescar", "Buscar", "Ver", "Añadir", "Borrar", "Imprimir",
                                        "OrdenAscendente", "OrdenDescendente", "PrimeraFila", "FilaAnterior",
                                        "FilaSiguiente", "UltimaFila"}),
                       {{"Imprimir", std::move(imprimir)}});
}

void ImprimirFilasSeleccionadas(ventanas::Rejilla& g, const std::string& ventana,
                                const std::string& registros,
                                const std::function<void(double id, int fila)>& imprimir) {
    // No current row, as in an empty grid, means there is nothing to print, and no question is
    // asked.
    if (g.FilaActual() < 0) return;
    if (g.FilasSeleccionadas().empty()) g.SeleccionarFila(g.FilaActual());
    // Markers are taken instead of row indexes because an index may point to another row if the
    // grid changes while the confirmation is open or a sheet prints. A marker that no longer has a
    // row is skipped in the loop.
    const std::vector<ventanas::Rejilla::Marcador> marcadores = g.MarcadoresSeleccionados();
    Atender(ventana, "AccionImprimir", [&] {
        if (MostrarMensaje(302, std::to_string(marcadores.size()) + " " + registros) != RespuestaSi) return;
        // Each sheet is printed before the next one is asked for.
        TandaImpresion tanda;
        for (ventanas::Rejilla::Marcador m : marcadores)
            if (const int f = g.FilaDeMarcador(m); f >= 0) imprimir(vb::CDbl(g.Valor(f, "Id")), f);
    });
}

namespace {

// The refusal of the register sheet's deletion and its way; both empty when it may go.
std::pair<Negativa, vexadat::CaminoSalida> BorradoRelacion(double id, vb::Fecha fecha,
                                                           const std::vector<double>& antes) {
    using T = vexadat::ActoSalida::Tipo;
    fecha = vb::DateValue(fecha);
    const vexadat::Lista hoja = oRelacionDeEntradas->LeerLista(
        "SELECT Codigo_Centro_Recepcion, Numero_Relacion FROM Relacion_De_Entradas WHERE Id = " + IdSql(id));
    // Only the last sheet goes: an earlier one would leave deliveries no later sheet could take.
    std::string centro;
    // Stays empty when the sheet itself is not found, in which case it is treated as the last one.
    vexadat::Lista posteriores;
    if (HayFilas(hoja)) {
        std::string sinLasAnteriores;
        // When 0012 and 0011 go in the same run, the check of 0011 receives the Id of 0012 in
        // `antes`; without this exclusion 0012 would still count as a later sheet and block it.
        for (double a : antes) sinLasAnteriores += " AND Id <> " + IdSql(a);
        centro = vb::Texto((*hoja)(0, 0));
        posteriores = oRelacionDeEntradas->LeerLista(
            "SELECT Numero_Relacion, Fecha_Relacion FROM Relacion_De_Entradas WHERE Codigo_Centro_Recepcion "
            "= " +
            ado::SqlTexto(std::string_view(centro)) + " AND Val(Numero_Relacion) > " +
            ado::SqlNumero(vb::Variant(vb::Val(vb::Texto((*hoja)(1, 0))))) + sinLasAnteriores +
            " ORDER BY Val(Numero_Relacion)");
    }
    const bool ultima = !HayFilas(posteriores);
    // The raw-cotton book's sheets from the first that takes the entry of this sheet or of a later one
    // to delete, to its last.
    std::set<vb::Fecha> dias{fecha};
    for (std::size_t f = 0; !ultima && f < posteriores->Filas(); ++f)
        dias.insert(vb::DateValue(vb::CDate((*posteriores)(1, f))));
    const vexadat::Lista libro = oLibroContabilidadAlgodon->LeerLista(
        "SELECT Numero_Hoja, Fecha FROM Libro_Contabilidad_Algodon WHERE Fecha >= " + SqlDia(fecha) +
        " ORDER BY Val(Numero_Hoja)");
    std::optional<std::size_t> primeraLibro;
    // Book sheets before the first matching date can stay. With register sheets of 05/10 and 08/10
    // and book sheets of 06/10, 08/10 and 09/10, the way starts at the one of 08/10 and runs to
    // the last, 09/10.
    for (std::size_t f = 0; HayFilas(libro) && f < libro->Filas() && !primeraLibro; ++f)
        if (dias.count(vb::DateValue(vb::CDate((*libro)(1, f))))) primeraLibro = f;
    // Looks at this sheet's own date only: this decides the refusal, while `primeraLibro`, which
    // also looks at the dates of later sheets, serves the way out.
    const bool enLibro = HayFilas(oLibroContabilidadAlgodon->LeerLista(
        "SELECT Id FROM Libro_Contabilidad_Algodon WHERE Fecha = " + SqlDia(fecha)));
    const bool cerrado = DiaCerrado(fecha);
    if (ultima && !enLibro && !cerrado) return {};
    // The way: the closes from its day on undone, the last first, then the raw-cotton book's sheets
    // that take its entries, then the register's later sheets, each the last first.
    vexadat::CaminoSalida camino;
    if (auto deshacer = vexadat::DeshacerCierresDesde(*ConexionBD, fecha, 0))
        camino.actos.push_back(std::move(*deshacer));
    if (primeraLibro) {
        vexadat::ActoSalida a{T::BorrarHojasAlgodon};
        a.hoja = vb::Texto((*libro)(0, *primeraLibro));
        a.hojaHasta = vb::Texto((*libro)(0, libro->Filas() - 1));
        camino.actos.push_back(std::move(a));
    }
    if (!ultima) {
        vexadat::ActoSalida a{T::BorrarHojasRegistro};
        a.centro = centro;
        // The range runs from the first later sheet to the last and leaves out the sheet being
        // deleted, which is the user's own next step.
        a.hoja = vb::Texto((*posteriores)(0, 0));
        a.hojaHasta = vb::Texto((*posteriores)(0, posteriores->Filas() - 1));
        camino.actos.push_back(std::move(a));
    }
    // Deleted, the sheet is made again: the loads to type again of its day or earlier come back first.
    vexadat::NombrarCargasPorVolver(*ConexionBD, camino, fecha);
    // Taken once the way is complete, and before `camino` is moved into the result.
    const std::string texto = camino.Texto();
    Negativa n;
    // A later sheet outranks the other reasons, then a book sheet of the date. With neither of
    // them, the closed day is the one cause left, hence 700.
    if (!ultima) {
        const std::size_t u = posteriores->Filas() - 1;
        n = {.mensaje = 717,
             .extra = "La última hoja del Libro de Registro es la " + vb::Texto((*posteriores)(0, u)) +
                      " de " + TextoFecha(vb::CDate((*posteriores)(1, u))) + ". " + texto};
    } else {
        n = {.mensaje = static_cast<std::int16_t>(enLibro ? 611 : 700), .extra = texto};
    }
    return {std::move(n), std::move(camino)};
}

}  // namespace

Negativa ComprobarBorradoRelacion(double id, vb::Fecha fecha, const std::vector<double>& antes) {
    return BorradoRelacion(id, fecha, antes).first;
}

// Works out the same refusal again and keeps the other half, so the steps agree with the text of
// ComprobarBorradoRelacion as long as the data has not changed in between.
vexadat::CaminoSalida SalidaBorradoRelacion(double id, vb::Fecha fecha, const std::vector<double>& antes) {
    return BorradoRelacion(id, fecha, antes).second;
}

ResultadoBorrado BorrarRelacionEntradas(double id, vb::Fecha fecha) {
    constexpr const char* Procedimiento = "Borrar Relación de Entradas - AccionBorrar";
    try {
        // `antes` is left empty because this deletion commits on its own: sheets deleted earlier
        // in a run are already gone from the table.
        if (Negativa n = ComprobarBorradoRelacion(id, fecha)) {
            MostrarNegativa(n);
            return ResultadoBorrado::Rechazada;
        }
    } catch (...) {
        ventanas::UI().IndicarOcupado(false);
        InformarError("frmRelacionDeEntradas", Procedimiento);
        return ResultadoBorrado::Fallida;
    }
    if (ConexionBD->NivelTransaccion() != 0) TerminarPorNivelTransaccion();
    // Declared outside the try so that the refusal found under the lock outlives the transaction
    // and is shown once it has been closed.
    Negativa negativa;
    try {
        ado::Transaccion t(*ConexionBD);
        // Again under the write lock: another workstation may have added a sheet or a book sheet.
        if ((negativa = ComprobarBorradoRelacion(id, fecha))) {
            t.Deshacer();
        } else {
            ventanas::UI().IndicarOcupado(true);
            // Setting the link back to 0 makes these deliveries count again as being in no sheet,
            // so EntregasSinHoja reports them and a new sheet of their date can take them.
            const vexadat::Lista entregas =
                oEntregas->LeerLista("SELECT Id FROM Entregas WHERE Id_Relacion_Entrada = " + IdSql(id));
            if (entregas)
                for (std::size_t f = 0; f < entregas->Filas(); ++f) {
                    // Without this skip, Actualizar could run on fields that do not belong to this
                    // delivery.
                    if (!oEntregas->LeerPorId(vb::CDbl((*entregas)(0, f)))) continue;
                    oEntregas->IdRelacionEntrada(0);
                    oEntregas->Actualizar(false);
                }
            // Limited to the 'E' movements of this sheet, the counterpart of the entry posted by
            // ValidarEntregas.
            const vexadat::Lista movimientos = oContabilidadAlgodon->LeerLista(
                "SELECT Id FROM Contabilidad_Algodon WHERE Entrada_Salida = 'E' AND Id_Relacion_Entrada = " +
                IdSql(id));
            if (movimientos)
                for (std::size_t f = 0; f < movimientos->Filas(); ++f) {
                    oContabilidadAlgodon->Id(vb::CDbl((*movimientos)(0, f)));
                    oContabilidadAlgodon->Borrar(false);
                }
            oRelacionDeEntradas->Id(id);
            oRelacionDeEntradas->Borrar(false);
            ventanas::UI().IndicarOcupado(false);
            t.Confirmar();
        }
    } catch (...) {
        ventanas::UI().IndicarOcupado(false);
        InformarError("frmRelacionDeEntradas", Procedimiento);
        return ResultadoBorrado::Fallida;
    }
    // Reached only without an exception: an empty refusal means that the deletion was committed.
    if (!negativa) return ResultadoBorrado::Borrada;
    MostrarNegativa(negativa);
    return ResultadoBorrado::Rechazada;
}

}  // namespace vexa
