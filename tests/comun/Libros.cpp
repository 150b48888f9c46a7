/*
 * Checks that the gin's stored books agree with each other and with their printed annexes, and
 * returns one Spanish sentence for each disagreement found. ComprobarLibros runs the checks in
 * turn on one connection; each reads its rows with SELECTs, compares them and appends its
 * sentences to the shared list, so an empty list means that no check found a fault. Where a sheet
 * states a total, the check recomputes it from the rows linked to that sheet and, for several
 * books, also from the query its printed report uses. The checks share out the faults: several
 * skip rows that another check already names, so a bound or condition changed in one usually has
 * to change in its partner. SueltasAceptadas lists the deliveries and bales that a caller left
 * loose on purpose, which the checks on loose rows and bale numbering pass over.
 */
#include "comun/Libros.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "Informes/acrInformeListadoKgsEntregadosFinCampana.h"
#include "Informes/acrLibroBalas.h"
#include "Informes/acrLibroContabilidadAlgodonBruto.h"
#include "Informes/acrRelacionEntradas.h"
#include "ado/Literales.h"
#include "produccion/basLibroBalas.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace pruebas {

namespace {

using Fila = std::vector<vb::Variant>;

// Copies the whole result into memory before returning, so callers can run further queries inside
// the loop over the rows. Values are kept in SELECT order and callers read them by position, f[0],
// f[1] and so on: a column added in the middle of a query shifts every index after it.
std::vector<Fila> Leer(ado::Connection& c, const std::string& sql) {
    ado::Recordset rs;
    rs.Open(sql, c);
    std::vector<Fila> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        Fila f;
        for (long i = 0; i < rs.FieldCount(); ++i) f.push_back(rs.Fields(i).Value());
        filas.push_back(std::move(f));
    }
    return filas;
}

// A report's rows by column name.
struct Informe {
    // Column names in the order of the values in each row, so a position found here is also the
    // index into a Fila.
    std::vector<std::string> columnas;
    std::vector<Fila> filas;
    // Compares without regard to case and gives the first match, or -1 when no column bears the
    // name. Callers use the result directly as an index, so they must ask only for names the
    // report's query returns.
    long Columna(const std::string& nombre) const {
        for (std::size_t i = 0; i < columnas.size(); ++i)
            if (vb::UCase(columnas[i]) == vb::UCase(nombre)) return static_cast<long>(i);
        return -1;
    }
};
// Names are taken before the first row is read, so a report with no rows still answers Columna and
// its sums simply come out as zero.
Informe LeerInforme(ado::Connection& c, const std::string& sql) {
    ado::Recordset rs;
    rs.Open(sql, c);
    Informe r;
    for (long i = 0; i < rs.FieldCount(); ++i) r.columnas.push_back(rs.Fields(i).Name());
    for (; !rs.Eof(); rs.MoveNext()) {
        Fila f;
        for (long i = 0; i < rs.FieldCount(); ++i) f.push_back(rs.Fields(i).Value());
        r.filas.push_back(std::move(f));
    }
    return r;
}

// Null and Empty both count as no value. Null is what a LEFT JOIN without a match gives, and also
// a Sum over no rows, so most checks meet it in normal data.
bool Vacio(const vb::Variant& v) {
    return v.esNull() || v.esEmpty();
}
// Rounds to the nearest whole number and reads a missing value as 0, so kilos are compared as
// whole kilos: 1000.4 and 1000 agree, 1000.5 becomes 1001 and does not. A sheet without rows has a
// Null Sum, which compares as 0.
long long Num(const vb::Variant& v) {
    if (Vacio(v)) return 0;
    return std::llround(vb::CDbl(v));
}
// Any number but zero is true, so a flag stored as -1 and one stored as 1 read alike; a missing
// value is false.
bool Verdadero(const vb::Variant& v) {
    return !Vacio(v) && vb::CDbl(v) != 0;
}
// A missing value becomes an empty string, which lets keys and messages be built without testing
// each field first.
std::string Txt(const vb::Variant& v) {
    return Vacio(v) ? std::string() : vb::Texto(v);
}
// Text for messages only. Comparisons of days go through vb::DateValue, not through this form,
// which does not sort by date.
std::string Dia(const vb::Variant& v) {
    return Vacio(v) ? std::string("(sin fecha)") : vb::Format(v, "dd/mm/yyyy");
}
std::string N(long long n) {
    return std::to_string(n);
}
// The SQL literal for the day without its hour. Queries use it as a half-open bound, `>= day` or
// `< next day`, so that rows carrying a time of day fall on the right side.
std::string Lit(vb::Fecha f) {
    return ado::SqlFecha(vb::Variant(vb::DateValue(f)));
}

// The latest closed day, when there is one.
std::optional<vb::Fecha> UltimoCierre(ado::Connection& c) {
    // Sorted with the latest first, so the first row is the answer and the remaining ones are
    // ignored.
    const auto f = Leer(c,
                        "SELECT Fecha_Cierre FROM Cierre_del_Dia WHERE Fecha_Cierre IS NOT NULL ORDER BY "
                        "Fecha_Cierre DESC");
    // No close yet: callers take this as no day being closed and leave out what depends on a
    // closed day.
    if (f.empty()) return std::nullopt;
    // The hour is dropped so that the result compares equal to other whole days.
    return vb::DateValue(vb::CDate(f[0][0]));
}

// The query asks for a Max, which over an empty table still returns one row holding Null. Both
// forms of nothing, no row and a Null value, therefore end as nullopt.
std::optional<vb::Fecha> FechaMaxima(ado::Connection& c, const std::string& sql) {
    const auto f = Leer(c, sql);
    if (f.empty() || Vacio(f[0][0])) return std::nullopt;
    return vb::DateValue(vb::CDate(f[0][0]));
}
// The first column is the key and the second its number. A repeated key would keep the last row
// read, so the queries passed here group by the key.
std::map<std::string, long long> PorClave(ado::Connection& c, const std::string& sql) {
    std::map<std::string, long long> r;
    for (const auto& f : Leer(c, sql)) r[Txt(f[0])] = Num(f[1]);
    return r;
}
// Like PorClave but for days. A key whose date is missing is left out, so a failed lookup means
// the same as having no dated sheet.
std::map<std::string, vb::Fecha> FechaPorClave(ado::Connection& c, const std::string& sql) {
    std::map<std::string, vb::Fecha> r;
    for (const auto& f : Leer(c, sql))
        if (!Vacio(f[1])) r[Txt(f[0])] = vb::DateValue(vb::CDate(f[1]));
    return r;
}
// The last day the closes have reached for that book: rows older are DiasCerrados' to name.
bool AlcanzadoPorCierre(const std::optional<vb::Fecha>& cierre, vb::Fecha dia, int dias) {
    // With a close on the 20th and `dias` 6 the limit is the 14th: a row of the 13th has been
    // reached and one of the 14th has not. Without a close nothing has been reached.
    return cierre && dia < vb::DateAdd("d", -dias, *cierre);
}

// ---- the closed days: what the close let through is booked

void DiasCerrados(ado::Connection& c, std::vector<std::string>& fallos) {
    // Everything below depends on the last close, so books that have never been closed have
    // nothing to answer for here.
    const auto cierre = UltimoCierre(c);
    if (!cierre) return;
    // Midnight after the closed day, used with `<`. For a close on the 20th the bound is the 21st,
    // which keeps a delivery typed at 09:00 of the 20th inside; `<= 20th` would lose it.
    const std::string hasta = Lit(vb::DateAdd("d", 1, *cierre));
    // The books are final seven days before the day closed.
    const std::string semana = Lit(vb::DateAdd("d", -6, *cierre));
    // Deliveries are held to the closed day itself, through `hasta`, while the bales, cotton and
    // products below get the extra days that `semana` leaves. Null and 0 both mean that the
    // delivery is on no sheet.
    for (const auto& f : Leer(c,
                              "SELECT Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion FROM Entregas "
                              "WHERE Fecha_Recepcion < " +
                                  hasta +
                                  " AND (Id_Relacion_Entrada IS NULL OR Id_Relacion_Entrada = 0) "
                                  "ORDER BY Fecha_Recepcion, Codigo_Centro_Recepcion, Numero_Entrega"))
        fallos.push_back(
            "La entrega " + Txt(f[0]) + "/" + Txt(f[1]) + " del " + Dia(f[2]) +
            " es de un día cerrado y no está en ninguna hoja del Libro de Registro de Entradas.");
    // Bales of stands that no book takes are excluded, since no sheet could hold them;
    // BalasEnSuSitio names those. The bound must stay equal to the one BalasSueltas passes to
    // AlcanzadoPorCierre, or a loose bale would be named twice or not at all.
    for (const auto& f :
         Leer(c,
              "SELECT Tren_Desmotado, Numero_Bala, Fecha_Creacion FROM Balas WHERE "
              "Fecha_Creacion < " +
                  semana + " AND (Id_Hoja_Libro_Balas IS NULL OR Id_Hoja_Libro_Balas = 0) AND NOT (" +
                  CondicionBalaFueraDeLosLibros() + ") ORDER BY Fecha_Creacion, Tren_Desmotado, Numero_Bala"))
        fallos.push_back(
            "La bala " + Txt(f[0]) + "/" + Txt(f[1]) + " del " + Dia(f[2]) +
            " es de un día que el cierre ya alcanzó y no está en ninguna hoja del Libro de Balas.");
    // Entries and exits alike have to be on a sheet of the raw-cotton book once their day is older
    // than `semana`; the letter of the movement is only printed.
    for (const auto& f :
         Leer(c,
              "SELECT Entrada_Salida, Cantidad, Fecha_Asiento FROM Contabilidad_Algodon WHERE "
              "Fecha_Asiento < " +
                  semana +
                  " AND (Id_Libro_Contabilidad IS NULL OR Id_Libro_Contabilidad = 0) "
                  "ORDER BY Fecha_Asiento"))
        fallos.push_back("El asiento de algodón " + Txt(f[0]) + " de " + N(Num(f[1])) + " kg del " +
                         Dia(f[2]) +
                         " es de un día que el cierre ya alcanzó y no está en ninguna hoja del libro.");
    // The same rule for the products books, with one query for every product: Id_Libro_Productos
    // says whether the entry is on a sheet, whichever product's book it belongs to.
    for (const auto& f : Leer(c,
                              "SELECT Tipo_Producto, Entrada_Salida, Cantidad, Fecha_Asiento FROM "
                              "Productos_Desmotacion WHERE Fecha_Asiento < " +
                                  semana +
                                  " AND (Id_Libro_Productos IS NULL OR Id_Libro_Productos = 0) "
                                  "ORDER BY Fecha_Asiento"))
        fallos.push_back("El asiento de productos " + Txt(f[0]) + " " + Txt(f[1]) + " de " + N(Num(f[2])) +
                         " kg del " + Dia(f[3]) +
                         " es de un día que el cierre ya alcanzó y no está en ninguna hoja del libro.");
}

// ---- the entry register (ANEXO 4)

void Registro(ado::Connection& c, std::vector<std::string>& fallos) {
    // The raw-cotton entry each sheet made, read once.
    std::map<double, long long> entradas;
    // Limited to 'E' because Id_Relacion_Entrada names a register sheet only on entries; on other
    // movements the same column names a bale-book sheet (see Referencias), and the two sets of Ids
    // can overlap. Two entries for one sheet are added together, so a doubled entry also shows as
    // a difference in kilos below.
    for (const auto& f :
         Leer(c,
              "SELECT Id_Relacion_Entrada, Sum(Cantidad) FROM Contabilidad_Algodon WHERE "
              "Entrada_Salida = 'E' AND Id_Relacion_Entrada <> 0 GROUP BY Id_Relacion_Entrada"))
        entradas[vb::CDbl(f[0])] = Num(f[1]);
    // Each sheet as its own figures and its deliveries give it.
    for (const auto& f : Leer(
             c,
             "SELECT R.Numero_Relacion, R.Fecha_Relacion, R.Numero_Entregas, R.Peso_Total, Count(E.Id), "
             "Sum(IIf(NOT E.Boleta_Anulada, E.Peso_Neto, 0)), Sum(IIf(DateValue(E.Fecha_Recepcion) <> "
             "DateValue(R.Fecha_Relacion), 1, 0)), R.Id, Sum(IIf(NOT E.Boleta_Anulada AND "
             "E.Codigo_Centro_Recepcion = '00', E.Peso_Neto, 0)) FROM Relacion_De_Entradas R LEFT JOIN "
             "Entregas E ON E.Id_Relacion_Entrada = R.Id GROUP BY R.Id, R.Numero_Relacion, R.Fecha_Relacion, "
             "R.Numero_Entregas, R.Peso_Total ORDER BY R.Fecha_Relacion, R.Numero_Relacion")) {
        // Beginning shared by every message on this sheet. The LEFT JOIN keeps sheets that have no
        // deliveries, whose count and sums then compare as 0.
        const std::string hoja = "La hoja " + Txt(f[0]) + " del " + Dia(f[1]) + " del Libro de Registro";
        // The count takes in annulled deliveries, while the kilos compared next leave them out. A
        // sheet with three deliveries, one of them annulled, must say 3 deliveries but only the
        // weight of two.
        if (Num(f[2]) != Num(f[4]))
            fallos.push_back(hoja + " dice " + N(Num(f[2])) + " entregas y tiene " + N(Num(f[4])) + ".");
        // Peso_Total is compared with the net weight of the deliveries not annulled.
        if (Num(f[3]) != Num(f[5]))
            fallos.push_back(hoja + " dice " + N(Num(f[3])) + " kg y sus entregas suman " + N(Num(f[5])) +
                             ".");
        // Both dates are cut to the day in the query, so a different hour on the same day is not
        // counted as another day.
        if (Num(f[6]) != 0) fallos.push_back(hoja + " tiene " + N(Num(f[6])) + " entregas de otro día.");
        // ANEXO 4 prints the sheet's growers' kilos of the deliveries not annulled.
        const Informe anexo = LeerInforme(c, vexarep::acrRelacionEntradas::Consulta(vb::CDbl(f[7])));
        // Positions are looked up by name, because the report's own query decides its column
        // order.
        const long peso = anexo.Columna("PesoCultivador"), anulada = anexo.Columna("EntregaAnulada");
        long long kilos = 0;
        // Annulled deliveries do appear among the annex's rows, so they have to be left out here
        // for the sum to match Peso_Total.
        for (const auto& fila : anexo.filas)
            if (!Verdadero(fila[anulada])) kilos += Num(fila[peso]);
        // Compared with the sheet's stated total, not with the sum from the deliveries, so this
        // can fail on its own when the report's query drops or repeats a row.
        if (kilos != Num(f[3]))
            fallos.push_back(hoja + " dice " + N(Num(f[3])) + " kg y su ANEXO 4 suma " + N(kilos) + ".");
        // The day's raw-cotton entry of a sheet is its gin's own centre's kilos.
        const auto entrada = entradas.find(vb::CDbl(f[7]));
        // A sheet without a raw-cotton entry counts as 0 kg. One holding only deliveries of other
        // centres therefore passes without an entry, while one with 5000 kg of centre '00' and no
        // entry is reported.
        const long long algodon = entrada == entradas.end() ? 0 : entrada->second;
        // f[8] is the part of the sheet's kilos that belongs to centre '00', again without
        // annulled deliveries. Kilos of other centres on the same sheet do not enter this
        // comparison.
        if (Num(f[8]) != algodon)
            fallos.push_back(hoja + " lleva " + N(Num(f[8])) +
                             " kg del centro de la desmotadora y su entrada de algodón es de " + N(algodon) +
                             " kg.");
    }
    // Each centre's deliveries on sheets run from 1 with no gap; one on no sheet numbered below the last
    // booked one of its centre is one no sheet can ever take.
    for (const auto& f : Leer(c,
                              "SELECT Codigo_Centro_Recepcion, Count(*), Max(Val(Numero_Entrega)), "
                              "Min(Val(Numero_Entrega)) FROM Entregas WHERE Id_Relacion_Entrada <> 0 GROUP "
                              "BY Codigo_Centro_Recepcion"))
        if (Num(f[1]) != Num(f[2]) || Num(f[3]) != 1)
            fallos.push_back("Las entregas del centro " + Txt(f[0]) +
                             " en hojas del Libro de Registro no van de "
                             "la 1 a la " +
                             N(Num(f[1])) + " sin huecos (de la " + N(Num(f[3])) + " a la " + N(Num(f[2])) +
                             ").");
    // The inner query gives each centre's highest number on a sheet. A centre with nothing on a
    // sheet has no row there and drops out of the join; its loose deliveries are left to
    // EntregasSueltas, which skips in turn the ones named here. If the last booked number is 10, a
    // loose 7 is reported here and a loose 11 there.
    for (const auto& f :
         Leer(c,
              "SELECT E.Codigo_Centro_Recepcion, E.Numero_Entrega, E.Fecha_Recepcion FROM Entregas E INNER "
              "JOIN (SELECT Codigo_Centro_Recepcion AS Centro, Max(Val(Numero_Entrega)) AS Ultima FROM "
              "Entregas WHERE Id_Relacion_Entrada <> 0 GROUP BY Codigo_Centro_Recepcion) U ON U.Centro = "
              "E.Codigo_Centro_Recepcion WHERE (E.Id_Relacion_Entrada IS NULL OR E.Id_Relacion_Entrada = 0) "
              "AND Val(E.Numero_Entrega) < U.Ultima ORDER BY E.Codigo_Centro_Recepcion, E.Numero_Entrega"))
        fallos.push_back("La entrega " + Txt(f[0]) + "/" + Txt(f[1]) + " del " + Dia(f[2]) +
                         " no está en ninguna hoja y su centro ya tiene en hojas entregas de número mayor: "
                         "ninguna hoja del Libro de Registro puede recogerla.");
}

// ---- the raw-cotton book (ANEXO 5)

void LibroAlgodon(ado::Connection& c, std::vector<std::string>& fallos) {
    // Totals of the sheets already walked. They mean something only because the query orders by
    // the numeric value of Numero_Hoja: sorted as text, an unpadded 10 would come before 2 and the
    // carried figures would seem wrong.
    long long entradas = 0, salidas = 0;
    for (const auto& f :
         Leer(c,
              "SELECT L.Id, L.Numero_Hoja, L.Fecha, L.Total_Hoja_Entradas, L.Total_Hoja_Salidas, "
              "L.Acumulado_Anterior_Entradas, L.Acumulado_Anterior_Salidas, L.Existencias, "
              "Sum(IIf(A.Entrada_Salida = 'E', A.Cantidad, 0)), Sum(IIf(A.Entrada_Salida <> 'E', "
              "A.Cantidad, 0)), Sum(IIf(DateValue(A.Fecha_Asiento) <> DateValue(L.Fecha), 1, 0)) "
              "FROM Libro_Contabilidad_Algodon L LEFT JOIN Contabilidad_Algodon A ON "
              "A.Id_Libro_Contabilidad = L.Id GROUP BY L.Id, L.Numero_Hoja, L.Fecha, L.Total_Hoja_Entradas, "
              "L.Total_Hoja_Salidas, L.Acumulado_Anterior_Entradas, L.Acumulado_Anterior_Salidas, "
              "L.Existencias ORDER BY Val(L.Numero_Hoja)")) {
        // f[0] is the sheet's Id, used further down for its printed annex; the number and day in
        // the message come from f[1] and f[2].
        const std::string hoja = "La hoja " + Txt(f[1]) + " del " + Dia(f[2]) + " del libro de algodón";
        // The sheet's own entries against the movements linked to it; a sheet with none compares
        // as 0.
        if (Num(f[3]) != Num(f[8]))
            fallos.push_back(hoja + " dice " + N(Num(f[3])) + " kg de entradas y sus asientos suman " +
                             N(Num(f[8])) + ".");
        // Whatever is not 'E' counts as an exit, both in this sum and in the sum of the annex
        // below, so the two stay comparable.
        if (Num(f[4]) != Num(f[9]))
            fallos.push_back(hoja + " dice " + N(Num(f[4])) + " kg de salidas y sus asientos suman " +
                             N(Num(f[9])) + ".");
        // A sheet carries the totals of the sheets before it and not its own, so the first must
        // carry 0/0. If sheet 1 has 1000 kg in and 200 kg out, sheet 2 must carry 1000/200.
        if (Num(f[5]) != entradas || Num(f[6]) != salidas)
            fallos.push_back(hoja + " arrastra " + N(Num(f[5])) + "/" + N(Num(f[6])) +
                             " kg y las hojas anteriores suman " + N(entradas) + "/" + N(salidas) + ".");
        // Stock is what was carried in less what was carried out, without this sheet's movements.
        // In the example of 1000/200 sheet 2 must say 800, whatever it enters or takes out itself.
        if (Num(f[7]) != Num(f[5]) - Num(f[6]))
            fallos.push_back(hoja + " dice existencias " + N(Num(f[7])) + " y su arrastre da " +
                             N(Num(f[5]) - Num(f[6])) + ".");
        // A movement belongs on the sheet of its own day; a different hour does not count.
        if (Num(f[10]) != 0) fallos.push_back(hoja + " tiene " + N(Num(f[10])) + " asientos de otro día.");
        // ANEXO 5 prints each of the sheet's movements.
        const Informe anexo =
            LeerInforme(c, vexarep::acrLibroContabilidadAlgodonBruto::Consulta(vb::CDbl(f[0])));
        // Both positions are found once for the sheet and used for each of its rows.
        const long es = anexo.Columna("EntradaSalida"), cantidad = anexo.Columna("Cantidad");
        long long e = 0, s = 0;
        // Adds the row to one of the two sums according to its letter, with the same split between
        // 'E' and the rest that the query makes.
        for (const auto& fila : anexo.filas) (Txt(fila[es]) == "E" ? e : s) += Num(fila[cantidad]);
        // Compared with the totals the sheet states, so a movement that the report leaves out
        // shows here even when the stored rows agree.
        if (e != Num(f[3]) || s != Num(f[4]))
            fallos.push_back(hoja + " dice " + N(Num(f[3])) + "/" + N(Num(f[4])) +
                             " kg de entradas/salidas y su ANEXO 5 imprime " + N(e) + "/" + N(s) + ".");
        // Added after the checks, because the carried figures exclude the sheet itself. What is
        // added is the stated total and not the sum of the movements: a sheet whose total is wrong
        // is named for that, and the next one is judged only on whether it carries on from what
        // the sheet says.
        entradas += Num(f[3]);
        salidas += Num(f[4]);
    }
}

// ---- the bale books

void LibroBalas(ado::Connection& c, std::vector<std::string>& fallos) {
    std::map<std::string, std::pair<long long, long long>> acumulado;  // per stand: bales, kilos
    for (const auto& f :
         Leer(c,
              "SELECT H.Id, H.Tren_Desmotado, H.Numero_Hoja, H.Fecha_Creacion, "
              "H.Numero_Balas_Hoja, H.Peso_Hoja, H.Numero_Balas_Acumuladas, H.Peso_Acumulado, "
              "Count(B.Id), Sum(B.Peso_Neto), Sum(IIf(B.Tren_Desmotado <> H.Tren_Desmotado OR "
              "DateValue(B.Fecha_Creacion) <> DateValue(H.Fecha_Creacion), 1, 0)) "
              "FROM Hojas_Libro_Balas H LEFT JOIN Balas B ON B.Id_Hoja_Libro_Balas = H.Id GROUP BY H.Id, "
              "H.Tren_Desmotado, H.Numero_Hoja, H.Fecha_Creacion, H.Numero_Balas_Hoja, H.Peso_Hoja, "
              "H.Numero_Balas_Acumuladas, H.Peso_Acumulado ORDER BY H.Tren_Desmotado, Val(H.Numero_Hoja)")) {
        // Each stand has its own run of sheets, and the query orders by stand and then by sheet
        // number, so the totals below grow in book order.
        const std::string tren = Txt(f[1]);
        const std::string hoja =
            "La hoja " + Txt(f[2]) + " del tren " + tren + " del " + Dia(f[3]) + " del Libro de Balas";
        // The first sheet of a stand creates its pair as 0/0; later ones get a reference to the
        // same totals, so adding to these names updates the map.
        auto& [balas, kilos] = acumulado[tren];
        // The stated number of bales against those linked to the sheet. Count(B.Id) is 0 for a
        // sheet without bales, since Count passes over the Null row of the LEFT JOIN.
        if (Num(f[4]) != Num(f[8]))
            fallos.push_back(hoja + " dice " + N(Num(f[4])) + " balas y tiene " + N(Num(f[8])) + ".");
        // The stated weight against the sum of the bales' net weights, where no bales give Null
        // and so 0.
        if (Num(f[5]) != Num(f[9]))
            fallos.push_back(hoja + " dice " + N(Num(f[5])) + " kg y sus balas pesan " + N(Num(f[9])) + ".");
        // One bale counts once here, even when both its stand and its day differ from the sheet's.
        if (Num(f[10]) != 0)
            fallos.push_back(hoja + " tiene " + N(Num(f[10])) + " balas de otro tren o de otro día.");
        // Added before the check, unlike in the raw-cotton book, because a bale sheet's
        // accumulated figures include the sheet itself. With 10 bales of 2200 kg on sheet 1 and 5
        // of 1100 kg on sheet 2, sheet 2 must accumulate 15 bales and 3300 kg.
        balas += Num(f[4]);
        kilos += Num(f[5]);
        // The running totals are built from what the sheets state, so a wrong bale count is
        // reported above and does not by itself spoil the accumulated check.
        if (Num(f[6]) != balas || Num(f[7]) != kilos)
            fallos.push_back(hoja + " acumula " + N(Num(f[6])) + " balas y " + N(Num(f[7])) +
                             " kg y sus hojas suman " + N(balas) + " balas y " + N(kilos) + " kg.");
        // The printed sheet lists its bales.
        const Informe impreso = LeerInforme(c, vexarep::acrLibroBalas::Consulta(vb::CDbl(f[0])));
        // Compared with the bales linked to the sheet, f[8], and not with the number it states. A
        // wrong stated number is already reported above, so a difference here comes from the
        // report's query.
        if (static_cast<long long>(impreso.filas.size()) != Num(f[8]))
            fallos.push_back(hoja + " tiene " + N(Num(f[8])) + " balas y su impreso lista " +
                             N(static_cast<long long>(impreso.filas.size())) + ".");
    }
}

// ---- the products books

void LibroProductos(ado::Connection& c, std::vector<std::string>& fallos) {
    std::map<std::string, std::pair<long long, long long>> acumulado;  // per product: entries, exits
    for (const auto& f :
         Leer(c,
              "SELECT L.Tipo_Producto, L.Numero_Hoja, L.Fecha, L.Total_Hoja_Entradas, "
              "L.Total_Hoja_Salidas, L.Acumulado_Anterior_Entradas, "
              "L.Acumulado_Anterior_Salidas, L.Existencias, "
              "Sum(IIf(P.Entrada_Salida = 'E', P.Cantidad, 0)), Sum(IIf(P.Entrada_Salida <> 'E', "
              "P.Cantidad, 0)), Sum(IIf(P.Tipo_Producto <> L.Tipo_Producto OR DateValue(P.Fecha_Asiento) "
              "<> DateValue(L.Fecha), 1, 0)) "
              "FROM Libro_Productos_Desmotacion L LEFT JOIN Productos_Desmotacion P ON "
              "P.Id_Libro_Productos = L.Id GROUP BY L.Id, L.Tipo_Producto, L.Numero_Hoja, L.Fecha, "
              "L.Total_Hoja_Entradas, L.Total_Hoja_Salidas, L.Acumulado_Anterior_Entradas, "
              "L.Acumulado_Anterior_Salidas, L.Existencias ORDER BY L.Tipo_Producto, Val(L.Numero_Hoja)")) {
        // f[0] is the product's letter, which also keys the running totals: each product has a
        // book of its own with its own numbering.
        const std::string hoja =
            "La hoja " + Txt(f[1]) + " del " + Dia(f[2]) + " del libro del producto " + Txt(f[0]);
        // References into the map, starting at 0/0 on a product's first sheet and kept from one
        // sheet to the next.
        auto& [entradas, salidas] = acumulado[Txt(f[0])];
        // Entries and exits are judged together, so a sheet wrong in both gives one sentence with
        // the two pairs of figures.
        if (Num(f[3]) != Num(f[8]) || Num(f[4]) != Num(f[9]))
            fallos.push_back(hoja + " dice " + N(Num(f[3])) + "/" + N(Num(f[4])) +
                             " kg de entradas/salidas y sus asientos suman " + N(Num(f[8])) + "/" +
                             N(Num(f[9])) + ".");
        // The carried figures leave out the sheet itself, as in the raw-cotton book: the first
        // sheet of each product must carry 0/0.
        if (Num(f[5]) != entradas || Num(f[6]) != salidas)
            fallos.push_back(hoja + " arrastra " + N(Num(f[5])) + "/" + N(Num(f[6])) +
                             " kg y las hojas anteriores suman " + N(entradas) + "/" + N(salidas) + ".");
        // Stock is again carried entries less carried exits. A sheet that carries 900/300 must say
        // 600 even if it takes out 100 kg itself.
        if (Num(f[7]) != Num(f[5]) - Num(f[6]))
            fallos.push_back(hoja + " dice existencias " + N(Num(f[7])) + " y su arrastre da " +
                             N(Num(f[5]) - Num(f[6])) + ".");
        // An entry of another product would upset two books at once, so it is counted here
        // together with entries of another day.
        if (Num(f[10]) != 0)
            fallos.push_back(hoja + " tiene " + N(Num(f[10])) + " asientos de otro producto o de otro día.");
        // Has to stay after the carry check: added before it, the sheet's own kilos would be
        // expected among those it carries.
        entradas += Num(f[3]);
        salidas += Num(f[4]);
    }
}

// ---- ANEXO 11 against the deliveries and the register

void Anexo11(ado::Connection& c, std::vector<std::string>& fallos) {
    using vexarep::acrInformeListadoKgsEntregadosFinCampana;
    // The annex is read through both of its queries, the rows by grower and the grand total, since
    // the printed total is not worked out from the printed rows.
    const Informe cultivadores = LeerInforme(c, acrInformeListadoKgsEntregadosFinCampana::Consulta());
    const Informe totales = LeerInforme(c, acrInformeListadoKgsEntregadosFinCampana::ConsultaTotales());
    long long porCultivador = 0;
    // The same column name is looked up in each of the two results, because its position may
    // differ between them.
    const long kilos = cultivadores.Columna("TotalPesoNeto");
    for (const auto& f : cultivadores.filas) porCultivador += Num(f[kilos]);
    // Without any row the total counts as 0, which agrees with an annex that lists no growers.
    // Only the first row of the totals is read.
    const long long total =
        totales.filas.empty()
            ? 0
            : Num(totales.filas[0][static_cast<std::size_t>(totales.Columna("TotalPesoNeto"))]);
    // The growers' rows against the total; the checks below go on with `total`.
    if (porCultivador != total)
        fallos.push_back("El ANEXO 11 suma " + N(porCultivador) + " kg por cultivador y su total dice " +
                         N(total) + ".");
    // Each delivery not annulled is its growers' kilos.
    for (const auto& f :
         Leer(c,
              "SELECT E.Codigo_Centro_Recepcion, E.Numero_Entrega, E.Peso_Neto, Sum(C.Peso_Neto) FROM "
              "Entregas E LEFT JOIN Cultivadores_Entrega C ON C.Id_Entrega = E.Id WHERE NOT E.Boleta_Anulada "
              "AND E.Peso_Neto <> 0 GROUP BY E.Id, E.Codigo_Centro_Recepcion, E.Numero_Entrega, E.Peso_Neto "
              "HAVING Sum(C.Peso_Neto) IS NULL OR Round(Sum(C.Peso_Neto)) <> Round(E.Peso_Neto) ORDER BY "
              "E.Codigo_Centro_Recepcion, E.Numero_Entrega"))
        if (Num(f[2]) != Num(f[3]))
            fallos.push_back("La entrega " + Txt(f[0]) + "/" + Txt(f[1]) + " pesa " + N(Num(f[2])) +
                             " kg y sus cultivadores suman " + N(Num(f[3])) + ".");
    // The annex is the register's kilos and those of the days still open.
    const auto fila =
        Leer(c,
             "SELECT (SELECT Sum(Peso_Total) FROM Relacion_De_Entradas), (SELECT Sum(C.Peso_Neto) "
             "FROM Cultivadores_Entrega C INNER JOIN Entregas E ON C.Id_Entrega = E.Id WHERE NOT "
             "E.Boleta_Anulada AND (E.Id_Relacion_Entrada IS NULL OR E.Id_Relacion_Entrada = 0))");
    // The SELECT has no FROM of its own, so it gives exactly one row; a sum with nothing to add is
    // Null and reads as 0.
    const long long registro = Num(fila[0][0]), abiertos = Num(fila[0][1]);
    // Every delivery not annulled is either on a sheet or still waiting for one. With 10000 kg in
    // the register and 1500 kg on no sheet, the annex must say 11500.
    if (total != registro + abiertos)
        fallos.push_back("El ANEXO 11 dice " + N(total) + " kg y el Libro de Registro suma " + N(registro) +
                         " kg más " + N(abiertos) + " kg de entregas aún sin hoja.");
    // What the annexes of the closed days say: ANEXO 4 up to the last closed day is ANEXO 11's kilos
    // of the deliveries of those days.
    if (const auto cierre = UltimoCierre(c)) {
        // The day after the close, so that deliveries of the closed day count at whatever hour
        // they were typed. The same bound serves sheets and deliveries, or the two sums would
        // cover different days.
        const std::string hasta = Lit(vb::DateAdd("d", 1, *cierre));
        // The deliveries are chosen by their day and not by whether they are on a sheet. A
        // delivery of a closed day that was left off the register therefore makes the two sums
        // differ.
        const auto f = Leer(
            c, "SELECT (SELECT Sum(Peso_Total) FROM Relacion_De_Entradas WHERE Fecha_Relacion < " + hasta +
                   "), (SELECT Sum(C.Peso_Neto) FROM Cultivadores_Entrega C INNER JOIN Entregas E "
                   "ON C.Id_Entrega = E.Id WHERE NOT E.Boleta_Anulada AND E.Fecha_Recepcion < " +
                   hasta + ")");
        // The check above can still agree when a closed day lacks a delivery, since it adds the
        // loose kilos; this one adds nothing and so notices it.
        if (Num(f[0][0]) != Num(f[0][1]))
            fallos.push_back("Hasta el último día cerrado, " + Dia(vb::Variant(*cierre)) +
                             ", el ANEXO 4 suma " + N(Num(f[0][0])) + " kg y el ANEXO 11 " + N(Num(f[0][1])) +
                             " kg.");
    }
}

// ---- rows that name what is gone

void Referencias(ado::Connection& c, std::vector<std::string>& fallos) {
    // Every column that holds a party's Id, found in the schema itself, so a new one is walked too.
    std::vector<std::pair<std::string, std::string>> terceros;
    for (const auto& f : Leer(c,
                              "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p WHERE "
                              "m.type = 'table' ORDER BY m.name, p.cid")) {
        // Table and column names come from the schema itself and are later joined into SQL text
        // unquoted, so they must be plain identifiers.
        const std::string nombre = Txt(f[1]);
        // rfind with position 0 tests for a prefix: Id_Tercero and Id_Tercero_Cultivador both
        // match. The other two columns also hold a party's Id but lack the prefix, so they are
        // named in full; another column of that kind has to be added here.
        if (nombre.rfind("Id_Tercero", 0) == 0 || nombre == "Id_Personal_Desmotadora" ||
            nombre == "Id_Firmante")
            terceros.emplace_back(Txt(f[0]), nombre);
    }
    // One link to check: the column `columna` of `tabla` holds the Id of a row of `destino`, and
    // `que` is how the message calls that row.
    struct Enlace {
        std::string tabla, columna, destino, que;
        std::string donde = {};  // the rows whose column names that table
    };
    // The links found in the schema and the fixed ones go into a single list, so that one query
    // form checks them all.
    std::vector<Enlace> enlaces;
    // Each of these columns points at Terceros, whatever role the party has in that table.
    for (const auto& [tabla, columna] : terceros)
        enlaces.push_back({tabla, columna, "Terceros", "un tercero"});
    // Contabilidad_Algodon.Id_Relacion_Entrada appears twice because the letter of the movement
    // decides which table it names. Without the extra condition an exit made by bale sheet 12
    // would be looked for among the register sheets and reported as missing, or accepted by chance
    // if a register sheet had that Id.
    const std::vector<Enlace> otros{
        {"Entregas", "Id_Relacion_Entrada", "Relacion_De_Entradas", "una hoja del Libro de Registro"},
        // A raw-cotton entry comes from a register sheet, the cotton a bale-book sheet consumed from it.
        {"Contabilidad_Algodon", "Id_Relacion_Entrada", "Relacion_De_Entradas",
         "una hoja del Libro de Registro", " AND X.Entrada_Salida = 'E'"},
        {"Contabilidad_Algodon", "Id_Relacion_Entrada", "Hojas_Libro_Balas", "una hoja del Libro de Balas",
         " AND X.Entrada_Salida <> 'E'"},
        {"Contabilidad_Algodon", "Id_Libro_Contabilidad", "Libro_Contabilidad_Algodon",
         "una hoja del libro de algodón"},
        {"Balas", "Id_Hoja_Libro_Balas", "Hojas_Libro_Balas", "una hoja del Libro de Balas"},
        {"Balas", "Id_Lote", "Lotes", "un lote"},
        {"Productos_Desmotacion", "Id_Libro_Balas", "Hojas_Libro_Balas", "una hoja del Libro de Balas"},
        {"Productos_Desmotacion", "Id_Libro_Productos", "Libro_Productos_Desmotacion",
         "una hoja del libro de productos"},
        {"Contabilidad_Balas", "Id_Productos", "Productos_Desmotacion", "un asiento de productos"},
    };
    // The fixed links come after those to parties, which also sets the order of the messages.
    enlaces.insert(enlaces.end(), otros.begin(), otros.end());
    // Null and 0 mean that the row names nothing, so they are passed over. Rows are grouped by the
    // missing Id: five rows that name the same lost sheet give one sentence with the count 5.
    // `donde` starts with AND and uses the alias X, as any new condition must.
    for (const auto& e : enlaces)
        for (const auto& f : Leer(c, "SELECT X." + e.columna + ", Count(*) FROM " + e.tabla + " X WHERE X." +
                                         e.columna + " IS NOT NULL AND X." + e.columna + " <> 0" + e.donde +
                                         " AND NOT EXISTS (SELECT 1 FROM " + e.destino +
                                         " D WHERE D.Id = X." + e.columna + ") GROUP BY X." + e.columna))
            fallos.push_back(N(Num(f[1])) + " fila(s) de " + e.tabla + " nombran en " + e.columna + " " +
                             e.que + " que no existe (Id " + vb::Format(f[0], "0") + ").");
}

// ---- dates, and rows on no sheet that the book's next sheet can still take

// The days a record of the campaign may bear: from 1 September of the campaign's year to the last day
// before month `mesFin` of the next year, and none still to come.
struct Temporada {
    // Without a value the season has no limits of its own, and only the bound on days to come
    // applies.
    std::optional<int> ano;
    // The first day that has not come yet, at midnight; any hour of today is still allowed.
    vb::Fecha manana;
    // The first month outside the season, in the year after `ano`: 3 lets February through to its
    // last day, leap year or not, and 9 gives a full year to 31 August.
    int mesFin;
    // The condition on a date column of the rows outside it.
    std::string Fuera(const std::string& columna) const {
        // The result is wrapped in parentheses because it is a chain of ORs, so a caller can join
        // it to other conditions with AND. A row with a Null date fails each comparison and is not
        // selected.
        std::string r = columna + " >= " + Lit(manana);
        // With `ano` 2026 and `mesFin` 3 the rows outside are those before 1 September 2026 and
        // those from 1 March 2027 on.
        if (ano)
            r += " OR " + columna + " < " + Lit(vb::DateSerial(*ano, 9, 1)) + " OR " + columna +
                 " >= " + Lit(vb::DateSerial(*ano + 1, mesFin, 1));
        return "(" + r + ")";
    }
    // Why a date outside it is: `de` names the season.
    std::string Porque(const vb::Variant& fecha, const std::string& de) const {
        // Tested first, so a date that is both to come and past the season is explained as still
        // to come. The sentence with the year is reached only for rows that the season's limits
        // selected, which Fuera adds only when there is a year.
        if (vb::DateValue(vb::CDate(fecha)) >= manana) return ", un día que aún no ha llegado.";
        return ", fuera " + de + " " + N(ano.value_or(0)) + ".";
    }
};
// Takes the campaign's year from the configuration and the first month outside the season from the
// caller, since deliveries and bales have seasons of different length.
Temporada TemporadaDe(ado::Connection& c, int mesFin) {
    // Starts without a year, which stays so when the configuration has no row or no usable
    // campaign.
    Temporada t{std::nullopt, vb::DateAdd("d", 1, vb::DateValue(vb::Now())), mesFin};
    const auto campana = Leer(c, "SELECT Campaña FROM Configuracion_VEXA_Desmotadora");
    // Val reads the number at the start of the text; a campaign that gives 0 is treated as not
    // set, as otherwise every date would fall outside its season.
    if (!campana.empty() && !Vacio(campana[0][0]) && vb::Val(Txt(campana[0][0])) > 0)
        t.ano = static_cast<int>(vb::Val(Txt(campana[0][0])));
    return t;
}

// Every delivery is of a day of its campaign's reception season (1 September to the end of February)
// and none is of a day still to come.
void FechasEntregas(ado::Connection& c, std::vector<std::string>& fallos) {
    // Month 3 closes the season at the end of February.
    const Temporada recepcion = TemporadaDe(c, 3);
    // The same Temporada picks the rows and explains them, so the reason given matches the
    // condition that chose the row.
    for (const auto& f :
         Leer(c,
              "SELECT Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion FROM Entregas "
              "WHERE " +
                  recepcion.Fuera("Fecha_Recepcion") + " ORDER BY Codigo_Centro_Recepcion, Numero_Entrega"))
        fallos.push_back("La entrega " + Txt(f[0]) + "/" + Txt(f[1]) + " es del " + Dia(f[2]) +
                         recepcion.Porque(f[2], "de la recepción de la campaña"));
}

// No raw-cotton movement is of a day still to come.
void AlgodonPorLlegar(ado::Connection& c, std::vector<std::string>& fallos) {
    // With no year only the bound on days to come remains in Fuera, and the month given is not
    // used.
    const Temporada futuro{std::nullopt, vb::DateAdd("d", 1, vb::DateValue(vb::Now())), 3};
    // The season's name is passed empty because each row selected here is of a day to come, and
    // Porque answers that case before using it.
    for (const auto& f :
         Leer(c, "SELECT Entrada_Salida, Cantidad, Fecha_Asiento FROM Contabilidad_Algodon WHERE " +
                     futuro.Fuera("Fecha_Asiento") + " ORDER BY Fecha_Asiento"))
        fallos.push_back("El asiento de algodón " + Txt(f[0]) + " de " + N(Num(f[1])) + " kg es del " +
                         Dia(f[2]) + futuro.Porque(f[2], ""));
}

// No products entry nor lot is of a day still to come: the books of a day take them on that day.
void ProductosYLotesPorLlegar(ado::Connection& c, std::vector<std::string>& fallos) {
    // Again without a year, so both queries below select only by days to come.
    const Temporada futuro{std::nullopt, vb::DateAdd("d", 1, vb::DateValue(vb::Now())), 3};
    // Products entries are dated by Fecha_Asiento and the lots below by Fecha_Creacion; the same
    // bound is applied to each column.
    for (const auto& f : Leer(c,
                              "SELECT Tipo_Producto, Entrada_Salida, Cantidad, Fecha_Asiento FROM "
                              "Productos_Desmotacion WHERE " +
                                  futuro.Fuera("Fecha_Asiento") + " ORDER BY Fecha_Asiento"))
        fallos.push_back("El asiento de productos " + Txt(f[0]) + " " + Txt(f[1]) + " de " + N(Num(f[2])) +
                         " kg es del " + Dia(f[3]) + futuro.Porque(f[3], ""));
    // Lots are named by stand and lot number. The other figures of a lot are compared with its
    // bales in Lotes.
    for (const auto& f : Leer(c, "SELECT Tren_Desmotado, Numero_Lote, Fecha_Creacion FROM Lotes WHERE " +
                                     futuro.Fuera("Fecha_Creacion") + " ORDER BY Fecha_Creacion"))
        fallos.push_back("El lote " + Txt(f[0]) + "/" + Txt(f[1]) + " es del " + Dia(f[2]) +
                         futuro.Porque(f[2], ""));
}

// ---- each book's sheets numbered from 1 with no gap and no number twice

void NumerosDeHojas(ado::Connection& c, std::vector<std::string>& fallos) {
    // One entry for each table of sheets, so that the same loop checks all four kinds of book.
    struct Libro {
        // These are pieces of SQL text. `clave` is the expression that separates one run of
        // numbers from another within the table.
        const char *tabla, *clave, *numero;
        // A plain function pointer, so the functions given for it cannot capture anything; the key
        // of the run is all they receive.
        std::string (*nombre)(const std::string& clave);
    };
    // The raw-cotton book has a single run, so its key is the constant '' and all of its sheets
    // fall into one group. The register's run is kept by centre, although its message does not
    // show the centre.
    static const Libro libros[] = {
        {"Relacion_De_Entradas", "Codigo_Centro_Recepcion", "Numero_Relacion",
         [](const std::string&) { return std::string("Libro de Registro"); }},
        {"Libro_Contabilidad_Algodon", "''", "Numero_Hoja",
         [](const std::string&) { return std::string("libro de algodón"); }},
        {"Hojas_Libro_Balas", "Tren_Desmotado", "Numero_Hoja",
         [](const std::string& t) { return "Libro de Balas del tren " + t; }},
        {"Libro_Productos_Desmotacion", "Tipo_Producto", "Numero_Hoja",
         [](const std::string& p) { return "libro del producto " + p; }},
    };
    for (const Libro& l : libros) {
        const std::string clave(l.clave), numero(l.numero);
        std::string actual;
        // The number the next sheet of the run must bear.
        long long siguiente = 1;
        bool primera = true;
        // Grouping by Val makes 3 and 0003 the same number, so two sheets written differently
        // still count as one number used twice.
        for (const auto& f :
             Leer(c, "SELECT " + clave + ", Val(" + numero + "), Count(*) FROM " + l.tabla + " GROUP BY " +
                         clave + ", Val(" + numero + ") ORDER BY " + clave + ", Val(" + numero + ")")) {
            // Rows come ordered by key, so a change of key means that the run before has ended and
            // a new one starts at 1.
            if (primera || Txt(f[0]) != actual) actual = Txt(f[0]), siguiente = 1, primera = false;
            const std::string libro = l.nombre(actual);
            const auto hoja = [](long long n) {
                return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "0000");
            };
            // After sheet 2 the run waits for 3. If 6 comes, the difference is 3 and the text
            // names sheets 0003 to 0005; if 4 comes, the difference is 1 and it names only 0003.
            // The leading "n" turns "falta" into "faltan".
            if (Num(f[1]) != siguiente)
                fallos.push_back("Al " + libro + " le falta" +
                                 (Num(f[1]) - siguiente > 1
                                      ? "n las hojas " + hoja(siguiente) + " a " + hoja(Num(f[1]) - 1)
                                      : " la hoja " + hoja(siguiente)) +
                                 ": las hojas de un libro se numeran desde la 0001 sin huecos.");
            // The query gives one row for each number, with how many sheets bear it, so a repeated
            // number does not disturb the run.
            if (Num(f[2]) > 1)
                fallos.push_back("La hoja " + hoja(Num(f[1])) + " del " + libro + " consta " + N(Num(f[2])) +
                                 " veces.");
            // Continues from the number found and not from the one expected, so each gap is named
            // once instead of again at every later sheet.
            siguiente = Num(f[1]) + 1;
        }
    }
}

// ---- a bale once, each sheet's generated entries once, and a bale sheet's fibre entry its bales

void BalasRepetidas(ado::Connection& c, std::vector<std::string>& fallos) {
    // For each stand and bale number, where each of its copies is: on which sheet or on none.
    std::map<std::pair<std::string, long long>, std::vector<std::string>> veces;
    // The keys in the order the query gave them, which is the order of the messages.
    std::vector<std::pair<std::string, long long>> orden;
    for (const auto& f :
         Leer(c,
              "SELECT B.Tren_Desmotado, Val(B.Numero_Bala), H.Numero_Hoja FROM (Balas B INNER JOIN (SELECT "
              "Tren_Desmotado AS Tren, Val(Numero_Bala) AS Valor FROM Balas GROUP BY Tren_Desmotado, "
              "Val(Numero_Bala) HAVING Count(*) > 1) R ON R.Tren = B.Tren_Desmotado AND R.Valor = "
              "Val(B.Numero_Bala)) LEFT JOIN Hojas_Libro_Balas H ON H.Id = B.Id_Hoja_Libro_Balas ORDER BY "
              "B.Tren_Desmotado, Val(B.Numero_Bala), H.Numero_Hoja")) {
        // The number enters the key by its value, as in the query's grouping, so copies written
        // with different padding meet under one key.
        const auto clave = std::make_pair(Txt(f[0]), Num(f[1]));
        // try_emplace returns the existing entry or a new empty one, and says which; only a new
        // key is added to `orden`.
        auto [it, nueva] = veces.try_emplace(clave);
        if (nueva) orden.push_back(clave);
        // The LEFT JOIN leaves the sheet's number Null for a copy on no sheet.
        it->second.push_back(Vacio(f[2]) ? "en ninguna hoja" : "en la hoja " + Txt(f[2]));
    }
    for (const auto& clave : orden) {
        const auto& donde = veces[clave];
        std::string lista;
        // Joins the places as a Spanish list: commas between them and " y " before the last, so
        // three copies read as "a, b y c".
        for (std::size_t i = 0; i < donde.size(); ++i)
            lista += (i == 0 ? "" : i + 1 == donde.size() ? " y " : ", ") + donde[i];
        fallos.push_back("La bala " + clave.first + "/" +
                         vb::Format(vb::Variant(static_cast<std::int32_t>(clave.second)), "00000") +
                         " consta " + N(static_cast<long long>(donde.size())) + " veces: " + lista +
                         " del Libro de Balas de su tren.");
    }
}

// The letter of the product a stand's bale-book sheets enter, as a condition on `tren`.
std::string ProductoDelTren(const std::string& tren) {
    // Collects, already quoted, the stands from 0 to 9 that vexa::TrenDelLibroBalas puts in the
    // first bale book. The text returned has the form IIf(tren IN (list), 'one letter', 'other
    // letter'), so a stand outside the list gets the second book's product. Asking the program's
    // own functions keeps this check in step with the rule that made the entries.
    std::string fibra;
    for (char t = '0'; t <= '9'; ++t)
        if (vexa::TrenDelLibroBalas(true, std::string(1, t)))
            fibra += (fibra.empty() ? "'" : ", '") + std::string(1, t) + "'";
    return "IIf(" + tren + " IN (" + fibra + "), '" + vexa::ProductoLibroBalas(true) + "', '" +
           vexa::ProductoLibroBalas(false) + "')";
}

// Follows the entries that sheets generate, in four steps: repeated products entries, the sheet's
// own product entry against its bales, each bale against its line, and repeated raw-cotton
// movements. The second query leaves out sheets with more than one entry of the product, which the
// first has already named.
void AsientosDeHojas(ado::Connection& c, std::vector<std::string>& fallos) {
    // Expects the row to start with stand, sheet number and date; the first two queries both
    // select these three columns first for that reason.
    const auto hoja = [](const Fila& f) {
        return "La hoja " + Txt(f[1]) + " del tren " + Txt(f[0]) + " del " + Dia(f[2]) +
               " del Libro de Balas";
    };
    // Each entry a bale sheet made is there once, of each product.
    for (const auto& f :
         Leer(c,
              "SELECT H.Tren_Desmotado, H.Numero_Hoja, H.Fecha_Creacion, P.Tipo_Producto, "
              "Count(*), Sum(P.Cantidad) FROM Productos_Desmotacion P INNER JOIN "
              "Hojas_Libro_Balas H ON H.Id = P.Id_Libro_Balas GROUP BY H.Id, H.Tren_Desmotado, "
              "H.Numero_Hoja, H.Fecha_Creacion, P.Tipo_Producto HAVING Count(*) > 1 ORDER BY "
              "H.Tren_Desmotado, Val(H.Numero_Hoja), P.Tipo_Producto"))
        fallos.push_back(hoja(f) + " tiene " + N(Num(f[4])) + " asientos de entrada del producto " +
                         Txt(f[3]) + ", que suman " + N(Num(f[5])) + " kg: uno se cuenta de más.");
    // The sheet's entry of its stand's product is its bales: as many, as heavy, one line each.
    for (const auto& f : Leer(
             c,
             "SELECT H.Tren_Desmotado, H.Numero_Hoja, H.Fecha_Creacion, H.Numero_Balas_Hoja, H.Peso_Hoja, "
             "P.Asientos, P.Balas, P.Kilos, P.Lineas, P.PesoLineas, " +
                 ProductoDelTren("H.Tren_Desmotado") +
                 " FROM Hojas_Libro_Balas H LEFT JOIN (SELECT A.Id_Libro_Balas AS Hoja, A.Tipo_Producto AS "
                 "Producto, Count(*) AS Asientos, Sum(A.Numero_Balas) AS Balas, Sum(A.Cantidad) AS Kilos, "
                 "Sum(L.Lineas) AS Lineas, Sum(L.PesoLineas) AS PesoLineas FROM Productos_Desmotacion A LEFT "
                 "JOIN (SELECT Id_Productos AS Asiento, Count(*) AS Lineas, Sum(Peso) AS PesoLineas FROM "
                 "Contabilidad_Balas GROUP BY Id_Productos) L ON L.Asiento = A.Id WHERE "
                 "A.Id_Libro_Balas <> 0 GROUP BY A.Id_Libro_Balas, A.Tipo_Producto) P ON P.Hoja = H.Id AND "
                 "P.Producto = " +
                 ProductoDelTren("H.Tren_Desmotado") +
                 " WHERE P.Asientos IS NULL OR (P.Asientos = 1 AND (P.Balas <> H.Numero_Balas_Hoja OR "
                 "P.Kilos <> H.Peso_Hoja OR Nz(P.Lineas, 0) <> H.Numero_Balas_Hoja OR Nz(P.PesoLineas, 0) <> "
                 "H.Peso_Hoja)) ORDER BY H.Tren_Desmotado, Val(H.Numero_Hoja)")) {
        // f[5] is the number of entries and is Null when the join found none. Otherwise there is
        // exactly one entry and at least one of its figures differs, and the sentence shows all of
        // them. Lines are added up by entry before the join, so that an entry's kilos are not
        // multiplied by its number of lines.
        if (Vacio(f[5]))
            fallos.push_back(hoja(f) + " no tiene su asiento de entrada del producto " + Txt(f[10]) + ".");
        else
            fallos.push_back(hoja(f) + " tiene " + N(Num(f[3])) + " balas de " + N(Num(f[4])) +
                             " kg y su asiento de entrada del producto " + Txt(f[10]) + " dice " +
                             N(Num(f[6])) + " balas de " + N(Num(f[7])) + " kg, con " + N(Num(f[8])) +
                             " líneas de " + N(Num(f[9])) + " kg.");
    }
    // Each bale of a sheet is one line of the sheet's entry, of its kilos (found through
    // Contabilidad_Balas_Numero_Bala).
    const auto factoria = Leer(c, "SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora");
    // The lines name a bale by factory code, stand and number joined together, so without the
    // configuration row there is no code to look them up with.
    if (!factoria.empty()) {
        // True for a line that belongs to the entry made by the bale's own sheet. It refers to the
        // aliases P and B of the query below.
        const std::string deLaHoja = "P.Id_Libro_Balas = B.Id_Hoja_Libro_Balas";
        // A bale can have lines under other entries too, and the join brings them all in; the IIf
        // counts and adds up only those of its own sheet's entry. There must be exactly one, with
        // the bale's net weight. With code 01, stand 1 and number 00023 the lines are searched for
        // under 0110 0023 written without the space.
        for (const auto& f :
             Leer(c, "SELECT B.Tren_Desmotado, B.Numero_Bala, B.Peso_Neto, Sum(IIf(" + deLaHoja +
                         ", 1, 0)), Sum(IIf(" + deLaHoja +
                         ", L.Peso, 0)) FROM (Balas B LEFT JOIN Contabilidad_Balas L ON L.Numero_Bala = " +
                         ado::SqlTexto(std::string_view(Txt(factoria[0][0]))) +
                         " & B.Tren_Desmotado & B.Numero_Bala) LEFT JOIN Productos_Desmotacion P ON P.Id = "
                         "L.Id_Productos WHERE B.Id_Hoja_Libro_Balas <> 0 GROUP BY B.Id, B.Tren_Desmotado, "
                         "B.Numero_Bala, B.Peso_Neto HAVING Sum(IIf(" +
                         deLaHoja + ", 1, 0)) <> 1 OR Sum(IIf(" + deLaHoja +
                         ", L.Peso, 0)) <> B.Peso_Neto ORDER BY B.Tren_Desmotado, B.Numero_Bala"))
            fallos.push_back(
                "La bala " + Txt(f[0]) + "/" + Txt(f[1]) + " (" + N(Num(f[2])) +
                " kg) está en una hoja del Libro de Balas y el asiento de entrada de la hoja tiene " +
                N(Num(f[3])) + " línea(s) suya(s), de " + N(Num(f[4])) + " kg.");
    }
    // Each raw-cotton movement a register or bale sheet made is there once.
    for (const auto& f :
         Leer(c,
              "SELECT A.Entrada_Salida, Count(*), Sum(A.Cantidad), Min(A.Fecha_Asiento), R.Numero_Relacion, "
              "H.Tren_Desmotado, H.Numero_Hoja FROM (Contabilidad_Algodon A LEFT JOIN Relacion_De_Entradas R "
              "ON R.Id = A.Id_Relacion_Entrada AND A.Entrada_Salida = 'E') LEFT JOIN Hojas_Libro_Balas H ON "
              "H.Id = A.Id_Relacion_Entrada AND A.Entrada_Salida <> 'E' WHERE A.Id_Relacion_Entrada <> 0 "
              "GROUP BY A.Id_Relacion_Entrada, A.Entrada_Salida, R.Numero_Relacion, H.Tren_Desmotado, "
              "H.Numero_Hoja HAVING Count(*) > 1 ORDER BY Min(A.Fecha_Asiento), A.Entrada_Salida"))
        fallos.push_back("El asiento de algodón " + Txt(f[0]) + " del " + Dia(f[3]) + " de la hoja " +
                         (Vacio(f[4]) ? Txt(f[6]) + " del tren " + Txt(f[5]) + " del Libro de Balas"
                                      : Txt(f[4]) + " del Libro de Registro") +
                         " consta " + N(Num(f[1])) + " veces, que suman " + N(Num(f[2])) + " kg.");
}

// ---- each lot is its bales: as many, as heavy, of its type, and of its stand unless it is "0" (bales
// of several stands; of high impurity, the stand of one of them)

void Lotes(ado::Connection& c, std::vector<std::string>& fallos) {
    // The LEFT JOIN keeps lots without bales, whose count and weight then compare as 0. Min and
    // Max of the bales' stands are read to tell whether they come from more than one.
    for (const auto& f :
         Leer(c,
              "SELECT L.Tren_Desmotado, L.Numero_Lote, L.Tipo_Bala, L.Numero_Balas, L.Peso, Count(B.Id), "
              "Sum(B.Peso_Neto), Sum(IIf(B.Tipo_Bala <> L.Tipo_Bala, 1, 0)), Sum(IIf(B.Tren_Desmotado = "
              "L.Tren_Desmotado, 1, 0)), Min(B.Tren_Desmotado), Max(B.Tren_Desmotado) FROM Lotes L LEFT JOIN "
              "Balas B ON B.Id_Lote = L.Id GROUP BY L.Id, L.Tren_Desmotado, L.Numero_Lote, L.Tipo_Bala, "
              "L.Numero_Balas, L.Peso ORDER BY L.Tipo_Bala, Val(L.Numero_Lote)")) {
        // The message gives the lot's type as well as its number, since the same number may be in
        // use for another type.
        const std::string lote = "El lote " + Txt(f[1]) + " (tipo " + Txt(f[2]) + ", tren " + Txt(f[0]) + ")";
        // The number of bales the lot states against the bales that name it through Id_Lote.
        if (Num(f[3]) != Num(f[5]))
            fallos.push_back(lote + " dice " + N(Num(f[3])) + " balas y tiene " + N(Num(f[5])) + ".");
        // The stated weight against the sum of the same bales' net weights.
        if (Num(f[4]) != Num(f[6]))
            fallos.push_back(lote + " dice " + N(Num(f[4])) + " kg y sus balas pesan " + N(Num(f[6])) + ".");
        // Counts the bales whose type differs from the lot's.
        if (Num(f[7]) != 0) fallos.push_back(lote + " tiene " + N(Num(f[7])) + " balas de otro tipo.");
        // The lowest and the highest stand differ only when the bales come from at least two
        // stands.
        const bool varios = Txt(f[9]) != Txt(f[10]);
        // Lots without bales or of stand "0" have nothing to match. For others at least one bale
        // must be of the lot's stand, and all of them unless the type is "1". A lot of type "1"
        // and stand 9 with bales of 7 and 9 passes; one of type "0" and stand 1 with bales of 1
        // and 2 is reported.
        if (Num(f[5]) > 0 && Txt(f[0]) != "0" && (Num(f[8]) == 0 || (varios && Txt(f[2]) != "1")))
            fallos.push_back(
                lote + " tiene balas " +
                (varios ? "de los trenes " + Txt(f[9]) + " a " + Txt(f[10]) : "del tren " + Txt(f[9])) + ".");
    }
}

// Each delivery on no sheet, in its centre's number order, with the centre's delivery of a lower number
// and a later day that has the highest number, and the one of a higher number and an earlier day that
// has the lowest (empty when there is none): one read of the centres that have such deliveries, in
// number order, and one pass each way keeping only the deliveries no later one outdoes.
std::vector<Fila> VecinasDeLasSueltas(ado::Connection& c) {
    // A delivery read for the search, whether it is on a sheet or not, since one already on a
    // sheet can be the neighbour of a loose one.
    struct Leida {
        // The values that will be returned: centre, number and day first, with the two neighbours
        // added at the end.
        Fila fila;
        vb::Fecha dia;
        bool suelta;
        // Numbers of the two neighbours that contradict the order of days, empty until a pass
        // finds one.
        std::string anterior, posterior;
    };
    // Filled completely before the passes run. They keep pointers to its elements, so nothing may
    // be added to it afterwards.
    std::vector<Leida> leidas;
    for (auto& f :
         Leer(c,
              "SELECT Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion, IIf(Id_Relacion_Entrada "
              "IS NULL OR Id_Relacion_Entrada = 0, 1, 0) FROM Entregas WHERE Fecha_Recepcion IS NOT "
              "NULL AND Codigo_Centro_Recepcion IN (SELECT Codigo_Centro_Recepcion FROM Entregas "
              "WHERE Id_Relacion_Entrada IS NULL OR Id_Relacion_Entrada = 0) ORDER BY "
              "Codigo_Centro_Recepcion, Val(Numero_Entrega)")) {
        const vb::Fecha dia = vb::DateValue(vb::CDate(f[2]));
        const bool suelta = Verdadero(f[3]);
        // Drops the loose flag, now held in `suelta`. The callers expect the neighbours at
        // positions 3 and 4, so the row must be back to three values here.
        f.resize(3);
        leidas.push_back({std::move(f), dia, suelta, {}, {}});
    }
    // One pass over the deliveries in the order of the iterators. `vence(o, d)` says whether day
    // `o` contradicts day `d`, and `destino` is the field that gets the neighbour's number. Each
    // delivery enters and leaves the stack at most once and each search halves the stack, so long
    // seasons do not need a comparison of every pair.
    const auto pasada = [](auto desde, auto hasta, std::string Leida::*destino, auto vence) {
        std::vector<const Leida*> pila;  // from the bottom, days each one beaten by those above
        std::string centro;
        for (auto it = desde; it != hasta; ++it) {
            Leida& l = *it;
            // Numbers are comparable only within a centre, so the stack starts empty at each new
            // one.
            if (Txt(l.fila[0]) != centro) pila.clear(), centro = Txt(l.fila[0]);
            if (l.suelta) {
                // Along the stack the days that beat this one come first and the others after, so
                // the search finds where they end. The last that does beat it is the nearest in
                // number. With days 9 and 7 on the stack and a delivery of day 8, only 9 beats it
                // and is the one chosen.
                const auto k = std::partition_point(pila.begin(), pila.end(),
                                                    [&](const Leida* o) { return vence(o->dia, l.dia); });
                // At the beginning of the stack there is no contradicting delivery and the field
                // stays empty.
                if (k != pila.begin()) l.*destino = Txt((*(k - 1))->fila[1]);
            }
            while (!pila.empty() && !vence(pila.back()->dia, l.dia)) pila.pop_back();
            // Pushed whether loose or not. Those just removed had days that do not beat this
            // one's, so for any later delivery this one, nearer in number, serves at least as
            // well.
            pila.push_back(&l);
        }
    };
    // Forwards, with lower numbers already seen: finds a later day under a lower number.
    pasada(leidas.begin(), leidas.end(), &Leida::anterior, [](vb::Fecha o, vb::Fecha d) { return o > d; });
    // Backwards, with higher numbers already seen: finds an earlier day under a higher number.
    // Nearest in this direction means the lowest such number.
    pasada(leidas.rbegin(), leidas.rend(), &Leida::posterior, [](vb::Fecha o, vb::Fecha d) { return o < d; });
    // The passes have finished, so the rows can be moved out of `leidas`, which still has them in
    // centre and number order.
    std::vector<Fila> r;
    for (auto& l : leidas)
        if (l.suelta) {
            // An empty Variant stands for no neighbour, and EntregasSueltas tests it with Vacio.
            l.fila.push_back(l.anterior.empty() ? vb::Variant() : vb::Variant(l.anterior));
            l.fila.push_back(l.posterior.empty() ? vb::Variant() : vb::Variant(l.posterior));
            r.push_back(std::move(l.fila));
        }
    return r;
}

// A delivery on no register sheet can be taken by the register's next sheets: its centre's numbers
// run on from the last one booked with none missing, follow the days (no delivery of a later day
// numbered before it, none of an earlier day after it), and the raw-cotton book has not passed its
// day. A register sheet of its day or later is no bar: those sheets can be undone and made again.
void EntregasSueltas(ado::Connection& c, const SueltasAceptadas& aceptadas,
                     std::vector<std::string>& fallos) {
    // Deliveries from this day on are left to FechasEntregas.
    const vb::Fecha manana = vb::DateAdd("d", 1, vb::DateValue(vb::Now()));
    const auto cierre = UltimoCierre(c);
    // The latest day that has a raw-cotton sheet, which bars any loose delivery of that day or
    // before.
    const auto algodon = FechaMaxima(c, "SELECT Max(Fecha) FROM Libro_Contabilidad_Algodon");
    // The highest number on a sheet for each centre, the point its loose deliveries have to
    // continue from.
    const auto ultimas = PorClave(c,
                                  "SELECT Codigo_Centro_Recepcion, Max(Val(Numero_Entrega)) FROM Entregas "
                                  "WHERE Id_Relacion_Entrada <> 0 GROUP BY Codigo_Centro_Recepcion");
    std::map<std::string, long> siguiente;  // per centre: the number the run waits for
    for (const auto& f : VecinasDeLasSueltas(c)) {
        const std::string centro = Txt(f[0]), numero = Txt(f[1]);
        // Numbers are compared by value; the text in `numero` is kept for the message.
        const long valor = static_cast<long>(vb::Val(numero));
        const vb::Fecha dia = vb::DateValue(vb::CDate(f[2]));
        const auto u = ultimas.find(centro);
        // A centre with nothing on a sheet yet counts from 0, so its run waits for number 1.
        const long ultima = u == ultimas.end() ? 0 : static_cast<long>(u->second);
        // Below the centre's booked numbers: Registro names it.
        if (valor <= ultima) continue;
        // emplace does nothing when the centre is already there, so the start from `ultima` + 1 is
        // set only by its first loose delivery.
        const auto espera = siguiente.emplace(centro, ultima + 1).first;
        const long esperada = espera->second;
        // Moved on before the delivery is skipped or judged, so one that is accepted or named
        // elsewhere still fills its place in the run. With 10 the last on a sheet and 11, 13 and
        // 14 loose, 11 passes, 13 is reported because 12 is missing, and 14 passes because the run
        // then waits for 14.
        espera->second = valor + 1;
        // Named elsewhere (of a closed day, of a day to come), or stored knowingly.
        if ((cierre && dia <= *cierre) || dia >= manana || aceptadas.entregas.count({centro, valor}))
            continue;
        const std::string entrega = "La entrega " + centro + "/" + numero + " del " + Dia(f[2]) +
                                    " no está en ninguna hoja del Libro de Registro";
        // The reasons are tried in order and only the first that holds is given, so a delivery has
        // one sentence here at most. The gap in the numbers comes last.
        if (!Vacio(f[3]))
            fallos.push_back(entrega + " y la " + centro + "/" + Txt(f[3]) +
                             ", de número anterior, es de un día posterior: los números de un centro "
                             "siguen a sus días y ninguna hoja puede recogerla.");
        else if (!Vacio(f[4]))
            fallos.push_back(entrega + " y la " + centro + "/" + Txt(f[4]) +
                             ", de número posterior, es de un día anterior: los números de un centro "
                             "siguen a sus días y ninguna hoja puede recogerla.");
        else if (algodon && *algodon >= dia)
            fallos.push_back(entrega + " y el libro de algodón tiene ya una hoja del " +
                             Dia(vb::Variant(*algodon)) +
                             ": ninguna hoja del Libro de Registro puede "
                             "recogerla.");
        else if (valor != esperada)
            fallos.push_back(entrega + " y a su centro le falta la " + centro + "/" +
                             vb::Format(vb::Variant(static_cast<std::int32_t>(esperada)), "000000") +
                             ": la numeración de un centro sigue sin huecos y la próxima hoja no "
                             "puede recogerla.");
    }
}

// A bale of a book's stand on no sheet can be taken by its stand's next sheet as things stand: it is
// numbered after the stand's last booked bale, of a day after the stand's last sheet, the stand's
// loose bales follow their days, and neither the raw-cotton book nor the products book of its bale
// book has a sheet of its day or later. A day's run still being entered may lack numbers yet.
void BalasSueltas(ado::Connection& c, const SueltasAceptadas& aceptadas, std::vector<std::string>& fallos) {
    // Each of the reads up to the loop fetches one limit for all stands or products at once, so
    // the loop needs no query for each bale.
    const auto cierre = UltimoCierre(c);
    const auto algodon = FechaMaxima(c, "SELECT Max(Fecha) FROM Libro_Contabilidad_Algodon");
    // The latest sheet day of each products book, looked up below by the product that the bale's
    // stand enters.
    const auto productos = FechaPorClave(
        c, "SELECT Tipo_Producto, Max(Fecha) FROM Libro_Productos_Desmotacion GROUP BY Tipo_Producto");
    // The highest bale number on a sheet for each stand.
    const auto ultimas = PorClave(c,
                                  "SELECT Tren_Desmotado, Max(Val(Numero_Bala)) FROM Balas WHERE "
                                  "Id_Hoja_Libro_Balas <> 0 GROUP BY Tren_Desmotado");
    // The day of each stand's latest sheet. Its next sheet must be of a later day, hence the `<=`
    // in the test below.
    const auto hojas =
        FechaPorClave(c,
                      "SELECT Tren_Desmotado, Max(Fecha_Creacion) FROM Hojas_Libro_Balas GROUP BY "
                      "Tren_Desmotado");
    std::map<std::string, std::pair<vb::Fecha, std::string>>
        masTardia;  // per stand: loose bale of the latest day
    for (const auto& f :
         Leer(c,
              "SELECT Tren_Desmotado, Numero_Bala, Fecha_Creacion FROM Balas WHERE "
              "(Id_Hoja_Libro_Balas IS NULL OR Id_Hoja_Libro_Balas = 0) AND Fecha_Creacion "
              "IS NOT NULL AND NOT (" +
                  CondicionBalaFueraDeLosLibros() + ") ORDER BY Tren_Desmotado, Val(Numero_Bala)")) {
        // The query orders by stand and number, which `masTardia` relies on: what it holds always
        // has a lower number than the bale at hand.
        const std::string tren = Txt(f[0]), numero = Txt(f[1]);
        const long valor = static_cast<long>(vb::Val(numero));
        const vb::Fecha dia = vb::DateValue(vb::CDate(f[2]));
        // The 6 gives the same limit as `semana` in DiasCerrados, which names the older ones.
        // Bales skipped here do not enter `masTardia` either.
        if (AlcanzadoPorCierre(cierre, dia, 6) || aceptadas.balas.count({tren, valor})) continue;
        const std::string bala = "La bala " + tren + "/" + numero + " del " + Dia(f[2]) +
                                 " no está en ninguna hoja del Libro de Balas";
        const auto u = ultimas.find(tren);
        const auto h = hojas.find(tren);
        // The stand decides the bale book, and the bale book decides the product whose sheets can
        // bar the bale.
        const std::string producto = vexa::ProductoLibroBalas(vexa::TrenDelLibroBalas(true, tren));
        const auto p = productos.find(producto);
        // The bale's number is not above the last one on a sheet, so no later sheet can take it.
        // It is left before `masTardia` is updated, so that it does not count as the neighbour of
        // the bales that follow.
        if (u != ultimas.end() && valor <= u->second) {
            fallos.push_back(bala + " y su tren tiene ya en hojas la bala " + N(u->second) +
                             ": ninguna hoja puede recogerla.");
            continue;
        }
        // Looked up before the update at the end of the loop, so the bale is compared only with
        // those numbered before it.
        const auto t = masTardia.find(tren);
        // Only the first reason that holds is given. The raw-cotton book counts only for stands
        // whose sheets book cotton, as vexa::TrenAsientaAlgodon tells.
        if (h != hojas.end() && dia <= h->second)
            fallos.push_back(bala + " y la última hoja de su tren es del " + Dia(vb::Variant(h->second)) +
                             ": la próxima hoja no puede recogerla.");
        else if (t != masTardia.end() && t->second.first > dia)
            fallos.push_back(bala + " y la " + tren + "/" + t->second.second +
                             ", de número anterior, es de un día posterior: los números de un tren siguen "
                             "a sus días y ninguna hoja puede recogerla.");
        else if (algodon && *algodon >= dia && vexa::TrenAsientaAlgodon(tren))
            fallos.push_back(bala + " y el libro de algodón tiene ya una hoja del " +
                             Dia(vb::Variant(*algodon)) + ": ninguna hoja puede recogerla.");
        else if (p != productos.end() && p->second >= dia)
            fallos.push_back(bala + " y el libro del producto " + producto + " tiene ya una hoja del " +
                             Dia(vb::Variant(p->second)) + ": ninguna hoja puede recogerla.");
        // Replaced only by a strictly later day. With loose bales 101 of the 5th, 102 of the 8th
        // and 103 of the 6th, 102 is kept and 103 is reported against it. Reported bales reach
        // this line as well.
        if (t == masTardia.end() || dia > t->second.first) masTardia[tren] = {dia, numero};
    }
}

// ---- each bale a sheet booked has its stock row, of its type and weight, and each stock row of the
// gin's own bales its bale

void Existencias(ado::Connection& c, std::vector<std::string>& fallos) {
    // The factory code is the first part of each stock row's bale number, and it tells this gin's
    // bales from others in the same table.
    const auto factoria = Leer(c, "SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora");
    // Without a code neither direction of the check can be made.
    if (factoria.empty()) return;
    // Already quoted as an SQL literal, so it is joined into the queries as it stands.
    const std::string gin = ado::SqlTexto(std::string_view(Txt(factoria[0][0])));
    // Bale and stock row meet on the expressions of the index Stock_Balas_Tren_Numero, as the program's
    // own statements join them (the bale's columns without their text affinity, "+"); the bale's type
    // gives its stock row's product: "0" fibre, "1" high-impurity fibre. A row's entry weight is that of
    // its latest line that took it in (ENTRADA, or a MENOS SALIDA that brought it back with other kilos),
    // found through Contabilidad_Balas_Numero_Bala; the bale's own kilos when no line took it in.
    const std::string entrada =
        "Nz((SELECT Abs(M.Peso) FROM Contabilidad_Balas M WHERE M.Id = (SELECT Max(L.Id) FROM "
        "Contabilidad_Balas L INNER JOIN Productos_Desmotacion P ON P.Id = L.Id_Productos WHERE "
        "L.Numero_Bala = S.Numero_Bala AND L.Tipo = S.Tipo AND L.Origen = S.Origen AND P.Entrada_Salida IN "
        "('E', 'N'))), B.Peso_Neto)";
    // Stock numbers are cut by position: 01100023 is factory 01, stand 1 and bale 00023. A bale
    // type other than '0' or '1' gives '?', so its stock row does not pass as either product.
    // `entrada` appears twice, as a column for the message and in the condition, and both must
    // remain the same expression.
    for (const auto& f : Leer(
             c,
             "SELECT B.Tren_Desmotado, B.Numero_Bala, B.Tipo_Bala, B.Peso_Neto, S.Id, S.Tipo, "
             "S.Peso_Entrada, " +
                 entrada +
                 " FROM Balas B LEFT JOIN Stock_Balas S ON substr(S.Numero_Bala, 3, 1) = +B.Tren_Desmotado "
                 "AND substr(S.Numero_Bala, 4, 7) = +B.Numero_Bala AND substr(S.Numero_Bala, 1, 2) = " +
                 gin +
                 " WHERE B.Id_Hoja_Libro_Balas <> 0 AND (S.Id IS NULL OR S.Tipo IS NULL OR S.Tipo <> "
                 "IIf(B.Tipo_Bala = '1', 'G', IIf(B.Tipo_Bala = '0', 'F', '?')) OR S.Peso_Entrada IS NULL OR "
                 "S.Peso_Entrada <> " +
                 entrada + ") ORDER BY B.Tren_Desmotado, B.Numero_Bala")) {
        const std::string bala = "La bala " + Txt(f[0]) + "/" + Txt(f[1]) + " (tipo " + Txt(f[2]) + ", " +
                                 N(Num(f[3])) + " kg) está en una hoja del Libro de Balas";
        // No stock row was joined, so the product and weight that the other sentence prints do not
        // exist.
        if (Vacio(f[4]))
            fallos.push_back(bala + " y no tiene fila de existencias.");
        else
            fallos.push_back(
                bala + " y su fila de existencias dice " + Txt(f[5]) + " " + N(Num(f[6])) + " kg." +
                (Num(f[7]) != Num(f[3]) ? " Su última entrada en existencias es de " + N(Num(f[7])) + " kg."
                                        : ""));
    }
    // A stock row of a bale of this gin names a bale that exists (found through Balas_Numero_Bala).
    for (const auto& f :
         Leer(c,
              "SELECT S.Numero_Bala, S.Tipo, S.Peso_Entrada FROM Stock_Balas S WHERE "
              "substr(S.Numero_Bala, 1, 2) = " +
                  gin +
                  " AND NOT EXISTS (SELECT 1 FROM Balas B WHERE B.Numero_Bala = "
                  "substr(S.Numero_Bala, 4, 7) AND B.Tren_Desmotado = substr(S.Numero_Bala, 3, "
                  "1)) ORDER BY S.Numero_Bala"))
        fallos.push_back("La fila de existencias de la bala " + Txt(f[0]) + " (" + Txt(f[1]) + ", " +
                         N(Num(f[2])) + " kg) no tiene bala: ninguna bala del tren " +
                         Txt(f[0]).substr(std::min<std::size_t>(2, Txt(f[0]).size()), 1) +
                         " lleva el número " + (Txt(f[0]).size() > 3 ? Txt(f[0]).substr(3) : std::string()) +
                         ".");
}

// ---- the bales themselves: of a stand a book takes, numbered on from the stand's run, of a day
// of the campaign already come

void BalasEnSuSitio(ado::Connection& c, const SueltasAceptadas& aceptadas, std::vector<std::string>& fallos) {
    // Sample remains are kept apart under stand 8; any other bale outside the books holds the close back.
    for (const auto& f :
         Leer(c, "SELECT Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion FROM Balas WHERE (" +
                     CondicionBalaFueraDeLosLibros() +
                     ") AND NOT (Balas.Tren_Desmotado = '8' AND Balas.Tipo_Bala = '2') ORDER BY "
                     "Tren_Desmotado, Numero_Bala"))
        fallos.push_back("La bala " + Txt(f[0]) + "/" + Txt(f[1]) + " (tipo " + Txt(f[2]) + ") del " +
                         Dia(f[3]) +
                         " es de un tren que ningún Libro de Balas recoge: el cierre del día no "
                         "puede pasar de ella.");
    // Each stand's bales run from 1 with no gap: a bale whose number's predecessor is missing left one
    // (found through Balas_Numero_Bala).
    for (const auto& f : Leer(
             c,
             "SELECT Balas.Tren_Desmotado, Balas.Numero_Bala, Balas.Fecha_Creacion FROM Balas WHERE NOT (" +
                 CondicionBalaFueraDeLosLibros() +
                 ") AND Val(Balas.Numero_Bala) > 1 AND NOT EXISTS (SELECT 1 FROM Balas P WHERE P.Numero_Bala "
                 "= Format(Val(Balas.Numero_Bala) - 1, '00000') AND P.Tren_Desmotado = Balas.Tren_Desmotado) "
                 "ORDER BY Balas.Tren_Desmotado, Balas.Numero_Bala")) {
        // The value serves both to look the bale up in the accepted set and to work out the
        // missing number.
        const long valor = static_cast<long>(vb::Val(Txt(f[1])));
        // The accepted set holds the bale that comes after the gap, not the number that is
        // missing.
        if (aceptadas.balas.count({Txt(f[0]), valor})) continue;
        // Only the number just before is named, even when several are missing: if 00005 is
        // followed by 00009, the sentence says that 00008 is missing. The query formats that
        // number with five digits to compare it with the stored text, so bale numbers have to be
        // stored in that form.
        fallos.push_back("La bala " + Txt(f[0]) + "/" + Txt(f[1]) + " del " + Dia(f[2]) +
                         " deja un hueco en la numeración de su tren: falta la " + Txt(f[0]) + "/" +
                         vb::Format(vb::Variant(static_cast<std::int32_t>(valor - 1)), "00000") + ".");
    }
    // A bale is of its campaign's year, from 1 September on, and of a day already come.
    const Temporada campana = TemporadaDe(c, 9);
    // The season here ends in month 9, so it covers a whole year from 1 September to 31 August,
    // and bales made after reception has ended are accepted.
    for (const auto& f :
         Leer(c, "SELECT Tren_Desmotado, Numero_Bala, Fecha_Creacion FROM Balas WHERE " +
                     campana.Fuera("Fecha_Creacion") + " ORDER BY Tren_Desmotado, Numero_Bala"))
        fallos.push_back("La bala " + Txt(f[0]) + "/" + Txt(f[1]) + " es del " + Dia(f[2]) +
                         campana.Porque(f[2], "de la campaña"));
}

// ---- each quality document (ANEXO 2) is of one delivery

void DocumentosCalidad(ado::Connection& c, std::vector<std::string>& fallos) {
    // Found through Entregas_Documento_Calidad; 0 is a delivery without one.
    std::map<long long, std::vector<std::string>> repetidos;
    // The inner query finds the numbers used more than once and the join brings back each delivery
    // that bears them, so a message can list them all and not only a count.
    for (const auto& f : Leer(
             c,
             "SELECT E.Numero_Documento_Calidad, E.Codigo_Centro_Recepcion, E.Numero_Entrega FROM Entregas E "
             "INNER JOIN (SELECT Numero_Documento_Calidad AS Documento FROM Entregas WHERE "
             "Numero_Documento_Calidad <> 0 GROUP BY Numero_Documento_Calidad HAVING Count(*) > 1) R ON "
             "R.Documento = E.Numero_Documento_Calidad ORDER BY E.Numero_Documento_Calidad, "
             "E.Codigo_Centro_Recepcion, E.Numero_Entrega"))
        repetidos[Num(f[0])].push_back(Txt(f[1]) + "/" + Txt(f[2]));
    // The map keeps the documents in numeric order, and each list has its deliveries by centre and
    // number.
    for (const auto& [documento, entregas] : repetidos) {
        std::string lista;
        // The separator goes before each item but the first.
        for (const auto& e : entregas) lista += (lista.empty() ? "" : ", ") + e;
        fallos.push_back("El documento de calidad (ANEXO 2) " + N(documento) + " consta en " +
                         N(static_cast<long long>(entregas.size())) + " entregas: " + lista + ".");
    }
}

// ---- a grower without application is stored without a number

void Solicitudes(ado::Connection& c, std::vector<std::string>& fallos) {
    // Removing the zeros and then the blanks leaves nothing only when there was no other
    // character: 0000 is reported, while 0120 leaves 12 and passes. Null is the accepted form and
    // is excluded first. The LEFT JOINs keep a row whose delivery or party no longer exists, so it
    // is still named, with those parts blank.
    for (const auto& f : Leer(c,
                              "SELECT E.Codigo_Centro_Recepcion, E.Numero_Entrega, T.Cif_Nif, "
                              "C.Numero_Solicitud_Pago_Unico FROM (Cultivadores_Entrega C LEFT JOIN Entregas "
                              "E ON E.Id = C.Id_Entrega) LEFT JOIN Terceros T ON T.Id = "
                              "C.Id_Tercero_Cultivador WHERE C.Numero_Solicitud_Pago_Unico IS NOT NULL AND "
                              "Trim(Replace(C.Numero_Solicitud_Pago_Unico, '0', '')) = '' ORDER BY "
                              "E.Codigo_Centro_Recepcion, E.Numero_Entrega"))
        fallos.push_back("El cultivador " + Txt(f[2]) + " de la entrega " + Txt(f[0]) + "/" + Txt(f[1]) +
                         " consta con la solicitud '" + Txt(f[3]) +
                         "': un cultivador sin solicitud se guarda sin número.");
}

// ---- the package files recorded as made

void Ficheros(ado::Connection& c, std::vector<std::string>& fallos) {
    // The factory code is part of each file's extension, so without it the names cannot be formed.
    const auto factoria = Leer(c, "SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora");
    if (factoria.empty()) return;
    // For factory 01 the extension is .E01.
    const std::string extension = ".E" + Txt(factoria[0][0]);
    // Each folder read once; names compared as the package window finds them, whatever their case.
    std::map<std::string, std::set<std::string>> carpetas;
    // Only packages not marked Avisado are looked for, so a missing file already notified is not
    // reported.
    for (const auto& f : Leer(c,
                              "SELECT Tipo_Paquete, Numero_Paquete, Carpeta FROM Ficheros_Paquetes WHERE NOT "
                              "Avisado ORDER BY Tipo_Paquete, Numero_Paquete")) {
        const std::string carpeta = Txt(f[2]);
        // A folder is read at its first package; later packages in it use the names already held.
        if (!carpetas.count(carpeta)) {
            // The entry is created before the folder is read, so a folder that cannot be opened
            // stays as an empty set, is not tried again, and each of its packages is reported as
            // not there.
            auto& nombres = carpetas[carpeta];
            // With an error_code the directory functions report failure through it instead of
            // throwing, so a lost folder does not stop the remaining checks.
            std::error_code ec;
            // An error on opening or on moving forward ends the loop and keeps the names read so
            // far.
            for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
                nombres.insert(vb::UCase(it->path().filename().string()));
        }
        // The number is padded to five digits: package 7 of factory 01 ends in 00007.E01, after
        // the X and the package type.
        const std::string nombre = "X" + Txt(f[0]) +
                                   vb::Format(vb::Variant(static_cast<std::int32_t>(Num(f[1]))), "00000") +
                                   extension;
        // Both sides are put in upper case, here and when the folder is read, so both have to
        // change together.
        if (!carpetas[carpeta].count(vb::UCase(nombre)))
            fallos.push_back("El paquete " + nombre + " consta como hecho en " + carpeta +
                             ", no está allí con su nombre y nadie ha sido avisado.");
    }
}

}  // namespace

// The condition names the columns as Balas.x, so it works only in a query that uses the table
// without an alias. It is an OR at its top level, so callers put parentheses around it before NOT
// or AND. The test for Null is explicit because NOT IN gives Null for a Null stand, and such a
// bale would otherwise be neither inside nor outside the books.
std::string CondicionBalaFueraDeLosLibros() {
    std::string trenes;
    // Stands are single digits, so asking about all ten covers both books without repeating here
    // which stands they take.
    for (char t = '0'; t <= '9'; ++t) {
        const std::string tren(1, t);
        // A stand that either book takes belongs to the books; only those that both refuse are
        // outside.
        if (vexa::TrenDelLibroBalas(true, tren) || vexa::TrenDelLibroBalas(false, tren))
            trenes += (trenes.empty() ? "'" : ", '") + tren + "'";
    }
    return "Balas.Tren_Desmotado IS NULL OR Balas.Tren_Desmotado NOT IN (" + trenes + ")";
}

// The checks only read, and none uses another's result, so their order decides just the order of
// the sentences. They are still not independent in what they cover: EntregasSueltas leaves some
// rows to Registro, DiasCerrados and FechasEntregas, and BalasSueltas leaves some to DiasCerrados,
// so removing one check opens a hole in another. A failed query is not caught here.
std::vector<std::string> ComprobarLibros(ado::Connection& conexion, const SueltasAceptadas& aceptadas) {
    std::vector<std::string> fallos;
    DiasCerrados(conexion, fallos);
    Registro(conexion, fallos);
    FechasEntregas(conexion, fallos);
    EntregasSueltas(conexion, aceptadas, fallos);
    LibroAlgodon(conexion, fallos);
    LibroBalas(conexion, fallos);
    BalasSueltas(conexion, aceptadas, fallos);
    Existencias(conexion, fallos);
    BalasEnSuSitio(conexion, aceptadas, fallos);
    BalasRepetidas(conexion, fallos);
    AsientosDeHojas(conexion, fallos);
    Lotes(conexion, fallos);
    NumerosDeHojas(conexion, fallos);
    AlgodonPorLlegar(conexion, fallos);
    ProductosYLotesPorLlegar(conexion, fallos);
    DocumentosCalidad(conexion, fallos);
    LibroProductos(conexion, fallos);
    Anexo11(conexion, fallos);
    Solicitudes(conexion, fallos);
    Referencias(conexion, fallos);
    Ficheros(conexion, fallos);
    return fallos;
}

}  // namespace pruebas
