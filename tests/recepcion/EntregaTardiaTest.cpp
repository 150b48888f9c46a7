// A delivery of a day already closed and sent in daily files, refused with its way as acts, in order:
// a ticket of Saturday found on Tuesday, after Monday's deliveries of the same centre were typed, their
// sheets made and both days closed and sent; and a deliveries package that brings one more of Monday. The
// acts, carried out through the program's own windows and routines (the closes undone with the
// authority's re-opening code), store it under its own date, and the days close again.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

#include <QApplication>
#include <QtTest/QTest>

#include "PruebaEntregas.h"
#include "PruebaRecepcion.h"
#include "ado/RegistroSentencias.h"
#include "comun/BaseDatosPrueba.h"
#include "comun/CierreEnVentana.h"
#include "comun/DesmotadoraAlDia.h"
#include "comun/Libros.h"
#include "datos/AnexosRepetidos.h"
#include "datos/CargasPorVolver.h"
#include "datos/CultivadoresSinSol.h"
#include "datos/Entregas.h"
#include "datos/LibroContabilidadAlgodon.h"
#include "datos/NumeroEntrega.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basExportacion.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/basImportarEntregas.h"
#include "intercambio/basPaquetes.h"
#include "intercambio/basRegistrosPaquete.h"
#include "intercambio/frmPaquetes.h"
#include "recepcion/MoverCargas.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "registro/basLibroContabilidadAlgodon.h"
#include "registro/basRegistro.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "shell/Globales.h"
#include "shell/basVEXA.h"
#include "vb/Formato.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;

vb::Fecha Dia(int d) {
    return vb::DateSerial(2026, 10, d);
}

// The tables statement `s` reads whole, but the gin's configuration, which is one row.
std::vector<std::string> LeidasEnteras(const std::string& s) {
    std::vector<std::string> tablas = ado::TablasRecorridas(ado::PlanSentencia(*ConexionBD, s));
    std::erase(tablas, std::string("Configuracion_VEXA_Desmotadora"));
    return tablas;
}

class EntregaTardia : public PruebaRecepcion {
protected:
    void Hoy(int d) { reloj->Fijar(vb::Fecha(Dia(d).serial + 0.5)); }
    // Typed in the editor with that number and date and stored.
    void Teclear(const std::string& numero, const std::string& dia, const std::string& calidad = "") {
        EXPECT_EQ(GuardarNueva(numero, dia, true, calidad), std::vector<std::string>{}) << numero;
    }
    void Hoja(const std::string& numero, int d) {
        TotalesRelacion t;
        ASSERT_EQ(ValidarEntregas({numero, Dia(d), personal}, t), ResultadoRelacion::Guardada) << numero;
    }
    double IdHoja(const std::string& numero) {
        return vb::Val(Valor("SELECT Id FROM Relacion_De_Entradas WHERE Numero_Relacion = '" + numero + "'"));
    }
    void Cerrar(int d) {
        Mensajes();
        ASSERT_TRUE(AccionAñadirCierre());
        EXPECT_EQ(Mensajes().back(), TextoDiaCerrado(Dia(d)));
    }
    // The daily file of the closes not yet sent, as the daily file window makes it; the file of a close
    // undone under the number it takes is set aside, the clerk answering yes when asked.
    void Enviar() {
        const std::string nombre = FormarNombrePaquete("10", NumeroFicheroDiario(false));
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(CarpetaFicheroDiario(), ec))
            if (f.path().filename().string().rfind(nombre, 0) == 0) ui->ResponderMsgBox(ventanas::vbYes);
        ReiniciarEstadoProceso();
        const bool hecho = ExportarFicheroDiario();
        const std::vector<std::string> m = Mensajes();
        const auto& incorrectas = EstadoProcesoActual().Incorrectas;
        std::string dicho;
        for (const auto& t : m) dicho += t + "\n";
        for (const auto& t : incorrectas) dicho += t + "\n";
        for (const auto& t : EstadoProcesoActual().Correctas) dicho += t + "\n";
        ASSERT_TRUE(hecho) << dicho;
    }
    // The ticket typed again in the editor when the way's next act is the program's move: its refusal's
    // box asks, answered yes, and the new control documents are not printed. What the editor said; it
    // stays open with the ticket.
    std::vector<std::string> MoverDesdeElEditor(const std::string& numero, const std::string& dia,
                                                const std::string& calidad, const std::string& centro = "") {
        ui->ResponderMsgBox(ventanas::vbYes);
        ui->ResponderMsgBox(ventanas::vbNo);
        std::vector<std::string> m = GuardarNueva(numero, dia, false, calidad, centro);
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        return m;
    }
    std::vector<std::string> Numeros(int d) {
        return Columna("SELECT Numero_Entrega FROM Entregas WHERE Fecha_Recepcion = '" +
                       vb::FechaISO(Dia(d)) + "' ORDER BY Numero_Entrega");
    }

    // ---- the acts of a way, each through its window or routine

    // The close of `dia` deleted in its window, a sent one with the re-opening code the authority gives
    // for the request; false when the list shows none of that day.
    bool DeshacerCierre(vb::Fecha dia) {
        const pruebas::CierreDeshecho r = pruebas::DeshacerCierreEnSuVentana(*ui, dia);
        if (!r.listado) return false;
        EXPECT_TRUE(r.borrado) << vb::Format(vb::Variant(dia), "dd/mm/yyyy");
        return true;
    }
    // The closes the act names, the last first: the days re-opened, the first first.
    std::vector<vb::Fecha> DeshacerCierres(const vexadat::ActoSalida& a) {
        std::vector<vb::Fecha> reabiertos;
        for (int d = static_cast<int>(a.hasta.serial); d >= static_cast<int>(a.dia.serial); --d)
            if (DeshacerCierre(vb::Fecha(d))) reabiertos.insert(reabiertos.begin(), vb::Fecha(d));
        return reabiertos;
    }
    // The register sheets the act names deleted, from the last down: each number and day.
    std::vector<std::pair<std::string, vb::Fecha>> BorrarHojasRegistro(const vexadat::ActoSalida& a) {
        std::vector<std::pair<std::string, vb::Fecha>> hojas;
        for (long n = std::stol(a.hojaHasta.empty() ? a.hoja : a.hojaHasta); n >= std::stol(a.hoja); --n) {
            const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "0000");
            const vb::Fecha dia = vb::CDate(Valor(
                "SELECT Fecha_Relacion FROM Relacion_De_Entradas WHERE Numero_Relacion = '" + numero + "'"));
            EXPECT_EQ(BorrarRelacionEntradas(IdHoja(numero), dia), ResultadoBorrado::Borrada) << numero;
            hojas.emplace_back(numero, dia);
        }
        return hojas;
    }
    // The raw-cotton book sheets the act names deleted in the book's window, from the last down.
    void BorrarHojasAlgodon(const vexadat::ActoSalida& a) {
        for (long n = std::stol(a.hojaHasta.empty() ? a.hoja : a.hojaHasta); n >= std::stol(a.hoja); --n) {
            const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "0000");
            frmLibroContabilidadAlgodon libro;
            libro.Load();
            auto& g = *libro.grdLibroContabilidadAlgodon;
            const int col = g.ColumnaPorNombre("NumeroHoja");
            for (int i = 0; i < g.Filas(); ++i)
                if (g.TextoCelda(i, col) == numero) g.FilaActual(i);
            ui->ResponderMsgBox(ventanas::vbYes);
            libro.AccionBorrar();
            EXPECT_EQ(
                Contar("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Numero_Hoja = '" + numero + "'"), 0)
                << numero;
        }
    }
    // The deliveries the act names selected in the deliveries list and deleted, every question answered
    // yes but whether they are to be typed again, answered `volver`: what the list said. `borradas` gets
    // each one's day and number, in number order.
    std::vector<std::string> BorrarEntregas(const vexadat::ActoSalida& a,
                                            std::vector<std::pair<vb::Fecha, std::string>>& borradas,
                                            bool volver = true, bool mover = false) {
        frmRecepcionAlgodon lista;
        lista.Load();
        auto& g = *lista.grdRecepcionAlgodon;
        g.LimpiarSeleccionFilas();
        const int col = g.ColumnaPorNombre("NumeroPartida");
        std::vector<std::pair<vb::Fecha, std::string>> estas;
        for (int fila = 0; fila < g.Filas(); ++fila)
            // Gin, centre and six digits: the centre's deliveries the act names, by number.
            if (const std::string n = g.TextoCelda(fila, col); n.substr(0, 4) == a.entrega.substr(0, 4) &&
                                                               n.substr(6) >= a.entrega.substr(4) &&
                                                               n.substr(6) <= a.entregaHasta.substr(4)) {
                g.SeleccionarFila(fila);
                estas.emplace_back(
                    vb::DateValue(vb::CDate(
                        Valor("SELECT Fecha_Recepcion FROM Entregas WHERE Codigo_Centro_Recepcion = '" +
                              n.substr(2, 2) + "' AND Numero_Entrega = '" + n.substr(4) + "'"))),
                    n.substr(4));
            }
        std::sort(estas.begin(), estas.end(),
                  [](const auto& x, const auto& y) { return x.second < y.second; });
        borradas.insert(borradas.end(), estas.begin(), estas.end());
        // The list asks once and whether they are to be typed again, then about each one not typed
        // today, brought by the authority's package or leaving a later one of its centre.
        std::vector<vexadat::BajaEntrega> bajas;
        for (const auto& [d, numero] : estas)
            bajas.push_back(oEntregas->LeerBaja(
                vb::Val(Valor("SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = '" +
                              a.entrega.substr(2, 2) + "' AND Numero_Entrega = '" + numero + "'"))));
        std::size_t preguntas = 0;
        for (const auto& b : bajas)
            if (!b.DeHoy || b.DeLaOrvania.value_or(false) ||
                std::none_of(bajas.begin(), bajas.end(),
                             [&](const auto& o) { return b.Siguiente.empty() || o.Entrega == b.Siguiente; }))
                ++preguntas;
        Mensajes();
        ui->ResponderMsgBox(ventanas::vbYes);
        ui->ResponderMsgBox(volver ? ventanas::vbYes : ventanas::vbNo);
        for (std::size_t i = 0; i < preguntas; ++i) ui->ResponderMsgBox(ventanas::vbYes);
        // The later ones of its centre moved back by the program, offered once it is deleted; their new
        // control documents not printed.
        if (mover) {
            ui->ResponderMsgBox(ventanas::vbYes);
            ui->ResponderMsgBox(ventanas::vbNo);
        }
        lista.Lista().Pulsar("Borrar");
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        return Mensajes();
    }
    // The register sheet, then (with `algodon`) the raw-cotton sheet when the day has raw-cotton entries,
    // of every day from `desde` on with deliveries on none, in date order.
    void HacerHojasDesde(vb::Fecha desde, bool algodon = true) {
        for (const std::string& d :
             Columna("SELECT DISTINCT Fecha_Recepcion FROM Entregas WHERE (Id_Relacion_Entrada = 0 OR "
                     "Id_Relacion_Entrada IS NULL) AND Fecha_Recepcion >= '" +
                     vb::FechaISO(desde) + "' ORDER BY Fecha_Recepcion")) {
            const vb::Fecha dia = vb::DateValue(vb::CDate(vb::Variant(d)));
            TotalesRelacion t;
            ASSERT_EQ(ValidarEntregas({SiguienteNumeroRelacion(), dia, personal}, t),
                      ResultadoRelacion::Guardada)
                << d;
            if (!algodon || Contar("SELECT Id FROM Contabilidad_Algodon WHERE (Id_Libro_Contabilidad = 0 OR "
                                   "Id_Libro_Contabilidad IS NULL) AND Fecha_Asiento = '" +
                                   vb::FechaISO(dia) + "'") == 0)
                continue;
            frmLibroContabilidadAlgodon libro;
            libro.Load();
            ventanas::PonerTexto(libro.txtNumeroHoja, SiguienteNumeroHoja());
            ASSERT_TRUE(libro.GuardarHoja(dia, personal)) << d;
        }
    }
    // The days closed one after another up to `hasta`; with `enviar`, each close's daily file made after it.
    void CerrarHasta(vb::Fecha hasta, const std::function<void()>& enviar = {}) {
        for (int i = 0; i < 30; ++i) {
            if (Contar("SELECT Id FROM Cierre_del_Dia WHERE Fecha_Cierre >= '" + vb::FechaISO(hasta) + "'") >
                0)
                return;
            Mensajes();
            ASSERT_TRUE(AccionAñadirCierre()) << testing::PrintToString(Mensajes());
            if (enviar) enviar();
        }
    }
};

// The refused delivery of each row: how it is refused (its words), the way the record class or the import
// gives for it, and what the days hold once the way is followed.
class EntregaTardiaCamino : public EntregaTardia, public ::testing::WithParamInterface<int> {};

TEST_P(EntregaTardiaCamino, SeGuardaConSuFechaSiguiendoLosActosDeSuNegativa) {
    using T = vexadat::ActoSalida::Tipo;
    Sql("INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre, Numero_Paquete_SSCC) VALUES (22000000001, ?, 0)",
        {vb::Variant(Dia(9))});
    const std::filesystem::path carpeta = base.Carpeta() / "paquetes";
    std::filesystem::create_directories(carpeta);
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Directorio_FicherosIMPEXP = ?",
        {vb::Variant(carpeta.string())});
    // The daily file reads the whole configuration; the gin's own values as the other tests set them.
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Factoria = '01'");
    ASSERT_TRUE(LeerConfiguracionVEXADesmotadora());
    for (const auto& [clave, valor] : {std::pair<const char*, const char*>{"Campaña", "2026"},
                                       {"Kilos_Brutos_Max", "30000"},
                                       {"Margen_Tara_Vehiculos", "500"}})
        ColConfiguracion.Asignar(clave, vb::Variant(std::string(valor)));
    ColConfiguracion.Asignar("Fecha_Limite", vb::Variant());
    // Saturday: one delivery. Monday: two more, and Saturday's sheet, its close and its daily file.
    // Tuesday: Monday's sheet, its close and its daily file.
    Hoy(10);
    Teclear("000001", "10/10/2026");
    Hoy(12);
    Teclear("000002", "12/10/2026");
    Teclear("000003", "12/10/2026");
    Hoja("0001", 10);
    Cerrar(10);
    Enviar();
    Hoy(13);
    Hoja("0002", 12);
    Cerrar(12);
    Enviar();
    ASSERT_EQ(
        Columna("SELECT Numero_Paquete_SSCC FROM Cierre_del_Dia WHERE Fecha_Cierre >= '2026-10-10' ORDER BY "
                "Fecha_Cierre"),
        (std::vector<std::string>{"1", "2"}));

    struct Caso {
        std::string nombre;
        std::function<std::vector<std::string>()> rechazar;  // the refused act: what it said
        std::vector<std::string> palabras;
        std::function<vexadat::CaminoSalida()> camino;
        std::vector<T> actos;
        std::function<void()> importar;  // the package loaded again, when an act says so
        std::vector<std::string> del10, del12;
        std::vector<int> reabiertos;
    };
    std::string paquete;
    const std::vector<Caso> casos = {
        {"el ticket olvidado del sábado, en Recepción",
         [&] { return GuardarNueva("000004", "10/10/2026", false); },
         {"No se pueden dar de alta más entregas para el dia 10/10/2026. El día ya está cerrado. La entrega "
          "01000004 del 10/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de Entradas: su "
          "número va tras el de la entrega 01000003, que es de un día posterior (12/10/2026), y los números "
          "de cada centro siguen el orden de los días. La entrega no se ha guardado.\rPara guardarla con esa "
          "fecha:\r"
          "1. Deshaga en Cierre del Día los cierres del 12/10/2026 al 10/10/2026, del último al primero (un "
          "cierre ya enviado en el fichero diario pide el código de apertura que da la Orvania).\r"
          "2. Borre del Libro de Registro de Entradas las hojas de la 0002 a la 0001, de la "
          "última a la primera.\r"
          "3. El programa mueve las entregas de la 01000002 a la 01000003 un número adelante, cada una con "
          "todo lo que es (acéptelo al guardar de nuevo la entrega del 10/10/2026): retire sus documentos "
          "de control y entregue los nuevos que imprime.\r"
          "4. Dé de alta la entrega del 10/10/2026 con el número 01000002 y el Nº de Documento Calidad "
          "(Anexo 2) de su propio documento.\r"
          "5. Haga, por orden de fecha, las hojas de cada día desde el 10/10/2026 (las borradas y las de "
          "ese día): la del Libro de Registro de Entradas y después, si el día tiene apuntes, la del Libro "
          "de Contabilidad de Existencias de Algodón Sin Desmotar.\r"
          "6. Cierre en Cierre del Día, uno tras otro, los días del 10/10/2026 al 12/10/2026, haciendo tras "
          "cada cierre su fichero diario."},
         [] { return oEntregas->LeerCabida("00", "000004", Dia(10)).Camino(); },
         {T::DeshacerCierres, T::BorrarHojasRegistro, T::MoverEntregas, T::AltaEntrega, T::HacerHojasDesde,
          T::CerrarElDia},
         nullptr,
         {"000001", "000002"},
         {"000003", "000004"},
         {10, 12}},
        {"una entrega más del lunes, en un paquete de entregas",
         [&] {
             // A quality document of its own, apart from the editor's.
             paquete = PaqueteEntrega(carpeta, "000004", "12/10/2026", "01000000099");
             return ImportarPaquete(carpeta, paquete);
         },
         {"   Línea 2 del fichero, registro FC 00001: No se pueden dar de alta más entregas para el dia "
          "12/10/2026. El día ya está cerrado. No se almacenará.",
          "   Para recogerla, por este orden, deshaga en Cierre del Día el cierre del día 12/10/2026 (un "
          "cierre ya enviado en el fichero diario pide el código de apertura que da la Orvania), borre del "
          "Libro de Registro de Entradas la hoja 0002, importe de nuevo el fichero, haga, por "
          "orden de fecha, las hojas de cada día desde el 12/10/2026: la del Libro de Registro de Entradas "
          "y cierre el día 12/10/2026 en Cierre del Día y haga su fichero diario; si no, pida a la Orvania "
          "que corrija su fecha.",
          "   No se ha guardado ninguna entrega del paquete 00001: no cuenta como importado y podrá "
          "cargarse de nuevo una vez corregido."},
         [] { return CaminoEntregaImportada("00", "000004", Dia(12)); },
         {T::DeshacerCierres, T::BorrarHojasRegistro, T::ImportarDeNuevo, T::HacerHojasDesde, T::CerrarElDia},
         [&] { EXPECT_EQ(ImportarPaquete(carpeta, paquete), std::vector<std::string>{}); },
         {"000001"},
         {"000002", "000003", "000004"},
         {12}},
    };
    const Caso& c = casos.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(c.nombre);

    // Refused, with the way.
    EXPECT_EQ(c.rechazar(), c.palabras);
    f.reset();

    // The acts, carried out in order as the way gives them, each through its window or routine.
    const vexadat::CaminoSalida camino = c.camino();
    EXPECT_TRUE(camino.quien.empty());
    std::vector<T> tipos;
    for (const auto& a : camino.actos) tipos.push_back(a.tipo);
    ASSERT_EQ(tipos, c.actos);
    std::vector<int> reabiertos;
    for (const auto& a : camino.actos) {
        SCOPED_TRACE(a.Frase());
        switch (a.tipo) {
            case T::DeshacerCierres: {
                // Last first, each sent close with the code the authority gives for the request.
                EXPECT_TRUE(a.enviado);
                for (const vb::Fecha d : DeshacerCierres(a))
                    reabiertos.push_back(static_cast<int>(d.serial - Dia(0).serial));
                // Undoing the daily files gave the reopened days' deliveries back to the gin.
                EXPECT_EQ(Columna("SELECT Id FROM Entregas WHERE Numero_Paquete_SSCC <> 0 AND "
                                  "Fecha_Recepcion >= '" +
                                  vb::FechaISO(a.dia) + "'"),
                          std::vector<std::string>{});
                break;
            }
            case T::BorrarHojasRegistro:
                BorrarHojasRegistro(a);
                break;
            case T::MoverEntregas: {
                // Accepted in the refusal's box of the ticket typed again: both of Monday move one number
                // on, whole, and the editor keeps the ticket with the number it takes now.
                EXPECT_EQ(a.entrega, "01000002");
                EXPECT_EQ(a.entregaHasta, "01000003");
                EXPECT_EQ(a.paso, 1);
                const std::vector<std::string> m = MoverDesdeElEditor("000004", "10/10/2026", "000099");
                ASSERT_EQ(m.size(), 2u);
                EXPECT_EQ(m[0].rfind("No se pueden dar de alta", 0), std::string::npos) << "closes undone";
                EXPECT_NE(m[0].find("\r1. El programa mueve las entregas de la 01000002 a la 01000003"),
                          std::string::npos)
                    << m[0];
                EXPECT_EQ(m[0].substr(m[0].rfind('\r')),
                          "\r¿Desea que el programa mueva ahora las entregas de la 01000002 a la 01000003 un "
                          "número adelante, cada una con todo lo que es?");
                EXPECT_EQ(
                    m[1],
                    "Se han movido las entregas, cada una con todo lo que es: la 01000002 pasa a ser la "
                    "01000003 y la 01000003 pasa a ser la 01000004.\rRetire sus documentos de control, "
                    "que dejan de valer, y entregue los nuevos con sus números.\r¿Desea imprimir ahora "
                    "sus nuevos documentos de control?");
                EXPECT_EQ(ventanas::Texto(f->txtNumeroEntrega), "000002");
                f.reset();
                EXPECT_EQ(Numeros(12), (std::vector<std::string>{"000003", "000004"}));
                break;
            }
            case T::AltaEntrega:
                EXPECT_EQ(a.entrega, "01000002");
                // With the quality document it came with, as the act says.
                Teclear("00" + a.entrega.substr(4), vb::Format(vb::Variant(a.dia), "dd/mm/yyyy"), "000099");
                break;
            case T::HacerHojasDesde:
                HacerHojasDesde(a.dia, a.libros.size() > 1);
                break;
            case T::CerrarElDia:
                // Each close sent again, as the days re-opened had been.
                EXPECT_TRUE(a.enviado);
                CerrarHasta(a.hasta, [this] { Enviar(); });
                break;
            case T::ImportarDeNuevo:
                ASSERT_TRUE(c.importar);
                c.importar();
                break;
            default:
                ADD_FAILURE() << "acto sin camino en esta prueba";
        }
    }
    EXPECT_EQ(Numeros(10), c.del10);
    EXPECT_EQ(Numeros(12), c.del12);
    EXPECT_EQ(reabiertos, c.reabiertos);
    EXPECT_EQ(Columna("SELECT Fecha_Cierre FROM Cierre_del_Dia WHERE Fecha_Cierre >= '2026-10-10' AND "
                      "Numero_Paquete_SSCC <> 0")
                  .size(),
              2u);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Id_Relacion_Entrada = 0 OR Id_Relacion_Entrada IS NULL"),
              0);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

INSTANTIATE_TEST_SUITE_P(Caminos, EntregaTardiaCamino, ::testing::Values(0, 1), [](const auto& info) {
    return std::string(info.param == 0 ? "TicketEnRecepcion" : "PaqueteDeEntregas");
});

}  // namespace

// The register is one run of sheets for every centre: the way out of a booked delivery of centre 01
// names the gin's sheets from the last down to the one that holds it, and they can be deleted so.
TEST_F(EntregaTardia, UnaEntregaDelCentro01SeLiberaBorrandoLasHojasDelRegistroDeLaDesmotadora) {
    using T = vexadat::ActoSalida::Tipo;
    Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (77, '01', "
        "'SUR')");
    Hoy(12);
    for (const auto& [numero, dia] : {std::pair{"000001", 10}, {"000002", 12}}) {
        EXPECT_EQ(
            GuardarNueva(numero, vb::Format(vb::Variant(Dia(dia)), "dd/mm/yyyy"), true, "", "01 - (SUR)"),
            std::vector<std::string>{});
        Hoja(dia == 10 ? "0001" : "0002", dia);
    }
    const double id = vb::Val(Valor("SELECT Id FROM Entregas WHERE Numero_Entrega = '000001'"));
    const vexadat::CaminoSalida camino = oEntregas->LeerAsiento(id).Camino({{T::ModificarEntrega}});
    ASSERT_FALSE(camino.actos.empty());
    EXPECT_EQ(camino.Lineas().front(),
              "1. Borre del Libro de Registro de Entradas las hojas de la 0002 a la 0001, de la "
              "última a la primera.");
    BorrarHojasRegistro(camino.actos.front());
    EXPECT_FALSE(oEntregas->LeerAsiento(id).Asentada());
}

// ---- a gin whose books are kept every day

// The gin kept every day: Thursday 08/10 and Friday 09/10 worked at both centres, the weekend and
// Monday 12/10 (a holiday) empty, Tuesday 13/10 worked; each day's sheets, close and daily file made in
// its evening. On Wednesday 14/10 a load of an earlier day turns up.
class EntregaOlvidada : public EntregaTardia, public ::testing::WithParamInterface<int> {
protected:
    // Wednesday's own loads at both centres (their quality documents numbered from `anexos`), its
    // sheets, its close and its daily file: the books agree and every close stands sent.
    void CerrarMiercoles(long anexos) {
        for (const std::string cen : {"00", "01"}) {
            const long n = static_cast<long>(vb::Val(Valor(
                               "SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = '" +
                               cen + "'"))) +
                           1;
            gin->Entrega(cen, n, Dia(14), anexos + static_cast<long>(vb::Val(cen)) * 100 + n);
        }
        std::string cierre;
        ASSERT_TRUE(gin->Cerrar(Dia(14), &cierre)) << cierre;
        EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
        const auto cierres = pruebas::DesmotadoraAlDia::Cierres();
        EXPECT_EQ(cierres.back().first, Dia(14));
        for (const auto& [d, paquete] : cierres) EXPECT_NE(paquete, 0) << vb::FechaISO(d);
    }
    void SetUp() override {
        EntregaTardia::SetUp();
        Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen) VALUES (77, "
            "'01', "
            "'SUR')");
        // The gin's own loads go to a contract of their own, from a vehicle of their own: the editor's
        // questions about a contract's kilos or a vehicle's tare are not what these rows try.
        Contrato("11111111H", "01000002", 10000000);
        const std::filesystem::path carpeta = base.Carpeta() / "paquetes";
        std::filesystem::create_directories(carpeta);
        gin = std::make_unique<pruebas::DesmotadoraAlDia>(
            *reloj, pruebas::PartesDeEntrega{personal, transportista, cultivador, "01000002"},
            [this](int respuesta) { ui->ResponderMsgBox(respuesta); });
        gin->Preparar(carpeta.string(), Desmota());
        // Day by day, the books agree each evening.
        for (int d = 8; d <= 13; ++d) {
            if (d == 13)
                LlevarMartes();
            else
                gin->Llevar(Dia(d), Dia(d), {Dia(12)});
            ASSERT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{}) << d;
        }
        if (!Desmota()) return;
        // Each working day holds a sheet of both bale books and of every products book that took the
        // day's bales: fibre, high-impurity fibre and seeds.
        std::string hojas;
        for (const auto& [clave, hoja] : pruebas::DesmotadoraAlDia::HojasDeProduccion())
            hojas += vb::Format(vb::Variant(clave.first), "dd") + " " + clave.second + "; ";
        EXPECT_EQ(
            hojas,
            "08 balas 1; 08 balas 9; 08 productos F; 08 productos G; 08 productos S; 09 balas 1; 09 balas 9; "
            "09 productos F; 09 productos G; 09 productos S; 13 balas 1; 13 balas 9; 13 productos F; 13 "
            "productos G; 13 productos S; ");
    }
    virtual bool Desmota() const { return false; }
    // Tuesday 13/10, the last day worked before the tickets turn up, as the office keeps it.
    virtual void LlevarMartes() { gin->Llevar(Dia(13), Dia(13), {Dia(12)}); }
    // Each close's daily file, as the gin makes it.
    std::function<void()> Diario() {
        return [this] {
            std::string dicho;
            ASSERT_TRUE(gin->Enviar(&dicho)) << dicho;
        };
    }
    // The packages window in export mode on the deliveries row, which shows `ultimo` as its last package.
    std::unique_ptr<frmPaquetes> PaquetesDeEntregas(long ultimo) {
        auto w = std::make_unique<frmPaquetes>();
        w->tipopaquete = 1;
        w->Load();
        auto& g = *w->grdPaquetes;
        for (int fila = 0; fila < g.Filas(); ++fila)
            if (g.TextoCelda(fila, g.ColumnaPorNombre("NumeroPaquete")) == "01") g.FilaActual(fila);
        EXPECT_EQ(g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("NumeroPaquete")), "01");
        EXPECT_EQ(vb::Val(g.TextoCelda(g.FilaActual(), g.ColumnaPorNombre("Ultimo"))), ultimo);
        return w;
    }
    // "Borrar" on the deliveries row, its question and the one about its file answered yes.
    void BorrarPaquete(frmPaquetes& w) {
        ui->ResponderMsgBox(ventanas::vbYes);
        ui->ResponderMsgBox(ventanas::vbYes);
        w.Lista().Pulsar("Borrar");
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    }
    long UltimoPaqueteEntregas() {
        return static_cast<long>(
            vb::Val(Valor("SELECT Numero_Paquete FROM Paquetes WHERE Tipo_Paquete = '01'")));
    }
    // The way's acts before its first act of type `tipo` carried out; that act's place in the way. When
    // the way has none, a failure and nothing carried out.
    std::size_t SeguirHasta(const vexadat::CaminoSalida& camino, vexadat::ActoSalida::Tipo tipo,
                            const std::string& calidad) {
        const auto hasta = std::find_if(camino.actos.begin(), camino.actos.end(),
                                        [tipo](const auto& a) { return a.tipo == tipo; });
        const auto donde = static_cast<std::size_t>(hasta - camino.actos.begin());
        EXPECT_NE(hasta, camino.actos.end()) << camino.Numerado();
        if (hasta != camino.actos.end())
            Seguir({std::vector<vexadat::ActoSalida>(camino.actos.begin(), hasta)}, "", calidad);
        return donde;
    }
    // The rest of the way, from its act at `desde`, carried out.
    void SeguirDesde(const vexadat::CaminoSalida& camino, std::size_t desde, const std::string& calidad) {
        ASSERT_LE(desde, camino.actos.size());
        Seguir({std::vector<vexadat::ActoSalida>(camino.actos.begin() + static_cast<std::ptrdiff_t>(desde),
                                                 camino.actos.end())},
               "", calidad);
    }
    // The loads the way's acts carry out, each through its window or routine; the ticket typed with its
    // own quality document at its centre (the list's item).
    void Seguir(const vexadat::CaminoSalida& camino, const std::string& centro, const std::string& calidad) {
        using T = vexadat::ActoSalida::Tipo;
        for (std::size_t i = 0; i < camino.actos.size(); ++i) {
            const auto& a = camino.actos[i];
            SCOPED_TRACE(a.Frase());
            const auto dia = [](vb::Fecha d) { return vb::Format(vb::Variant(d), "dd/mm/yyyy"); };
            const bool luegoMover =
                i + 1 < camino.actos.size() && camino.actos[i + 1].tipo == T::MoverEntregas;
            switch (a.tipo) {
                case T::MoverEntregas: {
                    // Back: offered by the list once the one before them was deleted (the act before).
                    const auto antes = pruebas::DesmotadoraAlDia::Entregas();
                    if (a.paso < 0) {
                        EXPECT_TRUE(movidasAtras) << "offered when deleting";
                        movidasAtras = false;
                        break;
                    }
                    // On: accepted in the refusal's box of the ticket typed again, with the number after
                    // the centre's last, as the editor proposes it.
                    const std::string cen = a.entrega.substr(2, 2);
                    const long ultima = static_cast<long>(vb::Val(
                        Valor("SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = '" +
                              cen + "'")));
                    const std::vector<std::string> m = MoverDesdeElEditor(
                        vb::Format(vb::Variant(static_cast<std::int32_t>(ultima + 1)), "000000"), dia(a.dia),
                        calidad, centro);
                    ASSERT_EQ(m.size(), 2u);
                    EXPECT_EQ(m[1].rfind("Se ha", 0), 0u) << m[1];
                    f.reset();
                    // Each moved whole `paso` numbers on: the rest of the centre as it was.
                    const auto despues = pruebas::DesmotadoraAlDia::Entregas();
                    for (const auto& [clave, e] : antes) {
                        const bool movida =
                            clave.substr(0, 2) == cen && clave.substr(3) >= "00" + a.entrega.substr(4);
                        const std::string ahora =
                            clave.substr(0, 3) +
                            vb::Format(vb::Variant(static_cast<std::int32_t>(vb::Val(clave.substr(3)) +
                                                                             (movida ? a.paso : 0))),
                                       "000000");
                        ASSERT_EQ(despues.count(ahora), 1u) << clave;
                        EXPECT_EQ(despues.at(ahora), e) << clave;
                    }
                    break;
                }
                case T::DeshacerCierres:
                    DeshacerCierres(a);
                    break;
                case T::BorrarHojasAlgodon:
                    BorrarHojasAlgodon(a);
                    break;
                case T::BorrarHojasRegistro:
                    BorrarHojasRegistro(a);
                    break;
                case T::BorrarEntregas: {
                    const auto llevadas = pruebas::DesmotadoraAlDia::Entregas();
                    const std::size_t desde = borradas.size();
                    BorrarEntregas(a, borradas);
                    for (std::size_t i = desde; i < borradas.size(); ++i)
                        anexos.push_back(
                            llevadas.at(a.entrega.substr(2, 2) + "/" + borradas[i].second).anexo);
                    break;
                }
                case T::AltaEntrega:
                    EXPECT_EQ(GuardarNueva("00" + a.entrega.substr(4), dia(a.dia), true, calidad, centro),
                              std::vector<std::string>{});
                    alta = a.entrega;
                    break;
                case T::AltaEntregasBorradas: {
                    // The act's loads are the last deleted, each with the quality document it bore; those
                    // an earlier way deleted go before them, named with theirs.
                    ASSERT_EQ(a.yaBorradas.size() + a.anexos.size(), borradas.size());
                    const std::size_t previas = a.yaBorradas.size();
                    for (std::size_t i = 0; i < previas; ++i) {
                        EXPECT_EQ(a.yaBorradas[i].anexo, anexos[i]) << a.yaBorradas[i].entrega;
                        EXPECT_EQ(a.yaBorradas[i].dia, borradas[i].first) << a.yaBorradas[i].entrega;
                        EXPECT_EQ(a.yaBorradas[i].entrega.substr(4), borradas[i].second.substr(2));
                    }
                    for (std::size_t i = 0; i < a.anexos.size(); ++i)
                        EXPECT_EQ(a.anexos[i].second, anexos[previas + i]) << a.anexos[i].first;
                    // Typed again with the numbers that follow, each on its own day: the editor proposes
                    // the quality document each came with.
                    // After the ticket the way stored, or else the centre's last.
                    long siguiente =
                        (alta.empty() ? static_cast<long>(
                                            vb::Val(Valor("SELECT max(Numero_Entrega) FROM Entregas WHERE "
                                                          "Codigo_Centro_Recepcion = '" +
                                                          a.entrega.substr(2, 2) + "'")))
                                      : std::stol(alta.substr(4))) +
                        1;
                    for (std::size_t i = 0; i < borradas.size(); ++i) {
                        const std::string numero =
                            vb::Format(vb::Variant(static_cast<std::int32_t>(siguiente++)), "000000");
                        EXPECT_EQ(GuardarNueva(numero, dia(borradas[i].first), true, "", centro),
                                  std::vector<std::string>{});
                        EXPECT_EQ(vb::Val(Valor("SELECT Numero_Documento_Calidad FROM Entregas WHERE "
                                                "Codigo_Centro_Recepcion = '" +
                                                a.entrega.substr(2, 2) + "' AND Numero_Entrega = '" + numero +
                                                "'")),
                                  anexos[i])
                            << numero;
                    }
                    EXPECT_EQ(Contar("SELECT Id FROM Entregas_Borradas"), 0);
                    borradas.clear();
                    anexos.clear();
                    break;
                }
                case T::HacerHojasDesde:
                    HacerHojasDesde(a.dia, a.libros.size() > 1);
                    break;
                case T::BorrarEntrega: {
                    vexadat::ActoSalida esta = a;
                    esta.entregaHasta = a.entrega;
                    std::vector<std::pair<vb::Fecha, std::string>> borrada;
                    BorrarEntregas(esta, borrada, false, luegoMover);
                    EXPECT_EQ(borrada.size(), 1u);
                    movidasAtras = luegoMover;
                    break;
                }
                case T::CerrarElDia:
                    CerrarHasta(a.hasta, a.enviado ? Diario() : std::function<void()>());
                    break;
                case T::OtroDocumentoCalidad: {
                    // "Anexos repetidos" in the deliveries list: each load the act names accepted, its new
                    // control document not printed. Every read of the act goes by an index.
                    frmRecepcionAlgodon lista;
                    lista.Load();
                    Mensajes();
                    for (std::size_t k = 0; k < a.anexos.size(); ++k) {
                        ui->ResponderMsgBox(ventanas::vbYes);
                        ui->ResponderMsgBox(ventanas::vbNo);
                    }
                    ado::RegistroSentencias registro(*ConexionBD);
                    lista.Lista().Pulsar("AnexosRepetidos");
                    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
                    for (const std::string& s : registro.Sentencias())
                        if (s.find("Numero_Documento_Calidad") != std::string::npos)
                            EXPECT_EQ(LeidasEnteras(s), std::vector<std::string>{}) << s;
                    const std::vector<std::string> m = Mensajes();
                    ASSERT_EQ(m.size(), 2 * a.anexos.size()) << testing::PrintToString(m);
                    for (std::size_t k = 0; k < a.anexos.size(); ++k) {
                        EXPECT_NE(m[2 * k].find("La entrega " + a.anexos[k].first), std::string::npos)
                            << m[2 * k];
                        EXPECT_EQ(m[2 * k + 1].rfind("La entrega " + a.anexos[k].first +
                                                         " lleva ahora el Nº de Documento Calidad (Anexo 2) ",
                                                     0),
                                  0u)
                            << m[2 * k + 1];
                    }
                    EXPECT_EQ(vexadat::AnexosRepetidos(*ConexionBD), std::vector<vexadat::AnexoRepetido>{});
                    break;
                }
                case T::DeshacerPaqueteEntregas: {
                    // Undone in the packages window, the one its list shows as the last: its deliveries
                    // go back to unsent, so they can be deleted.
                    auto w = PaquetesDeEntregas(a.paquete);
                    BorrarPaquete(*w);
                    EXPECT_EQ(UltimoPaqueteEntregas(), a.paquete - 1);
                    EXPECT_EQ(
                        Contar("SELECT Id FROM Entregas WHERE Numero_Paquete = " + std::to_string(a.paquete)),
                        0);
                    w->Unload();
                    break;
                }
                case T::HacerPaqueteEntregas: {
                    // Made again from the deliveries row: it takes every delivery left unsent.
                    auto w = PaquetesDeEntregas(UltimoPaqueteEntregas());
                    ReiniciarEstadoProceso();
                    w->Lista().Pulsar("Añadir");
                    EXPECT_EQ(EstadoProcesoActual().Incorrectas, std::vector<std::string>{});
                    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Numero_Paquete = 0 OR Numero_Paquete IS "
                                     "NULL"),
                              0);
                    w->Unload();
                    break;
                }
                default:
                    ADD_FAILURE() << "acto sin camino en esta prueba";
            }
        }
    }
    void Probar();
    std::unique_ptr<pruebas::DesmotadoraAlDia> gin;
    // The loads the ways followed deleted and not yet typed again: day and number, in the order deleted,
    // and the quality document each bore.
    std::vector<std::pair<vb::Fecha, std::string>> borradas;
    std::vector<long> anexos;
    std::string alta;           // the delivery the last AltaEntrega stored, named
    bool movidasAtras = false;  // the list moved back the loads after the one the last act deleted
};

// Each row: a load of an earlier day typed on Wednesday with the number the editor proposes, refused
// with the numbered way of the fewest acts; the acts carried out, then Wednesday's own loads and its
// close and daily file. The books agree, the ticket is stored under its own day, the loads the way
// deletes come back with the numbers that follow and their own quality documents, and every other
// load, quality document and earlier close keeps what it had.
void EntregaOlvidada::Probar() {
    using T = vexadat::ActoSalida::Tipo;
    struct Caso {
        std::string nombre, centro;
        int dia;
        std::vector<T> actos;
        std::string palabras;  // the refusal's words, whole, where the row checks them
    };
    const std::vector<T> todos{T::DeshacerCierres, T::BorrarHojasAlgodon, T::BorrarHojasRegistro,
                               T::MoverEntregas,   T::AltaEntrega,        T::HacerHojasDesde,
                               T::CerrarElDia};
    const std::vector<Caso> casos = {
        {"el ticket del sábado, sin nada ese día, en el centro 00", "00", 10, todos,
         "No se pueden dar de alta más entregas para el dia 10/10/2026. El día ya está cerrado. La entrega "
         "01000007 del 10/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de Entradas: su "
         "número va tras el de la entrega 01000006, que es de un día posterior (13/10/2026), y los números "
         "de cada centro siguen el orden de los días. La entrega no se ha guardado.\rPara guardarla con esa "
         "fecha:\r"
         "1. Deshaga en Cierre del Día el cierre del día 13/10/2026 (un cierre ya enviado en el fichero "
         "diario pide el código de apertura que da la Orvania).\r"
         "2. Borre del Libro de Contabilidad de Existencias de Algodón Sin Desmotar la hoja 0003.\r"
         "3. Borre del Libro de Registro de Entradas la hoja 0003.\r"
         "4. El programa mueve las entregas de la 01000005 a la 01000006 un número adelante, cada una con "
         "todo lo que es (acéptelo al guardar de nuevo la entrega del 10/10/2026): retire sus documentos "
         "de control y entregue los nuevos que imprime.\r"
         "5. Dé de alta la entrega del 10/10/2026 con el número 01000005 y el Nº de Documento Calidad "
         "(Anexo 2) de su propio documento.\r"
         "6. Haga, por orden de fecha, las hojas de cada día desde el 10/10/2026 (las borradas y las de "
         "ese día): la del Libro de Registro de Entradas y después, si el día tiene apuntes, la del Libro "
         "de Contabilidad de Existencias de Algodón Sin Desmotar.\r"
         "7. Cierre en Cierre del Día, uno tras otro, los días del 10/10/2026 al 13/10/2026, haciendo tras "
         "cada cierre su fichero diario."},
        {"el ticket del sábado en el centro 01", "01", 10, todos, ""},
        {"una carga del viernes, un día con las suyas, en el centro 01", "01", 9, todos, ""},
        {"una carga del primer día que se trabajó, en el centro 00", "00", 8, todos, ""},
        {"una carga del último día cerrado, que sigue a las suyas",
         "00",
         13,
         {T::DeshacerCierres, T::BorrarHojasAlgodon, T::BorrarHojasRegistro, T::AltaEntrega,
          T::HacerHojasDesde, T::CerrarElDia},
         ""},
    };
    const Caso& c = casos.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(c.nombre);
    const std::string centro = c.centro == "01" ? "01 - (SUR)" : "";
    const std::string dia = vb::Format(vb::Variant(Dia(c.dia)), "dd/mm/yyyy");
    const auto antes = pruebas::DesmotadoraAlDia::Entregas();
    const auto cierresAntes = pruebas::DesmotadoraAlDia::Cierres();
    const auto hojasAntes = pruebas::DesmotadoraAlDia::HojasDeProduccion();
    const long propuesto =
        static_cast<long>(vb::Val(Valor(
            "SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = '" + c.centro + "'"))) +
        1;
    const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(propuesto)), "000000");
    const std::string calidad = "990001";

    // Wednesday morning: refused, with the way.
    Hoy(14);
    const std::vector<std::string> dicho = GuardarNueva(numero, dia, false, calidad, centro);
    ASSERT_EQ(dicho.size(), 1u);
    EXPECT_EQ(dicho[0].find("revise su fecha"), std::string::npos) << dicho[0];
    if (!c.palabras.empty()) EXPECT_EQ(dicho[0], c.palabras);
    f.reset();
    const vexadat::CaminoSalida camino = oEntregas->LeerCabida(c.centro, numero, Dia(c.dia)).Camino();
    EXPECT_NE(dicho[0].find(camino.Numerado()), std::string::npos);
    std::vector<T> tipos;
    for (const auto& a : camino.actos) tipos.push_back(a.tipo);
    ASSERT_EQ(tipos, c.actos);

    // Carried out, then Wednesday's own loads, its sheets, its close and its daily file.
    Seguir(camino, centro, calidad);
    for (const std::string cen : {"00", "01"}) {
        const long n =
            static_cast<long>(vb::Val(Valor(
                "SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = '" + cen + "'"))) +
            1;
        gin->Entrega(
            cen, n, Dia(14),
            static_cast<long>(vb::Val(cen + vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "0000"))));
    }
    std::string cierre;
    ASSERT_TRUE(gin->Cerrar(Dia(14), &cierre)) << cierre;
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);

    // What each load keeps: its day and quality document; the ones the way deleted, one number on; the
    // ticket, its own. Every close before the ticket's day keeps its daily file.
    const auto borrar = std::find_if(camino.actos.begin(), camino.actos.end(),
                                     [](const auto& a) { return a.tipo == T::MoverEntregas; });
    const std::string primera =
        borrar != camino.actos.end() ? c.centro + "/00" + borrar->entrega.substr(4) : c.centro + "/" + numero;
    std::map<std::string, std::pair<vb::Fecha, long>> esperadas, guardadas;
    for (const auto& [clave, e] : antes) {
        const bool movida = clave.substr(0, 2) == c.centro && clave >= primera;
        const long n = static_cast<long>(vb::Val(clave.substr(3))) + (movida ? 1 : 0);
        esperadas[clave.substr(0, 3) + vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "000000")] = {
            e.dia, e.anexo};
    }
    esperadas[primera] = {Dia(c.dia), 990001};
    for (const auto& [clave, e] : pruebas::DesmotadoraAlDia::Entregas())
        if (e.dia < Dia(14)) guardadas[clave] = {e.dia, e.anexo};
    EXPECT_EQ(guardadas, esperadas);
    const auto cierres = pruebas::DesmotadoraAlDia::Cierres();
    for (const auto& [d, paquete] : cierresAntes)
        if (d < Dia(c.dia))
            EXPECT_NE(std::find(cierres.begin(), cierres.end(), std::pair{d, paquete}), cierres.end());
    EXPECT_EQ(cierres.back().first, Dia(14));
    // No way here touches what the bale books and the products books hold.
    auto hojas = pruebas::DesmotadoraAlDia::HojasDeProduccion();
    std::erase_if(hojas, [this](const auto& h) { return h.first.first >= Dia(14); });
    EXPECT_EQ(hojas, hojasAntes);
    for (const auto& [d, paquete] : cierres) EXPECT_NE(paquete, 0) << vb::FechaISO(d);
}

TEST_P(EntregaOlvidada, SeGuardaConSuFechaSiguiendoElCaminoNumerado) {
    Probar();
}

INSTANTIATE_TEST_SUITE_P(LibrosAlDia, EntregaOlvidada, ::testing::Range(0, 5));

// The same gin ginning every working day: bales of stand 1 and of high-impurity stand 9, both bale
// books' sheets and every products book's sheets made each evening before the close.
class EntregaOlvidadaDesmotando : public EntregaOlvidada {
protected:
    bool Desmota() const override { return true; }
};

TEST_P(EntregaOlvidadaDesmotando, SeGuardaConSuFechaSiguiendoElCaminoNumerado) {
    Probar();
}

INSTANTIATE_TEST_SUITE_P(LibrosAlDia, EntregaOlvidadaDesmotando, ::testing::Range(0, 5));

// The same gin, for the ways of one story each.
class LibrosLlevados : public EntregaOlvidada {
protected:
    // After a way that stored the ticket of the 10th: Tuesday and today closed again and sent, the books
    // agreeing, the ticket and the loads it moved one number on each with its own quality document, and
    // no deleted load left to type again.
    void CerrarYComprobarTrasElTicketDelDia10();
    // The ticket of the 10th refused and its way followed up to the program's move; in its place, the
    // clerk deletes Tuesday's two loads in the list to type them again: they are kept, each with its
    // quality document. The rest of the way then: the ticket with the number the way gives, those loads
    // typed again after it, the sheets and the closes.
    vexadat::CaminoSalida BorrarParaVolverADarDeAlta(const std::string& calidad) {
        using T = vexadat::ActoSalida::Tipo;
        Hoy(14);
        EXPECT_EQ(GuardarNueva("000007", "10/10/2026", false, calidad).size(), 1u);
        f.reset();
        const vexadat::CaminoSalida camino = oEntregas->LeerCabida("00", "000007", Dia(10)).Camino();
        const std::size_t mover = SeguirHasta(camino, T::MoverEntregas, calidad);
        vexadat::ActoSalida borrar{T::BorrarEntregas};
        borrar.entrega = "01000005";
        borrar.entregaHasta = "01000006";
        Seguir({{borrar}}, "", calidad);
        EXPECT_EQ(borradas.size(), 2u);
        vexadat::ActoSalida vuelta{T::AltaEntregasBorradas};
        vuelta.entrega = "01000005";
        vuelta.entregaHasta = "01000006";
        vuelta.anexos = {{"01000005", 5}, {"01000006", 6}};
        vexadat::CaminoSalida resto;
        if (mover + 1 >= camino.actos.size()) return resto;
        resto.actos.push_back(camino.actos[mover + 1]);
        resto.actos.push_back(vuelta);
        resto.actos.insert(resto.actos.end(), camino.actos.begin() + static_cast<std::ptrdiff_t>(mover + 2),
                           camino.actos.end());
        return resto;
    }
};

// Another workstation stores today's load while the ticket's refusal asks whether the program is to move
// the later loads: the save reads again under its lock, finds the centre changed and asks again, naming
// that load among those it moves, with the closes the first way undid still owed at the end. Accepted,
// followed and the days closed again, the books agree and every load keeps its day and quality document.
TEST_F(LibrosLlevados, OtroPuestoGuardaMientrasSePreguntaSiMoverLasCargas) {
    using T = vexadat::ActoSalida::Tipo;
    const std::string calidad = "990001";
    Hoy(14);
    ASSERT_EQ(GuardarNueva("000007", "10/10/2026", false, calidad).size(), 1u);
    f.reset();
    const vexadat::CaminoSalida camino = oEntregas->LeerCabida("00", "000007", Dia(10)).Camino();
    const std::size_t mover = SeguirHasta(camino, T::MoverEntregas, calidad);
    ASSERT_LT(mover + 1, camino.actos.size());

    ado::Connection otro;
    otro.Open(ConexionBD->Fichero());
    ui->ResponderMsgBox(ventanas::vbYes, [&] { gin->Entrega("00", 7, Dia(14), 5555, &otro); });
    ui->ResponderMsgBox(ventanas::vbYes);
    ui->ResponderMsgBox(ventanas::vbNo);
    const std::vector<std::string> dicho = GuardarNueva("000007", "10/10/2026", false, calidad);
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    ASSERT_EQ(dicho.size(), 3u);
    EXPECT_NE(dicho[0].find("¿Desea que el programa mueva ahora las entregas de la 01000005 a la 01000006 un "
                            "número adelante"),
              std::string::npos)
        << dicho[0];
    EXPECT_NE(dicho[1].find("¿Desea que el programa mueva ahora las entregas de la 01000005 a la 01000007 un "
                            "número adelante"),
              std::string::npos)
        << dicho[1];
    EXPECT_NE(dicho[1].find("Cierre en Cierre del Día, uno tras otro, los días del 10/10/2026 al 13/10/2026, "
                            "haciendo tras cada cierre su fichero diario."),
              std::string::npos)
        << "the closes still owed: " << dicho[1];
    EXPECT_EQ(
        dicho[2].rfind("Se han movido las entregas, cada una con todo lo que es: la 01000005 pasa a ser "
                       "la 01000006, la 01000006 pasa a ser la 01000007 y la 01000007 pasa a ser la "
                       "01000008.",
                       0),
        0u)
        << dicho[2];
    EXPECT_EQ(ventanas::Texto(f->txtNumeroEntrega), "000005");
    f.reset();

    SeguirDesde(camino, mover + 1, calidad);
    CerrarYComprobarTrasElTicketDelDia10();
}

// A load on a sheet of a closed day already sent is refused deletion with the books' way, the deletion
// asked again in its place, before any question; followed through the windows, it goes, the books
// agree and the next day closes. Each row: the load, and the acts of its way. One with later loads of
// its centre takes them out first and has them typed again one number down, each with its own quality
// document, so the centre's numbers run on to the close; the last of its centre keeps the shorter way.
class BajaAsentada : public EntregaOlvidada {};

TEST_P(BajaAsentada, SigueSuCaminoHastaElCierreSiguiente) {
    using T = vexadat::ActoSalida::Tipo;
    struct Caso {
        std::string numero;
        std::vector<T> actos;
        std::vector<std::string> pasos;  // lines the refusal says, whole
    };
    const std::vector<Caso> casos = {
        {"000006",
         {T::DeshacerCierres, T::BorrarHojasAlgodon, T::BorrarHojasRegistro, T::BorrarEntrega,
          T::HacerHojasDesde, T::CerrarElDia},
         {"4. Borre en Recepción de Algodón la entrega 01000006 y retire su documento de control.",
          "5. Haga, por orden de fecha, las hojas de cada día desde el 13/10/2026: la del Libro de Registro "
          "de Entradas y después, si el día tiene apuntes, la del Libro de Contabilidad de Existencias de "
          "Algodón Sin Desmotar.",
          "6. Cierre el día 13/10/2026 en Cierre del Día y haga su fichero diario."}},
        // 01000006 of the same day follows it.
        {"000005",
         {T::DeshacerCierres, T::BorrarHojasAlgodon, T::BorrarHojasRegistro, T::BorrarEntrega,
          T::MoverEntregas, T::HacerHojasDesde, T::CerrarElDia},
         {"4. Borre en Recepción de Algodón la entrega 01000005 y retire su documento de control.",
          "5. El programa mueve la entrega 01000006 un número atrás, con todo lo que es (acéptelo cuando se "
          "lo pregunte al borrar la anterior): retire su documento de control y entregue el nuevo que "
          "imprime.",
          "7. Cierre el día 13/10/2026 en Cierre del Día y haga su fichero diario."}},
    };
    const Caso& c = casos.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(c.numero);
    Hoy(14);
    const auto antes = pruebas::DesmotadoraAlDia::Entregas();
    const double id =
        vb::Val(Valor("SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '" +
                      c.numero + "'"));
    vexadat::ActoSalida borrar{T::BorrarEntrega};
    borrar.entrega = "0100" + c.numero.substr(2);
    const vexadat::CaminoSalida camino = oEntregas->LeerAsiento(id).Camino({borrar});
    std::vector<T> tipos;
    for (const auto& a : camino.actos) tipos.push_back(a.tipo);
    ASSERT_EQ(tipos, c.actos);

    // Deleted from the list: refused at once, naming the way, nothing asked nor deleted.
    const std::vector<std::string> dicho = BorrarDeLaLista("0100" + c.numero, {ventanas::vbOK});
    ASSERT_EQ(dicho.size(), 1u);
    EXPECT_EQ(dicho.back(), "Existen Anexos superiores asociados al Documento Nº. " +
                                vexadat::NombreEntrega("01", "00", c.numero) +
                                ".\rNo se procesará la baja solicitada.\rPara borrarla:\r" +
                                camino.Numerado());
    for (const std::string& paso : c.pasos)
        EXPECT_NE(dicho.back().find(paso), std::string::npos) << dicho.back();
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    EXPECT_EQ(oEntregas->LeerBaja(id).Entrega, borrar.entrega) << "still stored";

    Seguir(camino, "", "");
    EXPECT_TRUE(borradas.empty());
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Id = " + ado::IdSql(id)), 0);
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Cierres().back().first, Dia(13));

    // Wednesday's own loads, its sheets, its close and its daily file.
    ASSERT_NO_FATAL_FAILURE(CerrarMiercoles(7000));

    // Every other load keeps its day and its quality document; those after the deleted one, one number
    // down.
    std::map<std::string, std::pair<vb::Fecha, long>> esperadas, guardadas;
    for (const auto& [clave, e] : antes) {
        if (clave == "00/" + c.numero) continue;
        const bool baja = clave.substr(0, 2) == "00" && clave > "00/" + c.numero;
        const long n = static_cast<long>(vb::Val(clave.substr(3))) - (baja ? 1 : 0);
        esperadas[clave.substr(0, 3) + vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "000000")] = {
            e.dia, e.anexo};
    }
    for (const auto& [clave, e] : pruebas::DesmotadoraAlDia::Entregas())
        if (e.dia < Dia(14)) guardadas[clave] = {e.dia, e.anexo};
    EXPECT_EQ(guardadas, esperadas);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas_Borradas"), 0);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

INSTANTIATE_TEST_SUITE_P(LibrosAlDia, BajaAsentada, ::testing::Range(0, 2));

namespace {

// The day and Anexo 2 of centre 00's deliveries from 000005 on, as the gin file holds them.
std::map<std::string, std::pair<vb::Fecha, long>> DiaYAnexoDelCentro00Desde5() {
    std::map<std::string, std::pair<vb::Fecha, long>> guardada;
    for (const auto& [clave, e] : pruebas::DesmotadoraAlDia::Entregas())
        if (clave.substr(0, 2) == "00" && clave >= "00/000005") guardada[clave] = {e.dia, e.anexo};
    return guardada;
}

}  // namespace

void LibrosLlevados::CerrarYComprobarTrasElTicketDelDia10() {
    CerrarHasta(Dia(13), Diario());
    ui->ResponderMsgBox(ventanas::vbYes);  // closing today asks first
    CerrarHasta(Dia(14), Diario());
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    EXPECT_EQ(DiaYAnexoDelCentro00Desde5(),
              (std::map<std::string, std::pair<vb::Fecha, long>>{{"00/000005", {Dia(10), 990001}},
                                                                 {"00/000006", {Dia(13), 5}},
                                                                 {"00/000007", {Dia(13), 6}},
                                                                 {"00/000008", {Dia(14), 5555}}}));
    const auto cierres = pruebas::DesmotadoraAlDia::Cierres();
    EXPECT_EQ(cierres.back().first, Dia(14));
    for (const auto& [d, paquete] : cierres) EXPECT_NE(paquete, 0) << vb::FechaISO(d);
    EXPECT_TRUE(oEntregas->BorradasPorDarDeAlta("00", Dia(1)).empty());
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

namespace {

// The loads a way deleted to be typed again are kept with their quality documents: typing one again, its
// grower's load of its day at its centre, the editor proposes its own, and nothing from the new delivery
// number; the ticket, of another day, gets none of theirs. Stored again, a load is no longer kept.
TEST_F(LibrosLlevados, LasCargasBorradasVuelvenConSuPropioAnexo) {
    const vexadat::CaminoSalida camino = BorrarParaVolverADarDeAlta("990001");
    ASSERT_FALSE(camino.actos.empty());
    const std::size_t hasta = 0;
    const std::vector<vexadat::CargaBorrada> guardadas = oEntregas->BorradasPorDarDeAlta("00", Dia(10));
    ASSERT_EQ(guardadas.size(), 2u);
    EXPECT_EQ(guardadas[0].entrega, "01000005");
    EXPECT_EQ(guardadas[1].anexo, 6);
    EXPECT_EQ(guardadas[0].cultivador, "GARCIA LOPEZ, JUAN (11111111H)");
    EXPECT_TRUE(oEntregas->BorradasPorDarDeAlta("01", Dia(8)).empty()) << "the other centre's stay";

    // The editor: the box follows the grower's load of the day typed, until the clerk types over it.
    auto& w = Abrir(ModoRecepcionAnadir);
    PruebaRecepcion::Teclear();
    const auto propuesta = [&](const std::string& dia) {
        ventanas::PonerTexto(w.txtFecha, dia);
        return ventanas::Texto(w.txtDocumentoCalidad);
    };
    EXPECT_EQ(propuesta("13/10/2026"), "000005");
    const std::string hecho = propuesta("10/10/2026");
    EXPECT_NE(hecho, "000005");
    EXPECT_NE(hecho, "000006");
    EXPECT_EQ(propuesta("14/10/2026"), hecho);
    EXPECT_EQ(propuesta("13/10/2026"), "000005");
    ventanas::PonerTexto(w.txtDocumentoCalidad, "000077");
    EXPECT_EQ(propuesta("10/10/2026"), "000077") << "typed by the clerk, it stays";
    f.reset();

    // The ticket's number changed: the box follows only a number the editor proposed, from the number
    // or the centre; the kept load's own and one the clerk typed stay, the centre changed too.
    const auto centro = [](frmGestionRecepcionAlgodon& e, const char* codigo) {
        ventanas::ListIndex(e.cboProcedenciaAlgodon,
                            e.cboProcedenciaAlgodon->findText(codigo, Qt::MatchStartsWith));
        EXPECT_EQ(ventanas::Texto(e.txtCodigoCentroRecepcion), codigo);
    };
    struct Caso {
        std::string nombre, dia, tecleado;  // the day typed, and the box typed over, if it is
        bool suya;                          // the box holds the kept load's own
    };
    for (const Caso& c :
         std::vector<Caso>{{"propuesto por el número", "14/10/2026", "", false},
                           {"el de la carga borrada", "13/10/2026", "", true},
                           {"tecleado", "14/10/2026", "000077", false},
                           {"tecleado igual al de la carga borrada", "14/10/2026", "000005", false}}) {
        SCOPED_TRACE(c.nombre);
        auto& e = Abrir(ModoRecepcionAnadir);
        PruebaRecepcion::Teclear();
        ventanas::PonerTexto(e.txtFecha, c.dia);
        if (!c.tecleado.empty()) ventanas::PonerTexto(e.txtDocumentoCalidad, c.tecleado);
        const std::string antes = ventanas::Texto(e.txtDocumentoCalidad);
        EXPECT_EQ(antes == "000005", c.suya || c.tecleado == "000005");
        ventanas::PonerTexto(e.txtNumeroEntrega, "000041");
        e.txtNumeroEntrega_LostFocus();
        const bool suyo = !c.tecleado.empty() || c.suya;
        EXPECT_EQ(ventanas::Texto(e.txtDocumentoCalidad) == antes, suyo);
        // To the other centre and back, its number proposed again each time.
        centro(e, "01");
        if (!c.tecleado.empty()) {
            EXPECT_EQ(ventanas::Texto(e.txtDocumentoCalidad), antes);
        }
        centro(e, "00");
        if (suyo) {
            EXPECT_EQ(ventanas::Texto(e.txtDocumentoCalidad), antes);
        }
        f.reset();
    }

    // The rest of the way: the ticket with its own document, the loads with theirs, proposed.
    SeguirDesde(camino, hasta, "990001");
    EXPECT_TRUE(oEntregas->BorradasPorDarDeAlta("00", Dia(1)).empty());
    // Wednesday's own load, and its close.
    gin->Entrega("00", 8, Dia(14), 8);
    std::string cierre;
    ASSERT_TRUE(gin->Cerrar(Dia(14), &cierre)) << cierre;
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    EXPECT_EQ(DiaYAnexoDelCentro00Desde5(),
              (std::map<std::string, std::pair<vb::Fecha, long>>{{"00/000005", {Dia(10), 990001}},
                                                                 {"00/000006", {Dia(13), 5}},
                                                                 {"00/000007", {Dia(13), 6}},
                                                                 {"00/000008", {Dia(14), 8}}}));
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

// Another workstation stores a load of today after the ticket and before the loads deleted are typed
// again: the first of them is refused naming that load, with the way from there, which types again the
// other load still deleted and not the one refused; followed, and the days closed again, the books agree
// and every load keeps its day and its quality document.
TEST_F(LibrosLlevados, OtroPuestoEntreElTicketYLasCargasBorradas) {
    using T = vexadat::ActoSalida::Tipo;
    const vexadat::CaminoSalida camino = BorrarParaVolverADarDeAlta("990001");
    ASSERT_LT(SeguirHasta(camino, T::AltaEntregasBorradas, "990001"), camino.actos.size());
    ASSERT_EQ(borradas.size(), 2u);

    ado::Connection puesto;
    puesto.Open(ConexionBD->Fichero());
    gin->Entrega("00", 6, Dia(14), 5555, &puesto);

    // The first load deleted, typed again with the number that followed the ticket and its own document.
    // The refusal's way begins with the program's move, offered in its box: declined here, followed below.
    ui->ResponderMsgBox(ventanas::vbNo);
    const std::vector<std::string> dicho = GuardarNueva("000006", "13/10/2026", false);
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    ASSERT_EQ(dicho.size(), 1u);
    EXPECT_EQ(
        dicho[0].substr(dicho[0].rfind('\r')),
        "\r¿Desea que el programa mueva ahora la entrega 01000006 2 números adelante, con todo lo que es?");
    EXPECT_EQ(ventanas::Texto(f->txtDocumentoCalidad), "000005");
    EXPECT_NE(dicho[0].find("Ese número ya lo tiene el documento de control 01000006 del 14/10/2026"),
              std::string::npos)
        << dicho[0];
    f.reset();
    const vexadat::CaminoSalida sigue = oEntregas->LeerCabida("00", "000007", Dia(13), 5).Camino();
    EXPECT_NE(dicho[0].find(sigue.Numerado()), std::string::npos) << dicho[0];
    std::vector<T> tipos;
    for (const auto& a : sigue.actos) tipos.push_back(a.tipo);
    // The other workstation's load moves on past both, and the closes the first way undid are still owed.
    ASSERT_EQ(tipos, (std::vector<T>{T::MoverEntregas, T::AltaEntrega, T::AltaEntregasBorradas,
                                     T::HacerHojasDesde, T::CerrarElDia}));
    EXPECT_EQ(sigue.actos[0].entrega, "01000006");
    EXPECT_EQ(sigue.actos[0].paso, 2);
    EXPECT_EQ(sigue.actos[1].entrega, "01000006");
    EXPECT_EQ(sigue.actos[4].hasta, Dia(13));
    ASSERT_EQ(sigue.actos[2].yaBorradas.size(), 1u);
    EXPECT_EQ(sigue.actos[2].yaBorradas[0].anexo, 6) << "the one refused is not typed again after itself";
    // The ticket's day has no sheet yet: the sheets are made from it on.
    EXPECT_EQ(sigue.actos[3].dia, Dia(10));

    // Followed: the refused load is no longer among those to type again.
    borradas.erase(borradas.begin());
    anexos.erase(anexos.begin());
    Seguir(sigue, "", "000005");
    EXPECT_TRUE(borradas.empty());
    CerrarYComprobarTrasElTicketDelDia10();
}

// Another workstation stores a load of today after the way's sheets are deleted and before the program
// moves the later loads: the ticket typed again is refused with the way from there, which moves that load
// too and still ends with the closes the first way undid. Followed, and the days closed again, the books
// agree and every load keeps its day and its quality document.
TEST_F(LibrosLlevados, OtroPuestoAntesDeMoverLasCargasEntraEnElCamino) {
    using T = vexadat::ActoSalida::Tipo;
    Hoy(14);
    ASSERT_EQ(GuardarNueva("000007", "10/10/2026", false, "990001").size(), 1u);
    f.reset();
    const vexadat::CaminoSalida camino = oEntregas->LeerCabida("00", "000007", Dia(10)).Camino();
    ASSERT_LT(SeguirHasta(camino, T::MoverEntregas, "990001"), camino.actos.size());

    ado::Connection puesto;
    puesto.Open(ConexionBD->Fichero());
    gin->Entrega("00", 7, Dia(14), 5555, &puesto);

    const vexadat::CaminoSalida sigue = oEntregas->LeerCabida("00", "000008", Dia(10)).Camino();
    std::vector<T> tipos;
    for (const auto& a : sigue.actos) tipos.push_back(a.tipo);
    ASSERT_EQ(tipos, (std::vector<T>{T::MoverEntregas, T::AltaEntrega, T::HacerHojasDesde, T::CerrarElDia}));
    EXPECT_EQ(sigue.actos[0].entrega, "01000005");
    EXPECT_EQ(sigue.actos[0].entregaHasta, "01000007");
    EXPECT_EQ(sigue.actos[1].entrega, "01000005");
    EXPECT_EQ(sigue.actos[3].dia, Dia(10));
    EXPECT_EQ(sigue.actos[3].hasta, Dia(13));
    EXPECT_TRUE(sigue.actos[3].enviado);

    Seguir(sigue, "", "990001");
    CerrarYComprobarTrasElTicketDelDia10();
}

// A load typed with a number its centre lacks others before is refused naming, among the loads deleted
// to be typed again, those of its day or an earlier one, whose numbers come first; a load of an earlier
// day than all of them is told only to check its number. Typed in their order, the way goes on.
TEST_F(LibrosLlevados, LaQueDejaHuecoNombraLasCargasBorradasQueVanAntes) {
    const std::string calidad = "990001";
    const vexadat::CaminoSalida camino = BorrarParaVolverADarDeAlta(calidad);
    const std::size_t alta = 0;
    ASSERT_LT(alta, camino.actos.size());
    ASSERT_EQ(camino.actos[alta].entrega, "01000005");
    ASSERT_EQ(oEntregas->BorradasPorDarDeAlta("00", Dia(1)).size(), 2u);

    const std::string falta =
        " no puede recogerse en ninguna hoja del Libro de Registro de Entradas: falta antes la entrega "
        "01000005, y las hojas recogen los números de cada centro seguidos desde el 1. La entrega no se ha "
        "guardado; revise su número o dé de alta antes las que faltan";
    // The ticket one number on: the loads deleted are of a later day, and take later numbers.
    EXPECT_EQ(GuardarNueva("000006", "10/10/2026", false, calidad),
              std::vector<std::string>{"La entrega 01000006 del 10/10/2026" + falta + "."});
    EXPECT_EQ(Foco(), "txtNumeroEntrega");
    f.reset();
    // A load of Tuesday: both deleted loads are of its day, the first by number named first.
    EXPECT_EQ(
        GuardarNueva("000006", "13/10/2026", false, "000777"),
        std::vector<std::string>{
            "La entrega 01000006 del 13/10/2026" + falta +
            ", empezando, por este orden, por las cargas que borró para volver a darlas de alta: la "
            "01000005 del 13/10/2026, de 15.000 kilos netos, del cultivador GARCIA LOPEZ, JUAN "
            "(11111111H), con el Nº de Documento Calidad (Anexo 2) 000005; y la 01000006 del "
            "13/10/2026, de 16.000 kilos netos, del cultivador GARCIA LOPEZ, JUAN (11111111H), con el Nº "
            "de Documento Calidad (Anexo 2) 000006."});
    f.reset();
    // The second deleted load itself, with its own paper: only the first goes before it.
    EXPECT_EQ(
        GuardarNueva("000006", "13/10/2026", false, "000006"),
        std::vector<std::string>{
            "La entrega 01000006 del 13/10/2026" + falta +
            ", empezando por la carga que borró para volver a darla de alta: la 01000005 del "
            "13/10/2026, de 15.000 kilos netos, del cultivador GARCIA LOPEZ, JUAN (11111111H), con el Nº de "
            "Documento Calidad (Anexo 2) 000005."});
    f.reset();
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = '00' AND Numero_Entrega >= "
                     "'000005'"),
              0);

    // In their order, as the way says, the ticket and the loads are stored and the days close again.
    SeguirDesde(camino, alta, calidad);
    EXPECT_TRUE(oEntregas->BorradasPorDarDeAlta("00", Dia(1)).empty());
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

// The loads of later days a ticket's way deletes went to the authority in Tuesday's deliveries
// package. Each row: Wednesday's loads and packages, then a load of an earlier day typed with the number
// the editor proposes. When every later load of its centre that went in a package went in the last one
// made, the way begins by undoing it in the packages window and ends making it again; followed, the
// books agree, Wednesday closes and every load is in a package once more. When one went in a package
// that is not the last, no act of the program makes room: only the authority can.
class PaqueteDeEntregas : public EntregaOlvidada {
protected:
    void Exportar() {
        ReiniciarEstadoProceso();
        ASSERT_TRUE(ExportarPaquete("01", ParametrosPaqueteUnico()));
    }
};

TEST_P(PaqueteDeEntregas, ElUltimoSeDeshaceParaHacerSitioYSeHaceDeNuevo) {
    using T = vexadat::ActoSalida::Tipo;
    Hoy(14);
    Exportar();
    ASSERT_EQ(UltimoPaqueteEntregas(), 1);
    const std::string orvania =
        "Solo la Orvania puede corregir la numeración del centro: pídale que anule las enviadas o que le "
        "diga "
        "con qué número debe darse de alta esta entrega.";
    struct Caso {
        std::string nombre;
        std::function<void()> antes;
        int dia;
        long paquete;          // the package the way undoes; 0: only the authority can make room
        std::string palabras;  // the refusal, whole, where the row checks it
    };
    const std::vector<Caso> casos = {
        {"el ticket del sábado; el último paquete lleva las posteriores", [] {}, 10, 1,
         "No se pueden dar de alta más entregas para el dia 10/10/2026. El día ya está cerrado. La entrega "
         "01000007 del 10/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de Entradas: su "
         "número va tras el de la entrega 01000006, que es de un día posterior (13/10/2026), y los números "
         "de cada centro siguen el orden de los días. La entrega no se ha guardado.\rPara guardarla con esa "
         "fecha:\r"
         "1. Deshaga el paquete de entregas 1, el último que se hizo, con \"Borrar\" en la fila del tipo 01 "
         "de Exportación Paquetes (sus entregas vuelven a quedar por enviar).\r"
         "2. Deshaga en Cierre del Día el cierre del día 13/10/2026 (un cierre ya enviado en el fichero "
         "diario pide el código de apertura que da la Orvania).\r"
         "3. Borre del Libro de Contabilidad de Existencias de Algodón Sin Desmotar la hoja 0003.\r"
         "4. Borre del Libro de Registro de Entradas la hoja 0003.\r"
         "5. El programa mueve las entregas de la 01000005 a la 01000006 un número adelante, cada una con "
         "todo lo que es (acéptelo al guardar de nuevo la entrega del 10/10/2026): retire sus documentos "
         "de control y entregue los nuevos que imprime.\r"
         "6. Dé de alta la entrega del 10/10/2026 con el número 01000005 y el Nº de Documento Calidad "
         "(Anexo 2) de su propio documento.\r"
         "7. Haga, por orden de fecha, las hojas de cada día desde el 10/10/2026 (las borradas y las de "
         "ese día): la del Libro de Registro de Entradas y después, si el día tiene apuntes, la del Libro "
         "de Contabilidad de Existencias de Algodón Sin Desmotar.\r"
         "8. Cierre en Cierre del Día, uno tras otro, los días del 10/10/2026 al 13/10/2026, haciendo tras "
         "cada cierre su fichero diario.\r"
         "9. Haga de nuevo el paquete de entregas con \"Añadir\" en la fila del tipo 01 de Exportación "
         "Paquetes.\r"
         "Si el paquete de entregas 1 ya se envió a la Orvania, no lo deshaga: ninguna acción del programa "
         "puede hacerle sitio. " +
             orvania},
        {"el ticket del martes; la posterior, de hoy, solo en el último paquete",
         [this] {
             gin->Entrega("00", 7, Dia(14), 7);
             Exportar();
         },
         13, 2, ""},
        {"el ticket del sábado; las posteriores en dos paquetes",
         [this] {
             gin->Entrega("00", 7, Dia(14), 7);
             Exportar();
         },
         10, 0,
         "No se pueden dar de alta más entregas para el dia 10/10/2026. El día ya está cerrado. La entrega "
         "01000008 del 10/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de Entradas: su "
         "número va tras el de la entrega 01000007, que es de un día posterior (14/10/2026), y los números "
         "de cada centro siguen el orden de los días. La entrega no se ha guardado.\rNinguna acción del "
         "programa puede hacerle sitio: de las entregas de la 01000007 a la 01000005, de días posteriores, "
         "alguna ya se envió a la Orvania en un paquete. " +
             orvania},
        {"el ticket del sábado; el último paquete lleva solo una carga del otro centro",
         [this] {
             gin->Entrega("01", 4, Dia(14), 10004);
             Exportar();
         },
         10, 0, ""},
    };
    const Caso& c = casos.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(c.nombre);
    c.antes();
    const auto antes = pruebas::DesmotadoraAlDia::Entregas();
    const long propuesto =
        static_cast<long>(
            vb::Val(Valor("SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = '00'"))) +
        1;
    const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(propuesto)), "000000");
    const std::string calidad = "990001";

    const std::vector<std::string> dicho =
        GuardarNueva(numero, vb::Format(vb::Variant(Dia(c.dia)), "dd/mm/yyyy"), false, calidad);
    ASSERT_EQ(dicho.size(), 1u);
    if (!c.palabras.empty()) {
        EXPECT_EQ(dicho[0], c.palabras);
    }
    f.reset();
    const vexadat::CaminoSalida camino = oEntregas->LeerCabida("00", numero, Dia(c.dia)).Camino();
    EXPECT_NE(dicho[0].find(camino.Numerado()), std::string::npos) << dicho[0];
    if (c.paquete == 0) {
        EXPECT_TRUE(camino.actos.empty());
        EXPECT_NE(camino.quien.find(orvania), std::string::npos) << camino.quien;
        EXPECT_EQ(pruebas::DesmotadoraAlDia::Entregas(), antes) << "nothing changed";
        return;
    }
    std::vector<T> tipos;
    for (const auto& a : camino.actos) tipos.push_back(a.tipo);
    ASSERT_EQ(tipos, (std::vector<T>{T::DeshacerPaqueteEntregas, T::DeshacerCierres, T::BorrarHojasAlgodon,
                                     T::BorrarHojasRegistro, T::MoverEntregas, T::AltaEntrega,
                                     T::HacerHojasDesde, T::CerrarElDia, T::HacerPaqueteEntregas}));
    EXPECT_EQ(camino.actos.front().paquete, c.paquete);

    // Carried out: the package made again under the number it had, and nothing left unsent.
    Seguir(camino, "", calidad);
    EXPECT_EQ(UltimoPaqueteEntregas(), c.paquete);
    // Then Wednesday closes, its sheets made and its daily file sent: its own loads first, unless the
    // way typed one of today's again, and made today's sheets with it.
    if (Contar("SELECT Id FROM Relacion_De_Entradas WHERE Fecha_Relacion >= '2026-10-14'") == 0) {
        gin->Entrega("00", propuesto + 1, Dia(14), 8);
        std::string cierre;
        ASSERT_TRUE(gin->Cerrar(Dia(14), &cierre)) << cierre;
    } else {
        ui->ResponderMsgBox(ventanas::vbYes);  // closing today asks first
        CerrarHasta(Dia(14), Diario());
    }
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    const auto cierres = pruebas::DesmotadoraAlDia::Cierres();
    EXPECT_EQ(cierres.back().first, Dia(14));
    for (const auto& [d, paquete] : cierres) EXPECT_NE(paquete, 0) << vb::FechaISO(d);
    // The ticket on its day with its own quality document; the loads it moved, one number on, with theirs.
    const auto entregas = pruebas::DesmotadoraAlDia::Entregas();
    const std::string ticket =
        Valor("SELECT Numero_Entrega FROM Entregas WHERE Numero_Documento_Calidad = 990001");
    ASSERT_EQ(entregas.count("00/" + ticket), 1u);
    EXPECT_EQ(entregas.at("00/" + ticket).dia, Dia(c.dia));
    for (const auto& [clave, e] : antes) {
        const bool movida = clave.substr(0, 2) == "00" && clave.substr(3) >= ticket;
        const std::string ahora =
            clave.substr(0, 3) +
            vb::Format(vb::Variant(static_cast<std::int32_t>(vb::Val(clave.substr(3)) + (movida ? 1 : 0))),
                       "000000");
        ASSERT_EQ(entregas.count(ahora), 1u) << clave;
        EXPECT_EQ(entregas.at(ahora).dia, e.dia) << clave;
        EXPECT_EQ(entregas.at(ahora).anexo, e.anexo) << clave;
    }
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

INSTANTIATE_TEST_SUITE_P(LibrosAlDia, PaqueteDeEntregas, ::testing::Range(0, 4));

// Between the refusal and its first act, another workstation makes the next deliveries package: the
// packages window's "Borrar", on the list it showed, undoes nothing and says so; the ticket typed again
// is told that only the authority can make room now.
TEST_F(LibrosLlevados, OtroPaqueteDeEntregasHechoAntesDeDeshacerElUltimo) {
    using T = vexadat::ActoSalida::Tipo;
    Hoy(14);
    ReiniciarEstadoProceso();
    ASSERT_TRUE(ExportarPaquete("01", ParametrosPaqueteUnico()));
    const std::string calidad = "990001";
    ASSERT_EQ(GuardarNueva("000007", "10/10/2026", false, calidad).size(), 1u);
    f.reset();
    const vexadat::CaminoSalida camino = oEntregas->LeerCabida("00", "000007", Dia(10)).Camino();
    ASSERT_FALSE(camino.actos.empty());
    ASSERT_EQ(camino.actos.front().tipo, T::DeshacerPaqueteEntregas);
    ASSERT_EQ(camino.actos.front().paquete, 1);

    auto w = PaquetesDeEntregas(1);
    // Meanwhile, at another workstation, whose export this window's list is not told of: a load of the
    // other centre and the next deliveries package.
    {
        const auto recargar = std::exchange(RecargarListaPaquetes, {});
        gin->Entrega("01", 4, Dia(14), 10004);
        ReiniciarEstadoProceso();
        ASSERT_TRUE(ExportarPaquete("01", ParametrosPaqueteUnico()));
        RecargarListaPaquetes = recargar;
    }
    Mensajes();
    ui->ResponderMsgBox(ventanas::vbYes);
    w->Lista().Pulsar("Borrar");
    EXPECT_EQ(Mensajes().back(), TextoOtroPuestoCambioElUltimo("01", 1, 2));
    EXPECT_EQ(UltimoPaqueteEntregas(), 2);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Numero_Paquete = 1"),
              Contar("SELECT Id FROM Entregas WHERE Fecha_Recepcion < '2026-10-14'"));
    w->Unload();

    const std::vector<std::string> dicho = GuardarNueva("000007", "10/10/2026", false, calidad);
    ASSERT_EQ(dicho.size(), 1u);
    EXPECT_NE(dicho[0].find("La entrega no se ha guardado.\rNinguna acción del programa puede hacerle sitio"),
              std::string::npos)
        << dicho[0];
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

// ---- loads deleted to be typed again and left so

// The gin's loads 01000005 and 01000006 of Tuesday, deleted to be typed again by the way of the ticket of
// the 10th, followed up to storing the ticket and left there (Tuesday's close and sheets undone).
class CargasPorVolver : public LibrosLlevados {
protected:
    void SetUp() override {
        LibrosLlevados::SetUp();
        ASSERT_FALSE(BorrarParaVolverADarDeAlta("990001").actos.empty());
        ASSERT_EQ(borradas.size(), 2u);
    }
    // What the register sheet of `d` says, refused.
    std::string HojaRechazada(int d) {
        Mensajes();
        TotalesRelacion t;
        EXPECT_EQ(ValidarEntregas({SiguienteNumeroRelacion(), Dia(d), personal}, t),
                  ResultadoRelacion::Rechazada);
        const auto m = Mensajes();
        return m.empty() ? std::string() : m.back();
    }
    // What the next close says, refused.
    std::string CierreRechazado() {
        Mensajes();
        EXPECT_FALSE(AccionAñadirCierre());
        const auto m = Mensajes();
        return m.empty() ? std::string() : m.back();
    }
    // "Cargas borradas" in the deliveries list, each question answered in turn: what the list said.
    std::vector<std::string> Descartar(std::initializer_list<int> respuestas) {
        frmRecepcionAlgodon lista;
        lista.Load();
        Mensajes();
        for (int r : respuestas) ui->ResponderMsgBox(r);
        lista.Lista().Pulsar("CargasBorradas");
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        return Mensajes();
    }
    static constexpr const char* Quinta =
        "la 01000005 del 13/10/2026, de 15.000 kilos netos, del cultivador GARCIA LOPEZ, JUAN (11111111H), "
        "con el "
        "Nº "
        "de Documento Calidad (Anexo 2) 000005";
    static constexpr const char* Sexta =
        "la 01000006 del 13/10/2026, de 16.000 kilos netos, del cultivador GARCIA LOPEZ, JUAN (11111111H), "
        "con el "
        "Nº "
        "de Documento Calidad (Anexo 2) 000006";
};

// Tuesday's register sheet and close refuse naming the loads, with their kilos and quality documents; the
// deletion of Friday's 01000004, on a sheet of a closed day, is refused with a way that types them again
// before it makes the sheets. Followed, they are back with their own quality documents, the books agree
// and the days close again, Wednesday's too.
TEST_F(CargasPorVolver, LasNombranLaBajaAsentadaLaHojaYElCierre) {
    using T = vexadat::ActoSalida::Tipo;
    const std::string ambas = std::string(Quinta) + "; y " + Sexta;
    const std::string volver =
        "Vuelva a dar de alta, con los números que siguen y por este orden, las entregas que ya borró y aún "
        "no "
        "ha vuelto a dar de alta (" +
        ambas + "), y entregue sus nuevos documentos de control";
    EXPECT_EQ(
        HojaRechazada(13),
        "La hoja del Libro de Registro de Entradas del 13/10/2026 dejaría fuera los kilos de las cargas que "
        "borró para volver a darlas de alta y aún no ha vuelto a dar de alta. " +
            volver +
            ", o si no va a volver a dar de alta esas cargas, descártelas con \"Cargas borradas\" en "
            "Recepción de Algodón (queda anotado quién y cuándo).");
    const std::string cierre = CierreRechazado();
    EXPECT_NE(
        cierre.find("Quedan cargas borradas para volver a darlas de alta, recibidas el día 13/10/2026 o "
                    "antes."),
        std::string::npos)
        << cierre;
    EXPECT_NE(cierre.find(volver), std::string::npos) << cierre;

    // The booked deletion of another load names them before its sheets.
    const double id = vb::Val(
        Valor("SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '000004'"));
    vexadat::ActoSalida borrar{T::BorrarEntrega};
    borrar.entrega = "01000004";
    const vexadat::CaminoSalida camino = oEntregas->LeerAsiento(id).Camino({borrar});
    std::vector<T> tipos;
    for (const auto& a : camino.actos) tipos.push_back(a.tipo);
    ASSERT_EQ(tipos, (std::vector<T>{T::DeshacerCierres, T::BorrarHojasAlgodon, T::BorrarHojasRegistro,
                                     T::BorrarEntrega, T::AltaEntregasBorradas, T::HacerHojasDesde,
                                     T::CerrarElDia}));
    const std::vector<std::string> dicho = BorrarDeLaLista("0100000004", {ventanas::vbOK});
    ASSERT_EQ(dicho.size(), 1u);
    EXPECT_EQ(dicho.back(),
              "Existen Anexos superiores asociados al Documento Nº. 01000004.\rNo se procesará la "
              "baja solicitada.\rPara borrarla:\r" +
                  camino.Numerado());
    EXPECT_NE(dicho.back().find("\r5. " + volver + ".\r6. Haga"), std::string::npos) << dicho.back();

    Seguir(camino, "", "");
    EXPECT_TRUE(borradas.empty());
    EXPECT_EQ(Contar("SELECT Id FROM Entregas_Borradas"), 0);
    ASSERT_NO_FATAL_FAILURE(CerrarMiercoles(7000));
    // Back one number down, on their day, each with its own quality document.
    const auto entregas = pruebas::DesmotadoraAlDia::Entregas();
    EXPECT_EQ(entregas.at("00/000004"),
              (pruebas::EntregaLlevada{Dia(13), 5, entregas.at("00/000004").paquete}));
    EXPECT_EQ(entregas.at("00/000005"),
              (pruebas::EntregaLlevada{Dia(13), 6, entregas.at("00/000005").paquete}));
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

// A kept quality document is refused on another load, naming the load it belongs to, and the load stays
// to be typed again; the editor proposes it to its own load. A load that will not come back is dismissed
// in the deliveries list, asked one by one: kept with who and when, it is named no more, and the days
// close without it, to the next.
TEST_F(CargasPorVolver, SuAnexoEsSuyoYLaQueNoVuelveSeDescarta) {
    struct Caso {
        std::string nombre, dia, centro, calidad, carga;
    };
    for (const Caso& c : std::vector<Caso>{{"otro día", "14/10/2026", "", "000005", Quinta},
                                           {"otro centro", "13/10/2026", "01 - (SUR)", "000006", Sexta}}) {
        SCOPED_TRACE(c.nombre);
        const long siguiente =
            static_cast<long>(vb::Val(Valor("SELECT max(Numero_Entrega) FROM Entregas WHERE "
                                            "Codigo_Centro_Recepcion = '" +
                                            std::string(c.centro.empty() ? "00" : "01") + "'"))) +
            1;
        const std::vector<std::string> dicho =
            GuardarNueva(vb::Format(vb::Variant(static_cast<std::int32_t>(siguiente)), "000000"), c.dia,
                         false, c.calidad, c.centro);
        ASSERT_EQ(dicho.size(), 1u);
        EXPECT_EQ(dicho[0],
                  "El Nº Documento Calidad (Anexo 2) " + c.calidad +
                      " es el de la carga que borró para volver a darla de alta: " + c.carga +
                      ". Solo esa carga, al volver a darla de alta con su fecha y su cultivador, puede "
                      "llevarlo. La entrega no se ha guardado; revise su Nº Documento Calidad (Anexo 2).");
        EXPECT_EQ(Foco(), "txtDocumentoCalidad");
        f.reset();
    }
    EXPECT_EQ(oEntregas->BorradasPorDarDeAlta("00", Dia(1)).size(), 2u);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Numero_Documento_Calidad IN (5, 6)"), 0);
    // Its own load, of its day and grower at its centre, is proposed it, the kilos telling the two apart.
    auto& w = Abrir(ModoRecepcionAnadir);
    PruebaRecepcion::Teclear();
    ventanas::PonerTexto(w.txtFecha, "13/10/2026");
    EXPECT_EQ(ventanas::Texto(w.txtDocumentoCalidad), "000005");
    EXPECT_EQ(oEntregas->DocumentoCalidadDeCarga("00", Dia(13), {cultivador}, 16000), 6);
    EXPECT_EQ(oEntregas->DocumentoCalidadDeCarga("00", Dia(13), {personal, cultivador}, 0), 5);
    EXPECT_EQ(oEntregas->DocumentoCalidadDeCarga("00", Dia(13), {personal}, 16000), 0);
    f.reset();

    // Asked about each: the first dismissed, the second kept.
    std::vector<std::string> dicho = Descartar({ventanas::vbYes, ventanas::vbNo});
    ASSERT_EQ(dicho.size(), 3u);
    EXPECT_EQ(dicho[0],
              "Carga borrada para volver a darla de alta: " + std::string(Quinta) +
                  ".\r¿La descarta? Pulse Sí solo si no va a volver a darla de alta (no se recibió, o "
                  "no vale): quedará anotado quién la descartó y cuándo, y las hojas y los cierres "
                  "dejarán de pedirla. Si va a darla de alta, pulse No.");
    EXPECT_EQ(dicho[2], "Carga descartada: 01000005.");
    EXPECT_EQ(
        Contar("SELECT Id FROM Entregas_Borradas WHERE Numero_Entrega = '000005' AND Fecha_Descarte IS NOT "
               "NULL AND Usuario_Descarte IS NOT NULL"),
        1);
    const std::string hoja = HojaRechazada(13);
    EXPECT_NE(hoja.find(Sexta), std::string::npos) << hoja;
    EXPECT_EQ(hoja.find("01000005"), std::string::npos) << hoja;
    dicho = Descartar({ventanas::vbYes});
    EXPECT_EQ(dicho.back(), "Carga descartada: 01000006.");
    EXPECT_EQ(Descartar({}),
              std::vector<std::string>{"No queda ninguna carga borrada por volver a dar de alta."});
    // Kept, dismissed.
    EXPECT_EQ(Contar("SELECT Id FROM Entregas_Borradas WHERE Fecha_Descarte IS NOT NULL"), 2);

    // The days go on without them, to Wednesday's close.
    HacerHojasDesde(Dia(13));
    CerrarHasta(Dia(13), Diario());
    gin->Entrega("00", 5, Dia(14), 8005);
    gin->Entrega("01", 4, Dia(14), 8104);
    std::string cierre;
    ASSERT_TRUE(gin->Cerrar(Dia(14), &cierre)) << cierre;
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Cierres().back().first, Dia(14));
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

// Tuesday's last load of centre 00, 01000006, deleted to be typed again once Tuesday's close and sheets
// were undone, and left so. Each row: a way over the books that reaches Tuesday, and so would leave its
// kilos out, names it with its kilos and quality document before the sheets it makes, or last; followed,
// the refused act succeeds, the load is back on its day with its own quality document, and the days close
// to Wednesday's with the books agreeing.
class CargaPorVolverEnLosCaminos : public LibrosLlevados {
protected:
    void SetUp() override {
        using T = vexadat::ActoSalida::Tipo;
        LibrosLlevados::SetUp();
        Hoy(14);
        const std::string martes = "'" + vb::FechaISO(Dia(13)) + "'";
        vexadat::ActoSalida deshacer{T::DeshacerCierres}, algodon{T::BorrarHojasAlgodon},
            registro{T::BorrarHojasRegistro}, borrar{T::BorrarEntregas};
        deshacer.dia = deshacer.hasta = Dia(13);
        algodon.hoja = Valor("SELECT Numero_Hoja FROM Libro_Contabilidad_Algodon WHERE Fecha = " + martes);
        registro.hoja =
            Valor("SELECT Numero_Relacion FROM Relacion_De_Entradas WHERE Fecha_Relacion = " + martes);
        borrar.entrega = borrar.entregaHasta = "01000006";
        Seguir({{deshacer, algodon, registro, borrar}}, "", "");
        ASSERT_EQ(borradas.size(), 1u);
        ASSERT_EQ(vexadat::CargasPorVolver(*ConexionBD).size(), 1u);
    }
    // The acts of a way over the books, each through its window or routine.
    void SeguirEnLosLibros(const vexadat::CaminoSalida& camino) {
        using T = vexadat::ActoSalida::Tipo;
        for (const auto& a : camino.actos) {
            SCOPED_TRACE(a.Frase());
            switch (a.tipo) {
                case T::BorrarHojasLibros: {
                    // The raw-cotton book's sheets of that day or later, the last first, in its window.
                    ASSERT_EQ(a.libros, std::vector<std::string>{vexadat::kLibroAlgodonBruto});
                    const std::string desde = "'" + vb::FechaISO(a.dia) + "'";
                    while (const long hojas =
                               Contar("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Fecha >= " + desde)) {
                        vexadat::ActoSalida ultima{T::BorrarHojasAlgodon};
                        ultima.hoja = Valor("SELECT max(Numero_Hoja) FROM Libro_Contabilidad_Algodon");
                        BorrarHojasAlgodon(ultima);
                        ASSERT_EQ(Contar("SELECT Id FROM Libro_Contabilidad_Algodon WHERE Fecha >= " + desde),
                                  hojas - 1);
                    }
                    break;
                }
                case T::CrearHojaRegistro: {
                    TotalesRelacion t;
                    ASSERT_EQ(ValidarEntregas({SiguienteNumeroRelacion(), a.dia, personal}, t),
                              ResultadoRelacion::Guardada);
                    break;
                }
                case T::CrearHojaLibro: {
                    frmLibroContabilidadAlgodon libro;
                    libro.Load();
                    ventanas::PonerTexto(libro.txtNumeroHoja, SiguienteNumeroHoja());
                    ASSERT_TRUE(libro.GuardarHoja(a.dia, personal));
                    break;
                }
                case T::CerrarElDia:
                    CerrarHasta(std::max(a.dia, a.hasta), Diario());
                    break;
                default:
                    Seguir({{a}}, "", "");
            }
        }
    }
};

TEST_P(CargaPorVolverEnLosCaminos, LaNombraCadaCaminoQueLlegaASuDiaHastaElCierre) {
    using T = vexadat::ActoSalida::Tipo;
    const long anexo = anexos.at(0);
    struct Caso {
        std::string nombre;
        // The refused act, its way read as its refusal reads it, and what it said; then the refused act
        // again, once the way is followed (nothing when the way itself ends in it).
        std::function<vexadat::CaminoSalida(std::string& dicho)> rechazar;
        std::function<void()> despues;
    };
    const std::vector<Caso> casos{
        {"las entregas sin hoja del cierre del martes",
         [](std::string& dicho) {
             dicho = TextoEntregasSinHoja(Dia(13));
             return SalidaEntregasSinHoja(Dia(13));
         },
         // The raw-cotton book takes Tuesday's entry within the week, before Wednesday's.
         [this] {
             frmLibroContabilidadAlgodon libro;
             libro.Load();
             ventanas::PonerTexto(libro.txtNumeroHoja, SiguienteNumeroHoja());
             EXPECT_TRUE(libro.GuardarHoja(Dia(13), personal)) << testing::PrintToString(Mensajes());
         }},
        {"la hoja del Libro de Registro del martes tras la hoja del libro de algodón de ese día",
         [this](std::string& dicho) {
             // A raw-cotton movement of Tuesday, and its sheet, made before the register sheet.
             oContabilidadAlgodon->LimpiarCampos();
             oContabilidadAlgodon->FechaAsiento(Dia(13));
             oContabilidadAlgodon->EntradaSalida("S");
             oContabilidadAlgodon->Concepto("MERMA");
             oContabilidadAlgodon->Cantidad(100);
             oContabilidadAlgodon->IdLibroContabilidad(0);
             oContabilidadAlgodon->IdRelacionEntrada(0);
             oContabilidadAlgodon->Añadir(false, 0);
             frmLibroContabilidadAlgodon libro;
             libro.Load();
             ventanas::PonerTexto(libro.txtNumeroHoja, SiguienteNumeroHoja());
             EXPECT_TRUE(libro.GuardarHoja(Dia(13), personal));
             Mensajes();
             TotalesRelacion t;
             EXPECT_EQ(ValidarEntregas({SiguienteNumeroRelacion(), Dia(13), personal}, t),
                       ResultadoRelacion::Rechazada);
             const auto m = Mensajes();
             dicho = m.empty() ? std::string() : m.back();
             vexadat::CaminoSalida camino = SalidaHojasAlgodonDesde(Dia(13));
             vexadat::NombrarCargasPorVolver(*ConexionBD, camino, Dia(13));
             return camino;
         },
         [this] {
             HacerHojasDesde(Dia(13));
             CerrarHasta(Dia(13), Diario());
         }},
    };
    const Caso& c = casos.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(c.nombre);
    std::string dicho;
    const vexadat::CaminoSalida camino = c.rechazar(dicho);
    ASSERT_TRUE(camino.quien.empty()) << camino.quien;
    // Named whole, before the first sheet or close the way makes, and said so.
    const auto vuelta = std::find_if(camino.actos.begin(), camino.actos.end(),
                                     [](const auto& a) { return a.tipo == T::AltaEntregasBorradas; });
    ASSERT_NE(vuelta, camino.actos.end()) << camino.Numerado();
    ASSERT_EQ(vuelta->yaBorradas.size(), 1u);
    EXPECT_EQ(vuelta->yaBorradas[0].entrega, "01000006");
    EXPECT_EQ(vuelta->yaBorradas[0].dia, Dia(13));
    EXPECT_EQ(vuelta->yaBorradas[0].anexo, anexo);
    EXPECT_GT(vuelta->yaBorradas[0].neto, 0);
    for (auto a = camino.actos.begin(); a != vuelta; ++a)
        EXPECT_TRUE(a->tipo != T::CrearHojaRegistro && a->tipo != T::CrearHojaLibro &&
                    a->tipo != T::HacerHojasDesde && a->tipo != T::CerrarElDia)
            << camino.Numerado();
    const std::string frase = vuelta->Frase();
    EXPECT_NE(dicho.find(frase.substr(1)), std::string::npos) << dicho;
    EXPECT_NE(dicho.find(vuelta->yaBorradas[0].Nombre()), std::string::npos) << dicho;

    SeguirEnLosLibros(camino);
    if (c.despues) c.despues();
    EXPECT_EQ(Contar("SELECT Id FROM Entregas_Borradas WHERE Fecha_Descarte IS NULL"), 0);
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Entregas().at("00/000006").anexo, anexo);
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Entregas().at("00/000006").dia, Dia(13));
    ASSERT_NO_FATAL_FAILURE(CerrarMiercoles(7000));
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

INSTANTIATE_TEST_SUITE_P(LibrosAlDia, CargaPorVolverEnLosCaminos, ::testing::Range(0, 2));

// A grower's declaration without aid application goes with his load deleted to be typed again, under the
// note, and comes back with the load: stored again, it keeps the declaration's order.
TEST_F(LibrosLlevados, LaCargaQueVuelveConservaSuDeclaracion) {
    Hoy(14);
    const double quinta = vb::Val(
        Valor("SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '000005'"));
    Sql("INSERT INTO Cultivadores_Sin_Solicitud (Id, Id_Tercero, Id_Firmante, Id_Entrega, Fecha, Orden) "
        "VALUES "
        "(901, " +
        vexa::IdSql(cultivador) + ", " + vexa::IdSql(cultivador) + ", " + vexa::IdSql(quinta) +
        ", '13/10/2026', 7)");
    const vexadat::CaminoSalida camino = BorrarParaVolverADarDeAlta("990001");
    ASSERT_FALSE(camino.actos.empty());
    const std::string nota = Valor("SELECT Id FROM Entregas_Borradas WHERE Numero_Entrega = '000005'");
    EXPECT_EQ(vb::Val(Valor("SELECT Id_Entrega FROM Cultivadores_Sin_Solicitud WHERE Id = 901")),
              -vb::Val(nota));
    // Not yet back: not given to a load of the grower.
    EXPECT_FALSE(oCultivadoresSinSol->RecuperarDeclaracion(cultivador, 12345));

    SeguirDesde(camino, 0, "990001");
    const double vuelta = vb::Val(Valor("SELECT Id FROM Entregas WHERE Numero_Documento_Calidad = 5"));
    ASSERT_NE(vuelta, 0);
    EXPECT_TRUE(oCultivadoresSinSol->RecuperarDeclaracion(cultivador, vuelta));
    EXPECT_EQ(vb::Val(Valor("SELECT Id_Entrega FROM Cultivadores_Sin_Solicitud WHERE Id = 901")), vuelta);
    EXPECT_EQ(Valor("SELECT Orden FROM Cultivadores_Sin_Solicitud WHERE Id = 901"), "7");
    EXPECT_FALSE(oCultivadoresSinSol->RecuperarDeclaracion(cultivador, vuelta)) << "given once";
}

}  // namespace

namespace {

// Every load by its Id: every field it stores but its number and the books' marks of the register sheet
// and daily file that took it, and when (made again by the way), then its growers' rows whole.
std::map<double, std::pair<std::string, std::string>> CargasEnteras() {
    std::map<double, std::pair<std::string, std::string>> cargas;
    const auto fila = [](ado::Recordset& rs, std::initializer_list<std::string> fuera) {
        std::string t;
        for (long i = 0; i < rs.FieldCount(); ++i) {
            const std::string nombre = rs.Fields(i).Name();
            if (std::find(fuera.begin(), fuera.end(), nombre) != fuera.end()) continue;
            t += nombre + "=" + vb::Texto(rs.Fields(i).Value()) + "; ";
        }
        return t;
    };
    ado::Recordset rs;
    rs.Open("SELECT * FROM Entregas ORDER BY Id", *ConexionBD, ado::adOpenStatic, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        cargas[vb::CDbl(rs.Fields(0).Value())].first =
            fila(rs, {"Numero_Entrega", "Id_Relacion_Entrada", "Numero_Paquete_SSCC", "Fecha_Modificacion"});
    ado::Recordset g;
    g.Open("SELECT * FROM Cultivadores_Entrega ORDER BY Id", *ConexionBD, ado::adOpenStatic,
           ado::adLockReadOnly);
    for (; !g.Eof(); g.MoveNext())
        for (long i = 0; i < g.FieldCount(); ++i)
            if (g.Fields(i).Name() == "Id_Entrega")
                cargas[vb::CDbl(g.Fields(i).Value())].second += fila(g, {});
    return cargas;
}

// A load's records in the daily files under their own names (a file set aside is not sent), by its
// centre and number ("00/000005"), from the last file that carries it: its delivery line (8C) and its
// growers' lines (8Q), each with the file's running numbers blanked and, in the delivery line, its number
// too (`numero` gets the number it bears there).
struct RegistroDiario {
    long fichero = 0;
    std::string lineas, numero;
};
std::map<std::string, RegistroDiario> RegistrosDiarios() {
    const auto blanco = [](std::string linea, std::string_view codigo,
                           std::initializer_list<std::string_view> campos) {
        for (const auto& c : Diseno(codigo).Campos)
            if (std::find(campos.begin(), campos.end(), c.Nombre) != campos.end())
                linea.replace(static_cast<std::size_t>(c.Posicion - 1), static_cast<std::size_t>(c.Ancho),
                              static_cast<std::size_t>(c.Ancho), ' ');
        return linea;
    };
    const auto campo = [](const std::string& linea, std::string_view nombre) {
        for (const auto& c : Diseno("8C").Campos)
            if (c.Nombre == nombre)
                return linea.substr(static_cast<std::size_t>(c.Posicion - 1),
                                    static_cast<std::size_t>(c.Ancho));
        return std::string();
    };
    std::map<std::string, RegistroDiario> registros;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(CarpetaFicheroDiario(), ec)) {
        const std::string nombre = f.path().filename().string();
        const long n =
            nombre.size() == 12 && nombre.rfind("X10", 0) == 0 ? std::atol(nombre.substr(3, 5).c_str()) : 0;
        if (n == 0 || nombre != FormarNombrePaquete("10", n)) continue;
        std::ifstream in(f.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string carga;  // the load whose lines follow
        std::istringstream lineas(bytes.str());
        for (std::string l; std::getline(lineas, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            const std::string codigo = l.substr(0, 2);
            if (codigo == "8C") {
                carga = campo(l, "centro") + "/" + campo(l, "entrega");
                RegistroDiario& r = registros[carga];
                if (r.fichero > n) {
                    carga.clear();
                    continue;
                }
                r = {n, blanco(l, "8C", {"numero", "entrega"}), campo(l, "entrega")};
            } else if (codigo == "8Q" && !carga.empty()) {
                registros[carga].lineas += "\n" + blanco(l, "8Q", {"numero"});
            } else {
                carga.clear();
            }
        }
    }
    return registros;
}

// The quality document field of a load's delivery line (8C), as RegistrosDiarios keeps it; and its lines
// with that field blanked.
std::string DocumentoCalidadEnDiario(const RegistroDiario& r) {
    for (const auto& c : Diseno("8C").Campos)
        if (c.Nombre == "documentoCalidad")
            return r.lineas.substr(static_cast<std::size_t>(c.Posicion - 1),
                                   static_cast<std::size_t>(c.Ancho));
    return {};
}
std::string SinDocumentoCalidad(RegistroDiario r) {
    for (const auto& c : Diseno("8C").Campos)
        if (c.Nombre == "documentoCalidad")
            r.lineas.replace(static_cast<std::size_t>(c.Posicion - 1), static_cast<std::size_t>(c.Ancho),
                             static_cast<std::size_t>(c.Ancho), ' ');
    return r.lineas;
}

// The number each load bears, by its Id.
std::map<double, std::string> NumerosDeLasCargas() {
    std::map<double, std::string> numeros;
    ado::Recordset rs;
    rs.Open("SELECT Id, Codigo_Centro_Recepcion, Numero_Entrega FROM Entregas", *ConexionBD,
            ado::adOpenStatic, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        numeros[vb::CDbl(rs.Fields(0).Value())] =
            vb::Texto(rs.Fields(1).Value()) + "/" + vb::Texto(rs.Fields(2).Value());
    return numeros;
}

// Each day's register sheet (its loads and kilos) and raw-cotton entries, before `hasta`.
std::map<std::string, std::string> TotalesPorDia(vb::Fecha hasta) {
    std::map<std::string, std::string> totales;
    ado::Recordset r;
    r.Open(
        "SELECT Fecha_Relacion, Numero_Entregas, Peso_Total FROM Relacion_De_Entradas WHERE Fecha_Relacion < "
        "?",
        *ConexionBD, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(hasta)});
    for (; !r.Eof(); r.MoveNext())
        totales[vb::FechaISO(vb::DateValue(vb::CDate(r.Fields(0).Value()))).substr(0, 10)] +=
            "registro " + vb::Texto(r.Fields(1).Value()) + " " + vb::Texto(r.Fields(2).Value()) + "; ";
    ado::Recordset a;
    a.Open(
        "SELECT Fecha_Asiento, Entrada_Salida, sum(Cantidad) FROM Contabilidad_Algodon WHERE Fecha_Asiento < "
        "? "
        "GROUP BY Fecha_Asiento, Entrada_Salida",
        *ConexionBD, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(hasta)});
    for (; !a.Eof(); a.MoveNext())
        totales[vb::FechaISO(vb::DateValue(vb::CDate(a.Fields(0).Value()))).substr(0, 10)] +=
            "algodón " + vb::Texto(a.Fields(1).Value()) + " " + vb::Texto(a.Fields(2).Value()) + "; ";
    return totales;
}

// Tuesday's loads of centre 00, 01000005 and 01000006, as irregular as gins have them. Each row: what
// they are, and the way that moves them: a ticket of Saturday typed on Wednesday (one number on), or the
// booked deletion of Friday's last load (one number back). Followed to Wednesday's close, each load the
// program moved is what it was, field by field, but its number; the register and raw-cotton book keep
// every other day's totals. A load the authority issued is never renumbered: the first refusal says so.
struct CasoCargas {
    std::string nombre;
    std::function<void(double cinco, double seis)> marcar;  // by their Ids
    // Words of the first refusal when only the authority can renumber them (nothing is moved); empty
    // when the program moves them.
    std::string solo;
    // On Wednesday morning, before the refusal: 1, the deliveries package made (it holds them, the last
    // made); 2, then a load of Wednesday and another package, so theirs is an earlier one.
    int paquetes = 0;
};

class CargasQueSeMueven : public EntregaOlvidada {
protected:
    const CasoCargas& Caso() const;
    bool PorBaja() const { return GetParam() % 2 == 1; }
    void LlevarMartes() override {
        gin->Entrega("00", 5, Dia(13), 5);
        gin->Entrega("00", 6, Dia(13), 6);
        gin->Entrega("01", 3, Dia(13), 10003);
        const auto id = [this](const std::string& n) {
            return vb::Val(
                Valor("SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '" +
                      n + "'"));
        };
        Caso().marcar(id("000005"), id("000006"));
        std::string dicho;
        ASSERT_TRUE(gin->Cerrar(Dia(13), &dicho)) << dicho;
    }
};

const std::vector<CasoCargas>& CasosCargas() {
    static const std::vector<CasoCargas> casos = {
        {"la primera anulada, la segunda válida",
         [](double cinco, double) {
             ConexionBD->Execute("UPDATE Entregas SET Boleta_Anulada = -1 WHERE Id = ?",
                                 {vb::Variant(cinco)});
         }},
        {"la segunda, de dos cultivadores",
         [](double, double seis) {
             ConexionBD->Execute(
                 "UPDATE Entregas SET Entrega_Multiple = -1, Observaciones_Transporte = 'DOS REMOLQUES' "
                 "WHERE Id = ?",
                 {vb::Variant(seis)});
             ConexionBD->Execute(
                 "UPDATE Cultivadores_Entrega SET Peso_Neto = Peso_Neto - 4000, KilosContrato1 = "
                 "KilosContrato1 - "
                 "4000 WHERE Id_Entrega = ?",
                 {vb::Variant(seis)});
             ConexionBD->Execute(
                 "INSERT INTO Cultivadores_Entrega (Id, Id_Entrega, Id_Tercero_Cultivador, "
                 "Comunidad_Autonoma, "
                 "Peso_Neto, Cultivador_Sin_Solicitud, NumeroContrato1, KilosContrato1) SELECT Id + 7, "
                 "Id_Entrega, "
                 "Id_Tercero_Cultivador, Comunidad_Autonoma, 4000, 0, NumeroContrato1, 4000 FROM "
                 "Cultivadores_Entrega WHERE Id_Entrega = ?",
                 {vb::Variant(seis)});
         }},
        {"las dos del mismo cultivador y día", [](double, double) {}},
        {"la segunda la emitió la Orvania",
         [](double, double seis) {
             ConexionBD->Execute("UPDATE Entregas SET Importada_Orvania = -1 WHERE Id = ?",
                                 {vb::Variant(seis)});
         },
         "la emitió la Orvania"},
        {"las dos en el último paquete de entregas", [](double, double) {}, "", 1},
        {"las dos en un paquete de entregas que no es el último", [](double, double) {},
         "ya se envió a la Orvania en", 2},
    };
    return casos;
}

const CasoCargas& CargasQueSeMueven::Caso() const {
    return CasosCargas().at(static_cast<std::size_t>(GetParam() / 2));
}

TEST_P(CargasQueSeMueven, CadaUnaSigueSiendoLaMismaHastaElCierre) {
    using T = vexadat::ActoSalida::Tipo;
    SCOPED_TRACE(Caso().nombre + (PorBaja() ? ", al borrar la 01000004" : ", por el ticket del sábado"));
    Hoy(14);
    for (int i = 0; i < Caso().paquetes; ++i) {
        if (i > 0) gin->Entrega("00", 7, Dia(14), 7);
        ReiniciarEstadoProceso();
        ASSERT_TRUE(ExportarPaquete("01", ParametrosPaqueteUnico()));
    }
    const auto antes = CargasEnteras();
    const auto numerosAntes = NumerosDeLasCargas();
    const auto totalesAntes = TotalesPorDia(Dia(14));
    const auto diariosAntes = RegistrosDiarios();
    const std::string calidad = "990001";
    vexadat::CaminoSalida camino;
    std::string dicho;
    double borrada = 0;
    if (PorBaja()) {
        borrada = vb::Val(Valor(
            "SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '000004'"));
        const std::vector<std::string> m = BorrarDeLaLista("0100000004", {ventanas::vbOK});
        ASSERT_EQ(m.size(), 1u);
        dicho = m[0];
        camino = oEntregas->LeerBaja(borrada).Camino();
    } else {
        // With the number the editor proposes, after the centre's last.
        const std::string numero = vb::Format(
            vb::Variant(
                vb::Val(
                    Valor("SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = '00'")) +
                1),
            "000000");
        const std::vector<std::string> m = GuardarNueva(numero, "10/10/2026", false, calidad);
        ASSERT_EQ(m.size(), 1u);
        dicho = m[0];
        f.reset();
        camino = oEntregas->LeerCabida("00", numero, Dia(10)).Camino();
    }
    if (!Caso().solo.empty()) {
        // Said first, before any act: nothing to carry out, nothing changed.
        EXPECT_TRUE(camino.actos.empty()) << camino.Numerado();
        const char* nombrada = PorBaja() && Caso().paquetes ? "01000004"
                               : Caso().paquetes            ? "01000005"
                                                            : "01000006";
        EXPECT_NE(dicho.find(nombrada), std::string::npos) << dicho;
        EXPECT_NE(dicho.find(Caso().solo), std::string::npos) << dicho;
        EXPECT_EQ(dicho.find("\r1. "), std::string::npos) << dicho;
        EXPECT_EQ(CargasEnteras(), antes);
        EXPECT_EQ(NumerosDeLasCargas(), numerosAntes);
        return;
    }
    EXPECT_NE(dicho.find(camino.Numerado()), std::string::npos) << dicho;
    ASSERT_TRUE(std::any_of(camino.actos.begin(), camino.actos.end(), [](const auto& a) {
        return a.tipo == T::MoverEntregas;
    })) << camino.Numerado();
    Seguir(camino, "", calidad);

    ASSERT_NO_FATAL_FAILURE(CerrarMiercoles(8000));

    // Every load of before is what it was, field by field and with its growers; only those the program
    // moved bear another number, one on (or back), and nothing else of them changed.
    const auto despues = CargasEnteras();
    const auto numeros = NumerosDeLasCargas();
    for (const auto& [id, carga] : antes) {
        if (id == borrada) {
            EXPECT_EQ(despues.count(id), 0u);
            continue;
        }
        ASSERT_EQ(despues.count(id), 1u) << numerosAntes.at(id);
        EXPECT_EQ(despues.at(id), carga) << numerosAntes.at(id);
        const std::string& era = numerosAntes.at(id);
        const bool movida = era.substr(0, 2) == "00" && era >= "00/000005";
        const long paso = movida ? (PorBaja() ? -1 : 1) : 0;
        EXPECT_EQ(
            numeros.at(id),
            era.substr(0, 3) +
                vb::Format(vb::Variant(static_cast<std::int32_t>(vb::Val(era.substr(3)) + paso)), "000000"))
            << era;
    }
    // The daily files sent after the move: each load of before that a file carried is carried again
    // under the number it bears now, its record what it was but that number (an annulled load still
    // annulled, a multiple one with its growers' lines), the loads the program moved under their new
    // numbers in a file made after the move.
    const auto diarios = RegistrosDiarios();
    std::size_t movidasEnFichero = 0;
    for (const auto& [id, era] : numerosAntes) {
        if (id == borrada || !diariosAntes.count(era)) continue;
        const std::string& ahora = numeros.at(id);
        ASSERT_EQ(diarios.count(ahora), 1u) << era;
        const RegistroDiario& r = diarios.at(ahora);
        EXPECT_EQ(r.numero, ahora.substr(3)) << era;
        EXPECT_EQ(r.lineas, diariosAntes.at(era).lineas) << era;
        if (era != ahora) ++movidasEnFichero;
    }
    EXPECT_EQ(movidasEnFichero, 2u);
    if (Caso().nombre == "la primera anulada, la segunda válida") {
        const std::string anulada =
            numeros.at(std::find_if(numerosAntes.begin(), numerosAntes.end(), [](const auto& n) {
                           return n.second == "00/000005";
                       })->first);
        std::string linea = diarios.at(anulada).lineas;
        linea = linea.substr(0, linea.find('\n'));
        for (const auto& c : Diseno("8C").Campos)
            if (c.Nombre == "anulada")
                EXPECT_EQ(linea.substr(static_cast<std::size_t>(c.Posicion - 1), 1), "S") << anulada;
    }
    // The register and the raw-cotton book: every day's totals as they were but the ticket's day (which
    // gains it) or the deleted load's.
    auto totales = TotalesPorDia(Dia(14));
    auto esperados = totalesAntes;
    const std::string tocado = PorBaja() ? "2026-10-09" : "2026-10-10";
    totales.erase(tocado);
    esperados.erase(tocado);
    EXPECT_EQ(totales, esperados);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

INSTANTIATE_TEST_SUITE_P(LibrosAlDia, CargasQueSeMueven, ::testing::Range(0, 12));

// Tuesday's 01000006 deleted to be typed again and left so; on Thursday, after Thursday's load of centre 00
// (and in a row Wednesday's own before it) took the numbers after Tuesday's, a ticket of Wednesday turns up.
// Its way brings the Tuesday load back in Tuesday's place before the ticket takes its number, the program
// moving the later loads on whole for each. Followed to the next close and daily file: the centre's numbers
// follow its days from 1, and every load is what it was, field by field, but its number.
class TicketTrasCargaPorVolver : public CargaPorVolverEnLosCaminos {};

TEST_P(TicketTrasCargaPorVolver, ElTicketDeUnDiaPosteriorLaTraeAntesASuSitio) {
    using T = vexadat::ActoSalida::Tipo;
    struct Caso {
        std::string nombre;
        bool miercoles;  // Wednesday's own load of centre 00 typed on Wednesday
    };
    const std::vector<Caso> casos{{"solo la del jueves tras el martes", false},
                                  {"la del miércoles y la del jueves tras el martes", true}};
    const Caso& c = casos.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(c.nombre);
    const long anexo = anexos.at(0);
    const auto ultima = [this](const std::string& donde) {
        return static_cast<long>(vb::Val(
            Valor("SELECT max(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = '00'" + donde)));
    };
    const auto seis = [](long n) { return vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "000000"); };
    if (c.miercoles) gin->Entrega("00", ultima("") + 1, Dia(14), 8014);
    Hoy(15);
    gin->Entrega("00", ultima("") + 1, Dia(15), 8015);
    Hoy(15);
    const auto antes = CargasEnteras();
    const std::string calidad = "990001";

    // Typed with the number the editor proposes: refused, with the way.
    const std::string numero = seis(ultima("") + 1);
    const std::vector<std::string> dicho = GuardarNueva(numero, "14/10/2026", false, calidad);
    f.reset();
    ASSERT_EQ(dicho.size(), 1u) << testing::PrintToString(dicho);
    const vexadat::CaminoSalida camino = oEntregas->LeerCabida("00", numero, Dia(14), 990001).Camino();
    EXPECT_NE(dicho[0].find(camino.Numerado()), std::string::npos) << dicho[0];
    const auto primero = [&](T tipo) {
        return std::find_if(camino.actos.begin(), camino.actos.end(),
                            [tipo](const auto& a) { return a.tipo == tipo; });
    };
    const auto vuelta = primero(T::AltaEntregasBorradas), alta = primero(T::AltaEntrega);
    ASSERT_NE(vuelta, camino.actos.end()) << camino.Numerado();
    ASSERT_NE(alta, camino.actos.end()) << camino.Numerado();
    EXPECT_LT(vuelta, alta) << camino.Numerado();
    ASSERT_EQ(vuelta->yaBorradas.size(), 1u);
    EXPECT_EQ(vuelta->yaBorradas[0].entrega, "01000006");
    EXPECT_LT(primero(T::MoverEntregas), vuelta) << camino.Numerado();
    EXPECT_EQ(std::count_if(camino.actos.begin(), camino.actos.end(),
                            [](const auto& a) { return a.tipo == T::AltaEntregasBorradas; }),
              1);

    // Carried out: each move accepted in the refusal of the load it makes room for, typed again after the
    // centre's last; the Tuesday load typed after the last of its day, the editor proposing its Anexo 2.
    for (const auto& a : camino.actos) {
        SCOPED_TRACE(a.Frase());
        switch (a.tipo) {
            case T::MoverEntregas: {
                const bool suya = a.dia == Dia(13);
                const std::vector<std::string> m =
                    MoverDesdeElEditor(seis(ultima("") + 1), vb::Format(vb::Variant(a.dia), "dd/mm/yyyy"),
                                       suya ? seis(anexo) : calidad);
                f.reset();
                ASSERT_EQ(m.size(), 2u) << testing::PrintToString(m);
                EXPECT_NE(m[0].find(PreguntaMoverEntregas(a)), std::string::npos) << m[0];
                EXPECT_EQ(m[1].rfind("Se ha", 0), 0u) << m[1];
                break;
            }
            case T::AltaEntregasBorradas:
                EXPECT_EQ(
                    GuardarNueva(seis(ultima(" AND Fecha_Recepcion <= '" + vb::FechaISO(Dia(13)) + "'") + 1),
                                 "13/10/2026", true),
                    std::vector<std::string>{});
                break;
            case T::AltaEntrega:
                EXPECT_EQ(GuardarNueva("00" + a.entrega.substr(4), "14/10/2026", true, calidad),
                          std::vector<std::string>{});
                break;
            case T::HacerHojasDesde:
                HacerHojasDesde(a.dia, a.libros.size() > 1);
                break;
            case T::CerrarElDia:
                CerrarHasta(std::max(a.dia, a.hasta), Diario());
                break;
            default:
                ADD_FAILURE() << "an act this way does not take";
        }
        f.reset();
    }
    // To the next close and its daily file.
    HacerHojasDesde(Dia(14), true);
    CerrarHasta(Dia(14), Diario());
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas_Borradas WHERE Fecha_Descarte IS NULL"), 0);

    // Each centre's numbers run from 1 with no gap, in the order of its days.
    for (const std::string cen : {"00", "01"}) {
        ado::Recordset rs;
        rs.Open(
            "SELECT Numero_Entrega, Fecha_Recepcion FROM Entregas WHERE Codigo_Centro_Recepcion = ? ORDER BY "
            "Numero_Entrega",
            *ConexionBD, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(cen)});
        long n = 0;
        vb::Fecha dia{};
        for (; !rs.Eof(); rs.MoveNext()) {
            EXPECT_EQ(vb::Val(vb::Texto(rs.Fields(0).Value())), ++n) << cen;
            const vb::Fecha d = vb::DateValue(vb::CDate(rs.Fields(1).Value()));
            EXPECT_FALSE(d < dia) << cen << "/" << n;
            dia = d;
        }
    }
    const auto entregas = pruebas::DesmotadoraAlDia::Entregas();
    EXPECT_EQ(entregas.at("00/000006").dia, Dia(13));
    EXPECT_EQ(entregas.at("00/000006").anexo, anexo);
    const std::string delTicket = c.miercoles ? "00/000008" : "00/000007";
    EXPECT_EQ(entregas.at(delTicket).dia, Dia(14));
    EXPECT_EQ(entregas.at(delTicket).anexo, 990001);
    // Every load that was there is whole, but its number and the books' marks (the register sheet that
    // takes a load typed since the last one records who made it).
    const auto sinUsuario = [](std::string t) {
        const std::size_t i = t.find("; Usuario=");
        return i == std::string::npos ? t : t.erase(i, t.find(';', i + 2) - i);
    };
    const auto despues = CargasEnteras();
    for (const auto& [id, carga] : antes) {
        ASSERT_EQ(despues.count(id), 1u) << id;
        EXPECT_EQ(sinUsuario(despues.at(id).first), sinUsuario(carga.first)) << id;
        EXPECT_EQ(despues.at(id).second, carga.second) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(LibrosAlDia, TicketTrasCargaPorVolver, ::testing::Range(0, 2));

// ---- a quality document number an older build stored on two loads

// Where the repeat is refused: the register sheet of its day, the close, the daily file of a close an
// older build made, or the deliveries package.
enum class CaminoRechazado { Hoja, Cierre, Fichero, Paquete };

struct CasoAnexo {
    std::string nombre;
    CaminoRechazado camino;
    // The older build's rows, written by hand on Wednesday's loads (00/000007, 00/000008 and 01/000004,
    // bearing 7, 8 and 10004) or earlier ones.
    std::function<void()> plantar;
    std::vector<vexadat::ActoSalida::Tipo> actos;
    std::string palabras;                 // what the refusal says of the loads
    std::map<std::string, long> despues;  // loads bearing at the end other than what they bore before
};

class AnexoRepetido : public EntregaOlvidada {
protected:
    const CasoAnexo& Caso() const;
    // What the refused act said, with nothing stored.
    std::string Rechazado(CaminoRechazado camino) {
        Mensajes();
        switch (camino) {
            case CaminoRechazado::Hoja: {
                TotalesRelacion t;
                EXPECT_EQ(ValidarEntregas({SiguienteNumeroRelacion(), Dia(14), personal}, t),
                          ResultadoRelacion::Rechazada);
                break;
            }
            case CaminoRechazado::Cierre:
                EXPECT_FALSE(AccionAñadirCierre());
                break;
            case CaminoRechazado::Fichero:
                ReiniciarEstadoProceso();
                EXPECT_FALSE(ExportarFicheroDiario());
                break;
            case CaminoRechazado::Paquete: {
                // Told in the run's lines, one a line of the refusal.
                ReiniciarEstadoProceso();
                EXPECT_FALSE(ExportarPaquete("01", ParametrosPaqueteUnico()));
                std::string dicho;
                for (const std::string& l : EstadoProcesoActual().Incorrectas)
                    dicho += (dicho.empty() ? "" : "\r") + (l.rfind("   ", 0) == 0 ? l.substr(3) : l);
                return dicho;
            }
        }
        const auto m = Mensajes();
        return m.empty() ? std::string() : m.back();
    }
};

void PonerAnexo(const std::string& entrega, long anexo) {
    ConexionBD->Execute(
        "UPDATE Entregas SET Numero_Documento_Calidad = ? WHERE Codigo_Centro_Recepcion = ? AND "
        "Numero_Entrega "
        "= ?",
        {vb::Variant(static_cast<std::int32_t>(anexo)), vb::Variant(entrega.substr(0, 2)),
         vb::Variant(entrega.substr(3))});
}

const std::vector<CasoAnexo>& CasosAnexo() {
    using T = vexadat::ActoSalida::Tipo;
    static const std::vector<CasoAnexo> casos = {
        {"dos del mismo día y centro, en la hoja",
         CaminoRechazado::Hoja,
         [] { PonerAnexo("00/000008", 7); },
         {T::OtroDocumentoCalidad},
         "llevaría la entrega 01000008 del 14/10/2026 con el Nº de Documento Calidad (Anexo 2) 000007, que "
         "ya "
         "es el de la 01000007 del 14/10/2026, y cada documento de calidad es de una sola entrega."},
        {"la que lo tiene está anulada, en la hoja",
         CaminoRechazado::Hoja,
         [] {
             ConexionBD->Execute(
                 "UPDATE Entregas SET Boleta_Anulada = -1 WHERE Codigo_Centro_Recepcion = '00' "
                 "AND Numero_Entrega = '000007'");
             PonerAnexo("00/000008", 7);
         },
         {T::OtroDocumentoCalidad},
         "la entrega 01000008 del 14/10/2026 con el Nº de Documento Calidad (Anexo 2) 000007"},
        {"de dos días, en el cierre",
         CaminoRechazado::Cierre,
         [] { PonerAnexo("00/000007", 6); },
         {T::OtroDocumentoCalidad},
         "llevaría la entrega 01000007 del 14/10/2026 con el Nº de Documento Calidad (Anexo 2) 000006, que "
         "ya "
         "es el de la 01000006 del 13/10/2026"},
        {"una múltiple cuyo número propio ya es de otra, en el cierre",
         CaminoRechazado::Cierre,
         [] {
             ado::Recordset rs;
             rs.Open(
                 "SELECT Id FROM Entregas WHERE Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '000008'",
                 *ConexionBD, ado::adOpenStatic, ado::adLockReadOnly);
             const double id = vb::CDbl(rs.Fields(0).Value());
             rs.Close();
             ConexionBD->Execute("UPDATE Entregas SET Entrega_Multiple = -1 WHERE Id = ?", {vb::Variant(id)});
             ConexionBD->Execute(
                 "UPDATE Cultivadores_Entrega SET Peso_Neto = Peso_Neto - 4000, KilosContrato1 = "
                 "KilosContrato1 - 4000 WHERE Id_Entrega = ?",
                 {vb::Variant(id)});
             ConexionBD->Execute(
                 "INSERT INTO Cultivadores_Entrega (Id, Id_Entrega, Id_Tercero_Cultivador, "
                 "Comunidad_Autonoma, "
                 "Peso_Neto, Cultivador_Sin_Solicitud, NumeroContrato1, KilosContrato1) SELECT Id + 7, "
                 "Id_Entrega, Id_Tercero_Cultivador, Comunidad_Autonoma, 4000, 0, NumeroContrato1, 4000 FROM "
                 "Cultivadores_Entrega WHERE Id_Entrega = ?",
                 {vb::Variant(id)});
             PonerAnexo("00/000008", 7);
             PonerAnexo("01/000004", 8);
         },
         {T::OtroDocumentoCalidad},
         "llevaría la entrega 01000008 del 14/10/2026 con el Nº de Documento Calidad (Anexo 2) 000007",
         {{"00/000008", 9}, {"01/000004", 8}}},
        {"entre los centros 00 y 01, en el fichero diario de un cierre hecho",
         CaminoRechazado::Fichero,
         [] { PonerAnexo("01/000004", 7); },
         {T::DeshacerCierres, T::OtroDocumentoCalidad, T::CerrarElDia},
         "llevaría la entrega 01010004 del 14/10/2026 con el Nº de Documento Calidad (Anexo 2) 000007, que "
         "ya "
         "es el de la 01000007 del 14/10/2026"},
        {"en un día ya enviado, en el cierre",
         CaminoRechazado::Cierre,
         [] { PonerAnexo("00/000006", 3); },
         {T::DeshacerCierres, T::OtroDocumentoCalidad, T::CerrarElDia},
         "llevaría la entrega 01000006 del 13/10/2026 con el Nº de Documento Calidad (Anexo 2) 000003, que "
         "ya "
         "es el de la 01000003 del 09/10/2026"},
        {"en un día ya enviado, en la hoja",
         CaminoRechazado::Hoja,
         [] { PonerAnexo("00/000006", 3); },
         {T::DeshacerCierres, T::OtroDocumentoCalidad, T::CerrarElDia},
         "1. Deshaga en Cierre del Día el cierre del día 13/10/2026 (un cierre ya enviado en el fichero "
         "diario "
         "pide el código de apertura que da la Orvania).\r2. El programa da a la 01000006 en lugar del "
         "000003 el "
         "siguiente Nº de Documento Calidad (Anexo 2) libre"},
        {"en el último paquete de entregas, en la hoja",
         CaminoRechazado::Hoja,
         [] {
             ReiniciarEstadoProceso();
             ASSERT_TRUE(ExportarPaquete("01", ParametrosPaqueteUnico()));
             PonerAnexo("00/000008", 7);
         },
         {T::DeshacerPaqueteEntregas, T::OtroDocumentoCalidad, T::HacerPaqueteEntregas},
         "1. Deshaga el paquete de entregas 1, el último que se hizo"},
        {"dos del mismo día y centro, en el paquete de entregas",
         CaminoRechazado::Paquete,
         [] { PonerAnexo("00/000008", 7); },
         {T::OtroDocumentoCalidad},
         "El paquete de entregas 1 llevaría la entrega 01000008 del 14/10/2026 con el Nº de Documento "
         "Calidad (Anexo 2) 000007, que ya es el de la 01000007 del 14/10/2026, y cada documento de calidad "
         "es de una sola entrega."},
        {"en un día ya enviado, en el paquete de entregas",
         CaminoRechazado::Paquete,
         [] { PonerAnexo("00/000006", 3); },
         {T::DeshacerCierres, T::OtroDocumentoCalidad, T::CerrarElDia},
         "El paquete de entregas 1 llevaría la entrega 01000006 del 13/10/2026 con el Nº de Documento "
         "Calidad (Anexo 2) 000003, que ya es el de la 01000003 del 09/10/2026"},
    };
    return casos;
}

const CasoAnexo& AnexoRepetido::Caso() const {
    return CasosAnexo().at(static_cast<std::size_t>(GetParam()));
}

// Wednesday's loads, typed on the day; on Thursday an older build's repeat is found by the register sheet,
// the close or the daily file of Wednesday, each in the same words, naming both loads and the number, with
// nothing stored. The way carried out (the program gives the later load the next free number, whole, after
// undoing the closes that keep its day, a sent one with the authority's code), the refused act goes, and
// Wednesday and Thursday close and are sent with the books agreeing and every other load as it was.
TEST_P(AnexoRepetido, SeNombraEnLaHojaElCierreYElFicheroYSuCaminoLlegaAlCierreSiguiente) {
    using T = vexadat::ActoSalida::Tipo;
    const CasoAnexo& caso = Caso();
    SCOPED_TRACE(caso.nombre);
    gin->Entrega("00", 7, Dia(14), 7);
    gin->Entrega("00", 8, Dia(14), 8);
    gin->Entrega("01", 4, Dia(14), 10004);
    Hoy(15);
    if (caso.camino != CaminoRechazado::Hoja) HacerHojasDesde(Dia(14));
    if (caso.camino == CaminoRechazado::Fichero) CerrarHasta(Dia(14));
    const auto antes = pruebas::DesmotadoraAlDia::Entregas();
    const auto diariosAntes = RegistrosDiarios();
    caso.plantar();
    const auto plantadas = pruebas::DesmotadoraAlDia::Entregas();
    const auto cierres = pruebas::DesmotadoraAlDia::Cierres();

    const auto repetidos = vexadat::AnexosRepetidos(*ConexionBD, Dia(14));
    ASSERT_EQ(repetidos.size(), 1u);
    const vexadat::CaminoSalida camino = vexadat::SalidaAnexosRepetidos(*ConexionBD, repetidos);
    std::vector<T> tipos;
    for (const auto& a : camino.actos) tipos.push_back(a.tipo);
    EXPECT_EQ(tipos, caso.actos) << camino.Numerado();
    EXPECT_TRUE(camino.quien.empty()) << camino.quien;

    // The same words on every path, but what would take the load.
    const std::string que = caso.camino == CaminoRechazado::Hoja
                                ? "La hoja del Libro de Registro de Entradas del 14/10/2026"
                            : caso.camino == CaminoRechazado::Cierre  ? "El cierre del día 14/10/2026"
                            : caso.camino == CaminoRechazado::Paquete ? "El paquete de entregas 1"
                                                                      : "El fichero diario del 14/10/2026";
    const std::string negativa = vexadat::NegativaAnexosRepetidos(*ConexionBD, repetidos, que);
    EXPECT_EQ(negativa.substr(que.size()), vexadat::NegativaAnexosRepetidos(*ConexionBD, repetidos, ""));
    EXPECT_NE(negativa.find(caso.palabras), std::string::npos) << negativa;
    if (camino.actos.size() > 1) EXPECT_NE(negativa.find(camino.Numerado()), std::string::npos) << negativa;
    {
        ado::RegistroSentencias registro(*ConexionBD);
        const std::string dicho = Rechazado(caso.camino);
        EXPECT_NE(dicho.find(negativa), std::string::npos) << dicho;
        for (const std::string& s : registro.Sentencias())
            if (s.find("Numero_Documento_Calidad") != std::string::npos)
                EXPECT_EQ(LeidasEnteras(s), std::vector<std::string>{}) << s;
    }
    if (caso.camino == CaminoRechazado::Hoja) {
        EXPECT_EQ(ComprobarFechaRelacion(Dia(14)).texto, negativa);
        EXPECT_EQ(Contar("SELECT Id FROM Relacion_De_Entradas WHERE Fecha_Relacion = '2026-10-14'"), 0);
    }
    if (caso.camino == CaminoRechazado::Paquete) EXPECT_EQ(UltimoPaqueteEntregas(), 0);
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Entregas(), plantadas);
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Cierres(), cierres);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);

    Seguir(camino, "", "");
    switch (caso.camino) {
        case CaminoRechazado::Hoja: {
            std::string dicho;
            ASSERT_TRUE(gin->Cerrar(Dia(14), &dicho)) << dicho;
            break;
        }
        case CaminoRechazado::Cierre:
            CerrarHasta(Dia(14), Diario());
            break;
        case CaminoRechazado::Fichero:
            Enviar();
            break;
        case CaminoRechazado::Paquete: {
            ReiniciarEstadoProceso();
            ASSERT_TRUE(ExportarPaquete("01", ParametrosPaqueteUnico()))
                << testing::PrintToString(EstadoProcesoActual().Incorrectas);
            EXPECT_EQ(UltimoPaqueteEntregas(), 1);
            CerrarHasta(Dia(14), Diario());
            break;
        }
    }
    gin->Entrega("00", 9, Dia(15), 20009);
    gin->Entrega("01", 5, Dia(15), 20010);
    std::string dicho;
    ASSERT_TRUE(gin->Cerrar(Dia(15), &dicho)) << dicho;

    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    EXPECT_EQ(vexadat::AnexosRepetidos(*ConexionBD), std::vector<vexadat::AnexoRepetido>{});
    const auto despues = pruebas::DesmotadoraAlDia::Entregas();
    for (const auto& [clave, e] : antes) {
        ASSERT_EQ(despues.count(clave), 1u) << clave;
        EXPECT_EQ(despues.at(clave).dia, e.dia) << clave;
        EXPECT_EQ(despues.at(clave).anexo, caso.despues.count(clave) ? caso.despues.at(clave) : e.anexo)
            << clave;
    }
    // The daily files: every load sent before as it was sent, but a load given another number, which a
    // file sent after carries with it; every load of Wednesday and Thursday with the number it bears.
    const auto diarios = RegistrosDiarios();
    for (const auto& [clave, e] : despues) {
        if (e.dia > Dia(15)) continue;
        ASSERT_EQ(diarios.count(clave), 1u) << clave;
        const RegistroDiario& r = diarios.at(clave);
        EXPECT_EQ(vb::Val(DocumentoCalidadEnDiario(r)), e.anexo)
            << clave << " " << DocumentoCalidadEnDiario(r);
        if (!diariosAntes.count(clave)) continue;
        const RegistroDiario& era = diariosAntes.at(clave);
        EXPECT_EQ(SinDocumentoCalidad(r), SinDocumentoCalidad(era)) << clave;
        EXPECT_EQ(r.numero, era.numero) << clave;
    }
    const auto hechos = pruebas::DesmotadoraAlDia::Cierres();
    ASSERT_FALSE(hechos.empty());
    EXPECT_EQ(hechos.back().first, Dia(15));
    for (const auto& [d, paquete] : hechos) EXPECT_NE(paquete, 0) << vb::FechaISO(d);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

INSTANTIATE_TEST_SUITE_P(LibrosAlDia, AnexoRepetido, ::testing::Range(0, 10));

class AnexoSoloOrvania : public AnexoRepetido {};

// Where only the authority can give the later load another number (it issued both loads, or an earlier
// deliveries package carried it): the refusal says so in its words before any act, and "Anexos repetidos"
// in the deliveries list tells it, asks nothing and changes nothing.
TEST_P(AnexoSoloOrvania, LaNegativaDiceQuienPuedeAntesDeNingunActo) {
    struct Caso {
        std::string nombre;
        std::function<void()> preparar;
        std::string palabras;
    };
    const std::vector<Caso> casos = {
        {"la emitió la Orvania",
         [] {
             ConexionBD->Execute(
                 "UPDATE Entregas SET Importada_Orvania = -1 WHERE Codigo_Centro_Recepcion = "
                 "'00' AND Numero_Entrega IN ('000007', '000008')");
         },
         "La entrega 01000008 la emitió la Orvania con el Nº de Documento Calidad (Anexo 2) 000007, que "
         "también "
         "lleva la 01000007: solo la Orvania puede cambiarlo."},
        {"en un paquete de entregas que no es el último",
         [this] {
             ReiniciarEstadoProceso();
             ASSERT_TRUE(ExportarPaquete("01", ParametrosPaqueteUnico()));
             gin->Entrega("00", 9, Dia(14), 9);
             Hoy(15);
             ReiniciarEstadoProceso();
             ASSERT_TRUE(ExportarPaquete("01", ParametrosPaqueteUnico()));
         },
         "La entrega 01000008 ya se envió a la Orvania en el paquete de entregas 1: solo la Orvania puede "
         "cambiar su Nº de Documento Calidad (Anexo 2); pídale que lo haga."},
    };
    const Caso& caso = casos.at(static_cast<std::size_t>(GetParam()));
    SCOPED_TRACE(caso.nombre);
    gin->Entrega("00", 7, Dia(14), 7);
    gin->Entrega("00", 8, Dia(14), 8);
    gin->Entrega("01", 4, Dia(14), 10004);
    Hoy(15);
    caso.preparar();
    PonerAnexo("00/000008", 7);
    const auto plantadas = pruebas::DesmotadoraAlDia::Entregas();

    const std::string dicho = Rechazado(CaminoRechazado::Hoja);
    EXPECT_NE(dicho.find(caso.palabras), std::string::npos) << dicho;
    EXPECT_EQ(dicho.find("1. "), std::string::npos) << dicho;
    EXPECT_EQ(dicho.find("El programa da"), std::string::npos) << dicho;
    EXPECT_TRUE(
        vexadat::SalidaAnexosRepetidos(*ConexionBD, vexadat::AnexosRepetidos(*ConexionBD)).actos.empty());

    frmRecepcionAlgodon lista;
    lista.Load();
    Mensajes();
    lista.Lista().Pulsar("AnexosRepetidos");
    const std::vector<std::string> m = Mensajes();
    ASSERT_EQ(m.size(), 1u) << testing::PrintToString(m);
    EXPECT_NE(m[0].find("solo la Orvania puede"), std::string::npos) << m[0];
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Entregas(), plantadas);
    EXPECT_EQ(vexadat::AnexosRepetidos(*ConexionBD).size(), 1u);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

INSTANTIATE_TEST_SUITE_P(LibrosAlDia, AnexoSoloOrvania, ::testing::Range(0, 2));

class AnexosRepetidosEnLaLista : public AnexoRepetido {};

// "Anexos repetidos" over two repeats, one the program mends now and one on a day already sent: the new
// control document of the first cannot be printed (the gin's place is missing from its configuration).
// The new number stays stored, the failure is told, and the second load's way is still told after it.
TEST_P(AnexosRepetidosEnLaLista, UnaImpresionFallidaNoPierdeElCaminoDeLasDemas) {
    gin->Entrega("00", 7, Dia(14), 7);
    gin->Entrega("00", 8, Dia(14), 8);
    Hoy(15);
    PonerAnexo("00/000008", 7);
    PonerAnexo("00/000006", 3);
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia_Empresa = NULL");

    frmRecepcionAlgodon lista;
    lista.Load();
    Mensajes();
    ui->ResponderMsgBox(ventanas::vbYes);  // give 00/000008 the next free number
    ui->ResponderMsgBox(ventanas::vbYes);  // and print its new control document
    bool fallo = false;
    ui->AlMostrar("frmError", [&](QDialog& d) {
        fallo = true;
        d.reject();
    });
    lista.Lista().Pulsar("AnexosRepetidos");
    EXPECT_TRUE(fallo);
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    const std::vector<std::string> m = Mensajes();
    ASSERT_FALSE(m.empty());
    EXPECT_NE(m.back().find("La entrega 01000006 es del 13/10/2026, un día cerrado"), std::string::npos)
        << m.back();
    EXPECT_NE(m.back().find("Para que el programa pueda darles otro:"), std::string::npos) << m.back();
    const auto llevadas = pruebas::DesmotadoraAlDia::Entregas();
    EXPECT_NE(llevadas.at("00/000008").anexo, 7);
    EXPECT_EQ(llevadas.at("00/000006").anexo, 3);
    EXPECT_EQ(vexadat::AnexosRepetidos(*ConexionBD).size(), 1u);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

INSTANTIATE_TEST_SUITE_P(LibrosAlDia, AnexosRepetidosEnLaLista, ::testing::Values(0));

// The box that asks names the load that keeps the number and why: the one the authority issued, else the
// first. Declined, nothing changes.
TEST_F(AnexoRepetido, LaPreguntaDiceCualLoConservaYPorQue) {
    struct Caso {
        std::string nombre;
        const char* orvania;  // the load of Wednesday the authority issued, if any
        std::string pregunta;
    };
    const std::vector<Caso> casos = {
        {"la primera lo conserva", nullptr,
         "La entrega 01000008 del 14/10/2026 lleva el Nº de Documento Calidad (Anexo 2) 000007, que ya es el "
         "de "
         "la entrega 01000007 del 14/10/2026, que lo conserva por ser la primera que lo lleva.\r¿Desea que "
         "el "
         "programa le dé ahora el siguiente Nº de Documento Calidad (Anexo 2) libre? Nada más de la entrega "
         "cambia."},
        {"la que emitió la Orvania lo conserva aunque vaya después", "000008",
         "La entrega 01000007 del 14/10/2026 lleva el Nº de Documento Calidad (Anexo 2) 000007, que ya es el "
         "de "
         "la entrega 01000008 del 14/10/2026, que lo conserva porque la emitió la Orvania con él.\r¿Desea "
         "que el "
         "programa le dé ahora el siguiente Nº de Documento Calidad (Anexo 2) libre? Nada más de la entrega "
         "cambia."},
    };
    gin->Entrega("00", 7, Dia(14), 7);
    gin->Entrega("00", 8, Dia(14), 8);
    Hoy(15);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("UPDATE Entregas SET Importada_Orvania = 0 WHERE Fecha_Recepcion = '" + vb::FechaISO(Dia(14)) +
            "'");
        if (c.orvania)
            Sql(std::string(
                    "UPDATE Entregas SET Importada_Orvania = -1 WHERE Codigo_Centro_Recepcion = '00' AND "
                    "Numero_Entrega = '") +
                c.orvania + "'");
        PonerAnexo("00/000008", 7);
        const auto plantadas = pruebas::DesmotadoraAlDia::Entregas();
        frmRecepcionAlgodon lista;
        lista.Load();
        Mensajes();
        ui->ResponderMsgBox(ventanas::vbNo);
        lista.Lista().Pulsar("AnexosRepetidos");
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.pregunta});
        EXPECT_EQ(pruebas::DesmotadoraAlDia::Entregas(), plantadas);
    }
}

// The clerk's side of the way in the deliveries list, by its key: on Thursday, Tuesday's 00/000006 (closed
// and sent) bears the number 00/000003 of Friday bears, as an older build left it. "Anexos repetidos"
// (Alt+X) first only says why it cannot yet and the way, asking nothing; once Tuesday's close is undone it
// asks, naming both loads, and on "Sí" gives 00/000006 the next free number, logs it, and offers to print
// its new control document, which it prints. Tuesday closes again and Wednesday and Thursday close and are
// sent: the daily file carries 00/000006 with its new number and every other load as it was sent.
TEST_F(AnexoRepetido, LaListaLeDaOtroConSuTeclaYLoLlevaAlCierreSiguiente) {
    using T = vexadat::ActoSalida::Tipo;
    comun::CarpetaTemporal datos{"vexa-datos"};
    comun::VariableEntorno xdg{"XDG_DATA_HOME", datos.Ruta().string()};
    // Documents go straight to a printer that keeps them.
    auto impresora = std::make_shared<pruebas::ImpresoraMemoria>();
    InstalarSistemaImpresion(impresora);
    const std::unique_ptr<void, void (*)(void*)> sinImpresora(
        impresora.get(), [](void*) { InstalarSistemaImpresion(nullptr); });
    Sql("UPDATE Configuracion_Impresos SET Previsualizar = False, Dialogo_Impresion = False");
    // The company's place, which the control document's security code takes.
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '06', Codigo_Ine_Municipio = '083', "
        "Codigo_Provincia_Empresa = '06', Codigo_Ine_Municipio_Empresa = '083'");
    gin->Entrega("00", 7, Dia(14), 7);
    gin->Entrega("00", 8, Dia(14), 8);
    gin->Entrega("01", 4, Dia(14), 10004);
    Hoy(15);
    const auto diariosAntes = RegistrosDiarios();
    ASSERT_EQ(diariosAntes.count("00/000006"), 1u);
    PonerAnexo("00/000006", 3);
    // Its gin of origin and trailer as the editor stores them, which its control document prints.
    Sql("UPDATE Entregas SET Codigo_Desmotadora_Origen = '00', Matricula_Contenedor = 'R5678BBC' WHERE "
        "Codigo_Centro_Recepcion = '00' AND Numero_Entrega = '000006'");
    const auto plantadas = pruebas::DesmotadoraAlDia::Entregas();
    const vexadat::CaminoSalida camino =
        vexadat::SalidaAnexosRepetidos(*ConexionBD, vexadat::AnexosRepetidos(*ConexionBD));
    std::vector<T> tipos;
    for (const auto& a : camino.actos) tipos.push_back(a.tipo);
    ASSERT_EQ(tipos, (std::vector<T>{T::DeshacerCierres, T::OtroDocumentoCalidad, T::CerrarElDia}));

    frmRecepcionAlgodon lista;
    lista.Load();
    lista.show();
    pruebas::Procesar();
    if (!lista.isActiveWindow()) QApplication::setActiveWindow(&lista);
    const int filas = lista.Lista().Rejilla()->Filas();
    const auto pulsar = [&] {
        if (!lista.isActiveWindow()) QApplication::setActiveWindow(&lista);
        lista.Lista().Rejilla()->setFocus();
        QTest::keyClick(lista.Lista().Rejilla(), Qt::Key_X, Qt::AltModifier);
        pruebas::Procesar();
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    };

    // Its day closed and sent: told with the way, nothing asked, nothing changed.
    Mensajes();
    pulsar();
    std::vector<std::string> m = Mensajes();
    ASSERT_EQ(m.size(), 1u) << testing::PrintToString(m);
    EXPECT_EQ(m[0],
              "La entrega 01000006 es del 13/10/2026, un día cerrado: deshaga antes los cierres desde ese "
              "día. No se ha cambiado nada.\rPara que el programa pueda darles otro:\r" +
                  camino.Numerado());
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Entregas(), plantadas);

    // The close undone; then asked, answered yes, and its new control document printed.
    const std::size_t donde = SeguirHasta(camino, T::OtroDocumentoCalidad, "");
    const auto deshechas = pruebas::DesmotadoraAlDia::Entregas();
    impresora->nombres.clear();
    impresora->volcados.clear();
    Mensajes();
    ui->ResponderMsgBox(ventanas::vbYes);
    ui->ResponderMsgBox(ventanas::vbYes);
    pulsar();
    m = Mensajes();
    ASSERT_EQ(m.size(), 2u) << testing::PrintToString(m);
    EXPECT_EQ(
        m[0],
        "La entrega 01000006 del 13/10/2026 lleva el Nº de Documento Calidad (Anexo 2) 000003, que ya es "
        "el de la entrega 01000003 del 09/10/2026, que lo conserva por ser la primera que lo lleva.\r¿Desea "
        "que el programa le dé ahora el siguiente Nº de "
        "Documento Calidad (Anexo 2) libre? Nada más de la entrega cambia.");
    EXPECT_EQ(
        m[1],
        "La entrega 01000006 lleva ahora el Nº de Documento Calidad (Anexo 2) 000006 en lugar del 000003, "
        "que es de otra entrega.\rRetire su documento de control, que deja de valer, y entregue el nuevo, "
        "con ese número; escriba también ese número en su Anexo 2.\r¿Desea imprimir ahora su nuevo "
        "documento de control?");
    auto esperadas = deshechas;
    esperadas.at("00/000006").anexo = 6;
    EXPECT_EQ(pruebas::DesmotadoraAlDia::Entregas(), esperadas);
    EXPECT_EQ(vexadat::AnexosRepetidos(*ConexionBD), std::vector<vexadat::AnexoRepetido>{});
    ASSERT_EQ(impresora->volcados.size(), 1u) << testing::PrintToString(impresora->nombres);
    EXPECT_NE(impresora->volcados[0].find("01000006"), std::string::npos) << impresora->volcados[0];
    EXPECT_NE(impresora->volcados[0].find("000006"), std::string::npos) << impresora->volcados[0];
    EXPECT_EQ(impresora->volcados[0].find("000003"), std::string::npos) << impresora->volcados[0];
    {
        std::ifstream log(datos.Ruta() / "VEXADesmotadora" / (UsuarioSesion.Codigo + ".LOG"),
                          std::ios::binary);
        const std::string texto((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(texto.find("AccionAnexosRepetidos:Entrega 01000006"), std::string::npos) << texto;
        EXPECT_NE(texto.find("000003 cambiado por 000006, que era de la entrega 01000003"), std::string::npos)
            << texto;
    }
    // The list stays, on its rows.
    EXPECT_TRUE(lista.isVisible());
    EXPECT_EQ(lista.Lista().Rejilla()->Filas(), filas);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);

    // Pressed again: nothing left to ask.
    pulsar();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{
                              "Ninguna entrega lleva un Nº de Documento Calidad (Anexo 2) que sea de otra."});

    // The rest of the way, then Wednesday's and Thursday's closes and daily files.
    SeguirDesde(camino, donde + 1, "");
    std::string dicho;
    ASSERT_TRUE(gin->Cerrar(Dia(14), &dicho)) << dicho;
    gin->Entrega("00", 9, Dia(15), 20009);
    ASSERT_TRUE(gin->Cerrar(Dia(15), &dicho)) << dicho;
    EXPECT_EQ(pruebas::ComprobarLibros(*ConexionBD), std::vector<std::string>{});
    for (const auto& [d, paquete] : pruebas::DesmotadoraAlDia::Cierres())
        EXPECT_NE(paquete, 0) << vb::FechaISO(d);
    const auto diarios = RegistrosDiarios();
    for (const auto& [carga, r] : diariosAntes) {
        ASSERT_EQ(diarios.count(carga), 1u) << carga;
        const RegistroDiario& ahora = diarios.at(carga);
        EXPECT_EQ(ahora.numero, r.numero) << carga;
        if (carga == "00/000006") {
            EXPECT_EQ(vb::Val(DocumentoCalidadEnDiario(ahora)), 6) << DocumentoCalidadEnDiario(ahora);
        } else {
            EXPECT_EQ(ahora.lineas, r.lineas) << carga;
        }
    }
}

}  // namespace

namespace {

// A ticket of the day before found after the centre's first load was typed, typed with the number its
// day takes, the one that load bears: the refusal's way begins with the program's move, so its box
// offers it. Accepted, that load goes one number on whole, the ticket is stored with the number typed,
// and both days' register sheets can be made.
TEST_F(EntregaTardia, ElTicketTecleadoConElNumeroTomadoOfreceMoverLaCargaPosterior) {
    Hoy(17);
    Teclear("000001", "17/10/2026", "000011");
    const double id = vb::Val(Valor("SELECT Id FROM Entregas WHERE Numero_Entrega = '000001'"));
    const auto antes = CargasEnteras();

    // Declined: nothing changes, the editor keeps the ticket.
    ui->ResponderMsgBox(ventanas::vbNo);
    std::vector<std::string> m = GuardarNueva("000001", "16/10/2026", false, "000012");
    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(
        m[0].rfind("Error. Está intentando insertar un registro que ya existe. Ese número ya lo tiene el "
                   "documento de control 01000001 del 17/10/2026",
                   0),
        0u)
        << m[0];
    EXPECT_NE(m[0].find("\r1. El programa mueve la entrega 01000001 un número adelante"), std::string::npos)
        << m[0];
    EXPECT_EQ(m[0].substr(m[0].rfind('\r')),
              "\r¿Desea que el programa mueva ahora la entrega 01000001 un número adelante, con todo lo que "
              "es?");
    EXPECT_EQ(ventanas::Texto(f->txtNumeroEntrega), "000001");
    EXPECT_EQ(CargasEnteras(), antes);
    EXPECT_EQ(NumerosDeLasCargas(), (std::map<double, std::string>{{id, "00/000001"}}));
    f.reset();

    // Accepted: the later load moved whole; the ticket saved again with its number.
    m = MoverDesdeElEditor("000001", "16/10/2026", "000012");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].substr(m[0].rfind('\r')),
              "\r¿Desea que el programa mueva ahora la entrega 01000001 un número adelante, con todo lo que "
              "es?");
    EXPECT_EQ(m[1].rfind("Se ha movido la entrega", 0), 0u) << m[1];
    EXPECT_EQ(ventanas::Texto(f->txtNumeroEntrega), "000001");
    EXPECT_EQ(CargasEnteras(), antes);
    EXPECT_EQ(NumerosDeLasCargas(), (std::map<double, std::string>{{id, "00/000002"}}));
    ui->ResponderMsgBox(ventanas::vbNo);
    f->AccionGuardar();
    pruebas::Procesar();
    EXPECT_FALSE(f->isVisible());
    f.reset();
    EXPECT_EQ(Numeros(16), std::vector<std::string>{"000001"});
    EXPECT_EQ(Numeros(17), std::vector<std::string>{"000002"});
    EXPECT_EQ(Valor("SELECT Numero_Documento_Calidad FROM Entregas WHERE Numero_Entrega = '000001'"), "12");
    Hoja("0001", 16);
    Hoja("0002", 17);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Id_Relacion_Entrada = 0 OR Id_Relacion_Entrada IS NULL"),
              0);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

}  // namespace
