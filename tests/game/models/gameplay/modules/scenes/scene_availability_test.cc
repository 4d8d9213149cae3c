// The availability of the sector's resources for the player: room for the loot in the pockets
// and the backpack, an owned instrument for a mine, and the object-changed event only on a
// change of status.
#include "game/models/gameplay/modules/scenes/scene_availability_wrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using AvailabilityStatus = SceneObjectAvailabilityStatus;

// Wood 301 and stone 302 stack by 10, the trinket 303 does not stack; 8 is the axe, 90 a
// backpack. Pockets: two regular slots; equipment: a weapon and a backpack slot; the backpack's
// storage type 40: one regular slot. PineTreeSmall is a mine of the axe dropping wood and stone;
// Rush drops wood and stone without instruments.
constexpr const char* kAvailabilityStatics =
    R"({"client_localization":{},"h":{"li":[{"e":1000}]},)"
    R"("i":{"i":[{"i":301,"t":{"m":10}},{"i":302,"t":{"m":10}},{"i":303},{"i":8},{"i":90}],)"
    R"("s":[{"i":1,"r":[{"i":0,"s":0,"e":2}]},{"i":2,"r":[{"i":106,"s":0,"e":1},)"
    R"({"i":100,"s":1,"e":2}]},{"i":40,"r":[{"i":0,"s":0,"e":1}]}]},)"
    R"("s":{"s":[{"i":1,"x":{}},)"
    R"({"i":250001,"r":{"m":{"c":{"8":1},"e":5},"p":{"301":{"c":2},"302":{"c":1}}}},)"
    R"({"i":250003,"r":{"p":{"301":{"c":1},"302":{"c":1}}}},)"
    R"({"i":150004,"b":{},"f":{},"py":{"w":1,"h":1}}],)"
    R"("t":[{"i":700}],"r":[],"b":[],"v":[]}})";

// These are the object ids in the sector that Build writes: 1 is the player and 2 to 4 are the
// objects placed beside it. The sector's next id is written as 5, so an object added later by a
// test gets kAvailabilityNewRush; the JSON and this list have to change together.
enum AvailabilityObject : int32_t {
  kAvailabilityTree = 2,
  kAvailabilityRush = 3,
  kAvailabilityTable = 4,
  kAvailabilityNewRush = 5
};

// An item in a slot: the slot index, the item type, its count and further parts.
struct AvailabilitySlotItem {
  int32_t index;
  int32_t type;
  int32_t count;
  // Raw JSON pasted behind the item's count, inside the item's braces, so a value that is not
  // empty has to begin with a comma.
  std::string parts;
};

// A storage record of the type holding the items, with ids from 1.
std::string AvailabilityStorage(int32_t id, int32_t type,
                                const std::vector<AvailabilitySlotItem>& items) {
  std::string slots;
  std::string records;
  // Items are numbered in list order and each slot refers to its item by that number. After the
  // loop itemId is one past the last used and goes into the record's "x": two items take 1 and 2
  // and leave 3, an empty list leaves 1.
  int32_t itemId = 1;
  for (const auto& item : items) {
    if (!slots.empty()) slots += ",";
    if (!records.empty()) records += ",";
    slots += R"({"i":)" + std::to_string(item.index) + R"(,"m":)" + std::to_string(itemId) + "}";
    records += "\"" + std::to_string(itemId) + R"(":{"i":)" + std::to_string(itemId) + R"(,"t":)" +
               std::to_string(item.type) + R"(,"s":{"c":)" + std::to_string(item.count) + "}" +
               item.parts + "}";
    ++itemId;
  }
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"y":)" +
         std::to_string(type) + R"(,"x":)" + std::to_string(itemId) + R"(,"t":[)" + slots +
         R"(],"s":{)" + records + "}}";
}

// Build has to run before any accessor, since player is null until then and Sector() dereferences
// it. Build may run again for each case of a table; it gives the test a new player over new data,
// while the static data set in the constructor stays the same.
class SceneAvailabilityTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  SceneAvailabilityTest() { statics->Set(test::ReadStaticData(kAvailabilityStatics)); }
  ~SceneAvailabilityTest() override {
    if (player) player->Dispose();
    user->Dispose();
  }

  // The player with the pockets and the equipment (a backpack item in slot 1 links storage 3);
  // the sector holds the player, the tree, the rush and a table.
  void Build(const std::vector<AvailabilitySlotItem>& pockets,
             const std::vector<AvailabilitySlotItem>& equipment,
             const std::vector<AvailabilitySlotItem>& backpack = {}) {
    // The previous case's player is let go before the data it was built on is replaced below.
    if (player) player->Dispose();
    // Storage 3 is written even when no backpack is equipped. Its slot counts as room only through
    // an equipped item that links it, which the "no empty slot" case depends on.
    data->InventoryData = json::FromJsonStr<std::shared_ptr<UserInventoryData>>(
        R"({"p":{"i":7,"n":4,"g":{)" + AvailabilityStorage(1, 1, pockets) + "," +
        AvailabilityStorage(2, 2, equipment) + "," + AvailabilityStorage(3, 40, backpack) + "}}}");
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
        R"({"so":{"i":1,"t":700,"sx":10,"sy":10,"n":5,"so":{)"
        R"("1":{"i":1,"t":1,"p":{"p":{"x":1,"y":1},"a":0},"x":{"i":7}},)"
        R"("2":{"i":2,"t":250001,"p":{"p":{"x":3,"y":3},"a":0},"r":{"m":{"c":5}}},)"
        R"("3":{"i":3,"t":250003,"p":{"p":{"x":5,"y":5},"a":0},"r":{}},)"
        R"("4":{"i":4,"t":150004,"p":{"p":{"x":7,"y":7},"a":0}}}}})");
    data->HeroData = std::make_shared<UserHeroData>();
    data->MapData = std::make_shared<UserMapData>();
    // The player is made last, when all four data parts are in place, and the model has to point
    // at the same one.
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
  }

  SpSceneWrapper& Sector() { return *player->Scenes()->Sector(); }
  ISceneAvailability& Availability() { return *Sector().Availability(); }
  // The status the object holds; none without a record.
  std::optional<AvailabilityStatus> StatusOf(int32_t id) {
    // The object itself must exist, as it is dereferenced; only its availability record may be
    // missing, which gives nullopt.
    const auto& record = Sector().Object(id)->Availability;
    return record ? std::optional<AvailabilityStatus>(record->Status) : std::nullopt;
  }
  // Counts first and delivers afterwards, so each call reports what was raised since the call
  // before. A call whose result is ignored serves to drop the events of the setup.
  size_t ObjectChanges() {
    size_t count = 0;
    for (const auto& name : events->Recorded()) {
      count += name.starts_with("ScenesWrapper.OnObjectChanged") ? 1 : 0;
    }
    events->Deliver();
    return count;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  // Members are destroyed in reverse order, so the player goes first, then each slot before the
  // service it registers. Keep player declared below the services.
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  std::shared_ptr<test::ModulesUser> player;
};

// An axe in the weapon slot of the equipment.
const AvailabilitySlotItem kAvailabilityAxe{0, 8, 1, ""};
// A backpack in its slot, linking the backpack storage 3.
const AvailabilitySlotItem kAvailabilityBackpack{1, 90, 1, R"(,"e":{"b":{"s":3}})"};

TEST_F(SceneAvailabilityTest, TheLootNeedsRoomInAPartlyFilledStackOrAnEmptySlot) {
  struct Case {
    const char* name;
    std::vector<AvailabilitySlotItem> pockets;
    std::vector<AvailabilitySlotItem> equipment;
    std::vector<AvailabilitySlotItem> backpack;
    AvailabilityStatus rush;
  };
  // Rush drops one wood and one stone, so both must find a place. With wood at 5 of 10 the wood
  // joins its stack and the stone takes the empty pocket; with wood at 10 of 10 both need a slot
  // and the single empty one is not enough. A stone stack of 9 still takes one. The free equipment
  // slots never help: the second case leaves them all empty and is still full.
  const Case cases[] = {
      {"wood has room, one empty slot for the stone",
       {{0, 301, 5, ""}},
       {},
       {},
       AvailabilityStatus::Available},
      {"wood has room, no empty slot",
       {{0, 301, 5, ""}, {1, 303, 1, ""}},
       {},
       {},
       AvailabilityStatus::InventoryIsFull},
      {"a full wood stack leaves both types needing a slot",
       {{0, 301, 10, ""}},
       {},
       {},
       AvailabilityStatus::InventoryIsFull},
      {"wood and stone both have room",
       {{0, 301, 5, ""}, {1, 302, 9, ""}},
       {},
       {},
       AvailabilityStatus::Available},
      {"the backpack's empty slot takes the stone",
       {{0, 301, 5, ""}, {1, 303, 1, ""}},
       {kAvailabilityBackpack},
       {},
       AvailabilityStatus::Available},
      {"room in the backpack's stone stack",
       {{0, 301, 5, ""}, {1, 303, 1, ""}},
       {kAvailabilityBackpack},
       {{0, 302, 2, ""}},
       AvailabilityStatus::Available},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.pockets, c.equipment, c.backpack);
    Availability().UpdateAll();
    EXPECT_EQ(StatusOf(kAvailabilityRush), c.rush);
    EXPECT_EQ(StatusOf(kAvailabilityTable), std::nullopt) << "only resources have a status";
  }
}

TEST_F(SceneAvailabilityTest, AMineNeedsOneOfItsInstrumentsAnywhereThePlayerKeepsThem) {
  struct Case {
    const char* name;
    std::vector<AvailabilitySlotItem> pockets;
    std::vector<AvailabilitySlotItem> equipment;
    std::vector<AvailabilitySlotItem> backpack;
    AvailabilityStatus tree;
  };
  // Each case with an axe away from the weapon slot also has to leave room for wood and stone.
  // With the axe and 5 wood in the pockets, the wood joins its stack and the stone needs the
  // linked backpack's slot; with the axe filling the backpack, the two empty pockets take both. In
  // the last case no backpack is linked, so storage 3 offers nothing.
  const Case cases[] = {
      {"no axe", {}, {}, {}, AvailabilityStatus::InstrumentMissing},
      {"the axe equipped only", {}, {kAvailabilityAxe}, {}, AvailabilityStatus::Available},
      {"the axe in the pockets",
       {{0, 8, 1, ""}, {1, 301, 5, ""}},
       {kAvailabilityBackpack},
       {},
       AvailabilityStatus::Available},
      {"the axe in the backpack",
       {},
       {kAvailabilityBackpack},
       {{0, 8, 1, ""}},
       AvailabilityStatus::Available},
      {"an axe but no room",
       {{0, 8, 1, ""}, {1, 303, 1, ""}},
       {},
       {},
       AvailabilityStatus::InventoryIsFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.pockets, c.equipment, c.backpack);
    Availability().UpdateAll();
    EXPECT_EQ(StatusOf(kAvailabilityTree), c.tree);
  }
}

TEST_F(SceneAvailabilityTest, OnlyAChangedStatusRaisesTheObjectChangedEvent) {
  // The equipped axe keeps the tree from being InstrumentMissing, so later both resources can
  // change for the same reason, the lack of room.
  Build({}, {kAvailabilityAxe});
  Availability().UpdateAll();
  EXPECT_EQ(StatusOf(kAvailabilityRush), AvailabilityStatus::Available);
  EXPECT_EQ(ObjectChanges(), 0u) << "a fresh record is Available already";

  Availability().UpdateAll();
  EXPECT_EQ(ObjectChanges(), 0u);

  // The pockets fill up: both resources change, the table does not.
  *data->InventoryData->Inventory->Storages[1] = *json::FromJsonStr<InventoryStorage>(
      R"({"i":1,"y":1,"x":3,"t":[{"i":0,"m":1},{"i":1,"m":2}],)"
      R"("s":{"1":{"i":1,"t":303,"s":{"c":1}},"2":{"i":2,"t":303,"s":{"c":1}}}})");
  // The storage's contents were overwritten in place, behind the same pointer, and nothing
  // announces that; the statuses move only when UpdateAll looks again.
  Availability().UpdateAll();
  EXPECT_EQ(StatusOf(kAvailabilityRush), AvailabilityStatus::InventoryIsFull);
  EXPECT_EQ(StatusOf(kAvailabilityTree), AvailabilityStatus::InventoryIsFull);
  EXPECT_EQ(ObjectChanges(), 2u);
}

TEST_F(SceneAvailabilityTest, AnAddedResourceGetsItsStatusFromTheLastFacts) {
  Build({{0, 303, 1, ""}, {1, 303, 1, ""}}, {});
  // No UpdateAll is called in this test. The facts about the full pockets are gathered here and
  // have to be applied to the resource added afterwards.
  Sector().OnCreated();
  // Drops the events raised so far, so that the count at the end covers the added object alone.
  ObjectChanges();

  auto rush = json::FromJsonStr<std::shared_ptr<SceneObject>>(
      R"({"i":0,"t":250003,"p":{"p":{"x":2,"y":8},"a":0},"r":{}})");
  (void)Sector().AddObject(rush);
  // The id 0 in the JSON is replaced by the sector's next id, 5, and the sector holds this very
  // object rather than a copy, so rush can be inspected directly below.
  ASSERT_EQ(Sector().Object(kAvailabilityNewRush), rush);
  ASSERT_NE(rush->Availability, nullptr);
  EXPECT_EQ(rush->Availability->Status, AvailabilityStatus::InventoryIsFull);
  EXPECT_EQ(ObjectChanges(), 1u);
}

}  // namespace
}  // namespace game
