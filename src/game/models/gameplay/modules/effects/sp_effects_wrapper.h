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

  // The part of the first effect that has one, in the order the effects were added; an empty
  // effect when none has.
  template <class TPart>
  const IEffect& One(std::shared_ptr<TPart> Effect::*select) const {
    static const EmptyEffect kEmpty;
    const auto& data = GameData();
    if (!data || !data->EffectData || !data->EffectData->All) return kEmpty;
    for (const auto& effect : *data->EffectData->All) {
      if (effect && (*effect).*select) return *((*effect).*select);
    }
    return kEmpty;
  }
};

}  // namespace game
