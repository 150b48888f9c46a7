// Register sheets one after another: a later sheet goes on from the centre's previous one with no
// number left out, no sheet is made before the raw-cotton book's last sheet, only the last sheet is
// deleted (checked again while the deletion holds the write lock, with another workstation adding a
// sheet meanwhile), and ANEXO 4 of two sheets with annulled deliveries prints the stored totals.
#include <gtest/gtest.h>

#include <functional>

#include "Informes/Informes.h"
#include "PruebaRegistro.h"
#include "informes/Documento.h"
#include "registro/frmRelacionDeEntradas.h"
#include "shell/Globales.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "ventanas/Rejilla.h"

namespace {

using namespace vexa;

// Fixture that builds sheets straight through ValidarEntregas, with no editor. Its helpers are
// public because the case tables call them through a Hojas reference, which protected access would
// not allow from a derived test.
class Hojas : public pruebas::PruebaRegistro {
public:
    // Always signs with the fixture's signer and drops the totals. Tests that need them read the
    // stored sheet instead.
    ResultadoRelacion Construir(const std::string& numero, vb::Fecha fecha) {
        TotalesRelacion t;
        return ValidarEntregas({numero, fecha, firmante}, t);
    }
    // Sheet 0001 of the 14th: centre "00" deliveries 1 to 5 and centre "01" deliveries 1 and 2.
    double PrimeraHoja() {
        // The weights add up to 5 x 1000 + 2 x 500 = 6000, the total the list test expects as
        // "6.000".
        for (int n = 1; n <= 5; ++n) Entrega("00", n, Dia(14), 1000);
        for (int n = 1; n <= 2; ++n) Entrega("01", n, Dia(14), 500);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void and this one returns the sheet's id.
        EXPECT_EQ(Construir("0001", Dia(14)), ResultadoRelacion::Guardada);
        EXPECT_TRUE(Mensajes().empty());
        // ValidarEntregas leaves the id of the sheet it has just stored in this global. The next
        // sheet overwrites it, so tests copy it straight away.
        return IdRelacionEntradasActual;
    }
    void HojaLibro(vb::Fecha fecha, const std::string& numero) {
        // The counter is raised on each insert, so several book sheets in one test get different
        // ids.
        Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (?, ?, ?)",
            {vb::Variant(21000000000.0 + ++n_), vb::Variant(fecha), vb::Variant(numero)});
    }
};

// Each case starts from sheet 0001, which ends at delivery 5 in centre 00 and at 2 in centre 01,
// and then tries sheet 0002 of the 15th. Centres are numbered separately, so the sheet must go on
// with 6 and 3, and a centre not seen before with 1.
TEST_F(Hojas, UnaHojaPosteriorSigueALaAnteriorDeCadaCentro) {
    struct Caso {
        const char* nombre;
        std::function<void(Hojas&)> preparar;
        std::string mensaje;  // empty: the sheet is stored
        std::string extra;    // what the message ends with
    };
    const std::string hueco = "La siguiente entrega no existe, debe introducirla antes de continuar";
    const std::vector<Caso> casos = {
        {"sigue sin hueco",
         [](Hojas& p) {
             for (int n : {6, 7}) p.Entrega("00", n, Dia(15), 100);
             p.Entrega("01", 3, Dia(15), 100);
         },
         "", ""},
        {"un centro nuevo empieza en 1", [](Hojas& p) { p.Entrega("03", 1, Dia(15), 100); }, "", ""},
        {"falta la 6 entre las hojas",
         [](Hojas& p) {
             // Number 6 is missing between the last of sheet 0001 and the first of the 15th. The
             // message must name the missing 000006, not the 000007 found.
             for (int n : {7, 8}) p.Entrega("00", n, Dia(15), 100);
         },
         hueco, "000006"},
        {"falta la 3 de otro centro",
         [](Hojas& p) {
             // Centre 00 goes on correctly with its 6, so the refusal can come only from centre
             // 01, where 4 follows 2.
             p.Entrega("00", 6, Dia(15), 100);
             p.Entrega("01", 4, Dia(15), 100);
         },
         hueco, "010003"},
        {"un centro nuevo no empieza en 1", [](Hojas& p) { p.Entrega("03", 2, Dia(15), 100); }, hueco,
         "030001"},
        {"la 6 es de otro día",
         [](Hojas& p) {
             // Here number 6 does exist, but on the 16th. It gets a message of its own, since the
             // clerk has a date to look at and not a delivery to enter.
             p.Entrega("00", 6, Dia(16), 100);
             for (int n : {7, 8}) p.Entrega("00", n, Dia(15), 100);
         },
         "La siguiente entrega tiene distinta fecha", "000006"},
        {"el libro de algodón ya va por una fecha posterior",
         [](Hojas& p) {
             p.Entrega("00", 6, Dia(15), 100);
             // The deliveries are in order, and only the cotton book's sheet of the 16th, later
             // than the 15th, stands in the way.
             p.HojaLibro(Dia(16), "0001");
         },
         "La última hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar es de fecha "
         "16/10/2023. No puede hacerse una hoja del Libro de Registro de fecha anterior.",
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Entregas");
        Sql("DELETE FROM Relacion_De_Entradas");
        Sql("DELETE FROM Contabilidad_Algodon");
        Sql("DELETE FROM Libro_Contabilidad_Algodon");
        // Sheet 0001 is made before the case is prepared. A cotton book sheet already dated the
        // 16th would refuse the sheet of the 14th too.
        PrimeraHoja();
        c.preparar(*this);
        // A text picture of the register's tables, taken after the preparation. A refused sheet
        // must leave it exactly the same.
        const std::string antes = EstadoRegistro();
        const ResultadoRelacion r = Construir("0002", Dia(15));
        const auto m = Mensajes();
        // Checked for stored and refused sheets alike: neither may leave a transaction open on the
        // shared connection.
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
        if (c.mensaje.empty()) {
            EXPECT_EQ(r, ResultadoRelacion::Guardada);
            EXPECT_TRUE(m.empty());
            // No delivery is left with sheet 0, so the new sheet has taken in the ones prepared
            // for it.
            EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Id_Relacion_Entrada = 0"), 0);
            continue;
        }
        EXPECT_EQ(r, ResultadoRelacion::Rechazada);
        EXPECT_EQ(EstadoRegistro(), antes);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].rfind(c.mensaje, 0), 0u) << m[0];
        if (!c.extra.empty()) {
            // Compares the end of the message with the full delivery number. The 2 is the length
            // of the factory prefix, so with "000006" the last 8 characters are taken: the prefix
            // and those six digits.
            EXPECT_EQ(m[0].substr(m[0].size() - c.extra.size() - 2), factoria + c.extra);
        }
    }
}

// Three sheets on three days, which the steps try to delete in a mixed order. The state carries
// over from one step to the next.
TEST_F(Hojas, SoloSeBorraLaUltimaHojaYLaNegativaLaNombra) {
    PrimeraHoja();
    Entrega("00", 6, Dia(15), 2000);
    ASSERT_EQ(Construir("0002", Dia(15)), ResultadoRelacion::Guardada);
    // Kept now, because building sheet 0003 changes the global.
    const double segunda = IdRelacionEntradasActual;
    Entrega("00", 7, Dia(16), 3000);
    ASSERT_EQ(Construir("0003", Dia(16)), ResultadoRelacion::Guardada);
    const double tercera = IdRelacionEntradasActual;
    const double primera =
        vb::CDbl(vb::Variant(Valor("SELECT Id FROM Relacion_De_Entradas WHERE "
                                   "Numero_Relacion = '0001'")));
    // Each refusal names the later sheets to delete first, the last first.
    const std::string ultima =
        "Sólo se puede borrar la última hoja del libro.\n\r"
        "La última hoja del Libro de Registro es la 0003 de 16/10/2023. Antes, borre del Libro de Registro "
        "de Entradas ";
    struct Paso {
        double id;
        vb::Fecha fecha;
        ResultadoBorrado esperado;
        std::vector<std::string> mensajes;
    };
    // Sheets 0001 and 0002 are refused while 0003 is there. Once 0003 has gone, 0001 is still
    // refused, but the message now names 0002 as the last sheet and the only one to delete first.
    // Then 0002 may go.
    const std::vector<Paso> pasos = {
        {primera,
         Dia(14),
         ResultadoBorrado::Rechazada,
         {ultima + "las hojas de la 0003 a la 0002, de la última a la primera."}},
        {segunda, Dia(15), ResultadoBorrado::Rechazada, {ultima + "la hoja 0003."}},
        {tercera, Dia(16), ResultadoBorrado::Borrada, {}},
        {primera,
         Dia(14),
         ResultadoBorrado::Rechazada,
         {"Sólo se puede borrar la última hoja del libro.\n\r"
          "La última hoja del Libro de Registro es la 0002 de 15/10/2023. Antes, borre del Libro de Registro "
          "de Entradas la hoja 0002."}},
        {segunda, Dia(15), ResultadoBorrado::Borrada, {}},
    };
    for (const Paso& p : pasos) {
        const std::string antes = EstadoRegistro();
        EXPECT_EQ(BorrarRelacionEntradas(p.id, p.fecha), p.esperado);
        EXPECT_EQ(Mensajes(), p.mensajes);
        // A refusal must change nothing. For a deletion the result is checked once, after all the
        // steps.
        if (p.esperado == ResultadoBorrado::Rechazada) {
            EXPECT_EQ(EstadoRegistro(), antes);
        }
    }
    // What is left is sheet 0001 whole; the released deliveries go into the next sheet again.
    EXPECT_EQ(Columna("SELECT Numero_Relacion FROM Relacion_De_Entradas"), std::vector<std::string>{"0001"});
    // Deleting a sheet keeps its deliveries and sets their sheet back to 0: number 6 comes from
    // 0002 and number 7 from 0003.
    EXPECT_EQ(Columna("SELECT Numero_Entrega FROM Entregas WHERE Id_Relacion_Entrada = 0 ORDER BY "
                      "Numero_Entrega"),
              (std::vector<std::string>{"000006", "000007"}));
    // Each sheet has its entry in the raw-cotton accounts, and the entries of the two deleted
    // sheets have gone with them.
    EXPECT_EQ(Columna("SELECT Concepto FROM Contabilidad_Algodon"),
              std::vector<std::string>{"Libro Registro Entradas Nº : " + factoria + "0001"});
    // The number 0002 is free again as well, so making the sheet anew leaves no gap in the
    // numbering.
    EXPECT_EQ(Construir("0002", Dia(15)), ResultadoRelacion::Guardada);
}

// Adds the window that lists the sheets, to test deleting from a selection of rows and not by id.
class ListaHojas : public Hojas {
protected:
    // The list window is destroyed before the base fixture is torn down.
    void TearDown() override {
        l.reset();
        Hojas::TearDown();
    }
    // The window is loaded but not shown, which is enough to fill its grid and call its actions.
    // It is opened after the sheets are made, so they are in the grid from the start.
    void Abrir() {
        l = std::make_unique<frmRelacionDeEntradas>();
        l->Load();
    }
    // Selects the rows of the given sheet numbers, in the order given and not in the grid's order.
    // At least one of them must be in the grid, since the first row found becomes the current one.
    void Seleccionar(std::initializer_list<const char*> numeros) {
        ventanas::Rejilla& g = *l->grdRelaciondeEntradas;
        const std::vector<std::string> todos = Celdas(g, "NumeroRelacion");
        std::vector<int> filas;
        for (const char* n : numeros)
            for (int f = 0; f < g.Filas(); ++f)
                if (todos[f] == n) filas.push_back(f);
        g.FilaActual(filas.front());
        // The selection is cleared after the current row is set, so that only the rows asked for
        // end up selected.
        g.LimpiarSeleccionFilas();
        for (int f : filas) g.SeleccionarFila(f);
    }
    std::unique_ptr<frmRelacionDeEntradas> l;
};

// The sheet is still the last one when the question is asked and no longer is when the clerk says
// yes. The check made before asking is therefore not enough, and the deletion has to look again.
TEST_F(ListaHojas, OtroPuestoAñadeUnaHojaMientrasSePreguntaYLaBorradaYaNoEsLaUltima) {
    PrimeraHoja();
    Entrega("00", 6, Dia(15), 2000);
    ASSERT_EQ(Construir("0002", Dia(15)), ResultadoRelacion::Guardada);
    Abrir();
    EXPECT_EQ(Celdas(*l->grdRelaciondeEntradas, "PesoTotal"), (std::vector<std::string>{"6.000", "2.000"}));
    Seleccionar({"0002"});
    // Taken before the other workstation writes, so the expected state can be built from it by
    // adding that one sheet.
    const std::string antes = EstadoRegistro();
    // While the clerk reads the question, another workstation stores sheet 0003 on the same file.
    ado::Connection otroPuesto;
    otroPuesto.Open(base.Fichero().string());
    // Scripts the answer yes together with an action that runs while the question is on screen,
    // which places the other workstation's insert between the two checks.
    ui->ResponderMsgBox(ventanas::vbYes, [&] {
        otroPuesto.Execute(
            "INSERT INTO Relacion_De_Entradas (Id, Numero_Relacion, Codigo_Centro_Recepcion, "
            "Fecha_Relacion, Numero_Entregas, Peso_Total) VALUES (22000000009, '0003', '00', ?, "
            "0, 0)",
            {vb::Variant(Dia(16))});
    });
    l->AccionBorrar();
    const auto m = Mensajes();
    // The question comes first and the refusal second. A single message would mean that the second
    // check was not made.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1],
              "Sólo se puede borrar la última hoja del libro.\n\r"
              "La última hoja del Libro de Registro es la 0003 de 16/10/2023. Antes, borre del Libro de "
              "Registro de Entradas la hoja 0003.");
    // Sheet 0002 stays whole with its deliveries and its entry; the other workstation's 0003 is there.
    std::string esperado = antes;
    // The line searched for is 14 characters long with its line break, so the new sheet's line
    // goes right after that of sheet 0002. Everything else must be as before.
    esperado.insert(esperado.find("R 0002/1/2000\n") + 14, "R 0003/0/0\n");
    EXPECT_EQ(EstadoRegistro(), esperado);
    EXPECT_EQ(l->grdRelaciondeEntradas->Filas(), 2);
    // Takes the extra sheet away so that 0002 is the last one again and the second half can delete
    // it.
    otroPuesto.Execute("DELETE FROM Relacion_De_Entradas WHERE Id = 22000000009");
    otroPuesto.Close();

    // Both sheets selected, the first one first: they go from the last down.
    Seleccionar({"0001", "0002"});
    // One yes is scripted for two sheets: the question is asked once for the whole selection, with
    // the count in its text.
    ui->ResponderMsgBox(ventanas::vbYes);
    l->AccionBorrar();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"Se borrará(n) 2 Relación(es) de Entrada.\r¿Está seguro de "
                                       "que desea continuar?"});
    EXPECT_EQ(Contar("SELECT Id FROM Relacion_De_Entradas"), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Id_Relacion_Entrada <> 0"), 0);
    // Deleting the sheets also takes their entries out of the raw-cotton accounts, so nothing is
    // left there.
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon"), 0);
    EXPECT_EQ(l->grdRelaciondeEntradas->Filas(), 0);
}

// A sheet that may not go is told before the question is asked, and nothing is deleted; the selected
// sheets are judged from the last down, each as if the ones above it had gone.
TEST_F(ListaHojas, LaNegativaDelBorradoLlegaAntesDeLaPregunta) {
    PrimeraHoja();
    Entrega("00", 6, Dia(15), 2000);
    ASSERT_EQ(Construir("0002", Dia(15)), ResultadoRelacion::Guardada);
    Entrega("00", 7, Dia(16), 3000);
    ASSERT_EQ(Construir("0003", Dia(16)), ResultadoRelacion::Guardada);
    Abrir();
    const std::string ultima =
        "Sólo se puede borrar la última hoja del libro.\n\r"
        "La última hoja del Libro de Registro es la ";
    struct Caso {
        const char* nombre;
        std::initializer_list<const char*> hojas;
        std::function<void()> preparar;
        std::string negativa;
    };
    // The cases share the same three sheets, since no case deletes any. What a preparation adds to
    // the tables stays for the next one, so their order matters.
    const Caso casos[] = {
        {"no es la última",
         {"0001"},
         [] {},
         ultima + "0003 de 16/10/2023. Antes, borre del Libro de Registro de Entradas las hojas "
                  "de la 0003 a la 0002, de la última a la primera."},
        {"deja un hueco",
         {"0003", "0001"},
         [] {},
         ultima + "0002 de 15/10/2023. Antes, borre del Libro de Registro de Entradas la hoja "
                  "0002."},
        {"su fecha tiene hoja del libro de algodón",
         {"0003"},
         [this] {
             // Sheet 0003 is the last one and could go, but the cotton book now has a sheet of its
             // day, the 16th.
             Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (21000000001, ?, "
                 "'0001')",
                 {vb::Variant(Dia(16))});
         },
         "No puede editar o borrar una Relación de Entrada cuando exista en una Hoja de Libro de Existencias "
         "de "
         "Algodón Sin Desmotar.\n\rAntes, borre del Libro de Contabilidad de Existencias de Algodón Sin "
         "Desmotar la hoja 0001."},
        {"su día está cerrado",
         {"0003"},
         [this] {
             // The cotton book's sheet from the case before is removed first, so that the closed
             // day is the only reason left to refuse.
             Sql("DELETE FROM Libro_Contabilidad_Algodon");
             CerrarDia(Dia(16));
         },
         "No puede editarse o borrarse una Relación de Entradas una vez que el día está cerrado.\n\rAntes, "
         "deshaga en Cierre del Día el cierre del día 16/10/2023."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        Seleccionar(c.hojas);
        const std::string antes = EstadoRegistro();
        // Clears earlier messages, so the refusal must be the only one shown by the deletion.
        Mensajes();
        l->AccionBorrar();  // no answer is scripted: a question would fail the test
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.negativa});
        EXPECT_EQ(EstadoRegistro(), antes);
        EXPECT_EQ(l->grdRelaciondeEntradas->Filas(), 3);
    }
}

// An annulled delivery keeps its place and its number in the sheet but adds nothing to the totals.
// Two sheets are needed to see the running total pass from one to the next.
TEST_F(Hojas, AnexoCuatroDeDosHojasConAnuladasImprimeLosTotalesGuardados) {
    // The company's address, which the sheet's company row reads.
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '06', Codigo_Ine_Municipio = '083', "
        "Codigo_Provincia_Empresa = '11', Codigo_Ine_Municipio_Empresa = '020'");
    const double cultivador =
        Tercero({.cifNif = "22222222J", .primer = "PEREZ", .nombre = "LUIS", .cultivador = true});
    // Enters a delivery and puts its whole net weight down to the one grower, so the weights of
    // both tables agree. All the deliveries belong to centre 00.
    auto entrega = [&](int numero, vb::Fecha dia, long neto, bool anulada) {
        const double id = Entrega("00", numero, dia, neto, anulada);
        Sql("INSERT INTO Cultivadores_Entrega (Id, Id_Tercero_Cultivador, Id_Entrega, Peso_Neto) VALUES (?, "
            "?, "
            "?, ?)",
            {vb::Variant(25000000000.0 + ++n_), vb::Variant(cultivador), vb::Variant(id), vb::Variant(neto)});
    };
    // Sheet 0001 adds 10000 + 19500 = 29500 and leaves out the annulled 8000.
    entrega(1, Dia(14), 10000, false);
    entrega(2, Dia(14), 8000, true);
    entrega(3, Dia(14), 19500, false);
    ASSERT_EQ(Construir("0001", Dia(14)), ResultadoRelacion::Guardada);
    const double primera = IdRelacionEntradasActual;
    // Sheet 0002 counts only 5000, because the 3000 of delivery 5 are annulled.
    entrega(4, Dia(15), 5000, false);
    entrega(5, Dia(15), 3000, true);
    ASSERT_EQ(Construir("0002", Dia(15)), ResultadoRelacion::Guardada);
    const double segunda = IdRelacionEntradasActual;
    EXPECT_EQ(Columna("SELECT Peso_Total FROM Relacion_De_Entradas ORDER BY Numero_Relacion"),
              (std::vector<std::string>{"29500", "5000"}));

    struct Hoja {
        double id;
        vb::Fecha fecha;
        std::vector<int> numeros;
        std::string netos, acumulados, hoy, acumulado;
    };
    // The net weight column still prints the annulled weights, while the running one shows ANULADA
    // in their place. The second sheet starts from the first one's 29500, so its first line reads
    // 29500 + 5000 = 34.500, which is also its final accumulated total.
    const std::vector<Hoja> hojas = {
        {primera, Dia(14), {1, 2, 3}, "10.000|8.000|19.500", "10.000|ANULADA|29.500", "29.500", "29.500"},
        {segunda, Dia(15), {4, 5}, "5.000|3.000", "34.500|ANULADA", "5.000", "34.500"},
    };
    // Joins the texts a control printed over the whole document with a bar between them, so one
    // comparison covers their number, order and content.
    auto unidos = [](const informes::Documento& d, std::string_view control) {
        std::string r;
        for (const std::string& t : d.TextosDe(control)) r += (r.empty() ? "" : "|") + t;
        return r;
    };
    for (const Hoja& h : hojas) {
        SCOPED_TRACE(TextoFecha(h.fecha));
        // The report stays in its own variable while the document, held only by reference, is
        // being read.
        auto informe = oInformesGlobal->RelacionDeEntradas(h.id, "12345", h.fecha);
        const informes::Documento& doc = informe->Ejecutar();
        std::string numeros;
        // Builds the delivery numbers as printed: the factory prefix, centre 00 and four digits.
        // The fixed zeros are right only for numbers from 1 to 9, which is all this test uses.
        for (int n : h.numeros)
            numeros += (numeros.empty() ? "" : "|") + factoria + "00000" + std::to_string(n);
        EXPECT_EQ(unidos(doc, "txtNumeroEntrega"), numeros);
        EXPECT_EQ(unidos(doc, "txtPesoNeto"), h.netos);
        EXPECT_EQ(unidos(doc, "txtAcumulado"), h.acumulados);
        EXPECT_EQ(unidos(doc, "txtPesoTotal"), h.hoy);
        EXPECT_EQ(unidos(doc, "txtPesoTotalAcumulado"), h.acumulado);
        // "Hoy" is the stored sheet total.
        EXPECT_EQ(vb::Format(vb::Variant(vb::CLng(vb::Variant(Valor(
                                 "SELECT Peso_Total FROM Relacion_De_Entradas WHERE Id = " + IdSql(h.id))))),
                             "###,##0"),
                  h.hoy);
    }
}

}  // namespace
