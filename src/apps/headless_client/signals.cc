/*
 * Routes five signals through one handler that sets a flag and returns, leaving the reaction to
 * whoever polls SignalFlags.
 */
#include "apps/headless_client/signals.h"

#include <csignal>

namespace apps {
namespace {

extern "C" void OnSignal(int signal) {
  switch (signal) {
    case SIGINT:
    case SIGTERM:
      SignalFlags::quit.store(true);
      break;
    case SIGHUP:
      SignalFlags::restart.store(true);
      break;
    case SIGUSR1:
      SignalFlags::pause.store(true);
      break;
    case SIGUSR2:
      SignalFlags::resume.store(true);
      break;
    default:
      break;
  }
}

}  // namespace

void InstallSignalHandlers() {
  // Value-initialised, so sa_flags is 0: without SA_RESTART, a blocking call the signal interrupts
  // can fail with EINTR.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2})
    sigaction(signal, &action, nullptr);
}

}  // namespace apps
