/*
 * Keeps three lookups, filled once in the constructor, and hands them to the normalizer as a view;
 * the other rules are inherited. Each lookup takes its part from the model passed to it, so one
 * target can serve a new model on every run, as the home scene benchmark does.
 */
#pragma once

// The player's normalization target over a model built from data alone, which lists no parts:
// the player's own (UserNormalizationTarget), its parts the player's hero, map and scenes.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/normalization/normalization_target.h"
#include "game/models/gameplay/normalization/user_normalization_target.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"

namespace bench {

class PlayerPartsTarget final : public game::UserNormalizationTarget {
 public:
  PlayerPartsTarget(std::shared_ptr<game::ServerSettingsService> settings,
                    std::shared_ptr<game::IStaticDataService> statics,
                    int32_t maxCraftingIterationsPerStep =
                        game::UserNormalizationTarget::kMaxCraftingIterationsPerStep)
      : UserNormalizationTarget(std::move(settings), std::move(statics),
                                maxCraftingIterationsPerStep) {
    // The lookups capture nothing and return a pointer the model's data still owns, null when that
    // part is absent. Their order matters: later parts win ties, so scenes go before map and map
    // before hero.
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
    // The span points into this target, so it must not outlive it, and _parts must not grow while
    // a span is in use.
    return _parts;
  }

 private:
  std::vector<game::LazyNormalizable> _parts;
};

}  // namespace bench
