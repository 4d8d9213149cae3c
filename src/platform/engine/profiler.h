#pragma once

// The profiling hook of the platform: named samples that the platform's profiler may show.

#include <string_view>
#include <thread>

namespace platform::engine {

class IProfiler {
 public:
  virtual ~IProfiler() = default;

  // Begins a sample named `name` on the thread called `threadName`.
  virtual void Start(std::string_view name, std::string_view threadName) = 0;
  // Ends the current sample of the calling thread.
  virtual void Stop() = 0;
};

// Linux has no platform profiler: both calls do nothing. Any thread.
class Profiler final : public IProfiler {
 public:
  void Start(std::string_view /*name*/, std::string_view /*threadName*/) override {}
  void Stop() override {}
};

// The engine profiler's registrations of threads: a thread ends its own. Any thread (locked).
class ThreadProfiling {
 public:
  // Ends the calling thread's registration.
  static void EndThreadProfiling();
  // How many times `thread` ended its registration.
  static int EndedCount(std::thread::id thread);
  static void ResetForTesting();
};

}  // namespace platform::engine
