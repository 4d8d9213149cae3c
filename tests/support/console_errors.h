#pragma once

// The engine console's error messages while it lives, from any thread.

#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/console.h"

namespace test_support {

class ConsoleErrors {
 public:
  ConsoleErrors()
      : _subscription(platform::engine::Console::MessageLogged.SubscribeScoped(
            [this](platform::engine::ConsoleMessageType type, const std::string& text) {
              if (type != platform::engine::ConsoleMessageType::Error) return;
              const std::scoped_lock lock(_lock);
              _errors.push_back(text);
            })) {}

  std::vector<std::string> Errors() const {
    const std::scoped_lock lock(_lock);
    return _errors;
  }

 private:
  mutable std::mutex _lock;
  std::vector<std::string> _errors;
  platform::engine::Console::MessageEvent::Subscription _subscription;
};

}  // namespace test_support
