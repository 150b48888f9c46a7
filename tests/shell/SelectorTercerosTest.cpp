// The party window as the system's picker: the list each role filter gives, single and multiple
// choices, the role check of the caption, "Atrás" with no row chosen, the filters cleared on every
// close, and a party added inside the picker.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <algorithm>
#include <functional>

#include "PruebaTerceros.h"
#include "ado/ado.h"
#include "comun/Rejillas.h"
#include "shell/basMensajes.h"
#include "shell/frmError.h"
#include "terceros/frmTerceros.h"

namespace {

using namespace vexa;
using pruebas::DatosTercero;

class Selector : public pruebas::PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        idBlanco = Tercero({.cifNif = "33333333P",
                            .primer = "BLANCO",
                            .segundo = "ROS",
                            .nombre = "ANA",
                            .cultivador = true});
        Tercero({.cifNif = "44444444A",
                 .primer = "DIAZ",
                 .segundo = "LUZ",
                 .nombre = "PEDRO",
                 .cultivador = true});
        Tercero(
            {.cifNif = "11111111H", .primer = "CANO", .segundo = "RUIZ", .nombre = "LUIS", .personal = true});
        Tercero({.cifNif = "22222222J", .primer = "MORA", .segundo = "PAZ", .nombre = "EVA"});
        Tercero({.cifNif = "12345678Z", .primer = "TRANSPORTES SUR", .transportista = true});
    }

    // Scripts the picker: what it listed and its caption are noted; `elegir` acts while it is open,
    // then "Atrás" hands back what is selected.
    void AlAbrir(std::function<void(frmTerceros&)> elegir) {
        ui->AlMostrar("frmTerceros", [this, elegir](QDialog& d) {
            auto& f = static_cast<frmTerceros&>(d);
            listados = Celdas(*f.grdTerceros, "CifNif");
            titulo = f.windowTitle().toStdString();
            f.grdTerceros->LimpiarSeleccionFilas();
            if (elegir) elegir(f);
            f.Lista().Pulsar("Atras");
        });
    }
    static std::function<void(frmTerceros&)> Eligiendo(std::vector<std::string> cifs) {
        return [cifs](frmTerceros& f) {
            for (const auto& c : cifs) f.grdTerceros->SeleccionarFila(FilaDe(*f.grdTerceros, c));
        };
    }
    bool FiltrosLimpios() const {
        return !FiltroEsCultivador && !FiltroEsPersonalDesmotadora && !FiltroEsControlador &&
               !FiltroEsTransportista;
    }

    double idBlanco = 0;
    std::vector<std::string> listados;
    std::string titulo;
};

TEST_F(Selector, CadaRolListaSusTercerosYDevuelveElElegido) {
    struct Caso {
        RolTercero rol;
        std::string titulo;
        std::vector<std::string> listados;
        std::string elegido;
        std::string nombre;
    };
    const Caso casos[] = {
        {RolTercero::Cualquiera,
         "Seleccionar Tercero",
         {"33333333P", "11111111H", "44444444A", "22222222J", "12345678Z"},
         "22222222J",
         "MORA PAZ, EVA"},
        {RolTercero::Cultivador,
         "Seleccionar Tercero Cultivador",
         {"33333333P", "44444444A"},
         "44444444A",
         "DIAZ LUZ, PEDRO"},
        {RolTercero::PersonalDesmotadora,
         "Seleccionar Tercero Personal Desmotadora",
         {"11111111H"},
         "11111111H",
         "CANO RUIZ, LUIS"},
        {RolTercero::Transportista,
         "Seleccionar Tercero Transportista",
         {"12345678Z"},
         "12345678Z",
         "TRANSPORTES SUR"},
        {RolTercero::Controlador, "Seleccionar Tercero Controlador Calidad", {}, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);
        AlAbrir(c.elegido.empty() ? nullptr : Eligiendo({c.elegido}));
        const auto r = ElegirTerceros(c.rol);
        EXPECT_EQ(titulo, c.titulo);
        EXPECT_EQ(listados, c.listados);
        EXPECT_TRUE(FiltrosLimpios());
        if (c.elegido.empty()) {
            EXPECT_FALSE(r.has_value());
            EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoNingunTercero}));
            continue;
        }
        ASSERT_TRUE(r.has_value());
        ASSERT_EQ(r->size(), 1u);
        EXPECT_EQ(r->front().CifNif, c.elegido);
        EXPECT_EQ(r->front().Nombre, c.nombre);
        EXPECT_EQ(
            r->front().Id,
            vb::CDbl(vb::Variant(Valor("SELECT Id FROM Terceros WHERE Cif_Nif = '" + c.elegido + "'"))));
        EXPECT_EQ(UltimoTerceroSeleccionado, 0);
        EXPECT_TRUE(Mensajes().empty());
    }
}

TEST_F(Selector, UnaEleccionMultipleDevuelveLasFilasEnElOrdenEnQueSeEligieron) {
    Tercero({.cifNif = "00000000T", .primer = "ALBA", .segundo = "MAR", .nombre = "SOL", .cultivador = true});
    AlAbrir(Eligiendo({"44444444A", "00000000T", "33333333P"}));
    const auto r = ElegirTerceros(RolTercero::Cultivador, true);
    ASSERT_TRUE(r.has_value());
    std::vector<std::string> cifs;
    for (const auto& t : *r) cifs.push_back(t.CifNif);
    EXPECT_EQ(cifs, (std::vector<std::string>{"44444444A", "00000000T", "33333333P"}));
    EXPECT_EQ(UltimoTerceroSeleccionado, 2);
    // The shared result keeps the callers' layout: (row, column), seven columns.
    ASSERT_TRUE(TercerosSeleccionados.has_value());
    EXPECT_EQ(vb::CDbl((*TercerosSeleccionados)(2, SelId)), idBlanco);
    EXPECT_EQ(vb::Texto((*TercerosSeleccionados)(2, SelNombre)), "BLANCO ROS, ANA");
    EXPECT_TRUE(vb::CBool((*TercerosSeleccionados)(2, SelCultivador)));
    EXPECT_FALSE(vb::CBool((*TercerosSeleccionados)(2, SelTransportista)));

    // A single choice among several selected takes the first one selected.
    AlAbrir(Eligiendo({"44444444A", "33333333P"}));
    const auto uno = ElegirTerceros(RolTercero::Cultivador, false);
    ASSERT_TRUE(uno.has_value());
    ASSERT_EQ(uno->size(), 1u);
    EXPECT_EQ(uno->front().CifNif, "44444444A");
}

TEST_F(Selector, LaComprobacionDelRolDelTituloDejaFueraAlTerceroSinEseRol) {
    struct Caso {
        std::string titulo;
        std::vector<std::string> elegidos;
        std::vector<std::string> devueltos;
        std::vector<std::string> mensajes;
    };
    const Caso casos[] = {
        {"Seleccionar Tercero Cultivador",
         {"22222222J"},
         {},
         {"El Tercero con C.I.F./N.I.F. 22222222J no es Cultivador."}},
        {"Seleccionar Tercero Cultivador",
         {"33333333P", "22222222J"},
         {"33333333P"},
         {"El Tercero con C.I.F./N.I.F. 22222222J no es Cultivador."}},
        {"Seleccionar Tercero Personal Desmotadora Entrega",
         {"33333333P"},
         {},
         {"El Tercero con C.I.F./N.I.F. 33333333P no es Personal Desmotadora."}},
        {"Seleccionar Tercero Transportista",
         {"11111111H"},
         {},
         {"El Tercero con C.I.F./N.I.F. 11111111H no es Transportista."}},
        // No role word at position 21: nothing is checked.
        {"Seleccionar Cultivador", {"22222222J"}, {"22222222J"}, {}},
        {"Seleccionar Tercero Controlador Calidad", {"22222222J"}, {"22222222J"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo + " " + c.elegidos.back());
        AlAbrir(Eligiendo(c.elegidos));
        const auto r = ElegirTerceros(RolTercero::Cualquiera, true, c.titulo);
        EXPECT_EQ(Mensajes(), c.mensajes);
        std::vector<std::string> devueltos;
        if (r)
            for (const auto& t : *r) devueltos.push_back(t.CifNif);
        EXPECT_EQ(devueltos, c.devueltos);
        // A refused party never comes back as an empty row.
        EXPECT_EQ(TercerosSeleccionados.has_value(), !c.devueltos.empty());
        if (TercerosSeleccionados) {
            for (std::size_t i = 0; i < TercerosSeleccionados->Columnas(); ++i) {
                EXPECT_FALSE(vb::Texto((*TercerosSeleccionados)(i, SelCifNif)).empty());
            }
        }
    }
}

TEST_F(Selector, AtrasSinFilaElegidaAvisaUnaVezYNoDevuelveNada) {
    FiltroEsControlador = true;  // left by an earlier caller: the picker starts from its own filter
    AlAbrir(nullptr);
    EXPECT_FALSE(ElegirTerceros(RolTercero::Cultivador).has_value());
    EXPECT_EQ(listados, (std::vector<std::string>{"33333333P", "44444444A"}));
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoNingunTercero}));
    EXPECT_FALSE(TercerosSeleccionados.has_value());
    EXPECT_TRUE(FiltrosLimpios());

    // The next opening from the menu lists every party.
    AlAbrir(nullptr);
    MostrarTerceros();
    EXPECT_EQ(listados.size(), 5u);
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Selector, UnTerceroAnadidoDentroDelSelectorTomaElRolDelFiltroYSePuedeElegir) {
    AlAbrir([this](frmTerceros& f) {
        f.AccionAñadir();
        f.chkExtranjero->setChecked(false);
        T(f.txtCifNif, "00000000T");
        f.txtCifNif_LostFocus();
        T(f.txtPrimerApellidoRazonSocial, "ALBA");
        T(f.txtSegundoApellido, "MAR");
        T(f.txtNombre, "SOL");
        f.cmdAñadir_Click();
        Elegir(*f.grdTerceros, "00000000T");
    });
    const auto r = ElegirTerceros(RolTercero::PersonalDesmotadora);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->front().CifNif, "00000000T");
    EXPECT_TRUE(r->front().EsPersonalDesmotadora);
    EXPECT_EQ(
        Valor("SELECT Es_Personal_Desmotadora & Es_Cultivador FROM Terceros WHERE Cif_Nif = '00000000T'"),
        "-10");
}

// From the keyboard or the mouse: the picker opens on the party whose CIF/NIF the caller's box holds
// (as typed, any case), and Enter or a double-click on a row chooses it and closes the picker,
// never opening the editor.
TEST_F(Selector, EnterYDobleClicEligenLaFilaYElSelectorAbreEnLaDelCifTecleado) {
    for (const bool dobleClic : {false, true}) {
        SCOPED_TRACE(dobleClic ? "doble clic" : "Enter");
        std::string actualAlAbrir;
        bool abiertoTrasElegir = true, editorAbierto = true;
        ui->AlMostrar("frmTerceros", [&](QDialog& d) {
            auto& f = static_cast<frmTerceros&>(d);
            ventanas::Rejilla& g = *f.grdTerceros;
            actualAlAbrir = g.TextoActual(g.ColumnaPorNombre("CifNif"));
            const int fila = FilaDe(g, "44444444A");
            ASSERT_GE(fila, 0);
            pruebas::ElegirFila(g, fila, dobleClic);
            abiertoTrasElegir = f.isVisible();
            editorAbierto = !f.fraDatosTerceros->isHidden();
        });
        const auto r = ElegirTerceros(RolTercero::Cultivador, false, {}, "33333333p");
        EXPECT_EQ(actualAlAbrir, "33333333P");
        EXPECT_FALSE(abiertoTrasElegir);
        EXPECT_FALSE(editorAbierto);
        ASSERT_TRUE(r.has_value());
        ASSERT_EQ(r->size(), 1u);
        EXPECT_EQ(r->front().CifNif, "44444444A");
        EXPECT_TRUE(Mensajes().empty());
        EXPECT_TRUE(FiltrosLimpios());
    }
}

// A CIF/NIF the list does not hold leaves the picker on its first row; Enter on an empty list does
// nothing and the picker stays open.
TEST_F(Selector, UnCifQueNoEstaDejaLaPrimeraFilaYEnterSinFilasNoHaceNada) {
    std::string actualAlAbrir;
    ui->AlMostrar("frmTerceros", [&](QDialog& d) {
        auto& f = static_cast<frmTerceros&>(d);
        actualAlAbrir = f.grdTerceros->TextoActual(f.grdTerceros->ColumnaPorNombre("CifNif"));
    });
    ElegirTerceros(RolTercero::Cultivador, false, {}, "99999999R");
    EXPECT_EQ(actualAlAbrir, "33333333P");
    Mensajes();

    bool abiertoTrasEnter = false;
    ui->AlMostrar("frmTerceros", [&](QDialog& d) {
        auto& f = static_cast<frmTerceros&>(d);
        ASSERT_EQ(f.grdTerceros->Filas(), 0);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QCoreApplication::sendEvent(f.grdTerceros, &enter);
        abiertoTrasEnter = f.isVisible();
    });
    EXPECT_FALSE(ElegirTerceros(RolTercero::Controlador).has_value());
    EXPECT_TRUE(abiertoTrasEnter);
}

}  // namespace

// The picker that cannot read its lists as it opens (another workstation writing the gin file) tells
// the failure once and is not shown (a modal showing without its script would fail the test): the
// caller gets nothing chosen and its filters are left clean. Once the file is free it opens and hands
// back the row chosen.
TEST_F(Selector, UnSelectorQueNoPudoLeerAlAbrirseNoSeMuestraYNoDevuelveNada) {
    int errores = 0;
    {
        ado::Connection otroPuesto;
        otroPuesto.Open(vexa::ConexionBD->Fichero());
        otroPuesto.EjecutarNativo("BEGIN EXCLUSIVE");
        ConexionBD->TiempoEsperaBloqueo(0);
        EXPECT_FALSE(ElegirTerceros(RolTercero::Cultivador).has_value());
        // Told once, in the plain box of another workstation's long write; no "nothing chosen" box
        // for a picker never shown.
        const auto vistos = Mensajes();
        errores = static_cast<int>(std::count(vistos.begin(), vistos.end(), TextoOtroPuestoEscribiendo));
        EXPECT_EQ(errores, 1);
        EXPECT_EQ(vistos.size(), 1u);
        EXPECT_TRUE(ui->Fallos().empty()) << ui->Fallos().front();
        EXPECT_FALSE(TercerosSeleccionados.has_value());
        EXPECT_TRUE(FiltrosLimpios());
        otroPuesto.EjecutarNativo("ROLLBACK");
    }
    AlAbrir(Eligiendo({"44444444A"}));
    const auto elegidos = ElegirTerceros(RolTercero::Cultivador);
    ASSERT_TRUE(elegidos.has_value());
    ASSERT_EQ(elegidos->size(), 1u);
    EXPECT_EQ(listados, (std::vector<std::string>{"33333333P", "44444444A"}));
}
