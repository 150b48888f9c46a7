#pragma once
// Fixture of the ginning-products accounting tests: the party fixture's gin database with the gin's
// configuration read and the clock fixed on 20/11/2023, and helpers to store product entries, bale
// stock rows, book sheets and closed days, and to read the stock of a bale back.
#include <string>

#include "ado/Literales.h"
#include "productos/basContabilidadProductos.h"
#include "shell/PruebaTerceros.h"
#include "shell/basVEXA.h"
#include "vb/Reloj.h"

namespace pruebas {

class PruebaProductos : public PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        vb::InstalarReloj(
            std::make_shared<vb::RelojFijo>(vb::Fecha(vb::DateSerial(2023, 11, 20).serial + 0.5)));
        ASSERT_TRUE(vexa::LeerConfiguracionVEXADesmotadora());
        vexa::ModoGestionContabilidadProductos.clear();
        vexa::IdAsientoProductosActual = 0;
        vexa::DatosModificados = false;
    }

    static vb::Fecha Dia(int d, int m = 11) { return vb::DateSerial(2023, m, d); }

    double Asiento(const std::string& tipo, const std::string& op, long cantidad, vb::Fecha fecha = Dia(10),
                   double idLibroBalas = 0, double idLibroProductos = 0, long balas = 0) {
        const double id = 20000000000.0 + ++ids_;
        Sql("INSERT INTO Productos_Desmotacion (Id, Numero_Albaran, Fecha_Asiento, Entrada_Salida, "
            "Tipo_Producto, "
            "Concepto, Produccion, Cantidad, Cantidad_Origen, Origen_Produccion, Numero_Balas, "
            "Id_Libro_Balas, "
            "Id_Libro_Productos, Id_Tercero) VALUES (?, ?, ?, ?, ?, 'COMPRA', 'P', ?, ?, '01', ?, ?, ?, 0)",
            {id, "ALB" + std::to_string(ids_), vb::Variant(fecha), op, tipo, vb::Variant(cantidad),
             vb::Variant(cantidad), vb::Variant(balas), idLibroBalas, idLibroProductos});
        return id;
    }
    void Stock(const std::string& bala, const std::string& tipo, const std::string& origen, double peso,
               bool salida = false) {
        Sql("INSERT INTO Stock_Balas (Id, Numero_Bala, Salida, Tipo, Origen, Peso_Entrada, Peso_Salida) "
            "VALUES "
            "(?, ?, ?, ?, ?, ?, 0)",
            {20100000000.0 + ++ids_, bala, vb::Variant(salida), tipo, origen, peso});
    }
    void CerrarDia(vb::Fecha fecha) {
        Sql("INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre) VALUES (?, ?)",
            {20200000000.0 + ++ids_, vb::Variant(fecha)});
    }
    // The bale's stock rows of that type and origin: "in 500/0", "out 500/300", one per row, "|" between.
    std::string EstadoStock(const std::string& bala, const std::string& tipo = "F",
                            const std::string& origen = "P") {
        ado::Recordset rs;
        rs.Open("SELECT Salida, Peso_Entrada, Peso_Salida FROM Stock_Balas WHERE Numero_Bala = '" + bala +
                    "' AND Tipo = '" + tipo + "' AND Origen = '" + origen + "' ORDER BY Id",
                *vexa::ConexionBD);
        std::string r;
        for (; !rs.Eof(); rs.MoveNext()) {
            if (!r.empty()) r += "|";
            r += std::string(vb::CBool(rs.Fields(0L).Value()) ? "out " : "in ") +
                 vb::Texto(rs.Fields(1L).Value()) + "/" + vb::Texto(rs.Fields(2L).Value());
        }
        return r.empty() ? "none" : r;
    }
    // The weights of the entry's lines in line order, "|" between.
    std::string Pesos(double idAsiento) {
        std::string r;
        for (const auto& p : Columna("SELECT Peso FROM Contabilidad_Balas WHERE Id_Productos = " +
                                     ado::IdSql(idAsiento) + " ORDER BY Id"))
            r += (r.empty() ? "" : "|") + p;
        return r;
    }
    long NumeroBalas(double idAsiento) {
        return std::stol(
            Valor("SELECT Numero_Balas FROM Productos_Desmotacion WHERE Id = " + ado::IdSql(idAsiento)));
    }

private:
    long ids_ = 0;
};

}  // namespace pruebas
