// The player's own alliance through the assembled application, signed in to the stand-in of the
// servers: the leader configures it, invites, takes in and removes members and buys a size
// extension; the world's second account applies (seen by the leader through the segment's long
// poll) and joins (the leader's next command brings the alliance whole); the leader leaves, which
// marks the alliance for deletion, cancels it, and leaves again until the deletion takes it. After
// each step the client's loaded alliance and membership part are the stand-in's kept ones.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/account_rules.h"
#include "apps/local_server/alliance_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/social_records.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/commands/add_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_member_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_deletion_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/leave_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/set_alliance_configs_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "support/alliance_e2e_readings.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::AllianceE2eReadings;
using test::SignedInAssembly;

constexpr int64_t kLeaderE2eAsh = 9001;
constexpr int64_t kLeaderE2eCedar = 9003;  // asks to join each alliance a player makes

class AllianceLeaderE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Alliance.Create", "Alliance.SetConfigs", "Alliance.AddInvitation",
          "Alliance.CancelInvitation", "Alliance.AcceptRequest", "Alliance.Kick", "Alliance.Extend",
          "Alliance.Leave", "Alliance.CancelDeletion", "Alliance.Get", "GetAllianceNotes",
          "GetUserNotes"}) {
      run.game.Route(method);
    }
    second = alliance.SecondAccount();
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    ASSERT_EQ(alliance.CreateOwn(), "");
    id = *alliance.MembershipId();
    run.Advance(std::chrono::seconds(1));
    // The fetch is loopback I/O: a bounded wait.
    ASSERT_TRUE(run.RunFramesUntil([&] { return alliance.LoadedId() == id; }));
  }

  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(run.SectionDifference("ld"), "");
    EXPECT_EQ(alliance.LoadedDifference(), "");
  }
  template <class TCmd>
  void Done(const std::shared_ptr<TCmd>& cmd) {
    const SignedInAssembly::Outcome outcome = run.Run(cmd);
    ASSERT_EQ(outcome.ok, 1) << outcome.message;
  }
  // The second account's request or command; its answer must be no refusal.
  void SecondAccountDoes(const char* method, const std::string& request) {
    const std::string answer = alliance.AsSecondAccount(method, request);
    ASSERT_EQ(answer.rfind("fault", 0), std::string::npos) << method << ": " << answer;
  }
  std::string OwnAllianceInput() const { return R"({"a":)" + std::to_string(id) + "}"; }

  double StandInCrystals() { return run.StandInPlayer()->Account.Resources.Crystals; }

  SignedInAssembly run;
  AllianceE2eReadings alliance{run};
  int64_t second = 0;
  int64_t id = 0;
};

TEST_F(AllianceLeaderE2eTest, TheLeadersChangesAndTheSecondAccountsReachTheLoadedAllianceAlike) {
  auto configure = std::make_shared<SetAllianceConfigsCmd>();
  configure->SetDescription("Wardens of the oaks").SetLanguage("de").SetRequiredMemberLevel(1);
  Done(configure);
  alliance.ReadLoaded([](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_EQ(loaded.Appearance().Description(), "Wardens of the oaks");
    EXPECT_EQ(loaded.Appearance().Language(), "de");
  });
  ExpectAgreement("configured");

  Done(std::make_shared<AddAllianceInvitationCmd>(kLeaderE2eAsh));
  alliance.ReadLoaded([](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_TRUE(loaded.Membership().Invitations().Have(kLeaderE2eAsh));
  });
  ExpectAgreement("Ash invited");

  Done(std::make_shared<AcceptAllianceRequestCmd>(kLeaderE2eCedar));
  alliance.ReadLoaded([](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_TRUE(loaded.Membership().Members().Have(kLeaderE2eCedar));
    EXPECT_FALSE(loaded.Membership().Requests().Have(kLeaderE2eCedar));
  });
  ExpectAgreement("Cedar's request accepted");
  Done(std::make_shared<KickFromAllianceCmd>(kLeaderE2eCedar));
  alliance.ReadLoaded([](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_FALSE(loaded.Membership().Members().Have(kLeaderE2eCedar));
    EXPECT_EQ(loaded.Membership().Members().Count(), 1);
  });
  ExpectAgreement("Cedar kicked");

  // The first size extension: its members on the limit, its price off both balances.
  const local_server::AllianceSizeExtensionRow bought =
      local_server::Rows().Alliance->SizeExtensions.at(0);
  int32_t limit = 0;
  alliance.ReadLoaded([&](const ISpAllianceWrapperReadonly& loaded) {
    limit = loaded.Membership().Members().Limit();
  });
  const double crystals = StandInCrystals();
  Done(std::make_shared<ExtendAllianceCmd>());
  alliance.ReadLoaded([&](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_EQ(loaded.Membership().Members().Limit(), limit + bought.Count);
    EXPECT_EQ(loaded.Membership().Members().LimitExtensions(), 1);
    EXPECT_FALSE(loaded.Membership().Members().LimitExtensionsBlocked())
        << "the second extension is on sale";
  });
  ASSERT_GT(bought.Price.Crystals, 0);
  EXPECT_EQ(StandInCrystals(), crystals - bought.Price.Crystals);
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_EQ(run.SectionDifference("cc"), "") << "the balance";
  ExpectAgreement("extended");

  // The second account's application reaches the leader by the player's segment's long poll.
  SecondAccountDoes("Alliance.AddRequest", OwnAllianceInput());
  run.Advance(std::chrono::seconds(1));
  alliance.ReadLoaded([&](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_TRUE(loaded.Membership().Requests().Have(second));
  });
  ExpectAgreement("the second account applied");

  // It joins with no poll between: the leader's next alliance command brings the alliance whole,
  // its new member in it.
  SecondAccountDoes("Alliance.Join", OwnAllianceInput());
  alliance.ReadLoaded([&](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_FALSE(loaded.Membership().Members().Have(second)) << "not yet polled";
  });
  Done(std::make_shared<CancelAllianceInvitationCmd>(kLeaderE2eAsh));
  alliance.ReadLoaded([&](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_TRUE(loaded.Membership().Members().Have(second));
    EXPECT_FALSE(loaded.Membership().Requests().Have(second));
    EXPECT_FALSE(loaded.Membership().Invitations().Have(kLeaderE2eAsh));
  });
  ExpectAgreement("the second account joined");
}

TEST_F(AllianceLeaderE2eTest, ALeaderLeavesCancelsTheDeletionAndLeavesAgainUntilItIsDeleted) {
  Done(std::make_shared<LeaveAllianceCmd>());
  const std::optional<local_server::AllianceRecord> marked =
      run.auth.World().Read([&](const local_server::World& world) {
        for (const local_server::AllianceRecord& kept : world.Alliances) {
          if (kept.Id == id) return std::optional(kept);
        }
        return std::optional<local_server::AllianceRecord>();
      });
  ASSERT_TRUE(marked && marked->Data.DeletionTime);
  EXPECT_EQ(*marked->Data.DeletionTime,
            run.NowMs() + local_server::kAllianceDeletionPeriodHours * 60 * 60 * 1000);
  alliance.ReadLoaded([&](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_TRUE(loaded.DeletionInProgress());
    ASSERT_TRUE(loaded.DeletionTime());
    EXPECT_EQ(loaded.DeletionTime()->ToUnixTimeMilliseconds(), *marked->Data.DeletionTime)
        << "the reply's time";
  });
  EXPECT_EQ(alliance.LoadedDifference({"alliance.d.r"}), "") << "all but the revision";
  EXPECT_EQ(alliance.Rank(), AllianceMemberRankId::Leader);

  // The poll is kept: the second account's application still reaches the leader.
  SecondAccountDoes("Alliance.AddRequest", OwnAllianceInput());
  run.Advance(std::chrono::seconds(1));
  alliance.ReadLoaded([&](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_TRUE(loaded.Membership().Requests().Have(second));
  });
  ExpectAgreement("left as the leader");

  Done(std::make_shared<CancelAllianceDeletionCmd>());
  alliance.ReadLoaded([](const ISpAllianceWrapperReadonly& loaded) {
    EXPECT_FALSE(loaded.DeletionInProgress());
    EXPECT_FALSE(loaded.DeletionTime());
  });
  run.Advance(std::chrono::seconds(1));
  ExpectAgreement("the deletion cancelled");

  // Left again, the alliance goes once its time has come: the membership with it, and the
  // next tick drops the loaded alliance.
  Done(std::make_shared<LeaveAllianceCmd>());
  run.Advance(std::chrono::hours(local_server::kAllianceDeletionPeriodHours) +
              std::chrono::seconds(1));
  ASSERT_TRUE(run.FullRefresh());
  EXPECT_FALSE(alliance.StandInKeeps(id));
  EXPECT_FALSE(alliance.MembershipId());
  EXPECT_EQ(run.SectionDifference("ld"), "");
  run.Advance(std::chrono::seconds(1));
  EXPECT_TRUE(run.RunFramesUntil([&] { return !alliance.LoadedId(); }))
      << "the alliance is dropped";
}

}  // namespace
}  // namespace game
