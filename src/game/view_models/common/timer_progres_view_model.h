#pragma once

// Shows the progress of a timed period for a progress bar: MaxValue is the period and
// CurrentValue the time left (counting down) or passed (counting up), in seconds, plus a second.
// It ticks with the player's normalization like CountdownTimerViewModel: a countdown turns off
// once its value drops below zero, stops listening to the ticks and raises TimerExpired once; a
// count up keeps running past MaxValue. Paused ticks change nothing. Main thread, inside refresh
// passes.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/event_handlers.h"
#include "core/app/services.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class TimerProgresViewModel final : public GameplayRefreshableViewModel {
 public:
  TimerProgresViewModel() = default;

  base::MulticastEvent<> TimerExpired;
  core::BoolProperty IsEnabled;
  core::DoubleProperty MaxValue;
  core::DoubleProperty CurrentValue;

  VIEW_MODEL(TimerProgresViewModel, GameplayRefreshableViewModel, VM_FIELD(IsEnabled),
             VM_FIELD(MaxValue), VM_FIELD(CurrentValue))

  // Ends in `leftSeconds` when above 0.001 s, else stops.
  void Start(double leftSeconds, base::TimeSpan period, bool isCountdown);
  // Ends at `target` when given, else stops; the next refresh shows the new state.
  void Start(std::optional<base::DateTime> target, base::TimeSpan period, bool isCountdown);
  void Start(std::optional<base::DateTime> target, int32_t periodSeconds, bool isCountdown);
  void Stop();

  // While set, ticks change nothing.
  bool Paused = false;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The seconds left (or passed since the period's start) plus one; 0 and false when stopped or
  // below zero.
  bool TryGetValue(double& value) const;

  base::DateTime _targetDateTime;
  base::TimeSpan _period;
  bool _isEnabled = false;
  bool _isCountdown = false;
  std::shared_ptr<ITimeService> _timeService = core::PullRequired<ITimeService>().Get();
};

}  // namespace game
