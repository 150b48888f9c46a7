/*
 * Builds the list part of a window, a toolbar and a grid, from a DefinicionLista, and supplies the
 * pictures, shortcuts and edit-field helpers that go with it. The MarcoLista constructor checks
 * the definition, defines the columns and makes the buttons; Cargar later composes the SELECT and
 * turns its rows into grid rows. Clicks and grid keys meet in Pulsar, which goes on to PulsarBoton
 * and there to the window's own action or to a built-in one. ActualizarBarra works out which
 * buttons are enabled after a load, a change of row or a block. In a picker, leaving through
 * "Atras" also carries whether something was chosen.
 */
#include "shell/VentanaLista.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <functional>

#include "ado/ado.h"
#include "shell/Globales.h"
#include "shell/frmError.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"
#include "ventanas/Ventana.h"

namespace vexa {

std::string ModoEdicion;
ListasRecordadas Recordado;

void OlvidarListasRecordadas() {
    Recordado = {};
    ModoEdicion.clear();
}

namespace {

// Side in pixels. The drawings below use coordinates written for 16, so changing this value alone
// would cut them off or leave an empty margin.
constexpr int LadoImagen = 16;

// A picture of our own: a rounded square of a colour with one letter.
QPixmap Rotulo(const QColor& fondo, const char* letras) {
    QPixmap p(LadoImagen, LadoImagen);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(fondo.darker(140));
    g.setBrush(fondo);
    // The half-pixel offset centres the one-pixel border on whole pixels: it runs from 0.5 to 15.5
    // and stays sharp under antialiasing.
    g.drawRoundedRect(QRectF(0.5, 0.5, LadoImagen - 1, LadoImagen - 1), 3, 3);
    QFont f = g.font();
    f.setBold(true);
    // A size in pixels, not points, keeps the letter inside the square whatever the screen's
    // resolution.
    f.setPixelSize(11);
    g.setFont(f);
    // The pen drew the border in the darker shade and also draws text, so it changes to white only
    // now.
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, LadoImagen, LadoImagen), Qt::AlignCenter, QString::fromUtf8(letras));
    return p;
}

// A picture of our own drawn on the 16-pixel grid, for buttons the style has no picture for.
QPixmap Dibujo(const std::function<void(QPainter&)>& dibujar) {
    // The transparent fill is needed because a new pixmap has undefined contents; whatever
    // `dibujar` leaves unpainted shows the toolbar through.
    QPixmap p(LadoImagen, LadoImagen);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    dibujar(g);
    return p;
}

// A sheet of paper with its corner folded and lines of text.
void Hoja(QPainter& g, const QRectF& r, int lineas) {
    const qreal doblez = 3.5;
    QPolygonF contorno;
    // Five points, clockwise from the top left; the top right corner is replaced by a slanted cut
    // 3.5 wide and 3.5 high, and the two short lines after it draw the flap.
    contorno << r.topLeft() << QPointF(r.right() - doblez, r.top()) << QPointF(r.right(), r.top() + doblez)
             << r.bottomRight() << r.bottomLeft();
    g.setPen(QPen(QColor(90, 90, 90), 1));
    g.setBrush(Qt::white);
    g.drawPolygon(contorno);
    g.drawLine(QPointF(r.right() - doblez, r.top()), QPointF(r.right() - doblez, r.top() + doblez));
    g.drawLine(QPointF(r.right() - doblez, r.top() + doblez), QPointF(r.right(), r.top() + doblez));
    g.setPen(QPen(QColor(70, 110, 170), 1));
    for (int i = 0; i < lineas; ++i) {
        // The first line lies 5.5 under the top and the rest follow every 2.5. For a sheet
        // starting at 0.5, four lines fall at 6, 8.5, 11 and 13.5, so the caller must choose a
        // count that fits the height.
        const qreal y = r.top() + 5.5 + 2.5 * i;
        g.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
    }
}

// Painted from back to front: the body covers the lower edge of the paper going in (6.5 against
// 5.5), and the printed sheet comes last so that it lies over the body.
QPixmap Impresora() {
    return Dibujo([](QPainter& g) {
        Hoja(g, QRectF(4.5, 0.5, 7, 6), 0);
        g.setPen(QPen(QColor(60, 60, 60), 1));
        g.setBrush(QColor(150, 150, 160));
        g.drawRoundedRect(QRectF(0.5, 5.5, 15, 7), 1.5, 1.5);
        g.setBrush(QColor(90, 200, 90));
        g.setPen(Qt::NoPen);
        g.drawEllipse(QRectF(12, 7, 2, 2));
        Hoja(g, QRectF(3.5, 10.5, 9, 5), 0);
    });
}

QPixmap Persona() {
    return Dibujo([](QPainter& g) {
        g.setPen(QPen(QColor(40, 80, 120), 1));
        g.setBrush(QColor(90, 150, 210));
        g.drawEllipse(QRectF(4.5, 0.5, 6, 6));
        // Qt counts angles in sixteenths of a degree, so 180 * 16 is half a turn. It keeps the
        // upper half of an ellipse 14 high, from 7.5 down to 14.5, as the shoulders.
        g.drawChord(QRectF(1.5, 7.5, 12, 14), 0, 180 * 16);
        // The tick of a person given authority.
        g.setPen(QPen(QColor(0, 140, 60), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(Qt::NoBrush);
        g.drawPolyline(QPolygonF({QPointF(9.5, 11.5), QPointF(11.5, 13.5), QPointF(15, 9)}));
    });
}

QPixmap Informe() {
    return Dibujo([](QPainter& g) {
        Hoja(g, QRectF(2.5, 0.5, 11, 15), 2);
        // A small bar chart under the lines.
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(200, 120, 0));
        // The three bars share the base line y = 14: 11 + 3, 9 + 5 and 10 + 4.
        g.drawRect(QRectF(4.5, 11, 2, 3));
        g.drawRect(QRectF(7.5, 9, 2, 5));
        g.drawRect(QRectF(10, 10, 1.5, 4));
    });
}

QPixmap Adenda() {
    return Dibujo([](QPainter& g) {
        Hoja(g, QRectF(1.5, 0.5, 10, 14), 4);
        // What is added to the contract.
        g.setPen(QPen(QColor(0, 110, 50), 1));
        g.setBrush(QColor(0, 150, 70));
        g.drawEllipse(QRectF(8.5, 8.5, 7, 7));
        g.setPen(QPen(Qt::white, 1.5));
        // The cross meets at (12, 12), the centre of the circle that starts at 8.5 and measures 7.
        g.drawLine(QPointF(12, 10), QPointF(12, 14));
        g.drawLine(QPointF(10, 12), QPointF(14, 12));
    });
}

// Needs a running QApplication, whose style supplies the picture. Another function named Estandar,
// without parameters, gives the button list further down; the argument tells them apart.
QPixmap Estandar(QStyle::StandardPixmap sp) {
    return QApplication::style()->standardIcon(sp).pixmap(LadoImagen, LadoImagen);
}

// The enabled pictures; a greyed picture is the disabled rendering of its enabled one.
QPixmap ImagenNormal(int indice) {
    // An index with no case gives a null pixmap, which ImagenListaGraficos turns into an empty
    // icon instead of an error.
    switch (indice) {
        case 1:
            return Rotulo(QColor(0, 140, 60), "+");
        case 2:
            return Estandar(QStyle::SP_ArrowBack);
        case 3:
            return Estandar(QStyle::SP_TrashIcon);
        case 4:
            return Estandar(QStyle::SP_FileDialogContentsView);
        case 5:
            return Estandar(QStyle::SP_MediaSeekBackward);
        case 6:
            return Estandar(QStyle::SP_MediaSeekForward);
        case 7:
            return Estandar(QStyle::SP_DialogSaveButton);
        case 8:
            return Impresora();
        case 9:
            return Rotulo(QColor(200, 120, 0), "M");
        case 10:
            return Estandar(QStyle::SP_ArrowUp);
        case 11:
            return Estandar(QStyle::SP_ArrowDown);
        case 12:
            return Estandar(QStyle::SP_MediaSkipBackward);
        case 13:
            return Estandar(QStyle::SP_BrowserReload);
        case 14:
            return Estandar(QStyle::SP_MediaSkipForward);
        case 15:
            return Estandar(QStyle::SP_FileDialogDetailedView);
        case 16:
            return Estandar(QStyle::SP_DialogResetButton);
        case 19:
            return Rotulo(QColor(40, 130, 40), "C");
        case 20:
            return Rotulo(QColor(30, 90, 170), "P");
        case 21:
            return Rotulo(QColor(190, 100, 20), "T");
        case 22:
            return Rotulo(QColor(120, 50, 150), "Q");
        case 43:
            return Persona();
        case 44:
            // Lots: a folder, a set of bales taken together.
            return Estandar(QStyle::SP_DirIcon);
        case 48:
            return Informe();
        case 50:
            return Adenda();
        default:
            return {};
    }
}

// Gives the enabled picture a greyed index stands for, or 0 when the index is not a greyed one;
// this works because 0 is no picture's index. The distance between the two varies (25 to 3, 32 to
// 5), so a new pair needs its own case here as well as its enabled picture in ImagenNormal.
int NormalDeGris(int indice) {
    switch (indice) {
        case 25:
            return 3;
        case 26:
            return 4;
        case 27:
            return 16;
        case 28:
            return 22;
        case 29:
            return 19;
        case 30:
            return 20;
        case 31:
            return 21;
        case 32:
            return 5;
        case 33:
            return 6;
        case 34:
            return 7;
        case 35:
            return 8;
        case 36:
            return 9;
        case 37:
            return 10;
        case 38:
            return 11;
        case 39:
            return 12;
        case 40:
            return 13;
        case 41:
            return 14;
        case 42:
            return 15;
        case 46:
            return 43;
        case 49:
            return 48;
        default:
            return 0;
    }
}

// Names of the dynamic properties each button carries: its enabled picture, its greyed picture and
// the one now shown. HabilitarBoton chooses between the first two and ImagenDeBoton reads the
// third.
const char* const PropiedadImagen = "imagen";
const char* const PropiedadImagenGris = "imagenGris";
const char* const PropiedadImagenActual = "imagenActual";

void MostrarImagen(QAction* a, int indice) {
    // The index is stored beside the icon because a QIcon cannot tell which index it came from.
    a->setProperty(PropiedadImagenActual, indice);
    a->setIcon(ImagenListaGraficos(indice));
}

}  // namespace

// Each index is drawn once and kept for the run, empty icons included, so a later change of style
// does not reach pictures already made. The cache has no lock and pixmaps belong to the GUI
// thread, so call it from there.
QIcon ImagenListaGraficos(int indice) {
    static std::map<int, QIcon> cache;
    if (auto i = cache.find(indice); i != cache.end()) return i->second;
    QIcon icono;
    // Index 36, for example, leads to 9, the orange "M", which the style then renders as disabled.
    if (int normal = NormalDeGris(indice)) {
        const QPixmap p = ImagenNormal(normal);
        if (!p.isNull()) {
            QStyleOption opcion;
            icono = QIcon(QApplication::style()->generatedIconPixmap(QIcon::Disabled, p, &opcion));
        }
    } else {
        const QPixmap p = ImagenNormal(indice);
        if (!p.isNull()) icono = QIcon(p);
    }
    cache.emplace(indice, icono);
    return icono;
}

// ---- toolbar buttons

namespace {

// The standard set, in toolbar order. Ctrl+A, Ctrl+B, Ctrl+P and Ctrl+U are the grid keys the list
// windows always had.
const std::vector<BotonLista>& Estandar() {
    // The two numbers are the enabled and the greyed picture, 0 meaning no greyed one; the flag
    // after them says that the button needs a current row. The table is built on the first call
    // and then shared, so callers take copies.
    static const std::vector<BotonLista> botones = {
        {"Atras", "Atrás", 2, 0, false, QKeySequence(Qt::Key_Escape)},
        {"Refrescar", "Refrescar", 13, 40, false, QKeySequence(Qt::Key_F5)},
        {"Buscar", "Buscar", 4, 26, true, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"Ver", "Ver", 15, 42, true, QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"Añadir", "Añadir", 1, 0, false, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"Modificar", "Modificar", 9, 36, true, QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"Borrar", "Borrar", 3, 25, true, QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"Imprimir", "Imprimir", 8, 35, true, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"OrdenAscendente", "Orden Ascendente", 10, 37, true, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"OrdenDescendente", "Orden Descendente", 11, 38, true,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {"PrimeraFila", "Primera Fila", 12, 39, true, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"FilaAnterior", "Fila Anterior", 5, 32, true, QKeySequence(Qt::ALT | Qt::Key_Up)},
        {"FilaSiguiente", "Fila Siguiente", 6, 33, true, QKeySequence(Qt::ALT | Qt::Key_Down)},
        {"UltimaFila", "Última Fila", 14, 41, true, QKeySequence(Qt::CTRL | Qt::Key_U)},
    };
    return botones;
}

// Declared as not returning, which lets Boton end with this call and no return value.
[[noreturn]] void ClaveDesconocida(std::string_view clave) {
    throw vb::ErrorVB(vb::errores::LlamadaNoValida, "VentanaLista",
                      "Ningún botón de la barra tiene la clave \"" + std::string(clave) + "\".");
}

// The KeyPress code a shortcut gives in the grid: 27 for Esc, 1..26 for Ctrl+letter, else 0.
int CodigoTecla(const QKeySequence& atajo) {
    // Only the first combination of the sequence counts. Ctrl+A gives 1 and Ctrl+M gives 13;
    // Ctrl+Shift+O gives 0 because the modifiers must be exactly Ctrl, and so do F5 and Alt+Up.
    if (atajo.isEmpty()) return 0;
    const QKeyCombination k = atajo[0];
    if (k.key() == Qt::Key_Escape && k.keyboardModifiers() == Qt::NoModifier) return 27;
    if (k.keyboardModifiers() == Qt::ControlModifier && k.key() >= Qt::Key_A && k.key() <= Qt::Key_Z)
        return k.key() - Qt::Key_A + 1;
    return 0;
}

}  // namespace

// The toolbar gets the order of `claves`, not that of the standard table. What comes back are
// copies, so giving them actions leaves the table untouched.
std::vector<BotonLista> BotonesEstandar(std::initializer_list<std::string_view> claves) {
    std::vector<BotonLista> r;
    for (std::string_view c : claves) {
        const auto b = std::find_if(Estandar().begin(), Estandar().end(),
                                    [c](const BotonLista& e) { return e.clave == c; });
        if (b == Estandar().end()) ClaveDesconocida(c);
        r.push_back(*b);
    }
    return r;
}

// Attaches actions to buttons already in the list and adds none: a key without a button throws. If
// a key comes twice, the later action stays.
std::vector<BotonLista> ConAcciones(
    std::vector<BotonLista> botones,
    std::initializer_list<std::pair<std::string_view, std::function<void()>>> acciones) {
    for (const auto& [clave, accion] : acciones) {
        auto b = std::find_if(botones.begin(), botones.end(),
                              [&](const BotonLista& e) { return e.clave == clave; });
        if (b == botones.end()) ClaveDesconocida(clave);
        // Copied because the elements of an initializer_list are const and cannot be moved from.
        b->accion = accion;
    }
    return botones;
}

// The keys left without an action here, such as "Refrescar" or "PrimeraFila", are those MarcoLista
// carries out itself. The other actions have to be supplied, because its constructor refuses a
// button that is neither built in nor given an action.
std::vector<BotonLista> BotonesMantenimiento(AccionesMantenimiento a) {
    auto botones =
        ConAcciones(BotonesEstandar({"Atras", "Refrescar", "Buscar", "Ver", "Añadir", "Modificar", "Borrar",
                                     "Imprimir", "OrdenAscendente", "OrdenDescendente", "PrimeraFila",
                                     "FilaAnterior", "FilaSiguiente", "UltimaFila"}),
                    {{"Atras", std::move(a.atras)},
                     {"Ver", std::move(a.ver)},
                     {"Añadir", std::move(a.anadir)},
                     {"Modificar", std::move(a.modificar)},
                     {"Borrar", std::move(a.borrar)},
                     {"Imprimir", a.imprimir}});
    // This test is why a.imprimir was copied above while the others were moved. A window that does
    // not print loses the button, which without an action would be refused.
    if (!a.imprimir) std::erase_if(botones, [](const BotonLista& b) { return b.clave == "Imprimir"; });
    return botones;
}

// The button's shortcut and its tooltip, which shows it after the description.
static void PonerAtajo(QAction* a, const BotonLista& b, const QKeySequence& atajo) {
    a->setShortcut(atajo);
    // For F5 the tooltip reads "Refrescar (F5)"; with an empty shortcut only the description
    // remains.
    QString ayuda = ventanas::QTexto(b.descripcion);
    if (!atajo.isEmpty())
        ayuda += QStringLiteral(" (") + atajo.toString(QKeySequence::PortableText) + QStringLiteral(")");
    a->setToolTip(ayuda);
}

// Makes the button without connecting its click: AgregarBoton joins it to b.accion, while
// MarcoLista sends it through Pulsar. The key becomes the object name, which is how BotonBarraDe
// finds the button again.
static QAction* CrearBotonBarra(QToolBar* barra, const BotonLista& b) {
    QAction* a = barra->addAction(ventanas::QTexto(b.descripcion));
    a->setObjectName(ventanas::QTexto(b.clave));
    // A shortcut acts on what has the focus: never on a list while the clerk types in a frame
    // beside it. A list's buttons also answer from its grid (MarcoLista).
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    PonerAtajo(a, b, b.atajo);
    a->setProperty(PropiedadImagen, b.imagen);
    a->setProperty(PropiedadImagenGris, b.imagenGris);
    MostrarImagen(a, b.imagen);
    return a;
}

QAction* AgregarBoton(QToolBar* barra, const BotonLista& b) {
    QAction* a = CrearBotonBarra(barra, b);
    if (b.accion) ventanas::AlHacerClic(a, b.accion, barra);
    return a;
}

QAction* AgregarBotonGuardar(QToolBar* barra, std::function<void()> accion) {
    QAction* a = AgregarBoton(
        barra, {"Guardar", "Guardar", 7, 34, false, QKeySequence(Qt::CTRL | Qt::Key_G), std::move(accion)});
    // An editor's window holds no list whose buttons could take it: the key saves from every field.
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

// Returns the first action whose object name is the key, or null if there is none; the callers
// decide whether that is an error.
QAction* BotonBarraDe(const QToolBar* barra, std::string_view clave) {
    const QString nombre = ventanas::QTexto(clave);
    for (QAction* a : barra->actions())
        if (a->objectName() == nombre) return a;
    return nullptr;
}

// Changes the state and the picture together. A key without a button throws here, whereas
// BotonHabilitado and ImagenDeBoton answer false and 0.
void HabilitarBoton(QToolBar* barra, std::string_view clave, bool habilitado) {
    QAction* a = BotonBarraDe(barra, clave);
    if (!a) ClaveDesconocida(clave);
    a->setEnabled(habilitado);
    // With 0 as greyed picture, as for "Atras", the button is disabled but keeps the icon it has.
    const int gris = a->property(PropiedadImagenGris).toInt();
    if (habilitado)
        MostrarImagen(a, a->property(PropiedadImagen).toInt());
    else if (gris != 0)
        MostrarImagen(a, gris);
}

bool BotonHabilitado(const QToolBar* barra, std::string_view clave) {
    const QAction* a = BotonBarraDe(barra, clave);
    return a && a->isEnabled();
}

int ImagenDeBoton(const QToolBar* barra, std::string_view clave) {
    const QAction* a = BotonBarraDe(barra, clave);
    return a ? a->property(PropiedadImagenActual).toInt() : 0;
}

// ---- edit fields

void CampoEdicion(QLineEdit* campo, std::function<QWidget*()> siguiente, bool seleccionar, bool mayusculas) {
    // `siguiente` is a function and not a widget so that the next field is decided when Enter is
    // pressed; if it returns null the focus stays where it is.
    if (seleccionar) ventanas::SeleccionarAlEntrar(campo);
    if (siguiente)
        ventanas::AlPulsarTecla(campo, [siguiente](int& KeyAscii) {
            if (KeyAscii != 13) return;
            // The focus arrives as if by Tab, which makes a QLineEdit select its contents, so
            // typing replaces them.
            if (QWidget* w = siguiente()) w->setFocus(Qt::TabFocusReason);
        });
    if (mayusculas)
        ventanas::AlPerderFoco(campo, [campo] {
            const QString mayus = ventanas::QTexto(vb::UCase(ventanas::Texto(campo->text())));
            // Written back only when something changed, because setText clears the field's undo
            // history and moves its cursor.
            if (mayus != campo->text()) campo->setText(mayus);
        });
}

// Any mode other than the two known ones gives an empty text, meaning there is nothing to ask.
// ModoModificar with "del lote" gives "¿Desea cancelar la operación de modificación del lote?".
std::string PreguntaEdicion(std::string_view modo, std::string_view deQue) {
    const char* operacion = modo == ModoAnadir ? "alta" : modo == ModoModificar ? "modificación" : nullptr;
    if (!operacion) return {};
    return std::string("¿Desea cancelar la operación de ") + operacion + " " + std::string(deQue) + "?";
}

// ---- the list part of a window

namespace {

// Must match the branches of AccionPropia: a key listed only here would make a button that does
// nothing, and one listed only there would be refused by the constructor when it has no action.
bool EsPropia(std::string_view clave) {
    for (const char* c : {"Refrescar", "Buscar", "OrdenAscendente", "OrdenDescendente", "PrimeraFila",
                          "FilaAnterior", "FilaSiguiente", "UltimaFila"})
        if (clave == c) return true;
    return false;
}

// The kind of what a text column shows, judged on a stored value and the text shown for it: a number,
// a date or a yes/no flag shown as such gives that kind to the search; a name, a code or several
// fields put together give nothing (the column stays text).
std::optional<vb::Tipo> TipoDeLoMostrado(const vb::Variant& campo, const std::string& mostrado) {
    // A flag counts as shown only when the text is "0" or "1"; shown as a word, the column stays
    // text. Dates and numbers have to be readable again from the text shown.
    if (campo.esBooleano())
        return mostrado == "0" || mostrado == "1" ? std::optional(vb::Tipo::Boolean) : std::nullopt;
    if (campo.esFecha())
        return vb::IsDate(vb::Variant(mostrado)) ? std::optional(vb::Tipo::Date) : std::nullopt;
    double n = 0;
    if (campo.esNumero() && vb::LeerNumero(mostrado, n)) return vb::Tipo::Double;
    return std::nullopt;
}

}  // namespace

// The definition is checked in full before the grid or the toolbar is touched, so a wrong one
// throws and leaves both as they were. guardia_ is a private QObject whose life marks that of this
// object; the connections and the key handler depend on it.
MarcoLista::MarcoLista(ventanas::Rejilla* rejilla, QToolBar* barra, DefinicionLista definicion)
    : rejilla_(rejilla), barra_(barra), d_(std::move(definicion)), guardia_(std::make_unique<QObject>()) {
    for (std::size_t i = 0; i < d_.botones.size(); ++i) {
        const BotonLista& b = d_.botones[i];
        if (!b.accion && !EsPropia(b.clave)) ClaveDesconocida(b.clave);
        // Each key is compared with those before it. Keys are the buttons' object names, and
        // BotonBarraDe would find only the first of two equal ones.
        for (std::size_t j = 0; j < i; ++j)
            if (d_.botones[j].clave == b.clave)
                throw vb::ErrorVB(vb::errores::LlamadaNoValida, "VentanaLista",
                                  "La clave \"" + b.clave + "\" está repetida en la barra.");
    }

    std::vector<ventanas::ColumnaRejilla> columnas;
    for (const ColumnaLista& c : d_.columnas) {
        // Flags are centred and the rest goes to the left. A column with its own `formato` passes
        // no format picture, because its function already delivers the finished value.
        ventanas::ColumnaRejilla r(
            c.nombre, c.titulo, c.anchoTwips, c.tipo, c.anchoTwips > 0,
            c.tipo == vb::Tipo::Boolean ? ventanas::Alineacion::Centro : ventanas::Alineacion::Izquierda,
            c.formato ? std::string() : c.imagen);
        r.estirar = c.estirar;
        columnas.push_back(std::move(r));
    }
    rejilla_->DefinirColumnas(std::move(columnas));

    for (const BotonLista& b : d_.botones) {
        QAction* a = CrearBotonBarra(barra_, b);
        // The shortcut context covers the widgets an action was added to, so without this line the
        // shortcut would not answer while the grid has the focus.
        if (!b.atajo.isEmpty()) rejilla_->addAction(a);
        const std::string clave = b.clave;
        ventanas::AlHacerClic(
            a, [this, clave] { Pulsar(clave); }, guardia_.get());
    }
    barra_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Every button in sight: the window is never laid out narrower than its toolbar, whose buttons
    // would otherwise hide behind its "»".
    barra_->setMinimumWidth(barra_->sizeHint().width());

    // The shortcuts that are grid keys too (Esc, Ctrl+letter) work on the focused grid.
    ventanas::AlPulsarTecla(rejilla_, [this, vivo = QPointer<QObject>(guardia_.get())](int& KeyAscii) {
        // The grid can outlive this object. The guarded pointer is a capture of its own and turns
        // null with guardia_, so it is tested before any member is used.
        if (!vivo) return;
        // In a picker Enter chooses and Esc leaves choosing nothing; elsewhere a key is the code of
        // the button it stands for.
        if (selector_ && KeyAscii == 13) {
            // The code is cleared before choosing: the choice can close the window, and nothing is
            // touched after it but the return.
            KeyAscii = 0;
            Elegir(rejilla_->FilaActual());
            return;
        }
        if (selector_ && KeyAscii == 27) {
            KeyAscii = 0;
            Atras(false);
            return;
        }
        // Tab (9, the code of Ctrl+I) moves the focus and Backspace (8, that of Ctrl+H) stays the grid's:
        // neither is a button's Ctrl+letter. Enter's 13 is Ctrl+M's on purpose: it modifies.
        const Qt::Key tecla = ventanas::TeclaEnCurso().key();
        if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backspace) return;
        // The first button whose shortcut gives the same code wins: Ctrl+F arrives as 6 and runs
        // "Buscar". Shortcuts with code 0, such as F5, are left to their action.
        for (const BotonLista& b : d_.botones)
            if (KeyAscii != 0 && CodigoTecla(b.atajo) == KeyAscii) {
                KeyAscii = 0;
                Pulsar(b.clave);
                return;
            }
    });
    // With guardia_ as context, Qt ends this connection when guardia_ is destroyed, so the lambda
    // cannot run on a MarcoLista that is gone.
    QObject::connect(rejilla_, &ventanas::Rejilla::filaActualCambiada, guardia_.get(),
                     [this] { ActualizarBarra(); });
    QObject::connect(rejilla_, &QAbstractItemView::doubleClicked, guardia_.get(),
                     [this](const QModelIndex& i) {
                         // A double click chooses only in a picker; in other lists this handler
                         // does nothing.
                         if (selector_ && i.isValid()) ventanas::Proteger([&] { Elegir(i.row()); });
                     });
    ActualizarBarra();
    EscVuelveAtras();
}

MarcoLista::~MarcoLista() = default;

// Makes the "Atras" action the window's cancel action. It does nothing when the window is not a
// Ventana or the bar has no such button. MostrarLista calls it again, so a cancel action set while
// the list was hidden gives way to this one.
void MarcoLista::EscVuelveAtras() {
    auto* ventana = dynamic_cast<ventanas::Ventana*>(rejilla_->window());
    if (QAction* atras = BotonBarraDe(barra_, "Atras"); ventana && atras) ventana->FijarAccionCancelar(atras);
}

// Turns picker behaviour on or off; off gives the back arrow its own shortcut again.
void MarcoLista::Selector(bool activo) {
    selector_ = activo;
    // The back arrow's Esc would choose from the grid: a picker's Esc reaches the grid's keys or the
    // window, which run "Atras" choosing nothing.
    if (QAction* atras = BotonBarraDe(barra_, "Atras")) {
        const BotonLista& b = Boton("Atras");
        PonerAtajo(atras, b, activo ? QKeySequence() : b.atajo);
    }
    // isVisibleTo asks whether the grid would show once its window does, so this also works before
    // the window has been opened.
    if (activo && rejilla_->isVisibleTo(rejilla_->window())) rejilla_->setFocus();
}

// Moves to the row whose whole field equals the trimmed value. With an unknown column, a blank
// value or no match it returns false and leaves the current row alone.
bool MarcoLista::IrA(std::string_view columna, std::string_view valor) {
    const int c = rejilla_->ColumnaPorNombre(columna);
    const std::string buscado = vb::Trim(std::string(valor));
    if (c < 0 || buscado.empty()) return false;
    const int fila = rejilla_->BuscarFila(c, buscado, ventanas::Coincidencia::TodoElCampo, 0, true, true);
    if (fila < 0) return false;
    rejilla_->FilaActual(fila);
    return true;
}

// Chooses a row and leaves the window through Atras(true). A row out of range, or a list hidden
// behind its edit frame, is ignored.
void MarcoLista::Elegir(int fila) {
    if (!visible_ || fila < 0 || fila >= rejilla_->Filas()) return;
    const std::vector<int> elegidas = rejilla_->FilasSeleccionadas();
    // The current row moves only if the chosen one is outside the selection. With rows 2, 5 and 7
    // selected, choosing 5 leaves the three of them for the caller.
    if (std::find(elegidas.begin(), elegidas.end(), fila) == elegidas.end()) rejilla_->FilaActual(fila);
    Atras(true);
}

void MarcoLista::Atras(bool eligiendo) {
    if (!visible_) return;
    // Leaving may destroy the window and this object with it; the pointer tells, after the call,
    // whether eligiendo_ can still be written.
    const QPointer<QObject> vivo(guardia_.get());
    eligiendo_ = eligiendo;
    // Goes to PulsarBoton and not to Pulsar, which in a picker would call Atras again without end.
    // A bar without the button closes the window directly.
    if (std::any_of(d_.botones.begin(), d_.botones.end(),
                    [](const BotonLista& b) { return b.clave == "Atras"; }))
        PulsarBoton("Atras");
    else
        rejilla_->window()->close();
    // A window that stays (its question answered "No") has chosen nothing yet.
    if (vivo) eligiendo_ = false;
}

// The reference points into d_.botones and is good only while this object lives. An unknown key
// throws.
const BotonLista& MarcoLista::Boton(std::string_view clave) const {
    for (const BotonLista& b : d_.botones)
        if (b.clave == clave) return b;
    ClaveDesconocida(clave);
}

// Lists the fields of the columns one after another, in column order; Cargar counts on exactly
// this order to find each column's cells. Two columns with the fields {A} and {B, C} give "SELECT
// A, B, C ", followed by the text of `desde`.
std::string MarcoLista::Consulta() const {
    std::string campos;
    for (const ColumnaLista& c : d_.columnas)
        for (const std::string& f : c.campos) campos += (campos.empty() ? "" : ", ") + f;
    std::string sql = "SELECT " + campos + " " + (d_.desde ? d_.desde() : std::string());
    // No space is added here, so the order text has to bring its own unless `desde` ends with one.
    if (d_.orden) sql += (d_.orden->empty() ? d_.ordenPorDefecto : *d_.orden);
    return sql;
}

// Empties the grid, runs the query and goes to the row whose Id is `idActual`, or to the first row
// when that is 0 or no longer there. A vb::ErrorVB is reported to the user and gives false with an
// empty grid.
bool MarcoLista::Cargar(double idActual) {
    rejilla_->Redibujar(false);
    rejilla_->Vaciar();
    // Held in an optional so that the catch below can end the busy state before the error window
    // opens.
    std::optional<ventanas::Ocupado> ocupado;
    if (d_.ocupadoEnCarga) ocupado.emplace();
    try {
        // The default is written into the remembered order itself, so that Ordenar compares with
        // the order really in use and does not reload for the same one.
        if (d_.orden && d_.orden->empty()) *d_.orden = d_.ordenPorDefecto;
        // The text columns whose kind the search has yet to learn from their first value.
        std::vector<char> porConocer(d_.columnas.size());
        // Only text columns that read some field take part; the others already have their kind or
        // have no stored value to judge.
        for (std::size_t c = 0; c < d_.columnas.size(); ++c)
            porConocer[c] = d_.columnas[c].tipo == vb::Tipo::String && !d_.columnas[c].campos.empty();
        // Adds one block of rows. A partial reader may call it several times, and porConocer lives
        // outside it so that what was learnt from one block holds for the next.
        const auto anadir = [this, &porConocer](vb::Matriz& filas) {
            for (std::size_t f = 0; f < filas.Filas(); ++f) {
                // Tested before any cell is moved out, so `incluir` sees the row complete.
                if (d_.incluir && !d_.incluir(CamposFila{filas, f, 0})) continue;
                std::vector<vb::Variant> valores(d_.columnas.size());
                std::size_t primero = 0;
                for (std::size_t c = 0; c < d_.columnas.size(); ++c) {
                    const ColumnaLista& col = d_.columnas[c];
                    // `primero` is where the column's fields begin in the row: for columns of 1, 2
                    // and 1 fields it is 0, 1 and 3. Inside `campos`, index 0 is the column's own
                    // first field.
                    const CamposFila campos{filas, f, primero};
                    // Comes before the cell is moved into the grid below, since the stored value
                    // is needed here. Null and empty cells teach nothing, and the column waits for
                    // a later row.
                    if (porConocer[c] && !campos[0].esNull() && !campos[0].esEmpty()) {
                        // One value settles it: if it gives no kind, the column stays text and is
                        // not examined again.
                        porConocer[c] = false;
                        const vb::Variant mostrado =
                            col.formato ? col.formato(campos)
                                        : vb::Variant(col.imagen.empty() ? vb::Texto(campos[0])
                                                                         : vb::Format(campos[0], col.imagen));
                        if (const auto tipo = TipoDeLoMostrado(campos[0], vb::Texto(mostrado)))
                            rejilla_->TipoDatosColumna(static_cast<int>(c), *tipo);
                    }
                    // The column's own function comes first, even for a column without fields. A
                    // null flag becomes false through CeldaVerdadera, and a null in another column
                    // becomes an empty text.
                    if (col.formato)
                        valores[c] = col.formato(campos);
                    else if (col.campos.empty())
                        valores[c] = vb::Variant();
                    else if (col.tipo == vb::Tipo::Boolean)
                        valores[c] = vb::Variant(CeldaVerdadera(campos[0]));
                    else if (campos[0].esNull())
                        valores[c] = vb::Variant(std::string());
                    else  // each cell is read once: it moves into the grid
                        valores[c] = std::move(filas(primero, f));
                    // Must run for each column whichever branch was taken, or the columns after it
                    // would read their neighbours' fields.
                    primero += col.campos.size();
                }
                rejilla_->AnadirFila(std::move(valores));
            }
        };
        // Reading in parts takes precedence when the definition offers it. Otherwise the whole
        // list is read at once, and a null list leaves the grid empty without an error.
        if (d_.leerPorPartes) {
            d_.leerPorPartes(Consulta(), anadir);
        } else if (vexadat::Lista filas = d_.leer(Consulta())) {
            anadir(*filas);
        }
    } catch (const vb::ErrorVB&) {
        // The grid and the pointer come back before the user reads the report.
        rejilla_->Vaciar();
        rejilla_->Redibujar(true);
        ocupado.reset();
        InformarError(d_.ventana, d_.procedimientoCarga);
        ActualizarBarra();
        return false;
    }
    rejilla_->Redibujar(true);
    const int fila = idActual != 0 ? FilaDeId(idActual) : -1;
    if (rejilla_->Filas() > 0) rejilla_->FilaActual(fila >= 0 ? fila : 0);
    // Needed although a change of row also refreshes the bar: an empty result sets no row, and its
    // buttons still have to go grey.
    ActualizarBarra();
    return true;
}

bool MarcoLista::Refrescar() {
    ventanas::Ocupado ocupado;
    // IdActual is evaluated before Cargar empties the grid, which is how the user's row is found
    // again after the reload.
    return Cargar(IdActual());
}

void MarcoLista::Bloquear(std::string_view clave, bool bloqueado) {
    // Called only for its check: an unknown key throws before anything changes.
    Boton(clave);
    // Erasing first keeps one entry per key, so a button blocked twice is free after a single
    // unblocking.
    std::erase(bloqueados_, std::string(clave));
    if (bloqueado) bloqueados_.emplace_back(clave);
    ActualizarBarra();
}

// A button is enabled when it is not blocked and either needs no row or there is a current one. In
// an empty list "Añadir" stays available while "Modificar" and "Borrar" go grey.
void MarcoLista::ActualizarBarra() {
    const bool hayFila = rejilla_->FilaActual() >= 0;
    for (const BotonLista& b : d_.botones) {
        const bool bloqueado =
            std::find(bloqueados_.begin(), bloqueados_.end(), b.clave) != bloqueados_.end();
        HabilitarBoton(barra_, b.clave, !bloqueado && (!b.necesitaFila || hayFila));
    }
}

void MarcoLista::Pulsar(std::string_view clave) {
    if (selector_ && clave == "Atras") {
        // A picker's back arrow chooses when pressed, and chooses nothing when Esc presses it.
        const auto* ventana = dynamic_cast<const ventanas::Ventana*>(rejilla_->window());
        // In a window that is not a Ventana an Esc cannot be recognised, so the arrow counts as
        // choosing.
        Atras(!(ventana && ventana->CancelandoConEsc()));
        return;
    }
    PulsarBoton(clave);
}

// Runs the button's own action, or the built-in one when it has none. Where the definition names a
// right, it is tested before the window's actions but not before "Atras" or the built-in ones, so
// a user without it can still move about and leave.
void MarcoLista::PulsarBoton(std::string_view clave) {
    const BotonLista& b = Boton(clave);
    // While the edit frame is open the list takes no orders: they would act on a row the user
    // cannot see.
    if (!visible_ || !BotonHabilitado(barra_, clave)) return;
    if (b.accion) {
        // A picker opened from a window of another right refuses what the list's own window would.
        if (d_.derecho && b.clave != "Atras" && !ComprobarDerecho(*d_.derecho)) return;
        // Stays the last step: the action may close the window and destroy this object.
        b.accion();
    } else {
        AccionPropia(clave);
    }
}

// Builds the order text from the selected columns, skipping hidden ones, those beyond the
// definition and those with no order fields. With the prefix " ORDER BY ", a column ordered by
// Fecha and Id gives " ORDER BY Fecha DESC, Id DESC" when descending. An empty result means there
// is nothing to sort by.
std::string MarcoLista::ClausulaOrden(bool ascendente) const {
    std::string clausula;
    for (int c : rejilla_->ColumnasSeleccionadas()) {
        if (rejilla_->isColumnHidden(c) || c >= static_cast<int>(d_.columnas.size())) continue;
        std::string campos;
        for (const std::string& campo : d_.columnas[c].orden) {
            if (!campos.empty()) campos += ", ";
            campos += campo;
            // Goes after each field, because in SQL DESC affects only the one it follows.
            if (!ascendente) campos += " DESC";
        }
        if (campos.empty()) continue;
        // The prefix is put only before the first column that contributes; later ones join with a
        // comma.
        clausula += clausula.empty() ? d_.prefijoOrden + campos : ", " + campos;
    }
    return clausula;
}

bool MarcoLista::Ordenar(bool ascendente) {
    const std::string clausula = ClausulaOrden(ascendente);
    // False when no selected column can be sorted, the definition keeps no order, or the list
    // already has this one. True says that the order changed, not that the reload succeeded.
    if (clausula.empty() || !d_.orden || clausula == *d_.orden) return false;
    *d_.orden = clausula;
    Refrescar();
    return true;
}

// Returns whether the key is a built-in one, even if its action had nothing to do, as "Buscar" in
// a list defined without a search.
bool MarcoLista::AccionPropia(std::string_view clave) {
    if (clave == "Refrescar") {
        Refrescar();
    } else if (clave == "Buscar") {
        if (d_.busqueda) BuscarEnRejilla(*d_.busqueda, *rejilla_);
    } else if (clave == "OrdenAscendente") {
        Ordenar(true);
    } else if (clave == "OrdenDescendente") {
        Ordenar(false);
    } else if (clave == "PrimeraFila") {
        rejilla_->MoverPrimera();
    } else if (clave == "FilaAnterior") {
        rejilla_->MoverAnterior();
    } else if (clave == "FilaSiguiente") {
        rejilla_->MoverSiguiente();
    } else if (clave == "UltimaFila") {
        rejilla_->MoverUltima();
    } else {
        return false;
    }
    return true;
}

void MarcoLista::MostrarLista(bool visible) {
    // Set before the widgets change, because Elegir, Atras and PulsarBoton refuse to act while it
    // is false.
    visible_ = visible;
    // Hidden and disabled: neither keys nor shortcuts reach the grid or the toolbar.
    rejilla_->setEnabled(visible);
    barra_->setEnabled(visible);
    rejilla_->setVisible(visible);
    barra_->setVisible(visible);
    if (!visible) return;
    EscVuelveAtras();
    rejilla_->setFocus();
}

// Gives 0 when there is no current row or its Id is empty, which Cargar takes as "go to the first
// row".
double MarcoLista::IdActual() const {
    const int f = rejilla_->FilaActual();
    if (f < 0) return 0;
    const vb::Variant v = rejilla_->Valor(f, "Id");
    return v.esNull() || v.esEmpty() ? 0 : vb::CDbl(v);
}

// Looks through the rows from the top and returns -1 if the Id, or the column itself, is missing.
// Ids are compared as doubles, which is exact for whole numbers up to 2^53.
int MarcoLista::FilaDeId(double id) const {
    const int c = rejilla_->ColumnaPorNombre("Id");
    if (c < 0) return -1;
    for (int f = 0; f < rejilla_->Filas(); ++f) {
        const vb::Variant& v = rejilla_->Valor(f, c);
        if (!v.esNull() && !v.esEmpty() && vb::CDbl(v) == id) return f;
    }
    return -1;
}

std::vector<int> MarcoLista::FilasSeleccionadas() const {
    return rejilla_->FilasSeleccionadas();
}

// The returned function owns its copy of the format picture, so it can outlive the caller's text.
// It formats only the first field of its column.
std::function<vb::Variant(const CamposFila&)> FormatoCampo(std::string imagen) {
    return
        [imagen = std::move(imagen)](const CamposFila& c) { return vb::Variant(vb::Format(c[0], imagen)); };
}

// Reads a flag however it was stored: -1 and 1 are true as numbers and as text, " 0 " is false,
// and of the words only "true" and "verdadero" count, in either case. Null, empty and blank cells
// are false.
bool CeldaVerdadera(const vb::Variant& celda) {
    if (celda.esNull() || celda.esEmpty()) return false;
    if (celda.esBooleano()) return celda.booleano();
    if (celda.esNumero()) return celda.numero() != 0;
    const std::string t = vb::Trim(vb::Texto(celda));
    if (t.empty()) return false;
    double n = 0;
    if (vb::LeerNumero(t, n)) return n != 0;
    return vb::UCase(t) == "TRUE" || vb::UCase(t) == "VERDADERO";
}

}  // namespace vexa
