#pragma once

// The records of the adventure-quest task cells: a slot of the quest giver's storage in the
// current scene's inventory with the required item type and count, and, for the cell of a task
// with its own reward, the quest.

#include <cstdint>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/view_models/inventory/item_location.h"

namespace game {

class AdventureQuestTaskItemParams : public ItemLocationParams {
 public:
  InventoryItemTypeId TypeId{};
  int32_t RequiredCount = 0;
};

// Its slot index is the task's index until the cell finds the required item's slot.
class AdventureQuestMultiTaskItemParams : public AdventureQuestTaskItemParams {
 public:
  int32_t QuestId = 0;
};

}  // namespace game
