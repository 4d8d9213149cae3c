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
  explicit ConsoleOutput(std::ostream& out) : _out(out) {}

  void Status(std::string_view line);
  // A block of lines as it is (the screen's dump), not kept in Lines().
  void Block(std::string_view text);
  // Every line written so far, without the prefix.
  std::vector<std::string> Lines() const;

 private:
  mutable std::mutex _lock;
  std::ostream& _out;
  std::vector<std::string> _lines;
};

}  // namespace apps
