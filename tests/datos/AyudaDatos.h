#pragma once
// What the record-class tests share: a fresh gin database per test, its fixed clock, and the check
// of a raised record error (number, source, description).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ado/Literales.h"
#include "ado/ado.h"
#include "comun/BaseDatosPrueba.h"
#include "datos/Entregas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"

namespace pruebas_datos {

// The error `f` raises, or nothing when it raises none.
inline std::optional<vb::ErrorVB> ErrorDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::ErrorVB& e) {
        return e;
    }
    return std::nullopt;
}

inline ::testing::AssertionResult Lanza(const std::function<void()>& f, long numero,
                                        const std::string& fuente,
                                        const std::optional<std::string>& descripcion = std::nullopt) {
    const auto e = ErrorDe(f);
    if (!e) return ::testing::AssertionFailure() << "no error raised, expected " << numero;
    if (e->numero != numero || e->fuente != fuente || (descripcion && e->descripcion != *descripcion))
        return ::testing::AssertionFailure()
               << "raised " << e->numero << " \"" << e->fuente << "\" \"" << e->descripcion << "\", expected "
               << numero << " \"" << fuente << "\"" << (descripcion ? " \"" + *descripcion + "\"" : "");
    return ::testing::AssertionSuccess();
}

inline vb::Fecha Momento(int anio, int mes, int dia, int h, int n, int s, int ms = 0) {
    return vb::Fecha(vb::DateSerial(anio, mes, dia).serial + vb::TimeSerial(h, n, s).serial +
                     ms / 86400000.0);
}

// A text literal for a condition, made by the data layer's helper.
inline std::string Literal(std::string_view texto) {
    return ado::SqlTexto(texto);
}

inline std::string IdSql(double id) {
    return "Id = " + ado::SqlNumero(vb::Variant(id));
}

// A delivery its class takes as it stands: centre 00, number 000012 of 15/10/2023 at 10:30, 15.000 kilos
// gross and 2.500 tare, carried by the party 29635200100 on plate 1234BCD.
inline void LlenarEntrega(vexadat::Entregas& o) {
    o.CodigoCentroRecepcion("00");
    o.NumeroEntrega("000012");
    o.IdTerceroTransportista(29635200100);
    o.IdRelacionEntrada(0);
    o.PesoBruto(15000);
    o.TaraVehiculo(2500);
    o.PesoNeto(12500);
    o.FechaRecepcion(vb::DateSerial(2023, 10, 15));
    o.HoraRecepcion(vb::TimeSerial(10, 30, 0));
    o.TipoEntrega("A");
    o.TipoEmbalaje("R");
    o.MatriculaVehiculo("1234BCD");
}

class ConBaseDatos : public ::testing::Test {
protected:
    ado::Connection& Cn() { return bd_.Conexion(); }
    vb::RelojFijo& Reloj() { return bd_.Reloj(); }

    // One value of one row, read straight from the table.
    vb::Variant Columna(const std::string& tabla, const std::string& columna, double id) {
        ado::Recordset rs;
        rs.Open("SELECT " + columna + " FROM " + tabla + " WHERE " + IdSql(id), Cn());
        if (rs.Eof()) return vb::Variant();
        return rs[columna];
    }
    long Filas(const std::string& tabla, const std::string& condicion = "1 = 1") {
        ado::Recordset rs;
        rs.Open("SELECT COUNT(*) AS n FROM " + tabla + " WHERE " + condicion, Cn());
        return vb::CLng(rs["n"]);
    }

    comun::BaseDatosPrueba bd_;
};

}  // namespace pruebas_datos
