#pragma once
// The service the program runs with: Qt's message box, input and file dialogs, with the buttons in
// Spanish ("Aceptar", "Cancelar", "Sí", "No", "Reintentar", "Anular", "Omitir").
#include <QString>
#include <memory>

#include "ServicioUI.h"

class QMessageBox;
class QWidget;

namespace ventanas {

// The box MsgBox shows, built but not shown: the program's name as title; icon, buttons, default and
// escape button from the style; each button carries its result in the property "resultadoVB". The
// prompt is plain text (never markup) with its line breaks (CR LF, LF CR, CR) made single new lines.
std::unique_ptr<QMessageBox> CrearCajaMensaje(const std::string& prompt, int estilo,
                                              QWidget* padre = nullptr);
// Result of a box after exec(): the button clicked, or ResultadoAlCerrar when none was.
int ResultadoCajaMensaje(const QMessageBox& caja, int estilo);

// "Fichero PDF|*.pdf|Todos|*.*" -> "Fichero PDF (*.pdf);;Todos (*.*)"; patterns joined by ";"
// in one entry are separated by blanks as Qt wants them.
QString FiltroQt(const std::string& filtro);

class ServicioUIQt : public ServicioUI {
public:
    int MsgBox(const std::string& prompt, int estilo) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& titulo,
                                        const std::string& porDefecto) override;
    std::optional<std::filesystem::path> AbrirFichero(const std::string& titulo, const std::string& filtro,
                                                      const std::string& carpetaInicial,
                                                      const std::string& nombrePropuesto) override;
    std::optional<std::filesystem::path> GuardarFichero(const std::string& titulo, const std::string& filtro,
                                                        const std::string& carpetaInicial,
                                                        const std::string& nombrePropuesto) override;
    std::optional<std::filesystem::path> ElegirCarpeta(const std::string& titulo,
                                                       const std::string& carpetaInicial) override;
    bool PropiedadesImpresora(QPrinter& impresora) override;
    int MostrarModal(QDialog& ventana) override;
    void CursorOcupado(bool ocupado) override;
    bool CursorEstaOcupado() const override { return ocupado_; }
    [[noreturn]] void TerminarPrograma(int codigo) override;
    void ErrorNoAtendido(std::exception_ptr error) override;

private:
    std::optional<std::filesystem::path> DialogoFichero(bool guardar, const std::string& titulo,
                                                        const std::string& filtro,
                                                        const std::string& carpetaInicial,
                                                        const std::string& nombrePropuesto);
    bool ocupado_ = false;
};

}  // namespace ventanas
