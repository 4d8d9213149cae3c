#pragma once

// Tells the player which items a feature needs first: the window "RequiredPopup" on the Popups
// layer; a derived popup's navigation opens its own window. The opener fills the texts' keys,
// the picture and the item types before Open.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"

namespace game {

class RequiredPopupNavigation : public core::PopupNavigation<RequiredPopupNavigation> {
 public:
  explicit RequiredPopupNavigation(std::vector<InventoryItemTypeId> itemTypeIds)
      : PopupNavigation("RequiredPopup"), InventoryItemTypeIds(std::move(itemTypeIds)) {}

  std::string Title;
  std::string Description;
  // The pictures the window shows, by Icon.
  enum class MainIcon : int32_t { Clan = 0, NewBase = 1, Chat = 2 };

  // The picture the window shows: a MainIcon value.
  int32_t Icon = 0;
  // In display order.
  std::vector<InventoryItemTypeId> InventoryItemTypeIds;

 protected:
  // A derived popup's window; its constructor sets the list.
  explicit RequiredPopupNavigation(std::string popupName) : PopupNavigation(std::move(popupName)) {}
};

}  // namespace game
