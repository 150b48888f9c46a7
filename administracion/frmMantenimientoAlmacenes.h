#pragma once
// The reception centres: list, view, add with the next code proposed, modify and delete. Codes stay
// unique, and the code deliveries carry can be neither changed nor deleted, nor can the gin's "00".
#include <memory>
#include <string>

#include "shell/VentanaLista.h"
#include "ventanas/Ventana.h"

#include "ui_frmMantenimientoAlmacenes.h"

namespace vexa {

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

    // The code proposed for a new centre: one more than the greatest numeric code, at least two digits.
    static std::string SiguienteCodigoAlmacen();

    MarcoLista& Lista() { return *lista_; }

private:
    bool almacenAñadido_ = false;  // a centre was added since the add frame opened
    void AceptarAñadir();
    void AceptarModificar();
    // The panel's values (the code already upper-cased) into the record object.
    void PonerCampos(const std::string& codigo);
    // False after telling why the code may not be stored (held by another centre, or, when the code
    // changes, carried by deliveries under its old value).
    bool CodigoAdmisible(const std::string& codigo, double id, const std::string& codigoAnterior);
    void MostrarPanel(QWidget* panel, const std::string& titulo);
    void VolverALista(const std::string& titulo);
    // The province item of a code, and the municipality item (cboMunicipios refilled for it).
    std::string TextoProvincia(const std::string& provincia);
    std::string TextoMunicipio(const std::string& provincia, const std::string& municipio);

    std::unique_ptr<MarcoLista> lista_;
    std::string codigoLeido_;  // the code of the centre opened for modification, as stored
};

// True when some delivery carries that centre code.
bool AlmacenConEntregas(const std::string& codigo);

}  // namespace vexa
