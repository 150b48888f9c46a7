// Bale and lot numbering, duplicates refused also when another workstation stored first, and lot
// totals kept equal to their bales through additions and removals.
#include <sqlite3.h>

#include "PruebaProduccion.h"
#include "ado/Literales.h"
#include "ado/TraductorJet.h"
#include "produccion/basLotes.h"
#include "produccion/basStockBalas.h"
#include "shell/VentanaLista.h"

namespace pruebas {
namespace {

class BalasLotesTest : public PruebaProduccion {
protected:
    double Lote(const std::string& numero, const std::string& tipo, const std::string& tren,
                const std::string& fecha = "15/10/2023") {
        auto& l = *vexa::oLotes;
        l.LimpiarCampos();
        l.NumeroLote(numero);
        l.TrenDesmotado(tren);
        l.TipoBala(tipo);
        l.FechaCreacion(*vb::LeerFecha(fecha));
        l.FechaModLote(*vb::LeerFecha(fecha));
        l.IdTerceroDesmotadora(idFirmante);
        l.SistemaDesmotado("0");
        l.Grado("A");
        l.Peso(0);
        l.NumeroBalas(0);
        l.NumeroPaquete(0);
        l.NumeroPaqueteSSCC(0);
        l.Añadir(true);
        return l.Id();
    }
    // The plan SQLite makes for a statement of the program, one detail per line.
    std::string Plan(const std::string& sentencia) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "EXPLAIN QUERY PLAN " + ado::TraducirJet(sentencia);
        EXPECT_EQ(sqlite3_prepare_v2(vexa::ConexionBD->Nativo(), sql.c_str(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(vexa::ConexionBD->Nativo());
        std::string plan;
        while (st && sqlite3_step(st) == SQLITE_ROW)
            plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + "\n";
        sqlite3_finalize(st);
        return plan;
    }
    // The lot's stored stand, count and weight against its bales.
    void ComprobarTotales(double lote, const std::string& tren) {
        const std::string id = vb::Texto(vb::Variant(lote));
        EXPECT_EQ(Filas("SELECT Tren_Desmotado, Numero_Balas, Peso FROM Lotes WHERE Id = " + id),
                  std::vector<std::string>{
                      tren + "|" + Valor("SELECT COUNT(*) FROM Balas WHERE Id_Lote = " + id) + "|" +
                      Valor("SELECT COALESCE(SUM(Peso_Neto), 0) FROM Balas WHERE Id_Lote = " + id)});
    }
};

TEST_F(BalasLotesTest, ProximaBalaPorTren) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<std::string, std::string>> guardadas;  // stand, number as stored
        std::string tren, esperada;
    };
    const std::vector<Caso> casos = {
        {"tren sin balas", {}, "1", "00001"},
        {"tras la 41", {{"1", "00041"}}, "1", "00042"},
        {"máximo numérico y no de texto", {{"2", "999"}, {"2", "01000"}}, "2", "01001"},
        {"999 pasa a 1000", {{"3", "00999"}}, "3", "01000"},
        {"cada tren su serie", {{"1", "00007"}, {"4", "00002"}}, "4", "00003"},
        {"pseudo-tren 8", {{"8", "00010"}, {"1", "00500"}}, "8", "00011"},
        {"tren vacío es el 1", {{"1", "00005"}}, "", "00006"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Balas");
        int n = 0;
        for (const auto& [tren, numero] : c.guardadas)
            Sql("INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, Peso_Neto) "
                "VALUES (?, ?, ?, '0', '2023-10-14 00:00:00', 1)",
                {vb::Variant(double(++n)), vb::Variant(tren), vb::Variant(numero)});
        EXPECT_EQ(vexa::ProximaBala(c.tren), c.esperada);
    }
}

TEST_F(BalasLotesTest, BalaRepetidaEnSuTrenSeRechaza) {
    Bala("1", 5, "14/10/2023", 10);
    // Another workstation stored "5" of stand 1 first: this one's insert is refused, nothing stored.
    EXPECT_THROW(Bala("1", 5, "14/10/2023", 20), vb::ErrorVB);
    EXPECT_EQ(Contar("SELECT Id FROM Balas"), 1);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    // The same number on another stand is a different bale.
    EXPECT_NO_THROW(Bala("2", 5, "14/10/2023", 20));
}

TEST_F(BalasLotesTest, NumeroDeLoteUnicoPorTipoDeBala) {
    EXPECT_EQ(vexa::SiguienteNumeroLote("0"), "001");
    Lote("001", "0", "1");
    Lote("998", "0", "4");
    EXPECT_EQ(vexa::SiguienteNumeroLote("0"), "999");
    // No number past 999, the last the lots package holds, is proposed.
    Lote("999", "0", "4");
    EXPECT_EQ(vexa::SiguienteNumeroLote("0"), "");
    EXPECT_EQ(vexa::SiguienteNumeroLote("1"), "001");
    EXPECT_THROW(Lote("001", "0", "2"), vb::ErrorVB);
    EXPECT_NO_THROW(Lote("001", "1", "9"));
    EXPECT_EQ(Contar("SELECT Id FROM Lotes"), 4);
}

TEST_F(BalasLotesTest, TotalesDelLoteTrasAnadirYQuitar) {
    const double lote = Lote("001", "0", "1");
    const double b1 = Bala("1", 1, "14/10/2023", 100);
    const double b2 = Bala("1", 2, "14/10/2023", 200);
    const double b3 = Bala("2", 1, "14/10/2023", 300);

    auto r = vexa::AnadirBalasALote(lote, {b1, b2}, false);
    EXPECT_EQ(r.anadidas, 2);
    ComprobarTotales(lote, "1");
    // Through the picker a bale of another stand stops the walk; the ones before it stay.
    r = vexa::AnadirBalasALote(lote, {b3}, false);
    EXPECT_TRUE(r.trenIncorrecto);
    ComprobarTotales(lote, "1");
    // Typed by its code it is accepted, and the lot's stand becomes "0".
    double id = 0;
    EXPECT_FALSE(vexa::ComprobarBalaParaLote(lote, "99200001", id));
    EXPECT_EQ(id, b3);
    vexa::AnadirBalasALote(lote, {b3}, true);
    ComprobarTotales(lote, "0");

    vexa::QuitarBalasDeLote(lote, {b3});
    ComprobarTotales(lote, "1");
    vexa::QuitarBalasDeLote(lote, {b1, b2});
    ComprobarTotales(lote, "1");
    EXPECT_EQ(Valor("SELECT Numero_Balas || '/' || Peso FROM Lotes"), "0/0");
}

TEST_F(BalasLotesTest, ComprobacionesDeUnaBalaTecleada) {
    const double lote = Lote("001", "1", "9", "14/10/2023");
    // A high-impurity lot made on its type's stand takes stand 1 from the older bale below.
    const double otro = Lote("007", "1", "9", "14/10/2023");
    Bala("9", 1, "14/10/2023", 10, "1");
    // A high-impurity bale under stand 1, as older data may hold (no new bale goes there).
    Sql("INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, Peso_Neto, "
        "Turno_Desmotacion, "
        "Id_Lote, Id_Hoja_Libro_Balas, Id_Higrometro, Humedad, Numero_Paquete, Numero_Paquete_SSCC) VALUES "
        "(90000000001, '1', '00007', '1', '2023-10-14 00:00:00', 10, 'A', 0, 0, 0, 0, 0, 0)");
    const double enOtro = 90000000001.0;
    Bala("1", 8, "14/10/2023", 10, "0");
    Bala("9", 2, "15/10/2023", 10, "1");
    vexa::AnadirBalasALote(otro, {enOtro}, true);
    double id = 0;
    struct Caso {
        std::string codigo;
        int mensaje;
        std::string extra;
    };
    for (const Caso& c : std::vector<Caso>{{"0190000", 205, ""},
                                           {"01900009", 205, ""},
                                           {"01100007", 210, "1007"},
                                           // The record class's words, as every path says them.
                                           {"01100008", 0,
                                            "La bala 01100008 es de tipo 0 y el lote, de tipo 1: un lote "
                                            "solo lleva balas de su mismo tipo."},
                                           {"01900002", 212, ""}}) {
        SCOPED_TRACE(c.codigo);
        const auto r = vexa::ComprobarBalaParaLote(lote, c.codigo, id);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensaje, c.mensaje);
        EXPECT_EQ(r->texto, c.extra);
    }
    EXPECT_FALSE(vexa::ComprobarBalaParaLote(lote, "XX900001", id));
}

TEST_F(BalasLotesTest, LoteEnStockYBorrado) {
    const double lote = Lote("001", "0", "1");
    const double b1 = Bala("1", 1, "14/10/2023", 100);
    const double b2 = Bala("1", 2, "14/10/2023", 200);
    vexa::AnadirBalasALote(lote, {b1, b2}, false);
    EXPECT_TRUE(vexa::LoteEnStock(lote));  // no stock rows yet
    Sql("INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada) VALUES "
        "(1, '01100001', -1, 'F', 'P', 100), (2, '01100002', 0, 'F', 'P', 200)");
    EXPECT_TRUE(vexa::LoteEnStock(lote));
    Sql("UPDATE Stock_Balas SET Salida = -1");
    EXPECT_FALSE(vexa::LoteEnStock(lote));
    vexa::BorrarLote(lote);
    EXPECT_EQ(Contar("SELECT Id FROM Lotes"), 0);
    EXPECT_EQ(Columna("SELECT Id_Lote FROM Balas"), (std::vector<std::string>{"0", "0"}));
}

// The lot list reads "En Stock" for every lot in its own statement: each lot gets the cell the one
// statement per lot gave, and each bale reaches the stock through the index of stand and number.
TEST_F(BalasLotesTest, EnStockDeLaListaDeLotesIgualQueLoteALote) {
    // The statement the list ran once per lot.
    const auto loteALote = [&](double lote) {
        const vexadat::Lista l = vexa::oStockBalas->LeerLista(
            "SELECT DISTINCT(Salida) FROM Stock_Balas, Balas WHERE Balas.Id_Lote = " + ado::IdSql(lote) +
            " AND Mid(Stock_balas.Numero_Bala,4,7) = Balas.Numero_Bala and Mid(Stock_Balas.Numero_Bala,3,1)= "
            "Balas.Tren_Desmotado");
        if (!l) return std::string("-1");
        for (std::size_t i = 0; i < l->Filas(); ++i)
            if (!vb::CBool((*l)(0, i))) return std::string("-1");
        return std::string("0");
    };
    struct Caso {
        const char* nombre;
        std::vector<int> salidas;  // per bale: -1 gone out, 0 in stock, 1 no stock row
        const char* enStock;
    };
    const std::vector<Caso> casos = {
        {"todo en stock", {0, 0, 0}, "-1"}, {"parte fuera", {-1, 0, -1}, "-1"},
        {"todo fuera", {-1, -1}, "0"},      {"sin filas de stock", {1, 1}, "-1"},
        {"fuera o sin fila", {-1, 1}, "0"}, {"lote sin balas", {}, "-1"},
    };
    int numero = 0, idStock = 0;
    std::vector<std::pair<double, const Caso*>> lotes;
    for (const auto& c : casos) {
        const double lote = Lote(vb::Format(vb::Variant(double(lotes.size() + 1)), "000"), "0", "2");
        std::vector<double> balas;
        for (int salida : c.salidas) {
            balas.push_back(Bala("2", ++numero, "14/10/2023", 100));
            // Another gin's code in front of the stand and number is the same bale's row.
            if (salida != 1)
                Sql("INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen) VALUES (?, ?, ?, 'F', "
                    "'P')",
                    {vb::Variant(double(++idStock)),
                     vb::Variant((numero % 2 ? "01" : "07") + std::string("2") +
                                 vb::Format(vb::Variant(numero), "00000")),
                     vb::Variant(salida)});
        }
        if (!balas.empty()) vexa::AnadirBalasALote(lote, balas, false);
        lotes.emplace_back(lote, &c);
    }
    // Stock rows of other stands and numbers never count.
    Sql("INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen) VALUES (900, '01300001', 0, 'F', "
        "'P'), (901, '01200099', 0, 'F', 'P')");

    const std::string lista = "SELECT Lotes.Id, " + vexa::LoteEnStockSql("Lotes.Id") + " FROM Lotes";
    std::map<std::string, std::string> celdas;
    for (const auto& f : Filas(lista)) celdas[f.substr(0, f.find('|'))] = f.substr(f.find('|') + 1);
    for (const auto& [lote, caso] : lotes) {
        SCOPED_TRACE(caso->nombre);
        EXPECT_EQ(loteALote(lote), caso->enStock);
        EXPECT_EQ(celdas[vb::Texto(vb::Variant(lote))], caso->enStock);
        EXPECT_EQ(vexa::LoteEnStock(lote), std::string(caso->enStock) == "-1");
    }
    const std::string plan = Plan(lista);
    EXPECT_NE(plan.find("USING INDEX Stock_Balas_Tren_Numero"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("SCAN SL"), std::string::npos) << plan;
}

// The bale list's "En Stock": 0 once the first stock row of the bale's code has gone out, 1 while it is
// in the gin or there is none; the same cells as the statement it ran once per bale.
TEST_F(BalasLotesTest, EnStockDeLaListaDeBalasIgualQueBalaABala) {
    const auto balaABala = [&](const std::string& codigo) {
        const vexadat::Lista l = vexa::oStockBalas->LeerLista(
            "SELECT Salida FROM Stock_Balas WHERE Numero_Bala = " + ado::SqlTexto(std::string_view(codigo)));
        return std::string(l && vexa::CeldaVerdadera((*l)(0, 0)) ? "0" : "1");
    };
    Bala("1", 1, "14/10/2023", 100);  // in the gin
    Bala("1", 2, "14/10/2023", 100);  // gone out
    Bala("1", 3, "14/10/2023", 100);  // never in the stock
    Bala("2", 4, "14/10/2023", 100);  // only another gin's code gone out
    Bala("3", 5, "14/10/2023", 100);  // its first row gone out, a later one in
    // A number stored in another form is coded by its value.
    Sql("INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala) VALUES (99999999999, '4', '12', "
        "'0')");
    Sql("INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen) VALUES (1, '01100001', 0, 'F', "
        "'P'), (2, '01100002', -1, 'F', 'P'), (3, '07200004', -1, 'F', 'P'), (4, '01300005', -1, 'F', 'P'), "
        "(5, '01300005', 0, 'S', 'P'), (6, '01400012', -1, 'F', 'P')");
    const std::string lista = "SELECT Balas.Tren_Desmotado & Balas.Numero_Bala, " +
                              vexa::BalaEnStockSql("Balas.Tren_Desmotado", "Balas.Numero_Bala") +
                              " FROM Balas ORDER BY Balas.Id";
    EXPECT_EQ(Filas(lista), (std::vector<std::string>{"100001|1", "100002|0", "100003|1", "200004|1",
                                                      "300005|0", "412|0"}));
    for (const auto& [tren, numero] : std::vector<std::pair<std::string, std::string>>{
             {"1", "00001"}, {"1", "00002"}, {"1", "00003"}, {"2", "00004"}, {"3", "00005"}, {"4", "12"}}) {
        SCOPED_TRACE(tren + numero);
        EXPECT_EQ(Valor("SELECT " + vexa::BalaEnStockSql("'" + tren + "'", "'" + numero + "'")),
                  balaABala(vexa::CodigoBala(tren, numero)));
    }
    const std::string plan = Plan(lista);
    EXPECT_NE(plan.find("USING INDEX Stock_Balas_Numero_Bala"), std::string::npos) << plan;
    EXPECT_EQ(plan.find("SCAN SB"), std::string::npos) << plan;
}

}  // namespace
}  // namespace pruebas
