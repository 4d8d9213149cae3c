/*
 * Keys and exceptions go to two lists under one mutex, while user ids take another path, to the
 * RecordingUserIds base.
 */
#pragma once

// A crash-report service that records each key set and each failure logged, in order, from any
// thread.

#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/diagnostics/crash_report_service.h"
#include "support/recording_user_ids.h"

namespace core::test {

class RecordingCrashReport : public ICrashReportService, public test_support::RecordingUserIds {
 public:
  using KeyValue = std::pair<std::string, std::string>;

  void SetKeyValue(std::string_view key, std::string_view value) override {
    std::lock_guard lock(_mutex);
    // A key set twice leaves two entries, the older first; nothing is overwritten.
    _keyValues.emplace_back(key, value);
  }

  void LogException(const std::exception_ptr& e) override {
    std::lock_guard lock(_mutex);
    // The stored pointer keeps the exception object alive, so a test can rethrow it after the
    // catch block that logged it has ended.
    _exceptions.push_back(e);
  }

  void SetUserId(std::string_view id) override { RecordUserId(id); }

  std::vector<KeyValue> KeyValues() const {
    std::lock_guard lock(_mutex);
    return _keyValues;
  }
  std::vector<std::exception_ptr> Exceptions() const {
    std::lock_guard lock(_mutex);
    return _exceptions;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<KeyValue> _keyValues;
  std::vector<std::exception_ptr> _exceptions;
};

}  // namespace core::test
