#pragma once

// The client's status lines on standard output, one per event, prefixed "client: ", and the
// screen's dumps between them. Any thread
// (the application's start completes on whichever thread finished the last service).

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace apps {

class ConsoleOutput {
 public:
  // On a terminal a bar line is rewritten in place until another line follows.
  explicit ConsoleOutput(std::ostream& out, bool terminal = false)
      : _out(out), _terminal(terminal) {}
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  void Status(std::string_view line);
  // A bar line: a status line, which on a terminal the next bar line overwrites.
  void Bar(std::string_view line);
  // A block of lines as it is (the screen's dump), not kept in Lines().
  void Block(std::string_view text);
  // Every line written so far, without the prefix.
  std::vector<std::string> Lines() const;

 private:
  void EndBarLocked();

  mutable std::mutex _lock;
  std::ostream& _out;
  bool _terminal;
  bool _barOpen = false;  // a bar line without its line end is on the terminal
  std::vector<std::string> _lines;
};

}  // namespace apps
