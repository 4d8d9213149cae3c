#pragma once

// The registered INormalizer. Normalize brings the player's state to a time on the 100 ms grid:
// in Full mode it processes the due events of the player's normalizable parts, earliest first,
// each at its own time, then a final step to the target; in Light mode only the final step runs,
// in whole seconds for the user thread's ticks. A changed state is announced once per call.
//
// No lock of its own: every caller holds the gameplay model's edit guard, which guards the mode
// and the snapshot (the mode is also readable without it).

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/service.h"
#include "game/models/gameplay/normalization/normalization_target.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/time_service.h"

namespace game {

class NEvent;

class Normalizer final : public core::Service, public INormalizer {
 public:
  static constexpr int32_t PeriodMs = 100;
  // Events one Normalize call processes at most: an event that does not move its part on would
  // otherwise be offered for ever inside the edit guard. At the cap the call logs an error,
  // stops and has the next poll fetch the full state.
  static constexpr int32_t kMaxEventsPerCall = 100'000;

  Normalizer(std::shared_ptr<ITimeService> timeService,
             std::shared_ptr<INormalizationTarget> target,
             int32_t maxEventsPerCall = kMaxEventsPerCall);

  NormalizationMode Mode() const override { return _mode.load(); }
  void SetMode(IGameplayModel& model, NormalizationMode mode, bool restore) override;
  int32_t PeriodMilliseconds() const override { return PeriodMs; }
  base::DateTime NormalizeTime(base::DateTime time) const override;
  base::DateTime NormalizeNow() const override;
  base::DateTime Normalize(IGameplayModel& model, bool lite) override;
  base::DateTime Normalize(IGameplayModel& model, base::DateTime time, bool lite) override;

  // The snapshot taken on the last entry into Light; none after a restoring return to Full.
  const std::optional<FullModeState>& Snapshot() const noexcept { return _fullModeState; }

 private:
  // The normalization time moves to the shell's time (never back), then the shell runs.
  void ProcessShell(IGameplayModel& model, NEvent& shell);

  const std::shared_ptr<ITimeService> _timeService;
  const std::shared_ptr<INormalizationTarget> _target;
  const int32_t _maxEventsPerCall;
  std::atomic<NormalizationMode> _mode{NormalizationMode::Full};
  std::optional<FullModeState> _fullModeState;
};

}  // namespace game
