// Bale and lot numbering, duplicates refused also when another workstation stored first, and lot
// totals kept equal to their bales through additions and removals.
#include "PruebaProduccion.h"
#include "produccion/basLotes.h"
#include "produccion/basStockBalas.h"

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
    Lote("999", "0", "4");
    EXPECT_EQ(vexa::SiguienteNumeroLote("0"), "1000");
    EXPECT_EQ(vexa::SiguienteNumeroLote("1"), "001");
    EXPECT_THROW(Lote("001", "0", "2"), vb::ErrorVB);
    EXPECT_NO_THROW(Lote("001", "1", "9"));
    EXPECT_EQ(Contar("SELECT Id FROM Lotes"), 3);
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
    const double otro = Lote("007", "1", "1", "14/10/2023");
    Bala("9", 1, "14/10/2023", 10, "1");
    const double enOtro = Bala("1", 7, "14/10/2023", 10, "1");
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
                                           {"01100008", 211, ""},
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

}  // namespace
}  // namespace pruebas
