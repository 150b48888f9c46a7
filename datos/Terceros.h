#pragma once
// Every party the gin deals with: growers, its own staff, quality controllers and transport
// companies; a person (NIF) or a company (CIF), or a foreign party with any identifier.
#include <optional>
#include <string>
#include <vector>

#include "datos/ClaseTabla.h"

namespace vexadat {

// A column of another table that holds a party's Id, and what a row there makes of the party.
struct ColumnaDeTercero {
    const char* tabla;
    const char* columna;
    // Told after the party's CIF/NIF when a row names him; empty for the grower's deliveries, told in
    // a sentence of their own.
    const char* uso;
    // The party's authorisation links: they go with him (deleted first, in the same transaction).
    bool vinculoPropio = false;
};

// Every column of the schema that names a party by Id, in the order a deletion looks at them.
const std::vector<ColumnaDeTercero>& ColumnasQueNombranTerceros();

// Why a party cannot be deleted: the refusal's text, and whether it is for his deliveries as grower.
struct UsoDeTercero {
    std::string texto;
    bool comoCultivador = false;
};

class Terceros : public ClaseTabla {
public:
    Terceros() : ClaseTabla("Terceros", Variantes{.generacionA = false}) {}

    using ClaseTabla::LeerListaEnRecordset;

    VEXA_PROPIEDAD(double, Id, "Id")
    VEXA_PROPIEDAD(std::string, CifNif, "Cif_Nif")
    VEXA_PROPIEDAD(std::string, CodigoInterno, "Codigo_Interno")
    VEXA_PROPIEDAD(bool, EsControlador, "Es_Controlador")
    VEXA_PROPIEDAD(bool, EsTransportista, "Es_Transportista")
    VEXA_PROPIEDAD(bool, Extranjero, "Extranjero")
    VEXA_PROPIEDAD(bool, EsPersonalDesmotadora, "Es_Personal_Desmotadora")
    VEXA_PROPIEDAD(bool, EsCultivador, "Es_Cultivador")
    VEXA_PROPIEDAD(std::string, Nombre, "Nombre")
    VEXA_PROPIEDAD(std::string, CodigoProvincia, "Codigo_Provincia")
    VEXA_PROPIEDAD(std::string, NumeroSolicitudPagoUnico, "Numero_Solicitud_Pago_Unico")
    VEXA_PROPIEDAD(std::string, CodigoIneMunicipio, "Codigo_Ine_Municipio")
    // The community code lives in the column of the community's number.
    VEXA_PROPIEDAD(std::string, CodigoComunidadAutonoma, "Numero_Comunidad_Autonoma")
    VEXA_PROPIEDAD(std::string, PrimerApellidoRazonSocial, "Primer_Apellido_Razon_Social")
    VEXA_PROPIEDAD(std::string, SegundoApellido, "Segundo_Apellido")
    VEXA_PROPIEDAD(std::string, Direccion, "Direccion")
    VEXA_PROPIEDAD(std::string, CodigoPostal, "Codigo_Postal")
    VEXA_PROPIEDAD(std::string, Telefono, "Telefono")
    VEXA_PROPIEDAD(std::string, Fax, "Fax")
    VEXA_PROPIEDAD(std::string, CorreoElectronico, "Correo_Electronico")
    // The audit dates travel as text: a date read from the row comes back in its text form.
    VEXA_PROPIEDADES_AUDITORIA(std::string)

    bool EsValido() override;
    bool EsValidoAlCambiar(ado::Recordset& fila) override;

    // The first stored row that names the party (his own authorisation links only when `conVinculos`),
    // or nothing; every read by index. A deletion asks it inside its write transaction.
    static std::optional<UsoDeTercero> Uso(ado::Connection& c, double id, const std::string& cifNif,
                                           bool conVinculos);

    // Where a party lives, as the party window lets it be chosen: a postal code of five digits (a
    // foreign party's as his country writes it), a province of the list and a municipality of that
    // province; each may be left empty. The column and the message of the first that fails, or
    // nothing; read through the tables' keys. Every path that stores a party asks it.
    struct LugarRechazado {
        const char* columna;
        std::string mensaje;
    };
    static std::optional<LugarRechazado> LugarNoValido(ado::Connection& c, const std::string& postal,
                                                       const std::string& provincia,
                                                       const std::string& municipio, bool extranjero);
    // The same rule over the row this object holds: a party an older build stored may not keep it.
    std::optional<LugarRechazado> LugarNoValido(ado::Connection& c);

protected:
    void NombresVaciosComoTexto();
    void DatosVaciosComoTexto();
    // One party per CIF/NIF: the look-up runs under the insert's own write lock.
    void ComprobarDuplicado(ado::Connection& c) override;
    // A party any stored row names stays, whatever path deletes him: the links that go with him must
    // be gone before.
    void ComprobarBorrado(ado::Connection& c, ado::Recordset& fila) override;
    // A new party's place, and a stored one's when a change touches it: a party an older build stored
    // with another place keeps it through changes that leave it alone.
    void ComprobarOtrasFilas(ado::Connection& c, bool nueva) override;
    void ComprobarCambio(ado::Connection& c, ado::Recordset& fila) override;

private:
    void ComprobarLugar(ado::Connection& c, const char* fuente);
    // Every rule of a new party (`fila` null), or of a change to the stored row `fila`.
    bool Reglas(ado::Recordset* fila);
    // Whether the bag's names, or the kind of party they go with, differ from the stored row's; always
    // for a new party.
    bool NombresCambian(ado::Recordset* fila, bool empresa, bool extranjero) const;
};

}  // namespace vexadat
