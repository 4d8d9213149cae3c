#pragma once

// The Facebook SDK of the desktop's local social-login layer: it stands in for the phone's SDK
// with the data folder's local Facebook user. It initialises at once; a login logs that user in
// and answers its id and access token; the Graph "me" query answers the user's profile, and the
// business-ids query ("ids_for_business" among the fields) an empty list; log-out clears the
// login. App requests, other Graph queries and the limited login answer with an error, as for a
// user who has granted nothing else.
//
// Threads: any thread may call; each request answers once, on the executor given (a pool
// thread, as the phone's SDK answers on its own), with no lock held. The token is a secret:
// never logged.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/executor.h"
#include "platform/social_logins/facebook_sdk.h"
#include "platform/social_logins/local_social_identities.h"

namespace platform::social_logins {

class LocalFacebookSdk final : public IFacebookSdk {
 public:
  static constexpr std::string_view kNotLoggedIn = "The local Facebook user is not logged in";
  static constexpr std::string_view kUnsupported = "Not available for the local Facebook user";

  LocalFacebookSdk(LocalSocialIdentities identities, std::shared_ptr<base::IExecutor> executor);

  bool IsInitialized() const override { return _initialized.load(); }
  bool IsLoggedIn() const override;
  std::optional<FacebookAccessToken> CurrentAccessToken() const override;

  void Init(InitCallback onInitComplete) override;
  void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                   ResultCallback callback) override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                ResultCallback callback) override;
  void LogOut() override;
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

 private:
  void LogIn(const std::vector<std::string>& permissions, ResultCallback callback);
  // Runs `callback` with `result` on the executor.
  void Answer(ResultCallback callback, FacebookResult result);

  const LocalSocialIdentities _identities;
  const std::shared_ptr<base::IExecutor> _executor;
  std::atomic<bool> _initialized{false};
  mutable std::mutex _lock;  // guards _loggedIn
  bool _loggedIn = false;
};

}  // namespace platform::social_logins
