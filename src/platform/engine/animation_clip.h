#pragma once

// An animation clip asset: a name and a length in seconds. Its curves and events are not
// modelled.

#include <string>
#include <utility>

#include "platform/engine/object.h"

namespace platform::engine {

class AnimationClip final : public Object {
 public:
  explicit AnimationClip(std::string name, float length = 0.0f)
      : Object(std::move(name)), _length(length) {}
  float Length() const { return _length; }

 private:
  float _length;
};

}  // namespace platform::engine
