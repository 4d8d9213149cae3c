/*
 * Extends the static data with four quests, then lets a test give the player one of them and move
 * items in and out of the giver's storage and the player's pockets. GiveQuest records the ids of
 * the sector, the giver and its storage; the helpers that touch the giver's storage rely on these,
 * so it has to run before them. Helpers that change the model do so inside Edit and then run a
 * Frame, while the others read under a guard or use the recorded ids.
 */
#include "support/view_models/adventure_quest_screen_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/item_location.h"
#include "json/json_main.h"
#include "support/static_data_copy.h"

namespace game::test {
namespace {

// The same number stands as "g" in each quest's JSON below, and GiveQuest passes this constant to
// Add, so the two must change together.
constexpr auto kEnvoyType = SceneObjectTypeId(550027);
constexpr auto kEnvoyStorageType = StorageTypeId(250050);

std::shared_ptr<AdventureQuestType> QuestType(const std::string& json) {
  return json::FromJsonStr<std::shared_ptr<AdventureQuestType>>(json);
}

}  // namespace

AdventureQuestScreenFixture::AdventureQuestScreenFixture(bool oneRewardTotal) {
  // The changes go into a copy, which replaces the current data only at the Set call below.
  auto data = CopyStaticData(*statics->Data());
  for (auto& storage : data->Inventory->Storages) {
    if (storage->Id != kEnvoyStorageType) continue;
    // The entry is swapped for a changed copy rather than edited in place, so other holders of the
    // old storage type keep its slots.
    auto widened = std::make_shared<InventoryStorageType>(*storage);
    widened->Slots = {SlotRange{SlotTypeId::Regular, 0, 6}};
    storage = widened;
  }
  // Quests already in the data stay; the new ones are appended after them.
  if (!data->AdventureQuests) data->AdventureQuests.emplace();
  // Quest 901 has an "r" in each of its two "t" entries and one more for the whole quest.
  data->AdventureQuests->All.push_back(QuestType(
      R"({"i":901,"g":550027,"t":[{"i":[{"i":3,"c":6}],"r":{"i":[{"i":50001,"c":1},{"i":50002,"c":1}]}},)"
      R"({"i":[{"i":6,"c":5}],"r":{"i":[{"i":50001,"c":2}]}}],"r":{"i":[{"i":50002,"c":1}]},)"
      R"("d":{"c":"quest.per_task.description"}})"));
  // This text is left without its closing brace, because the next statement either adds a final
  // "r" or just closes it.
  const std::string oneReward =
      R"({"i":902,"g":550027,"t":[{"i":[{"i":3,"c":4}]},{"i":[{"i":3,"c":1},{"i":6,"c":2}]}])";
  // Quest 902 has no "r" inside its "t" entries, so with oneRewardTotal false it has none at all.
  data->AdventureQuests->All.push_back(
      QuestType(oneReward + (oneRewardTotal ? R"(,"r":{"i":[{"i":50002,"c":1}]}})" : "}")));
  // Quest 903 carries a count of 5000 in both of its "r" parts, against 1 or 2 in the quests
  // above.
  data->AdventureQuests->All.push_back(QuestType(
      R"({"i":903,"g":550027,"t":[{"i":[{"i":3,"c":1}],"r":{"i":[{"i":50001,"c":5000}]}}],)"
      R"("r":{"i":[{"i":50002,"c":5000}]}})"));
  // Quest 904 has no "r" anywhere and is the only one with an "n".
  data->AdventureQuests->All.push_back(
      QuestType(R"({"i":904,"g":550027,"n":550027,"t":[{"i":[{"i":3,"c":1}]}]})"));
  // The constructor runs before SetUp, so the sign-in there already finds the new quests.
  statics->Set(data);
}

void AdventureQuestScreenFixture::SetUp() {
  SceneSwitchFixture::SetUp();
  SignInWorld();
  ConnectSegment();
}

// Adds the quest together with its giver beside the player, then looks up the giver's storage and
// keeps its ids for the other helpers.
void AdventureQuestScreenFixture::GiveQuest(int32_t typeId, int32_t questId) {
  Edit([&](CompositeModel& model) {
    SpSceneWrapper* sector = model.User().Scenes()->Sector();
    sectorId = sector->Id();
    auto quest = std::make_shared<AdventureQuest>();
    quest->Id = questId;
    quest->TypeId = typeId;
    quest->Giver = std::make_shared<AdventureQuest::QuestGiver>();
    // The quest has to name its giver before Add is called, so it takes the id the scene will hand
    // out next. If NextObjectId is 12, giverId becomes 12 and the lookup below asks for object 12;
    // creating another scene object in between would break the match.
    quest->Giver->Id = sector->Data()->NextObjectId;
    quest->Giver->SceneId = sectorId;
    giverId = quest->Giver->Id;
    // The giver goes one step along X from the player: a player at (4, 7) gets it at (5, 7).
    const auto& player = *sector->Player()->Place;
    (void)model.User().AdventureQuests()->Add(quest, kEnvoyType,
                                              SceneObjectPlace::Create(player.X() + 1, player.Y()));
    model.User().AdventureQuests()->OnChanged.Enqueue();
  });
  {
    // The inner block releases the read guard before Frame runs.
    auto guard = Read();
    const auto* sector = guard.Model()->User().Scenes()->Sector();
    const auto storage = sector->Inventory()->Storage(sector->Object(giverId).get());
    // A failure here leaves only GiveQuest: the calling test goes on, without the storage ids and
    // without the frame, unless it checks for fatal failures.
    ASSERT_NE(storage, nullptr) << "the envoy's storage";
    giverStorageId = storage->Id();
    sceneInventoryId = storage->InventoryId();
  }
  Frame();
}

// Puts a new item of `count` into the giver's storage. The result of Add is dropped, so a test
// that depends on it can check with GiverCount.
void AdventureQuestScreenFixture::Supply(int32_t slot, InventoryItemTypeId typeId, int32_t count) {
  const auto type = statics->Data()->Inventory->Item(typeId);
  Edit([&](CompositeModel& model) {
    auto* inventory = model.User().Scenes()->Sector()->Inventory();
    (void)inventory->Storage(giverStorageId)->Add(type->New(count), slot);
  });
  Frame();
}

// The counterpart of Supply for the player's pockets; it uses none of the ids from GiveQuest.
void AdventureQuestScreenFixture::Carry(int32_t slot, InventoryItemTypeId typeId, int32_t count) {
  const auto type = statics->Data()->Inventory->Item(typeId);
  Edit([&](CompositeModel& model) {
    (void)model.User().Inventory()->Pockets()->Add(type->New(count), slot);
  });
  Frame();
}

void AdventureQuestScreenFixture::EmptyGiver() {
  Edit([&](CompositeModel& model) {
    auto storage = model.User().Scenes()->Sector()->Inventory()->Storage(giverStorageId);
    for (const auto& item : storage->Items().All()) (void)storage->Remove(item->Id);
  });
  Frame();
}

// Finds the lowest empty slot: with 0 and 1 taken it answers 2. When all are taken the test is
// marked failed but continues, with 0 as the answer.
int32_t AdventureQuestScreenFixture::FreePocketsSlot() {
  auto guard = Read();
  const auto pockets = guard.Model()->User().Inventory()->Pockets();
  for (int32_t index = 0; index < pockets->Type().Size(); ++index) {
    if (!pockets->Items().OneAt(index)) return index;
  }
  ADD_FAILURE() << "no free pockets slot";
  return 0;
}

std::shared_ptr<IItemLocation> AdventureQuestScreenFixture::PocketsAt(int32_t slot) {
  auto guard = Read();
  const auto pockets = guard.Model()->User().Inventory()->Pockets();
  auto location = std::make_shared<ItemLocationParams>();
  // The ids come from the model at the time of the call; whether the slot holds an item is not
  // checked.
  location->SetContainerId(pockets->InventoryId()).SetStorageId(pockets->Id()).SetIndex(slot);
  return location;
}

// Built from the ids GiveQuest recorded, so it needs no guard.
std::shared_ptr<IItemLocation> AdventureQuestScreenFixture::GiverAt(int32_t slot) {
  auto location = std::make_shared<ItemLocationParams>();
  location->SetContainerId(sceneInventoryId).SetStorageId(giverStorageId).SetIndex(slot);
  return location;
}

int32_t AdventureQuestScreenFixture::GiverCount(int32_t slot) {
  auto guard = Read();
  const auto* sector = guard.Model()->User().Scenes()->Sector();
  const auto item = sector->Inventory()->Storage(giverStorageId)->Items().OneAt(slot);
  // An empty slot reads as 0 rather than failing.
  return item ? item->Count() : 0;
}

AdventureQuest& AdventureQuestScreenFixture::Quest() {
  auto guard = Read();
  // Takes the last quest in the user's list, which must not be empty.
  return *guard.Model()->User().AdventureQuests()->All().back();
}

core::Guard<IGameplayModelReadonly> AdventureQuestScreenFixture::Read() {
  // The cast picks the service of the read-only view, so the guard gives access to the model
  // without the right to change it.
  return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
}

}  // namespace game::test
