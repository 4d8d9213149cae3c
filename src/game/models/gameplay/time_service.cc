/*
 * Computes the current time from an anchor, a server time and the tick count read with it, and
 * replaces both when a new server time arrives. The public methods take the lock and share
 * UtcNowLocked, which expects it held.
 */
#include "game/models/gameplay/time_service.h"

#include "base/clock.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& ServerTimeServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ServerTimeService");
  return log;
}

}  // namespace

ServerTimeService::ServerTimeService()
    : _lastServerTime(base::DateTime::UtcNow()), _lastTickCount(base::TickCount()) {}

base::DateTime ServerTimeService::UtcNow() const {
  std::lock_guard lock(_mutex);
  return UtcNowLocked();
}

void ServerTimeService::SetUtcNow(base::DateTime value) {
  std::lock_guard lock(_mutex);
  // Positive when the server is behind: an estimate 200 ms past the value warns, while a server
  // ahead gives a negative difference and passes silently.
  base::TimeSpan difference = UtcNowLocked() - value;
  if (difference > base::TimeSpan::FromMilliseconds(100)) {
    ServerTimeServiceLog().WarnFormat(
        "Time received from server less than current time.\r\nST:{0:HH:mm:ss fff}, "
        "LT:{1:HH:mm:ss fff}, D:{2}",
        value, _lastServerTime, difference);
  }
  _lastServerTime = value;
  _lastTickCount = base::TickCount();
  _isCorrected.store(true);
}

base::DateTime ServerTimeService::UtcNowLocked() const {
  int32_t elapsedMs = base::TickCountDifference(base::TickCount(), _lastTickCount);
  return _lastServerTime + base::TimeSpan::FromMilliseconds(elapsedMs);
}

}  // namespace game
