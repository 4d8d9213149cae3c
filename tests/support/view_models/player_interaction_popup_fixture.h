#pragma once

// The fixture of the player interaction popup's tests: the popup statics fixture with a few
// served items and buildings, the alliance invitation commands answered by fake network commands,
// and the card of Mira.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/alliances/alliance_invitation.h"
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
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "game/view_models/modules/popups/player_interaction_popup_view_model.h"
#include "json/json_main.h"
#include "support/fake_network_cmd.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/popup_statics_fixture.h"
#include "support/view_models/recording_refresh_queue.h"

namespace game::test {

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
class PlayerInteractionPopupTest : public PopupStaticsFixture {
 protected:
  static constexpr int64_t kMira = 42;
  static constexpr int64_t kOwnAlliance = 500;

  // The served items and buildings, the texts, the network's answers, Mira and the viewing
  // player's alliance (player_interaction_popup_fixture.cc, as SetCamp).
  PlayerInteractionPopupTest();

  // The viewing player's camp with one object per type, and the player's model rebuilt over it.
  void SetCamp(const std::vector<int32_t>& objectTypes);

  void SetRaids(bool enabled) {
    auto raids = std::make_shared<RaidsSettings>();
    raids->Enabled = enabled;
    settings->Put(raids);
  }

  // An invitation of the viewing player's alliance to `userId`, sent by user 7.
  void Invite(int64_t userId) {
    auto invitation = std::make_shared<AllianceInvitation>();
    invitation->UserId = userId;
    invitation->InviterUserId = 7;
    model->alliance->Membership().Invitations().Add(std::move(invitation));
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

  // The card's rating places are refreshable; their refreshes are not run here.
  std::shared_ptr<core::test::RecordingRefreshQueue<IGameplayModelReadonly>> refreshes =
      std::make_shared<core::test::RecordingRefreshQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IRefreshableViewModelQueue<IGameplayModelReadonly>> refreshesSlot{
      refreshes};
  std::shared_ptr<PlayerInteractionPopupViewModel> viewModel =
      std::make_shared<PlayerInteractionPopupViewModel>();
};

}  // namespace game::test
