#pragma once
// The document viewer: a report's pages on screen with a toolbar. The viewer control (acrVisor) shows
// the pages and offers its own tools; the window adds the program's "Imprimir", which prints through
// the settings of the document's print number.
#include <memory>
#include <string>

#include <QWidget>

#include "informes/Documento.h"
#include "informes/Informe.h"
#include "ventanas/Ventana.h"

class QAction;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QToolBar;

namespace Ui {
class frmVisorDocumentos;
}

namespace vexa {

// The viewer control: the pages of one report, one at a time, and a toolbar whose tools are counted
// from 0 in the order they stand. Its own tools: "Copiar" (the page as a picture), "Buscar" (the
// next page holding a text), "Imprimir informe" (on the report's printer, without dialog), the
// page moves, the zoom, and "Exportar a PDF". Every tool pressed is also announced by ToolbarClick.
class VisorDocumento : public QWidget {
    Q_OBJECT
public:
    explicit VisorDocumento(QWidget* padre = nullptr);

    // The report shown; it is laid out at once (a failure of its layout reaches the caller).
    void Report(std::shared_ptr<informes::Informe> informe);
    const std::shared_ptr<informes::Informe>& Report() const { return informe_; }
    // The pages shown (as laid out when the report was given).
    const informes::Documento& Documento() const { return documento_; }

    int NumeroHerramientas() const;
    QAction* Herramienta(int posicion) const;  // nullptr out of range
    QAction* HerramientaPorTexto(const std::string& caption) const;
    // Switched-off tools are hidden and cannot be pressed.
    void ApagarHerramienta(int posicion);
    QAction* InsertarHerramienta(int posicion, const std::string& caption);
    void IdHerramienta(int posicion, int id);
    int IdHerramienta(int posicion) const;
    // Presses a tool as the user would (nothing for a switched-off tool).
    void Pulsar(QAction* herramienta);

    int PaginaActual() const { return pagina_; }  // from 0
    void IrAPagina(int pagina);
    double Zoom() const { return zoom_; }

signals:
    void ToolbarClick(QAction* Tool);

private:
    QAction* Propia(const char* caption, void (VisorDocumento::*accion)());
    void Mostrar();
    void Copiar();
    void Buscar();
    void ImprimirInforme();
    void Primera() { IrAPagina(0); }
    void Anterior() { IrAPagina(pagina_ - 1); }
    void Siguiente() { IrAPagina(pagina_ + 1); }
    void Ultima() { IrAPagina(documento_.Paginas() - 1); }
    void Ampliar();
    void Reducir();
    void ExportarPdf();

    QToolBar* barra_;
    QScrollArea* area_;
    QLabel* pagina_img_;
    QLabel* lblPagina_;
    std::shared_ptr<informes::Informe> informe_;
    informes::Documento documento_;
    int pagina_ = 0;
    double zoom_ = 1.0;
    std::string buscado_;
};

class frmVisorDocumentos : public ventanas::Ventana {
    Q_OBJECT
public:
    explicit frmVisorDocumentos(QWidget* padre = nullptr);
    ~frmVisorDocumentos() override;

    void Form_Load() override;
    void acrVisor_ToolbarClick(QAction* Tool);

    // The print number of the report shown.
    std::string sDocumento;
    VisorDocumento* acrVisor;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<Ui::frmVisorDocumentos> ui_;
};

}  // namespace vexa
