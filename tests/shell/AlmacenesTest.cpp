// The reception centres window: the next code proposed (numeric, never a code that exists), the save
// path of an addition and of a modification as a table of typed fields against the stored row or the
// message shown, unique codes, and the codes deliveries carry kept from change and deletion.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "PruebaAdministracion.h"
#include "administracion/frmMantenimientoAlmacenes.h"
#include "shell/basMensajes.h"
#include "vb/Formato.h"
#include "ventanas/Eventos.h"

namespace {

using namespace vexa;

// Texts exactly as the combos show them. The part in brackets is the code that is stored: 41 for
// the province and 024 for the municipality.
constexpr const char* Sevilla = "SEVILLA - (41)";
constexpr const char* Carmona = "CARMONA - (024)";

class Almacenes : public pruebas::PruebaAdministracion {
protected:
    // Runs after the base fixture, so no centre it may have left can alter the proposed codes or
    // the lists compared here.
    void SetUp() override {
        PruebaAdministracion::SetUp();
        Sql("DELETE FROM Configuracion_Almacenes");
    }
    // Loads the window without showing it. The focus checks still work, because Qt remembers which
    // child last asked for the focus in a window that is not active.
    std::unique_ptr<frmMantenimientoAlmacenes> Abrir() {
        auto f = std::make_unique<frmMantenimientoAlmacenes>();
        f->Load();
        return f;
    }
    void Centro(const std::string& codigo, const std::string& nombre = "CENTRO") {
        // Static, so ids keep rising through all the tests of the run and never repeat, even
        // though the table is emptied between cases.
        static double id = 20000000001;
        Sql("INSERT INTO Configuracion_Almacenes (Id, Codigo_Almacen, Denominacion_Almacen, "
            "Codigo_Provincia, "
            "Codigo_Ine_Municipio) VALUES (?, ?, ?, '41', '024')",
            {vb::Variant(id++), vb::Variant(codigo), vb::Variant(nombre)});
    }
    void Entrega(const std::string& centro) {
        static double id = 30000000001;
        // Only the id and the centre code are filled in: for these tests a delivery matters solely
        // because it makes its centre a used one.
        Sql("INSERT INTO Entregas (Id, Codigo_Centro_Recepcion) VALUES (?, ?)",
            {vb::Variant(id++), vb::Variant(centro)});
    }
    // Finds the row by its code, since its position depends on the centres stored. Clearing the
    // row selection leaves the current row as the one the next action works on. A failed assertion
    // here ends only this helper, not the test that called it.
    static void Elegir(frmMantenimientoAlmacenes& f, const std::string& codigo) {
        const auto c = Celdas(*f.grdAlmacenes, "Codigo");
        const auto i = std::find(c.begin(), c.end(), codigo);
        ASSERT_NE(i, c.end()) << codigo;
        const int fila = static_cast<int>(i - c.begin());
        f.grdAlmacenes->FilaActual(fila);
        f.grdAlmacenes->LimpiarSeleccionFilas();
    }
    // The item of that text chosen, as a clerk picks it (its click fills what depends on it); a text
    // no item has is typed.
    static void Poner(QComboBox* combo, const std::string& texto) {
        // The result is -1 when no item has the text, which sends values outside the list to the
        // typing branch.
        const int i = combo->findText(QString::fromStdString(texto));
        if (i >= 0)
            ventanas::ListIndex(combo, i);
        else
            combo->setEditText(QString::fromStdString(texto));
    }
    std::vector<std::string> Codigos() {
        return Columna("SELECT Codigo_Almacen FROM Configuracion_Almacenes ORDER BY Codigo_Almacen");
    }
};

TEST_F(Almacenes, ElCodigoPropuestoEsElMayorNumericoMasUnoYNuncaUnoQueExiste) {
    struct Caso {
        std::vector<std::string> codigos;
        std::string propuesto;
    };
    // With no centres the proposal is 01 and not 00, the code that stands for the gin itself. In
    // the row with 100, that code does not count towards the next one: 99 is taken, so the search
    // starts from the bottom, finds 01 used and gives 02. X1 is not numeric and is passed over,
    // leaving 02 as the highest.
    const Caso casos[] = {
        {{}, "01"},
        {{"00"}, "01"},
        {{"00", "01", "02", "03", "04", "05"}, "06"},
        {{"00", "07"}, "08"},
        {{"00", "09"}, "10"},
        // A code is two digits: past "99" the first free code, never "100".
        {{"00", "99"}, "01"},
        {{"00", "01", "99", "100"}, "02"},
        {{"00", "X1", "02"}, "03"},
    };
    for (const Caso& c : casos) {
        Sql("DELETE FROM Configuracion_Almacenes");
        for (const auto& codigo : c.codigos) Centro(codigo);
        // The function is static, so the proposal is tested without opening a window. The number
        // of codes identifies the failing row.
        EXPECT_EQ(frmMantenimientoAlmacenes::SiguienteCodigoAlmacen(), c.propuesto) << c.codigos.size();
    }
}

TEST_F(Almacenes, AñadirGuardaLaFilaONiegaConSuMensaje) {
    // An empty code keeps the one proposed by the window and "-" empties the box. The postcode
    // comes last with a default, so only the rows that test it need to give one.
    struct Caso {
        std::string codigo, nombre, provincia, municipio;
        std::string guardado;  // code|name|province|municipality|postal code, or "" when nothing is stored
        std::string mensaje;   // box shown
        std::string postal = "41410";
    };
    const std::string fueraDeLista = "El campo «Provincia» debe ser uno de los elementos de su lista.";
    const Caso casos[] = {
        {"", "norte", Sevilla, Carmona, "01|NORTE|41|024|41410", ""},
        // A province or municipality is one of the list; a postcode five digits or nothing.
        {"", "lebrija", "CENTRO LEBRIJA", Carmona, "", fueraDeLista},
        {"", "otro municipio", Sevilla, "LEBRIJA", "",
         "El campo «Municipio» debe ser uno de los elementos de su lista."},
        {"", "postal", Sevilla, Carmona, "", "El campo «Cod. Postal» debe tener 5 dígitos.", "4174A"},
        {"", "postal corto", Sevilla, Carmona, "", "El campo «Cod. Postal» debe tener 5 dígitos.", "4174"},
        {"", "sin postal", Sevilla, Carmona, "01|SIN POSTAL|41|024|", "", ""},
        {"05", "sur", Sevilla, Carmona, "05|SUR|41|024|41410", ""},
        {"00", "repetido", Sevilla, Carmona, "", TextoCodigoAlmacenRepetido},
        {"", "sin provincia", "", Carmona, "", TextoFaltaProvinciaAlmacen},
        {"", "sin municipio", Sevilla, "", "", TextoFaltaMunicipioAlmacen},
        {"", "", Sevilla, Carmona, "", "Falta dato requerido: Denominación Almacén."},
        {"-", "sin codigo", Sevilla, Carmona, "", "Falta dato requerido: Código Almacén."},
        // The official document number holds the code in two places: two digits, nothing else.
        {"1", "uno", Sevilla, Carmona, "", "El campo «Código Almacén» debe tener 2 dígitos."},
        {"100", "cien", Sevilla, Carmona, "", "El campo «Código Almacén» debe tener 2 dígitos."},
        {"ABC", "letras", Sevilla, Carmona, "", "El campo «Código Almacén» debe tener 2 dígitos."},
        {"1A", "mezcla", Sevilla, Carmona, "", "El campo «Código Almacén» debe tener 2 dígitos."},
        {" 07 ", "con blancos", Sevilla, Carmona, "07|CON BLANCOS|41|024|41410", ""},
    };
    for (const Caso& c : casos) {
        Sql("DELETE FROM Configuracion_Almacenes");
        // The gin's centre makes 01 the proposed code and provides the existing code that the
        // repeated case runs into.
        Centro("00", "DESMOTADORA");
        auto f = Abrir();
        f->Lista().Pulsar("Añadir");
        ASSERT_EQ(ventanas::Texto(f->windowTitle()), TituloAñadirAlmacen);
        EXPECT_EQ(T(f->txtCodigo), "01");
        if (c.codigo == "-")
            T(f->txtCodigo, "");
        else if (!c.codigo.empty())
            T(f->txtCodigo, c.codigo);
        T(f->txtDenominacion, c.nombre);
        T(f->txtCodPostal, c.postal);
        // The province goes first because choosing it fills the municipality list, where the
        // second text is then looked up.
        Poner(f->cboProvincias, c.provincia);
        Poner(f->cboMunicipios, c.municipio);
        // Discards whatever was shown so far, so the later checks see only the boxes raised by the
        // save.
        Mensajes();
        f->cmdAceptar->click();
        // Leaves out only the row stored beforehand, matched by code and name together. A second
        // centre saved as 00, or the gin's row renamed, would therefore show up here.
        const std::string fila = Valor(
            "SELECT Codigo_Almacen || '|' || Denominacion_Almacen || '|' || Codigo_Provincia || '|' || "
            "Codigo_Ine_Municipio || '|' || Codigo_Postal_Almacen FROM Configuracion_Almacenes WHERE "
            "Codigo_Almacen <> '00' OR Denominacion_Almacen <> 'DESMOTADORA'");
        // "<ninguna>" is what Valor gives when the query finds no row. The accepted name is stored
        // in capitals: "norte" becomes NORTE.
        EXPECT_EQ(fila, c.guardado.empty() ? "<ninguna>" : c.guardado) << c.nombre;
        if (c.mensaje.empty()) {
            EXPECT_TRUE(Mensajes().empty());
            EXPECT_TRUE(f->Lista().ListaVisible());
            // The grid has been reloaded: it shows the gin's centre and the new one.
            EXPECT_EQ(Celdas(*f->grdAlmacenes, "Codigo").size(), 2u);
            // The list keeps the window's own caption.
            EXPECT_EQ(ventanas::Texto(f->windowTitle()), TituloListaAlmacenes);
        } else {
            EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
            // A refusal keeps the panel open with the text as it was typed, so the clerk can
            // correct it.
            EXPECT_FALSE(f->Lista().ListaVisible());
            EXPECT_EQ(T(f->txtDenominacion), c.nombre);
            // The box expected to have the focus is derived from the field named in the message.
            // Changing the wording of a message can therefore silently skip one of these checks.
            if (c.mensaje.find("Código Almacén") != std::string::npos) {
                EXPECT_EQ(f->focusWidget(), f->txtCodigo) << c.codigo;
            }
            if (c.mensaje.find("Denominación Almacén") != std::string::npos) {
                EXPECT_EQ(f->focusWidget(), f->txtDenominacion) << c.codigo;
            }
            if (c.mensaje == fueraDeLista) {
                EXPECT_EQ(f->focusWidget(), f->cboProvincias);
                // The text that is not in the list must stay in the combo and not be replaced by a
                // valid item.
                EXPECT_EQ(f->cboProvincias->currentText().toStdString(), c.provincia);
            }
            if (c.mensaje.find("Cod. Postal") != std::string::npos) {
                EXPECT_EQ(f->focusWidget(), f->txtCodPostal);
                EXPECT_EQ(T(f->txtCodPostal), c.postal);
            }
        }
    }
}

TEST_F(Almacenes, ConEl99OcupadoSeDiceYSeProponeElPrimeroLibre) {
    struct Caso {
        // The value is the highest code stored: 98 leaves 99 as the only free code, and 99 fills
        // all hundred codes, so the panel does not open.
        int hasta;              // codes "00" to this one exist
        std::string propuesto;  // code in the box, or "" when the panel does not open
        std::string mensaje;
    };
    const Caso casos[] = {
        {98, "99", ""},
        {99, "", TextoSinCodigoAlmacenLibre},
    };
    for (const Caso& c : casos) {
        Sql("DELETE FROM Configuracion_Almacenes");
        // The format pads to two digits, so 7 is stored as "07", the form in which codes are
        // compared.
        for (int n = 0; n <= c.hasta; ++n) Centro(vb::Format(vb::Variant(std::int32_t(n)), "00"));
        auto f = Abrir();
        Mensajes();
        f->Lista().Pulsar("Añadir");
        EXPECT_EQ(Mensajes(), c.mensaje.empty() ? std::vector<std::string>{} : std::vector{c.mensaje});
        // The list stays in view only when there is no code to propose.
        EXPECT_EQ(f->Lista().ListaVisible(), c.propuesto.empty());
        if (!c.propuesto.empty()) {
            EXPECT_EQ(T(f->txtCodigo), c.propuesto);
        }
    }
    // "99" taken with a gap lower down: the gap is proposed, and the clerk is told why.
    Sql("DELETE FROM Configuracion_Almacenes WHERE Codigo_Almacen = '42'");
    // Works on the rows left by the last case, all codes from 00 to 99, minus the 42 just deleted.
    // The full case therefore has to remain the last of the table.
    auto f = Abrir();
    Mensajes();
    f->Lista().Pulsar("Añadir");
    // The message ends with the proposed code and a full stop, the same code that is put in the
    // box.
    EXPECT_EQ(Mensajes(), std::vector<std::string>{std::string(TextoCodigoAlmacen99Ocupado) + "42."});
    EXPECT_EQ(T(f->txtCodigo), "42");
    // Cancel, and closing a view, come back under the list's own caption.
    f->cmdCancelar->click();
    EXPECT_EQ(ventanas::Texto(f->windowTitle()), TituloListaAlmacenes);
    f->Lista().Pulsar("Ver");
    f->cmdCerrar->click();
    EXPECT_EQ(ventanas::Texto(f->windowTitle()), TituloListaAlmacenes);
}

TEST_F(Almacenes, ModificarGuardaLoTecleadoYNoCambiaUnCodigoConEntregasNiRepiteOtro) {
    // The centre being modified is 01 in all the cases, and the code given here is what is typed
    // over it. The expected codes are the whole table afterwards: changing 01 to 03 leaves
    // "00,02,03", while a refusal leaves "00,01,02".
    struct Caso {
        std::string codigo;
        bool conEntregas;
        std::string guardado;  // the codes stored afterwards
        std::string mensaje;
        bool sinNombre = false;  // the name box emptied
        std::string provincia = Sevilla, postal = "41410";
    };
    const Caso casos[] = {
        {"03", false, "00,02,03", ""},
        {"03", false, "00,01,02", "Falta dato requerido: Denominación Almacén.", true},
        {"02", false, "00,01,02", TextoCodigoAlmacenRepetido},
        {"03", true, "00,01,02", TextoCodigoAlmacenConEntregas},
        {"01", true, "00,01,02", ""},  // the same code: deliveries keep their centre
        {"100", false, "00,01,02", "El campo «Código Almacén» debe tener 2 dígitos."},
        {"03", false, "00,01,02", "El campo «Provincia» debe ser uno de los elementos de su lista.", false,
         "CENTRO LEBRIJA"},
        {"03", false, "00,01,02", "El campo «Cod. Postal» debe tener 5 dígitos.", false, Sevilla, "4174A"},
    };
    for (const Caso& c : casos) {
        Sql("DELETE FROM Configuracion_Almacenes");
        Sql("DELETE FROM Entregas");
        for (const char* codigo : {"00", "01", "02"}) Centro(codigo);
        // The delivery belongs to the centre being modified, so a new code would leave it pointing
        // to a centre that no longer exists.
        if (c.conEntregas) Entrega("01");
        auto f = Abrir();
        Elegir(*f, "01");
        f->Lista().Pulsar("Modificar");
        ASSERT_EQ(ventanas::Texto(f->windowTitle()), TituloModificarAlmacen);
        // The stored codes 41 and 024 must come back as the items of the combos, or saving without
        // touching them would be refused.
        EXPECT_EQ(f->cboProvincias->currentText().toStdString(), Sevilla);
        EXPECT_EQ(f->cboMunicipios->currentText().toStdString(), Carmona);
        T(f->txtCodigo, c.codigo);
        // Typed in every case, so an accepted change can be recognised by something other than the
        // code.
        T(f->txtDireccion, "calle mayor 2");
        T(f->txtCodPostal, c.postal);
        // Typed and not picked, because no item has this text.
        if (c.provincia != Sevilla) f->cboProvincias->setEditText(QString::fromStdString(c.provincia));
        if (c.sinNombre) T(f->txtDenominacion, "");
        Mensajes();
        f->cmdAceptar->click();
        const auto codigos = Codigos();
        std::string unidos;
        for (const auto& s : codigos) unidos += (unidos.empty() ? "" : ",") + s;
        EXPECT_EQ(unidos, c.guardado) << c.codigo << c.conEntregas;
        if (c.mensaje.empty()) {
            EXPECT_TRUE(Mensajes().empty());
            // The row is looked up by its new code, which shows that code and address were saved
            // together, with the address in capitals.
            EXPECT_EQ(Valor("SELECT Direccion_Almacen FROM Configuracion_Almacenes WHERE Codigo_Almacen = '" +
                            c.codigo + "'"),
                      "CALLE MAYOR 2");
        } else {
            EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
            EXPECT_FALSE(f->Lista().ListaVisible());
            if (c.sinNombre) {
                EXPECT_EQ(f->focusWidget(), f->txtDenominacion);
            }
        }
    }
}

// All the centres are selected and deleted in one action. The refusal of one must not stop the
// others: 01 and 03 go, while 00 stays as the gin and 02 because of its delivery.
TEST_F(Almacenes, BorrarNiegaLosCentrosConEntregasYLaDesmotadoraYBorraElResto) {
    for (const char* codigo : {"00", "01", "02", "03"}) Centro(codigo);
    Entrega("02");
    auto f = Abrir();
    for (const char* codigo : {"00", "01", "02", "03"}) {
        const auto c = Celdas(*f->grdAlmacenes, "Codigo");
        // Rows are added to the selection one after another, unlike Elegir, which works with the
        // current row.
        f->grdAlmacenes->SeleccionarFila(static_cast<int>(std::find(c.begin(), c.end(), codigo) - c.begin()));
    }
    // The answer is set before pressing the button, because the question is asked during the
    // action.
    ui->ResponderMsgBox(RespuestaSi);
    Mensajes();
    f->Lista().Pulsar("Borrar");
    const auto m = Mensajes();
    // The question comes first, then one box for each refused centre in list order, so m[1] is
    // about 00 and m[2] about 02.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1],
              "El Centro de Recepción de Algodón con código : 00 representa a la Desmotadora. "
              "Imposible eliminar el registro.");
    EXPECT_EQ(m[2], TextoAlmacenConEntregas);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"00", "02"}));
    // Both the table and the grid are checked, so a deleted centre cannot remain on screen.
    EXPECT_EQ(Celdas(*f->grdAlmacenes, "Codigo"), (std::vector<std::string>{"00", "02"}));
    // No to the question changes nothing.
    f->grdAlmacenes->LimpiarSeleccionFilas();
    f->grdAlmacenes->FilaActual(1);
    ui->ResponderMsgBox(RespuestaNo);
    f->Lista().Pulsar("Borrar");
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"00", "02"}));
}

TEST_F(Almacenes, LaListaMuestraProvinciaYMunicipioComoLosCombosYSinDerechoNoAbre) {
    Centro("00", "DESMOTADORA");
    // A municipality the reference list lacks, and a province it lacks, show nothing.
    Centro("01");
    Sql("UPDATE Configuracion_Almacenes SET Codigo_Ine_Municipio = '999' WHERE Codigo_Almacen = '01'");
    Centro("02");
    Sql("UPDATE Configuracion_Almacenes SET Codigo_Provincia = '99' WHERE Codigo_Almacen = '02'");
    auto f = Abrir();
    ASSERT_TRUE(f->Cargada());
    // An unknown municipality leaves the province of 01 in view. With an unknown province, centre
    // 02 shows neither, although its municipality code 024 is a known one under Sevilla.
    EXPECT_EQ(Celdas(*f->grdAlmacenes, "Provincia"), (std::vector<std::string>{Sevilla, Sevilla, ""}));
    EXPECT_EQ(Celdas(*f->grdAlmacenes, "Municipio"), (std::vector<std::string>{Carmona, "", ""}));
    // With no row chosen by the test, the view opens on the first centre of the list.
    f->Lista().Pulsar("Ver");
    EXPECT_EQ(T(f->txtDenominacionV), "DESMOTADORA");
    EXPECT_EQ(f->cboMunicipiosV->currentText().toStdString(), Carmona);
    f->cmdCerrar->click();
    EXPECT_TRUE(f->Lista().ListaVisible());
    // The right is withdrawn only now, so the window already open has served the checks above and
    // a new one is needed to see the refusal.
    UsuarioSinAdministrar(false);
    Mensajes();
    auto g = Abrir();
    // Load returns normally without the right; Cargada is what tells the caller that the window
    // must not be used.
    EXPECT_FALSE(g->Cargada());
    EXPECT_EQ(Mensajes(), std::vector<std::string>{TextoSinDerecho});
}

}  // namespace
