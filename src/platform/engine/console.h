#pragma once

// The engine's console: one message per call, written to standard error. Every message is also
// raised through MessageLogged, on the calling thread, so tests can see what reached the console.

#include <string>
#include <string_view>

#include "core/system/event_handlers.h"

namespace platform::engine {

enum class ConsoleMessageType : int32_t { Log = 0, Warning = 1, Error = 2 };

class Console {
 public:
  static void Log(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);

  // A handler's exception propagates to the caller of Log/Warning/Error.
  static constinit inline core::MulticastEvent<ConsoleMessageType, const std::string&>
      MessageLogged;
};

}  // namespace platform::engine
