// What a clerk pastes into the delivery editor's free-text boxes reaches the delivery as one line of
// what its field holds: a cell's line break or tab becomes a blank, the blanks at its end go, a text
// past the field is not taken; a character no stored text may hold is refused naming the field, with
// the editor open on what was typed.
#include <QApplication>
#include <QClipboard>

#include "PruebaRecepcion.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;

class TextosPegados : public PruebaRecepcion {};

TEST_F(TextosPegados, LoPegadoSeGuardaEnUnaLineaOSeRefusaNombrandoElCampo) {
    struct Caso {
        const char* nombre;
        QLineEdit* frmGestionRecepcionAlgodon::*caja;
        const char* columna;
        std::string pegado;
        std::string guardado;  // empty: refused with `mensaje`
        std::string mensaje;
    };
    const Caso casos[] = {
        {"celda con CR LF", &frmGestionRecepcionAlgodon::txtIdentificadorJaula, "Identificador_Jaula",
         "J-7\r\n", "J-7"},
        {"celda con tabulador", &frmGestionRecepcionAlgodon::txtProcedencia, "Procedencia", "SUR\t", "SUR"},
        {"dos líneas", &frmGestionRecepcionAlgodon::txtObservacionesTransporte, "Observaciones_Transporte",
         "LONA ROTA\r\nSIN PRECINTO\r\n", "LONA ROTA SIN PRECINTO"},
        {"lo que cabe sin su salto de línea", &frmGestionRecepcionAlgodon::txtProcedencia, "Procedencia",
         "VILLAVERDE\r\n", "VILLAVERDE"},
        {"fuera del código de página", &frmGestionRecepcionAlgodon::txtIdentificadorJaula,
         "Identificador_Jaula", "J-😀", "",
         "El dato «Identificación de jaula» lleva en la posición 3 el carácter «😀» (fuera del código de "
         "página "
         "Windows-1252), que no se puede guardar: escríbalo sin él."},
    };
    int numero = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const long antes = Contar("SELECT Id FROM Entregas");
        auto& w = Abrir(ModoRecepcionAnadir);
        Teclear();
        char n[7];
        std::snprintf(n, sizeof n, "%06d", numero);
        T(w.txtNumeroEntrega, n);
        QApplication::clipboard()->setText(QString::fromStdString(c.pegado));
        (w.*c.caja)->setFocus();
        (w.*c.caja)->paste();
        Mensajes();
        if (c.guardado.empty()) {
            Guardar();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(Mensajes(), std::vector<std::string>{c.mensaje});
            EXPECT_EQ(Contar("SELECT Id FROM Entregas"), antes);
            EXPECT_EQ((w.*c.caja)->text().toStdString(), c.pegado) << "what was typed stays";
            w.Unload();
            continue;
        }
        Guardar({ventanas::vbNo});  // "¿Desea imprimir el Documento ahora?"
        EXPECT_FALSE(w.isVisible()) << testing::PrintToString(Mensajes());
        EXPECT_EQ(Contar("SELECT Id FROM Entregas"), antes + 1);
        EXPECT_EQ(
            Valor(std::string("SELECT ") + c.columna + " FROM Entregas WHERE Numero_Entrega = '" + n + "'"),
            c.guardado);
        ++numero;
    }
}

}  // namespace
