#pragma once

// The phone's games service as the rest of the client sees it: whether it is there and a player
// is signed in, the player's id and credentials in the form the authentication server expects,
// the sign-in state's changes, and binding the platform account to the game account.

#include <memory>
#include <optional>
#include <string>

#include "game/models/login/explicit_login_data.h"
#include "plugins/social_platforms/social_platforms.h"

namespace game {

class ISocialPlatformsService {
 public:
  // Raised with the platform's login result, on the thread the platform answers on, after
  // PlayerId and Credentials were refreshed from it.
  using StateChangedEvent = plugins::ISocialPlatforms::StateChangedEvent;

  virtual ~ISocialPlatformsService() = default;

  virtual bool IsInstalled() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual plugins::SocialPlatformsType PlatformType() const = 0;
  // None while the platform has no signed-in player.
  virtual std::shared_ptr<const SocialPlatformsCredentials> Credentials() const = 0;
  virtual std::optional<std::string> PlayerId() const = 0;
  virtual StateChangedEvent& StateChanged() = 0;
  // True asks for a sign-in without any interface. Main thread.
  virtual void Login(bool silent) = 0;
  // Asks the platform to sign the player out. Main thread.
  virtual void Logout() = 0;
  // Sends the binding of the platform account to the current account when it is not in place;
  // true when it was sent or was already in place.
  virtual bool ConnectUserToStore() = 0;
};

}  // namespace game
