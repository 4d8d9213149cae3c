#pragma once

// The card of another player: the window "PlayerInteractionPopup" on the Popups layer, a
// requirement popup whose rows are the camp buildings the viewing player lacks for the card's
// interactions, each with its own text.

#include <cstdint>
#include <string>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"

namespace game {

// The item types of the card's rows.
inline constexpr InventoryItemTypeId kHouseColorsItemType{200030};
inline constexpr InventoryItemTypeId kMewsItemType{200028};
inline constexpr InventoryItemTypeId kThiefsTableItemType{200064};
// The signal fire, which the chat needs.
inline constexpr InventoryItemTypeId kSignalFireItemType{200029};

class PlayerInteractionPopupNavigation final : public RequiredPopupNavigation {
 public:
  static constexpr const char* TitleKey = "l10n:map/player-interaction-popup#title";
  static constexpr const char* HouseColorsDescriptionKey =
      "l10n:map/player-interaction-popup/clan#description";
  static constexpr const char* MewsDescriptionKey =
      "l10n:map/player-interaction-popup/chat#description";

  explicit PlayerInteractionPopupNavigation(int64_t userId)
      : RequiredPopupNavigation(std::string("PlayerInteractionPopup")),
        _userId(userId),
        _descriptions{HouseColorsDescriptionKey, MewsDescriptionKey} {
    Title = TitleKey;
    InventoryItemTypeIds = {kHouseColorsItemType, kMewsItemType};
  }

  // The other player's id.
  int64_t UserId() const noexcept { return _userId; }
  // One text key per item of InventoryItemTypeIds, in the same order.
  const std::vector<std::string>& Descriptions() const noexcept { return _descriptions; }

 private:
  int64_t _userId;
  std::vector<std::string> _descriptions;
};

}  // namespace game
