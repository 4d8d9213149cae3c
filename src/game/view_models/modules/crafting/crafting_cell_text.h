#pragma once

// The localized text of a static row's text as the crafting cells show it.

#include <string>

#include "core/app/localization.h"

namespace game {

struct LocalizedText;

// The text's localization; empty without a text or key.
std::string CraftingCellText(core::ILocalization& localization, const LocalizedText* text);

}  // namespace game
