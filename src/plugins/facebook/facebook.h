#pragma once

// The maker's Facebook plugin: the Facebook SDK behind one interface, with the game's permission
// and Graph field lists. The login, token and profile are the SDK's; the plugin keeps no state.
//
// Callbacks run on the SDK's thread. Each callback handed to the SDK is guarded: an exception it
// throws is logged and goes no further (the platform would end the process), and an answer after
// the first one is dropped. Tokens are never logged.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/social_logins/facebook_sdk.h"

namespace plugins {

class IFacebook {
 public:
  using FormData = platform::social_logins::IFacebookSdk::FormData;
  using InitCallback = platform::social_logins::IFacebookSdk::InitCallback;
  using ResultCallback = platform::social_logins::IFacebookSdk::ResultCallback;
  using HttpMethod = platform::social_logins::FacebookHttpMethod;
  using ActionType = platform::social_logins::FacebookActionType;
  using Strings = std::vector<std::string>;

  virtual ~IFacebook() = default;

  // The current access token's user id and token text; none without a token.
  virtual std::optional<std::string> UserId() const = 0;
  virtual std::optional<std::string> Token() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual bool IsLimitedLogin() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Init(InitCallback onInitComplete) = 0;
  virtual void LogInWithPublishPermissions(const Strings& permissions, ResultCallback callback) = 0;
  virtual void LogInWithReadPermissions(const Strings& permissions, ResultCallback callback) = 0;
  virtual void LogOut() = 0;
  virtual void ActivateApp() = 0;
  virtual void Api(const std::string& query, HttpMethod method, ResultCallback callback,
                   const std::optional<FormData>& formData) = 0;
  virtual void AppRequest(const std::string& message, const std::optional<Strings>& to,
                          const std::optional<Strings>& filters,
                          const std::optional<Strings>& excludeIds,
                          std::optional<int> maxRecipients, const std::optional<std::string>& data,
                          const std::optional<std::string>& title, ResultCallback callback) = 0;
  // The action form; `maxRecipients` goes in the SDK's data position.
  virtual void AppRequest(const std::string& message, ActionType actionType,
                          const std::string& objectId, const std::optional<Strings>& recipients,
                          const std::optional<std::string>& maxRecipients,
                          const std::optional<std::string>& title, ResultCallback callback) = 0;
  virtual void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                           const FormData& parameters) = 0;
  // Graph GET "/me" with "fields": `customFields` when not empty, else DefaultUserFields.
  virtual void GetAccountInfo(ResultCallback callback, const Strings& customFields) = 0;
  // Graph GET "/me/friends?limit=1000" with "fields": `customFields` or DefaultFriendsFields.
  virtual void GetFriends(ResultCallback callback, const Strings& customFields) = 0;
  // Graph DELETE "/" with "ids".
  virtual void CloseRequests(const Strings& requestIds, ResultCallback callback) = 0;
  // Graph GET "/me/permissions".
  virtual void GetPermissions(ResultCallback callback) = 0;
  virtual void SendGift(const std::string& title, const std::string& message,
                        const std::string& openGraphObjectId, const Strings& recipients,
                        const std::optional<std::string>& data, ResultCallback callback) = 0;
  virtual void SendInvite(const std::string& title, const std::string& message,
                          const Strings& recipients, const std::optional<std::string>& data,
                          ResultCallback callback) = 0;
};

class Facebook : public IFacebook {
 public:
  static constexpr std::array<std::string_view, 2> ReadPermission = {"public_profile", "email"};
  static constexpr std::array<std::string_view, 1> PublishPermission = {"publish_actions"};
  static constexpr std::array<std::string_view, 11> DefaultUserFields = {
      "id",   "name",     "email",  "first_name",  "last_name",  "locale",
      "link", "timezone", "gender", "apprequests", "permissions"};
  static constexpr std::array<std::string_view, 2> DefaultFriendsFields = {"id", "name"};

  // Over the platform's SDK (on Linux the unavailable one).
  Facebook();
  explicit Facebook(std::shared_ptr<platform::social_logins::IFacebookSdk> sdk);

  std::optional<std::string> UserId() const override;
  std::optional<std::string> Token() const override;
  bool IsLoggedIn() const override;
  bool IsLimitedLogin() const override { return false; }
  bool IsInitialized() const override;
  void Init(InitCallback onInitComplete) override;
  void LogInWithPublishPermissions(const Strings& permissions, ResultCallback callback) override;
  void LogInWithReadPermissions(const Strings& permissions, ResultCallback callback) override;
  void LogOut() override;
  void ActivateApp() override;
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

  // The names joined with "," (no spaces); none for an empty list.
  static std::optional<FormData> ListFormData(std::string_view key, const Strings& names);

 protected:
  // `callback` for the SDK: runs at most once, and nothing it throws leaves it (logged with
  // `what`, the call's name). Empty for an empty callback.
  static ResultCallback Guard(ResultCallback callback, std::string_view what);

  const std::shared_ptr<platform::social_logins::IFacebookSdk> _sdk;
};

struct FacebookManager {
  static std::shared_ptr<IFacebook> Create() { return std::make_shared<Facebook>(); }
};

}  // namespace plugins
