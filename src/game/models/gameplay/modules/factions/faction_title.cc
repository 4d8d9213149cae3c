/*
 * Builds a title's name from its number: 204 has rank 4 and hundreds 2, giving "Rogue4", while 11
 * and 301 fit no title and stay digits.
 */
#include "game/models/gameplay/modules/factions/faction_title.h"

namespace game {

std::string ToString(FactionTitle title) {
  const auto number = static_cast<int32_t>(title);
  const int32_t rank = number % 100;
  if (rank >= 1 && rank <= 10) {
    switch (number / 100) {
      case 0:
        return "Wizard" + std::to_string(rank);
      case 1:
        return "Defender" + std::to_string(rank);
      case 2:
        return "Rogue" + std::to_string(rank);
      default:
        break;
    }
  }
  return std::to_string(number);
}

}  // namespace game
