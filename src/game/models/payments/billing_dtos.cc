/*
 * Searches the enum's name table in order; a number without a name, such as 3, becomes "3".
 */
#include "game/models/payments/billing_dtos.h"

namespace game {

std::string ToString(PurchaseResult result) {
  constexpr auto table = json_enum_table(static_cast<PurchaseResult*>(nullptr));
  for (size_t i = 0; i < table.values.size(); ++i) {
    if (table.values[i] == result) return std::string(table.names[i]);
  }
  return std::to_string(static_cast<int32_t>(result));
}

}  // namespace game
