#pragma once

// The normalization target over the signed-in player's model: the normalizer's reads and
// per-interval effects applied to the model's User and its module wrappers (hero, map,
// transports, crafting, opened forms, scenes, quests, loyalty programs, challenges, notifications).
// Stateless beyond its two services and the settings it keeps for a normalization pass; every
// call runs under the model's edit guard. A model built from data alone, which lists no parts,
// may name its parts by overriding Normalizables.

#include <cstdint>
#include <memory>
#include <span>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/normalization_pass.h"
#include "game/models/gameplay/normalization/normalization_target.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class SpUserWrapper;

class UserNormalizationTarget : public INormalizationTarget {
 public:
  // Iterations one crafting order runs at most in one step: an order whose iteration takes no
  // time would otherwise finish and restart for ever inside the edit guard. At the cap the order
  // stops for this step, an error is logged and the next poll fetches the full state.
  static constexpr int32_t kMaxCraftingIterationsPerStep = 10'000;

  // ArgumentNullException for a missing service.
  UserNormalizationTarget(std::shared_ptr<ServerSettingsService> serverSettings,
                          std::shared_ptr<IStaticDataService> staticData,
                          int32_t maxCraftingIterationsPerStep = kMaxCraftingIterationsPerStep);

  std::span<const LazyNormalizable> Normalizables(IGameplayModel& model) override;
  base::DateTime Time(IGameplayModel& model) override;
  void SetTime(IGameplayModel& model, base::DateTime time) override;

  FullModeState Snapshot(IGameplayModel& model) override;
  void Restore(IGameplayModel& model, const FullModeState& state) override;

  void Announce(IGameplayModel& model) override;

  base::DateTime StatsNormalizationBoundTime(IGameplayModel& model) override;
  bool OfflineHealthNormalizationEnabled(IGameplayModel& model) override;

  void NormalizeHealth(IGameplayModel& model, base::DateTime from, base::DateTime to,
                       bool offline) override;
  void NormalizeEnergy(IGameplayModel& model, base::DateTime from, base::DateTime to,
                       bool withTransports) override;
  void NormalizeCrafting(IGameplayModel& model, base::DateTime from, base::DateTime to) override;
  void ProcessDying(IGameplayModel& model, base::DateTime to) override;
  void TrackOnlineTime(IGameplayModel& model, base::DateTime from, base::DateTime to) override;

 private:
  // The hero is inside a location with no form open: the condition of health loss and dying.
  static bool IsInPlay(SpUserWrapper& user);

  const std::shared_ptr<ServerSettingsService> _serverSettings;
  const std::shared_ptr<IStaticDataService> _staticData;
  const int32_t _maxCraftingIterationsPerStep;
  PassKept<bool> _offlineHealth;
};

}  // namespace game
