// The player's scenes in normalization: which due record the next-event search returns and in
// which order ties go, and what the hit, attack end, death, dismount, mining, mined and reset
// events change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/parameters_restored_notification.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/modules/scenes/events/n_event_attack_end.h"
#include "game/models/gameplay/modules/scenes/events/n_event_attack_hit.h"
#include "game/models/gameplay/modules/scenes/events/n_event_dismount.h"
#include "game/models/gameplay/modules/scenes/events/n_event_mine.h"
#include "game/models/gameplay/modules/scenes/events/n_event_mined.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "logging/log.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_time_service.h"
#include "support/log_capture.h"
#include "support/modules_user.h"
#include "support/recording_local_notification_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// 1 player; 10 a mob dying for 2 s with attack 10; 22 a trap; 50 a resource dropping 5 s after
// it is mined out, worth 3 experience a chop; the hero's one level (health 40, hunger and thirst
// 20). 150007 the bed; 400003 a chest of storage type 4 that upgrades to 400004, worth 6
// experience; 400005 a chest without a next level; 400030 a bench that upgrades to 400031; 52 a
// treasure of storage type 4. 400010 a
// building that upgrades to the stable 400011, which upgrades to the stable 400012; their horse
// (transport type 1) has a storage of type 5. 400020 a recycler. 11 a mob leaving the corpse
// 25002, which has a storage of type 4.
constexpr const char* kEventStatics =
    R"({"client_localization":{},"h":{"li":[{"e":1000,"p":{"h":40},"u":20,"t":20,"r":10}]},)"
    R"("i":{"i":[{"i":20},{"i":21}],"s":[{"i":4,"r":[{"i":0,"s":0,"e":9}]},)"
    R"({"i":5,"r":[{"i":0,"s":0,"e":4}]}]},"tr":{"t":[{"i":1,"s":5,"e":{"e":100}}]},)"
    R"("s":{"d":1,"s":[{"i":1,"x":{}},{"i":10,"m":{"p":{"h":10,"a":10},"td":2,"e":7}},)"
    R"({"i":22,"b":{"p":{"a":5},"d":{"a":3}}},{"i":50,"r":{"m":{"d":5},"e":3}},)"
    R"({"i":150007,"b":{},"f":{}},{"i":52,"t":{},"st":{"t":4}},)"
    R"({"i":400003,"nl":400004,"b":{"c":{}},"st":{"t":4},"sa":{"u":{"t":1000}}},)"
    R"({"i":400004,"pl":400003,"b":{"c":{}},"st":{"t":4},"sa":{"e":6}},)"
    R"({"i":400005,"b":{"c":{}},"st":{"t":4},"sa":{"u":{"t":1000}}},)"
    R"({"i":400030,"nl":400031,"b":{"e":{}},"st":{"t":4},"sa":{"u":{"t":1000}}},)"
    R"({"i":400031,"pl":400030,"b":{"e":{}},"st":{"t":4}},)"
    R"({"i":400010,"nl":400011,"b":{}},{"i":400011,"nl":400012,"pl":400010,"b":{"s":{"i":1}}},)"
    R"({"i":400012,"pl":400011,"b":{"s":{"i":1}}},{"i":400020,"b":{"r":{}},"st":{"t":4}},)"
    R"({"i":11,"m":{"p":{"h":10},"ct":25002,"td":2}},{"i":25002,"c":{},"st":{"t":4}}],)"
    R"("t":[{"i":700},{"i":1}],"v":[],"b":[],"r":[]}})";

// A fixed instant, so that no result depends on the real clock. Due times are written as offsets
// from it through Ms, and Next prints them back as offsets.
const base::DateTime kEventNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

int64_t Ms(int64_t offset) { return kEventNow.ToUnixTimeMilliseconds() + offset; }

// An object with a state part and, when `due` is given, a next state due then: an attack's end
// after a hit, else Nothing.
std::string EventObject(int32_t id, int32_t type, const std::string& state,
                        std::optional<int64_t> due, const std::string& parts = "") {
  // The kind is recognised by the text's beginning, so a hit state has to be written with "h" as
  // its first key. The following attack end has the same content whatever damage the hit itself
  // carries.
  const char* nextState = state.starts_with(R"({"h")") ? R"({"x":{"d":3}})" : R"({"n":{}})";
  std::string next;
  // The due time is an absolute number of milliseconds, so callers pass Ms(offset) and not the
  // bare offset. Without one the object has no next state and the search finds no state change for
  // it.
  if (due) {
    next = R"(,"n":{"i":)" + std::string(nextState) + R"(,"t":)" + std::to_string(*due) + "}";
  }
  return "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
         std::to_string(type) + R"(,"p":{"p":{"x":2,"y":2}},"si":{"i":)" + state + next + "}" +
         parts + "}";
}

std::string EventMob(int32_t id, const std::string& state, std::optional<int64_t> due,
                     double health = 10) {
  // std::to_string writes six decimals, which keeps healths such as 3.0005 and 3.0015 apart for
  // the test of the killing threshold.
  return EventObject(id, 10, state, due, R"(,"m":{"b":{"hp":)" + std::to_string(health) + "}}");
}

std::string EventScene(int32_t id, const std::string& objects, const std::string& extra = "") {
  // The next object id is 50, so objects placed by a test should stay below it; the first object a
  // scene makes by itself gets 50 and the second 51.
  return R"({"i":)" + std::to_string(id) + R"(,"t":700,"sx":20,"sy":20,"n":50,"so":{)" + objects +
         "}" + extra + "}";
}

constexpr const char* kIdleEventState = R"({"n":{}})";

// A test builds the data from JSON, then either asks Next for the coming event without running it
// or lets RunNext carry it out, and checks the data and the recorded events. The data object lives
// as long as the fixture, so a part that Build does not write keeps its value from one Build to
// the next.
class SceneEventsTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  SceneEventsTest() { statics->Set(test::ReadStaticData(kEventStatics)); }
  ~SceneEventsTest() override {
    if (player) player->Dispose();
    user->Dispose();
  }

  // The sector 1 and the PvE scenes and groups given; the player stands in scene `inScene` of its
  // own (the sector when 1).
  void Build(const std::string& sectorObjects, const std::string& pve = "",
             const std::string& groups = "", int32_t inScene = 1, bool formOpen = false) {
    std::string scenes = R"({"so":)" + EventScene(1, sectorObjects);
    // An empty argument leaves the key out altogether, so the scene data gets no PvE part from the
    // JSON instead of an empty list.
    if (!pve.empty()) scenes += R"(,"sp":[)" + pve + "]";
    if (!groups.empty()) scenes += R"(,"sc":[)" + groups + "]";
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(scenes + "}");
    data->MapData = json::FromJsonStr<std::shared_ptr<UserMapData>>(
        R"({"ss":{"o":{"i":7,"t":0},"s":)" + std::to_string(inScene) + R"(,"i":0}})");
    if (formOpen) {
      data->OpenedFormsData =
          json::FromJsonStr<std::shared_ptr<UserOpenedFormsData>>(R"({"i":[1]})");
    }
    // The hero has 10 health of the level's 40, so tests can see both damage and restoring.
    data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(R"({"lv":1,"b":{"hp":10}})");
    data->NormalizationTime = kEventNow;
    // Unlike the data above, the earlier player is not disposed here. A test that builds
    // repeatedly, or swaps the sector afterwards, has to dispose the old player itself and, after
    // a swap, make a new one over the new data.
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
  }

  // The next event's description and time; "none" without one.
  std::string Next(int64_t boundOffset = 0) {
    // The search only looks: it neither runs nor removes the event, so asking twice gives the same
    // answer until a test clears the winning record. The bound is inclusive, as an event due at
    // 100 is found with an offset of 100.
    const auto event = data->SceneData->GetNextEvent(
        model, (kEventNow + base::TimeSpan::FromMilliseconds(boundOffset)));
    if (!event) return "none";
    return event->ToJson() + "@" +
           std::to_string(event->Time().ToUnixTimeMilliseconds() -
                          kEventNow.ToUnixTimeMilliseconds());
  }
  // Runs the next event at its time.
  void RunNext() {
    // The bound of one hour lies beyond every due time used in these tests, so the earliest event
    // is taken whatever its offset. An ASSERT in a helper leaves only the helper, so the calling
    // test goes on after a failure here.
    auto event = data->SceneData->GetNextEvent(model, (kEventNow + base::TimeSpan::FromHours(1)));
    ASSERT_NE(event, nullptr);
    // The second argument is the time before the event, not the event's own. Follow-up times are
    // counted from the event's time: a state due at 100 that leads to one 600 ms later gives 700.
    event->PostProcess(model, kEventNow);
  }

  SpSceneWrapper& Sector() { return *player->Scenes()->Sector(); }
  std::shared_ptr<SceneObject> Object(int32_t id) { return Sector().Object(id); }

  // The recorded events' tags, in order.
  std::vector<std::string> EventTags() const {
    std::vector<std::string> tags;
    // A recorded name carries its arguments in parentheses; the tag is what stands before them. A
    // name without a parenthesis is kept whole, because find then returns npos.
    for (const auto& name : events->Recorded()) tags.push_back(name.substr(0, name.find('(')));
    return tags;
  }
  // The tags without the notification queue's.
  std::vector<std::string> SceneEventTags() const {
    std::vector<std::string> tags = EventTags();
    // Hits and other events may also queue notifications for the player; leaving those out lets a
    // test list the scene's own events exactly.
    std::erase(tags, "GameNotificationWrapper.OnChanged");
    return tags;
  }

  // The order of these members matters: each service exists before the slot that registers it, and
  // player comes last so that it is destroyed while the services are still registered.
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ServerSettingsService> serverSettings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> serverSettingsSlot{serverSettings};
  std::shared_ptr<BattleLogService> battleLog = std::make_shared<BattleLogService>();
  core::test::ScopedService<IBattleLogService> battleLogSlot{battleLog};
  std::shared_ptr<test::FakeAutoRefresh> refresh = std::make_shared<test::FakeAutoRefresh>();
  core::test::ScopedService<IAutoRefresh> refreshSlot{refresh};
  std::shared_ptr<test::ModulesUser> player;
};

TEST_F(SceneEventsTest, TheEarliestWinsAndOfEqualTimesTheOneExaminedLast) {
  // Scene 5 is current; scene 6 expired at 0 and the player is not in it; group 3 expires at 0.
  const std::string pve = EventScene(5, EventMob(1, kIdleEventState, Ms(0)) + "," +
                                            EventMob(2, kIdleEventState, Ms(0))) +
                          "," + EventScene(6, "", R"(,"u":)" + std::to_string(Ms(0))) + "," +
                          EventScene(8, "", R"(,"u":)" + std::to_string(Ms(-500)) + R"(,"h":3)");
  const std::string group =
      R"({"i":3,"t":200,"e":8,"a":)" + std::to_string(Ms(0)) + R"(,"r":{"0":8}})";
  Build(EventMob(3, kIdleEventState, Ms(0)) + "," + EventMob(4, kIdleEventState, Ms(1000)), pve,
        group, 5);

  // The sector's object beats the current scene's, which beat both expiries, at one time.
  EXPECT_EQ(Next(), R"({"Event":"StateReset","ObjectId":3}@0)");
  // Clearing the winner's record takes it out of the search, which brings the next candidate of
  // the same time to light. The test repeats this step down the whole order.
  Object(3)->StateInfo->NextState = nullptr;
  // Of the current scene's two, the later in the map.
  EXPECT_EQ(Next(), R"({"Event":"StateReset","ObjectId":2}@0)");
  // Object ids are unique only within a scene, so the current scene's objects are reached through
  // the scene and not through Object(), which looks in the sector.
  const auto scene5 = data->SceneData->PveScenes->Get(5);
  scene5->Object(2)->StateInfo->NextState = nullptr;
  EXPECT_EQ(Next(), R"({"Event":"StateReset","ObjectId":1}@0)");
  scene5->Object(1)->StateInfo->NextState = nullptr;
  // The group expiring exactly at the bound beats the scene, which is examined first; the scene
  // in the group never expires by itself (its time is earlier).
  EXPECT_EQ(Next(), R"({"GroupId":3}@0)");
  data->SceneData->PveGroups->Get(3)->ActiveUntil.reset();
  // Scene 8 still has its earlier time of -500 and would win here if it could expire alone; scene
  // 6 at 0 comes instead.
  EXPECT_EQ(Next(), R"({"SceneId":6}@0)");
  // Nothing after the bound.
  data->SceneData->PveScenes->Get(6)->ActiveUntil.reset();
  // The sector's mob 4 is due at 1000 and stays outside a bound of 0; the next line moves the
  // bound to exactly 1000 and finds it.
  EXPECT_EQ(Next(), "none");
  EXPECT_EQ(Next(1000), R"({"Event":"StateReset","ObjectId":4}@1000)");
}

TEST_F(SceneEventsTest, WithinAnObjectTheRunBeatsTheUpgradeWhichBeatsTheState) {
  const std::string due = std::to_string(Ms(0));
  // One recycler carries three records due at the same time: the run's progress, the upgrade and
  // the next state. Since the last one examined wins a tie, the state is examined first and the
  // run last.
  Build(EventObject(5, 400020, kIdleEventState, Ms(0),
                    R"(,"b":{"n":{"p":{"i":20,"t":1,"f":0,"u":)" + due +
                        R"(}}},"sa":{"u":{"s":0,"f":)" + due + "}}"));
  EXPECT_EQ(Next(), R"({"Event":"Recycle","ObjectId":5}@0)");
  Object(5)->BuildingInfo->RecyclerInfo->Progress = nullptr;
  EXPECT_EQ(Next(), R"({"Event":"Upgrade","ObjectId":5}@0)");
  Object(5)->SaleableInfo->UpgradeInfo = nullptr;
  EXPECT_EQ(Next(), R"({"Event":"StateReset","ObjectId":5}@0)");
}

TEST_F(SceneEventsTest, AScenesExpiryWaitsWhileThePlayerIsInIt) {
  Build("", EventScene(6, "", R"(,"u":)" + std::to_string(Ms(-1000))), "", 6);
  EXPECT_EQ(Next(), "none");
  // Only the map data changes and the player is not rebuilt, so the search must read the current
  // scene anew at each call. The event keeps its own time of -1000, which lies before the
  // normalization time.
  data->MapData->InSceneState->SceneId = 1;
  EXPECT_EQ(Next(), R"({"SceneId":6}@-1000)");
}

TEST_F(SceneEventsTest, AnOpenFormStopsTheCurrentScenesObjectsButNotTheSectors) {
  Build(EventMob(3, kIdleEventState, Ms(500)), EventScene(5, EventMob(1, kIdleEventState, Ms(0))),
        "", 5,
        /*formOpen=*/true);
  // Mob 1 of the current scene is due at 0 and would come first as the earliest; with the form
  // open the sector's mob at 500 is returned instead.
  EXPECT_EQ(Next(1000), R"({"Event":"StateReset","ObjectId":3}@500)");
}

TEST_F(SceneEventsTest, EachStateKindHasItsEventAndAnUnknownStateIsPassedOver) {
  const std::string hit = R"({"h":{"t":2,"x":0.6,"d":3}})";
  // Mob 7 has a state with no part in it and is due at 50, before all the others, so each search
  // meets it and has to pass over it without stopping.
  Build(EventMob(1, hit, Ms(100)) + "," + EventMob(2, R"({"x":{"d":3}})", Ms(200)) + "," +
        EventMob(3, R"({"d":{}})", Ms(300)) + "," + EventObject(4, 1, R"({"i":{}})", Ms(400)) +
        "," + EventObject(5, 1, R"({"m":{"t":6,"e":1}})", Ms(500)) + "," +
        EventObject(6, 50, R"({"e":{"t":6}})", Ms(600)) + "," + EventMob(7, "{}", Ms(50)));
  test_support::LogCapture logs;
  const char* expected[] = {
      R"({"Event":"AttackHit","ObjectId":1}@100)", R"({"Event":"AttackEnd","ObjectId":2}@200)",
      R"({"Event":"Die","ObjectId":3}@300)",       R"({"Event":"Dismount","ObjectId":4}@400)",
      R"({"Event":"Mine","ObjectId":5}@500)",      R"({"Event":"Mined","ObjectId":6}@600)",
  };
  // Each due time is its object's id times 100, so the bound just reaches the expected event. The
  // taken state is then cleared, otherwise the same, earlier event would win again.
  for (int32_t id = 1; id <= 6; ++id) {
    EXPECT_EQ(Next(id * 100), expected[id - 1]);
    Object(id)->StateInfo->NextState = nullptr;
  }
  EXPECT_TRUE(refresh->ForceRefreshRequired()) << "the state without a part";
  // Six searches met the same unknown state, so this also checks that a repeated search does not
  // repeat the error.
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 1u) << "logged once";
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Unknown state of object 7"));
}

// A dead mob's loot goes into its corpse's storage; a loot that cannot be put is skipped with an
// error and a full refresh, and the corpse is kept.
TEST_F(SceneEventsTest, ADeadMobsLootGoesIntoItsCorpseAndAMalformedOneIsSkipped) {
  // A mob in the dying state with health 0, whose loot maps an item type to a count. The type 11
  // makes it leave a corpse.
  const auto dyingMob = [](int32_t id, int64_t due, const std::string& loot) {
    return EventObject(id, 11, R"({"d":{}})", Ms(due), R"(,"m":{"b":{"hp":0},"l":)" + loot + "}");
  };
  Build(dyingMob(3, 0, R"({"i":{"20":2,"21":1}})") + "," + dyingMob(4, 100, R"({"i":{"20":0}})"));
  // The sector with an item container for the corpses' storages, and the player's model anew.
  data->SceneData->SectorScene->Inventory = std::make_shared<InventoryContainer>();
  data->SceneData->SectorScene->Inventory->Id = 3;
  // The first player was built over a sector without a container, so it is replaced once the
  // container is in place.
  player->Dispose();
  player = std::make_shared<test::ModulesUser>(model, data);
  model.player = player;
  test_support::LogCapture logs;
  RunNext();
  ASSERT_EQ(Object(3), nullptr);
  const auto corpse = Object(50);  // the scene's next object id
  ASSERT_NE(corpse, nullptr);
  ASSERT_EQ(corpse->TypeId, static_cast<SceneObjectTypeId>(25002));
  const auto storage = Sector().Inventory()->Storage(corpse->StorageInfo->StorageId);
  ASSERT_NE(storage, nullptr);
  // Collected in slot order, so that the expectation below fixes both the items and their order.
  std::vector<std::pair<int32_t, int32_t>> held;
  for (const auto& slot : storage->Data().Slots) {
    const auto item = storage->Items().OneAt(slot.get());
    held.emplace_back(static_cast<int32_t>(item->TypeId), item->Count());
  }
  // Neither item type has a stack size in the static data, so a count of 2 becomes two items of
  // one, each in its own slot.
  EXPECT_THAT(held, ElementsAre(std::pair{20, 1}, std::pair{20, 1}, std::pair{21, 1}));
  EXPECT_FALSE(refresh->ForceRefreshRequired());

  // The second mob's loot has a count of 0. The death still completes: the mob goes, the corpse
  // comes with an empty storage, and only the loot is left out.
  RunNext();
  ASSERT_EQ(Object(4), nullptr);
  ASSERT_NE(Object(51), nullptr) << "the corpse is kept";
  EXPECT_TRUE(Sector().IsStorageEmpty(*Object(51)));
  EXPECT_TRUE(refresh->ForceRefreshRequired());
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 1u);
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Error, "Loot item '20' has an invalid count: 0."));
}

// The search reads a state's kind only for a candidate it takes; whether a state has a known kind
// is still judged for every timed object, due or not, whichever part it holds.
TEST_F(SceneEventsTest, AStateNotYetDueIsJudgedForAKnownKindButNotTaken) {
  struct Row {
    const char* state;
    bool unknown;
  };
  for (const Row row : {Row{"{}", true}, Row{R"({"x":{"d":3}})", false},
                        Row{R"({"m":{"t":6,"e":1}})", false}, Row{kIdleEventState, false}}) {
    // Mob 2 is due at 5000, well past the bound of 1000, so it can never be returned; what varies
    // is only whether its state is reported as unknown.
    Build(EventMob(1, kIdleEventState, Ms(100)) + "," + EventMob(2, row.state, Ms(5000)));
    test_support::LogCapture logs;
    EXPECT_EQ(Next(1000), R"({"Event":"StateReset","ObjectId":1}@100)") << row.state;
    EXPECT_EQ(logs.Contains(logging::LoggingLevel::Error, "Unknown state of object 2"), row.unknown)
        << row.state;
    EXPECT_EQ(refresh->ForceRefreshRequired(), row.unknown) << row.state;
    // The refresh service belongs to the fixture and keeps its flag between rows, so it is cleared
    // by hand; the log capture starts anew with each row.
    refresh->SetForceRefreshRequired(false);
    player->Dispose();
    player.reset();
  }
}
TEST_F(SceneEventsTest, ALandingHitDamagesKillsAndMovesTheAttackerOn) {
  struct Row {
    double health;
    bool dies;
  };
  // The hit takes 3. From 3.0005 a remainder of 0.0005 is left, which counts as dead and is set to
  // 0; from 3.0015 the remaining 0.0015 keeps the target alive. The threshold thus lies between
  // these two remainders.
  for (const Row row : {Row{3.0005, true}, Row{3.0015, false}}) {
    const std::string hit = R"({"h":{"t":2,"x":0.6,"d":3}})";
    Build(EventMob(1, hit, Ms(100)) + "," + EventMob(2, kIdleEventState, std::nullopt, row.health));
    // Mob 1 is entered as an attacker of mob 2, so that the hit has an entry to remove. The
    // Deliver that follows drops the events of the setup, as the list of tags below has to be
    // exact.
    Sector().AddAttacker(2, 1);
    events->Deliver();
    RunNext();

    const auto target = Object(2);
    EXPECT_EQ(target->MobInfo->BattleParameters->IsDead, row.dies) << row.health;
    EXPECT_EQ(target->StateInfo->CurrentState->DyingState != nullptr, row.dies);
    if (row.dies) {
      EXPECT_EQ(target->MobInfo->BattleParameters->Health, 0);
      // The dying state lasts the type's 2 s from the hit at 100, which gives 2100, although
      // RunNext passes kEventNow.
      EXPECT_EQ(target->StateInfo->NextState->FromTime,
                (kEventNow + base::TimeSpan::FromMilliseconds(2100)));
    }
    const auto& owner = *Object(1)->StateInfo;
    ASSERT_NE(owner.CurrentState->AttackEndState, nullptr);
    // The hit at 100 plus its "x" of 0.6 s gives 700 for the end of the attack.
    EXPECT_EQ(owner.NextState->FromTime, (kEventNow + base::TimeSpan::FromMilliseconds(700)));
    // The attacker is taken off the list whether or not the target died, so both rows expect the
    // same three events.
    EXPECT_EQ(Sector().GetAttackers(2)->size(), 0u);
    EXPECT_THAT(SceneEventTags(),
                ElementsAre("ScenesWrapper.OnAttackersChanged", "ScenesWrapper.OnObjectChanged",
                            "ScenesWrapper.OnObjectChanged"));
    player->Dispose();
    player.reset();
  }
}

TEST_F(SceneEventsTest, AHitOnADeadOrMissingTargetChangesNothingButTheAttacker) {
  const std::string hit = R"({"h":{"t":2,"x":0.6,"d":3}})";
  const std::string lost = R"({"h":{"t":9,"x":0.6,"d":3}})";
  // Mob 2 is marked dead but still has 4 health, which shows that the mark decides and not the
  // number. Mob 3 aims at an object 9 that the sector does not have.
  Build(EventMob(1, hit, Ms(100)) + "," +
        EventObject(2, 10, kIdleEventState, std::nullopt, R"(,"m":{"b":{"hp":4,"id":1}})") + "," +
        EventMob(3, lost, Ms(200)));
  RunNext();
  EXPECT_EQ(Object(2)->MobInfo->BattleParameters->Health, 4);
  EXPECT_NE(Object(1)->StateInfo->CurrentState->AttackEndState, nullptr);
  // Mob 1 now waits for the end of its attack at 700, so the next event is the hit of mob 3 at
  // 200.
  RunNext();
  EXPECT_NE(Object(3)->StateInfo->CurrentState->AttackEndState, nullptr);
  // A target that died or left before the hit landed is an ordinary case, so no full refresh is
  // asked for.
  EXPECT_FALSE(refresh->ForceRefreshRequired());
}

TEST_F(SceneEventsTest, AHitOnATargetWithoutBattleNumbersOnlyMovesTheAttackerOn) {
  const std::string hit = R"({"h":{"t":2,"x":0.6,"d":3}})";
  // The target here is a resource: it exists but has no battle parameters. Unlike a dead or
  // missing target this is reported as an error with a full refresh, and the attacker still moves
  // on so that it is not stuck in its hit.
  Build(EventMob(1, hit, Ms(100)) + "," + EventObject(2, 50, kIdleEventState, std::nullopt));
  test_support::LogCapture logs;
  RunNext();
  EXPECT_NE(Object(1)->StateInfo->CurrentState->AttackEndState, nullptr);
  EXPECT_TRUE(refresh->ForceRefreshRequired());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "NEventAttackHit: object 2"));
}

TEST_F(SceneEventsTest, AHitInterruptsThePlayersOpeningButAMissDoesNot) {
  for (const bool missed : {false, true}) {
    // A missed hit carries no damage.
    const std::string hit =
        missed ? R"({"h":{"t":2,"x":0.6,"d":0,"m":1}})" : R"({"h":{"t":2,"x":0.6,"d":1}})";
    // The opening is due at 5000, long after the hit at 100, so it is still going on when the hit
    // lands.
    Build(EventMob(1, hit, Ms(100)) + "," +
          EventObject(2, 1, R"({"o":{"c":5}})", Ms(5000), R"(,"x":{"i":7})"));
    RunNext();
    EXPECT_EQ(Object(2)->StateInfo->CurrentState->NothingState != nullptr, !missed) << missed;
    // An interrupted opening has to lose its next state too, or it would still come due at 5000.
    EXPECT_EQ(Object(2)->StateInfo->NextState == nullptr, !missed);
    // The player's health is kept in the hero's data and not in the scene object: 10 less the
    // damage of 1 gives 9, while the miss leaves 10.
    EXPECT_EQ(data->HeroData->BattleParameters->Health, missed ? 10 : 9);
    player->Dispose();
    player.reset();
  }
}

TEST_F(SceneEventsTest, ATrapsLastAttackEndLeavesItNone) {
  // The trap has one attack left. The end of the attack uses it up, and with none left the trap
  // goes to Nothing with no further state due.
  Build(EventObject(1, 22, R"({"x":{"d":3}})", Ms(100), R"(,"b":{"p":{"hp":5},"d":{"a":1}})"));
  RunNext();
  EXPECT_EQ(Object(1)->BuildingInfo->TrapInfo->AttacksLeft, 0);
  EXPECT_NE(Object(1)->StateInfo->CurrentState->NothingState, nullptr);
  EXPECT_EQ(Object(1)->StateInfo->NextState, nullptr);
}

TEST_F(SceneEventsTest, AMiningStrokeDepletesTheMineOnlyWhenNoChopsAreLeft) {
  struct Row {
    int32_t chops, power, left;
    bool mined;
  };
  // The chops left never fall below zero: 3 less 2 leaves 1 and the mine stays, while 1 less 2
  // gives 0 and the mine is mined out.
  for (const Row row : {Row{3, 3, 0, true}, Row{3, 2, 1, false}, Row{1, 2, 0, true}}) {
    Build(EventObject(1, 1, R"({"m":{"t":6,"e":)" + std::to_string(row.power) + "}}", Ms(100),
                      R"(,"x":{"i":7})") +
          "," +
          EventObject(6, 50, kIdleEventState, std::nullopt,
                      R"(,"r":{"m":{"c":)" + std::to_string(row.chops) + "}}"));
    RunNext();
    const auto mine = Object(6);
    EXPECT_EQ(mine->ResourceInfo->MiningInfo->ChopsRemains, row.left);
    EXPECT_EQ(mine->StateInfo->CurrentState->MinedState != nullptr, row.mined);
    // Experience comes only with the stroke that mines the resource out, and it is 3 times the
    // stroke's power: 9 for the first row, 0 for the second and 6 for the third, where the power
    // of 2 counts in full though a single chop was left.
    EXPECT_EQ(data->HeroData->Experience, row.mined ? 3.0 * row.power : 0);
    if (row.mined) {
      EXPECT_EQ(mine->StateInfo->NextState->FromTime,
                (kEventNow + base::TimeSpan::FromMilliseconds(5100)));
    }
    // The player is free again after each stroke, also when the mine is not used up.
    EXPECT_NE(Object(1)->StateInfo->CurrentState->NothingState, nullptr);
    player->Dispose();
    player.reset();
  }
}

TEST_F(SceneEventsTest, TheMinedResourceLeavesAndAGoneOneIsSkipped) {
  // The mined state names the object it is about. Object 6 names itself and is removed; object 7
  // names 99, which the sector does not have.
  Build(EventObject(6, 50, R"({"e":{"t":6}})", Ms(100)) + "," +
        EventObject(7, 50, R"({"e":{"t":99}})", Ms(200)));
  RunNext();
  EXPECT_EQ(Object(6), nullptr);
  EXPECT_FALSE(refresh->ForceRefreshRequired());
  test_support::LogCapture logs;
  RunNext();
  // Object 7 leaves the mined state although nothing could be removed; had it kept that due state,
  // the search would return the same event again.
  EXPECT_NE(Object(7)->StateInfo->CurrentState->NothingState, nullptr) << "moved on";
  EXPECT_TRUE(refresh->ForceRefreshRequired());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "NEventMined: object 7"));
}

TEST_F(SceneEventsTest, ADismountClearsTheMountedTransport) {
  Build(EventObject(1, 1, R"({"i":{}})", Ms(100), R"(,"x":{"i":7})"));
  data->TransportData =
      json::FromJsonStr<std::shared_ptr<UserTransportData>>(R"({"c":5,"t":[{"i":5,"t":1}]})");
  // Without this the events of building the player would stand in front of the two expected at the
  // end, whose order is checked: first the transports, then the player's object.
  events->Deliver();
  RunNext();
  EXPECT_FALSE(data->TransportData->MountedTransportId.has_value());
  EXPECT_NE(Object(1)->StateInfo->CurrentState->NothingState, nullptr);
  EXPECT_THAT(EventTags(), ElementsAre("Transports.OnChanged", "ScenesWrapper.OnObjectChanged"));
}

TEST_F(SceneEventsTest, TheOpeningUsingAndMountingStatesComeDueWithTheirEvents) {
  // These three objects have only a state and a due time, as the search alone is tested here; none
  // of their events is run.
  Build(EventObject(1, 1, R"({"o":{"c":5}})", Ms(100)) + "," +
        EventObject(2, 1, R"({"u":{"i":5}})", Ms(200)) + "," +
        EventObject(3, 1, R"({"t":{"t":5}})", Ms(300)));
  EXPECT_EQ(Next(100), R"({"Event":"Open","ObjectId":1}@100)");
  Object(1)->StateInfo->NextState = nullptr;
  EXPECT_EQ(Next(200), R"({"Event":"Use","ObjectId":2}@200)");
  Object(2)->StateInfo->NextState = nullptr;
  EXPECT_EQ(Next(300), R"({"Event":"Mount","ObjectId":3}@300)");
}

TEST_F(SceneEventsTest, AMountMountsTheTransportAndAGoneOneOnlyMovesThePlayerOn) {
  // Transport 5 exists and 9 does not. Both rows raise the same two events and free the player, so
  // the mounted id is what tells them apart.
  for (const int32_t transportId : {5, 9}) {
    Build(EventObject(1, 1, R"({"t":{"t":)" + std::to_string(transportId) + "}}", Ms(100),
                      R"(,"x":{"i":7})"));
    data->TransportData =
        json::FromJsonStr<std::shared_ptr<UserTransportData>>(R"({"t":[{"i":5,"t":1}]})");
    events->Deliver();
    RunNext();
    EXPECT_EQ(data->TransportData->MountedTransportId,
              transportId == 5 ? std::optional<int32_t>(5) : std::nullopt);
    EXPECT_NE(Object(1)->StateInfo->CurrentState->NothingState, nullptr) << transportId;
    EXPECT_THAT(EventTags(), ElementsAre("Transports.OnChanged", "ScenesWrapper.OnObjectChanged"));
    player->Dispose();
    player.reset();
  }
}

// A sector with the player 1 using object 5 of the type, its hero worn down.
class BedEventTest : public SceneEventsTest {
 protected:
  void BuildUse(int32_t usedType) {
    Build(EventObject(1, 1, R"({"u":{"i":5}})", Ms(100), R"(,"x":{"i":7})") + "," +
          EventObject(5, usedType, kIdleEventState, std::nullopt));
    // Replaces the hero Build made with one at hunger 5, thirst 20, curse 3 and health 10. The
    // level's maximums are 20, 20 and 40, so each value has a known distance to its restored one,
    // and thirst has none.
    data->HeroData = json::FromJsonStr<std::shared_ptr<UserHeroData>>(
        R"({"lv":1,"sa":5,"th":20,"cu":3,"b":{"hp":10}})");
    data->GameSettingsData = std::make_shared<UserGameSettingsData>();
    // The bed test expects a push to be scheduled, so the player's notifications are switched on.
    data->GameSettingsData->InGameNotificationsEnabled = true;
    // Drops the events of the setup, so that a test sees those of the use alone.
    events->Deliver();
  }

  std::shared_ptr<test::FakeTimeService> clock = std::make_shared<test::FakeTimeService>();
  core::test::ScopedService<ITimeService> clockSlot{clock};
  std::shared_ptr<test::RecordingLocalNotificationService> pushes =
      std::make_shared<test::RecordingLocalNotificationService>();
  core::test::ScopedService<ILocalNotificationService> pushesSlot{pushes};
};

TEST_F(BedEventTest, TheBedRestoresTheHeroAndKeepsTheTimeBeforeItsEvent) {
  BuildUse(static_cast<int32_t>(SceneObjectTypeId::Bed));
  const base::DateTime before = kEventNow - base::TimeSpan::FromHours(5);
  // RunNext always passes kEventNow, so this test searches for the event itself and hands it a
  // time five hours earlier. That makes the time before the event differ clearly from the event's
  // own time at 100.
  auto event = data->SceneData->GetNextEvent(model, kEventNow + base::TimeSpan::FromHours(1));
  ASSERT_NE(event, nullptr);
  event->PostProcess(model, before);

  EXPECT_EQ(data->SceneData->BedLastUseTime, before) << "the time before the event, not its own";
  const SpUserHeroWrapper& hero = *player->Hero();
  EXPECT_EQ(hero.BattleParameters().Health, 40);
  EXPECT_EQ(hero.Hunger(), 20);
  EXPECT_EQ(hero.Curse(), 0);
  EXPECT_NE(Object(1)->StateInfo->CurrentState->NothingState, nullptr);
  // The queue is emptied in order, so the two Dequeue calls also check that the bed's notification
  // was put in before the restored parameters.
  const auto used = player->Notifications()->Dequeue();
  EXPECT_NE(dynamic_cast<const BedUsedNotification*>(used.get()), nullptr);
  const auto restored = std::dynamic_pointer_cast<const ParametersRestoredNotification>(
      player->Notifications()->Dequeue());
  ASSERT_NE(restored, nullptr) << "after the bed's own notification";
  // Each delta is the new value less the old one: 40 less 10 is 30, 20 less 5 is 15, 20 less 20 is
  // 0, and the curse goes from 3 to 0, hence -3.
  EXPECT_EQ(restored->DeltaHeath(), 30);
  EXPECT_EQ(restored->DeltaHunger(), 15);
  EXPECT_EQ(restored->DeltaThirst(), 0);
  EXPECT_EQ(restored->DeltaCurse(), -3);
  ASSERT_EQ(pushes->Notifications().size(), 1u);
  EXPECT_EQ(pushes->Notifications()[0]->Id(), LocalNotificationFlags::CustomFlag | 11);
  EXPECT_EQ(pushes->Notifications()[0]->TypeId(), LocalNotificationTypeId::BedReady);
  EXPECT_EQ(pushes->Notifications()[0]->Delay(), base::TimeSpan::FromDays(1));
}

TEST_F(BedEventTest, UsingAnythingElseOnlyMovesThePlayerOn) {
  // Type 22 is a trap, which can be named by the using state but restores nothing: the hunger
  // stays at 5, no use time is kept and no push is scheduled.
  BuildUse(22);
  RunNext();
  EXPECT_FALSE(data->SceneData->BedLastUseTime.has_value());
  EXPECT_EQ(player->Hero()->Hunger(), 5);
  EXPECT_TRUE(pushes->Notifications().empty());
  EXPECT_NE(Object(1)->StateInfo->CurrentState->NothingState, nullptr);
  EXPECT_THAT(SceneEventTags(), ElementsAre("ScenesWrapper.OnObjectChanged"));
}

// A sector whose container holds storage 90 with items in slots 2 and 5.
std::string EventSceneWithStorage(const std::string& objects) {
  // The two items leave gaps before and between them, so a move that packs items together can be
  // told from one that keeps their slots. The container's next storage id is 91, which keeps a new
  // storage apart from 90.
  return EventScene(1, objects,
                    R"(,"ic":{"i":3,"n":91,"g":{"90":{"i":90,"y":4,"x":3,"t":[{"i":2,"m":1},)"
                    R"({"i":5,"m":2}],"s":{"1":{"i":1,"t":20},"2":{"i":2,"t":21}}}}})");
}

TEST_F(SceneEventsTest, AnOpeningOpensTheChestAndAChestWithoutStorageStaysShut) {
  for (const bool withStorage : {true, false}) {
    Build("");
    // Storage 90 is in the sector's container and 77 is not, so the second round has a chest that
    // points at nothing.
    const std::string treasure = R"("4":{"i":4,"t":52,"p":{"p":{"x":5,"y":5}},"tr":{},"st":{"i":)" +
                                 std::string(withStorage ? "90" : "77") + "}}";
    data->SceneData->SectorScene = json::FromJsonStr<std::shared_ptr<Scene>>(EventSceneWithStorage(
        EventObject(1, 1, R"({"o":{"c":4}})", Ms(100), R"(,"x":{"i":7})") + "," + treasure));
    // Build made its player over another sector. Once SectorScene is replaced, the player has to
    // be made again, or its wrappers would still belong to the old scene.
    player->Dispose();
    player = std::make_shared<test::ModulesUser>(model, data);
    model.player = player;
    events->Deliver();
    // Clears whatever was asked for during the setup, so the flag checked below comes from the
    // opening.
    refresh->SetForceRefreshRequired(false);
    RunNext();
    EXPECT_EQ(Object(4)->TreasureInfo->IsOpened, withStorage);
    EXPECT_EQ(refresh->ForceRefreshRequired(), !withStorage);
    // The player ends the opening in both rounds, even when the chest could not be opened.
    EXPECT_NE(Object(1)->StateInfo->CurrentState->NothingState, nullptr);
    EXPECT_EQ(SceneEventTags().size(), withStorage ? 2u : 1u) << "the chest, then the player";
    player->Dispose();
    player.reset();
  }
}

TEST_F(SceneEventsTest, AnUpgradedChestKeepsItsItemsInTheirSlotsAndItsName) {
  Build("");
  data->SceneData->SectorScene = json::FromJsonStr<std::shared_ptr<Scene>>(EventSceneWithStorage(
      R"("2":{"i":2,"t":400003,"p":{"p":{"x":4,"y":4}},"st":{"i":90},"b":{"c":{"n":"Box"}},)"
      R"("si":{"i":{"n":{}},"n":{"i":{"n":{}},"t":)" +
      std::to_string(Ms(100)) + R"(}},"sa":{"u":{"s":)" + std::to_string(Ms(-1000)) + R"(,"f":)" +
      std::to_string(Ms(100)) + "}}}"));
  player->Dispose();
  player = std::make_shared<test::ModulesUser>(model, data);
  model.player = player;
  // Read before the event runs, so the check at the end sees just the 6 that the new level is
  // worth.
  const double experience = data->HeroData->Experience;
  EXPECT_EQ(Next(100), R"({"Event":"Upgrade","ObjectId":2}@100)") << "beats its state change";
  RunNext();

  // The upgrade does not change the object in place: the old one goes and another takes its
  // position, with its own id. That is why the new one is looked up by its type.
  EXPECT_EQ(Object(2), nullptr);
  const auto made = Sector().Object(SceneObjectTypeId{400004});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->BuildingInfo->ChestInfo->Name, "Box");
  EXPECT_EQ(made->Place->X(), 4);
  // The items now lie in another storage, in their old slots 2 and 5, and storage 90 is gone from
  // the container, so they are moved and not copied.
  const auto storage = Sector().Data()->Inventory->Storages[made->StorageInfo->StorageId];
  ASSERT_EQ(storage->Slots.size(), 2u);
  EXPECT_EQ(storage->Slots[0]->Index, 2);
  EXPECT_EQ(storage->Slots[1]->Index, 5);
  EXPECT_FALSE(Sector().Data()->Inventory->Storages.ContainsKey(90));
  EXPECT_EQ(data->HeroData->Experience, experience + 6);
  // The new chest brings neither the finished upgrade nor the old state change with it, so nothing
  // more comes due.
  EXPECT_EQ(Next(1000), "none");
}

TEST_F(SceneEventsTest, AnUpgradedBenchTakesItsOrderWithTheNewStorageAsSourceAndTarget) {
  Build("");
  data->SceneData->SectorScene = json::FromJsonStr<std::shared_ptr<Scene>>(EventSceneWithStorage(
      R"("2":{"i":2,"t":400030,"p":{"p":{"x":4,"y":4}},"st":{"i":90},"b":{"b":{"o":1,"r":5}},)"
      R"("sa":{"u":{"s":0,"f":)" +
      std::to_string(Ms(100)) + "}}}"));
  // The order is tied to bench 2 and uses storage 90 both as its source and as its target. The
  // upgrade replaces the bench and the storage, so all of these references have to follow.
  data->CraftingData = json::FromJsonStr<std::shared_ptr<UserCraftingData>>(
      R"({"r":2,"o":[{"i":1,"r":5,"s":2,"x":3,"u":[90],"b":2,"l":3,"a":[90],"y":1}]})");
  player->Dispose();
  player = std::make_shared<test::ModulesUser>(model, data);
  model.player = player;
  RunNext();

  const auto made = Sector().Object(SceneObjectTypeId{400031});
  ASSERT_NE(made, nullptr);
  // The link runs both ways: the bench names its order here and the order names its bench below.
  EXPECT_EQ(made->BuildingInfo->BenchInfo->OrderId, 1);
  const CraftingOrder& order = *data->CraftingData->Orders.at(0);
  EXPECT_EQ(order.BenchId, made->Id);
  const int32_t storage = made->StorageInfo->StorageId;
  EXPECT_NE(storage, 90);
  // The container stays the sector's own, 3; only the storage within it is replaced.
  EXPECT_EQ(order.SourceContainerId, 3);
  EXPECT_EQ(order.SourceStorageIds, (std::vector<int32_t>{storage}));
  EXPECT_EQ(order.TargetContainerId, 3);
  EXPECT_EQ(order.TargetStorageIds, (std::vector<int32_t>{storage}));
}

TEST_F(SceneEventsTest, AnUpgradeWithoutANextLevelIsClearedAndAsksForTheServersState) {
  Build("");
  data->SceneData->SectorScene = json::FromJsonStr<std::shared_ptr<Scene>>(EventSceneWithStorage(
      R"("2":{"i":2,"t":400005,"p":{"p":{"x":4,"y":4}},"st":{"i":90},"b":{"c":{}},)"
      R"("sa":{"u":{"s":0,"f":)" +
      std::to_string(Ms(100)) + "}}}"));
  player->Dispose();
  player = std::make_shared<test::ModulesUser>(model, data);
  model.player = player;
  RunNext();
  ASSERT_NE(Object(2), nullptr) << "kept";
  // The upgrade record must go even though nothing could be built. It would otherwise stay due and
  // be found by each following search.
  EXPECT_EQ(Object(2)->SaleableInfo->UpgradeInfo, nullptr);
  EXPECT_TRUE(refresh->ForceRefreshRequired());
  EXPECT_EQ(Next(1000), "none") << "not found again";
}

// The sector with the building 2 of the type, its upgrade due at 100 (parts: its building part),
// and the transports' part given.
class StableUpgradeTest : public SceneEventsTest {
 protected:
  void BuildUpgrade(int32_t type, const std::string& building, const std::string& transports) {
    // The building text is put in as the object's whole building part: "{}" is a building without
    // a stable, and a part with "s" names the stable's transport.
    Build(R"("2":{"i":2,"t":)" + std::to_string(type) + R"(,"p":{"p":{"x":4,"y":4}},"b":)" +
          building + R"(,"sa":{"u":{"s":0,"f":)" + std::to_string(Ms(100)) + "}}}");
    // The transports are set after Build and the player is not made again, unlike in the tests
    // that replace the sector.
    data->TransportData = json::FromJsonStr<std::shared_ptr<UserTransportData>>(transports);
    events->Deliver();
  }

  std::shared_ptr<SceneObject> Made(int32_t type) {
    // Looks the object up by type, since an upgraded building has a new id. The result is null
    // when there is none, so a test has to check it before going on.
    return Sector().Object(static_cast<SceneObjectTypeId>(type));
  }
  std::shared_ptr<Transport> TransportOf(const SceneObject& stable) {
    // Follows the stable's own link, so the stable must have its stable part. The result is null
    // when no transport has that id.
    return player->Transports()->One(stable.BuildingInfo->StableInfo->TransportId);
  }
};

TEST_F(StableUpgradeTest, ANewStableGetsANewTransportWithAnEmptyStorageStandingAtTheScene) {
  // The ids are chosen to be told apart: the next transport id is 3 and the next storage id is 4.
  // Transport 1 belongs to no stable here and must be left alone.
  BuildUpgrade(400010, "{}", R"({"n":3,"t":[{"i":1,"t":1}],"i":{"i":50,"n":4,"g":{}}})");
  RunNext();

  const auto made = Made(400011);
  ASSERT_NE(made, nullptr);
  const auto transport = TransportOf(*made);
  ASSERT_NE(transport, nullptr);
  EXPECT_EQ(transport->Id, 3);
  // Taking the id 3 has to move the counter on to 4, so that the next transport cannot get the
  // same one.
  EXPECT_EQ(data->TransportData->NextTransportId, 4);
  EXPECT_EQ(transport->TypeId, TransportTypeId::Horse);
  // The energy of 100 and the storage type 5 below come from the static data of the transport
  // type, not from the building.
  EXPECT_EQ(transport->EnergyInfo->Energy, 100) << "made by its type";
  EXPECT_TRUE(transport->IsLocatedAt(EntityId::User(7), 1));
  EXPECT_EQ(transport->StorageId, 4);
  const InventoryContainer& container = *data->TransportData->Inventory;
  ASSERT_TRUE(container.Storages.ContainsKey(4));
  EXPECT_EQ(container.Storages[4]->TypeId, StorageTypeId{5});
  EXPECT_TRUE(container.Storages[4]->Items.empty());
  // The old transport 1 and the new one; the building had no stable before, so there was no
  // transport to replace.
  EXPECT_EQ(data->TransportData->Transports->size(), 2u) << "nothing removed";
  EXPECT_THAT(EventTags(), ::testing::Contains("Transports.OnChanged"));
  EXPECT_FALSE(refresh->ForceRefreshRequired());
}

TEST_F(StableUpgradeTest, AnUpgradedStablesTransportHandsItsItemsToTheNewOneAndGoes) {
  // Transport 2 has storage 1 with one item in slot 3. A slot other than the first is needed to
  // see that the item's place is not kept.
  BuildUpgrade(400011, R"({"s":{"i":2}})",
               R"({"n":3,"t":[{"i":2,"t":1,"s":1,"o":{"f":{"i":7,"t":0},"h":1}}],)"
               R"("i":{"i":50,"n":2,"g":{"1":{"i":1,"y":5,"x":2,"t":[{"i":3,"m":1}],)"
               R"("s":{"1":{"i":1,"t":20}}}}}})");
  RunNext();

  const auto made = Made(400012);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->BuildingInfo->StableInfo->TransportId, 3);
  EXPECT_EQ(player->Transports()->One(2), nullptr) << "the old transport goes";
  const InventoryContainer& container = *data->TransportData->Inventory;
  // The old storage is removed along with its transport, so its item exists only in the new one.
  EXPECT_FALSE(container.Storages.ContainsKey(1)) << "with its storage";
  const auto transport = TransportOf(*made);
  ASSERT_NE(transport, nullptr);
  const InventoryStorage& storage = *container.Storages[transport->StorageId];
  ASSERT_EQ(storage.Items.size(), 1u);
  EXPECT_EQ(storage.Items.begin()->second->TypeId, InventoryItemTypeId{20});
  // The item is put into the first free slot of the new storage, 0, whereas a chest's upgrade
  // keeps the slots as they were.
  EXPECT_EQ(storage.Slots.at(0)->Index, 0) << "not in its old slot";
}

TEST_F(StableUpgradeTest, WithoutTheTransportsContainerTheNewStableKeepsTheOldTransport) {
  // The same stable and transport as in the test before, but the transports' data has no
  // container, so no storage can be made for a new transport.
  BuildUpgrade(400011, R"({"s":{"i":2}})",
               R"({"n":3,"t":[{"i":2,"t":1,"s":1,"o":{"f":{"i":7,"t":0},"h":1}}]})");
  test_support::LogCapture logs;
  RunNext();

  const auto made = Made(400012);
  ASSERT_NE(made, nullptr) << "the upgrade itself goes on";
  EXPECT_EQ(made->BuildingInfo->StableInfo->TransportId, 2);
  EXPECT_NE(player->Transports()->One(2), nullptr);
  // The counter is still 3, so the failed attempt used up no transport id, and the new stable goes
  // on naming transport 2.
  EXPECT_EQ(data->TransportData->NextTransportId, 3);
  EXPECT_TRUE(refresh->ForceRefreshRequired());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "the stable's new transport"));
}

}  // namespace
}  // namespace game
