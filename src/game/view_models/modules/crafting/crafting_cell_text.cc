#include "game/view_models/modules/crafting/crafting_cell_text.h"

#include "game/models/common/localized_text.h"

namespace game {

std::string CraftingCellText(core::ILocalization& localization, const LocalizedText* text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

}  // namespace game
