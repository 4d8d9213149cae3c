#pragma once

// The location's exit: the hero's walk out of the exit trigger moves the player to the world map.
// Leaving a PvP scene asks first; a player who may not leave the home sector yet gets a notice
// telling why. Otherwise build mode goes off, the server moves the player out of the scene with
// the AI and the hero's controller held while the command runs, the scene switch screen opens,
// and once it closes the map may open one popup of its own. A child of the scene ground.
//
// One exit at a time: while the warning is open or the exit's commands have not finished, a
// further exit does nothing.
//
// Threads: main thread only. The read guards reuse one the thread holds, so the exit may run
// from inside a refresh.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/vec2_double_ref.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/ai_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class ExitViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr std::string_view NotificationCantMoveOutScene =
      "l10n:notification/cant-move-out-scene#label";
  static constexpr std::string_view NotificationRequiredObjectKey =
      "l10n:notification/move-out-scene/required-object#label";
  static constexpr std::string_view NotificationRequiredLevelKey =
      "l10n:notification/required-level-to-out-scene#label";
  static constexpr std::string_view ExitWarningTitleKey = "l10n:scene/pvp-scene-exit-alert#title";
  static constexpr std::string_view ExitWarningDescriptionKey =
      "l10n:scene/pvp-scene-exit-alertt#description";

  VIEW_MODEL(ExitViewModel, GameplayRefreshableViewModel, VM_COMMAND(ExitFromScene))

  ExitViewModel() = default;

  // The exit trigger's view reports the hero leaving it at the position (scene cells).
  void ExitFromScene(const Vec2DoubleRef& currentPosition);

  // The steps of the exit.
  // The warning before leaving a PvP scene: Yes moves out; the AI and the hero's controller are
  // held while it is open.
  void PvpExitHandle(const Vec2DoubleRef& currentPosition);
  void MoveOut(const Vec2DoubleRef& currentPosition);
  // Why the player may not leave the home sector: the required level, the required building,
  // or the plain notice.
  void ShowCantMoveNotification();
  // The map's popup for the arrival from the scene left last.
  void TryOpenPopups();

  // A warning is open or the exit's commands have not finished.
  bool IsExitInProcess() const noexcept { return _alertOpen || _moveInProcess; }

 protected:
  // The hero's changes, the onboarding checkpoint's and the home sector's.
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void PauseAi() const;
  void ResumeAi() const;
  void SendMoveOut(const Vec2DoubleRef& currentPosition);
  static void OpenArrivalPopup(core::IGuardService<IGameplayModelReadonly>& guardService,
                               int32_t sceneId);

  bool _canMoveOut = false;
  int32_t _sceneId = 0;
  bool _alertOpen = false;
  bool _moveInProcess = false;
  core::Dep<IGameNotificationService> _notifications =
      core::PullRequired<IGameNotificationService>();
  // Optional: registered with the views.
  core::Dep<IAiService> _aiService = core::Pull<IAiService>();
  core::Dep<IPlayerActivityService> _playerService = core::Pull<IPlayerActivityService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<ServerSettingsService> _settings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
