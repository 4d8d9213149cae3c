#include "platform/social_logins/local_games_service.h"

#include <optional>
#include <utility>

#include "json/json_main.h"
#include "json/record.h"

namespace platform::social_logins {
namespace {

struct GamesLogin {
  std::string PlayerId;
  std::string AuthCode;
  int32_t StatusCode = 0;

  JSON_RECORD(GamesLogin, JF(PlayerId, "p"), JF(AuthCode, "a"), JF(StatusCode, "c"));
};

struct GamesLoginResult {
  int32_t LoginState = 0;  // 0 not authenticated, 1 success
  std::optional<GamesLogin> Login;

  JSON_RECORD(GamesLoginResult, JF(LoginState, "l"), JF(Login, "g"));
};

}  // namespace

LocalGamesService::LocalGamesService(LocalSocialIdentities identities,
                                     std::shared_ptr<base::IExecutor> executor)
    : _identities(std::move(identities)), _executor(std::move(executor)) {}

void LocalGamesService::Init(const std::string& /*webClientId*/, LoginHandler onLoginResult) {
  std::lock_guard<std::mutex> hold(_lock);
  _onLoginResult = std::move(onLoginResult);
}

// Each login's code is new: the secret and the login's number, so that no two codes repeat.
void LocalGamesService::Login(bool /*silent*/) {
  const uint64_t number = ++_logins;
  GamesLoginResult result;
  result.LoginState = 1;
  result.Login = GamesLogin{_identities.GamesPlayerId,
                            "4/" + _identities.GamesAuthSecret + "-" + std::to_string(number), 0};
  Deliver(json::ToJsonStr(result));
}

void LocalGamesService::Logout() { Deliver(json::ToJsonStr(GamesLoginResult{})); }

void LocalGamesService::Deliver(std::string loginResultJson) {
  LoginHandler handler;
  {
    std::lock_guard<std::mutex> hold(_lock);
    handler = _onLoginResult;
  }
  if (!handler) return;
  _executor->Post(
      [handler = std::move(handler), json = std::move(loginResultJson)] { handler(json); });
}

}  // namespace platform::social_logins
