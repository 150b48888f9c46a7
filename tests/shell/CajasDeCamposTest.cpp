// Every box of every editor that stores what is typed in it, window by window, against the width of
// its field in the gin file: it takes no more (a code of a narrower form keeps its own limit), a pasted
// cell's line break and tab land as blanks on one line, and one character past the field is neither
// typed nor pasted: a paste that does not fit is refused whole and told, naming the box by its label.
// Where the window stores the box's text as typed, a NUL, a 0x1A or a character Windows-1252 cannot
// write is refused on saving in the record class's words naming the box by its label, with nothing
// stored, the editor open on what was typed and the focus in that box.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PruebaAdministracion.h"
#include "SalidasEdicion.h"
#include "administracion/frmMantenimientoAlmacenes.h"
#include "administracion/frmMantenimientoConfiguracion.h"
#include "administracion/frmMantenimientoUsuarios.h"
#include "produccion/frmGestionBalas.h"
#include "produccion/frmGestionLotes.h"
#include "productos/basContabilidadProductos.h"
#include "productos/frmContabilidadProductos.h"
#include "recepcion/EntregaCompleta.h"
#include "recepcion/basRecepcion.h"
#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "registro/basRegistro.h"
#include "registro/frmContabilidadAlgodon.h"
#include "registro/frmGestionRelacionEntradas.h"
#include "registro/frmLibroContabilidadAlgodon.h"
#include "shell/basVEXA.h"
#include "terceros/frmAutorizados.h"
#include "terceros/frmContratos.h"
#include "terceros/frmTerceros.h"
#include "vb/Texto.h"
#include "ventanas/CajasDeCampos.h"

namespace {

using namespace vexa;

// A box of a window, the field it stores into ("Tabla.Columna") and its label; `propio`: the narrower limit
// of a code's own form, which the field does not widen (0: the field's width).
struct CajaDeCampo {
    const char* caja;
    const char* campo;
    const char* etiqueta;  // what the clerk reads beside it
    int propio = 0;
};

struct EditorConCajas {
    const char* nombre;
    std::function<std::unique_ptr<ventanas::Ventana>()> crear;
    std::vector<CajaDeCampo> cajas;
};

// An editor opened on a stored row, everything it asks for already valid, and the way to save it.
struct EdicionGuardable {
    std::unique_ptr<ventanas::Ventana> ventana;
    std::function<void()> guardar;
};

struct GuardadoDeCaja {
    const char* nombre;
    std::function<EdicionGuardable()> abrir;
    const char* caja;
    const char* etiqueta;  // the box as the clerk reads it
    const char* tabla;     // what must stay as it was
    // What the box holds before the character, valid as far as the window's own checks go.
    const char* escrito = "AB";
};

template <class V>
std::unique_ptr<ventanas::Ventana> Crear() {
    return std::make_unique<V>();
}

class CajasDeCampos : public pruebas::PruebaEditores {
protected:
    comun::CarpetaTemporal carpeta{"vexa-cajas"};

    // The width the gin file declares for the field, "TEXT(100)" read as 100.
    long Ancho(const std::string& campo) {
        const auto punto = campo.find('.');
        const std::string tipo = Valor("SELECT type FROM pragma_table_info('" + campo.substr(0, punto) +
                                       "') WHERE name = '" + campo.substr(punto + 1) + "'");
        const auto abre = tipo.find('(');
        return abre == std::string::npos ? 0 : std::stol(tipo.substr(abre + 1));
    }
    // Every row of the table, every column, as SQL quotes it.
    std::vector<std::string> Filas(const std::string& tabla) {
        std::string lista;
        for (const auto& c : Columna("SELECT name FROM pragma_table_info('" + tabla + "')"))
            lista += (lista.empty() ? "quote(" : " || ',' || quote(") + c + ")";
        return Columna("SELECT " + lista + " FROM " + tabla + " ORDER BY Id");
    }

    static QLineEdit* LineaDe(QWidget* caja) {
        if (auto* combo = qobject_cast<QComboBox*>(caja)) return combo->lineEdit();
        return qobject_cast<QLineEdit*>(caja);
    }
    // Pasted as the clerk pastes, with Ctrl+V.
    static void Pegar(QLineEdit* linea, const QString& texto) {
        QApplication::clipboard()->setText(texto);
        QKeyEvent pegar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(linea, &pegar);
    }
};

TEST_F(CajasDeCampos, CadaCajaTomaLoQueCabeEnSuCampoEnUnaLinea) {
    const EditorConCajas editores[] = {
        {"Configuración de la desmotadora",
         Crear<frmMantenimientoConfiguracion>,
         {{"txtDenominacionFactoria", "Configuracion_VEXA_Desmotadora.Denominacion_Factoria",
           "Denominación Factoría"},
          {"txtDireccionFactoria", "Configuracion_VEXA_Desmotadora.Direccion_Factoria", "Dirección Factoría"},
          {"txtNombreEmpresa", "Configuracion_VEXA_Desmotadora.Nombre_Empresa", "Nombre Empresa"},
          {"txtDireccionEmpresa", "Configuracion_VEXA_Desmotadora.Direccion_Empresa", "Dirección Empresa"},
          {"txtCorreo", "Configuracion_VEXA_Desmotadora.E_Mail_Paquetes",
           "E-Mail Paquetes y envío automático a la cola de correo"},
          {"txtDirectorioPaquetes", "Configuracion_VEXA_Desmotadora.Directorio_FicherosIMPEXP",
           "Directorio Ficheros Imp. / Exp. (VEXA Des/NEDRI)"}}},
        {"Centros",
         Crear<frmMantenimientoAlmacenes>,
         {{"txtCodigo", "Configuracion_Almacenes.Codigo_Almacen", "Código"},
          {"txtDenominacion", "Configuracion_Almacenes.Denominacion_Almacen", "Denominación", 30},
          {"txtDireccion", "Configuracion_Almacenes.Direccion_Almacen", "Dirección", 50},
          {"txtCodPostal", "Configuracion_Almacenes.Codigo_Postal_Almacen", "Cod. Postal"}}},
        {"Usuarios",
         Crear<frmMantenimientoUsuarios>,
         {{"txtCodigo", "Usuarios.Codigo", "Código"}, {"txtNombre", "Usuarios.Nombre", "Nombre", 30}}},
        {"Terceros",
         Crear<frmTerceros>,
         {{"txtCifNif", "Terceros.Cif_Nif", "C.I.F. / N.I.F."},
          {"txtPrimerApellidoRazonSocial", "Terceros.Primer_Apellido_Razon_Social", "Primer Apellido"},
          {"txtSegundoApellido", "Terceros.Segundo_Apellido", "Segundo Apellido"},
          {"txtNombre", "Terceros.Nombre", "Nombre"},
          {"txtDireccion", "Terceros.Direccion", "Dirección"},
          {"txtCodigoPostal", "Terceros.Codigo_Postal", "Código Postal"},
          {"txtTelefono", "Terceros.Telefono", "Teléfono"},
          {"txtFax", "Terceros.Fax", "F.A.X."},
          {"txtEmail", "Terceros.Correo_Electronico", "Correo Electrónico (E-mail)"},
          {"txtCodigoInternoCultivador", "Terceros.Codigo_Interno", "Código Interno Cultivador"},
          {"txtCodigoInterno", "Terceros.Codigo_Interno", "Código Interno del Cultivador"}}},
        {"Autorizados",
         Crear<frmAutorizados>,
         {{"txtCargo", "Autorizados.Cargo_Autorizado", "Cargo Autorizado", 50}}},
        {"Contratos",
         Crear<frmContratos>,
         {{"txtCifNif", "ContratosTerceros.CifNif", "C.I.F. / N.I.F."},
          {"txtNumeroContrato", "ContratosTerceros.Contrato", "Contrato"}}},
        {"Entregas",
         Crear<frmGestionRecepcionAlgodon>,
         {{"txtNumeroEntrega", "Entregas.Numero_Entrega", "Nº Doc. Control"},
          {"txtProcedencia", "Entregas.Procedencia", "Procedencia"},
          {"txtGrado", "Entregas.Grado", "Grado"},
          {"txtColor", "Entregas.Color", "Color"},
          {"txtHebra", "Entregas.Hebra", "Hebra"},
          {"txtRendimiento", "Entregas.Rendimiento", "Rdto."},
          {"txtOtros", "Entregas.Otros", "Otros"},
          {"txtMatriculaTractor", "Entregas.Matricula_Vehiculo_Traccion", "Matrícula Cabeza Tractora", 9},
          {"txtMatriculaContenedor", "Entregas.Matricula_Contenedor", "Matrícula Contenedor", 9},
          {"txtIdentificadorJaula", "Entregas.Identificador_Jaula", "Identificación de jaula"},
          {"txtObservacionesTransporte", "Entregas.Observaciones_Transporte", "Observaciones Transporte"}}},
        {"Balas",
         Crear<frmGestionBalas>,
         {{"txtTren", "Balas.Tren_Desmotado", "Nº Tren Desmotado"},
          {"txtTurnoDesmotado", "Balas.Turno_Desmotacion", "Turno Desmotado"}}},
        {"Lotes",
         Crear<frmGestionLotes>,
         {{"txtNumeroLote", "Lotes.Numero_Lote", "Nº Lote", 3},
          {"txtNumeroTrenDesmotado", "Lotes.Tren_Desmotado", "Nº Tren Desmotado"}}},
        {"Asientos de productos",
         Crear<frmGestionContabilidadProductos>,
         {{"txtNumeroAlbaran", "Productos_Desmotacion.Numero_Albaran", "Nº Albarán"},
          {"cboConcepto", "Productos_Desmotacion.Concepto", "Concepto"}}},
        {"Movimientos de algodón bruto",
         Crear<frmContabilidadAlgodon>,
         {{"txtConcepto", "Contabilidad_Algodon.Concepto", "Concepto", 75}}},
        {"Hoja de la relación de entradas",
         Crear<frmGestionRelacionEntradas>,
         {{"txtNumeroRelacion", "Relacion_De_Entradas.Numero_Relacion", "Número de Hoja del Libro"}}},
        {"Hoja del libro de algodón bruto",
         Crear<frmLibroContabilidadAlgodon>,
         {{"txtNumeroHoja", "Libro_Contabilidad_Algodon.Numero_Hoja", "Nº Hoja"}}},
    };
    const QString pegado = QStringLiteral("A\r\nB\tC");
    for (const EditorConCajas& e : editores) {
        SCOPED_TRACE(e.nombre);
        // Each editor opens to add, as its list opens it.
        ModoGestionRecepcion = ModoRecepcionAnadir;
        ModoGestionBalas = ModoGestionLotes = ModoGestionRelacionEntradas = ModoAnadir;
        ModoGestionContabilidadProductos = "Añadir";
        std::unique_ptr<ventanas::Ventana> v = e.crear();
        v->Show();
        pruebas::Procesar();
        ASSERT_TRUE(v->Cargada());
        Mensajes();
        // The table holds every box of the window that names its field, and nothing else.
        std::set<std::string> nombrados, enTabla;
        for (QWidget* w : v->findChildren<QWidget*>())
            if (w->property(ventanas::PropiedadCampo).isValid())
                nombrados.insert(w->objectName().toStdString() + " " +
                                 w->property(ventanas::PropiedadCampo).toString().toStdString());
        for (const CajaDeCampo& c : e.cajas) enTabla.insert(std::string(c.caja) + " " + c.campo);
        EXPECT_EQ(nombrados, enTabla);

        for (const CajaDeCampo& c : e.cajas) {
            SCOPED_TRACE(c.caja);
            QLineEdit* linea = LineaDe(v->findChild<QWidget*>(QString::fromLatin1(c.caja)));
            ASSERT_TRUE(linea);
            const long ancho = Ancho(c.campo);
            ASSERT_GT(ancho, 0);
            const int limite = c.propio ? c.propio : static_cast<int>(ancho);
            EXPECT_LE(limite, ancho);
            EXPECT_EQ(ventanas::LargoMaximo(*linea), limite);

            // A paste is judged as the box keeps it, its line breaks and tabs as blanks: what does not
            // fit leaves the box as it was and is told, naming the box as the clerk reads it.
            const auto noCabe = [&](qsizetype tiene) {
                return std::vector<std::string>{"El texto pegado no cabe en «" + std::string(c.etiqueta) +
                                                "»: admite " + std::to_string(limite) +
                                                (limite == 1 ? " carácter" : " caracteres") + " y tiene " +
                                                std::to_string(tiene) + "."};
            };
            linea->clear();
            Mensajes();
            Pegar(linea, pegado);
            if (limite >= 5) {
                EXPECT_EQ(linea->text().toStdString(), "A B C");
                EXPECT_TRUE(Mensajes().empty());
            } else {
                EXPECT_EQ(linea->text().toStdString(), "");
                EXPECT_EQ(Mensajes(), noCabe(5));
            }

            linea->clear();
            Pegar(linea, QString(limite + 1, QLatin1Char('7')));
            EXPECT_EQ(linea->text().toStdString(), "");
            EXPECT_EQ(Mensajes(), noCabe(limite + 1));
            const QString casiLleno(limite - 1, QLatin1Char('J'));
            linea->setText(QStringLiteral("Q"));
            linea->selectAll();
            Pegar(linea, casiLleno + QStringLiteral("\r\nX"));
            EXPECT_EQ(linea->text().toStdString(), "Q");
            EXPECT_EQ(Mensajes(), noCabe(limite + 1));
            Pegar(linea, casiLleno + QStringLiteral("\r\n"));
            EXPECT_EQ(linea->text(), casiLleno);
            Pegar(linea, QStringLiteral("7"));
            EXPECT_EQ(linea->text(), casiLleno + QStringLiteral("7"));
            EXPECT_TRUE(Mensajes().empty());
            // Typing past the field is simply stopped.
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
            QApplication::sendEvent(linea, &tecla);
            EXPECT_EQ(linea->text(), casiLleno + QStringLiteral("7"));
            EXPECT_TRUE(Mensajes().empty());
            // A paste or an insert called by code is judged as the clerk's paste is.
            linea->setText(QStringLiteral("Q"));
            QApplication::clipboard()->setText(casiLleno + QStringLiteral("\r\nX"));
            linea->paste();
            pruebas::Procesar();
            EXPECT_EQ(linea->text().toStdString(), "Q");
            EXPECT_EQ(Mensajes(), noCabe(limite + 2));
            linea->clear();
            linea->insert(QString(limite + 1, QLatin1Char('7')));
            pruebas::Procesar();
            EXPECT_EQ(linea->text().toStdString(), "");
            EXPECT_EQ(Mensajes(), noCabe(limite + 1));
            linea->insert(casiLleno + QStringLiteral("\t"));
            pruebas::Procesar();
            EXPECT_EQ(linea->text(), casiLleno);
            EXPECT_TRUE(Mensajes().empty());
            linea->clear();
        }
        Mensajes();
    }
}

TEST_F(CajasDeCampos, LoQueNingunTextoGuardadoAdmiteSeRefusaAlGuardarNombrandoElCampo) {
    const auto usuarios = [] {
        auto f = pruebas::MostrarVentana<frmMantenimientoUsuarios>();
        f->Lista().IrA("Codigo", "PEPE01");
        f->Lista().Pulsar("Modificar");
        auto* v = f.get();
        return EdicionGuardable{std::move(f), [v] { v->cmdAceptar->click(); }};
    };
    const auto centros = [] {
        auto f = pruebas::MostrarVentana<frmMantenimientoAlmacenes>();
        f->Lista().IrA("Codigo", "01");
        f->Lista().Pulsar("Modificar");
        auto* v = f.get();
        return EdicionGuardable{std::move(f), [v] { v->cmdAceptar->click(); }};
    };
    const auto terceros = [] {
        auto f = pruebas::MostrarVentana<frmTerceros>();
        Elegir(*f->grdTerceros, "11111111H");
        BotonBarraDe(f->tlbTerceros, "Modificar")->trigger();
        auto* v = f.get();
        return EdicionGuardable{std::move(f), [v] { v->cmdAñadir->click(); }};
    };
    const auto autorizados = [this] {
        IdTerceroAutorizadorActual = empresa;
        auto f = pruebas::MostrarVentana<frmAutorizados>();
        ui->AlMostrar("frmTerceros", [](QDialog& d) {
            auto& t = static_cast<frmTerceros&>(d);
            Elegir(*t.grdTerceros, "11111111H");
            t.Lista().Pulsar("Atras");
        });
        f->AccionAñadir();
        auto* v = f.get();
        return EdicionGuardable{std::move(f), [v] { v->cmdAceptarAutorizadosAñadir->click(); }};
    };
    const auto configuracion = [] {
        auto f = pruebas::MostrarVentana<frmMantenimientoConfiguracion>();
        auto* v = f.get();
        return EdicionGuardable{std::move(f), [v] { v->cmdModificar->click(); }};
    };
    const auto contratos = [] {
        auto f = pruebas::MostrarVentana<frmContratos>();
        auto& g = *f->grdContratos;
        g.LimpiarSeleccionFilas();
        for (int fila = 0; fila < g.Filas(); ++fila)
            if (g.TextoCelda(fila, g.ColumnaPorNombre("Contrato")) == "19000001") {
                g.FilaActual(fila);
                g.SeleccionarFila(fila);
            }
        f->AccionModificar();
        auto* v = f.get();
        return EdicionGuardable{std::move(f), [v] { v->cmdAceptar->click(); }};
    };
    const auto entregas = [this] {
        ModoGestionRecepcion = ModoRecepcionAnadir;
        oEntregas->LimpiarCampos();
        auto f = std::make_unique<frmGestionRecepcionAlgodon>();
        f->Load();
        f->LimpiarDatos();
        f->show();
        pruebas::Procesar();
        // A complete single-grower delivery.
        f->cboProcedenciaAlgodon->setCurrentIndex(f->cboProcedenciaAlgodon->count() - 1);
        f->cboProcedenciaAlgodon_Click();
        T(f->txtNumeroEntrega, "000001");
        T(f->txtProcedencia, "SUR");
        pruebas::TeclearEntregaCompleta(*f, "55555555K", "19000001", Cif("B", "7654321"));
        auto* v = f.get();
        return EdicionGuardable{std::move(f), [v] { v->AccionGuardar(); }};
    };
    const auto balas = [] {
        ModoGestionBalas = ModoAnadir;
        auto f = pruebas::MostrarVentana<frmGestionBalas>();
        T(f->txtTren, "1");
        f->txtTren_LostFocus();
        T(f->txtPesoNeto, "230");
        auto* v = f.get();
        return EdicionGuardable{std::move(f), [v] { v->cmdGuardar->click(); }};
    };
    // A gin's configuration as the configuration window saves it (the gin whose deliveries name where
    // the cotton comes from), and what the delivery editor and the contracts window need: a grower with
    // an application and a contract, a gin-staff signer and a haulier.
    Sql("UPDATE Configuracion_VEXA_Desmotadora SET Campaña = '2023', Codigo_Factoria = '19', "
        "Denominacion_Factoria = 'LA DESMOTADORA', Direccion_Factoria = 'CTRA 1', Codigo_Provincia = "
        "'41', Codigo_Ine_Municipio = '024', Cif_Nif_Empresa = ?, Nombre_Empresa = 'ALGODONES SA', "
        "Direccion_Empresa = 'Plaza Mayor 1', Codigo_Provincia_Empresa = '41', "
        "Codigo_Ine_Municipio_Empresa = '004', Numero_Trenes_Desmotado = 2, E_Mail_Paquetes = 'a@b.es', "
        "Directorio_FicherosIMPEXP = ?, Fecha_Limite = '2023-11-30 00:00:00'",
        {vb::Variant(Cif("A", "1234567")), vb::Variant(carpeta.Ruta().string())});
    vexa::LeerConfiguracionVEXADesmotadora();
    ColConfiguracion.Asignar("Kilos_Brutos_Max", vb::Variant(std::string("30000")));
    ColConfiguracion.Asignar("Margen_Tara_Vehiculos", vb::Variant(std::string("500")));
    const double cultivador = Tercero({.cifNif = "55555555K",
                                       .primer = "GARCIA",
                                       .segundo = "LOPEZ",
                                       .nombre = "JUAN",
                                       .cultivador = true});
    Sql("UPDATE Terceros SET Numero_Comunidad_Autonoma = '01' WHERE Id = ?", {vb::Variant(cultivador)});
    Sql("INSERT INTO Solicitudes_Terceros (Id, Cif_Nif, Numero_Solicitud_Pago_Unico) VALUES "
        "(1, '55555555K', '01410000123')");
    Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Fecha_Contrato, KilosContratados) VALUES "
        "(40000000001, '55555555K', '19000001', '2023-03-01', 50000)");
    Tercero({.cifNif = "22222222J", .primer = "RUIZ", .nombre = "ANA", .personal = true});
    Tercero({.cifNif = Cif("B", "7654321"), .primer = "TRANSPORTES SUR", .transportista = true});

    const GuardadoDeCaja cajas[] = {
        {"Configuración", configuracion, "txtDireccionFactoria", "Dirección Factoría",
         "Configuracion_VEXA_Desmotadora"},
        {"Configuración", configuracion, "txtCorreo",
         "E-Mail Paquetes y envío automático a la cola de correo", "Configuracion_VEXA_Desmotadora"},
        {"Configuración", configuracion, "txtNombreEmpresa", "Nombre Empresa",
         "Configuracion_VEXA_Desmotadora"},
        {"Contratos", contratos, "txtNumeroContrato", "Contrato", "ContratosTerceros", "1900000"},
        {"Entregas", entregas, "txtProcedencia", "Procedencia", "Entregas"},
        {"Entregas", entregas, "txtIdentificadorJaula", "Identificación de jaula", "Entregas"},
        {"Entregas", entregas, "txtObservacionesTransporte", "Observaciones Transporte", "Entregas"},
        {"Balas", balas, "txtTurnoDesmotado", "Turno Desmotado", "Balas", ""},
        {"Usuarios", usuarios, "txtNombre", "Nombre", "Usuarios"},
        {"Centros", centros, "txtDenominacion", "Denominación", "Configuracion_Almacenes"},
        {"Centros", centros, "txtDireccion", "Dirección", "Configuracion_Almacenes"},
        {"Terceros", terceros, "txtPrimerApellidoRazonSocial", "Primer Apellido", "Terceros"},
        {"Terceros", terceros, "txtDireccion", "Dirección", "Terceros"},
        {"Terceros", terceros, "txtTelefono", "Teléfono", "Terceros"},
        {"Autorizados", autorizados, "txtCargo", "Cargo Autorizado", "Autorizados"},
    };
    for (const GuardadoDeCaja& c : cajas)
        for (const char32_t malo : {U'\0', U'\x1A', U'中'}) {
            SCOPED_TRACE(std::string(c.nombre) + " " + c.caja + " " + vb::NombrarCaracter(malo));
            const std::vector<std::string> antes = Filas(c.tabla);
            EdicionGuardable e = c.abrir();
            auto* caja = e.ventana->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
            ASSERT_TRUE(caja && caja->isVisible());
            const QString escrito = QString::fromUtf8(c.escrito);
            caja->setText(escrito);
            caja->end(false);
            Pegar(caja, QString::fromUcs4(&malo, 1));
            const QString tecleado = caja->text();
            ASSERT_EQ(tecleado.size(), escrito.size() + 1) << "the paste brought the character";
            Mensajes();
            e.guardar();
            pruebas::Procesar();
            EXPECT_EQ(Mensajes(), std::vector<std::string>{
                                      "El dato «" + std::string(c.etiqueta) + "» lleva en la posición " +
                                      std::to_string(escrito.size() + 1) + " " + vb::NombrarCaracter(malo) +
                                      ", que no se puede guardar: escríbalo sin él."});
            EXPECT_EQ(Filas(c.tabla), antes);
            EXPECT_TRUE(e.ventana->isVisible() && caja->isVisible()) << "the editor stays open";
            EXPECT_EQ(caja->text(), tecleado) << "what was typed stays";
            EXPECT_EQ(e.ventana->focusWidget(), caja) << "the clerk is put where to mend it";
            e.ventana->Unload();
            Mensajes();
        }
}

// A grower's application number is typed in three boxes, community, province and number: in both of
// the party window's frames they take the two, two and seven characters that make up its field.
TEST_F(CajasDeCampos, LasPartesDelNumeroDeSolicitudLlenanSuCampo) {
    frmTerceros f;
    f.Load();
    const long ancho = Ancho("Terceros.Numero_Solicitud_Pago_Unico");
    for (const auto& partes :
         {std::vector<QLineEdit*>{f.txtCom, f.txtProv, f.txtNumSolicitud},
          std::vector<QLineEdit*>{f.txtComunidad, f.txtProvincia, f.txtNumeroSolicitudPagoUnico}}) {
        std::vector<int> largos;
        for (QLineEdit* p : partes) largos.push_back(p->maxLength());
        EXPECT_EQ(largos, (std::vector<int>{2, 2, 7})) << partes[0]->objectName().toStdString();
        EXPECT_EQ(largos[0] + largos[1] + largos[2], ancho);
    }
    f.Unload();
}

}  // namespace
