#pragma once

// The platform's remote pushes: the device's push token, sent once the player is
// authenticated, and the permission to show notifications. The token is never logged.

#include <optional>
#include <string>

namespace game {

class IPushNotificationService {
 public:
  virtual ~IPushNotificationService() = default;

  // The last token the platform delivered, or none.
  virtual std::optional<std::string> Token() const = 0;
  // Marks the run as authenticated; a known token not yet sent in this run is sent once.
  virtual void OnSuccessfullyAuthenticated() = 0;
  // Asks the platform for the permission to show notifications; nothing without a platform.
  virtual void RegisterForNotifications() = 0;
  // False without a platform.
  virtual bool IsRegisteredForNotifications() const = 0;
};

}  // namespace game
