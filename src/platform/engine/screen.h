#pragma once

// The screen the engine draws on: its size in pixels, dpi, the safe area's insets and the
// keep-screen-on flag. Headless, so the host's owner (the headless client, a test) sets them; any
// thread may read them.

#include "platform/engine/vector.h"

namespace platform::engine {

// Pixels cut off each edge by notches and rounded corners.
struct SafeAreaInsets {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  bool IsEmpty() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  friend bool operator==(SafeAreaInsets, SafeAreaInsets) = default;
};

class Screen {
 public:
  static int Width();
  static int Height();
  // Non-positive sizes are ArgumentOutOfRangeException.
  static void SetSize(int width, int height);
  static float Dpi();
  static void SetDpi(float dpi);
  static SafeAreaInsets SafeAreaInsetsOf();
  // Insets that are negative or leave no area are ArgumentOutOfRangeException.
  static void SetSafeAreaInsets(SafeAreaInsets insets);
  // The safe area in pixels from the lower-left corner.
  static Rect SafeArea();
  // Recorded only: a headless screen never sleeps.
  static bool KeepScreenOn();
  static void SetKeepScreenOn(bool keepOn);

  // 1920 × 1080 at 96 dpi, no insets, keep-on off.
  static void ResetForTesting();
};

}  // namespace platform::engine
