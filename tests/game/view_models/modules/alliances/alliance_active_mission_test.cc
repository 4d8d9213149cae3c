/*
 * Builds a player and an alliance by hand, shows their missions in the panel and reads back
 * progress, reward state, texts, outro and contributors. SetUp installs the static missions and a
 * fake network that sorts requests by command type into three lists. SignInWith then creates both
 * sides of each mission, signs the player in and enables the panel, and Fill sets the panel from a
 * read guard and a category. Tests call Fill after a sign-in, because the panel's mission is
 * chosen there. TearDown refuses open requests before the panel is disabled.
 */
#include <gtest/gtest.h>
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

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
#include "game/models/gameplay/modules/alliances/commands/alliance_mission_cmds.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_missions_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/alliances/form/alliance_active_mission_view_model.h"
#include "support/fake_network_cmd.h"
#include "support/notes_network.h"
#include "support/player_world.h"
#include "support/served_static_data.h"
#include "support/view_models/alliance_mission_pairs.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using Panel = AllianceActiveMissionViewModel;
using test::UserNotesInput;
using test::UserNotesNetwork;
using test::UserNotesOutput;
using MissionInput = FamilyCmdInput<UserCmdFamily, AllianceMissionIn>;
using ClaimOutput = FamilyCmdOutput<UserCmdFamily, AllianceMissionClaimRewardOut>;
using MissionClaimNetwork = core::test::FakeNetworkCmd<MissionInput, ClaimOutput>;
using OutroOutput = FamilyCmdOutput<UserCmdFamily, void>;
using OutroNetwork = core::test::FakeNetworkCmd<MissionInput, OutroOutput>;

constexpr int64_t kPanelPlayer = test::kPlayerWorldUserId;
constexpr int64_t kMate = 40;
// A member who never earns points in these tests, there to show that such members are neither
// listed nor asked about.
constexpr int64_t kOther = 41;

// Type 1 (experience, minimum 5): ordinary steps at 100 (two of good 20) and 200 (good 21), an
// extra step at 300 (chest 601). Type 2 (PvE, specific undead) and type 3 (resources, craft
// food): one ordinary step at 50.
constexpr const char* kActiveStatics =
    R"({"ld":{"am":{"i":[)"
    R"({"c":1,"i":1,"m":5,"e":{},"r":{"i":[{"p":100,"c":2,"b":20},{"p":200,"c":1,"b":21},)"
    R"({"p":300,"c":1,"r":601,"e":true}]}},)"
    R"({"c":3,"i":2,"v":{"a":2},"r":{"i":[{"p":50,"c":1,"b":20}]}},)"
    R"({"c":2,"i":3,"o":{"a":2},"r":{"i":[{"p":50,"c":1,"b":20}]}}]}},)"
    R"("d":{"i":[{"i":20,"n":{"c":"planks"},"v":{"i":3}},{"i":21,"n":{"c":"gold"},"r":{"r":{}}}]},)"
    R"("i":{"i":[{"i":3,"t":{"m":50}}]},)"
    R"("ru":{"i":[{"i":601,"n":{"c":"heroic chest"},"r":[{"c":[{"i":20,"c":5}]}]}]}})";

// The player's side and the alliance's of one mission.
struct MissionSetup {
  // The default is the id by which the outro test looks its mission up again.
  int32_t id = 5;
  int32_t type = 1;
  // Goes into the player's own record. The alliance's record gets a different figure for the
  // player on purpose.
  int32_t own = 0;
  // 0 leaves the mate without an entry in the alliance's record.
  int32_t mate = 0;
  bool finished = false;  // both sides
  bool claimed = false;
  bool outroShown = false;
  int32_t totalPoints = 0;  // the alliance's as the player's record holds them
};

class AllianceActiveMissionTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(kActiveStatics));
    // These three keys get short templates so that figures can be compared, such as "150 of 300".
    // Keys without a text come back in brackets, which the test of the mission texts relies on.
    localization->texts[Panel::PointsProgressKey] = "{0}/{1}";
    localization->texts[Panel::ProgressKey] = "{0} of {1}";
    localization->texts[Panel::MinimumEarnedPointsKey] = "at least {0}";
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto cmd = order.CmdAs<UserNotesInput, UserNotesOutput>()) {
        notes.push_back(std::make_shared<UserNotesNetwork>(cmd));
        notes.back()->startOnExecute = true;
        return notes.back();
      }
      // Claim and outro orders have the same input type and differ only in their output, so both
      // types are needed to tell them apart.
      if (auto cmd = order.CmdAs<MissionInput, ClaimOutput>()) {
        claims.push_back(std::make_shared<MissionClaimNetwork>(cmd));
        claims.back()->startOnExecute = true;
        return claims.back();
      }
      if (auto cmd = order.CmdAs<MissionInput, OutroOutput>()) {
        outros.push_back(std::make_shared<OutroNetwork>(cmd));
        outros.back()->startOnExecute = true;
        return outros.back();
      }
      return nullptr;
    };
    // Not enabled yet: SignInWith does that once there is a signed-in world to show.
    panel = std::make_shared<Panel>();
  }

  void TearDown() override {
    // The notes queries before this index were already ended by the test, and ending them again is
    // avoided by starting after them.
    for (std::size_t i = answered; i < notes.size(); ++i) Refuse(*notes[i]);
    for (auto& cmd : claims) Refuse(*cmd);
    for (auto& cmd : outros) Refuse(*cmd);
    Frame();
    if (panel->Enabled()) panel->Disable();
    Frame();
    SocialScreensFixture::TearDown();
  }

  template <class TNetwork>
  void Refuse(TNetwork& network) {
    // A request is refused once; a second call for it does nothing. The addresses serve as keys
    // across the different request types, and stay unique because the lists keep the requests
    // alive.
    if (!refused.insert(&network).second) return;
    network.Error(std::make_exception_ptr(core::LogicException(500, "refused")));
    network.Finished();
    Frame();
  }

  static std::shared_ptr<UserNote> Note(int64_t id) {
    auto note = std::make_shared<UserNote>();
    note->Id = id;
    note->Level = 3;
    note->Name = "player " + std::to_string(id);
    note->AllianceId = 77;
    return note;
  }

  // The player in alliance 77 with the mate and another member (in this order: other, me,
  // mate), their notes cached unless listed in `withoutNotes`.
  void SignInWith(const std::vector<MissionSetup>& missions, std::set<int64_t> withoutNotes = {}) {
    // Each call starts from new data, so a test can sign in several times and move from case to
    // case.
    auto data = test::NewPlayerWorldData();
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = 77;
    data->AllianceData->RankId = AllianceMemberRankId::Member;
    // One hour ago, which matters for finished missions: one that ended a minute ago ended after
    // the player joined, one that ended three hours ago did not.
    data->AllianceData->JoinDate = clock->UtcNow() - base::TimeSpan::FromSeconds(3600);
    data->AllianceData->Missions = UserAllianceMissionsData::New();
    // Kept in the fixture so that a test can still change the alliance's missions after the
    // sign-in.
    oak = std::make_shared<AllianceGameData>();
    oak->Missions = std::make_shared<AllianceMissionsData>();
    oak->Missions->All.emplace();
    oak->MembershipData = std::make_shared<AllianceMembershipData>();
    oak->MembershipData->Members.emplace();
    // This order decides between contributors with equal points, where the player comes before the
    // mate.
    for (int64_t id : {kOther, kPanelPlayer, kMate}) {
      auto row = std::make_shared<AllianceMember>();
      row->UserId = id;
      oak->MembershipData->Members->push_back(row);
    }
    for (const MissionSetup& m : missions) {
      auto held = test::AddMissionPair(*data->AllianceData->Missions, *oak->Missions,
                                       {.id = m.id,
                                        .type = m.type,
                                        .own = m.own,
                                        .totalPoints = m.totalPoints,
                                        .finished = m.finished,
                                        .claimed = m.claimed,
                                        .outroShown = m.outroShown});
      // With 3 own points and 147 of the mate the panel must show 150; if this 1 counted, it would
      // show 148.
      held->PointsByMember.Set(kPanelPlayer, 1);  // the player's own record counts instead
      if (m.mate) held->PointsByMember.Set(kMate, m.mate);
    }
    // The sign-in comes before the edit below, which takes the player's normalization time from
    // the model.
    SignIn(data);
    ConnectCluster();
    Edit([&](CompositeModel& model) {
      // The model's clock is the player's normalization time.
      const base::DateTime now = model.User().Normalization()->Time();
      for (const auto& held : *oak->Missions->All) {
        // A finished mission ended a minute ago, a running one has ten minutes left.
        held->WillBeFinishedAt = now + base::TimeSpan::FromSeconds(held->Finished ? -60 : 600);
      }
      for (int64_t id : {kOther, kPanelPlayer, kMate}) {
        // A member left out here has no cached note, so opening the contributors has to query the
        // server for it if the member has points.
        if (!withoutNotes.contains(id)) model.UserNotes().Update(Note(id));
      }
      // Comes after the end times are set, so the alliance enters the model with complete
      // missions.
      model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Oak", 0, oak, false));
    });
    Frame();
    // Later sign-ins find the panel enabled and reuse it, so values from an earlier case have to
    // be overwritten by the next Fill.
    if (!panel->Enabled()) panel->Enable();
  }

  // The guard lives for the whole call, as Set reads the model through it. The cast picks the
  // read-only service.
  void Fill(AllianceMissionCategory category = AllianceMissionCategory::Experience) {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    panel->Set(guard, category);
  }

  // Percentages, one per step row in the order shown.
  std::vector<double> RowProgress() const {
    std::vector<double> progress;
    for (const auto& row : panel->MissionProgressItems) {
      progress.push_back(row->CurrentProgress.Value());
    }
    return progress;
  }

  // User id and points of each row in the order shown, so a comparison covers the sorting too.
  std::vector<std::pair<int64_t, int32_t>> Contributors() const {
    std::vector<std::pair<int64_t, int32_t>> rows;
    for (const auto& row : panel->Members)
      rows.emplace_back(row->UserId(), row->MissionPoints.Value());
    return rows;
  }

  std::shared_ptr<Panel> panel;
  std::shared_ptr<AllianceGameData> oak;
  std::vector<std::shared_ptr<UserNotesNetwork>> notes;
  std::vector<std::shared_ptr<MissionClaimNetwork>> claims;
  std::vector<std::shared_ptr<OutroNetwork>> outros;
  // How many queries at the front of notes the test has ended itself. A test that answers one must
  // raise this, or TearDown would end it again.
  std::size_t answered = 0;
  std::set<void*> refused;
};

TEST_F(AllianceActiveMissionTest, ThePointsAndStepsFollowTheAlliancesFigureWithThePlayersOwn) {
  struct Case {
    int32_t own, mate;
    std::vector<double> rows;
    // additional is set when the extra steps take the place of the ordinary rows, allRewards when
    // the last extra step is reached too.
    bool additional, allRewards;
    std::string progress, earned;
    bool minEarned, needMore;
  };
  const std::vector<Case> cases = {
      // 150: the first step reached, half of the second.
      {.own = 3,
       .mate = 147,
       .rows = {100, 50},
       .additional = false,
       .allRewards = false,
       .progress = "150 of 300",
       .earned = "3/5",
       .minEarned = false,
       .needMore = true},
      // 250: every ordinary step reached; the extra-steps panel instead.
      {.own = 8,
       .mate = 242,
       .rows = {100, 50},
       .additional = true,
       .allRewards = false,
       .progress = "250 of 300",
       .earned = "5/5",
       .minEarned = true,
       .needMore = false},
      {.own = 10,
       .mate = 300,
       .rows = {100, 50},
       .additional = true,
       .allRewards = true,
       .progress = "310 of 300",
       .earned = "5/5",
       .minEarned = true,
       .needMore = false},
  };
  // The cases share one panel and depend on their order: 250 and 310 points expect the rows {100,
  // 50} that the 150 case left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    SignInWith({{.own = c.own, .mate = c.mate}});
    Fill();
    Frame();
    EXPECT_EQ(RowProgress(), c.rows) << "rows keep their last content once all are reached";
    EXPECT_EQ(panel->ShowAdditional.Value(), c.additional);
    EXPECT_EQ(panel->AllRewardsAvailable.Value(), c.allRewards);
    // The total is not capped at the last step: 10 and 300 give "310 of 300". The 300 is the extra
    // step, not the last ordinary one at 200.
    EXPECT_EQ(panel->Progress.Value(), c.progress);
    // The player's own points are capped at the minimum, so 8 of 5 shows as "5/5" while 3 shows as
    // "3/5".
    EXPECT_EQ(panel->EarnedPoints.Value(), c.earned);
    EXPECT_EQ(panel->MinimumEarnedPoints.Value(), "at least 5");
    EXPECT_EQ(panel->MinPointsEarned.Value(), c.minEarned);
    EXPECT_EQ(panel->NeedMorePoints.Value(), c.needMore);
    EXPECT_EQ(panel->DoneStatusPoints.Value(), "300");
    EXPECT_TRUE(panel->IsActive.Value());
    EXPECT_FALSE(panel->IsZeroPointsEarned.Value());
    // Holds for the third case too, although every step is reached and the minimum is met: the
    // mission is still running.
    EXPECT_EQ(panel->MissionRewardState.Value(),
              static_cast<int32_t>(MissionState::ActiveAndRewardNotReached));
    EXPECT_TRUE(panel->Timer->IsEnabled.Value());
    // 600 seconds are left by the model's clock, and the panel shows one second more.
    EXPECT_EQ(panel->Timer->Time.Value(), localization->LocalizeTime(601, {}, false));
    EXPECT_FALSE(panel->Timer->Paused);
  }
  EXPECT_TRUE(panel->AdditionalSteps->AllRewardsReached.Value()) << "the panel was set";
}

TEST_F(AllianceActiveMissionTest, TheRewardStateOfEachKindOfEnd) {
  struct Case {
    const char* name;
    MissionSetup mission;
    MissionState state;
    bool canClaim, showOutro;
  };
  // A claim needs both sides: at least 5 points of the player's own and an alliance total of at
  // least 100, the first step. 8 and 208 pass. 3 fails the player although 203 is past two steps,
  // and 28 fails the alliance although the player has 8.
  const std::vector<Case> cases = {
      {"claimable",
       {.own = 8, .mate = 200, .finished = true, .totalPoints = 208},
       MissionState::Completed,
       true,
       false},
      {"the player under the minimum",
       {.own = 3, .mate = 200, .finished = true, .totalPoints = 203},
       MissionState::FailedByUser,
       false,
       true},
      {"the alliance reached no step",
       {.own = 8, .mate = 20, .finished = true, .totalPoints = 28},
       MissionState::FailedByAlliance,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInWith({c.mission});
    Fill();
    EXPECT_EQ(panel->MissionRewardState.Value(), static_cast<int32_t>(c.state));
    EXPECT_EQ(panel->CanClaimReward.Value(), c.canClaim);
    // The outro belongs to the two failed ends; a mission with a reward waiting offers the claim
    // instead.
    EXPECT_EQ(panel->ShowOutro.Value(), c.showOutro);
    EXPECT_FALSE(panel->IsActive.Value());
    EXPECT_FALSE(panel->NeedMorePoints.Value());
    EXPECT_TRUE(panel->Timer->Paused);
  }
}

TEST_F(AllianceActiveMissionTest, TextsAndIconFollowTheKindOfMission) {
  // Builds the expected text from the key itself: {0} is replaced by the lowered name and the
  // result put in brackets, as for a key without a text. The key must contain {0}, or replace
  // throws.
  const auto lowered = [](const char* key, const std::string& sub) {
    std::string text = key;
    text.replace(text.find("{0}"), 3, sub);
    return "[" + text + "]";
  };
  // All three missions are held at once, so each Fill below also shows that the category picks the
  // mission and that the texts of the previous one are replaced.
  SignInWith({{.id = 1, .type = 1, .own = 1},
              {.id = 2, .type = 2, .own = 1},
              {.id = 3, .type = 3, .own = 1}});
  Fill(AllianceMissionCategory::Experience);
  EXPECT_EQ(panel->MissionName.Value(), std::string("[") + Panel::ExperienceMissionNameKey + "]");
  EXPECT_EQ(panel->MissionIconId.Value(), 1);
  EXPECT_EQ(panel->TooltipDescription.Value().Description,
            std::string("[") + Panel::ExperienceMissionDescriptionKey + "]");
  EXPECT_EQ(panel->TotalMissionPointsText.Value(),
            lowered(Panel::TotalMissionPointsKey, "experience"));
  Fill(AllianceMissionCategory::Pve);
  EXPECT_EQ(panel->MissionName.Value(), lowered(Panel::PveMissionNameKey, "specificundead"));
  EXPECT_EQ(panel->MissionDescription.Value(),
            lowered(Panel::PveShortDescriptionKey, "specificundead"));
  EXPECT_EQ(panel->TooltipDescription.Value().Header, "");
  EXPECT_EQ(panel->MissionIconId.Value(), 2);
  // The category of the static row, which differs from the mission's type 2.
  EXPECT_EQ(panel->MissionCategoryId.Value(), 3);
  EXPECT_EQ(panel->TotalMissionPointsText.Value(), lowered(Panel::TotalMissionPointsKey, "pve"));
  Fill(AllianceMissionCategory::Resources);
  EXPECT_EQ(panel->MissionName.Value(), lowered(Panel::ResourceMissionNameKey, "craftfood"));
  EXPECT_EQ(panel->TooltipDescription.Value().Description,
            lowered(Panel::ResourceDescriptionKey, "craftfood"));
  EXPECT_EQ(panel->MissionIconId.Value(), 2);
}

TEST_F(AllianceActiveMissionTest, ThePanelShowsTheMissionWhoseRewardWaitsBeforeARunningOne) {
  // A running mission first in the list, a finished one with a claimable reward after it.
  SignInWith({{.id = 6, .own = 1, .mate = 10},
              {.id = 7, .own = 8, .mate = 200, .finished = true, .totalPoints = 208}});
  Fill();
  EXPECT_EQ(panel->MissionRewardState.Value(), static_cast<int32_t>(MissionState::Completed));
  // The claim has to go to the mission on show. Mission 6 is first in the list, so sending the
  // list's first would fail the check of the id below.
  panel->ClaimReward();
  Frame();
  EXPECT_EQ(errors->Reports().size(), 0u) << "the claim passed its rule";
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0]->input->Value.Value.MissionId, 7) << "the finished one";

  // A mission ended before the player joined, its outro unseen, is not shown; a category
  // without a mission changes nothing and never throws.
  SignInWith({{.id = 8, .own = 1, .finished = true}});
  // SignInWith put the end a minute back, which is after the joining; this moves it before.
  Edit([&](CompositeModel& model) {
    (void)model;
    // Two hours before the player joined.
    oak->Missions->All->front()->WillBeFinishedAt =
        clock->UtcNow() - base::TimeSpan::FromSeconds(3 * 3600);
  });
  Frame();
  {
    // Asks the lookup directly instead of the panel. The block releases this guard before Fill
    // takes its own.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    const auto* missions = &*statics->Data()->Alliance->Missions;
    EXPECT_FALSE(
        FindShownAllianceMission(*guard.Model(), missions, AllianceMissionCategory::Experience));
  }
  // The player holds just one mission here, of type 1, so the PvE category finds none.
  EXPECT_NO_THROW(Fill(AllianceMissionCategory::Pve));
}

TEST_F(AllianceActiveMissionTest, TheOutroIsMarkedSeenAtOnce) {
  SignInWith({{.own = 3, .mate = 200, .finished = true, .totalPoints = 203}});
  Fill();
  ASSERT_TRUE(panel->ShowOutro.Value());
  panel->CloseOutro();
  Frame();
  // The request is recorded and stays unanswered until TearDown, so the flag read below cannot
  // come from a reply.
  EXPECT_EQ(outros.size(), 1u);
  // Seen before the server answers: the tab no longer finds the mission to show.
  auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  EXPECT_TRUE(guard.Model()->User().Alliance()->Missions().One(5)->OutroShown);
  EXPECT_FALSE(FindShownAllianceMission(*guard.Model(), &*statics->Data()->Alliance->Missions,
                                        AllianceMissionCategory::Experience));
}

TEST_F(AllianceActiveMissionTest, ContributorsBestFirstWithThePlayersOwnFigure) {
  // The mate and the player at 12 each (equal points keep the member order), the other at 0.
  SignInWith({{.own = 12, .mate = 12}});
  Fill();
  // All notes are cached, so the list opens at once without a query.
  panel->ViewAllMembers();
  EXPECT_TRUE(panel->ShowMembers.Value());
  EXPECT_TRUE(panel->ShowBackButton.Value());
  // The other member has no points and is left out. The alliance's record says 1 for the player,
  // but the row shows the own figure, 12.
  EXPECT_EQ(Contributors(),
            (std::vector<std::pair<int64_t, int32_t>>{{kPanelPlayer, 12}, {kMate, 12}}));
  EXPECT_FALSE(panel->CanShowMe.Value());
  // Acts as the view does when the row leaves the visible part of the list.
  panel->Members.At(0)->IsVisible.Pull(false);
  EXPECT_TRUE(panel->CanShowMe.Value()) << "the player's row scrolled away";
  panel->OnBackButtonClick();
  EXPECT_FALSE(panel->ShowMembers.Value());
  // Opened again so that the next step shows Disable closing it, and not the back button.
  panel->ViewAllMembers();
  panel->Disable();
  EXPECT_FALSE(panel->ShowMembers.Value()) << "closed with the panel";
  EXPECT_FALSE(panel->ShowBackButton.Value());
  panel->Enable();

  // Nobody earned anything: an empty list opens.
  SignInWith({{.own = 0, .mate = 0}});
  Fill();
  // The alliance's record still holds its 1 for the player. The player's own 0 replaces it, so the
  // total is zero.
  EXPECT_TRUE(panel->IsZeroPointsEarned.Value());
  panel->ViewAllMembers();
  EXPECT_TRUE(panel->ShowMembers.Value());
  EXPECT_EQ(panel->Members.Count(), 0);
  EXPECT_FALSE(panel->CanShowMe.Value());
}

TEST_F(AllianceActiveMissionTest, MissingNotesAreAskedForOnceThenTheListOpens) {
  SignInWith({{.own = 4, .mate = 9}}, {kMate, kOther});
  Fill();
  panel->ViewAllMembers();
  ASSERT_EQ(notes.size(), 1u);
  // The other member's note is missing as well, but without points that member is not asked about.
  EXPECT_EQ(notes[0]->input->Value.UserIds, std::vector<int64_t>{kMate})
      << "only the contributors without a note";
  EXPECT_FALSE(panel->ShowMembers.Value());
  // A second tap while the query is open must not send another one.
  panel->ViewAllMembers();
  EXPECT_EQ(notes.size(), 1u) << "one query at a time";
  // The server answers without the note: the list opens with the mate's points alone.
  GetUserNotesOut out;
  // A list that is present but empty: the server did answer, and it knows no such player.
  out.Notes.emplace();
  notes[0]->Ok(std::make_shared<UserNotesOutput>(out));
  notes[0]->Finished();
  // Keeps TearDown from refusing this query after it has been finished.
  answered = 1;
  Frame();
  Frame();
  // The mate's note is still missing after the answer. If that alone caused a query, the panel
  // would ask again and again and never open the list.
  EXPECT_EQ(notes.size(), 1u) << "not asked again";
  EXPECT_TRUE(panel->ShowMembers.Value());
  // Sorted by points, 9 before 4, although the player comes first in the member order.
  EXPECT_EQ(Contributors(),
            (std::vector<std::pair<int64_t, int32_t>>{{kMate, 9}, {kPanelPlayer, 4}}));
}

}  // namespace
}  // namespace game
