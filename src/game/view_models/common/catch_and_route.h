#pragma once

// The boundary of a view model's step (a handler, a callback of a command or a popup) whose
// failure goes to the view model's own error handler:
//
//   CatchAndRoute(*self, &LoadingSceneViewModel::OnError, [&] { self->SignIn(socialData); });

#include <concepts>
#include <exception>
#include <utility>

namespace game {

// Runs `step`; a failure it throws is handed to `owner`'s `onError` with the exception, and the
// caller goes on. Returns whether the step completed. What the handler throws travels on.
template <class Owner, class Step>
requires std::invocable<Step&&>
bool CatchAndRoute(Owner& owner, void (Owner::*onError)(const std::exception_ptr&), Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (...) {
    (owner.*onError)(std::current_exception());
    return false;
  }
}

}  // namespace game
