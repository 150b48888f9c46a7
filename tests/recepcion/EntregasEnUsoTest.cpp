// The delivery editor as a gin's office uses it: the centre taken from the chosen row, the date a
// modification keeps, numbers across two workstations on one file, the grower typed or picked, the
// quality marks, typed weights, and refusals told only once the save's transaction is gone.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <functional>

#include "PruebaRecepcion.h"
#include "bd/IndicesAlAbrir.h"
#include "datos/CultivadoresSinSol.h"
#include "datos/Entregas.h"
#include "recepcion/AyudasRecepcion.h"
#include "recepcion/CultivadoresSinSolicitud.h"
#include "recepcion/frmCultivadoresAEntrega.h"
#include "terceros/frmTerceros.h"
#include "vb/Formato.h"
#include "ventanas/LeerCaja.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;

// The tests write and read the gin file with plain SQL beside the editor, so what a window shows
// and what is stored are checked apart. Both routes must agree on the table layout: a renamed
// column breaks the queries here as well as the editor.
class EntregasEnUso : public PruebaRecepcion {
protected:
    // The query has no WHERE clause, so the result names one delivery only while the table holds a
    // single row. The tests call it straight after the first save on an emptied table; with two
    // deliveries stored it could give either.
    double IdEntrega() { return vb::CDbl(vb::Variant(Valor("SELECT Id FROM Entregas"))); }
    // A second workstation: its own connection on the same gin file.
    std::unique_ptr<ado::Connection> OtroPuesto() {
        // The caller owns the connection. It opens the same path as ConexionBD, so what it writes
        // is committed apart from the transaction the editor's save opens.
        auto c = std::make_unique<ado::Connection>();
        c->Open(ConexionBD->Fichero());
        return c;
    }
    // Stores a delivery behind the editor's back, with four columns only. Fecha_Alta is left out,
    // and that is how later queries tell these rows from the ones the editor saved: they ask for
    // Fecha_Alta IS NOT NULL.
    static void EntregaEn(ado::Connection& c, const std::string& centro, const std::string& numero) {
        // One counter serves both connections and goes on through the whole run. As two calls do
        // not share an Id, an insert that is refused was refused for its centre and number, and
        // the row with the highest Id is the last one inserted.
        static double id = 35000000001;
        c.Execute(
            "INSERT INTO Entregas (Id, Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion) VALUES (?, "
            "?, "
            "?, '2026-10-15')",
            {vb::Variant(id++), vb::Variant(centro), vb::Variant(numero)});
    }
};

// ---- reception centres

TEST_F(EntregasEnUso, ElCentroSaleDeLaFilaElegidaNoDeSuTexto) {
    // "100" and "1" come from files made before a code was kept to two digits.
    for (const auto& [id, codigo, nombre] : std::vector<std::tuple<int, std::string, std::string>>{
             {2, "03", "LORA"}, {3, "10", "DIEZ"}, {4, "100", "CIEN"}, {5, "1", "UNO"}})
        Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (?, ?, ?)",
            {vb::Variant(double(id)), vb::Variant(codigo), vb::Variant(nombre)});
    // elemento is the text exactly as the list shows it, because the row is looked up by that
    // text.
    struct Caso {
        std::string elemento;
        std::string guardado;  // centre|number stored, or "" when the centre is refused
    };
    // The pairs catch a code cut out of the text. The first two characters of "100 - (CIEN)" are
    // "10", which would store the delivery under DIEZ, and those of "1 - (UNO)" are "1 ". Only the
    // row's own code tells 10 from 100.
    const Caso casos[] = {
        {"03 - (LORA)", "03|000001"},
        {"10 - (DIEZ)", "10|000001"},
        {"100 - (CIEN)", ""},
        {"1 - (UNO)", ""},
    };
    // Each case starts with no deliveries, so the first number is again 000001. The growers' lines
    // are deleted before the deliveries they hang from.
    for (const Caso& c : casos) {
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        auto& w = Abrir(ModoRecepcionAnadir);
        const int i = w.cboProcedenciaAlgodon->findText(QString::fromStdString(c.elemento));
        ASSERT_GE(i, 0) << c.elemento;
        // Reading the messages also empties the list, so the ones checked below come from choosing
        // the centre and not from opening the window.
        Mensajes();
        ventanas::ListIndex(w.cboProcedenciaAlgodon, i);
        Teclear();
        if (c.guardado.empty()) {
            // The code named in the refusal is the text up to the first space: "100 - (CIEN)"
            // gives "100".
            const std::string codigo = c.elemento.substr(0, c.elemento.find(' '));
            EXPECT_EQ(Mensajes(),
                      std::vector<std::string>{recepcion::TextoCentroMalCodificado + codigo + "."});
            // The box goes back to 00, the code a delivery of the gin itself is stored with. The
            // save must still refuse, or a centre that could not be accepted would end as a
            // delivery of the gin's own.
            EXPECT_EQ(T(w.txtCodigoCentroRecepcion), "00");
            Guardar();
            EXPECT_EQ(Mensajes(), std::vector<std::string>{
                                      "Es obligatorio indicar el código de Procedencia del Algodón."});
            EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
        } else {
            EXPECT_TRUE(Mensajes().empty());
            // The vbNo answers the question about printing the document, which follows a
            // successful save.
            Guardar({ventanas::vbNo});
            EXPECT_EQ(Valor("SELECT Codigo_Centro_Recepcion || '|' || Numero_Entrega FROM Entregas"),
                      c.guardado);
        }
    }
}

// ---- the date

TEST_F(EntregasEnUso, UnaFechaImposibleSeDiceYModificarGuardaLaFechaLeida) {
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    // One date is out of range in both day and month, one is a 29 February in a year that is not a
    // leap year, and one is no date at all. The same window serves the three, so a refusal has to
    // leave it open and usable.
    for (const char* fecha : {"32/13/2026", "29/02/2026", "mañana"}) {
        T(w.txtFecha, fecha);
        Mensajes();
        Guardar();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{ventanas::MensajeFecha("Fecha")}) << fecha;
        EXPECT_EQ(Foco(), "txtFecha") << fecha;
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
        EXPECT_TRUE(w.isVisible());
    }
    T(w.txtFecha, "15/10/2026");
    // The same window saves once the date is mended, which shows that the refusals left nothing
    // behind that stops a later save.
    Guardar({ventanas::vbNo});
    ASSERT_EQ(Contar("SELECT Id FROM Entregas"), 1);

    // A typo on modification cannot move the delivery out of its day.
    auto& m = Abrir(ModoRecepcionModificar, IdEntrega());
    EXPECT_TRUE(m.txtFecha->isReadOnly());
    // Setting the text from code gets past the read-only box, so a date the clerk could not type
    // is put there on purpose. The save must take the date from the stored delivery and not from
    // the box.
    T(m.txtFecha, "01/01/2030");
    T(m.txtHumedad, "9");
    Guardar({ventanas::vbNo});
    EXPECT_FALSE(m.isVisible());
    // The date is cut to ten characters to drop the time of day. The humidity proves that the save
    // did write: without it, a modification that stored nothing would pass too. It reads 9.0
    // because SQLite joins a real number to text with its decimal.
    EXPECT_EQ(Valor("SELECT substr(Fecha_Recepcion, 1, 10) || '|' || Humedad FROM Entregas"),
              "2026-10-15|9.0");
}

// ---- numbers across workstations

TEST_F(EntregasEnUso, UnNumeroTomadoPorOtroPuestoNuncaSeRepite) {
    // The second connection stays open through the cases, as a workstation left running would.
    auto otro = OtroPuesto();
    Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (2, '03', "
        "'LORA')");
    // The answers are queued in the order the boxes appear: first the notice of the new number,
    // then the question about printing. The refused case queues none.
    struct Caso {
        std::string centro;      // centre chosen, "00" the gin itself
        std::string tecleado;    // typed over the proposal, or "" to keep it
        std::string calidad;     // quality number typed over the proposal, or "" to keep it
        std::string otroGuarda;  // number another workstation stores meanwhile
        std::string guardado;    // centre, number and quality number stored, "" when refused
        std::vector<std::string> mensajes;
        std::vector<int> respuestas;
    };
    const std::string imprimir = "¿Desea imprimir el Documento ahora?";
    // Both numbers named whole, with the gin's code and the centre chosen.
    const auto otroPuesto = [](const std::string& centro) {
        // Builds the text for a proposal 0001 that moved to 0002. For centre 03 the two numbers
        // read 01030001 and 01030002: the gin's code 01, the centre, and the number in four
        // digits.
        return "El número de documento 01" + centro +
               "0001 lo ha guardado otro puesto mientras se rellenaba esta entrega. La entrega se ha "
               "guardado "
               "con el número 01" +
               centro + "0002";
    };
    // A proposal that was taken moves to the next number and takes the proposed quality number
    // with it, so 000001 becomes 000002. A quality number typed as 777 stays while the document
    // number moves. A document number the clerk typed, 7, is not moved at all: the save is
    // refused. Quality numbers are stored as integers, so 030002 is read back as 30002.
    const Caso casos[] = {
        {"00", "", "", "", "00|000001|1", {imprimir}, {ventanas::vbNo}},
        {"00",
         "",
         "",
         "000001",
         "00|000002|2",
         {otroPuesto("00") + " y con el Nº Documento Calidad (Anexo 2) 000002 en lugar del 000001.",
          imprimir},
         {ventanas::vbOK, ventanas::vbNo}},
        // A centre's quality number is its code and the number in four digits.
        {"03",
         "",
         "",
         "000001",
         "03|000002|30002",
         {otroPuesto("03") + " y con el Nº Documento Calidad (Anexo 2) 030002 en lugar del 030001.",
          imprimir},
         {ventanas::vbOK, ventanas::vbNo}},
        // A quality number the clerk typed is his.
        {"00",
         "",
         "777",
         "000001",
         "00|000002|777",
         {otroPuesto("00") + "; su Nº Documento Calidad (Anexo 2) es el tecleado, 000777.", imprimir},
         {ventanas::vbOK, ventanas::vbNo}},
        {"00",
         "7",
         "",
         "000007",
         "",
         {std::string(vexadat::Entregas::TextoEntregaRepetida) +
          " Ese número ya lo tiene el documento de control 01000007 del 15/10/2026."},
         {}},
    };
    // Each case starts from an empty table, so the proposal is 0001 whatever the case before it
    // stored.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.centro + " " + c.tecleado + " " + c.calidad + " " + c.otroGuarda);
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        auto& w = Abrir(ModoRecepcionAnadir);
        if (c.centro != "00") {
            Mensajes();
            ventanas::ListIndex(w.cboProcedenciaAlgodon, w.cboProcedenciaAlgodon->findText("03 - (LORA)"));
        }
        ASSERT_EQ(T(w.txtNumeroEntrega), "0001");
        // The quality proposal is the centre and the four-digit number joined: 000001 for the gin
        // itself, 030001 for centre 03.
        ASSERT_EQ(T(w.txtDocumentoCalidad), c.centro + "0001");
        Teclear();
        // Setting the text does not leave the box, so the handler that takes in a typed number is
        // called by hand.
        if (!c.tecleado.empty()) {
            T(w.txtNumeroEntrega, c.tecleado);
            w.txtNumeroEntrega_LostFocus();
        }
        if (!c.calidad.empty()) T(w.txtDocumentoCalidad, c.calidad);
        // The other workstation stores its delivery after this window made its proposal and before
        // it saves. Any earlier, the window would already propose 0002 and the clash would not
        // arise.
        if (!c.otroGuarda.empty()) EntregaEn(*otro, c.centro, c.otroGuarda);
        Mensajes();
        for (int r : c.respuestas) ui->ResponderMsgBox(r);
        Guardar();
        EXPECT_EQ(Mensajes(), c.mensajes);
        // Fecha_Alta leaves out the row the other connection inserted, so only the delivery this
        // window saved is counted and read.
        const std::string nuestra =
            "SELECT Codigo_Centro_Recepcion || '|' || Numero_Entrega || '|' || Numero_Documento_Calidad FROM "
            "Entregas WHERE Fecha_Alta IS NOT NULL";
        EXPECT_EQ(Contar(nuestra), c.guardado.empty() ? 0 : 1);
        if (!c.guardado.empty())
            EXPECT_EQ(Valor(nuestra), c.guardado);
        else
            EXPECT_TRUE(w.isVisible());
        // The difference is zero only when no number is repeated. Comparing the number alone is
        // enough because the deliveries of one case belong to one centre.
        EXPECT_EQ(Valor("SELECT COUNT(*) - COUNT(DISTINCT Numero_Entrega) FROM Entregas"), "0");
    }
}

// Two workstations saving one after another on the same proposal: every delivery keeps a quality
// number of its own, the one its own document number gives.
TEST_F(EntregasEnUso, DosPuestosQueGuardanALaVezNoRepitenElDocumentoDeCalidad) {
    // Declared before suya, which works through this connection, so that it is destroyed after it.
    auto otro = OtroPuesto();
    vexadat::Entregas suya;
    suya.Conexion(*otro);
    // Each round stores two deliveries. In the first both start from 1: the other workstation
    // keeps 1 and this window moves to 2. The next round then starts from 3, and five rounds end
    // at 10.
    for (int i = 0; i < 5; ++i) {
        auto& w = Abrir(ModoRecepcionAnadir);
        Teclear();
        // The other workstation saves the same proposal, with the quality number it proposed, first.
        const std::string numero = vb::Format(vb::Variant(vb::Val(T(w.txtNumeroEntrega))), "000000");
        // The fields are cleared first because the same object is used in each round and would
        // otherwise carry over values from the delivery before.
        suya.LimpiarCampos();
        suya.CodigoCentroRecepcion("00");
        suya.NumeroEntrega(numero);
        // The box holds text such as 000001, while the column takes a number, here 1.
        suya.NumeroDocumentoCalidad(static_cast<std::int32_t>(vb::Val(T(w.txtDocumentoCalidad))));
        suya.IdTerceroTransportista(transportista);
        suya.BoletaAnulada(false);
        suya.PesoBruto(1000);
        // The same vehicle, weighed with the tare typed here: no tare question stops the save.
        suya.TaraVehiculo(2000);
        suya.TipoEntrega("A");
        suya.TipoEmbalaje("G");
        suya.MatriculaVehiculo("1234BCD");
        suya.Añadir(true, 0);
        // vbOK closes the notice that the number changed and vbNo declines the printing. Both
        // boxes are expected in each round, because the other workstation has always taken the
        // proposal first.
        Guardar({ventanas::vbOK, ventanas::vbNo});
        ASSERT_FALSE(w.isVisible()) << i;
    }
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 10);
    // Ten different values do not prove that each delivery has its own: two could be exchanged.
    // The next query compares each quality number with its document number, 000007 with 7, which
    // holds as they stand because these deliveries are of centre 00.
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT Numero_Documento_Calidad) FROM Entregas"), "10");
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Numero_Documento_Calidad <> Val(Numero_Entrega)"), 0);
}

// The quality number proposed follows the document number as it changes (typed, "+", the centre), while
// the box still holds the proposal; one the clerk typed stays his. What is stored is what the box shows.
TEST_F(EntregasEnUso, ElDocumentoDeCalidadPropuestoSigueAlNumero) {
    Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (2, '03', "
        "'LORA')");
    // 00/000001 to 00/000005 stored, and 00/000003 deleted: typing it again is the way back.
    for (const char* n : {"000001", "000002", "000004", "000005"}) EntregaEn(*ConexionBD, "00", n);
    // EntregaEn leaves the quality number empty, so the stored rows are given the one their
    // document number yields: 5 for 000005.
    Sql("UPDATE Entregas SET Numero_Documento_Calidad = CAST(Numero_Entrega AS INTEGER)");
    // The steps of one script act on the same window one after another, and calidad is what the
    // box must show after that step, not at the end of the script.
    struct Caso {
        std::string nombre;
        std::function<void(frmGestionRecepcionAlgodon&)> hacer;
        std::string calidad;  // the quality box afterwards
    };
    // Returns a step that carries its own copy of the number. A reference would be left pointing
    // at an argument that is gone by the time the step runs.
    const auto teclearNumero = [](const std::string& n) {
        return [n](frmGestionRecepcionAlgodon& w) {
            T(w.txtNumeroEntrega, n);
            w.txtNumeroEntrega_LostFocus();
        };
    };
    const auto teclearCalidad = [](frmGestionRecepcionAlgodon& w) { T(w.txtDocumentoCalidad, "777"); };
    // Asks for the next free number again, as the "+" button does. With 000005 as the highest one
    // stored, that is 6, whatever was typed before.
    const auto mas = [](frmGestionRecepcionAlgodon& w) { w.cmdCalcularSecuencialNumeroEntrega_Click(); };
    const auto lora = [this](frmGestionRecepcionAlgodon& w) {
        Mensajes();
        ventanas::ListIndex(w.cboProcedenciaAlgodon, w.cboProcedenciaAlgodon->findText("03 - (LORA)"));
    };
    // The gap at 3 is not offered: the proposal goes on from the highest number, 5, to 6. Typing 3
    // gives 000003, and "+" after a typed 9 goes back to 000006, as nothing was stored under 9.
    // Centre 03 has no deliveries, so it starts at 030001. Once 777 has been typed, neither a new
    // number nor "+" touches it.
    const std::vector<std::vector<Caso>> guiones = {
        {{"propuesto", [](auto&) {}, "000006"}, {"tecleado 3", teclearNumero("3"), "000003"}},
        {{"tecleado 9", teclearNumero("9"), "000009"}, {"+", mas, "000006"}},
        {{"centro 03", lora, "030001"}, {"tecleado 2", teclearNumero("2"), "030002"}},
        {{"calidad tecleada", teclearCalidad, "777"},
         {"tecleado 3", teclearNumero("3"), "777"},
         {"+", mas, "777"}},
    };
    // Each script opens a new window and saves nothing, so the proposals start from the same
    // stored numbers. The step names pile up in pasos, and a failure shows the way that led to it.
    for (const auto& guion : guiones) {
        auto& w = Abrir(ModoRecepcionAnadir);
        std::string pasos;
        for (const Caso& c : guion) {
            pasos += c.nombre + "; ";
            SCOPED_TRACE(pasos);
            c.hacer(w);
            EXPECT_EQ(T(w.txtDocumentoCalidad), c.calidad);
        }
    }
    // The deleted delivery typed again is stored with its own quality number, not the next one's.
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    T(w.txtNumeroEntrega, "3");
    w.txtNumeroEntrega_LostFocus();
    Mensajes();
    Guardar({ventanas::vbNo});
    // The question about printing is the only box: a free number typed by the clerk is kept, so
    // there is no change of number to tell.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"¿Desea imprimir el Documento ahora?"});
    EXPECT_EQ(Valor("SELECT Numero_Documento_Calidad FROM Entregas WHERE Fecha_Alta IS NOT NULL"), "3");
}

// The repeat is refused at two levels, by the class when it adds and by the unique index of the
// table. The second also covers writers that do not go through the class.
TEST_F(EntregasEnUso, LaBaseYLaClaseNieganUnCentroYNumeroRepetidos) {
    auto otro = OtroPuesto();
    // Both workstations fill their objects through the same lambda, so the two deliveries differ
    // in nothing that could excuse the repeat.
    auto componer = [this](vexadat::Entregas& e) {
        e.LimpiarCampos();
        e.CodigoCentroRecepcion("00");
        e.NumeroEntrega("000009");
        e.IdTerceroTransportista(transportista);
        e.BoletaAnulada(false);
        e.PesoBruto(1000);
        e.TipoEntrega("A");
        e.TipoEmbalaje("G");
        e.MatriculaVehiculo("1234BCD");
    };
    vexadat::Entregas suya;
    suya.Conexion(*otro);
    componer(suya);
    suya.Añadir(true, 0);
    // This workstation composed the same document: refused under the insert's write lock.
    componer(*oEntregas);
    // A try block is used instead of EXPECT_THROW because the error's number and text are checked
    // too. ADD_FAILURE marks the case where the second insert goes through.
    try {
        oEntregas->Añadir(true, 0);
        ADD_FAILURE() << "stored twice";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.numero, vexadat::ErrorFilaDuplicada);
        EXPECT_EQ(e.descripcion, vexadat::Entregas::TextoEntregaRepetida);
    }
    // The file itself refuses the repeat, whoever writes it.
    EXPECT_THROW(EntregaEn(*otro, "00", "000009"), vb::ErrorVB);
    // The same number in another centre is accepted: what may not repeat is the pair of centre and
    // number. With the other workstation's 00/000009 that makes two rows.
    EntregaEn(*otro, "01", "000009");
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 2);
}

TEST_F(EntregasEnUso, UnFicheroAntiguoGanaElIndiceUnicoAlAbrirseSiNoTieneRepetidos) {
    // Reads the index's own definition from SQLite's catalogue. Calling rfind with position 0 asks
    // whether the text starts with CREATE UNIQUE; looking for the name alone would not do, since
    // the plain index bears the same name.
    auto esUnico = [this] {
        return Valor("SELECT sql FROM sqlite_master WHERE name = 'Entregas_Centro_Numero'")
                   .rfind("CREATE UNIQUE", 0) == 0;
    };
    ASSERT_TRUE(esUnico());
    // Puts a plain index under the same name, so the update on opening has to look at the kind of
    // index and not just at whether one exists.
    ConexionBD->EjecutarNativo(
        "DROP INDEX Entregas_Centro_Numero; CREATE INDEX Entregas_Centro_Numero ON Entregas "
        "(Codigo_Centro_Recepcion, Numero_Entrega);");
    EntregaEn(*ConexionBD, "00", "000001");
    EntregaEn(*ConexionBD, "00", "000001");
    // With a repeated pair stored, a unique index cannot be built. The file must come out with its
    // plain index still there and with no transaction left open, which the level of 0 shows.
    bd::ActualizarIndicesAlAbrir(*ConexionBD);
    EXPECT_FALSE(esUnico());  // a file holding a repeat keeps working as it is
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
    // The highest Id belongs to the second of the two rows, so one of the pair stays and the
    // repeat is gone.
    Sql("DELETE FROM Entregas WHERE Id = (SELECT MAX(Id) FROM Entregas)");
    bd::ActualizarIndicesAlAbrir(*ConexionBD);
    EXPECT_TRUE(esUnico());
    // A second run over an index that is already unique must change nothing, because the update is
    // made to run on each opening.
    bd::ActualizarIndicesAlAbrir(*ConexionBD);
    EXPECT_TRUE(esUnico());
    EXPECT_THROW(EntregaEn(*ConexionBD, "00", "000001"), vb::ErrorVB);
}

// ---- parties

TEST_F(EntregasEnUso, TeclearOElegirAlCultivadorDaLoMismo) {
    // A second contract for the same grower, so that the list of contracts has an order and a
    // length to compare, not just one entry.
    Contrato("11111111H", "01000002", 20000);
    // The defaulted comparison covers each field, and the contracts in their order, so a field
    // added here is compared without further changes.
    struct Vista {
        std::string cif, nombre, comunidad, provincia, solicitud;
        std::vector<std::string> contratos;
        bool operator==(const Vista&) const = default;
    };
    auto vista = [](frmGestionRecepcionAlgodon& w) {
        Vista v{T(w.txtCifNifTerceroCultivador),
                T(w.txtNombreRazonSocialTerceroCultivador),
                T(w.txtComunidad),
                T(w.txtProvincia),
                T(w.txtNumeroSolicitudPagoUnico),
                {}};
        for (int i = 0; i < w.cboContratos1->count(); ++i)
            v.contratos.push_back(w.cboContratos1->itemText(i).toStdString());
        return v;
    };
    auto& tecleado = Abrir(ModoRecepcionAnadir);
    // Typed in lower case on purpose: the grower must be found as 11111111H all the same.
    T(tecleado.txtCifNifTerceroCultivador, "11111111h");
    tecleado.txtCifNifTerceroCultivador_LostFocus();
    const Vista porTeclado = vista(tecleado);
    EXPECT_EQ(IdSeleccionado, cultivador);

    auto& elegido = Abrir(ModoRecepcionAnadir);
    // The typed grower left his Id in this shared variable. It is zeroed so that the check after
    // the picker proves that the picker set it.
    IdSeleccionado = 0;
    // Registered before the click because the picker opens inside it. The callback drops whatever
    // rows were selected, selects the grower's and presses Atras, which hands the choice back to
    // the editor.
    ui->AlMostrar("frmTerceros", [this](QDialog& d) {
        auto& t = static_cast<frmTerceros&>(d);
        t.grdTerceros->LimpiarSeleccionFilas();
        t.grdTerceros->SeleccionarFila(FilaDe(*t.grdTerceros, "11111111H"));
        t.Lista().Pulsar("Atras");
    });
    elegido.cmdSeleccionarTerceroCultivador->click();
    const Vista porSelector = vista(elegido);
    EXPECT_EQ(IdSeleccionado, cultivador);

    EXPECT_EQ(porTeclado.solicitud, "0000123");
    EXPECT_EQ(porTeclado.provincia, "41");
    EXPECT_EQ(porTeclado.contratos, (std::vector<std::string>{"01000001", "01000002"}));
    EXPECT_TRUE(porTeclado == porSelector) << porTeclado.nombre << " / " << porSelector.nombre;

    // The quality signer's name comes with his typed NIF, as the other signers' do.
    T(elegido.txtCifNifContCalidad, "22222222j");
    elegido.txtCifNifContCalidad_LostFocus();
    EXPECT_EQ(T(elegido.txtCifNifContCalidad), "22222222J");
    EXPECT_EQ(T(elegido.txtNombreRazonSocialTerceroContCalidad), "RUIZ, ANA");
}

// ---- what a modification keeps

TEST_F(EntregasEnUso, ModificarGuardaLoQueNoCambiaTambienSinValor) {
    Abrir(ModoRecepcionAnadir);
    Teclear();
    Guardar({ventanas::vbNo});
    const double id = IdEntrega();
    // Blanks the application number after the save, to set up a line with a missing value that the
    // modification must not fill in.
    Sql("UPDATE Cultivadores_Entrega SET Numero_Solicitud_Pago_Unico = NULL");
    // COALESCE is needed because in SQLite joining a NULL to text makes the whole result NULL,
    // which would hide the other columns.
    const std::string fila =
        "SELECT COALESCE(Numero_Solicitud_Pago_Unico, '<sin valor>') || '|' || Comunidad_Autonoma || '|' || "
        "NumeroContrato1 || '|' || Peso_Neto FROM Cultivadores_Entrega";
    const std::string antes = Valor(fila);
    auto& m = Abrir(ModoRecepcionModificar, id);
    T(m.txtHumedad, "11");
    Guardar({ventanas::vbNo});
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(Valor("SELECT Humedad FROM Entregas"), "11");
    EXPECT_EQ(Valor(fila), antes);
    // The marker is eleven characters long. Checking it apart makes sure the value really was
    // missing, and that the equality above did not compare two filled lines.
    EXPECT_EQ(Valor(fila).substr(0, 11), "<sin valor>");

    // Columns the editor does not touch keep their missing values through a modification.
    Sql("UPDATE Entregas SET Numero_Paquete = NULL, Numero_Paquete_SSCC = NULL, Tipo_Recoleccion = NULL, "
        "Id_Tercero_Controlador = NULL, Color = NULL");
    Sql("UPDATE Cultivadores_Entrega SET NumeroContrato2 = NULL, KilosContrato2 = NULL, "
        "Id_Tercero_Autorizado = "
        "NULL");
    // Each count takes in a row only when the named columns are missing in it together, so "1|1"
    // drops to 0 on its side as soon as the save fills one of them with a zero or an empty text.
    const std::string sinValor =
        "SELECT (SELECT COUNT(*) FROM Entregas WHERE Numero_Paquete IS NULL AND Numero_Paquete_SSCC IS NULL "
        "AND "
        "Tipo_Recoleccion IS NULL AND Id_Tercero_Controlador IS NULL AND Color IS NULL) || '|' || (SELECT "
        "COUNT(*) FROM Cultivadores_Entrega WHERE NumeroContrato2 IS NULL AND KilosContrato2 IS NULL AND "
        "Id_Tercero_Autorizado IS NULL AND Numero_Solicitud_Pago_Unico IS NULL)";
    ASSERT_EQ(Valor(sinValor), "1|1");
    auto& otra = Abrir(ModoRecepcionModificar, id);
    T(otra.txtHumedad, "12");
    Guardar({ventanas::vbNo});
    EXPECT_EQ(Valor("SELECT Humedad FROM Entregas"), "12");
    EXPECT_EQ(Valor(sinValor), "1|1");
}

// A grower without an application has a declaration stored with the delivery. Taking him off the
// delivery must remove that declaration too, and leave the other grower's in place.
TEST_F(EntregasEnUso, QuitarUnCultivadorDeUnaEntregaMultipleQuitaSuDeclaracion) {
    const double segundo =
        Tercero({.cifNif = "33333333P", .primer = "PEREZ", .nombre = "EVA", .cultivador = true});
    const double tercero =
        Tercero({.cifNif = "44444444A", .primer = "GIL", .nombre = "LUIS", .cultivador = true});
    // A grower with neither a community nor an application stops the save, as
    // UnRechazoDentroDeLaTransaccionSeDiceTrasDeshacerla shows, so the new growers need a
    // community here.
    Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = '01'");
    // The contracts are far larger than the kilos delivered, because a contract that is too small
    // makes the save ask a question that no answer is queued for.
    Contrato("33333333P", "01000002", 50000);
    Contrato("44444444A", "01000003", 50000);
    // A stored multiple delivery of three growers, the last two without application, each on a
    // contract of his own.
    Abrir(ModoRecepcionAnadir);
    Teclear();
    f->chkEntregaMultiple->setChecked(true);
    // Puts the same kilos in the net weight and in the contract, so each grower's share is wholly
    // covered by his one contract.
    auto fila = [](double id, const std::string& cif, double kilos, const std::string& contrato) {
        CultivadorEntrega c;
        c.IdTercero = id;
        c.CifNif = cif;
        c.PesoNeto = kilos;
        c.Contrato1 = contrato;
        c.KilosContrato1 = kilos;
        return c;
    };
    // The shares add up to the net weight of the delivery: 4000 + 3000 + 3000 = 10000, which is
    // 12000 gross less 2000 tare.
    CultivadoresEntrega = std::vector{fila(cultivador, "11111111H", 4000, "01000001"),
                                      fila(segundo, "33333333P", 3000, "01000002"),
                                      fila(tercero, "44444444A", 3000, "01000003")};
    // The list is set straight in the shared variable without opening the growers' window, so the
    // mark that it changed has to be set by hand as well.
    CultivadoresEntregaModificados = true;
    // Stands in for the step that would register a grower without an application: it stores the
    // declaration at once from the shared selection variables, so the save goes on without opening
    // a window.
    RegistrarCultivadorSinSolicitud = [] {
        GrabarCultivadorSinSolicitud(IdSeleccionado, IdAutorizadoSeleccionado, IdEntregaActual);
        return AccionTrasGuardar{};
    };
    Guardar({ventanas::vbNo});
    const double id = IdEntrega();
    // The Ids are cast to integers so that they print without a decimal, and sorted before they
    // are joined. The expected text relies on the second grower's Id being lower than the third's.
    const std::string declaraciones =
        "SELECT GROUP_CONCAT(CAST(Id_Tercero AS INTEGER)) FROM (SELECT Id_Tercero FROM "
        "Cultivadores_Sin_Solicitud "
        "ORDER BY Id_Tercero)";
    ASSERT_EQ(Valor(declaraciones),
              vb::Format(vb::Variant(segundo), "0") + "," + vb::Format(vb::Variant(tercero), "0"));

    // The third grower is taken off: his declaration goes in the same transaction.
    auto& m = Abrir(ModoRecepcionModificar, id);
    // Opening the delivery for modification loads its growers into the shared variable. These
    // checks come first because the lines below read its contents.
    ASSERT_TRUE(CultivadoresEntrega);
    ASSERT_EQ(CultivadoresEntrega->size(), 3u);
    std::erase_if(*CultivadoresEntrega, [&](const CultivadorEntrega& c) { return c.IdTercero == tercero; });
    // The 3000 kilos of the grower taken off pass to the second one, so the shares still add up to
    // the net weight: 4000 + 6000 = 10000.
    for (CultivadorEntrega& c : *CultivadoresEntrega)
        if (c.IdTercero == segundo) c.PesoNeto = c.KilosContrato1 = 6000;
    CultivadoresEntregaModificados = true;
    Guardar({ventanas::vbNo});
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(Contar("SELECT Id FROM Cultivadores_Entrega"), 2);
    EXPECT_EQ(Valor(declaraciones), vb::Format(vb::Variant(segundo), "0"));
}

// ---- quality marks

TEST_F(EntregasEnUso, AusenciaDePlasticosSeVeYSeGuardaComoSeMuestra) {
    // Both states are saved because the box starts ticked: with the ticked case alone, a save that
    // ignored the box and stored the default would pass.
    for (bool marcado : {true, false}) {
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        auto& w = Abrir(ModoRecepcionAnadir);
        EXPECT_TRUE(w.chkPlasticos->isVisible());
        EXPECT_TRUE(w.chkPlasticos->isChecked());
        EXPECT_TRUE(w.chkSanoCabalComercial->isChecked());
        Teclear();
        w.chkPlasticos->setChecked(marcado);
        Guardar({ventanas::vbNo});
        EXPECT_EQ(Valor("SELECT Plasticos FROM Entregas"), marcado ? "Verdadero" : "Falso");
        // Opened for viewing, the delivery must show the stored mark and not the ticked default of
        // a new one, and the box must not let it be changed.
        auto& v = Abrir(ModoRecepcionVer, IdEntrega());
        EXPECT_EQ(v.chkPlasticos->isChecked(), marcado);
        EXPECT_FALSE(v.chkPlasticos->isEnabled());
    }
}

// ---- typed values

TEST_F(EntregasEnUso, LosPesosTecleadosSeLeenAlGuardarYNombranElCampo) {
    const ventanas::ReglaNumero kilos{.entero = true};
    struct Caso {
        std::string bruto, tara;
        std::string mensaje, foco;
    };
    // The point groups thousands and the comma marks decimals, so "2.000" is two thousand and
    // "2,5" is refused, as kilos are whole. "12.ooo" is written with letters. An empty gross
    // weight has a message of its own, apart from one that does not read. In the last case 1000 -
    // 2000 is negative, and the focus goes to the tare.
    const Caso casos[] = {
        {"12.ooo", "2.000", ventanas::MensajeNumero("Peso Bruto", kilos), "txtPesoBruto"},
        {"", "2.000", "Debe indicar el Peso Bruto del Documento de Control.", "txtPesoBruto"},
        {"12.000", "2,5", ventanas::MensajeNumero("Tara Vehículo", kilos), "txtTaraVehiculo"},
        {"12.000", "dos", ventanas::MensajeNumero("Tara Vehículo", kilos), "txtTaraVehiculo"},
        {"1.000", "2.000", "El Peso Neto no puede ser negativo.", "txtTaraVehiculo"},
    };
    // The five refusals share one window, so each one must leave the delivery unsaved and the
    // window ready for the next.
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    for (const Caso& c : casos) {
        w.txtObservacionesTransporte->setFocus();  // somewhere no check sends the focus
        pruebas::Procesar();
        T(w.txtPesoBruto, c.bruto);
        T(w.txtTaraVehiculo, c.tara);
        Mensajes();
        Guardar();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje}) << c.bruto << " " << c.tara;
        EXPECT_EQ(Foco(), c.foco) << c.bruto << " " << c.tara;
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
    }
    // A six-digit weight is shown whole.
    T(w.txtPesoBruto, "999999");
    // Leaving the box rewrites the weight with its thousands points. Seven digits are tried too,
    // so that a second point is needed.
    w.txtPesoBruto_LostFocus();
    EXPECT_EQ(T(w.txtPesoBruto), "999.999");
    T(w.txtPesoBruto, "1234567");
    w.txtPesoBruto_LostFocus();
    EXPECT_EQ(T(w.txtPesoBruto), "1.234.567");
    // Kilos of a contract that do not read are named when the contract's quota is checked.
    w.chkContratos->setChecked(true);
    T(w.txtKilosContrato1, "seis");
    w.txtKilosContrato1_LostFocus();
    w.cboContratos1->setEditText("01000001");
    // Emptied just before the click, so the message checked comes from the quota check and not
    // from leaving the kilos box.
    Mensajes();
    w.cboContratos1_Click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{ventanas::MensajeNumero("Kilos Contrato 1", kilos)});
}

TEST_F(EntregasEnUso, DejarUnPesoVacioNoRetieneElFocoYElNetoNoQuedaViejo) {
    auto& w = Abrir(ModoRecepcionAnadir);
    T(w.txtPesoBruto, "12000");
    w.txtPesoBruto_LostFocus();
    T(w.txtTaraVehiculo, "2000");
    w.txtTaraVehiculo_LostFocus();
    // The tests below need a net weight already on screen, 12000 - 2000 = 10.000: a stale one
    // could not be noticed in an empty box.
    ASSERT_EQ(T(w.txtPesoNeto), "10.000");
    struct Caso {
        std::string bruto;
        std::string neto;
        std::vector<std::string> mensajes;
    };
    // With the tare at 2000, an empty or unreadable gross weight clears the net without a word,
    // since the save is what names it. 1.500 would give -500, which is told and leaves the net
    // empty. 2.000 gives 0, which is a valid net and is shown, and 9000 gives 7.000.
    const Caso casos[] = {
        {"", "", {}},       {"abc", "", {}},       {"1.500", "", {"El Peso Neto no puede ser negativo."}},
        {"2.000", "0", {}}, {"9000", "7.000", {}},
    };
    for (const Caso& c : casos) {
        // The clerk leaves the gross weight for the tare and types on there.
        T(w.txtPesoBruto, c.bruto);
        // The focus is already on the tare when the handler runs, as when a clerk moves on. A
        // handler that pulled it back to the gross weight would be caught by the check on Foco().
        w.txtTaraVehiculo->setFocus();
        Mensajes();
        w.txtPesoBruto_LostFocus();
        pruebas::Procesar();
        EXPECT_EQ(Mensajes(), c.mensajes) << c.bruto;
        EXPECT_EQ(Foco(), "txtTaraVehiculo") << c.bruto;
        EXPECT_EQ(T(w.txtPesoNeto), c.neto) << c.bruto;
    }
}

TEST_F(EntregasEnUso, LaVentanaDeCultivadoresMuestraTodasSusColumnasYNombraElCampo) {
    CultivadorEntrega c;
    c.IdTercero = cultivador;
    c.CifNif = "11111111H";
    c.Nombre = "GARCIA LOPEZ, JUAN";
    c.PesoNeto = 1000;
    c.Contrato1 = "01000001";
    c.KilosContrato1 = 1000;
    CultivadoresEntrega = std::vector{c};
    ModoGestionRecepcion = ModoRecepcionAnadir;
    // The growers' window is opened by itself, without the delivery editor, so the shared list and
    // the mode have to be set before Load.
    frmCultivadoresAEntrega w;
    w.Load();
    w.show();
    pruebas::Procesar();
    // A scroll bar whose maximum is 0 has nowhere to go, so the columns fit in the width of the
    // grid.
    EXPECT_EQ(w.grdCultivadoresAEntrega->horizontalScrollBar()->maximum(), 0);
    // A weight that does not read is named, and the row keeps its kilos.
    const ventanas::ReglaNumero kilos{.entero = true};
    // An empty weight is told as missing, while "mil" and "10,5" are told as numbers that do not
    // read; the second because kilos are whole.
    for (const auto& [tecleado, mensaje] : std::vector<std::pair<std::string, std::string>>{
             {"", ventanas::MensajeFalta("Peso Neto")},
             {"mil", ventanas::MensajeNumero("Peso Neto", kilos)},
             {"10,5", ventanas::MensajeNumero("Peso Neto", kilos)}}) {
        w.grdCultivadoresAEntrega->FilaActual(0);
        w.AccionModificar();
        T(w.txtPesoNeto, tecleado);
        w.txtPesoNeto_LostFocus();  // leaving it tells nothing
        Mensajes();
        w.cmdAceptar_Click();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{mensaje}) << tecleado;
        EXPECT_EQ(w.focusWidget(), w.txtPesoNeto) << tecleado;
        // The grid still holds the 1000 kilos it started with: the typed text reaches the row only
        // once it has been accepted.
        EXPECT_EQ(vb::CDbl(w.grdCultivadoresAEntrega->Valor(0, frmCultivadoresAEntrega::ColPesoNeto)), 1000);
        // What was typed is dropped on the clerk's word.
        ui->ResponderMsgBox(ventanas::vbYes);
        // Cancelling with something typed asks first, and the vbYes queued above answers it. The
        // panel must close, so that the next case can start its own modification of the same row.
        w.cmdCancelar_Click();
        EXPECT_TRUE(w.fraModificarPeso->isHidden()) << tecleado;
    }
}

// ---- no box while the save holds the file

TEST_F(EntregasEnUso, UnRechazoDentroDeLaTransaccionSeDiceTrasDeshacerla) {
    // The window is filled before the grower's data changes, so what it shows is out of date and
    // the refusal has to come from what the save reads in the file.
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    // Meanwhile the grower loses his community and application at another workstation.
    Sql("DELETE FROM Solicitudes_Terceros");
    Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = NULL WHERE Id = ?", {vb::Variant(cultivador)});
    // Starts at -1, a value the level would not have, so that the 0 checked below also proves that
    // the box was shown and its callback ran.
    long nivel = -1;
    // The callback runs while the box is on screen. A level above 0 there would mean that the file
    // stays locked to other workstations until the clerk answers.
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = ConexionBD->NivelTransaccion(); });
    Mensajes();
    Guardar();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{recepcion::TextoFaltaComunidad});
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
    EXPECT_TRUE(w.isVisible());
}

// ---- the campaign's books and deadline

const std::string TextoLibroPasado =
    "La última hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar, la 0007, es de fecha "
    "14/10/2026: una entrega de esa fecha o anterior ya no puede recogerse en ninguna hoja del Libro de "
    "Registro de Entradas. La entrega no se ha guardado.";
// The way of a delivery of 14/10/2026 past that sheet: its day's sheet goes, and comes back after it.
const std::string TextoCaminoDel14 =
    "\rPara guardarla con esa fecha:\r1. Borre del Libro de Contabilidad de Existencias de Algodón Sin "
    "Desmotar la hoja 0007.\r2. Dé de alta la entrega del 14/10/2026 con el número 01000001 y el Nº de "
    "Documento Calidad (Anexo 2) de su propio documento.\r3. Haga, por orden de fecha, las hojas de cada día "
    "desde el 14/10/2026 (las borradas y las de ese día): la del Libro de Registro de Entradas y después, si "
    "el día tiene apuntes, la del Libro de Contabilidad de Existencias de Algodón Sin Desmotar.";

TEST_F(EntregasEnUso, UnaEntregaQueElLibroDeAlgodonYaPasoNoSeGuarda) {
    // Two sheets, for 13 and 14 October, so that the number of sheets to delete depends on the
    // date of the delivery.
    Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (21000000001, ?, '0006')",
        {vb::Variant(vb::DateSerial(2026, 10, 13))});
    Sql("INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (21000000002, ?, '0007')",
        {vb::Variant(vb::DateSerial(2026, 10, 14))});
    struct Caso {
        std::string fecha;
        bool guardada;
        std::string palabras;  // the refusal and its way, the sheets from its day on deleted first
    };
    // 12/10 comes before both sheets, so 0007 and 0006 must go, the last one first. 14/10 is the
    // last sheet's own day and is refused as well, but only 0007 stands in its way. 15/10 comes
    // after the last sheet and is saved.
    const Caso casos[] = {
        {"12/10/2026", false,
         TextoLibroPasado +
             "\rPara guardarla con esa fecha:\r1. Borre del Libro de Contabilidad de Existencias de Algodón "
             "Sin "
             "Desmotar las hojas de la 0007 a la 0006, de la última a la primera.\r2. Dé de alta la entrega "
             "del "
             "12/10/2026 con el número 01000001 y el Nº de Documento Calidad (Anexo 2) de su propio "
             "documento.\r3. Haga, por orden de fecha, las hojas de cada día desde el 12/10/2026 (las "
             "borradas "
             "y las de ese día): la del Libro de Registro de Entradas y después, si el día tiene apuntes, la "
             "del Libro de Contabilidad de Existencias de Algodón Sin Desmotar."},
        {"14/10/2026", false, TextoLibroPasado + TextoCaminoDel14},
        {"15/10/2026", true, ""}};
    for (const Caso& c : casos) {
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        auto& w = Abrir(ModoRecepcionAnadir);
        Teclear();
        T(w.txtFecha, c.fecha);
        Mensajes();
        // An answer is queued only for the case that is saved: the refused ones do not reach the
        // question about printing, and an unused answer could be taken by the next case.
        if (c.guardada) ui->ResponderMsgBox(ventanas::vbNo);
        Guardar();
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), c.guardada ? 1 : 0) << c.fecha;
        if (c.guardada) continue;
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.palabras}) << c.fecha;
        EXPECT_EQ(Foco(), "txtFecha") << c.fecha;
        EXPECT_TRUE(w.isVisible());
        // The refusal keeps what the clerk typed, so only the date has to be mended.
        EXPECT_EQ(T(w.txtPesoBruto), "12.000");
    }
}

// A centre's numbers follow its days: a delivery dated before one of a lower number is refused, as no
// register sheet could take it, and the same screen saves once its date is mended.
TEST_F(EntregasEnUso, UnaEntregaFueraDeLaNumeracionDeSuCentroNoSeGuarda) {
    // The first delivery takes number 1 with the date 14/10. The second is offered number 2, so
    // dating it 12/10 puts a higher number on an earlier day.
    auto& primera = Abrir(ModoRecepcionAnadir);
    Teclear();
    T(primera.txtFecha, "14/10/2026");
    ui->ResponderMsgBox(ventanas::vbNo);
    Guardar();
    ASSERT_EQ(Contar("SELECT Id FROM Entregas"), 1);
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    T(w.txtFecha, "12/10/2026");
    Mensajes();
    // The way's first act is the program's: its box asks, and a no leaves everything as it was.
    ui->ResponderMsgBox(ventanas::vbNo);
    Guardar();
    // One box carries the refusal, the way out of it and the question, so a single answer is
    // enough. The steps name number 01000001 because the stored delivery would move to 01000002
    // and leave it free.
    EXPECT_EQ(
        Mensajes(),
        std::vector<std::string>{
            "La entrega 01000002 del 12/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de "
            "Entradas: su número va tras el de la entrega 01000001, que es de un día posterior (14/10/2026), "
            "y "
            "los números de cada centro siguen el orden de los días. La entrega no se ha guardado.\r"
            "Para guardarla con esa fecha:\r"
            "1. El programa mueve la entrega 01000001 un número adelante, con todo lo que es (acéptelo al "
            "guardar de nuevo la entrega del 12/10/2026): retire su documento de control y entregue el nuevo "
            "que imprime.\r"
            "2. Dé de alta la entrega del 12/10/2026 con el número 01000001 y el Nº de Documento Calidad "
            "(Anexo 2) de su propio documento.\r"
            "3. Haga, por orden de fecha, las hojas de cada día desde el 12/10/2026: la del Libro de "
            "Registro "
            "de Entradas y después, si el día tiene apuntes, la del Libro de Contabilidad de Existencias de "
            "Algodón Sin Desmotar.\r"
            "¿Desea que el programa mueva ahora la entrega 01000001 un número adelante, con todo lo que "
            "es?"});
    // The focus goes to the number here, not to the date as when the book's sheet is the obstacle.
    EXPECT_EQ(Foco(), "txtNumeroEntrega");
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 1);
    EXPECT_TRUE(w.isVisible());
    // With 15/10 number 2 falls on a later day than number 1, so the order holds and the same
    // window saves. The answer queued next is for the question about printing.
    T(w.txtFecha, "15/10/2026");
    ui->ResponderMsgBox(ventanas::vbNo);
    Guardar();
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 2);
    EXPECT_FALSE(w.isVisible());
}

// The book sheet another workstation makes while the clerk answers the last question is found under
// the save's write lock, and told once that is undone.
TEST_F(EntregasEnUso, LaHojaDelLibroQueOtroPuestoHaceMientrasSePreguntaRechazaLaEntrega) {
    auto otro = OtroPuesto();
    Contrato("11111111H", "01000009", 5000);  // too small: the save asks before going on
    auto& w = Abrir(ModoRecepcionAnadir);
    Teclear();
    w.cboContratos1->setEditText("01000009");
    T(w.txtFecha, "14/10/2026");
    // The sheet is inserted while the question about the contract is open, after the checks made
    // before it have passed. Only a check repeated once the save holds the write lock can find it.
    ui->ResponderMsgBox(ventanas::vbYes, [&] {
        otro->Execute(
            "INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (21000000001, ?, "
            "'0007')",
            {vb::Variant(vb::DateSerial(2026, 10, 14))});
    });
    long nivel = -1;
    // This second answer belongs to the refusal, and its callback notes whether the transaction
    // was already undone when the box appeared.
    ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = ConexionBD->NivelTransaccion(); });
    Mensajes();
    Guardar();
    const auto m = Mensajes();
    // The first message is the question about the contract, which holds 5000 kilos against a net
    // of 10000, and the second is the refusal. The size is asserted first because m[1] is read
    // next.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1], TextoLibroPasado + TextoCaminoDel14);
    EXPECT_EQ(nivel, 0);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Foco(), "txtFecha");
    // The undone save must leave the screen as it was: the number is not moved on, and the time is
    // still the one typed.
    EXPECT_EQ(T(w.txtNumeroEntrega), "0001");
    EXPECT_EQ(T(w.txtHora), "10:30");
}

TEST_F(EntregasEnUso, UnaEntregaFueraDePlazoSeDiceUnaVezYSeGuarda) {
    const std::string imprimir = "¿Desea imprimir el Documento ahora?";
    const std::string fueraDePlazo =
        "La fecha de la entrega, 01/12/2026, es posterior a la fecha límite de recepción de la campaña, "
        "30/11/2026: los listados de fin de campaña la cuentan fuera de plazo. La entrega se ha guardado.";
    struct Caso {
        std::string limite;  // empty: a configuration without one
        std::string fecha;
        bool aviso;
    };
    // The deadline day itself is still in time, the day after brings the notice, and a
    // configuration without a deadline brings none for the same date.
    const Caso casos[] = {
        {"30/11/2026", "30/11/2026", false},
        {"30/11/2026", "01/12/2026", true},
        {"", "01/12/2026", false},
    };
    // The deliveries are saved on their own day.
    reloj->Fijar(vb::Fecha(vb::DateSerial(2026, 12, 1).serial + 0.5));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.limite + " " + c.fecha);
        Sql("DELETE FROM Cultivadores_Entrega");
        Sql("DELETE FROM Entregas");
        // A missing deadline is stored as an empty text, and a given one as a date. The result of
        // FechaTecleada is used without a check, so the deadlines in the table must be dates that
        // read.
        ColConfiguracion.Asignar("Fecha_Limite", c.limite.empty()
                                                     ? vb::Variant(std::string())
                                                     : vb::Variant(*ventanas::FechaTecleada(c.limite)));
        auto& w = Abrir(ModoRecepcionAnadir);
        Teclear();
        T(w.txtFecha, c.fecha);
        long nivel = -1;
        // The notice comes before the question about printing, so its answer is queued first. Its
        // callback notes the transaction level, which must be 0: the delivery is already stored
        // when the clerk is told.
        if (c.aviso) ui->ResponderMsgBox(ventanas::vbOK, [&] { nivel = ConexionBD->NivelTransaccion(); });
        ui->ResponderMsgBox(ventanas::vbNo);
        Mensajes();
        Guardar();
        const std::vector<std::string> esperados =
            c.aviso ? std::vector<std::string>{fueraDePlazo, imprimir} : std::vector<std::string>{imprimir};
        // The whole list is compared, so a notice shown twice, or shown for a delivery within the
        // deadline, fails the case.
        EXPECT_EQ(Mensajes(), esperados);
        if (c.aviso) EXPECT_EQ(nivel, 0);
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), 1);
        EXPECT_FALSE(w.isVisible());
    }
}

}  // namespace
