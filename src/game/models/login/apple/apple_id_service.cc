/*
 * Starts a Sign in with Apple login and carries the answer from the platform's thread to the main
 * thread. GetServices() must have supplied the main-thread queue before Login() runs; the
 * platform's callback then takes just the identity token and queues the caller's handler with it.
 * UserInfo() and CreateCredentials() read the platform component directly and don't need the
 * queue.
 */
#include "game/models/login/apple/apple_id_service.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The static is initialised once, even when two threads make the first call together.
logging::ILog& AppleIdServiceLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AppleIdService");
  return log;
}

}  // namespace

std::shared_ptr<AppleIdService> AppleIdService::Create(
    const std::shared_ptr<plugins::IDeviceService>& /*deviceService*/) {
  return std::make_shared<AppleIdService>(
      std::make_shared<platform::social_logins::UnavailableSignInWithApple>());
}

AppleIdService::AppleIdService(std::shared_ptr<platform::social_logins::ISignInWithApple> platform)
    : _platform(std::move(platform)) {}

void AppleIdService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThreadEvents);
}

std::optional<platform::social_logins::AppleSignInUserInfo> AppleIdService::UserInfo() const {
  return _platform->UserInfo();
}

// The events are taken now: an answer that comes after a restart still reaches the main thread.
void AppleIdService::Login(LoginHandler onFinished) {
  std::shared_ptr<core::IMainThreadEvents> events = _mainThreadEvents.Get();
  // Checked before the platform is touched, so a call that comes too early throws to its caller
  // and starts no login.
  if (!events) throw base::InvalidOperationException("AppleIdService is not initialized");
  // The callback owns the queue and the handler and does not capture the service. Being noexcept,
  // it would end the process if an exception left it, hence CatchAndLog around the whole body.
  _platform->Login([events = std::move(events), onFinished = std::move(onFinished)](
                       const platform::social_logins::AppleSignInResult& result) noexcept {
    logging::CatchAndLog(
        AppleIdServiceLog(),
        [&] {
          // The token is copied because the queued work runs later and must not depend on
          // `result`. Without UserInfo the handler is still queued, with no token.
          std::optional<std::string> token;
          if (result.UserInfo) token = result.UserInfo->IdToken;
          events->Enqueue("AppleIdService.Login", [onFinished, token = std::move(token)] {
            // Calling an empty std::function would throw.
            if (onFinished) onFinished(token);
          });
        },
        "Sign in with Apple answer not handed on");
  });
}

// The information is fetched once, so the token and the user id come from the same answer of the
// platform.
std::optional<AppleCredentials> AppleIdService::CreateCredentials() const {
  auto userInfo = _platform->UserInfo();
  if (!userInfo) return std::nullopt;
  AppleCredentials credentials;
  credentials.IdToken = userInfo->IdToken;
  credentials.PlayerId = userInfo->UserId;
  return credentials;
}

}  // namespace game
