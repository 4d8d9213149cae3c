#pragma once

// The Facebook SDK where the platform has none (Linux): never initialised and never logged in.
// Every request answers at once, on the caller's thread, with the error kUnavailable; the
// initialisation completes at once and leaves the SDK uninitialised.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/social_logins/facebook_sdk.h"

namespace platform::social_logins {

class UnavailableFacebookSdk final : public IFacebookSdk {
 public:
  static constexpr std::string_view kUnavailable = "Facebook is not available on this platform";

  bool IsInitialized() const override { return false; }
  bool IsLoggedIn() const override { return false; }
  std::optional<FacebookAccessToken> CurrentAccessToken() const override { return std::nullopt; }

  void Init(InitCallback onInitComplete) override;
  void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                   ResultCallback callback) override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                ResultCallback callback) override;
  void LogOut() override {}
  void ActivateApp() override {}
  void Api(const std::string& query, FacebookHttpMethod method, ResultCallback callback,
           const std::optional<FormData>& formData) override;
  void AppRequest(const FacebookAppRequest& request, ResultCallback callback) override;
  void LogAppEvent(const std::string& /*eventName*/, std::optional<float> /*valueToSum*/,
                   const FormData& /*parameters*/) override {}

  std::optional<std::string> CurrentAuthenticationToken() const override { return std::nullopt; }
  std::optional<FacebookProfile> CurrentProfile() const override { return std::nullopt; }
  void LoginWithTrackingPreference(FacebookLoginTracking tracking,
                                   const std::vector<std::string>& permissions,
                                   const std::optional<std::string>& nonce,
                                   ResultCallback callback) override;

  // The SDK of this platform: the unavailable one.
  static std::shared_ptr<IFacebookSdk> Create() {
    return std::make_shared<UnavailableFacebookSdk>();
  }
};

}  // namespace platform::social_logins
