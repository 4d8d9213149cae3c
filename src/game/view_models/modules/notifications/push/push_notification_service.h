#pragma once

// The application service between the game and the platform's remote pushes: it sends the
// device's push token once the player is authenticated (once per service object, however the
// token and the authentication race), asks for the permission to show notifications, and logs
// the pushes that arrive. The token is never logged. The platform's callbacks may come on any
// thread and never throw back into the platform.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/app/service.h"
#include "core/models/guards/guard_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/common/notifications/push_notification_service.h"
#include "game/models/gameplay/modules/support/support_service.h"
#include "game/models/login/login_model.h"
#include "plugins/device/device_service.h"
#include "plugins/notifications/push_notification_manager.h"

namespace game {

class PushNotificationService final : public core::Service, public IPushNotificationService {
 public:
  // Over the platform's manager (none on Linux).
  PushNotificationService();
  // Over `manager`, initialised here with the three callbacks; none logs the warning
  // "PushNotificationManager can't be initialized. Current platform isn't supported".
  explicit PushNotificationService(std::shared_ptr<plugins::IPushNotificationManager> manager);

  std::optional<std::string> Token() const override;
  void OnSuccessfullyAuthenticated() override;
  void RegisterForNotifications() override;
  bool IsRegisteredForNotifications() const override;

  // The platform's callbacks.
  void OnTokenReceived(const std::string& token);
  void OnNotificationReceived(const plugins::PushNotificationData& data);
  void NotificationReceivedWhileInGame(const plugins::PushNotificationData& data);

  // The help-desk ticket a push names: its serialized object's "ti", else its "i"; none when
  // neither holds a text. A serialized object that is not a JSON object of texts is a
  // JsonException.
  static std::optional<std::string> TicketIdOf(const plugins::PushNotificationData& data);

 protected:
  void GetServices(core::Services& services) override;

 private:
  // Sends the token once both the token and the authentication are there.
  void TrySetToken();

  mutable std::mutex _tokenLock;
  std::optional<std::string> _token;
  std::atomic<bool> _authenticated{false};
  std::atomic<int> _sent{0};
  // Owned here; its callbacks reach this object only while it lives.
  const std::shared_ptr<plugins::IPushNotificationManager> _manager;

  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
  core::Dep<plugins::IDeviceService> _deviceService;
  core::Dep<ISupportService> _support;  // optional until the help desk is registered
  core::Dep<core::IGuardService<ILoginModel>> _loginModel;
};

}  // namespace game
