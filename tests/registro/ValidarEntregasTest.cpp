// A day's deliveries linked into a register sheet: several centres with annulled deliveries, the
// refusals (each leaving the database as it was, and naming the delivery's own centre and whole
// number), the sheet numbering, a sheet whose deliveries are all annulled, an incomplete delivery, a
// record failure reported in the error window, and the deletion that undoes a sheet.
#include <gtest/gtest.h>

#include "PruebaRegistro.h"
#include "shell/Globales.h"
#include "vb/Conversion.h"

namespace {

using namespace vexa;

class Validar : public pruebas::PruebaRegistro {
protected:
    // Runs the linking with the fixture's signer and keeps the totals in the member whatever the
    // result, so a test can read them after the call. The local starts anew on each call and
    // carries nothing over from an earlier sheet.
    ResultadoRelacion Construir(const std::string& numero, vb::Fecha fecha) {
        TotalesRelacion t;
        const ResultadoRelacion r = ValidarEntregas({numero, fecha, firmante}, t);
        totales = t;
        return r;
    }
    TotalesRelacion totales;
};

TEST_F(Validar, VariosCentrosConAnuladasEnUnaHojaConSuEntradaDeAlgodon) {
    // Number 4 is the annulled one, so this centre adds 1000 + 2000 + 3000 + 5000 = 11000 kilos
    // from five deliveries.
    for (int n = 1; n <= 5; ++n) Entrega("00", n, Dia(15), 1000 * n, n == 4);
    Entrega("00", 6, Dia(16), 9999);  // another day: not in the sheet
    Entrega("01", 1, Dia(15), 700);
    Entrega("01", 2, Dia(15), 0, true);  // annulled with no weight: linked, adds nothing
    ASSERT_EQ(Construir("0001", Dia(15)), ResultadoRelacion::Guardada);
    EXPECT_TRUE(Mensajes().empty());
    // Annulled deliveries count as deliveries though they add no weight: five of centre 00 and two
    // of centre 01.
    EXPECT_EQ(totales.numeroEntregas, 7);
    // The 700 kilos of centre 01 belong to the sheet, making 11700, but not to the raw-cotton
    // entry checked below, which stays at 11000.
    EXPECT_EQ(totales.pesoTotal, 1000 + 2000 + 3000 + 5000 + 700);
    const std::string id = IdSql(IdRelacionEntradasActual);
    // The sheet is stored under centre 00 even though it also gathers deliveries of centre 01.
    EXPECT_EQ(Valor("SELECT Numero_Relacion & '/' & Codigo_Centro_Recepcion & '/' & Numero_Entregas & '/' & "
                    "Peso_Total & '/' & Id_Tercero_Desmotadora FROM Relacion_De_Entradas"),
              "0001/00/7/11700/" + IdSql(firmante));
    // The link is the sheet's id written into the delivery rows. The delivery of the 16th must not
    // carry it, hence 7 of the 8 stored.
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Id_Relacion_Entrada = " + id), 7);
    // The day's entry counts the gin's own centre and the deliveries that are not annulled.
    EXPECT_EQ(
        Columna("SELECT Entrada_Salida & '/' & Cantidad & '/' & Concepto & '/' & Id_Libro_Contabilidad FROM "
                "Contabilidad_Algodon WHERE Id_Relacion_Entrada = " +
                id),
        std::vector<std::string>{"E/11000/Libro Registro Entradas Nº : " + factoria + "0001/0"});
    EXPECT_TRUE(RelacionEntradasGuardada);
    EXPECT_EQ(SiguienteNumeroRelacion(), "0002");
}

TEST_F(Validar, LasNegativasDejanLaBaseComoEstabaYNombranLaEntregaReal) {
    // The message is compared as a prefix and the extra text as a suffix placed after the factory
    // code; an empty extra skips the suffix check. The preparation receives the fixture by
    // reference and can call its writers because they are public.
    struct Caso {
        const char* nombre;
        std::function<void(pruebas::PruebaRegistro&)> preparar;
        std::string numero;
        std::string mensaje;  // the start of the box's text
        std::string extra;    // what follows on its last line
    };
    const std::vector<Caso> casos = {
        {"sin entregas del día", [](pruebas::PruebaRegistro& p) { p.Entrega("00", 1, Dia(14), 100); }, "0001",
         "No hay Documentos de Control para el día seleccionado.", ""},
        {"hueco en la numeración",
         [](pruebas::PruebaRegistro& p) {
             // With 1, 2 and 4 stored, the walk stops at the missing 3, which the message names as
             // 000003.
             for (int n : {1, 2, 4}) p.Entrega("00", n, Dia(15), 100);
         },
         "0001", "La siguiente entrega no existe", "000003"},
        {"hueco en otro centro",
         [](pruebas::PruebaRegistro& p) {
             // Centre 00 is complete, so the refusal can come only from centre 05. The name joins
             // the two-digit centre and the number in four digits: centre 05 and delivery 2 give
             // 050002.
             p.Entrega("00", 1, Dia(15), 100);
             for (int n : {1, 3}) p.Entrega("05", n, Dia(15), 100);
         },
         "0001", "La siguiente entrega no existe", "050002"},
        {"otra fecha entre medias",
         [](pruebas::PruebaRegistro& p) {
             // Number 3 exists but on the 16th, so the refusal has to speak of a different date
             // and not of a missing delivery. Centre 00 is in order and must not be the one named.
             for (int n : {1, 2, 4}) p.Entrega("01", n, Dia(15), 100);
             p.Entrega("01", 3, Dia(16), 100);
             p.Entrega("00", 1, Dia(15), 100);
         },
         "0001", "La siguiente entrega tiene distinta fecha", "010003"},
        {"la primera hoja no empieza en 1",
         [](pruebas::PruebaRegistro& p) { p.Entrega("00", 3, Dia(15), 100); }, "0001",
         "La primera entrega de la Relación de Entradas debe ser la número 1.", ""},
        {"número fuera de secuencia", [](pruebas::PruebaRegistro& p) { p.Entrega("00", 1, Dia(15), 100); },
         "0005", "El número de hoja debe ser el siguiente del libro: 0001.", ""},
        {"número vacío", [](pruebas::PruebaRegistro& p) { p.Entrega("00", 1, Dia(15), 100); }, "",
         "El número de hoja debe ser el siguiente del libro: 0001.", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database. A refusal stores no sheet, so clearing the deliveries is
        // enough for the next case to start again from sheet 0001.
        Sql("DELETE FROM Entregas");
        c.preparar(*this);
        // Taken after the preparation, so the comparison covers only what the attempt itself did.
        const std::string antes = EstadoRegistro();
        EXPECT_EQ(Construir(c.numero, Dia(15)), ResultadoRelacion::Rechazada);
        EXPECT_EQ(EstadoRegistro(), antes);
        const auto m = Mensajes();
        ASSERT_EQ(m.size(), 1u);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(m[0].rfind(c.mensaje, 0), 0u) << m[0];
        if (!c.extra.empty()) {
            EXPECT_EQ(m[0].substr(m[0].size() - c.extra.size() - factoria.size()), factoria + c.extra);
        }
        // A refusal must not leave a transaction open, or later statements on the same connection
        // would run inside it.
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
    }
}

// A delivery numbered 0 (an older build stored them from packages) keeps its centre's first sheet
// out: the refusal names it and the way, its deletion in the deliveries list.
TEST_F(Validar, UnaEntregaConElNumeroCeroSeNombraConSuSalida) {
    Entrega("00", 0, Dia(14), 100);
    Entrega("00", 1, Dia(15), 100);
    // Day 14 holds the delivery numbered 0 itself, and day 15 a proper number 1. Both days are
    // refused with the same text, which names the delivery of the 14th even when the sheet asked
    // for is that of the 15th.
    for (int d : {14, 15}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(Construir("0001", Dia(d)), ResultadoRelacion::Rechazada);
        const auto m = Mensajes();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0],
                  "La primera entrega de la Relación de Entradas debe ser la número 1.\n\rLa entrega " +
                      factoria +
                      "000000 del 14/10/2023 tiene el número 000000, que no es de ninguna entrega: "
                      "bórrela en Recepción de Algodón (se le preguntará antes) y, si la recibió, vuelva a "
                      "darla de alta con su número.");
    }
}

TEST_F(Validar, UnaEntregaYaEnOtraHojaSeNombraConSuCentro) {
    Entrega("00", 1, Dia(15), 100);
    ASSERT_EQ(Construir("0001", Dia(15)), ResultadoRelacion::Guardada);
    // The global still holds the id of the sheet just saved, so this delivery of the 16th is
    // stored as already linked to the sheet of the 15th.
    Entrega("02", 1, Dia(16), 100, false, IdRelacionEntradasActual);  // linked by mistake elsewhere
    // Number 2 correctly continues centre 00, which leaves the linked delivery of centre 02 as the
    // only reason to refuse.
    Entrega("00", 2, Dia(16), 100);
    const std::string antes = EstadoRegistro();
    EXPECT_EQ(Construir("0002", Dia(16)), ResultadoRelacion::Rechazada);
    EXPECT_EQ(EstadoRegistro(), antes);
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].rfind("La siguiente entrega ya está incluida", 0), 0u);
    // Eight characters are a factory code of two plus the six of centre and number, so the check
    // relies on that length.
    EXPECT_EQ(m[0].substr(m[0].size() - 8), factoria + "020001");
    // The line break before the name takes two more characters, hence 10. As the search returns
    // the first match, the name also cannot appear on an earlier line of its own.
    EXPECT_EQ(m[0].find("\n\r" + factoria + "020001"), m[0].size() - 10);
}

TEST_F(Validar, UnaHojaDeAnuladasLasCuentaConPesoCeroYSinEntradaDeAlgodon) {
    // The 300 kilos of an annulled delivery must not reach the sheet: the total stays 0 while both
    // deliveries are counted.
    Entrega("00", 1, Dia(15), 300, true);
    Entrega("00", 2, Dia(15), 0, true);
    ASSERT_EQ(Construir("0001", Dia(15)), ResultadoRelacion::Guardada);
    EXPECT_EQ(Valor("SELECT Numero_Entregas & '/' & Peso_Total FROM Relacion_De_Entradas"), "2/0");
    // With no kilos to enter, the sheet is saved without a raw-cotton movement.
    EXPECT_EQ(Contar("SELECT Id FROM Contabilidad_Algodon"), 0);
    EXPECT_EQ(totales.numeroEntregas, 2);
}

TEST_F(Validar, UnaEntregaIncompletaNoDejaNadaYLoDice) {
    Entrega("00", 1, Dia(15), 100);
    // No weight and not annulled makes this one incomplete. The complete delivery before it shows
    // that nothing already handled stays linked.
    Entrega("00", 2, Dia(15), 0);
    const std::string antes = EstadoRegistro();
    EXPECT_EQ(Construir("0001", Dia(15)), ResultadoRelacion::Incompleta);
    EXPECT_EQ(EstadoRegistro(), antes);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{
                              "No han sido guardados los datos completos de la Boleta : " + factoria +
                              "000002. Debe completarlos para poder realizar la "
                              "Relación de Entradas del Día."});
}

TEST_F(Validar, UnFalloDelRegistroSeInformaComoErrorYNoComoNegativa) {
    Entrega("00", 1, Dia(15), 100);
    // Changed directly in the table, after the insertion, so the numbering and dates are still
    // valid and the failure appears only when the delivery is processed.
    Sql("UPDATE Entregas SET Id_Tercero_Transportista = 0");  // the delivery fails its own rules
    const std::string antes = EstadoRegistro();
    std::string procedimiento;
    // Must come before the call: it announces the expected error and hands over the string that
    // receives the name of the failing procedure.
    EsperarError(&procedimiento);
    EXPECT_EQ(Construir("0001", Dia(15)), ResultadoRelacion::Fallida);
    EXPECT_EQ(procedimiento, "ValidarEntregas");
    EXPECT_EQ(EstadoRegistro(), antes);
    // A failure goes to the error window alone; a message box as well would make it look like a
    // refusal.
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Validar, ElSiguienteNumeroEsElMaximoNumericoMasUno) {
    EXPECT_EQ(SiguienteNumeroRelacion(), "0001");
    // Inserts a bare sheet row without going through ValidarEntregas, which accepts only the next
    // number and so could not create the gap or the unpadded number used below.
    auto hoja = [&](const std::string& numero) {
        Sql("INSERT INTO Relacion_De_Entradas (Id, Numero_Relacion, Codigo_Centro_Recepcion, Fecha_Relacion, "
            "Numero_Entregas, Peso_Total) VALUES (?, ?, '00', ?, 0, 0)",
            {vb::Variant(22000000000.0 + ++n_), vb::Variant(numero), vb::Variant(Dia(1))});
    };
    for (int n = 1; n <= 9; ++n) hoja("000" + std::to_string(n));
    EXPECT_EQ(SiguienteNumeroRelacion(), "0010");
    // Numbers 10 and 11 do not exist, so the answer 0013 shows that the next number follows the
    // highest one and not the count of sheets. The unpadded 12 is read by its value.
    hoja("12");
    EXPECT_EQ(SiguienteNumeroRelacion(), "0013");
    // Numbers are compared by value, so the zeros on the left may be left out, but a trailing
    // letter is refused even after the right digits.
    EXPECT_TRUE(NumeroEsElSiguiente("13", "0013"));
    EXPECT_TRUE(NumeroEsElSiguiente("0013", "0013"));
    EXPECT_FALSE(NumeroEsElSiguiente("0012", "0013"));
    EXPECT_FALSE(NumeroEsElSiguiente("13a", "0013"));
}

TEST_F(Validar, BorrarUnaHojaLiberaSusEntregasYQuitaSoloSuEntrada) {
    Entrega("00", 1, Dia(15), 100);
    Entrega("00", 2, Dia(15), 200);
    ASSERT_EQ(Construir("0001", Dia(15)), ResultadoRelacion::Guardada);
    const double id = IdRelacionEntradasActual;
    // A movement of the same day under another relation id. It must survive the deletion, which
    // shows that entries are removed by their sheet and not by date.
    const double otra = Movimiento(Dia(15), "S", 50, 0, 99999999999.0);
    // A raw-cotton book sheet on the date refuses the deletion.
    Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (21000000001, ?, '0001')",
        {vb::Variant(Dia(15))});
    const std::string antes = EstadoRegistro();
    EXPECT_EQ(BorrarRelacionEntradas(id, Dia(15)), ResultadoBorrado::Rechazada);
    EXPECT_EQ(EstadoRegistro(), antes);
    // Reading the messages here also empties them, so the later check sees only the box about the
    // closed day.
    EXPECT_EQ(Mensajes().size(), 1u);
    // The first obstacle is removed before the second is set up, so this refusal has a single
    // cause.
    Sql("DELETE FROM Libro_Contabilidad_Algodon");
    CerrarDia(Dia(15));
    EXPECT_EQ(BorrarRelacionEntradas(id, Dia(15)), ResultadoBorrado::Rechazada);
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"No puede editarse o borrarse una Relación de Entradas una vez "
                                       "que el día está cerrado.\n\rAntes, deshaga en Cierre del Día el "
                                       "cierre del día 15/10/2023."});
    Sql("DELETE FROM Cierre_del_Dia");
    EXPECT_EQ(BorrarRelacionEntradas(id, Dia(15)), ResultadoBorrado::Borrada);
    EXPECT_EQ(Contar("SELECT Id FROM Relacion_De_Entradas"), 0);
    // Released deliveries go back to 0, the value they had before being linked, and remain stored.
    EXPECT_EQ(Columna("SELECT Id_Relacion_Entrada FROM Entregas"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Columna("SELECT Id FROM Contabilidad_Algodon"), std::vector<std::string>{IdSql(otra)});
    // Released, the day can be gathered again.
    EXPECT_EQ(Construir("0001", Dia(15)), ResultadoRelacion::Guardada);
}

}  // namespace
