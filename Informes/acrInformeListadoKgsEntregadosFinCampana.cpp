#include "Informes/acrInformeListadoKgsEntregadosFinCampana.h"

#include <tuple>

#include "Informes/basInformes.h"
#include "datos/CultivadoresEntregas.h"

#include "vb/Conversion.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr const char* MascaraKg = "########,##0";

// The grower's columns of both queries, with the late, not-sound and aid figures of the shares grouped
// on the row: one statement reads the whole annex. A share is late when it was received on a day after
// the reception deadline; it qualifies for the aid when it is sound and not late; without a deadline no
// share is late.
constexpr const char* ColumnasCultivador =
    " SELECT Cultivadores_Entrega.Id_Tercero_Cultivador as IdCultivador, "
    "Terceros.Primer_Apellido_Razon_Social "
    "as PrimerApellido, Terceros.Segundo_Apellido as SegundoApellido, Terceros.Nombre, Terceros.Cif_Nif as "
    "CifNif, SUM(Cultivadores_Entrega.Peso_Neto) as TotalPesoNeto, Count(Cultivadores_Entrega.Id) as "
    "EntregasSinDesmotar";
constexpr const char* Plazo = "(SELECT DateValue(Fecha_Limite) FROM Configuracion_Vexa_Desmotadora)";
// The shares the annex counts: an annulled control document delivered nothing, so its shares count
// nowhere (the entry register leaves it out too); a share whose document is gone still counts.
constexpr const char* DeLasPartes =
    " From Cultivadores_Entrega LEFT JOIN Entregas ON Cultivadores_Entrega.Id_Entrega = Entregas.Id "
    "WHERE (Entregas.Boleta_Anulada Is Null Or Entregas.Boleta_Anulada = False)";
constexpr const char* DesdeCultivadores =
    " From (Terceros INNER JOIN Cultivadores_Entrega ON Terceros.Id = "
    "Cultivadores_Entrega.Id_Tercero_Cultivador) LEFT JOIN Entregas ON Cultivadores_Entrega.Id_Entrega = "
    "Entregas.Id "
    "WHERE (Entregas.Boleta_Anulada Is Null Or Entregas.Boleta_Anulada = False) "
    "GROUP BY Cultivadores_Entrega.Id_Tercero_Cultivador, Terceros.Primer_Apellido_Razon_Social, "
    "Terceros.Segundo_Apellido, Terceros.Nombre, Terceros.Cif_Nif";
constexpr const char* OrdenCultivadores =
    " ORDER BY Terceros.Primer_Apellido_Razon_Social, Terceros.Segundo_Apellido, Terceros.Nombre";

// Count and kilograms of the row's shares that meet `condicion`, as `Entregas<nombre>` and `Kilos<nombre>`.
std::string Cifras(const std::string& condicion, const std::string& nombre) {
    return ", Sum(IIf(" + condicion + ", 1, 0)) as Entregas" + nombre + ", Sum(IIf(" + condicion +
           ", Cultivadores_Entrega.Peso_Neto, 0)) as Kilos" + nombre;
}

std::string CifrasCultivador() {
    const std::string plazo = Plazo, sano = "Entregas.Sano_Cabal_Comercial",
                      dia = "DateValue(Entregas.Fecha_Recepcion)";
    return Cifras(dia + " > " + plazo, "FPlazo") + Cifras(sano + " = False", "NoSCC") +
           Cifras(sano + " = True And (" + plazo + " Is Null Or " + dia + " <= " + plazo + ")", "Ayuda");
}

// A figure as printed, read back as the number it shows (thousands grouping).
double Impreso(const std::string& texto) {
    return texto.empty() ? 0.0 : vb::CDbl(vb::Variant(texto));
}

std::string Kilos(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() ? std::string("0") : vb::Format(v, MascaraKg);
}

}  // namespace

std::string acrInformeListadoKgsEntregadosFinCampana::Consulta() {
    return std::string(ColumnasCultivador) + CifrasCultivador() + DesdeCultivadores + OrdenCultivadores;
}

std::string acrInformeListadoKgsEntregadosFinCampana::ConsultaTotales() {
    return std::string(
               "SELECT Count(Cultivadores_Entrega.Id) as EntregasSinDesmotar, "
               "SUM(Cultivadores_Entrega.Peso_Neto) as TotalPesoNeto") +
           DeLasPartes;
}

std::string acrInformeListadoKgsEntregadosFinCampCont::Consulta() {
    // Whatever form a share's missing contract was stored in, the first one is Null ("Falta") and the
    // second the empty text, so the shares of one grower without it make one line.
    const std::string primero = vexadat::SqlContratoONulo("Cultivadores_Entrega.NumeroContrato1");
    const std::string segundo = "IIf(" + vexadat::SqlConContrato("Cultivadores_Entrega.NumeroContrato2") +
                                ", Cultivadores_Entrega.NumeroContrato2, '')";
    return std::string(ColumnasCultivador) + CifrasCultivador() + ", " + primero +
           " as NumeroContrato1, Sum(Cultivadores_Entrega.KilosContrato1) as KilosContrato1, " + segundo +
           " as NumeroContrato2, Sum(Cultivadores_Entrega.KilosContrato2) as KilosContrato2" +
           DesdeCultivadores + ", " + primero + ", " + segundo + OrdenCultivadores;
}

acrInformeListadoKgsEntregadosFinCampana::acrInformeListadoKgsEntregadosFinCampana(ado::Connection& conexion,
                                                                                   bool porContratos)
    : MarcoInforme(conexion), porContratos_(porContratos) {
    DocumentName = porContratos_ ? "ANEXO 11 - Kilogramos por Cultivador y Contratos"
                                 : "ANEXO 11 - Kilogramos por Cultivador";
    PageSettings.Orientation = Orientacion::Horizontal;
    CrearCabeceraPagina(OpcionesCabecera{"ANEXO 11", true});
    // The annex's long titles take two lines of the title box.
    lblNombreInforme->Font.puntos = 12;

    auto g = AgregarGrupo("grhContratos", "GroupFooter1");
    grhContratos = g.Cabecera;
    GroupFooter1 = g.Pie;
    grhContratos->RepetirEnPagina = true;
    const auto D = Alineacion::Derecha;
    std::vector<ColumnaListado> columnas;
    if (porContratos_) {
        columnas = {
            {"Nombre Cultivador", "txtNombre", 2600, Alineacion::Izquierda, &txtNombre},
            {"CIF/NIF", "txtCIFNIF", 1150, Alineacion::Izquierda, &txtCIFNIF},
            {"Contrato 1", "txtContrato1", 950, Alineacion::Izquierda, &txtContrato1},
            {"Kilos Contrato 1", "txtKilosContrato1", 1000, D, &txtKilosContrato1},
            {"Contrato 2", "txtContrato2", 950, Alineacion::Izquierda, &txtContrato2},
            {"Kilos Contrato 2", "txtKilosContrato2", 1000, D, &txtKilosContrato2},
            {"Entregas Sin Desmotar", "txtEntregasSinDesmotar", 960, D, &txtEntregasSinDesmotar},
            {"Kilos Sin Desmotar", "txtKilosEntregados", 960, D, &txtKilosEntregados},
            {"Entregas No SCC", "txtEntregasNoSCC", 960, D, &txtEntregasNoSCC},
            {"Kilos No SCC", "txtKilosNoSCC", 960, D, &txtKilosNoSCC},
            {"Entregas Fuera Plazo", "txtEntregasFPlazo", 960, D, &txtEntregasFPlazo},
            {"Kilos Fuera Plazo ", "txtKilosFPlazo", 960, D, &txtKilosFPlazo},
            {"Entregas Ayuda", "txtEntregasAyuda", 960, D, &txtEntregasAyuda},
            {"Kilos Ayuda", "txtKilosAyuda", 960, D, &txtKilosAyuda},
        };
    } else {
        columnas = {
            {"Nombre Cultivador", "txtNombre", 3400, Alineacion::Izquierda, &txtNombre},
            {"CIF/NIF", "txtCIFNIF", 1300, Alineacion::Izquierda, &txtCIFNIF},
            {"Entregas Algodón Sin Desmotar", "txtEntregasSinDesmotar", 1330, D, &txtEntregasSinDesmotar},
            {"Kilos Algodón Sin Desmotar", "txtKilosEntregados", 1330, D, &txtKilosEntregados},
            {"Entregas No Sano, Cabal y/o Comercial", "txtEntregasNoSCC", 1330, D, &txtEntregasNoSCC},
            {"Kilos No Sano, Cabal y/o Comercial", "txtKilosNoSCC", 1330, D, &txtKilosNoSCC},
            {"Entregas Fuera Plazo de Recepción", "txtEntregasFPlazo", 1330, D, &txtEntregasFPlazo},
            {"Kilos Fuera Plazo de Recepción", "txtKilosFPlazo", 1330, D, &txtKilosFPlazo},
            {"Entregas que optan a Ayuda", "txtEntregasAyuda", 1330, D, &txtEntregasAyuda},
            {"Kilos que optan a Ayuda", "txtKilosAyuda", 1330, D, &txtKilosAyuda},
        };
    }
    CrearListado(*grhContratos, columnas, 150, 800);
    // The long column captions in smaller print, clear of their frames.
    for (std::size_t i = 1; i <= columnas.size(); ++i)
        static_cast<Etiqueta*>(grhContratos->Buscar("lblColumna" + std::to_string(i)))->Font.puntos = 8;
    for (auto* c : {txtNombre, txtCIFNIF}) c->PuntosMinimos = 6;

    // The totals under the eight figures of a grower; hidden and left empty in the contracts' form.
    double x = 0;
    for (const auto& c : columnas) {
        if (c.destino && *c.destino != txtNombre && *c.destino != txtCIFNIF && *c.destino != txtContrato1 &&
            *c.destino != txtKilosContrato1 && *c.destino != txtContrato2 &&
            *c.destino != txtKilosContrato2) {
            const std::string campo = c.campo;
            static const std::vector<std::pair<std::string, std::string>> nombres{
                {"txtEntregasSinDesmotar", "txtEntregasTotalesSinDesm"},
                {"txtKilosEntregados", "txtKilosTotales"},
                {"txtEntregasNoSCC", "txtEntregasTotalesNoSCC"},
                {"txtKilosNoSCC", "txtKilosTotalesNoSCC"},
                {"txtEntregasFPlazo", "txtEntregasTotalesFPlazo"},
                {"txtKilosFPlazo", "txtKilosTotalesFPlazo"},
                {"txtEntregasAyuda", "txtEntregasTotalesAyuda"},
                {"txtKilosAyuda", "txtKilosTotalesAyuda"}};
            for (const auto& [detalle, total] : nombres)
                if (detalle == campo) {
                    auto* t = Dato(*GroupFooter1, total, x + 60, 80, c.ancho - 120);
                    t->Alignment = D;
                    t->Font.negrita = true;
                    t->Visible = !porContratos_;
                    columnasTotales_.emplace_back(*c.destino, t);
                }
        }
        x += c.ancho;
    }
    const double firma = AnchoUtil() - 5200;
    GroupFooter1->Height = 1900;
    Rotulo(*GroupFooter1, "lblRepresentacion", "EN REPRESENTACIÓN DE LA DESMOTADORA", firma, 500, 5200);
    Rotulo(*GroupFooter1, "lblFdo", "Fdo.", firma, 1150, 700);
    txtNombrePersonalDesmotadora =
        DatoNombre(*GroupFooter1, "txtNombrePersonalDesmotadora", firma + 700, 1150, 4500, 280);
    Rotulo(*GroupFooter1, "lblNif", "N.I.F.:", firma, 1500, 700);
    txtCifNifPersonalDesmotadora =
        Dato(*GroupFooter1, "txtCifNifPersonalDesmotadora", firma + 700, 1500, 2000);

    CrearPiePagina(OpcionesPie{});

    PageHeader.Format = [this] { PageHeader_Format(); };
    PageHeader.BeforePrint = [this] { PageHeader_BeforePrint(); };
    grhContratos->Format = [this] { grhContratos_Format(); };
    Detail.Format = [this] { Detail_Format(); };
    Detail.AfterPrint = [this] { Detail_AfterPrint(); };
    GroupFooter1->Format = [this] { GroupFooter1_Format(); };
}

void acrInformeListadoKgsEntregadosFinCampana::IniciarInforme() {
    lblNombreInforme->Caption =
        porContratos_ ? "ANEXO 11 - Relación de Kilogramos entregados por Cultivador/Contratos - Fin Campaña"
                      : "ANEXO 11 - Relación de Kilogramos entregados por Cultivador - Fin Campaña";
    // Every run adds its figures from zero: a preview and the print that follows it show the same.
    totales_.assign(columnasTotales_.size(), 0.0);
}

void acrInformeListadoKgsEntregadosFinCampana::PageHeader_Format() {
    if (SinFila(rsEmpresa)) return;
    RellenarCabeceraPagina(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
}

void acrInformeListadoKgsEntregadosFinCampana::PageHeader_BeforePrint() {
    if (!SinFila(rsEmpresa)) barNumeroDocumento->Text = PrefijoNumeroDocumento("83") + "000001";
    barCodigoSeguridad->Text = CodigoSeguridadPagina(CodigoSeguridadInforme, ContadorPaginas);
    ++ContadorPaginas;
}

std::string acrInformeListadoKgsEntregadosFinCampana::CodigoSeguridadPagina(const std::string& codigo,
                                                                            int pagina) {
    // The annex counts no footers: the page number in two digits or more, then "00".
    return codigo + vb::Format(vb::Variant(pagina), "00") + "00";
}

void acrInformeListadoKgsEntregadosFinCampana::grhContratos_Format() {
    if (!SinFila(rsInforme)) grhContratos->RepetirEnPagina = true;
}

void acrInformeListadoKgsEntregadosFinCampana::Detail_AfterPrint() {
    if (SinFila(rsInforme)) grhContratos->RepetirEnPagina = false;
}

void acrInformeListadoKgsEntregadosFinCampana::Detail_Format() {
    if (SinFila(rsInforme)) return;
    txtNombre->Text = NombreCultivadorListado(
        Valor(rsInforme, "PrimerApellido"), Valor(rsInforme, "SegundoApellido"), Valor(rsInforme, "Nombre"));
    txtCIFNIF->Text = TextoDe(rsInforme, "CifNif");
    if (porContratos_) {
        const vb::Variant& contrato1 = Valor(rsInforme, "NumeroContrato1");
        txtContrato1->Text = contrato1.esNull() ? std::string("Falta") : vb::Texto(contrato1);
        txtKilosContrato1->Text = vb::Format(Valor(rsInforme, "KilosContrato1"), MascaraKg);
        // A line without a second contract leaves its two columns blank (unless kilos were booked to it).
        txtContrato2->Text = TextoDe(rsInforme, "NumeroContrato2");
        const vb::Variant& kilos2 = Valor(rsInforme, "KilosContrato2");
        const bool sinKilos2 = kilos2.esNull() || kilos2.esEmpty() || vb::CDbl(kilos2) == 0;
        txtKilosContrato2->Text =
            txtContrato2->Text.empty() && sinKilos2 ? std::string() : vb::Format(kilos2, MascaraKg);
    }
    txtEntregasSinDesmotar->Text = vb::Format(Valor(rsInforme, "EntregasSinDesmotar"), MascaraKg);
    txtKilosEntregados->Text = vb::Format(Valor(rsInforme, "TotalPesoNeto"), MascaraKg);
    // The figures of the row's own shares: a grower's contract lines add up to his line.
    for (auto [entregas, kilos, nombre] : {std::tuple{txtEntregasFPlazo, txtKilosFPlazo, "FPlazo"},
                                           {txtEntregasNoSCC, txtKilosNoSCC, "NoSCC"},
                                           {txtEntregasAyuda, txtKilosAyuda, "Ayuda"}}) {
        entregas->Text = Kilos(Valor(rsInforme, std::string("Entregas") + nombre));
        kilos->Text = Kilos(Valor(rsInforme, std::string("Kilos") + nombre));
    }

    for (std::size_t i = 0; i < columnasTotales_.size(); ++i)
        totales_[i] += Impreso(columnasTotales_[i].first->Text);
    // A long company name, or two long surnames and a given name, takes the lines it needs at its
    // smallest size: the line grows with its rules rather than dropping the end of the name.
    DarSitioANombres(Detail, {txtNombre});
    rsInforme->MoveNext();
    Detail.PedirOtraPasada();
}

void acrInformeListadoKgsEntregadosFinCampana::GroupFooter1_Format() {
    if (!porContratos_)
        for (std::size_t i = 0; i < columnasTotales_.size(); ++i)
            columnasTotales_[i].second->Text = vb::Format(vb::Variant(totales_[i]), MascaraKg);
    txtNombrePersonalDesmotadora->Text = NombrePersonalInforme;
    txtCifNifPersonalDesmotadora->Text = CifNifPersonalInforme;
}

}  // namespace vexarep
