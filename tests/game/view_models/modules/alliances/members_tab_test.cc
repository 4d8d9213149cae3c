/*
 * Checks the members tab of an alliance: the order of its rows and the actions they offer, the
 * fetching of missing player notes, the applications list, the size extension and the "show me"
 * offer. SignInTo builds the player and alliance 77 and caches the known notes, then Open shows
 * the tab. Tests go on changing the shared `oak` data inside Edit, raise the membership's
 * OnChanged and run a frame before reading the rows. Note queries are caught by the factory hook
 * and stay in flight until AnswerNotes or TearDown completes them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_invitation.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/alliances/form/members_tab_view_model.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "support/fake_network_cmd.h"
#include "support/log_capture.h"
#include "support/player_world.h"
#include "support/served_static_data.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using MemberRank = AllianceMemberRankId;
using NotesInput = FamilyCmdInput<GameCmdFamily, GetUserNotesIn>;
using NotesOutput = FamilyCmdOutput<GameCmdFamily, GetUserNotesOut>;
using NotesNetwork = core::test::FakeNetworkCmd<NotesInput, NotesOutput>;

constexpr int64_t kMe = test::kPlayerWorldUserId;

// At most 2 requests, 10 places, then extensions of 5 (100 crystals) and 10 (250).
constexpr const char* kMembersTabStatics =
    R"({"ld":{"q":2,"c":10,"e":[{"c":5,"p":{"g":100}},{"c":10,"p":{"g":250}}]}})";

// `rank` counts for members alone; for requests and invitations SignInTo reads just the id and the
// level.
struct Someone {
  int64_t id;
  MemberRank rank;
  std::optional<int32_t> level;  // none: no cached note
};

class MembersTabTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(kMembersTabStatics));
    // Hands out a fake for note queries and keeps it in `notes`, so that a test decides when and
    // how the server answers. Other orders get null from this hook, yet the factory still lists
    // them in Orders(), which is how the tests below see what was sent.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto cmd = order.CmdAs<NotesInput, NotesOutput>()) {
        notes.push_back(std::make_shared<NotesNetwork>(cmd));
        notes.back()->startOnExecute = true;
        return notes.back();
      }
      return nullptr;
    };
  }

  void TearDown() override {
    // Queries from `answered` on are still open. They are failed and finished before the tab is
    // disabled and the fixture goes down, so none stays in flight past the test.
    for (std::size_t i = answered; i < notes.size(); ++i) {
      notes[i]->Error(std::make_exception_ptr(core::LogicException(500, "refused")));
      notes[i]->Finished();
    }
    Frame();
    if (tab && tab->Enabled()) tab->Disable();
    Frame();
    SocialScreensFixture::TearDown();
  }

  // The level is what the rows are sorted by. The alliance is set to 77 for everyone, applicants
  // included.
  static std::shared_ptr<UserNote> Note(int64_t id, int32_t level) {
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->Level = level;
    note->Name = "player " + std::to_string(id);
    note->AllianceId = 77;
    return note;
  }

  // The player in alliance 77 among `members` (the player is one of them); `requests` and
  // `invited` apply to it. Notes are cached for those with a level.
  void SignInTo(const std::vector<Someone>& members, const std::vector<Someone>& requests = {},
                const std::vector<Someone>& invited = {}, int32_t limit = 20,
                double crystals = 1000) {
    // Tests that loop over cases sign in again with the last case's tab still enabled, so it is
    // switched off before its model is replaced.
    if (tab && tab->Enabled()) tab->Disable();
    auto data = test::NewPlayerWorldData();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(crystals));
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = 77;
    for (const Someone& member : members) {
      // The player's own rank is taken from their entry in `members`. Without such an entry RankId
      // would keep its default, and the actions checked below depend on it.
      if (member.id == kMe) data->AllianceData->RankId = member.rank;
    }
    SignIn(data);
    ConnectCluster();
    // Held as a member because the alliance wrapper works on this same object: later changes to
    // `oak` show in the tab once OnChanged is raised.
    oak = std::make_shared<AllianceGameData>();
    oak->AppearanceData = std::make_shared<AllianceAppearanceData>();
    oak->Missions = std::make_shared<AllianceMissionsData>();
    oak->MembershipData = std::make_shared<AllianceMembershipData>();
    oak->MembershipData->MembersLimit = limit;
    // The three lists are optional values. They are made present but empty here, since the loops
    // below push straight into them.
    oak->MembershipData->Members.emplace();
    oak->MembershipData->Requests.emplace();
    oak->MembershipData->Invitations.emplace();
    // Gathers members, requests and invitations, so that one loop can cache the notes of them all.
    std::vector<Someone> cached;
    for (const Someone& member : members) {
      auto row = std::make_shared<AllianceMember>();
      row->UserId = member.id;
      row->Rank = member.rank;
      oak->MembershipData->Members->push_back(row);
      cached.push_back(member);
    }
    for (const Someone& request : requests) {
      oak->MembershipData->Requests->push_back(
          std::make_shared<AllianceRequest>(request.id, clock->UtcNow()));
      cached.push_back(request);
    }
    for (const Someone& invitation : invited) {
      auto row = std::make_shared<AllianceInvitation>();
      row->UserId = invitation.id;
      oak->MembershipData->Invitations->push_back(row);
      cached.push_back(invitation);
    }
    Edit([&](CompositeModel& model) {
      for (const Someone& someone : cached) {
        // Someone without a level gets no note, which is what makes the tab ask the server. The
        // notes go in before the alliance does, so they are already held when the tab first shows
        // its people.
        if (someone.level) model.UserNotes().Update(Note(someone.id, *someone.level));
      }
      model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Oak", 0, oak, false));
    });
    Frame();
  }

  void Open() {
    tab = std::make_shared<MembersTabViewModel>();
    tab->Enable();
    Frame();
  }

  std::vector<int64_t> MemberIds() const {
    std::vector<int64_t> ids;
    for (const auto& row : tab->Members) ids.push_back(row->UserId());
    return ids;
  }

  void AnswerNotes(std::vector<std::shared_ptr<UserNote>> found) {
    // Answers the oldest open query; `at` throws if there is none. An id that was asked for but is
    // absent from `found` stays without a note. Ok has to come before Finished, and `answered`
    // then moves on so that TearDown does not fail the same query again.
    GetUserNotesOut out;
    out.Notes = std::move(found);
    notes.at(answered)->Ok(std::make_shared<NotesOutput>(out));
    notes.at(answered)->Finished();
    ++answered;
    Frame();
    Frame();
  }

  std::vector<int64_t> Asked(std::size_t i) const {
    // An absent id list reads as an empty one.
    return notes.at(i)->input->Value.UserIds.value_or(std::vector<int64_t>{});
  }

  std::shared_ptr<AllianceGameData> oak;
  // Note queries in the order they were sent.
  std::vector<std::shared_ptr<NotesNetwork>> notes;
  // Index of the first query still open; the ones before it are complete. It does not exceed the
  // size of `notes`.
  std::size_t answered = 0;
  std::shared_ptr<MembersTabViewModel> tab;
};

TEST_F(MembersTabTest, MembersComeLeaderFirstThenByLevelWithTheActionsTheRankAllows) {
  // Expected buttons of a row: remove this member, leave the alliance, dissolve the alliance.
  struct Row {
    bool kick;
    bool leave;
    bool remove;
  };
  struct Case {
    const char* name;
    std::vector<Someone> members;
    std::vector<int64_t> order;
    std::vector<Row> rows;  // in the shown order
  };
  // In the first case the leader comes first with the lowest level, 5, and the rest follow as 9,
  // 8, 7. Leaving is offered on the player's own row alone. A leader may remove the others but
  // gets no action on their own row while others remain; once alone, they may dissolve the
  // alliance.
  const std::vector<Case> cases{
      {"a member's view",
       {{1, MemberRank::Leader, 5},
        {2, MemberRank::Member, 7},
        {kMe, MemberRank::Member, 8},
        {4, MemberRank::Member, 9}},
       {1, 4, kMe, 2},
       {{false, false, false}, {false, false, false}, {false, true, false}, {false, false, false}}},
      {"the leader's view",
       {{2, MemberRank::Member, 7}, {kMe, MemberRank::Leader, 5}, {4, MemberRank::Member, 9}},
       {kMe, 4, 2},
       {{false, false, false}, {true, false, false}, {true, false, false}}},
      {"the leader alone", {{kMe, MemberRank::Leader, 5}}, {kMe}, {{false, false, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInTo(c.members);
    Open();
    EXPECT_EQ(MemberIds(), c.order);
    // The row count is asserted first because the loop indexes the rows.
    ASSERT_EQ(tab->Members.Count(), static_cast<int32_t>(c.rows.size()));
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      SCOPED_TRACE(i);
      const auto row = tab->Members.At(static_cast<int32_t>(i));
      EXPECT_EQ(row->CanRemoveMember.Value(), c.rows[i].kick);
      EXPECT_EQ(row->CanLeaveAlliance.Value(), c.rows[i].leave);
      EXPECT_EQ(row->CanRemoveAlliance.Value(), c.rows[i].remove);
    }
    // 20 is the default `limit` of SignInTo, not the 10 places of the static data.
    EXPECT_EQ(tab->MembersCount.Value(), std::to_string(c.members.size()) + "/20");
    // Everyone here has a level and so a cached note, which leaves nothing to ask for.
    EXPECT_TRUE(notes.empty());
  }
}

TEST_F(MembersTabTest, MissingNotesAreAskedForOnceAndTheRowsWaitForTheAnswer) {
  SignInTo({{kMe, MemberRank::Leader, 5}, {2, MemberRank::Member, 7}});
  Open();
  ASSERT_EQ(tab->Members.Count(), 2);
  // A third member joins whose note is not held: one query, the rows as they were.
  Edit([&](CompositeModel& model) {
    auto row = std::make_shared<AllianceMember>();
    row->UserId = 3;
    oak->MembershipData->Members->push_back(row);
    // Pushing into `oak` tells nobody by itself; this event is what makes the tab look at the list
    // again.
    model.Alliance()->Membership().OnChanged.Enqueue();
  });
  Frame();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(Asked(0), std::vector<int64_t>{3});
  // The counter below already says 3 while the rows stay at 2: the count needs the membership
  // alone, the rows wait for the notes.
  EXPECT_EQ(tab->Members.Count(), 2);
  EXPECT_EQ(tab->MembersCount.Value(), "3/20");
  Edit([&](CompositeModel& model) { model.Alliance()->Membership().OnChanged.Enqueue(); });
  Frame();
  EXPECT_EQ(notes.size(), 1u) << "one query at a time";
  // The server answers without it: not asked for again, the row shows what is known.
  AnswerNotes({});
  EXPECT_EQ(notes.size(), 1u);
  ASSERT_EQ(tab->Members.Count(), 3);
  // Without a level the newcomer comes last, after levels 5 and 7.
  const auto unknown = tab->Members.At(2);
  EXPECT_EQ(unknown->UserId(), 3);
  EXPECT_EQ(unknown->Name.Value().value_or(""), "");
  EXPECT_FALSE(unknown->CanRemoveMember.Value()) << "no action without the note";
}

TEST_F(MembersTabTest, ApplicantsListRequestsThenInvitationsEachByLevel) {
  SignInTo({{kMe, MemberRank::Leader, 5}},
           {{10, MemberRank::Member, 3}, {11, MemberRank::Member, std::nullopt}},
           {{20, MemberRank::Member, std::nullopt}, {21, MemberRank::Member, 9}});
  Open();
  tab->OnApplications();
  Frame();
  EXPECT_FALSE(tab->ShowExtendButton.Value());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(Asked(0), (std::vector<int64_t>{11, 20})) << "exactly the missing, requests first";
  EXPECT_EQ(tab->Applications.Count(), 0);
  // The counters are known before the notes arrive, although no row is shown yet. The total of 2
  // is the request limit from the static data.
  EXPECT_EQ(tab->RequestsCurrent.Value(), 2);
  EXPECT_EQ(tab->RequestsTotal.Value(), 2);
  // With these levels the requests sort as 11 (8), 10 (3) and the invitations as 21 (9), 20 (1).
  // Player 21 has the highest level of the four and still comes third, because requests go before
  // invitations.
  AnswerNotes({Note(11, 8), Note(20, 1)});
  ASSERT_EQ(tab->Applications.Count(), 4);
  std::vector<std::pair<int64_t, bool>> shown;
  for (const auto& row : tab->Applications)
    shown.emplace_back(row->UserId(), row->IsRequest.Value());
  EXPECT_EQ(shown, (std::vector<std::pair<int64_t, bool>>{
                       {11, true}, {10, true}, {21, false}, {20, false}}));
  EXPECT_EQ(tab->ApplicationsTotal.Value(), 4);
  // A request withdrawn while the tab is open.
  Edit([&](CompositeModel& model) {
    // Drops request 11, the last one pushed. Request 10 and the two invitations remain, hence 3
    // rows.
    oak->MembershipData->Requests->pop_back();
    model.Alliance()->Membership().OnChanged.Enqueue();
  });
  Frame();
  EXPECT_EQ(tab->RequestsCurrent.Value(), 1);
  EXPECT_EQ(tab->Applications.Count(), 3);
  tab->OnMembers();
  Frame();
  EXPECT_TRUE(tab->ShowExtendButton.Value());
}

TEST_F(MembersTabTest, AcceptingAtTheMembersLimitExplainsInsteadOfSending) {
  // The limit of 2 is already met by the two members, so there is no place for applicant 10.
  SignInTo({{kMe, MemberRank::Leader, 5}, {2, MemberRank::Member, 4}},
           {{10, MemberRank::Member, 3}}, {}, 2);
  Open();
  tab->OnApplications();
  Frame();
  ASSERT_EQ(tab->Applications.Count(), 1);
  // Counted after the tab is open, so that orders sent while opening do not blur the check on the
  // accept.
  const std::size_t orders = factory->Orders().size();
  tab->Applications.At(0)->OnAccept();
  Frame();
  auto alert = TopPopup<AlertPopupNavigation>();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->Title, "[" + std::string(ApplicationItemViewModel::MembersLimitTitleKey) + "]");
  EXPECT_EQ(factory->Orders().size(), orders) << "no command";
}

TEST_F(MembersTabTest, AnApplicantsAnswerRunsOnceAtATime) {
  SignInTo({{kMe, MemberRank::Leader, 5}},
           {{10, MemberRank::Member, 3}, {11, MemberRank::Member, 2}},
           {{20, MemberRank::Member, 1}});
  Edit([](CompositeModel& model) {
    auto note = std::make_shared<AllianceNote>();
    note->Id = 77;
    model.AllianceNotes().Update(note);
  });
  Open();
  tab->OnApplications();
  Frame();
  ASSERT_EQ(tab->Applications.Count(), 3);
  const std::size_t before = factory->Orders().size();
  // The answers stay in flight: a second tap on each row sends nothing.
  for (int tap = 0; tap < 2; ++tap) {
    tab->Applications.At(0)->OnAccept();
    tab->Applications.At(1)->OnReject();
    tab->Applications.At(2)->OnRemove();
    Frame();
  }
  std::vector<std::string> sent;
  const auto orders = factory->Orders();
  for (std::size_t i = before; i < orders.size(); ++i) sent.push_back(orders[i].tag);
  // Three tags, not six: the second round of taps added nothing while the first answers were
  // pending.
  EXPECT_EQ(sent, (std::vector<std::string>{"Alliance.AcceptRequest", "Alliance.DeclineRequest",
                                            "Alliance.CancelInvitation"}));
}

TEST_F(MembersTabTest, TheExtensionOffersTheNextSizeAndAsksOrSendsToTheMinibank) {
  const test::LoadedStore store;  // the minibank opens once the store has its prices
  struct Case {
    double crystals;
    bool confirmation;
  };
  // The first extension costs 100 crystals. 1000 cover it, so a confirmation is asked for; 50 do
  // not, so the minibank opens.
  for (const Case& c : {Case{1000, true}, Case{50, false}}) {
    SCOPED_TRACE(c.crystals);
    SignInTo({{kMe, MemberRank::Leader, 5}}, {}, {}, 10, c.crystals);
    Open();
    EXPECT_TRUE(tab->ShowExtendButton.Value());
    EXPECT_EQ(tab->ExtendPrice.Value(), 100);
    EXPECT_EQ(tab->ExtendMembersCount.Value(),
              "[" + std::string(MembersTabViewModel::ExtendCountKey) + "]");
    tab->ExtendAlliance();
    Frame();
    if (c.confirmation) {
      EXPECT_NE(TopPopup<AlertPopupNavigation>(), nullptr);
    } else {
      auto minibank = TopPopup<MinibankPopupNavigation>();
      ASSERT_NE(minibank, nullptr);
      // The minibank is given the full price of 100, not the 50 crystals the player is short of.
      EXPECT_EQ(minibank->Resources.Crystals, 100);
    }
  }
}

TEST_F(MembersTabTest, APriceBeyondTheIntRangeShowsZeroAndNoExtensionLeftOffersNothing) {
  // One extension, priced beyond 32 bits.
  statics->Set(test::ReadStaticData(R"({"ld":{"q":2,"c":10,"e":[{"c":5,"p":{"g":1e12}}]}})"));
  SignInTo({{kMe, MemberRank::Leader, 5}});
  Open();
  ASSERT_TRUE(tab->ShowExtendButton.Value());
  // 1e12 is far above 2147483647, the largest 32-bit signed value. The price then reads 0, but the
  // extension is still offered.
  EXPECT_EQ(tab->ExtendPrice.Value(), 0);

  // Bought: none is left, and a press (a view still showing the button) does nothing.
  Edit([&](CompositeModel& model) {
    // Counts the extensions already bought. The static data lists one, so 1 leaves nothing to
    // offer.
    oak->MembershipData->MembersLimitExtensions = 1;
    model.Alliance()->Membership().OnChanged.Enqueue();
  });
  Frame();
  EXPECT_FALSE(tab->ShowExtendButton.Value());
  // Captures from here on, so the warning found below belongs to the press and not to the setup.
  const test_support::LogCapture logs;
  const std::size_t orders = factory->Orders().size();
  tab->ExtendAlliance();
  Frame();
  EXPECT_EQ(TopPopup<AlertPopupNavigation>(), nullptr);
  EXPECT_EQ(TopPopup<MinibankPopupNavigation>(), nullptr);
  EXPECT_EQ(factory->Orders().size(), orders);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "no size extension left to buy"));
}

TEST_F(MembersTabTest, ShowMeIsOfferedWhileThePlayersOwnRowIsOutOfSight) {
  SignInTo({{1, MemberRank::Leader, 9}, {kMe, MemberRank::Member, 5}, {3, MemberRank::Member, 4}});
  Open();
  EXPECT_FALSE(tab->CanShowMe.Value());
  auto own = tab->Members.At(1);
  ASSERT_EQ(own->UserId(), kMe);
  // Stands in for the view reporting that the row has scrolled out of sight. The offer follows at
  // once, without a frame.
  own->IsVisible.Pull(false);
  EXPECT_TRUE(tab->CanShowMe.Value());
  own->IsVisible.Pull(true);
  EXPECT_FALSE(tab->CanShowMe.Value());
  // The rows move on: the row that was the player's no longer answers for the player.
  Edit([&](CompositeModel& model) {
    // Level 7 lifts player 3 above the player's 5. The leader stays first, so the player's row
    // moves from index 1 to index 2.
    model.UserNotes().Update(Note(3, 7));
    model.Alliance()->Membership().OnChanged.Enqueue();
  });
  Frame();
  ASSERT_EQ(MemberIds(), (std::vector<int64_t>{1, 3, kMe}));
  // Index 1 now belongs to player 3, whose visibility must not bring up the offer. Hiding index 2,
  // the player's new row, does.
  tab->Members.At(1)->IsVisible.Pull(false);
  EXPECT_FALSE(tab->CanShowMe.Value());
  tab->Members.At(2)->IsVisible.Pull(false);
  EXPECT_TRUE(tab->CanShowMe.Value());
}

}  // namespace
}  // namespace game
