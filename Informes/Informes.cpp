#include "Informes/Informes.h"

#include "ado/Literales.h"
#include "vb/ErrorVB.h"

namespace vexarep {

std::string ConsultaEmpresa(FormaEmpresa forma) {
    const std::string cfg = "Configuracion_VEXA_Desmotadora.";
    if (forma == FormaEmpresa::CuatroTablas)
        return "SELECT Denominacion_Factoria, Codigo_Factoria, Campaña, Cif_Nif_Empresa, Nombre_Empresa, "
               "Direccion_Empresa, ProvinciaFactoria.Descripcion as DesmotadoraProvincia, "
               "MunicipioFactoria.Descripcion as DesmotadoraMunicipio, Codigo_Postal_Factoria as CP, " +
               cfg + "Codigo_Provincia as CodigoProvinciaFactoria, " + cfg +
               "Codigo_Ine_Municipio as CodigoMunicipioFactoria, MunicipioDesmotadora.Descripcion as "
               "MunicipioFabrica "
               "FROM Configuracion_VEXA_Desmotadora, Provincias as ProvinciaFactoria, Municipios_Ine as "
               "MunicipioFactoria, Municipios_Ine as MunicipioDesmotadora "
               "WHERE " +
               cfg + "Codigo_Provincia_Empresa = ProvinciaFactoria.Codigo_Provincia AND " + cfg +
               "Codigo_Ine_Municipio_Empresa = MunicipioFactoria.Codigo_Ine_Municipio AND " + cfg +
               "Codigo_Provincia_Empresa = MunicipioFactoria.Codigo_Provincia AND " + cfg +
               "Codigo_Ine_Municipio = MunicipioDesmotadora.Codigo_Ine_Municipio AND " + cfg +
               "Codigo_Provincia = MunicipioDesmotadora.Codigo_Provincia";
    const std::string sufijo = forma == FormaEmpresa::DireccionEmpresa ? "_Empresa" : "";
    return "SELECT Denominacion_Factoria, Codigo_Factoria, Campaña, Cif_Nif_Empresa, Nombre_Empresa, "
           "Direccion_Empresa, Direccion_Factoria, Codigo_Postal_Empresa as CP, "
           "ProvinciaFactoria.Descripcion as "
           "DesmotadoraProvincia, MunicipioFactoria.Descripcion as DesmotadoraMunicipio, " +
           cfg + "Codigo_Provincia as CodigoProvinciaFactoria, " + cfg +
           "Codigo_Ine_Municipio as CodigoMunicipioFactoria "
           "FROM Configuracion_VEXA_Desmotadora, Provincias as ProvinciaFactoria, Municipios_Ine as "
           "MunicipioFactoria "
           "WHERE " +
           cfg + "Codigo_Provincia" + sufijo + " = ProvinciaFactoria.Codigo_Provincia AND " + cfg +
           "Codigo_Ine_Municipio" + sufijo + " = MunicipioFactoria.Codigo_Ine_Municipio AND " + cfg +
           "Codigo_Provincia" + sufijo + " = MunicipioFactoria.Codigo_Provincia";
}

ado::Connection& Informes::Cnx() const {
    if (!conexion_ || !conexion_->Abierta())
        throw vb::ErrorVB(ado::errores::Cerrado, "Informes",
                          "La biblioteca de informes no tiene una conexión abierta con la base de datos.");
    return *conexion_;
}

std::unique_ptr<acrHojaLote> Informes::HojaLote(double Id) const {
    ado::Connection& c = Cnx();
    auto informe = std::make_unique<acrHojaLote>(c);
    informe->rsInforme = AbrirConsultaInforme(
        c,
        "SELECT Numero_Lote as NumeroLote, Lotes.Tren_Desmotado as TrenDesmotado, Lotes.Numero_Balas as "
        "NumeroBalasLote, Lotes.Peso as PesoLote, Lotes.Tipo_Bala as TipoBala, Grado, Sistema_Desmotado as "
        "SistemaDesmotado, Balas.Numero_Bala as NumeroBala, Balas.Peso_Neto  as PesoBala, "
        "Lotes.Fecha_Creacion "
        "as FechaCreacion, Balas.Tren_Desmotado as TrenDesmotadoBalas "
        "FROM Balas, Lotes "
        "WHERE Lotes.Id = " +
            ado::SqlNumero(vb::Variant(Id)) +
            " AND Balas.Id_Lote = Lotes.Id ORDER BY Balas.Tren_Desmotado, Balas.Numero_Bala");
    informe->rsEmpresa = AbrirConsultaInforme(c, ConsultaEmpresa(FormaEmpresa::DireccionFactoria));
    informe->CodigoSeguridadInforme.clear();
    return informe;
}

std::unique_ptr<acrStockBalas> Informes::StockBalas() const {
    ado::Connection& c = Cnx();
    auto informe = std::make_unique<acrStockBalas>(c);
    informe->rsInforme = AbrirConsultaInforme(
        c,
        "SELECT Numero_Bala, Tipo, Origen, Peso_Entrada FROM Stock_Balas WHERE Salida=False ORDER BY "
        "Numero_Bala");
    informe->rsEmpresa = AbrirConsultaInforme(c, ConsultaEmpresa(FormaEmpresa::CuatroTablas));
    return informe;
}

}  // namespace vexarep
