#pragma once

// The platform's permission to track the player across apps, as the advertisement manager reports
// it.

#include <cstdint>

namespace plugins {

enum class TrackingAuthorizationStatus : int32_t {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  Authorized = 3,
};

class IAppTracking {
 public:
  virtual ~IAppTracking() = default;

  virtual TrackingAuthorizationStatus Status() const = 0;
  // Asks the platform for the permission; the answer comes later through Status(). Main thread.
  virtual void FetchStatus() = 0;
};

}  // namespace plugins
