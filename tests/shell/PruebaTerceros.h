#pragma once
// Fixture of the party windows' tests: the program's shared objects on a new gin database, a user
// logged on, the run-wide list state of the party windows reset, and helpers to store parties and
// the rows that refer to them, to read them back, and to read the boxes the windows showed.
#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "PruebaPrograma.h"
#include "shell/Globales.h"
#include "shell/VentanaLista.h"
#include "shell/basCifNif.h"
#include "shell/basDerechos.h"
#include "terceros/basTerceros.h"
#include "vb/Conversion.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUIGuion.h"
#include "ventanas/Ventana.h"

namespace pruebas {

struct DatosTercero {
    double id = 0;
    std::string cifNif;
    std::string primer;
    std::string segundo;
    std::string nombre;
    bool cultivador = false;
    bool personal = false;
    bool controlador = false;
    bool transportista = false;
    bool extranjero = false;
    std::string correo;
};

class PruebaTerceros : public PruebaPrograma {
protected:
    void SetUp() override {
        PruebaPrograma::SetUp();
        ui->AceptarAvisosSinRespuesta(true);
        vexa::UsuarioSesion = {};
        vexa::UsuarioSesion.Codigo = "ADMIN";
        vexa::UsuarioSesion.Administrador = true;
        vexa::FiltroEsCultivador = vexa::FiltroEsPersonalDesmotadora = false;
        vexa::FiltroEsControlador = vexa::FiltroEsTransportista = false;
        vexa::TercerosSeleccionados.reset();
        vexa::AutorizadosSeleccionados.reset();
        vexa::UltimoTerceroSeleccionado = 0;
        vexa::IdTerceroAutorizadorActual = 0;
        vexa::OlvidarListasRecordadas();
    }
    void TearDown() override {
        vexa::UsuarioSesion = {};
        PruebaPrograma::TearDown();
    }

    // A valid company CIF with that form letter and seven digits.
    static std::string Cif(const std::string& letra, const std::string& digitos) {
        return letra + digitos + vexa::CalcularDigitoCif(digitos);
    }

    double Tercero(const DatosTercero& d) {
        static double siguiente = 10000000001;
        const double id = d.id != 0 ? d.id : siguiente++;
        auto b = [](bool v) { return vb::Variant(std::int32_t(v ? -1 : 0)); };
        vexa::ConexionBD->Execute(
            "INSERT INTO Terceros (Id, Cif_Nif, Primer_Apellido_Razon_Social, Segundo_Apellido, Nombre, "
            "Es_Cultivador, Es_Personal_Desmotadora, Es_Controlador, Es_Transportista, Extranjero, "
            "Correo_Electronico, Direccion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {vb::Variant(id), vb::Variant(d.cifNif), vb::Variant(d.primer), vb::Variant(d.segundo),
             vb::Variant(d.nombre), b(d.cultivador), b(d.personal), b(d.controlador), b(d.transportista),
             b(d.extranjero), vb::Variant(d.correo), vb::Variant(std::string("CALLE VIEJA 1"))});
        return id;
    }

    void Sql(const std::string& sentencia, const std::vector<vb::Variant>& parametros = {}) {
        vexa::ConexionBD->Execute(sentencia, parametros);
    }

    // The first column of every row of a query, as text.
    std::vector<std::string> Columna(const std::string& sentencia) {
        ado::Recordset rs;
        rs.Open(sentencia, *vexa::ConexionBD);
        std::vector<std::string> r;
        while (!rs.Eof()) {
            const vb::Variant& v = rs.Fields(0L).Value();
            r.push_back(v.esNull() ? "<Null>" : vb::Texto(v));
            rs.MoveNext();
        }
        return r;
    }
    long Contar(const std::string& sentencia) { return static_cast<long>(Columna(sentencia).size()); }
    std::string Valor(const std::string& sentencia) {
        auto c = Columna(sentencia);
        return c.empty() ? "<ninguna>" : c.front();
    }

    // The cells of one grid column, in grid order.
    static std::vector<std::string> Celdas(const ventanas::Rejilla& g, const std::string& columna) {
        std::vector<std::string> r;
        const int c = g.ColumnaPorNombre(columna);
        for (int f = 0; f < g.Filas(); ++f) r.push_back(g.TextoCelda(f, c));
        return r;
    }
    static int FilaDe(const ventanas::Rejilla& g, const std::string& cifNif) {
        const int c = g.ColumnaPorNombre("CifNif");
        for (int f = 0; f < g.Filas(); ++f)
            if (g.TextoCelda(f, c) == cifNif) return f;
        return -1;
    }
    // Makes row `cifNif` current and the only one selected.
    static void Elegir(ventanas::Rejilla& g, const std::string& cifNif) {
        const int f = FilaDe(g, cifNif);
        ASSERT_GE(f, 0) << cifNif;
        g.FilaActual(f);
        g.LimpiarSeleccionFilas();
        g.SeleccionarFila(f);
    }

    // Texts of the boxes shown since the last call, and forgets them.
    std::vector<std::string> Mensajes() {
        std::vector<std::string> r;
        for (const auto& m : ui->Mensajes()) r.push_back(m.texto);
        ui->OlvidarInteracciones();
        return r;
    }
    // Cancels an edit as the clerk does: with something typed, the window's question comes and is
    // answered "Sí" (and forgotten); unchanged, nothing is asked.
    void CancelarEdicion(const ventanas::Ventana& v, const std::function<void()>& cancelar) {
        const bool cambios = v.HayCambios();
        Mensajes();
        if (cambios) ui->ResponderMsgBox(ventanas::vbYes);
        cancelar();
        const auto m = Mensajes();
        ASSERT_EQ(m.size(), cambios ? 1u : 0u);
        if (cambios) {
            EXPECT_EQ(m[0].rfind("¿Desea cancelar la operación", 0), 0u) << m[0];
        }
    }
    // Closes the next error window, noting what it showed.
    void EsperarError(std::string* procedimiento = nullptr) {
        ui->AlMostrar("frmError", [procedimiento](QDialog& d) {
            if (procedimiento) *procedimiento = vexa::ProcedimientoError;
            d.close();
        });
    }

    static std::string T(const QLineEdit* e) { return e->text().toStdString(); }
    static void T(QLineEdit* e, const std::string& s) { e->setText(QString::fromStdString(s)); }
};

}  // namespace pruebas
