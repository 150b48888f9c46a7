#include "shell/VentanaLista.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>

#include "shell/frmError.h"
#include "shell/frmVEXAPrincipal.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Texto.h"
#include "ventanas/Eventos.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"
#include "ventanas/Utilidades.h"

namespace vexa {

std::string ModoEdicion;

namespace {

constexpr int LadoImagen = 16;

// A picture of our own: a rounded square of a colour with one or two letters.
QPixmap Rotulo(const QColor& fondo, const char* letras) {
    QPixmap p(LadoImagen, LadoImagen);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(fondo.darker(140));
    g.setBrush(fondo);
    g.drawRoundedRect(QRectF(0.5, 0.5, LadoImagen - 1, LadoImagen - 1), 3, 3);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(std::string_view(letras).size() > 1 ? 8 : 11);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, LadoImagen, LadoImagen), Qt::AlignCenter, QString::fromUtf8(letras));
    return p;
}

QPixmap Estandar(QStyle::StandardPixmap sp) {
    return QApplication::style()->standardIcon(sp).pixmap(LadoImagen, LadoImagen);
}

// The enabled pictures; a greyed picture is the disabled rendering of its enabled one.
QPixmap ImagenNormal(int indice) {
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
        case 19:
            return Rotulo(QColor(40, 130, 40), "C");
        case 20:
            return Rotulo(QColor(30, 90, 170), "P");
        case 21:
            return Rotulo(QColor(190, 100, 20), "T");
        case 22:
            return Rotulo(QColor(120, 50, 150), "Q");
        case 43:
            return Rotulo(QColor(20, 120, 130), "Au");
        case 48:
            return Rotulo(QColor(90, 90, 90), "In");
        case 50:
            return Rotulo(QColor(150, 40, 40), "Ad");
        default:
            return {};
    }
}

int NormalDeGris(int indice) {
    switch (indice) {
        case 25:
            return 3;
        case 26:
            return 4;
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

const char* const PropiedadImagen = "imagen";
const char* const PropiedadImagenGris = "imagenGris";
const char* const PropiedadImagenActual = "imagenActual";

void MostrarImagen(QAction* a, int indice) {
    a->setProperty(PropiedadImagenActual, indice);
    a->setIcon(ImagenListaGraficos(indice));
}

}  // namespace

QIcon ImagenListaGraficos(int indice) {
    static std::map<int, QIcon> cache;
    if (auto i = cache.find(indice); i != cache.end()) return i->second;
    QIcon icono;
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

const std::vector<BotonBarra>& BotonesEstandar() {
    static const std::vector<BotonBarra> botones = {
        {"Atras", "Atrás", 2, 0},
        {"Refrescar", "Refrescar", 13, 40},
        {"Buscar", "Buscar", 4, 26},
        {"Ver", "Ver", 15, 42},
        {"Añadir", "Añadir", 1, 0},
        {"Modificar", "Modificar", 9, 36},
        {"Borrar", "Borrar", 3, 25},
        {"OrdenAscendente", "Orden Ascendente", 10, 37},
        {"OrdenDescendente", "Orden Descendente", 11, 38},
        {"PrimeraFila", "Primera Fila", 12, 39},
        {"FilaAnterior", "Fila Anterior", 5, 32},
        {"FilaSiguiente", "Fila Siguiente", 6, 33},
        {"UltimaFila", "Última Fila", 14, 41},
    };
    return botones;
}

std::vector<BotonBarra> BotonesEstandar(std::initializer_list<std::string_view> claves) {
    std::vector<BotonBarra> r;
    for (std::string_view c : claves)
        for (const BotonBarra& b : BotonesEstandar())
            if (b.clave == c) r.push_back(b);
    return r;
}

void CrearBotones(QToolBar* barra, const std::vector<BotonBarra>& botones,
                  std::function<void(const std::string& clave)> alPulsar) {
    auto accion = std::make_shared<std::function<void(const std::string&)>>(std::move(alPulsar));
    for (const BotonBarra& b : botones) {
        QAction* a = barra->addAction(ventanas::QTexto(b.descripcion));
        a->setObjectName(ventanas::QTexto(b.clave));
        a->setToolTip(ventanas::QTexto(b.descripcion));
        a->setProperty(PropiedadImagen, b.imagen);
        a->setProperty(PropiedadImagenGris, b.imagenGris);
        const std::string clave = b.clave;
        QObject::connect(a, &QAction::triggered, barra,
                         [accion, clave] { ventanas::Proteger([&] { (*accion)(clave); }); });
    }
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

QAction* BotonBarraDe(const QToolBar* barra, std::string_view clave) {
    const QString nombre = ventanas::QTexto(clave);
    for (QAction* a : barra->actions())
        if (a->objectName() == nombre) return a;
    return nullptr;
}

void PonerImagenesBarra(QToolBar* barra) {
    for (QAction* a : barra->actions()) MostrarImagen(a, a->property(PropiedadImagen).toInt());
}

void HabilitarBoton(QToolBar* barra, std::string_view clave, bool habilitado) {
    QAction* a = BotonBarraDe(barra, clave);
    if (!a) return;
    a->setEnabled(habilitado);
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
    if (seleccionar) ventanas::SeleccionarAlEntrar(campo);
    if (siguiente)
        ventanas::AlPulsarTecla(campo, [siguiente](int& KeyAscii) {
            if (KeyAscii != 13 && KeyAscii != 9) return;
            if (QWidget* w = siguiente()) w->setFocus(Qt::TabFocusReason);
        });
    if (mayusculas)
        ventanas::AlPerderFoco(campo, [campo] {
            const QString mayus = ventanas::QTexto(vb::UCase(ventanas::Texto(campo->text())));
            if (mayus != campo->text()) campo->setText(mayus);
        });
}

// ---- the list part of a window

MarcoLista::MarcoLista(ventanas::Rejilla* rejilla, QToolBar* barra, DefinicionLista definicion,
                       std::function<void(const std::string& clave)> alPulsar)
    : rejilla_(rejilla), barra_(barra), d_(std::move(definicion)), alPulsar_(std::move(alPulsar)) {
    if (!d_.teclas.empty())
        ventanas::AlPulsarTecla(rejilla_, [this](int& KeyAscii) { TeclaRejilla(KeyAscii); });
}

bool MarcoLista::Cargar() {
    const bool habiaFilas = rejilla_->Filas() > 0;
    rejilla_->Redibujar(false);
    rejilla_->Vaciar();
    if (d_.ocupadoEnCarga) IndicarOcupado(true);
    try {
        if (d_.orden && d_.orden->empty()) *d_.orden = d_.ordenPorDefecto;
        const vexadat::Lista filas = d_.leer(d_.orden ? *d_.orden : std::string());
        if (filas)
            for (std::size_t f = 0; f < filas->Filas(); ++f)
                if (auto linea = d_.linea(*filas, f)) rejilla_->AnadirFilaTexto(*linea);
    } catch (const vb::ErrorVB&) {
        // The grid and the pointer come back before the user reads the report.
        rejilla_->Redibujar(true);
        if (d_.ocupadoEnCarga) IndicarOcupado(false);
        InformarError(d_.ventana, d_.procedimientoCarga);
        return false;
    }
    rejilla_->Redibujar(true);
    if (d_.ocupadoEnCarga) IndicarOcupado(false);
    ActualizarBarra(habiaFilas);
    return true;
}

bool MarcoLista::Refrescar() {
    IndicarOcupado(true);
    const bool ok = Cargar();
    IndicarOcupado(false);
    return ok;
}

void MarcoLista::ActualizarBarra(bool habiaFilas) {
    const bool hayFilas = rejilla_->Filas() > 0;
    switch (d_.estado) {
        case EstadoBarra::Completo:
            for (const auto& b : d_.botonesFila) HabilitarBoton(barra_, b, hayFilas);
            break;
        case EstadoBarra::AlLlenarse:
            if (!hayFilas)
                for (const auto& b : d_.botonesFila) HabilitarBoton(barra_, b, false);
            else if (!habiaFilas)
                for (const auto& b : d_.botonesFila) HabilitarBoton(barra_, b, true);
            break;
        case EstadoBarra::PorModo:
            if (d_.estadoPorModo) d_.estadoPorModo(habiaFilas, hayFilas);
            break;
    }
}

std::string MarcoLista::ClausulaOrden(bool ascendente) const {
    std::string clausula;
    for (int c : rejilla_->ColumnasSeleccionadas()) {
        const ventanas::ColumnaRejilla& col = rejilla_->Columna(c);
        if (!col.visible || rejilla_->isColumnHidden(c)) continue;
        const std::string& clave = d_.ordenPorTitulo ? col.titulo : col.nombre;
        const CampoOrden* entrada = nullptr;
        for (const CampoOrden& o : d_.tablaOrden)
            if (o.columna == clave) entrada = &o;
        if (!entrada) continue;
        std::string campos;
        for (const std::string& campo : entrada->campos) {
            if (!campos.empty()) campos += ", ";
            campos += campo;
            if (!ascendente) campos += " DESC";
        }
        clausula += clausula.empty() ? d_.prefijoOrden + campos : ", " + campos;
    }
    return clausula;
}

bool MarcoLista::Ordenar(bool ascendente) {
    const std::string clausula = ClausulaOrden(ascendente);
    if (clausula.empty() || !d_.orden || clausula == *d_.orden) return false;
    *d_.orden = clausula;
    Refrescar();
    return true;
}

void MarcoLista::Buscar() {
    if (!d_.busqueda) return;
    BuscarEnRejilla(*d_.busqueda, *rejilla_);
}

bool MarcoLista::AccionComun(std::string_view clave) {
    if (clave == "Refrescar") {
        Refrescar();
    } else if (clave == "Buscar") {
        Buscar();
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

void MarcoLista::TeclaRejilla(int& KeyAscii) {
    auto t = d_.teclas.find(KeyAscii);
    if (t == d_.teclas.end()) return;  // any other key goes on to the grid
    KeyAscii = 0;
    if (!BotonHabilitado(barra_, t->second)) return;
    try {
        alPulsar_(t->second);
    } catch (const vb::ErrorVB&) {
        InformarError(d_.ventana, d_.procedimientoTeclas);
    }
}

void MarcoLista::MostrarLista(bool visible) {
    rejilla_->setVisible(visible);
    barra_->setVisible(visible);
}

double MarcoLista::IdActual() const {
    const int f = rejilla_->FilaActual();
    if (f < 0) return 0;
    const vb::Variant v = rejilla_->Valor(f, "Id");
    return v.esNull() || v.esEmpty() ? 0 : vb::CDbl(v);
}

std::vector<int> MarcoLista::FilasSeleccionadas() const {
    return rejilla_->FilasSeleccionadas();
}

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
