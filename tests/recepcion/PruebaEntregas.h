/*
 * Gives tests of delivery handling a ready session, a database with two third parties, and helpers
 * that insert rows directly. The set-up puts an in-memory printer in place of the real print
 * system, so whatever the tested code prints can be read back as text through the fixture's
 * pointer. A test normally inserts a delivery first and passes the Id it returns to the grower
 * helpers, which link their rows to it. Deliveries also refer to the carrier and quality third
 * parties created during set-up, so they can only be inserted after it.
 */
#pragma once
// Fixture of the reception windows: the exchange fixture's gin (code "01", clock at 15/10/2023
// 10:00, exchange folder in a temporary place) with a reception user, deliveries and their growers
// written straight into the database, and a print system that keeps what it was asked to print.
#include <memory>
#include <string>
#include <vector>

#include "informes/Documento.h"
#include "informes/Salida.h"
#include "intercambio/PruebaIntercambio.h"
#include "shell/VentanaLista.h"
#include "shell/basImpresion.h"
#include "shell/basRutinas.h"

namespace pruebas {

// Prints nothing: keeps each document's name and its laid-out texts.
class ImpresoraMemoria : public vexa::SistemaImpresion {
public:
    std::vector<std::string> Impresoras() override {
        // The flag empties only this list; the default name and opening a printer answer the same
        // either way.
        return sinImpresoras ? std::vector<std::string>{} : std::vector<std::string>{"Oficina"};
    }
    std::string Predeterminada() override { return "Oficina"; }
    // Accepts whatever name it is given and returns default details, so the optional is never
    // empty.
    std::optional<vexa::InformacionImpresora> Abrir(const std::string&) override {
        return vexa::InformacionImpresora{};
    }
    void Imprimir(const informes::Documento& doc, const informes::OpcionesImpresion&) override {
        // Both vectors grow together, so the same index in each refers to the same document, in
        // printing order. The print options are ignored.
        nombres.push_back(doc.nombre);
        volcados.push_back(informes::Volcar(doc));
    }
    std::vector<std::string> nombres, volcados;
    bool sinImpresoras = false;  // a workstation with no printer installed
};

class PruebaEntregas : public PruebaIntercambio {
protected:
    void SetUp() override {
        // The base set-up goes first because the steps below already use the database connection
        // and the ui object.
        PruebaIntercambio::SetUp();
        vexa::OlvidarListasRecordadas();
        // Resetting the whole user before filling in two fields keeps permissions from an earlier
        // test out of this one.
        vexa::UsuarioSesion = {};
        vexa::UsuarioSesion.Codigo = "BASCUL";
        vexa::UsuarioSesion.Recepcion = true;
        // A new printer for each test starts with empty vectors; the fixture keeps its own pointer
        // so that the test can inspect them after printing.
        impresora = std::make_shared<ImpresoraMemoria>();
        vexa::InstalarSistemaImpresion(impresora);
        // Every document prints straight away.
        vexa::ConexionBD->Execute(
            "UPDATE Configuracion_Impresos SET Previsualizar = False, Dialogo_Impresion = False");
        ui->AceptarAvisosSinRespuesta(true);
        // The gin's and the company's places exist, so the documents get their company row.
        vexa::ConexionBD->Execute(
            "UPDATE Configuracion_VEXA_Desmotadora SET Codigo_Provincia = '06', Codigo_Ine_Municipio = "
            "'083', "
            "Codigo_Provincia_Empresa = '11', Codigo_Ine_Municipio_Empresa = '020'");
        Configurar();
        calidad = Tercero("55555555K", "SANZ", "VEGA");
        transportista = Tercero("B11111111", "TRANSPORTES DEL SUR SL");
    }
    void TearDown() override {
        // The print system is installed outside the fixture, so this test's printer is withdrawn
        // here, before the base tear-down, in the reverse order of the set-up.
        vexa::InstalarSistemaImpresion(nullptr);
        PruebaIntercambio::TearDown();
    }

    // A delivery of `dia` (today by default), typed that day, at `hora`, centre "00"; returns its Id.
    double Entrega(const std::string& numero, std::int32_t neto, vb::Fecha dia = F(15, 10),
                   bool multiple = false, int hora = 9) {
        // The weights are kept consistent by deriving the gross from the net: a net of 20000 gives
        // a gross of 34000 with the fixed vehicle tare of 14000 and no sack tare. The time is
        // always five past the given hour, so the default is 09:05, before the fixture's 10:00
        // clock.
        return Insertar("Entregas", {{"Numero_Entrega", vb::Variant(numero)},
                                     {"Codigo_Centro_Recepcion", vb::Variant(std::string("00"))},
                                     {"Fecha_Recepcion", vb::Variant(dia)},
                                     {"Fecha_Alta", vb::Variant(dia)},
                                     {"Hora_Recepcion", vb::Variant(vb::TimeSerial(hora, 5, 0))},
                                     {"Id_Tercero_Transportista", vb::Variant(transportista)},
                                     {"Id_Tercero_Cont_Calidad", vb::Variant(calidad)},
                                     {"Peso_Neto", vb::Variant(neto)},
                                     {"Peso_Bruto", vb::Variant(neto + 14000)},
                                     {"Tara_Vehiculo", vb::Variant(std::int32_t{14000})},
                                     {"Id_Relacion_Entrada", vb::Variant(0.0)},
                                     {"Tara_Sacos", vb::Variant(std::int32_t{0})},
                                     {"Humedad", vb::Variant(8.5)},
                                     {"Impurezas", vb::Variant(2.0)},
                                     {"Tipo_Embalaje", vb::Variant(std::string("A"))},
                                     {"Tipo_Entrega", vb::Variant(std::string("A"))},
                                     {"Codigo_Desmotadora_Origen", vb::Variant(std::string("00"))},
                                     {"Matricula_Vehiculo_Traccion", vb::Variant(std::string("1234ABC"))},
                                     {"Matricula_Contenedor", vb::Variant(std::string("R5678BBC"))},
                                     {"Numero_Documento_Calidad", vb::Variant(std::int32_t{0})},
                                     {"Entrega_Multiple", vb::Variant(multiple)}});
    }
    // Adds one grower's share of a delivery and returns what the insert gives back. The kilos are
    // not checked against the delivery's net weight, so a test that needs them to match must split
    // it itself, for example 12000 and 8000 for 20000.
    double Cultivador(double entrega, double tercero, std::int32_t kilos, const std::string& solicitud = "") {
        return Insertar("Cultivadores_Entrega",
                        {{"Id_Entrega", vb::Variant(entrega)},
                         {"Id_Tercero_Cultivador", vb::Variant(tercero)},
                         {"Peso_Neto", vb::Variant(kilos)},
                         {"Numero_Solicitud_Pago_Unico",
                          solicitud.empty() ? vb::Variant(vb::Null) : vb::Variant(solicitud)},
                         {"Comunidad_Autonoma", vb::Variant(std::string("01"))},
                         {"NumeroContrato1", vb::Variant(std::string("00000001"))}});
    }
    void SinSolicitud(double entrega, double tercero, int orden) {
        // The same third party is stored as grower and signatory. The date is fixed text, whatever
        // day the delivery has, and the order is also stored as text, so 1 becomes "1".
        Insertar("Cultivadores_Sin_Solicitud", {{"Id_Entrega", vb::Variant(entrega)},
                                                {"Id_Tercero", vb::Variant(tercero)},
                                                {"Id_Firmante", vb::Variant(tercero)},
                                                {"Fecha", vb::Variant(std::string("15/10/2023"))},
                                                {"Orden", vb::Variant(std::to_string(orden))}});
    }

    std::shared_ptr<ImpresoraMemoria> impresora;
    // Ids filled in by the set-up and written into each delivery; they stay at zero until then.
    double transportista = 0, calidad = 0;
};

}  // namespace pruebas
