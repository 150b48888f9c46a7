#pragma once
// Fixture of the delivery editor's tests: the party fixture's database with a grower who holds an
// application and a contract, a gin-staff signer and a carrier, the configuration keys the editor
// reads, a fixed clock, and an editor opened in a mode with a complete single-grower delivery typed.
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <memory>

#include "EntregaCompleta.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basRegistrosPaquete.h"
#include "recepcion/basRecepcion.h"
#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "shell/PruebaTerceros.h"
#include "shell/basRutinas.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/Rejilla.h"

namespace pruebas {

class PruebaRecepcion : public PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        vb::InstalarReloj(reloj);
        vexa::ColConfiguracion.Vaciar();
        vexa::ColConfiguracion.Asignar("Codigo_Factoria", vb::Variant(std::string("01")));
        vexa::ColConfiguracion.Asignar("Campaña", vb::Variant(std::string("2026")));
        // The database says the same campaign: the deliveries' rules read it there.
        Sql("UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '2026'");
        vexa::ColConfiguracion.Asignar("Kilos_Brutos_Max", vb::Variant(std::string("30000")));
        vexa::ColConfiguracion.Asignar("Margen_Tara_Vehiculos", vb::Variant(std::string("500")));
        vexa::IdSeleccionado = vexa::IdAutorizadoSeleccionado = 0;
        vexa::CultivadoresEntrega.reset();
        vexa::CultivadoresEntregaModificados = false;
        vexa::DatosModificados = false;
        vexa::RegistrarCultivadorSinSolicitud = nullptr;
        vexa::ImprimirDocumentoControl = nullptr;
        cultivador = Tercero({.cifNif = "11111111H",
                              .primer = "GARCIA",
                              .segundo = "LOPEZ",
                              .nombre = "JUAN",
                              .cultivador = true});
        Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = '01' WHERE Id = ?", {vb::Variant(cultivador)});
        Sql("INSERT INTO Solicitudes_Terceros (Id, Cif_Nif, Numero_Solicitud_Pago_Unico) VALUES "
            "(1, '11111111H', '01410000123')");
        personal = Tercero({.cifNif = "22222222J", .primer = "RUIZ", .nombre = "ANA", .personal = true});
        transportista =
            Tercero({.cifNif = Cif("B", "1234567"), .primer = "TRANSPORTES SUR", .transportista = true});
        Contrato("11111111H", "01000001", 50000);
    }
    void TearDown() override {
        f.reset();
        vexa::RegistrarCultivadorSinSolicitud = nullptr;
        vexa::ImprimirDocumentoControl = nullptr;
        vb::InstalarReloj(nullptr);
        PruebaTerceros::TearDown();
    }

    double Contrato(const std::string& cif, const std::string& numero, double kilos) {
        static double id = 40000000001;
        const double i = id++;
        Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Fecha_Contrato, KilosContratados) VALUES "
            "(?, ?, "
            "?, '2026-01-01', ?)",
            {vb::Variant(i), vb::Variant(cif), vb::Variant(numero), vb::Variant(kilos)});
        return i;
    }
    void Adenda(double idContrato, double kilos) {
        static double id = 41000000001;
        Sql("INSERT INTO AdendasContratos (Id, Id_Contrato, Kilos_Adenda) VALUES (?, ?, ?)",
            {vb::Variant(id++), vb::Variant(idContrato), vb::Variant(kilos)});
    }
    // A stored delivery with one grower row booking `kilos1` on contract 1 and `kilos2` on contract 2.
    double EntregaGuardada(const std::string& centro, const std::string& numero, const std::string& c1 = "",
                           double kilos1 = 0, const std::string& c2 = "", double kilos2 = 0) {
        static double id = 30000000001;
        const double i = id++;
        Sql("INSERT INTO Entregas (Id, Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion, "
            "Hora_Recepcion) VALUES (?, ?, ?, '2026-10-01', '1899-12-30 09:30:00')",
            {vb::Variant(i), vb::Variant(centro), vb::Variant(numero)});
        Sql("INSERT INTO Cultivadores_Entrega (Id, Id_Entrega, Id_Tercero_Cultivador, NumeroContrato1, "
            "KilosContrato1, NumeroContrato2, KilosContrato2) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {vb::Variant(i + 500000), vb::Variant(i), vb::Variant(cultivador), vb::Variant(c1),
             vb::Variant(kilos1), vb::Variant(c2), vb::Variant(kilos2)});
        return i;
    }

    // The delivery the list shows as `numero` (gin, centre and six digits) deleted in the list, the
    // boxes answered with `respuestas` in turn: what the program said.
    std::vector<std::string> BorrarDeLaLista(const std::string& numero,
                                             std::initializer_list<int> respuestas) {
        vexa::frmRecepcionAlgodon lista;
        lista.Load();
        auto& g = *lista.grdRecepcionAlgodon;
        g.LimpiarSeleccionFilas();
        for (int fila = 0; fila < g.Filas(); ++fila)
            if (g.TextoCelda(fila, g.ColumnaPorNombre("NumeroPartida")) == numero) g.SeleccionarFila(fila);
        Mensajes();
        for (int r : respuestas) ui->ResponderMsgBox(r);
        lista.Lista().Pulsar("Borrar");
        return Mensajes();
    }

    // An editor in that mode, loaded (and given a new document's defaults when adding) and shown.
    vexa::frmGestionRecepcionAlgodon& Abrir(const std::string& modo, double id = 0) {
        vexa::ModoGestionRecepcion = modo;
        if (modo == vexa::ModoRecepcionAnadir)
            vexa::oEntregas->LimpiarCampos();
        else
            vexa::oEntregas->LeerPorId(id, true);
        f = std::make_unique<vexa::frmGestionRecepcionAlgodon>();
        f->Load();
        if (modo == vexa::ModoRecepcionAnadir) f->LimpiarDatos();
        f->show();
        Procesar();
        return *f;
    }

    // A complete single-grower delivery of 12.000 gross and 2.000 tare on contract 01000001.
    void Teclear() {
        TeclearEntregaCompleta(*f, "11111111H", "01000001",
                               vb::Texto(vb::Variant(Valor("SELECT Cif_Nif FROM Terceros WHERE Id = " +
                                                           vexa::IdSql(transportista)))));
    }

    // Saves, answering the questions it asks with `respuestas`, in order (boxes with OK alone are
    // answered without one).
    void Guardar(std::initializer_list<int> respuestas = {}) {
        for (int r : respuestas) ui->ResponderMsgBox(r);
        f->AccionGuardar();
        Procesar();
    }
    // A new delivery typed with that number and date and saved; `guardada` says it is to be stored (the
    // question whether to print it is then answered No and left out). The messages shown. `centro`, when
    // given, is chosen in its list by its item's text ("01 - (NAME)"); `calidad`, when given, is typed
    // over the quality document number the editor proposes.
    std::vector<std::string> GuardarNueva(const std::string& numero, const std::string& dia, bool guardada,
                                          const std::string& calidad = "", const std::string& centro = "") {
        auto& w = Abrir(vexa::ModoRecepcionAnadir);
        Teclear();
        if (!centro.empty())
            ventanas::ListIndex(w.cboProcedenciaAlgodon, w.cboProcedenciaAlgodon->findText(centro.c_str()));
        T(w.txtNumeroEntrega, numero);
        T(w.txtFecha, dia);
        if (!calidad.empty()) T(w.txtDocumentoCalidad, calidad);
        Mensajes();
        if (guardada) ui->ResponderMsgBox(ventanas::vbNo);
        w.AccionGuardar();
        Procesar();
        EXPECT_EQ(w.isVisible(), !guardada);
        std::vector<std::string> m = Mensajes();
        if (guardada && !m.empty()) m.pop_back();
        return m;
    }
    // The authority's deliveries package (20), written in `carpeta` and dated today: one delivery of
    // centre 00 with that number ("000000") and day ("dd/mm/yyyy"), of 10.000 net kilos of the grower
    // on contract 01000001, signed by the gin-staff signer. Its file name.
    std::string PaqueteEntrega(const std::filesystem::path& carpeta, const std::string& numero,
                               const std::string& dia, const std::string& calidad = "00000000001") {
        const auto blancos = [](const std::string& t, std::size_t n) {
            return (t + std::string(n, ' ')).substr(0, n);
        };
        const auto poner = [](std::string linea, std::size_t p, const std::string& t) {
            return linea.replace(p - 1, t.size(), t);
        };
        const auto bloque = [&](const std::string& apellido, const std::string& nombre,
                                const std::string& nif) {
            return blancos(apellido, 40) + blancos("", 40) + blancos(nombre, 20) + blancos(nif, 10);
        };
        using vexa::Diseno;
        using vexa::FormarLinea;
        std::string fc = FormarLinea(Diseno("8C"), {{"codigo", "FC"},
                                                    {"numero", vb::Variant(1L)},
                                                    {"centro", "00"},
                                                    {"entrega", numero},
                                                    {"tipoEntrega", "A"},
                                                    {"multiple", vb::Variant(false)},
                                                    {"desmotadoraOrigen", "00"},
                                                    {"anulada", vb::Variant(false)},
                                                    {"pesoBruto", vb::Variant(12000L)},
                                                    {"taraVehiculo", vb::Variant(2000L)},
                                                    {"taraSacos", vb::Variant(0L)},
                                                    {"pesoNeto", vb::Variant(10000L)},
                                                    {"hora", vb::Variant(vb::TimeSerial(10, 30, 0))},
                                                    {"matriculaTractora", "1234BCD"},
                                                    {"embalaje", "G"},
                                                    {"humedad", vb::Variant(1250L)},
                                                    {"impurezas", vb::Variant(300L)},
                                                    {"sanoCabal", vb::Variant(true)},
                                                    {"plasticos", vb::Variant(false)},
                                                    {"cultivadores", vb::Variant(std::int32_t(1))}});
        fc = poner(fc, 375, dia.substr(0, 2) + dia.substr(3, 2) + dia.substr(6, 4));
        const std::string cif = vb::Texto(
            vb::Variant(Valor("SELECT Cif_Nif FROM Terceros WHERE Id = " + vexa::IdSql(transportista))));
        fc = poner(fc, 8, bloque("TRANSPORTES SUR", "", cif));
        fc = poner(fc, 118, bloque("RUIZ", "ANA", " 22222222J"));
        fc = poner(fc, 418, calidad);
        fc = poner(fc, 429, bloque("RUIZ", "ANA", " 22222222J"));
        std::string fp = FormarLinea(Diseno("8Q"), {{"codigo", "FP"},
                                                    {"numero", vb::Variant(1L)},
                                                    {"indice", vb::Variant(std::int32_t(1))},
                                                    {"solicitud", "01410000123"},
                                                    {"comunidad", "01"},
                                                    {"pesoNeto", vb::Variant(10000L)},
                                                    {"contrato1", "01000001"},
                                                    {"kilos1", vb::Variant(10000L)},
                                                    {"contrato2", "00000000"},
                                                    {"kilos2", vb::Variant(0L)}});
        fp = poner(fp, 11, bloque("GARCIA", "JUAN", " 11111111H"));
        return EscribirPaquete(carpeta, "20", "26", {fc, fp});
    }
    // A package of type `tipo` and campaign `campana` ("26") written in `carpeta`, dated today, with
    // one document: its header and then `lineas`, in Windows-1252 with CR LF. Its file name.
    std::string EscribirPaquete(const std::filesystem::path& carpeta, const std::string& tipo,
                                const std::string& campana, const std::vector<std::string>& lineas) {
        const std::string paquete = vb::Format(vb::Variant(static_cast<std::int32_t>(++paquetes)), "00000");
        const std::string nombre = "X" + tipo + paquete + ".E01";
        std::ofstream out(carpeta / nombre, std::ios::binary);
        out << vexa::FormarLinea(vexa::Diseno("IP"), {{"codigo", "IP"},
                                                      {"tipo", tipo},
                                                      {"paquete", paquete},
                                                      {"campana", campana},
                                                      {"factoria", "01"},
                                                      {"fecha", vb::Variant(vb::DateValue(vb::Now()))},
                                                      {"documentos", vb::Variant(std::int32_t(1))}})
            << "\r\n";
        for (const std::string& l : lineas) out << vb::ACp1252(l) << "\r\n";
        return nombre;
    }
    // The package file `nombre` of `carpeta` imported as the package window imports it: the lines it
    // refused.
    std::vector<std::string> ImportarPaquete(const std::filesystem::path& carpeta,
                                             const std::string& nombre) {
        vexa::ReiniciarEstadoProceso();
        vexa::AbrirPaquete(carpeta.string(), nombre);
        ui->OlvidarInteracciones();
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        return vexa::EstadoProcesoActual().Incorrectas;
    }
    std::string Foco() const {
        QWidget* w = f->focusWidget();
        return w ? w->objectName().toStdString() : std::string();
    }

    std::shared_ptr<vb::RelojFijo> reloj =
        std::make_shared<vb::RelojFijo>(vb::Fecha(vb::DateSerial(2026, 10, 15).serial + 0.5));
    std::unique_ptr<vexa::frmGestionRecepcionAlgodon> f;
    double cultivador = 0, personal = 0, transportista = 0;
    int paquetes = 0;
};

}  // namespace pruebas
