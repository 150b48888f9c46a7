#include "Informes/acrStockBalas.h"

#include "Informes/basInformes.h"
#include "vb/Conversion.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

using namespace informes;

namespace vexarep {

namespace {

constexpr const char* MascaraKg = "########,##0";

}  // namespace

std::string acrStockBalas::Consulta() {
    return "SELECT Numero_Bala, Tipo, Origen, Peso_Entrada FROM Stock_Balas WHERE Salida=False ORDER BY "
           "Numero_Bala";
}

acrStockBalas::acrStockBalas(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Stock de Balas";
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
    rsInforme->MoveNext();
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
