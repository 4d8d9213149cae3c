/*
 * Builds the permission object that callers receive; its status request writes a log line and
 * changes nothing.
 */
#include "plugins/advertisement/app_tracking.h"

#include "logging/log_manager.h"

namespace plugins {

void AppTrackingStub::FetchStatus() {
  logging::LogManager::GetLogger("AppTrackingStub").Info("Not supported on current platform");
}

std::unique_ptr<IAppTracking> AppTrackingPlugin::Create() {
  return std::make_unique<AppTrackingStub>();
}

}  // namespace plugins
