#pragma once

// What a dragged cell holds, as the equipment panels need it to light the slots it fits.

#include <memory>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/view_models/inventory/item_location.h"

namespace game {

class IStaticDataService;
struct InventoryItemType;

struct DraggedItemSlots {
  // The held item's type; null when the cell is gone, empty or of an unknown type.
  std::shared_ptr<const InventoryItemType> Type;
  // The equipment slot types the item fits; empty when it fits none.
  std::vector<SlotTypeId> SlotTypes;
};

// The item at `item`'s location now, with the slots its type fits; nothing for a null item.
DraggedItemSlots SlotsOfDraggedItem(const IGameplayModelReadonly& model,
                                    const IStaticDataService& staticData,
                                    const std::shared_ptr<IInventoryItem>& item);

}  // namespace game
