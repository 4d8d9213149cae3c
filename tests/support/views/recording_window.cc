/*
 * Keeps one process-wide call list, created on first use.
 */
#include "support/views/recording_window.h"

namespace core::test {

std::vector<std::string>& RecordedWindowCalls() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace core::test
