// A ticket of Saturday found on Tuesday, after Monday's deliveries of the same centre were typed, their
// sheets made and Monday closed: its refusal names the way as acts, in order, and the acts carried out
// through the program's own windows store it under its own date, and the days close again.
#include <algorithm>

#include "PruebaRecepcion.h"
#include "datos/Entregas.h"
#include "intercambio/basCierreDelDia.h"
#include "recepcion/frmRecepcionAlgodon.h"
#include "registro/basRegistro.h"
#include "vb/Formato.h"
#include "ventanas/LeerCaja.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUI.h"

namespace {

using namespace vexa;
using pruebas::PruebaRecepcion;

vb::Fecha Dia(int d) {
    return vb::DateSerial(2026, 10, d);
}

class EntregaTardia : public PruebaRecepcion {
protected:
    void Hoy(int d) { reloj->Fijar(vb::Fecha(Dia(d).serial + 0.5)); }
    // Typed in the editor with that number and date and stored.
    void Teclear(const std::string& numero, const std::string& dia) {
        EXPECT_EQ(GuardarNueva(numero, dia, true), std::vector<std::string>{}) << numero;
    }
    void Hoja(const std::string& numero, int d) {
        TotalesRelacion t;
        ASSERT_EQ(ValidarEntregas({numero, Dia(d), personal}, t), ResultadoRelacion::Guardada) << numero;
    }
    double IdHoja(const std::string& numero) {
        return vb::Val(Valor("SELECT Id FROM Relacion_De_Entradas WHERE Numero_Relacion = '" + numero + "'"));
    }
    void Cerrar(int d) {
        Mensajes();
        ASSERT_TRUE(AccionAñadirCierre());
        EXPECT_EQ(Mensajes().back(), TextoDiaCerrado(Dia(d)));
    }
    std::vector<std::string> Numeros(int d) {
        return Columna("SELECT Numero_Entrega FROM Entregas WHERE Fecha_Recepcion = '" +
                       vb::FechaISO(Dia(d)) + "' ORDER BY Numero_Entrega");
    }
};

TEST_F(EntregaTardia, ElTicketOlvidadoSeGuardaConSuFechaSiguiendoLosActosDeSuNegativa) {
    Sql("INSERT INTO Cierre_del_Dia (Id, Fecha_Cierre, Numero_Paquete_SSCC) VALUES (22000000001, ?, 0)",
        {vb::Variant(Dia(9))});
    // Saturday: one delivery, its sheet. Monday: two more, their sheet; Tuesday both days are closed.
    Hoy(10);
    Teclear("000001", "10/10/2026");
    Hoy(12);
    Teclear("000002", "12/10/2026");
    Teclear("000003", "12/10/2026");
    Hoja("0001", 10);
    Hoja("0002", 12);
    Hoy(13);
    Cerrar(10);
    Cerrar(12);

    // The forgotten ticket: the closes undone and Monday's sheet deleted, it is still refused, with
    // the way.
    ASSERT_EQ(BorrarUltimoCierre("12/10/2026", 0).Resultado, BorradoCierre::Borrado);
    ASSERT_EQ(BorrarUltimoCierre("10/10/2026", 0).Resultado, BorradoCierre::Borrado);
    ASSERT_EQ(BorrarRelacionEntradas(IdHoja("0002"), Dia(12)), ResultadoBorrado::Borrada);
    const std::vector<std::string> rechazo = GuardarNueva("000004", "10/10/2026", false);
    ASSERT_EQ(rechazo.size(), 1u);
    EXPECT_EQ(
        rechazo[0],
        "La entrega 01000004 del 10/10/2026 no puede recogerse en ninguna hoja del Libro de Registro de "
        "Entradas: su número va tras el de la entrega 01000003, que es de un día posterior "
        "(12/10/2026), y los números de cada centro siguen el orden de los días. La entrega no se ha "
        "guardado.\rPara guardarla con esa fecha:\r"
        "1. Borre del Libro de Registro de Entradas del centro 00 la hoja 0001.\r"
        "2. Borre en Recepción de Algodón las entregas de la 01000003 a la 01000002 (de días "
        "posteriores), de la última a la primera, y retire sus documentos de control.\r"
        "3. Dé de alta la entrega del 10/10/2026 con el número 01000002.\r"
        "4. Vuelva a dar de alta las entregas borradas con los números que siguen y entregue sus "
        "nuevos documentos de control.\r"
        "5. Vuelva a hacer las hojas borradas.");
    f.reset();

    // The acts, carried out as the record class gives them.
    const vexadat::CaminoSalida camino = oEntregas->LeerCabida("00", "000004", Dia(10)).Camino();
    ASSERT_EQ(camino.actos.size(), 5u);
    EXPECT_TRUE(camino.quien.empty());

    EXPECT_EQ(camino.actos[0].hoja, "0001");
    ASSERT_EQ(BorrarRelacionEntradas(IdHoja("0001"), Dia(10)), ResultadoBorrado::Borrada);

    // Both typed on Monday: each is deleted only once asked, naming its control document.
    EXPECT_EQ(camino.actos[1].entregaHasta, "01000003");
    {
        frmRecepcionAlgodon lista;
        lista.Load();
        auto& g = *lista.grdRecepcionAlgodon;
        g.LimpiarSeleccionFilas();
        const int c = g.ColumnaPorNombre("NumeroPartida");
        for (int fila = 0; fila < g.Filas(); ++fila)
            if (g.TextoCelda(fila, c) != "0100000001") g.SeleccionarFila(fila);
        for (int i = 0; i < 3; ++i) ui->ResponderMsgBox(ventanas::vbYes);
        lista.Lista().Pulsar("Borrar");
        const std::vector<std::string> m = Mensajes();
        ASSERT_EQ(m.size(), 4u);
        for (const char* n : {"3", "2"})
            EXPECT_NE(
                std::find(m.begin(), m.end(),
                          std::string("Si borra la entrega 0100000") + n +
                              " del 12/10/2026, que no se dio de alta hoy, retire su documento de control, "
                              "el Nº 0100000" +
                              n + ", que deja de valer.\r¿Desea borrarla?"),
                m.end())
                << n;
        EXPECT_EQ(m.back(), "2 Documento(s) borrado(s).");
    }
    EXPECT_EQ(Numeros(12), std::vector<std::string>{});

    EXPECT_EQ(camino.actos[2].entrega, "01000002");
    Teclear("000002", "10/10/2026");
    Teclear("000003", "12/10/2026");
    Teclear("000004", "12/10/2026");
    EXPECT_EQ(Numeros(10), (std::vector<std::string>{"000001", "000002"}));
    EXPECT_EQ(Numeros(12), (std::vector<std::string>{"000003", "000004"}));

    Hoja("0001", 10);
    Hoja("0002", 12);
    // The books take both days again, and the day after Saturday's closes.
    Cerrar(10);
    Cerrar(12);
    EXPECT_EQ(ConexionBD->NivelTransaccion(), 0);
}

}  // namespace
