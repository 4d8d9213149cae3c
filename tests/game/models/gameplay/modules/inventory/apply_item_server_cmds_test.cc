// The server commands that read a blueprint or a treasure map: their checks, the local change,
// the request, what the answer adds and the undo of a refusal.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/crafting/blueprint_learnt_notification.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/collectors/apply_map_notification.h"
#include "game/models/gameplay/modules/inventory/commands/apply_blueprint_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/apply_treasure_map_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/inventory_scene_cmd_fixture.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The scene bed's static data, with a blueprint 30 (blueprint 5, 12 experience a copy), a treasure
// map 31 leading to `mapScene` and a second map 32 leading to 902; the scene types 901 (a manual
// event), 902 (no event), 903 (an event that is not manual) and 904 (a manual event that may be
// given no time).
std::string ApplyItemStatics(int32_t mapScene) {
  std::string statics = test::kSceneBedStatics;
  const auto insert = [&statics](const std::string& anchor, const std::string& text) {
    statics.replace(statics.find(anchor), anchor.size(), anchor + text);
  };
  insert(R"({"i":10,"t":{"m":1},"k":{}},)", R"({"i":30,"t":{"m":5},"b":{"b":5}},)"
                                            R"({"i":31,"t":{"m":5},"m":{"s":)" +
                                                std::to_string(mapScene) +
                                                R"(}},{"i":32,"t":{"m":5},"m":{"s":902}},)");
  insert(R"("cr":{)", R"("u":[{"i":5,"x":12}],)");
  insert(R"("t":[{"i":700})", R"(,{"i":901,"p":{"v":{"c":1}}},{"i":902,"p":{}},)"
                              R"({"i":903,"p":{"v":{}}},)"
                              R"({"i":904,"p":{"v":{"c":1,"r":[{"g":{"t":0}}]}}})");
  return statics;
}

// The player's container 1: pockets with wood 47 at 0, three blueprints at 1, two maps 31 at 2;
// the equipment's belt holds a map 32.
constexpr const char* kApplyItemContainer =
    R"({"i":1,"n":4,"g":{)"
    R"("1":{"i":1,"y":1,"x":4,"t":[{"i":0,"m":1},{"i":1,"m":2},{"i":2,"m":3}],)"
    R"("s":{"1":{"i":1,"t":3,"s":{"c":47}},"2":{"i":2,"t":30,"s":{"c":3}},)"
    R"("3":{"i":3,"t":31,"s":{"c":2}}}},)"
    R"("2":{"i":2,"y":2,"x":2,"t":[{"i":1,"m":1}],"s":{"1":{"i":1,"t":32,"s":{"c":1}}}}}})";

// The location a map gives: scene 7 of type 901 with its container 20, at (104, 100), with one
// quest of its giver 1.
ApplyTreasureMapOut GivenLocation() {
  return *json::FromJsonStr<ApplyTreasureMapOut>(
      R"({"s":{"i":7,"t":901,"sx":10,"sy":10,"sc":1,"n":2,"ic":{"i":20,"n":1,"g":{}},"so":{}},)"
      R"("p":{"x":104,"y":100},"q":[{"i":3,"t":40,"g":{"i":1,"s":7}}]})");
}

class ApplyItemServerCmdsTest : public test::InventorySceneCmdFixture {
 protected:
  ApplyItemServerCmdsTest() {
    SetStatics(901);
    test::FillSceneBedData(*data, test::SceneBedSector(), kApplyItemContainer, true);
    data->CraftingData = json::FromJsonStr<std::shared_ptr<UserCraftingData>>(R"({"o":[]})");
    data->InventoriesData = json::FromJsonStr<std::shared_ptr<UserInventoriesData>>(R"({"i":12})");
    Rebuild();
  }

  void SetStatics(int32_t mapScene) {
    statics->Set(test::ReadStaticData(ApplyItemStatics(mapScene)));
  }
  // Runs the command; its announcements, also those of the server's later answer, go to `steps`.
  template <class TCmd>
  const std::vector<std::string>& Run(const std::shared_ptr<TCmd>& cmd) {
    steps.clear();
    cmd->IfOk([this] { steps.push_back("ok"); }).IfError([this] { steps.push_back("error"); });
    cmd->Execute();
    return steps;
  }
  static std::shared_ptr<ApplyBlueprintCmd> Blueprint(int32_t storage, int32_t index) {
    return std::make_shared<ApplyBlueprintCmd>(storage == 10 ? 3 : 1, storage, index,
                                               SceneObjectPlace::Create(5.5, 5.5));
  }
  static std::shared_ptr<ApplyTreasureMapCmd> Map(int32_t index, int32_t storage = 1) {
    return std::make_shared<ApplyTreasureMapCmd>(1, storage, index,
                                                 SceneObjectPlace::Create(5.5, 5.5));
  }
  int32_t PocketCount(int32_t index) const {
    const auto item = player->Inventory()->Pockets()->Items().OneAt(index);
    return item ? item->Count() : 0;
  }
  // The queued notifications as "learnt <id> knew|new" and "map", taken out.
  std::vector<std::string> TakeNotifications() {
    std::vector<std::string> shown;
    while (auto notification = player->Notifications()->Dequeue()) {
      if (auto* learnt = dynamic_cast<const BlueprintLearntNotification*>(notification.get())) {
        shown.push_back("learnt " + std::to_string(static_cast<int>(learnt->BlueprintId())) +
                        (learnt->KnewBefore() ? " knew" : " new"));
      } else if (dynamic_cast<const ApplyMapNotification*>(notification.get())) {
        shown.push_back("map");
      }
    }
    return shown;
  }

  std::vector<std::string> steps;
};

TEST_F(ApplyItemServerCmdsTest, ABlueprintIsLearntOrGivesItsExperienceOnceAndIsShownWhenConfirmed) {
  struct Case {
    const char* name;
    bool known;
    double experience;
    std::string shown;
  };
  for (const Case& c :
       {Case{"new", false, 10, "learnt 5 new"}, Case{"known", true, 22, "learnt 5 knew"}}) {
    SCOPED_TRACE(c.name);
    data->CraftingData->Blueprints = c.known ? std::vector<int32_t>{5} : std::vector<int32_t>{};
    data->HeroData->Experience = 10;
    test::SceneCmdServer<ApplyItemServerIn> server(*factory);
    const int32_t before = PocketCount(1);
    EXPECT_THAT(Run(Blueprint(1, 1)), IsEmpty());
    ASSERT_TRUE(server.Sent());
    EXPECT_EQ(server.Method(), "Inventory.ApplyBlueprint");
    EXPECT_EQ(server.SentJson(), R"({"i":1,"s":1,"x":1,"p":{"p":{"x":5.5,"y":5.5},"a":0}})");
    EXPECT_THAT(data->CraftingData->Blueprints, ElementsAre(5));
    EXPECT_DOUBLE_EQ(data->HeroData->Experience, c.experience) << "once, for one copy";
    EXPECT_EQ(PocketCount(1), before - 1);
    EXPECT_THAT(TakeNotifications(), IsEmpty()) << "only the confirmation shows it";
    server.Reply();
    EXPECT_THAT(steps, ElementsAre("ok"));
    EXPECT_THAT(TakeNotifications(), ElementsAre(c.shown));
  }
}

TEST_F(ApplyItemServerCmdsTest, ARefusedBlueprintIsForgottenAndTheItemComesBack) {
  const int32_t hash = data->CalcHash();
  const std::string pockets = json::ToJsonStr(*data->InventoryData);
  test::SceneCmdServer<ApplyItemServerIn> server(*factory);
  Run(Blueprint(1, 1));
  ASSERT_TRUE(server.Sent());
  EXPECT_NE(data->CalcHash(), hash);
  server.Reject();
  EXPECT_THAT(steps, ElementsAre("error"));
  EXPECT_THAT(data->CraftingData->Blueprints, IsEmpty());
  EXPECT_EQ(json::ToJsonStr(*data->InventoryData), pockets);
  EXPECT_EQ(data->CalcHash(), hash);
  EXPECT_THAT(TakeNotifications(), IsEmpty());
}

TEST_F(ApplyItemServerCmdsTest, ABlueprintIsRefusedBeforeAnythingIsSent) {
  // A blueprint in the sector's furniture storage, which no object owns.
  static_cast<void>(player->Scenes()->Sector()->Inventory()->Storage(10)->Add(
      RequiredType(InventoryItemTypeId(30), *statics)->New(1), 1));
  struct Case {
    const char* name;
    int32_t storage;
    int32_t index;
    bool busy;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"wood", 1, 0, false, "0 Item 'PineLog' cannot be applied: must be blueprint."},
      {"an empty slot", 1, 5, false, "0 Item at slot with index '5' was not found."},
      {"a busy player", 1, 1, true,
       "3 Invalid object state: must be nothing without next or attack."},
      {"a storage without an owner", 10, 1, false,
       "171 Storage owner was not found. [ InventoryId: 3, StorageId: 10 ]"},
  };
  test::SceneCmdServer<ApplyItemServerIn> server(*factory);
  const auto me = player->Scenes()->Sector()->Object(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me->StateInfo->CurrentState =
        c.busy ? SceneObjectState::CreateCollect(2) : SceneObjectState::CreateNothing();
    me->StateInfo->NextState = c.busy ? std::make_shared<NextSceneObjectState>(NextSceneObjectState{
                                            SceneObjectState::CreateNothing(), test::kSceneBedNow})
                                      : nullptr;
    EXPECT_THAT(Run(Blueprint(c.storage, c.index)), ElementsAre("error"));
    EXPECT_EQ(LastFailure(), c.failure);
  }
  EXPECT_FALSE(server.Sent());
  EXPECT_THAT(data->CraftingData->Blueprints, IsEmpty());
}

TEST_F(ApplyItemServerCmdsTest, AMapsLocationComesWithTheAnswerPastTheIdCounters) {
  test::SceneCmdServer<ApplyItemServerIn, ApplyTreasureMapOut> server(*factory);
  EXPECT_THAT(Run(Map(2)), IsEmpty());
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Inventory.ApplyTreasureMap");
  EXPECT_EQ(server.SentJson(), R"({"i":1,"s":1,"x":2,"p":{"p":{"x":5.5,"y":5.5},"a":0}})");
  EXPECT_EQ(PocketCount(2), 1);
  static_cast<void>(modelEvents->Recorded());
  modelEvents->Deliver();

  server.Reply(GivenLocation());
  EXPECT_THAT(steps, ElementsAre("ok"));
  EXPECT_EQ(player->Inventories()->NextInventoryId(), 21);
  EXPECT_EQ(player->Scenes()->NextSceneId(), 8);
  ASSERT_NE(player->Scenes()->One(7), nullptr);
  const auto cell = player->Map()->PositionOf(7);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, Vec2IntRef(104, 100));
  ASSERT_NE(data->AdventureQuests, nullptr);
  EXPECT_EQ(json::ToJsonStr(data->AdventureQuests->All),
            R"([{"i":3,"t":40,"r":0,"g":{"i":1,"s":7}}])");
  EXPECT_THAT(TakeNotifications(), ElementsAre("map"));
  const auto events = modelEvents->Recorded();
  EXPECT_THAT(events, Contains("MapWrapper.OnChanged(IGameplayModelReadonly)"));
  EXPECT_THAT(events, Contains("SpAdventureQuestsWrapper.OnChanged(IGameplayModelReadonly)"));

  // With an event location held, no map gives another, whatever its scene.
  EXPECT_THAT(Run(Map(2)), ElementsAre("error"));
  EXPECT_EQ(LastFailure(),
            "504 Scene 'AmbushedCaravanA2' cannot be given: another event already exists.");
  EXPECT_THAT(Run(Map(1, 2)), ElementsAre("error"));
  EXPECT_EQ(LastFailure(),
            "504 Scene 'Adventure1Main' cannot be given: another event already exists.");
}

TEST_F(ApplyItemServerCmdsTest, AFullAnswerHoldsTheLocationAlreadySoTheMapIsOnlyShown) {
  player->responseKind = ResponseKind::Full;
  const int32_t nextSceneId = player->Scenes()->NextSceneId();
  test::SceneCmdServer<ApplyItemServerIn, ApplyTreasureMapOut> server(*factory);
  Run(Map(2));
  server.Reply(GivenLocation());
  EXPECT_THAT(steps, ElementsAre("ok"));
  EXPECT_THAT(TakeNotifications(), ElementsAre("map"));
  EXPECT_EQ(player->Scenes()->One(7), nullptr);
  EXPECT_EQ(player->Scenes()->NextSceneId(), nextSceneId);
}

TEST_F(ApplyItemServerCmdsTest, AMapWhoseSceneCannotBeGivenIsRefused) {
  struct Case {
    int32_t scene;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {902, "0 Scene 'Adventure1Main' cannot be given: it is not an event one."},
      {903, "0 Scene 'Adventure1Swamp' cannot be given: it is not manual."},
      {904, "0 Scene 'Adventure2Main' cannot be given: requirements are not satisfied."},
      {905, "0 Scene 'Adventure2Cave' cannot be given: it is not an event one."},
  };
  test::SceneCmdServer<ApplyItemServerIn, ApplyTreasureMapOut> server(*factory);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    SetStatics(c.scene);
    EXPECT_THAT(Run(Map(2)), ElementsAre("error"));
    EXPECT_EQ(LastFailure(), c.failure);
  }
  EXPECT_THAT(Run(Map(0)), ElementsAre("error"));
  EXPECT_EQ(LastFailure(), "0 Item 'PineLog' cannot be applied: must be treasure map.");
  EXPECT_FALSE(server.Sent());
  EXPECT_EQ(PocketCount(2), 2);
}

TEST_F(ApplyItemServerCmdsTest, ARefusedOrUnreadableMapAnswerGivesNoLocationAndPutsTheMapBack) {
  const int32_t hash = data->CalcHash();
  const int32_t nextSceneId = player->Scenes()->NextSceneId();
  const int32_t nextInventoryId = player->Inventories()->NextInventoryId();
  {
    test::SceneCmdServer<ApplyItemServerIn, ApplyTreasureMapOut> server(*factory);
    Run(Map(2));
    server.Reject();
    EXPECT_THAT(steps, ElementsAre("error"));
    EXPECT_EQ(data->CalcHash(), hash);
  }
  ApplyTreasureMapOut noContainer = GivenLocation();
  noContainer.Scene->Inventory = nullptr;
  ApplyTreasureMapOut noCell = GivenLocation();
  noCell.Position = nullptr;
  struct Case {
    const char* name;
    ApplyTreasureMapOut reply;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"no scene", ApplyTreasureMapOut{}, "The treasure map's answer has no scene ('s')."},
      {"no container", noContainer, "The treasure map's scene has no inventory ('s'.'ic')."},
      {"no cell", noCell, "The treasure map's answer has no position ('p')."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    autoRefresh->SetForceRefreshRequired(false);
    test::SceneCmdServer<ApplyItemServerIn, ApplyTreasureMapOut> server(*factory);
    Run(Map(2));
    server.Reply(c.reply);
    EXPECT_THAT(steps, ElementsAre("error"));
    EXPECT_EQ(LastFailure(), c.failure);
    EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
    EXPECT_EQ(player->Scenes()->NextSceneId(), nextSceneId);
    EXPECT_EQ(player->Inventories()->NextInventoryId(), nextInventoryId);
    EXPECT_EQ(player->Scenes()->One(7), nullptr);
    EXPECT_EQ(data->CalcHash(), hash);
  }
  EXPECT_THAT(TakeNotifications(), IsEmpty());
}

}  // namespace
}  // namespace game
