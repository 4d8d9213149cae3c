#pragma once

// Animation events: a clip's event names a method, and the engine calls it on every component of
// the animated object whose registered type lists it (EM in ENGINE_COMPONENT), in component
// order, enabled or not. A method no component lists is a console warning; a method that throws
// is written to the console with its type and its object's path, and the others still run. Main
// thread.

#include <string_view>

#include "platform/engine/game_object.h"

namespace platform::engine {

class AnimationEvents {
 public:
  // Answers how many components the method was called on.
  static int Fire(GameObject& target, std::string_view method);
};

}  // namespace platform::engine
