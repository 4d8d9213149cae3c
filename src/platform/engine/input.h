#pragma once

// The engine's named input buttons ("Cancel", "Submit"), as frames see them. The host's owner
// (the headless client's script, a test) holds and releases buttons between frames; each frame
// latches them when it begins, so a button is "down" in exactly the first frame that sees it
// held and "up" in the first that sees it released. A tap is held for one frame. Main thread.

#include <string>
#include <string_view>

namespace platform::engine {

class Input {
 public:
  // Held in this frame and not in the one before.
  static bool GetButtonDown(std::string_view name);
  // Held in this frame.
  static bool GetButton(std::string_view name);
  // Held in the frame before and not in this one.
  static bool GetButtonUp(std::string_view name);

  // Between frames: held from the next frame on, until released.
  static void Press(std::string_view name);
  static void Release(std::string_view name);
  // Held in the next frame only.
  static void Tap(std::string_view name);

  // The host, as a frame begins.
  static void BeginFrame();
  static void ResetForTesting();
};

}  // namespace platform::engine
