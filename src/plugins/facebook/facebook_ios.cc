/*
 * Puts a check for limited login in front of the base plugin's requests. An override asks
 * RefusedForLimitedLogin first and hands over to the Facebook method of the same name only when
 * that returns false. The login state is read from the SDK on each call, so requests pass again as
 * soon as an access token exists. The login methods have no such check, which leaves the way open
 * from a limited login to a full one.
 */
#include "plugins/facebook/facebook_ios.h"

#include <utility>

#include "logging/log_manager.h"

namespace plugins {
namespace {

// Refusals are logged under this name; exceptions from callbacks still go to the base plugin's
// "Facebook" log, since Guard lives there.
logging::ILog& FacebookIOSLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FacebookIOS");
  return log;
}

}  // namespace

FacebookIOS::FacebookIOS(std::shared_ptr<platform::social_logins::IFacebookSdk> sdk)
    : Facebook(std::move(sdk)) {}

std::optional<std::string> FacebookIOS::CurrentAuthenticationToken() const {
  return _sdk->CurrentAuthenticationToken();
}

// Uses the base class's Guard, so the answer follows the same rules as the other logins.
void FacebookIOS::LogInWithTrackingPreference(Tracking tracking, const Strings& permissions,
                                              ResultCallback callback) {
  _sdk->LoginWithTrackingPreference(tracking, permissions, std::nullopt,
                                    Guard(std::move(callback), "LogInWithTrackingPreference"));
}

std::optional<platform::social_logins::FacebookProfile> FacebookIOS::CurrentProfile() const {
  return _sdk->CurrentProfile();
}

// Reads the profile because a limited login has no access token, and the base version would then
// return none. Without a profile the result is none, even if an access token exists.
std::optional<std::string> FacebookIOS::UserId() const {
  auto profile = _sdk->CurrentProfile();
  if (!profile) return std::nullopt;
  return profile->UserId;
}

bool FacebookIOS::IsLimitedLogin() const {
  // An authentication token alone gives true. Both tokens give false, and so does having neither,
  // so a user who is logged out is not refused here and the request goes on to the SDK.
  return _sdk->CurrentAuthenticationToken().has_value() && !_sdk->CurrentAccessToken();
}

// Logs on each refused call, not just the first.
bool FacebookIOS::RefusedForLimitedLogin() const {
  if (!IsLimitedLogin()) return false;
  FacebookIOSLog().Error(kLimitedLoginError);
  return true;
}

void FacebookIOS::Api(const std::string& query, HttpMethod method, ResultCallback callback,
                      const std::optional<FormData>& formData) {
  // The callback is discarded here, so a caller that must have an answer should check
  // IsLimitedLogin beforehand.
  if (RefusedForLimitedLogin()) return;
  // The class name is needed: a plain Api call would come back to this override and never end.
  Facebook::Api(query, method, std::move(callback), formData);
}

void FacebookIOS::AppRequest(const std::string& message, const std::optional<Strings>& to,
                             const std::optional<Strings>& filters,
                             const std::optional<Strings>& excludeIds,
                             std::optional<int> maxRecipients,
                             const std::optional<std::string>& data,
                             const std::optional<std::string>& title, ResultCallback callback) {
  if (RefusedForLimitedLogin()) return;
  Facebook::AppRequest(message, to, filters, excludeIds, maxRecipients, data, title,
                       std::move(callback));
}

void FacebookIOS::AppRequest(const std::string& message, ActionType actionType,
                             const std::string& objectId, const std::optional<Strings>& recipients,
                             const std::optional<std::string>& maxRecipients,
                             const std::optional<std::string>& title, ResultCallback callback) {
  if (RefusedForLimitedLogin()) return;
  Facebook::AppRequest(message, actionType, objectId, recipients, maxRecipients, title,
                       std::move(callback));
}

void FacebookIOS::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                              const FormData& parameters) {
  // A refused event is not stored for later; it is lost.
  if (RefusedForLimitedLogin()) return;
  Facebook::LogAppEvent(eventName, valueToSum, parameters);
}

void FacebookIOS::GetAccountInfo(ResultCallback callback, const Strings& customFields) {
  // The check in Api does not cover this call, because the base method goes straight to the SDK.
  // The same holds for the other Graph methods below.
  if (RefusedForLimitedLogin()) return;
  Facebook::GetAccountInfo(std::move(callback), customFields);
}

void FacebookIOS::GetFriends(ResultCallback callback, const Strings& customFields) {
  if (RefusedForLimitedLogin()) return;
  Facebook::GetFriends(std::move(callback), customFields);
}

void FacebookIOS::CloseRequests(const Strings& requestIds, ResultCallback callback) {
  if (RefusedForLimitedLogin()) return;
  Facebook::CloseRequests(requestIds, std::move(callback));
}

void FacebookIOS::GetPermissions(ResultCallback callback) {
  if (RefusedForLimitedLogin()) return;
  Facebook::GetPermissions(std::move(callback));
}

void FacebookIOS::SendGift(const std::string& title, const std::string& message,
                           const std::string& openGraphObjectId, const Strings& recipients,
                           const std::optional<std::string>& data, ResultCallback callback) {
  // The base method builds its own request without calling AppRequest, so gifts, like invites,
  // need their own check.
  if (RefusedForLimitedLogin()) return;
  Facebook::SendGift(title, message, openGraphObjectId, recipients, data, std::move(callback));
}

void FacebookIOS::SendInvite(const std::string& title, const std::string& message,
                             const Strings& recipients, const std::optional<std::string>& data,
                             ResultCallback callback) {
  if (RefusedForLimitedLogin()) return;
  Facebook::SendInvite(title, message, recipients, data, std::move(callback));
}

}  // namespace plugins
