/*
 * Exercises a user's alliance membership, whose record may be absent. Tests change it through the
 * wrapper or merge a whole user record into it, then compare the record, the wrapper's view of it
 * and the queued event names. Reading the queue through `Events()` also empties it, so setup
 * events are dropped by an extra call before the step under test. The clock stands at 12:00, the
 * join date a new membership gets. The last test covers the record alone: its JSON keys and its
 * hash.
 */
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/modules_user.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

constexpr const char* kUserAllianceChanged =
    "SpUserAllianceWrapper.OnChanged(IGameplayModelReadonly)";

base::DateTime MembershipTime(int hour) { return base::DateTime(2026, 5, 1, hour, 0, 0); }

std::shared_ptr<UserAllianceRequest> NewUserRequest(int64_t allianceId, int hour = 1) {
  auto request = std::make_shared<UserAllianceRequest>();
  request->AllianceId = allianceId;
  request->Date = MembershipTime(hour);
  return request;
}

std::shared_ptr<UserAllianceInvitation> NewUserInvitation(int64_t allianceId, int64_t inviter) {
  auto invitation = std::make_shared<UserAllianceInvitation>();
  invitation->AllianceId = allianceId;
  invitation->InviterUserId = inviter;
  invitation->Date = MembershipTime(2);
  return invitation;
}

// The time service the membership's wrapper pulls when it is built, so it comes before the bed.
struct MembershipClock {
  MembershipClock() { time->Set(MembershipTime(12)); }

  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  core::test::ScopedService<ITimeService> timeService{time};
};

// Bases are built in the order listed, so the fake clock is in its service slot before
// `ModulesUserBed` is built. Swapping the two would leave the wrapper without it.
class UserAllianceWrapperTest : public ::testing::Test,
                                protected MembershipClock,
                                protected test::ModulesUserBed {
 protected:
  UserAllianceWrapperTest() { model.player = user; }

  SpUserAllianceWrapper& Alliance() { return *user->Alliance(); }

  // The queued events in order, then forgotten.
  std::vector<std::string> Events() {
    auto names = events->Recorded();
    events->Deliver();
    return names;
  }
};

TEST_F(UserAllianceWrapperTest, WithoutARecordNothingIsHeldAndTheFirstChangeMakesTheRecord) {
  const ISpUserAllianceWrapperReadonly& face = Alliance();
  EXPECT_FALSE(face.Id());
  EXPECT_FALSE(face.RankId());
  EXPECT_FALSE(face.JoinDate());
  EXPECT_FALSE(face.InAlliance());
  EXPECT_TRUE(face.Requests().empty());
  EXPECT_TRUE(face.Invitations().empty());
  EXPECT_TRUE(Alliance().RemoveInvitation(5) != nullptr) << "the empty state";
  ASSERT_NE(data->AllianceData, nullptr) << "a change makes the record, even one that finds none";
  EXPECT_TRUE(Events().empty());

  // Drops the record the removal just made, so `AddRequest` also starts from none and has to fill
  // in the invitations and missions besides its own request.
  data->AllianceData.reset();
  auto request = NewUserRequest(77);
  Alliance().AddRequest(request);
  ASSERT_NE(data->AllianceData, nullptr);
  ASSERT_TRUE(data->AllianceData->Invitations);
  EXPECT_TRUE(data->AllianceData->Invitations->empty());
  EXPECT_NE(data->AllianceData->Missions, nullptr);
  EXPECT_EQ(json::ToJsonStr(*data->AllianceData->Missions), R"({"i":[],"u":[]})");
  // `face` was bound before this record existed, so the wrapper has to read the current record and
  // not one kept from earlier.
  ASSERT_EQ(face.Requests().size(), 1u);
  EXPECT_EQ(face.Requests()[0], request);
  EXPECT_EQ(Events(), std::vector<std::string>{kUserAllianceChanged});
}

TEST_F(UserAllianceWrapperTest, SetAsMemberKeepsAHigherRankAndItsUndoRestoresTheAbsentValues) {
  struct Case {
    const char* name;
    std::optional<AllianceMemberRankId> held;
    AllianceMemberRankId asked;
    AllianceMemberRankId result;
  };
  // The asked rank is taken when none is held or when it is the higher one, in the order Invited,
  // Member, Leader. A held Invited becomes Member, while a held Leader asked to be Member stays
  // Leader.
  const Case cases[] = {
      {"no rank", std::nullopt, AllianceMemberRankId::Invited, AllianceMemberRankId::Invited},
      {"member asked invited", AllianceMemberRankId::Member, AllianceMemberRankId::Invited,
       AllianceMemberRankId::Member},
      {"invited asked member", AllianceMemberRankId::Invited, AllianceMemberRankId::Member,
       AllianceMemberRankId::Member},
      {"leader asked member", AllianceMemberRankId::Leader, AllianceMemberRankId::Member,
       AllianceMemberRankId::Leader},
  };
  for (const Case& c : cases) {
    // A fresh record leaves the alliance id and join date unset, the state that the undo has to
    // bring back.
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->RankId = c.held;
    static_cast<void>(Events());

    auto undo = Alliance().SetAsMember(77, c.asked);
    EXPECT_EQ(Alliance().Id(), 77) << c.name;
    EXPECT_EQ(Alliance().RankId(), c.result) << c.name;
    EXPECT_EQ(Alliance().JoinDate(), MembershipTime(12)) << c.name;
    EXPECT_EQ(Events(), std::vector<std::string>{kUserAllianceChanged}) << c.name;

    // Undoing queues an event of its own. The id and date become absent again, and the rank
    // returns to the held one, or to none in the first case.
    undo->Undo(model);
    EXPECT_FALSE(Alliance().Id()) << c.name;
    EXPECT_EQ(Alliance().RankId(), c.held) << c.name;
    EXPECT_FALSE(Alliance().JoinDate()) << c.name;
    EXPECT_EQ(Events(), std::vector<std::string>{kUserAllianceChanged}) << c.name;
  }
}

TEST_F(UserAllianceWrapperTest, RemovingARequestOrInvitationIsUndoneWithTheSameObject) {
  auto request = NewUserRequest(77);
  auto invitation = NewUserInvitation(78, 9002);
  Alliance().AddRequest(NewUserRequest(76));
  Alliance().AddRequest(request);
  Alliance().AddInvitation(invitation);
  static_cast<void>(Events());

  // 78 is the alliance of the invitation, not of a request, so the two lists must be searched
  // separately. A miss returns the common empty undo instead of null.
  auto missing = Alliance().RemoveRequest(78);
  EXPECT_EQ(missing, UndoState::EmptyGameplay());
  EXPECT_TRUE(Events().empty()) << "nothing held: no event";

  auto undoRequest = Alliance().RemoveRequest(77);
  auto undoInvitation = Alliance().RemoveInvitation(78);
  EXPECT_EQ(Alliance().Requests().size(), 1u);
  EXPECT_TRUE(Alliance().Invitations().empty());
  EXPECT_EQ(Events().size(), 2u);

  // Undone in the reverse order of the removals. The requests were 76 and 77, so 77 belongs at
  // index 1; comparing pointers shows it is the removed object, not an equal copy.
  undoInvitation->Undo(model);
  undoRequest->Undo(model);
  ASSERT_EQ(Alliance().Requests().size(), 2u);
  EXPECT_EQ(Alliance().Requests()[1], request);
  ASSERT_EQ(Alliance().Invitations().size(), 1u);
  EXPECT_EQ(Alliance().Invitations()[0], invitation);
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(UserAllianceWrapperTest, SetAsLeaderTakesTheLeaderRankWhateverWasHeld) {
  // Starts from another alliance and a lower rank so that both must be replaced; this call queues
  // the first of the two events.
  static_cast<void>(Alliance().SetAsMember(5, AllianceMemberRankId::Member));
  Alliance().SetAsLeader(77);
  EXPECT_EQ(Alliance().Id(), 77);
  EXPECT_EQ(Alliance().RankId(), AllianceMemberRankId::Leader);
  EXPECT_EQ(Alliance().JoinDate(), MembershipTime(12));
  EXPECT_EQ(Events().size(), 2u);
}

class UserAllianceMergeTest : public UserAllianceWrapperTest {
 protected:
  // The player's whole record merged with one whose alliance part is `incoming`.
  void Merge(std::shared_ptr<UserAllianceData> incoming) {
    UserGameData other;
    other.AllianceData = std::move(incoming);
    data->Update(*user, other);
  }

  // Builds new request and invitation objects on every call, so merging two results meets equal
  // values behind different pointers. That lets a test tell an entry updated in place from a
  // replaced one.
  std::shared_ptr<UserAllianceData> Held() {
    auto held = std::make_shared<UserAllianceData>();
    held->AllianceId = 77;
    held->RankId = AllianceMemberRankId::Member;
    held->Requests = std::vector{NewUserRequest(1), NewUserRequest(2)};
    held->Invitations = std::vector{NewUserInvitation(5, 9001)};
    held->JoinDate = MembershipTime(3);
    return held;
  }
};

TEST_F(UserAllianceMergeTest, ListsMergeByAllianceIdWithAnEventPerChangeAndOneForTheRest) {
  data->AllianceData = Held();
  // Keeps the pointer from before the merge. Request 2 is at index 1 now and moves to index 0 once
  // request 1 is removed.
  const auto keptRequest = (*data->AllianceData->Requests)[1];
  static_cast<void>(Events());

  auto incoming = Held();
  // Held 1, 2 meets incoming 2, 3: request 1 goes, 3 comes, and 2 takes the new date of 09:00
  // without an event of its own.
  incoming->Requests = std::vector{NewUserRequest(2, 9), NewUserRequest(3)};
  Merge(incoming);
  const auto& requests = *data->AllianceData->Requests;
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], keptRequest) << "the held object, updated in place";
  EXPECT_EQ(requests[0]->Date, MembershipTime(9));
  EXPECT_EQ(requests[1]->AllianceId, 3);
  EXPECT_EQ(Events().size(), 2u) << "one removal and one addition; id, rank and date unchanged";

  auto promoted = Held();
  // Repeats the list that the first merge left, so the rank is the one difference.
  promoted->Requests = std::vector{NewUserRequest(2, 9), NewUserRequest(3)};
  promoted->RankId = AllianceMemberRankId::Leader;
  Merge(promoted);
  EXPECT_EQ(Alliance().RankId(), AllianceMemberRankId::Leader);
  EXPECT_EQ(Events(), std::vector<std::string>{kUserAllianceChanged}) << "the closing event only";
}

TEST_F(UserAllianceMergeTest, TheRecordComingOrGoingIsAChange) {
  // The arriving record brings two requests and an invitation, yet one event covers them: with no
  // earlier record, entries are not announced singly.
  Merge(Held());
  EXPECT_EQ(Alliance().Id(), 77);
  EXPECT_EQ(Events(), std::vector<std::string>{kUserAllianceChanged}) << "the record came";

  Merge(nullptr);
  EXPECT_FALSE(Alliance().InAlliance());
  EXPECT_TRUE(Alliance().Requests().empty());
  EXPECT_EQ(Events(), std::vector<std::string>{kUserAllianceChanged}) << "the record went";
}

TEST(UserAllianceDataTest, TheHashLeavesOutTheMissionsAndTheKeysReadBack) {
  // Dates are milliseconds since the Unix epoch in UTC: 1777597200000 is 2026-05-01 01:00, and the
  // other two are 02:00 and 03:00.
  const std::string text = R"({"i":77,"r":90,"a":[{"i":1,"d":1777597200000}],)"
                           R"("n":[{"i":5,"u":9001,"d":1777600800000}],)"
                           R"("m":{"i":[{"t":1,"i":2,"p":3,"n":4,"c":0,"f":1,"o":0}],)"
                           R"("u":[{"i":{"20":1}}]},)"
                           R"("j":1777604400000})";
  auto record = json::FromJsonStr<UserAllianceData>(text);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->AllianceId, 77);
  EXPECT_EQ(record->RankId, AllianceMemberRankId::Member);
  ASSERT_TRUE(record->Invitations);
  EXPECT_EQ((*record->Invitations)[0]->InviterUserId, 9001);
  // The text must come back exactly, so key order matters and zeros such as "c":0 are written, not
  // skipped.
  EXPECT_EQ(json::ToJsonStr(*record), text);
  EXPECT_EQ((*record->Missions->All)[0]->TotalPoints, 4);

  const int32_t hash = record->CalcHash();
  // Swapping filled missions for empty ones keeps the hash, while moving the join date from 03:00
  // to 04:00 changes it.
  record->Missions = std::make_shared<UserAllianceMissionsData>();
  EXPECT_EQ(record->CalcHash(), hash);
  record->JoinDate = MembershipTime(4);
  EXPECT_NE(record->CalcHash(), hash);
}

}  // namespace
}  // namespace game
