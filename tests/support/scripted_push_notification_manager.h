#pragma once

// A platform push manager for tests: it keeps the three callbacks the service initialises it
// with and delivers a token or a push when the test says, on the thread the test calls from.
// RegisterForNotifications is counted; IsRegisteredForNotifications answers `registered`.

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

#include "plugins/notifications/push_notification_manager.h"

namespace test_support {

class ScriptedPushNotificationManager final : public plugins::IPushNotificationManager {
 public:
  void Initialize(TokenReceived tokenReceived, NotificationReceived notificationReceived,
                  NotificationReceived notificationReceivedWhileInGame) override {
    std::lock_guard lock(_mutex);
    ++initialized;
    _token = std::move(tokenReceived);
    _received = std::move(notificationReceived);
    _receivedInGame = std::move(notificationReceivedWhileInGame);
  }
  base::MulticastEvent<>& OnLaunchWithNotificationSettingsReceived() override {
    return launchWithNotificationSettingsReceived;
  }
  base::MulticastEvent<plugins::NotificationPermissions>& OnPermissionsUpdated() override {
    return permissionsUpdated;
  }
  void RegisterForNotifications() override { ++registrations; }
  bool IsRegisteredForNotifications() const override { return registered; }

  void DeliverToken(const std::string& token) const { Callbacks().token(token); }
  void DeliverPush(const plugins::PushNotificationData& data) const { Callbacks().received(data); }
  void DeliverPushWhileInGame(const plugins::PushNotificationData& data) const {
    Callbacks().receivedInGame(data);
  }

  std::atomic<int> initialized{0};
  std::atomic<int> registrations{0};
  std::atomic<bool> registered{false};
  base::MulticastEvent<> launchWithNotificationSettingsReceived;
  base::MulticastEvent<plugins::NotificationPermissions> permissionsUpdated;

 private:
  struct Set {
    TokenReceived token;
    NotificationReceived received;
    NotificationReceived receivedInGame;
  };
  Set Callbacks() const {
    std::lock_guard lock(_mutex);
    return {_token, _received, _receivedInGame};
  }

  mutable std::mutex _mutex;
  TokenReceived _token;
  NotificationReceived _received;
  NotificationReceived _receivedInGame;
};

}  // namespace test_support
