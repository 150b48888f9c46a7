/*
 * Undoes a day's close through the real windows, with the answers scripted beforehand. The
 * database is counted before and after the deletion, and the window's grid in between tells which
 * row to delete. The answers must be queued before "Borrar" is pressed, because the questions come
 * up during that call.
 */
#include "comun/CierreEnVentana.h"

#include <gtest/gtest.h>

#include <QDialog>

#include "intercambio/frmAperturaDia.h"
#include "intercambio/frmCierreDelDia.h"
#include "seguridad/basAlgoritmosSeguridad.h"
#include "shell/Globales.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "ventanas/Rejilla.h"
#include "ventanas/ServicioUIGuion.h"
#include "ventanas/Utilidades.h"

namespace pruebas {

namespace {

// The closes of that day, sent (with a daily file) or all.
long CierresDelDia(vb::Fecha dia, bool soloEnviados) {
    ado::Recordset rs;
    rs.Open(std::string("SELECT count(*) FROM Cierre_del_Dia WHERE Fecha_Cierre = ?") +
                (soloEnviados ? " AND Numero_Paquete_SSCC <> 0" : ""),
            *vexa::ConexionBD, ado::adOpenStatic, ado::adLockReadOnly, {vb::Variant(vb::FechaISO(dia))});
    return rs.Eof() ? 0 : static_cast<long>(vb::Val(vb::Texto(rs.Fields(0).Value())));
}

}  // namespace

CierreDeshecho DeshacerCierreEnSuVentana(ventanas::ServicioUIGuion& ui, vb::Fecha dia) {
    CierreDeshecho r;
    // Read before deleting, since the row that tells whether the close was sent is gone
    // afterwards.
    r.enviado = CierresDelDia(dia, true) > 0;
    // The grid is searched by displayed text, so the day has to be formatted as the list shows it,
    // such as 15/10/2023.
    const std::string texto = vb::Format(vb::Variant(dia), "dd/mm/yyyy");
    vexa::frmCierreDelDia cierres;
    cierres.Load();
    auto& g = *cierres.grdCierreDelDia;
    const int col = g.ColumnaPorNombre("DiaCerrado");
    int fila = -1;
    for (int i = 0; i < g.Filas(); ++i)
        if (g.TextoCelda(i, col) == texto) fila = i;
    // Nothing has been scripted yet at this point, so an early return leaves no answers behind for
    // a later question.
    if (fila < 0) return r;
    r.listado = true;
    g.FilaActual(fila);
    g.LimpiarSeleccionFilas();
    g.SeleccionarFila(fila);
    ui.ResponderMsgBox(ventanas::vbYes);  // delete it?
    if (r.enviado) {
        ui.ResponderMsgBox(ventanas::vbOK);   // it was sent
        ui.ResponderMsgBox(ventanas::vbYes);  // ask for the re-opening
        // Runs once the dialog is shown, because the code is computed from the request fields it
        // displays.
        ui.AlMostrar("frmAperturaDia", [](QDialog& d) {
            auto& apertura = dynamic_cast<vexa::frmAperturaDia&>(d);
            ventanas::PonerTexto(apertura.txtCodigoApertura,
                                 vexa::CalcularCodigoApertura(ventanas::Texto(apertura.txtCodigoFactoria),
                                                              ventanas::Texto(apertura.txtDiaaAbrir),
                                                              ventanas::Texto(apertura.txtFicheroEnvio),
                                                              ventanas::Texto(apertura.txtCodigoPeticion)));
            apertura.cmdAceptar->click();
        });
    }
    cierres.Lista().Pulsar("Borrar");
    // An answer left over means an expected question was not asked; the day's text identifies the
    // failure.
    EXPECT_EQ(ui.RespuestasPendientes(), 0u) << texto;
    r.borrado = CierresDelDia(dia, false) == 0;
    return r;
}

}  // namespace pruebas
