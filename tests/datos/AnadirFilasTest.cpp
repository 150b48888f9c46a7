// Rows of one class added one after another with the table opened once (a sheet's bale lines): each row
// stored as Añadir stores it, refused as Añadir refuses it, and none left of a refused run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AyudaDatos.h"
#include "ado/RegistroSentencias.h"
#include "datos/ClaseTablaFilas.h"
#include "datos/ContabilidadBalas.h"
#include "datos/Higrometros.h"

namespace pruebas_datos {
namespace {

using namespace vexadat;

class AnadirFilas : public ConBaseDatos {
protected:
    AnadirFilas() { o.Conexion(Cn()); }

    void Llenar(int i) {
        o.NumeroBala("0710000" + std::to_string(i));
        o.Tipo("F");
        o.Origen("P");
        o.OrigenProduccion("07");
        o.Peso(230 + i);
        o.IdProductos(500);
    }
    // Every stored line, every column, in Id order.
    std::vector<std::string> Guardadas() {
        std::vector<std::string> filas;
        ado::Recordset rs;
        rs.Open("SELECT * FROM Contabilidad_Balas ORDER BY Id", Cn());
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string f;
            for (long i = 0; i < rs.FieldCount(); ++i) f += vb::Texto(rs.Fields(i).Value()) + "|";
            filas.push_back(f);
        }
        return filas;
    }
    // The statements that open the table to insert into it.
    static long Aperturas(const std::vector<std::string>& sentencias) {
        return static_cast<long>(std::count_if(
            sentencias.begin(), sentencias.end(),
            [](const std::string& s) { return s.starts_with("SELECT \"Contabilidad_Balas\".rowid"); }));
    }

    ContabilidadBalas o;
};

TEST_F(AnadirFilas, CadaFilaQuedaComoLaDejaAnadirConLaTablaAbiertaUnaVez) {
    Cn().BeginTrans();
    ado::RegistroSentencias una(Cn());
    for (int i = 0; i < 3; ++i) {
        o.LimpiarCampos();
        Llenar(i);
        o.Añadir(false);
    }
    const long aperturasUna = Aperturas(una.Sentencias());
    Cn().CommitTrans();
    const std::vector<std::string> esperadas = Guardadas();
    ASSERT_EQ(esperadas.size(), 3u);
    ASSERT_EQ(aperturasUna, 3);

    Cn().Execute("DELETE FROM Contabilidad_Balas");
    Cn().BeginTrans();
    ado::RegistroSentencias todas(Cn());
    AñadirFilas(o, 3, [&](std::size_t i) { Llenar(static_cast<int>(i)); });
    EXPECT_EQ(Aperturas(todas.Sentencias()), 1);
    Cn().CommitTrans();
    // Ids, stamps and values as the row-by-row inserts gave them; the bag holds the last row.
    EXPECT_EQ(Guardadas(), esperadas);
    EXPECT_EQ(o.NumeroBala(), "07100002");
}

TEST_F(AnadirFilas, UnaFilaRechazadaLoEsConLasPalabrasDeAnadirYNoQuedaNinguna) {
    struct Caso {
        const char* nombre;
        void (*romper)(ContabilidadBalas&);
    };
    const Caso casos[] = {
        {"regla de la clase", [](ContabilidadBalas& c) { c.NumeroBala(""); }},
        {"texto que la columna no guarda", [](ContabilidadBalas& c) { c.Tipo("FG"); }},
        {"carácter que no se guarda", [](ContabilidadBalas& c) { c.Origen("\x01"); }},
    };
    for (const Caso& c : casos) {
        for (const bool delLlamador : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (delLlamador ? ", en la transacción del llamador" : ""));
            // The words Añadir gives for that row.
            o.LimpiarCampos();
            Llenar(1);
            c.romper(o);
            const auto esperado = ErrorDe([&] { o.Añadir(false); });
            ASSERT_TRUE(esperado.has_value());
            ASSERT_EQ(Filas("Contabilidad_Balas"), 0);

            if (delLlamador) Cn().BeginTrans();
            const auto error = ErrorDe([&] {
                AñadirFilas(o, 3, [&](std::size_t i) {
                    Llenar(static_cast<int>(i));
                    if (i == 1) c.romper(o);
                });
            });
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->numero, esperado->numero);
            EXPECT_EQ(error->fuente, "Añadir");
            EXPECT_EQ(error->descripcion, esperado->descripcion);
            if (delLlamador) {
                // The row before it waits on the caller, whose rollback takes it back.
                EXPECT_EQ(Cn().NivelTransaccion(), 1);
                Cn().RollbackTrans();
            }
            EXPECT_EQ(Cn().NivelTransaccion(), 0);
            EXPECT_EQ(Filas("Contabilidad_Balas"), 0);
            // The next run, with no refusal, stores every row.
            AñadirFilas(o, 3, [&](std::size_t i) { Llenar(static_cast<int>(i)); });
            EXPECT_EQ(Filas("Contabilidad_Balas"), 3);
            Cn().Execute("DELETE FROM Contabilidad_Balas");
        }
    }
}

// Rows added one at a time while the table stays open, as a package's load adds its records, each
// refused or not on its own: a row the engine refuses is not stored and leaves nothing behind for the
// next one, which is stored; the table is opened once.
TEST_F(AnadirFilas, ConLaTablaAbiertaUnaFilaRechazadaNoPasaALaSiguiente) {
    Cn().EjecutarNativo(
        "CREATE TEMP TRIGGER rechazar BEFORE INSERT ON main.Contabilidad_Balas WHEN NEW.Peso = 231 "
        "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    Cn().BeginTrans();
    ado::RegistroSentencias registro(Cn());
    {
        const TablaAbiertaParaAñadir tabla(o);
        for (int i = 0; i < 4; ++i) {
            o.LimpiarCampos();
            Llenar(i);
            EXPECT_EQ(ErrorDe([&] { o.Añadir(false); }).has_value(), i == 1) << "fila " << i;
        }
    }
    EXPECT_EQ(Aperturas(registro.Sentencias()), 1);
    Cn().CommitTrans();
    Cn().EjecutarNativo("DROP TRIGGER temp.rechazar");
    std::vector<long> pesos;
    ado::Recordset rs;
    rs.Open("SELECT Peso FROM Contabilidad_Balas ORDER BY Id", Cn());
    for (; !rs.Eof(); rs.MoveNext()) pesos.push_back(static_cast<long>(vb::CDbl(rs.Fields(0).Value())));
    EXPECT_EQ(pesos, (std::vector<long>{230, 232, 233}));
}

// A load adding to two tables, one row of each in turn, holds both open at once: each row goes through
// its own class's table, each table is opened once, and the rows stand as Añadir alone leaves them.
TEST_F(AnadirFilas, DosTablasAbiertasALaVezCadaFilaVaALaSuya) {
    Higrometros h;
    h.Conexion(Cn());
    const auto llenarHigrometro = [&](int i) {
        h.LimpiarCampos();
        h.Descripcion_Higrometro("H" + std::to_string(i));
        h.Valor_Maximo(20 + i);
        h.Valor_Minimo(5);
    };
    const auto higrometros = [&] {
        std::vector<std::string> filas;
        ado::Recordset rs;
        rs.Open("SELECT Descripcion_Higrometro, Valor_Maximo FROM Higrometros ORDER BY Id", Cn());
        for (; !rs.Eof(); rs.MoveNext())
            filas.push_back(vb::Texto(rs.Fields(0).Value()) + "|" + vb::Texto(rs.Fields(1).Value()));
        return filas;
    };
    // Alone, each row opening its table.
    for (int i = 0; i < 3; ++i) {
        o.LimpiarCampos();
        Llenar(i);
        o.Añadir(false);
        llenarHigrometro(i);
        h.Añadir(false);
    }
    const std::vector<std::string> lineas = Guardadas(), medidores = higrometros();
    ASSERT_EQ(lineas.size(), 3u);
    ASSERT_EQ(medidores.size(), 3u);
    Cn().Execute("DELETE FROM Contabilidad_Balas");
    Cn().Execute("DELETE FROM Higrometros");

    Cn().BeginTrans();
    ado::RegistroSentencias registro(Cn());
    {
        const TablaAbiertaParaAñadir tablaLineas(o);
        const TablaAbiertaParaAñadir tablaHigrometros(h);
        for (int i = 0; i < 3; ++i) {
            o.LimpiarCampos();
            Llenar(i);
            o.Añadir(false);
            llenarHigrometro(i);
            h.Añadir(false);
        }
    }
    const std::vector<std::string> sentencias = registro.Sentencias();
    EXPECT_EQ(Aperturas(sentencias), 1);
    EXPECT_EQ(
        std::count_if(sentencias.begin(), sentencias.end(),
                      [](const std::string& s) { return s.starts_with("SELECT \"Higrometros\".rowid"); }),
        1);
    Cn().CommitTrans();
    EXPECT_EQ(Guardadas().size(), 3u);
    EXPECT_EQ(higrometros(), medidores);
    // Once both are gone, a row opens its table again.
    ado::RegistroSentencias despues(Cn());
    o.LimpiarCampos();
    Llenar(7);
    o.Añadir(false);
    EXPECT_EQ(Aperturas(despues.Sentencias()), 1);
}

}  // namespace
}  // namespace pruebas_datos
