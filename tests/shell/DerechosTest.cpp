// The rights of the logged-on user, checked by each guarded window itself: opened directly (not from
// the menu) by a user lacking its right it refuses and unloads; and before a write it reads the
// user's row again, so a right removed or a user switched off at another workstation stops the work
// at once instead of at the next log-on.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <map>

#include "PruebaAdministracion.h"
#include "administracion/frmConfiguracionImpresion.h"
#include "administracion/frmMantenimientoAlmacenes.h"
#include "administracion/frmMantenimientoConfiguracion.h"
#include "administracion/frmMantenimientoUsuarios.h"
#include "ado/Literales.h"
#include "datos/Usuarios.h"
#include "intercambio/frmCierreDelDia.h"
#include "intercambio/frmPaquetes.h"
#include "produccion/frmBalas.h"
#include "produccion/frmGestionBalas.h"
#include "produccion/frmGestionLotes.h"
#include "produccion/frmLibroBalas.h"
#include "produccion/frmLotes.h"
#include "productos/basContabilidadProductos.h"
#include "productos/frmContabilidadBalas.h"
#include "productos/frmContabilidadProductos.h"
#include "productos/frmLibroProductosDesmotacion.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "registro/frmContabilidadAlgodon.h"
#include "registro/frmGestionRelacionEntradas.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "registro/frmRelacionDeEntradas.h"
#include "terceros/basContratos.h"
#include "terceros/basTerceros.h"
#include "terceros/frmAdendasContratos.h"
#include "terceros/frmContratos.h"
#include "terceros/frmTerceros.h"

namespace {

using namespace vexa;

struct Derechos {
    bool importacionExportacion = true, recepcion = true, productosDesmotacion = true, configuracion = true,
         contabilidadProductos = true;
};

Derechos Sin(Derecho d) {
    Derechos r;
    switch (d) {
        case Derecho::ImportacionExportacion:
            r.importacionExportacion = false;
            break;
        case Derecho::Recepcion:
            r.recepcion = false;
            break;
        case Derecho::ProductosDesmotacion:
            r.productosDesmotacion = false;
            break;
        case Derecho::Configuracion:
            r.configuracion = false;
            break;
        case Derecho::ContabilidadProductos:
            r.contabilidadProductos = false;
            break;
        default:
            break;
    }
    return r;
}

class Derechos_ : public pruebas::PruebaAdministracion {
protected:
    // Stores a user with those rights and makes it the logged-on one, as the log-on does.
    void Entrar(const std::string& codigo, const Derechos& d) {
        pruebas::GuardarUsuario(*ConexionBD,
                                {codigo, "CLAVE", ++pin_, true, d.importacionExportacion, d.recepcion,
                                 d.productosDesmotacion, d.configuracion, d.contabilidadProductos});
        vexadat::Usuarios leido;
        leido.Conexion(*ConexionBD);
        ASSERT_TRUE(leido.LeerFila("Codigo = '" + codigo + "'", true));
        TomarUsuarioSesion(leido);
    }
    int pin_ = 1;
};

struct Guardada {
    const char* nombre;
    Derecho derecho;
    std::function<std::unique_ptr<ventanas::Ventana>()> crear;
};

template <class V>
std::unique_ptr<ventanas::Ventana> Crear() {
    return std::make_unique<V>();
}

const std::vector<Guardada>& VentanasGuardadas() {
    static const std::vector<Guardada> v = {
        {"frmPaquetes", Derecho::ImportacionExportacion,
         [] {
             auto f = std::make_unique<frmPaquetes>();
             f->tipopaquete = 1;
             return std::unique_ptr<ventanas::Ventana>(std::move(f));
         }},
        {"frmCierreDelDia", Derecho::ImportacionExportacion, Crear<frmCierreDelDia>},
        {"frmRecepcionAlgodon", Derecho::Recepcion, Crear<frmRecepcionAlgodon>},
        {"frmRelacionDeEntradas", Derecho::Recepcion, Crear<frmRelacionDeEntradas>},
        {"frmBalas", Derecho::ProductosDesmotacion, Crear<frmBalas>},
        {"frmLotes", Derecho::ProductosDesmotacion, Crear<frmLotes>},
        {"frmLibroBalas", Derecho::ProductosDesmotacion, Crear<frmLibroBalas>},
        {"frmContabilidadAlgodon", Derecho::ContabilidadProductos, Crear<frmContabilidadAlgodon>},
        {"frmContabilidadProductos", Derecho::ContabilidadProductos, Crear<frmContabilidadProductos>},
        {"frmLibroContabilidadAlgodon", Derecho::ContabilidadProductos, Crear<frmLibroContabilidadAlgodon>},
        {"frmLibroProductosDesmotacion", Derecho::ContabilidadProductos, Crear<frmLibroProductosDesmotacion>},
        {"frmMantenimientoConfiguracion", Derecho::Configuracion, Crear<frmMantenimientoConfiguracion>},
        {"frmMantenimientoAlmacenes", Derecho::Configuracion, Crear<frmMantenimientoAlmacenes>},
        {"frmConfiguracionImpresion", Derecho::Configuracion, Crear<frmConfiguracionImpresion>},
        {"frmMantenimientoUsuarios", Derecho::Administrador, Crear<frmMantenimientoUsuarios>},
    };
    return v;
}

TEST_F(Derechos_, CadaVentanaGuardadaAbiertaDirectamenteNiegaAQuienLeFaltaSuDerecho) {
    int n = 0;
    for (const Guardada& g : VentanasGuardadas()) {
        SCOPED_TRACE(g.nombre);
        // Every right but this window's (an ordinary user never holds the administrator's).
        ++n;
        Entrar("SINU" + std::string(n < 10 ? "0" : "") + std::to_string(n), Sin(g.derecho));
        Mensajes();
        auto sin = g.crear();
        sin->Load();
        EXPECT_FALSE(sin->Cargada());
        EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoSinDerecho});
        // The same window opens for a user who holds the right.
        if (g.derecho == Derecho::Administrador) {
            UsuarioSesion = {};
            UsuarioSesion.Codigo = CodigoAdministrador;
            UsuarioSesion.Administrador = true;
        } else {
            Entrar("CONU" + std::string(n < 10 ? "0" : "") + std::to_string(n), Derechos{});
        }
        auto con = g.crear();
        con->Load();
        EXPECT_TRUE(con->Cargada());
        EXPECT_TRUE(Mensajes().empty());
        if (con->Cargada()) con->Unload();
    }
}

// The editors the lists open check too: reached some other way by a user without the right, each
// refuses before it reads or shows anything.
TEST_F(Derechos_, LosEditoresTambienNieganAQuienLeFaltaSuDerecho) {
    const std::vector<Guardada> editores = {
        {"frmGestionBalas", Derecho::ProductosDesmotacion, Crear<frmGestionBalas>},
        {"frmGestionLotes", Derecho::ProductosDesmotacion, Crear<frmGestionLotes>},
        {"frmGestionContabilidadProductos", Derecho::ContabilidadProductos,
         Crear<frmGestionContabilidadProductos>},
        {"frmContabilidadBalas", Derecho::ContabilidadProductos, Crear<frmContabilidadBalas>},
        {"frmGestionRelacionEntradas", Derecho::Recepcion, Crear<frmGestionRelacionEntradas>},
    };
    int n = 0;
    for (const Guardada& g : editores) {
        SCOPED_TRACE(g.nombre);
        ++n;
        Entrar("EDIT0" + std::to_string(n), Sin(g.derecho));
        Mensajes();
        auto v = g.crear();
        v->Load();
        EXPECT_FALSE(v->Cargada());
        EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoSinDerecho});
    }
}

// The windows of ginning and products accounting, open while the administrator takes their right
// away at another workstation: their next write is refused before it asks or touches anything, saying
// that the right was taken away and nothing was saved.
TEST_F(Derechos_, UnDerechoRetiradoConLaVentanaAbiertaDetieneLaSiguienteEscritura) {
    struct Caso {
        const char* nombre;
        const char* columna;
        std::function<void()> escribir;
    };
    Entrar("TODOS1", Derechos{});
    frmBalas balas;
    frmLotes lotes;
    frmLibroBalas libroBalas;
    frmContabilidadProductos productos;
    frmLibroProductosDesmotacion libroProductos;
    for (ventanas::Ventana* v : std::initializer_list<ventanas::Ventana*>{&balas, &lotes, &libroBalas,
                                                                          &productos, &libroProductos}) {
        v->Load();
        ASSERT_TRUE(v->Cargada());
    }
    const Caso casos[] = {
        {"balas", "Productos_Desmotacion", [&] { balas.AccionBorrar(); }},
        {"lotes", "Productos_Desmotacion", [&] { lotes.AccionBorrar(); }},
        {"hoja del libro de balas", "Productos_Desmotacion", [&] { libroBalas.cmdAñadir_Click(); }},
        {"asientos de productos", "Contabilidad_Productos", [&] { productos.AccionBorrar(); }},
        {"hoja del libro de productos", "Contabilidad_Productos", [&] { libroProductos.cmdAñadir_Click(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        base.Conexion().Execute(std::string("UPDATE Usuarios SET ") + c.columna +
                                " = 0 WHERE Codigo = 'TODOS1'");
        Mensajes();
        c.escribir();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoDerechoRetirado});
        base.Conexion().Execute(std::string("UPDATE Usuarios SET ") + c.columna +
                                " = -1 WHERE Codigo = 'TODOS1'");
    }
}

// The bale lines of a products entry and the contracts with their addenda, open while the
// administrator switches the user off or takes the right away at another workstation: the next write
// from them is refused before it asks anything (a right taken away says so, and that nothing was done),
// and nothing is written; a contract being given to another grower keeps what was typed in its frame.
TEST_F(Derechos_, LineasDeBalasYContratosLeenElUsuarioAlEscribir) {
    Entrar("TODOS2", Derechos{});
    // A fibre sale entry, and a lot of one bale in stock for its lines.
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Numero_Balas) "
        "VALUES (30000000001, '1', '001', '0', '2023-10-01', 200, 1)");
    Sql("INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, Id_Lote, Fecha_Creacion) "
        "VALUES (30000000011, '1', '00001', '0', 200, 30000000001, '2023-10-01')");
    Sql("INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada, Peso_Salida) VALUES "
        "(30000000021, '01100001', 0, 'F', 'P', 200, 0)");
    Sql("INSERT INTO Productos_Desmotacion (Id, Numero_Albaran, Fecha_Asiento, Entrada_Salida, "
        "Tipo_Producto, "
        "Concepto, Produccion, Cantidad, Cantidad_Origen, Origen_Produccion, Numero_Balas, Id_Libro_Balas, "
        "Id_Libro_Productos, Id_Tercero) VALUES (30000000031, 'V-1', '2023-11-10', 'S', 'F', 'VENTA', 'P', "
        "200, 200, '01', 0, 0, 0, 0)");
    Tercero({.cifNif = "11111111H", .primer = "CANO", .nombre = "LUIS", .cultivador = true});
    Tercero({.cifNif = "22222222J", .primer = "ROSA", .nombre = "ANA", .cultivador = true});
    Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Fecha_Contrato, KilosContratados, Adenda) "
        "VALUES "
        "(30000000041, '11111111H', '01000001', '2023-03-01', 5000, -1)");
    Sql("INSERT INTO AdendasContratos (Id, Id_Contrato, Numero_Adenda, Fecha_Adenda, Kilos_Adenda) VALUES "
        "(30000000051, 30000000041, 1, '2023-04-01', 1000)");

    IdAsientoProductosActual = 30000000031;
    ModoGestionContabilidadProductos = "Modificar";
    ContratoActual = {};
    ContratoActual.Id = 30000000041;
    ContratoActual.Contrato = "01000001";
    frmContabilidadBalas balas;
    frmContratos contratos;
    frmAdendasContratos adendas;
    for (ventanas::Ventana* v : std::initializer_list<ventanas::Ventana*>{&balas, &contratos, &adendas}) {
        v->Load();
        ASSERT_TRUE(v->Cargada());
    }
    const auto quitar = [this](const std::string& cambio) {
        Sql("UPDATE Usuarios SET " + cambio + " WHERE Codigo = 'TODOS2'");
    };
    const auto loteElegido = [quitar](QDialog& d) {
        auto& p = static_cast<frmLotes&>(d);
        quitar("Contabilidad_Productos = 0");
        p.grdLotes->SeleccionarFila(0);
        p.Lista().Pulsar("Atras");
    };
    struct Caso {
        const char* nombre;
        std::function<void()> abrir;  // what the user had open before the change, if anything
        std::string cambio;           // made at another workstation before the write (none: during it)
        std::string mensaje;
        std::function<void()> escribir;
    };
    const std::string inactivo = TextoUsuarioInactivo("TODOS2");
    const Caso casos[] = {
        {"líneas de balas por lotes",
         {},
         "Contabilidad_Productos = 0",
         TextoDerechoRetirado,
         [&] { balas.Lista().Pulsar("Lotes"); }},
        {"líneas de balas por lotes, con el selector abierto",
         {},
         "",
         TextoDerechoRetirado,
         [&] {
             ui->AlMostrar("frmLotes", loteElegido);
             balas.Lista().Pulsar("Lotes");
         }},
        {"líneas de balas por lotes, usuario desactivado",
         {},
         "Activo = 0",
         inactivo,
         [&] { balas.Lista().Pulsar("Lotes"); }},
        {"contrato borrado",
         {},
         "Activo = 0",
         inactivo,
         [&] {
             contratos.grdContratos->FilaActual(0);
             contratos.Lista().Pulsar("Borrar");
         }},
        {"contrato dado a otro cultivador con otros kilos",
         [&] {
             contratos.grdContratos->FilaActual(0);
             contratos.Lista().Pulsar("Modificar");
             ASSERT_FALSE(contratos.fraContratos->isHidden());
             ventanas::PonerTexto(contratos.txtCifNif, "22222222J");
             ventanas::PonerTexto(contratos.txtKilosContratados, "9000");
         },
         "Activo = 0", inactivo, [&] { contratos.cmdAceptar->click(); }},
        {"adenda borrada",
         {},
         "Activo = 0",
         inactivo,
         [&] {
             adendas.grdAdendasContratos->FilaActual(0);
             adendas.Lista().Pulsar("Borrar");
         }},
    };
    const auto filas = [this] {
        return Valor("SELECT Count(*) FROM Contabilidad_Balas") + "/" +
               Valor("SELECT Salida FROM Stock_Balas") + "/" +
               Valor("SELECT CifNif || ' ' || KilosContratados FROM ContratosTerceros") + "/" +
               Valor("SELECT Count(*) FROM AdendasContratos") + "/" +
               Valor("SELECT Numero_Balas FROM Productos_Desmotacion");
    };
    const std::string antes = filas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.abrir) c.abrir();
        Mensajes();
        if (!c.cambio.empty()) quitar(c.cambio);
        c.escribir();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        EXPECT_EQ(filas(), antes);
        EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        quitar("Activo = -1, Contabilidad_Productos = -1");
    }
    // The contract typed is still in its frame, and is stored once the user may write again.
    EXPECT_EQ(ventanas::Texto(contratos.txtKilosContratados), "9000");
    contratos.cmdAceptar->click();
    EXPECT_EQ(Valor("SELECT CifNif || ' ' || KilosContratados FROM ContratosTerceros"), "22222222J 9000.0");
}

// The lot picker belongs to the products window: a user of products accounting without the ginning
// right picks lots, while the lot list itself stays closed to that user.
TEST_F(Derechos_, ElSelectorDeLotesSirveALaContabilidadDeProductos) {
    Entrar("PRODUC", Sin(Derecho::ProductosDesmotacion));
    Mensajes();
    bool mostrado = false;
    ui->AlMostrar("frmLotes", [&mostrado](QDialog& d) {
        mostrado = true;
        d.close();
    });
    ElegirLotes();
    EXPECT_TRUE(mostrado);
    for (const std::string& m : Mensajes()) EXPECT_NE(m, TextoSinDerecho);
    frmLotes lista;
    lista.Load();
    EXPECT_FALSE(lista.Cargada());
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoSinDerecho});
}

// Every action of a picker that shows, prints or writes checks the right of the list's own window, also
// where the picker serves a window of another right: refused, it shows that window's own message and
// nothing else, prints nothing and writes nothing; allowed, it goes on to its editor, chooser or
// question. The lot picker refuses a user of products accounting without the ginning right; the bale
// picker a user whose right was taken away while it was open; the party picker a user switched off.
TEST_F(Derechos_, LasAccionesDeCadaSelectorPidenElDerechoDeSuVentana) {
    // The lot as its editor stores it: the lot window reads its grade, ginning system and signer typed.
    const double firmante = Tercero(
        {.cifNif = "12345678Z", .primer = "PEREZ", .segundo = "GIL", .nombre = "EVA", .personal = true});
    Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Fecha_Mod_Lote, "
        "Peso, Grado, Sistema_Desmotado, Numero_Balas, Id_Tercero_Personal_Desmotadora) "
        "VALUES (5, '1', '001', '0', '2023-10-14', '2023-10-14', 200, 'A', '0', 1, ?)",
        {vb::Variant(firmante)});
    Sql("INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Fecha_Creacion, Turno_Desmotacion, "
        "Peso_Neto, Humedad, Id_Higrometro, Id_Lote, Id_Hoja_Libro_Balas, Numero_Paquete, "
        "Numero_Paquete_SSCC) VALUES (7, '1', '00001', '0', '2023-10-14', 'A', 200, 7.5, 0, 5, 0, 0, 0), "
        "(8, '1', '00002', '0', '2023-10-14', 'A', 210, 7.5, 0, 0, 0, 0, 0)");
    using ventanas::TipoInteraccion;
    struct Selector {
        Derechos derechos;    // the user's, as the picker opens
        std::string quitar;   // run once it is open, before the action: the user loses what it needs
        std::string mensaje;  // the refusal
        std::function<void(std::function<void(MarcoLista&)>)> abrir;
    };
    const std::map<std::string, Selector> selectores{
        {"lotes",
         {Sin(Derecho::ProductosDesmotacion), "", TextoSinDerecho,
          [&](std::function<void(MarcoLista&)> dentro) {
              ui->AlMostrar("frmLotes", [dentro](QDialog& d) { dentro(static_cast<frmLotes&>(d).Lista()); });
              ElegirLotes();
          }}},
        {"balas",
         {Derechos{}, "UPDATE Usuarios SET Productos_Desmotacion = 0", TextoDerechoRetirado,
          [&](std::function<void(MarcoLista&)> dentro) {
              ModoSeleccionBalas = true;
              FiltroTipoBala = "0";
              ui->AlMostrar("frmBalas", [dentro](QDialog& d) { dentro(static_cast<frmBalas&>(d).Lista()); });
              frmBalas selector;
              selector.Load();
              ASSERT_TRUE(selector.Cargada());
              selector.ShowModal();
          }}},
        {"terceros",
         {Derechos{}, "UPDATE Usuarios SET Activo = 0", "",
          [&](std::function<void(MarcoLista&)> dentro) {
              ui->AlMostrar("frmTerceros",
                            [dentro](QDialog& d) { dentro(static_cast<frmTerceros&>(d).Lista()); });
              ElegirTerceros(RolTercero::Cualquiera);
          }}},
    };
    struct Caso {
        const char* selector;
        const char* accion;
        TipoInteraccion tipo;  // what the action shows first when it is allowed
        std::string texto;     // the window, or a part of the question
    };
    const Caso casos[] = {
        {"lotes", "Ver", TipoInteraccion::Modal, "frmGestionLotes"},
        {"lotes", "Añadir", TipoInteraccion::Modal, "frmGestionLotes"},
        {"lotes", "Modificar", TipoInteraccion::Modal, "frmGestionLotes"},
        {"lotes", "Borrar", TipoInteraccion::MsgBox, "registro(s) de Lotes."},
        {"lotes", "Imprimir", TipoInteraccion::MsgBox, "registro(s) de Lotes."},
        {"balas", "Ver", TipoInteraccion::Modal, "frmGestionBalas"},
        {"balas", "Añadir", TipoInteraccion::Modal, "frmGestionBalas"},
        {"balas", "Modificar", TipoInteraccion::Modal, "frmGestionBalas"},
        {"balas", "Borrar", TipoInteraccion::MsgBox, "registro(s) de Balas."},
        {"terceros", "Informes", TipoInteraccion::Modal, "frmImpresosTerceros"},
        {"terceros", "Borrar", TipoInteraccion::MsgBox, "terceros(s)"},
    };
    const auto filas = [&] {
        return Valor("SELECT Count(*) FROM Lotes") + "/" + Valor("SELECT Count(*) FROM Balas") + "/" +
               Valor("SELECT Count(*) FROM Terceros");
    };
    const std::string antes = filas();
    int n = 0;
    for (const Caso& c : casos)
        for (bool permitido : {false, true}) {
            SCOPED_TRACE(std::string(c.selector) + " " + c.accion + (permitido ? " allowed" : " refused"));
            const Selector& s = selectores.at(c.selector);
            const std::string codigo = "SEL" + std::to_string(100 + ++n);  // six characters
            Entrar(codigo, permitido ? Derechos{} : s.derechos);
            InformeActual.reset();
            std::vector<ventanas::Interaccion> vistas;
            bool listaVisible = false;
            s.abrir([&](MarcoLista& lista) {
                lista.Rejilla()->FilaActual(0);
                lista.Rejilla()->SeleccionarFila(0);
                if (!permitido && !s.quitar.empty())
                    Sql(s.quitar + " WHERE Codigo = " + ado::SqlTexto(std::string_view(codigo)));
                if (permitido && c.tipo == TipoInteraccion::MsgBox) ui->ResponderMsgBox(ventanas::vbNo);
                if (permitido && c.tipo == TipoInteraccion::Modal)
                    ui->AlMostrar(c.texto, [](QDialog& d) { d.close(); });
                const std::size_t desde = ui->Interacciones().size();
                lista.Pulsar(c.accion);
                vistas.assign(ui->Interacciones().begin() + static_cast<std::ptrdiff_t>(desde),
                              ui->Interacciones().end());
                listaVisible = lista.ListaVisible();
            });
            ASSERT_FALSE(vistas.empty());
            if (permitido) {
                EXPECT_EQ(vistas.front().tipo, c.tipo);
                EXPECT_NE(vistas.front().texto.find(c.texto), std::string::npos) << vistas.front().texto;
            } else {
                const std::string mensaje = s.mensaje.empty() ? TextoUsuarioInactivo(codigo) : s.mensaje;
                ASSERT_EQ(vistas.size(), 1u) << vistas.back().texto;
                EXPECT_EQ(vistas.front().tipo, TipoInteraccion::MsgBox);
                EXPECT_EQ(vistas.front().texto, mensaje);
                EXPECT_TRUE(listaVisible);
                EXPECT_FALSE(InformeActual);
            }
            EXPECT_EQ(filas(), antes);
            Mensajes();
        }
}

// Before a write the window reads the user's row as it is now: what the administrator changed at
// another workstation counts at once, and the row the user was changing is left as it was.
TEST_F(Derechos_, AntesDeGuardarSeLeeLaFilaDelUsuarioNoLaCopiaDelInicio) {
    Entrar("OFICIN", Derechos{});
    auto& otroPuesto = base.Conexion();
    struct Caso {
        const char* nombre;
        std::string cambio;   // made by the administrator at another workstation
        std::string mensaje;  // what the user is told on "Aceptar"
    };
    const Caso casos[] = {
        {"derecho retirado", "UPDATE Usuarios SET Configuracion = 0 WHERE Codigo = 'OFICIN'",
         TextoDerechoRetirado},
        {"derecho a nulo", "UPDATE Usuarios SET Configuracion = NULL WHERE Codigo = 'OFICIN'",
         TextoDerechoRetirado},
        {"usuario desactivado", "UPDATE Usuarios SET Activo = 0 WHERE Codigo = 'OFICIN'",
         TextoUsuarioInactivo("OFICIN")},
        {"usuario borrado", "DELETE FROM Usuarios WHERE Codigo = 'OFICIN'", TextoUsuarioBorrado},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("UPDATE Configuracion_Impresos SET Numero_Copias = 1");
        frmConfiguracionImpresion f;
        f.Load();
        ASSERT_TRUE(f.Cargada());
        const auto numeros = Celdas(*f.grdIMpresion, "NumeroDocumento");
        f.grdIMpresion->FilaActual(
            static_cast<int>(std::find(numeros.begin(), numeros.end(), "83") - numeros.begin()));
        f.Lista().Pulsar("Modificar");
        T(f.txtNumeroCopias, "5");
        otroPuesto.Execute(c.cambio);
        Mensajes();
        f.cmdAceptar->click();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        EXPECT_EQ(Valor("SELECT Numero_Copias FROM Configuracion_Impresos WHERE Numero_Documento = '83'"),
                  "1");
        EXPECT_EQ(T(f.txtNumeroCopias), "5");
        // Set right again by the administrator, the same click saves.
        Sql("DELETE FROM Usuarios WHERE Codigo = 'OFICIN'");
        Entrar("OFICIN", Derechos{});
        f.cmdAceptar->click();
        EXPECT_TRUE(Mensajes().empty());
        EXPECT_EQ(Valor("SELECT Numero_Copias FROM Configuracion_Impresos WHERE Numero_Documento = '83'"),
                  "5");
    }
}

}  // namespace
