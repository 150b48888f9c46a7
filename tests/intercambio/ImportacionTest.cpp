// Packages imported end to end: name and header checks, the structure pass, the loaders of bales,
// lots, raw-cotton movements and product entries, and a loading pass that stores a package whole or
// not at all.
#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <random>

#include "PruebaIntercambio.h"
#include "ado/Literales.h"
#include "ado/RegistroSentencias.h"
#include "comun/Recorridos.h"
#include "datos/Balas.h"
#include "datos/Lotes.h"
#include "datos/ProductosDesmotacion.h"
#include "datos/ReglasCampos.h"
#include "intercambio/basCargadores.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basPaquetes.h"
#include "intercambio/basRegistrosPaquete.h"
#include "produccion/basBalasTardias.h"
#include "produccion/basLibroBalas.h"
#include "produccion/basLotes.h"
#include "produccion/basStockBalas.h"
#include "produccion/frmBalas.h"
#include "produccion/frmGestionBalas.h"
#include "produccion/frmGestionLotes.h"
#include "productos/basContabilidadProductos.h"
#include "productos/frmContabilidadProductos.h"
#include "registro/frmContabilidadAlgodon.h"
#include "shell/Globales.h"
#include "terceros/frmContratos.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

using vexa::ValoresRegistro;

class Importacion : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        ui->AceptarAvisosSinRespuesta(true);
    }

public:
    const std::vector<std::string>& Correctas() { return vexa::EstadoProcesoActual().Correctas; }
    const std::vector<std::string>& Incorrectas() { return vexa::EstadoProcesoActual().Incorrectas; }

    static std::string Cabecera(const std::string& tipo, const std::string& numero, long documentos,
                                const std::string& campana = "23") {
        return vexa::FormarLinea(vexa::Diseno("IP"), {{"codigo", "IP"},
                                                      {"tipo", tipo},
                                                      {"paquete", numero},
                                                      {"campana", campana},
                                                      {"factoria", "01"},
                                                      {"fecha", vb::Variant(F(14, 10))},
                                                      {"documentos", vb::Variant(documentos)}});
    }
    // A package file of these lines (Windows-1252, CR LF); returns its name.
    std::string Fichero(const std::string& nombre, const std::vector<std::string>& lineas) {
        std::ofstream out(carpetaPaquetes / nombre, std::ios::binary);
        for (const auto& l : lineas) out << vb::ACp1252(l) << "\r\n";
        return nombre;
    }
    std::string Paquete(const std::string& tipo, std::vector<std::string> registros, long documentos = -1,
                        const std::string& numero = "00007", const std::string& campana = "23") {
        // The IP counts the header records, which all carry the code of the first one.
        if (documentos < 0)
            documentos = static_cast<long>(std::count_if(
                registros.begin(), registros.end(),
                [&](const std::string& l) { return l.compare(0, 2, registros.front(), 0, 2) == 0; }));
        registros.insert(registros.begin(), Cabecera(tipo, numero, documentos, campana));
        return Fichero("X" + tipo + numero + ".E01", registros);
    }
    void Importar(const std::string& nombre) {
        vexa::ReiniciarEstadoProceso();
        vexa::AbrirPaquete(carpetaPaquetes.string(), nombre);
        EXPECT_TRUE(vexa::EstadoProcesoActual().Finalizado);
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    }
    static void T(QLineEdit* e, const std::string& s) { e->setText(QString::fromStdString(s)); }
    bool Termino(const std::string& resumen) { return !Correctas().empty() && Correctas().back() == resumen; }

    static std::string Linea(const char* codigo, const ValoresRegistro& v) {
        return vexa::FormarLinea(vexa::Diseno(codigo), v);
    }
    static std::string BC(int n, const std::string& tren, const std::string& bala,
                          const std::string& tipo = "0", long peso = 220,
                          const vb::Variant& humedad = vb::Variant(75L)) {
        return Linea("BC", {{"codigo", "BC"},
                            {"numero", vb::Variant(static_cast<long>(n))},
                            {"tren", tren},
                            {"bala", bala},
                            {"tipoBala", tipo},
                            {"pesoNeto", vb::Variant(peso)},
                            {"humedad", humedad},
                            {"turno", "A"},
                            {"fecha", vb::Variant(F(12, 10))}});
    }
    static std::string LC(int n, const std::string& lote, long balas, const std::string& tren = "1",
                          const std::string& grado = "SM", const std::string& firmante = "12345678Z") {
        return Linea("LC14", {{"codigo", "LC"},
                              {"numero", vb::Variant(static_cast<long>(n))},
                              {"tren", tren},
                              {"lote", lote},
                              {"tipoBala", "0"},
                              {"fecha", vb::Variant(F(13, 10))},
                              {"grado", grado},
                              {"sistema", "S"},
                              {"firmante", firmante},
                              {"balas", vb::Variant(balas)}});
    }
    // A lot of that type and stand, day and bale count.
    static std::string LCDe(const std::string& lote, const std::string& tipo, const std::string& tren,
                            const vb::Fecha& dia, long balas = 1) {
        return Linea("LC14", {{"codigo", "LC"},
                              {"numero", vb::Variant(1L)},
                              {"tren", tren},
                              {"lote", lote},
                              {"tipoBala", tipo},
                              {"fecha", vb::Variant(dia)},
                              {"grado", "SM"},
                              {"sistema", "S"},
                              {"firmante", "12345678Z"},
                              {"balas", vb::Variant(balas)}});
    }
    static std::string LB(int n, int indice, const std::string& bala, const std::string& tren = "1") {
        return Linea("LB", {{"codigo", "LB"},
                            {"numero", vb::Variant(static_cast<long>(n))},
                            {"indice", vb::Variant(static_cast<long>(indice))},
                            {"tren", tren},
                            {"bala", bala}});
    }
    static std::string CA(int n, const vb::Fecha& dia, const std::string& signo, long cantidad,
                          const std::string& movimiento = "E") {
        return Linea("CA", {{"codigo", "CA"},
                            {"numero", vb::Variant(static_cast<long>(n))},
                            {"fecha", vb::Variant(dia)},
                            {"movimiento", movimiento},
                            {"concepto", "ENTRADA DE ALGODÓN"},
                            {"signo", signo},
                            {"cantidad", vb::Variant(cantidad)}});
    }
    static std::string CP(int n, const std::string& movimiento, const std::string& producto, long cantidad,
                          long balas, const std::string& signo = "+", const vb::Fecha& dia = F(14, 10)) {
        return Linea("CP", {{"codigo", "CP"},
                            {"numero", vb::Variant(static_cast<long>(n))},
                            {"fecha", vb::Variant(dia)},
                            {"albaran", "ALB-1"},
                            {"movimiento", movimiento},
                            {"producto", producto},
                            {"concepto", "FIBRA"},
                            {"produccion", "P"},
                            {"signoCantidad", signo},
                            {"cantidad", vb::Variant(cantidad)},
                            {"signoCantidadOrigen", "+"},
                            {"cantidadOrigen", vb::Variant(cantidad)},
                            {"signoBalas", "+"},
                            {"balas", vb::Variant(balas)},
                            {"lineasBalas", vb::Variant(balas)}});
    }
    static std::string CB(int n, int indice, const std::string& bala, const std::string& peso) {
        return Linea("CB", {{"codigo", "CB"},
                            {"numero", vb::Variant(static_cast<long>(n))},
                            {"indice", vb::Variant(static_cast<long>(indice))},
                            {"bala", bala},
                            {"tipo", "F"},
                            {"origen", "P"},
                            {"peso", peso}});
    }

    // A contract of the party 12345678Z, without addenda.
    static std::string CT(int n, const std::string& contrato) {
        return Linea("CT", {{"codigo", "CT"},
                            {"numero", vb::Variant(static_cast<long>(n))},
                            {"cifNif", "12345678Z"},
                            {"contrato", contrato},
                            {"fecha", vb::Variant(F(1, 3))},
                            {"kilos", vb::Variant(12000L)},
                            {"conAdendas", "0"},
                            {"adendas", vb::Variant(0L)}});
    }

    double Bala(const std::string& numero, const std::string& tren = "1", double lote = 0, long peso = 220) {
        return Insertar("Balas", {{"Tren_Desmotado", tren},
                                  {"Numero_Bala", numero},
                                  {"Tipo_Bala", "0"},
                                  {"Peso_Neto", vb::Variant(peso)},
                                  {"Humedad", vb::Variant(7.5)},
                                  {"Turno_Desmotacion", "A"},
                                  {"Fecha_Creacion", vb::Variant(F(12, 10))},
                                  {"Id_Lote", vb::Variant(lote)}});
    }
    // Bale 00001 of stand 1 saved through the bale editor: added, of 210 kilos, or the stored one modified.
    // Each box given is typed in; an empty one is left as the editor shows it.
    void GuardarBalaEnVentana(bool anadir, const std::string& fecha, const std::string& turno) {
        if (!anadir) ASSERT_TRUE(vexa::oBalas->LeerPorId(Bala("00001")));
        vexa::ModoGestionBalas = anadir ? vexa::ModoAnadir : vexa::ModoModificar;
        vexa::frmGestionBalas w;
        w.Load();
        if (anadir) T(w.txtNumeroBala, "00001");
        if (!fecha.empty()) T(w.txtFechaCreacion, fecha);
        if (!turno.empty()) T(w.txtTurnoDesmotado, turno);
        if (anadir) T(w.txtPesoNeto, "210");
        w.cmdGuardar_Click();
        if (w.Cargada()) w.Unload();
    }
    // The grade and the signer every lot of these tests names.
    double GradoYFirmante() {
        Insertar("Grado_Lotes", {{"Grado", "SM"}});
        const double firmante = Tercero("12345678Z", "PÉREZ", "GIL", "EVA");
        vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora=1 WHERE Id=?",
                                  {vb::Variant(firmante)});
        return firmante;
    }
    // Every row of a table as text, in a fixed order, without Ids and audit columns.
    std::vector<std::string> Filas(const std::string& tabla, const std::string& columnas,
                                   const std::string& orden) {
        ado::Recordset rs;
        rs.Open("SELECT " + columnas + " FROM " + tabla + " ORDER BY " + orden, *vexa::ConexionBD);
        std::vector<std::string> filas;
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string f;
            for (long i = 0; i < rs.FieldCount(); ++i) f += vb::Texto(rs.Fields(i).Value()) + "|";
            filas.push_back(f);
        }
        return filas;
    }
    long Filas(const std::string& tabla) { return Numero("SELECT Count(*) FROM " + tabla); }
    // A stored lot signed by `firmante` (GradoYFirmante's), of grade SM.
    double LoteGuardado(const std::string& numero, const std::string& tren, const std::string& tipo,
                        const vb::Variant& dia, double firmante, long balas = 0, long peso = 0) {
        return Insertar("Lotes", {{"Numero_Lote", numero},
                                  {"Tren_Desmotado", tren},
                                  {"Tipo_Bala", tipo},
                                  {"Fecha_Creacion", dia},
                                  {"Grado", "SM"},
                                  {"Sistema_Desmotado", "1"},
                                  {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)},
                                  {"Peso", vb::Variant(peso)},
                                  {"Numero_Balas", vb::Variant(balas)}});
    }
    // A new lot's header in the lot window: the type of that list text, stand, number and day.
    static void CabeceraLote(vexa::frmGestionLotes& w, const char* textoTipo, const std::string& tren,
                             const std::string& numero, const std::string& dia) {
        const int i = w.cboTipoBala->findText(textoTipo);
        ASSERT_GE(i, 0) << textoTipo;
        w.cboTipoBala->setCurrentIndex(i);
        w.cboTipoBala_Click();
        w.cboSistemaDesmotado->setCurrentIndex(w.cboSistemaDesmotado->findText("RODILLO"));
        w.cboGrado->setEditText("SM");
        T(w.txtCifNif, "12345678Z");
        T(w.txtNumeroTrenDesmotado, tren);
        w.txtNumeroTrenDesmotado_LostFocus();
        // The stand proposes the type's next number; the clerk types another.
        T(w.txtNumeroLote, numero);
        T(w.txtFechaCreacion, dia);
    }
    // Whether the boxes shown, the package's log or `lanzado` (a record class's error) say `motivo`.
    ::testing::AssertionResult Dicho(const std::string& motivo, const std::string& lanzado = {}) {
        std::vector<std::string> dicho{lanzado};
        for (const auto& m : ui->Mensajes()) dicho.push_back(m.texto);
        for (const auto& l : Incorrectas()) dicho.push_back(l);
        if (std::any_of(dicho.begin(), dicho.end(),
                        [&](const std::string& d) { return d.find(motivo) != std::string::npos; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << motivo << "\n" << ::testing::PrintToString(dicho);
    }
    // The administrator's session for the windows a test drives, ended however the test ends.
    struct ConAdministrador {
        ConAdministrador() { ComoAdministrador(); }
        ~ConAdministrador() { vexa::UsuarioSesion = {}; }
    };
};

// ---- round trips through the export writers

TEST_F(Importacion, BalasExportadasSeImportanIgualesEnUnaDesmotadoraVacia) {
    // Each stand's bales from bale 1, as its first sheet takes them.
    Bala("00001");
    Bala("00001", "2", 0, 231);
    Insertar("Balas", {{"Tren_Desmotado", "9"},
                       {"Numero_Bala", "00001"},
                       {"Tipo_Bala", "1"},
                       {"Peso_Neto", vb::Variant(180L)},
                       {"Humedad", vb::Variant(0.0)},
                       {"Turno_Desmotacion", "B"},
                       {"Fecha_Creacion", vb::Variant(F(11, 10))}});
    ASSERT_TRUE(vexa::ExportarPaquete("02", vexa::ParametrosPaqueteUnico()));
    const std::string columnas =
        "Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, Humedad, Turno_Desmotacion, Fecha_Creacion";
    const auto antes = Filas("Balas", columnas, "Tren_Desmotado, Numero_Bala");
    // The authority sends the same records back as a bale package.
    auto l = Lineas(carpetaPaquetes / "X0200001.E01");
    l.pop_back();  // SP
    l[0].replace(2, 2, "03");
    Fichero("X0300001.E01", l);
    vexa::ConexionBD->Execute("DELETE FROM Balas");

    Importar("x0300001.e01");

    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_TRUE(Termino("          ... éxito."));
    EXPECT_EQ(Filas("Balas", columnas, "Tren_Desmotado, Numero_Bala"), antes);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Paquete=0"), 3);
    EXPECT_EQ(Contador("03"), 1);
    EXPECT_EQ(Correctas()[2], " Se comienza la importación de: X0300001.E01");
}

TEST_F(Importacion, LotesExportadosSeImportanIgualesConSusBalas) {
    const double firmante = GradoYFirmante();
    const auto lote = [&](const std::string& numero, long peso) {
        return Insertar("Lotes", {{"Tren_Desmotado", "1"},
                                  {"Numero_Lote", numero},
                                  {"Tipo_Bala", "0"},
                                  {"Grado", "SM"},
                                  {"Sistema_Desmotado", "1"},
                                  {"Numero_Balas", vb::Variant(2L)},
                                  {"Peso", vb::Variant(peso)},
                                  {"Fecha_Creacion", vb::Variant(F(13, 10))},
                                  {"Id_Tercero_Personal_Desmotadora", vb::Variant(firmante)}});
    };
    const double l1 = lote("001", 440), l2 = lote("002", 451);
    Bala("00001", "1", l1);
    Bala("00002", "1", l1);
    Bala("00003", "1", l2, 231);
    Bala("00004", "1", l2);
    ASSERT_TRUE(vexa::ExportarPaquete("04", vexa::ParametrosPaqueteUnico()));
    const std::string columnas =
        "Numero_Lote, Tren_Desmotado, Tipo_Bala, Grado, Sistema_Desmotado, Numero_Balas, Peso, "
        "Fecha_Creacion, "
        "Id_Tercero_Personal_Desmotadora";
    const auto antes = Filas("Lotes", columnas, "Numero_Lote");
    const auto balasAntes = Filas("Balas INNER JOIN Lotes ON Balas.Id_Lote=Lotes.Id",
                                  "Lotes.Numero_Lote, Balas.Numero_Bala", "Balas.Numero_Bala");
    // The lots come back without the weight the gin sends.
    auto l = Lineas(carpetaPaquetes / "X0400001.E01");
    l.pop_back();
    l[0].replace(2, 2, "14");
    for (auto& linea : l)
        if (linea.rfind("LC", 0) == 0) linea.resize(41);
    Fichero("X1400001.E01", l);
    vexa::ConexionBD->Execute("DELETE FROM Lotes");
    vexa::ConexionBD->Execute("UPDATE Balas SET Id_Lote=0");

    Importar("X1400001.E01");

    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_EQ(Filas("Lotes", columnas, "Numero_Lote"), antes);
    EXPECT_EQ(Filas("Balas INNER JOIN Lotes ON Balas.Id_Lote=Lotes.Id",
                    "Lotes.Numero_Lote, Balas.Numero_Bala", "Balas.Numero_Bala"),
              balasAntes);
    EXPECT_EQ(Contador("14"), 1);

    // Imported again when the user says so, each lot is the same row: its bales are released and linked
    // again; the user is told the package came before.
    ui->ResponderMsgBox(ventanas::vbYes);
    Importar("X1400001.E01");
    ASSERT_EQ(Incorrectas().size(), 1u);
    EXPECT_NE(Incorrectas().front().find("ya se había importado"), std::string::npos)
        << Incorrectas().front();
    EXPECT_EQ(Filas("Lotes"), 2);
    EXPECT_EQ(Filas("Lotes", columnas, "Numero_Lote"), antes);
}

// ---- the name, the header and the structure pass refuse a file before anything is stored

struct CasoRechazo {
    const char* caso;
    std::function<std::string(Importacion&)> fichero;
    std::vector<std::string> incorrectas;  // the lines before the error line
    long error;
};

class Rechazos : public Importacion, public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(Rechazos, SinGuardarNada) {
    const CasoRechazo& c = GetParam();
    Bala("00009");
    const std::string nombre = c.fichero(*this);
    const long paquetes = Filas("Paquetes");

    Importar(nombre);

    // Every refusal is told in the status window alone: no error window (the scripted UI fails on one).
    // After its reason comes what it means for the package; an error number only where nothing said why.
    std::vector<std::string> esperadas = c.incorrectas;
    esperadas.push_back(c.incorrectas.empty() ? vexa::LineaErrorImportacion(c.error)
                                              : "   No se ha guardado ningún registro del paquete.");
    EXPECT_EQ(Incorrectas(), esperadas);
    if (!c.incorrectas.empty()) EXPECT_EQ(Correctas().back(), "          ... paquete no cargado.");
    EXPECT_EQ(Filas("Balas"), 1) << "nothing stored";
    EXPECT_EQ(Numero("SELECT Count(*) FROM Paquetes WHERE Numero_Paquete<>'0'"), 0);
    EXPECT_LE(Filas("Paquetes"), paquetes + 1);
}

const std::string BC1 =
    "BC00001"
    "1000010220075A12102023";

INSTANTIATE_TEST_SUITE_P(
    Ficheros, Rechazos,
    ::testing::Values(
        CasoRechazo{"nombre sin X",
                    [](Importacion& p) { return p.Fichero("Y0300001.E01", {}); },
                    {"   Error en el comienzo del nombre o de la extension."},
                    2},
        CasoRechazo{"tipo no importable",
                    [](Importacion& p) { return p.Fichero("X0200001.E01", {}); },
                    {"   Error, no corresponde con un tipo válido para la importación."},
                    2},
        CasoRechazo{"otra desmotadora",
                    [](Importacion& p) { return p.Fichero("X0300001.E02", {}); },
                    {"   Error, el paquete no pertenece a esta factoría."},
                    4},
        CasoRechazo{"nombre de 7",
                    [](Importacion& p) { return p.Fichero("X03.E01", {}); },
                    {"   Error en el comienzo del nombre o de la extension."},
                    2},
        CasoRechazo{
            "comilla en el número", [](Importacion& p) { return p.Fichero("X03'0001.E01", {BC1}); }, {}, 13},
        CasoRechazo{"fichero vacío",
                    [](Importacion& p) { return p.Fichero("X0300001.E01", {}); },
                    {"   Línea 1 del fichero, registro IP: el fichero X0300001.E01 está vacío (0 bytes)."},
                    11},
        CasoRechazo{"no existe",
                    [](Importacion&) { return std::string("X0300002.E01"); },
                    {"   No se encontró el fichero."},
                    1},
        CasoRechazo{"IP de 25",
                    [](Importacion& p) {
                        return p.Fichero("X0300001.E01",
                                         {Importacion::Cabecera("03", "00001", 1).substr(0, 25), BC1});
                    },
                    {"   Línea 1 del fichero, registro IP: mide 25 caracteres en lugar de 26: se corta en el "
                     "campo número de registros."},
                    11},
        CasoRechazo{
            "IP con un campo que no es número",
            [](Importacion& p) {
                std::string ip = Importacion::Cabecera("03", "00001", 1);
                ip.replace(11, 2, "0X");
                return p.Fichero("X0300001.E01", {ip, BC1});
            },
            {"   Línea 1 del fichero, registro IP, campo código de factoría: \"0X\" no es un número."},
            15},
        CasoRechazo{
            "IP con fecha imposible",
            [](Importacion& p) {
                std::string ip = Importacion::Cabecera("03", "00001", 1);
                ip.replace(13, 8, "31022023");
                return p.Fichero("X0300001.E01", {ip, BC1});
            },
            {"   Línea 1 del fichero, registro IP, campo fecha de emisión: \"31022023\" no es una fecha "
             "válida."},
            16},
        CasoRechazo{"IP de otro número",
                    [](Importacion& p) {
                        return p.Fichero("X0300001.E01", {Importacion::Cabecera("03", "00002", 1), BC1});
                    },
                    {"   Línea 1 del fichero, registro IP, campo número de paquete: \"00002\"; el nombre del "
                     "fichero dice \"00001\".",
                     "   Compruebe que el fichero no se ha renombrado; si no, pida a quien lo envió que lo "
                     "genere de nuevo."},
                    12},
        CasoRechazo{"IP sin registros",
                    [](Importacion& p) {
                        return p.Fichero("X0300001.E01", {Importacion::Cabecera("03", "00001", 0), BC1});
                    },
                    {"   No es válido el número de registros que aparece.",
                     "   Línea 1 del fichero, registro IP, campo número de registros: \"00000\"."},
                    14},
        CasoRechazo{
            "otra campaña",
            [](Importacion& p) {
                return p.Fichero("X0300001.E01", {Importacion::Cabecera("03", "00001", 1, "22"), BC1});
            },
            {"   Línea 1 del fichero, registro IP, campo campaña: \"22\"; la campaña actual acaba en 23."},
            15},
        CasoRechazo{
            "más registros que el IP",
            [](Importacion& p) {
                return p.Paquete("03", {BC1, "BC00002" + BC1.substr(7)}, 1);
            },
            {"   No coincide el número de registros aparecidos en el fichero y el de comprobación del "
             "registro IP.",
             "   Línea 1 del fichero, registro IP, campo número de registros: anuncia 1 y el fichero "
             "trae 2 registros BC."},
            21},
        CasoRechazo{"número saltado",
                    [](Importacion& p) {
                        return p.Paquete("03", {BC1, "BC00003" + BC1.substr(7)});
                    },
                    {"   Se esperaba registro BC número 00002 y se encontró 00003",
                     "   Línea 3 del fichero, registro BC 00003, campo número de registro."},
                    21},
        CasoRechazo{"número con blanco",
                    [](Importacion& p) { return p.Paquete("03", {"BC 0001" + BC1.substr(7)}); },
                    {"   Se esperaba registro BC número 00001 y se encontró  0001",
                     "   Línea 2 del fichero, registro BC  0001, campo número de registro."},
                    21},
        CasoRechazo{
            "código ajeno",
            [](Importacion& p) { return p.Paquete("03", {"XX00001" + BC1.substr(7)}); },
            {"   Se esperaba registro tipo BC en 00001.",
             "   Línea 2 del fichero, registro BC 00001, campo código de registro: se encontró \"XX\"."},
            21},
        CasoRechazo{
            "BC de 28",
            [](Importacion& p) { return p.Paquete("03", {BC1.substr(0, 28)}); },
            {"   Línea 2 del fichero, registro BC 00001: mide 28 caracteres en lugar de 29: se corta en "
             "el campo fecha de creación."},
            21},
        CasoRechazo{
            "BC de 30",
            [](Importacion& p) { return p.Paquete("03", {BC1 + "0"}); },
            {"   Línea 2 del fichero, registro BC 00001: mide 30 caracteres en lugar de 29: sobra texto "
             "tras el campo fecha de creación."},
            21},
        CasoRechazo{
            "cortado a mitad de una línea",
            [](Importacion& p) {
                return p.Paquete("03", {BC1, ("BC00002" + BC1.substr(7)).substr(0, 15)}, 3);
            },
            {"   Línea 3 del fichero, registro BC 00002: mide 15 caracteres en lugar de 29: se corta en "
             "el campo peso neto."},
            21},
        CasoRechazo{"línea vacía entre registros",
                    [](Importacion& p) {
                        return p.Paquete("03", {BC1, "", BC1}, 2);
                    },
                    {"   Línea 3 del fichero, registro BC: mide 0 caracteres en lugar de 29: se corta en el "
                     "campo código de registro."},
                    21},
        CasoRechazo{
            "LC de 40",
            [](Importacion& p) { return p.Paquete("14", {Importacion::LC(1, "001", 0).substr(0, 40)}); },
            {"   Línea 2 del fichero, registro LC 00001: mide 40 caracteres en lugar de 41: se corta en el "
             "campo "
             "número de balas.",
             "   El tamaño del registro LC no es correcto."},
            21},
        CasoRechazo{
            "CP con código ajeno",
            [](Importacion& p) {
                return p.Paquete("22", {"XP" + Importacion::CP(1, "E", "S", 0, 0).substr(2)});
            },
            {"   Se esperaba registro tipo CP en 00001.",
             "   Línea 2 del fichero, registro CP 00001, campo código de registro: se encontró \"XP\"."},
            21},
        CasoRechazo{
            "TC que empieza por PC",
            [](Importacion& p) { return p.Paquete("15", {"PC00001" + std::string(311, ' ')}); },
            {"   Se esperaba registro tipo TC en 00001.",
             "   Línea 2 del fichero, registro TC 00001, campo código de registro: se encontró \"PC\"."},
            21}),
    [](const auto& info) {
        std::string n;
        for (char ch : std::string(info.param.caso))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

constexpr const char* ConsejoCabecera =
    "   Compruebe que el fichero no se ha renombrado; si no, pida a quien lo envió que lo genere de nuevo.";

// A header that does not repeat its file name's type, number or gin says which of them differs, with
// both values and what to do.
TEST_F(Importacion, CabeceraQueNoCoincideConElNombreDiceQueParte) {
    const auto ip = [](const std::string& tipo, const std::string& numero, const std::string& factoria) {
        return Importacion::Cabecera(tipo, numero, 1).replace(11, 2, factoria);
    };
    const std::string hacer = ".";
    struct Caso {
        std::string cabecera, correcta, incorrecta;
    };
    const std::vector<Caso> casos{
        {ip("21", "00001", "01"),
         "   El tipo de paquete del registro IP (\"21\") no coincide con el del nombre del fichero (\"03\")" +
             hacer,
         "   Línea 1 del fichero, registro IP, campo tipo de paquete: \"21\"; el nombre del fichero dice "
         "\"03\"."},
        {ip("03", "00002", "01"),
         "   El número de paquete del registro IP (\"00002\") no coincide con el del nombre del fichero "
         "(\"00001\")" +
             hacer,
         "   Línea 1 del fichero, registro IP, campo número de paquete: \"00002\"; el nombre del fichero "
         "dice "
         "\"00001\"."},
        {ip("03", "00001", "02"),
         "   El código de factoría del registro IP (\"02\") no coincide con el del nombre del fichero "
         "(\"01\")" +
             hacer,
         "   Línea 1 del fichero, registro IP, campo código de factoría: \"02\"; el nombre del fichero dice "
         "\"01\"."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.correcta);
        Importar(Fichero("X0300001.E01", {c.cabecera, BC(1, "1", "00001")}));
        EXPECT_NE(std::find(Correctas().begin(), Correctas().end(), c.correcta), Correctas().end());
        EXPECT_EQ(Incorrectas(),
                  (std::vector<std::string>{c.incorrecta, ConsejoCabecera,
                                            "   No se ha guardado ningún registro del paquete."}));
        EXPECT_EQ(Filas("Balas"), 0);
    }
}

TEST_F(Importacion, HijosDeCualquierFormaYUltimaCabeceraSinHijos) {
    // Lots 001 with two bale lines and 002 as the last line, without bales; 2 records in the IP.
    GradoYFirmante();
    Bala("00001");
    Bala("00002");
    Importar(Paquete("14", {LC(1, "001", 2), LB(1, 1, "00001"), LB(1, 2, "00002"), LC(2, "002", 0)}));
    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_EQ(Numero("SELECT Numero_Balas FROM Lotes WHERE Numero_Lote='001'"), 2);
    EXPECT_EQ(Numero("SELECT Peso FROM Lotes WHERE Numero_Lote='001'"), 440);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Lotes WHERE Numero_Lote='002' AND Peso=0"), 1);

    // A contracts package with only its IP is refused as empty and leaves its counter as it was.
    for (const char* tipo : {"26"}) {
        const long antes = Contador(tipo);
        Importar(Paquete(tipo, {}, 1));
        EXPECT_TRUE(Termino("          ... paquete no cargado.")) << tipo;
        EXPECT_EQ(Contador(tipo), antes) << tipo;
    }
}

// ---- loaders: refusals are listed and skipped, the rest is stored

TEST_F(Importacion, BalasRechazadasSeListanYElRestoSeGuarda) {
    const double lote =
        Insertar("Lotes", {{"Tren_Desmotado", "1"}, {"Numero_Lote", "001"}, {"Tipo_Bala", "0"}});
    Bala("00001", "1", lote);
    // Sample remains (type 2) are kept under stand 8 and found there when they come again.
    Insertar("Balas", {{"Tren_Desmotado", "8"},
                       {"Numero_Bala", "00001"},
                       {"Tipo_Bala", "2"},
                       {"Numero_Paquete", vb::Variant(3L)}});
    // Bale 00002 of stand 1 never comes, so no sheet can take 00003 and 00004 until it is entered:
    // asked first.
    ui->ResponderMsgBox(ventanas::vbYes);
    Importar(
        Paquete("03", {BC(1, "1", "00001"), BC(2, "9", "00002"), BC(3, "1", "00003", "0", 200, vb::Variant()),
                       BC(4, "1", "00004", "0", 230, vb::Variant(125L)), BC(5, "8", "00001", "2")}));
    EXPECT_EQ(
        Incorrectas(),
        (std::vector<std::string>{
            "   No se pudo guardar en BD el registro BC 00001. La bala 100001 ya está "
            "en un Lote.",
            "   Línea 3 del fichero, registro BC 00002, campo tren de desmotado: \"9\" no vale: una bala "
            "de tipo 0 (FIBRA) va en los trenes 1 a 5, los del Libro de Balas de Fibra.",
            "   No se pudo procesar registro BC 00002",
            "      La bala 01800001 ya se había enviado en el paquete de balas 00003: con el cambio vuelve a "
            "quedar por enviar.",
            "   El paquete 00007 de tipo 03 trae balas que ningún Libro de Balas podrá recoger: mientras "
            "no estén en una hoja, no podrá hacerse el Cierre del Día de siete días después de su fecha ni "
            "ninguno posterior.",
            "   Las balas: 01100003 del 12/10/2023, 01100004 del 12/10/2023.",
            "   Ningún Libro de Balas puede recoger 01100003, 01100004: en el tren 1 del 12/10/2023 falta la "
            "bala 01100002. Añada en Balas con fecha 12/10/2023 la bala 01100002.",
            "   Hecho lo anterior, cree en el Libro de Balas la hoja del tren 1 del 12/10/2023.",
            "   1 registro rechazado por estar ya en el sistema."}));
    EXPECT_TRUE(Termino("          ... 2 errores."));
    EXPECT_EQ(Contador("03"), 7);
    EXPECT_DOUBLE_EQ(vb::CDbl(Valor("SELECT Humedad FROM Balas WHERE Numero_Bala='00003'")), 0.0);
    EXPECT_NEAR(vb::CDbl(Valor("SELECT Humedad FROM Balas WHERE Numero_Bala='00004'")), 12.5, 1e-4);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Bala='00001' AND Tren_Desmotado<>'1'"), 1);
    EXPECT_EQ(Numero("SELECT Numero_Paquete FROM Balas WHERE Numero_Bala='00001' AND Tren_Desmotado='8'"), 0);
}

// A record names its bale by stand and number, and its type goes with the stand: high-impurity fibre
// in 6, 7 or 9, sample remains in 8, fibre in neither. A record of a bale whose stored namesake is of another
// type is another bale: refused, naming both as they are, and the stored one left as it was.
TEST_F(Importacion, UnRegistroNuncaOcupaElSitioDeOtraBala) {
    struct Caso {
        const char* nombre;
        std::string registro;
        std::string motivo;
    };
    const std::string campo = "   Línea 2 del fichero, registro BC 00001, campo tren de desmotado: ";
    const std::string guardar = "   No se pudo guardar en BD el registro BC 00001. ";
    const Caso casos[] = {
        {"restos fuera del tren 8", BC(1, "9", "00001", "2", 275),
         campo + "\"9\" no vale: una bala de tipo 2 (RESTOS MUESTRAS) va en el tren 8."},
        {"restos en un tren de fibra", BC(1, "3", "00001", "2", 275),
         campo + "\"3\" no vale: una bala de tipo 2 (RESTOS MUESTRAS) va en el tren 8."},
        {"fibra en el tren 8", BC(1, "8", "00001", "0", 275),
         campo + "\"8\" no vale: el tren 8 es solo de balas de tipo 2 (RESTOS MUESTRAS)."},
        {"alto contenido sobre otra bala guardada", BC(1, "9", "00001", "1", 261),
         guardar +
             "El registro trae la bala 900001 (FIBRA CON ALTO CONTENIDO EN IMPUREZAS, 261 kg, del "
             "12/10/2023) y la bala guardada con ese número es otra: 900001 (RESTOS MUESTRAS, 275 kg, del "
             "10/10/2023). No se sustituye."},
    };
    long paquete = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ConexionBD->Execute("DELETE FROM Balas");
        // A sample-remains bale stored under stand 9, as packages used to keep them.
        Insertar("Balas", {{"Tren_Desmotado", "9"},
                           {"Numero_Bala", "00001"},
                           {"Tipo_Bala", "2"},
                           {"Peso_Neto", vb::Variant(275L)},
                           {"Fecha_Creacion", vb::Variant(F(10, 10))},
                           {"Id_Lote", vb::Variant(0.0)},
                           {"Id_Hoja_Libro_Balas", vb::Variant(0.0)}});
        const auto antes = Filas("Balas", "*", "Id");
        Importar(Paquete("03", {c.registro}, -1, vb::Format(vb::Variant(++paquete), "00000")));
        ASSERT_FALSE(Incorrectas().empty());
        EXPECT_EQ(Incorrectas().front(), c.motivo);
        EXPECT_TRUE(Termino("          ... 1 error."));
        EXPECT_EQ(Filas("Balas", "*", "Id"), antes);
    }
}

// The load reads a record's stored bale only where the package's stands hold one with its number:
// a stored bale is still found and updated, a bale sent twice is stored as its last record says, a
// bale of another stand is left alone; what the stands hold is read through indexes.
TEST_F(Importacion, BalaGuardadaSeLeeSoloDondePuedeEstar) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<std::string, std::string>> guardadas;  // stand, number
        std::vector<std::string> registros;
        std::vector<std::string> balas;  // stand|number|net weight| after the load
        std::size_t lecturas;            // of a record's stored bale
    };
    const std::vector<Caso> casos = {
        {"guardada sin hoja ni lote",
         {{"1", "00001"}},
         {BC(1, "1", "00001", "0", 250), BC(2, "1", "00002", "0", 230)},
         {"1|00001|250|", "1|00002|230|"},
         1},
        {"enviada dos veces",
         {},
         {BC(1, "1", "00001", "0", 200), BC(2, "1", "00002"), BC(3, "1", "00001", "0", 260)},
         {"1|00001|260|", "1|00002|220|"},
         1},
        {"de otro tren", {{"3", "00001"}}, {BC(1, "1", "00001")}, {"1|00001|220|", "3|00001|220|"}, 0},
    };
    long paquete = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        vexa::ConexionBD->Execute("DELETE FROM Balas");
        for (const auto& [tren, numero] : caso.guardadas) Bala(numero, tren);
        const std::string nombre =
            Paquete("03", caso.registros, -1, vb::Format(vb::Variant(++paquete), "00000"));
        ado::RegistroSentencias registro(*vexa::ConexionBD);
        Importar(nombre);
        EXPECT_TRUE(Termino("          ... éxito."));
        EXPECT_EQ(Filas("Balas", "Tren_Desmotado, Numero_Bala, Peso_Neto", "Tren_Desmotado, Numero_Bala"),
                  caso.balas);
        const auto& s = registro.Sentencias();
        EXPECT_EQ(static_cast<std::size_t>(
                      std::count_if(s.begin(), s.end(),
                                    [](const std::string& t) {
                                        return t.rfind("SELECT * FROM Balas WHERE Numero_Bala", 0) == 0;
                                    })),
                  caso.lecturas);
        EXPECT_EQ(comun::Recorridos(*vexa::ConexionBD, s), "");
    }
}

// A byte that is no character of Windows-1252 refuses the bale record it is in, as in any package:
// the look at the bale books passes over it, and the other bales are stored.
TEST_F(Importacion, ByteQueNoEsCaracterRechazaSoloSuBala) {
    std::string mala = BC(2, "1", "00002");
    mala[mala.size() - 9] = '\x81';  // the shift
    Importar(Paquete("03", {BC(1, "1", "00001"), mala, BC(3, "1", "00002")}));
    EXPECT_TRUE(Termino("          ... 1 error."));
    ASSERT_FALSE(Incorrectas().empty());
    EXPECT_NE(Incorrectas().front().find("Línea 3 del fichero, registro BC 00002"), std::string::npos)
        << Incorrectas().front();
    EXPECT_EQ(Filas("Balas", "Tren_Desmotado, Numero_Bala, Turno_Desmotacion", "Numero_Bala"),
              (std::vector<std::string>{"1|00001|A|", "1|00002|A|"}));
    EXPECT_EQ(vexa::EstadoProcesoActual().Valor, vexa::EstadoProcesoActual().Maximo) << "the bar ends full";
}

TEST_F(Importacion, LoteSeBuscaPorNumeroTrenYTipoYPesaMasDe32767) {
    GradoYFirmante();
    // Lot 005 of another stand and bale type stays as it is: the record names lot 005 of stand 1, type 0
    // (lot numbers run per bale type, so only another type can hold the same number).
    const double otro =
        Insertar("Lotes", {{"Tren_Desmotado", "2"}, {"Numero_Lote", "005"}, {"Tipo_Bala", "1"}});
    Bala("00001", "2", otro);
    std::vector<std::string> l{LC(1, "005", 150)};
    for (int i = 1; i <= 150; ++i) {
        const std::string n = vb::Format(vb::Variant(static_cast<std::int32_t>(100 + i)), "00000");
        Bala(n, "1", 0, 230);
        l.push_back(LB(1, i, n));
    }
    Importar(Paquete("14", l));
    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_EQ(Numero("SELECT Peso FROM Lotes WHERE Numero_Lote='005' AND Tren_Desmotado='1'"), 150 * 230);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote=" + ado::IdSql(otro)), 1);
    EXPECT_EQ(Filas("Lotes"), 2);
}

TEST_F(Importacion, LoteRechazadoNoDejaNadaAMedias) {
    GradoYFirmante();
    const double otro =
        Insertar("Lotes", {{"Tren_Desmotado", "1"}, {"Numero_Lote", "009"}, {"Tipo_Bala", "0"}});
    Bala("00001");
    Bala("00002", "1", otro);
    // Grade unknown; then a bale in another lot; then more lines than the count.
    Importar(Paquete("14", {LC(1, "001", 1, "1", "XX"), LB(1, 1, "00001"), LC(2, "002", 2), LB(2, 1, "00001"),
                            LB(2, 2, "00002"), LC(3, "003", 1), LB(3, 1, "00001"), LB(3, 2, "00001")}));
    EXPECT_EQ(Incorrectas(), (std::vector<std::string>{
                                 "   Línea 2 del fichero, registro LC 00001, campo grado: el GRADO "
                                 "\"XX\" indicado en el lote no es válido.",
                                 "   No se pudo guardar registro LC 00001 .",
                                 "      Línea 6 del fichero, registro LB 002 del LC 00002, campo número "
                                 "de bala: la bala " +
                                     vexa::CodigoBala("1", "00002") + " ya pertenece a otro lote.",
                                 "   No se pudo procesar registro LC 00002",
                                 "      No se pudo procesar registro LB 002 del LC 00003",
                                 "   No se pudo procesar registro LC 00003",
                                 "   No se ha guardado ningún registro del paquete 00007: no cuenta "
                                 "como importado y podrá cargarse de nuevo una vez corregido."}));
    EXPECT_TRUE(Termino("          ... 3 errores."));
    EXPECT_EQ(Filas("Lotes"), 1);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote<>0"), 1);
}

// A lot's bale line for a bale the gin does not hold is refused naming its line and field and what to do:
// once the bale is stored, the package loads the lot.
TEST_F(Importacion, LoteConUnaBalaQueNoEstaDiceSuLineaYCampo) {
    GradoYFirmante();
    Bala("00001");
    const std::vector<std::string> lineas{LC(1, "001", 2), LB(1, 1, "00001"), LB(1, 2, "00009")};
    Importar(Paquete("14", lineas));
    EXPECT_NE(
        std::find(Incorrectas().begin(), Incorrectas().end(),
                  "      Línea 4 del fichero, registro LB 002 del LC 00001, campo número de bala: la bala " +
                      vexa::CodigoBala("1", "00009") +
                      " no está dada de alta en el sistema: importe antes el paquete de balas que la trae."),
        Incorrectas().end())
        << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Filas("Lotes"), 0);
    Bala("00009");
    Importar(Paquete("14", lineas));
    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_EQ(Filas("Lotes"), 1);
}

// A new lot of a day the close has made final in the books (seven days after it) is refused, as the lot
// editor refuses it; a stored lot is still rewritten, and a day the close has not reached takes a new one.
TEST_F(Importacion, LoteNuevoDeUnDiaCerradoSeRechaza) {
    GradoYFirmante();
    Bala("00001");
    Bala("00002");
    Insertar("Lotes", {{"Tren_Desmotado", "1"}, {"Numero_Lote", "001"}, {"Tipo_Bala", "0"}});
    Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(20, 10))}});
    Importar(Paquete("14", {LC(1, "001", 1), LB(1, 1, "00001"), LC(2, "002", 1), LB(2, 1, "00002")}));
    EXPECT_EQ(Incorrectas(),
              (std::vector<std::string>{
                  "   No se pudo guardar registro LC 00002 . El lote 002 es del 13/10/2023: el "
                  "Cierre del Día del 20/10/2023 ya alcanza su fecha en los libros (siete días "
                  "después) y no puede crearse un lote de ese día."}));
    EXPECT_EQ(Filas("Lotes"), 1);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote<>0"), 1);
    vexa::ConexionBD->Execute("UPDATE Cierre_del_Dia SET Fecha_Cierre = ?", {vb::Variant(F(19, 10))});
    Importar(Paquete("14", {LC(1, "002", 1), LB(1, 1, "00002")}, -1, "00008"));
    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_EQ(Filas("Lotes"), 2);
}

TEST_F(Importacion, MovimientosDeAlgodonConSignoYPeriodosCerrados) {
    Insertar("Libro_Contabilidad_Algodon", {{"Fecha", vb::Variant(F(1, 10))}, {"Numero_Hoja", "0001"}});
    Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(5, 10))}});
    // "-" takes the kilos out, "+" or a blank leaves them in; any other sign says neither.
    Importar(Paquete("21", {CA(1, F(1, 10), "+", 10), CA(2, F(12, 10), "+", 20), CA(3, F(13, 10), "-", 1500),
                            CA(4, F(14, 10), " ", 1500), CA(5, F(14, 10), "*", 900)}));
    EXPECT_EQ(
        Incorrectas(),
        (std::vector<std::string>{
            "   No se pudo guardar en BD el registro CA 00001. Existe el libro de contabilidad para la fecha "
            "del asiento: 01/10/2023",
            "   No se pudo guardar en BD el registro CA 00002. Existe cierre del día para la fecha del "
            "asiento: 12/10/2023",
            "   " + vexa::LugarEnFichero(6, "CA 00005", "CA", "signo") +
                ": \"*\" no vale: debe ser +, - o un blanco.",
            "   No se pudo procesar registro CA 00005"}));
    EXPECT_EQ(Filas("Contabilidad_Algodon", "Cantidad, Entrada_Salida", "Fecha_Asiento"),
              (std::vector<std::string>{"-1500|E|", "1500|E|"}));
}

// A raw-cotton movement of a day the books take no day of (before the campaign's season, after today) is
// refused in the record class's words, as the movements window says them; the season's first day loads.
TEST_F(Importacion, UnMovimientoDeAlgodonDeUnDiaQueLosLibrosNoTomanSeRechazaEnSusPalabras) {
    Importar(Paquete("21", {CA(1, F(15, 8), "+", 5000), CA(2, F(16, 10), "+", 20), CA(3, F(1, 9), "+", 30)}));
    EXPECT_EQ(
        Incorrectas(),
        (std::vector<std::string>{
            "   No se pudo guardar en BD el registro CA 00001. El asiento de algodón sin desmotar del "
            "15/08/2023 es anterior a la campaña 2023, que empieza el 01/09/2023: los libros de la campaña "
            "no recogen ese día. Corrija su fecha.",
            "   No se pudo guardar en BD el registro CA 00002. El asiento de algodón sin desmotar del "
            "16/10/2023 es de un día posterior a hoy, 15/10/2023: los libros no recogen un día que aún no "
            "ha llegado. Corrija su fecha."}));
    EXPECT_EQ(Filas("Contabilidad_Algodon", "Cantidad, Entrada_Salida", "Fecha_Asiento"),
              (std::vector<std::string>{"30|E|"}));
}

// The closing record an exported package ends with, left at the end of a package to import, is named
// as that record and not as the one expected in its place: where it stops the structure pass, and where
// it is set aside after the last record and its lines.
TEST_F(Importacion, UnRegistroDeCierreAlFinalSeNombraComoTal) {
    GradoYFirmante();
    Bala("00001");
    const std::string sp = "SP00000";
    const std::string noCargado = "   No se ha guardado ningún registro del paquete.";
    struct Caso {
        const char* tipo;
        std::vector<std::string> registros;
        const char* campana;
        std::vector<std::string> incorrectas;
        std::string resumen;
        std::string cuenta;  // what the package would store, counted
        long guardados;
        long contador;
    };
    const Caso casos[] = {
        {"06",
         {LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666Q")), sp},
         "22",
         {"   Línea 3 del fichero, registro SP de cierre del paquete: mide 7 caracteres; se esperaba un "
          "registro SC de 328.",
          " El tamaño del registro SC no es correcto.", noCargado},
         "          ... paquete no cargado.",
         "SELECT Count(*) FROM Terceros WHERE Cif_Nif = '66666666Q'",
         0,
         0},
        {"03",
         {BC(1, "1", "00002"), sp},
         "23",
         {"   Línea 3 del fichero, registro SP de cierre del paquete: mide 7 caracteres; se esperaba un "
          "registro BC de 29.",
          noCargado},
         "          ... paquete no cargado.",
         "SELECT Count(*) FROM Balas WHERE Numero_Bala = '00002'",
         0,
         0},
        {"14",
         {LC(1, "001", 1), LB(1, 1, "00001"), sp},
         "23",
         {"   Línea 4 del fichero, registro SP de cierre del paquete: está tras el último registro y no se "
          "ha cargado."},
         "          ... 1 error.",
         "SELECT Count(*) FROM Lotes",
         1,
         7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Importar(Paquete(c.tipo, c.registros, -1, "00007", c.campana));
        EXPECT_EQ(Incorrectas(), c.incorrectas);
        EXPECT_TRUE(Termino(c.resumen)) << Correctas().back();
        EXPECT_EQ(Numero(c.cuenta), c.guardados);
        EXPECT_EQ(Contador(c.tipo), c.contador);
    }
}

// What a copy or a mail program leaves after the last record (NUL bytes, a huge line, binary bytes) is
// no bale line of the last lot or product entry: it is told with its lines, and the last record loads.
TEST_F(Importacion, RestosTrasElUltimoRegistroNoSeLlevanElUltimo) {
    GradoYFirmante();
    Bala("00001");
    const std::vector<std::pair<std::string, std::string>> restos{
        {"NUL bytes", std::string(40, '\0') + "\r\n"},
        {"a huge line", std::string(200000, 'Z')},
        {"binary", std::string("\x01\x89\xFF\0abc\r\n\xFE\x90\x81")},
    };
    const std::string motivo =
        " del fichero: tras el último registro hay texto que no es ningún registro del "
        "paquete; no se ha cargado.";
    int numero = 10;
    for (const auto& [nombre, resto] : restos) {
        SCOPED_TRACE(nombre);
        for (const std::string tipo : {"14", "22"}) {
            SCOPED_TRACE(tipo);
            for (const char* sql :
                 {"DELETE FROM Lotes", "UPDATE Balas SET Id_Lote = 0", "DELETE FROM Productos_Desmotacion",
                  "DELETE FROM Contabilidad_Balas", "DELETE FROM Stock_Balas"})
                vexa::ConexionBD->Execute(sql);
            const std::string fichero =
                tipo == "14"
                    ? Paquete("14", {LC(1, "001", 1), LB(1, 1, "00001")}, -1,
                              vb::Format(vb::Variant(static_cast<std::int32_t>(++numero)), "00000"))
                    : Paquete("22", {CP(1, "E", "F", 150, 1), CB(1, 1, "01100001", "+00000000150")}, -1,
                              vb::Format(vb::Variant(static_cast<std::int32_t>(++numero)), "00000"));
            {
                std::ofstream out(carpetaPaquetes / fichero, std::ios::binary | std::ios::app);
                out << resto;
            }
            Importar(fichero);
            ASSERT_EQ(Incorrectas().size(), 1u) << Incorrectas().front();
            EXPECT_EQ(Incorrectas().front().rfind("   Línea", 0), 0u);
            EXPECT_EQ(Incorrectas().front().substr(Incorrectas().front().size() - motivo.size()), motivo);
            EXPECT_TRUE(Termino("          ... 1 error."));
            EXPECT_EQ(Filas(tipo == "14" ? "Lotes" : "Productos_Desmotacion"), 1);
        }
    }
}

TEST_F(Importacion, EntradasDeProductosMuevenElStockDeBalas) {
    // Entry of two bales, exit of one, an entry of seeds without bales last, after the bale lines.
    Importar(Paquete("22", {CP(1, "E", "F", 310, 2), CB(1, 1, "01100001", "+00000000150"),
                            CB(1, 2, "01100002", "+00000000160"), CP(2, "S", "F", 150, 1),
                            CB(2, 1, "01100001", "+00000000150"), CP(3, "E", "S", 900, 0)}));
    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_EQ(Filas("Productos_Desmotacion"), 3);
    EXPECT_EQ(Filas("Contabilidad_Balas"), 3);
    EXPECT_EQ(Filas("Stock_Balas", "Numero_Bala, Salida, Peso_Entrada, Peso_Salida", "Numero_Bala"),
              (std::vector<std::string>{"01100001|Verdadero|150|150|", "01100002|Falso|160|0|"}));

    // A second entry of a bale in stock is refused; M deletes, N brings the bale back in with the kilos
    // of its line and no exit weight, as the products editor stores a return (both take kilos back).
    Importar(Paquete("22",
                     {CP(1, "E", "F", 160, 1), CB(1, 1, "01100002", "+00000000160"),
                      CP(2, "M", "F", 160, 1, "-"), CB(2, 1, "01100002", "-00000000160"),
                      CP(3, "N", "F", 150, 1, "-"), CB(3, 1, "01100001", "-00000000150")},
                     -1, "00008"));
    EXPECT_EQ(
        Incorrectas(),
        (std::vector<std::string>{
            "      No se pudo procesar registro CB 0001 del CP 00001 movimiento no válido para esta bala",
            "   No se pudo procesar registro CP 00001"}));
    EXPECT_EQ(Filas("Stock_Balas", "Numero_Bala, Salida, Peso_Entrada, Peso_Salida", "Numero_Bala"),
              (std::vector<std::string>{"01100001|Falso|150|0|"}));
}

// A bale's stock row is what the products editor stores, moved by its entries one by one, whichever
// path brings them: in with its kilos and no exit weight, out with the kilos it left with, and back in
// (MENOS SALIDA, whose lines carry the entry's minus sign) with the kilos it came back with and no exit
// weight again.
TEST_F(Importacion, ElStockDeUnaBalaQuedaComoLoDejaElEditorDeProductos) {
    struct Paso {
        const char* movimiento;
        long cantidad;
        std::string estado;
    };
    const std::vector<Paso> pasos = {{"E", 150, "01100001|Falso|150|0|"},
                                     {"S", 150, "01100001|Verdadero|150|150|"},
                                     {"N", -150, "01100001|Falso|150|0|"}};
    int paquete = 7;
    for (const bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "editor de productos" : "paquete 22");
        for (const char* t : {"Productos_Desmotacion", "Contabilidad_Balas", "Stock_Balas"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
        for (const Paso& p : pasos) {
            SCOPED_TRACE(p.movimiento);
            const std::string signo = p.cantidad < 0 ? "-" : "+";
            if (editor) {
                const double asiento =
                    Insertar("Productos_Desmotacion", {{"Numero_Albaran", "ALB-1"},
                                                       {"Fecha_Asiento", vb::Variant(F(14, 10))},
                                                       {"Entrada_Salida", p.movimiento},
                                                       {"Tipo_Producto", "F"},
                                                       {"Concepto", "FIBRA"},
                                                       {"Produccion", "P"},
                                                       {"Cantidad", vb::Variant(p.cantidad)},
                                                       {"Cantidad_Origen", vb::Variant(p.cantidad)},
                                                       {"Origen_Produccion", "00"},
                                                       {"Numero_Balas", vb::Variant(0L)},
                                                       {"Id_Libro_Balas", vb::Variant(0.0)},
                                                       {"Id_Libro_Productos", vb::Variant(0.0)},
                                                       {"Id_Tercero", vb::Variant(0.0)}});
                vexa::AnadirLineaBala(asiento, "01100001", "P");
            } else {
                Importar(Paquete("22",
                                 {CP(1, p.movimiento, "F", std::labs(p.cantidad), 1, signo),
                                  CB(1, 1, "01100001", signo + "00000000150")},
                                 -1, vb::Format(vb::Variant(static_cast<std::int32_t>(++paquete)), "00000")));
                EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
            }
            EXPECT_EQ(Filas("Stock_Balas", "Numero_Bala, Salida, Peso_Entrada, Peso_Salida", "Numero_Bala"),
                      std::vector<std::string>{p.estado});
        }
    }
}

TEST_F(Importacion, PesosDeBalasSeComparanConSuSigno) {
    Insertar("Stock_Balas", {{"Numero_Bala", "01100001"},
                             {"Tipo", "F"},
                             {"Origen", "P"},
                             {"Peso_Entrada", vb::Variant(150.0)},
                             {"Salida", vb::Variant(false)}});
    // A negative entry whose negative bale lines add up to it passes; a positive one with them fails.
    Importar(Paquete("22", {CP(1, "M", "F", 150, 1, "-"), CB(1, 1, "01100001", "-00000000150")}));
    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_EQ(Filas("Stock_Balas"), 0);
    Importar(Paquete("22", {CP(1, "E", "F", 150, 1), CB(1, 1, "01100001", "-00000000150")}, -1, "00008"));
    EXPECT_EQ(Incorrectas(),
              (std::vector<std::string>{
                  "      El peso de balas no coincide con el aparecido en registro de cabecera.",
                  "   No se pudo procesar registro CP 00001",
                  "   No se ha guardado ningún registro del paquete 00008: no cuenta como importado y podrá "
                  "cargarse de nuevo una vez corregido."}));
}

TEST_F(Importacion, ProductoRechazadoSoloPorElLibroDeSuProducto) {
    Insertar("Libro_Productos_Desmotacion", {{"Fecha", vb::Variant(F(20, 10))}, {"Tipo_Producto", "S"}});
    Importar(Paquete(
        "22", {CP(1, "E", "F", 150, 1), CB(1, 1, "01100001", "+00000000150"), CP(2, "E", "S", 90, 0)}));
    EXPECT_EQ(Incorrectas(),
              (std::vector<std::string>{"   No se pudo guardar registro CP 00002 .Existe el libro de "
                                        "contabilidad para la fecha del asiento: 14/10/2023"}));
    EXPECT_EQ(Filas("Productos_Desmotacion"), 1);
    EXPECT_EQ(Filas("Stock_Balas"), 1);
}

// ---- a fault in the middle of loading leaves the database as it was

// A weight that is no number half-way through the load refuses its entry alone, naming its line and
// field, without the error window; the entry before it is stored.
TEST_F(Importacion, FalloAMitadDeCargaNoGuardaNadaYDiceDonde) {
    Importar(Paquete("22", {CP(1, "E", "F", 150, 1), CB(1, 1, "01100001", "+00000000150"),
                            CP(2, "E", "F", 150, 1), CB(2, 1, "01100002", "+0000000015X")}));
    EXPECT_EQ(Incorrectas(), (std::vector<std::string>{
                                 "      Línea 5 del fichero, registro CB 0001 del CP 00002, campo peso: "
                                 "\"+0000000015X\" no es un número.",
                                 "      No se pudo procesar registro CB 0001 del CP 00002",
                                 "   No se pudo procesar registro CP 00002"}));
    EXPECT_EQ(Filas("Productos_Desmotacion"), 1);
    EXPECT_EQ(Filas("Contabilidad_Balas"), 1);
    EXPECT_TRUE(Termino("          ... 1 error."));
}

TEST_F(Importacion, CamposConComillaLleganComoTexto) {
    GradoYFirmante();
    Bala("00001");
    Importar(Paquete(
        "14", {LC(1, "001", 1, "1", "S'M"), LB(1, 1, "00001"), LC(2, "002", 0, "1", "SM", "1'; DROP")}));
    EXPECT_TRUE(Termino("          ... 2 errores."));
    EXPECT_EQ(Filas("Lotes"), 0);
    EXPECT_EQ(Filas("Terceros"), 1);
}

TEST_F(Importacion, UnaLineaLBCortaRechazaSoloSuLote) {
    GradoYFirmante();
    Bala("00001");
    Bala("00002");
    Importar(
        Paquete("14", {LC(1, "001", 1), LB(1, 1, "00001").substr(0, 9), LC(2, "002", 1), LB(2, 1, "00002")}));
    EXPECT_TRUE(Termino("          ... 1 error."));
    EXPECT_EQ(Incorrectas().back(), "   No se pudo procesar registro LC 00001");
    EXPECT_EQ(Filas("Lotes"), 1);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Lotes WHERE Numero_Lote='002'"), 1);
}

// ---- the file whatever the case of its name, and a package that comes twice

TEST_F(Importacion, EnMinusculasSeEncuentraYDosVecesSeDiceQueYaSeImporto) {
    Bala("00001");
    const std::string nombre = Paquete("03", {BC(1, "1", "00001"), BC(2, "1", "00002")});
    std::filesystem::rename(carpetaPaquetes / nombre, carpetaPaquetes / "x0300007.e01");

    Importar("x0300007.e01");
    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_TRUE(Termino("          ... éxito."));
    EXPECT_EQ(Contador("03"), 7);

    // The same package again, its name typed in upper case: found, stored again as asked, and told.
    const double lote =
        Insertar("Lotes", {{"Tren_Desmotado", "1"}, {"Numero_Lote", "001"}, {"Tipo_Bala", "0"}});
    vexa::ConexionBD->Execute("UPDATE Balas SET Id_Lote=? WHERE Numero_Bala='00001'", {vb::Variant(lote)});
    ui->ResponderMsgBox(ventanas::vbYes);
    Importar("X0300007.E01");
    const std::string ya =
        "   El paquete 00007 de tipo 03 ya se había importado: el último importado de este tipo es el 00007 "
        "del 14/10/2023.";
    EXPECT_EQ(Incorrectas(), (std::vector<std::string>{
                                 "   No se pudo guardar en BD el registro BC 00001. La bala 100001 ya está "
                                 "en un Lote.",
                                 ya, "   1 registro rechazado por estar ya en el sistema."}));
    EXPECT_TRUE(Termino("          ... 1 error."));

    // An older package never takes the counter back.
    ui->ResponderMsgBox(ventanas::vbYes);
    Importar(Paquete("03", {BC(1, "1", "00002")}, -1, "00005"));
    EXPECT_TRUE(Termino("          ... éxito; el paquete ya se había importado."));
    EXPECT_EQ(Contador("03"), 7);
}

// A package of bales, lots, parties, contracts or cotton and product movements none of whose records
// was stored is not counted as imported: once mended, the same number loads as a new package, without
// the question of one already imported.
TEST_F(Importacion, PaqueteQueNoGuardaNingunRegistroNoCuentaComoImportado) {
    GradoYFirmante();
    Bala("00001");
    const std::string ct = Linea("CT", {{"codigo", "CT"},
                                        {"numero", vb::Variant(1L)},
                                        {"cifNif", "12345678Z"},
                                        {"contrato", "01000001"},
                                        {"fecha", vb::Variant(F(1, 3))},
                                        {"kilos", vb::Variant(12000L)},
                                        {"conAdendas", "0"},
                                        {"adendas", vb::Variant(0L)}});
    struct Caso {
        const char* tipo;
        std::vector<std::string> rechazado, corregido;
        const char* campana = "23";  // a parties package carries the campaign before
    };
    const std::vector<Caso> casos{
        {"06",
         {LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666X"))},
         {LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666Q"))},
         "22"},
        {"03", {Poner(BC(1, "1", "00001"), 22, "31022023")}, {BC(1, "1", "00001")}},
        {"14", {LC(1, "001", 1, "1", "XX"), LB(1, 1, "00001")}, {LC(1, "001", 1), LB(1, 1, "00001")}},
        {"26", {Poner(ct, 25, "31022023")}, {ct}},
        {"21", {CA(1, F(15, 8), "+", 5000)}, {CA(1, F(14, 10), "+", 5000)}},
        {"22",
         {CP(1, "E", "F", 150, 1), CB(1, 1, "01100001", "-00000000150")},
         {CP(1, "E", "F", 150, 1), CB(1, 1, "01100001", "+00000000150")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        Importar(Paquete(c.tipo, c.rechazado, -1, "00007", c.campana));
        EXPECT_EQ(Contador(c.tipo), 0);
        EXPECT_TRUE(
            Dicho("   No se ha guardado ningún registro del paquete 00007: no cuenta como importado y "
                  "podrá cargarse de nuevo una vez corregido."));
        ui->OlvidarInteracciones();
        Importar(Paquete(c.tipo, c.corregido, -1, "00007", c.campana));
        EXPECT_TRUE(Termino("          ... éxito.")) << (Incorrectas().empty() ? "" : Incorrectas().front());
        EXPECT_EQ(Contador(c.tipo), 7);
        EXPECT_TRUE(ui->Mensajes().empty()) << ui->Mensajes().front().texto;
    }
}

// The parties' counter also numbers the party packages the gin exports. A party package imported with
// a number below it loads its party and leaves the counter where it is, so the next export takes the
// number after the last one sent, never one already sent; one with the same or a higher number counts
// as today, and the next export follows it.
TEST_F(Importacion, UnPaqueteDeTercerosAnteriorNoHaceRetrocederElContadorDeLosExportados) {
    struct Caso {
        const char* importado;
        const char* nif;
        long contador;  // after the import; the next export takes the one after it
    };
    const Caso casos[] = {
        {"00001", "33333333P", 3},
        {"00003", "44444444A", 3},
        {"00007", "77777777B", 7},
    };
    const auto enviados = base.Carpeta() / "enviados";
    std::filesystem::create_directories(enviados);
    Tercero("12345678Z", "GARCIA");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.importado);
        vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=0 WHERE Tipo_Paquete='06'");
        vexa::ConexionBD->Execute("DELETE FROM Ficheros_Paquetes");
        // Three packages made and sent: their files leave the folder.
        for (long n = 1; n <= 3; ++n) {
            ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico()));
            const std::string hecho = vexa::FormarNombrePaquete("06", n);
            std::filesystem::rename(carpetaPaquetes / hecho, enviados / hecho);
        }
        ASSERT_EQ(Contador("06"), 3);

        const std::string importado =
            Paquete("06", {LineaSC(1, Bloque("MORA", "SOL", "LUIS", std::string(" ") + c.nif))}, -1,
                    c.importado, "22");
        Importar(importado);
        EXPECT_TRUE(Termino("          ... éxito.")) << (Incorrectas().empty() ? "" : Incorrectas().front());
        EXPECT_EQ(Numero(std::string("SELECT Count(*) FROM Terceros WHERE Cif_Nif='") + c.nif + "'"), 1);
        EXPECT_EQ(Contador("06"), c.contador);
        std::filesystem::remove(carpetaPaquetes / importado);

        ASSERT_TRUE(vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico()));
        EXPECT_EQ(Contador("06"), c.contador + 1);
        const std::string siguiente = vexa::FormarNombrePaquete("06", c.contador + 1);
        ASSERT_TRUE(std::filesystem::exists(carpetaPaquetes / siguiente));
        std::filesystem::rename(carpetaPaquetes / siguiente, enviados / siguiente);
    }
}

// An older package is loaded only when the user says so, asked before anything is written. Bale
// 00001 weighs 220 kg in package 00001 and 230 kg in package 00002, the authority's correction.
TEST_F(Importacion, PaqueteAnteriorSoloSeCargaSiElUsuarioLoPide) {
    const std::string anterior =
        "El paquete 00001 de tipo 03 es anterior al último importado: el último importado de este tipo es "
        "el ";
    const std::string pregunta =
        anterior +
        "00002 del 14/10/2023.\n\rSi lo carga, sus registros se guardarán sobre los que tiene ahora "
        "la base de datos, también sobre los que llegaron después en el paquete 00002, y el último "
        "importado seguirá siendo el 00002.\n\r¿Desea cargar el paquete 00001?";
    struct Caso {
        const char* caso;
        std::vector<int> respuestas;
        bool otroPuestoImporta00003;  // while the first question is open
        long peso;
        long contador;
        std::vector<std::string> incorrectas;
        std::string resumen;
    };
    const std::string noGuardado = "   No se ha guardado ningún registro del paquete.";
    const Caso casos[] = {
        {"no",
         {ventanas::vbNo},
         false,
         230,
         2,
         {"   " + anterior + "00002 del 14/10/2023.", noGuardado},
         "          ... paquete no cargado."},
        {"sí",
         {ventanas::vbYes},
         false,
         220,
         2,
         {"   " + anterior + "00002 del 14/10/2023."},
         "          ... éxito; el paquete ya se había importado."},
        // The answer was given on package 00002: under the write lock the last one is 00003, so the
        // user is asked again, on it.
        {"sí, pero otro puesto importa el 00003 entretanto",
         {ventanas::vbYes, ventanas::vbNo},
         true,
         240,
         3,
         {"   " + anterior + "00003 del 15/10/2023.", noGuardado},
         "          ... paquete no cargado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        vexa::ConexionBD->Execute("DELETE FROM Balas");
        vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=0 WHERE Tipo_Paquete='03'");
        ui->OlvidarInteracciones();
        Importar(Paquete("03", {BC(1, "1", "00001", "0", 220)}, -1, "00001"));
        Importar(Paquete("03", {BC(1, "1", "00001", "0", 230)}, -1, "00002"));
        ASSERT_EQ(Contador("03"), 2);
        ASSERT_TRUE(ui->Mensajes().empty()) << "each came after the last one: nothing asked";
        ui->OlvidarInteracciones();
        for (std::size_t i = 0; i < c.respuestas.size(); ++i)
            ui->ResponderMsgBox(c.respuestas[i], [&, i] {
                if (i != 0 || !c.otroPuestoImporta00003) return;
                ado::Connection otro;
                otro.Open(vexa::ConexionBD->Fichero());
                otro.BeginTrans();
                otro.Execute("UPDATE Balas SET Peso_Neto=240");
                otro.Execute(
                    "UPDATE Paquetes SET Numero_Paquete=3, Fecha_Emision_Paquete=? WHERE Tipo_Paquete='03'",
                    {vb::Variant(F(15, 10))});
                otro.CommitTrans();
                otro.Close();
            });

        Importar("X0300001.E01");

        ASSERT_EQ(ui->RespuestasPendientes(), 0u);
        const auto mensajes = ui->Mensajes();
        ASSERT_FALSE(mensajes.empty());
        EXPECT_EQ(mensajes.front().texto, pregunta);
        EXPECT_EQ(Incorrectas(), c.incorrectas);
        EXPECT_TRUE(Termino(c.resumen)) << Correctas().back();
        EXPECT_EQ(Numero("SELECT Peso_Neto FROM Balas WHERE Numero_Bala='00001'"), c.peso);
        EXPECT_EQ(Filas("Balas"), 1);
        EXPECT_EQ(Contador("03"), c.contador);
    }
}

// A refused field of a bale record is named with its line and record; the record is not stored and
// the rest of the package is.
TEST_F(Importacion, CampoDeBalaRechazadoSeNombraConSuLineaYRegistro) {
    const std::string bien = BC(2, "1", "00012");
    const auto cambiar = [&](std::size_t desde, const std::string& por) {
        return std::string(bien).replace(desde, por.size(), por);
    };
    const std::string lugar = "   Línea 3 del fichero, registro BC 00002, campo ";
    const std::vector<std::pair<std::string, std::string>> casos{
        {BC(2, "9", "00012"),
         "tren de desmotado: \"9\" no vale: una bala de tipo 0 (FIBRA) va en los trenes 1 a 5, los del "
         "Libro de Balas de Fibra."},
        {BC(2, "1", "00012", "1"),
         "tren de desmotado: \"1\" no vale: una bala de tipo 1 (FIBRA CON ALTO CONTENIDO EN IMPUREZAS) va "
         "en los trenes 6, 7 y 9, los del Libro de Balas de Fibra con Alto Contenido en Impurezas."},
        {cambiar(8, "0001X"), "número de bala: \"0001X\" no es un número."},
        {cambiar(14, "2X0"), "peso neto: \"2X0\" no es un número."},
        {cambiar(17, "7A5"), "humedad: \"7A5\" no es un número."},
        {cambiar(21, "31022023"), "fecha de creación: \"31022023\" no es una fecha válida."},
    };
    int numero = 1;
    for (const auto& [linea, motivo] : casos) {
        SCOPED_TRACE(motivo);
        vexa::ConexionBD->Execute("DELETE FROM Balas");
        // Bale 00001 starts its stand's first sheet: no question about the bale book.
        Importar(Paquete("03", {BC(1, "1", "00001"), linea}, -1,
                         vb::Format(vb::Variant(static_cast<std::int32_t>(numero++)), "00000")));
        EXPECT_EQ(Incorrectas(),
                  (std::vector<std::string>{lugar + motivo, "   No se pudo procesar registro BC 00002"}));
        EXPECT_TRUE(Termino("          ... 1 error."));
        EXPECT_EQ(Filas("Balas", "Numero_Bala", "Numero_Bala"), std::vector<std::string>{"00001|"});
    }
}

// Two workstations import the same package at once: the other one stores it while this one checks
// the file's structure. This one is told the package was imported, and loads nothing on No.
TEST_F(Importacion, DosPuestosImportanElMismoPaqueteALaVez) {
    const std::string nombre = Paquete("03", {BC(1, "1", "00001"), BC(2, "1", "00002")});
    vexa::ObservadorEstadoProceso observador;
    observador.Linea = [&](const std::string& linea, bool) {
        if (linea != " Se analiza la estructura básica de registros ...") return;
        ado::Connection otro;
        otro.Open(vexa::ConexionBD->Fichero());
        otro.BeginTrans();
        for (const char* bala : {"00001", "00002"})
            otro.Execute(
                "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto) VALUES (?, "
                "'1', ?, '0', 220)",
                {vb::Variant(++ultimoId), vb::Variant(std::string(bala))});
        otro.Execute("UPDATE Paquetes SET Numero_Paquete=7, Fecha_Emision_Paquete=? WHERE Tipo_Paquete='03'",
                     {vb::Variant(F(14, 10))});
        otro.CommitTrans();
        otro.Close();
    };
    vexa::InstalarObservadorEstadoProceso(observador);
    ui->ResponderMsgBox(ventanas::vbNo);
    Importar(nombre);
    vexa::InstalarObservadorEstadoProceso({});
    EXPECT_EQ(Incorrectas(),
              (std::vector<std::string>{
                  "   El paquete 00007 de tipo 03 ya se había importado: el último importado de "
                  "este tipo es el 00007 del 14/10/2023.",
                  "   No se ha guardado ningún registro del paquete."}));
    EXPECT_TRUE(Termino("          ... paquete no cargado."));
    EXPECT_EQ(Filas("Balas"), 2);
    EXPECT_EQ(Contador("03"), 7);
}

// Bales that no bale book could take would stop every later day close: the user is told which, why
// and what to do, and asked before anything is written; under the write lock the books are read
// again, and bales that a change made meanwhile adds are asked about again. Bale 00001 comes before
// the raw-cotton book's last sheet; bale 00002 (14/10) can go in
// (then with bale 00001, once its date is changed).
TEST_F(Importacion, BalasQueNingunLibroPuedeRecogerSePreguntanAntesDeCargar) {
    const auto pregunta = [](const std::string& balas) {
        return "El paquete 00007 de tipo 03 trae balas que ningún Libro de Balas podrá recoger: mientras no "
               "estén en una hoja, no podrá hacerse el Cierre del Día de siete días después de su fecha ni "
               "ninguno posterior.\n" +
               balas + "\n\r¿Desea cargar el paquete 00007?";
    };
    // Bale 00001 cannot go into a sheet of its day, and deleting it would leave the sheet of 14/10 without
    // its first bale: it goes into that sheet.
    const std::string algodon =
        "Ningún Libro de Balas puede recoger 01100001: su número cae en la hoja del tren 1 del 14/10/2023, "
        "de la bala 01100001 a la 01100002. Cambie la fecha de la bala 01100001 al 14/10/2023 (Modificar "
        "Bala).";
    const std::string hoja =
        "Hecho lo anterior, cree en el Libro de Balas la hoja del tren 1 del 14/10/2023.";
    const std::string dos = "La bala: 01100001 del 12/10/2023.";
    const std::string tres = "Las balas: 01100001 del 12/10/2023, 01100002 del 14/10/2023.";
    // With both books in its way, deleting the sheets of only one of them would not let a sheet take it:
    // both are named, in the order the sheet checks them. Deleting the bale is no way while bale 00002
    // follows it for another reason: the stand's next sheet would lack it.
    const std::string ambos =
        "Ningún Libro de Balas puede recoger 01100001: el Libro de Contabilidad de Algodón Bruto tiene ya "
        "una hoja del 13/10/2023 y el Libro de Productos de Desmotación de FIBRA tiene ya una hoja del "
        "14/10/2023, de su fecha (12/10/2023) o posterior. Borre las hojas con fecha 12/10/2023 o "
        "posterior del Libro de Contabilidad de Algodón Bruto y del Libro de Productos de Desmotación de "
        "FIBRA, por este orden.";
    const std::string productos =
        "Ningún Libro de Balas puede recoger 01100002: el Libro de Productos de Desmotación de FIBRA tiene "
        "ya una hoja del 14/10/2023, de su fecha (14/10/2023) o posterior. Borre las hojas con fecha "
        "14/10/2023 o posterior del Libro de Productos de Desmotación de FIBRA, o borre la bala 01100002.";
    const std::string hojas =
        "Hecho lo anterior, cree en el Libro de Balas, por este orden, la hoja del tren 1 "
        "del 12/10/2023 y la del tren 1 del 14/10/2023.";
    const std::string libros = "Después, vuelva a crear las de esos libros.";
    struct Caso {
        const char* caso;
        std::vector<int> respuestas;
        // What another workstation does while the first question is open.
        std::function<void(ado::Connection&)> entretanto;
        std::vector<std::string> preguntas;
        std::vector<std::string> incorrectas;
        std::string resumen;
        long balas, contador;
    };
    const std::string noGuardado = "   No se ha guardado ningún registro del paquete.";
    const auto hojaDeProductos = [&](ado::Connection& otro) {
        otro.Execute("INSERT INTO Libro_Productos_Desmotacion (Id, Tipo_Producto, Fecha) VALUES (?, 'F', ?)",
                     {vb::Variant(++ultimoId), vb::Variant(F(14, 10))});
    };
    const auto sinHojaDeAlgodon = [](ado::Connection& otro) {
        otro.Execute("DELETE FROM Libro_Contabilidad_Algodon");
    };
    const Caso casos[] = {
        {"no",
         {ventanas::vbNo},
         nullptr,
         {pregunta(dos + "\n" + algodon + "\n" + hoja)},
         {"   " + pregunta(dos).substr(0, pregunta(dos).find("\n")), "   " + dos, "   " + algodon,
          "   " + hoja, noGuardado},
         "          ... paquete no cargado.",
         0,
         0},
        {"sí",
         {ventanas::vbYes},
         nullptr,
         {pregunta(dos + "\n" + algodon + "\n" + hoja)},
         {"   " + pregunta(dos).substr(0, pregunta(dos).find("\n")), "   " + dos, "   " + algodon,
          "   " + hoja},
         "          ... éxito.",
         2,
         7},
        // Fewer bales without a book under the lock than the user let in: asked no more, nothing to tell.
        {"sí, y otro puesto borra entretanto la hoja del libro de algodón",
         {ventanas::vbYes},
         sinHojaDeAlgodon,
         {pregunta(dos + "\n" + algodon + "\n" + hoja)},
         {},
         "          ... éxito.",
         2,
         7},
        {"sí, pero otro puesto hace entretanto una hoja del libro de productos",
         {ventanas::vbYes, ventanas::vbNo},
         hojaDeProductos,
         {pregunta(dos + "\n" + algodon + "\n" + hoja),
          pregunta(tres + "\n" + ambos + "\n" + productos + "\n" + hojas + "\n" + libros)},
         {"   " + pregunta(dos).substr(0, pregunta(dos).find("\n")), "   " + tres, "   " + ambos,
          "   " + productos, "   " + hojas, "   " + libros, noGuardado},
         "          ... paquete no cargado.",
         0,
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* t : {"Balas", "Libro_Contabilidad_Algodon", "Libro_Productos_Desmotacion"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
        vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete=0 WHERE Tipo_Paquete='03'");
        Insertar("Libro_Contabilidad_Algodon", {{"Fecha", vb::Variant(F(13, 10))}});
        ui->OlvidarInteracciones();
        for (std::size_t i = 0; i < c.respuestas.size(); ++i)
            ui->ResponderMsgBox(c.respuestas[i], [&, i] {
                if (i != 0 || !c.entretanto) return;
                ado::Connection otro;
                otro.Open(vexa::ConexionBD->Fichero());
                c.entretanto(otro);
                otro.Close();
            });

        Importar(Paquete("03",
                         {BC(1, "1", "00001"), std::string(BC(2, "1", "00002")).replace(21, 8, "14102023")}));

        ASSERT_EQ(ui->RespuestasPendientes(), 0u);
        std::vector<std::string> preguntas;
        for (const auto& m : ui->Mensajes()) preguntas.push_back(m.texto);
        EXPECT_EQ(preguntas, c.preguntas);
        EXPECT_EQ(Incorrectas(), c.incorrectas);
        EXPECT_TRUE(Termino(c.resumen)) << Correctas().back();
        EXPECT_EQ(Filas("Balas"), c.balas);
        EXPECT_EQ(Contador("03"), c.contador);
    }
    // Bales that a book can take are loaded without a question (bale 00001 starts its stand's first
    // sheet).
    vexa::ConexionBD->Execute("DELETE FROM Libro_Contabilidad_Algodon");
    vexa::ConexionBD->Execute("DELETE FROM Libro_Productos_Desmotacion");
    ui->OlvidarInteracciones();
    Importar(Paquete("03", {BC(1, "1", "00001")}, -1, "00008"));
    EXPECT_TRUE(ui->Mensajes().empty());
    EXPECT_TRUE(Termino("          ... éxito."));
}

// A stand's sheets take its bales one day after another, the first from bale 1 and each one from the
// bale after the last of the sheet before: bales whose number no sheet can start with are asked about
// with the others, and deleting them is the only way out offered, since no book sheet deleted would
// let a sheet take them. Bales a sheet can take load with no question, also after the stand's stored
// bales on no sheet (one of them in a lot) or after its last sheet.
TEST_F(Importacion, BalasQueNingunaHojaPuedeEmpezarSePreguntanConSuUnicaSalida) {
    // Stand 1's bales from `desde` to `hasta`, created on that day of October.
    const auto balas = [](int desde, int hasta, int dia = 12) {
        std::vector<std::string> r;
        for (int n = desde; n <= hasta; ++n)
            r.push_back(std::string(BC(static_cast<int>(r.size()) + 1, "1",
                                       vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000")))
                            .replace(21, 2, vb::Format(vb::Variant(static_cast<std::int32_t>(dia)), "00")));
        return r;
    };
    const auto codigos = [](int desde, int hasta, bool conDia) {
        std::string t;
        for (int n = desde; n <= hasta; ++n)
            t += (n > desde ? ", " : "") +
                 ("011" + vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000")) +
                 (conDia ? " del 12/10/2023" : "");
        return t;
    };
    // The run of 12/10 lacks the bales from `debe` to the one before `empieza`: entering them, or
    // deleting the day's bales (nothing of the stand follows them), lets its sheet be made.
    const auto numeracion = [](int debe, int empieza, bool varias) {
        const auto codigo = [](int n) {
            return "011" + vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000");
        };
        return "en el tren 1 del 12/10/2023 " +
               (empieza - debe == 1 ? "falta la bala " + codigo(debe)
                                    : "faltan las balas " + codigo(debe) + " a " + codigo(empieza - 1)) +
               ". Añada en Balas con fecha 12/10/2023 " +
               (empieza - debe == 1 ? "la bala " + codigo(debe)
                                    : "las balas " + codigo(debe) + " a " + codigo(empieza - 1)) +
               " y haga la hoja del Libro de Balas del tren 1 del 12/10/2023, o borre ";
    };
    // The sheet that takes them is the way's that keeps them: deleting them needs none.
    const std::string hojaDel12 = ".";
    // Bales 1 to 5 of 11/10 on stand 1's first sheet.
    const auto hoja = [this] {
        const double id = Insertar(
            "Hojas_Libro_Balas",
            {{"Numero_Hoja", "0001"}, {"Tren_Desmotado", "1"}, {"Fecha_Creacion", vb::Variant(F(11, 10))}});
        for (int n = 1; n <= 5; ++n)
            vexa::ConexionBD->Execute(
                "UPDATE Balas SET Id_Hoja_Libro_Balas=?, Fecha_Creacion=? WHERE Id=?",
                {vb::Variant(id), vb::Variant(F(11, 10)),
                 vb::Variant(Bala(vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000")))});
    };
    // Bales 1 to 3 of 11/10 on no sheet, the third in a lot.
    const auto sinHoja = [this] {
        for (int n = 1; n <= 3; ++n)
            vexa::ConexionBD->Execute(
                "UPDATE Balas SET Fecha_Creacion=? WHERE Id=?",
                {vb::Variant(F(11, 10)),
                 vb::Variant(Bala(vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000"), "1",
                                  n == 3 ? Insertar("Lotes", {{"Numero_Lote", "001"}}) : 0))});
    };
    struct Caso {
        const char* caso;
        std::function<void()> preparar;
        std::vector<std::string> paquete;
        std::string balas;  // what the question says of them; empty: loaded with no question
    };
    const std::vector<Caso> casos{
        {"400 y 401 en un tren sin balas anteriores", [] {}, balas(400, 401),
         "Las balas: " + codigos(400, 401, true) + ".\nNingún Libro de Balas puede recoger " +
             codigos(400, 401, false) + ": " + numeracion(1, 400, true) + "las balas 01100400 y 01100401" +
             hojaDel12},
        {"con una hoja posterior del libro de algodón bruto, que no basta borrar",
         [this] {
             Insertar("Libro_Contabilidad_Algodon", {{"Fecha", vb::Variant(F(13, 10))}});
         },
         balas(400, 400),
         "La bala: 01100400 del 12/10/2023.\nNingún Libro de Balas puede recoger 01100400: el Libro de "
         "Contabilidad de Algodón Bruto tiene ya una hoja del 13/10/2023, de su fecha (12/10/2023) o "
         "posterior, y en el tren 1 del 12/10/2023 faltan las balas 01100001 a 01100399. Borre las hojas con "
         "fecha 12/10/2023 o posterior del Libro de Contabilidad de Algodón Bruto, añada en Balas con fecha "
         "12/10/2023 las balas 01100001 a 01100399, haga la hoja del Libro de Balas del tren 1 del "
         "12/10/2023 y vuelva a crear las de ese libro, o borre la bala 01100400."},
        {"más de diez", [] {}, balas(400, 411),
         "Las balas: " + codigos(400, 409, true) + " y 2 más.\nNingún Libro de Balas puede recoger " +
             codigos(400, 409, false) + " y 2 más: " + numeracion(1, 400, true) + "las balas " +
             codigos(400, 409, false) + " y otras 2" + hojaDel12},
        {"tras la última hoja del tren", hoja, balas(6, 7), ""},
        {"sin seguir a la última hoja del tren", hoja, balas(8, 8),
         "La bala: 01100008 del 12/10/2023.\nNingún Libro de Balas puede recoger 01100008: " +
             numeracion(6, 8, false) + "la bala 01100008" + hojaDel12},
        {"tras las balas sin hoja de un día anterior", sinHoja, balas(4, 5), ""},
        {"sin seguir a las balas sin hoja de un día anterior", sinHoja, balas(5, 6),
         "Las balas: 01100005 del 12/10/2023, 01100006 del 12/10/2023.\nNingún Libro de Balas puede recoger "
         "01100005, 01100006: " +
             numeracion(4, 5, true) + "las balas 01100005 y 01100006" + hojaDel12},
    };
    int numero = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* t : {"Balas", "Lotes", "Hojas_Libro_Balas", "Libro_Contabilidad_Algodon"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
        c.preparar();
        const long antes = Filas("Balas");
        ui->OlvidarInteracciones();
        if (!c.balas.empty()) ui->ResponderMsgBox(ventanas::vbNo);
        const std::string paquete = vb::Format(vb::Variant(static_cast<std::int32_t>(numero++)), "00000");
        Importar(Paquete("03", c.paquete, -1, paquete));

        ASSERT_EQ(ui->RespuestasPendientes(), 0u);
        if (c.balas.empty()) {
            EXPECT_TRUE(ui->Mensajes().empty());
            EXPECT_TRUE(Termino("          ... éxito.")) << Correctas().back();
            EXPECT_EQ(Filas("Balas"), antes + static_cast<long>(c.paquete.size()));
            continue;
        }
        ASSERT_EQ(ui->Mensajes().size(), 1u);
        EXPECT_EQ(ui->Mensajes()[0].texto,
                  "El paquete " + paquete +
                      " de tipo 03 trae balas que ningún Libro de Balas podrá recoger: mientras no estén en "
                      "una hoja, no podrá hacerse el Cierre del Día de siete días después de su fecha ni "
                      "ninguno posterior.\n" +
                      c.balas + "\n\r¿Desea cargar el paquete " + paquete + "?");
        EXPECT_TRUE(Termino("          ... paquete no cargado."));
        EXPECT_EQ(Filas("Balas"), antes);
    }
}

// The look at the bale books over a bale package is a few statements for the whole package, each on
// an index: as many for 40 bales on two stands as for 2, with stored bales on a sheet and on none.
TEST_F(Importacion, LibrosDeBalasSeMiranConPocasSentenciasParaTodoElPaquete) {
    const double hoja = Insertar(
        "Hojas_Libro_Balas",
        {{"Numero_Hoja", "0001"}, {"Tren_Desmotado", "1"}, {"Fecha_Creacion", vb::Variant(F(11, 10))}});
    vexa::ConexionBD->Execute("UPDATE Balas SET Id_Hoja_Libro_Balas=? WHERE Id=?",
                              {vb::Variant(hoja), vb::Variant(Bala("00001"))});
    Bala("00002");
    std::vector<std::size_t> sentencias;
    for (int balas : {2, 40}) {
        std::vector<std::string> registros;
        for (int n = 1; n <= balas; ++n)
            registros.push_back(
                BC(n, n % 2 ? "1" : "3",
                   vb::Format(vb::Variant(static_cast<std::int32_t>(2 + (n + 1) / 2)), "00000")));
        const vexa::BalasDelPaquete paquete(carpetaPaquetes / Paquete("03", registros));
        ado::RegistroSentencias registro(*vexa::ConexionBD);
        EXPECT_FALSE(paquete.SinLibro().empty());  // stand 3 starts at bale 3
        sentencias.push_back(registro.Sentencias().size());
        EXPECT_EQ(comun::Recorridos(*vexa::ConexionBD, registro.Sentencias()), "") << balas;
    }
    EXPECT_EQ(sentencias[0], sentencias[1]);
    EXPECT_LE(sentencias[1], 15u);
}

// A product entry's bale line carries the bale code in a field of 8 characters: a line with a longer
// code is refused with its entry, naming the line, the code and the limit; nothing of either is stored.
// A line long for another reason is named with its length.
TEST_F(Importacion, LineaDeBalaConCodigoMasLargoQueSuCampoSeRechaza) {
    const std::string bien = CB(1, 1, "01100001", "+00000000150");
    const std::string lugar = "      Línea 3 del fichero, registro CB 0001 del CP 00001";
    const std::vector<std::pair<std::string, std::string>> casos{
        {std::string(bien).insert(11, "0"),
         lugar + ", campo número de bala: el código \"001100001\" tiene 9 caracteres y no puede pasar de 8."},
        {std::string(bien).insert(11, "AB"),
         lugar +
             ", campo número de bala: el código \"AB01100001\" tiene 10 caracteres y no puede pasar de 8."},
        {bien + "0", lugar + ": mide 34 caracteres en lugar de 33."},
    };
    int numero = 1;
    for (const auto& [linea, motivo] : casos) {
        SCOPED_TRACE(motivo);
        const std::string paquete = vb::Format(vb::Variant(static_cast<std::int32_t>(numero++)), "00000");
        Importar(Paquete("22", {CP(1, "E", "F", 150, 1), linea}, -1, paquete));
        // The reason, and the entry refused with it: nothing the refused line leaves wrong is told again.
        EXPECT_EQ(Incorrectas(),
                  (std::vector<std::string>{motivo, "      El tamaño del registro CB no es correcto",
                                            "   No se pudo procesar registro CP 00001",
                                            "   No se ha guardado ningún registro del paquete " + paquete +
                                                ": no cuenta como importado y podrá cargarse de nuevo una "
                                                "vez corregido."}));
        EXPECT_TRUE(Termino("          ... 1 error."));
        EXPECT_EQ(Filas("Productos_Desmotacion"), 0);
        EXPECT_EQ(Filas("Contabilidad_Balas"), 0);
        EXPECT_EQ(Filas("Stock_Balas"), 0);
    }
}

// The field-reading routine of every package refuses a byte that is no character of Windows-1252: the
// record of that line is refused with the line and the field, its bale lines passed over, and the
// next record is stored.
TEST_F(Importacion, ByteQueNoEsCaracterRechazaSuRegistro) {
    const std::string motivo =
        ": el byte 0x90 no es un carácter de Windows-1252; corrija el fichero o pida que "
        "lo envíen de nuevo.";
    const std::string raro = vb::Chr(0x90);
    std::string cp = CP(1, "E", "F", 150, 1);
    cp.replace(cp.find("FIBRA"), 5, "FI" + raro + "RA");
    std::string cb = CB(1, 1, "01100001", "+00000000150");
    cb.replace(12, 1, raro);
    const std::vector<std::pair<std::vector<std::string>, std::string>> casos{
        {{cp, CB(1, 1, "01100001", "+00000000150")},
         "   Línea 2 del fichero, registro CP 00001, campo concepto" + motivo},
        {{CP(1, "E", "F", 150, 1), cb},
         "   Línea 3 del fichero, registro CB 00001, campo número de bala" + motivo},
    };
    int numero = 1;
    for (const auto& [lineas, incorrecta] : casos) {
        SCOPED_TRACE(incorrecta);
        std::vector<std::string> registros = lineas;
        registros.push_back(CP(2, "E", "F", 160, 1));
        registros.push_back(CB(2, 1, "01100002", "+00000000160"));
        Importar(Paquete("22", registros, -1,
                         vb::Format(vb::Variant(static_cast<std::int32_t>(numero++)), "00000")));
        EXPECT_EQ(Incorrectas(),
                  (std::vector<std::string>{incorrecta, "   No se pudo procesar registro CP 00001"}));
        EXPECT_TRUE(Termino("          ... 1 error."));
        EXPECT_EQ(Filas("Contabilidad_Balas", "Numero_Bala", "Numero_Bala"),
                  std::vector<std::string>{"01100002|"});
        vexa::ConexionBD->Execute("DELETE FROM Contabilidad_Balas");
        vexa::ConexionBD->Execute("DELETE FROM Stock_Balas");
        vexa::ConexionBD->Execute("DELETE FROM Productos_Desmotacion");
    }
}

// A text a record class cannot store refuses that record on its line, naming the field, for every
// package type that brings free text: the rest of the package loads, and no error window is shown.
TEST_F(Importacion, TextoQueSuRegistroNoGuardaRechazaSoloEseRegistroEnCadaTipo) {
    struct Tipo {
        const char* tipo;
        const char* codigo;
        std::vector<std::string> bien;  // a good record, then the one whose field gets the byte
        std::vector<std::string> otro;
        const char* campo;
        const char* tabla;
        const char* nombrado;   // how the refusal names the field
        std::size_t desde = 0;  // where in the field the byte goes
        // What the refusal says after the record, before the field's words: a field checked before
        // the record is stored is named by the package's word for it as well.
        std::string lugar;
        std::string campana = "23";
        std::function<void()> preparar;
        // The lines the status window lists: a refused lot's bale lines are listed as not processed too.
        std::size_t dichas = 2;
    };
    // Every lot of the lots package names the grade SM and a stored signer, and takes a stored bale.
    const auto lotes = [this] {
        GradoYFirmante();
        Bala("00001");
        Bala("00002");
    };
    const std::vector<Tipo> tipos{
        {"03", "BC", {BC(1, "1", "00001")}, {BC(2, "1", "00002")}, "turno", "Balas", "Turno Desmotacion"},
        {"21",
         "CA",
         {CA(1, F(14, 10), "+", 10)},
         {CA(2, F(14, 10), "+", 20)},
         "concepto",
         "Contabilidad_Algodon",
         "Concepto"},
        {"22",
         "CP",
         {CP(1, "E", "F", 150, 1), CB(1, 1, "01100001", "+00000000150")},
         {CP(2, "E", "F", 160, 1), CB(2, 1, "01100002", "+00000000160")},
         "albaran",
         "Productos_Desmotacion",
         "Numero Albaran"},
        {"06",
         "SC",
         {LineaSC(1, Bloque("PEREZ", "GIL", "EVA", " 11111111H"))},
         {LineaSC(2, Bloque("MORA", "SOL", "LUIS", " 66666666Q"))},
         "direccion",
         "Terceros",
         "Direccion",
         0,
         "",
         "22"},
        {"14",
         "LC",
         {LC(1, "001", 1), LB(1, 1, "00001")},
         {LC(2, "002", 1), LB(2, 1, "00002")},
         "grado",
         "Lotes",
         "Grado",
         1,
         ", campo grado",
         "23",
         lotes,
         4},
        // The contract's number keeps the gin's code before the byte, which the number's rule asks first.
        {"26",
         "CT",
         {CT(1, "01000001")},
         {CT(2, "01000002")},
         "contrato",
         "ContratosTerceros",
         "Contrato",
         2,
         "",
         "23",
         [this] { Tercero("12345678Z", "PÉREZ", "GIL", "EVA"); }},
    };
    const std::vector<std::pair<const char*, std::string>> bytes{
        {"retorno de carro", "\r"}, {"ESC", "\x1B"}, {"tabulador", "\t"}, {"Ctrl-Z", "\x1A"}};
    int numero = 1;
    for (const auto& t : tipos)
        for (const auto& [nombre, byte] : bytes) {
            SCOPED_TRACE(std::string(t.tipo) + " " + nombre);
            for (const char* tabla : {"Balas", "Contabilidad_Algodon", "Contabilidad_Balas", "Stock_Balas",
                                      "Productos_Desmotacion", "Terceros", "Lotes", "Grado_Lotes",
                                      "ContratosTerceros", "AdendasContratos"})
                vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
            if (t.preparar) t.preparar();
            ui->OlvidarInteracciones();
            std::vector<std::string> registros = t.otro;
            for (const auto& c : vexa::Diseno(t.codigo).Campos)
                if (c.Nombre == t.campo) registros.front()[c.Posicion - 1 + t.desde] = byte[0];
            registros.insert(registros.begin(), t.bien.begin(), t.bien.end());
            const long linea = static_cast<long>(t.bien.size()) + 2;
            const std::string paquete = vb::Format(vb::Variant(static_cast<std::int32_t>(numero++)), "00000");
            Importar(Paquete(t.tipo, registros, -1, paquete, t.campana));
            const std::string registro = std::string(t.codigo) + " 00002";
            ASSERT_EQ(Incorrectas().size(), t.dichas) << ::testing::PrintToString(Incorrectas());
            EXPECT_EQ(Incorrectas()[0].rfind("   Línea " + std::to_string(linea) + " del fichero, registro " +
                                                 registro + t.lugar + ": El dato " + t.nombrado +
                                                 " lleva en la posición " + std::to_string(t.desde + 1) + " ",
                                             0),
                      0u)
                << Incorrectas()[0];
            EXPECT_EQ(Incorrectas().back(), "   No se pudo procesar registro " + registro);
            EXPECT_TRUE(Termino("          ... 1 error."));
            EXPECT_EQ(Filas(t.tabla), 1);
            EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
            for (const auto& i : ui->Interacciones())
                EXPECT_NE(i.tipo, ventanas::TipoInteraccion::Modal) << i.texto;
        }
}

// Each field a package stores is asked the rule its window's box asks, of the record class where one
// keeps it: a record that breaks it is refused naming its line and field, and nothing of it is stored;
// no field refused but the CIF/NIF blames the CIF/NIF. Where a window takes the field, a row drives
// the window with the same value: refused in the same words, nothing stored.
TEST_F(Importacion, CadaCampoSePideComoLoPideSuVentana) {
    const ConAdministrador administrador;
    const std::string bc = BC(1, "1", "00001"), lc = LC(1, "001", 1), ca = CA(1, F(14, 10), "+", 10),
                      cp = CP(1, "E", "F", 150, 1), ct = CT(1, "01000001"),
                      sc = LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666Q"));
    const std::string cb = CB(1, 1, "01100001", "+00000000150"), lb = LB(1, 1, "00001");
    const std::string tipos =
        "debe ser 0 (FIBRA), 1 (FIBRA CON ALTO CONTENIDO EN IMPUREZAS) o 2 (RESTOS MUESTRAS).";
    const std::string formato = vexadat::TextoNumeroContratoNoValido("01");
    struct Caso {
        const char* tipo;
        std::vector<std::string> lineas;
        const char* diseno;
        const char* campo;
        std::string motivo;  // the beginning of why
        const char* tabla;   // where the record would have gone
        long linea = 2;      // the line refused, its record and how far in its line's words begin
        std::string registro = {};
        std::string sangria = "   ";
        std::function<void()> ventana = {};  // the window's path in place of the package's
    };
    const auto elegir = [](QComboBox* combo, const char* texto) {
        const int i = combo->findText(QString::fromUtf8(texto));
        ASSERT_GE(i, 0) << texto;
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    };
    // The raw-cotton movements' editor adding a movement of that concept.
    const auto algodon = [&](const std::string& concepto) {
        return [&elegir, concepto] {
            vexa::frmContabilidadAlgodon f;
            f.Load();
            f.AccionAñadir();
            T(f.txtFechaAsiento, "14/10/2023");
            elegir(f.cboEntradaSalida, "ENTRADA");
            T(f.txtConcepto, concepto);
            T(f.txtCantidad, "10");
            f.cmdAceptar_Click();
            EXPECT_FALSE(f.fraContabilidadAlgodon->isHidden());
        };
    };
    // The products editor adding seeds moved by that operation, of that quantity.
    const auto productos = [&](const char* operacion, const std::string& cantidad) {
        return [&elegir, operacion, cantidad] {
            vexa::ModoGestionContabilidadProductos = "Añadir";
            vexa::frmGestionContabilidadProductos e;
            e.Load();
            T(e.txtNumeroAlbaran, "A");
            T(e.txtFecha, "14/10/2023");
            elegir(e.cboTipoProducto, "SEMILLAS");
            elegir(e.cboOperacion, operacion);
            elegir(e.cboOrigen, "ORIGEN COMUNITARIO");
            e.cboConcepto->setCurrentText("COMPRA");
            T(e.txtCantidad, cantidad);
            e.cmdAceptar_Click();
            e.Unload();
        };
    };
    // The contracts window adding a contract of that number, "Aceptar" clicked straight from its box.
    const auto contratos = [&](const std::string& numero) {
        return [numero] {
            vexa::frmContratos f;
            f.Load();
            f.AccionAñadir();
            T(f.txtCifNif, "12345678Z");
            T(f.txtNumeroContrato, numero);
            T(f.txtFechaContrato, "01/03/2023");
            T(f.txtKilosContratados, "12000");
            f.cmdAceptar_Click();
            EXPECT_FALSE(f.fraContratos->isHidden());
        };
    };
    const std::string vacio = "Por favor, introduzca el concepto del Asiento de Contabilida.",
                      negativo =
                          "Está insertando un registro negativo. La cantidad no puede ser mayor que 0.";
    // A contract of two addenda, of the day `dia` and number `numero` each.
    const std::string ct2 = Poner(ct, 44, "12");
    const auto ac = [](int indice, int numero, const vb::Fecha& dia) {
        return Linea("AC", {{"codigo", "AC"},
                            {"numero", vb::Variant(1L)},
                            {"indice", vb::Variant(static_cast<long>(indice))},
                            {"adenda", vb::Variant(static_cast<long>(numero))},
                            {"fecha", vb::Variant(dia)},
                            {"kilos", vb::Variant(100L)}});
    };
    const std::vector<Caso> casos{
        {"03", {Poner(bc, 14, "5")}, "BC", "tipoBala", "\"5\" no vale: " + tipos, "Balas"},
        {"03",
         {Poner(bc, 9, "00000")},
         "BC",
         "bala",
         "\"00000\" no vale: debe ser un número entero entre 1 y 99.999.",
         "Balas"},
        {"03",
         {Poner(bc, 8, "8")},
         "BC",
         "tren",
         "\"8\" no vale: el tren 8 es solo de balas de tipo 2",
         "Balas"},
        {"03", {Poner(bc, 15, "1A0")}, "BC", "pesoNeto", "\"1A0\" no es un número.", "Balas"},
        {"03", {Poner(bc, 22, "31022023")}, "BC", "fecha", "\"31022023\" no es una fecha válida.", "Balas"},
        {"14", {Poner(lc, 12, "5"), lb}, "LC14", "tipoBala", "\"5\" no vale: " + tipos, "Lotes"},
        {"14", {Poner(lc, 28, "X"), lb}, "LC14", "sistema", "\"X\" no vale: debe ser R o S.", "Lotes"},
        {"14", {Poner(lc, 9, "000"), lb}, "LC14", "lote", "\"000\" no vale: ", "Lotes"},
        {"14",
         {Poner(lc, 13, "31022023"), lb},
         "LC14",
         "fecha",
         "\"31022023\" no es una fecha válida.",
         "Lotes"},
        {"14",
         {Poner(lc, 21, "XX     "), lb},
         "LC14",
         "grado",
         "el GRADO \"XX\" indicado en el lote no es válido.",
         "Lotes"},
        {"14",
         {Poner(lc, 29, "99999999R "), lb},
         "LC14",
         "firmante",
         "el NIF del personal desmotadora no es válido (no existe o no es personal desmotadora).",
         "Lotes"},
        {"21",
         {Poner(ca, 92, "X")},
         "CA",
         "signo",
         "\"X\" no vale: debe ser +, - o un blanco.",
         "Contabilidad_Algodon"},
        {"21", {Poner(ca, 17, A("", 75))}, "CA", "concepto", vacio, "Contabilidad_Algodon"},
        {"21", {}, "", "concepto", vacio, "Contabilidad_Algodon", 0, "", "", algodon("   ")},
        {"21", {}, "", "concepto", vacio, "Contabilidad_Algodon", 0, "", "", algodon("")},
        {"21",
         {Poner(ca, 16, "X")},
         "CA",
         "movimiento",
         "\"X\" no vale: debe ser E o S.",
         "Contabilidad_Algodon"},
        {"21",
         {Poner(ca, 93, "0000000001O")},
         "CA",
         "cantidad",
         "\"0000000001O\" no es un número.",
         "Contabilidad_Algodon"},
        {"22",
         {Poner(cp, 32, "X"), cb},
         "CP",
         "producto",
         "\"X\" no vale: debe ser G, F o S.",
         "Productos_Desmotacion"},
        {"22",
         {Poner(cp, 113, "X"), cb},
         "CP",
         "produccion",
         "\"X\" no vale: debe ser C, E o P.",
         "Productos_Desmotacion"},
        {"22",
         {Poner(cp, 114, "X"), cb},
         "CP",
         "signoCantidad",
         "\"X\" no vale: debe ser - o +.",
         "Productos_Desmotacion"},
        {"22",
         {Poner(cp, 31, "X"), cb},
         "CP",
         "movimiento",
         "\"X\" no vale: debe ser N, M, E o S.",
         "Productos_Desmotacion"},
        // A MENOS ENTRADA or MENOS SALIDA takes kilos back: a positive one is refused.
        {"22", {Poner(cp, 31, "M"), cb}, "CP", "signoCantidad", negativo, "Productos_Desmotacion"},
        {"22", {Poner(cp, 31, "N"), cb}, "CP", "signoCantidad", negativo, "Productos_Desmotacion"},
        {"22",
         {},
         "",
         "cantidad",
         negativo,
         "Productos_Desmotacion",
         0,
         "",
         "",
         productos("MENOS ENTRADA", "500")},
        {"22",
         {},
         "",
         "cantidad",
         negativo,
         "Productos_Desmotacion",
         0,
         "",
         "",
         productos("MENOS SALIDA", "1")},
        // The number the contracts window takes: 8 digits beginning with the gin's code.
        {"26",
         {Poner(ct, 17, "0100001 ")},
         "CT",
         "contrato",
         "\"0100001 \". " + formato,
         "ContratosTerceros"},
        {"26",
         {Poner(ct, 17, "02000001")},
         "CT",
         "contrato",
         "\"02000001\". " + formato,
         "ContratosTerceros"},
        {"26", {}, "", "contrato", formato, "ContratosTerceros", 0, "", "", contratos("0100001")},
        // Eight characters are not enough: a pasted tab turned blank inside the number is not a number.
        {"26",
         {Poner(ct, 17, "0100 001")},
         "CT",
         "contrato",
         "\"0100 001\". " + formato,
         "ContratosTerceros"},
        {"26", {}, "", "contrato", formato, "ContratosTerceros", 0, "", "", contratos("0100 001")},
        {"26",
         {Poner(ct, 44, "X")},
         "CT",
         "conAdendas",
         "\"X\" no vale: debe ser 0 o 1.",
         "ContratosTerceros"},
        {"26", {Poner(ct, 45, "X")}, "CT", "adendas", "\"X\" no es un número.", "ContratosTerceros"},
        {"26",
         {Poner(ct, 25, "31022023")},
         "CT",
         "fecha",
         "\"31022023\" no es una fecha válida.",
         "ContratosTerceros"},
        {"26",
         {Poner(ct, 33, "0000001200O")},
         "CT",
         "kilos",
         "\"0000001200O\" no es un número.",
         "ContratosTerceros"},
        // An addendum as the addenda window takes one: not before its contract, its number its own.
        {"26",
         {ct2, ac(1, 1, F(28, 2)), ac(2, 2, F(2, 4))},
         "AC",
         "fecha",
         "La fecha de la adenda : 28/02/2023 no puede ser anterior a la fecha del contrato : 01/03/2023 al "
         "que "
         "pertenece.",
         "ContratosTerceros",
         3,
         "AC 0001 del CT 00001",
         "      "},
        {"26",
         {ct2, ac(1, 1, F(2, 4)), ac(2, 1, F(2, 4))},
         "AC",
         "adenda",
         "La Adenda : 1 ya existe para el Contrato 01000001. Debe indicar un número de adenda diferente.",
         "ContratosTerceros",
         4,
         "AC 0002 del CT 00001",
         "      "},
        {"06", {Poner(sc, 303, "X")}, "SC", "personal", "\"X\" no vale: debe ser S o N.", "Terceros"},
        {"06", {Poner(sc, 307, "s")}, "SC", "extranjero", "\"s\" no vale: debe ser S o N.", "Terceros"},
        {"06", {Poner(sc, 198, "4X")}, "SC", "provincia", "", "Terceros"},
        {"06", {Poner(sc, 250, "9X9")}, "SC", "municipio", "", "Terceros"},
    };
    int numero = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.ventana ? "ventana " : "paquete ") + c.tipo + " " + c.campo + ": " +
                     c.motivo);
        for (const char* tabla :
             {"Balas", "Lotes", "Grado_Lotes", "Terceros", "ContratosTerceros", "Contabilidad_Algodon",
              "Productos_Desmotacion", "Contabilidad_Balas", "Stock_Balas"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
        // What a good record of each type names is stored: the lot's grade, signer and bale, the
        // contract's holder.
        GradoYFirmante();
        Bala("00001");
        const long antes = Filas(c.tabla);
        if (c.ventana) {
            ui->OlvidarInteracciones();
            vexa::ReiniciarEstadoProceso();
            c.ventana();
            EXPECT_TRUE(Dicho(c.motivo));
            EXPECT_EQ(Filas(c.tabla), antes);
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
            EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
            continue;
        }
        const std::string registro =
            c.registro.empty() ? vb::Left(c.lineas.front(), 2) + " 00001" : c.registro;
        Importar(Paquete(c.tipo, c.lineas, -1,
                         vb::Format(vb::Variant(static_cast<std::int32_t>(numero++)), "00000"),
                         std::string(c.tipo) == "06" ? "22" : "23"));
        ASSERT_FALSE(Incorrectas().empty());
        const std::string esperado =
            c.sangria + vexa::LugarEnFichero(c.linea, registro, c.diseno, c.campo) + ": " + c.motivo;
        EXPECT_EQ(Incorrectas()[0].rfind(esperado, 0), 0u) << Incorrectas()[0] << "\n" << esperado;
        for (const auto& l : Incorrectas()) EXPECT_EQ(l.find("no es correcto"), std::string::npos) << l;
        EXPECT_EQ(vexa::ErroresPaquete, 1);
        EXPECT_EQ(Filas(c.tabla), antes);
        EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
    }
}

// A bale's shift is kept in capitals, as the bale editor's box writes it, whichever path brings it:
// the editor adding or changing a bale, a bales package bringing a new bale or one already stored.
TEST_F(Importacion, ElTurnoDeUnaBalaSeGuardaEnMayusculasPorCadaCamino) {
    const ConAdministrador administrador;
    int paquetes = 0;
    const auto paquete = [&](const std::string& turno) {
        return Paquete("03",
                       {Linea("BC", {{"codigo", "BC"},
                                     {"numero", vb::Variant(1L)},
                                     {"tren", "1"},
                                     {"bala", "00001"},
                                     {"tipoBala", "0"},
                                     {"pesoNeto", vb::Variant(210L)},
                                     {"humedad", vb::Variant(75L)},
                                     {"turno", turno},
                                     {"fecha", vb::Variant(F(12, 10))}})},
                       -1, vb::Format(vb::Variant(static_cast<long>(++paquetes)), "00000"));
    };
    enum class Camino { Anadir, Modificar, PaqueteNueva, PaqueteGuardada };
    const std::pair<Camino, const char*> caminos[] = {{Camino::Anadir, "editor / Añadir"},
                                                      {Camino::Modificar, "editor / Modificar"},
                                                      {Camino::PaqueteNueva, "paquete 03, bala nueva"},
                                                      {Camino::PaqueteGuardada, "paquete 03, bala guardada"}};
    for (const auto& [camino, nombre] : caminos)
        for (const auto& [tecleado, guardado] :
             {std::pair{"b", "B"}, std::pair{"ñ", "Ñ"}, std::pair{"C", "C"}}) {
            SCOPED_TRACE(std::string(nombre) + " " + tecleado);
            vexa::ConexionBD->Execute("DELETE FROM Balas");
            ui->OlvidarInteracciones();
            switch (camino) {
                case Camino::Anadir:
                    GuardarBalaEnVentana(true, "12/10/2023", tecleado);
                    break;
                case Camino::Modificar:
                    GuardarBalaEnVentana(false, "", tecleado);
                    break;
                case Camino::PaqueteNueva:
                    Importar(paquete(tecleado));
                    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
                    break;
                case Camino::PaqueteGuardada:
                    Bala("00001");
                    Importar(paquete(tecleado));
                    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
                    break;
            }
            EXPECT_EQ(Filas("Balas", "Numero_Bala, Turno_Desmotacion", "Id"),
                      std::vector<std::string>{"00001|" + std::string(guardado) + "|"});
            EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
        }
}

// ---- what a clerk's mail or editor adds at the end of a file

TEST_F(Importacion, LineasVaciasTrasElUltimoRegistroNoSonRegistros) {
    GradoYFirmante();
    for (int i = 1; i <= 2; ++i) Bala(vb::Format(vb::Variant(static_cast<std::int32_t>(i)), "00000"));
    struct Caso {
        const char* tipo;
        std::vector<std::string> registros;
        const char* comprobacion;  // what the whole package stores
        long esperado;
    };
    const std::vector<Caso> casos{
        {"03",
         {BC(1, "1", "00003"), BC(2, "1", "00004")},
         "SELECT Count(*) FROM Balas WHERE Numero_Bala IN ('00003', '00004')",
         2},
        {"14",
         {LC(1, "001", 1), LB(1, 1, "00001"), LC(2, "002", 1), LB(2, 1, "00002")},
         "SELECT Count(*) FROM Lotes WHERE Numero_Balas = 1 AND Numero_Balas = (SELECT Count(*) FROM Balas "
         "WHERE Balas.Id_Lote = Lotes.Id)",
         2},
        {"21",
         {CA(1, F(14, 10), "+", 10), CA(2, F(14, 10), "-", 20)},
         "SELECT Count(*) FROM Contabilidad_Algodon",
         2},
        {"22",
         {CP(1, "E", "F", 150, 1), CB(1, 1, "01100001", "+00000000150"), CP(2, "E", "F", 160, 1),
          CB(2, 1, "01100002", "+00000000160")},
         "SELECT Count(*) FROM Productos_Desmotacion WHERE Numero_Balas = 1 AND Numero_Balas = (SELECT "
         "Count(*) FROM Contabilidad_Balas WHERE Contabilidad_Balas.Id_Productos = Productos_Desmotacion.Id)",
         2},
    };
    // The ends a file may have after its last record's line end: one empty line (CR LF, or LF), several,
    // or lines that only look empty: blanks, a tab, the end-of-file byte Ctrl-Z, with or without their
    // own line end.
    const std::vector<std::pair<const char*, std::string>> finales{
        {"una línea vacía", "\r\n"},
        {"una línea vacía con LF", "\n"},
        {"tres líneas vacías", "\r\n\r\n\r\n"},
        {"una línea de blancos", "     \r\n"},
        {"blancos sin fin de línea", "   "},
        {"un tabulador", "\t\r\n"},
        {"Ctrl-Z", "\x1A"},
        {"una línea vacía y Ctrl-Z", "\r\n\x1A"},
        {"blancos, tabulador y Ctrl-Z en líneas", " \t \r\n\x1A\r\n"}};
    int numero = 1;
    for (const auto& c : casos) {
        for (const auto& [final, bytes] : finales) {
            const std::string caso = std::string(c.tipo) + ", " + final;
            const std::string nombre =
                Paquete(c.tipo, c.registros, -1,
                        vb::Format(vb::Variant(static_cast<std::int32_t>(numero++)), "00000"));
            std::ofstream(carpetaPaquetes / nombre, std::ios::binary | std::ios::app) << bytes;
            Importar(nombre);
            EXPECT_TRUE(Incorrectas().empty()) << caso << ": " << Incorrectas().front();
            EXPECT_EQ(vexa::ErroresPaquete, 0) << caso;
            EXPECT_EQ(Numero(c.comprobacion), c.esperado) << caso;
            for (const char* tabla :
                 {"Contabilidad_Balas", "Productos_Desmotacion", "Contabilidad_Algodon", "Stock_Balas"})
                vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
            vexa::ConexionBD->Execute("DELETE FROM Lotes");
            vexa::ConexionBD->Execute("UPDATE Balas SET Id_Lote = 0");
            vexa::ConexionBD->Execute("DELETE FROM Balas WHERE Numero_Bala IN ('00003', '00004')");
        }
    }
    // A line that is or looks empty between records is still a record, and refused as one.
    for (const std::string& entre : {std::string(), std::string("   "), std::string("\x1A")}) {
        Importar(Paquete("21", {CA(1, F(14, 10), "+", 10), entre, CA(2, F(14, 10), "-", 20)}, 2,
                         vb::Format(vb::Variant(static_cast<std::int32_t>(numero++)), "00000")));
        EXPECT_FALSE(Incorrectas().empty()) << entre.size();
        EXPECT_EQ(Numero("SELECT Count(*) FROM Contabilidad_Algodon"), 0) << entre.size();
    }
}

// ---- broken lines never crash and never store part of a record

TEST_F(Importacion, LineasEstropeadasNoRompenNiGuardanAMedias) {
    GradoYFirmante();
    for (int i = 1; i <= 6; ++i) Bala(vb::Format(vb::Variant(static_cast<std::int32_t>(i)), "00000"));
    const std::vector<std::pair<std::string, std::vector<std::string>>> base{
        {"03", {BC(1, "1", "00011"), BC(2, "1", "00012"), BC(3, "9", "00001", "1")}},
        {"14", {LC(1, "001", 2), LB(1, 1, "00001"), LB(1, 2, "00002"), LC(2, "002", 1), LB(2, 1, "00003")}},
        {"21", {CA(1, F(14, 10), "+", 10), CA(2, F(14, 10), "-", 20)}},
        {"22",
         {CP(1, "E", "F", 310, 2), CB(1, 1, "01100001", "+00000000150"), CB(1, 2, "01100002", "+00000000160"),
          CP(2, "E", "S", 90, 0)}}};
    std::mt19937 azar(20231015);
    const std::string juego = "0123456789 +-'ABCELPSFGX\"";
    ui->AceptarAvisosSinRespuesta(true);
    for (int ronda = 0; ronda < 160; ++ronda) {
        const auto& [tipo, registros] = base[static_cast<std::size_t>(ronda) % base.size()];
        auto l = registros;
        auto& linea = l[azar() % l.size()];
        switch (azar() % 3) {
            case 0:
                if (!linea.empty()) linea[azar() % linea.size()] = juego[azar() % juego.size()];
                break;
            case 1:
                linea.resize(azar() % (linea.size() + 3), ' ');
                break;
            default:
                linea.insert(azar() % (linea.size() + 1), 1, juego[azar() % juego.size()]);
        }
        // An unexpected error shows the error window: closed at once each time.
        while (ui->RespuestasPendientes() < 2) ui->AlMostrar("frmError", [](QDialog&) {});
        const std::string cabecera = tipo == "14" ? "LC" : tipo == "22" ? "CP" : "";
        const auto cabeceras = std::count_if(l.begin(), l.end(),
                                             [&](const std::string& x) { return x.rfind(cabecera, 0) == 0; });
        const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(ronda + 1)), "00000");
        // A broken bale record may leave its stand's run without a bale: the question is answered No.
        if (tipo == "03") ui->ResponderMsgBox(ventanas::vbNo);
        EXPECT_NO_THROW(Importar(Paquete(tipo, l, static_cast<long>(cabeceras), numero))) << ronda;
        const auto m = ui->Mensajes();
        if (tipo == "03" && std::none_of(m.begin(), m.end(), [](const auto& x) {
                return x.texto.find("trae balas que ningún Libro de Balas") != std::string::npos;
            }))
            ventanas::UI().MsgBox("", ventanas::vbYesNo);  // the answer not used
        ui->OlvidarInteracciones();
        // Whole records only: every lot holds the bales it counts, every entry its bale lines.
        EXPECT_EQ(Numero("SELECT Count(*) FROM Lotes WHERE Numero_Balas <> (SELECT Count(*) FROM Balas WHERE "
                         "Balas.Id_Lote=Lotes.Id)"),
                  0)
            << ronda;
        EXPECT_EQ(
            Numero("SELECT Count(*) FROM Productos_Desmotacion WHERE Numero_Balas <> (SELECT Count(*) FROM "
                   "Contabilidad_Balas WHERE Contabilidad_Balas.Id_Productos=Productos_Desmotacion.Id)"),
            0)
            << ronda;
    }
}

// ---- every bale a package brings can reach its book: each way out the import names, followed through
// the bale windows, lets the sheets be made and the day be closed

class SalidasLibroBalas : public Importacion {
public:
    void SetUp() override {
        Importacion::SetUp();
        GradoYFirmante();
        ComoAdministrador();
        ConRendimientos();
    }
    void TearDown() override {
        vexa::BalasModificadas = false;
        vexa::UsuarioSesion = {};
        Importacion::TearDown();
    }
    // Stand 2's bales `numeros`, each on the day of October that `dia` gives it.
    static std::vector<std::string> Balas(const std::vector<int>& numeros,
                                          const std::function<int(int)>& dia) {
        std::vector<std::string> r;
        for (int n : numeros)
            r.push_back(
                std::string(BC(static_cast<int>(r.size()) + 1, "2",
                               vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "00000")))
                    .replace(21, 2, vb::Format(vb::Variant(static_cast<std::int32_t>(dia(n))), "00")));
        return r;
    }
    static std::vector<int> Del(int desde, int hasta) {
        std::vector<int> r;
        for (int n = desde; n <= hasta; ++n) r.push_back(n);
        return r;
    }
    // Imports the package answering Yes to the book question; returns the question.
    std::string ImportarConPregunta(const std::vector<std::string>& registros, const std::string& numero) {
        ui->OlvidarInteracciones();
        ui->ResponderMsgBox(ventanas::vbYes);
        Importar(Paquete("03", registros, -1, numero));
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        const auto m = ui->Mensajes();
        return m.empty() ? std::string() : m.front().texto;
    }
    // Every sheet the close names, made as the bale book makes them.
    void CrearHojas() {
        std::vector<vexa::HojaPosible> hojas;
        vexa::BalasSinHoja(F(15, 10), &hojas);
        for (const auto& h : hojas) {
            const vexa::HojaNueva nueva{vexa::TrenDelLibroBalas(true, h.tren),
                                        vb::Format(vb::Variant(h.dia), "dd/mm/yyyy"), h.tren, "12345678Z"};
            vexa::PlanHoja plan;
            const auto rechazo = vexa::ComprobarHojaLibroBalas(nueva, plan);
            ASSERT_FALSE(rechazo) << rechazo->mensaje << " " << rechazo->texto;
            vexa::GrabarHojaLibroBalas(nueva);
        }
    }
    // The close of the week after `dia`, once the other books have taken the entries the sheets posted
    // (their own windows are tested with them).
    void Cerrar(vb::Fecha dia) {
        vexa::ConexionBD->Execute("UPDATE Productos_Desmotacion SET Id_Libro_Productos=1");
        vexa::ConexionBD->Execute("UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad=1");
        vb::Fecha cerrado;
        EXPECT_NO_THROW(cerrado = vexa::CerrarSiguienteDia());
        EXPECT_EQ(cerrado, vb::DateAdd("d", 7, dia));
        // Every bale a book takes is on a sheet; sample remains (stand 8) go in none.
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE (Id_Hoja_Libro_Balas=0 OR Id_Hoja_Libro_Balas IS "
                         "NULL) AND Tren_Desmotado<>'8'"),
                  0);
    }
    // The bale list with its row of stand 2 and that number, alone, chosen.
    static void Elegir(vexa::frmBalas& w, const std::string& numero) {
        int elegida = -1;
        for (int f = 0; f < w.grdBalas->Filas(); ++f) {
            w.grdBalas->SeleccionarFila(f, false);
            if (vb::Texto(w.grdBalas->Valor(f, "NumeroBala")) == "012" + numero) elegida = f;
        }
        ASSERT_GE(elegida, 0) << numero;
        w.grdBalas->FilaActual(elegida);
        w.grdBalas->SeleccionarFila(elegida);
    }
    // A bale entered in the bale editor: stand 2, that number, day and weight. Returns the number the
    // editor proposes next.
    std::string Anadir(const std::string& numero, const std::string& dia, bool preguntaNo = false) {
        vexa::ModoGestionBalas = vexa::ModoAnadir;
        vexa::frmGestionBalas w;
        w.Load();
        w.txtTren->setText("2");
        w.txtTren_LostFocus();
        w.txtNumeroBala->setText(QString::fromStdString(numero));
        w.txtFechaCreacion->setText(QString::fromStdString(dia));
        w.txtPesoNeto->setText("210");
        if (preguntaNo) ui->ResponderMsgBox(ventanas::vbNo);
        w.cmdGuardar_Click();
        const std::string siguiente = w.txtNumeroBala->text().toStdString();
        w.Unload();
        return siguiente;
    }
    // The close's refusal of the week after 03/10 (what the clerk reads of the bales on no sheet).
    static std::string RechazoDelCierre() {
        try {
            vexa::ComprobarDiaACerrar(F(10, 10), false);
        } catch (const vb::ErrorVB& e) {
            return e.descripcion;
        }
        ADD_FAILURE() << "not refused";
        return {};
    }
    // The bale of stand 2 and that number given a new day in "Modificar Bala" from the bale list.
    void CambiarFecha(const std::string& numero, const std::string& dia) {
        vexa::frmBalas lista;
        lista.Load();
        Elegir(lista, numero);
        ui->AlMostrar("frmGestionBalas", [dia](QDialog& d) {
            auto& w = dynamic_cast<vexa::frmGestionBalas&>(d);
            w.txtFechaCreacion->setText(QString::fromStdString(dia));
            w.cmdGuardar_Click();
        });
        lista.AccionModificar();
    }
    // The bale of stand 2 and that number deleted from the bale list.
    void BorrarBala(const std::string& numero) {
        vexa::frmBalas lista;
        lista.Load();
        Elegir(lista, numero);
        ui->ResponderMsgBox(ventanas::vbYes);
        lista.AccionBorrar();
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Bala='" + numero + "'"), 0);
    }
};

// Bales 1 to 3 of stand 2 are on the sheet of 03/10; the package brings bale 4 of that day. Its own
// day's sheet cannot take it; making that sheet again would, and so would deleting it: the second way,
// deleting it from the list (it is on no sheet), lets the week close with the sheet as it is.
TEST_F(SalidasLibroBalas, BalaTardiaDeUnDiaConHojaSeBorraDeLaLista) {
    Importar(Paquete("03", Balas(Del(1, 3), [](int) { return 3; }), -1, "00001"));
    CrearHojas();
    const std::string pregunta = ImportarConPregunta(Balas({4}, [](int) { return 3; }), "00002");
    EXPECT_NE(pregunta.find(
                  "Ningún Libro de Balas puede recoger 01200004: la hoja 0001 del Libro de Balas ya "
                  "recoge las balas del tren 2 del 03/10/2023, y una hoja no cambia; su número sigue a la "
                  "última bala de la hoja 0001, la última del tren 2. Borre en el Libro de Balas la hoja "
                  "0001 del tren 2 y vuelva a crearla, o borre la bala 01200004.\n"),
              std::string::npos)
        << pregunta;
    // The close names it with the same ways out, as their acts say them.
    const std::string cierre = RechazoDelCierre();
    EXPECT_NE(cierre.find("Borre en el Libro de Balas la hoja 0001 del tren 2 y vuelva a crearla, o borre la "
                          "bala 01200004.\nDespués, "),
              std::string::npos)
        << cierre;
    vexa::frmBalas lista;
    lista.Load();
    Elegir(lista, "00004");
    ui->ResponderMsgBox(ventanas::vbYes);
    lista.AccionBorrar();
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Bala='00004'"), 0);
    Cerrar(F(3, 10));
}

// The rule that keeps a bale of a day the close has made final (seven days after it), and the day a
// bale may carry, tried off their usual days: the campaign season's first day and the day before it,
// the year's end, the last day of February of a leap year, a week the close passed with nothing in
// it, and a bale and a close an older build stored with their hours. By each path: the bale list
// deleting the bale stored on that day, the bale editor and a bales package storing it.
TEST_F(SalidasLibroBalas, LasReglasDeFechaDeUnaBalaValenEnLosDiasIrregulares) {
    struct Caso {
        const char* nombre;
        const char* bala;                  // its day as stored
        std::vector<const char*> cierres;  // the closes as stored
        vb::Fecha hoy;
        bool definitivo;  // day + 7 <= the last close: neither stored nor deleted
        bool antesDeCampana = false;
    };
    const std::vector<Caso> casos = {
        {"primer día de la campaña, un día antes de ser definitivo",
         "2023-09-01 00:00:00",
         {"2023-09-07 00:00:00"},
         F(8, 9),
         false},
        {"primer día de la campaña, definitivo",
         "2023-09-01 00:00:00",
         {"2023-09-08 00:00:00"},
         F(9, 9),
         true},
        {"víspera de la campaña", "2023-08-31 00:00:00", {}, F(8, 9), false, true},
        {"fin de año, un día antes de ser definitivo",
         "2023-12-31 00:00:00",
         {"2024-01-06 00:00:00"},
         F(8, 1, 2024),
         false},
        {"fin de año, definitivo", "2023-12-31 00:00:00", {"2024-01-07 00:00:00"}, F(8, 1, 2024), true},
        {"29 de febrero, un día antes de ser definitivo",
         "2024-02-29 00:00:00",
         {"2024-03-06 00:00:00"},
         F(8, 3, 2024),
         false},
        {"29 de febrero, definitivo", "2024-02-29 00:00:00", {"2024-03-07 00:00:00"}, F(8, 3, 2024), true},
        {"semana sin nada, su último día",
         "2023-10-05 00:00:00",
         {"2023-10-05 00:00:00", "2023-10-12 00:00:00"},
         F(13, 10),
         true},
        {"semana sin nada, el día siguiente",
         "2023-10-06 00:00:00",
         {"2023-10-05 00:00:00", "2023-10-12 00:00:00"},
         F(13, 10),
         false},
        {"con sus horas, definitivo", "2023-10-03 18:45:00", {"2023-10-10 09:30:00"}, F(14, 10), true},
        {"con sus horas, un día antes de ser definitivo",
         "2023-10-04 00:30:00",
         {"2023-10-10 09:30:00"},
         F(14, 10),
         false},
    };
    enum class Camino { Borrar, Anadir, Paquete };
    int paquete = 1;
    for (const Caso& c : casos) {
        for (const Camino camino : {Camino::Borrar, Camino::Anadir, Camino::Paquete}) {
            SCOPED_TRACE(std::string(c.nombre) + (camino == Camino::Borrar   ? " / lista"
                                                  : camino == Camino::Anadir ? " / editor"
                                                                             : " / paquete"));
            for (const char* t : {"Balas", "Cierre_del_Dia"})
                vexa::ConexionBD->Execute(std::string("DELETE FROM ") + t);
            base.Reloj().Fijar(vb::Fecha(c.hoy.serial + 10.0 / 24));
            for (const char* cierre : c.cierres)
                vexa::ConexionBD->Execute(
                    "INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre, Numero_Paquete_SSCC) VALUES (?, ?, 0)",
                    {vb::Variant(++ultimoId), vb::Variant(std::string(cierre))});
            const vb::Fecha dia = vb::DateValue(vb::CDate(vb::Variant(std::string(c.bala))));
            const std::string texto = vb::Format(vb::Variant(dia), "dd/mm/yyyy");
            ui->OlvidarInteracciones();
            if (camino == Camino::Borrar) {
                // Stored as it is, by an older build or before the close.
                vexa::ConexionBD->Execute(
                    "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, "
                    "Fecha_Creacion, "
                    "Id_Lote, Id_Hoja_Libro_Balas) VALUES (?, '2', '00001', '0', 200, ?, 0, 0)",
                    {vb::Variant(++ultimoId), vb::Variant(std::string(c.bala))});
                vexa::frmBalas lista;
                lista.Load();
                Elegir(lista, "00001");
                ui->ResponderMsgBox(ventanas::vbYes);
                lista.AccionBorrar();
                EXPECT_EQ(ui->RespuestasPendientes(), 0u);
                EXPECT_EQ(Filas("Balas"), c.definitivo ? 1 : 0);
                std::string dicho;
                for (const auto& m : ui->Mensajes()) dicho += m.texto + "\n";
                EXPECT_EQ(
                    dicho.find("ya hizo definitivo en los libros: no puede borrarse") != std::string::npos,
                    c.definitivo)
                    << dicho;
                continue;
            }
            if (camino == Camino::Anadir) {
                Anadir("00001", texto);
            } else {
                Importar(Paquete("03",
                                 {std::string(BC(1, "2", "00001"))
                                      .replace(21, 8, vb::Format(vb::Variant(dia), "ddmmyyyy"))},
                                 -1, vb::Format(vb::Variant(static_cast<std::int32_t>(paquete++)), "00000")));
            }
            EXPECT_EQ(ui->RespuestasPendientes(), 0u);
            const bool rechazada = c.definitivo || c.antesDeCampana;
            EXPECT_EQ(Filas("Balas"), rechazada ? 0 : 1);
            std::string dicho;
            for (const auto& m : ui->Mensajes()) dicho += m.texto + "\n";
            if (camino == Camino::Paquete)
                for (const auto& l : Incorrectas()) dicho += l + "\n";
            const std::string motivo =
                c.antesDeCampana ? "La bala 01200001 del " + texto + " es anterior a la campaña 2023"
                : c.definitivo ? "La bala 01200001 del " + texto + " es de un día que el Cierre del Día del "
                               : std::string();
            if (rechazada)
                EXPECT_NE(dicho.find(motivo), std::string::npos) << dicho;
            else
                EXPECT_TRUE(dicho.empty()) << dicho;
        }
    }
}

// Deleting from the bale list bales from the middle of their stand's run asks first, default No,
// naming each gap once with the bales it takes out and the two that stay around it; the last bale of
// the run, or a run deleted to its end, leaves none and asks the plain question.
TEST_F(SalidasLibroBalas, BorrarBalasDelMedioDeSuTramoPreguntaNombrandoElHueco) {
    Importar(Paquete("03", Balas(Del(1, 6), [](int n) { return n <= 3 ? 3 : 4; }), -1, "00001"));
    struct Caso {
        std::vector<std::string> balas;
        std::string pregunta;  // empty: the plain question
    };
    const std::string resto =
        ": ninguna hoja del Libro de Balas podrá recoger las balas que le siguen mientras no se añada otra "
        "con "
        "su número.";
    const std::vector<Caso> casos = {
        {{"00003"},
         "Borrar la bala 01200003 del 03/10/2023 deja un hueco en el tren 2, entre la 01200002 y la "
         "01200004" +
             resto},
        {{"00001"},
         "Borrar la bala 01200001 del 03/10/2023 deja un hueco en el tren 2, antes de la 01200002" + resto},
        {{"00003", "00004"},
         "Borrar las balas 01200003 del 03/10/2023 y 01200004 del 04/10/2023 deja un hueco "
         "en el tren 2, entre la 01200002 y la 01200005" +
             resto},
        {{"00002", "00005"},
         "Borrar la bala 01200002 del 03/10/2023 deja un hueco en el tren 2, entre la 01200001 "
         "y la 01200003" +
             resto +
             "\nBorrar la bala 01200005 del 04/10/2023 deja un hueco "
             "en el tren 2, entre la 01200004 y la 01200006" +
             resto},
        {{"00006"}, ""},
        {{"00005", "00006"}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.balas.front());
        vexa::frmBalas lista;
        lista.Load();
        lista.grdBalas->LimpiarSeleccionFilas();
        for (int f = 0; f < lista.grdBalas->Filas(); ++f)
            if (std::find(c.balas.begin(), c.balas.end(),
                          vb::Texto(lista.grdBalas->Valor(f, "NumeroBala")).substr(3)) != c.balas.end())
                lista.grdBalas->SeleccionarFila(f);
        ui->OlvidarInteracciones();
        ui->ResponderMsgBox(ventanas::vbNo);
        lista.AccionBorrar();
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        const auto mensajes = ui->Mensajes();
        ASSERT_EQ(mensajes.size(), 1u);
        const auto& m = mensajes.front();
        if (c.pregunta.empty()) {
            EXPECT_EQ(m.texto.find("hueco"), std::string::npos) << m.texto;
        } else {
            EXPECT_EQ(m.texto,
                      c.pregunta + "\n¿Desea borrar " + (c.balas.size() == 1 ? "la bala?" : "las balas?"));
            EXPECT_EQ(m.estilo & ventanas::vbDefaultButton2, ventanas::vbDefaultButton2);
        }
        EXPECT_EQ(Filas("Balas"), 6);
    }
}

// Bales 1 of 03/10 and 2 of 04/10, on no sheet, and the close of 10/10, which has made 03/10 final in
// the books: from the bale list, bale 2 (its day a day short of final) is deleted; bale 1 stays. A close
// never sent the clerk undoes himself in Cierre del Día, and then the bale goes; a sent one only the
// authority's re-opening code undoes, and the words name it.
TEST_F(SalidasLibroBalas, BalaDeUnDiaCerradoNoSeBorraDeLaLista) {
    struct Caso {
        bool enviado;
        std::string dice;
    };
    const std::string dia =
        "La bala 01200001 es del 03/10/2023, un día que el Cierre del Día del 10/10/2023 ya hizo definitivo "
        "en los libros: no puede borrarse. ";
    const std::vector<Caso> casos{
        {true, dia +
                   "Solo la Orvania, con el código de apertura que da, puede reabrir el día 10/10/2023; "
                   "reabierto, borre la bala 01200001, haga las hojas que pida el Cierre del Día y vuelva a "
                   "cerrar ese día."},
        {false, dia + "Deshaga en Cierre del Día el cierre del día 10/10/2023; deshecho, borre la bala "
                      "01200001, haga las hojas que pida el Cierre del Día y vuelva a cerrar ese día."},
    };
    Importar(Paquete("03", Balas({1, 2}, [](int n) { return n == 1 ? 3 : 4; }), -1, "00001"));
    Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(10, 10))}});
    BorrarBala("00002");
    const auto borrar = [&] {
        vexa::frmBalas lista;
        lista.Load();
        Elegir(lista, "00001");
        ui->ResponderMsgBox(ventanas::vbYes);
        lista.AccionBorrar();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.enviado ? "enviado" : "sin enviar");
        vexa::ConexionBD->Execute("UPDATE Cierre_del_Dia SET Numero_Paquete_SSCC = ?",
                                  {vb::Variant(c.enviado ? 7L : 0L)});
        ui->OlvidarInteracciones();
        borrar();
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Bala='00001'"), 1);
        std::string dicho;
        for (const auto& m : ui->Mensajes()) dicho += m.texto + "\n";
        EXPECT_NE(dicho.find(c.dice), std::string::npos) << dicho;
    }
    // The close never sent undone as its window undoes the last one, the bale goes.
    ASSERT_EQ(vexa::BorrarUltimoCierre("10/10/2023", 0).Resultado, vexa::BorradoCierre::Borrado);
    borrar();
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Bala='00001'"), 0);
}

// Bales 1 to 20 and 22 to 25 of 03/10: the run lacks bale 21. Entered in the bale editor (with no
// question: the day can still be completed), the sheet is made and the week closes.
TEST_F(SalidasLibroBalas, HuecoEnElTramoSeCompletaConLaBalaQueFalta) {
    std::vector<int> numeros = Del(1, 20);
    for (int n = 22; n <= 25; ++n) numeros.push_back(n);
    const std::string pregunta = ImportarConPregunta(Balas(numeros, [](int) { return 3; }), "00001");
    EXPECT_NE(
        pregunta.find(": en el tren 2 del 03/10/2023 falta la bala 01200021. Añada en Balas con fecha "
                      "03/10/2023 la bala 01200021.\nHecho lo anterior, cree en el Libro de Balas la hoja "
                      "del tren 2 del 03/10/2023."),
        std::string::npos)
        << pregunta;
    // 00022 is taken: the editor proposes the stand's next free number.
    EXPECT_EQ(Anadir("00021", "03/10/2023"), "00026");
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Bala='00021'"), 1);
    EXPECT_EQ(Anadir("00026", "03/10/2023"), "00027");
    CrearHojas();
    EXPECT_EQ(Numero("SELECT Numero_Balas_Hoja FROM Hojas_Libro_Balas"), 26);
    Cerrar(F(3, 10));
}

// Bale 11 of bales 1 to 12 of 03/10 comes again dated 04/10: deleting it would leave a gap, so its date
// is what the import names; changed in the bale editor ("Modificar Bala" from the list), one sheet takes
// all. (One package cannot bring it so: bale 12 of 03/10 after it would be out of number order.)
TEST_F(SalidasLibroBalas, FechaDistintaDentroDelTramoSeCambia) {
    Importar(Paquete("03", Balas(Del(1, 12), [](int) { return 3; }), -1, "00001"));
    ASSERT_EQ(Filas("Balas"), 12);
    const std::string pregunta = ImportarConPregunta(Balas({11}, [](int) { return 4; }), "00002");
    EXPECT_NE(
        pregunta.find("Ningún Libro de Balas puede recoger 01200011: su número cae en la hoja del tren 2 "
                      "del 03/10/2023, de la bala 01200001 a la 01200012. Cambie la fecha de la bala "
                      "01200011 al 03/10/2023 (Modificar Bala).\nHecho lo anterior, cree en el Libro de "
                      "Balas la hoja del tren 2 del 03/10/2023."),
        std::string::npos)
        << pregunta;
    EXPECT_EQ(pregunta.find("Borre"), std::string::npos) << pregunta;
    vexa::frmBalas lista;
    lista.Load();
    Elegir(lista, "00011");
    ui->AlMostrar("frmGestionBalas", [](QDialog& d) {
        auto& w = dynamic_cast<vexa::frmGestionBalas&>(d);
        w.txtFechaCreacion->setText("03/10/2023");
        w.cmdGuardar_Click();
    });
    lista.AccionModificar();
    EXPECT_EQ(Valor("SELECT Fecha_Creacion FROM Balas WHERE Numero_Bala='00011'").fecha(), F(3, 10));
    CrearHojas();
    EXPECT_EQ(Numero("SELECT Count(*) FROM Hojas_Libro_Balas"), 1);
    Cerrar(F(3, 10));
}

// Record 5 of bales 1 to 8 has a byte that is no character: the load refuses it alone, and the gap it
// leaves is named as its; the bale entered by hand completes the run.
TEST_F(SalidasLibroBalas, RegistroRechazadoDejaSuHuecoNombrado) {
    auto registros = Balas(Del(1, 8), [](int) { return 3; });
    registros[4][registros[4].size() - 9] = '\x81';
    const std::string pregunta = ImportarConPregunta(registros, "00001");
    EXPECT_NE(pregunta.find("en el tren 2 del 03/10/2023 falta la bala 01200005 (el paquete la trae en un "
                            "registro que no se cargará)"),
              std::string::npos)
        << pregunta;
    EXPECT_EQ(Filas("Balas"), 7);
    Anadir("00005", "03/10/2023");
    CrearHojas();
    Cerrar(F(3, 10));
}

// Bales 1 and 400 of 03/10: 400 is a mistyped number, not the end of 398 missing bales. Its deletion is
// what is offered; deleted from the bale list, the sheet takes bale 1 and the week closes.
TEST_F(SalidasLibroBalas, NumeroSueltoLejosDelTramoSeBorra) {
    const std::string pregunta = ImportarConPregunta(Balas({1, 400}, [](int) { return 3; }), "00001");
    const std::string salida =
        "Ningún Libro de Balas puede recoger 01200400: su número está lejos del de la bala anterior del "
        "tren 2, 01200001: entre ellas faltan las balas 01200002 a 01200399; si su número estaba mal "
        "tecleado, una vez borrada vuelva a añadir la bala con el bueno. Borre la bala 01200400.";
    EXPECT_NE(pregunta.find(salida), std::string::npos) << pregunta;
    EXPECT_EQ(pregunta.find("Añada"), std::string::npos) << pregunta;
    const std::string cierre = RechazoDelCierre();
    EXPECT_NE(
        cierre.find(
            salida.substr(0, salida.find("Borre")) +
            "Borre la bala 01200400.\nHecho lo anterior, cree en el Libro de Balas la hoja del tren 2 del "
            "03/10/2023."),
        std::string::npos)
        << cierre;
    BorrarBala("00400");
    CrearHojas();
    EXPECT_EQ(Numero("SELECT Numero_Balas_Hoja FROM Hojas_Libro_Balas"), 1);
    Cerrar(F(3, 10));
}

// The mistyped bale 400 is in lot 001 (brought by a lots package): the way out takes it out of the lot
// first. Followed in the lot editor and the bale list, the sheet is made and the week closes.
TEST_F(SalidasLibroBalas, NumeroSueltoEnUnLoteSeSacaDelLoteYSeBorra) {
    ImportarConPregunta(Balas({1, 400}, [](int) { return 3; }), "00001");
    ui->OlvidarInteracciones();
    Importar(Paquete("14", {LC(1, "001", 1, "2"), LB(1, 1, "00400", "2")}, -1, "00001"));
    const double lote = vb::CDbl(Valor("SELECT Id FROM Lotes"));
    ASSERT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote<>0"), 1);
    const std::string cierre = RechazoDelCierre();
    EXPECT_NE(cierre.find("Ningún Libro de Balas puede recoger 01200400: su número está lejos del de la bala "
                          "anterior del tren 2, 01200001: entre ellas faltan las balas 01200002 a 01200399; "
                          "si su número estaba mal tecleado, una vez borrada vuelva a añadir la bala con el "
                          "bueno. Saque la bala 01200400 del lote 012001 y borre la bala 01200400."),
              std::string::npos)
        << cierre;
    vexa::ModoGestionLotes = vexa::ModoModificar;
    vexa::IdLoteActual = lote;
    {
        vexa::frmGestionLotes w;
        w.Load();
        ASSERT_EQ(w.grdBalasLotes->Filas(), 1);
        // The lot as the package left it is confirmed first, as the editor asks.
        if (w.GuardarPendiente()) ASSERT_TRUE(w.AccionGuardar());
        w.grdBalasLotes->LimpiarSeleccionFilas();
        w.grdBalasLotes->SeleccionarFila(0);
        ui->ResponderMsgBox(ventanas::vbYes);
        w.AccionBorrar();
        w.Unload();
    }
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote<>0"), 0);
    BorrarBala("00400");
    CrearHojas();
    Cerrar(F(3, 10));
}

// Record 8 of bales 1 to 8 has a byte that is no character: the run 1 to 7 has no gap and its sheet is
// made. The corrected bale 8 of that day comes in a later package: the way that keeps it is to delete
// that sheet (the stand's last, still deletable) and make it again, which then takes all eight.
TEST_F(SalidasLibroBalas, BalaCorregidaTrasLaHojaSeRecogeRehaciendoLaHoja) {
    auto registros = Balas(Del(1, 8), [](int) { return 3; });
    registros[7][registros[7].size() - 9] = '\x81';
    ui->OlvidarInteracciones();
    Importar(Paquete("03", registros, -1, "00001"));
    EXPECT_TRUE(ui->Mensajes().empty());
    CrearHojas();
    EXPECT_EQ(Numero("SELECT Numero_Balas_Hoja FROM Hojas_Libro_Balas"), 7);
    const std::string pregunta = ImportarConPregunta(Balas({8}, [](int) { return 3; }), "00002");
    const std::string salida =
        "Ningún Libro de Balas puede recoger 01200008: la hoja 0001 del Libro de Balas ya recoge las balas "
        "del tren 2 del 03/10/2023, y una hoja no cambia; su número sigue a la última bala de la hoja 0001, "
        "la última del tren 2. Borre en el Libro de Balas la hoja 0001 del tren 2 y vuelva a crearla, o "
        "borre "
        "la bala 01200008.\n";
    // The package and the close say the bale's way in the same words.
    EXPECT_NE(pregunta.find(salida), std::string::npos) << pregunta;
    const std::string cierre = RechazoDelCierre();
    EXPECT_NE(cierre.find(salida), std::string::npos) << cierre;
    const double hoja = vb::CDbl(Valor("SELECT Id FROM Hojas_Libro_Balas"));
    EXPECT_FALSE(vexa::BorrarHojaLibroBalas(hoja, true));
    CrearHojas();
    EXPECT_EQ(Numero("SELECT Numero_Balas_Hoja FROM Hojas_Libro_Balas"), 8);
    Cerrar(F(3, 10));
}

// Bales 1 to 5 and 7 to 10 of 03/10 while the raw-cotton book has a sheet of 04/10: both reasons are
// named, and the way that keeps the bales first. Followed (that sheet deleted, bale 6 entered), the
// sheet is made and the week closes.
TEST_F(SalidasLibroBalas, HuecoConHojaDeAlgodonPosteriorNombraAmbasRazones) {
    Insertar("Libro_Contabilidad_Algodon", {{"Numero_Hoja", "0001"}, {"Fecha", vb::Variant(F(4, 10))}});
    std::vector<int> numeros = Del(1, 5);
    for (int n = 7; n <= 10; ++n) numeros.push_back(n);
    const std::string pregunta = ImportarConPregunta(Balas(numeros, [](int) { return 3; }), "00001");
    EXPECT_NE(
        pregunta.find(": el Libro de Contabilidad de Algodón Bruto tiene ya una hoja del 04/10/2023, de "
                      "su fecha (03/10/2023) o posterior, y en el tren 2 del 03/10/2023 falta la bala "
                      "01200006. Borre las hojas con fecha 03/10/2023 o posterior del Libro de "
                      "Contabilidad de Algodón Bruto, añada en Balas con fecha 03/10/2023 la bala 01200006, "
                      "haga la hoja del Libro de Balas del tren 2 del 03/10/2023 y vuelva a crear las de ese "
                      "libro, o borre las balas 01200001, 01200002, 01200003, 01200004, 01200005, "
                      "01200007, 01200008, 01200009 y 01200010.\n"),
        std::string::npos)
        << pregunta;
    // The close names the raw-cotton sheets its way makes again with the bale-book sheet, before deleting
    // the bales, which leaves them as they are.
    const std::string cierre = RechazoDelCierre();
    EXPECT_NE(
        cierre.find("haga la hoja del Libro de Balas del tren 2 del 03/10/2023, haga la hoja del Libro de "
                    "Contabilidad de Algodón Bruto del 03/10/2023, haga la hoja del Libro de Contabilidad "
                    "de Algodón Bruto del 04/10/2023"),
        std::string::npos)
        << cierre;
    vexa::ConexionBD->Execute("DELETE FROM Libro_Contabilidad_Algodon");
    Anadir("00006", "03/10/2023");
    CrearHojas();
    EXPECT_EQ(Numero("SELECT Numero_Balas_Hoja FROM Hojas_Libro_Balas"), 10);
    Cerrar(F(3, 10));
}

// The sheet of 03/10 holds bales 1 to 3 and bales 4 to 6 are of 04/10; bale 7 comes dated 03/10, before
// the day of lower numbers: the package refuses its record in the bale record's words, as the editor
// refuses it. One an older build stored so is named by the close with the way that keeps it: 04/10's
// sheet takes it with that day's date ("Cambie la fecha", not deletion). Followed, both days' sheets
// are made and the week closes.
TEST_F(SalidasLibroBalas, BalaTardiaTrasElTramoDeOtroDiaCambiaSuFecha) {
    Importar(Paquete("03", Balas(Del(1, 3), [](int) { return 3; }), -1, "00001"));
    CrearHojas();
    Importar(Paquete("03", Balas(Del(4, 6), [](int) { return 4; }), -1, "00002"));
    ui->OlvidarInteracciones();
    Importar(Paquete("03", Balas({7}, [](int) { return 3; }), -1, "00003"));
    EXPECT_TRUE(ui->Mensajes().empty());
    const auto& incorrectas = vexa::EstadoProcesoActual().Incorrectas;
    EXPECT_TRUE(std::any_of(incorrectas.begin(), incorrectas.end(), [](const std::string& l) {
        return l.find(
                   "La bala 01200007 del 03/10/2023 es de un día anterior al de la bala 01200006, de "
                   "número inferior, del 04/10/2023. Una bala no puede tener fecha de creación anterior "
                   "a otra de número inferior: corrija su fecha.") != std::string::npos;
    }));
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Numero_Bala='00007'"), 0);
    Insertar("Balas", {{"Tren_Desmotado", "2"},
                       {"Numero_Bala", "00007"},
                       {"Tipo_Bala", "0"},
                       {"Peso_Neto", vb::Variant(200L)},
                       {"Fecha_Creacion", vb::Variant(F(3, 10))},
                       {"Id_Lote", vb::Variant(0.0)},
                       {"Id_Hoja_Libro_Balas", vb::Variant(0.0)}});
    const std::string cierre = RechazoDelCierre();
    EXPECT_NE(cierre.find("Ningún Libro de Balas puede recoger 01200007: la hoja 0001 del Libro de Balas ya "
                          "recoge las balas del tren 2 del 03/10/2023, y una hoja no cambia; su número sigue "
                          "a la última bala de la hoja del tren 2 del 04/10/2023. Cambie la fecha de la bala "
                          "01200007 al 04/10/2023 (Modificar Bala)."),
              std::string::npos)
        << cierre;
    EXPECT_EQ(cierre.find("borre la bala"), std::string::npos) << cierre;
    CambiarFecha("00007", "04/10/2023");
    CrearHojas();
    EXPECT_EQ(Numero("SELECT Numero_Balas_Hoja FROM Hojas_Libro_Balas WHERE Numero_Hoja='0002'"), 4);
    Cerrar(F(3, 10));
}

// Own fibre posts to the raw-cotton book and to the products books of fibre, seeds and (switched on)
// oils: each of them with a later sheet is named, in the order the bale-book sheet checks them.
// Deleting them in that order, the sheet is refused until the last one goes; then it is made.
TEST_F(SalidasLibroBalas, CadaLibroQueEstorbaSeNombraEnSuOrden) {
    vexa::ConexionBD->Execute(
        "UPDATE Configuracion_VEXA_Desmotadora SET Aceites_Automatico=-1, Porcentaje_Aceites=10");
    Configurar();
    Insertar("Libro_Contabilidad_Algodon", {{"Numero_Hoja", "0001"}, {"Fecha", vb::Variant(F(5, 10))}});
    for (const char* producto : {"A", "S", "F"})
        Insertar("Libro_Productos_Desmotacion",
                 {{"Numero_Hoja", "0001"}, {"Tipo_Producto", producto}, {"Fecha", vb::Variant(F(5, 10))}});
    const std::string pregunta = ImportarConPregunta(Balas(Del(1, 3), [](int) { return 3; }), "00001");
    EXPECT_NE(
        pregunta.find(
            "Ningún Libro de Balas puede recoger 01200001, 01200002, 01200003: el Libro de Contabilidad de "
            "Algodón Bruto tiene ya una hoja del 05/10/2023, el Libro de Productos de Desmotación de FIBRA "
            "tiene ya una hoja del 05/10/2023, el Libro de Productos de Desmotación de SEMILLAS tiene ya una "
            "hoja del 05/10/2023 y el Libro de Productos de Desmotación de ACEITES tiene ya una hoja del "
            "05/10/2023, de su fecha (03/10/2023) o posterior. Borre las hojas con fecha 03/10/2023 o "
            "posterior del Libro de Contabilidad de Algodón Bruto, del Libro de Productos de Desmotación de "
            "FIBRA, del Libro de Productos de Desmotación de SEMILLAS y del Libro de Productos de "
            "Desmotación de ACEITES, por este orden, haga la hoja del Libro de Balas del tren 2 del "
            "03/10/2023 y vuelva a crear las de esos libros, o borre las balas 01200001, 01200002 y "
            "01200003.\n"),
        std::string::npos)
        << pregunta;
    const vexa::HojaNueva nueva{true, "03/10/2023", "2", "12345678Z"};
    for (const char* borrar : {"DELETE FROM Libro_Contabilidad_Algodon",
                               "DELETE FROM Libro_Productos_Desmotacion WHERE Tipo_Producto='F'",
                               "DELETE FROM Libro_Productos_Desmotacion WHERE Tipo_Producto='S'",
                               "DELETE FROM Libro_Productos_Desmotacion WHERE Tipo_Producto='A'"}) {
        vexa::PlanHoja plan;
        EXPECT_TRUE(vexa::ComprobarHojaLibroBalas(nueva, plan).has_value()) << borrar;
        vexa::ConexionBD->Execute(borrar);
    }
    CrearHojas();
    EXPECT_EQ(Numero("SELECT Numero_Balas_Hoja FROM Hojas_Libro_Balas"), 3);
    Cerrar(F(3, 10));
}

// A package brings the gin's high-impurity bale 9/00001 and the sample-remains bale 8/00001: two
// bales, each under its own stand with its own type and weight, with no question. The high-impurity
// book takes only its own bale; the sample remains go in no book, and the week closes without them.
TEST_F(SalidasLibroBalas, LosRestosDeMuestrasNoOcupanElSitioDeOtraBalaNiEsperanHoja) {
    const auto delDia3 = [](std::string linea) { return linea.replace(21, 2, "03"); };
    ui->OlvidarInteracciones();
    Importar(Paquete("03", {delDia3(BC(1, "9", "00001", "1", 261)), delDia3(BC(2, "8", "00001", "2", 275))},
                     -1, "00001"));
    EXPECT_TRUE(Termino("          ... éxito."));
    EXPECT_TRUE(ui->Mensajes().empty());
    EXPECT_EQ(Filas("Balas", "Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto", "Tren_Desmotado"),
              (std::vector<std::string>{"8|00001|2|275|", "9|00001|1|261|"}));
    CrearHojas();
    EXPECT_EQ(Filas("Contabilidad_Balas", "Numero_Bala, Tipo, Peso", "Numero_Bala"),
              std::vector<std::string>{"01900001|G|261|"});
    Cerrar(F(3, 10));
    // A later sample-remains bale does not hold a close either.
    Insertar("Balas", {{"Tren_Desmotado", "8"},
                       {"Numero_Bala", "00002"},
                       {"Tipo_Bala", "2"},
                       {"Peso_Neto", vb::Variant(250L)},
                       {"Fecha_Creacion", vb::Variant(F(4, 10))},
                       {"Id_Lote", vb::Variant(0.0)},
                       {"Id_Hoja_Libro_Balas", vb::Variant(0.0)}});
    EXPECT_NO_THROW(vexa::ComprobarDiaACerrar(F(12, 10), false));
}

// The bale editor asks, default No, before storing a bale no sheet could take: of a day whose sheet is
// made (the way that keeps it first: the later book sheets and that sheet made again), or of a day the
// raw-cotton book has passed. A later day is stored with no question.
TEST_F(SalidasLibroBalas, ElEditorPreguntaAntesDeGuardarUnaBalaQueNingunaHojaRecoge) {
    Importar(Paquete("03", Balas(Del(1, 3), [](int) { return 3; }), -1, "00001"));
    CrearHojas();
    Insertar("Libro_Contabilidad_Algodon", {{"Fecha", vb::Variant(F(5, 10))}});
    ui->OlvidarInteracciones();
    Anadir("00004", "03/10/2023", true);
    Anadir("00004", "05/10/2023", true);
    const auto m = ui->Mensajes();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(
        m[0].texto,
        "La bala: 01200004 del 03/10/2023.\nNingún Libro de Balas puede recoger 01200004: la hoja 0001 del "
        "Libro de Balas ya recoge las balas del tren 2 del 03/10/2023, y una hoja no cambia; su número sigue "
        "a la última bala de la hoja 0001, la última del tren 2, y el Libro de Contabilidad de Algodón Bruto "
        "tiene ya una hoja del 05/10/2023, de su fecha (03/10/2023) o posterior. Borre las hojas con fecha "
        "03/10/2023 o posterior del Libro de Contabilidad de Algodón Bruto, borre en el Libro de Balas la "
        "hoja 0001 del tren 2, vuelva a crearla y vuelva a crear las de ese libro, o borre la bala "
        "01200004.\nMientras no esté en "
        "una hoja, no podrá hacerse el Cierre del Día de siete días después de su fecha ni ninguno "
        "posterior.\n¿Desea guardarla?");
    EXPECT_NE(m[1].texto.find("el Libro de Contabilidad de Algodón Bruto tiene ya una hoja del 05/10/2023"),
              std::string::npos);
    EXPECT_EQ(Filas("Balas"), 3);
    ui->OlvidarInteracciones();
    Anadir("00004", "06/10/2023");
    EXPECT_TRUE(ui->Mensajes().empty());
    EXPECT_EQ(Filas("Balas"), 4);
}

// A date the books can take (a day that has come, of the campaign) is one rule of the record classes,
// asked by every path that stores a bale, a lot or a product entry, with the same outcome and words: a
// day after today or before the campaign is refused and nothing is stored; today is stored.
TEST_F(Importacion, UnaFechaQueLosLibrosPuedenTomarLaPideCadaCaminoDeCadaRegistro) {
    const double firmante = GradoYFirmante();
    const ConAdministrador administrador;
    // Each load its own package, later than the one before, so none is asked about as loaded already.
    int paquetes = 0;
    const auto numero = [&] { return vb::Format(vb::Variant(static_cast<long>(++paquetes)), "00000"); };
    enum class Camino {
        BalaAnadir,
        BalaModificar,
        BalaPaquete,
        LoteVentana,
        LoteModificar,
        LotePaquete,
        AsientoAnadir,
        AsientoVentanaModificar,
        AsientoPaquete,
        AsientoModificar
    };
    const std::pair<Camino, const char*> caminos[] = {
        {Camino::BalaAnadir, "bala / Añadir"},
        {Camino::BalaModificar, "bala / Modificar"},
        {Camino::BalaPaquete, "bala / paquete 03"},
        {Camino::LoteVentana, "lote / ventana"},
        {Camino::LoteModificar, "lote / Modificar"},
        {Camino::LotePaquete, "lote / paquete 14"},
        {Camino::AsientoAnadir, "asiento / Añadir"},
        {Camino::AsientoVentanaModificar, "asiento / ventana Modificar"},
        {Camino::AsientoPaquete, "asiento / paquete 22"},
        {Camino::AsientoModificar, "asiento / Actualizar"},
    };
    const std::pair<vb::Fecha, bool> dias[] = {{F(16, 10), false}, {F(31, 8), false}, {F(15, 10), true}};
    for (const auto& [camino, nombre] : caminos)
        for (const auto& [dia, guarda] : dias) {
            const std::string texto = vb::Format(vb::Variant(dia), "dd/mm/yyyy");
            SCOPED_TRACE(std::string(nombre) + " " + texto);
            for (const char* tabla : {"Balas", "Lotes", "Productos_Desmotacion"})
                vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
            ui->OlvidarInteracciones();
            vexa::ReiniciarEstadoProceso();
            const bool bala = camino == Camino::BalaAnadir || camino == Camino::BalaModificar ||
                              camino == Camino::BalaPaquete;
            const bool lote = camino == Camino::LoteVentana || camino == Camino::LoteModificar ||
                              camino == Camino::LotePaquete;
            const std::string motivo =
                bala   ? vexadat::Balas::FechaNoAdmitida(*vexa::ConexionBD, "1", "00001", dia)
                : lote ? vexadat::Lotes::FechaNoAdmitida(*vexa::ConexionBD, "005", dia)
                       : vexadat::ProductosDesmotacion::FechaNoAdmitida(*vexa::ConexionBD, dia);
            EXPECT_EQ(motivo.empty(), guarda) << motivo;
            std::string lanzado;
            switch (camino) {
                case Camino::BalaAnadir:
                    GuardarBalaEnVentana(true, texto, "");
                    break;
                case Camino::BalaModificar:
                    GuardarBalaEnVentana(false, texto, "");
                    break;
                case Camino::BalaPaquete:
                    Importar(Paquete("03",
                                     {Linea("BC", {{"codigo", "BC"},
                                                   {"numero", vb::Variant(1L)},
                                                   {"tren", "1"},
                                                   {"bala", "00001"},
                                                   {"tipoBala", "0"},
                                                   {"pesoNeto", vb::Variant(210L)},
                                                   {"humedad", vb::Variant(75L)},
                                                   {"turno", "A"},
                                                   {"fecha", vb::Variant(dia)}})},
                                     -1, numero()));
                    break;
                case Camino::LoteVentana: {
                    vexa::ModoGestionLotes = vexa::ModoAnadir;
                    vexa::frmGestionLotes w;
                    w.Load();
                    CabeceraLote(w, vexa::TextoFibraPropia, "1", "005", texto);
                    w.AccionGuardar();
                    w.Unload();
                    break;
                }
                case Camino::LotePaquete: {
                    Bala("00001");
                    vexa::ConexionBD->Execute("UPDATE Balas SET Fecha_Creacion=?", {vb::Variant(F(31, 8))});
                    Importar(Paquete("14", {LCDe("005", "0", "1", dia), LB(1, 1, "00001")}, -1, numero()));
                    break;
                }
                case Camino::LoteModificar: {
                    vexa::IdLoteActual = LoteGuardado("005", "1", "0", vb::Variant(F(12, 10)), firmante);
                    ASSERT_TRUE(vexa::oLotes->LeerPorId(vexa::IdLoteActual));
                    vexa::ModoGestionLotes = vexa::ModoModificar;
                    vexa::frmGestionLotes w;
                    w.Load();
                    T(w.txtFechaCreacion, texto);
                    T(w.txtFechaModLote, texto);  // the window's own order of the two days holds
                    w.AccionGuardar();
                    w.Unload();
                    break;
                }
                case Camino::AsientoAnadir:
                case Camino::AsientoVentanaModificar: {
                    const bool anadir = camino == Camino::AsientoAnadir;
                    if (!anadir)
                        vexa::IdAsientoProductosActual =
                            Insertar("Productos_Desmotacion", {{"Fecha_Asiento", vb::Variant(F(12, 10))},
                                                               {"Numero_Albaran", "A"},
                                                               {"Entrada_Salida", "E"},
                                                               {"Tipo_Producto", "S"},
                                                               {"Concepto", "COMPRA"},
                                                               {"Produccion", "C"},
                                                               {"Origen_Produccion", "00"},
                                                               {"Cantidad", vb::Variant(500L)},
                                                               {"Cantidad_Origen", vb::Variant(500L)}});
                    vexa::ModoGestionContabilidadProductos = anadir ? "Añadir" : "Modificar";
                    vexa::frmGestionContabilidadProductos e;
                    e.Load();
                    if (anadir) {
                        T(e.txtNumeroAlbaran, "A");
                        for (const auto& [combo, elegido] :
                             {std::pair{e.cboTipoProducto, "SEMILLAS"}, std::pair{e.cboOperacion, "ENTRADA"},
                              std::pair{e.cboOrigen, "ORIGEN COMUNITARIO"}}) {
                            const int i = combo->findText(QString::fromUtf8(elegido));
                            ASSERT_GE(i, 0) << elegido;
                            combo->setCurrentIndex(i);
                            emit combo->activated(i);
                        }
                        e.cboConcepto->setCurrentText("COMPRA");
                        T(e.txtCantidad, "500");
                        T(e.txtCantidadOrigen, "500");
                    }
                    T(e.txtFecha, texto);
                    e.cmdAceptar_Click();
                    e.Unload();
                    break;
                }
                case Camino::AsientoPaquete:
                    Importar(Paquete("22", {CP(1, "E", "S", 500, 0, "+", dia)}, -1, numero()));
                    break;
                case Camino::AsientoModificar: {
                    const double id =
                        Insertar("Productos_Desmotacion", {{"Fecha_Asiento", vb::Variant(F(12, 10))},
                                                           {"Numero_Albaran", "A"},
                                                           {"Entrada_Salida", "E"},
                                                           {"Tipo_Producto", "S"},
                                                           {"Produccion", "P"},
                                                           {"Cantidad", vb::Variant(500L)}});
                    ASSERT_TRUE(vexa::oProductosDesmotacion->LeerPorId(id));
                    vexa::oProductosDesmotacion->FechaAsiento(dia);
                    try {
                        vexa::oProductosDesmotacion->Actualizar(true);
                    } catch (const vb::ErrorVB& e) {
                        EXPECT_EQ(e.numero, vexadat::ErrorValidacion);
                        lanzado = e.descripcion;
                    }
                    break;
                }
            }
            const std::string tabla = bala ? "Balas" : lote ? "Lotes" : "Productos_Desmotacion";
            const std::string columna = bala || lote ? "Fecha_Creacion" : "Fecha_Asiento";
            EXPECT_EQ(Numero("SELECT Count(*) FROM " + tabla + " WHERE " + columna + "=" +
                             ado::SqlFecha(vb::Variant(dia))),
                      guarda ? 1 : 0);
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
            if (guarda) continue;
            // The same words on every path: the window's box, the package's log, the record class's error.
            EXPECT_TRUE(Dicho(motivo, lanzado));
        }
}

// A lot takes bales of its own type: one rule of the record class, asked the same by the lot window (a
// bale by its code), the lot module the picker calls, and a lots package; the bale stays out of the lot
// and the lot's count and weight do not change. The window's stand warning offers no answer to give.
TEST_F(Importacion, UnLoteLlevaBalasDeSuTipoPorCadaCamino) {
    const double firmante = GradoYFirmante();
    const ConAdministrador administrador;
    int paquetes = 0;
    const auto numero = [&] { return vb::Format(vb::Variant(static_cast<long>(++paquetes)), "00000"); };
    enum class Camino { Codigo, Modulo, Paquete };
    const std::pair<Camino, const char*> caminos[] = {
        {Camino::Codigo, "código"}, {Camino::Modulo, "selector"}, {Camino::Paquete, "paquete 14"}};
    // The lot's type and the bale's stand and type.
    const std::tuple<const char*, const char*, const char*> casos[] = {{"0", "9", "1"}, {"1", "1", "0"}};
    for (const auto& [camino, nombre] : caminos)
        for (const auto& [tipoLote, tren, tipoBala] : casos) {
            SCOPED_TRACE(std::string(nombre) + " lote " + tipoLote);
            for (const char* tabla : {"Balas", "Lotes"})
                vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
            ui->OlvidarInteracciones();
            vexa::ReiniciarEstadoProceso();
            const double idBala = Bala("00001", tren);
            vexa::ConexionBD->Execute("UPDATE Balas SET Tipo_Bala=?", {vb::Variant(std::string(tipoBala))});
            const std::string codigo = vexa::CodigoBala(tren, "00001");
            const std::string motivo = vexadat::Balas::TipoNoAdmitidoEnLote(codigo, tipoBala, tipoLote);
            ASSERT_FALSE(motivo.empty());
            const std::string trenLote = tipoLote == std::string("0") ? "1" : "9";
            const double idLote = LoteGuardado("005", trenLote, tipoLote, vb::Variant(F(13, 10)), firmante);
            std::string lanzado;
            if (camino == Camino::Codigo) {
                ASSERT_TRUE(vexa::oLotes->LeerPorId(idLote));
                vexa::IdLoteActual = idLote;
                vexa::ModoGestionLotes = vexa::ModoModificar;
                vexa::frmGestionLotes w;
                w.Load();
                T(w.txtNumeroBala, codigo);
                w.cmdAñadirBala_Click();
                w.Unload();
            } else if (camino == Camino::Modulo) {
                try {
                    vexa::AnadirBalasALote(idLote, {idBala}, false);
                } catch (const vb::ErrorVB& e) {
                    EXPECT_EQ(e.numero, vexadat::ErrorValidacion);
                    lanzado = e.descripcion;
                }
            } else {
                Importar(Paquete("14", {LCDe("005", tipoLote, trenLote, F(13, 10)), LB(1, 1, "00001", tren)},
                                 -1, numero()));
            }
            EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote<>0"), 0);
            EXPECT_EQ(Numero("SELECT Count(*) FROM Lotes WHERE Numero_Balas<>0 OR Peso<>0"), 0);
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
            EXPECT_TRUE(Dicho(motivo, lanzado));
        }
    // A stand of another type (an own-fibre stand for a high-impurity lot): refused in a box with
    // nothing to answer.
    ui->OlvidarInteracciones();
    vexa::ModoGestionLotes = vexa::ModoAnadir;
    vexa::frmGestionLotes w;
    w.Load();
    w.cboTipoBala->setCurrentIndex(w.cboTipoBala->findText(vexa::TextoTipoBalaDeTren("9")));
    ASSERT_GE(w.cboTipoBala->currentIndex(), 0);
    w.cboTipoBala_Click();
    T(w.txtNumeroTrenDesmotado, "1");
    w.txtNumeroTrenDesmotado_LostFocus();
    const auto m = ui->Mensajes();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].estilo & ventanas::vbYesNo, 0);
    w.Unload();
}

// A new lot stands where a bale of its type goes, or on "0" (bales of several stands): one rule of the
// lot record, asked the same by the lot window and a lots package, in the bale record's words; a refused
// lot stores nothing.
TEST_F(Importacion, UnLoteNuevoVaEnUnTrenDeSuTipoPorCadaCamino) {
    GradoYFirmante();
    const ConAdministrador administrador;
    int paquetes = 0;
    const auto numero = [&] { return vb::Format(vb::Variant(static_cast<long>(++paquetes)), "00000"); };
    struct Caso {
        const char *tipo, *tren;
        bool guarda;
    };
    const Caso casos[] = {{"0", "7", false}, {"0", "9", false}, {"1", "2", false},
                          {"0", "2", true},  {"1", "9", true},  {"0", "0", true}};
    for (const bool ventana : {true, false})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(ventana ? "ventana" : "paquete 14") + " tipo " + c.tipo + " tren " +
                         c.tren);
            for (const char* tabla : {"Balas", "Lotes"})
                vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
            ui->OlvidarInteracciones();
            vexa::ReiniciarEstadoProceso();
            const bool fibra = c.tipo == std::string("0");
            Bala("00001", fibra ? "1" : "9");
            vexa::ConexionBD->Execute("UPDATE Balas SET Tipo_Bala=?, Fecha_Creacion=?",
                                      {vb::Variant(std::string(c.tipo)), vb::Variant(F(31, 8))});
            const std::string motivo = vexadat::Lotes::TrenNoValido(c.tipo, c.tren);
            EXPECT_EQ(motivo.empty(), c.guarda) << motivo;
            if (ventana) {
                vexa::ModoGestionLotes = vexa::ModoAnadir;
                vexa::frmGestionLotes w;
                w.Load();
                CabeceraLote(w, fibra ? vexa::TextoFibraPropia : vexa::TextoAltoImpurezasPropia, c.tren,
                             "005", "13/10/2023");
                EXPECT_EQ(w.AccionGuardar(), c.guarda);
                w.Unload();
            } else {
                Importar(Paquete(
                    "14", {LCDe("005", c.tipo, c.tren, F(13, 10)), LB(1, 1, "00001", fibra ? "1" : "9")}, -1,
                    numero()));
            }
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
            EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
            EXPECT_EQ(Filas("Lotes"), c.guarda ? 1 : 0);
            EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote<>0"), c.guarda && !ventana ? 1 : 0);
            if (c.guarda) continue;
            EXPECT_TRUE(Dicho(motivo));
        }
}

// A lot's key is its bale type and number, whatever its stand: the lot window and a lots package that
// name the key of a stored lot of another stand are both refused in the record class's words, naming
// that lot, and never reach the error window; the package's words name its line and the way out, and
// once the stored lot is deleted from the lot list the same package stores its lot.
TEST_F(Importacion, UnLoteConElNumeroDeOtroTrenSeRechazaPorCadaCaminoSinLaVentanaDeError) {
    const double firmante = GradoYFirmante();
    const ConAdministrador administrador;
    int paquetes = 0;
    const auto numero = [&] { return vb::Format(vb::Variant(static_cast<long>(++paquetes)), "00000"); };
    for (const bool ventana : {true, false}) {
        SCOPED_TRACE(ventana ? "ventana" : "paquete 14");
        for (const char* tabla : {"Balas", "Lotes"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
        ui->OlvidarInteracciones();
        vexa::ReiniciarEstadoProceso();
        const double otro = LoteGuardado("005", "2", "0", vb::Variant(F(11, 10)), firmante, 1, 220);
        Bala("00007", "2", otro);
        Bala("00001");
        const std::string clave = "Ya existe un lote con el número " + std::string("005") +
                                  " de ese tipo de bala: el lote 005 del tren 2, del 11/10/2023, con 1 bala.";
        std::vector<std::string> dicho;
        if (ventana) {
            vexa::ModoGestionLotes = vexa::ModoAnadir;
            vexa::frmGestionLotes w;
            w.Load();
            CabeceraLote(w, vexa::TextoFibraPropia, "1", "5", "13/10/2023");  // the window keeps it as "005"
            EXPECT_FALSE(w.AccionGuardar());
            w.Unload();
            for (const auto& m : ui->Mensajes()) dicho.push_back(m.texto);
            EXPECT_EQ(dicho, std::vector<std::string>{clave});
        } else {
            Importar(Paquete("14", {LC(1, "005", 1), LB(1, 1, "00001")}, -1, numero()));
            dicho = Incorrectas();
            ASSERT_EQ(dicho.size(), 2u);
            EXPECT_EQ(dicho[1],
                      "   No se ha guardado ningún registro del paquete " +
                          vb::Format(vb::Variant(static_cast<long>(paquetes)), "00000") +
                          ": no cuenta como importado y podrá cargarse de nuevo una vez corregido.");
            EXPECT_EQ(dicho[0],
                      "   No se pudo guardar registro LC 00001 . Línea 2 del fichero, registro LC "
                      "00001: el lote 005 del tren 1 no se ha guardado. " +
                          clave +
                          " Un número de lote no se repite en un tipo de bala, y el paquete no "
                          "lleva ninguna bala de ese lote: si el lote guardado sobra, bórrelo en "
                          "la lista de lotes y cargue de nuevo el paquete; si no, quien hizo el "
                          "paquete debe rehacerlo con otro número de lote.");
        }
        for (const auto& i : ui->Interacciones())
            EXPECT_NE(i.tipo, ventanas::TipoInteraccion::Modal) << i.texto;
        EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        EXPECT_EQ(Filas("Lotes"), 1);
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote=" + ado::IdSql(otro)), 1);
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote<>0"), 1);
        if (ventana) continue;
        // The way out the words give: the stored lot deleted from the lot list, the package again.
        vexa::BorrarLote(otro);
        ui->ResponderMsgBox(ventanas::vbYes);  // the package came before
        Importar(Paquete("14", {LC(1, "005", 1), LB(1, 1, "00001")}, -1, numero()));
        EXPECT_EQ(Filas("Lotes", "Numero_Lote, Tren_Desmotado, Numero_Balas", "Id"),
                  std::vector<std::string>{"005|1|1|"});
        EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote<>0"), 1);
    }
}

// A lot package sent again is the stored lot of its key even when the stored lot's stand is no longer
// the record's: a lot of bales of two stands is stored under stand "0", and the same package loads
// again over it without a refusal.
TEST_F(Importacion, LoteDeDosTrenesSeCargaDeNuevoSobreSuFila) {
    GradoYFirmante();
    Bala("00001");
    Bala("00001", "2");
    const std::string paquete = Paquete("14", {LC(1, "005", 2), LB(1, 1, "00001"), LB(1, 2, "00001", "2")});
    Importar(paquete);
    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_EQ(Filas("Lotes", "Numero_Lote, Tren_Desmotado, Numero_Balas", "Id"),
              std::vector<std::string>{"005|0|2|"});
    ui->ResponderMsgBox(ventanas::vbYes);  // the package came before
    Importar(paquete);
    ASSERT_EQ(Incorrectas().size(), 1u);
    EXPECT_NE(Incorrectas().front().find("ya se había importado"), std::string::npos)
        << Incorrectas().front();
    EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
    EXPECT_EQ(Filas("Lotes", "Numero_Lote, Tren_Desmotado, Numero_Balas", "Id"),
              std::vector<std::string>{"005|0|2|"});
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote<>0"), 2);
}

// A file an older build wrote may hold one lot number of a type on two stands: a package's lot is the
// one of its own stand, loaded again without a refusal; the other stand's lot keeps its bale.
TEST_F(Importacion, FicheroAntiguoConUnNumeroEnDosTrenesCargaElLoteDeSuTren) {
    const double firmante = GradoYFirmante();
    const double otro = LoteGuardado("005", "2", "0", vb::Variant(F(13, 10)), firmante, 1, 220);
    const double suyo = LoteGuardado("005", "1", "0", vb::Variant(F(13, 10)), firmante, 1, 220);
    Bala("00007", "2", otro);
    Bala("00001", "1", suyo);
    Bala("00002");
    Importar(Paquete("14", {LC(1, "005", 2), LB(1, 1, "00001"), LB(1, 2, "00002")}));
    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
    EXPECT_EQ(Filas("Lotes"), 2);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote=" + ado::IdSql(suyo)), 2);
    EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote=" + ado::IdSql(otro)), 1);
}

// Lot numbers of a bale type follow their days: one rule of the record class, asked the same by the lot
// window (a new lot, a stored lot's date changed) and a lots package (a new lot, a stored lot sent with
// another date), with the same outcome and words. Lot 004 between 003 (10/10) and 005 (13/10) may take
// their days and those between; a lot of another type and a lot an older build left without a date
// take no part.
TEST_F(Importacion, UnLoteSigueElOrdenDeLosNumerosDeSuTipoPorCadaCamino) {
    const double firmante = GradoYFirmante();
    const ConAdministrador administrador;
    int paquetes = 0;
    const auto numero = [&] { return vb::Format(vb::Variant(static_cast<long>(++paquetes)), "00000"); };
    enum class Camino { VentanaAnadir, VentanaModificar, PaqueteNuevo, PaqueteGuardado };
    const std::pair<Camino, const char*> caminos[] = {
        {Camino::VentanaAnadir, "lote / Añadir"},
        {Camino::VentanaModificar, "lote / Modificar"},
        {Camino::PaqueteNuevo, "lote nuevo / paquete 14"},
        {Camino::PaqueteGuardado, "lote guardado / paquete 14"}};
    const std::pair<vb::Fecha, bool> dias[] = {{F(9, 10), false}, {F(10, 10), true},  {F(12, 10), true},
                                               {F(13, 10), true}, {F(14, 10), false}, {F(1, 9), false}};
    const auto lote = [&](const std::string& n, const std::string& tipo, const vb::Variant& fecha) {
        return LoteGuardado(n, tipo == "0" ? "1" : "9", tipo, fecha, firmante);
    };
    for (const auto& [camino, nombre] : caminos)
        for (const auto& [dia, guarda] : dias) {
            const std::string texto = vb::Format(vb::Variant(dia), "dd/mm/yyyy");
            SCOPED_TRACE(std::string(nombre) + " " + texto);
            for (const char* tabla : {"Balas", "Lotes"})
                vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
            ui->OlvidarInteracciones();
            vexa::ReiniciarEstadoProceso();
            lote("003", "0", vb::Variant(F(10, 10)));
            lote("005", "0", vb::Variant(F(13, 10)));
            lote("001", "0", vb::Variant());  // an older build's lot without a date
            lote("002", "1", vb::Variant(F(15, 10)));
            lote("006", "1", vb::Variant(F(1, 9)));
            Bala("00001");
            vexa::ConexionBD->Execute("UPDATE Balas SET Fecha_Creacion=?", {vb::Variant(F(31, 8))});
            // The lot deleted from the middle of the run, stored again on the modifying paths.
            const bool guardado = camino == Camino::VentanaModificar || camino == Camino::PaqueteGuardado;
            if (guardado) {
                const double id = lote("004", "0", vb::Variant(F(11, 10)));
                vexa::ConexionBD->Execute("UPDATE Lotes SET Numero_Balas=1, Peso=220 WHERE Id=" +
                                          ado::IdSql(id));
                vexa::ConexionBD->Execute("UPDATE Balas SET Id_Lote=" + ado::IdSql(id));
            }
            const std::string motivo = vexadat::Lotes::FueraDeOrden(*vexa::ConexionBD, "0", "004", dia);
            EXPECT_EQ(motivo.empty(), guarda) << motivo;
            switch (camino) {
                case Camino::VentanaAnadir: {
                    vexa::ModoGestionLotes = vexa::ModoAnadir;
                    vexa::frmGestionLotes w;
                    w.Load();
                    CabeceraLote(w, vexa::TextoFibraPropia, "1", "004", texto);
                    EXPECT_EQ(w.AccionGuardar(), guarda);
                    w.Unload();
                    break;
                }
                case Camino::VentanaModificar: {
                    vexa::IdLoteActual = vb::CDbl(Valor("SELECT Id FROM Lotes WHERE Numero_Lote='004'"));
                    ASSERT_TRUE(vexa::oLotes->LeerPorId(vexa::IdLoteActual));
                    vexa::ModoGestionLotes = vexa::ModoModificar;
                    vexa::frmGestionLotes w;
                    w.Load();
                    T(w.txtFechaCreacion, texto);
                    EXPECT_EQ(w.AccionGuardar(), guarda);
                    w.Unload();
                    break;
                }
                case Camino::PaqueteNuevo:
                case Camino::PaqueteGuardado:
                    Importar(Paquete("14", {LCDe("004", "0", "1", dia), LB(1, 1, "00001")}, -1, numero()));
                    break;
            }
            EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
            EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
            // Lot 004 takes the day, or stays as it was (on the modifying paths, with its bale).
            const std::string cuatro = " FROM Lotes WHERE Numero_Lote='004'";
            EXPECT_EQ(Numero("SELECT Count(*)" + cuatro), guarda || guardado ? 1 : 0);
            EXPECT_EQ(
                Numero("SELECT Count(*)" + cuatro + " AND Fecha_Creacion=" + ado::SqlFecha(vb::Variant(dia))),
                guarda ? 1 : 0);
            EXPECT_EQ(Numero("SELECT Count(*) FROM Balas WHERE Id_Lote IN (SELECT Id" + cuatro + ")"),
                      guardado || (guarda && camino == Camino::PaqueteNuevo) ? 1 : 0);
            if (guarda) continue;
            EXPECT_TRUE(Dicho(motivo));
        }
    // The words name the lot across the run, in the order the rule finds it.
    EXPECT_EQ(
        vexadat::Lotes::FueraDeOrden(*vexa::ConexionBD, "0", "004", F(9, 10)),
        "El lote 004 del 09/10/2023 es de un día anterior al lote 003 de su tipo de bala, del 10/10/2023, "
        "que tiene un número menor: los números de lote de un tipo de bala siguen el orden de sus fechas. "
        "Corrija su fecha o su número.");
    EXPECT_EQ(vexadat::Lotes::FueraDeOrden(*vexa::ConexionBD, "0", "004", F(14, 10)),
              "El lote 004 del 14/10/2023 es de un día posterior al lote 005 de su tipo de bala, del "
              "13/10/2023, que tiene un número mayor: los números de lote de un tipo de bala siguen el orden "
              "de sus fechas. Corrija su fecha o su número.");
}

// A lot's number goes from 1 to 999, the three digits of its field in the lots package: one rule of
// the lot record, asked the same by the lot window's save, a lots package and a change of a stored
// lot's number, in the same words naming the field. A stored lot an older build numbered past it keeps
// its number and may still change its day. The window never proposes a number past 999: it says which
// numbers are left, and the number it names is stored.
TEST_F(Importacion, UnNumeroDeLoteCabeEnSuCampoDelPaquetePorCadaCamino) {
    const double firmante = GradoYFirmante();
    const ConAdministrador administrador;
    int paquetes = 0;
    const auto paquete = [&] { return vb::Format(vb::Variant(static_cast<long>(++paquetes)), "00000"); };
    enum class Camino { Ventana, Paquete, CambioDeNumero };
    struct Caso {
        Camino camino;
        const char* nombre;
        const char* numero;
        bool guarda;
    };
    // The package's field and the window's box hold three digits: 1000 cannot be written in either.
    const Caso casos[] = {{Camino::Ventana, "lote / Añadir", "000", false},
                          {Camino::Ventana, "lote / Añadir", "999", true},
                          {Camino::Paquete, "paquete 14", "000", false},
                          {Camino::Paquete, "paquete 14", "999", true},
                          {Camino::CambioDeNumero, "cambio de número", "000", false},
                          {Camino::CambioDeNumero, "cambio de número", "999", true},
                          {Camino::CambioDeNumero, "cambio de número", "1000", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " " + c.numero);
        for (const char* tabla : {"Balas", "Lotes"})
            vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
        ui->OlvidarInteracciones();
        vexa::ReiniciarEstadoProceso();
        Bala("00001");
        vexa::ConexionBD->Execute("UPDATE Balas SET Fecha_Creacion=?", {vb::Variant(F(31, 8))});
        const std::string motivo = vexadat::Lotes::NumeroNoValido(c.numero);
        EXPECT_EQ(motivo.empty(), c.guarda) << motivo;
        std::string lanzado;
        switch (c.camino) {
            case Camino::Ventana: {
                vexa::ModoGestionLotes = vexa::ModoAnadir;
                vexa::frmGestionLotes w;
                w.Load();
                CabeceraLote(w, vexa::TextoFibraPropia, "1", c.numero, "13/10/2023");
                EXPECT_EQ(w.AccionGuardar(), c.guarda);
                // What was typed stays for the clerk to correct.
                if (!c.guarda) EXPECT_EQ(w.txtNumeroLote->text().toStdString(), c.numero);
                w.Unload();
                break;
            }
            case Camino::Paquete:
                Importar(
                    Paquete("14", {LCDe(c.numero, "0", "1", F(13, 10)), LB(1, 1, "00001")}, -1, paquete()));
                break;
            case Camino::CambioDeNumero: {
                const double id = LoteGuardado("005", "1", "0", vb::Variant(F(13, 10)), firmante);
                auto& l = *vexa::oLotes;
                ASSERT_TRUE(l.LeerPorId(id));
                l.NumeroLote(c.numero);
                try {
                    l.Actualizar(true);
                } catch (const vb::ErrorVB& e) {
                    EXPECT_EQ(e.numero, vexadat::ErrorValidacion);
                    lanzado = e.descripcion;
                }
                break;
            }
        }
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
        const std::string guardado = c.camino == Camino::CambioDeNumero ? "005" : c.numero;
        EXPECT_EQ(Filas("Lotes", "Numero_Lote", "Id"),
                  c.guarda || c.camino == Camino::CambioDeNumero
                      ? std::vector<std::string>{(c.guarda ? std::string(c.numero) : guardado) + "|"}
                      : std::vector<std::string>{});
        if (c.guarda) continue;
        EXPECT_TRUE(Dicho("Número de lote no válido: " + motivo + ".", lanzado) ||
                    Dicho("\"" + std::string(c.numero) + "\" no vale: " + motivo));
        EXPECT_TRUE(Dicho(motivo, lanzado));
    }
    EXPECT_NE(vexadat::Lotes::NumeroNoValido("1000").find("entre 1 y 999"), std::string::npos);

    // A lot an older build numbered 1000 keeps its number when its day changes.
    for (const char* tabla : {"Balas", "Lotes"})
        vexa::ConexionBD->Execute(std::string("DELETE FROM ") + tabla);
    ui->OlvidarInteracciones();
    const double viejo = LoteGuardado("1000", "1", "0", vb::Variant(F(13, 10)), firmante);
    vexa::IdLoteActual = viejo;
    ASSERT_TRUE(vexa::oLotes->LeerPorId(viejo));
    {
        vexa::ModoGestionLotes = vexa::ModoModificar;
        vexa::frmGestionLotes w;
        w.Load();
        T(w.txtFechaCreacion, "14/10/2023");
        EXPECT_TRUE(w.AccionGuardar());
        w.Unload();
    }
    EXPECT_EQ(Filas("Lotes", "Numero_Lote", "Id"), std::vector<std::string>{"1000|"});

    // The type's numbers up to 999 used: nothing is proposed, the words name the highest free number,
    // and that number, typed with a day in its run, is stored.
    vexa::ConexionBD->Execute("DELETE FROM Lotes");
    LoteGuardado("001", "1", "0", vb::Variant(F(10, 10)), firmante);
    LoteGuardado("997", "1", "0", vb::Variant(F(12, 10)), firmante);
    LoteGuardado("999", "1", "0", vb::Variant(F(13, 10)), firmante);
    ui->OlvidarInteracciones();
    vexa::ModoGestionLotes = vexa::ModoAnadir;
    vexa::frmGestionLotes w;
    w.Load();
    w.cboTipoBala->setCurrentIndex(w.cboTipoBala->findText(vexa::TextoFibraPropia));
    w.cboTipoBala_Click();
    EXPECT_EQ(w.txtNumeroLote->text().toStdString(), "");
    ASSERT_FALSE(ui->Mensajes().empty());
    EXPECT_EQ(
        ui->Mensajes().back().texto,
        "Los lotes de ese tipo de bala llegan al número 999, el mayor que cabe en las 3 cifras del número "
        "de lote del paquete de lotes: no queda un número siguiente que proponer. Quedan 996 números sin "
        "usar; el más alto es el 998: escríbalo en Nº Lote, y el lote se guardará si su fecha sigue el "
        "orden de los números de su tipo de bala.");
    // The number typed as told stays when the clerk goes on through the stand, with no words again; "+"
    // asks, so it is told again, and the number still stays.
    const std::size_t dichos = ui->Mensajes().size();
    w.txtNumeroLote->setText(QStringLiteral("998"));
    w.txtNumeroTrenDesmotado->setText(QStringLiteral("1"));
    w.txtNumeroTrenDesmotado_LostFocus();
    w.cboTipoBala_Click();
    EXPECT_EQ(w.txtNumeroLote->text().toStdString(), "998");
    EXPECT_EQ(ui->Mensajes().size(), dichos);
    w.cmdCalcularSiguienteLote_Click();
    EXPECT_EQ(w.txtNumeroLote->text().toStdString(), "998");
    EXPECT_EQ(ui->Mensajes().size(), dichos + 1);
    w.Unload();
    vexa::frmGestionLotes otra;
    otra.Load();
    CabeceraLote(otra, vexa::TextoFibraPropia, "1", "998", "13/10/2023");
    EXPECT_TRUE(otra.AccionGuardar());
    otra.Unload();
    EXPECT_EQ(Numero("SELECT Count(*) FROM Lotes WHERE Numero_Lote='998'"), 1);
    // Every number used: who can say how to go on.
    std::string agotados;
    vexa::ConexionBD->Execute("DELETE FROM Lotes");
    for (int n = 1; n <= 999; ++n)
        LoteGuardado(vb::Format(vb::Variant(static_cast<long>(n)), "000"), "1", "0", vb::Variant(F(13, 10)),
                     firmante);
    EXPECT_EQ(vexadat::Lotes::Siguiente(*vexa::ConexionBD, "0", &agotados), "");
    EXPECT_NE(agotados.find("Los 999 números de ese tipo están usados"), std::string::npos) << agotados;
    EXPECT_NE(agotados.find("consulte a la administración que recibe los paquetes"), std::string::npos);
    EXPECT_EQ(vexadat::Lotes::Siguiente(*vexa::ConexionBD, "1"), "001");
}

// A bale's number in its stand's run, asked by the editor and a bales package with the same outcome and
// words: a bale numbered 0 no sheet could ever take, and both refuse it by the record class's rule; one
// far past the stand's run, up to the highest number, is asked about, and "No" stores nothing; the
// number that follows the run is stored without a word.
TEST_F(SalidasLibroBalas, UnNumeroDeBalaFueraDeSuTramoSePideIgualPorCadaCamino) {
    enum class Sale { Guarda, Pregunta, Rechaza };
    struct Caso {
        const char* caso;
        int numero;
        Sale sale;
    };
    const Caso casos[] = {{"la que sigue", 4, Sale::Guarda},
                          {"el número 0", 0, Sale::Rechaza},
                          {"muy lejos", 400, Sale::Pregunta},
                          {"la más alta", 99999, Sale::Pregunta}};
    int paquete = 1;
    for (const bool editor : {true, false})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(editor ? "editor " : "paquete 03 ") + c.caso);
            vexa::ConexionBD->Execute("DELETE FROM Balas");
            Importar(Paquete("03", Balas(Del(1, 3), [](int) { return 12; }), -1,
                             vb::Format(vb::Variant(static_cast<long>(paquete++)), "00000")));
            ASSERT_EQ(Filas("Balas"), 3);
            const std::string numero = vb::Format(vb::Variant(static_cast<long>(c.numero)), "00000");
            const std::string motivo = c.sale == Sale::Rechaza
                                           ? vexadat::Balas::NumeroNoValido(numero)
                                           : vexa::RazonBalaSinLibro("2", numero, F(12, 10));
            EXPECT_EQ(motivo.empty(), c.sale == Sale::Guarda) << motivo;
            ui->OlvidarInteracciones();
            if (editor) {
                Anadir(numero, "12/10/2023", c.sale == Sale::Pregunta);
            } else {
                if (c.sale == Sale::Pregunta) ui->ResponderMsgBox(ventanas::vbNo);
                Importar(Paquete("03", Balas({c.numero}, [](int) { return 12; }), -1,
                                 vb::Format(vb::Variant(static_cast<long>(paquete++)), "00000")));
            }
            EXPECT_EQ(ui->RespuestasPendientes(), 0u);
            EXPECT_EQ(Filas("Balas"), c.sale == Sale::Guarda ? 4 : 3);
            const auto m = ui->Mensajes();
            if (c.sale == Sale::Guarda) {
                EXPECT_TRUE(m.empty()) << m.front().texto;
                continue;
            }
            // A question only where one is asked: a refusal has nothing to answer.
            for (const auto& i : m)
                EXPECT_EQ((i.estilo & ventanas::vbYesNo) != 0, c.sale == Sale::Pregunta) << i.texto;
            EXPECT_TRUE(Dicho(motivo));
        }
}

}  // namespace
}  // namespace pruebas
