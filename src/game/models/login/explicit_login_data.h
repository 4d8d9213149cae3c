#pragma once

// The login the user asked for, sent instead of the device's own state. Holds tokens and
// passwords: no log printer, never written into a log line.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/models/login/auth_data.h"
#include "json/record.h"

namespace game {

struct GooglePlayGamesCredentials {
  std::optional<std::string> PlayerId;
  std::optional<std::string> AuthCode;

  JSON_RECORD(GooglePlayGamesCredentials, JF(PlayerId, "pid"), JF(AuthCode, "a"));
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

// What the phone's games service proved about the player.
struct SocialPlatformsCredentials {
  std::optional<game::GooglePlayGamesCredentials> GooglePlayGamesCredentials;
  std::optional<game::GameCenterCredentials> GameCenterCredentials;

  JSON_RECORD(SocialPlatformsCredentials, JF(GooglePlayGamesCredentials, "gpgs"),
              JF(GameCenterCredentials, "gc"));
};

// The value of the request that binds the phone's games service account to the device's account.
struct ConnectToStoreCmdIn {
  std::optional<game::SocialPlatformsCredentials> Credentials;

  JSON_RECORD(ConnectToStoreCmdIn, JF(Credentials, "f"));
};

// Its creators fill exactly one kind of credentials. NewGuest and ClusterId are never set by
// this client; they go as false and absent.
struct ExplicitLoginData {
  bool NewGuest = false;
  std::optional<int32_t> ClusterId;
  std::optional<game::FacebookCredentials> FacebookCredentials;
  std::optional<GlobalAuthCredentials> GlobalCredentials;
  std::optional<game::ViberCredentials> ViberCredentials;
  std::optional<GlobalAuthPortalCredentials> GlobalCredentialsPortal;
  std::optional<game::SocialPlatformsCredentials> SocialPlatformsCredentials;
  std::optional<game::AppleCredentials> AppleCredentials;

  // Global credentials with an e-mail and without a password.
  bool IsGlobalWithoutPassword() const;

  // A record holding only the given platform credentials; ArgumentNullException ("credentials")
  // for none.
  static std::shared_ptr<const ExplicitLoginData> FromSocialPlatformsCredential(
      const std::shared_ptr<const game::SocialPlatformsCredentials>& credentials);

  JSON_RECORD(ExplicitLoginData, JF(NewGuest, "n"), JF(ClusterId, "c"),
              JF(FacebookCredentials, "f"), JF(GlobalCredentials, "g"), JF(ViberCredentials, "v"),
              JF(GlobalCredentialsPortal, "gp"), JF(SocialPlatformsCredentials, "sp"),
              JF(AppleCredentials, "a"));
};

}  // namespace game
