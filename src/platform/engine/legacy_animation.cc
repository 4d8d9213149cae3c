/*
 * Plays clips by advancing one time value per clip state. State, and Play through it, first add
 * states for clips newly found in the Clip and Clips fields; Stop, IsPlaying and OnUpdate work on
 * the states that already exist. States are added but not removed, and each has its own
 * allocation, so a pointer from State stays valid while the component lives.
 */
#include "platform/engine/legacy_animation.h"

#include <algorithm>

#include "platform/engine/host.h"

namespace platform::engine {

void Animation::SyncStates() {
  auto add = [this](const ObjectRef<AnimationClip>& reference) {
    auto clip = reference.Get();
    if (!clip) return;
    // Compared by clip object and not by name: two clips of one name get a state each, and State
    // answers the one added first.
    const bool known = std::any_of(_states.begin(), _states.end(),
                                   [&](const auto& state) { return state->Clip() == clip; });
    if (!known) _states.push_back(std::make_unique<AnimationState>(std::move(clip)));
  };
  add(Clip);
  for (const auto& clip : Clips) add(clip);
}

AnimationState* Animation::State(std::string_view clipName) {
  SyncStates();
  for (const auto& state : _states) {
    if (state->Name() == clipName) return state.get();
  }
  return nullptr;
}

bool Animation::Play() {
  auto clip = Clip.Get();
  return clip && Play(clip->Name());
}

bool Animation::Play(std::string_view clipName) {
  AnimationState* played = State(clipName);
  if (!played) return false;
  for (const auto& state : _states) {
    // The played state is left out, so playing a clip that is already running neither rewinds nor
    // restarts it.
    if (state.get() != played && state->Enabled) {
      state->Enabled = false;
      state->Time = 0.0f;
    }
  }
  played->Enabled = true;
  return true;
}

void Animation::Stop() {
  for (const auto& state : _states) {
    state->Enabled = false;
    state->Time = 0.0f;
  }
}

bool Animation::IsPlaying() const {
  return std::any_of(_states.begin(), _states.end(),
                     [](const auto& state) { return state->Enabled; });
}

bool Animation::IsPlaying(std::string_view clipName) const {
  return std::any_of(_states.begin(), _states.end(), [&](const auto& state) {
    return state->Enabled && state->Name() == clipName;
  });
}

void Animation::OnUpdate() {
  const float delta = Time::DeltaTime();
  for (const auto& state : _states) {
    if (!state->Enabled) continue;
    state->Time += delta * state->Speed;
    // With speed 2 and a frame of 0.1 s, a 1 s clip at 0.9 reaches 1.1, stops and rewinds to 0. At
    // speed 0 neither test holds: the state stays enabled and its time stands still.
    if ((state->Speed > 0.0f && state->Time >= state->Length()) ||
        (state->Speed < 0.0f && state->Time <= 0.0f)) {
      state->Enabled = false;
      state->Time = 0.0f;
    }
  }
}

}  // namespace platform::engine
