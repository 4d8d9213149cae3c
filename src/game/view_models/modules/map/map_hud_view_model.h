#pragma once

// The HUD panel shown while the hero is on the world map, a child of the HUD root made and
// enabled with it: who the hero is, the location the hero travels to or stands outside (its
// parameters and scene block, whether it is dangerous), the journey's remaining time, what a
// speed-up costs in energy and turning back in crystals, and the buttons that recentre the map
// on the player's places and toggle the raid targets. Its chat, ratings, alliance and factions
// buttons and its commands join it with their screens. Main thread.

#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/map/location_info_view_model.h"
#include "game/view_models/modules/map/map_place_buttons.h"
#include "game/view_models/modules/map/raid_targets_button_view_model.h"
#include "game/view_models/modules/map/scene_info_view_model.h"

namespace game {

class MapHudViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view PlayerLevelKey = "l10n:map/player-lvl#label";
  static constexpr std::string_view EnterKey = "l10n:map/hud/location/arrived#label";
  static constexpr std::string_view DangerousKey = "l10n:map/hud/location/dangerous#label";
  static constexpr std::string_view ClearLocationTitleKey =
      "l10n:map/popups/warning/location-cleared#title";
  static constexpr std::string_view ClearLocationDecsKey =
      "l10n:map/popups/warning/location-cleared#description";
  static constexpr std::string_view ReturnLocationTitleKey = "l10n:map/popups/warning/return#title";
  static constexpr std::string_view ReturnLocationDecsKey =
      "l10n:map/popups/warning/return#description";
  static constexpr std::string_view CannotCancelWarning =
      "l10n:map/popups/warning/cannot-cancel#description";
  static constexpr std::string_view RequiredForNewBaseTitleKey =
      "l10n:map/required-popup/new-base#title";
  static constexpr std::string_view RequiredForNewBaseMsgKey =
      "l10n:map/required-popup/new-base#message";

  MapHudViewModel() = default;

  core::StringProperty PlayerName;
  core::StringProperty PlayerLvl;
  core::BoolProperty IsMoving;
  core::BoolProperty IsMovingFast;
  core::BoolProperty CanEnter;
  core::BoolProperty CanSpeedUp;
  core::IntProperty SpeedUpEnergyCost;
  core::StringProperty TravelTime;
  core::IntProperty TargetType;
  core::BoolProperty IsDangerous;
  core::StringProperty InfoText;
  core::BoolProperty IsCanCancelMovement;
  core::IntProperty CancelMovementCost;
  std::shared_ptr<LocationInfoViewModel> LocationInfo = std::make_shared<LocationInfoViewModel>();
  std::shared_ptr<SceneInfoViewModel> SceneInfo = std::make_shared<SceneInfoViewModel>();
  std::shared_ptr<HomeButtonViewModel> HomeButton = std::make_shared<HomeButtonViewModel>();
  std::shared_ptr<DeathPlaceButtonViewModel> DeathPlaceButton =
      std::make_shared<DeathPlaceButtonViewModel>();
  std::shared_ptr<HorsePlaceButtonViewModel> HorsePlaceButton =
      std::make_shared<HorsePlaceButtonViewModel>();
  std::shared_ptr<RaidRobberButtonViewModel> RaidRobberButton =
      std::make_shared<RaidRobberButtonViewModel>();
  std::shared_ptr<RaidTargetsButtonViewModel> RaidTargetsButton =
      std::make_shared<RaidTargetsButtonViewModel>();

  VIEW_MODEL(MapHudViewModel, GameplayRefreshableViewModel, VM_FIELD(PlayerName),
             VM_FIELD(PlayerLvl), VM_FIELD(IsMoving), VM_FIELD(IsMovingFast), VM_FIELD(CanEnter),
             VM_FIELD(CanSpeedUp), VM_FIELD(SpeedUpEnergyCost), VM_FIELD(TravelTime),
             VM_FIELD(TargetType), VM_FIELD(IsDangerous), VM_FIELD(InfoText),
             VM_FIELD(IsCanCancelMovement), VM_FIELD(CancelMovementCost), VM_FIELD(LocationInfo),
             VM_FIELD(SceneInfo), VM_FIELD(HomeButton), VM_FIELD(DeathPlaceButton),
             VM_FIELD(HorsePlaceButton), VM_FIELD(RaidRobberButton), VM_FIELD(RaidTargetsButton))

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
};

}  // namespace game
