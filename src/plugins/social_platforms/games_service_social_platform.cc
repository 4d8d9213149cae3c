/*
 * Turns each JSON login result from the games service into the platform's logged-in flag and
 * credentials, then tells the subscribers. Create registers the handler; OnLoginResult parses the
 * text, has ApplyLoginResult compute a fresh state, stores it and raises the event. The stored
 * fields are the only link between the service's thread and the getters, and a result that can't
 * be parsed or applied leaves them as they were.
 */
#include "plugins/social_platforms/games_service_social_platform.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "json/json_main.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

namespace plugins {
namespace {

logging::ILog& SocialPlatformLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SocialPlatform");
  return log;
}

bool IsCancelOrInProgress(int32_t code) {
  return code == SocialPlatformState::SignInCancelledCode ||
         code == SocialPlatformState::SignInCurrentlyInProgressCode ||
         code == SocialPlatformState::CommonStatusCodes_SignInCancelledCode;
}

}  // namespace

SocialPlatformState ApplyLoginResult(const LoginResult& result) {
  SocialPlatformState state;
  switch (result.LoginState) {
    case LoginStateType::Failed: {
      // A failure without an error record counts as code 0 with an empty message, so it is logged
      // as an error; 12501 would be a warning. The returned default state then logs the platform
      // out.
      const int32_t code = result.Error ? result.Error->Code : 0;
      const std::string message = result.Error ? result.Error->Message.value_or("") : "";
      if (IsCancelOrInProgress(code)) {
        SocialPlatformLog().WarnFormat("Code = [{0}]. {1}", code, message);
      } else {
        SocialPlatformLog().ErrorFormat("Code = [{0}]. {1}", code, message);
      }
      return state;
    }
    case LoginStateType::Success:
      if (result.GoogleLoginResult) {
        state.Credentials = Credentials::GoogleCredentials(result.GoogleLoginResult->PlayerId,
                                                           result.GoogleLoginResult->AuthCode);
      } else {
        // Success without a Google record still counts as logged in: the credentials exist, but
        // both their fields are empty.
        state.Credentials = Credentials::GoogleCredentials(std::nullopt, std::nullopt);
      }
      state.IsLoggedIn = true;
      return state;
    case LoginStateType::NotAuthenticated:
      return state;
  }
  throw std::out_of_range("LoginState");
}

GamesServiceSocialPlatform::GamesServiceSocialPlatform(
    std::shared_ptr<platform::social_logins::IGamesService> service)
    : _service(std::move(service)) {}

std::shared_ptr<GamesServiceSocialPlatform> GamesServiceSocialPlatform::Create(
    std::shared_ptr<platform::social_logins::IGamesService> service,
    const std::string& webClientId) {
  auto platform = std::make_shared<GamesServiceSocialPlatform>(std::move(service));
  // The handler holds only a weak reference, so a service that keeps it does not keep the platform
  // alive; a result arriving after the platform is gone is dropped.
  std::weak_ptr<GamesServiceSocialPlatform> weak = platform;
  platform->_service->Init(webClientId, [weak](const std::string& json) {
    if (auto self = weak.lock()) self->OnLoginResult(json);
  });
  return platform;
}

std::optional<Credentials> GamesServiceSocialPlatform::Credentials() const {
  // Loaded once, so the null check and the copy see the same object even if a new result replaces
  // it meanwhile.
  auto credentials = _credentials.load();
  if (!credentials) return std::nullopt;
  return *credentials;
}

// The result's text holds the auth code: it is never logged.
void GamesServiceSocialPlatform::OnLoginResult(const std::string& json) noexcept {
  LoginResult result;
  try {
    auto parsed = json::FromJsonStr<LoginResult>(json);
    if (!parsed) {
      SocialPlatformLog().Error("Login result is empty");
      return;
    }
    result = std::move(*parsed);
  } catch (...) {
    SocialPlatformLog().Error("Login result could not be read", std::current_exception());
    return;
  }
  try {
    SocialPlatformState state = ApplyLoginResult(result);
    // Stored before the flag, so a reader that sees the flag turn true on a login finds the
    // credentials already in place.
    _credentials.store(state.Credentials
                           ? std::make_shared<const plugins::Credentials>(*state.Credentials)
                           : nullptr);
    _isLoggedIn.store(state.IsLoggedIn);
  } catch (...) {
    SocialPlatformLog().ErrorFormat(std::current_exception(), "Unknown login state: {0}",
                                    static_cast<int32_t>(result.LoginState));
    return;
  }
  // Raised after both stores, so subscribers read the new state; failed logins are raised too.
  logging::CatchAndLog(
      SocialPlatformLog(), [&] { _stateChanged.Raise(result); }, "A login state handler failed");
}

}  // namespace plugins
