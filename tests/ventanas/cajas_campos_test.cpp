// Boxes that name the field they store into take at most what it holds, from the moment their window
// loads: a one-line box, an editable combo and a multi-line box alike, the field's width capping the
// limit their layout gave and never widening a narrower one; each table's widths are asked once.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <map>
#include <string>
#include <vector>

#include "Comun.h"
#include "ventanas/CajasDeCampos.h"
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

    // Past the field nothing is taken, typed or pasted.
    f.Show();
    Procesar();
    QApplication::clipboard()->setText(QStringLiteral("VILLAVERDE DEL RÍO"));
    f.txtNombre->paste();
    EXPECT_EQ(f.txtNombre->text().toStdString(), "VILLAVERDE");
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
    QApplication::sendEvent(f.txtNombre, &tecla);
    EXPECT_EQ(f.txtNombre->text().toStdString(), "VILLAVERDE");
    f.cboPueblo->lineEdit()->paste();
    EXPECT_EQ(f.cboPueblo->currentText().toStdString(), "VILLA");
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
