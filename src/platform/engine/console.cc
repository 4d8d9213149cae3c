#include "platform/engine/console.h"

#include <cstdio>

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

}  // namespace platform::engine
