#pragma once

// Opens (true) or closes (false) a panel by its size tween from a view-model flag; the flag's
// value at binding keeps the state the panel was built with. Main thread only.

#include <memory>

#include "core/view_models/property.h"
#include "core/views/single_binding.h"
#include "game/views/common/tweens/value_tweens.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace game {

class TweenSizeBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<TweenSizeDelta> Tweener;

  ENGINE_COMPONENT(TweenSizeBinding, SingleBinding, EF(Tweener));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _viewProperty = nullptr; }

 private:
  void OnChange();

  std::shared_ptr<core::ViewProperty<bool>> _viewProperty;
  bool _firstChange = true;
};

}  // namespace game
