// The gin configuration window: the boxes filled from the stored row, the save path as a table of
// typed fields against the stored row or the message shown, ColConfiguracion taking the new values
// only once the row is written, folders stored as typed, and a row changed by another workstation.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <functional>

#include "PruebaAdministracion.h"
#include "administracion/frmMantenimientoAlmacenes.h"
#include "administracion/frmMantenimientoConfiguracion.h"
#include "ado/Carpetas.h"
#include "ado/ado.h"
#include "bd/CrearBD.h"
#include "datos/basFunciones.h"
#include "shell/basVEXA.h"
#include "shell/frmError.h"
#include "terceros/frmTerceros.h"
#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"

namespace {

using namespace vexa;

class Configuracion : public pruebas::PruebaAdministracion {
protected:
    void SetUp() override {
        PruebaAdministracion::SetUp();
        std::filesystem::create_directory(carpeta.Ruta() / "Paquetes");
        std::ofstream(carpeta.Ruta() / "fichero.txt") << "x";
        Preparar();
    }
    // The stored row every case starts from, read into ColConfiguracion as the log-on does.
    void Preparar() {
        Sql("UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '2017', Codigo_Factoria = '41', "
            "Denominacion_Factoria = 'LA DESMOTADORA', Direccion_Factoria = 'CTRA 1', Codigo_Provincia = "
            "'41', "
            "Codigo_Ine_Municipio = '024', Cif_Nif_Empresa = ?, Nombre_Empresa = 'ALGODONES SA', "
            "Direccion_Empresa = 'Plaza Mayor 1', Codigo_Provincia_Empresa = '41', "
            "Codigo_Ine_Municipio_Empresa = '004', Numero_Trenes_Desmotado = 2, E_Mail_Paquetes = 'a@b.es', "
            "Directorio_FicherosIMPEXP = ?, Aceites_Automatico = -1, Porcentaje_Aceites = 1.5, "
            "Borras_Automatico = 0, Porcentaje_Borras = 0, Porcentaje_Semillas = 55, "
            "Rendimiento_Teorico_Desmotacion = 34.25, Fecha_Modificacion = NULL, Fecha_Limite = ?",
            {vb::Variant(Cif("A", "1234567")), vb::Variant((carpeta.Ruta() / "Paquetes").string()),
             vb::Variant(vb::DateSerial(2017, 11, 30))});
        ASSERT_TRUE(LeerConfiguracionVEXADesmotadora());
    }
    std::unique_ptr<frmMantenimientoConfiguracion> Abrir() {
        auto f = std::make_unique<frmMantenimientoConfiguracion>();
        f->Load();
        return f;
    }
    std::string Columna(const std::string& c) {
        return Valor("SELECT IFNULL(" + c + ", '<Null>') FROM Configuracion_VEXA_Desmotadora");
    }
    comun::CarpetaTemporal carpeta{"vexa-paquetes"};
};

TEST_F(Configuracion, AbreConLosValoresGuardados) {
    auto f = Abrir();
    ASSERT_TRUE(f->Cargada());
    EXPECT_EQ(T(f->txtCampaña), "2017/2018");
    EXPECT_FALSE(f->txtCampaña->isEnabled() || f->txtCodigoFactoria->isEnabled() ||
                 f->txtCifNifEmpresa->isEnabled());
    EXPECT_EQ(f->cboProvinciaFactoria->currentText().toStdString(), "SEVILLA - (41)");
    EXPECT_EQ(f->cboMunicipioFactoria->currentText().toStdString(), "CARMONA - (024)");
    EXPECT_EQ(f->cboMunicipioEmpresa->currentText().toStdString(), "ALCALÁ DE GUADAÍRA - (004)");
    EXPECT_TRUE(f->chkAceites->isChecked());
    EXPECT_EQ(T(f->txtAceites), "1,5");
    EXPECT_FALSE(f->chkBorras->isChecked());
    EXPECT_FALSE(f->txtBorras->isEnabled());
    EXPECT_EQ(T(f->txtBorras), "");
    EXPECT_EQ(T(f->txtSemillas), "55,0");
    EXPECT_EQ(T(f->txtFibras), "34,25");
}

TEST_F(Configuracion, GuardarEscribeLaFilaONiegaSinTocarLaColeccion) {
    using Tecleo = std::function<void(frmMantenimientoConfiguracion&)>;
    struct Caso {
        const char* nombre;
        Tecleo teclear;
        std::vector<std::pair<std::string, std::string>> guardado;  // columns after the save
        std::string mensaje;                                        // box shown; empty: saved
        std::string foco;  // the box the focus goes back to, when the case checks it
    };
    const std::string mixta = (carpeta.Ruta() / "Paquetes").string();
    const Caso casos[] = {
        {"mayusculas",
         [](auto& f) {
             T(f.txtDenominacionFactoria, "nueva desmotadora");
             T(f.txtDireccionEmpresa, "Calle Baja 2");
             T(f.txtNombreEmpresa, "algodones");
         },
         {{"Denominacion_Factoria", "NUEVA DESMOTADORA"},
          {"Direccion_Empresa", "Calle Baja 2"},
          {"Nombre_Empresa", "ALGODONES"},
          {"Directorio_FicherosIMPEXP", mixta},
          {"Semillas_Automatico", "-1"}},
         ""},
        // The bale books need a stand at least: an empty box is a missing value, told by its name.
        {"trenes vacio",
         [](auto& f) { T(f.txtNumeroTrenesDesmotado, " "); },
         {},
         "Falta dato requerido: Número Trenes Desmotado.",
         "txtNumeroTrenesDesmotado"},
        {"trenes",
         [](auto& f) { T(f.txtNumeroTrenesDesmotado, " 3 "); },
         {{"Numero_Trenes_Desmotado", "3"}},
         ""},
        {"trenes fraccion",
         [](auto& f) { T(f.txtNumeroTrenesDesmotado, "2.6"); },
         {},
         "El campo «Número Trenes Desmotado» debe ser un número entero entre 1 y 9."},
        {"trenes de mas",
         [](auto& f) { T(f.txtNumeroTrenesDesmotado, "10"); },
         {},
         "El campo «Número Trenes Desmotado» debe ser un número entero entre 1 y 9."},
        {"trenes cero",
         [](auto& f) { T(f.txtNumeroTrenesDesmotado, "0"); },
         {},
         "El campo «Número Trenes Desmotado» debe ser un número entero entre 1 y 9."},
        {"trenes texto",
         [](auto& f) { T(f.txtNumeroTrenesDesmotado, "dos"); },
         {},
         "El campo «Número Trenes Desmotado» debe ser un número entero entre 1 y 9."},
        {"porcentajes",
         [](auto& f) {
             T(f.txtAceites, "12,345");
             f.chkBorras->click();
             T(f.txtBorras, "2.5");
             T(f.txtFibras, "33,1");
         },
         {{"Porcentaje_Aceites", "12,35"},
          {"Borras_Automatico", "-1"},
          {"Porcentaje_Borras", "2,5"},
          {"Rendimiento_Teorico_Desmotacion", "33,1"}},
         ""},
        {"producto apagado",
         [](auto& f) {
             f.chkAceites->click();
             T(f.txtAceites, "texto ignorado");
         },
         {{"Aceites_Automatico", "0"}, {"Porcentaje_Aceites", "0"}},
         ""},
        {"producto sin porcentaje",
         [](auto& f) { f.chkBorras->click(); },
         {},
         "Falta dato requerido: Porcentaje Borras."},
        {"porcentaje texto",
         [](auto& f) { T(f.txtSemillas, "55%"); },
         {},
         "El campo «Porcentaje Semillas» debe ser un número entre 0 y 100."},
        {"porcentaje fuera de rango",
         [](auto& f) { T(f.txtFibras, "134,25"); },
         {},
         "El campo «Porcentaje Fibras» debe ser un número entre 0 y 100."},
        {"porcentaje negativo",
         [](auto& f) { T(f.txtAceites, "-1"); },
         {},
         "El campo «Porcentaje Aceites» debe ser un número entre 0 y 100."},
        {"carpeta inexistente",
         [this](auto& f) { T(f.txtDirectorioPaquetes, (carpeta.Ruta() / "no").string()); },
         {},
         "El directorio indicado no existe. Es necesario que elija un directorio válido.\n\r"},
        {"carpeta fichero",
         [this](auto& f) { T(f.txtDirectorioPaquetes, (carpeta.Ruta() / "fichero.txt").string()); },
         {},
         "Se esperaba un valor de directorio válido: \n\r"},
        // A box takes no more than its field holds; a byte no stored text may hold is refused naming it.
        {"correo de más",
         [](auto& f) { T(f.txtCorreo, std::string(150, 'c') + "@algodon.es"); },
         {{"E_Mail_Paquetes", std::string(100, 'c')}},
         ""},
        {"dirección con un carácter de control",
         [](auto& f) { T(f.txtDireccionFactoria, "CALLE\x1A"); },
         {},
         "El dato Direccion Factoria lleva en la posición 6 el carácter de control 0x1A, que no se puede "
         "guardar: escríbalo sin él."},
        // A postcode is five digits, or nothing; a province or municipality one of its list.
        {"postales",
         [](auto& f) {
             T(f.txtCodigoPostalFactoria, " 41410 ");
             T(f.txtCodigoPostalEmpresa, "");
         },
         {{"Codigo_Postal_Factoria", "41410"}, {"Codigo_Postal_Empresa", ""}},
         ""},
        {"postal empresa con letra",
         [](auto& f) { T(f.txtCodigoPostalEmpresa, "4100A"); },
         {},
         "El campo «Código Postal Empresa» debe tener 5 dígitos.",
         "txtCodigoPostalEmpresa"},
        {"postal factoria corto",
         [](auto& f) { T(f.txtCodigoPostalFactoria, "4100"); },
         {},
         "El campo «Código Postal Factoría» debe tener 5 dígitos.",
         "txtCodigoPostalFactoria"},
        {"provincia escrita a mano",
         [](auto& f) { f.cboProvinciaEmpresa->setEditText("CENTRO LEBRIJA"); },
         {},
         "El campo «Provincia Empresa» debe ser uno de los elementos de su lista.",
         "cboProvinciaEmpresa"},
        {"municipio de otra provincia",
         [](auto& f) { f.cboMunicipioFactoria->setEditText("JEREZ DE LA FRONTERA - (020)"); },
         {},
         "El campo «Municipio Factoría» debe ser uno de los elementos de su lista.",
         "cboMunicipioFactoria"},
        {"provincia en minusculas",
         [](auto& f) { f.cboProvinciaFactoria->setEditText(" sevilla - (41)"); },
         {{"Codigo_Provincia", "41"}},
         ""},
        // What the row's own check misses is told as the other boxes are, naming the box.
        {"sin provincia",
         [](auto& f) { f.cboProvinciaFactoria->setEditText(""); },
         {},
         "Falta dato requerido: Código Provincia.",
         "cboProvinciaFactoria"},
        {"sin municipio empresa",
         [](auto& f) { f.cboMunicipioEmpresa->setEditText(""); },
         {},
         "Falta dato requerido: Código Municipio Empresa.",
         "cboMunicipioEmpresa"},
        {"sin nombre de empresa",
         [](auto& f) { T(f.txtNombreEmpresa, ""); },
         {},
         "Falta dato requerido: Nombre Empresa.",
         "txtNombreEmpresa"},
        {"sin correo",
         [](auto& f) { T(f.txtCorreo, ""); },
         {},
         "Falta dato requerido: E-Mail Paquetes.",
         "txtCorreo"},
    };
    for (const Caso& c : casos) {
        Preparar();
        const std::string antes =
            Columna("Denominacion_Factoria || Porcentaje_Aceites || Numero_Trenes_Desmotado");
        auto f = Abrir();
        T(f->txtDenominacionFactoria, "cambiada");
        c.teclear(*f);
        Mensajes();
        f->cmdModificar->click();
        const auto m = Mensajes();
        if (c.mensaje.empty()) {
            // Saying it was saved.
            EXPECT_EQ(m, std::vector<std::string>{TextoConfiguracionGuardada}) << c.nombre;
            EXPECT_TRUE(f->cmdModificar->isEnabled()) << c.nombre;
            for (const auto& [columna, valor] : c.guardado) {
                EXPECT_EQ(Columna(columna), valor) << c.nombre << " " << columna;
            }
            // The program runs on what was stored.
            EXPECT_EQ(vb::Texto(ColConfiguracion.Obtener("Denominacion_Factoria")),
                      Columna("Denominacion_Factoria"));
            EXPECT_EQ(Columna("Campaña"), "2017");
        } else {
            EXPECT_EQ(m, std::vector<std::string>{c.mensaje}) << c.nombre;
            if (!c.foco.empty()) {
                ASSERT_NE(f->focusWidget(), nullptr) << c.nombre;
                EXPECT_EQ(f->focusWidget()->objectName().toStdString(), c.foco) << c.nombre;
            }
            EXPECT_TRUE(f->cmdModificar->isEnabled());
            // Nothing written, and the collection still holds the stored values.
            EXPECT_EQ(Columna("Denominacion_Factoria || Porcentaje_Aceites || Numero_Trenes_Desmotado"),
                      antes);
            EXPECT_EQ(vb::Texto(ColConfiguracion.Obtener("Denominacion_Factoria")), "LA DESMOTADORA")
                << c.nombre;
            EXPECT_TRUE(vb::CBool(ColConfiguracion.Obtener("Aceites_Automatico"))) << c.nombre;
            EXPECT_FALSE(vb::CBool(ColConfiguracion.Obtener("Borras_Automatico"))) << c.nombre;
            EXPECT_EQ(T(f->txtDenominacionFactoria), "cambiada");
        }
    }
}

// The daily file is mailed to one address: one with a blank in it is refused by the row's own check,
// in the window naming its box and in a save of the row from anywhere else; one address then saves.
TEST_F(Configuracion, UnCorreoConBlancosSeRechazaEnCadaCamino) {
    const std::string motivo =
        "El E-Mail Paquetes no puede llevar espacios ni tabuladores: es una sola dirección de correo.";
    struct Camino {
        const char* nombre;
        bool enVentana;
        // Saves `correo` on this path and gives what was told; empty when saved.
        std::function<std::string(const std::string& correo)> guardar;
    };
    std::unique_ptr<frmMantenimientoConfiguracion> f;
    const Camino caminos[] = {
        {"ventana", true,
         [&](const std::string& correo) {
             f = Abrir();
             T(f->txtCorreo, correo);
             Mensajes();
             f->cmdModificar->click();
             const auto m = Mensajes();
             return m == std::vector<std::string>{TextoConfiguracionGuardada} || m.empty() ? std::string()
                                                                                           : m.front();
         }},
        {"fila", false,
         [](const std::string& correo) {
             vb::Coleccion nueva = ColConfiguracion;
             nueva.Asignar("E_Mail_Paquetes", vb::Variant(correo));
             try {
                 frmMantenimientoConfiguracion::ActualizarConfiguracion(true, nueva, ColConfiguracion);
             } catch (const vb::ErrorVB& e) {
                 EXPECT_EQ(e.numero, vexadat::ErrorValidacion);
                 return e.descripcion;
             }
             ColConfiguracion = nueva;
             return std::string();
         }},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        Preparar();
        for (const std::string correo : {"ofi@gin.es X Y", "ofi@gin.es\t", "ofi @gin.es", " ofi@gin.es"}) {
            SCOPED_TRACE(correo);
            EXPECT_EQ(c.guardar(correo), motivo);
            EXPECT_EQ(Columna("E_Mail_Paquetes"), "a@b.es");
            EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
            if (c.enVentana) {
                EXPECT_EQ(T(f->txtCorreo), correo);
                ASSERT_NE(f->focusWidget(), nullptr);
                EXPECT_EQ(f->focusWidget()->objectName().toStdString(), "txtCorreo");
            }
        }
        EXPECT_EQ(c.guardar("ofi@gin.es"), "");
        EXPECT_EQ(Columna("E_Mail_Paquetes"), "ofi@gin.es");
        f.reset();
    }
}

// Another workstation writes the row while this window is open: the save is refused, nothing is
// overwritten, and the clerk is asked, with no write pending, whether to read the stored configuration
// again. "No" keeps what was typed (and the same question at the next try); "Sí" shows the stored row,
// which then saves over that workstation's stamp.
TEST_F(Configuracion, UnaFilaCambiadaPorOtroPuestoSeOfreceLeerDeNuevo) {
    auto otro = std::make_unique<ado::Connection>();
    otro->Open(ConexionBD->Fichero());
    auto f = Abrir();
    otro->Execute(
        "UPDATE Configuracion_VEXA_Desmotadora SET Fecha_Modificacion = '2026-11-20 10:00:00', "
        "Nombre_Empresa = 'OTRO PUESTO', Denominacion_Factoria = 'DEL OTRO'");
    T(f->txtNombreEmpresa, "MIO");
    bool transaccionAbierta = true;
    const auto preguntar = [&](int respuesta) {
        ui->AlMostrar("frmError", [](QDialog& d) {
            ADD_FAILURE() << "ventana de error: " << TextoError;
            d.close();
        });
        Mensajes();
        // The question finds the file free: the other workstation can write meanwhile.
        ui->ResponderMsgBox(respuesta, [&] {
            transaccionAbierta = ConexionBD->NivelTransaccion() > 0;
            otro->Execute("UPDATE Configuracion_VEXA_Desmotadora SET Usuario = 7");
        });
        f->cmdModificar->click();
        return Mensajes();
    };
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(preguntar(ventanas::vbNo),
                  std::vector<std::string>{TextoConfiguracionCambiadaPorOtroPuesto});
        EXPECT_FALSE(transaccionAbierta);
        EXPECT_EQ(Columna("Nombre_Empresa"), "OTRO PUESTO");
        EXPECT_EQ(T(f->txtNombreEmpresa), "MIO");
        EXPECT_EQ(vb::Texto(ColConfiguracion.Obtener("Nombre_Empresa")), "ALGODONES SA");
        EXPECT_TRUE(f->cmdModificar->isEnabled());
    }
    EXPECT_EQ(preguntar(ventanas::vbYes), std::vector<std::string>{TextoConfiguracionCambiadaPorOtroPuesto});
    EXPECT_EQ(T(f->txtNombreEmpresa), "OTRO PUESTO");
    EXPECT_EQ(T(f->txtDenominacionFactoria), "DEL OTRO");
    EXPECT_EQ(vb::Texto(ColConfiguracion.Obtener("Nombre_Empresa")), "OTRO PUESTO");
    T(f->txtNombreEmpresa, "mio");
    Mensajes();
    f->cmdModificar->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoConfiguracionGuardada});
    EXPECT_EQ(Columna("Nombre_Empresa"), "MIO");
    EXPECT_EQ(Columna("Denominacion_Factoria"), "DEL OTRO");
    EXPECT_EQ(Columna("Usuario"), "1");
}

// Two workstations on one file, the clock still: one saves twice within a second while the other opens
// the window between the saves. The other's later save is refused (nothing of the first's second change
// is lost, nobody is told "saved" wrongly) and asks, with "No" by default, whether to read again.
TEST_F(Configuracion, DosGuardadosEnUnSegundoNoSeLosPisaOtroPuesto) {
    // The fixture's clock stands still: every save below falls in one second.
    // The other workstation: its own connection on the file and its own reading of the row.
    struct Puesto {
        std::unique_ptr<ado::Connection> conexion = std::make_unique<ado::Connection>();
        vb::Coleccion configuracion;
    } otro;
    otro.conexion->Open(ConexionBD->Fichero());
    const auto en = [&](Puesto& p, const std::function<void()>& hacer) {
        std::swap(ConexionBD, p.conexion);
        std::swap(ColConfiguracion, p.configuracion);
        hacer();
        std::swap(ConexionBD, p.conexion);
        std::swap(ColConfiguracion, p.configuracion);
    };
    auto primero = Abrir();
    T(primero->txtNombreEmpresa, "primer cambio");
    Mensajes();
    primero->cmdModificar->click();
    ASSERT_EQ(Mensajes(), std::vector<std::string>{TextoConfiguracionGuardada});
    std::unique_ptr<frmMantenimientoConfiguracion> segundo;
    en(otro, [&] { segundo = Abrir(); });
    EXPECT_EQ(T(segundo->txtNombreEmpresa), "PRIMER CAMBIO");
    T(primero->txtDenominacionFactoria, "segundo cambio");
    primero->cmdModificar->click();
    ASSERT_EQ(Mensajes(), std::vector<std::string>{TextoConfiguracionGuardada});
    EXPECT_EQ(Columna("Denominacion_Factoria"), "SEGUNDO CAMBIO");

    T(segundo->txtDireccionEmpresa, "Calle del otro");
    ui->OlvidarInteracciones();
    ui->ResponderMsgBox(ventanas::vbNo);
    en(otro, [&] { segundo->cmdModificar->click(); });
    const auto vistos = ui->Mensajes();
    ASSERT_EQ(vistos.size(), 1u);
    EXPECT_EQ(vistos[0].texto, TextoConfiguracionCambiadaPorOtroPuesto);
    EXPECT_EQ(ventanas::BotonPorDefecto(vistos[0].estilo), ventanas::vbNo);
    EXPECT_EQ(Columna("Denominacion_Factoria"), "SEGUNDO CAMBIO");
    EXPECT_EQ(Columna("Direccion_Empresa"), "Plaza Mayor 1");
    EXPECT_EQ(T(segundo->txtDireccionEmpresa), "Calle del otro");

    // Read again, the other workstation saves over both changes of the first.
    ui->ResponderMsgBox(ventanas::vbYes);
    en(otro, [&] { segundo->cmdModificar->click(); });
    EXPECT_EQ(T(segundo->txtDenominacionFactoria), "SEGUNDO CAMBIO");
    T(segundo->txtDireccionEmpresa, "Calle del otro");
    Mensajes();
    en(otro, [&] { segundo->cmdModificar->click(); });
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoConfiguracionGuardada});
    EXPECT_EQ(Columna("Denominacion_Factoria || '/' || Nombre_Empresa || '/' || Direccion_Empresa"),
              "SEGUNDO CAMBIO/PRIMER CAMBIO/Calle del otro");
    // And the first, in the same second again, is refused in turn.
    T(primero->txtCorreo, "c@d.es");
    ui->ResponderMsgBox(ventanas::vbNo);
    primero->cmdModificar->click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoConfiguracionCambiadaPorOtroPuesto});
    EXPECT_EQ(Columna("E_Mail_Paquetes"), "a@b.es");
    segundo.reset();
    otro.conexion->Close();
}

// The gin's folder gone while the window is open (moved away, a share no longer connected) and the folder
// no longer writable for this user are told apart when the save fails, each with its own instruction
// (never the other's "pida permiso" or "compruebe que existe") in a plain box, never the error window;
// nothing is written, what was typed stays, and once the folder is back as it was the same save goes in.
TEST_F(Configuracion, UnaCarpetaQueFaltaYUnaSinPermisoSeDicenCadaUnaConLoQueHay) {
    const std::filesystem::path carpetaBD = std::filesystem::path(ConexionBD->Fichero()).parent_path();
    for (const ado::EstadoCarpeta estado :
         {ado::EstadoCarpeta::NoEncontrada, ado::EstadoCarpeta::SinPermiso}) {
        SCOPED_TRACE(static_cast<int>(estado));
        Preparar();
        auto f = Abrir();
        T(f->txtNombreEmpresa, "mio");
        Mensajes();
        {
            comun::CarpetaInutilizada inutilizada(carpetaBD, estado);
            if (!inutilizada.Activa()) GTEST_SKIP() << "this machine cannot make a folder read-only";
            f->cmdModificar->click();
        }
        EXPECT_EQ(Mensajes(), std::vector<std::string>{ado::ExplicacionCarpeta(estado)});
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
        EXPECT_EQ(Columna("Nombre_Empresa"), "ALGODONES SA");
        EXPECT_EQ(T(f->txtNombreEmpresa), "mio");
        f->cmdModificar->click();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoConfiguracionGuardada});
        EXPECT_EQ(Columna("Nombre_Empresa"), "MIO");
    }
}

// The reception deadline is shown and changed here, read as a date; a date that does not read, or none,
// or one outside the 2017 campaign's reception season (1 September to the end of February), is told
// naming the field and nothing is written.
TEST_F(Configuracion, LaFechaLimiteDeRecepcionSeMuestraYSeCambiaComoFecha) {
    const auto fuera = [](vb::Fecha f) {
        return "Fecha Límite Recepción: " + bd::FechaLimiteFueraDeTemporada(2017, f);
    };
    struct Caso {
        std::string tecleado;
        std::string guardada;  // the column after the save
        std::string mensaje;   // empty: saved
    };
    const Caso casos[] = {
        {"15/12/2017", "15/12/2017", ""},
        {"1/12/2017", "01/12/2017", ""},
        {"31/11/2017", "30/11/2017", ventanas::MensajeFecha("Fecha Límite Recepción")},
        {"", "30/11/2017", ventanas::MensajeFalta("Fecha Límite Recepción")},
        {"01/09/2017", "01/09/2017", ""},
        {"28/02/2018", "28/02/2018", ""},
        {"31/08/2017", "30/11/2017", fuera(vb::DateSerial(2017, 8, 31))},
        {"01/03/2018", "30/11/2017", fuera(vb::DateSerial(2018, 3, 1))},
        {"30/11/2018", "30/11/2017", fuera(vb::DateSerial(2018, 11, 30))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        Sql("UPDATE Configuracion_VEXA_Desmotadora SET Fecha_Limite = ?",
            {vb::Variant(vb::DateSerial(2017, 11, 30))});
        Preparar();
        auto f = Abrir();
        EXPECT_EQ(T(f->txtFechaLimite), "30/11/2017");
        T(f->txtFechaLimite, c.tecleado);
        Mensajes();
        f->cmdModificar->click();
        const auto m = Mensajes();
        EXPECT_EQ(Columna("Fecha_Limite"), c.guardada);
        if (c.mensaje.empty()) {
            EXPECT_EQ(m, std::vector<std::string>{TextoConfiguracionGuardada});
            // The program goes on with the deadline stored.
            EXPECT_EQ(
                vb::Format(vb::Variant(vb::CDate(ColConfiguracion.Obtener("Fecha_Limite"))), "dd/mm/yyyy"),
                c.guardada);
        } else {
            EXPECT_EQ(m, std::vector<std::string>{c.mensaje});
            EXPECT_EQ(f->focusWidget(), f->txtFechaLimite);
            EXPECT_EQ(T(f->txtFechaLimite), c.tecleado);
            EXPECT_TRUE(f->Cargada());
        }
    }
}

// The window stays open on what it stored: "&Modificar" saves again what is changed next, over the
// stamp of its own first save.
TEST_F(Configuracion, ModificarGuardaOtraVezSinVolverAAbrir) {
    auto reloj = std::make_shared<vb::RelojFijo>(vb::Fecha(vb::DateSerial(2026, 11, 20).serial + 0.5));
    vb::InstalarReloj(reloj);
    auto f = Abrir();
    for (const char* nombre : {"primera", "segunda", "tercera"}) {
        SCOPED_TRACE(nombre);
        T(f->txtNombreEmpresa, nombre);
        Mensajes();
        f->cmdModificar->click();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoConfiguracionGuardada});
        EXPECT_EQ(Columna("Nombre_Empresa"), vb::UCase(nombre));
        EXPECT_TRUE(f->cmdModificar->isEnabled());
        reloj->Avanzar(60);
    }
    vb::InstalarReloj(nullptr);
}

TEST_F(Configuracion, LaCarpetaSeEligeConElDialogoYSinDerechoNoAbre) {
    auto f = Abrir();
    const auto otra = carpeta.Ruta() / "Otra";
    std::filesystem::create_directory(otra);
    ui->ResponderCarpeta(otra);
    f->cmdDirectorio->click();
    EXPECT_EQ(T(f->txtDirectorioPaquetes), otra.string());
    f->cmdModificar->click();
    EXPECT_EQ(Columna("Directorio_FicherosIMPEXP"), otra.string());
    UsuarioSinAdministrar(false);
    Mensajes();
    auto g = Abrir();
    EXPECT_FALSE(g->Cargada());
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoSinDerecho});
}

}  // namespace

namespace {

using namespace vexa;

// A gin made without the company's CIF/NIF sets it in the window, once: checked, stored, then shown
// as every stored one is, in a box that no longer takes changes.
TEST_F(Configuracion, SinCifLaVentanaLoPideUnaVezComprobadoYLoGuarda) {
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Cif_Nif_Empresa = NULL");
    ASSERT_TRUE(LeerConfiguracionVEXADesmotadora());
    auto f = Abrir();
    ASSERT_TRUE(f->Cargada());
    EXPECT_TRUE(f->txtCifNifEmpresa->isEnabled());
    EXPECT_EQ(f->txtCifNifEmpresa->toolTip().toStdString(), TextoCifUnaVez);
    const std::string valido = Cif("B", "1234567");
    struct Caso {
        std::string tecleado;
        std::string guardado;  // the column after "&Modificar"
        std::string mensaje;   // the refusal, when the check tells it in these words
    };
    const Caso casos[] = {
        // Told as every required box is: by its name, with the focus back in it.
        {"", "<Null>", "Falta dato requerido: C.I.F./N.I.F. Empresa."},
        {"  ", "<Null>", "Falta dato requerido: C.I.F./N.I.F. Empresa."},
        {"B1234567", "<Null>", ""},  // refused by the CIF/NIF check, which says why
        {" " + vb::LCase(valido) + " ", valido, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        T(f->txtCifNifEmpresa, c.tecleado);
        Mensajes();
        f->cmdModificar->click();
        const auto m = Mensajes();
        EXPECT_EQ(Columna("Cif_Nif_Empresa"), c.guardado);
        if (c.guardado == "<Null>") {
            ASSERT_EQ(m.size(), 1u);
            if (!c.mensaje.empty()) EXPECT_EQ(m.front(), c.mensaje);
            EXPECT_NE(m.front(), TextoConfiguracionGuardada);
            EXPECT_EQ(f->focusWidget(), f->txtCifNifEmpresa);
            EXPECT_EQ(T(f->txtCifNifEmpresa), c.tecleado);
            EXPECT_TRUE(f->cmdModificar->isEnabled());
        } else {
            EXPECT_EQ(m, std::vector<std::string>{TextoConfiguracionGuardada});
            EXPECT_FALSE(f->txtCifNifEmpresa->isEnabled());
        }
    }
    auto g = Abrir();
    EXPECT_EQ(T(g->txtCifNifEmpresa), valido);
    EXPECT_FALSE(g->txtCifNifEmpresa->isEnabled());
}

// A municipality depends on its province's list. A list shown with a stored value has its index there,
// so a province typed over it (then Tab, or with the window losing the activation before the click)
// loads its own municipalities; and every save asks that the municipality be one of the province's,
// also when the lists were left out of step (the province's list changed without its Click), naming
// the field with the focus in it. Nothing is stored.
TEST_F(Configuracion, CadaMunicipioEsDeLaProvinciaDeSuLista) {
    constexpr const char* Huelva = "HUELVA - (21)";
    constexpr const char* Sevilla = "SEVILLA - (41)";
    Sql("DELETE FROM Configuracion_Almacenes");
    Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen, Codigo_Provincia, "
        "Codigo_Ine_Municipio) VALUES (20000000001, '01', 'HUELVA', '21', '001'), "
        "(20000000002, '02', 'CARMONA', '41', '024')");
    Tercero({.cifNif = "12345678Z", .primer = "GIL", .segundo = "SOLA", .nombre = "EVA"});
    Sql("UPDATE Terceros SET Codigo_Provincia = '41', Codigo_Ine_Municipio = '024'");
    // The province's list moved to Huelva without its Click: the municipality list still Seville's.
    const auto desfasar = [Huelva](QComboBox* provincia) {
        ventanas::SilenciarEventos s(provincia);
        ventanas::ListIndex(provincia, provincia->findText(QString::fromLatin1(Huelva)));
    };
    const auto lugar = [this](const std::string& tabla, const std::string& provincia,
                              const std::string& municipio, const std::string& donde) {
        return Valor("SELECT " + provincia + " || '|' || " + municipio + " FROM " + tabla + " WHERE " +
                     donde);
    };
    // The centre "01" modified first in the same window, HUELVA and ALÁJAR chosen from their lists and
    // accepted; then "02" (Carmona).
    const auto centro02 = [Huelva](frmMantenimientoAlmacenes& f) {
        for (const char* codigo : {"01", "02"}) {
            const auto c = Celdas(*f.grdAlmacenes, "Codigo");
            f.grdAlmacenes->FilaActual(static_cast<int>(std::find(c.begin(), c.end(), codigo) - c.begin()));
            f.Lista().Pulsar("Modificar");
            if (std::string(codigo) == "02") break;
            ventanas::ListIndex(f.cboProvincias, f.cboProvincias->findText(QString::fromLatin1(Huelva)));
            ventanas::ListIndex(f.cboMunicipios,
                                f.cboMunicipios->findText(QString::fromUtf8("ALÁJAR - (001)")));
            f.cmdAceptar->click();
        }
    };
    const auto teclearProvincia = [Huelva](QWidget& ventana, QComboBox* provincia, QWidget* siguiente,
                                           bool pierdeActivacion) {
        provincia->setFocus(Qt::OtherFocusReason);
        pruebas::Procesar();
        provincia->setEditText(QString::fromLatin1(Huelva));
        if (pierdeActivacion) {
            QWidget otra;
            otra.show();
            QApplication::setActiveWindow(&otra);
            pruebas::Procesar();
            QApplication::setActiveWindow(&ventana);
        } else {
            siguiente->setFocus(Qt::TabFocusReason);
        }
        pruebas::Procesar();
    };
    const auto Foco = [](QWidget& ventana) {
        const QWidget* w = ventana.focusWidget();
        return w ? w->objectName().toStdString() : std::string();
    };
    // Centre "02": HUELVA typed over its province, then Tab or another window over it, and "Aceptar".
    const auto centroTecleado = [&](bool pierdeActivacion) {
        return [&, pierdeActivacion](std::string& foco) {
            auto f = std::make_unique<frmMantenimientoAlmacenes>();
            f->Load();
            f->show();
            centro02(*f);
            teclearProvincia(*f, f->cboProvincias, f->txtCodPostal, pierdeActivacion);
            Mensajes();
            f->cmdAceptar->click();
            pruebas::Procesar();
            // Huelva's municipalities, whichever way the province was left.
            EXPECT_GE(f->cboMunicipios->findText(QString::fromUtf8("ALÁJAR - (001)")), 0);
            foco = Foco(*f);
            return lugar("Configuracion_Almacenes", "Codigo_Provincia", "Codigo_Ine_Municipio",
                         "Codigo_Almacen = '02'");
        };
    };
    struct Caso {
        const char* nombre;
        std::function<std::string(std::string& foco)> hacer;  // the acts; the stored place afterwards
        std::string mensaje;
        const char* foco;
        std::string guardado;
    };
    const std::string fueraMunicipio = vexadat::MensajeMunicipioFueraDeProvincia("Municipio");
    const Caso casos[] = {
        {"centre: province typed, then Tab", centroTecleado(false), TextoFaltaMunicipioAlmacen,
         "cboMunicipios", "41|024"},
        {"centre: province typed, the window loses the activation", centroTecleado(true),
         TextoFaltaMunicipioAlmacen, "cboMunicipios", "41|024"},
        {"centre: lists out of step",
         [&](std::string& foco) {
             auto f = std::make_unique<frmMantenimientoAlmacenes>();
             f->Load();
             centro02(*f);
             desfasar(f->cboProvincias);
             Mensajes();
             f->cmdAceptar->click();
             foco = Foco(*f);
             return lugar("Configuracion_Almacenes", "Codigo_Provincia", "Codigo_Ine_Municipio",
                          "Codigo_Almacen = '02'");
         },
         fueraMunicipio, "cboMunicipios", "41|024"},
        {"gin's place: lists out of step",
         [&](std::string& foco) {
             auto f = Abrir();
             desfasar(f->cboProvinciaFactoria);
             Mensajes();
             f->cmdModificar->click();
             foco = Foco(*f);
             return lugar("Configuracion_VEXA_Desmotadora", "Codigo_Provincia", "Codigo_Ine_Municipio",
                          "1 = 1");
         },
         vexadat::MensajeMunicipioFueraDeProvincia("Municipio Factoría"), "cboMunicipioFactoria", "41|024"},
        {"company's place: lists out of step",
         [&](std::string& foco) {
             auto f = Abrir();
             desfasar(f->cboProvinciaEmpresa);
             Mensajes();
             f->cmdModificar->click();
             foco = Foco(*f);
             return lugar("Configuracion_VEXA_Desmotadora", "Codigo_Provincia_Empresa",
                          "Codigo_Ine_Municipio_Empresa", "1 = 1");
         },
         vexadat::MensajeMunicipioFueraDeProvincia("Municipio Empresa"), "cboMunicipioEmpresa", "41|004"},
        {"party modified: lists out of step",
         [&](std::string& foco) {
             auto f = std::make_unique<frmTerceros>();
             f->Load();
             const auto c = Celdas(*f->grdTerceros, "CifNif");
             f->grdTerceros->FilaActual(
                 static_cast<int>(std::find(c.begin(), c.end(), "12345678Z") - c.begin()));
             f->AccionModificar();
             EXPECT_EQ(f->cboProvincias->currentText().toStdString(), Sevilla);
             desfasar(f->cboProvincias);
             Mensajes();
             f->cmdAñadir_Click();
             foco = Foco(*f);
             return lugar("Terceros", "Codigo_Provincia", "Codigo_Ine_Municipio", "Cif_Nif = '12345678Z'");
         },
         fueraMunicipio, "cboMunicipios", "41|024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string foco;
        const std::string guardado = c.hacer(foco);
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        EXPECT_EQ(foco, c.foco);
        EXPECT_EQ(guardado, c.guardado);
    }
}

}  // namespace
