#pragma once

// The legacy animation component: clips by name, each with its playing state (speed, time,
// length), advanced by the scaled frame time in the update phase. Playing a clip stops the
// others; a clip that runs past its end (or, played backwards, past its start) stops and rewinds.
// Stop rewinds every clip. Main thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace platform::engine {

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<AnimationClip> clip) : _clip(std::move(clip)) {}

  const std::string& Name() const { return _clip->Name(); }
  float Length() const { return _clip->Length(); }
  const std::shared_ptr<AnimationClip>& Clip() const { return _clip; }
  // Seconds into the clip.
  float Time = 0.0f;
  float Speed = 1.0f;
  // Playing.
  bool Enabled = false;

 private:
  std::shared_ptr<AnimationClip> _clip;
};

class Animation final : public Component {
 public:
  // The default clip, and the others it can play.
  ObjectRef<AnimationClip> Clip;
  std::vector<ObjectRef<AnimationClip>> Clips;

  // The state of the named clip, or none.
  AnimationState* State(std::string_view clipName);
  // The default clip, or the named one, from its current time; false when there is none.
  bool Play();
  bool Play(std::string_view clipName);
  void Stop();
  bool IsPlaying() const;
  bool IsPlaying(std::string_view clipName) const;

  ENGINE_COMPONENT(Animation, Component, EFN("clip", Clip), EFN("clips", Clips));

 protected:
  void OnUpdate() override;

 private:
  void SyncStates();

  std::vector<std::unique_ptr<AnimationState>> _states;
};

}  // namespace platform::engine
