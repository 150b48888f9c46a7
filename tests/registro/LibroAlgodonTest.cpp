// The raw-cotton book window and the movements window on a gin database: three sheets in a row carry
// their entries and exits forward and book every movement of their date; a sheet number out of
// sequence is refused; the last sheet is deleted and its movements unbooked; a movement opened for
// modification is saved; a failed query is reported as a failure, not as a book sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest/QtTest>
#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

#include "PruebaRegistro.h"
#include "registro/basLibroContabilidadAlgodon.h"
#include "registro/frmContabilidadAlgodon.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "shell/Globales.h"
#include "ventanas/Rejilla.h"

namespace {

using namespace vexa;

class Libro : public pruebas::PruebaRegistro {
protected:
    void SetUp() override {
        PruebaRegistro::SetUp();
        f = std::make_unique<frmLibroContabilidadAlgodon>();
        f->Load();
    }
    void TearDown() override {
        f.reset();
        PruebaRegistro::TearDown();
    }
    // The add frame filled with a date and the signer, then "Añadir".
    void Añadir(vb::Fecha fecha, const std::string& numero = {}) {
        f->AccionAñadir();
        if (!numero.empty()) T(f->txtNumeroHoja, numero);
        T(f->txtFechaCreacion, TextoFecha(fecha));
        T(f->txtCifNif, "12345678Z");
        f->cmdAñadir_Click();
    }
    std::vector<std::string> Hojas() {
        return Columna(
            "SELECT Numero_Hoja & ' ' & Acumulado_Anterior_Entradas & '/' & Acumulado_Anterior_Salidas & ' ' "
            "& "
            "Existencias & ' ' & Total_Hoja_Entradas & '/' & Total_Hoja_Salidas FROM "
            "Libro_Contabilidad_Algodon ORDER "
            "BY Numero_Hoja");
    }
    std::unique_ptr<frmLibroContabilidadAlgodon> f;
};

TEST_F(Libro, TresHojasArrastranLosAcumuladosYAsientanCadaMovimientoDeSuFecha) {
    Movimiento(Dia(10), "E", 1000);
    Movimiento(Dia(10), "S", 300);
    Movimiento(Dia(11), "E", 500);
    Movimiento(Dia(11), "E", 250);
    Movimiento(Dia(12), "S", 200);  // a day with exits only
    Movimiento(Dia(14), "E", 90);   // later and unbooked: blocks nothing
    for (int d : {10, 11, 12}) Añadir(Dia(d));
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Hojas(), (std::vector<std::string>{"0001 0/0 0 1000/300", "0002 1000/300 700 750/0",
                                                 "0003 1750/300 1450 0/200"}));
    // Every movement of a sheet's date carries the sheet; the later one none.
    EXPECT_EQ(
        Columna("SELECT Numero_Hoja FROM Contabilidad_Algodon LEFT JOIN Libro_Contabilidad_Algodon ON "
                "Libro_Contabilidad_Algodon.Id = Id_Libro_Contabilidad ORDER BY Fecha_Asiento, Cantidad"),
        (std::vector<std::string>{"0001", "0001", "0002", "0002", "0003", "<Null>"}));
    // The grid's stock is the closing stock.
    EXPECT_EQ(Celdas(*f->grdLibroContabilidadAlgodon, "Existencias"),
              (std::vector<std::string>{"700", "1.450", "1.250"}));
    EXPECT_TRUE(f->fraDatosHojaLibro->isHidden());
}

TEST_F(Libro, LasNegativasDelAlta) {
    Movimiento(Dia(10), "E", 1000);
    Movimiento(Dia(12), "E", 100);
    Añadir(Dia(10), "0002");  // number out of sequence
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"El número de hoja debe ser el siguiente del libro: 0001."});
    Añadir(Dia(12));  // an older movement is unbooked
    EXPECT_EQ(Mensajes().front().rfind("Existen apuntes en el libro con fecha anterior", 0), 0u);
    Añadir(Dia(9));  // no movement on the date
    EXPECT_EQ(Mensajes().front().rfind("No se puede realizar una hoja del libro", 0), 0u);
    CerrarDia(Dia(17));  // the date + 7 is closed: its way undoes that close
    Añadir(Dia(10));
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"Siete días posteriores a la fecha de este asiento está cerrado.\r"
                                       "No se procesará la acción solicitada.\rAntes, deshaga en Cierre del "
                                       "Día el cierre del día 17/10/2023."});
    EXPECT_TRUE(Hojas().empty());
    EXPECT_FALSE(f->fraDatosHojaLibro->isHidden());
}

TEST_F(Libro, SoloSeBorraLaUltimaHojaYSusMovimientosQuedanSinAsentar) {
    Movimiento(Dia(10), "E", 1000);
    Movimiento(Dia(11), "S", 100);
    Añadir(Dia(10));
    Añadir(Dia(11));
    ui->OlvidarInteracciones();
    f->grdLibroContabilidadAlgodon->FilaActual(0);
    ui->ResponderMsgBox(ventanas::vbYes);
    f->AccionBorrar();
    // The way: the later sheet first.
    EXPECT_EQ(Mensajes().back(),
              "Sólo se puede borrar la última hoja del libro.\n\rAntes, borre del Libro de Contabilidad de "
              "Existencias de Algodón Sin Desmotar la hoja 0002.");
    // The last one, sent to the authority in a package no close of the gin holds, stays: only the
    // authority can take it back.
    Sql("UPDATE Libro_Contabilidad_Algodon SET Numero_Paquete_SSCC = 3 WHERE Numero_Hoja = '0002'");
    f->grdLibroContabilidadAlgodon->FilaActual(1);
    ui->ResponderMsgBox(ventanas::vbYes);
    f->AccionBorrar();
    EXPECT_EQ(
        Mensajes().back(),
        "La hoja 0002 del Libro de Contabilidad de Existencias de Algodón Sin Desmotar ya se envió a la "
        "Orvania en un paquete: no puede borrarse.\rSolo la Orvania puede anular una hoja que ya se le "
        "envió.");
    EXPECT_EQ(Hojas().size(), 2u);
    Sql("UPDATE Libro_Contabilidad_Algodon SET Numero_Paquete_SSCC = 0");
    f->grdLibroContabilidadAlgodon->FilaActual(1);
    ui->ResponderMsgBox(ventanas::vbYes);
    f->AccionBorrar();
    EXPECT_EQ(Hojas(), std::vector<std::string>{"0001 0/0 0 1000/0"});
    EXPECT_EQ(
        Columna("SELECT Id_Libro_Contabilidad FROM Contabilidad_Algodon WHERE Fecha_Asiento = #2023-10-11#"),
        std::vector<std::string>{"0"});
    EXPECT_EQ(SiguienteNumeroHoja(), "0002");
}

// A movement of a day the book has sheets of (that day's and a later one) names its way: those sheets
// deleted, the last first. Followed through the book window, the movement is stored as typed, and the
// sheets made again take it.
TEST_F(Libro, ElMovimientoDeUnDiaConHojaNombraSuCaminoYSeguidoSeGuarda) {
    Movimiento(Dia(10), "E", 1000);
    Movimiento(Dia(11), "S", 100);
    Añadir(Dia(10));
    Añadir(Dia(11));
    ui->OlvidarInteracciones();
    auto m = std::make_unique<frmContabilidadAlgodon>();
    m->Load();
    m->AccionAñadir();
    T(m->txtFechaAsiento, TextoFecha(Dia(10)));
    m->cboEntradaSalida->setCurrentIndex(0);
    T(m->txtConcepto, "AJUSTE");
    T(m->txtCantidad, "50");
    m->cmdAceptar_Click();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{
                  "Ya existe una Hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar "
                  "para esa fecha.\n\rPara guardarlo, por este orden, borre las hojas con fecha 10/10/2023 o "
                  "posterior del Libro de Contabilidad de Algodón Bruto, guarde el apunte con \"Aceptar\" y "
                  "vuelva a crear las de ese libro."});
    const vexadat::CaminoSalida camino = SalidaApunteAlgodonConHoja(Dia(10));
    ASSERT_EQ(camino.actos.size(), 3u);
    ASSERT_EQ(camino.actos[0].tipo, vexadat::ActoSalida::Tipo::BorrarHojasLibros);
    ASSERT_EQ(camino.actos[1].tipo, vexadat::ActoSalida::Tipo::GuardarApunte);
    ASSERT_EQ(camino.actos[2].tipo, vexadat::ActoSalida::Tipo::CrearHojasLibros);
    // The act: the book's sheets of that day or later deleted in its window, the last first.
    while (const long hojas =
               Contar("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Fecha >= #2023-10-10#")) {
        f->grdLibroContabilidadAlgodon->FilaActual(static_cast<int>(hojas) - 1);
        ui->ResponderMsgBox(ventanas::vbYes);
        f->AccionBorrar();
        ASSERT_EQ(Contar("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Fecha >= #2023-10-10#"), hojas - 1);
    }
    // The refused save, as typed, now stores the movement; the sheets made again take it.
    ui->OlvidarInteracciones();
    m->cmdAceptar_Click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon WHERE Cantidad = 50"), 1);
    Añadir(Dia(10));
    Añadir(Dia(11));
    EXPECT_EQ(
        Valor("SELECT L.Numero_Hoja FROM Contabilidad_Algodon A INNER JOIN Libro_Contabilidad_Algodon L ON "
              "L.Id = A.Id_Libro_Contabilidad WHERE A.Cantidad = 50"),
        "0001");
}

TEST_F(Libro, UnaHojaAnteriorALaUltimaDelLibroSeRechazaNombrandoSuFecha) {
    Movimiento(Dia(10), "E", 1000);
    Movimiento(Dia(12), "S", 100);
    Añadir(Dia(10));
    Añadir(Dia(12));
    // A movement of the 11th posted afterwards (as a register sheet did before it was refused).
    Movimiento(Dia(11), "E", 500);
    const auto antes = Hojas();
    Añadir(Dia(11));
    // Its way: the later sheet deleted, the day's made, the later one made again.
    EXPECT_EQ(
        Mensajes(),
        std::vector<std::string>{
            "La última hoja del Libro de Contabilidad de Existencias de "
            "Algodón Sin Desmotar es de fecha 12/10/2023. No puede "
            "añadirse una hoja de fecha anterior."
            " Antes, por este orden, borre las hojas con fecha 11/10/2023 o posterior del Libro de "
            "Contabilidad de Algodón Bruto, haga la hoja del Libro de Contabilidad de Algodón Bruto del "
            "11/10/2023 y haga la hoja del Libro de Contabilidad de Algodón Bruto del 12/10/2023."});
    EXPECT_EQ(Hojas(), antes);
    EXPECT_FALSE(f->fraDatosHojaLibro->isHidden());
}

TEST_F(Libro, OtroPuestoGuardaUnaHojaEntreLasComprobacionesYLaEscritura) {
    // The window has checked the 11th and proposed 0002; before it writes, another workstation on
    // the same file stores a sheet. The checks run again under the write lock.
    struct Caso {
        const char* nombre;
        int diaOtro;  // 0: nobody else writes
        std::string mensaje;
    };
    const std::vector<Caso> casos = {
        {"el otro guarda la hoja del mismo día", 11,
         "Ya existe una Hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar para esa "
         "fecha.\n\r"},
        {"el otro guarda una hoja de un día posterior", 12,
         "La última hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar es de fecha "
         "12/10/2023. No puede añadirse una hoja de fecha anterior."
         " Antes, por este orden, borre las hojas con fecha 11/10/2023 o posterior del Libro de "
         "Contabilidad de Algodón Bruto, haga la hoja del Libro de Contabilidad de Algodón Bruto del "
         "11/10/2023 y haga la hoja del Libro de Contabilidad de Algodón Bruto del 12/10/2023."},
        {"nadie escribe entre medias", 0, ""},
    };
    Movimiento(Dia(10), "E", 1000);
    Movimiento(Dia(11), "S", 300);
    Movimiento(Dia(12), "E", 200);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Libro_Contabilidad_Algodon");
        Sql("UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad = 0");
        Añadir(Dia(10));
        f->AccionAñadir();
        T(f->txtFechaCreacion, TextoFecha(Dia(11)));
        T(f->txtCifNif, "12345678Z");
        ASSERT_EQ(T(f->txtNumeroHoja), "0002");
        if (c.diaOtro != 0) {
            ado::Connection otroPuesto;
            otroPuesto.Open(base.Fichero().string());
            otroPuesto.BeginTrans();
            otroPuesto.Execute(
                "INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja, "
                "Acumulado_Anterior_Entradas, Acumulado_Anterior_Salidas, Existencias, "
                "Total_Hoja_Entradas, Total_Hoja_Salidas) VALUES (21000000009, ?, '0002', 1000, "
                "0, 1000, 0, 0)",
                {vb::Variant(Dia(c.diaOtro))});
            otroPuesto.Execute(
                "UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad = 21000000009 WHERE "
                "Fecha_Asiento = ?",
                {vb::Variant(Dia(c.diaOtro))});
            otroPuesto.CommitTrans();
            otroPuesto.Close();
        }
        const auto antes = Hojas();
        const std::string asientos = Valor(
            "SELECT Count(*) & '/' & Sum(Id_Libro_Contabilidad) FROM "
            "Contabilidad_Algodon");
        const bool guardada = f->GuardarHoja(Dia(11), firmante);
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
        if (c.mensaje.empty()) {
            EXPECT_TRUE(guardada);
            EXPECT_TRUE(Mensajes().empty());
            EXPECT_EQ(Hojas(), (std::vector<std::string>{"0001 0/0 0 1000/0", "0002 1000/0 1000 0/300"}));
            continue;
        }
        EXPECT_FALSE(guardada);
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        // Nothing of this window's sheet was written; one sheet per day.
        EXPECT_EQ(Hojas(), antes);
        EXPECT_EQ(Valor("SELECT Count(*) & '/' & Sum(Id_Libro_Contabilidad) FROM Contabilidad_Algodon"),
                  asientos);
        EXPECT_EQ(Contar("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Numero_Hoja = '0002'"), 1);
        EXPECT_FALSE(f->fraDatosHojaLibro->isHidden());
        CancelarEdicion(*f, [&] { f->cmdCancelar_Click(); });
    }
}

// Two workstations, each its own process and connection on the file, both past the window's checks
// for the same day, write at the same instant: one sheet is stored, the other is refused.
TEST_F(Libro, DosPuestosAñadenLaHojaDelDiaALaVezYQuedaUna) {
    Movimiento(Dia(10), "E", 1000);
    for (int ronda = 0; ronda < 3; ++ronda) {
        SCOPED_TRACE(ronda);
        Sql("DELETE FROM Libro_Contabilidad_Algodon");
        Sql("UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad = 0");
        f->AccionAñadir();
        T(f->txtFechaCreacion, TextoFecha(Dia(10)));
        T(f->txtCifNif, "12345678Z");
        int puerta[2];
        ASSERT_EQ(pipe(puerta), 0);
        std::vector<pid_t> puestos;
        for (int p = 0; p < 2; ++p) {
            const pid_t pid = fork();
            if (pid == 0) {
                close(puerta[1]);
                char c;
                while (read(puerta[0], &c, 1) > 0) {
                }
                int codigo = 3;
                try {
                    // A workstation of its own: the connection is never shared across processes.
                    (void)ConexionBD.release();
                    ConexionBD = std::make_unique<ado::Connection>();
                    ConexionBD->Open(base.Fichero().string());
                    CrearObjetosCompartidos(*ConexionBD, static_cast<std::uint8_t>(p + 1));
                    codigo = f->GuardarHoja(Dia(10), firmante) ? 0 : 1;
                } catch (...) {
                }
                _exit(codigo);
            }
            puestos.push_back(pid);
        }
        close(puerta[0]);
        close(puerta[1]);
        std::vector<int> codigos;
        for (pid_t pid : puestos) {
            int estado = 0;
            waitpid(pid, &estado, 0);
            codigos.push_back(WIFEXITED(estado) ? WEXITSTATUS(estado) : 128);
        }
        std::sort(codigos.begin(), codigos.end());
        EXPECT_EQ(codigos, (std::vector<int>{0, 1}));
        EXPECT_EQ(Hojas(), std::vector<std::string>{"0001 0/0 0 1000/0"});
        EXPECT_EQ(Valor("SELECT Count(*) FROM Contabilidad_Algodon INNER JOIN Libro_Contabilidad_Algodon ON "
                        "Libro_Contabilidad_Algodon.Id = Id_Libro_Contabilidad"),
                  "1");
        CancelarEdicion(*f, [&] { f->cmdCancelar_Click(); });
    }
}

class Movimientos : public pruebas::PruebaRegistro {
protected:
    void SetUp() override {
        PruebaRegistro::SetUp();
        f = std::make_unique<frmContabilidadAlgodon>();
        f->Load();
    }
    void TearDown() override {
        f.reset();
        PruebaRegistro::TearDown();
    }
    std::unique_ptr<frmContabilidadAlgodon> f;
};

TEST_F(Movimientos, SoloSeModificaOBorraUnAsientoManualYLaNegativaNombraLaHojaQueLoTiene) {
    // What a sheet posted or booked stays as the sheet says; a manual movement is edited. The refusal
    // names the book whose sheet has the movement.
    struct Caso {
        const char* nombre;
        const char* es;
        double libro, relacion;
        std::string negativa;  // empty: a manual movement, opened for modification
    };
    const std::string no = "No se puede modificar ni borrar un asiento ";
    const std::vector<Caso> casos = {
        {"entrada de una hoja del registro", "E", 0, 77777777777.0,
         no + "generado por una hoja del Libro de Registro (Relación de Entradas)."},
        {"salida de una hoja del libro de balas", "S", 0, 66666666666.0,
         no + "generado por una hoja del Libro de Balas."},
        {"asentado en una hoja del libro", "S", 21000000001.0, 0,
         no + "recogido en una Hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar."},
        {"manual", "S", 0, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Contabilidad_Algodon");
        const double id = Movimiento(Dia(15), c.es, 20400, c.libro, c.relacion);
        const std::string fila =
            "SELECT Entrada_Salida & '/' & Cantidad & '/' & Concepto & '/' & "
            "Id_Libro_Contabilidad & '/' & Id_Relacion_Entrada FROM Contabilidad_Algodon";
        const std::string antes = Valor(fila);
        f->CargarRejillaContabilidadAlgodon();
        f->grdContabilidadAlgodon->FilaActual(0);
        f->AccionModificar();
        EXPECT_EQ(f->fraContabilidadAlgodon->isHidden(), !c.negativa.empty());
        if (!c.negativa.empty()) {
            EXPECT_EQ(Mensajes(), std::vector<std::string>{c.negativa});
            ui->ResponderMsgBox(ventanas::vbYes);
            f->AccionBorrar();
            const auto m = Mensajes();
            ASSERT_EQ(m.size(), 2u);
            EXPECT_EQ(m[1], c.negativa);
            EXPECT_EQ(Valor(fila), antes);
            continue;
        }
        EXPECT_TRUE(Mensajes().empty());
        // Letters in the quantity are told, naming the field; nothing is stored.
        T(f->txtCantidad, "99a99");
        f->cmdAceptar_Click();
        EXPECT_EQ(Mensajes(),
                  std::vector<std::string>{"El campo «Cantidad» debe ser un número entero entre 0 y "
                                           "2.147.483.647."});
        EXPECT_EQ(Valor(fila), antes);
        EXPECT_FALSE(f->fraContabilidadAlgodon->isHidden());
        T(f->txtCantidad, "1200");
        T(f->txtConcepto, "corregido");
        f->cboEntradaSalida->setCurrentIndex(0);
        f->cmdAceptar_Click();
        EXPECT_TRUE(Mensajes().empty());
        EXPECT_EQ(Valor(fila + " WHERE Id = " + IdSql(id)), "E/1200/CORREGIDO/0/0");
        EXPECT_TRUE(f->fraContabilidadAlgodon->isHidden());
        EXPECT_EQ(Celdas(*f->grdContabilidadAlgodon, "Cantidad"), std::vector<std::string>{"1.200"});
    }
}

TEST_F(Movimientos, LoTecleadoSeLeeCampoACampo) {
    // A quantity or a date that does not read is told naming its box, which gets the focus back.
    struct Caso {
        const char* fecha;
        const char* cantidad;
        std::string mensaje;
        const char* entradaSalida = nullptr;  // typed in the box instead of choosing ENTRADA
    };
    const std::string entradaSalida = "Debe indicar si se trata de una ENTRADA o de una SALIDA";
    const std::vector<Caso> casos = {
        // The record's own check is never reached: what the box holds reads as ENTRADA or SALIDA.
        {"15/10/2023", "100", entradaSalida, ""},
        {"15/10/2023", "100", entradaSalida, "entrada"},
        {"15/10/2023", "doce", "El campo «Cantidad» debe ser un número entero entre 0 y 2.147.483.647."},
        {"15/10/2023", "-5", "El campo «Cantidad» debe ser un número entero entre 0 y 2.147.483.647."},
        {"15/10/2023", "3000000000",
         "El campo «Cantidad» debe ser un número entero entre 0 y 2.147.483.647."},
        {"32/10/2023", "100", "El campo «Fecha» debe ser una fecha válida (dd/mm/aaaa)."},
        {"ayer", "100", "El campo «Fecha» debe ser una fecha válida (dd/mm/aaaa)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + " " + c.cantidad);
        f->AccionAñadir();
        T(f->txtFechaAsiento, c.fecha);
        f->cboEntradaSalida->setCurrentIndex(0);
        if (c.entradaSalida) f->cboEntradaSalida->setEditText(QString::fromUtf8(c.entradaSalida));
        T(f->txtConcepto, "ajuste");
        T(f->txtCantidad, c.cantidad);
        f->cmdAceptar_Click();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        if (c.entradaSalida) EXPECT_EQ(f->focusWidget(), f->cboEntradaSalida);
        EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon"), 0);
        EXPECT_FALSE(f->fraContabilidadAlgodon->isHidden());
        CancelarEdicion(*f, [&] { f->cmdCancelar_Click(); });
    }
    // Comma or point as the decimal mark: the box is left with the whole kilos.
    f->AccionAñadir();
    T(f->txtFechaAsiento, "15/10/2023");
    f->cboEntradaSalida->setCurrentIndex(1);
    T(f->txtConcepto, "ajuste");
    T(f->txtCantidad, "1.250");
    f->cmdAceptar_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Valor("SELECT Entrada_Salida & '/' & Cantidad FROM Contabilidad_Algodon"), "S/1250");
}

// Kilos typed with decimals are made whole as the quantity box is left, here by the mouse click on
// "Aceptar" that takes the focus from it: the click saves the movement with those whole kilos.
TEST_F(Movimientos, LaCantidadConDecimalesSeRedondeaAlSalirDeSuCajaYSeGuarda) {
    f->show();
    QApplication::setActiveWindow(f.get());
    pruebas::Procesar();
    const struct {
        const char* tecleado;
        const char* entera;
    } casos[] = {{"150,6", "151"}, {"150,4", "150"}, {"1.250,7", "1251"}, {"0,3", "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Sql("DELETE FROM Contabilidad_Algodon");
        f->CargarRejillaContabilidadAlgodon();
        f->Lista().Pulsar("Añadir");
        ASSERT_FALSE(f->fraContabilidadAlgodon->isHidden());
        T(f->txtFechaAsiento, "15/10/2023");
        f->cboEntradaSalida->setCurrentIndex(0);
        T(f->txtConcepto, "ajuste");
        T(f->txtCantidad, c.tecleado);
        f->txtCantidad->setFocus();
        pruebas::Procesar();
        Mensajes();
        QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
        pruebas::Procesar();
        EXPECT_TRUE(Mensajes().empty());
        EXPECT_TRUE(f->fraContabilidadAlgodon->isHidden());
        EXPECT_EQ(Valor("SELECT Entrada_Salida & '/' & Cantidad FROM Contabilidad_Algodon"),
                  std::string("E/") + c.entera);
    }
}

// An empty quantity holds nobody up: leaving its box (to the next one, or for "Cancelar") says
// nothing; the save tells it, naming the field, and keeps the movement typed in the frame.
TEST_F(Movimientos, LaCantidadVaciaSeDiceAlGuardarNoAlSalirDeSuCaja) {
    const double id = Movimiento(Dia(15), "S", 20400);
    f->show();
    pruebas::Procesar();
    const auto salirDeLaCantidad = [this] {
        QFocusEvent fuera(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f->txtCantidad, &fuera);
        pruebas::Procesar();
    };
    for (const char* accion : {"Añadir", "Modificar"}) {
        SCOPED_TRACE(accion);
        f->CargarRejillaContabilidadAlgodon();
        f->grdContabilidadAlgodon->FilaActual(0);
        f->Lista().Pulsar(accion);
        ASSERT_FALSE(f->fraContabilidadAlgodon->isHidden());
        T(f->txtConcepto, "ajuste");
        f->cboEntradaSalida->setCurrentIndex(0);
        T(f->txtCantidad, "");
        Mensajes();
        salirDeLaCantidad();
        EXPECT_TRUE(Mensajes().empty());
        f->cmdAceptar->click();
        pruebas::Procesar();
        const auto m = Mensajes();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].rfind("Se esperaba un valor numérico.", 0), 0u) << m[0];
        EXPECT_NE(m[0].find("Cantidad."), std::string::npos) << m[0];
        EXPECT_FALSE(f->fraContabilidadAlgodon->isHidden());
        EXPECT_EQ(T(f->txtConcepto), "ajuste");
        // "Cancelar" asks only about what was typed, and drops it.
        ui->ResponderMsgBox(ventanas::vbYes);
        f->cmdCancelar->click();
        pruebas::Procesar();
        const auto c = Mensajes();
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c[0].rfind("¿Desea cancelar la operación", 0), 0u) << c[0];
        EXPECT_TRUE(f->fraContabilidadAlgodon->isHidden());
        EXPECT_EQ(
            Valor("SELECT Count(*) & '/' & Sum(Cantidad) FROM Contabilidad_Algodon WHERE Id = " + IdSql(id)),
            "1/20400");
        EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon"), 1);
    }
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
}

TEST_F(Movimientos, UnFalloDeLaConsultaDeHojasEsUnErrorNoUnaHojaExistente) {
    f->AccionAñadir();
    T(f->txtFechaAsiento, "15/10/2023");
    f->cboEntradaSalida->setCurrentIndex(0);
    T(f->txtConcepto, "ajuste");
    T(f->txtCantidad, "100");
    Sql("ALTER TABLE Libro_Contabilidad_Algodon RENAME TO Libro_Apartado");
    std::string procedimiento;
    EsperarError(&procedimiento);
    f->cmdAceptar_Click();
    EXPECT_EQ(procedimiento, "cmdAceptar_Click");
    EXPECT_TRUE(Mensajes().empty());  // no "a sheet exists" refusal
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon"), 0);
    EXPECT_FALSE(f->fraContabilidadAlgodon->isHidden());
    Sql("ALTER TABLE Libro_Apartado RENAME TO Libro_Contabilidad_Algodon");
    f->cmdAceptar_Click();
    EXPECT_EQ(Valor("SELECT Entrada_Salida & '/' & Cantidad & '/' & Concepto FROM Contabilidad_Algodon"),
              "E/100/AJUSTE");
}

TEST_F(Movimientos, ElAltaSeRechazaEnFechaDeHojaOConLaSemanaCerrada) {
    Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (21000000001, ?, '0001')",
        {vb::Variant(Dia(15))});
    f->AccionAñadir();
    T(f->txtFechaAsiento, "15/10/2023");
    f->cboEntradaSalida->setCurrentIndex(0);
    T(f->txtConcepto, "x");
    T(f->txtCantidad, "100");
    f->cmdAceptar_Click();
    EXPECT_EQ(Mensajes().front().rfind("Ya existe una Hoja del Libro", 0), 0u);
    CerrarDia(Dia(23));
    T(f->txtFechaAsiento, "16/10/2023");
    f->cmdAceptar_Click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{
                              "Siete días posteriores a la fecha de este asiento está cerrado.\r"
                              "No se procesará la acción solicitada.\rPara guardarlo, por este "
                              "orden, deshaga en Cierre del Día el cierre del día 23/10/2023, guarde "
                              "el apunte con \"Aceptar\" y cierre el día 23/10/2023 en Cierre del "
                              "Día."});
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon"), 0);
}

// A movement's day the books take no day of (before the campaign's season, after today) is told in the
// record class's words, naming the date's box, and nothing is stored; the same day inside the season
// is then stored. Opened for modification, a movement an older build stored on such a day keeps it
// through a change of its kilos, and is refused a move to another such day.
TEST_F(Movimientos, UnDiaQueLosLibrosNoTomanSeDiceEnLasPalabrasDelAsiento) {
    const auto palabras = [](const char* dia, bool antes) {
        return std::string("El asiento de algodón sin desmotar del ") + dia +
               (antes
                    ? " es anterior a la campaña 2023, que empieza el 01/09/2023: los libros de la campaña "
                      "no "
                      "recogen ese día. Corrija su fecha."
                    : " es de un día posterior a hoy, 20/10/2023: los libros no recogen un día que aún no ha "
                      "llegado. Corrija su fecha.");
    };
    const std::string fila = "SELECT Fecha_Asiento & '/' & Cantidad FROM Contabilidad_Algodon ORDER BY Id";
    f->AccionAñadir();
    f->cboEntradaSalida->setCurrentIndex(0);
    T(f->txtConcepto, "existencias iniciales");
    T(f->txtCantidad, "5000");
    for (const auto& [dia, antes] : {std::pair{"15/08/2023", true}, std::pair{"21/10/2023", false}}) {
        SCOPED_TRACE(dia);
        T(f->txtFechaAsiento, dia);
        f->cmdAceptar_Click();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{palabras(dia, antes)});
        EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon"), 0);
        EXPECT_FALSE(f->fraContabilidadAlgodon->isHidden());
        EXPECT_EQ(T(f->txtConcepto), "existencias iniciales");
    }
    T(f->txtFechaAsiento, "01/09/2023");
    f->cmdAceptar_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Columna(fila), std::vector<std::string>{"01/09/2023/5000"});

    Sql("DELETE FROM Contabilidad_Algodon");
    Movimiento(vb::DateSerial(2023, 8, 15), "E", 5000);
    f->CargarRejillaContabilidadAlgodon();
    f->grdContabilidadAlgodon->FilaActual(0);
    f->AccionModificar();
    ASSERT_FALSE(f->fraContabilidadAlgodon->isHidden());
    T(f->txtCantidad, "5100");
    f->cmdAceptar_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Columna(fila), std::vector<std::string>{"15/08/2023/5100"});
    f->grdContabilidadAlgodon->FilaActual(0);
    f->AccionModificar();
    T(f->txtFechaAsiento, "31/08/2023");
    f->cmdAceptar_Click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{palabras("31/08/2023", true)});
    EXPECT_EQ(Columna(fila), std::vector<std::string>{"15/08/2023/5100"});
    T(f->txtFechaAsiento, "01/09/2023");
    f->cmdAceptar_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Columna(fila), std::vector<std::string>{"01/09/2023/5100"});
}

// A raw-cotton book sheet of a day the books take no day of is refused before anything else is asked,
// in the sheet's words; a movement an older build stored on such a day, once moved into the season,
// gets its sheet.
TEST_F(Libro, UnaHojaDeUnDiaQueLosLibrosNoTomanSeRechazaEnSusPalabras) {
    Movimiento(vb::DateSerial(2023, 8, 15), "E", 5000);
    Movimiento(Dia(21), "E", 100);
    Añadir(vb::DateSerial(2023, 8, 15));
    EXPECT_EQ(
        Mensajes(),
        std::vector<std::string>{
            "La hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar del 15/08/2023 es "
            "anterior a la campaña 2023, que empieza el 01/09/2023: los libros de la campaña no recogen "
            "ese día. Corrija su fecha."});
    Añadir(Dia(21));
    EXPECT_EQ(
        Mensajes(),
        std::vector<std::string>{
            "La hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar del 21/10/2023 es "
            "de un día posterior a hoy, 20/10/2023: los libros no recogen un día que aún no ha llegado. "
            "Corrija su fecha."});
    EXPECT_TRUE(Hojas().empty());
    Sql("UPDATE Contabilidad_Algodon SET Fecha_Asiento = ? WHERE Cantidad = 5000",
        {vb::Variant(vb::DateSerial(2023, 9, 1))});
    Añadir(vb::DateSerial(2023, 9, 1));
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Hojas(), std::vector<std::string>{"0001 0/0 0 5000/0"});
}

}  // namespace
