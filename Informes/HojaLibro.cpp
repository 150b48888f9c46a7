/*
 * Fills and paces the sheets of a stock book. IniciarInforme loads the carried-forward totals from
 * the first row and rearms two flags; Detail_Format then uses those flags and the position of
 * rsInforme to decide which line each pass prints, calling the derived design's Linea methods.
 * AjustarFila must run after the texts are set, as it measures them.
 */
#include "Informes/HojaLibro.h"

#include <algorithm>

#include "informes/Medidas.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

std::string HojaLibro::Kg(const vb::Variant& v) {
    return vb::Format(v, "########,##0");
}

std::string HojaLibro::Kg(std::int32_t v) {
    return Kg(vb::Variant(v));
}

void HojaLibro::RellenarCabeceraHoja(const std::string& tipoDocumento, const std::string& parte) {
    const std::string numero = TextoDe(rsInforme, "NumeroHoja");
    RellenarCabeceraPagina(vb::Format(Valor(rsInforme, "FechaHoja"), "dd/mm/yyyy"));
    barNumeroDocumento->Text = PrefijoNumeroDocumento(tipoDocumento) + parte + numero;
    txtNumeroDocumentoCabecera->Text = TextoDe(rsEmpresa, "Campaña") + " - " +
                                       TextoDe(rsEmpresa, "Codigo_Factoria") + " " + parte + " " + numero;
}

void HojaLibro::RellenarDatosEmpresa() {
    txtNombreEmpresa->Text = TextoDe(rsEmpresa, "Nombre_Empresa");
    txtCodigoAlmacen->Text = TextoDe(rsEmpresa, "Codigo_Factoria");
    txtNombreAlmacen->Text = TextoDe(rsEmpresa, "Denominacion_Factoria");
    txtMunicipioAlmacen->Text = TextoDe(rsEmpresa, "DesmotadoraMunicipio");
    txtProvinciaAlmacen->Text = TextoDe(rsEmpresa, "DesmotadoraProvincia");
    txtNombrePersonal->Text = TextoDe(rsInforme, "Nombre") + " " + TextoDe(rsInforme, "PrimerApellido") +
                              " " + TextoDe(rsInforme, "SegundoApellido");
    txtNifPersonal->Text = TextoDe(rsInforme, "CifNif");
    const vb::Variant& fecha = Valor(rsInforme, "FechaHoja");
    // For 5 March 2024 the parts are "05", the month's name in capitals and "2024", joined by " de
    // " after the municipality.
    txtFechaFirma->Text = TextoDe(rsEmpresa, "DesmotadoraMunicipio") + ", " + vb::Format(fecha, "dd") +
                          " de " + vb::UCase(vb::Format(fecha, "mmmm")) + " de " + vb::Format(fecha, "yyyy");
}

void HojaLibro::IniciarInforme() {
    aperturaPendiente_ = resumenPendiente_ = true;
    kgEntradas = kgSalidas = kgExistencias = 0;
    // An empty sheet keeps all three totals at zero instead of reading a row that is not there.
    if (SinFila(rsInforme)) return;
    kgEntradas = vb::CLng(Valor(rsInforme, "AcumuladoEntradas"));
    kgSalidas = vb::CLng(Valor(rsInforme, "AcumuladoSalidas"));
    kgExistencias = vb::CLng(Valor(rsInforme, "Existencias"));
}

void HojaLibro::MostrarAcumulados() {
    txtAcumuladoEntrada->Text = Kg(kgEntradas);
    txtAcumuladoSalida->Text = Kg(kgSalidas);
    txtExistencias->Text = Kg(kgExistencias);
}

void HojaLibro::Detail_Format() {
    const bool hayFila = !SinFila(rsInforme);
    // The opening line does not advance the record set, so the first row is still there to print
    // as a movement. Two rows take five passes: opening, two movements, summary and a last one
    // that returns without asking for more. With no rows the summary comes first.
    if (hayFila && aperturaPendiente_) {
        LineaAnterior();
        aperturaPendiente_ = false;
    } else if (hayFila) {
        LineaMovimiento();
        rsInforme->MoveNext();
    } else if (resumenPendiente_) {
        LineaResumen();
        resumenPendiente_ = false;
    } else {
        return;
    }
    Detail.PedirOtraPasada();
}

void HojaLibro::AjustarFila(double puntos) {
    constexpr double AltoFila = 300, MargenFila = 20;
    double alto = AltoFila;
    for (const auto& c : Detail.Controles())
        if (auto* d = dynamic_cast<Campo*>(c.get()); d && !d->Text.empty()) {
            Fuente f = d->Font;
            f.puntos = puntos;
            const auto lineas = PartirLineas(f, d->Text, d->Width, true);
            // With a line height of 170, three lines need 510 + 40 + 1 = 551; a single line needs
            // 211 and stays at 300. Restarting from AltoFila lets a short row shrink back after a
            // tall one.
            alto = std::max(alto, static_cast<double>(lineas.size()) * AltoLinea(f) + 2 * MargenFila + 1);
        }
    Detail.Height = alto;
    for (const auto& c : Detail.Controles()) {
        if (auto* l = dynamic_cast<Linea*>(c.get())) {
            if (l->Name == "linDetalle")
                l->Y1 = l->Y2 = alto;
            else
                l->Y2 = alto;
        } else if (auto* d = dynamic_cast<Campo*>(c.get())) {
            d->Height = alto - 2 * MargenFila;
        }
    }
}

}  // namespace vexarep
