// The party window: its list and role filters, the opening from the menu and its right, the editor
// (identity checks, prefill from the applicants, what adding and modifying store), the grower's
// application data, the role buttons with their rules, and a modify refused because another user
// changed the party.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <optional>

#include "PruebaTerceros.h"
#include "programa/frmVEXAPrincipal.h"
#include "shell/basRutinas.h"
#include "terceros/frmTerceros.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"

namespace {

using namespace vexa;
using pruebas::DatosTercero;

// Fixture for tests that go through the window's own actions and then check the Terceros table,
// the grid cells and the boxes shown. Most tests store their parties before calling Abrir, because
// the list is read while the window loads; a row inserted by SQL afterwards would not be in the
// grid that Elegir and FilaDe search.
class Terceros : public pruebas::PruebaTerceros {
protected:
    // Loads the window without showing it. That is enough to fill the list and run the handlers,
    // but no real focus events arrive, so tests call handlers such as txtCifNif_LostFocus
    // themselves. Visibility is checked with isHidden(), because in Qt isVisible() is false for
    // every child of a window that is not shown.
    std::unique_ptr<frmTerceros> Abrir() {
        auto f = std::make_unique<frmTerceros>();
        f->Load();
        return f;
    }
    // Returns one value for the party, so several columns are joined with & into one text. Joining
    // also settles the format of flags: true reads -1 and false 0, which is why a lone flag is
    // written as "Es_Cultivador & ''". Both arguments go into the statement as they are, so a
    // quote inside cifNif would break it.
    std::string Fila(const std::string& cifNif, const std::string& columnas) {
        return Valor("SELECT " + columnas + " FROM Terceros WHERE Cif_Nif = '" + cifNif + "'");
    }
};

// ---- list and filters

TEST_F(Terceros, CadaFiltroDeRolListaSusTercerosYElUltimoPuestoManda) {
    // The surnames are chosen so that name order differs from CIF/NIF order. With no filter the
    // list must run ACME, GROWER, QUALITY, STAFF, TRUCKS, which puts 22222222J before 11111111H; a
    // list sorted by CIF/NIF would fail.
    Tercero({.cifNif = "33333333P", .primer = "GROWER", .segundo = "A", .nombre = "B", .cultivador = true});
    Tercero({.cifNif = "11111111H", .primer = "STAFF", .segundo = "A", .nombre = "B", .personal = true});
    Tercero({.cifNif = "22222222J", .primer = "QUALITY", .segundo = "A", .nombre = "B", .controlador = true});
    Tercero(
        {.cifNif = "44444444A", .primer = "TRUCKS", .segundo = "A", .nombre = "B", .transportista = true});
    // Cif completes the number with its control digit. For 1234567 the even places add up to 12
    // and the doubled odd ones, digit by digit, to 14; 26 needs 4 to reach the next ten, hence the
    // B12345674 expected below.
    Tercero({.cifNif = Cif("B", "1234567"), .primer = "ACME SL"});
    struct Caso {
        bool cultivador, personal, controlador, transportista;
        std::vector<std::string> esperados;
    };
    // The last two rows set two filters at once. The result is neither the union nor the
    // intersection: the later flag, in the order grower, staff, controller, transport, replaces
    // the earlier one. Staff plus transport therefore lists 44444444A alone, and grower plus
    // controller lists 22222222J alone.
    const Caso casos[] = {
        {false, false, false, false, {"B12345674", "33333333P", "22222222J", "11111111H", "44444444A"}},
        {true, false, false, false, {"33333333P"}},
        {false, true, false, false, {"11111111H"}},
        {false, false, true, false, {"22222222J"}},
        {false, false, false, true, {"44444444A"}},
        {false, true, false, true, {"44444444A"}},
        {true, false, true, false, {"22222222J"}},
    };
    // The filters are globals that outlive a window, so all four are assigned on every turn,
    // before Abrir, whose load already applies them. Setting them after the load would leave the
    // first list unfiltered.
    for (const Caso& c : casos) {
        FiltroEsCultivador = c.cultivador;
        FiltroEsPersonalDesmotadora = c.personal;
        FiltroEsControlador = c.controlador;
        FiltroEsTransportista = c.transportista;
        auto f = Abrir();
        EXPECT_EQ(Celdas(*f->grdTerceros, "CifNif"), c.esperados);
        // The filter holds for every reload while the window is open, and goes when it closes.
        BotonBarraDe(f->tlbTerceros, "Refrescar")->trigger();
        EXPECT_EQ(Celdas(*f->grdTerceros, "CifNif"), c.esperados);
        // Closed explicitly, while the object still exists, so that the next check sees what
        // closing does to the filters and does not depend on the destructor.
        f->Unload();
        EXPECT_FALSE(FiltroEsCultivador || FiltroEsPersonalDesmotadora || FiltroEsControlador ||
                     FiltroEsTransportista);
    }
}

// The stored parts carry stray blanks on purpose. "BLANCO ", "ROS " and " ANA" must come out as
// "BLANCO ROS, ANA", so each part is trimmed before joining. The comma belongs to the given name:
// without a second surname the result is "CANO, LUIS", and a company with neither ends without a
// comma.
TEST_F(Terceros, ElNombreMostradoUneApellidosYNombreSinComaSobrante) {
    Tercero({.cifNif = Cif("B", "1234567"), .primer = "ACME SL  "});
    Tercero({.cifNif = "33333333P", .primer = "BLANCO ", .segundo = "ROS ", .nombre = " ANA"});
    Tercero({.cifNif = "11111111H", .primer = "CANO", .nombre = "LUIS"});
    auto f = Abrir();
    EXPECT_EQ(Celdas(*f->grdTerceros, "NombreRazonSocial"),
              (std::vector<std::string>{"ACME SL", "BLANCO ROS, ANA", "CANO, LUIS"}));
    EXPECT_TRUE(f->grdTerceros->isColumnHidden(0));
}

TEST_F(Terceros, ElMenuAbreLaVentanaSinTocarElResultadoDelSelectorYLimpiaLosFiltros) {
    EXPECT_TRUE(MenuDisponible("mnuTerceros"));
    // Stands for the result of an earlier pick. What it holds does not matter, since the test asks
    // only whether it is still there after the window has been opened from the menu and closed
    // again.
    TercerosSeleccionados = vb::Matriz(1, 7);
    FiltroEsTransportista = true;
    std::string titulo;
    // The caption has to be read from inside the script, while the dialog is up, because
    // MostrarTerceros comes back only when the window has closed. "Terceros" tells this opening
    // from the picker, whose captions start with "Seleccionar".
    ui->AlMostrar("frmTerceros", [&](QDialog& d) { titulo = d.windowTitle().toStdString(); });
    MostrarTerceros();
    EXPECT_EQ(titulo, "Terceros");
    EXPECT_TRUE(TercerosSeleccionados.has_value());
    EXPECT_FALSE(FiltroEsTransportista);
    EXPECT_TRUE(Mensajes().empty());
}

// Both ways in are tried, the menu and the picker, and both must give the same refusal. A party is
// on file so that an empty result from ElegirTerceros cannot be put down to an empty list.
// Mensajes hands over the boxes shown since its last call, so each check expects exactly one.
TEST_F(Terceros, SinUsuarioConectadoLaVentanaNoSeAbreNiActua) {
    Tercero({.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA"});
    UsuarioSesion = {};
    MostrarTerceros();  // no script: it must never be shown
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoSinDerecho}));
    EXPECT_FALSE(ElegirTerceros(RolTercero::Cualquiera).has_value());
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoSinDerecho}));
}

// ---- editor: adding

struct Alta {
    std::string nombreCaso;
    std::string cifNif;
    // Ticked before the CIF/NIF is typed and left, so that the leave handler already runs with it.
    bool extranjero = false;
    // A missing value leaves the box untouched, while an empty text is written into it. Companies
    // and foreign parties use the missing value for the second surname and the given name, which
    // they do not have.
    std::optional<std::string> primer, segundo, nombre;
    // Either the message shown (nothing stored) or the row stored.
    std::string mensaje;
    // The last part is the flag as stored: 0 for a national party and -1 for a foreign one.
    std::string guardado;  // "Primer|Segundo|Nombre|Extranjero"
};

// Every case gets a window of its own, because a refused save leaves the edit frame open with its
// typing and would carry over into the next case. The parties that are stored are deleted again,
// so the cases do not depend on one another.
TEST_F(Terceros, AnadirCompruebaElIdentificadorYLosNombresAntesDeGuardar) {
    Tercero({.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA"});
    const std::string empresa = Cif("B", "7654321");
    // The identifier decides which names are asked for. 12345678Z and the NIE X1234567L count as
    // persons and store three names; the company CIF and the foreign PT-998877 store a business
    // name alone. Messages are compared whole, including the "\n\r" they end with.
    const Alta casos[] = {
        {"vacio", "", false, "X", "Y", "Z", "Debe introducir un C.I.F. / N.I.F.\n\r", ""},
        {"repetido", "33333333P", false, "X", "Y", "Z", "El tercero ya existe.\n\r", ""},
        {"persona", "12345678Z", false, "GIL", "SOLA", "EVA", "", "GIL|SOLA|EVA|0"},
        {"persona sin nombre", "12345678Z", false, "GIL", "SOLA", "", "Debe introducir el Nombre.\n\r", ""},
        {"persona sin apellido", "12345678Z", false, "", "SOLA", "EVA",
         "Debe introducir el Primer Apellido.\n\r", ""},
        {"NIE", "X1234567L", false, "SMITH", "JONES", "JOHN", "", "SMITH|JONES|JOHN|0"},
        {"empresa", empresa, false, "ACEITES DEL SUR SL", std::nullopt, std::nullopt, "",
         "ACEITES DEL SUR SL|||0"},
        {"empresa sin razon social", empresa, false, "", std::nullopt, std::nullopt,
         "Debe introducir la Razón Social.\n\r", ""},
        {"extranjero", "PT-998877", true, "QUINTA DO MONTE", std::nullopt, std::nullopt, "",
         "QUINTA DO MONTE|||-1"},
        {"extranjero sin nombre", "PT-998877", true, "", std::nullopt, std::nullopt,
         "Debe introducir la Razón Social.\n\r", ""},
    };
    for (const Alta& c : casos) {
        SCOPED_TRACE(c.nombreCaso);
        auto f = Abrir();
        f->AccionAñadir();
        f->chkExtranjero->setChecked(c.extranjero);
        T(f->txtCifNif, c.cifNif);
        // Called by hand because the window is not shown. It has to come before the names are
        // typed: leaving the CIF/NIF chooses the boxes for a person or a company and may fill or
        // empty the names.
        f->txtCifNif_LostFocus();
        if (c.primer) T(f->txtPrimerApellidoRazonSocial, *c.primer);
        if (c.segundo) T(f->txtSegundoApellido, *c.segundo);
        if (c.nombre) T(f->txtNombre, *c.nombre);
        // Discards whatever was shown while the form was being filled, so that the check below
        // sees only what the save itself says.
        Mensajes();
        // "El tercero ya existe." offers OK and Cancel.
        if (c.mensaje.starts_with("El tercero ya existe")) ui->ResponderMsgBox(ventanas::vbOK);
        f->cmdAñadir_Click();
        if (!c.mensaje.empty()) {
            EXPECT_EQ(Mensajes(), (std::vector<std::string>{c.mensaje}));
            EXPECT_FALSE(f->fraDatosTerceros->isHidden());
            // The repeated number is left out because its row was stored at the start of the test,
            // so a count of 0 could not hold for it.
            if (c.cifNif != "33333333P") {
                EXPECT_EQ(Contar("SELECT Id FROM Terceros WHERE Cif_Nif = '" + c.cifNif + "'"), 0);
            }
        } else {
            EXPECT_TRUE(Mensajes().empty());
            EXPECT_EQ(Fila(c.cifNif,
                           "Primer_Apellido_Razon_Social & '|' & Segundo_Apellido & '|' & Nombre & '|' & "
                           "Extranjero"),
                      c.guardado);
            // Opened without a filter, the window gives the new party no role: four false flags
            // joined read "0000". With a role filter set, the role would come from the filter.
            EXPECT_EQ(
                Fila(c.cifNif, "Es_Cultivador & Es_Personal_Desmotadora & Es_Controlador & Es_Transportista"),
                "0000");
            EXPECT_TRUE(f->fraDatosTerceros->isHidden());
            // The new row must be in the grid without pressing "Refrescar"; FilaDe gives a
            // negative number when the CIF/NIF is not listed.
            EXPECT_GE(FilaDe(*f->grdTerceros, c.cifNif), 0);
            EXPECT_TRUE(T(f->txtCifNif).empty());
            // Several cases share a CIF/NIF. If "persona" left 12345678Z behind, "persona sin
            // nombre" would meet the row already on file and its count of 0 would fail.
            Sql("DELETE FROM Terceros WHERE Cif_Nif = ?", {vb::Variant(c.cifNif)});
        }
    }
}

// Adding or modifying, a box left empty that the party needs (or a postcode that is no postcode) is
// told by its name with the focus back in it, never through the error window; nothing is stored.
TEST_F(Terceros, CadaCajaQueFaltaSeNombraConElFocoEnEllaYNadaSeGuarda) {
    Tercero({.cifNif = "11111111H", .primer = "GIL", .segundo = "SOLA", .nombre = "EVA"});
    // Gives the stored party a valid postcode, so that a modify case fails only for the box it is
    // about, and a row that was wrongly overwritten would show in the final comparison.
    Sql("UPDATE Terceros SET Codigo_Postal = '41001'");
    using Caja = QLineEdit* Ui::frmTerceros::*;
    struct Caso {
        const char* nombre;
        bool modificar;
        std::string primer, segundo, propio, postal;
        std::string mensaje;
        // A pointer to member and not a QLineEdit*, because the table is built before any window
        // exists and each case opens a new one. It is applied to that case's window when the focus
        // is checked.
        Caja caja;
    };
    const std::string postal = "El campo «Código Postal» debe tener 5 dígitos.";
    // Each case has exactly one fault, so the message and the focus can point to one box. The
    // postcode is tested for both content and length: "4174A" has five characters but a letter,
    // and "4174" has digits only but is one short.
    const Caso casos[] = {
        {"alta sin segundo apellido", false, "GIL", "", "EVA", "", "Falta dato requerido: Segundo Apellido.",
         &Ui::frmTerceros::txtSegundoApellido},
        {"alta con letras en el código postal", false, "GIL", "SOLA", "EVA", "4174A", postal,
         &Ui::frmTerceros::txtCodigoPostal},
        {"alta con cuatro cifras", false, "GIL", "SOLA", "EVA", "4174", postal,
         &Ui::frmTerceros::txtCodigoPostal},
        {"modificar sin segundo apellido", true, "GIL", "", "EVA", "41001",
         "Falta dato requerido: Segundo Apellido.", &Ui::frmTerceros::txtSegundoApellido},
        {"modificar sin primer apellido", true, "", "SOLA", "EVA", "41001",
         "Falta dato requerido: Primer Apellido.", &Ui::frmTerceros::txtPrimerApellidoRazonSocial},
        {"modificar sin nombre", true, "GIL", "SOLA", "", "41001", "Falta dato requerido: Nombre.",
         &Ui::frmTerceros::txtNombre},
        {"modificar con letras en el código postal", true, "GIL", "SOLA", "EVA", "4174A", postal,
         &Ui::frmTerceros::txtCodigoPostal},
    };
    const std::string columnas =
        "Primer_Apellido_Razon_Social & '|' & Segundo_Apellido & '|' & Nombre & '|' & Codigo_Postal";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = Abrir();
        if (c.modificar) {
            Elegir(*f->grdTerceros, "11111111H");
            f->AccionModificar();
        } else {
            f->AccionAñadir();
            T(f->txtCifNif, "12345678Z");
            f->txtCifNif_LostFocus();
        }
        // Typed after the leave of the CIF/NIF, which empties the business name when the number
        // belongs to no applicant and would wipe anything written earlier.
        T(f->txtPrimerApellidoRazonSocial, c.primer);
        T(f->txtSegundoApellido, c.segundo);
        T(f->txtNombre, c.propio);
        T(f->txtCodigoPostal, c.postal);
        Mensajes();
        f->cmdAñadir_Click();
        EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
        // Asks the window and not QApplication, because a window that is not shown has no
        // application focus, yet it still remembers which child was last given it.
        EXPECT_EQ(f->focusWidget(), f.get()->*c.caja);
        EXPECT_FALSE(f->fraDatosTerceros->isHidden());
        EXPECT_EQ(T(f->txtCodigoPostal), c.postal);
        // Taken together, the old row is unchanged, the table still has one party, so nothing was
        // added, and no transaction is left open. One left open by a refusal would also take in
        // whatever this connection writes next.
        EXPECT_EQ(Fila("11111111H", columnas), "GIL|SOLA|EVA|41001");
        EXPECT_EQ(Contar("SELECT Id FROM Terceros"), 1);
        EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
    }
}

// A company has no second surname or given name: what its hidden boxes kept from a person's CIF/NIF
// typed before is not stored. A foreign party keeps a postcode of its own country's form.
TEST_F(Terceros, UnaEmpresaNoGuardaLoQueOcultaYUnExtranjeroGuardaSuCodigoPostal) {
    const std::string empresa = Cif("B", "7654321");
    auto f = Abrir();
    f->AccionAñadir();
    T(f->txtCifNif, "12345678Z");
    f->txtCifNif_LostFocus();
    // These two names are typed while the CIF/NIF is still a person's. Changing it to a company
    // afterwards hides their boxes, and the row stored must have both columns empty.
    T(f->txtSegundoApellido, "SOLA");
    T(f->txtNombre, "EVA");
    T(f->txtCifNif, empresa);
    f->txtCifNif_LostFocus();
    // Without this the rest would prove nothing: the point is a save made while those boxes are
    // hidden.
    ASSERT_TRUE(f->txtNombre->isHidden());
    T(f->txtPrimerApellidoRazonSocial, "ACEITES SL");
    T(f->txtCodigoPostal, "41410");
    f->cmdAñadir_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Fila(empresa,
                   "Primer_Apellido_Razon_Social & '|' & Segundo_Apellido & '|' & Nombre & '|' & "
                   "Codigo_Postal"),
              "ACEITES SL|||41410");

    f->AccionAñadir();
    f->chkExtranjero->setChecked(true);
    T(f->txtCifNif, "PT-998877");
    f->txtCifNif_LostFocus();
    T(f->txtPrimerApellidoRazonSocial, "QUINTA DO MONTE");
    // As a national party's postcode this text would be refused for not having five digits. The
    // tick in chkExtranjero is what lets it through, and it is stored as typed.
    T(f->txtCodigoPostal, "L-123");
    f->cmdAñadir_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Fila("PT-998877", "Codigo_Postal"), "L-123");
}

// "Extranjero" ticked once a person's names were typed shows the company's name alone: the second
// surname and given name it hides are stored empty, and the list names the party as the clerk saw it.
// A foreign party that an older file stored with those names loses them when modified.
TEST_F(Terceros, LoQueOcultaLaCasillaDeExtranjeroSeGuardaVacio) {
    // Stored straight into the table with a second surname and a given name, a combination the
    // window itself would not save for a foreign party. The "modified" case opens it and saves
    // without typing anything.
    Tercero({.cifNif = "DE-4455",
             .primer = "BAUMWOLLE GMBH",
             .segundo = "MULLER",
             .nombre = "HANS",
             .extranjero = true});
    struct Caso {
        const char* nombre;
        bool modificar;
        std::string cifNif, razonSocial, guardado;
    };
    const Caso casos[] = {
        {"ticked after the names", false, "FR12345678", "EMPRESA FRANCESA", "EMPRESA FRANCESA|||-1"},
        {"modified", true, "DE-4455", "BAUMWOLLE GMBH", "BAUMWOLLE GMBH|||-1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto f = Abrir();
        if (c.modificar) {
            Elegir(*f->grdTerceros, c.cifNif);
            f->AccionModificar();
            ASSERT_TRUE(f->txtNombre->isHidden());
        } else {
            f->AccionAñadir();
            // A person's number comes first so that the surname and name boxes are on view when
            // they are filled. Only then is the foreign box ticked and the number replaced, which
            // is the order that could leave hidden text behind.
            T(f->txtCifNif, "12345678Z");
            f->txtCifNif_LostFocus();
            T(f->txtPrimerApellidoRazonSocial, c.razonSocial);
            T(f->txtSegundoApellido, "GOMEZ");
            T(f->txtNombre, "ANA");
            f->chkExtranjero->setChecked(true);
            ASSERT_TRUE(f->txtSegundoApellido->isHidden());
            ASSERT_TRUE(f->txtNombre->isHidden());
            T(f->txtCifNif, c.cifNif);
            f->txtCifNif_LostFocus();
        }
        Mensajes();
        f->cmdAñadir_Click();
        EXPECT_TRUE(Mensajes().empty());
        EXPECT_EQ(Fila(c.cifNif,
                       "Primer_Apellido_Razon_Social & '|' & Segundo_Apellido & '|' & Nombre & '|' & "
                       "Extranjero"),
                  c.guardado);
        // The row index found here is used again on a newly loaded window, so the list kept up to
        // date by the save must hold the party at the same place as one read from the database.
        const int fila = FilaDe(*f->grdTerceros, c.cifNif);
        ASSERT_GE(fila, 0);
        EXPECT_EQ(f->grdTerceros->TextoCelda(fila, f->grdTerceros->ColumnaPorNombre("NombreRazonSocial")),
                  c.razonSocial);
        // As the list reads it afresh.
        EXPECT_EQ(Celdas(*Abrir()->grdTerceros, "NombreRazonSocial")[static_cast<std::size_t>(fila)],
                  c.razonSocial);
    }
}

TEST_F(Terceros, ElSolicitanteRellenaLosNombresYUnCultivadorNuevoTomaSuSolicitud) {
    // Stored in lower case so that the prefill has to put the names in capitals itself. The
    // application number reads as community 01, province 41 and number 0000123, and the new
    // grower's community column is expected to hold its first two digits.
    Sql("INSERT INTO Solicitudes_Terceros (Id, Apellido1, Apellido2, Nombre, Cif_Nif, "
        "Numero_Solicitud_Pago_Unico) VALUES (1, 'garcía', 'lópez', 'josé', '12345678Z', '01410000123')");
    Sql("INSERT INTO Solicitudes_Terceros (Id, Apellido1, Cif_Nif, Numero_Solicitud_Pago_Unico) "
        "VALUES (2, 'hermanos ruiz sc', 'B12345674', '01230000999')");
    FiltroEsCultivador = true;  // opened as the growers' picker
    auto f = Abrir();
    f->AccionAñadir();
    T(f->txtCifNif, "12345678z");
    f->txtCifNif_LostFocus();
    EXPECT_EQ(T(f->txtCifNif), "12345678Z");
    EXPECT_EQ(T(f->txtPrimerApellidoRazonSocial), "GARCÍA");
    EXPECT_EQ(T(f->txtSegundoApellido), "LÓPEZ");
    EXPECT_EQ(T(f->txtNombre), "JOSÉ");
    EXPECT_EQ(f->lblPrimerApellidoRazonSocial->text().toStdString(), "Primer Apellido :");
    EXPECT_FALSE(f->txtNombre->isHidden());

    // The same text again changes nothing, even typed-over names.
    T(f->txtNombre, "PEPE");
    f->txtCifNif_LostFocus();
    EXPECT_EQ(T(f->txtNombre), "PEPE");
    T(f->txtNombre, "JOSÉ");

    f->cmdAñadir_Click();
    // The role comes from the filter the window was opened with, and the application from the
    // applicant's record. No box for either was filled in here, and the internal code stays empty.
    EXPECT_EQ(Fila("12345678Z",
                   "Es_Cultivador & '|' & Numero_Comunidad_Autonoma & '|' & "
                   "Numero_Solicitud_Pago_Unico & '|' & Codigo_Interno & '|' & Es_Controlador"),
              "-1|01|01410000123||0");
    // Listed at once, since the filter holds.
    EXPECT_EQ(Celdas(*f->grdTerceros, "CifNif"), (std::vector<std::string>{"12345678Z"}));

    // A company applicant fills the business name alone; one not on file empties and asks for it.
    f->AccionAñadir();
    T(f->txtCifNif, "B12345674");
    f->txtCifNif_LostFocus();
    EXPECT_EQ(T(f->txtPrimerApellidoRazonSocial), "HERMANOS RUIZ SC");
    EXPECT_EQ(f->lblPrimerApellidoRazonSocial->text().toStdString(), "Razón Social :");
    EXPECT_TRUE(f->txtSegundoApellido->isHidden());
    // Moving from a company applicant to a person who is not an applicant must drop the business
    // name filled in for the first one. Otherwise "HERMANOS RUIZ SC" could be saved as the surname
    // of 11111111H.
    T(f->txtCifNif, "11111111H");
    f->txtCifNif_LostFocus();
    EXPECT_EQ(T(f->txtPrimerApellidoRazonSocial), "");
    EXPECT_FALSE(f->txtSegundoApellido->isHidden());
    CancelarEdicion(*f, [&] { f->cmdCancelar_Click(); });
    // Closing clears FiltroEsCultivador, which is what lets the next window open with no role to
    // hand out.
    f->Unload();

    // Without the filter a new party has no role and no application.
    auto g = Abrir();
    g->AccionAñadir();
    // The number is free because the earlier entry was cancelled. No name is typed: the
    // applicant's record supplies the business name, so the save passes, but without the growers'
    // filter neither the role nor the application is taken from it.
    T(g->txtCifNif, "B12345674");
    g->txtCifNif_LostFocus();
    g->cmdAñadir_Click();
    EXPECT_EQ(Fila("B12345674", "Es_Cultivador & '|' & Numero_Comunidad_Autonoma"), "0|");
    // No application is the empty text, as a modification and a parties package store it.
    EXPECT_EQ(Valor("SELECT quote(Numero_Solicitud_Pago_Unico) FROM Terceros WHERE Cif_Nif = 'B12345674'"),
              "''");
}

TEST_F(Terceros, AnadirGuardaElCorreoYLaDireccionCompleta) {
    auto f = Abrir();
    f->AccionAñadir();
    T(f->txtCifNif, "12345678Z");
    f->txtCifNif_LostFocus();
    T(f->txtPrimerApellidoRazonSocial, "GIL");
    T(f->txtSegundoApellido, "SOLA");
    T(f->txtNombre, "EVA");
    T(f->txtDireccion, "PLAZA MAYOR 3");
    T(f->txtCodigoPostal, "41001");
    T(f->txtTelefono, "955000000");
    T(f->txtEmail, "eva@example.org");
    // The province has to be chosen first, because the municipalities offered depend on it. The
    // count is asserted before an entry is picked, so an empty list stops the test there and not
    // later at substr.
    ventanas::ListIndex(f->cboProvincias, IndiceComboCodigo(f->cboProvincias, "41"));
    ASSERT_GT(f->cboMunicipios->count(), 0);
    ventanas::ListIndex(f->cboMunicipios, 0);
    const std::string municipio = f->cboMunicipios->currentText().toStdString();
    f->cmdAñadir_Click();
    EXPECT_EQ(Fila("12345678Z",
                   "Direccion & '|' & Codigo_Postal & '|' & Telefono & '|' & Correo_Electronico & "
                   "'|' & Codigo_Provincia"),
              "PLAZA MAYOR 3|41001|955000000|eva@example.org|41");
    // Takes the three characters before the last one of the text shown. For an entry ending in
    // "(091)" that is 091, the code without its brackets.
    EXPECT_EQ(Fila("12345678Z", "Codigo_Ine_Municipio"), municipio.substr(municipio.size() - 4, 3));
}

// Unlike most tests here, this one shows and activates the window, because moving the focus and
// the leave handlers it sets off are the very thing under test. Without an active window
// QApplication::focusWidget() would not give the box expected.
TEST_F(Terceros, LosCamposPasanConIntroSegunLosVisiblesYQuedanEnMayusculas) {
    auto f = Abrir();
    f->show();
    pruebas::Procesar();
    if (!f->isActiveWindow()) QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(f->isActiveWindow());
    // Sends Return to the box and then lets pending events run, so that a focus change left in the
    // queue has taken place before the next check.
    auto intro = [](QWidget* w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(w, &e);
        pruebas::Procesar();
    };
    f->AccionAñadir();
    f->chkExtranjero->setChecked(false);
    pruebas::Procesar();
    T(f->txtCifNif, "12345678z");
    intro(f->txtCifNif);
    // Leaving the CIF/NIF shows the person's boxes and, with no applicant, asks for the surname.
    EXPECT_EQ(T(f->txtCifNif), "12345678Z");
    EXPECT_EQ(QApplication::focusWidget(), f->txtPrimerApellidoRazonSocial);
    T(f->txtPrimerApellidoRazonSocial, "gil");
    intro(f->txtPrimerApellidoRazonSocial);
    EXPECT_EQ(QApplication::focusWidget(), f->txtSegundoApellido);
    EXPECT_EQ(T(f->txtPrimerApellidoRazonSocial), "GIL");

    // A company: after the business name comes the address.
    f->txtCifNif->setFocus();
    pruebas::Procesar();
    T(f->txtCifNif, "B12345674");
    intro(f->txtCifNif);
    EXPECT_EQ(QApplication::focusWidget(), f->txtPrimerApellidoRazonSocial);
    // The second surname and the given name are hidden for a company, so Enter has to skip both
    // and stop at the address; for the person above it stopped at the second surname.
    intro(f->txtPrimerApellidoRazonSocial);
    EXPECT_EQ(QApplication::focusWidget(), f->txtDireccion);
    f->hide();
}

// ---- editor: viewing and modifying

TEST_F(Terceros, VerMuestraElTipoDeTerceroYLosDatosDeSolicitudDelCultivador) {
    Tercero({.cifNif = Cif("B", "1234567"), .primer = "ACME SL", .correo = "acme@example.org"});
    Tercero(
        {.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA", .cultivador = true});
    // B99 would not do as a company number, but the foreign mark alone decides how the party is
    // shown: business name label, no given name and the box ticked.
    Tercero({.cifNif = "B99", .primer = "FOREIGN LTD", .segundo = "", .nombre = "", .extranjero = true});
    Sql("UPDATE Terceros SET Numero_Solicitud_Pago_Unico = '01410000123', Numero_Comunidad_Autonoma = '01', "
        "Codigo_Interno = 'C-7' WHERE Cif_Nif = '33333333P'");
    auto f = Abrir();

    Elegir(*f->grdTerceros, "B12345674");
    f->AccionVer();
    // A stored party is labelled without the blank that the CIF/NIF leave puts before the colon.
    EXPECT_EQ(f->lblPrimerApellidoRazonSocial->text().toStdString(), "Razón Social:");
    EXPECT_TRUE(f->txtSegundoApellido->isHidden());
    EXPECT_FALSE(f->chkExtranjero->isChecked());
    // The contracts button and the application frame belong to growers. The company is viewed
    // first and the grower after it in the same window, so the test also shows that they come back
    // when needed.
    EXPECT_TRUE(f->cmdContratosCultivador->isHidden());
    EXPECT_TRUE(f->fraNumSolicitud->isHidden());
    EXPECT_EQ(T(f->txtEmail), "acme@example.org");
    EXPECT_FALSE(f->txtPrimerApellidoRazonSocial->isEnabled());
    EXPECT_FALSE(f->txtEmail->isEnabled());
    f->cmdCerrar_Click();

    Elegir(*f->grdTerceros, "33333333P");
    f->AccionVer();
    EXPECT_EQ(f->lblPrimerApellidoRazonSocial->text().toStdString(), "Primer Apellido:");
    EXPECT_FALSE(f->txtNombre->isHidden());
    EXPECT_EQ(T(f->txtNombre), "ANA");
    EXPECT_FALSE(f->cmdContratosCultivador->isHidden());
    EXPECT_FALSE(f->fraNumSolicitud->isHidden());
    // The single stored text 01410000123 is cut by position into two digits, two digits and the
    // rest: 01, 41 and 0000123.
    EXPECT_EQ(T(f->txtCom) + "|" + T(f->txtProv) + "|" + T(f->txtNumSolicitud), "01|41|0000123");
    EXPECT_FALSE(f->txtProv->isEnabled());
    EXPECT_EQ(f->cboComunidadAutonoma->currentText().toStdString(), "VELMORA");
    EXPECT_EQ(T(f->txtCodigoInternoCultivador), "C-7");
    f->cmdCerrar_Click();

    Elegir(*f->grdTerceros, "B99");
    f->AccionVer();
    EXPECT_TRUE(f->chkExtranjero->isChecked());
    EXPECT_TRUE(f->txtNombre->isHidden());
    EXPECT_EQ(f->lblPrimerApellidoRazonSocial->text().toStdString(), "Razón Social:");
    EXPECT_EQ(T(f->txtPrimerApellidoRazonSocial), "FOREIGN LTD");
}

// The CIF/NIF and the foreign mark are locked while modifying, and the e-mail and the mark must
// survive a save that touches neither. Accepting goes through cmdAñadir_Click, the same handler as
// for a new party, so a change there affects both.
TEST_F(Terceros, ModificarConservaCorreoYMarcaDeExtranjeroYNuncaCambiaElIdentificador) {
    Tercero(
        {.cifNif = "PT-1", .primer = "QUINTA DO MONTE", .extranjero = true, .correo = "quinta@example.pt"});
    auto f = Abrir();
    Elegir(*f->grdTerceros, "PT-1");
    f->AccionModificar();
    EXPECT_FALSE(f->txtCifNif->isEnabled());
    EXPECT_FALSE(f->chkExtranjero->isEnabled());
    EXPECT_TRUE(f->chkExtranjero->isChecked());
    EXPECT_TRUE(f->txtEmail->isEnabled());
    EXPECT_EQ(T(f->txtEmail), "quinta@example.pt");
    T(f->txtPrimerApellidoRazonSocial, "QUINTA DO MONTE LDA");
    T(f->txtDireccion, "RUA NOVA 2");
    f->cmdAñadir_Click();
    EXPECT_TRUE(Mensajes().empty());
    EXPECT_EQ(Fila("PT-1",
                   "Primer_Apellido_Razon_Social & '|' & Direccion & '|' & Correo_Electronico & '|' & "
                   "Extranjero"),
              "QUINTA DO MONTE LDA|RUA NOVA 2|quinta@example.pt|-1");
    // Only the edited row's cells change, without a reload.
    const int fila = f->grdTerceros->FilaActual();
    EXPECT_EQ(f->grdTerceros->TextoCelda(fila, 2), "QUINTA DO MONTE LDA");
    EXPECT_TRUE(f->fraDatosTerceros->isHidden());
    EXPECT_FALSE(f->tlbTerceros->isHidden());
}

TEST_F(Terceros, ModificarUnNoCultivadorVaciaSuSolicitudYModificarUnCultivadorLaRecompone) {
    Tercero({.cifNif = "11111111H", .primer = "CANO", .segundo = "RUIZ", .nombre = "LUIS"});
    Tercero(
        {.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA", .cultivador = true});
    // Gives application data to a party that is not a grower. Accepting without typing anything
    // must empty all three columns, so the modification writes them according to the role and does
    // not merely leave them alone.
    Sql("UPDATE Terceros SET Numero_Solicitud_Pago_Unico = 'X', Numero_Comunidad_Autonoma = '07', "
        "Codigo_Interno = 'OLD' WHERE Cif_Nif = '11111111H'");
    Sql("UPDATE Terceros SET Numero_Solicitud_Pago_Unico = '07120000456', Numero_Comunidad_Autonoma = '07', "
        "Codigo_Interno = 'C-1' WHERE Cif_Nif = '33333333P'");
    auto f = Abrir();
    Elegir(*f->grdTerceros, "11111111H");
    f->AccionModificar();
    f->cmdAñadir_Click();
    EXPECT_EQ(Fila("11111111H",
                   "Numero_Solicitud_Pago_Unico & '|' & Numero_Comunidad_Autonoma & '|' & Codigo_Interno"),
              "||");

    Elegir(*f->grdTerceros, "33333333P");
    f->AccionModificar();
    EXPECT_EQ(f->cboComunidadAutonoma->currentText().right(4).toStdString(), "(07)");
    // The reverse of the save: 07120000456 is shown as 07, 12 and 0000456, and accepting joins the
    // three again. Only the internal code is edited, so a wrong cut or a lost leading zero would
    // change the stored number.
    EXPECT_EQ(T(f->txtCom) + "|" + T(f->txtProv) + "|" + T(f->txtNumSolicitud), "07|12|0000456");
    T(f->txtCodigoInternoCultivador, "C-2");
    f->cmdAñadir_Click();
    EXPECT_EQ(Fila("33333333P",
                   "Numero_Solicitud_Pago_Unico & '|' & Numero_Comunidad_Autonoma & '|' & Codigo_Interno & "
                   "'|' & Es_Cultivador"),
              "07120000456|07|C-2|-1");
}

// A community typed by name that is none of the list's (the clerk's own word for it) is refused naming its
// box, the row kept as it was and the typing kept; typed as the list has it, in any case, it is stored.
TEST_F(Terceros, UnaComunidadTecleadaQueNoEstaEnLaListaSeRechazaYLaDeLaListaSeGuarda) {
    Tercero(
        {.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA", .cultivador = true});
    Sql("UPDATE Terceros SET Numero_Solicitud_Pago_Unico = '07120000456', Numero_Comunidad_Autonoma = '07' "
        "WHERE Cif_Nif = '33333333P'");
    auto f = Abrir();
    Elegir(*f->grdTerceros, "33333333P");
    f->AccionModificar();
    // Sets the text of the combo as typing would, without choosing an entry. The save has to look
    // the text up in the list and may not fall back on the community selected before, which would
    // store 07 without a word.
    f->cboComunidadAutonoma->setEditText(QStringLiteral("ANDALUCIA"));
    f->cmdAñadir_Click();
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{ventanas::MensajeLista("Comunidad Autónoma entrega Solicitud")}));
    EXPECT_FALSE(f->fraDatosTerceros->isHidden());
    EXPECT_EQ(f->cboComunidadAutonoma->currentText().toStdString(), "ANDALUCIA");
    EXPECT_EQ(Fila("33333333P", "Numero_Comunidad_Autonoma"), "07");

    // The entry's text is read from the combo by its code, so the test does not depend on how the
    // list words it. In lower case it must still be recognised and stored as 01.
    const QString listada =
        f->cboComunidadAutonoma->itemText(IndiceComboCodigo(f->cboComunidadAutonoma, "01"));
    ASSERT_FALSE(listada.isEmpty());
    f->cboComunidadAutonoma->setEditText(listada.toLower());
    f->cmdAñadir_Click();
    EXPECT_EQ(Mensajes(), std::vector<std::string>{});
    EXPECT_TRUE(f->fraDatosTerceros->isHidden());
    EXPECT_EQ(Fila("33333333P", "Numero_Comunidad_Autonoma"), "01");
}

TEST_F(Terceros, UnaModificacionRechazadaPorOtroUsuarioReleeLaFilaYElSiguienteIntentoGuarda) {
    Tercero({.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA"});
    auto f = Abrir();
    Elegir(*f->grdTerceros, "33333333P");
    f->AccionModificar();
    // Meanwhile another workstation gives the party a role and stamps it.
    Sql("UPDATE Terceros SET Es_Transportista = -1, Fecha_Modificacion = '2023-10-15 09:00:00' "
        "WHERE Cif_Nif = '33333333P'");
    T(f->txtDireccion, "CALLE NUEVA 9");

    std::string procedimiento;
    // Has to be set up before the click that fails. It also collects the procedure name given with
    // the error, which is a fixed text and differs from the name of the handler called here.
    EsperarError(&procedimiento);
    f->cmdAñadir_Click();
    EXPECT_EQ(procedimiento, "Modificar Tercero - cmdAceptar_Click");
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{TextoFilaCambiadaTercero}));
    EXPECT_FALSE(f->fraDatosTerceros->isHidden());
    // The refusal may re-read the row but must not refill the boxes: the address typed stays on
    // screen while the table still has the old one.
    EXPECT_EQ(T(f->txtDireccion), "CALLE NUEVA 9");
    EXPECT_EQ(Fila("33333333P", "Direccion"), "CALLE VIEJA 1");

    // The same click succeeds now because the refused attempt took in the row as the other user
    // left it. It writes the address from the box and leaves Es_Transportista at -1, so the other
    // user's change is not undone.
    f->cmdAñadir_Click();
    EXPECT_TRUE(Mensajes().empty());
    // The typed values go over the new row; the other user's role stays.
    EXPECT_EQ(Fila("33333333P", "Direccion & '|' & Es_Transportista"), "CALLE NUEVA 9|-1");
    EXPECT_TRUE(f->fraDatosTerceros->isHidden());
}

// ---- role buttons

struct CasoRol {
    std::string nombreCaso;
    DatosTercero tercero;
    std::string boton;
    std::optional<int> respuesta;  // the answer to the question the button asks
    std::string mensaje;           // the box shown ("" none)
    // One digit per role, 1 for held and 0 for not. "1100" is a party that is both grower and
    // staff.
    std::string roles;             // grower, staff, controller, transport after it
};

TEST_F(Terceros, LosBotonesDeRolAplicanSusReglasDeCompatibilidad) {
    const std::string empresa = Cif("B", "1234567");
    // The rules are not symmetrical: staff cannot become a grower, yet a grower can become staff.
    // The order of the checks shows too: a company without roles is told it must be a natural
    // person, while one that is already a grower is told of the incompatibility first. Pressing
    // the button of a role already held asks whether to remove it.
    const CasoRol casos[] = {
        {"personal a cultivador",
         {.cifNif = "11111111H", .primer = "A", .segundo = "B", .nombre = "C", .personal = true},
         "EsCultivador",
         std::nullopt,
         "Es incompatible ser Controlador o Personal Desmotadora y Cultivador a la vez.",
         "0100"},
        {"cultivador a personal",
         {.cifNif = "11111111H", .primer = "A", .segundo = "B", .nombre = "C", .cultivador = true},
         "EsPersonal",
         std::nullopt,
         "",
         "1100"},
        {"empresa a controlador",
         {.cifNif = empresa, .primer = "ACME"},
         "EsControlador",
         std::nullopt,
         "El tercero debe ser una persona física",
         "0000"},
        {"empresa a personal",
         {.cifNif = empresa, .primer = "ACME"},
         "EsPersonal",
         std::nullopt,
         "El tercero debe ser una persona física",
         "0000"},
        {"empresa a transportista",
         {.cifNif = empresa, .primer = "ACME"},
         "EsTransportista",
         std::nullopt,
         "El tercero debe ser una persona física",
         "0000"},
        {"empresa cultivadora a controlador",
         {.cifNif = empresa, .primer = "ACME", .cultivador = true},
         "EsControlador",
         std::nullopt,
         "Es incompatible ser Cultivador o Personal Desmotadora y Controlador a la vez",
         "1000"},
        {"controlador a transportista",
         {.cifNif = "11111111H", .primer = "A", .segundo = "B", .nombre = "C", .controlador = true},
         "EsTransportista",
         std::nullopt,
         "Es incompatible ser Controlador o Personal Desmotadora y Transportista a la vez.",
         "0010"},
        {"persona a controlador",
         {.cifNif = "11111111H", .primer = "A", .segundo = "B", .nombre = "C"},
         "EsControlador",
         std::nullopt,
         "",
         "0010"},
        {"persona a transportista",
         {.cifNif = "11111111H", .primer = "A", .segundo = "B", .nombre = "C"},
         "EsTransportista",
         std::nullopt,
         "",
         "0001"},
        {"quitar transportista",
         {.cifNif = "11111111H", .primer = "A", .segundo = "B", .nombre = "C", .transportista = true},
         "EsTransportista",
         ventanas::vbYes,
         "El Tercero seleccionado ya está identificado como Transportista. ¿ Desea "
         "eliminar esta información ?",
         "0000"},
        {"quitar personal",
         {.cifNif = "11111111H", .primer = "A", .segundo = "B", .nombre = "C", .personal = true},
         "EsPersonal",
         ventanas::vbYes,
         "El Tercero seleccionado ya está identificado como Personal Desmotadora. ¿ Desea "
         "eliminar esta información ?",
         "0000"},
        {"no quitar controlador",
         {.cifNif = "11111111H", .primer = "A", .segundo = "B", .nombre = "C", .controlador = true},
         "EsControlador",
         ventanas::vbNo,
         "El Tercero seleccionado ya está identificado como Controlador. ¿ Desea "
         "eliminar esta información ?",
         "0010"},
    };
    for (const CasoRol& c : casos) {
        SCOPED_TRACE(c.nombreCaso);
        Tercero(c.tercero);
        auto f = Abrir();
        Elegir(*f->grdTerceros, c.tercero.cifNif);
        // Queued only for the cases that ask a question, and before the button is triggered, since
        // the box needs its answer while the action runs.
        if (c.respuesta) ui->ResponderMsgBox(*c.respuesta);
        Mensajes();
        BotonBarraDe(f->tlbTerceros, c.boton)->trigger();
        const auto vistos = Mensajes();
        EXPECT_EQ(vistos,
                  c.mensaje.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.mensaje});
        // IIf turns the stored -1 and 0 into single digits, so the text lines up with the four
        // grid cells compared below.
        EXPECT_EQ(Fila(c.tercero.cifNif,
                       "IIf(Es_Cultivador,'1','0') & IIf(Es_Personal_Desmotadora,'1','0') & "
                       "IIf(Es_Controlador,'1','0') & IIf(Es_Transportista,'1','0')"),
                  c.roles);
        // The list shows the stored flags at once.
        const int fila = FilaDe(*f->grdTerceros, c.tercero.cifNif);
        // Columns 3 to 6 hold the four flags in the same order as the statement above. Moving a
        // grid column would break this check even if the data were right.
        EXPECT_EQ(f->grdTerceros->TextoCelda(fila, 3) + f->grdTerceros->TextoCelda(fila, 4) +
                      f->grdTerceros->TextoCelda(fila, 5) + f->grdTerceros->TextoCelda(fila, 6),
                  c.roles);
        // Nearly all cases use the same two numbers, so the table is emptied before the next party
        // is stored.
        Sql("DELETE FROM Terceros");
    }
}

// Answering "No" keeps the role but does not skip the save: the row is written again and carries a
// modification time. Valor gives a null as the text "<Null>", so anything else means that a time
// was stored.
TEST_F(Terceros, ResponderNoAlQuitarElControladorReescribeLaFila) {
    Tercero({.cifNif = "11111111H", .primer = "A", .segundo = "B", .nombre = "C", .controlador = true});
    auto f = Abrir();
    Elegir(*f->grdTerceros, "11111111H");
    ui->ResponderMsgBox(ventanas::vbNo);
    f->AccionEsControlador();
    EXPECT_NE(Fila("11111111H", "Fecha_Modificacion"), "<Null>");
}

TEST_F(Terceros, ElBotonDeCultivadorMarcaEnSeguidaYElMarcoDeSolicitudGuardaSusDatos) {
    Sql("INSERT INTO Solicitudes_Terceros (Id, Apellido1, Apellido2, Nombre, Cif_Nif, "
        "Numero_Solicitud_Pago_Unico) VALUES (1, 'BLANCO', 'ROS', 'ANA', '33333333P', '01410000123')");
    Tercero({.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA"});
    Tercero({.cifNif = "11111111H", .primer = "CANO", .segundo = "RUIZ", .nombre = "LUIS"});
    Tercero({.cifNif = "22222222J", .primer = "MORA", .segundo = "PAZ", .nombre = "EVA"});
    auto f = Abrir();

    // Cancelling the frame leaves a grower without application number.
    Elegir(*f->grdTerceros, "11111111H");
    // The role is stored by the button itself, before the application frame is filled in. That is
    // why cancelling the frame closes it without taking the role back.
    f->AccionEsCultivador();
    EXPECT_EQ(Fila("11111111H", "Es_Cultivador & ''"), "-1");
    EXPECT_FALSE(f->fraEsCultivador->isHidden());
    f->cmdCancelarSolicitud_Click();
    EXPECT_TRUE(f->fraEsCultivador->isHidden());
    EXPECT_EQ(Fila("11111111H", "Es_Cultivador & ''"), "-1");

    // Community "01": province and number come from the applicants and are locked.
    Elegir(*f->grdTerceros, "33333333P");
    f->AccionEsCultivador();
    // Despite its name this combo chooses the community: its code goes to txtComunidad. For 01 the
    // province and number come from the applicant's record, 01410000123, and are split as 01, 41
    // and 0000123.
    ventanas::ListIndex(f->cboProvinciaSolicitud, IndiceComboCodigo(f->cboProvinciaSolicitud, "01"));
    EXPECT_EQ(T(f->txtComunidad) + "|" + T(f->txtProvincia) + "|" + T(f->txtNumeroSolicitudPagoUnico),
              "01|41|0000123");
    EXPECT_FALSE(f->txtProvincia->isEnabled());
    T(f->txtCodigoInterno, "INT-5");
    f->cmdAceptarSolicitud_Click();
    EXPECT_TRUE(f->fraEsCultivador->isHidden());
    EXPECT_EQ(Fila("33333333P",
                   "Numero_Solicitud_Pago_Unico & '|' & Numero_Comunidad_Autonoma & '|' & Codigo_Interno"),
              "01410000123|01|INT-5");

    // Removing the role empties the number and keeps the community.
    Elegir(*f->grdTerceros, "33333333P");
    // The party is now a grower, so the same button asks about removing the role, and the answer
    // must be waiting before the action is called. The internal code is not emptied either, as the
    // end of the test relies on.
    ui->ResponderMsgBox(ventanas::vbYes);
    f->AccionEsCultivador();
    EXPECT_EQ(Fila("33333333P",
                   "Es_Cultivador & '|' & Numero_Solicitud_Pago_Unico & '|' & Numero_Comunidad_Autonoma"),
              "0||01");

    // Another community is typed; a number that is not numeric is refused. The internal code box
    // shows this party's own code, not the one typed for the party before.
    Elegir(*f->grdTerceros, "22222222J");
    f->AccionEsCultivador();
    EXPECT_EQ(T(f->txtCodigoInterno), "");
    ventanas::ListIndex(f->cboProvinciaSolicitud, IndiceComboCodigo(f->cboProvinciaSolicitud, "07"));
    // With any community but 01 picked in this test, the province and number are the clerk's to
    // type. 07 is chosen after 01 had locked the box, so it must be unlocked again.
    EXPECT_TRUE(f->txtProvincia->isEnabled());
    T(f->txtProvincia, "12");
    T(f->txtNumeroSolicitudPagoUnico, "12A");
    Mensajes();
    f->cmdAceptarSolicitud_Click();
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{"El campo «Nº Solicitud Pago Único» debe tener solo dígitos."}));
    EXPECT_FALSE(f->fraEsCultivador->isHidden());
    // Each part of the number is named: a sign or a decimal mark is no digit.
    T(f->txtProvincia, "-2");
    T(f->txtNumeroSolicitudPagoUnico, "0000456");
    f->cmdAceptarSolicitud_Click();
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{
                              "El campo «Nº Solicitud Pago Único (provincia)» debe tener solo dígitos."}));
    T(f->txtProvincia, "12");
    T(f->txtNumeroSolicitudPagoUnico, "0000456");
    // With both parts valid the three are joined: 07, 12 and 0000456 give 07120000456. The
    // community is also stored in a column of its own.
    f->cmdAceptarSolicitud_Click();
    EXPECT_EQ(
        Fila("22222222J",
             "Numero_Solicitud_Pago_Unico & '|' & Numero_Comunidad_Autonoma & '|' & Codigo_Interno & ''"),
        "07120000456|07|");

    // A grower again: the code it kept is shown, so accepting keeps it.
    Elegir(*f->grdTerceros, "33333333P");
    f->AccionEsCultivador();
    EXPECT_EQ(T(f->txtCodigoInterno), "INT-5");
    // Removing the role emptied the application number, so the community is picked again to fill
    // it in from the applicant. The internal code is not typed: it has to come from the row.
    ventanas::ListIndex(f->cboProvinciaSolicitud, IndiceComboCodigo(f->cboProvinciaSolicitud, "01"));
    f->cmdAceptarSolicitud_Click();
    EXPECT_EQ(Fila("33333333P", "Codigo_Interno"), "INT-5");
}

TEST_F(Terceros, ElMarcoDeSolicitudGuardaEnSuTerceroAunqueOtraAccionLeyeraOtro) {
    Tercero({.cifNif = "33333333P", .primer = "BLANCO", .segundo = "ROS", .nombre = "ANA"});
    Tercero({.cifNif = "11111111H", .primer = "CANO", .segundo = "RUIZ", .nombre = "LUIS"});
    auto f = Abrir();
    Elegir(*f->grdTerceros, "33333333P");
    f->AccionEsCultivador();
    // While the frame is open the user views another party (the shared record object reads it).
    Elegir(*f->grdTerceros, "11111111H");
    // Viewing makes 11111111H both the current row and the party last read. The open application
    // frame must still remember 33333333P by itself; saving by the current row or by the shared
    // object would give the number to the wrong party.
    f->AccionVer();
    f->cmdCerrar_Click();
    ventanas::ListIndex(f->cboProvinciaSolicitud, IndiceComboCodigo(f->cboProvinciaSolicitud, "07"));
    T(f->txtProvincia, "12");
    T(f->txtNumeroSolicitudPagoUnico, "0000456");
    f->cmdAceptarSolicitud_Click();
    EXPECT_EQ(Fila("33333333P", "Numero_Solicitud_Pago_Unico"), "07120000456");
    // Checks the other side as well: the party viewed in between has gained neither the role nor
    // the number.
    EXPECT_EQ(Fila("11111111H", "Es_Cultivador & '|' & Numero_Solicitud_Pago_Unico"), "0|");
}

}  // namespace
