// The membership commands: the player's requests, joins, invitations and leave, and the loaded
// alliance's decisions on requests, invitations, members and extensions, with their checks,
// their changes at once and on the answer, and their undo.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/alliances/alliance_notifications.h"
#include "game/models/gameplay/modules/alliances/commands/add_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_join_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_member_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/alliance_request_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/leave_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/notifications/base_local_notification.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "json/json_main.h"
#include "support/cmd_run.h"
#include "support/family_cmd_server.h"
#include "support/hero_fixture.h"
#include "support/recording_local_notification_service.h"
#include "support/scene_cmd_fixture.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Runs each membership command against a fake server and checks the state at up to three moments:
// when the command is refused or sent, right after Run, and after the server's Reply or Reject. In
// every test the server is built from the fixture's factory before the command runs, so that it
// receives what the command sends. Player-side tests work on the UserAllianceData seeded by the
// fixture, while alliance-side tests first call LoadAlliance to put a fake alliance wrapper into
// the model. Run leaves its result in the shared outcome string, which reads "ok" once a Reply has
// been handled.
base::DateTime MembershipCmdTime() { return base::DateTime(2026, 6, 2, 9, 0, 0); }

// Stands in for the server of commands sent on behalf of the loaded alliance. Their JSON wraps the
// command's own input under "o" beside the alliance id, as in {"o":{"u":9},"i":77,"r":0}, and
// their replies are wrapped in AllianceResponseDto. TOut stays void for commands whose answer
// carries no value.
template <class TIn, class TOut = void>
using AllianceSideServer = test::FamilyCmdServer<AllianceCmdFamily, TIn, TOut>;

// Sets only the id and rank and makes a new object on each call. A member in a server reply is
// therefore never the same object as one already held, and only the user id can match the two.
std::shared_ptr<AllianceMember> MemberOf(int64_t userId, AllianceMemberRankId rank) {
  auto member = std::make_shared<AllianceMember>();
  member->UserId = userId;
  member->Rank = rank;
  return member;
}

class AllianceMembershipCmdsTest : public test::HeroFixture {
 protected:
  // Every test starts with the player in no alliance, holding one request to alliance 4 and
  // invitations from alliances 3 and 5. The hero is level 2, at which a join goes through; the
  // refusal table lowers it to 1 where a case needs that.
  AllianceMembershipCmdsTest() {
    SetStatic(std::string(R"({"h":)") + test::kHeroLevels + R"(,"ld":{"z":2}})");
    data->AllianceData = json::FromJsonStr<std::shared_ptr<UserAllianceData>>(
        R"({"a":[{"i":4,"d":1000}],"n":[{"i":3,"u":30,"d":1000},{"i":5,"u":50,"d":1000}]})");
    Record().Level = 2;
  }
  template <class TCmd>
  std::string Run(const std::shared_ptr<TCmd>& cmd) {
    // Returns "pending" when the command was sent and waits for its answer, or the failure's code
    // and text when a check refused it. The lambda reads Failure() at the time it is called, so
    // failures that arise while the command runs are seen.
    return test::RunCmd(cmd, outcome, [this] { return Failure(); });
  }
  UserAllianceData& Membership() { return *data->AllianceData; }
  std::vector<int64_t> Invitations() {
    std::vector<int64_t> ids;
    for (const auto& invitation : *Membership().Invitations) ids.push_back(invitation->AllianceId);
    std::sort(ids.begin(), ids.end());  // an undone removal appends the invitation again
    return ids;
  }
  // Keeps the stored order, unlike Invitations(). The withdrawal test relies on this: {6, 4} shows
  // that the undone request came back at the end of the list.
  std::vector<int64_t> Requests() {
    std::vector<int64_t> ids;
    for (const auto& request : *Membership().Requests) ids.push_back(request->AllianceId);
    return ids;
  }
  // The loaded alliance 77 led by the player (7) with member 8, a request of 9 and an
  // invitation of 10; its note on segment 1.
  SpAllianceWrapper& LoadAlliance() {
    // Replaces any alliance loaded before, so a second call in one test starts again from members
    // 7 and 8, and references into the earlier wrapper must not be used after it. The player's own
    // AllianceData is not touched; tests that need AllianceId or RankId set them separately.
    model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(*model, log, 77);
    AllianceNote note;
    note.Id = 77;
    note.SegmentId = 1;
    // The leave test expects its request at the seg1 address, in line with the segment given here.
    model->notes.notes[77] = note;
    SpAllianceMembershipWrapper& membership = model->alliance->Membership();
    membership.Members().Add(MemberOf(7, AllianceMemberRankId::Leader));
    membership.Members().Add(MemberOf(8, AllianceMemberRankId::Member));
    membership.Requests().Add(9, MembershipCmdTime());
    auto invitation = std::make_shared<AllianceInvitation>();
    invitation->UserId = 10;
    membership.Invitations().Add(invitation);
    return *model->alliance;
  }
  // Needs a loaded alliance, since the pointer is not checked. The ids come in stored order, so an
  // added member 9 is expected last, as in {7, 8, 9}.
  std::vector<int64_t> Members() {
    std::vector<int64_t> ids;
    for (const auto& member : model->alliance->Membership().Members().All()) {
      ids.push_back(member->UserId);
    }
    return ids;
  }
  // Counting empties the queue, so each call reports only the notices raised since the previous
  // one. The partial and full test uses a first call purely to clear leftovers.
  int Notices() {
    int count = 0;
    while (user->Notifications()->Dequeue()) ++count;
    return count;
  }

  std::string outcome;
};

// Each row breaks one rule, except the second, which breaks two: the player is in alliance 1 and
// the hero is level 1. Its expected 903 rather than 922 fixes the order, with the alliance check
// before the level check.
TEST_F(AllianceMembershipCmdsTest, PlayerSideChecksRefuseInOrderAndSendNothing) {
  struct Case {
    const char* name;
    std::optional<int64_t> allianceId;
    int32_t heroLevel;
    // The command's outcome, and whether it sent anything.
    std::function<std::pair<std::string, bool>()> run;
    std::string failure;
  };
  // Runs the command against a server of its own form.
  const auto run = [this](auto cmd, auto server) -> std::pair<std::string, bool> {
    // The server comes in already built and is held by this lambda's parameter, so it exists
    // before the command runs and is still there when Sent() is read.
    const std::string result = Run(cmd);
    return {result, server->Sent()};
  };
  using RequestServer = test::SceneCmdServer<CancelAllianceRequestIn, CancelAllianceRequestOut>;
  using JoinServer = test::SceneCmdServer<JoinAllianceIn, JoinAllianceOut>;
  using InvitationServer = test::SceneCmdServer<AllianceInvitationAnswerIn>;
  const std::vector<Case> cases = {
      {"withdraw a request never sent", std::nullopt, 2,
       [&] {
         return run(std::make_shared<CancelAllianceRequestCmd>(6),
                    std::make_shared<RequestServer>(*factory));
       },
       "915 Request not found"},
      {"join while in an alliance, hero too low", 1, 1,
       [&] {
         return run(std::make_shared<JoinAllianceCmd>(6), std::make_shared<JoinServer>(*factory));
       },
       "903 User already in alliance"},
      {"join with a hero too low", std::nullopt, 1,
       [&] {
         return run(std::make_shared<JoinAllianceCmd>(6), std::make_shared<JoinServer>(*factory));
       },
       "922 Min level for alliance not reached"},
      {"accept while in an alliance", 1, 2,
       [&] {
         return run(std::make_shared<AcceptAllianceInvitationCmd>(3),
                    std::make_shared<InvitationServer>(*factory));
       },
       "903 User already in alliance"},
      {"accept an invitation not held", std::nullopt, 2,
       [&] {
         return run(std::make_shared<AcceptAllianceInvitationCmd>(6),
                    std::make_shared<InvitationServer>(*factory));
       },
       "918 Alliance invitation not found."},
      {"decline an invitation not held", std::nullopt, 2,
       [&] {
         return run(std::make_shared<DeclineAllianceInvitationCmd>(6),
                    std::make_shared<InvitationServer>(*factory));
       },
       "918 Alliance invitation not found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both values are set for every row because the fixture is shared by the whole loop; a row
    // would otherwise inherit the alliance or level of the one before.
    Membership().AllianceId = c.allianceId;
    Record().Level = c.heroLevel;
    // The snapshot is taken after the row's own setup, so the comparison at the end shows just
    // what the refused command changed, which must be nothing.
    const std::string before = json::ToJsonStr(Membership());
    const auto [result, sent] = c.run();
    EXPECT_EQ(result, c.failure);
    EXPECT_FALSE(sent);
    EXPECT_EQ(json::ToJsonStr(Membership()), before);
  }
}

// Accepting 5 changes the player's data before any answer: invitation 5 goes, 3 stays, and the
// player belongs to alliance 5 with rank Invited. The rejection has to undo all of it, including
// the rank and join date, which must be empty again and not merely reset to some value.
TEST_F(AllianceMembershipCmdsTest, AcceptingAnInvitationTakesOnlyItAndARejectionRestoresBoth) {
  test::SceneCmdServer<AllianceInvitationAnswerIn> server(*factory);
  EXPECT_EQ(Run(std::make_shared<AcceptAllianceInvitationCmd>(5)), "pending");
  EXPECT_EQ(server.Method(), "Alliance.AcceptInvitation");
  EXPECT_EQ(server.SentJson(), R"({"i":5})");
  EXPECT_EQ(Invitations(), std::vector<int64_t>{3});
  EXPECT_EQ(Membership().AllianceId, 5);
  EXPECT_EQ(Membership().RankId, AllianceMemberRankId::Invited);
  server.Reject();
  EXPECT_EQ(Failure(), "40 Rejected");
  EXPECT_EQ(Invitations(), (std::vector<int64_t>{3, 5}));
  EXPECT_FALSE(Membership().AllianceId);
  EXPECT_FALSE(Membership().RankId);
  EXPECT_FALSE(Membership().JoinDate);

  // This part builds on the restored state. Declining 3 leaves {5}, and its rejection must give
  // {3, 5} again, which also shows that the first undo left a usable list.
  test::SceneCmdServer<AllianceInvitationAnswerIn> declined(*factory);
  Run(std::make_shared<DeclineAllianceInvitationCmd>(3));
  EXPECT_EQ(declined.Method(), "Alliance.DeclineInvitation");
  EXPECT_EQ(Invitations(), std::vector<int64_t>{5});
  declined.Reject();
  EXPECT_EQ(Failure(), "40 Rejected");
  EXPECT_EQ(Invitations(), (std::vector<int64_t>{3, 5}));
}

TEST_F(AllianceMembershipCmdsTest, RequestsAreAddedByTheAnswerAndWithdrawnAtOnce) {
  AllianceNote note;
  note.Id = 6;
  note.SegmentId = 1;
  // The request command looks up the alliance's note as it is constructed, so the note must be
  // cached first. Alliance 11 has none, and its constructor throws before anything can run.
  model->notes.notes[6] = note;
  test::FamilyCmdServer<GameCmdFamily, AddAllianceRequestIn, AddAllianceRequestOut> added(*factory);
  Run(std::make_shared<AddAllianceRequestCmd>(6));
  EXPECT_EQ(added.Method(), "Alliance.AddRequest");
  EXPECT_EQ(added.SentJson(), R"({"a":6})");
  EXPECT_EQ(added.network->input->Url, "https://seg1.test:8443/segment.ashx");
  AddAllianceRequestOut out;
  out.Request = std::make_shared<UserAllianceRequest>();
  out.Request->AllianceId = 6;
  // The new entry is the request object carried by the answer. Alliance 4's seeded request stays
  // in front of it, hence {4, 6}.
  added.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Requests(), (std::vector<int64_t>{4, 6}));
  EXPECT_THROW(AddAllianceRequestCmd(11), base::InvalidOperationException) << "no note of 11";

  test::SceneCmdServer<CancelAllianceRequestIn, CancelAllianceRequestOut> withdrawn(*factory);
  // Withdrawing works the other way round from asking: request 4 is gone before the server
  // answers, leaving {6}, so a rejection has something to put back.
  Run(std::make_shared<CancelAllianceRequestCmd>(4));
  EXPECT_EQ(withdrawn.SentJson(), R"({"u":4})");
  EXPECT_EQ(Requests(), std::vector<int64_t>{6});
  withdrawn.Reject();
  EXPECT_EQ(Requests(), (std::vector<int64_t>{6, 4})) << "the request back";
}

// A join waits for the server, whereas accepting an invitation sets the alliance at once. The
// answer then sets the alliance id, the rank Invited and the join date, and stores the returned
// note under id 6, which was not in the cache before.
TEST_F(AllianceMembershipCmdsTest, JoinMakesThePlayerInvitedOnTheAnswerAndCachesTheNote) {
  test::SceneCmdServer<JoinAllianceIn, JoinAllianceOut> server(*factory);
  Run(std::make_shared<JoinAllianceCmd>(6));
  EXPECT_FALSE(Membership().AllianceId) << "nothing changes before the answer";
  JoinAllianceOut out;
  out.AllianceNote = std::make_shared<AllianceNote>();
  out.AllianceNote->Id = 6;
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Membership().AllianceId, 6);
  EXPECT_EQ(Membership().RankId, AllianceMemberRankId::Invited);
  EXPECT_TRUE(Membership().JoinDate);
  EXPECT_TRUE(model->notes.notes.count(6));
}

TEST_F(AllianceMembershipCmdsTest, LeavingMarksALeadersAllianceForDeletionAndStopsAMembersPoll) {
  LoadAlliance();
  Membership().AllianceId = 77;
  Membership().RankId = AllianceMemberRankId::Leader;
  const base::DateTime deletion = MembershipCmdTime() + base::TimeSpan::FromHours(24);
  {
    // The inner block ends this server before the second one is created for the next leave.
    test::FamilyCmdServer<GameCmdFamily, LeaveAllianceIn, LeaveAllianceOut> server(*factory);
    Run(std::make_shared<LeaveAllianceCmd>());
    EXPECT_EQ(server.SentJson(), R"({"a":77})");
    EXPECT_EQ(server.network->input->Url, "https://seg1.test:8443/segment.ashx");
    LeaveAllianceOut out;
    out.DeletionTime = deletion;
    server.Reply(out);
  }
  EXPECT_EQ(outcome, "ok");
  EXPECT_TRUE(model->alliance->DeletionInProgress());
  EXPECT_EQ(model->alliance->DeletionTime(), deletion);
  EXPECT_FALSE(model->alliance->TryDisableAutoRefresh()) << "a visited form polls nothing";

  // A member's leave leaves the deletion fields alone.
  LoadAlliance().Membership().Members().Remove(7);
  model->alliance->Membership().Members().Add(MemberOf(7, AllianceMemberRankId::Member));
  test::FamilyCmdServer<GameCmdFamily, LeaveAllianceIn, LeaveAllianceOut> server(*factory);
  Run(std::make_shared<LeaveAllianceCmd>());
  LeaveAllianceOut out;
  out.DeletionTime = deletion;
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_FALSE(model->alliance->DeletionInProgress());
  EXPECT_FALSE(model->alliance->DeletionTime());
}

TEST_F(AllianceMembershipCmdsTest, LeavingCancelsTheRunningMissionsExpiryPushAndTheNewMissionOne) {
  const auto pushes = std::make_shared<test::RecordingLocalNotificationService>();
  const core::test::ScopedService<ILocalNotificationService> slot(pushes);
  // The new-mission push is cancelled under its flag with the id bits filled by IdMask, while a
  // mission's expiry push carries the mission's id in that place, such as 5.
  const std::string newMission =
      "Cancel " + std::to_string(LocalNotificationFlags::NewAllianceMissionAvailable |
                                 LocalNotificationFlags::IdMask);
  const auto leave = [&](const char* playerMissions) {
    // Mission 3 is over, so 5 is the first one running and the only candidate for an expiry
    // cancel. When the player's record holds only 6, the command does not go on to cancel for 6,
    // although that mission is running too.
    LoadAlliance().Data()->Missions = json::FromJsonStr<std::shared_ptr<AllianceMissionsData>>(
        R"({"i":[{"t":1,"i":3,"e":true},{"t":1,"i":5},{"t":1,"i":6}]})");
    Membership().AllianceId = 77;
    Membership().Missions =
        json::FromJsonStr<std::shared_ptr<UserAllianceMissionsData>>(playerMissions);
    test::FamilyCmdServer<GameCmdFamily, LeaveAllianceIn, LeaveAllianceOut> server(*factory);
    Run(std::make_shared<LeaveAllianceCmd>());
    server.Reply(LeaveAllianceOut{});
    EXPECT_EQ(outcome, "ok");
    // The cancels are read only after the main thread's queue has been drained, so work posted
    // there by the answer is included.
    mainThreadEvents.Drain();
    return pushes->Calls();
  };
  // The first running mission is 5: its push goes, then the new-mission push.
  EXPECT_EQ(leave(R"({"i":[{"t":1,"i":3},{"t":1,"i":5}]})"),
            (std::vector<std::string>{
                "Cancel " + std::to_string(LocalNotificationFlags::AllianceMissionExpireSoon | 5),
                newMission}));
  // The player has no record of mission 5: only the new-mission push goes.
  EXPECT_EQ(leave(R"({"i":[{"t":1,"i":6}]})").size(), 3u);
  // The recorder keeps the calls of both leaves: two from the first and one from the second make
  // the 3 above, so the last entry is what the second leave added.
  EXPECT_EQ(pushes->Calls().back(), newMission);
}

// The alliance is present when the leave is sent and gone when the answer arrives. The command
// must cope with the empty pointer and still end as "ok", without recording a failure, even though
// the answer carries a deletion time.
TEST_F(AllianceMembershipCmdsTest, ALeaveAnsweredAfterTheAllianceWasDroppedChangesNothing) {
  LoadAlliance();
  Membership().AllianceId = 77;
  Membership().RankId = AllianceMemberRankId::Leader;
  test::FamilyCmdServer<GameCmdFamily, LeaveAllianceIn, LeaveAllianceOut> server(*factory);
  Run(std::make_shared<LeaveAllianceCmd>());
  model->alliance.reset();  // the loader dropped it meanwhile
  LeaveAllianceOut out;
  out.DeletionTime = MembershipCmdTime();
  server.Reply(out);
  EXPECT_EQ(outcome, "ok");
  EXPECT_EQ(Failure(), "failures: 0");

  // A leader's answer without its deletion time marks nothing.
  LoadAlliance();
  // A default LeaveAllianceOut has no deletion time, so even for leader 7 there is nothing to mark
  // the alliance with.
  test::FamilyCmdServer<GameCmdFamily, LeaveAllianceIn, LeaveAllianceOut> bare(*factory);
  Run(std::make_shared<LeaveAllianceCmd>());
  bare.Reply(LeaveAllianceOut{});
  EXPECT_EQ(outcome, "ok");
  EXPECT_FALSE(model->alliance->DeletionInProgress());
}

// The members, request, invitation and notice columns give the state after a partial answer. After
// a full answer the command must add nothing of its own, so the loaded state is expected for every
// row.
TEST_F(AllianceMembershipCmdsTest, AllianceSideCommandsApplyTheirEffectOnAPartialAnswerOnly) {
  struct Case {
    const char* name;
    std::function<void()> run;
    std::vector<int64_t> members;
    bool request9;
    bool invitation10;
    int notices;
  };
  const std::vector<Case> cases = {
      {"accept the request of 9",
       [this] {
         AllianceSideServer<AllianceUserIn, AcceptAllianceRequestOut> server(*factory);
         Run(std::make_shared<AcceptAllianceRequestCmd>(9));
         EXPECT_EQ(server.SentJson(), R"({"o":{"u":9},"i":77,"r":0})");
         AllianceResponseDto<AcceptAllianceRequestOut> reply;
         // The member to add comes from the reply and is not built from the request. Accepting
         // then does two things: 9 joins the list and the request of 9 disappears.
         reply.Value.AddedMember = MemberOf(9, AllianceMemberRankId::Member);
         server.Reply(reply);
       },
       {7, 8, 9},
       false,
       true,
       0},
      {"decline the request of 9",
       [this] {
         AllianceSideServer<AllianceUserIn> server(*factory);
         Run(std::make_shared<DeclineAllianceRequestCmd>(9));
         EXPECT_EQ(server.Method(), "Alliance.DeclineRequest");
         server.Reply(AllianceResponseDto<>{});
       },
       {7, 8},
       false,
       true,
       0},
      {"kick 8",
       [this] {
         AllianceSideServer<AllianceUserIn> server(*factory);
         Run(std::make_shared<KickFromAllianceCmd>(8));
         EXPECT_EQ(server.Method(), "Alliance.Kick");
         server.Reply(AllianceResponseDto<>{});
       },
       {7},
       true,
       true,
       0},
      {"invite 9, who had asked: a member and an invitation",
       [this] {
         AllianceSideServer<AddAllianceInvitationIn, AddAllianceInvitationOut> server(*factory);
         Run(std::make_shared<AddAllianceInvitationCmd>(9));
         EXPECT_EQ(server.SentJson(), R"({"o":{"i":9},"i":77,"r":0})");
         AllianceResponseDto<AddAllianceInvitationOut> reply;
         // The reply carries both a member and an invitation, and the two are handled
         // independently. Member 9 is added and their request dropped, while the invitation in the
         // reply is for 11, so that of 10 must remain. One notice is raised.
         reply.Value.Member = MemberOf(9, AllianceMemberRankId::Member);
         reply.Value.Invitation = std::make_shared<AllianceInvitation>();
         reply.Value.Invitation->UserId = 11;
         server.Reply(reply);
       },
       {7, 8, 9},
       false,
       true,
       1},
      {"withdraw the invitation of 10",
       [this] {
         AllianceSideServer<CancelAllianceInvitationIn> server(*factory);
         Run(std::make_shared<CancelAllianceInvitationCmd>(10));
         server.Reply(AllianceResponseDto<>{});
       },
       {7, 8},
       true,
       false,
       1},
  };
  for (const bool full : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (full ? ", full" : ", partial"));
      // Each row changes the alliance, so it is loaded afresh for every run; otherwise a kicked
      // member 8 would be missing from the rows that follow.
      LoadAlliance();
      // The kind is chosen on the fake wrapper before the command runs. The replies themselves are
      // the same in both passes, so any difference in the result comes from this setting alone.
      static_cast<test::FakeSpAllianceWrapper&>(*model->alliance).kind =
          full ? ResponseKind::Full : ResponseKind::Partial;
      Notices();
      c.run();
      EXPECT_EQ(outcome, "ok");
      const auto& membership = model->alliance->Membership();
      // For the accepted request of 9 this means {7, 8, 9} after a partial answer and {7, 8} after
      // a full one, where the request of 9 also stays as loaded.
      EXPECT_EQ(Members(), (full ? std::vector<int64_t>{7, 8} : c.members));
      EXPECT_EQ(membership.Requests().Have(9), full || c.request9);
      EXPECT_EQ(membership.Invitations().Have(10), full || c.invitation10);
      EXPECT_EQ(Notices(), full ? 0 : c.notices);
    }
  }
}

// Member 9 is already in the list when the answer arrives, as if a refresh had delivered it first.
// Adding the member from the reply must match by user id and leave one entry, giving {7, 8, 9} and
// not a second 9.
TEST_F(AllianceMembershipCmdsTest, AnAcceptedRequestRacingARefreshHoldsTheMemberOnce) {
  LoadAlliance().Membership().Members().Add(MemberOf(9, AllianceMemberRankId::Member));
  AllianceSideServer<AllianceUserIn, AcceptAllianceRequestOut> server(*factory);
  Run(std::make_shared<AcceptAllianceRequestCmd>(9));
  AllianceResponseDto<AcceptAllianceRequestOut> reply;
  reply.Value.AddedMember = MemberOf(9, AllianceMemberRankId::Member);
  server.Reply(reply);
  EXPECT_EQ(Members(), (std::vector<int64_t>{7, 8, 9}));
}

TEST_F(AllianceMembershipCmdsTest, AnExtensionBlocksTheNextUntilTheRefresh) {
  LoadAlliance();
  // The command has no input of its own, so the sent JSON has no "o" part and names only the
  // alliance beside "r". The block on further extensions is checked once the answer has been
  // handled.
  AllianceSideServer<void> server(*factory);
  Run(std::make_shared<ExtendAllianceCmd>());
  EXPECT_EQ(server.Method(), "Alliance.Extend");
  EXPECT_EQ(server.SentJson(), R"({"i":77,"r":0})");
  server.Reply(AllianceResponseDto<>{});
  EXPECT_TRUE(model->alliance->Membership().Members().LimitExtensionsBlocked());
}

}  // namespace
}  // namespace game
