#pragma once

// The text of a popup's button slot: empty beyond the buttons shown, else the caller's override
// when there is one, else the button's localised default text.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/app/localization.h"
#include "game/view_models/common/dialog_button.h"

namespace game {

inline std::string DialogSlotText(const std::vector<DialogButton>& buttons, size_t slot,
                                  const std::optional<std::string>& override,
                                  core::ILocalization& localization) {
  if (slot >= buttons.size()) return {};
  if (override) return *override;
  return localization.Localize(DialogButtonExtensions::ToLocalizationKey(buttons[slot]));
}

}  // namespace game
