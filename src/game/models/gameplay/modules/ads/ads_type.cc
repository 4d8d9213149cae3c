/*
 * Turns an ad kind into text by searching the name table that JSON_ENUM declares.
 */
#include "game/models/gameplay/modules/ads/ads_type.h"

#include <string>
#include <type_traits>

namespace game {

std::string ToString(AdsType type) {
  constexpr auto table = json_enum_table(static_cast<AdsType*>(nullptr));
  for (size_t i = 0; i < table.values.size(); ++i) {
    if (table.values[i] == type) return std::string(table.names[i]);
  }
  // A value outside the table, say 9, gives "9".
  return std::to_string(static_cast<std::underlying_type_t<AdsType>>(type));
}

}  // namespace game
