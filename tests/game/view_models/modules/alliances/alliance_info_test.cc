/*
 * Drives one alliance information view model through sign-in, opening and frames, and checks what
 * it publishes for the player's own alliance and for a visited one. The fixture signs a player in,
 * installs an alliance in the model and opens the view model, in that order; each test then acts
 * on it and runs a frame before reading results. Leave commands are answered with fake networks
 * kept by the fixture, so a test decides when and how such a command ends. The view model lives
 * for a whole test, so a second sign-in is preceded by a disable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/language.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/leave_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/network_cmd_factory.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/alliances/alliance_info_view_model.h"
#include "game/view_models/modules/popups/navigation/alliance_info_edit_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/language_popup_navigation.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/fake_time_service.h"
#include "support/player_world.h"
#include "support/recording_block_ui_service.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scoped_service.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using LeaveInput = FamilyCmdInput<GameCmdFamily, LeaveAllianceIn>;
using LeaveOutput = FamilyCmdOutput<GameCmdFamily, LeaveAllianceOut>;
using LeaveNetwork = core::test::FakeNetworkCmd<LeaveInput, LeaveOutput>;

// Records which members list was asked for.
struct MembersHandler final : IAllianceMembersInfoHandler {
  void ShowAllianceMembers() override { calls.push_back("visited"); }
  void ShowUserAllianceMembers() override { calls.push_back("own"); }
  std::vector<std::string> calls;
};

// Builds a fresh object on each call, so the deletion time one sign-in writes into it can't show
// up in another. The description, language and level 3 are the values the language and edit tests
// read back. The member list is present but empty.
std::shared_ptr<AllianceGameData> OakData() {
  auto data = std::make_shared<AllianceGameData>();
  data->AppearanceData = std::make_shared<AllianceAppearanceData>();
  data->AppearanceData->Description = "Our own";
  data->AppearanceData->Language = "ru-RU";
  data->MembershipData = std::make_shared<AllianceMembershipData>();
  data->MembershipData->Members = std::vector<std::shared_ptr<AllianceMember>>{};
  data->MembershipData->RequiredMemberLevel = 3;
  data->Missions = std::make_shared<AllianceMissionsData>();
  return data;
}

class AllianceInfoTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      // Only leave commands get a network. Each one is also kept, because it ends only when the
      // test calls Error and Finished on it.
      if (auto cmd = order.CmdAs<LeaveInput, LeaveOutput>()) {
        auto network = std::make_shared<LeaveNetwork>(cmd);
        network->startOnExecute = true;
        leaves.push_back(network);
        return network;
      }
      return nullptr;
    };
    info = std::make_shared<AllianceInfoViewModel>();
  }

  // The player of rank `rank` in the loaded alliance 77 "Oak", whose deletion is `deletionIn`
  // seconds away (none: no deletion).
  void SignInTo(AllianceMemberRankId rank, std::optional<double> deletionIn = std::nullopt) {
    // The id 77 here, the note's id and the wrapper's id below name the same alliance, so change
    // them together.
    auto data = test::NewPlayerWorldData();
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = 77;
    data->AllianceData->RankId = rank;
    SignIn(data);
    auto oak = OakData();
    // The deadline counts from the fixture's clock at this call: 90 means 90 seconds after
    // sign-in, even if earlier ticks moved the clock. The cast drops fractions, so 1.9 would count
    // as 1.
    if (deletionIn) {
      oak->DeletionInProgress = true;
      oak->DeletionTime =
          clock->UtcNow() + base::TimeSpan::FromSeconds(static_cast<int64_t>(*deletionIn));
    }
    ConnectCluster();
    // The note gets no name, so the title "Oak" the tests expect can only come from the name given
    // to the wrapper.
    Edit([&](CompositeModel& model) {
      auto note = std::make_shared<AllianceNote>();
      note->Id = 77;
      note->SegmentId = 0;
      model.AllianceNotes().Update(note);
      model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Oak", 0, oak, false));
    });
    Frame();
  }

  void Open() {
    info->Enable();
    Frame();
  }

  // In sending order, so leaves[0] is the first leave command of the test.
  std::vector<std::shared_ptr<LeaveNetwork>> leaves;
  std::shared_ptr<AllianceInfoViewModel> info;
  MembersHandler handler;
};

// A leader may edit but not leave, a member the reverse, so a single flag per case covers both
// rights.
TEST_F(AllianceInfoTest, RightsFollowTheRankAndAVisitGrantsNone) {
  struct Case {
    AllianceMemberRankId rank;
    bool edit;
  };
  for (const Case& c :
       {Case{AllianceMemberRankId::Leader, true}, Case{AllianceMemberRankId::Member, false}}) {
    SCOPED_TRACE(static_cast<int32_t>(c.rank));
    SignInTo(c.rank);
    Open();
    EXPECT_EQ(info->CommonInfo->Title.Value(), "Oak");
    EXPECT_EQ(info->CommonInfo->State.Value(), static_cast<int32_t>(AllianceInfoState::Mine));
    EXPECT_EQ(info->CanEdit.Value(), c.edit);
    EXPECT_EQ(info->CanLeave.Value(), !c.edit);
    // The next pass signs in as someone else and enables the same view model again, so it is
    // switched off first.
    info->Disable();
  }
  // No new sign-in here: the player is still the member from the last pass, for whom CanLeave was
  // true. Its turning false below is therefore the effect of the visit, while CanEdit was false
  // already.
  Open();
  auto note = std::make_shared<AllianceNote>();
  note->Id = 78;
  note->Name = "Ravens";
  info->Set({.AllianceNote = note,
             .AllianceMembersInfoHandler = &handler,
             .AllianceData = OakData(),
             .NeedShowMemberButton = true});
  Frame();
  EXPECT_EQ(info->CommonInfo->Title.Value(), "Ravens");
  EXPECT_EQ(info->CommonInfo->State.Value(), static_cast<int32_t>(AllianceInfoState::Alien));
  EXPECT_FALSE(info->CanEdit.Value());
  EXPECT_FALSE(info->CanLeave.Value());
  EXPECT_TRUE(info->IsShowMembersButton.Value());
}

TEST_F(AllianceInfoTest, TheDeletionCountdownEndsEmptyAndAVisitStopsIt) {
  SignInTo(AllianceMemberRankId::Leader, 90);
  Open();
  EXPECT_EQ(info->CommonInfo->State.Value(), static_cast<int32_t>(AllianceInfoState::Deleted));
  const std::string first = info->DeletionTime.Value().value_or("");
  EXPECT_FALSE(first.empty());
  // 30 of the 90 seconds pass, so 60 remain and the text has to differ from the first one without
  // being empty.
  TickAfter(30);
  EXPECT_NE(info->DeletionTime.Value().value_or(""), first);
  EXPECT_FALSE(info->DeletionTime.Value().value_or("").empty());
  TickAfter(60);
  // Compared without value_or on purpose to the result: a missing value would fail here, so the
  // property has to hold an empty string once the time runs out.
  EXPECT_EQ(info->DeletionTime.Value(), "") << "the time is reached";

  // The own alliance's countdown never writes into a visited alliance.
  info->Disable();
  // The clock has moved on by 90 seconds, and this sign-in sets a new deadline 90 seconds from
  // now.
  SignInTo(AllianceMemberRankId::Leader, 90);
  Open();
  ASSERT_FALSE(info->DeletionTime.Value().value_or("").empty());
  info->Set({.AllianceNote = std::make_shared<AllianceNote>(),
             .AllianceMembersInfoHandler = &handler,
             .AllianceData = OakData(),
             .NeedShowMemberButton = true});
  Frame();
  EXPECT_EQ(info->DeletionTime.Value(), "");
  // The own alliance would still have 80 seconds left after this tick, so a countdown left running
  // would write a text here.
  TickAfter(10);
  EXPECT_EQ(info->DeletionTime.Value(), "");
}

// Three clicks give two calls. The first comes before a handler is set and reaches nobody; the
// second has a handler but no note and asks for the own members; the third has a note and asks for
// the visited ones, even though its button flag is false.
TEST_F(AllianceInfoTest, TheMembersButtonCallsTheHandlerOfItsMode) {
  SignInTo(AllianceMemberRankId::Member);
  Open();
  info->OnShowMembers();
  AllianceInfoSettableData own;
  own.AllianceMembersInfoHandler = &handler;
  info->Set(own);
  Frame();
  info->OnShowMembers();
  info->Set({.AllianceNote = std::make_shared<AllianceNote>(),
             .AllianceMembersInfoHandler = &handler,
             .AllianceData = OakData(),
             .NeedShowMemberButton = false});
  Frame();
  info->OnShowMembers();
  EXPECT_THAT(handler.calls, ElementsAre("own", "visited"));
}

TEST_F(AllianceInfoTest, TheLanguageIsTheLeadersAndOnlyANewOneIsSent) {
  SignInTo(AllianceMemberRankId::Member);
  Open();
  info->OnLanguageChange();
  Frame();
  EXPECT_EQ(TopPopup<LanguagePopupNavigation>(), nullptr) << "a member opens nothing";
  info->Disable();

  SignInTo(AllianceMemberRankId::Leader);
  Open();
  info->OnLanguageChange();
  Frame();
  auto popup = TopPopup<LanguagePopupNavigation>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Locale(), "ru-RU");
  // Taken after the popup opened, so only an order caused by Apply can change the count.
  const size_t before = factory->Orders().size();
  // Applies the language that is already selected, which has to end without a command.
  popup->Apply(info->CommonInfo->SelectedLanguage->Id());
  Frame();
  EXPECT_EQ(factory->Orders().size(), before) << "the language shown is not sent";
}

TEST_F(AllianceInfoTest, LeavingAsksFirstAndBlocksTheInputOnceWhileItRuns) {
  SignInTo(AllianceMemberRankId::Member);
  Open();
  // Both answers differ from Yes, and neither may send a command; that is checked once after the
  // loop.
  for (DialogButton answer : {DialogButton::Cancel, DialogButton::None}) {
    info->OnLeave();
    Frame();
    auto alert = TopPopup<AlertPopupNavigation>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Buttons, DialogButton::Yes | DialogButton::Cancel);
    alert->Click(answer);
    // Closed before the next pass, so the alert found there belongs to the new OnLeave call.
    alert->Close();
    Frame();
  }
  EXPECT_THAT(leaves, IsEmpty());

  info->OnLeave();
  Frame();
  TopPopup<AlertPopupNavigation>()->Click(DialogButton::Yes);
  Frame();
  ASSERT_EQ(leaves.size(), 1u);
  EXPECT_EQ(leaves[0]->input->ServerMethod, "Alliance.Leave");
  // ElementsAre matches the whole list, so a second block, or an early unblock while the command
  // still runs, would fail.
  EXPECT_THAT(blockUi->Calls(), ElementsAre("BlockUi"));
  // The error is delivered before the command finishes, and the block has to be lifted on this
  // path as well as on success.
  leaves[0]->Error(std::make_exception_ptr(core::LogicException(910, "refused")));
  leaves[0]->Finished();
  Frame();
  EXPECT_THAT(blockUi->Calls(), ElementsAre("BlockUi", "UnblockUi"))
      << "the block is lifted after a refused leave";
}

TEST_F(AllianceInfoTest, TheEditPopupOpensOnTheShownSettings) {
  SignInTo(AllianceMemberRankId::Leader);
  Open();
  info->OnEdit();
  Frame();
  auto edit = TopPopup<AllianceInfoEditPopupNavigation>();
  ASSERT_NE(edit, nullptr);
  // The description and the minimum level 3 come from OakData, so the popup must be filled from
  // the alliance's data and not start blank.
  EXPECT_EQ(edit->Description, "Our own");
  EXPECT_EQ(edit->Status, 1);
  EXPECT_EQ(edit->MinLevel, 3);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Signs in by hand because SignInTo would install the alliance at once. The player's data already
// names alliance 77 and the leader rank, but the model holds no alliance yet.
TEST_F(AllianceInfoTest, OpenedBeforeTheAllianceIsLoadedItFillsOnceTheLoaderInstallsIt) {
  auto data = test::NewPlayerWorldData();
  data->AllianceData = std::make_shared<UserAllianceData>();
  data->AllianceData->AllianceId = 77;
  data->AllianceData->RankId = AllianceMemberRankId::Leader;
  SignIn(data);
  Frame();
  Open();
  EXPECT_EQ(info->CommonInfo->Title.Value(), std::nullopt) << "nothing to show yet";
  // The view model is neither reopened nor set again, so it has to pick up the new alliance by
  // itself.
  Edit([](CompositeModel& model) {
    model.SetAlliance(SpAllianceWrapper::Create(model, 77, "Oak", 0, OakData(), false));
  });
  Frame();
  Frame();
  EXPECT_EQ(info->CommonInfo->Title.Value(), "Oak");
  EXPECT_TRUE(info->CanEdit.Value());
}

}  // namespace
}  // namespace game
