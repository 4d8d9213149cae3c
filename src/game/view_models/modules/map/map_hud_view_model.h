#pragma once

// The HUD panel shown while the hero is on the world map, a child of the HUD root made and
// enabled with it: who the hero is, the location the hero travels to or stands outside (its
// parameters and scene block, whether it is dangerous), the journey's remaining time, what a
// speed-up costs in energy and turning back in crystals, and the buttons that recentre the map
// on the player's places, the chat, ratings, alliance, factions and raid buttons. Its commands
// enter the target, speed the journey up (through the recharge popup when the energy falls
// short), turn back, show what a new base needs, open the bank and recentre the map on the
// target. Main thread; the blocks request works on the pool and calls back on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/navigation/navigation.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/chat/chat_panel_view_model.h"
#include "game/view_models/modules/hud/panels/alliance_panel_view_model.h"
#include "game/view_models/modules/hud/panels/factions_hud_button_view_model.h"
#include "game/view_models/modules/map/location_info_view_model.h"
#include "game/view_models/modules/map/map_place_buttons.h"
#include "game/view_models/modules/map/raid_targets_button_view_model.h"
#include "game/view_models/modules/map/scene_info_view_model.h"
#include "game/view_models/modules/map_events/map_events_view_model.h"
#include "game/view_models/modules/ratings/ratings_button_view_model.h"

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
  std::shared_ptr<MapEventButtonViewModel> ActiveEventButton =
      std::make_shared<MapEventButtonViewModel>();
  std::shared_ptr<ChatPanelViewModel> ChatPanel = std::make_shared<ChatPanelViewModel>();
  std::shared_ptr<RatingsButtonViewModel> RatingsButton =
      std::make_shared<RatingsButtonViewModel>();
  std::shared_ptr<AlliancePanelViewModel> AllianceButton =
      std::make_shared<AlliancePanelViewModel>();
  std::shared_ptr<FactionsHudButtonViewModel> FactionButton =
      std::make_shared<FactionsHudButtonViewModel>();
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
             VM_FIELD(HorsePlaceButton), VM_FIELD(ActiveEventButton), VM_FIELD(ChatPanel),
             VM_FIELD(RatingsButton), VM_FIELD(AllianceButton), VM_FIELD(FactionButton),
             VM_FIELD(RaidRobberButton), VM_FIELD(RaidTargetsButton), VM_COMMAND(OnEnter),
             VM_COMMAND(OnSpeedUp), VM_COMMAND(OnCancel), VM_COMMAND(OnNewBaseClick),
             VM_COMMAND(OnBankClick), VM_COMMAND(OnShowTargetClick))

  // Enters the location the hero stands outside, asking first when it is cleared.
  void OnEnter();
  // Speeds the journey up, through the recharge popup when the energy pool is short of the price.
  void OnSpeedUp();
  // Turns the journey back after a confirmation, or opens the mini-bank for the crystals.
  void OnCancel();
  void OnNewBaseClick();
  void OnBankClick();
  // Requests the blocks of a rectangle of the current size centred on the target.
  void OnShowTargetClick();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // Inside a location or waiting for the server only CanEnter changes (to false).
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The journey's destination, else the location the hero stands outside.
  static std::optional<int32_t> GetTargetSceneId(const IGameplayModelReadonly& model);
  static std::optional<EntityId> GetTargetEntity(const IGameplayModelReadonly& model);
  void RefreshRunEnergyCost(core::GuardRef<IGameplayModelReadonly> guard);
  void RefreshTravelTime(core::GuardRef<IGameplayModelReadonly> guard);
  void RefreshCancelPossibility(core::GuardRef<IGameplayModelReadonly> guard);
  // Travelling, with strictly more time left than the least that allows turning back.
  bool CanCancelMovement(const IGameplayModelReadonly& model) const;
  // Nothing while the last question is open.
  void CheckIsOkAlert(std::function<void()> okAction, std::string_view titleKey,
                      std::string_view descriptionKey);
  void WarningAlert(std::string_view descriptionKey, std::string_view title = {});
  void Enter();
  void CancelMovement();
  void MoveFast(bool restoreEnergy);
  // From the served map section; nothing before the static data arrives.
  Resources MovementCancelCost() const;
  base::TimeSpan MinTimeLeftThatAllowsCancel() const;

  // Each set while its command runs: a second press sends nothing.
  bool _entering = false;
  bool _movingFast = false;
  bool _cancelling = false;
  std::weak_ptr<core::INavigation> _question;
  std::weak_ptr<core::INavigation> _recharge;

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _modelService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
};

}  // namespace game
