// The users window: the save path of an addition and of a modification as a table of typed fields
// against the stored row or the message shown, the PIN sequence and its limit, the activation dates,
// the five rights stored and shown, and the password never readable back (no column, no search, a
// masked box, a hash stored, an empty box keeping the old one).
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "PruebaAdministracion.h"
#include "administracion/frmMantenimientoUsuarios.h"
#include "vb/Reloj.h"
#include "ventanas/CajasDeCampos.h"

namespace {

using namespace vexa;

class Usuarios : public pruebas::PruebaAdministracion {
protected:
    void SetUp() override {
        PruebaAdministracion::SetUp();
        vb::InstalarReloj(reloj);
    }
    void TearDown() override {
        vb::InstalarReloj(nullptr);
        PruebaAdministracion::TearDown();
    }
    std::unique_ptr<frmMantenimientoUsuarios> Abrir() {
        auto f = std::make_unique<frmMantenimientoUsuarios>();
        f->Load();
        return f;
    }
    void Usuario(const std::string& codigo, std::int32_t pin, bool activo = true) {
        pruebas::GuardarUsuario(*ConexionBD, {codigo, "CLAVE", pin, activo});
    }
    static void Elegir(frmMantenimientoUsuarios& f, const std::string& codigo) {
        const auto c = Celdas(*f.grdUsuarios, "Codigo");
        const auto i = std::find(c.begin(), c.end(), codigo);
        ASSERT_NE(i, c.end()) << codigo;
        f.grdUsuarios->FilaActual(static_cast<int>(i - c.begin()));
    }
    // Fills the edit frame and accepts; the error window's text, if it showed, goes to `error`.
    void Aceptar(frmMantenimientoUsuarios& f, const std::string& codigo, const std::string& nombre,
                 const std::string& clave, bool activo, std::string* error = nullptr) {
        T(f.txtCodigo, codigo);
        T(f.txtNombre, nombre);
        T(f.txtContraseña, clave);
        f.chkActivo->setChecked(activo);
        if (error)
            ui->AlMostrar("frmError", [error](QDialog& d) {
                *error = TextoError;
                d.close();
            });
        f.cmdAceptar->click();
    }
    bool ClaveValida(const std::string& codigo, const std::string& clave) {
        vexadat::Usuarios u;
        u.Conexion(*ConexionBD);
        return u.LeerFila("Codigo = '" + codigo + "'") && u.VerificarContraseña(clave);
    }
    std::shared_ptr<vb::RelojFijo> reloj =
        std::make_shared<vb::RelojFijo>(vb::Fecha(vb::DateSerial(2026, 11, 20).serial + 0.5));
};

TEST_F(Usuarios, AñadirGuardaLaFilaONiegaConSuMensaje) {
    struct Caso {
        std::string codigo, nombre, clave;
        std::string guardado;  // Codigo|Nombre|Pin of the new row, "" when nothing is stored
        std::string mensaje;   // box shown
    };
    const Caso casos[] = {
        {"nuevo1", "ana ruiz", "secreta", "NUEVO1|ANA RUIZ|8", ""},
        {"admin", "otro", "x", "",
         "El código ADMIN está reservado al administrador del sistema. Introduzca "
         "otro código de usuario.\n\r"},
        {"Admin", "otro", "x", "",
         "El código ADMIN está reservado al administrador del sistema. Introduzca "
         "otro código de usuario.\n\r"},
        {"oficin", "otro", "x", "",
         "Ya existe un usuario con ese código. Introduzca otro código de usuario.\n\r"},
        // Blanks around the code are no part of it: the reserved code in any spelling is refused.
        {"ADMIN ", "otro", "x", "",
         "El código ADMIN está reservado al administrador del sistema. Introduzca "
         "otro código de usuario.\n\r"},
        {" admin", "otro", "x", "",
         "El código ADMIN está reservado al administrador del sistema. Introduzca "
         "otro código de usuario.\n\r"},
        // A code of another length is told in a box before anything is written.
        {"corto", "otro", "x", "", "El campo «Código» debe tener 6 caracteres."},
        {" pepe1", "otro", "x", "", "El campo «Código» debe tener 6 caracteres."},
        {"pepe1\t", "otro", "x", "", "El campo «Código» debe tener 6 caracteres."},
        {"", "otro", "x", "", "Falta dato requerido: Código."},
        {"nuevo2", "", "x", "", "Falta dato requerido: Nombre de usuario."},
        {"nuevo3", "luis", "", "", "Falta dato requerido: Contraseña."},
        // What no stored text may hold is refused in the record's words, in a plain box.
        {"nue\x1Bo4", "luis", "x", "",
         "El dato Codigo lleva en la posición 4 el carácter de control 0x1B, que no se puede guardar: "
         "escríbalo sin él."},
        {"nuevo5", "ana\x1Bruiz", "x", "",
         "El dato Nombre lleva en la posición 4 el carácter de control 0x1B, que no se puede guardar: "
         "escríbalo sin él."},
    };
    // The three users stay from case to case (each password takes a deliberately slow hash);
    // whatever a case added goes before the next.
    Usuario("OFICIN", 2);
    Usuario("BASCUL", 3);
    Usuario("ALMACE", 7);
    for (const Caso& c : casos) {
        Sql("DELETE FROM Usuarios WHERE Codigo NOT IN ('OFICIN', 'BASCUL', 'ALMACE')");
        auto f = Abrir();
        f->Lista().Pulsar("Añadir");
        ASSERT_EQ(ventanas::Texto(f->windowTitle()), TituloAñadirUsuario);
        EXPECT_TRUE(f->chkConfiguracion->isChecked() && f->chkRecepcion->isChecked());
        Mensajes();
        Aceptar(*f, c.codigo, c.nombre, c.clave, true);
        const std::string fila = Valor(
            "SELECT Codigo || '|' || Nombre || '|' || Pin FROM Usuarios WHERE Codigo "
            "NOT IN ('OFICIN', 'BASCUL', 'ALMACE')");
        EXPECT_EQ(fila, c.guardado.empty() ? "<ninguna>" : c.guardado) << c.codigo;
        const auto m = Mensajes();
        if (c.mensaje.empty()) {
            EXPECT_TRUE(m.empty());
            // The frame stays open, emptied, for the next user.
            EXPECT_EQ(ventanas::Texto(f->windowTitle()), TituloAñadirUsuario);
            EXPECT_EQ(T(f->txtCodigo), "");
            EXPECT_TRUE(ClaveValida("NUEVO1", "SECRETA"));
            EXPECT_TRUE(ClaveValida("NUEVO1", "secreta"));
            EXPECT_FALSE(ClaveValida("NUEVO1", "otra"));
            f->cmdCancelar->click();
            EXPECT_EQ(Celdas(*f->grdUsuarios, "Codigo"),
                      (std::vector<std::string>{"ALMACE", "BASCUL", "NUEVO1", "OFICIN"}));
        } else {
            EXPECT_EQ(m, std::vector<std::string>{c.mensaje});
        }
        if (!c.mensaje.empty()) {
            EXPECT_EQ(T(f->txtCodigo), c.codigo);
        }
        // A box left empty gets the focus back, as the code does.
        const std::pair<const char*, QLineEdit*> vacias[] = {
            {"Falta dato requerido: Código.", f->txtCodigo},
            {"Falta dato requerido: Nombre de usuario.", f->txtNombre},
            {"Falta dato requerido: Contraseña.", f->txtContraseña}};
        for (const auto& [mensaje, caja] : vacias)
            if (c.mensaje == mensaje) EXPECT_EQ(f->focusWidget(), caja) << c.mensaje;
    }
}

// A code with a blank inside (a tab pasted with it, a space) is refused on every path that writes a
// user, in the record's words; typed as one word, the same save goes through.
TEST_F(Usuarios, UnCodigoConBlancosDentroSeRechazaEnCadaCamino) {
    const std::string motivo = "El Código de usuario no puede llevar espacios ni tabuladores.";
    struct Camino {
        const char* nombre;
        bool enVentana;  // the window upper-cases what is typed; the class stores it as given
        // Saves `codigo` on this path; the box shown or the record's refusal goes to `dicho`.
        std::function<void(const std::string& codigo, std::string& dicho)> guardar;
    };
    std::unique_ptr<frmMantenimientoUsuarios> f;
    const auto ventana = [&](const char* boton) {
        return [&, boton](const std::string& codigo, std::string& dicho) {
            f = Abrir();
            if (std::string(boton) == "Modificar") Elegir(*f, "OFICIN");
            f->Lista().Pulsar(boton);
            Mensajes();
            Aceptar(*f, codigo, "ana ruiz", "secreta", true);
            const auto m = Mensajes();
            dicho = m.empty() ? "" : m.front();
        };
    };
    const auto clase = [&](bool nueva) {
        return [&, nueva](const std::string& codigo, std::string& dicho) {
            vexadat::Usuarios u;
            u.Conexion(*ConexionBD);
            u.UsuarioClase(1);
            if (nueva) {
                u.Nombre("ANA RUIZ");
                u.Contraseña("SECRETA");
                u.PIN(9);
                u.Activo(true);
            } else {
                ASSERT_TRUE(u.LeerFila("Codigo = 'OFICIN'"));
            }
            u.Codigo(codigo);
            try {
                nueva ? u.Añadir(true) : u.Actualizar(true);
                dicho.clear();
            } catch (const vb::ErrorVB& e) {
                EXPECT_EQ(e.numero, vexadat::ErrorValidacion);
                dicho = e.descripcion;
            }
        };
    };
    const Camino caminos[] = {
        {"ventana al añadir", true, ventana("Añadir")},
        {"ventana al modificar", true, ventana("Modificar")},
        {"clase al añadir", false, clase(true)},
        {"clase al modificar", false, clase(false)},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM Usuarios");
        Usuario("OFICIN", 2);
        const std::string antes = Valor("SELECT Codigo || '|' || Nombre FROM Usuarios ORDER BY Codigo");
        for (const std::string codigo : {"u\tabcd", "U ABCD", "UAB\tCD"}) {
            SCOPED_TRACE(codigo);
            std::string dicho;
            c.guardar(codigo, dicho);
            EXPECT_EQ(dicho, motivo);
            EXPECT_EQ(Valor("SELECT Codigo || '|' || Nombre FROM Usuarios ORDER BY Codigo"), antes);
            if (c.enVentana) {
                // The window stays on what was typed, the focus back in the code's box.
                EXPECT_EQ(T(f->txtCodigo), codigo);
                EXPECT_EQ(f->focusWidget(), f->txtCodigo);
                EXPECT_FALSE(f->Lista().ListaVisible());
            }
        }
        // Typed as one word, the same save stores it.
        std::string dicho;
        c.guardar(c.enVentana ? "u1abcd" : "U1ABCD", dicho);
        EXPECT_EQ(dicho, "");
        EXPECT_EQ(Valor("SELECT Count(*) FROM Usuarios WHERE Codigo = 'U1ABCD'"), "1");
        f.reset();
    }
}

TEST_F(Usuarios, ElPinSigueAlMayorEmpiezaEn2YNoPasaDe255) {
    EXPECT_EQ(frmMantenimientoUsuarios::SiguientePin(), 2);
    auto f = Abrir();
    EXPECT_EQ(Celdas(*f->grdUsuarios, "Codigo").size(), 0u);
    EXPECT_FALSE(BotonHabilitado(f->tlbUsuarios, "Modificar"));
    EXPECT_TRUE(BotonHabilitado(f->tlbUsuarios, "Añadir"));
    f->Lista().Pulsar("Añadir");
    const std::vector<std::pair<std::string, std::string>> sucesivos = {{"PRIMER", "2"}, {"SEGUND", "3"}};
    for (const auto& [codigo, pin] : sucesivos) {
        Aceptar(*f, codigo, "N", "C", true);
        EXPECT_EQ(Valor("SELECT Pin FROM Usuarios WHERE Codigo = '" + codigo + "'"), pin);
    }
    Usuario("ULTIMO", 255);
    Mensajes();
    Aceptar(*f, "NOCABE", "N", "C", true);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoPinAgotado});
    EXPECT_EQ(Contar("SELECT Id FROM Usuarios WHERE Codigo = 'NOCABE'"), 0);
    EXPECT_EQ(T(f->txtCodigo), "NOCABE");
}

TEST_F(Usuarios, LasFechasDeActivacionSiguenAlCambioDeActivo) {
    const auto fechas = [this](const std::string& codigo) {
        return Valor(
            "SELECT IFNULL(strftime('%d/%m/%Y', Fecha_Ultima_Activacion), '-') || ' ' || "
            "IFNULL(strftime('%d/%m/%Y', Fecha_Ultima_Desactivacion), '-') || ' ' || Activo FROM "
            "Usuarios WHERE Codigo = '" +
            codigo + "'");
    };
    auto f = Abrir();
    f->Lista().Pulsar("Añadir");
    Aceptar(*f, "INACTI", "N", "C", false);
    EXPECT_EQ(fechas("INACTI"), "- - 0");
    f->cmdCancelar->click();
    struct Paso {
        int dia;
        bool activo;
        std::string esperado;
    };
    const Paso pasos[] = {
        {21, true, "21/11/2026 - -1"},
        {22, true, "21/11/2026 - -1"},  // saved again without touching Activo: no date changes
        {23, false, "21/11/2026 23/11/2026 0"},
        {24, false, "21/11/2026 23/11/2026 0"},
        {25, true, "25/11/2026 23/11/2026 -1"},
    };
    for (const Paso& p : pasos) {
        reloj->Fijar(vb::Fecha(vb::DateSerial(2026, 11, p.dia).serial + 0.5));
        Elegir(*f, "INACTI");
        f->Lista().Pulsar("Modificar");
        ASSERT_EQ(ventanas::Texto(f->windowTitle()), TituloModificarUsuario);
        f->chkActivo->setChecked(p.activo);
        f->cmdAceptar->click();
        EXPECT_EQ(fechas("INACTI"), p.esperado) << p.dia;
        EXPECT_TRUE(f->Lista().ListaVisible());
    }
    // The grid row follows at once.
    const int fila = f->grdUsuarios->FilaActual();
    EXPECT_EQ(f->grdUsuarios->TextoCelda(fila, f->grdUsuarios->ColumnaPorNombre("FechaUltimaActivacion")),
              "25/11/2026");
    EXPECT_EQ(f->grdUsuarios->TextoCelda(fila, f->grdUsuarios->ColumnaPorNombre("FechaUltimaDesactivacion")),
              "23/11/2026");
}

TEST_F(Usuarios, LosDerechosSeGuardanYSeMuestranCadaUnoEnSuColumna) {
    Usuario("OFICIN", 2);
    auto f = Abrir();
    QCheckBox* edicion[] = {f->chkImportacionExportacion, f->chkRecepcion, f->chkProductosDesmotacion,
                            f->chkConfiguracion, f->chkContabilidadProductos};
    QCheckBox* vista[] = {f->chkVerImportacionExportacion, f->chkVerRecepcion, f->chkVerProductosDesmotacion,
                          f->chkVerConfiguracion, f->chkVerContabilidadProductos};
    const char* columnas =
        "Importacion_Exportacion || Recepcion || Productos_Desmotacion || Configuracion || "
        "Contabilidad_Productos";
    for (int solo = 0; solo < 5; ++solo) {
        Elegir(*f, "OFICIN");
        f->Lista().Pulsar("Modificar");
        for (int i = 0; i < 5; ++i) edicion[i]->setChecked(i == solo);
        f->cmdAceptar->click();
        std::string esperado;
        for (int i = 0; i < 5; ++i) esperado += i == solo ? "-1" : "0";
        EXPECT_EQ(Valor(std::string("SELECT ") + columnas + " FROM Usuarios"), esperado) << solo;
        f->Lista().Pulsar("Ver");
        for (int i = 0; i < 5; ++i) EXPECT_EQ(vista[i]->isChecked(), i == solo) << solo << i;
        f->cmdCerrar->click();
    }
}

TEST_F(Usuarios, LaContraseñaNuncaSeLeeYSoloCambiaSiSeTeclea) {
    Usuario("OFICIN", 2);
    auto f = Abrir();
    // No column holds it, and the search offers only the grid's columns.
    for (int c = 0; c < f->grdUsuarios->Columnas(); ++c)
        EXPECT_EQ(f->grdUsuarios->Columna(c).titulo.find("Contrase"), std::string::npos);
    EXPECT_EQ(f->txtContraseña->echoMode(), QLineEdit::Password);
    const std::string hash = Valor("SELECT Contraseña FROM Usuarios");
    EXPECT_TRUE(vexadat::Usuarios::EsHashContraseña(hash));
    Elegir(*f, "OFICIN");
    f->Lista().Pulsar("Modificar");
    EXPECT_EQ(T(f->txtContraseña), "");
    // The name stays required when modifying; nothing is stored without it.
    const std::string antes = Valor("SELECT Nombre || '|' || Contraseña FROM Usuarios");
    Mensajes();
    Aceptar(*f, "OFICIN", "", "", true);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"Falta dato requerido: Nombre de usuario."});
    EXPECT_EQ(f->focusWidget(), f->txtNombre);
    EXPECT_EQ(Valor("SELECT Nombre || '|' || Contraseña FROM Usuarios"), antes);
    Aceptar(*f, "OFICIN", "OTRO NOMBRE", "", true);
    EXPECT_EQ(Valor("SELECT Contraseña FROM Usuarios"), hash);
    EXPECT_TRUE(ClaveValida("OFICIN", "clave"));
    Elegir(*f, "OFICIN");
    f->Lista().Pulsar("Modificar");
    Aceptar(*f, "OFICIN", "OTRO NOMBRE", "nueva", true);
    EXPECT_FALSE(ClaveValida("OFICIN", "clave"));
    EXPECT_TRUE(ClaveValida("OFICIN", "NUEVA"));
    EXPECT_TRUE(vexadat::Usuarios::EsHashContraseña(Valor("SELECT Contraseña FROM Usuarios")));
    // The view shows no password either.
    f->Lista().Pulsar("Ver");
    EXPECT_EQ(f->findChild<QLineEdit*>("txtContraseñaV"), nullptr);
    f->cmdCerrar->click();
}

TEST_F(Usuarios, LaCajaDelCodigoNoTomaMasDeSeisCaracteres) {
    auto f = Abrir();
    f->Lista().Pulsar("Añadir");
    EXPECT_EQ(ventanas::LargoMaximo(*f->txtCodigo), LargoCodigoUsuario);
    f->txtCodigo->setText(QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(T(f->txtCodigo), "ABCDEF");
    EXPECT_NE(f->txtCodigo->toolTip().toStdString().find("6 caracteres"), std::string::npos);
}

// "Activo" stands beside the password: Tab and Enter go from the code to the name and then to the
// password, so a name typed after the code's Tab lands in the name's box. Tab goes on through "Activo"
// and the rights; Enter from the password reaches "&Aceptar". The clerk's keys, typed as the system
// delivers them, store the code and the name.
TEST_F(Usuarios, TabYEnterSiguenLasCajasComoEstanEnElMarco) {
    auto f = Abrir();
    f->show();
    pruebas::Procesar();
    if (!f->isActiveWindow()) QApplication::setActiveWindow(f.get());
    f->Lista().Pulsar("Añadir");
    pruebas::Procesar();
    ASSERT_EQ(QApplication::focusWidget(), f->txtCodigo);
    const auto pulsar = [](Qt::Key tecla, const char* texto) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, QString::fromLatin1(texto));
        QApplication::sendEvent(QApplication::focusWidget(), &e);
        pruebas::Procesar();
        return QApplication::focusWidget();
    };
    struct Caso {
        Qt::Key tecla;
        const char* texto;
        std::vector<QWidget*> recorrido;  // where the focus goes from the code's box, key by key
    };
    const Caso casos[] = {
        {Qt::Key_Tab, "\t", {f->txtNombre, f->txtContraseña, f->chkActivo, f->chkImportacionExportacion}},
        {Qt::Key_Return, "\r", {f->txtNombre, f->txtContraseña, f->cmdAceptar}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        f->txtCodigo->setFocus();
        pruebas::Procesar();
        for (QWidget* esperado : c.recorrido) {
            QWidget* w = pulsar(c.tecla, c.texto);
            ASSERT_EQ(w, esperado) << (w ? w->objectName().toStdString() : "nadie");
        }
    }
    // The clerk's keys: code, Tab, the name, Tab, the password, Enter, Enter on "&Aceptar".
    f->txtCodigo->setFocus();
    pruebas::Procesar();
    for (const char* paso : {"OFICIN", "\t", "PEREZ", "\t", "clave", "\r"}) {
        if (std::string(paso) == "\t" || std::string(paso) == "\r") {
            pulsar(paso[0] == '\t' ? Qt::Key_Tab : Qt::Key_Return, paso);
            continue;
        }
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(paso));
        pruebas::Procesar();
    }
    ASSERT_EQ(QApplication::focusWidget(), f->cmdAceptar);
    QTest::keyClick(f->cmdAceptar, Qt::Key_Space);
    pruebas::Procesar();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Valor("SELECT Codigo || '|' || Nombre || '|' || Activo FROM Usuarios WHERE Codigo = 'OFICIN'"),
              "OFICIN|PEREZ|-1");
    EXPECT_TRUE(ClaveValida("OFICIN", "CLAVE"));
}

TEST_F(Usuarios, SoloElAdministradorAbreLaVentana) {
    UsuarioSinAdministrar(true);
    Mensajes();
    auto f = Abrir();
    EXPECT_FALSE(f->Cargada());
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoSinDerecho});
}

}  // namespace
