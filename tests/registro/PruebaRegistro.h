/*
 * Puts a fixed date, two stored parties and cleared window globals in place before a test, then
 * offers helpers that insert rows straight into the tables and read them back as text. SetUp has
 * to run before a delivery is written, because the delivery row carries the carrier's id obtained
 * there. The inserting helpers draw on one shared counter for their ids, and a test that expects a
 * refusal compares the text of the tables taken before and after the call.
 */
#pragma once
// Fixture of the entry register and raw-cotton tests: the party fixture's database and shared objects,
// a gin-staff signer, the run-wide state of the register windows reset, and writers of deliveries and
// raw-cotton movements as reception and the bale book leave them.
#include <QApplication>
#include <cstdio>
#include <string>

#include "registro/basRegistro.h"
#include "shell/PruebaTerceros.h"
#include "shell/basRutinas.h"
#include "shell/basVEXA.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"

namespace pruebas {

class PruebaRegistro : public PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        // Set after the base fixture, so this date is the one in force. The days used by the
        // tests, such as the 15th, come from the same month and stay in the past whatever the
        // machine's date is.
        vb::InstalarReloj(std::make_shared<vb::RelojFijo>(vb::DateSerial(2023, 10, 20)));
        // These are globals that outlive a test. A sheet id or a saved flag left by one test would
        // otherwise be read by the next.
        vexa::ModoGestionRelacionEntradas.clear();
        vexa::IdRelacionEntradasActual = 0;
        vexa::RelacionEntradasGuardada = false;
        firmante = Tercero({.cifNif = "12345678Z",
                            .primer = "GARCIA",
                            .segundo = "LOPEZ",
                            .nombre = "ANA",
                            .personal = true});
        transportista = Tercero({.cifNif = "87654321X", .primer = "TRANSPORTES", .transportista = true});
        vexa::LeerConfiguracionVEXADesmotadora();
        factoria = vb::Texto(vexa::ColConfiguracion.Obtener("Codigo_Factoria"));
        // A fatal failure in SetUp keeps the test body from running. With an empty factory code
        // the checks on delivery names would lose their prefix and prove less.
        ASSERT_FALSE(factoria.empty());
    }

    void TearDown() override {
        PruebaTerceros::TearDown();
        vb::InstalarReloj(nullptr);
    }

public:
    // A complete delivery as reception stores it; 0 kilos and not annulled is an incomplete one.
    double Entrega(const std::string& centro, int numero, vb::Fecha fecha, long neto, bool anulada = false,
                   double relacion = 0) {
        // The counter is raised before use, so the first id is 26000000001. The base differs from
        // one table to another, and a double holds whole numbers of this size exactly.
        const double id = 26000000000.0 + ++n_;
        char texto[8];
        std::snprintf(texto, sizeof texto, "%06d", numero);
        // The tare is fixed at 1000 and the gross weight is derived from it: a net of 700 gives a
        // gross of 1700. A relation of 0 means that the delivery belongs to no sheet.
        Sql("INSERT INTO Entregas (Id, Id_Relacion_Entrada, Codigo_Centro_Recepcion, Numero_Entrega, "
            "Peso_Bruto, "
            "Tara_Vehiculo, Peso_Neto, Fecha_Recepcion, Id_Tercero_Transportista, Tipo_Entrega, "
            "Tipo_Embalaje, "
            "Matricula_Vehiculo_Traccion, Entrega_Multiple, Boleta_Anulada) VALUES (?, ?, ?, ?, ?, 1000, ?, "
            "?, ?, "
            "'N', 'R', '1234ABC', 0, ?)",
            {vb::Variant(id), vb::Variant(relacion), vb::Variant(centro), vb::Variant(std::string(texto)),
             vb::Variant(neto + 1000), vb::Variant(neto), vb::Variant(fecha), vb::Variant(transportista),
             vb::Variant(std::int32_t(anulada ? -1 : 0))});
        return id;
    }
    double Movimiento(vb::Fecha fecha, const std::string& es, long cantidad, double libro = 0,
                      double relacion = 0) {
        const double id = 24000000000.0 + ++n_;
        Sql("INSERT INTO Contabilidad_Algodon (Id, Fecha_Asiento, Entrada_Salida, Concepto, Cantidad, "
            "Id_Libro_Contabilidad, Id_Relacion_Entrada) VALUES (?, ?, ?, 'ASIENTO', ?, ?, ?)",
            {vb::Variant(id), vb::Variant(fecha), vb::Variant(es), vb::Variant(cantidad), vb::Variant(libro),
             vb::Variant(relacion)});
        return id;
    }
    void CerrarDia(vb::Fecha fecha) {
        Sql("INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre) VALUES (?, ?)",
            {vb::Variant(23000000000.0 + ++n_), vb::Variant(fecha)});
    }
    // The tables the register writes, one line each, to compare before and after a refusal.
    std::string EstadoRegistro() {
        // The explicit ordering makes two readings of unchanged tables give the same text. A sheet
        // of seven deliveries reads "R 0001/7/11700".
        std::string r;
        for (const auto& f : Columna("SELECT Numero_Relacion & '/' & Numero_Entregas & '/' & Peso_Total FROM "
                                     "Relacion_De_Entradas ORDER BY Numero_Relacion"))
            r += "R " + f + "\n";
        for (const auto& f :
             Columna("SELECT Numero_Entrega & '/' & Codigo_Centro_Recepcion & '/' & "
                     "Id_Relacion_Entrada FROM Entregas ORDER BY Codigo_Centro_Recepcion, Numero_Entrega"))
            r += "E " + f + "\n";
        for (const auto& f : Columna("SELECT Entrada_Salida & '/' & Cantidad & '/' & Concepto FROM "
                                     "Contabilidad_Algodon ORDER BY Id"))
            r += "C " + f + "\n";
        return r;
    }

    static vb::Fecha Dia(int d) { return vb::DateSerial(2023, 10, d); }

    double firmante = 0, transportista = 0;
    std::string factoria;
    long n_ = 0;
};

}  // namespace pruebas
