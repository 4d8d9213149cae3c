#pragma once

// Warns the player when server commands keep failing for reasons other than game rules: when
// the failures within the last minute reach the server's limit (BadConnectionSettings), the
// bad-connection notice opens and counting starts afresh. No settings record, or a limit of 0,
// switches it off. The window follows the server-corrected clock, so a correction backwards
// keeps entries longer.
//
// Threads: OnError may be called on any thread; the list changes under _lock, and the notice is
// opened after it is released.

#include <cstdint>
#include <mutex>
#include <vector>

#include "base/date_time.h"
#include "core/app/service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/time_service.h"

namespace game {

class IBadConnectionService {
 public:
  virtual ~IBadConnectionService() = default;
  // Records one failed command.
  virtual void OnError() = 0;
};

class BadConnectionService final : public core::Service, public IBadConnectionService {
 public:
  void OnError() override;

  // The server's limit, read anew on every call; 0 without a settings record.
  int32_t ErrorLimitPerMinute() const;
  bool Enabled() const { return ErrorLimitPerMinute() != 0; }

 protected:
  void GetServices(core::Services& services) override;

 private:
  std::vector<base::DateTime> _errorTimestamps;  // oldest first; under _lock
  std::mutex _lock;
  core::Dep<ITimeService> _serviceTime;
  core::Dep<ServerSettingsService> _settings;
};

}  // namespace game
