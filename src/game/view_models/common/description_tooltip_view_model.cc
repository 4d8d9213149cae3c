/*
 * Fills the description tooltip from its navigation's data when the window is enabled, showing
 * item details only if the data names an item type.
 */
#include "game/view_models/common/description_tooltip_view_model.h"

namespace game {

void DescriptionTooltipViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  if (!Navigation()) return;  // enabled before any opening: nothing to show
  const DescriptionTooltipData& data = Navigation()->Data();
  Header.Set(data.Header);
  Description.Set(data.Description);
  if (data.InventoryItemTypeId) {
    ItemParams->Set(*data.InventoryItemTypeId, data.CompareWithEquipment, data.Durability);
    ItemTypeId->Set(*data.InventoryItemTypeId);
  } else {
    // Clears what an earlier item may have left in the same view model.
    ItemParams->Params.Clear();
    ItemTypeId->Set(0);
  }
}

}  // namespace game
