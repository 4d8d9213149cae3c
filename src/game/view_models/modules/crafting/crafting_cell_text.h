#pragma once

// The localized text of a static row's text as the crafting cells show it, and a double as the
// crafting screens show it in an integer member.

#include <cstdint>
#include <string>

#include "core/app/localization.h"

namespace game {

struct LocalizedText;

// The text's localization; empty without a text or key.
std::string CraftingCellText(core::ILocalization& localization, const LocalizedText* text);

// Truncated toward zero and saturated at the 32-bit range; NaN is 0.
int32_t TruncatedForDisplay(double value);

}  // namespace game
