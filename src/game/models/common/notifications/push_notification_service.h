#pragma once

// The push-notification service as the login code uses it. Registered only where the platform
// delivers push notifications; optional for its callers.

namespace game {

class IPushNotificationService {
 public:
  virtual ~IPushNotificationService() = default;

  // The run is authenticated: a known device token not yet sent in this run is sent once.
  virtual void OnSuccessfullyAuthenticated() = 0;
};

}  // namespace game
