// Deleting parties: each stored row that names a party refuses with its own message whatever the
// party's role flags say, a party that passes goes with its links, contracts and addenda in one
// transaction, a failure in the middle leaves everything as it was, and the count at the end.
#include <QToolBar>

#include "PruebaTerceros.h"
#include "ado/Literales.h"
#include "terceros/frmTerceros.h"

namespace {

using namespace vexa;
using pruebas::DatosTercero;

// The question for a single party, asked before its references are looked at: a refused party
// still shows it first. The line break inside is a bare carriage return and must match exactly.
const std::string Pregunta1 = "Se borrará(n) 1 terceros(s).\r¿Está seguro de que desea continuar?";

// Runs AccionBorrar of the party list on a real database and judges it by the messages shown, the
// rows left in each table and the transaction level. The list reads the parties when it loads, so
// a test stores them first and then opens it; rows stored later stay unseen until a reload.
class Borrar : public pruebas::PruebaTerceros {
protected:
    std::unique_ptr<frmTerceros> Abrir() {
        auto f = std::make_unique<frmTerceros>();
        f->Load();
        return f;
    }
    // Selects the rows of those parties, answers the question and deletes.
    std::vector<std::string> BorrarSeleccion(frmTerceros& f, const std::vector<std::string>& cifs,
                                             int respuesta = ventanas::vbYes) {
        // Starts from an empty selection, as rows add up and one left selected would be deleted
        // too. Earlier messages are dropped and the answer is queued before the action, so what is
        // returned belongs to this deletion alone, the question first.
        f.grdTerceros->LimpiarSeleccionFilas();
        for (const auto& c : cifs) f.grdTerceros->SeleccionarFila(FilaDe(*f.grdTerceros, c));
        Mensajes();
        ui->ResponderMsgBox(respuesta);
        f.AccionBorrar();
        return Mensajes();
    }
    // Looks the party up by its number and not by Id, so it gives 1 while the party is stored and
    // 0 once it is gone.
    long Terceros(const std::string& cif) {
        return Contar("SELECT Id FROM Terceros WHERE Cif_Nif = '" + cif + "'");
    }
    // Writes the Id as an SQL number, for the statements that are put together as text.
    std::string Id(double id) { return ado::SqlNumero(vb::Variant(id)); }
};

// Each round stores one party and a single row that names it, so the message can only come from
// that reference. The 14 references run twice, without and with the role flags, and the outcome
// must not change.
TEST_F(Borrar, CadaReferenciaImpideElBorradoConSuMensajeSeanCualesSeanLasMarcas) {
    struct Caso {
        std::string referencia;  // statement with {ID} for the party's Id
        std::string mensaje;
    };
    // The texts are compared exactly, spacing included: some have a space after the colon and some
    // do not. The grower's reference has a message of its own shape, with a carriage return in it.
    const Caso casos[] = {
        {"INSERT INTO Cultivadores_Entrega (Id, Id_Tercero_Cultivador) VALUES (901, {ID})",
         "Existen Documentos de Control asociados al Tercero 11111111H.\rNo se procesará la baja "
         "solicitada."},
        {"INSERT INTO Entregas (Id, Id_Tercero_Personal_Desmotadora) VALUES (902, {ID})",
         "11111111H:Personal Desmotadora implicado en Entrega."},
        {"INSERT INTO Relacion_De_Entradas (Id, Id_Tercero_Desmotadora) VALUES (903, {ID})",
         "11111111H: Personal Desmotadora implicado en P.B.C."},
        {"INSERT INTO Lotes (Id, Id_Tercero_Personal_Desmotadora) VALUES (904, {ID})",
         "11111111H: Personal Desmotadora implicado en Lote."},
        {"INSERT INTO Hojas_Libro_Balas (Id, Id_Tercero_Personal_Desmotadora) VALUES (905, {ID})",
         "11111111H: Personal Desmotadora implicado en Envío Muestras."},
        {"INSERT INTO Entregas (Id, Id_Tercero_Transportista) VALUES (906, {ID})",
         "11111111H:Transportista implicado en Entrega."},
        {"INSERT INTO Entregas (Id, Id_Tercero_Controlador) VALUES (907, {ID})",
         "11111111H: Controlador implicado en Entrega."},
        {"INSERT INTO Relacion_De_Entradas (Id, Id_Tercero_Controlador) VALUES (908, {ID})",
         "11111111H: Controlador implicado en P.B.C."},
        {"INSERT INTO Cultivadores_Entrega (Id, Id_Tercero_Autorizado) VALUES (909, {ID})",
         "11111111H: Autorizado implicado en Entrega."},
        // Every other stored row that names a party keeps him too: a product entry's buyer or seller,
        // the staff member who signed only a raw-cotton or a products book sheet, ...
        {"INSERT INTO Productos_Desmotacion (Id, Id_Tercero) VALUES (910, {ID})",
         "11111111H: Comprador o vendedor implicado en Apunte de Productos de la Desmotación."},
        {"INSERT INTO Libro_Contabilidad_Algodon (Id, Id_Personal_Desmotadora) VALUES (911, {ID})",
         "11111111H: Personal Desmotadora implicado en Hoja del Libro de Contabilidad de Existencias de "
         "Algodón Sin Desmotar."},
        {"INSERT INTO Libro_Productos_Desmotacion (Id, Id_Personal_Desmotadora) VALUES (912, {ID})",
         "11111111H: Personal Desmotadora implicado en Hoja del Libro de Productos de la Desmotación."},
        {"INSERT INTO Entregas (Id, Id_Tercero_Cont_Calidad) VALUES (913, {ID})",
         "11111111H: Firmante Control de Calidad implicado en Entrega."},
        {"INSERT INTO Cultivadores_Sin_Solicitud (Id, Id_Firmante) VALUES (914, {ID})",
         "11111111H: Firmante de la declaración de Cultivador sin solicitud de una Entrega."},
    };
    for (bool conMarcas : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.mensaje + (conMarcas ? " (con marcas)" : " (sin marcas)"));
            // A role switched off later does not free the party from what it signed.
            const double id = Tercero({.cifNif = "11111111H",
                                       .primer = "CANO",
                                       .segundo = "RUIZ",
                                       .nombre = "LUIS",
                                       .personal = conMarcas,
                                       .controlador = conMarcas,
                                       .transportista = conMarcas});
            std::string sql = c.referencia;
            // Swaps the four characters of the mark for the Id: with party 7 the first statement
            // ends in "VALUES (901, 7)".
            sql.replace(sql.find("{ID}"), 4, Id(id));
            Sql(sql);
            auto f = Abrir();
            // Just the question and the refusal: when nothing was deleted no count follows.
            EXPECT_EQ(BorrarSeleccion(*f, {"11111111H"}), (std::vector<std::string>{Pregunta1, c.mensaje}));
            EXPECT_EQ(Terceros("11111111H"), 1);
            // Every table a case may have written is emptied, the parties included, since the next
            // round stores the same number again and must meet only its own reference.
            for (const char* t :
                 {"Terceros", "Cultivadores_Entrega", "Entregas", "Relacion_De_Entradas", "Lotes",
                  "Hojas_Libro_Balas", "Productos_Desmotacion", "Libro_Contabilidad_Algodon",
                  "Libro_Productos_Desmotacion", "Cultivadores_Sin_Solicitud"})
                Sql(std::string("DELETE FROM ") + t);
        }
    }
}

// A delivery another workstation stores naming the party while the question waits keeps him: the
// references are read again under the deletion's write lock, and the refusal waits until it is undone.
TEST_F(Borrar, UnaEntregaGuardadaMientrasSePreguntaLoConserva) {
    // The selection is done by hand here because BorrarSeleccion queues a plain answer, and this
    // test needs code to run while the question is open.
    const double id = Tercero({.cifNif = "11111111H", .primer = "CANO", .segundo = "RUIZ", .nombre = "LUIS"});
    auto f = Abrir();
    f->grdTerceros->LimpiarSeleccionFilas();
    f->grdTerceros->SeleccionarFila(FilaDe(*f->grdTerceros, "11111111H"));
    Mensajes();
    // The second connection opens the same database file and stores its delivery before the Yes is
    // returned. It can write at that moment only because the deletion has not yet taken its lock,
    // so the question must stay outside the transaction.
    ui->ResponderMsgBox(ventanas::vbYes, [&] {
        ado::Connection otra;
        otra.Open(base.Fichero().string());
        otra.Execute("INSERT INTO Entregas (Id, Id_Tercero_Transportista) VALUES (906, " + Id(id) + ")");
    });
    // Starts at -1, which no level can be, so the later check for 0 also proves that the refusal
    // was shown and its callback ran.
    long nivelAlAvisar = -1;
    // The second answer is for the refusal box. Had the transaction still been open then, every
    // other workstation would have to wait for the clerk to press the button.
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivelAlAvisar = ConexionBD->NivelTransaccion(); });
    f->AccionBorrar();
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{Pregunta1, "11111111H:Transportista implicado en Entrega."}));
    EXPECT_EQ(nivelAlAvisar, 0);
    EXPECT_EQ(Terceros("11111111H"), 1);
}

// Two sets of rows are stored, some tied to the party and some to others, and only the first may
// go. The survivors are named by Id, so deleting too much shows as clearly as deleting too little.
TEST_F(Borrar, ElTerceroSeVaConSusVinculosContratosYAdendasYNadaMas) {
    const double p = Tercero(
        {.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA", .cultivador = true});
    const double a = Tercero({.cifNif = "11111111H", .primer = "CANO", .segundo = "RUIZ", .nombre = "LUIS"});
    const double q = Tercero({.cifNif = "22222222J", .primer = "MORA", .segundo = "PAZ", .nombre = "EVA"});
    // Link 1 has the party as the authorised one and link 2 as the authoriser, and both go with
    // it. Link 3 joins the two other parties and stays.
    Sql("INSERT INTO Autorizados (Id, Id_Tercero_Autorizador, Id_Tercero_Autorizado) VALUES (1, " + Id(a) +
        ", " + Id(p) + ")");
    Sql("INSERT INTO Autorizados (Id, Id_Tercero_Autorizador, Id_Tercero_Autorizado) VALUES (2, " + Id(p) +
        ", " + Id(q) + ")");
    Sql("INSERT INTO Autorizados (Id, Id_Tercero_Autorizador, Id_Tercero_Autorizado) VALUES (3, " + Id(q) +
        ", " + Id(a) + ")");
    // Contracts hang from the party by its number, not by its Id, and addenda hang from the
    // contract's Id. Contracts 11 and 12 are the party's and take addenda 21, 22 and 23 with them;
    // contract 13 and its addendum 24 belong to another.
    Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato) VALUES (11, '33333333P', '01000001')");
    Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato) VALUES (12, '33333333P', '01000002')");
    Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato) VALUES (13, '22222222J', '01000003')");
    Sql("INSERT INTO AdendasContratos (Id, Id_Contrato, Numero_Adenda) VALUES (21, 11, 1)");
    Sql("INSERT INTO AdendasContratos (Id, Id_Contrato, Numero_Adenda) VALUES (22, 11, 2)");
    Sql("INSERT INTO AdendasContratos (Id, Id_Contrato, Numero_Adenda) VALUES (23, 12, 1)");
    Sql("INSERT INTO AdendasContratos (Id, Id_Contrato, Numero_Adenda) VALUES (24, 13, 1)");

    auto f = Abrir();
    EXPECT_EQ(BorrarSeleccion(*f, {"33333333P"}),
              (std::vector<std::string>{Pregunta1, "1 Tercero(s) borrado(s)."}));
    EXPECT_EQ(Columna("SELECT Cif_Nif FROM Terceros ORDER BY Cif_Nif"),
              (std::vector<std::string>{"11111111H", "22222222J"}));
    EXPECT_EQ(Columna("SELECT Id FROM Autorizados"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(Columna("SELECT Id FROM ContratosTerceros"), (std::vector<std::string>{"13"}));
    EXPECT_EQ(Columna("SELECT Id FROM AdendasContratos"), (std::vector<std::string>{"24"}));
    // The grid shows the two that are left without any call from the test: the deletion reloads
    // it.
    EXPECT_EQ(Celdas(*f->grdTerceros, "CifNif"), (std::vector<std::string>{"11111111H", "22222222J"}));
    (void)q;
}

// Every party has a transaction of its own. One of the two chosen fails halfway and must come back
// whole, while the other is deleted for good.
TEST_F(Borrar, UnFalloAMitadDeshaceTodoLoDeEseTerceroYSigueConElSiguiente) {
    const double p = Tercero({.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA"});
    const double a = Tercero({.cifNif = "11111111H", .primer = "CANO", .segundo = "RUIZ", .nombre = "LUIS"});
    Tercero({.cifNif = "22222222J", .primer = "MORA", .segundo = "PAZ", .nombre = "EVA"});
    Sql("INSERT INTO Autorizados (Id, Id_Tercero_Autorizador, Id_Tercero_Autorizado) VALUES (1, " + Id(a) +
        ", " + Id(p) + ")");
    Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato) VALUES (11, '33333333P', '01000001')");
    Sql("INSERT INTO AdendasContratos (Id, Id_Contrato, Numero_Adenda) VALUES (21, 11, 1)");
    // The addendum cannot go: the party's deletion fails after its link is gone.
    ConexionBD->EjecutarNativo(
        "CREATE TRIGGER AdendaProtegida BEFORE DELETE ON AdendasContratos BEGIN SELECT RAISE(ABORT, "
        "'adenda protegida'); END");

    auto f = Abrir();
    f->grdTerceros->LimpiarSeleccionFilas();
    f->grdTerceros->SeleccionarFila(FilaDe(*f->grdTerceros, "33333333P"));
    f->grdTerceros->SeleccionarFila(FilaDe(*f->grdTerceros, "22222222J"));
    std::string procedimiento;
    // Announces that an error is expected and keeps the name of the procedure that reports it,
    // which must be set up before the action runs.
    EsperarError(&procedimiento);
    ui->ResponderMsgBox(ventanas::vbYes);
    Mensajes();
    f->AccionBorrar();
    EXPECT_EQ(procedimiento, "AccionBorrar");
    // The question counts the two chosen, the final message only the one that went.
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{"Se borrará(n) 2 terceros(s).\r¿Está seguro de que desea continuar?",
                                        "1 Tercero(s) borrado(s)."}));
    EXPECT_EQ(Terceros("33333333P"), 1);
    EXPECT_EQ(Terceros("22222222J"), 0);
    // The link, the contract and the addendum are all still there, so the steps done before the
    // failure were undone too.
    EXPECT_EQ(Contar("SELECT Id FROM Autorizados"), 1);
    EXPECT_EQ(Contar("SELECT Id FROM ContratosTerceros"), 1);
    EXPECT_EQ(Contar("SELECT Id FROM AdendasContratos"), 1);
    // A failed deletion must not leave its transaction open, as later work on the same connection
    // would fall inside it.
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

// One window goes through four attempts in a row: nothing selected, answered No, the only one
// refused, and one refused among three. The number of rows in the grid tells whether the list was
// reloaded.
TEST_F(Borrar, SinSeleccionONoNoSeBorraNadaYSiTodosSeRechazanNoSeRecarga) {
    const double p = Tercero({.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA"});
    Tercero({.cifNif = "11111111H", .primer = "CANO", .segundo = "RUIZ", .nombre = "LUIS"});
    Tercero({.cifNif = "22222222J", .primer = "MORA", .segundo = "PAZ", .nombre = "EVA"});
    auto f = Abrir();

    f->grdTerceros->LimpiarSeleccionFilas();
    Mensajes();
    f->AccionBorrar();
    // Without a selection there is just the hint to select rows; the question is not asked, so no
    // answer is queued.
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoSeleccioneFilas}));

    EXPECT_EQ(BorrarSeleccion(*f, {"33333333P"}, ventanas::vbNo), (std::vector<std::string>{Pregunta1}));
    EXPECT_EQ(Contar("SELECT Id FROM Terceros"), 3);

    // Refused: the list is not reloaded (a row added meanwhile stays unseen) and no count is shown.
    Sql("INSERT INTO Entregas (Id, Id_Tercero_Controlador) VALUES (1, " + Id(p) + ")");
    // Stored behind the open list as a marker: it shows up in the grid only if a reload takes
    // place.
    Tercero({.cifNif = "44444444A", .primer = "NUEVO", .segundo = "A", .nombre = "B"});
    EXPECT_EQ(BorrarSeleccion(*f, {"33333333P"}),
              (std::vector<std::string>{Pregunta1, "33333333P: Controlador implicado en Entrega."}));
    // The table now holds four parties, and the grid still has the three it loaded.
    EXPECT_EQ(f->grdTerceros->Filas(), 3);

    // Three chosen, one refused: two go and the list is reloaded.
    const auto vistos = BorrarSeleccion(*f, {"33333333P", "11111111H", "22222222J"});
    // Only the last message is compared: the question counts three here and the refusal comes
    // before the total.
    EXPECT_EQ(vistos.back(), "2 Tercero(s) borrado(s).");
    // The refused party is still listed, and the marker row 44444444A has now appeared, which
    // proves the reload.
    EXPECT_EQ(Celdas(*f->grdTerceros, "CifNif"), (std::vector<std::string>{"33333333P", "44444444A"}));
}

}  // namespace
