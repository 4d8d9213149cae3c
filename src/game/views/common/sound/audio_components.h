#pragma once

// Two small components that post sound events: one on a pointer click, one from the animation
// events of a character's animations (step sounds chosen by speed and crouching).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/app/services.h"
#include "core/views/view_dependency_object.h"
#include "game/views/common/sound/sound_service.h"
#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/pointer_events.h"

namespace game {

class AudioOnClick final : public platform::engine::Component,
                           public platform::engine::IPointerClickHandler {
 public:
  std::string SoundEventName;
  // The object the event is posted on; its own object when empty.
  platform::engine::ObjectRef<platform::engine::GameObject> GameObject;

  // The pointer's click on this object (platform::engine::PointerEvents).
  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(AudioOnClick, Component, EF(SoundEventName), EF(GameObject));

 protected:
  void OnCreate() override;

 private:
  core::Dep<ISoundViewService> _soundService;
  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
};

class AudioOnAnimation final : public platform::engine::Component {
 public:
  static constexpr float AudioThold = 0.05f;
  static constexpr float JogThold = 0.6f;
  static constexpr float RunThold = 0.9f;
  static constexpr std::string_view CrouchSound = "player_sneak_walk";
  static constexpr std::string_view RunSound = "player_walk";

  // Posts the named event on this object.
  void PlayAudioOnAnimation(std::string_view soundName);
  // The step sound of the animation clip `clipId`, by "Speed" and "Crouch".
  void PlayStepSound(int32_t clipId);

  ENGINE_COMPONENT(AudioOnAnimation, Component);

 protected:
  void OnCreate() override;

 private:
  void Post(std::string_view soundName);

  core::Dep<ISoundViewService> _soundService;
  std::unique_ptr<core::ViewDependencyObject> _dependencyObject;
  platform::engine::ObjectRef<platform::engine::Animator> _animator;
};

}  // namespace game
