// One number per daily file over a campaign of closes (after a package of type 05 was asked for on its
// own), files that appear only once their transaction commits, and questions asked while nothing
// holds the database: another workstation's save meanwhile goes through at once.
#include <cerrno>

#include "PruebaIntercambio.h"
#include "ado/ado.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basExportacion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

class Numeracion : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
        ui->AceptarAvisosSinRespuesta(true);
    }
    // A delivery of that day in its own entry-register sheet, as the close wants it.
    void EntregaDelDia(vb::Fecha dia) {
        const std::string n = vb::Format(vb::Variant(static_cast<std::int32_t>(++entregas)), "000000");
        const double relacion =
            Insertar("Relacion_De_Entradas", {{"Codigo_Centro_Recepcion", "00"},
                                              {"Numero_Relacion", n.substr(2)},
                                              {"Fecha_Relacion", vb::Variant(dia)},
                                              {"Id_Tercero_Desmotadora", vb::Variant(firmante)},
                                              {"Numero_Entregas", vb::Variant(1L)}});
        Insertar("Entregas", {{"Codigo_Centro_Recepcion", "00"},
                              {"Numero_Entrega", n},
                              {"Fecha_Recepcion", vb::Variant(dia)},
                              {"Hora_Recepcion", vb::Variant(vb::TimeSerial(8, 0, 0))},
                              {"Id_Relacion_Entrada", vb::Variant(relacion)}});
    }
    std::filesystem::path Diario(long n) {
        return base.Carpeta() / "Exportacion" /
               ("X10" + vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000") + ".E01");
    }
    // The number every header of a daily file carries (the IP, then the five IB), and its file name.
    void UnSoloNumero(long n) {
        const std::string cinco = vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000");
        ASSERT_TRUE(std::filesystem::exists(Diario(n))) << Diario(n);
        int cabeceras = 0;
        for (const auto& l : Lineas(Diario(n)))
            if (l.rfind("IP", 0) == 0 || l.rfind("IB", 0) == 0) {
                EXPECT_EQ(l.substr(4, 5), cinco) << l;
                ++cabeceras;
            }
        EXPECT_EQ(cabeceras, 6);
        for (const char* tipo : {"05", "08", "09", "11", "12", "10"}) EXPECT_EQ(Contador(tipo), n) << tipo;
        EXPECT_EQ(Numero("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia WHERE Fecha_Cierre=(SELECT "
                         "Max(Fecha_Cierre) FROM Cierre_del_Dia)"),
                  n);
        EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC=" + std::to_string(n)), 1);
        EXPECT_EQ(Numero("SELECT Count(*) FROM Relacion_De_Entradas WHERE Numero_Paquete_SSCC=" +
                         std::to_string(n)),
                  1);
    }
    // Closes the day before the clock's and sends it.
    void CerrarYEnviar(vb::Fecha dia, bool entrega = true) {
        base.Reloj().Fijar(vb::DateAdd("h", 36, dia));
        if (entrega) EntregaDelDia(dia);
        EXPECT_EQ(vexa::CerrarSiguienteDia(), dia);
        EXPECT_TRUE(vexa::ExportarFicheroDiario());
    }
    // Another workstation's save, not allowed to wait for the lock: it fails at once if one is held.
    void GuardarDesdeOtroPuesto() {
        ado::Connection otra;
        otra.Open(base.Fichero().string());
        otra.TiempoEsperaBloqueo(0);
        try {
            otra.Execute("UPDATE Configuracion_VEXA_Desmotadora SET E_Mail_Paquetes='otro@ejemplo.es'");
            ++guardadosAlMomento;
        } catch (const vb::ErrorVB& e) {
            ADD_FAILURE() << "la otra conexión esperaba al bloqueo: " << e.descripcion;
        }
    }
    double firmante = 0;
    int entregas = 0;
    int guardadosAlMomento = 0;
};

TEST_F(Numeracion, UnaCampanaDeCierresTrasPedirUnPaqueteDeTipo05) {
    EntregaDelDia(F(2, 10));
    EXPECT_FALSE(vexa::ExportarPaquete("05", vexa::ParametrosPaqueteUnico()));
    const auto& incorrectas = vexa::EstadoProcesoActual().Incorrectas;
    EXPECT_NE(std::find(incorrectas.begin(), incorrectas.end(), vexa::TextoTipo05SoloEnDiario),
              incorrectas.end());
    EXPECT_EQ(Contador("05"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(carpetaPaquetes));
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);

    // Nor is it undone on its own from the package window.
    EXPECT_FALSE(vexa::DeshacerPaquete("05", 0, false));
    EXPECT_EQ(ui->Mensajes().back().texto, vexa::TextoBorrarTipo05);

    for (int d = 2; d <= 4; ++d) {
        CerrarYEnviar(F(d, 10), d > 2);
        UnSoloNumero(d - 1);
    }

    // A gin whose counter 05 ran ahead under an older version: the next daily file takes one number
    // above every counter, and all six carry it from then on.
    vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=7 WHERE Tipo_Paquete='05'");
    CerrarYEnviar(F(6, 10));
    UnSoloNumero(8);
    CerrarYEnviar(F(7, 10));
    UnSoloNumero(9);
    EXPECT_FALSE(std::filesystem::exists(Diario(4)));

    // Re-made, the file of the latest close is the one that was sent, under the same name.
    const auto enviado = Lineas(Diario(9));
    ui->ResponderMsgBox(ventanas::vbYes);
    EXPECT_TRUE(vexa::RehacerFicheroDiario(9));
    EXPECT_EQ(Lineas(Diario(9)), enviado);
    UnSoloNumero(9);
}

TEST_F(Numeracion, UnaExportacionQueFallaAMitadNoDejaFicheroNiMueveContadores) {
    Insertar("Balas", {{"Tren_Desmotado", "1"},
                       {"Numero_Bala", "00001"},
                       {"Tipo_Bala", "0"},
                       {"Peso_Neto", vb::Variant(220L)},
                       {"Fecha_Creacion", vb::Variant(F(7, 10))}});
    // The second lot names a signer that was deleted: its lines cannot be written.
    Insertar("Lotes", {{"Tren_Desmotado", "1"},
                       {"Numero_Lote", "001"},
                       {"Tipo_Bala", "0"},
                       {"Fecha_Creacion", vb::Variant(F(7, 10))},
                       {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)}});
    Insertar("Lotes", {{"Tren_Desmotado", "1"},
                       {"Numero_Lote", "002"},
                       {"Tipo_Bala", "0"},
                       {"Fecha_Creacion", vb::Variant(F(7, 10))},
                       {"Id_Tercero_Personal_Desmotadora", vb::Variant(99999999999.0)}});

    vexa::ExportarPaquete("04", vexa::ParametrosPaqueteUnico());

    EXPECT_TRUE(std::filesystem::is_empty(carpetaPaquetes)) << "neither the package nor a partial file";
    EXPECT_EQ(Contador("04"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Lotes WHERE Numero_Paquete<>0"), 0);
    const auto& incorrectas = vexa::EstadoProcesoActual().Incorrectas;
    const bool nombrado = std::any_of(incorrectas.begin(), incorrectas.end(), [](const std::string& l) {
        return l.find("el lote 002 del tren 1") != std::string::npos;
    });
    EXPECT_TRUE(nombrado) << "the refusal names the lot";
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);

    // A folder that does not exist: the line says which, and nothing is left either.
    vexa::ConexionBD->Execute("DELETE FROM Lotes WHERE Numero_Lote='002'");
    const auto otra = base.Carpeta() / "no-existe";
    vexa::ConexionBD->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP=?",
                              {vb::Variant(otra.string())});
    Configurar();
    vexa::ReiniciarEstadoProceso();
    EXPECT_FALSE(vexa::ExportarPaquete("04", vexa::ParametrosPaqueteUnico()));
    const auto& lineas = vexa::EstadoProcesoActual().Incorrectas;
    EXPECT_NE(lineas.at(lineas.size() - 2).find(otra.string()), std::string::npos)
        << lineas.at(lineas.size() - 2);
    EXPECT_EQ(lineas.back(), "   El paquete X0400001.E01 no queda registrado y no se ha enviado nada.");
    EXPECT_EQ(Contador("04"), 0);
}

TEST_F(Numeracion, UnDocumentoConUnTerceroSinCifSeRechazaSoloYSeNombra) {
    const double sinCif = Tercero("", "TRANSPORTES SUR");
    for (const char* n : {"000001", "000002"})
        Insertar("Entregas",
                 {{"Codigo_Centro_Recepcion", "00"},
                  {"Numero_Entrega", n},
                  {"Fecha_Recepcion", vb::Variant(F(14, 10))},
                  {"Hora_Recepcion", vb::Variant(vb::TimeSerial(8, 0, 0))},
                  {"Id_Tercero_Transportista", vb::Variant(std::string(n) == "000001" ? sinCif : 0.0)}});

    // Refused documents make the package a failure.
    EXPECT_FALSE(vexa::ExportarPaquete("01", vexa::ParametrosPaqueteUnico()));

    EXPECT_EQ(vexa::EstadoProcesoActual().Incorrectas.front(),
              "   No se exporta la entrega 01000001: el tercero TRANSPORTES SUR no tiene C.I.F./N.I.F.");
    EXPECT_EQ(vexa::EstadoProcesoActual().Correctas.back(), "          ... 1 error.");
    EXPECT_TRUE(std::filesystem::is_empty(carpetaPaquetes));
    EXPECT_EQ(Contador("01"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete<>0"), 0);
}

TEST_F(Numeracion, UnDiscoLlenoDiceQueFicheroYDondeYNoDejaNada) {
    Insertar("Balas", {{"Tren_Desmotado", "1"},
                       {"Numero_Bala", "00001"},
                       {"Tipo_Bala", "0"},
                       {"Peso_Neto", vb::Variant(220L)},
                       {"Fecha_Creacion", vb::Variant(F(7, 10))}});
    // The package is written under its hidden name first: there it meets a full device.
    vexa::DiscoPaquetes().Escribir = [](std::ostream&, const std::string&) { return ENOSPC; };

    EXPECT_FALSE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    vexa::RestablecerDiscoPaquetes();

    const auto& lineas = vexa::EstadoProcesoActual().Incorrectas;
    ASSERT_GE(lineas.size(), 3u);
    EXPECT_EQ(lineas.at(lineas.size() - 3), "   No se pudo escribir el fichero X0200001.E01 en la carpeta " +
                                                carpetaPaquetes.string() + ": el disco está lleno.");
    // What to do starts a line of its own.
    EXPECT_EQ(lineas.at(lineas.size() - 2), "   Libere espacio en ese disco y vuelva a intentarlo.");
    // What it means for the package, in words: no error number after the reason.
    EXPECT_EQ(lineas.back(), "   El paquete X0200001.E01 no queda registrado y no se ha enviado nada.");
    EXPECT_TRUE(std::filesystem::is_empty(carpetaPaquetes));
    EXPECT_EQ(Contador("02"), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete<>0"), 0);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
}

TEST_F(Numeracion, OtroPuestoGuardaMientrasSeContestaCadaPregunta) {
    // The day close's question about today.
    EntregaDelDia(F(15, 10));
    ui->ResponderMsgBox(ventanas::vbYes, [this] { GuardarDesdeOtroPuesto(); });
    EXPECT_EQ(vexa::CerrarSiguienteDia(), F(15, 10));

    // The overwrite question of the daily file.
    std::filesystem::create_directories(Diario(1).parent_path());
    std::ofstream(Diario(1)) << "anterior\r\n";
    ui->ResponderMsgBox(ventanas::vbYes, [this] { GuardarDesdeOtroPuesto(); });
    EXPECT_TRUE(vexa::ExportarFicheroDiario());
    EXPECT_EQ(Lineas(Diario(1)).front().substr(0, 9), "IP1000001");

    // The overwrite question of a single package.
    Insertar("Balas", {{"Tren_Desmotado", "1"},
                       {"Numero_Bala", "00001"},
                       {"Tipo_Bala", "0"},
                       {"Peso_Neto", vb::Variant(220L)},
                       {"Fecha_Creacion", vb::Variant(F(7, 10))}});
    std::ofstream(carpetaPaquetes / "X0200001.E01") << "anterior\r\n";
    ui->ResponderMsgBox(ventanas::vbYes, [this] { GuardarDesdeOtroPuesto(); });
    EXPECT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    EXPECT_EQ(Lineas(carpetaPaquetes / "X0200001.E01").back().substr(0, 2), "SP");

    EXPECT_EQ(guardadosAlMomento, 3);
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
}

TEST_F(Numeracion, ElDiaEnviadoPorOtroPuestoMientrasSeContestaNoSeEnviaDosVeces) {
    EntregaDelDia(F(14, 10));
    EXPECT_EQ(vexa::CerrarSiguienteDia(), F(14, 10));
    std::filesystem::create_directories(Diario(1).parent_path());
    std::ofstream(Diario(1)) << "anterior\r\n";
    ui->ResponderMsgBox(ventanas::vbYes, [] {
        vexa::ConexionBD->Execute("UPDATE Cierre_del_Dia SET Numero_Paquete_SSCC=1");
        vexa::ConexionBD->Execute(
            "UPDATE Paquetes SET Numero_Paquete=1 WHERE Tipo_Paquete IN "
            "('05','08','09','11','12','10')");
    });

    EXPECT_FALSE(vexa::ExportarFicheroDiario());

    EXPECT_NE(ui->Mensajes().back().texto.find("Otro puesto ha enviado el día 14/10/2023 mientras tanto."),
              std::string::npos)
        << ui->Mensajes().back().texto;
    EXPECT_EQ(Lineas(Diario(1)), std::vector<std::string>{"anterior"}) << "the file sent stays as it was";
    EXPECT_EQ(Numero("SELECT Count(*) FROM Entregas WHERE Numero_Paquete_SSCC<>0"), 0);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
}

TEST_F(Numeracion, ElDiaCerradoPorOtroPuestoMientrasSeContestaNoSeCierraDosVeces) {
    EntregaDelDia(F(15, 10));
    ui->ResponderMsgBox(ventanas::vbYes, [this] {
        Insertar("Cierre_del_Dia",
                 {{"Fecha_Cierre", vb::Variant(F(15, 10))}, {"Numero_Paquete_SSCC", vb::Variant(0L)}});
    });
    try {
        vexa::CerrarSiguienteDia();
        ADD_FAILURE() << "closed twice";
    } catch (const vb::ErrorVB& e) {
        // Said as it happened, not as a day without activity.
        EXPECT_EQ(e.numero, vexa::RechazoCerradoEntretanto) << e.descripcion;
        EXPECT_EQ(
            e.descripcion,
            "Otro puesto ha cerrado el día 15/10/2023 mientras contestaba. Vuelva a intentarlo si queda "
            "otro día por cerrar.");
    }
    EXPECT_EQ(Numero("SELECT Count(*) FROM Cierre_del_Dia"), 1);
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
}

}  // namespace
}  // namespace pruebas
