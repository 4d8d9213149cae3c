#pragma once

// Components that drive an animator: one animator flag from a view-model flag, and switches that
// turn an animator off and on. Main thread only.

#include <memory>
#include <string>

#include "core/view_models/property.h"
#include "core/views/single_binding.h"
#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace game {

// Sets the animator flag AnimationName to the flag at Path at each change.
class SingleAnimationController final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<platform::engine::Animator> Animator;
  std::string AnimationName;

  ENGINE_COMPONENT(SingleAnimationController, core::SingleBinding, EF(Animator), EF(AnimationName));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _property = nullptr; }

 private:
  void OnChange();

  std::shared_ptr<core::ViewProperty<bool>> _property;
};

// Disables its animator while it is enabled, and enables it again when it is disabled.
class AnimateOnDisable final : public platform::engine::Component {
 public:
  platform::engine::ObjectRef<platform::engine::Animator> _animator;

  ENGINE_COMPONENT(AnimateOnDisable, Component, EF(_animator));

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Disables the animator of its own object on an animation event.
class DisableAnimator final : public platform::engine::Component {
 public:
  void DisableAnimatorOnEvent();

  ENGINE_COMPONENT(DisableAnimator, Component, EM(DisableAnimatorOnEvent));

 protected:
  void OnCreate() override;

 private:
  platform::engine::ObjectRef<platform::engine::Animator> _animator;
};

}  // namespace game
