/*
 * Resolves a dragged cell to its item's type and the slot types that fit it, reading the model at
 * the moment of the call. Each lookup passes on the null of the one before it, so a missing cell,
 * location, storage, item or type ends in an empty result.
 */
#include "game/view_models/modules/inventory/dragged_item_slots.h"

#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

DraggedItemSlots SlotsOfDraggedItem(const IGameplayModelReadonly& model,
                                    const IStaticDataService& staticData,
                                    const std::shared_ptr<IInventoryItem>& item) {
  DraggedItemSlots result;
  const auto location = item ? item->Location() : nullptr;
  const auto storage = location ? location->Storage(model) : nullptr;
  const auto held = storage ? storage->Items().OneAt(location->Index()) : nullptr;
  result.Type = held ? held->Type(staticData) : nullptr;
  const auto& type = result.Type;
  // An item that cannot be worn still reports its Type, with SlotTypes left empty.
  if (type && type->EquipmentInfo && type->EquipmentInfo->Slots) {
    result.SlotTypes.reserve(type->EquipmentInfo->Slots->size());
    for (const int32_t slot : *type->EquipmentInfo->Slots) {
      result.SlotTypes.push_back(static_cast<SlotTypeId>(slot));
    }
  }
  return result;
}

}  // namespace game
