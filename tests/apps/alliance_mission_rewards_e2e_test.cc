// The alliance missions' rewards through the assembled application, signed in to the stand-in of
// the servers, each claim refused once by a scripted fault, which leaves the reward unclaimed and
// the model as it was, and then given: a finished mission's reward, and the rewards a world owes
// the player, from a world file written before the stand-in starts over it, which the returning
// player's sign-in brings. After each step the client's membership part and bank are the
// stand-in's kept ones.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/bank_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/prize_records.h"
#include "apps/local_server/social_records.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_mission_cmds.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/json_main.h"
#include "support/alliance_e2e_readings.h"
#include "support/signed_in_assembly.h"
#include "support/temp_folder.h"

namespace game {
namespace {

using test::AllianceE2eReadings;
using test::SignedInAssembly;

constexpr int32_t kMissedE2eFaultCode = 8;

class AllianceMissionRewardsE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Alliance.Create", "Alliance.Get", "GetAllianceNotes", "GetUserNotes",
          "AllianceMissions.ClaimReward", "AllianceMissions.ClaimMissedRewards"}) {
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
  // The claim refused once leaves the model as it was and the reward `unclaimed`; the next one
  // succeeds.
  template <class TCmd>
  void RefusedOnceThenClaimed(const char* method,
                              const std::function<std::shared_ptr<TCmd>()>& make,
                              const std::function<bool()>& unclaimed) {
    SCOPED_TRACE(method);
    const int32_t hash = run.ClientHash();
    run.game.ScriptFault(method, kMissedE2eFaultCode, "Refused for the test.");
    const SignedInAssembly::Outcome refused = run.Run(make());
    EXPECT_EQ(refused.code, kMissedE2eFaultCode) << refused.message;
    EXPECT_EQ(run.ClientHash(), hash) << "the refused claim is undone";
    EXPECT_TRUE(unclaimed());
    ExpectAgreement("the claim refused");
    const SignedInAssembly::Outcome claimed = run.Run(make());
    ASSERT_EQ(claimed.ok, 1) << claimed.message;
  }
  std::shared_ptr<const UserAllianceMission> OwnMission() {
    return test::AllianceE2eReadings(run).OwnMission();
  }
  bool Owed() {
    bool owed = false;
    run.ReadPlayer(
        [&](const SpUserWrapper& user) { owed = user.Alliance()->Missions().HasMissedRewards(); });
    return owed;
  }
  // The units of each bank good the stand-in holds for the player, not yet taken.
  std::map<int32_t, int32_t> StandInNewGoods() {
    std::map<int32_t, int32_t> goods;
    for (const local_server::BankEntry& entry :
         run.StandInPlayer()->Bank.NewBankItems.value_or(std::vector<local_server::BankEntry>{})) {
      goods[entry.TypeId] += entry.Count;
    }
    return goods;
  }

  SignedInAssembly run;
  test_support::TempFolder worldFolder;
};

TEST_F(AllianceMissionRewardsE2eTest, AFinishedMissionsRefusedClaimLeavesItUnclaimed) {
  ASSERT_EQ(AllianceE2eReadings(run).CreateOwn(), "");
  const std::shared_ptr<const UserAllianceMission> running = OwnMission();
  ASSERT_TRUE(running) << "the slot's mission runs";
  const int32_t missionId = running->Id;
  // Another device's crafting gave the player 50 points, and the mission ends in a second.
  AllianceE2eReadings(run).FinishOwnMissionSoon(missionId, 50, 1'000);
  run.Advance(std::chrono::seconds(2));
  ASSERT_TRUE(run.FullRefresh());
  ASSERT_TRUE(OwnMission()->Finished);
  const std::map<int32_t, int32_t> before = StandInNewGoods();

  RefusedOnceThenClaimed<AllianceMissionClaimRewardCmd>(
      "AllianceMissions.ClaimReward",
      [&] { return std::make_shared<AllianceMissionClaimRewardCmd>(missionId); },
      [&] { return !OwnMission()->RewardClaimed; });
  EXPECT_TRUE(OwnMission()->RewardClaimed);
  EXPECT_GT(StandInNewGoods()[local_server::bank_goods::kPineLog],
            before.at(local_server::bank_goods::kPineLog));
  ExpectAgreement("the reward claimed");
}

TEST_F(AllianceMissionRewardsE2eTest, TheRewardsAPreparedWorldOwesAreClaimedInTheirOrder) {
  ASSERT_EQ(AllianceE2eReadings(run).CreateOwn(), "");
  ASSERT_FALSE(Owed());
  const std::map<int32_t, int32_t> before = StandInNewGoods();

  // The world as the stand-in keeps it, owing the player two pine logs, then a campfire.
  local_server::World world = run.auth.World().Snapshot();
  local_server::Account& account = world.Accounts.back();
  ASSERT_TRUE(account.Player && account.Player->Alliance);
  account.Player->Alliance->Missions.MissedRewards =
      *json::FromJsonStr<std::vector<local_server::PrizeRecord>>(
          R"([{"i":{"3":2}},{"i":{"200001":1}}])");
  const auto file = worldFolder.Path() / "world.json";
  local_server::SaveWorld(world, file);

  run.auth.RestartFrom(file);
  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  EXPECT_TRUE(Owed()) << "the sign-in brings what the world owes";
  ExpectAgreement("signed in again");

  RefusedOnceThenClaimed<AllianceMissionsClaimMissedRewardsCmd>(
      "AllianceMissions.ClaimMissedRewards",
      [] { return std::make_shared<AllianceMissionsClaimMissedRewardsCmd>(); },
      [&] { return Owed(); });
  EXPECT_FALSE(Owed());
  std::map<int32_t, int32_t> expected = before;
  expected[local_server::bank_goods::kPineLog] += 2;
  expected[local_server::bank_goods::kCampfire] += 1;
  EXPECT_EQ(StandInNewGoods(), expected);
  // The bank's lists are compared in order: both sides gave the prizes in the same one.
  ExpectAgreement("the rewards claimed");
}

}  // namespace
}  // namespace game
