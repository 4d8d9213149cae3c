#pragma once

// The signed-in player's effects, over the player's data, with the gameplay model's change
// event.

#include <memory>
#include <utility>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

// The player's read-only face is the shared one.
class ISpEffectsWrapperReadonly : public virtual IEffectsWrapperReadonly {};

class SpEffectsWrapper final : public SpSharedWrapper<EffectsWrapper>,
                               public virtual ISpEffectsWrapperReadonly {
 public:
  SpEffectsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)) {}

  core::Event<IGameplayModelReadonly>& OnChanged() const override { return _onChanged; }

 protected:
  SharedUserEffectData* EffectData() const override {
    const auto& data = GameData();
    return data ? data->EffectData.get() : nullptr;
  }

 private:
  mutable core::Event<IGameplayModelReadonly> _onChanged{"EffectsWrapper.OnChanged"};
};

}  // namespace game
