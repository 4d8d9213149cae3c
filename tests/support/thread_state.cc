#include "support/thread_state.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace test_support {
namespace {

// The state letter of /proc/self/task/<tid>/stat ("R" running, "S" sleeping, ...), or 0.
char ThreadState(pid_t tid) {
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // "tid (name) S ...": the name may hold spaces and parentheses, the last ')' ends it.
  const size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '\0' : text[close + 2];
}

}  // namespace

pid_t CurrentKernelThreadId() noexcept { return gettid(); }

bool WaitUntilBlocked(pid_t tid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    const char state = ThreadState(tid);
    if (state == 'S') return true;
    if (state == 0) return false;
    std::this_thread::yield();
  }
  return false;
}

}  // namespace test_support
