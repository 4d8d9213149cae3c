// The faction claims: their checks before sending, and what the server's answer claims and gives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_achievement_reward.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_progress_reward.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "json/json_main.h"
#include "support/cmd_run.h"
#include "support/hero_fixture.h"
#include "support/scene_cmd_fixture.h"

namespace game {
namespace {

// Defenders: steps at 30 and 75 of Defender1; the hog's kills at 1 and 3. Goods: planks (20).
constexpr const char* kFactionCmdStatic =
    R"("fc":{"a":[{"i":1,"r":[{"p":30,"f":101,"s":2},{"p":75,"f":101,"s":3}]}],)"
    R"("c":{"a":[{"i":1003,"f":1,"l":[{"k":{"i":[2],"c":1}},{"k":{"i":[2],"c":3}}]}]}},)"
    R"("d":{"i":[{"i":20,"v":{"i":3}}]},"i":{"i":[{"i":3,"t":{"m":50}}]}})";

// Sets up one player in the Defenders faction with claims waiting, and an empty bank to receive
// the prizes. Commands go through Run, and their answers are delivered later by the test's server
// object.
class FactionCmdsTest : public test::HeroFixture {
 protected:
  FactionCmdsTest() {
    // Only the opening brace is added here, because the static text already ends with the one that
    // closes the whole object.
    SetStatic(std::string(R"({"h":)") + test::kHeroLevels + "," + kFactionCmdStatic);
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    // The 80 is past both steps, 30 and 75, with nothing claimed yet, and the achievement stands
    // at level 2 after 3 kills, so both of its levels can be claimed.
    data->Factions = json::FromJsonStr<std::shared_ptr<UserFactionsData>>(
        R"({"a":[{"t":1,"i":101,"r":80,"s":3,"c":0,"a":[{"t":1003,"l":2,"k":{"c":3}}]}]})");
    user->Factions()->Follow();
  }
  // Returns the state right after the start: "pending" while the request waits for its answer, or
  // the error's code and text when a check refuses the command.
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    return test::RunCmd(cmd, outcome, [this] { return Failure(); });
  }
  // Returns the record itself and not a copy, so the tests see what a claim writes. It needs at
  // least one faction in the list.
  UserFaction& Defenders() { return *data->Factions->All->front(); }
  int32_t Planks() { return user->BankStorage()->CountOf(static_cast<BankItemTypeId>(20)); }

  // The command's result arrives here when the server replies, after Run has returned, so it has
  // to outlive that call.
  std::string outcome;
};

TEST_F(FactionCmdsTest, AnAchievementClaimTakesEveryReachedLevelWhenTheServerAnswers) {
  {
    // The block ends this server's life before the next one is set up on the same factory.
    test::SceneCmdServer<ClaimFactionAchievementRewardIn, ClaimFactionAchievementRewardOut> refused(
        *factory);
    EXPECT_EQ(
        Run(std::make_shared<ClaimFactionAchievementReward>(FactionAchievementTypeId::KillEnemyR)),
        "0 Couldn't find [ KillEnemyR ] faction achievement. There are only [ KillEnemyD ].");
    // The check runs before sending, so a refused claim never reaches the server.
    EXPECT_FALSE(refused.Sent());
  }
  test::SceneCmdServer<ClaimFactionAchievementRewardIn, ClaimFactionAchievementRewardOut> server(
      *factory);
  EXPECT_EQ(
      Run(std::make_shared<ClaimFactionAchievementReward>(FactionAchievementTypeId::KillEnemyD)),
      "pending");
  EXPECT_EQ(server.Method(), "Factions.ClaimAchievementReward");
  EXPECT_EQ(server.SentJson(), R"({"t":1003})");
  EXPECT_EQ(Defenders().Achievements->front()->ClaimedLevel, 0) << "nothing before the answer";
  server.Reply(*json::FromJsonStr<ClaimFactionAchievementRewardOut>(R"({"p":{"i":{"20":2}}})"));
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Defenders().Achievements->front()->ClaimedLevel, 2) << "both levels at once";
  // The planks come from the reply, which lists item 20 with a count of 2.
  EXPECT_EQ(Planks(), 2);
  ASSERT_TRUE(data->ReportsData && data->ReportsData->All);
  EXPECT_EQ(data->ReportsData->All->size(), 1u);
}

TEST_F(FactionCmdsTest, AProgressClaimGivesEachPrizeInOrderAndQueuesTheBankOnce) {
  {
    test::SceneCmdServer<ClaimFactionProgressRewardIn, ClaimFactionProgressRewardOut> refused(
        *factory);
    // The player is at step 3 of Defender1, so a step of Defender2 is not reached yet.
    EXPECT_EQ(Run(std::make_shared<ClaimFactionProgressReward>(FactionType::Defenders,
                                                               FactionTitle::Defender2, 1)),
              "0 Couldn't claim reward for [ Defender2 | 1 ] in [ Defenders ] faction: user has "
              "only [ Defender1 | 3 ].");
    EXPECT_FALSE(refused.Sent());
  }
  test::SceneCmdServer<ClaimFactionProgressRewardIn, ClaimFactionProgressRewardOut> server(
      *factory);
  Run(std::make_shared<ClaimFactionProgressReward>(FactionType::Defenders, FactionTitle::Defender1,
                                                   3));
  EXPECT_EQ(server.SentJson(), R"({"f":1,"t":101,"s":3})");
  // Remembers how many events were queued before the reply, so that only those caused by it are
  // counted.
  const size_t mark = modelEvents->Recorded().size();
  // The three prizes give 1, 2 and 4 planks, so a skipped or repeated one would show in the total
  // of 7.
  server.Reply(*json::FromJsonStr<ClaimFactionProgressRewardOut>(
      R"({"i":[{"p":{"i":{"20":1}}},{"p":{"i":{"20":2}}},{"p":{"i":{"20":4}}}]})"));
  EXPECT_EQ(outcome, "ok");
  // The claimed mark moves to the threshold of the claimed step, 75, and not to the 80 the player
  // holds.
  EXPECT_EQ(Defenders().ClaimedReputation, 75);
  EXPECT_EQ(Planks(), 7);
  const auto recorded = modelEvents->Recorded();
  int banks = 0;
  for (size_t i = mark; i < recorded.size(); ++i) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that ignores the rest of the event's name.
    banks += recorded[i].rfind("BankStorageWrapper.OnChanged", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(banks, 1);
  // Missing report data, a missing list and an empty list all count as no report; the achievement
  // claim above, by contrast, leaves one.
  EXPECT_FALSE(data->ReportsData && data->ReportsData->All && !data->ReportsData->All->empty())
      << "no claim report";
}

}  // namespace
}  // namespace game
