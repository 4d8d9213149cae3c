/*
 * Writes one Info line for each login or logout request and does nothing else; the silent flag is
 * ignored, so both kinds of login look alike.
 */
#include "plugins/social_platforms/social_platform_stub.h"

#include "logging/log_manager.h"

namespace plugins {
namespace {

logging::ILog& SocialPlatformStubLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SocialPlatformStub");
  return log;
}

}  // namespace

void SocialPlatformStub::Login(bool /*silent*/) {
  SocialPlatformStubLog().Info("Social platforms login");
}

void SocialPlatformStub::Logout() { SocialPlatformStubLog().Info("Social platforms logout"); }

}  // namespace plugins
