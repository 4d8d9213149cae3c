#pragma once

// The signed-in player's effects, over the player's data.

#include <memory>

#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"

namespace game {

class SpEffectsWrapper final : public SpSharedWrapper<EffectsWrapper> {
 public:
  SpEffectsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)) {}

 protected:
  const SharedUserEffectData* EffectData() const override {
    const auto& data = GameData();
    return data ? data->EffectData.get() : nullptr;
  }
};

}  // namespace game
