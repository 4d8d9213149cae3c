#pragma once

// The registered INormalizer. Normalize brings the player's state to a time on the 100 ms grid:
// in Full mode it processes the due events of the player's normalizable parts, earliest first,
// each at its own time, then a final step to the target; in Light mode only the final step runs,
// in whole seconds for the user thread's ticks. A changed state is announced once per call.
//
// An event that throws ends its step all the same (the shell applies the interval's effects), is
// logged once with its name and asks for a full refresh; from then on it is passed over, so the
// player's other timers go on (see PassesOver).
//
// No lock of its own: every caller holds the gameplay model's edit guard, which guards the mode
// and the snapshot (the mode is also readable without it).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/app/service.h"
#include "game/models/gameplay/normalization/normalization_target.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/time_service.h"

namespace game {

class NEvent;
template <class TModel>
class INEvent;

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
  // An event that threw, as its part offered it: the part's index, the event's type, due time and
  // JSON.
  struct PassedOverEvent {
    size_t Part = 0;
    std::string Type;
    base::DateTime Time;
    std::string Json;
  };

  // The normalization time moves to the shell's time (never back), then the shell runs.
  void ProcessShell(IGameplayModel& model, NEvent& shell);
  // Whether the selection leaves out what `part` offered up to `bound` (see the definition).
  bool PassesOver(size_t part, const INEvent<IGameplayModel>* offered, base::DateTime bound);
  // Logs the failed event of `shell`, asks for a full refresh and passes over it from now on.
  void PassOver(size_t part, const NEvent& shell);

  const std::shared_ptr<ITimeService> _timeService;
  const std::shared_ptr<INormalizationTarget> _target;
  const int32_t _maxEventsPerCall;
  std::atomic<NormalizationMode> _mode{NormalizationMode::Full};
  std::optional<FullModeState> _fullModeState;
  // Of the player below (the model's User and its id): a new player starts with none.
  std::vector<PassedOverEvent> _passedOver;
  const void* _passedOverUser = nullptr;
  int64_t _passedOverUserId = 0;
};

}  // namespace game
