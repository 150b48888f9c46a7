#pragma once
// The reception centres: list, view, add with the next code proposed, modify and delete. Codes stay
// unique, and the code deliveries carry can be neither changed nor deleted, nor can the gin's "00".
#include <memory>
#include <string>
#include <vector>

#include "shell/VentanaLista.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Ventana.h"

#include "ui_frmMantenimientoAlmacenes.h"

namespace vexa {

inline constexpr const char* TituloListaAlmacenes = "Centros de Recepción de Algodón";
inline constexpr const char* TituloAñadirAlmacen = "Añadir Almacen";
inline constexpr const char* TituloModificarAlmacen = "Modificar Almacén";
inline constexpr const char* TextoFaltaProvinciaAlmacen =
    "Es obligatorio indicar la Provincia donde está ubicado el almacén";
inline constexpr const char* TextoFaltaMunicipioAlmacen =
    "Es obligatorio indicar el Municipio donde está ubicado el almacén";
inline constexpr const char* TextoAlmacenConEntregas =
    "Existen Entregas asociadas al Centro de Recepción de Algodón que intenta borrar. Imposible eliminar el "
    "registro.";
inline constexpr const char* TextoCodigoAlmacenRepetido =
    "Ya existe un Centro de Recepción de Algodón con ese código. Introduzca otro código.";
inline constexpr const char* TextoCodigoAlmacenConEntregas =
    "Existen Entregas asociadas al Centro de Recepción de Algodón. Imposible cambiar su código.";

inline constexpr const char* TextoCodigoAlmacen99Ocupado =
    "El código 99 ya está en uso y un código de centro tiene dos cifras. Se propone el primer código libre: ";
inline constexpr const char* TextoSinCodigoAlmacenLibre =
    "Están en uso todos los códigos de centro, del 01 al 99. No se puede añadir otro Centro de Recepción de "
    "Algodón.";
// A centre code is two digits: the official document number holds it in two places.
inline constexpr ventanas::ReglaCodigo ReglaCodigoAlmacen{.largo = 2, .digitos = true};

class frmMantenimientoAlmacenes : public ventanas::Ventana, public Ui::frmMantenimientoAlmacenes {
    Q_OBJECT
public:
    explicit frmMantenimientoAlmacenes(QWidget* padre = nullptr);
    ~frmMantenimientoAlmacenes() override;

    void Form_Load() override;

    bool CargarRejillaAlmacenes();
    void AccionVer();
    void AccionAñadir();
    void AccionModificar();
    void AccionBorrar();
    void cboProvincias_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdCerrar_Click();

    // The code proposed for a new centre: one more than the greatest two-digit code, else the first free
    // one from "01"; empty when every code up to "99" is taken.
    static std::string SiguienteCodigoAlmacen();

    MarcoLista& Lista() { return *lista_; }

protected:
    // Leaving the add or modify panel with changes asks before what was typed is dropped.
    std::string PreguntaAlSalir() const override;

private:
    bool almacenAñadido_ = false;  // a centre was added since the add frame opened
    void AceptarAñadir();
    void AceptarModificar();
    // False after telling the first box whose value its kind refuses: a province or municipality that
    // is not of its list, a postcode that is not five digits.
    bool CajasAdmisibles();
    // The boxes of the centre's record rules, by their messages.
    std::vector<ventanas::CajaDelMensaje> CajasDelRegistro() const;
    // The panel's values (the code already upper-cased) into the record object.
    void PonerCampos(const std::string& codigo);
    // False after telling why the code may not be stored (held by another centre, or, when the code
    // changes, carried by deliveries under its old value).
    bool CodigoAdmisible(const std::string& codigo, double id, const std::string& codigoAnterior);
    void MostrarPanel(QWidget* panel, const std::string& titulo);
    // Back to the list, under the window's own caption.
    void VolverALista();
    // The province item of a code, and the municipality item (cboMunicipios refilled for it).
    std::string TextoProvincia(const std::string& provincia);
    std::string TextoMunicipio(const std::string& provincia, const std::string& municipio);
    // Shows a stored place (or none) in the two lists, each list's index where its text is.
    void MostrarLugar(const std::string& provincia, const std::string& municipio);

    std::unique_ptr<MarcoLista> lista_;
    std::string codigoLeido_;  // the code of the centre opened for modification, as stored
};

// True when some delivery carries that centre code.
bool AlmacenConEntregas(const std::string& codigo);

}  // namespace vexa
