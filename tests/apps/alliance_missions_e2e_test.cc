// The alliance missions through the assembled application, signed in to the stand-in of the
// servers: the player's own alliance runs the slot's mission, the points the client tracks for a
// craft are the ones the stand-in counts, a finished mission's reward is claimed and its outro
// watched (once refused by a scripted fault and undone), and the rewards the world owes are claimed
// in order. After each step the client's membership part and bank are the stand-in's kept ones.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/bank_rules.h"
#include "apps/local_server/player_state.h"
#include "base/exceptions.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_mission_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/crafting/commands/start_player_crafting_cmd.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/json_main.h"
#include "support/alliance_e2e_readings.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

// The bank good of the missions' reward steps (pine logs).
constexpr int32_t kMissionsE2eRewardGood = 3;
// The hero recipe of the served tables: a campfire (10 points of the crafting mission) from three
// pine logs, in two seconds.
constexpr auto kMissionsE2eCampfire = static_cast<ItemRecipeId>(123);
constexpr int32_t kMissionsE2eFaultCode = 8;

class AllianceMissionsE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Alliance.Create", "Alliance.Get", "GetAllianceNotes", "GetUserNotes",
          "AllianceMissions.ClaimReward", "AllianceMissions.WatchOutro",
          "AllianceMissions.ClaimMissedRewards", "Crafting.StartPlayer"}) {
      run.game.Route(method);
    }
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    for (const char* section : {"ld", "bs"}) {
      EXPECT_EQ(run.SectionDifference(section), "") << section;
    }
  }
  // The stand-in's units of the reward good in the player's bank.
  int32_t StandInGoods() {
    const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
    int32_t count = 0;
    if (!kept) return count;
    const local_server::BankStorageSection& bank = kept->Bank;
    for (const auto& entry : bank.NewBankItems.value_or(std::vector<local_server::BankEntry>{})) {
      if (entry.TypeId == kMissionsE2eRewardGood) count += entry.Count;
    }
    if (bank.Items) {
      for (const auto& [id, entry] : *bank.Items) {
        if (entry.TypeId == kMissionsE2eRewardGood) count += entry.Count;
      }
    }
    return count;
  }
  std::shared_ptr<const UserAllianceMission> OwnMission() {
    return test::AllianceE2eReadings(run).OwnMission();
  }

  // The player's points in the mission as the stand-in keeps them; -1 without its record.
  int32_t StandInPoints(int32_t missionId) {
    const std::optional<local_server::PlayerState> kept = run.StandInPlayer();
    if (!kept || !kept->Alliance) return -1;
    for (const local_server::PlayerMissionRecord& own : kept->Alliance->Missions.All) {
      if (own.Id == missionId) return own.Points;
    }
    return -1;
  }
  // Creates the player's alliance and settles its running mission into the player's records.
  std::shared_ptr<const UserAllianceMission> CreateAllianceWithItsMission() {
    auto create =
        std::make_shared<CreateAllianceCmd>("Oak Guard", "OAK", "Ours", "en", AllianceLogo{});
    create->SetRequiredMemberLevel(1).SetNewMembersEnabled(true);
    const SignedInAssembly::Outcome created = run.Run(create);
    EXPECT_EQ(created.ok, 1) << created.message;
    // The next request settles the new alliance's running mission into the player's records.
    EXPECT_TRUE(run.FullRefresh());
    return OwnMission();
  }

  SignedInAssembly run;
};

TEST_F(AllianceMissionsE2eTest, TheCraftsPointsTheClientTracksAreTheOnesTheStandInCounts) {
  const std::shared_ptr<const UserAllianceMission> running = CreateAllianceWithItsMission();
  ASSERT_TRUE(running) << "the slot's mission runs";
  const int32_t missionId = running->Id;
  ASSERT_EQ(running->Points, 0);

  // The hero's order finishes on both sides by their normalization: each tracks the campfire.
  const SignedInAssembly::Outcome started =
      run.Run(std::make_shared<StartPlayerCraftingCmd>(kMissionsE2eCampfire));
  ASSERT_EQ(started.ok, 1) << started.message;
  run.Advance(std::chrono::seconds(5));
  const int32_t tracked = OwnMission()->Points;
  EXPECT_GT(tracked, 0) << "the campfire counts for the crafting mission";
  EXPECT_EQ(OwnMission()->TotalPoints, tracked);

  // The stand-in settles the order at the next request: the full update's.
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_EQ(StandInPoints(missionId), tracked);
  EXPECT_EQ(OwnMission()->Points, tracked) << "the full update brings the same points";
  EXPECT_EQ(OwnMission()->TotalPoints, tracked);
  ExpectAgreement("the craft tracked");
}

TEST_F(AllianceMissionsE2eTest,
       AFinishedMissionsRewardAndTheOwedRewardsAreClaimedAlikeOnBothSides) {
  const std::shared_ptr<const UserAllianceMission> running = CreateAllianceWithItsMission();
  ASSERT_TRUE(running) << "the slot's mission runs";
  EXPECT_FALSE(running->Finished);
  ExpectAgreement("the mission started");

  // Another device's crafting gave the player 50 points, and the mission ends in a second.
  const int32_t missionId = running->Id;
  test::AllianceE2eReadings(run).FinishOwnMissionSoon(missionId, 50, 1'000);
  run.Advance(std::chrono::seconds(2));
  ASSERT_TRUE(run.FullRefresh());
  const std::shared_ptr<const UserAllianceMission> finished = OwnMission();
  ASSERT_TRUE(finished);
  EXPECT_TRUE(finished->Finished);
  EXPECT_EQ(finished->TotalPoints, 50);
  ExpectAgreement("the mission finished");

  // Both reward steps of the crafting type: 1 + 2 pine logs.
  const int32_t before = StandInGoods();
  const SignedInAssembly::Outcome claimed =
      run.Run(std::make_shared<AllianceMissionClaimRewardCmd>(missionId));
  ASSERT_EQ(claimed.ok, 1) << claimed.message;
  EXPECT_EQ(StandInGoods(), before + 3);
  EXPECT_TRUE(OwnMission()->RewardClaimed);
  ExpectAgreement("the reward claimed");
  const SignedInAssembly::Outcome again =
      run.Run(std::make_shared<AllianceMissionClaimRewardCmd>(missionId));
  EXPECT_EQ(again.ok, 0);
  EXPECT_NE(again.message.find("reward is already taken."), std::string::npos) << again.message;

  // A refused watch leaves the outro unseen on both sides.
  const int32_t beforeWatch = run.ClientHash();
  run.game.ScriptFault("AllianceMissions.WatchOutro", kMissionsE2eFaultCode,
                       "Refused for the test.");
  const SignedInAssembly::Outcome refused =
      run.Run(std::make_shared<AllianceMissionWatchOutroCmd>(missionId));
  EXPECT_EQ(refused.code, kMissionsE2eFaultCode) << refused.message;
  EXPECT_FALSE(OwnMission()->OutroShown);
  EXPECT_EQ(run.ClientHash(), beforeWatch);
  ExpectAgreement("the outro's watch refused");

  const SignedInAssembly::Outcome watched =
      run.Run(std::make_shared<AllianceMissionWatchOutroCmd>(missionId));
  ASSERT_EQ(watched.ok, 1) << watched.message;
  EXPECT_TRUE(OwnMission()->OutroShown);
  ExpectAgreement("the outro watched");

  // The world owes two prizes; they are given in order and the list empties on both sides.
  run.ChangeStandInPlayer([](local_server::PlayerState& player) {
    player.Alliance->Missions.MissedRewards =
        *json::FromJsonStr<std::vector<local_server::PrizeRecord>>(
            R"([{"i":{"3":1}},{"i":{"3":2}}])");
  });
  ASSERT_TRUE(run.FullRefresh());
  bool owed = false;
  run.ReadPlayer(
      [&](const SpUserWrapper& user) { owed = user.Alliance()->Missions().HasMissedRewards(); });
  ASSERT_TRUE(owed);
  const SignedInAssembly::Outcome missed =
      run.Run(std::make_shared<AllianceMissionsClaimMissedRewardsCmd>());
  ASSERT_EQ(missed.ok, 1) << missed.message;
  EXPECT_EQ(StandInGoods(), before + 6);
  run.ReadPlayer(
      [&](const SpUserWrapper& user) { owed = user.Alliance()->Missions().HasMissedRewards(); });
  EXPECT_FALSE(owed);
  ExpectAgreement("the missed rewards claimed");
  const SignedInAssembly::Outcome none =
      run.Run(std::make_shared<AllianceMissionsClaimMissedRewardsCmd>());
  EXPECT_EQ(none.ok, 0);
  EXPECT_NE(none.message.find("Couldn't claim missed rewards: they're empty."), std::string::npos)
      << none.message;
}

}  // namespace
}  // namespace game
