#pragma once

// The Facebook SDK as the maker's Facebook plugin calls it: initialisation, login with read or
// publish permissions, log-out, app activation, Graph and app requests, app events, the current
// access token and, on phones that offer it, the limited login (authentication token, profile,
// login with a tracking preference).
//
// Results come through callbacks, on whichever thread the SDK answers on; each request's
// callback comes once. Access and authentication tokens are secrets: never logged.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"

namespace platform::social_logins {

struct FacebookAccessToken {
  std::string UserId;
  std::string TokenString;
};

// What a login, a Graph request or an app request answers. An empty error text means none.
struct FacebookResult {
  std::optional<std::string> Error;
  bool Cancelled = false;
  std::optional<std::string> RawResult;  // the reply's JSON text
  // App requests only.
  std::optional<std::string> RequestId;
  std::vector<std::string> To;
};

enum class FacebookHttpMethod { Get, Post, Delete };

// The app request's action form.
enum class FacebookActionType { Send, AskFor, Turn };

enum class FacebookLoginTracking { Enabled, Limited };

// The profile of a limited login.
struct FacebookProfile {
  std::optional<std::string> UserId;
  std::optional<std::string> Name;
  std::optional<std::string> Email;
};

// One app request: the recipients form (To, Filters, ExcludeIds, MaxRecipients) or the action
// form (ActionType with ObjectId and To).
struct FacebookAppRequest {
  std::string Message;
  std::optional<FacebookActionType> ActionType;
  std::optional<std::string> ObjectId;
  std::optional<std::vector<std::string>> To;
  std::optional<std::vector<std::string>> Filters;
  std::optional<std::vector<std::string>> ExcludeIds;
  std::optional<int> MaxRecipients;
  std::optional<std::string> Data;
  std::optional<std::string> Title;
};

class IFacebookSdk {
 public:
  using FormData = base::Dictionary<std::string, std::string>;
  using InitCallback = std::function<void()>;
  // None stands for an SDK call that gave no result object.
  using ResultCallback = std::function<void(const std::optional<FacebookResult>&)>;

  virtual ~IFacebookSdk() = default;

  virtual bool IsInitialized() const = 0;
  virtual bool IsLoggedIn() const = 0;
  // None without a login.
  virtual std::optional<FacebookAccessToken> CurrentAccessToken() const = 0;

  // `onInitComplete` runs once the SDK has finished its initialisation (successful or not).
  virtual void Init(InitCallback onInitComplete) = 0;
  virtual void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                           ResultCallback callback) = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        ResultCallback callback) = 0;
  virtual void LogOut() = 0;
  virtual void ActivateApp() = 0;
  virtual void Api(const std::string& query, FacebookHttpMethod method, ResultCallback callback,
                   const std::optional<FormData>& formData) = 0;
  virtual void AppRequest(const FacebookAppRequest& request, ResultCallback callback) = 0;
  virtual void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                           const FormData& parameters) = 0;

  // The limited login of phones; none where there is none.
  virtual std::optional<std::string> CurrentAuthenticationToken() const = 0;
  virtual std::optional<FacebookProfile> CurrentProfile() const = 0;
  virtual void LoginWithTrackingPreference(FacebookLoginTracking tracking,
                                           const std::vector<std::string>& permissions,
                                           const std::optional<std::string>& nonce,
                                           ResultCallback callback) = 0;
};

}  // namespace platform::social_logins
