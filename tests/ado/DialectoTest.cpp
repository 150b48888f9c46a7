// What the original database answers to statements of its dialect, rule by rule, on a small gin of
// our own: trailing blanks, dates in arithmetic and as text, text order on every expression, -1/0
// truth values, "+", typed writes, TOP ties, LIKE patterns, its functions, joined UPDATE and DELETE.
// Where a form cannot be given, the statement fails saying so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "BaseTemporal.h"
#include "vb/Conversion.h"

namespace pruebas_ado {
namespace {

class Dialecto : public BaseTemporal {
protected:
    void SetUp() override {
        BaseTemporal::SetUp();
        cx.EjecutarNativo(R"(
            CREATE TABLE Terceros (Id DOUBLE PRIMARY KEY NOT NULL, Cif_Nif TEXT(20) COLLATE ES,
                Nombre TEXT(20) COLLATE ES, Activo YESNO, Fecha_Alta DATETIME, Peso LONG);
            CREATE INDEX Terceros_Cif_Nif ON Terceros (Cif_Nif);
            INSERT INTO Terceros VALUES
                (1, '12345678Z', 'Ana', -1, '2023-10-22 00:00:00', 500),
                (2, 'B12345678', 'Íñigo', 0, '2023-10-15 08:30:00', 300),
                (3, 'X1234567L', 'nuño', -1, '2023-10-01 00:00:00', 300),
                (4, 'A7654321  ', 'Zoe', 0, NULL, 100);
            CREATE TABLE Grados (Grado TEXT(2) COLLATE ES PRIMARY KEY NOT NULL, Precio DOUBLE);
            INSERT INTO Grados VALUES ('B', 1.5), ('C', 1.25);
            CREATE TABLE Palabras (P TEXT(20) COLLATE ES);
            INSERT INTO Palabras VALUES ('ñu'), ('Oca'), ('nube'), ('árbol');
            CREATE TABLE Ventas (Id DOUBLE PRIMARY KEY NOT NULL, Id_Tercero DOUBLE, Kilos LONG);
            INSERT INTO Ventas VALUES (10, 1, 50), (11, 2, 70), (12, 1, 20);
        )");
    }

    // The rows of `consulta` after `accion` as the runtime reads them: cells by CStr joined by "|",
    // rows by ";", Null as "<null>"; a failure is "ERROR: <description>". Nothing is kept.
    std::string Respuesta(const char* accion, const char* consulta) {
        std::string r;
        cx.BeginTrans();
        try {
            if (accion) cx.Execute(accion);
            if (consulta) {
                ado::Recordset rs;
                rs.Open(consulta, cx);
                for (bool primera = true; !rs.Eof(); rs.MoveNext(), primera = false) {
                    if (!primera) r += ";";
                    for (long i = 0; i < rs.FieldCount(); ++i) {
                        const vb::Variant& v = rs.Fields(i).Value();
                        r += (i ? "|" : "") + (v.esNull() ? std::string("<null>") : vb::CStr(v));
                    }
                }
            }
        } catch (const vb::ErrorVB& e) {
            r = "ERROR: " + e.descripcion;
        }
        cx.RollbackTrans();
        return r;
    }
};

TEST_F(Dialecto, ResponeComoLaBaseOriginal) {
    struct Caso {
        const char* accion;    // an UPDATE, INSERT or DELETE run first, or none
        const char* consulta;  // what is read afterwards
        const char* esperado;  // "ERROR: ..." when it must fail, and the words it must say
    } casos[] = {
        // "=" ignores trailing blanks on either side, through the index; LIKE does not.
        {nullptr, "SELECT Nombre FROM Terceros WHERE Cif_Nif = '12345678Z '", "Ana"},
        {nullptr, "SELECT Precio FROM Grados WHERE Grado = 'B      '", "1,5"},
        {nullptr, "SELECT Nombre FROM Terceros WHERE Cif_Nif = 'A7654321'", "Zoe"},
        {nullptr, "SELECT Count(*) FROM Terceros WHERE Cif_Nif LIKE 'A7654321'", "0"},
        // Dates in arithmetic, and comparisons with what it gives.
        {nullptr, "SELECT Fecha_Alta + 1, Fecha_Alta - 7 FROM Terceros WHERE Id = 1",
         "23/10/2023|15/10/2023"},
        {nullptr, "SELECT #10/22/2023# - 7, Fecha_Alta - #10/15/2023# FROM Terceros WHERE Id = 1",
         "15/10/2023|7"},
        {nullptr, "SELECT Id FROM Terceros WHERE Fecha_Alta - 7 = #10/15/2023#", "1"},
        {nullptr, "SELECT Id FROM Terceros WHERE Fecha_Alta > #10/22/2023# - 7 ORDER BY Id", "1;2"},
        // Dates as text, as the runtime writes them.
        {nullptr, "SELECT 'x' & Fecha_Alta, Len(Fecha_Alta), Left(Fecha_Alta, 2) FROM Terceros WHERE Id = 1",
         "x22/10/2023|10|22"},
        {nullptr, "SELECT 'x' & Fecha_Alta, Len(Fecha_Alta) FROM Terceros WHERE Id = 2",
         "x15/10/2023 08:30:00|19"},
        // Text compares without case and sorts in Spanish order on every text expression.
        {nullptr, "SELECT Nombre FROM Terceros WHERE Nz(Nombre, '') = 'ANA'", "Ana"},
        {nullptr, "SELECT Nombre FROM Terceros WHERE 'ANA' = IIf(Activo, Nombre, '')", "Ana"},
        {nullptr, "SELECT Count(*) FROM Grados WHERE 'abc' = 'ABC  '", "2"},
        {nullptr, "SELECT P FROM Palabras ORDER BY IIf(True, P, '')", "árbol;nube;ñu;Oca"},
        {nullptr, "SELECT P FROM Palabras ORDER BY Trim(P) DESC", "Oca;ñu;nube;árbol"},
        // Truth values are -1 and 0 wherever they are values.
        {nullptr,
         "SELECT Peso > 200, Not Activo, Activo And Peso > 200, (Peso = 1) FROM Terceros WHERE Id = 1",
         "-1|0|-1|0"},
        {nullptr, "SELECT Id FROM Terceros WHERE (Peso > 200) = True ORDER BY Id", "1;2;3"},
        {nullptr, "SELECT Id FROM Terceros WHERE (Peso > 200) = Activo ORDER BY Id", "1;3;4"},
        // "+" joins two texts, adds a number and a numeric text, and refuses other texts.
        {nullptr, "SELECT Nombre + ' ' + Cif_Nif, Peso + '5' FROM Terceros WHERE Id = 1",
         "Ana 12345678Z|505"},
        {nullptr, "SELECT Peso + Nombre FROM Terceros WHERE Id = 1", "ERROR: No coinciden los tipos"},
        // Writes convert to the column's type.
        {"UPDATE Terceros SET Fecha_Alta = '31/12/2023' WHERE Id = 4",
         "SELECT Id, Fecha_Alta + 1 FROM Terceros WHERE Fecha_Alta = #12/31/2023#", "4|01/01/2024"},
        {"INSERT INTO Terceros (Id, Nombre, Fecha_Alta) VALUES (5, 'Eva', '1/2/2024')",
         "SELECT Nombre FROM Terceros WHERE Fecha_Alta = #2/1/2024#", "Eva"},
        {"INSERT INTO Terceros (Id, Activo) SELECT 6, 5",
         "SELECT Id FROM Terceros WHERE Activo = True AND Id > 4", "6"},
        {"UPDATE Terceros SET Cif_Nif = '2023-10-22', Peso = '7' WHERE Id = 4",
         "SELECT Cif_Nif, Peso + 1 FROM Terceros WHERE Id = 4", "2023-10-22|8"},
        {"UPDATE Terceros SET Fecha_Alta = 'mañana' WHERE Id = 4", nullptr, "ERROR: No coinciden los tipos"},
        {"UPDATE Terceros SET Nombre = 'un nombre demasiado largo' WHERE Id = 4", nullptr, "ERROR: no cabe"},
        // TOP keeps the rows tied with the last one; DISTINCTROW works on one table.
        {nullptr, "SELECT TOP 2 Id FROM Terceros ORDER BY Peso DESC", "1;2;3"},
        {nullptr, "SELECT TOP 1 Peso FROM Terceros GROUP BY Peso ORDER BY Count(*) DESC", "300"},
        {nullptr, "SELECT TOP 3 Id FROM Terceros", "1;2;3"},
        {nullptr, "SELECT DISTINCTROW Nombre FROM Terceros WHERE Id = 1", "Ana"},
        {nullptr,
         "SELECT DISTINCTROW Nombre FROM Terceros INNER JOIN Ventas ON Terceros.Id = Ventas.Id_Tercero",
         "ERROR: DISTINCTROW con varias tablas"},
        // The pattern language of LIKE.
        {nullptr, "SELECT Nombre FROM Terceros WHERE Cif_Nif LIKE '########[a-z]'", "Ana"},
        {nullptr, "SELECT Count(*) FROM Terceros WHERE Cif_Nif LIKE '[!0-9]*'", "3"},
        {nullptr, "SELECT P FROM Palabras WHERE P LIKE '[n-o]*' ORDER BY P", "nube;ñu;Oca"},
        {nullptr,
         "SELECT Nombre FROM Terceros WHERE Nombre NOT LIKE '*[ae]' AND Nombre Like '?*' ORDER BY Id",
         "Íñigo;nuño"},
        // Functions of the dialect, and a date literal whose first number cannot be a month.
        {nullptr,
         "SELECT DatePart('q', Fecha_Alta), DatePart('ww', Fecha_Alta), Str(Peso) FROM Terceros WHERE Id = 1",
         "4|43| 500"},
        {nullptr, "SELECT First(Nombre), Last(Nombre) FROM Terceros", "Ana|Zoe"},
        {nullptr, "SELECT Id FROM Terceros WHERE DateValue(Fecha_Alta) = #15/10/2023#", "2"},
        // UPDATE and DELETE over a join.
        {"UPDATE Ventas INNER JOIN Terceros ON Ventas.Id_Tercero = Terceros.Id SET Ventas.Kilos = "
         "Terceros.Peso "
         "WHERE Terceros.Nombre = 'ana'",
         "SELECT Kilos FROM Ventas ORDER BY Id", "500;70;500"},
        {"UPDATE Terceros AS T INNER JOIN Ventas AS V ON V.Id_Tercero = T.Id SET T.Peso = V.Kilos WHERE V.Id "
         "= 11",
         "SELECT Peso FROM Terceros WHERE Id = 2", "70"},
        {"DELETE Ventas.* FROM Ventas INNER JOIN Terceros ON Ventas.Id_Tercero = Terceros.Id WHERE "
         "Terceros.Activo",
         "SELECT Id FROM Ventas", "11"},
        {"DELETE * FROM Ventas WHERE Kilos > 60", "SELECT Id FROM Ventas ORDER BY Id", "10;12"},
        // What cannot be given is refused by name.
        {"UPDATE Ventas LEFT JOIN Terceros ON Ventas.Id_Tercero = Terceros.Id SET Ventas.Kilos = 0", nullptr,
         "ERROR: UPDATE con LEFT JOIN"},
        {nullptr, "SELECT TOP 1 Nombre FROM Terceros ORDER BY 1",
         "ERROR: TOP con ORDER BY por número de columna"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.accion ? c.accion : "") + " / " + (c.consulta ? c.consulta : ""));
        const std::string r = Respuesta(c.accion, c.consulta);
        if (std::string(c.esperado).rfind("ERROR: ", 0) == 0) {
            EXPECT_THAT(r, ::testing::HasSubstr(c.esperado + 7));
            EXPECT_EQ(r.rfind("ERROR: ", 0), 0u) << r;
        } else {
            EXPECT_EQ(r, c.esperado);
        }
    }
}

}  // namespace
}  // namespace pruebas_ado
