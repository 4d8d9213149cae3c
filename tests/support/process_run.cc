/*
 * Starts a program under timeout(1) and collects its output and exit code. Both ways of running
 * take the same steps in the same order: SpawnBounded starts the child, ReadAll drains the pipe to
 * its end, and WaitForExit reaps the child. Draining comes first, because a child blocked on a
 * full pipe would never exit. RunProcess drains on the caller's thread, StartedProcess on
 * `_reader`.
 */
#include "support/process_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace test_support {
namespace {

// Spawns timeout(1) over `command` with its output on a new pipe; the read end in `readEnd`.
pid_t SpawnBounded(const std::vector<std::string>& command, int timeoutSeconds, int& readEnd) {
  std::vector<std::string> args{"timeout", std::to_string(timeoutSeconds)};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  // Close-on-exec keeps both pipe ends out of the child; the dup2 copies on its output and error
  // do not inherit the flag and survive.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end open, ReadAll would never see the end of the output.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return -1;
  }
  readEnd = pipeEnds[0];
  return pid;
}

void ReadAll(int readEnd, std::string& output, const OutputWatcher& watch = nullptr) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(readEnd, buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, static_cast<size_t>(got));
      if (watch) watch(output);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(readEnd);
}

int WaitForExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal gives -1, not an exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProcessRun RunProcess(const std::vector<std::string>& command, int timeoutSeconds) {
  return RunProcess(command, timeoutSeconds, nullptr);
}

ProcessRun RunProcess(const std::vector<std::string>& command, int timeoutSeconds,
                      const OutputWatcher& watch) {
  ProcessRun run;
  int readEnd = -1;
  const pid_t pid = SpawnBounded(command, timeoutSeconds, readEnd);
  if (pid < 0) return run;
  ReadAll(readEnd, run.output, watch);
  run.code = WaitForExit(pid);
  return run;
}

StartedProcess::StartedProcess(const std::vector<std::string>& command, int timeoutSeconds) {
  _pid = SpawnBounded(command, timeoutSeconds, _readEnd);
  if (_pid > 0) _reader = std::thread([this] { ReadAll(_readEnd, _run.output); });
}

StartedProcess::~StartedProcess() { Wait(); }

void StartedProcess::Signal(int signal) {
  // Once reaped, the pid may belong to another process.
  if (_pid > 0 && !_waited) kill(_pid, signal);
}

ProcessRun StartedProcess::Wait() {
  if (_pid > 0 && !_waited) {
    // The join ends the reader's writes to `_run.output` before it is copied below.
    _reader.join();
    _run.code = WaitForExit(_pid);
  }
  _waited = true;
  return _run;
}

}  // namespace test_support
