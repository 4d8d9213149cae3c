#pragma once

// The platform's permission to track the player across apps, as the advertisement manager reports
// it.

#include <cstdint>
#include <memory>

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

// The platform's only form: always authorized; there is no prompt to ask.
class AppTrackingStub final : public IAppTracking {
 public:
  TrackingAuthorizationStatus Status() const override {
    return TrackingAuthorizationStatus::Authorized;
  }
  // Logs "Not supported on current platform" at Info.
  void FetchStatus() override;
};

class AppTrackingPlugin {
 public:
  static std::unique_ptr<IAppTracking> Create();
};

}  // namespace plugins
