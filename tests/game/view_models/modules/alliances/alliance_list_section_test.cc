/*
 * Drives the alliance list section through its sub-tabs, visits to other alliances and the
 * player's invitations. Four kinds of commands are caught as they are ordered and held, so a test
 * picks the moment and the order of the replies and can count what was asked for. A test signs a
 * player in, opens a new section, acts on it, runs a frame and then answers or refuses commands by
 * their sending index. Whatever is still unanswered at the end is refused during teardown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/find_alliances_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/visit_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/alliances/form/alliance_list_view_model.h"
#include "support/fake_network_cmd.h"
#include "support/player_world.h"
#include "support/served_static_data.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

// The game commands of one kind a test holds and answers.
template <class TIn, class TOut>
struct HeldGameCmds {
  using Input = FamilyCmdInput<GameCmdFamily, TIn>;
  using Output = FamilyCmdOutput<GameCmdFamily, TOut>;
  using Network = core::test::FakeNetworkCmd<Input, Output>;

  // Returns null for an order of another kind, which lets the factory callback try the next
  // holder. A matching command is appended to sent, so its index is its place in the sending
  // order.
  std::shared_ptr<core::INetworkCmd> Catch(const NetworkCmdOrder& order) {
    auto cmd = order.CmdAs<Input, Output>();
    if (!cmd) return nullptr;
    sent.push_back(std::make_shared<Network>(cmd));
    sent.back()->startOnExecute = true;
    return sent.back();
  }
  // A command ends once: insert reports false for an index already in ended, and the call then
  // does nothing. After Answer(0) with two commands sent, RefuseAll thus refuses only index 1. For
  // an index that was never sent, at throws.
  void Answer(std::size_t i, const TOut& out) {
    if (!ended.insert(i).second) return;
    sent.at(i)->Ok(std::make_shared<Output>(out));
    sent.at(i)->Finished();
  }
  // Shares ended with Answer, so whichever of the two comes first for an index decides how that
  // command ends.
  void Refuse(std::size_t i) {
    if (!ended.insert(i).second) return;
    sent.at(i)->Error(std::make_exception_ptr(core::LogicException(500, "refused")));
    sent.at(i)->Finished();
  }
  void RefuseAll() {
    // Walks by index and reads the size anew each time, so a command sent in reaction to a refusal
    // is refused too and growth of the vector does no harm.
    for (std::size_t i = 0; i < sent.size(); ++i) Refuse(i);
  }

  std::vector<std::shared_ptr<Network>> sent;
  // Indexes into sent that were answered or refused. It must be reset together with sent, as
  // assigning a whole new holder does; otherwise new commands at old indexes would be taken as
  // ended.
  std::set<std::size_t> ended;
};

// Serves as a note in a visit's reply, in the model's cache and in a notes reply alike.
std::shared_ptr<UserNote> VisitedPlayer(int64_t id, int32_t level, std::string name) {
  auto note = std::make_shared<UserNote>();
  note->Id = id;
  note->Level = level;
  note->Name = std::move(name);
  return note;
}

// Carries just the id and the rank. The name and level come from the user note with the same id,
// so a member without such a note has neither.
std::shared_ptr<AllianceMember> Member(int64_t id, AllianceMemberRankId rank) {
  auto member = std::make_shared<AllianceMember>();
  member->UserId = id;
  member->Rank = rank;
  return member;
}

class AllianceListSectionTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(R"({"ld":{"q":2}})"));
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      // Each holder accepts its own command types only, so the order of these four attempts
      // doesn't matter.
      if (auto network = finds.Catch(order)) return network;
      if (auto network = visits.Catch(order)) return network;
      if (auto network = allianceNotes.Catch(order)) return network;
      if (auto network = userNotes.Catch(order)) return network;
      return nullptr;
    };
  }

  void TearDown() override {
    // Commands are ended first and a frame is run while the section still exists, then the section
    // is disabled, and the base fixture goes last because the frames here depend on it.
    finds.RefuseAll();
    visits.RefuseAll();
    allianceNotes.RefuseAll();
    userNotes.RefuseAll();
    Frame();
    // The pointer is null if a test never opened a section, and some tests have already disabled
    // theirs.
    if (section && section->Enabled()) section->Disable();
    Frame();
    SocialScreensFixture::TearDown();
  }

  // The player in no alliance (none) or in `allianceId`, holding invitations from `inviting`
  // (alliance id, inviter id).
  void SignInTo(std::optional<int64_t> allianceId,
                const std::vector<std::pair<int64_t, int64_t>>& inviting = {}) {
    auto data = test::NewPlayerWorldData();
    data->AllianceData = std::make_shared<UserAllianceData>();
    // Without an id both the alliance and the rank keep the values of a new UserAllianceData.
    if (allianceId) {
      data->AllianceData->AllianceId = allianceId;
      data->AllianceData->RankId = AllianceMemberRankId::Member;
    }
    // Makes the list present even when nobody invites, so "no invitations" is an empty list here
    // and not a missing one.
    data->AllianceData->Invitations.emplace();
    for (const auto& [alliance, inviter] : inviting) {
      auto invitation = std::make_shared<UserAllianceInvitation>();
      invitation->AllianceId = alliance;
      invitation->InviterUserId = inviter;
      data->AllianceData->Invitations->push_back(invitation);
    }
    SignIn(data);
    ConnectCluster();
    Frame();
  }

  void Open() {
    // Builds a new section on each call, so nothing carries over from an earlier one. A test that
    // opens twice disables the first section beforehand, since teardown sees just the latest.
    section = std::make_shared<AllianceListViewModel>();
    section->Enable();
    Frame();
  }

  // Returned by value, so a test can turn its copy into another alliance by changing the id and
  // name.
  static AllianceNote Ravens() {
    AllianceNote note;
    note.Id = 78;
    note.SegmentId = 0;
    note.Name = "Ravens";
    return note;
  }

  // A visit's reply with `members` and the notes of `notes`.
  static VisitAllianceOut Visit(std::vector<std::shared_ptr<AllianceMember>> members,
                                std::vector<std::shared_ptr<UserNote>> notes) {
    // The reply names alliance 78 "Ravens" whichever visit it answers. A test that gives it to a
    // visit to "Owls" and still expects that title shows that the title is taken from the chosen
    // note.
    VisitAllianceOut out;
    out.AllianceId = 78;
    out.Name = "Ravens";
    out.GameData = std::make_shared<AllianceGameData>();
    out.GameData->AppearanceData = std::make_shared<AllianceAppearanceData>();
    out.GameData->Missions = std::make_shared<AllianceMissionsData>();
    out.GameData->MembershipData = std::make_shared<AllianceMembershipData>();
    out.GameData->MembershipData->Members = std::move(members);
    out.UserNotes = std::move(notes);
    return out;
  }

  // Keeps the order of the rows. A row without a name gives an empty string, so it still holds its
  // place in the comparison.
  std::vector<std::string> MemberNames() const {
    std::vector<std::string> names;
    for (const auto& row : section->Members) names.push_back(row->Name.Value().value_or(""));
    return names;
  }

  HeldGameCmds<FindAlliancesIn, FindAlliancesOut> finds;
  HeldGameCmds<VisitAllianceIn, VisitAllianceOut> visits;
  HeldGameCmds<GetAllianceNotesIn, GetAllianceNotesOut> allianceNotes;
  HeldGameCmds<GetUserNotesIn, GetUserNotesOut> userNotes;
  std::shared_ptr<AllianceListViewModel> section;
};

TEST_F(AllianceListSectionTest, SubTabsCountTheInvitationsHeldAndShowOneTabAtATime) {
  struct Case {
    std::optional<int64_t> alliance;
    int32_t count;
  };
  // Both players hold the same two invitations and differ only in membership: the one outside an
  // alliance sees 2, the one in alliance 77 sees 0.
  for (const Case& c : {Case{std::nullopt, 2}, Case{77, 0}}) {
    SCOPED_TRACE(c.count);
    SignInTo(c.alliance, {{80, 600}, {81, 601}});
    Open();
    EXPECT_EQ(section->ListState.Value(), static_cast<int32_t>(AllianceListState::List));
    EXPECT_FALSE(section->ShowBackButton.Value());
    EXPECT_EQ(section->SelectedTabIndex.Value(), 0);
    ASSERT_EQ(section->Tabs.Count(), 2);
    EXPECT_EQ(section->Tabs.At(0)->TabName.Value(),
              "[l10n:alliance-form/list-tab/sub-tab-button?tab=listtab#label]");
    EXPECT_EQ(section->Tabs.At(1)->TabName.Value(),
              "[l10n:alliance-form/list-tab/sub-tab-button?tab=invitationtab#label]");
    EXPECT_EQ(section->Tabs.At(0)->Count.Value(), 0);
    EXPECT_EQ(section->Tabs.At(1)->Count.Value(), c.count);
    EXPECT_TRUE(section->Tabs.At(0)->TabSelected.Value());
    EXPECT_TRUE(section->ListTab->Enabled());
    EXPECT_FALSE(section->InvitationTab->Enabled());
    section->Disable();
    Frame();
  }
  // No sign-in here: this section opens for the player of the last pass, who is in alliance 77,
  // and the invitations tab can be chosen even with a count of 0.
  Open();
  section->Tabs.At(1)->OnTabClick();
  Frame();
  EXPECT_EQ(section->SelectedTabIndex.Value(), 1);
  EXPECT_FALSE(section->Tabs.At(0)->TabSelected.Value());
  EXPECT_TRUE(section->Tabs.At(1)->TabSelected.Value());
  EXPECT_FALSE(section->ListTab->Enabled());
  EXPECT_TRUE(section->InvitationTab->Enabled());
  // A refresh keeps the shown sub-tab.
  Edit([](CompositeModel& model) { model.AllianceWrapperChanged.Enqueue(); });
  // The change was raised without altering the alliance, so a refresh that fell back to the first
  // sub-tab would show up below.
  Frame();
  EXPECT_FALSE(section->ListTab->Enabled());
  EXPECT_TRUE(section->InvitationTab->Enabled());
  EXPECT_TRUE(section->Tabs.At(1)->TabSelected.Value());
}

TEST_F(AllianceListSectionTest, AVisitListsTheLeaderFirstThenByLevelAndBackLeadsOut) {
  using Rank = AllianceMemberRankId;
  SignInTo(std::nullopt);
  Open();
  section->SetAllianceInfo(Ravens());
  Frame();
  EXPECT_EQ(section->ListState.Value(), static_cast<int32_t>(AllianceListState::AllianceInfo));
  EXPECT_TRUE(section->ShowBackButton.Value());
  ASSERT_EQ(visits.sent.size(), 1u);
  EXPECT_EQ(visits.sent[0]->input->Value.AllianceId, 78);
  // Ivy's note is missing: placed last. The leader (level 5) comes first whatever its level.
  visits.Answer(0, Visit({Member(1, Rank::Member), Member(2, Rank::Member), Member(9, Rank::Member),
                          Member(3, Rank::Leader), Member(4, Rank::Member)},
                         {VisitedPlayer(1, 12, "Ash"), VisitedPlayer(2, 30, "Birch"),
                          VisitedPlayer(3, 5, "Cedar"), VisitedPlayer(4, 7, "Elm")}));
  Frame();
  // The reply lists the members as 1, 2, 9, 3, 4. Cedar leads with level 5 as the leader, then
  // come Birch 30, Ash 12 and Elm 7 by falling level, and member 9, who has no note, closes the
  // list with an empty name.
  EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Cedar", "Birch", "Ash", "Elm", ""}));
  EXPECT_TRUE(section->Members.At(0)->IsMemberLeader.Value());
  // The row without a note still knows its user id, which comes from the member entry.
  EXPECT_EQ(section->Members.At(4)->UserId(), 9);
  EXPECT_FALSE(section->IsEmptyMembers.Value());
  EXPECT_EQ(section->AllianceInfo->CommonInfo->Title.Value(), "Ravens");
  EXPECT_TRUE(section->AllianceInfo->IsShowMembersButton.Value());

  // The screen state changes within these calls, so no frame is run between them. Back goes from
  // the members to the information, then to the list, and does nothing once there.
  section->AllianceInfo->OnShowMembers();
  EXPECT_EQ(section->ListState.Value(), static_cast<int32_t>(AllianceListState::MembersInfo));
  section->OnBackButtonClick();
  EXPECT_EQ(section->ListState.Value(), static_cast<int32_t>(AllianceListState::AllianceInfo));
  section->OnBackButtonClick();
  EXPECT_EQ(section->ListState.Value(), static_cast<int32_t>(AllianceListState::List));
  EXPECT_FALSE(section->ShowBackButton.Value());
  section->OnBackButtonClick();
  EXPECT_EQ(section->ListState.Value(), static_cast<int32_t>(AllianceListState::List));

  // A visit without members.
  section->SetAllianceInfo(Ravens());
  Frame();
  // Visiting the same alliance again sends a new command instead of reusing the first reply, hence
  // index 1.
  visits.Answer(1, Visit({}, {}));
  Frame();
  EXPECT_TRUE(section->IsEmptyMembers.Value());
  EXPECT_EQ(section->Members.Count(), 0);
}

TEST_F(AllianceListSectionTest, OnlyTheLatestVisitIsShownAndOnlyOnItsScreen) {
  using Rank = AllianceMemberRankId;
  SignInTo(std::nullopt);
  Open();
  section->SetAllianceInfo(Ravens());
  AllianceNote owls = Ravens();
  owls.Id = 79;
  owls.Name = "Owls";
  section->SetAllianceInfo(owls);
  Frame();
  // The second choice doesn't keep the first command from being sent, so both replies can still
  // arrive.
  ASSERT_EQ(visits.sent.size(), 2u);
  // Answered in reverse: the visit to Owls first, then the older one to Ravens. The late reply
  // must change neither the title nor the members.
  visits.Answer(1, Visit({Member(2, Rank::Leader)}, {VisitedPlayer(2, 30, "Birch")}));
  Frame();
  visits.Answer(0, Visit({Member(1, Rank::Leader)}, {VisitedPlayer(1, 12, "Ash")}));
  Frame();
  EXPECT_EQ(section->AllianceInfo->CommonInfo->Title.Value(), "Owls");
  EXPECT_EQ(MemberNames(), std::vector<std::string>{"Birch"});

  // Answered after the player went back: dropped.
  section->SetAllianceInfo(Ravens());
  section->OnBackButtonClick();
  Frame();
  visits.Answer(2, Visit({Member(1, Rank::Leader)}, {VisitedPlayer(1, 12, "Ash")}));
  Frame();
  EXPECT_EQ(section->ListState.Value(), static_cast<int32_t>(AllianceListState::List));
  // The title and the member of the last accepted visit remain, since a dropped reply writes
  // nothing.
  EXPECT_EQ(section->AllianceInfo->CommonInfo->Title.Value(), "Owls");
  EXPECT_EQ(MemberNames(), std::vector<std::string>{"Birch"});

  // A refused visit leaves the screen on the information with what it held.
  section->SetAllianceInfo(Ravens());
  Frame();
  visits.Refuse(3);
  Frame();
  EXPECT_EQ(section->ListState.Value(), static_cast<int32_t>(AllianceListState::AllianceInfo));
  // Choosing Ravens doesn't set the title by itself. It changes when a visit is answered, so after
  // the refusal "Owls" is still there.
  EXPECT_EQ(section->AllianceInfo->CommonInfo->Title.Value(), "Owls");
}

TEST_F(AllianceListSectionTest, ThePlayersOwnAllianceShowsWithoutItsMembersButton) {
  SignInTo(77);
  Open();
  section->SetUserAllianceInfo();
  Frame();
  EXPECT_EQ(section->ListState.Value(), static_cast<int32_t>(AllianceListState::UserAllianceInfo));
  EXPECT_FALSE(section->AllianceInfo->IsShowMembersButton.Value());
  // The own alliance needs no visit command, and back leads straight to the list.
  EXPECT_TRUE(visits.sent.empty());
  section->OnBackButtonClick();
  EXPECT_EQ(section->ListState.Value(), static_cast<int32_t>(AllianceListState::List));
}

// For each case two invitations are held and either cache is filled or left empty. A kind with
// both notes missing costs one command, not two, because the ids are asked for together.
TEST_F(AllianceListSectionTest, InvitationsAskOnlyForTheNotesTheCachesLackAndOnlyOnce) {
  struct Case {
    const char* name;
    bool allianceCached;
    bool inviterCached;
    std::size_t allianceQueries;
    std::size_t userQueries;
  };
  // Each case its own ids: the notes caches outlive a sign-in.
  int64_t base = 0;
  for (const Case& c :
       {Case{"both cached", true, true, 0, 0}, Case{"the inviter missing", true, false, 0, 1},
        Case{"the alliance missing", false, true, 1, 0},
        Case{"both missing", false, false, 1, 1}}) {
    SCOPED_TRACE(c.name);
    // The bases 10 to 40 give alliance ids 90 to 121 and inviter ids 610 to 641, so no case finds
    // another's notes. The last part of the test uses 180 and 700, clear of both ranges.
    base += 10;
    // Fresh holders make the counts and indexes start at 0 for this case.
    allianceNotes = {};
    userNotes = {};
    SignInTo(std::nullopt, {{base + 80, base + 600}, {base + 81, base + 601}});
    Edit([&](CompositeModel& model) {
      for (int64_t id : {base + 80, base + 81}) {
        if (!c.allianceCached) break;
        auto note = std::make_shared<AllianceNote>();
        note->Id = id;
        // Subtracting the base gives 80 or 81 again, so the expected name "Alliance 81" is the
        // same in each case.
        note->Name = "Alliance " + std::to_string(id - base);
        model.AllianceNotes().Update(note);
      }
      if (c.inviterCached) {
        model.UserNotes().Update(VisitedPlayer(base + 600, 3, "Birch"));
        model.UserNotes().Update(VisitedPlayer(base + 601, 4, "Ash"));
      }
    });
    Open();
    section->Tabs.At(1)->OnTabClick();
    Frame();
    EXPECT_EQ(allianceNotes.sent.size(), c.allianceQueries);
    EXPECT_EQ(userNotes.sent.size(), c.userQueries);
    const bool ready = c.allianceQueries == 0 && c.userQueries == 0;
    EXPECT_EQ(section->InvitationTab->AllianceInvitation.Count(), ready ? 2 : 0);
    // Waiting for notes isn't the same as having no invitations: the list has no rows yet, but the
    // stub must stay hidden.
    EXPECT_FALSE(section->InvitationTab->ShowEmptyStub.Value());
    if (ready) {
      // The shown index counts from 1, so the row at position 1 has number 2.
      EXPECT_EQ(section->InvitationTab->AllianceInvitation.At(1)->AllianceIndex.Value(), 2);
      EXPECT_EQ(section->InvitationTab->AllianceInvitation.At(1)->InviterName.Value().value_or(""),
                "Ash");
      EXPECT_EQ(section->InvitationTab->AllianceInvitation.At(1)->CommonInfo->Title.Value(),
                "Alliance 81");
    }
    section->Disable();
    Frame();
    // Must come before the next pass replaces the holders, as teardown could no longer reach
    // commands dropped there. The section is already disabled, so the refusals find it closed.
    allianceNotes.RefuseAll();
    userNotes.RefuseAll();
    Frame();
  }

  // The server answers without one inviter's note: that id is not asked for again, and the
  // rows are built with what is cached.
  allianceNotes = {};
  userNotes = {};
  SignInTo(std::nullopt, {{180, 700}, {181, 701}});
  // Both alliance notes are cached without names, so only the inviters' notes have to be asked
  // for.
  Edit([&](CompositeModel& model) {
    for (int64_t id : {180, 181}) {
      auto note = std::make_shared<AllianceNote>();
      note->Id = id;
      model.AllianceNotes().Update(note);
    }
  });
  Open();
  section->Tabs.At(1)->OnTabClick();
  Frame();
  ASSERT_EQ(userNotes.sent.size(), 1u);
  GetUserNotesOut out;
  // Answers for inviter 700 and leaves 701 out.
  out.Notes = std::vector<std::shared_ptr<UserNote>>{VisitedPlayer(700, 3, "Birch")};
  userNotes.Answer(0, out);
  Frame();
  // One more frame gives the section the chance to ask again, which the next check rules out.
  Frame();
  EXPECT_EQ(userNotes.sent.size(), 1u) << "the unanswered id is not asked for again";
  ASSERT_EQ(section->InvitationTab->AllianceInvitation.Count(), 2);
  EXPECT_EQ(section->InvitationTab->AllianceInvitation.At(0)->InviterName.Value().value_or(""),
            "Birch");
  EXPECT_EQ(section->InvitationTab->AllianceInvitation.At(1)->InviterName.Value().value_or(""), "");
  // The second row is built although its inviter is unknown: the name is empty, but the alliance
  // id is right.
  EXPECT_EQ(section->InvitationTab->AllianceInvitation.At(1)->AllianceId(), 181);
}

// With an empty list there is nothing to look up, so the stub shows after a frame without a single
// notes command.
TEST_F(AllianceListSectionTest, NoInvitationShowsTheStub) {
  SignInTo(std::nullopt);
  Open();
  section->Tabs.At(1)->OnTabClick();
  Frame();
  EXPECT_TRUE(section->InvitationTab->ShowEmptyStub.Value());
  EXPECT_EQ(section->InvitationTab->AllianceInvitation.Count(), 0);
  EXPECT_TRUE(allianceNotes.sent.empty());
  EXPECT_TRUE(userNotes.sent.empty());
}

}  // namespace
}  // namespace game
