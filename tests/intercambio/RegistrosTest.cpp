// The record layouts of the package files, each written from a fixture row and read back as the
// authority receives it: widths, positions, Spanish letters as one Windows-1252 byte, signs, masks
// that keep the first digits, blank unfilled fields.
#include <set>
#include <string_view>

#include "PruebaIntercambio.h"
#include "intercambio/basEscrituraRegistros.h"
#include "intercambio/basRegistrosPaquete.h"
#include "shell/basRutinas.h"

namespace pruebas {
namespace {

using vexa::Forma;

// Gives a run of n blanks, the filling of every unset field in the expected lines below. The count
// is cast to an unsigned size, so n must not be negative.
std::string B(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}
// Characters p to p + n - 1 of a line (counting from 1, as the layouts do).
std::string En(const std::string& linea, long p, long n) {
    // Positions are counted in characters of the decoded text, so a Spanish letter before p does
    // not shift the field. The lines passed here come from Lineas or FormarLinea, not from
    // LineasBytes, which holds the raw Windows-1252 bytes.
    return vb::Mid(linea, p, n);
}
// Pads t with blanks to n characters but never cuts it, so t must not be longer than n. Inside the
// TEST_F bodies the name A finds the fixture's static member instead, which pads and also cuts;
// this one serves code at namespace scope, such as BloqueCalidad.
std::string A(const std::string& t, int n) {
    return t + B(n - static_cast<int>(vb::Len(t)));
}

// Base of the layout tests. A test inserts rows, loads one into its global table object with
// Cargar and runs a record writer inside Escribir; the writers take no row as argument, so what
// was loaded last is what goes into the file.
class Registros : public PruebaIntercambio {
protected:
    // The writer's lines, written to a package file and read back.
    template <class F>
    std::vector<std::string> Escribir(F escritor) {
        // A fixed name, so a test that writes more than once removes this file between its runs,
        // and a test that needs the raw bytes opens it again by the same name.
        std::filesystem::path ruta = carpetaPaquetes / "X0100001.E01";
        vexa::CrearFicheroPaquete(ruta, true);
        // The global list of lines outlives a writing, so it goes back to one empty element before
        // the writer runs; otherwise the lines of an earlier call could be counted with this
        // one's.
        vexa::LineasPaquete.assign(1, std::string());
        escritor();
        // Confirming comes after the writer has ended, whatever the writer returned: the tests of
        // a sheet with no deliveries and of a lot with no bales rely on this to read back a record
        // whose writer answered false.
        vexa::ConfirmarFicheroPaquete();
        // Reading back from disk rather than from the list in memory also checks that every line
        // ends in CR LF and turns the Windows-1252 bytes into text that the literals of this
        // source can be compared with.
        return Lineas(ruta);
    }
    // Loads the row with this Id into one of the global table objects. The assertion leaves just
    // this function when the row is not found; the test itself goes on, already marked as failed.
    void Cargar(vexadat::ClaseTabla& objeto, double id) {
        ASSERT_TRUE(objeto.LeerFila("id=" + vb::CStr(vb::Variant(id))));
    }
};

// Checks the layout tables themselves, with no row involved: the fields of a record must follow
// one another with no gap or overlap, and their widths must add up to the record's width.
TEST_F(Registros, CadaDisenoOcupaSuAnchoConCamposSeguidos) {
    const std::vector<std::pair<std::string, int>> anchos{
        {"IP", 26},  {"IP10", 40}, {"SP", 7},   {"EC", 874}, {"8C", 871}, {"EP", 277}, {"8Q", 277},
        {"SC", 328}, {"5C", 254},  {"5E", 18},  {"JC", 145}, {"JF", 115}, {"9C", 143}, {"9B", 31},
        {"KC", 158}, {"KF", 266},  {"KB", 37},  {"BC", 29},  {"LC", 46},  {"LB", 16},  {"CT", 45},
        {"AC", 32},  {"25", 72},   {"CA", 103}, {"CP", 153}, {"CB", 33},  {"LC14", 41}};
    // Comparing the counts makes a layout added to the program without its width in this table
    // fail here, since the loop below visits just the codes listed above.
    EXPECT_EQ(vexa::CodigosRegistro().size(), anchos.size());
    for (const auto& [codigo, ancho] : anchos) {
        const auto& d = vexa::Diseno(codigo);
        EXPECT_EQ(d.Ancho, ancho) << codigo;
        // Holds the position where the next field must begin, counting from 1. A field at 1 with
        // width 2 moves it to 3, so a following field placed at 4 (a gap) or at 2 (an overlap)
        // fails the check.
        int siguiente = 1;
        std::set<std::string_view> nombres;
        for (const auto& c : d.Campos) {
            EXPECT_EQ(c.Posicion, siguiente) << codigo << " " << c.Nombre;
            EXPECT_TRUE(nombres.insert(c.Nombre).second) << codigo << ": a field named twice " << c.Nombre;
            siguiente = c.Posicion + c.Ancho;
        }
        // After the last field the next free position is one past the record: for IP, 26
        // characters wide, it must be 27.
        EXPECT_EQ(siguiente, ancho + 1) << codigo;
        EXPECT_EQ(vb::Len(vexa::FormarLinea(d, {})), ancho) << codigo << ": an empty record is all blanks";
        EXPECT_EQ(vexa::FormarLinea(d, {}), B(ancho)) << codigo;
    }
}

// Fixes what each form of field does with one value at one width, apart from any record, so that a
// failure in a record test can be told from a failure in a form.
TEST_F(Registros, FormasDeCampo) {
    struct Caso {
        Forma forma;
        int ancho;
        vb::Variant valor;
        std::string esperado;
    };
    // Forms Z and N part ways on empty text: Z gives zeros ("00" at width 2), N gives blanks. N
    // rounds a number, 3.456 * 100 = 345.6 becoming "00346", and zero-fills a text of digits, but
    // sets a text with letters to the left as "AB12    ". A number too long keeps its first
    // digits: 1234567 at width 6 is "123456". NB keeps its last place blank, so width 11 means ten
    // digits and a blank.
    const std::vector<Caso> casos{
        {Forma::T, 5, "ab", "ab   "},
        {Forma::T, 3, "abcdef", "abc"},
        {Forma::T, 4, vb::Variant(), "    "},
        {Forma::T, 6, "Peña", "Peña  "},
        {Forma::R, 5, "ab", "   ab"},
        {Forma::Z, 6, "12", "000012"},
        {Forma::Z, 2, "", "00"},
        {Forma::Z, 3, "12345", "123"},
        {Forma::N, 6, vb::Variant(1234567L), "123456"},
        {Forma::N, 5, vb::Variant(12.5 * 100), "01250"},
        {Forma::N, 5, vb::Variant(3.456 * 100), "00346"},
        {Forma::N, 3, "091", "091"},
        {Forma::N, 2, "4", "04"},
        {Forma::N, 8, "1234", "00001234"},
        {Forma::N, 8, "", B(8)},
        {Forma::N, 8, "AB12", "AB12    "},
        {Forma::N, 1, vb::Variant(12L), "1"},
        {Forma::NB, 11, vb::Variant(1234L), "0000001234 "},
        {Forma::NB, 11, vb::Variant(), B(11)},
        {Forma::D8, 8, vb::Variant(F(5, 3)), "05032023"},
        {Forma::H4, 4, vb::Variant(vb::TimeSerial(7, 5, 0)), "0705"},
        {Forma::B, 1, vb::Variant(true), "S"},
        {Forma::B, 1, vb::Variant(false), "N"},
        {Forma::Blanco, 4, "x", B(4)},
    };
    // The form's number and the value go into the message because the cases have no names of their
    // own; the number follows the order in which Forma declares its values.
    for (const auto& c : casos)
        EXPECT_EQ(vexa::FormarCampo(c.forma, c.ancho, c.valor), c.esperado)
            << "form " << static_cast<int>(c.forma) << " value " << vb::Texto(c.valor);
}

// Every record is checked as it is laid out, whatever writer hands its values: a stored text with a
// byte the file cannot write, or longer than its field (its column, where that holds more), gives no
// line but the record's refusal naming the field.
TEST_F(Registros, UnaLineaSoloSaleConLoQueElFicheroEscribe) {
    // One value given to one field of a record whose other fields stay unset. An empty motivo
    // means the line must be laid out and the field must hold sale, padded to its width; otherwise
    // motivo is the middle part of the refusal's text.
    struct Caso {
        const char* codigo;
        const char* campo;
        vb::Variant valor;
        std::string motivo;  // empty: laid out
        std::string sale = {};
    };
    // The limit may be the field's or the column's. The origin has a 3-character field but a
    // column of 10, so VILLAVERDE goes out as "VIL" and VILLAVERDES, with 11, is refused. Blanks
    // at the end do not count ("A   " fits in one place), nor does a spare zero in front of a
    // delivery number: "0000123" becomes "000123", while "1234567" is refused. The zero byte needs
    // an explicit length, because a plain literal would end before it.
    const std::vector<Caso> casos{
        {"BC", "turno", "A\r\n",
         "lleva en su campo turno un salto de línea, que el fichero no puede escribir"},
        {"BC", "turno", std::string("\0", 1),
         "lleva en su campo turno el carácter de control 0x00, que el fichero "
         "no puede escribir"},
        {"BC", "turno", "中",
         "lleva en su campo turno el carácter «中» (fuera del código de página Windows-1252), "
         "que el fichero no puede escribir"},
        {"BC", "turno", "AB", "lleva en su campo turno un texto de 2 caracteres y admite 1 como mucho"},
        {"BC", "turno", "A   ", "", "A"},
        {"BC", "tren", "12", "lleva en su campo tren un texto de 2 caracteres y admite 1 como mucho"},
        {"LC", "grado", "ABCDEFGHIJ",
         "lleva en su campo grado un texto de 10 caracteres y admite 7 como mucho"},
        {"LC", "grado", "ABCDEFG", "", "ABCDEFG"},
        {"5E", "entrega", "0000123", "", "000123"},
        {"5E", "entrega", "1234567",
         "lleva en su campo entrega un texto de 7 caracteres y admite 6 como mucho"},
        {"EC", "procedencia", "VILLAVERDE", "", "VIL"},
        {"EC", "procedencia", "VILLAVERDES",
         "lleva en su campo procedencia un texto de 11 caracteres y admite 10 "
         "como mucho"},
        {"EC", "jaula", std::string(31, 'J'),
         "lleva en su campo jaula un texto de 31 caracteres y admite 30 como "
         "mucho"},
        {"EC", "fecha", "1\t2", "lleva en su campo fecha un tabulador, que el fichero no puede escribir"},
    };
    for (const auto& c : casos) {
        // The value passes through TextoDeUnaLinea because some cases hold line breaks or control
        // characters, which would break up the trace message.
        SCOPED_TRACE(std::string(c.codigo) + " " + c.campo + " " + vb::TextoDeUnaLinea(vb::Texto(c.valor)));
        const auto& diseno = vexa::Diseno(c.codigo);
        // Both outcomes are checked in one place. If no exception comes, motivo must be empty, so
        // a value that should have been refused but was laid out fails at the first check; if one
        // comes, its reason must equal motivo, so a wrong refusal fails in the handler.
        try {
            const std::string linea = vexa::FormarLinea(diseno, {{c.campo, c.valor}});
            EXPECT_EQ(c.motivo, "");
            // The field is looked up by name in the layout to learn its position and width, so the
            // cases need not repeat them and still hold if a layout moves its fields.
            for (const auto& f : diseno.Campos)
                if (f.Nombre == c.campo) EXPECT_EQ(A(c.sale, f.Ancho), En(linea, f.Posicion, f.Ancho));
        } catch (const vexa::RegistroNoEscribible& e) {
            // The exception carries the reason and the field apart from the full sentence. The
            // sentence is built from the record's code and the reason, for example "el registro BC
            // lleva en su campo turno un texto de 2 caracteres y admite 1 como mucho."
            EXPECT_EQ(e.Motivo, c.motivo);
            EXPECT_EQ(e.Campo, c.campo);
            EXPECT_EQ(e.descripcion, "el registro " + std::string(c.codigo) + " " + c.motivo + ".");
        }
    }
}

// The 10-character NIF field depends on how the number begins. A Spanish number that begins with a
// letter stands to the left with a blank after it; one that begins with a digit stands to the
// right with a blank before it, as " 12345678Z". The foreign numbers here stand to the left and
// may fill all ten places, and a small letter is kept as stored.
TEST_F(Registros, CampoNifSegunElTercero) {
    struct Caso {
        std::string cif;
        bool extranjero;
        std::string esperado;
    };
    const std::vector<Caso> casos{{"X123456789", true, "X123456789"},
                                  {"Y12345678", true, "Y12345678 "},
                                  {"B12345678", false, "B12345678 "},
                                  {"b12345678", false, "b12345678 "},
                                  {"12345678Z", false, " 12345678Z"}};
    for (const auto& c : casos) {
        // CampoNifPaquete takes no argument and reads the party loaded in oTerceros, so each case
        // inserts its own party and loads it first.
        Cargar(*vexa::oTerceros, Tercero(c.cif, "X", "", "", c.extranjero));
        EXPECT_EQ(vexa::CampoNifPaquete(), c.esperado) << c.cif;
    }
}

// Two growers, a quality controller with Spanish letters, a transport company, no representative
// nor controller.
class RegistrosEntregas : public Registros {
protected:
    // The base SetUp must run first, since it opens the database and reads the configuration that
    // the inserts below need. The parties come before the delivery, and the delivery before its
    // growers' shares, because each row stores the Ids of the ones inserted earlier.
    void SetUp() override {
        Registros::SetUp();
        transporte = Tercero("B11111111", "TRANSPORTES PEÑA SL");
        calidad = Tercero("12345678Z", "GARCÍA", "LÓPEZ", "JOSÉ");
        const double cultivador = Tercero("87654321X", "RUIZ", "DÍAZ", "ANA");
        const double autorizado = Tercero("11111111H", "MORA", "SOL", "LUIS");
        // Several values are chosen to show a rule of the record: a gross weight of seven digits
        // for a field of six, an impurity of 3.456 that has to be rounded, a quality document of 0
        // that EC and 8C write differently, and two parties given as 0 that must leave blank
        // blocks.
        entrega = Insertar("Entregas", {{"Codigo_Centro_Recepcion", "00"},
                                        {"Numero_Entrega", "000123"},
                                        {"Tipo_Entrega", "A"},
                                        {"Entrega_Multiple", vb::Variant(false)},
                                        {"Boleta_Anulada", vb::Variant(true)},
                                        {"Peso_Bruto", vb::Variant(1234567L)},
                                        {"Tara_Vehiculo", vb::Variant(10000L)},
                                        {"Tara_Sacos", vb::Variant(0L)},
                                        {"Peso_Neto", vb::Variant(25000L)},
                                        {"Fecha_Recepcion", vb::Variant(F(14, 10))},
                                        {"Hora_Recepcion", vb::Variant(vb::TimeSerial(9, 30, 0))},
                                        {"Matricula_Vehiculo_Traccion", "1234ABC"},
                                        {"Tipo_Embalaje", "G"},
                                        {"Humedad", vb::Variant(12.5)},
                                        {"Impurezas", vb::Variant(3.456)},
                                        {"Sano_Cabal_Comercial", vb::Variant(true)},
                                        {"Plasticos", vb::Variant(true)},
                                        {"Numero_Documento_Calidad", vb::Variant(0L)},
                                        {"Id_Tercero_Transportista", vb::Variant(transporte)},
                                        {"Id_Tercero_Cont_Calidad", vb::Variant(calidad)},
                                        {"Id_Tercero_Personal_Desmotadora", vb::Variant(0.0)},
                                        {"Id_Tercero_Controlador", vb::Variant(0.0)},
                                        {"Grado", "M"},
                                        {"Identificador_Jaula", "J1"},
                                        // Blanks past the column's 250 characters lose nothing; an
                                        // origin its column holds keeps its first 3 in the field.
                                        {"Observaciones_Transporte", std::string(250, 'x') + B(10)},
                                        {"Procedencia", "ABCDE"}});
        // First share: an application number, nobody authorised, one contract made of digits and
        // an empty second one. Its contract of digits and its missing contract are the two places
        // where EP and 8Q differ. SOL01 is also the key by which a later test finds this row to
        // change its contracts.
        Insertar("Cultivadores_Entrega", {{"Id_Entrega", vb::Variant(entrega)},
                                          {"Id_Tercero_Cultivador", vb::Variant(cultivador)},
                                          {"Id_Tercero_Autorizado", vb::Variant(0.0)},
                                          {"Numero_Solicitud_Pago_Unico", "SOL01"},
                                          {"Comunidad_Autonoma", "01"},
                                          {"Peso_Neto", vb::Variant(15000L)},
                                          {"NumeroContrato1", "1234"},
                                          {"KilosContrato1", vb::Variant(15000.0)},
                                          {"NumeroContrato2", ""},
                                          {"KilosContrato2", vb::Variant(0.0)}});
        // Second share, of the same grower: an authorised party, a contract with letters and a
        // second contract that fills its eight places. The application number is left out and so
        // stays Null; a later test finds this row by that.
        Insertar("Cultivadores_Entrega", {{"Id_Entrega", vb::Variant(entrega)},
                                          {"Id_Tercero_Cultivador", vb::Variant(cultivador)},
                                          {"Id_Tercero_Autorizado", vb::Variant(autorizado)},
                                          {"Comunidad_Autonoma", "01"},
                                          {"Peso_Neto", vb::Variant(10000L)},
                                          {"NumeroContrato1", "AB12"},
                                          {"KilosContrato1", vb::Variant(4000.0)},
                                          {"NumeroContrato2", "12345678"},
                                          {"KilosContrato2", vb::Variant(6000.0)}});
    }
    // Writes the delivery with its shares as 8C and 8Q when diario is true, or as EC and EP when
    // it is false. The row is loaded again on every call, so a change made by SQL since the last
    // one is seen. The writer moves numero on by reference.
    std::vector<std::string> Escribir8C(bool diario, std::int32_t& numero) {
        Cargar(*vexa::oEntregas, entrega);
        return Escribir(
            [&] { diario ? vexa::EscribirRegistro8C(numero) : vexa::EscribirRegistroEC(numero); });
    }
    // Ids kept from SetUp so that a test can change exactly the quality controller's row or the
    // delivery's row before writing.
    double transporte = 0, calidad = 0, entrega = 0;
};

// The block expected for the quality controller: 40 + 40 + 20 characters of names and 10 of NIF,
// 110 in all. The number begins with a digit, so its blank comes first.
const std::string BloqueCalidad = A("GARCÍA", 40) + A("LÓPEZ", 40) + A("JOSÉ", 20) + " 12345678Z";

// Follows one EC line field by field and then compares its two EP lines whole. The positions are
// those of the layout, counted from 1.
TEST_F(RegistrosEntregas, RegistroECConSusCultivadoresEP) {
    std::int32_t numero = 7;
    const auto l = Escribir8C(false, numero);
    // The counter moves by one for the delivery and not for its shares: the EP lines repeat the
    // delivery's 00007 and add their own three digits, 001 and 002.
    EXPECT_EQ(numero, 8);
    ASSERT_EQ(l.size(), 3u);
    const std::string& ec = l[0];
    EXPECT_EQ(vb::Len(ec), 874);
    EXPECT_EQ(En(ec, 1, 7), "EC00007");
    // A company has its name in the first surname alone, so the three name fields (40 + 40 + 20)
    // read as one text padded to 100, followed by its NIF of 10.
    EXPECT_EQ(En(ec, 8, 110), A("TRANSPORTES PEÑA SL", 100) + "B11111111 ");
    EXPECT_EQ(En(ec, 118, 220), B(220)) << "no representative, no controller";
    // Reads on as centre 00, delivery 000123, type A and not multiple; later come the cancelled
    // mark S, the weights 123456, 010000, 000000 and 025000, the date 14102023, the time 0930 and
    // the plate in nine places. Further on, humidity 12.5 is written as 01250 and impurities 3.456
    // as 00346, both in hundredths.
    EXPECT_EQ(En(ec, 338, 91),
              "00000123AN00S1234560100000000000250001410202309301234ABC  " + B(9) + "G0125000346SS" + B(11))
        << "centre to quality document (blank in EC when 0); gross weight keeps its first six digits";
    EXPECT_EQ(En(ec, 429, 110), BloqueCalidad);
    EXPECT_EQ(En(ec, 539, 50), A("M", 50));
    EXPECT_EQ(En(ec, 589, 30), A("J1", 30));
    // The stored text has 260 characters, but its last 10 are blanks: they are cut before the
    // length is judged, so the record is laid out and the field is full.
    EXPECT_EQ(En(ec, 619, 250), std::string(250, 'x'));
    // The number of shares, 002, closes what EC and 8C have in common; the three places after it
    // hold the start of the origin ABCDE and exist in EC alone.
    EXPECT_EQ(En(ec, 869, 6), "002ABC");

    const std::string cultivador = A("RUIZ", 40) + A("DÍAZ", 40) + A("ANA", 20) + " 87654321X";
    // The contract 1234 stays as text set to the left in EP, and the missing second contract is
    // written as zeros with zero kilos. The 110 blanks between the region and the net weight are
    // the authorised party that this share lacks.
    EXPECT_EQ(l[1], "EP00007001" + cultivador + A("SOL01", 11) + "01" + B(110) + "015000" + "1234    " +
                        "015000" + "00000000" + "000000");
    // With no application number its eleven places stay blank, and the region 01 still falls at
    // 132. The kilos of the two contracts, 004000 and 006000, add up to the share's 010000.
    EXPECT_EQ(l[2], "EP00007002" + cultivador + B(11) + "01" + A("MORA", 40) + A("SOL", 40) + A("LUIS", 20) +
                        " 11111111H" + "010000" + "AB12    " + "004000" + "12345678" + "006000");
    // One byte per character: "Ñ" of the company name is byte 209 at position 22.
    const auto bytes = LineasBytes(carpetaPaquetes / "X0100001.E01");
    // The size in bytes equals the width in characters although the line has letters such as Ñ, Í
    // and É; in UTF-8 each of them would take two bytes and the line would be longer than 874.
    EXPECT_EQ(bytes[0].size(), 874u);
    // The name begins at position 8 and Ñ is its 15th letter, hence 8 + 14 = 22, less 1 for an
    // index that counts from 0. The cast is needed because a plain char may be signed and would
    // then compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0][8 + 14 - 1]), 0xD1);
}

// Covers just the places where the daily records differ from the package ones for the same
// delivery: the width, the quality document, the origin and the contract numbers.
TEST_F(RegistrosEntregas, Registro8CYSusCultivadores8QDifierenDelPaquete) {
    std::int32_t numero = 1;
    const auto l = Escribir8C(true, numero);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(vb::Len(l[0]), 871);
    EXPECT_EQ(En(l[0], 1, 7), "8C00001");
    // A quality document of 0 is written here as ten zeros and a blank, where EC leaves all eleven
    // places blank.
    EXPECT_EQ(En(l[0], 418, 11), "0000000000 ");
    EXPECT_EQ(En(l[0], 869, 3), "002");
    EXPECT_EQ(En(l[1], 1, 10), "8Q00001001");
    // In 8Q a contract made of digits is filled with zeros on the left, 1234 becoming 00001234,
    // and a missing second contract is blank; EP writes "1234    " and zeros. A contract with
    // letters, such as AB12 in the next line, is set to the left in both.
    EXPECT_EQ(En(l[1], 250, 28), "00001234015000" + B(8) + "000000");
    EXPECT_EQ(En(l[2], 250, 28),
              "AB12    004000"
              "12345678006000");
}

TEST_F(RegistrosEntregas, SinContratoSeEscribeIgualSeaCualSeaLaFormaGuardada) {
    // Every form an older row may hold for "no contract", in either contract of the share: the bytes
    // depend only on the record. First contract: zeros in both; second: zeros in EP, blanks in 8Q.
    const std::vector<std::pair<const char*, vb::Variant>> formas{
        {"Null", vb::Variant(vb::Null)},
        {"texto vacío", vb::Variant("")},
        {"ocho blancos", vb::Variant(std::string(8, ' '))},
        {"ceros", vb::Variant("00000000")},
    };
    // The two loops pair every stored form of the first contract with every one of the second, and
    // each pair is written in both records: 4 x 4 x 2 = 32 writings.
    for (const auto& [nombre1, forma1] : formas) {
        for (const auto& [nombre2, forma2] : formas) {
            const std::string caso = std::string("primero ") + nombre1 + ", segundo " + nombre2;
            // Changes the first share alone. The second keeps its contracts, and the test looks
            // just at l[1].
            vexa::ConexionBD->Execute(
                "UPDATE Cultivadores_Entrega SET NumeroContrato1=?, NumeroContrato2=? WHERE "
                "Numero_Solicitud_Pago_Unico='SOL01'",
                {forma1, forma2});
            for (const bool diario : {false, true}) {
                std::int32_t numero = 1;
                const auto l = Escribir8C(diario, numero);
                ASSERT_EQ(l.size(), 3u) << caso;
                // From 250 come the first contract (8), its kilos (6), the second contract (8) and
                // its kilos (6), 28 places in all. The kilos stay at 015000 even where the first
                // contract has no number.
                EXPECT_EQ(En(l[1], 250, 28),
                          "00000000015000" + (diario ? B(8) : std::string("00000000")) + "000000")
                    << caso << (diario ? " (8Q)" : " (EP)");
                // The same file name is used by the next writing, so the file is removed to let
                // that one start from nothing.
                std::filesystem::remove(carpetaPaquetes / "X0100001.E01");
            }
        }
    }
}

TEST_F(RegistrosEntregas, SinSolicitudSeEscribeEnBlancoSeaCualSeaLaFormaGuardada) {
    // Every form a row may hold for "no application" (the growers replacement stored "0"): eleven blanks
    // at 121 in both records; a number is written as it is.
    const std::vector<std::pair<const char*, vb::Variant>> formas{{"Null", vb::Variant(vb::Null)},
                                                                  {"texto vacío", vb::Variant("")},
                                                                  {"blancos", vb::Variant("   ")},
                                                                  {"cero", vb::Variant("0")},
                                                                  {"número", vb::Variant("01410000123")}};
    // The Id is read before the loop because the row can be found by its Null number just until
    // the loop stores another form in it; from then on the updates go by Id.
    const double id =
        vb::CDbl(Valor("SELECT Id FROM Cultivadores_Entrega WHERE Numero_Solicitud_Pago_Unico IS NULL"));
    for (const auto& [nombre, forma] : formas) {
        vexa::ConexionBD->Execute(
            "UPDATE Cultivadores_Entrega SET Numero_Solicitud_Pago_Unico = ? WHERE Id = ?",
            {forma, vb::Variant(id)});
        // The name is a plain character pointer, so it is turned into a string first; comparing
        // the pointers would compare addresses and not the text.
        const std::string esperado = std::string(nombre) == "número" ? "01410000123" : B(11);
        for (const bool diario : {false, true}) {
            std::int32_t numero = 1;
            const auto l = Escribir8C(diario, numero);
            ASSERT_EQ(l.size(), 3u) << nombre;
            // Thirteen places are read and not eleven, so that the region 01 after the number is
            // checked too: a number written too short or too long would push it out of place.
            EXPECT_EQ(En(l[2], 121, 13), esperado + "01") << nombre << (diario ? " (8Q)" : " (EP)");
            std::filesystem::remove(carpetaPaquetes / "X0100001.E01");
        }
    }
}

TEST_F(RegistrosEntregas, SinTransportistaNiControladorDeCalidadLosBloquesQuedanEnBlanco) {
    // One party is set to 0 and the other to Null, the two ways a row can say that there is none;
    // both must leave a blank block. The document number is no longer 0, so EC has to write it.
    vexa::ConexionBD->Execute(
        "UPDATE Entregas SET Id_Tercero_Transportista=0, Id_Tercero_Cont_Calidad=NULL, "
        "Numero_Documento_Calidad=1234");
    std::int32_t numero = 1;
    const auto l = Escribir8C(false, numero);
    EXPECT_EQ(En(l[0], 8, 110), B(110));
    // The document's eleven places and the controller's block of 110 are read together: 1234
    // becomes ten digits and a blank, and the block after it does not move.
    EXPECT_EQ(En(l[0], 418, 121), "0000001234 " + B(110));
}

// A text its column holds goes out as the record always laid it, byte for byte: whole when it fits its
// field exactly, its first characters where the column holds more than the field (a party's names and
// CIF/NIF, a plate, the origin), the blanks at its end cut.
TEST_F(RegistrosEntregas, LoQueCabeEnSuColumnaSaleComoSiempre) {
    // This name has 51 characters, so its field of 40 ends at the blank after DEL. It has Í and Ñ
    // within those 40, so a cut made by bytes would give a different text.
    const std::string razon = "COOPERATIVA AGRÍCOLA NUESTRA SEÑORA DEL ROSARIO SCA";
    // Names longer than their fields but accepted by their columns. The party is also marked as
    // foreign, with -1 as the stored value of true, and its number of ten characters fills the NIF
    // field with no blank.
    vexa::ConexionBD->Execute(
        "UPDATE Terceros SET Primer_Apellido_Razon_Social=?, Segundo_Apellido=?, Nombre=?, Cif_Nif=?, "
        "Extranjero=-1 WHERE Id=?",
        {vb::Variant(razon), vb::Variant(std::string(40, 'S')), vb::Variant(std::string(20, 'N') + "ÑÑÑ"),
         vb::Variant(std::string("X123456789")), vb::Variant(calidad)});
    // The cage fills its 30 places exactly and the grade fits in its 50; the plate has 15
    // characters for a field of 9, and the origin has the full 10 of its column for a field of 3.
    vexa::ConexionBD->Execute(
        "UPDATE Entregas SET Identificador_Jaula=?, Matricula_Vehiculo_Traccion=?, Grado=?, Procedencia=? "
        "WHERE Id=?",
        {vb::Variant(std::string(30, 'J')), vb::Variant(std::string("1234ABCDEFGHIJK")),
         vb::Variant(std::string("GRADO 1234")), vb::Variant(std::string("VILLAVERDE")),
         vb::Variant(entrega)});
    for (const bool diario : {false, true}) {
        std::int32_t numero = 1;
        const auto l = Escribir8C(diario, numero);
        const std::string& ec = l[0];
        // The three places of difference are the origin, which is why it is checked below for the
        // package record alone; in 8C position 872 is past the end of the line.
        EXPECT_EQ(vb::Len(ec), diario ? 871 : 874);
        EXPECT_EQ(En(ec, 429, 110),
                  vb::Left(razon, 40) + std::string(40, 'S') + std::string(20, 'N') + "X123456789");
        EXPECT_EQ(En(ec, 387, 9), "1234ABCDE");
        EXPECT_EQ(En(ec, 539, 10), "GRADO 1234");
        EXPECT_EQ(En(ec, 589, 30), std::string(30, 'J'));
        EXPECT_EQ(En(ec, 619, 250), std::string(250, 'x'));
        if (!diario) EXPECT_EQ(En(ec, 872, 3), "VIL");
        std::filesystem::remove(carpetaPaquetes / "X0100001.E01");
    }
}

// Two parties in one file, to set a full location against a missing one. The second has its
// province and municipality codes but no postcode, and that alone empties every field of its
// address.
TEST_F(Registros, RegistroSCConProvinciaYMunicipio) {
    const double id = Insertar("Terceros", {{"Cif_Nif", "X1234567"},
                                            {"Primer_Apellido_Razon_Social", "MÜLLER"},
                                            {"Direccion", "CALLE ÑANDÚ 1"},
                                            {"Codigo_Postal", "41001"},
                                            {"Codigo_Provincia", "41"},
                                            {"Codigo_Ine_Municipio", "091"},
                                            {"Es_Cultivador", vb::Variant(true)},
                                            {"Extranjero", vb::Variant(true)}});
    const double sinPostal = Insertar("Terceros", {{"Cif_Nif", "B12345678"},
                                                   {"Primer_Apellido_Razon_Social", "AGRO SA"},
                                                   {"Codigo_Provincia", "41"},
                                                   {"Codigo_Ine_Municipio", "091"},
                                                   {"Numero_Solicitud_Pago_Unico", "12345678901"}});
    std::int32_t numero = 1;
    // Both records share one counter, so the second is numbered 00002. Each party is loaded just
    // before its own writing, since the writer takes whatever oTerceros holds at that moment.
    const auto l = Escribir([&] {
        Cargar(*vexa::oTerceros, id);
        vexa::EscribirRegistroSC(numero);
        Cargar(*vexa::oTerceros, sinPostal);
        vexa::EscribirRegistroSC(numero);
    });
    ASSERT_EQ(l.size(), 2u);
    // The row holds just the codes 41 and 091; the two names SEVILLA are added by the writer. The
    // marks NNSNS are mill staff, controller, grower, carrier and foreigner, so here the party is
    // a grower and foreign. No application number was given, hence the eleven blanks after them.
    EXPECT_EQ(l[0], "SC00001" + A("MÜLLER", 100) + "X1234567  " + A("CALLE ÑANDÚ 1", 75) + "41001" + "41" +
                        A("SEVILLA", 50) + "091" + A("SEVILLA", 50) + "NNSNS" + B(11) + B(10));
    // The 110 blanks after the address stand for postcode 5, province 2 and its name 50,
    // municipality 3 and its name 50. The application number keeps its place after the five marks.
    EXPECT_EQ(l[1],
              "SC00002" + A("AGRO SA", 100) + "B12345678 " + B(75) + B(110) + "NNNNN" + "12345678901" + B(10))
        << "no postcode: the whole location stays blank";
}

// A register sheet gives one 5C line and then one 5E line for each delivery that points to it.
TEST_F(Registros, RelacionDeEntradas5CCon5EEnOrdenDeNumero) {
    const double firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
    const double hoja = Insertar("Relacion_De_Entradas", {{"Codigo_Centro_Recepcion", "00"},
                                                          {"Numero_Relacion", "0012"},
                                                          {"Fecha_Relacion", vb::Variant(F(14, 10))},
                                                          {"Id_Tercero_Desmotadora", vb::Variant(firmante)},
                                                          {"Id_Tercero_Controlador", vb::Variant(0.0)},
                                                          {"Numero_Entregas", vb::Variant(3L)},
                                                          {"Peso_Total", vb::Variant(75000L)}});
    // Inserted out of order on purpose: the lines must come out as 3, 7 and 12, so they follow the
    // delivery number and not the order in which the rows were stored.
    for (const char* n : {"000012", "000003", "000007"})
        Insertar("Entregas", {{"Codigo_Centro_Recepcion", "00"},
                              {"Numero_Entrega", n},
                              {"Id_Relacion_Entrada", vb::Variant(hoja)}});
    std::int32_t numero = 4;
    const auto l = Escribir([&] {
        Cargar(*vexa::oRelacionDeEntradas, hoja);
        EXPECT_TRUE(vexa::EscribirRegistro5C(numero));
    });
    EXPECT_EQ(numero, 5);
    ASSERT_EQ(l.size(), 4u);
    // Number 00004, centre 00 and sheet 0012, then the date. The first party block is blank
    // because the sheet has no controller; the signer's follows, and then 3 deliveries and 75000
    // kilos, zero-filled to 5 and 8 places.
    EXPECT_EQ(l[0],
              "5C00004000012"
              "14102023" +
                  B(110) + A("PÉREZ", 40) + A("GIL", 40) + A("EVA", 20) + " 12345678Z" +
                  "00003"
                  "00075000");
    // Reads as 5E, the sheet's number 00004, the order 001 within the sheet, centre 00 and
    // delivery 000003. The order restarts with the sheet and is apart from the record counter,
    // which moved by just one.
    EXPECT_EQ(l[1], "5E0000400100000003");
    EXPECT_EQ(l[2], "5E0000400200000007");
    EXPECT_EQ(l[3], "5E0000400300000012");
}

// A sheet with no deliveries still leaves its 5C line in the file. What tells the caller is the
// false result, together with a message naming the sheet at the end of the list of incorrect
// records.
TEST_F(Registros, HojaSinEntregasSeEscribeYFalla) {
    const double firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
    const double hoja = Insertar("Relacion_De_Entradas", {{"Numero_Relacion", "0013"},
                                                          {"Fecha_Relacion", vb::Variant(F(14, 10))},
                                                          {"Id_Tercero_Desmotadora", vb::Variant(firmante)}});
    std::int32_t numero = 1;
    const auto l = Escribir([&] {
        Cargar(*vexa::oRelacionDeEntradas, hoja);
        EXPECT_FALSE(vexa::EscribirRegistro5C(numero));
    });
    EXPECT_EQ(l.size(), 1u);
    EXPECT_EQ(vexa::EstadoProcesoActual().Incorrectas.back(),
              "La Relación de Entradas 0013 no tiene su/s correspondiente/s registros de entrega/s");
}

// A page of the raw cotton book with three entries, one for each kind of reference: an entry that
// points to a register sheet, an exit that points to a bale sheet, and an adjustment that points
// to nothing.
TEST_F(Registros, LibroDeAlgodonJCConJFYReferencias) {
    const double firmante = Tercero("B12345678", "DESMOTADORA SA");
    const double libro =
        Insertar("Libro_Contabilidad_Algodon", {{"Numero_Hoja", "0003"},
                                                {"Fecha", vb::Variant(F(1, 10))},
                                                {"Existencias", vb::Variant(-1234L)},
                                                {"Id_Personal_Desmotadora", vb::Variant(firmante)}});
    const double relacion = Insertar("Relacion_De_Entradas", {{"Numero_Relacion", "0012"}});
    const double hojaBalas =
        Insertar("Hojas_Libro_Balas", {{"Tren_Desmotado", "1"}, {"Numero_Hoja", "0034"}});
    // For an entry (E), Id_Relacion_Entrada is the Id of a register sheet. The concept has 80
    // characters, which its column accepts, and the field of 75 keeps the first ones.
    Insertar("Contabilidad_Algodon", {{"Id_Libro_Contabilidad", vb::Variant(libro)},
                                      {"Fecha_Asiento", vb::Variant(F(1, 10))},
                                      {"Entrada_Salida", "E"},
                                      {"Concepto", std::string(80, 'c')},
                                      {"Cantidad", vb::Variant(25000L)},
                                      {"Id_Relacion_Entrada", vb::Variant(relacion)}});
    // For an exit (S) the same column holds the Id of a bale book sheet instead, so the mark
    // decides in which table the reference is looked up.
    Insertar("Contabilidad_Algodon", {{"Id_Libro_Contabilidad", vb::Variant(libro)},
                                      {"Fecha_Asiento", vb::Variant(F(2, 10))},
                                      {"Entrada_Salida", "S"},
                                      {"Concepto", "SALIDA"},
                                      {"Cantidad", vb::Variant(-500L)},
                                      {"Id_Relacion_Entrada", vb::Variant(hojaBalas)}});
    // No mark is given, so the column stays Null and the record writes "0" in its place; a
    // reference of 0 leaves the eight places at the end blank.
    Insertar("Contabilidad_Algodon", {{"Id_Libro_Contabilidad", vb::Variant(libro)},
                                      {"Fecha_Asiento", vb::Variant(F(3, 10))},
                                      {"Concepto", "AJUSTE"},
                                      {"Cantidad", vb::Variant(1L)},
                                      {"Id_Relacion_Entrada", vb::Variant(0.0)}});
    std::int32_t numero = 2;
    const auto l = Escribir([&] {
        Cargar(*vexa::oLibroContabilidadAlgodon, libro);
        EXPECT_TRUE(vexa::EscribirRegistroJC(numero));
    });
    ASSERT_EQ(l.size(), 4u);
    // The stock is a sign, ten digits and a blank, so -1234 gives "-0000001234 ". The last four
    // places are the number of entries that follow, here 0003.
    EXPECT_EQ(l[0],
              "JC000020003"
              "01102023"
              "-0000001234 " +
                  A("DESMOTADORA SA", 100) + "B12345678 " + "0003");
    // The quantity has its sign in front of eleven digits, and the plus is written too. The
    // reference ends in the number of the sheet it points to, 0012; the next line ends in 0034,
    // the number of the bale sheet.
    EXPECT_EQ(l[1],
              "JF000020001"
              "01102023"
              "E" +
                  std::string(75, 'c') +
                  "+00000025000"
                  "01000012");
    EXPECT_EQ(l[2],
              "JF000020002"
              "02102023"
              "S" +
                  A("SALIDA", 75) +
                  "-00000000500"
                  "01010034");
    EXPECT_EQ(l[3],
              "JF000020003"
              "03102023"
              "0" +
                  A("AJUSTE", 75) + "+00000000001" + B(8));
}

// A page of the bale book with its two bales, stored in the order 12, 3 and expected by bale
// number.
TEST_F(Registros, LibroDeBalas9CCon9BOrdenadas) {
    const double firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
    const double hoja =
        Insertar("Hojas_Libro_Balas", {{"Tren_Desmotado", "2"},
                                       {"Numero_Hoja", "0005"},
                                       {"Fecha_Creacion", vb::Variant(F(7, 10))},
                                       {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)},
                                       {"Numero_Balas_Hoja", vb::Variant(2L)},
                                       {"Peso_Hoja", vb::Variant(430L)}});
    Insertar("Balas", {{"Tren_Desmotado", "2"},
                       {"Numero_Bala", "00012"},
                       {"Peso_Neto", vb::Variant(215L)},
                       {"Humedad", vb::Variant(8.3)},
                       {"Turno_Desmotacion", "A"},
                       {"Fecha_Creacion", vb::Variant(F(7, 10))},
                       {"Id_Hoja_Libro_Balas", vb::Variant(hoja)}});
    // Has no shift and a humidity of 0, to show how the book's line writes both: the shift is a
    // blank, but the humidity is "000".
    Insertar("Balas", {{"Tren_Desmotado", "2"},
                       {"Numero_Bala", "00003"},
                       {"Peso_Neto", vb::Variant(215L)},
                       {"Humedad", vb::Variant(0.0)},
                       {"Fecha_Creacion", vb::Variant(F(7, 10))},
                       {"Id_Hoja_Libro_Balas", vb::Variant(hoja)}});
    std::int32_t numero = 1;
    const auto l = Escribir([&] {
        Cargar(*vexa::oHojasLibroBalas, hoja);
        EXPECT_TRUE(vexa::EscribirRegistro9C(numero));
    });
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0],
              "9C0000120005"
              "07102023" +
                  A("PÉREZ", 40) + A("GIL", 40) + A("EVA", 20) + " 12345678Z" +
                  "00002"
                  "00000430");
    // Stand 2, bale 00003, weight 215, humidity 000, a blank shift and the date. A BC record
    // leaves a humidity of 0 blank instead, so the two records need separate treatment.
    EXPECT_EQ(l[1],
              "9B00001001"
              "200003"
              "215000 07102023");
    // Humidity is written in tenths, so 8.3 becomes 083.
    EXPECT_EQ(l[2],
              "9B00001002"
              "200012"
              "215083A07102023");
}

// A page of the products book has three levels: the KC page, its KF entries and the KB bales of
// each entry. The bales of an entry must come right after it and before the next entry.
TEST_F(Registros, LibroDeProductosKCConKFYKB) {
    const double firmante = Tercero("B12345678", "DESMOTADORA SA");
    const double cliente = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
    const double libro =
        Insertar("Libro_Productos_Desmotacion", {{"Numero_Hoja", "0009"},
                                                 {"Fecha", vb::Variant(F(2, 10))},
                                                 {"Tipo_Producto", "F"},
                                                 {"Existencias", vb::Variant(1500L)},
                                                 {"Existencias_Balas", vb::Variant(-3L)},
                                                 {"Id_Personal_Desmotadora", vb::Variant(firmante)}});
    // The delivery note is stored with blanks in front, which the record drops: "   AB123" is
    // written as "AB123" padded to 15. The quantities are negative and positive to show the sign
    // in both cases.
    const double entrada = Insertar("Productos_Desmotacion", {{"Id_Libro_Productos", vb::Variant(libro)},
                                                              {"Fecha_Asiento", vb::Variant(F(2, 10))},
                                                              {"Numero_Albaran", "   AB123"},
                                                              {"Entrada_Salida", "N"},
                                                              {"Concepto", "VENTA"},
                                                              {"Produccion", "P"},
                                                              {"Cantidad", vb::Variant(-2500L)},
                                                              {"Cantidad_Origen", vb::Variant(2500L)},
                                                              {"Numero_Balas", vb::Variant(-2L)},
                                                              {"Id_Tercero", vb::Variant(cliente)}});
    // An entry with as little as possible: no concept, production, original quantity, number of
    // bales or party, and an empty mark. It shows what each of those fields holds when nothing is
    // stored.
    Insertar("Productos_Desmotacion", {{"Id_Libro_Productos", vb::Variant(libro)},
                                       {"Fecha_Asiento", vb::Variant(F(3, 10))},
                                       {"Numero_Albaran", "X"},
                                       {"Entrada_Salida", ""},
                                       {"Cantidad", vb::Variant(10L)},
                                       {"Id_Tercero", vb::Variant(0.0)}});
    // The bale number has seven digits for a field of eight, so it gains a zero in front: 1200012
    // becomes 01200012. The weight of -215.4 is rounded to 215 and keeps its sign.
    Insertar("Contabilidad_Balas", {{"Id_Productos", vb::Variant(entrada)},
                                    {"Numero_Bala", "1200012"},
                                    {"Tipo", "F"},
                                    {"Origen", "P"},
                                    {"Peso", vb::Variant(-215.4)}});
    Insertar("Contabilidad_Balas", {{"Id_Productos", vb::Variant(entrada)},
                                    {"Numero_Bala", "12000013"},
                                    {"Tipo", "F"},
                                    {"Origen", "P"},
                                    {"Peso", vb::Variant(0.0)}});
    std::int32_t numero = 7;
    const auto l = Escribir([&] {
        Cargar(*vexa::oLibroProductosDesmotacion, libro);
        EXPECT_TRUE(vexa::EscribirRegistroKC(numero));
    });
    ASSERT_EQ(l.size(), 5u);
    // The signs belong to the two stocks, 1500 kilos and -3 bales. The closing 0002 counts the KF
    // entries of the page and not the KB lines.
    EXPECT_EQ(l[0],
              "KC000070009"
              "02102023"
              "F+00000001500-00000000003" +
                  A("DESMOTADORA SA", 100) + "B12345678 " + "0002");
    // Two different counts of bales stand at the end: -00000000002 is the number stored in the
    // entry, and 0002 is the number of KB lines that follow it.
    EXPECT_EQ(l[1],
              "KF000070001"
              "02102023" +
                  A("AB123", 15) + "N" + A("VENTA", 80) + "P" + "-00000002500" + "+00000002500" +
                  A("PÉREZ", 40) + A("GIL", 40) + A("EVA", 20) + " 12345678Z" + "-00000000002" + "0002");
    // After the page number 00007 come the entry, 0001, and the bale's order within it, 0001; then
    // the bale number, its type and origin, and the signed weight.
    EXPECT_EQ(l[2],
              "KB0000700010001"
              "01200012"
              "FP-00000000215");
    EXPECT_EQ(l[3],
              "KB0000700010002"
              "12000013"
              "FP+00000000000");
    // Missing quantities are written as a signed zero, never as blanks, while a missing concept,
    // production or party is blank. An empty mark gives "0", as in the cotton book, and the
    // closing 0000 says that no KB line follows.
    EXPECT_EQ(l[4],
              "KF000070002"
              "03102023" +
                  A("X", 15) + "0" + B(80) + " " + "+00000000010" + "+00000000000" + B(110) + "+00000000000" +
                  "0000");
}

// Writes four kinds of work in one file with one counter: two bales, a lot with its bale and a
// contract with its addenda.
TEST_F(Registros, BalasLotesYContratos) {
    const double firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
    // The lot is of stand 1 and its bale of stand 9, so the expected LB line shows which of the
    // two stands is written.
    const double lote = Insertar("Lotes", {{"Tren_Desmotado", "1"},
                                           {"Numero_Lote", "7"},
                                           {"Tipo_Bala", "0"},
                                           {"Fecha_Creacion", vb::Variant(F(9, 10))},
                                           {"Grado", "SM"},
                                           {"Sistema_Desmotado", "0"},
                                           {"Peso", vb::Variant(430L)},
                                           {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)}});
    const double bala = Insertar("Balas", {{"Tren_Desmotado", "9"},
                                           {"Numero_Bala", "45"},
                                           {"Tipo_Bala", "1"},
                                           {"Peso_Neto", vb::Variant(212L)},
                                           {"Humedad", vb::Variant(12.4)},
                                           {"Turno_Desmotacion", "B"},
                                           {"Fecha_Creacion", vb::Variant(F(9, 10))},
                                           {"Id_Lote", vb::Variant(lote)}});
    const double seca = Insertar("Balas", {{"Tren_Desmotado", "9"},
                                           {"Numero_Bala", "46"},
                                           {"Tipo_Bala", "1"},
                                           {"Peso_Neto", vb::Variant(200L)},
                                           {"Humedad", vb::Variant(0.0)},
                                           {"Fecha_Creacion", vb::Variant(F(9, 10))}});
    const double contrato = Insertar("ContratosTerceros", {{"CifNif", "12345678Z"},
                                                           {"Contrato", "00001234"},
                                                           {"Fecha_Contrato", vb::Variant(F(1, 9))},
                                                           {"KilosContratados", vb::Variant(10000.6)}});
    // Twelve addenda carry their number past nine, so the places for two digits are put to use.
    for (int i = 1; i <= 12; ++i)
        Insertar("AdendasContratos", {{"Id_Contrato", vb::Variant(contrato)},
                                      {"Numero_Adenda", vb::Variant(static_cast<std::int32_t>(i))},
                                      {"Fecha_Adenda", vb::Variant(F(2, 9))},
                                      {"Kilos_Adenda", vb::Variant(99.5)}});
    std::int32_t numero = 1;
    const auto l = Escribir([&] {
        Cargar(*vexa::oBalas, bala);
        EXPECT_TRUE(vexa::EscribirRegistroBC(numero));
        Cargar(*vexa::oBalas, seca);
        EXPECT_TRUE(vexa::EscribirRegistroBC(numero));
        Cargar(*vexa::oLotes, lote);
        EXPECT_TRUE(vexa::EscribirRegistroLC(numero));
        Cargar(*vexa::oContratosTerceros, contrato);
        EXPECT_TRUE(vexa::EscribirRegistroCT(numero));
    });
    // Just the main records move the counter: BC, BC, LC and CT take 1 to 4 and leave it at 5. The
    // LB and AC lines repeat the number of the lot or contract they belong to.
    EXPECT_EQ(numero, 5);
    // Two bales, the lot with its LB line, the contract and its twelve addenda make 17 lines, so
    // the last addendum is l[16].
    ASSERT_EQ(l.size(), 2u + 2u + 1u + 12u);
    // Stand 9, bale 45 filled to 00045, type 1, weight 212, humidity 12.4 in tenths as 124, shift
    // B and the date.
    EXPECT_EQ(l[0],
              "BC00001"
              "9000451212124B09102023");
    EXPECT_EQ(l[1],
              "BC00002"
              "9000461200    09102023")
        << "no humidity: blanks; empty shift: a blank";
    // Stand 1, lot 7 filled to 007, type 0 and the date; then the grade in seven places, and R for
    // the ginning system stored as "0". The signer's number stands to the left here, unlike in the
    // party blocks, where one that begins with a digit has its blank in front. The line closes
    // with the number of bales and the weight.
    EXPECT_EQ(l[2],
              "LC00003"
              "1007009102023"
              "SM     R"
              "12345678Z "
              "001"
              "00430");
    // Lot record 00003, order 001, and then the bale's own stand 9 with its number 00045, not the
    // stand of the lot.
    EXPECT_EQ(l[3], "LB00003001900045");
    // The kilos are rounded to whole ones, 10000.6 giving 00000010001.
    EXPECT_EQ(l[4],
              "CT00004"
              "12345678Z00001234"
              "01092023"
              "00000010001"
              "1"
              "1");
    // Contract record 00004, order 0001, addendum 01, its date and 99.5 kilos rounded to 100. In
    // the last line the order and the addendum number have both reached 12.
    EXPECT_EQ(l[5], "AC000040001010209202300000000100");
    EXPECT_EQ(l[16], "AC000040012120209202300000000100");
}

// As with a register sheet with no deliveries, the lot's own line stays in the file while the
// writer answers false and records a message; the lot number appears in it filled to three digits.
TEST_F(Registros, LoteSinBalasFalla) {
    const double firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
    const double lote = Insertar("Lotes", {{"Tren_Desmotado", "1"},
                                           {"Numero_Lote", "8"},
                                           {"Tipo_Bala", "0"},
                                           {"Fecha_Creacion", vb::Variant(F(9, 10))},
                                           {"Sistema_Desmotado", ""},
                                           {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)}});
    std::int32_t numero = 1;
    const auto l = Escribir([&] {
        Cargar(*vexa::oLotes, lote);
        EXPECT_FALSE(vexa::EscribirRegistroLC(numero));
    });
    ASSERT_EQ(l.size(), 1u);
    // Position 28 is the ginning system. An empty value gives S here, where the lot of the test
    // above, stored with "0", gives R.
    EXPECT_EQ(En(l[0], 28, 1), "S");
    // The number of bales stands at 39, after the signer's ten places from 29 to 38, and is
    // written as zeros and not left blank.
    EXPECT_EQ(En(l[0], 39, 3), "000");
    EXPECT_EQ(vexa::EstadoProcesoActual().Incorrectas.back(), "El lote 008 no tiene balas.");
}

}  // namespace
}  // namespace pruebas
