#include "platform/engine/console.h"

#include <cstdio>
#include <string>

#include "platform/engine/game_object.h"

namespace platform::engine {
namespace {

void Write(ConsoleMessageType type, std::string_view message) {
  std::string text(message);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);  // one write per message: no interleaving
  text.pop_back();
  Console::MessageLogged.Raise(type, text);
}

}  // namespace

void Console::Log(std::string_view message) { Write(ConsoleMessageType::Log, message); }
void Console::Warning(std::string_view message) { Write(ConsoleMessageType::Warning, message); }
void Console::Error(std::string_view message) { Write(ConsoleMessageType::Error, message); }

std::string Console::ContextPath(const Object& context) {
  if (const auto* object = dynamic_cast<const GameObject*>(&context)) return ObjectPath(*object);
  if (const auto* component = dynamic_cast<const Component*>(&context)) {
    return component->HasOwner() ? ObjectPath(component->Owner()) : std::string();
  }
  return context.Name();
}

namespace {

// Appended into one text of the final size: prepending to the path's string ("[" + path) moves
// it in place, which GCC 12 at -O3 misreads as an overlapping copy (-Wrestrict).
std::string WithConsoleContext(std::string_view message, const Object& context) {
  const std::string path = Console::ContextPath(context);
  std::string text;
  text.reserve(path.size() + message.size() + 3);
  text += '[';
  text += path;
  text += "] ";
  text += message;
  return text;
}

}  // namespace

void Console::Log(std::string_view message, const Object& context) {
  Write(ConsoleMessageType::Log, WithConsoleContext(message, context));
}

void Console::Warning(std::string_view message, const Object& context) {
  Write(ConsoleMessageType::Warning, WithConsoleContext(message, context));
}

void Console::Error(std::string_view message, const Object& context) {
  Write(ConsoleMessageType::Error, WithConsoleContext(message, context));
}

}  // namespace platform::engine
