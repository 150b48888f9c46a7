/*
 * Prints one sheet of the raw cotton stock book, with entries on the left, exits on the right and
 * the resulting stock beside them. The constructor lays out the sheet and leaves the course of the
 * detail rows to HojaLibro. The Linea methods write the three kinds of row: balance carried
 * forward, movement and summary of the day. They share the running figures kgEntradas, kgSalidas
 * and kgExistencias, which only LineaMovimiento changes here, so each movement must pass through
 * it once and in the order of the query.
 */
#include "Informes/acrLibroContabilidadAlgodonBruto.h"

#include "Informes/ColumnasAnexo.h"
#include "ado/Literales.h"
#include "vb/Conversion.h"

using namespace informes;

namespace vexarep {

// Each row is one movement and repeats the columns of the sheet and its signer. The joins are
// inner ones, so a sheet without movements or without a matching signer gives no rows. Sorting by
// Entrada_Salida first keeps entries and exits in separate blocks, each by rising quantity; the
// accumulated columns are built in this order and would read differently in another.
std::string acrLibroContabilidadAlgodonBruto::Consulta(double Id) {
    return "SELECT Numero_Hoja as NumeroHoja, Fecha as FechaHoja, Acumulado_Anterior_Salidas as "
           "AcumuladoSalidas, "
           "Acumulado_Anterior_Entradas as AcumuladoEntradas, Existencias as Existencias, Cif_Nif as CifNif, "
           "Nombre "
           "as Nombre, Primer_Apellido_Razon_Social as PrimerApellido, Segundo_Apellido as SegundoApellido, "
           "Concepto as Concepto, Entrada_Salida as EntradaSalida, Cantidad as Cantidad "
           "FROM Libro_Contabilidad_Algodon, Contabilidad_Algodon, Terceros "
           "WHERE Libro_Contabilidad_Algodon.Id = " +
           ado::SqlNumero(vb::Variant(Id)) +
           " AND Terceros.Id = Id_Personal_Desmotadora AND Contabilidad_Algodon.Id_Libro_Contabilidad = "
           "Libro_Contabilidad_Algodon.Id "
           "ORDER BY Contabilidad_Algodon.Entrada_Salida, Contabilidad_Algodon.Cantidad";
}

acrLibroContabilidadAlgodonBruto::acrLibroContabilidadAlgodonBruto(ado::Connection& conexion)
    : HojaLibro(conexion) {
    DocumentName = "Libro de Contabilidad de Existencias de Algodon sin Desmotar";
    CrearCabeceraPagina(
        OpcionesCabecera{"Libro de Contabilidad de Existencias de Algodón Sin Desmotar (ANEXO 5)", true});
    lblNombreInforme->Font = Fuente{"Arial", 11, true};
    const double ancho = AnchoUtil();

    auto empresa = AgregarGrupo("GrhDatosEmpresa", "GrfDatosEmpresa");
    GrhDatosEmpresa = empresa.Cabecera;
    GrfDatosEmpresa = empresa.Pie;
    Seccion& e = *GrhDatosEmpresa;
    e.Height = 1100;
    Rotulo(e, "Label106", "EMPRESA:", 0, 60, 1300);
    txtNombreEmpresa = DatoNombre(e, "txtNombreEmpresa", 1400, 60, ancho - 1400, 280);
    Rotulo(e, "Label107", "FACTORÍA:", 0, 400, 1300);
    txtCodigoAlmacen = Dato(e, "txtCodigoAlmacen", 1400, 400, 500);
    txtNombreAlmacen = DatoNombre(e, "txtNombreAlmacen", 2000, 400, ancho - 2000, 280);
    txtMunicipioAlmacen = DatoNombre(e, "txtMunicipioAlmacen", 1400, 740, 4000, 280);
    txtProvinciaAlmacen = DatoNombre(e, "txtProvinciaAlmacen", 5500, 740, ancho - 5500, 280);

    auto cabecera = AgregarGrupo("GrhCabecera", "GrfCabecera");
    GrhCabecera = cabecera.Cabecera;
    GrfCabecera = cabecera.Pie;
    Seccion& c = *GrhCabecera;
    c.Height = 800;
    // One side takes 1900 + 1000 + 1100 = 4000, so entries run from 0 to 4000, exits from 4000 to
    // 8000 and the stock from 8000 to 9100. The remarks get what is left of the usable width. The
    // band titles and the columns use the same constants and stay aligned when one is changed.
    const double concepto = 1900, peso = 1000, acumulado = 1100, existencias = 1100;
    auto grupo = [&](const char* nombre, const char* texto, double x, double w) {
        auto* r = c.Agregar<Etiqueta>(nombre, x, 0, w, 300);
        r->Caption = texto;
        r->Font = Fuente{"Arial", 8, true};
        r->Alignment = Alineacion::Centro;
        r->Border = bordes::Todos;
    };
    grupo("lblEntradas", "ENTRADAS", 0, concepto + peso + acumulado);
    grupo("lblSalidas", "SALIDAS", concepto + peso + acumulado, concepto + peso + acumulado);
    const Alineacion I = Alineacion::Izquierda, D = Alineacion::Derecha;
    // The order matters: the first three columns must lie under the ENTRADAS band and the next
    // three under SALIDAS. Each entry also passes the member pointer through which the Linea
    // methods write that column.
    ColumnasEstrechas(*this, c, 300, 480, 8,
                      {{"Concepto", "txtAlbaranEntrada", concepto, I, &txtAlbaranEntrada},
                       {"Peso Neto (Kgrs.)", "txtPesoEntrada", peso, D, &txtPesoEntrada},
                       {"Peso Acumulado", "txtAcumuladoEntrada", acumulado, D, &txtAcumuladoEntrada},
                       {"Concepto", "txtAlbaranSalida", concepto, I, &txtAlbaranSalida},
                       {"Peso Neto (Kgrs.)", "txtPesoSalida", peso, D, &txtPesoSalida},
                       {"Peso Acumulado", "txtAcumuladoSalida", acumulado, D, &txtAcumuladoSalida},
                       {"Existencias (Kgrs.)", "txtExistencias", existencias, D, &txtExistencias},
                       {"Observaciones", "txtObservaciones",
                        ancho - 2 * (concepto + peso + acumulado) - existencias, I, &txtObservaciones}},
                      300);
    // Long concepts are drawn smaller and on more lines rather than cut: the row grows to hold them.
    constexpr double PuntosMinimosConcepto = 6;
    // Only the two concept fields get this limit. AjustarFila is given the same constant, so the
    // field and the row height are worked out with one smallest letter size.
    for (Campo* d : {txtAlbaranEntrada, txtAlbaranSalida}) d->PuntosMinimos = PuntosMinimosConcepto;

    Seccion& f = *GrfDatosEmpresa;
    f.Height = 2000;
    txtFechaFirma = DatoNombre(f, "txtFechaFirma", 4000, 200, ancho - 4000, 280);
    Rotulo(f, "Label102", "EN REPRESENTACIÓN DE LA DESMOTADORA", 4000, 600, ancho - 4000);
    Rotulo(f, "Label118", "Fdo.", 4000, 1300, 500);
    txtNombrePersonal = DatoNombre(f, "txtNombrePersonal", 4550, 1300, ancho - 4550, 280);
    Rotulo(f, "Label119", "N.I.F.:", 4000, 1650, 700);
    txtNifPersonal = Dato(f, "txtNifPersonal", 4750, 1650, 2000);

    CrearPiePagina(OpcionesPie{.logo = false});

    PageHeader.Format = [this] { PageHeader_Format(); };
    PageHeader.BeforePrint = [this] { ComponerCodigoSeguridad(); };
    PageFooter.Format = [this] { ContarPie(); };
    GrhDatosEmpresa->Format = [this] { GrhDatosEmpresa_Format(); };
    // The texts are filled in first and the row is fitted afterwards, because its height depends
    // on how long the concept turned out to be.
    Detail.Format = [this] {
        HojaLibro::Detail_Format();
        AjustarFila(PuntosMinimosConcepto);
    };
}

void acrLibroContabilidadAlgodonBruto::PageHeader_Format() {
    if (FaltanDatos()) return;
    RellenarCabeceraHoja("21", "00");
}

void acrLibroContabilidadAlgodonBruto::GrhDatosEmpresa_Format() {
    if (FaltanDatos()) return;
    RellenarDatosEmpresa();
}

// Shows the running figures as they stand, without adding to them.
void acrLibroContabilidadAlgodonBruto::LineaAnterior() {
    txtObservaciones->Text = "Acc. Anterior";
    MostrarAcumulados();
}

void acrLibroContabilidadAlgodonBruto::LineaMovimiento() {
    // The quantity becomes a whole number once, and that same number is both printed and added, so
    // the printed weights add up to the accumulated column.
    const std::int32_t cantidad = vb::CLng(Valor(rsInforme, "Cantidad"));
    const std::string concepto = TextoDe(rsInforme, "Concepto");
    // Anything but an exact "E" is an exit.
    if (TextoDe(rsInforme, "EntradaSalida") == "E") {
        txtAlbaranEntrada->Text = concepto;
        txtPesoEntrada->Text = Kg(cantidad);
        // Added before the total is printed, so the accumulated figure includes this movement:
        // with 5000 kg of entries and 2000 in stock, an entry of 300 prints 5300 and leaves 2300.
        kgEntradas += cantidad;
        txtAcumuladoEntrada->Text = Kg(kgEntradas);
        // The fields keep their text from one row to the next, so the other side is cleared or it
        // would repeat an earlier movement.
        txtAlbaranSalida->Text.clear();
        txtPesoSalida->Text.clear();
        txtAcumuladoSalida->Text.clear();
        kgExistencias += cantidad;
    } else {
        txtAlbaranSalida->Text = concepto;
        txtPesoSalida->Text = Kg(cantidad);
        kgSalidas += cantidad;
        txtAcumuladoSalida->Text = Kg(kgSalidas);
        txtAlbaranEntrada->Text.clear();
        txtPesoEntrada->Text.clear();
        txtAcumuladoEntrada->Text.clear();
        // An exit raises its own accumulated figure but lowers the stock: 300 kg out of 2000 leave
        // 1700.
        kgExistencias -= cantidad;
    }
    txtObservaciones->Text.clear();
    // Printed after either branch, so the stock shown is the one left by this movement.
    txtExistencias->Text = Kg(kgExistencias);
}

void acrLibroContabilidadAlgodonBruto::LineaResumen() {
    // Concepts and weights still hold the last movement; they are cleared so that the summary row
    // carries accumulated figures alone.
    for (Campo* c : {txtAlbaranEntrada, txtPesoEntrada, txtAlbaranSalida, txtPesoSalida}) c->Text.clear();
    MostrarAcumulados();
    txtObservaciones->Text = "Resumen Día";
}

}  // namespace vexarep
