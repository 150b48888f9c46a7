// A lot's place in its type's run, asked when a number deleted from the middle of the run is given back
// to a lot of its own day (the case that reads most), on a type holding N lots and on one holding 2N:
// the check alone and the whole save through the record class (rolled back), each the median of
// several rounds, with the engine's steps of one of each. Both sizes are measured in the same run, the
// smaller the baseline of the larger. Goal: the check and the save stay flat (as many steps at 2N as
// at N).
// Run from a Release build: bench_lotes_orden [N [rounds]]     (default: 450 200; 2N at most 999)
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BaseMedida.h"
#include "Medidas.h"
#include "datos/Lotes.h"
#include "vb/Formato.h"

using bench::Mediana;
using bench::Segundos;
namespace fs = std::filesystem;

namespace {

struct Figuras {
    long pasos = 0;         // the engine's steps of one check
    long pasosGuardar = 0;  // and of one save
    double comprobar = 0;   // seconds of one check
    double guardar = 0;     // seconds of one save, rolled back
};

// Every step the connection's kept statements spent since the last call.
long Pasos(ado::Connection& c) {
    long pasos = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(c.Nativo(), nullptr); st;
         st = sqlite3_next_stmt(c.Nativo(), st))
        pasos += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
    return pasos;
}

std::string Numero(int n) {
    return vb::Format(vb::Variant(n), "000");
}

[[gnu::noinline]] Figuras Medir(ado::Connection& c, int lotes, int rondas) {
    // A season's lots of fibre over 150 ginning days, in order, the middle one deleted.
    const vb::Fecha inicio = vb::DateSerial(2023, 9, 1);
    const auto dia = [&](int n) { return vb::DateAdd("d", (n - 1) * 150 / lotes, inicio); };
    c.Execute("DELETE FROM Lotes");
    c.BeginTrans();
    for (int n = 1; n <= lotes; ++n)
        c.Execute(
            "INSERT INTO Lotes (Id, Numero_Lote, Tipo_Bala, Tren_Desmotado, Fecha_Creacion, Peso, "
            "Numero_Balas) "
            "VALUES (?, ?, '0', '1', ?, 0, 0)",
            {vb::Variant(static_cast<double>(n)), vb::Variant(Numero(n)), vb::Variant(dia(n))});
    const int medio = lotes / 2;
    c.Execute("DELETE FROM Lotes WHERE Id = ?", {vb::Variant(static_cast<double>(medio))});
    c.CommitTrans();
    Figuras f;
    if (!vexadat::Lotes::FueraDeOrden(c, "0", Numero(medio), dia(medio)).empty()) {
        bench::SeccionSinMedida("lote puesto de nuevo", "la comprobación rechaza el lote en su día");
        return f;
    }
    Pasos(c);
    vexadat::Lotes::FueraDeOrden(c, "0", Numero(medio), dia(medio));
    f.pasos = Pasos(c);
    std::vector<double> comprobar, guardar;
    vexadat::Lotes l;
    l.Conexion(c);
    const auto guardarUno = [&] {
        l.LimpiarCampos();
        l.NumeroLote(Numero(medio));
        l.TrenDesmotado("1");
        l.TipoBala("0");
        l.FechaCreacion(dia(medio));
        l.Peso(0);
        l.NumeroBalas(0);
        const auto t = std::chrono::steady_clock::now();
        c.BeginTrans();
        l.Añadir(false);
        c.RollbackTrans();
        return Segundos(t);
    };
    guardarUno();
    Pasos(c);
    guardarUno();
    f.pasosGuardar = Pasos(c);
    for (int r = 0; r < rondas; ++r) {
        const auto t = std::chrono::steady_clock::now();
        vexadat::Lotes::FueraDeOrden(c, "0", Numero(medio), dia(medio));
        comprobar.push_back(Segundos(t));
        guardar.push_back(guardarUno());
    }
    f.comprobar = Mediana(comprobar);
    f.guardar = Mediana(guardar);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = std::clamp(argc > 1 ? std::atoi(argv[1]) : 450, 2,
                             static_cast<int>(vexadat::Lotes::NumeroMaximo / 2));
    const int rondas = std::max(1, argc > 2 ? std::atoi(argv[2]) : 200);
    const fs::path base = bench::NuevaBaseMedida("lotes-orden");
    {
        ado::Connection c;
        c.Open(base.string());
        const Figuras menor = Medir(c, n, rondas), mayor = Medir(c, 2 * n, rondas);
        std::printf("lote puesto de nuevo en medio de su tipo, en su día (mediana de %d rondas)\n", rondas);
        for (const auto& [lotes, f] : {std::pair{n, menor}, std::pair{2 * n, mayor}})
            std::printf("  %4d lotes: comprobación %4ld pasos %8.1f µs, guardado %4ld pasos %8.1f µs\n",
                        lotes, f.pasos, f.comprobar * 1e6, f.pasosGuardar, f.guardar * 1e6);
        // The steps decide: the same work reads as many rows at both sizes; the times go beside them.
        const auto plana = [&](const std::string& que, long antes, long despues, double tAntes,
                               double tDespues) {
            const std::string meta =
                que + " de " + std::to_string(n) + " a " + std::to_string(2 * n) + " lotes";
            char tiempo[32];
            std::snprintf(tiempo, sizeof tiempo, "%.2fx", tDespues / tAntes);
            if (antes > 0 && despues > 0)
                bench::Meta(meta, static_cast<double>(despues) / antes, 1.0, "x", 2,
                            "pasos " + std::to_string(despues) + " / " + std::to_string(antes) + "; tiempo " +
                                tiempo);
            else
                bench::Meta(meta, std::nullopt, 1.0, "x", 2, "sin pasos medidos");
        };
        plana("comprobación plana", menor.pasos, mayor.pasos, menor.comprobar, mayor.comprobar);
        plana("guardado plano", menor.pasosGuardar, mayor.pasosGuardar, menor.guardar, mayor.guardar);
    }
    fs::remove_all(base.parent_path());
    return bench::CodigoSalida();
}
