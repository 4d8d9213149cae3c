#pragma once

// The death popup "DeathPopup": where the hero died (or, after a revival on the map, where the
// corpse lies), the countdown until that location refreshes, and the free and paid revives.
// Opening it closes every form, every other popup and the current tooltip, and leaves build
// mode. A revive that succeeds closes the popup and shows the scene switch screen; once that
// closes the map may open its event popup.
//
// One revive at a time: while a revive command runs a further press does nothing. A paid revive
// without a price does nothing; one the account cannot pay opens the minibank.
//
// Threads: main thread only; the opening and the paid revive's check read the model under a read
// guard (the current one when the caller holds one); the countdown reads only the clock.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "core/view_models/navigation/window_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/death_menu/death_popup_navigation.h"

namespace game {

class ISpSceneWrapperReadonly;
class MapEventPopupOpener;
enum class SceneKind : int32_t;

class DeathPopupViewModel final : public WindowGameplayRefreshableViewModel<DeathPopupNavigation> {
 public:
  static constexpr std::string_view LocationNameKey = "l10n:death-popup/killdBy#label";
  static constexpr std::string_view UserSectorKey = "l10n:death-popup/sector#label";
  static constexpr std::string_view OwnSectorNameKey = "l10n:death-popup/daysAlive#label";
  static constexpr std::string_view RefreshTimerKey = "l10n:map/hud/refresh-timer#label";
  static constexpr std::string_view AlreadyRefreshKey = "l10n:death-popup/refresh-info#label";
  static constexpr std::string_view BaseDescription = "l10n:death-popup/revive-info#label";
  static constexpr std::string_view LocationRefreshedDescription =
      "l10n:death-popup/location-refreshed-info#label";

  core::StringProperty DeathLocation;
  core::StringProperty Description;
  core::BoolProperty IsAlreadyRevive;
  core::IntProperty RevivePrice;
  core::BoolProperty CrystalReviveAvalible;
  core::BoolProperty ReviveAvalible;
  core::StringProperty TimerText;
  core::BoolProperty HasRefreshTimer;
  core::BoolProperty HasCorpsLocation;
  core::BoolProperty IsLocationRefreshed;

  VIEW_MODEL(DeathPopupViewModel, WindowGameplayRefreshableViewModel<DeathPopupNavigation>,
             VM_FIELD(DeathLocation), VM_FIELD(Description), VM_FIELD(IsAlreadyRevive),
             VM_FIELD(RevivePrice), VM_FIELD(CrystalReviveAvalible), VM_FIELD(ReviveAvalible),
             VM_FIELD(TimerText), VM_FIELD(HasRefreshTimer), VM_FIELD(HasCorpsLocation),
             VM_FIELD(IsLocationRefreshed), VM_COMMAND(OnRevive), VM_COMMAND(OnCrystalRevive))

  DeathPopupViewModel();
  ~DeathPopupViewModel() override;

  // The free revive: the hero goes to the home sector, the inventory stays in the corpse.
  void OnRevive();
  // The paid revive, when the account holds the price; else the minibank opens.
  void OnCrystalRevive();

 protected:
  // The popup's opening.
  void OnEnabled() override;
  // The countdown.
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void CloseAllWindows();
  void Open(core::GuardRef<IGameplayModelReadonly> guard, std::string& name);
  // The name of the location, as the popup shows it; empty for a scene the model lacks.
  std::string LocationName(core::GuardRef<IGameplayModelReadonly> guard, EntityId owner,
                           int32_t sceneId, SceneKind kind);
  void SetTimer(const ISpSceneWrapperReadonly& scene, core::GuardRef<IGameplayModelReadonly> guard);
  void ShowRemainingTime(base::DateTime activeUntil);
  void SetTimerExpiresDescription();
  void Revive(bool paid);
  void GoToMap();

  bool _isRevive = false;
  bool _reviveInProcess = false;
  std::optional<Resources> _revivePrice;
  std::optional<base::DateTime> _activeUntilTime;
  std::shared_ptr<MapEventPopupOpener> _mapEventPopupOpener;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::ITooltipService> _tooltipService = core::PullRequired<core::ITooltipService>();
  core::Dep<core::IFormService> _formService = core::PullRequired<core::IFormService>();
  core::Dep<core::IPopupService> _popupService = core::PullRequired<core::IPopupService>();
  core::Dep<ITimeService> _timeService = core::PullRequired<ITimeService>();
};

}  // namespace game
