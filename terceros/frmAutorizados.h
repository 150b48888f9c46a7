#pragma once
// The persons a party authorises to sign for it, each with a position: the links of one party, the
// adding of a link (from a list of natural persons, or through the party picker when the party window
// is not open) and their deletion; also the picker through which the reception chooses one of them.
#include <memory>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmAutorizados.h"

namespace vexa {

inline constexpr const char* TituloSelectorAutorizados = "Seleccionar Tercero Autorizado Entrega";
inline constexpr const char* TextoYaAutorizado =
    "El TERCERO seleccionado ya es Autorizado para esta persona.";
inline constexpr const char* TextoAutorizadoDeSiMismo = "Un TERCERO no puede ser Autorizado de sí mismo.";
inline constexpr const char* TextoAutorizadoEmpresa =
    "El TERCERO seleccionado es una Empresa, y un Autorizado debe ser una Persona Física.";

class frmAutorizados : public ventanas::Ventana, public Ui::frmAutorizados {
    Q_OBJECT
public:
    explicit frmAutorizados(QWidget* padre = nullptr);
    ~frmAutorizados() override;

    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

    // "Atras" of the candidates' toolbar: the first chosen person goes on to the position frame.
    void AtrasCandidatos();
    bool CargarRejillaAutorizados();
    bool CargarRejillaAutorizadosAñadir();
    void AccionAñadir();
    void AccionBorrar();
    void cmdAceptarAutorizadosAñadir_Click();
    void cmdCancelarAutorizadosAñadir_Click();

    MarcoLista& Lista() { return *lista_; }
    MarcoLista& ListaCandidatos() { return *candidatos_; }
    const std::string& OrdenCandidatos() const { return ordenCandidatos_; }

protected:
    // Leaving the position frame with a position typed asks before it is dropped.
    std::string PreguntaAlSalir() const override;

private:
    // Message 600 or 268 and the end of the program when more transactions are pending on the
    // shared connection than the reception editor's state allows.
    void ComprobarNivelTransaccion();
    void MostrarVistaPrincipal();
    // The position frame for person `nombre` (`cifNif`), naming the person and the authorising party.
    void AbrirCargo(const std::string& nombre, const std::string& cifNif);
    // The checks a person passes before becoming an authorised person of this party; false after
    // showing the reason.
    bool ComprobarCandidato(double id, const std::string& cifNif, bool comprobarEmpresa);
    bool PuedeActuar();

    std::unique_ptr<MarcoLista> lista_;
    std::unique_ptr<MarcoLista> candidatos_;
    std::string ordenCandidatos_ = " ORDER BY Cif_Nif";
    double idElegido_ = 0;  // the person the position frame will link
};

}  // namespace vexa
