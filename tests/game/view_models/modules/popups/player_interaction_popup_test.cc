#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/alliance_notifications.h"
#include "game/models/gameplay/modules/alliances/commands/add_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/commands/cancel_alliance_invitation_cmd.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/modules/popups/player_interaction_popup_navigation.h"
#include "game/view_models/modules/popups/player_interaction_popup_view_model.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/served_static_data.h"
#include "support/view_models/popup_statics_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AddInvitationInput = FamilyCmdInput<AllianceCmdFamily, AddAllianceInvitationIn>;
using AddInvitationOutput = FamilyCmdOutput<AllianceCmdFamily, AddAllianceInvitationOut>;
using AddInvitationNetwork = core::test::FakeNetworkCmd<AddInvitationInput, AddInvitationOutput>;
using CancelInvitationInput = FamilyCmdInput<AllianceCmdFamily, CancelAllianceInvitationIn>;
using CancelInvitationOutput = FamilyCmdOutput<AllianceCmdFamily, void>;
using CancelInvitationNetwork =
    core::test::FakeNetworkCmd<CancelInvitationInput, CancelInvitationOutput>;

// Items: house colours 200030 built as the furniture 700030, mews 200028 as 700028, the thief's
// table 200064 as 700064 (a thief's table, not furniture) and the chair 200001 without a
// building. The viewing player is user 7, leader of the alliance 500 (members from level 20,
// at most two invitations out); the card shows Mira (user 42, level 21, no alliance).
class PlayerInteractionPopupTest : public test::PopupStaticsFixture {
 protected:
  static constexpr int64_t kMira = 42;
  static constexpr int64_t kOwnAlliance = 500;

  PlayerInteractionPopupTest() {
    statics->Set(test::ReadStaticData(
        R"({"ld":{"i":2},"i":{"i":[{"i":200030,"n":{"c":"l10n:items/house-colors#name"},"e":700030},)"
        R"({"i":200028,"n":{"c":"l10n:items/mews#name"},"e":700028},)"
        R"({"i":200064,"n":{"c":"l10n:items/thiefs-table#name"},"e":700064},{"i":200001}],"s":[]},)"
        R"("s":{"d":2,"s":[{"i":1,"x":{}},{"i":700030,"a":1,"f":{},"py":{"w":1,"h":1}},)"
        R"({"i":700028,"a":1,"f":{},"py":{"w":1,"h":1}},{"i":700064,"a":1,"h":{},"py":{"w":1,"h":1}}],)"
        R"("t":[{"i":700}],"r":[],"b":[],"v":[]}})"));
    localization->texts["l10n:items/house-colors#name"] = "House colours";
    localization->texts["l10n:items/mews#name"] = "Mews";
    localization->texts["l10n:items/thiefs-table#name"] = "Thief's table";
    localization->texts[PlayerInteractionPopupViewModel::PlayerLevelKey] = "Level {0}";
    localization->texts[PlayerInteractionPopupNavigation::TitleKey] = "Player";

    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto add = order.CmdAs<AddInvitationInput, AddInvitationOutput>()) {
        auto network = std::make_shared<AddInvitationNetwork>(add);
        network->startOnExecute = true;
        addNetworks.push_back(network);
        sent.push_back([network] {
          return network->input->ServerMethod + " " +
                 std::to_string(network->input->Value.Value.UserId);
        });
        return network;
      }
      auto cancel = order.CmdAs<CancelInvitationInput, CancelInvitationOutput>();
      auto network = std::make_shared<CancelInvitationNetwork>(cancel);
      network->startOnExecute = true;
      cancelNetworks.push_back(network);
      sent.push_back([network] {
        return network->input->ServerMethod + " " +
               std::to_string(network->input->Value.Value.UserId);
      });
      return network;
    };

    mira.Id = kMira;
    mira.Name = "Mira";
    mira.Level = 21;
    mira.AvatarTypeId = UserHeroAvatarTypeId::FemaleAvatar3;
    mira.SectorProtectionLevel = 4;
    mira.SectorTechnologyLevel = 6;

    // Anew, now that the model events' queue is in place.
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    data->GameSettingsData = std::make_shared<UserGameSettingsData>();
    data->GameSettingsData->InGameNotificationsEnabled = true;
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = kOwnAlliance;
    data->AllianceData->RankId = AllianceMemberRankId::Leader;
    model->alliance = std::make_unique<test::FakeSpAllianceWrapper>(log, kOwnAlliance);
    model->alliance->requiredLevel = 20;
    model->alliance->logo = {1, 2, 3, 4};
    model->notes.notes[kOwnAlliance].Id = kOwnAlliance;
    model->notes.notes[kOwnAlliance].SegmentId = 1;
    SetCamp({700030});
  }

  // The viewing player's camp with one object per type, and the player's model rebuilt over it.
  void SetCamp(const std::vector<int32_t>& objectTypes) {
    std::string objects;
    int32_t id = 1;
    for (const int32_t type : objectTypes) {
      if (!objects.empty()) objects += ",";
      objects += "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
                 std::to_string(type) + R"(,"p":{"p":{"x":)" + std::to_string(id) +
                 R"(,"y":1},"a":0}})";
      ++id;
    }
    data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
        R"({"so":{"i":1,"t":700,"sx":12,"sy":12,"sc":1,"n":20,"so":{)" + objects + "}}}");
    user->Dispose();
    events->Drain();
    user = std::make_shared<test::ModulesUser>(*model, data);
    model->player = user;
  }

  void SetRaids(bool enabled) {
    auto raids = std::make_shared<RaidsSettings>();
    raids->Enabled = enabled;
    settings->Put(raids);
  }

  // The card of `userId`, opened and enabled; the notes cache holds Mira.
  std::shared_ptr<PlayerInteractionPopupNavigation> Show(int64_t userId = kMira) {
    model->UserNotes().Update(
        std::vector<std::shared_ptr<UserNote>>{std::make_shared<UserNote>(mira)});
    auto navigation = std::make_shared<PlayerInteractionPopupNavigation>(userId);
    navigation->Open();
    Drain();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
    return navigation;
  }

  // Each row as "item name: text".
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < viewModel->Requirements.Count(); ++i) {
      const auto& row = viewModel->Requirements.At(i);
      rows.push_back(row->ItemName.Value().value_or("(none)") + ": " +
                     row->RequirementDescription.Value().value_or("(none)"));
    }
    return rows;
  }

  // The invite controls as "shown send cancel", each 0 or 1; "hidden" when not shown (the
  // buttons' flags then keep their last values).
  std::string InviteControls() const {
    if (!viewModel->ShowAllianceInvitation.Value()) return "hidden";
    const auto bit = [](const core::BoolProperty& p) { return p.Value() ? "1" : "0"; };
    return std::string(bit(viewModel->ShowAllianceInvitation)) + " " +
           bit(viewModel->CanSendAllianceInvitation) + " " +
           bit(viewModel->CanCancelAllianceInvitation);
  }

  std::vector<std::string> Sent() const {
    std::vector<std::string> lines;
    for (const auto& line : sent) lines.push_back(line());
    return lines;
  }

  std::shared_ptr<AlertPopupNavigation> Alert() const {
    auto top = popups->Current();
    return top ? std::dynamic_pointer_cast<AlertPopupNavigation>(top->Navigation()) : nullptr;
  }

  UserNote mira;
  std::vector<std::function<std::string()>> sent;
  std::vector<std::shared_ptr<AddInvitationNetwork>> addNetworks;
  std::vector<std::shared_ptr<CancelInvitationNetwork>> cancelNetworks;

  std::shared_ptr<PlayerInteractionPopupViewModel> viewModel =
      std::make_shared<PlayerInteractionPopupViewModel>();
};

TEST_F(PlayerInteractionPopupTest, TheCardOfTheViewingPlayerOnlySaysSo) {
  Show(7);
  EXPECT_EQ(TopPopup(), "PlayerInteractionPopup");
  EXPECT_TRUE(viewModel->IsMyAvatar.Value());
  EXPECT_EQ(viewModel->Name.Value(), std::nullopt);
  EXPECT_EQ(viewModel->Title.Value(), std::nullopt);
  EXPECT_FALSE(viewModel->ShowAllianceInvitation.Value());
  EXPECT_EQ(viewModel->Requirements.Count(), 0);
}

TEST_F(PlayerInteractionPopupTest, TheCardShowsTheOtherPlayerAndTheirAlliance) {
  mira.AllianceId = 900;
  AllianceNote other;
  other.Id = 900;
  other.ShortName = "WLF";
  other.Logo = std::make_shared<AllianceLogo>(AllianceLogo{5, 6, 7, 8});
  model->notes.notes[900] = other;
  Show();
  EXPECT_FALSE(viewModel->IsMyAvatar.Value());
  EXPECT_EQ(viewModel->Title.Value(), "Player");
  EXPECT_EQ(viewModel->Description.Value(), "Level 21");
  EXPECT_EQ(viewModel->Icon.Value(), 0);
  EXPECT_EQ(viewModel->Name.Value(), "Mira");
  EXPECT_EQ(viewModel->Level.Value(), 21);
  EXPECT_EQ(viewModel->Avatar->Index.Value(), 1003);
  EXPECT_EQ(viewModel->RatingsPlaces->UserId.Value(), kMira);
  EXPECT_EQ(viewModel->Defense->DevelopmentTypeId.Value(), 2);
  EXPECT_EQ(viewModel->Defense->Level.Value(), 4);
  EXPECT_EQ(viewModel->Development->DevelopmentTypeId.Value(), 1);
  EXPECT_EQ(viewModel->Development->Level.Value(), 6);
  EXPECT_EQ(viewModel->AllianceAbbr.Value(), "WLF");
  EXPECT_EQ(viewModel->UserAllianceLogo->BackgroundType.Value(), 5);
  EXPECT_EQ(viewModel->UserAllianceLogo->LogoColor.Value(), 8);
  EXPECT_EQ(viewModel->Raid->TargetUserNote()->Id, kMira);
  EXPECT_EQ(InviteControls(), "hidden") << "a player in an alliance is not invited";

  // Opened again on a player whose alliance is not cached: no short name, the logo stays.
  model->notes.notes.erase(900);
  viewModel->Disable();
  Show();
  EXPECT_EQ(viewModel->AllianceAbbr.Value(), "");
  EXPECT_EQ(viewModel->UserAllianceLogo->BackgroundType.Value(), 5);
}

TEST_F(PlayerInteractionPopupTest, TheRowsAreTheBuildingsTheCampLacks) {
  struct Case {
    const char* name;
    std::vector<int32_t> camp;
    bool raids;
    std::vector<std::string> rows;
  };
  const std::string clan = "[l10n:map/player-interaction-popup/clan#description]";
  const std::string chat = "[l10n:map/player-interaction-popup/chat#description]";
  const std::string thief = "[l10n:map/player-interaction-popup/thiefs-table#description]";
  const Case cases[] = {
      {"house colours built, raids on",
       {700030},
       true,
       {"Mews: " + chat, "Thief's table: " + thief}},
      {"house colours built, raids off", {700030}, false, {"Mews: " + chat}},
      {"nothing built, raids on",
       {},
       true,
       {"House colours: " + clan, "Mews: " + chat, "Thief's table: " + thief}},
      {"everything built", {700028, 700064, 700030}, true, {}},
  };
  for (const Case& c : cases) {
    SetCamp(c.camp);
    SetRaids(c.raids);
    if (viewModel->Enabled()) viewModel->Disable();
    Show();
    EXPECT_EQ(Rows(), c.rows) << c.name;
  }
}

TEST_F(PlayerInteractionPopupTest, ARowsClickOpensTheCraftTabAndClosesTheCard) {
  SetRaids(false);
  auto navigation = Show();
  ASSERT_EQ(viewModel->Requirements.Count(), 1);
  viewModel->Requirements.At(0)->OnButtonClick();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  ASSERT_NE(forms->Current(), nullptr);
  EXPECT_EQ(forms->Current()->Name(), "MainActivityForm");
}

TEST_F(PlayerInteractionPopupTest, OnlyTheLeaderInvitesPlayersAboveTheRequiredLevel) {
  struct Case {
    const char* name;
    AllianceMemberRankId rank;
    int32_t level;
    bool invited;
    const char* controls;
  };
  const Case cases[] = {
      {"leader, one level above", AllianceMemberRankId::Leader, 21, false, "1 1 0"},
      {"leader, at the required level", AllianceMemberRankId::Leader, 20, false, "hidden"},
      {"member", AllianceMemberRankId::Member, 21, false, "hidden"},
      {"leader, invitation open", AllianceMemberRankId::Leader, 21, true, "1 0 1"},
  };
  for (const Case& c : cases) {
    data->AllianceData->RankId = c.rank;
    mira.Level = c.level;
    model->alliance->invitations.clear();
    if (c.invited) model->alliance->invitations.push_back({kMira, 7, {}});
    if (viewModel->Enabled()) viewModel->Disable();
    Show();
    EXPECT_EQ(InviteControls(), c.controls) << c.name;
  }
  EXPECT_EQ(viewModel->AllianceLogo->BackgroundType.Value(), 1);
  EXPECT_EQ(viewModel->AllianceLogo->LogoColor.Value(), 4);
}

TEST_F(PlayerInteractionPopupTest, InvitingAtALimitShowsItsAlertAndSendsNothing) {
  struct Case {
    const char* name;
    bool membersFull;
    int invitations;
    const char* title;
  };
  const Case cases[] = {
      {"both limits", true, 2, "[l10n:alliance-alert/members-limit#title]"},
      {"members limit", true, 0, "[l10n:alliance-alert/members-limit#title]"},
      {"invitation limit", false, 2, "[l10n:alliance-alert/invitation-limit#title]"},
      {"over the invitation limit", false, 3, "[l10n:alliance-alert/invitation-limit#title]"},
  };
  for (const Case& c : cases) {
    model->alliance->limitReached = c.membersFull;
    model->alliance->invitations.clear();
    for (int i = 0; i < c.invitations; ++i) {
      model->alliance->invitations.push_back({100 + i, 7, {}});
    }
    if (viewModel->Enabled()) viewModel->Disable();
    auto navigation = Show();
    viewModel->OnInviteClick();
    Drain();
    EXPECT_TRUE(navigation->IsClosed()) << c.name;
    auto alert = Alert();
    ASSERT_NE(alert, nullptr) << c.name;
    EXPECT_EQ(alert->Title, c.title) << c.name;
    const std::string text = c.membersFull ? "[l10n:alliance-alert/members-limit#description]"
                                           : "[l10n:alliance-alert/invitation-limit#description]";
    EXPECT_EQ(alert->Description, text) << c.name;
    EXPECT_EQ(alert->Buttons, DialogButton::Ok) << c.name;
    alert->Close();
    Drain();
  }
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(PlayerInteractionPopupTest, InvitingAndWithdrawingSendTheirCommandsAndCloseTheCard) {
  auto navigation = Show();
  viewModel->OnInviteClick();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(TopPopup(), "");
  EXPECT_THAT(Sent(), ElementsAre("Alliance.AddInvitation 42"));

  model->alliance->invitations.push_back({kMira, 7, {}});
  viewModel->Disable();
  navigation = Show();
  viewModel->OnCancelInviteClick();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_THAT(Sent(), ElementsAre("Alliance.AddInvitation 42", "Alliance.CancelInvitation 42"));

  // The server's answers queue the alliance's notices.
  addNetworks.back()->Ok(
      std::make_shared<AddInvitationOutput>(AllianceResponseDto<AddAllianceInvitationOut>()));
  addNetworks.back()->Finished();
  cancelNetworks.back()->Ok(std::make_shared<CancelInvitationOutput>(AllianceResponseDto<>()));
  cancelNetworks.back()->Finished();
  Drain();
  EXPECT_EQ(Failure(), "failures: 0");
  std::vector<std::string> notices;
  while (const auto notice = std::as_const(*user).Notifications()->Dequeue()) {
    if (std::dynamic_pointer_cast<const AllianceInvitationSentNotification>(notice)) {
      notices.push_back("sent");
    } else if (std::dynamic_pointer_cast<const AllianceInvitationDeleteNotification>(notice)) {
      notices.push_back("deleted");
    }
  }
  EXPECT_THAT(notices, ElementsAre("sent", "deleted"));
}

}  // namespace
}  // namespace game
