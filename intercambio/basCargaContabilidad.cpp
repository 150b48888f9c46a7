// Raw-cotton movements (CA) and ginning-product entries with their bale lines (CP, CB) sent by the
// authority, with the bale stock they move.
#include <cmath>
#include <vector>

#include "ado/Literales.h"
#include "datos/ReglasCampos.h"
#include "intercambio/basCargadores.h"
#include "intercambio/basEstadoProceso.h"
#include "intercambio/basImportarRegistros.h"
#include "shell/Globales.h"
#include "shell/basRutinas.h"
#include "vb/Conversion.h"
#include "vb/ErrorVB.h"
#include "vb/Fecha.h"
#include "vb/Texto.h"

namespace vexa {

namespace {

std::string Literal(const std::string& texto) {
    return ado::SqlTexto(std::string_view(texto));
}

bool Uno(const std::string& valor, std::string_view admitidos) {
    return valor.size() == 1 && admitidos.find(valor[0]) != std::string_view::npos;
}

std::int32_t ConSigno(const CamposLeidos& c, const char* campo, const std::string& signo) {
    const std::int32_t v = EnteroCampo(c, campo);
    return signo == "-" ? -v : v;
}

// A booked period refuses the entry: a book sheet dated on or after it (`libro` holds the sheets of
// its book), or a day close on or after seven days before it.
bool PeriodoLibre(const vb::Fecha dia, const std::string& textoDia,
                  const std::function<bool(const std::string&)>& hojaDesde) {
    if (hojaDesde("Fecha>=" + ado::SqlFecha(vb::Variant(dia)))) {
        MotivoErrorRegistro = "Existe el libro de contabilidad para la fecha del asiento: " + textoDia;
        return false;
    }
    if (oCierreDelDia->LeerFila("Fecha_Cierre>=" + ado::SqlFecha(vb::Variant(vb::DateAdd("d", -7, dia))))) {
        MotivoErrorRegistro = "Existe cierre del día para la fecha del asiento: " + textoDia;
        return false;
    }
    return true;
}

std::string Registro(const CamposLeidos& c) {
    return c.at("codigo") + " " + c.at("numero");
}

bool ValidarRegistroCA(const CamposLeidos& c) {
    if (c.at("codigo") != "CA") {
        EscribirEstadoProceso("Se esperaba un registro tipo CA y se encontró " + c.at("codigo"), false);
        return false;
    }
    LectorCampos campos(c, "CA", LineaEnCarga(), Registro(c));
    campos.Numero("numero");
    campos.Numero("cantidad");
    campos.Letra("movimiento", "ES");
    campos.Fecha("fecha");
    // The sign and the concept, by the movement record's rules (its window asks the concept too).
    if (const std::string motivo = vexadat::SignoAlgodonNoValido(c.at("signo")); !motivo.empty())
        campos.Rechazar("signo", "\"" + c.at("signo") + "\" no vale: " + motivo);
    if (const std::string motivo = vexadat::ConceptoAlgodonNoValido(c.at("concepto")); !motivo.empty())
        campos.Rechazar("concepto", motivo);
    return campos.Valido();
}

bool GuardarRegistroCA(const CamposLeidos& c) {
    const vb::Fecha dia = FechaCampo(c.at("fecha"));
    // The day the record class takes, in its words.
    if (std::string motivo = oContabilidadAlgodon->DiaNoAdmitido(*ConexionBD, dia); !motivo.empty()) {
        MotivoErrorRegistro = std::move(motivo);
        return false;
    }
    if (!PeriodoLibre(dia, TextoFechaCampo(c.at("fecha")),
                      [](const std::string& w) { return oLibroContabilidadAlgodon->LeerFila(w); }))
        return false;
    oContabilidadAlgodon->LimpiarCampos();
    oContabilidadAlgodon->FechaAsiento(dia);
    oContabilidadAlgodon->Concepto(TextoCampo(c, "concepto"));
    oContabilidadAlgodon->EntradaSalida(c.at("movimiento"));
    oContabilidadAlgodon->Cantidad(ConSigno(c, "cantidad", c.at("signo")));
    oContabilidadAlgodon->Añadir(false);
    return true;
}

bool ValidarRegistroCP(const CamposLeidos& c) {
    if (c.at("codigo") != "CP") {
        EscribirEstadoProceso("Se esperaba un registro tipo CP y se encontró " + c.at("codigo"), false);
        return false;
    }
    LectorCampos campos(c, "CP", LineaEnCarga(), Registro(c));
    for (const char* campo : {"numero", "cantidad", "cantidadOrigen", "balas", "lineasBalas"})
        campos.Numero(campo);
    campos.Letra("movimiento", "NMES");
    campos.Letra("produccion", "CEP");
    campos.Fecha("fecha");
    for (const char* campo : {"signoCantidad", "signoCantidadOrigen", "signoBalas"})
        campos.Letra(campo, "-+");
    campos.Letra("producto", "GFS");
    // A MENOS ENTRADA or MENOS SALIDA takes kilos back, as the products editor asks of the entry.
    if (campos.Valido())
        if (const std::string motivo = vexadat::CantidadProductoNoValida(
                c.at("movimiento"), ConSigno(c, "cantidad", c.at("signoCantidad")));
            !motivo.empty())
            campos.Rechazar("signoCantidad", motivo);
    return campos.Valido();
}

bool ValidarRegistroCB(const CamposLeidos& c, long linea, const std::string& registro) {
    if (c.at("codigo") != "CB") {
        EscribirEstadoProceso("Se esperaba un registro tipo CB y se encontró " + c.at("codigo"), false);
        return false;
    }
    LectorCampos campos(c, "CB", linea, registro, "      ");
    campos.Numero("numero");
    campos.Numero("indice");
    campos.Numero("peso", true);
    campos.Letra("tipo", "GF");
    campos.Letra("origen", "ECP");
    return campos.Valido();
}

std::string CondicionStock(const CamposLeidos& cb) {
    return "Numero_Bala=" + Literal(cb.at("bala")) + " AND Origen=" + Literal(cb.at("origen")) +
           " AND Tipo=" + Literal(cb.at("tipo"));
}

// Whether the entry's movement is allowed for the bale's stock as it stood before the entry.
bool MovimientoBalaValido(const CamposLeidos& cb, const CamposLeidos& cp) {
    const auto filas =
        oStockBalas->LeerLista("SELECT Salida FROM Stock_Balas WHERE " + CondicionStock(cb) + " ORDER BY Id");
    const std::size_t n = filas ? filas->Filas() : 0;
    const std::string movimiento = cp.at("movimiento");
    if (movimiento == "E") return n == 0;
    if (n == 0) return false;
    const bool primeraFuera = vb::CBool((*filas)(0, 0));
    if (movimiento == "S") return !primeraFuera;
    if (movimiento == "N") return primeraFuera;
    for (std::size_t f = 0; f < n; ++f)
        if (vb::CBool((*filas)(0, f))) return false;
    return true;
}

constexpr std::size_t AnchoCB = 33, AnchoBala = 8;

// Why a bale line is not 33 characters long. A bale code longer than its 8 characters pushes the
// fields after it along: when the line reads well with the code that long, the code is named.
std::string TamanoCB(const std::string& linea, long enFichero, const std::string& registro) {
    if (linea.size() > AnchoCB && linea.size() - AnchoCB < 8) {
        const std::size_t largo = AnchoBala + linea.size() - AnchoCB;
        const std::string resto = linea.substr(11 + largo);
        const std::string codigo = vb::DesdeCp1252(linea.substr(11, largo));
        if (Uno(resto.substr(0, 1), "GF") && Uno(resto.substr(1, 1), "ECP") &&
            EsNumeroValido(vb::Trim(resto.substr(2)), false))
            return "      " + LugarEnFichero(enFichero, registro, "CB", "bala") + ": el código \"" +
                   vb::Trim(codigo) + "\" tiene " + vb::Caracteres(vb::Len(vb::Trim(codigo))) +
                   " y no puede pasar de " + std::to_string(AnchoBala) + ".";
    }
    return "      " + LugarEnFichero(enFichero, registro) + ": mide " +
           vb::Caracteres(static_cast<long>(linea.size())) + " en lugar de " + std::to_string(AnchoCB) + ".";
}

bool LeerRegistrosCB(const CamposLeidos& cp, bool cabeceraValida, std::vector<CamposLeidos>& guardadas,
                     FicheroImportacion& fichero) {
    bool resultado = true;
    const std::int32_t balas = cabeceraValida ? EnteroCampo(cp, "balas") : 0;
    std::int64_t suma = 0;
    // A line refused for its length or a field says why: the count, the weight and its own line that it
    // leaves wrong are not told again.
    bool explicada = false;
    const std::string del = " del CP " + cp.at("numero");
    for (std::string linea; fichero.LeerHijo("CP", linea);) {
        const CamposLeidos cb = LeerCampos("CB", linea);
        const std::string codigo = cb.at("codigo") + " " + cb.at("indice");
        const bool tamano = linea.size() != AnchoCB;
        // A line of another length shifts its fields: only its length is told.
        const bool valida = !tamano && ValidarRegistroCB(cb, fichero.NumeroLinea(), codigo + del);
        explicada = explicada || !valida;
        if (tamano) {
            // Where and why first, then the package's own line.
            EscribirEstadoProceso(TamanoCB(linea, fichero.NumeroLinea(), codigo + del), false);
            EscribirEstadoProceso("      El tamaño del registro CB no es correcto", false);
            resultado = false;
        }
        if (!HijoEnSuSitio(cb, cp, guardadas.size(), codigo + del)) resultado = false;
        if (!MovimientoBalaValido(cb, cp)) {
            EscribirEstadoProceso(
                "      No se pudo procesar registro " + codigo + del + " movimiento no válido para esta bala",
                false);
            resultado = false;
        }
        // A line of another length (a bale code longer than its 8 characters shifts every field after
        // it) is refused above: its weight is no number to add.
        if (valida) suma += EnteroCampo(cb, "peso");
        if (cabeceraValida && static_cast<std::int32_t>(guardadas.size()) < balas && valida) {
            guardadas.push_back(cb);
        } else {
            if (!tamano) EscribirEstadoProceso("      No se pudo procesar registro " + codigo + del, false);
            resultado = false;
        }
        AvanzarBarraProgreso(35);
    }
    // A refused entry told its fields: its count and weight are no numbers to compare.
    if (!cabeceraValida) return false;
    const std::int32_t cuenta = EnteroCampo(cp, "balas");
    if (static_cast<std::int32_t>(guardadas.size()) != cuenta) {
        if (!explicada)
            EscribirEstadoProceso(
                "      El número de balas no coincide con el aparecido en registro de cabecera.", false);
        resultado = false;
    }
    // The weights compare with their signs: the lines of an entry of -310 kg weigh -310 in all.
    if (cuenta != 0 && suma != ConSigno(cp, "cantidad", cp.at("signoCantidad"))) {
        if (!explicada)
            EscribirEstadoProceso(
                "      El peso de balas no coincide con el aparecido en registro de cabecera.", false);
        resultado = false;
    }
    return resultado;
}

bool GuardarRegistroCP(const CamposLeidos& c) {
    const vb::Fecha dia = FechaCampo(c.at("fecha"));
    const std::string producto = c.at("producto");
    // The day the record class takes, in its words.
    if (std::string motivo = vexadat::ProductosDesmotacion::FechaNoAdmitida(*ConexionBD, dia);
        !motivo.empty()) {
        MotivoErrorRegistro = std::move(motivo);
        return false;
    }
    if (!PeriodoLibre(dia, TextoFechaCampo(c.at("fecha")), [&producto](const std::string& w) {
            return oLibroProductosDesmotacion->LeerFila(w + " AND Tipo_Producto=" + Literal(producto));
        }))
        return false;
    oProductosDesmotacion->LimpiarCampos();
    oProductosDesmotacion->FechaAsiento(dia);
    oProductosDesmotacion->Concepto(TextoCampo(c, "concepto"));
    oProductosDesmotacion->NumeroAlbaran(TextoCampo(c, "albaran"));
    oProductosDesmotacion->Cantidad(ConSigno(c, "cantidad", c.at("signoCantidad")));
    oProductosDesmotacion->CantidadOrigen(ConSigno(c, "cantidadOrigen", c.at("signoCantidadOrigen")));
    oProductosDesmotacion->EntradaSalida(c.at("movimiento"));
    oProductosDesmotacion->Produccion(c.at("produccion"));
    oProductosDesmotacion->OrigenProduccion("00");
    oProductosDesmotacion->IdLibroBalas(0);
    oProductosDesmotacion->IdLibroProductos(0);
    oProductosDesmotacion->IdTercero(0);
    oProductosDesmotacion->NumeroBalas(EnteroCampo(c, "balas"));
    oProductosDesmotacion->TipoProducto(producto);
    oProductosDesmotacion->Añadir(false);
    return true;
}

void GuardarRegistrosCB(const std::vector<CamposLeidos>& guardadas, const std::string& movimiento) {
    const double idEntrada = oProductosDesmotacion->Id();
    for (const auto& cb : guardadas) {
        const std::int32_t peso = EnteroCampo(cb, "peso");
        oContabilidadBalas->LimpiarCampos();
        oContabilidadBalas->NumeroBala(cb.at("bala"));
        oContabilidadBalas->IdProductos(idEntrada);
        oContabilidadBalas->Tipo(cb.at("tipo"));
        oContabilidadBalas->Peso(peso);
        oContabilidadBalas->Origen(cb.at("origen"));
        oContabilidadBalas->OrigenProduccion("00");
        oContabilidadBalas->Añadir(false);
        // A bale in stock holds the kilos it came in with, as the products editor stores them: a
        // return's lines carry the entry's sign.
        const double kilos = std::abs(static_cast<double>(peso));
        if (movimiento == "E") {
            oStockBalas->LimpiarCampos();
            oStockBalas->NumeroBala(cb.at("bala"));
            oStockBalas->Origen(cb.at("origen"));
            oStockBalas->Tipo(cb.at("tipo"));
            oStockBalas->EnStock(kilos);
            oStockBalas->Añadir(false);
            continue;
        }
        oStockBalas->LeerFila(CondicionStock(cb) + " ORDER BY Id", true);
        if (movimiento == "S") {
            oStockBalas->Salida(true);
            oStockBalas->PesoSalida(peso);
            oStockBalas->Actualizar(false);
        } else if (movimiento == "M") {
            oStockBalas->Borrar(false);
        } else {
            // Back in stock, with what it came back with and no exit, as the products editor leaves it.
            oStockBalas->EnStock(kilos);
            oStockBalas->Actualizar(false);
        }
    }
}

}  // namespace

bool CargarRegistroCA(const std::string& linea, FicheroImportacion&) {
    if (linea.size() != 103)
        throw vb::ErrorVB(ErrorFicheroExiste, "CargarRegistroCA", "Longitud del registro CA");
    const CamposLeidos c = LeerCampos("CA", linea);
    MotivoErrorRegistro.clear();
    EscribirEstadoProceso("   Se procesa registro " + c.at("codigo") + " " + c.at("numero") + " ... ", true);
    const bool bien = ValidarYGuardarRegistro(c, ValidarRegistroCA, GuardarRegistroCA);
    AvanzarBarraProgreso(105);
    return bien;
}

bool CargarRegistroCP(const std::string& linea, FicheroImportacion& fichero) {
    if (linea.size() != 153)
        throw vb::ErrorVB(ErrorFicheroExiste, "CargarRegistroCP", "Longitud del registro CP");
    const CamposLeidos c = LeerCampos("CP", linea);
    EscribirEstadoProceso("   Se procesa registro " + c.at("codigo") + " " + c.at("numero") + " ... ", true);
    const bool valido = ValidarRegistroCP(c);
    std::vector<CamposLeidos> guardadas;
    const bool lineas = LeerRegistrosCB(c, valido, guardadas, fichero);
    const bool bien = GuardarRegistroConLineas(c, valido && lineas, [&] {
        if (!GuardarRegistroCP(c)) return false;
        GuardarRegistrosCB(guardadas, c.at("movimiento"));
        return true;
    });
    AvanzarBarraProgreso(155);
    return bien;
}

}  // namespace vexa
