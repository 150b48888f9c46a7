// Every picker left every way a clerk leaves it: "Atrás", Enter and a double-click choose the row the
// picker stands on; Esc (on the grid or the window), the close box and Alt+F4 choose nothing, show no
// box and hand nothing back, though a row is always current. The picker inside the authorised
// persons window goes back to its list on Esc with no one chosen.
#include <QDialog>
#include <QGroupBox>
#include <functional>
#include <optional>

#include "PruebaTerceros.h"
#include "SalidasSelector.h"
#include "produccion/frmLotes.h"
#include "terceros/basContratos.h"
#include "terceros/frmAutorizados.h"
#include "terceros/frmContratos.h"
#include "terceros/frmTerceros.h"

namespace {

using namespace vexa;
using pruebas::SalidaSelector;

class SalidasSelector : public pruebas::PruebaTerceros {
protected:
    void SetUp() override {
        PruebaTerceros::SetUp();
        Tercero({.cifNif = "33333333P", .primer = "BLANCO", .nombre = "ANA", .cultivador = true});
        diaz = Tercero({.cifNif = "44444444A", .primer = "DIAZ", .nombre = "PEDRO", .cultivador = true});
        cano = Tercero({.cifNif = "11111111H", .primer = "CANO", .nombre = "LUIS", .personal = true});
        mora = Tercero({.cifNif = "22222222J", .primer = "MORA", .nombre = "EVA"});
        for (auto [id, autorizado, cargo] :
             {std::tuple{1.0, cano, "GERENTE"}, std::tuple{2.0, mora, "SOCIA"}})
            Sql("INSERT INTO Autorizados (Id, Id_Tercero_Autorizador, Id_Tercero_Autorizado, "
                "Cargo_Autorizado) VALUES (?, ?, ?, ?)",
                {vb::Variant(id), vb::Variant(diaz), vb::Variant(autorizado),
                 vb::Variant(std::string(cargo))});
        for (auto [id, contrato] : {std::pair{1.0, "01000001"}, std::pair{2.0, "01000002"}})
            Sql("INSERT INTO ContratosTerceros (Id, CifNif, Contrato, Fecha_Contrato, KilosContratados, "
                "Adenda) VALUES (?, '44444444A', ?, ?, 1000, 0)",
                {vb::Variant(id), vb::Variant(std::string(contrato)),
                 vb::Variant(vb::DateSerial(2026, 3, 1))});
        for (auto [id, lote] : {std::pair{1.0, "001"}, std::pair{2.0, "002"}})
            Sql("INSERT INTO Lotes (Id, Tren_Desmotado, Numero_Lote, Tipo_Bala, Fecha_Creacion, Peso, "
                "Numero_Balas) VALUES (?, '1', ?, '0', ?, 0, 0)",
                {vb::Variant(id), vb::Variant(std::string(lote)), vb::Variant(vb::DateSerial(2026, 3, 1))});
    }
    void TearDown() override {
        ContratosSeleccionados.reset();
        LotesSeleccionados.reset();
        PruebaTerceros::TearDown();
    }

    double diaz = 0, cano = 0, mora = 0;
};

// One picker: the window that opens, where its list is, how it is called and what it handed back
// (the code of the chosen row), and the row it opens on.
struct Selector {
    std::string nombre;
    std::string ventana;
    std::function<std::pair<ventanas::Rejilla*, QToolBar*>(QDialog&)> lista;
    std::function<std::optional<std::string>()> elegir;
    std::string actual;
};

TEST_F(SalidasSelector, SoloAtrasEnterYDobleClicEligen) {
    const Selector selectores[] = {
        {"terceros", "frmTerceros",
         [](QDialog& d) {
             auto& f = static_cast<frmTerceros&>(d);
             return std::pair{f.grdTerceros, f.tlbTerceros};
         },
         [] {
             const auto r = ElegirTerceros(RolTercero::Cultivador, false, {}, "44444444A");
             return r ? std::optional(r->front().CifNif) : std::nullopt;
         },
         "44444444A"},
        {"autorizados", "frmAutorizados",
         [](QDialog& d) {
             auto& f = static_cast<frmAutorizados&>(d);
             return std::pair{f.grdAutorizados, f.tlbAutorizados};
         },
         [this] {
             const auto r = ElegirAutorizados(diaz);
             return r ? std::optional(r->front().CifNif) : std::nullopt;
         },
         "11111111H"},
        {"contratos", "frmContratos",
         [](QDialog& d) {
             auto& f = static_cast<frmContratos&>(d);
             return std::pair{f.grdContratos, f.tlbContratos};
         },
         [] {
             const auto r = ElegirContratos("44444444A", "01000002");
             return r ? std::optional(r->front().Contrato) : std::nullopt;
         },
         "01000002"},
        {"lotes", "frmLotes",
         [](QDialog& d) {
             auto& f = static_cast<frmLotes&>(d);
             return std::pair{f.grdLotes, f.tlbLotes};
         },
         [] {
             const auto r = ElegirLotes();
             return r ? std::optional(r->front().numeroLote) : std::nullopt;
         },
         "1001"},
    };
    for (const Selector& s : selectores)
        for (SalidaSelector salida : pruebas::SalidasSelector) {
            SCOPED_TRACE(s.nombre + ", " + pruebas::NombreSalida(salida));
            bool abierta = true;
            ui->AlMostrar(s.ventana, [&](QDialog& d) {
                auto [rejilla, barra] = s.lista(d);
                // The picker stands on a row, which is also the selection a careless Esc took.
                ASSERT_GE(rejilla->FilaActual(), 0);
                pruebas::SalirDelSelector(d, *rejilla, *barra, salida);
                abierta = d.isVisible();
            });
            const std::optional<std::string> elegido = s.elegir();
            EXPECT_FALSE(abierta);
            EXPECT_TRUE(Mensajes().empty());
            if (pruebas::Elige(salida))
                EXPECT_EQ(elegido, std::optional(s.actual));
            else
                EXPECT_EQ(elegido, std::nullopt);
            EXPECT_EQ(ui->RespuestasPendientes(), 0u);
        }
}

// Inside the authorised persons window opened from the party window, the natural persons to link are
// a picker of their own: a choice asks for the position, Esc goes back to the list with no one
// chosen, and the close box leaves the window; nothing is linked until the position is accepted.
TEST_F(SalidasSelector, LosCandidatosDelAutorizadoSoloSeEligenAlPulsarAtrasEnterODobleClic) {
    frmTerceros terceros;
    terceros.Load();
    IdTerceroAutorizadorActual = diaz;
    for (SalidaSelector salida : pruebas::SalidasSelector) {
        SCOPED_TRACE(pruebas::NombreSalida(salida));
        frmAutorizados f;
        f.Show();
        pruebas::Procesar();
        f.Lista().Pulsar("Añadir");
        ASSERT_FALSE(f.fraAutorizadosAñadir->isHidden());
        ventanas::Rejilla& g = *f.grdAutorizadosAñadir;
        Elegir(g, "33333333P");
        pruebas::SalirDelSelector(f, g, *f.tlbAutorizadosAñadir, salida);
        const bool cierra = salida == SalidaSelector::CajaDeCierre || salida == SalidaSelector::AltF4;
        EXPECT_EQ(f.isVisible(), !cierra);
        EXPECT_EQ(!f.fraCargo->isHidden(), pruebas::Elige(salida));
        EXPECT_EQ(!f.fraRejillaAutorizados->isHidden(), !pruebas::Elige(salida) && !cierra);
        EXPECT_TRUE(Mensajes().empty());
        EXPECT_EQ(Contar("SELECT Id FROM Autorizados"), 2);
    }
}

}  // namespace
