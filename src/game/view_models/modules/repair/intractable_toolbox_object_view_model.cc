/*
 * Shows the toolbox found at a location and passes the player's gestures on to that location's
 * moving behaviour or highlight hook. Set follows the location to its storage, item and type under
 * the caller's guard and fills the properties from them. The gestures need _itemLocation and do
 * nothing without it. No method here moves an item itself.
 */
#include "game/view_models/modules/repair/intractable_toolbox_object_view_model.h"

#include <optional>
#include <string>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/view_models/inventory/item_durability_view_model.h"

namespace game {
namespace {

// Gives an empty string when the text yields no key.
std::string TypeText(core::ILocalization& localization, const LocalizedText* text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

}  // namespace

void IntractableToolboxObjectViewModel::Set(const core::GuardRef<IGameplayModelReadonly>& guard,
                                            const std::shared_ptr<ItemLocationParams>& value) {
  Base::Set(guard, value);
  IsEmpty.Set(value == nullptr);
  if (!value) {
    SetSelected(false);
    IsHighlight.Set(false);
    return;
  }
  const auto storage = value->Storage(*guard.Model());
  const auto item = storage ? storage->Items().OneAt(value->Index()) : nullptr;
  const auto type = item ? item->Type(*_staticData) : nullptr;
  // An empty slot and an item whose type is not in the static data are treated alike: the cell is
  // empty, with type id -1 and power 0.
  if (!item || !type) {
    IsEmpty.Set(true);
    ItemTypeId->Set(-1);
    SetSelected(false);
    Power.Set(0);
    return;
  }
  ItemTypeId->Set(static_cast<int32_t>(type->Id));
  const std::string name = TypeText(*_localization, type->Name.get());
  ItemName.Set(name);
  // The item holds the power left and its type the full power; a missing ToolboxInfo counts as 0.
  // A toolbox with 30 left of 100 fills the bar to 30 out of 100.
  const int32_t power = item->ToolboxInfo ? item->ToolboxInfo->Power : 0;
  const int32_t full = type->ToolboxInfo ? type->ToolboxInfo->Power : 0;
  Power.Set(power);
  Durability.Set(power);
  DurabilityMax.Set(full);
  DurabilityState.Set(static_cast<int32_t>(DurabilityFillingState(power, full).Value()));
  DescriptionTooltipData tooltip;
  tooltip.InventoryItemTypeId = static_cast<int32_t>(type->Id);
  tooltip.Header = name;
  tooltip.Description = TypeText(*_localization, type->Description.get());
  tooltip.CompareWithEquipment = false;
  TooltipDescription.Set(tooltip);
}

void IntractableToolboxObjectViewModel::OnClick(bool isSelected) {
  if (!_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour) return;
  // True on an unselected cell selects it, true on a selected one deselects it, and false always
  // deselects. The property is set before the behaviour is called, so Selected() already gives the
  // new state there.
  IsSelected.Set(isSelected && !IsSelected.Value());
  const auto self = std::static_pointer_cast<IntractableToolboxObjectViewModel>(shared_from_this());
  behaviour->OnItemSelected(isSelected ? self : nullptr);
}

bool IntractableToolboxObjectViewModel::CanPutItem(const std::shared_ptr<IItemLocation>& from) {
  if (!from) return false;
  // A null location, an empty slot and an unknown type all end in false.
  auto guard = _modelService->ReadOrUseCurrent();
  const auto storage = from->Storage(*guard.Model());
  const auto item = storage ? storage->Items().OneAt(from->Index()) : nullptr;
  const auto type = item ? item->Type(*_staticData) : nullptr;
  return type && type->IsToolbox();
}

void IntractableToolboxObjectViewModel::OnDrop(std::shared_ptr<IItemLocation> from) {
  if (!from || !_itemLocation) return;
  const auto behaviour = _itemLocation->MovingBehaviour();
  if (!behaviour || !CanPutItem(from)) return;
  // The behaviour gets the dragged item's location, not this cell's.
  behaviour->MoveItem(from);
}

void IntractableToolboxObjectViewModel::OnDoubleClick() {
  if (!_itemLocation) return;
  // The base handles the gesture first, while the cell still has its selection.
  Base::OnDoubleClick();
  SetSelected(false);
}

void IntractableToolboxObjectViewModel::OnHighlight(bool isNeedHighlight) {
  if (!_itemLocation) return;
  const auto& hook = _itemLocation->SetHighlitedSlots();
  // The hook is optional; a location without one gets no highlighting.
  if (!hook) return;
  const auto self = std::static_pointer_cast<IntractableToolboxObjectViewModel>(shared_from_this());
  hook(isNeedHighlight ? self : nullptr);
}

void IntractableToolboxObjectViewModel::OnDisabled() {
  Base::OnDisabled();
  // Selection and highlight are dropped so that neither is still set when the cell is enabled
  // again.
  SetSelected(false);
  IsHighlight.Set(false);
}

}  // namespace game
