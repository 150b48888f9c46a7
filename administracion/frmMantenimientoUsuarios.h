#pragma once
// The users who may log on and their five rights: list, view, add (numbered by PIN) and modify; users
// are switched off, never deleted. Passwords are never shown: the list and the view leave them out,
// the edit box is masked, and an empty box on modify keeps the stored one.
#include <memory>
#include <optional>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmMantenimientoUsuarios.h"

namespace vexa {

inline constexpr const char* TituloAñadirUsuario = "Añadir Usuario";
inline constexpr const char* TituloModificarUsuario = "Modificar Usuario";
// A user code has exactly this many characters; the box takes no more.
inline constexpr int LargoCodigoUsuario = 6;
// The PIN is the one-byte stamp every row the user writes carries.
inline constexpr int PinMaximo = 255;
inline constexpr const char* TextoPinAgotado =
    "No se pueden añadir más usuarios: el número de usuario (PIN) no puede ser mayor que 255.";

class frmMantenimientoUsuarios : public ventanas::Ventana, public Ui::frmMantenimientoUsuarios {
    Q_OBJECT
public:
    explicit frmMantenimientoUsuarios(QWidget* padre = nullptr);
    ~frmMantenimientoUsuarios() override;

    void Form_Load() override;

    bool CargarRejillaUsuarios();
    void AccionVer();
    void AccionAñadir();
    void AccionModificar();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdCerrar_Click();

    // The PIN of the next user: one more than the highest stored, 2 for the first.
    static std::int32_t SiguientePin();

    MarcoLista& Lista() { return *lista_; }

protected:
    // Leaving the add or modify frame with changes asks before what was typed is dropped.
    std::string PreguntaAlSalir() const override;

private:
    void AceptarAñadir();
    void AceptarModificar();
    // The code in the box, trimmed and upper-cased; nothing after message 240 for the reserved code
    // or the message of a code of another length (the focus back in the box).
    std::optional<std::string> CodigoTecleado();
    // False after message 241 for a code another user has.
    bool CodigoAdmisible(const std::string& codigo, double id);
    void PonerDerechos();
    void MostrarFrames(bool ver, const std::string& titulo);
    void VolverALista();

    std::unique_ptr<MarcoLista> lista_;
    bool activoInicial_ = false;
    bool usuarioAñadido_ = false;
};

}  // namespace vexa
