/*
 * Puts the values shared by the whole run back to a known state before each test, then offers
 * writers that insert rows straight into the database, so a test can prepare its data without
 * opening a window. The writers draw their keys from one counter and return the key of the main
 * row, which links the calls: the result of ContratoDe is what AdendaDe expects. None of them
 * checks that the party or contract it names exists. A derived fixture must call this SetUp before
 * writing anything.
 */
#pragma once
// Fixture of the contract windows' tests: the parties fixture, with writers of contracts, addenda and
// the delivery shares that name contracts, and the run-wide contract values reset.
#include <string>

#include "shell/PruebaTerceros.h"
#include "terceros/basContratos.h"
#include "terceros/frmImpresosTerceros.h"
#include "vb/Fecha.h"
#include "vb/Reloj.h"

namespace pruebas {

class PruebaContratos : public PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        // A fixed date keeps results that depend on today the same on every run; it falls after
        // the default dates of contracts, addenda and deliveries below.
        vb::InstalarReloj(std::make_shared<vb::RelojFijo>(vb::DateSerial(2026, 10, 15)));
        // These are globals that outlive a test: without the reset, a report kind of 7 left by one
        // test would reach the next.
        vexa::CifNifCultivadorContratos.clear();
        vexa::ContratosSeleccionados.reset();
        vexa::ContratoActual = {};
        vexa::TipoInforme = 0;
        vexa::InformesDeContratos = false;
        vexa::CifNifInformeContratos.clear();
        vexa::ModoEdicion.clear();
    }

    // `adenda` only sets the flag, stored as -1 or 0; it writes no addendum row.
    double ContratoDe(const std::string& cifNif, const std::string& numero, double kilos,
                      vb::Fecha fecha = vb::DateSerial(2026, 3, 1), bool adenda = false) {
        const double id = ++ids_;
        Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Fecha_Contrato, KilosContratados, Adenda) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {vb::Variant(id), vb::Variant(cifNif), vb::Variant(numero), vb::Variant(fecha),
             vb::Variant(kilos), vb::Variant(std::int32_t(adenda ? -1 : 0))});
        return id;
    }
    double AdendaDe(double idContrato, std::int32_t numero, double kilos,
                    vb::Fecha fecha = vb::DateSerial(2026, 4, 1)) {
        const double id = ++ids_;
        Sql("INSERT INTO AdendasContratos (Id, Id_Contrato, Numero_Adenda, Fecha_Adenda, Kilos_Adenda) "
            "VALUES "
            "(?, ?, ?, ?, ?)",
            {vb::Variant(id), vb::Variant(idContrato), vb::Variant(numero), vb::Variant(fecha),
             vb::Variant(kilos)});
        // Keeps the contract's flag in step with its new addendum, so callers need not pass
        // `adenda` to ContratoDe.
        Sql("UPDATE ContratosTerceros SET Adenda = -1 WHERE Id = ?", {vb::Variant(idContrato)});
        return id;
    }
    // A delivery of the grower with party Id `idTercero`: its share names up to two contracts.
    double Reparto(double idTercero, const vb::Variant& contrato1, double kilos1,
                   const vb::Variant& contrato2, double kilos2, std::int32_t peso = 0,
                   const std::string& centro = "01", const std::string& numero = "000001") {
        const double entrega = ++ids_;
        // A `peso` of 0 means the sum of both shares: 600 and 400 kilos give 1000. The cast drops
        // any fraction, and delivery and share get the same weight.
        const std::int32_t neto = peso ? peso : static_cast<std::int32_t>(kilos1 + kilos2);
        Sql("INSERT INTO Entregas (Id, Codigo_Centro_Recepcion, Numero_Entrega, Peso_Neto, Fecha_Recepcion, "
            "Entrega_Multiple) VALUES (?, ?, ?, ?, ?, 0)",
            {vb::Variant(entrega), vb::Variant(centro), vb::Variant(numero), vb::Variant(neto),
             vb::Variant(vb::DateSerial(2026, 10, 1))});
        Sql("INSERT INTO Cultivadores_Entrega (Id, Id_Entrega, Id_Tercero_Cultivador, Peso_Neto, "
            "NumeroContrato1, "
            "KilosContrato1, NumeroContrato2, KilosContrato2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {vb::Variant(++ids_), vb::Variant(entrega), vb::Variant(idTercero), vb::Variant(neto), contrato1,
             vb::Variant(kilos1), contrato2, vb::Variant(kilos2)});
        return entrega;
    }

    // The first key is 50000000001, beyond 32 bits, so code that squeezes an Id into a Long would
    // fail here. A double still holds such whole numbers exactly.
    double ids_ = 50000000000;
};

}  // namespace pruebas
