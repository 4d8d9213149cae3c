// Collecting scene objects into the inventory (furniture, resources) when the collect event
// comes due, and placing furniture items back into the scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/collectors/inventory_full_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collected_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/n_event_collect.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "support/inventory_scene_bed.h"

namespace game {
namespace {

class CollectAndPlaceTest : public ::testing::Test, protected test::InventorySceneBed {
 protected:
  // The collectors' verdict on the object from the player's own place: "ok", the error's code
  // and text, or "none" when no collector takes it.
  std::string CollectVerdict(int32_t objectId) {
    const std::shared_ptr<SceneObject> target = SectorObject(objectId);
    for (const auto& collector : player->Inventories()->Collectors()) {
      if (!collector->CanCollect(*target)) continue;
      try {
        collector->Validate(model, Sector(), *target, nullptr);
      } catch (const core::LogicException& e) {
        return std::to_string(e.Code()) + " " + e.what();
      }
      return "ok";
    }
    return "none";
  }
  // The player in the collect state of the object, then its collect event run.
  void RunCollect(int32_t objectId) {
    const std::shared_ptr<SceneObject> owner = SectorObject(1);
    owner->StateInfo->CurrentState = SceneObjectState::CreateCollect(objectId);
    owner->StateInfo->NextState = std::make_shared<NextSceneObjectState>(
        NextSceneObjectState{SceneObjectState::CreateNothing(), test::kSceneBedNow});
    NEventCollect(test::kSceneBedNow, Sector(), owner).PostProcess(model, test::kSceneBedNow);
  }
  // The queued notifications as "collected <type> x<count>" and "full <type>", taken out.
  std::vector<std::string> TakeNotifications() {
    std::vector<std::string> shown;
    while (auto notification = player->Notifications()->Dequeue()) {
      if (auto* collected = dynamic_cast<const ItemCollectedNotification*>(notification.get())) {
        shown.push_back("collected " + std::to_string(static_cast<int>(collected->Item()->Id)) +
                        " x" + std::to_string(collected->Count()));
      } else if (auto* full = dynamic_cast<const InventoryFullNotification*>(notification.get())) {
        shown.push_back("full " + std::to_string(static_cast<int>(full->Item()->Id)));
      }
    }
    return shown;
  }
  int32_t CountAt(const std::shared_ptr<InventoryStorageWrapper>& storage, int32_t index) {
    const auto item = storage->Items().OneAt(index);
    return item ? item->Count() : 0;
  }
  std::string PlaceVerdict(const ItemStorageState& state, double x, double y) {
    for (const auto& placer : player->Inventories()->Placers()) {
      if (!placer->CanPlace(model, state)) continue;
      const auto error = placer->Validate(model, state, *SceneObjectPlace::Create(x, y));
      return error ? std::to_string(error->Code()) + " " + error->what() : "ok";
    }
    return "none";
  }
  UndoStatePtr<IGameplayModel> Place(const ItemStorageState& state, double x, double y) {
    return player->Inventories()->Placers().front()->Place(model, state,
                                                           *SceneObjectPlace::Create(x, y));
  }
  std::shared_ptr<SceneObject> ObjectOfType(int32_t typeId) {
    return Sector().Object(static_cast<SceneObjectTypeId>(typeId));
  }
};

TEST_F(CollectAndPlaceTest, EachObjectKindFindsItsCollectorAndItsChecks) {
  EXPECT_EQ(CollectVerdict(2), "ok") << "the resource beside the player";
  EXPECT_EQ(CollectVerdict(3), "ok") << "furniture with a free furniture slot";
  EXPECT_EQ(CollectVerdict(5), "none") << "a mine is mined, not collected";
  EXPECT_EQ(CollectVerdict(6), "none") << "a bench is no furniture";

  // Furniture is collected from anywhere; a resource only within reach.
  SectorObject(2)->Place = SceneObjectPlace::Create(15.5, 9.5);
  EXPECT_EQ(CollectVerdict(2).substr(0, 4), "150 ");

  // The furniture storage full: refused before the removal check.
  SectorStorage(10)->Data().Slots.push_back(std::make_shared<InventorySlot>(InventorySlot{1, 1}));
  EXPECT_EQ(CollectVerdict(3), "109 Cannot collect: no free slots found.");
}

TEST_F(CollectAndPlaceTest, AResourceWithoutRoomAnywhereIsRefused) {
  BuildSceneBed(
      test::SceneBedSector(),
      R"({"i":1,"n":4,"g":{)"
      R"("1":{"i":1,"y":1,"x":4,"t":[{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],)"
      R"("s":{"1":{"i":1,"t":3,"s":{"c":50}},"2":{"i":2,"t":6,"s":{"c":20}},)"
      R"("3":{"i":3,"t":6,"s":{"c":20}}}},)"
      R"("2":{"i":2,"y":2,"x":2,"t":[{"i":1,"m":1}],"s":{"1":{"i":1,"t":3,"s":{"c":50}}}}}})",
      true);
  EXPECT_EQ(CollectVerdict(2), "109 Cannot collect resources: no free space found.");
}

TEST_F(CollectAndPlaceTest, AResourceFillsTheBeltThenThePocketsAndLosesTheRest) {
  RunCollect(2);
  const auto equipment = Inventory().Equipment();
  const auto pockets = Inventory().Pockets();
  // Ten wood: four onto the belt, three into the pockets, three lost; no stone fits.
  EXPECT_EQ(CountAt(equipment, 1), 50);
  EXPECT_EQ(CountAt(pockets, 0), 50);
  EXPECT_EQ(CountAt(pockets, 1), 20);
  EXPECT_EQ(TakeNotifications(), (std::vector<std::string>{"collected 3 x7", "full 6"}));
  // The resource and its storage are gone; experience once, and the gathering hunger.
  EXPECT_EQ(SectorObject(2), nullptr);
  EXPECT_EQ(SectorStorage(11), nullptr);
  EXPECT_DOUBLE_EQ(player->Hero()->Experience(), 14);
  EXPECT_DOUBLE_EQ(player->Hero()->Hunger(), 48.5);
  // The player's collect state ended.
  EXPECT_NE(SectorObject(1)->StateInfo->CurrentState->NothingState, nullptr);
  EXPECT_EQ(SectorObject(1)->StateInfo->NextState, nullptr);
}

TEST_F(CollectAndPlaceTest, TheScenesSearchTurnsADueCollectStateIntoTheCollectEvent) {
  const std::shared_ptr<SceneObject> owner = SectorObject(1);
  owner->StateInfo->CurrentState = SceneObjectState::CreateCollect(2);
  owner->StateInfo->NextState = std::make_shared<NextSceneObjectState>(NextSceneObjectState{
      SceneObjectState::CreateNothing(), test::kSceneBedNow + base::TimeSpan::FromSeconds(2)});
  auto event =
      data->SceneData->GetNextEvent(model, test::kSceneBedNow + base::TimeSpan::FromHours(1));
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->ToJson(), R"({"Event":"Collect","ObjectId":1})");
  EXPECT_EQ(event->Time(), test::kSceneBedNow + base::TimeSpan::FromSeconds(2));
  event->PostProcess(model, test::kSceneBedNow);
  EXPECT_EQ(SectorObject(2), nullptr);
}

TEST_F(CollectAndPlaceTest, FurnitureReturnsAsAnItemKeepingASpawnersCharges) {
  RunCollect(4);
  EXPECT_EQ(SectorObject(4), nullptr);
  const auto furniture = SectorStorage(10);
  const auto item = furniture->Items().OneAt(1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(static_cast<int>(item->TypeId), 21);
  ASSERT_NE(item->Spawner, nullptr);
  EXPECT_EQ(item->Spawner->ChargesLeft, 3);
  EXPECT_FALSE(item->IsFreshlyCrafted);
}

TEST_F(CollectAndPlaceTest, ACollectThatCanNoLongerBeMadeEndsTheStateAndChangesNothing) {
  // The target gone.
  RunCollect(42);
  EXPECT_NE(SectorObject(1)->StateInfo->CurrentState->NothingState, nullptr);
  // The furniture slot taken in the meantime: the chair stays and the player is told.
  SectorStorage(10)->Data().Slots.push_back(std::make_shared<InventorySlot>(InventorySlot{1, 1}));
  RunCollect(3);
  EXPECT_NE(SectorObject(3), nullptr);
  EXPECT_EQ(TakeNotifications(), (std::vector<std::string>{"full 20"}));
  EXPECT_NE(SectorObject(1)->StateInfo->CurrentState->NothingState, nullptr);
}

TEST_F(CollectAndPlaceTest, OnlyFurnitureItemsArePlacedAndOnlyInTheSector) {
  const ItemStorageState chair{3, 10, 0};
  EXPECT_EQ(PlaceVerdict(chair, 10.5, 12.5), "ok");
  EXPECT_EQ(PlaceVerdict({1, 1, 0}, 10.5, 12.5), "none") << "wood has no scene representation";
  static_cast<void>(
      SectorStorage(10)->Add(RequiredType(InventoryItemTypeId(22), *statics)->New(1), 1));
  EXPECT_EQ(PlaceVerdict({3, 10, 1}, 10.5, 12.5), "none") << "a bench is no furniture";

  BuildSceneBed(test::SceneBedSector(), test::kSceneBedContainer, false);
  EXPECT_EQ(PlaceVerdict(chair, 10.5, 12.5), "161 Can place furniture only in sector or wizard");
}

TEST_F(CollectAndPlaceTest, PlacingASpawnerKeepsItsChargesAndUndoingPutsTheItemBack) {
  RunCollect(4);
  const std::string before = json::ToJsonStr(*data->SceneData->SectorScene->Inventory);
  const auto undo = Place({3, 10, 1}, 10.5, 12.5);
  const auto placed = ObjectOfType(70002);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->BuildingInfo->SpawnerInfo->ChargesLeft, 3);
  EXPECT_EQ(SectorStorage(10)->Items().OneAt(1), nullptr);

  undo->Undo(model);
  EXPECT_EQ(ObjectOfType(70002), nullptr);
  EXPECT_EQ(json::ToJsonStr(*data->SceneData->SectorScene->Inventory), before);
}

TEST_F(CollectAndPlaceTest, FreshlyCraftedFurnitureKeepsTheNewObjectsCharges) {
  RunCollect(4);
  SectorStorage(10)->Items().OneAt(1)->IsFreshlyCrafted = true;
  static_cast<void>(Place({3, 10, 1}, 10.5, 12.5));
  const auto placed = ObjectOfType(70002);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->BuildingInfo->SpawnerInfo->ChargesLeft, 5);
}

}  // namespace
}  // namespace game
