/*
 * Lays out and fills two landscape stock sheets for ginning products, with a common constructor
 * for the page header, the company lines and the column captions. Each derived constructor adds
 * its own columns, group headings and signer's block, and Consulta() supplies one row per movement
 * with the sheet's data repeated on it. The three Linea methods then write the opening balance,
 * the movements and the closing summary into one set of Detail fields. Running kilos come from the
 * base class; bales are counted here, for ANEXO 6 alone. The starting balances have to be loaded
 * before the first movement is added to them.
 */
#include "Informes/acrLibroProductosDesmotacion.h"

#include <initializer_list>

#include "Informes/basInformes.h"
#include "ado/Literales.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

// Height given to the column captions. They start at 430, just under the group headings, which end
// at 100 + 300 = 400.
constexpr double AltoRotulos = 700;

// The Detail fields are created once and refilled for each row, so a field that a row does not use
// has to be blanked or it would still hold the text of an earlier row.
void Vaciar(std::initializer_list<Campo*> campos) {
    for (auto* c : campos) c->Text.clear();
}

// A heading over a group of columns: from column `desde` to column `hasta` of the listing.
void RotuloGrupo(Seccion& s, const std::string& nombre, const std::string& texto, double x, double ancho) {
    // The heading is a bordered label of fixed height. Its x and width are given by the caller and
    // have to match the summed widths of the columns below it.
    auto* r = s.Agregar<Etiqueta>(nombre, x, 100, ancho, 300);
    r->Caption = texto;
    r->Font = Fuente{"Arial", 9, true};
    r->Alignment = Alineacion::Centro;
    r->Border = bordes::Todos;
}

// A listing whose texts are never cut or run into the next column: captions and fields shrink and break
// at blanks into the lines their box holds, and each row is as tall as its longest text needs.
constexpr double PuntosMinimosListado = 7, PuntosMinimosRotulos = 6;

// Has to run after the listing exists, because it looks up controls already made. Captions are
// found by name, lblColumna1 up to the number of columns, and a name that is not found or is not a
// label is skipped.
void TextosEnteros(Seccion& cabecera, Seccion& detalle, std::size_t columnas) {
    for (std::size_t i = 1; i <= columnas; ++i)
        if (auto* r = dynamic_cast<Etiqueta*>(cabecera.Buscar("lblColumna" + std::to_string(i))))
            r->PuntosMinimos = PuntosMinimosRotulos;
    // The fields are not looked up by name: each Campo in the Detail section gets the limit, while
    // controls of other kinds fail the cast and are left alone.
    for (const auto& c : detalle.Controles())
        if (auto* d = dynamic_cast<Campo*>(c.get())) d->PuntosMinimos = PuntosMinimosListado;
}

}  // namespace

// ---------------------------------------------------------------- shared

acrLibroProductosComun::acrLibroProductosComun(ado::Connection& conexion, const std::string& titulo,
                                               const std::string& tipoDocumento)
    : HojaLibro(conexion), tipoDocumento_(tipoDocumento) {
    // The orientation is set ahead of the controls below that take their width from AnchoUtil().
    PageSettings.Orientation = Orientacion::Horizontal;
    CrearCabeceraPagina(OpcionesCabecera{titulo, true});
    lblNombreInforme->Font = Fuente{"Arial", 11, true};
    txtTipoProducto = Dato(PageHeader, "txtTipoProducto", 0, 1300, 7000);
    txtTipoProducto->Alignment = Alineacion::Centro;

    // The footer of this group is kept for the derived constructors, which place the signer's
    // block in it, and ANEXO 6 its own-production box as well.
    auto empresa = AgregarGrupo("grhDatosEmpresa", "grfDatosEmpresa");
    grhDatosEmpresa = empresa.Cabecera;
    grfDatosEmpresa = empresa.Pie;
    grhDatosEmpresa->Height = 700;
    Seccion& e = *grhDatosEmpresa;
    Rotulo(e, "Label106", "EMPRESA:", 0, 50, 1200);
    txtNombreEmpresa = DatoNombre(e, "txtNombreEmpresa", 1250, 50, 6000, 280);
    Rotulo(e, "Label107", "FACTORÍA:", 7500, 50, 1200);
    txtCodigoAlmacen = Dato(e, "txtCodigoAlmacen", 8750, 50, 500);
    // The width is what remains from x = 9300 to the right edge, so the name ends flush with the
    // printable area. The province below does the same from 12000.
    txtNombreAlmacen = DatoNombre(e, "txtNombreAlmacen", 9300, 50, AnchoUtil() - 9300, 280);
    txtMunicipioAlmacen = DatoNombre(e, "txtMunicipioAlmacen", 8750, 350, 3200, 280);
    txtProvinciaAlmacen = DatoNombre(e, "txtProvinciaAlmacen", 12000, 350, AnchoUtil() - 12000, 280);

    auto cabecera = AgregarGrupo("grhCabecera", "grfCabecera");
    grhCabecera = cabecera.Cabecera;
    grfCabecera = cabecera.Pie;
    // A sheet with more rows than fit on one page shows its column captions again at the top of
    // the next.
    grhCabecera->RepetirEnPagina = true;

    // Moving to the next record is the section's default action, which is why the Linea methods
    // never move rsInforme themselves.
    Detail.AccionPorDefecto = Accion::SiguienteRegistro;
    // The handlers capture this, so the report object has to stay at the same address for as long
    // as its sections can call them.
    PageHeader.Format = [this] { PageHeader_Format(); };
    PageHeader.BeforePrint = [this] { ComponerCodigoSeguridad(); };
    PageFooter.Format = [this] { ContarPie(); };
    grhDatosEmpresa->Format = [this] { grhDatosEmpresa_Format(); };
    // The row is fitted after the base class has formatted it, since the height and the type size
    // depend on the texts the fields hold by then.
    Detail.Format = [this] {
        HojaLibro::Detail_Format();
        AjustarFila(PuntosMinimosListado);
    };
}

// Each column carries the address of a member pointer, and building the listing is what sets it.
// The Linea methods write through these pointers, so a derived constructor that left out this call
// would leave them unset.
void acrLibroProductosComun::CrearColumnas(const std::vector<ColumnaListado>& columnas) {
    CrearListado(*grhCabecera, columnas, 430, AltoRotulos);
    TextosEnteros(*grhCabecera, Detail, columnas.size());
}

// The page fields take their names from the caller because the layouts differ: ANEXO 7 calls them
// Field9 and Field10, names that ANEXO 6 already uses for two captions of its own-production box.
void acrLibroProductosComun::CrearPieHoja(const std::string& campoPagina, const std::string& campoTotal) {
    OpcionesPie pie;
    pie.logo = false;
    pie.nombreAvisoFirma = "Label140";
    pie.campoPagina = campoPagina;
    pie.campoTotal = campoTotal;
    CrearPiePagina(pie);
}

// All positions are relative to y, so the block can sit under whatever the band already holds. The
// band height is set here too: y = 1250 gives 3250 and y = 250 gives 2250. A control added below
// the block would need that height raised.
void acrLibroProductosComun::CrearBloqueFirma(Seccion& pie, double y) {
    txtFechaFirma = Dato(pie, "txtFechaFirma", 0, y, 8000);
    Rotulo(pie, "Label102", "EN REPRESENTACIÓN DE LA DESMOTADORA", 0, y + 400, 6000);
    Rotulo(pie, "Label118", "Fdo.", 0, y + 1300, 600);
    txtNombrePersonal = Dato(pie, "txtNombrePersonal", 650, y + 1300, 7000);
    Rotulo(pie, "Label119", "N.I.F.:", 0, y + 1600, 800);
    txtNifPersonal = Dato(pie, "txtNifPersonal", 850, y + 1600, 3000);
    pie.Height = y + 2000;
}

void acrLibroProductosComun::PageHeader_Format() {
    // With no data to read, the barcode still receives its text and the other header fields are
    // left untouched.
    if (FaltanDatos()) {
        barCodigoSeguridad->Text = CodigoSeguridadInforme;
        return;
    }
    // The product type is used twice: as a numeric code for the document header, together with the
    // document type given to the constructor, and as a description in brackets under the title.
    const std::string tipo = TextoDe(rsInforme, "TipoProducto");
    RellenarCabeceraHoja(tipoDocumento_, CodigoNumericoProducto(tipo));
    txtTipoProducto->Text = "(" + DescripcionTipoProducto(tipo) + ")";
    barCodigoSeguridad->Text = CodigoSeguridadInforme;
}

void acrLibroProductosComun::grhDatosEmpresa_Format() {
    if (FaltanDatos()) return;
    RellenarDatosEmpresa();
}

// ---------------------------------------------------------------- ANEXO 6

std::string acrLibroProductosDesmotacion::Consulta(double Id) {
    // The tables are joined in the WHERE clause, so a sheet without movements, or one whose signer
    // is not in Terceros, returns no rows at all. Sorting by Entrada_Salida puts E and M, which
    // LineaMovimiento books as entries, before N and S; within each letter the smaller quantities
    // come first. The aliases are the names the other methods read, and the last column, without
    // an alias, is the Id that SumarProduccionPropia looks up.
    return "SELECT Numero_Hoja as NumeroHoja, Fecha as FechaHoja, "
           "Libro_Productos_Desmotacion.Tipo_Producto as TipoProducto, "
           "Acumulado_Anterior_Salidas as AcumuladoSalidas, "
           "Acumulado_Anterior_Entradas as AcumuladoEntradas, "
           "Existencias as Existencias, Cif_Nif as CifNif, "
           "Nombre as Nombre, Primer_Apellido_Razon_Social as PrimerApellido, "
           "Segundo_Apellido as SegundoApellido, Numero_Albaran as NumeroAlbaran, "
           "Entrada_Salida as EntradaSalida, Cantidad as Cantidad, Cantidad_Origen As CantidadOrigen, "
           "Acumulado_Balas_Salidas as AcumuladoBalasSalidas, "
           "Acumulado_Balas_Entradas as AcumuladoBalasEntradas, "
           "Existencias_Balas as ExistenciasBalas, Numero_Balas as NumeroBalas, "
           "Concepto, Productos_Desmotacion.Id_Tercero as IdTercero, "
           "Productos_Desmotacion.Id "
           "FROM Libro_Productos_Desmotacion, Productos_Desmotacion, Terceros "
           "WHERE Libro_Productos_Desmotacion.Id = " +
           ado::IdSql(Id) +
           " AND "
           "Terceros.Id = Id_Personal_Desmotadora AND "
           "Productos_Desmotacion.Id_Libro_Productos = Libro_Productos_Desmotacion.Id "
           "ORDER BY Productos_Desmotacion.Entrada_Salida, Productos_Desmotacion.Cantidad";
}

acrLibroProductosDesmotacion::acrLibroProductosDesmotacion(ado::Connection& conexion)
    : acrLibroProductosComun(conexion, "Libro Contabilidad de Existencias Productos Desmotación (ANEXO 6)",
                             "20") {
    DocumentName = "Libro Productos Desmotación";
    // Short names for the two alignments keep the column table readable: figures go to the right,
    // document numbers and concepts to the left.
    const Alineacion D = Alineacion::Derecha, I = Alineacion::Izquierda;
    // Entries (8 columns), exits (6) and stock (2), all inside the printable width: the stock's bale
    // column as wide as the others, the two concepts wide enough for a party's name.
    const std::vector<ColumnaListado> columnas = {
        {"Factura Albarán Nº", "txtAlbaranEntrada", 1150, I, &txtAlbaranEntrada},
        {"Peso Origen", "txtPesoOrigen", 850, D, &txtPesoOrigen},
        {"Peso Neto (Kg.)", "txtPesoEntrada", 850, D, &txtPesoEntrada},
        {"Merma/Crece", "txtMerma", 850, D, &txtMerma},
        {"Peso Acum. (Kg.)", "txtAcumuladoEntrada", 1000, D, &txtAcumuladoEntrada},
        {"Balas", "txtBalasEntradas", 600, D, &txtBalasEntradas},
        {"Balas Acum.", "txtAcumuladoBalasEntradas", 650, D, &txtAcumuladoBalasEntradas},
        {"Concepto", "txtConceptoEntradas", 1700, I, &txtConceptoEntradas},
        {"Factura Albarán Nº", "txtAlbaranSalida", 1150, I, &txtAlbaranSalida},
        {"Peso Neto (Kg.)", "txtPesoSalida", 850, D, &txtPesoSalida},
        {"Peso Acum.", "txtAcumuladoSalida", 1000, D, &txtAcumuladoSalida},
        {"Balas", "txtBalasSalidas", 600, D, &txtBalasSalidas},
        {"Balas Acum.", "txtAcumuladoBalasSalidas", 650, D, &txtAcumuladoBalasSalidas},
        {"Concepto", "txtConceptoSalidas", 1700, I, &txtConceptoSalidas},
        {"Kg.", "txtExistencias", 1000, D, &txtExistencias},
        {"Balas", "txtExistenciasBalas", 0, D, &txtExistenciasBalas},
    };
    CrearColumnas(columnas);
    // These limits repeat the column widths above: the eight entry columns add up to 7650 and the
    // six exit columns to 5950, so the stock starts at 13600. When a width changes, the sum has to
    // change with it or the headings no longer sit over their columns.
    constexpr double FinEntradas = 7650, FinSalidas = FinEntradas + 5950;
    RotuloGrupo(*grhCabecera, "lblEntradas", "ENTRADAS", 0, FinEntradas);
    RotuloGrupo(*grhCabecera, "lblSalidas", "SALIDAS", FinEntradas, FinSalidas - FinEntradas);
    RotuloGrupo(*grhCabecera, "lblExistencias", "EXISTENCIAS", FinSalidas, AnchoUtil() - FinSalidas);

    // The own-production box goes in the company group's footer, below the listing. Its two figure
    // columns, entries at 2600 and exits at 4200, share those x positions with the captions above
    // them.
    Seccion& p = *grfDatosEmpresa;
    Rotulo(p, "Label129", "PRODUCCIÓN PROPIA:", 0, 150, 2500);
    auto fijo = [&](const char* nombre, const char* texto, double x) {
        auto* c = Dato(p, nombre, x, 150, 1500);
        c->Text = texto;
        c->Alignment = Alineacion::Derecha;
    };
    fijo("Field9", "Entradas", 2600);
    fijo("Field10", "Salidas", 4200);
    // Creates an empty right-aligned figure and returns it, so that the member pointer can be kept
    // for the sums made while the movements are read.
    auto dato = [&](const char* nombre, double x, double y) {
        auto* c = Dato(p, nombre, x, y, 1500);
        c->Alignment = Alineacion::Derecha;
        return c;
    };
    Rotulo(p, "Label130", "Nº BALAS:", 0, 450, 2500);
    txtNBalasProduccionPropiaE = dato("txtNBalasProduccionPropiaE", 2600, 450);
    txtNBalasProduccionPropiaS = dato("txtNBalasProduccionPropiaS", 4200, 450);
    Rotulo(p, "Label131", "PESO BALAS (kg.)", 0, 750, 2500);
    txtPesoBalasProduccionPropiaE = dato("txtPesoBalasProduccionPropiaE", 2600, 750);
    txtPesoBalasProduccionPropiaS = dato("txtPesoBalasProduccionPropiaS", 4200, 750);
    // The last row of the box is at 750, so the signer's block starts clear of it at 1250.
    CrearBloqueFirma(p, 1250);

    CrearPieHoja("txtNumeroPagina", "txtPaginasTotales");
}

// The base class prepares its own totals first, then the bale counters take the balances carried
// forward. These are columns of the sheet, equal on all its rows, so the first row is enough.
void acrLibroProductosDesmotacion::IniciarInforme() {
    HojaLibro::IniciarInforme();
    // Zeroed before the check for rows, so a run without data does not keep the counts of an
    // earlier one.
    balasEntradas = balasSalidas = balasExistencias = 0;
    if (SinFila(rsInforme)) return;
    balasEntradas = vb::CLng(Valor(rsInforme, "AcumuladoBalasEntradas"));
    balasSalidas = vb::CLng(Valor(rsInforme, "AcumuladoBalasSalidas"));
    balasExistencias = vb::CLng(Valor(rsInforme, "ExistenciasBalas"));
    // The box fields hold the running sums themselves, as text that SumarProduccionPropia reads
    // back and adds to, so they have to start as a number and not as an empty text.
    for (auto* c : {txtNBalasProduccionPropiaE, txtPesoBalasProduccionPropiaE, txtNBalasProduccionPropiaS,
                    txtPesoBalasProduccionPropiaS})
        c->Text = "0";
}

// A movement with a party is described by that party, and one whose IdTercero is 0 by its own
// Concepto text. The party's text is built as "CifNif - Primer Segundo , Nombre". Without a given
// name it stops at the first surname or company name, leaving out the second surname too. A party
// not found in Terceros gives an empty text.
std::string acrLibroProductosDesmotacion::ConceptoMovimiento() {
    const double idTercero = vb::CDbl(Valor(rsInforme, "IdTercero"));
    if (idTercero == 0) return TextoDe(rsInforme, "Concepto");
    rsAuxiliar4 = AbrirConsulta(
        "Select Cif_Nif as CifNif, Nombre, Primer_Apellido_Razon_Social as PrimerApellidoRazonSocial, "
        "Segundo_Apellido as SegundoApellido From Terceros where Id= " +
        ado::IdSql(idTercero));
    std::string texto;
    if (!SinFila(rsAuxiliar4)) {
        texto = TextoDe(rsAuxiliar4, "CifNif") + " - " + TextoDe(rsAuxiliar4, "PrimerApellidoRazonSocial");
        if (!TextoDe(rsAuxiliar4, "Nombre").empty())
            texto += " " + TextoDe(rsAuxiliar4, "SegundoApellido") + " , " + TextoDe(rsAuxiliar4, "Nombre");
    }
    // The recordset is a member opened anew for each movement with a party, so it is closed before
    // returning.
    rsAuxiliar4->Close();
    return texto;
}

// Adds up the bales booked under the current movement, grouped by origin, and applies only the
// group with origin P to the two given fields. With signo -1, a box showing 12 bales and a
// movement with 5 of them leaves 7, and their weight is taken off in the same way. It reads the Id
// of the row rsInforme stands on.
void acrLibroProductosDesmotacion::SumarProduccionPropia(Campo* balas, Campo* peso, int signo) {
    rsAuxiliar3 = AbrirConsulta(
        "SELECT Origen, Sum(Peso) as Peso, Count(Origen) as NumeroBalas FROM Contabilidad_Balas WHERE "
        "Contabilidad_Balas.Id_Productos=" +
        ado::IdSql(vb::CDbl(Valor(rsInforme, "Id"))) + " GROUP BY Origen");
    for (; !SinFila(rsAuxiliar3); rsAuxiliar3->MoveNext()) {
        // Bales of other origins count in the sheet's totals but not in the own-production box.
        if (TextoDe(rsAuxiliar3, "Origen") != "P") continue;
        const auto n = static_cast<std::int16_t>(vb::CInt(vb::Variant(balas->Text)) +
                                                 signo * vb::CInt(Valor(rsAuxiliar3, "NumeroBalas")));
        balas->Text = vb::Texto(vb::Variant(n));
        const double kg = vb::Val(peso->Text) + signo * vb::CDbl(Valor(rsAuxiliar3, "Peso"));
        peso->Text = vb::Texto(vb::Variant(kg));
    }
    rsAuxiliar3->Close();
}

// Shows the balances as they stand before any movement is added. Kilos are left to
// MostrarAcumulados(), while the bale counters belong to this class and are written here.
void acrLibroProductosDesmotacion::LineaAnterior() {
    Vaciar({txtPesoOrigen, txtPesoEntrada, txtMerma, txtBalasEntradas, txtAlbaranSalida, txtPesoSalida,
            txtBalasSalidas, txtConceptoEntradas, txtConceptoSalidas});
    txtAlbaranEntrada->Text = "Acc. Anterior";
    MostrarAcumulados();
    txtAcumuladoBalasEntradas->Text = Kg(balasEntradas);
    txtAcumuladoBalasSalidas->Text = Kg(balasSalidas);
    txtExistenciasBalas->Text = Kg(balasExistencias);
}

// Books one movement and prints the totals as they stand after it. E and M go to the entry
// columns; any other code, N included, goes to the exit columns. Kilos and bales are added with
// the sign they are stored with, and only the own-production box takes its sign from the operation
// code.
void acrLibroProductosDesmotacion::LineaMovimiento() {
    const std::string operacion = TextoDe(rsInforme, "EntradaSalida");
    const std::int32_t cantidad = vb::CLng(Valor(rsInforme, "Cantidad"));
    const std::int32_t balas = vb::CLng(Valor(rsInforme, "NumeroBalas"));
    if (operacion == "E" || operacion == "M") {
        txtAlbaranEntrada->Text = TextoDe(rsInforme, "NumeroAlbaran");
        txtPesoEntrada->Text = Kg(cantidad);
        const vb::Variant& origen = Valor(rsInforme, "CantidadOrigen");
        txtPesoOrigen->Text = Kg(origen);
        // The difference is origin weight less net weight: 1000 at origin and 980 received gives
        // 20, and 1010 received gives -10. With no positive origin weight there is nothing to
        // compare, and 0 is printed.
        txtMerma->Text = vb::CDbl(origen) > 0 ? Kg(vb::CLng(origen) - cantidad) : "0";
        txtBalasEntradas->Text = Kg(balas);
        // The totals are raised before they are printed, so the row includes its own movement:
        // 5000 carried forward and an entry of 1200 print 6200.
        kgEntradas += cantidad;
        balasEntradas += balas;
        txtAcumuladoEntrada->Text = Kg(kgEntradas);
        txtAcumuladoBalasEntradas->Text = Kg(balasEntradas);
        // The exit concept is not in this list: LineaAnterior blanks it, and the query lists the
        // entries before any exit can fill it.
        Vaciar(
            {txtAlbaranSalida, txtPesoSalida, txtAcumuladoSalida, txtBalasSalidas, txtAcumuladoBalasSalidas});
        // A MENOS ENTRADA takes its own-production bales back out of the day's entries.
        SumarProduccionPropia(txtNBalasProduccionPropiaE, txtPesoBalasProduccionPropiaE,
                              operacion == "M" ? -1 : 1);
        txtConceptoEntradas->Text = ConceptoMovimiento();
        kgExistencias += cantidad;
        balasExistencias += balas;
    } else {
        // The entry totals are blanked as well, so a row shows accumulated figures only on the
        // side it belongs to; the stock is printed on both kinds of row.
        Vaciar({txtAlbaranEntrada, txtPesoEntrada, txtAcumuladoEntrada, txtBalasEntradas,
                txtAcumuladoBalasEntradas, txtPesoOrigen, txtMerma});
        txtAlbaranSalida->Text = TextoDe(rsInforme, "NumeroAlbaran");
        txtPesoSalida->Text = Kg(cantidad);
        txtBalasSalidas->Text = Kg(balas);
        // A negative exit works in reverse without a branch of its own: -200 kg lowers the
        // accumulated exits by 200 and, subtracted further down, raises the stock by 200.
        kgSalidas += cantidad;
        balasSalidas += balas;
        txtAcumuladoSalida->Text = Kg(kgSalidas);
        txtAcumuladoBalasSalidas->Text = Kg(balasSalidas);
        // A MENOS SALIDA (of 0 kg too) and a negative exit give their own-production bales back.
        SumarProduccionPropia(txtNBalasProduccionPropiaS, txtPesoBalasProduccionPropiaS,
                              operacion == "N" || cantidad < 0 ? -1 : 1);
        txtConceptoSalidas->Text = ConceptoMovimiento();
        // The entry concept is blanked by itself because it is not in the list at the top of this
        // branch; without it the exits would repeat the concept of the last entry.
        txtConceptoEntradas->Text.clear();
        kgExistencias -= cantidad;
        balasExistencias -= balas;
    }
    // Common to both branches, once the stock has been moved by this row.
    txtExistencias->Text = Kg(kgExistencias);
    txtExistenciasBalas->Text = Kg(balasExistencias);
}

// Prints the totals left by the last movement and changes none of them. The detail fields still
// hold that movement's texts, so they are blanked before the summary label is written.
void acrLibroProductosDesmotacion::LineaResumen() {
    Vaciar({txtPesoEntrada, txtPesoOrigen, txtMerma, txtBalasEntradas, txtAlbaranSalida, txtPesoSalida,
            txtBalasSalidas, txtConceptoEntradas, txtConceptoSalidas});
    MostrarAcumulados();
    txtAcumuladoBalasEntradas->Text = Kg(balasEntradas);
    txtAcumuladoBalasSalidas->Text = Kg(balasSalidas);
    txtExistenciasBalas->Text = Kg(balasExistencias);
    txtAlbaranEntrada->Text = "Resumen Día";
}

// ---------------------------------------------------------------- ANEXO 7

std::string acrLibroProductosDesmotacionBis::Consulta(double Id) {
    // Joins and sorts as the ANEXO 6 query does, so here too a sheet without movements or without
    // a known signer gives no rows. It brings neither bales nor the ids of movement and party,
    // since this layout opens no further queries per row.
    return "SELECT Numero_Hoja as NumeroHoja, Fecha as FechaHoja, Libro_Productos_Desmotacion.Tipo_Producto "
           "as "
           "TipoProducto, Acumulado_Anterior_Salidas as AcumuladoSalidas, Acumulado_Anterior_Entradas as "
           "AcumuladoEntradas, "
           "Existencias as Existencias, Cif_Nif as CifNif, Nombre as Nombre, Primer_Apellido_Razon_Social as "
           "PrimerApellido, Segundo_Apellido as SegundoApellido, Numero_Albaran as NumeroAlbaran, "
           "Entrada_Salida "
           "as EntradaSalida, "
           "Cantidad as Cantidad, Cantidad_Origen as CantidadOrigen, Concepto,Produccion "
           "FROM Libro_Productos_Desmotacion, Productos_Desmotacion, Terceros WHERE "
           "Libro_Productos_Desmotacion.Id = " +
           ado::IdSql(Id) +
           " AND Terceros.Id = Id_Personal_Desmotadora AND Productos_Desmotacion.Id_Libro_Productos = "
           "Libro_Productos_Desmotacion.Id "
           "ORDER BY Productos_Desmotacion.Entrada_Salida, Productos_Desmotacion.Cantidad";
}

acrLibroProductosDesmotacionBis::acrLibroProductosDesmotacionBis(ado::Connection& conexion)
    : acrLibroProductosComun(conexion, "Libro Contabilidad de Existencias Subproductos Desmotación (ANEXO 7)",
                             "50") {
    DocumentName = "Libro Productos Desmotacion";
    const Alineacion D = Alineacion::Derecha, I = Alineacion::Izquierda;
    const std::vector<ColumnaListado> columnas = {
        {"Factura Albarán Nº", "txtAlbaranEntrada", 1400, I, &txtAlbaranEntrada},
        {"Peso Origen", "txtCantidadOrigen", 1200, D, &txtCantidadOrigen},
        {"Peso Neto (Kgrs.)", "txtPesoEntrada", 1200, D, &txtPesoEntrada},
        {"Peso Acumulado", "txtAcumuladoEntrada", 1300, D, &txtAcumuladoEntrada},
        {"Mermas/Creces", "txtMerma", 1200, D, &txtMerma},
        {"Factura Albarán Nº", "txtAlbaranSalida", 1400, I, &txtAlbaranSalida},
        {"Peso Neto (Kgrs.)", "txtPesoSalida", 1200, D, &txtPesoSalida},
        {"Peso Acumulado", "txtAcumuladoSalida", 1300, D, &txtAcumuladoSalida},
        {"Existencias (Kgrs.)", "txtExistencias", 1300, D, &txtExistencias},
        {"Observaciones", "txtConcepto", 0, I, &txtConcepto},
    };
    CrearColumnas(columnas);
    // The widths come from the table above: the five entry columns add up to 6300 and the three
    // exit columns to 3900. Stock and remarks carry no group heading.
    RotuloGrupo(*grhCabecera, "lblEntradas", "ENTRADAS", 0, 6300);
    RotuloGrupo(*grhCabecera, "lblSalidas", "SALIDAS", 6300, 3900);
    // There is no own-production box in this layout, so the signer's block starts near the top of
    // the band.
    CrearBloqueFirma(*grfDatosEmpresa, 250);

    CrearPieHoja("Field9", "Field10");
}

// The label goes in the remarks column, not in the document number column as in ANEXO 6. This
// class keeps no counters of its own, so MostrarAcumulados() supplies all the balances.
void acrLibroProductosDesmotacionBis::LineaAnterior() {
    Vaciar({txtAlbaranEntrada, txtCantidadOrigen, txtPesoEntrada, txtMerma, txtAlbaranSalida, txtPesoSalida});
    txtConcepto->Text = "Acc. Anterior";
    MostrarAcumulados();
}

// Same split as in ANEXO 6, with E and M as entries and the rest as exits, but in kilos alone and
// with the quantities added as stored.
void acrLibroProductosDesmotacionBis::LineaMovimiento() {
    const std::string operacion = TextoDe(rsInforme, "EntradaSalida");
    const std::int32_t cantidad = vb::CLng(Valor(rsInforme, "Cantidad"));
    if (operacion == "E" || operacion == "M") {
        const vb::Variant& origen = Valor(rsInforme, "CantidadOrigen");
        txtAlbaranEntrada->Text = TextoDe(rsInforme, "NumeroAlbaran");
        txtPesoEntrada->Text = Kg(cantidad);
        // A null origin weight leaves this field and the difference blank. Otherwise the
        // difference is origin less net, so 1000 and 980 give 20.
        txtCantidadOrigen->Text = origen.esNull() ? std::string() : Kg(origen);
        kgEntradas += cantidad;
        txtAcumuladoEntrada->Text = Kg(kgEntradas);
        txtMerma->Text = origen.esNull() ? std::string() : Kg(vb::CLng(origen) - cantidad);
        Vaciar({txtAlbaranSalida, txtPesoSalida, txtAcumuladoSalida});
        kgExistencias += cantidad;
    } else {
        Vaciar({txtAlbaranEntrada, txtPesoEntrada, txtAcumuladoEntrada, txtCantidadOrigen, txtMerma});
        txtAlbaranSalida->Text = TextoDe(rsInforme, "NumeroAlbaran");
        txtPesoSalida->Text = Kg(cantidad);
        kgSalidas += cantidad;
        txtAcumuladoSalida->Text = Kg(kgSalidas);
        // An exit with a negative quantity raises the stock, as subtracting -200 adds 200.
        kgExistencias -= cantidad;
    }
    // One remarks column serves both sides, so it is filled after the branches, with the
    // movement's own text and no look-up of a party.
    txtConcepto->Text = TextoDe(rsInforme, "Concepto");
    txtExistencias->Text = Kg(kgExistencias);
}

// Like the opening line, this one only shows the totals; what differs is that the movements have
// been added by now.
void acrLibroProductosDesmotacionBis::LineaResumen() {
    Vaciar({txtAlbaranEntrada, txtPesoEntrada, txtMerma, txtAlbaranSalida, txtPesoSalida, txtCantidadOrigen});
    MostrarAcumulados();
    txtConcepto->Text = "Resumen Día";
}

}  // namespace vexarep
