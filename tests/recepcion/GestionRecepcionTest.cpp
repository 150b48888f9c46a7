// The delivery editor: numbering per reception centre, field entry, the save's ordered checks and its
// transactions, and the faults its earlier behaviour had.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <filesystem>
#include <functional>

#include "PruebaRecepcion.h"
#include "ado/RegistroSentencias.h"
#include "comun/BaseDatosPrueba.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "shell/basImpresion.h"
#include "shell/basMensajes.h"
#include "shell/basTerceroRecordado.h"
#include "shell/basTraductores.h"
#include "terceros/frmAutorizados.h"
#include "vb/Formato.h"
#include "ventanas/LeerCaja.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;

// Adds nothing to PruebaRecepcion; the empty class gives these tests their suite name. The usual
// course is to open the editor with Abrir, fill in a complete delivery with Teclear, change the
// one thing under test, save with Guardar or AccionGuardar, and compare the boxes shown, the focus
// and the stored rows. Answers to questions are queued before the save that asks them.
class GestionRecepcion : public PruebaRecepcion {};

// A workstation with no printer installed.
class SinImpresora : public SistemaImpresion {
public:
    // The empty list, the empty default and the nullopt from Abrir agree with one another, so
    // whichever of them the printing code consults, it finds no printer.
    std::vector<std::string> Impresoras() override { return {}; }
    std::string Predeterminada() override { return {}; }
    std::optional<InformacionImpresora> Abrir(const std::string&) override { return std::nullopt; }
    // Nothing may be sent here when no printer exists. ADD_FAILURE marks the test as failed but
    // lets it run on, so the later expectations still report.
    void Imprimir(const informes::Documento&, const informes::OpcionesImpresion&) override {
        ADD_FAILURE() << "printed with no printer";
    }
};

// ---- numbering

TEST_F(GestionRecepcion, NumerosPropuestosPorCentro) {
    // Only nuevo belongs to the centre the editor opens with, 00. The other three values are read
    // after centre 03 has been chosen.
    struct Caso {
        std::vector<std::pair<std::string, std::string>> guardadas;  // (centre, number)
        std::string nuevo, centro03, calidad03, secuencial;
    };
    // The proposal follows the number stored for the centre: 000123 in 00 gives 0124, and 000045
    // in 03 gives 0046. The quality number puts the centre before it, 03 and 0046 making 030046.
    // Four digits are a minimum width, not a limit: after 009999 comes 10000.
    const std::vector<Caso> casos = {
        {{}, "0001", "0001", "030001", "000001"},
        {{{"00", "000123"}, {"03", "000045"}}, "0124", "0046", "030046", "000046"},
        {{{"00", "009999"}}, "10000", "0001", "030001", "000001"},
        // Another centre's higher numbers are not this centre's: each proposes its own next one.
        {{{"00", "000005"}, {"03", "000045"}}, "0006", "0046", "030046", "000046"},
    };
    // The combo offers a centre as its code and its name in brackets, so this row is what makes
    // "03 - (LORA)" selectable below.
    Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (2, '03', "
        "'LORA')");
    for (const Caso& c : casos) {
        // The growers' shares are deleted before the deliveries they belong to, so that no share
        // is left without its delivery between the two statements. The other tests that empty both
        // tables keep the same order.
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        for (const auto& [centro, numero] : c.guardadas) EntregaGuardada(centro, numero);
        auto& w = Abrir(ModoRecepcionAnadir);
        EXPECT_EQ(T(w.txtNumeroEntrega), c.nuevo);
        EXPECT_EQ(T(w.txtCodigoCentroRecepcion), "00");
        // ASSERT rather than EXPECT: the steps that follow work the combo for the origin, and mean
        // nothing if its frame is hidden.
        ASSERT_TRUE(w.fraProcedencia->isVisible());
        // findText gives -1 when no entry matches, so the text must be written just as the list
        // shows it.
        ventanas::ListIndex(w.cboProcedenciaAlgodon, w.cboProcedenciaAlgodon->findText("03 - (LORA)"));
        EXPECT_EQ(T(w.txtCodigoCentroRecepcion), "03");
        EXPECT_EQ(T(w.txtNumeroEntrega), c.centro03);
        EXPECT_EQ(T(w.txtDocumentoCalidad), c.calidad03);
        // The button keeps the centre's next number but writes it in the six digits used for
        // storage: 0046 becomes 000046.
        w.cmdCalcularSecuencialNumeroEntrega->click();
        EXPECT_EQ(T(w.txtNumeroEntrega), c.secuencial);
    }
}

// The quality document (Anexo 2) number the editor proposes is one no delivery bears: made from the
// centre and the number, or the first free one after it. Rows: what is stored (centre, number, quality
// number), the centre chosen, and the number and quality number proposed, which the save then stores.
TEST_F(GestionRecepcion, ElDocumentoDeCalidadPropuestoEstaLibre) {
    // The quality number is kept apart because EntregaGuardada is given only the centre and the
    // number; the test writes calidad afterwards with an UPDATE.
    struct Guardada {
        std::string centro, numero;
        std::int32_t calidad;
    };
    // centro is the text of the combo's entry; empty means that the centre the editor opens with
    // is left alone.
    struct Caso {
        const char* nombre;
        std::vector<Guardada> guardadas;
        std::string centro, numero, calidad;
    };
    // The first candidate is the centre times 10000 plus the delivery number, so centres can meet:
    // 00 with 10001 and 01 with 0001 both give 10001. In the third row 10001 and 10002 are taken,
    // which leaves 010003. In the fourth, centre 01 wants 10001, finds it on a delivery of 00 and
    // moves on to 010002. In the second, 2 was typed by hand on delivery 1, so delivery 0002 gets
    // 000003.
    const std::vector<Caso> casos = {
        {"nada lo lleva", {{"00", "000001", 1}}, "", "0002", "000002"},
        {"tras un número tecleado a mano", {{"00", "000001", 2}}, "", "0002", "000003"},
        {"el centro 00 desde la entrega 10000 da con los del 01",
         {{"00", "010000", 10000}, {"01", "000001", 10001}, {"01", "000002", 10002}},
         "",
         "10001",
         "010003"},
        {"el centro 01 tras uno del 00 que lleva el suyo",
         {{"00", "000001", 10001}},
         "01 - (SUR)",
         "0001",
         "010002"},
    };
    // Centre 01 must exist before the editor opens, since the last case chooses "01 - (SUR)" from
    // the list.
    Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (77, '01', "
        "'SUR')");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        for (const Guardada& g : c.guardadas) {
            const double id = EntregaGuardada(g.centro, g.numero);
            Sql("UPDATE Entregas SET Numero_Documento_Calidad = ? WHERE Id = ?",
                {vb::Variant(g.calidad), vb::Variant(id)});
        }
        auto& w = Abrir(ModoRecepcionAnadir);
        // The centre is chosen before the numbers are read, because choosing it makes the editor
        // propose both again.
        if (!c.centro.empty())
            ventanas::ListIndex(w.cboProcedenciaAlgodon, w.cboProcedenciaAlgodon->findText(c.centro.c_str()));
        EXPECT_EQ(T(w.txtNumeroEntrega), c.numero);
        EXPECT_EQ(T(w.txtDocumentoCalidad), c.calidad);
        Teclear();
        // vbNo answers the question whether to print the document, which comes once the delivery
        // is stored. The window closing is the sign that the save went through.
        Guardar({ventanas::vbNo});
        EXPECT_FALSE(w.isVisible());
        // The column holds a number, so Val turns the text "010003" into 10003 before the query. A
        // count of exactly one shows both that the proposal was stored and that no other delivery
        // bears it.
        EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Numero_Documento_Calidad = " +
                         std::to_string(static_cast<long>(vb::Val(c.calidad)))),
                  1);
    }
}

// The proposed quality number another workstation gives its delivery while a question is open is
// found under the save's lock: the delivery is stored with the next free one, and the clerk is told.
TEST_F(GestionRecepcion, ElDocumentoDeCalidadQueOtroPuestoTomaPasaAlSiguienteLibre) {
    // The number proposed on opening is only a candidate. The save has to look at it again once it
    // holds the lock, since a question may stay open for any length of time.
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    EXPECT_EQ(T(w.txtDocumentoCalidad), "000001");
    // XX1 is not an accepted plate, so the save stops at a question. That pause is the moment in
    // which the other workstation can act.
    T(w.txtMatriculaTractor, "XX1");
    // Reading the boxes also empties their list, so what is read after the save is only what the
    // save itself showed.
    Mensajes();
    // The callback runs while the question is up and plays the other workstation. Its delivery
    // belongs to centre 99, so the delivery numbers do not clash; only quality number 1 does.
    ui->ResponderMsgBox(ventanas::vbYes, [&] {
        const double id = EntregaGuardada("99", "000001");
        Sql("UPDATE Entregas SET Numero_Documento_Calidad = 1 WHERE Id = ?", {vb::Variant(id)});
    });
    // Answers are used in the order they were queued: "Sí" to the plate, OK to the notice of the
    // changed number, "No" to printing.
    ui->ResponderMsgBox(ventanas::vbOK);
    ui->ResponderMsgBox(ventanas::vbNo);
    w.AccionGuardar();
    pruebas::Procesar();
    const std::vector<std::string> m = Mensajes();
    // ASSERT, because m[1] is read next and would be out of range if fewer boxes had come.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1],
              "El Nº Documento Calidad (Anexo 2) 000001 lo ha tomado otro puesto mientras se rellenaba esta "
              "entrega. La entrega se ha guardado con el Nº Documento Calidad (Anexo 2) 000002.");
    // Filtering by centre 00 leaves out the other workstation's row, which keeps quality number 1.
    EXPECT_EQ(Valor("SELECT Numero_Documento_Calidad FROM Entregas WHERE Codigo_Centro_Recepcion = '00'"),
              "2");
    // The box is brought into line with the stored number, so the screen does not go on showing
    // 000001.
    EXPECT_EQ(T(w.txtDocumentoCalidad), "000002");
}

// With 000045 stored for centre 03 the proposal is 0046. Choosing the same centre again must
// neither fall back to 00 nor count on to 0047.
TEST_F(GestionRecepcion, ElCentroElegidoDeNuevoSeQuedaYNoSeTeclea) {
    Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (2, '03', "
        "'LORA')");
    EntregaGuardada("03", "000045");
    auto& w = Abrir(ModoRecepcionAnadir);
    // A combo that cannot be edited limits the centre to the entries of the list, so no code
    // without a row can be entered.
    EXPECT_FALSE(w.cboProcedenciaAlgodon->isEditable());
    const int i = w.cboProcedenciaAlgodon->findText("03 - (LORA)");
    ventanas::ListIndex(w.cboProcedenciaAlgodon, i);
    w.cboProcedenciaAlgodon_Click();  // the same centre chosen again
    EXPECT_EQ(T(w.txtCodigoCentroRecepcion), "03");
    EXPECT_EQ(T(w.txtNumeroEntrega), "0046");
}

// The recursive query counts from 1 to 12344, and substr with -6 keeps the last six characters of
// the padded text, so 45 is stored as 000045 and 12344 as 012344. The next number has five digits
// and must show whole, both when proposed and when the delivery is opened again.
TEST_F(GestionRecepcion, UnNumeroDeCincoCifrasSeMuestraEntero) {
    // The centre's deliveries up to 12344, of an earlier day, so that 12345 follows them.
    Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12344) "
        "INSERT INTO Entregas (Id, Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion, Hora_Recepcion) "
        "SELECT 31000000000 + i, '00', substr('000000' || i, -6), '2026-10-01', '1899-12-30 09:30:00' FROM "
        "n");
    Abrir(ModoRecepcionAnadir);
    EXPECT_EQ(T(f->txtNumeroEntrega), "12345");
    Teclear();
    // Set after Teclear, so that the number saved is 12345 whatever was typed before it.
    T(f->txtNumeroEntrega, "12345");
    Guardar({ventanas::vbNo});
    // The box shows 12345 but the column holds six characters, so the search has to use the padded
    // form.
    const std::string id = Valor("SELECT Id FROM Entregas WHERE Numero_Entrega = '012345'");
    // The text is turned into a number on the next line; an empty result must stop the test here.
    ASSERT_FALSE(id.empty());
    auto& w = Abrir(ModoRecepcionVer, vb::CDbl(vb::Variant(id)));
    EXPECT_EQ(T(w.txtNumeroEntrega), "12345");
    // In the viewing mode the toolbar's save is disabled, so the delivery can be read but not
    // stored again.
    EXPECT_FALSE(BotonHabilitado(w.tlbGestionEntregas, "Guardar"));
    EXPECT_EQ(w.windowTitle().toStdString(), TituloVerRecepcion);
    EXPECT_EQ(T(w.txtCifNifTerceroCultivador), "11111111H");
}

// ---- field entry

TEST_F(GestionRecepcion, PesoNetoYRepartoDeKilos) {
    auto& w = Abrir(ModoRecepcionAnadir);
    struct Caso {
        std::string bruto, tara, neto;
    };
    // The net is gross less tare, shown with a dot for thousands: 12345 - 2345 gives 10.000. Equal
    // weights give a net of 0, which is allowed. The order counts: the last case leaves a gross of
    // 800 and a tare of 1, and the refusal further down starts from them.
    for (const Caso& c :
         std::vector<Caso>{{"12345", "2345", "10.000"}, {"5000", "5000", "0"}, {"800", "1", "799"}}) {
        T(w.txtPesoBruto, c.bruto);
        // Setting a text from code does not move the focus, so the handler that formats the weight
        // and works out the net is called by hand.
        w.txtPesoBruto_LostFocus();
        T(w.txtTaraVehiculo, c.tara);
        w.txtTaraVehiculo_LostFocus();
        EXPECT_EQ(T(w.txtPesoNeto), c.neto) << c.bruto << " - " << c.tara;
        // With a single contract its kilos follow the net without being typed.
        EXPECT_EQ(T(w.txtKilosContrato1), c.neto);
    }
    // The calculation itself hands back a negative result, 1000 - 1001 = -1, and shows no box; the
    // refusal comes when the tare's box is left.
    EXPECT_EQ(CalcularNeto(1000, 1001, 0), -1);

    // A tare above the gross brings the previous tare back.
    Mensajes();
    // 800 - 900 would be -100, so the tare is refused and the box goes back to 1, the last value
    // accepted.
    T(w.txtTaraVehiculo, "900");
    w.txtTaraVehiculo_LostFocus();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"El Peso Neto no puede ser negativo."});
    EXPECT_EQ(T(w.txtTaraVehiculo), "1");

    // Two contracts: the first takes what is typed, the second the rest of the net.
    T(w.txtPesoBruto, "12000");
    w.txtPesoBruto_LostFocus();
    T(w.txtTaraVehiculo, "2000");
    w.txtTaraVehiculo_LostFocus();
    // Ticked once the net is 10.000 (12000 - 2000), which is the amount the two contracts then
    // share.
    w.chkContratos->setChecked(true);
    T(w.txtKilosContrato1, "4000");
    // Leaving the first box works out the second: 10.000 - 4.000 = 6.000.
    w.txtKilosContrato1_LostFocus();
    EXPECT_EQ(T(w.txtKilosContrato1), "4.000");
    EXPECT_EQ(T(w.txtKilosContrato2), "6.000");
    // One kilo more than the net of 10.000, the smallest excess that must be refused.
    T(w.txtKilosContrato1, "10001");
    w.txtKilosContrato1_LostFocus();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{
                  "El peso asignado al contrato no puede ser superior al peso neto asignado al Cultivador."});
    // Back to one contract: it takes the whole net again.
    w.chkContratos->setChecked(false);
    // Unticking drops the split: the first contract goes back to the full 10.000, the second to 0,
    // and its combo is hidden, so no kilos stay behind in a box the clerk cannot see.
    EXPECT_EQ(T(w.txtKilosContrato1), "10.000");
    EXPECT_EQ(T(w.txtKilosContrato2), "0");
    EXPECT_FALSE(w.cboContratos2->isVisible());
}

TEST_F(GestionRecepcion, HoraYNumeroSeNormalizan) {
    auto& w = Abrir(ModoRecepcionAnadir);
    // One digit is enough for the hour and for the minutes; each is padded to two, so 9:5 becomes
    // 09:05. An hour of 25 has no such reading and is refused with a message.
    T(w.txtHora, "9:5");
    w.txtHora_LostFocus();
    EXPECT_EQ(T(w.txtHora), "09:05");
    T(w.txtHora, "25:00");
    w.txtHora_LostFocus();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"Por favor, introduzca una hora válida en formato : hh:mm"});
    // A number typed by hand is padded to the six digits of the stored form once the box is left.
    T(w.txtNumeroEntrega, "124");
    w.txtNumeroEntrega_LostFocus();
    EXPECT_EQ(T(w.txtNumeroEntrega), "000124");
    // A negative number is not taken: the box returns to the last accepted value, 000124.
    T(w.txtNumeroEntrega, "-3");
    w.txtNumeroEntrega_LostFocus();
    EXPECT_EQ(T(w.txtNumeroEntrega), "000124");
}

// The check is a static function, so it needs neither window nor database. Among the accepted
// forms are four digits with three letters, one or two letters with four digits and one or two
// letters, and E or R with four digits and three letters.
TEST(MatriculasTractor, FormasAdmitidas) {
    for (const char* p : {"1234BCD", "SE1234A", "M1234AB", "SE1234AB", "E1234KLM", "R1234KLM", "SE12345VE",
                          "12-4BCD", "se1234ab"})
        EXPECT_TRUE(frmGestionRecepcionAlgodon::CompruebaEsMatricula(p)) << p;
    // Near misses of the accepted forms. Five digits after SE pass with the ending VE but not with
    // XX or KLM, E with five digits fails, and Ñ does not count as a letter here. Lower case
    // passes in se1234ab but not in e1234klm.
    for (const char* p : {"123456", "SE12345KLM", "E12345KL", "SE1234ÑB", "SE12345XX", "e1234klm"})
        EXPECT_FALSE(frmGestionRecepcionAlgodon::CompruebaEsMatricula(p)) << p;
}

// ---- the save's checks

TEST_F(GestionRecepcion, GuardarComprobacionesEnOrden) {
    // A company that is a grower and has a community code, so that the only thing it lacks is an
    // authorised person to sign for it.
    const double empresa = Tercero({.cifNif = Cif("B", "7654321"), .primer = "AGRO SL", .cultivador = true});
    Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = '01' WHERE Id = ?", {vb::Variant(empresa)});
    // Serves the duplicate case, which types 777, and is the single row that the count at the end
    // of each case expects to find.
    EntregaGuardada("00", "000777");
    using Cambio = std::function<void(frmGestionRecepcionAlgodon&)>;
    // cambio spoils one thing in a delivery that would otherwise be accepted. foco is the object
    // name of the widget that must hold the focus after the refusal, often the button that picks
    // the party rather than the box that was wrong.
    struct Caso {
        const char* nombre;
        Cambio cambio;
        std::string mensaje;
        std::string foco;
    };
    // Since each case starts from a complete delivery, the one message expected tells which check
    // spoke. The weights to keep in mind are a gross of 12.000 and a tare of 2.000, so the net is
    // 10.000: one contract with 9.000 kilos falls short of it, and a gross of 30.001 is the first
    // above the limit of 30000.
    const std::vector<Caso> casos = {
        {"bruto", [](auto& w) { w.txtPesoBruto->clear(); },
         "Debe indicar el Peso Bruto del Documento de Control.", "txtPesoBruto"},
        {"bruto maximo", [](auto& w) { T(w.txtPesoBruto, "30.001"); },
         "El peso bruto de la Entrega es superior al máximo permitido : 30000 Kilos. Debe rellenar "
         "obligatoriamente el "
         "campo 'Observaciones de Transporte'",
         "txtObservacionesTransporte"},
        {"tara", [](auto& w) { w.txtTaraVehiculo->clear(); }, "Debe indicar la Tara del Vehículo.",
         "txtTaraVehiculo"},
        {"cultivador", [](auto& w) { w.txtCifNifTerceroCultivador->clear(); },
         "Debe indicar Tercero Cultivador.", "cmdSeleccionarTerceroCultivador"},
        {"no cultivador", [](auto& w) { T(w.txtCifNifTerceroCultivador, "22222222J"); },
         "El tercero indicado no es cultivador", "cmdSeleccionarTerceroCultivador"},
        {"sociedad sin autorizado",
         [](auto& w) {
             // Builds the company's CIF from the carrier's by replacing the seven characters after
             // the first letter, which spares the lambda a capture. The first letter and the last
             // character are kept, so they have to be the same in both parties.
             T(w.txtCifNifTerceroCultivador,
               w.txtCifNifTerceroTransportista->text().toStdString().replace(1, 7, "7654321"));
             // Leaving the box is done by hand, because replacing its text from code does not move
             // the focus.
             w.txtCifNifTerceroCultivador_LostFocus();
         },
         "El Tercero Cultivador seleccionado es una organización identificada por un C.I.F., con lo cual "
         "debe "
         "especificar un Tercero Autorizado firmante.",
         "cmdSeleccionarTerceroAutorizado"},
        {"humedad", [](auto& w) { T(w.txtHumedad, "1.2,5"); }, ventanas::MensajeNumero("Humedad (%)", {}),
         "txtHumedad"},
        {"impurezas", [](auto& w) { w.txtImpurezas->clear(); },
         "Debe indicar el porcentaje de Impurezas correspondiente al Documento de Control de Algodón sin "
         "Desmotar.",
         "txtImpurezas"},
        {"anexo 2", [](auto& w) { T(w.txtDocumentoCalidad, "-1"); },
         "Debe indicar el número del Documento de Determinación de la Calidad (Anexo 2)",
         "txtDocumentoCalidad"},
        {"hora", [](auto& w) { w.txtHora->clear(); },
         "Debe indicar la hora de recepción del Documento de Control.", "txtHora"},
        {"matricula", [](auto& w) { w.txtMatriculaTractor->clear(); },
         "Debe indicar la Matrícula del Vehículo que recepciona el algodón.", "txtMatriculaTractor"},
        {"personal", [](auto& w) { w.txtCifNifPersonalDesmotadora->clear(); },
         "Debe indicar un Tercero firmante : Personal Desmotadora.",
         "cmdSeleccionarTerceroPersonalDesmotadora"},
        {"no personal", [](auto& w) { T(w.txtCifNifPersonalDesmotadora, "11111111H"); },
         "El tercero indicado no es personal de la desmotadora", "cmdSeleccionarTerceroPersonalDesmotadora"},
        {"calidad", [](auto& w) { w.txtCifNifContCalidad->clear(); },
         "Debe indicar un Tercero firmante : Firmante Control de Calidad.",
         "cmdSeleccionarTerceroContCalidad"},
        {"transportista", [](auto& w) { w.txtCifNifTerceroTransportista->clear(); },
         "Debe indicar Tercero Transportista.", "cmdSeleccionarTransportista"},
        {"no transportista", [](auto& w) { T(w.txtCifNifTerceroTransportista, "22222222J"); },
         "El tercero indicado no es transportista", "cmdSeleccionarTransportista"},
        // The delivery that bears the number is named, as the deliveries package names it.
        {"duplicada", [](auto& w) { T(w.txtNumeroEntrega, "777"); },
         "Error. Está intentando insertar un registro que ya existe. Ese número ya lo tiene el documento de "
         "control 01000777 del 01/10/2026, del cultivador GARCIA LOPEZ, JUAN (11111111H).",
         "txtNumeroEntrega"},
        {"kilos un contrato", [](auto& w) { T(w.txtKilosContrato1, "9.000"); },
         "Los Kilos asociados al contrato no coinciden con el Peso Neto de la Entrega. Por favor, seleccione "
         "de nuevo "
         "el contrato.",
         "cboContratos1"},
        {"contratos identicos",
         [](auto& w) {
             // Teclear gives the first contract 01000001, so choosing that number again as the
             // second makes the two identical.
             w.chkContratos->setChecked(true);
             w.cboContratos2->setEditText("01000001");
         },
         "Está intentando asignar a la Entrega dos contratos idénticos. Por favor, revise los contratos "
         "asignados.",
         "cboContratos1"},
        {"suma contratos",
         [](auto& w) {
             // Two different contracts this time, so the check for identical ones is passed and
             // the sum decides: 6.000 + 3.000 = 9.000 against a net of 10.000.
             w.chkContratos->setChecked(true);
             w.cboContratos2->setEditText("01000002");
             T(w.txtKilosContrato1, "6.000");
             T(w.txtKilosContrato2, "3.000");
         },
         "La suma de kilos asignados a los contratos no coincide con el Peso Neto de la Entrega. Por favor, "
         "revise los "
         "kilos asignados a los contratos.",
         "txtKilosContrato1"},
        {"sin contrato", [](auto& w) { w.cboContratos1->setEditText(""); },
         "Es obligatorio indicar el contrato asociado a la Entrega.", "cboContratos1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The editor is opened and filled in again for each case, so that what one case spoils
        // does not reach the next.
        auto& w = Abrir(ModoRecepcionAnadir);
        Teclear();
        w.txtObservacionesTransporte->setFocus();  // somewhere no check sends the focus
        c.cambio(w);
        Mensajes();
        Guardar();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        EXPECT_EQ(Foco(), c.foco) << "the clerk is put where to mend it";
        // The one row is delivery 000777, stored before the loop.
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 1) << "nothing stored";
        EXPECT_TRUE(w.isVisible()) << "the editor stays open";
        // A completed save raises this flag, so a refused one has to leave it down.
        EXPECT_FALSE(DatosModificados);
    }
}

// A required box left empty is told without asking the file for its write lock: another workstation
// holding it delays nothing, and the statements run show no transaction. Filled, the save goes on.
TEST_F(GestionRecepcion, UnaCajaObligatoriaVaciaSeDiceSinTomarElBloqueo) {
    // caja is a plain function pointer. The lambdas in the table capture nothing, so they convert
    // to it, and each returns the box that the loop then clears.
    struct Caso {
        const char* nombre;
        QLineEdit* (*caja)(frmGestionRecepcionAlgodon&);
        std::string mensaje;
        std::string foco;
    };
    const std::vector<Caso> casos = {
        {"bruto", [](frmGestionRecepcionAlgodon& w) { return w.txtPesoBruto; },
         "Debe indicar el Peso Bruto del Documento de Control.", "txtPesoBruto"},
        {"humedad", [](frmGestionRecepcionAlgodon& w) { return w.txtHumedad; },
         "Debe indicar el porcentaje de Humedad correspondiente al Documento de Control de Algodón sin "
         "Desmotar.",
         "txtHumedad"},
        {"número", [](frmGestionRecepcionAlgodon& w) { return w.txtNumeroEntrega; },
         ventanas::MensajeFalta("Nº Doc. Control"), "txtNumeroEntrega"},
        {"hora", [](frmGestionRecepcionAlgodon& w) { return w.txtHora; },
         "Debe indicar la hora de recepción del Documento de Control.", "txtHora"},
        {"transportista", [](frmGestionRecepcionAlgodon& w) { return w.txtCifNifTerceroTransportista; },
         "Debe indicar Tercero Transportista.", "cmdSeleccionarTransportista"},
    };
    // A second connection to the same file plays the other workstation. SQLite allows one writer
    // at a time, so while this transaction is open no other connection can begin a write.
    ado::Connection otro;
    otro.Open(ConexionBD->Fichero());
    otro.BeginTrans();  // BEGIN IMMEDIATE: the write lock, held
    // Shortened so that a save which did ask for the lock would give up soon instead of holding up
    // the test.
    ConexionBD->TiempoEsperaBloqueo(50);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto& w = Abrir(ModoRecepcionAnadir);
        Teclear();
        w.txtObservacionesTransporte->setFocus();
        c.caja(w)->clear();
        Mensajes();
        // Created after the typing and just before the save, so that it records only the
        // statements of the save.
        ado::RegistroSentencias registro(*ConexionBD);
        Guardar();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        EXPECT_EQ(Foco(), c.foco);
        // Finding no BEGIN shows that the lock was not even asked for. The message alone would not
        // prove it, since a save could take the lock, refuse and roll back.
        for (const std::string& s : registro.Sentencias()) EXPECT_EQ(s.find("BEGIN"), s.npos) << s;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
    }
    // The lock is released and the waiting time put back before the last save, which has to write.
    otro.RollbackTrans();
    ConexionBD->TiempoEsperaBloqueo(10000);
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    Guardar({ventanas::vbNo});  // "¿Desea imprimir el Documento ahora?"
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 1);
}

// A save that waits out another workstation's long write is told in the plain box the close and the
// export give, never the error window: nothing stored, the editor open with what was typed. Once the
// other workstation has finished, the same save goes through.
TEST_F(GestionRecepcion, UnGuardadoQueEsperaAOtroPuestoLoDiceEnUnaCajaYGuardaDespues) {
    // Adding and modifying are both tried, since each must withstand the wait: the first has no
    // stored row yet, the second has one that must stay as it was.
    for (const bool modificar : {false, true}) {
        SCOPED_TRACE(modificar ? "modificar" : "añadir");
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        double id = 0;
        if (modificar) {
            Abrir(ModoRecepcionAnadir);
            Teclear();
            Guardar({ventanas::vbNo});
            // The id comes back as text and goes through Variant and CDbl to become the double
            // that Abrir takes.
            id = vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));
        }
        auto& w = modificar ? Abrir(ModoRecepcionModificar, id) : Abrir(ModoRecepcionAnadir);
        // When modifying, the boxes are already filled from the stored delivery, so only a new one
        // has to be typed.
        if (!modificar) Teclear();
        // Typed with a decimal comma and stored as 13.5. It differs from the 12.5 that Teclear
        // leaves, so counting rows with 13.5 tells whether this save was written.
        T(w.txtHumedad, "13,5");
        Mensajes();
        ado::Connection otro;
        otro.Open(ConexionBD->Fichero());
        otro.BeginTrans();  // the other workstation's long write, holding the lock
        ConexionBD->TiempoEsperaBloqueo(50);
        Guardar();
        // The other transaction ends and the waiting time is restored before the second save
        // below, which has to succeed.
        otro.RollbackTrans();
        ConexionBD->TiempoEsperaBloqueo(10000);
        EXPECT_EQ(Mensajes(), std::vector<std::string>{std::string(vexa::TextoOtroPuestoEscribiendo) + " " +
                                                       TextoEntregaSinGuardar});
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(T(w.txtHumedad), "13,5");
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
        // When modifying, the earlier row is still there and counts as one; when adding, there
        // must be none. The next count shows that the earlier row was not changed either.
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), modificar ? 1 : 0);
        EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Humedad = 13.5"), 0);

        // The same editor saves again without anything being retyped, which shows that the failed
        // attempt left it able to work.
        Guardar({ventanas::vbNo});  // "¿Desea imprimir el Documento ahora?"
        EXPECT_EQ(Mensajes(), std::vector<std::string>{"¿Desea imprimir el Documento ahora?"});
        EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Humedad = 13.5"), 1);
    }
}

TEST_F(GestionRecepcion, GuardaUnaEntregaDeUnCultivador) {
    double impreso = 0;
    // Replaces the printing of the control document with a function that only notes the id it
    // receives, so that it can be compared with the stored one.
    ImprimirDocumentoControl = [&](double id) { impreso = id; };
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    Mensajes();
    Guardar({ventanas::vbYes});
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"¿Desea imprimir el Documento ahora?"});
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(DatosModificados);
    // The values come from what Teclear types: 12000 - 2000 = 10000 of net, the moisture with a
    // decimal point, and the delivery number in six digits although the box shows four.
    EXPECT_EQ(
        Valor("SELECT Numero_Entrega || '|' || Codigo_Centro_Recepcion || '|' || Peso_Bruto || '|' || "
              "Tara_Vehiculo || '|' || Peso_Neto || '|' || Humedad || '|' || Matricula_Vehiculo_Traccion || "
              "'|' "
              "|| Tipo_Entrega || '|' || Tipo_Embalaje || '|' || Numero_Documento_Calidad FROM Entregas"),
        "000001|00|12000|2000|10000|12.5|1234BCD|A|G|1");
    // Joined to text, a real number would carry a decimal part, so the id and the kilos are cast
    // to INTEGER first. The sole grower takes the whole net, and his one contract the same 10000
    // kilos.
    EXPECT_EQ(
        Valor("SELECT CAST(Id_Tercero_Cultivador AS INTEGER) || '|' || Numero_Solicitud_Pago_Unico || '|' || "
              "Comunidad_Autonoma "
              "|| '|' || NumeroContrato1 || '|' || CAST(KilosContrato1 AS INTEGER) || '|' || Peso_Neto FROM "
              "Cultivadores_Entrega"),
        vb::Format(vb::Variant(cultivador), "0") + "|01410000123|01|01000001|10000|10000");
    // The document is printed for the id that was stored, which exists only once the row has been
    // written.
    EXPECT_EQ(impreso, vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas"))));
    EXPECT_EQ(IdSeleccionado, 0);
    // The gin-staff signer is proposed for the next delivery.
    auto& otra = Abrir(ModoRecepcionAnadir);
    EXPECT_EQ(T(otra.txtCifNifPersonalDesmotadora), "22222222J");
    EXPECT_EQ(T(otra.txtNumeroEntrega), "0002");
}

// The clerk saves from the keyboard: Ctrl+G in any field of the editor does what the toolbar's button
// does, the field's own check first (a refused hour keeps the window and stores nothing).
TEST_F(GestionRecepcion, CtrlGGuardaDesdeElCampoQueTieneElFoco) {
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    // A widget gets the keyboard focus only in the active window, and the shortcut depends on the
    // focus, so the window is made active if it is not.
    if (!w.isActiveWindow()) QApplication::setActiveWindow(&w);
    w.txtHora->setFocus();
    // The text is set without leaving the box, so its check has not run when the keys are pressed;
    // the shortcut has to bring it about.
    T(w.txtHora, "25:00");
    Mensajes();
    QTest::keyClick(w.txtHora, Qt::Key_G, Qt::ControlModifier);
    pruebas::Procesar();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"Por favor, introduzca una hora válida en formato : hh:mm"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM Entregas"), "0");

    T(w.txtHora, "10:30");
    // Moving to another box shows that the shortcut is not tied to the hour's field, and lets that
    // field be left with a valid value.
    w.txtImpurezas->setFocus();
    ui->ResponderMsgBox(ventanas::vbNo);
    QTest::keyClick(w.txtImpurezas, Qt::Key_G, Qt::ControlModifier);
    pruebas::Procesar();
    EXPECT_FALSE(w.isVisible());
    // The column for the hour holds a full date and time. A time alone is stored on 1899-12-30,
    // day zero of Visual Basic dates.
    EXPECT_EQ(Valor("SELECT Numero_Entrega || '|' || Hora_Recepcion FROM Entregas"),
              "000001|1899-12-30 10:30:00");
}

// ---- faults mended

// Leaving the authorised-person picker with Esc chooses no one, whatever row it stands on: the
// document keeps the authorised person it had, in its boxes and in what the save stores.
TEST_F(GestionRecepcion, EscEnElSelectorDeAutorizadosConservaElAutorizado) {
    const double perez = Tercero({.cifNif = "33333333P", .primer = "PEREZ", .nombre = "LUIS"});
    const double sanz = Tercero({.cifNif = "44444444A", .primer = "SANZ", .nombre = "EVA"});
    // Both persons are authorised by the same grower, so the picker has two rows: PEREZ in the
    // first and SANZ in the second.
    for (auto [id, autorizado] : {std::pair{1.0, perez}, std::pair{2.0, sanz}})
        Sql("INSERT INTO Autorizados (Id, Id_Tercero_Autorizador, Id_Tercero_Autorizado, Cargo_Autorizado) "
            "VALUES (?, ?, ?, 'GERENTE')",
            {vb::Variant(id), vb::Variant(cultivador), vb::Variant(autorizado)});
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    // Opens the picker, stands on a row and leaves it in one of two ways: with Esc, or with the
    // button "Atras", which takes the row. The handler is registered before the click that opens
    // the dialog, and captures its two values by copy.
    const auto abrirSelector = [&](int fila, bool esc) {
        ui->AlMostrar("frmAutorizados", [fila, esc](QDialog& d) {
            auto& a = static_cast<frmAutorizados&>(d);
            ventanas::Rejilla& g = *a.grdAutorizados;
            g.FilaActual(fila);
            // The current row and the selection are set separately, so the old selection is
            // cleared to leave just the wanted row marked.
            g.LimpiarSeleccionFilas();
            g.SeleccionarFila(fila);
            if (esc) {
                // sendEvent delivers the key at once and does not take ownership, so the event can
                // live on the stack. It goes to the grid, where a clerk's key press would arrive.
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
                QCoreApplication::sendEvent(&g, &tecla);
            } else {
                a.Lista().Pulsar("Atras");
            }
        });
        w.cmdSeleccionarTerceroAutorizado->click();
    };
    abrirSelector(0, false);
    // PEREZ must really have been chosen first; otherwise the Esc that follows would have nothing
    // to preserve.
    ASSERT_EQ(T(w.txtCifNifTerceroAutorizado), "33333333P");
    const std::string nombre = T(w.txtNombreRazonSocialTerceroAutorizado);
    // Stands on SANZ, the second row, so that a picker taking the current row on Esc would show up
    // as a changed person.
    abrirSelector(1, true);
    EXPECT_EQ(T(w.txtCifNifTerceroAutorizado), "33333333P");
    EXPECT_EQ(T(w.txtNombreRazonSocialTerceroAutorizado), nombre);
    // The choice is kept in this variable as well as in the boxes, so both must still name PEREZ.
    EXPECT_EQ(IdAutorizadoSeleccionado, perez);
    Mensajes();
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Valor("SELECT CAST(Id_Tercero_Autorizado AS INTEGER) FROM Cultivadores_Entrega"),
              vb::Format(vb::Variant(perez), "0"));
}

TEST_F(GestionRecepcion, UnNetoDeCeroSeGuarda) {
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    T(w.txtTaraVehiculo, "12.000");
    // Works out the net without the box being left, so that both the net and the contract's kilos
    // are 0 before the save.
    w.CalcularPesoNeto();
    EXPECT_EQ(T(w.txtPesoNeto), "0");
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Valor("SELECT Peso_Neto FROM Entregas"), "0");
    EXPECT_EQ(Valor("SELECT KilosContrato1 FROM Cultivadores_Entrega"), "0");
}

TEST_F(GestionRecepcion, UnRechazoDeLosCultivadoresNoCierraNiPierdeNada) {
    // A grower without application and without community code is refused inside the transaction
    // (here he lost both at another workstation after he was typed).
    auto& w = Abrir(ModoRecepcionAnadir);
    // The grower is typed while his data are still complete, and only then loses them. The checks
    // made while typing are passed, and the refusal has to come from the save.
    Teclear();
    Sql("DELETE FROM Solicitudes_Terceros");
    Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = NULL WHERE Id = ?", {vb::Variant(cultivador)});
    Mensajes();
    Guardar();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{"El cultivador seleccionado no tiene el dato de la comunidad "
                                       "autónoma. Actualícelo antes de volver a grabar la entrega."});
    // Both tables are looked at, since a refusal within the transaction must take the delivery
    // back along with the grower's share.
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Cultivadores_Entrega"), 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(T(w.txtPesoBruto), "12.000");
    EXPECT_EQ(T(w.txtCifNifTerceroCultivador), "11111111H");
    // Once the party is mended the same screen saves.
    Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = '01' WHERE Id = ?", {vb::Variant(cultivador)});
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 1);
    // Without an application the share is marked as such, and the community code comes from the
    // grower's own record. "Verdadero" is how a true value reads as text here.
    EXPECT_EQ(Valor("SELECT Cultivador_Sin_Solicitud FROM Cultivadores_Entrega"), "Verdadero");
}

// The gin's folder moved away or made read-only while a delivery is typed: the save is told in a plain
// box with what to do (never the error window), nothing is stored, the editor keeps what was typed, and
// once the folder is back the same screen saves.
TEST_F(GestionRecepcion, UnaCarpetaQueSeVaOSeQuedaSinPermisoNoPierdeLoTecleado) {
    // The folder is the one that holds the database file of the open connection, so taking it away
    // stops the save itself.
    const std::filesystem::path carpeta = std::filesystem::path(ConexionBD->Fichero()).parent_path();
    for (const ado::EstadoCarpeta estado :
         {ado::EstadoCarpeta::NoEncontrada, ado::EstadoCarpeta::SinPermiso}) {
        SCOPED_TRACE(static_cast<int>(estado));
        auto& w = Abrir(ModoRecepcionAnadir);
        Teclear();
        const std::string numero = T(w.txtNumeroEntrega);
        Mensajes();
        {
            // The inner block limits how long the folder is out of use. When the object goes out
            // of scope the folder is back, and only then can the counts below query the database.
            comun::CarpetaInutilizada inutilizada(carpeta, estado);
            // GTEST_SKIP returns from the whole test, so no further state is tried after it.
            if (!inutilizada.Activa()) GTEST_SKIP() << "this machine cannot make a folder read-only";
            Guardar();
        }
        EXPECT_EQ(Mensajes(), std::vector<std::string>{ado::ExplicacionCarpeta(estado)});
        EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
        EXPECT_EQ(Contar("SELECT Id FROM Cultivadores_Entrega"), 0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(T(w.txtPesoBruto), "12.000");
        EXPECT_EQ(T(w.txtCifNifTerceroCultivador), "11111111H");
        EXPECT_EQ(T(w.txtNumeroEntrega), numero);
        // The same editor, with nothing typed again, now saves: the proposed number and the boxes
        // were kept through the failure.
        Guardar({ventanas::vbNo});
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 1);
        // Emptied so that the next state also starts from no deliveries and can expect counts of 0
        // and then 1.
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
    }
}

// The grower checked before the save is read again under its write lock: removed at another
// workstation while the save asked about the plate, the refusal comes once the transaction is undone.
TEST_F(GestionRecepcion, ElCultivadorBorradoMientrasSePreguntaSeDiceTrasDeshacer) {
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    T(w.txtMatriculaTractor, "XX1");
    // Starts at -1 so that a final 0 proves two things: the second box was shown, and no
    // transaction was open when it was.
    long nivel = -1;
    // The grower is deleted while the question about the plate is up, after the first round of
    // checks and before the write lock is taken.
    ui->ResponderMsgBox(ventanas::vbYes,
                        [&] { Sql("DELETE FROM Terceros WHERE Id = ?", {vb::Variant(cultivador)}); });
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = ConexionBD->NivelTransaccion(); });
    Mensajes();
    w.AccionGuardar();
    pruebas::Procesar();
    const std::vector<std::string> m = Mensajes();
    // Two boxes, the question and the refusal. The plate is not asked about a second time,
    // although the checks run again.
    ASSERT_EQ(m.size(), 2u);
    // The checks run again under the lock, in their order: the grower's comes first.
    EXPECT_EQ(m.back(), "El tercero indicado no es cultivador");
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Cultivadores_Entrega"), 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(T(w.txtCifNifTerceroCultivador), "11111111H");
}

// A question answered "Sí" lets the save run again with its checks inside the write's lock: what
// another workstation changed while the question was up decides there, told once the transaction has
// rolled back, the question not asked again and the editor left as typed.
TEST_F(GestionRecepcion, TrasUnaPreguntaDecideLoQueHayBajoElBloqueo) {
    const std::string matricula =
        "El formato de la matrícula del tractor no es correcto. ¿Desea guardar los datos?";
    // despues lists the boxes that follow the question about the plate, in order. guardada also
    // decides how they are answered, since a refusal takes OK and a question takes "Sí" or "No".
    struct Caso {
        const char* nombre;
        std::function<void()> otroPuesto;  // while the question is up
        std::vector<std::string> despues;  // the boxes after it: the refusal, or questions and then printing
        bool guardada;
    };
    // In the third case the contract is of 50.000 kilos and the other delivery takes 45.000, so
    // 5.000 are left for a delivery of 10.000 and a new question is due, one the first round had
    // no cause to ask. The last case changes nothing and shows that the second round alone brings
    // no extra box.
    const std::vector<Caso> casos = {
        {"el contrato pasa a otro titular",
         [&] { Sql("UPDATE ContratosTerceros SET CifNif = '22222222J' WHERE Contrato = '01000001'"); },
         {"Contrato 1 del cultivador 11111111H: el contrato 01000001 es de 22222222J (RUIZ, ANA), no de este "
          "cultivador. Indique uno de los contratos del cultivador."},
         false},
        {"el día se cierra",
         [&] { Sql("INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre) VALUES (1, '2026-10-15')"); },
         {vexadat::TextoAltaEnDiaCerrado(vb::DateSerial(2026, 10, 15)) + " La entrega no se ha guardado." +
          "\rPara guardarla con esa fecha:\r1. Deshaga en Cierre del Día el cierre del día 15/10/2026.\r2. "
          "Dé de alta la "
          "entrega del 15/10/2026 con el número 01000001 y el Nº de Documento Calidad (Anexo 2) de su propio "
          "documento.\r3. Haga, por orden de fecha, las hojas de cada día desde el 15/10/2026: la del Libro "
          "de "
          "Registro de Entradas y después, si el día tiene apuntes, la del Libro de Contabilidad de "
          "Existencias de Algodón Sin Desmotar.\r4. Cierre el día 15/10/2026 en Cierre del Día."},
         false},
        {"otra entrega llena el contrato",
         [&] { EntregaGuardada("99", "000501", "01000001", 45000); },
         {"Está asignando una entrega de 10.000 kilos al contrato : 01000001 de 50.000 kilos , de los cuales "
          "tiene ya asignados, en otras entregas, 45.000 kilos, superando, de este modo, los 5.000 kilos "
          "pendientes a asignar al contrato seleccionado. Deberia seleccionar o un contrato múltiple o "
          "realizar una adenda al contrato seleccionado o elegir un contrato distinto. Desea continuar ? ",
          "¿Desea imprimir el Documento ahora?"},
         true},
        {"nada cambia", [] {}, {"¿Desea imprimir el Documento ahora?"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        Sql("DELETE FROM Cierre_del_Dia");
        // The first case hands the contract to another holder and the second closes the day, so
        // both are put back before each case.
        Sql("UPDATE ContratosTerceros SET CifNif = '11111111H'");
        auto& w = Abrir(ModoRecepcionAnadir);
        Teclear();
        T(w.txtMatriculaTractor, "XX1");
        Mensajes();
        std::vector<long> niveles;
        ui->ResponderMsgBox(ventanas::vbYes, [&] {
            niveles.push_back(ConexionBD->NivelTransaccion());
            c.otroPuesto();
        });
        // Queues one answer for each expected box. A refusal gets OK; in a save that succeeds, the
        // last box is the printing question and gets "No", and those before it get "Sí" so that
        // the save goes on.
        for (std::size_t i = 0; i < c.despues.size(); ++i)
            ui->ResponderMsgBox(!c.guardada                 ? ventanas::vbOK
                                : i + 1 == c.despues.size() ? ventanas::vbNo
                                                            : ventanas::vbYes,
                                [&] { niveles.push_back(ConexionBD->NivelTransaccion()); });
        w.AccionGuardar();
        pruebas::Procesar();
        std::vector<std::string> esperados = {matricula};
        esperados.insert(esperados.end(), c.despues.begin(), c.despues.end());
        EXPECT_EQ(Mensajes(), esperados);
        // One level was noted for each box and all must be 0: no box may wait for the clerk while
        // a transaction keeps the other workstations from writing.
        EXPECT_EQ(niveles, std::vector<long>(esperados.size(), 0));
        // Leaves out the delivery of centre 99, which the third case stores as the other
        // workstation.
        EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion <> '99'"),
                  c.guardada ? 1 : 0);
        EXPECT_EQ(w.isVisible(), !c.guardada);
        if (!c.guardada) EXPECT_EQ(T(w.txtMatriculaTractor), "XX1");
    }
}

// The gin-staff signer of a saved delivery is remembered and offered by the next one; another signer
// typed there is remembered in its place.
TEST_F(GestionRecepcion, ElFirmanteDeLaDesmotadoraSeRecuerda) {
    Tercero({.cifNif = "33333333P", .primer = "SANZ", .nombre = "EVA", .personal = true});
    // The same signer twice shows that remembering him again does no harm; the third value shows
    // that a new signer takes his place.
    for (const char* cif : {"22222222J", "22222222J", "33333333P"}) {
        SCOPED_TRACE(cif);
        auto& w = Abrir(ModoRecepcionAnadir);
        Teclear();
        T(w.txtCifNifPersonalDesmotadora, cif);
        Guardar({ventanas::vbNo});
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(CifTerceroRecordado(1), cif);
        // Opening a further editor is the real test: the remembered signer has to appear in its
        // box without being typed.
        EXPECT_EQ(T(Abrir(ModoRecepcionAnadir).txtCifNifPersonalDesmotadora), cif);
    }
}

TEST_F(GestionRecepcion, LaDeclaracionSeImprimeTrasConfirmar) {
    // Without an application the save takes the path that registers the grower and prepares his
    // declaration.
    Sql("DELETE FROM Solicitudes_Terceros");
    long nivel = -1;
    long filas = -1;
    // The hook works in two steps: it is called during the save and returns an action to run
    // later. The level and the row count are read inside that action, so they tell when it ran: 0
    // and 1 mean after the commit, with the share already stored.
    RegistrarCultivadorSinSolicitud = [&]() -> AccionTrasGuardar {
        return [&] {
            nivel = ConexionBD->NivelTransaccion();
            filas = Contar("SELECT Id FROM Cultivadores_Entrega");
        };
    };
    Abrir(ModoRecepcionAnadir);
    Teclear();
    Guardar({ventanas::vbNo});
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(filas, 1);
}

// With no printer a save asks once what to do instead, whatever it prints: it asks first whether to
// print the control document at all, then the grower's declaration and (after "Sí") the document are
// printed as one action, whose no-printer answer stands for both.
TEST_F(GestionRecepcion, SePreguntaSiImprimirAntesQueNadaSeImprima) {
    Sql("DELETE FROM Solicitudes_Terceros");
    // Preview and print dialog are switched off, so that a preview can only come from the answer
    // to the no-printer question.
    Sql("UPDATE Configuracion_Impresos SET Previsualizar = False, Dialogo_Impresion = False");
    InstalarSistemaImpresion(std::make_shared<SinImpresora>());
    struct Caso {
        int imprimir, vistaPrevia;  // the answers to both questions
        std::vector<std::string> hechos;
        int vistas;  // documents shown in the preview
    };
    // The declaration is made in all four cases; the document only after "Sí" to the first
    // question. The second answer decides for whatever is printed, so "Sí" to both shows two
    // previews, and "No" and then "Sí" only one.
    const Caso casos[] = {
        {ventanas::vbYes, ventanas::vbNo, {"declaracion", "documento"}, 0},
        {ventanas::vbYes, ventanas::vbYes, {"declaracion", "documento"}, 2},
        {ventanas::vbNo, ventanas::vbNo, {"declaracion"}, 0},
        {ventanas::vbNo, ventanas::vbYes, {"declaracion"}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.imprimir) + " " + std::to_string(c.vistaPrevia));
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        std::vector<std::string> hechos;
        // The outer function is called by the save; the inner one, which notes the declaration and
        // prints it, is the action that the save runs afterwards.
        RegistrarCultivadorSinSolicitud = [&]() -> AccionTrasGuardar {
            return [&] {
                hechos.push_back("declaracion");
                ImprimirDocumento(std::make_shared<informes::Informe>(), impresos::DeclaracionSinSolicitud);
            };
        };
        ImprimirDocumentoControl = [&](double) {
            hechos.push_back("documento");
            ImprimirDocumento(std::make_shared<informes::Informe>(), impresos::DocumentoControl);
        };
        int vistas = 0;
        // One handler is queued for each preview expected, and counts it as it opens.
        for (int i = 0; i < c.vistas; ++i) ui->AlMostrar("frmVisorDocumentos", [&](QDialog&) { ++vistas; });
        Abrir(ModoRecepcionAnadir);
        Teclear();
        Mensajes();
        Guardar({c.imprimir, c.vistaPrevia});
        EXPECT_EQ(Mensajes(), (std::vector<std::string>{"¿Desea imprimir el Documento ahora?",
                                                        vexa::TextoSinImpresoraVistaPrevia}));
        EXPECT_EQ(hechos, c.hechos);
        EXPECT_EQ(vistas, c.vistas);
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 1);
        // With no answer left over, the save asked both questions, and the message list shows that
        // it asked nothing else.
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }
    // Takes the printerless system out again, so that it does not reach the tests that follow.
    InstalarSistemaImpresion(nullptr);
}

// A grower's first delivery without an aid application, on a workstation with no printer: his
// declaration is asked about on its own, after the control document's question. "No" prints nothing and
// brings no no-printer question; "Sí" prints it in the same print action as the document, whose one
// no-printer answer stands for both.
TEST_F(GestionRecepcion, SinImpresoraUnNoALaDeclaracionNoImprimeNiPregunta) {
    Sql("DELETE FROM Solicitudes_Terceros");
    Sql("UPDATE Configuracion_Impresos SET Previsualizar = False, Dialogo_Impresion = False");
    InstalarSistemaImpresion(std::make_shared<SinImpresora>());
    // Called before ImprimirDocumentoControl is assigned below, so that the test's own function is
    // the one in force. The declaration keeps the action installed here, since its question is
    // what is being tested.
    InstalarAccionesRecepcion();
    std::vector<std::string> documentos;
    ImprimirDocumentoControl = [&](double) {
        documentos.push_back("documento");
        ImprimirDocumento(std::make_shared<informes::Informe>(), impresos::DocumentoControl);
    };
    const std::string documento = "¿Desea imprimir el Documento ahora?";
    const std::string declaracion = PreguntaDeclaracionSinSolicitud("11111111H");
    struct Caso {
        std::vector<int> respuestas;  // the document's question, the declaration's, the no-printer one
        std::vector<std::string> mensajes;
        bool documento;
        int vistas;  // documents shown in the preview
    };
    const std::string sinImpresora = TextoSinImpresoraVistaPrevia;
    // The no-printer question comes only if at least one of the two is to be printed, which is why
    // the first case has two boxes and the others three. The previews are the number of documents
    // accepted if the last answer is "Sí", and none if it is "No".
    const Caso casos[] = {
        {{ventanas::vbNo, ventanas::vbNo}, {documento, declaracion}, false, 0},
        {{ventanas::vbNo, ventanas::vbYes, ventanas::vbYes},
         {documento, declaracion, sinImpresora},
         false,
         1},
        {{ventanas::vbYes, ventanas::vbNo, ventanas::vbYes}, {documento, declaracion, sinImpresora}, true, 1},
        {{ventanas::vbYes, ventanas::vbYes, ventanas::vbNo}, {documento, declaracion, sinImpresora}, true, 0},
        {{ventanas::vbYes, ventanas::vbYes, ventanas::vbYes},
         {documento, declaracion, sinImpresora},
         true,
         2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::PrintToString(c.respuestas));
        // The register of growers without application is emptied too; otherwise this would no
        // longer be the grower's first such delivery in the later cases.
        Sql("DELETE FROM Cultivadores_Sin_Solicitud");
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        documentos.clear();
        int vistas = 0;
        for (int i = 0; i < c.vistas; ++i) ui->AlMostrar("frmVisorDocumentos", [&](QDialog&) { ++vistas; });
        Abrir(ModoRecepcionAnadir);
        Teclear();
        Mensajes();
        for (int r : c.respuestas) ui->ResponderMsgBox(r);
        Guardar();
        EXPECT_EQ(Mensajes(), c.mensajes);
        EXPECT_EQ(documentos.size(), c.documento ? 1u : 0u);
        EXPECT_EQ(vistas, c.vistas);
        // The grower is registered whatever was answered: "No" declines the printing of the
        // declaration, not the entry.
        EXPECT_EQ(Contar("SELECT Id FROM Cultivadores_Sin_Solicitud"), 1);
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }
    InstalarSistemaImpresion(nullptr);
}

TEST_F(GestionRecepcion, ModificarTrasUnRechazoNoDaCambioDeOtroUsuario) {
    Abrir(ModoRecepcionAnadir);
    Teclear();
    Guardar({ventanas::vbNo});
    const double id = vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));

    auto& w = Abrir(ModoRecepcionModificar, id);
    EXPECT_EQ(w.windowTitle().toStdString(), TituloModificarRecepcion);
    // The grower cannot be changed when modifying, so his box is disabled.
    EXPECT_FALSE(w.txtCifNifTerceroCultivador->isEnabled());
    // The gross weight changes but the contract is not chosen again: refused, rolled back.
    T(w.txtPesoBruto, "13.000");
    // The net becomes 13.000 - 2.000 = 11.000. The contract's kilos are then set by hand to the
    // old 10.000, so that the two disagree when the save checks them.
    w.CalcularPesoNeto();
    T(w.txtKilosContrato1, "10.000");
    Mensajes();
    Guardar();
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{
                  "Los Kilos asociados al contrato no son correctos. Seleccione de nuevo el contrato."});
    EXPECT_EQ(Foco(), "cboContratos1");
    EXPECT_EQ(Valor("SELECT Peso_Bruto FROM Entregas"), "12000");
    // The retry goes through.
    T(w.txtKilosContrato1, "11.000");
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"¿Desea imprimir el Documento ahora?"});
    EXPECT_EQ(Valor("SELECT Peso_Bruto || '|' || Peso_Neto FROM Entregas"), "13000|11000");
    EXPECT_EQ(Valor("SELECT KilosContrato1 FROM Cultivadores_Entrega"), "11000");
}

// A quality correction emptied when modifying is stored empty, as a new delivery stores an empty box,
// and the editor shows it empty again; one kept or typed is stored as shown.
TEST_F(GestionRecepcion, UnaCorreccionPorCalidadVaciadaSeGuardaVacia) {
    Abrir(ModoRecepcionAnadir);
    Teclear();
    T(f->txtGrado, "A");
    T(f->txtColor, "B");
    T(f->txtOtros, "C");
    Guardar({ventanas::vbNo});
    const double id = vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));
    // quote() writes Null as NULL and a text between quotes, so an empty text and a Null, which
    // would look alike in a plain read, are told apart.
    const std::string columnas =
        "SELECT quote(Grado) || '|' || quote(Color) || '|' || quote(Hebra) || '|' || quote(Otros) FROM "
        "Entregas";
    ASSERT_EQ(Valor(columnas), "'A'|'B'|NULL|'C'");

    auto& w = Abrir(ModoRecepcionModificar, id);
    // Covers the three possible changes in one save: Grado is emptied, Hebra is filled in, and
    // Color and Otros are left as they were.
    T(w.txtGrado, "");
    T(w.txtHebra, "H");
    Guardar({ventanas::vbNo});
    EXPECT_FALSE(w.isVisible()) << testing::PrintToString(Mensajes());
    EXPECT_EQ(Valor(columnas), "NULL|'B'|'H'|'C'");
    auto& v = Abrir(ModoRecepcionModificar, id);
    // A Null comes back to the box as an empty text, so the first part of the joined string is
    // empty.
    EXPECT_EQ(T(v.txtGrado) + "|" + T(v.txtColor) + "|" + T(v.txtHebra), "|B|H");
}

// The gross weight typed again and Save pressed at once (the toolbar takes no focus, so the net is not
// worked out again): the net box and the contract's kilos still agree, but the share stored would hold
// 10.000 kilos of an 11.000 kilos net. Its record class refuses it at the save: the clerk reads that as a
// plain message once the transaction is rolled back whole, never as the error window, and the editor
// keeps what was typed.
TEST_F(GestionRecepcion, UnRepartoQueElRegistroRechazaSeDiceComoMensaje) {
    Abrir(ModoRecepcionAnadir);
    Teclear();
    Guardar({ventanas::vbNo});
    const double id = vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));
    const std::string mensaje =
        "El cultivador 11111111H tiene 10.000 kilos en el contrato 01000001 y un peso neto de 11.000 kilos: "
        "con un solo contrato sus kilos deben ser el peso neto.";
    // A delivery is already stored when the loop starts, so adding would make a second row and
    // modifying would change the first; neither may happen.
    for (const std::string modo : {ModoRecepcionAnadir, ModoRecepcionModificar}) {
        SCOPED_TRACE(modo);
        auto& w = Abrir(modo, id);
        if (modo == ModoRecepcionAnadir) Teclear();
        // The net is not worked out after this, so its box still says 10.000, while the weights to
        // be saved give 13.000 - 2.000 = 11.000.
        T(w.txtPesoBruto, "13.000");
        // Taken before the save, so that the same query afterwards shows whether any delivery was
        // added or altered.
        const std::vector<std::string> antes = Columna(
            "SELECT Numero_Entrega || '|' || Peso_Bruto || '|' || Peso_Neto FROM Entregas ORDER BY Id");
        long nivel = -1;
        Mensajes();
        // Notes the transaction level while the message is up; 0 means that the rollback came
        // before the clerk was told.
        ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = ConexionBD->NivelTransaccion(); });
        w.AccionGuardar();
        pruebas::Procesar();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{mensaje});
        EXPECT_EQ(nivel, 0);
        EXPECT_TRUE(ui->Fallos().empty()) << "no error window";
        EXPECT_EQ(Columna("SELECT Numero_Entrega || '|' || Peso_Bruto || '|' || Peso_Neto FROM Entregas "
                          "ORDER BY Id"),
                  antes);
        // Net and contract kilos of the stored share stay equal at 10000, as the rule for a single
        // contract requires.
        EXPECT_EQ(
            Valor("SELECT Peso_Neto || '|' || CAST(KilosContrato1 AS INTEGER) FROM Cultivadores_Entrega"),
            "10000|10000");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(T(w.txtPesoBruto), "13.000");
        EXPECT_EQ(Foco(), "cboContratos1");
    }
}

TEST_F(GestionRecepcion, ModificarEnDiaCerradoSeRechaza) {
    Abrir(ModoRecepcionAnadir);
    Teclear();
    Guardar({ventanas::vbNo});
    const double id = vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas")));
    // The day is closed only after the delivery has been stored, since a closed day would have
    // refused it.
    Sql("INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre) VALUES (1, '2026-10-15')");
    auto& w = Abrir(ModoRecepcionModificar, id);
    T(w.txtObservacionesTransporte, "CAMBIO");
    Mensajes();
    Guardar();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{
                              "No se pueden modificar entregas del dia 15/10/2026. El día ya "
                              "está cerrado.\rPara modificarla:\r1. Deshaga en Cierre del Día el "
                              "cierre del día 15/10/2026.\r2. Modifíquela de nuevo desde la lista de "
                              "entregas.\r3. Cierre el día 15/10/2026 en Cierre del Día."});
    // The remark typed in the editor did not reach the row, so the refusal left the delivery as it
    // was.
    EXPECT_EQ(Valor("SELECT Observaciones_Transporte FROM Entregas"), "");
    // Adding on that day is refused as well.
    Abrir(ModoRecepcionAnadir);
    // The new delivery would be the second of the centre, which is why the instructions in the
    // message speak of number 01000002.
    Teclear();
    Guardar();
    EXPECT_EQ(
        Mensajes(),
        std::vector<std::string>{
            "No se pueden dar de alta más entregas para el dia 15/10/2026. El "
            "día ya está cerrado. La entrega no se ha guardado." +
            std::string(
                "\rPara guardarla con esa fecha:\r1. Deshaga en Cierre del Día el cierre del día "
                "15/10/2026.\r2. Dé de alta la "
                "entrega del 15/10/2026 con el número 01000002 y el Nº de Documento Calidad (Anexo 2) de su "
                "propio "
                "documento.\r3. Haga, por orden de fecha, las hojas de cada día desde el 15/10/2026: la del "
                "Libro de "
                "Registro de Entradas y después, si el día tiene apuntes, la del Libro de Contabilidad de "
                "Existencias de Algodón Sin Desmotar.\r4. Cierre el día 15/10/2026 en Cierre del Día.")});
}

TEST_F(GestionRecepcion, CupoCuentaSegundoContratoYAdendas) {
    // The contract is of 10000 kilos. Its id is kept because the addendum added later is attached
    // to it.
    const double c = Contrato("11111111H", "01000009", 10000);
    auto& w = Abrir(ModoRecepcionAnadir);
    // Earlier deliveries used the contract only as second contract: they count.
    EntregaGuardada("00", "000500", "01000001", 0, "01000009", 9000);
    // 9.000 of the 10.000 kilos are used, so 1.000 are left and 2.000 go over them.
    T(w.txtKilosContrato1, "2.000");
    w.cboContratos1->setEditText("01000009");
    ui->ResponderMsgBox(ventanas::vbNo);
    // The result tells whether to stop: true after "No" to the question, false when the quota is
    // enough or the clerk answers "Sí".
    EXPECT_TRUE(w.ComprobarCupoContrato1("01000009"));
    EXPECT_EQ(Mensajes(),
              std::vector<std::string>{
                  "Está asignando una entrega de 2.000 kilos al contrato : 01000009 de 10.000 kilos , de "
                  "los cuales tiene ya asignados, en otras entregas, 9.000 kilos, superando, de este modo, "
                  "los 1.000 kilos pendientes a asignar al contrato seleccionado. Deberia seleccionar o un "
                  "contrato múltiple o realizar una adenda al contrato seleccionado o elegir un contrato "
                  "distinto. Desea continuar ? "});
    // With an addendum the second contract's quota is the contract's with its addenda.
    Adenda(c, 3000);
    // With the addendum the quota is 10.000 + 3.000 = 13.000. Less the 9.000 used, 4.000 are left,
    // so 4.000 just fit and nothing is asked, while 4.001 bring the question.
    T(w.txtKilosContrato2, "4.000");
    EXPECT_FALSE(w.ComprobarCupoContrato2("01000009"));
    EXPECT_TRUE(Mensajes().empty());
    T(w.txtKilosContrato2, "4.001");
    ui->ResponderMsgBox(ventanas::vbYes);
    EXPECT_FALSE(w.ComprobarCupoContrato2("01000009"));
    EXPECT_EQ(Mensajes().size(), 1u);
    // A contract number no contract holds passes.
    EXPECT_FALSE(w.ComprobarCupoContrato2("09999999"));
}

}  // namespace

namespace {

TEST_F(GestionRecepcion, CultivadoresDeUnDocumentoMultiple) {
    auto& w = Abrir(ModoRecepcionAnadir);
    // The net is set on the record instead of being typed in the boxes, as the validation compares
    // the growers' shares with it.
    oEntregas->PesoNeto(1000);
    // Builds a grower's row. The defaults stand for no authorised person and no contract, so each
    // case writes only what it needs.
    auto fila = [](std::string cif, double kilos, double autorizado = 0, std::string c1 = "", double k1 = 0,
                   std::string c2 = "", double k2 = 0) {
        CultivadorEntrega c;
        c.CifNif = std::move(cif);
        c.PesoNeto = kilos;
        c.IdAutorizado = autorizado;
        c.Contrato1 = std::move(c1);
        c.KilosContrato1 = k1;
        c.Contrato2 = std::move(c2);
        c.KilosContrato2 = k2;
        return c;
    };
    // filas is optional because a list that was never given differs from one that is too short,
    // and each has its own message.
    struct Caso {
        std::optional<std::vector<CultivadorEntrega>> filas;
        std::string mensaje;  // empty: accepted
    };
    // The net is 1000. Shares of 600 and 300 make 900 and are refused, while 600 and 400 pass once
    // the grower with a CIF has an authorised person. A single contract must hold the whole share,
    // 500 against 600 failing, and two must add up to it, 500 + 50 failing. In the last case
    // 00000000 with 0 kilos counts as no second contract, so 600 in the first is enough.
    const std::vector<Caso> casos = {
        {std::nullopt, "Debe indicar los cultivadores del documento de control"},
        {std::vector{fila("11111111H", 1000)},
         "Un documento de control múltiple debe tener al menos dos cultivadores"},
        {std::vector{fila("11111111H", 500), fila("P4100000A", 500)},
         "El cultivador con CIF P4100000A no tiene indicado Autorizado"},
        {std::vector{fila("11111111H", 1000), fila("22222222J", 0)},
         "El cultivador con CIF/Nif 22222222J no tiene indicado peso"},
        {std::vector{fila("11111111H", 600), fila("22222222J", 300)},
         "La distribución de pesos entre cultivadores no coincide con el total del Peso Neto de la Entrega. "
         "Revise los pesos asignados a los cultivadores."},
        {std::vector{fila("11111111H", 600), fila("P4100000A", 400, 7)}, ""},
        // A stored share that breaks the rule of its contract kilos is named before anything is written.
        {std::vector{fila("11111111H", 600, 0, "01000001", 500), fila("P4100000A", 400, 7)},
         "El cultivador 11111111H tiene 500 kilos en el contrato 01000001 y un peso neto de 600 kilos: con "
         "un solo contrato sus kilos deben ser el peso neto."},
        {std::vector{fila("11111111H", 600, 0, "01000001", 500, "01000002", 50), fila("P4100000A", 400, 7)},
         "El cultivador 11111111H tiene 550 kilos en sus contratos 01000001 y 01000002 (500 + 50) y un peso "
         "neto de 600 kilos: los kilos de los dos contratos deben sumar el peso neto."},
        {std::vector{fila("11111111H", 600, 0, "", 0, "01000002", 600), fila("P4100000A", 400, 7)},
         "El cultivador 11111111H tiene un segundo contrato (01000002) sin primer contrato: indique el "
         "primer contrato o quite el segundo."},
        {std::vector{fila("11111111H", 600, 0, "01000001", 600, "00000000", 0),
                     fila("P4100000A", 400, 7, "01000002", 100, "01000003", 300)},
         ""},
    };
    for (const Caso& c : casos) {
        CultivadoresEntrega = c.filas;
        Mensajes();
        // The result and the message must agree: an accepted list shows no box, a refused one
        // exactly one.
        EXPECT_EQ(w.ValidarCultivadoresMultiples(), c.mensaje.empty()) << c.mensaje;
        EXPECT_EQ(Mensajes(),
                  c.mensaje.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.mensaje});
    }
}

// A party's name in the editor's boxes, typed or loaded with the delivery: a surname or given name
// stored Null or empty leaves no blank or comma behind.
TEST_F(GestionRecepcion, NombreDeUnTerceroSinNombreNiSegundoApellido) {
    const double persona =
        Tercero({.cifNif = "12345678Z", .primer = "PEREZ", .segundo = "GIL", .transportista = true});
    struct Caso {
        double id;
        std::string cifNif, nombre;
    };
    // The carrier is left with its first surname only and the other party without a given name.
    // Nothing may be added for the missing parts, so "PEREZ GIL" must end without the comma that
    // goes before a given name.
    Sql("UPDATE Terceros SET Segundo_Apellido = NULL, Nombre = NULL WHERE Id = ?",
        {vb::Variant(transportista)});
    Sql("UPDATE Terceros SET Nombre = NULL WHERE Id = ?", {vb::Variant(persona)});
    const std::vector<Caso> casos{
        {transportista, Valor("SELECT Cif_Nif FROM Terceros WHERE Id = " + IdSql(transportista)),
         "TRANSPORTES SUR"},
        {persona, "12345678Z", "PEREZ GIL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        auto& e = Abrir(ModoRecepcionAnadir);
        Teclear();
        T(e.txtCifNifTerceroTransportista, c.cifNif);
        // First way to the name: the number is typed and leaving the box looks up the party.
        e.txtCifNifTerceroTransportista_LostFocus();
        EXPECT_EQ(T(e.txtNombreRazonSocialTerceroTransportista), c.nombre);
        Guardar({ventanas::vbNo});
        EXPECT_EQ(Valor("SELECT Count(*) FROM Entregas WHERE Id_Tercero_Transportista = " + IdSql(c.id)),
                  "1");
        // Second way: the stored delivery is opened and the name comes with it. Both must give the
        // same text.
        auto& m = Abrir(ModoRecepcionModificar, vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas"))));
        EXPECT_EQ(T(m.txtNombreRazonSocialTerceroTransportista), c.nombre);
        EXPECT_EQ(T(m.txtCifNifTerceroTransportista), c.cifNif);
    }
}

}  // namespace
