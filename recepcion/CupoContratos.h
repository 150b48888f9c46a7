#pragma once
// The quota warnings of a delivery's contracts, shared by the delivery editor and the growers window
// of a multiple delivery: the kilos given to a contract against what the contract and its addenda
// allow, less what stored deliveries already count against it. The user may go on past each warning.
// Also the contract boxes both windows show for a grower's share.
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace vexa {

// The first contract `contrato` taking the kilos typed as `kilos`: true when the delivery must not go
// on (its messages and questions shown). With `exigirContrato` an empty contract is refused with its
// own message first; the quota is still looked up after it. A number no contract holds passes.
bool ComprobarCupoContrato1(const std::string& contrato, const std::string& kilos, bool exigirContrato);
// The same for the second contract; empty kilos refuse without a message.
bool ComprobarCupoContrato2(const std::string& contrato, const std::string& kilos);

// Why the grower with Terceros.Id `idCultivador` may not count kilos on `contrato` as his contract
// number `cual` (1 or 2): no contract holds that number, or another party holds it. Empty when he holds
// it, when no contract is given (a share without contract is refused, or not, elsewhere) and when the
// grower no longer exists (told by the checks of the grower).
std::string NegativaTitularContrato(const std::string& contrato, double idCultivador, int cual);

// The contract boxes of a grower's share.
struct CajasContratos {
    QCheckBox* multiple;  // "Contrato Múltiple"
    QComboBox* contrato1;
    QComboBox* contrato2;
    QWidget* rotulo2;  // the second contract's caption
    QLineEdit* kilos1;
    QLineEdit* kilos2;
    // The delivery editor lets the second contract's kilos be typed; the growers window works them out.
    bool kilos2Tecleados;
    // The share's net weight: with one contract all of it goes on the first.
    QLineEdit* neto = nullptr;
};

// "Contrato Múltiple" ticked: the second contract's boxes shown, its combo holding the contracts of the
// grower `cifNif` (left as it is while no grower is chosen); unticked: hidden, emptied, 0 kilos, and the
// net weight back on the first contract.
void MostrarContratoMultiple(const CajasContratos& c, const std::string& cifNif);
// The picker of the grower's contracts for the combo being filled (the second one when "Contrato
// Múltiple" is ticked), opened on the contract it holds; the one chosen goes into it.
void ElegirContratoCultivador(const CajasContratos& c, const std::string& cifNif);

}  // namespace vexa
