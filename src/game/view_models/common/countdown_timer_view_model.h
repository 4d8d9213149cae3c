#pragma once

// Shows the time left until a moment as localised text, optionally inside a sentence with one
// placeholder. It runs no timer of its own: while running it refreshes on every normalization
// tick of the player, reading the server-corrected clock, and once the time left plus a second
// drops below zero it turns off, stops listening to the ticks and raises TimerExpired once.
// Paused ticks change nothing. Main thread, inside refresh passes; TimerExpired is raised under
// the pass's read guard, so its handlers must not wait for the model.

#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/event_handlers.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

namespace detail {
// UtcNow plus `leftSeconds` when that is above 0.001 s, else none.
std::optional<base::DateTime> TimerTarget(const ITimeService& timeService, double leftSeconds);
}  // namespace detail

class CountdownTimerViewModel final : public GameplayRefreshableViewModel {
 public:
  CountdownTimerViewModel() = default;

  base::MulticastEvent<> TimerExpired;
  core::BoolProperty IsEnabled;
  core::StringProperty Time;

  VIEW_MODEL(CountdownTimerViewModel, GameplayRefreshableViewModel, VM_FIELD(IsEnabled),
             VM_FIELD(Time))

  // Runs for `leftSeconds` when above 0.001 s, else stops. `formatKey`: a sentence with one
  // placeholder for the time (none or empty: the time alone).
  void Start(double leftSeconds, core::DateFormatSize formatMode,
             std::optional<std::string> formatKey);
  // Runs until `target` when given, else stops; the next refresh shows the new state.
  void Start(std::optional<base::DateTime> target, core::DateFormatSize formatMode,
             std::optional<std::string> formatKey);
  void Stop();

  // While set, ticks change nothing.
  bool Paused = false;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The target minus now, in seconds (negative once passed).
  double LeftSeconds() const;
  // The time left plus a second, localised; none when stopped or more than a second past.
  std::optional<std::string> TryGetTimerText() const;

  base::DateTime _targetDateTime;
  bool _isEnabled = false;
  core::DateFormatSize _formatMode = core::DateFormatSize::Two;
  std::optional<std::string> _formatKey;
  std::shared_ptr<ITimeService> _timeService = core::PullRequired<ITimeService>().Get();
  std::shared_ptr<core::ILocalization> _localization =
      core::PullRequired<core::ILocalization>().Get();
};

}  // namespace game
