#pragma once

// The HUD part that gets the hero on and off the horse inside a location: shown while one of the
// player's transports stands in the current location and mounting is allowed there (never in the
// home sector), whether the hero is mounted, and while the hero mounts, the progress and the time
// left. A child of the HUD root, enabled by the HUD view. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class MountHudViewModel final : public GameplayRefreshableViewModel {
 public:
  core::BoolProperty MountInProgress;
  core::DoubleProperty CurrentProgress;
  core::DoubleProperty MaxProgress;
  core::StringProperty TimerText;
  core::BoolProperty Show;
  core::BoolProperty Mounted;

  VIEW_MODEL(MountHudViewModel, GameplayRefreshableViewModel, VM_FIELD(MountInProgress),
             VM_FIELD(CurrentProgress), VM_FIELD(MaxProgress), VM_FIELD(TimerText), VM_FIELD(Show),
             VM_FIELD(Mounted), VM_COMMAND(Mount), VM_COMMAND(Dismount))

  // Mounts the transport shown while the hero is idle; a fresh read that finds the hero busy
  // only logs a warning.
  void Mount();
  // Gets off at `playerPlace` while mounted and idle.
  void Dismount(std::shared_ptr<SceneObjectPlace> playerPlace);

  // Starts the progress of the mount state that ends at `nextStateTime`.
  void SetTimer(core::GuardRef<IGameplayModelReadonly> guard, base::DateTime nextStateTime);
  void DisableRefreshOnNormalize();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  base::DateTime _startTime;
  base::DateTime _finishTime;
  std::optional<int32_t> _mountId;
  bool _isMounted = false;
  bool _currentPlayerStateNothing = false;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
