/*
 * Two independent recorders, each with its own mutex: one keeps the arguments of every Handle
 * call, the other counts successes and collects errors. Neither acts on what it receives, so no
 * policy is applied and no exception rethrown. Tests read the results as copies made under the
 * lock.
 */
#pragma once

// Recording stand-ins for the command error service and statistics; safe from any thread.

#include <cstdint>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "core/models/commands/logic_cmd_error_service.h"

namespace core::test {

class RecordingLogicCmdErrorService : public ILogicCmdErrorService {
 public:
  struct Report {
    ErrorSource source;
    std::exception_ptr exception;
    ErrorHandlePolicy policy;
  };

  void Handle(const ErrorSource& source, const std::exception_ptr& e,
              const ErrorHandlePolicy& policy) override {
    std::lock_guard lock(_mutex);
    // Source and policy arrive by reference and are copied into the report, so it stays readable
    // after the caller's objects are gone.
    _reports.push_back({source, e, policy});
  }

  std::vector<Report> Reports() const {
    std::lock_guard lock(_mutex);
    return _reports;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<Report> _reports;
};

// Records the calls; ErrorsIsRow and IsReloginRequired answer 0 and false.
class RecordingLogicCmdErrorStatistics : public ILogicCmdErrorStatistics {
 public:
  // A constant: errors passed to OnError are collected but never raise this count or turn
  // IsReloginRequired true.
  int32_t ErrorsIsRow() const override { return 0; }
  bool IsReloginRequired() const override { return false; }
  void OnOk() override {
    std::lock_guard lock(_mutex);
    ++_okCount;
  }
  void OnError(const std::exception_ptr& e) override {
    std::lock_guard lock(_mutex);
    _errors.push_back(e);
  }

  int OkCount() const {
    std::lock_guard lock(_mutex);
    return _okCount;
  }
  std::vector<std::exception_ptr> Errors() const {
    std::lock_guard lock(_mutex);
    return _errors;
  }

 private:
  mutable std::mutex _mutex;
  int _okCount = 0;
  std::vector<std::exception_ptr> _errors;
};

}  // namespace core::test
