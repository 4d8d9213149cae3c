#pragma once

// A UI image that can be mirrored about the centre of its rectangle. Main thread only.

#include <cstdint>

#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"

namespace game {

enum class FlipType : int32_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

class ImageFlip : public platform::engine::Image {
 public:
  FlipType _flipType = FlipType::None;

  FlipType GetFlip() const { return _flipType; }
  void SetFlip(FlipType type) {
    if (type != _flipType) _flipType = type;
  }

  ENGINE_COMPONENT(ImageFlip, Image, EF(_flipType));
};

}  // namespace game
