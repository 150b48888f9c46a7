/*
 * Lists the deliveries of one vehicle whose recorded tare strays from a reference tare by more
 * than a margin, and closes with their averages and count. The caller sets the public vehicle
 * texts and TaraInforme before the run; Consulta receives its own copies of those values, and the
 * two sets must agree for the header and the differences to match the rows selected.
 * IniciarInforme zeroes the running sums, Detail_Format adds each row to them and moves on, and
 * grfCabeceraEntregas_Format turns them into averages. That order is essential, because the footer
 * reads nothing from the recordset.
 */
#include "Informes/acrEntregasPorTransporte.h"

#include "ado/Literales.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr const char* MascaraKg = "########,##0";

}  // namespace

std::string acrEntregasPorTransporte::Consulta(std::int32_t tara, std::int32_t margen,
                                               const std::string& matriculaCabeza,
                                               const std::string& matriculaContenedor,
                                               const std::string& idJaula) {
    // The comparison is strict and works in both directions. With a reference of 15000 and a
    // margin of 200, tares of 14800 and 15200 are left out while 14799 and 15201 are listed. A
    // Null tare makes the comparison Null, so such a row is not selected.
    std::string sql =
        "SELECT Numero_Entrega, Fecha_Recepcion, Peso_Bruto, Peso_Neto, Tara_Vehiculo FROM Entregas "
        "WHERE Matricula_Vehiculo_Traccion = " +
        ado::SqlTexto(std::string_view(matriculaCabeza)) + " AND ABS(" + ado::SqlNumero(vb::Variant(tara)) +
        " - Tara_Vehiculo) > " + ado::SqlNumero(vb::Variant(margen));
    // An empty container or cage means no condition on it, not a search for deliveries with that
    // field blank.
    if (!matriculaContenedor.empty())
        sql += " AND Matricula_Contenedor = " + ado::SqlTexto(std::string_view(matriculaContenedor));
    if (!idJaula.empty()) sql += " AND Identificador_Jaula = " + ado::SqlTexto(std::string_view(idJaula));
    return sql + " ORDER BY Numero_Entrega";
}

acrEntregasPorTransporte::acrEntregasPorTransporte(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Relación de Entregas por Transporte";
    CrearCabeceraPagina(OpcionesCabecera{"Relación de Entregas por Transporte", false});

    auto g = AgregarGrupo("grhCabeceraEntregas", "grfCabeceraEntregas");
    grhCabeceraEntregas = g.Cabecera;
    grfCabeceraEntregas = g.Pie;
    Seccion& c = *grhCabeceraEntregas;
    c.Height = 1300;
    Rotulo(c, "lblMatriculaCabeza", "Matricula Cabeza Tractora:", 0, 100, 2600);
    txtMatriculaCabeza = Dato(c, "txtMatriculaCabeza", 2650, 100, 2000);
    Rotulo(c, "lblMatriculaContenedor", "Matricula Contenedor:", 4800, 100, 2200);
    txtMatriculaContenedor = Dato(c, "txtMatriculaContenedor", 7050, 100, 2000);
    Rotulo(c, "lblIdJaula", "Id. Jaula:", 0, 450, 2600);
    txtIdJaula = Dato(c, "txtIdJaula", 2650, 450, 2000);
    Rotulo(c, "lblTara", "TARA:", 4800, 450, 2200);
    txtTaraReferencia = Dato(c, "txtTaraReferencia", 7050, 450, 1200);
    txtTaraReferencia->Alignment = Alineacion::Derecha;
    Rotulo(c, "lblKg", "Kg.", 8300, 450, 500);
    // The column captions go below the vehicle block.
    auto& columnas = *AgregarGrupo("grhColumnas", "grfColumnas").Cabecera;
    columnas.RepetirEnPagina = true;
    CrearListado(columnas,
                 {
                     {"Nº Entrega", "txtNumeroEntrega", 1500, Alineacion::Centro, &txtNumeroEntrega},
                     {"Fecha PBC", "txtFechaPBC", 1500, Alineacion::Centro, &txtFechaPBC},
                     {"Peso Bruto (Kg.)", "txtPesoBruto", 1800, Alineacion::Derecha, &txtPesoBruto},
                     {"Peso Neto (Kg.)", "txtPesoNeto", 1800, Alineacion::Derecha, &txtPesoNeto},
                     {"TARA (Kg.)", "txtTara", 1600, Alineacion::Derecha, &txtTara},
                     {"Dif. TARA (Kg.)", "txtDifTara", 0, Alineacion::Derecha, &txtDifTara},
                 });

    Seccion& p = *grfCabeceraEntregas;
    p.Height = 1500;
    Rotulo(p, "lblValoresMedios", "Valores Medios (Kg.)", 0, 100, 3000);
    // The averages sit under their columns, so these positions repeat the widths of the list
    // above: 1500 + 1500 = 3000, then 4800, 6600 and 8200. Changing a column's width means moving
    // them as well.
    txtMediaPesoBruto = Dato(p, "txtMediaPesoBruto", 3000, 100, 1800);
    txtMediaPesoNeto = Dato(p, "txtMediaPesoNeto", 4800, 100, 1800);
    txtMediaTara = Dato(p, "txtMediaTara", 6600, 100, 1600);
    txtMediaDifTara = Dato(p, "txtMediaDifTara", 8200, 100, AnchoUtil() - 8200);
    for (Campo* m : {txtMediaPesoBruto, txtMediaPesoNeto, txtMediaTara, txtMediaDifTara})
        m->Alignment = Alineacion::Derecha;
    Rotulo(p, "lblTotalEntregas", "Total de Entregas de este Transporte:", 0, 500, 4000);
    txtTotalEntregas = Dato(p, "txtTotalEntregas", 4000, 500, 1200);
    // The box and the label placed inside it form one notice; the footer's handler shows or hides
    // both together.
    shpNoHayEntregas = p.Agregar<Caja>("shpNoHayEntregas", 0, 900, AnchoUtil(), 450);
    lblNoHayEntregas =
        Rotulo(p, "lblNoHayEntregas", "No hay entregas registradas para el transporte especificado", 100, 980,
               AnchoUtil() - 200);

    OpcionesPie pie;
    pie.producto = "MERU Desmotadora";
    pie.nombreAvisoFirma = "lblAvisoFirma";
    pie.totalPaginas = false;
    CrearPiePagina(pie);

    PageHeader.Format = [this] { PageHeader_Format(); };
    grhCabeceraEntregas->Format = [this] { grhCabeceraEntregas_Format(); };
    Detail.Format = [this] { Detail_Format(); };
    grfCabeceraEntregas->Format = [this] { grfCabeceraEntregas_Format(); };
    PageFooter.Format = [this] { ContarPie(); };
}

void acrEntregasPorTransporte::IniciarInforme() {
    // Without this reset, a second run of the same object would add its rows to the sums of the
    // first.
    numero_ = bruto_ = neto_ = tara_ = diferencia_ = 0;
}

void acrEntregasPorTransporte::PageHeader_Format() {
    if (SinFila(rsEmpresa)) return;
    RellenarCabeceraPagina(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
}

void acrEntregasPorTransporte::grhCabeceraEntregas_Format() {
    // These values come from the public members and not from the recordset, so the vehicle is
    // identified even when no delivery was found.
    txtMatriculaCabeza->Text = MatriculaCabezaInforme;
    txtMatriculaContenedor->Text = MatriculaContenedorInforme;
    txtIdJaula->Text = IdJaulaInforme;
    txtTaraReferencia->Text = std::to_string(TaraInforme);
}

void acrEntregasPorTransporte::Detail_Format() {
    if (SinFila(rsInforme)) return;
    // A missing company row doesn't stop the listing; the delivery number is then printed without
    // the gin's code.
    const std::string gin = SinFila(rsEmpresa) ? std::string() : TextoDe(rsEmpresa, "Codigo_Factoria");
    // Gin "12" and number 45 print as "120045".
    txtNumeroEntrega->Text =
        vb::Format(vb::Variant(gin), "00") + vb::Format(Valor(rsInforme, "Numero_Entrega"), "0000");
    txtFechaPBC->Text = vb::Format(Valor(rsInforme, "Fecha_Recepcion"), "dd/mm/yyyy");
    // A Null weight counts as 0. Its row still raises numero_, so it lowers the average.
    const auto kilos = [this](const char* columna) {
        const vb::Variant& v = Valor(rsInforme, columna);
        return v.esNull() ? 0 : static_cast<std::int32_t>(vb::CLng(v));
    };
    const std::int32_t bruto = kilos("Peso_Bruto"), neto = kilos("Peso_Neto"), tara = kilos("Tara_Vehiculo");
    // The sign is kept: against a reference of 15000, a tare of 14700 gives -300. The average
    // difference is one of signed values, so -300 and 300 cancel out to 0.
    const std::int32_t diferencia = tara - TaraInforme;
    txtPesoBruto->Text = vb::Format(vb::Variant(bruto), MascaraKg);
    txtPesoNeto->Text = vb::Format(vb::Variant(neto), MascaraKg);
    txtTara->Text = vb::Format(vb::Variant(tara), MascaraKg);
    txtDifTara->Text = vb::Format(vb::Variant(diferencia), MascaraKg);
    // The sums take the numbers themselves, not the formatted texts. The row must be counted
    // before MoveNext, and the pass requested afterwards prints the following row or stops at the
    // guard.
    ++numero_;
    bruto_ += bruto;
    neto_ += neto;
    tara_ += tara;
    diferencia_ += diferencia;
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

void acrEntregasPorTransporte::grfCabeceraEntregas_Format() {
    // Guards the division below; without rows the averages stay blank.
    const bool ninguna = numero_ <= 0;
    const std::pair<Campo*, std::int32_t> medias[] = {{txtMediaPesoBruto, bruto_},
                                                      {txtMediaPesoNeto, neto_},
                                                      {txtMediaTara, tara_},
                                                      {txtMediaDifTara, diferencia_}};
    // The sum is converted to double before dividing so that the mask does the rounding: 50006
    // over 3 deliveries is 16668.67 and prints as 16669 with its separator, where an integer
    // division would give 16668.
    for (const auto& [campo, suma] : medias)
        campo->Text =
            ninguna ? std::string() : vb::Format(vb::Variant(static_cast<double>(suma) / numero_), MascaraKg);
    // Visible is assigned in both cases, so a notice shown in one run disappears in the next if
    // that one has rows.
    lblNoHayEntregas->Visible = ninguna;
    shpNoHayEntregas->Visible = ninguna;
    txtTotalEntregas->Text = std::to_string(numero_);
}

}  // namespace vexarep
