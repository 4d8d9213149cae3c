#include "platform/social_logins/games_service.h"

#include <string>
#include <utility>

namespace platform::social_logins {

void UnavailableGamesService::Init(const std::string& /*webClientId*/, LoginHandler onLoginResult) {
  _onLoginResult = std::move(onLoginResult);
}

void UnavailableGamesService::Login(bool /*silent*/) {
  if (!_onLoginResult) return;
  _onLoginResult(R"({"l":2,"e":{"c":)" + std::to_string(kNotInstalledCode) + R"(,"m":")" +
                 kNotInstalled + R"("}})");
}

void UnavailableGamesService::Logout() {
  if (_onLoginResult) _onLoginResult(R"({"l":0})");
}

}  // namespace platform::social_logins
