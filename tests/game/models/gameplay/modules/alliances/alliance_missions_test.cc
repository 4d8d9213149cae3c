// The alliance missions' model: the claim rule and the other checks with their messages, the
// points tracking of each kind with its undo, the pushes planned when an alliance is loaded, the
// missed rewards, the closing scene and the alliance side's merge.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_mission_expire_soon_notification.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"
#include "support/log_capture.h"
#include "support/recording_local_notification_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Types: 1 experience (threshold 50, steps at 100 and 300), 2 food crafting (step at 10), 3 mining
// (no steps), 4 kills of the Common table, 5 kills of a table the points lack. Points: the
// product 31 is worth 10, the object 40 mined 7, the hog (2) killed 3. The timetable: [Experience
// 60, cooldown 30, Pve 60, cooldown 30] from 2026-06-01 00:00 UTC. Goods: planks (20).
constexpr const char* kMissionsStatic =
    R"("ld":{"z":1,"am":{"x":0.5,"i":[)"
    R"({"c":1,"i":1,"m":50,"r":{"i":[{"p":300,"c":2,"b":20},{"p":100,"c":1,"b":20}]},"e":{}},)"
    R"({"c":2,"i":2,"r":{"i":[{"p":10,"c":1,"b":20}]},"o":{"a":2}},)"
    R"({"c":2,"i":3,"r":{"i":[]},"o":{"a":1}},)"
    R"({"c":3,"i":4,"r":{"i":[{"p":5,"c":1}]},"v":{"a":1}},)"
    R"({"c":3,"i":5,"r":{"i":[{"p":5,"c":1}]},"v":{"a":2}}],)"
    R"("o":{"p":{"i":[{"c":2,"i":{"31":10}},{"c":1,"o":{"40":7}}]},"v":{"i":[{"c":1,"v":{"2":3}}]}},)"
    R"("s":{"s":1780272000000,"e":[{"d":60,"m":{"c":1}},{"d":30,"c":{}},{"d":60,"m":{"c":3}},)"
    R"({"d":30,"c":{}}]},"p":{"i":{}}}},)"
    R"("d":{"i":[{"i":20,"v":{"i":3}}]},"i":{"i":[{"i":3,"t":{"m":50}}]})";

// The player in alliance 77 with a running experience mission (1), a finished one (2), a food
// crafting one (3), a mining one (4), kill missions (5, 6) and one of a type the data lacks (7).
constexpr const char* kPlayerMissions =
    R"({"i":77,"r":90,"a":[],"n":[],"m":{"i":[{"t":1,"i":1},{"t":1,"i":2,"f":true},)"
    R"({"t":2,"i":3},{"t":3,"i":4},{"t":4,"i":5},{"t":5,"i":6},{"t":99,"i":7}],"u":[]}})";

// In the first cooldown of the timetable's cycle from 12:00: the Pve slot starts at 13:30.
base::DateTime Now() { return base::DateTime(2026, 6, 2, 13, 10, 0, base::DateTimeKind::Utc); }

// The id of the new-mission push has all the id bits set instead of a mission's number. There is
// one such push for the whole timetable, and the tests use this id to tell its cancels from those
// of the expiry pushes.
constexpr int32_t kNewMissionPushId =
    LocalNotificationFlags::NewAllianceMissionAvailable | LocalNotificationFlags::IdMask;

// Gives the refusal's message, or "allowed" when the check returns normally. It also expects code
// 0 on each refusal, so a rule that starts to answer with another code fails here even if its text
// stays the same.
std::string MissionRefusal(const std::function<void()>& check) {
  try {
    check();
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
    return e.what();
  }
  return "allowed";
}

// Gives the tests a player with the missions above, and helpers that read the raw data next to the
// wrapper under test.
class AllianceMissionsTest : public test::HeroFixture {
 protected:
  // kMissionsStatic holds bare JSON members, so the braces and the hero levels are added here. The
  // bank storage starts empty, which lets a test read Planks() as exactly what was given. The
  // normalization time is minute 70 of the cycle: 37 hours and 10 minutes after the start are 2230
  // minutes, and 12 cycles take 2160.
  AllianceMissionsTest() {
    SetStatic(std::string(R"({"h":)") + test::kHeroLevels + "," + kMissionsStatic + "}");
    data->AllianceData = json::FromJsonStr<std::shared_ptr<UserAllianceData>>(kPlayerMissions);
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    data->NormalizationTime = Now();
  }
  SpUserAllianceMissionsWrapper& Missions() { return user->Alliance()->Missions(); }
  // Searches the data itself, not the wrapper, and returns a reference that a test may change. An
  // unknown id throws, which ends the test instead of handing out a reference to nothing.
  UserAllianceMission& Mission(int32_t id) {
    for (const auto& mission : *data->AllianceData->Missions->All) {
      if (mission->Id == id) return *mission;
    }
    throw std::logic_error("no mission");
  }
  const StaticAllianceMissionsData* Statics() { return &*staticData->Data()->Alliance->Missions; }
  // Points and total points of missions 1 to 7.
  std::vector<std::pair<int32_t, int32_t>> Points() {
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int32_t id = 1; id <= 7; ++id)
      points.emplace_back(Mission(id).Points, Mission(id).TotalPoints);
    return points;
  }
  int32_t Planks() { return user->BankStorage()->CountOf(static_cast<BankItemTypeId>(20)); }
  size_t Reports() {
    // The reports data, or its list, may be absent while no report has been made; both count as 0.
    return data->ReportsData && data->ReportsData->All ? data->ReportsData->All->size() : 0;
  }
};

using Gains = std::vector<std::pair<int32_t, int32_t>>;

// The checks run in a fixed order: finished, already claimed, the player's threshold, then the
// alliance's lowest step. The first two cases also fail the later checks, so their messages prove
// the order.
TEST_F(AllianceMissionsTest, TheClaimRuleRefusesInItsOrderWithTheValues) {
  struct Case {
    const char* name;
    bool finished;
    bool claimed;
    int32_t points;
    int32_t total;
    int32_t typeId;
    const char* message;
  };
  // Type 1 lists its steps as 300 and then 100, and the refusal names 100: the lowest step is
  // found by value, not by position. Type 3 has neither a threshold nor steps, so it can be
  // claimed with 0 points. An unknown type is refused by the lookup of its static data.
  const Case cases[] = {
      {"running, below both", false, false, 0, 0, 1,
       "Couldn't claim reward for [ 9 ] mission: mission is not finished."},
      {"claimed, below both", true, true, 0, 0, 1,
       "Couldn't claim reward for [ 9 ] mission: reward is already taken."},
      {"player below the threshold", true, false, 40, 500, 1,
       "Couldn't claim reward for [ 9 ] mission: user has only [ 40 ], but at least [ 50 ] are "
       "required."},
      {"alliance below the lowest step", true, false, 60, 90, 1,
       "Couldn't claim reward for [ 9 ] mission: alliance has only [ 90 ], but at least [ 100 ] "
       "are "
       "required."},
      {"alliance at the lowest step", true, false, 60, 100, 1, ""},
      {"a type without steps", true, false, 0, 0, 3, ""},
      {"a type the data lacks", true, false, 60, 100, 99,
       "Couldn't find alliance mission type with [ 99 ] id."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mission is built by hand and belongs to no player, so this part tests the rule without
    // the lookup by id.
    UserAllianceMission mission;
    mission.Id = 9;
    mission.TypeId = c.typeId;
    mission.Finished = c.finished;
    mission.RewardClaimed = c.claimed;
    mission.Points = c.points;
    mission.TotalPoints = c.total;
    // The text is filled beforehand so that the allowed cases prove something: their expected
    // message is empty, and CanClaimReward has to clear what was there.
    std::string error = "stale";
    // An empty message in the table stands for a claim that is allowed.
    EXPECT_EQ(mission.CanClaimReward(Statics(), error), *c.message == '\0');
    EXPECT_EQ(error, c.message);
  }
  // Through the player's missions: the lookup first, then the rule.
  EXPECT_EQ(MissionRefusal([&] { Missions().EnsureCanClaimReward(8); }),
            "Couldn't find alliance mission type with [ 8 ] id. There are only [ TypeId: 1 | Id: "
            "1, TypeId: 1 | Id: 2, TypeId: 2 | Id: 3, TypeId: 3 | Id: 4, TypeId: 4 | Id: 5, "
            "TypeId: 5 | Id: 6, TypeId: 99 | Id: 7 ].");
  // Mission 1 exists but is still running, so the lookup passes and the refusal comes from the
  // rule.
  EXPECT_EQ(MissionRefusal([&] { Missions().EnsureCanClaimReward(1); }),
            "Couldn't claim reward for [ 1 ] mission: mission is not finished.");
}

// Track hands a PointsTrack to the given function, which picks the kind of gain and returns its
// undo. Each case starts from zero because the undo of the case before has taken its gain back.
TEST_F(AllianceMissionsTest, EachKindOfTrackingGainsItsMissionsAndItsUndoSelectsAgain) {
  using Track = SpUserAllianceMissionsWrapper::PointsTrack;
  struct Case {
    const char* name;
    std::function<UndoStatePtr<IGameplayModel>(Track&)> track;
    Gains gained;
  };
  // The gains are listed in the order of missions 1 to 7, as points and total points. Crafting 4
  // pieces of product 31 at 10 points each gives 40 to mission 3 in both numbers.
  const Case cases[] = {
      // 0.5 × 3 is 1; the finished mission 2 gains nothing.
      {"experience",
       [](Track& t) { return t.Experience(3); },
       {{1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"crafting 4 worth 10",
       [](Track& t) { return t.Craft(31, 4); },
       {{0, 0}, {0, 0}, {40, 40}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {"mining",
       [](Track& t) { return t.MineOrCollect(static_cast<SceneObjectTypeId>(40)); },
       {{0, 0}, {0, 0}, {0, 0}, {7, 7}, {0, 0}, {0, 0}, {0, 0}}},
      {"mining an object the table lacks",
       [](Track& t) { return t.MineOrCollect(static_cast<SceneObjectTypeId>(41)); },
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      // Mission 6's table is missing and mission 7's type: both gain nothing, the rest go on.
      {"a kill",
       [](Track& t) { return t.Kill(static_cast<SceneObjectTypeId>(2)); },
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 3}, {0, 0}, {0, 0}}},
  };
  const Gains none(7, {0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UndoStatePtr<IGameplayModel> undo = Missions().Track(c.track);
    // The full list is compared, so the missions that must not gain are checked together with the
    // one that must.
    EXPECT_EQ(Points(), c.gained);
    undo->Undo(*model);
    EXPECT_EQ(Points(), none);
  }

  // A mission that finished before the undo keeps what it gained.
  const UndoStatePtr<IGameplayModel> undo =
      Missions().Track([](Track& t) { return t.Craft(31, 1); });
  // Finishing the mission between the gain and the undo shows that the undo chooses its missions
  // by their state at that time. It does not replay a stored list, so the 10 points stay.
  Mission(3).Finished = true;
  undo->Undo(*model);
  EXPECT_EQ(Mission(3).Points, 10);
  EXPECT_EQ(Mission(3).TotalPoints, 10);
}

TEST_F(AllianceMissionsTest, TrackingNeverOverflowsAndTellsAStaticGapOnce) {
  test_support::LogCapture logs;
  // The two counters reach the limit in different ways. The points start 5 below it, while the
  // total starts at 0 and gets there because 10 times the largest int32 is itself too big. Both
  // have to stop at the maximum instead of wrapping to a negative number.
  Mission(3).Points = std::numeric_limits<int32_t>::max() - 5;
  (void)Missions().Track([](auto& t) { return t.Craft(31, std::numeric_limits<int32_t>::max()); });
  EXPECT_EQ(Mission(3).Points, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Mission(3).TotalPoints, std::numeric_limits<int32_t>::max());
  (void)Missions().Track([](auto& t) { return t.Kill(static_cast<SceneObjectTypeId>(2)); });
  (void)Missions().Track([](auto& t) { return t.Kill(static_cast<SceneObjectTypeId>(2)); });
  // Told once in the process, whichever test met it first.
  EXPECT_LE(logs.CountStartingWith("Couldn't find points item for [ SpecificUndead ] category."),
            1u);

  // A player without missions gets an undo that does nothing.
  data->AllianceData->Missions.reset();
  // With no missions there is nothing to take back, so the shared empty undo is returned. The
  // comparison below checks that it is that very object, and calling Undo on it must still work.
  const auto undo = Missions().Track([](auto& t) { return t.Experience(100); });
  undo->Undo(*model);
  EXPECT_EQ(undo, UndoState::EmptyGameplay());
}

// The outro needs a mission that is finished and whose outro has not been shown yet. Mission 1 is
// running and is refused; mission 2 is finished and passes once.
TEST_F(AllianceMissionsTest, TheOutroIsMarkedOnceAFinishedMissionIsOverAndItsUndoClearsIt) {
  EXPECT_EQ(MissionRefusal([&] { Missions().EnsureCanWatchOutro(1); }),
            "Couldn't watch outro of [ 1 ] mission: it is not finished yet.");
  EXPECT_EQ(MissionRefusal([&] { Missions().EnsureCanWatchOutro(2); }), "allowed");
  const UndoStatePtr<IGameplayModel> undo = Missions().WatchOutro(2);
  EXPECT_TRUE(Mission(2).OutroShown);
  // The mark set by WatchOutro is what the check reads, so a second viewing is refused until the
  // undo clears it.
  EXPECT_EQ(MissionRefusal([&] { Missions().EnsureCanWatchOutro(2); }),
            "Couldn't watch outro of [ 2 ] mission: outro was already shown.");
  undo->Undo(*model);
  EXPECT_FALSE(Mission(2).OutroShown);
}

TEST_F(AllianceMissionsTest, MissedRewardsAreGivenInOrderWithAReportEachOrNoneAtAll) {
  EXPECT_FALSE(Missions().HasMissedRewards());
  EXPECT_EQ(MissionRefusal([&] { Missions().EnsureCanClaimMissedRewards(); }),
            "Couldn't claim missed rewards: they're empty.");

  // The second prize names a good the data lacks: nothing is given and the list stays.
  data->AllianceData->Missions->MissedRewards =
      json::FromJsonStr<std::vector<std::shared_ptr<Prize>>>(R"([{"i":{"20":2}},{"i":{"21":1}}])");
  // The first prize is valid and comes before the faulty one, so zero planks afterwards show that
  // it was not left half applied.
  EXPECT_THROW(Missions().ClaimMissedRewards(), core::LogicException);
  EXPECT_EQ(Planks(), 0);
  // Both prizes stay in the list, the valid one too, so nothing of the failed claim is lost on the
  // player's side.
  EXPECT_EQ(data->AllianceData->Missions->MissedRewards->size(), 2u);
  // The failed claim also asks for a forced refresh of the player's data.
  EXPECT_TRUE(autoRefresh->ForceRefreshRequired());

  data->AllianceData->Missions->MissedRewards =
      json::FromJsonStr<std::vector<std::shared_ptr<Prize>>>(R"([{"i":{"20":2}},{"i":{"20":3}}])");
  EXPECT_TRUE(Missions().HasMissedRewards());
  Missions().ClaimMissedRewards();
  // 2 planks from the first prize and 3 from the second. The failed attempt above added none,
  // otherwise the sum would be higher.
  EXPECT_EQ(Planks(), 5);
  // One report for each prize, not one for the whole claim.
  EXPECT_EQ(Reports(), 2u);
  EXPECT_FALSE(Missions().HasMissedRewards());
}

// Adds a recording notification service and an alliance with a mission about to end, so the tests
// can read which pushes OnCreate planned or cancelled.
class AllianceMissionsPushesTest : public AllianceMissionsTest {
 protected:
  // The loaded alliance 77 whose first running mission (1, after a finished one) ends `left`
  // from the normalization time.
  std::shared_ptr<SpAllianceWrapper> Loaded(base::TimeSpan left, int32_t missionId = 1) {
    // The end is written in Unix milliseconds and counted from Now(), the value the fixture also
    // uses as normalization time. A test that changes NormalizationTime afterwards does not move
    // this end.
    auto alliance = std::make_shared<AllianceGameData>();
    alliance->Missions = json::FromJsonStr<std::shared_ptr<AllianceMissionsData>>(
        R"({"n":9,"i":[{"t":1,"i":8,"e":true,"f":0},{"t":1,"i":)" + std::to_string(missionId) +
        R"(,"f":)" + std::to_string((Now() + left).ToUnixTimeMilliseconds()) + "}]}");
    return SpAllianceWrapper::Create(*model, 77, "Wolves", 0, alliance, false);
  }
  // The expiry pushes planned and cancelled, in order, once the main thread ran.
  std::vector<std::string> ExpiryPushes() {
    // The pushes reach the service through the main thread's queue. Without draining it first, the
    // list would lack the calls still waiting there.
    mainThreadEvents.Drain();
    std::vector<std::string> calls;
    // Each "Distribute" call belongs to the next recorded notification, so this index has to move
    // on for new-mission pushes too. Skipping them without counting would pair later calls with
    // the wrong notification.
    size_t distributed = 0;
    const auto notifications = pushes->Notifications();
    for (const std::string& call : pushes->Calls()) {
      if (call == "Distribute") {
        const auto& push = notifications[distributed++];
        if (push->TypeId() == LocalNotificationTypeId::AllianceMissionExpireSoon) {
          calls.push_back("planned in " + push->Delay().ToString());
        }
      } else if (call != "Cancel " + std::to_string(kNewMissionPushId)) {
        calls.push_back(call);
      }
    }
    // The list covers everything since the fixture was built. A test that wants the calls of one
    // step takes the size before it and compares the rest.
    return calls;
  }
  std::shared_ptr<test::RecordingLocalNotificationService> pushes =
      std::make_shared<test::RecordingLocalNotificationService>();
  // Puts the recording service in place for the fixture's lifetime. It must be declared after
  // pushes: members are initialized in order of declaration, and this one is built from that
  // pointer.
  core::test::ScopedService<ILocalNotificationService> pushSlot{pushes};
  // The kind's flag joined with the mission's id, here mission 1.
  const int32_t expiryOf1 = LocalNotificationFlags::AllianceMissionExpireSoon | 1;
};

// The push is due five hours before the mission's end: with 12 hours left it is planned in 7. It
// is planned while something can still be gained, by the player's points or by the alliance's
// total. Otherwise OnCreate cancels the push that may exist from before.
TEST_F(AllianceMissionsPushesTest, TheExpiryPushIsPlannedWhileMoreThanTenHoursAreLeftAndAReward) {
  struct Case {
    const char* name;
    base::TimeSpan left;
    int32_t points;
    int32_t total;
    std::vector<std::string> pushes;
  };
  // Type 1 asks 50 points of the player and has steps at 100 and 300. With 60 and 200 the player
  // is done and the first step is reached, but the step at 300 is still open, so the push is
  // planned. With 50 and 300 nothing is open. The 9-hour case has everything open and is cancelled
  // for its time alone.
  const Case cases[] = {
      {"12 hours, the player below",
       base::TimeSpan::FromHours(12),
       0,
       1000,
       {"planned in " + base::TimeSpan::FromHours(7).ToString()}},
      {"12 hours, the alliance below a step",
       base::TimeSpan::FromHours(12),
       60,
       200,
       {"planned in " + base::TimeSpan::FromHours(7).ToString()}},
      {"9 hours", base::TimeSpan::FromHours(9), 0, 0, {"Cancel " + std::to_string(expiryOf1)}},
      {"12 hours, both at every step",
       base::TimeSpan::FromHours(12),
       50,
       300,
       {"Cancel " + std::to_string(expiryOf1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The points are read from the player's record of the mission, so they have to be set before
    // the alliance is created below.
    Mission(1).Points = c.points;
    Mission(1).TotalPoints = c.total;
    const size_t before = ExpiryPushes().size();
    Loaded(c.left)->OnCreate();
    const std::vector<std::string> all = ExpiryPushes();
    // Compares just the calls this case added, in their order.
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
        c.pushes);
  }
}

// Covers the push for the coming mission, and then the gaps in the data that must lead to a cancel
// or to no call at all.
TEST_F(AllianceMissionsPushesTest, TheNewMissionPushFollowsTheTimetableAndGapsOnlyCancel) {
  Loaded(base::TimeSpan::FromHours(12))->OnCreate();
  mainThreadEvents.Drain();
  std::shared_ptr<const ILocalNotification> planned;
  for (const auto& push : pushes->Notifications()) {
    if (push->TypeId() == LocalNotificationTypeId::NewAllianceMissionAvailable) planned = push;
  }
  ASSERT_TRUE(planned);
  // Now() is minute 70 of the cycle and the next mission slot begins at minute 90, so 20 minutes
  // remain.
  EXPECT_EQ(planned->Delay(), base::TimeSpan::FromMinutes(20));

  // A mission the player has no record of plans or cancels no expiry push; the ids keep only
  // the low 18 bits of the mission's.
  const size_t before = ExpiryPushes().size();
  // Mission 30 is in the alliance's list, but the player's missions end at 7. The count below
  // includes cancels, so it proves that neither a plan nor a cancel was made for it.
  Loaded(base::TimeSpan::FromHours(12), 30)->OnCreate();
  EXPECT_EQ(ExpiryPushes().size(), before);
  // 0x40005 is bit 18 plus 5. The mask drops bit 18, which would otherwise run into the flag bits,
  // and leaves 5.
  EXPECT_EQ(std::make_shared<AllianceMissionExpireSoonNotification>(0x40005)->Id(),
            LocalNotificationFlags::AllianceMissionExpireSoon | 5);

  // A moment before the timetable's start cancels the new-mission push with a warning; a
  // mission whose type the data lacks cancels its expiry push. Nothing throws.
  test_support::LogCapture logs;
  // A month before the timetable starts, so computing the next slot is refused. OnCreate has to
  // turn that refusal into a warning.
  data->NormalizationTime = base::DateTime(2026, 5, 1, 0, 0, 0, base::DateTimeKind::Utc);
  Mission(1).TypeId = 99;
  const std::shared_ptr<SpAllianceWrapper> alliance = Loaded(base::TimeSpan::FromHours(12));
  // The running mission is the last one in the list built by Loaded. Its type is changed here as
  // well as in the player's record, so both sides name a type without static data.
  alliance->Data()->Missions->All->back()->TypeId = 99;
  // Counts the raw calls, because ExpiryPushes() filters out the new-mission cancel that this part
  // wants to see.
  const size_t cancels = pushes->Calls().size();
  EXPECT_NO_THROW(alliance->OnCreate());
  mainThreadEvents.Drain();
  const std::vector<std::string> calls = pushes->Calls();
  // The order is part of the check: the expiry push is cancelled first and the new-mission push
  // after it. The failure of one does not keep the other from being handled.
  EXPECT_EQ(
      std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(cancels), calls.end()),
      (std::vector<std::string>{"Cancel " + std::to_string(expiryOf1),
                                "Cancel " + std::to_string(kNewMissionPushId)}));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Couldn't calculate elapsed minutes"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Couldn't find alliance mission type with [ 99 ] id"));
}

// The held list has missions 1 and 2, the incoming one 1 and 3. After the update mission 1 is the
// same object with new values, 2 is gone and 3 is added.
TEST_F(AllianceMissionsTest, TheAllianceMissionsMergeByIdKeepingTheHeldObjects) {
  auto held = std::make_shared<AllianceGameData>();
  held->Missions = json::FromJsonStr<std::shared_ptr<AllianceMissionsData>>(
      R"({"n":3,"r":{"r":{"1":2},"m":true},"i":[{"t":1,"i":1,"p":{"7":5}},{"t":2,"i":2}]})");
  const auto alliance = SpAllianceWrapper::Create(*model, 77, "Wolves", 0, held, false);
  // Keeps a pointer to the held object. Code that took a mission before an update must go on
  // seeing its current values, which the checks below read through this pointer.
  const std::shared_ptr<const AllianceMission> kept = alliance->Missions().Required(1);
  const auto revision = held->Missions->Revision;
  auto incoming = *json::FromJsonStr<AllianceMissionsData>(
      R"({"n":4,"r":{"r":{"1":3},"m":false},"i":[{"t":1,"i":1,"e":true,"p":{"7":9,"8":1}},)"
      R"({"t":3,"i":3}],"l":[3],"a":1780300000000})");
  // Written out before the update, because Update gets the incoming object itself and the expected
  // text must not depend on what happens to it there.
  const std::string expected = json::ToJsonStr(incoming);
  held->Missions->Update(*alliance, incoming);

  // Comparing the whole JSON checks all serialized fields at once, among them the points of player
  // 7, which go from 5 to 9, and the new entry for 8.
  EXPECT_EQ(json::ToJsonStr(*held->Missions), expected);
  EXPECT_EQ(alliance->Missions().Required(1), kept) << "the held mission merged in place";
  // The merge leaves Revision at the value it had before the call.
  EXPECT_EQ(held->Missions->Revision, revision);
  EXPECT_TRUE(kept->Finished);
  EXPECT_FALSE(alliance->Missions().One(2));
  EXPECT_EQ(alliance->Missions().NextWillBeAvailableAt(),
            base::DateTime::FromUnixTimeMilliseconds(1780300000000, base::DateTimeKind::Utc));
  // The list in the message is built from the merged missions: 2 no longer appears and 3 does.
  EXPECT_EQ(MissionRefusal([&] { (void)alliance->Missions().Required(5); }),
            "Couldn't find alliance mission type with [ 5 ] id. There are only [ TypeId: 1 | Id: "
            "1, TypeId: 3 | Id: 3 ].");
  alliance->Dispose();
}

}  // namespace
}  // namespace game
