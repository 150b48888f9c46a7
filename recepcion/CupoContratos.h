#pragma once
// The quota warnings of a delivery's contracts, shared by the delivery editor and the growers window
// of a multiple delivery: the kilos given to a contract against what the contract and its addenda
// allow, less what stored deliveries already count against it. The user may go on past each warning.
// Also the contract boxes both windows show for a grower's share.
#include <map>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace vexa {

// The first contract `contrato` taking the kilos typed as `kilos`: true when the delivery must not go
// on (its messages and questions shown). With `exigirContrato` an empty contract is refused with its
// own message first; the quota is still looked up after it. A number no contract holds passes.
// With `recordadas` a question a "Sí" of this editing already answered, with figures no larger, is not
// asked again. A question about a contract whose question is on screen is never stacked on it: the
// check goes on, and the answer on screen decides.
bool ComprobarCupoContrato1(const std::string& contrato, const std::string& kilos, bool exigirContrato,
                            bool recordadas = false);
// The same for the second contract; empty kilos refuse without a message.
bool ComprobarCupoContrato2(const std::string& contrato, const std::string& kilos, bool recordadas = false);

// The figures a quota question is about: the kilos a delivery puts on the contract, its quota with
// the addenda, and what other deliveries already count against it.
struct CifrasCupo {
    std::string contrato;
    double kilos = 0, total = 0, entregados = 0;
};
// A new delivery's editing starts: the "Sí" answers of the previous one no longer count.
void OlvidarRespuestasCupo();

// A quota question the save found due under its write lock, to be asked once it has rolled back.
struct CupoPorPreguntar {
    CifrasCupo cifras;
    std::string pregunta;
};
// The kilos each contract takes in the stored shares of delivery `idEntrega` (first and second
// contract together); a share without contract counts on none.
std::map<std::string, double> KilosEntregaPorContrato(double idEntrega);
// Inside the save's transaction, once the shares of delivery `idEntrega` are written: the quota
// questions now due on the contracts they name, with the figures as stored (other deliveries' shares
// counted, the delivery's own not, annulled ones never). A contract whose kilos `antes` (the
// delivery's stored kilos before this save) already held is not asked about again, nor one a "Sí" of
// this editing covers; an annulled delivery asks about none.
std::vector<CupoPorPreguntar> CuposPorPreguntar(double idEntrega, const std::map<std::string, double>& antes);
// Asks them (no transaction open): true when every answer is "Sí". A question whose contract has one
// on screen is not stacked: the save stops and the answer on screen decides.
bool PreguntarCupos(const std::vector<CupoPorPreguntar>& cupos);
// A question a save met while its transaction was open, asked once it has rolled back: the answer. A
// quota question is not stacked on by one about the same contract, as when it is asked at once.
int PreguntarTrasDeshacer(const std::string& texto, int estilo);

// Why the grower with Terceros.Id `idCultivador` may not count kilos on `contrato` as his contract
// number `cual` (1 or 2): no contract holds that number, or another party holds it. Empty when he holds
// it, when no contract is given (a share without contract is refused, or not, elsewhere) and when the
// grower no longer exists (told by the checks of the grower). With `asignadosSinEntrega` the contract's
// assigned kilos (as the quota check leaves that delivery out) are read with it, for that check to follow.
std::string NegativaTitularContrato(const std::string& contrato, double idCultivador, int cual,
                                    std::optional<double> asignadosSinEntrega = std::nullopt);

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
