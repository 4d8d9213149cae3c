/*
 * Converts static texts and doubles into the forms that the crafting views display.
 */
#include "game/view_models/modules/crafting/crafting_cell_text.h"

#include <cmath>
#include <limits>

#include "game/models/common/localized_text.h"

namespace game {

std::string CraftingCellText(core::ILocalization& localization, const LocalizedText* text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

int32_t TruncatedForDisplay(double value) {
  // NaN fails both comparisons below and would reach the integer cast, where the result is
  // undefined.
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  // The limits are compared as doubles, before the cast, because casting an out-of-range double is
  // undefined. Both 32-bit limits are exact as doubles.
  if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(truncated);
}

}  // namespace game
