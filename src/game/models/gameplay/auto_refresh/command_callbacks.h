#pragma once

#include <functional>

namespace game {

// What one command of a poller tells the poller; each runs at most once, wherever the command's
// notifier delivers it.
struct CommandCallbacks {
  std::function<void()> onOk;
  std::function<void()> onError;
  std::function<void()> onFinished;
};

}  // namespace game
