// Typed values read the one way: what reads, what is refused with which message, and where the focus
// goes.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Comun.h"
#include "vb/Fecha.h"
#include "ventanas/LeerCaja.h"

using namespace ventanas;
using pruebas::Procesar;

// Checks typed values at two levels: functions that turn a text into a number or date or build a
// refusal message, then readers that take a widget. The readers run on a fixture whose shown
// window has two line edits, and on the scripted UI service it inherits as ui. Each reader case
// types a text, moves the focus elsewhere, calls the reader, then compares the boxes recorded, the
// focus and the text left behind. An expected box needs its answer queued before the reader is
// called, because the box opens inside that call.
TEST(NumeroTecleado, LeeComaYPuntoComoDecimalYPuntosDeMiles) {
    struct Caso {
        const char* texto;
        ReglaNumero regla;
        std::optional<double> valor;
    };
    // Each rule names just the member it changes. The default rule takes decimals and refuses
    // values below zero, as the "7,5" and "-3" rows show.
    const ReglaNumero entero{.entero = true};
    const ReglaNumero conSigno{.negativo = true};
    // A point is the decimal mark in "7.5" but groups thousands in " 16.000 ", where a whole
    // number is asked for; in "1.234,5" the point groups and the comma is decimal. The maximum is
    // inclusive: with maximo 100, "100" reads and "150" does not.
    const Caso casos[] = {
        {"7,5", {}, 7.5},
        {"7.5", {}, 7.5},
        {" 16.000 ", entero, 16000},
        {"1.234.567", entero, 1234567},
        {"1.234,5", {}, 1234.5},
        {"0", entero, 0},
        {"-0", {}, 0},
        {"7,5", entero, std::nullopt},  // a whole number was asked for
        {"-3", {}, std::nullopt},       // below zero not allowed unless said
        {"-3", conSigno, -3},
        {"1e3", {}, std::nullopt},
        {"12a", {}, std::nullopt},
        {"abc", {}, std::nullopt},
        {"1,2,3", {}, std::nullopt},
        {"", {}, std::nullopt},
        {"150", {.maximo = 100}, std::nullopt},
        {"100", {.maximo = 100}, 100},
        {"4", {.minimo = 5}, std::nullopt},
    };
    // Comparing optionals keeps a refusal apart from a zero: "0" must give 0 and "" must give
    // nullopt. Exact comparison of doubles is sound here, since 7.5 and 1234.5 have exact binary
    // forms.
    for (const Caso& c : casos) EXPECT_EQ(NumeroTecleado(c.texto, c.regla), c.valor) << c.texto;
}

TEST(FechaTecleada, SoloDiasDelCalendario) {
    EXPECT_EQ(FechaTecleada("14/12/2026"), vb::DateSerial(2026, 12, 14));
    // Day comes first, so this is 1 February; dashes, single digits and a two-digit year are
    // accepted, 27 giving 2027.
    EXPECT_EQ(FechaTecleada("1-2-27"), vb::DateSerial(2027, 2, 1));
    // 2028 is a leap year; the same day in 2027 is among the refused texts below.
    EXPECT_EQ(FechaTecleada("29/02/2028"), vb::DateSerial(2028, 2, 29));
    // Each text fails in its own way: no month 13, no 29 February in 2027, no 31 April, no
    // separators, a time alone, a time after a valid date, a word, nothing at all, and day zero.
    for (const char* mala : {"32/13/2026", "29/02/2027", "31/04/2026", "14122026", "10:30",
                             "14/12/2026 10:30", "hoy", "", "00/01/2026"})
        EXPECT_FALSE(FechaTecleada(mala).has_value()) << mala;
}

TEST(MensajesDeCampo, NombranElCampoYLaRegla) {
    // No minimum is given, yet the message states 0, because a rule without negativo stops at
    // zero.
    EXPECT_EQ(MensajeNumero("Peso Bruto", {.entero = true}),
              "El campo «Peso Bruto» debe ser un número entero mayor o igual que 0.");
    EXPECT_EQ(MensajeNumero("Humedad", {.maximo = 100}),
              "El campo «Humedad» debe ser un número entre 0 y 100.");
    // Allowing negatives with no limits set leaves no range to mention.
    EXPECT_EQ(MensajeNumero("Kilos", {.negativo = true}), "El campo «Kilos» debe ser un número.");
    // The limits are written with a point for thousands, so 32767 appears as 32.767.
    EXPECT_EQ(MensajeNumero("Copias", {.entero = true, .minimo = 1, .maximo = 32767}),
              "El campo «Copias» debe ser un número entero entre 1 y 32.767.");
    EXPECT_EQ(MensajeFecha("Fecha"), "El campo «Fecha» debe ser una fecha válida (dd/mm/aaaa).");
    EXPECT_EQ(MensajeCodigo("Código", {.largo = 2, .digitos = true}),
              "El campo «Código» debe tener 2 dígitos.");
    EXPECT_EQ(MensajeCodigo("Usuario", {.largo = 6}), "El campo «Usuario» debe tener 6 caracteres.");
    // maximo is an upper limit, whereas largo in the two cases above demands an exact length.
    EXPECT_EQ(MensajeCodigo("Nº Bala", {.maximo = 8}),
              "El campo «Nº Bala» no puede tener más de 8 caracteres.");
    EXPECT_EQ(MensajeFalta("Peso Bruto"), "Falta dato requerido: Peso Bruto.");
}

namespace {

class Cajas : public pruebas::ConGuion {
protected:
    void SetUp() override {
        ConGuion::SetUp();
        auto* l = new QVBoxLayout(&ventana);
        // The loop runs over the addresses of the two members, so each assignment fills the
        // fixture's own pointer. The window is the Qt parent of both edits and deletes them.
        for (auto** c : {&caja, &otra}) {
            *c = new QLineEdit(&ventana);
            l->addWidget(*c);
        }
        ventana.show();
        Procesar();
        // QApplication::focusWidget() reports a widget only while a window of the application is
        // active, so the focus checks depend on this activation.
        QApplication::setActiveWindow(&ventana);
        otra->setFocus();
        Procesar();
    }
    QWidget ventana;
    QLineEdit *caja = nullptr, *otra = nullptr;
};

}  // namespace

TEST_F(Cajas, UnValorQueNoSeLeeSeAvisaYVuelveElFoco) {
    struct Caso {
        const char* texto;
        // Runs later, inside the loop, once the case's text is in the box; it gives true when the
        // reader accepted the text with the expected value.
        std::function<bool()> leer;
        const char* mensaje;  // nullptr: it reads, no box
    };
    const Caso casos[] = {
        {"12,5", [&] { return LeerNumero(caja, "Peso Bruto").has_value(); }, nullptr},
        {"12x", [&] { return LeerNumero(caja, "Peso Bruto").has_value(); },
         "El campo «Peso Bruto» debe ser un número mayor o igual que 0."},
        {"", [&] { return LeerNumero(caja, "Peso Bruto").has_value(); }, "Falta dato requerido: Peso Bruto."},
        {"  ",
         [&] {
             // The two results are separate: the return value says nothing was refused, and the
             // empty optional says nothing was typed. Blanks alone count as nothing.
             std::optional<double> v;
             return LeerNumeroOpcional(caja, "Tara", v) && !v;
         },
         nullptr},
        {"32/13/2026", [&] { return LeerFecha(caja, "Fecha").has_value(); },
         "El campo «Fecha» debe ser una fecha válida (dd/mm/aaaa)."},
        {"14/12/2026",
         [&] {
             std::optional<vb::Fecha> f;
             return LeerFechaOpcional(caja, "Fecha", f) && f == vb::DateSerial(2026, 12, 14);
         },
         nullptr},
        {"1", [&] { return LeerCodigo(caja, "Código", {.largo = 2, .digitos = true}).has_value(); },
         "El campo «Código» debe tener 2 dígitos."},
        {" 07 ", [&] { return LeerCodigo(caja, "Código", {.largo = 2, .digitos = true}) == "07"; }, nullptr},
        {"011000012", [&] { return LeerCodigo(caja, "Nº Bala", {.maximo = 8}).has_value(); },
         "El campo «Nº Bala» no puede tener más de 8 caracteres."},
        {" 01100001 ", [&] { return LeerCodigo(caja, "Nº Bala", {.maximo = 8}) == "01100001"; }, nullptr},
        // A postcode: five digits or nothing; a foreign address keeps its own form.
        {" 41001 ",
         [&] {
             std::string v;
             return LeerCodigoPostal(caja, "Código Postal", v) && v == "41001";
         },
         nullptr},
        {"",
         [&] {
             // Starts as "x" to prove that an empty box clears the variable instead of leaving the
             // old value.
             std::string v = "x";
             return LeerCodigoPostal(caja, "Código Postal", v) && v.empty();
         },
         nullptr},
        {"4100A",
         [&] {
             std::string v;
             return LeerCodigoPostal(caja, "Código Postal Empresa", v);
         },
         "El campo «Código Postal Empresa» debe tener 5 dígitos."},
        {"4100",
         [&] {
             std::string v;
             return LeerCodigoPostal(caja, "Cod. Postal", v);
         },
         "El campo «Cod. Postal» debe tener 5 dígitos."},
        {"410011",
         [&] {
             std::string v;
             return LeerCodigoPostal(caja, "Cod. Postal", v);
         },
         "El campo «Cod. Postal» debe tener 5 dígitos."},
        {"SW1A 1AA",
         [&] {
             // The final true admits a foreign code, which comes back with its inner space and
             // letters untouched.
             std::string v;
             return LeerCodigoPostal(caja, "Código Postal", v, true) && v == "SW1A 1AA";
         },
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        caja->setText(QString::fromUtf8(c.texto));
        otra->setFocus();
        Procesar();
        // Queued only when a box is expected, so a box nobody foresaw finds no answer waiting.
        if (c.mensaje) ui->ResponderMsgBox(vbOK);
        // Earlier cases leave their boxes in the same list, so only the growth from this count
        // belongs to the current case.
        const std::size_t antes = ui->Interacciones().size();
        EXPECT_EQ(c.leer(), c.mensaje == nullptr);
        Procesar();
        if (c.mensaje) {
            // Stops the test here if no box was added, since back() on an empty list is undefined.
            ASSERT_EQ(ui->Interacciones().size(), antes + 1);
            EXPECT_EQ(ui->Interacciones().back().texto, c.mensaje);
            EXPECT_EQ(ui->Interacciones().back().estilo, vbExclamation);
            EXPECT_EQ(QApplication::focusWidget(), caja);
            // The whole text is selected, so the next key typed replaces the refused value.
            EXPECT_EQ(caja->selectedText(), caja->text());
        } else {
            EXPECT_EQ(ui->Interacciones().size(), antes);
            // A value that reads must not move the focus, which was put on the other box
            // beforehand.
            EXPECT_EQ(QApplication::focusWidget(), otra);
        }
        EXPECT_EQ(caja->text(), QString::fromUtf8(c.texto));  // what was typed stays
    }
}

// A combo that stands for a code list takes only one of its items, however it was typed.
TEST_F(Cajas, UnaListaDeCodigosSoloAdmiteSusElementos) {
    auto* combo = new QComboBox(&ventana);
    combo->setEditable(true);
    ventana.layout()->addWidget(combo);
    for (const char* p : {"CÁDIZ - (11)", "SEVILLA - (41)"}) combo->addItem(QString::fromUtf8(p));
    struct Caso {
        const char* texto;
        bool opcional;
        std::optional<int> indice;  // what reads
        const char* mensaje;        // nullptr: it reads, no box
    };
    // Case and outer blanks are ignored, but the whole item must match: "SEVILLA" lacks the code,
    // and "OTRA - (41)" has a listed code under another name. Being optional excuses only an empty
    // text, so "CENTRO LEBRIJA" is refused both ways.
    const Caso casos[] = {
        {"SEVILLA - (41)", false, 1, nullptr},
        {" sevilla - (41) ", false, 1, nullptr},
        {"cádiz - (11)", true, 0, nullptr},
        {"", true, std::nullopt, nullptr},
        {"", false, std::nullopt, "Falta dato requerido: Provincia."},
        {"CENTRO LEBRIJA", false, std::nullopt,
         "El campo «Provincia» debe ser uno de los elementos de su lista."},
        {"CENTRO LEBRIJA", true, std::nullopt,
         "El campo «Provincia» debe ser uno de los elementos de su lista."},
        {"SEVILLA", false, std::nullopt, "El campo «Provincia» debe ser uno de los elementos de su lista."},
        {"OTRA - (41)", true, std::nullopt,
         "El campo «Provincia» debe ser uno de los elementos de su lista."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        combo->setEditText(QString::fromUtf8(c.texto));
        otra->setFocus();
        Procesar();
        if (c.mensaje) ui->ResponderMsgBox(vbOK);
        const std::size_t antes = ui->Interacciones().size();
        std::optional<int> indice;
        bool leido = false;
        // The optional reader returns success apart from the index, because an empty text is
        // accepted without one. The required reader needs just the optional index, where nullopt
        // means refusal.
        if (c.opcional) {
            leido = LeerElementoListaOpcional(combo, "Provincia", indice);
        } else {
            indice = LeerElementoLista(combo, "Provincia");
            leido = indice.has_value();
        }
        Procesar();
        EXPECT_EQ(leido, c.mensaje == nullptr);
        EXPECT_EQ(indice, c.indice);
        if (c.mensaje) {
            ASSERT_EQ(ui->Interacciones().size(), antes + 1);
            EXPECT_EQ(ui->Interacciones().back().texto, c.mensaje);
            EXPECT_EQ(QApplication::focusWidget(), combo);
        } else {
            EXPECT_EQ(ui->Interacciones().size(), antes);
        }
        // What was typed stays; an item read shows as listed.
        EXPECT_EQ(combo->currentText(), c.indice ? combo->itemText(*c.indice) : QString::fromUtf8(c.texto));
    }
}
