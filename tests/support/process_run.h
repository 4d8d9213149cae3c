#pragma once

// Runs a program to its end with its standard output and error read through one pipe, for the
// tests and benchmarks that run the built client. The run is bounded by timeout(1), as real I/O:
//
//   const test_support::ProcessRun run = test_support::RunProcess({client, "--help"}, 60);
//   EXPECT_EQ(run.code, 0) << run.output;
//
// A benchmark that times the run up to a line it prints watches the output as it comes:
//
//   RunProcess({client, ...}, 60, [&](const std::string& output) { ... find the line ... });
//
// A test that signals the program midway starts it, signals it and waits for its end:
//
//   test_support::StartedProcess started({client, ...}, 60);
//   ... wait for something the program does ...
//   started.Signal(SIGTERM);  // timeout(1) passes it on to the program
//   const test_support::ProcessRun run = started.Wait();

#include <sys/types.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct ProcessRun {
  int code = -1;       // the exit code; -1 when it could not start or did not exit
  std::string output;  // standard output and error, interleaved
};

// `command` is the program and its arguments (no shell); ended after `timeoutSeconds`.
ProcessRun RunProcess(const std::vector<std::string>& command, int timeoutSeconds);

// Called with the output read so far each time more of it arrives, on the calling thread.
using OutputWatcher = std::function<void(const std::string& output)>;
// The same, `watch` called as the output arrives.
ProcessRun RunProcess(const std::vector<std::string>& command, int timeoutSeconds,
                      const OutputWatcher& watch);

// A run started at construction; a thread of its own reads its output until it ends. The test's
// thread signals and waits; the destructor waits for the end when Wait was not called.
class StartedProcess {
 public:
  StartedProcess(const std::vector<std::string>& command, int timeoutSeconds);
  ~StartedProcess();
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;

  // Whether the program was started.
  bool Started() const { return _pid > 0; }
  // Sends `signal` to the run; nothing once it has been waited for.
  void Signal(int signal);
  // Waits for the end: the exit code and the whole output. Once; later calls give the same.
  ProcessRun Wait();

 private:
  pid_t _pid = -1;
  int _readEnd = -1;
  bool _waited = false;
  std::thread _reader;  // writes _run.output until the pipe closes; joined by Wait
  ProcessRun _run;
};

}  // namespace test_support
