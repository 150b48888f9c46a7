// What each class of parties, contracts, users and configuration adds to the machinery: its rules,
// its departures in keys and types, its own members, and the password hash of the users.
#include <optional>

#include "AyudaDatos.h"
#include "datos/AdendasContratos.h"
#include "datos/Autorizados.h"
#include "datos/ConfiguracionAlmacenes.h"
#include "datos/ContratosTerceros.h"
#include "datos/PersonalDesmotadora.h"
#include "datos/SolTerceros.h"
#include "datos/Terceros.h"
#include "datos/Usuarios.h"

namespace pruebas_datos {
namespace {

using namespace vexadat;

// Reaches the validation message of either generation and the raw bag.
template <class C>
struct Espia : C {
    using C::sMensajeValidacion;
    // Writes straight into the bag under a column key, past the typed setters. That lets a test
    // store what a setter would not take, such as empty text in the numeric Id_Tercero, or spell
    // the key in another case. The base depends on the template parameter, so the inherited method
    // is found only through this->.
    void Poner(std::string_view clave, vb::Variant v) { this->AsignarValorCampo(clave, std::move(v)); }
    vb::Variant Valor(std::string_view clave) const { return this->ObtenerValorCampo(clave); }
};

// Users are never deleted; applicants are never added or deleted.
template <class T>
concept ConBorrar = requires(T& t) {
    // The expression is only checked for compiling and is not run. A class that lacks Borrar, or
    // keeps it out of reach of outside callers, gives false instead of a build error.
    t.Borrar(true);
};
template <class T>
concept ConAñadir = requires(T& t) {
    // Same check for adding: the call must be open to outside callers and accept a bool.
    t.Añadir(true);
};
template <class T>
concept ConEjecutarSQL = requires(T& t) {
    // The argument is a literal so that the test covers callers passing plain text; nothing is
    // sent to a database here.
    t.EjecutarSQL("x");
};
// These checks run at compile time, so making a withheld operation public breaks the build rather
// than a test run. The positive halves matter as well: they show that each concept can be met, so
// a misspelt member name in a concept could not let the negative halves pass unnoticed.
static_assert(!ConBorrar<Usuarios> && ConAñadir<Usuarios>);
static_assert(!ConBorrar<SolTerceros> && !ConAñadir<SolTerceros>);
static_assert(ConBorrar<Terceros> && ConEjecutarSQL<ContratosTerceros> && !ConEjecutarSQL<Terceros>);

// ---- Validation rules ----

struct CasoValidacion {
    // Shown by SCOPED_TRACE when the row fails; it takes no part in the check.
    std::string nombre;
    // Yields the result of EsValido and the message left in the object afterwards. The work is put
    // off until the loop calls it, so building the table validates nothing.
    std::function<std::pair<bool, std::string>()> evaluar;
    std::string mensaje;  // "" when the bag passes
};

// Turns a filling step into a deferred check on a class's rules. Each call builds a fresh object
// with an empty bag and no connection, so the rows of the table cannot affect one another and the
// rules run without a database.
template <class C>
std::function<std::pair<bool, std::string>()> Bolsa(std::function<void(Espia<C>&)> llenar) {
    // The filler is captured by copy, because the returned function is called long after the
    // argument has gone.
    return [llenar] {
        Espia<C> o;
        // A marker that no rule produces. It tells a check that leaves the message alone from one
        // that clears it, which an empty starting text could not do.
        o.sMensajeValidacion = "previo";
        llenar(o);
        // The message is read after this call, since this is what sets it when a rule fails.
        const bool r = o.EsValido();
        return std::pair{r, o.sMensajeValidacion};
    };
}

using Opt = std::optional<std::string>;
// Stands for a field that is not set, which the rules treat differently from one set to empty
// text. A person with all three names absent passes, while the same person with a first name of ""
// gets "Falta dato requerido: Nombre."
const Opt no;

// Builds the check for a party, calling a setter just for the arguments that hold a value. The
// foreign mark therefore has three states: true, false and not set. The arguments follow the order
// code, foreign, first surname or company name, second surname, first name, and four of the five
// share a type, so a swap in a row would still compile.
std::function<std::pair<bool, std::string>()> Tercero(Opt cif, std::optional<bool> extranjero, Opt apellido1,
                                                      Opt apellido2, Opt nombre) {
    // Everything is copied into the lambda; capturing by reference would leave it pointing at
    // parameters that are gone by the time the table is walked.
    return Bolsa<Terceros>([=](Espia<Terceros>& o) {
        if (cif) o.CifNif(*cif);
        // Leaving the mark out is not the same as false. With code 00000023T and an empty first
        // surname, an unset mark gives the "Razón Social" message of the foreign rule, while false
        // gives the "Primer Apellido" one.
        if (extranjero) o.Extranjero(*extranjero);
        if (apellido1) o.PrimerApellidoRazonSocial(*apellido1);
        if (apellido2) o.SegundoApellido(*apellido2);
        if (nombre) o.Nombre(*nombre);
    });
}

// Same scheme for users: an absent code skips the code's rules, so the check goes on to the name,
// whereas an empty code is refused at once.
std::function<std::pair<bool, std::string>()> Usuario(Opt codigo, Opt nombre, Opt contraseña) {
    return Bolsa<Usuarios>([=](Espia<Usuarios>& o) {
        if (codigo) o.Codigo(*codigo);
        if (nombre) o.Nombre(*nombre);
        if (contraseña) o.Contraseña(*contraseña);
    });
}

// The applicant's code is a plain string and so is set in each row, and there is no foreign mark.
// The code decides between the company and the person rules, but its control is not tested:
// A12345678 passes here, although the control digit for 1234567 is 4.
std::function<std::pair<bool, std::string>()> Solicitante(std::string cif, Opt apellido1, Opt apellido2,
                                                          Opt nombre) {
    return Bolsa<SolTerceros>([=](Espia<SolTerceros>& o) {
        o.CifNif(cif);
        if (apellido1) o.PrimerApellidoRazonSocial(*apellido1);
        if (apellido2) o.SegundoApellido(*apellido2);
        if (nombre) o.Nombre(*nombre);
    });
}

// Runs each row's bag through EsValido and compares both the result and the message. Where a bag
// breaks several rules at once, the expected message fixes which rule is asked first, so
// reordering the checks in a class shows up here even if the same bags are refused.
TEST(Validacion, ReglasDeCadaClaseEnOrden) {
    // Shared by several rows. An empty code gives this "missing" message, while a malformed one,
    // or one not set on a party marked as not foreign, gives the "wrong type" message below.
    const std::string cifNif = "Falta dato requerido: C.I.F./N.I.F.";
    const std::string tipoCif = "Error en tipo dato requerido: C.I.F./N.I.F.";
    const std::string razon = "Falta dato requerido: Razón Social.";
    // Rows with two faults pin the order of the rules. A company with both a second surname and a
    // first name is told about the surname, and a user with all three fields empty is told about
    // the code. For the persons, T is the right letter for 23, because 23 mod 23 is 0 and T stands
    // first in the NIF letter table; R belongs to remainder 1, so 00000023R is refused.
    const CasoValidacion casos[] = {
        // Terceros
        {"tercero sin CIF/NIF", Tercero("", false, "GARCIA", "LOPEZ", "JUAN"), cifNif},
        {"extranjero sin CIF/NIF", Tercero("", true, "SMITH", no, no), cifNif},
        {"persona completa", Tercero("00000023T", false, "GARCIA", "LOPEZ", "JUAN"), ""},
        {"persona sin segundo apellido", Tercero("00000023T", false, "GARCIA", "", "JUAN"),
         "Falta dato requerido: Segundo Apellido."},
        {"persona sin primer apellido", Tercero("00000023T", false, "", "LOPEZ", "JUAN"),
         "Falta dato requerido: Primer Apellido."},
        {"persona sin nombre", Tercero("00000023T", false, "GARCIA", "LOPEZ", ""),
         "Falta dato requerido: Nombre."},
        {"empresa completa", Tercero("A12345674", false, "ALGODONES SA", "", ""), ""},
        {"empresa con nombre", Tercero("A12345674", false, "ALGODONES SA", "", "JUAN"),
         "No debe introducir Nombre asociado a C.I.F."},
        {"empresa con segundo apellido y nombre",
         Tercero("A12345674", false, "ALGODONES SA", "LOPEZ", "JUAN"),
         "No debe introducir Segundo Apellido asociado a C.I.F."},
        {"empresa sin razon social", Tercero("A12345674", false, "", "", ""), razon},
        {"CIF/NIF con blanco", Tercero("0000 023T", false, "GARCIA", "LOPEZ", "JUAN"), tipoCif},
        {"NIF con letra mala", Tercero("00000023R", false, "GARCIA", "LOPEZ", "JUAN"), tipoCif},
        {"extranjero con blanco", Tercero("0000 023T", true, "SMITH", no, no), ""},
        {"extranjero con cualquier cosa", Tercero("ZZ-123", true, "FOREIGN LTD", "X", "Y"), ""},
        {"extranjero sin primer campo", Tercero("ZZ-123", true, "", no, no), razon},
        {"persona sin nombres puestos", Tercero("00000023T", false, no, no, no), ""},
        {"empresa sin nombres puestos", Tercero("A12345674", false, no, no, no), ""},
        {"sin marca de extranjero: regla de extranjero", Tercero("00000023T", std::nullopt, "", "L", "J"),
         razon},
        {"sin CIF/NIF y no extranjero", Tercero(no, false, "GARCIA", "LOPEZ", "JUAN"), tipoCif},
        // Usuarios
        {"codigo de 5", Usuario("ABCDE", "ANA", "X"),
         "Error en longitud (6) dato requerido: Código de usuario."},
        {"codigo de 7", Usuario("ABCDEFG", "ANA", "X"),
         "Error en longitud (6) dato requerido: Código de usuario."},
        {"codigo vacio", Usuario("", "ANA", "X"), "Falta dato requerido: Código de usuario."},
        {"todo vacio", Usuario("", "", ""), "Falta dato requerido: Código de usuario."},
        {"nombre y contraseña vacios", Usuario("ABC123", "", ""), "Falta dato requerido: Nombre de usuario."},
        {"contraseña vacia", Usuario("ABC123", "ANA", ""), "Falta dato requerido: Contraseña."},
        {"codigo con eñe", Usuario("PEÑA01", "ANA", "X"), ""},
        // One word, as typed at log-on: a blank of any kind inside or around is refused.
        {"codigo con espacio dentro", Usuario("U ABCD", "ANA", "X"),
         "El Código de usuario no puede llevar espacios ni tabuladores."},
        {"codigo con tabulador dentro", Usuario("U\tABCD", "ANA", "X"),
         "El Código de usuario no puede llevar espacios ni tabuladores."},
        {"codigo con espacio duro",
         Usuario("AB\xC2\xA0"
                 "CDE",
                 "ANA", "X"),
         "El Código de usuario no puede llevar espacios ni tabuladores."},
        {"codigo con espacio al final", Usuario("ABCDE ", "ANA", "X"),
         "El Código de usuario no puede llevar espacios ni tabuladores."},
        {"codigo de 5 con espacio: su longitud antes", Usuario("U ABC", "ANA", "X"),
         "Error en longitud (6) dato requerido: Código de usuario."},
        {"codigo nunca puesto", Usuario(no, "ANA", "X"), ""},
        {"codigo nunca puesto y nombre vacio", Usuario(no, "", "X"),
         "Falta dato requerido: Nombre de usuario."},
        // PersonalDesmotadora
        {"personal vacio", Bolsa<PersonalDesmotadora>([](auto&) {}), ""},
        {"personal con cargo vacio", Bolsa<PersonalDesmotadora>([](auto& o) {
             // Zero counts as a given identifier, so the check moves on and stops at the empty
             // position.
             o.IdTercero(0);
             o.Cargo("");
         }),
         "Falta dato requerido: Cargo."},
        {"personal con tercero en texto vacio",
         Bolsa<PersonalDesmotadora>([](auto& o) { o.Poner("Id_Tercero", vb::Variant("")); }),
         "Falta dato requerido: Identificador Tercero."},
        {"personal sin virtud", Bolsa<PersonalDesmotadora>([](auto& o) {
             // The party's identifier is not set here and raises no complaint; only a field that
             // was set to empty text does.
             o.Cargo("GERENTE");
             o.EnVirtudDe("");
         }),
         "Falta dato requerido: En Virtud De."},
        // Autorizados
        {"autorizado vacio", Bolsa<Autorizados>([](auto&) {}),
         "Falta dato requerido: Identificador de tercero autorizador."},
        {"solo autorizador", Bolsa<Autorizados>([](auto& o) { o.IdTerceroAutorizador(1); }),
         "Falta dato requerido: Identificador de tercero autorizado."},
        {"ambos a cero sin cargo", Bolsa<Autorizados>([](auto& o) {
             // Unlike the two rows above, both identifiers are present, and zero is accepted as a
             // value. The position is left out and is not required.
             o.IdTerceroAutorizador(0);
             o.IdTerceroAutorizado(0);
         }),
         ""},
        // ContratosTerceros
        {"contrato y cif vacios", Bolsa<ContratosTerceros>([](auto& o) {
             // Both fields are empty, so the message shows that the contract number is asked
             // before the code.
             o.Contrato("");
             o.CifNif("");
         }),
         "Falta dato requerido: Número Contrato."},
        {"cif vacio", Bolsa<ContratosTerceros>([](auto& o) {
             // With the number filled in, the check reaches the second rule.
             o.Contrato("01000001");
             o.CifNif("");
         }),
         "Falta dato requerido: CifNif."},
        {"contrato nunca puesto", Bolsa<ContratosTerceros>([](auto&) {}), ""},
        // AdendasContratos
        {"adenda vacia", Bolsa<AdendasContratos>([](auto&) {}), ""},
        // ConfiguracionAlmacenes
        {"almacen vacio", Bolsa<ConfiguracionAlmacenes>([](auto& o) {
             // Both empty: the code is the one reported.
             o.CodigoAlmacen("");
             o.DenominacionAlmacen("");
         }),
         "Falta dato requerido: Código Almacén."},
        {"almacen sin nombre", Bolsa<ConfiguracionAlmacenes>([](auto& o) {
             // The empty name is refused, while the row below, which does not set a name, passes.
             o.CodigoAlmacen("01");
             o.DenominacionAlmacen("");
         }),
         "Falta dato requerido: Denominación Almacén."},
        {"almacen solo con codigo", Bolsa<ConfiguracionAlmacenes>([](auto& o) { o.CodigoAlmacen("01"); }),
         ""},
        // SolTerceros: the party's name rules on its own columns
        {"solicitante empresa", Solicitante("A12345678", "ALGODONES SA", "", no), ""},
        {"solicitante empresa sin razon", Solicitante("A12345678", "", no, no), razon},
        {"solicitante empresa con nombre", Solicitante("A12345678", "SA", "", "JUAN"),
         "No debe introducir Nombre asociado a C.I.F."},
        {"solicitante persona sin segundo", Solicitante("00000023T", "GARCIA", "", "JUAN"),
         "Falta dato requerido: Segundo Apellido."},
        {"solicitante persona", Solicitante("00000023T", "GARCIA", "LOPEZ", "JUAN"), ""},
    };
    for (const auto& c : casos) {
        // Names the row in a failure message; without it a failing comparison would not say which
        // of the rows it came from.
        SCOPED_TRACE(c.nombre);
        // The object is built, filled and validated at this point.
        const auto [valido, mensaje] = c.evaluar();
        // The expected result is derived from the expected message: empty means valid, so a row
        // cannot state the two inconsistently.
        EXPECT_EQ(valido, c.mensaje.empty());
        // A passing check leaves the previous message in place.
        EXPECT_EQ(mensaje, c.mensaje.empty() ? "previo" : c.mensaje);
    }
}

// ---- Departures and own members, on the database ----

class Clases : public ConBaseDatos {
protected:
    // Gives a ready object of the class under test, tied to the fixture's connection and to a user
    // number. Objects made this way share that connection, so a row written through one can be
    // read back through another. The user number ends up in the row's Usuario column, as the users
    // test checks with 2.
    template <class C>
    Espia<C> Nueva(std::uint8_t usuario = 4) {
        Espia<C> o;
        o.Conexion(Cn());
        o.UsuarioClase(usuario);
        return o;
    }
};

TEST_F(Clases, GeneracionBDevuelveElMensajeEnElError) {
    auto u = Nueva<Usuarios>();
    u.Codigo("ABCDE");
    u.Nombre("ANA");
    u.Contraseña("X");
    // The code has five characters instead of six. Adding runs the validation itself, and its
    // message must arrive as the error's description, with the method's name as the source.
    EXPECT_TRUE(Lanza([&] { u.Añadir(true); }, ErrorValidacion, "Añadir",
                      "Error en longitud (6) dato requerido: Código de usuario."));
    // The refusal must come before anything is written.
    EXPECT_EQ(Filas("Usuarios"), 0);
    auto t = Nueva<Terceros>();
    t.CifNif("00000023R");
    t.Extranjero(false);
    EXPECT_TRUE(Lanza([&] { t.Añadir(true); }, ErrorValidacion, "Añadir",
                      "Error en tipo dato requerido: C.I.F./N.I.F."));
    // A refused add must not leave a transaction open, or later work on the same connection would
    // fall inside it.
    EXPECT_EQ(Cn().NivelTransaccion(), 0);
}

// No class waits on the insert path (not even those that once paused before the Id), and the source
// of LeerLista's errors by generation.
TEST_F(Clases, VariantesPorClase) {
    // One row per class: how to add a valid object, how far the clock may move meanwhile, a list
    // read that must fail, and the source text that failure must carry.
    struct Caso {
        const char* clase;
        std::function<void()> añadir;
        // Expected movement of the test clock during the add.
        int milisegundos;
        std::function<void()> listaMal;
        const char* fuente;
    };
    // The objects are declared before the table because its lambdas hold references to them, and
    // they keep their bags and connection between the add and the failing read.
    auto personal = Nueva<PersonalDesmotadora>();
    auto tercero = Nueva<Terceros>();
    auto autorizado = Nueva<Autorizados>();
    auto usuario = Nueva<Usuarios>();
    auto contrato = Nueva<ContratosTerceros>();
    auto adenda = Nueva<AdendasContratos>();
    auto almacen = Nueva<ConfiguracionAlmacenes>();
    auto solicitante = Nueva<SolTerceros>();
    // Malformed SQL, so the error comes from running the statement and not from a validation rule.
    const char* mal = "SELECT FROM";
    const Caso casos[] = {
        {"PersonalDesmotadora", [&] { personal.Añadir(true); }, 0, [&] { personal.LeerLista(mal); },
         "Leer Lista."},
        {"Terceros",
         [&] {
             // "ZZ" is no valid national code; it passes because the next line marks the party as
             // foreign.
             tercero.CifNif("ZZ");
             tercero.Extranjero(true);
             tercero.PrimerApellidoRazonSocial("FOREIGN");
             tercero.Añadir(true);
         },
         0, [&] { tercero.LeerLista(mal); }, "LeerLista"},
        {"Autorizados",
         [&] {
             // This class refuses an empty bag, so both identifiers must be set for the add to
             // succeed. The classes added below with nothing set accept one.
             autorizado.IdTerceroAutorizador(1);
             autorizado.IdTerceroAutorizado(2);
             autorizado.Añadir(true);
         },
         0, [&] { autorizado.LeerLista(mal); }, "LeerLista"},
        {"Usuarios", [&] { usuario.Añadir(true); }, 0, [&] { usuario.LeerLista(mal); }, "LeerLista"},
        {"ContratosTerceros", [&] { contrato.Añadir(true); }, 0, [&] { contrato.LeerLista(mal); },
         "Leer Lista."},
        {"AdendasContratos", [&] { adenda.Añadir(true); }, 0, [&] { adenda.LeerLista(mal); }, "Leer Lista."},
        {"ConfiguracionAlmacenes", [&] { almacen.Añadir(true); }, 0, [&] { almacen.LeerLista(mal); },
         "Leer Lista."},
        {"SolTerceros", nullptr, 0, [&] { solicitante.LeerLista(mal); }, "Leer Lista."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clase);
        // An empty function tests as false. SolTerceros has no Añadir to call, so its row checks
        // the list error alone.
        if (c.añadir) {
            const vb::Fecha antes = Reloj().Ahora();
            c.añadir();
            // The serial counts days, and a day has 24 x 60 x 60 x 1000 = 86400000 milliseconds. A
            // pause of one second would show as 1000 and fail; the tolerance of half a millisecond
            // just absorbs the rounding of the floating-point subtraction.
            EXPECT_NEAR((Reloj().Ahora().serial - antes.serial) * 86400000.0, c.milisegundos, 0.5);
        }
        const auto e = ErrorDe(c.listaMal);
        // Stops the test when no error came, because the next line reads through the result.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->fuente, c.fuente);
    }
}

// A company code whose control is wrong is refused and nothing is written; a right code is stored
// in its one form, whatever blanks or case it came with.
TEST_F(Clases, TercerosGuardaElCifNifEnSuFormaNacional) {
    // Adds a company with the given code through a new object and returns the Id of its row. A
    // refused code leaves by the error, before the return.
    auto empresa = [&](const std::string& cif) {
        auto t = Nueva<Terceros>();
        t.CifNif(cif);
        t.Extranjero(false);
        t.PrimerApellidoRazonSocial("ALGODONES DEL SUR SL");
        t.Añadir(true);
        return t.Id();
    };
    // For 1234567 the control works out as follows: the even places give 2 + 4 + 6 = 12, the
    // doubled odd places give 2 + 6 + 1 + 5 = 14, and 26 needs 4 to reach the next ten. So 5 is
    // wrong and Z is wrong. D is the letter form of 4, yet a code starting with B takes the digit,
    // so that is refused too.
    for (const char* malo : {"B12345675", "B1234567Z", "B1234567D"}) {
        SCOPED_TRACE(malo);
        EXPECT_TRUE(Lanza([&] { empresa(malo); }, ErrorValidacion, "Añadir",
                          "Error en tipo dato requerido: C.I.F./N.I.F."));
    }
    EXPECT_EQ(Filas("Terceros"), 0);
    EXPECT_EQ(Cn().NivelTransaccion(), 0);
    // The inner call adds the company first, and its Id then selects the row. The blanks are gone
    // and the letter is in capitals.
    EXPECT_EQ(Columna("Terceros", "Cif_Nif", empresa(" b12345674 ")), vb::Variant("B12345674"));

    auto persona = Nueva<Terceros>();
    // Seven digits, a small letter and a trailing blank: the number is padded to eight digits and
    // the letter raised. 1234567 mod 23 is 19, which is L in the NIF table, so the code is valid
    // once put in form.
    persona.CifNif("1234567l ");
    persona.Extranjero(false);
    persona.PrimerApellidoRazonSocial("GARCIA");
    persona.SegundoApellido("LOPEZ");
    persona.Nombre("JUAN");
    persona.Añadir(true);
    // The object itself must hold the stored form after the add, so that it agrees with its row
    // without being read again.
    EXPECT_EQ(persona.CifNif(), "01234567L");
    EXPECT_EQ(Filas("Terceros", "Cif_Nif = '01234567L'"), 1);

    // A foreign party's code keeps its own form but for the blanks around it.
    auto extranjero = Nueva<Terceros>();
    // The small letters must survive, since the national form does not apply to a foreign code.
    extranjero.CifNif(" fr-123 ");
    extranjero.Extranjero(true);
    extranjero.PrimerApellidoRazonSocial("COTON SARL");
    extranjero.Añadir(true);
    EXPECT_EQ(Columna("Terceros", "Cif_Nif", extranjero.Id()), vb::Variant("fr-123"));
}

// A company or a foreign party given no second surname nor first name stores them as empty text, as
// the party window does, by whichever path it is added or changed.
TEST_F(Clases, TercerosSinNombresLosGuardanComoTextoVacio) {
    struct Caso {
        std::string cif;
        bool extranjero;
    };
    // One company and one foreign party, the two kinds that go without a second surname and a
    // first name.
    for (const Caso& c : std::vector<Caso>{{"B12345674", false}, {"FR-123", true}}) {
        SCOPED_TRACE(c.cif);
        auto t = Nueva<Terceros>();
        t.CifNif(c.cif);
        t.Extranjero(c.extranjero);
        t.PrimerApellidoRazonSocial("ALGODONES SA");
        t.Añadir(true);
        // Compared with an empty text and not with Null: the two are different values in a
        // Variant, and the class must store the first.
        EXPECT_EQ(Columna("Terceros", "Nombre", t.Id()), vb::Variant(std::string()));
        EXPECT_EQ(Columna("Terceros", "Segundo_Apellido", t.Id()), vb::Variant(std::string()));
        // Puts Nulls in the row behind the class's back, to reproduce a row that did not go
        // through this add.
        Cn().Execute("UPDATE Terceros SET Nombre = NULL, Segundo_Apellido = NULL WHERE Id = ?",
                     {vb::Variant(t.Id())});
        // Reading again brings the Nulls into the bag; otherwise the update would start from the
        // empty texts left by the add.
        ASSERT_TRUE(t.LeerPorId(t.Id()));
        t.Direccion("CALLE MAYOR 1");
        // Only the address was touched, yet the update must also turn both Nulls into empty text.
        t.Actualizar(true);
        EXPECT_EQ(Columna("Terceros", "Nombre", t.Id()), vb::Variant(std::string()));
        EXPECT_EQ(Columna("Terceros", "Segundo_Apellido", t.Id()), vb::Variant(std::string()));
    }
}

// A person an older build stored with one surname keeps his names through a change that leaves them,
// and the kind of party they go with, alone (his address, his CIF/NIF's text corrected); a change to a
// name or a code of another kind of party asks the names' rules, in their words, and stores nothing.
TEST_F(Clases, TercerosDeOtraVersionConservanSusNombresMientrasNoCambian) {
    struct Caso {
        const char* nombre;
        std::string guardado;  // the CIF/NIF as stored
        // The edit made by the caller. It runs inside the update, on the object being updated.
        std::function<void(Terceros&)> cambio;
        std::string mensaje;  // empty: stored
    };
    // The stored code with a trailing control character is not in national form. Correcting it to
    // 00000023T leaves the party a person, so his missing surname is tolerated; changing it to
    // A12345674 makes him a company, and the names are then judged by the company rules. Setting
    // the second surname is accepted because it completes the three names.
    const Caso casos[] = {
        {"su dirección", "00000023T", [](Terceros& t) { t.Direccion("CALLE MAYOR 1"); }, ""},
        {"el texto de su C.I.F. / N.I.F.", "00000023T\x1A", [](Terceros& t) { t.CifNif("00000023T"); }, ""},
        {"su nombre", "00000023T", [](Terceros& t) { t.Nombre("JUANA"); },
         "Falta dato requerido: Segundo Apellido."},
        {"un C.I.F. de empresa", "00000023T\x1A", [](Terceros& t) { t.CifNif("A12345674"); },
         "No debe introducir Nombre asociado a C.I.F."},
        {"su segundo apellido", "00000023T", [](Terceros& t) { t.SegundoApellido("LOPEZ"); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Leaves a single person in the table for each case, so nothing carries over from the one
        // before.
        Cn().Execute("DELETE FROM Terceros");
        auto t = Nueva<Terceros>();
        // The person is added complete, because the add itself would refuse him without a second
        // surname. The incomplete state is written by SQL afterwards.
        t.CifNif("00000023T");
        t.Extranjero(false);
        t.PrimerApellidoRazonSocial("GARCIA");
        t.SegundoApellido("LOPEZ");
        t.Nombre("JUAN");
        t.Añadir(true);
        const double id = t.Id();
        Cn().Execute("UPDATE Terceros SET Segundo_Apellido = '', Cif_Nif = ? WHERE Id = ?",
                     {vb::Variant(c.guardado), vb::Variant(id)});
        // The object still holds LOPEZ from the add. The missing surname reported in the case that
        // changes the first name therefore has to come from the row, which must be read before the
        // change is applied.
        const auto e = ErrorDe([&] { t.ActualizarPorId(id, true, [&] { c.cambio(t); }); });
        if (c.mensaje.empty()) {
            // The description is read only when the expectation fails, that is, when there is an
            // error to describe.
            EXPECT_FALSE(e) << e->descripcion;
            // The remaining checks apply to refused changes.
            continue;
        }
        ASSERT_TRUE(e);
        EXPECT_EQ(e->numero, ErrorValidacion);
        EXPECT_EQ(e->descripcion, c.mensaje);
        // A refusal must leave the row as it was, including the stray character at the end of the
        // code.
        EXPECT_EQ(Columna("Terceros", "Cif_Nif", id), vb::Variant(c.guardado));
        EXPECT_EQ(Columna("Terceros", "Nombre", id), vb::Variant("JUAN"));
    }
}

TEST_F(Clases, TercerosComunidadEnOtraColumnaYFechasComoTexto) {
    auto t = Nueva<Terceros>();
    t.CifNif("00000023T");
    t.Extranjero(false);
    t.PrimerApellidoRazonSocial("GARCIA");
    t.SegundoApellido("LOPEZ");
    t.Nombre("JUAN");
    t.EsCultivador(true);
    t.CodigoComunidadAutonoma("01");
    t.Añadir(true);
    const double id = t.Id();
    // The member and its column carry different names; this fixes the column that is really
    // written.
    EXPECT_EQ(Columna("Terceros", "Numero_Comunidad_Autonoma", id), vb::Variant("01"));

    auto l = Nueva<Terceros>();
    // A second object is used so that the values below come from the row and not from the bag that
    // wrote it.
    ASSERT_TRUE(l.LeerFila("Cif_Nif = " + Literal("00000023T")));
    EXPECT_EQ(l.CodigoComunidadAutonoma(), "01");
    EXPECT_TRUE(l.EsCultivador());
    // Not set before the add, and read back as false instead of failing as Null.
    EXPECT_FALSE(l.EsTransportista());
    EXPECT_EQ(l.FechaAlta(), "15/10/2023 10:00:00");
    // The row has not been changed yet, so its modification date is Null, and this class returns
    // dates as text, which Null cannot become. The expected source is taken from the error itself,
    // so in effect only the number is checked.
    EXPECT_TRUE(Lanza([&] { l.FechaModificacion(); }, vb::errores::UsoNoValidoDeNull,
                      ErrorDe([&] { l.FechaModificacion(); })->fuente));
    // Sixty seconds move the clock from 10:00:00 to 10:01:00, which sets the modification stamp
    // apart from the creation one.
    Reloj().Avanzar(60);
    l.NumeroSolicitudPagoUnico("01410000001");
    l.Actualizar(true);
    // The stamp must be in the object straight after the update; the read that follows proves that
    // it is in the row as well.
    EXPECT_EQ(l.FechaModificacion(), "15/10/2023 10:01:00");
    ASSERT_TRUE(l.LeerFila(IdSql(id)));
    EXPECT_EQ(l.FechaModificacion(), "15/10/2023 10:01:00");
    EXPECT_EQ(l.NumeroSolicitudPagoUnico(), "01410000001");
    l.Borrar(true);
    EXPECT_EQ(Filas("Terceros", IdSql(id)), 0);
}

TEST_F(Clases, AutorizadosFechasVarianteYCargo) {
    auto a = Nueva<Autorizados>();
    // With nothing read or set, the position fails as Null. After a row has been read, a Null
    // position comes back as empty text, as checked further down.
    EXPECT_EQ(ErrorDe([&] { a.CargoAutorizado(); })->numero, vb::errores::UsoNoValidoDeNull);
    a.IdTerceroAutorizador(11);
    a.IdTerceroAutorizado(22);
    a.Añadir(true);
    EXPECT_TRUE(Columna("Autorizados", "Cargo_Autorizado", a.Id()).esNull());
    // A condition of the kind used to look for an existing pair. The closing semicolon must be
    // accepted by LeerFila.
    const std::string duplicado = "Id_Tercero_Autorizador = " + ado::SqlNumero(vb::Variant(11.0)) +
                                  " AND Id_Tercero_Autorizado = " + ado::SqlNumero(vb::Variant(22.0)) + ";";
    auto l = Nueva<Autorizados>();
    ASSERT_TRUE(l.LeerFila(duplicado));
    EXPECT_EQ(l.CargoAutorizado(), "");  // a Null position reads as empty text
    // Dates are Variants in this class, so a missing one can be asked for without an error, unlike
    // the text dates of Terceros.
    EXPECT_TRUE(l.FechaModificacion().esNull());
    EXPECT_TRUE(l.FechaAlta().esFecha());

    // Empties the bag so that the same object can add a second row without carrying over the
    // fields of the one it has read.
    l.LimpiarCampos();
    l.IdTerceroAutorizador(11);
    l.IdTerceroAutorizado(33);
    l.CargoAutorizado("APODERADO");
    EXPECT_EQ(l.CargoAutorizado(), "APODERADO");
    l.Añadir(true);
    ASSERT_TRUE(l.LeerFila(IdSql(l.Id())));
    EXPECT_EQ(l.CargoAutorizado(), "APODERADO");
    EXPECT_FALSE(l.LeerFila("Id_Tercero_Autorizador = 11 AND Id_Tercero_Autorizado = 44;"));
    // The failed read has emptied the bag: the 33 it held before is gone, and the typed read fails
    // as Null.
    EXPECT_EQ(ErrorDe([&] { l.IdTerceroAutorizado(); })->numero, vb::errores::UsoNoValidoDeNull);
}

TEST_F(Clases, UsuariosPinFechasYSello) {
    auto u = Nueva<Usuarios>(2);
    // On an empty table MAX still returns one row, holding Null. LeerLista reports that as no
    // value, so a caller looking for the highest PIN must allow for it.
    EXPECT_FALSE(u.LeerLista("SELECT MAX(PIN) FROM Usuarios").has_value());
    u.Codigo("ANA001");
    u.Nombre("ANA");
    u.Contraseña("CLAVE");
    u.PIN(7);
    u.Activo(true);
    // Given as text and expected back as a date once the row is read.
    u.FechaUltimaActivacion(vb::Variant("15/10/2023"));
    u.Recepcion(true);
    u.Añadir(true);

    auto l = Nueva<Usuarios>(2);
    ASSERT_TRUE(l.LeerFila("Codigo = " + Literal("ANA001")));
    EXPECT_EQ(l.PIN(), 7);
    EXPECT_TRUE(l.Recepcion());
    EXPECT_FALSE(l.Configuracion());  // never set: read back false
    EXPECT_TRUE(l.FechaUltimaActivacion().esFecha());
    EXPECT_TRUE(l.FechaUltimaDesactivacion().esNull());
    EXPECT_TRUE(l.FechaModificacion().esNull());
    // The row is stamped with the number given to UsuarioClase, not with the user's own Id or PIN.
    EXPECT_EQ(vb::CLng(Columna("Usuarios", "Usuario", l.Id())), 2);
    const auto maximo = l.LeerLista("SELECT MAX(PIN) FROM Usuarios");
    ASSERT_TRUE(maximo.has_value());
    EXPECT_EQ(vb::CLng((*maximo)(0, 0)), 7);

    // The key "Pin" is found whatever case the column has.
    Espia<Usuarios> m;
    // Works on the bag alone, so the object needs no connection.
    m.Poner("PIN", vb::Variant(9L));
    EXPECT_EQ(m.PIN(), 9);
    // Missing rights fail as typed reads, as for the administrator built in memory.
    EXPECT_EQ(ErrorDe([&] { m.Recepcion(); })->numero, vb::errores::UsoNoValidoDeNull);
}

// A typed password is hashed while the row is written and its key moves in the bag (a stored hash
// stays put); the columns after it must still take their own values when one object adds several
// users in a row, some typed and some copied.
TEST_F(Clases, UsuariosSeguidosConContraseñaEscribenCadaColumnaEnSuSitio) {
    // One object is used for the four users, so whatever an add leaves behind in it could disturb
    // the next.
    auto u = Nueva<Usuarios>(2);
    std::string hashAnterior;
    for (int i = 0; i < 4; ++i) {
        u.LimpiarCampos();
        u.Codigo("USU00" + std::to_string(i));
        // Even turns give a typed text and odd turns the hash stored by the turn before: CLAVE0,
        // hash of user 0, CLAVE2, hash of user 2. The first turn is even, so the hash is filled
        // before it is used.
        u.Contraseña(i % 2 == 1 ? hashAnterior : "CLAVE" + std::to_string(i));
        // These fields are set after the password, where a key that moves could shift them. Their
        // values differ between turns, so a value written to a neighbouring column or kept from
        // the previous user would be noticed.
        u.Nombre("NOMBRE" + std::to_string(i));
        u.PIN(100 + i);
        u.Activo(i % 2 == 0);
        u.Recepcion(i == 1);
        u.Añadir(true);
        const double id = u.Id();
        SCOPED_TRACE(i);
        EXPECT_EQ(vb::Texto(Columna("Usuarios", "Codigo", id)), "USU00" + std::to_string(i));
        EXPECT_EQ(vb::Texto(Columna("Usuarios", "Nombre", id)), "NOMBRE" + std::to_string(i));
        EXPECT_EQ(vb::CLng(Columna("Usuarios", "Pin", id)), 100 + i);
        EXPECT_EQ(vb::CBool(Columna("Usuarios", "Activo", id)), i % 2 == 0);
        EXPECT_EQ(vb::CBool(Columna("Usuarios", "Recepcion", id)), i == 1);
        hashAnterior = vb::Texto(Columna("Usuarios", "Contraseña", id));
        // Must hold on the odd turns too, where the value went in already hashed.
        EXPECT_TRUE(Usuarios::EsHashContraseña(hashAnterior));
        Reloj().Avanzar(1);
    }
}

TEST_F(Clases, UsuariosGuardanSoloElResumenDeLaContraseña) {
    auto u = Nueva<Usuarios>();
    u.Codigo("PEP001");
    u.Nombre("PEPE");
    u.Contraseña("secreta");
    EXPECT_FALSE(u.VerificarContraseña("secreta"));  // typed, not saved: nothing to verify against
    u.Añadir(true);
    const double id = u.Id();
    const std::string guardada = vb::Texto(Columna("Usuarios", "Contraseña", id));
    EXPECT_TRUE(Usuarios::EsHashContraseña(guardada));
    EXPECT_EQ(guardada.find("secreta"), std::string::npos);
    // The capitals are searched for as well, because passwords are compared without regard to case
    // and the text could have been stored in that form.
    EXPECT_EQ(guardada.find("SECRETA"), std::string::npos);
    EXPECT_EQ(u.Contraseña(), guardada);  // the bag no longer holds the text either

    auto l = Nueva<Usuarios>();
    // A fresh object, so the checks that follow work from the stored hash and not from anything
    // typed.
    ASSERT_TRUE(l.LeerFila(IdSql(id)));
    EXPECT_EQ(l.Contraseña(), guardada);
    const auto lista = l.LeerLista("SELECT Id, Codigo, Contraseña FROM Usuarios ORDER BY Codigo");
    ASSERT_TRUE(lista.has_value());
    // The first index is the column and the second the row, so this is the password of the first
    // user. A list hands out the hash as well, not the text.
    EXPECT_EQ((*lista)(2, 0), vb::Variant(guardada));
    struct Caso {
        const char* tecleada;
        bool valida;
    };
    // Case is ignored, and an empty attempt is answered with false instead of an error.
    for (const Caso c : {Caso{"secreta", true}, Caso{"SECRETA", true}, Caso{"SeCrEtA", true},
                         Caso{"otra", false}, Caso{"", false}}) {
        EXPECT_EQ(l.VerificarContraseña(c.tecleada), c.valida) << c.tecleada;
    }

    // An update that does not touch the password keeps the stored hash as it is.
    Reloj().Avanzar(1);
    // The bag now holds the hash that was read. Hashing it again on update would lock the user
    // out, so the stored text must come out identical.
    l.Nombre("JOSE");
    l.Actualizar(true);
    EXPECT_EQ(vb::Texto(Columna("Usuarios", "Contraseña", id)), guardada);
    // A new password is hashed in its turn; the rules see the typed text first.
    l.Contraseña("");
    // Validation has to run before hashing: once hashed, an empty password would be a non-empty
    // text and would pass the rule.
    EXPECT_TRUE(Lanza([&] { l.Actualizar(true); }, ErrorValidacion, "Actualizar",
                      "Falta dato requerido: Contraseña."));
    l.Contraseña("nueva");
    l.Actualizar(true);
    // Read again so that the verification uses what was really stored.
    ASSERT_TRUE(l.LeerFila(IdSql(id)));
    EXPECT_TRUE(l.VerificarContraseña("NUEVA"));
    EXPECT_FALSE(l.VerificarContraseña("secreta"));
    EXPECT_NE(vb::Texto(Columna("Usuarios", "Contraseña", id)), guardada);
}

TEST_F(Clases, SolTercerosBuscaPorCifNifYActualizaSinSellos) {
    // The row goes in by SQL because the class offers no way to add one. The second surname is
    // Null, to check below how it is read.
    Cn().Execute(
        "INSERT INTO Solicitudes_Terceros (Id, Apellido1, Apellido2, Nombre, Cif_Nif, "
        "Numero_Solicitud_Pago_Unico) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {vb::Variant(1.0), vb::Variant("GARCIA"), vb::Variant(vb::Null), vb::Variant("JUAN"),
         vb::Variant("00000023T"), vb::Variant("01410000001")});
    auto s = Nueva<SolTerceros>();
    ASSERT_TRUE(s.LeerFila("Cif_Nif = " + Literal("00000023T")));
    EXPECT_EQ(s.PrimerApellidoRazonSocial(), "GARCIA");
    EXPECT_EQ(s.SegundoApellido(), "");  // Null reads as empty text
    EXPECT_EQ(s.NumeroSolicitudPagoUnico(), "01410000001");
    // The table has no audit columns: an update writes the row without stamps or check.
    s.SegundoApellido("LOPEZ");
    s.Actualizar(true);
    EXPECT_EQ(Columna("Solicitudes_Terceros", "Apellido2", 1), vb::Variant("LOPEZ"));
    EXPECT_FALSE(s.LeerFila("Cif_Nif = " + Literal("O'NEILL")));  // a quote stays inside the literal
    // The read that found nothing also emptied the bag, so the number read earlier is no longer
    // there.
    EXPECT_EQ(ErrorDe([&] { s.NumeroSolicitudPagoUnico(); })->numero, vb::errores::UsoNoValidoDeNull);
    auto rs = s.LeerListaEnRecordset("SELECT Cif_Nif FROM Solicitudes_Terceros");
    ASSERT_NE(rs, nullptr);
}

TEST_F(Clases, ContratosYSuMarcaDeAdenda) {
    auto c = Nueva<ContratosTerceros>();
    c.CifNif("00000023T");
    c.Contrato("01000001");
    c.Fecha_Contrato(vb::DateSerial(2023, 5, 2));
    c.KilosContratados(15000.5);
    // Set to false explicitly, as the starting point for the mark that the SQL statements below
    // turn on.
    c.Adenda(false);
    c.Numero_Paquete(123);
    c.Añadir(true);
    const double id = c.Id();

    auto l = Nueva<ContratosTerceros>();
    ASSERT_TRUE(l.LeerFila(IdSql(id), true));
    EXPECT_EQ(l.Numero_Paquete(), 123);
    EXPECT_EQ(l.Fecha_Contrato(), vb::DateSerial(2023, 5, 2));
    EXPECT_EQ(l.KilosContratados(), 15000.5);
    EXPECT_FALSE(l.Adenda());
    // Kept to show later that EjecutarSQL leaves the modification stamp alone.
    const vb::Variant sello = Columna("ContratosTerceros", "Fecha_Modificacion", id);

    // Ends just before the number, so that the Id of the wanted row can be appended.
    const std::string marca = "Update ContratosTerceros set Adenda = true where Id = ";
    // EjecutarSQL must join a transaction that is already open and not commit on its own;
    // otherwise the rollback could not undo the mark.
    Cn().BeginTrans();
    l.EjecutarSQL(marca + ado::SqlNumero(vb::Variant(id)));
    Cn().RollbackTrans();  // inside the caller's transaction: undone with it
    EXPECT_EQ(vb::CBool(Columna("ContratosTerceros", "Adenda", id)), false);
    // The same statement with no transaction open around it: this time the change stays.
    l.EjecutarSQL(marca + ado::SqlNumero(vb::Variant(id)));
    EXPECT_EQ(vb::CBool(Columna("ContratosTerceros", "Adenda", id)), true);
    EXPECT_EQ(Columna("ContratosTerceros", "Fecha_Modificacion", id), sello);  // no stamp
    l.EjecutarSQL(marca + "99999999999");                                      // no such row: nothing happens
    // A syntax error must reach the caller with the engine's error number and this method's name
    // as the source.
    EXPECT_TRUE(Lanza([&] { l.EjecutarSQL("Update ContratosTerceros set where"); }, ado::errores::Sintaxis,
                      "EjecutarSQL"));

    // A contract whose number and CIF/NIF were never written is stored with both Null.
    l.LimpiarCampos();
    // The rules refuse an empty number or code but pass over one that was not set, so this add
    // goes through.
    l.Añadir(true);
    EXPECT_TRUE(Columna("ContratosTerceros", "Contrato", l.Id()).esNull());
    EXPECT_TRUE(Columna("ContratosTerceros", "CifNif", l.Id()).esNull());
}

TEST_F(Clases, AdendasConGuionesYSinReglas) {
    auto a = Nueva<AdendasContratos>();
    a.IdContrato(7);
    a.Numero_Adenda(2);
    a.Kilos_Adenda(500);
    a.Fecha_Adenda(vb::DateSerial(2023, 6, 1));
    a.Añadir(true);
    // Converted to a double before comparing, so the check does not depend on the numeric type the
    // column comes back with.
    EXPECT_EQ(vb::CDbl(Columna("AdendasContratos", "Id_Contrato", a.Id())), 7.0);
    auto l = Nueva<AdendasContratos>();
    ASSERT_TRUE(l.LeerFila(IdSql(a.Id())));
    EXPECT_EQ(l.IdContrato(), 7.0);
    EXPECT_EQ(l.Numero_Adenda(), 2);
    EXPECT_EQ(l.Kilos_Adenda(), 500.0);
    EXPECT_EQ(l.Fecha_Adenda(), vb::DateSerial(2023, 6, 1));

    l.LimpiarCampos();
    Reloj().Avanzar(1);
    l.Añadir(true);  // nothing written: number 0, no date
    EXPECT_EQ(vb::CDbl(Columna("AdendasContratos", "Numero_Adenda", l.Id())), 0.0);
    EXPECT_TRUE(Columna("AdendasContratos", "Fecha_Adenda", l.Id()).esNull());
    // The addendum added just above has no contract number set, so the sum for contract 7 is the
    // 500 of the first one.
    const auto suma = l.LeerLista("select sum(Kilos_Adenda) from AdendasContratos where Id_Contrato = 7");
    ASSERT_TRUE(suma.has_value());
    EXPECT_EQ(vb::CDbl((*suma)(0, 0)), 500.0);
}

TEST_F(Clases, AlmacenesConClavesPropias) {
    auto a = Nueva<ConfiguracionAlmacenes>();
    ASSERT_TRUE(a.LeerFila("Codigo_Almacen = '00'"));  // the gin's own centre comes with a new database
    // Drops the fields of centre 00 just read, so that they do not end up in the new warehouse.
    a.LimpiarCampos();
    a.CodigoAlmacen("01");
    a.DenominacionAlmacen("CENTRO NORTE");
    a.CodigoPostal("41001");
    a.CodigoProvincia("41");
    a.CodigoIne("091");  // Sevilla, of the province above
    a.Añadir(true);
    // The member is CodigoPostal but the column has its own longer name; this and the next line
    // check the columns really written.
    EXPECT_EQ(Columna("Configuracion_Almacenes", "Codigo_Postal_Almacen", a.Id()), vb::Variant("41001"));
    EXPECT_EQ(Columna("Configuracion_Almacenes", "Codigo_Ine_Municipio", a.Id()), vb::Variant("091"));
    EXPECT_TRUE(Columna("Configuracion_Almacenes", "Direccion_Almacen", a.Id()).esNull());
    auto l = Nueva<ConfiguracionAlmacenes>();
    ASSERT_TRUE(l.LeerFila(IdSql(a.Id())));
    EXPECT_EQ(l.CodigoPostal(), "41001");
    EXPECT_EQ(l.CodigoIne(), "091");
    // The same code twice is the callers' business, not the class's.
    l.LimpiarCampos();
    // The name is left unset, which the rules allow, so the add depends on nothing but the
    // repeated code.
    l.CodigoAlmacen("01");
    l.Añadir(true);
    EXPECT_EQ(Filas("Configuracion_Almacenes", "Codigo_Almacen = '01'"), 2);
    // A query on another table.
    EXPECT_FALSE(l.LeerLista("SELECT MAX(Numero_Entrega) FROM Entregas WHERE Codigo_Centro_Recepcion = '00'")
                     .has_value());

    // Removes the row that a new database brings, to test reading a centre that is gone.
    Cn().Execute("DELETE FROM Configuracion_Almacenes WHERE Codigo_Almacen = '00'");
    // Without the second argument a missing row is an ordinary result, reported as false.
    EXPECT_FALSE(l.LeerFila("Codigo_Almacen = '00'"));
    // With true the same missing row becomes an error, for callers that count on the row being
    // there.
    EXPECT_TRUE(Lanza([&] { l.LeerFila("Codigo_Almacen = '00'", true); }, ErrorFilaBorrada, "LeerFila",
                      "La fila que se intenta leer ha sido borrada."));
}

}  // namespace
}  // namespace pruebas_datos
