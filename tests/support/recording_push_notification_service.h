/*
 * Calls under test go into one ordered list, while the two answers come from fields that only the
 * test's setters change. The two sides are independent: RegisterForNotifications adds an entry but
 * leaves IsRegisteredForNotifications false until SetRegistered(true). Until SetToken is called,
 * Token answers nullopt.
 */
#pragma once

// An IPushNotificationService that records its calls in order ("OnSuccessfullyAuthenticated",
// "RegisterForNotifications") and answers Token and IsRegisteredForNotifications from fields.
// Thread-safe.

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/common/notifications/push_notification_service.h"

namespace game::test {

class RecordingPushNotificationService final : public IPushNotificationService {
 public:
  std::optional<std::string> Token() const override {
    std::lock_guard lock(_mutex);
    return _token;
  }
  void OnSuccessfullyAuthenticated() override { Record("OnSuccessfullyAuthenticated"); }
  void RegisterForNotifications() override { Record("RegisterForNotifications"); }
  bool IsRegisteredForNotifications() const override {
    std::lock_guard lock(_mutex);
    return _registered;
  }

  void SetToken(std::optional<std::string> token) {
    std::lock_guard lock(_mutex);
    _token = std::move(token);
  }
  void SetRegistered(bool registered) {
    std::lock_guard lock(_mutex);
    _registered = registered;
  }
  // Returns a copy made under the lock, so the test can walk it while other threads go on
  // recording.
  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }

 private:
  // Takes the non-recursive mutex itself, so a caller must not already hold it.
  void Record(std::string call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
  }

  mutable std::mutex _mutex;
  std::optional<std::string> _token;
  bool _registered = false;
  std::vector<std::string> _calls;
};

}  // namespace game::test
