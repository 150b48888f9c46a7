#pragma once
// Fixture of the report designs' tests: a new gin database with the gin's and the company's address
// filled in, the report factory on its connection, and small writers of lots, bales and stock rows.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Informes/Informes.h"
#include "comun/BaseDatosPrueba.h"
#include "informes/Documento.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"
#include "vb/Variant.h"

namespace pruebas {

inline const vb::Variant Nulo{vb::NullTag{}};

class PruebaInformes : public ::testing::Test {
protected:
    void SetUp() override {
        base.emplace();
        // The gin in Mérida (Badajoz), its company in Jerez de la Frontera (Cádiz); names as the
        // reference tables would hold them in mixed case, to see the designs' capitals.
        Ejecutar("UPDATE Provincias SET Descripcion = 'Badajoz' WHERE Codigo_Provincia = '06'");
        Ejecutar(
            "UPDATE Municipios_Ine SET Descripcion = 'Mérida' WHERE Codigo_Provincia = '06' AND "
            "Codigo_Ine_Municipio = '083'");
        Ejecutar(
            "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '06', Codigo_Ine_Municipio = "
            "'083', "
            "Direccion_Factoria = 'Ctra. de la Estación, 4', Codigo_Postal_Factoria = '06800', "
            "Codigo_Provincia_Empresa = '11', Codigo_Ine_Municipio_Empresa = '020', "
            "Direccion_Empresa = 'Avda. Alcalde Álvaro Domecq, 1', Codigo_Postal_Empresa = '11405'");
        informes.Conexion(base->Conexion());
    }
    void TearDown() override {
        base.reset();
        // The engine's tests of this program read their dates from the clock they installed.
        vb::InstalarReloj(std::make_shared<vb::RelojFijo>(vb::DateSerial(2017, 10, 15)));
    }

    ado::Connection& Cnx() { return base->Conexion(); }
    void Ejecutar(const std::string& sql, const std::vector<vb::Variant>& p = {}) { Cnx().Execute(sql, p); }

    double NuevoLote(const std::string& tren, const std::string& numero, const vb::Variant& tipo,
                     const vb::Variant& grado, const vb::Variant& sistema, long balas) {
        const double id = 29635200000.0 + ++ids_;
        Ejecutar(
            "INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, Grado, "
            "Sistema_Desmotado, Numero_Balas) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, tren, numero, tipo, vb::Variant(vb::DateSerial(2023, 10, 12)), vb::Variant(220L * balas),
             grado, sistema, vb::Variant(balas)});
        return id;
    }
    void NuevaBala(double idLote, const std::string& tren, const std::string& numero) {
        Ejecutar(
            "INSERT INTO Balas (Id, Tren_Desmotado, Numero_Bala, Tipo_Bala, Peso_Neto, Id_Lote) VALUES (?, "
            "?, "
            "?, '0', 220, ?)",
            {29635300000.0 + ++ids_, tren, numero, idLote});
    }
    void NuevaBalaStock(const std::string& numero, const vb::Variant& tipo, const vb::Variant& origen,
                        double peso, bool salida = false) {
        Ejecutar(
            "INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada) VALUES (?, ?, ?, "
            "?, ?, ?)",
            {29635400000.0 + ++ids_, numero, vb::Variant(salida), tipo, origen, peso});
    }

    std::optional<comun::BaseDatosPrueba> base;
    vexarep::Informes informes;

private:
    long ids_ = 0;
};

// The texts of one control over the whole document, joined by "|" for short comparisons.
inline std::string Unidos(const informes::Documento& doc, std::string_view control) {
    std::string r;
    for (const auto& t : doc.TextosDe(control)) r += (r.empty() ? "" : "|") + t;
    return r;
}

inline std::size_t ContarImagenes(const informes::Documento& doc, int pagina, std::string_view control) {
    std::size_t n = 0;
    for (const auto& e : doc.paginas[static_cast<std::size_t>(pagina)].elementos)
        if (auto* i = std::get_if<informes::ElemImagen>(&e); i && i->control == control && i->imagen) ++n;
    return n;
}

}  // namespace pruebas
