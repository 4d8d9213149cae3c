#pragma once

// Drives material tweens from the bits of a view-model integer. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/view_models/property.h"
#include "core/views/single_binding.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace game {

// Bit i of the integer drives material tween i: the first value after a bind is set at once,
// later changed bits play forward (1) or reset (0).
class BitFlagPropertyMaterialTweenBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  std::vector<platform::engine::ObjectRef<TweenMaterialFloatParameter>> _tweeners;

  ENGINE_COMPONENT(BitFlagPropertyMaterialTweenBinding, SingleBinding, EF(_tweeners));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _flagInt = nullptr; }

 private:
  void OnChange();

  std::shared_ptr<core::ViewProperty<int32_t>> _flagInt;
  std::optional<int32_t> _refValue;
};

}  // namespace game
