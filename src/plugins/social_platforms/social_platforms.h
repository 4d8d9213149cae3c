#pragma once

// The maker's social-platforms plugin: the phone's games service (Google Play Games, Game
// Center) behind one interface, and the records of its answers. The credentials are secrets:
// no log printer, never written into a log line.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/event_handlers.h"
#include "json/record.h"

namespace plugins {

enum class LoginStateType : int32_t { NotAuthenticated = 0, Success = 1, Failed = 2 };

struct ErrorDescription {
  int32_t Code = 0;
  std::optional<std::string> Message;

  // "LoginResult.Error: Code [{0}]. {1}"
  std::string ToString() const;

  JSON_RECORD(ErrorDescription, JF(Code, "c"), JF(Message, "m"));
};

struct GoogleLoginResult {
  std::optional<std::string> PlayerId;
  std::optional<std::string> AuthCode;
  int32_t StatusCode = 0;

  JSON_RECORD(GoogleLoginResult, JF(PlayerId, "p"), JF(AuthCode, "a"), JF(StatusCode, "c"));
};

struct GoogleCredentials {
  std::optional<std::string> PlayerId;
  std::optional<std::string> AuthCode;

  JSON_RECORD(GoogleCredentials, JF(PlayerId, "pid"), JF(AuthCode, "a"));
};

struct GameCenterCredentials {
  std::optional<std::string> PlayerId;
  std::optional<std::string> BundleId;
  std::optional<std::string> PublicKeyUrl;
  std::optional<std::string> TimeStamp;
  std::optional<std::string> Signature;
  std::optional<std::string> Salt;

  JSON_RECORD(GameCenterCredentials, JF(PlayerId, "pid"), JF(BundleId, "bid"),
              JF(PublicKeyUrl, "pku"), JF(TimeStamp, "time"), JF(Signature, "sign"),
              JF(Salt, "salt"));
};

struct LoginResult {
  LoginStateType LoginState = LoginStateType::NotAuthenticated;
  std::optional<ErrorDescription> Error;
  std::optional<plugins::GoogleLoginResult> GoogleLoginResult;
  std::optional<GameCenterCredentials> AppleLoginResult;

  // State Failed with an error of code 0 and `error` as its message.
  static LoginResult ErrorFromString(std::string error);

  JSON_RECORD(LoginResult, JF(LoginState, "l"), JF(Error, "e"), JF(GoogleLoginResult, "g"),
              JF(AppleLoginResult, "a"));
};

// The plugin's own credentials record.
struct Credentials {
  std::optional<plugins::GoogleCredentials> GooglePlayGamesCredentials;
  std::optional<plugins::GameCenterCredentials> GameCenterCredentials;

  static Credentials GoogleCredentials(std::optional<std::string> playerId,
                                       std::optional<std::string> authCode);
  static Credentials AppleCredentials(plugins::GameCenterCredentials gameCenterCredentials);

  JSON_RECORD(Credentials, JF(GooglePlayGamesCredentials, "gpgs"), JF(GameCenterCredentials, "gc"));
};

enum class SocialPlatformsType : int32_t { Editor = -1, GooglePlayGames = 0, GameCenter = 1 };

// StateChanged is raised on the thread the platform answers on; subscribing and unsubscribing
// are safe from any thread.
class ISocialPlatforms {
 public:
  using StateChangedEvent = base::MulticastEvent<const LoginResult&>;

  virtual ~ISocialPlatforms() = default;

  virtual bool IsSocialPlatformInstalled() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual SocialPlatformsType PlatformType() const = 0;
  // None while logged out.
  virtual std::optional<plugins::Credentials> Credentials() const = 0;
  virtual StateChangedEvent& StateChanged() = 0;
  // True asks for a sign-in without any interface.
  virtual void Login(bool silent) = 0;
  virtual void Logout() = 0;
  virtual void Dispose() = 0;
};

struct SocialPlatformsManager {
  // The implementation for this device: on Linux the stub (SocialPlatformStub).
  static std::shared_ptr<ISocialPlatforms> Create();
};

}  // namespace plugins
