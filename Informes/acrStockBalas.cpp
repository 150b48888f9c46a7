#include "Informes/acrStockBalas.h"

#include "Informes/basInformes.h"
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

std::string acrStockBalas::Consulta(std::size_t filas, ado::Recordset* ultima) {
    // By number, and by Id among bales of one number, so that a part ends at a row the next one can
    // start after; the number's index finds where. Bales without a number come first.
    std::string desde;
    if (ultima) {
        const vb::Variant numero = (*ultima)["Numero_Bala"];
        const std::string id = ado::SqlNumero((*ultima)["Id"]);
        desde = numero.esNull() ? " AND (Numero_Bala Is Not Null OR Id > " + id + ")"
                                : " AND Numero_Bala >= " + ado::SqlTexto(numero) + " AND (Numero_Bala > " +
                                      ado::SqlTexto(numero) + " OR Id > " + id + ")";
    }
    // TOP outside the ordered rows: the part is the first rows in that order, cut without looking for
    // rows tied with the last.
    return "SELECT TOP " + std::to_string(filas) +
           " * FROM (SELECT Numero_Bala, Tipo, Origen, Peso_Entrada, Id FROM Stock_Balas WHERE Salida=False" +
           desde + " ORDER BY Numero_Bala, Id)";
}

acrStockBalas::acrStockBalas(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Stock de Balas";
    LeerPorTramos([this](ado::Recordset* ultima) { return Consulta(FilasPorTramo, ultima); });
    CrearCabeceraPagina(OpcionesCabecera{"Stock de Balas ", false});

    auto g = AgregarGrupo("grhCabeceraBalas", "grfCabeceraBalas");
    grhCabeceraBalas = g.Cabecera;
    grfCabeceraBalas = g.Pie;
    grhCabeceraBalas->RepetirEnPagina = true;
    CrearListado(*grhCabeceraBalas,
                 {
                     {"Nº DE BALA", "txtNumeroBala", 1700, Alineacion::Centro, &txtNumeroBala},
                     {"TIPO BALA", "txtTipoBala", 3800, Alineacion::Izquierda, &txtTipoBala},
                     {"ORIGEN", "txtOrigen", 3150, Alineacion::Izquierda, &txtOrigen},
                     {"PESO (kgrs.)", "txtPesoBala", 0, Alineacion::Derecha, &txtPesoBala},
                 });

    grfCabeceraBalas->Height = 1500;
    auto total = [this](const char* etiqueta, const char* texto, const char* campo, double y) {
        Rotulo(*grfCabeceraBalas, etiqueta, texto, 0, y, 7200)->Alignment = Alineacion::Derecha;
        auto* c = Dato(*grfCabeceraBalas, campo, 7400, y, 1800);
        c->Alignment = Alineacion::Derecha;
        return c;
    };
    txtTotalNumeroBalas = total("Label117", "Nº de Balas de Fibra:", "txtTotalNumeroBalas", 200);
    txtTotalPeso = total("Label112", "Peso Total Balas de Fibra:", "txtTotalPeso", 500);
    txtTotalNumeroBalasFibrilla =
        total("Label122",
              "Nº de Balas de Fibra con alto contenido en impurezas:", "txtTotalNumeroBalasFibrilla", 850);
    txtTotalPesoFibrilla =
        total("Label123",
              "Peso Total Balas de Fibra con alto contenido en impurezas:", "txtTotalPesoFibrilla", 1150);

    OpcionesPie pie;
    pie.producto = "MERU Desmotadora";
    pie.nombreAvisoFirma = "Label114";
    CrearPiePagina(pie);

    PageHeader.Format = [this] { PageHeader_Format(); };
    grhCabeceraBalas->Format = [this] { grhCabeceraBalas_Format(); };
    Detail.Format = [this] { Detail_Format(); };
    Detail.AfterPrint = [this] { Detail_AfterPrint(); };
    grfCabeceraBalas->Format = [this] { grfCabeceraBalas_Format(); };
}

void acrStockBalas::PageHeader_Format() {
    // A listing gets its header even without rows: only the company row is needed.
    if (SinFila(rsEmpresa)) return;
    RellenarCabeceraPagina(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy"));
}

void acrStockBalas::grhCabeceraBalas_Format() {
    if (!SinFila(rsInforme)) grhCabeceraBalas->RepetirEnPagina = true;
}

void acrStockBalas::Detail_Format() {
    if (SinFila(rsInforme)) return;
    const std::string numero = TextoDe(rsInforme, "Numero_Bala");
    const std::string origen = TextoDe(rsInforme, "Origen");
    txtNumeroBala->Text = numero;
    txtPesoBala->Text = vb::Format(Valor(rsInforme, "Peso_Entrada"), MascaraKg);
    // The third character of the code is the gin stand; stand 8 of own production holds the remains
    // of the samples, whatever their type.
    if (origen == "P" && vb::Mid(numero, 3, 1) == "8")
        txtTipoBala->Text = "Fibra (Restos de Muestras)";
    else if (TextoDe(rsInforme, "Tipo") == "F")
        txtTipoBala->Text = "Fibra";
    else
        txtTipoBala->Text = "Fibra con alto contenido en impurezas";
    txtOrigen->Text = DescripcionOrigenProduccion(origen);
    SiguienteFila();
    Detail.PedirOtraPasada();
}

void acrStockBalas::Detail_AfterPrint() {
    if (SinFila(rsInforme)) grhCabeceraBalas->RepetirEnPagina = false;
}

void acrStockBalas::grfCabeceraBalas_Format() {
    // Counted by the database by type, not from the lines printed above.
    struct Total {
        const char* sql;
        const char* columnaPeso;
        Campo *numero, *peso;
    };
    const Total totales[] = {
        {"SELECT Sum(Peso_Entrada) AS PesoTotal, count(*) as NumeroBalas FROM Stock_Balas WHERE Tipo='F' AND "
         "Salida=False",
         "PesoTotal", txtTotalNumeroBalas, txtTotalPeso},
        {"SELECT Sum(Peso_Entrada) AS Peso_Total, count(*) as NumeroBalas FROM Stock_Balas WHERE Tipo='G' "
         "AND "
         "Salida=false",
         "Peso_Total", txtTotalNumeroBalasFibrilla, txtTotalPesoFibrilla},
    };
    for (const auto& t : totales) {
        rsAuxiliar3 = AbrirConsulta(t.sql);
        if (!SinFila(rsAuxiliar3)) {
            const vb::Variant& numero = Valor(rsAuxiliar3, "NumeroBalas");
            t.numero->Text = vb::Texto(numero);
            t.peso->Text =
                vb::CDbl(numero) == 0 ? "0" : vb::Format(Valor(rsAuxiliar3, t.columnaPeso), MascaraKg);
        }
        rsAuxiliar3->Close();
    }
}

}  // namespace vexarep
