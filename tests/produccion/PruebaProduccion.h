#pragma once
// Fixture of the production tests: the party fixture's gin (code "01", clock at 15/10/2023 10:00) with
// a yield of 33 %, seeds at 55 % and oils switched on at 10 %, its configuration read, a gin-staff
// signer, and helpers that store bales and read tables back as text.
#include <map>
#include <string>
#include <vector>

#include "shell/PruebaTerceros.h"
#include "shell/basVEXA.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"

namespace pruebas {

class PruebaProduccion : public PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        Sql("UPDATE Configuracion_VEXA_Desmotadora SET Rendimiento_Teorico_Desmotacion = 33, "
            "Porcentaje_Semillas = 55, Porcentaje_Aceites = 10, Porcentaje_Borras = 2, Porcentaje_Linters = "
            "3, "
            "Porcentaje_Fibrilla = 1, Aceites_Automatico = -1, Borras_Automatico = 0, Linters_Automatico = "
            "0, "
            "Fibrilla_Automatico = 0");
        ASSERT_TRUE(vexa::LeerConfiguracionVEXADesmotadora());
        idFirmante = Tercero({.cifNif = "12345678Z",
                              .primer = "GARCIA",
                              .segundo = "LOPEZ",
                              .nombre = "ANA",
                              .personal = true});
    }

    // A bale stored as the editor stores it.
    double Bala(const std::string& tren, int numero, const std::string& fecha, std::int32_t peso,
                const std::string& tipo = "0", double humedad = 0) {
        auto& b = *vexa::oBalas;
        b.LimpiarCampos();
        b.NumeroBala(vb::Format(vb::Variant(numero), "00000"));
        b.TrenDesmotado(tren);
        b.FechaCreacion(*vb::LeerFecha(fecha));
        b.IdHigrometro(0);
        b.Humedad(static_cast<float>(humedad));
        b.TurnoDesmotacion("A");
        b.TipoBala(tipo);
        b.PesoNeto(peso);
        b.NumeroPaqueteSSCC(0);
        b.NumeroPaquete(0);
        b.Añadir(true);
        return b.Id();
    }

    // Every row of a query, each as its columns' texts joined by "|".
    std::vector<std::string> Filas(const std::string& sentencia) {
        ado::Recordset rs;
        rs.Open(sentencia, *vexa::ConexionBD);
        std::vector<std::string> r;
        while (!rs.Eof()) {
            std::string fila;
            for (long i = 0; i < rs.FieldCount(); ++i) {
                const vb::Variant& v = rs.Fields(i).Value();
                fila += (i ? "|" : "") + (v.esNull() ? std::string("<Null>") : vb::Texto(v));
            }
            r.push_back(fila);
            rs.MoveNext();
        }
        return r;
    }

    // The whole content of the tables a bale-book sheet touches (audit stamps aside).
    std::map<std::string, std::vector<std::string>> Foto() {
        std::map<std::string, std::vector<std::string>> f;
        f["Balas"] = Filas(
            "SELECT Id, Tren_Desmotado, Numero_Bala, Id_Hoja_Libro_Balas, Id_Lote FROM Balas ORDER BY Id");
        f["Hojas"] = Filas("SELECT * FROM Hojas_Libro_Balas ORDER BY Id");
        f["Productos"] = Filas("SELECT * FROM Productos_Desmotacion ORDER BY Id");
        f["Lineas"] = Filas("SELECT * FROM Contabilidad_Balas ORDER BY Id");
        f["Stock"] = Filas("SELECT * FROM Stock_Balas ORDER BY Id");
        f["Algodon"] = Filas("SELECT * FROM Contabilidad_Algodon ORDER BY Id");
        return f;
    }

    double idFirmante = 0;
};

}  // namespace pruebas
