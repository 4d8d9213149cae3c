#pragma once

// The card of another player, opened from the world map and the raid screens: avatar, name,
// level, alliance badge, camp levels and rating places, the raid block, the alliance leader's
// invite and withdraw buttons, and the rows of the camp buildings the viewing player still lacks.
// Filled once per enabling under a read guard of the gameplay model. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/alliances/alliance_logo_view_model.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "game/view_models/modules/popups/required_popup_view_model.h"
#include "game/view_models/modules/popups/requirement_view_model.h"
#include "game/view_models/modules/raids/raid_view_model.h"
#include "game/view_models/modules/ratings/ratings_places_view_model.h"
#include "game/view_models/modules/settings/avatar_item_view_model.h"
#include "game/view_models/modules/settings/sector_level_indicator_view_model.h"

namespace game {

using PlayerInteractionPopupBase =
    RequiredPopupBaseViewModel<PlayerInteractionPopupNavigation, RequirementDescribedViewModel>;

class PlayerInteractionPopupViewModel final : public PlayerInteractionPopupBase {
 public:
  static constexpr const char* PlayerLevelKey = "l10n:map/player-lvl#label";
  static constexpr const char* MembersLimitTitleKey = "l10n:alliance-alert/members-limit#title";
  static constexpr const char* MembersLimitDescriptionKey =
      "l10n:alliance-alert/members-limit#description";
  static constexpr const char* InvitationLimitTitleKey =
      "l10n:alliance-alert/invitation-limit#title";
  static constexpr const char* InvitationLimitDescriptionKey =
      "l10n:alliance-alert/invitation-limit#description";
  static constexpr const char* ThiefTableDescriptionKey =
      "l10n:map/player-interaction-popup/thiefs-table#description";

  std::shared_ptr<AvatarItemViewModel> Avatar = std::make_shared<AvatarItemViewModel>();
  std::shared_ptr<AllianceLogoViewModel> UserAllianceLogo =
      std::make_shared<AllianceLogoViewModel>();
  std::shared_ptr<SectorLevelIndicatorViewModel> Development =
      std::make_shared<SectorLevelIndicatorViewModel>();
  std::shared_ptr<SectorLevelIndicatorViewModel> Defense =
      std::make_shared<SectorLevelIndicatorViewModel>();
  std::shared_ptr<AllianceLogoViewModel> AllianceLogo = std::make_shared<AllianceLogoViewModel>();
  std::shared_ptr<RaidViewModel> Raid;
  core::BoolProperty IsMyAvatar;
  core::BoolProperty ShowAllianceInvitation;
  core::BoolProperty CanSendAllianceInvitation;
  core::BoolProperty CanCancelAllianceInvitation;
  core::StringProperty AllianceAbbr;
  core::StringProperty Name;
  core::IntProperty Level;
  std::shared_ptr<RatingsPlacesViewModel> RatingsPlaces =
      std::make_shared<RatingsPlacesViewModel>();

  PlayerInteractionPopupViewModel();

  VIEW_MODEL(PlayerInteractionPopupViewModel, PlayerInteractionPopupBase, VM_FIELD(Avatar),
             VM_FIELD(UserAllianceLogo), VM_FIELD(Development), VM_FIELD(Defense),
             VM_FIELD(AllianceLogo), VM_FIELD(Raid), VM_FIELD(IsMyAvatar),
             VM_FIELD(ShowAllianceInvitation), VM_FIELD(CanSendAllianceInvitation),
             VM_FIELD(CanCancelAllianceInvitation), VM_FIELD(AllianceAbbr), VM_FIELD(Name),
             VM_FIELD(Level), VM_FIELD(RatingsPlaces), VM_COMMAND(OnInviteClick),
             VM_COMMAND(OnCancelInviteClick))

  // Closes the card, then shows the limit's alert when a limit is reached, else sends the
  // invitation.
  void OnInviteClick();
  // Withdraws the invitation, then closes the card.
  void OnCancelInviteClick();

 protected:
  void OnEnabled() override;
  // PlayerLevelKey with the other player's level.
  std::string GetDescription() override;
  // The buildings of the items the viewing player's camp lacks, and the thief's table when raids
  // are on and the camp has none.
  std::vector<RequirementParams> GetParams() override;

 private:
  void FillCard(const IGameplayModelReadonly& model, const UserNote& note);
  void FillInviteControls(const IGameplayModelReadonly& model, const UserNote& note);
  // The row's click: closes the card.
  std::function<void()> CloseAction();

  int32_t lvl = 0;
  bool isMembersLimitReach = false;
  bool isInvitationLimitReach = false;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
