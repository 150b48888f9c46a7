// Leaving the administration and party windows while something is typed: every editor of these
// windows against every way out (Esc, its cancel, the back arrow, the close box / Alt+F4), unchanged
// and changed with either answer; and Esc on a list with no edit open leaves the list, as its back
// arrow does.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "PruebaAdministracion.h"
#include "SalidasEdicion.h"
#include "administracion/frmConfiguracionImpresion.h"
#include "administracion/frmMantenimientoAlmacenes.h"
#include "administracion/frmMantenimientoConfiguracion.h"
#include "administracion/frmMantenimientoUsuarios.h"
#include "shell/basVEXA.h"
#include "terceros/frmAutorizados.h"
#include "terceros/frmTerceros.h"

namespace {

using namespace vexa;
using pruebas::EdicionAbierta;
using pruebas::EditorAProbar;

// Describes each editor as a recipe that opens its window in mid-edit, with the question it should
// ask and a count of what it stores. ComprobarSalidas runs the recipe afresh for each pair of exit
// and answer, up to twelve times per editor, and compares the count before and after. The second
// test opens the lists with no edit under way and sends Esc from different starting points. The
// recipes expect the fixture's rows to be there, such as user PEPE01, party 11111111H and the
// company whose Id is in empresa.
class SalidasEdicion : public pruebas::PruebaEditores {
protected:
    // Takes over the window and fills in the usual case: a frame over a list, with no back arrow
    // offered. Recipes that differ change marco or atras on the result. Without atras,
    // ComprobarSalidas skips that exit.
    template <class V>
    static EdicionAbierta Edicion(std::unique_ptr<V> f, QLineEdit* caja, QAbstractButton* cancelar,
                                  std::function<bool()> editando) {
        caja->setFocus();
        return {std::move(f), caja, cancelar, true, nullptr, std::move(editando)};
    }

    // The recipe runs long after this method has returned, so the lambda copies the pointer boton,
    // which stays valid because the callers pass literals. The count looks for a 7 in the name
    // because Tecleado types one: if leaving stored the text, the count would rise.
    EditorAProbar EditorUsuarios(const char* boton, const char* pregunta) {
        return {std::string("Usuarios ") + boton,
                [boton] {
                    auto f = pruebas::MostrarVentana<frmMantenimientoUsuarios>();
                    // The row is chosen before the button is pressed, so "Modificar" has a known
                    // user to open.
                    f->Lista().IrA("Codigo", "PEPE01");
                    f->Lista().Pulsar(boton);
                    // The call below moves f away while it also reads the window's boxes, and C++
                    // does not fix the order in which arguments are evaluated. The plain pointer
                    // stays good because only ownership moves, not the window, and the editando
                    // check can use it as long as the result lives.
                    auto* v = f.get();
                    return Edicion(std::move(f), v->txtNombre, v->cmdCancelar,
                                   [v] { return !v->fraUsuario->isHidden(); });
                },
                pregunta, [this] { return Contar("SELECT Id FROM Usuarios WHERE Nombre LIKE '%7%'"); }};
    }
    EditorAProbar EditorAlmacenes(const char* boton, const char* pregunta) {
        return {std::string("Almacenes ") + boton,
                [boton] {
                    auto f = pruebas::MostrarVentana<frmMantenimientoAlmacenes>();
                    f->Lista().Pulsar(boton);
                    auto* v = f.get();
                    return Edicion(std::move(f), v->txtDenominacion, v->cmdCancelar,
                                   [v] { return !v->fraAlmacen->isHidden(); });
                },
                pregunta,
                [this] {
                    // Counts both ways of storing the typing: a changed "CENTRO7" and a new store
                    // named "7" each differ from "CENTRO".
                    return Contar(
                        "SELECT Id FROM Configuracion_Almacenes WHERE Denominacion_Almacen <> "
                        "'CENTRO'");
                }};
    }
    // Covers two different frames. "EsCultivador" opens the application frame and types in the
    // internal code, while the other buttons open the party's data and type in the address; the
    // count therefore looks for the 7 in both columns. The role is switched off again at each
    // opening, since the button toggles it and would otherwise not open the frame.
    EditorAProbar EditorTerceros(const char* boton, const char* pregunta) {
        return {std::string("Terceros ") + boton,
                [this, boton] {
                    // The application frame opens as the grower role is switched on.
                    Sql("UPDATE Terceros SET Es_Cultivador = False");
                    auto f = pruebas::MostrarVentana<frmTerceros>();
                    Elegir(*f->grdTerceros, "11111111H");
                    BotonBarraDe(f->tlbTerceros, boton)->trigger();
                    auto* v = f.get();
                    if (std::string(boton) == "EsCultivador") {
                        // The application frame leaves the list in sight: its back arrow too.
                        EdicionAbierta e = Edicion(std::move(f), v->txtCodigoInterno, v->cmdCancelarSolicitud,
                                                   [v] { return !v->fraEsCultivador->isHidden(); });
                        // Among all the editors only this one supplies the arrow, so it is the
                        // only one for which the Atrás exit is really run.
                        e.atras = BotonBarraDe(v->tlbTerceros, "Atras");
                        return e;
                    }
                    // A new party shows its name boxes once its CIF/NIF is known.
                    return Edicion(std::move(f), v->txtDireccion, v->cmdCancelar,
                                   [v] { return !v->fraDatosTerceros->isHidden(); });
                },
                pregunta,
                [this] {
                    return Contar(
                        "SELECT Id FROM Terceros WHERE Direccion LIKE '%7%' OR Codigo_Interno LIKE '%7%'");
                }};
    }
};

TEST_F(SalidasEdicion, CadaEditorPreguntaPorCadaSalidaSoloSiHayCambios) {
    const EditorAProbar editores[] = {
        EditorUsuarios("Añadir", "¿Desea cancelar la operación de alta del Usuario?"),
        EditorUsuarios("Modificar", "¿Desea cancelar la operación de modificación del Usuario?"),
        EditorAlmacenes("Añadir", "¿Desea cancelar la operación de alta del Almacén?"),
        EditorAlmacenes("Modificar", "¿Desea cancelar la operación de modificación del Almacén?"),
        EditorTerceros("Añadir", "¿Desea cancelar la operación de alta del Tercero?"),
        EditorTerceros("Modificar", "¿Desea cancelar la operación de modificación del Tercero?"),
        EditorTerceros("EsCultivador", "¿Desea cancelar la operación de alta de la Solicitud de Pago Único?"),
        {"Configuración de Impresión Modificar",
         [] {
             auto f = pruebas::MostrarVentana<frmConfiguracionImpresion>();
             BotonBarraDe(f->tlbImpresion, "Modificar")->trigger();
             auto* v = f.get();
             // Tecleado turns 1 into 17, or into 7 if the box is full, so any number of copies it
             // could store is above 6.
             return Edicion(std::move(f), v->txtNumeroCopias, v->cmdCancelar,
                            [v] { return !v->fraModificarDocumento->isHidden(); });
         },
         "¿Desea cancelar la operación de modificación de la Configuración de Impresión?",
         [this] { return Contar("SELECT Id FROM Configuracion_Impresos WHERE Numero_Copias > 6"); }},
        {"Autorizados, cargo",
         [this] {
             // Set before the window is created, because it tells the window whose authorised
             // persons to show.
             IdTerceroAutorizadorActual = empresa;
             auto f = pruebas::MostrarVentana<frmAutorizados>();
             // Registered before AccionAñadir, which opens the party list to choose from: the
             // handler has to be waiting to pick the party and go back. Only then does the frame
             // for the post appear, with its box to type in.
             ui->AlMostrar("frmTerceros", [](QDialog& d) {
                 auto& t = static_cast<frmTerceros&>(d);
                 Elegir(*t.grdTerceros, "11111111H");
                 t.Lista().Pulsar("Atras");
             });
             f->AccionAñadir();
             auto* v = f.get();
             return Edicion(std::move(f), v->txtCargo, v->cmdCancelarAutorizadosAñadir,
                            [v] { return !v->fraCargo->isHidden(); });
         },
         "¿Desea cancelar la operación de alta del Autorizado?",
         [this] { return Contar("SELECT Id FROM Autorizados"); }},
        {"Mantenimiento Desmotadora",
         [] {
             auto f = pruebas::MostrarVentana<frmMantenimientoConfiguracion>();
             auto* v = f.get();
             // There is no frame here whose visibility could tell whether the edit is open, so
             // being loaded stands for it.
             EdicionAbierta e = Edicion(std::move(f), v->txtDenominacionFactoria, v->cmdCerrar,
                                        [v] { return v->Cargada(); });
             e.marco = false;  // the window is the editor: "&Cerrar" leaves it
             return e;
         },
         "Los datos de la configuración no guardados se perderán. ¿Desea cerrar la ventana?",
         [this] {
             return Contar(
                 "SELECT Id FROM Configuracion_VEXA_Desmotadora WHERE Denominacion_Factoria LIKE '%7%'");
         }},
    };
    // An ASSERT that fails inside ComprobarSalidas leaves only that function, so the remaining
    // editors are still tried.
    for (const EditorAProbar& e : editores) pruebas::ComprobarSalidas(*ui, e);
}

TEST_F(SalidasEdicion, EscEnUnaListaSinEdicionAbiertaLaDejaComoSuFlechaAtras) {
    // Owns the window, which keeps the plain pointers beside it valid for the length of one case.
    struct Lista {
        std::unique_ptr<ventanas::Ventana> ventana;
        QWidget* rejilla;
        QToolBar* barra;
        QAbstractButton* cancelarEdicion;  // the edit frame "Añadir" opens, closed before Esc
    };
    struct Caso {
        const char* nombre;
        std::function<Lista()> abrir;
    };
    const Caso casos[] = {
        {"Usuarios",
         [] {
             auto f = pruebas::MostrarVentana<frmMantenimientoUsuarios>();
             auto* v = f.get();
             // Braces evaluate from left to right, so f is already empty when the widgets are
             // read; they have to come through v.
             return Lista{std::move(f), v->grdUsuarios, v->tlbUsuarios, v->cmdCancelar};
         }},
        {"Almacenes",
         [] {
             auto f = pruebas::MostrarVentana<frmMantenimientoAlmacenes>();
             auto* v = f.get();
             return Lista{std::move(f), v->grdAlmacenes, v->tlbAlmacenes, v->cmdCancelar};
         }},
        {"Terceros",
         [] {
             auto f = pruebas::MostrarVentana<frmTerceros>();
             auto* v = f.get();
             return Lista{std::move(f), v->grdTerceros, v->tlbTerceros, v->cmdCancelar};
         }},
        {"Autorizados",
         [this] {
             IdTerceroAutorizadorActual = empresa;
             auto f = pruebas::MostrarVentana<frmAutorizados>();
             auto* v = f.get();
             // With no cancel button given, the start that first cancels an edit is skipped for
             // this list.
             return Lista{std::move(f), v->grdAutorizados, v->tlbAutorizados, nullptr};
         }},
        {"Configuración de Impresión",
         [] {
             auto f = pruebas::MostrarVentana<frmConfiguracionImpresion>();
             auto* v = f.get();
             return Lista{std::move(f), v->grdIMpresion, v->tlbImpresion, nullptr};
         }},
    };
    for (const Caso& c : casos)
        for (const char* desde : {"rejilla", "barra", "rejilla tras cancelar una edición"}) {
            SCOPED_TRACE(std::string(c.nombre) + " desde la " + desde);
            Lista l = c.abrir();
            ASSERT_TRUE(l.ventana->Cargada());
            // The third start still sends Esc from the grid, but after an edit was opened and
            // cancelled. It shows that the cancelled edit leaves nothing behind that would catch
            // the key or ask a question.
            const bool trasEdicion = std::string(desde).find("cancelar") != std::string::npos;
            if (trasEdicion) {
                if (!l.cancelarEdicion) continue;
                BotonBarraDe(l.barra, "Añadir")->trigger();
                // The list is hidden while the edit frame is open. Checking both changes with
                // ASSERT makes sure an edit was really opened and closed, without which the case
                // would prove nothing more than the first start.
                ASSERT_FALSE(l.rejilla->isVisible());
                l.cancelarEdicion->click();
                ASSERT_TRUE(l.rejilla->isVisible());
            }
            // Forgets the boxes shown so far, so the last check counts only what Esc brings up.
            Mensajes();
            QWidget* foco = std::string(desde) == "barra" ? static_cast<QWidget*>(l.barra) : l.rejilla;
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
            QApplication::sendEvent(foco, &esc);
            // The window gets the key only if the widget did not accept it, the same two steps as
            // in Salir.
            if (!esc.isAccepted()) QApplication::sendEvent(l.ventana.get(), &esc);
            pruebas::Procesar();
            EXPECT_FALSE(l.ventana->Cargada());
            EXPECT_TRUE(Mensajes().empty());
        }
}

}  // namespace
