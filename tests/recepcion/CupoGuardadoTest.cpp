// A contract's quota is checked again by the save under its write lock, with the kilos as they will be
// stored: another workstation may have stored a delivery on the contract since the clerk was asked, or
// before he would have been. A question now due is asked once the save has rolled back (never while
// its transaction holds the file), and a "Sí" saves again, checking again. One question gets one
// answer: the save does not ask again what the contract box's check asked with the same figures, and
// never stacks a second box on one on screen.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include "PruebaRecepcion.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;

constexpr const char* Imprimir = "¿Desea imprimir el Documento ahora?";
constexpr const char* Fin =
    " Deberia seleccionar o un contrato múltiple o realizar una adenda al contrato seleccionado o elegir un "
    "contrato distinto. Desea continuar ? ";

// The first contract's question when the contract's pending kilos do not take the delivery.
std::string Pendientes(const std::string& kilos, const std::string& total, const std::string& entregados,
                       const std::string& pendientes) {
    return "Está asignando una entrega de " + kilos + " kilos al contrato : 01000009 de " + total +
           " kilos , de los cuales tiene ya asignados, en otras entregas, " + entregados +
           " kilos, superando, de este modo, los " + pendientes +
           " kilos pendientes a asignar al contrato "
           "seleccionado." +
           Fin;
}

class CupoGuardado : public PruebaRecepcion {
protected:
    void SetUp() override {
        PruebaRecepcion::SetUp();
        otro.Open(ConexionBD->Fichero());
    }
    void TearDown() override {
        otro.Close();
        PruebaRecepcion::TearDown();
    }

    // Another workstation stores a delivery of its own centre ("99") whose share books `kilos` on
    // contract `cual`.
    void GuardaOtroPuesto(const std::string& numero, const std::string& contrato, double kilos,
                          int cual = 1) {
        static double id = 32000000001;
        const double i = id++;
        otro.Execute(
            "INSERT INTO Entregas (Id, Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion, "
            "Hora_Recepcion) VALUES (?, '99', ?, '2026-10-01', '1899-12-30 09:30:00')",
            {vb::Variant(i), vb::Variant(numero)});
        const std::string columna =
            cual == 1 ? "NumeroContrato1, KilosContrato1" : "NumeroContrato2, KilosContrato2";
        otro.Execute("INSERT INTO Cultivadores_Entrega (Id, Id_Entrega, Id_Tercero_Cultivador, " + columna +
                         ") VALUES (?, ?, ?, ?, ?)",
                     {vb::Variant(i + 500000), vb::Variant(i), vb::Variant(cultivador), vb::Variant(contrato),
                      vb::Variant(kilos)});
    }
    // The kilos this workstation's deliveries stored on contract 01000009, as first or second contract.
    std::string Guardados() {
        return Valor(
            "SELECT COALESCE(SUM(IIf(C.NumeroContrato1 = '01000009', C.KilosContrato1, 0)) + "
            "SUM(IIf(C.NumeroContrato2 = '01000009', C.KilosContrato2, 0)), 0) FROM Cultivadores_Entrega C "
            "JOIN Entregas E ON E.Id = C.Id_Entrega WHERE E.Codigo_Centro_Recepcion <> '99'");
    }
    // The save's answers: each question's answer, and the transaction level while its box was up.
    void Responder(std::initializer_list<int> respuestas) {
        for (int r : respuestas)
            ui->ResponderMsgBox(r, [this] { niveles.push_back(ConexionBD->NivelTransaccion()); });
    }

    ado::Connection otro;
    std::vector<long> niveles;
};

// Asked about 6.000 kilos stored, the clerk says "Sí" while another workstation stores 4.000 more:
// the save finds 10.000 under its lock and asks again; "Sí" stores, "No" stores nothing and keeps
// what was typed.
TEST_F(CupoGuardado, OtroPuestoGuardaEnElContratoMientrasEsperaLaPregunta) {
    Contrato("11111111H", "01000009", 15000);
    struct Caso {
        int respuesta;
        bool guardada;
    };
    int ronda = 0;
    for (const Caso c : {Caso{ventanas::vbNo, false}, Caso{ventanas::vbYes, true}}) {
        SCOPED_TRACE(c.respuesta == ventanas::vbYes ? "Sí" : "No");
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        ++ronda;
        GuardaOtroPuesto("00050" + std::to_string(ronda), "01000009", 6000);
        auto& e = Abrir(ModoRecepcionAnadir);
        Teclear();
        e.cboContratos1->setEditText("01000009");
        Mensajes();
        niveles.clear();
        ui->ResponderMsgBox(ventanas::vbYes, [&] {
            niveles.push_back(ConexionBD->NivelTransaccion());
            GuardaOtroPuesto("00060" + std::to_string(ronda), "01000009", 4000);
        });
        Responder({c.respuesta});
        if (c.guardada) Responder({ventanas::vbNo});  // the print question
        Guardar();
        std::vector<std::string> esperados = {Pendientes("10.000", "15.000", "6.000", "9.000"),
                                              Pendientes("10.000", "15.000", "10.000", "5.000")};
        if (c.guardada) esperados.push_back(Imprimir);
        EXPECT_EQ(Mensajes(), esperados);
        EXPECT_EQ(niveles, std::vector<long>(esperados.size(), 0));
        EXPECT_EQ(Guardados(), c.guardada ? "10000" : "0");
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), c.guardada ? 3 : 2);
        EXPECT_EQ(e.isVisible(), !c.guardada);
        if (c.guardada) continue;
        EXPECT_EQ(e.cboContratos1->currentText().toStdString(), "01000009");
        EXPECT_EQ(T(e.txtPesoBruto), "12.000");
    }
}

// A multiple delivery is not asked at "Guardar" before its transaction: the one its shares' second
// contract now overflows, because another workstation stored on it meanwhile, is asked after.
TEST_F(CupoGuardado, EntregaMultipleConElSegundoContratoDeUnReparto) {
    const double eva =
        Tercero({.cifNif = "33333333P", .primer = "PEREZ", .nombre = "EVA", .cultivador = true});
    Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = '01'");
    Contrato("11111111H", "01000009", 10000);
    Contrato("33333333P", "01000002", 50000);
    GuardaOtroPuesto("000501", "01000009", 5000, 2);
    auto& e = Abrir(ModoRecepcionAnadir);
    Teclear();
    e.chkEntregaMultiple->setChecked(true);
    CultivadorEntrega juan, ana;
    juan.IdTercero = cultivador;
    juan.CifNif = "11111111H";
    juan.PesoNeto = 6000;
    juan.Contrato1 = "01000001";
    juan.KilosContrato1 = 2000;
    juan.Contrato2 = "01000009";
    juan.KilosContrato2 = 4000;
    ana.IdTercero = eva;
    ana.CifNif = "33333333P";
    ana.PesoNeto = 4000;
    ana.Contrato1 = "01000002";
    ana.KilosContrato1 = 4000;
    CultivadoresEntrega = std::vector{juan, ana};
    CultivadoresEntregaModificados = true;
    e.chkSanoCabalComercial->setChecked(false);
    Mensajes();
    // While the question on the "Sano, Cabal y Comercial" mark waits, 2.000 kilos more are stored.
    ui->ResponderMsgBox(ventanas::vbYes, [&] { GuardaOtroPuesto("000502", "01000009", 2000); });
    Responder({ventanas::vbYes, ventanas::vbNo});
    Guardar();
    const auto m = Mensajes();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1],
              "Está asociando una entrega de 4.000 kilos al contrato : 01000009 de 10.000 kilos, de los "
              "cuales tiene ya asignados 7.000 superando, de este modo, los Kilos Contratados." +
                  std::string(Fin));
    EXPECT_EQ(m[2], Imprimir);
    EXPECT_EQ(niveles, (std::vector<long>{0, 0}));
    EXPECT_EQ(Guardados(), "4000");
    EXPECT_FALSE(e.isVisible());
}

// A modified delivery's own stored shares do not count against its contract; kilos it does not add to
// the contract are not asked about again.
TEST_F(CupoGuardado, EntregaModificadaNoCuentaSusPropiasFilas) {
    Contrato("11111111H", "01000009", 15000);
    auto& e = Abrir(ModoRecepcionAnadir);
    Teclear();
    e.cboContratos1->setEditText("01000009");
    Guardar({ventanas::vbNo});
    ASSERT_EQ(Mensajes(), std::vector<std::string>{Imprimir});
    const double id = vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));
    auto& m = Abrir(ModoRecepcionModificar, id);
    T(m.txtObservacionesTransporte, "UNO");
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Imprimir});
    // Another delivery takes the contract over its quota: a change that adds no kilos to it is saved.
    GuardaOtroPuesto("000501", "01000009", 8000);
    auto& n = Abrir(ModoRecepcionModificar, id);
    T(n.txtObservacionesTransporte, "DOS");
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Imprimir});
    // One more kilo is asked about with the other delivery's 8.000 alone.
    auto& o = Abrir(ModoRecepcionModificar, id);
    T(o.txtPesoBruto, "12.001");
    o.CalcularPesoNeto();
    Responder({ventanas::vbNo});
    Guardar();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Pendientes("10.001", "15.000", "8.000", "7.000")});
    EXPECT_EQ(niveles, std::vector<long>{0});
    EXPECT_TRUE(o.isVisible());
    EXPECT_EQ(Valor("SELECT Peso_Neto FROM Entregas WHERE Id = " + IdSql(id)), "10000");
    Responder({ventanas::vbYes, ventanas::vbNo});
    Guardar();
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{Pendientes("10.001", "15.000", "8.000", "7.000"), Imprimir}));
    EXPECT_EQ(Valor("SELECT KilosContrato1 FROM Cultivadores_Entrega WHERE Id_Entrega = " + IdSql(id)),
              "10001");
}

// The contract box's check and the save's ask one question between them: typed and saved at once, the
// box's check that runs while the save's question is up shows nothing; asked first by the box, the
// save does not ask it again.
TEST_F(CupoGuardado, UnaPreguntaUnaRespuesta) {
    Contrato("11111111H", "01000009", 5000);
    const std::string pregunta =
        "Está asignando una entrega de 10.000 kilos al contrato : 01000009 de 5.000 "
        "kilos superando, de este modo, los Kilos Contratados." +
        std::string(Fin);
    // The contract is typed and "Guardar" pressed: the box's check runs under the save's question.
    auto& e = Abrir(ModoRecepcionAnadir);
    Teclear();
    e.cboContratos1->setEditText("01000009");
    Mensajes();
    ui->ResponderMsgBox(ventanas::vbYes,
                        [&] { ventanas::ListIndex(e.cboContratos1, e.cboContratos1->findText("01000009")); });
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{pregunta, Imprimir}));
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 1);

    // The contract chosen in its list is asked about there; the save goes on with that answer.
    auto& f2 = Abrir(ModoRecepcionAnadir);
    Teclear();
    Mensajes();
    ui->ResponderMsgBox(ventanas::vbYes);
    ventanas::ListIndex(f2.cboContratos1, f2.cboContratos1->findText("01000009"));
    EXPECT_EQ(Mensajes(), std::vector<std::string>{pregunta});
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Imprimir});
    EXPECT_EQ(Guardados(), "20000");
}

// An annulled control document delivered nothing: its kilos count against no contract, as the contract
// summary and the end-of-campaign annex leave them out.
TEST_F(CupoGuardado, EntregaAnuladaNoCuentaEnElCupo) {
    Contrato("11111111H", "01000009", 15000);
    GuardaOtroPuesto("000501", "01000009", 10000);
    Sql("UPDATE Entregas SET Boleta_Anulada = -1 WHERE Codigo_Centro_Recepcion = '99'");
    auto& e = Abrir(ModoRecepcionAnadir);
    Teclear();
    e.cboContratos1->setEditText("01000009");
    Mensajes();
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Mensajes(), std::vector<std::string>{Imprimir});
    EXPECT_EQ(Guardados(), "10000");
}

// While a modification's quota question is up, another workstation puts the delivery on an entry
// register sheet or closes its day: the "Sí" finds it held under the write lock and saves nothing,
// saying where it is held. Opened before the sheet was made, the editor's save (an annulment too)
// is refused before anything is written.
TEST_F(CupoGuardado, EntregaQueLosLibrosRecogenNoSeModificaNiSeAnula) {
    Contrato("11111111H", "01000009", 15000);
    const std::string factoria = vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria"));
    const std::string sinCambio =
        ": sus kilos y sus cultivadores ya constan en los libros y no pueden modificarse ni anularse. No se "
        "ha guardado ningún cambio.";
    // The refusal says what to undo first, in its order, and what then.
    const std::string hoja =
        "\rPara modificarla:\r1. Borre del Libro de Registro de Entradas la hoja "
        "0007.\r2. Modifíquela de nuevo desde la lista de entregas.\r3. Haga, por orden de fecha, las "
        "hojas de cada día desde el 15/10/2026: la del Libro de Registro de Entradas.";
    const std::string cierre =
        "\rPara modificarla:\r1. Deshaga en Cierre del Día el cierre del día 15/10/2026.\r"
        "2. Modifíquela de nuevo desde la lista de entregas.\r3. Cierre el día 15/10/2026 en Cierre del "
        "Día.";
    struct Caso {
        std::string nombre, donde;
        bool pregunta;  // the books take it while the quota question is up, or before the save
        bool anular;
        std::string pasos;
    };
    const std::vector<Caso> casos{
        {"register sheet while asked", " está en la hoja 0007 del Libro de Registro de Entradas", true, false,
         hoja},
        {"closed day while asked", " es del día 15/10/2026, que está cerrado", true, false, cierre},
        {"register sheet before an annulment", " está en la hoja 0007 del Libro de Registro de Entradas",
         false, true, hoja},
    };
    int ronda = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        Sql("DELETE FROM Relacion_De_Entradas");
        Sql("DELETE FROM Cierre_del_Dia");
        ++ronda;
        auto& e = Abrir(ModoRecepcionAnadir);
        Teclear();
        e.cboContratos1->setEditText("01000009");
        Guardar({ventanas::vbNo});
        const double idEntrega = vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));
        const std::string id = IdSql(idEntrega);
        const std::string entrega =
            factoria + Valor(
                           "SELECT Codigo_Centro_Recepcion & Right(Numero_Entrega, 4) "
                           "FROM Entregas");
        GuardaOtroPuesto("00050" + std::to_string(ronda), "01000009", 8000);
        const auto asentar = [&] {
            if (c.nombre.starts_with("closed")) {
                otro.Execute(
                    "INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre) SELECT 33000000001, Fecha_Recepcion "
                    "FROM Entregas WHERE Id = " +
                    id);
                return;
            }
            otro.Execute(
                "INSERT INTO Relacion_De_Entradas (Id, Numero_Relacion, Codigo_Centro_Recepcion) "
                "VALUES (33000000002, '0007', '00')");
            otro.Execute("UPDATE Entregas SET Id_Relacion_Entrada = 33000000002 WHERE Id = " + id);
        };
        auto& o = Abrir(ModoRecepcionModificar, idEntrega);
        Mensajes();
        std::vector<std::string> esperados;
        if (c.pregunta) {
            T(o.txtPesoBruto, "12.001");
            o.CalcularPesoNeto();
            ui->ResponderMsgBox(ventanas::vbYes, [&] { asentar(); });
            esperados.push_back(Pendientes("10.001", "15.000", "8.000", "7.000"));
        } else {
            asentar();
            o.chkBoletaNoValida->setChecked(true);
        }
        esperados.push_back("La entrega " + entrega + c.donde + sinCambio + c.pasos);
        Guardar();
        EXPECT_EQ(Mensajes(), esperados);
        EXPECT_TRUE(o.isVisible());
        EXPECT_EQ(Valor("SELECT Peso_Neto & '/' & Boleta_Anulada FROM Entregas WHERE Id = " + id), "10000/0");
        EXPECT_EQ(Valor("SELECT KilosContrato1 FROM Cultivadores_Entrega WHERE Id_Entrega = " + id), "10000");
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
    }
}

// A delivery changed or deleted by another workstation while it is modified here: a plain message once,
// nothing of this editor's saved, the editor open with what was typed and no transaction left.
TEST_F(CupoGuardado, OtroPuestoCambiaOBorraLaEntregaMientrasSeModifica) {
    struct Caso {
        const char* caso;
        std::string otroPuesto;  // what the other workstation does to the delivery
        const char* mensaje;
        std::string observaciones;  // what the database keeps
    };
    const std::vector<Caso> casos{
        {"cambiada",
         "UPDATE Entregas SET Observaciones_Transporte = 'DEL OTRO', Fecha_Modificacion = '2026-10-15 "
         "12:05:00' WHERE Id = ?",
         TextoEntregaCambiadaPorOtroPuesto, "DEL OTRO"},
        {"borrada", "DELETE FROM Entregas WHERE Id = ?", TextoEntregaBorradaPorOtroPuesto, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        auto& e = Abrir(ModoRecepcionAnadir);
        Teclear();
        Guardar({ventanas::vbNo});
        const double id = vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));
        auto& m = Abrir(ModoRecepcionModificar, id);
        (void)e;
        T(m.txtObservacionesTransporte, "MIA");
        otro.Execute(c.otroPuesto, {vb::Variant(id)});
        Mensajes();
        Guardar();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        EXPECT_EQ(Valor("SELECT COALESCE(MAX(Observaciones_Transporte), '') FROM Entregas"), c.observaciones);
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(T(m.txtObservacionesTransporte), "MIA");
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
    }
}

// In a race another workstation's kilos make the modified delivery's quota question due under the
// save's lock. "No" is asked once: leaving the contract box afterwards, unchanged, asks nothing more;
// a later "Guardar", minutes after, asks again and saves on "Sí" (the rolled-back attempt is no change
// of another workstation).
TEST_F(CupoGuardado, TrasUnNoALaPreguntaDelCupoNadaSeRepiteYSePuedeVolverAGuardar) {
    Contrato("11111111H", "01000009", 15000);
    Abrir(ModoRecepcionAnadir);
    Teclear();
    f->cboContratos1->setEditText("01000009");
    Guardar({ventanas::vbNo});
    const double id = vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));
    auto& o = Abrir(ModoRecepcionModificar, id);
    QApplication::setActiveWindow(&o);
    o.txtPesoBruto->setFocus();
    pruebas::Procesar();
    GuardaOtroPuesto("000501", "01000009", 8000);
    T(o.txtPesoBruto, "12.001");
    o.CalcularPesoNeto();
    Mensajes();
    Responder({ventanas::vbNo});
    Guardar();
    const std::string pregunta = Pendientes("10.001", "15.000", "8.000", "7.000");
    EXPECT_EQ(Mensajes(), std::vector<std::string>{pregunta});
    // The focus goes where the clerk mends the share; leaving it asks nothing.
    QApplication::setActiveWindow(&o);
    pruebas::Procesar();
    o.txtPesoBruto->setFocus();
    pruebas::Procesar();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Valor("SELECT Peso_Neto FROM Entregas WHERE Id = " + IdSql(id)), "10000");

    reloj->Avanzar(300);
    Responder({ventanas::vbYes, ventanas::vbNo});
    Guardar();
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{pregunta, Imprimir}));
    EXPECT_EQ(Valor("SELECT KilosContrato1 FROM Cultivadores_Entrega WHERE Id_Entrega = " + IdSql(id)),
              "10001");
    EXPECT_FALSE(o.isVisible());
}

}  // namespace
