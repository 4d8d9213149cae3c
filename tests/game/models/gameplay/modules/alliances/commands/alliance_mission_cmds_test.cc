// The alliance mission commands: their checks before sending, the outro marked at once and undone
// by a rejection, and what the server's answers claim and give.

#include "game/models/gameplay/modules/alliances/commands/alliance_mission_cmds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "json/json_main.h"
#include "support/cmd_run.h"
#include "support/hero_fixture.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

// One experience type (threshold 50, a step at 100) and planks (20).
constexpr const char* kMissionCmdStatic =
    R"("ld":{"am":{"x":0.5,"i":[{"c":1,"i":1,"m":50,"r":{"i":[{"p":100,"c":1,"b":20}]},"e":{}}]}},)"
    R"("d":{"i":[{"i":20,"v":{"i":3}}]},"i":{"i":[{"i":3,"t":{"m":50}}]})";

// Mission 1 is finished and reached both thresholds, mission 2 still runs.
constexpr const char* kMissionCmdPart =
    R"({"i":77,"r":90,"a":[],"n":[],"m":{"i":[{"t":1,"i":1,"p":60,"n":100,"f":true},)"
    R"({"t":1,"i":2,"p":60,"n":100}],"u":[]}})";

// Holds the player's missions, an empty bank and readers for what a claim can change: planks,
// reports and mission events. Each test compares these before and after the server's answer, which
// separates what a command does at once from what it does on the answer.
class AllianceMissionCmdsTest : public test::HeroFixture {
 protected:
  AllianceMissionCmdsTest() {
    SetStatic(std::string(R"({"h":)") + test::kHeroLevels + "," + kMissionCmdStatic + "}");
    data->AllianceData = json::FromJsonStr<std::shared_ptr<UserAllianceData>>(kMissionCmdPart);
    // The bank exists but is empty, so Planks() starts at 0 and equals what the claims gave.
    // Reports are not seeded.
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
  }
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    return test::RunCmd(cmd, outcome, [this] { return Failure(); });
  }
  // Takes a position in the list, while the commands take mission ids: Mission(0) is the mission
  // with id 1.
  UserAllianceMission& Mission(size_t index) {
    return *(*data->AllianceData->Missions->All)[index];
  }
  int32_t Planks() { return user->BankStorage()->CountOf(static_cast<BankItemTypeId>(20)); }
  size_t Reports() {
    // Both the reports data and its list may be absent before the first report, and either case
    // counts as 0.
    return data->ReportsData && data->ReportsData->All ? data->ReportsData->All->size() : 0;
  }
  size_t MissionEvents() {
    size_t count = 0;
    for (const std::string& event : modelEvents->Recorded()) {
      // rfind with position 0 can match only at the start of the text, so this is a prefix test
      // that accepts whatever follows the event's name. The count covers all events recorded so
      // far, not just the latest.
      count += event.rfind("UserAllianceMissionsWrapper.OnChanged", 0) == 0 ? 1 : 0;
    }
    return count;
  }

  std::string outcome;
};

// Mission 2 fails the finished check, so its claim never leaves the client. Mission 1 passes, but
// is marked and paid only by the answer.
TEST_F(AllianceMissionCmdsTest, AClaimMarksTheMissionAndGivesThePrizeWhenTheServerAnswers) {
  {
    test::SceneCmdServer<AllianceMissionIn, AllianceMissionClaimRewardOut> refused(*factory);
    EXPECT_EQ(Run(std::make_shared<AllianceMissionClaimRewardCmd>(2)),
              "0 Couldn't claim reward for [ 2 ] mission: mission is not finished.");
    EXPECT_FALSE(refused.Sent());
  }
  test::SceneCmdServer<AllianceMissionIn, AllianceMissionClaimRewardOut> server(*factory);
  EXPECT_EQ(Run(std::make_shared<AllianceMissionClaimRewardCmd>(1)), "pending");
  EXPECT_EQ(server.Method(), "AllianceMissions.ClaimReward");
  EXPECT_EQ(server.SentJson(), R"({"i":1})");
  EXPECT_FALSE(Mission(0).RewardClaimed) << "nothing before the answer";
  // The prize comes from the reply: 4 of item 20 raise Planks() from 0 to 4, with one report and
  // one mission event.
  server.Reply(*json::FromJsonStr<AllianceMissionClaimRewardOut>(R"({"p":{"i":{"20":4}}})"));
  EXPECT_EQ(outcome, "ok");
  EXPECT_TRUE(Mission(0).RewardClaimed);
  EXPECT_EQ(Planks(), 4);
  EXPECT_EQ(Reports(), 1u);
  EXPECT_EQ(MissionEvents(), 1u);

  // The mark set by the answer now makes the same claim fail its own check, so a prize cannot be
  // asked for twice.
  test::SceneCmdServer<AllianceMissionIn, AllianceMissionClaimRewardOut> again(*factory);
  EXPECT_EQ(Run(std::make_shared<AllianceMissionClaimRewardCmd>(1)),
            "0 Couldn't claim reward for [ 1 ] mission: reward is already taken.");
  EXPECT_FALSE(again.Sent());
}

TEST_F(AllianceMissionCmdsTest, TheOutroIsMarkedAtOnceKeptOnAgreementAndUndoneOnRefusal) {
  {
    test::SceneCmdServer<AllianceMissionIn> refused(*factory);
    EXPECT_EQ(Run(std::make_shared<AllianceMissionWatchOutroCmd>(2)),
              "0 Couldn't watch outro of [ 2 ] mission: it is not finished yet.");
    EXPECT_FALSE(refused.Sent());
  }
  {
    test::SceneCmdServer<AllianceMissionIn> server(*factory);
    Run(std::make_shared<AllianceMissionWatchOutroCmd>(1));
    EXPECT_EQ(server.Method(), "AllianceMissions.WatchOutro");
    EXPECT_TRUE(Mission(0).OutroShown) << "at once";
    // Marking raises one change event and undoing it raises another, so the total is 1 here and 2
    // after the rejection. Listeners are thus told of the restored state as well.
    EXPECT_EQ(MissionEvents(), 1u);
    server.Reject();
  }
  EXPECT_FALSE(Mission(0).OutroShown);
  EXPECT_EQ(MissionEvents(), 2u);

  // The undo must leave the mission as it was, or this second attempt could not be sent and kept.
  test::SceneCmdServer<AllianceMissionIn> server(*factory);
  Run(std::make_shared<AllianceMissionWatchOutroCmd>(1));
  server.Reply();
  EXPECT_EQ(outcome, "ok");
  EXPECT_TRUE(Mission(0).OutroShown);
}

TEST_F(AllianceMissionCmdsTest, MissedRewardsAreClaimedFromTheHeldListOnTheAnswer) {
  {
    test::SceneCmdServer<void> refused(*factory);
    EXPECT_EQ(Run(std::make_shared<AllianceMissionsClaimMissedRewardsCmd>()),
              "0 Couldn't claim missed rewards: they're empty.");
    EXPECT_FALSE(refused.Sent());
  }
  // The answer carries no prizes, so the command gives those held here: 2 and 1 planks make 3,
  // with one report per prize. The list is emptied afterwards, which is the state the first check
  // refuses.
  data->AllianceData->Missions->MissedRewards =
      json::FromJsonStr<std::vector<std::shared_ptr<Prize>>>(R"([{"i":{"20":2}},{"i":{"20":1}}])");
  test::SceneCmdServer<void> server(*factory);
  Run(std::make_shared<AllianceMissionsClaimMissedRewardsCmd>());
  EXPECT_EQ(server.Method(), "AllianceMissions.ClaimMissedRewards");
  EXPECT_EQ(Planks(), 0) << "nothing before the answer";
  server.Reply();
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Planks(), 3);
  EXPECT_EQ(Reports(), 2u);
  EXPECT_TRUE(data->AllianceData->Missions->MissedRewards->empty());
}

}  // namespace
}  // namespace game
