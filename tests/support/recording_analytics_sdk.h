/*
 * Turns each analytics call into a RecordedAnalyticsCall and appends it to one list under a lock,
 * so calls from several threads end up in a single order. A test reads the list through Calls and
 * can compare whole records with ==. Nothing is sent anywhere.
 */
#pragma once

// An analytics SDK that notes each call in order, as one record: the operation, its texts and,
// for an event, its parameter list. Thread-safe.

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/analytics/analytics_sdk.h"

namespace test_support {

struct RecordedAnalyticsCall {
  std::string operation;  // "SetUserId", "SetUserProperty", "SetSessionTimeout", "Screen", "Event"
  // The call's text arguments in the order they were passed, copied because a string_view may not
  // outlive the call.
  std::vector<std::string> texts;
  std::vector<platform::analytics::AnalyticsParameter> parameters;

  // Compares all three members, so the order of texts and parameters counts.
  bool operator==(const RecordedAnalyticsCall&) const = default;
};

class RecordingAnalyticsSdk final : public platform::analytics::IAnalyticsSdk {
 public:
  void SetUserId(std::string_view id) override { Note({"SetUserId", {std::string(id)}, {}}); }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    Note({"SetUserProperty", {std::string(name), std::string(value)}, {}});
  }
  void SetSessionTimeoutDuration(std::chrono::seconds timeout) override {
    // The timeout is kept as a count of seconds: two minutes become "120".
    Note({"SetSessionTimeout", {std::to_string(timeout.count())}, {}});
  }
  void SetCurrentScreen(std::string_view screenName, std::string_view screenClass) override {
    Note({"Screen", {std::string(screenName), std::string(screenClass)}, {}});
  }
  void LogEvent(std::string_view name,
                const std::vector<platform::analytics::AnalyticsParameter>& parameters) override {
    Note({"Event", {std::string(name)}, parameters});
  }

  // Returns a copy, so the caller can go through it without the lock while further calls are
  // noted.
  std::vector<RecordedAnalyticsCall> Calls() const {
    std::lock_guard lock(_lock);
    return _calls;
  }

 private:
  void Note(RecordedAnalyticsCall call) {
    std::lock_guard lock(_lock);
    _calls.push_back(std::move(call));
  }

  mutable std::mutex _lock;  // guards _calls
  std::vector<RecordedAnalyticsCall> _calls;
};

}  // namespace test_support
