#pragma once

// The Facebook account as the rest of the client sees it: the Facebook plugin, the last loaded
// profile, the credentials every authentication request carries while Facebook is logged in, and
// the refresh of the player's social data from Facebook at sign-in.
//
// Threads: UpdateFacebookSocialData and TryLoadBusinessId may be called on any thread (their
// work runs on the main thread); the profile is read and written on the main thread only. The
// credentials hold the access token: never logged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "game/models/login/auth_data.h"
#include "game/models/login/authenticate_dto.h"
#include "game/models/login/facebook/facebook_records.h"
#include "plugins/facebook/facebook.h"

namespace game {

// The client setting bounding the wait for a Facebook answer: a login or Graph callback that
// has not come after it ends its command with an error, and a late one is ignored.
struct FacebookSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "FacebookSettings";

  static constexpr int32_t kDefaultCallbackTimeoutMs = 60000;

  int32_t CallbackTimeoutMs = kDefaultCallbackTimeoutMs;
};

class IFacebookService {
 public:
  virtual ~IFacebookService() = default;

  virtual std::shared_ptr<plugins::IFacebook> Facebook() const = 0;
  // The last loaded profile; none before a load and after a logout. Main thread.
  virtual std::optional<FacebookAccountInfo> AccountInfo() const = 0;
  // The plugin's user id and token while it is logged in; none otherwise.
  virtual std::optional<FacebookCredentials> CreateCredentials() const = 0;
  // Main thread.
  virtual void Clear() = 0;
  virtual void UpdateAccount(FacebookAccountInfo info) = 0;
  // Copies the Facebook profile into `data`, in place, and sends it to the game server when the
  // account is bound to the logged-in Facebook user, then reports the business ids. Any thread;
  // `data` is changed on the main thread.
  virtual void UpdateFacebookSocialData(std::shared_ptr<UserSocialData> data) = 0;
  // Loads the business ids and sends them to the game server. Any thread.
  virtual void TryLoadBusinessId() = 0;
};

}  // namespace game
