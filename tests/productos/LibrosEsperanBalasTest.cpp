// The raw-cotton book and every products book wait for the bale book: a sheet of a day is refused
// while bales of that day or earlier, of a stand whose bale-book sheets post to that book, are on no
// bale-book sheet, naming them, the bale-book sheet to make first and then the book's sheets. Followed
// to the end: that sheet made, the book's sheet is then stored.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "PruebaProductos.h"
#include "produccion/basLibroBalas.h"
#include "productos/frmLibroProductosDesmotacion.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "shell/basTraductores.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"

namespace {

class LibrosEsperanBalas : public pruebas::PruebaProductos {
protected:
    void SetUp() override {
        PruebaProductos::SetUp();
        Tercero({.cifNif = "12345678Z", .primer = "GARCÍA", .nombre = "ANA", .personal = true});
    }
    // The by-products the gin's own stands post: seeds, and the others when switched on.
    void Subproductos(bool encendidos) {
        const std::string si = encendidos ? "-1" : "0";
        Sql("UPDATE Configuracion_VEXA_Desmotadora SET Porcentaje_Semillas = 55, Aceites_Automatico = " + si +
            ", Porcentaje_Aceites = 10, Borras_Automatico = " + si +
            ", Porcentaje_Borras = 4, Linters_Automatico = " + si +
            ", Porcentaje_Linters = 2, Fibrilla_Automatico = " + si + ", Porcentaje_Fibrilla = 1");
        ASSERT_TRUE(vexa::LeerConfiguracionVEXADesmotadora());
    }
    // A bale as the bale editor leaves it; `hoja` 0 is on no bale-book sheet.
    void Bala(const std::string& tren, int numero, vb::Fecha fecha, double hoja = 0) {
        Sql("INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, "
            "Turno_Desmotacion, "
            "Peso_Neto, Peso_Bruto, Peso_Arpillera, Id_Lote, Id_Higrometro, Id_Hoja_Libro_Balas, Humedad) "
            "VALUES (?, ?, ?, ?, ?, '1', 200, 202, 2, 0, 0, ?, 8)",
            std::vector<vb::Variant>{
                vb::Variant(31000000000.0 + ++balas_), vb::Variant(tren),
                vb::Variant(vb::Format(vb::Variant(numero), "00000")),
                vb::Variant(std::string(tren == "8"                                 ? "2"
                                        : tren == "6" || tren == "7" || tren == "9" ? "1"
                                                                                    : "0")),
                vb::Variant(fecha), vb::Variant(hoja)});
    }
    void MovimientoAlgodon(vb::Fecha fecha) {
        Sql("INSERT INTO Contabilidad_Algodon (Id, Fecha_Asiento, Entrada_Salida, Concepto, Cantidad, "
            "Id_Libro_Contabilidad, Id_Relacion_Entrada) VALUES (?, ?, 'E', 'ASIENTO', 1000, 0, 0)",
            {vb::Variant(24000000000.0 + ++balas_), vb::Variant(fecha)});
    }
    // The sheet of that book ("" raw cotton, else the product) added through its window as the user
    // does.
    void AñadirHoja(const std::string& libro, vb::Fecha fecha) {
        const std::string dia = vb::Format(vb::Variant(fecha), "dd/mm/yyyy");
        if (libro.empty()) {
            vexa::frmLibroContabilidadAlgodon f;
            f.Load();
            f.AccionAñadir();
            T(f.txtFechaCreacion, dia);
            T(f.txtCifNif, "12345678Z");
            f.cmdAñadir_Click();
            return;
        }
        vexa::frmLibroProductosDesmotacion v;
        v.Load();
        v.Lista().Pulsar("Añadir");
        T(v.txtFechaCreacion, dia);
        const int i =
            v.cboTipoProducto->findText(QString::fromStdString(vexa::DescripcionTipoProducto(libro)));
        ASSERT_GE(i, 0);
        v.cboTipoProducto->setCurrentIndex(i);
        emit v.cboTipoProducto->activated(i);
        T(v.txtCifNif, "12345678Z");
        v.cmdAnadir->click();
    }
    long Hojas(const std::string& libro) {
        return libro.empty() ? Contar("SELECT Id FROM Libro_Contabilidad_Algodon")
                             : Contar("SELECT Id FROM Libro_Productos_Desmotacion WHERE Tipo_Producto = '" +
                                      libro + "'");
    }
    long balas_ = 0;
};

TEST_F(LibrosEsperanBalas, LaHojaDelLibroEsperaALasBalasSueltasDeSuDiaOAnteriores) {
    Subproductos(true);
    struct Libro {
        std::string libro, tren;  // a stand whose bale-book sheets post to that book
        std::string queNo;
    };
    const std::string productos = "No se creará la hoja del Libro de Productos de Desmotación.";
    const Libro libros[] = {
        {"", "2", "No se creará la hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar."},
        {"F", "3", productos},
        {"G", "6", productos},
        {"G", "1", productos},  // the fibrilla of an own fibre stand
        {"S", "2", productos},
        {"A", "3", productos},
        {"B", "1", productos},
        {"L", "2", productos},
    };
    struct Caso {
        const char* nombre;
        int dia;      // of the bale; the sheet is of the 10th
        bool restos;  // on the sample remains' stand
        double hoja;  // bale-book sheet holding it
        bool rechaza;
    };
    const Caso casos[] = {
        {"suelta del día", 10, false, 0, true},       {"suelta de un día anterior", 8, false, 0, true},
        {"en el tren de restos", 10, true, 0, false}, {"de un día posterior", 11, false, 0, false},
        {"ya en una hoja", 10, false, 77, false},
    };
    for (const auto& l : libros)
        for (const auto& c : casos) {
            SCOPED_TRACE(l.libro + std::string(": ") + c.nombre);
            Sql("DELETE FROM Balas");
            Sql("DELETE FROM Libro_Contabilidad_Algodon");
            Sql("DELETE FROM Libro_Productos_Desmotacion");
            Sql("UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad = 0");
            Sql("UPDATE Productos_Desmotacion SET Id_Libro_Productos = 0");
            if (l.libro.empty()) {
                Sql("DELETE FROM Contabilidad_Algodon");
                MovimientoAlgodon(Dia(10));
            } else {
                Sql("DELETE FROM Productos_Desmotacion");
                Asiento(l.libro, "E", 500, Dia(10));
            }
            Bala(c.restos ? "8" : l.tren, 1, Dia(c.dia), c.hoja);
            ui->OlvidarInteracciones();
            AñadirHoja(l.libro, Dia(10));
            const auto m = ui->Mensajes();
            if (!c.rechaza) {
                EXPECT_TRUE(m.empty()) << (m.empty() ? "" : m.front().texto);
                EXPECT_EQ(Hojas(l.libro), 1);
                continue;
            }
            EXPECT_EQ(Hojas(l.libro), 0);
            ASSERT_EQ(m.size(), 1u);
            const std::string dia = vb::Format(vb::Variant(Dia(c.dia)), "dd/mm/yyyy");
            // The book's sheets follow the bale-book sheet: that of the bale's day, then the 10th's.
            const std::string hoja = l.libro.empty()
                                         ? "haga la hoja del Libro de Contabilidad de Algodón Bruto"
                                         : "haga la hoja del Libro de Productos de Desmotación de " +
                                               vexa::DescripcionTipoProducto(l.libro);
            const std::string camino =
                "Antes, por este orden, haga la hoja del Libro de Balas del tren " + l.tren + " del " + dia +
                (c.dia == 10 ? "" : ", " + hoja + " del " + dia) + " y " + hoja + " del 10/11/2023.";
            EXPECT_EQ(m.front().texto,
                      "Hay balas de esa fecha o anteriores que no están en ninguna hoja del Libro de Balas:\n"
                      "  tren " +
                          l.tren + ", bala 00001, del " + dia + "\n" + l.queNo + "\n" + camino);
            EXPECT_EQ(m.front().estilo & 0x30, ventanas::vbExclamation);
        }
}

// Each book waits only for the stands whose bale-book sheets post to it, as the configuration says
// which by-products they post: a fibre stand's bales do not hold the G book, unless its sheets post
// the fibrilla there, nor a G stand's the F book; a stand of another origin posts no by-product; only
// the gin's own fibre stands post raw cotton ("": the raw-cotton book).
TEST_F(LibrosEsperanBalas, CadaLibroEsperaALosTrenesQueLeAsientan) {
    struct Caso {
        std::string libro, tren;
        bool subproductos;  // every by-product switched on
        bool rechaza;
    };
    const Caso casos[] = {
        {"F", "6", true, false},  {"F", "4", false, true}, {"G", "2", false, false}, {"G", "2", true, true},
        {"G", "9", false, true},  {"S", "4", true, false}, {"S", "6", true, false},  {"S", "3", false, true},
        {"A", "1", false, false}, {"A", "1", true, true},  {"B", "5", true, false},  {"L", "7", true, false},
        {"L", "2", true, true},   {"S", "8", true, false}, {"", "1", false, true},   {"", "3", true, true},
        {"", "4", true, false},   {"", "5", false, false}, {"", "6", true, false},   {"", "7", false, false},
        {"", "9", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.libro + " y tren " + c.tren + (c.subproductos ? ", subproductos" : ""));
        Sql("DELETE FROM Balas");
        Sql("DELETE FROM Libro_Productos_Desmotacion");
        Sql("DELETE FROM Productos_Desmotacion");
        Sql("DELETE FROM Libro_Contabilidad_Algodon");
        Sql("DELETE FROM Contabilidad_Algodon");
        Subproductos(c.subproductos);
        if (c.libro.empty())
            MovimientoAlgodon(Dia(10));
        else
            Asiento(c.libro, "E", 500, Dia(10));
        Bala(c.tren, 1, Dia(9));
        ui->OlvidarInteracciones();
        AñadirHoja(c.libro, Dia(10));
        EXPECT_EQ(Hojas(c.libro), c.rechaza ? 0 : 1);
        EXPECT_EQ(ui->Mensajes().size(), c.rechaza ? 1u : 0u);
    }
}

// The way the refusal gives, followed: the bale-book sheet of that stand and day, then the G sheet.
TEST_F(LibrosEsperanBalas, HechaLaHojaDelLibroDeBalasLaHojaDeProductosSeGuarda) {
    Bala("6", 1, Dia(10));
    Bala("6", 2, Dia(10));
    AñadirHoja("G", Dia(10));
    ASSERT_EQ(Mensajes().size(), 1u);
    EXPECT_EQ(Hojas("G"), 0);

    vexa::HojaNueva h{false, "10/11/2023", "6", "12345678Z"};
    vexa::PlanHoja plan;
    const auto rechazo = vexa::ComprobarHojaLibroBalas(h, plan);
    ASSERT_FALSE(rechazo) << rechazo->mensaje << " " << rechazo->texto;
    vexa::GrabarHojaLibroBalas(h);
    EXPECT_EQ(Contar("SELECT Id FROM Balas WHERE Id_Hoja_Libro_Balas = 0"), 0);

    AñadirHoja("G", Dia(10));
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(
        Valor("SELECT Total_Hoja_Entradas & '/' & Total_Balas_Entradas FROM Libro_Productos_Desmotacion "
              "WHERE Tipo_Producto = 'G'"),
        "400/2");
}

}  // namespace
