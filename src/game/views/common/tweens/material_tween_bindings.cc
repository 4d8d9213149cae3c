/*
 * Compares each new integer with the last one handled and touches just the tweens whose bit
 * differs; a bind forgets the last one.
 */
#include "game/views/common/tweens/material_tween_bindings.h"

#include <cstddef>

namespace game {

void BitFlagPropertyMaterialTweenBinding::Bind(core::IPathwalker& pathwalker,
                                               core::ISubscriber& subscriber) {
  _flagInt = pathwalker.FindProperty<int32_t>(&Path);
  subscriber.Subscribe(_flagInt, [this] { OnChange(); });
  _refValue.reset();
}

void BitFlagPropertyMaterialTweenBinding::OnChange() {
  if (!_flagInt) return;
  const auto value = static_cast<uint32_t>(_flagInt->Value());
  for (std::size_t i = 0; i < _tweeners.size(); ++i) {
    auto tween = _tweeners[i].Get();
    // The bit index wraps, so tween 32 follows bit 0 again.
    const uint32_t shift = static_cast<uint32_t>(i % 32);
    const uint32_t bit = (value >> shift) & 1u;
    if (!tween) continue;
    if (!_refValue) {
      tween->TweenImmediately(bit == 1 ? 1.0f : 0.0f);
      continue;
    }
    // Going from 5 to 6 resets tween 0, plays tween 1 and leaves tween 2 alone.
    const uint32_t previous = (static_cast<uint32_t>(*_refValue) >> shift) & 1u;
    if (bit == previous) continue;
    if (bit == 1) {
      tween->Play();
    } else {
      tween->Reset();
    }
  }
  // Stored after the loop, so that every tween is compared with the same previous value.
  _refValue = static_cast<int32_t>(value);
}

}  // namespace game
