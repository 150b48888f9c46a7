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

// Left edges of the four columns and the right edge of the last, in twips.
constexpr double Columnas[] = {0, 1700, 5500, 8650, 10466};

}  // namespace

acrStockBalas::acrStockBalas(ado::Connection& conexion) : MarcoInforme(conexion) {
    DocumentName = "Stock de Balas";
    CrearCabeceraPagina(OpcionesCabecera{"Stock de Balas ", false});

    auto g = AgregarGrupo("grhCabeceraBalas", "grfCabeceraBalas");
    grhCabeceraBalas = g.Cabecera;
    grfCabeceraBalas = g.Pie;
    grhCabeceraBalas->Height = 500;
    grhCabeceraBalas->RepetirEnPagina = true;
    const char* titulos[] = {"Nº DE BALA", "TIPO BALA", "ORIGEN", "PESO (kgrs.)"};
    for (int i = 0; i < 4; ++i) {
        auto* t = grhCabeceraBalas->Agregar<Etiqueta>("lblColumna" + std::to_string(i + 1), Columnas[i], 150,
                                                      Columnas[i + 1] - Columnas[i], 320);
        t->Caption = titulos[i];
        t->Font = Fuente{"Arial", 9, true};
        t->Alignment = Alineacion::Centro;
        t->Border = bordes::Todos;
    }

    Detail.Height = 300;
    Detail.AccionPorDefecto = Accion::SiguienteRegistro;
    auto campo = [this](const char* nombre, int col, Alineacion a) {
        auto* c = Detail.Agregar<Campo>(nombre, Columnas[col] + 60, 20,
                                        Columnas[col + 1] - Columnas[col] - 120, 260);
        c->Font = Fuente{"Arial", 9, false};
        c->Alignment = a;
        c->WordWrap = false;
        return c;
    };
    txtNumeroBala = campo("txtNumeroBala", 0, Alineacion::Centro);
    txtTipoBala = campo("txtTipoBala", 1, Alineacion::Izquierda);
    txtOrigen = campo("txtOrigen", 2, Alineacion::Izquierda);
    txtPesoBala = campo("txtPesoBala", 3, Alineacion::Derecha);
    for (int i = 0; i < 5; ++i)
        Detail.Agregar<Linea>("linColumna" + std::to_string(i + 1), Columnas[i], 0, Columnas[i], 300);
    Detail.Agregar<Linea>("linBajoBala", 0, 300, Columnas[4], 300);

    grfCabeceraBalas->Height = 1500;
    auto total = [this](const char* etiqueta, const char* texto, const char* campo, double y) {
        auto* l = grfCabeceraBalas->Agregar<Etiqueta>(etiqueta, 0, y, 7200, 280);
        l->Caption = texto;
        l->Font = Fuente{"Arial", 9, true};
        l->Alignment = Alineacion::Derecha;
        auto* c = grfCabeceraBalas->Agregar<Campo>(campo, 7400, y, 1800, 280);
        c->Font = Fuente{"Arial", 9, false};
        c->Alignment = Alineacion::Derecha;
        c->WordWrap = false;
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
