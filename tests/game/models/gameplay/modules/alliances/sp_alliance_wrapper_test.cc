/*
 * Exercises the alliance wrapper over one AllianceGameData: lookups and edits through its
 * membership children, replies taken by ProcessResponse, and the poll of its segment. A reply is
 * weighed by revision first; only a newer one that also carries its membership and missions is
 * merged into the held data, and the outcome shows in the ResponseKind, the revision and the
 * queued events. Those events wait in the recording queue until Events() or Deliver() runs, so
 * tests drop the ones from setup before counting. A wrapper built with auto refresh takes part in
 * the poll until it is switched off or disposed.
 */
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/protocol/alliance_envelope.h"
#include "game/models/protocol/user_envelope.h"
#include "json/json_main.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/log_capture.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// The queue records an event as its name and argument types, so these strings have to match what
// it records letter by letter.
constexpr const char* kMembershipChanged =
    "SpAllianceMembershipsWrapper.OnChanged(IGameplayModelReadonly)";
constexpr const char* kAppearanceChanged =
    "SpAllianceAppearanceWrapper.OnChanged(IGameplayModelReadonly)";

base::DateTime AllianceTime(int hour) { return base::DateTime(2026, 6, 1, hour, 0, 0); }

std::shared_ptr<AllianceMember> NewMember(int64_t userId, AllianceMemberRankId rank,
                                          int activityHour = 1) {
  auto member = std::make_shared<AllianceMember>();
  member->UserId = userId;
  member->Rank = rank;
  member->JoinDate = AllianceTime(0);
  member->LastActivityDate = AllianceTime(activityHour);
  return member;
}

// Alliance data with a leader 1, members 2 and 3 and the invited player 4, revision 5.
std::shared_ptr<AllianceGameData> NewAllianceData() {
  auto data = std::make_shared<AllianceGameData>();
  data->Revision = 5;
  data->AppearanceData = std::make_shared<AllianceAppearanceData>();
  data->AppearanceData->ShortName = "WLF";
  data->MembershipData = std::make_shared<AllianceMembershipData>();
  data->MembershipData->MembersLimit = 10;
  data->MembershipData->Members = std::vector{
      NewMember(1, AllianceMemberRankId::Leader), NewMember(2, AllianceMemberRankId::Member),
      NewMember(3, AllianceMemberRankId::Member), NewMember(4, AllianceMemberRankId::Invited)};
  data->MembershipData->Requests =
      std::vector{std::make_shared<AllianceRequest>(9, AllianceTime(2))};
  data->Missions = std::make_shared<AllianceMissionsData>();
  return data;
}

std::vector<int64_t> UserIds(const std::vector<std::shared_ptr<const AllianceMember>>& members) {
  std::vector<int64_t> ids;
  for (const auto& member : members) ids.push_back(member->UserId);
  return ids;
}

class SpAllianceWrapperTest : public ::testing::Test {
 protected:
  // The last argument leaves auto refresh off. Id, name and segment are fixed, so two calls give
  // two wrappers that differ in nothing but their data.
  std::shared_ptr<SpAllianceWrapper> Visited(std::shared_ptr<AllianceGameData> data) {
    return SpAllianceWrapper::Create(model, 77, "Wolves", 3, std::move(data), false);
  }

  // The queued events in order, then delivered.
  std::vector<std::string> Events() {
    auto names = events->Recorded();
    events->Deliver();
    return names;
  }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  std::shared_ptr<test::FakeAutoRefresh> autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  core::test::ScopedService<IAutoRefresh> autoRefreshService{autoRefresh};
  test::FakeGameplayModel model;
};

TEST_F(SpAllianceWrapperTest, MembersAreFoundByIdAndByRankWithOrHigher) {
  auto alliance = Visited(NewAllianceData());
  const ISpAllianceMembersWrapperReadonly& members = alliance->Membership().Members();
  // Ranks are ordered with Invited below Member and Member below Leader, so asking for Member or
  // higher takes 1, 2 and 3 in list order and leaves out the invited 4.
  EXPECT_EQ(UserIds(members.With(AllianceMemberRankId::Member, true)),
            (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(UserIds(members.With(AllianceMemberRankId::Member, false)),
            (std::vector<int64_t>{2, 3}));
  // Invited is the lowest of the ranks used here, so counting from it upward gives the same 4 as
  // counting without a rank.
  EXPECT_EQ(members.Count(AllianceMemberRankId::Invited, true), 4);
  EXPECT_EQ(members.Count(), 4);
  EXPECT_EQ(members.Leader()->UserId, 1);
  // 2 and 3 both fit; the first in the list is given.
  EXPECT_EQ(members.One(AllianceMemberRankId::Member, false)->UserId, 2);
  EXPECT_TRUE(members.Have(4));
  EXPECT_FALSE(members.Have(5));
  EXPECT_EQ(alliance->Membership().Requests().One(9)->Date, AllianceTime(2));

  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  // Alliance data with no MembershipData at all: the children must still answer, and Required must
  // fail with its own message instead of reading a null pointer.
  auto empty = Visited(std::make_shared<AllianceGameData>());
  const auto& none = empty->Membership();
  // A null message marks the call that must not throw; it goes to the filled alliance, where 4 is
  // invited, while the others ask the empty one. For a rank, the message says "or higher" only
  // when the flag was set.
  const Case cases[] = {
      {"member by id", [&] { none.Members().Required(8); }, "Member with id '8' was not found."},
      {"leader or higher", [&] { none.Members().Required(AllianceMemberRankId::Leader, true); },
       "Member with rank 'Leader' or higher was not found."},
      {"exactly invited",
       [&] { static_cast<void>(members.Required(AllianceMemberRankId::Invited, false)); }, nullptr},
      {"exactly member", [&] { none.Members().Required(AllianceMemberRankId::Member, false); },
       "Member with rank 'Member' was not found."},
      {"request", [&] { none.Requests().Required(8); },
       "Request for user with id '8' was not found."},
      {"invitation", [&] { none.Invitations().Required(8); },
       "Invitation for user with id '8' was not found."},
  };
  for (const Case& c : cases) {
    if (!c.message) {
      EXPECT_NO_THROW(c.call()) << c.name;
      continue;
    }
    try {
      c.call();
      // Reached only if the call returned; without it a missing exception would pass unnoticed.
      ADD_FAILURE() << c.name << ": nothing thrown";
    } catch (const core::LogicException& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
      EXPECT_EQ(e.Code(), 0) << c.name;
    }
  }
}

TEST_F(SpAllianceWrapperTest, TheLimitCountsEveryRankButInvited) {
  struct Case {
    int leadersAndMembers;
    int invited;
    bool reached;
  };
  // With a limit of 10, nine members and three invited make 12 entries but count as 9, so there is
  // room; ten count as 10 and reach it, since equality is enough. Twelve invited alone count as 0.
  const Case cases[] = {{9, 3, false}, {10, 0, true}, {10, 3, true}, {0, 12, false}};
  for (const Case& c : cases) {
    auto data = std::make_shared<AllianceGameData>();
    data->MembershipData = std::make_shared<AllianceMembershipData>();
    data->MembershipData->MembersLimit = 10;
    data->MembershipData->Members.emplace();
    for (int i = 0; i < c.leadersAndMembers; ++i) {
      // The first entry is the leader, so the leader is seen to count; ids from 100 and from 200
      // keep the two groups apart.
      data->MembershipData->Members->push_back(
          NewMember(100 + i, i == 0 ? AllianceMemberRankId::Leader : AllianceMemberRankId::Member));
    }
    for (int i = 0; i < c.invited; ++i) {
      data->MembershipData->Members->push_back(NewMember(200 + i, AllianceMemberRankId::Invited));
    }
    EXPECT_EQ(Visited(data)->Membership().Members().LimitReached(), c.reached)
        << c.leadersAndMembers << " leaders and members, " << c.invited << " invited";
  }
}

TEST_F(SpAllianceWrapperTest, AddingAHeldPlayerReplacesItAndRemovingAnAbsentOneChangesNothing) {
  auto alliance = Visited(NewAllianceData());
  SpAllianceMembershipWrapper& membership = alliance->Membership();
  static_cast<void>(Events());

  // Same player as the held 2 but a different object with hour 7, so the check below can see which
  // one is held.
  auto again = NewMember(2, AllianceMemberRankId::Member, 7);
  membership.Members().Add(again);
  membership.Requests().Add(9, AllianceTime(8));
  auto invitation = std::make_shared<AllianceInvitation>();
  invitation->UserId = 12;
  membership.Invitations().Add(invitation);
  membership.Invitations().Add(invitation);
  EXPECT_EQ(UserIds(membership.Members().All()), (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(membership.Members().One(2), again) << "in the place of the held one";
  ASSERT_EQ(membership.Requests().All().size(), 1u);
  EXPECT_EQ(membership.Requests().All()[0]->Date, AllianceTime(8));
  EXPECT_EQ(membership.Invitations().All().size(), 1u);

  membership.Members().Remove(50);
  membership.Requests().Remove(50);
  EXPECT_EQ(membership.Members().Count(), 4);
  // The three kinds of Add give four events, as the invitation is added twice, and the two
  // removals of the absent 50 give two more.
  EXPECT_EQ(Events(), std::vector<std::string>(6, kMembershipChanged))
      << "each change, an absent removal included, raises the event";

  membership.Members().SetRequiredLevel(7);
  membership.Members().SetNewMembersEnabled(false);
  EXPECT_TRUE(Events().empty()) << "the level and the open switch raise nothing";
  membership.Members().SetLimit(15);
  EXPECT_EQ(Events(), std::vector<std::string>{kMembershipChanged});
}

TEST_F(SpAllianceWrapperTest, EachChildRaisesTheEventOfItsOwnAlliance) {
  // Both wrappers stand for alliance 77 on one model and share one queue, so only the event object
  // itself can keep their subscribers apart.
  auto first = Visited(NewAllianceData());
  auto second = Visited(NewAllianceData());
  int firstChanges = 0;
  int secondChanges = 0;
  first->Membership().OnChanged.Subscribe([&firstChanges](const auto&) { ++firstChanges; }, "T");
  second->Membership().OnChanged.Subscribe([&secondChanges](const auto&) { ++secondChanges; }, "T");

  second->Membership().Members().Remove(3);
  events->Deliver();
  EXPECT_EQ(firstChanges, 0);
  EXPECT_EQ(secondChanges, 1);
  EXPECT_EQ(first->Membership().Members().Count(), 4);
}

TEST_F(SpAllianceWrapperTest, ARefreshReplyIsTakenOnlyWithANewerRevision) {
  struct Case {
    const char* name;
    int64_t revision;
    bool withData;
    ResponseKind kind;
    int64_t heldRevision;
    const char* nameAfter;
  };
  // The held revision is 5. Data counts only together with a newer revision: at 5 it is ignored,
  // name included. At 6 without data the wrapper just takes the new number, reports Partial and
  // queues no event.
  const Case cases[] = {
      {"revision 0", 0, true, ResponseKind::Partial, 5, "Wolves"},
      {"the same revision with data", 5, true, ResponseKind::Partial, 5, "Wolves"},
      {"an older revision", 4, false, ResponseKind::Partial, 5, "Wolves"},
      {"newer without data", 6, false, ResponseKind::Partial, 6, "Wolves"},
      {"newer with data", 6, true, ResponseKind::Full, 6, "Grey Wolves"},
  };
  for (const Case& c : cases) {
    test_support::LogCapture logs;
    auto alliance = Visited(NewAllianceData());
    static_cast<void>(Events());
    AllianceResponseDto<> reply;
    reply.AllianceRevision = c.revision;
    if (c.withData) {
      reply.AllianceGameData = NewAllianceData();
      reply.AllianceGameData->Revision = c.revision;
      reply.AllianceGameData->AppearanceData->ShortName = "GRW";
      reply.Name = "Grey Wolves";
    }
    EXPECT_EQ(alliance->ProcessResponse(reply), c.kind) << c.name;
    EXPECT_EQ(alliance->Revision(), c.heldRevision) << c.name;
    EXPECT_EQ(alliance->Name(), c.nameAfter) << c.name;
    const bool full = c.kind == ResponseKind::Full;
    EXPECT_EQ(alliance->Appearance().ShortName(), full ? "GRW" : "WLF") << c.name;
    EXPECT_EQ(logs.Find(logging::LoggingLevel::Warn, "Full alliance refresh").has_value(), full)
        << c.name;
    EXPECT_EQ(Events().size(), full ? 2u : 0u) << c.name;
  }
}

TEST_F(SpAllianceWrapperTest, AFullRefreshWithoutItsMembershipOrMissionsChangesNothing) {
  // One pass lacks the membership, the other the missions. Either gap rejects the whole reply:
  // were the revision moved to 6 without the data, the wrapper would claim to know a state it does
  // not hold.
  for (const bool withoutMembers : {true, false}) {
    test_support::LogCapture logs;
    auto alliance = Visited(NewAllianceData());
    static_cast<void>(Events());
    AllianceResponseDto<> reply;
    reply.AllianceRevision = 6;
    reply.AllianceGameData = NewAllianceData();
    reply.AllianceGameData->Revision = 6;
    if (withoutMembers) {
      reply.AllianceGameData->MembershipData.reset();
    } else {
      reply.AllianceGameData->Missions.reset();
    }
    reply.Name = "Grey Wolves";
    EXPECT_EQ(alliance->ProcessResponse(reply), ResponseKind::Partial);
    EXPECT_EQ(alliance->Revision(), 5) << "asked again with the next request";
    EXPECT_EQ(alliance->Membership().Members().Count(), 4);
    EXPECT_NE(alliance->Data()->Missions, nullptr);
    EXPECT_EQ(alliance->Name(), "Wolves");
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(logs.Find(logging::LoggingLevel::Error, withoutMembers ? "membership" : "missions"))
        << withoutMembers;
  }
}

TEST_F(SpAllianceWrapperTest, AFullRefreshMergesMembersInPlaceAndTakesTheOtherListsWhole) {
  auto alliance = Visited(NewAllianceData());
  // Kept to tell a merge into the held objects from an exchange of them: whoever holds the leader
  // or the appearance must see the new values.
  const auto leader = alliance->Membership().Members().One(1);
  const auto appearance = alliance->Data()->AppearanceData;
  static_cast<void>(Events());

  AllianceResponseDto<> reply;
  reply.AllianceRevision = 9;
  reply.AllianceGameData = NewAllianceData();
  auto& incoming = *reply.AllianceGameData;
  incoming.Revision = 9;
  incoming.DeletionInProgress = true;
  incoming.DeletionTime = AllianceTime(20);
  // The reply lists 5 before 1. The held 1 keeps its place and its object and takes hour 6, while
  // 2, 3 and 4 are dropped and 5 goes to the end, hence 1, 5.
  incoming.MembershipData->Members = std::vector{NewMember(5, AllianceMemberRankId::Member),
                                                 NewMember(1, AllianceMemberRankId::Leader, 6)};
  const auto requests = incoming.MembershipData->Requests;
  incoming.MembershipData->Invitations.emplace();
  ASSERT_EQ(alliance->ProcessResponse(reply), ResponseKind::Full);

  EXPECT_EQ(UserIds(alliance->Membership().Members().All()), (std::vector<int64_t>{1, 5}))
      << "held members without a match go; new ones are appended";
  EXPECT_EQ(alliance->Membership().Members().One(1), leader) << "the same object";
  EXPECT_EQ(leader->LastActivityDate, AllianceTime(6));
  EXPECT_EQ(alliance->Membership().Requests().All()[0], (*requests)[0]) << "taken whole";
  EXPECT_TRUE(alliance->Membership().Invitations().All().empty());
  EXPECT_EQ(alliance->Data()->AppearanceData, appearance);
  EXPECT_TRUE(alliance->DeletionInProgress());
  EXPECT_EQ(alliance->DeletionTime(), AllianceTime(20));
  EXPECT_EQ(Events(), (std::vector<std::string>{kAppearanceChanged, kMembershipChanged}))
      << "one event each, and none of the alliance itself";

  AllianceResponseDto<> same;
  // Has to be above the 9 now held, or the reply would be ignored before any merge.
  same.AllianceRevision = 10;
  // Writing the held data to JSON and reading it back gives equal content in separate objects, so
  // the reply shares no pointer with the data it is merged into.
  same.AllianceGameData = std::make_shared<AllianceGameData>(
      *json::FromJsonStr<AllianceGameData>(json::ToJsonStr(*alliance->Data())));
  same.AllianceGameData->Revision = 10;
  ASSERT_EQ(alliance->ProcessResponse(same), ResponseKind::Full);
  EXPECT_EQ(Events(), (std::vector<std::string>{kAppearanceChanged, kMembershipChanged}))
      << "raised whether or not anything differed";
}

TEST_F(SpAllianceWrapperTest, TheLoadedAlliancePollsItsSegmentUntilSwitchedOff) {
  auto alliance = SpAllianceWrapper::Create(model, 77, "Wolves", 3, NewAllianceData(), true);
  EXPECT_EQ(*autoRefresh->SegmentIds(), std::vector<int32_t>{3});

  const AutoRefreshInput own = autoRefresh->StartLongPoll(0);
  EXPECT_FALSE(own.AllianceRefresh) << "another segment";
  // Starting the poll of segment 3 lets the alliance add its id and the revision it holds, 5.
  AutoRefreshInput input = autoRefresh->StartLongPoll(3);
  ASSERT_TRUE(input.AllianceRefresh);
  EXPECT_EQ(input.AllianceRefresh->AllianceId, 77);
  EXPECT_EQ(input.AllianceRefresh->KnownAllianceRevision, 5);

  AutoRefreshOutput output;
  output.AllianceRefresh.emplace();
  // Revision 8 without data: the poll's answer is treated like a direct reply, so the held
  // revision moves from 5 to 8 with nothing to merge.
  output.AllianceRefresh->AllianceRevision = 8;
  autoRefresh->OnSucceed.Raise(model, input, output);
  EXPECT_EQ(alliance->Revision(), 8);

  // With a second user on segment 3, one disable leaves it listed and another would take it off.
  // That makes a doubled disable, by the second call or by Dispose, visible in SegmentIds.
  autoRefresh->Enable(3);  // another user of the segment
  EXPECT_TRUE(alliance->TryDisableAutoRefresh());
  EXPECT_FALSE(alliance->TryDisableAutoRefresh());
  EXPECT_EQ(*autoRefresh->SegmentIds(), std::vector<int32_t>{3}) << "disabled once";
  EXPECT_FALSE(autoRefresh->StartLongPoll(3).AllianceRefresh) << "unsubscribed";
  alliance->Dispose();
  EXPECT_EQ(*autoRefresh->SegmentIds(), std::vector<int32_t>{3}) << "not disabled again";

  // Segment 4 differs from the one still in use, so its absence after Dispose can be put down to
  // this wrapper.
  auto disposed = SpAllianceWrapper::Create(model, 78, "Owls", 4, NewAllianceData(), true);
  disposed->Dispose();
  EXPECT_EQ(*autoRefresh->SegmentIds(), std::vector<int32_t>{3}) << "dispose switches it off";
  EXPECT_TRUE(Visited(NewAllianceData()) != nullptr);
  EXPECT_EQ(*autoRefresh->SegmentIds(), std::vector<int32_t>{3}) << "a visit polls nothing";
}

TEST(AllianceGameDataTest, EveryKeyReadsBackAndTheHashFollowsTheMembers) {
  // The text has to be in the writer's own key order and form, as the check after reading compares
  // whole strings.
  const std::string text =
      R"({"r":5,"d":1,"c":0,"b":1777597200000,"e":1777604400000,"u":9002,)"
      R"("a":{"s":"WLF","d":"Howl","j":"en","f":{"b":1,"n":2,"v":3,"q":4}},)"
      R"("m":{"m":[{"u":9002,"r":10,"j":1777597200000,"v":1777600800000}],)"
      R"("c":[{"i":9003,"d":1777600800000}],"i":[{"u":9001,"i":9002,"d":1777600800000}],)"
      R"("l":10,"e":1,"b":0,"r":3,"n":0},)"
      R"("i":{"n":3,"r":{"r":{"1":2},"m":0},"i":[{"t":1,"i":2,"e":0,"p":{"9002":4},)"
      R"("f":1777604400000}],"l":[1],"a":1777604400000}})";
  auto data = json::FromJsonStr<AllianceGameData>(text);
  ASSERT_TRUE(data);
  EXPECT_EQ(json::ToJsonStr(*data), text);
  EXPECT_EQ(data->AppearanceData->Logo->LogoColor, 4);
  EXPECT_EQ((*data->MembershipData->Requests)[0]->UserId, 9003);
  EXPECT_EQ((*data->MembershipData->Invitations)[0]->InviterUserId, 9002);

  // The hash is calculated from the content at each call: changing one date deep inside the first
  // member has to alter it.
  const int32_t hash = data->CalcHash();
  (*data->MembershipData->Members)[0]->LastActivityDate = AllianceTime(5);
  EXPECT_NE(data->CalcHash(), hash);
  EXPECT_TRUE(AllianceMembershipData().NewMembersEnabled) << "open when built";
}

}  // namespace
}  // namespace game
