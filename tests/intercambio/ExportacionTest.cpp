// A package exported end to end: its file name, every line, the security record recomputed from the
// lines, the counter and the marks; the runs that end early; and undoing a package.
#include <algorithm>

#include "PruebaIntercambio.h"
#include "intercambio/basExportacion.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

// Runs package exports and undos against the fixture's database and package folder, then compares
// what they leave behind in three places: the files on disk, the counters and marks in the tables,
// and the two message lists of the process state. That state is shared by the whole program and
// gathers lines as a run goes on, so a test that reads the lists after a second run clears them
// first. A refused run is checked from every side, since a file, a mark or a counter left alone
// would break the agreement between disk and database. The last test needs no database and works
// the progress bar directly.
class Exportacion : public PruebaIntercambio {
protected:
    // The security record the authority computes over the lines before it.
    static std::string CodigoEsperado(const std::string& clave, std::vector<std::string> lineas) {
        // The last line is the security record itself and cannot enter its own sum. It is replaced
        // by an empty line, so five lines stay five: four of data and one blank. The vector comes
        // by value, which leaves the caller's lines whole, and it must not be empty; the caller
        // asserts its size first.
        lineas.pop_back();
        lineas.emplace_back();
        return vexa::CalcularCodigoSeguridad(clave, lineas);
    }
    // Gives a reference to the live list, not a copy: after a reset and another run it shows the
    // new run's lines.
    const std::vector<std::string>& Incorrectas() { return vexa::EstadoProcesoActual().Incorrectas; }
    // The last line of a refused bale package, in place of an error number.
    const std::string NadaRegistrado =
        "   El paquete X0200001.E01 no queda registrado y no se ha enviado nada.";
};

TEST_F(Exportacion, PaqueteDeBalasDeExtremoAExtremo) {
    // Inserted out of order on purpose: the file must list 00001 before 00002, which insertion
    // order would not give.
    Bala("00002");
    Bala("00001");
    Bala("00009", 4);  // already sent
    Bala("00003", 0);
    // With the counter at 41 the package must be number 42 in the file name, the header and the
    // marks, which a number fixed at 1 could not pass.
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=41 WHERE Tipo_Paquete='02'");

    EXPECT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));

    const auto fichero = carpetaPaquetes / "X0200042.E01";
    ASSERT_TRUE(std::filesystem::exists(fichero));
    const auto l = Lineas(fichero);
    // An assertion that stops the test, because the checks below index up to l[4] and
    // CodigoEsperado removes a last line.
    ASSERT_EQ(l.size(), 5u);
    // Read in pieces: IP, type 02, number 00042, 2301, the day 15102023 and the count 00003, which
    // covers the three bales but neither this header nor the closing SP line.
    EXPECT_EQ(l[0],
              "IP0200042230115102023"
              "00003");
    EXPECT_EQ(l[1],
              "BC00001"
              "1000010220075A12102023");
    EXPECT_EQ(l[2],
              "BC00002"
              "1000020220075A12102023");
    EXPECT_EQ(l[3],
              "BC00003"
              "1000030220075A12102023");
    // The key is built from parts of the header: 23 and 01 from its "2301", type 02, number 00042
    // and a closing V, giving 23010200042V. The code is then computed over the lines actually read
    // back from the disk.
    EXPECT_EQ(l[4], "SP" + CodigoEsperado("230102"
                                          "00042"
                                          "V",
                                          l));
    EXPECT_EQ(Contador("02"), 42);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=42"), 3);
    // Bale 00009 keeps its old number: an export takes only bales marked 0 and never stamps one
    // already sent.
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=4"), 1);
    EXPECT_EQ(
        vb::Format(Valor("SELECT Fecha_Emision_Paquete FROM Paquetes WHERE Tipo_Paquete='02'"), "dd/mm/yyyy"),
        "15/10/2023");
    EXPECT_TRUE(Incorrectas().empty());
    EXPECT_TRUE(vexa::EstadoProcesoActual().Finalizado);
    // The fixed index also checks the position: two lines come before this one, so a message added
    // earlier in the run shifts it.
    EXPECT_EQ(vexa::EstadoProcesoActual().Correctas[2], " Se comienza la exportacion a: X0200042.E01");

    // The next package of the type carries nothing: it is refused and the counter stays.
    vexa::ReiniciarEstadoProceso();
    // Having nothing to send still returns true. Only the message list tells this run from one
    // that made a package, so a caller cannot rely on the result alone.
    EXPECT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    EXPECT_EQ(Incorrectas(), std::vector<std::string>{"No existen documentos pendientes de exportar."});
    EXPECT_FALSE(std::filesystem::exists(carpetaPaquetes / "X0200043.E01"));
    EXPECT_EQ(Contador("02"), 42);

    // Undoing it from the package window takes the marks and the counter back.
    EXPECT_TRUE(vexa::DeshacerPaquete("02", 0, false));
    // The counter steps back from 42 to 41, which frees number 42 for the next export.
    EXPECT_EQ(Contador("02"), 41);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=42"), 0);
    // The undo clears the marks of the package it takes back and no others.
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=4"), 1);
}

TEST_F(Exportacion, DocumentosFallidosDeshacenElPaqueteExportadoYNoDejanFichero) {
    const double firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
    const double conBalas = Insertar("Lotes", {{"Tren_Desmotado", "1"},
                                               {"Numero_Lote", "001"},
                                               {"Tipo_Bala", "0"},
                                               {"Fecha_Creacion", vb::Variant(F(9, 10))},
                                               {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)}});
    // Differs from lot 001 in its number and in having no bales. Its id is not kept because
    // nothing is to be tied to it.
    Insertar("Lotes", {{"Tren_Desmotado", "1"},
                       {"Numero_Lote", "002"},
                       {"Tipo_Bala", "0"},
                       {"Fecha_Creacion", vb::Variant(F(9, 10))},
                       {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)}});
    vexa::ConexionBD->Execute("UPDATE Balas SET Id_Lote=?", {vb::Variant(conBalas)});
    Bala("00001");
    // Repeated for the bale just inserted. With no WHERE it puts every bale in lot 001, so 002 is
    // surely empty: one lot that can be written and one that fails within the same package.
    vexa::ConexionBD->Execute("UPDATE Balas SET Id_Lote=?", {vb::Variant(conBalas)});

    // A failure is never reported as a success.
    EXPECT_FALSE(vexa::ExportarPaquete("04", vexa::ParametrosPaqueteUnico()));

    EXPECT_TRUE(std::filesystem::is_empty(carpetaPaquetes)) << "a package that cannot be sent leaves no file";
    // The order matters: first the document at fault, then what it means for the file.
    EXPECT_EQ(Incorrectas(), (std::vector<std::string>{
                                 "El lote 002 no tiene balas.",
                                 "   No se ha creado el fichero X0400001.E01: hay documentos con errores."}));
    EXPECT_EQ(vexa::EstadoProcesoActual().Correctas.back(), "          ... 1 error.");
    EXPECT_EQ(Contador("04"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Lotes WHERE Numero_Paquete<>0"), 0)
        << "the written lot was undone";
    EXPECT_EQ(
        Numero("SELECT Count(*) FROM Lotes WHERE Fecha_Modificacion IS NOT NULL OR Usuario IS NOT NULL"), 0)
        << "nothing of the run is recorded";
    // Searches the whole list, not just its end: a success line anywhere above the error count
    // would contradict it.
    EXPECT_EQ(vexa::EstadoProcesoActual().Correctas.end(),
              std::find(vexa::EstadoProcesoActual().Correctas.begin(),
                        vexa::EstadoProcesoActual().Correctas.end(), "          ... éxito."));
    // A transaction left open would swallow whatever the same connection did next, so a failed run
    // must close its own.
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
}

TEST_F(Exportacion, FicheroExistenteConservadoNoCambiaNada) {
    Bala("00001");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // export looks for the file.
    std::ofstream(carpetaPaquetes / "X0200001.E01") << "anterior";
    // The answer is queued beforehand because the question comes up in the middle of the export
    // call.
    ui->ResponderMsgBox(ventanas::vbNo);

    EXPECT_FALSE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));

    EXPECT_EQ(Incorrectas(), (std::vector<std::string>{
                                 "   El fichero ya existe.",
                                 "   El paquete X0200001.E01 no queda registrado y no se ha enviado nada."}));
    EXPECT_EQ(Bytes(carpetaPaquetes / "X0200001.E01"), "anterior");
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete<>0"), 0);
    EXPECT_EQ(Contador("02"), 0);
}

TEST_F(Exportacion, UnaCarpetaEnElCaminoDelFicheroSeNombraPorElNombreQueOcupa) {
    Bala("00001");
    // "final" is a keyword only in certain positions in C++, so it is a valid variable name here.
    const auto final = carpetaPaquetes / "X0200001.E01";
    const std::string donde = " en la carpeta " + carpetaPaquetes.string();
    struct Caso {
        std::filesystem::path carpeta;
        std::string linea;
    };
    // A file passes through two hidden names before its own, so a folder can block it at any of
    // three points. The message must give the name actually occupied, since the clerk would not
    // find a hidden one from the file's name alone.
    const std::vector<Caso> casos{
        {final, "   Hay una carpeta con el nombre del fichero X0200001.E01" + donde +
                    ": cámbiele el nombre o quítela de allí."},
        {vexa::RutaEnEscritura(final), "   Hay una carpeta con el nombre oculto .X0200001.E01.parcial" +
                                           donde +
                                           ", por el que pasa el fichero X0200001.E01 antes de tomar su "
                                           "nombre: quítela de allí o cámbiele el "
                                           "nombre."},
        {vexa::RutaTerminada(final), "   Hay una carpeta con el nombre oculto .X0200001.E01.completo" +
                                         donde +
                                         ", por el que pasa el fichero X0200001.E01 antes de tomar su "
                                         "nombre: quítela de allí o cámbiele el "
                                         "nombre."},
    };
    // The cases can share one database because every run is refused: the counter stays at 0 and
    // each case again aims at X0200001.E01.
    for (const auto& c : casos) {
        const std::string caso = c.carpeta.filename().string();
        std::filesystem::create_directory(c.carpeta);
        vexa::ReiniciarEstadoProceso();

        EXPECT_FALSE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico())) << caso;

        EXPECT_EQ(Incorrectas(), (std::vector<std::string>{c.linea, NadaRegistrado})) << caso;
        EXPECT_TRUE(std::filesystem::is_directory(c.carpeta)) << caso;
        // Counts the entries of the package folder: the single one allowed is the blocking folder,
        // so a leftover under either hidden name would make it two.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpetaPaquetes),
                                std::filesystem::directory_iterator()),
                  1)
            << caso << ": nothing written beside it";
        EXPECT_EQ(Contador("02"), 0) << caso;
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete<>0"), 0) << caso;
        // Clears the way for the next case, which must meet only its own obstacle. This call
        // removes a directory only when it is empty.
        std::filesystem::remove(c.carpeta);
    }
}

TEST_F(Exportacion, CarpetaInexistenteDaElError76YDeshaceTodo) {
    Bala("00001");
    // The parent exists and only its last part does not, so the run has to report the missing
    // folder, not create it.
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                              {vb::Variant((carpetaPaquetes / "no-existe").string())});
    Configurar();

    EXPECT_FALSE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));

    EXPECT_EQ(Incorrectas(), (std::vector<std::string>{"   No existe la carpeta " +
                                                           (carpetaPaquetes / "no-existe").string() +
                                                           " donde se escribe el fichero X0200001.E01.",
                                                       NadaRegistrado}));
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete<>0"), 0);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
}

TEST_F(Exportacion, SinCarpetaDePaquetesNoSeEscribeNadaYSeDiceDondeIndicarla) {
    Bala("00001");
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=''");
    Configurar();
    const auto trabajo = std::filesystem::current_path();
    // With no folder configured, a bare file name would be resolved against the working folder.
    // Moving that to the empty package folder makes such a stray file show up in the check below.
    std::filesystem::current_path(carpetaPaquetes);

    // The result is kept so that the working folder, which belongs to the whole process, is
    // restored before anything is checked.
    const bool hecho = vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico());
    std::filesystem::current_path(trabajo);

    EXPECT_FALSE(hecho);
    EXPECT_EQ(Incorrectas(),
              (std::vector<std::string>{std::string("   ") + vexa::TextoSinCarpetaPaquetes, NadaRegistrado}));
    EXPECT_TRUE(std::filesystem::is_empty(carpetaPaquetes)) << "nothing in the working folder";
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete<>0"), 0);
    EXPECT_EQ(Contador("02"), 0);
}

TEST_F(Exportacion, DeshacerContratosYEntregasBorraTambienSusMarcas) {
    const double contrato = Insertar("ContratosTerceros", {{"CifNif", "12345678Z"},
                                                           {"Contrato", "00000001"},
                                                           {"Fecha_Contrato", vb::Variant(F(1, 9))},
                                                           {"KilosContratados", vb::Variant(1000.0)}});
    EXPECT_TRUE(vexa::ExportarPaquete("13", vexa::ParametrosPaqueteUnico()));
    EXPECT_EQ(
        Numero("SELECT Numero_Paquete FROM ContratosTerceros WHERE Id=" + vb::CStr(vb::Variant(contrato))),
        1);
    const auto l = Lineas(carpetaPaquetes / "X1300001.E01");
    ASSERT_EQ(l.size(), 3u);
    // The contract's date of 1 September becomes 01092023 and its 1000 kilos are padded with zeros
    // to eleven digits, 00000001000.
    EXPECT_EQ(l[1],
              "CT00001"
              "12345678Z00000001"
              "01092023"
              "00000001000"
              "00");

    EXPECT_TRUE(vexa::DeshacerPaquete("13", 0, false));
    EXPECT_EQ(Numero("SELECT Numero_Paquete FROM ContratosTerceros"), 0);
    EXPECT_EQ(Contador("13"), 0);

    const double transporte = Tercero("B11111111", "TRANSPORTES SL");
    Insertar("Entregas", {{"Codigo_Centro_Recepcion", "00"},
                          {"Numero_Entrega", "000001"},
                          {"Fecha_Recepcion", vb::Variant(F(14, 10))},
                          {"Hora_Recepcion", vb::Variant(vb::TimeSerial(9, 0, 0))},
                          {"Id_Tercero_Transportista", vb::Variant(transporte)}});
    EXPECT_TRUE(vexa::ExportarPaquete("01", vexa::ParametrosPaqueteUnico()));
    // Number 1 again: deliveries count on their own, apart from the contract packages above.
    EXPECT_EQ(Numero("SELECT Numero_Paquete FROM Entregas"), 1);
    EXPECT_TRUE(vexa::DeshacerPaquete("01", 0, false));
    EXPECT_EQ(Numero("SELECT Numero_Paquete FROM Entregas"), 0);
    EXPECT_EQ(Contador("01"), 0);
}

// Two bale packages made on two days; the second undone: the counter and the date beside it (the
// window's "Fecha Último", the import's question) are the first package's again, and with none left
// there is no date.
TEST_F(Exportacion, DeshacerUnPaqueteDejaLaFechaDelQueQueda) {
    // Queries the table afresh at each call and turns a Null into the word "Null", so a missing
    // date can be compared and printed like any other.
    const auto fecha = [this] {
        const vb::Variant v = Valor("SELECT Fecha_Emision_Paquete FROM Paquetes WHERE Tipo_Paquete='02'");
        return v.esNull() ? std::string("Null") : vb::Format(v, "dd/mm/yyyy");
    };
    Bala("00001");
    EXPECT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    // A date serial holds days in its whole part and the time in its fraction: 10/24 of a day sets
    // the clock to 17 October at 10:00.
    base.Reloj().Fijar(vb::Fecha(F(17, 10).serial + 10.0 / 24));
    Bala("00002");
    EXPECT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    EXPECT_EQ(Contador("02"), 2);
    EXPECT_EQ(fecha(), "17/10/2023");
    EXPECT_TRUE(vexa::DeshacerPaquete("02", 0, false));
    EXPECT_EQ(Contador("02"), 1);
    // The date must go back to the first package's day, not stay at the 17th or take the day of
    // the undo.
    EXPECT_EQ(fecha(), "15/10/2023");
    EXPECT_TRUE(vexa::DeshacerPaquete("02", 0, false));
    EXPECT_EQ(Contador("02"), 0);
    EXPECT_EQ(fecha(), "Null");
}

TEST_F(Exportacion, ElFicheroDiarioNoSeDeshaceDesdeLosPaquetes) {
    ui->ResponderMsgBox(ventanas::vbOK);
    EXPECT_FALSE(vexa::DeshacerPaquete("10", 0, false));
    EXPECT_EQ(ui->Mensajes().back().texto, "No puede borrarse el envío de fichero único");
}

TEST_F(Exportacion, ComprobacionDelNombre) {
    struct Caso {
        std::string nombre;
        bool importacion;
        long error;  // 0: accepted
    };
    // X0300001.E01 appears twice: type 03 is refused with error 2 for an export but accepted for
    // an import. A six-digit number also gives 2, while another factory code gives 4.
    const std::vector<Caso> casos{{"X0200001.E01", false, 0},  {"X0300001.E01", false, 2},
                                  {"X0300001.E01", true, 0},   {"Y0200001.E01", false, 2},
                                  {"X02100000.E01", false, 2}, {"X0200001.E02", false, 4}};
    for (const auto& c : casos) {
        long error = 0;
        try {
            const auto n = vexa::ComprobarNombreFichero(c.nombre, c.importacion, false);
            // Reached only by accepted names. For X0200001.E01 the parts 02, 00001 and 01 join
            // into 020000101, the same as its seven characters after the X followed by 01.
            EXPECT_EQ(n.TipoPaquete + n.NumeroPaquete + n.CodigoFactoria, c.nombre.substr(1, 7) + "01");
        } catch (const vb::ErrorVB& e) {
            error = e.numero;
        }
        EXPECT_EQ(error, c.error) << c.nombre;
    }
    EXPECT_EQ(vexa::SiguienteNumeroPaquete("02"), 1);
    vexa::ConexionBD->Execute("DELETE FROM Paquetes WHERE Tipo_Paquete='10'");
    EXPECT_EQ(vexa::SiguienteNumeroPaquete("10"), 1);
    // Asking for the next number creates a missing row at 0 and leaves it there: the question
    // itself does not use the number up.
    EXPECT_EQ(Numero("SELECT Count(*) FROM Paquetes WHERE Tipo_Paquete='10' AND Numero_Paquete=0"), 1);
}

}  // namespace
}  // namespace pruebas

namespace pruebas {
namespace {

TEST(EstadoProceso, LaBarraVuelveAEmpezarAlPasarDelMaximo) {
    vexa::ReiniciarEstadoProceso();
    vexa::IniciarBarraProgreso(10);
    for (int i = 0; i < 9; ++i) vexa::AvanzarBarraProgreso(1);
    EXPECT_EQ(vexa::EstadoProcesoActual().Valor, 9);
    vexa::AvanzarBarraProgreso(1);
    EXPECT_EQ(vexa::EstadoProcesoActual().Valor, 10);
    // The bar may stand at its maximum of 10. Only the step after that starts over, at 1 and not
    // at 0.
    vexa::AvanzarBarraProgreso(1);
    EXPECT_EQ(vexa::EstadoProcesoActual().Valor, 1);
    vexa::AvanzarBarraProgreso(25);
    EXPECT_LE(vexa::EstadoProcesoActual().Valor, 10) << "never beyond its maximum";
    // A maximum of 0 leaves no room to advance, so three steps must still read 0.
    vexa::IniciarBarraProgreso(0);
    vexa::AvanzarBarraProgreso(3);
    EXPECT_EQ(vexa::EstadoProcesoActual().Valor, 0);
    // The first line of a process that is incorrect goes to the lower list only.
    vexa::EscribirEstadoProceso("mal", false);
    EXPECT_TRUE(vexa::EstadoProcesoActual().Correctas.empty());
    EXPECT_EQ(vexa::EstadoProcesoActual().Incorrectas, std::vector<std::string>{"mal"});
}

}  // namespace
}  // namespace pruebas
