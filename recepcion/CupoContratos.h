#pragma once
// The quota warnings of a delivery's contracts, shared by the delivery editor and the growers window
// of a multiple delivery: the kilos given to a contract against what the contract and its addenda
// allow, less what stored deliveries already count against it. The user may go on past each warning.
#include <string>

namespace vexa {

// The first contract `contrato` taking the kilos typed as `kilos`: true when the delivery must not go
// on (its messages and questions shown). With `exigirContrato` an empty contract is refused with its
// own message first; the quota is still looked up after it. A number no contract holds passes.
bool ComprobarCupoContrato1(const std::string& contrato, const std::string& kilos, bool exigirContrato);
// The same for the second contract; empty kilos refuse without a message.
bool ComprobarCupoContrato2(const std::string& contrato, const std::string& kilos);

}  // namespace vexa
