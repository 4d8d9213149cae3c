#pragma once

// The adventure-quest screens over the stand-in's new player in its home sector: the envoy's
// storage type widened to six regular slots and two quest types of the envoy added to the static
// data; GiveQuest makes the player's quest of a type with its envoy in the sector, Supply and
// Carry put items into the envoy's storage and the pockets at a slot.
//
//   kPerTaskQuest (reward per task): 6 pine logs for a cheese and a soup, then 5 stones for two
//   cheeses; a soup for the whole.
//   kOneRewardQuest: 4 pine logs, then 1 pine log and 2 stones, no task reward; a soup for the
//   whole (none when the fixture is made without).
//   kUnfitQuest: 1 pine log for 5000 cheeses; 5000 soups for the whole: neither fits.
//   kHandOverQuest: 1 pine log, no reward; the envoy hands over to a next envoy.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
class IItemLocation;
struct AdventureQuest;
}  // namespace game

namespace game::test {

inline constexpr int32_t kPerTaskQuest = 901;
inline constexpr int32_t kOneRewardQuest = 902;
inline constexpr int32_t kUnfitQuest = 903;
inline constexpr int32_t kHandOverQuest = 904;
inline constexpr auto kLogs = InventoryItemTypeId(3);
inline constexpr auto kStone = InventoryItemTypeId(6);
inline constexpr auto kCheese = InventoryItemTypeId(50001);
inline constexpr auto kSoup = InventoryItemTypeId(50002);

class AdventureQuestScreenFixture : public SceneSwitchFixture {
 protected:
  // The static data as above; `oneRewardTotal` false gives kOneRewardQuest no total reward.
  explicit AdventureQuestScreenFixture(bool oneRewardTotal = true);

  // Signs the player in with the recording network's segment.
  void SetUp() override;

  // The player's quest `questId` of the type, its envoy made in the sector a cell east of the
  // player, within reach; the envoy's object id is `giverId` after it; a frame runs.
  void GiveQuest(int32_t typeId, int32_t questId = 1);
  // Puts `count` of the type into the envoy's storage, resp. the pockets, at the slot.
  void Supply(int32_t slot, InventoryItemTypeId typeId, int32_t count);
  void Carry(int32_t slot, InventoryItemTypeId typeId, int32_t count);
  // Takes every item out of the envoy's storage.
  void EmptyGiver();
  // The first pockets slot without an item.
  int32_t FreePocketsSlot();
  // The pockets' slot, resp. the envoy storage's, as a cell location.
  std::shared_ptr<IItemLocation> PocketsAt(int32_t slot);
  std::shared_ptr<IItemLocation> GiverAt(int32_t slot);
  // The units in the envoy storage's slot; 0 when empty.
  int32_t GiverCount(int32_t slot);
  AdventureQuest& Quest();

  core::Guard<IGameplayModelReadonly> Read();

  int32_t giverId = 0;
  int32_t giverStorageId = 0;
  int32_t sceneInventoryId = 0;
  int32_t sectorId = 0;
};

}  // namespace game::test
