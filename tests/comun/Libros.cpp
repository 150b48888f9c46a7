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
    std::vector<std::string> columnas;
    std::vector<Fila> filas;
    long Columna(const std::string& nombre) const {
        for (std::size_t i = 0; i < columnas.size(); ++i)
            if (vb::UCase(columnas[i]) == vb::UCase(nombre)) return static_cast<long>(i);
        return -1;
    }
};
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

bool Vacio(const vb::Variant& v) {
    return v.esNull() || v.esEmpty();
}
long long Num(const vb::Variant& v) {
    if (Vacio(v)) return 0;
    return std::llround(vb::CDbl(v));
}
bool Verdadero(const vb::Variant& v) {
    return !Vacio(v) && vb::CDbl(v) != 0;
}
std::string Txt(const vb::Variant& v) {
    return Vacio(v) ? std::string() : vb::Texto(v);
}
std::string Dia(const vb::Variant& v) {
    return Vacio(v) ? std::string("(sin fecha)") : vb::Format(v, "dd/mm/yyyy");
}
std::string N(long long n) {
    return std::to_string(n);
}
std::string Lit(vb::Fecha f) {
    return ado::SqlFecha(vb::Variant(vb::DateValue(f)));
}

// The latest closed day, when there is one.
std::optional<vb::Fecha> UltimoCierre(ado::Connection& c) {
    const auto f = Leer(c,
                        "SELECT Fecha_Cierre FROM Cierre_del_Dia WHERE Fecha_Cierre IS NOT NULL ORDER BY "
                        "Fecha_Cierre DESC");
    if (f.empty()) return std::nullopt;
    return vb::DateValue(vb::CDate(f[0][0]));
}

// ---- the closed days: what the close let through is booked

void DiasCerrados(ado::Connection& c, std::vector<std::string>& fallos) {
    const auto cierre = UltimoCierre(c);
    if (!cierre) return;
    const std::string hasta = Lit(vb::DateAdd("d", 1, *cierre));
    // The books are final seven days before the day closed.
    const std::string semana = Lit(vb::DateAdd("d", -6, *cierre));
    for (const auto& f : Leer(c,
                              "SELECT Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion FROM Entregas "
                              "WHERE Fecha_Recepcion < " +
                                  hasta +
                                  " AND (Id_Relacion_Entrada IS NULL OR Id_Relacion_Entrada = 0) "
                                  "ORDER BY Fecha_Recepcion, Codigo_Centro_Recepcion, Numero_Entrega"))
        fallos.push_back(
            "La entrega " + Txt(f[0]) + "/" + Txt(f[1]) + " del " + Dia(f[2]) +
            " es de un día cerrado y no está en ninguna hoja del Libro de Registro de Entradas.");
    for (const auto& f :
         Leer(c,
              "SELECT Tren_Desmotado, Numero_Bala, Fecha_Creacion FROM Balas WHERE "
              "Fecha_Creacion < " +
                  semana + " AND (Id_Hoja_Libro_Balas IS NULL OR Id_Hoja_Libro_Balas = 0) AND NOT (" +
                  CondicionBalaFueraDeLosLibros() + ") ORDER BY Fecha_Creacion, Tren_Desmotado, Numero_Bala"))
        fallos.push_back(
            "La bala " + Txt(f[0]) + "/" + Txt(f[1]) + " del " + Dia(f[2]) +
            " es de un día que el cierre ya alcanzó y no está en ninguna hoja del Libro de Balas.");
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
    // Each sheet as its own figures and its deliveries give it.
    for (const auto& f : Leer(c,
                              "SELECT R.Numero_Relacion, R.Fecha_Relacion, R.Numero_Entregas, R.Peso_Total, "
                              "(SELECT Count(*) FROM Entregas E WHERE E.Id_Relacion_Entrada = R.Id), "
                              "(SELECT Sum(E.Peso_Neto) FROM Entregas E WHERE E.Id_Relacion_Entrada = R.Id "
                              "AND NOT E.Boleta_Anulada), "
                              "(SELECT Count(*) FROM Entregas E WHERE E.Id_Relacion_Entrada = R.Id AND "
                              "DateValue(E.Fecha_Recepcion) <> DateValue(R.Fecha_Relacion)), R.Id "
                              "FROM Relacion_De_Entradas R ORDER BY R.Fecha_Relacion, R.Numero_Relacion")) {
        const std::string hoja = "La hoja " + Txt(f[0]) + " del " + Dia(f[1]) + " del Libro de Registro";
        if (Num(f[2]) != Num(f[4]))
            fallos.push_back(hoja + " dice " + N(Num(f[2])) + " entregas y tiene " + N(Num(f[4])) + ".");
        if (Num(f[3]) != Num(f[5]))
            fallos.push_back(hoja + " dice " + N(Num(f[3])) + " kg y sus entregas suman " + N(Num(f[5])) +
                             ".");
        if (Num(f[6]) != 0) fallos.push_back(hoja + " tiene " + N(Num(f[6])) + " entregas de otro día.");
        // ANEXO 4 prints the sheet's growers' kilos of the deliveries not annulled.
        const Informe anexo = LeerInforme(c, vexarep::acrRelacionEntradas::Consulta(vb::CDbl(f[7])));
        const long peso = anexo.Columna("PesoCultivador"), anulada = anexo.Columna("EntregaAnulada");
        long long kilos = 0;
        for (const auto& fila : anexo.filas)
            if (!Verdadero(fila[anulada])) kilos += Num(fila[peso]);
        if (kilos != Num(f[3]))
            fallos.push_back(hoja + " dice " + N(Num(f[3])) + " kg y su ANEXO 4 suma " + N(kilos) + ".");
    }
    // The day's raw-cotton entry of a sheet is its gin's own centre's kilos.
    for (const auto& f : Leer(c,
                              "SELECT R.Numero_Relacion, R.Fecha_Relacion, "
                              "(SELECT Sum(E.Peso_Neto) FROM Entregas E WHERE E.Id_Relacion_Entrada = R.Id "
                              "AND NOT E.Boleta_Anulada AND E.Codigo_Centro_Recepcion = '00'), "
                              "(SELECT Sum(A.Cantidad) FROM Contabilidad_Algodon A WHERE "
                              "A.Id_Relacion_Entrada = R.Id AND A.Entrada_Salida = 'E') "
                              "FROM Relacion_De_Entradas R ORDER BY R.Fecha_Relacion, R.Numero_Relacion"))
        if (Num(f[2]) != Num(f[3]))
            fallos.push_back("La hoja " + Txt(f[0]) + " del " + Dia(f[1]) + " del Libro de Registro lleva " +
                             N(Num(f[2])) +
                             " kg del centro de la desmotadora y su entrada de algodón es de " +
                             N(Num(f[3])) + " kg.");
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
    for (const auto& f :
         Leer(c,
              "SELECT E.Codigo_Centro_Recepcion, E.Numero_Entrega, E.Fecha_Recepcion FROM "
              "Entregas E WHERE (E.Id_Relacion_Entrada IS NULL OR E.Id_Relacion_Entrada = 0) "
              "AND Val(E.Numero_Entrega) < (SELECT Max(Val(B.Numero_Entrega)) FROM Entregas B "
              "WHERE B.Codigo_Centro_Recepcion = E.Codigo_Centro_Recepcion AND "
              "B.Id_Relacion_Entrada <> 0) ORDER BY E.Codigo_Centro_Recepcion, "
              "E.Numero_Entrega"))
        fallos.push_back("La entrega " + Txt(f[0]) + "/" + Txt(f[1]) + " del " + Dia(f[2]) +
                         " no está en ninguna hoja y su centro ya tiene en hojas entregas de número mayor: "
                         "ninguna hoja del Libro de Registro puede recogerla.");
}

// ---- the raw-cotton book (ANEXO 5)

void LibroAlgodon(ado::Connection& c, std::vector<std::string>& fallos) {
    long long entradas = 0, salidas = 0;
    for (const auto& f :
         Leer(c,
              "SELECT L.Id, L.Numero_Hoja, L.Fecha, L.Total_Hoja_Entradas, L.Total_Hoja_Salidas, "
              "L.Acumulado_Anterior_Entradas, L.Acumulado_Anterior_Salidas, L.Existencias, "
              "(SELECT Sum(A.Cantidad) FROM Contabilidad_Algodon A WHERE "
              "A.Id_Libro_Contabilidad = L.Id AND A.Entrada_Salida = 'E'), "
              "(SELECT Sum(A.Cantidad) FROM Contabilidad_Algodon A WHERE "
              "A.Id_Libro_Contabilidad = L.Id AND A.Entrada_Salida <> 'E'), "
              "(SELECT Count(*) FROM Contabilidad_Algodon A WHERE A.Id_Libro_Contabilidad = "
              "L.Id AND DateValue(A.Fecha_Asiento) <> DateValue(L.Fecha)) "
              "FROM Libro_Contabilidad_Algodon L ORDER BY Val(L.Numero_Hoja)")) {
        const std::string hoja = "La hoja " + Txt(f[1]) + " del " + Dia(f[2]) + " del libro de algodón";
        if (Num(f[3]) != Num(f[8]))
            fallos.push_back(hoja + " dice " + N(Num(f[3])) + " kg de entradas y sus asientos suman " +
                             N(Num(f[8])) + ".");
        if (Num(f[4]) != Num(f[9]))
            fallos.push_back(hoja + " dice " + N(Num(f[4])) + " kg de salidas y sus asientos suman " +
                             N(Num(f[9])) + ".");
        if (Num(f[5]) != entradas || Num(f[6]) != salidas)
            fallos.push_back(hoja + " arrastra " + N(Num(f[5])) + "/" + N(Num(f[6])) +
                             " kg y las hojas anteriores suman " + N(entradas) + "/" + N(salidas) + ".");
        if (Num(f[7]) != Num(f[5]) - Num(f[6]))
            fallos.push_back(hoja + " dice existencias " + N(Num(f[7])) + " y su arrastre da " +
                             N(Num(f[5]) - Num(f[6])) + ".");
        if (Num(f[10]) != 0) fallos.push_back(hoja + " tiene " + N(Num(f[10])) + " asientos de otro día.");
        // ANEXO 5 prints each of the sheet's movements.
        const Informe anexo =
            LeerInforme(c, vexarep::acrLibroContabilidadAlgodonBruto::Consulta(vb::CDbl(f[0])));
        const long es = anexo.Columna("EntradaSalida"), cantidad = anexo.Columna("Cantidad");
        long long e = 0, s = 0;
        for (const auto& fila : anexo.filas) (Txt(fila[es]) == "E" ? e : s) += Num(fila[cantidad]);
        if (e != Num(f[3]) || s != Num(f[4]))
            fallos.push_back(hoja + " dice " + N(Num(f[3])) + "/" + N(Num(f[4])) +
                             " kg de entradas/salidas y su ANEXO 5 imprime " + N(e) + "/" + N(s) + ".");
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
              "(SELECT Count(*) FROM Balas B WHERE B.Id_Hoja_Libro_Balas = H.Id), "
              "(SELECT Sum(B.Peso_Neto) FROM Balas B WHERE B.Id_Hoja_Libro_Balas = H.Id), "
              "(SELECT Count(*) FROM Balas B WHERE B.Id_Hoja_Libro_Balas = H.Id AND "
              "(B.Tren_Desmotado <> H.Tren_Desmotado OR DateValue(B.Fecha_Creacion) <> "
              "DateValue(H.Fecha_Creacion))) "
              "FROM Hojas_Libro_Balas H ORDER BY H.Tren_Desmotado, Val(H.Numero_Hoja)")) {
        const std::string tren = Txt(f[1]);
        const std::string hoja =
            "La hoja " + Txt(f[2]) + " del tren " + tren + " del " + Dia(f[3]) + " del Libro de Balas";
        auto& [balas, kilos] = acumulado[tren];
        if (Num(f[4]) != Num(f[8]))
            fallos.push_back(hoja + " dice " + N(Num(f[4])) + " balas y tiene " + N(Num(f[8])) + ".");
        if (Num(f[5]) != Num(f[9]))
            fallos.push_back(hoja + " dice " + N(Num(f[5])) + " kg y sus balas pesan " + N(Num(f[9])) + ".");
        if (Num(f[10]) != 0)
            fallos.push_back(hoja + " tiene " + N(Num(f[10])) + " balas de otro tren o de otro día.");
        balas += Num(f[4]);
        kilos += Num(f[5]);
        if (Num(f[6]) != balas || Num(f[7]) != kilos)
            fallos.push_back(hoja + " acumula " + N(Num(f[6])) + " balas y " + N(Num(f[7])) +
                             " kg y sus hojas suman " + N(balas) + " balas y " + N(kilos) + " kg.");
        // The printed sheet lists its bales.
        const Informe impreso = LeerInforme(c, vexarep::acrLibroBalas::Consulta(vb::CDbl(f[0])));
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
              "(SELECT Sum(P.Cantidad) FROM Productos_Desmotacion P WHERE "
              "P.Id_Libro_Productos = L.Id AND P.Entrada_Salida = 'E'), "
              "(SELECT Sum(P.Cantidad) FROM Productos_Desmotacion P WHERE "
              "P.Id_Libro_Productos = L.Id AND P.Entrada_Salida <> 'E'), "
              "(SELECT Count(*) FROM Productos_Desmotacion P WHERE P.Id_Libro_Productos = L.Id "
              "AND (P.Tipo_Producto <> L.Tipo_Producto OR DateValue(P.Fecha_Asiento) <> "
              "DateValue(L.Fecha))) "
              "FROM Libro_Productos_Desmotacion L ORDER BY L.Tipo_Producto, Val(L.Numero_Hoja)")) {
        const std::string hoja =
            "La hoja " + Txt(f[1]) + " del " + Dia(f[2]) + " del libro del producto " + Txt(f[0]);
        auto& [entradas, salidas] = acumulado[Txt(f[0])];
        if (Num(f[3]) != Num(f[8]) || Num(f[4]) != Num(f[9]))
            fallos.push_back(hoja + " dice " + N(Num(f[3])) + "/" + N(Num(f[4])) +
                             " kg de entradas/salidas y sus asientos suman " + N(Num(f[8])) + "/" +
                             N(Num(f[9])) + ".");
        if (Num(f[5]) != entradas || Num(f[6]) != salidas)
            fallos.push_back(hoja + " arrastra " + N(Num(f[5])) + "/" + N(Num(f[6])) +
                             " kg y las hojas anteriores suman " + N(entradas) + "/" + N(salidas) + ".");
        if (Num(f[7]) != Num(f[5]) - Num(f[6]))
            fallos.push_back(hoja + " dice existencias " + N(Num(f[7])) + " y su arrastre da " +
                             N(Num(f[5]) - Num(f[6])) + ".");
        if (Num(f[10]) != 0)
            fallos.push_back(hoja + " tiene " + N(Num(f[10])) + " asientos de otro producto o de otro día.");
        entradas += Num(f[3]);
        salidas += Num(f[4]);
    }
}

// ---- ANEXO 11 against the deliveries and the register

void Anexo11(ado::Connection& c, std::vector<std::string>& fallos) {
    using vexarep::acrInformeListadoKgsEntregadosFinCampana;
    const Informe cultivadores = LeerInforme(c, acrInformeListadoKgsEntregadosFinCampana::Consulta());
    const Informe totales = LeerInforme(c, acrInformeListadoKgsEntregadosFinCampana::ConsultaTotales());
    long long porCultivador = 0;
    const long kilos = cultivadores.Columna("TotalPesoNeto");
    for (const auto& f : cultivadores.filas) porCultivador += Num(f[kilos]);
    const long long total =
        totales.filas.empty()
            ? 0
            : Num(totales.filas[0][static_cast<std::size_t>(totales.Columna("TotalPesoNeto"))]);
    if (porCultivador != total)
        fallos.push_back("El ANEXO 11 suma " + N(porCultivador) + " kg por cultivador y su total dice " +
                         N(total) + ".");
    // Each delivery not annulled is its growers' kilos.
    for (const auto& f :
         Leer(c,
              "SELECT E.Codigo_Centro_Recepcion, E.Numero_Entrega, E.Peso_Neto, "
              "(SELECT Sum(C.Peso_Neto) FROM Cultivadores_Entrega C WHERE C.Id_Entrega = E.Id) "
              "FROM Entregas E WHERE NOT E.Boleta_Anulada AND E.Peso_Neto <> 0 ORDER BY "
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
    const long long registro = Num(fila[0][0]), abiertos = Num(fila[0][1]);
    if (total != registro + abiertos)
        fallos.push_back("El ANEXO 11 dice " + N(total) + " kg y el Libro de Registro suma " + N(registro) +
                         " kg más " + N(abiertos) + " kg de entregas aún sin hoja.");
    // What the annexes of the closed days say: ANEXO 4 up to the last closed day is ANEXO 11's kilos
    // of the deliveries of those days.
    if (const auto cierre = UltimoCierre(c)) {
        const std::string hasta = Lit(vb::DateAdd("d", 1, *cierre));
        const auto f = Leer(
            c, "SELECT (SELECT Sum(Peso_Total) FROM Relacion_De_Entradas WHERE Fecha_Relacion < " + hasta +
                   "), (SELECT Sum(C.Peso_Neto) FROM Cultivadores_Entrega C INNER JOIN Entregas E "
                   "ON C.Id_Entrega = E.Id WHERE NOT E.Boleta_Anulada AND E.Fecha_Recepcion < " +
                   hasta + ")");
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
        const std::string nombre = Txt(f[1]);
        if (nombre.rfind("Id_Tercero", 0) == 0 || nombre == "Id_Personal_Desmotadora" ||
            nombre == "Id_Firmante")
            terceros.emplace_back(Txt(f[0]), nombre);
    }
    struct Enlace {
        std::string tabla, columna, destino, que;
        std::string donde = {};  // the rows whose column names that table
    };
    std::vector<Enlace> enlaces;
    for (const auto& [tabla, columna] : terceros)
        enlaces.push_back({tabla, columna, "Terceros", "un tercero"});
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
    enlaces.insert(enlaces.end(), otros.begin(), otros.end());
    for (const auto& e : enlaces)
        for (const auto& f : Leer(c, "SELECT X." + e.columna + ", Count(*) FROM " + e.tabla + " X WHERE X." +
                                         e.columna + " IS NOT NULL AND X." + e.columna + " <> 0" + e.donde +
                                         " AND NOT EXISTS (SELECT 1 FROM " + e.destino +
                                         " D WHERE D.Id = X." + e.columna + ") GROUP BY X." + e.columna))
            fallos.push_back(N(Num(f[1])) + " fila(s) de " + e.tabla + " nombran en " + e.columna + " " +
                             e.que + " que no existe (Id " + vb::Format(f[0], "0") + ").");
}

// ---- rows on no sheet that the book's next sheet can still take

std::optional<vb::Fecha> FechaMaxima(ado::Connection& c, const std::string& sql) {
    const auto f = Leer(c, sql);
    if (f.empty() || Vacio(f[0][0])) return std::nullopt;
    return vb::DateValue(vb::CDate(f[0][0]));
}
std::map<std::string, long long> PorClave(ado::Connection& c, const std::string& sql) {
    std::map<std::string, long long> r;
    for (const auto& f : Leer(c, sql)) r[Txt(f[0])] = Num(f[1]);
    return r;
}
std::map<std::string, vb::Fecha> FechaPorClave(ado::Connection& c, const std::string& sql) {
    std::map<std::string, vb::Fecha> r;
    for (const auto& f : Leer(c, sql))
        if (!Vacio(f[1])) r[Txt(f[0])] = vb::DateValue(vb::CDate(f[1]));
    return r;
}
// The last day the closes have reached for that book: rows older are DiasCerrados' to name.
bool AlcanzadoPorCierre(const std::optional<vb::Fecha>& cierre, vb::Fecha dia, int dias) {
    return cierre && dia < vb::DateAdd("d", -dias, *cierre);
}

// Every delivery is of a day of its campaign's reception season (1 September to the end of February)
// and none is of a day still to come.
void FechasEntregas(ado::Connection& c, std::vector<std::string>& fallos) {
    const vb::Fecha manana = vb::DateAdd("d", 1, vb::DateValue(vb::Now()));
    std::string fuera = "Fecha_Recepcion >= " + Lit(manana);
    const auto campana = Leer(c, "SELECT Campaña FROM Configuracion_VEXA_Desmotadora");
    std::optional<int> ano;
    if (!campana.empty() && !Vacio(campana[0][0]) && vb::Val(Txt(campana[0][0])) > 0)
        ano = static_cast<int>(vb::Val(Txt(campana[0][0])));
    if (ano)
        fuera += " OR Fecha_Recepcion < " + Lit(vb::DateSerial(*ano, 9, 1)) +
                 " OR Fecha_Recepcion >= " + Lit(vb::DateSerial(*ano + 1, 3, 1));
    for (const auto& f : Leer(c,
                              "SELECT Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion FROM Entregas "
                              "WHERE " +
                                  fuera + " ORDER BY Codigo_Centro_Recepcion, Numero_Entrega")) {
        const vb::Fecha dia = vb::DateValue(vb::CDate(f[2]));
        fallos.push_back("La entrega " + Txt(f[0]) + "/" + Txt(f[1]) + " es del " + Dia(f[2]) +
                         (dia >= manana ? ", un día que aún no ha llegado."
                                        : ", fuera de la recepción de la campaña " + N(*ano) + "."));
    }
}

// A delivery on no register sheet can be taken by the register's next sheets: its centre's numbers
// run on from the last one booked with none missing, follow the days (no delivery of a later day
// numbered before it, none of an earlier day after it), and the raw-cotton book has not passed its
// day. A register sheet of its day or later is no bar: those sheets can be undone and made again.
void EntregasSueltas(ado::Connection& c, const SueltasAceptadas& aceptadas,
                     std::vector<std::string>& fallos) {
    const vb::Fecha manana = vb::DateAdd("d", 1, vb::DateValue(vb::Now()));
    const auto cierre = UltimoCierre(c);
    const auto algodon = FechaMaxima(c, "SELECT Max(Fecha) FROM Libro_Contabilidad_Algodon");
    const auto ultimas = PorClave(c,
                                  "SELECT Codigo_Centro_Recepcion, Max(Val(Numero_Entrega)) FROM Entregas "
                                  "WHERE Id_Relacion_Entrada <> 0 GROUP BY Codigo_Centro_Recepcion");
    const std::string otra =
        "FROM Entregas O WHERE O.Codigo_Centro_Recepcion = E.Codigo_Centro_Recepcion AND ";
    std::map<std::string, long> siguiente;  // per centre: the number the run waits for
    for (const auto& f :
         Leer(c,
              "SELECT E.Codigo_Centro_Recepcion, E.Numero_Entrega, E.Fecha_Recepcion, (SELECT "
              "Max(O.Numero_Entrega) " +
                  otra +
                  "Val(O.Numero_Entrega) < Val(E.Numero_Entrega) AND DateValue(O.Fecha_Recepcion) > "
                  "DateValue(E.Fecha_Recepcion)), (SELECT Min(O.Numero_Entrega) " +
                  otra +
                  "Val(O.Numero_Entrega) > Val(E.Numero_Entrega) AND DateValue(O.Fecha_Recepcion) < "
                  "DateValue(E.Fecha_Recepcion)) FROM Entregas E WHERE (E.Id_Relacion_Entrada IS NULL OR "
                  "E.Id_Relacion_Entrada = 0) AND E.Fecha_Recepcion IS NOT NULL ORDER BY "
                  "E.Codigo_Centro_Recepcion, Val(E.Numero_Entrega)")) {
        const std::string centro = Txt(f[0]), numero = Txt(f[1]);
        const long valor = static_cast<long>(vb::Val(numero));
        const vb::Fecha dia = vb::DateValue(vb::CDate(f[2]));
        const auto u = ultimas.find(centro);
        const long ultima = u == ultimas.end() ? 0 : static_cast<long>(u->second);
        // Below the centre's booked numbers: Registro names it.
        if (valor <= ultima) continue;
        const auto espera = siguiente.emplace(centro, ultima + 1).first;
        const long esperada = espera->second;
        espera->second = valor + 1;
        // Named elsewhere (of a closed day, of a day to come), or stored knowingly.
        if ((cierre && dia <= *cierre) || dia >= manana || aceptadas.entregas.count({centro, valor}))
            continue;
        const std::string entrega = "La entrega " + centro + "/" + numero + " del " + Dia(f[2]) +
                                    " no está en ninguna hoja del Libro de Registro";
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
    const auto cierre = UltimoCierre(c);
    const auto algodon = FechaMaxima(c, "SELECT Max(Fecha) FROM Libro_Contabilidad_Algodon");
    const auto productos = FechaPorClave(
        c, "SELECT Tipo_Producto, Max(Fecha) FROM Libro_Productos_Desmotacion GROUP BY Tipo_Producto");
    const auto ultimas = PorClave(c,
                                  "SELECT Tren_Desmotado, Max(Val(Numero_Bala)) FROM Balas WHERE "
                                  "Id_Hoja_Libro_Balas <> 0 GROUP BY Tren_Desmotado");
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
        const std::string tren = Txt(f[0]), numero = Txt(f[1]);
        const long valor = static_cast<long>(vb::Val(numero));
        const vb::Fecha dia = vb::DateValue(vb::CDate(f[2]));
        if (AlcanzadoPorCierre(cierre, dia, 6) || aceptadas.balas.count({tren, valor})) continue;
        const std::string bala = "La bala " + tren + "/" + numero + " del " + Dia(f[2]) +
                                 " no está en ninguna hoja del Libro de Balas";
        const auto u = ultimas.find(tren);
        const auto h = hojas.find(tren);
        const std::string producto = vexa::ProductoLibroBalas(vexa::TrenDelLibroBalas(true, tren));
        const auto p = productos.find(producto);
        if (u != ultimas.end() && valor <= u->second) {
            fallos.push_back(bala + " y su tren tiene ya en hojas la bala " + N(u->second) +
                             ": ninguna hoja puede recogerla.");
            continue;
        }
        const auto t = masTardia.find(tren);
        if (h != hojas.end() && dia <= h->second)
            fallos.push_back(bala + " y la última hoja de su tren es del " + Dia(vb::Variant(h->second)) +
                             ": la próxima hoja no puede recogerla.");
        else if (t != masTardia.end() && t->second.first > dia)
            fallos.push_back(bala + " y la " + tren + "/" + t->second.second +
                             ", de número anterior, es de un día posterior: los números de un tren siguen "
                             "a sus días y ninguna hoja puede recogerla.");
        else if (algodon && *algodon >= dia)
            fallos.push_back(bala + " y el libro de algodón tiene ya una hoja del " +
                             Dia(vb::Variant(*algodon)) + ": ninguna hoja puede recogerla.");
        else if (p != productos.end() && p->second >= dia)
            fallos.push_back(bala + " y el libro del producto " + producto + " tiene ya una hoja del " +
                             Dia(vb::Variant(p->second)) + ": ninguna hoja puede recogerla.");
        if (t == masTardia.end() || dia > t->second.first) masTardia[tren] = {dia, numero};
    }
}

// ---- each bale a sheet booked has its stock row, of its type and weight

void Existencias(ado::Connection& c, std::vector<std::string>& fallos) {
    const auto factoria = Leer(c, "SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora");
    if (factoria.empty()) return;
    const std::string gin = ado::SqlTexto(std::string_view(Txt(factoria[0][0])));
    const std::string deLaBala = "FROM Stock_Balas S WHERE substr(S.Numero_Bala, 1, 2) = " + gin +
                                 " AND substr(S.Numero_Bala, 3, 1) = B.Tren_Desmotado AND "
                                 "Val(substr(S.Numero_Bala, 4, 7)) = Val(B.Numero_Bala)";
    // The bale's type gives its stock row's product: "0" fibre, "1" high-impurity fibre.
    for (const auto& f :
         Leer(c,
              "SELECT B.Tren_Desmotado, B.Numero_Bala, B.Tipo_Bala, B.Peso_Neto, (SELECT "
              "Count(*) " +
                  deLaBala + "), (SELECT Count(*) " + deLaBala +
                  " AND (S.Tipo IS NULL OR S.Tipo <> IIf(B.Tipo_Bala = '1', 'G', IIf(B.Tipo_Bala "
                  "= '0', 'F', '?')) OR S.Peso_Entrada IS NULL OR S.Peso_Entrada <> "
                  "B.Peso_Neto)), (SELECT Min(S.Tipo) " +
                  deLaBala + "), (SELECT Min(S.Peso_Entrada) " + deLaBala +
                  ") FROM Balas B WHERE B.Id_Hoja_Libro_Balas <> 0 ORDER BY "
                  "B.Tren_Desmotado, B.Numero_Bala")) {
        const std::string bala = "La bala " + Txt(f[0]) + "/" + Txt(f[1]) + " (tipo " + Txt(f[2]) + ", " +
                                 N(Num(f[3])) + " kg) está en una hoja del Libro de Balas";
        if (Num(f[4]) == 0)
            fallos.push_back(bala + " y no tiene fila de existencias.");
        else if (Num(f[5]) != 0)
            fallos.push_back(bala + " y su fila de existencias dice " + Txt(f[6]) + " " + N(Num(f[7])) +
                             " kg.");
    }
}

// ---- a grower without application is stored without a number

void Solicitudes(ado::Connection& c, std::vector<std::string>& fallos) {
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
    const auto factoria = Leer(c, "SELECT Codigo_Factoria FROM Configuracion_VEXA_Desmotadora");
    if (factoria.empty()) return;
    const std::string extension = ".E" + Txt(factoria[0][0]);
    // Each folder read once; names compared as the package window finds them, whatever their case.
    std::map<std::string, std::set<std::string>> carpetas;
    for (const auto& f : Leer(c,
                              "SELECT Tipo_Paquete, Numero_Paquete, Carpeta FROM Ficheros_Paquetes WHERE NOT "
                              "Avisado ORDER BY Tipo_Paquete, Numero_Paquete")) {
        const std::string carpeta = Txt(f[2]);
        if (!carpetas.count(carpeta)) {
            auto& nombres = carpetas[carpeta];
            std::error_code ec;
            for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
                nombres.insert(vb::UCase(it->path().filename().string()));
        }
        const std::string nombre = "X" + Txt(f[0]) +
                                   vb::Format(vb::Variant(static_cast<std::int32_t>(Num(f[1]))), "00000") +
                                   extension;
        if (!carpetas[carpeta].count(vb::UCase(nombre)))
            fallos.push_back("El paquete " + nombre + " consta como hecho en " + carpeta +
                             ", no está allí con su nombre y nadie ha sido avisado.");
    }
}

}  // namespace

std::string CondicionBalaFueraDeLosLibros() {
    std::string trenes;
    for (char t = '0'; t <= '9'; ++t) {
        const std::string tren(1, t);
        if (vexa::TrenDelLibroBalas(true, tren) || vexa::TrenDelLibroBalas(false, tren))
            trenes += (trenes.empty() ? "'" : ", '") + tren + "'";
    }
    return "Balas.Tren_Desmotado IS NULL OR Balas.Tren_Desmotado NOT IN (" + trenes + ")";
}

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
    LibroProductos(conexion, fallos);
    Anexo11(conexion, fallos);
    Solicitudes(conexion, fallos);
    Referencias(conexion, fallos);
    Ficheros(conexion, fallos);
    return fallos;
}

}  // namespace pruebas
