/*
 * Writes status lines to the stream, each call under one mutex so that lines from different
 * threads do not mix. A bar line on a terminal stays without its newline, so the other writers and
 * the destructor first end it through EndBarLocked.
 */
#include "apps/headless_client/console_output.h"

namespace apps {

ConsoleOutput::~ConsoleOutput() {
  std::lock_guard lock(_lock);
  EndBarLocked();
  _out.flush();
}

void ConsoleOutput::Status(std::string_view line) {
  std::lock_guard lock(_lock);
  EndBarLocked();
  _lines.emplace_back(line);
  _out << "client: " << line << std::endl;
}

void ConsoleOutput::Bar(std::string_view line) {
  std::lock_guard lock(_lock);
  _lines.emplace_back(line);
  if (!_terminal) {
    _out << "client: " << line << std::endl;
    return;
  }
  // Back to the line's start, the new text, then the rest of the old one cleared.
  _out << "\rclient: " << line << "\x1b[K";
  _out.flush();
  _barOpen = true;
}

void ConsoleOutput::EndBarLocked() {
  // The callers hold _lock already, and std::mutex is not recursive, so this must not lock again.
  if (!_barOpen) return;
  _barOpen = false;
  _out << '\n';
}

void ConsoleOutput::Block(std::string_view text) {
  std::lock_guard lock(_lock);
  EndBarLocked();
  _out << text;
  if (!text.empty() && text.back() != '\n') _out << '\n';
  _out.flush();
}

std::vector<std::string> ConsoleOutput::Lines() const {
  std::lock_guard lock(_lock);
  return _lines;
}

}  // namespace apps
