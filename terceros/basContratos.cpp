#include "terceros/basContratos.h"

#include "ado/Literales.h"
#include "shell/Globales.h"
#include "shell/basVEXA.h"
#include "terceros/basTerceros.h"
#include "terceros/frmContratos.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"

namespace vexa {

std::optional<vb::Matriz> ContratosSeleccionados;
ContratoEnCurso ContratoActual;

namespace {

// The first field of the first row, or Null when the query gave no row.
vb::Variant Primero(const vexadat::Lista& l) {
    if (!l || l->Filas() == 0 || l->Columnas() == 0) return vb::Variant(vb::Null);
    return (*l)(0, 0);
}

double Numero(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() ? 0.0 : vb::CDbl(v);
}

}  // namespace

bool FormatoContratoValido(std::string_view numero, std::string_view codigoFactoria) {
    return numero.size() == 8 && numero.substr(0, 2) == vb::Left(std::string(codigoFactoria), 2);
}

std::string TextoFormatoContrato(std::string_view codigoFactoria) {
    return "El formato del número de contrato es incorrecto. Debe comenzar por el código de factoría : " +
           std::string(codigoFactoria) + " y tener un tamaño de 8 dígitos";
}

std::string CodigoFactoria() {
    // Read once when the collection does not hold it yet.
    if (!ColConfiguracion.Contiene("Codigo_Factoria") && !LeerConfiguracionVEXADesmotadora()) return {};
    return vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria"));
}

bool LeerCifNifContrato(std::string_view numero) {
    return oContratosTerceros
        ->LeerLista("SELECT CifNif from ContratosTerceros where Contrato = " + ado::SqlTexto(numero))
        .has_value();
}

std::string CifNifTitularContrato(std::string_view numero) {
    const vb::Variant v = Primero(oContratosTerceros->LeerLista(
        "SELECT CifNif from ContratosTerceros where Contrato = " + ado::SqlTexto(numero)));
    return v.esNull() ? std::string() : vb::Texto(v);
}

bool TerceroTieneContratos(std::string_view cifNif) {
    return oContratosTerceros
        ->LeerLista("SELECT Contrato from ContratosTerceros where CifNif = " + ado::SqlTexto(cifNif))
        .has_value();
}

bool ContratoEnUso(std::string_view numero) {
    const std::string n = ado::SqlTexto(numero);
    return Numero(Primero(oContratosTerceros->LeerLista(
               "SELECT Count(*) from Cultivadores_Entrega where NumeroContrato1 = " + n +
               " Or NumeroContrato2 = " + n))) > 0;
}

bool ContratoTieneAdendas(double idContrato) {
    return Numero(Primero(oAdendasContratos->LeerLista(
               "SELECT Count(*) from AdendasContratos where Id_Contrato = " + ado::IdSql(idContrato)))) > 0;
}

std::optional<CupoContrato> LeerCupoContrato(std::string_view numero) {
    // The contract with the sum of its addenda, in one statement kept prepared: every delivery save
    // asks it.
    const vexadat::Lista contrato = oContratosTerceros->LeerLista(
        "SELECT C.Id, C.KilosContratados, (SELECT sum(A.Kilos_Adenda) FROM AdendasContratos AS A WHERE "
        "A.Id_Contrato = C.Id) FROM ContratosTerceros AS C WHERE C.Contrato = ?",
        {vb::Variant(std::string(numero))});
    if (!contrato || contrato->Filas() == 0) return std::nullopt;
    CupoContrato c;
    c.Id = vb::CDbl((*contrato)(0, 0));
    c.KilosContratados = Numero((*contrato)(1, 0));
    const vb::Variant adendas = (*contrato)(2, 0);
    c.ConAdendas = !adendas.esNull() && !adendas.esEmpty();
    c.KilosAdendas = Numero(adendas);
    return c;
}

double KilosAsignadosContrato(std::string_view numero, double sinEntrega) {
    // An annulled control document delivered nothing, as the contract summary and the annexes count.
    // The first and the second shares in one statement kept prepared: the delivery save asks it each
    // time. `sinEntrega` 0 leaves out no delivery.
    const auto suma = [](const char* cual) {
        return std::string("(SELECT SUM(KilosContrato") + cual +
               ") FROM Cultivadores_Entrega WHERE NumeroContrato" + cual +
               " = ? AND (? = 0 OR Id_Entrega <> ?) AND NOT EXISTS (SELECT 1 FROM Entregas WHERE Entregas.Id "
               "= Cultivadores_Entrega.Id_Entrega AND Entregas.Boleta_Anulada <> False))";
    };
    static const std::string sql = "SELECT " + suma("1") + ", " + suma("2");
    const vb::Variant n{std::string(numero)}, sin{sinEntrega};
    const vexadat::Lista l = oCultivadoresEntregas->LeerLista(sql, {n, sin, sin, n, sin, sin});
    if (!l || l->Filas() == 0) return 0;
    return Numero((*l)(0, 0)) + Numero((*l)(1, 0));
}

std::optional<std::vector<ContratoElegido>> ElegirContratos(const std::string& cifNif,
                                                            const std::string& contratoActual) {
    ContratosSeleccionados.reset();
    CifNifCultivadorContratos = cifNif;
    {
        frmContratos selector;
        selector.Load();
        if (selector.Cargada()) {
            selector.setWindowTitle(QString::fromUtf8(TituloSelectorContratos));
            selector.Lista().Selector();
            selector.Lista().IrA("Contrato", contratoActual);
            selector.ShowModal();
        }
    }
    CifNifCultivadorContratos.clear();
    if (!ContratosSeleccionados) return std::nullopt;
    const vb::Matriz& m = *ContratosSeleccionados;
    std::vector<ContratoElegido> elegidos;
    for (std::size_t i = 0; i < m.Columnas(); ++i)
        elegidos.push_back({vb::CDbl(m(i, 0)), vb::Texto(m(i, 1))});
    if (elegidos.empty()) return std::nullopt;
    return elegidos;
}

void MostrarContratos() {
    ventanas::MostrarModal<frmContratos>();
}

}  // namespace vexa
