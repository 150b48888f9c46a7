// The daily file of a close on a fixture gin: its five blocks, counts, marks, counters and the
// security record recomputed; a block with failed documents sends nothing; re-making a file.
#include "PruebaIntercambio.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basRegistrosPaquete.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

// Each test starts from one unsent close of 14/10, optionally adds documents with Actividad,
// exports, and then compares the written file line by line with what the database should hold. A
// successful send writes the file, advances six counters and stamps the package number on the
// close and its documents; a failed one must leave all of that untouched. Sp and SpPrimerDiario
// rebuild the last line from the others, so the security code is checked by calculation rather
// than against a fixed value. Some tests then export again or re-make the file to see that state
// is carried correctly between calls.
class Diario : public PruebaIntercambio {
protected:
    // The base fixture goes first because the person and the close are inserted through its
    // helpers. The signer has to exist before Actividad, which puts its id on the sheets.
    void SetUp() override {
        PruebaIntercambio::SetUp();
        firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
        Insertar("Cierre_del_Dia",
                 {{"Fecha_Cierre", vb::Variant(F(14, 10))}, {"Numero_Paquete_SSCC", vb::Variant(0L)}});
    }
    // One document of each block, dated to go with a close of 14/10, and one of each that must wait.
    void Actividad() {
        const double relacion = RelacionDeEntradas(F(14, 10), firmante);
        Entrega("000001", F(14, 10), relacion);
        Entrega("000002", F(15, 10), 0);  // after the close
        const double hoja =
            Insertar("Hojas_Libro_Balas", {{"Tren_Desmotado", "1"},
                                           {"Numero_Hoja", "0001"},
                                           {"Fecha_Creacion", vb::Variant(F(7, 10))},
                                           {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)}});
        // Counted to the close of 14/10, this sheet is six days old and must wait, while the one
        // of 07/10 is seven and goes. It has no bales, which would fail the block if the sheet
        // were due, so it also shows that waiting sheets do not stop a send.
        Insertar("Hojas_Libro_Balas", {{"Tren_Desmotado", "1"},
                                       {"Numero_Hoja", "0002"},
                                       {"Fecha_Creacion", vb::Variant(F(8, 10))},
                                       {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)}});
        // The bale hangs from the first sheet through the id returned by Insertar. Without it that
        // sheet would be reported as failed.
        Insertar("Balas", {{"Tren_Desmotado", "1"},
                           {"Numero_Bala", "00001"},
                           {"Peso_Neto", vb::Variant(220L)},
                           {"Fecha_Creacion", vb::Variant(F(7, 10))},
                           {"Id_Hoja_Libro_Balas", vb::Variant(hoja)}});
        const double algodon =
            Insertar("Libro_Contabilidad_Algodon", {{"Numero_Hoja", "0001"},
                                                    {"Fecha", vb::Variant(F(1, 10))},
                                                    {"Id_Personal_Desmotadora", vb::Variant(firmante)}});
        // The entry needs the id of its book sheet, so the sheet is inserted first; the products
        // below follow the same pattern.
        Insertar("Contabilidad_Algodon", {{"Id_Libro_Contabilidad", vb::Variant(algodon)},
                                          {"Fecha_Asiento", vb::Variant(F(1, 10))},
                                          {"Entrada_Salida", "E"},
                                          {"Cantidad", vb::Variant(100L)}});
        const double productos =
            Insertar("Libro_Productos_Desmotacion", {{"Numero_Hoja", "0001"},
                                                     {"Fecha", vb::Variant(F(2, 10))},
                                                     {"Tipo_Producto", "F"},
                                                     {"Id_Personal_Desmotadora", vb::Variant(firmante)}});
        Insertar("Productos_Desmotacion", {{"Id_Libro_Productos", vb::Variant(productos)},
                                           {"Fecha_Asiento", vb::Variant(F(2, 10))},
                                           {"Entrada_Salida", "E"},
                                           {"Cantidad", vb::Variant(5L)}});
    }
    // A delivery with no transport company nor quality controller: written with blank parties.
    double Entrega(const std::string& numero, vb::Fecha fecha, double relacion) {
        return EntregaDelCentro(numero, fecha, relacion);
    }
    std::filesystem::path Fichero(const std::string& nombre) {
        return base.Carpeta() / "Exportacion" / nombre;
    }
    static std::vector<std::string> Codigos(const std::vector<std::string>& lineas) {
        std::vector<std::string> c;
        // Block headers keep four characters so that their type shows, the rest two:
        // "IB0500001..." gives "IB05" and a delivery line gives "8C".
        for (const auto& l : lineas) c.push_back(l.substr(0, l.rfind("IB", 0) == 0 ? 4 : 2));
        return c;
    }
    // The lines are taken by value because the last one is blanked here and the caller still needs
    // it. The code is worked out with that line present but empty, so the number of lines does not
    // change. The list must not be empty, since back() is used unchecked.
    static std::string Sp(const std::string& clave, std::vector<std::string> lineas) {
        lineas.back().clear();
        return "SP" + vexa::CalcularCodigoSeguridad(clave, lineas);
    }
    // Campaign, gin, the daily type, package 00001 and the fixed end of the key.
    static std::string SpPrimerDiario(const std::vector<std::string>& lineas) {
        // The parts join into "23011000001V". The first one is a std::string so that +
        // concatenates instead of working on character pointers.
        return Sp(std::string("2301") + "10" + "00001" + "V", lineas);
    }
    void SeisContadores(long n) {
        // Type 10 is the daily file itself and the other five are its blocks. They move together:
        // all at n, or the failing type is named.
        for (const char* tipo : {"05", "08", "09", "11", "12", "10"}) EXPECT_EQ(Contador(tipo), n) << tipo;
    }
    double firmante = 0;
};

TEST_F(Diario, CincoBloquesMarcasContadoresYCodigo) {
    Actividad();
    EXPECT_TRUE(vexa::ExportarFicheroDiario());
    // Sent whole: the bar stands full, though the products block gives fewer steps than it counts.
    EXPECT_GT(vexa::EstadoProcesoActual().Maximo, 0);
    EXPECT_EQ(vexa::EstadoProcesoActual().Valor, vexa::EstadoProcesoActual().Maximo) << "the bar ends full";

    const auto l = Lineas(Fichero("X1000001.E01"));
    // The order of the blocks is part of the format, and the indexes used below depend on it: l[2]
    // is the delivery and l[6] the header of block 09.
    EXPECT_EQ(Codigos(l), (std::vector<std::string>{"IP", "IB05", "8C", "IB08", "5C", "5E", "IB09", "9C",
                                                    "9B", "IB11", "JC", "JF", "IB12", "KC", "KF", "SP"}));
    for (const auto& linea : l) {
        const std::string codigo = linea.substr(0, 2);
        // Headers have fixed widths, 40 for IP and 26 for IB; any other line, SP included, takes
        // its width from its record design.
        const int ancho = codigo == "IP" ? 40 : codigo == "IB" ? 26 : vexa::Diseno(codigo).Ancho;
        EXPECT_EQ(vb::Len(linea), ancho) << linea;
    }
    const std::string version = vb::Texto(vexa::ColConfiguracion.Obtener("VersionBD"));
    // Read in pieces: IP, type 10, package 00001, 2301, the date 15/10/2023, and a last field of
    // five digits. The date is the creation day, one after the close.
    EXPECT_EQ(l[0].substr(0, 26),
              "IP1000001230115102023"
              "00010");
    // Mid counts from 1, so position 27 follows directly after the 26 characters compared above.
    EXPECT_EQ(vb::Mid(l[0], 27, 5), vexa::FormarCampo(vexa::Forma::T, 5, version));
    EXPECT_EQ(vb::Mid(l[0], 36, 5), "12.2 ");
    // The block header repeats the layout with its own type, and its last five digits count the
    // documents: one delivery, as the one of 15/10 is left out.
    EXPECT_EQ(l[1],
              "IB0500001230115102023"
              "00001");
    EXPECT_EQ(vb::Mid(l[2], 8, 110), std::string(110, ' ')) << "no transport company: blanks";
    EXPECT_EQ(l[6],
              "IB0900001230115102023"
              "00001")
        << "the sheet of 08/10 waits: less than seven days old";
    EXPECT_EQ(l.back(), SpPrimerDiario(l));

    SeisContadores(1);
    EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 1);
    // Two deliveries were inserted and only one carries the package number; the later one stays
    // free for a future close. The same holds for the two bale-book sheets below.
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC=1"), 1);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Hojas_Libro_Balas WHERE Numero_Paquete_SSCC=1"), 1);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Libro_Productos_Desmotacion WHERE Numero_Paquete_SSCC=1"), 1);
    // Level 0 means that the export left no transaction open.
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);

    // The latest close is sent now: nothing more to send.
    ui->AceptarAvisosSinRespuesta(true);
    EXPECT_FALSE(vexa::ExportarFicheroDiario());
    EXPECT_NE(ui->Mensajes().back().texto.find("No hay ningún día cerrado por enviar."), std::string::npos);

    // Re-made: same file, same database.
    std::filesystem::remove(Fichero("X1000001.E01"));
    EXPECT_TRUE(vexa::RehacerFicheroDiario(1));
    EXPECT_EQ(Lineas(Fichero("X1000001.E01")), l);
    // Re-making reuses package 1: the counters stay at 1 instead of moving to 2.
    SeisContadores(1);
    EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 1);
    // This flag is global and outlives the call, so it must be down again before another export.
    EXPECT_FALSE(vexa::ModoRehacer);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
}

TEST_F(Diario, DiaSinActividad) {
    EXPECT_TRUE(vexa::ExportarFicheroDiario());
    const auto l = Lineas(Fichero("X1000001.E01"));
    // A block with no documents still gets its header, with a count of 00000, and the package
    // still uses up a number in all six counters.
    EXPECT_EQ(Codigos(l), (std::vector<std::string>{"IP", "IB05", "IB08", "IB09", "IB11", "IB12", "SP"}));
    EXPECT_EQ(l[5],
              "IB1200001230115102023"
              "00000");
    EXPECT_EQ(l.back(), SpPrimerDiario(l));
    SeisContadores(1);
}

TEST_F(Diario, UnBloqueConDocumentosFallidosNoEnviaNada) {
    // The valid documents are there so that the test can show they are held back too. The sheet
    // added next is dated 06/10, old enough to be due, so its missing bales count as a failure.
    Actividad();
    // A bale-book sheet without bales cannot be sent whole.
    Insertar("Hojas_Libro_Balas", {{"Tren_Desmotado", "2"},
                                   {"Numero_Hoja", "0007"},
                                   {"Fecha_Creacion", vb::Variant(F(6, 10))},
                                   {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)}});
    ui->AceptarAvisosSinRespuesta(true);

    EXPECT_FALSE(vexa::ExportarFicheroDiario());

    const auto mensaje = ui->Mensajes().back().texto;
    EXPECT_NE(mensaje.find("No ha podido realizarse el envío."), std::string::npos);
    EXPECT_NE(mensaje.find("La HOJA DE BALAS 0007 no tiene su/s correspondiente/s registros de bala/s"),
              std::string::npos);
    SeisContadores(0);
    EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 0);
    // The delivery 000001 was fit to send, yet it stays unmarked because the file goes whole or
    // not at all.
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC<>0"), 0);
    // is_empty throws if the folder does not exist, so this also requires the folder to be there.
    EXPECT_TRUE(std::filesystem::is_empty(base.Carpeta() / "Exportacion"))
        << "a daily file that is not sent leaves no file, not even a partial one";
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
}

// The daily file's folder refuses writing: the status window says why and what to do, then that nothing
// was sent, with no error number; once the folder can be written, the same close is sent.
TEST_F(Diario, CarpetaDelDiarioSinPermisoDiceQueHacer) {
    const auto carpeta = base.Carpeta() / "Exportacion";
    // The folder must exist before it can be protected; the call does nothing if it is already
    // there.
    std::filesystem::create_directories(carpeta);
    ui->AceptarAvisosSinRespuesta(true);
    {
        // Protection lasts for this block only: when the object goes out of scope the folder can
        // be written again, which the second export needs.
        comun::ProtegerContraEscritura protegida(carpeta);
        // GTEST_SKIP leaves the whole test, so the retry below is not run either.
        if (!protegida.Activa()) GTEST_SKIP() << "the folder cannot be made read-only here";
        EXPECT_FALSE(vexa::ExportarFicheroDiario());
        // The full list is compared, so an extra line, such as one with an error number, would
        // fail as well as a missing one.
        EXPECT_EQ(vexa::EstadoProcesoActual().Incorrectas,
                  (std::vector<std::string>{
                      "   No se pudo crear el fichero X1000001.E01 en la carpeta " + carpeta.string() +
                          ": no tiene permiso sobre él o su carpeta.",
                      "   Pida al administrador del equipo permiso de escritura en esa carpeta.",
                      "   Después, vuelva a enviar el fichero diario.",
                      "   El fichero diario X1000001.E01 no queda registrado como enviado y no se ha enviado "
                      "nada."}));
        SeisContadores(0);
        EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia"), 0);
    }
    vexa::ReiniciarEstadoProceso();
    // No new close is inserted: the failed attempt left this one pending and used up no number, so
    // the file gets the same name, X1000001.E01.
    EXPECT_TRUE(vexa::ExportarFicheroDiario());
    EXPECT_TRUE(std::filesystem::is_regular_file(Fichero("X1000001.E01")));
    SeisContadores(1);
}

TEST_F(Diario, SinCierreNoHayEnvio) {
    // Takes away the close that SetUp inserted. Having no close at all gives a different message
    // from having them all sent, which is the case tested in CincoBloquesMarcasContadoresYCodigo.
    vexa::ConexionBD->Execute("DELETE FROM Cierre_del_Dia");
    ui->ResponderMsgBox(ventanas::vbOK);
    EXPECT_FALSE(vexa::ExportarFicheroDiario());
    EXPECT_EQ(ui->Mensajes().back().texto,
              "Para realizar un envío debe haber algún día cerrado sin envío asociados");
    EXPECT_FALSE(std::filesystem::exists(Fichero("X1000001.E01")));
}

}  // namespace
}  // namespace pruebas
