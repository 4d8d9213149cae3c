// Collecting scene objects into the inventory (furniture, resources) when the collect event
// comes due, and placing furniture items back into the scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/collectors/inventory_full_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collected_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/n_event_collect.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/inventory_scene_bed.h"
#include "support/log_capture.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// Runs the inventory's collectors and placers against a small prepared scene and turns what they
// answer into short strings that the tests compare. Checks go straight to a collector or placer
// and change nothing in the scene, while a full collect puts object 1, the player's own, into a
// collect state and runs the event that ends it. The outcome is then read from the sector's
// objects and storages, the player's inventory and the notification queue. Tests change the bed's
// shared data in place or rebuild it with BuildSceneBed, and gtest gives each test a fixture of
// its own. The derived fixture adds chests and a raid to the same bed.
class CollectAndPlaceTest : public ::testing::Test, protected test::InventorySceneBed {
 protected:
  // The collectors' verdict on the object from the player's own place: "ok", the error's code
  // and text, or "none" when no collector takes it.
  std::string CollectVerdict(int32_t objectId) {
    // The object must exist, because it is dereferenced for each collector; a removed id cannot be
    // asked about here.
    const std::shared_ptr<SceneObject> target = SectorObject(objectId);
    for (const auto& collector : player->Inventories()->Collectors()) {
      // The first collector that accepts the object settles the verdict, so the order of
      // Collectors() matters and later ones are not consulted.
      if (!collector->CanCollect(*target)) continue;
      try {
        // A refusal arrives as a LogicException, so returning normally means the collect is
        // allowed. Other exception types pass through and fail the test.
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
    // Object 1 is the collector, and the object being collected appears only as an id inside its
    // state. That lets a test pass an id that has no object, such as 42.
    const std::shared_ptr<SceneObject> owner = SectorObject(1);
    owner->StateInfo->CurrentState = SceneObjectState::CreateCollect(objectId);
    // The following state is due at the bed's current time, the same moment the event is given, so
    // the collect counts as finished when it runs.
    owner->StateInfo->NextState = std::make_shared<NextSceneObjectState>(
        NextSceneObjectState{SceneObjectState::CreateNothing(), test::kSceneBedNow});
    // The event is built by hand instead of being found by the scenes' search, which has a test of
    // its own below.
    NEventCollect(test::kSceneBedNow, Sector(), owner).PostProcess(model, test::kSceneBedNow);
  }
  // The queued notifications as "collected <type> x<count>" and "full <type>", taken out.
  std::vector<std::string> TakeNotifications() {
    // Draining the queue means a second call reports only what was queued since the first.
    // Notifications of other types are taken out too but leave no entry, so an empty result does
    // not prove the queue was empty.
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
    // An empty index gives 0 instead of failing, so a wrong index shows up as a count mismatch.
    const auto item = storage->Items().OneAt(index);
    return item ? item->Count() : 0;
  }
  std::string PlaceVerdict(const ItemStorageState& state, double x, double y) {
    for (const auto& placer : player->Inventories()->Placers()) {
      if (!placer->CanPlace(model, state)) continue;
      // Placers return their error where collectors throw it, hence no try block here; a null or
      // empty result means the place is accepted.
      const auto error = placer->Validate(model, state, *SceneObjectPlace::Create(x, y));
      return error ? std::to_string(error->Code()) + " " + error->what() : "ok";
    }
    return "none";
  }
  UndoStatePtr<IGameplayModel> Place(const ItemStorageState& state, double x, double y) {
    // Goes directly to the first placer without CanPlace or Validate, so the caller must name an
    // item that this placer handles. The returned undo state is the means of reverting the
    // placement.
    return player->Inventories()->Placers().front()->Place(model, state,
                                                           *SceneObjectPlace::Create(x, y));
  }
  std::shared_ptr<SceneObject> ObjectOfType(int32_t typeId) {
    // Placing does not hand back the new object's id, so the tests look it up by type; null means
    // no such object is in the sector.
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
  // Only the code and the space after it are compared, which leaves the message text free to
  // change.
  EXPECT_EQ(CollectVerdict(2).substr(0, 4), "150 ");

  // The furniture storage full: refused before the removal check.
  SectorStorage(10)->Data().Slots.push_back(std::make_shared<InventorySlot>(InventorySlot{1, 1}));
  // The slot just pushed takes index 1, where collected furniture would otherwise land, since the
  // chair item already sits at index 0.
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
  // Both wood stacks are at 50 and both stacks of type 6 at 20, the counts at which the next test
  // stops filling. Neither good can be topped up, and object 2 is back within reach after the
  // rebuild, so room is the only reason left to refuse.
  EXPECT_EQ(CollectVerdict(2), "109 Cannot collect resources: no free space found.");
}

// Shows the order of filling and that a partial fit still consumes the resource. The belt stack
// goes from 46 to 50 and the pocket stack from 47 to 50, so 7 of the 10 wood are kept.
TEST_F(CollectAndPlaceTest, AResourceFillsTheBeltThenThePocketsAndLosesTheRest) {
  RunCollect(2);
  const auto equipment = Inventory().Equipment();
  const auto pockets = Inventory().Pockets();
  // Ten wood: four onto the belt, three into the pockets, three lost; no stone fits.
  EXPECT_EQ(CountAt(equipment, 1), 50);
  EXPECT_EQ(CountAt(pockets, 0), 50);
  // The stone stack was already full at 20 and stays so, which is why type 6 is reported as full
  // below.
  EXPECT_EQ(CountAt(pockets, 1), 20);
  EXPECT_EQ(TakeNotifications(), (std::vector<std::string>{"collected 3 x7", "full 6"}));
  // The resource and its storage are gone; experience once, and the gathering hunger.
  EXPECT_EQ(SectorObject(2), nullptr);
  // The storage must go along with its object even though three wood and the stone were never
  // moved out of it.
  EXPECT_EQ(SectorStorage(11), nullptr);
  EXPECT_DOUBLE_EQ(player->Hero()->Experience(), 14);
  EXPECT_DOUBLE_EQ(player->Hero()->Hunger(), 48.5);
  // The player's collect state ended.
  EXPECT_NE(SectorObject(1)->StateInfo->CurrentState->NothingState, nullptr);
  // The pending state is cleared too, so no due change is left behind on the player.
  EXPECT_EQ(SectorObject(1)->StateInfo->NextState, nullptr);
}

// Covers the step RunCollect skips: a state that falls due has to be found by the scenes and
// turned into an event.
TEST_F(CollectAndPlaceTest, TheScenesSearchTurnsADueCollectStateIntoTheCollectEvent) {
  const std::shared_ptr<SceneObject> owner = SectorObject(1);
  owner->StateInfo->CurrentState = SceneObjectState::CreateCollect(2);
  owner->StateInfo->NextState = std::make_shared<NextSceneObjectState>(NextSceneObjectState{
      SceneObjectState::CreateNothing(), test::kSceneBedNow + base::TimeSpan::FromSeconds(2)});
  // The search reaches an hour ahead, well past the state's due time of two seconds, so the state
  // lies inside the searched span.
  auto event =
      data->SceneData->GetNextEvent(model, test::kSceneBedNow + base::TimeSpan::FromHours(1));
  ASSERT_NE(event, nullptr);
  // The event names object 1, which holds the collect state, not the target 2; the target is read
  // from that state when the event runs.
  EXPECT_EQ(event->ToJson(), R"({"Event":"Collect","ObjectId":1})");
  // The event carries the time the state falls due, not the end of the searched span.
  EXPECT_EQ(event->Time(), test::kSceneBedNow + base::TimeSpan::FromSeconds(2));
  event->PostProcess(model, test::kSceneBedNow);
  EXPECT_EQ(SectorObject(2), nullptr);
}

TEST_F(CollectAndPlaceTest, FurnitureReturnsAsAnItemKeepingASpawnersCharges) {
  RunCollect(4);
  EXPECT_EQ(SectorObject(4), nullptr);
  const auto furniture = SectorStorage(10);
  // Index 0 holds the chair from the start, so the returned spawner lands at index 1.
  const auto item = furniture->Items().OneAt(1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(static_cast<int>(item->TypeId), 21);
  ASSERT_NE(item->Spawner, nullptr);
  // The three charges left on the object travel with the item; a newly placed object of this type
  // would have five.
  EXPECT_EQ(item->Spawner->ChargesLeft, 3);
  // The flag must be off, because a freshly crafted item ignores its stored charges when placed,
  // as a later test shows.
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
  // The single entry also shows that the earlier collect of the absent object 42 queued neither
  // kind of notification.
  EXPECT_EQ(TakeNotifications(), (std::vector<std::string>{"full 20"}));
  EXPECT_NE(SectorObject(1)->StateInfo->CurrentState->NothingState, nullptr);
}

// RunCollect must return normally here: an exception escaping the event would fail the test before
// the state is checked.
TEST_F(CollectAndPlaceTest, ACollectorThatFailsStillEndsTheCollectAndAsksForARefresh) {
  auto autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  // The fake is registered for this scope only, and it has to be in place before the event runs so
  // that the refresh request reaches it.
  core::test::ScopedService<IAutoRefresh> autoRefreshSlot(autoRefresh);
  SectorObject(2)->StorageInfo->StorageId = 999;  // the resource's storage gone
  test_support::LogCapture logs;

  RunCollect(2);
  EXPECT_NE(SectorObject(1)->StateInfo->CurrentState->NothingState, nullptr);
  EXPECT_EQ(SectorObject(1)->StateInfo->NextState, nullptr);
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  const auto error = logs.Find(logging::LoggingLevel::Error, "NEventCollect: object 1");
  // Stops the test here when no entry was found, since the next line dereferences it.
  ASSERT_TRUE(error);
  EXPECT_NE(error->Message.find("the collect of [ 2 ] failed"), std::string::npos)
      << error->Message;
}

TEST_F(CollectAndPlaceTest, OnlyFurnitureItemsArePlacedAndOnlyInTheSector) {
  // The three numbers are the inventory, the storage and the index: slot 0 of the furniture
  // storage 10 in the sector's inventory 3.
  const ItemStorageState chair{3, 10, 0};
  EXPECT_EQ(PlaceVerdict(chair, 10.5, 12.5), "ok");
  EXPECT_EQ(PlaceVerdict({1, 1, 0}, 10.5, 12.5), "none") << "wood has no scene representation";
  static_cast<void>(
      SectorStorage(10)->Add(RequiredType(InventoryItemTypeId(22), *statics)->New(1), 1));
  EXPECT_EQ(PlaceVerdict({3, 10, 1}, 10.5, 12.5), "none") << "a bench is no furniture";

  // The rebuilt bed puts the player outside the sector. The chair is still accepted by CanPlace,
  // so the refusal comes from Validate with a code instead of reading "none".
  BuildSceneBed(test::SceneBedSector(), test::kSceneBedContainer, false);
  EXPECT_EQ(PlaceVerdict(chair, 10.5, 12.5), "161 Can place furniture only in sector or wizard");
}

TEST_F(CollectAndPlaceTest, PlacingASpawnerKeepsItsChargesAndUndoingPutsTheItemBack) {
  RunCollect(4);
  // Taken after the collect, so the text already includes the spawner item and its charges.
  // Comparing the whole sector inventory catches any leftover slot or item after the undo.
  const std::string before = json::ToJsonStr(*data->SceneData->SectorScene->Inventory);
  const auto undo = Place({3, 10, 1}, 10.5, 12.5);
  const auto placed = ObjectOfType(70002);
  ASSERT_NE(placed, nullptr);
  // Three is the item's own count; five here would mean the new object's default had been kept.
  EXPECT_EQ(placed->BuildingInfo->SpawnerInfo->ChargesLeft, 3);
  EXPECT_EQ(SectorStorage(10)->Items().OneAt(1), nullptr);

  // The undo has to reverse both halves, removing the placed object and restoring the item to its
  // slot.
  undo->Undo(model);
  EXPECT_EQ(ObjectOfType(70002), nullptr);
  EXPECT_EQ(json::ToJsonStr(*data->SceneData->SectorScene->Inventory), before);
}

TEST_F(CollectAndPlaceTest, FreshlyCraftedFurnitureKeepsTheNewObjectsCharges) {
  RunCollect(4);
  // The item still stores three charges, so the five found after placing can only come from the
  // new object.
  SectorStorage(10)->Items().OneAt(1)->IsFreshlyCrafted = true;
  static_cast<void>(Place({3, 10, 1}, 10.5, 12.5));
  const auto placed = ObjectOfType(70002);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->BuildingInfo->SpawnerInfo->ChargesLeft, 5);
}

// The scene bed with PvP chests: the chest 10 (type 50100, shown as the chest item 23, which
// expires 60 minutes after it is taken) beside the player holds, in storage 15, a sword 24
// (durability 15 of 30), 20 arrows, a whole sword, 30 arrows and a sword without wear; the chest 11
// (type 50102) has no item to stand for it. The player's own raid is on user 77.
class PvpChestCollectTest : public CollectAndPlaceTest {
 protected:
  // Extends the shared tables by text before building the scene, because the sector made by
  // BuildChests uses the object types 50100 and 50102 added here.
  PvpChestCollectTest() {
    std::string tables = test::kSceneBedStatics;
    const auto insert = [&tables](const std::string& anchor, const std::string& text) {
      // Puts the text after the first occurrence of the anchor and keeps the anchor. An anchor
      // that is not in the tables makes replace throw std::out_of_range, so a changed table fails
      // loudly.
      tables.replace(tables.find(anchor), anchor.size(), anchor + text);
    };
    insert(
        R"({"i":10,"t":{"m":1},"k":{}},)",
        R"({"i":23,"t":{"m":1},"v":{"e":60,"o":5}},{"i":24,"t":{"m":1},"q":{"p":[107],"m":30}},)");
    insert(R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":3}]},)",
           R"({"i":250050,"r":[{"i":0,"s":0,"e":6}]},)");
    // Only type 50100 names an item through "n":23; type 50102 leaves it out, which is what the
    // missing representation check relies on.
    insert(R"({"i":1,"x":{}},)", R"({"i":50100,"b":{"v":{"r":50101}},"n":23,"st":{"t":250050}},)"
                                 R"({"i":50102,"b":{"v":{"r":50101}}},)");
    statics->Set(test::ReadStaticData(tables));
    // The attacked user's id, 77, is what a collected chest later records as its defender.
    data->RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"o":{"i":4,"a":77}})");
    BuildChests(kChestPockets);
  }

  // pocketItems is a JSON fragment: it starts with the slot array and goes on with the "s" map,
  // leaving the storage's closing brace to this method. Each call rebuilds the bed, so chests that
  // were moved or collected are back in place.
  void BuildChests(const std::string& pocketItems) {
    std::string sector = test::SceneBedSector();
    const std::string storages = R"("13":{"i":13,"y":250011,"x":1,"t":[],"s":{}})";
    sector.replace(sector.find(storages), storages.size(),
                   storages + R"(,"15":{"i":15,"y":250050,"x":6,"t":[{"i":0,"m":1},{"i":1,"m":2},)"
                              R"({"i":2,"m":3},{"i":3,"m":4},{"i":4,"m":5}],"s":{)"
                              R"("1":{"i":1,"t":24,"e":{"s":15}},"2":{"i":2,"t":7,"s":{"c":20}},)"
                              R"("3":{"i":3,"t":24,"e":{"s":30}},"4":{"i":4,"t":7,"s":{"c":30}},)"
                              R"("5":{"i":5,"t":24}}})");
    const std::string me = R"("1":{"i":1,"t":1,)";
    // A replaced length of 0 makes this a pure insertion: both chests go in front of object 1,
    // with a trailing comma to keep the JSON valid.
    sector.replace(sector.find(me), 0,
                   test::SceneBedObject(10, 50100, 6.5, 6.5, R"(,"st":{"i":15},"b":{})") + "," +
                       test::SceneBedObject(11, 50102, 4.5, 4.5, R"(,"b":{})") + ",");
    BuildSceneBed(sector,
                  R"({"i":1,"n":4,"g":{"1":{"i":1,"y":1,"x":4,"t":)" + pocketItems +
                      R"(},"2":{"i":2,"y":2,"x":1,"t":[],"s":{}}}})",
                  true);
  }
  // Gives the item type followed by the chest part as JSON, so one comparison covers both. An
  // empty slot and an item lacking the part give different texts.
  std::string ChestOf(int32_t pocketIndex) {
    const auto item = Inventory().Pockets()->Items().OneAt(pocketIndex);
    if (!item) return "none";
    return std::to_string(static_cast<int>(item->TypeId)) + " " +
           (item->PvpChest ? json::ToJsonStr(*item->PvpChest) : "no chest part");
  }

  // Wood 47 at 0; slots 1 and 2 free.
  static constexpr const char* kChestPockets =
      R"([{"i":0,"m":1}],"s":{"1":{"i":1,"t":3,"s":{"c":47}}})";
};

TEST_F(PvpChestCollectTest, AChestIsTakenWithinTheRoomAndTheCarriedLimit) {
  EXPECT_EQ(CollectVerdict(10), "ok");
  // The chest passes CanCollect and is refused only in Validate, so the verdict is an error and
  // not "none".
  EXPECT_EQ(CollectVerdict(11), "0 Couldn't find inventory representation for [ MasonsTable10 ].");
  SectorObject(10)->Place = SceneObjectPlace::Create(15.5, 9.5);
  EXPECT_EQ(CollectVerdict(10).substr(0, 4), "150 ");

  BuildChests(R"([{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],"s":{"1":{"i":1,"t":3,"s":{"c":47}},)"
              R"("2":{"i":2,"t":6,"s":{"c":20}},"3":{"i":3,"t":6,"s":{"c":20}}})");
  // The belt is built without items here, yet the chest is refused once the pockets are full, so
  // the belt does not count as room for it.
  EXPECT_EQ(CollectVerdict(10), "109 Couldn't pickup [ MasonsTable8 ]: there is no free space.");

  // Two chests carried and a slot free: the raids allow two.
  BuildChests(R"([{"i":0,"m":1},{"i":1,"m":2}],"s":{"1":{"i":1,"t":23,"s":{"c":1},"v":{"u":5}},)"
              R"("2":{"i":2,"t":23,"s":{"c":1},"v":{"u":6}}})");
  EXPECT_EQ(CollectVerdict(10), "116 Couldn't pickup [ MasonsTable8 ]: hero already has [ 2 ].");
}

// The goods keep the order of their first appearance. The worn sword gives 15 / 30 = 0.5, the two
// arrow stacks 20 + 30 = 50 in the place of the first, the whole sword 30 / 30 = 1, and the sword
// without wear has no "d" at all.
TEST_F(PvpChestCollectTest, TheChestItemRecordsTheDefenderTheExpiryAndTheGoodsByType) {
  RunCollect(10);
  // The 60 minutes match the "e":60 given to item 23 in the fixture's tables, counted from the
  // time of the collect and stored in milliseconds.
  const int64_t expiry =
      (test::kSceneBedNow + base::TimeSpan::FromMinutes(60)).ToUnixTimeMilliseconds();
  // Each sword keeps an entry of its own; the arrows add up.
  EXPECT_EQ(ChestOf(1), R"(23 {"u":77,"i":[{"t":24,"c":1,"d":0.5},{"t":7,"c":50},)"
                        R"({"t":24,"c":1,"d":1},{"t":24,"c":1}],"w":)" +
                            std::to_string(expiry) + "}");
  EXPECT_EQ(SectorObject(10), nullptr);
  // One chest item is reported; the goods inside it are not announced separately.
  EXPECT_EQ(TakeNotifications(), (std::vector<std::string>{"collected 23 x1"}));
  EXPECT_NE(SectorObject(1)->StateInfo->CurrentState->NothingState, nullptr);
}

// Both refusals must leave the chest in the scene and still end the player's state; they differ in
// whether the player is notified.
TEST_F(PvpChestCollectTest, AChestThatCanNoLongerBeTakenStaysAndTheCollectEnds) {
  // The pockets filled in the meantime: the player is told.
  BuildChests(R"([{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],"s":{"1":{"i":1,"t":3,"s":{"c":47}},)"
              R"("2":{"i":2,"t":6,"s":{"c":20}},"3":{"i":3,"t":6,"s":{"c":20}}})");
  RunCollect(10);
  EXPECT_NE(SectorObject(10), nullptr);
  EXPECT_EQ(TakeNotifications(), (std::vector<std::string>{"full 23"}));
  EXPECT_NE(SectorObject(1)->StateInfo->CurrentState->NothingState, nullptr);

  // The raid over: there is no defender to record.
  data->RaidsData->Outcome = nullptr;
  // Restores the free pocket slots, so the absent raid outcome is the only thing that can stop the
  // second collect.
  BuildChests(kChestPockets);
  // Taken after the rebuild, so the later comparison shows that the failed collect left no
  // half-made chest item behind.
  const std::string pockets = json::ToJsonStr(*data->InventoryData);
  RunCollect(10);
  EXPECT_NE(SectorObject(10), nullptr);
  EXPECT_EQ(json::ToJsonStr(*data->InventoryData), pockets);
  // Unlike the case of full pockets, this one ends without a collected or full notification.
  EXPECT_TRUE(TakeNotifications().empty());
  EXPECT_NE(SectorObject(1)->StateInfo->CurrentState->NothingState, nullptr);
}

}  // namespace
}  // namespace game
