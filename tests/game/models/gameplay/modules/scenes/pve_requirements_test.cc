// What a visit to a PvE location requires and the rules of event locations, over a player's
// model built from its record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/pve_scene_requirements.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_common_data.h"
#include "json/json_main.h"
#include "support/modules_user.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// Scene object types A 50001 -> B 50002 -> C 50003, one level chain; scene types 901 (an event),
// 1 (PvE) and 700 (neither).
constexpr const char* kRequirementsStatics =
    R"({"client_localization":{},"s":{"s":[{"i":50001,"nl":50002},)"
    R"({"i":50002,"nl":50003,"pl":50001},{"i":50003,"pl":50002}],"v":[],"b":[],)"
    R"("t":[{"i":901,"p":{"v":{}}},{"i":1,"p":{}},{"i":700}]}})";

// These ids are spelled out again as plain numbers in the statics above and in the JSON
// requirements of the cases below, so a change here must be repeated in both.
constexpr SceneObjectTypeId kLevelA = static_cast<SceneObjectTypeId>(50001);
constexpr SceneObjectTypeId kLevelB = static_cast<SceneObjectTypeId>(50002);
constexpr SceneObjectTypeId kLevelC = static_cast<SceneObjectTypeId>(50003);
// Player's map data is keyed by this type, both for given counts and for creation times. In the
// statics it is the entry whose "p" holds a "v"; type 1 has a "p" without it.
constexpr int32_t kEventType = 901;

// The model's normalization time, used instead of the clock. The cases count back from it, so a
// limit can be hit exactly, with no drift between arranging and checking.
const base::DateTime kRequirementsNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

// The player's scenes: a sector with objects of the given types and PvE scenes of the given
// scene types.
std::string Scenes(const std::vector<SceneObjectTypeId>& sector, const std::vector<int32_t>& pve) {
  std::string objects;
  // Ids follow the order of the vector and start at 1: {kLevelB, kLevelA} gives object 1 of type
  // 50002 and object 2 of type 50001. The same number serves as the map key and as "i".
  int32_t id = 0;
  for (SceneObjectTypeId type : sector) {
    ++id;
    if (!objects.empty()) objects += ",";
    objects += R"(")" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
               std::to_string(static_cast<int32_t>(type)) + "}";
  }
  std::string scenes;
  for (int32_t type : pve) {
    if (!scenes.empty()) scenes += ",";
    // The id is 10 plus the length of the text built so far, not a running count. For {1, 901} the
    // first scene gets 10; its 14 characters and the comma then give the second 25. The text grows
    // with each scene, so the ids stay distinct but are not consecutive.
    scenes += R"({"i":)" + std::to_string(10 + static_cast<int32_t>(scenes.size())) + R"(,"t":)" +
              std::to_string(type) + "}";
  }
  // With both lists empty this still writes "so":{} and "sp":[], so the record holds a sector of
  // type 700 and an empty list of PvE scenes, not missing ones.
  return R"({"so":{"i":1,"t":700,"so":{)" + objects + R"(}},"sp":[)" + scenes + "]}";
}

// Serves the statics and builds a player's model over the record that ModulesUserBed keeps in
// data. Tests change the record directly and then ask a requirement through model. Plain record
// fields can be replaced in place, but new scenes must go through SetScenes, because the player
// wraps them.
class PveRequirementsTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  // The statics are served first and the common and map data are filled in before SetScenes builds
  // the first player over the record. StatsData is not set here; a case that needs it creates it.
  PveRequirementsTest() {
    statics->Set(test::ReadStaticData(kRequirementsStatics));
    data->NormalizationTime = kRequirementsNow;
    data->CommonData = std::make_shared<UserCommonData>();
    data->MapData = std::make_shared<UserMapData>();
    SetScenes({}, {});
  }
  // Runs before the members are destroyed, so the statics are still served while the player and
  // then the user are disposed.
  ~PveRequirementsTest() override {
    if (player) player->Dispose();
    user->Dispose();
  }

  // The player's model anew over the record, so that its scene wrappers follow it.
  void SetScenes(const std::vector<SceneObjectTypeId>& sector, const std::vector<int32_t>& pve) {
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(Scenes(sector, pve));
    // The old player is disposed before another is built over the same record. On the first call,
    // from the constructor, there is none yet.
    if (player) player->Dispose();
    player = std::make_shared<test::ModulesUser>(model, data);
    // Requirements reach the player through model; without this line they would go on reading the
    // disposed one.
    model.player = player;
  }
  // Refers to the served statics themselves, which later checks read again, so a test that wants
  // other rules has to copy the type first.
  const SceneType& EventType() const {
    return *statics->Data()->UserScene->Scene(static_cast<SceneTypeId>(kEventType));
  }
  // Parts left out of the JSON stay unset, which is how a case picks the rule under test. The
  // event type is passed along because the given count and creation time are looked up for that
  // type.
  bool Satisfied(const char* requirement) const {
    return json::FromJsonStr<PveEventSceneRequirement>(requirement)->Satisfied(model, EventType());
  }

  // Declared before the slot, which is initialized from it. Members are destroyed in reverse, so
  // the slot is gone before this reference to the service is released.
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<test::ModulesUser> player;
};

TEST_F(PveRequirementsTest, EachEventRuleReadsItsOwnPartOfThePlayersModel) {
  const base::TimeSpan day = base::TimeSpan::FromDays(1);
  struct Case {
    const char* name;
    // Runs after the loop has reset the record, so it sets up just what differs from a player with
    // no history and no scenes.
    std::function<void()> arrange;
    const char* requirement;
    bool satisfied;
  };
  // Starts a new dictionary, so the count given here is its one entry.
  auto given = [this](int32_t times) {
    data->MapData->EventsGivenTimes.emplace();
    data->MapData->EventsGivenTimes->Add(kEventType, times);
  };
  // Takes the type as a parameter so that a case can store a time under a type other than the
  // event and show that it is ignored.
  auto created = [this](int32_t type, base::DateTime time) {
    data->MapData->EventsCreationTimes.emplace();
    data->MapData->EventsCreationTimes->Add(type, time);
  };
  auto signedIn = [this](std::optional<base::DateTime> previous) {
    data->CommonData->LastSignInTimePrev = previous;
  };
  // The reset leaves no statistics, so they are created here. A count of 0 therefore differs from
  // the case without statistics: the entry exists, yet the player still counts as never having
  // moved.
  auto moved = [this](int32_t count) {
    data->StatsData = std::make_shared<UserStatsData>();
    data->StatsData->SceneMovements.Add(700, count);
  };
  // Durations in the JSON are in ticks of 100 nanoseconds: 864000000000 is one day and
  // 2592000000000 three. The limits differ at the edge. A given count must be below "t", so with 2
  // one passes and two fails. An absence must be longer than "t", so exactly three days fails. The
  // time since creation must reach "s", so exactly 24 hours passes and 23 fails.
  const Case cases[] = {
      {"no part", [] {}, "{}", true},
      {"given never", [] {}, R"({"g":{"t":2}})", true},
      {"given once of two", [&] { given(1); }, R"({"g":{"t":2}})", true},
      {"given twice of two", [&] { given(2); }, R"({"g":{"t":2}})", false},
      {"absent, never signed in before", [&] { signedIn(std::nullopt); },
       R"({"a":{"t":2592000000000}})", false},
      {"absent four days", [&] { signedIn(kRequirementsNow - base::TimeSpan::FromDays(4)); },
       R"({"a":{"t":2592000000000}})", true},
      {"absent exactly three days",
       [&] { signedIn(kRequirementsNow - base::TimeSpan::FromDays(3)); },
       R"({"a":{"t":2592000000000}})", false},
      {"never moved, no statistics", [] {}, R"({"f":{}})", true},
      {"moved with a zero count", [&] { moved(0); }, R"({"f":{}})", true},
      {"moved once", [&] { moved(1); }, R"({"f":{}})", false},
      {"built A and B, A in the sector", [&] { SetScenes({kLevelA}, {}); },
       R"({"c":{"i":[50001,50002]}})", false},
      {"built A and B, both in the sector",
       [&] {
         // B comes before A in the sector while the requirement lists A first, so the match can't
         // depend on order. With A alone the same list fails: both listed types must be there.
         SetScenes({kLevelB, kLevelA}, {});
       },
       R"({"c":{"i":[50001,50002]}})", true},
      {"built B, only its higher level C", [&] { SetScenes({kLevelC}, {}); },
       R"({"c":{"i":[50002]}})", false},
      {"built nothing listed", [] {}, R"({"c":{"i":[]}})", true},
      {"an event scene held",
       [&] {
         // One event scene is enough to fail the rule, even behind a scene of type 1.
         SetScenes({}, {1, kEventType});
       },
       R"({"n":{}})", false},
      {"only PvE scenes held",
       [&] {
         SetScenes({}, {1, 1});
       },
       R"({"n":{}})", true},
      {"no creation time kept", [] {}, R"({"w":{"s":864000000000}})", true},
      {"only another type's time kept", [&] { created(1, kRequirementsNow); },
       R"({"w":{"s":864000000000}})", true},
      {"created 25 hours ago",
       [&] { created(kEventType, kRequirementsNow - base::TimeSpan::FromHours(25)); },
       R"({"w":{"s":864000000000}})", true},
      {"created exactly a day ago", [&] { created(kEventType, kRequirementsNow - day); },
       R"({"w":{"s":864000000000}})", true},
      {"created 23 hours ago",
       [&] { created(kEventType, kRequirementsNow - base::TimeSpan::FromHours(23)); },
       R"({"w":{"s":864000000000}})", false},
      // The first part present decides: the given times hold, the absence would not.
      {"two parts", [&] { signedIn(std::nullopt); }, R"({"g":{"t":1},"a":{"t":0}})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object drops both the given counts and the creation times of the case before;
    // otherwise an earlier count could decide a later case.
    data->MapData = std::make_shared<UserMapData>();
    data->CommonData->LastSignInTimePrev.reset();
    data->StatsData.reset();
    // Comes before arrange, which may call SetScenes again with the scenes of its own case.
    SetScenes({}, {});
    c.arrange();
    EXPECT_EQ(Satisfied(c.requirement), c.satisfied);
  }
}

TEST_F(PveRequirementsTest, AnEventTypesRulesMustAllHoldInListOrder) {
  auto type = std::make_shared<SceneType>(EventType());
  // Copying the scene type copies just the pointer to its PvE part, so that part is copied too.
  // Without this, the assignment below would put the rules into the served statics, and the last
  // check, which expects EventType() to have none, would see them.
  type->PveInfo = std::make_shared<PveSceneTypeInfo>(*type->PveInfo);
  type->PveInfo->EventInfo = json::FromJsonStr<std::shared_ptr<PveEventSceneTypeInfo>>(
      R"({"r":[{"g":{"t":2}},{"w":{"s":864000000000}}]})");
  struct Case {
    int32_t given;
    int32_t hoursAgo;
    bool satisfied;
  };
  // The first row meets both rules: 1 is below 2 and 25 hours is past a day. Each other row breaks
  // one rule, the count with 2 and the time with 23 hours, so neither rule can be skipped
  // unnoticed.
  const Case cases[] = {{1, 25, true}, {2, 25, false}, {1, 23, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.given) + " given, created " + std::to_string(c.hoursAgo) +
                 " hours ago");
    data->MapData->EventsGivenTimes.emplace();
    data->MapData->EventsGivenTimes->Add(kEventType, c.given);
    data->MapData->EventsCreationTimes.emplace();
    data->MapData->EventsCreationTimes->Add(
        kEventType, kRequirementsNow - base::TimeSpan::FromHours(c.hoursAgo));
    EXPECT_EQ(PveEventSceneTypeInfo::AreRequirementsSatisfied(model, *type), c.satisfied);
  }
  // Without an event part, or without its list, nothing is required.
  EXPECT_TRUE(PveEventSceneTypeInfo::AreRequirementsSatisfied(
      model, *statics->Data()->UserScene->Scene(static_cast<SceneTypeId>(700))));
  EXPECT_TRUE(PveEventSceneTypeInfo::AreRequirementsSatisfied(model, EventType()));
}

TEST_F(PveRequirementsTest, ASceneObjectIsMetByItsTypeOrAHigherLevelInTheSector) {
  struct Case {
    const char* name;
    std::vector<SceneObjectTypeId> sector;
    SceneObjectTypeId required;
    std::optional<std::string> error;  // none: allowed
  };
  // For "two levels up" the search goes from A through B to C although B is not in the sector, so
  // a gap in the levels must not end it. The last row shows that the chain is followed upward
  // only: A and B don't stand in for C. The message names the required type, not what was found.
  const Case cases[] = {
      {"the type itself", {kLevelA}, kLevelA, std::nullopt},
      {"two levels up", {kLevelC}, kLevelA, std::nullopt},
      {"nothing of the chain",
       {},
       kLevelA,
       "Object '" + ToString(kLevelA) + "' is not present on sector."},
      {"only a lower level",
       {kLevelA, kLevelB},
       kLevelC,
       "Object '" + ToString(kLevelC) + "' is not present on sector."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetScenes(c.sector, {});
    PveSceneRequirements requirements;
    requirements.SceneObjects.emplace();
    requirements.SceneObjects->push_back(PveSceneRequirementSceneObject{c.required});
    const auto error = requirements.Validate(model);
    // Has to be an ASSERT: past this point both errors are dereferenced, so the test must stop if
    // just one of them is set.
    ASSERT_EQ(error.has_value(), c.error.has_value());
    if (!error) continue;
    EXPECT_EQ(error->Code(), 166);
    EXPECT_EQ(std::string(error->what()), *c.error);
  }
}

TEST_F(PveRequirementsTest, AMissingSceneObjectIsReportedBeforeTheInventoryIsAsked) {
  // The player has no pockets: asking them would find nothing.
  auto requirements =
      json::FromJsonStr<PveSceneRequirements>(R"({"l":[{"t":50002}],"i":[{"t":7,"b":true}]})");
  const auto error = requirements->Validate(model);
  ASSERT_TRUE(error);
  // The sector is empty, so object 50002 is missing, and 166 is the code the previous test gets
  // for that. It tells which of the two requirements was reported.
  EXPECT_EQ(error->Code(), 166);
}

TEST_F(PveRequirementsTest, ApplyTakesNothingWithoutConsumablesAndRaisesTheInventoryEventOnce) {
  // With no inventory list at all, the shared empty undo state comes back and no event is raised,
  // unlike the list of non-consumables below.
  EXPECT_EQ(PveSceneRequirements{}.Apply(model), UndoState::EmptyGameplay());
  EXPECT_TRUE(events->Recorded().empty());

  auto requirements =
      json::FromJsonStr<PveSceneRequirements>(R"({"i":[{"t":7,"b":false},{"t":8,"b":false}]})");
  // Neither item is consumable, so there is nothing to undo, yet the inventory event is raised.
  // Two items give one record: it is raised per call, not per item.
  EXPECT_EQ(requirements->Apply(model), UndoState::EmptyGameplay());
  EXPECT_EQ(events->Recorded(),
            std::vector<std::string>{"InventoryWrapper.OnChanged(IGameplayModelReadonly)"});

  // A consumable is taken from the pockets and backpack; a player without them gives nothing and
  // the change is announced once more.
  auto consumable = json::FromJsonStr<PveSceneRequirements>(R"({"i":[{"t":7,"b":1}]})");
  (void)consumable->Apply(model);
  // The recorder is not cleared between calls, so this is one event from the call before and one
  // from this call.
  EXPECT_EQ(events->Recorded().size(), 2u);
}

}  // namespace
}  // namespace game
