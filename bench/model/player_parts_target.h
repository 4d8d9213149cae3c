#pragma once

// The player's normalization target over a model built from data alone, which lists no parts:
// every rule is the player's own (UserNormalizationTarget), the parts are the player's hero, map
// and scenes.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/normalization/normalization_target.h"
#include "game/models/gameplay/normalization/user_normalization_target.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"

namespace bench {

class PlayerPartsTarget final : public game::INormalizationTarget {
 public:
  PlayerPartsTarget(std::shared_ptr<game::ServerSettingsService> settings,
                    std::shared_ptr<game::IStaticDataService> statics,
                    int32_t maxCraftingIterationsPerStep =
                        game::UserNormalizationTarget::kMaxCraftingIterationsPerStep)
      : _inner(std::move(settings), std::move(statics), maxCraftingIterationsPerStep) {
    _parts.emplace_back(
        [](game::IGameplayModel& model) -> game::INormalizable<game::IGameplayModel>* {
          return model.User().Data()->HeroData.get();
        });
    _parts.emplace_back(
        [](game::IGameplayModel& model) -> game::INormalizable<game::IGameplayModel>* {
          return model.User().Data()->MapData.get();
        });
    _parts.emplace_back(
        [](game::IGameplayModel& model) -> game::INormalizable<game::IGameplayModel>* {
          return model.User().Data()->SceneData.get();
        });
  }

  std::span<const game::LazyNormalizable> Normalizables(game::IGameplayModel& /*model*/) override {
    return _parts;
  }
  base::DateTime Time(game::IGameplayModel& model) override { return _inner.Time(model); }
  void SetTime(game::IGameplayModel& model, base::DateTime time) override {
    _inner.SetTime(model, time);
  }
  game::FullModeState Snapshot(game::IGameplayModel& model) override {
    return _inner.Snapshot(model);
  }
  void Restore(game::IGameplayModel& model, const game::FullModeState& state) override {
    _inner.Restore(model, state);
  }
  void Announce(game::IGameplayModel& model) override { _inner.Announce(model); }
  base::DateTime StatsNormalizationBoundTime(game::IGameplayModel& model) override {
    return _inner.StatsNormalizationBoundTime(model);
  }
  bool OfflineHealthNormalizationEnabled(game::IGameplayModel& model) override {
    return _inner.OfflineHealthNormalizationEnabled(model);
  }
  void NormalizeHealth(game::IGameplayModel& model, base::DateTime from, base::DateTime to,
                       bool offline) override {
    _inner.NormalizeHealth(model, from, to, offline);
  }
  void NormalizeEnergy(game::IGameplayModel& model, base::DateTime from, base::DateTime to,
                       bool withTransports) override {
    _inner.NormalizeEnergy(model, from, to, withTransports);
  }
  void NormalizeCrafting(game::IGameplayModel& model, base::DateTime from,
                         base::DateTime to) override {
    _inner.NormalizeCrafting(model, from, to);
  }
  void ProcessDying(game::IGameplayModel& model, base::DateTime to) override {
    _inner.ProcessDying(model, to);
  }
  void TrackOnlineTime(game::IGameplayModel& model, base::DateTime from,
                       base::DateTime to) override {
    _inner.TrackOnlineTime(model, from, to);
  }

 private:
  game::UserNormalizationTarget _inner;
  std::vector<game::LazyNormalizable> _parts;
};

}  // namespace bench
