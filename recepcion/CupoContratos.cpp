#include "recepcion/CupoContratos.h"

#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "ventanas/LeerCaja.h"

#include <QCheckBox>
#include <algorithm>

#include "datos/CultivadoresEntregas.h"
#include "recepcion/AyudasRecepcion.h"
#include "shell/basCombos.h"
#include "terceros/basContratos.h"
#include "terceros/basTerceros.h"

namespace vexa {

namespace {

using namespace recepcion;

constexpr const char* FinCupo =
    " Deberia seleccionar o un contrato múltiple o realizar una adenda al contrato seleccionado o elegir un "
    "contrato distinto. Desea continuar ? ";

// A number read from a stored field, 0 for none.
double Numero(const vb::Variant& v) {
    return v.esNull() || v.esEmpty() ? 0.0 : vb::CDbl(v);
}

// The "Sí" answers given while the current delivery is edited, by the editor or its growers window.
std::vector<CifrasCupo> aceptadas;
// The contracts whose quota question is on screen.
std::vector<std::string> enPantalla;
// The last quota question put, with its ending, and its contract.
std::pair<std::string, std::string> ultimaPregunta;

bool EnPantalla(const std::string& contrato) {
    return std::find(enPantalla.begin(), enPantalla.end(), contrato) != enPantalla.end();
}

// A "Sí" covers figures that exceed the contract, and its pending kilos, by no more than it did.
bool Aceptada(const CifrasCupo& c) {
    return std::any_of(aceptadas.begin(), aceptadas.end(), [&](const CifrasCupo& a) {
        return a.contrato == c.contrato && c.kilos - c.total <= a.kilos - a.total &&
               c.kilos + c.entregados - c.total <= a.kilos + a.entregados - a.total;
    });
}

enum class Respuesta { Si, No, EnPantalla };

// Shows the question (critical icon, Yes/No) unless one about the same contract is on screen; a "Sí"
// is remembered with its figures.
Respuesta Preguntar(const std::string& pregunta, const CifrasCupo& cifras) {
    if (EnPantalla(cifras.contrato)) return Respuesta::EnPantalla;
    ultimaPregunta = {pregunta + FinCupo, cifras.contrato};
    enPantalla.push_back(cifras.contrato);
    bool si = false;
    try {
        si = Si(pregunta + FinCupo, ventanas::vbCritical);
    } catch (...) {
        std::erase(enPantalla, cifras.contrato);
        throw;
    }
    std::erase(enPantalla, cifras.contrato);
    if (!si) return Respuesta::No;
    aceptadas.push_back(cifras);
    return Respuesta::Si;
}

// The question the figures make due, without its ending, or empty: `kilosTexto` is the kilos as the
// clerk sees them, `cual` the contract's place in the share (the second one's words differ).
std::string Pregunta(const CupoContrato& cupo, const CifrasCupo& c, const std::string& kilosTexto, int cual) {
    const double total = cupo.Total();
    // Within the quota no question is due: its words are not written.
    if (!(total < c.kilos) && !(total < c.kilos + c.entregados)) return {};
    if (cual == 2) {
        const std::string s = " kilos al contrato : " + c.contrato + " de " + Kilos(total);
        if (total < c.kilos)
            return "Está asignando una entrega de " + kilosTexto + s +
                   " kilos superando, de este modo, los Kilos Contratados.";
        if (total < c.kilos + c.entregados)
            return "Está asociando una entrega de " + kilosTexto + s +
                   " kilos, de los cuales tiene ya asignados " + Kilos(c.entregados) +
                   " superando, de este modo, los Kilos Contratados.";
        return {};
    }
    const std::string s =
        "Está asignando una entrega de " + kilosTexto + " kilos al contrato : " + c.contrato + " de ";
    const std::string cabeza = cupo.ConAdendas ? s + Kilos(cupo.KilosContratados) + " kilos con Adendas de " +
                                                     Kilos(cupo.KilosAdendas) +
                                                     " kilos haciendo un total de " + Kilos(total)
                                               : s + Kilos(total);
    if (total < c.kilos) return cabeza + " kilos superando, de este modo, los Kilos Contratados.";
    if (total - (c.kilos + c.entregados) >= 0) return {};
    return cabeza + " kilos , de los cuales tiene ya asignados, en otras entregas, " + Kilos(c.entregados) +
           " kilos, superando, de este modo, los " + Kilos(total - c.entregados) +
           " kilos pendientes a asignar al contrato seleccionado.";
}

// The delivery a window's quota check leaves out of the kilos other deliveries count: the one being
// edited (its stored shares are what this editing replaces), or none.
double EntregaQueSeEdita() {
    const bool modificando = ModoGestionRecepcion == ModoRecepcionModificar && IdEntregaActual != 0;
    return modificando ? IdEntregaActual : 0;
}

// A window's quota check of one contract (`ficha` read with its assigned kilos): true when the user
// answers No. Deliveries count whether they used the contract as first or as second contract.
bool ComprobarCupo(const FichaContrato& ficha, const std::string& contrato, const std::string& kilosTexto,
                   double kilos, int cual, bool recordadas) {
    const CupoContrato& cupo = ficha.cupo;
    const CifrasCupo cifras{contrato, kilos, cupo.Total(), ficha.asignados.value_or(0)};
    const std::string pregunta = Pregunta(cupo, cifras, kilosTexto, cual);
    if (pregunta.empty() || (recordadas && Aceptada(cifras))) return false;
    return Preguntar(pregunta, cifras) == Respuesta::No;
}

// The kilos per contract of a delivery's stored shares; `lugar` takes each contract's place in them
// (1 when it is a first contract in any share, else 2).
std::map<std::string, double> KilosEntrega(double idEntrega, std::map<std::string, int>* lugar) {
    std::map<std::string, double> kilos;
    const vexadat::Lista l = oCultivadoresEntregas->LeerLista(
        "SELECT NumeroContrato1, KilosContrato1, NumeroContrato2, KilosContrato2 FROM Cultivadores_Entrega "
        "WHERE Id_Entrega = ?",
        {vb::Variant(idEntrega)});
    if (!HayFilas(l)) return kilos;
    for (std::size_t f = 0; f < l->Filas(); ++f)
        for (int cual = 1; cual <= 2; ++cual) {
            const vb::Variant& numero = (*l)(2 * cual - 2, f);
            if (vexadat::SinContrato(numero)) continue;
            const std::string contrato = vb::Texto(numero);
            kilos[contrato] += Numero((*l)(2 * cual - 1, f));
            if (lugar && (!lugar->contains(contrato) || cual == 1)) (*lugar)[contrato] = cual;
        }
    return kilos;
}

}  // namespace

bool ComprobarCupoContrato1(const std::string& c, const std::string& k, bool exigirContrato,
                            bool recordadas) {
    bool resultado = false;
    if (exigirContrato && c.empty()) {
        Critico("Es obligatorio indicar el contrato asociado a la Entrega.");
        resultado = true;
    }
    // The contract, its quota and its assigned kilos in one read.
    const FichaContrato ficha = LeerFichaContrato(c, EntregaQueSeEdita());
    if (!ficha.Existe()) return resultado;
    if (k.empty()) {
        Informar("No están asignados los kilos al contrato. Seleccione de nuevo el contrato.");
        return true;
    }
    const auto leidos = ventanas::NumeroTecleado(k, ReglaKilos);
    if (!leidos) {
        Informar(ventanas::MensajeNumero("Kilos Contrato 1", ReglaKilos));
        return true;
    }
    return ComprobarCupo(ficha, c, k, *leidos, 1, recordadas) || resultado;
}

bool ComprobarCupoContrato2(const std::string& c, const std::string& k, bool recordadas) {
    const FichaContrato ficha = LeerFichaContrato(c, EntregaQueSeEdita());
    if (!ficha.Existe()) return false;
    if (k.empty()) return true;
    const auto leidos = ventanas::NumeroTecleado(k, ReglaKilos);
    if (!leidos) {
        Informar(ventanas::MensajeNumero("Kilos Contrato 2", ReglaKilos));
        return true;
    }
    // The quota is the contract's with its addenda, as for the first contract.
    return ComprobarCupo(ficha, c, k, *leidos, 2, recordadas);
}

void OlvidarRespuestasCupo() {
    aceptadas.clear();
}

std::map<std::string, double> KilosEntregaPorContrato(double idEntrega) {
    return KilosEntrega(idEntrega, nullptr);
}

std::vector<CupoPorPreguntar> CuposPorPreguntar(double idEntrega,
                                                const std::map<std::string, double>& antes) {
    std::vector<CupoPorPreguntar> cupos;
    // An annulled delivery counts on no contract.
    if (HayFilas(oEntregas->LeerLista("SELECT Id FROM Entregas WHERE Id = ? AND Boleta_Anulada <> False",
                                      {vb::Variant(idEntrega)})))
        return cupos;
    std::map<std::string, int> lugar;
    for (const auto& [contrato, kilos] : KilosEntrega(idEntrega, &lugar)) {
        const auto previos = antes.find(contrato);
        if (previos != antes.end() && kilos <= previos->second) continue;
        const FichaContrato ficha = LeerFichaContrato(contrato, idEntrega);
        if (!ficha.Existe()) continue;
        const CifrasCupo cifras{contrato, kilos, ficha.cupo.Total(), ficha.asignados.value_or(0)};
        const std::string pregunta = Pregunta(ficha.cupo, cifras, Kilos(kilos), lugar[contrato]);
        if (!pregunta.empty() && !Aceptada(cifras)) cupos.push_back({cifras, pregunta});
    }
    return cupos;
}

int PreguntarTrasDeshacer(const std::string& texto, int estilo) {
    const std::string contrato =
        texto == ultimaPregunta.first && !EnPantalla(ultimaPregunta.second) ? ultimaPregunta.second : "";
    if (contrato.empty()) return ventanas::Avisar(texto, estilo);
    enPantalla.push_back(contrato);
    int respuesta = 0;
    try {
        respuesta = ventanas::Avisar(texto, estilo);
    } catch (...) {
        std::erase(enPantalla, contrato);
        throw;
    }
    std::erase(enPantalla, contrato);
    return respuesta;
}

bool PreguntarCupos(const std::vector<CupoPorPreguntar>& cupos) {
    for (const CupoPorPreguntar& c : cupos)
        if (Preguntar(c.pregunta, c.cifras) != Respuesta::Si) return false;
    return true;
}

std::string NegativaTitularContrato(const std::string& contrato, double idCultivador, int cual,
                                    std::optional<double> asignadosSinEntrega) {
    if (contrato.empty()) return {};
    // Contracts belong to a CIF/NIF: the holder is the party with that CIF/NIF, when there is one.
    const FichaContrato ficha = LeerFichaContrato(contrato, asignadosSinEntrega);
    for (const FichaContrato::Titular& t : ficha.titulares)
        if (!t.idTercero.esNull() && !t.idTercero.esEmpty() && vb::CDbl(t.idTercero) == idCultivador)
            return {};
    const vexadat::Lista cultivador =
        oTerceros->LeerLista("SELECT Cif_Nif FROM Terceros WHERE Id = ?", {vb::Variant(idCultivador)});
    // A grower who no longer exists is told by the save's own check of the grower.
    if (!HayFilas(cultivador)) return {};
    const std::string cif = vb::Texto((*cultivador)(0, 0));
    const std::string donde =
        "Contrato " + std::to_string(cual) + " del cultivador " + cif + ": el contrato " + contrato;
    const std::string pide = " Indique uno de los contratos del cultivador.";
    if (!ficha.Existe()) return donde + " no existe." + pide;
    const FichaContrato::Titular& t = ficha.titulares.front();
    std::string titular = t.cifNif;
    if (!t.idTercero.esNull() && !t.idTercero.esEmpty())
        titular += " (" + NombreCompuesto(t.primerApellido, t.segundoApellido, t.nombre, true) + ")";
    return donde + " es de " + titular + ", no de este cultivador." + pide;
}

void MostrarContratoMultiple(const CajasContratos& c, const std::string& cifNif) {
    const bool dos = c.multiple->isChecked();
    c.contrato2->setVisible(dos);
    c.rotulo2->setVisible(dos);
    c.kilos2->setVisible(dos);
    c.kilos1->setEnabled(dos);
    if (c.kilos2Tecleados) c.kilos2->setEnabled(dos);
    if (dos) {
        if (cifNif.empty()) return;
        ventanas::SilenciarEventos s(c.contrato2);
        CargarComboContratos(c.contrato2, cifNif);
    } else {
        PonerCombo(c.contrato2, "");
        ventanas::PonerTexto(c.kilos2, "0");
        if (c.neto) ventanas::PonerTexto(c.kilos1, ventanas::Texto(c.neto));
    }
}

void ElegirContratoCultivador(const CajasContratos& c, const std::string& cifNif) {
    QComboBox* combo = c.multiple->isChecked() ? c.contrato2 : c.contrato1;
    const auto contratos = ElegirContratos(cifNif, ComboTexto(combo));
    if (contratos && !contratos->empty()) PonerCombo(combo, contratos->front().Contrato);
}

}  // namespace vexa
