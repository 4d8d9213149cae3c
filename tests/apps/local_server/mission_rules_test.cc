// The local server's alliance missions: missions started and finished by the timetable, the
// player's records following the alliance's, the points its own events add, and the three
// mission commands with what they refuse and give.

#include "apps/local_server/mission_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "apps/local_server/bank_rules.h"
#include "apps/local_server/event_tracking.h"
#include "apps/local_server/game_handlers.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/scene_rules.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// The served timetable's crafting slot holds the fixture's start (08:00 of its day, at
// 1,800,000,000,000 ms): it ends at 21:30.
constexpr int64_t kSlotEndMs = 1'800'000'000'000 + 13 * 3'600'000 + 1'800'000;
// The campfire, which the crafting type's table rates at 10 a unit.
constexpr int32_t kCampfire = 200001;

class MissionRulesTest : public test::StandInPlayerFixture {
 protected:
  GameReply Command(const std::string& method, const std::string& input) {
    return handlers.Handle(
        Request(method, R"({"r":)" + std::to_string(Kept().Revision) + R"(,"o":)" + input + "}"));
  }
  int64_t CreateAlliance() {
    const test::StandInReplyRecord reply = Read(Command(
        "Alliance.Create", R"({"n":"Oak Guard","s":"OAK","c":"en","f":{},"j":true,"r":1})"));
    EXPECT_TRUE(reply.Output);
    return world.Read([](const World& w) { return w.Alliances.back().Id; });
  }
  AllianceMissionsRecord AllianceMissions() {
    return world.Read([](const World& w) { return w.Alliances.back().Data.Missions; });
  }
  // The fault's text of a refused command.
  std::string Refusal(const std::string& method, const std::string& input) {
    const GameReply reply = Command(method, input);
    EXPECT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, 0);
    return reply.json;
  }
  // The stored units of the bank good, in either of the storage's forms.
  int32_t Goods(int32_t typeId) {
    const BankStorageSection bank = Kept().Bank;
    int32_t count = 0;
    for (const BankEntry& entry : bank.NewBankItems.value_or(std::vector<BankEntry>{})) {
      if (entry.TypeId == typeId) count += entry.Count;
    }
    if (bank.Items) {
      for (const auto& [id, entry] : *bank.Items) count += entry.TypeId == typeId ? entry.Count : 0;
    }
    return count;
  }
};

TEST_F(MissionRulesTest, AnAllianceRunsTheSlotsMissionAndThePlayerFollowsIt) {
  CreateAlliance();
  Read(Command("ConfirmActivity", "{}"));  // any request of the player settles the missions
  const AllianceMissionsRecord missions = AllianceMissions();
  ASSERT_EQ(missions.All.size(), 1u);
  EXPECT_EQ(missions.All[0].TypeId, 2) << "the crafting type of the long slot";
  EXPECT_EQ(missions.All[0].WillBeFinishedAt, kSlotEndMs);
  EXPECT_FALSE(missions.All[0].Finished);
  const PlayerState kept = Kept();
  ASSERT_EQ(kept.Alliance->Missions.All.size(), 1u);
  EXPECT_EQ(kept.Alliance->Missions.All[0].Id, missions.All[0].Id);

  // Crafting counts while it runs; the alliance takes the player's points into its total.
  world.Change([](World& w) {
    TrackEvent(*w.Accounts.front().Player,
               TrackedEvent::Of(TrackedEventKind::Crafted, kCampfire, 2));
  });
  Read(Command("ConfirmActivity", "{}"));
  EXPECT_EQ(Kept().Alliance->Missions.All[0].Points, 20);
  EXPECT_EQ(Kept().Alliance->Missions.All[0].TotalPoints, 20);
  int32_t listed = 0;
  EXPECT_TRUE(AllianceMissions().All[0].PointsByMember.TryGetValue(account.Id, listed));
  EXPECT_EQ(listed, 20);

  // Past the slot's end the mission is over for both, and no new one starts in the cooldown.
  clock.Advance(std::chrono::minutes(13 * 60 + 45));  // 21:45, in the cooldown
  Read(Command("ConfirmActivity", "{}"));
  EXPECT_TRUE(AllianceMissions().All[0].Finished);
  EXPECT_EQ(AllianceMissions().All.size(), 1u);
  EXPECT_TRUE(Kept().Alliance->Missions.All[0].Finished);
}

TEST_F(MissionRulesTest, TheCommandsRefuseAsTheClientDoesAndGiveWhatWasReached) {
  CreateAlliance();
  Read(Command("ConfirmActivity", "{}"));
  const std::string running = std::to_string(AllianceMissions().All[0].Id);
  const std::string claim = R"({"i":)" + running + "}";
  EXPECT_NE(
      Refusal("AllianceMissions.ClaimReward", claim)
          .find("Couldn't claim reward for [ " + running + " ] mission: mission is not finished."),
      std::string::npos);
  EXPECT_NE(Refusal("AllianceMissions.WatchOutro", claim).find("it is not finished yet."),
            std::string::npos);
  EXPECT_NE(Refusal("AllianceMissions.ClaimReward", R"({"i":99})")
                .find("Couldn't find alliance mission type with [ 99 ] id."),
            std::string::npos);
  EXPECT_NE(Refusal("AllianceMissions.ClaimMissedRewards", "{}")
                .find("Couldn't claim missed rewards: they're empty."),
            std::string::npos);

  // Five campfires: 50 points reach both steps of the crafting type (10 and 50).
  world.Change([](World& w) {
    TrackEvent(*w.Accounts.front().Player,
               TrackedEvent::Of(TrackedEventKind::Crafted, kCampfire, 5));
  });
  clock.Advance(std::chrono::minutes(13 * 60 + 45));  // 21:45, in the cooldown
  Read(Command("ConfirmActivity", "{}"));
  const int32_t before = Goods(3);
  const test::StandInReplyRecord claimed = Read(Command("AllianceMissions.ClaimReward", claim));
  ASSERT_TRUE(claimed.Output);
  EXPECT_EQ(claimed.Output->Text, R"({"p":{"i":{"3":3}}})");
  EXPECT_EQ(Goods(3), before + 3);
  EXPECT_NE(Refusal("AllianceMissions.ClaimReward", claim).find("reward is already taken."),
            std::string::npos);
  Read(Command("AllianceMissions.WatchOutro", claim));
  EXPECT_TRUE(Kept().Alliance->Missions.All[0].OutroShown);
  EXPECT_NE(Refusal("AllianceMissions.WatchOutro", claim).find("outro was already shown."),
            std::string::npos);

  // Missed rewards a world prepared are given in order and emptied.
  world.Change([](World& w) {
    w.Accounts.front().Player->Alliance->Missions.MissedRewards =
        *json::FromJsonStr<std::vector<PrizeRecord>>(R"([{"i":{"3":1}},{"i":{"3":2}}])");
  });
  Read(Command("AllianceMissions.ClaimMissedRewards", "{}"));
  EXPECT_EQ(Goods(3), before + 6);
  EXPECT_TRUE(Kept().Alliance->Missions.MissedRewards.empty());
}

TEST_F(MissionRulesTest, AReachedRewardNeverTakenIsOwedWhenTheAllianceDropsItsMission) {
  CreateAlliance();
  clock.Advance(std::chrono::minutes(13 * 60 + 45));  // 21:45, in the cooldown: nothing starts
  Read(Command("ConfirmActivity", "{}"));
  struct Case {
    const char* name;
    int32_t points;
    bool claimed;
    const char* owed;
  };
  int32_t nextId = 100;
  for (const Case& c : {
           Case{"both steps reached, never taken", 50, false, R"([{"i":{"3":3}}])"},
           Case{"taken", 50, true, "[]"},
           Case{"below the type's threshold", 5, false, "[]"},
           Case{"the threshold and the lowest step alone", 10, false, R"([{"i":{"3":1}}])"},
       }) {
    SCOPED_TRACE(c.name);
    const int32_t id = nextId++;
    // A finished crafting mission with the player's points, in the alliance and the player's
    // records alike.
    world.Change([&](World& w) {
      PlayerState& player = *w.Accounts.front().Player;
      AllianceMissionRecord mission;
      mission.TypeId = 2;
      mission.Id = id;
      mission.Finished = true;
      mission.PointsByMember.Set(w.Accounts.front().Id, c.points);
      w.Alliances.back().Data.Missions.All.push_back(mission);
      PlayerMissionRecord own;
      own.TypeId = 2;
      own.Id = id;
      own.Points = c.points;
      own.TotalPoints = c.points;
      own.RewardClaimed = c.claimed;
      own.Finished = true;
      player.Alliance->Missions.MissedRewards.clear();
      player.Alliance->Missions.All.push_back(own);
    });
    Read(Command("ConfirmActivity", "{}"));
    EXPECT_EQ(json::ToJsonStr(Kept().Alliance->Missions.MissedRewards), "[]") << "kept: not owed";

    world.Change([&](World& w) {
      std::erase_if(w.Alliances.back().Data.Missions.All,
                    [&](const AllianceMissionRecord& m) { return m.Id == id; });
    });
    const test::StandInReplyRecord settled = Read(Command("ConfirmActivity", "{}"));
    EXPECT_TRUE(settled.FullReason) << "the dropped record comes whole";
    const PlayerState kept = Kept();
    EXPECT_EQ(json::ToJsonStr(kept.Alliance->Missions.MissedRewards), c.owed);
    EXPECT_TRUE(std::none_of(kept.Alliance->Missions.All.begin(), kept.Alliance->Missions.All.end(),
                             [&](const PlayerMissionRecord& m) { return m.Id == id; }));
  }
  // The last owed prize is claimed as the command gives missed rewards.
  const int32_t before = Goods(3);
  Read(Command("AllianceMissions.ClaimMissedRewards", "{}"));
  EXPECT_EQ(Goods(3), before + 1);
  EXPECT_TRUE(Kept().Alliance->Missions.MissedRewards.empty());
}

TEST(MissionTrackingTest, OnlyRunningMissionsOfTheEventsKindGain) {
  AllianceMissionsRows rows = *json::FromJsonStr<AllianceMissionsRows>(
      R"({"x":0.5,"i":[{"c":1,"i":1,"e":{}},{"c":2,"i":2,"o":{"a":3}},{"c":2,"i":3,"o":{"a":1}},)"
      R"({"c":3,"i":4,"v":{"a":1}}],"o":{"p":{"i":[{"c":3,"i":{"31":10}},{"c":1,"o":{"40":7}}]},)"
      R"("v":{"i":[{"c":1,"v":{"2":3}}]}}})");
  PlayerState state;
  state.Alliance.emplace();
  state.Alliance->AllianceId = 5;
  state.Alliance->Missions = *json::FromJsonStr<PlayerMissionsRecord>(
      R"({"i":[{"t":1,"i":1},{"t":2,"i":2},{"t":3,"i":3},{"t":4,"i":4},{"t":2,"i":5,"f":true}]})");
  TrackAllianceMissionEvent(state, &rows, TrackedEvent::Of(TrackedEventKind::GainedXp, 0, 1, 3.9));
  TrackAllianceMissionEvent(state, &rows, TrackedEvent::Of(TrackedEventKind::Crafted, 31, 4));
  TrackAllianceMissionEvent(state, &rows, TrackedEvent::Of(TrackedEventKind::Collected, 40));
  TrackAllianceMissionEvent(state, &rows, TrackedEvent::Of(TrackedEventKind::Killed, 2));
  std::vector<int32_t> points;
  for (const PlayerMissionRecord& mission : state.Alliance->Missions.All) {
    points.push_back(mission.Points);
    EXPECT_EQ(mission.TotalPoints, mission.Points);
  }
  // 0.5 × 3 experience is 1, the same as the client's; the finished mission gains nothing.
  EXPECT_EQ(points, (std::vector<int32_t>{1, 40, 7, 3, 0}));
}

}  // namespace
}  // namespace local_server
