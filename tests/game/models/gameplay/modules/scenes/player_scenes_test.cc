// The player's scenes across scenes (groups, PvE scenes, the PvP scene, the current scene's
// relatives, targets) and the own scene's crystal price, upgrade ingredients and treasure opening.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_scene_position.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scenes_group.h"
#include "game/models/gameplay/modules/scenes/scenes_group_type.h"
#include "game/models/gameplay/modules/scenes/scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// Bank goods: item 20 worth 10 dollars, item 21 worth 5; item 22 has none. Storage type 4:
// Regular 0-4, Upgrade 5-7, Keyhole 8-9. 400003 a chest whose upgrade takes 2 of item 20 and 4
// of item 21 (40 dollars) for `crystals`; 400005 a chest whose upgrade takes item 22 only;
// 250002 a tree with an upgrade; 52 a treasure opened with one item 22. The group type 500 has
// the entrance I of scene type 700 and the node II.
std::string PlayerScenesStatics(double minCrystals, double crystals) {
  // The two prices are written by std::to_string, which keeps six decimals. That is enough for the
  // 24.00006 of the price test, but a finer value would be lost before it is parsed. The dollar
  // total of 40 is 2 x 10 for item 20 plus 4 x 5 for item 21.
  return R"({"client_localization":{},"h":{"li":[{"e":1000}]},)"
         R"("d":{"i":[{"i":1,"c":10,"v":{"i":20}},{"i":2,"c":5,"v":{"i":21}}]},)"
         R"("i":{"i":[{"i":20},{"i":21},{"i":22}],"s":[{"i":4,"r":[{"i":0,"s":0,"e":5},)"
         R"({"i":5,"s":5,"e":8},{"i":4,"s":8,"e":10}]}]},)"
         R"("s":{"d":1,"u":)" +
         std::to_string(minCrystals) +
         R"(,"s":[{"i":1,"x":{}},)"
         R"({"i":400003,"nl":400004,"a":1,"b":{"c":{}},"st":{"t":4},)"
         R"("sa":{"u":{"t":1000,"r":)" +
         std::to_string(crystals) +
         R"(,"u":{"x":[{"i":20,"c":2},{"i":21,"c":4}]}}}},)"
         R"({"i":400004,"pl":400003,"a":1,"b":{"c":{}},"st":{"t":4}},)"
         R"({"i":400005,"nl":400004,"a":1,"b":{"c":{}},"st":{"t":4},)"
         R"("sa":{"u":{"t":1000,"r":9,"u":{"x":[{"i":22,"c":1}]}}}},)"
         R"({"i":250002,"nl":400004,"py":{"w":1,"h":1},"sa":{"u":{"t":1000,"r":3}}},)"
         R"({"i":52,"t":{"k":[{"i":22,"c":1}]},"st":{"t":4}}],)"
         R"("t":[{"i":700},{"i":1}],"b":[],"v":[],)"
         R"("r":[{"i":500,"n":{"0":{"i":0,"s":700,"e":1,"d":{"150007":{"n":1,"o":150007}}},)"
         R"("1":{"i":1,"s":1}}}]}})";
}

const base::DateTime kPlayerScenesNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

// Object 2 a chest (type 400003 unless given) over storage 90, whose slots hold item 20 x 2 in
// Upgrade slot 5, and item 22 x 1 in Keyhole slot 8 when `withKey`.
std::string PlayerScenesSector(int32_t chestType = 400003, bool withKey = false) {
  // Both texts are left open here and closed where the sector is put together, so the key can be
  // appended to each. A slot's "m" is the id of the item it holds, so slot and item have to be
  // added as a pair.
  std::string slots = R"([{"i":5,"m":1})";
  std::string items = R"({"1":{"i":1,"t":20,"s":{"c":2}})";
  if (withKey) {
    slots += R"(,{"i":8,"m":2})";
    items += R"(,"2":{"i":2,"t":22,"s":{"c":1}})";
  }
  // Object 2 refers to storage 90 by its id. Object 3, the tree, has no storage, and the failure
  // tests rely on that.
  return R"({"i":1,"t":700,"sx":12,"sy":12,"sc":1,"n":50,)"
         R"("ic":{"i":3,"n":91,"g":{"90":{"i":90,"y":4,"x":3,"t":)" +
         slots + "]," + R"("s":)" + items + R"(}}}},"so":{"2":{"i":2,"t":)" +
         std::to_string(chestType) +
         R"(,"p":{"p":{"x":4,"y":4}},"st":{"i":90},"tr":{},"b":{"c":{}}},)"
         R"("3":{"i":3,"t":250002,"p":{"p":{"x":7,"y":7}}}}})";
}

std::string PlayerScenesPve(int32_t id, std::optional<int32_t> group = std::nullopt) {
  // The key "h" ties the scene to a group and is left out without one, so the scene then belongs
  // to no group.
  return R"({"i":)" + std::to_string(id) + R"(,"t":700,"sx":8,"sy":8,"n":1,"so":{})" +
         (group ? R"(,"h":)" + std::to_string(*group) : std::string()) + "}";
}

// Hands the caught exception back, so that a test can check both its code and its text. Only a
// LogicException is caught; another type leaves the helper and fails the test.
template <class F>
core::LogicException PlayerScenesFailure(F&& action) {
  try {
    action();
  } catch (const core::LogicException& e) {
    return e;
  }
  // Without an exception the test is marked as failed but goes on, so an empty exception is
  // returned for the checks that follow.
  ADD_FAILURE() << "no LogicException";
  return core::LogicException(std::string());
}

// The constructor only loads the statics; a test that needs a player calls Build, which fills the
// user's records from JSON and then makes the wrappers over them. Tests read through the wrappers
// or change the records in data directly, and after a direct change to the PvP scene they have to
// refresh its wrapper.
class PlayerScenesTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  // The default prices: at least 2 crystals, and 30 for the full upgrade of the chest.
  PlayerScenesTest() { SetStatics(2, 30); }
  ~PlayerScenesTest() override {
    // A test may run without Build, and then there is no player to dispose of. The members go only
    // after this body, so the services are still in place while the player and the user are
    // disposed of.
    if (player) player->Dispose();
    user->Dispose();
  }

  // Tests that change the prices call Build afterwards, so that the scene is made with the new
  // statics.
  void SetStatics(double minCrystals, double crystals) {
    statics->Set(test::ReadStaticData(PlayerScenesStatics(minCrystals, crystals)));
  }

  // The sector (and the PvE scenes and groups given); the player stands in scene `inScene`.
  SpScenesWrapper& Build(const std::string& sector = PlayerScenesSector(),
                         const std::string& pve = "", const std::string& groups = "",
                         int32_t inScene = 1) {
    // A second Build replaces the player, so wrappers obtained before it belong to the old one and
    // must not be used again.
    if (player) player->Dispose();
    // The outer object stays open until the optional lists are appended; empty arguments leave
    // their keys out altogether.
    std::string scenes = R"({"so":)" + sector;
    if (!pve.empty()) scenes += R"(,"sp":[)" + pve + "]";
    if (!groups.empty()) scenes += R"(,"sc":[)" + groups + "]";
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(scenes + "}");
    // The owner in the in-scene state is user 7, the same as `self`, so scene ids are looked up
    // among the player's own scenes.
    data->MapData = json::FromJsonStr<std::shared_ptr<UserMapData>>(
        R"({"ss":{"o":{"i":7,"t":0},"s":)" + std::to_string(inScene) + R"(,"i":0}})");
    data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(R"({"lv":1,"b":{"hp":10}})");
    data->InventoryData = std::make_shared<UserInventoryData>();
    data->InventoryData->Inventory = std::make_shared<InventoryContainer>();
    data->InventoryData->Inventory->Id = 77;
    // A fixed time in place of the clock keeps the results of the event search the same on every
    // run.
    data->NormalizationTime = kPlayerScenesNow;
    // Made after the records are filled, as the wrappers are built over what is in data at this
    // point.
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
    return *player->Scenes();
  }

  SpSceneWrapper& Sector() { return *player->Scenes()->Sector(); }
  std::shared_ptr<InventoryStorage> Storage90() { return Sector().Data()->Inventory->Storages[90]; }
  // Goes from the slot's index to the item id it holds and on to the item's count. A slot that is
  // not in the list counts as 0, so a withdrawn item reads as 0 whether or not a test expected its
  // slot to stay.
  int32_t CountAt(int32_t index) {
    const auto storage = Storage90();
    for (const auto& slot : storage->Slots) {
      if (slot->Index == index) return storage->Items[slot->ItemId]->Count();
    }
    return 0;
  }
  // Group type 500 of the statics, under its name in the enumeration.
  const ScenesGroupType& GroupType() {
    return *statics->Data()->UserScene->Group(ScenesGroupTypeId::DungeonD1);
  }

  // Has to stay the owner id that Build writes into the in-scene state.
  const EntityId self = EntityId::User(7);
  const EntityId other = EntityId::User(8);
  // Each service is declared before the slot that takes it: members are made in this order, so the
  // slot receives a ready pointer, and in reverse order the slot goes first.
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  // Null until Build is called.
  std::shared_ptr<test::ModulesUser> player;
};

TEST_F(PlayerScenesTest, GroupTypesFindTheirNodesAndFailNamingThem) {
  // No player is built here, as group types are read from the statics alone.
  const ScenesGroupType& type = GroupType();
  EXPECT_EQ(type.Node(ScenesGroupNodeId::II).SceneId, SceneTypeId{1});
  // The two lookups differ: by node id a missing node throws, while by scene type, further down,
  // it gives null.
  const core::LogicException missing =
      PlayerScenesFailure([&] { (void)type.Node(ScenesGroupNodeId::IV); });
  EXPECT_EQ(missing.Code(), 0);
  EXPECT_STREQ(missing.what(), "Node with id 'IV' was not found in 'DungeonD1'.");
  ASSERT_NE(type.EntranceOf(SceneTypeId{700}), nullptr);
  EXPECT_TRUE(type.HasEntranceOf(SceneTypeId{700}));
  EXPECT_FALSE(type.HasEntranceOf(SceneTypeId{1})) << "node II is no entrance";
  EXPECT_EQ(type.Node(SceneTypeId{1})->Id, ScenesGroupNodeId::II);
  EXPECT_EQ(type.Node(SceneTypeId{5}), nullptr);
  const ScenesGroupNode& entrance = type.Node(ScenesGroupNodeId::I);
  // The entrance's transition is keyed by the bed's object type and leads to node number 1, which
  // is II.
  EXPECT_EQ(entrance.Transition(SceneObjectTypeId::Bed).NodeId, ScenesGroupNodeId::II);
  EXPECT_STREQ(
      PlayerScenesFailure([&] { (void)entrance.Transition(SceneObjectTypeId::Player); }).what(),
      "Transition with id 'Player' was not found in node 'I'.");
}

TEST_F(PlayerScenesTest, NewGroupsAreNumberedAndKeptOnlyForThePlayer) {
  SpScenesWrapper& scenes = Build();
  // Without a model there is no counter to take an id from, so the group keeps id 0 and is stored
  // nowhere.
  const auto bare = GroupType().New();
  EXPECT_EQ(bare->Id, 0);
  EXPECT_EQ(bare->TypeId, ScenesGroupTypeId::DungeonD1);
  ASSERT_TRUE(bare->Scenes.has_value());
  EXPECT_TRUE(bare->Scenes->empty());
  EXPECT_EQ(bare->EntranceId, 0);
  EXPECT_FALSE(bare->ActiveUntil.has_value());

  const auto first = GroupType().New(model, self);
  const auto second = GroupType().New(model, self);
  // The player's groups are numbered from 1 in the order they are made, which leaves the counter
  // at 3.
  EXPECT_EQ(first->Id, 1);
  EXPECT_EQ(second->Id, 2);
  EXPECT_EQ(scenes.Group(self, 2), second);
  EXPECT_EQ(scenes.Group(self, std::optional<int32_t>()), nullptr);
  EXPECT_EQ(scenes.Group(other, 2), nullptr) << "another owner's groups are not the player's";

  // For another owner the group is made but neither numbered nor stored, so the player's count
  // stays at 2.
  const auto foreign = GroupType().New(model, other);
  EXPECT_EQ(foreign->Id, 0);
  EXPECT_EQ(data->SceneData->PveGroups->Count(), 2);

  // The id of a removed group is not given out again, so an old reference to group 1 cannot meet a
  // newer group.
  scenes.Remove(self, *first);
  EXPECT_EQ(scenes.Group(self, 1), nullptr);
  EXPECT_EQ(data->SceneData->NextGroupId, 3) << "removal never lowers the counter";

  // The counter cannot pass its largest value. The call has to throw before it stores the group,
  // which leaves only the second one.
  data->SceneData->NextGroupId = INT32_MAX;
  EXPECT_THROW((void)GroupType().New(model, self), core::LogicException);
  EXPECT_EQ(data->SceneData->PveGroups->Count(), 1) << "nothing kept past the counter's range";
}

TEST_F(PlayerScenesTest, PveScenesAreAddedWrappedOnFirstUseAndPlacedOnTheMap) {
  SpScenesWrapper& scenes = Build();
  // Asking for an unknown scene gives null and does not throw.
  EXPECT_EQ(scenes.TryGetPveScene(5), nullptr);
  scenes.AddPveScene(json::FromJsonStr<std::shared_ptr<Scene>>(PlayerScenesPve(5)),
                     Vec2IntRef(30, 40));
  // Adding the scene also writes its place on the map, under the same scene id.
  const auto& position = data->MapData->ScenePositions[5];
  EXPECT_EQ(position->Kind, UserScenePositionKind::Virtual);
  EXPECT_EQ(position->Position->X, 30);
  EXPECT_EQ(position->Position->Y, 40);
  // The wrapper is made once and then reused: the pointer comparisons below would fail if a lookup
  // made a new one.
  SpSceneWrapper* wrapped = scenes.TryGetPveScene(5);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(scenes.One(5), wrapped);
  EXPECT_EQ(&scenes.Required(5), wrapped);
  EXPECT_EQ(scenes.One(other, 5), nullptr);
}

TEST_F(PlayerScenesTest, TheCurrentEntranceIsTheGroupsEntranceOrTheCurrentScene) {
  const std::string pve = PlayerScenesPve(5, 4) + "," + PlayerScenesPve(6, 4);
  // The player stands in scene 5, but group 4 has scene 6 as its entrance, so the two cannot be
  // confused in the result.
  SpScenesWrapper& scenes = Build(PlayerScenesSector(), pve, R"({"i":4,"t":500,"e":6,"r":{}})", 5);
  ASSERT_NE(scenes.CurrentEntrance(), nullptr);
  EXPECT_EQ(scenes.CurrentEntrance()->Id(), 6);
  EXPECT_EQ(scenes.GroupOf(scenes.Current())->Id, 4);
  EXPECT_FALSE(scenes.IsSectorCurrent());

  // Only the record is changed, without a new Build; the wrapper has to read the current scene
  // from it on every call.
  data->MapData->InSceneState->SceneId = 1;
  EXPECT_EQ(scenes.CurrentEntrance(), &Sector()) << "the sector is in no group";
  EXPECT_TRUE(scenes.IsSectorCurrent());
  EXPECT_TRUE(scenes.IsOwnSector(1));
  EXPECT_FALSE(scenes.IsOwnSector(5));
  EXPECT_FALSE(scenes.IsPvpCurrent());
  // Without an in-scene state the player is in no scene, and then there is no entrance either.
  data->MapData->InSceneState.reset();
  EXPECT_EQ(scenes.CurrentEntrance(), nullptr);
}

// Readers reach the scenes through the shared face (scene read views, the owner's lookups and
// their failures) and the player's face (groups, the corpse and the bed), and see the wrappers'
// answers.
TEST_F(PlayerScenesTest, TheReadFacesAnswerAsTheWrapperDoes) {
  SpScenesWrapper& scenes =
      Build(PlayerScenesSector(), PlayerScenesPve(5, 4), R"({"i":4,"t":500,"e":5,"r":{"0":5}})", 5);
  // Reads through a base reference, so only what the shared interface offers is used, while the
  // answers are compared with those of the full wrapper.
  const IScenesWrapperReadonly& shared = scenes;
  // The order is checked as well: the sector comes first, then the PvE scene. No PvP scene is
  // present, so it adds no entry.
  std::vector<int32_t> ids;
  for (const ISceneWrapperReadonly* scene : shared.All()) ids.push_back(scene->Id());
  EXPECT_THAT(ids, ::testing::ElementsAre(1, 5));
  EXPECT_EQ(shared.One(5), scenes.One(5));
  EXPECT_EQ(shared.One(self, 1), &Sector());
  EXPECT_EQ(shared.One(other, 5), nullptr);
  EXPECT_EQ(&shared.Required(5), scenes.One(5));
  EXPECT_EQ(&shared.CurrentRequired(), scenes.One(5));
  // The failure names both the scene and the owner asked for, so a lookup under the wrong owner
  // can be told from a missing scene.
  const core::LogicException foreign =
      PlayerScenesFailure([&] { (void)shared.Required(other, 5); });
  EXPECT_EQ(foreign.Code(), 0);
  EXPECT_STREQ(foreign.what(), "Scene [ 5 ] of [ 8:User ] was not found.");

  // The player's face is wider: it adds the groups, the corpse and the bed to the scene lookups.
  const ISpScenesWrapperReadonly& view = scenes;
  EXPECT_EQ(&view.Required(self, 5), scenes.One(5));
  EXPECT_EQ(view.Wizard(), nullptr);
  EXPECT_EQ(view.PvpScene(), nullptr);
  ASSERT_NE(view.GroupOf(view.Current()), nullptr);
  EXPECT_EQ(view.GroupOf(view.Current())->Id, 4);
  EXPECT_EQ(view.GroupOf(other, view.Current()), nullptr);
  EXPECT_EQ(view.Group(self, 4), view.GroupOf(view.Current()));
  EXPECT_FALSE(view.CanBeRemoved(self, *view.GroupOf(view.Current()))) << "the player is in it";
  EXPECT_EQ(view.CorpseLocation(), nullptr);
  EXPECT_FALSE(view.BedLastUseTime().has_value());
  // Set through the wrapper and read back through the view, which shows that the view sees later
  // changes and is not a copy.
  scenes.SetCorpseLocation(
      json::FromJsonStr<std::shared_ptr<UserCorpseLocation>>(R"({"o":{"i":7,"t":0},"i":5,"s":3})"));
  scenes.SetBedLastUseTime(kPlayerScenesNow);
  ASSERT_NE(view.CorpseLocation(), nullptr);
  EXPECT_EQ(view.CorpseLocation()->SceneObjectId, 3);
  EXPECT_EQ(view.BedLastUseTime(), kPlayerScenesNow);

  // Current gives null here, while CurrentRequired throws with the same text through both faces.
  data->MapData->InSceneState.reset();  // on the map: no current scene
  EXPECT_EQ(shared.Current(), nullptr);
  EXPECT_STREQ(PlayerScenesFailure([&] { (void)shared.CurrentRequired(); }).what(),
               "Current scene was not found.");
  EXPECT_STREQ(PlayerScenesFailure([&] { (void)view.CurrentRequired(); }).what(),
               "Current scene was not found.");
}

TEST_F(PlayerScenesTest, ClearingThePvpSceneDropsItsWrapperButKeepsTheRecord) {
  SpScenesWrapper& scenes = Build();
  EXPECT_NO_THROW(scenes.EnsureHasNoPvpScene());
  // Clearing without a PvP scene has to be harmless, as a caller may not know whether there is
  // one.
  scenes.ClearPvpScene();  // nothing to clear

  // Writing the record alone does not make a wrapper; RefreshPvpScene does that, and only then
  // does PvpScene return something.
  data->SceneData->PvpScene = json::FromJsonStr<std::shared_ptr<Scene>>(PlayerScenesPve(9));
  scenes.RefreshPvpScene();
  ASSERT_NE(scenes.PvpScene(), nullptr);
  const core::LogicException present = PlayerScenesFailure([&] { scenes.EnsureHasNoPvpScene(); });
  EXPECT_EQ(present.Code(), 0);
  EXPECT_STREQ(present.what(), "Expected no PvP scene but got scene with [ 9 ] id.");

  data->MapData->InSceneState->SceneId = 9;
  EXPECT_TRUE(scenes.IsPvpCurrent());
  // After this the record is still there, yet EnsureHasNoPvpScene passes: it goes by the wrapper,
  // not by the record.
  scenes.ClearPvpScene();
  EXPECT_EQ(scenes.PvpScene(), nullptr);
  EXPECT_NE(data->SceneData->PvpScene, nullptr);
  EXPECT_NO_THROW(scenes.EnsureHasNoPvpScene());
}

// Another player's scene carries an id of the other player's numbering, so a raid's PvP scene may
// have the sector's id. While the player holds it, the player is not in the sector: the in-scene
// state means the PvP scene, which the next-event search then takes (its objects examined, the
// sector's, sharing its id, not), until the raid's end clears it.
TEST_F(PlayerScenesTest, APvpSceneWithTheSectorsIdIsTheCurrentSceneAndTheSearchTakesIt) {
  SpScenesWrapper& scenes = Build();  // the player stands in scene 1, the sector
  // Makes a pending change of state that falls due at the given time, which is what the search
  // reports as a StateReset.
  const auto due = [](base::DateTime at) {
    auto next = std::make_shared<NextSceneObjectState>();
    next->State = SceneObjectState::CreateNothing();
    next->FromTime = at;
    return next;
  };
  // The sector's object is due first, after 1 second, and the PvP scene's object after 2. A search
  // that also looked into the sector would therefore return object 3, so the order of the times
  // makes the check below meaningful.
  Sector().Object(3)->StateInfo->NextState = due(kPlayerScenesNow + base::TimeSpan::FromSeconds(1));
  // The id is 1, the same as the sector's; the in-scene state is left alone and now means this
  // scene.
  data->SceneData->PvpScene = json::FromJsonStr<std::shared_ptr<Scene>>(
      R"({"i":1,"t":700,"sx":8,"sy":8,"n":5,"so":{"4":{"i":4,"t":250002,"p":{"p":{"x":3,"y":3}}}}})");
  ASSERT_NE(data->SceneData->PvpScene, nullptr);
  scenes.RefreshPvpScene();
  ASSERT_NE(scenes.PvpScene(), nullptr);
  scenes.PvpScene()->Object(4)->StateInfo->NextState =
      due(kPlayerScenesNow + base::TimeSpan::FromSeconds(2));

  EXPECT_EQ(scenes.Current(), scenes.PvpScene());
  EXPECT_TRUE(scenes.IsPvpCurrent());
  EXPECT_FALSE(scenes.IsSectorCurrent());
  // Far beyond both due times, so that neither event is left out for being too late.
  const base::DateTime bound = kPlayerScenesNow + base::TimeSpan::FromHours(1);
  auto event = data->SceneData->GetNextEvent(model, bound);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->ToJson(), R"({"Event":"StateReset","ObjectId":4})") << "the sector's waits";

  scenes.ClearPvpScene();  // the raid's end
  EXPECT_EQ(scenes.Current(), &Sector());
  EXPECT_TRUE(scenes.IsSectorCurrent());
  // The sector's event was only passed over, not used up, and is found as soon as the sector is
  // the current scene again.
  event = data->SceneData->GetNextEvent(model, bound);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->ToJson(), R"({"Event":"StateReset","ObjectId":3})");
}

TEST_F(PlayerScenesTest, ClearingTargetsEmptiesAllFourAndTheBedTimeIsTheRecords) {
  SpScenesWrapper& scenes = Build();
  // All three fields are set to values other than the defaults, so the comparison with an empty
  // target would notice one that was not reset.
  HarvestTarget target;
  target.Id = 3;
  target.Priority = 1;
  target.HasInteractionMark = true;
  scenes.SetHarvestTarget(target);
  scenes.SetSecondaryHarvestTarget(target);
  scenes.SetAttackTargetId(2);
  scenes.SetBuildingTargetId(2);
  EXPECT_EQ(scenes.HarvestTarget(), target);
  scenes.ClearTargets();
  // A harvest target has no null state: a default one means that there is none. The attack and
  // building targets are optional ids and become empty.
  EXPECT_EQ(scenes.HarvestTarget(), HarvestTarget());
  EXPECT_EQ(scenes.SecondaryHarvestTarget(), HarvestTarget());
  EXPECT_FALSE(scenes.AttackTargetId().has_value());
  EXPECT_FALSE(scenes.BuildingTargetId().has_value());

  scenes.SetBedLastUseTime(kPlayerScenesNow);
  // Read from the record and not through the wrapper, to show that the setter writes into the data
  // that is saved.
  EXPECT_EQ(data->SceneData->BedLastUseTime, kPlayerScenesNow);
  scenes.SetNextSceneId(12);
  EXPECT_EQ(data->SceneData->NextSceneId, 12);
}

// The price is the dollar share of the missing ingredients times the full price, rounded to four
// places, then up to a whole crystal, and not below the least price. The chest holds 2 of item 20,
// worth 20 of the 40 dollars, so half is missing: 30 gives 15, and 24.0006 gives 12.0003 and so
// 13.
TEST_F(PlayerScenesTest, TheCrystalPriceStandsInForTheMissingIngredients) {
  struct Row {
    double minCrystals;
    double crystals;
    int32_t chestType;
    double expected;
  };
  // In the last row item 22 has no dollar value, so no share can be formed; the least price of 2.5
  // counts, rounded up to 3, and not the 9 of the upgrade.
  const Row rows[] = {
      {2, 30, 400003, 15},        // 20 of 40 dollars present: half the price
      {20, 30, 400003, 20},       // never below the least price
      {2, 24.0006, 400003, 13},   // 12.0003 rounds up
      {2, 24.00006, 400003, 12},  // 12.00003 is 12 to four places
      {2.5, 9, 400005, 3},        // ingredients without a dollar value: the least price, rounded up
  };
  for (const Row& row : rows) {
    // The statics have to be set before Build in each row, as both the price and the chest's type
    // change.
    SetStatics(row.minCrystals, row.crystals);
    Build(PlayerScenesSector(row.chestType));
    EXPECT_EQ(Sector().UpgradePrice(*Sector().Object(2)).Crystals, row.expected)
        << row.crystals << " " << row.chestType;
  }
  SetStatics(2, 30);
  Build();
  // Slots and items are emptied together, so that no slot is left with the id of an item that is
  // gone. With nothing present the full 30 is due.
  Storage90()->Slots.clear();
  Storage90()->Items.Clear();
  EXPECT_EQ(Sector().UpgradePrice(*Sector().Object(2)).Crystals, 30) << "nothing present";
}

TEST_F(PlayerScenesTest, ThePriceOfAnObjectWithoutStorageFails) {
  Build();
  // The tree has an upgrade price of its own, 3 crystals, but no storage in which ingredients
  // could be counted, so the call throws instead of asking the full price.
  EXPECT_THROW((void)Sector().UpgradePrice(*Sector().Object(3)), core::LogicException);
}

TEST_F(PlayerScenesTest, UpgradeIngredientsComeFromTheObjectsUpgradeSlots) {
  Build();
  SpSceneWrapper& sector = Sector();
  const auto chest = sector.Object(2);
  // Missing ingredients are an ordinary answer: the exception is returned as a value, with code
  // 104, and not thrown.
  const auto failure = sector.ValidateUpgradeWithItems(*chest);
  ASSERT_TRUE(failure.has_value()) << "item 21 is missing";
  EXPECT_EQ(failure->Code(), 104);
  EXPECT_STREQ(failure->what(), "Not enough ingredients.");

  // Item 21 x 4 in Upgrade slot 6 completes the ingredients.
  auto item = json::FromJsonStr<std::shared_ptr<InventoryItem>>(R"({"i":5,"t":21,"s":{"c":4}})");
  // The item is stored under id 5 and the slot's "m" refers to that id. Slot 6 lies in the Upgrade
  // range 5-7; the ingredients are looked for in those slots.
  Storage90()->Items.Add(5, item);
  Storage90()->Slots.push_back(
      json::FromJsonStr<std::shared_ptr<InventorySlot>>(R"({"i":6,"m":5})"));
  EXPECT_FALSE(sector.ValidateUpgradeWithItems(*chest).has_value());
  // The withdrawal takes from both slots and returns an undo, which has to restore each item to
  // the slot and count it had.
  const auto undo = sector.WithdrawItemsForUpgrade(*chest);
  EXPECT_EQ(CountAt(5) + CountAt(6), 0);
  undo->Undo(model);
  EXPECT_EQ(CountAt(5), 2);
  EXPECT_EQ(CountAt(6), 4);

  // The tree's upgrade has a price but no list of ingredients. That is an error of the caller and
  // is thrown with code 0, unlike the returned shortage above.
  const core::LogicException unknown =
      PlayerScenesFailure([&] { (void)sector.ValidateUpgradeWithItems(*sector.Object(3)); });
  EXPECT_EQ(unknown.Code(), 0);
  EXPECT_STREQ(unknown.what(), "Unknown upgrade source for PineTreeBig (250002)");
}

TEST_F(PlayerScenesTest, OpeningATreasureTakesItsKeysAndItsUndoGivesThemBack) {
  // The treasure needs one item 22, which lies in Keyhole slot 8; item 20 in slot 5 is there to
  // show that the opening takes nothing else.
  Build(PlayerScenesSector(52, /*withKey=*/true));
  SpSceneWrapper& sector = Sector();
  const auto treasure = sector.Object(2);
  // Events still waiting from the building of the scene are delivered first, as the count at the
  // end expects just those of the opening and its undo.
  events->Deliver();
  const auto undo = sector.Open(treasure);
  EXPECT_TRUE(treasure->TreasureInfo->IsOpened);
  EXPECT_EQ(CountAt(8), 0) << "the key is used up";
  EXPECT_EQ(CountAt(5), 2) << "other slots stay";
  // The undo has to restore both sides, the opened mark and the key, or the treasure could be left
  // closed with its key lost.
  undo->Undo(model);
  EXPECT_FALSE(treasure->TreasureInfo->IsOpened);
  EXPECT_EQ(CountAt(8), 1);
  size_t changed = 0;
  for (const auto& name : events->Recorded()) {
    // Only the start of the text is compared, so the details that follow the event's name do not
    // matter.
    changed += name.starts_with("ScenesWrapper.OnObjectChanged") ? 1 : 0;
  }
  EXPECT_EQ(changed, 2u) << "at the opening and at its undo";
}

}  // namespace
}  // namespace game
