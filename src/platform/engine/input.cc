/*
 * Keeps one process-wide table of named buttons behind a mutex and turns presses made between
 * frames into per-frame edges. Press, Release and Tap write the pending flags; BeginFrame latches
 * them into current and previous, which the three queries compare. A press therefore stays
 * invisible to the queries until the next BeginFrame.
 */
#include "platform/engine/input.h"

#include <map>
#include <mutex>

#include "base/immortal.h"

namespace platform::engine {
namespace {

struct ButtonState {
  bool held = false;     // as the owner set it
  bool tapped = false;   // held for the next frame only
  bool current = false;  // latched for this frame
  bool previous = false;
};

struct InputState {
  std::mutex mutex;
  std::map<std::string, ButtonState, std::less<>> buttons;
};

InputState& TheInput() {
  static base::NoDestructor<InputState> state;
  return state.Get();
}

template <class F>
auto WithButton(std::string_view name, F&& f) {
  auto& state = TheInput();
  std::lock_guard lock(state.mutex);
  auto found = state.buttons.find(name);
  // An unknown name gets an all-false entry, so querying a button that was never pressed answers
  // false and also adds it to the map.
  if (found == state.buttons.end())
    found = state.buttons.emplace(std::string(name), ButtonState{}).first;
  // f runs with the mutex held, and std::mutex is not recursive, so f must not call back into
  // Input.
  return f(found->second);
}

}  // namespace

bool Input::GetButtonDown(std::string_view name) {
  return WithButton(name, [](ButtonState& b) { return b.current && !b.previous; });
}

bool Input::GetButton(std::string_view name) {
  return WithButton(name, [](ButtonState& b) { return b.current; });
}

bool Input::GetButtonUp(std::string_view name) {
  return WithButton(name, [](ButtonState& b) { return !b.current && b.previous; });
}

void Input::Press(std::string_view name) {
  WithButton(name, [](ButtonState& b) { b.held = true; });
}

void Input::Release(std::string_view name) {
  WithButton(name, [](ButtonState& b) { b.held = false; });
}

void Input::Tap(std::string_view name) {
  WithButton(name, [](ButtonState& b) { b.tapped = true; });
}

void Input::BeginFrame() {
  auto& state = TheInput();
  std::lock_guard lock(state.mutex);
  for (auto& [name, button] : state.buttons) {
    // previous must take the old current before that is overwritten. A tap on a released button
    // makes current true for one frame and false in the next, which reads as down, then up.
    button.previous = button.current;
    button.current = button.held || button.tapped;
    button.tapped = false;
  }
}

void Input::ResetForTesting() {
  auto& state = TheInput();
  std::lock_guard lock(state.mutex);
  state.buttons.clear();
}

}  // namespace platform::engine
