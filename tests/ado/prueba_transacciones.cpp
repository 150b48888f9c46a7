// Nested transactions: level 1 is a real transaction, deeper levels are savepoints.
#include "BaseTemporal.h"

using namespace pruebas_ado;

namespace {

// Checks how nested transactions commit and roll back, on a table that starts with one committed
// row. The tests open levels with BeginTrans, insert through the fixture and compare the level
// number and the rows left. Counts on cx see the work still pending, while ContarTrasReabrir
// closes cx and counts from a new connection, so it sees only what reached the file. It must
// therefore come last in a test, after any other use of cx.
class Transacciones : public BaseTemporal {
protected:
    void SetUp() override {
        BaseTemporal::SetUp();
        cx.EjecutarNativo("CREATE TABLE T (Id DOUBLE PRIMARY KEY, Nombre TEXT(20))");
        cx.Execute("INSERT INTO T (Id, Nombre) VALUES (1, 'previa')");
    }
    void Insertar(double id) { cx.Execute("INSERT INTO T (Id, Nombre) VALUES (?, 'x')", {vb::Variant(id)}); }
    // Count as another workstation sees the file once this connection is closed.
    long ContarTrasReabrir() {
        // Closing comes before counting because it drops whatever is still uncommitted.
        cx.Close();
        ado::Connection otra;
        otra.Open(ruta);
        return Contar(otra, "T");
    }
};

TEST_F(Transacciones, NivelesAnidadosDevuelvenSuNivel) {
    EXPECT_EQ(cx.NivelTransaccion(), 0);
    EXPECT_EQ(cx.BeginTrans(), 1);
    EXPECT_EQ(cx.BeginTrans(), 2);
    EXPECT_EQ(cx.BeginTrans(), 3);
    // Commit and rollback each close just the innermost level, so the number falls by one either
    // way: 3, 2, 1, 0.
    cx.CommitTrans();
    EXPECT_EQ(cx.NivelTransaccion(), 2);
    cx.RollbackTrans();
    EXPECT_EQ(cx.NivelTransaccion(), 1);
    cx.CommitTrans();
    EXPECT_EQ(cx.NivelTransaccion(), 0);
}

TEST_F(Transacciones, DeshacerElNivelInternoConservaElTrabajoDelExterno) {
    cx.BeginTrans();
    Insertar(2);
    cx.BeginTrans();
    Insertar(3);
    cx.BeginTrans();
    Insertar(4);
    cx.CommitTrans();    // 4 joins level 2
    cx.RollbackTrans();  // level 2 goes, with 3 and 4
    EXPECT_EQ(Contar("T"), 2);
    Insertar(5);  // level 1 goes on after the inner rollback
    cx.CommitTrans();
    EXPECT_EQ(ContarTrasReabrir(), 3);  // previa, 2, 5
}

TEST_F(Transacciones, DeshacerElNivelExternoDejaElFicheroComoEstaba) {
    cx.BeginTrans();
    Insertar(2);
    cx.BeginTrans();
    Insertar(3);
    cx.CommitTrans();
    // Made at level 1 after level 2 was committed; the rollback must undo both this change and the
    // inner level's row 3.
    cx.Execute("UPDATE T SET Nombre = 'cambiado' WHERE Id = 1");
    cx.RollbackTrans();
    EXPECT_EQ(cx.NivelTransaccion(), 0);
    EXPECT_EQ(Crudo("SELECT Nombre FROM T WHERE Id = 1"), "previa");
    EXPECT_EQ(ContarTrasReabrir(), 1);
}

TEST_F(Transacciones, ConfirmarODeshacerSinTransaccionEsUnError) {
    // Both operations go through the same checks by member pointer, and the level must stay at 0
    // rather than go negative.
    for (auto op : {&ado::Connection::CommitTrans, &ado::Connection::RollbackTrans}) {
        try {
            (cx.*op)();
            ADD_FAILURE() << "no error";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, ado::errores::SinTransaccion);
            EXPECT_EQ(e.descripcion, "No se ha iniciado ninguna transacción.");
        }
        EXPECT_EQ(cx.NivelTransaccion(), 0);
    }
    // One level too many after a balanced pair fails the same way.
    cx.BeginTrans();
    cx.CommitTrans();
    EXPECT_EQ(NumeroDeError([&] { cx.RollbackTrans(); }), ado::errores::SinTransaccion);
}

TEST_F(Transacciones, UnaClaveRepetidaNoDeshaceLaTransaccion) {
    cx.BeginTrans();
    Insertar(2);
    // Only the failing statement is lost: row 2 stays, the level is still 1, and row 3 can follow,
    // which makes three rows with the first one.
    EXPECT_EQ(NumeroDeError([&] { Insertar(2); }), ado::errores::ClaveDuplicada);
    EXPECT_EQ(cx.NivelTransaccion(), 1);
    Insertar(3);
    cx.CommitTrans();
    EXPECT_EQ(ContarTrasReabrir(), 3);
}

TEST_F(Transacciones, CerrarLaConexionDeshaceLoPendiente) {
    cx.BeginTrans();
    cx.BeginTrans();
    // Inserted at level 2 with both levels left open, so closing has to undo the outer transaction
    // too.
    Insertar(2);
    EXPECT_EQ(ContarTrasReabrir(), 1);
}

}  // namespace
