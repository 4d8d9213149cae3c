#include "apps/headless_client/console_output.h"

namespace apps {

void ConsoleOutput::Status(std::string_view line) {
  std::lock_guard lock(_lock);
  _lines.emplace_back(line);
  _out << "client: " << line << std::endl;
}

void ConsoleOutput::Block(std::string_view text) {
  std::lock_guard lock(_lock);
  _out << text;
  if (!text.empty() && text.back() != '\n') _out << '\n';
  _out.flush();
}

std::vector<std::string> ConsoleOutput::Lines() const {
  std::lock_guard lock(_lock);
  return _lines;
}

}  // namespace apps
