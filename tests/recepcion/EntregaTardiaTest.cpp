// A delivery of a day already closed and sent in daily files, refused with its way as acts, in order:
// a ticket of Saturday found on Tuesday, after Monday's deliveries of the same centre were typed, their
// sheets made and both days closed and sent; and a deliveries package that brings one more of Monday. The
// acts, carried out through the program's own windows and routines (the closes undone with the
// authority's re-opening code), store it under its own date, and the days close again.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "PruebaRecepcion.h"
#include "datos/Entregas.h"
#include "intercambio/basCierreDelDia.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basFicheroDiario.h"
#include "intercambio/basImportarEntregas.h"
#include "intercambio/frmAperturaDia.h"
#include "intercambio/frmCierreDelDia.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "registro/basRegistro.h"
#include "seguridad/basAlgoritmosSeguridad.h"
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

class EntregaTardia : public PruebaRecepcion {
protected:
    void Hoy(int d) { reloj->Fijar(vb::Fecha(Dia(d).serial + 0.5)); }
    // Typed in the editor with that number and date and stored.
    void Teclear(const std::string& numero, const std::string& dia) {
        EXPECT_EQ(GuardarNueva(numero, dia, true), std::vector<std::string>{}) << numero;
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
    // The daily file of the closes not yet sent, as the daily file window makes it.
    void Enviar() {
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
    std::vector<std::string> Numeros(int d) {
        return Columna("SELECT Numero_Entrega FROM Entregas WHERE Fecha_Recepcion = '" +
                       vb::FechaISO(Dia(d)) + "' ORDER BY Numero_Entrega");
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
          "2. Borre del Libro de Registro de Entradas del centro 00 las hojas de la 0002 a la 0001, de la "
          "última a la primera.\r"
          "3. Borre en Recepción de Algodón las entregas de la 01000003 a la 01000002 (de días "
          "posteriores), de la última a la primera, y retire sus documentos de control.\r"
          "4. Dé de alta la entrega del 10/10/2026 con el número 01000002.\r"
          "5. Vuelva a dar de alta las entregas borradas con los números que siguen y entregue sus "
          "nuevos documentos de control.\r"
          "6. Vuelva a hacer las hojas borradas y a cerrar los días reabiertos."},
         [] { return oEntregas->LeerCabida("00", "000004", Dia(10)).Camino(); },
         {T::DeshacerCierres, T::BorrarHojasRegistro, T::BorrarEntregas, T::AltaEntrega,
          T::AltaEntregasBorradas, T::RehacerHojas},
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
          "Libro de Registro de Entradas del centro 00 la hoja 0002, importe de nuevo el fichero y vuelva a "
          "hacer las hojas borradas y a cerrar los días reabiertos; si no, pida a la Orvania que corrija su "
          "fecha.",
          "   No se ha guardado ninguna entrega del paquete 00001: no cuenta como importado y podrá "
          "cargarse de nuevo una vez corregido."},
         [] { return CaminoEntregaImportada("00", "000004", Dia(12)); },
         {T::DeshacerCierres, T::BorrarHojasRegistro, T::ImportarDeNuevo, T::RehacerHojas},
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
    std::vector<std::pair<int, std::string>> borradas;     // day and number
    std::vector<std::pair<std::string, vb::Fecha>> hojas;  // the register sheets deleted, the last first
    std::vector<int> reabiertos;
    for (const auto& a : camino.actos) {
        SCOPED_TRACE(a.Frase());
        switch (a.tipo) {
            case T::DeshacerCierres: {
                // Last first, each sent close with the code the authority gives for the request.
                EXPECT_TRUE(a.enviado);
                for (int d = Dia(13).serial - 1; d >= static_cast<int>(a.dia.serial); --d) {
                    const vb::Fecha dia(d);
                    if (!(dia <= a.hasta)) continue;
                    const std::string texto = vb::Format(vb::Variant(dia), "dd/mm/yyyy");
                    frmCierreDelDia cierres;
                    cierres.Load();
                    auto& g = *cierres.grdCierreDelDia;
                    const int col = g.ColumnaPorNombre("DiaCerrado");
                    int fila = -1;
                    for (int i = 0; i < g.Filas(); ++i)
                        if (g.TextoCelda(i, col) == texto) fila = i;
                    if (fila < 0) continue;
                    g.FilaActual(fila);
                    g.LimpiarSeleccionFilas();
                    g.SeleccionarFila(fila);
                    ui->ResponderMsgBox(ventanas::vbYes);  // delete it?
                    ui->ResponderMsgBox(ventanas::vbOK);   // it was sent
                    ui->ResponderMsgBox(ventanas::vbYes);  // ask for the re-opening
                    ui->AlMostrar("frmAperturaDia", [](QDialog& d) {
                        auto& apertura = dynamic_cast<frmAperturaDia&>(d);
                        ventanas::PonerTexto(
                            apertura.txtCodigoApertura,
                            CalcularCodigoApertura(ventanas::Texto(apertura.txtCodigoFactoria),
                                                   ventanas::Texto(apertura.txtDiaaAbrir),
                                                   ventanas::Texto(apertura.txtFicheroEnvio),
                                                   ventanas::Texto(apertura.txtCodigoPeticion)));
                        apertura.cmdAceptar->click();
                    });
                    cierres.Lista().Pulsar("Borrar");
                    EXPECT_EQ(ui->RespuestasPendientes(), 0u);
                    EXPECT_EQ(Columna("SELECT Id FROM Cierre_del_Dia WHERE Fecha_Cierre = '" +
                                      vb::FechaISO(dia) + "'"),
                              std::vector<std::string>{})
                        << texto;
                    reabiertos.insert(reabiertos.begin(), static_cast<int>(d - Dia(0).serial));
                }
                // Undoing the daily files gave the reopened days' deliveries back to the gin.
                EXPECT_EQ(Columna("SELECT Id FROM Entregas WHERE Numero_Paquete_SSCC <> 0 AND "
                                  "Fecha_Recepcion >= '" +
                                  vb::FechaISO(a.dia) + "'"),
                          std::vector<std::string>{});
                break;
            }
            case T::BorrarHojasRegistro:
                EXPECT_EQ(a.centro, "00");
                // From the last down to the first it names.
                for (long n = std::stol(a.hojaHasta); n >= std::stol(a.hoja); --n) {
                    const std::string numero = vb::Format(vb::Variant(static_cast<std::int32_t>(n)), "0000");
                    const vb::Fecha dia = vb::CDate(
                        Valor("SELECT Fecha_Relacion FROM Relacion_De_Entradas WHERE Numero_Relacion = '" +
                              numero + "'"));
                    ASSERT_EQ(BorrarRelacionEntradas(IdHoja(numero), dia), ResultadoBorrado::Borrada)
                        << numero;
                    hojas.emplace_back(numero, dia);
                }
                break;
            case T::BorrarEntregas: {
                // Both typed on Monday: each is deleted only once asked, naming its control document.
                EXPECT_EQ(a.entrega, "01000002");
                EXPECT_EQ(a.entregaHasta, "01000003");
                frmRecepcionAlgodon lista;
                lista.Load();
                auto& g = *lista.grdRecepcionAlgodon;
                g.LimpiarSeleccionFilas();
                const int col = g.ColumnaPorNombre("NumeroPartida");
                for (int fila = 0; fila < g.Filas(); ++fila)
                    // Gin, centre and six digits: the centre's deliveries the act names, by number.
                    if (const std::string n = g.TextoCelda(fila, col);
                        n.substr(0, 4) == a.entrega.substr(0, 4) && n.substr(6) >= a.entrega.substr(4) &&
                        n.substr(6) <= a.entregaHasta.substr(4)) {
                        g.SeleccionarFila(fila);
                        borradas.emplace_back(12, n.substr(4));
                    }
                Mensajes();
                for (int i = 0; i < 3; ++i) ui->ResponderMsgBox(ventanas::vbYes);
                lista.Lista().Pulsar("Borrar");
                const std::vector<std::string> m = Mensajes();
                ASSERT_EQ(m.size(), 4u);
                for (const char* n : {"3", "2"})
                    EXPECT_NE(
                        std::find(m.begin(), m.end(),
                                  std::string("Si borra la entrega 0100000") + n +
                                      " del 12/10/2026, que no se dio de alta hoy, retire su documento de "
                                      "control, el Nº 0100000" +
                                      n + ", que deja de valer.\r¿Desea borrarla?"),
                        m.end())
                        << n;
                EXPECT_EQ(m.back(), "2 Documento(s) borrado(s).");
                EXPECT_EQ(Numeros(12), std::vector<std::string>{});
                break;
            }
            case T::AltaEntrega:
                EXPECT_EQ(a.entrega, "01000002");
                Teclear("00" + a.entrega.substr(4), vb::Format(vb::Variant(a.dia), "dd/mm/yyyy"));
                break;
            case T::AltaEntregasBorradas: {
                // With the numbers that follow, each on its own day.
                long siguiente = std::stol(a.entrega.substr(4)) + 1;
                for (const auto& [dia, numero] : borradas)
                    Teclear(vb::Format(vb::Variant(static_cast<std::int32_t>(siguiente++)), "000000"),
                            vb::Format(vb::Variant(Dia(dia)), "dd/mm/yyyy"));
                break;
            }
            case T::ImportarDeNuevo:
                ASSERT_TRUE(c.importar);
                c.importar();
                break;
            case T::RehacerHojas:
                // The deleted sheets made again, the first first, then the reopened days closed.
                EXPECT_TRUE(a.cerrar);
                for (auto h = hojas.rbegin(); h != hojas.rend(); ++h) {
                    TotalesRelacion t;
                    ASSERT_EQ(ValidarEntregas({h->first, h->second, personal}, t),
                              ResultadoRelacion::Guardada)
                        << h->first;
                }
                for (int d : reabiertos) Cerrar(d);
                break;
            default:
                ADD_FAILURE() << "acto sin camino en esta prueba";
        }
    }
    EXPECT_EQ(Numeros(10), c.del10);
    EXPECT_EQ(Numeros(12), c.del12);
    EXPECT_EQ(reabiertos, c.reabiertos);
    EXPECT_EQ(Columna("SELECT Fecha_Cierre FROM Cierre_del_Dia WHERE Fecha_Cierre >= '2026-10-10'").size(),
              2u);
    EXPECT_EQ(Contar("SELECT Id FROM Entregas WHERE Id_Relacion_Entrada = 0 OR Id_Relacion_Entrada IS NULL"),
              0);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

INSTANTIATE_TEST_SUITE_P(Caminos, EntregaTardiaCamino, ::testing::Values(0, 1), [](const auto& info) {
    return std::string(info.param == 0 ? "TicketEnRecepcion" : "PaqueteDeEntregas");
});

}  // namespace
