/*
 * Posts sound events for pointer clicks and for animation steps. Both components obtain the sound
 * service in OnCreate and use it unchecked afterwards, so OnCreate must have run before an event
 * arrives. For steps, the animator's speed and crouch values decide whether the reporting clip is
 * heard.
 */
#include "game/views/common/sound/audio_components.h"

namespace game {
namespace {

// The hash is computed on the first call and kept, so steps do not hash the name again.
const int32_t& AudioCrouchHash() {
  static const int32_t hash = platform::engine::Animator::StringToHash("Crouch");
  return hash;
}

const int32_t& AudioSpeedHash() {
  static const int32_t hash = platform::engine::Animator::StringToHash("Speed");
  return hash;
}

// Whether the crouching step of `clipId` sounds at `speed` (above AudioThold).
bool CrouchStepSounds(int32_t clipId, float speed) {
  // Clip 0 is silent here. At speed 0.8 clip 11 sounds and 10 does not, at 0.3 the reverse;
  // exactly at JogThold nothing sounds.
  if (clipId == 0) return false;
  if (speed > AudioOnAnimation::JogThold) return clipId != 10;
  if (speed < AudioOnAnimation::JogThold) return clipId != 11;
  return false;
}

bool WalkStepSounds(int32_t clipId, float speed) {
  if (clipId == 10) return false;
  if (speed > AudioOnAnimation::RunThold) return clipId != 1;
  // Between the thresholds, say at 0.7, clip 1 sounds while 0 and 2 are silent; at 0.3 or 1.0 it
  // is the other way round. A speed equal to either threshold gives false.
  if (speed > AudioOnAnimation::JogThold && speed < AudioOnAnimation::RunThold) {
    return clipId != 0 && clipId != 2;
  }
  if (speed < AudioOnAnimation::JogThold) return clipId != 1;
  return false;
}

}  // namespace

void AudioOnClick::OnCreate() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { services.PullRequired(_soundService); }, false);
  _dependencyObject->Initialize();
}

void AudioOnClick::OnPointerClick(const platform::engine::PointerEventData& /*eventData*/) {
  auto target = GameObject.Get();
  if (!target) target = Owner().shared_from_this();
  _soundService->PostEvent(std::string_view(SoundEventName), std::move(target));
}

void AudioOnAnimation::OnCreate() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { services.PullRequired(_soundService); }, false);
  _dependencyObject->Initialize();
  _animator = Owner().GetComponent<platform::engine::Animator>();
}

void AudioOnAnimation::Post(std::string_view soundName) {
  _soundService->PostEvent(soundName, Owner().shared_from_this());
}

void AudioOnAnimation::PlayAudioOnAnimation(std::string_view soundName) { Post(soundName); }

void AudioOnAnimation::PlayStepSound(int32_t clipId) {
  auto animator = _animator.Get();
  if (!animator) return;
  const float speed = animator->GetFloat(AudioSpeedHash());
  const bool crouch = animator->GetBool(AudioCrouchHash());
  // At 0.05 or below the character counts as standing, so steps stay silent whatever the clip.
  if (speed <= AudioThold) return;
  if (crouch) {
    if (CrouchStepSounds(clipId, speed)) Post(CrouchSound);
  } else if (WalkStepSounds(clipId, speed)) {
    Post(RunSound);
  }
}

}  // namespace game
