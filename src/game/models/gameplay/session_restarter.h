#pragma once

// Restarts the client when the application comes back after more than two minutes in the
// background (of the model's clock). Its hooks run on the main thread.

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "core/app/service.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/gameplay/time_service.h"

namespace game {

class SessionRestarter final : public core::Service {
 public:
  static constexpr int32_t RestartTimeoutSec = 120;

  SessionRestarter() = default;

 protected:
  void GetServices(core::Services& services) override;
  // Remembers when the pause began.
  void OnPause() override;
  // More than RestartTimeoutSec (strictly) since the last pause: a restart with the default
  // parameters. The pause time stays; the next pause overwrites it.
  void OnResume() override;

 private:
  core::Dep<ITimeService> _time;
  core::Dep<IRestartService> _restartService;
  std::optional<base::DateTime> _pauseAt;  // main thread only
};

}  // namespace game
