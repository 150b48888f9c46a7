/*
 * Builds the rows behind a reception document on top of the gin database that the base fixture
 * prepares. Each writer fills in one table's columns and hands them to a common insert, which adds
 * the Id and returns it. Those Ids link the rows, so parties come first, then the delivery that
 * names its transporter, then the growers that name both delivery and party.
 */
#pragma once
// Fixture of the reception documents' tests: parties, deliveries and their growers written straight
// into a new gin database (gin "01", campaign 2023).
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "BaseInformes.h"

namespace pruebas {

class PruebaEntregas : public PruebaInformes {
protected:
    // Inserts a row with an Id of its own; returns the Id.
    double Fila(const std::string& tabla, std::vector<std::pair<std::string, vb::Variant>> columnas) {
        // One counter serves all the tables written here: the first row gets 31000000001, the next
        // 31000000002, whatever their tables. A double holds whole numbers of this size exactly.
        const double id = 31000000000.0 + ++ids_;
        columnas.emplace_back("Id", vb::Variant(id));
        std::string cols, marcas;
        std::vector<vb::Variant> valores;
        // Names, marks and values grow in the same pass, so the nth mark matches the nth column.
        // Columns A and B give "A,B,Id" and "?,?,?".
        for (auto& [c, v] : columnas) {
            cols += (cols.empty() ? "" : ",") + c;
            marcas += marcas.empty() ? "?" : ",?";
            valores.push_back(v);
        }
        // Table and column names are pasted into the SQL as they come; only the values are bound.
        Ejecutar("INSERT INTO " + tabla + " (" + cols + ") VALUES (" + marcas + ")", valores);
        return id;
    }
    double Tercero(const std::string& cif, const std::string& primero, const vb::Variant& segundo = Nulo,
                   const vb::Variant& nombre = Nulo) {
        return Fila("Terceros", {{"Cif_Nif", vb::Variant(cif)},
                                 {"Primer_Apellido_Razon_Social", vb::Variant(primero)},
                                 {"Segundo_Apellido", segundo},
                                 {"Nombre", nombre}});
    }
    // A delivery of 12/10/2023 at 09:35, centre "00", transported by `transportista`; `mas` adds or
    // replaces columns.
    double Entrega(const std::string& numero, double transportista,
                   std::vector<std::pair<std::string, vb::Variant>> mas = {}) {
        // The net weight is a literal, 24500 - 14000 = 10500, and is not recalculated: a test that
        // replaces the gross or tare weight must pass a matching Peso_Neto too.
        std::vector<std::pair<std::string, vb::Variant>> c = {
            {"Numero_Entrega", vb::Variant(numero)},
            {"Codigo_Centro_Recepcion", vb::Variant(std::string("00"))},
            {"Fecha_Recepcion", vb::Variant(vb::DateSerial(2023, 10, 12))},
            {"Hora_Recepcion", vb::Variant(vb::TimeSerial(9, 35, 0))},
            {"Id_Tercero_Transportista", vb::Variant(transportista)},
            {"Peso_Bruto", vb::Variant(std::int32_t{24500})},
            {"Tara_Vehiculo", vb::Variant(std::int32_t{14000})},
            {"Peso_Neto", vb::Variant(std::int32_t{10500})},
            {"Numero_Documento_Calidad", vb::Variant(std::int32_t{0})},
            {"Matricula_Vehiculo_Traccion", vb::Variant(std::string("1234ABC"))},
            {"Matricula_Contenedor", vb::Variant(std::string("R-5678-BBC"))},
            {"Identificador_Jaula", vb::Variant(std::string("J1"))},
            {"Humedad", vb::Variant(8.5)},
            {"Impurezas", vb::Variant(2.0)},
            {"Entrega_Multiple", vb::Variant(false)},
        };
        // A default is overwritten in place because an INSERT may not name a column twice. Names
        // are compared exactly, case included; if `mas` repeats one, the last value wins.
        for (auto& [k, v] : mas) {
            bool puesto = false;
            for (auto& [ck, cv] : c)
                if (ck == k) cv = v, puesto = true;
            if (!puesto) c.emplace_back(k, v);
        }
        return Fila("Entregas", std::move(c));
    }
    // `entrega` and `tercero` are Ids returned by Entrega and Tercero. `kilos` is stored as given,
    // with no check against the delivery's net weight, so shares that should add up are the test's
    // responsibility.
    double Cultivador(double entrega, double tercero, std::int32_t kilos, const vb::Variant& solicitud = Nulo,
                      const std::string& contrato1 = "00000001", const std::string& contrato2 = "",
                      const vb::Variant& autorizado = Nulo) {
        return Fila("Cultivadores_Entrega", {{"Id_Entrega", vb::Variant(entrega)},
                                             {"Id_Tercero_Cultivador", vb::Variant(tercero)},
                                             {"Id_Tercero_Autorizado", autorizado},
                                             {"Peso_Neto", vb::Variant(kilos)},
                                             {"Numero_Solicitud_Pago_Unico", solicitud},
                                             {"Comunidad_Autonoma", vb::Variant(std::string("01"))},
                                             {"NumeroContrato1", vb::Variant(contrato1)},
                                             {"NumeroContrato2", vb::Variant(contrato2)}});
    }
    // This row carries the `cif` text and not a party's Id, so it must be spelled as it was for
    // Tercero if both are to mean the same party.
    void Solicitante(const std::string& cif, const std::string& numero) {
        Fila("Solicitudes_Terceros",
             {{"Cif_Nif", vb::Variant(cif)}, {"Numero_Solicitud_Pago_Unico", vb::Variant(numero)}});
    }

private:
    // Separate from the base fixture's private counter of the same name; the different starting
    // numbers keep the two sets of Ids apart.
    long ids_ = 0;
};

}  // namespace pruebas
