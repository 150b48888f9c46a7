// Boxes that name the field they store into take at most what it holds, from the moment their window
// loads: a one-line box, an editable combo and a multi-line box alike, the field's width capping the
// limit their layout gave and never widening a narrower one; each table's widths are asked once.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Comun.h"
#include "ventanas/CajasDeCampos.h"
#include "ventanas/Eventos.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Ventana.h"

using namespace ventanas;
using pruebas::Procesar;

namespace {

class frmCampos : public Ventana {
public:
    frmCampos() {
        setObjectName("frmCampos");
        txtNombre = Caja("txtNombre", "Personas.Nombre");
        txtCodigo = Caja("txtCodigo", "Personas.Codigo");
        txtCodigo->setMaxLength(3);  // the code's own form is narrower than its field
        txtLibre = Caja("txtLibre", "");
        txtSinAncho = Caja("txtSinAncho", "Personas.Memoria");
        cboPueblo = new QComboBox(this);
        cboPueblo->setEditable(true);
        cboPueblo->setProperty(PropiedadCampo, "Personas.Pueblo");
        txtNotas = new QPlainTextEdit(this);
        txtNotas->setProperty(PropiedadCampo, "Notas.Texto");
        txtAviso = new QTextEdit(this);
        txtAviso->setProperty(PropiedadCampo, "Notas.Aviso");
    }
    void Form_Load() override { cargaVio = txtNombre->maxLength(); }

    QLineEdit* Caja(const char* nombre, const char* campo) {
        auto* c = new QLineEdit(this);
        c->setObjectName(nombre);
        if (*campo) c->setProperty(PropiedadCampo, campo);
        return c;
    }

    QLineEdit *txtNombre, *txtCodigo, *txtLibre, *txtSinAncho;
    QComboBox* cboPueblo;
    QPlainTextEdit* txtNotas;
    QTextEdit* txtAviso;
    int cargaVio = 0;
};

class CajasCampos : public pruebas::ConGuion {
protected:
    void SetUp() override {
        ConGuion::SetUp();
        ui->AceptarAvisosSinRespuesta(true);
        RegistrarLargosDeCampos([this](const std::string& tabla, const std::vector<std::string>& columnas) {
            ++preguntas[tabla];
            std::vector<long> largos;
            for (const std::string& c : columnas) largos.push_back(anchos.at(tabla + "." + c));
            return largos;
        });
    }
    void TearDown() override {
        RegistrarLargosDeCampos({});
        ConGuion::TearDown();
    }

    std::map<std::string, long> anchos{{"Personas.Nombre", 10}, {"Personas.Codigo", 6},
                                       {"Personas.Memoria", 0}, {"Personas.Pueblo", 5},
                                       {"Notas.Texto", 8},      {"Notas.Aviso", 4}};
    std::map<std::string, int> preguntas;

    static void PegarConTeclado(QLineEdit* caja) {
        QKeyEvent pegar(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(caja, &pegar);
    }
    std::vector<std::string> Textos() {
        std::vector<std::string> r;
        for (const auto& m : ui->Mensajes()) r.push_back(m.texto);
        ui->OlvidarInteracciones();
        return r;
    }
};

TEST_F(CajasCampos, CadaCajaTomaComoMuchoLoQueCabeEnSuCampoDesdeQueSuVentanaCarga) {
    frmCampos f;
    const int porDefecto = f.txtLibre->maxLength();
    f.Load();
    EXPECT_EQ(f.cargaVio, 10) << "limited before Form_Load fills anything";
    EXPECT_EQ(f.txtNombre->maxLength(), 10);
    EXPECT_EQ(f.txtCodigo->maxLength(), 3);
    EXPECT_EQ(f.cboPueblo->lineEdit()->maxLength(), 5);
    EXPECT_EQ(f.txtLibre->maxLength(), porDefecto) << "a box that names no field keeps its layout's";
    EXPECT_EQ(f.txtSinAncho->maxLength(), porDefecto) << "a field of no known width limits nothing";
    EXPECT_EQ(LargoMaximo(*f.txtNotas), 8);
    EXPECT_EQ(LargoMaximo(*f.txtAviso), 4);
    EXPECT_EQ(preguntas, (std::map<std::string, int>{{"Notas", 1}, {"Personas", 1}}));

    // Past the field nothing is taken: a key is simply stopped, a paste refused whole and told.
    f.Show();
    Procesar();
    f.txtNombre->setText(QStringLiteral("VILLAVERDE"));
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
    QApplication::sendEvent(f.txtNombre, &tecla);
    EXPECT_EQ(f.txtNombre->text().toStdString(), "VILLAVERDE");
    EXPECT_TRUE(ui->Mensajes().empty());
    f.cboPueblo->lineEdit()->setText(QStringLiteral("RIO"));
    f.cboPueblo->lineEdit()->setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("ABC"));
    PegarConTeclado(f.cboPueblo->lineEdit());
    EXPECT_EQ(f.cboPueblo->currentText().toStdString(), "RIO");
    EXPECT_EQ(Textos(), std::vector<std::string>{
                            "El texto pegado no cabe en «Pueblo»: admite 5 caracteres y tiene 6."});
    f.Unload();
}

// A box of one character says so in the singular.
TEST_F(CajasCampos, UnaCajaDeUnCaracterLoDiceEnSingular) {
    anchos["Personas.Codigo"] = 1;
    frmCampos f;
    f.Load();
    f.Show();
    Procesar();
    EXPECT_EQ(LargoMaximo(*f.txtCodigo), 1);
    QApplication::clipboard()->setText(QStringLiteral("AB"));
    PegarConTeclado(f.txtCodigo);
    EXPECT_EQ(f.txtCodigo->text().toStdString(), "");
    EXPECT_EQ(Textos(),
              std::vector<std::string>{"El texto pegado no cabe en «Codigo»: admite 1 carácter y tiene 2."});
    f.Unload();
}

// A paste is judged as the box would keep it, its line breaks and tabs as blanks and the blanks at
// the end gone: what fits goes in whole where the cursor is, what does not leaves the box as it was.
TEST_F(CajasCampos, LoPegadoQueNoCabeDejaLaCajaComoEstabaYSeDice) {
    struct Caso {
        const char* antes;
        int cursor;
        int hasta;  // end of the selection the paste replaces (-1: none)
        QString pegado;
        const char* queda;
        const char* dicho;
    };
    const QString nueveJ(9, QLatin1Char('J'));
    const Caso casos[] = {
        {"", 0, -1, nueveJ + "\r\nX", "",
         "El texto pegado no cabe en «Nombre»: admite 10 caracteres y tiene 11."},
        {"", 0, -1, nueveJ + "\r\n", "JJJJJJJJJ", ""},
        {"", 0, -1, "AB\tCD\r\n\t", "AB CD", ""},
        {"AB", 1, -1, "12345678", "A12345678B", ""},
        {"AB", 1, -1, "123456789", "AB",
         "El texto pegado no cabe en «Nombre»: admite 10 caracteres y tiene 11."},
        {"ABCDEFGHIJ", 2, 5, "xyz", "ABxyzFGHIJ", ""},
        {"ABCDEFGHIJ", 10, -1, "K", "ABCDEFGHIJ",
         "El texto pegado no cabe en «Nombre»: admite 10 caracteres y tiene 11."},
    };
    frmCampos f;
    f.Show();
    Procesar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pegado.toStdString());
        f.txtNombre->setText(QString::fromUtf8(c.antes));
        if (c.hasta >= 0)
            f.txtNombre->setSelection(c.cursor, c.hasta - c.cursor);
        else
            f.txtNombre->setCursorPosition(c.cursor);
        QApplication::clipboard()->setText(c.pegado);
        PegarConTeclado(f.txtNombre);
        EXPECT_EQ(f.txtNombre->text().toStdString(), c.queda);
        EXPECT_EQ(Textos(), *c.dicho ? std::vector<std::string>{c.dicho} : std::vector<std::string>{});
    }
    // The context menu's paste is judged the same way.
    f.txtNombre->setText(QStringLiteral("ABCDEFGH"));
    f.txtNombre->setCursorPosition(8);
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(1, 1), f.txtNombre->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(f.txtNombre, &menu);
    auto* abierto = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(abierto);
    QAction* pegar = nullptr;
    for (QAction* a : abierto->actions())
        if (a->text().startsWith(QStringLiteral("&Paste"))) pegar = a;
    ASSERT_TRUE(pegar);
    pegar->trigger();
    abierto->close();
    EXPECT_EQ(f.txtNombre->text().toStdString(), "ABCDEFGH");
    EXPECT_EQ(Textos(), std::vector<std::string>{
                            "El texto pegado no cabe en «Nombre»: admite 10 caracteres y tiene 11."});
    // What went in is one step back with Ctrl+Z.
    f.txtNombre->setText(QStringLiteral("AB"));
    f.txtNombre->setCursorPosition(2);
    QApplication::clipboard()->setText(QStringLiteral("CD"));
    PegarConTeclado(f.txtNombre);
    EXPECT_EQ(f.txtNombre->cursorPosition(), 4);
    f.txtNombre->undo();
    EXPECT_EQ(f.txtNombre->text().toStdString(), "AB");
    f.Unload();
}

// However a text comes into a box with a limit it goes in whole or not at all. A paste or an insert
// called by code is judged as the clerk's Ctrl+V is, as the box keeps it (line breaks and tabs as
// blanks, none at the end), and refused whole and told; a key typed past the limit is simply stopped,
// also one the window's key handler rewrites; what the window's code sets is cut without a word.
TEST_F(CajasCampos, CadaCaminoQueMeteTextoEnUnaCajaLoTomaEnteroONada) {
    using Meter = std::function<void(QLineEdit*, const QString&)>;
    const Meter porCodigo = [](QLineEdit* c, const QString& t) {
        QApplication::clipboard()->setText(t);
        c->paste();
    };
    const Meter insertado = [](QLineEdit* c, const QString& t) { c->insert(t); };
    const Meter conTeclado = [](QLineEdit* c, const QString& t) {
        QApplication::clipboard()->setText(t);
        PegarConTeclado(c);
    };
    const Meter tecleado = [](QLineEdit* c, const QString& t) {
        for (const QChar ch : t) {
            QKeyEvent tecla(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(c, &tecla);
        }
    };
    const Meter puesto = [](QLineEdit* c, const QString& t) { c->setText(c->text() + t); };
    struct Caso {
        const char* camino;
        Meter meter;
        const char* antes;
        const char* metido;
        const char* queda;
        const char* dicho;  // empty: nothing said
    };
    const std::string noCabe = "El texto pegado no cabe en «Nombre»: admite 10 caracteres y tiene ";
    const Caso casos[] = {
        {"paste() por código", porCodigo, "ABCDEFGHI", "JK", "ABCDEFGHI", "11."},
        {"paste() por código", porCodigo, "ABCDEFGHI", "J\r\n", "ABCDEFGHIJ", ""},
        {"paste() por código", porCodigo, "ABCDEFGH", "I\r\nJ", "ABCDEFGH", "11."},
        {"paste() por código", porCodigo, "", "A\tB\r\nC", "A B C", ""},
        {"insert() por código", insertado, "ABCDEFGHIJ", "K", "ABCDEFGHIJ", "11."},
        {"insert() por código", insertado, "AB", "123456789012", "AB", "14."},
        {"insert() por código", insertado, "AB", "12345678", "AB12345678", ""},
        {"Ctrl+V", conTeclado, "ABCDEFGHI", "JK", "ABCDEFGHI", "11."},
        {"teclas", tecleado, "ABCDEFGH", "IJK", "ABCDEFGHIJ", ""},
        {"setText por código", puesto, "ABCDEFGH", "IJKLM", "ABCDEFGHIJ", ""},
    };
    frmCampos f;
    f.Show();
    Procesar();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.camino) + " " + c.metido);
        f.txtNombre->setText(QString::fromUtf8(c.antes));
        c.meter(f.txtNombre, QString::fromUtf8(c.metido));
        Procesar();
        EXPECT_EQ(f.txtNombre->text().toStdString(), c.queda);
        EXPECT_EQ(Textos(),
                  *c.dicho ? std::vector<std::string>{noCabe + c.dicho} : std::vector<std::string>{});
    }
    // What was refused leaves nothing to undo; what went in is one step back.
    f.txtNombre->setText(QStringLiteral("AB"));
    f.txtNombre->insert(QStringLiteral("CD"));
    f.txtNombre->insert(QString(9, QLatin1Char('X')));
    Procesar();
    Textos();
    f.txtNombre->undo();
    EXPECT_EQ(f.txtNombre->text().toStdString(), "AB");

    // A key the window's handler rewrites (given after the window was shown) is typed all the same.
    AlPulsarTecla(f.txtNombre, [](int& k) {
        if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
    });
    f.txtNombre->setText(QStringLiteral("abcdefgh"));
    tecleado(f.txtNombre, QStringLiteral("ijk"));
    Procesar();
    EXPECT_EQ(f.txtNombre->text().toStdString(), "abcdefghIJ");
    EXPECT_TRUE(Textos().empty());

    // An editable combo's line alike, by its field's width.
    f.cboPueblo->setEditText(QStringLiteral("RIO"));
    f.cboPueblo->lineEdit()->insert(QStringLiteral("SECO"));
    Procesar();
    EXPECT_EQ(f.cboPueblo->currentText().toStdString(), "RIO");
    EXPECT_EQ(Textos(), std::vector<std::string>{
                            "El texto pegado no cabe en «Pueblo»: admite 5 caracteres y tiene 7."});
    f.Unload();
}

// A box is named as the clerk reads it: its buddy label, else the label before it in its grid row,
// its form row or its row of widgets, without the mnemonic mark or the colon.
TEST_F(CajasCampos, UnaCajaSeNombraPorLaEtiquetaQueLaAcompaña) {
    Ventana v;
    auto* rejilla = new QGridLayout(&v);
    const auto caja = [&v] { return new QLineEdit(&v); };
    auto* conCompañera = caja();
    auto* compañera = new QLabel(QStringLiteral("&Dirección :"), &v);
    compañera->setBuddy(conCompañera);
    rejilla->addWidget(new QLabel(QStringLiteral("Otra:"), &v), 0, 0);
    rejilla->addWidget(conCompañera, 0, 1);
    rejilla->addWidget(compañera, 0, 2);
    auto* enFila = caja();
    rejilla->addWidget(new QLabel(QStringLiteral("Código Postal :"), &v), 1, 0);
    rejilla->addWidget(enFila, 1, 2);
    auto* formulario = new QFormLayout;
    auto* enFormulario = caja();
    formulario->addRow(QStringLiteral("Fax:"), enFormulario);
    rejilla->addLayout(formulario, 2, 0, 1, 3);
    auto* linea = new QHBoxLayout;
    auto* enLinea = caja();
    linea->addWidget(new QLabel(QStringLiteral("Tom && Jerry"), &v));
    linea->addWidget(enLinea);
    rejilla->addLayout(linea, 3, 0, 1, 3);
    auto* sola = caja();
    rejilla->addWidget(sola, 4, 1);
    EXPECT_EQ(EtiquetaDeCaja(*conCompañera), "Dirección");
    EXPECT_EQ(EtiquetaDeCaja(*enFila), "Código Postal");
    EXPECT_EQ(EtiquetaDeCaja(*enFormulario), "Fax");
    EXPECT_EQ(EtiquetaDeCaja(*enLinea), "Tom & Jerry");
    EXPECT_EQ(EtiquetaDeCaja(*sola), "");
}

// A record's refusal of a stored text, however the window tells it, names the box of the active
// window that shows the field by its label and puts the focus there, even where the window's handler
// moves the focus on after telling it; another message, or a field no box shows, stays as it was.
TEST_F(CajasCampos, ElRechazoDeUnTextoGuardadoNombraSuCajaYLaEnfoca) {
    frmCampos f;
    auto* rejilla = new QGridLayout(&f);
    rejilla->addWidget(new QLabel(QStringLiteral("Nombre y apellidos:"), &f), 0, 0);
    rejilla->addWidget(f.txtNombre, 0, 1);
    rejilla->addWidget(f.txtCodigo, 1, 1);
    rejilla->addWidget(f.txtLibre, 2, 1);
    f.Show();
    Procesar();
    f.Activar();
    struct Caso {
        std::function<void(const std::string&)> decir;
        std::string mensaje;
        QWidget* enfocada;
        std::string dicho;
    };
    const std::string malo =
        " lleva en la posición 3 el carácter de control 0x1A, que no se puede guardar: escríbalo sin él.";
    const Caso casos[] = {
        {[&](const std::string& m) {
             Avisar(m, vbCritical);
             f.txtLibre->setFocus();
         },
         "El dato Nombre" + malo, f.txtNombre, "El dato «Nombre y apellidos»" + malo},
        {[&](const std::string& m) { RechazarCampo(f.txtLibre, m); },
         "El dato Nombre tiene 11 caracteres y admite 10 como mucho: acórtelo.", f.txtNombre,
         "El dato «Nombre y apellidos» tiene 11 caracteres y admite 10 como mucho: acórtelo."},
        {[&](const std::string& m) { RechazarCampo(f.txtLibre, m); }, "El dato Codigo" + malo, f.txtCodigo,
         "El dato Codigo" + malo},
        {[&](const std::string& m) { RechazarCampo(f.txtLibre, m); }, "El dato Nombre Pila" + malo,
         f.txtLibre, "El dato Nombre Pila" + malo},
        {[&](const std::string& m) { Avisar(m); }, "El dato Nombre se guardó.", f.txtLibre,
         "El dato Nombre se guardó."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        f.txtLibre->setFocus();
        c.decir(c.mensaje);
        Procesar();
        EXPECT_EQ(Textos(), std::vector<std::string>{c.dicho});
        EXPECT_EQ(f.focusWidget(), c.enfocada);
    }
    f.Unload();
}

// A multi-line box has no maximum of its own: what a paste or a key adds past the field is taken out
// again, from the end of what was added, and what the box held stays whole wherever the cursor was.
TEST_F(CajasCampos, UnaCajaDeVariasLineasCortaLoQueSeAñadePasadoSuCampo) {
    struct Caso {
        const char* antes;
        int cursor;
        const char* anadido;
        const char* queda;
    };
    const Caso casos[] = {
        {"", 0, "ABCDEFGHIJ", "ABCDEFGH"},
        {"AB", 1, "123456789", "A123456B"},
        {"ABCDEFGH", 8, "X", "ABCDEFGH"},
        {"ABCD", 4, "12", "ABCD12"},
    };
    frmCampos f;
    f.Load();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.anadido);
        f.txtNotas->setPlainText(QString::fromUtf8(c.antes));
        QTextCursor cursor = f.txtNotas->textCursor();
        cursor.setPosition(c.cursor);
        f.txtNotas->setTextCursor(cursor);
        QApplication::clipboard()->setText(QString::fromUtf8(c.anadido));
        f.txtNotas->paste();
        EXPECT_EQ(f.txtNotas->toPlainText().toStdString(), c.queda);
    }
    f.txtAviso->setPlainText(QStringLiteral("ABCDEFG"));
    EXPECT_EQ(f.txtAviso->toPlainText().toStdString(), "ABCD");
    f.Unload();
}

TEST_F(CajasCampos, SinQuienDeLosAnchosCadaCajaGuardaElLimiteDeSuDiseño) {
    RegistrarLargosDeCampos({});
    frmCampos f;
    const int porDefecto = f.txtNombre->maxLength();
    f.Load();
    EXPECT_EQ(f.txtNombre->maxLength(), porDefecto);
    EXPECT_EQ(f.txtCodigo->maxLength(), 3);
    EXPECT_EQ(LargoMaximo(*f.txtNotas), 0);
    EXPECT_TRUE(preguntas.empty());
    f.Unload();
}

}  // namespace
