#pragma once

// A layout whose children play their show animation one after another: each item holds its
// clip's first frame for the controller's initial delay plus its delay times the item's sibling
// index, then plays the clip once; a binding replays the whole layout when a collection changes.
// Feeds of the engine time to shaders: a vector per material of chosen renderers, or one global
// float. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/views/single_binding.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/legacy_animation.h"
#include "platform/engine/material.h"
#include "platform/engine/object.h"
#include "platform/engine/renderer.h"
#include "platform/engine/routines.h"

namespace core {
class ViewCollection;
}

namespace game {

enum class PlayCondition : int32_t { OnAwake = 0, OnEnable = 1 };

class AnimatedLayoutItem;

class AnimatedLayoutController final : public platform::engine::Component {
 public:
  PlayCondition _playCondition = PlayCondition::OnEnable;
  float _delay = 0.1f;
  float _initialDelay = 0.0f;

  PlayCondition WhenToPlay() const { return _playCondition; }
  float Delay() const { return _delay; }
  float InitialDelay() const { return _initialDelay; }

  // An item registered twice is listed once.
  void Register(const std::shared_ptr<AnimatedLayoutItem>& item);
  void Unregister(const AnimatedLayoutItem& item);
  // Plays every registered item.
  void Play();

  ENGINE_COMPONENT(AnimatedLayoutController, Component, EF(_playCondition), EF(_delay),
                   EF(_initialDelay));

 private:
  std::vector<platform::engine::ObjectRef<AnimatedLayoutItem>> _players;
};

class AnimatedLayoutItem final : public platform::engine::Component {
 public:
  // The legacy animation to play; the one on the item's object when none is set.
  platform::engine::ObjectRef<platform::engine::Animation> Animation;

  // Restarts the play routine.
  void Play();
  // By sibling index: negative, zero or positive.
  int CompareTo(const AnimatedLayoutItem& other) const;

  ENGINE_COMPONENT(AnimatedLayoutItem, Component, EF(Animation));

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::engine::Routine PlayRoutine();
  void RegisterAndPlay();

  platform::engine::ObjectRef<platform::engine::Animation> _animation;
  platform::engine::ObjectRef<AnimatedLayoutController> _animatedLayoutController;
  platform::engine::RoutineHandle _coroutine;
};

// Replays its controller's layout at every change of the collection at Path.
class AnimatedLayoutBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  platform::engine::ObjectRef<AnimatedLayoutController> LayoutController;

  ENGINE_COMPONENT(AnimatedLayoutBinding, core::SingleBinding, EF(LayoutController));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _collection = nullptr; }

 private:
  std::shared_ptr<core::ViewCollection> _collection;
};

// Every frame each material of the renderers gets (t / 20, t, 2t, 3t) under ShaderTimeName, t
// being the engine time modulo MaxPeriod; the materials are collected at start.
class ShaderTime final : public platform::engine::Component {
 public:
  std::string ShaderTimeName = "Time";
  float MaxPeriod = 1.0f;
  std::vector<platform::engine::ObjectRef<platform::engine::Renderer>> RendererToSetTime;
  std::vector<std::shared_ptr<platform::engine::Material>> Materials;

  ENGINE_COMPONENT(ShaderTime, Component, EF(ShaderTimeName), EF(MaxPeriod), EF(RendererToSetTime));

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

// Every frame the global shader float ShaderTimeName is the engine time modulo MaxPeriod.
class ShaderTimeGlobal final : public platform::engine::Component {
 public:
  std::string ShaderTimeName = "Time";
  float MaxPeriod = 1.0f;

  ENGINE_COMPONENT(ShaderTimeGlobal, Component, EF(ShaderTimeName), EF(MaxPeriod));

 protected:
  void OnUpdate() override;
};

}  // namespace game
