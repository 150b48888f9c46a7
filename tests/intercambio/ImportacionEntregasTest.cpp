// Import of deliveries with their growers, of parties and contracts, and of the file that replaces one
// delivery's growers: lines built as the authority writes them (or written by this program's own
// export and read back), loaded, and the rows and log lines they leave.
#include <sqlite3.h>

#include <functional>
#include <random>

#include "PruebaIntercambio.h"
#include "datos/CultivadoresSinSol.h"
#include "datos/Terceros.h"
#include "datos/basFunciones.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basEscrituraRegistros.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basImportarCultivadores.h"
#include "intercambio/basImportarEntregas.h"
#include "intercambio/basImportarTerceros.h"
#include "intercambio/basRegistrosPaquete.h"
#include "registro/basRegistro.h"
#include "shell/Globales.h"
#include "shell/basCifNif.h"
#include "shell/basRutinas.h"
#include "terceros/basTerceros.h"
#include "terceros/frmTerceros.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "ventanas/ServicioUI.h"

namespace pruebas {
namespace {

bool Contiene(const std::vector<std::string>& lineas, const std::string& texto) {
    for (const auto& l : lineas)
        if (l.find(texto) != std::string::npos) return true;
    return false;
}

class ImportacionEntregas : public PruebaIntercambio {
protected:
    void SetUp() override {
        PruebaIntercambio::SetUp();
        ui->AceptarAvisosSinRespuesta(true);
    }
    // A package file as the authority sends it (IP header, Windows-1252, CR LF) imported whole; the
    // header counts the lines that begin with `cabecera`. Each package comes after the one before.
    // `final` is written as it is after the last line's end.
    void Paquete(const std::string& tipo, const std::string& cabecera, const std::vector<std::string>& lineas,
                 const std::string& campana = "23", const std::string& final = "") {
        const auto documentos = std::count_if(
            lineas.begin(), lineas.end(), [&](const std::string& l) { return l.rfind(cabecera, 0) == 0; });
        const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(++paquetes)), "00000");
        const std::string nombre = "X" + tipo + numero + ".E01";
        {
            std::ofstream out(carpetaPaquetes / nombre, std::ios::binary);
            out << vexa::FormarLinea(
                       vexa::Diseno("IP"),
                       {{"codigo", "IP"},
                        {"tipo", tipo},
                        {"paquete", numero},
                        {"campana", campana},
                        {"factoria", "01"},
                        {"fecha", vb::Variant(F(15, 10))},
                        {"documentos",
                         vb::Variant(static_cast<std::int32_t>(std::max<long>(documentos, 1)))}})
                << "\r\n";
            for (const auto& l : lineas) out << vb::ACp1252(l) << "\r\n";
            out << final;
        }
        ImportarFichero(nombre);
    }
    // An unexpected error shows the error window: closed at once each time. Two scripts stay ready, so
    // that a test sees an error window shown by one of them gone.
    void VentanasDeErrorPreparadas() {
        while (ui->RespuestasPendientes() < 2) ui->AlMostrar("frmError", [](QDialog&) {});
    }
    void ImportarFichero(const std::string& nombre) {
        VentanasDeErrorPreparadas();
        vexa::ReiniciarEstadoProceso();
        vexa::AbrirPaquete(carpetaPaquetes.string(), nombre);
        mensajes = ui->Mensajes();
        ui->OlvidarInteracciones();
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    }
    // The boxes the last import showed.
    std::vector<ventanas::Interaccion> mensajes;
    const std::vector<std::string>& Correctas() { return vexa::EstadoProcesoActual().Correctas; }
    const std::vector<std::string>& Incorrectas() { return vexa::EstadoProcesoActual().Incorrectas; }
    int paquetes = 0;

    double Contrato(const std::string& cif, const std::string& numero) {
        return Insertar("ContratosTerceros", {{"CifNif", vb::Variant(cif)},
                                              {"Contrato", vb::Variant(numero)},
                                              {"Fecha_Contrato", vb::Variant(F(1, 3))},
                                              {"KilosContratados", vb::Variant(50000.0)},
                                              {"Adenda", vb::Variant(false)}});
    }

    // ---- deliveries as the authority sends them
    std::string LineaFC(const std::string& numero, const std::string& entrega, int cultivadores, long neto) {
        std::string l = vexa::FormarLinea(
            vexa::Diseno("8C"), {{"codigo", "FC"},
                                 {"numero", vb::Variant(vb::Val(numero))},
                                 {"centro", "03"},
                                 {"entrega", entrega},
                                 {"tipoEntrega", "A"},
                                 {"multiple", vb::Variant(cultivadores > 1)},
                                 {"desmotadoraOrigen", "00"},
                                 {"anulada", vb::Variant(false)},
                                 {"pesoBruto", vb::Variant(neto + 5000)},
                                 {"taraVehiculo", vb::Variant(4000L)},
                                 {"taraSacos", vb::Variant(1000L)},
                                 {"pesoNeto", vb::Variant(neto)},
                                 {"fecha", vb::Variant(F(14, 10))},
                                 {"hora", vb::Variant(vb::TimeSerial(9, 30, 0))},
                                 {"matriculaTractora", "1234ABC"},
                                 {"matriculaContenedor", "R9876BBB"},
                                 {"embalaje", "G"},
                                 {"humedad", vb::Variant(1250L)},
                                 {"impurezas", vb::Variant(345L)},
                                 {"sanoCabal", vb::Variant(true)},
                                 {"plasticos", vb::Variant(false)},
                                 {"grado", "G1"},
                                 {"jaula", "J-7"},
                                 {"observaciones", "sin novedad"},
                                 {"cultivadores", vb::Variant(static_cast<std::int32_t>(cultivadores))}});
        l = Poner(l, 8, Bloque("TRANSPORTES SUR SL", "", "", "B" + cifTransporte.substr(1)));
        l = Poner(l, 118, Bloque("PEREZ", "GIL", "EVA", " 11111111H"));
        l = Poner(l, 228, Bloque("RUIZ", "MORA", "LUIS", " 22222222J"));
        // Each delivery its own quality document: 1234 for the first.
        l = Poner(
            l, 418,
            "0000" + vb::Format(vb::Variant(static_cast<std::int32_t>(1233 + vb::Val(entrega))), "0000000"));
        l = Poner(l, 429, Bloque("SANZ", "ORTIZ", "ANA", " 33333333P"));
        return l;
    }
    // The grower's kilos go to contract 1 unless `kilos1` says otherwise.
    std::string LineaFP(const std::string& numero, int indice, const std::string& nif, long neto,
                        const std::string& comunidad = "01", const std::string& contrato1 = "01000001",
                        long kilos1 = -1, const std::string& contrato2 = "00000000", long kilos2 = 0) {
        std::string l =
            vexa::FormarLinea(vexa::Diseno("8Q"), {{"codigo", "FP"},
                                                   {"numero", vb::Variant(vb::Val(numero))},
                                                   {"indice", vb::Variant(static_cast<std::int32_t>(indice))},
                                                   {"solicitud", "00000012345"},
                                                   {"comunidad", comunidad},
                                                   {"pesoNeto", vb::Variant(neto)},
                                                   {"contrato1", contrato1},
                                                   {"kilos1", vb::Variant(kilos1 < 0 ? neto : kilos1)},
                                                   {"contrato2", contrato2},
                                                   {"kilos2", vb::Variant(kilos2)}});
        return Poner(l, 11, Bloque("LOPEZ", "DIAZ", "JUAN", nif));
    }
    void Importar(const std::vector<std::string>& lineas) { Paquete("20", "FC", lineas); }
    void PrepararCultivadores() {
        cifTransporte = "B" + std::string("1234567") + vexa::CalcularDigitoCif("1234567");
        for (const char* nif : {"44444444A", "55555555K"}) {
            Tercero(nif, "LOPEZ", "DIAZ", "JUAN");
            Contrato(nif, "01000001");
        }
    }
    std::string cifTransporte = "B12345674";
};

// ---------------------------------------------------------------- deliveries

TEST_F(ImportacionEntregas, EntregaAnuladaSinCultivadoresSeRechazaDiciendoPorQue) {
    PrepararCultivadores();
    std::string anulada = LineaFC("00002", "000002", 0, 30000);
    anulada = Poner(anulada, 350, "S");
    Importar({LineaFC("00001", "000001", 1, 10000), LineaFP("00001", 1, " 44444444A", 10000), anulada});
    EXPECT_EQ(vexa::ErroresPaquete, 1);
    EXPECT_TRUE(
        Contiene(Incorrectas(), "La entrega 01030002 no trae cultivadores y su peso neto es 30000 kilos"))
        << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 1) << "the other delivery is stored";
}

TEST_F(ImportacionEntregas, EntregaConDosCultivadoresSeGuardaEnteraConSusTerceros) {
    PrepararCultivadores();
    Insertar("Solicitudes_Terceros",
             {{"Cif_Nif", "44444444A"}, {"Numero_Solicitud_Pago_Unico", "77777777777"}});
    Importar({LineaFC("00001", "000001", 2, 30000), LineaFP("00001", 1, " 44444444A", 10000),
              LineaFP("00001", 2, " 55555555K", 20000)});
    EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_TRUE(Contiene(Correctas(), "          ... CORRECTO"));
    EXPECT_EQ(Correctas().back(), "          ... éxito.");
    ASSERT_EQ(Numero("SELECT count(*) FROM Entregas"), 1);
    EXPECT_EQ(vb::Texto(Valor("SELECT Numero_Entrega FROM Entregas")), "000001");
    EXPECT_EQ(vb::Texto(Valor("SELECT Codigo_Centro_Recepcion FROM Entregas")), "03");
    EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas"), 30000);
    EXPECT_EQ(Numero("SELECT Numero_Documento_Calidad FROM Entregas"), 1234);
    EXPECT_DOUBLE_EQ(vb::CDbl(Valor("SELECT Humedad FROM Entregas")), 12.5);
    EXPECT_EQ(vb::Texto(Valor("SELECT Observaciones_Transporte FROM Entregas")), "sin novedad");
    // Transport company, staff, controller and quality controller created in their roles.
    EXPECT_EQ(Numero("SELECT count(*) FROM Terceros WHERE Es_Transportista<>0 AND Segundo_Apellido=''"), 1);
    EXPECT_EQ(Numero("SELECT count(*) FROM Terceros WHERE Es_Controlador<>0"), 2);
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega"), 2);
    EXPECT_EQ(Numero("SELECT sum(Peso_Neto) FROM Cultivadores_Entrega"), 30000);
    // The applicant has no incidence; the other home grower has one, and his share is marked as the
    // reception editor marks a grower without application.
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Sin_Solicitud"), 1);
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega WHERE Cultivador_Sin_Solicitud <> 0 AND "
                     "Numero_Solicitud_Pago_Unico IS NULL"),
              1);
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega WHERE Cultivador_Sin_Solicitud = 0 AND "
                     "Numero_Solicitud_Pago_Unico = '77777777777'"),
              1);
    EXPECT_EQ(
        vb::Texto(Valor("SELECT Numero_Solicitud_Pago_Unico FROM Cultivadores_Entrega ORDER BY Peso_Neto")),
        "77777777777");
}

// A party a refused delivery created goes with its undone savepoint, also when another of its blocks
// found it stored: the next delivery naming him creates him again rather than naming a party gone.
TEST_F(ImportacionEntregas, TerceroDeEntregaRechazadaNoSirveALaSiguiente) {
    PrepararCultivadores();
    // The staff member is the controller too: created for the one block, found for the other.
    const std::string rechazada =
        Poner(LineaFC("00001", "000001", 1, 10000), 228, Bloque("PEREZ", "GIL", "EVA", " 11111111H"));
    Importar({rechazada, LineaFP("00001", 1, " 44444444A", 9000), LineaFC("00002", "000001", 1, 10000),
              LineaFP("00002", 1, " 44444444A", 10000)});
    EXPECT_EQ(vexa::ErroresPaquete, 1);
    ASSERT_EQ(Numero("SELECT count(*) FROM Entregas"), 1);
    for (const char* columna : {"Id_Tercero_Transportista", "Id_Tercero_Personal_Desmotadora",
                                "Id_Tercero_Controlador", "Id_Tercero_Cont_Calidad"})
        EXPECT_EQ(
            Numero(std::string("SELECT count(*) FROM Entregas AS E INNER JOIN Terceros AS T ON T.Id = E.") +
                   columna),
            1)
            << columna;
    EXPECT_EQ(Numero("SELECT count(*) FROM Terceros WHERE Cif_Nif = '11111111H'"), 1);
}

TEST_F(ImportacionEntregas, EntregaRechazadaSaltaSusCultivadoresYSeCuenta) {
    PrepararCultivadores();
    std::string mala = Poner(LineaFC("00001", "000002", 2, 30000), 405, "X");  // packing neither G nor E
    Importar({mala, LineaFP("00001", 1, " 44444444A", 10000), LineaFP("00001", 2, " 55555555K", 20000),
              LineaFC("00002", "000001", 1, 10000), LineaFP("00002", 1, " 44444444A", 10000)});
    EXPECT_EQ(vexa::ErroresPaquete, 1);
    EXPECT_TRUE(Contiene(Incorrectas(), "La entrega 01030002 no se almacenará en Base de Datos."));
    EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 1);
    EXPECT_EQ(vb::Texto(Valor("SELECT Numero_Entrega FROM Entregas")), "000001");
}

// A package need not bring a centre's deliveries in number order: one that misses numbers the package
// brings further on waits for them and loads in the same go; if they never come, it is refused with
// the record class's words at the package's end.
TEST_F(ImportacionEntregas, PaqueteFueraDeOrdenSeCargaDeUnaVez) {
    PrepararCultivadores();
    const auto paquete = [&](const std::string& embalajeDeLaPrimera) {
        return std::vector<std::string>{LineaFC("00001", "000002", 1, 10000),
                                        LineaFP("00001", 1, " 44444444A", 10000),
                                        Poner(LineaFC("00002", "000001", 1, 10000), 405, embalajeDeLaPrimera),
                                        LineaFP("00002", 1, " 44444444A", 10000)};
    };
    Importar(paquete("X"));
    EXPECT_EQ(vexa::ErroresPaquete, 2);
    EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 0);
    EXPECT_TRUE(
        Contiene(Incorrectas(),
                 "   Línea 2 del fichero, registro FC 00001: La entrega 01030002 del 14/10/2023 no puede "
                 "recogerse en ninguna hoja del Libro de Registro de Entradas: falta antes la entrega "
                 "01030001, y las hojas recogen los números de cada centro seguidos desde el 1. No se "
                 "almacenará."))
        << (Incorrectas().empty() ? "" : Incorrectas().front());

    Importar(paquete("G"));
    EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Correctas().back(), "          ... éxito.");
    EXPECT_EQ(vb::Texto(Valor("SELECT group_concat(Numero_Entrega) FROM (SELECT Numero_Entrega FROM Entregas "
                              "ORDER BY Numero_Entrega)")),
              "000001,000002");
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega"), 2);
}

// How many times the connection ran its kept statements whose text is `sql`, since the last call.
long Ejecuciones(const std::string& sql) {
    long n = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(vexa::ConexionBD->Nativo(), nullptr); st;
         st = sqlite3_next_stmt(vexa::ConexionBD->Nativo(), st))
        if (sql == sqlite3_sql(st)) n += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 1);
    return n;
}

// A delivery whose centre and number another stored delivery holds is refused by the deliveries
// record's rule, in its words (the reception editor's), naming the one that holds them: loaded again,
// brought twice by one package, or of a day closed since, where the number is told before the close.
// The rule is asked once per delivery, by the insert.
TEST_F(ImportacionEntregas, NumeroYaGuardadoSeDiceConLasPalabrasDelRegistroYLaEntregaQueLoTiene) {
    PrepararCultivadores();
    const auto entrega = [&](const char* registro, const char* numero) {
        return std::vector<std::string>{LineaFC(registro, numero, 1, 10000),
                                        LineaFP(registro, 1, " 44444444A", 10000)};
    };
    Ejecuciones(vexadat::Entregas::SqlEntregaDeCentroYNumero);
    std::vector<std::string> tres;
    for (const char* numero : {"000001", "000002", "000003"})
        for (const std::string& l : entrega(numero + 1, numero)) tres.push_back(l);
    Importar(tres);
    ASSERT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Ejecuciones(vexadat::Entregas::SqlEntregaDeCentroYNumero), 3) << "once per delivery";
    const auto dicha = [](int linea, const char* registro, const char* entrega) {
        return "   Línea " + std::to_string(linea) + " del fichero, registro FC " + registro + ": " +
               vexadat::Entregas::TextoEntregaRepetida + " Ese número ya lo tiene el documento de control " +
               entrega +
               " del 14/10/2023, de 10.000 kilos netos, del cultivador LOPEZ DIAZ, JUAN (44444444A). No se " +
               "almacenará.";
    };
    struct Caso {
        const char* caso;
        std::function<void()> antes;
        std::vector<std::string> lineas;
        std::string incorrecta;
        long entregas;  // stored after the package
    };
    std::vector<std::string> dosVeces = entrega("00001", "000004");
    for (const std::string& l : entrega("00002", "000004")) dosVeces.push_back(l);
    const std::vector<Caso> casos{
        {"cargada de nuevo", [] {}, entrega("00001", "000002"), dicha(2, "00001", "01030002"), 3},
        {"dos veces en el paquete", [] {}, dosVeces, dicha(4, "00002", "01030004"), 4},
        {"de un día cerrado después",
         [&] {
             Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(14, 10))}});
         },
         entrega("00001", "000003"), dicha(2, "00001", "01030003"), 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        c.antes();
        vexa::ErroresPaquete = 0;
        Importar(c.lineas);
        EXPECT_EQ(vexa::ErroresPaquete, 1);
        EXPECT_EQ(vexa::RegistrosYaEnSistema, 1);
        EXPECT_TRUE(Contiene(Incorrectas(), c.incorrecta))
            << (Incorrectas().size() > 1 ? Incorrectas()[1] : "");
        EXPECT_FALSE(Contiene(Incorrectas(), "Error inesperado"));
        EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), c.entregas);
        EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega"), c.entregas);
    }
}

// A refusal of a delivery for what its line says against itself or against the grower lines that
// follow it names the delivery's line, and the field when one is at fault; nothing of it is stored.
TEST_F(ImportacionEntregas, CadaRechazoDeLaEntregaNombraSuLinea) {
    PrepararCultivadores();
    const std::string fc = LineaFC("00001", "000001", 1, 10000),
                      fp = LineaFP("00001", 1, " 44444444A", 10000);
    const std::string lugar = "   Línea 2 del fichero, registro FC 00001";
    // The delivery with `byte` first in its field `campo`.
    const auto conByte = [&](const char* campo, char byte) {
        std::string l = fc;
        for (const auto& c : vexa::Diseno("8C").Campos)
            if (c.Nombre == campo) l[c.Posicion - 1] = byte;
        return l;
    };
    struct Caso {
        const char* caso;
        std::vector<std::string> lineas;
        std::string incorrecta;  // the first refusal line
    };
    const std::vector<Caso> casos{
        {"anuncia dos cultivadores y le sigue uno",
         {LineaFC("00001", "000001", 2, 10000), fp},
         lugar + ", campo número de cultivadores: la entrega anuncia 2 cultivadores y le sigue una línea de "
                 "cultivador (FP)."},
        {"anuncia un cultivador y no le sigue ninguno",
         {fc},
         lugar +
             ", campo número de cultivadores: la entrega anuncia 1 cultivador y no le sigue ninguna línea de "
             "cultivador (FP)."},
        {"el peso neto no es el bruto menos las taras",
         {Poner(fc, 351, "999999"), fp},
         lugar +
             ", campo peso neto: 10.000 kilos, y el peso bruto menos la tara del vehículo y la de los sacos "
             "(999.999 - 4.000 - 1.000) son 994.999 kilos."},
        {"sin personal ni controlador",
         {Poner(Poner(fc, 118, Bloque("", "", "", "")), 228, Bloque("", "", "", "")), fp},
         lugar + ", campo representante: no trae el C.I.F./N.I.F. del personal de la desmotadora ni el del "
                 "controlador, y la entrega lleva la firma de uno de los dos."},
        {"los kilos de los cultivadores no suman su peso neto",
         {fc, LineaFP("00001", 1, " 44444444A", 9000)},
         lugar + ": La entrega 01030001: los kilos de sus cultivadores (9000) no suman su peso neto (10000): "
                 "no se "
                 "almacenará."},
        // What no stored text may hold is refused in the delivery's words, which name the field.
        {"observaciones con ESC",
         {conByte("observaciones", '\x1B'), fp},
         lugar + ": El dato Observaciones Transporte lleva en la posición 1 el carácter de control 0x1B, que "
                 "no se puede guardar: escríbalo sin él. No se almacenará."},
        {"jaula con retorno de carro",
         {conByte("jaula", '\r'), fp},
         lugar + ": El dato Identificador Jaula lleva en la posición 1 un salto de línea, que no se puede "
                 "guardar: escríbalo sin él. No se almacenará."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        vexa::ErroresPaquete = 0;
        const long terceros = Numero("SELECT count(*) FROM Terceros");
        Importar(c.lineas);
        EXPECT_EQ(vexa::ErroresPaquete, 1);
        ASSERT_FALSE(Incorrectas().empty());
        EXPECT_EQ(Incorrectas().front(), c.incorrecta);
        EXPECT_FALSE(Contiene(Incorrectas(), "Error inesperado"));
        EXPECT_EQ(ui->RespuestasPendientes(), 2u) << "no error window";
        EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 0);
        EXPECT_EQ(Numero("SELECT count(*) FROM Terceros"), terceros);
    }
}

TEST_F(ImportacionEntregas, CadaEntregaRechazadaCuentaUnError) {
    PrepararCultivadores();
    Importar({LineaFC("00001", "000001", 1, 10000), LineaFP("00001", 1, " 44444444A", 10000)});
    ASSERT_EQ(vexa::ErroresPaquete, 0);
    struct Caso {
        std::string nombre;
        std::vector<std::string> lineas;
    };
    const std::vector<Caso> casos{
        {"already stored, number written with blanks",
         {Poner(LineaFC("00001", "000001", 1, 10000), 340, "     1"),
          LineaFP("00001", 1, " 44444444A", 10000)}},
        {"wrong net weight",
         {Poner(LineaFC("00001", "000002", 1, 10000), 351, "999999"),
          LineaFP("00001", 1, " 44444444A", 10000)}},
        {"growers do not add up",
         {LineaFC("00001", "000002", 1, 10000), LineaFP("00001", 1, " 44444444A", 9000)}},
        {"minute 60",
         {Poner(LineaFC("00001", "000002", 1, 10000), 383, "0960"),
          LineaFP("00001", 1, " 44444444A", 10000)}},
        {"hour 25 fails when stored",
         {Poner(LineaFC("00001", "000002", 1, 10000), 383, "2530"),
          LineaFP("00001", 1, " 44444444A", 10000)}},
        {"grower without contract",
         {LineaFC("00001", "000002", 1, 10000), LineaFP("00001", 1, " 44444444A", 10000, "01", "01999999")}},
        {"no staff nor controller",
         {Poner(Poner(LineaFC("00001", "000002", 1, 10000), 118, Bloque("", "", "", "")), 228,
                Bloque("", "", "", "")),
          LineaFP("00001", 1, " 44444444A", 10000)}},
        {"announced growers missing", {LineaFC("00001", "000002", 2, 10000)}},
    };
    for (const auto& c : casos) {
        vexa::ErroresPaquete = 0;
        const long terceros = Numero("SELECT count(*) FROM Terceros");
        Importar(c.lineas);
        EXPECT_EQ(vexa::ErroresPaquete, 1) << c.nombre;
        EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 1) << c.nombre;
        EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega"), 1) << c.nombre;
        EXPECT_EQ(Numero("SELECT count(*) FROM Terceros"), terceros)
            << c.nombre << ": parties rolled back too";
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << c.nombre;
    }
}

// A share whose contract kilos break the rule refuses its delivery with the line it came in, the
// grower and the figures, as the file of one delivery's growers says it; nothing is stored.
TEST_F(ImportacionEntregas, KilosDeContratoQueNoSonElPesoNetoSeDicenConSuLinea) {
    PrepararCultivadores();
    Contrato("44444444A", "01000002");
    const std::string lugar = "      Línea 3 del fichero, registro FP 001 del FC 00001, campo ";
    const std::string uno =
        "el cultivador 44444444A tiene 9.000 kilos en el contrato 01000001 y un peso neto de 10.000 kilos: "
        "con un solo contrato sus kilos deben ser el peso neto.";
    struct Caso {
        std::string nombre, fp, incorrecta;
    };
    const std::vector<Caso> casos{
        {"one contract short", LineaFP("00001", 1, " 44444444A", 10000, "01", "01000001", 9000),
         lugar + "kilos del contrato 1: " + uno},
        // Kilos on a second contract that is none are not taken for the first contract's.
        {"kilos on a second contract that is none",
         LineaFP("00001", 1, " 44444444A", 10000, "01", "01000001", 9000, "00000000", 1000),
         lugar + "kilos del contrato 2: 1.000 kilos sin contrato 2 (el campo contrato 2 está en ceros); " +
             uno},
        {"two contracts short",
         LineaFP("00001", 1, " 44444444A", 10000, "01", "01000001", 5000, "01000002", 4000),
         lugar +
             "kilos del contrato 1: el cultivador 44444444A tiene 9.000 kilos en sus contratos 01000001 y "
             "01000002 (5.000 + 4.000) y un peso neto de 10.000 kilos: los kilos de los dos contratos "
             "deben sumar el peso neto."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ErroresPaquete = 0;
        Importar({LineaFC("00001", "000001", 1, 10000), c.fp});
        EXPECT_EQ(vexa::ErroresPaquete, 1);
        EXPECT_EQ(Incorrectas().front(), c.incorrecta);
        EXPECT_TRUE(Contiene(Incorrectas(), "La entrega 01030001 no se almacenará en Base de Datos."));
        EXPECT_FALSE(Contiene(Incorrectas(), "Error inesperado"));
        EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 0);
        EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega"), 0);
    }
    Importar({LineaFC("00001", "000001", 1, 10000),
              LineaFP("00001", 1, " 44444444A", 10000, "01", "01000001", 6000, "01000002", 4000)});
    EXPECT_TRUE(Incorrectas().empty()) << Incorrectas().front();
    EXPECT_EQ(Numero("SELECT KilosContrato2 FROM Cultivadores_Entrega"), 4000);
}

// A grower line refused for a field or for its length says its line and field; what it leaves wrong (the
// number of growers) is not told again, and nothing of the delivery is stored.
TEST_F(ImportacionEntregas, LineaDeCultivadorRechazadaDiceSuLineaYSuCampo) {
    PrepararCultivadores();
    const std::string fp = LineaFP("00001", 1, " 44444444A", 10000);
    const std::string lugar = "      Línea 3 del fichero, registro FP 001 del FC 00001";
    struct Caso {
        std::string nombre, fp;
        std::vector<std::string> motivo;
    };
    const std::vector<Caso> casos{
        {"contract 2 and its kilos blank",
         Poner(Poner(fp, 264, std::string(8, ' ')), 272, std::string(6, ' ')),
         {lugar + ", campo kilos del contrato 2: \"      \" no es un número."}},
        {"one byte too long",
         fp + "0",
         {lugar + ": mide 278 caracteres en lugar de 277: sobra texto tras el campo kilos del contrato 2.",
          "  El tamaño del registro FP no es correcto"}},
        {"net kilos that are no number",
         Poner(fp, 244, "1O000O"),
         {lugar + ", campo peso neto: \"1O000O\" no es un número."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Importar({LineaFC("00001", "000001", 1, 10000), c.fp});
        std::vector<std::string> esperadas = c.motivo;
        for (const std::string l : {"      No se pudo procesar registro FP 001 del FC 00001",
                                    "   No se pudo procesar registro FC 00001",
                                    "La entrega 01030001 no se almacenará en Base de Datos."})
            esperadas.push_back(l);
        esperadas.push_back("   No se ha guardado ninguna entrega del paquete " +
                            vb::Format(vb::Variant(static_cast<std::int32_t>(paquetes)), "00000") +
                            ": no cuenta como importado y podrá cargarse de nuevo una vez corregido.");
        EXPECT_EQ(Incorrectas(), esperadas);
        EXPECT_EQ(vexa::ErroresPaquete, 1);
        EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 0);
    }
}

// "No contract" comes in a package as blanks or as "00000000", this program's own daily file writing
// the first: every field that names a contract reads both alike. A second contract that is none loads,
// stored without a number and with no kilos; a first contract that is none refuses its delivery, in
// either form, with the same words.
TEST_F(ImportacionEntregas, ContratoNingunoEnBlancoOEnCerosSeLeeIgual) {
    PrepararCultivadores();
    struct Caso {
        std::string nombre, contrato1, contrato2;
        long kilos2;
        bool carga;
    };
    const std::vector<Caso> casos{
        {"second contract blank", "01000001", "", 0, true},
        {"second contract zeros", "01000001", "00000000", 0, true},
        {"second contract blank, kilos on it", "01000001", "", 500, true},
        {"first contract blank", "", "", 0, false},
        {"first contract zeros", "00000000", "00000000", 0, false},
    };
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ErroresPaquete = 0;
        const std::string entrega = vb::Format(vb::Variant(static_cast<std::int32_t>(++numero)), "000000");
        Importar({LineaFC("00001", entrega, 1, 10000),
                  LineaFP("00001", 1, " 44444444A", 10000, "01", c.contrato1, 10000, c.contrato2, c.kilos2)});
        const std::string fila =
            "FROM Cultivadores_Entrega WHERE Id_Entrega = (SELECT Id FROM Entregas WHERE "
            "Numero_Entrega = '" +
            entrega + "')";
        if (c.carga) {
            EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
            EXPECT_EQ(vb::Texto(Valor("SELECT NumeroContrato1 " + fila)), "01000001");
            EXPECT_TRUE(Valor("SELECT NumeroContrato2 " + fila).esNull());
            EXPECT_EQ(Numero("SELECT KilosContrato2 " + fila), 0);
            continue;
        }
        EXPECT_EQ(vexa::ErroresPaquete, 1);
        EXPECT_EQ(Incorrectas().front(),
                  "      Línea 3 del fichero, registro FP 001 del FC 00001, campo contrato 1: el cultivador "
                  "44444444A no indica el contrato 1, que es obligatorio.");
        EXPECT_EQ(Numero("SELECT count(*) " + fila), 0);
    }
    EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 3);
}

TEST_F(ImportacionEntregas, DocumentoDeCalidadEnBlancoTipoOrigenYAnulacionSeConservan) {
    PrepararCultivadores();
    std::string l = Poner(LineaFC("00001", "000001", 1, 10000), 418, std::string(11, ' '));
    l = Poner(Poner(Poner(l, 346, "B"), 348, "07"), 350, "S");
    Importar({l, LineaFP("00001", 1, " 44444444A", 10000)});
    ASSERT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    // No document: the record layer's no-value for a number, which the export writes as blanks.
    EXPECT_EQ(Numero("SELECT Numero_Documento_Calidad FROM Entregas"), 0);
    EXPECT_EQ(vb::Texto(Valor("SELECT Tipo_Entrega FROM Entregas")), "B");
    EXPECT_EQ(vb::Texto(Valor("SELECT Codigo_Desmotadora_Origen FROM Entregas")), "07");
    EXPECT_TRUE(vb::CBool(Valor("SELECT Boleta_Anulada FROM Entregas")));
}

// A delivery whose bag takes any value, as a row read by hand could hand it to the record.
struct EntregaConBolsa : vexadat::Entregas {
    using vexadat::ClaseTabla::AsignarValorCampo;
};

// The kind of a delivery, its gin of origin and its annulment are asked by the delivery record's rules:
// a package line bearing any other is refused naming its line and field, nothing of it stored, in the
// words the record says when a delivery is added (as the reception editor adds it) or a stored one is
// changed to one.
TEST_F(ImportacionEntregas, TipoOrigenYAnulacionSePidenComoLosPideElRegistro) {
    PrepararCultivadores();
    const std::string tipos =
        "debe ser A (AGRICULTOR ACOGIDO AL PAGO ADICIONAL), B (TRASLADO ENTRE DESMOTADORAS) o C "
        "(AGRICULTOR NO ACOGIDO AL PAGO ADICIONAL)";
    const std::string origenes =
        "debe ser el código de una desmotadora, de dos cifras (00 cuando no viene de otra)";
    // A delivery stored, then read back into the record for the change.
    Importar({LineaFC("00001", "000001", 1, 10000), LineaFP("00001", 1, " 44444444A", 10000)});
    ASSERT_EQ(Numero("SELECT count(*) FROM Entregas"), 1);
    const double guardada = vb::CDbl(Valor("SELECT Id FROM Entregas"));
    enum class Camino { Paquete, Alta, Cambio };
    struct Caso {
        const char* nombre;
        Camino camino;
        long posicion;  // in the FC line
        std::string valor;
        std::function<void(vexadat::Entregas&)> poner;
        std::string refusal;
    };
    const auto tipo = [](vexadat::Entregas& e) { e.TipoEntrega("Q"); };
    const auto origen = [](vexadat::Entregas& e) { e.CodigoDesmotadoraOrigen("XX"); };
    const auto anulada = [](vexadat::Entregas& e) {
        static_cast<EntregaConBolsa&>(e).AsignarValorCampo("Boleta_Anulada", vb::Variant(std::string("X")));
    };
    const std::string fc = "   Línea 2 del fichero, registro FC 00001, campo ";
    const std::vector<Caso> casos{
        {"tipo, paquete",
         Camino::Paquete,
         346,
         "Q",
         {},
         fc + "tipo de entrega: \"Q\" no vale: " + tipos + "."},
        {"tipo, cambio", Camino::Cambio, 0, "", tipo, "Tipo Entrega no válido: " + tipos + "."},
        {"origen, paquete",
         Camino::Paquete,
         348,
         "XX",
         {},
         fc + "desmotadora de origen: \"XX\" no vale: " + origenes + "."},
        {"origen, cambio", Camino::Cambio, 0, "", origen,
         "Código Desmotadora Origen no válido: " + origenes + "."},
        // The editor's box is ticked or not: only the package can bring another letter.
        {"anulada, paquete",
         Camino::Paquete,
         350,
         "X",
         {},
         fc + "boleta anulada: \"X\" no vale: debe ser S o N."},
        {"tipo, alta", Camino::Alta, 0, "", tipo, "Tipo Entrega no válido: " + tipos + "."},
        {"origen, alta", Camino::Alta, 0, "", origen,
         "Código Desmotadora Origen no válido: " + origenes + "."},
        {"anulada, alta", Camino::Alta, 0, "", anulada, "Boleta Anulada no válida: debe ser S o N."},
        {"anulada, cambio", Camino::Cambio, 0, "", anulada, "Boleta Anulada no válida: debe ser S o N."},
    };
    for (const auto& c : casos) {
        const std::string caso = c.nombre;
        if (c.camino == Camino::Paquete) {
            Importar({Poner(LineaFC("00001", "000002", 1, 10000), c.posicion, c.valor),
                      LineaFP("00001", 1, " 44444444A", 10000)});
            EXPECT_TRUE(Contiene(Incorrectas(), c.refusal))
                << caso << "\n"
                << (Incorrectas().empty() ? "" : Incorrectas().front());
            EXPECT_EQ(vexa::ErroresPaquete, 1) << caso;
        } else {
            EntregaConBolsa e;
            e.Conexion(*vexa::ConexionBD);
            ASSERT_TRUE(e.LeerPorId(guardada)) << caso;
            // Added: the stored delivery typed again under the next number, as the editor stores one.
            if (c.camino == Camino::Alta) {
                e.Id(0);
                e.NumeroEntrega("000002");
                e.NumeroDocumentoCalidad(0);
            }
            c.poner(e);
            try {
                c.camino == Camino::Alta ? e.Añadir(false) : e.Actualizar(false);
                ADD_FAILURE() << caso << ": stored";
            } catch (const vb::ErrorVB& error) {
                EXPECT_EQ(error.numero, vexadat::ErrorValidacion) << caso;
                EXPECT_EQ(error.descripcion, c.refusal) << caso;
            }
        }
        EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 1) << caso;
        EXPECT_EQ(vb::Texto(Valor("SELECT Tipo_Entrega || Codigo_Desmotadora_Origen FROM Entregas")), "A00")
            << caso;
    }
    // The next package brings the same delivery mended: it is stored, with the kind and origin it says.
    Importar({Poner(Poner(LineaFC("00001", "000002", 1, 10000), 346, "B"), 348, "07"),
              LineaFP("00001", 1, " 44444444A", 10000)});
    EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(vb::Texto(Valor("SELECT Tipo_Entrega || Codigo_Desmotadora_Origen FROM Entregas WHERE "
                              "Numero_Entrega = '000002'")),
              "B07");
}

// The database's disk filling up while a delivery is stored is no fault of the delivery: the load stops
// and is rolled back whole, told in the words every write of the database says for a full disk, with no
// unexpected-error window and no advice of missing numbers for the deliveries after it. Once there is
// room, the same package loads.
TEST_F(ImportacionEntregas, DiscoLlenoDetieneLaCargaYLoDiceSinHablarDeHuecos) {
    PrepararCultivadores();
    // Each grower row written asks for more room than the disk has left.
    vexa::ConexionBD->Execute("CREATE TABLE Relleno (Datos BLOB)");
    vexa::ConexionBD->Execute(
        "CREATE TRIGGER Llenar AFTER INSERT ON Cultivadores_Entrega BEGIN INSERT INTO Relleno VALUES "
        "(zeroblob(400000)); END");
    vexa::ConexionBD->EjecutarNativo("PRAGMA max_page_count = " +
                                     std::to_string(Numero("PRAGMA page_count") + 8));
    const long antes = Numero("SELECT Numero_Paquete FROM Paquetes WHERE Tipo_Paquete = '20'");
    const std::vector<std::string> paquete{
        LineaFC("00001", "000001", 1, 10000), LineaFP("00001", 1, " 44444444A", 10000),
        LineaFC("00002", "000002", 1, 20000), LineaFP("00002", 1, " 55555555K", 20000)};
    Importar(paquete);
    std::string todo;
    for (const auto& l : Incorrectas()) todo += l + "\n";
    // In the words every write of the database says for a full disk, where the load stopped.
    EXPECT_TRUE(Contiene(Incorrectas(), "   Línea 3 del fichero: " + ado::ExplicacionFallo(SQLITE_FULL)))
        << todo;
    EXPECT_FALSE(Contiene(Incorrectas(), "Error inesperado")) << todo;
    EXPECT_FALSE(Contiene(Incorrectas(), "Las entregas que faltan")) << todo;
    EXPECT_FALSE(Contiene(Incorrectas(), "Orvania")) << todo;
    EXPECT_EQ(Correctas().back(), "          ... paquete no cargado.");
    EXPECT_EQ(ui->RespuestasPendientes(), 2u) << "no error window";
    EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 0);
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega"), 0);
    EXPECT_EQ(Numero("SELECT Numero_Paquete FROM Paquetes WHERE Tipo_Paquete = '20'"), antes);
    // Room made on the disk, the package loads whole.
    vexa::ConexionBD->Execute("DROP TRIGGER Llenar");
    --paquetes;
    Importar(paquete);
    EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 2);
}

TEST_F(ImportacionEntregas, OrdenDeCultivadoresSinSolicitudEsNumerico) {
    PrepararCultivadores();
    for (const char* orden : {"9", "10"})
        Insertar("Cultivadores_Sin_Solicitud", {{"Id_Tercero", vb::Variant(1.0)},
                                                {"Id_Firmante", vb::Variant(1.0)},
                                                {"Fecha", "01/10/2023"},
                                                {"Orden", orden}});
    EXPECT_EQ(vexa::oCultivadoresSinSol->SiguienteOrden(), 11);
    // Two growers of another region in one delivery take consecutive numbers.
    Importar({LineaFC("00001", "000001", 2, 30000), LineaFP("00001", 1, " 44444444A", 10000, "05"),
              LineaFP("00001", 2, " 55555555K", 20000, "05")});
    ASSERT_EQ(vexa::ErroresPaquete, 0);
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Sin_Solicitud WHERE Orden IN ('11','12')"), 2);
}

TEST_F(ImportacionEntregas, EntregaExportadaVuelveIgual) {
    PrepararCultivadores();
    std::string fc = LineaFC("00001", "000001", 2, 30000);
    fc = Poner(fc, 387, A("SE0000BC", 9));
    fc = Poner(fc, 549, std::string(10, ' '));  // colour
    fc = Poner(fc, 589, std::string(30, ' '));  // cage
    Importar({fc, LineaFP("00001", 1, " 44444444A", 10000, "05"), LineaFP("00001", 2, " 55555555K", 20000)});
    ASSERT_EQ(vexa::ErroresPaquete, 0);
    std::filesystem::path ruta = carpetaPaquetes / "X0100001.E01";
    vexa::CrearFicheroPaquete(ruta, true);
    vexa::LineasPaquete.assign(1, std::string());
    ASSERT_TRUE(vexa::oEntregas->LeerFila("Numero_Entrega='000001'"));
    std::int32_t numero = 1;
    vexa::EscribirRegistroEC(numero);
    vexa::ConfirmarFicheroPaquete();
    auto lineas = Lineas(ruta);
    ASSERT_EQ(lineas.size(), 3u);
    // The texts leave with the bytes they came in: the padding the import drops, the export puts back.
    // Plates and packing (387 to 405); the quality texts, cage and remarks (539 to 868).
    EXPECT_EQ(lineas[0].substr(386, 19), fc.substr(386, 19));
    EXPECT_EQ(lineas[0].substr(538, 330), fc.substr(538, 330));
    const std::string antes = vb::Texto(Valor(
        "SELECT "
        "Peso_Bruto||'/'||Peso_Neto||'/'||Humedad||'/'||Impurezas||'/'||Matricula_Vehiculo_Traccion||'/'||"
        "Numero_Documento_Calidad||'/'||Grado||'/'||Id_Tercero_Transportista||'/'||Id_Tercero_Cont_Calidad "
        "FROM "
        "Entregas"));
    const std::string cultivadoresAntes =
        vb::Texto(Valor("SELECT "
                        "group_concat(Id_Tercero_Cultivador||'/'||Peso_Neto||'/'||Comunidad_Autonoma||'/"
                        "'||NumeroContrato1, ';') "
                        "FROM (SELECT * FROM Cultivadores_Entrega ORDER BY Id)"));
    vexa::ConexionBD->Execute("DELETE FROM Cultivadores_Entrega");
    vexa::ConexionBD->Execute("DELETE FROM Entregas");
    // Known differences between what the gin sends and what it receives: the code of each record, the
    // delivery's origin (3 characters) after the growers' count, and the quality document written with
    // 10 digits and a blank where the authority sends 11 digits.
    for (auto& l : lineas) l = (vb::Left(l, 2) == "EC" ? "FC" : "FP") + vb::Mid(l, 3);
    lineas[0] = vb::Left(lineas[0], 871);
    lineas[0] = Poner(lineas[0], 418, "0" + vb::Mid(lineas[0], 418, 10));
    vexa::ErroresPaquete = 0;
    Importar(lineas);
    EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().back());
    EXPECT_EQ(vb::Texto(Valor("SELECT "
                              "Peso_Bruto||'/'||Peso_Neto||'/'||Humedad||'/'||Impurezas||'/"
                              "'||Matricula_Vehiculo_Traccion||'/'||"
                              "Numero_Documento_Calidad||'/'||Grado||'/'||Id_Tercero_Transportista||'/"
                              "'||Id_Tercero_Cont_Calidad "
                              "FROM Entregas")),
              antes);
    EXPECT_EQ(vb::Texto(Valor(
                  "SELECT group_concat(Id_Tercero_Cultivador||'/'||Peso_Neto||'/'||Comunidad_Autonoma||'/'||"
                  "NumeroContrato1, ';') FROM (SELECT * FROM Cultivadores_Entrega ORDER BY Id)")),
              cultivadoresAntes);
}

// ---------------------------------------------------------------- parties and contracts

class ImportacionTerceros : public ImportacionEntregas {
protected:
    std::string LineaCT(const std::string& cif, const std::string& contrato, int adendas, long numero = 1) {
        return vexa::FormarLinea(vexa::Diseno("CT"),
                                 {{"codigo", "CT"},
                                  {"numero", vb::Variant(numero)},
                                  {"cifNif", cif},
                                  {"contrato", contrato},
                                  {"fecha", vb::Variant(F(1, 3))},
                                  {"kilos", vb::Variant(12000L)},
                                  {"conAdendas", adendas > 0 ? "1" : "0"},
                                  {"adendas", vb::Variant(static_cast<std::int32_t>(adendas))}});
    }
    std::string LineaAC(int indice) {
        return vexa::FormarLinea(vexa::Diseno("AC"),
                                 {{"codigo", "AC"},
                                  {"numero", vb::Variant(1L)},
                                  {"indice", vb::Variant(static_cast<std::int32_t>(indice))},
                                  {"adenda", vb::Variant(static_cast<std::int32_t>(indice))},
                                  {"fecha", vb::Variant(F(2, 4))},
                                  {"kilos", vb::Variant(100L * indice)}});
    }
    void Contratos(const std::vector<std::string>& lineas) { Paquete("26", "CT", lineas); }
    // A parties package carries the campaign before the gin's.
    void Terceros(const std::vector<std::string>& lineas) { Paquete("06", "SC", lineas, "22"); }
};

// A package holding only its header brings nothing: whether or not its type's header counts its
// records, it is refused as empty, naming the header's field, and not counted as imported, so the
// package with its records loads under that number afterwards.
TEST_F(ImportacionTerceros, PaqueteSoloConSuCabeceraSeRechazaVacioYNoCuenta) {
    PrepararCultivadores();
    struct Caso {
        const char* tipo;
        const char* codigo;
        std::function<void(const std::vector<std::string>&)> importar;
        std::vector<std::string> lineas;  // the same package with its records
    };
    const std::vector<Caso> casos{
        {"06",
         "SC",
         [&](const std::vector<std::string>& l) { Terceros(l); },
         {LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666Q"))}},
        {"26",
         "CT",
         [&](const std::vector<std::string>& l) { Contratos(l); },
         {LineaCT("44444444A", "01000009", 0)}},
        {"20",
         "FC",
         [&](const std::vector<std::string>& l) { Importar(l); },
         {LineaFC("00001", "000001", 1, 10000), LineaFP("00001", 1, " 44444444A", 10000)}},
    };
    for (const auto& c : casos) {
        const std::string caso = c.tipo;
        const std::string contador =
            "SELECT Numero_Paquete FROM Paquetes WHERE Tipo_Paquete = '" + std::string(c.tipo) + "'";
        const long antes = Numero(contador);
        c.importar({});
        EXPECT_EQ(Correctas().back(), "          ... paquete no cargado.") << caso;
        EXPECT_FALSE(Contiene(Correctas(), "éxito")) << caso;
        EXPECT_TRUE(Contiene(Incorrectas(),
                             "   El paquete está vacío: solo trae su registro de cabecera (IP), "
                             "ningún registro " +
                                 std::string(c.codigo) + "."))
            << caso;
        EXPECT_TRUE(Contiene(Incorrectas(),
                             "   Línea 1 del fichero, registro IP, campo número de registros: "
                             "anuncia 1 y el fichero no trae ningún registro " +
                                 std::string(c.codigo) + "."))
            << caso;
        EXPECT_EQ(Numero(contador), antes) << caso << ": not counted as imported";
        --paquetes;  // the full package bears the empty one's number
        c.importar(c.lineas);
        EXPECT_EQ(vexa::ErroresPaquete, 0)
            << caso << " " << (Incorrectas().empty() ? "" : Incorrectas().front());
        EXPECT_EQ(Correctas().back(), "          ... éxito.") << caso;
    }
}

TEST_F(ImportacionTerceros, TerceroExportadoVuelveIgual) {
    const double id = Insertar("Terceros", {{"Cif_Nif", "12345678Z"},
                                            {"Primer_Apellido_Razon_Social", "PEÑA"},
                                            {"Segundo_Apellido", "GIL"},
                                            {"Nombre", "EVA"},
                                            {"Direccion", "CALLE MAYOR 1"},
                                            {"Es_Cultivador", vb::Variant(true)},
                                            {"Es_Controlador", vb::Variant(true)},
                                            {"Extranjero", vb::Variant(false)}});
    ASSERT_TRUE(vexa::oTerceros->LeerFila("id=" + vb::CStr(vb::Variant(id))));
    std::filesystem::path ruta = carpetaPaquetes / "X0600001.E01";
    vexa::CrearFicheroPaquete(ruta, true);
    std::int32_t numero = 1;
    vexa::EscribirRegistroSC(numero);
    vexa::ConfirmarFicheroPaquete();
    const auto lineas = Lineas(ruta);
    ASSERT_EQ(lineas.size(), 1u);
    const std::string consulta =
        "SELECT "
        "Cif_Nif||'/'||Primer_Apellido_Razon_Social||'/'||Segundo_Apellido||'/'||Nombre||'/'||Direccion||'/"
        "'||"
        "Es_Cultivador||Es_Controlador||Es_Transportista||Es_Personal_Desmotadora||Extranjero FROM Terceros";
    const std::string antes = vb::Texto(Valor(consulta));
    vexa::ConexionBD->Execute("DELETE FROM Terceros");
    Terceros({lineas[0]});
    EXPECT_EQ(vexa::ErroresPaquete, 0);
    EXPECT_EQ(vb::Texto(Valor(consulta)), antes);
    // Loaded again: already stored, counted, unchanged; a package that stored nobody is not counted.
    Terceros({lineas[0]});
    EXPECT_EQ(vexa::ErroresPaquete, 1);
    EXPECT_EQ(Incorrectas(),
              (std::vector<std::string>{
                  "          ... EL TERCERO CON CIF/NIF : 12345678Z YA SE ENCUENTRA ALMACENADO EN EL SISTEMA",
                  "   No se ha guardado ningún registro del paquete 00002: no cuenta como importado y podrá "
                  "cargarse de nuevo una vez corregido.",
                  "   1 registro rechazado por estar ya en el sistema."}));
    EXPECT_EQ(vb::Texto(Valor(consulta)), antes);
}

TEST_F(ImportacionTerceros, SociedadSoloConRazonSocialYSolicitudDeLaTablaDeSolicitantes) {
    const std::string cif = "B1234567" + vexa::CalcularDigitoCif("1234567");
    Insertar("Solicitudes_Terceros", {{"Cif_Nif", vb::Variant(cif)}, {"Numero_Solicitud_Pago_Unico", "55"}});
    Terceros({LineaSC(1, Bloque("AGRO SUR SL", "DEBE", "IGNORARSE", cif))});
    ASSERT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_TRUE(vb::Texto(Valor("SELECT Segundo_Apellido FROM Terceros")).empty());
    // Stored as the party window stores a company: empty names, not none.
    EXPECT_EQ(Numero("SELECT count(*) FROM Terceros WHERE Segundo_Apellido = '' AND Nombre = ''"), 1);
    EXPECT_EQ(vb::Texto(Valor("SELECT Numero_Solicitud_Pago_Unico FROM Terceros")), "55");
    EXPECT_EQ(vb::Texto(Valor("SELECT Numero_Comunidad_Autonoma FROM Terceros")), "01");
    EXPECT_EQ(vb::Texto(Valor("SELECT Codigo_Postal FROM Terceros")), "41001");
}

// A byte that is no character of Windows-1252 (NUL, or one of the five codes the page leaves
// undefined) refuses its party, naming the line and the field; the next party is stored.
TEST_F(ImportacionTerceros, ByteQueNoEsCaracterRechazaSuTercero) {
    const std::string cif = "B1234567" + vexa::CalcularDigitoCif("1234567");
    struct Caso {
        int byte;
        bool enNombre;  // a person's first name, else a company's name
        std::string incorrecta;
    };
    const std::string lugar = "   Línea 2 del fichero, registro SC 00001, campo tercero ";
    const std::string motivo =
        " no es un carácter de Windows-1252; corrija el fichero o pida que lo envíen de nuevo.";
    const std::vector<Caso> casos{
        {0x00, false, lugar + "(primer apellido o razón social): el byte 0x00" + motivo},
        {0x81, true, lugar + "(nombre): el byte 0x81" + motivo},
        {0x8D, false, lugar + "(primer apellido o razón social): el byte 0x8D" + motivo},
        {0x8F, true, lugar + "(nombre): el byte 0x8F" + motivo},
        {0x90, false, lugar + "(primer apellido o razón social): el byte 0x90" + motivo},
        {0x9D, true, lugar + "(nombre): el byte 0x9D" + motivo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.byte);
        const std::string raro = c.byte == 0 ? std::string(1, '\0') : vb::Chr(c.byte);
        const std::string mala = c.enNombre ? Bloque("GARCIA", "LEON", "RO" + raro + "SA", " 44444444A")
                                            : Bloque("AGRO" + raro + "SUR SL", "", "", cif);
        vexa::ErroresPaquete = 0;
        Terceros({LineaSC(1, mala), LineaSC(2, Bloque("PEREZ", "GIL", "EVA", " 11111111H"))});
        EXPECT_EQ(vexa::ErroresPaquete, 1);
        EXPECT_EQ(Incorrectas(),
                  (std::vector<std::string>{c.incorrecta, "   No se pudo procesar registro SC 00001"}));
        EXPECT_EQ(Numero("SELECT count(*) FROM Terceros"), 1);
        EXPECT_EQ(vb::Texto(Valor("SELECT Cif_Nif FROM Terceros")), "11111111H");
        vexa::ConexionBD->Execute("DELETE FROM Terceros");
    }
}

TEST_F(ImportacionTerceros, ContratoConDoceAdendasVuelveIgual) {
    Tercero("12345678Z", "PEÑA", "GIL", "EVA");
    const double id = Contrato("12345678Z", "01000077");
    for (int i = 1; i <= 12; ++i)
        Insertar("AdendasContratos", {{"Id_Contrato", vb::Variant(id)},
                                      {"Numero_Adenda", vb::Variant(static_cast<std::int32_t>(i))},
                                      {"Fecha_Adenda", vb::Variant(F(i, 4))},
                                      {"Kilos_Adenda", vb::Variant(10.0 * i)}});
    ASSERT_TRUE(vexa::oContratosTerceros->LeerFila("id=" + vb::CStr(vb::Variant(id))));
    std::filesystem::path ruta = carpetaPaquetes / "X1300001.E01";
    vexa::CrearFicheroPaquete(ruta, true);
    std::int32_t numero = 1;
    vexa::EscribirRegistroCT(numero);
    vexa::ConfirmarFicheroPaquete();
    const auto lineas = Lineas(ruta);
    ASSERT_EQ(lineas.size(), 13u);
    EXPECT_EQ(vb::Mid(lineas[0], 45, 1), "1") << "the one-digit count keeps the first digit of 12";
    const std::string adendas =
        "SELECT group_concat(Numero_Adenda||'/'||Kilos_Adenda||'/'||Fecha_Adenda, ';') FROM "
        "(SELECT * FROM AdendasContratos ORDER BY Numero_Adenda)";
    const std::string antes = vb::Texto(Valor(adendas));
    vexa::ConexionBD->Execute("DELETE FROM AdendasContratos");
    vexa::ConexionBD->Execute("DELETE FROM ContratosTerceros");
    Contratos(lineas);
    EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Numero("SELECT count(*) FROM ContratosTerceros WHERE Contrato='01000077' AND Adenda<>0"), 1);
    EXPECT_EQ(vb::Texto(Valor(adendas)), antes);
    EXPECT_EQ(
        Numero("SELECT count(*) FROM AdendasContratos a JOIN ContratosTerceros c ON a.Id_Contrato=c.Id"), 12);
}

TEST_F(ImportacionTerceros, UnaLineaVaciaTrasElUltimoRegistroNoEsUnRegistro) {
    PrepararCultivadores();
    Tercero("12345678Z", "PEÑA", "GIL", "EVA");
    struct Caso {
        const char* tipo;
        const char* cabecera;
        std::vector<std::string> lineas;
        const char* campana;
        const char* comprobacion;
    };
    const std::vector<Caso> casos{
        {"06",
         "SC",
         {LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666Q"))},
         "22",
         "SELECT Count(*) FROM Terceros WHERE Cif_Nif = '66666666Q'"},
        {"20",
         "FC",
         {LineaFC("00001", "000001", 1, 10000), LineaFP("00001", 1, " 44444444A", 10000)},
         "23",
         "SELECT Count(*) FROM Cultivadores_Entrega"},
        {"26",
         "CT",
         {LineaCT("12345678Z", "01000002", 1), LineaAC(1)},
         "23",
         "SELECT Count(*) FROM AdendasContratos"},
    };
    // After the last record's line end: an empty line, or one that only looks empty (blanks, a tab, the
    // end-of-file byte Ctrl-Z), with or without its own line end.
    const std::vector<std::pair<const char*, std::string>> finales{{"una línea vacía", "\r\n"},
                                                                   {"una línea de blancos", "    \r\n"},
                                                                   {"un tabulador", "\t"},
                                                                   {"Ctrl-Z", "\x1A"},
                                                                   {"blancos y Ctrl-Z", "  \r\n\x1A"}};
    for (const auto& c : casos)
        for (const auto& [final, bytes] : finales) {
            const std::string caso = std::string(c.tipo) + ", " + final;
            vexa::ErroresPaquete = 0;
            Paquete(c.tipo, c.cabecera, c.lineas, c.campana, bytes);
            EXPECT_EQ(vexa::ErroresPaquete, 0) << caso;
            EXPECT_TRUE(Incorrectas().empty()) << caso << ": " << Incorrectas().front();
            EXPECT_EQ(Correctas().back(), "          ... éxito.") << caso;
            EXPECT_EQ(Numero(c.comprobacion), 1) << caso;
            for (const char* borrar :
                 {"DELETE FROM AdendasContratos",
                  "DELETE FROM ContratosTerceros WHERE "
                  "Contrato = '01000002'",
                  "DELETE FROM Cultivadores_Sin_Solicitud", "DELETE FROM Cultivadores_Entrega",
                  "DELETE FROM Entregas", "DELETE FROM Terceros WHERE Cif_Nif = '66666666Q'"})
                vexa::ConexionBD->Execute(borrar);
        }
}

TEST_F(ImportacionTerceros, ContratosRechazados) {
    Tercero("12345678Z", "PEÑA", "GIL", "EVA");
    ui->AceptarAvisosSinRespuesta(true);
    struct Caso {
        std::string nombre;
        std::vector<std::string> lineas;
        long errores;
    };
    const std::vector<Caso> casos{
        {"holder not stored", {LineaCT("11111111H", "01000001", 0)}, 1},
        {"three addenda for two",
         {LineaCT("12345678Z", "01000002", 2), LineaAC(1), LineaAC(2), LineaAC(3)},
         1},
        {"index repeated", {LineaCT("12345678Z", "01000003", 2), LineaAC(1), LineaAC(1)}, 1},
        {"count with no addenda at the end", {LineaCT("12345678Z", "01000004", 2)}, 1},
        // A refused contract takes its addenda with it: the next contract loads.
        {"other gin",
         {LineaCT("12345678Z", "02000005", 2), LineaAC(1), LineaAC(2),
          LineaCT("12345678Z", "01000006", 0, 2)},
         1},
    };
    for (const auto& c : casos) {
        vexa::ErroresPaquete = 0;
        Contratos(c.lineas);
        EXPECT_EQ(vexa::ErroresPaquete, c.errores)
            << c.nombre << ": " << (Incorrectas().size() > 1 ? Incorrectas()[Incorrectas().size() - 2] : "");
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << c.nombre;
    }
    EXPECT_EQ(Numero("SELECT count(*) FROM ContratosTerceros"), 1);
    EXPECT_EQ(vb::Texto(Valor("SELECT Contrato FROM ContratosTerceros")), "01000006");
    EXPECT_EQ(Numero("SELECT count(*) FROM AdendasContratos"), 0);
}

// A party's place is asked the party's own rule by every path that stores one, with the same words: a
// parties package (naming its line and field, storing nothing), a new party of the record class, a
// change of a stored party's place, and the parties window, where the postal code is all the clerk
// types (province and municipality come from its lists). A place left empty is no place to check.
TEST_F(ImportacionTerceros, ElLugarDeUnTerceroSePideIgualPorCadaCamino) {
    struct Caso {
        const char* nombre;
        std::string postal, provincia, municipio;
        const char* campo;  // the SC field refused; nullptr: stored
        std::string mensaje;
    };
    const std::string municipio = vexadat::MensajeMunicipioFueraDeProvincia("Municipio");
    const std::vector<Caso> casos{
        {"lugar de su lista", "41001", "41", "091", nullptr, ""},
        {"sin lugar", "", "", "", nullptr, ""},
        {"código postal con letra", "41A01", "41", "091", "código postal",
         "El campo «Código Postal» debe tener 5 dígitos."},
        {"código postal corto", "4101", "41", "091", "código postal",
         "El campo «Código Postal» debe tener 5 dígitos."},
        {"provincia que no existe", "41001", "4X", "", "provincia",
         "El campo «Provincia» debe ser uno de los elementos de su lista."},
        {"municipio que no existe", "41001", "41", "0X1", "municipio", municipio},
        {"municipio de otra provincia", "41001", "01", "091", "municipio", municipio},
        {"municipio sin provincia", "41001", "", "091", "municipio", municipio},
    };
    const auto lugar = [](vexadat::Terceros& t, const Caso& c) {
        t.CodigoPostal(c.postal);
        t.CodigoProvincia(c.provincia);
        t.CodigoIneMunicipio(c.municipio);
    };
    // What the record class says of a write: empty when it stores the row.
    const auto dice = [](const std::function<void()>& escribir) {
        try {
            escribir();
        } catch (const vb::ErrorVB& e) {
            return e.descripcion;
        }
        return std::string();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string esperado = c.campo ? c.mensaje : std::string();

        // A parties package.
        std::string sc = LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666Q"));
        sc = Poner(Poner(Poner(sc, 193, A(c.postal, 5)), 198, A(c.provincia, 2)), 250, A(c.municipio, 3));
        vexa::ErroresPaquete = 0;
        Terceros({sc});
        if (c.campo) {
            ASSERT_EQ(Incorrectas().size(), 3u);
            EXPECT_EQ(std::vector<std::string>(Incorrectas().begin(), Incorrectas().begin() + 2),
                      (std::vector<std::string>{"   Línea 2 del fichero, registro SC 00001, campo " +
                                                    std::string(c.campo) + ": " + c.mensaje,
                                                "   No se pudo procesar registro SC 00001"}));
            EXPECT_NE(Incorrectas()[2].find("no cuenta como importado"), std::string::npos);
            EXPECT_EQ(Numero("SELECT count(*) FROM Terceros WHERE Cif_Nif = '66666666Q'"), 0);
        } else {
            EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
            EXPECT_EQ(
                vb::Texto(Valor("SELECT Codigo_Postal||'/'||Codigo_Provincia||'/'||Codigo_Ine_Municipio "
                                "FROM Terceros WHERE Cif_Nif = '66666666Q'")),
                c.postal + "/" + c.provincia + "/" + c.municipio);
        }
        vexa::ConexionBD->Execute("DELETE FROM Terceros WHERE Cif_Nif = '66666666Q'");

        // A new party of the record class, as any path adds one.
        auto& t = *vexa::oTerceros;
        EXPECT_EQ(dice([&] {
                      t.LimpiarCampos();
                      t.CifNif("66666666Q");
                      t.PrimerApellidoRazonSocial("MORA");
                      t.SegundoApellido("SOL");
                      t.Nombre("LUIS");
                      t.Extranjero(false);
                      lugar(t, c);
                      t.Añadir(true);
                  }),
                  esperado);
        EXPECT_EQ(Numero("SELECT count(*) FROM Terceros WHERE Cif_Nif = '66666666Q'"), c.campo ? 0 : 1);
        vexa::ConexionBD->Execute("DELETE FROM Terceros WHERE Cif_Nif = '66666666Q'");

        // A stored party given that place.
        const double id = Tercero("66666666Q", "MORA", "SOL", "LUIS");
        EXPECT_EQ(dice([&] { t.ActualizarPorId(id, true, [&] { lugar(t, c); }); }), esperado);
        EXPECT_EQ(vb::Texto(Valor("SELECT ifnull(Codigo_Provincia,'') FROM Terceros WHERE Id = " +
                                  vb::CStr(vb::Variant(id)))),
                  c.campo ? std::string() : c.provincia);
        vexa::ConexionBD->Execute("DELETE FROM Terceros WHERE Cif_Nif = '66666666Q'");

        // A party an older build stored with that place, sent in a parties package: refused naming him
        // and his way, nothing written or counted; given a place of the lists in his window, he goes.
        {
            const double guardado = Insertar("Terceros", {{"Cif_Nif", "66666666Q"},
                                                          {"Primer_Apellido_Razon_Social", "MORA"},
                                                          {"Segundo_Apellido", "SOL"},
                                                          {"Nombre", "LUIS"},
                                                          {"Codigo_Postal", c.postal},
                                                          {"Codigo_Provincia", c.provincia},
                                                          {"Codigo_Ine_Municipio", c.municipio},
                                                          {"Extranjero", vb::Variant(false)}});
            const std::filesystem::path fichero = carpetaPaquetes / "X0600001.E01";
            const auto exportar = [&] {
                vexa::ReiniciarEstadoProceso();
                ui->AceptarAvisosSinRespuesta(true);
                return vexa::ExportarPaquete("06", vexa::ParametrosPaqueteUnico());
            };
            const auto deshacer = [&] {
                vexa::ConexionBD->Execute("UPDATE Paquetes SET Numero_Paquete = 0 WHERE Tipo_Paquete = '06'");
                vexa::ConexionBD->Execute("DELETE FROM Ficheros_Paquetes");
                std::filesystem::remove(fichero);
            };
            deshacer();  // the parties package imported above
            std::string postal = c.postal, provincia = c.provincia, municipio = c.municipio;
            if (c.campo) {
                exportar();
                EXPECT_FALSE(std::filesystem::exists(fichero));
                EXPECT_EQ(Contador("06"), 0);
                const std::string campo = c.campo;
                const std::string valor = campo == "código postal" ? c.postal
                                          : campo == "provincia"   ? c.provincia
                                                                   : c.municipio;
                ASSERT_FALSE(Incorrectas().empty());
                EXPECT_EQ(Incorrectas().front(),
                          "   No se exporta el tercero MORA (66666666Q): el registro SC no puede llevar el "
                          "valor guardado «" +
                              valor + "»: " + esperado.substr(0, esperado.size() - 1) + ". Corrija el dato " +
                              (campo == "código postal" ? "Código Postal"
                               : campo == "provincia"   ? "Provincia"
                                                        : "Municipio") +
                              " del tercero MORA SOL LUIS (66666666Q) con \"Modificar\" en Terceros y vuelva "
                              "a hacer el "
                              "paquete de terceros.");
                deshacer();
                postal = "41001", provincia = "41", municipio = "091";
                t.ActualizarPorId(guardado, true, [&] {
                    t.CodigoPostal(postal);
                    t.CodigoProvincia(provincia);
                    t.CodigoIneMunicipio(municipio);
                });
            }
            ASSERT_TRUE(exportar()) << (Incorrectas().empty() ? "" : Incorrectas().front());
            const auto lineas = Lineas(fichero);
            const auto sc = std::find_if(lineas.begin(), lineas.end(),
                                         [](const std::string& l) { return l.rfind("SC", 0) == 0; });
            ASSERT_NE(sc, lineas.end());
            EXPECT_EQ(sc->substr(192, 5) + "/" + sc->substr(197, 2) + "/" + sc->substr(249, 3),
                      A(postal, 5) + "/" + A(provincia, 2) + "/" + A(municipio, 3));
            EXPECT_EQ(Contador("06"), 1);
            deshacer();
            vexa::ConexionBD->Execute("DELETE FROM Terceros WHERE Cif_Nif = '66666666Q'");
        }

        // The parties window, where a place is typed: the postal code.
        if (c.campo ? std::string(c.campo) != "código postal" : !c.provincia.empty()) continue;
        ComoAdministrador();
        vexa::FiltroEsCultivador = true;
        {
            vexa::frmTerceros w;
            w.Load();
            w.AccionAñadir();
            w.txtCifNif->setText("66666666Q");
            w.txtCifNif_LostFocus();
            w.txtPrimerApellidoRazonSocial->setText("MORA");
            w.txtSegundoApellido->setText("SOL");
            w.txtNombre->setText("LUIS");
            w.txtCodigoPostal->setText(QString::fromStdString(c.postal));
            ui->OlvidarInteracciones();
            w.cmdAñadir_Click();
            std::vector<std::string> dicho;
            for (const auto& m : ui->Mensajes()) dicho.push_back(m.texto);
            EXPECT_EQ(dicho, c.campo ? std::vector<std::string>{esperado} : std::vector<std::string>{});
        }
        vexa::FiltroEsCultivador = false;
        vexa::UsuarioSesion = {};
        EXPECT_EQ(Numero("SELECT count(*) FROM Terceros WHERE Cif_Nif = '66666666Q'"), c.campo ? 0 : 1);
        vexa::ConexionBD->Execute("DELETE FROM Terceros WHERE Cif_Nif = '66666666Q'");
    }
}

// A party an older build stored with a place no list holds keeps it through a change that leaves the
// place alone, and is refused only when the change touches it; a foreign party's postal code is his
// country's.
TEST_F(ImportacionTerceros, ElLugarSoloSePideCuandoSeCambia) {
    const double id = Insertar("Terceros", {{"Cif_Nif", "12345678Z"},
                                            {"Primer_Apellido_Razon_Social", "PEÑA"},
                                            {"Segundo_Apellido", "GIL"},
                                            {"Nombre", "EVA"},
                                            {"Codigo_Provincia", "4X"},
                                            {"Extranjero", vb::Variant(false)}});
    auto& t = *vexa::oTerceros;
    EXPECT_NO_THROW(t.ActualizarPorId(id, true, [&] { t.Telefono("954000000"); }));
    EXPECT_EQ(vb::Texto(Valor("SELECT Telefono||'/'||Codigo_Provincia FROM Terceros")), "954000000/4X");
    EXPECT_THROW(t.ActualizarPorId(id, true, [&] { t.CodigoPostal("41001"); }), vb::ErrorVB);
    EXPECT_NO_THROW(t.ActualizarPorId(id, true, [&] { t.CodigoProvincia("41"); }));

    // Foreign: any postal code, in a package as in the record class.
    const std::string cif = "B1234567" + vexa::CalcularDigitoCif("1234567");
    std::string sc = Poner(LineaSC(1, Bloque("DUPONT SARL", "", "", cif)), 193, "75A01");
    sc = Poner(Poner(sc, 198, "  "), 250, "   ");
    Terceros({Poner(sc, 307, "S")});
    EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(vb::Texto(Valor("SELECT Codigo_Postal FROM Terceros WHERE Extranjero <> 0")), "75A01");
}

// A record refused for another field says so in that field's words alone: its CIF/NIF is called
// incorrect only when it is what failed.
TEST_F(ImportacionTerceros, ElCifNifSoloSeCulpaCuandoEsElQueFalla) {
    Tercero("12345678Z", "PEÑA", "GIL", "EVA");
    const std::string sc = LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666Q"));
    struct Caso {
        const char* nombre;
        const char* tipo;
        std::string linea;
        std::string rechazo;
    };
    const std::vector<Caso> casos{
        {"tercero con provincia que no existe", "06", Poner(sc, 198, "4X"),
         "   No se pudo procesar registro SC 00001"},
        {"tercero sin primer apellido", "06", LineaSC(1, Bloque("", "SOL", "LUIS", " 66666666Q")),
         "   No se pudo procesar registro SC 00001"},
        {"tercero con marca que no es S ni N", "06", Poner(sc, 305, "s"),
         "   No se pudo procesar registro SC 00001"},
        {"tercero con N.I.F. que no lo es", "06", LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666X")),
         "   No se pudo procesar registro SC 00001 El cif/nif :   66666666 X no es correcto. "},
        {"contrato con fecha imposible", "26", Poner(LineaCT("12345678Z", "01000009", 0), 25, "31022023"),
         "   No se pudo procesar registro CT 00001"},
        {"contrato con letra en los kilos", "26",
         Poner(LineaCT("12345678Z", "01000009", 0), 33, "0000001200O"),
         "   No se pudo procesar registro CT 00001"},
        {"contrato de un N.I.F. que no lo es", "26", LineaCT("12345678X", "01000009", 0),
         "   No se pudo procesar registro CT 00001 El cif/nif : 12345678X  no es correcto. "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ErroresPaquete = 0;
        Paquete(c.tipo, c.linea.substr(0, 2), {c.linea}, std::string(c.tipo) == "06" ? "22" : "23");
        EXPECT_EQ(vexa::ErroresPaquete, 1);
        ASSERT_GE(Incorrectas().size(), 2u);
        EXPECT_EQ(Incorrectas()[1], c.rechazo);
        EXPECT_EQ(Numero("SELECT count(*) FROM Terceros") + Numero("SELECT count(*) FROM ContratosTerceros"),
                  1);
    }
}

// C.I.F./N.I.F. the national rules refuse stop no import on a box apiece: each record is refused in the
// status window, the others load, and the clerk reads every one of them, with its line and field, in one
// box once the import is over.
TEST_F(ImportacionTerceros, LosCifNifNoValidosSeDicenJuntosAlTerminar) {
    Tercero("12345678Z", "PEÑA", "GIL", "EVA");
    const std::string cabecera =
        "Los registros de estos C.I.F./N.I.F., que no son válidos, no se han guardado:";
    Terceros({LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666X")),
              LineaSC(2, Bloque("RUIZ", "MORA", "ANA", " 11111111H")),
              LineaSC(3, Bloque("GIL", "SOL", "EVA", " 22222222A"))});
    EXPECT_EQ(vexa::ErroresPaquete, 2);
    EXPECT_EQ(Numero("SELECT count(*) FROM Terceros WHERE Cif_Nif = '11111111H'"), 1);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].texto,
              cabecera +
                  "\r- Línea 2 del fichero, registro SC 00001, campo tercero: \"66666666X\" no "
                  "es un C.I.F./N.I.F. válido.\r- Línea 4 del fichero, registro SC 00003, "
                  "campo tercero: \"22222222A\" no es un C.I.F./N.I.F. válido.");
    Contratos({LineaCT("12345678X", "01000009", 0), LineaCT("12345678Z", "01000010", 0, 2)});
    EXPECT_EQ(vexa::ErroresPaquete, 1);
    EXPECT_EQ(Numero("SELECT count(*) FROM ContratosTerceros"), 1);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].texto, cabecera +
                                     "\r- Línea 2 del fichero, registro CT 00001, campo cif nif: "
                                     "\"12345678X\" no es un C.I.F./N.I.F. válido.");
}

// A contract of a C.I.F./N.I.F. the gin does not hold is refused naming its line and field, and what to do:
// once the party is on file, the package loads it.
TEST_F(ImportacionTerceros, ContratoDeUnTerceroQueNoEstaDiceSuLineaYCampo) {
    Contratos({LineaCT("11111111H", "01000001", 0)});
    EXPECT_EQ(vexa::ErroresPaquete, 1);
    EXPECT_TRUE(Contiene(Incorrectas(),
                         "   Línea 2 del fichero, registro CT 00001, campo cif nif: el tercero con "
                         "C.I.F./N.I.F. 11111111H no está dado de alta en el sistema: importe antes "
                         "el paquete de terceros que lo trae, o déle de alta en Terceros, e importe "
                         "de nuevo este paquete."))
        << (Incorrectas().empty() ? "" : Incorrectas().front());
    Tercero("11111111H", "RUIZ", "MORA", "ANA");
    --paquetes;
    Contratos({LineaCT("11111111H", "01000001", 0)});
    EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Numero("SELECT count(*) FROM ContratosTerceros WHERE Contrato = '01000001'"), 1);
}

TEST_F(ImportacionTerceros, ErrorDentroDeLaTransaccionDelContratoLaDeshace) {
    Tercero("12345678Z", "PEÑA", "GIL", "EVA");
    vexa::ConexionBD->Execute("DROP TABLE AdendasContratos");
    Contratos({LineaCT("12345678Z", "01000001", 1), LineaAC(1)});
    // The reason, then what it means for the package: no error number after them.
    EXPECT_EQ(Incorrectas().back(), "   No se ha guardado ningún registro del paquete.");
    for (const auto& l : Incorrectas()) EXPECT_EQ(l.find("IMPOSIBLE PROCESAR"), std::string::npos) << l;
    EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    EXPECT_EQ(Numero("SELECT count(*) FROM ContratosTerceros"), 0);
}

// ---------------------------------------------------------------- one delivery's growers

class ImportacionCultivadores : public ImportacionEntregas {
protected:
    void SetUp() override {
        ImportacionEntregas::SetUp();
        cultivador1 = Tercero("44444444A", "LOPEZ", "DIAZ", "JUAN");
        cultivador2 = Tercero("55555555K", "GOMEZ", "RUIZ", "ANA");
        autorizado = Tercero("11111111H", "PEREZ", "GIL", "EVA");
        Contrato("44444444A", "01000001");
        Contrato("55555555K", "01000002");
        // Weighed at 7 000 kg gross and 2 000 kg of tares: 5 000 kg net, shared by two growers.
        entrega = Insertar("Entregas", {{"Codigo_Centro_Recepcion", "05"},
                                        {"Numero_Entrega", "001234"},
                                        {"Peso_Bruto", vb::Variant(7000L)},
                                        {"Tara_Vehiculo", vb::Variant(1500L)},
                                        {"Tara_Sacos", vb::Variant(500L)},
                                        {"Peso_Neto", vb::Variant(5000L)},
                                        {"Entrega_Multiple", vb::Variant(true)}});
        for (double c : {cultivador1, cultivador2})
            Insertar("Cultivadores_Entrega", {{"Id_Entrega", vb::Variant(entrega)},
                                              {"Id_Tercero_Cultivador", vb::Variant(c)},
                                              {"Peso_Neto", vb::Variant(2500L)}});
    }
    std::string Linea(const std::string& nif, long neto, const std::string& autoriza = " 00000000 ",
                      const std::string& contrato1 = "01000001") {
        return LineaContratos(nif, neto, autoriza, contrato1, neto, "00000000", 0);
    }
    std::string LineaContratos(const std::string& nif, long neto, const std::string& autoriza,
                               const std::string& contrato1, long kilos1, const std::string& contrato2,
                               long kilos2) {
        return vexa::FormarLinea(vexa::Diseno("25"), {{"campana", vb::Variant(2023L)},
                                                      {"entrega", vb::Variant(1234L)},
                                                      {"cultivador", nif},
                                                      {"autorizado", autoriza},
                                                      {"pesoNeto", vb::Variant(neto)},
                                                      {"contrato1", contrato1},
                                                      {"kilos1", vb::Variant(kilos1)},
                                                      {"contrato2", contrato2},
                                                      {"kilos2", vb::Variant(kilos2)}});
    }
    // The file imported as the package window does; true when it ended without errors.
    // `final` is written as it is after the last line's end.
    bool Cargar(const std::vector<std::string>& lineas, const std::string& nombre = "X25051234.E01",
                const std::string& final = "") {
        {
            std::ofstream out(carpetaPaquetes / nombre, std::ios::binary);
            for (const auto& l : lineas) out << vb::ACp1252(l) << "\r\n";
            out << final;
        }
        ImportarFichero(nombre);
        return vexa::ErroresPaquete == 0 && Incorrectas().empty();
    }
    std::string Filas() {
        return vb::Texto(
            Valor("SELECT group_concat(CAST(Id_Tercero_Cultivador AS INTEGER)||'/'||Peso_Neto||'/'||"
                  "ifnull(NumeroContrato1,'-')||'/'||ifnull(CAST(nullif(Id_Tercero_Autorizado,0) AS "
                  "INTEGER),'-'), ';') FROM "
                  "(SELECT * FROM Cultivadores_Entrega ORDER BY Id)"));
    }
    double cultivador1 = 0, cultivador2 = 0, autorizado = 0, entrega = 0;
};

TEST_F(ImportacionCultivadores, TresLineasSustituyenALosCultivadores) {
    // The first line names an authorised person and its contract; the second names none and must not
    // inherit him, but keeps its own contract; the third comes without a contract. They add up to
    // 6 000 kg where the scale gave 5 000: loaded because the user says so.
    const double tercero = Tercero("66666666Q", "SANZ", "GIL", "LUIS");
    ui->ResponderMsgBox(ventanas::vbYes);
    EXPECT_TRUE(
        Cargar({Linea(" 44444444A", 1000, " 11111111H"), Linea(" 55555555K", 2000, " 00000000 ", "01000002"),
                Linea(" 66666666Q", 3000, " 00000000 ", "00000000")}));
    EXPECT_EQ(Correctas().back(), "          ... éxito.");
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega"), 3);
    EXPECT_EQ(Filas(), vb::CStr(vb::Variant(cultivador1)) + "/1000/01000001/" +
                           vb::CStr(vb::Variant(autorizado)) + ";" + vb::CStr(vb::Variant(cultivador2)) +
                           "/2000/01000002/-;" + vb::CStr(vb::Variant(tercero)) + "/3000/-/-");
    EXPECT_EQ(Numero("SELECT KilosContrato1 FROM Cultivadores_Entrega WHERE NumeroContrato1='01000002'"),
              2000);
    EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas"), 6000);
    EXPECT_TRUE(vb::CBool(Valor("SELECT Entrega_Multiple FROM Entregas")));
    // None of the three has an application: stored without a number, as the delivery editor stores it.
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega WHERE Numero_Solicitud_Pago_Unico IS NULL "
                     "AND Cultivador_Sin_Solicitud <> 0"),
              3);
    EXPECT_EQ(Contador("25"), 51234);
    EXPECT_GT(vexa::EstadoProcesoActual().Maximo, 0);
    EXPECT_EQ(vexa::EstadoProcesoActual().Valor, vexa::EstadoProcesoActual().Maximo) << "the bar ends full";
}

// A line after the last grower that only looks empty ends the file; one between growers, an empty one
// too, is a line of the file, refused for its length, and the delivery keeps its growers.
TEST_F(ImportacionCultivadores, LineasQueParecenVaciasTrasElUltimoCultivadorNoSonLineas) {
    const std::vector<std::string> lineas{Linea(" 44444444A", 3000),
                                          Linea(" 55555555K", 2000, " 00000000 ", "01000002")};
    const std::string cargadas = vb::CStr(vb::Variant(cultivador1)) + "/3000/01000001/-;" +
                                 vb::CStr(vb::Variant(cultivador2)) + "/2000/01000002/-";
    const std::pair<const char*, std::string> finales[] = {
        {"blancos", "   \r\n"},
        {"un tabulador", "\t\r\n"},
        {"Ctrl-Z", "\x1A"},
        {"línea vacía, blancos y Ctrl-Z", "\r\n  \r\n\x1A"}};
    for (const auto& [final, bytes] : finales) {
        SCOPED_TRACE(final);
        EXPECT_TRUE(Cargar(lineas, "X25051234.E01", bytes))
            << (Incorrectas().empty() ? "" : Incorrectas()[0]);
        EXPECT_EQ(Correctas().back(), "          ... éxito.");
        EXPECT_EQ(Filas(), cargadas);
    }
    for (const auto& [entre, lineaEntre] :
         {std::pair<const char*, std::string>{"blancos", "   "}, {"Ctrl-Z", "\x1A"}, {"vacía", ""}}) {
        SCOPED_TRACE(entre);
        ui->AceptarAvisosSinRespuesta(true);
        EXPECT_FALSE(Cargar({lineas[0], lineaEntre, lineas[1]}));
        EXPECT_EQ(Filas(), cargadas);
    }
    EXPECT_EQ(Incorrectas().front(),
              "   Error en el fichero: la línea 2 está vacía; cada línea de cultivador tiene 72 caracteres.");
}

// What a copy or a mail program leaves after the last grower (a line of NUL bytes, NUL bytes with no
// line end, binary bytes) is no grower line: set aside and told with its line, as in every other
// package, and the growers load.
TEST_F(ImportacionCultivadores, RestosTrasElUltimoCultivadorSeApartanYSeDicen) {
    const std::vector<std::string> lineas{Linea(" 44444444A", 3000),
                                          Linea(" 55555555K", 2000, " 00000000 ", "01000002")};
    const std::string cargadas = vb::CStr(vb::Variant(cultivador1)) + "/3000/01000001/-;" +
                                 vb::CStr(vb::Variant(cultivador2)) + "/2000/01000002/-";
    const std::pair<const char*, std::string> restos[] = {
        {"una línea de NUL", std::string(72, '\0') + "\r\n"},
        {"NUL sin fin de línea", std::string(40, '\0')},
        {"binario", std::string("\x01\x89\xFF\0abc\r\n", 9)}};
    for (const auto& [resto, bytes] : restos) {
        SCOPED_TRACE(resto);
        ui->AceptarAvisosSinRespuesta(true);
        Cargar(lineas, "X25051234.E01", bytes);
        EXPECT_EQ(Incorrectas(),
                  std::vector<std::string>{"   Línea 3 del fichero: tras el último registro hay "
                                           "texto que no es ningún registro del paquete; no se "
                                           "ha cargado."});
        EXPECT_EQ(vexa::ErroresPaquete, 1);
        EXPECT_EQ(Filas(), cargadas);
    }
}

TEST_F(ImportacionCultivadores, UnaLineaQueFallaDejaLaEntregaComoEstaba) {
    const std::string antes = Filas();
    ui->AceptarAvisosSinRespuesta(true);
    struct Caso {
        std::string nombre;
        std::vector<std::string> lineas;
    };
    const std::vector<Caso> casos{
        {"grower not stored",
         {Linea(" 44444444A", 2000), Linea(" 66666666Q", 2000), Linea(" 55555555K", 1000)}},
        {"line of 71 characters", {Linea(" 44444444A", 1000), vb::Left(Linea(" 55555555K", 1000), 71)}},
        {"other campaign", {Linea(" 44444444A", 1000), "2022" + vb::Mid(Linea(" 55555555K", 1000), 5)}},
        {"contract not stored", {Linea(" 44444444A", 5000, " 11111111H", "01999999")}},
        {"contract not stored, no authorised person", {Linea(" 44444444A", 5000, " 00000000 ", "01999999")}},
        {"another grower's contract", {Linea(" 55555555K", 5000, " 00000000 ", "01000001")}},
        {"a name byte that is no character",
         {Linea(" 44444444A", 1000), Poner(Linea(" 55555555K", 4000), 45, std::string(1, '\0'))}},
        {"no line at all", {"", ""}},
    };
    for (const auto& c : casos) {
        vexa::ErroresPaquete = 0;
        EXPECT_FALSE(Cargar(c.lineas)) << c.nombre;
        EXPECT_EQ(vexa::ErroresPaquete, 1) << c.nombre;
        EXPECT_EQ(Correctas().back(), "          ... 1 error.") << c.nombre;
        EXPECT_EQ(Filas(), antes) << c.nombre;
        EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas"), 5000) << c.nombre;
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << c.nombre;
    }
    EXPECT_EQ(Contador("25"), 0);
}

// A share whose contract kilos break the rule is refused with its line, the grower and the figures,
// in the status window alone: the delivery keeps its growers. Two contracts that add up are stored.
TEST_F(ImportacionCultivadores, KilosDeContratoQueNoSonElPesoNetoSeRechazanConSuLinea) {
    Contrato("55555555K", "01000003");
    const std::string antes = Filas();
    const std::string linea = "   Línea 2 del fichero, campo ";
    struct Caso {
        std::string nombre, segunda, motivo;  // no motivo: stored
    };
    const std::vector<Caso> casos{
        {"one contract short",
         LineaContratos(" 55555555K", 4000, " 11111111H", "01000002", 3900, "00000000", 0),
         "kilos del contrato 1: el cultivador 55555555K tiene 3.900 kilos en el contrato 01000002 y un peso "
         "neto de 4.000 kilos: con un solo contrato sus "
         "kilos deben ser el peso neto."},
        {"two contracts short",
         LineaContratos(" 55555555K", 4000, " 11111111H", "01000002", 2000, "01000003", 1000),
         "kilos del contrato 1: el cultivador 55555555K tiene 3.000 kilos en sus contratos 01000002 y "
         "01000003 (2.000 + 1.000) y un peso neto de 4.000 "
         "kilos: los kilos de los dos contratos deben sumar el peso neto."},
        {"a second contract without a first",
         LineaContratos(" 55555555K", 4000, " 00000000 ", "00000000", 0, "01000002", 4000),
         "contrato 1: el cultivador 55555555K tiene un segundo contrato (01000002) sin primer contrato: "
         "indique el primer contrato o quite el "
         "segundo."},
        {"two contracts that add up",
         LineaContratos(" 55555555K", 4000, " 11111111H", "01000002", 3000, "01000003", 1000), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ErroresPaquete = 0;
        const bool cargado = Cargar({Linea(" 44444444A", 1000), c.segunda});
        EXPECT_EQ(ui->RespuestasPendientes(), 2u) << "no error window";
        if (c.motivo.empty()) {
            EXPECT_TRUE(cargado) << (Incorrectas().empty() ? "" : Incorrectas().front());
            EXPECT_EQ(
                Numero("SELECT KilosContrato2 FROM Cultivadores_Entrega WHERE NumeroContrato2='01000003'"),
                1000);
            continue;
        }
        EXPECT_FALSE(cargado);
        EXPECT_EQ(Incorrectas(),
                  (std::vector<std::string>{
                      linea + c.motivo, "   No se pudo guardar en BD el registro de la entrega 00001234. "}));
        EXPECT_EQ(Correctas().back(), "          ... 1 error.");
        EXPECT_EQ(Filas(), antes);
        EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas"), 5000);
        EXPECT_EQ(Contador("25"), 0);
    }
}

// The file against the delivery it names: a grower named twice, or more kilos than came in on the
// scale, refuse it; kilos that differ from the weighed net are the user's to accept (asked with no
// transaction open, No by default). A refused file leaves the delivery as it was.
TEST_F(ImportacionCultivadores, FicheroQueNoCuadraConLaEntregaSeRechazaOSePregunta) {
    Tercero("66666666Q", "SANZ", "GIL", "LUIS");
    const std::string antes = Filas();
    const std::vector<std::string> completo{Linea(" 44444444A", 2500),
                                            Linea(" 55555555K", 2500, " 00000000 ", "00000000")};
    struct Caso {
        std::string nombre;
        std::vector<std::string> lineas;
        int respuesta;  // 0: no question
        std::string incorrecta;
    };
    const std::vector<Caso> casos{
        {"cut after its first line, turned down",
         {completo[0]},
         ventanas::vbNo,
         "   La entrega 01051234 pesó 5.000 kilos netos y sus cultivadores del fichero suman 2.500 kilos."},
        {"its last line repeated",
         {completo[0], completo[1], completo[1]},
         0,
         "   El fichero nombra dos veces al cultivador 55555555K de la entrega 01051234 (líneas 2 y 3, con "
         "2.500 y 2.500 kilos): no se almacenará."},
        {"the same grower written another way",
         {completo[0], Linea("44444444A ", 2500)},
         0,
         "   El fichero nombra dos veces al cultivador 44444444A de la entrega 01051234 (líneas 1 y 2, con "
         "2.500 y 2.500 kilos): no se almacenará."},
        {"more than the gross weight",
         {completo[0], completo[1], Linea(" 66666666Q", 2500, " 00000000 ", "00000000")},
         0,
         "   Los cultivadores del fichero suman 7.500 kilos, más que el peso bruto de la entrega 01051234 "
         "(7.000 kilos): no se almacenará."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        vexa::ErroresPaquete = 0;
        VentanasDeErrorPreparadas();
        if (c.respuesta != 0)
            ui->ResponderMsgBox(c.respuesta, [] { EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0); });
        EXPECT_FALSE(Cargar(c.lineas));
        EXPECT_EQ(ui->RespuestasPendientes(), 2u) << "the answer given, no error window";
        EXPECT_TRUE(Contiene(Incorrectas(), c.incorrecta))
            << (Incorrectas().empty() ? "" : Incorrectas().front());
        EXPECT_EQ(Correctas().back(),
                  c.respuesta != 0 ? "          ... paquete no cargado." : "          ... 1 error.");
        EXPECT_EQ(Filas(), antes);
        EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas"), 5000);
        EXPECT_EQ(Contador("25"), 0);
    }
}

// The question names the delivery and both figures; on Yes the growers are replaced and the net
// weight is theirs. When another workstation changes the delivery's weights while the box is shown,
// the file is decided on again against the new ones.
TEST_F(ImportacionCultivadores, NetoDistintoDelPesadoSePreguntaYSeVuelveAComprobar) {
    const auto importar = [&](const std::vector<std::string>& lineas) {
        {
            std::ofstream out(carpetaPaquetes / "X25051234.E01", std::ios::binary);
            for (const auto& l : lineas) out << vb::ACp1252(l) << "\r\n";
        }
        ui->OlvidarInteracciones();
        vexa::ReiniciarEstadoProceso();
        vexa::AbrirPaquete(carpetaPaquetes.string(), "X25051234.E01");
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
    };
    const std::string antes = Filas();
    ui->ResponderMsgBox(ventanas::vbYes, [] {
        vexa::ConexionBD->Execute("UPDATE Entregas SET Tara_Sacos = 1000");  // another workstation
    });
    ui->ResponderMsgBox(ventanas::vbNo);
    importar({Linea(" 44444444A", 2500)});
    auto mensajes = ui->Mensajes();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(
        mensajes[0].texto,
        "La entrega 01051234 pesó 5.000 kilos netos y sus cultivadores del fichero suman 2.500 kilos.\n\r"
        "¿Desea sustituir sus cultivadores y dejar su peso neto en 2.500 kilos?");
    EXPECT_EQ(mensajes[0].estilo, ventanas::vbYesNo | ventanas::vbQuestion | ventanas::vbDefaultButton2);
    EXPECT_NE(mensajes[1].texto.find("pesó 4.500 kilos netos"), std::string::npos) << mensajes[1].texto;
    EXPECT_TRUE(
        Contiene(Correctas(), "Otro puesto ha cambiado entretanto los pesos de la entrega 01051234."));
    EXPECT_EQ(Filas(), antes);
    EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas"), 5000);

    ui->ResponderMsgBox(ventanas::vbYes);
    importar({Linea(" 44444444A", 2500)});
    EXPECT_EQ(ui->Mensajes().size(), 1u);
    EXPECT_EQ(Correctas().back(), "          ... éxito.");
    EXPECT_TRUE(Contiene(Correctas(), "Su peso neto queda en 2.500 kilos, como ha aceptado el usuario."));
    EXPECT_EQ(Filas(), vb::CStr(vb::Variant(cultivador1)) + "/2500/01000001/-");
    EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas"), 2500);
    EXPECT_FALSE(vb::CBool(Valor("SELECT Entrega_Multiple FROM Entregas")));
    EXPECT_EQ(Contador("25"), 51234);

    // Kilos that are the weighed net are loaded without a question.
    importar({Linea(" 44444444A", 2000), Linea(" 55555555K", 2500, " 00000000 ", "01000002")});
    EXPECT_TRUE(ui->Mensajes().empty());
    EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas"), 4500);
}

// The delivery's letters "82" follow its new growers as the deliveries import leaves them: the grower
// taken out loses his, the one kept keeps his reference, a new grower without application (of the home
// region and no applicant, or of another region) gets the next reference never given, an applicant
// none. A file that fails changes no letter.
TEST_F(ImportacionCultivadores, CartasSinSolicitudSiguenALosCultivadores) {
    const double nuevo = Tercero("66666666Q", "SANZ", "GIL", "LUIS");
    const double solicitante = Tercero("77777777B", "MORA", "PAZ", "ROSA");
    const double foraneo = Tercero("88888888Y", "VIDAL", "ROS", "JUAN");
    vexa::ConexionBD->Execute("UPDATE Terceros SET Numero_Comunidad_Autonoma='05' WHERE Id=?",
                              {vb::Variant(foraneo)});
    Insertar("Solicitudes_Terceros",
             {{"Cif_Nif", "77777777B"}, {"Numero_Solicitud_Pago_Unico", "01000000777"}});
    for (const auto& [tercero, orden] : {std::pair{cultivador2, 5}, std::pair{cultivador1, 6}})
        Insertar("Cultivadores_Sin_Solicitud", {{"Id_Entrega", vb::Variant(entrega)},
                                                {"Id_Tercero", vb::Variant(tercero)},
                                                {"Id_Firmante", vb::Variant(tercero)},
                                                {"Fecha", "01/10/2023"},
                                                {"Orden", vb::Variant(static_cast<std::int32_t>(orden))}});
    // Reference 9 went out with a delivery deleted since: it is never given again.
    vexa::ConexionBD->Execute("INSERT INTO Ultimo_Orden_Sin_Solicitud (Ultimo_Orden) VALUES (9)");
    const auto cartas = [&] {
        return vb::Texto(
            Valor("SELECT group_concat(CAST(Id_Tercero AS INTEGER)||'/'||Orden, ';') FROM (SELECT * FROM "
                  "Cultivadores_Sin_Solicitud WHERE Id_Entrega=" +
                  vb::CStr(vb::Variant(entrega)) + " ORDER BY Orden)"));
    };
    const auto id = [](double v) { return vb::CStr(vb::Variant(v)); };
    const std::string antes = cartas();
    ASSERT_EQ(antes, id(cultivador2) + "/5;" + id(cultivador1) + "/6");
    const std::vector<std::string> lineas{Linea(" 44444444A", 2000),
                                          Linea(" 66666666Q", 1000, " 00000000 ", "00000000"),
                                          Linea(" 77777777B", 1000, " 00000000 ", "00000000"),
                                          Linea(" 88888888Y", 1000, " 00000000 ", "00000000")};

    EXPECT_FALSE(Cargar({lineas[0], lineas[1], Linea(" 99999999R", 2000)}));
    EXPECT_EQ(cartas(), antes);

    EXPECT_TRUE(Cargar(lineas));
    EXPECT_EQ(cartas(), id(cultivador1) + "/6;" + id(nuevo) + "/10;" + id(foraneo) + "/11");
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Sin_Solicitud WHERE Id_Tercero=" + id(solicitante)),
              0);
    EXPECT_EQ(Numero("SELECT Ultimo_Orden FROM Ultimo_Orden_Sin_Solicitud"), 11);
    EXPECT_TRUE(
        Contiene(Correctas(), "EL CULTIVADOR CON NIF : 66666666QGENERARÁ UNA COMUNICACIÓN DE INCIDENCIA"));
    EXPECT_TRUE(Contiene(Correctas(), "AL NO SER CULTIVADOR DE VELMORA."));
    EXPECT_TRUE(Contiene(Correctas(), "   Se retira la comunicación de incidencia 5 de la entrega"));
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega"), 4);
}

TEST_F(ImportacionCultivadores, EntregaNoAlmacenadaEsUnFallo) {
    ui->AceptarAvisosSinRespuesta(true);
    const std::string antes = Filas();
    EXPECT_FALSE(Cargar({Linea(" 44444444A", 1000)}, "X25069999.E01"));
    EXPECT_TRUE(Contiene(Incorrectas(), "La Entrega 01069999 no está almacenada en la base de datos"));
    EXPECT_EQ(vexa::ErroresPaquete, 1);
    EXPECT_EQ(Correctas().back(), "          ... 1 error.");
    EXPECT_EQ(Filas(), antes);
    EXPECT_EQ(Contador("25"), 0);
}

// A grower without contract ("00000000" or blanks, no kilos on it) is a share the record class accepts:
// his line loads, stored with no contract, with or without an authorised person.
TEST_F(ImportacionCultivadores, CultivadorSinContratoSeCargaSinContrato) {
    EXPECT_TRUE(Cargar({LineaContratos(" 44444444A", 2000, " 11111111H", "00000000", 0, "00000000", 0),
                        LineaContratos(" 55555555K", 3000, " 00000000 ", "", 0, "", 0)}))
        << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Filas(), vb::CStr(vb::Variant(cultivador1)) + "/2000/-/" + vb::CStr(vb::Variant(autorizado)) +
                           ";" + vb::CStr(vb::Variant(cultivador2)) + "/3000/-/-");
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega WHERE NumeroContrato2 IS NOT NULL OR "
                     "ifnull(KilosContrato1, 0) <> 0 OR ifnull(KilosContrato2, 0) <> 0"),
              0);
    EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas"), 5000);
}

// A delivery the books hold: on an entry register sheet, on a raw-cotton book sheet through its sheet's
// entry, or of a closed day. Delivery 000001 of the gin's own centre, 14/10/2023, weighed at 5 000 kg
// net and shared by two growers.
class CultivadoresAsentados : public ImportacionCultivadores {
protected:
    void SetUp() override {
        ImportacionCultivadores::SetUp();
        firmante = Tercero("12345678Z", "GARCIA", "LOPEZ", "ANA");
        const double transportista = Tercero("87654321X", "TRANSPORTES");
        vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora = -1 WHERE Id = ?",
                                  {vb::Variant(firmante)});
        Contrato("55555555K", "01000003");
        asentada = Insertar("Entregas", {{"Codigo_Centro_Recepcion", "00"},
                                         {"Numero_Entrega", "000001"},
                                         {"Fecha_Recepcion", vb::Variant(F(14, 10))},
                                         {"Id_Tercero_Transportista", vb::Variant(transportista)},
                                         {"Tipo_Entrega", "A"},
                                         {"Tipo_Embalaje", "G"},
                                         {"Matricula_Vehiculo_Traccion", "1234ABC"},
                                         {"Peso_Bruto", vb::Variant(7000L)},
                                         {"Tara_Vehiculo", vb::Variant(2000L)},
                                         {"Tara_Sacos", vb::Variant(0L)},
                                         {"Peso_Neto", vb::Variant(5000L)},
                                         {"Entrega_Multiple", vb::Variant(true)},
                                         {"Boleta_Anulada", vb::Variant(false)}});
        for (const auto& [c, contrato] :
             {std::pair{cultivador1, "01000001"}, std::pair{cultivador2, "01000002"}})
            Insertar("Cultivadores_Entrega", {{"Id_Entrega", vb::Variant(asentada)},
                                              {"Id_Tercero_Cultivador", vb::Variant(c)},
                                              {"Peso_Neto", vb::Variant(2500L)},
                                              {"NumeroContrato1", contrato},
                                              {"KilosContrato1", vb::Variant(2500.0)}});
    }
    // The day's entry register sheet, as its window makes it.
    void HacerHoja() {
        vexa::TotalesRelacion t;
        ASSERT_EQ(vexa::ValidarEntregas({"0001", F(14, 10), firmante}, t), vexa::ResultadoRelacion::Guardada);
    }
    // The raw-cotton book sheet of the day, posting the sheet's entry as the book window does.
    void HacerHojaLibro() {
        const long entradas =
            Numero("SELECT sum(Cantidad) FROM Contabilidad_Algodon WHERE Entrada_Salida='E'");
        const double hoja =
            Insertar("Libro_Contabilidad_Algodon", {{"Numero_Hoja", "0001"},
                                                    {"Fecha", vb::Variant(F(14, 10))},
                                                    {"Total_Hoja_Entradas", vb::Variant(entradas)},
                                                    {"Total_Hoja_Salidas", vb::Variant(0L)},
                                                    {"Acumulado_Anterior_Entradas", vb::Variant(0L)},
                                                    {"Acumulado_Anterior_Salidas", vb::Variant(0L)},
                                                    {"Existencias", vb::Variant(0L)},
                                                    {"Id_Personal_Desmotadora", vb::Variant(firmante)}});
        vexa::ConexionBD->Execute("UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad = ?",
                                  {vb::Variant(hoja)});
    }
    void CerrarDia() { Insertar("Cierre_del_Dia", {{"Fecha_Cierre", vb::Variant(F(14, 10))}}); }
    // The file of delivery 000001 imported as the package window does, the boxes it shows kept.
    bool Importar25(const std::vector<std::string>& lineas) {
        {
            std::ofstream out(carpetaPaquetes / "X25000001.E01", std::ios::binary);
            for (const auto& l : lineas) out << vb::ACp1252(l) << "\r\n";
        }
        ui->OlvidarInteracciones();
        vexa::ErroresPaquete = 0;
        vexa::ReiniciarEstadoProceso();
        vexa::AbrirPaquete(carpetaPaquetes.string(), "X25000001.E01");
        EXPECT_EQ(vexa::ConexionBD->NivelTransaccion(), 0);
        return vexa::ErroresPaquete == 0 && Incorrectas().empty();
    }
    std::string Reparto() {
        return vb::Texto(
            Valor("SELECT group_concat(Peso_Neto||'/'||ifnull(NumeroContrato1,'-'), ';') FROM "
                  "(SELECT * FROM Cultivadores_Entrega WHERE Id_Entrega = " +
                  vb::CStr(vb::Variant(asentada)) + " ORDER BY Id)"));
    }
    // The day's kilos as each book and annex adds them up: the growers' shares (the end-of-campaign
    // annex), the deliveries on the register sheet and the sheet's total (the register), the sheet's
    // raw-cotton entry and the book sheet that posts it (the raw-cotton book). All of them are `kilos`.
    void Cuadran(long kilos) {
        const std::string deLaHoja = " FROM Entregas WHERE Id_Relacion_Entrada <> 0 AND Boleta_Anulada = 0";
        EXPECT_EQ(Numero("SELECT sum(C.Peso_Neto) FROM Cultivadores_Entrega C JOIN Entregas E ON E.Id = "
                         "C.Id_Entrega WHERE E.Fecha_Recepcion IS NOT NULL AND E.Boleta_Anulada = 0"),
                  kilos)
            << "growers";
        EXPECT_EQ(Numero("SELECT sum(Peso_Neto)" + deLaHoja), kilos) << "deliveries on the sheet";
        EXPECT_EQ(Numero("SELECT sum(Peso_Total) FROM Relacion_De_Entradas"), kilos) << "register sheet";
        EXPECT_EQ(Numero("SELECT sum(Cantidad) FROM Contabilidad_Algodon WHERE Entrada_Salida = 'E'"), kilos)
            << "raw-cotton entry";
        if (Numero("SELECT count(*) FROM Libro_Contabilidad_Algodon") > 0)
            EXPECT_EQ(Numero("SELECT sum(Total_Hoja_Entradas) FROM Libro_Contabilidad_Algodon"), kilos)
                << "raw-cotton book";
    }
    std::vector<std::string> CuatroMil() {
        return {LineaContratos(" 44444444A", 2000, " 00000000 ", "01000001", 2000, "00000000", 0),
                LineaContratos(" 55555555K", 2000, " 00000000 ", "01000002", 2000, "00000000", 0)};
    }
    double firmante = 0, asentada = 0;
};

// Growers that add up to other kilos than the books hold are refused without a question, saying where
// the delivery is held and the steps that free it, one a line, in the order they must be taken; the
// authority only once a daily file carried its day. Nothing changes and the books keep agreeing.
TEST_F(CultivadoresAsentados, ReemplazoQueCambiaElNetoSeRechazaSinPreguntar) {
    const std::string suman =
        ": sus 5.000 kilos netos ya constan en los libros y sus cultivadores del fichero suman 4.000 kilos. "
        "No se almacenará.";
    const std::string hoja = "   La entrega 01000001 está en la hoja 0001 del Libro de Registro de Entradas";
    const std::string libro =
        ", que recoge la hoja 0001 del Libro de Contabilidad de Existencias de Algodón Sin Desmotar";
    const std::string dejarla = "   Para dejarla en 4.000 kilos:";
    const std::string deshacer = "Deshaga en Cierre del Día el cierre del día 14/10/2023";
    const std::string borrarLibro =
        "Borre del Libro de Contabilidad de Existencias de Algodón Sin Desmotar la hoja 0001.";
    const std::string borrarHoja = "Borre del Libro de Registro de Entradas la hoja 0001.";
    const std::string importe = "Importe de nuevo el fichero.";
    const std::string hacerHoja =
        "Haga, por orden de fecha, las hojas de cada día desde el 14/10/2023: la del Libro de Registro de "
        "Entradas";
    const std::string yLibro =
        " y después, si el día tiene apuntes, la del Libro de Contabilidad de Existencias de Algodón Sin "
        "Desmotar.";
    const std::string cerrar = "Cierre el día 14/10/2023 en Cierre del Día";
    struct Caso {
        std::string nombre;
        std::function<void()> asentar;
        std::vector<std::string> incorrectas;
    };
    const std::vector<Caso> casos{
        {"closed day",
         [&] { CerrarDia(); },
         {"   La entrega 01000001 es del día 14/10/2023, que está cerrado" + suman, dejarla,
          "      1. " + deshacer + ".", "      2. " + importe, "      3. " + cerrar + "."}},
        {"register sheet",
         [&] {
             vexa::ConexionBD->Execute("DELETE FROM Cierre_del_Dia");
             HacerHoja();
         },
         {hoja + suman, dejarla, "      1. " + borrarHoja, "      2. " + importe,
          "      3. " + hacerHoja + "."}},
        {"raw-cotton book sheet",
         [&] { HacerHojaLibro(); },
         {hoja + libro + suman, dejarla, "      1. " + borrarLibro, "      2. " + borrarHoja,
          "      3. " + importe, "      4. " + hacerHoja + yLibro}},
        {"all three",
         [&] { CerrarDia(); },
         {hoja + libro + " y es del día 14/10/2023, que está cerrado" + suman, dejarla,
          "      1. " + deshacer + ".", "      2. " + borrarLibro, "      3. " + borrarHoja,
          "      4. " + importe, "      5. " + hacerHoja + yLibro, "      6. " + cerrar + "."}},
        {"all three, the day sent",
         [&] { vexa::ConexionBD->Execute("UPDATE Cierre_del_Dia SET Numero_Paquete_SSCC = 1"); },
         {hoja + libro + " y es del día 14/10/2023, que está cerrado" + suman,
          "   Su día ya se envió a la Orvania en el fichero diario: pida a la Orvania un fichero cuyos "
          "cultivadores sumen 5.000 kilos, los de la entrega en los libros.",
          "   Si no, para dejarla en 4.000 kilos:",
          "      1. " + deshacer +
              " (un cierre ya enviado en el fichero diario pide el código de apertura que da la Orvania).",
          "      2. " + borrarLibro, "      3. " + borrarHoja, "      4. " + importe,
          "      5. " + hacerHoja + yLibro, "      6. " + cerrar + " y haga su fichero diario."}},
    };
    const std::string antes = Reparto();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.asentar();
        EXPECT_FALSE(Importar25(CuatroMil()));
        EXPECT_TRUE(ui->Mensajes().empty()) << "no question";
        EXPECT_EQ(Incorrectas(), c.incorrectas);
        EXPECT_EQ(Correctas().back(), "          ... 1 error.");
        EXPECT_EQ(Reparto(), antes);
        EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas WHERE Id = " + vb::CStr(vb::Variant(asentada))),
                  5000);
        EXPECT_EQ(Contador("25"), 0);
        if (c.nombre != "closed day") Cuadran(5000);
    }
}

// The steps the refusal gives for a delivery on a register sheet and a raw-cotton book sheet of a closed
// day not yet sent, followed to the end with the program's own acts: the close undone, the book sheet
// and the register sheet deleted (each only possible in that order), the file loaded, the sheets made
// again and the day closed again. The books agree at the new kilos.
TEST_F(CultivadoresAsentados, LosPasosDeLaNegativaLlevanAlFicheroCargadoYLosLibrosRehechos) {
    HacerHoja();
    HacerHojaLibro();
    CerrarDia();
    ASSERT_FALSE(Importar25(CuatroMil()));
    ASSERT_EQ(Incorrectas().size(), 8u);
    const double hoja = vb::CDbl(Valor("SELECT Id FROM Relacion_De_Entradas"));
    // Out of order each step is refused: the sheet under a book sheet, the book sheet of a closed week.
    ui->AceptarAvisosSinRespuesta(true);
    EXPECT_EQ(vexa::BorrarRelacionEntradas(hoja, F(14, 10)), vexa::ResultadoBorrado::Rechazada);
    // 1. The close undone.
    ASSERT_EQ(vexa::BorrarUltimoCierre("14/10/2023", 0).Resultado, vexa::BorradoCierre::Borrado);
    // 2. The book sheet deleted, as its window deletes the last one once the week after its day is open:
    // its movements unbooked.
    EXPECT_FALSE(vexa::DiaCerrado(F(21, 10)));
    vexa::ConexionBD->Execute("UPDATE Contabilidad_Algodon SET Id_Libro_Contabilidad = 0");
    vexa::ConexionBD->Execute("DELETE FROM Libro_Contabilidad_Algodon");
    // 3. The register sheet deleted.
    ASSERT_EQ(vexa::BorrarRelacionEntradas(hoja, F(14, 10)), vexa::ResultadoBorrado::Borrada);
    // 4. The file loaded, the clerk accepting the net it brings.
    ui->ResponderMsgBox(ventanas::vbYes);
    EXPECT_TRUE(Importar25(CuatroMil())) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Reparto(), "2000/01000001;2000/01000002");
    // 5. The sheets made again, the register's first, and 6. the day closed again.
    HacerHoja();
    HacerHojaLibro();
    CerrarDia();
    Cuadran(4000);
    EXPECT_EQ(Contador("25"), 1);
}

// Growers that keep the net the books hold replace the old ones, with no question even when the net is
// not the weighed one; the books agree after.
TEST_F(CultivadoresAsentados, ReemplazoQueConservaElNetoSustituyeALosCultivadores) {
    HacerHoja();
    HacerHojaLibro();
    CerrarDia();
    EXPECT_TRUE(
        Importar25({LineaContratos(" 44444444A", 4000, " 00000000 ", "01000001", 4000, "00000000", 0),
                    LineaContratos(" 55555555K", 1000, " 11111111H", "01000002", 500, "01000003", 500)}))
        << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_TRUE(ui->Mensajes().empty());
    EXPECT_EQ(Reparto(), "4000/01000001;1000/01000002");
    EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas WHERE Id = " + vb::CStr(vb::Variant(asentada))), 5000);
    EXPECT_EQ(Contador("25"), 1);
    Cuadran(5000);
}

// The way out the refusal proposes for a delivery only a register sheet holds, followed to the end:
// the sheet deleted, the file loaded (the clerk accepts the new net), the sheet made again.
TEST_F(CultivadoresAsentados, BorrarLaHojaCargarElFicheroYRehacerla) {
    HacerHoja();
    ASSERT_FALSE(Importar25(CuatroMil()));
    const double hoja = vb::CDbl(Valor("SELECT Id FROM Relacion_De_Entradas"));
    ASSERT_EQ(vexa::BorrarRelacionEntradas(hoja, F(14, 10)), vexa::ResultadoBorrado::Borrada);
    ui->ResponderMsgBox(ventanas::vbYes);
    EXPECT_TRUE(Importar25(CuatroMil())) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas WHERE Id = " + vb::CStr(vb::Variant(asentada))), 4000);
    HacerHoja();
    Cuadran(4000);
}

// While the clerk is asked about a net other than the weighed one, another workstation puts the
// delivery on a register sheet or closes its day: the "Sí" finds it held under the write lock, and the
// file is refused as for a delivery held from the start, with no second question.
TEST_F(CultivadoresAsentados, OtroPuestoLaAsientaMientrasSePregunta) {
    struct Caso {
        std::string nombre;
        std::function<void()> otroPuesto;
    };
    for (const Caso& c :
         {Caso{"closed day", [this] { CerrarDia(); }}, Caso{"register sheet", [this] { HacerHoja(); }}}) {
        SCOPED_TRACE(c.nombre);
        vexa::ConexionBD->Execute("DELETE FROM Cierre_del_Dia");
        const std::string antes = Reparto();
        ui->ResponderMsgBox(ventanas::vbYes, [&] { c.otroPuesto(); });
        EXPECT_FALSE(Importar25(CuatroMil()));
        EXPECT_EQ(ui->Mensajes().size(), 1u);
        EXPECT_TRUE(
            Contiene(Correctas(), " Otro puesto ha recogido entretanto la entrega 01000001 en los libros."));
        EXPECT_TRUE(Contiene(Incorrectas(), "sus 5.000 kilos netos ya constan en los libros"));
        EXPECT_EQ(Reparto(), antes);
        EXPECT_EQ(Numero("SELECT Peso_Neto FROM Entregas WHERE Id = " + vb::CStr(vb::Variant(asentada))),
                  5000);
        EXPECT_EQ(Contador("25"), 0);
    }
    Cuadran(5000);
}

// Another deliveries package bringing the stored delivery again changes nothing the books hold.
TEST_F(CultivadoresAsentados, PaqueteDeEntregasConLaEntregaAsentadaNoLaCambia) {
    HacerHoja();
    cifTransporte = "B" + std::string("1234567") + vexa::CalcularDigitoCif("1234567");
    std::string fc = Poner(LineaFC("00001", "000001", 1, 4000), 338, "00");
    Importar({fc, LineaFP("00001", 1, " 44444444A", 4000)});
    EXPECT_EQ(vexa::ErroresPaquete, 1);
    EXPECT_TRUE(Contiene(Incorrectas(), "LA ENTREGA : 01000001 YA SE ENCUENTRA ALMACENADA EN EL SISTEMA"));
    EXPECT_EQ(Reparto(), "2500/01000001;2500/01000002");
    Cuadran(5000);
}

TEST_F(ImportacionCultivadores, NombreDelFichero) {
    struct Caso {
        std::string nombre;
        long error;
    };
    for (const Caso& c :
         std::vector<Caso>{{"X26051234.E01", 2}, {"Y25051234.E01", 2}, {"X25051234.E02", 4}}) {
        try {
            vexa::ComprobarNombreFicheroEntrega(c.nombre);
            ADD_FAILURE() << c.nombre;
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.numero, c.error) << c.nombre;
        }
    }
}

// ---------------------------------------------------------------- deliveries the books can no longer take

// Deliveries 000001 and 000002 of centre 03 received on 13/10, loaded from the authority's packages,
// and 000004 of 14/10 with 000003 missing, as a file stored before the import refused such a gap; a
// gin-staff signer for the register sheets.
class EntregasFueraDeLibros : public ImportacionEntregas {
protected:
    void SetUp() override {
        ImportacionEntregas::SetUp();
        PrepararCultivadores();
        firmante = Tercero("12345678Z", "GARCIA", "LOPEZ", "ANA");
        vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora = -1 WHERE Id = ?",
                                  {vb::Variant(firmante)});
        Importar({Del(LineaFC("00001", "000001", 1, 10000), 13), LineaFP("00001", 1, " 44444444A", 10000),
                  Del(LineaFC("00002", "000002", 1, 20000), 13), LineaFP("00002", 1, " 44444444A", 20000)});
        ASSERT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
        const double cuarta = Insertar(
            "Entregas",
            {{"Codigo_Centro_Recepcion", "03"},
             {"Numero_Entrega", "000004"},
             {"Fecha_Recepcion", vb::Variant(F(14, 10))},
             {"Tipo_Entrega", "A"},
             {"Boleta_Anulada", vb::Variant(false)},
             {"Peso_Neto", vb::Variant(5000L)},
             {"Id_Relacion_Entrada", vb::Variant(0.0)},
             {"Id_Tercero_Transportista", vb::Variant(vb::CDbl(Valor("SELECT min(Id) FROM Terceros")))},
             {"Tipo_Embalaje", "G"},
             {"Matricula_Vehiculo_Traccion", "1234ABC"},
             {"Peso_Bruto", vb::Variant(7000L)}});
        Insertar("Cultivadores_Entrega",
                 {{"Id_Entrega", vb::Variant(cuarta)},
                  {"Id_Tercero_Cultivador",
                   vb::Variant(vb::CDbl(Valor("SELECT Id FROM Terceros WHERE Cif_Nif = '44444444A'")))},
                  {"Peso_Neto", vb::Variant(5000L)},
                  {"NumeroContrato1", "01000001"},
                  {"KilosContrato1", vb::Variant(5000.0)}});
    }
    // The FC line received on that day of October 2023.
    static std::string Del(const std::string& fc, int dia) {
        return Poner(fc, 375, vb::Format(vb::Variant(F(dia, 10)), "ddmmyyyy"));
    }
    std::string Ultimo() {
        return "X20" + vb::Format(vb::Variant(static_cast<std::int32_t>(paquetes)), "00000") + ".E01";
    }
    void HacerHoja(const std::string& numero, vb::Fecha dia) {
        vexa::TotalesRelacion t;
        ASSERT_EQ(vexa::ValidarEntregas({numero, dia, firmante}, t), vexa::ResultadoRelacion::Guardada);
    }
    double Hoja(const std::string& numero) {
        return vb::CDbl(
            Valor("SELECT Id FROM Relacion_De_Entradas WHERE Numero_Relacion = '" + numero + "'"));
    }
    // Every delivery up to the latest close is on a register sheet, and each sheet's total is its
    // deliveries' net weight.
    void LibrosCuadran() {
        EXPECT_EQ(
            Numero("SELECT count(*) FROM Entregas WHERE (Id_Relacion_Entrada = 0 OR Id_Relacion_Entrada "
                   "IS NULL) AND Fecha_Recepcion <= (SELECT max(Fecha_Cierre) FROM Cierre_del_Dia)"),
            0);
        EXPECT_EQ(Numero("SELECT count(*) FROM Relacion_De_Entradas R WHERE Peso_Total <> (SELECT "
                         "sum(Peso_Neto) FROM Entregas WHERE Id_Relacion_Entrada = R.Id)"),
                  0);
    }
    double firmante = 0;
};

// A delivery of a day already closed (not sent) is refused, naming its day and what to do, and nothing of
// it is stored. The way out, followed: the close and the day's sheet undone, the same package loaded
// again, the sheet and the close made again.
TEST_F(EntregasFueraDeLibros, LaDeUnDiaCerradoSeRechazaYSuSalidaLlegaAlCierre) {
    HacerHoja("0001", F(13, 10));
    ASSERT_EQ(vexa::CerrarSiguienteDia(), F(13, 10));
    const long terceros = Numero("SELECT count(*) FROM Terceros");
    Importar({Poner(Del(LineaFC("00001", "000003", 1, 7000), 13), 8,
                    Bloque("TRANSPORTES NORTE SL", "", "",
                           "B" + std::string("7654321") + vexa::CalcularDigitoCif("7654321"))),
              LineaFP("00001", 1, " 55555555K", 7000)});
    const std::string paquete = Ultimo();
    EXPECT_EQ(
        Incorrectas(),
        (std::vector<std::string>{
            "   Línea 2 del fichero, registro FC 00001: No se pueden dar de alta más entregas para el dia "
            "13/10/2023. El día ya está cerrado. No se almacenará.",
            "   Para recogerla, por este orden, deshaga en Cierre del Día el cierre del día 13/10/2023, "
            "borre del Libro de Registro de Entradas la hoja 0001, importe de nuevo el "
            "fichero, haga, por orden de fecha, las hojas de cada día desde el 13/10/2023: la del Libro de "
            "Registro de Entradas y cierre el día 13/10/2023 en Cierre del Día; si no, pida a la Orvania "
            "que corrija su fecha.",
            "   No se ha guardado ninguna entrega del paquete 00002: no cuenta como importado y podrá "
            "cargarse de nuevo una vez corregido."}));
    EXPECT_EQ(Correctas().back(), "          ... 1 error.");
    EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 3);
    EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega"), 3);
    EXPECT_EQ(Numero("SELECT count(*) FROM Terceros"), terceros) << "the new carrier is not kept";
    LibrosCuadran();

    // The way out.
    ASSERT_EQ(vexa::BorrarUltimoCierre("13/10/2023", 0).Resultado, vexa::BorradoCierre::Borrado);
    ASSERT_EQ(vexa::BorrarRelacionEntradas(Hoja("0001"), F(13, 10)), vexa::ResultadoBorrado::Borrada);
    // Nothing of it was stored: it loads as a new package, with no question.
    ImportarFichero(paquete);
    EXPECT_EQ(Incorrectas(), std::vector<std::string>{});
    EXPECT_EQ(vexa::ErroresPaquete, 0);
    EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 4);
    HacerHoja("0001", F(13, 10));
    EXPECT_EQ(Numero("SELECT Peso_Total FROM Relacion_De_Entradas"), 37000);
    EXPECT_EQ(vexa::CerrarSiguienteDia(), F(13, 10));
    HacerHoja("0002", F(14, 10));
    EXPECT_EQ(vexa::CerrarSiguienteDia(), F(14, 10));
    LibrosCuadran();
}

// A delivery whose centre still lacks numbers before it (counting what the package stores before it) is
// refused naming its line and the missing numbers, and a package none of whose deliveries was stored is
// not counted as imported. The way out, followed: the missing deliveries first, then the package again,
// then the sheet and the close of their day; the close said the same until then.
TEST_F(EntregasFueraDeLibros, LaQueNoSigueASuCentroEsperaALasQueFaltanHastaElCierre) {
    HacerHoja("0001", F(13, 10));
    ASSERT_EQ(vexa::CerrarSiguienteDia(), F(13, 10));
    const auto fc = [&](const std::string& registro, const std::string& numero) {
        return Del(LineaFC(registro, numero, 1, 7000), 14);
    };
    const std::string hueco =
        "   Las entregas que faltan deben guardarse antes que ella: importe primero el paquete "
        "que las trae (o déles de alta en Recepción con esos números) y después importe de "
        "nuevo este paquete; si no existen, pida a la Orvania que corrija su número.";
    // 000005 refused for its contract; 000006 after it waits for it.
    Importar({fc("00001", "000005"), LineaFP("00001", 1, " 55555555K", 7000, "01", "01999999"),
              fc("00002", "000006"), LineaFP("00002", 1, " 55555555K", 7000)});
    const std::string paquete = Ultimo();
    EXPECT_TRUE(Contiene(Incorrectas(),
                         "   Línea 4 del fichero, registro FC 00002: La entrega 01030006 del "
                         "14/10/2023 no puede recogerse en ninguna hoja del Libro de Registro "
                         "de Entradas: falta antes la entrega 01030005, y las hojas recogen "
                         "los números de cada centro seguidos desde el 1. No se almacenará."));
    EXPECT_TRUE(Contiene(Incorrectas(), hueco));
    EXPECT_EQ(Incorrectas().back(),
              "   No se ha guardado ninguna entrega del paquete 00002: no cuenta como "
              "importado y podrá cargarse de nuevo una vez corregido.");
    EXPECT_EQ(Correctas().back(), "          ... 2 errores.");
    EXPECT_EQ(Contador("20"), 1);
    EXPECT_EQ(Numero("SELECT count(*) FROM Entregas WHERE Numero_Entrega >= '000005'"), 0);

    // The day's close names the delivery that waits and what it waits for.
    const std::string sinHoja = vexa::TextoEntregasSinHoja(F(14, 10));
    EXPECT_NE(
        sinHoja.find("La entrega 01030004 del 14/10/2023 no puede recogerse en ninguna hoja del Libro de "
                     "Registro de Entradas: falta antes la entrega 01030003"),
        std::string::npos)
        << sinHoja;
    EXPECT_NE(sinHoja.find("Dé de alta en Recepción o importe las entregas que faltan"), std::string::npos);

    // The way out: the contract given, the same package loads whole, with no question.
    Contrato("55555555K", "01999999");
    ImportarFichero(paquete);
    EXPECT_EQ(Incorrectas(), std::vector<std::string>{});
    EXPECT_EQ(vexa::ErroresPaquete, 0);
    EXPECT_EQ(Contador("20"), 2);
    // The close still waits for 000003, as it said; once it is in, the day's sheet and close follow.
    EXPECT_NE(vexa::TextoEntregasSinHoja(F(14, 10)).find("falta antes la entrega 01030003"),
              std::string::npos);
    Importar({fc("00001", "000003"), LineaFP("00001", 1, " 55555555K", 7000)});
    EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
    EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 6);
    EXPECT_EQ(vexa::TextoEntregasSinHoja(F(14, 10)).find("falta"), std::string::npos);
    HacerHoja("0002", F(14, 10));
    EXPECT_EQ(vexa::CerrarSiguienteDia(), F(14, 10));
    LibrosCuadran();
}

// A delivery dated after today, or outside the campaign's reception season, is refused at import with its
// line, and stored by no path; the reception of that centre goes on.
TEST_F(EntregasFueraDeLibros, LaDeUnDiaQueNoLlegoOFueraDeCampanaSeRechaza) {
    struct Caso {
        std::string nombre;
        vb::Fecha dia;
        std::string motivo, salida;
    };
    const std::vector<Caso> casos{
        {"after today", F(17, 10),
         "La entrega 01030005 del 17/10/2023 es de un día posterior a hoy, 15/10/2023: no puede darse de "
         "alta "
         "antes de recibirse.",
         "   Si la fecha de hoy del equipo no es la correcta, corríjala e importe de nuevo el paquete; si "
         "no, "
         "pida a la Orvania que corrija la fecha de la entrega."},
        {"a year later", vb::DateSerial(2024, 10, 17),
         "La entrega 01030005 del 17/10/2024 no es de la campaña 2023, cuya recepción va del 01/09/2023 al "
         "29/02/2024.",
         "   Pida a la Orvania que corrija su fecha y le envíe un paquete con ella."},
        {"before the season", vb::DateSerial(2023, 8, 31),
         "La entrega 01030005 del 31/08/2023 no es de la campaña 2023, cuya recepción va del 01/09/2023 al "
         "29/02/2024.",
         "   Pida a la Orvania que corrija su fecha y le envíe un paquete con ella."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Importar({Poner(LineaFC("00001", "000005", 1, 7000), 375, vb::Format(vb::Variant(c.dia), "ddmmyyyy")),
                  LineaFP("00001", 1, " 55555555K", 7000)});
        ASSERT_GE(Incorrectas().size(), 2u);
        EXPECT_EQ(Incorrectas()[0],
                  "   Línea 2 del fichero, registro FC 00001: " + c.motivo + " No se almacenará.");
        EXPECT_EQ(Incorrectas()[1], c.salida);
        EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), 3);
    }
}

// Every other delivery no register sheet could take: each refusal names the delivery, its day and why,
// says what to do, and stores nothing.
TEST_F(EntregasFueraDeLibros, LasQueNingunaHojaPodriaRecogerSeRechazanDiciendoQueHacer) {
    const std::string noPuede = " no puede recogerse en ninguna hoja del Libro de Registro de Entradas: ";
    const std::string linea = "   Línea 2 del fichero, registro FC 00001: ";
    const std::string cerrado =
        linea +
        "No se pueden dar de alta más entregas para el dia 13/10/2023. El día ya está cerrado. No se "
        "almacenará.";
    const std::string numeracion =
        "   Los números de cada centro siguen el orden de los días: ninguna hoja podrá recogerla con ese "
        "número y esa fecha. Pida a la Orvania que corrija su número o su fecha y le envíe un paquete con "
        "ella.";
    struct Caso {
        std::string nombre;
        std::function<void()> preparar;
        std::string fc;
        std::vector<std::string> incorrectas;
    };
    const std::string cero =
        noPuede + "su número es el 0, y los números de cada centro empiezan en el 1. No se almacenará.";
    const std::string corregirNumero =
        "   Pida a la Orvania que corrija su número y le envíe un paquete con ella.";
    const std::vector<Caso> casos{
        {"the first delivery of another centre, numbered 0",
         [] {},
         Poner(Del(LineaFC("00001", "000000", 1, 7000), 13), 338, "01"),
         {linea + "La entrega 01010000 del 13/10/2023" + cero, corregirNumero}},
        {"numbered after a delivery of a later day",
         [] {},
         Del(LineaFC("00001", "000005", 1, 7000), 13),
         {linea + "La entrega 01030005 del 13/10/2023" + noPuede +
              "su número va tras el de la entrega 01030004, que es de un día posterior (14/10/2023), y los "
              "números de cada centro siguen el orden de los días. No se almacenará.",
          numeracion}},
        {"numbered before a delivery of an earlier day",
         [] {},
         Del(LineaFC("00001", "000003", 1, 7000), 15),
         {linea + "La entrega 01030003 del 15/10/2023" + noPuede +
              "su número va antes del de la entrega 01030004, que es de un día anterior (14/10/2023), y los "
              "números de cada centro siguen el orden de los días. No se almacenará.",
          numeracion}},
        {"a day closed and sent",
         [&] {
             HacerHoja("0001", F(13, 10));
             Insertar("Cierre_del_Dia",
                      {{"Fecha_Cierre", vb::Variant(F(13, 10))}, {"Numero_Paquete_SSCC", vb::Variant(1L)}});
         },
         Del(LineaFC("00001", "000003", 1, 7000), 13),
         {cerrado,
          "   Para recogerla, por este orden, deshaga en Cierre del Día el cierre del día 13/10/2023 (un "
          "cierre ya enviado en el fichero diario pide el código de apertura que da la Orvania), borre del "
          "Libro de Registro de Entradas la hoja 0001, importe de nuevo el fichero, haga, por "
          "orden de fecha, las hojas de cada día desde el 13/10/2023: la del Libro de Registro de Entradas "
          "y cierre el día 13/10/2023 en Cierre del Día y haga su fichero diario; si no, pida a la Orvania "
          "que corrija su fecha."}},
        {"a raw-cotton book sheet of a later day, with the day closed too",
         [&] {
             Insertar("Libro_Contabilidad_Algodon",
                      {{"Numero_Hoja", "0001"}, {"Fecha", vb::Variant(F(14, 10))}});
         },
         Del(LineaFC("00001", "000003", 1, 7000), 13),
         {cerrado,
          "   Para recogerla, por este orden, deshaga en Cierre del Día el cierre del día 13/10/2023 (un "
          "cierre ya enviado en el fichero diario pide el código de apertura que da la Orvania), borre del "
          "Libro de Contabilidad de Existencias de Algodón Sin Desmotar la hoja 0001, borre del Libro de "
          "Registro de Entradas la hoja 0001, importe de nuevo el fichero, haga, por orden "
          "de fecha, las hojas de cada día desde el 13/10/2023: la del Libro de Registro de Entradas y "
          "después, si el día tiene apuntes, la del Libro de Contabilidad de Existencias de Algodón Sin "
          "Desmotar y cierre el día 13/10/2023 en Cierre del Día y haga su fichero diario; si no, pida a "
          "la Orvania que corrija su fecha."}},
        // The number is the fault, not the closed day: undoing the close would not take it.
        {"numbered 0, its day closed",
         [] {},
         Del(LineaFC("00001", "000000", 1, 7000), 13),
         {linea + "La entrega 01030000 del 13/10/2023" + cero, corregirNumero}},
        // Undoing the closes and the sheets would not make room for its number: only the authority can.
        {"numbered after a delivery of a later day, its day closed",
         [] {},
         Del(LineaFC("00001", "000005", 1, 7000), 13),
         {cerrado, numeracion}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        const long entregas = Numero("SELECT count(*) FROM Entregas");
        const long terceros = Numero("SELECT count(*) FROM Terceros");
        Importar({c.fc, LineaFP("00001", 1, " 55555555K", 7000)});
        std::vector<std::string> esperadas = c.incorrectas;
        esperadas.push_back("   No se ha guardado ninguna entrega del paquete " +
                            vb::Format(vb::Variant(static_cast<std::int32_t>(paquetes)), "00000") +
                            ": no cuenta como importado y podrá cargarse de nuevo una vez corregido.");
        EXPECT_EQ(Incorrectas(), esperadas);
        EXPECT_EQ(Correctas().back(), "          ... 1 error.");
        EXPECT_EQ(Numero("SELECT count(*) FROM Entregas"), entregas);
        EXPECT_EQ(Numero("SELECT count(*) FROM Cultivadores_Entrega"), entregas);
        EXPECT_EQ(Numero("SELECT count(*) FROM Terceros"), terceros);
    }
}

// ---------------------------------------------------------------- broken lines

// Valid packages with characters changed at random: whatever is refused or stops the import, no
// transaction stays open and nothing is stored half.
TEST_F(ImportacionEntregas, LineasRotasNoDejanNadaAMedias) {
    PrepararCultivadores();
    Tercero("12345678Z", "PEÑA", "GIL", "EVA");
    ui->AceptarAvisosSinRespuesta(true);
    std::mt19937 azar(20231015);
    const std::string caracteres = " 0123456789SNXFPAC-,.";
    auto romper = [&](std::string l) {
        const int cambios = 1 + static_cast<int>(azar() % 4);
        for (int i = 0; i < cambios; ++i) {
            const auto p = static_cast<long>(azar() % static_cast<unsigned>(vb::Len(l))) + 1;
            l = Poner(l, p, std::string(1, caracteres[azar() % caracteres.size()]));
        }
        if (azar() % 10 == 0) l = vb::Left(l, vb::Len(l) - 1);
        return l;
    };
    for (int vuelta = 0; vuelta < 120; ++vuelta) {
        // The next number of the centre: a refused delivery leaves no gap for the next one.
        const std::string n = vexa::FormarCampo(
            vexa::Forma::Z, 6,
            vb::Variant(
                std::to_string(1 + Numero("SELECT ifnull(max(Val(Numero_Entrega)), 0) FROM Entregas WHERE "
                                          "Codigo_Centro_Recepcion = '03'"))));
        std::vector<std::string> lineas{LineaFC("00001", n, 2, 30000),
                                        LineaFP("00001", 1, " 44444444A", 10000),
                                        LineaFP("00001", 2, " 55555555K", 20000)};
        lineas[azar() % lineas.size()] = romper(lineas[azar() % lineas.size()]);
        Importar(lineas);
        ASSERT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << vuelta;
    }
    EXPECT_EQ(
        Numero("SELECT count(*) FROM Entregas e WHERE Peso_Neto <> (SELECT ifnull(sum(Peso_Neto),0) FROM "
               "Cultivadores_Entrega c WHERE c.Id_Entrega=e.Id)"),
        0);
    EXPECT_EQ(
        Numero("SELECT count(*) FROM Cultivadores_Entrega c WHERE NOT EXISTS (SELECT 1 FROM Entregas e WHERE "
               "e.Id=c.Id_Entrega)"),
        0);
    EXPECT_GT(Numero("SELECT count(*) FROM Entregas"), 0) << "some lines still load";
}

TEST_F(ImportacionTerceros, LineasRotasDeTercerosYContratos) {
    Tercero("12345678Z", "PEÑA", "GIL", "EVA");
    ui->AceptarAvisosSinRespuesta(true);
    std::mt19937 azar(20231016);
    const std::string caracteres = " 0123456789SNXABC-,.";
    for (int vuelta = 0; vuelta < 120; ++vuelta) {
        const std::string contrato =
            "01" + vexa::FormarCampo(vexa::Forma::Z, 6, vb::Variant(std::to_string(vuelta)));
        std::vector<std::string> lineas{
            LineaCT("12345678Z", contrato, 2), LineaAC(1), LineaAC(2),
            LineaSC(1, Bloque("GARCIA", "LEON", "ROSA", " 4444444" + std::string("4A")))};
        auto& l = lineas[azar() % lineas.size()];
        for (int i = 0, n = 1 + static_cast<int>(azar() % 3); i < n; ++i)
            l = Poner(l, static_cast<long>(azar() % static_cast<unsigned>(vb::Len(l))) + 1,
                      std::string(1, caracteres[azar() % caracteres.size()]));
        Contratos({lineas[0], lineas[1], lineas[2]});
        Terceros({lineas[3]});
        ASSERT_EQ(vexa::ConexionBD->NivelTransaccion(), 0) << vuelta;
        vexa::ConexionBD->Execute("DELETE FROM Terceros WHERE Cif_Nif <> '12345678Z'");
    }
    // A contract is stored with both its addenda or not at all.
    EXPECT_EQ(
        Numero(
            "SELECT count(*) FROM ContratosTerceros c WHERE (SELECT count(*) FROM AdendasContratos a WHERE "
            "a.Id_Contrato=c.Id) <> 2"),
        0);
    EXPECT_EQ(
        Numero("SELECT count(*) FROM AdendasContratos a WHERE NOT EXISTS (SELECT 1 FROM ContratosTerceros c "
               "WHERE c.Id=a.Id_Contrato)"),
        0);
    EXPECT_GT(Numero("SELECT count(*) FROM ContratosTerceros"), 0) << "some contracts still load";
}

// ---------------------------------------------------------------- fields that do not read

// Every typed field of every package type is read by the one routine of its kind: an impossible date,
// a letter in a number, a bad hour or kilos on a contract the line does not name are refused naming
// the line in the file, the record and the field, without the error window, and nothing of the
// package is stored.
class CamposQueNoSeLeen : public ImportacionTerceros {
protected:
    void SetUp() override {
        ImportacionTerceros::SetUp();
        PrepararCultivadores();
        Tercero("12345678Z", "PEÑA", "GIL", "EVA");
        Contrato("44444444A", "01000002");
        // The delivery a file of one delivery's growers names, with its grower.
        const double entrega = Insertar("Entregas", {{"Codigo_Centro_Recepcion", "05"},
                                                     {"Numero_Entrega", "001234"},
                                                     {"Peso_Bruto", vb::Variant(7000L)},
                                                     {"Tara_Vehiculo", vb::Variant(1500L)},
                                                     {"Tara_Sacos", vb::Variant(500L)},
                                                     {"Peso_Neto", vb::Variant(5000L)}});
        Insertar("Cultivadores_Entrega",
                 {{"Id_Entrega", vb::Variant(entrega)},
                  {"Id_Tercero_Cultivador", Valor("SELECT Id FROM Terceros WHERE Cif_Nif = '44444444A'")},
                  {"Peso_Neto", vb::Variant(5000L)}});
    }
    static std::string Linea(const char* codigo, const vexa::ValoresRegistro& v) {
        return vexa::FormarLinea(vexa::Diseno(codigo), v);
    }
    static std::string LineaBC() {
        return Linea("BC", {{"codigo", "BC"},
                            {"numero", vb::Variant(1L)},
                            {"tren", "1"},
                            {"bala", "00001"},
                            {"tipoBala", "0"},
                            {"pesoNeto", vb::Variant(220L)},
                            {"humedad", vb::Variant(75L)},
                            {"turno", "A"},
                            {"fecha", vb::Variant(F(12, 10))}});
    }
    static std::string LineaLC() {
        return Linea("LC14", {{"codigo", "LC"},
                              {"numero", vb::Variant(1L)},
                              {"tren", "1"},
                              {"lote", "001"},
                              {"tipoBala", "0"},
                              {"fecha", vb::Variant(F(13, 10))},
                              {"grado", "SM"},
                              {"sistema", "S"},
                              {"firmante", "12345678Z"},
                              {"balas", vb::Variant(1L)}});
    }
    static std::string LineaLB() {
        return Linea("LB", {{"codigo", "LB"},
                            {"numero", vb::Variant(1L)},
                            {"indice", vb::Variant(1L)},
                            {"tren", "1"},
                            {"bala", "00001"}});
    }
    static std::string LineaCA() {
        return Linea("CA", {{"codigo", "CA"},
                            {"numero", vb::Variant(1L)},
                            {"fecha", vb::Variant(F(14, 10))},
                            {"movimiento", "E"},
                            {"concepto", "ENTRADA DE ALGODON"},
                            {"signo", "+"},
                            {"cantidad", vb::Variant(10L)}});
    }
    static std::string LineaCP() {
        return Linea("CP", {{"codigo", "CP"},
                            {"numero", vb::Variant(1L)},
                            {"fecha", vb::Variant(F(14, 10))},
                            {"albaran", "ALB-1"},
                            {"movimiento", "E"},
                            {"producto", "F"},
                            {"concepto", "FIBRA"},
                            {"produccion", "P"},
                            {"signoCantidad", "+"},
                            {"cantidad", vb::Variant(150L)},
                            {"signoCantidadOrigen", "+"},
                            {"cantidadOrigen", vb::Variant(150L)},
                            {"signoBalas", "+"},
                            {"balas", vb::Variant(1L)},
                            {"lineasBalas", vb::Variant(1L)}});
    }
    static std::string LineaCB() {
        return Linea("CB", {{"codigo", "CB"},
                            {"numero", vb::Variant(1L)},
                            {"indice", vb::Variant(1L)},
                            {"bala", "01100001"},
                            {"tipo", "F"},
                            {"origen", "P"},
                            {"peso", "+00000000150"}});
    }
    static std::string Linea25(long kilos1 = 5000, const std::string& contrato2 = "00000000",
                               long kilos2 = 0) {
        return Linea("25", {{"campana", vb::Variant(2023L)},
                            {"entrega", vb::Variant(1234L)},
                            {"cultivador", " 44444444A"},
                            {"autorizado", " 00000000 "},
                            {"pesoNeto", vb::Variant(5000L)},
                            {"contrato1", "01000001"},
                            {"kilos1", vb::Variant(kilos1)},
                            {"contrato2", contrato2},
                            {"kilos2", vb::Variant(kilos2)}});
    }
    // What every package type may store, as one text.
    std::string Guardado() {
        std::string t;
        for (const char* tabla : {"Balas", "Lotes", "Entregas", "Cultivadores_Entrega", "Terceros",
                                  "ContratosTerceros", "AdendasContratos", "Contabilidad_Algodon",
                                  "Productos_Desmotacion", "Contabilidad_Balas", "Stock_Balas"})
            t += std::string(tabla) + "=" +
                 std::to_string(Numero(std::string("SELECT count(*) FROM ") + tabla)) + " ";
        return t + "neto=" + std::to_string(Numero("SELECT sum(Peso_Neto) FROM Cultivadores_Entrega"));
    }
};

TEST_F(CamposQueNoSeLeen, CadaTipoDePaqueteNombraLineaYCampo) {
    const std::string fp = LineaFP("00001", 1, " 44444444A", 10000);
    const std::string fc = LineaFC("00001", "000001", 1, 10000);
    const std::string fpLugar = "      Línea 3 del fichero, registro FP 001 del FC 00001, campo ";
    const std::string fcLugar = "   Línea 2 del fichero, registro FC 00001, campo ";
    const std::string sc = LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666Q"));
    const std::string scLugar = "   Línea 2 del fichero, registro SC 00001, campo ";
    const auto noSN = [](const std::string& v) { return "\"" + v + "\" no vale: debe ser S o N."; };
    struct Caso {
        const char* tipo;  // the package type; "25": one delivery's growers
        const char* clase;
        std::vector<std::string> lineas;
        std::string refusal;
    };
    const std::vector<Caso> casos{
        {"03",
         "fecha imposible",
         {Poner(LineaBC(), 22, "31022023")},
         "   Línea 2 del fichero, registro BC 00001, campo fecha de creación: \"31022023\" no es una fecha "
         "válida."},
        {"14",
         "fecha imposible",
         {Poner(LineaLC(), 13, "31042023"), LineaLB()},
         "   Línea 2 del fichero, registro LC 00001, campo fecha de creación: \"31042023\" no es una fecha "
         "válida."},
        {"14",
         "letra en el número de una bala",
         {LineaLC(), Poner(LineaLB(), 12, "0O001")},
         "      Línea 3 del fichero, registro LB 001 del LC 00001, campo número de bala: \"0O001\" no es un "
         "número."},
        {"20",
         "fecha imposible",
         {Poner(fc, 375, "31022023"), fp},
         fcLugar + "fecha de recepción: \"31022023\" no es una fecha válida."},
        {"20",
         "fecha en ceros",
         {Poner(fc, 375, "00000000"), fp},
         fcLugar + "fecha de recepción: \"00000000\" no es una fecha válida."},
        {"20",
         "hora imposible",
         {Poner(fc, 383, "2561"), fp},
         fcLugar + "hora de recepción: \"2561\" no es una hora válida (de 0000 a 2359)."},
        {"20",
         "letra en la hora",
         {Poner(fc, 383, "1O30"), fp},
         fcLugar + "hora de recepción: \"1O30\" no es una hora válida (de 0000 a 2359)."},
        {"20",
         "letra en un número",
         {Poner(fc, 351, "01O000"), fp},
         fcLugar + "peso bruto: \"01O000\" no es un número."},
        {"20",
         "letra en los kilos de un cultivador",
         {fc, Poner(fp, 258, "00A000")},
         fpLugar + "kilos del contrato 1: \"00A000\" no es un número."},
        {"20",
         "kilos sin contrato 2",
         {fc, Poner(LineaFP("00001", 1, " 44444444A", 10000, "01", "01000001", 9000, "00000000", 1000), 264,
                    std::string(8, ' '))},
         fpLugar +
             "kilos del contrato 2: 1.000 kilos sin contrato 2 (el campo contrato 2 está en blanco); el "
             "cultivador 44444444A tiene 9.000 kilos en el contrato 01000001 y un peso neto de 10.000 "
             "kilos: con un solo contrato sus kilos deben ser el peso neto."},
        {"21",
         "fecha imposible",
         {Poner(LineaCA(), 8, "29022023")},
         "   Línea 2 del fichero, registro CA 00001, campo fecha del asiento: \"29022023\" no es una fecha "
         "válida."},
        {"21",
         "letra en un número",
         {Poner(LineaCA(), 93, "00000000O10")},
         "   Línea 2 del fichero, registro CA 00001, campo cantidad: \"00000000O10\" no es un número."},
        {"22",
         "fecha en ceros",
         {Poner(LineaCP(), 8, "00000000"), LineaCB()},
         "   Línea 2 del fichero, registro CP 00001, campo fecha del asiento: \"00000000\" no es una fecha "
         "válida."},
        {"22",
         "letra en el peso de una bala",
         {LineaCP(), Poner(LineaCB(), 22, "+0000000O150")},
         "      Línea 3 del fichero, registro CB 0001 del CP 00001, campo peso: \"+0000000O150\" no es un "
         "número."},
        {"06",
         "C.I.F./N.I.F. que no lo es",
         {LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666X"))},
         "   Línea 2 del fichero, registro SC 00001, campo tercero: \"66666666X\" no es un C.I.F./N.I.F. "
         "válido."},
        {"20",
         "letra en el centro",
         {Poner(fc, 338, "0A"), fp},
         fcLugar + "centro de recepción: \"0A\" no es un número."},
        {"06",
         "código postal con letra",
         {Poner(sc, 193, "41A01")},
         scLugar + "código postal: El campo «Código Postal» debe tener 5 dígitos."},
        {"06",
         "provincia que no existe",
         {Poner(sc, 198, "4X")},
         scLugar + "provincia: El campo «Provincia» debe ser uno de los elementos de su lista."},
        {"06",
         "municipio que no existe",
         {Poner(sc, 250, "0X1")},
         scLugar + "municipio: El campo «Municipio» debe ser un municipio de la provincia elegida."},
        {"06",
         "marca de personal",
         {Poner(sc, 303, "X")},
         scLugar + "personal de la desmotadora: " + noSN("X")},
        {"06", "marca de controlador", {Poner(sc, 304, " ")}, scLugar + "controlador: " + noSN(" ")},
        {"06", "marca de cultivador", {Poner(sc, 305, "s")}, scLugar + "cultivador: " + noSN("s")},
        {"06", "marca de transportista", {Poner(sc, 306, "1")}, scLugar + "transportista: " + noSN("1")},
        {"06", "marca de extranjero", {Poner(sc, 307, "n")}, scLugar + "extranjero: " + noSN("n")},
        {"26",
         "fecha imposible",
         {Poner(LineaCT("12345678Z", "01000009", 1), 25, "31022023"), LineaAC(1)},
         "   Línea 2 del fichero, registro CT 00001, campo fecha del contrato: \"31022023\" no es una fecha "
         "válida."},
        {"26",
         "letra en un número",
         {Poner(LineaCT("12345678Z", "01000009", 0), 33, "0000001200O")},
         "   Línea 2 del fichero, registro CT 00001, campo kilos contratados: \"0000001200O\" no es un "
         "número."},
        {"26",
         "fecha de adenda en ceros",
         {LineaCT("12345678Z", "01000009", 1), Poner(LineaAC(1), 14, "00000000")},
         "      Línea 3 del fichero, registro AC 0001 del CT 00001, campo fecha de la adenda: \"00000000\" "
         "no es "
         "una fecha válida."},
        {"25",
         "letra en un número",
         {Poner(Linea25(), 49, "0000A000")},
         "   Línea 1 del fichero, campo kilos del contrato 1: \"0000A000\" no es un número."},
        {"25",
         "kilos sin contrato 2",
         {Linea25(4000, "00000000", 1000)},
         "   Línea 1 del fichero, campo kilos del contrato 2: 1.000 kilos sin contrato 2 (el campo contrato "
         "2 "
         "está en ceros); el cultivador 44444444A tiene 4.000 kilos en el contrato 01000001 y un peso neto "
         "de "
         "5.000 kilos: con un solo contrato sus kilos deben ser el peso neto."},
        {"25",
         "línea en blanco entre cultivadores",
         {Linea25(), std::string(72, ' '), Linea25()},
         "   Línea 2 del fichero: está en blanco; cada línea trae un cultivador de la entrega (su campaña, "
         "su "
         "entrega, su C.I.F./N.I.F. y sus kilos)."},
    };
    const std::string antes = Guardado();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + ", " + c.clase);
        if (std::string(c.tipo) == "25") {
            {
                std::ofstream out(carpetaPaquetes / "X25051234.E01", std::ios::binary);
                for (const auto& l : c.lineas) out << l << "\r\n";
            }
            ImportarFichero("X25051234.E01");
        } else {
            const std::string tipo = c.tipo;
            Paquete(tipo, c.lineas.front().substr(0, 2), c.lineas, tipo == "06" ? "22" : "23");
        }
        EXPECT_EQ(ui->RespuestasPendientes(), 2u) << "no error window";
        EXPECT_TRUE(Contiene(Incorrectas(), c.refusal))
            << (Incorrectas().empty() ? std::string("no refusal") : Incorrectas().front());
        EXPECT_FALSE(Contiene(Incorrectas(), "Error inesperado"));
        EXPECT_GE(vexa::ErroresPaquete, 1);
        EXPECT_EQ(Guardado(), antes) << "nothing stored";
    }
}

// Each package type stores a text field as the editors store what it means: the blanks the fixed width
// pads it with are no data, and an all-blank field is stored as that column's editor stores an empty
// box (an empty text; nothing at all for a delivery's quality texts, which the reception editor only
// writes when typed). A column the file does not carry (a delivery's origin, a party's telephone) is
// stored as its editor stores the box left empty.
TEST_F(CamposQueNoSeLeen, CadaTextoSeGuardaSinSuRellenoYElVacioComoEnSuEditor) {
    const std::string blancos(250, ' ');
    std::string fc = LineaFC("00001", "000001", 1, 10000);
    fc = Poner(fc, 387, A("SE0000BC", 9));
    fc = Poner(fc, 396, blancos.substr(0, 9));   // container
    fc = Poner(fc, 549, blancos.substr(0, 10));  // colour
    fc = Poner(fc, 589, blancos.substr(0, 30));  // cage
    std::string sc = LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666Q"));
    // A foreign party's postal code is his country's: four characters and the padding.
    sc = Poner(Poner(Poner(sc, 118, blancos.substr(0, 75)), 193, "0100 "), 307, "S");
    std::string cp = Poner(LineaCP(), 33, blancos.substr(0, 80));
    struct Caso {
        const char* tipo;
        std::vector<std::string> lineas;
        std::string consulta;  // the stored texts, quoted, a NULL as NULL
        std::string guardado;
    };
    const std::vector<Caso> casos{
        {"20",
         {fc, LineaFP("00001", 1, " 44444444A", 10000)},
         "SELECT quote(Matricula_Vehiculo_Traccion)||'|'||quote(Matricula_Contenedor)||'|'||"
         "quote(Identificador_Jaula)||'|'||quote(Observaciones_Transporte)||'|'||quote(Grado)||'|'||"
         "quote(Color)||'|'||quote(Procedencia) FROM Entregas WHERE Numero_Entrega = '000001'",
         "'SE0000BC'|''|''|'sin novedad'|'G1'|NULL|''"},
        {"06",
         {sc},
         "SELECT quote(Codigo_Postal)||'|'||quote(Direccion)||'|'||quote(Telefono)||'|'||quote(Fax)||'|'||"
         "quote(Correo_Electronico)||'|'||quote(Codigo_Interno) FROM Terceros WHERE Cif_Nif = '66666666Q'",
         "'0100'|''|''|''|''|''"},
        // A contract's number fills its field (its window takes no shorter one): stored as sent.
        {"26",
         {LineaCT("12345678Z", "01000009", 0)},
         "SELECT quote(Contrato) FROM ContratosTerceros WHERE substr(Contrato, 1, 8) = '01000009'",
         "'01000009'"},
        {"03",
         {Poner(LineaBC(), 21, " ")},
         "SELECT quote(Turno_Desmotacion) FROM Balas WHERE Numero_Bala = '00001'",
         "''"},
        // A new lot's modification date, which the file does not carry: its creation date.
        {"14", {LineaLC(), LineaLB()}, "SELECT quote(Fecha_Mod_Lote = Fecha_Creacion) FROM Lotes", "1"},
        // A movement's concept without its padding (an all-blank one is refused, as its window refuses
        // an empty box).
        {"21",
         {LineaCA(), Poner(Poner(LineaCA(), 3, "00002"), 17, A("COMPRA", 75))},
         "SELECT group_concat(quote(Concepto), '|') FROM (SELECT Concepto FROM Contabilidad_Algodon ORDER "
         "BY Id)",
         "'ENTRADA DE ALGODON'|'COMPRA'"},
        {"22",
         {cp, LineaCB()},
         "SELECT quote(Numero_Albaran)||'|'||quote(Concepto) FROM Productos_Desmotacion",
         "'ALB-1'|''"},
        {"25",
         {Linea25(4000, "0100003", 1000)},
         "SELECT quote(NumeroContrato2) FROM Cultivadores_Entrega WHERE KilosContrato2 = 1000",
         "'0100003'"},
    };
    Contrato("44444444A", "0100003");
    // The lot's grade and its signer, of the gin's staff.
    Insertar("Grado_Lotes", {{"Grado", "SM"}});
    vexa::ConexionBD->Execute("UPDATE Terceros SET Es_Personal_Desmotadora = -1 WHERE Cif_Nif = '12345678Z'");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        const std::string tipo = c.tipo;
        if (tipo == "25") {
            {
                std::ofstream out(carpetaPaquetes / "X25051234.E01", std::ios::binary);
                for (const auto& l : c.lineas) out << l << "\r\n";
            }
            ImportarFichero("X25051234.E01");
        } else {
            Paquete(tipo, c.lineas.front().substr(0, 2), c.lineas, tipo == "06" ? "22" : "23");
        }
        EXPECT_EQ(vexa::ErroresPaquete, 0) << (Incorrectas().empty() ? "" : Incorrectas().front());
        EXPECT_EQ(vb::Texto(Valor(c.consulta)), c.guardado);
    }
}

// NUL bytes a copy leaves stuck to the last record, with no line end, make that line longer than its
// record: in every package type the first line of the refusal names that line, its record and why.
TEST_F(CamposQueNoSeLeen, BytesNulosPegadosAlUltimoRegistroSeNombranEnSuLinea) {
    const std::string nulos(40, '\0');
    struct Caso {
        const char* tipo;
        std::vector<std::string> lineas;  // the last one gets the NUL bytes
        std::string lugar;                // where the first refusal line begins
    };
    const std::vector<Caso> casos{
        {"03", {LineaBC()}, "   Línea 2 del fichero, registro BC 00001: mide 69 caracteres en lugar de 29"},
        {"14", {LineaLC(), LineaLB()}, "      Línea 3 del fichero, registro LB 001 del LC 00001: mide 56 "},
        {"20",
         {LineaFC("00001", "000001", 1, 10000), LineaFP("00001", 1, " 44444444A", 10000)},
         "      Línea 3 del fichero, registro FP 001 del FC 00001: mide 317 caracteres en lugar de 277"},
        {"21", {LineaCA()}, "   Línea 2 del fichero, registro CA 00001: mide 143 caracteres en lugar de 103"},
        {"22", {LineaCP(), LineaCB()}, "      Línea 3 del fichero, registro CB 0001 del CP 00001: mide 73 "},
        {"22", {LineaCP()}, "   Línea 2 del fichero, registro CP 00001: mide 193 caracteres en lugar de 153"},
        {"06",
         {LineaSC(1, Bloque("MORA", "SOL", "LUIS", " 66666666Q"))},
         "   Línea 2 del fichero, registro SC 00001: mide 368 caracteres en lugar de 328"},
        {"26",
         {LineaCT("12345678Z", "01000009", 1), LineaAC(1)},
         "      Línea 3 del fichero, registro AC 0001 del CT 00001: mide 72 caracteres en lugar de 32"},
        {"26",
         {LineaCT("12345678Z", "01000009", 0)},
         "   Línea 2 del fichero, registro CT 00001: mide 85 caracteres en lugar de 45"},
    };
    const std::string antes = Guardado();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.lineas.back().substr(0, 2));
        std::vector<std::string> lineas(c.lineas.begin(), c.lineas.end() - 1);
        const std::string tipo = c.tipo;
        Paquete(tipo, c.lineas.front().substr(0, 2), lineas, tipo == "06" ? "22" : "23",
                vb::ACp1252(c.lineas.back()) + nulos);
        ASSERT_FALSE(Incorrectas().empty());
        EXPECT_EQ(Incorrectas().front().rfind(c.lugar, 0), 0u) << Incorrectas().front();
        EXPECT_EQ(ui->RespuestasPendientes(), 2u) << "no error window";
        EXPECT_EQ(Guardado(), antes) << "nothing stored";
    }
}

}  // namespace
}  // namespace pruebas
