#pragma once

// The phone's games service as the rest of the client sees it: the player's current credentials
// in the form the authentication server expects, whether a player is signed in, and signing out.

#include <memory>

#include "game/models/login/explicit_login_data.h"

namespace game {

class ISocialPlatformsService {
 public:
  virtual ~ISocialPlatformsService() = default;

  // None while the platform has no signed-in player.
  virtual std::shared_ptr<const SocialPlatformsCredentials> Credentials() const = 0;
  virtual bool IsLoggedIn() const = 0;
  // Asks the platform to sign the player out. Main thread.
  virtual void Logout() = 0;
};

}  // namespace game
