// A stored text the authority's files cannot carry (an older build or a hand stored it) on a record
// whose window refuses every change: a delivery of an earlier day, a products or raw-cotton entry on a
// book sheet, a bale on a bale-book sheet and one in a lot; and a party's. The file is refused naming
// the way, the way is carried out through the record's own window, and the file is then made with the
// corrected text, every figure, sheet and close as they were, and the user's log saying what the text
// held.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "PruebaRecepcion.h"
#include "comun/BaseDatosPrueba.h"
#include "comun/DesmotadoraAlDia.h"
#include "comun/Libros.h"
#include "datos/Lotes.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basPaquetes.h"
#include "produccion/basLotes.h"
#include "produccion/frmBalas.h"
#include "produccion/frmGestionLotes.h"
#include "produccion/frmLotes.h"
#include "productos/frmContabilidadProductos.h"
#include "recepcion/basRecepcion.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "registro/frmContabilidadAlgodon.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/frmCorregirTextos.h"
#include "terceros/frmContratos.h"
#include "terceros/frmTerceros.h"
#include "vb/Formato.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;

vb::Fecha Dia(int d) {
    return vb::DateSerial(2026, 10, d);
}

class TextoQueElFicheroNoLleva : public PruebaRecepcion {
public:
    void SetUp() override {
        PruebaRecepcion::SetUp();
        Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (77, "
            "'01', 'SUR')");
        Contrato("11111111H", "01000002", 10000000);
        carpeta = base.Carpeta() / "paquetes";
        std::filesystem::create_directories(carpeta);
        gin = std::make_unique<pruebas::DesmotadoraAlDia>(
            *reloj, pruebas::PartesDeEntrega{personal, transportista, cultivador, "01000002"},
            [this](int respuesta) { ui->ResponderMsgBox(respuesta); });
        gin->Preparar(carpeta.string(), true);
        // A week ginned, every day closed and sent; the next Monday's load typed.
        gin->Llevar(Dia(5), Dia(9));
        gin->Entrega("00", 11, Dia(12), 990001);
    }
    void Hoy(int d) { reloj->Fijar(vb::Fecha(Dia(d).serial + 0.4)); }

    // Every column of a row but the corrected one and the stamps of its change, as text.
    std::string Fila(const std::string& tabla, double id, const std::string& salvo) {
        ado::Recordset rs;
        rs.Open("SELECT * FROM " + tabla + " WHERE Id = ?", *ConexionBD, ado::adOpenStatic,
                ado::adLockReadOnly, {vb::Variant(id)});
        std::string t;
        for (long i = 0; i < rs.FieldCount(); ++i) {
            const std::string nombre = rs.Fields(i).Name();
            if (nombre != salvo && nombre != "Usuario" && nombre != "Fecha_Modificacion")
                t += nombre + "=" + vb::Texto(rs.Fields(i).Value()) + ";";
        }
        return t;
    }
    // What the books hold: every load, sheet and close, each row of the record's table but its text.
    std::string Libros(const std::string& tabla, const std::string& columna) {
        std::string t;
        for (const auto& [clave, e] : pruebas::DesmotadoraAlDia::Entregas())
            t += clave + " " + std::to_string(e.anexo) + "\n";
        for (const auto& [clave, h] : pruebas::DesmotadoraAlDia::HojasDeProduccion())
            t += clave.second + " " + h + "\n";
        for (const auto& [dia, paquete] : pruebas::DesmotadoraAlDia::Cierres())
            t += vb::FechaISO(dia) + " " + std::to_string(paquete) + "\n";
        for (const std::string& id : Columna("SELECT Id FROM " + tabla + " ORDER BY Id"))
            t += Fila(tabla, vb::Val(id), columna) + "\n";
        return t;
    }
    // The lines of every file made, of the record `codigo`.
    std::vector<std::string> Lineas(const std::string& codigo) {
        std::vector<std::string> r;
        std::vector<std::filesystem::path> ficheros;
        for (const auto& donde : {carpeta, CarpetaFicheroDiario()})
            for (const auto& f : std::filesystem::recursive_directory_iterator(donde))
                if (f.is_regular_file()) ficheros.push_back(f.path());
        for (const auto& f : ficheros) {
            std::ifstream in(f, std::ios::binary);
            for (std::string l; std::getline(in, l);) {
                if (!l.empty() && l.back() == '\r') l.pop_back();
                if (l.rfind(codigo, 0) == 0) r.push_back(vb::DesdeCp1252(l));
            }
        }
        return r;
    }
    // The row of `id` made the current one of a list's grid.
    static void Elegir(ventanas::Rejilla& g, double id) {
        for (int f = 0; f < g.Filas(); ++f)
            if (vb::CDbl(g.Valor(f, "Id")) == id) g.FilaActual(f);
    }
    // The correction asked from a list's "Modificar" on its row `id`, the window answered by Corregir.
    template <class Ventana>
    void CorregirEnLista(double id, const std::string& columna, const std::string& propuesto,
                         const std::string& texto) {
        Ventana lista;
        lista.Load();
        Elegir(*lista.Lista().Rejilla(), id);
        Corregir(columna, propuesto, texto);
        lista.Lista().Pulsar("Modificar");
    }
    // The correction window's script: the proposal it shows for `columna`, replaced by `texto`, then
    // "Aceptar".
    void Corregir(const std::string& columna, const std::string& propuesto, const std::string& texto) {
        ui->AlMostrar(NombreVentanaCorregirTextos, [=](QDialog& d) {
            auto& w = static_cast<frmCorregirTextos&>(d);
            // The heading names the record as Spanish joins "de" and "el": "nada más del lote …".
            const std::string cabecera = ventanas::Texto(w.lblRegistro->text());
            EXPECT_EQ(cabecera.find(" de el "), std::string::npos) << cabecera;
            EXPECT_NE(cabecera.find("; nada más de"), std::string::npos) << cabecera;
            QLineEdit* caja = w.Caja(columna);
            ASSERT_NE(caja, nullptr) << columna;
            EXPECT_EQ(ventanas::Texto(caja), propuesto);
            ventanas::PonerTexto(caja, texto);
            w.cmdAceptar->click();
            EXPECT_TRUE(w.Guardado());
        });
    }

    std::filesystem::path carpeta;
    std::unique_ptr<pruebas::DesmotadoraAlDia> gin;
    comun::CarpetaTemporal datos{"vexa-log"};
    comun::VariableEntorno xdgDatos{"XDG_DATA_HOME", datos.Ruta().string()};
};

// One kind of record: its table and text, how the bad text is stored, the file that carries it (the
// day's daily file, or a package), the way the refusal names and its acts through the windows, and
// where the corrected text lies in its record.
struct Caso {
    const char* nombre;
    const char* tabla;
    const char* columna;
    std::string malo, propuesto, corregido;
    std::function<double(TextoQueElFicheroNoLleva&)> fila;
    const char* paquete;  // empty: the daily file of Monday's close
    const char* registro;
    std::function<std::string(TextoQueElFicheroNoLleva&)> negativa;
    std::function<void(TextoQueElFicheroNoLleva&, double id)> camino;
    int posicion, ancho;
};

class TextoQueElFicheroNoLlevaPorClase : public TextoQueElFicheroNoLleva,
                                         public ::testing::WithParamInterface<int> {
public:
    static const std::vector<Caso>& Casos();
    double Id(const std::string& sql) { return vb::Val(Valor(sql)); }
    std::string Cif(double id) { return Valor("SELECT Cif_Nif FROM Terceros WHERE Id = " + IdSql(id)); }
    // Lot 001 of stand 1, of Friday, holding bale `bala`, as the lot editor stores it; its Id.
    double Lote(double bala) {
        auto& l = *oLotes;
        l.LimpiarCampos();
        l.NumeroLote("001");
        l.TrenDesmotado("1");
        l.TipoBala("0");
        l.FechaCreacion(Dia(9));
        l.FechaModLote(Dia(9));
        l.IdTerceroDesmotadora(personal);
        l.SistemaDesmotado("0");
        l.Grado("A");
        l.Peso(0);
        l.NumeroBalas(0);
        l.NumeroPaquete(0);
        l.NumeroPaqueteSSCC(0);
        l.Añadir(true);
        AnadirBalasALote(l.Id(), {bala}, false);
        return l.Id();
    }
    // Contract 01000002, named by every grower's line of the gin, stored by an older build as `numero`
    // on the contract and on every line alike; its Id.
    double ContratoEnLasEntregas(const std::string& numero) {
        lineas = Valor("SELECT count(*) FROM Cultivadores_Entrega WHERE NumeroContrato1 = '01000002'");
        EXPECT_NE(lineas, "0");
        Sql("UPDATE Cultivadores_Entrega SET NumeroContrato1 = ? WHERE NumeroContrato1 = '01000002'",
            {vb::Variant(numero)});
        return Id("SELECT Id FROM ContratosTerceros WHERE Contrato = '01000002'");
    }
    // The contract's number corrected in the contracts window: every line that named it names the
    // corrected number, and no line the one it held.
    void CorregirContrato(double id, const std::string& propuesto) {
        frmContratos lista;
        lista.Load();
        Elegir(*lista.grdContratos, id);
        Corregir("Contrato", propuesto, "01000002");
        lista.Lista().Pulsar("Modificar");
        EXPECT_EQ(Valor("SELECT count(*) FROM Cultivadores_Entrega WHERE NumeroContrato1 = '01000002'"),
                  lineas);
        EXPECT_EQ(Valor("SELECT count(*) FROM Cultivadores_Entrega WHERE NumeroContrato1 <> '01000002'"),
                  "0");
    }
    std::string lineas;
};

const std::vector<Caso>& TextoQueElFicheroNoLlevaPorClase::Casos() {
    using F = TextoQueElFicheroNoLlevaPorClase;
    static const std::vector<Caso> casos{
        {"una entrega de un día anterior", "Entregas", "Observaciones_Transporte", "LLEGA\r\nMOJADO",
         "LLEGA MOJADO", "LLEGA HUMEDO",
         [](auto& p) {
             return static_cast<F&>(p).Id(
                 "SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = '00' AND Numero_Entrega = "
                 "'000001'");
         },
         "01", "EC",
         [](auto&) {
             return std::string(
                 "el registro EC lleva en su campo observaciones un salto de línea, que el fichero no puede "
                 "escribir. Corrija el dato Observaciones Transporte de la entrega 01000001 con "
                 "\"Modificar\" "
                 "en Recepción de Algodón y vuelva a hacer el paquete de entregas.");
         },
         [](auto& p, double id) {
             p.template CorregirEnLista<frmRecepcionAlgodon>(id, "Observaciones_Transporte", "LLEGA MOJADO",
                                                             "LLEGA HUMEDO");
         },
         619, 250},
        {"un apunte de productos en una hoja del libro", "Productos_Desmotacion", "Concepto",
         "SEMILLA 中 LOTE", "SEMILLA  LOTE", "SEMILLA LOTE",
         [](auto& p) {
             return static_cast<F&>(p).Id(
                 "SELECT Min(Id) FROM Productos_Desmotacion WHERE Id_Libro_Productos IN (SELECT Id FROM "
                 "Libro_Productos_Desmotacion WHERE Fecha < '2026-10-06')");
         },
         "", "KF",
         [](auto& p) {
             const std::string id = static_cast<F&>(p).Valor(
                 "SELECT Min(Id) FROM Productos_Desmotacion WHERE Id_Libro_Productos IN (SELECT Id FROM "
                 "Libro_Productos_Desmotacion WHERE Fecha < '2026-10-06')");
             const std::string hoja = static_cast<F&>(p).Valor(
                 "SELECT Numero_Hoja FROM Libro_Productos_Desmotacion WHERE Id = (SELECT Id_Libro_Productos "
                 "FROM Productos_Desmotacion WHERE Id = " +
                 id + ")");
             return "el registro KF lleva en su campo concepto el carácter «中» (fuera del código de página "
                    "Windows-1252), que el fichero no puede escribir. Corrija el dato Concepto del apunte "
                    "del "
                    "05/10/2026 de la hoja " +
                    hoja +
                    " del libro de productos con \"Modificar\" en Productos Desmotación y vuelva a hacer el "
                    "fichero diario.";
         },
         [](auto& p, double id) {
             p.template CorregirEnLista<frmContabilidadProductos>(id, "Concepto", "SEMILLA  LOTE",
                                                                  "SEMILLA LOTE");
         },
         36, 80},
        {"un apunte de algodón bruto en una hoja del libro", "Contabilidad_Algodon", "Concepto",
         "ENTRADA\x01"
         "DIA",
         "ENTRADADIA", "ENTRADA DIA",
         [](auto& p) {
             return static_cast<F&>(p).Id(
                 "SELECT Min(Id) FROM Contabilidad_Algodon WHERE Id_Libro_Contabilidad IN (SELECT Id FROM "
                 "Libro_Contabilidad_Algodon WHERE Fecha < '2026-10-06')");
         },
         "", "JF",
         [](auto& p) {
             const std::string hoja = static_cast<F&>(p).Valor(
                 "SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Id = (SELECT "
                 "Id_Libro_Contabilidad "
                 "FROM Contabilidad_Algodon WHERE Id = (SELECT Min(Id) FROM Contabilidad_Algodon WHERE "
                 "Id_Libro_Contabilidad IN (SELECT Id FROM Libro_Contabilidad_Algodon WHERE Fecha < "
                 "'2026-10-06')))");
             return "el registro JF lleva en su campo concepto el carácter de control 0x01, que el fichero "
                    "no "
                    "puede escribir. Corrija el dato Concepto del apunte del 05/10/2026 de la hoja " +
                    hoja +
                    " del libro de algodón bruto con \"Modificar\" en Contabilidad Algodón Sin Desmotar y "
                    "vuelva a hacer el fichero diario.";
         },
         [](auto& p, double id) {
             p.template CorregirEnLista<frmContabilidadAlgodon>(id, "Concepto", "ENTRADADIA", "ENTRADA DIA");
         },
         21, 75},
        {"una bala en una hoja del libro de balas", "Balas", "Turno_Desmotacion", "\x1A", "", "M",
         [](auto& p) {
             return static_cast<F&>(p).Id(
                 "SELECT Id FROM Balas WHERE Tren_Desmotado = '1' AND Numero_Bala = '00002'");
         },
         "02", "BC",
         [](auto&) {
             return std::string(
                 "el registro BC lleva en su campo turno el carácter de control 0x1A, que el fichero no "
                 "puede escribir. Corrija el dato Turno Desmotado de la bala 01100002 con \"Modificar\" en "
                 "Balas y vuelva a hacer el paquete de balas.");
         },
         [](auto& p, double id) { p.template CorregirEnLista<frmBalas>(id, "Turno_Desmotacion", "", "M"); },
         21, 1},
        {"una bala en un lote", "Balas", "Turno_Desmotacion", "\t", "", "T",
         [](auto& p) {
             auto& f = static_cast<F&>(p);
             const double bala =
                 f.Id("SELECT Id FROM Balas WHERE Tren_Desmotado = '1' AND Numero_Bala = '00004'");
             f.Lote(bala);
             EXPECT_EQ(f.Valor("SELECT Id_Lote FROM Balas WHERE Id = " + IdSql(bala)),
                       f.Valor("SELECT Id FROM Lotes"));
             return bala;
         },
         "02", "BC",
         [](auto&) {
             return std::string(
                 "el registro BC lleva en su campo turno un tabulador, que el fichero no puede escribir. "
                 "Corrija el dato Turno Desmotado de la bala 01100004 con \"Modificar\" en Balas y vuelva a "
                 "hacer el paquete de balas.");
         },
         [](auto& p, double id) { p.template CorregirEnLista<frmBalas>(id, "Turno_Desmotacion", "", "T"); },
         21, 1},
        {"un cultivador de una entrega de un día anterior", "Cultivadores_Entrega", "Comunidad_Autonoma",
         "0\x1B", "0", "01",
         [](auto& p) {
             return static_cast<F&>(p).Id(
                 "SELECT Id FROM Cultivadores_Entrega WHERE Id_Entrega = (SELECT Id FROM Entregas WHERE "
                 "Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '000001')");
         },
         "01", "EP",
         [](auto&) {
             return std::string(
                 "el registro EP lleva en su campo comunidad el carácter de control 0x1B, que el fichero no "
                 "puede escribir. Corrija el dato C.A. Solicitud del cultivador GARCIA LOPEZ JUAN "
                 "(11111111H) "
                 "de la entrega 01000001 con \"Modificar\" en Recepción de Algodón y vuelva a hacer el "
                 "paquete de entregas.");
         },
         [](auto& p, double id) {
             auto& f = static_cast<F&>(p);
             p.template CorregirEnLista<frmRecepcionAlgodon>(
                 f.Id("SELECT Id_Entrega FROM Cultivadores_Entrega WHERE Id = " + IdSql(id)),
                 "Comunidad_Autonoma", "0", "01");
         },
         132, 2},
        {"el cultivador de una entrega en la hoja del día, en el fichero diario", "Cultivadores_Entrega",
         "Numero_Solicitud_Pago_Unico", "SOL\r\n0001", "SOL 0001", "SOL0001",
         [](auto& p) {
             return static_cast<F&>(p).Id(
                 "SELECT Id FROM Cultivadores_Entrega WHERE Id_Entrega = (SELECT Id FROM Entregas WHERE "
                 "Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '000011')");
         },
         "", "8Q",
         [](auto&) {
             return std::string(
                 "el registro 8Q lleva en su campo solicitud un salto de línea, que el fichero no puede "
                 "escribir. Corrija el dato Nº Solicitud Pago Único del cultivador GARCIA LOPEZ JUAN "
                 "(11111111H) de la entrega 01000011 con \"Modificar\" en Recepción de Algodón y vuelva a "
                 "hacer el fichero diario.");
         },
         [](auto& p, double id) {
             auto& f = static_cast<F&>(p);
             p.template CorregirEnLista<frmRecepcionAlgodon>(
                 f.Id("SELECT Id_Entrega FROM Cultivadores_Entrega WHERE Id = " + IdSql(id)),
                 "Numero_Solicitud_Pago_Unico", "SOL 0001", "SOL0001");
         },
         121, 11},
        {"un lote cuyas balas ya salieron", "Lotes", "Grado", "S\x1AM", "SM", "SM",
         [](auto& p) {
             auto& f = static_cast<F&>(p);
             const double bala =
                 f.Id("SELECT Id FROM Balas WHERE Tren_Desmotado = '1' AND Numero_Bala = '00005'");
             const double lote = f.Lote(bala);
             // Every bale of the lot has left the stock: its window no longer changes it.
             const std::string suya =
                 " WHERE substr(Numero_Bala, 3, 1) = '1' AND substr(Numero_Bala, 4, 7) = '00005'";
             EXPECT_EQ(f.Valor("SELECT count(*) FROM Stock_Balas" + suya), "1");
             f.Sql("UPDATE Stock_Balas SET Salida = True" + suya);
             return lote;
         },
         "04", "LC",
         [](auto&) {
             return std::string(
                 "el registro LC lleva en su campo grado el carácter de control 0x1A, que el fichero no "
                 "puede escribir. Corrija el dato Grado del lote 011001 con \"Modificar\" en Lotes y vuelva "
                 "a hacer el "
                 "paquete de lotes.");
         },
         [](auto& p, double id) { p.template CorregirEnLista<frmLotes>(id, "Grado", "SM", "SM"); }, 21, 7},
        {"el titular de un contrato con entregas", "ContratosTerceros", "CifNif", "11111111H\x01",
         "11111111H", "11111111H",
         [](auto& p) {
             return static_cast<F&>(p).Id("SELECT Id FROM ContratosTerceros WHERE Contrato = '01000002'");
         },
         "13", "CT",
         [](auto&) {
             return std::string(
                 "el registro CT lleva en su campo cifNif el carácter de control 0x01, que el fichero no "
                 "puede escribir. Corrija el dato C.I.F. / N.I.F. del contrato 01000002 con \"Modificar\" "
                 "en Contratos y vuelva a hacer el paquete de contratos.");
         },
         [](auto& p, double id) {
             p.template CorregirEnLista<frmContratos>(id, "CifNif", "11111111H", "11111111H");
         },
         8, 9},
        {"un tercero", "Terceros", "Direccion", "CALLE\x7FMAYOR 1", "", "CALLE MAYOR 1",
         [](auto& p) { return static_cast<F&>(p).transportista; }, "06", "SC",
         [](auto& p) {
             auto& f = static_cast<F&>(p);
             return "el registro SC lleva en su campo direccion el carácter de control 0x7F, que el fichero "
                    "no puede escribir. Corrija el dato Dirección del tercero TRANSPORTES SUR (" +
                    f.Cif(f.transportista) +
                    ") con \"Modificar\" en Terceros y vuelva a hacer el paquete de terceros.";
         },
         [](auto& p, double id) {
             frmTerceros w;
             w.Load();
             F::Elegir(*w.grdTerceros, id);
             w.Lista().Pulsar("Modificar");
             ventanas::PonerTexto(w.txtDireccion, "CALLE MAYOR 1");
             w.cmdAñadir_Click();
         },
         118, 75},
        {"el contrato de un cultivador de una entrega de un día anterior", "Cultivadores_Entrega",
         "NumeroContrato1",
         "0100\x1A"
         "002",
         "0100002", "01000002",
         [](auto& p) {
             return static_cast<F&>(p).Id(
                 "SELECT Id FROM Cultivadores_Entrega WHERE Id_Entrega = (SELECT Id FROM Entregas WHERE "
                 "Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '000001')");
         },
         "01", "EP",
         [](auto&) {
             return std::string(
                 "el registro EP lleva en su campo contrato1 el carácter de control 0x1A, que el fichero no "
                 "puede escribir. Corrija el dato Contrato 1 del cultivador GARCIA LOPEZ JUAN (11111111H) de "
                 "la entrega 01000001 con \"Modificar\" en Recepción de Algodón y vuelva a hacer el "
                 "paquete de entregas.");
         },
         [](auto& p, double id) {
             auto& f = static_cast<F&>(p);
             p.template CorregirEnLista<frmRecepcionAlgodon>(
                 f.Id("SELECT Id_Entrega FROM Cultivadores_Entrega WHERE Id = " + IdSql(id)),
                 "NumeroContrato1", "0100002", "01000002");
         },
         250, 8},
        {"un contrato con entregas cuyo número se guardó con un byte de control", "ContratosTerceros",
         "Contrato",
         "0100\x01"
         "002",
         "0100002", "01000002",
         [](auto& p) {
             return static_cast<F&>(p).ContratoEnLasEntregas(
                 "0100\x01"
                 "002");
         },
         "13", "CT",
         [](auto&) {
             return std::string(
                 "el registro CT lleva en su campo contrato el carácter de control 0x01, que el fichero no "
                 "puede escribir. Corrija el dato Contrato del contrato 0100 002 con \"Modificar\" "
                 "en Contratos y vuelva a hacer el paquete de contratos.");
         },
         [](auto& p, double id) { static_cast<F&>(p).CorregirContrato(id, "0100002"); }, 17, 8},
        {"el contrato de las entregas del día, en el fichero diario", "ContratosTerceros", "Contrato",
         "01000\t02", "01000 02", "01000002",
         [](auto& p) { return static_cast<F&>(p).ContratoEnLasEntregas("01000\t02"); }, "", "8Q",
         [](auto&) {
             return std::string(
                 "el registro 8Q lleva en su campo contrato1 un tabulador, que el fichero no puede "
                 "escribir. Corrija el dato Contrato del contrato 01000 02 con \"Modificar\" en "
                 "Contratos y vuelva a hacer el fichero diario.");
         },
         [](auto& p, double id) { static_cast<F&>(p).CorregirContrato(id, "01000 02"); }, 250, 8},
        {"el firmante de un lote cuyas balas ya salieron", "Terceros", "Cif_Nif", "22222222J\x1A",
         "22222222J", "22222222J",
         [](auto& p) {
             auto& f = static_cast<F&>(p);
             const double bala =
                 f.Id("SELECT Id FROM Balas WHERE Tren_Desmotado = '1' AND Numero_Bala = '00005'");
             f.Lote(bala);
             f.Sql(
                 "UPDATE Stock_Balas SET Salida = True WHERE substr(Numero_Bala, 3, 1) = '1' AND "
                 "substr(Numero_Bala, 4, 7) = '00005'");
             EXPECT_EQ(f.Cif(f.personal), "22222222J");
             // A person as the party window stores him: both surnames.
             f.Sql("UPDATE Terceros SET Segundo_Apellido = 'GIL' WHERE Id = ?", {vb::Variant(f.personal)});
             return f.personal;
         },
         "04", "LC",
         [](auto&) {
             return std::string(
                 "el registro LC lleva en su campo firmante el carácter de control 0x1A, que el fichero no "
                 "puede escribir. Corrija el dato C.I.F. / N.I.F. del tercero RUIZ GIL ANA (22222222J) con "
                 "\"Modificar\" en Terceros y vuelva a hacer el paquete de lotes.");
         },
         [](auto& p, double id) {
             frmTerceros w;
             w.Load();
             F::Elegir(*w.grdTerceros, id);
             p.Corregir("Cif_Nif", "22222222J", "22222222J");
             w.Lista().Pulsar("Modificar");
         },
         29, 10},
        {"un cultivador cuyo C.I.F. / N.I.F. guardan sus contratos tal cual", "Terceros", "Cif_Nif",
         "11111111H\x1A", "11111111H", "11111111H",
         [](auto& p) {
             auto& f = static_cast<F&>(p);
             f.Sql("UPDATE ContratosTerceros SET CifNif = ? WHERE CifNif = '11111111H'",
                   {vb::Variant(std::string("11111111H\x1A"))});
             return f.cultivador;
         },
         "13", "CT",
         [](auto&) {
             return std::string(
                 "el registro CT lleva en su campo cifNif el carácter de control 0x1A, que el fichero no "
                 "puede escribir. Corrija el dato C.I.F. / N.I.F. del tercero GARCIA LOPEZ JUAN (11111111H) "
                 "con \"Modificar\" en Terceros y vuelva a hacer el paquete de contratos.");
         },
         [](auto& p, double id) {
             auto& f = static_cast<F&>(p);
             frmTerceros w;
             w.Load();
             F::Elegir(*w.grdTerceros, id);
             p.Corregir("Cif_Nif", "11111111H", "11111111H");
             w.Lista().Pulsar("Modificar");
             // His contracts name him as corrected.
             EXPECT_EQ(f.Valor("SELECT count(*) FROM ContratosTerceros WHERE CifNif <> '11111111H'"), "0");
         },
         8, 9},
        {"el firmante de un lote, guardado con un solo apellido", "Terceros", "Cif_Nif", "22222222J\x1A",
         "22222222J", "22222222J",
         [](auto& p) {
             auto& f = static_cast<F&>(p);
             const double bala =
                 f.Id("SELECT Id FROM Balas WHERE Tren_Desmotado = '1' AND Numero_Bala = '00005'");
             f.Lote(bala);
             f.Sql(
                 "UPDATE Stock_Balas SET Salida = True WHERE substr(Numero_Bala, 3, 1) = '1' AND "
                 "substr(Numero_Bala, 4, 7) = '00005'");
             // As an older build stored a person: no second surname, which the party window asks of
             // the names it stores now.
             EXPECT_EQ(f.Valor("SELECT count(*) FROM Terceros WHERE Id = " + IdSql(f.personal) +
                               " AND (Segundo_Apellido IS NULL OR Segundo_Apellido = '')"),
                       "1");
             return f.personal;
         },
         "04", "LC",
         [](auto&) {
             return std::string(
                 "el registro LC lleva en su campo firmante el carácter de control 0x1A, que el fichero no "
                 "puede escribir. Corrija el dato C.I.F. / N.I.F. del tercero RUIZ ANA (22222222J) con "
                 "\"Modificar\" en Terceros y vuelva a hacer el paquete de lotes.");
         },
         [](auto& p, double id) {
             frmTerceros w;
             w.Load();
             F::Elegir(*w.grdTerceros, id);
             p.Corregir("Cif_Nif", "22222222J", "22222222J");
             w.Lista().Pulsar("Modificar");
         },
         29, 10},
    };
    return casos;
}

TEST_P(TextoQueElFicheroNoLlevaPorClase, ElFicheroNombraElCaminoYTrasElSeHace) {
    const Caso& c = Casos().at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(c.nombre);
    const double id = c.fila(*this);
    ASSERT_NE(id, 0);
    // Stored by hand, as an older build could.
    Sql(std::string("UPDATE ") + c.tabla + " SET " + c.columna + " = ? WHERE Id = ?",
        {vb::Variant(c.malo), vb::Variant(id)});
    const bool diario = std::string(c.paquete).empty();
    const auto hacer = [&](std::string& dicho) {
        if (diario) return gin->Cerrar(Dia(12), &dicho);
        ReiniciarEstadoProceso();
        const bool hecho = ExportarPaquete(c.paquete, ParametrosPaqueteUnico());
        for (const auto& l : EstadoProcesoActual().Incorrectas) dicho += l + "\n";
        return hecho;
    };

    // Refused, naming the way.
    std::string dicho;
    EXPECT_FALSE(hacer(dicho));
    EXPECT_NE(dicho.find(c.negativa(*this)), std::string::npos) << dicho;

    // The next morning the way is carried out in the record's window, and only the text changes.
    Hoy(13);
    const std::string antes = Libros(c.tabla, c.columna);
    Mensajes();
    c.camino(*this, id);
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Valor(std::string("SELECT ") + c.columna + " FROM " + c.tabla + " WHERE Id = " + IdSql(id)),
              c.corregido);
    EXPECT_EQ(Libros(c.tabla, c.columna), antes);
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});

    // The file is made, carrying the corrected text.
    dicho.clear();
    if (diario)
        ASSERT_TRUE(gin->Enviar(&dicho)) << dicho;
    else
        ASSERT_TRUE(hacer(dicho)) << dicho;
    bool llevado = false;
    for (const std::string& l : Lineas(c.registro))
        llevado = llevado || vb::RTrim(vb::Mid(l, c.posicion, c.ancho)) == c.corregido;
    EXPECT_TRUE(llevado) << c.registro;

    // The correction window's act (every way but the party window's own) is in the user's log: who,
    // when and what the text held.
    if (std::string(c.columna) != "Direccion") {
        std::ifstream log(datos.Ruta() / "VEXADesmotadora" / "ADMIN.LOG", std::ios::binary);
        const std::string texto((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(
            texto.find("guardaba «" + vexadat::TextoVisible(c.malo) + "», guarda «" + c.corregido + "»"),
            std::string::npos)
            << texto;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clases, TextoQueElFicheroNoLlevaPorClase,
    ::testing::Range(0, static_cast<int>(TextoQueElFicheroNoLlevaPorClase::Casos().size())));

}  // namespace

namespace {

// The correction window keeps to the rule every stored text keeps: a text still unfit is refused in
// the rule's words, on its box, nothing stored and the window open with what was typed; leaving it
// asks first and stores nothing.
TEST_F(TextoQueElFicheroNoLleva, LaVentanaDeCorreccionNoGuardaUnTextoQueSigueSinPoderEscribirse) {
    const double id =
        vb::Val(Valor("SELECT Id FROM Balas WHERE Tren_Desmotado = '1' AND Numero_Bala = '00001'"));
    Sql("UPDATE Balas SET Turno_Desmotacion = ? WHERE Id = ?",
        {vb::Variant(std::string("\x1A")), vb::Variant(id)});
    const std::string antes = Fila("Balas", id, "");
    Hoy(13);
    frmBalas lista;
    lista.Load();
    Elegir(*lista.grdBalas, id);
    std::vector<std::string> dicho;
    ui->AlMostrar(NombreVentanaCorregirTextos, [&](QDialog& d) {
        auto& w = static_cast<frmCorregirTextos&>(d);
        QLineEdit* caja = w.Caja("Turno_Desmotacion");
        ASSERT_NE(caja, nullptr);
        ventanas::PonerTexto(caja, "\t");
        w.cmdAceptar->click();
        EXPECT_FALSE(w.Guardado());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(ventanas::Texto(caja), "\t");
        dicho = Mensajes();
        // Left with what was typed: asked, and answered yes.
        ui->ResponderMsgBox(ventanas::vbYes);
        w.cmdCancelar->click();
    });
    Mensajes();
    lista.Lista().Pulsar("Modificar");
    EXPECT_EQ(dicho,
              std::vector<std::string>{"El dato Turno Desmotado lleva en la posición 1 un tabulador, que no "
                                       "se puede guardar: escríbalo sin él."});
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    EXPECT_EQ(Fila("Balas", id, ""), antes);
}

// A person an older build stored with one surname and a CIF/NIF the files cannot carry: correcting the
// CIF/NIF asks the CIF/NIF's rules and those its kind of party brings, never the names' rule over names
// it leaves alone. The party window then opens; it keeps his names through a change that leaves them
// alone and asks for the second surname once they change.
TEST_F(TextoQueElFicheroNoLleva, UnTerceroConNombresDeOtraVersionCorrigeSuCifNifYDespuesSusNombres) {
    Sql("UPDATE Terceros SET Cif_Nif = ? WHERE Id = ?",
        {vb::Variant(std::string("22222222J\x1A")), vb::Variant(personal)});
    const std::string empresa = Cif("A", "7654321");
    const std::string nombres =
        "SELECT Cif_Nif & '|' & Primer_Apellido_Razon_Social & '|' & "
        "Segundo_Apellido & '|' & Nombre & '|' & Direccion FROM Terceros WHERE Id = " +
        IdSql(personal);
    Hoy(13);
    frmTerceros w;
    w.Load();
    Elegir(*w.grdTerceros, personal);
    std::vector<std::string> dicho;
    ui->AlMostrar(NombreVentanaCorregirTextos, [&](QDialog& d) {
        auto& c = static_cast<frmCorregirTextos&>(d);
        QLineEdit* caja = c.Caja("Cif_Nif");
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(ventanas::Texto(caja), "22222222J");
        // A company's code: a person's given name no longer goes with it.
        ventanas::PonerTexto(caja, empresa);
        c.cmdAceptar->click();
        EXPECT_FALSE(c.Guardado());
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(ventanas::Texto(caja), empresa);
        dicho = Mensajes();
        ventanas::PonerTexto(caja, "22222222J");
        c.cmdAceptar->click();
        EXPECT_TRUE(c.Guardado());
    });
    Mensajes();
    w.Lista().Pulsar("Modificar");
    EXPECT_EQ(dicho, std::vector<std::string>{"No debe introducir Nombre asociado a C.I.F."});
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Valor(nombres), "22222222J|RUIZ||ANA|CALLE VIEJA 1");

    // His window now: the address changed, the names kept as stored.
    w.Lista().Pulsar("Modificar");
    ASSERT_TRUE(w.txtDireccion->isEnabled());
    ventanas::PonerTexto(w.txtDireccion, "CALLE NUEVA 2");
    w.cmdAñadir_Click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Valor(nombres), "22222222J|RUIZ||ANA|CALLE NUEVA 2");

    // A name changed: the names are the ones typed now, and a person's are asked whole.
    w.Lista().Pulsar("Modificar");
    ventanas::PonerTexto(w.txtNombre, "ANA MARIA");
    w.cmdAñadir_Click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"Falta dato requerido: Segundo Apellido."});
    EXPECT_EQ(w.focusWidget(), w.txtSegundoApellido);
    EXPECT_EQ(Valor(nombres), "22222222J|RUIZ||ANA|CALLE NUEVA 2");
    ventanas::PonerTexto(w.txtSegundoApellido, "GIL");
    w.cmdAñadir_Click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_EQ(Valor(nombres), "22222222J|RUIZ|GIL|ANA MARIA|CALLE NUEVA 2");
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
}

}  // namespace

namespace {

// A record whose own window still changes it (today's delivery not yet on a sheet, a lot still in
// stock): the refusal names its "Modificar". A text the editor shows (a lot's grade) is corrected there;
// one it keeps without showing (a grower's region) is shown to correct first, and the editor then
// saves. The package is made with what was stored and, where the record goes in the day's file, the
// day's close carries it too.
struct CasoEditor {
    const char* nombre;
    const char* tabla;
    const char* columna;
    std::string malo;
    std::function<double()> fila;
    const char* paquete;
    const char* registro;
    std::string negativa;
    // The editor's acts; what they store.
    std::function<std::string(double id)> camino;
    int posicion, ancho;
    const char* diario;  // the record that carries it in the day's file; empty: none
};

class ElEditorDelRegistro : public TextoQueElFicheroNoLlevaPorClase {};

TEST_F(ElEditorDelRegistro, ModificarDeUnRegistroQueAunCambiaEsElCamino) {
    using F = TextoQueElFicheroNoLlevaPorClase;
    const std::vector<CasoEditor> casos{
        {"el cultivador de la entrega de hoy, fuera de hoja", "Cultivadores_Entrega", "Comunidad_Autonoma",
         "0\x1B",
         [this] {
             return Id(
                 "SELECT Id FROM Cultivadores_Entrega WHERE Id_Entrega = (SELECT Id FROM Entregas WHERE "
                 "Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '000011')");
         },
         "01", "EP",
         "el registro EP lleva en su campo comunidad el carácter de control 0x1B, que el fichero no puede "
         "escribir. Corrija el dato C.A. Solicitud del cultivador GARCIA LOPEZ JUAN (11111111H) de la "
         "entrega "
         "01000011 con \"Modificar\" en Recepción de Algodón y vuelva a hacer el paquete de entregas.",
         [this](double id) {
             const double entrega = Id("SELECT Id_Entrega FROM Cultivadores_Entrega WHERE Id = " + IdSql(id));
             int editores = 0;
             AbrirEditorEntrega = [&](const std::string&, double cual) {
                 ++editores;
                 EXPECT_EQ(cual, entrega);
                 auto& w = Abrir(ModoRecepcionModificar, cual);
                 Guardar({ventanas::vbNo});
                 EXPECT_FALSE(w.isVisible());
                 return true;
             };
             frmRecepcionAlgodon lista;
             lista.Load();
             F::Elegir(*lista.grdRecepcionAlgodon, entrega);
             // The editor keeps the region it does not show: "Modificar" shows the text to correct first.
             Corregir("Comunidad_Autonoma", "0", "01");
             lista.Lista().Pulsar("Modificar");
             EXPECT_EQ(editores, 0);
             // Corrected, the delivery opens in its editor again, and its save goes through.
             EXPECT_EQ(Mensajes(), std::vector<std::string>{});
             lista.Lista().Pulsar("Modificar");
             EXPECT_EQ(editores, 1);
             EXPECT_EQ(Mensajes(), std::vector<std::string>{"¿Desea imprimir el Documento ahora?"});
             AbrirEditorEntrega = {};
             return std::string("01");
         },
         132, 2, "8Q"},
        {"un lote aún en stock", "Lotes", "Grado", "S\x1AM",
         [this] {
             return Lote(Id("SELECT Id FROM Balas WHERE Tren_Desmotado = '1' AND Numero_Bala = '00005'"));
         },
         "04", "LC",
         "el registro LC lleva en su campo grado el carácter de control 0x1A, que el fichero no puede "
         "escribir. Corrija el dato Grado del lote 011001 con \"Modificar\" en Lotes y vuelva a hacer el "
         "paquete de lotes.",
         [this](double id) {
             ui->AlMostrar("frmGestionLotes", [&](QDialog& d) {
                 auto& w = static_cast<frmGestionLotes&>(d);
                 // A grade no list holds is shown as none: the clerk chooses one.
                 EXPECT_EQ(w.cboGrado->currentIndex(), -1);
                 w.cboGrado->setEditText("SM");
                 EXPECT_TRUE(w.AccionGuardar());
                 BotonBarraDe(w.tlbGestionLotes, "Atras")->trigger();
             });
             frmLotes lista;
             lista.Load();
             F::Elegir(*lista.grdLotes, id);
             lista.Lista().Pulsar("Modificar");
             return std::string("SM");
         },
         21, 7, ""},
    };
    for (const CasoEditor& c : casos) {
        SCOPED_TRACE(c.nombre);
        const double id = c.fila();
        ASSERT_NE(id, 0);
        // Stored by hand, as an older build could.
        Sql(std::string("UPDATE ") + c.tabla + " SET " + c.columna + " = ? WHERE Id = ?",
            {vb::Variant(c.malo), vb::Variant(id)});
        const auto hacer = [&](std::string& dicho) {
            ReiniciarEstadoProceso();
            const bool hecho = ExportarPaquete(c.paquete, ParametrosPaqueteUnico());
            for (const auto& l : EstadoProcesoActual().Incorrectas) dicho += l + "\n";
            return hecho;
        };
        std::string dicho;
        EXPECT_FALSE(hacer(dicho));
        EXPECT_NE(dicho.find(c.negativa), std::string::npos) << dicho;

        // The same day, its window is the way.
        Mensajes();
        const std::string guardado = c.camino(id);
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        EXPECT_EQ(Mensajes(), std::vector<std::string>{});
        EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});

        // The package carries what the editor stored.
        dicho.clear();
        ASSERT_TRUE(hacer(dicho)) << dicho;
        const auto llevado = [&](const char* registro) {
            bool si = false;
            for (const std::string& l : Lineas(registro))
                si = si || vb::RTrim(vb::Mid(l, c.posicion, c.ancho)) == guardado;
            return si;
        };
        EXPECT_TRUE(llevado(c.registro)) << c.registro;
        if (std::string(c.diario).empty()) continue;

        // And the day's close carries it in the day's file.
        dicho.clear();
        ASSERT_TRUE(gin->Cerrar(Dia(12), &dicho)) << dicho;
        EXPECT_TRUE(llevado(c.diario)) << c.diario;
    }
}

}  // namespace
