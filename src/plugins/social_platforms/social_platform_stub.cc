#include "plugins/social_platforms/social_platform_stub.h"

#include "logging/log_manager.h"

namespace plugins {
namespace {

logging::ILog& Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("SocialPlatformStub");
  return log;
}

}  // namespace

void SocialPlatformStub::Login(bool /*silent*/) { Log().Info("Social platforms login"); }

void SocialPlatformStub::Logout() { Log().Info("Social platforms logout"); }

}  // namespace plugins
