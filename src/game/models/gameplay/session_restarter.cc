/*
 * Compares the model clock at resume with the time noted at the last pause and requests a restart
 * after a long gap.
 */
#include "game/models/gameplay/session_restarter.h"

namespace game {

void SessionRestarter::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_time);
  services.PullRequired(_restartService);
}

void SessionRestarter::OnPause() { _pauseAt = _time->UtcNow(); }

void SessionRestarter::OnResume() {
  // A gap of exactly 120 seconds does not restart, 121 does; a resume with no earlier pause does
  // nothing.
  if (_pauseAt && _time->UtcNow() - *_pauseAt > base::TimeSpan::FromSeconds(RestartTimeoutSec)) {
    _restartService->RequestRestart(RestartParameters::Default());
  }
}

}  // namespace game
