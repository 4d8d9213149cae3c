#pragma once

// A user's effects as the rules shared with the server see them. The signed-in player's form is
// SpEffectsWrapper.

#include <memory>

#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/shared_user_effect_data.h"

namespace game {

class ISharedModel;

class IEffectsWrapperReadonly {
 public:
  virtual ~IEffectsWrapperReadonly() = default;
};

class EffectsWrapper : public GameplayWrapper<ISharedModel>,
                       public virtual IEffectsWrapperReadonly {
 public:
  // The part of the first effect that has one, in the order the effects were added; an empty
  // effect when none has.
  template <class TPart>
  const IEffect& One(std::shared_ptr<TPart> Effect::*select) const {
    static const EmptyEffect kEmpty;
    const SharedUserEffectData* data = EffectData();
    if (!data || !data->All) return kEmpty;
    for (const auto& effect : *data->All) {
      if (effect && (*effect).*select) return *((*effect).*select);
    }
    return kEmpty;
  }

 protected:
  explicit EffectsWrapper(ISharedModel& model) : GameplayWrapper(model) {}

  // The user's effects part as the shared rules read it, at each use; null when absent.
  virtual const SharedUserEffectData* EffectData() const = 0;
};

}  // namespace game
