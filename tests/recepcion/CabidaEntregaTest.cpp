// A delivery the books can take: every path that stores a delivery (the reception editor adding one,
// the editor modifying a stored one an older build let in, the deliveries package, another workstation
// on the same file) asks the deliveries record class the one rule and gives the same outcome in the
// same words, for each case that keeps a delivery out of every entry register sheet, and for a quality
// document number another delivery bears.
#include <algorithm>
#include <fstream>
#include <functional>

#include "PruebaRecepcion.h"
#include "comun/BaseDatosPrueba.h"
#include "datos/Entregas.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basImportacion.h"
#include "intercambio/basRegistrosPaquete.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;

class CabidaEntrega : public PruebaRecepcion {
protected:
    std::unique_ptr<ado::Connection> OtroPuesto() {
        auto c = std::make_unique<ado::Connection>();
        c->Open(ConexionBD->Fichero());
        return c;
    }
    static void Entrega(ado::Connection& c, const std::string& numero, const std::string& dia) {
        static double id = 36000000001;
        c.Execute(
            "INSERT INTO Entregas (Id, Codigo_Centro_Recepcion, Numero_Entrega, Fecha_Recepcion, Peso_Neto) "
            "VALUES (?, '00', ?, ?, 10000)",
            {vb::Variant(id++), vb::Variant(numero), vb::Variant(dia)});
    }
    static void Cierre(ado::Connection& c, const std::string& dia) {
        c.Execute(
            "INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre, Numero_Paquete_SSCC) VALUES (22000000001, ?, 0)",
            {vb::Variant(dia)});
    }
    static void HojaLibro(ado::Connection& c, const std::string& dia) {
        c.Execute(
            "INSERT INTO Libro_Contabilidad_Algodon (Id, Fecha, Numero_Hoja) VALUES (21000000001, ?, '0004')",
            {vb::Variant(dia)});
    }
    void Limpiar() {
        for (const char* t :
             {"Cultivadores_Entrega", "Entregas", "Cierre_del_Dia", "Libro_Contabilidad_Algodon", "Paquetes"})
            Sql(std::string("DELETE FROM ") + t);
    }
    long Guardadas(const std::string& numero) {
        return vb::CLng(
            vb::Variant(Valor("SELECT count(*) FROM Entregas WHERE Numero_Entrega = '" + numero + "'")));
    }

    // The deliveries package: one delivery of one grower, as the authority sends it.
    std::vector<std::string> PorPaquete(const std::string& numero, const std::string& dia,
                                        const std::string& calidad = "00000000001") {
        return ImportarPaquete(carpeta.Ruta(), PaqueteEntrega(carpeta.Ruta(), numero, dia, calidad));
    }

    comun::CarpetaTemporal carpeta{"paquetes"};
};

// Rows: the paths that store a delivery. Columns: the cases, each with what the books hold before
// the delivery comes, its number and day, and the words every path gives (none: it is stored).
TEST_F(CabidaEntrega, CadaCaminoGuardaOLaRechazaConLasMismasPalabras) {
    using Libros = std::function<void(ado::Connection&)>;
    struct Caso {
        std::string nombre, numero, dia;
        Libros libros;
        std::string motivo;
        bool tambienGuardada = false;  // an older build may have stored one: modifying it is refused too
    };
    const Libros nada = [](ado::Connection&) {};
    const std::vector<Caso> casos{
        {"cabe", "000002", "14/10/2026", [](ado::Connection& c) { Entrega(c, "000001", "2026-10-13"); }, ""},
        {"hueco", "000003", "14/10/2026", [](ado::Connection& c) { Entrega(c, "000001", "2026-10-13"); },
         "La entrega 01000003 del 14/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de "
         "Entradas: falta antes la entrega 01000002, y las hojas recogen los números de cada centro seguidos "
         "desde el 1."},
        {"primera que no es la 1", "000005", "14/10/2026", nada,
         "La entrega 01000005 del 14/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de "
         "Entradas: faltan antes las entregas de la 01000001 a la 01000004, y las hojas recogen los números "
         "de cada centro seguidos desde el 1."},
        // Past 9 999 the number is worded whole: both ends of the run in that one form.
        {"primera tecleada como la 10001", "010001", "14/10/2026", nada,
         "La entrega 010010001 del 14/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de "
         "Entradas: faltan antes las entregas de la 010000001 a la 010010000, y las hojas recogen los "
         "números de cada centro seguidos desde el 1."},
        {"número 0", "000000", "14/10/2026", nada,
         "La entrega 01000000 del 14/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de "
         "Entradas: su número es el 0, y los números de cada centro empiezan en el 1.",
         true},
        {"tras una de un día posterior", "000002", "12/10/2026",
         [](ado::Connection& c) { Entrega(c, "000001", "2026-10-13"); },
         "La entrega 01000002 del 12/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de "
         "Entradas: su número va tras el de la entrega 01000001, que es de un día posterior (13/10/2026), y "
         "los números de cada centro siguen el orden de los días."},
        {"posterior a hoy", "000001", "16/10/2026", nada,
         "La entrega 01000001 del 16/10/2026 es de un día posterior a hoy, 15/10/2026: no puede darse de "
         "alta antes de recibirse.",
         true},
        {"fuera de campaña", "000001", "31/08/2026", nada,
         "La entrega 01000001 del 31/08/2026 no es de la campaña 2026, cuya recepción va del 01/09/2026 al "
         "28/02/2027.",
         true},
        {"día cerrado", "000001", "14/10/2026", [](ado::Connection& c) { Cierre(c, "2026-10-14"); },
         "No se pueden dar de alta más entregas para el dia 14/10/2026. El día ya está cerrado."},
        {"día en el libro de algodón", "000001", "14/10/2026",
         [](ado::Connection& c) { HojaLibro(c, "2026-10-14"); },
         "La última hoja del Libro de Contabilidad de Existencias de Algodón Sin Desmotar, la 0004, es de "
         "fecha 14/10/2026: una entrega de esa fecha o anterior ya no puede recogerse en ninguna hoja del "
         "Libro de Registro de Entradas."},
    };
    auto otro = OtroPuesto();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const bool cabe = c.motivo.empty();

        // Another workstation asks the record class over its own connection.
        Limpiar();
        c.libros(*otro);
        vexadat::Entregas suyas;
        suyas.Conexion(*otro);
        const vexadat::CabidaEntrega cabida =
            suyas.LeerCabida("00", c.numero, *ventanas::FechaTecleada(c.dia));
        EXPECT_EQ(cabida.Cabe(), cabe);
        EXPECT_EQ(cabida.Motivo(), c.motivo);

        // The reception editor.
        Limpiar();
        c.libros(*ConexionBD);
        // A way whose next act is the program's move of the later loads asks in its box: no moves none.
        const bool mueve =
            !cabe &&
            oEntregas->LeerCabida("00", c.numero, *ventanas::FechaTecleada(c.dia)).Camino().actos.size() >
                0 &&
            oEntregas->LeerCabida("00", c.numero, *ventanas::FechaTecleada(c.dia))
                    .Camino()
                    .actos.front()
                    .tipo == vexadat::ActoSalida::Tipo::MoverEntregas;
        if (mueve) ui->ResponderMsgBox(ventanas::vbNo);
        const std::vector<std::string> editor = GuardarNueva(c.numero, c.dia, cabe);
        EXPECT_EQ(Guardadas(c.numero), cabe ? 1 : 0);
        if (cabe) {
            EXPECT_TRUE(editor.empty());
        } else {
            ASSERT_EQ(editor.size(), 1u);
            EXPECT_EQ(editor[0].substr(0, c.motivo.size()), c.motivo);
        }

        // The reception editor, modifying a stored delivery that bears them.
        if (c.tambienGuardada) {
            Limpiar();
            ASSERT_EQ(GuardarNueva("000001", "14/10/2026", true), std::vector<std::string>{});
            Sql("UPDATE Entregas SET Numero_Entrega = ?, Fecha_Recepcion = ?",
                {vb::Variant(c.numero), vb::Variant(*ventanas::FechaTecleada(c.dia))});
            auto& w = Abrir(ModoRecepcionModificar, vb::Val(Valor("SELECT Id FROM Entregas")));
            Mensajes();
            w.AccionGuardar();
            pruebas::Procesar();
            const std::vector<std::string> modificada = Mensajes();
            ASSERT_EQ(modificada.size(), 1u);
            EXPECT_EQ(modificada[0].substr(0, c.motivo.size()), c.motivo);
            EXPECT_TRUE(w.isVisible());
        }

        // The deliveries package.
        Limpiar();
        c.libros(*ConexionBD);
        const std::vector<std::string> paquete = PorPaquete(c.numero, c.dia);
        EXPECT_EQ(Guardadas(c.numero), cabe ? 1 : 0);
        const std::string linea =
            "   Línea 2 del fichero, registro FC 00001: " + c.motivo + " No se almacenará.";
        if (cabe)
            EXPECT_EQ(paquete, std::vector<std::string>{});
        else
            EXPECT_NE(std::find(paquete.begin(), paquete.end(), linea), paquete.end())
                << (paquete.empty() ? "" : paquete.front());
    }
}

// Asked of a stored delivery (the day close's advice), the rule measures it against the deliveries
// around it, never against itself. Rows: three deliveries an older build stored, the middle one of an
// earlier day than the first; each names the neighbour that breaks its run (none for the last).
TEST_F(CabidaEntrega, UnaEntregaGuardadaSeMideConLasDeAlLado) {
    Limpiar();
    Entrega(*ConexionBD, "000001", "2026-10-13");
    Entrega(*ConexionBD, "000002", "2026-10-12");
    Entrega(*ConexionBD, "000003", "2026-10-14");
    struct Caso {
        const char *numero, *dia, *vecina;
        bool antes;
    };
    for (const Caso& c :
         {Caso{"000001", "13/10/2026", "01000002", false}, Caso{"000002", "12/10/2026", "01000001", true},
          Caso{"000003", "14/10/2026", "", false}}) {
        SCOPED_TRACE(c.numero);
        const vexadat::CabidaEntrega cabida =
            oEntregas->LeerCabida("00", c.numero, *ventanas::FechaTecleada(c.dia));
        EXPECT_EQ(cabida.Vecina, c.vecina);
        EXPECT_EQ(cabida.VecinaAntes, c.antes);
        EXPECT_FALSE(cabida.ConHueco());
        EXPECT_EQ(cabida.Cabe(), std::string(c.vecina).empty());
    }
}

// A quality document (Anexo 2) number names one delivery. Rows: the paths that store one, each giving
// delivery 00/000003 the number 00/000001 bears, refused in the record class's words naming it; then the
// act the way out names (another number) stores it. A repeat an older program left between 00/000001
// and 00/000002 stops no save that does not give that number again.
TEST_F(CabidaEntrega, UnDocumentoDeCalidadEsDeUnaSolaEntrega) {
    const std::string negativa =
        "El Nº Documento Calidad (Anexo 2) 000007 ya es el de la entrega 01000001, y cada documento de "
        "calidad es de una sola entrega.";
    const auto id = [&](const std::string& numero) {
        return vb::CDbl(
            vb::Variant(Valor("SELECT Id FROM Entregas WHERE Numero_Entrega = '" + numero + "'")));
    };
    // The editor adds 00/000003 (or modifies it) typing `calidad` in the quality box: "" when stored,
    // else what it said, the window left open with what was typed.
    const auto conElEditor = [&](const std::string& modo, const std::string& calidad, bool guardada) {
        auto& w = Abrir(modo, modo == ModoRecepcionAnadir ? 0.0 : id("000003"));
        if (modo == ModoRecepcionAnadir) Teclear();
        T(w.txtDocumentoCalidad, calidad);
        Mensajes();
        Guardar(guardada ? std::initializer_list<int>{ventanas::vbNo} : std::initializer_list<int>{});
        std::vector<std::string> m = Mensajes();
        EXPECT_EQ(w.isVisible(), !guardada);
        if (guardada) {
            EXPECT_EQ(m, std::vector<std::string>{"¿Desea imprimir el Documento ahora?"});
            return std::string();
        }
        EXPECT_EQ(Foco(), "txtDocumentoCalidad");
        EXPECT_EQ(T(w.txtDocumentoCalidad), calidad);
        return m.size() == 1 ? m[0] : testing::PrintToString(m);
    };
    const std::string revise = " La entrega no se ha guardado; revise su Nº Documento Calidad (Anexo 2).";
    struct Camino {
        std::string nombre;
        std::function<std::string(const std::string&, bool)> guardar;
        std::string repetido, libre;  // the numbers as the path takes them
        std::string esperada;         // the refusal as the path says it
    };
    const std::vector<Camino> caminos = {
        {"editor, alta",
         [&](const std::string& n, bool guardada) { return conElEditor(ModoRecepcionAnadir, n, guardada); },
         "7", "3", negativa + revise},
        {"editor, modificación",
         [&](const std::string& n, bool guardada) {
             return conElEditor(ModoRecepcionModificar, n, guardada);
         },
         "7", "3", negativa + revise},
        {"paquete",
         [&](const std::string& n, bool) {
             std::string linea;
             for (const std::string& l : PorPaquete("000003", "15/10/2026", n))
                 if (l.rfind("   Línea", 0) == 0 && linea.empty()) linea = l;
             return linea;
         },
         "01000000007", "01000000003",
         "   Línea 2 del fichero, registro FC 00001: " + negativa + " No se almacenará."},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        Limpiar();
        for (const char* n : {"000001", "000002"})
            ASSERT_EQ(GuardarNueva(n, "15/10/2026", true), std::vector<std::string>{});
        Sql("UPDATE Entregas SET Numero_Documento_Calidad = 7");  // as an older program stored them
        if (c.nombre == "editor, modificación") {
            ASSERT_EQ(conElEditor(ModoRecepcionAnadir, "9", true), "");
        }
        const long antes = Contar("SELECT Id FROM Entregas");

        EXPECT_EQ(c.guardar(c.repetido, false), c.esperada);
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), antes);
        EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Numero_Documento_Calidad = 7"), 2);
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);

        EXPECT_EQ(c.guardar(c.libre, true), "");
        EXPECT_EQ(Valor("SELECT Numero_Documento_Calidad FROM Entregas WHERE Numero_Entrega = '000003'"),
                  "3");
    }
    // A change of 00/000002 that keeps the number it shares with 00/000001 is stored.
    auto& w = Abrir(ModoRecepcionModificar, id("000002"));
    EXPECT_EQ(T(w.txtDocumentoCalidad), "000007");
    T(w.txtObservacionesTransporte, "CAMBIO");
    Guardar({ventanas::vbNo});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Valor("SELECT Observaciones_Transporte FROM Entregas WHERE Numero_Entrega = '000002'"),
              "CAMBIO");
}

// A package bringing the quality document (Anexo 2) number a delivery typed on an earlier day bears: the
// list lets only today's be corrected, so the line names the way that frees the number (that delivery
// deleted and typed again with its own document's number, the file imported again); followed through the
// list and the editor, the package stores its delivery.
TEST_F(CabidaEntrega, ElAnexoDeUnaEntregaDeOtroDiaSeLiberaSiguiendoLaLinea) {
    const auto hoy = [&](int d) { reloj->Fijar(vb::Fecha(vb::DateSerial(2026, 10, d).serial + 0.5)); };
    hoy(15);
    ASSERT_EQ(GuardarNueva("000001", "15/10/2026", true, "3"), std::vector<std::string>{});
    ASSERT_EQ(GuardarNueva("000002", "15/10/2026", true, "2"), std::vector<std::string>{});
    hoy(16);
    const std::vector<std::string> dicho = PorPaquete("000003", "15/10/2026", "01000000003");
    const std::string camino =
        "   Si el número es el de esta entrega, la entrega 01000001, que lo lleva, no puede corregirse en "
        "Recepción por no ser de hoy: borre en Recepción de Algodón la entrega 01000001 y retire su "
        "documento "
        "de control, dé de alta la entrega del 15/10/2026 con el número 01000001 y el Nº de Documento "
        "Calidad "
        "(Anexo 2) de su propio documento y importe de nuevo el fichero; si no, pida a la Orvania que "
        "corrija "
        "el de esta y le envíe un paquete con ella.";
    EXPECT_NE(std::find(dicho.begin(), dicho.end(), camino), dicho.end()) << testing::PrintToString(dicho);
    EXPECT_EQ(Guardadas("000003"), 0);

    // The list's question, whether it is to be typed again (its quality document was not its own:
    // nothing is kept), then the one of a delivery not typed today before 000002.
    // Deleted for good before 000002, the program offers to move that one back: no, its number is
    // typed again.
    BorrarDeLaLista("0100000001", {ventanas::vbYes, ventanas::vbNo, ventanas::vbYes, ventanas::vbNo});
    EXPECT_EQ(Contar("SELECT Id FROM Entregas_Borradas"), 0);
    EXPECT_EQ(Guardadas("000001"), 0);
    EXPECT_EQ(GuardarNueva("000001", "15/10/2026", true, "1"), std::vector<std::string>{});
    EXPECT_EQ(PorPaquete("000003", "15/10/2026", "01000000003"), std::vector<std::string>{});
    EXPECT_EQ(
        Valor("SELECT group_concat(Numero_Entrega || ':' || Numero_Documento_Calidad, ' ') FROM (SELECT * "
              "FROM Entregas ORDER BY Numero_Entrega)"),
        "000001:1 000002:2 000003:3");
}

}  // namespace

namespace {

// The deliveries the authority's package brought bear it; those typed at the gin do not, and one an
// older build stored says nothing. Deleting one it brought, also today's last, asks first, naming the
// authority that issued it and the control document to withdraw.
TEST_F(CabidaEntrega, LaBajaDeUnaEntregaDelPaqueteDeLaOrvaniaLoDiceAntes) {
    ASSERT_EQ(GuardarNueva("000001", "15/10/2026", true), std::vector<std::string>{});
    ASSERT_EQ(PorPaquete("000002", "15/10/2026", "01000000002"), std::vector<std::string>{});
    EXPECT_EQ(Valor("SELECT group_concat(Numero_Entrega || ':' || ifnull(Importada_Orvania, 'nada'), ' ') "
                    "FROM (SELECT * FROM Entregas ORDER BY Numero_Entrega)"),
              "000001:0 000002:-1");
    const std::string pregunta =
        "Si borra la entrega 01000002 del 15/10/2026, retire su documento de control, el Nº 01000002, que "
        "deja de valer.\rLa entrega 01000002 la emitió la Orvania: llegó en su paquete de entregas. Borrarla "
        "aquí no la anula en la Orvania; si la entrega no vale, pídale que la anule.\r¿Desea borrarla?";

    // Asked, and No keeps it.
    std::vector<std::string> dicho =
        BorrarDeLaLista("0100000002", {ventanas::vbYes, ventanas::vbNo, ventanas::vbNo});
    ASSERT_EQ(dicho.size(), 3u);
    EXPECT_EQ(dicho[2], pregunta);
    EXPECT_EQ(Guardadas("000002"), 1);

    // Yes deletes it, naming its control document.
    dicho = BorrarDeLaLista("0100000002", {ventanas::vbYes, ventanas::vbNo, ventanas::vbYes});
    ASSERT_EQ(dicho.size(), 4u);
    EXPECT_EQ(dicho[2], pregunta);
    EXPECT_EQ(dicho[3],
              "1 Documento(s) borrado(s).\rRetire su documento de control, el Nº 01000002, que "
              "deja de valer.");
    EXPECT_EQ(Guardadas("000002"), 0);

    // Today's last typed here, and one whose origin an older build did not keep, go on the list's
    // question alone, and the control document is named all the same.
    for (const char* origen : {"0", "NULL"}) {
        SCOPED_TRACE(origen);
        Sql(std::string("UPDATE Entregas SET Importada_Orvania = ") + origen);
        dicho = BorrarDeLaLista("0100000001", {ventanas::vbYes, ventanas::vbNo});
        ASSERT_EQ(dicho.size(), 3u);
        EXPECT_EQ(dicho[2],
                  "1 Documento(s) borrado(s).\rRetire su documento de control, el Nº 01000001, "
                  "que deja de valer.");
        EXPECT_EQ(Guardadas("000001"), 0);
        if (std::string(origen) == "0")
            ASSERT_EQ(GuardarNueva("000001", "15/10/2026", true), std::vector<std::string>{});
    }
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

}  // namespace
