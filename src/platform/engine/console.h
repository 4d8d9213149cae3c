#pragma once

// The engine's console: one message per call, written to standard error. Every message is also
// raised through MessageLogged, on the calling thread, so tests can see what reached the console.

#include <string>
#include <string_view>

#include "base/event_handlers.h"
#include "base/immortal.h"

namespace platform::engine {

class Object;

enum class ConsoleMessageType : int32_t { Log = 0, Warning = 1, Error = 2 };

class Console {
 public:
  static void Log(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  // With an engine object as the entry's context: "[Layers/Popups/AlertPopup/Body] message".
  static void Log(std::string_view message, const Object& context);
  static void Warning(std::string_view message, const Object& context);
  static void Error(std::string_view message, const Object& context);
  // How an entry names its context: a scene object's path from its root, a component's object's
  // path, an asset's name.
  static std::string ContextPath(const Object& context);

  using MessageEvent = base::MulticastEvent<ConsoleMessageType, const std::string&>;

 private:
  static constinit inline base::NoDestructor<MessageEvent> _messageLogged;  // used until exit

 public:
  // Every message, without its line end. A handler's exception propagates to the caller of
  // Log/Warning/Error.
  static constinit inline MessageEvent& MessageLogged = _messageLogged.Get();
};

}  // namespace platform::engine
