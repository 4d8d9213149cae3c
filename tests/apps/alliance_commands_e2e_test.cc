// Every alliance command of the player through the assembled application, signed in to the
// stand-in of the servers: each is refused once by a scripted fault, which leaves the client's
// model as it was, and then succeeds. After each success the client's membership part and its
// loaded alliance are the stand-in's kept ones. The member's road goes through the neighbours'
// alliance 77, the leader's through an alliance of the player's own.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/local_server/social_records.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/commands/add_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_join_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_member_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_request_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_deletion_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/find_alliances_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/leave_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/rename_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/set_alliance_configs_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/visit_alliance_cmd.h"
#include "support/alliance_e2e_readings.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::AllianceE2eReadings;
using test::SignedInAssembly;

constexpr int64_t kCommandsE2eNeighbours = 77;  // the world's open alliance, led by Birch
constexpr int64_t kCommandsE2eBirch = 9002;
constexpr int64_t kCommandsE2eAsh = 9001;
constexpr int64_t kCommandsE2eCedar = 9003;  // asks to join each alliance a player makes
constexpr int32_t kCommandsE2eFaultCode = 8;

// Both tests run a list of steps through RefusedOnceThenDone on one signed-in session, so the
// state left by one step is the precondition of the next. The order within a list therefore
// matters.
class AllianceCommandsE2eTest : public ::testing::Test {
 protected:
  // One command of a road: the server method the fault is scripted on, the command's run, and
  // what brings the two sides in step after its success.
  struct Step {
    std::string name;
    // Must name the method the command really calls: the fault is scripted on it and its requests
    // are counted.
    std::string method;
    // Called twice a step, first into the fault and then for the success, so it must be
    // repeatable.
    std::function<SignedInAssembly::Outcome()> run;
    // Null when the two sides already agree as soon as the command has succeeded.
    std::function<void()> settle;
  };

  void SetUp() override {
    for (const char* method : {"Alliance.Find",
                               "Alliance.Visit",
                               "Alliance.AddRequest",
                               "Alliance.CancelRequest",
                               "Alliance.Join",
                               "Alliance.AcceptInvitation",
                               "Alliance.DeclineInvitation",
                               "Alliance.Leave",
                               "Alliance.Create",
                               "Alliance.Rename",
                               "Alliance.SetConfigs",
                               "Alliance.AddInvitation",
                               "Alliance.CancelInvitation",
                               "Alliance.AcceptRequest",
                               "Alliance.DeclineRequest",
                               "Alliance.Kick",
                               "Alliance.Extend",
                               "Alliance.CancelDeletion",
                               "Alliance.Get",
                               "GetAllianceNotes",
                               "GetUserNotes"}) {
      run.game.Route(method);
    }
    // Kept for the leader's road, where this account applies to the alliance and is declined.
    second = alliance.SecondAccount();
    // A fatal failure in SetUp makes gtest skip the test body, so no road starts without a
    // session.
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }

  // Takes a factory instead of a command, so the retry sends a newly made object and not the one
  // that was refused. Callers name TCmd explicitly, since it cannot be deduced from a lambda
  // passed as a std::function.
  template <class TCmd>
  std::function<SignedInAssembly::Outcome()> Runs(std::function<std::shared_ptr<TCmd>()> make) {
    return [this, make = std::move(make)] { return run.Run(make()); };
  }

  // What a refused command must leave as it was.
  struct ClientState {
    std::string data;
    std::string loaded;
    int32_t hash = 0;
    // Compares all three members, so a field added here is covered without further code.
    bool operator==(const ClientState&) const = default;
  };
  ClientState Client() { return {run.ClientData(), alliance.LoadedJson(), run.ClientHash()}; }

  // The alliance is compared only while the client has one loaded; before joining and after
  // leaving, the membership section alone is checked. The expectations are not fatal, so a
  // difference is reported and the road goes on.
  void ExpectAgreement() {
    EXPECT_EQ(run.SectionDifference("ld"), "");
    if (alliance.LoadedId()) {
      EXPECT_EQ(alliance.LoadedDifference(), "");
    }
  }

  // Snapshots the client, runs the step into a one-time fault, checks that nothing changed, then
  // runs the same step again and settles it. Its fatal assertions return from this function only,
  // so the caller has to look at HasFatalFailure itself.
  void RefusedOnceThenDone(const Step& step) {
    SCOPED_TRACE(step.name);
    const ClientState before = Client();
    // Taken before the run so the check below counts this step's requests alone, whatever was sent
    // on the method earlier.
    const size_t sent = run.game.Requests(step.method).size();
    run.game.ScriptFault(step.method, kCommandsE2eFaultCode, "Refused for the test.");
    const SignedInAssembly::Outcome refused = step.run();
    // Exactly one more request shows that the refusal came from the server: a command stopped in
    // the client would add none, and a silent resend would add two.
    ASSERT_EQ(run.game.Requests(step.method).size(), sent + 1) << "the command reached the server";
    EXPECT_EQ(refused.code, kCommandsE2eFaultCode) << refused.message;
    EXPECT_EQ(refused.ok, 0);
    EXPECT_TRUE(Client() == before) << "the refused command left the model as it was";
    ExpectAgreement();

    const SignedInAssembly::Outcome done = step.run();
    ASSERT_EQ(done.ok, 1) << done.message;
    // Calling an empty std::function throws, hence the test. A fatal assertion inside settle ends
    // only the settle, so the agreement below is still checked.
    if (step.settle) step.settle();
    ExpectAgreement();
  }

  // The stand-in's whole update brings the membership, and the next tick loads its alliance (or
  // drops the one loaded); the fetch is loopback I/O: a bounded wait.
  void SettleLoaded(std::optional<int64_t> id) {
    ASSERT_TRUE(run.FullRefresh());
    // An empty id stands for no alliance, which is how leaving is settled.
    EXPECT_EQ(alliance.MembershipId(), id);
    run.Advance(std::chrono::seconds(1));
    EXPECT_TRUE(run.RunFramesUntil([&] { return alliance.LoadedId() == id; }))
        << "the next tick follows the membership";
  }
  // A game command's answer names no revision: the change agrees but for it, and the next long
  // poll brings the alliance whole.
  void SettleRevision() {
    // Only the revision is left out here. The caller's ExpectAgreement then compares the alliance
    // with nothing left out, so the poll must have brought the revision by then.
    EXPECT_EQ(alliance.LoadedDifference({"alliance.d.r"}), "");
    run.Advance(std::chrono::seconds(1));
  }
  // Birch invites the player to alliance 77, which the player's next whole update brings.
  void BirchInvites() {
    const int64_t player = run.AccountId();
    const int64_t now = run.NowMs();
    run.auth.World().Change([&](local_server::World& world) {
      for (local_server::AllianceRecord& kept : world.Alliances) {
        if (kept.Id != kCommandsE2eNeighbours) continue;
        kept.Data.MembershipData.Invitations.push_back(
            {.InvitedUserId = player, .InviterUserId = kCommandsE2eBirch, .Date = now});
        // Raised by hand in the same change as the invitation, because no command does it for this
        // edit.
        ++kept.Data.Revision;
      }
    });
    ASSERT_TRUE(run.FullRefresh());
  }

  // Must stay declared before alliance, which is constructed from it; members are built in
  // declaration order and destroyed in reverse.
  SignedInAssembly run;
  AllianceE2eReadings alliance{run};
  int64_t second = 0;
};

// Each step prepares the next: the application is there to be withdrawn, joining allows leaving,
// and leaving clears the way for Birch's invitation.
TEST_F(AllianceCommandsE2eTest, EachMembersCommandIsRefusedOnceWithoutEffectThenDone) {
  const auto find = [] {
    auto cmd = std::make_shared<FindAlliancesCmd>(0, 10);
    cmd->SetForJoin(true);
    return cmd;
  };
  const std::vector<Step> road = {
      {"find", "Alliance.Find", Runs<FindAlliancesCmd>(find), nullptr},
      {"visit", "Alliance.Visit", Runs<VisitAllianceCmd>([] {
         return std::make_shared<VisitAllianceCmd>(kCommandsE2eNeighbours, 0);
       }),
       nullptr},
      {"apply", "Alliance.AddRequest", Runs<AddAllianceRequestCmd>([] {
         return std::make_shared<AddAllianceRequestCmd>(kCommandsE2eNeighbours);
       }),
       nullptr},
      {"withdraw the application", "Alliance.CancelRequest", Runs<CancelAllianceRequestCmd>([] {
         return std::make_shared<CancelAllianceRequestCmd>(kCommandsE2eNeighbours);
       }),
       nullptr},
      {"join", "Alliance.Join", Runs<JoinAllianceCmd>([] {
         return std::make_shared<JoinAllianceCmd>(kCommandsE2eNeighbours);
       }),
       [this] { SettleLoaded(kCommandsE2eNeighbours); }},
      {"leave as a member", "Alliance.Leave",
       Runs<LeaveAllianceCmd>([] { return std::make_shared<LeaveAllianceCmd>(); }),
       [this] {
         // Waits until the loaded alliance is dropped before the invitation is made, so the
         // invited player is in no alliance on either side.
         SettleLoaded(std::nullopt);
         BirchInvites();
       }},
      {"decline the invitation", "Alliance.DeclineInvitation",
       Runs<DeclineAllianceInvitationCmd>(
           [] { return std::make_shared<DeclineAllianceInvitationCmd>(kCommandsE2eNeighbours); }),
       [this] { BirchInvites(); }},
      {"accept the invitation", "Alliance.AcceptInvitation", Runs<AcceptAllianceInvitationCmd>([] {
         // Answers the second invitation, made when the decline was settled, as the first one was
         // used up there.
         return std::make_shared<AcceptAllianceInvitationCmd>(kCommandsE2eNeighbours);
       }),
       [this] { SettleLoaded(kCommandsE2eNeighbours); }},
  };
  for (const Step& step : road) {
    RefusedOnceThenDone(step);
    // Later steps need the state this one should have left, so going on would only add misleading
    // failures.
    if (HasFatalFailure()) return;
  }
  // The accepted invitation, the last step, brings the player back as an ordinary member.
  EXPECT_EQ(alliance.Rank(), AllianceMemberRankId::Member);
}

TEST_F(AllianceCommandsE2eTest, EachLeadersCommandIsRefusedOnceWithoutEffectThenDone) {
  const auto create = [] {
    auto cmd =
        std::make_shared<CreateAllianceCmd>("Oak Guard", "OAK", "Ours", "en", AllianceLogo{});
    cmd->SetRequiredMemberLevel(1).SetNewMembersEnabled(true);
    return cmd;
  };
  const auto rename = [] {
    auto cmd = std::make_shared<RenameAllianceCmd>();
    // Both names differ from the created "Oak Guard" and "OAK", so the rename is a real change.
    cmd->SetNewName("Oak Wardens").SetNewShortName("OAW");
    return cmd;
  };
  const auto configure = [] {
    auto cmd = std::make_shared<SetAllianceConfigsCmd>();
    // Each value differs from the one given at creation: the description from "Ours", the language
    // from "en", and new members from enabled to disabled.
    cmd->SetDescription("Wardens of the oaks").SetLanguage("de").SetNewMembersEnabled(false);
    return cmd;
  };
  const std::vector<Step> road = {
      {"create", "Alliance.Create", Runs<CreateAllianceCmd>(create),
       [this] { SettleLoaded(alliance.MembershipId()); }},
      {"rename", "Alliance.Rename", Runs<RenameAllianceCmd>(rename),
       [this] { ASSERT_TRUE(run.FullRefresh()); }},
      {"configure", "Alliance.SetConfigs", Runs<SetAllianceConfigsCmd>(configure), nullptr},
      {"invite", "Alliance.AddInvitation", Runs<AddAllianceInvitationCmd>([] {
         return std::make_shared<AddAllianceInvitationCmd>(kCommandsE2eAsh);
       }),
       nullptr},
      {"withdraw the invitation", "Alliance.CancelInvitation",
       Runs<CancelAllianceInvitationCmd>(
           [] { return std::make_shared<CancelAllianceInvitationCmd>(kCommandsE2eAsh); }),
       nullptr},
      {"accept a request", "Alliance.AcceptRequest", Runs<AcceptAllianceRequestCmd>([] {
         // Relies on Cedar's own request to the new alliance; accepting it also provides the
         // member whom the next step kicks.
         return std::make_shared<AcceptAllianceRequestCmd>(kCommandsE2eCedar);
       }),
       nullptr},
      {"kick", "Alliance.Kick", Runs<KickFromAllianceCmd>([] {
         return std::make_shared<KickFromAllianceCmd>(kCommandsE2eCedar);
       }),
       [this] {
         // Dereferenced without a check: the create step has already given the player a
         // membership.
         const int64_t id = *alliance.MembershipId();
         const std::string applied =
             alliance.AsSecondAccount("Alliance.AddRequest", R"({"a":)" + std::to_string(id) + "}");
         // rfind from position 0 matches only at the start, so an answer beginning with "fault"
         // fails here, while the word further on would not. The application has to go through even
         // though new members were disabled earlier.
         ASSERT_EQ(applied.rfind("fault", 0), std::string::npos) << applied;
         // The player's segment's long poll brings the application.
         run.Advance(std::chrono::seconds(1));
       }},
      {"decline a request", "Alliance.DeclineRequest", Runs<DeclineAllianceRequestCmd>([this] {
         // The applicant is the second account, whose request was sent while the kick was settled.
         // The refused first run leaves that request pending for the retry.
         return std::make_shared<DeclineAllianceRequestCmd>(second);
       }),
       nullptr},
      {"extend", "Alliance.Extend",
       Runs<ExtendAllianceCmd>([] { return std::make_shared<ExtendAllianceCmd>(); }),
       [this] { ASSERT_TRUE(run.FullRefresh()); }},
      {"leave as the leader", "Alliance.Leave",
       Runs<LeaveAllianceCmd>([] { return std::make_shared<LeaveAllianceCmd>(); }),
       [this] { SettleRevision(); }},
      {"cancel the deletion", "Alliance.CancelDeletion", Runs<CancelAllianceDeletionCmd>([] {
         // Needs the leader's leave just before it, after which the alliance is still loaded and
         // compared.
         return std::make_shared<CancelAllianceDeletionCmd>();
       }),
       [this] { SettleRevision(); }},
  };
  for (const Step& step : road) {
    RefusedOnceThenDone(step);
    if (HasFatalFailure()) return;
  }
  // Leaving and then cancelling the deletion must end with the player still leading the alliance.
  EXPECT_EQ(alliance.Rank(), AllianceMemberRankId::Leader);
}

}  // namespace
}  // namespace game
