// One scene of the player as the model sees it: the category lists, the lookups and their
// failures, the level tests, the distance and next-place checks, the attackers, and the changes
// of the object set with their undo; the grid and the attackers follow a merge.
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/log_capture.h"
#include "support/modules_user.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 1 player, 25001 player corpse, 10 a mob (speed 2, boost 0.5) leaving corpse 11, 20 a 2 x 2
// building, 21 furniture, 22 a furniture trap, 23 a furniture spawner, 24 decor, 25 a portal,
// 26 a floor, 27 a wall, 30 < 31 < 32 a level chain, 40 a treasure, 41 a building with a storage.
// The horse
// (transport type 1) runs at 4.
constexpr const char* kStatics =
    R"({"client_localization":{},"s":{"d":1,"s":[{"i":1,"x":{}},{"i":25001,"c":{}},)"
    R"({"i":10,"m":{"p":{"h":10,"s":2,"x":0.5},"ct":11}},{"i":11,"c":{}},)"
    R"({"i":20,"b":{},"py":{"w":2,"h":2}},{"i":21,"b":{},"f":{}},)"
    R"({"i":22,"b":{"d":{"a":1}},"f":{}},{"i":23,"b":{"w":{"i":10,"s":1}},"f":{}},)"
    R"({"i":24,"d":{}},{"i":25,"p":{}},{"i":26,"b":{"b":{"f":{}}},"py":{"w":1,"h":1}},)"
    R"({"i":27,"b":{"b":{"w":{}}},"py":{"w":1,"h":1}},)"
    R"({"i":30,"nl":31},{"i":31,"pl":30,"nl":32},{"i":32,"pl":31},{"i":40,"t":{}},)"
    R"({"i":41,"b":{},"st":{"t":3}}],)"
    R"("t":[{"i":700},{"i":701}],"v":[],"b":[],"r":[]},"tr":{"t":[{"i":1,"p":4}]}})";

// The fixtures and the checks share this one instant. Mobs and the hero are stamped as last moved
// one second before it, so the distance moved by kSceneNow equals the speed in cells a second.
const base::DateTime kSceneNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

// std::to_string prints six decimals, so 0.5 becomes 0.500000 and reads back unchanged. No angle
// is written.
std::string Place(double x, double y) {
  return R"({"p":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}";
}

// The mob 3 at (4, 4), last moved at kSceneNow - 1 s.
std::string Mob(int32_t id, double x, double y) {
  // Gives one entry of the object table, key included and without a trailing comma, so callers
  // join entries with ",". The place is written twice, as the current place and as the spawn
  // place, and each reads into a record of its own; a test can move the mob and leave its spawn
  // place alone.
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":10,"p":)" +
         Place(x, y) + R"(,"m":{"b":{"hp":10,"lp":)" +
         std::to_string(kSceneNow.ToUnixTimeMilliseconds() - 1000) + R"(},"s":)" + Place(x, y) +
         "}}";
}

// The player part names user 7, the user these tests act for, so the scene takes this object for
// the player's own. It carries no movement stamp; the player's stamp is in the hero data that
// Build writes.
std::string PlayerObject(int32_t id, double x, double y) {
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":1,"p":)" +
         Place(x, y) + R"(,"x":{"i":7}})";
}

// The extra parts are spliced in right after the place, so a non-empty argument must start with
// its own comma, as in ,"c":{}.
std::string Object(int32_t id, int32_t type, double x, double y, const std::string& parts = "") {
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
         std::to_string(type) + R"(,"p":)" + Place(x, y) + parts + "}";
}

// A square scene with id 1, type 700 and its own container 3. The object counter starts at 50,
// above the ids most tests use, so the first object added gets 50; a test that wants a clash puts
// an object 50 in itself. An empty list gives an empty table.
std::string SceneJson(int32_t size, int32_t exitOffset, const std::string& objects) {
  return R"({"i":1,"t":700,"tm":{"i":"camp.scene","m":"camp"},"sx":)" + std::to_string(size) +
         R"(,"sy":)" + std::to_string(size) + R"(,"sc":)" + std::to_string(exitOffset) +
         R"(,"n":50,"ic":{"i":3},"so":{)" + objects + "}}";
}

// Holds one player over hand-written data and statics. A test calls Build first, since there is no
// player or scene before it, and then works on the sector wrapper it returns. That wrapper belongs
// to the player, so the reference is good only until the player is disposed of or built again.
class SceneWrapperTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  // The statics must be in place before Build, because the grid and the type lookups read the rows
  // while the player's wrappers are made.
  SceneWrapperTest() { statics->Set(test::ReadStaticData(kStatics)); }
  ~SceneWrapperTest() override {
    // The player is null until Build has run. Build replaces the pointer without disposing of the
    // former player, so a test that builds twice has to dispose of the first one itself; the last
    // one is left to this destructor.
    if (player) player->Dispose();
    user->Dispose();
  }

  // The player's data with the sector, the hero mounted on horse 5 when asked, and the hero's
  // own container 77.
  SpSceneWrapper& Build(const std::string& sector, bool mounted = false) {
    // The scene text goes in under the sector's key alone, so there are no PvP or PvE scenes
    // unless a test merges them in later.
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(R"({"so":)" + sector + "}");
    data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(
        R"({"lv":1,"b":{"hp":10,"lp":)" +
        std::to_string(kSceneNow.ToUnixTimeMilliseconds() - 1000) + "}}");
    // Transport 5 is both the one in use and an entry of the list, with type 1, whose static row
    // gives the speed 4.
    if (mounted) {
      data->TransportData =
          json::FromJsonStr<std::shared_ptr<UserTransportData>>(R"({"c":5,"t":[{"i":5,"t":1}]})");
    }
    // The hero's container gets an id unlike the scene's container 3, so a lookup by container can
    // tell the two apart.
    data->InventoryData = std::make_shared<UserInventoryData>();
    data->InventoryData->Inventory = std::make_shared<InventoryContainer>();
    data->InventoryData->Inventory->Id = 77;
    data->NormalizationTime = kSceneNow;
    // The player is made last: its wrappers are built over the data as it stands, so scenes, hero,
    // transport and inventory have to be filled in before this.
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
    return *player->Scenes()->Sector();
  }

  // Keeps the view's own order, so the ElementsAre checks test the order of the table as well as
  // the filter.
  static std::vector<int32_t> Ids(const SceneObjectsView& view) {
    std::vector<int32_t> ids;
    for (const auto& object : view) ids.push_back(object->Id);
    return ids;
  }
  std::shared_ptr<const SceneObjectType> Type(int32_t id) const {
    return statics->Data()->UserScene->Object(static_cast<SceneObjectTypeId>(id));
  }
  // Matches by prefix and counts since the bed began, including what Build raised. Tests therefore
  // take a count first and compare the difference.
  size_t Count(const std::string& event) const {
    size_t count = 0;
    for (const auto& name : events->Recorded()) count += name.starts_with(event) ? 1 : 0;
    return count;
  }

  // The declaration order matters: the slot below is initialised from this pointer, so the service
  // must come first. Destruction runs the other way, and the slot lets go before the service does.
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<test::ModulesUser> player;
};

// Runs the action and hands back its LogicException, so a test can check both code and text. An
// exception of another type passes through and fails the test. When nothing is thrown the failure
// is recorded and an exception with empty text is returned, which lets the caller's checks run on
// without a crash.
template <class F>
core::LogicException SceneFailure(F&& action) {
  try {
    action();
  } catch (const core::LogicException& e) {
    return e;
  }
  ADD_FAILURE() << "no LogicException";
  return core::LogicException(std::string());
}

// The scene has one object for each way of being listed: some are told by a part they carry,
// others by their static row. Objects 11 and 12 carry a part that their type does not suggest.
TEST_F(SceneWrapperTest, ListsFilterByPartsAndByStaticTypeInTableOrder) {
  SceneWrapper& scene = Build(SceneJson(
      20, 1,
      PlayerObject(1, 5, 5) + "," + Mob(2, 6, 6) + "," + Object(3, 20, 2, 2) + "," +
          Object(4, 21, 3, 3) + "," + Object(5, 22, 3, 4) + "," + Object(6, 23, 3, 5) + "," +
          Object(7, 24, 8, 8) + "," + Object(8, 25, 9, 9) + "," +
          Object(9, 11, 10, 10, R"(,"c":{})") + "," + Object(10, 40, 11, 11, R"(,"tr":{})") + "," +
          Object(11, 20, 12, 12, R"(,"st":{"i":4})") + "," + Object(12, 10, 13, 13, R"(,"r":{})")));
  EXPECT_THAT(Ids(scene.Players()), ElementsAre(1));
  EXPECT_THAT(Ids(scene.Mobs()), ElementsAre(2));
  // Object 12 has a mob's type but a resource part and no mob part, so it is here and missing from
  // Mobs.
  EXPECT_THAT(Ids(scene.Resources()), ElementsAre(12)) << "by the part, not the type";
  // The corpse 9 and the treasure 10 count as storages without any storage info, while building 11
  // has storage info and does not.
  EXPECT_THAT(Ids(scene.Storages()), ElementsAre(9, 10)) << "storage info alone is no storage";
  EXPECT_THAT(Ids(scene.BuildingsExceptFurniture()), ElementsAre(3, 11));
  // Types 21, 22 and 23 all have the furniture part in their rows, yet the trap 5 and the spawner
  // 6 go to their own lists and only 4 is left here.
  EXPECT_THAT(Ids(scene.Furniture()), ElementsAre(4));
  EXPECT_THAT(Ids(scene.Traps()), ElementsAre(5));
  EXPECT_THAT(Ids(scene.Spawners()), ElementsAre(6));
  EXPECT_THAT(Ids(scene.Decorations()), ElementsAre(7));
  EXPECT_THAT(Ids(scene.Portals()), ElementsAre(8));

  // The removal goes straight to the record's table, past the wrapper and its events. Only a view
  // that filters while it is read can turn empty here; a stored list would still give object 2.
  const SceneObjectsView mobs = scene.Mobs();
  scene.Data()->SceneObjects->Remove(2);
  EXPECT_TRUE(mobs.empty()) << "a live filter";
  EXPECT_EQ(scene.FileId(), "camp.scene");
  EXPECT_EQ(scene.MapId(), "camp");
  EXPECT_EQ(scene.Size(), Vec2Int(20, 20));
  EXPECT_EQ(scene.Kind(), SceneKind::Sector);
  ASSERT_TRUE(scene.Type());
  EXPECT_EQ(scene.Type()->Id, SceneTypeId::Homebase);
}

TEST_F(SceneWrapperTest, LookupsAnswerNothingAndTheRequiredFormsFailWithTheirTexts) {
  SceneWrapper& scene = Build(
      SceneJson(20, 1, Object(4, 20, 2, 2, R"(,"st":{"i":9})") + "," + PlayerObject(5, 5, 5)));
  // 12345 names nothing in the scene, so the answer comes from container 77 alone.
  EXPECT_EQ(scene.Object(77, 12345)->Id, 5) << "the hero's own container gives the player";
  // With another container the second id is matched against the storage info: object 4 holds
  // storage 9, and nobody holds 8, which gives null and not an exception.
  EXPECT_EQ(scene.Object(1, 9)->Id, 4);
  EXPECT_EQ(scene.Object(1, 8), nullptr);
  EXPECT_EQ(scene.Object(SceneObjectTypeId::Player)->Id, 5);

  struct Case {
    std::function<void()> action;
    int32_t code;
    std::string message;
  };
  // The three RequiredObject forms share code 171, whichever way the object was asked for; the
  // player lookup and the removal fail with code 0. The texts are compared whole.
  const Case cases[] = {
      {[&] { scene.RequiredObject(9); }, 171, "Object with '9' was not found."},
      {[&] { scene.RequiredObject(SceneObjectTypeId::Bed); }, 171,
       "Object with id 'Bed' was not found."},
      {[&] { scene.RequiredObject([](const SceneObject& so) { return so.Id > 100; }); }, 171,
       "Object matching the predicate was not found."},
      {[&] { scene.RequiredPlayer(99); }, 0, "Player with id '99' was not found."},
      {[&] { scene.RemoveObject(9); }, 0, "Didn't found object with id [ 9 ] on Homebase scene."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const core::LogicException e = SceneFailure(c.action);
    EXPECT_EQ(e.Code(), c.code);
    EXPECT_STREQ(e.what(), c.message.c_str());
  }
}

TEST_F(SceneWrapperTest, LevelTestsWalkTheChainBothWays) {
  SceneWrapper& scene = Build(SceneJson(20, 1, Object(1, 31, 2, 2)));
  const auto id = [](int32_t value) { return static_cast<SceneObjectTypeId>(value); };
  // The scene holds just level 31 of the chain 30, 31, 32. It is higher than 30 and lower than 32,
  // but an object does not count as higher than its own level, so asking about 31 finds nothing.
  EXPECT_TRUE(scene.ContainsHigherLevelOf(id(30)));
  EXPECT_FALSE(scene.ContainsHigherLevelOf(id(31)));
  EXPECT_TRUE(scene.ContainsLowerLevelOf(id(32)));
  EXPECT_FALSE(scene.ContainsLowerLevelOf(*Type(30)));
  // Unlike the two tests above, this one counts the level itself; from 32 it finds 31 by walking
  // down. Type 20 belongs to no chain.
  EXPECT_TRUE(scene.ContainsAnyLevelOf(id(31)));
  EXPECT_TRUE(scene.ContainsAnyLevelOf(*Type(32)));
  EXPECT_FALSE(scene.ContainsAnyLevelOf(id(20)));
}

TEST_F(SceneWrapperTest, DistanceIsTheGapBetweenFootprintsAndTouchingIsZero) {
  // All three are 2 cells wide. Between objects 1 and 2 the gap is 4 - 2 - 2 = 0, between 1 and 3
  // it is 9 - 2 - 2 = 5, which is the number in the failure text and over the limit of 4.5.
  SceneWrapper& scene = Build(SceneJson(
      20, 1, Object(1, 20, 2, 2) + "," + Object(2, 20, 4, 2) + "," + Object(3, 20, 9, 2)));
  const auto a = scene.Object(1);
  scene.ValidateDistance(*a, *scene.Object(2), 0);  // touching
  const core::LogicException e =
      SceneFailure([&] { scene.ValidateDistance(*a, *scene.Object(3), 4.5); });
  EXPECT_EQ(e.Code(), 150);
  EXPECT_STREQ(e.what(), "Object is too far. Distance: 5.");
  // Tries a place the object does not have yet: at x = 7 the gap to object 3 is 9 - 7 - 2 = 0. The
  // null stands for object 3's place, and it is then measured from where it is.
  const auto near = SceneObjectPlace::Create(7, 2);
  scene.ValidateDistance(*a, near.get(), *scene.Object(3), nullptr, 0);
}

TEST_F(SceneWrapperTest, TheStaticInteractionDistanceRefusesAFarObject) {
  SceneWrapper& scene = Build(SceneJson(20, 1, Object(1, 20, 2, 2) + "," + Object(3, 20, 9, 2)));
  // No limit is passed, so the one from the statics is used. The gap is again 5, and the refusal
  // has the same code 150 as with an explicit limit.
  EXPECT_EQ(
      SceneFailure([&] { scene.ValidateDistance(*scene.Object(1), *scene.Object(3)); }).Code(),
      150);
}

TEST_F(SceneWrapperTest, NextPlaceChecksTheSceneThenTheStampThenTheSpeed) {
  // The mob stands at (4, 4), moved 1 s ago, and may run 2 * 1.5 = 3 cells a second.
  SceneWrapper& scene = Build(SceneJson(10, 1, Mob(3, 4, 4)));
  const auto mob = scene.Object(3);
  struct Case {
    double x, y;
    base::DateTime now;
    std::string failure;  // empty: passes
  };
  const base::DateTime later = kSceneNow;
  // From (4, 4) with a limit of 3: x = 7 is 3 cells in 1 s and passes, y = 7.01 is 3.01 and fails,
  // x = 10 is 6 cells in 2 s and passes. Over the shortest period of 0.1 s, 0.25 cells make 2.5
  // and pass, 0.35 make 3.5 and fail. One millisecond before the stamp even standing still is
  // refused.
  const Case cases[] = {
      {7, 4, later, ""},  // exactly the allowed speed
      {4, 7.01, later, "User is too fast (maxSpeed: 3, userSpeed: 3.0"},
      {10, 4, base::DateTime::FromUnixTimeMilliseconds(kSceneNow.ToUnixTimeMilliseconds() + 1000),
       ""},  // on the far edge, over 2 s
      {-0.5, 4, later, "Invalid place, outside scene "},
      // A move stamped now is measured over one period (0.1 s), not over no time.
      {4, 4.25, kSceneNow - base::TimeSpan::FromMilliseconds(1000), ""},
      {4, 4.35, kSceneNow - base::TimeSpan::FromMilliseconds(1000), "User is too fast"},
      {4, 4, kSceneNow - base::TimeSpan::FromMilliseconds(1001), "Invalid changed at time "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    const auto place = SceneObjectPlace::Create(c.x, c.y);
    // A passing case has no expectation of its own: an exception from the check would end the test
    // as failed.
    if (c.failure.empty()) {
      scene.ValidateNextPlace(*mob, *place, c.now);
      continue;
    }
    const core::LogicException e =
        SceneFailure([&] { scene.ValidateNextPlace(*mob, *place, c.now); });
    EXPECT_EQ(e.Code(), 0);
    // Only the start is compared, since the rest of the text carries computed values such as the
    // measured speed.
    EXPECT_THAT(std::string(e.what()), ::testing::StartsWith(c.failure));
  }
  // The scene holds a mob and no player, so this passes only because the null place is noticed
  // before the player is looked up.
  scene.ValidateNextPlayerPlace(nullptr, kSceneNow);  // nothing to check, no player needed
}

TEST_F(SceneWrapperTest, AMountedPlayerRunsAtTheTransportsSpeedWithoutBoost) {
  SceneWrapper& scene = Build(SceneJson(20, 1, PlayerObject(1, 4, 4)), /*mounted=*/true);
  // The hero was stamped 1 s earlier, so 4 cells make exactly the transport's speed of 4, and 4.5
  // cells are too many.
  scene.ValidateNextPlayerPlace(SceneObjectPlace::Create(8, 4).get(), kSceneNow);
  const core::LogicException e = SceneFailure(
      [&] { scene.ValidateNextPlayerPlace(SceneObjectPlace::Create(8.5, 4).get(), kSceneNow); });
  EXPECT_STREQ(e.what(), "User is too fast (maxSpeed: 4, userSpeed: 4.5).");
}

TEST_F(SceneWrapperTest, AttackersRaiseTheirEventAndARemovedObjectLeavesTheMapBothWays) {
  SceneWrapper& scene =
      Build(SceneJson(20, 1, Mob(1, 4, 4) + "," + Mob(2, 6, 6) + "," + Mob(3, 8, 8)));
  const size_t before = Count("ScenesWrapper.OnAttackersChanged");
  // The first id is the object attacked, the second the attacker: 2 attacks 1, and 3 attacks 2.
  // Object 2 thus stands on both sides of the map when it is removed below.
  scene.AddAttacker(1, 2);
  scene.AddAttacker(2, 3);
  scene.RemoveAttacker(1, 9);  // not there: no event
  EXPECT_EQ(Count("ScenesWrapper.OnAttackersChanged"), before + 2);
  // The removal drops object 2's own entry, which then reads as null, and takes 2 out of the entry
  // of object 1, which stays as an empty set. The undo has to restore both, along with the object.
  const auto undo = scene.RemoveObject(2);
  EXPECT_EQ(scene.GetAttackers(2), nullptr) << "its own attackers";
  EXPECT_TRUE(scene.GetAttackers(1)->empty()) << "its attack";
  EXPECT_EQ(Count("ScenesWrapper.OnAttackersChanged"), before + 3) << "for the object it attacked";
  undo->Undo(model);
  EXPECT_EQ(scene.Object(2)->Id, 2);
  EXPECT_THAT(*scene.GetAttackers(1), ElementsAre(2));
  EXPECT_THAT(*scene.GetAttackers(2), ElementsAre(3));
}

TEST_F(SceneWrapperTest, AnAddedObjectTakesTheCounterAndItsUndoPutsEverythingBack) {
  SceneWrapper& scene = Build(SceneJson(20, 1, ""));
  auto building = Type(20)->CreateObject(SceneObjectPlace::Create(5, 5), kSceneNow);
  // A recognisable id that the scene must overwrite with its counter and that the undo must put
  // back.
  building->Id = -4;
  const auto undo = scene.AddObject(building);
  // The id is written into the caller's own object, not into a copy: the counter's 50 is taken and
  // the counter moves on to 51.
  EXPECT_EQ(building->Id, 50);
  EXPECT_EQ(scene.Data()->NextObjectId, 51);
  EXPECT_EQ(scene.Object(50), building);
  EXPECT_NE(scene.Grid().Tile(5, 5), SceneGridTile::Free);
  undo->Undo(model);
  EXPECT_EQ(building->Id, -4);
  EXPECT_EQ(scene.Data()->NextObjectId, 50);
  EXPECT_EQ(scene.Object(50), nullptr);
  EXPECT_EQ(scene.Grid().Tile(5, 5), SceneGridTile::Free);
}

TEST_F(SceneWrapperTest, AnIdInUseOrAnExhaustedCounterFailsBeforeAnyChange) {
  SceneWrapper& scene = Build(SceneJson(20, 1, Object(50, 20, 2, 2)));
  auto building = Type(20)->CreateObject(SceneObjectPlace::Create(8, 8), kSceneNow);
  // The counter stands at 50 and the table already has an object 50. Adding under that id would
  // displace the held object, so the call refuses.
  EXPECT_STREQ(SceneFailure([&] { scene.AddObject(building); }).what(),
               "Object id 50 is already used in scene 1.");
  // Taking the largest int32_t as an id would leave no next value for the counter. The call must
  // fail before it touches the counter, the table or the grid, and the checks below cover all
  // three.
  scene.Data()->NextObjectId = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(SceneFailure([&] { scene.AddObject(building); }).Code(), 0);
  EXPECT_EQ(scene.Data()->NextObjectId, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(scene.Data()->SceneObjects->size(), 1u);
  EXPECT_EQ(scene.Grid().Tile(8, 8), SceneGridTile::Free);
}

TEST_F(SceneWrapperTest, AMobWithNoFreeCellIsRemovedFromANewBuildingsSpotAndAPlayerStays) {
  // The playable area of a 4 x 4 scene with a border of 1 is the four cells the building covers.
  SceneWrapper& scene = Build(SceneJson(4, 1, Mob(1, 1, 1) + "," + PlayerObject(2, 1, 1)));
  std::shared_ptr<SceneObject> building;
  // One undo covers the whole command: it takes the building out, returns the counter to 50 and
  // brings back the mob that was cleared away.
  const auto undo = scene.CreateObject(*Type(20), SceneObjectPlace::Create(1, 1), building);
  EXPECT_EQ(scene.Object(1), nullptr);
  EXPECT_NE(scene.Object(2), nullptr);
  EXPECT_EQ(building->Id, 50);
  undo->Undo(model);
  EXPECT_NE(scene.Object(1), nullptr);
  EXPECT_EQ(scene.Object(50), nullptr);
  EXPECT_EQ(scene.Data()->NextObjectId, 50);
}

TEST_F(SceneWrapperTest, AFloorClearsNothingAndAMobWithRoomStays) {
  // With size 3 and a border of 1 the only playable cell is (1, 1), where the mob stands. It has
  // nowhere to go, so it survives only because a floor does not clear its spot.
  SceneWrapper& floorScene = Build(SceneJson(3, 1, Mob(1, 1, 1)));
  floorScene.CreateObject(*Type(26), SceneObjectPlace::Create(1, 1));
  EXPECT_NE(floorScene.Object(1), nullptr);
}

TEST_F(SceneWrapperTest, AMobWhoseSpawnPlaceIsTheSpotIsJudgedByItToo) {
  SceneWrapper& scene = Build(SceneJson(4, 1, Mob(1, 1, 1)));
  // A new place record is assigned, so the spawn place that Mob wrote separately stays at (1, 1).
  scene.Object(1)->Place = SceneObjectPlace::Create(2, 2);  // away from the spot, spawned on it
  scene.CreateObject(*Type(20), SceneObjectPlace::Create(1, 1));
  EXPECT_EQ(scene.Object(1), nullptr);
}

TEST_F(SceneWrapperTest, TheFreeCellSearchGoesUpFirstAndDeeperBeforeTheNextNeighbour) {
  // Cells (5, 6) and (5, 7) are taken: from (5, 5) the search climbs through them to (5, 8)
  // before it tries (4, 5).
  SceneWrapper& scene = Build(SceneJson(12, 1, ""));
  scene.Grid().SetTile(5, 6, SceneGridTile::Closed);
  scene.Grid().SetTile(5, 7, SceneGridTile::Furniture);
  EXPECT_EQ(scene.NearestFreePlaceOrDefault(5, 5), Vec2Int(5, 8));
  // The start cell (3, 3) is itself free, yet the answer is the cell above it: the search looks at
  // neighbours and does not offer the cell it starts from.
  EXPECT_EQ(scene.NearestFreePlaceOrDefault(3, 3), Vec2Int(3, 4));
}

TEST_F(SceneWrapperTest, BoundsAndPlacesKeepToThePlayableArea) {
  // With size 10 and a border of 2 the playable cells run from 2 to 10 - 2 - 1 = 7 on both axes,
  // so 1 and 8 are out while 2 and 7 are in.
  SceneWrapper& scene = Build(SceneJson(10, 2, Mob(1, 0.5, 9.5) + "," + Object(2, 20, 4, 4)));
  EXPECT_TRUE(scene.IsOutOfBounds(1, 5));
  EXPECT_FALSE(scene.IsOutOfBounds(2, 7));
  EXPECT_TRUE(scene.IsOutOfBounds(2, 8));
  const auto inside = SceneObjectPlace::Create(3.5, 3.5, 90);
  EXPECT_EQ(scene.RoundedToSceneBounds(inside), inside) << "the place itself";
  // Each coordinate is moved to the nearest playable cell, 0.5 to 2 and 9.5 to 7, and the angle is
  // carried over. A place already inside comes back as the same record, not as a copy.
  const auto moved = scene.RoundedToSceneBounds(SceneObjectPlace::Create(0.5, 9.5, 90));
  EXPECT_EQ(moved->X(), 2);
  EXPECT_EQ(moved->Y(), 7);
  EXPECT_EQ(moved->Angle, 90);

  const size_t changes = Count("ScenesWrapper.OnChanged");
  // The mob died at (0.5, 9.5), outside the playable area, so its corpse is put at the rounded
  // place (2, 7). The corpse type 11 comes from the mob's static row.
  const auto corpse = scene.ProcessDied(scene.Object(1));
  ASSERT_NE(corpse, nullptr);
  EXPECT_EQ(corpse->TypeId, static_cast<SceneObjectTypeId>(11));
  EXPECT_EQ(corpse->Place->X(), 2);
  EXPECT_EQ(corpse->Place->Y(), 7);
  EXPECT_EQ(scene.Object(1), nullptr);
  // The scene's own changed event for the removal and for the corpse, and the player's scenes'
  // once; both events carry this tag.
  EXPECT_EQ(Count("ScenesWrapper.OnChanged"), changes + 3);
  EXPECT_EQ(scene.ProcessDied(scene.Object(2)), nullptr) << "a building leaves no corpse";
  EXPECT_EQ(scene.Object(2), nullptr);
}

TEST_F(SceneWrapperTest, ADeadMobWhoseCorpseCannotBeMadeStillLeavesTheScene) {
  struct Case {
    const char* name;
    std::string statics;
    int32_t mobType;
    const char* error;
  };
  // Same statics, except that the mob's corpse type now names 99, which has no row. The mob row
  // itself is still found, so this fails one step later than the unknown mob type 12 does.
  std::string noCorpseRow = kStatics;
  noCorpseRow.replace(noCorpseRow.find(R"("ct":11)"), 7, R"("ct":99)");
  const Case cases[] = {
      {"a mob type without its row", kStatics, 12, "Mob type 12 has no corpse type."},
      {"a corpse type without its row", noCorpseRow, 10, "Corpse type 99 was not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    statics->Set(test::ReadStaticData(c.statics));
    auto autoRefresh = std::make_shared<test::FakeAutoRefresh>();
    // Made anew for each case, so a refresh asked for in the first case cannot satisfy the check
    // in the second.
    core::test::ScopedService<IAutoRefresh> autoRefreshSlot(autoRefresh);
    std::string mob = Mob(1, 4, 4);
    mob.replace(mob.find(R"("t":10)"), 6, R"("t":)" + std::to_string(c.mobType));
    // Build would only overwrite the pointer, so the player of the previous case is disposed of
    // here.
    if (player) player->Dispose();
    SceneWrapper& scene = Build(SceneJson(10, 1, mob));
    // Opened after Build, so what is found below was logged by ProcessDied and not while the
    // player was being made.
    test_support::LogCapture logs;

    // The failure to make a corpse is not thrown: the caller gets null, the mob is gone all the
    // same, and the trouble shows as a logged error and a demand for a refresh.
    EXPECT_EQ(scene.ProcessDied(scene.Object(1)), nullptr);
    EXPECT_EQ(scene.Object(1), nullptr);
    EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
    const auto error = logs.Find(logging::LoggingLevel::Error, c.error);
    ASSERT_TRUE(error);
    EXPECT_NE(error->Message.find("NEventDie: object 1"), std::string::npos) << error->Message;
  }
}

TEST_F(SceneWrapperTest, PlacesAndMobResetsChangeOnlyWhatTheySay) {
  SceneWrapper& scene = Build(SceneJson(
      20, 1, Mob(1, 4, 4) + "," + Mob(2, 6, 6) + "," + Object(3, 11, 8, 8, R"(,"c":{})")));
  const auto mob = scene.Object(1);
  const auto former = mob->Place;
  const base::DateTime formerStamp = mob->MobInfo->BattleParameters->LastPositionChangedAt;
  const auto place = SceneObjectPlace::Create(5, 5);
  // SetPlace takes the given record itself and stamps the mob's battle parameters with the time.
  // The speed check measures from that stamp, so the undo must return both.
  const auto undo = scene.SetPlace(*mob, place, kSceneNow);
  EXPECT_EQ(mob->Place, place);
  EXPECT_EQ(mob->MobInfo->BattleParameters->LastPositionChangedAt, kSceneNow);
  undo->Undo(model);
  EXPECT_EQ(mob->Place, former);
  EXPECT_EQ(mob->MobInfo->BattleParameters->LastPositionChangedAt, formerStamp);

  // Mob 1 is moved away but keeps its state, mob 2 is put into the end of an attack. The reset
  // sends mob 1 back to its spawn place (4, 4) and gives a new idle state only to mob 2.
  mob->Place = SceneObjectPlace::Create(9, 9);
  const auto idle = mob->StateInfo->CurrentState;
  scene.Object(2)->StateInfo->CurrentState = std::make_shared<SceneObjectState>();
  scene.Object(2)->StateInfo->CurrentState->AttackEndState =
      std::make_shared<AttackEndStateObjectInfo>();
  scene.ResetMobs();
  EXPECT_EQ(mob->Place->X(), 4);
  EXPECT_NE(mob->Place, mob->MobInfo->SpawnPlace) << "a copy";
  EXPECT_EQ(mob->StateInfo->CurrentState, idle) << "not attacking: untouched";
  EXPECT_TRUE(scene.Object(2)->StateInfo->CurrentState->NothingState);

  // Corpse 3 has no storage info at all. That does not count as an empty storage, so the clean-up
  // leaves it.
  scene.ClearEmptyCorpses();
  EXPECT_NE(scene.Object(3), nullptr) << "a corpse without storage info stays";
  EXPECT_FALSE(scene.IsStorageEmpty(*scene.Object(3)));
}

TEST_F(SceneWrapperTest, AMergeRebuildsTheGridAndTheAttackersOfTheHeldWrapper) {
  SceneWrapper& scene = Build(SceneJson(20, 1, Mob(1, 4, 4) + "," + Object(2, 20, 8, 8)));
  scene.AddAttacker(1, 9);  // a local attack the server no longer has
  // Against the held scene, building 2 is gone, building 3 is new at (12, 12), and mob 5 arrives
  // in the middle of a hit on object 1. The attackers are worked out again from such states, so 5
  // is listed and the local 9 is lost.
  auto update = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
      R"({"so":)" +
      SceneJson(20, 1,
                Mob(1, 4, 4) + "," + Object(3, 20, 12, 12) + R"(,"5":{"i":5,"t":10,"p":)" +
                    Place(6, 6) + R"(,"m":{"b":{"hp":10}},"si":{"i":{"h":{"t":1}}}})") +
      "}");
  ASSERT_TRUE(update);
  data->SceneData->Update(*player, *update);
  EXPECT_EQ(&scene, player->Scenes()->Sector()) << "merged in place";
  EXPECT_THAT(*scene.GetAttackers(1), ElementsAre(5));
  EXPECT_EQ(scene.Grid().Tile(8, 8), SceneGridTile::Free);
  EXPECT_NE(scene.Grid().Tile(12, 12), SceneGridTile::Free);
}

TEST_F(SceneWrapperTest, AWallAtAnOddAngleIsLeftOffTheGridAndTheMergeGoesOnWhole) {
  auto autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  core::test::ScopedService<IAutoRefresh> autoRefreshSlot(autoRefresh);
  const std::string wall = R"("2":{"i":2,"t":27,"p":{"p":{"x":4,"y":4},"a":45}})";
  test_support::LogCapture logs;

  // The model is built over it.
  SpSceneWrapper& scene = Build(SceneJson(20, 1, wall + "," + Object(3, 20, 8, 8)));
  // The wall's cell stays free while building 3, read after it, is on the grid: one object that
  // cannot be placed does not stop the rest.
  EXPECT_EQ(scene.Grid().Tile(4, 4), SceneGridTile::Free);
  EXPECT_NE(scene.Grid().Tile(8, 8), SceneGridTile::Free);
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
  const auto error = logs.Find(logging::LoggingLevel::Error, "Object 2 (27) of scene 1");
  ASSERT_TRUE(error);
  EXPECT_NE(error->Message.find("Specified SceneObjectPlace angle is invalid."), std::string::npos);
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 1u) << "once for the object";

  // A full merge with it merges every part.
  UserGameData incoming;
  // The revision and the hero's health lie outside the scene data. Finding 9 and 7 after the
  // update shows that the wall's failure did not escape from the scene and cut the merge short.
  incoming.Revision = 9;
  incoming.SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
      R"({"so":)" + SceneJson(20, 1, wall + "," + Object(3, 20, 12, 12)) + "}");
  incoming.HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(R"({"lv":1,"b":{"hp":7}})");
  ASSERT_TRUE(incoming.SceneData && incoming.HeroData);
  data->Update(*player, incoming);
  EXPECT_EQ(data->Revision, 9);
  EXPECT_EQ(player->Hero()->BattleParameters().Health, 7);
  EXPECT_EQ(&scene, player->Scenes()->Sector());
  EXPECT_EQ(scene.Grid().Tile(8, 8), SceneGridTile::Free);
  EXPECT_NE(scene.Grid().Tile(12, 12), SceneGridTile::Free);
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 2u) << "once for the rebuilt grid";

  // Commands still refuse such a wall, and its removal clears nothing.
  EXPECT_EQ(SceneFailure([&] {
              (void)scene.CreateObject(*Type(27), SceneObjectPlace::Create(6, 6, 45));
            }).Code(),
            3);
  (void)scene.RemoveObject(scene.Object(2));
  // The wall never got onto the grid, so taking it out must cope with a footprint that cannot be
  // worked out from its angle.
  EXPECT_EQ(scene.Object(2), nullptr);
  EXPECT_EQ(scene.Grid().Tile(4, 4), SceneGridTile::Free);
}

TEST_F(SceneWrapperTest, AHeldPvpSceneMergedIntoAnotherSceneGetsAWrapperOfItsOwn) {
  Build(SceneJson(20, 1, ""));
  const auto pvp = [](int32_t id, int32_t type, const std::string& objects) {
    return json::FromJsonStr<std::shared_ptr<UserSceneData>>(
        R"({"pv":{"i":)" + std::to_string(id) + R"(,"t":)" + std::to_string(type) +
        R"(,"sx":20,"sy":20,"so":{)" + objects + "}}}");
  };
  // The held data had no PvP scene, so this merge brings the first one and the player's scenes get
  // a wrapper for it.
  data->SceneData->Update(*player, *pvp(8, 700, Mob(1, 4, 4)));
  SpScenesWrapper& scenes = *player->Scenes();
  ASSERT_NE(scenes.PvpScene(), nullptr);
  const SpSceneWrapper* raided = scenes.PvpScene();

  // Same id and type: the wrapper is kept, so a pointer to it stays good across this merge.
  data->SceneData->Update(*player, *pvp(8, 700, Mob(1, 4, 4)));  // the same raid merged
  EXPECT_EQ(scenes.PvpScene(), raided);

  const size_t changes = Count("ScenesWrapper.OnChanged");
  // A new raid merged in place, with an object set alike, so only the new wrapper is a change.
  data->SceneData->Update(*player, *pvp(9, 701, Mob(1, 4, 4)));
  SpSceneWrapper* next = scenes.PvpScene();
  ASSERT_NE(next, nullptr);
  // The merge wrote scene 9 into the record that held scene 8. The wrapper had to change although
  // the record did not, since the old one would go on answering with the type of 700.
  EXPECT_EQ(next->Data(), data->SceneData->PvpScene) << "over the held record";
  EXPECT_EQ(next->Id(), 9);
  ASSERT_TRUE(next->Type());
  EXPECT_EQ(next->Type()->Id, static_cast<SceneTypeId>(701)) << "not the old scene's type";
  EXPECT_EQ(Count("ScenesWrapper.OnChanged"), changes + 1) << "raised as for a new scene";
  // A wrapper stays bound to its scene: the record of another one is refused with an exception,
  // not adopted.
  EXPECT_THROW(next->SetData(json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":8,"t":700})")),
               base::ArgumentException);
}

TEST(ScenesInvolvementTest, TheMapsInOutAndMovingStatesEachInvolveTheirScenes) {
  const EntityId me = EntityId::User(7);
  const EntityId other = EntityId::User(8);
  EXPECT_FALSE(SpScenesWrapper::Involves(nullptr, me, 1));
  // One map is moved through its states by hand, each state cleared before the next is set, so
  // every answer comes from a single state.
  UserMapData map;
  EXPECT_FALSE(SpScenesWrapper::Involves(&map, me, 1)) << "no state";
  map.InSceneState = std::make_shared<UserMapStateInScene>(me, 1, kSceneNow);
  EXPECT_TRUE(SpScenesWrapper::Involves(&map, me, 1));
  EXPECT_FALSE(SpScenesWrapper::Involves(&map, other, 1)) << "another owner's scene 1";
  EXPECT_FALSE(SpScenesWrapper::Involves(&map, me, 2));
  map.InSceneState.reset();
  map.OutSceneState = std::make_shared<UserMapStateOutScene>(me, 2);
  EXPECT_TRUE(SpScenesWrapper::Involves(&map, me, 2));
  map.OutSceneState.reset();
  map.MovingState = std::make_shared<UserMapStateMoving>();
  map.MovingState->From(me, 3).To(other, 4);
  EXPECT_TRUE(SpScenesWrapper::Involves(&map, me, 3)) << "the journey's start";
  EXPECT_TRUE(SpScenesWrapper::Involves(&map, other, 4)) << "the journey's end";
  // Scene 4 belongs to the other owner at the journey's end. Owner and scene id have to match as a
  // pair; neither is enough alone.
  EXPECT_FALSE(SpScenesWrapper::Involves(&map, me, 4));
}

TEST_F(SceneWrapperTest, ACreationWhoseStorageCannotBeMadeLeavesTheSceneAsItWas) {
  SceneWrapper& scene = Build(SceneJson(20, 1, ""));
  // The container's counter names a storage it holds: the new storage cannot be made.
  scene.Data()->Inventory->Storages.Add(0, InventoryStorage::New(0, StorageTypeId::Pockets));
  // Type 41 needs a storage, and making it fails with InvalidOperationException, which is not a
  // LogicException, so SceneFailure would not catch it. The counter, the table and the grid must
  // all look as they did before the call.
  EXPECT_THROW(scene.CreateObject(*Type(41), SceneObjectPlace::Create(5, 5)),
               base::InvalidOperationException);
  EXPECT_EQ(scene.Data()->NextObjectId, 50);
  EXPECT_TRUE(scene.Data()->SceneObjects->empty());
  EXPECT_EQ(scene.Grid().Tile(5, 5), SceneGridTile::Free);
}

TEST_F(SceneWrapperTest, ThePlayersPlaceIsSetOnlyWithAPlaceAndAPlayer) {
  SceneWrapper& scene = Build(SceneJson(20, 1, PlayerObject(1, 4, 4)));
  // Compared by identity: with no place there is nothing to undo, and the shared empty undo is
  // returned, not a new one.
  EXPECT_EQ(scene.TrySetPlayerPlace(nullptr, kSceneNow), UndoState::EmptyShared());
  const auto place = SceneObjectPlace::Create(6, 6);
  const auto undo = scene.TrySetPlayerPlace(place, kSceneNow);
  EXPECT_EQ(scene.Player()->Place, place);
  // The player's stamp is kept with the hero and not in the scene object, so the call has to
  // change two records.
  EXPECT_EQ(player->Hero()->BattleParameters().LastPositionChangedAt, kSceneNow);
  undo->Undo(model);
  EXPECT_EQ(scene.Player()->Place->X(), 4);
}

TEST_F(SceneWrapperTest, ALastCorpseThatIsGoneOnlyClearsTheCorpseLocation) {
  SceneWrapper& scene = Build(SceneJson(20, 1, Object(4, 25001, 3, 3, R"(,"c":{})")));
  // Points the player's corpse location at the given object of scene 1, replacing what an earlier
  // call or SceneRemoving left there.
  const auto corpse = [&](int32_t objectId) {
    data->SceneData->CorpseLocation = std::make_shared<UserCorpseLocation>();
    data->SceneData->CorpseLocation->SceneOwner = player->EntityId();
    data->SceneData->CorpseLocation->SceneId = 1;
    data->SceneData->CorpseLocation->SceneObjectId = objectId;
  };
  // Object 99 is not in the scene. The location is cleared without an exception, and corpse 4,
  // which it did not name, stays.
  corpse(99);
  player->Scenes()->SceneRemoving(player->EntityId(), 1);
  EXPECT_EQ(data->SceneData->CorpseLocation, nullptr);
  EXPECT_NE(scene.Object(4), nullptr);

  // Now the location names a corpse that exists, so both the location and the object go.
  corpse(4);
  player->Scenes()->SceneRemoving(player->EntityId(), 1);
  EXPECT_EQ(data->SceneData->CorpseLocation, nullptr);
  EXPECT_EQ(scene.Object(4), nullptr);
}

}  // namespace
}  // namespace game
