// The addenda of a contract: the proposed number, the date not before the contract's, the number
// unique within the contract, kilos rounded to whole kilos, the contract's mark kept in step with its
// addenda in the same transaction, and the reload of the contracts window after "Atras".
#include <QLineEdit>
#include <QToolBar>

#include "PruebaContratos.h"
#include "shell/basMensajes.h"
#include "shell/basRutinas.h"
#include "terceros/frmAdendasContratos.h"
#include "terceros/frmContratos.h"

namespace {

using namespace vexa;

// Two contracts of one grower, both dated 01/03/2026, let the tests tell a rule kept within a
// contract from one kept across the table. The window works on `contrato`; `otro` is there to stay
// untouched.
class Adendas : public pruebas::PruebaContratos {
protected:
    void SetUp() override {
        PruebaContratos::SetUp();
        Tercero({.cifNif = "33333333P",
                 .primer = "BLANCO",
                 .segundo = "ROS",
                 .nombre = "ANA",
                 .cultivador = true});
        contrato = ContratoDe("33333333P", "01000001", 10000, vb::DateSerial(2026, 3, 1));
        otro = ContratoDe("33333333P", "01000002", 10000, vb::DateSerial(2026, 3, 1));
        // Set before a window is opened, and only once the contract has its Id. The number and
        // date texts repeat those of the row stored above, and the tests expect them in the
        // window's heading.
        ContratoActual = {contrato, "01000001", "01/03/2026"};
    }
    std::unique_ptr<frmAdendasContratos> Abrir() {
        auto f = std::make_unique<frmAdendasContratos>();
        f->Load();
        return f;
    }
    // The mark comes back as the text "Verdadero" or "Falso", so callers compare words, not 0 and
    // -1.
    std::string Marca(double id) {
        return Valor("SELECT Adenda FROM ContratosTerceros WHERE Id = " + IdSql(id));
    }
    // Overwrites the number and date that the window proposes, even with an empty text, which is
    // how the missing-data cases reach their check. It judges nothing: the caller reads the
    // messages and closes a frame left open by a refusal.
    void Anadir(frmAdendasContratos& f, const std::string& numero, const std::string& fecha,
                const std::string& kilos) {
        f.AccionAñadir();
        T(f.txtNumeroAdenda, numero);
        T(f.txtFechaAdenda, fecha);
        T(f.txtKilosAdenda, kilos);
        f.cmdAceptar_Click();
    }
    double contrato = 0, otro = 0;
};

TEST_F(Adendas, SinAdendasLaListaVaciaYLaPropuestaEsUno) {
    auto f = Abrir();
    EXPECT_EQ(T(f->txtContrato), "01000001");
    EXPECT_EQ(T(f->txtFechaContrato), "01/03/2026");
    EXPECT_EQ(f->grdAdendasContratos->Filas(), 0);
    for (const char* b : {"Buscar", "Ver", "Modificar", "Borrar", "PrimeraFila"})
        EXPECT_FALSE(BotonHabilitado(f->tlbAdendasContratos, b)) << b;
    EXPECT_TRUE(BotonHabilitado(f->tlbAdendasContratos, "Añadir"));
    f->AccionAñadir();
    EXPECT_EQ(T(f->txtNumeroAdenda), "1");
    EXPECT_EQ(T(f->txtFechaAdenda), "15/10/2026");
    f->cmdCancelar_Click();
    for (int n : {1, 2, 5}) AdendaDe(contrato, n, 100);
    AdendaDe(otro, 9, 100);
    // The rows were stored after the window loaded, so the number comes from the table and not
    // from the grid. With 1, 2 and 5 here and 9 in the other contract, 6 is the highest of this
    // contract plus one: neither the gap at 3 nor 10.
    EXPECT_EQ(f->SiguienteNumeroAdenda(), "6");
}

TEST_F(Adendas, AnadirCompruebaFechaNumeroYKilosYMarcaElContrato) {
    AdendaDe(contrato, 2, 500);
    AdendaDe(otro, 3, 500);
    // Clears both marks so that the "Verdadero" expected at the end can only come from a save in
    // the window. The other contract has an addendum too, and its "Falso" shows that saving
    // touches one contract.
    Sql("UPDATE ContratosTerceros SET Adenda = 0");
    auto f = Abrir();
    struct Caso {
        std::string nombre, numero, fecha, kilos, mensaje;
    };
    // The cases share one window and one database, so order matters: the refused tries with number
    // 3 must store nothing, or the later valid 3 would be a duplicate. That 3 is accepted although
    // the other contract already has one. An empty `mensaje` means the save must go through.
    const Caso casos[] = {
        {"dia antes del contrato", "3", "28/02/2026", "100",
         TextoFechaAdendaAnterior("28/02/2026", "01/03/2026")},
        {"numero repetido", "2", "01/03/2026", "100", TextoAdendaExiste("2", "01000001")},
        {"kilos no numericos", "3", "01/03/2026", "x",
         "El campo «Kilos Adenda» debe ser un número mayor o igual que 0."},
        {"sin kilos", "3", "01/03/2026", "", "Falta dato requerido: Kilos Adenda."},
        {"numero con decimales", "3,5", "01/03/2026", "100",
         "El campo «Nº de Adenda» debe ser un número entero entre 0 y 999.999.999."},
        {"sin numero", "", "01/03/2026", "100", "Falta dato requerido: Nº de Adenda."},
        {"fecha imposible", "3", "31/04/2026", "100",
         "El campo «Fecha Adenda» debe ser una fecha válida (dd/mm/aaaa)."},
        {"el dia del contrato", "3", "01/03/2026", "12,6", ""},
        {"numero de otro contrato", "4", "02/03/2026", "7", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The date box has OK and Cancel; its answer is not used.
        if (c.nombre == "dia antes del contrato") ui->ResponderMsgBox(ventanas::vbCancel);
        Anadir(*f, c.numero, c.fecha, c.kilos);
        if (c.mensaje.empty()) {
            EXPECT_TRUE(Mensajes().empty());
        } else {
            EXPECT_EQ(Mensajes(), (std::vector<std::string>{c.mensaje}));
            EXPECT_FALSE(f->fraAdendasContratos->isHidden());
            // A refusal leaves the frame open with what was typed; it is cancelled so that the
            // next addition starts from the list.
            CancelarEdicion(*f, [&] { f->cmdCancelar_Click(); });
        }
    }
    // "12,6" is read with a decimal comma and stored as 13.
    EXPECT_EQ(
        Columna("SELECT Numero_Adenda || '|' || Kilos_Adenda FROM AdendasContratos WHERE Id_Contrato = " +
                IdSql(contrato) + " ORDER BY Numero_Adenda"),
        (std::vector<std::string>{"2|500.0", "3|13.0", "4|7.0"}));
    EXPECT_EQ(Marca(contrato), "Verdadero");
    EXPECT_EQ(Marca(otro), "Falso");
    EXPECT_EQ(Celdas(*f->grdAdendasContratos, "Adenda"), (std::vector<std::string>{"2", "3", "4"}));
}

// The number is checked under the write lock that stores the addendum; its refusal is shown once
// that transaction is undone, so no other workstation waits on the box.
TEST_F(Adendas, UnaAdendaQueYaExisteSeDiceTrasDeshacerLaTransaccion) {
    AdendaDe(contrato, 2, 500);
    auto f = Abrir();
    long nivel = -1;
    // The callback runs while the box is up and notes the transaction level at that moment.
    // Starting from -1, a final 0 proves both that the box appeared and that no transaction was
    // open behind it.
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = ConexionBD->NivelTransaccion(); });
    Anadir(*f, "2", "01/03/2026", "100");
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoAdendaExiste("2", "01000001")}));
    EXPECT_EQ(nivel, 0);
    EXPECT_FALSE(f->fraAdendasContratos->isHidden());
    EXPECT_EQ(Contar("SELECT Id FROM AdendasContratos"), 1);
}

TEST_F(Adendas, ModificarGuardaAunqueElNumeroExistaPeroNoAntesDelContrato) {
    AdendaDe(contrato, 1, 500);
    AdendaDe(contrato, 2, 1234567);
    auto f = Abrir();
    f->grdAdendasContratos->FilaActual(1);
    f->AccionModificar();
    EXPECT_EQ(T(f->txtKilosAdenda), "1.234.567");
    T(f->txtFechaAdenda, "28/02/2026");
    ui->ResponderMsgBox(ventanas::vbOK);
    f->cmdAceptar_Click();
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoFechaAdendaAnterior("28/02/2026", "01/03/2026")}));
    T(f->txtFechaAdenda, "05/03/2026");
    // Number 1 already belongs to the other addendum. Modifying accepts it, so two rows end with
    // the same number and the query below orders by kilos to tell them apart.
    T(f->txtNumeroAdenda, "1");
    f->cmdAceptar_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(
        Columna("SELECT Numero_Adenda || '|' || Kilos_Adenda FROM AdendasContratos ORDER BY Kilos_Adenda"),
        (std::vector<std::string>{"1|500.0", "1|1234567.0"}));
}

TEST_F(Adendas, BorrarLaUltimaAdendaQuitaLaMarcaDelContrato) {
    AdendaDe(contrato, 1, 500);
    AdendaDe(contrato, 2, 600);
    auto f = Abrir();
    f->grdAdendasContratos->FilaActual(0);
    // The answer is queued before the deletion because the box is answered inside AccionBorrar.
    ui->ResponderMsgBox(RespuestaSi);
    f->AccionBorrar();
    EXPECT_NE(Mensajes().front().find("1 registro(s) de Adenda(s) a Contrato asociado al Cultivador."),
              std::string::npos);
    // One addendum is left, so the mark must survive the first deletion; it falls only with the
    // last one.
    EXPECT_EQ(Marca(contrato), "Verdadero");
    f->grdAdendasContratos->FilaActual(0);
    ui->ResponderMsgBox(RespuestaSi);
    f->AccionBorrar();
    Mensajes();
    EXPECT_EQ(Contar("SELECT Id FROM AdendasContratos"), 0);
    EXPECT_EQ(Marca(contrato), "Falso");
    // "No" deletes nothing.
    AdendaDe(contrato, 1, 500);
    // The new addendum was stored behind the window's back; without this reload the grid would
    // have no row to delete.
    f->CargarRejillaContratos();
    ui->ResponderMsgBox(ventanas::vbNo);
    f->AccionBorrar();
    EXPECT_EQ(Contar("SELECT Id FROM AdendasContratos"), 1);
}

TEST_F(Adendas, DesdeLosContratosMuestraLaFechaYAlVolverPorAtrasRecargaLaMarca) {
    auto c = std::make_unique<frmContratos>();
    c->Load();
    c->grdContratos->FilaActual(0);
    std::string fecha;
    // Registered before AccionAdenda, since the addenda window opens and closes within that call.
    // The cast relies on the window name given here, and `fecha` carries the date out for checking
    // afterwards.
    ui->AlMostrar("frmAdendasContratos", [&](QDialog& d) {
        auto& f = static_cast<frmAdendasContratos&>(d);
        fecha = T(f.txtFechaContrato);
        Anadir(f, "1", "10/03/2026", "250");
        f.Lista().Pulsar("Atras");
    });
    c->AccionAdenda();
    EXPECT_EQ(fecha, "01/03/2026");
    // Nothing in the test reloads the contracts grid, so the "1" in its first row comes from the
    // return through "Atras". This grid shows the mark as "1" or "0", unlike the query in Marca.
    EXPECT_EQ(Celdas(*c->grdContratos, "Adenda"), (std::vector<std::string>{"1", "0"}));
}

}  // namespace
