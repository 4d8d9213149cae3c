/*
 * Subscribes to the console's message event for as long as the object lives and keeps the texts of
 * the chosen type. The handler and the readers take the same lock, so messages may arrive from
 * other threads while a test reads.
 */
#pragma once

// The engine console's messages of one type while it lives, from any thread.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/console.h"

namespace test_support {

class ConsoleMessages {
 public:
  explicit ConsoleMessages(platform::engine::ConsoleMessageType type)
      : _subscription(platform::engine::Console::MessageLogged.SubscribeScoped(
            [this, type](platform::engine::ConsoleMessageType logged, const std::string& text) {
              if (logged != type) return;
              const std::scoped_lock lock(_lock);
              _lines.push_back(text);
            })) {}

  std::vector<std::string> Lines() const {
    const std::scoped_lock lock(_lock);
    return _lines;
  }
  // The lines so far, forgotten here.
  std::vector<std::string> Take() {
    const std::scoped_lock lock(_lock);
    // The exchange leaves an empty list, so the next call returns only what was logged in between.
    return std::exchange(_lines, {});
  }

 private:
  mutable std::mutex _lock;
  std::vector<std::string> _lines;
  // Declared last, so it is built after the lock and the lines and destroyed before them; the
  // handler uses both.
  platform::engine::Console::MessageEvent::Subscription _subscription;
};

class ConsoleErrors : public ConsoleMessages {
 public:
  ConsoleErrors() : ConsoleMessages(platform::engine::ConsoleMessageType::Error) {}
  std::vector<std::string> Errors() const { return Lines(); }
};

}  // namespace test_support
