#pragma once

// A crash reporter that notes each call in order with the thread it ran on; one of its calls can
// be told to fail. Thread-safe.

#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/crash_reports/crash_reporter.h"

namespace test_support {

struct RecordedCrashReporterCall {
  std::string operation;           // "SetUserId", "Log", "SetCustomKey", "RecordException"
  std::vector<std::string> texts;  // a report's message and stack trace
  std::thread::id thread;
};

class RecordingCrashReporter final : public platform::crash_reports::ICrashReporter {
 public:
  void SetUserId(std::string_view id) override { Note("SetUserId", {std::string(id)}); }
  void Log(std::string_view line) override { Note("Log", {std::string(line)}); }
  void SetCustomKey(std::string_view key, std::string_view value) override {
    Note("SetCustomKey", {std::string(key), std::string(value)});
  }
  void RecordException(const platform::crash_reports::NonFatalReport& report) override {
    Note("RecordException", {report.message, report.stackTrace});
  }

  // Calls of that operation throw std::runtime_error "reporter down" from now on.
  void FailOn(std::string operation) {
    const std::scoped_lock lock(_lock);
    _failing = std::move(operation);
  }

  std::vector<RecordedCrashReporterCall> Calls() const {
    const std::scoped_lock lock(_lock);
    return _calls;
  }
  // The texts of that operation's calls, in order (a report: its message).
  std::vector<std::string> Texts(std::string_view operation) const {
    std::vector<std::string> texts;
    for (const auto& call : Calls()) {
      if (call.operation == operation) texts.push_back(call.texts.front());
    }
    return texts;
  }

 private:
  void Note(std::string operation, std::vector<std::string> texts) {
    const std::scoped_lock lock(_lock);
    if (operation == _failing) throw std::runtime_error("reporter down");
    _calls.push_back({std::move(operation), std::move(texts), std::this_thread::get_id()});
  }

  mutable std::mutex _lock;
  std::string _failing;
  std::vector<RecordedCrashReporterCall> _calls;
};

}  // namespace test_support
