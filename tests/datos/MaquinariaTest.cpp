// The record-class machinery on a small table of every column type, through a tiny class of its
// own, and its lifecycle on one real class.
#include <atomic>
#include <barrier>
#include <thread>

#include "AyudaDatos.h"
#include "datos/ClaseTabla.h"
#include "datos/PersonalDesmotadora.h"

namespace pruebas_datos {
namespace {

using vexadat::ClaseTabla;
using vexadat::Variantes;

// Eleven columns, a number the tests count on when they check how many entries a read leaves in
// the bag. Every column but Id may be Null. Id is a DOUBLE because the Ids, such as 20195280000,
// do not fit in 32 bits. The COLLATE on Texto is what makes 'a' find 'A'.
constexpr const char* kTablaPrueba =
    "CREATE TABLE Prueba (Id DOUBLE PRIMARY KEY NOT NULL, Numero DOUBLE, Texto TEXT(20) COLLATE ES, "
    "Corto SHORT, Marca YESNO, Fecha DATETIME, Memo LONGTEXT, Octeto BYTE, Usuario BYTE, "
    "Fecha_Alta DATETIME, Fecha_Modificacion DATETIME)";

// A record class with no rules of its own unless a test asks for one. The using lines let the
// tests call those members of the base directly, and Valor, Poner and Entradas look into the bag
// without passing through a typed property.
class ClasePrueba : public ClaseTabla {
public:
    explicit ClasePrueba(Variantes v = {}) : ClaseTabla("Prueba", v) {}
    using ClaseTabla::EjecutarSQL;
    using ClaseTabla::LeerListaEnRecordset;
    using ClaseTabla::sMensajeValidacion;

    // Each line gives a reader and a writer of the same name over the bag entry with that key.
    // Fecha and FechaV share the key "Fecha": the first is typed and fails on Null, the second is
    // a Variant, so it can read a Null and can be given text.
    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(double, Numero, "Numero")
    VEXA_PROPIEDAD(std::string, Texto, "Texto")
    VEXA_PROPIEDAD(std::int16_t, Corto, "Corto")
    VEXA_PROPIEDAD(bool, Marca, "Marca")
    VEXA_PROPIEDAD(vb::Fecha, Fecha, "Fecha")
    VEXA_PROPIEDAD(vb::Variant, FechaV, "Fecha")
    VEXA_PROPIEDAD(std::string, Memo, "Memo")
    VEXA_PROPIEDAD(std::uint8_t, Octeto, "Octeto")
    VEXA_PROPIEDADES_AUDITORIA(vb::Variant)

    vb::Variant Valor(std::string_view clave) const { return ObtenerValorCampo(clave); }
    // Takes any key and any type, so a test can plant entries that match no column or hold the
    // wrong kind of value.
    void Poner(std::string_view clave, vb::Variant v) { AsignarValorCampo(clave, std::move(v)); }
    // Counts the keys held, not the columns with a value: a row full of Nulls still gives 11.
    std::size_t Entradas() const { return Campos.Count(); }

    // Off by default, so the tests can save rows without a text; the validation test turns it on.
    bool exigirTexto = false;
    // With the flag off the field is not looked at. With it on, an empty Texto fails and
    // TextoRequerido leaves its message in sMensajeValidacion.
    bool EsValido() override { return !exigirTexto || TextoRequerido("Texto", "Texto de prueba"); }
};

class Maquinaria : public ConBaseDatos {
protected:
    // A plain CREATE TABLE, which fails where Prueba exists already, so each test needs a database
    // without it.
    void SetUp() override { Cn().EjecutarNativo(kTablaPrueba); }

    // User 7 is the value the tests later look for in the Usuario column.
    ClasePrueba Nueva(Variantes v = {}) {
        ClasePrueba c(v);
        c.Conexion(Cn());
        c.UsuarioClase(7);
        return c;
    }
    // Writes past the class, so the row carries no stamps and whatever is not named stays Null. An
    // empty texto leaves the column Null, not an empty string.
    void Insertar(double id, const std::string& texto = "") {
        if (texto.empty())
            Cn().Execute("INSERT INTO Prueba (Id) VALUES (?)", {vb::Variant(id)});
        else
            Cn().Execute("INSERT INTO Prueba (Id, Texto) VALUES (?, ?)",
                         {vb::Variant(id), vb::Variant(texto)});
    }
    // The Id the next insert would take at the clock's current moment; the clock is left where it was.
    double IdSiguiente() {
        // CalculaRowId may move the clock. Putting the moment back lets an Añadir that follows
        // start from the same one and reach the same Id.
        const vb::Fecha t0 = Reloj().Ahora();
        const double id = vexadat::CalculaRowId();
        Reloj().Fijar(t0);
        return id;
    }
};

// Goes through the outcomes of a read: a row, no row, no row where one is required, and a clause
// that does not parse.
TEST_F(Maquinaria, LeerFilaCargaLaPrimeraFilaOLaFaltaDeFila) {
    Insertar(1, "B");
    Insertar(2, "A");
    Insertar(3, "A");
    struct Caso {
        const char* nombre;
        std::string clausula;
        bool obligatorio;
        bool resultado;
        double id;  // Id loaded; 0 when the bag must end empty
        long error;
    };
    // Rows 2 and 3 both hold 'A', so the order decides: descending gives 3, ascending gives 2. The
    // lower-case 'a' finds them too, by the column's collation.
    const Caso casos[] = {
        {"sin fila", "Id = 99", false, false, 0, 0},
        {"sin fila y obligatoria", "Id = 99", true, false, 0, vexadat::ErrorFilaBorrada},
        {"varias filas: la primera", "Texto = 'A' ORDER BY Id DESC", false, true, 3, 0},
        {"texto sin mayusculas", "Texto = 'a' ORDER BY Id", true, true, 2, 0},
        {"clausula mal escrita", "Id = = 1", false, false, 0, ado::errores::Sintaxis},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ClasePrueba o = Nueva();
        // Planted before the read. If a read kept old entries, the count would be 1 instead of 0,
        // or 12 instead of 11.
        o.Poner("Sobrante", vb::Variant("x"));
        bool r = false;
        // ErrorDe hands back the error, or nothing, so the result of the read has to leave through
        // r.
        const auto e = ErrorDe([&] { r = o.LeerFila(c.clausula, c.obligatorio); });
        if (c.error) {
            ASSERT_TRUE(e);
            EXPECT_EQ(e->numero, c.error);
            // Errors from below are raised again with the method's name as source, whether the
            // class or the database found them.
            EXPECT_EQ(e->fuente, "LeerFila");
            if (c.error == vexadat::ErrorFilaBorrada) {
                EXPECT_EQ(e->descripcion, "La fila que se intenta leer ha sido borrada.");
            }
        } else {
            ASSERT_FALSE(e) << e->descripcion;
            EXPECT_EQ(r, c.resultado);
        }
        // Covers the two failures as well as the plain miss: none of them may leave the previous
        // row in the bag.
        if (c.id == 0) {
            EXPECT_EQ(o.Entradas(), 0u);
        } else {
            EXPECT_EQ(o.Id(), c.id);
            EXPECT_EQ(o.Entradas(), 11u);
        }
    }
}

// One clause text is used throughout, so that a statement kept from an earlier call would be met
// again after the table changes shape and after the connection is closed and reopened.
TEST_F(Maquinaria, LeerFilaConParametrosNoSeQuedaConUnaSentenciaVieja) {
    Insertar(1, "O'Brien");
    Insertar(2, "A");
    ClasePrueba o = Nueva();
    const std::string clausula = "Texto = ? ORDER BY Id";
    // A quote is plain text; texts compare without case, as everywhere.
    ASSERT_TRUE(o.LeerFila(clausula, {vb::Variant("o'brien")}));
    // The value is bound, so its quote does not end a string in the SQL.
    EXPECT_EQ(o.Id(), 1);
    // Without the last argument a miss is no error: it returns false and empties the bag.
    EXPECT_FALSE(o.LeerFila(clausula, {vb::Variant("nadie")}));
    EXPECT_EQ(o.Entradas(), 0u);
    EXPECT_TRUE(Lanza([&] { o.LeerFila(clausula, {vb::Variant("nadie")}, true); }, vexadat::ErrorFilaBorrada,
                      "LeerFila", "La fila que se intenta leer ha sido borrada."));
    // One placeholder and no values. The empty vector is spelled out so that the call takes the
    // form with values and not the one with a flag.
    EXPECT_TRUE(
        Lanza([&] { o.LeerFila(clausula, std::vector<vb::Variant>{}); }, ado::errores::Sintaxis, "LeerFila"));

    // Another workstation adds a column: the statement kept prepared reads it.
    {
        // The column is added through a second connection, so the first one gets no direct word of
        // it.
        ado::Connection otra;
        otra.Open(Cn().Fichero());
        otra.Execute("ALTER TABLE Prueba ADD COLUMN Extra TEXT(5)");
        otra.Execute("UPDATE Prueba SET Extra = 'x' WHERE Id = 2");
    }
    ASSERT_TRUE(o.LeerFila(clausula, {vb::Variant("A")}));
    // The eleven columns and Extra: the list of columns has to be taken again, not remembered from
    // the first read.
    EXPECT_EQ(o.Entradas(), 12u);
    EXPECT_EQ(o.Valor("Extra"), vb::Variant("x"));
    // And this connection drops it again.
    Cn().EjecutarNativo("ALTER TABLE Prueba DROP COLUMN Extra");
    ASSERT_TRUE(o.LeerFila(clausula, {vb::Variant("A")}));
    // The count goes down again; an entry for Extra here would come from an outdated column list.
    EXPECT_EQ(o.Entradas(), 11u);

    // A closed connection says so; opened again, the same clause reads again.
    const std::string fichero = Cn().Fichero();
    // A statement kept from before must not answer now: the error has to be the one for a closed
    // connection.
    Cn().Close();
    EXPECT_TRUE(Lanza([&] { o.LeerFila(clausula, {vb::Variant("A")}); }, ado::errores::Cerrado, "LeerFila"));
    Cn().Open(fichero);
    // The same clause has to be prepared afresh on the reopened connection.
    ASSERT_TRUE(o.LeerFila(clausula, {vb::Variant("A")}));
    EXPECT_EQ(o.Id(), 2);
}

// Row 1 has nothing but its Id, so every other column comes as Null and shows what the read puts
// in its place: 0 for numbers, an empty text, False for a yes/no, and Null kept for dates. The
// variant changes just the long text.
TEST_F(Maquinaria, NulosDeUnaFilaLeidaSegunElTipo) {
    Insertar(1);
    for (bool memoCero : {false, true}) {
        SCOPED_TRACE(memoCero ? "memo vacio como 0" : "memo vacio como texto");
        ClasePrueba o = Nueva(Variantes{.memoVacioComoCero = memoCero});
        ASSERT_TRUE(o.LeerFila("Id = 1"));
        // What the bag holds, exactly typed.
        EXPECT_EQ(o.Valor("Numero"), vb::Variant(std::int16_t{0}));
        // The zero is a 16-bit integer whatever the numeric type of the column: Numero is a DOUBLE
        // and Octeto a BYTE.
        EXPECT_EQ(o.Valor("Corto"), vb::Variant(std::int16_t{0}));
        EXPECT_EQ(o.Valor("Octeto"), vb::Variant(std::int16_t{0}));
        EXPECT_EQ(o.Valor("Usuario"), vb::Variant(std::int16_t{0}));
        EXPECT_EQ(o.Valor("Texto"), vb::Variant(std::string()));
        EXPECT_EQ(o.Valor("Marca"), vb::Variant(false));
        EXPECT_TRUE(o.Valor("Fecha").esNull());
        EXPECT_TRUE(o.Valor("Fecha_Modificacion").esNull());
        // With memoVacioComoCero the empty long text becomes a numeric 0, of the same type as the
        // numeric columns' zero.
        EXPECT_EQ(o.Valor("Memo"), memoCero ? vb::Variant(std::int16_t{0}) : vb::Variant(std::string()));
        // And what the properties give.
        EXPECT_EQ(o.Numero(), 0.0);
        // The typed properties convert that common zero to their own type.
        EXPECT_EQ(o.Corto(), 0);
        EXPECT_EQ(o.Octeto(), 0);
        EXPECT_EQ(o.Texto(), "");
        EXPECT_FALSE(o.Marca());
        // The Variant properties pass the Null on, where Fecha raises an error for the same entry.
        EXPECT_TRUE(o.FechaV().esNull());
        EXPECT_TRUE(o.FechaModificacion().esNull());
        const auto e = ErrorDe([&] { o.Fecha(); });  // a Null date through a typed property
        ASSERT_TRUE(e);
        EXPECT_EQ(e->numero, vb::errores::UsoNoValidoDeNull);
    }
}

// A long text is read whole; an empty one read as 0 goes back empty on the next update.
TEST_F(Maquinaria, TextoLargoIdaYVuelta) {
    // Long enough for a read cut at a small fixed size to show.
    const std::string largo(3000, 'x');
    Cn().Execute("INSERT INTO Prueba (Id, Memo) VALUES (?, ?)", {vb::Variant(1.0), vb::Variant(largo)});
    Insertar(2);
    for (bool memoCero : {false, true}) {
        SCOPED_TRACE(memoCero ? "memo vacio como 0" : "memo vacio como texto");
        ClasePrueba o = Nueva(Variantes{.memoVacioComoCero = memoCero});
        ASSERT_TRUE(o.LeerFila("Id = 1"));
        EXPECT_EQ(o.Memo(), largo);
        // Nothing was changed, but the update writes the bag back, so a text shortened by the read
        // would now be shortened in the table as well.
        o.Actualizar(true);
        EXPECT_EQ(Columna("Prueba", "Memo", 1), vb::Variant(largo));
        ASSERT_TRUE(o.LeerFila("Id = 2"));
        o.Actualizar(true);
        // With memoCero the bag holds a number 0 at this point; writing it as it stands would
        // store "0" in the column.
        EXPECT_EQ(vb::Texto(Columna("Prueba", "Memo", 2)), "");
        Reloj().Avanzar(1);
    }
}

TEST_F(Maquinaria, LecturaTipadaSinEntradaFallaCon94) {
    ClasePrueba o = Nueva();
    // Set and then cleared, so the reads below also prove that LimpiarCampos removes an entry that
    // existed.
    o.Texto("algo");
    o.LimpiarCampos();
    // One reader for each typed property, kept as functions so that the loop can catch each
    // failure separately.
    const std::pair<const char*, std::function<void()>> lecturas[] = {
        {"Id", [&] { o.Id(); }},         {"Numero", [&] { o.Numero(); }}, {"Texto", [&] { o.Texto(); }},
        {"Corto", [&] { o.Corto(); }},   {"Marca", [&] { o.Marca(); }},   {"Fecha", [&] { o.Fecha(); }},
        {"Octeto", [&] { o.Octeto(); }}, {"Memo", [&] { o.Memo(); }},
    };
    for (const auto& [nombre, leer] : lecturas) {
        SCOPED_TRACE(nombre);
        const auto e = ErrorDe(leer);
        ASSERT_TRUE(e);
        // The same error as for a Null value: a missing entry reads as Null, and a typed property
        // cannot hold it.
        EXPECT_EQ(e->numero, vb::errores::UsoNoValidoDeNull);
    }
    // A Variant can hold Null, so these properties report the missing entry without an error.
    EXPECT_TRUE(o.FechaV().esNull());
    EXPECT_TRUE(o.FechaAlta().esNull());
}

// Covers the keys of entries put by hand, the column names inside a clause, and the keys a read
// fills in.
TEST_F(Maquinaria, LasClavesNoDistinguenMayusculas) {
    ClasePrueba o = Nueva();
    o.Poner("TEXTO", vb::Variant("uno"));
    EXPECT_EQ(o.Texto(), "uno");
    o.Texto("dos");  // replaces the entry, whatever case it was stored under
    EXPECT_EQ(o.Entradas(), 1u);
    EXPECT_EQ(o.Valor("texto"), vb::Variant("dos"));

    Insertar(5, "cinco");
    // The lower-case column name is resolved by the database, the different spellings below by the
    // bag.
    ASSERT_TRUE(o.LeerFila("id = 5"));
    EXPECT_EQ(o.Valor("ID"), o.Valor("Id"));
    EXPECT_EQ(o.Valor("fecha_modificacion").esNull(), true);
}

// Rows written one after another by one object find each column's value in the bag whatever order
// its keys were put in and whatever their case, also when a bag lacks a key the previous one had.
TEST_F(Maquinaria, CadaFilaEscribeLoDeSuBolsaAunqueCambienElOrdenYLasMayusculas) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, vb::Variant>> bolsa;
        double numero;
        const char* texto;  // nullptr: no value
    };
    // The order matters: each bag is laid out differently from the one before, so a position
    // remembered from the previous row would pick the wrong value. The last one returns to the
    // first layout. An absent Numero is written as 0, an absent Texto as Null, and the key that is
    // no column is passed over.
    const Caso casos[] = {
        {"como las columnas", {{"Numero", vb::Variant(1.0)}, {"Texto", vb::Variant("uno")}}, 1, "uno"},
        {"otro orden", {{"Texto", vb::Variant("dos")}, {"Numero", vb::Variant(2.0)}}, 2, "dos"},
        {"otras mayúsculas", {{"TEXTO", vb::Variant("tres")}, {"numero", vb::Variant(3.0)}}, 3, "tres"},
        {"sin texto", {{"nUMERO", vb::Variant(4.0)}}, 4, nullptr},
        {"con una clave de más", {{"Otra", vb::Variant("x")}, {"Texto", vb::Variant("cinco")}}, 0, "cinco"},
        {"como la primera", {{"Numero", vb::Variant(6.0)}, {"Texto", vb::Variant("seis")}}, 6, "seis"},
    };
    // One object for all the rows: a new one for each would carry nothing over and the test would
    // prove nothing.
    ClasePrueba o = Nueva();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        o.LimpiarCampos();
        for (const auto& [clave, valor] : c.bolsa) o.Poner(clave, valor);
        o.Añadir(true);
        EXPECT_EQ(vb::CDbl(Columna("Prueba", "Numero", o.Id())), c.numero);
        const vb::Variant texto = Columna("Prueba", "Texto", o.Id());
        if (c.texto)
            EXPECT_EQ(texto, vb::Variant(c.texto));
        else
            EXPECT_TRUE(texto.esNull());
        // No bag holds a Usuario; the value comes from UsuarioClase.
        EXPECT_EQ(vb::CLng(Columna("Prueba", "Usuario", o.Id())), 7);
        Reloj().Avanzar(1);
    }
}

TEST_F(Maquinaria, AñadirEscribeLasReglasDeEscrituraYLosSellos) {
    ClasePrueba o = Nueva();
    o.LimpiarCampos();
    o.Texto("solo texto");
    // Matches no column, and must neither fail the insert nor reach the SQL.
    o.Poner("NoEsColumna", vb::Variant("se ignora"));
    // Taken just before the insert. The table is empty, so the clock's Id is the one that counts.
    const double esperado = IdSiguiente();
    o.Añadir(true);
    EXPECT_EQ(o.Id(), esperado);
    // Kept apart because the second Añadir below puts another Id in the bag.
    const double id = o.Id();
    // Absent entries: numbers 0, the rest Null.
    EXPECT_EQ(vb::CDbl(Columna("Prueba", "Numero", id)), 0.0);
    EXPECT_EQ(vb::CDbl(Columna("Prueba", "Corto", id)), 0.0);
    EXPECT_EQ(vb::CDbl(Columna("Prueba", "Octeto", id)), 0.0);
    EXPECT_TRUE(Columna("Prueba", "Fecha", id).esNull());
    // A yes/no column does not count as a number here: without an entry it stays Null instead of
    // becoming False.
    EXPECT_TRUE(Columna("Prueba", "Marca", id).esNull());
    EXPECT_TRUE(Columna("Prueba", "Fecha_Modificacion", id).esNull());
    EXPECT_EQ(Columna("Prueba", "Texto", id), vb::Variant("solo texto"));
    // Stamps: the object's user and the clock's moment, to the second.
    EXPECT_EQ(vb::CLng(Columna("Prueba", "Usuario", id)), 7);
    EXPECT_EQ(vb::FechaISO(vb::CDate(Columna("Prueba", "Fecha_Alta", id))), "2023-10-15 10:00:00");
    // The bag keeps the stamp as day-first text, the form ToDate gives, and not as a date value.
    EXPECT_EQ(o.Valor("Fecha_Alta"), vb::Variant("15/10/2023 10:00:00"));

    // A given Id is used as it is.
    o.LimpiarCampos();
    // Smaller than the Id of the row just stored, 20195280000 by the clock, and still used: a
    // given Id is not raised above the table's largest.
    o.Añadir(true, 12345678901.0);
    EXPECT_EQ(o.Id(), 12345678901.0);
    EXPECT_EQ(Filas("Prueba", "Id = 12345678901"), 1);
}

TEST_F(Maquinaria, FechasYNumerosSeEscribenPorToDateYToNum) {
    struct Caso {
        const char* nombre;
        vb::Variant fecha;
        std::string iso;  // empty: Null
    };
    // The text 12/05/2018 is read day first, as 12 May. A text that is no date is stored as Null
    // and raises no error.
    const Caso casos[] = {
        {"fecha sola", vb::Variant(vb::DateSerial(2018, 5, 12)), "2018-05-12 00:00:00"},
        {"fecha y hora", vb::Variant(Momento(2018, 5, 12, 10, 11, 12)), "2018-05-12 10:11:12"},
        {"texto dd/mm/yyyy", vb::Variant("12/05/2018"), "2018-05-12 00:00:00"},
        {"texto que no es fecha", vb::Variant("abc"), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ClasePrueba o = Nueva();
        o.LimpiarCampos();
        // Through the Variant property, because the typed one could not take the texts.
        o.FechaV(c.fecha);
        o.Poner("Numero", vb::Variant("abc"));  // no number: written as 0
        o.Poner("Corto", vb::Variant(true));    // True: -1
        o.Añadir(true);
        const vb::Variant f = Columna("Prueba", "Fecha", o.Id());
        if (c.iso.empty())
            EXPECT_TRUE(f.esNull());
        else
            EXPECT_EQ(vb::FechaISO(vb::CDate(f)), c.iso);
        EXPECT_EQ(vb::CDbl(Columna("Prueba", "Numero", o.Id())), 0.0);
        // True is stored as -1, the value VB gives it as a number.
        EXPECT_EQ(vb::CDbl(Columna("Prueba", "Corto", o.Id())), -1.0);
        Reloj().Avanzar(1);
    }
}

// The Id of an insert is the larger of the clock's and the table's largest + 1, so two inserts
// never meet whatever the clock says.
TEST_F(Maquinaria, IdEsElMayorEntreElRelojYElMayorDeLaTablaMasUno) {
    struct Caso {
        const char* caso;
        std::optional<double> desplazamiento;  // of the table's largest Id from the clock's Id
        double esperado;                       // from the clock's Id
    };
    // With R as the clock's Id: an empty table gives R; a largest Id of R - 5 gives the larger of
    // R and R - 4, which is R; a largest of R gives R + 1; a largest of R + 500 gives R + 501.
    const Caso casos[] = {
        {"tabla vacía", std::nullopt, 0},
        {"reloj por delante", -5, 0},
        {"reloj igual", 0, 1},
        {"reloj por detrás", 500, 501},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Cn().Execute("DELETE FROM Prueba");
        // Read before the earlier row goes in, since both the row's Id and the expected one are
        // measured from it.
        const double reloj = IdSiguiente();
        if (c.desplazamiento) Insertar(reloj + *c.desplazamiento, "previa");
        ClasePrueba o = Nueva();
        o.Texto("nueva");
        o.Añadir(true);
        EXPECT_EQ(o.Id(), reloj + c.esperado);
        EXPECT_EQ(Columna("Prueba", "Texto", reloj + c.esperado), vb::Variant("nueva"));
        // The clash is solved by arithmetic on the table's largest Id, not by letting the clock
        // run on to a free one.
        EXPECT_EQ(Reloj().Ahora(), comun::BaseDatosPrueba::AhoraPrueba());  // nothing waited
    }
}

// Rows added one after another in one transaction ask the table's largest Id once; whatever is
// written in between (by a statement, another object, a given Id, another transaction or another
// workstation before this transaction) still puts the next Id above every row.
TEST_F(Maquinaria, IdsSeguidosQuedanPorEncimaDeLoEscritoEntreMedias) {
    struct Caso {
        const char* caso;
        std::function<void(ClasePrueba& o, double primero)> entreMedias;
        bool otraTransaccion;  // the second insert in a transaction of its own
        double esperado;       // from the first Id
    };
    // Inserts through its own connection and commits at once, which is why its case runs between
    // two transactions and not inside one.
    const auto otroPuesto = [this](double id) {
        ado::Connection otra;
        otra.Open(Cn().Fichero());
        otra.Execute("INSERT INTO Prueba (Id, Texto) VALUES (?, 'otro puesto')", {vb::Variant(id)});
    };
    // With p as the first Id, each case leaves a largest row and expects the one after it: p + 500
    // gives 501, p + 40 gives 41, p + 70 gives 71 and p + 300 gives 301. With nothing in between,
    // the first row itself is the largest and gives 1.
    const std::vector<Caso> casos = {
        {"nada", [](ClasePrueba&, double) {}, false, 1},
        {"una sentencia", [this](ClasePrueba&, double p) { Insertar(p + 500, "sentencia"); }, false, 501},
        {"otro objeto",
         [this](ClasePrueba&, double p) {
             // A second object of the same class on the same connection: what the first one
             // remembers has to take this insert into account.
             ClasePrueba otro = Nueva();
             otro.Añadir(false, p + 40);
         },
         false, 41},
        {"un Id dado", [](ClasePrueba& o, double p) { o.Añadir(false, p + 70); }, false, 71},
        {"otro puesto entre transacciones", [&](ClasePrueba&, double p) { otroPuesto(p + 300); }, true, 301},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Cn().Execute("DELETE FROM Prueba");
        ClasePrueba o = Nueva();
        // Both inserts pass false and so join this transaction, except where the case closes it
        // after the first.
        Cn().BeginTrans();
        o.Añadir(false);
        const double primero = o.Id();
        // What was learned about the largest Id has to be dropped here, because once the
        // transaction ends another connection can write.
        if (c.otraTransaccion) Cn().CommitTrans();
        c.entreMedias(o, primero);
        if (c.otraTransaccion) Cn().BeginTrans();
        o.LimpiarCampos();
        o.Añadir(false);
        Cn().CommitTrans();
        EXPECT_EQ(o.Id(), primero + c.esperado);
        // An expected distance of 1 marks the case with nothing in between, which has two rows;
        // the others have a third.
        EXPECT_EQ(Filas("Prueba"), c.esperado == 1 ? 2 : 3);
    }
}

// A given Id that is taken is retried with the next one, nine times at most.
TEST_F(Maquinaria, ColisionDeIdReintentaHastaNueveVeces) {
    struct Caso {
        int ocupadas;  // rows already holding the Ids from the one given
        bool falla;
    };
    const double base = 20195280000;
    // Nine taken Ids run from base to base + 8, so the ninth retry finds base + 9 free. With ten
    // taken, base + 9 is occupied too, and the tenth attempt is the last.
    for (const Caso c : {Caso{0, false}, Caso{1, false}, Caso{9, false}, Caso{10, true}}) {
        SCOPED_TRACE(c.ocupadas);
        Cn().Execute("DELETE FROM Prueba");
        for (int i = 0; i < c.ocupadas; ++i) Insertar(base + i, "ocupada");
        ClasePrueba o = Nueva();
        o.Texto("nueva");
        const auto e = ErrorDe([&] { o.Añadir(true, base); });
        // Holds after the failure as well: the attempts leave no level open behind them.
        EXPECT_EQ(Cn().NivelTransaccion(), 0);
        if (c.falla) {
            ASSERT_TRUE(e);
            // When the retries run out, the database's own error comes out, with Añadir as its
            // source.
            EXPECT_EQ(e->numero, ado::errores::ClaveDuplicada);
            EXPECT_EQ(e->fuente, "Añadir");
            EXPECT_EQ(Filas("Prueba"), c.ocupadas);
            EXPECT_EQ(o.Id(), base + 9);  // the last Id tried stays in the bag
        } else {
            ASSERT_FALSE(e) << e->descripcion;
            // The Id in the bag is the one finally stored, not the one asked for, so a caller has
            // to read it back.
            EXPECT_EQ(o.Id(), base + c.ocupadas);
            EXPECT_EQ(Columna("Prueba", "Texto", base + c.ocupadas), vb::Variant("nueva"));
        }
    }
}

// The same refusal by four ways: adding and updating, each in its own transaction and in the
// caller's.
TEST_F(Maquinaria, ValidacionFallidaNoEscribeNiDejaTransaccion) {
    Insertar(1, "original");
    struct Caso {
        const char* nombre;
        bool transaccionDelLlamador;
        std::function<void(ClasePrueba&)> metodo;
        const char* fuente;
    };
    const Caso casos[] = {
        {"Añadir propio", false, [](ClasePrueba& o) { o.Añadir(true); }, "Añadir"},
        {"Añadir en la del llamador", true, [](ClasePrueba& o) { o.Añadir(false); }, "Añadir"},
        {"Actualizar propio", false, [](ClasePrueba& o) { o.Actualizar(true); }, "Actualizar"},
        {"Actualizar en la del llamador", true, [](ClasePrueba& o) { o.Actualizar(false); }, "Actualizar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ClasePrueba o = Nueva();
        ASSERT_TRUE(o.LeerFila("Id = 1"));
        // Turned on after the read, so that the save is what meets the rule.
        o.exigirTexto = true;
        o.Texto("");
        if (c.transaccionDelLlamador) Cn().BeginTrans();
        EXPECT_TRUE(Lanza([&] { c.metodo(o); }, vexadat::ErrorValidacion, c.fuente,
                          "Falta dato requerido: Texto de prueba."));
        EXPECT_EQ(o.sMensajeValidacion, "Falta dato requerido: Texto de prueba.");
        // A save that opened its transaction closes it; one that runs in the caller's leaves it
        // open at level 1 for the caller to decide.
        EXPECT_EQ(Cn().NivelTransaccion(), c.transaccionDelLlamador ? 1 : 0);
        if (c.transaccionDelLlamador) Cn().RollbackTrans();
        EXPECT_EQ(Filas("Prueba"), 1);
        EXPECT_EQ(Columna("Prueba", "Texto", 1), vb::Variant("original"));
        // No stamp means the row was not touched even for a moment that was then kept.
        EXPECT_TRUE(Columna("Prueba", "Fecha_Modificacion", 1).esNull());
    }
}

TEST_F(Maquinaria, FilaDesaparecidaDa9000EnActualizarYBorrar) {
    struct Caso {
        const char* fuente;
        std::function<void(ClasePrueba&)> metodo;
        const char* texto;
    };
    const Caso casos[] = {
        {"Actualizar", [](ClasePrueba& o) { o.Actualizar(true); },
         "La fila que se intenta actualizar ha sido borrada."},
        {"Borrar", [](ClasePrueba& o) { o.Borrar(true); }, "La fila ha sido borrada por otro proceso."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fuente);
        // Inserted again in each round, because the previous one ended with the row deleted.
        Insertar(1, "x");
        ClasePrueba o = Nueva();
        ASSERT_TRUE(o.LeerFila("Id = 1"));
        // Deletes the row behind the object's back; its bag still holds the Id and all the values.
        Cn().Execute("DELETE FROM Prueba WHERE Id = 1");
        // One error number for both methods, each with its own text.
        EXPECT_TRUE(Lanza([&] { c.metodo(o); }, vexadat::ErrorFilaBorrada, c.fuente, c.texto));
        EXPECT_EQ(Cn().NivelTransaccion(), 0);
        EXPECT_EQ(Filas("Prueba"), 0);
    }
}

// The check is on the source and on the level left, not on the error's number: whatever fails
// inside must come out as a failure of Actualizar with its transaction closed.
TEST_F(Maquinaria, SinIdEnLaBolsaActualizarFallaConLaFuenteDelMetodo) {
    ClasePrueba o = Nueva();
    o.Texto("sin id");
    const auto e = ErrorDe([&] { o.Actualizar(true); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->fuente, "Actualizar");
    EXPECT_EQ(Cn().NivelTransaccion(), 0);
}

// Four saves under one outer transaction: an insert and an update that join it, an insert with a
// nested level of its own, and a delete that fails. The outer rollback has to undo the three that
// worked.
TEST_F(Maquinaria, TransaccionFalsaDejaCommitYRollbackAlLlamador) {
    Insertar(1, "previa");
    Cn().BeginTrans();
    ClasePrueba o = Nueva();
    o.Texto("nueva");
    o.Añadir(false);
    ASSERT_TRUE(o.LeerFila("Id = 1"));
    o.Texto("cambiada");
    o.Actualizar(false);
    ClasePrueba p = Nueva();
    p.Texto("anidada");
    p.Añadir(true);  // its own level, nested in the caller's
    ClasePrueba q = Nueva();
    // No row has this Id, so the delete fails inside the caller's transaction.
    q.Id(999);
    EXPECT_TRUE(Lanza([&] { q.Borrar(false); }, vexadat::ErrorFilaBorrada, "Borrar"));
    EXPECT_EQ(Cn().NivelTransaccion(), 1);  // a failure with False leaves the caller's transaction alone
    // The row from before, the one added by o and the nested one.
    EXPECT_EQ(Filas("Prueba"), 3);
    // Takes back the nested insert too: finishing its own level did not make it permanent.
    Cn().RollbackTrans();
    EXPECT_EQ(Filas("Prueba"), 1);
    EXPECT_EQ(Columna("Prueba", "Texto", 1), vb::Variant("previa"));
}

// A list is null when there is no row, and also when its single row holds nothing but Nulls and
// empty texts.
TEST_F(Maquinaria, LeerListaDaNuloSinFilasOConUnaFilaVacia) {
    Cn().Execute("INSERT INTO Prueba (Id, Texto) VALUES (1, '')");
    Cn().Execute("INSERT INTO Prueba (Id, Corto, Marca) VALUES (2, 0, False)");
    struct Caso {
        const char* sentencia;
        bool nulo;
        std::size_t columnas, filas;
    };
    // Row 1 has an empty Texto and Nulls, so its selection is null. Row 2 has Corto 0 and Marca
    // False, which count as values. Two rows give a list even if both hold just Null.
    const Caso casos[] = {
        {"SELECT Id FROM Prueba WHERE Id = 99", true, 0, 0},
        {"SELECT Numero, Texto, Fecha FROM Prueba WHERE Id = 1", true, 0, 0},
        {"SELECT Corto, Numero FROM Prueba WHERE Id = 2", false, 2, 1},
        {"SELECT Marca, Fecha FROM Prueba WHERE Id = 2", false, 2, 1},  // False is a value
        {"SELECT Numero FROM Prueba ORDER BY Id", false, 1, 2},         // two rows of Null
    };
    ClasePrueba o = Nueva();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sentencia);
        const vexadat::Lista l = o.LeerLista(c.sentencia);
        // An ASSERT, because the list is dereferenced right after.
        ASSERT_EQ(!l.has_value(), c.nulo);
        if (l) {
            EXPECT_EQ(l->Columnas(), c.columnas);
            EXPECT_EQ(l->Filas(), c.filas);
        }
        // Read in parts, the same rows (parts of one row are read two at a time: the lone empty
        // row is still recognised).
        std::size_t filas = 0;
        // For a null list the function must not be called at all: a call would compare its columns
        // with the 0 of the case and fail.
        o.LeerListaPorPartes(c.sentencia, 1, [&](vb::Matriz& m) {
            EXPECT_EQ(m.Columnas(), c.columnas);
            filas += m.Filas();
        });
        EXPECT_EQ(filas, c.filas);
    }
    // The recordset form follows the same rule and tells it with a null pointer.
    auto rs = o.LeerListaEnRecordset("SELECT Numero, Texto FROM Prueba WHERE Id = 1");
    EXPECT_EQ(rs, nullptr);
    rs = o.LeerListaEnRecordset("SELECT Id FROM Prueba WHERE Id = 99");
    EXPECT_EQ(rs, nullptr);
    rs = o.LeerListaEnRecordset("SELECT Id FROM Prueba ORDER BY Id");
    ASSERT_NE(rs, nullptr);
    EXPECT_TRUE(rs->Eof());  // read through by the test of its rows
    // The rows have been walked to the end, so a caller has to go back to the first before
    // reading.
    rs->MoveFirst();
    EXPECT_EQ(vb::CDbl((*rs)["Id"]), 1.0);
}

// The source of an error is what a caller sees of where it failed, so each name is checked letter
// by letter.
TEST_F(Maquinaria, CadaMetodoRelanzaConSuNombreComoFuente) {
    struct Caso {
        const char* nombre;
        bool generacionA;
        std::function<void(ClasePrueba&)> metodo;
        const char* fuente;
    };
    // LeerLista is the one whose source depends on the variant: "Leer Lista." with generacionA,
    // "LeerLista" without. LeerListaPorPartes reports itself under LeerLista's name. The
    // statements fail to parse, except the last, which names a column that does not exist.
    const Caso casos[] = {
        {"LeerLista A", true, [](ClasePrueba& o) { o.LeerLista("SELECT FROM"); }, "Leer Lista."},
        {"LeerLista B", false, [](ClasePrueba& o) { o.LeerLista("SELECT FROM"); }, "LeerLista"},
        {"LeerListaPorPartes", true,
         [](ClasePrueba& o) { o.LeerListaPorPartes("SELECT FROM", 10, [](vb::Matriz&) {}); }, "Leer Lista."},
        {"LeerListaEnRecordset", true, [](ClasePrueba& o) { o.LeerListaEnRecordset("SELECT FROM"); },
         "LeerListaEnRecordset"},
        {"EjecutarSQL", true, [](ClasePrueba& o) { o.EjecutarSQL("UPDATE Prueba SET WHERE"); },
         "EjecutarSQL"},
        {"LeerFila", false, [](ClasePrueba& o) { o.LeerFila("Nada = 1"); }, "LeerFila"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ClasePrueba o = Nueva(Variantes{.generacionA = c.generacionA});
        const auto e = ErrorDe([&] { c.metodo(o); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->fuente, c.fuente);
        EXPECT_FALSE(e->descripcion.empty());
    }
    // An action statement takes effect and returns nothing.
    Insertar(1, "a");
    ClasePrueba o = Nueva();
    o.EjecutarSQL("UPDATE Prueba SET Texto = 'b' WHERE Id = 1");
    EXPECT_EQ(Columna("Prueba", "Texto", 1), vb::Variant("b"));
}

// ---- Lifecycle on the test class and on one real class ----

struct RasgosPrueba {
    using Clase = ClasePrueba;
    // What Ciclo needs to know of a class: its table, one text column to follow, and how to write
    // and read that column through the object.
    static constexpr const char* tabla = "Prueba";
    static constexpr const char* columna = "Texto";
    // Sets the text alone, as this class requires nothing else.
    static void Llenar(Clase& c, const std::string& v) { c.Texto(v); }
    static std::string Leer(Clase& c) { return c.Texto(); }
};

struct RasgosPersonal {
    using Clase = vexadat::PersonalDesmotadora;
    static constexpr const char* tabla = "Personal_Desmotadora";
    static constexpr const char* columna = "Cargo";
    // Sets the same two other fields each time, so Cargo is what varies from one save to the next.
    static void Llenar(Clase& c, const std::string& v) {
        c.IdTercero(12240000);
        c.Cargo(v);
        c.EnVirtudDe("PODER NOTARIAL");
    }
    static std::string Leer(Clase& c) { return c.Cargo(); }
};

// Each test below runs once with each traits struct. Because the base depends on the template
// parameter, the tests reach its members through this->.
template <class R>
class Ciclo : public ConBaseDatos {
protected:
    using Clase = typename R::Clase;
    // Done for both types, although RasgosPersonal works on a table the database already has.
    void SetUp() override { Cn().EjecutarNativo(kTablaPrueba); }
    // User 3 by default; tests that must tell who wrote the row pass another number.
    Clase Nueva(ado::Connection& cn, std::uint8_t usuario = 3) {
        Clase c;
        c.Conexion(cn);
        c.UsuarioClase(usuario);
        return c;
    }
    Clase Nueva() { return Nueva(Cn()); }
    // Inserts one row and returns its Id; `actualizada` also gives it a modification stamp.
    double Sembrar(bool actualizada) {
        // Moves the clock on after each write, so on return it stands one second past the last
        // stamp and a later save gets a different one. Without the update the row's modification
        // stamp is Null, a case the conflict check has to handle apart.
        Clase c = Nueva();
        R::Llenar(c, "INICIAL");
        c.Añadir(true);
        if (actualizada) {
            Reloj().Avanzar(1);
            c.Actualizar(true);
        }
        Reloj().Avanzar(1);
        return c.Id();
    }
    std::string Guardado(double id) { return vb::Texto(Columna(R::tabla, R::columna, id)); }
    // Two workstations that have read row `id`: the first on this test's connection, the second on
    // `otra`, which it opens.
    std::pair<Clase, Clase> DosQueLeen(ado::Connection& otra, double id) {
        // b keeps using otra after the return, so the caller must declare the connection before
        // the pair and keep it open. Users 1 and 2 tell afterwards whose save stayed. The reads
        // are checked with EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        otra.Open(this->bd_.Fichero().string());
        auto a = Nueva(Cn(), 1);
        auto b = Nueva(otra, 2);
        EXPECT_TRUE(a.LeerFila(IdSql(id)));
        EXPECT_TRUE(b.LeerFila(IdSql(id)));
        return {std::move(a), std::move(b)};
    }
};

using Clases = ::testing::Types<RasgosPrueba, RasgosPersonal>;
// Both the small class and a real one have to pass the same lifecycle.
TYPED_TEST_SUITE(Ciclo, Clases);

TYPED_TEST(Ciclo, AñadirLeerActualizarBorrar) {
    auto c = this->Nueva();
    TypeParam::Llenar(c, "UNO");
    c.Añadir(true);
    const double id = c.Id();
    EXPECT_EQ(this->Filas(TypeParam::tabla, IdSql(id)), 1);

    // Opened as user 9 on a row written by user 3: the read shows the row's user, and the update
    // replaces it with the object's.
    auto d = this->Nueva(this->Cn(), 9);
    ASSERT_TRUE(d.LeerFila(IdSql(id), true));
    EXPECT_EQ(TypeParam::Leer(d), "UNO");
    EXPECT_EQ(d.Usuario(), 3);
    this->Reloj().Avanzar(60);
    TypeParam::Llenar(d, "DOS");
    d.Actualizar(true);
    // Works because the first save also refreshes what the object remembers of the row; otherwise
    // its own change would look like another user's.
    d.Actualizar(true);  // the same object twice in a row passes its own check
    EXPECT_EQ(this->Guardado(id), "DOS");
    EXPECT_EQ(vb::CLng(this->Columna(TypeParam::tabla, "Usuario", id)), 9);
    // The clock started at 10:00:00 and moved 60 seconds.
    EXPECT_EQ(vb::FechaISO(vb::CDate(this->Columna(TypeParam::tabla, "Fecha_Modificacion", id))),
              "2023-10-15 10:01:00");
    EXPECT_EQ(vb::CDbl(this->Columna(TypeParam::tabla, "Id", id)), id);  // never rewritten

    d.Borrar(true);
    EXPECT_EQ(this->Filas(TypeParam::tabla, IdSql(id)), 0);
    EXPECT_EQ(this->Cn().NivelTransaccion(), 0);
}

TYPED_TEST(Ciclo, DosAltasEnElMismoSegundoTomanIdsConsecutivos) {
    const vb::Fecha t0 = this->Reloj().Ahora();
    auto a = this->Nueva();
    TypeParam::Llenar(a, "A");
    a.Añadir(true);
    // Back to the first insert's moment, so both objects start from the same clock Id and the
    // second must go one above the row already there.
    this->Reloj().Fijar(t0);
    auto b = this->Nueva();
    TypeParam::Llenar(b, "B");
    b.Añadir(true);
    EXPECT_EQ(b.Id(), a.Id() + 1);
    EXPECT_EQ(this->Guardado(a.Id()), "A");
    EXPECT_EQ(this->Guardado(b.Id()), "B");
}

// Another object updates the row between this object's read and its update: the update is refused
// and the other's change stays, whether or not the row had been updated before it was read.
TYPED_TEST(Ciclo, ActualizarTrasElCambioDeOtroDa9001) {
    // In the second round the row is read with a Null stamp, so a check that skipped Null would
    // let the late save through.
    for (bool actualizadaAntes : {true, false}) {
        SCOPED_TRACE(actualizadaAntes ? "fila ya actualizada" : "fila nunca actualizada");
        const double id = this->Sembrar(actualizadaAntes);
        auto yo = this->Nueva();
        // A second object on the same connection: the conflict is between objects, not between
        // connections.
        auto otro = this->Nueva();
        ASSERT_TRUE(yo.LeerFila(IdSql(id)));
        ASSERT_TRUE(otro.LeerFila(IdSql(id)));
        // Gives the other's save a stamp different from the one read; the next test takes this
        // help away.
        this->Reloj().Avanzar(1);
        TypeParam::Llenar(otro, "DEL OTRO");
        otro.Actualizar(true);
        TypeParam::Llenar(yo, "MIO");
        EXPECT_TRUE(Lanza([&] { yo.Actualizar(true); }, vexadat::ErrorFilaCambiada, "Actualizar",
                          "Otro usuario ha realizado cambios en esta fila."));
        // The refused save must not have overwritten the row.
        EXPECT_EQ(this->Guardado(id), "DEL OTRO");
        EXPECT_EQ(this->Cn().NivelTransaccion(), 0);
    }
}

// Two workstations save one row in the same second as its previous save: the stamps are equal,
// yet the second save is refused and the first one's value stays.
TYPED_TEST(Ciclo, MismoSegundoDosConexionesNoPierdeElPrimerCambio) {
    for (bool actualizadaAntes : {true, false}) {
        SCOPED_TRACE(actualizadaAntes ? "fila ya actualizada" : "fila nunca actualizada");
        const double id = this->Sembrar(actualizadaAntes);
        // Kept to prove at the end that the whole exchange took place in one second.
        const vb::Fecha instante = this->Reloj().Ahora();
        if (actualizadaAntes) {
            // For a row already updated, puts its stamp at the current second, so that a's save
            // writes the same stamp again and b cannot see the change by comparing it.
            auto previo = this->Nueva();
            ASSERT_TRUE(previo.LeerFila(IdSql(id)));
            previo.Actualizar(true);  // the row's last save is this very second
        }
        ado::Connection otra;
        auto [a, b] = this->DosQueLeen(otra, id);
        TypeParam::Llenar(a, "PRIMERO");
        a.Actualizar(true);
        TypeParam::Llenar(b, "SEGUNDO");
        // b read before a's save, and the equal stamps say nothing changed, so the refusal has to
        // rest on more than the stamp.
        EXPECT_TRUE(Lanza([&] { b.Actualizar(true); }, vexadat::ErrorFilaCambiada, "Actualizar"));
        EXPECT_EQ(this->Guardado(id), "PRIMERO");
        EXPECT_EQ(this->Reloj().Ahora(), instante);
        // Closed before the next round opens a new one on the same file.
        otra.Close();
    }
}

// A save inside the caller's transaction that the caller rolls back leaves the row as read: the
// retry of the same object is no conflict, while another user's change still is.
TYPED_TEST(Ciclo, ReintentoTrasDeshacerElLlamadorNoEsConflicto) {
    // After a rollback the row is back to what was read, while the object may remember the stamp
    // of the save that was undone. Both halves matter: the retry has to pass and a real change has
    // to be caught.
    const double id = this->Sembrar(true);
    auto yo = this->Nueva();
    ASSERT_TRUE(yo.LeerFila(IdSql(id)));
    TypeParam::Llenar(yo, "REINTENTADO");
    this->Cn().BeginTrans();
    yo.Actualizar(false);
    this->Cn().RollbackTrans();
    // Makes the retry's stamp differ from the undone one, so the two cannot be taken for each
    // other by chance.
    this->Reloj().Avanzar(5);
    yo.Actualizar(true);
    EXPECT_EQ(this->Guardado(id), "REINTENTADO");

    auto otro = this->Nueva();
    ASSERT_TRUE(otro.LeerFila(IdSql(id)));
    TypeParam::Llenar(otro, "DEL OTRO");
    otro.Actualizar(true);
    // yo is not read again: it goes by its own last save, which otro has since replaced.
    TypeParam::Llenar(yo, "MIO");
    EXPECT_TRUE(Lanza([&] { yo.Actualizar(true); }, vexadat::ErrorFilaCambiada, "Actualizar"));
    EXPECT_EQ(this->Guardado(id), "DEL OTRO");
}

TYPED_TEST(Ciclo, SinSelloEnLaBolsaNoHayComprobacion) {
    const double id = this->Sembrar(true);
    // A bag built by property writes carries no stamp: the update goes through.
    auto c = this->Nueva();
    // Just the Id and the fields to write, with no read, so there is nothing to compare the row
    // with.
    c.Id(id);
    TypeParam::Llenar(c, "ESCRITA");
    c.Actualizar(true);
    EXPECT_EQ(this->Guardado(id), "ESCRITA");
    // A row never updated and read by this object alone: no check, and the stamp is set.
    const double nueva = this->Sembrar(false);
    auto d = this->Nueva();
    ASSERT_TRUE(d.LeerFila(IdSql(nueva)));
    TypeParam::Llenar(d, "PRIMERA");
    d.Actualizar(true);
    EXPECT_FALSE(this->Columna(TypeParam::tabla, "Fecha_Modificacion", nueva).esNull());
}

// Two workstations on one file, each with its own connection: both read, then both update at once.
TYPED_TEST(Ciclo, CarreraEntreDosConexionesUnExitoYUn9001) {
    // The outcome must be the same whichever thread goes first, so the checks ask who failed
    // instead of expecting a fixed winner.
    for (bool actualizadaAntes : {true, false}) {
        SCOPED_TRACE(actualizadaAntes ? "fila ya actualizada" : "fila nunca actualizada");
        const double id = this->Sembrar(actualizadaAntes);
        ado::Connection otra;
        auto [a, b] = this->DosQueLeen(otra, id);
        TypeParam::Llenar(a, "PUESTO A");
        TypeParam::Llenar(b, "PUESTO B");
        // Moved before the threads start, so both save at the same moment.
        this->Reloj().Avanzar(1);

        // Holds each thread until the other is ready, so that the two updates really overlap.
        std::barrier salida(2);
        // One for each thread, written by it alone and read after both joins, so no lock is
        // needed.
        std::optional<vb::ErrorVB> errorA, errorB;
        std::thread ta([&] {
            salida.arrive_and_wait();
            errorA = ErrorDe([&] { a.Actualizar(true); });
        });
        std::thread tb([&] {
            salida.arrive_and_wait();
            errorB = ErrorDe([&] { b.Actualizar(true); });
        });
        ta.join();
        tb.join();

        ASSERT_NE(errorA.has_value(), errorB.has_value()) << "exactly one of the two must fail";
        const auto& perdedor = errorA ? *errorA : *errorB;
        // The loser must hear that the row changed; an error about a busy database would not tell
        // the user to read it again.
        EXPECT_EQ(perdedor.numero, vexadat::ErrorFilaCambiada) << perdedor.descripcion;
        EXPECT_EQ(this->Guardado(id), errorA ? "PUESTO B" : "PUESTO A");
        // The stored user has to belong to the same save as the stored text: 1 is a, 2 is b.
        EXPECT_EQ(vb::CLng(this->Columna(TypeParam::tabla, "Usuario", id)), errorA ? 2 : 1);
        EXPECT_EQ(this->Cn().NivelTransaccion(), 0);
        EXPECT_EQ(otra.NivelTransaccion(), 0);
        otra.Close();
    }
}

// ---- basFunciones ----

TEST(CalculaRowId, ValoresDeReferencia) {
    // There is no fixture here, so the test installs a clock of its own and keeps the pointer to
    // move it.
    auto reloj = std::make_shared<vb::RelojFijo>(vb::Fecha(0));
    vb::InstalarReloj(reloj);
    struct Caso {
        vb::Fecha momento;
        double id;
    };
    // For whole seconds the Id is a hundred times the seconds since 22/05/2017 at midnight:
    // 23/05/2017 10:00 is 86400 + 36000 = 122400 seconds, which gives 12240000. With thousandths,
    // 00:10:00.123 gives 60000 for its 600 seconds and 30 more.
    const Caso casos[] = {
        {Momento(2017, 5, 23, 10, 0, 0), 12240000},
        {Momento(2018, 1, 1, 12, 0, 0), 1939680000},
        {Momento(2017, 5, 22, 0, 0, 5), 500},  // timer product under 8 digits: still padded
        // The timer's hundredths and thousandths while its product has 7 digits, then 8 (the last
        // zero): its seventh digit and the one before it.
        {Momento(2017, 5, 22, 0, 10, 0, 123), 60030},
        {Momento(2017, 5, 22, 1, 0, 0, 123), 360030},
        {Momento(2017, 5, 22, 2, 46, 39, 873), 999930},
        {Momento(2023, 10, 15, 10, 0, 0), 20195280000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(vb::FechaISO(c.momento));
        reloj->Fijar(c.momento);
        EXPECT_EQ(vexadat::CalculaRowId(), c.id);
    }
    // Two moments of one second can give the same Id, so the clock alone does not make Ids unique;
    // an insert also looks at the table's largest.
    reloj->Fijar(Momento(2017, 5, 23, 10, 0, 0, 300));
    const double primero = vexadat::CalculaRowId();
    reloj->Fijar(Momento(2017, 5, 23, 10, 0, 0, 600));
    EXPECT_EQ(vexadat::CalculaRowId(), primero);
    // Takes the clock out again, so that later tests do not run on this fixed one.
    vb::InstalarReloj(nullptr);
}

TEST(BasFunciones, ToNum) {
    // Numbers and numeric texts come back as they are, the text "25" still a text. Booleans turn
    // into -1 or 0, and Null and anything not numeric into 0. "1.234,5" counts as not numeric
    // because of its thousands point.
    const std::pair<vb::Variant, vb::Variant> casos[] = {
        {vb::Variant(vb::Null), vb::Variant(std::int16_t{0})},
        {vb::Variant(25L), vb::Variant(25L)},
        {vb::Variant(12.5), vb::Variant(12.5)},
        {vb::Variant("25"), vb::Variant("25")},
        {vb::Variant(true), vb::Variant(std::int16_t{-1})},
        {vb::Variant(false), vb::Variant(std::int16_t{0})},
        {vb::Variant("abc"), vb::Variant(std::int16_t{0})},
        {vb::Variant("1.234,5"), vb::Variant(std::int16_t{0})},
    };
    for (const auto& [entrada, salida] : casos) {
        SCOPED_TRACE(vb::Texto(entrada));
        EXPECT_EQ(vexadat::ToNum(entrada), salida);
    }
}

TEST(BasFunciones, ToDate) {
    // The result is a text, or Null when there is no date. A midnight time is left out, and so is
    // the date of a bare time; a text is normalized, so 1/2/2019 comes back as 01/02/2019.
    const std::pair<vb::Variant, vb::Variant> casos[] = {
        {vb::Variant(vb::Null), vb::Variant(vb::Null)},
        {vb::Variant(), vb::Variant(vb::Null)},
        {vb::Variant("abc"), vb::Variant(vb::Null)},
        {vb::Variant(vb::DateSerial(2018, 5, 12)), vb::Variant("12/05/2018")},
        {vb::Variant(Momento(2018, 5, 12, 10, 11, 12)), vb::Variant("12/05/2018 10:11:12")},
        {vb::Variant(vb::TimeSerial(10, 11, 12)), vb::Variant("10:11:12")},
        {vb::Variant("12/05/2018 10:11:12"), vb::Variant("12/05/2018 10:11:12")},
        {vb::Variant("1/2/2019"), vb::Variant("01/02/2019")},
    };
    for (const auto& [entrada, salida] : casos) {
        SCOPED_TRACE(vb::Texto(entrada));
        EXPECT_EQ(vexadat::ToDate(entrada), salida);
    }
}

TEST(BasFunciones, EsNumericoYTiposDeCampo) {
    // The comma is the decimal sign and may appear once. A point as thousands separator is
    // refused, and so is the empty text.
    for (const char* si : {"12,5", "25", "-3"}) EXPECT_TRUE(vexadat::EsNumerico(si)) << si;
    for (const char* no : {"1.234,5", "1..2", "1,2,3", "abc", ""})
        EXPECT_FALSE(vexadat::EsNumerico(no)) << no;
    // Codes on both sides of what each function takes: 7 counts as a date and 135 does not, while
    // 131 and 17 count as numbers and 21 and 139 do not.
    EXPECT_FALSE(vexadat::IsADODate(135));
    EXPECT_TRUE(vexadat::IsADODate(7));
    EXPECT_TRUE(vexadat::IsADONUM(131));
    EXPECT_TRUE(vexadat::IsADONUM(17));
    EXPECT_FALSE(vexadat::IsADONUM(21));
    EXPECT_FALSE(vexadat::IsADONUM(139));
    EXPECT_TRUE(vexadat::IsADOBool(11));
    // The conversion stops at the first zero byte, so the 'x' after it is dropped.
    EXPECT_EQ(vexadat::BytesAString({'/', 0, 'x'}), "/");
}

}  // namespace
}  // namespace pruebas_datos
