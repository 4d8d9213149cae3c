#pragma once

// The model's clock. ServerTimeService answers "now" as the last time the game server reported
// plus the time the device's millisecond counter (base::TickCount, suspend included) has counted
// since, so normalization, timers and daily boundaries follow the server's clock, not the
// device's. Any thread: the anchor and its counter reading change together under one lock.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/date_time.h"
#include "core/app/service.h"

namespace game {

class ITimeService {
 public:
  virtual ~ITimeService() = default;

  // The model's current UTC time.
  virtual base::DateTime UtcNow() const = 0;
};

class ICorrectableTimeService : public ITimeService {
 public:
  // Takes a time the server sent as the new "now".
  virtual void SetUtcNow(base::DateTime value) = 0;
  // False until the first server time arrived.
  virtual bool IsCorrected() const = 0;
};

// Registered under ITimeService and ICorrectableTimeService. Until the first server time it
// follows the device's UTC clock read at construction.
class ServerTimeService final : public core::Service, public ICorrectableTimeService {
 public:
  ServerTimeService();

  base::DateTime UtcNow() const override;
  // A value more than 100 ms behind the current estimate logs a warning; it is stored all the
  // same (the clock may step back).
  void SetUtcNow(base::DateTime value) override;
  bool IsCorrected() const override { return _isCorrected.load(); }

 private:
  base::DateTime UtcNowLocked() const;

  mutable std::mutex _mutex;  // guards _lastServerTime and _lastTickCount
  base::DateTime _lastServerTime;
  int32_t _lastTickCount;
  std::atomic<bool> _isCorrected{false};
};

// The device's own UTC clock; not registered by the application.
class LocalTimeService final : public core::Service, public ITimeService {
 public:
  base::DateTime UtcNow() const override { return base::DateTime::UtcNow(); }
};

}  // namespace game
