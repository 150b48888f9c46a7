// The bale book: a sheet's postings row by row, the checks that refuse a sheet, the deletion that
// gives the database back exactly as it was, and failures that leave nothing behind.
#include <algorithm>
#include <set>

#include "PruebaProduccion.h"
#include "ado/Transaccion.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "produccion/basStockBalas.h"
#include "productos/basContabilidadProductos.h"
#include "registro/basRegistro.h"

namespace pruebas {
namespace {

class LibroBalasTest : public PruebaProduccion {
protected:
    // Creates a sheet of that book, stand and date; the refusal's message (0 plain box, -1 none).
    int Crear(bool fibra, const std::string& tren, const std::string& fecha, double* id = nullptr) {
        vexa::HojaNueva h{fibra, fecha, tren, "12345678Z"};
        vexa::PlanHoja plan;
        if (auto r = vexa::ComprobarHojaLibroBalas(h, plan)) return r->mensaje;
        const double nuevo = vexa::GrabarHojaLibroBalas(h);
        if (id) *id = nuevo;
        return -1;
    }
    std::string IdTexto(double id) { return vb::Texto(vb::Variant(id)); }
    long asientos_ = 0;
};

TEST_F(LibroBalasTest, HojaDeTrenPropioAsientaCadaFilaConSusSubproductos) {
    Bala("2", 1, "14/10/2023", 60, "0", 8.5);
    Bala("2", 2, "14/10/2023", 40);
    double id = 0;
    ASSERT_EQ(Crear(true, "2", "14/10/2023", &id), -1);
    const std::string h = IdTexto(id);

    EXPECT_EQ(
        Filas("SELECT Numero_Hoja, Tren_Desmotado, Fecha_Creacion, Id_Tercero_Personal_Desmotadora, "
              "Numero_Balas_Hoja, Peso_Hoja, Numero_Balas_Acumuladas, Peso_Acumulado, Numero_Paquete_SSCC "
              "FROM Hojas_Libro_Balas"),
        std::vector<std::string>{"0001|2|14/10/2023|" + IdTexto(idFirmante) + "|2|100|2|100|0"});
    EXPECT_EQ(Filas("SELECT Numero_Bala, Id_Hoja_Libro_Balas FROM Balas ORDER BY Numero_Bala"),
              (std::vector<std::string>{"00001|" + h, "00002|" + h}));
    // Columns not written keep their stored default.
    // The fibre entry, then seeds always and oils because their switch is on; borras are off.
    // Worked example: 100 kg at 33 % consume 303 kg; seeds 55 % 167, oils 10 % 30.
    EXPECT_EQ(
        Filas("SELECT Numero_Albaran, Fecha_Asiento, Entrada_Salida, Tipo_Producto, Concepto, Produccion, "
              "Cantidad, Cantidad_Origen, Origen_Produccion, Numero_Balas, Id_Libro_Balas, Id_Tercero "
              "FROM Productos_Desmotacion ORDER BY Id"),
        (std::vector<std::string>{
            " |14/10/2023|E|F|Produccion Propia (14/10/2023) - 2|P|100|100|01|2|" + h + "|0",
            " |14/10/2023|E|S|Produccion Propia (14/10/2023) - 2|P|167|167|01|0|" + h + "|0",
            " |14/10/2023|E|A|Produccion Propia (14/10/2023) - 2|P|30|30|01|0|" + h + "|0"}));
    const std::string entrada = Valor("SELECT Id FROM Productos_Desmotacion WHERE Tipo_Producto = 'F'");
    EXPECT_EQ(Filas("SELECT Numero_Bala, Tipo, Origen, Origen_Produccion, Peso, Id_Productos FROM "
                    "Contabilidad_Balas ORDER BY Numero_Bala"),
              (std::vector<std::string>{"01200001|F|P|01|60|" + entrada, "01200002|F|P|01|40|" + entrada}));
    EXPECT_EQ(Filas("SELECT Numero_Bala, Salida, Tipo, Origen, Peso_Entrada, Peso_Salida FROM Stock_Balas "
                    "ORDER BY Numero_Bala"),
              (std::vector<std::string>{"01200001|Falso|F|P|60|0", "01200002|Falso|F|P|40|0"}));
    EXPECT_EQ(Filas("SELECT Fecha_Asiento, Entrada_Salida, Concepto, Cantidad, Id_Relacion_Entrada, "
                    "Id_Libro_Contabilidad FROM Contabilidad_Algodon"),
              std::vector<std::string>{"14/10/2023|S|Libro Fibra (14/10/2023) - 2|303|" + h + "|0"});
}

TEST_F(LibroBalasTest, SegundaHojaAcumulaYLasDeOtrosOrigenesNoConsumenAlgodon) {
    Bala("4", 1, "13/10/2023", 100);
    Bala("4", 2, "14/10/2023", 200);
    Bala("4", 3, "14/10/2023", 300);
    ASSERT_EQ(Crear(true, "4", "13/10/2023"), -1);
    ASSERT_EQ(Crear(true, "4", "14/10/2023"), -1);
    EXPECT_EQ(
        Filas("SELECT Numero_Hoja, Numero_Balas_Hoja, Peso_Hoja, Numero_Balas_Acumuladas, Peso_Acumulado "
              "FROM Hojas_Libro_Balas ORDER BY Numero_Hoja"),
        (std::vector<std::string>{"0001|1|100|1|100", "0002|2|500|3|600"}));
    EXPECT_EQ(
        Columna("SELECT Tipo_Producto || Produccion || Concepto FROM Productos_Desmotacion ORDER BY Id"),
        (std::vector<std::string>{"FCProduccion UE (13/10/2023) - 4", "FCProduccion UE (14/10/2023) - 4"}));
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon"), 0);
    EXPECT_EQ(Columna("SELECT Origen FROM Stock_Balas WHERE Numero_Bala = '01400003'"),
              std::vector<std::string>{"C"});
}

TEST_F(LibroBalasTest, HojaDeFibrillaEsProductoG) {
    Bala("9", 1, "14/10/2023", 70, "1");
    ASSERT_EQ(Crear(false, "9", "14/10/2023"), -1);
    EXPECT_EQ(Columna("SELECT Tipo_Producto || Produccion || Cantidad FROM Productos_Desmotacion"),
              std::vector<std::string>{"GP70"});
    EXPECT_EQ(Columna("SELECT Tipo || Origen FROM Contabilidad_Balas"), std::vector<std::string>{"GP"});
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon"), 0);
}

TEST_F(LibroBalasTest, ComprobacionesRechazanSinEscribirNada) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        bool fibra;
        std::string tren, fecha;
        int mensaje;
    };
    const std::vector<Caso> casos = {
        {"tren de otro libro", [] {}, false, "8", "14/10/2023", 0},
        {"tren fuera del libro de fibra", [] {}, true, "6", "14/10/2023", 0},
        {"fecha no válida", [] {}, true, "1", "32/13/2023", 401},
        {"sin balas del día", [this] { Bala("1", 1, "13/10/2023", 10); }, true, "1", "14/10/2023", 0},
        {"primera hoja sin la bala 1", [this] { Bala("1", 2, "14/10/2023", 10); }, true, "1", "14/10/2023",
         217},
        {"bala intermedia de otra fecha",
         [this] {
             Bala("1", 1, "12/10/2023", 10);
             Bala("1", 2, "13/10/2023", 10);
             // Before bale 2's day, as an older build let it be stored.
             Bala("1", 3, "13/10/2023", 10);
             Sql("UPDATE Balas SET Fecha_Creacion='2023-10-12 00:00:00' WHERE Numero_Bala='00003'");
         },
         true, "1", "12/10/2023", 220},
        {"balas anteriores sin hoja",
         [this] {
             Bala("1", 1, "12/10/2023", 10);
             Bala("1", 2, "13/10/2023", 10);
         },
         true, "1", "13/10/2023", 217},
        {"libro de productos de fibra en la fecha",
         [this] {
             Bala("1", 1, "14/10/2023", 10);
             Sql("INSERT INTO Libro_Productos_Desmotacion (Id, Numero_Hoja, Fecha, Tipo_Producto) VALUES "
                 "(1, '0001', '2023-10-14 00:00:00', 'F')");
         },
         true, "1", "14/10/2023", 412},
        {"libro de algodón posterior",
         [this] {
             Bala("1", 1, "14/10/2023", 10);
             Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Numero_Hoja, Fecha) VALUES "
                 "(1, '0001', '2023-10-15 00:00:00')");
         },
         true, "1", "14/10/2023", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Balas");
        Sql("DELETE FROM Libro_Productos_Desmotacion");
        Sql("DELETE FROM Libro_Contabilidad_Algodon");
        c.preparar();
        EXPECT_EQ(Crear(c.fibra, c.tren, c.fecha), c.mensaje);
        EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 0);
        EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion"), 0);
    }
}

// Every products book a sheet posts to must still take that day's entry: one with a sheet on or after
// the day would hold the entry where no sheet of it could ever take it.
TEST_F(LibroBalasTest, CadaLibroDeProductosQueRecibeUnAsientoSeComprueba) {
    struct Caso {
        const char* nombre;
        const char* producto;  // of the products-book sheet already made
        const char* fecha;
        const char* ajuste;  // configuration change before the sheet
        int mensaje;         // -1 accepted, 0 plain box
        std::string texto;
    };
    const std::vector<Caso> casos = {
        {"fibra el mismo día", "F", "2023-10-14", "", 412, ""},
        {"fibra posterior", "F", "2023-10-20", "", 0,
         "El Libro de Productos de Desmotación de FIBRA tiene ya una hoja con fecha 20/10/2023. No se creará "
         "el "
         "Libro de Balas correspondiente."},
        {"fibra anterior", "F", "2023-10-10", "", -1, ""},
        {"semillas el mismo día", "S", "2023-10-14", "", 0,
         "El Libro de Productos de Desmotación de SEMILLAS tiene ya una hoja con fecha 14/10/2023. No se "
         "creará "
         "el Libro de Balas correspondiente."},
        {"aceites posterior", "A", "2023-10-16", "", 0,
         "El Libro de Productos de Desmotación de ACEITES tiene ya una hoja con fecha 16/10/2023. No se "
         "creará "
         "el Libro de Balas correspondiente."},
        {"aceites desconectados", "A", "2023-10-16", "Aceites_Automatico = 0", -1, ""},
        {"borras desconectadas", "B", "2023-10-16", "", -1, ""},
        {"semillas al 0 %", "S", "2023-10-16", "Porcentaje_Semillas = 0", -1, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (auto t : {"Balas", "Hojas_Libro_Balas", "Productos_Desmotacion", "Contabilidad_Balas",
                       "Stock_Balas", "Contabilidad_Algodon", "Libro_Productos_Desmotacion"})
            Sql(std::string("DELETE FROM ") + t);
        Sql("UPDATE Configuracion_VEXA_Desmotadora SET Porcentaje_Semillas = 55, Aceites_Automatico = -1");
        if (*c.ajuste) Sql(std::string("UPDATE Configuracion_VEXA_Desmotadora SET ") + c.ajuste);
        ASSERT_TRUE(vexa::LeerConfiguracionVEXADesmotadora());
        Bala("1", 1, "14/10/2023", 100);
        Sql(std::string(
                "INSERT INTO Libro_Productos_Desmotacion (Id, Numero_Hoja, Fecha, Tipo_Producto) VALUES "
                "(1, '0001', '") +
            c.fecha + " 00:00:00', '" + c.producto + "')");
        vexa::HojaNueva h{true, "14/10/2023", "1", "12345678Z"};
        vexa::PlanHoja plan;
        const auto r = vexa::ComprobarHojaLibroBalas(h, plan);
        if (c.mensaje < 0) {
            ASSERT_FALSE(r);
            vexa::GrabarHojaLibroBalas(h);
            // No entry of 0 kg: a by-product at 0 % or switched off posts nothing.
            EXPECT_EQ(Contar("SELECT Id FROM Productos_Desmotacion WHERE Cantidad = 0"), 0);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensaje, c.mensaje);
        EXPECT_TRUE(r->texto.starts_with(c.texto)) << r->texto;
        // Its way, in its words: that book's sheets from the bale's day deleted, the sheet made, and
        // those made again.
        using T = vexa::ActoSalida::Tipo;
        ASSERT_EQ(r->salidas.size(), 1u) << r->texto;
        std::vector<T> tipos;
        for (const auto& a : r->salidas[0].actos) tipos.push_back(a.tipo);
        EXPECT_EQ(tipos, (std::vector<T>{T::BorrarHojasLibros, T::CrearHoja, T::CrearHojasLibros}));
        EXPECT_NE(r->texto.find(vexadat::TextoSalida(r->salidas[0])), std::string::npos) << r->texto;
        EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 0);
    }
}

// A products-book sheet made on another workstation between the checks and the write refuses the
// sheet inside its transaction, and nothing is left of it.
TEST_F(LibroBalasTest, ElLibroDeProductosSeVuelveAComprobarDentroDeLaTransaccion) {
    for (auto [producto, texto] :
         {std::pair{"S", std::string("El Libro de Productos de Desmotación de SEMILLAS tiene ya una hoja con "
                                     "fecha 14/10/2023. No se creará el Libro de Balas correspondiente.")},
          {"F", std::string("La fibra producida está recogida en el Libro de Productos de Desmotación")}}) {
        SCOPED_TRACE(producto);
        Sql("DELETE FROM Libro_Productos_Desmotacion");
        Sql("DELETE FROM Balas");
        Bala("1", 1, "14/10/2023", 100);
        const auto antes = Foto();
        vexa::HojaNueva h{true, "14/10/2023", "1", "12345678Z"};
        vexa::PlanHoja plan;
        ASSERT_FALSE(vexa::ComprobarHojaLibroBalas(h, plan));
        Sql(std::string(
                "INSERT INTO Libro_Productos_Desmotacion (Id, Numero_Hoja, Fecha, Tipo_Producto) VALUES "
                "(1, '0001', '2023-10-14 00:00:00', '") +
            producto + "')");
        try {
            vexa::GrabarHojaLibroBalas(h);
            ADD_FAILURE() << "la hoja no debía grabarse";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, vexadat::ErrorValidacion);
            EXPECT_TRUE(e.descripcion.starts_with(
                "Otro puesto ha cambiado las balas o los libros mientras se creaba la hoja, y ya no "
                "puede crearse:\n" +
                texto))
                << e.descripcion;
        }
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        EXPECT_EQ(Foto(), antes);
    }
}

// Another workstation (a second connection on the same file) changes the stand's bales between the
// sheet's checks and its write: the sheet decides its bales under its own write lock, so a bale of the
// day saved in between is on it, and a bale deleted or booked in between refuses it with a plain
// message, nothing of it written.
TEST_F(LibroBalasTest, LasBalasDeLaHojaSeDecidenDentroDeSuTransaccion) {
    struct Caso {
        const char* nombre;
        std::function<void(ado::Connection&)> entreMedias;
        std::string rechazo;  // empty: the sheet is made
        std::string hoja;     // its bales and weight
    };
    const std::string cambiado =
        "Otro puesto ha cambiado las balas o los libros mientras se creaba la hoja, y ya no puede crearse:\n";
    const Caso casos[] = {
        {"bala del día guardada entre medias",
         [](ado::Connection& otro) {
             otro.Execute(
                 "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, Peso_Neto, "
                 "Id_Lote, Id_Hoja_Libro_Balas) VALUES (99000000001, '1', '00004', '0', '2023-10-14', 104, "
                 "0, 0)");
         },
         "", "4|410"},
        {"bala borrada entre medias",
         [](ado::Connection& otro) { otro.Execute("DELETE FROM Balas WHERE Numero_Bala = '00002'"); },
         cambiado +
             "La bala siguiente no existe: 01100002\nAntes, por este orden, añada en Balas con fecha "
             "14/10/2023 la bala 01100002 y haga la hoja del Libro de Balas del tren 1 del 14/10/2023.",
         ""},
        {"bala puesta en otra hoja entre medias",
         [](ado::Connection& otro) {
             otro.Execute("UPDATE Balas SET Id_Hoja_Libro_Balas = 7 WHERE Numero_Bala = '00003'");
         },
         cambiado + "La bala siguiente ya se encuentra en una hoja del Libro de Balas: 01100003", ""},
    };
    ado::Connection otroPuesto;
    otroPuesto.Open(base.Fichero().string());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (auto t : {"Balas", "Hojas_Libro_Balas", "Productos_Desmotacion", "Contabilidad_Balas",
                       "Stock_Balas", "Contabilidad_Algodon"})
            Sql(std::string("DELETE FROM ") + t);
        for (int n = 1; n <= 3; ++n) Bala("1", n, "14/10/2023", 100 + n);
        vexa::HojaNueva h{true, "14/10/2023", "1", "12345678Z"};
        vexa::PlanHoja plan;
        ASSERT_FALSE(vexa::ComprobarHojaLibroBalas(h, plan));
        c.entreMedias(otroPuesto);
        const auto antes = Foto();
        std::string rechazo;
        try {
            vexa::GrabarHojaLibroBalas(h);
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, vexadat::ErrorValidacion) << e.descripcion;
            rechazo = e.descripcion;
        }
        EXPECT_EQ(rechazo, c.rechazo);
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        if (!c.rechazo.empty()) {
            EXPECT_EQ(Foto(), antes);
            continue;
        }
        EXPECT_EQ(Filas("SELECT Numero_Balas_Hoja, Peso_Hoja FROM Hojas_Libro_Balas"),
                  std::vector<std::string>{c.hoja});
        EXPECT_EQ(Contar("SELECT Id FROM Balas WHERE Id_Hoja_Libro_Balas = 0"), 0);
        EXPECT_EQ(Contar("SELECT Id FROM Stock_Balas"), 4);
    }
    otroPuesto.Close();
}

// A fresh gin's seeds rate is 0 %: the fibre sheet posts no seeds entry of 0 kg.
TEST_F(LibroBalasTest, UnSubproductoDeCeroKilosNoSeAsienta) {
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Porcentaje_Semillas = 0, Aceites_Automatico = 0");
    ASSERT_TRUE(vexa::LeerConfiguracionVEXADesmotadora());
    Bala("1", 1, "14/10/2023", 100);
    ASSERT_EQ(Crear(true, "1", "14/10/2023"), -1);
    EXPECT_EQ(Columna("SELECT Tipo_Producto || Cantidad FROM Productos_Desmotacion ORDER BY Id"),
              std::vector<std::string>{"F100"});
    // Nothing is left behind in the seeds book: its next day's sheet takes that day's entry.
    Sql("INSERT INTO Productos_Desmotacion (Id, Numero_Albaran, Fecha_Asiento, Entrada_Salida, "
        "Tipo_Producto, "
        "Concepto, Produccion, Cantidad, Cantidad_Origen, Origen_Produccion, Numero_Balas, Id_Libro_Balas, "
        "Id_Libro_Productos, Id_Tercero) VALUES (40000000001, 'S-1', '2023-10-15 00:00:00', 'E', 'S', "
        "'COMPRA', "
        "'C', 900, 900, '00', 0, 0, 0, 0)");
    double hoja = 0;
    EXPECT_EQ(vexa::CrearHojaLibro(*vb::LeerFecha("15/10/2023"), "S", "12345678Z", hoja), 0);
    EXPECT_EQ(Valor("SELECT Total_Hoja_Entradas FROM Libro_Productos_Desmotacion"), "900");
}

TEST_F(LibroBalasTest, LibroDeProductosDeFibraNoBloqueaLaFibrilla) {
    Bala("9", 1, "14/10/2023", 10, "1");
    Sql("INSERT INTO Libro_Productos_Desmotacion (Id, Numero_Hoja, Fecha, Tipo_Producto) VALUES "
        "(1, '0001', '2023-10-14 00:00:00', 'F')");
    EXPECT_EQ(Crear(false, "9", "14/10/2023"), -1);
}

TEST_F(LibroBalasTest, BorrarLaUltimaHojaDevuelveLaBaseExactamente) {
    Bala("1", 1, "13/10/2023", 100);
    Bala("1", 2, "14/10/2023", 200);
    Bala("1", 3, "14/10/2023", 300);
    ASSERT_EQ(Crear(true, "1", "13/10/2023"), -1);
    // A stock row of the same code under another product must survive the deletion.
    Sql("INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada) VALUES "
        "(5, '01100002', 0, 'G', 'P', 1)");
    const auto antes = Foto();
    double id = 0;
    ASSERT_EQ(Crear(true, "1", "14/10/2023", &id), -1);
    ASSERT_NE(Foto(), antes);

    const double primera =
        vb::CDbl(vb::Variant(Valor("SELECT Id FROM Hojas_Libro_Balas WHERE Numero_Hoja = '0001'")));
    ASSERT_TRUE(vexa::ComprobarBorradoHojaLibroBalas(primera, true));
    EXPECT_EQ(vexa::ComprobarBorradoHojaLibroBalas(primera, true)->mensaje, 612);

    ASSERT_FALSE(vexa::ComprobarBorradoHojaLibroBalas(id, true));
    ASSERT_FALSE(vexa::BorrarHojaLibroBalas(id, true));
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(vexa::SiguienteNumeroHoja(std::string_view("1")), "0002");
}

// The stand's last sheet, of a day the closes have made final (seven days after it), names the closes to
// undo, the last first, and whether undoing one asks the authority's re-opening code (it was sent); the
// closes undone, it goes.
TEST_F(LibroBalasTest, LaHojaDeUnDiaDefinitivoNombraLosCierresQueDeshacer) {
    Bala("1", 1, "13/10/2023", 100);
    double id = 0;
    ASSERT_EQ(Crear(true, "1", "13/10/2023", &id), -1);
    for (const bool enviado : {true, false}) {
        SCOPED_TRACE(enviado ? "enviado" : "sin enviar");
        Sql("DELETE FROM Cierre_del_Dia");
        Sql("INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre, Numero_Paquete_SSCC) VALUES (1, '2023-10-20', ?)",
            {vb::Variant(enviado ? 3L : 0L)});
        Sql("INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre, Numero_Paquete_SSCC) VALUES (2, '2023-10-21', 0)");
        const auto r = vexa::BorrarHojaLibroBalas(id, true);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensaje, 206);
        EXPECT_EQ(
            r->texto,
            "La hoja 0001 del tren 1 es del 13/10/2023, un día que el Cierre del Día del 20/10/2023 ya "
            "hizo definitivo en los libros. Antes, deshaga en Cierre del Día los cierres del 21/10/2023 al "
            "20/10/2023, del último al primero" +
                std::string(enviado ? " (un cierre ya enviado en el fichero diario pide el código de "
                                      "apertura que da la Orvania)"
                                    : "") +
                ".");
        ASSERT_EQ(r->salidas.size(), 1u);
        ASSERT_EQ(r->salidas[0].actos.size(), 1u);
        EXPECT_EQ(r->salidas[0].actos[0].tipo, vexadat::ActoSalida::Tipo::DeshacerCierres);
        EXPECT_EQ(r->salidas[0].actos[0].enviado, enviado);
        EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 1);
    }
    // The closes undone (never sent, they go with nothing else), the sheet goes.
    Sql("DELETE FROM Cierre_del_Dia");
    EXPECT_FALSE(vexa::BorrarHojaLibroBalas(id, true));
    EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 0);
}

// A sheet's deletion refused because later sheets of its stand, or the products books that took its
// entries, stand in the way: the refusal names them, and carrying out its way's acts (each sheet
// deleted as its own list deletes it, in the order said) lets the sheet go.
TEST_F(LibroBalasTest, ElBorradoRechazadoDeUnaHojaNombraLasHojasQueDebenIrAntes) {
    using T = vexadat::ActoSalida::Tipo;
    struct Caso {
        const char* nombre;
        std::vector<const char*> productos;  // products sheets made on the stand's first day
        int mensaje;
        std::string texto;
        std::size_t actos;
    };
    const std::vector<Caso> casos = {
        {"later sheets of its stand",
         {},
         612,
         "La última hoja del tren 2 es la 0003 del 15/10/2023. Antes, por este orden, borre en el Libro de "
         "Balas la hoja 0003 del tren 2 y borre en el Libro de Balas la hoja 0002 del tren 2.",
         2},
        {"its fibre, seeds and oils on products sheets",
         {"F", "S", "A"},
         412,
         "Antes, borre las hojas con fecha 13/10/2023 o posterior del Libro de Productos de Desmotación de "
         "FIBRA, del Libro de Productos de Desmotación de ACEITES y del Libro de Productos de Desmotación de "
         "SEMILLAS, por este orden.",
         1},
        {"its seeds and oils only, after the fibre's sheet went",
         {"S", "A"},
         412,
         "Antes, borre las hojas con fecha 13/10/2023 o posterior del Libro de Productos de Desmotación de "
         "ACEITES y del Libro de Productos de Desmotación de SEMILLAS, por este orden.",
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t :
             {"Balas", "Hojas_Libro_Balas", "Productos_Desmotacion", "Libro_Productos_Desmotacion",
              "Contabilidad_Balas", "Stock_Balas", "Contabilidad_Algodon"})
            Sql(std::string("DELETE FROM ") + t);
        const bool soloEsa = c.mensaje == 412;
        for (int n = 1; n <= (soloEsa ? 1 : 3); ++n)
            Bala("2", n, vb::Format(vb::Variant(12 + n), "00") + "/10/2023", 100);
        double primera = 0;
        ASSERT_EQ(Crear(true, "2", "13/10/2023", &primera), -1);
        for (int n = 2; !soloEsa && n <= 3; ++n)
            ASSERT_EQ(Crear(true, "2", vb::Format(vb::Variant(12 + n), "00") + "/10/2023"), -1);
        for (const char* letra : c.productos) {
            double hoja = 0;
            ASSERT_EQ(vexa::CrearHojaLibro(*vb::LeerFecha("13/10/2023"), letra, "12345678Z", hoja), 0)
                << letra;
        }
        const auto r = vexa::ComprobarBorradoHojaLibroBalas(primera, true);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensaje, c.mensaje);
        EXPECT_EQ(r->texto, c.texto);
        ASSERT_EQ(r->salidas.size(), 1u);
        ASSERT_EQ(r->salidas[0].actos.size(), c.actos);
        for (const auto& a : r->salidas[0].actos) {
            if (a.tipo == T::BorrarHoja) {
                const double id =
                    vb::CDbl(vb::Variant(Valor("SELECT Id FROM Hojas_Libro_Balas WHERE Numero_Hoja = '" +
                                               a.hoja + "' AND Tren_Desmotado = '" + a.tren + "'")));
                EXPECT_FALSE(vexa::BorrarHojaLibroBalas(id, true)) << a.hoja;
                continue;
            }
            ASSERT_EQ(a.tipo, T::BorrarHojasLibros);
            // Each book named, its sheets of that day or later, the last first.
            for (const auto& libro : a.libros)
                for (const std::string& id : Columna(
                         "SELECT Id FROM Libro_Productos_Desmotacion WHERE Fecha >= " + vexa::SqlDia(a.dia) +
                         " AND Tipo_Producto = '" + libro.substr(libro.rfind(' ') + 1, 1) +
                         "' ORDER BY Fecha DESC"))
                    EXPECT_EQ(vexa::BorrarHojaLibro(vb::CDbl(vb::Variant(id))), 0) << libro;
        }
        EXPECT_FALSE(vexa::ComprobarBorradoHojaLibroBalas(primera, true));
        EXPECT_FALSE(vexa::BorrarHojaLibroBalas(primera, true));
        EXPECT_EQ(Contar("SELECT Id FROM Hojas_Libro_Balas"), 0);
    }
}

// A sheet whose bales moved since it was made (sold, taken back, put in a lot) is kept whole, and the
// refusal says which bale and where it went; once the movement is undone the sheet goes as usual.
TEST_F(LibroBalasTest, NoSeBorraUnaHojaCuyasBalasSeMovieron) {
    struct Caso {
        const char* nombre;
        std::function<void()> mover;  // after the sheet
        std::string rechazo;          // empty: the sheet is deleted
        std::vector<std::string> stock;
    };
    const auto salida = [this](const std::string& op, long kilos, std::vector<std::string> balas) {
        const double id = 40000000000.0 + ++asientos_;
        Sql("INSERT INTO Productos_Desmotacion (Id, Numero_Albaran, Fecha_Asiento, Entrada_Salida, "
            "Tipo_Producto, Concepto, Produccion, Cantidad, Cantidad_Origen, Origen_Produccion, "
            "Numero_Balas, "
            "Id_Libro_Balas, Id_Libro_Productos, Id_Tercero) VALUES (?, ?, '2023-10-15 00:00:00', ?, 'F', "
            "'VENTA', 'P', ?, ?, '01', 0, 0, 0, 0)",
            {id, "V-" + std::to_string(asientos_), op, vb::Variant(kilos), vb::Variant(kilos)});
        for (const auto& b : balas) vexa::AnadirLineaBala(id, b, "P");
        return id;
    };
    const std::vector<Caso> casos = {
        {"dos balas vendidas",
         [&] {
             salida("S", 300, {"01100002", "01100001"});
         },
         "La Bala 01100001 de esta hoja se movió después en la SALIDA del 15/10/2023 (albarán V-1). No se "
         "procederá con la eliminación del Libro de Balas.",
         {"01100001|Verdadero|100|100", "01100002|Verdadero|200|200", "01100003|Falso|300|0"}},
        {"vendida y devuelta",
         [&] {
             salida("S", 300, {"01100003"});
             salida("N", -300, {"01100003"});
         },
         "La Bala 01100003 de esta hoja se movió después en la SALIDA del 15/10/2023 (albarán V-2). No se "
         "procederá con la eliminación del Libro de Balas.",
         {"01100001|Falso|100|0", "01100002|Falso|200|0", "01100003|Falso|300|0"}},
        {"en un lote",
         [&] {
             Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, "
                 "Numero_Balas) VALUES (41000000001, '1', '007', '0', '2023-10-15 00:00:00', 200, 1)");
             Sql("UPDATE Balas SET Id_Lote = 41000000001 WHERE Numero_Bala = '00002'");
         },
         "La Bala 01100002 de esta hoja está en el Lote 011007. No se procederá con la eliminación del Libro "
         "de "
         "Balas.",
         {"01100001|Falso|100|0", "01100002|Falso|200|0", "01100003|Falso|300|0"}},
        {"venta deshecha antes",
         [&] {
             vexa::BorrarAsiento(salida("S", 300, {"01100001", "01100002"}));
         },
         "",
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (auto t : {"Balas", "Lotes", "Hojas_Libro_Balas", "Productos_Desmotacion", "Contabilidad_Balas",
                       "Stock_Balas", "Contabilidad_Algodon"})
            Sql(std::string("DELETE FROM ") + t);
        Bala("1", 1, "14/10/2023", 100);
        Bala("1", 2, "14/10/2023", 200);
        Bala("1", 3, "14/10/2023", 300);
        const auto sinHoja = Foto();
        double id = 0;
        ASSERT_EQ(Crear(true, "1", "14/10/2023", &id), -1);
        c.mover();
        const auto antes = Foto();
        const auto r = vexa::BorrarHojaLibroBalas(id, true);
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        if (c.rechazo.empty()) {
            EXPECT_FALSE(r);
            // Nothing of the sheet stays, and the exit entry went before it.
            EXPECT_EQ(Filas("SELECT Id FROM Productos_Desmotacion"), std::vector<std::string>{});
            EXPECT_EQ(Foto(), sinHoja);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensaje, 0);
        EXPECT_EQ(r->texto, c.rechazo);
        EXPECT_EQ(Foto(), antes);
        // Every bale of the sheet keeps one stock row, in or out as its entries say.
        EXPECT_EQ(Filas("SELECT Numero_Bala, Salida, Peso_Entrada, Peso_Salida FROM Stock_Balas ORDER BY "
                        "Numero_Bala"),
                  c.stock);
    }
}

TEST_F(LibroBalasTest, NoSeBorraUnaHojaConAsientosYaRecogidosEnElLibroDeProductos) {
    Bala("1", 1, "14/10/2023", 100);
    double id = 0;
    ASSERT_EQ(Crear(true, "1", "14/10/2023", &id), -1);
    // The seeds entry has gone into a seeds products-book sheet.
    Sql("UPDATE Productos_Desmotacion SET Id_Libro_Productos = 77 WHERE Tipo_Producto = 'S'");
    const auto antes = Foto();
    const auto r = vexa::ComprobarBorradoHojaLibroBalas(id, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensaje, 412);
    EXPECT_EQ(Foto(), antes);
}

TEST_F(LibroBalasTest, UnFalloDentroDeLaTransaccionLaDeshaceEntera) {
    Bala("1", 1, "14/10/2023", 100);
    const auto antes = Foto();
    // A yield of 0 cannot be computed: the sheet, its bales and its entries are all rolled back.
    vexa::ColConfiguracion.Asignar("Rendimiento_Teorico_Desmotacion", vb::Variant(0.0));
    vexa::HojaNueva h{true, "14/10/2023", "1", "12345678Z"};
    vexa::PlanHoja plan;
    ASSERT_FALSE(vexa::ComprobarHojaLibroBalas(h, plan));
    EXPECT_THROW(vexa::GrabarHojaLibroBalas(h), vb::ErrorVB);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    EXPECT_EQ(Foto(), antes);
}

// A hundred bales typed after their day's sheet was made: the refusal names them once, by runs of their
// numbers, with one reason and its way, in a few lines, the way first (the box shows it before any list
// of bales); followed, the way's acts let the sheet be made with every bale of the day.
TEST_F(LibroBalasTest, LasBalasTardiasSeNombranUnaVezPorTramosConSuCamino) {
    for (int n = 1; n <= 3; ++n) Bala("2", n, "14/10/2023", 200);
    double id = 0;
    ASSERT_EQ(Crear(true, "2", "14/10/2023", &id), -1);
    for (int n = 4; n <= 103; ++n) Bala("2", n, "14/10/2023", 200);
    vexa::HojaNueva h{true, "14/10/2023", "2", "12345678Z"};
    vexa::PlanHoja plan;
    const auto r = vexa::ComprobarHojaLibroBalas(h, plan);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensaje, 411);
    const std::string& t = r->texto;
    EXPECT_NE(t.find("\n  tren 2, balas 00004 a 00103, del 14/10/2023\n"), std::string::npos) << t;
    EXPECT_EQ(t.find("La bala 012"), std::string::npos) << t;
    const std::string balas = "Las balas 01200004 a 01200103: ";
    ASSERT_NE(t.find(balas), std::string::npos) << t;
    EXPECT_EQ(t.find(balas, t.find(balas) + 1), std::string::npos) << t;
    EXPECT_LE(std::count(t.begin(), t.end(), '\n'), 5) << t;
    // Its way, said after its one reason, on the text's first line, before the sheet's own words.
    ASSERT_EQ(r->salidas.size(), 1u);
    const std::string camino = vexadat::TextoSalida(r->salidas[0]);
    ASSERT_FALSE(camino.empty());
    EXPECT_EQ(t.find(balas), 0u) << t;
    EXPECT_EQ(t.find(camino), t.find('\n') - camino.size()) << t;
    EXPECT_LT(t.find(camino), t.find("La hoja 0001 del Libro de Balas ya recoge")) << t;
    // Followed: the day's sheet deleted and made again, now with every bale of the day.
    for (const auto& a : r->salidas[0].actos) {
        if (a.tipo == vexadat::ActoSalida::Tipo::BorrarHoja) {
            EXPECT_FALSE(vexa::BorrarHojaLibroBalas(id, true));
        } else {
            ASSERT_EQ(a.tipo, vexadat::ActoSalida::Tipo::CrearHoja);
            ASSERT_EQ(Crear(true, a.tren, vb::Format(vb::Variant(a.dia), "dd/mm/yyyy")), -1);
        }
    }
    EXPECT_EQ(Filas("SELECT Numero_Balas_Hoja FROM Hojas_Libro_Balas"), std::vector<std::string>{"103"});
}

// A sheet refused for bales of other days on no sheet before its own: every such bale is named with the
// others of its reason, by runs of numbers of one day, and the way said once for them all; followed,
// the way's acts let the sheet be made. However many the bales, the words stay a few short lines.
TEST_F(LibroBalasTest, LasBalasSinHojaAnterioresSeAgrupanPorMotivoYTramos) {
    using T = vexadat::ActoSalida::Tipo;
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;   // stand 2; the sheet of 13/10/2023 is then asked for
        std::vector<std::string> lineas;  // the start of each line of the refusal, in order
        std::size_t maximo;               // the refusal's length at most
        bool seguir;                      // whether to follow the way and make the sheet
    };
    const auto balas = [this](int desde, int hasta, const std::string& fecha) {
        ado::Transaccion t(*vexa::ConexionBD);
        for (int n = desde; n <= hasta; ++n) Bala("2", n, fecha, 200);
        t.Confirmar();
    };
    const std::string rehacer =
        "la hoja 0001 del Libro de Balas ya recoge las balas del tren 2 del 12/10/2023, y una hoja no "
        "cambia; su número sigue a la última bala de la hoja 0001, la última del tren 2. Borre en el Libro "
        "de "
        "Balas la hoja 0001 del tren 2 y vuelva a crearla.";
    const std::vector<Caso> casos = {
        {"pocas balas de un día sin hoja",
         [&] {
             balas(1, 3, "12/10/2023");
             balas(4, 4, "13/10/2023");
         },
         {"Las balas 01200001 a 01200003 del 12/10/2023 no están en ninguna hoja: cree antes en el Libro "
          "de "
          "Balas la hoja del tren 2 del 12/10/2023."},
         400,
         true},
        {"cuatrocientas balas tras la hoja de su día",
         [&] {
             balas(1, 3, "12/10/2023");
             ASSERT_EQ(Crear(true, "2", "12/10/2023"), -1);
             balas(4, 403, "12/10/2023");
             balas(404, 404, "13/10/2023");
         },
         {"Las balas 01200004 a 01200403 del 12/10/2023 no están en ninguna hoja: " + rehacer},
         600,
         true},
        {"balas de varios motivos",
         [&] {
             balas(1, 3, "11/10/2023");
             ASSERT_EQ(Crear(true, "2", "11/10/2023"), -1);
             balas(4, 5, "11/10/2023");
             balas(6, 8, "12/10/2023");
             balas(9, 9, "13/10/2023");
         },
         {"Las balas 01200004 a 01200005 del 11/10/2023 no están en ninguna hoja: la hoja 0001 del Libro "
          "de "
          "Balas ya recoge las balas del tren 2 del 11/10/2023",
          "Las balas 01200006 a 01200008 del 12/10/2023 no están en ninguna hoja: cree antes en el Libro "
          "de "
          "Balas la hoja del tren 2 del 12/10/2023."},
         1000,
         true},
        // Eleven earlier days without their sheet: ten named each with its sheet, the last with the rest.
        {"balas de más motivos que los que se nombran",
         [&] {
             for (int d = 2; d <= 12; ++d) balas(d - 1, d - 1, vb::Format(vb::Variant(d), "00") + "/10/2023");
             balas(12, 12, "13/10/2023");
         },
         {"La bala 01200001 del 02/10/2023 no está en ninguna hoja: cree antes en el Libro de Balas la hoja "
          "del tren 2 del 02/10/2023.",
          "La bala 01200002 del 03/10/2023", "La bala 01200003 del 04/10/2023",
          "La bala 01200004 del 05/10/2023", "La bala 01200005 del 06/10/2023",
          "La bala 01200006 del 07/10/2023", "La bala 01200007 del 08/10/2023",
          "La bala 01200008 del 09/10/2023", "La bala 01200009 del 10/10/2023",
          "La bala 01200010 del 11/10/2023",
          "Otra bala no está en ninguna hoja, por otro motivo. Para ella: haga la hoja del Libro de Balas "
          "del "
          "tren 2 del 12/10/2023."},
         2000,
         true},
        {"veinte mil balas tras la hoja de su día, en muchos tramos",
         [&] {
             balas(1, 3, "12/10/2023");
             ASSERT_EQ(Crear(true, "2", "12/10/2023"), -1);
             balas(4, 20003, "12/10/2023");
             balas(20004, 20004, "13/10/2023");
             // One bale in a hundred is of the day before, lying among the others.
             Sql("UPDATE Balas SET Fecha_Creacion = '2023-10-11 00:00:00' WHERE Tren_Desmotado = '2' AND "
                 "Numero_Bala > '00003' AND Numero_Bala < '20004' AND substr(Numero_Bala, 4, 2) = '50'");
         },
         {"Las balas 01200004 a 01200049 del 12/10/2023 no están en ninguna hoja: ",
          "Las balas 01200050, 01200150, 01200250, 01200350, 01200450, 01200550, 01200650, 01200750, "
          "01200850, "
          "01200950 del 11/10/2023 y otras 190 no están en ninguna hoja: ",
          "Las balas 01200051 a 01200149, 01200151 a 01200249, ",
          "Las balas 01219951 a 01220003 del 12/10/2023 no están en ninguna hoja: "},
         2000,
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Balas");
        Sql("DELETE FROM Hojas_Libro_Balas");
        Sql("DELETE FROM Productos_Desmotacion");
        Sql("DELETE FROM Contabilidad_Balas");
        Sql("DELETE FROM Stock_Balas");
        Sql("DELETE FROM Contabilidad_Algodon");
        c.preparar();
        vexa::HojaNueva h{true, "13/10/2023", "2", "12345678Z"};
        vexa::PlanHoja plan;
        const auto r = vexa::ComprobarHojaLibroBalas(h, plan);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensaje, 217);
        const std::string& t = r->texto;
        EXPECT_LE(t.size(), c.maximo) << t;
        EXPECT_EQ(t.find("Y otras"), std::string::npos) << t;
        // One line a reason, in the order given.
        std::vector<std::string> lineas;
        for (std::size_t desde = 0; desde <= t.size();) {
            const std::size_t hasta = std::min(t.find('\n', desde), t.size());
            lineas.push_back(t.substr(desde, hasta - desde));
            desde = hasta + 1;
        }
        ASSERT_EQ(lineas.size(), c.lineas.size()) << t;
        for (std::size_t i = 0; i < lineas.size(); ++i)
            EXPECT_EQ(lineas[i].substr(0, c.lineas[i].size()), c.lineas[i]) << t;
        // The ways take every bale on no sheet: each date changed, or each sheet made, names them all.
        std::vector<vexadat::ActoSalida> actos;
        for (const auto& salida : r->salidas)
            actos.insert(actos.end(), salida.actos.begin(), salida.actos.end());
        // Each bale before the day is in its way: its date changed, or a sheet of its day made.
        std::set<std::string> hechas, cambiadas;
        for (const auto& a : actos) {
            if (a.tipo == T::CrearHoja)
                hechas.insert(a.tren + "|" + vb::Format(vb::Variant(a.dia), "dd/mm/yyyy"));
            if (a.tipo == T::CambiarFecha) cambiadas.insert(a.bala);
        }
        for (const auto& fila : Filas("SELECT Numero_Bala, Tren_Desmotado || '|' || Format(Fecha_Creacion, "
                                      "'dd/mm/yyyy') FROM Balas WHERE Id_Hoja_Libro_Balas = 0 OR "
                                      "Id_Hoja_Libro_Balas IS NULL"))
            if (const auto p = fila.find('|'); fila.substr(p + 1) != "2|13/10/2023")
                EXPECT_TRUE(cambiadas.count(fila.substr(0, p)) || hechas.count(fila.substr(p + 1))) << fila;
        if (!c.seguir) continue;
        for (const auto& a : actos) {
            if (a.tipo == T::BorrarHoja) {
                EXPECT_FALSE(vexa::BorrarHojaLibroBalas(
                    std::stod(Valor("SELECT Id FROM Hojas_Libro_Balas WHERE Numero_Hoja = '" + a.hoja + "'")),
                    true));
            } else {
                ASSERT_EQ(a.tipo, T::CrearHoja);
                ASSERT_EQ(Crear(true, a.tren, vb::Format(vb::Variant(a.dia), "dd/mm/yyyy")), -1);
            }
        }
        ASSERT_EQ(Crear(true, "2", "13/10/2023"), -1);
        EXPECT_EQ(Contar("SELECT Id FROM Balas WHERE Id_Hoja_Libro_Balas = 0 OR Id_Hoja_Libro_Balas IS NULL"),
                  0);
    }
}

// The other books' later sheets that stand in a bale-book sheet's way are named in one order wherever
// the refusal comes from: making a sheet for a bale typed after its day's sheet, or deleting that sheet.
TEST_F(LibroBalasTest, LosOtrosLibrosSeBorranEnElMismoOrdenEnCadaRechazo) {
    using T = vexadat::ActoSalida::Tipo;
    Bala("1", 1, "14/10/2023", 100);
    double id = 0;
    ASSERT_EQ(Crear(true, "1", "14/10/2023", &id), -1);
    Bala("1", 2, "14/10/2023", 100);
    // The day's fibre, seeds and raw-cotton sheets made, the sheet's entries on them.
    Sql("INSERT INTO Libro_Productos_Desmotacion (Id, Numero_Hoja, Fecha, Tipo_Producto) VALUES "
        "(1, '0001', '2023-10-14 00:00:00', 'F'), (2, '0001', '2023-10-14 00:00:00', 'S')");
    Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Numero_Hoja, Fecha) VALUES (1, '0001', '2023-10-14 "
        "00:00:00')");
    Sql("UPDATE Productos_Desmotacion SET Id_Libro_Productos = 1");
    const std::vector<std::string> orden = {"Libro de Contabilidad de Algodón Bruto",
                                            "Libro de Productos de Desmotación de FIBRA",
                                            "Libro de Productos de Desmotación de SEMILLAS"};
    struct Caso {
        const char* nombre;
        std::function<std::optional<vexa::RechazoHoja>()> rechazo;
    };
    const std::vector<Caso> casos = {
        {"hoja de la bala tardía",
         [] {
             vexa::HojaNueva h{true, "14/10/2023", "1", "12345678Z"};
             vexa::PlanHoja plan;
             return vexa::ComprobarHojaLibroBalas(h, plan);
         }},
        {"borrado de la hoja", [&] { return vexa::ComprobarBorradoHojaLibroBalas(id, true); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto r = c.rechazo();
        ASSERT_TRUE(r);
        std::vector<std::vector<std::string>> libros;
        for (const auto& s : r->salidas)
            for (const auto& a : s.actos)
                if (a.tipo == T::BorrarHojasLibros) libros.push_back(a.libros);
        ASSERT_FALSE(libros.empty()) << r->texto;
        for (const auto& l : libros) EXPECT_EQ(l, orden) << r->texto;
        EXPECT_NE(r->texto.find("o posterior del " + orden[0] + ", del " + orden[1] + " y del " + orden[2] +
                                ", por este orden"),
                  std::string::npos)
            << r->texto;
    }
}

TEST_F(LibroBalasTest, CantidadesRedondeanLasMitadesHaciaFuera) {
    EXPECT_EQ(vexa::CalcularAlgodonConsumido(100), 303);
    EXPECT_EQ(vexa::CalcularSemillas(303), 167);  // 166,65
    EXPECT_EQ(vexa::CalcularAceites(303), 30);    // 30,3
    EXPECT_EQ(vexa::CalcularAceites(305), 31);    // 30,5
}

TEST_F(LibroBalasTest, StockSeBuscaPorCodigoTipoYOrigen) {
    Sql("INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada) VALUES "
        "(1, '01100001', 0, 'G', 'P', 1), (2, '01100001', -1, 'F', 'P', 1), (3, '01100001', 0, 'F', 'P', 1), "
        "(4, '01100001', 0, 'F', 'C', 1)");
    EXPECT_EQ(vexa::IdStockBala("01100001", "F", "P"), 2);
    EXPECT_EQ(vexa::IdStockBala("01100001", "F", "P", vexa::SituacionStock::EnStock), 3);
    EXPECT_EQ(vexa::IdStockBala("01100001", "F", "C"), 4);
    EXPECT_EQ(vexa::IdStockBala("01100001", "F", "E"), 0);
}

}  // namespace
}  // namespace pruebas
