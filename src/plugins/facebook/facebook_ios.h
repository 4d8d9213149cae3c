#pragma once

// The phone form of the Facebook plugin, with the SDK's limited login: while only a limited
// login exists (an authentication token and no access token), Graph and app requests and app
// events are refused with an error line and their callbacks never come.

#include <memory>
#include <optional>
#include <string>

#include "plugins/facebook/facebook.h"

namespace plugins {

class IMobileFacebook {
 public:
  using Tracking = platform::social_logins::FacebookLoginTracking;

  virtual ~IMobileFacebook() = default;

  virtual std::optional<std::string> CurrentAuthenticationToken() const = 0;
  virtual void LogInWithTrackingPreference(Tracking tracking, const IFacebook::Strings& permissions,
                                           IFacebook::ResultCallback callback) = 0;
  virtual std::optional<platform::social_logins::FacebookProfile> CurrentProfile() const = 0;
};

class FacebookIOS final : public Facebook, public IMobileFacebook {
 public:
  static constexpr std::string_view kLimitedLoginError =
      "Login FB with full mode before use Graph Api request";

  explicit FacebookIOS(std::shared_ptr<platform::social_logins::IFacebookSdk> sdk);

  std::optional<std::string> CurrentAuthenticationToken() const override;
  void LogInWithTrackingPreference(Tracking tracking, const Strings& permissions,
                                   ResultCallback callback) override;
  std::optional<platform::social_logins::FacebookProfile> CurrentProfile() const override;

  // The limited login's profile user id.
  std::optional<std::string> UserId() const override;
  bool IsLimitedLogin() const override;

  void Api(const std::string& query, HttpMethod method, ResultCallback callback,
           const std::optional<FormData>& formData) override;
  void AppRequest(const std::string& message, const std::optional<Strings>& to,
                  const std::optional<Strings>& filters, const std::optional<Strings>& excludeIds,
                  std::optional<int> maxRecipients, const std::optional<std::string>& data,
                  const std::optional<std::string>& title, ResultCallback callback) override;
  void AppRequest(const std::string& message, ActionType actionType, const std::string& objectId,
                  const std::optional<Strings>& recipients,
                  const std::optional<std::string>& maxRecipients,
                  const std::optional<std::string>& title, ResultCallback callback) override;
  void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                   const FormData& parameters) override;
  void GetAccountInfo(ResultCallback callback, const Strings& customFields) override;
  void GetFriends(ResultCallback callback, const Strings& customFields) override;
  void CloseRequests(const Strings& requestIds, ResultCallback callback) override;
  void GetPermissions(ResultCallback callback) override;
  void SendGift(const std::string& title, const std::string& message,
                const std::string& openGraphObjectId, const Strings& recipients,
                const std::optional<std::string>& data, ResultCallback callback) override;
  void SendInvite(const std::string& title, const std::string& message, const Strings& recipients,
                  const std::optional<std::string>& data, ResultCallback callback) override;

 private:
  // True (after the error line) while only a limited login exists.
  bool RefusedForLimitedLogin() const;
};

}  // namespace plugins
