// A grower's kilos count only on a contract that grower holds. However the contract reached the share
// (typed, chosen in the contract picker, left in the box when the grower was changed, stored with a
// delivery modified later), a contract of another party or one that does not exist is refused at
// "Guardar" or "Aceptar" naming the box, the contract and its holder; what was typed stays and nothing
// is stored. The save checks again under its write lock, for another workstation's change meanwhile.
#include <QCheckBox>
#include <QComboBox>

#include "PruebaRecepcion.h"
#include "recepcion/frmCultivadoresAEntrega.h"
#include "terceros/frmContratos.h"
#include "terceros/frmTerceros.h"
#include "vb/Formato.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;
using C = frmCultivadoresAEntrega::Columna;

constexpr const char* Imprimir = "¿Desea imprimir el Documento ahora?";

// How the contract reaches the share.
enum class Via { Tecleado, Elegido, CambioDeCultivador };
// Whose contract it is by the time the window checks it.
enum class Titular { Propio, DeOtro, Inexistente };

const char* Nombre(Via v) {
    return v == Via::Tecleado ? "typed" : v == Via::Elegido ? "picked" : "grower changed";
}
const char* Nombre(Titular t) {
    return t == Titular::Propio ? "own" : t == Titular::DeOtro ? "another's" : "unknown";
}

class TitularContrato : public PruebaRecepcion {
protected:
    void SetUp() override {
        PruebaRecepcion::SetUp();
        // Ana: no application, a community; she holds 01000006. The fixture's grower holds 01000001.
        ana = Tercero({.cifNif = "33333333P",
                       .primer = "BLANCO",
                       .segundo = "ROS",
                       .nombre = "ANA",
                       .cultivador = true});
        Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = '03' WHERE Id = ?", {vb::Variant(ana)});
        Contrato("33333333P", "01000006", 50000);
    }
    void TearDown() override {
        w.reset();
        PruebaRecepcion::TearDown();
    }

    static std::string DeOtro(const std::string& cultivador, const std::string& contrato, int cual = 1) {
        const std::string titular =
            cultivador == "33333333P" ? "11111111H (GARCIA LOPEZ, JUAN)" : "33333333P (BLANCO ROS, ANA)";
        return "Contrato " + std::to_string(cual) + " del cultivador " + cultivador + ": el contrato " +
               contrato + " es de " + titular +
               ", no de este cultivador. Indique uno de los contratos del "
               "cultivador.";
    }
    static std::string Inexistente(const std::string& cultivador, const std::string& contrato, int cual = 1) {
        return "Contrato " + std::to_string(cual) + " del cultivador " + cultivador + ": el contrato " +
               contrato + " no existe. Indique uno de los contratos del cultivador.";
    }

    // The contract picker chooses `contrato` among the grower's contracts it lists.
    void ElegirContrato(const std::string& contrato) {
        ui->AlMostrar("frmContratos", [contrato](QDialog& d) {
            auto& c = static_cast<frmContratos&>(d);
            ventanas::Rejilla& g = *c.grdContratos;
            const int col = g.ColumnaPorNombre("Contrato");
            int fila = -1;
            for (int i = 0; i < g.Filas(); ++i)
                if (g.TextoCelda(i, col) == contrato) fila = i;
            ASSERT_GE(fila, 0) << contrato;
            g.FilaActual(fila);
            g.LimpiarSeleccionFilas();
            g.SeleccionarFila(fila);
            c.Lista().Pulsar("Atras");
        });
    }
    // What another workstation does to contract 01000010 after it was chosen.
    void CambiarContratoElegido(Titular t) {
        if (t == Titular::DeOtro)
            Sql("UPDATE ContratosTerceros SET CifNif = '33333333P' WHERE Contrato = '01000010'");
        if (t == Titular::Inexistente) Sql("DELETE FROM ContratosTerceros WHERE Contrato = '01000010'");
    }
    std::vector<std::string> Guardadas() {
        return Columna(
            "SELECT E.Numero_Entrega || '|' || T.Cif_Nif || '|' || C.Peso_Neto || '|' || "
            "COALESCE(C.NumeroContrato1, '-') || '|' || COALESCE(C.NumeroContrato2, '-') FROM "
            "Cultivadores_Entrega C JOIN Entregas E ON E.Id = C.Id_Entrega JOIN Terceros T ON T.Id = "
            "C.Id_Tercero_Cultivador ORDER BY E.Numero_Entrega, T.Cif_Nif");
    }

    // ---- the growers window of a multiple delivery
    frmCultivadoresAEntrega& Ventana() {
        ModoGestionRecepcion = ModoRecepcionAnadir;
        w = std::make_unique<frmCultivadoresAEntrega>();
        w->Load();
        w->show();
        pruebas::Procesar();
        return *w;
    }
    void ElegirCultivadores(std::vector<std::string> cifs) {
        ui->AlMostrar("frmTerceros", [cifs](QDialog& d) {
            auto& t = static_cast<frmTerceros&>(d);
            t.grdTerceros->LimpiarSeleccionFilas();
            for (const auto& c : cifs) t.grdTerceros->SeleccionarFila(FilaDe(*t.grdTerceros, c));
            t.Lista().Pulsar("Atras");
        });
    }
    std::string Reparto(int fila) const {
        std::string r;
        for (int c : {C::ColCifNif, C::ColPesoNeto, C::ColContrato1})
            r += (r.empty() ? "" : "|") + w->grdCultivadoresAEntrega->TextoCelda(fila, c);
        return r;
    }
    std::string FocoVentana() const {
        QWidget* foco = w->focusWidget();
        return foco ? foco->objectName().toStdString() : std::string();
    }

    std::unique_ptr<frmCultivadoresAEntrega> w;
    double ana = 0;
};

// ---- the single grower of a delivery

TEST_F(TitularContrato, EntregaDeUnCultivador) {
    for (Via via : {Via::Tecleado, Via::Elegido, Via::CambioDeCultivador})
        for (Titular titular : {Titular::Propio, Titular::DeOtro, Titular::Inexistente}) {
            SCOPED_TRACE(std::string(Nombre(via)) + ", " + Nombre(titular));
            Sql("DELETE FROM Cultivadores_Entrega");
            Sql("DELETE FROM Entregas");
            Sql("DELETE FROM ContratosTerceros WHERE Contrato = '01000010'");
            Contrato("11111111H", "01000010", 50000);
            auto& e = Abrir(ModoRecepcionAnadir);
            Teclear();
            std::string cultivador = "11111111H", contrato;
            if (via == Via::Tecleado) {
                contrato = titular == Titular::Propio   ? "01000001"
                           : titular == Titular::DeOtro ? "01000006"
                                                        : "01999999";
                e.cboContratos1->setEditText(QString::fromStdString(contrato));
            } else if (via == Via::Elegido) {
                // Chosen among his own; another workstation gives it away or deletes it before "Guardar".
                contrato = "01000010";
                ElegirContrato(contrato);
                e.cmdAñadirContrato->click();
                ASSERT_EQ(e.cboContratos1->currentText().toStdString(), contrato);
                CambiarContratoElegido(titular);
            } else {
                // The contract stays in its box while another grower's CIF/NIF is typed over the first
                // one, and "Guardar" is pressed without leaving the box.
                contrato = titular == Titular::Propio   ? "01000006"
                           : titular == Titular::DeOtro ? "01000001"
                                                        : "01999999";
                e.cboContratos1->setEditText(QString::fromStdString(contrato));
                T(e.txtCifNifTerceroCultivador, "33333333P");
                cultivador = "33333333P";
            }
            Mensajes();
            if (titular == Titular::Propio) {
                Guardar({ventanas::vbNo});
                EXPECT_EQ(Mensajes(), std::vector<std::string>{Imprimir});
                EXPECT_EQ(Guardadas(),
                          std::vector<std::string>{"000001|" + cultivador + "|10000|" + contrato + "|-"});
                continue;
            }
            Guardar();
            EXPECT_EQ(Mensajes(), std::vector<std::string>{titular == Titular::DeOtro
                                                               ? DeOtro(cultivador, contrato)
                                                               : Inexistente(cultivador, contrato)});
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(Foco(), "cboContratos1");
            EXPECT_EQ(e.cboContratos1->currentText().toStdString(), contrato);
            EXPECT_EQ(T(e.txtCifNifTerceroCultivador), cultivador);
            EXPECT_EQ(T(e.txtPesoBruto), "12.000");
            EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
            EXPECT_EQ(Contar("SELECT Id FROM Cultivadores_Entrega"), 0);
        }
}

TEST_F(TitularContrato, ElSegundoContratoYUnaEntregaModificadaSeCompruebanIgual) {
    Contrato("11111111H", "01000002", 50000);
    // The second contract of a split.
    auto& e = Abrir(ModoRecepcionAnadir);
    Teclear();
    e.chkContratos->setChecked(true);
    e.cboContratos2->setEditText("01000006");
    T(e.txtKilosContrato1, "6.000");
    T(e.txtKilosContrato2, "4.000");
    Mensajes();
    Guardar();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{DeOtro("11111111H", "01000006", 2)});
    EXPECT_EQ(Foco(), "cboContratos2");
    EXPECT_EQ(e.cboContratos2->currentText().toStdString(), "01000006");
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
    e.cboContratos2->setEditText("01000002");
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Imprimir});
    EXPECT_EQ(Guardadas(), std::vector<std::string>{"000001|11111111H|10000|01000001|01000002"});

    // A stored delivery whose contract went to another party meanwhile cannot be saved again as it is;
    // given one of his own it can.
    const double id = vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));
    Sql("UPDATE ContratosTerceros SET CifNif = '33333333P' WHERE Contrato = '01000002'");
    auto& m = Abrir(ModoRecepcionModificar, id);
    T(m.txtObservacionesTransporte, "CAMBIO");
    Mensajes();
    Guardar();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{DeOtro("11111111H", "01000002", 2)});
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(Foco(), "cboContratos2");
    EXPECT_EQ(Valor("SELECT COALESCE(Observaciones_Transporte, '') FROM Entregas"), "");
    m.chkContratos->setChecked(false);
    T(m.txtKilosContrato1, T(m.txtPesoNeto));
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Imprimir});
    EXPECT_EQ(Guardadas(), std::vector<std::string>{"000001|11111111H|10000|01000001|-"});
    EXPECT_EQ(Valor("SELECT Observaciones_Transporte FROM Entregas"), "CAMBIO");
}

// Another workstation gives the contract to another party while the clerk answers the quota question,
// after the window's check: the save finds it under its write lock and tells it once that is undone.
TEST_F(TitularContrato, OtroPuestoReasignaElContratoEntreLaComprobacionYElGuardado) {
    Contrato("11111111H", "01000009", 5000);  // too small: the save asks before going on
    ado::Connection otro;
    otro.Open(ConexionBD->Fichero());
    auto& e = Abrir(ModoRecepcionAnadir);
    Teclear();
    e.cboContratos1->setEditText("01000009");
    ui->ResponderMsgBox(ventanas::vbYes, [&] {
        otro.Execute("UPDATE ContratosTerceros SET CifNif = '33333333P' WHERE Contrato = '01000009'");
    });
    long nivel = -1;
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = ConexionBD->NivelTransaccion(); });
    Mensajes();
    Guardar();
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NE(m[0].find("01000009"), std::string::npos);  // the quota question
    EXPECT_EQ(m[1], DeOtro("11111111H", "01000009"));
    EXPECT_EQ(nivel, 0);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(Foco(), "cboContratos1");
    EXPECT_EQ(e.cboContratos1->currentText().toStdString(), "01000009");
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Cultivadores_Entrega"), 0);
}

// ---- the growers of a multiple delivery

TEST_F(TitularContrato, CultivadoresDeUnaEntregaMultiple) {
    for (Via via : {Via::Tecleado, Via::Elegido, Via::CambioDeCultivador})
        for (Titular titular : {Titular::Propio, Titular::DeOtro, Titular::Inexistente}) {
            SCOPED_TRACE(std::string(Nombre(via)) + ", " + Nombre(titular));
            Sql("DELETE FROM ContratosTerceros WHERE Contrato = '01000010'");
            Contrato("11111111H", "01000010", 50000);
            CultivadoresEntrega.reset();
            auto& v = Ventana();
            std::string cultivador = "11111111H", contrato;
            int fila = 0;
            if (via == Via::CambioDeCultivador) {
                // Ana is added after the first grower: the row "Modificar" opens is hers.
                ElegirCultivadores({"11111111H"});
                v.cmdAñadirTerceroCultivador_Click();
                ElegirCultivadores({"33333333P"});
                v.cmdAñadirTerceroCultivador_Click();
                cultivador = "33333333P";
                fila = 1;
                EXPECT_EQ(v.grdCultivadoresAEntrega->FilaActual(), 1);
                contrato = titular == Titular::Propio   ? "01000006"
                           : titular == Titular::DeOtro ? "01000001"
                                                        : "01999999";
            } else {
                ElegirCultivadores({"11111111H"});
                v.cmdAñadirTerceroCultivador_Click();
            }
            v.AccionModificar();
            ASSERT_FALSE(v.fraModificarPeso->isHidden());
            EXPECT_EQ(T(v.txtCifNif), cultivador);
            T(v.txtPesoNeto, "4000");
            v.txtPesoNeto_LostFocus();
            if (via == Via::Tecleado)
                contrato = titular == Titular::Propio   ? "01000001"
                           : titular == Titular::DeOtro ? "01000006"
                                                        : "01999999";
            if (via == Via::Elegido) {
                contrato = "01000010";
                ElegirContrato(contrato);
                v.cmdAñadirContrato->click();
                ASSERT_EQ(v.cboContrato1->currentText().toStdString(), contrato);
                CambiarContratoElegido(titular);
            } else {
                v.cboContrato1->setEditText(QString::fromStdString(contrato));
            }
            Mensajes();
            v.cmdAceptar_Click();
            if (titular == Titular::Propio) {
                EXPECT_TRUE(Mensajes().empty());
                EXPECT_TRUE(v.fraModificarPeso->isHidden());
                EXPECT_EQ(Reparto(fila), cultivador + "|4.000|" + contrato);
                continue;
            }
            EXPECT_EQ(Mensajes(), std::vector<std::string>{titular == Titular::DeOtro
                                                               ? DeOtro(cultivador, contrato)
                                                               : Inexistente(cultivador, contrato)});
            EXPECT_FALSE(v.fraModificarPeso->isHidden());
            EXPECT_EQ(FocoVentana(), "cboContrato1");
            EXPECT_EQ(v.cboContrato1->currentText().toStdString(), contrato);
            EXPECT_EQ(T(v.txtPesoNeto), "4.000");
            EXPECT_EQ(Reparto(fila), cultivador + "|0|");
        }
}

TEST_F(TitularContrato, LaSegundaParteDeUnRepartoSeCompruebaAlAceptar) {
    CultivadoresEntrega = std::vector<CultivadorEntrega>(1);
    (*CultivadoresEntrega)[0].IdTercero = cultivador;
    (*CultivadoresEntrega)[0].CifNif = "11111111H";
    (*CultivadoresEntrega)[0].Contrato1 = "";
    auto& v = Ventana();
    v.grdCultivadoresAEntrega->FilaActual(0);
    v.AccionModificar();
    T(v.txtPesoNeto, "4.000");
    v.chkContratos->setChecked(true);
    v.cboContrato1->setEditText("01000001");
    v.cboContrato2->setEditText("01999999");
    T(v.txtKilosContrato1, "3.000");
    T(v.txtKilosContrato2, "1.000");
    Mensajes();
    v.cmdAceptar_Click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Inexistente("11111111H", "01999999", 2)});
    EXPECT_EQ(FocoVentana(), "cboContrato2");
    EXPECT_FALSE(v.fraModificarPeso->isHidden());
}

// The shares of a stored multiple delivery come back to "Guardar" as they were stored: one whose
// contract is another grower's is refused there, naming its grower, and the delivery stays as stored.
TEST_F(TitularContrato, UnaEntregaMultipleModificadaCompruebaSusFilasGuardadas) {
    const double id = EntregaGuardada("00", "000001", "01000001", 6000);
    Sql("UPDATE Entregas SET Entrega_Multiple = -1, Peso_Bruto = 24000, Tara_Vehiculo = 14000, Peso_Neto = "
        "10000, Humedad = 8.5, Impurezas = 2, Tipo_Entrega = 'A', Tipo_Embalaje = 'G', "
        "Numero_Documento_Calidad "
        "= 1, Matricula_Vehiculo_Traccion = '1234BCD', Sano_Cabal_Comercial = -1, "
        "Id_Tercero_Personal_Desmotadora "
        "= ?, Id_Tercero_Cont_Calidad = ?, Id_Tercero_Transportista = ?",
        {vb::Variant(personal), vb::Variant(personal), vb::Variant(transportista)});
    Sql("UPDATE Cultivadores_Entrega SET Peso_Neto = 6000");
    // Ana's share was stored on the first grower's contract.
    Sql("INSERT INTO Cultivadores_Entrega (Id, Id_Entrega, Id_Tercero_Cultivador, Peso_Neto, "
        "NumeroContrato1, "
        "KilosContrato1, Comunidad_Autonoma) VALUES (39000000001, ?, ?, 4000, '01000001', 4000, '03')",
        {vb::Variant(id), vb::Variant(ana)});
    const std::vector<std::string> guardadas = Guardadas();
    ASSERT_EQ(guardadas.size(), 2u);
    auto& e = Abrir(ModoRecepcionModificar, id);
    ASSERT_TRUE(CultivadoresEntrega.has_value());
    Mensajes();
    Guardar();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{DeOtro("33333333P", "01000001")});
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(Foco(), "cmdAñadirCultivadores");
    EXPECT_EQ(Guardadas(), guardadas);
    // Given her own contract, the delivery is saved.
    (*CultivadoresEntrega)[1].Contrato1 = "01000006";
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Imprimir});
    EXPECT_EQ(Guardadas(), (std::vector<std::string>{"000001|11111111H|6000|01000001|-",
                                                     "000001|33333333P|4000|01000006|-"}));
}

}  // namespace
