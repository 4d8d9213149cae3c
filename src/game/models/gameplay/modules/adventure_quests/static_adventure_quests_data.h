#pragma once

// The adventure quests section of the static data: the quest types with the items their tasks
// ask for. Its module adds the types' other rows; until then the members the server sends beside
// these are skipped when read.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "json/record.h"

namespace game {

struct AdventureQuestTaskType final {
  // Units of an item type to deliver into the giver's storage.
  struct Item final {
    InventoryItemTypeId TypeId{};
    int32_t Count = 0;

    JSON_RECORD(Item, JF(TypeId, "i"), JF(Count, "c"));
  };

  std::vector<Item> Items;

  JSON_RECORD(AdventureQuestTaskType, JF(Items, "i"));
};

struct AdventureQuestType final {
  int32_t Id = 0;
  std::vector<AdventureQuestTaskType> Tasks;  // in order

  JSON_RECORD(AdventureQuestType, JF(Id, "i"), JF(Tasks, "t"));
};

struct StaticAdventureQuestsData {
  std::vector<std::shared_ptr<AdventureQuestType>> All;

  // The first type with the id; null when there is none.
  std::shared_ptr<const AdventureQuestType> One(int32_t id) const;
  // The same, or LogicException (code 0) "Couldn't find [ {0} ] adventure quest. There are only "
  // followed by the types' ids as a list ("[ 3, 7 ]") and ".".
  std::shared_ptr<const AdventureQuestType> Required(int32_t id) const;

  JSON_RECORD_DECL(StaticAdventureQuestsData, JF(All, "a"));
};

}  // namespace game
