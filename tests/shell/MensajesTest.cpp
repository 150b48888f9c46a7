// Numbered messages: the table's codes and texts, the box MostrarMensaje shows and what it returns,
// a number without text, and the file dialog routine.
#include <gtest/gtest.h>

#include "PruebaPrograma.h"
#include "shell/basMensajes.h"
#include "vb/ErrorVB.h"

namespace {

using pruebas::PruebaPrograma;
using namespace ventanas;

// Checks the numbered messages from the stored entry to the box on screen. TablaMensajes gives an
// entry as two codes and a text, such as "1|3|" followed by the words, and MostrarMensaje turns it
// into a box style, a prompt and the user's answer. The scripted UI supplies answers and records
// what was shown, so an answer has to be queued before the call that needs it. The file dialog
// routine is checked through the same record.
class Mensajes : public PruebaPrograma {};

TEST_F(Mensajes, LaTablaTieneLasEntradasConSusCodigos) {
    int informacion = 0, pregunta = 0, critico = 0, total = 0;
    // Walks the numbers 0 to 999 and sorts what it finds by its first four characters. Any other
    // code pair fails at once with its number, so a new kind of message needs a branch here.
    for (int n = 0; n < 1000; ++n) {
        auto e = vexa::TablaMensajes(static_cast<std::int16_t>(n));
        if (!e) continue;
        ++total;
        const std::string codigos = e->substr(0, 4);
        if (codigos == "1|3|")
            ++informacion;
        else if (codigos == "4|1|")
            ++pregunta;
        else if (codigos == "3|2|")
            ++critico;
        else
            ADD_FAILURE() << n << ": " << *e;
    }
    // 90 entries of the table plus the 11 numbers the windows cite without a text of the table.
    EXPECT_EQ(total, 101);
    // The three kinds add up to the total: 92 notices, 8 questions and 1 critical message make
    // 101.
    EXPECT_EQ(informacion, 81 + 11);
    EXPECT_EQ(pregunta, 8);
    EXPECT_EQ(critico, 1);
    // A number missing from the table falls back to an empty string, which does not match the
    // codes and fails with the number printed.
    for (int n : {101, 240, 241, 263, 264, 268, 300, 306, 460, 467, 580})
        EXPECT_EQ(vexa::TablaMensajes(static_cast<std::int16_t>(n)).value_or("").substr(0, 4), "1|3|") << n;
    for (int n : {104, 106, 109, 213, 265, 302, 303, 587})
        EXPECT_EQ(vexa::TablaMensajes(static_cast<std::int16_t>(n)).value_or("").substr(0, 4), "4|1|") << n;
}

TEST_F(Mensajes, TextosLiteralesConSusBlancosFinales) {
    struct Caso {
        int numero;
        const char* texto;
    };
    // The texts are compared character for character, trailing blanks and spelling included. A
    // change to one of them in the table has to be made here as well.
    const Caso casos[] = {
        {104,
         "El fichero que pretende crear ya existe en la ubicación elegida, ¿ desea sobreescribir ? -perderá "
         "los "
         "datos que contenga el fichero- "},
        {106, "¿ Está seguro que desea rehacer el envío asociado al cierre del día "},
        {413, "Se esperaba un valor de directorio válido: "},
        {608, "La siguiente entrega ya está incluida en una Relación de Entradas : "},
        {201, "Error al introducir el Tren de Desmotado. Introduzca un número váido."},
        {602,
         "Ya existe una Hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar para esa "
         "fecha."},
        {705, "Debe indicar unTipo de Producto"},
        {719, "Debe indicar el Origen del Producto"},
    };
    // The codes take four characters, as in "4|1|", so the text proper starts at position 4.
    for (const Caso& c : casos)
        EXPECT_EQ(vexa::TablaMensajes(c.numero).value_or("").substr(4), c.texto) << c.numero;
}

TEST_F(Mensajes, CajaQueMuestraYRespuestaQueDevuelve) {
    struct Caso {
        int numero;
        std::string extra;
        int respuesta;
        std::string prompt;
        int estilo;
    };
    // The prompt is the text, then "\n\r", then the extra words. The break is there even when the
    // extra is empty, as with 303. Numbers 303 and 500 appear with two answers each to show that
    // the user's choice is what comes back.
    const Caso casos[] = {
        {401, "Fecha", vbOK, "Se esperaba un valor tipo fecha (dd/mm/aaaa):\n\rFecha",
         vbOKOnly | vbInformation},
        // A question whose "Sí" deletes offers "No" as its default.
        {303, "", vbYes, "Ha solicitado eliminar el o los registros seleccionados. ¿ Desea continuar ?.\n\r",
         vbYesNo | vbQuestion | vbDefaultButton2},
        {303, "", vbNo, "Ha solicitado eliminar el o los registros seleccionados. ¿ Desea continuar ?.\n\r",
         vbYesNo | vbQuestion | vbDefaultButton2},
        {500, "", vbOK, "El tercero ya existe.\n\r", vbOKCancel | vbCritical},
        {500, "", vbCancel, "El tercero ya existe.\n\r", vbOKCancel | vbCritical},
        {106, "15/10/2023 ?", vbYes,
         "¿ Está seguro que desea rehacer el envío asociado al cierre del día \n\r15/10/2023 ?",
         vbYesNo | vbQuestion},
        {102, "", vbOK, "La contraseña introducida no es válida. Inténtelo de nuevo.\n\r",
         vbOKOnly | vbInformation},
    };
    for (const Caso& c : casos) {
        // Clears the record so that each case finds exactly one message, its own. The answer is
        // queued next, before the box is shown.
        ui->OlvidarInteracciones();
        ui->ResponderMsgBox(c.respuesta);
        EXPECT_EQ(vexa::MostrarMensaje(static_cast<std::int16_t>(c.numero), c.extra), c.respuesta)
            << c.numero;
        // This is an ASSERT because the lines below read element 0, which must exist.
        ASSERT_EQ(ui->Mensajes().size(), 1u);
        EXPECT_EQ(ui->Mensajes()[0].texto, c.prompt);
        EXPECT_EQ(ui->Mensajes()[0].estilo, c.estilo) << c.numero;
        EXPECT_EQ(ui->Mensajes()[0].titulo, "VEXADesmotadora");
    }
}

TEST_F(Mensajes, UnNumeroSinTextoNoMuestraNadaYFallaAlLlamador) {
    try {
        // The missing number must reach the caller as an error. The FAIL after it is reached only
        // if the call returns normally.
        vexa::MostrarMensaje(999);
        FAIL() << "a number the table lacks must fail";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.numero, vexa::ErrorMensajeInexistente);
        EXPECT_NE(e.descripcion.find("999"), std::string::npos);
    }
    // The failure comes before any box: the record must be empty, not just free of answers.
    EXPECT_TRUE(ui->Interacciones().empty());
}

TEST_F(Mensajes, CuadroDeDialogoDeFicheros) {
    // No value stands for a cancelled dialog, which the routine reports as an empty string.
    ui->ResponderGuardarFichero(std::nullopt);
    EXPECT_EQ(
        vexa::MostrarCuadroDialogo(vexa::DialogoGuardar, "Guardar", "Fichero PDF|*.pdf", "", "Informe.pdf"),
        "");
    ui->ResponderAbrirFichero(std::filesystem::path("/tmp/X0100001.E01"));
    EXPECT_EQ(vexa::MostrarCuadroDialogo(vexa::DialogoAbrir, "Elige el fichero a importar ...",
                                         "Fichero de Importación/Exportación|X*.E*", "/tmp"),
              "/tmp/X0100001.E01");
    const auto& i = ui->Interacciones();
    // Both dialogs are recorded in the order they were shown, the cancelled one included: index 0
    // is the save and index 1 the open.
    ASSERT_EQ(i.size(), 2u);
    EXPECT_EQ(i[0].tipo, TipoInteraccion::GuardarFichero);
    EXPECT_EQ(i[0].porDefecto, "Informe.pdf");
    EXPECT_EQ(i[1].titulo, "Elige el fichero a importar ...");
    EXPECT_EQ(i[1].filtro, "Fichero de Importación/Exportación|X*.E*");
    EXPECT_EQ(i[1].carpeta, "/tmp");
    // Any other mode shows nothing.
    EXPECT_EQ(vexa::MostrarCuadroDialogo(3, "Guardar", "Fichero PDF|*.pdf"), "");
    // Mode 3 had no scripted answer and added no entry, so the count is still the two from before.
    EXPECT_EQ(ui->Interacciones().size(), 2u);
}

}  // namespace
