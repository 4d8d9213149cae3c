/*
 * Copies the arguments of each tracking call into a list for its kind under one mutex, and hands
 * the lists back as copies taken under the same lock, so a test may read while other threads still
 * report. Order is kept within errors, events and screens, but not between them. User ids go a
 * separate way, through the RecordingUserIds base.
 */
#pragma once

// An analytics service that records what it was told, from any thread.

#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "support/recording_user_ids.h"

namespace test_support {

class RecordingFirebaseService : public core::IFirebaseService, public RecordingUserIds {
 public:
  struct HttpError {
    std::string tag;
    std::exception_ptr e;
  };
  struct Event {
    std::string name;
    Parameters parameters;
  };

  void TrackHttpError(std::string_view tag, const std::exception_ptr& e) override {
    std::lock_guard lock(_mutex);
    // The name is copied into an owned string because a string_view need not outlive the call; the
    // exception_ptr shares ownership of the exception, so it can still be rethrown later.
    _httpErrors.push_back({std::string(tag), e});
  }
  void LogEvent(std::string_view name, const Parameters& parameters) override {
    std::lock_guard lock(_mutex);
    _events.push_back({std::string(name), parameters});
  }

  void LogScreen(std::string_view screenName) override {
    std::lock_guard lock(_mutex);
    _screens.emplace_back(screenName);
  }

  void SetUserId(std::string_view id) override { RecordUserId(id); }

  std::vector<HttpError> HttpErrors() const {
    std::lock_guard lock(_mutex);
    return _httpErrors;
  }
  std::vector<Event> Events() const {
    std::lock_guard lock(_mutex);
    return _events;
  }
  std::vector<std::string> Screens() const {
    std::lock_guard lock(_mutex);
    return _screens;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<HttpError> _httpErrors;
  std::vector<Event> _events;
  std::vector<std::string> _screens;
};

}  // namespace test_support
