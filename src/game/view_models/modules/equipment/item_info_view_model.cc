/*
 * Turns a selected location into the texts and parameters of the item panel. Set walks from the
 * location through the player's inventory and storage to the item and its static type, then ends
 * in one of four ways: hidden, name and description alone, a backpack's slot count, or the
 * parameter list. The list is cleared first, so an early return cannot leave rows of the item
 * shown before.
 */
#include "game/view_models/modules/equipment/item_info_view_model.h"

#include <algorithm>
#include <optional>
#include <string>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// A text without a key becomes an empty string, with no lookup made.
std::string ItemInfoText(core::ILocalization& localization, const LocalizedText* text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

// Whether the slot at `index` of the storage's type is a belt slot; false outside its ranges.
bool IsBeltSlot(const InventoryStorageType& type, int32_t index) {
  return std::any_of(type.Slots.begin(), type.Slots.end(), [index](const SlotRange& range) {
    return range.Contains(index) && range.Type == SlotTypeId::Belt;
  });
}

}  // namespace

void ItemInfoViewModel::ResetParams() { ItemParameters->Params.Clear(); }

void ItemInfoViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                            const std::shared_ptr<IItemLocation>& value) {
  ResetParams();
  const IGameplayModelReadonly& model = *guard.Model();
  // A null is passed on from step to step, so a missing location, player, inventory, storage or
  // item ends in the one test of type below. HasUser is asked before User.
  const auto* inventory = value && model.HasUser() ? model.User().Inventory() : nullptr;
  const auto storage = inventory ? inventory->Storage(value->StorageId()) : nullptr;
  const auto item = storage ? storage->Items().OneAt(value->Index()) : nullptr;
  const auto type = item ? item->Type(*_staticDataService) : nullptr;
  // A slot that emptied before the refresh hides the panel, as no selection does.
  if (!type) {
    ShowInfo.Set(false);
    return;
  }
  Name.Set(ItemInfoText(*_localization, type->Name.get()));
  Description.Set(ItemInfoText(*_localization, type->Description.get()));
  ShowInfo.Set(true);
  // Clears the slot count that a backpack selected earlier may have left; the backpack branch
  // below sets it anew.
  TextInfo.Set(std::string());
  const auto* equipment = type->EquipmentInfo.get();
  if (!equipment) {
    // ResetParams empties Params alone, so the healing text needs its own clearing for an item
    // whose type has no equipment data.
    ItemParameters->HealingTime.Set(std::string());
    return;
  }
  if (equipment->BackpackInfo) {
    const auto statics = _staticDataService->Data();
    const auto bag = statics && statics->Inventory
                         ? statics->Inventory->Storage(equipment->BackpackInfo->StorageTypeId)
                         : nullptr;
    // A storage type not found in the static data counts as 0 slots.
    TextInfo.Set(_localization->LocalizeFormat(StorableInfoKey, bag ? bag->Size() : 0));
    return;
  }
  // What is worn is shown plain, but for the belt, whose items are compared.
  const bool compare =
      storage->Type().Id != StorageTypeId::Equipment || IsBeltSlot(storage->Type(), value->Index());
  // Durability belongs to this one item, not to its type; an item without equipment data of its
  // own passes none.
  const std::optional<int32_t> durability =
      item->EquipmentInfo ? item->EquipmentInfo->Durability : std::nullopt;
  ItemParameters->Set(static_cast<int32_t>(type->Id), compare, durability);
}

}  // namespace game
