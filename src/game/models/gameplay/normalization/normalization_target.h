#pragma once

// What the normalizer and its event shells read and change of the signed-in player: the
// normalization time, the normalizable parts, the time-driven values the Light snapshot keeps,
// the announcement after a normalization, and the per-interval effects of one step from `from`
// to `to`. The player's model implements it over its module wrappers; the normalizer decides
// which effects run in which step. Called under the model's edit guard.

#include <cstdint>
#include <span>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/normalization/normalizable.h"

namespace game {

// The values a Light period may change and a restoring return to Full puts back.
struct FullModeState {
  base::DateTime NormalizationTime;
  double Health = 0;  // the hero's battle parameters
  double Hunger = 0;
  double Thirst = 0;
  double Energy = 0;  // the map's
};

class INormalizationTarget {
 public:
  virtual ~INormalizationTarget() = default;

  // The player's normalizable parts in their fixed order; the span stays valid for the call.
  virtual std::span<const LazyNormalizable> Normalizables(IGameplayModel& model) = 0;
  // The time up to which the player's state has been advanced.
  virtual base::DateTime Time(IGameplayModel& model) = 0;
  virtual void SetTime(IGameplayModel& model, base::DateTime time) = 0;

  virtual FullModeState Snapshot(IGameplayModel& model) = 0;
  virtual void Restore(IGameplayModel& model, const FullModeState& state) = 0;

  // After a normalization that changed something: the current scene's availability, the
  // notification queue's time and the normalized event.
  virtual void Announce(IGameplayModel& model) = 0;

  // The end of the player's active period: the last activity plus the server's delta.
  virtual base::DateTime StatsNormalizationBoundTime(IGameplayModel& model) = 0;
  // The server's hero setting; off when the settings are missing.
  virtual bool OfflineHealthNormalizationEnabled(IGameplayModel& model) = 0;

  // The hero's health loss over the step (in a scene, no form open); the damage notification
  // is queued at `to`. With `offline` the health stays at 1 or above.
  virtual void NormalizeHealth(IGameplayModel& model, base::DateTime from, base::DateTime to,
                               bool offline) = 0;
  // The map's energy recovery over the step; `withTransports` also lets the transports recover
  // when the step began with the energy full.
  virtual void NormalizeEnergy(IGameplayModel& model, base::DateTime from, base::DateTime to,
                               bool withTransports) = 0;
  // Crafting progress over the step; finished orders are removed; notifications at `to`.
  virtual void NormalizeCrafting(IGameplayModel& model, base::DateTime from, base::DateTime to) = 0;
  // Puts the player's scene object into its dying state at `to` when the hero has no health.
  virtual void ProcessDying(IGameplayModel& model, base::DateTime to) = 0;
  // Tracks the step's seconds online for daily quests, loyalty programs and challenges.
  virtual void TrackOnlineTime(IGameplayModel& model, base::DateTime from, base::DateTime to) = 0;
};

}  // namespace game
