#pragma once

// The HUD's countdown of the player's own running raid, a child of the HUD root made with it.
// While the raid runs it counts down to the raid's end; when a countdown that ran out ends while
// the player stands outside any scene, it opens the scene switch screen that covers the return.
// A raid that ends early, or inside a scene, only stops the countdown. Main thread.

#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/countdown_timer_view_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class RaidTimeViewModel final : public GameplayRefreshableViewModel {
 public:
  RaidTimeViewModel() = default;

  std::shared_ptr<CountdownTimerViewModel> LeftTimer = std::make_shared<CountdownTimerViewModel>();

  VIEW_MODEL(RaidTimeViewModel, GameplayRefreshableViewModel, VM_FIELD(LeftTimer))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The seconds from now to the end the countdown ran to; 0 without one.
  double LeftSeconds() const;
  void StopCounting();

  bool _lastActiveState = false;
  std::optional<base::DateTime> _countedTo;  // the raid end of the running countdown
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
