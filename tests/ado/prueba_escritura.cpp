// Writing through recordsets: AddNew/Update, edits of a read row, Delete, key collisions.
#include "BaseTemporal.h"

using namespace pruebas_ado;

namespace {

// Drives the write side of a recordset against a fresh three-row table and checks the outcome both
// through the recordset and with raw queries. Values set on fields collect in an edit buffer.
// Update, or a move to another row, sends that buffer to the table, and CancelUpdate drops it. A
// refused Update leaves the buffer pending, so a test must correct it or cancel it before going
// on. The later tests cover sources that cannot be written and action statements given as a
// source.
class Escritura : public BaseTemporal {
protected:
    // The base SetUp has to run first, because the statements below already use cx.
    void SetUp() override {
        BaseTemporal::SetUp();
        // Humedad, Fecha_Alta and Observaciones are left out of the INSERT, so the first two start
        // as Null and the last takes its default. Salida holds 0 for false and -1 for true.
        cx.EjecutarNativo(
            "CREATE TABLE Balas (Id DOUBLE PRIMARY KEY, Numero_Bala TEXT(8), Peso_Neto LONG, Humedad SINGLE, "
            "Fecha_Alta DATETIME, Salida YESNO, Observaciones LONGTEXT DEFAULT 'sin notas');"
            "INSERT INTO Balas (Id, Numero_Bala, Peso_Neto, Salida) VALUES (1, '00001', 220, 0), "
            "(2, '00002', 230, 0), (3, '00003', 240, -1);");
    }
    // Fills a new row but does not call Update, so the caller chooses between saving, retrying and
    // cancelling. Humedad and Observaciones stay unset on purpose of the default check: an unset
    // column must get the table's own value.
    void Anadir(ado::Recordset& rs, double id, const char* numero) {
        rs.AddNew();
        rs.Fields("Id").Value(id);
        rs.Fields("Numero_Bala").Value(numero);
        rs.Fields("Peso_Neto").Value(250L);
        // Day-first text; the column ends up holding 2023-10-15 10:11:12, as the raw query in the
        // first test shows.
        rs.Fields("Fecha_Alta").Value("15/10/2023 10:11:12");
        rs.Fields("Salida").Value(true);
    }
};

// The Id 29635200000 is beyond the 32-bit integer range, so the key has to travel as a double from
// the field to the table and back.
TEST_F(Escritura, AnadirEnLaTablaSinLeerlaYLeerLaFilaNueva) {
    ado::Recordset rs;
    rs.Open("Balas", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    Anadir(rs, 29635200000.0, "00125");
    EXPECT_FALSE(rs.Eof());  // the new row is the current one while it is edited
    rs.Update();
    // The row just added reads back, the default included, without loading the table.
    EXPECT_EQ(rs["Id"], vb::Variant(29635200000.0));
    // Anadir never set this field, so the value can only come from the table's default.
    EXPECT_EQ(rs["Observaciones"], vb::Variant("sin notas"));
    // Reads the stored forms without the recordset: the day-first date has become ISO text and
    // true has become -1.
    EXPECT_EQ(
        Crudo("SELECT Numero_Bala || '|' || Peso_Neto || '|' || Fecha_Alta || '|' || Salida FROM Balas WHERE "
              "Id = 29635200000"),
        "00125|250|2023-10-15 10:11:12|-1");
    // Moving reads the table; the new row stays current.
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs["Numero_Bala"], vb::Variant("00125"));
    // The three older rows are there as well, with Id 1 first, although the recordset had an added
    // row before it read the table.
    rs.MoveFirst();
    EXPECT_EQ(rs["Id"], vb::Variant(1.0));
}

// The recordset's copy of Humedad is stale by the time it saves. Writing back the whole row would
// replace the other connection's 7.5 with the Null read earlier.
TEST_F(Escritura, ActualizarUnaFilaLeidaSoloEscribeLasColumnasCambiadas) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM Balas WHERE Id = 2", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    ASSERT_EQ(rs.RecordCount(), 1);
    // Another workstation changes a column this one does not touch.
    {
        // The inner block destroys this second connection before rs.Update runs.
        ado::Connection otra;
        otra.Open(ruta);
        otra.Execute("UPDATE Balas SET Humedad = 7.5 WHERE Id = 2");
    }
    // Text given to a LONG column is converted on assignment, so the buffer gives back the integer
    // 245 and not the string.
    rs.Fields("Peso_Neto").Value("245");
    EXPECT_EQ(rs["Peso_Neto"], vb::Variant(std::int32_t{245}));  // the edit buffer
    rs.Update();
    EXPECT_EQ(Crudo("SELECT Peso_Neto || '|' || Humedad FROM Balas WHERE Id = 2"), "245|7.5");
    EXPECT_EQ(Crudo("SELECT Peso_Neto FROM Balas WHERE Id = 1"), "220");
    // A source with a column list and an alias is still one table.
    ado::Recordset r2;
    // Id is not among the selected columns, yet the write still has to reach row 3 and no other.
    r2.Open("SELECT b.Numero_Bala, b.Peso_Neto * 2 AS Doble FROM Balas AS b WHERE b.Id = 3 ORDER BY b.Id", cx,
            ado::adOpenKeyset, ado::adLockOptimistic);
    r2.Fields("Numero_Bala").Value("00033");
    // A computed column refuses the value at the assignment, not later in Update, and the pending
    // change to Numero_Bala survives the error.
    EXPECT_EQ(NumeroDeError([&] { r2.Fields("Doble").Value(1L); }), ado::errores::Operacion);
    r2.Update();
    EXPECT_EQ(Crudo("SELECT Numero_Bala FROM Balas WHERE Id = 3"), "00033");
}

TEST_F(Escritura, MoverseGuardaLaEdicionYCancelarLaDescarta) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM Balas ORDER BY Id", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    rs.Fields("Peso_Neto").Value(1L);
    rs.MoveNext();  // saves the edit of row 1
    rs.Fields("Peso_Neto").Value(2L);
    rs.CancelUpdate();
    EXPECT_EQ(rs["Peso_Neto"], vb::Variant(std::int32_t{230}));
    // Row 1 holds 1 because MoveNext saved it; row 2 keeps 230 because its 2 was cancelled. The
    // inner ORDER BY sets the order of the joined list.
    EXPECT_EQ(Crudo("SELECT group_concat(Peso_Neto) FROM (SELECT Peso_Neto FROM Balas ORDER BY Id)"),
              "1,230,240");
}

TEST_F(Escritura, BorrarQuitaLaFilaActualYSeSigueConLaSiguiente) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM Balas ORDER BY Id", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    rs.MoveNext();
    // After Delete the position stays on the removed row: reading a field raises SinFila, while
    // RecordCount has already dropped from 3 to 2. One MoveNext then lands on Id 3 without
    // skipping it.
    rs.Delete();
    EXPECT_EQ(NumeroDeError([&] { (void)rs["Id"]; }), ado::errores::SinFila);
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.MoveNext();
    EXPECT_EQ(rs["Id"], vb::Variant(3.0));
    rs.Delete();
    // Moving on from a deleted last row reaches Eof and raises no error.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(Crudo("SELECT group_concat(Id) FROM Balas"), "1.0");
}

TEST_F(Escritura, ClaveRepetidaNoEscribeNadaYSePuedeReintentarConOtroId) {
    ado::Recordset rs;
    rs.Open("Balas", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    // Id 2 already exists, so the collision appears only when Update tries the insert.
    Anadir(rs, 2, "otra");
    try {
        rs.Update();
        FAIL() << "no error";
    } catch (const vb::ErrorVB& e) {
        // The exception carries the general number, while the connection's Errors list keeps the
        // native one checked below.
        EXPECT_EQ(e.numero, -2147217887);
        EXPECT_EQ(e.fuente, "Recordset");
    }
    ASSERT_EQ(cx.Errors().size(), 1u);
    EXPECT_EQ(cx.Errors()[0].numero, ado::errores::NativoClaveDuplicada);
    EXPECT_EQ(Contar("Balas"), 3);
    EXPECT_EQ(Crudo("SELECT Numero_Bala FROM Balas WHERE Id = 2"), "00002");
    // The edit is still pending: a new Id and Update succeed (the retry of the record classes).
    rs.Fields("Id").Value(4.0);
    // Only Id was replaced; the other buffered fields, such as "otra", are still there and go in
    // with the retry.
    rs.Update();
    EXPECT_EQ(Crudo("SELECT Numero_Bala FROM Balas WHERE Id = 4"), "otra");
    // Or cancel and start again.
    Anadir(rs, 1, "x");
    EXPECT_EQ(NumeroDeError([&] { rs.Update(); }), ado::errores::ClaveDuplicada);
    rs.CancelUpdate();
    Anadir(rs, 5, "y");
    rs.Update();
    // Three initial rows plus Ids 4 and 5; the cancelled attempt with Id 1 adds nothing.
    EXPECT_EQ(Contar("Balas"), 5);
    // Changing the Id of a read row onto another one is the same collision.
    ado::Recordset e;
    e.Open("SELECT * FROM Balas WHERE Id = 5", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    e.Fields("Id").Value(1.0);
    EXPECT_EQ(NumeroDeError([&] { e.Update(); }), ado::errores::ClaveDuplicada);
}

TEST_F(Escritura, OtraRestriccionNoEsClaveRepetida) {
    cx.EjecutarNativo(
        "CREATE TABLE U (Id DOUBLE PRIMARY KEY, Codigo TEXT(10) NOT NULL UNIQUE);"
        "INSERT INTO U VALUES (1, 'A')");
    ado::Recordset rs;
    rs.Open("U", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    rs.AddNew();
    rs.Fields("Id").Value(2.0);
    // Id 2 is free, so the repeated 'A' in the UNIQUE column is the only thing that can fail here.
    rs.Fields("Codigo").Value("A");
    EXPECT_EQ(NumeroDeError([&] { rs.Update(); }), ado::errores::Integridad);
    // The failed edit is still open, so changing this one field is enough to try the NOT NULL rule
    // next.
    rs.Fields("Codigo").Value(vb::Variant(vb::Null));
    EXPECT_EQ(NumeroDeError([&] { rs.Update(); }), ado::errores::Integridad);
    rs.CancelUpdate();
    EXPECT_EQ(Contar("U"), 1);
    // Foreign keys hold: a row with related rows is not deleted.
    cx.EjecutarNativo(
        "CREATE TABLE H (Id DOUBLE PRIMARY KEY, Id_U DOUBLE REFERENCES U(Id)); INSERT INTO H VALUES (1, 1)");
    EXPECT_EQ(NumeroDeError([&] { cx.Execute("DELETE FROM U WHERE Id = 1"); }), ado::errores::Integridad);
    EXPECT_EQ(Contar("U"), 1);
}

TEST_F(Escritura, FilaBorradaPorOtroPuestoNoSeDaPorActualizada) {
    ado::Recordset rs;
    rs.Open("SELECT * FROM Balas WHERE Id = 1", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    cx.Execute("DELETE FROM Balas WHERE Id = 1");
    rs.Fields("Peso_Neto").Value(1L);
    // The row was read and then deleted through cx, so the write finds nothing to change. That
    // must surface as an error, or the user would believe the edit was saved.
    EXPECT_EQ(NumeroDeError([&] { rs.Update(); }), ado::errores::FilaNoEncontrada);
    // Drops the edit that the failed Update left pending, so that Delete is tried on its own and
    // meets the same absent row.
    rs.CancelUpdate();
    EXPECT_EQ(NumeroDeError([&] { rs.Delete(); }), ado::errores::FilaNoEncontrada);
}

TEST_F(Escritura, OrigenesQueNoSePuedenEscribir) {
    struct Caso {
        const char* origen;
        ado::LockTypeEnum bloqueo;
    } casos[] = {
        {"SELECT * FROM Balas", ado::adLockReadOnly},
        {"Balas", ado::adLockReadOnly},
        {"SELECT a.* FROM Balas a, Balas b WHERE a.Id = b.Id", ado::adLockOptimistic},
        {"SELECT a.* FROM Balas a INNER JOIN Balas b ON a.Id = b.Id", ado::adLockOptimistic},
        {"SELECT DISTINCT Numero_Bala FROM Balas", ado::adLockOptimistic},
        {"SELECT Salida, Count(*) FROM Balas GROUP BY Salida", ado::adLockOptimistic},
    };
    // Opening succeeds for these sources and only the writes fail. The first two are blocked by
    // the read-only lock; the rest ask for a writable lock but join, use DISTINCT or group, so a
    // result row does not stand for one row of one table.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origen);
        ado::Recordset rs;
        rs.Open(c.origen, cx, ado::adOpenKeyset, c.bloqueo);
        EXPECT_EQ(NumeroDeError([&] { rs.AddNew(); }), ado::errores::Operacion);
        EXPECT_EQ(NumeroDeError([&] { rs.Fields(0L).Value(9L); }), ado::errores::Operacion);
        EXPECT_EQ(NumeroDeError([&] { rs.Delete(); }), ado::errores::Operacion);
    }
    EXPECT_EQ(Contar("Balas"), 3);
}

TEST_F(Escritura, SentenciaDeAccionComoOrigenSeEjecutaYDejaElRecordsetCerrado) {
    ado::Recordset rs;
    rs.Open("UPDATE Balas SET Salida = True WHERE Id = 1", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    EXPECT_FALSE(rs.Abierto());
    EXPECT_EQ(Crudo("SELECT Salida FROM Balas WHERE Id = 1"), "-1");
    rs.Open("DELETE FROM Balas WHERE Id = 2", cx, ado::adOpenKeyset, ado::adLockOptimistic);
    EXPECT_FALSE(rs.Abierto());
    EXPECT_EQ(Contar("Balas"), 2);
    EXPECT_EQ(NumeroDeError([&] { rs.MoveNext(); }), ado::errores::Cerrado);
    // Execute returns the number of rows affected: 2, since the DELETE above removed one of the
    // three.
    EXPECT_EQ(cx.Execute("UPDATE Balas SET Peso_Neto = 1"), 2);
}

}  // namespace
