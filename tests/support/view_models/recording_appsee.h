/*
 * Each call copies its views into owned strings under one mutex, and the readers return copies of
 * the lists, so a test can compare them while other threads go on logging. Screens and events sit
 * in separate lists, so the order of a screen relative to an event is not kept.
 */
#pragma once

// A session recorder that records screens and events, in order, from any thread.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/analytics/appsee_service.h"

namespace core::test {

class RecordingAppsee : public IAppseeService {
 public:
  struct Event {
    std::string name;
    std::string key;
    std::string value;
    friend bool operator==(const Event&, const Event&) = default;
  };

  void LogScreen(std::string_view screenName) override {
    std::lock_guard lock(_mutex);
    _screens.emplace_back(screenName);
  }
  void LogEvent(std::string_view eventName, std::string_view key, std::string_view value) override {
    std::lock_guard lock(_mutex);
    _events.push_back({std::string(eventName), std::string(key), std::string(value)});
  }

  std::vector<std::string> Screens() const {
    std::lock_guard lock(_mutex);
    return _screens;
  }
  std::vector<Event> Events() const {
    std::lock_guard lock(_mutex);
    return _events;
  }

 private:
  // Mutable so that the const readers can lock it.
  mutable std::mutex _mutex;
  std::vector<std::string> _screens;
  std::vector<Event> _events;
};

}  // namespace core::test
