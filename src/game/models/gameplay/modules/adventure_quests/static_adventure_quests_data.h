#pragma once

// The adventure quests section of the static data: the quest types with their givers, tasks,
// rewards and faction.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

// Items given into the player's pockets and backpack.
struct AdventureReward final {
  struct RewardItem final {
    InventoryItemTypeId TypeId{};
    int32_t Count = 0;

    JSON_RECORD(RewardItem, JF(TypeId, "i"), JF(Count, "c"));
  };

  std::vector<RewardItem> Items;

  // Every item, as (type, count) pairs planned together, fits into pockets and backpack.
  bool CanBeGiven(SpUserWrapper& user) const;
  // Puts each item into pockets and backpack; the states joined.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Give(SpUserWrapper& user) const;

  JSON_RECORD(AdventureReward, JF(Items, "i"));
};

struct AdventureQuestTaskType final {
  // Units of an item type to deliver into the giver's storage.
  struct Item final {
    InventoryItemTypeId TypeId{};
    int32_t Count = 0;

    JSON_RECORD(Item, JF(TypeId, "i"), JF(Count, "c"));
  };

  std::vector<Item> Items;
  std::optional<AdventureReward> Reward;

  bool HasReward() const noexcept { return Reward.has_value(); }

  JSON_RECORD(AdventureQuestTaskType, JF(Items, "i"), JF(Reward, "r"));
};

// Present on a faction event quest.
struct FactionAdventureQuestType final {
  FactionType Type{};

  JSON_RECORD(FactionAdventureQuestType, JF(Type, "f"));
};

struct AdventureQuestType final {
  int32_t Id = 0;
  SceneObjectTypeId GiverTypeId{};
  // Replaces the giver once the total reward is claimed.
  std::optional<SceneObjectTypeId> NextGiverTypeId;
  std::vector<AdventureQuestTaskType> Tasks;  // in order
  std::optional<AdventureReward> Reward;      // the total reward
  std::optional<FactionAdventureQuestType> Faction;
  std::shared_ptr<LocalizedText> Description;

  bool IsFaction() const noexcept { return Faction.has_value(); }

  JSON_RECORD(AdventureQuestType, JF(Id, "i"), JF(GiverTypeId, "g"), JF(NextGiverTypeId, "n"),
              JF(Tasks, "t"), JF(Reward, "r"), JF(Faction, "f"), JF(Description, "d"));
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
