#pragma once

// The normalizer's event shells. A shell wraps one module event and steps the player's state from
// the normalization time it is processed at to its own time: the module event's PreProcess, the
// active player's part (health, online time), the shell's own per-interval effects, the event's
// PostProcess and the dying check. NEventShellFull is the step of Full mode; NEventShellLight
// only moves health and energy. Owned by one Normalize call, under the model's edit guard.
//
// A module event that throws does not stop the step: the shell keeps what it says, skips the
// event's PostProcess when its PreProcess threw, and still applies the interval's effects, so the
// player's other timers move exactly once over the step. The normalizer reads the failure.

#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/normalization_target.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

template <class TModel>
class INEventShell {
 public:
  virtual ~INEventShell() = default;

  virtual base::DateTime Time() const = 0;
  virtual void Process(TModel& model, base::DateTime fromDate) = 0;
};

class NEvent : public INEventShell<IGameplayModel> {
 public:
  NEvent(const NEvent&) = delete;
  NEvent& operator=(const NEvent&) = delete;

  base::DateTime Time() const override { return _time; }
  // One step from `fromDate` to Time(); a `fromDate` after Time() is a zero-length step there.
  void Process(IGameplayModel& model, base::DateTime fromDate) override;

  const INEvent<IGameplayModel>& Event() const noexcept { return *_event; }
  // What the module event threw in the last Process, or none when it completed.
  const std::optional<std::string>& EventFailure() const noexcept { return _eventFailure; }

 protected:
  // ArgumentNullException "e" without an event; InvalidOperationException without the server
  // settings or the static data service registered.
  NEvent(std::unique_ptr<INEvent<IGameplayModel>> e, INormalizationTarget& target);

  // `offlineHealth`: the target's OfflineHealthNormalizationEnabled, read once for the step.
  virtual void Normalize(IGameplayModel& /*model*/, base::DateTime /*from*/, base::DateTime /*to*/,
                         bool /*offlineHealth*/) {}
  virtual void ProcessDying(IGameplayModel& /*model*/, base::DateTime /*to*/) {}
  virtual void TrackOnlineTime(IGameplayModel& /*model*/, base::DateTime /*from*/,
                               base::DateTime /*to*/) {}
  // Logs an error when the active period's bound falls inside the step.
  virtual void CheckStatsNormalizationBoundTime(base::DateTime bound, base::DateTime from,
                                                base::DateTime to);

  INormalizationTarget& Target() const noexcept { return _target; }

 private:
  // Runs one of the module event's hooks; false, with the failure kept, when it threw.
  template <class TStep>
  bool RunEventStep(TStep&& step);

  std::unique_ptr<INEvent<IGameplayModel>> _event;
  std::optional<std::string> _eventFailure;
  INormalizationTarget& _target;
  base::DateTime _time;
};

class NEventShellFull final : public NEvent {
 public:
  NEventShellFull(std::unique_ptr<INEvent<IGameplayModel>> e, INormalizationTarget& target)
      : NEvent(std::move(e), target) {}

 protected:
  // Health when offline health normalization is on, energy with transports, crafting.
  void Normalize(IGameplayModel& model, base::DateTime from, base::DateTime to,
                 bool offlineHealth) override;
  void ProcessDying(IGameplayModel& model, base::DateTime to) override;
  void TrackOnlineTime(IGameplayModel& model, base::DateTime from, base::DateTime to) override;
};

class NEventShellLight final : public NEvent {
 public:
  NEventShellLight(std::unique_ptr<INEvent<IGameplayModel>> e, INormalizationTarget& target)
      : NEvent(std::move(e), target) {}

 protected:
  // Health when offline health normalization is on, and energy.
  void Normalize(IGameplayModel& model, base::DateTime from, base::DateTime to,
                 bool offlineHealth) override;
  // Light steps may cross the bound: nothing is logged.
  void CheckStatsNormalizationBoundTime(base::DateTime /*bound*/, base::DateTime /*from*/,
                                        base::DateTime /*to*/) override {}
};

}  // namespace game
