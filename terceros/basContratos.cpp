/*
 * Answers questions about growers' contracts from the database: holder, contracted kilos, addenda,
 * kilos already assigned to deliveries, and whether a contract is in use. LeerFichaContrato
 * gathers most of this in one query and reuses its result within a write transaction until
 * something is written; LeerCupoContrato builds on it, while KilosAsignadosContrato runs the sums
 * alone. ElegirContratos opens the selector window and takes its answer from the global
 * ContratosSeleccionados.
 */
#include "terceros/basContratos.h"

#include "ado/Literales.h"
#include "datos/ReglasCampos.h"
#include "shell/Globales.h"
#include "shell/basVEXA.h"
#include "terceros/basTerceros.h"
#include "terceros/frmContratos.h"
#include "vb/Conversion.h"
#include "vb/Texto.h"

namespace vexa {

// No value means nothing was chosen. Each column is one contract, with its id in row 0 and its
// number in row 1.
std::optional<vb::Matriz> ContratosSeleccionados;
ContratoEnCurso ContratoActual;

namespace {

// The first field of the first row, or Null when the query gave no row.
vb::Variant Primero(const vexadat::Lista& l) {
    if (!l || l->Filas() == 0 || l->Columnas() == 0) return vb::Variant(vb::Null);
    return (*l)(0, 0);
}

double Numero(const vb::Variant& v) {
    // A SUM over no rows comes back as Null, which counts as 0 kilos here.
    return v.esNull() || v.esEmpty() ? 0.0 : vb::CDbl(v);
}

}  // namespace

bool FormatoContratoValido(std::string_view numero, std::string_view codigoFactoria) {
    return vexadat::NumeroContratoValido(numero, codigoFactoria);
}

std::string TextoFormatoContrato(std::string_view codigoFactoria) {
    return vexadat::TextoNumeroContratoNoValido(codigoFactoria);
}

std::string CodigoFactoria() {
    // Read once when the collection does not hold it yet.
    if (!ColConfiguracion.Contiene("Codigo_Factoria") && !LeerConfiguracionVEXADesmotadora()) return {};
    return vb::Texto(ColConfiguracion.Obtener("Codigo_Factoria"));
}

// Tells only whether the query gave a result; the holder's number itself comes from
// CifNifTitularContrato.
bool LeerCifNifContrato(std::string_view numero) {
    return oContratosTerceros
        ->LeerLista("SELECT CifNif from ContratosTerceros where Contrato = " + ado::SqlTexto(numero))
        .has_value();
}

std::string CifNifTitularContrato(std::string_view numero) {
    const vb::Variant v = Primero(oContratosTerceros->LeerLista(
        "SELECT CifNif from ContratosTerceros where Contrato = " + ado::SqlTexto(numero)));
    // An unknown contract and one with a Null holder both give empty text.
    return v.esNull() ? std::string() : vb::Texto(v);
}

bool TerceroTieneContratos(std::string_view cifNif) {
    return oContratosTerceros
        ->LeerLista("SELECT Contrato from ContratosTerceros where CifNif = " + ado::SqlTexto(cifNif))
        .has_value();
}

// Shares of annulled deliveries count as use here, although SumaKilos leaves their kilos out.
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

namespace {

// The kilos of the shares naming the contract as their contract `cual` ("1" or "2"): an annulled control
// document delivered nothing, as the contract summary and the annexes count. Its two values: the number,
// and the delivery left out (0: none). Each sum reads the index of its contract column alone.
std::string SumaKilos(const char* cual) {
    // Each sum takes three values in order: the number, then the delivery twice. Because of NOT
    // EXISTS, a share whose delivery has no row in Entregas is still added. `cual` is pasted into
    // the SQL, so pass only the literals "1" or "2".
    return std::string("(SELECT SUM(KilosContrato") + cual +
           ") FROM Cultivadores_Entrega WHERE NumeroContrato" + cual +
           " = ? AND (? = 0 OR Id_Entrega <> ?) AND NOT EXISTS (SELECT 1 FROM Entregas WHERE Entregas.Id = "
           "Cultivadores_Entrega.Id_Entrega AND Entregas.Boleta_Anulada <> False))";
}

// The reads a save made inside its write transaction, kept while nothing is written in it.
struct FichaLeida {
    std::string numero;
    // No value marks a record read without the sums, whose `asignados` must not be used.
    std::optional<double> sinEntrega;
    FichaContrato ficha;
};
struct FichasDeLaEscritura {
    const ado::Connection* conexion = nullptr;
    std::pair<long long, long long> marca{0, 0};
    std::vector<FichaLeida> leidas;
};

FichasDeLaEscritura& Fichas() {
    static FichasDeLaEscritura f;
    return f;
}

}  // namespace

FichaContrato LeerFichaContrato(std::string_view numero, std::optional<double> asignadosSinEntrega) {
    ado::Connection* conexion = oContratosTerceros->Conexion();
    const auto marca = conexion ? conexion->MarcaEscritura() : std::pair<long long, long long>{0, 0};
    FichasDeLaEscritura& fichas = Fichas();
    // A first number of 0 means nothing may be reused, so the list is emptied on each call and not
    // filled below. Otherwise a different connection or any change in the mark discards what was
    // read before.
    if (marca.first == 0 || fichas.conexion != conexion || fichas.marca != marca) {
        fichas.leidas.clear();
        fichas.conexion = conexion;
        fichas.marca = marca;
    }
    // A request without sums accepts any stored record of the contract; one with sums needs the
    // same delivery. After a read leaving out delivery 7, a holder check reuses it, but a request
    // for delivery 8 queries again.
    for (const FichaLeida& l : fichas.leidas)
        if (l.numero == numero && (!asignadosSinEntrega || l.sinEntrega == asignadosSinEntrega))
            return l.ficha;
    // Two statements kept prepared: with the sums, and without them for a check of the holder alone.
    static const std::string cabeza =
        "SELECT C.CifNif, T.Id, T.Primer_Apellido_Razon_Social, T.Segundo_Apellido, T.Nombre, C.Id, "
        "C.KilosContratados, (SELECT sum(A.Kilos_Adenda) FROM AdendasContratos AS A WHERE A.Id_Contrato = "
        "C.Id), ";
    static const std::string pie =
        " FROM ContratosTerceros AS C LEFT JOIN Terceros AS T ON T.Cif_Nif = C.CifNif WHERE C.Contrato = ?";
    static const std::string conKilos = cabeza + SumaKilos("1") + ", " + SumaKilos("2") + pie;
    // The two Nulls keep the column count equal, so the indexes below suit both statements.
    static const std::string sinKilos = cabeza + "Null, Null" + pie;
    const vb::Variant n{std::string(numero)};
    // The values follow the order of the placeholders in the text: three for each sum, then the
    // number for the final WHERE.
    const vexadat::Lista l =
        asignadosSinEntrega
            ? oContratosTerceros->LeerLista(
                  conKilos, {n, vb::Variant(*asignadosSinEntrega), vb::Variant(*asignadosSinEntrega), n,
                             vb::Variant(*asignadosSinEntrega), vb::Variant(*asignadosSinEntrega), n})
            : oContratosTerceros->LeerLista(sinKilos, {n});
    FichaContrato f;
    if (l && l->Filas() > 0) {
        const vb::Matriz& m = *l;
        // Several Terceros rows with the same Cif_Nif give several holders. The contract's own
        // columns repeat in each row, so they are read from row 0.
        for (std::size_t fila = 0; fila < m.Filas(); ++fila)
            f.titulares.push_back({vb::Texto(m(0, fila)), m(1, fila), m(2, fila), m(3, fila), m(4, fila)});
        f.cupo.Id = vb::CDbl(m(5, 0));
        f.cupo.KilosContratados = Numero(m(6, 0));
        // Kept apart from the sum because addenda can cancel out: +500 and -500 add up to 0 kilos,
        // yet the contract has addenda.
        f.cupo.ConAdendas = !m(7, 0).esNull() && !m(7, 0).esEmpty();
        f.cupo.KilosAdendas = Numero(m(7, 0));
        if (asignadosSinEntrega) f.asignados = Numero(m(8, 0)) + Numero(m(9, 0));
    }
    // A contract that was not found is stored too, as an empty record, which saves repeating the
    // query.
    if (marca.first != 0) fichas.leidas.push_back({std::string(numero), asignadosSinEntrega, f});
    return f;
}

std::optional<CupoContrato> LeerCupoContrato(std::string_view numero) {
    const FichaContrato f = LeerFichaContrato(numero, std::nullopt);
    if (!f.Existe()) return std::nullopt;
    return f.cupo;
}

double KilosAsignadosContrato(std::string_view numero, double sinEntrega) {
    // The first and the second shares in one statement kept prepared. `sinEntrega` 0 leaves out no
    // delivery.
    static const std::string sql = "SELECT " + SumaKilos("1") + ", " + SumaKilos("2");
    // If a contract has 1000 kilos as first contract in delivery 3 and 300 as second in delivery
    // 4, `sinEntrega` 0 gives 1300 and 4 gives 1000.
    const vb::Variant n{std::string(numero)}, sin{sinEntrega};
    const vexadat::Lista l = oCultivadoresEntregas->LeerLista(sql, {n, sin, sin, n, sin, sin});
    if (!l || l->Filas() == 0) return 0;
    return Numero((*l)(0, 0)) + Numero((*l)(1, 0));
}

std::optional<std::vector<ContratoElegido>> ElegirContratos(const std::string& cifNif,
                                                            const std::string& contratoActual) {
    // Cleared first, so that closing the selector without choosing cannot return an earlier
    // choice.
    ContratosSeleccionados.reset();
    CifNifCultivadorContratos = cifNif;
    {
        // The inner block destroys the window before its answer is read. If it did not load it is
        // not shown, and the result is no choice.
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
    // The loop runs over columns because each one is a contract.
    for (std::size_t i = 0; i < m.Columnas(); ++i)
        elegidos.push_back({vb::CDbl(m(i, 0)), vb::Texto(m(i, 1))});
    if (elegidos.empty()) return std::nullopt;
    return elegidos;
}

// Opens the same window for browsing, without setting a holder or calling Selector().
void MostrarContratos() {
    ventanas::MostrarModal<frmContratos>();
}

}  // namespace vexa
