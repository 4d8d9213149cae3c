#include "platform/engine/screen.h"

#include <mutex>

#include "base/exceptions.h"
#include "base/immortal.h"

namespace platform::engine {
namespace {

struct ScreenState {
  std::mutex mutex;
  int width = 1920;
  int height = 1080;
  float dpi = 96.0f;
  SafeAreaInsets insets;
  bool keepOn = false;
};

ScreenState& TheScreen() {
  static base::NoDestructor<ScreenState> state;
  return state.Get();
}

template <class F>
auto WithScreen(F&& f) {
  auto& state = TheScreen();
  std::lock_guard lock(state.mutex);
  return f(state);
}

}  // namespace

int Screen::Width() {
  return WithScreen([](ScreenState& s) { return s.width; });
}

int Screen::Height() {
  return WithScreen([](ScreenState& s) { return s.height; });
}

void Screen::SetSize(int width, int height) {
  if (width <= 0) throw base::ArgumentOutOfRangeException("width");
  if (height <= 0) throw base::ArgumentOutOfRangeException("height");
  WithScreen([&](ScreenState& s) {
    if (s.insets.left + s.insets.right >= width || s.insets.top + s.insets.bottom >= height) {
      s.insets = {};
    }
    s.width = width;
    s.height = height;
  });
}

float Screen::Dpi() {
  return WithScreen([](ScreenState& s) { return s.dpi; });
}

void Screen::SetDpi(float dpi) {
  WithScreen([&](ScreenState& s) { s.dpi = dpi; });
}

SafeAreaInsets Screen::SafeAreaInsetsOf() {
  return WithScreen([](ScreenState& s) { return s.insets; });
}

void Screen::SetSafeAreaInsets(SafeAreaInsets insets) {
  WithScreen([&](ScreenState& s) {
    if (insets.left < 0 || insets.right < 0 || insets.top < 0 || insets.bottom < 0 ||
        insets.left + insets.right >= s.width || insets.top + insets.bottom >= s.height) {
      throw base::ArgumentOutOfRangeException("insets");
    }
    s.insets = insets;
  });
}

Rect Screen::SafeArea() {
  return WithScreen([](ScreenState& s) {
    return Rect{static_cast<float>(s.insets.left), static_cast<float>(s.insets.bottom),
                static_cast<float>(s.width - s.insets.left - s.insets.right),
                static_cast<float>(s.height - s.insets.top - s.insets.bottom)};
  });
}

bool Screen::KeepScreenOn() {
  return WithScreen([](ScreenState& s) { return s.keepOn; });
}

void Screen::SetKeepScreenOn(bool keepOn) {
  WithScreen([&](ScreenState& s) { s.keepOn = keepOn; });
}

void Screen::ResetForTesting() {
  WithScreen([](ScreenState& s) {
    s.width = 1920;
    s.height = 1080;
    s.dpi = 96.0f;
    s.insets = {};
    s.keepOn = false;
  });
}

}  // namespace platform::engine
