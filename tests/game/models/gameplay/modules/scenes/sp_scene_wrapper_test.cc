// The player's own scene: the location's state, the build target, the placement, removal and
// scene checks, the development level, the last corpse of a player's death, the build placement
// search and the object upgrades.
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_settings.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using OwnId = SceneObjectTypeId;

// Floors: WoodenFloor (upgrades to StoneFloor, removable). Walls: WoodenWalls on either floor
// (upgrades to StoneWalls, which stands on StoneFloor only). StoneTable: 2 x 1 furniture on
// WoodenFloor; Bed: 3 x 2 furniture anywhere; PineTreeBig: a 1 x 1 tree. CarpentersBench ->
// CarpentersBench2: benches. SmallChest: a chest. SmeltingKiln: a recycler. Stable: a stable with
// an upgrade. Campfire: one per scene, an upgrade without a next type, not removable. The
// development levels of Technology: 1 for a bench, 2 for two, 3 for a wall.
constexpr const char* kOwnSceneStatics =
    R"({"client_localization":{},"h":{"li":[{"e":1000}]},)"
    R"("i":{"i":[{"i":20,"e":150004},{"i":21}],"s":[{"i":4}]},"s":{"d":1,"u":2,"s":[)"
    R"({"i":1,"x":{}},{"i":25001,"c":{}},)"
    R"({"i":200002,"nl":200003,"a":1,"b":{"b":{"f":{}}},"sa":{"e":4,"u":{"t":3000000000,"r":5}}},)"
    R"({"i":200003,"pl":200002,"a":1,"b":{"b":{"f":{}}}},)"
    R"({"i":200006,"nl":200007,"a":1,"b":{"b":{"w":{}}},"pr":{"r":[200002,200003]},)"
    R"("sa":{"e":3,"u":{"t":3000000000,"r":0.0005}}},)"
    R"({"i":200007,"pl":200006,"a":1,"b":{"b":{"w":{}}},"pr":{"r":[200003]}},)"
    R"({"i":150004,"a":1,"b":{},"f":{},"py":{"w":2,"h":1},"pr":{"r":[200002]}},)"
    R"({"i":150007,"a":1,"b":{},"f":{},"py":{"w":3,"h":2}},)"
    R"({"i":250002,"py":{"w":1,"h":1}},)"
    R"({"i":50001,"nl":50040,"a":1,"b":{"e":{}}},{"i":50040,"pl":50001,"a":1,"b":{"e":{}}},)"
    R"({"i":400003,"a":1,"b":{"c":{}}},{"i":50003,"a":1,"b":{"r":{}}},)"
    R"({"i":50025,"nl":375001,"a":1,"b":{"s":{"i":1}},"sa":{"u":{"t":3000000000,"r":1}}},)"
    R"({"i":375001,"pl":50025,"a":1,"b":{"s":{"i":1}}},)"
    R"({"i":50027,"b":{},"f":{},"pr":{"c":1},"sa":{"u":{"t":3000000000}}}],)"
    R"("t":[{"i":700},{"i":1}],"r":[],"b":[],)"
    R"("v":[{"t":1,"l":1,"r":[{"b":[50001],"c":1}]},{"t":1,"l":2,"r":[{"b":[50001],"c":2}]},)"
    R"({"t":1,"l":3,"r":[{"b":[200006],"c":1}]}]}})";

// The fixed clock of these tests. Build stores it as the data's normalization time, so expected
// times are worked out from this constant and not from the machine's clock.
const base::DateTime kOwnSceneNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

// Gives one entry of a scene's "so" map, with the id both as the key and in the record. The text
// in parts goes in unchanged after the closed placement, so it must bring its own leading comma,
// as in ,"b":{...}, and lands beside "p", not inside it. Coordinates pass through std::to_string,
// so 3 becomes 3.000000.
std::string OwnObject(int32_t id, OwnId type, double x, double y, double angle = 0,
                      const std::string& parts = "") {
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
         std::to_string(static_cast<int32_t>(type)) + R"(,"p":{"p":{"x":)" + std::to_string(x) +
         R"(,"y":)" + std::to_string(y) + R"(},"a":)" + std::to_string(angle) + "}" + parts + "}";
}

// The 7 is the same user id that the corpse test expects as the owner in the corpse location.
std::string OwnPlayer(int32_t id, double x, double y) {
  return OwnObject(id, OwnId::Player, x, y, 0, R"(,"x":{"i":7})");
}

// A scene record of the size with an exit offset of 1 and the objects, joined by commas.
std::string OwnScene(int32_t id, int32_t size, const std::vector<std::string>& objects) {
  std::string joined;
  // The comma goes in only once something precedes it, so an empty list gives "so":{} and one
  // object gives no stray comma, which JSON would not accept.
  for (const auto& object : objects) joined += (joined.empty() ? "" : ",") + object;
  // The scene is square. Each one also stores item 5 of type 20 and item 6 of type 21: the static
  // data gives type 20 a scene form ("e":150004) and type 21 none, which the build target test
  // relies on.
  return R"({"i":)" + std::to_string(id) + R"(,"t":700,"sx":)" + std::to_string(size) +
         R"(,"sy":)" + std::to_string(size) +
         R"(,"sc":1,"n":50,"ic":{"i":3,"g":{"90":{"i":90,"y":4,"s":{)"
         R"("5":{"i":5,"t":20},"6":{"i":6,"t":21}}}}},"so":{)" +
         joined + "}}";
}

// Runs the action and hands back its LogicException by value, so that a test can check both code
// and text. Exceptions of other types pass through to the test. When nothing is thrown, the test
// is marked as failed and an exception with an empty text comes back, so the caller's checks still
// have an object to read.
template <class F>
core::LogicException OwnSceneFailure(F&& action) {
  try {
    action();
  } catch (const core::LogicException& e) {
    return e;
  }
  // ADD_FAILURE records the failure without leaving the function. FAIL() would not compile here,
  // since it returns without a value.
  ADD_FAILURE() << "no LogicException";
  return core::LogicException(std::string());
}

// Serves the static data and an empty settings service for as long as a test runs; Build then
// makes the player from JSON records. The names model, data, user and events come from the base
// class. A test calls Build first, because player is null until then.
class SpSceneWrapperTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  SpSceneWrapperTest() { statics->Set(test::ReadStaticData(kOwnSceneStatics)); }
  // The player goes before the user, and is skipped if Build never ran. This body runs before the
  // members are destroyed, so both service slots are still in place during the Dispose calls.
  ~SpSceneWrapperTest() override {
    if (player) player->Dispose();
    user->Dispose();
  }

  // The player's data with the sector and, when given, the onboarding scene.
  SpSceneWrapper& Build(const std::vector<std::string>& objects, int32_t size = 12,
                        const std::string& wizard = "") {
    // A test may call Build several times. The former player is disposed of here, so a scene
    // reference from an earlier call must not be used afterwards; the tests finish with one scene
    // before they build the next. References from Type stay good, as the static data is not
    // rebuilt.
    if (player) player->Dispose();
    // The sector has id 1 in each build, and the tests give the onboarding scene id 2. The
    // entrance, PvP and corpse checks depend on these two ids being different.
    std::string scenes = R"({"so":)" + OwnScene(1, size, objects);
    if (!wizard.empty()) scenes += R"(,"ws":)" + wizard;
    // The closing brace is added only here, so that "ws" can still join the same object when an
    // onboarding scene is given.
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(scenes + "}");
    // The hero starts with 10 experience, the baseline of the upgrade tests. The time in "lp" lies
    // one second before the fixed clock.
    data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(
        R"({"lv":1,"xp":10,"b":{"hp":10,"lp":)" +
        std::to_string(kOwnSceneNow.ToUnixTimeMilliseconds() - 1000) + "}}");
    data->InventoryData = std::make_shared<UserInventoryData>();
    data->InventoryData->Inventory = std::make_shared<InventoryContainer>();
    data->InventoryData->Inventory->Id = 77;
    data->MapData = std::make_shared<UserMapData>();
    // Upgrades take their start from this field: a test that moves it one minute on sees the next
    // upgrade start one minute later.
    data->NormalizationTime = kOwnSceneNow;
    player = std::make_shared<test::ModulesUser>(model, data);
    // Undo steps receive the model and not the player, so the model has to hold the new player in
    // place of the disposed one.
    model.player = player;
    return *player->Scenes()->Sector();
  }

  // The id must be listed in kOwnSceneStatics, because the result is dereferenced without a check.
  const SceneObjectType& Type(OwnId id) const { return *statics->Data()->UserScene->Object(id); }
  // Matches by prefix, so a recorded entry counts whatever follows the event's name. The count
  // runs from the start of the recording and is not reset: an upgrade and its undo give 1 and then
  // 2.
  size_t Count(const std::string& event) const {
    size_t count = 0;
    for (const auto& name : events->Recorded()) count += name.starts_with(event) ? 1 : 0;
    return count;
  }
  // Turns a check's result into something EXPECT_EQ can compare with a literal or with nullopt,
  // where nullopt means that the check passed. Callers that match only the start of a text add
  // value_or(""), so a pass fails the match instead of reading an empty optional.
  static std::optional<std::string> Text(const std::optional<core::LogicException>& failure) {
    if (!failure) return std::nullopt;
    return std::string(failure->what());
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  // Members are built in the order they are declared, so each service has to stand above the slot
  // that takes it.
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  std::shared_ptr<test::ModulesUser> player;
};

TEST_F(SpSceneWrapperTest, TheLocationsStateComesFromTheRecordAndThePlayersScenes) {
  SpSceneWrapper& sector = Build({OwnObject(2, OwnId::PineTreeBig, 3, 3)}, 12, OwnScene(2, 8, {}));
  SpSceneWrapper& wizard = *player->Scenes()->Wizard();
  EXPECT_TRUE(sector.IsSector());
  EXPECT_FALSE(wizard.IsSector());
  EXPECT_FALSE(sector.IsPvp()) << "no PvP scene";
  EXPECT_FALSE(sector.IsEvent());
  EXPECT_FALSE(sector.IsCleared());
  EXPECT_TRUE(wizard.IsCleared());

  // This record is parsed separately and only repeats id 2, so the onboarding scene is matched by
  // id and not by being the same object. It is set after Build, which shows that IsPvp reads the
  // data when it is called.
  data->SceneData->PvpScene = json::FromJsonStr<std::shared_ptr<Scene>>(OwnScene(2, 8, {}));
  EXPECT_TRUE(wizard.IsPvp());
  EXPECT_FALSE(sector.IsPvp());

  sector.SetActiveUntil(kOwnSceneNow);
  sector.SetGroupId(4);
  EXPECT_EQ(sector.Data()->ActiveUntil, kOwnSceneNow);
  EXPECT_EQ(sector.GroupId(), 4);

  // Both scenes are built with type 700, yet only this one fails, so the answer does not come from
  // the scene's type.
  EXPECT_EQ(OwnSceneFailure([&] { wizard.EnsureIsSector(); }).Code(), 3);
  EXPECT_STREQ(OwnSceneFailure([&] { wizard.EnsureIsSector(); }).what(),
               "Scene Homebase is not a sector.");
  EXPECT_NO_THROW(sector.EnsureIsSector());

  ScenesGroup group;
  group.TypeId = ScenesGroupTypeId::DungeonD1;
  // The entrance is matched by scene id: the sector has id 1 and passes, the onboarding scene has
  // id 2 and fails. Without a group there is nothing to match, and the sector passes as well.
  group.EntranceId = 1;
  EXPECT_NO_THROW(sector.EnsureIsEntrance(nullptr));
  EXPECT_NO_THROW(sector.EnsureIsEntrance(&group));
  const core::LogicException notEntrance =
      OwnSceneFailure([&] { wizard.EnsureIsEntrance(&group); });
  EXPECT_EQ(notEntrance.Code(), 0);
  EXPECT_STREQ(notEntrance.what(),
               "Scene of type 'Homebase' is not an entrance of group 'DungeonD1'.");
}

TEST_F(SpSceneWrapperTest, TheBuildTargetNamesAnObjectAnItemOrAType) {
  SpSceneWrapper& scene = Build({OwnObject(2, OwnId::SmallChest, 3, 3)});
  EXPECT_FALSE(scene.IsBuildMode());
  EXPECT_EQ(scene.GetBuildTarget(), nullptr);
  EXPECT_EQ(scene.GetBuildTargetType(), nullptr);

  // Mode 0 still counts as build mode, so what matters is whether a mode was set and not its
  // value.
  scene.SetBuildMode(0);
  scene.SetBuildTargetId(0);
  EXPECT_TRUE(scene.IsBuildMode());
  EXPECT_EQ(scene.GetBuildTargetType(), nullptr) << "type 0 is no type";
  scene.SetBuildTargetId(static_cast<int32_t>(OwnId::WoodenWalls));
  ASSERT_NE(scene.GetBuildTargetType(), nullptr);
  EXPECT_EQ(scene.GetBuildTargetType()->Id, OwnId::WoodenWalls);
  EXPECT_EQ(scene.GetBuildTarget(), nullptr) << "a type target is no object";

  // From here the target id means a placed object and no longer a type: 2 is the chest at (3, 3),
  // and its type is read from that object.
  scene.SetIsExistingBuildingTarget(true);
  scene.SetBuildTargetId(2);
  EXPECT_EQ(scene.GetBuildTarget()->Id, 2);
  EXPECT_EQ(scene.GetBuildTargetType()->Id, OwnId::SmallChest);
  // A missing object throws, while a missing item further down only gives null, so callers have to
  // treat the two kinds of target differently.
  scene.SetBuildTargetId(9);
  const core::LogicException gone = OwnSceneFailure([&] { (void)scene.GetBuildTargetType(); });
  EXPECT_EQ(gone.Code(), 0);
  EXPECT_STREQ(gone.what(), "Building target not found");

  scene.SetIsExistingBuildingTarget(false);
  // Now the id names a stored item, and its type leads to the scene object: item 5 has type 20,
  // whose static record points to 150004. Item 6 has type 21, which points to nothing.
  scene.SetIsItemBuildTarget(true);
  scene.SetBuildTargetId(5);  // a furniture item of the scene's furniture storage
  ASSERT_NE(scene.GetBuildTargetType(), nullptr);
  EXPECT_EQ(scene.GetBuildTargetType()->Id, static_cast<OwnId>(150004));
  scene.SetBuildTargetId(6);  // an item without a scene form
  EXPECT_EQ(scene.GetBuildTargetType(), nullptr);
  scene.SetBuildTargetId(7);  // no such item
  EXPECT_EQ(scene.GetBuildTargetType(), nullptr);
}

// The levels are linked by "nl" and "pl" in the static data, and the count follows both
// directions. Two wooden floors and one stone floor give 3 whichever of the two is asked for, and
// the upgraded bench counts for the basic one.
TEST_F(SpSceneWrapperTest, ThePlacedCountTakesEveryLevelOfTheChain) {
  SpSceneWrapper& scene =
      Build({OwnObject(2, OwnId::WoodenFloor, 3, 3), OwnObject(3, OwnId::StoneFloor, 4, 3),
             OwnObject(4, OwnId::WoodenFloor, 5, 3), OwnObject(5, OwnId::WoodenWalls, 3, 3),
             OwnObject(6, OwnId::CarpentersBench2, 8, 8)});
  EXPECT_EQ(scene.GetPlacedObjectsCount(OwnId::WoodenFloor), 3) << "with the higher level";
  EXPECT_EQ(scene.GetPlacedObjectsCount(OwnId::StoneFloor), 3) << "with the lower level";
  EXPECT_EQ(scene.GetPlacedObjectsCount(OwnId::WoodenWalls), 1);
  EXPECT_EQ(scene.GetPlacedObjectsCount(OwnId::CarpentersBench), 1);
  EXPECT_EQ(scene.GetPlacedObjectsCount(OwnId::Bed), 0);
}

TEST_F(SpSceneWrapperTest, ThePlacementChecksAnswerAsTheGridDoes) {
  SpSceneWrapper& scene =
      Build({OwnObject(2, OwnId::PineTreeBig, 3, 3), OwnObject(3, OwnId::WoodenFloor, 6, 6),
             OwnObject(4, OwnId::Campfire, 8, 8), OwnObject(5, OwnId::PineTreeBig, 9, 3)});
  // One rule is asked in three forms: ValidatePlacement returns the failure, CanPlace a bool, and
  // EnsureCanPlace throws. Tree 2 holds (3, 3), while (4, 3) and (4, 4) are free.
  const SceneObjectType& tree = Type(OwnId::PineTreeBig);
  EXPECT_EQ(Text(scene.ValidatePlacement(tree, 3, 3, 0)), "Specified place is already taken.");
  EXPECT_FALSE(scene.CanPlace(tree, 3, 3, 0));
  EXPECT_TRUE(scene.CanPlace(tree, 4, 3, 0));
  EXPECT_THROW(scene.EnsureCanPlace(tree, *SceneObjectPlace::Create(3, 3)), core::LogicException);
  EXPECT_NO_THROW(scene.EnsureCanPlace(tree, *SceneObjectPlace::Create(4, 4)));

  const SceneObjectType& wall = Type(OwnId::WoodenWalls);
  EXPECT_EQ(scene.ValidateFloor(wall, 6, 6, 0), std::nullopt);
  EXPECT_THAT(Text(scene.ValidateFloor(wall, 2, 6, 0)).value_or(""),
              StartsWith("Did not found floor to place "));
  // The scene already has its one campfire and the static limit is 1, so one more is refused. The
  // tree's record has no such limit.
  EXPECT_NE(scene.ValidatePlacedCount(Type(OwnId::Campfire), 1), std::nullopt) << "one per scene";
  EXPECT_EQ(scene.ValidatePlacedCount(tree, 1), std::nullopt);
  const auto& treePlace = *scene.Object(2)->Place;
  // A move gets the object's present place as well as the target. (4, 4) is free, but (9, 3)
  // belongs to tree 5, and the refusal is worded differently from the one for a new placement.
  EXPECT_EQ(scene.ValidateMovement(tree, treePlace, 4, 4, 0), std::nullopt);
  EXPECT_EQ(Text(scene.ValidateMovement(tree, treePlace, 9, 3, 0)),
            "Specified SceneObjectPlace is already taken.");
}

// Objects of one type differ here in a single part, which shows what blocks a removal. Benches 5
// and 6 both have "r":1, but only 5 also has "o":12, and only 5 is working. Of the kilns, 8 has a
// recycling in progress, 9 has 1 to collect, and 10 has 0 and may go.
TEST_F(SpSceneWrapperTest, RemovalIsCheckedInOrderThenByKindOfBuilding) {
  SpSceneWrapper& scene = Build({
      OwnObject(2, OwnId::WoodenFloor, 3, 3),
      OwnObject(3, OwnId::StoneTable, 3, 3),
      OwnObject(4, OwnId::Campfire, 8, 8),
      OwnObject(5, OwnId::CarpentersBench, 5, 5, 0, R"(,"b":{"b":{"o":12,"r":1}})"),
      OwnObject(6, OwnId::CarpentersBench, 6, 5, 0, R"(,"b":{"b":{"r":1}})"),
      OwnObject(7, OwnId::Stable, 7, 5, 0, R"(,"b":{"s":{"i":1}})"),
      OwnObject(8, OwnId::SmeltingKiln, 5, 7, 0, R"(,"b":{"n":{"p":{"i":5,"t":2}}})"),
      OwnObject(9, OwnId::SmeltingKiln, 6, 7, 0, R"(,"b":{"n":{"r":1}})"),
      OwnObject(10, OwnId::SmeltingKiln, 7, 7, 0, R"(,"b":{"n":{"r":0}})"),
      OwnObject(11, OwnId::SmallChest, 9, 5, 0, R"(,"b":{"c":{"n":"camp"}})"),
      OwnObject(12, OwnId::WoodenFloor, 9, 9),
  });
  // For a refused removal, text is the exact message expected; for one that passes, it is only a
  // label shown when the check fails.
  struct Case {
    int32_t id;
    std::optional<int32_t> code;  // none: the removal passes
    std::string text;
  };
  const Case cases[] = {
      {99, 1, "Building with 99 was not found."},
      {2, 4, "Floor cannot be removed if anything stands on it."},
      {4, 0, "Object 'Campfire' cannot be removed."},
      {5, 3, "Cannot remove CarpentersBench, because it's working right now."},
      {6, std::nullopt, ""},
      {7, 3, "Stable 'Stable' cannot be removed."},
      {8, 0, "Object 'SmeltingKiln' cannot be removed: recycling in progress."},
      {9, 0, "Object 'SmeltingKiln' cannot be removed: soft currency must be taken first."},
      {10, std::nullopt, ""},
      {11, std::nullopt, "a chest without a storage"},
      {12, std::nullopt, "an empty floor"},
  };
  for (const Case& c : cases) {
    // The cases share the same check lines, so the id is added to the failure output to tell them
    // apart.
    SCOPED_TRACE(c.id);
    const auto failure = scene.ValidateRemove(c.id);
    if (!c.code) {
      EXPECT_EQ(Text(failure), std::nullopt) << c.text;
      continue;
    }
    // A fatal check, because the lines below dereference the optional. It ends the whole test,
    // including the cases still to come.
    ASSERT_TRUE(failure.has_value());
    EXPECT_STREQ(failure->what(), c.text.c_str());
    if (c.id != 2) {
      EXPECT_EQ(failure->Code(), *c.code);
    }
  }
}

TEST_F(SpSceneWrapperTest, TheDevelopmentLevelIsTheLastEntryWhoseRequirementsHold) {
  // Technology level 1 asks for one 50001 bench. Only its upgrade 50040 stands here, and it counts
  // through the chain.
  SpSceneWrapper& scene = Build({OwnObject(2, OwnId::CarpentersBench2, 3, 3)});
  EXPECT_EQ(scene.DevelopmentLevel(SceneDevelopmentTypeId::Technology), 1)
      << "a higher level counts for the listed lower one";
  EXPECT_EQ(scene.DevelopmentLevel(SceneDevelopmentTypeId::Protection), 0) << "no entries";

  // One bench meets level 1 but not level 2, which asks for two; the wall meets level 3. The
  // result is 3, so the search must not stop at the first entry that fails.
  SpSceneWrapper& walled =
      Build({OwnObject(2, OwnId::CarpentersBench, 3, 3), OwnObject(3, OwnId::WoodenFloor, 6, 6),
             OwnObject(4, OwnId::WoodenWalls, 6, 6)});
  EXPECT_EQ(walled.DevelopmentLevel(SceneDevelopmentTypeId::Technology), 3)
      << "level 3 holds though level 2 does not";

  SpSceneWrapper& empty = Build({});
  EXPECT_EQ(empty.DevelopmentLevel(SceneDevelopmentTypeId::Technology), 0);
}

TEST_F(SpSceneWrapperTest, APlayersDeathRecordsItsCorpseAndRemovesTheFormerOne) {
  SpSceneWrapper& sector =
      Build({OwnPlayer(2, 5, 5)}, 12, OwnScene(2, 8, {OwnObject(9, OwnId::PlayerCorpse, 3, 3)}));
  // The location names the former corpse by owner, scene and object id. It points at object 9 in
  // the onboarding scene, so the death in the sector has to reach into another scene to remove it.
  data->SceneData->CorpseLocation = std::make_shared<UserCorpseLocation>();
  data->SceneData->CorpseLocation->SceneOwner = EntityId::User(7);
  data->SceneData->CorpseLocation->SceneId = 2;
  data->SceneData->CorpseLocation->SceneObjectId = 9;

  // The player's object is replaced by a corpse, the corpse at the stored location is removed, and
  // the location is then rewritten to the new one. In the other order the new corpse would be the
  // one removed.
  const auto corpse = sector.ProcessDied(sector.Object(2));
  ASSERT_NE(corpse, nullptr);
  EXPECT_EQ(corpse->TypeId, OwnId::PlayerCorpse);
  EXPECT_EQ(sector.Object(2), nullptr);
  EXPECT_EQ(player->Scenes()->Wizard()->Object(9), nullptr) << "the former corpse in another scene";
  ASSERT_NE(data->SceneData->CorpseLocation, nullptr);
  EXPECT_EQ(data->SceneData->CorpseLocation->SceneOwner, EntityId::User(7));
  EXPECT_EQ(data->SceneData->CorpseLocation->SceneId, 1);
  EXPECT_EQ(data->SceneData->CorpseLocation->SceneObjectId, corpse->Id);

  // A last corpse whose scene is gone is forgotten.
  data->SceneData->CorpseLocation->SceneId = 42;
  player->Scenes()->TryRemoveLastCorpse();
  EXPECT_EQ(data->SceneData->CorpseLocation, nullptr);
  // Only the stored location is followed. With scene 42 unknown, the record is cleared and the
  // corpse in the sector stays, since no search by type takes place.
  EXPECT_NE(sector.Object(corpse->Id), nullptr);
}

// The callback refuses each cell, so the search runs to its end and tried shows the full order.
// Around (2, 2) the first ring takes the row y = 1, then the rest of the column x = 1, then x = 3,
// and last what remains of y = 3. Rings of 8 and 16 cells make the 24.
TEST_F(SpSceneWrapperTest, TheRingSearchTriesTheRowBelowFirstAndNeverTheCentre) {
  std::vector<Vec2Int> tried;
  auto record = [&](int32_t x, int32_t y) {
    tried.emplace_back(x, y);
    return false;
  };
  EXPECT_EQ(SpSceneWrapper::GetNearPos(2, 2, 5, 5, record), std::nullopt);
  ASSERT_EQ(tried.size(), 24u) << "every cell of the 5 x 5 grid but the centre";
  EXPECT_THAT(std::vector<Vec2Int>(tried.begin(), tried.begin() + 8),
              ElementsAre(Vec2Int(1, 1), Vec2Int(2, 1), Vec2Int(3, 1), Vec2Int(1, 2), Vec2Int(1, 3),
                          Vec2Int(3, 2), Vec2Int(3, 3), Vec2Int(2, 3)));

  tried.clear();
  // With the centre in the corner, the row below and the column to the left fall outside. Ring one
  // keeps 3 cells and ring two keeps 5, which is all 9 cells of the grid without the centre.
  EXPECT_EQ(SpSceneWrapper::GetNearPos(0, 0, 3, 3, record), std::nullopt);
  EXPECT_THAT(tried, ElementsAre(Vec2Int(1, 0), Vec2Int(1, 1), Vec2Int(0, 1), Vec2Int(2, 0),
                                 Vec2Int(2, 1), Vec2Int(2, 2), Vec2Int(0, 2), Vec2Int(1, 2)))
      << "lines outside the grid are skipped, and so are cells outside it";

  // The search ends at the first accepted cell. (4, 0) is a corner of the second ring, so the
  // whole first ring is refused before it.
  EXPECT_EQ(
      SpSceneWrapper::GetNearPos(2, 2, 5, 5, [](int32_t x, int32_t y) { return x == 4 && y == 0; }),
      Vec2Int(4, 0));
  EXPECT_EQ(
      SpSceneWrapper::GetPosFromLine(-3, 1, 2, 1, 2, 2, [](int32_t x, int32_t) { return x >= 0; }),
      Vec2Int(0, 1));
}

TEST_F(SpSceneWrapperTest, AnglesPreferTheWallsFreeSideAndLargeFurnitureTurns) {
  SpSceneWrapper& scene =
      Build({OwnObject(2, OwnId::WoodenFloor, 5, 5), OwnObject(3, OwnId::WoodenWalls, 5, 5, 0),
             OwnObject(4, OwnId::WoodenWalls, 5, 5, 90)});
  const SceneObjectType& wall = Type(OwnId::WoodenWalls);
  // The walls at 0 and 90 use up two sides of the single floor cell, so 180 is the next free one.
  // The same answer comes back as a grid tile, as an angle, and from the search over all angles.
  EXPECT_EQ(scene.GetWallTileAngle(wall, 5, 5), SceneGridTile::Wall180);
  EXPECT_EQ(scene.GetPlaceAngle(wall, 5, 5), 180);
  EXPECT_EQ(scene.CanPlaceWithAllAngles(wall, 5, 5, 0), 180);
  EXPECT_EQ(scene.GetWallTileAngle(wall, 6, 6), std::nullopt) << "no floor";

  EXPECT_EQ(scene.CanPlaceWithAllAngles(Type(OwnId::Bed), 8, 8, 0), 180) << "180 first";
  EXPECT_EQ(scene.CanPlaceWithAllAngles(Type(OwnId::PineTreeBig), 8, 8, 90.7), 90)
      << "a one-cell piece keeps its default angle, truncated";
  EXPECT_EQ(scene.CanPlaceWithAllAngles(Type(OwnId::PineTreeBig), 0, 0, 0), std::nullopt)
      << "the closed border";
  const SceneObjectPlace& wallPlace = *scene.Object(3)->Place;
  // The target is the wall's own cell. It already stands at 0 and the other wall holds 90, so 180
  // is the turn left to it at this point of the order.
  EXPECT_EQ(scene.GetMoveAngle(wall, wallPlace, 5, 5), 180) << "turning in place, 180 first";
  EXPECT_EQ(scene.GetMoveAngle(Type(OwnId::PineTreeBig), wallPlace, 0, 0), std::nullopt);
}

TEST_F(SpSceneWrapperTest, CanPlaceAnywhereLooksAtFloorsForWallsAndFloorBoundFurniture) {
  // The one floor is of stone. Wooden walls accept either floor, but the table lists only 200002,
  // the wooden one, so the same scene answers differently for the two.
  SpSceneWrapper& bare = Build({OwnObject(2, OwnId::StoneFloor, 3, 3)});
  EXPECT_TRUE(bare.CanPlace(Type(OwnId::WoodenWalls)));
  EXPECT_FALSE(bare.CanPlace(Type(OwnId::StoneTable))) << "its floor is not there";
  EXPECT_TRUE(bare.CanPlace(Type(OwnId::PineTreeBig)));

  SpSceneWrapper& none = Build({OwnObject(2, OwnId::Campfire, 3, 3)});
  EXPECT_FALSE(none.CanPlace(Type(OwnId::WoodenWalls))) << "no floor at all";
  EXPECT_FALSE(none.CanPlace(Type(OwnId::Campfire))) << "the limit is reached";
}

TEST_F(SpSceneWrapperTest, TheNearestPlaceScansWithoutAPlaceAndSearchesRingsAroundOne) {
  SpSceneWrapper& scene = Build({OwnObject(2, OwnId::PineTreeBig, 5, 5)});
  const SceneObjectType& tree = Type(OwnId::PineTreeBig);
  const auto first = scene.GetNearestPlaceForBuild(tree, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->X(), 1) << "the first cell inside the border";
  EXPECT_EQ(first->Y(), 1);

  // The search starts with the row below, so (4, 4) comes first, and the given angle of 90 is
  // kept. The raw pointer belongs to a temporary that lives only until the end of this statement.
  const auto near = scene.GetNearestPlaceForBuild(tree, SceneObjectPlace::Create(5, 5, 90).get());
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->X(), 4);
  EXPECT_EQ(near->Y(), 4);
  EXPECT_EQ(near->Angle, 90);
}

TEST_F(SpSceneWrapperTest, TheWallSearchWalksTheFloorToAFreeEdge) {
  // A 3 x 1 floor from (3, 5) to (5, 5).
  SpSceneWrapper& scene =
      Build({OwnObject(2, OwnId::WoodenFloor, 3, 5), OwnObject(3, OwnId::WoodenFloor, 4, 5),
             OwnObject(4, OwnId::WoodenFloor, 5, 5)});
  const SceneObjectType& wall = Type(OwnId::WoodenWalls);
  // At angle 90 the wall would stand between two floor cells, which is refused. At angle 0 it is
  // on the outer long side, which is free, so the starting cell itself is returned. A null place
  // gives null here, while GetNearestPlaceForBuild scans the scene.
  EXPECT_EQ(scene.GetNextPlaceForWall(wall, SceneObjectPlace::Create(4, 5, 90).get(), 5), nullptr)
      << "its side faces floor";
  const auto found = scene.GetNextPlaceForWall(wall, SceneObjectPlace::Create(4, 5, 0).get(), 5);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->X(), 4);
  EXPECT_EQ(found->Y(), 5);
  EXPECT_EQ(found->Angle, 0);
  EXPECT_EQ(scene.GetNextPlaceForWall(wall, nullptr, 5), nullptr);

  // With both long sides of (4, 5) walled, the search goes on to the right neighbour first.
  SpSceneWrapper& walled =
      Build({OwnObject(2, OwnId::WoodenFloor, 3, 5), OwnObject(3, OwnId::WoodenFloor, 4, 5),
             OwnObject(4, OwnId::WoodenFloor, 5, 5), OwnObject(5, OwnId::WoodenWalls, 4, 5, 0),
             OwnObject(6, OwnId::WoodenWalls, 4, 5, 180)});
  const auto next = walled.GetNextPlaceForWall(wall, SceneObjectPlace::Create(4, 5, 0).get(), 5);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->X(), 5);
  EXPECT_EQ(next->Y(), 5);
  EXPECT_EQ(next->Angle, 0);
}

TEST_F(SpSceneWrapperTest, TheFloorSearchPrefersTheCellThatSharesASide) {
  // Floor at (5, 5) and (6, 6): (5, 6) and (6, 5) share a side with each (score 4), (4, 4) only a
  // corner (1).
  SpSceneWrapper& scene =
      Build({OwnObject(2, OwnId::WoodenFloor, 5, 5), OwnObject(3, OwnId::WoodenFloor, 6, 6)});
  const SceneObjectType& floor = Type(OwnId::WoodenFloor);
  // The row below is tried first, so (4, 4) comes early, but its score of 1 does not end the
  // search. (6, 5) then reaches 4, and (5, 6) only equals it later, so on a tie the earlier cell
  // stays.
  const auto found = scene.GetNextPlaceForFloor(floor, SceneObjectPlace::Create(5, 5, 0).get(), 5);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->X(), 6) << "(6, 5) is found before (5, 6)";
  EXPECT_EQ(found->Y(), 5);
  EXPECT_EQ(scene.GetNextPlaceForFloor(floor, SceneObjectPlace::Create(1, 10, 0).get(), 2), nullptr)
      << "no floor within reach";
}

TEST_F(SpSceneWrapperTest, AnUpgradeNeedsANextTypeItsFloorAndTheStablesHorse) {
  SpSceneWrapper& scene =
      Build({OwnObject(2, OwnId::WoodenFloor, 5, 5), OwnObject(3, OwnId::WoodenWalls, 5, 5),
             OwnObject(4, OwnId::Campfire, 8, 8),
             OwnObject(5, OwnId::Stable, 3, 8, 0, R"(,"b":{"s":{"i":1}})"),
             OwnObject(6, OwnId::StoneFloor, 3, 3)});
  EXPECT_EQ(scene.ValidateUpgrade(*scene.Object(2)), std::nullopt) << "a floor needs no floor";
  // The floor is checked against the next type and not the present one: the walls stand properly
  // on wood, but 200007 accepts only 200003.
  EXPECT_THAT(Text(scene.ValidateUpgrade(*scene.Object(3))).value_or(""),
              StartsWith("Did not found floor to place "))
      << "stone walls need stone floor";
  EXPECT_EQ(Text(scene.ValidateUpgrade(*scene.Object(4))),
            "Object Campfire (id: 4) cannot be upgraded.")
      << "no next type";
  EXPECT_EQ(Text(scene.ValidateUpgrade(*scene.Object(6))),
            "Object StoneFloor (id: 6) cannot be upgraded.")
      << "no upgrade";
  EXPECT_EQ(Text(scene.ValidateUpgrade(*scene.Object(5))),
            "Object Stable (id: 5) cannot be upgraded: transport is not present.");

  EXPECT_EQ(scene.ValidateUpgradeWithResources(*scene.Object(2)), std::nullopt);
  // These walls also lack the stone floor, yet the answer is about the price, so the resource
  // check comes before the general one. Their price is 0.0005, below the 0.001 limit, while the
  // floor's price of 5 passes.
  EXPECT_EQ(Text(scene.ValidateUpgradeWithResources(*scene.Object(3))),
            "Cannot upgrade 'WoodenWalls': resource upgrade is not available.")
      << "a price within 0.001 of 0";
  EXPECT_EQ(Text(scene.ValidateUpgradeWithResources(*scene.Object(6))),
            "Cannot upgrade 'StoneFloor': resource upgrade is not available.");
}

TEST_F(SpSceneWrapperTest, AnUpgradeStartsAtTheClockAndItsUndoGivesBackTheOneItReplaced) {
  SpSceneWrapper& scene =
      Build({OwnObject(2, OwnId::WoodenFloor, 5, 5), OwnObject(3, OwnId::StoneFloor, 3, 8)});
  const auto floor = scene.Object(2);
  auto undo = scene.Upgrade(floor);
  ASSERT_NE(floor->SaleableInfo, nullptr);
  ASSERT_NE(floor->SaleableInfo->UpgradeInfo, nullptr);
  EXPECT_EQ(floor->SaleableInfo->UpgradeInfo->Start, kOwnSceneNow);
  // The static duration of 3000000000 is in ticks of 100 nanoseconds, which makes 300 seconds, or
  // 5 minutes.
  EXPECT_EQ(floor->SaleableInfo->UpgradeInfo->Finish,
            kOwnSceneNow + base::TimeSpan::FromMinutes(5));
  EXPECT_EQ(player->Hero()->Experience(), 10) << "no scene settings: no experience";
  EXPECT_EQ(Count("ScenesWrapper.OnObjectChanged"), 1u);
  undo->Undo(model);
  EXPECT_EQ(floor->SaleableInfo, nullptr) << "the part it made goes";
  EXPECT_EQ(Count("ScenesWrapper.OnObjectChanged"), 2u);

  // A second request over a running upgrade; its undo puts the running one back.
  (void)scene.Upgrade(floor);
  // Keeps the pointer to the running upgrade, so the check after the undo proves that the very
  // same object is put back and not a new one with equal times.
  const auto running = floor->SaleableInfo->UpgradeInfo;
  data->NormalizationTime = kOwnSceneNow + base::TimeSpan::FromMinutes(1);
  auto again = scene.Upgrade(floor);
  EXPECT_EQ(floor->SaleableInfo->UpgradeInfo->Start, data->NormalizationTime);
  again->Undo(model);
  EXPECT_EQ(floor->SaleableInfo->UpgradeInfo, running);

  const core::LogicException none = OwnSceneFailure([&] { (void)scene.Upgrade(scene.Object(3)); });
  EXPECT_STREQ(none.what(), "Object StoneFloor (id: 3) cannot be upgraded.");
  // The refusal comes before anything is written, so the object is left without a sale part.
  EXPECT_EQ(scene.Object(3)->SaleableInfo, nullptr);
}

TEST_F(SpSceneWrapperTest, AFacadePartsUpgradeGivesExperienceUnlessTheSettingsSayFixed) {
  SpSceneWrapper& scene = Build({OwnObject(2, OwnId::WoodenFloor, 5, 5)});
  const auto floor = scene.Object(2);
  auto fixed = std::make_shared<SceneSettings>();
  fixed->FacadePartsExperienceGainFixed = true;
  settings->Put(fixed);
  auto none = scene.Upgrade(floor);
  EXPECT_EQ(player->Hero()->Experience(), 10);
  // The undo clears the first upgrade before the second starts. Otherwise the second undo would
  // restore it, and the last check for a missing sale part would fail.
  none->Undo(model);

  // These settings replace the fixed ones and leave the flag at its default. The floor's static
  // record gives "e":4, so 10 becomes 14, and the undo takes the same 4 away again.
  settings->Put(std::make_shared<SceneSettings>());
  auto gained = scene.Upgrade(floor);
  EXPECT_EQ(player->Hero()->Experience(), 14);
  gained->Undo(model);
  EXPECT_EQ(player->Hero()->Experience(), 10);
  EXPECT_EQ(floor->SaleableInfo, nullptr);
}

}  // namespace
}  // namespace game
