#pragma once
// The layout engine behind Informe::Ejecutar (internal to the library).
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "informes/Documento.h"
#include "informes/Informe.h"

namespace informes {

// Paper size in twips as oriented.
double AnchoPapel(const ConfiguracionPagina& p);
double AltoPapel(const ConfiguracionPagina& p);

// A report laid out without pages (a subreport): its primitives from (0, 0), its height, and the
// heights at which it may be cut between band instances.
struct Contenido {
    std::vector<Elemento> elementos;
    std::vector<BandaColocada> bandas;
    double alto = 0;
    std::vector<double> cortes;
};

class Motor {
public:
    // One pass over a report, paged.
    static Documento Paginar(Informe& inf);
    // The same pass handing each page over as soon as it is finished, so that no more than one page
    // is held however long the report; the pages are counted and the problems met kept in `avisos`.
    using EntregaPagina = std::function<void(Pagina&&)>;
    static int Paginar(Informe& inf, const EntregaPagina& entregar, std::vector<std::string>& avisos);

private:
    struct Medida {
        struct Control {
            double desplazamiento = 0;  // pushed down by controls above that grew
            double alto = 0;
            std::shared_ptr<Contenido> hijo;
        };
        double alto = 0;
        std::vector<Control> controles;
        std::vector<double> cortes;  // where the band may be cut (between subreport bands)
    };
    struct Columnas {
        bool activas = false;
        int columna = 0;
        double filaArriba = 0, filaAlto = 0;  // across then down
        double arriba = 0, y = 0, fondo = 0;  // down then across
    };

    Motor(Informe& inf, bool paginado, double ancho, const Motor* padre);

    void Correr();
    bool Leer(vb::Coleccion& fila);
    int PrimerNivelCambiado(const vb::Coleccion& a, const vb::Coleccion& b) const;

    void Formatear(Seccion& s);
    unsigned Consumir(Seccion& s);
    void Procesar(Seccion& s, int nivel);
    void AbrirGrupos(int desde);
    void CerrarGrupos(int hasta);
    void BucleDetalle();

    void EmpezarPagina();
    void TerminarPagina();
    void Saltar();
    void Repetir(int nivel);
    void Colocar(Seccion& s, int nivel, bool mover);
    void ColocarEnColumnas(Seccion& s, Medida& m, bool mover);
    void CerrarColumnas();
    void Emitir(Seccion& s, std::vector<Elemento>& elementos, std::vector<BandaColocada>& sub, double dx,
                double dy, double ancho, double alto, double desde, double hasta);

    Medida Medir(Seccion& s, double ancho);
    // Primitives of a measured band from its top-left corner; the subreports' bands go to `sub`.
    std::vector<Elemento> Dibujar(Seccion& s, Medida& m, std::vector<BandaColocada>& sub);
    void DibujarImagen(Imagen& c, const Rect& caja, std::vector<Elemento>& out);
    Contenido CorrerSubinforme(Informe& hijo, double ancho);
    double AnchoColumna(const Seccion& s) const;
    void Avanzo();

    Informe& inf_;
    bool paginado_;
    double ancho_;
    const Motor* padre_;
    const EntregaPagina* entregar_ = nullptr;
    Documento doc_;
    std::vector<std::string>* avisos_;
    Contenido contenido_;

    int pagina_ = 0;
    double x0_ = 0, y_ = 0, limite_ = std::numeric_limits<double>::infinity(), yInicio_ = 0;
    bool conContenido_ = false, repetirPendiente_ = false, saltoPendiente_ = false;
    Columnas col_;
    std::vector<bool> abiertos_;
    bool unRegistro_ = false, leido_ = false, hayRegistro_ = false;
    long sinAvance_ = 0;
};

}  // namespace informes
