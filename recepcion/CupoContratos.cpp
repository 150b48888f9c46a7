#include "recepcion/CupoContratos.h"

#include "recepcion/frmGestionRecepcionAlgodon.h"
#include "ventanas/LeerCaja.h"

#include <QCheckBox>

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

// A quota question: true when the user answers No.
bool Rechaza(const std::string& pregunta) {
    return !Si(pregunta + FinCupo, ventanas::vbCritical);
}

}  // namespace

bool ComprobarCupoContrato1(const std::string& c, const std::string& k, bool exigirContrato) {
    bool resultado = false;
    if (exigirContrato && c.empty()) {
        Critico("Es obligatorio indicar el contrato asociado a la Entrega.");
        resultado = true;
    }
    const auto cupo = LeerCupoContrato(c);
    if (!cupo) return resultado;
    if (k.empty()) {
        Informar("No están asignados los kilos al contrato. Seleccione de nuevo el contrato.");
        return true;
    }
    const auto leidos = ventanas::NumeroTecleado(k, ReglaKilos);
    if (!leidos) {
        Informar(ventanas::MensajeNumero("Kilos Contrato 1", ReglaKilos));
        return true;
    }
    const double kilos = *leidos;
    const double total = cupo->Total();
    const std::string s = "Está asignando una entrega de " + k + " kilos al contrato : " + c + " de ";
    const std::string cabeza = cupo->ConAdendas ? s + Kilos(cupo->KilosContratados) +
                                                      " kilos con Adendas de " + Kilos(cupo->KilosAdendas) +
                                                      " kilos haciendo un total de " + Kilos(total)
                                                : s + Kilos(total);
    if (total < kilos)
        return Rechaza(cabeza + " kilos superando, de este modo, los Kilos Contratados.") || resultado;
    // Deliveries count whether they used the contract as first or as second contract.
    const double entregados = KilosAsignadosContrato(c);
    if (total - (kilos + entregados) >= 0) return resultado;
    return Rechaza(cabeza + " kilos , de los cuales tiene ya asignados, en otras entregas, " +
                   Kilos(entregados) + " kilos, superando, de este modo, los " + Kilos(total - entregados) +
                   " kilos pendientes a asignar al contrato seleccionado.") ||
           resultado;
}

bool ComprobarCupoContrato2(const std::string& c, const std::string& k) {
    const auto cupo = LeerCupoContrato(c);
    if (!cupo) return false;
    if (k.empty()) return true;
    const auto leidos = ventanas::NumeroTecleado(k, ReglaKilos);
    if (!leidos) {
        Informar(ventanas::MensajeNumero("Kilos Contrato 2", ReglaKilos));
        return true;
    }
    const double kilos = *leidos;
    // The quota is the contract's with its addenda, as for the first contract.
    const double total = cupo->Total();
    const std::string s = " kilos al contrato : " + c + " de " + Kilos(total);
    if (total < kilos)
        return Rechaza("Está asignando una entrega de " + k + s +
                       " kilos superando, de este modo, los Kilos Contratados.");
    const double entregados = KilosAsignadosContrato(c);
    if (total < kilos + entregados)
        return Rechaza("Está asociando una entrega de " + k + s +
                       " kilos, de los cuales tiene ya asignados " + Kilos(entregados) +
                       " superando, de este modo, los Kilos Contratados.");
    return false;
}

std::string NegativaTitularContrato(const std::string& contrato, double idCultivador, int cual) {
    if (contrato.empty()) return {};
    // Contracts belong to a CIF/NIF: the holder is the party with that CIF/NIF, when there is one.
    const vexadat::Lista l = oContratosTerceros->LeerLista(
        "SELECT C.CifNif, T.Id, T.Primer_Apellido_Razon_Social, T.Segundo_Apellido, T.Nombre FROM "
        "ContratosTerceros AS C LEFT JOIN Terceros AS T ON T.Cif_Nif = C.CifNif WHERE C.Contrato = " +
        Literal(contrato));
    if (HayFilas(l))
        for (std::size_t f = 0; f < l->Filas(); ++f) {
            const vb::Variant& id = (*l)(1, f);
            if (!id.esNull() && !id.esEmpty() && vb::CDbl(id) == idCultivador) return {};
        }
    const vexadat::Lista cultivador =
        oTerceros->LeerLista("SELECT Cif_Nif FROM Terceros WHERE Id = " + ado::IdSql(idCultivador));
    // A grower who no longer exists is told by the save's own check of the grower.
    if (!HayFilas(cultivador)) return {};
    const std::string cif = vb::Texto((*cultivador)(0, 0));
    const std::string donde =
        "Contrato " + std::to_string(cual) + " del cultivador " + cif + ": el contrato " + contrato;
    const std::string pide = " Indique uno de los contratos del cultivador.";
    if (!HayFilas(l)) return donde + " no existe." + pide;
    const vb::Matriz& m = *l;
    std::string titular = vb::Texto(m(0, 0));
    if (!m(1, 0).esNull() && !m(1, 0).esEmpty())
        titular += " (" + NombreCompuesto(m(2, 0), m(3, 0), m(4, 0), true) + ")";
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
