/*
 * Builds the login and credentials records and supplies the platform, a new stub on each Create
 * call. Each credentials factory fills one provider's member and leaves the other empty.
 */
#include "plugins/social_platforms/social_platforms.h"

#include <utility>

#include "base/format.h"
#include "plugins/social_platforms/social_platform_stub.h"

namespace plugins {

std::string ErrorDescription::ToString() const {
  return base::Format("LoginResult.Error: Code [{0}]. {1}", Code, Message.value_or(""));
}

LoginResult LoginResult::ErrorFromString(std::string error) {
  LoginResult result;
  result.LoginState = LoginStateType::Failed;
  // Code 0 is none of the cancel or in-progress codes, so ApplyLoginResult logs such a result as
  // an error.
  result.Error = ErrorDescription{0, std::move(error)};
  return result;
}

Credentials Credentials::GoogleCredentials(std::optional<std::string> playerId,
                                           std::optional<std::string> authCode) {
  Credentials credentials;
  // The plugins:: prefix is needed: inside this class the bare name means the static factory.
  credentials.GooglePlayGamesCredentials =
      plugins::GoogleCredentials{std::move(playerId), std::move(authCode)};
  return credentials;
}

Credentials Credentials::AppleCredentials(plugins::GameCenterCredentials gameCenterCredentials) {
  Credentials credentials;
  credentials.GameCenterCredentials = std::move(gameCenterCredentials);
  return credentials;
}

std::shared_ptr<ISocialPlatforms> SocialPlatformsManager::Create() {
  return std::make_shared<SocialPlatformStub>();
}

}  // namespace plugins
