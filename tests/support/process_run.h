#pragma once

// Runs a program to its end with its standard output and error read through one pipe, for the
// tests and benchmarks that run the built client. The run is bounded by timeout(1), as real I/O:
//
//   const test_support::ProcessRun run = test_support::RunProcess({client, "--help"}, 60);
//   EXPECT_EQ(run.code, 0) << run.output;

#include <string>
#include <vector>

namespace test_support {

struct ProcessRun {
  int code = -1;       // the exit code; -1 when it could not start or did not exit
  std::string output;  // standard output and error, interleaved
};

// `command` is the program and its arguments (no shell); ended after `timeoutSeconds`.
ProcessRun RunProcess(const std::vector<std::string>& command, int timeoutSeconds);

}  // namespace test_support
